#pragma once

#include "courtreports/FormModelo.h"

#include <QDate>

class QCheckBox;

namespace kvo {

class TEvDateEdit;

/// What the two payment lists' option forms share: the period (the
/// catalogue's until changed; Enter in the start moves to the end), the
/// budget kind boxes and the check that both dates are filled.
class PagamentosD200 : public anexos::FormModelo
{
    Q_OBJECT
public:
    PagamentosD200(const QString &titulo, const anexos::ContextoImpressao &contexto, QWidget *parent);

    TEvDateEdit *EvDateINI = nullptr;
    TEvDateEdit *EvDateFIM = nullptr;
    QCheckBox *ckOrca = nullptr;
    QCheckBox *ckExtra = nullptr;

protected:
    /// The period typed, published as the session's dates; false after
    /// refusing an incomplete or reversed one.
    bool periodo(QDate &inicio, QDate &fim);
    /// Adds the period's box to the body.
    void adicionaPeriodo();
};

} // namespace kvo
