/*
 * Runs the 2013 layout and publishes the first live instance in a global pointer, which that
 * instance's destructor clears.
 */
#include "filegen/TdmGeral.h"

namespace kvo::filegen {

TdmGeral *dmGeral = nullptr;

TdmGeral::TdmGeral(QObject *parent)
    : GeracaoMensal(Leiaute::L2013, parent)
{
    setObjectName(QStringLiteral("dmGeral"));
    if (!dmGeral)
        dmGeral = this;
}

TdmGeral::~TdmGeral()
{
    if (dmGeral == this)
        dmGeral = nullptr;
}

} // namespace kvo::filegen
