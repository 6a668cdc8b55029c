// The accounting files of a test entity (4) of the demo database: the
// month's movement with the January opening balances, the conciliation and
// regularisation items, and the carried-over commitments, line by line in
// both layouts; and the files the court receives empty.

#include "core/data/ClientDataSet.h"
#include "filegen/Catalogo.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/Registros.h"
#include "tests/filegen/EscritoresTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

// Entity 4 with two bank accounts (one without agency) and a January
// journal: opening entries, a movement of each type, negative credits, an
// annulment, a deposit and an account without court code.
const QString FixtureMovimento =
    u"INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, MNOME, TRAVADIARIO, CODAUDESP) VALUES "
    u"(4, 'CONSORCIO DE TESTE', '11.444.777/0001-61', 'T', '2026-12-31', 4199);"
    u"INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, RECUR, TIPO, BALCO, BALCO_KVO, FONCODIGO, "
    u"VINGRUPO, VINCODIGO, SALDOINICIAL) VALUES ('90001', 4, '001', NULL, '90001', 'BB - CONSORCIO', 'B', "
    u"'11111060100', '11111060100', '0100', '001', '000', 1000.00);"
    u"INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, RECUR, TIPO, BALCO, BALCO_KVO, FONCODIGO, "
    u"VINGRUPO, VINCODIGO, SALDOINICIAL) VALUES ('90002', 4, '104', '77', '90002', 'CEF - CONSORCIO', 'B', "
    u"'11111060200', '11111060200', '0101', '001', '000', -50.00);"
    u"INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KVO, FONCODIGO, VINGRUPO, VINCODIGO, SALDOINICIAL) VALUES "
    u"('90001', 1, '11111060100', '0100', '001', '000', 1000.00);"
    u"INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KVO, FONCODIGO, VINGRUPO, VINCODIGO, SALDOINICIAL) VALUES "
    u"('90002', 1, '11111060200', '0101', '001', '000', -50.00);"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, CONTA, CONTAD, DISCRI) VALUES "
    u"(4, '2026-01-02', '11111060100', 1000, 0, 1, '90001', 1, 'SALDO INICIAL');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES "
    u"(4, '2026-01-02', '23711010100', 0, 950, 1, 'SALDO INICIAL DAS DISPONIBILIDADES');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES "
    u"(4, '2026-01-10', '33111010100', 300, 0, 5, 'MATERIAL');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES "
    u"(4, '2026-01-11', '33111010100', 0, 200, 5, 'ESTORNO DE MATERIAL');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES "
    u"(4, '2026-01-22', '33111010100', 0, 40, 5, 'ANULAÇÃO DE EMPENHO');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES "
    u"(4, '2026-01-31', '21311010100', 300, 0, 35, 'ENCERRAMENTO');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES "
    u"(4, '2026-01-31', '21311010100', 0, 200, 35, 'ENCERRAMENTO');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES "
    u"(4, '2026-01-15', '41121010100', 0, -100, 5, 'RECEITA ESTORNADA');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES "
    u"(4, '2026-01-16', '41131010100', 50, -100, 5, 'ISS');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, CONTA, CONTAD, DISCRI) VALUES "
    u"(4, '2026-01-20', '11111060100', 500, 0, 5, '90001', 1, 'DEPOSITO');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES "
    u"(4, '2026-01-21', '44521010100', 10, 0, 5, 'RENDIMENTO');"
    u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES "
    u"(4, '2026-02-05', '33111010100', 70, 0, 5, 'MATERIAL DE FEVEREIRO');"_s;

// An amount field with nothing in it. Amounts are written in cents over sixteen characters, and a
// minus sign takes the place of the first digit: 1000.00 is 0000000000100000 and -50.00 is
// -000000000005000.
const QString Zero = u"0000000000000000"_s;

// Builds one expected movement line of 111 characters: 8 of prefix, 34 of account, 1 of type, 6 of
// year and month, two amounts of 16 and 30 of current account. The amounts come in already
// formatted. An empty account or current account becomes blanks of the same width, which is how an
// account without court code and a line without bank account are expected.
QString linhaMovConta(const QString &conta, const QString &tipo, const QString &anoMes, const QString &debito,
                      const QString &credito, const QString &contaCorrente)
{
    return u"20264101"_s + conta.leftJustified(34) + tipo + anoMes + debito + credito + contaCorrente.leftJustified(30);
}

// Sorts a copy so that two files can be compared without fixing the order of their lines. Repeated
// lines are kept, so a line written twice still fails the comparison.
QStringList ordenadas(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

// One layout to run the tests with; nome becomes the suffix of the test's name in the report.
struct CasoLeiaute
{
    Leiaute leiaute;
    const char *nome;
};

class ContasTest : public ::testing::TestWithParam<CasoLeiaute>
{};

// An error entry is four parts joined by bars: a number, the value at fault, the message and where
// to put it right. VAZIO fills the second part because the account has no court code to show.
const QString ErroVazio =
    u"3|VAZIO|Código do Plano não foi Parametrizado, Verifique!|Menu Relacionamento > Plano de Contas"_s;

} // namespace

// January of entity 4: the opening balances of its bank accounts (a negative
// one as a credit, an account without agency keeping its current account),
// the opening entries of the cash account left out of the movement, each
// movement type, the negative credits summed as credits, the 2013
// annulment on the debit side, and an account without court code written
// blank with its broken rule.
TEST_P(ContasTest, MovContaOfJanuary)
{
    const CasoLeiaute caso = GetParam();
    // The fixture's opening balances are in DESCON, and the journal repeats the 1000.00 of account
    // 90001 as an opening entry. Counting both would write 2000.00, so the expected line has
    // 1000.00 only. The opening entry of 23711010100 has no bank account behind it and does come
    // from the journal.
    test::ExecucaoEscritores e(caso.leiaute, FixtureMovimento);
    e.gera(u"01 - Janeiro"_s, u"4"_s);
    // The layouts differ in one line here, the annulment of 40 on 33111010100. In 2019 it joins
    // the credits, giving 300 against 200 + 40. In 2013 it is taken off the debits, giving 300 -
    // 40 = 260 against 200. The 200 described as ESTORNO stays a credit in both.
    const bool l2019 = caso.leiaute == Leiaute::L2019;
    // Journal entries with IE 1, 5 and 35 come out as types 1, 3 and 2. The closing entries of 300
    // and 200 on 21311010100 are netted to a debit of 100, while type 3 keeps both sides. The
    // current account joins bank, agency and account: 104, 77 and 90002 give 1047790002, and
    // without an agency 001 and 90001 give 00190001.
    const QStringList esperadas{
        linhaMovConta(u"11111060100"_s, u"1"_s, u"202601"_s, u"0000000000100000"_s, Zero, u"00190001"_s),
        linhaMovConta(u"11111060100"_s, u"3"_s, u"202601"_s, u"0000000000050000"_s, Zero, u"00190001"_s),
        linhaMovConta(u"11111060200"_s, u"1"_s, u"202601"_s, Zero, u"-000000000005000"_s, u"1047790002"_s),
        linhaMovConta(u"21311010100"_s, u"2"_s, u"202601"_s, u"0000000000010000"_s, Zero, QString()),
        linhaMovConta(u"23711010100"_s, u"1"_s, u"202601"_s, Zero, u"0000000000095000"_s, QString()),
        linhaMovConta(u"33111010100"_s, u"3"_s, u"202601"_s, l2019 ? u"0000000000030000"_s : u"0000000000026000"_s,
                      l2019 ? u"0000000000024000"_s : u"0000000000020000"_s, QString()),
        linhaMovConta(u"41121010100"_s, u"3"_s, u"202601"_s, Zero, u"-000000000010000"_s, QString()),
        linhaMovConta(u"41131010100"_s, u"3"_s, u"202601"_s, u"0000000000005000"_s, u"-000000000010000"_s, QString()),
        linhaMovConta(QString(), u"3"_s, u"202601"_s, u"0000000000001000"_s, Zero, QString()),
    };
    ASSERT_NE(e.linhaLista(u"MovConta.txt"_s), nullptr);
    EXPECT_EQ(ordenadas(e.linhas(u"MovConta.txt"_s)), ordenadas(esperadas))
        << e.linhaLista(u"MovConta.txt"_s)->status.toStdString() << e.caixas.texts().join(u'|').toStdString();
    // The line with the blank account is still written, but its single error is enough to mark the
    // whole file DadosIncorretos.
    EXPECT_EQ(e.erros(u"MovConta.txt"_s), QStringList{ErroVazio});
    ASSERT_NE(e.linhaLista(u"MovConta.txt"_s), nullptr);
    EXPECT_EQ(e.linhaLista(u"MovConta.txt"_s)->estado, DadosIncorretos);

    // February has no opening part; the switch leaves the accounts without
    // court code out.
    e.prepara(u"02 - Fevereiro"_s, u"4"_s);
    // The filter has to be set after prepara and before GERAR_ARQUIVOS, which is why this run does
    // not use gera.
    e.g->_FiltrosTela._ChRelaciona = true;
    e.g->GERAR_ARQUIVOS();
    // Only the entry of 70.00 dated in February is left, and the error list no longer holds
    // January's entry, so a second run on the same object starts afresh.
    EXPECT_EQ(e.linhas(u"MovConta.txt"_s), QStringList{linhaMovConta(u"33111010100"_s, u"3"_s, u"202602"_s,
                                                                     u"0000000000007000"_s, Zero, QString())});
    EXPECT_TRUE(e.erros(u"MovConta.txt"_s).isEmpty());
}

// Checks the rule alone, without a database. Type 2 keeps only the difference, on the side that is
// larger: 300 and 200 give a debit of 100, 200 and 300 a credit of 100, and equal amounts give
// zero on both sides. Type 3 passes both sides through, even a negative credit.
TEST(MovimentoDaConta, NetMovementByType)
{
    using escritores::movimentoDaConta;
    struct Caso
    {
        const char *tipo, *conta;
        int debito, credito, debitoEsperado, creditoEsperado;
    };
    // The case of type 1 with a debit of -50 moves the amount to the credit side and keeps its
    // sign. This is the same result that the opening balance of account 90002 shows in the January
    // file.
    for (const Caso &c : {Caso{"3", "33111010100", 300, 200, 300, 200}, Caso{"2", "33111010100", 300, 200, 100, 0},
                          Caso{"2", "33111010100", 200, 300, 0, 100}, Caso{"2", "33111010100", 200, 200, 0, 0},
                          Caso{"1", "23711010100", 0, 950, 0, 950}, Caso{"1", "11111060100", 1000, 0, 1000, 0},
                          Caso{"1", "11111060100", -50, 0, 0, -50}, Caso{"3", "41131010100", 50, -100, 50, -100}}) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.conta + " " + std::to_string(c.debito));
        const escritores::MovimentoConta m = movimentoDaConta(QString::fromLatin1(c.tipo), QString::fromLatin1(c.conta),
                                                              Decimal(c.debito), Decimal(c.credito));
        EXPECT_EQ(m.debito, Decimal(c.debitoEsperado));
        EXPECT_EQ(m.credito, Decimal(c.creditoEsperado));
    }
}

namespace {

// Builds on the movement fixture because the items refer to entity 4 and its bank accounts. Two
// conciliation rows are there to be left out: sequence 7, launched in December 2025, and sequence
// 8, which belongs to entity 3. The regularisations hold their competence once as 2026-02-10 and
// once as 27/02/2026, to cover both text forms.
const QString FixtureConciliacao =
    FixtureMovimento +
    u"INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, CHEQN, UNIDADE, CONTA_CONTABIL, TIPO, "
    u"CONTA_CORRENTE, DESCRICAO, VALOR, ORIGEM, REG_ORIGEM, DATAREF) VALUES (5, 4, '2026-02-10', '90001', 'CH 1', "
    u"'4199', '11111060100', '5', '00190001', 'CHEQUE NAO COMPENSADO', -250.75, 'P', 501, '2026-02-28');"
    u"INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, UNIDADE, CONTA_CONTABIL, TIPO, "
    u"CONTA_CORRENTE, DESCRICAO, VALOR, ORIGEM, REG_ORIGEM, DATAREF) VALUES (0, 4, '2026-02-27', '90001', '4199', "
    u"'11111060100', '3', '00190001', 'DIFERENCA DE SALDO', 0.35, 'S', 0, '2026-02-28');"
    u"INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, UNIDADE, CONTA_CONTABIL, TIPO, "
    u"CONTA_CORRENTE, DESCRICAO, VALOR, ORIGEM, REG_ORIGEM, DATAREF) VALUES (6, 4, NULL, '90002', '4199', "
    u"'11111060200', '4', '1047790002', 'CREDITO NAO CONTABILIZADO', 312.45, 'B', 502, '2026-02-28');"
    u"INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, UNIDADE, CONTA_CONTABIL, TIPO, "
    u"CONTA_CORRENTE, DESCRICAO, VALOR, ORIGEM, REG_ORIGEM, DATAREF) VALUES (7, 4, '2025-12-20', '90001', '4199', "
    u"'11111060100', '1', '00190001', 'LANCADO EM 2025', 10, 'B', 503, '2026-02-28');"
    u"INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, UNIDADE, CONTA_CONTABIL, TIPO, "
    u"CONTA_CORRENTE, DESCRICAO, VALOR, ORIGEM, REG_ORIGEM, DATAREF) VALUES (8, 3, '2026-02-10', '67890', '4103', "
    u"'11111060100', '1', '0011234567890', 'OUTRA ENTIDADE', 10, 'B', 504, '2026-02-28');"
    u"INSERT INTO REGULARIZACAO_QZ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, DATALANC, CONTA_CONTABIL, TIPO, "
    u"CONTA_CORRENTE, CONTA, COMPETREG, DATAREG, DESCRICAO, CHEQN, VALOR, DATAREF) VALUES ('P', 501, 7, 4, "
    u"'2026-02-10', '11111060100', '5', '00190001', '90001', '2026-02-10', '2026-03-05', 'CHEQUE COMPENSADO', "
    u"'CH 1', -250.75, '2026-03-31');"
    u"INSERT INTO REGULARIZACAO_QZ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, DATALANC, CONTA_CONTABIL, TIPO, "
    u"CONTA_CORRENTE, CONTA, COMPETREG, DATAREG, DESCRICAO, CHEQN, VALOR, DATAREF) VALUES ('B', 502, 12, 4, NULL, "
    u"'11111060200', '4', '1047790002', '90002', '27/02/2026', '2026-03-20', 'CREDITO CONTABILIZADO', NULL, "
    u"312.45, '2026-03-31');"_s;

} // namespace

// The register's items of the month for the entity: a balance difference
// dated at the month's end, an item without launch date in blanks, an item
// launched before the exercise left out; the regularisations with their
// competence (kept as text in either form) and their year's sequence.
TEST_P(ContasTest, ConciliaAndRegularizaOfTheRegister)
{
    const CasoLeiaute caso = GetParam();
    test::ExecucaoEscritores e(caso.leiaute, FixtureConciliacao);
    e.gera(u"02 - Fevereiro"_s, u"4"_s);
    // Here the unit is 4199, the UNIDADE stored in the conciliation row, and not the 4101 of the
    // movement lines. The final zero pads the type, so that 5 is written as 05 after the month
    // 202602.
    const QString prefixo = u"20264199"_s + u"11111060100"_s.leftJustified(34) + u"2026020"_s;
    // The sequence is the two-digit year followed by the stored number, right-aligned in eight
    // characters: 5 in 2026 gives 265, and the balance difference, stored with 0, gives 260. That
    // difference was launched on 27 February but is written with 28022026. The item with a null
    // launch date gets eight blanks, so the later fields keep their columns. Negative values keep
    // their sign.
    EXPECT_EQ(ordenadas(e.linhas(u"Concilia.txt"_s)),
              ordenadas({prefixo + u"5"_s + u"CHEQUE NAO COMPENSADO"_s.leftJustified(100) + u"10022026"_s +
                             u"-000000000025075"_s + u"     265"_s + u"00190001"_s.leftJustified(30),
                         prefixo + u"3"_s + u"DIFERENCA DE SALDO"_s.leftJustified(100) + u"28022026"_s +
                             u"0000000000000035"_s + u"     260"_s + u"00190001"_s.leftJustified(30),
                         u"20264199"_s + u"11111060200"_s.leftJustified(34) + u"2026020"_s + u"4"_s +
                             u"CREDITO NAO CONTABILIZADO"_s.leftJustified(100) + u"        "_s + u"0000000000031245"_s +
                             u"     266"_s + u"1047790002"_s.leftJustified(30)}));
    ASSERT_NE(e.linhaLista(u"Concilia.txt"_s), nullptr);
    EXPECT_EQ(e.linhaLista(u"Concilia.txt"_s)->estado, GeradoComSucesso);

    // The same object now generates March, where the regularisations belong; the conciliation rows
    // all refer to February.
    e.gera(u"03 - Março"_s, u"4"_s);
    // The lines are compared unsorted, so their order is part of the expectation. After the type
    // come the competence and the regularisation date, both as day, month and year. The second
    // item has no launch date, yet 27022026 is written, taken from its competence text. The
    // account's month, 202602, also follows the competence, while 202603 after the sequence is the
    // month being generated. Sequences 7 and 12 become 267 and 2612.
    EXPECT_EQ(e.linhas(u"Regulariza.txt"_s),
              (QStringList{
                  u"20264101"_s + u"11111060100"_s.leftJustified(34) + u"2026020"_s + u"5"_s + u"1002202605032026"_s +
                      u"     267"_s + u"202603"_s + u"CHEQUE COMPENSADO"_s.leftJustified(100) + u"-000000000025075"_s +
                      u"00190001"_s.leftJustified(30),
                  u"20264101"_s + u"11111060200"_s.leftJustified(34) + u"2026020"_s + u"4"_s + u"2702202620032026"_s +
                      u"    2612"_s + u"202603"_s + u"CREDITO CONTABILIZADO"_s.leftJustified(100) +
                      u"0000000000031245"_s + u"1047790002"_s.leftJustified(30)}));
    // March has no conciliation item: a warning in the list, no box, no file.
    EXPECT_FALSE(e.existe(u"Concilia.txt"_s));
    // The second part of the entry is the month label exactly as it was chosen for the run.
    EXPECT_EQ(e.erros(u"Concilia.txt"_s),
              QStringList{u"13|03 - Março|É necessário gerar as sequências de Conciliação.|Menu Lateral Módulo Contas "
                          u">> Conciliação e Regularização"_s});
    EXPECT_EQ(e.linhaLista(u"Concilia.txt"_s)->estado, NenhumaInformacao);
    EXPECT_TRUE(e.caixas.boxes().isEmpty()) << e.caixas.texts().join(u'|').toStdString();
}

namespace {

// Carried-over commitments of entity 4: a processed allocation with a
// commitment of 2025 paid in two instalments on one day, and a cancellation
// of a non-processed one whose former unit is not in the budget units.
const QString FixtureRestos =
    FixtureMovimento +
    u"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
    u"PROJATIV, CATEC, FONCODIGO, VINGRUPO, VINCODIGO, DOTAC, BALCO, RPROC) SELECT 900, 4, 'N', PODER, ORGAO, "
    u"UNIDADE, '0402', FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, VINGRUPO, VINCODIGO, 0, "
    u"'32110000000', 'S' FROM DESDIS WHERE FICHA = 1;"
    u"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
    u"PROJATIV, CATEC, FONCODIGO, VINGRUPO, VINCODIGO, DOTAC, BALCO, RPROC) SELECT 901, 4, 'N', PODER, ORGAO, "
    u"UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, VINGRUPO, VINCODIGO, 0, "
    u"'32110000000', 'N' FROM DESDIS WHERE FICHA = 1;"
    u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ANO_RESTO) VALUES "
    u"(9001, 77, 900, 1, '2025-06-10', 1000, 2025);"
    u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ANO_RESTO, CODLO_ANT) VALUES "
    u"(9002, 78, 901, 1, '2026-03-10', -200, 2024, '020201');"
    u"INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, CONTA, VALOR, DTLAN) VALUES "
    u"(9101, 9001, 77, 1, '90001', 300, '2026-03-15');"
    u"INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, CONTA, VALOR, DTLAN) VALUES "
    u"(9102, 9001, 77, 2, '90001', 150, '2026-03-15');"_s;

} // namespace

// A payment in two instalments on one day is one line with the sum; a
// cancellation keeps its sign; a unit without court code falls back to its
// code, an unknown former unit leaves the unit blank and finds its organ.
TEST_P(ContasTest, RestosapPaymentsAndCancellations)
{
    test::ExecucaoEscritores e(GetParam().leiaute, FixtureRestos);
    e.gera(u"03 - Março"_s, u"4"_s);
    // The lines open with the unit and the commitment's own year, 2025 or 2024, not the exercise.
    // The instalments of 300 and 150 share one date and make a single P line of 450.00 in the
    // first amount; the C line has its -200.00 in the second. Unit and organ take four characters
    // each: the first line has 0402 and a blank organ, the second a blank unit and 0202, the start
    // of the former code 020201.
    EXPECT_EQ(ordenadas(e.linhas(u"Restosap.txt"_s)),
              ordenadas({u"41012025        770402    15032026202603P"_s + u"0000000000045000"_s + Zero,
                         u"41012024        78    0202"_s + u"10032026202603C"_s + Zero + u"-000000000020000"_s}));
    EXPECT_EQ(e.linhaLista(u"Restosap.txt"_s)->estado, GeradoComSucesso);
}

// The last argument names each run after its layout instead of an index. Names must be unique and
// made of letters, digits or underscores, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(Leiautes, ContasTest,
                         ::testing::Values(CasoLeiaute{Leiaute::L2019, "L2019"}, CasoLeiaute{Leiaute::L2013, "L2013"}),
                         [](const ::testing::TestParamInfo<CasoLeiaute> &i) { return std::string(i.param.nome); });

// Exercises up to 2008 do not send the file: it is listed without
// information, with the reason among the warnings.
TEST(ContasRestos, ExerciseOf2008ListsTheFileWithItsReason)
{
    // The extra statement runs after the fixture, so commitments and payments exist and the empty
    // result can only come from the exercise being 2008.
    test::ExecucaoEscritores e(Leiaute::L2019, FixtureRestos + u"UPDATE CADCLI SET MEXER = '2008';"_s);
    e.prepara(u"01 - Janeiro"_s, u"4"_s);
    // Only this file is ticked for the run. The key is in capitals, whereas the list and the
    // errors are asked for with the catalogue's spelling.
    e.g->_FiltrosTela._CheckTXT = {{u"RESTOSAP.TXT"_s, true}};
    e.g->GERAR_ARQUIVOS();
    ASSERT_NE(e.linhaLista(u"Restosap.txt"_s), nullptr);
    EXPECT_EQ(e.linhaLista(u"Restosap.txt"_s)->estado, NenhumaInformacao);
    EXPECT_FALSE(e.existe(u"Restosap.txt"_s));
    EXPECT_EQ(e.erros(u"Restosap.txt"_s),
              QStringList{u"46|2008|Arquivo não exigido para exercícios até 2008.|Nenhuma providência necessária."_s});
}

// The files the court receives empty: listed without information when the
// form offers them, never listed when it cannot offer them or the layout
// has no writer.
TEST(ContasVazios, EveryCatalogueFileEndsInItsState)
{
    // SemInformacao means that the file has a row in the list with the state NenhumaInformacao;
    // NuncaEscolhido means that it has no row at all. In neither case may a file be written.
    enum Estado { SemInformacao, NuncaEscolhido };
    struct Caso
    {
        const char *arquivo;
        Estado l2019, l2013;
    };
    // The two states are given separately for each layout because some files differ:
    // Contratamdo.txt, CertCont.txt and CertAditivo.txt are listed in 2013 but not in 2019.
    const Caso casos[] = {
        {"MaoObra.txt", NuncaEscolhido, NuncaEscolhido},    {"DivFunda.txt", SemInformacao, SemInformacao},
        {"MovDivid.txt", SemInformacao, SemInformacao},     {"Contratamdo.txt", NuncaEscolhido, SemInformacao},
        {"TermoCont.txt", NuncaEscolhido, NuncaEscolhido},  {"Prorrogparc.txt", SemInformacao, SemInformacao},
        {"Termoparc.txt", SemInformacao, SemInformacao},    {"CertCont.txt", NuncaEscolhido, SemInformacao},
        {"CertAditivo.txt", NuncaEscolhido, SemInformacao}, {"Bolsa.txt", NuncaEscolhido, NuncaEscolhido},
        {"Concurso.txt", NuncaEscolhido, NuncaEscolhido},   {"Area.txt", NuncaEscolhido, NuncaEscolhido},
        {"ResConc.txt", NuncaEscolhido, NuncaEscolhido},    {"Pessoal.txt", NuncaEscolhido, NuncaEscolhido},
        {"BenefPen.txt", NuncaEscolhido, NuncaEscolhido},   {"ProvApo.txt", NuncaEscolhido, NuncaEscolhido},
    };
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013}) {
        // A new execution for each layout keeps the rows of the first run out of the second. No
        // extra fixture is passed, and the month is generated without naming an entity.
        test::ExecucaoEscritores e(l);
        e.gera(u"01 - Janeiro"_s);
        for (const Caso &c : casos) {
            const QString arquivo = QString::fromLatin1(c.arquivo);
            // Puts the file and layout into any failure message, since one test body covers all
            // the cases twice.
            SCOPED_TRACE(arquivo.toStdString() + (l == Leiaute::L2019 ? " 2019" : " 2013"));
            const LinhaArquivo *linha = e.linhaLista(arquivo);
            // A null row is the expected result for a file never chosen, so it has to be checked
            // before the state is read.
            if ((l == Leiaute::L2019 ? c.l2019 : c.l2013) == NuncaEscolhido) {
                EXPECT_EQ(linha, nullptr);
            } else {
                ASSERT_NE(linha, nullptr);
                EXPECT_EQ(linha->estado, NenhumaInformacao);
            }
            EXPECT_FALSE(e.existe(arquivo));
        }
        // These four files do have writers. What they find depends on the demo data, so the test
        // asks only that each is listed and has left the state NaoGerado, whether it ended with
        // lines, with errors or without information.
        for (const char *meu : {"MovConta.txt", "Concilia.txt", "Regulariza.txt", "Restosap.txt"}) {
            const LinhaArquivo *linha = e.linhaLista(QString::fromLatin1(meu));
            ASSERT_NE(linha, nullptr) << meu;
            EXPECT_NE(linha->estado, NaoGerado) << meu;
        }
    }
}
