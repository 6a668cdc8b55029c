// The partnership and agreement statements of deliberation 277 (models 30
// and 33 with their Quadros I and IV) and the credit openings of
// deliberation 285 (models 07 and 08), printed from their catalogue items on
// October 2026 of the fixture (Parcerias.sql).
#include "app/demo/UsuariosDemo.h"
#include "core/Tdm.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/TfrmQZ_ANEXOS.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "widgets/TEvDateEdit.h"

#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

class ParceriasTest : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
        carregaFixture();
        for (const QString &e : {u"0"_s, u"1"_s, u"2"_s, u"3"_s})
            assinaturasDe(e);
    }

    static void carregaFixture()
    {
        QFile arquivo(QStringLiteral(QT_TESTCASE_SOURCEDIR "/Parcerias.sql"));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        QString sql = QString::fromUtf8(arquivo.readAll());
        sql.remove(QRegularExpression(u"/\\*.*?\\*/"_s, QRegularExpression::DotMatchesEverythingOption));
        for (const QString &comando : sql.split(QRegularExpression(u";\\s*\\n"_s), Qt::SkipEmptyParts))
            if (!comando.trimmed().isEmpty()) {
                ASSERT_TRUE(ExecutaComando(comando.trimmed())) << s(comando);
            }
    }

    // The catalogue of deliberation 277 on an entity (0 consolidated), October 2026.
    std::unique_ptr<TfrmQZ_ANEXOS> catalogo(int entidade)
    {
        auto f = abre<TfrmQZ_ANEXOS>();
        for (int i = 0; i < f->CboEnt->count(); ++i)
            if (f->CboEnt->itemText(i).startsWith(u"%1 - "_s.arg(entidade, 2, 10, QChar(u'0'))))
                f->CboEnt->setCurrentIndex(i);
        f->DtInicio->setDateText(u"01/10/2026"_s);
        f->DtFim->setDateText(u"31/10/2026"_s);
        return f;
    }

    // Prints an item of the "2021" tab; the text of its PDF.
    QString imprime2021(TfrmQZ_ANEXOS &f, int item)
    {
        const int antes = impressos;
        f.List277_2019->setCurrentItem(f.List277_2019->topLevelItem(item));
        f.BtnImprimir277_2019Click();
        EXPECT_EQ(impressos, antes + 1) << item << " " << s(mensagens.texts().join(u'|'));
        return impressos == antes + 1 ? test::pdfText(pdf, true).simplified() : QString();
    }

    static void contem(const QString &texto, const QStringList &esperados, const QStringList &ausentes, int item)
    {
        // Cells that touch print their texts without a blank between them.
        const QString junto = QString(texto).remove(u' ');
        for (const QString &e : esperados)
            EXPECT_TRUE(junto.contains(QString(e).remove(u' '))) << item << ": " << s(e) << "\n" << s(texto);
        for (const QString &e : ausentes)
            EXPECT_FALSE(texto.contains(e)) << item << ": " << s(e);
    }
};

// Each statement from its item of the "2021" tab, consolidated: the amounts
// worked out from the fixture's rows, the family's wording, the rows of the
// other family left out.
TEST_F(ParceriasTest, EachStatementPrintsItsRowsFromItsItem)
{
    auto f = catalogo(0);
    const struct
    {
        int item;
        QStringList esperados, ausentes;
    } casos[] = {
        // Model 30: 4501 + 4502 of the association: (A) 10.000 + 2.500 = 12.500,00; (B) 6.000,00;
        // (C) 12.500 - 6.000 = 6.500,00; (D) the annulment 1.000,00; (E) 6.500 - 1.000 = 5.500,00.
        // The home (kind 10): 8.000,00 committed and paid, nothing left.
        {36,
         {u"MODELO 30"_s, u"AUXÍLIOS E SUBVENÇÕES CONCEDIDAS ATRAVÉS DE TERMO DE COLABORAÇÃO/FOMENTO"_s,
          u"Organização da Sociedade Civil: ASSOCIAÇÃO AMIGOS DO ESPORTE"_s, u"CNPJ: 45.010.020/0001-30"_s,
          u"Responsável pela OSC: JOÃO BATISTA PRESIDENTE"_s, u"CPF: 123.456.789-09"_s,
          u"Endereço da OSC: RUA DAS FLORES, 10"_s, u"Objeto da Parceria: ESCOLINHA DE FUTEBOL"_s,
          u"Origem dos Recursos: Municipal"_s, u"12.500,00"_s, u"6.000,00"_s, u"6.500,00"_s, u"1.000,00"_s,
          u"5.500,00"_s, u"LAR DOS IDOSOS SÃO VICENTE"_s, u"8.000,00"_s, u"Estadual"_s,
          u"Modelo 30 da Deliberação KVO-QZ nº 277/17"_s, u"Período: 01/10/2026 até 31/10/2026"_s},
         {u"INSTITUTO SAÚDE VIVA"_s, u"CONTABILIDADE PARCEIRA"_s, u"Conveniada"_s}},
        // Quadro I: the association's instalments 6.000,00 due 15/10, paid 16/10 by order 771, and
        // 4.000,00 due 15/11 not paid; the home's 8.000,00 by order 772.
        {37,
         {u"QUADRO I - MODELO 30"_s, u"Data Prevista para o Repasse"_s,
          u"15/10/2026 6.000,00 16/10/2026 771 6.000,00"_s, u"15/11/2026 4.000,00"_s,
          u"12/10/2026 8.000,00 14/10/2026 772 8.000,00"_s, u"Quadro I Modelo 30 da Deliberação KVO-QZ nº 277/17"_s},
         {u"12.000,00"_s, u"INSTITUTO SAÚDE VIVA"_s}},
        // Quadro IV: the terms of kinds 9 and 10 and the addendum, each term before its addenda.
        {40,
         {u"QUADRO IV - MODELO 30"_s, u"Termo de Colaboração/Fomento nº TF-01/2026 05/10/2026 04/10/2027 100.000,00"_s,
          u"Aditamento nº 1/2026 20/10/2026 04/10/2028 20.000,00"_s,
          u"Termo de Colaboração/Fomento nº TC-02/2026 10/10/2026 30/04/2027 50.000,00"_s},
         {u"CV-03/2026"_s, u"Termo de Convênio"_s}},
        // Model 33: the agreement of kind 1: 30.000,00 committed, 12.000,00 paid, 18.000,00 left; the
        // commitment of element 39 (999,00) stays out.
        {42,
         {u"MODELO 33"_s, u"DEMONSTRATIVO INTEGRAL DAS RECEITAS E DESPESAS - TERMO DE CONVÊNIO"_s,
          u"Conveniada: INSTITUTO SAÚDE VIVA"_s, u"Endereço da Conveniada: AVENIDA CENTRAL, 300"_s,
          u"Responsável pela Conveniada:"_s, u"Objeto: MUTIRÃO DE CIRURGIAS"_s, u"Origem dos Recursos: Federal"_s,
          u"30.000,00"_s, u"12.000,00"_s, u"18.000,00"_s, u"Modelo 33 da Deliberação KVO-QZ nº 277/17"_s},
         {u"ASSOCIAÇÃO AMIGOS DO ESPORTE"_s, u"LAR DOS IDOSOS"_s, u"999,00"_s, u"Organização da Sociedade Civil"_s}},
        {43,
         {u"QUADRO I - MODELO 33"_s, u"20/10/2026 12.000,00 21/10/2026 773 12.000,00"_s},
         {u"6.000,00"_s, u"8.000,00"_s}},
        // Quadro IV of agreements: the agreement's own wording; the grant received (kind 5) stays out.
        {46,
         {u"QUADRO IV - MODELO 33"_s, u"Termo de Convênio nº CV-03/2026 12/10/2026 31/12/2026 80.000,00"_s},
         {u"AUX-04/2026"_s, u"7.000,00"_s, u"TF-01/2026"_s, u"Colaboração/Fomento nº"_s}},
    };
    for (const auto &c : casos)
        contem(imprime2021(*f, c.item), c.esperados, c.ausentes, c.item);
}

// An agreement whose kind is not a number belongs to neither family: each
// statement that would read it says so in a warning line and prints on.
TEST_F(ParceriasTest, AKindThatIsNotANumberIsAWarningLine)
{
    auto f = catalogo(3);
    const QString aviso = u"Aviso: o convênio 4505 (nº XX-05/2026) tem o tipo \"A\", que não é um número"_s;
    for (int item : {36, 37, 40, 42, 43, 46}) {
        const QString texto = imprime2021(*f, item);
        EXPECT_TRUE(texto.contains(aviso)) << item << "\n" << s(texto);
        EXPECT_FALSE(texto.contains(u"111,00"_s)) << item;
    }
    EXPECT_TRUE(mensagens.texts().isEmpty()) << s(mensagens.texts().join(u'|'));
    // Another entity's period without such an agreement prints no warning.
    f = catalogo(1);
    EXPECT_FALSE(imprime2021(*f, 36).contains(u"Aviso:"_s));
}

// Signatures: the "2021" tab's radio chooses the deliberation's table (with
// the accountant and the authority of the entity) or the blocks; the 2018
// tab always prints the table when the entity has responsible persons.
TEST_F(ParceriasTest, SignatureModeByTheTabsRadio)
{
    auto f = catalogo(3);
    f->RgPadraoModelo->setChecked(true);
    const QString tabela = imprime2021(*f, 42);
    contem(tabela,
           {u"Responsável pela Elaboração"_s, u"Responsável pelo Órgão Repassador"_s, u"FRANCISCO DE ASSIS GONÇALVES"_s,
            u"Data: 31/10/2026"_s},
           {u"ANA PAULA REIS"_s, u"Visto por"_s}, 42);

    f->RgDinamica->setChecked(true);
    contem(imprime2021(*f, 46), {u"ANA PAULA REIS"_s, u"Visto por"_s, u"CARLOS CONTADOR"_s},
           {u"Responsável pelo Órgão Repassador"_s}, 46);

    // The 2018 tab: the radio does not count.
    exercicio(2018);
    f = catalogo(3);
    f->RgDinamica->setChecked(true);
    clica(f->List277_2018, 36);
    ASSERT_EQ(impressos, 3) << s(mensagens.texts().join(u'|'));
    contem(test::pdfText(pdf, true).simplified(), {u"FRANCISCO DE ASSIS GONÇALVES"_s, u"MODELO 30"_s}, {u"Visto por"_s},
           36);
}

// The 2017 numbering: models 33 and 35 with their captions.
TEST_F(ParceriasTest, NumberingOf2017)
{
    exercicio(2017);
    auto f = catalogo(0);
    const struct
    {
        int item;
        const char16_t *titulo, *rodape;
    } casos[] = {{40, u"MODELO 33", u"Modelo 33 da Deliberação KVO-QZ nº 277/17"},
                 {41, u"QUADRO I - MODELO 33", u"Quadro I Modelo 33 da Deliberação KVO-QZ nº 277/17"},
                 {44, u"QUADRO IV - MODELO 33", u"Quadro IV Modelo 33 da Deliberação KVO-QZ nº 277/17"},
                 {46, u"MODELO 35", u"Modelo 35 da Deliberação KVO-QZ nº 277/17"},
                 {47, u"QUADRO I - MODELO 35", u"Quadro I Modelo 35 da Deliberação KVO-QZ nº 277/17"},
                 {50, u"QUADRO IV - MODELO 35", u"Quadro IV Modelo 35 da Deliberação KVO-QZ nº 277/17"}};
    for (const auto &c : casos) {
        const int antes = impressos;
        clica(f->List277, c.item);
        ASSERT_EQ(impressos, antes + 1) << c.item << " " << s(mensagens.texts().join(u'|'));
        const QString texto = test::pdfText(pdf, true).simplified();
        contem(texto, {QString::fromUtf16(c.titulo), QString::fromUtf16(c.rodape)}, {u"MODELO 30"_s}, c.item);
    }
}

// The items carry no right: the statements ask "CONTAS" as the other
// printed items of the deliberation do.
TEST_F(ParceriasTest, StatementsAskTheRightOfTheOtherItems)
{
    gravaUsuarioDemo(*dm->Conexao, u"SEMCONTAS"_s, u"2222"_s, u"NNN"_s, {1, 2, 3});
    entra(u"SEMCONTAS"_s, u"2222"_s);
    auto f = catalogo(1);
    for (int item : {36, 37, 40, 42, 43, 46}) {
        mensagens.clear();
        f->List277_2019->setCurrentItem(f->List277_2019->topLevelItem(item));
        f->BtnImprimir277_2019Click();
        EXPECT_EQ(mensagens.texts(), QStringList{u"Usuário não tem permissão no módulo Contas"_s}) << item;
    }
    EXPECT_EQ(impressos, 0);
}

// The 285 catalogue on October 2026.
std::unique_ptr<TFrmAnexos285> catalogo285(test::TesteModelos &, std::unique_ptr<TFrmAnexos285> f)
{
    f->DtInicio->setDateText(u"01/10/2026"_s);
    f->DtFim->setDateText(u"31/10/2026"_s);
    return f;
}

// Models 07 and 08 from the "2021" tab: every entity's lines in order, the
// credit kind by the shared rule, the totals; model 08 counts the alteration
// whose sheet's link two agreements share once.
TEST_F(ParceriasTest, CreditOpeningsListEveryEntitysLines)
{
    auto f = catalogo285(*this, abre<TFrmAnexos285>());
    f->CboEnt->setCurrentIndex(2); // the header's entity only
    clica(f->List285_2021, 5);
    ASSERT_EQ(impressos, 1) << s(mensagens.texts().join(u'|'));
    const QString m07 = test::pdfText(pdf, true).simplified();
    contem(m07,
           {u"MODELO 7 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - EXCESSO DE ARRECADAÇÃO"_s,
            u"Período: 01/10/2026 até 31/10/2026"_s,
            // 4501 + 4502 on the city hall's special sheet: 3.000 + 1.500 = 4.500,00, both columns.
            u"045/2026 4.500,00 0190 4.500,00 PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE E"_s,
            // the chamber's extraordinary sheet under the same decree.
            u"045/2026 700,00 0190 700,00 CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE EX"_s,
            // 4505: DOTAC 5.000 with credit "ES" is supplementary.
            u"046/2026 1.250,00 0190 1.250,00 FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO VALE S"_s,
            // 4.500 + 700 + 1.250 = 6.450,00 under each value column.
            u"TOTAL 6.450,00 6.450,00"_s, u"documentação comprobatória do referido excesso"_s,
            u"Tipo de Crédito: S - Suplementar E - Especial EX - Extraordinário"_s},
           {u"QUADRO A.5"_s, u"2.000,00"_s, u"999,00"_s}, 5);
    EXPECT_LT(m07.indexOf(u"PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE E"_s),
              m07.indexOf(u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE EX"_s));

    clica(f->List285_2021, 6);
    ASSERT_EQ(impressos, 2) << s(mensagens.texts().join(u'|'));
    const QString m08 = test::pdfText(pdf, true).simplified();
    contem(m08,
           {u"MODELO 8 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - CONVÊNIO"_s,
            u"045/2026 4.500,00 MUNICIPAL TF-01/2026 PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE E"_s,
            // 4503 (IE 3) counts: 2.000,00 once, both agreements of the link named, the first one's
            // legislation kind 7 has no sphere.
            u"045/2026 2.000,00 CV-06/2026 / CV-07/2026 FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO VALE S"_s,
            u"046/2026 1.250,00 CV-06/2026 / CV-07/2026"_s,
            // 4.500 + 2.000 + 1.250 = 7.750,00.
            u"TOTAL 7.750,00"_s},
           {u"4.000,00"_s, u"700,00"_s, u"comprobatória"_s}, 6);
    EXPECT_LT(m08.indexOf(u"045/2026 2.000,00"_s), m08.indexOf(u"046/2026 1.250,00"_s));
    EXPECT_EQ(m08.count(u"2.000,00"_s), 1);

    // Up to exercise 2020 the title carries the court's frame.
    exercicio(2019);
    f = catalogo285(*this, abre<TFrmAnexos285>());
    clica(f->List285_2018, 6);
    clica(f->List285_2018, 7);
    ASSERT_EQ(impressos, 4) << s(mensagens.texts().join(u'|'));
    EXPECT_TRUE(test::pdfText(pdf, true).simplified().contains(
        u"QUADRO A.6 - MODELO 8 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - CONVÊNIO"_s));
}

// A user of the city hall and the health fund sees neither the chamber's
// line nor its amount in the totals.
TEST_F(ParceriasTest, CreditOpeningsListOnlyTheEntitiesTheUserMaySee)
{
    gravaUsuarioDemo(*dm->Conexao, u"LIMITADO"_s, u"4444"_s, u"SNN"_s, {1, 3});
    entra(u"LIMITADO"_s, u"4444"_s);
    auto f = catalogo285(*this, abre<TFrmAnexos285>());
    clica(f->List285_2021, 5);
    ASSERT_EQ(impressos, 1) << s(mensagens.texts().join(u'|'));
    // 4.500 + 1.250 = 5.750,00 without the chamber's 700,00.
    contem(test::pdfText(pdf, true).simplified(), {u"TOTAL 5.750,00 5.750,00"_s, u"FUNDO MUNICIPAL DE SAÚDE"_s},
           {u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE EX"_s, u"700,00"_s}, 5);
}

} // namespace
