#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kvo {

class DataBinding;

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// "Cadastro de Responsáveis": the persons who sign the court's statements
/// (RESPONSAVEIS), per entity, with their kind of signature and of
/// responsibility. On opening, an empty table is filled from the officers of
/// the entities, and the signatories of the configuration file's KVOQZ
/// section are taken over once. Only the user's entities are listed and
/// accepted. Modal; freed when it closes.
class TFrmCadResponsaveis : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCadResponsaveis(QWidget *parent = nullptr);
    ~TFrmCadResponsaveis() override;

    enum class Movimento { Primeiro, Anterior, Proximo, Ultimo };

    QPushButton *BitInserir = nullptr;
    QPushButton *BitAlterar = nullptr;
    QPushButton *BitExcluir = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *CodResp = nullptr;  ///< "Código:" (shown, never typed)
    QLineEdit *DBEdit17 = nullptr; ///< "Entidade:"
    QPushButton *LocEmpresa = nullptr;
    QLabel *LblEmpresa = nullptr; ///< the entity's name
    QLineEdit *EdNome = nullptr;
    QLineEdit *EdMatricula = nullptr;
    QLineEdit *EdCargo = nullptr;
    QComboBox *CbTipoAssinatura = nullptr;
    QComboBox *CbTipoResponsabilidade = nullptr;
    QLineEdit *EdPesquisa = nullptr; ///< "Campo para Pesquisa:"
    QTableView *DBGrid1 = nullptr;
    QLabel *PnlContador = nullptr;
    QPushButton *BtnPrimeiro = nullptr;
    QPushButton *BtnAnterior = nullptr;
    QPushButton *BtnProximo = nullptr;
    QPushButton *BtnUltimo = nullptr;
    QPushButton *BTNOk = nullptr;
    QPushButton *BtnFechar = nullptr;
    /// The row being edited (EMPRESA and CODIGO).
    data::ClientDataSet *CdsResponsavel = nullptr;
    /// The list of the "Visualizar" page.
    data::ClientDataSet *CdsLista = nullptr;

    void FormShow();
    void BitInserirClick();
    void BitAlterarClick();
    bool BTNOkClick();
    bool BitExcluirClick();
    void BtnFecharClick();
    void Navegar(Movimento movimento);
    void DBGrid1DblClick();
    void Pesquisar();
    void DBEdit17Exit();
    void LocEmpresaClick();
    void DBGrid1TitleClick(int coluna);

    static int ProximoCodigo();
    bool editando() const { return m_editando; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void carrega(const QVariant &empresa, const QVariant &codigo);
    void modoEdicao(bool editando);
    QString nomeEntidade(const QString &codigo) const;

    DataBinding *m_ligacao = nullptr;
    data::DataSetModel *m_modeloLista = nullptr;
    QList<QWidget *> m_ordem;
    bool m_editando = false;
    bool m_mostrado = false;
};

} // namespace kvo
