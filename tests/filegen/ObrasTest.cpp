// The works files of the demo, line by line against reviewed reference
// files, and the months their inspectors and measurements go in.

#include "filegen/LeiauteRegistro.h"
#include "tests/filegen/EscritoresTestSupport.h"

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

const QStringList ArquivosObras{u"Fiscal.txt"_s, u"Obra.txt"_s, u"ObraFis.txt"_s, u"ObraMed.txt"_s,
                                u"ObraContrato.txt"_s};

} // namespace

// The city hall's January. Works of kind 32 and of no kind get code 8; the
// unit of measure "05 - ..." is " 5", a quantity of 12.5 has three implied
// decimals; a unit that is no code is a broken rule and leaves the field
// blank. The 2013 layout (the body's exercise 2018) writes the inspectors
// only, the same lines.
TEST(Obras, DemoJanuaryMatchesTheReferences)
{
    for (Leiaute leiaute : {Leiaute::L2019, Leiaute::L2013}) {
        SCOPED_TRACE(leiaute == Leiaute::L2019 ? "2019" : "2013");
        test::ExecucaoEscritores e(leiaute, QString(), leiaute == Leiaute::L2019 ? 2026 : 2018);
        e.gera(u"01 - Janeiro"_s);
        EXPECT_TRUE(e.caixas.boxes().isEmpty()) << e.caixas.texts().join(u'|').toStdString();
        for (const QString &arquivo : ArquivosObras) {
            if (leiaute == Leiaute::L2013 && arquivo != u"Fiscal.txt") {
                EXPECT_FALSE(e.existe(arquivo));
                EXPECT_EQ(e.linhaLista(arquivo), nullptr) << "the 2013 form cannot choose it";
                continue;
            }
            const QStringList erros =
                arquivo == u"Obra.txt"
                    ? QStringList{u"39|003/2026|Unidade de medida \"M2\" da obra não começa pelo código de dois "
                                  u"dígitos "
                                  u"do Tribunal.|Informe a unidade de medida da obra pelo código do Tribunal (por "
                                  u"exemplo \"05 - METRO QUADRADO\") no cadastro de obras."_s}
                    : QStringList{};
            test::confereArquivo(e, u"janeiro-2019"_s, arquivo, erros,
                                 erros.isEmpty() ? GeradoComSucesso : DadosIncorretos);
        }
    }
}

// February: no work of the month, but the inspector who started in
// February and the measurements dated in February, also of a work of 2025.
// The inspectors go in every entity's file.
TEST(Obras, InspectorsAndMeasurementsGoInTheirOwnMonth)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    e.gera(u"02 - Fevereiro"_s);
    EXPECT_FALSE(e.existe(u"Obra.txt"_s));
    EXPECT_FALSE(e.existe(u"ObraContrato.txt"_s));
    const QStringList fiscais = e.linhas(u"ObraFis.txt"_s);
    ASSERT_EQ(fiscais.size(), 1);
    EXPECT_EQ(fiscais[0], u"41010012026   F02       2026010102202631122026"_s);
    const QStringList medicoes = e.linhas(u"ObraMed.txt"_s);
    ASSERT_EQ(medicoes.size(), 2);
    EXPECT_EQ(test::campo(medicoes[0], 5, 20), u"0012026   2         "_s);
    EXPECT_EQ(test::campo(medicoes[1], 5, 26), u"0992025   3         202512"_s) << "the year and month of the work";
    EXPECT_EQ(test::campo(medicoes[1], 119, 11), u"52998224725"_s) << "the CPF as digits";

    e.caixas.queueAnswer(MessageButton::Yes); // entity 3's set replaces entity 1's
    e.gera(u"02 - Fevereiro"_s, u"3"_s);
    EXPECT_EQ(e.linhas(u"Fiscal.txt"_s).size(), 2);
    EXPECT_FALSE(e.existe(u"ObraMed.txt"_s));
}
