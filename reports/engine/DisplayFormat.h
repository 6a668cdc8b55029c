#pragma once

#include "core/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace kvo::report {

/// Display formats in the platform's float and date syntax, printed with the
/// Brazilian separators ("." for thousands, "," for decimals).
///
/// Numbers: up to three sections "positive;negative;zero"; "0" a digit that
/// always prints, "#" a digit that prints when significant, "." the decimal
/// point, "," thousands separators, quoted text and any other character
/// printed as written. Without a negative section a minus sign goes in front.
/// A value that rounds to zero uses the zero section, or the first one without
/// sign. Rounding is half away from zero and exact for kvo::Decimal.
///
/// Dates: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour), yy yyyy,
/// h hh, n nn, s ss, z zzz, "/" and ":" separators, quoted text.
QString formatNumber(const Decimal &value, QStringView format);
QString formatNumber(double value, QStringView format);
QString formatDateTime(const QDateTime &value, QStringView format);

/// A field value as printed: numbers and dates through the display format,
/// texts as they are, null as an empty text.
QString formatValue(const QVariant &value, QStringView format);

/// Whether the value is a number (Decimal, integer or floating point).
bool isNumber(const QVariant &value);
/// The value as an exact decimal: Decimal and integers exactly, floating point
/// rounded to 8 places, numeric texts parsed; nullopt otherwise.
std::optional<Decimal> toDecimal(const QVariant &value);

} // namespace kvo::report
