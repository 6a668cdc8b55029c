#pragma once

#include "filegen/GeracaoMensal.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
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

namespace kvo {
class TDmPermissao;
class TEvDateEdit;
namespace data {
class DataSet;
class DataSetModel;
} // namespace data
} // namespace kvo

namespace kvo::filegen {

class TdmGeral_2019;

/// The window in which the user prepares and starts the monthly generation
/// of the court files from exercise 2019 on ("Gerar Arquivos para o
/// SIGFIS"): the choices and their checks, the settings file, the file
/// choice by groups and rights, the progress and list of files of the run,
/// the run's error list with its filter and print, and in developer mode
/// the SQL of every file. Shown by the main window as a maximised MDI child;
/// it frees itself when closed and cannot be closed while its run goes on.
class TfrmGeraArquivoTXT2019 : public QWidget, public ObservadorGeracao
{
    Q_OBJECT
public:
    explicit TfrmGeraArquivoTXT2019(TdmGeral_2019 *dados = nullptr, QWidget *parent = nullptr);
    ~TfrmGeraArquivoTXT2019() override;

    TdmGeral_2019 *dados() const { return m_dados; }

    // Components, named as the form names them.
    QLabel *PTitulo = nullptr;
    QTabWidget *PageGeral = nullptr;
    QWidget *TabGeracao = nullptr, *TabErros = nullptr, *TabEscolha = nullptr, *TabSQL = nullptr;
    QWidget *PEscolhas = nullptr;
    QLineEdit *EdNome = nullptr, *EdCPF = nullptr, *EdCaminho = nullptr, *EdUnidade = nullptr;
    QLineEdit *EdEmpresa = nullptr, *EdDestino = nullptr;
    TEvDateEdit *EvDtInicio = nullptr;
    QComboBox *CboMes = nullptr;
    QToolButton *BtnAbrir = nullptr, *BtnEntidade = nullptr, *BtnDestino = nullptr;
    QLabel *LblNome = nullptr, *LabNomeDestino = nullptr, *LblStatus = nullptr, *LabContaErros = nullptr,
           *LabUsuario = nullptr;
    QCheckBox *ChRelaciona = nullptr, *ChLicitacao = nullptr, *ChContrato = nullptr, *ChCheio = nullptr,
              *CheckFazFiltroDataDiario = nullptr, *CkPartir01 = nullptr, *ChCNPJ = nullptr;
    QGroupBox *RgLicit = nullptr, *RgContr = nullptr;
    QButtonGroup *RgLicitItens = nullptr, *RgContrItens = nullptr;
    QTreeWidget *LstArqs = nullptr;
    QProgressBar *GTodos = nullptr, *GParte = nullptr;
    QComboBox *ComboFiltroErro = nullptr, *ComboXML = nullptr;
    QTableView *DBGridLog = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QPushButton *BtnVisualizar = nullptr;
    QListWidget *CheckTXT = nullptr;
    QCheckBox *CkContab = nullptr, *CkFinan = nullptr, *CkObra = nullptr, *CkRAP = nullptr, *CkAtosJuri = nullptr,
              *CkAd = nullptr, *CheckBoxTXT = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtnImportar = nullptr, *BtnGeraXLS = nullptr, *BtnGeraArq = nullptr, *BitParar = nullptr;

    /// Exercise year of the client record, read at every showing.
    QString Mexer;
    /// The form's own rights module.
    TDmPermissao *_DmPermissao = nullptr;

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
    void MontaListaArquivos();
    void AplicaPermissoes();
    void AtualizaProgresso();
    void ZeraProgresso();
    void ComboFiltroErroChange();
    void BtnVisualizarClick();

    /// The status icons of the list of files and of the error grid (0 to 4).
    static QIcon iconeEstado(int estado);
    /// Opens the chart relationship editor when the relationship is missing
    /// (set by the program; without it the warning alone is shown).
    static std::function<void(QWidget *parent)> abreRelacionamentoPlano;
    /// Starts the spreadsheet run of "Gerar Arquivos XLS".
    std::function<void()> aoGerarXLS;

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
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    void montaTela();
    QWidget *montaPaginaGeracao();
    QWidget *montaPaginaErros();
    QWidget *montaPaginaEscolha();
    void preencheEntidade(const data::DataSet &linha);
    void avisoUnidadeGestora();
    void configuraGradeErros();
    void mostraTextoCelula(const QModelIndex &indice);
    void moveFoco(bool avancar);
    bool modoDesenvolvedor() const;
    void mostraResultado(ResultadoGeracao resultado);
    void fimDaExecucao(bool comErro);

    TdmGeral_2019 *m_dados = nullptr;
    data::DataSetModel *m_modeloErros = nullptr;
};

/// The open generator form, or nullptr.
extern TfrmGeraArquivoTXT2019 *frmGeraArquivoTXT2019;

} // namespace kvo::filegen
