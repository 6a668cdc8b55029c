#pragma once

#include "core/Decimal.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace kvo {

/// An amount of money in Portuguese words ("cento e vinte e três reais e
/// quarenta e cinco centavos"), for the declarations of the court models.
/// The amount is rounded to cents first (half up, exactly), and the unit
/// words follow the rounded amount; an amount outside 0 < amount < 10^12
/// has no words (an empty text).
class TEvExtenso : public QObject
{
    Q_OBJECT
public:
    explicit TEvExtenso(QObject *parent = nullptr);

    /// Unit singular, unit plural, fraction singular, fraction plural.
    const QStringList &Currency() const { return FCurrency; }
    /// The first lines of the list, at most four, replace those names.
    void setCurrency(const QStringList &nomes);
    const Decimal &Value() const { return FValue; }
    void setValue(const Decimal &valor);
    /// The words of Value.
    const QString &Text() const { return FText; }

    QString GetExtenso(const Decimal &valor) const;
    static QString GetExtensoFmt(const Decimal &valor, const QString &unidade, const QString &unidades,
                                 const QString &fracao, const QString &fracoes);

private:
    QString FText;
    Decimal FValue;
    QStringList FCurrency;
};

} // namespace kvo
