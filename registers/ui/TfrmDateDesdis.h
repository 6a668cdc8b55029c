#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

class GradeEdicao;
class TEvDateEdit;

/// "Fichas de Despesa": the date DT_INSERIR of each budget expense ficha,
/// which decides the month from which the court's allocation file sends
/// it; one date for every listed ficha, or one per ficha. Modal.
class TfrmDateDesdis : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDateDesdis(QWidget *parent = nullptr);
    ~TfrmDateDesdis() override;

    QLabel *LblTitulo = nullptr;
    GradeEdicao *DBGrid1 = nullptr;
    TEvDateEdit *EvDateEdit1 = nullptr;
    QPushButton *BitAlterar = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *Btncancelar = nullptr;
    /// FICHA, DT_INSERIR, EMPRESA, CATEC, CODLO, PROJATIV, FONCODIGO,
    /// FUNCAO, SUBFUNCAO, PROGRAMA, ORGAO of the user's entities.
    data::ClientDataSet *CdsFichas = nullptr;

    void FormShow();
    void BitAlterarClick();
    bool BtnOKClick();
    void BtncancelarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    data::DataSetModel *m_modelo = nullptr;
    bool m_mostrado = false;
};

} // namespace kvo
