/*
 * Checks how valorLogico reads settings text: words in either case, numbers where only 0 is false,
 * and an unrecognised word with true as second argument.
 */
#include "filegen/ConfiguracaoGerador.h"

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

TEST(ConfiguracaoGerador, TruthValuesAsTheSettingsFileHoldsThem)
{
    for (const auto &[texto, valor] : std::initializer_list<std::pair<const char *, bool>>{
             {"TRUE", true}, {"false", false}, {"1", true}, {"0", false}, {"-1", true}, {"talvez", true}}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(valorLogico(QString::fromLatin1(texto), true), valor);
    }
}
