#pragma once

// What the management reports share: the entity scope (consolidated, one
// entity, one entity group) with its panels, lookups and rights, the entity
// condition of their queries, the checked period, the header of the entity
// and the logo, and the option form every report opens with.

#include "core/FiltrosSql.h"
#include "core/TratamentoErros.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/ReportOutcome.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

class QBoxLayout;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kvo {

namespace report {
class Report;
}

namespace gerencial {

enum Escopo { Consolidado = 0, Entidade = 1, Grupo = 2 };

/// The scope the user chose, texts as typed.
struct EscolhaEscopo
{
    int escopo = Entidade;
    QString empresa;
    QString grupo;
};

/// The rights check of a scope: the refusal message, or an empty text when
/// the user may print it. A blank entity or group text is refused here, so
/// that no scope widens beyond what was chosen.
QString VerificaPermissaoEscopo(const EscolhaEscopo &escolha);

/// The entity condition of a report over `coluna` (a column expression of
/// the program), the codes as bound parameters; `recusa` holds the message
/// when the scope cannot be printed (no entity typed, an entity code that no
/// entity has, a group without entities).
struct CondicaoEscopo
{
    FiltroSql filtro;
    QString recusa;
};
CondicaoEscopo FiltroEntidade(const EscolhaEscopo &escolha, const QString &coluna);

/// The header's entity code: the typed one for one entity, 0 otherwise.
int CodigoCabecalho(const EscolhaEscopo &escolha);

/// A period typed in two date edits ("dd/mm/yyyy"): the refusal message when
/// a date is missing, impossible or the period runs backwards.
struct Periodo
{
    QDate inicio;
    QDate fim;
    QString recusa;
};
Periodo VerificaPeriodo(const QString &inicial, const QString &final);

/// What a grouped comparison checks before its query: at least one grouping
/// field, the period, and the scope with its condition over `coluna`.
struct ChecagemComparativo
{
    Periodo periodo;
    CondicaoEscopo entidades;
    QString recusa;
};
ChecagemComparativo VerificaComparativo(const QStringList &campos, const QString &inicial, const QString &final,
                                        const EscolhaEscopo &escopo, const QString &coluna);

/// Name, address and tax number of the entity (Tdm::Retorna_Entidade) into
/// TITEMPRESA, endereco_entidade and cnpj_entidade.
void PreencheCabecalhoEntidade(report::Report &relatorio, int empresa);
/// Whether the logo prints: the MOSTRA column of table LOGO is "S".
bool MostraLogo();

/// The pipelines of the header: DBLogo (LOGO of table LOGO) and DBCliente
/// (the exercise, MEXER).
struct PipelinesCabecalho
{
    report::TablePipeline logo{QStringLiteral("DBLogo"), {QStringLiteral("LOGO")}};
    report::TablePipeline cliente{QStringLiteral("DBCliente"), {QStringLiteral("MEXER")}};
};
/// Reads the logo and the exercise, adds the pipelines to the report, shows
/// the logo (ImgLogo) by MostraLogo, and fills the entity header before the
/// print and again before each page header (band Cabecalho).
void PreparaCabecalho(report::Report &relatorio, PipelinesCabecalho &pipelines, int empresa);

/// The print of a filled report: a refusal of `monta` (its message shown,
/// a blank one silent) or the report through ConfiguraRelatorio.
report::ReportOutcome ImprimeMontado(const QString &recusa, report::Report &relatorio, const QString &arquivoPdf,
                                     QWidget *parent);
/// A print or layout step of an option form: creates the report's data
/// module owned by `form`, runs `passo` on it with the global error handler
/// catching what it throws, and frees it; `atual` points at the module while
/// it lives.
template <class Modulo, class Passo> void ComModulo(QWidget *form, Modulo *&atual, Passo passo)
{
    auto modulo = std::make_unique<Modulo>(form);
    atual = modulo.get();
    try {
        passo(*modulo);
    } catch (const std::exception &e) {
        trataExcecaoGlobal(form, e);
    }
    atual = nullptr;
}
template <class Modulo, class Passo> void ComModulo(QWidget *form, Passo passo)
{
    Modulo *atual = nullptr;
    ComModulo(form, atual, passo);
}

/// Opens the layout manager of a report with no rows and the header set up.
void AbreGerenciadorLayout(const QString &chave, report::Report &relatorio, report::TablePipeline &linhas,
                           PipelinesCabecalho &cabecalho);

/// Puts the design back and lets the stored default layout of `chave`
/// replace it (done before the data opens): false when the user dismissed
/// the layout picker and the print does not start.
bool CarregaLayoutPadrao(const QString &chave, report::Report &relatorio);

/// A report's design, from its layout resource named `chave`.
report::Report LayoutGerencial(const QString &chave);

/// Joins `condicao` with its one bound value `nome` to `filtro`.
void JuntaCondicao(FiltroSql &filtro, const QString &condicao, const QString &nome, const QVariant &valor);
/// JuntaCondicao with `valor` trimmed, when anything is left of it.
void JuntaSePreenchido(FiltroSql &filtro, const QString &condicao, const QString &nome, const QString &valor);
/// A masked code as a LIKE pattern: each blank position ("_" or a space)
/// matches any one character; empty when no digit was typed.
QString PadraoMascara(const QString &texto);

/// The option form of a management report: the bold title panel PnTitulo,
/// the buttons BtnImprimir, BtnLayout and btncancel, the caption with the
/// program's version and, when the report has one, the scope panel
/// ("Consolidado ou filtrar Entidade/Grupo": radio group REntidade, panels
/// PAINELEMPRESA and PAINELGRUPO with their edits and lookups).
class FormGerencial : public QDialog
{
    Q_OBJECT
public:
    FormGerencial(const QString &titulo, bool comEscopo, QWidget *parent = nullptr);
    ~FormGerencial() override;

    QLabel *PnTitulo = nullptr;
    QPushButton *BtnImprimir = nullptr;
    QPushButton *BtnLayout = nullptr;
    QPushButton *btncancel = nullptr;

    QGroupBox *REntidade = nullptr;
    QFrame *PAINELEMPRESA = nullptr;
    QFrame *PAINELGRUPO = nullptr;
    QToolButton *spEmpresa = nullptr;
    QToolButton *spGrupo = nullptr;
    QLabel *LABELEMPRESA = nullptr;
    QLabel *LBLGRUPO = nullptr;
    QLineEdit *editempresa = nullptr;
    QLineEdit *edgrupo = nullptr;

    int escopo() const;
    void defineEscopo(int escopo);
    EscolhaEscopo escolha() const;

    void editempresaExit();
    void edgrupoExit();
    void spEmpresaClick();
    void spGrupoClick();

protected:
    /// Where a report puts its own panels (above the scope panel).
    QWidget *areaOpcoes() const { return m_opcoes; }
    /// The print and layout buttons' work.
    virtual void imprime() = 0;
    virtual void abreLayout() = 0;
    /// Refusal shown as a warning, the form stays open.
    static void recusa(const QString &mensagem);
    /// Enter and Down move to the next control, Up to the previous one; the
    /// edit accepts digits only when `soDigitos`.
    void navegacao(QLineEdit *edit, bool soDigitos);
    /// A resource source edit `nome` of at most `maximo` characters and its
    /// lookup button "sp" + `nome`, after the label `rotulo` on `linha`. The
    /// button opens the lookup of table `tabela` (its key column of the same
    /// name, the names in `campo`); leaving the edit with a code that no row
    /// of the table has opens it too.
    QLineEdit *editFonte(QWidget *pai, QBoxLayout *linha, const QString &rotulo, const QString &nome, int maximo,
                         const QString &tabela, const QString &campo, bool soDigitos);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaEscopo(QWidget *area);
    QWidget *m_opcoes = nullptr;
    QButtonGroup *m_botoesEscopo = nullptr;
};

} // namespace gerencial
} // namespace kvo
