#pragma once

#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 5 of deliberation 200: the commitments still payable at the end of
/// the chosen exercise, the processed part (liquidated, not paid) or the
/// unprocessed part, with the bank account of the sheet's source.
class TdmD200_modelo5 : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_modelo5(const anexos::ContextoImpressao &contexto, QObject *parent = nullptr);
    ~TdmD200_modelo5() override;

    std::unique_ptr<data::ClientDataSet> cds;

    /// Opens cds: payables at 31 December of `ExercAno`, of commitments dated
    /// in that year when `CheckExercicio`; item 0 of `RadioGroup1` the
    /// processed part, 1 the unprocessed.
    void abreDados(const QString &ExercAno, bool CheckExercicio, int RadioGroup1);
    void Imprimir(const QString &ExercAno, bool CheckExercicio, int RadioGroup1, QWidget *parent = nullptr);

private:
    anexos::ContextoImpressao m_contexto;
};

} // namespace kvo
