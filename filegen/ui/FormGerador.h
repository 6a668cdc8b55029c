#pragma once

#include "filegen/GeracaoMensal.h"
#include "filegen/ui/LigacoesGerador.h"
#include "filegen/ui/PaginaErros.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;

namespace kvo {
class TDmPermissao;
class TEvDateEdit;
namespace data {
class DataSet;
} // namespace data
} // namespace kvo

namespace kvo::filegen {

/// What the generator forms of both layouts share: the choices and their
/// checks, the table that ties each control to its settings key and to the
/// run's choices, the rights, the progress and list of files of the run, the
/// error page, the file choice page and, in developer mode, the SQL of every
/// file. Each layout's form adds its own controls and file list. Shown by the
/// main window as a maximised MDI child; it frees itself when closed and
/// cannot be closed while its run goes on.
class FormGerador : public QWidget, public ObservadorGeracao
{
    Q_OBJECT
public:
    ~FormGerador() override;

    GeracaoMensal *geracao() const { return m_geracao; }

    // Components, named as the forms name them.
    QLabel *PTitulo = nullptr;
    QTabWidget *PageGeral = nullptr;
    QWidget *TabGeracao = nullptr, *TabEscolha = nullptr, *TabSQL = nullptr;
    PaginaErros *TabErros = nullptr;
    QWidget *PEscolhas = nullptr;
    QLabel *LblCabecalho = nullptr;
    QLineEdit *EdNome = nullptr, *EdCPF = nullptr, *EdCaminho = nullptr, *EdUnidade = nullptr;
    QLineEdit *EdEmpresa = nullptr, *EdDestino = nullptr;
    TEvDateEdit *EvDtInicio = nullptr;
    QComboBox *CboMes = nullptr;
    QToolButton *BtnAbrir = nullptr, *BtnEntidade = nullptr, *BtnDestino = nullptr;
    QLabel *LblNome = nullptr, *LabNomeDestino = nullptr, *LblStatus = nullptr, *LabContaErros = nullptr,
           *LabUsuario = nullptr;
    QCheckBox *ChRelaciona = nullptr, *ChLicitacao = nullptr, *ChCheio = nullptr, *CheckFazFiltroDataDiario = nullptr,
              *ChCNPJ = nullptr;
    QGroupBox *RgLicit = nullptr, *RgContr = nullptr;
    QButtonGroup *RgLicitItens = nullptr, *RgContrItens = nullptr;
    QTreeWidget *LstArqs = nullptr;
    QProgressBar *GTodos = nullptr, *GParte = nullptr;
    // The error page's components.
    QComboBox *ComboFiltroErro = nullptr, *ComboXML = nullptr;
    QTableView *DBGridLog = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QPushButton *BtnVisualizar = nullptr;
    QListWidget *CheckTXT = nullptr;
    QCheckBox *CheckBoxTXT = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtnImportar = nullptr, *BtnGeraArq = nullptr, *BitParar = nullptr;

    /// Exercise year of the client record, read at every showing.
    QString Mexer;
    /// The form's own rights module.
    TDmPermissao *_DmPermissao = nullptr;
    /// Each control with its settings key and its share of the run's choices.
    LigacoesGerador Ligacoes;

    // Handlers.
    void FormShow();
    void BtnGeraArqClick();
    void CboMesChange();
    void PassaFiltros();
    void GravaINI();
    void BtnEntidadeClick();
    void EdEmpresaExit();
    void BtnDestinoClick();
    void EdDestinoExit();
    void BtnAbrirClick();
    void BitPararClick();
    void BtnImportarClick();
    void LstArqsDblClick();
    void CheckBoxTXTClick();
    void AtualizaProgresso();
    void ZeraProgresso();
    void ComboFiltroErroChange();
    void BtnVisualizarClick();
    /// The file list as the user's rights allow it.
    virtual void MontaListaArquivos() = 0;

    /// The status icons of the list of files and of the error grid (0 to 4).
    static QIcon iconeEstado(int estado);
    /// Opens the chart relationship editor when the relationship is missing
    /// (set by the program; without it the warning alone is shown).
    static std::function<void(QWidget *parent)> abreRelacionamentoPlano;

    // The run's side (ObservadorGeracao).
    void limpaSql() override;
    void acrescentaSql(const QString &texto) override;
    void legendaParar(const QString &legenda) override;
    void inicioPasse() override;
    void status(const QString &texto) override;
    void arquivosLimpos() override;
    void arquivoAlterado(int linha) override;
    void arquivoRemovido(int linha) override;
    void contadorErros(const QString &texto) override;
    void arquivoComErro(const QString &nome) override;
    void progresso() override;
    void gravaConfiguracao() override;

protected:
    FormGerador(GeracaoMensal *geracao, const QString &nome, QWidget *parent);

    /// The table of the controls every form has, in the settings file's
    /// order; `depoisCheio` is inserted after CHEIO and `fim` at the end.
    void montaLigacoes(const std::vector<LigacaoControle> &depoisCheio, const std::vector<LigacaoControle> &fim);
    /// Fills the file list as the user's rights allow it (at every showing).
    virtual void aplicaPermissoes() = 0;
    /// The buttons that start a run, switched off while it goes on.
    virtual QList<QPushButton *> botoesDeGeracao() const { return {BtnGeraArq}; }

    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;

    /// Data role of a file list item the user has no right to (kept greyed).
    static constexpr int SemDireito = Qt::UserRole + 1;
    /// The entity's mandate start fills the form's date (the 2019 form).
    bool m_preencheMandato = true;
    /// Layouts the forms add their own controls to.
    QHBoxLayout *m_titulo = nullptr;        ///< the title panel
    QVBoxLayout *m_chaves = nullptr;        ///< the switches, beside the choices
    QHBoxLayout *m_botoes = nullptr;        ///< the button bar
    QVBoxLayout *m_paginaEscolha = nullptr; ///< the file choice page

    static QCheckBox *caixa(const QString &nome, const QString &texto, QWidget *pai);
    /// The output folder (typed and existing), the entity and, for any entity
    /// but the first, the destination; a missing one is asked for.
    bool confereSaidaEEntidade();
    /// The end of a run: the generate buttons back on; with errors the error
    /// page and "Visualizar Erros" shown, else the generation page.
    void fimDaExecucao(bool comErro);
    /// The bars once the run is over: full after a complete run.
    void mostraFimProgresso(bool completa);

private:
    void montaTela();
    QWidget *montaPaginaGeracao();
    QWidget *montaPaginaEscolha();
    void preencheEntidade(const data::DataSet &linha);
    /// Clears the entity and what it filled (unit, destination, responsible person).
    void esqueceEntidade();
    void avisoUnidadeGestora();
    void moveFoco(bool avancar);
    bool modoDesenvolvedor() const;
    void mostraResultado(ResultadoGeracao resultado);

    GeracaoMensal *m_geracao = nullptr;
};

} // namespace kvo::filegen
