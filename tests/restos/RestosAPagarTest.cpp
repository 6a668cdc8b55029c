#include "reports/restos/RestosAPagar.h"
#include "core/Erro.h"
#include "core/data/Connection.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kvo;
using namespace kvo::restos;
using namespace Qt::StringLiterals;

namespace {

Decimal dec(const char *texto)
{
    return *Decimal::parse(QString::fromLatin1(texto));
}

// Carried-over commitments of 2024 and 2025 and commitments of the 2026
// exercise, on sheets of their own: processed and not processed, paid in
// several months from two bank account details, one annulled in part.
//  9101 (2024, processed sheet): 1000, liquidated twice, paid 100 in 2025,
//       200 in March from detail 1 and 50 in May from detail 2, 25 annulled
//       in April.
//  9201 (2025, not-processed sheet, sub-commitments): 800, its
//       sub-commitments liquidated and paid 300 in March and 200 in June.
//  9301 (2026, "3211" sheet marked budgetary): 400, 150 liquidated, 100 paid.
//  9401 (2026, budget sheet): 600.
//  9501 (2024, no application code): left out by the join.
const char *const Fixture = R"(
INSERT INTO DESFOR (CODIF, NOME) VALUES (9001, 'FORNECEDOR DOS RESTOS');
INSERT INTO DESFOR (CODIF, NOME) VALUES (9002, 'OUTRO CREDOR');
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('901', 'GRUPO DOS RESTOS');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('901', '001', 'VINCULO UM');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('901', '002', 'VINCULO DOIS');
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('91', 'TESOURO DOS RESTOS');
INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('92', 'VINCULADOS DOS RESTOS');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC, TIPO, FONGRUPO, GRUPO) VALUES (9001, 1, 'S', '321110000', 'S', 'RP', '91', '3');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC, TIPO, FONGRUPO, GRUPO) VALUES (9002, 1, 'S', '321120000', 'N', 'RN', '92', '3');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC, TIPO, FONGRUPO, GRUPO) VALUES (9003, 2, 'N', '321110000', 'N', 'OR', '91', '3');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, RPROC, TIPO, FONGRUPO, GRUPO) VALUES (9004, 2, 'N', NULL, 'N', 'OR', '92', '4');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, VINGRUPO, VINCODIGO, SUBEM, MODALIDADE) VALUES (9101, 101, 9001, 9001, '2024-05-10', 1000, 'OR', '901', '001', 0, '90');
INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, VINGRUPO, VINCODIGO) VALUES (9102, 9101, 102, 9001, 9001, '2026-04-02', -25, 'OR', '901', '001');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, VINGRUPO, VINCODIGO, SUBEM, MODALIDADE) VALUES (9201, 201, 9002, 9002, '2025-11-03', 800, 'GL', '901', '002', 1, '91');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, VINGRUPO, VINCODIGO, SUBEM, MODALIDADE) VALUES (9301, 301, 9003, 9001, '2026-02-14', 400, 'OR', '901', '001', 0, '90');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, VINGRUPO, VINCODIGO, SUBEM, MODALIDADE) VALUES (9401, 401, 9004, 9002, '2026-03-20', 600, NULL, '901', '002', 0, '90');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, VINGRUPO, VINCODIGO, SUBEM) VALUES (9501, 501, 9001, 9001, '2024-02-01', 70, 'OR', NULL, NULL, 0);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (9101, 1, 1, '2024-06-01', 500);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (9101, 2, 2, '2024-07-01', 500);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (9201, 1, 1, '2026-02-10', 300);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (9201, 2, 2, '2026-06-01', 200);
INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (9301, 1, 1, '2026-03-01', 150);
INSERT INTO DESCON (CONTA, EMPRESA) VALUES ('RP-9001', 1);
INSERT INTO DESCON (CONTA, EMPRESA) VALUES ('RP-9002', 1);
INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONCODIGO, VINGRUPO, VINCODIGO, FONGRUPO) VALUES ('RP-9001', 1, NULL, '901', '001', '91');
INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONCODIGO, VINGRUPO, VINCODIGO, FONGRUPO) VALUES ('RP-9002', 1, NULL, '901', '002', '92');
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NUMSUB, CONTA, CONTAD, VALOR, DTLAN) VALUES (99001, 9101, 1, 'RP-9001', 1, 100, '2025-12-20');
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NUMSUB, CONTA, CONTAD, VALOR, DTLAN) VALUES (99002, 9101, 1, 'RP-9001', 1, 200, '2026-03-10');
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NUMSUB, CONTA, CONTAD, VALOR, DTLAN) VALUES (99003, 9101, 2, 'RP-9002', 1, 50, '2026-05-05');
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NUMSUB, CONTA, CONTAD, VALOR, DTLAN) VALUES (99004, 9201, 1, 'RP-9002', 1, 300, '2026-03-15');
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NUMSUB, CONTA, CONTAD, VALOR, DTLAN) VALUES (99005, 9201, 2, 'RP-9002', 1, 200, '2026-06-20');
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NUMSUB, CONTA, CONTAD, VALOR, DTLAN) VALUES (99006, 9301, 1, 'RP-9001', 1, 100, '2026-04-10');
COMMIT;
)";

class RestosAPagarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.execIsql(QString::fromLatin1(Fixture));
        data::ConnectionSettings s;
        s.databaseName = db.path();
        s.userName = test::TestDatabase::user();
        s.password = test::TestDatabase::password();
        conexao = std::make_unique<data::Connection>(s);
    }
    // The analysis restricted to the fixture's sheets.
    std::vector<LinhaResto> analisa(OpcoesRestos o = {})
    {
        o.tiposFicha = {{u"RP"_s, true}, {u"RN"_s, true}, {u"OR"_s, true}};
        AnaliseRestos a(conexao.get());
        a.executa(o);
        consultas = a.consultas();
        std::vector<LinhaResto> r;
        for (const LinhaResto &l : a.linhas())
            if (l.pkemp >= 9000)
                r.push_back(l);
        return r;
    }
    static const LinhaResto *linha(const std::vector<LinhaResto> &ls, int pkemp)
    {
        for (const LinhaResto &l : ls)
            if (l.pkemp == pkemp)
                return &l;
        return nullptr;
    }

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
    EXPECT_LE(consultas, 4); // one statement per amount kind, never per commitment

    const LinhaResto *a = linha(ls, 9101);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ramo, 1);
    EXPECT_EQ(a->saldoAnt, dec("900"));
    EXPECT_EQ(a->empPagoP, dec("250"));
    EXPECT_EQ(a->pagoP, dec("250"));
    EXPECT_EQ(a->pagoNP, dec("0"));
    EXPECT_EQ(a->baixaP, dec("250"));
    EXPECT_EQ(a->anulado, dec("-25"));
    EXPECT_EQ(a->anuladoP, dec("-25"));
    EXPECT_EQ(a->saldo, dec("625"));
    EXPECT_EQ(a->pagoPMes[2], dec("200"));
    EXPECT_EQ(a->pagoPMes[4], dec("50"));
    EXPECT_EQ(a->anulaPMes[3], dec("-25"));
    EXPECT_EQ(a->campos.value(u"FONGRUPONOME"_s).toString(), u"TESOURO DOS RESTOS"_s);
    EXPECT_EQ(a->campos.value(u"ANO_RESTO"_s).toString(), u"2024"_s);

    const LinhaResto *b = linha(ls, 9201);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->saldoAnt, dec("800"));
    EXPECT_EQ(b->subPagoNP, dec("500"));
    EXPECT_EQ(b->empPagoNP, dec("0"));
    EXPECT_EQ(b->pagoNP, dec("500"));
    EXPECT_EQ(b->pagoNPMes[2], dec("300"));
    EXPECT_EQ(b->pagoNPMes[5], dec("200"));
    EXPECT_EQ(b->saldo, dec("300"));

    const LinhaResto *c = linha(ls, 9301);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ramo, 2);
    EXPECT_EQ(c->processado, dec("150"));
    EXPECT_EQ(c->nprocessado, dec("250"));
    EXPECT_EQ(c->baixaP, dec("100"));
    EXPECT_EQ(c->saldo, dec("300"));
    EXPECT_EQ(c->processadoMes[1], dec("150"));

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
    o.intraOrcamentario = 1;
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9201}));
    o.intraOrcamentario = 2;
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9101, 9301, 9401}));
    o = {};
    o.dataInicial = u"01/01/2025"_s;
    o.dataFinal = u"  /  /    "_s;
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9201, 9301, 9401}));
    o = {};
    o.entidade = {u"DESDIS.EMPRESA = :EMPRESA"_s, {{u"EMPRESA"_s, 2}}};
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9301, 9401}));
    o = {};
    o.fonteGrupo = u"92"_s;
    EXPECT_EQ(pkemps(analisa(o)), (QList<int>{9201, 9401}));

    o = {};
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
