#pragma once

#include "registers/ui/GradeEdicao.h"
#include "reports/engine/Report.h"

class QLabel;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// "Relacionamento das Unidades Orçamentárias (QIRA - SIGIFS)": the court
/// code (CODAUDESP) of the budget units in use in the exercise, and the
/// report of carried-over commitments whose former unit no longer exists.
/// Modal; freed when it closes.
class TFSigfisUnidade : public DialogoRelacionamento
{
    Q_OBJECT
public:
    explicit TFSigfisUnidade(QWidget *parent = nullptr);
    ~TFSigfisUnidade() override;

    QLabel *LblTitulo = nullptr;
    GradeEdicao *DBGrid1 = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *Btncancelar = nullptr;
    QPushButton *BitVerificacao = nullptr;
    /// TABUNIDADE rows in use: PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP.
    data::ClientDataSet *CdsUnidade = nullptr;
    /// The problem rows of the last check.
    data::ClientDataSet *CdsProblemas = nullptr;
    /// Where the problem report goes (the screen preview by default).
    report::OutputSettings Impressao;

    void FormShow() override;
    bool BtnOKClick();
    void BitVerificacaoClick();
    void BtncancelarClick() { reject(); }

private:
    int exercicio() const;

    data::DataSetModel *m_modelo = nullptr;
};

} // namespace kvo
