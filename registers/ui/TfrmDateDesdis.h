#pragma once

#include "registers/ui/GradeEdicao.h"

class QLabel;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

class TEvDateEdit;

/// "Fichas de Despesa": the date DT_INSERIR of each budget expense ficha,
/// which decides the month from which the court's allocation file sends
/// it; one date for every listed ficha, or one per ficha. Modal.
class TfrmDateDesdis : public DialogoRelacionamento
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

    void FormShow() override;
    void BitAlterarClick();
    bool BtnOKClick();
    void BtncancelarClick();

protected:
    void reject() override;

private:
    data::DataSetModel *m_modelo = nullptr;
};

} // namespace kvo
