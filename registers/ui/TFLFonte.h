#pragma once

#include "registers/ui/GradeEdicao.h"

class QLabel;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
}

class GradePesquisa;

/// "SIGFIS - Fonte de Recurso": the court's resource sources of the
/// exercise, from which the resource-source editor takes a court code (F2).
/// Modal; OK, a double click or Enter on the grid close it with the current
/// row.
class TFLFonte : public DialogoRelacionamento
{
    Q_OBJECT
public:
    explicit TFLFonte(QWidget *parent = nullptr);
    ~TFLFonte() override;

    QLabel *LblTitulo = nullptr;
    GradePesquisa *DBGrid1 = nullptr;
    QLabel *StatusBar1 = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *Btncancelar = nullptr;
    /// CODIGO, DESCRICAO, ANO of the court's sources of the exercise.
    data::ClientDataSet *CdsXML = nullptr;

    void FormShow() override;
    /// The current row's CODIGO, exactly as the court's file holds it.
    QString codigoAtual() const;
};

} // namespace kvo
