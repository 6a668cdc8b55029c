/*
 * Does decimal arithmetic on a 64-bit mantissa by widening to 128 bits, computing there and
 * narrowing the result with a range check. Addition and comparison first bring both operands to
 * the larger scale; a product adds the scales, and a quotient shifts one side by a power of ten so
 * that the integer division lands on the wanted scale. rescaled(), divided() and the product share
 * one routine that rounds half away from zero, while truncated() and toInt64() simply cut.
 */
#include "core/Decimal.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace kvo {

namespace {

using Wide = __int128;

constexpr std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

std::int64_t narrow(Wide v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("Decimal overflow");
    return static_cast<std::int64_t>(v);
}

// Divides rounding half away from zero.
Wide divRound(Wide num, Wide den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Wide q = num / den;
    Wide r = num % den;
    if (r < 0)
        r = -r;
    // The sign of the correction comes from num, because q can be 0: -5 / 10 gives q = 0 and r =
    // 5, and 5 * 2 >= 10 makes it -1.
    if (r * 2 >= den)
        q += (num < 0) ? -1 : 1;
    return q;
}

// With up to 18 places, a 64-bit value scaled up stays below 10^37, well inside 128 bits.
Wide scaleUp(std::int64_t units, int places)
{
    Wide v = units;
    for (int i = 0; i < places; ++i)
        v *= 10;
    return v;
}

void checkScale(int scale)
{
    if (scale < 0 || scale > Decimal::MaxScale)
        throw std::out_of_range("Decimal scale out of range");
}

} // namespace

Decimal Decimal::fromUnits(std::int64_t units, int scale)
{
    checkScale(scale);
    Decimal d;
    d.m_units = units;
    d.m_scale = scale;
    return d;
}

Decimal Decimal::fromDouble(double value, int scale)
{
    checkScale(scale);
    if (!std::isfinite(value))
        throw std::overflow_error("Decimal from a non-finite double");
    // Go through the shortest decimal text of the double so that 0.1 stays 0.1.
    const QString text = QString::number(value, 'f', 17 > scale + 2 ? scale + 2 : 17);
    auto parsed = parse(text);
    if (!parsed)
        throw std::overflow_error("Decimal from double out of range");
    return parsed->rescaled(scale);
}

// For "-12,5" the digits collect into units = 125 while scale counts those after the point, giving
// -125 at scale 1. Text without a digit, such as "-" or ".", gives nullopt, while "5." is 5 at
// scale 0.
std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    Wide units = 0;
    int scale = 0;
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' || c == u',') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits = true;
        if (point) {
            if (scale == MaxScale) {
                // Extra places beyond the maximum are rounded away.
                if (c >= u'5')
                    units += 1;
                break;
            }
            ++scale;
        }
        units = units * 10 + (c.unicode() - u'0');
        // Checking after each digit keeps units small enough for the next multiplication by ten,
        // however long the text is.
        if (units > std::numeric_limits<std::int64_t>::max())
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    Decimal d;
    d.m_units = static_cast<std::int64_t>(negative ? -units : units);
    d.m_scale = scale;
    return d;
}

Decimal Decimal::abs() const
{
    return m_units < 0 ? -*this : *this;
}

Decimal Decimal::rescaled(int scale) const
{
    checkScale(scale);
    Decimal d;
    d.m_scale = scale;
    if (scale >= m_scale)
        d.m_units = narrow(scaleUp(m_units, scale - m_scale));
    else
        d.m_units = narrow(divRound(m_units, pow10(m_scale - scale)));
    return d;
}

// -1.29 at one place becomes -1.2, because integer division drops the remainder, where rescaled()
// gives -1.3. A larger scale loses nothing and goes to rescaled().
Decimal Decimal::truncated(int scale) const
{
    checkScale(scale);
    if (scale >= m_scale)
        return rescaled(scale);
    Decimal d;
    d.m_scale = scale;
    d.m_units = m_units / pow10(m_scale - scale);
    return d;
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    // 15.00 is 1500 at scale 2; two divisions leave 15 at scale 0. The scale test stops there, so
    // an integer 100 stays 100.
    while (d.m_scale > 0 && d.m_units % 10 == 0) {
        d.m_units /= 10;
        --d.m_scale;
    }
    if (d.m_units == 0)
        d.m_scale = 0;
    return d;
}

std::int64_t Decimal::toInt64() const
{
    return m_units / pow10(m_scale);
}

double Decimal::toDouble() const
{
    return toString().toDouble();
}

QString Decimal::toString() const
{
    const bool negative = m_units < 0;
    // Work on the unsigned magnitude so that the minimum value prints too.
    unsigned __int128 mag =
        negative ? static_cast<unsigned __int128>(-(Wide)m_units) : static_cast<unsigned __int128>(m_units);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + static_cast<int>(mag % 10)));
        mag /= 10;
    } while (mag != 0);
    // Pads until one digit stands before the point: 5 at scale 2 becomes "005", then "0.05".
    while (digits.size() <= m_scale)
        digits.prepend(u'0');
    if (m_scale > 0)
        digits.insert(digits.size() - m_scale, u'.');
    if (negative)
        digits.prepend(u'-');
    return digits;
}

Decimal Decimal::divided(const Decimal &by, int scale) const
{
    checkScale(scale);
    if (by.m_units == 0)
        throw std::domain_error("Decimal division by zero");
    // a/10^sa / (b/10^sb) = a*10^(sb-sa) / b ; wanted at 10^scale.
    int shift = scale + by.m_scale - m_scale;
    Wide num = m_units;
    Wide den = by.m_units;
    // For 10 / 0.4 at one place, shift = 1 + 1 - 0 = 2, so 1000 / 4 = 250, that is 25.0. A
    // negative shift enlarges the divisor instead, so that no digit is cut before the rounding.
    if (shift >= 0)
        num = scaleUp(m_units, shift);
    else
        den = scaleUp(by.m_units, -shift);
    Decimal d;
    d.m_scale = scale;
    d.m_units = narrow(divRound(num, den));
    return d;
}

Decimal Decimal::operator-() const
{
    Decimal d;
    // Widened first, because the minimum 64-bit value has no positive counterpart; narrow() then
    // throws for it.
    d.m_units = narrow(-(Wide)m_units);
    d.m_scale = m_scale;
    return d;
}

Decimal Decimal::operator+(const Decimal &o) const
{
    const int s = std::max(m_scale, o.m_scale);
    Decimal d;
    d.m_scale = s;
    d.m_units = narrow(scaleUp(m_units, s - m_scale) + scaleUp(o.m_units, s - o.m_scale));
    return d;
}

Decimal Decimal::operator-(const Decimal &o) const
{
    return *this + (-o);
}

Decimal Decimal::operator*(const Decimal &o) const
{
    Wide p = (Wide)m_units * (Wide)o.m_units;
    int s = m_scale + o.m_scale;
    // The sum is at most 36, so the divisor is at most 10^18. The product is still at full width
    // here, and narrow() checks it after the places are dropped.
    if (s > MaxScale) {
        p = divRound(p, pow10(s - MaxScale));
        s = MaxScale;
    }
    Decimal d;
    d.m_scale = s;
    d.m_units = narrow(p);
    return d;
}

int Decimal::compare(const Decimal &a, const Decimal &b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    const Wide x = scaleUp(a.m_units, s - a.m_scale);
    const Wide y = scaleUp(b.m_units, s - b.m_scale);
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace kvo
