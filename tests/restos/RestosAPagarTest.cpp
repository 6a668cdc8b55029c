/*
 * Checks the figures and filters behind the report on commitments carried over, without a form or
 * a PDF. Each fixture test fills an OpcoesRestos, runs it through analisa and looks at the lines
 * that come back, by commitment number. The last test feeds AnaliseRestos::calcula directly and
 * needs no database.
 */
#include "reports/restos/RestosAPagar.h"
#include "core/Erro.h"
#include "core/data/Connection.h"
#include "tests/restos/FixtureRestos.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kvo;
using namespace kvo::restos;
using namespace Qt::StringLiterals;

namespace {

// `texto` must be a valid number, as the parse result is dereferenced at once.
Decimal dec(const char *texto)
{
    return *Decimal::parse(QString::fromLatin1(texto));
}

class RestosAPagarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.execIsql(QString::fromLatin1(test::FixtureRestos));
        data::ConnectionSettings s;
        s.databaseName = db.path();
        s.userName = test::TestDatabase::user();
        s.password = test::TestDatabase::password();
        conexao = std::make_unique<data::Connection>(s);
    }
    // The analysis restricted to the fixture's sheets.
    std::vector<LinhaResto> analisa(OpcoesRestos o = {})
    {
        // Replaces whatever sheet types the caller set; `o` is a copy, so the caller's options
        // stay as they were.
        o.tiposFicha = {{u"RP"_s, true}, {u"RN"_s, true}, {u"OR"_s, true}};
        AnaliseRestos a(conexao.get());
        a.executa(o);
        consultas = a.consultas();
        std::vector<LinhaResto> r;
        // The fixture's commitments are numbered from 9000 up; this drops others that share a
        // sheet type with them.
        for (const LinhaResto &l : a.linhas())
            if (l.pkemp >= 9000)
                r.push_back(l);
        return r;
    }
    // The pointer leads into `ls`, so it holds only as long as that vector is neither changed nor
    // reassigned. Null means the commitment was filtered out.
    static const LinhaResto *linha(const std::vector<LinhaResto> &ls, int pkemp)
    {
        for (const LinhaResto &l : ls)
            if (l.pkemp == pkemp)
                return &l;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the connection closes before its database goes.
    test::TestDatabase db;
    std::unique_ptr<data::Connection> conexao;
    int consultas = 0;
};

// Per commitment: balance brought forward, enrolments, payments by kind
// (never multiplied by several liquidations), annulments, balance and the
// months, and the commitment of a "3211" budget sheet taken once.
TEST_F(RestosAPagarTest, FiguresPerCommitmentAndInTotal)
{
    const auto ls = analisa();
    ASSERT_EQ(ls.size(), 4u);
    EXPECT_LE(consultas, 6); // one statement per amount kind, never per commitment

    const LinhaResto *a = linha(ls, 9101);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ramo, 1);
    // 900 brought forward - 250 paid - 25 annulled = 625. Month arrays start at 0 for January: the
    // 250 is 200 in March and 50 in May, the 25 falls in April.
    EXPECT_EQ(a->saldoAnt, dec("900"));
    EXPECT_EQ(a->empPagoP, dec("250"));
    EXPECT_EQ(a->pagoP, dec("250"));
    EXPECT_EQ(a->pagoNP, dec("0"));
    EXPECT_EQ(a->baixaP, dec("250"));
    EXPECT_EQ(a->anulado, dec("25"));
    EXPECT_EQ(a->anuladoP, dec("25"));
    EXPECT_EQ(a->saldo, dec("625"));
    EXPECT_EQ(a->pagoPMes[2], dec("200"));
    EXPECT_EQ(a->pagoPMes[4], dec("50"));
    EXPECT_EQ(a->anulaPMes[3], dec("25"));
    EXPECT_EQ(a->campos.value(u"FONGRUPONOME"_s).toString(), u"TESOURO DOS RESTOS"_s);
    EXPECT_EQ(a->campos.value(u"ANO_RESTO"_s).toString(), u"2024"_s);

    const LinhaResto *b = linha(ls, 9201);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->saldoAnt, dec("800"));
    // This payment comes in through subPagoNP while empPagoNP stays zero; pagoNP holds the result,
    // 300 in March + 200 in June.
    EXPECT_EQ(b->subPagoNP, dec("500"));
    EXPECT_EQ(b->empPagoNP, dec("0"));
    EXPECT_EQ(b->pagoNP, dec("500"));
    EXPECT_EQ(b->pagoNPMes[2], dec("300"));
    EXPECT_EQ(b->pagoNPMes[5], dec("200"));
    EXPECT_EQ(b->saldo, dec("300"));

    const LinhaResto *c = linha(ls, 9301);
    ASSERT_TRUE(c);
    // The balance is 50 + 250 = 300. Taking the 100 of baixaP off as well would count that payment
    // twice.
    EXPECT_EQ(c->ramo, 2);
    EXPECT_EQ(c->processado, dec("50")); // liquidated and not paid
    EXPECT_EQ(c->nprocessado, dec("250"));
    EXPECT_EQ(c->baixaP, dec("100"));
    EXPECT_EQ(c->saldo, dec("300")) << "the payment is out of the enrolment already";
    EXPECT_EQ(c->processadoMes[1], dec("50"));

    const LinhaResto *d = linha(ls, 9401);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ramo, 3);
    EXPECT_EQ(d->nprocessado, dec("600"));
    EXPECT_EQ(d->nprocessadoMes[2], dec("600"));
    EXPECT_EQ(d->saldo, dec("600"));

    Decimal total;
    for (const LinhaResto &l : ls)
        total += l.saldo;
    EXPECT_EQ(total, dec("1825"));
}

// The account conditions narrow the payments and follow into the months;
// the balance, the total paid and the annulments stay.
TEST_F(RestosAPagarTest, AccountAndPositionNarrowThePayments)
{
    OpcoesRestos o;
    // Only the 50 paid in May came from this account, so pagoP drops from 250 to 50 while baixaP
    // and the balance keep the full payment.
    o.conta = u"RP-9002"_s;
    auto ls = analisa(o);
    const LinhaResto *a = linha(ls, 9101);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pagoP, dec("50"));
    EXPECT_EQ(a->pagoPMes[2], dec("0"));
    EXPECT_EQ(a->pagoPMes[4], dec("50"));
    EXPECT_EQ(a->baixaP, dec("250"));
    EXPECT_EQ(a->saldo, dec("625"));

    o = {};
    o.contaGrupo = u"91"_s;
    // Reassigning `ls` ends the life of what `a` points to, so the lines are looked up anew from
    // here on.
    ls = analisa(o);
    EXPECT_EQ(linha(ls, 9101)->pagoP, dec("200"));
    EXPECT_EQ(linha(ls, 9201)->pagoNP, dec("0"));

    o = {};
    o.posicao = u"30/04/2026"_s; // the May and June payments come after it
    ls = analisa(o);
    EXPECT_EQ(linha(ls, 9101)->pagoP, dec("200"));
    EXPECT_EQ(linha(ls, 9101)->pagoPMes[4], dec("0"));
    EXPECT_EQ(linha(ls, 9201)->pagoNP, dec("300"));
}

// Commitment conditions: budget and carried-over sheets, kinds with the
// empty item, intra-budgetary, period, entity and source.
TEST_F(RestosAPagarTest, CommitmentConditions)
{
    // Sorted, so that these checks do not depend on the order of the report.
    auto pkemps = [](const std::vector<LinhaResto> &ls) {
        QList<int> r;
        for (const LinhaResto &l : ls)
            r << l.pkemp;
        std::sort(r.begin(), r.end());
        return r;
    };
    OpcoesRestos o;
    o.orcamentaria = true;
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9301, 9401}));
    o = {};
    o.restos = true;
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9101, 9201}));
    o = {};
    o.tiposEmpenho = {{u"GL"_s, true}, {u""_s, true}};
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9201, 9401}));
    o = {};
    // 1 keeps the intra-budgetary commitments and 2 the remaining ones; together they give back
    // all four.
    o.intraOrcamentario = 1;
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9201}));
    o.intraOrcamentario = 2;
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9101, 9301, 9401}));
    o = {};
    o.dataInicial = u"01/01/2025"_s;
    // A date mask with nothing typed in it counts as no limit, so only the start date works here
    // and just 9101 drops out.
    o.dataFinal = u"  /  /    "_s;
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9201, 9301, 9401}));
    o = {};
    // The condition travels with its named parameter; entity 2 owns the two budget sheet
    // commitments.
    o.entidade = {u"DESDIS.EMPRESA = :EMPRESA"_s, {{u"EMPRESA"_s, 2}}};
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9301, 9401}));
    o = {};
    o.fonteGrupo = u"92"_s;
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9201, 9401}));

    o = {};
    // An impossible date must raise an error rather than be taken for an open limit.
    o.dataInicial = u"31/02/2026"_s;
    EXPECT_THROW(analisa(o), Erro);
}

// Post filters: only payments, only annulments, both.
TEST_F(RestosAPagarTest, PostFilters)
{
    OpcoesRestos o;
    o.soPagamentos = true;
    auto ls = analisa(o);
    EXPECT_EQ(ls.size(), 2u); // 9101, 9201
    o.soPagamentos = false;
    o.soAnulacoes = true;
    ls = analisa(o);
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(ls[0].pkemp, 9101);
    // Both filters together join their results: 9101 has payments and an annulment, 9201 only
    // payments, so two lines stay, not one.
    o.soPagamentos = true;
    EXPECT_EQ(analisa(o).size(), 2u);
}

// The split of the payments between processed and not processed follows
// the enrolments; their sum never changes.
TEST(RestosCalculo, PaymentsFollowTheEnrolments)
{
    struct Caso
    {
        const char *processado, *nprocessado, *pagoP, *pagoNP, *esperadoP, *esperadoNP;
    };
    // The expected split gives the not processed side as much of the total as its enrolment can
    // take, and the processed side the rest. In the third case 20 + 70 = 90, of which 40 fits and
    // 50 is left over. Without enrolments the payments keep their own kinds.
    const Caso casos[] = {
        {"0", "0", "30", "20", "30", "20"},
        {"0", "100", "50", "0", "0", "50"},
        {"100", "40", "20", "70", "50", "40"},
        {"10", "10", "30", "30", "50", "10"},
    };
    for (const Caso &c : casos) {
        LinhaResto l;
        l.processado = dec(c.processado);
        l.nprocessado = dec(c.nprocessado);
        l.empPagoP = dec(c.pagoP);
        l.subPagoNP = dec(c.pagoNP);
        // Given as a negative amount, it lowers the balance: 200 - 25 = 175. The enrolments are
        // added to that, 175 + 140 = 315 in the third case, while the payments set here leave the
        // balance alone.
        l.anulado = dec("-25");
        l.saldoAnt = dec("200");
        AnaliseRestos::calcula(l);
        SCOPED_TRACE(c.processado);
        EXPECT_EQ(l.pagoP, dec(c.esperadoP));
        EXPECT_EQ(l.pagoNP, dec(c.esperadoNP));
        EXPECT_EQ(l.saldo, dec("175") + l.processado + l.nprocessado);
    }
}

} // namespace
