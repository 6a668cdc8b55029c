#pragma once

#include "registers/ui/GradeEdicao.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// The court's abbreviation (SIGLA_KVO) of each unit of measure of the
/// purchasing tables (CADUNIMEDIDA), picked from the court's list or typed.
/// Modal; freed when it closes.
class TFUnidadeMedida : public DialogoRelacionamento
{
    Q_OBJECT
public:
    explicit TFUnidadeMedida(QWidget *parent = nullptr);
    ~TFUnidadeMedida() override;

    /// The court's 44 abbreviations, in the court's order.
    static QStringList siglasKvo();

    QLabel *LblTitulo = nullptr;
    GradeEdicao *DBGrid1 = nullptr;
    QListWidget *LstOpcoesKvo = nullptr; ///< "Opções KVO", read only
    QPushButton *btnOK = nullptr;
    QPushButton *btncancelar = nullptr;
    /// CADUNIMEDIDA: SIGLA, DESCRICAO, SIGLA_KVO.
    data::ClientDataSet *CdsUnidadeMedida = nullptr;

    void FormShow() override;
    bool btnOKClick();
    void btncancelarClick() { reject(); }

private:
    data::DataSetModel *m_modelo = nullptr;
};

} // namespace kvo
