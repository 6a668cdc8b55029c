#pragma once

#include "reports/engine/Report.h"

#include "registers/ui/GradeEdicao.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
}
class GradePesquisa;

/// "SIGFIS - Especificação Receita": the court's revenue (Tag 1) or expense
/// (any other Tag) specifications of the exercise, searched by code or
/// description and printed as listed. With DEVOLVE "SIM" it is a picker:
/// OK, a double click or Enter on the grid close it with the current row.
class TFLReceita : public DialogoRelacionamento
{
    Q_OBJECT
public:
    explicit TFLReceita(QWidget *parent = nullptr);
    ~TFLReceita() override;

    /// 1 = revenue specifications, any other value = expense.
    int Tag = 1;
    /// "SIM" while a caller uses the form as a picker.
    QString DEVOLVE;

    QLabel *LblTitulo = nullptr;
    QLineEdit *EdPesquisa = nullptr;
    GradePesquisa *DBGrid1 = nullptr;
    QLabel *StatusBar1 = nullptr; ///< the row count
    QPushButton *Btnimprime = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *Btncancelar = nullptr;
    /// The specifications of the exercise: ANO, CODIGO, DESCRICAO, TIPO.
    data::ClientDataSet *CdsXML = nullptr;

    void FormShow() override;
    void EdPesquisaChange();
    void BtnimprimeClick();
    void BtnOKClick();
    void BtncancelarClick();

    /// The code table file of the mode, in the Morvix folder.
    QString arquivoTabela() const;
    /// The current row's CODIGO (empty when the list is empty).
    QString codigoAtual() const;
    /// Where "Imprimir" prints (the preview unless changed).
    report::OutputSettings Impressao;

private:
    void carrega();
    void mostraContagem();
    void escolhe();

    QString m_exercicio;
    bool m_carregado = false;
};

} // namespace kvo
