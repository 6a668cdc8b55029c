#pragma once

#include "reports/MoldeGerencial.h"

#include <QDate>

class QComboBox;

namespace kvo {

class TDmDespesasEducacao;

/// Options of the education expenses report: the month of the exercise.
/// The report always covers every entity, so the consolidated right is
/// required. Each print creates its own data module and frees it, also when
/// the print fails.
class TFrmDespesasEducacao : public gerencial::FormGerencial
{
    Q_OBJECT
public:
    explicit TFrmDespesasEducacao(QWidget *parent = nullptr);
    ~TFrmDespesasEducacao() override;

    QComboBox *cboMes = nullptr;

    /// The chosen month's first and last day in the exercise year.
    QDate SDtIni;
    QDate SDtFim;

    void cboMesChange();

protected:
    void imprime() override;
    void abreLayout() override {}
    void showEvent(QShowEvent *event) override;

private:
    TDmDespesasEducacao *FdmDespesasEducacao = nullptr;
};

} // namespace kvo
