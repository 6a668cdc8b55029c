/*
 * Checks the SQL conditions that sort budget rows by funding source, both by what they select in a
 * database and by their exact text. The fixture turns a table of cases into rows of DESDIS and
 * DESPES; the first test appends one condition at a time to a join of the two and compares the
 * keys returned with those the table predicts. The second test passes one alias for both
 * arguments, and the last compares strings without a database. Selected values are sorted and
 * joined into one text before the comparison, so row order does not matter.
 */
#include "courtreports/d285/FiltrosFontes.h"
#include "tests/support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

using Condicao = std::function<QString(Apelido, Apelido)>;

struct Operacao
{
    const char *nome;
    // The code of the first alias wins and the second is the fallback. Swapping them would turn
    // case 9103 from Fundeb into Impostos.
    Condicao condicao;
};

// Every condition, by the name the cases below use.
const Operacao Operacoes[] = {
    {"Impostos", TFiltrosFontes::Impostos},
    {"Fundeb", TFiltrosFontes::Fundeb},
    {"Royalties", TFiltrosFontes::Royalties},
    {"Fnde", TFiltrosFontes::Fnde},
    {"Demais", TFiltrosFontes::Demais},
    {"Remuneracao60", TFiltrosFontes::FundebRemuneracao60},
    {"Outras40", TFiltrosFontes::FundebOutrasDespesas40},
    {"NenhumaEducacao", TFiltrosFontes::NenhumaClasse},
    {"NenhumaParcela", TFiltrosFontes::NenhumaParcelaFundeb},
    {"SaudeImpostos", TFiltrosFontesSaude::Impostos},
    {"SUS", TFiltrosFontesSaude::SistemaUnicoSaude},
    {"SaudeRoyalties", TFiltrosFontesSaude::Royalties},
    {"Convenios", TFiltrosFontesSaude::Convenios},
    {"OperacoesCredito", TFiltrosFontesSaude::OperacoesCredito},
    {"OutrasFontes", TFiltrosFontesSaude::OutrasFontes},
    {"NenhumaSaude", TFiltrosFontesSaude::NenhumaClasse},
};

// One commitment (A) on its own sheet (B) and the conditions it meets.
struct Caso
{
    // Serves as PKEMP and as FICHA, so the join pairs one commitment with one sheet. It must be
    // unique and lie from 9101 to 9199, the range the queries ask for.
    int chave;
    // The class is the three characters from the third on: "1.111.0000" gives "111", so the
    // leading digit plays no part. A nullptr is stored as NULL.
    const char *fonteA;
    const char *fonteB;
    const char *tipoMsc;
    const char *funcao;
    const char *foncodigo;
    // Wins over foncodigo unless it is nullptr: 9113 pairs "0100" here with "04" there and so does
    // not count as Royalties.
    const char *frc;
    // The full list of conditions the row meets. Leaving a name out is a check too, because the
    // first test compares whole sets of keys and an unexpected row fails it.
    QStringList atende;
};

// Defined ahead of the table, which copies both names while the globals are initialised in order
// of definition. The conditions behind them must also catch a NULL code, as in 9121: a bare NOT
// over a NULL comparison would yield NULL and lose the row.
const QString EduNenhuma = u"NenhumaEducacao"_s;
const QString SauNenhuma = u"NenhumaSaude"_s;

const Caso Casos[] = {
    {9101, "1.111.0000", nullptr, nullptr, "12", "0100", nullptr, {u"Impostos"_s, SauNenhuma}},
    // The sheet's code when the commitment has none; the commitment's first.
    {9102, nullptr, "1.111.0000", nullptr, "12", "0100", nullptr, {u"Impostos"_s, SauNenhuma}},
    {9103, "1.112.0000", "1.111.0000", nullptr, "12", "0100", nullptr, {u"Fundeb"_s, u"Remuneracao60"_s, SauNenhuma}},
    {9104, "1.115.0000", nullptr, nullptr, "12", "0100", nullptr, {u"Fundeb"_s, u"Outras40"_s, SauNenhuma}},
    {9105, "1.116.0060", nullptr, nullptr, "12", "0100", nullptr, {u"Fundeb"_s, u"Remuneracao60"_s, SauNenhuma}},
    {9106, "1.117.0040", nullptr, nullptr, "12", "0100", nullptr, {u"Fundeb"_s, u"Outras40"_s, SauNenhuma}},
    {9107, "1.116.0000", nullptr, nullptr, "12", "0100", nullptr, {u"Fundeb"_s, u"NenhumaParcela"_s, SauNenhuma}},
    {9108, "1.152.0000", nullptr, nullptr, "12", "0100", nullptr, {u"Fundeb"_s, u"NenhumaParcela"_s, SauNenhuma}},
    // The previous year's FUNDEB keeps its class.
    {9109, "2.114.0000", nullptr, nullptr, "12", "0100", nullptr, {u"Fundeb"_s, u"Remuneracao60"_s, SauNenhuma}},
    {9110, "1.140.0000", nullptr, nullptr, "12", "0100", nullptr, {u"Royalties"_s, SauNenhuma}},
    // Function 12 with the local source "04": the commitment's, else the sheet's.
    {9111, "1.111.0000", nullptr, nullptr, "12", "0100", "04", {u"Impostos"_s, u"Royalties"_s, SauNenhuma}},
    {9112, "1.111.0000", nullptr, nullptr, "12", "04", nullptr, {u"Impostos"_s, u"Royalties"_s, SauNenhuma}},
    {9113, "1.111.0000", nullptr, nullptr, "12", "04", "0100", {u"Impostos"_s, SauNenhuma}},
    {9114, "1.111.0000", nullptr, nullptr, "10", "0100", "04", {u"Impostos"_s, SauNenhuma}},
    {9115, "1.124.0000", nullptr, nullptr, "12", "0100", nullptr, {u"Fnde"_s, SauNenhuma}},
    {9116, "1.190.0000", nullptr, nullptr, "12", "0100", nullptr, {u"Demais"_s, SauNenhuma}},
    // Class 001 by its mark; a null mark meets neither twin.
    {9117, "1.001.0000", nullptr, "ED", "12", "0100", nullptr, {u"Impostos"_s, u"OutrasFontes"_s}},
    {9118, "1.001.0000", nullptr, "SD", "10", "0100", nullptr, {u"Demais"_s, u"SaudeImpostos"_s}},
    {9119, "1.001.0000", nullptr, "XX", "10", "0100", nullptr, {u"Demais"_s, u"OutrasFontes"_s}},
    {9120, "1.001.0000", nullptr, nullptr, "12", "0100", nullptr, {EduNenhuma, SauNenhuma}},
    {9121, nullptr, nullptr, "ED", "12", "0100", nullptr, {EduNenhuma, SauNenhuma}},
    {9122, "1.211.0000", nullptr, nullptr, "10", "0100", nullptr, {EduNenhuma, u"SaudeImpostos"_s}},
    {9123, "1.213.0000", nullptr, nullptr, "10", "0100", nullptr, {EduNenhuma, u"SUS"_s}},
    {9124, "1.240.0000", nullptr, nullptr, "10", "0100", nullptr, {EduNenhuma, u"SaudeRoyalties"_s}},
    {9125, "1.220.0000", nullptr, nullptr, "10", "0100", nullptr, {EduNenhuma, u"Convenios"_s}},
    {9126, "1.230.0000", nullptr, nullptr, "10", "0100", nullptr, {EduNenhuma, u"OperacoesCredito"_s}},
    {9127, "1.560.0000", nullptr, nullptr, "10", "0100", nullptr, {EduNenhuma, u"OutrasFontes"_s}},
    // A class no condition knows.
    {9128, "1.999.0000", nullptr, nullptr, "10", "0100", nullptr, {EduNenhuma, SauNenhuma}},
};

std::string lista(const std::set<QString> &chaves)
{
    return QStringList(chaves.begin(), chaves.end()).join(u' ').toStdString();
}

// A nullptr gives the bare word NULL without quotes, so that the column is null and not a
// four-letter text.
QString literal(const char *valor)
{
    return valor ? u"'%1'"_s.arg(QLatin1StringView(valor)) : u"NULL"_s;
}

// Gives a test its own database and a Qt connection to it. TearDown runs before m_db is destroyed,
// so the connection is closed while the database object still exists.
class FiltrosFontesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString sql = u"INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC) VALUES ('04', 'ROYALTIES');\n"_s;
        for (const Caso &c : Casos) {
            // The key fills %1 by itself; the call with four strings then takes the lowest markers
            // left, %2 to %5.
            sql += u"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, FONCODIGO, FONTE_STN, TIPO_MSC) "
                   "VALUES (%1, 1, 'N', %2, %3, %4, %5);\n"_s.arg(c.chave)
                       .arg(literal(c.funcao), literal(c.foncodigo), literal(c.fonteB), literal(c.tipoMsc));
            sql += u"INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, FONTE_STN, FRC) "
                   "VALUES (%1, %1, '2026-10-01', 1.00, %2, %3);\n"_s.arg(c.chave)
                       .arg(literal(c.fonteA), literal(c.frc));
        }
        // Without the COMMIT the rows would be invisible to the connection opened next, which
        // works in a transaction of its own.
        m_db.execIsql(sql + u"COMMIT;"_s);
        auto c = QSqlDatabase::addDatabase(u"QIBASE"_s, nome());
        c.setDatabaseName(m_db.path());
        c.setUserName(test::TestDatabase::user());
        c.setPassword(test::TestDatabase::password());
        ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
    }
    void TearDown() override
    {
        // The handle is a temporary and is gone before removeDatabase, which must find no copy in
        // use. The false keeps the lookup from opening the connection again.
        QSqlDatabase::database(nome(), false).close();
        QSqlDatabase::removeDatabase(nome());
    }
    static QString nome() { return u"filtros"_s; }

    // The first column of the rows that `sql` selects, in order, as one text.
    static std::string chaves(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(nome(), false));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        // Equal values collapse into one, so the tests check which keys come back and not how many
        // rows.
        std::set<QString> r;
        while (q.next())
            r.insert(q.value(0).toString().trimmed());
        return lista(r);
    }

    test::TestDatabase m_db;
};

} // namespace

// Each condition, appended after " AND " to a query of the commitments and
// their sheets, selects exactly the rows the table gives it.
TEST_F(FiltrosFontesTest, EachConditionSelectsItsClasses)
{
    for (const Operacao &o : Operacoes) {
        SCOPED_TRACE(o.nome);
        std::set<QString> esperado;
        for (const Caso &c : Casos)
            if (c.atende.contains(QLatin1StringView(o.nome)))
                esperado.insert(QString::number(c.chave));
        EXPECT_EQ(chaves(u"SELECT A.PKEMP FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA "
                         "WHERE A.PKEMP BETWEEN 9101 AND 9199 AND"_s +
                         o.condicao(Apelido::A, Apelido::B)),
                  lista(esperado));
    }
}

// The same alias twice reads one table's code and mark: the bank account
// details of the demo (the health fund's free resources marked for health,
// its SUS block, the others without code), and sheets named by table.
TEST_F(FiltrosFontesTest, SameAliasTwice)
{
    const QString detalhes = u"SELECT D.CONTA || '/' || D.CONTAD FROM DESCON_DETALHE D WHERE"_s;
    EXPECT_EQ(chaves(detalhes + TFiltrosFontesSaude::Impostos(Apelido::D, Apelido::D)), "78901/2");
    EXPECT_EQ(chaves(detalhes + TFiltrosFontesSaude::SistemaUnicoSaude(Apelido::D, Apelido::D)), "67890/3");
    EXPECT_EQ(chaves(detalhes + TFiltrosFontes::Demais(Apelido::D, Apelido::D)), "78901/2");
    EXPECT_EQ(chaves(detalhes + TFiltrosFontes::Fundeb(Apelido::D, Apelido::D)), "");
    EXPECT_EQ(chaves(detalhes + TFiltrosFontesSaude::NenhumaClasse(Apelido::D, Apelido::D)),
              chaves(u"SELECT CONTA || '/' || CONTAD FROM DESCON_DETALHE WHERE FONTE_STN IS NULL"_s));

    // Read by itself, sheet 9103 counts as Impostos through its code 1.111.0000, while the join
    // above puts it under Fundeb by the commitment's 1.112.0000. Sheets of cases other than 9102
    // and 9103 have no code.
    EXPECT_EQ(chaves(u"SELECT FICHA FROM DESDIS WHERE FICHA BETWEEN 9101 AND 9199 AND"_s +
                     TFiltrosFontes::Impostos(Apelido::DESDIS, Apelido::DESDIS)),
              "9102 9103");
}

// The text is the one the models append: enclosed in one pair of
// parentheses, with a blank on each side.
TEST(FiltrosFontesTexto, ConditionTexts)
{
    EXPECT_EQ(TFiltrosFontes::Fundeb(Apelido::A, Apelido::B),
              u" (SUBSTRING(COALESCE(A.FONTE_STN, B.FONTE_STN) FROM 3 FOR 3) "
              "IN ('112','113','114','115','116','117','151','152')) "_s);
    EXPECT_EQ(TFiltrosFontes::Impostos(Apelido::E, Apelido::DESDIS),
              u" (SUBSTRING(COALESCE(E.FONTE_STN, DESDIS.FONTE_STN) FROM 3 FOR 3) IN ('111')   OR "
              "(SUBSTRING(COALESCE(E.FONTE_STN, DESDIS.FONTE_STN) FROM 3 FOR 3) IN ('001') AND "
              "(DESDIS.tipo_msc = 'ED'))) "_s);
    EXPECT_EQ(TFiltrosFontes::Royalties(Apelido::A, Apelido::B),
              u" ((SUBSTRING(COALESCE(A.FONTE_STN, B.FONTE_STN) FROM 3 FOR 3) IN ('140'))  OR "
              "( B.FUNCAO = '12' AND COALESCE(A.FRC, B.FONCODIGO) = '04') ) "_s);
    // With D twice the COALESCE repeats one column and changes nothing. Eight characters from the
    // third on cover class and detail, so "1.117.0040" gives "117.0040".
    EXPECT_EQ(TFiltrosFontes::FundebOutrasDespesas40(Apelido::D, Apelido::D),
              u" (SUBSTRING(COALESCE(D.FONTE_STN, D.FONTE_STN) FROM 3 FOR 3) IN ('113','115')  OR "
              "(SUBSTRING(COALESCE(D.FONTE_STN, D.FONTE_STN) FROM 3 FOR 8) IN ('116.0040', '117.0040'))) "_s);
    // A NULL mark makes the comparison with 'SD' NULL, so a class 001 row without a mark, such as
    // 9120, is not selected; the 'XX' of 9119 is.
    EXPECT_EQ(TFiltrosFontesSaude::OutrasFontes(Apelido::A, Apelido::B),
              u" (SUBSTRING(COALESCE(A.FONTE_STN, B.FONTE_STN) FROM 3 FOR 3) IN ('212','250','290','560')  OR "
              "(SUBSTRING(COALESCE(A.FONTE_STN, B.FONTE_STN) FROM 3 FOR 3) IN ('001') AND (B.tipo_msc <> 'SD'))) "_s);
}
