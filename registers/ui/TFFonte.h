#pragma once

#include "registers/ui/GradeEdicao.h"

#include <QHash>
#include <QString>

class QLabel;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// "(QIRA - SIGFIS)": the court's resource-source code (FONCODIGOKVO) of
/// each of the body's resource sources, typed or picked with F2 from
/// TFLFonte. Modal; freed when it closes.
class TFFonte : public DialogoRelacionamento
{
    Q_OBJECT
public:
    explicit TFFonte(QWidget *parent = nullptr);
    ~TFFonte() override;

    QLabel *LblTitulo = nullptr;
    QLabel *Label1 = nullptr;       ///< "KVO-QZ: "
    QLabel *LblDescricao = nullptr; ///< the court description of the current row
    GradeEdicao *DBGrid1 = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *Btncancelar = nullptr;
    /// FONCODIGO: FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOKVO.
    data::ClientDataSet *CdsFonte = nullptr;

    /// The width of FONCODIGOKVO: a longer court code is refused.
    static constexpr int TamanhoCodigo = 10;

    void FormShow() override;
    void DBGrid1CellClick();
    void DBGrid1KeyDown();
    bool BtnOKClick();
    void BtncancelarClick();

    /// Whether a court code is painted: empty, or (with the court's file)
    /// its digits are no court source of the exercise.
    bool codigoMarcado(const QString &codigo) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void carregaTribunal();

    data::DataSetModel *m_modelo = nullptr;
    QHash<QString, QString> m_descricoes; ///< digits of a court code -> its description
    bool m_comTabela = false;
};

} // namespace kvo
