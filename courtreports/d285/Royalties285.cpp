/*
 * Tests an expense's source class for royalties, as SQL text for queries that use aliases A and B.
 */
#include "courtreports/d285/Royalties285.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

QString classeDespesaSql()
{
    return u"SUBSTRING(COALESCE(A.FONTE_STN, B.FONTE_STN) FROM 3 FOR 3)"_s;
}

QString condicaoRoyalties()
{
    return u" (%1 IN ('140','240','530','540')) "_s.arg(classeDespesaSql());
}

} // namespace kvo::anexos
