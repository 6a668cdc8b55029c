#pragma once

#include "coreui/DialogoArvore.h"

class QCheckBox;
class QLineEdit;

namespace kvo {

struct FiltroSql;

/// Lookup of a cost centre (an event of a group) in a tree of groups and
/// events, searched by name and expense category. The check box "Sempre
/// Filtrar pela Ficha" is kept for the caller in corfoco.ini (section
/// LOCEVENTO, key CATEC). After OK, cdsLocEvento is on the chosen event
/// (EVGRUPO, EVGRUPONOME, EVCODIGO, EVNOME).
class TFRMPESQEVENTO : public DialogoArvore
{
    Q_OBJECT
public:
    explicit TFRMPESQEVENTO(QWidget *parent = nullptr);
    ~TFRMPESQEVENTO() override;

    /// Every event, ordered by group and event code.
    void CarregaTodos();
    /// The events whose name matches the name field and whose category
    /// matches the category field (a blank position matches any digit),
    /// ordered by group name and event name; then builds the tree.
    void Pesquisar();
    /// Writes the check box to corfoco.ini and closes.
    void done(int resultado) override;

    /// The settings file of the check box.
    static QString arquivoConfiguracao();

    data::ClientDataSet *cdsLocEvento = nullptr;
    QLineEdit *EditNome = nullptr;
    /// Expense category, mask 9.9.99.99.99.
    QLineEdit *EditCategoria = nullptr;
    QCheckBox *ChkFiltrarFicha = nullptr;
    QPushButton *BtnPesquisar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void abre(const FiltroSql &filtro, const QString &ordem);
};

} // namespace kvo
