#pragma once

#include "core/FiltrosSql.h"
#include "reports/MoldeGerencial.h"
#include "widgets/TEvDateEdit.h"

#include <QLineEdit>
#include <QStringList>

class QGridLayout;
class QListWidget;

namespace kvo {
namespace gerencial {

/// What tells one grouped comparison form from the other: its title, the
/// table of its sheets, the period's caption, how many grouping fields it
/// takes, the titles the grouping buttons put into `edtit` and the fields.
struct Comparativo
{
    QString titulo;
    QString tabelaFichas;
    QString periodo;
    int maximo = 3;
    QString porItem;
    QString porRestante;
    QString semCampos;
    QStringList campos;
};

/// A titled panel and a named edit of at most `maximo` characters.
QGroupBox *painel(QWidget *pai, const QString &titulo);
QLineEdit *edit(QWidget *pai, const QString &nome, int maximo = 0);

/// The option form of a grouped comparison: sheet types, sources and their
/// lookups, application code, period, the grouping lists and their
/// buttons, the scope and the title. The report adds its own panels to
/// `grade()` (free cells: row 2 and row 4, column 1).
class FormComparativo : public FormGerencial
{
    Q_OBJECT
public:
    FormComparativo(Comparativo comparativo, QWidget *parent = nullptr);
    ~FormComparativo() override;

    QListWidget *ENS = nullptr;
    QLineEdit *EdFRC = nullptr;
    QLineEdit *EdFRG = nullptr;
    QLineEdit *Ediduso = nullptr;
    QLineEdit *edVingrupo = nullptr;
    QLineEdit *EdVinCodigo = nullptr;
    TEvDateEdit *DATAINICIAL = nullptr;
    TEvDateEdit *DATAFINAL = nullptr;
    QListWidget *List_Origem = nullptr;
    QListWidget *List_Destino = nullptr;
    QPushButton *BtnIncluir = nullptr;
    QPushButton *BtnRemover = nullptr;
    QPushButton *BtnRemoverTodos = nullptr;
    QPushButton *BtnIncluirTodos = nullptr;
    QLineEdit *edtit = nullptr;

    void incluiCampo();
    void removeCampo();
    void removeTodos();

protected:
    QGridLayout *grade() const { return m_grade; }
    /// The condition over B.TIPO of the checked sheet types.
    FiltroSql filtroTipos() const;
    /// The selected grouping fields in their order.
    QStringList camposEscolhidos() const;
    /// Copies the choices every comparison takes into its data module.
    template <class Modulo> void preencheComuns(Modulo &m) const
    {
        m.REntidade = escopo();
        m.ENS = filtroTipos();
        m.EditEmpresa = editempresa->text();
        m.EdGrupo = edgrupo->text();
        m.EdVingrupo = edVingrupo->text();
        m.EdVincodigo = EdVinCodigo->text();
        m.EdIduso = Ediduso->text();
        m.EdFRG = EdFRG->text();
        m.EdFRC = EdFRC->text();
        m.EdTit = edtit->text();
        m.DataInicial = DATAINICIAL->Text();
        m.DataFinal = DATAFINAL->Text();
        m.List_Destino = camposEscolhidos();
    }
    void showEvent(QShowEvent *event) override;

private:
    void pesquisaVinculo();

    Comparativo m_comparativo;
    QGridLayout *m_grade = nullptr;
    bool m_tiposLidos = false;
};

} // namespace gerencial
} // namespace kvo
