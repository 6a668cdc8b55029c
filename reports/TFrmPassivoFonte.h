#pragma once

#include "reports/MoldeGerencial.h"

class QLineEdit;
class QToolButton;

namespace kvo {

class TDmPassivoFonte;
class TEvDateEdit;

/// Options of the liabilities by resource source: the date the movements
/// run up to, the scope, the source code and group, and the prefix of the
/// accounts, which the chart lookup can pick. Each print creates its own
/// data module and frees it, also when the print fails.
class TFrmPassivoFonte : public gerencial::FormGerencial
{
    Q_OBJECT
public:
    explicit TFrmPassivoFonte(QWidget *parent = nullptr);
    ~TFrmPassivoFonte() override;

    TEvDateEdit *DataFim = nullptr;
    QLineEdit *EdFRC = nullptr;
    QLineEdit *EdFRG = nullptr;
    QLineEdit *EdContaContabil = nullptr;
    QToolButton *spContaContabil = nullptr;

    /// The chart lookup, opened on the prefix typed; its choice becomes the
    /// prefix.
    void spContaContabilClick();

protected:
    void imprime() override;
    void abreLayout() override;

private:
    TDmPassivoFonte *FdmPassivoFonte = nullptr;
};

} // namespace kvo
