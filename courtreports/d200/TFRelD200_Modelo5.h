#pragma once

#include "courtreports/FormModelo.h"

class QCheckBox;
class QLineEdit;

namespace kvo {

class GrupoRadio;

/// The option form of model 5: processed or not, the exercise to print and
/// whether only the commitments of that exercise are listed.
class TFRelD200_Modelo5 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFRelD200_Modelo5(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    GrupoRadio *RadioGroup1 = nullptr;
    QLineEdit *ExercAno = nullptr;
    QCheckBox *CheckExercicio = nullptr;

    /// Leaving the year: two digits become the year of "01/01/YY".
    void ExercAnoExit();

protected:
    bool imprime() override;
    void showEvent(QShowEvent *event) override;
};

} // namespace kvo
