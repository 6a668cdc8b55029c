/*
 * Builds the SQL text that classifies a credit; only a zero DOTAC lets CREDITO decide.
 */
#include "courtreports/CreditoAdicional.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

QString tipoCreditoSql(AliasFicha alias)
{
    // The enum limits what is put into the SQL to these four fixed texts.
    const QString a = alias == AliasFicha::D   ? u"D"_s
                      : alias == AliasFicha::X ? u"X"_s
                      : alias == AliasFicha::B ? u"B"_s
                                               : u"DESDIS"_s;
    return u"CAST(TRIM(CASE WHEN %1.DOTAC = 0 AND %1.CREDITO = 'ES' THEN 'E' "
           "WHEN %1.DOTAC = 0 AND %1.CREDITO = 'EX' THEN 'EX' ELSE 'S' END) AS VARCHAR(2))"_s.arg(a);
}

} // namespace kvo::anexos
