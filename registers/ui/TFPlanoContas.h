#pragma once

#include "registers/PlanoKvo.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

class TdmdXmlForFiles;
class TFLKVO;

/// "(QIRA - SIGFIS)": the relationship of the body's chart of accounts
/// (CONPLA_KVO) with the court's chart. The accountant works on a
/// relationship list kept in XMLFORFILES (CONFIG_PLANO_CONTAS_QZ_2013.XML);
/// the court codes reach CONPLA_KVO when the list is saved, or at once by the
/// automatic relating. Modal; freed when it closes.
class TFPlanoContas : public QDialog
{
    Q_OBJECT
public:
    explicit TFPlanoContas(QWidget *parent = nullptr);
    ~TFPlanoContas() override;

    QLabel *LblTitulo = nullptr;
    QLabel *Label1 = nullptr;       ///< "KVO-QZ: "
    QLabel *LblDescricao = nullptr; ///< the court code and title of the current row
    QTableView *DBGrid1 = nullptr;
    QCheckBox *CkSemRelacionamento = nullptr;
    QCheckBox *CkInvalidas = nullptr;
    QCheckBox *CkAnaliticas = nullptr;
    QLineEdit *EdPesquisa = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *Btncancelar = nullptr;
    QPushButton *Automatico = nullptr;
    QPushButton *SpExporta = nullptr;
    QPushButton *SpImportar = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *Painel1 = nullptr;
    QLabel *Painel2 = nullptr;

    /// The relationship list: BALCO, TITCO, CODIGO_KVO, TIPO, ERRO.
    data::ClientDataSet *CdsCache = nullptr;
    /// CONPLA_KVO: BALCO, TITCO, CODIGO_KVO, TIPO.
    data::ClientDataSet *CdsPlano = nullptr;
    TdmdXmlForFiles *dmdXmlForFiles = nullptr;

    void FormCreate();
    void FormShow();
    void CarregaCache();
    void CarregaPlanoKVO();
    void CriaCacheVazio();
    /// False for a blank code; true when the exercise's court chart lacks it
    /// or has it as a synthetic account.
    bool ErroCodKVO(const QString &CodPlanoKVO);
    void FiltraLista();
    void BtnOKClick();
    void BtncancelarClick();
    void AutomaticoClick();
    void SpExportaClick();
    void SpImportarClick();
    /// The local code in the court's mask: characters 1 to 5 one each, then
    /// 6-7, 8-9 and 10-11, joined by "." (eight segments).
    static QString FormataCodigoPCASP(const QString &codigo);

    /// Where the list is kept: the data folder and the list's file name.
    static QString arquivoLista();
    const PlanoKvo &planoKvo() const { return m_plano; }
    /// The list holds edits that are not stored yet.
    bool temAlteracoesPendentes() const;
    /// The lookups opened with F2 that are still open.
    QList<TFLKVO *> pesquisasAbertas() const;

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaTela();
    void configuraColunas();
    void preparaCache(data::ClientDataSet &cds) const;
    void juntaListaImportada(data::ClientDataSet &lista);
    void atualizaContagem();
    void mostraCodigoAtual();
    void aoMudarFiltro();
    bool linhaAnalitica() const;
    void abrePesquisa();
    bool fecha();
    void habilita(bool ativo);

    PlanoKvo m_plano;
    data::DataSetModel *m_modelo = nullptr;
    bool m_construindo = false;
    bool m_mostrado = false;
    bool m_fechando = false;
    bool m_filtrando = false;
    QList<QPointer<TFLKVO>> m_pesquisas;
};

} // namespace kvo
