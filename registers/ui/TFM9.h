#pragma once

#include "registers/ui/GradeEdicao.h"

#include <QSet>
#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// "Relacionamento da Receita Orçamentária": relates each budget revenue
/// entry (RECDIS, EXTRA 'N') to a code of the court's revenue
/// specifications of the exercise (COD_KVO), by hand, through the picker
/// (F2) or automatically from the shape of its revenue code, and keeps the
/// entries' export flag EXP_KVO. Modal; freed when it closes.
class TFM9 : public DialogoRelacionamento
{
    Q_OBJECT
public:
    explicit TFM9(QWidget *parent = nullptr);
    ~TFM9() override;

    QLabel *PnTitulo = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabOrcamentaria = nullptr;
    QComboBox *CbEmpresa = nullptr;
    QPushButton *BitAplicar = nullptr;
    GradeEdicao *DBGrid4 = nullptr;
    QAction *MarcarTodososItens1 = nullptr;
    QAction *DesmarcarTodososItens1 = nullptr;
    QLabel *Label1 = nullptr;       ///< "KVO-QZ: "
    QLabel *LblDescricao = nullptr; ///< the court description of the current entry
    QPushButton *BtnOK = nullptr;
    QPushButton *RzBitBtn1 = nullptr;
    QCheckBox *CkSobrescrever = nullptr;
    QPushButton *Btncancelar = nullptr;
    QLabel *StatusBar1 = nullptr;

    /// The entries: COD_KVO, FICHA, CODRE, NOMRE, BALCO, EXP_KVO.
    data::ClientDataSet *QRRECDIS = nullptr;
    /// Every budget revenue entry the user may see, for the automatic relating.
    data::ClientDataSet *CDSRelacAutomatico = nullptr;
    /// The court's revenue specifications of the exercise.
    data::ClientDataSet *CdsXML = nullptr;

    void FormShow() override;
    void BitAplicarClick();
    void DBGrid4KeyDown();
    void DBGrid4KeyUp();
    void MarcarTodososItens1Click();
    void DesmarcarTodososItens1Click();
    bool BtnOKClick();
    void RzBitBtn1Click();
    void BtncancelarClick();

    /// The court code the automatic relating finds for a revenue code among
    /// the court's codes of the exercise (as the table holds them), or an
    /// empty text. Prefixes of the dotless code are tried from the longest;
    /// codes are compared by their digits.
    static QString RelacionaCodigo(const QString &codre, const QStringList &codigosTribunal);

    /// Whether the court table was found when the dialog opened.
    bool tabelaCarregada() const { return m_tabelaCarregada; }
    /// Whether a COD_KVO is painted as wrong: empty, or (with the court
    /// table) its digits are no court code of the exercise.
    bool codigoMarcado(const QString &codigo) const;

protected:
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaTela();
    void carregaEntradas(const QVariant &entidade);
    void marcaTodos(const QString &valor);
    void atualizaContagem();
    QString arquivoTabela() const;

    data::DataSetModel *m_modelo = nullptr;
    QSet<QString> m_digitosTribunal;
    bool m_tabelaCarregada = false;
};

} // namespace kvo
