/*
 * Checks the builders of SQL conditions at two levels. The first tests compare the exact condition
 * text and the list of bound name and value pairs; the fixture then runs the same filters against
 * a table in a test database and compares the IDs that come back. A FiltroSql pairs a condition
 * holding named placeholders with their values, filters are joined with AND, and an empty one
 * stands for no WHERE clause. The last test covers the messages for a search text that is too long
 * or has characters the database cannot store.
 */
#include "core/FiltrosSql.h"
#include "tests/support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace kvo;

namespace {

using Parametros = QList<QPair<QString, QVariant>>;

// The literal must end in a null character, because no length is passed. UTF-16 keeps accented
// letters intact.
QString q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

} // namespace

TEST(FiltrosSql, MontaFiltroLike)
{
    // The text is split at semicolons. The first part must start the field ("JOS%") and a later
    // one may stand anywhere in it. The blank in "% SILVA%" was typed after the semicolon and is
    // kept because the last part is not trimmed. Each cast is as long as its pattern, wildcards
    // included: 4 and 8 characters.
    FiltroSql f = MontaFiltroLike(QStringLiteral("F.NOME"), QStringLiteral("jos; silva"), QStringLiteral("nome"));
    EXPECT_EQ(f.condicao,
              QStringLiteral(
                  "(UPPER(F.NOME) LIKE CAST(:nome0 AS VARCHAR(4)) AND UPPER(F.NOME) LIKE CAST(:nome1 AS VARCHAR(8)))"));
    EXPECT_EQ(f.parametros, Parametros({{QStringLiteral(":nome0"), QStringLiteral("JOS%")},
                                        {QStringLiteral(":nome1"), QStringLiteral("% SILVA%")}}));

    // An empty text still gives a condition, a lone "%" of length 1, so this filter is not
    // vazio(). Without a prefix argument the placeholders are named "like".
    f = MontaFiltroLike(QStringLiteral("NOME"), QString());
    EXPECT_EQ(f.condicao, QStringLiteral("(UPPER(NOME) LIKE CAST(:like0 AS VARCHAR(1)))"));
    EXPECT_EQ(f.parametros, Parametros({{QStringLiteral(":like0"), QStringLiteral("%")}}));

    // Parts before the last are trimmed; only "a" to "z" are upper-cased.
    f = MontaFiltroLike(QStringLiteral("NOME"), q(u"  joão ;\tç ; fim "), QStringLiteral("p"));
    EXPECT_EQ(f.parametros, Parametros({{QStringLiteral(":p0"), q(u"JOãO%")},
                                        {QStringLiteral(":p1"), q(u"%ç%")},
                                        {QStringLiteral(":p2"), QStringLiteral("% FIM %")}}));
}

TEST(FiltrosSql, FiltroCheckListBox)
{
    // With nothing checked there is no restriction at all, rather than a condition that matches no
    // row.
    EXPECT_TRUE(FiltroCheckListBox({{QStringLiteral("A"), false}}, QStringLiteral("TIPO")).vazio());
    EXPECT_TRUE(FiltroCheckListBox({}, QStringLiteral("TIPO")).vazio());

    // A null item becomes IS NULL and binds nothing, since in SQL a comparison with NULL by "=" is
    // never true.
    FiltroSql f = FiltroCheckListBox({{QString(), true}}, QStringLiteral("TIPO"));
    EXPECT_EQ(f.condicao, QStringLiteral("(TIPO IS NULL)"));
    EXPECT_TRUE(f.parametros.isEmpty());

    f = FiltroCheckListBox(
        {{QStringLiteral("A"), true}, {QStringLiteral("B"), false}, {QString(), true}, {QStringLiteral("C'D"), true}},
        QStringLiteral("E.TIPO"), QStringLiteral("tipo"));
    // Only bound values use up a number: B is unchecked and the null item has no placeholder, so
    // the fourth item is :tipo1. The quote in C'D stays single because the value never enters the
    // SQL text.
    EXPECT_EQ(f.condicao, QStringLiteral("(E.TIPO = :tipo0 or E.TIPO IS NULL or E.TIPO = :tipo1)"));
    EXPECT_EQ(f.parametros, Parametros({{QStringLiteral(":tipo0"), QStringLiteral("A")},
                                        {QStringLiteral(":tipo1"), QStringLiteral("C'D")}}));

    // Every checked item counts, however long the list.
    QList<ItemMarcado> itens;
    for (int i = 0; i < 20; ++i)
        itens.append({QString::number(i), true});
    f = FiltroCheckListBox(itens, QStringLiteral("X"));
    EXPECT_EQ(f.parametros.size(), 20);
    EXPECT_TRUE(f.condicao.endsWith(QStringLiteral("X = :lista19)")));
}

TEST(FiltrosSql, FiltroGrupoEntidades)
{
    // The first argument takes three forms: empty means the column EMPRESA, a trailing dot makes
    // it a qualifier ("A." gives A.EMPRESA), and other text is the column itself, as with "UG".
    EXPECT_EQ(FiltroGrupoEntidades(QString(), {1, 3}).condicao,
              QStringLiteral("(EMPRESA = :grupo0 OR EMPRESA = :grupo1)"));
    EXPECT_EQ(FiltroGrupoEntidades(QStringLiteral("A."), {1}).condicao, QStringLiteral("(A.EMPRESA = :grupo0)"));
    EXPECT_EQ(FiltroGrupoEntidades(QStringLiteral("UG"), {7}, QStringLiteral("ug")).condicao,
              QStringLiteral("(UG = :ug0)"));
    EXPECT_TRUE(FiltroGrupoEntidades(QString(), {}).vazio());
    EXPECT_EQ(FiltroGrupoEntidades(QString(), {1, 3}).parametros,
              Parametros({{QStringLiteral(":grupo0"), 1}, {QStringLiteral(":grupo1"), 3}}));
}

TEST(FiltrosSql, JuntaFiltros)
{
    FiltroSql f;
    // Joining an empty filter must leave no stray AND behind.
    f.junta(FiltroCheckListBox({}, QStringLiteral("X")));
    EXPECT_TRUE(f.vazio());
    // Both filters end up in one statement, so their prefixes must differ; here the names are :n0
    // and :grupo0.
    f.junta(MontaFiltroLike(QStringLiteral("NOME"), QStringLiteral("a"), QStringLiteral("n")));
    f.junta(FiltroGrupoEntidades(QString(), {2}));
    EXPECT_EQ(f.condicao, QStringLiteral("(UPPER(NOME) LIKE CAST(:n0 AS VARCHAR(2))) AND (EMPRESA = :grupo0)"));
    EXPECT_EQ(f.parametros.size(), 2);
}

// The filters run against the real database with their values bound: quotes
// and wildcards typed by the user cannot change the statement.
class FiltrosNoBanco : public ::testing::Test
{
protected:
    // The COMMIT after CREATE TABLE is needed before rows can be inserted. The rows cover mixed
    // case, accents, a quote, a percent sign, and nulls in both text columns.
    void SetUp() override
    {
        m_banco.execIsql(QStringLiteral("CREATE TABLE TESTE_FILTRO (ID INTEGER, NOME VARCHAR(40), GRUPO VARCHAR(5));\n"
                                        "COMMIT;\n"
                                        "INSERT INTO TESTE_FILTRO VALUES (1, 'JOSÉ DA SILVA', 'A');\n"
                                        "INSERT INTO TESTE_FILTRO VALUES (2, 'Josue Silva', 'B');\n"
                                        "INSERT INTO TESTE_FILTRO VALUES (3, 'MARIA D''ÁGUA', NULL);\n"
                                        "INSERT INTO TESTE_FILTRO VALUES (4, 'DESCONTO DE 50% NA TAXA', 'C''D');\n"
                                        "INSERT INTO TESTE_FILTRO VALUES (5, 'JOAO SILVEIRA', 'A');\n"
                                        "INSERT INTO TESTE_FILTRO VALUES (6, NULL, 'B');\n"
                                        "GRANT ALL ON TESTE_FILTRO TO QTMQIRA8;\n"));
        m_conexao = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("filtros"));
        m_conexao.setDatabaseName(m_banco.path());
        m_conexao.setUserName(test::TestDatabase::user());
        m_conexao.setPassword(test::TestDatabase::password());
        m_conexao.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252"));
        ASSERT_TRUE(m_conexao.open()) << m_conexao.lastError().text().toStdString();
    }

    void TearDown() override
    {
        // The order matters: Qt expects no handle to refer to a connection when it is removed, so
        // the member is emptied first. Removal frees the name "filtros" for the next test.
        m_conexao.close();
        m_conexao = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("filtros"));
    }

    // Returns the matching IDs in ascending order, so lists can be compared directly. An SQL error
    // is recorded as a failure before the empty list is returned, so it cannot pass for a search
    // that found nothing.
    QList<int> ids(const FiltroSql &filtro)
    {
        QList<int> r;
        QSqlQuery consulta(m_conexao);
        const QString sql = QStringLiteral("SELECT ID FROM TESTE_FILTRO") +
                            (filtro.vazio() ? QString() : QStringLiteral(" WHERE ") + filtro.condicao) +
                            QStringLiteral(" ORDER BY ID");
        if (!consulta.prepare(sql)) {
            ADD_FAILURE() << sql.toStdString() << ": " << consulta.lastError().text().toStdString();
            return r;
        }
        filtro.vincula(consulta);
        if (!consulta.exec()) {
            ADD_FAILURE() << sql.toStdString() << ": " << consulta.lastError().text().toStdString();
            return r;
        }
        while (consulta.next())
            r.append(consulta.value(0).toInt());
        return r;
    }

    test::TestDatabase m_banco;
    QSqlDatabase m_conexao;
};

TEST_F(FiltrosNoBanco, BuscaPorNome)
{
    EXPECT_EQ(ids(MontaFiltroLike(QStringLiteral("NOME"), QStringLiteral("jos; silva"))), QList<int>({1, 2}));
    // The lone "%" matches every name except the null one of record 6.
    EXPECT_EQ(ids(MontaFiltroLike(QStringLiteral("NOME"), QString())), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(ids(MontaFiltroLike(QStringLiteral("NOME"), QStringLiteral("maria d'"))), QList<int>({3}));
    EXPECT_EQ(ids(MontaFiltroLike(QStringLiteral("NOME"), q(u"maria d'Á"))), QList<int>({3}));
    EXPECT_EQ(ids(MontaFiltroLike(QStringLiteral("NOME"), q(u"maria d'á"))), QList<int>())
        << "an accented letter typed in lower case is not upper-cased";
    EXPECT_EQ(ids(MontaFiltroLike(QStringLiteral("NOME"), QStringLiteral("desconto;50%"))), QList<int>({4}));
    // A typed "%" keeps its meaning as a wildcard: the pattern is "J%SILVA%", which record 5,
    // SILVEIRA, does not match.
    EXPECT_EQ(ids(MontaFiltroLike(QStringLiteral("NOME"), QStringLiteral("j%silva"))), QList<int>({1, 2}));
    EXPECT_EQ(ids(MontaFiltroLike(QStringLiteral("NOME"), QStringLiteral("x' OR '1'='1"))), QList<int>());
    // The pattern has 61 characters against a column of 40, so the cast has to give the parameter
    // its own length.
    EXPECT_EQ(ids(MontaFiltroLike(QStringLiteral("NOME"), QString(60, u'J'))), QList<int>())
        << "a text longer than the column finds nothing and is no error";
}

TEST_F(FiltrosNoBanco, ListaMarcadaEGrupo)
{
    EXPECT_EQ(ids(FiltroCheckListBox({{QStringLiteral("A"), true}, {QString(), true}, {QStringLiteral("B"), false}},
                                     QStringLiteral("GRUPO"))),
              QList<int>({1, 3, 5}));
    EXPECT_EQ(ids(FiltroCheckListBox({{QStringLiteral("C'D"), true}}, QStringLiteral("GRUPO"))), QList<int>({4}));

    // IDs 2, 4 and 6 pass the group filter, but only record 2 also has a name starting with JOS.
    FiltroSql f = FiltroGrupoEntidades(QStringLiteral("ID"), {2, 4, 6});
    f.junta(MontaFiltroLike(QStringLiteral("NOME"), QStringLiteral("jos")));
    EXPECT_EQ(ids(f), QList<int>({2}));
}

TEST(FiltrosSql, SearchTextTooLongOrOutsideTheCodePageIsNamed)
{
    EXPECT_TRUE(problemaTextoPesquisa(QStringLiteral("JOSÉ; ação ºª"), 20).isEmpty());
    EXPECT_TRUE(problemaTextoPesquisa(QString(300, u'x')).isEmpty()) << "no limit given";
    EXPECT_EQ(problemaTextoPesquisa(QStringLiteral("ABCDEF"), 5),
              QStringLiteral("O texto da pesquisa é longo demais: tem 6 caracteres e o campo pesquisado aceita no "
                             "máximo 5."));
    // The arrow occurs twice but is listed once, in order of appearance; "ç" exists in the code
    // page and is not listed.
    EXPECT_EQ(problemaTextoPesquisa(QStringLiteral("a→b→ç") + QChar(0x4E2D)),
              QStringLiteral("O texto da pesquisa tem caracteres que o banco de dados não guarda (→") + QChar(0x4E2D) +
                  QStringLiteral("): retire-os e pesquise de novo."));
}
