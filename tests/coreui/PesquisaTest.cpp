/*
 * Runs the entity and destination lookups against a test installation, with real clicks and keys.
 * Each test shows a dialog without blocking, reads the grid through its model, and then checks the
 * result and the dataset's current record. A dialog's inputs, such as a replaced query or the
 * entity code, must be set before show(), because the rows are loaded by then.
 */
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "coreui/GradePesquisa.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFrmPesquisaDestino.h"
#include "coreui/TFrmPesquisaEmpresa.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

class PesquisaTest : public ::testing::Test
{
protected:
    test::MessageRecorder caixas;
    test::TestInstalacao inst;
    void SetUp() override
    {
        inst.criaTdm();
        // Drops boxes shown while the data module was created, so that the tests count only their
        // own.
        caixas.clear();
    }
};

QStringList titulos(GradePesquisa *g)
{
    QStringList t;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        t << g->model()->headerData(c, Qt::Horizontal).toString();
    return t;
}

// Display texts of one column from top to bottom, so a comparison checks the order of the rows as
// well.
QStringList coluna(GradePesquisa *g, int c)
{
    QStringList t;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        t << g->model()->index(r, c).data().toString();
    return t;
}

} // namespace

TEST_F(PesquisaTest, EntitiesByNameAndTheChosenRow)
{
    TFrmPesquisaEmpresa d;
    d.show();
    EXPECT_EQ(d.windowTitle(), u"Pesquisa de Entidades"_s);
    EXPECT_EQ(titulos(d.DBGrid1), (QStringList{u"EMPRESA"_s, u"NOME"_s, u"SIGFIS"_s}));
    // The codes 2, 3, 1 are out of numeric order because the rows are sorted by name.
    EXPECT_EQ(coluna(d.DBGrid1, 0), (QStringList{u"2"_s, u"3"_s, u"1"_s}));
    EXPECT_TRUE(d.BtnOk->isDefault());

    // A double click on a row presses OK with that row current.
    const QModelIndex i = d.DBGrid1->model()->index(1, 1);
    // A real double click begins with a plain click, which makes the row current. Row 1 is entity
    // 3, as the dataset confirms below.
    QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, d.DBGrid1->visualRect(i).center());
    QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, d.DBGrid1->visualRect(i).center());
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(d.cdsLocEmpresa->fieldByName(u"EMPRESA"_s).asInteger(), 3);
    // This column is not among the grid's titles; the caller can still read it from the dataset.
    EXPECT_EQ(d.cdsLocEmpresa->fieldByName(u"CPF_AUTORID"_s).asString(), u"258.147.369-09"_s);

    TFrmPesquisaEmpresa v;
    v.show();
    v.BtnVoltar->click();
    EXPECT_EQ(v.result(), mrCancel);
}

TEST_F(PesquisaTest, CallerMayReplaceTheEntitiesQuery)
{
    TFrmPesquisaEmpresa d;
    // Set before show(), so the dialog must keep the caller's query and its bound parameter
    // instead of loading its own list.
    d.cdsLocEmpresa->setCommandText(u"SELECT EMPRESA, NOME, CODAUDESP FROM TABEMPRESA WHERE EMPRESA = :E"_s);
    d.cdsLocEmpresa->setParam(u"E"_s, 2);
    d.show();
    EXPECT_EQ(coluna(d.DBGrid1, 0), QStringList{u"2"_s});
    // Return goes to the dialog itself and presses the default button, OK.
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_EQ(d.result(), mrOk);
}

TEST_F(PesquisaTest, DestinationsOfTheEntityOrWarning)
{
    TFrmPesquisaDestino d;
    d.CodEntidade = u"1"_s;
    d.show();
    EXPECT_EQ(d.windowTitle(), u"Pesquisa de Destinos da Entidade"_s);
    EXPECT_EQ(titulos(d.DBGrid1), (QStringList{u"Código"_s, u"Nome da Unidade"_s, u"Entidade"_s}));
    EXPECT_EQ(coluna(d.DBGrid1, 0), (QStringList{u"0001"_s, u"0002"_s, u"0003"_s}));
    EXPECT_TRUE(caixas.boxes().isEmpty());

    // Leaves entity 2 without destinations, which brings up the warning. The dialog stays open
    // with an empty grid.
    dm->Conexao->execute(u"DELETE FROM DESTINO WHERE EMPRESA = 2"_s);
    TFrmPesquisaDestino vazio;
    vazio.CodEntidade = u"2"_s;
    vazio.show();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].caption, u"Atenção"_s);
    EXPECT_EQ(caixas.boxes()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(caixas.boxes()[0].text,
              u"Entidade não contêm Unidade Destino cadastrada.\r\rVá até o Compras > 05.Cadastro Auxiliares > "
              u"0504.Cadastro de Unidades e Setores e insira uma UNIDADE para esta Empresa!!"_s);
    EXPECT_TRUE(vazio.isVisible());
    EXPECT_EQ(vazio.DBGrid1->model()->rowCount(), 0);

    // A code typed by hand is a bound value, never part of the statement.
    TFrmPesquisaDestino estranho;
    // Bound as a value, this text equals no entity code and finds nothing. Pasted into the
    // statement, its OR 1=1 would list the destinations of all entities.
    estranho.CodEntidade = u"1 OR 1=1"_s;
    caixas.clear();
    estranho.show();
    EXPECT_EQ(estranho.DBGrid1->model()->rowCount(), 0);
    EXPECT_FALSE(caixas.boxes().isEmpty());
}
