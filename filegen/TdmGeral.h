#pragma once

#include "filegen/GeracaoMensal.h"

namespace kvo::filegen {

/// The generator data module of the court files of exercises before 2019:
/// the monthly run of the 2013 layout, whose error list is kept in the data
/// folder. Created by the program start, lives until the program ends
/// (dmGeral).
class TdmGeral : public GeracaoMensal
{
    Q_OBJECT
public:
    explicit TdmGeral(QObject *parent = nullptr);
    ~TdmGeral() override;
};

/// The program's 2013 generator.
extern TdmGeral *dmGeral;

} // namespace kvo::filegen
