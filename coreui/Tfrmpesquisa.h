#pragma once

#include "core/data/Params.h"
#include "coreui/DialogoPesquisa.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
}
class GradePesquisa;

/// The generic lookup ("Pesquisa...") over any code table. The caller may
/// replace the select text of query1 (and open it), and set MostraCampos,
/// TABELA and CAMPO; a Tag of 8 searches at once when the dialog is shown.
/// Those are the program's own texts: only the typed search text reaches
/// the statement, as bound values. After OK, query1 is on the chosen row.
class Tfrmpesquisa : public DialogoPesquisa
{
    Q_OBJECT
public:
    explicit Tfrmpesquisa(QWidget *parent = nullptr);
    ~Tfrmpesquisa() override;

    /// The columns to select; " * " when empty.
    QString MostraCampos;
    /// The table part of the statement (what follows FROM); taken from the
    /// caller's select text when empty.
    QString TABELA;
    /// The column searched and ordered by; the first column whose name holds
    /// NOME or DESC when empty.
    QString CAMPO;

    /// Selects the rows whose CAMPO matches the search text (";" before a
    /// word finds it anywhere in the text), ordered by CAMPO.
    void Pesquisar();

    data::ClientDataSet *query1 = nullptr;
    GradePesquisa *DBGrid1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *EditPesquisa = nullptr;
    QPushButton *BtnPesquisar = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancela = nullptr;

    /// What follows the first FROM of a select text, with its ORDER BY
    /// taken away (the search orders by its own column).
    static QString tabelaDaConsulta(const QString &sql);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Values the caller bound to its own select, kept for every search.
    data::Params m_parametrosChamador;
    bool m_parametrosGuardados = false;
};

} // namespace kvo
