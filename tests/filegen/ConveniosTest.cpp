// The agreement files of the demo, line by line against reviewed reference
// files in both layouts, and their edge cases: the from-January switch, the
// participants of an agreement, amendments without a commitment of the
// entity, the closing date, and agreements without a registered creditor.

#include "filegen/LeiauteRegistro.h"
#include "tests/filegen/EscritoresTestSupport.h"

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

QString erroSemCredor(int categoria)
{
    return QString::number(categoria) +
           u"|000777/2026|Convênio sem credor cadastrado: não foi enviado ao Tribunal.|Informe o credor (concedente "
           u"ou convenente) no cadastro de convênios do módulo Contas."_s;
}

struct CasoLeiaute
{
    Leiaute leiaute;
    int exercicio;
    const char *referencias;
    const char *nome;
};

class ConveniosTest : public ::testing::TestWithParam<CasoLeiaute>
{};

} // namespace

// The city hall's January (the 2013 layout on the body's exercise 2018):
// the 2013 layout adds the allocation (the first commitment's for the
// agreement, one line per allocation of the resource link for an
// amendment).
TEST_P(ConveniosTest, DemoJanuaryMatchesTheReferences)
{
    const CasoLeiaute caso = GetParam();
    test::ExecucaoEscritores e(caso.leiaute, QString(), caso.exercicio);
    e.gera(u"01 - Janeiro"_s);
    EXPECT_TRUE(e.caixas.boxes().isEmpty()) << e.caixas.texts().join(u'|').toStdString();
    const QString referencias = QString::fromLatin1(caso.referencias);
    test::confereArquivo(e, referencias, u"Convenio.txt"_s, {erroSemCredor(28)}, DadosIncorretos);
    test::confereArquivo(e, referencias, u"PartConv.txt"_s, {erroSemCredor(29)}, DadosIncorretos);
    test::confereArquivo(e, referencias, u"AdConv.txt"_s, {}, GeradoComSucesso);
    // The two-position year of the agreement keeps the year's first digits.
    EXPECT_EQ(test::campo(e.linhas(u"Convenio.txt"_s).value(0), 346, 2), u"20"_s);
}

INSTANTIATE_TEST_SUITE_P(Leiautes, ConveniosTest,
                         ::testing::Values(CasoLeiaute{Leiaute::L2019, 2026, "janeiro-2019", "L2019"},
                                           CasoLeiaute{Leiaute::L2013, 2018, "janeiro-2018", "L2013"}),
                         [](const ::testing::TestParamInfo<CasoLeiaute> &i) { return std::string(i.param.nome); });

// A revenue link with two sheets of the entity gives one participant line;
// an amendment whose link has no commitment of the entity is not written.
TEST(ConveniosCasos, ParticipantsAndAmendmentsOfTheHealthFund)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    e.gera(u"01 - Janeiro"_s, u"3"_s);
    const QStringList participantes = e.linhas(u"PartConv.txt"_s);
    ASSERT_EQ(participantes.size(), 1) << "one line per participant, not per revenue sheet";
    EXPECT_EQ(test::campo(participantes[0], 1, 16).trimmed(), u"9100012026"_s);
    EXPECT_EQ(test::campo(participantes[0], 21, 15), u"200530493000171"_s) << "the tax number as digits";
    for (const QString &l : e.linhas(u"AdConv.txt"_s))
        EXPECT_EQ(test::campo(l, 5, 16).trimmed(), u"1"_s) << "agreement 2 has no commitment on its link";
}

// Without the switch a month sends its own agreements; with it every month
// sends the exercise's again (agreements carry no sent mark). Without a
// closing date the field holds the exercise's year after four blanks.
TEST(ConveniosCasos, FromJanuarySwitchAndClosingDate)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    e.gera(u"02 - Fevereiro"_s);
    EXPECT_FALSE(e.existe(u"Convenio.txt"_s));
    EXPECT_FALSE(e.existe(u"AdConv.txt"_s));

    e.prepara(u"02 - Fevereiro"_s);
    e.g->_FiltrosTela._CkPartir01 = true;
    e.g->GERAR_ARQUIVOS();
    EXPECT_EQ(e.linhas(u"Convenio.txt"_s).size(), 1);
    EXPECT_EQ(e.linhas(u"PartConv.txt"_s).size(), 1);
    ASSERT_EQ(e.linhas(u"AdConv.txt"_s).size(), 1);
    EXPECT_EQ(test::campo(e.linhas(u"AdConv.txt"_s)[0], 411, 8), u"30062027"_s) << "the closing date's own year";

    e.gera(u"03 - Março"_s);
    const QStringList marco = e.linhas(u"AdConv.txt"_s);
    ASSERT_EQ(marco.size(), 1);
    EXPECT_EQ(test::campo(marco[0], 21, 16).trimmed(), u"22026"_s);
    EXPECT_EQ(test::campo(marco[0], 411, 8), u"    2026"_s);
    EXPECT_EQ(test::campo(marco[0], 585, 16), u"0000000000000000"_s);
}
