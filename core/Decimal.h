#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace kvo {

/// Exact decimal number for amounts and quantities: a 64-bit mantissa and a
/// scale (digits after the point, 0 to 18). Amounts never pass through double.
/// Arithmetic is exact; an operation whose result does not fit throws
/// std::overflow_error.
class Decimal
{
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    constexpr explicit Decimal(int value)
        : m_units(value)
    {}

    static Decimal fromUnits(std::int64_t units, int scale);
    static Decimal fromInt(std::int64_t value) { return fromUnits(value, 0); }
    /// Nearest value at `scale` places, half away from zero.
    static Decimal fromDouble(double value, int scale);
    /// Accepts an optional sign, digits and one '.' or ',' as the decimal
    /// point ("-1234.5", "0,10", ".5"); no thousands separators, no exponent.
    static std::optional<Decimal> parse(QStringView text);

    std::int64_t units() const { return m_units; }
    int scale() const { return m_scale; }

    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    int sign() const { return m_units < 0 ? -1 : (m_units > 0 ? 1 : 0); }
    Decimal abs() const;

    /// The same value at another scale; when places are dropped the value is
    /// rounded half away from zero.
    Decimal rescaled(int scale) const;
    /// Value truncated towards zero at `scale` places.
    Decimal truncated(int scale) const;
    /// Trailing fraction zeros removed (scale as small as the value allows).
    Decimal normalized() const;
    /// Integer part, truncated towards zero.
    std::int64_t toInt64() const;
    double toDouble() const;
    /// Plain text with '.' as decimal point and exactly scale() places.
    QString toString() const;

    /// Quotient at `scale` places, rounded half away from zero; throws
    /// std::domain_error on division by zero.
    Decimal divided(const Decimal &by, int scale) const;

    Decimal operator-() const;
    Decimal operator+(const Decimal &o) const;
    Decimal operator-(const Decimal &o) const;
    /// Exact product; its scale is the sum of the scales (at most MaxScale,
    /// rounded when the sum is larger).
    Decimal operator*(const Decimal &o) const;
    Decimal &operator+=(const Decimal &o) { return *this = *this + o; }
    Decimal &operator-=(const Decimal &o) { return *this = *this - o; }
    Decimal &operator*=(const Decimal &o) { return *this = *this * o; }

    friend bool operator==(const Decimal &a, const Decimal &b) { return compare(a, b) == 0; }
    friend bool operator!=(const Decimal &a, const Decimal &b) { return compare(a, b) != 0; }
    friend bool operator<(const Decimal &a, const Decimal &b) { return compare(a, b) < 0; }
    friend bool operator<=(const Decimal &a, const Decimal &b) { return compare(a, b) <= 0; }
    friend bool operator>(const Decimal &a, const Decimal &b) { return compare(a, b) > 0; }
    friend bool operator>=(const Decimal &a, const Decimal &b) { return compare(a, b) >= 0; }
    static int compare(const Decimal &a, const Decimal &b);

private:
    std::int64_t m_units = 0;
    int m_scale = 0;
};

/// True for the meta types of the whole numbers a QVariant carries from the
/// database and the datasets: short, int, long and long long, signed or not
/// (the char types are left to the caller).
constexpr bool isIntegerMetaType(int id)
{
    switch (id) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace kvo

Q_DECLARE_METATYPE(kvo::Decimal)
