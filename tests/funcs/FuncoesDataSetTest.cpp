/*
 * Checks sorting and record copying on client data sets filled in the tests. The sorting tests
 * share three records and watch both the active index name and the order in which the codes are
 * read: OrdenaGrid keeps an ascending and a descending index for the chosen field and switches
 * between them on repeated calls. The copying tests use a source and a destination whose fields
 * differ, and check where CopiaRegistros starts, which values it carries over and what remains
 * after a failure.
 */
#include "core/FuncoesDataSet.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"

#include <gtest/gtest.h>

using namespace kvo;
using data::ClientDataSet;
using data::FieldDef;
using data::FieldType;

namespace {

// A small register as a grid shows it.
class Tabela : public ::testing::Test
{
protected:
    // The field definitions must be set before createDataSet. The records are out of order in both
    // columns: as inserted the codes read 2, 3, 1, by code 1, 2, 3, and by name 3, 2, 1. That last
    // sequence is also the descending code order, so tests check the index name as well.
    void SetUp() override
    {
        m_dados.fieldDefs() = {FieldDef(QStringLiteral("CODIGO"), FieldType::Integer),
                               FieldDef(QStringLiteral("NOME"), FieldType::String, 30),
                               FieldDef(QStringLiteral("OBS"), FieldType::Memo)};
        m_dados.createDataSet();
        m_dados.appendRecord({2, QStringLiteral("BETA"), QStringLiteral("b")});
        m_dados.appendRecord({3, QStringLiteral("ALFA"), QStringLiteral("a")});
        m_dados.appendRecord({1, QStringLiteral("GAMA"), QStringLiteral("c")});
    }

    // Reads the codes in the order of the active index and leaves the cursor at the end, so a
    // check on the cursor position has to come before this call.
    QList<int> codigos()
    {
        QList<int> r;
        m_dados.first();
        while (!m_dados.eof()) {
            r << m_dados.fieldByName(QStringLiteral("CODIGO")).asInteger();
            m_dados.next();
        }
        return r;
    }

    ClientDataSet m_dados;
};

} // namespace

TEST_F(Tabela, CliquesNaMesmaColunaAlternamADirecao)
{
    OrdenaGrid(&m_dados, QStringLiteral("CODIGO"));
    EXPECT_EQ(m_dados.indexName(), QStringLiteral("idxCODIGOAsc"));
    EXPECT_EQ(codigos(), QList<int>({1, 2, 3}));

    // Moves away from the first record, so that the position check below can show that sorting
    // moved the cursor.
    m_dados.last();
    OrdenaGrid(&m_dados, QStringLiteral("CODIGO"));
    EXPECT_EQ(m_dados.indexName(), QStringLiteral("idxCODIGODec"));
    EXPECT_EQ(m_dados.recNo(), 1) << "the cursor goes to the first record";
    EXPECT_EQ(codigos(), QList<int>({3, 2, 1}));

    OrdenaGrid(&m_dados, QStringLiteral("CODIGO"));
    EXPECT_EQ(codigos(), QList<int>({1, 2, 3}));

    // A different column starts ascending again, and its pair of indexes replaces the pair for
    // CODIGO, so only two remain.
    OrdenaGrid(&m_dados, QStringLiteral("NOME"));
    EXPECT_EQ(m_dados.indexName(), QStringLiteral("idxNOMEAsc"));
    EXPECT_EQ(codigos(), QList<int>({3, 2, 1}));
    ASSERT_EQ(m_dados.indexDefs().size(), 2);
    EXPECT_EQ(m_dados.indexDefs()[0].name, QStringLiteral("idxNOMEAsc"));
    EXPECT_EQ(m_dados.indexDefs()[1].name, QStringLiteral("idxNOMEDec"));
}

TEST_F(Tabela, JaOrdenadoPeloCampoPassaADescendente)
{
    // The data are already ascending by this field, so the first call goes straight to descending.
    // The field is found in lower case, but the index name uses its defined spelling.
    m_dados.setIndexFieldNames(QStringLiteral("NOME"));
    OrdenaGrid(&m_dados, QStringLiteral("nome"));
    EXPECT_EQ(m_dados.indexName(), QStringLiteral("idxNOMEDec"));
    EXPECT_EQ(codigos(), QList<int>({1, 2, 3}));
}

TEST_F(Tabela, IndiceDeOutraOrigemNoCampoClicado)
{
    // A primary index read with a data packet counts as the active index on
    // that field; its sorting indexes are made when missing.
    m_dados.addIndex({QStringLiteral("DEFAULT_ORDER"), QStringLiteral("CODIGO"), data::IndexOption::Primary, {}, {}});
    m_dados.setIndexName(QStringLiteral("DEFAULT_ORDER"));
    // Although the active index already sorts by CODIGO, this call gives ascending order and does
    // not switch to descending.
    OrdenaGrid(&m_dados, QStringLiteral("CODIGO"));
    EXPECT_EQ(m_dados.indexName(), QStringLiteral("idxCODIGOAsc"));
    EXPECT_EQ(codigos(), QList<int>({1, 2, 3}));
}

TEST_F(Tabela, CampoSemOrdenacaoOuDadosFechados)
{
    // A memo field and an unknown name are ignored without an error: no index appears and the
    // insertion order stays. The same holds below for a null pointer and for closed data.
    OrdenaGrid(&m_dados, QStringLiteral("OBS"));
    OrdenaGrid(&m_dados, QStringLiteral("NAO_EXISTE"));
    EXPECT_TRUE(m_dados.indexDefs().isEmpty());
    EXPECT_EQ(codigos(), QList<int>({2, 3, 1}));
    OrdenaGrid(nullptr, QStringLiteral("CODIGO"));
    m_dados.close();
    OrdenaGrid(&m_dados, QStringLiteral("CODIGO"));
    EXPECT_TRUE(m_dados.indexDefs().isEmpty());
}

TEST_F(Tabela, CriaIndicesOrdenacao)
{
    // This index is on another field and has to disappear: the size of 2 below counts only the new
    // pair, ascending first.
    m_dados.addIndex({QStringLiteral("outro"), QStringLiteral("NOME"), {}, {}, {}});
    CriaIndicesOrdenacao(m_dados, QStringLiteral("CODIGO"));
    ASSERT_EQ(m_dados.indexDefs().size(), 2);
    EXPECT_EQ(m_dados.indexDefs()[1].options, data::IndexOptions(data::IndexOption::Descending));
    EXPECT_EQ(m_dados.indexName(), QStringLiteral("idxCODIGOAsc"));
    EXPECT_EQ(codigos(), QList<int>({1, 2, 3}));
}

TEST(FuncoesDataSet, CopiaRegistrosDoRegistroAtualAoFim)
{
    ClientDataSet origem;
    origem.fieldDefs() = {FieldDef(QStringLiteral("CODIGO"), FieldType::Integer),
                          FieldDef(QStringLiteral("NOME"), FieldType::String, 30),
                          FieldDef(QStringLiteral("SO_ORIGEM"), FieldType::String, 5)};
    origem.createDataSet();
    origem.appendRecord({1, QStringLiteral("UM"), QStringLiteral("x")});
    origem.appendRecord({2, QString(), QStringLiteral("y")});
    origem.appendRecord({3, QStringLiteral("TRES"), QVariant()});

    ClientDataSet destino;
    // Fields are paired by name without regard to case, position or exact type: CODIGO, an
    // Integer, goes into Codigo, a LargeInt. A field that exists on one side only is left alone.
    destino.fieldDefs() = {FieldDef(QStringLiteral("nome"), FieldType::String, 30),
                           FieldDef(QStringLiteral("Codigo"), FieldType::LargeInt),
                           FieldDef(QStringLiteral("SO_DESTINO"), FieldType::String, 5)};
    destino.createDataSet();
    // The default value shows whether an empty source text overwrites what a new record already
    // holds.
    destino.onNewRecord = [](ClientDataSet &d) { d.fieldByName(QStringLiteral("nome")).setAsString(u"PADRAO"_qs); };
    destino.appendRecord({QStringLiteral("JA"), 0, QVariant()});

    origem.first();
    // Copying starts at the current record, so record 1 is left out: one existing record plus two
    // copied ones makes three.
    origem.next();
    CopiaRegistros(origem, destino);
    EXPECT_TRUE(origem.eof());
    ASSERT_EQ(destino.recordCount(), 3);
    destino.first();
    destino.next();
    EXPECT_EQ(destino.fieldByName(QStringLiteral("Codigo")).asLargeInt(), 2);
    EXPECT_EQ(destino.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("PADRAO"))
        << "an empty source text leaves the destination's value";
    EXPECT_TRUE(destino.fieldByName(QStringLiteral("SO_DESTINO")).isNull());
    destino.next();
    EXPECT_EQ(destino.fieldByName(QStringLiteral("Codigo")).asLargeInt(), 3);
    EXPECT_EQ(destino.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("TRES"));
}

TEST(FuncoesDataSet, CopiaRegistrosQueFalhaNaoDeixaRegistroPendente)
{
    ClientDataSet origem;
    origem.fieldDefs() = {FieldDef(QStringLiteral("CODIGO"), FieldType::Integer),
                          FieldDef(QStringLiteral("NOME"), FieldType::String, 30)};
    origem.createDataSet();
    origem.appendRecord({1, QStringLiteral("UM")});
    origem.appendRecord({2, QString()});

    ClientDataSet destino;
    // The final argument makes NOME required, so the second source record, whose name is empty,
    // cannot be posted.
    destino.fieldDefs() = {FieldDef(QStringLiteral("CODIGO"), FieldType::Integer),
                           FieldDef(QStringLiteral("NOME"), FieldType::String, 30, true)};
    destino.createDataSet();
    origem.first();
    EXPECT_THROW(CopiaRegistros(origem, destino), data::DataSetError);
    // Browse state means the half-filled record was discarded. The record copied before the error
    // stays, so a failed copy is not undone as a whole.
    EXPECT_EQ(destino.state(), data::DataSetState::Browse);
    EXPECT_EQ(destino.recordCount(), 1);
}
