#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace kvo {

class DataBinding;
class TEvDBDateEdit;
class TEvXPStyle;

namespace data {
class ClientDataSet;
class DataSetModel;
class DeltaRecord;
} // namespace data

/// "Dispensas / Inexigibilidades de Licitações (Para Entidades que não
/// Possuem o Sistema de Compras)": the register of waivers (DISPINEX) with
/// their items and suppliers (PARTDISP) and the suppliers' certificates
/// (CERTDISP), for entities that keep no purchases in the accounting
/// product. Browse mode shows the waivers; "&Incluir" and "&Alterar" put
/// one into edit mode, "&Confirmar" checks and saves it whole in one
/// transaction, "Cancela&r" drops the edit. Modal; freed when it closes.
class TFrmDispensaInexig : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDispensaInexig(QWidget *parent = nullptr);
    ~TFrmDispensaInexig() override;

    QTableView *DBGrid1 = nullptr; ///< the waivers
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabCadastro = nullptr, *TabItens = nullptr, *TabCertidoes = nullptr;
    QLineEdit *DBEditCodigo = nullptr;
    QLineEdit *DBEdit1 = nullptr;     ///< "Nº Disp/Inex."
    QComboBox *DBComboBox1 = nullptr; ///< modality
    QComboBox *DBComboBox2 = nullptr; ///< basis type
    QComboBox *DBComboBox3 = nullptr; ///< legal basis
    QComboBox *CbEntidade = nullptr;
    QLineEdit *EdComissao = nullptr, *EdObjeto = nullptr, *EdValor = nullptr, *EdVeiculo = nullptr, *DBEdit7 = nullptr,
              *EdCpfResp = nullptr, *EdNomeResp = nullptr, *EdCargo = nullptr, *EdFormacao = nullptr,
              *EdMotivo = nullptr;
    /// The dates, bound to the waiver's record: they are written while it is
    /// edited (from "&Incluir" or "&Alterar" to "&Confirmar" or "Cancela&r").
    TEvDBDateEdit *EdDataDispensa = nullptr, *EdDataPubl = nullptr, *EdDataPublCanc = nullptr, *EdDataRatif = nullptr;
    QToolButton *SpeedButton2 = nullptr; ///< the agreement picker
    QCheckBox *ChCancelado = nullptr;
    TEvXPStyle *EvXPStyle1 = nullptr; ///< the flat look, skip tag 99
    QTableView *DBGrid2 = nullptr;    ///< items and suppliers
    QTableView *DBGrid3 = nullptr;    ///< certificates
    QPushButton *BTNINCLUIR = nullptr, *BtnAlterar = nullptr, *Btnexcluir = nullptr, *Confirmar = nullptr,
                *Fechar = nullptr;

    data::ClientDataSet *CdsDispensa = nullptr;
    data::ClientDataSet *CdsItens = nullptr;
    data::ClientDataSet *CdsCertidoes = nullptr;

    void FormShow();
    void BTNINCLUIRClick();
    void BtnAlterarClick();
    /// Checks and saves; false when refused or the database failed (edit mode kept).
    bool ConfirmarClick();
    void FecharClick();
    void BtnexcluirClick();
    void SpeedButton2Click();
    void DBEdit7Exit();
    /// Reloads the current waiver's items and certificates and shows its lists' items.
    void mostraDispensa();
    bool emEdicao() const { return m_edicao; }

    /// The pickers (tests replace them): a supplier's CODIF, a product's
    /// CADPRO, an agreement's CONVENIO, a certificate type; empty when cancelled.
    std::function<QString()> escolheFornecedor, escolheProduto, escolheConvenio, escolheCertidao;

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct Ligacao;
    void montaTela();
    void modoEdicao(bool edicao);
    void carregaLista(int codigo);
    void carregaFilhos();
    void paraTela();
    QString deTela(); ///< the form's values into the waiver's record; the first refusal's message
    bool recusa(QWidget *campo, const QString &mensagem);
    /// Puts the waiver's record into edit mode again after a refused save.
    void retomaEdicao();
    void auditoria(const QString &tabela, const data::DeltaRecord &d);

    DataBinding *m_fonteDispensa = nullptr; ///< the dates' data source
    data::DataSetModel *m_modeloLista = nullptr, *m_modeloItens = nullptr, *m_modeloCertidoes = nullptr;
    std::vector<Ligacao> m_ligacoes;
    bool m_edicao = false;
    bool m_nova = false;
    bool m_mostrado = false;
};

} // namespace kvo
