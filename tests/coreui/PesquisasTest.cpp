/*
 * Drives the lookup dialogs for entity groups, funds, bank accounts, application codes and cost
 * centres, plus the generic one, as a user would. Most tests build a dialog, find its parts by
 * object name and pass exibe an action that types, clicks and finally closes it. After that they
 * check the modal result and the record on which the dialog's dataset was left, since that is what
 * a caller reads. Some behaviour depends on state outside the dialog: session globals for accounts
 * and an ini file for a check box.
 */
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/Versao.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/platform/IniFile.h"
#include "coreui/GradePesquisa.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFLocalizaEmpGrupo.h"
#include "coreui/TFRMPESQEVENTO.h"
#include "coreui/TFrmPesquisaFundo.h"
#include "coreui/TFrmPesquisaVinculo.h"
#include "coreui/TFrmpesqconta.h"
#include "coreui/Tfrmpesquisa.h"
#include "tests/coreui/PesquisasFixture.h"
#include "widgets/ComponentTag.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvo;
using kvo::data::ClientDataSet;
using kvo::test::clica;
using kvo::test::clicaDuasVezes;
using kvo::test::componente;
using kvo::test::corDoItem;
using kvo::test::exibe;
using kvo::test::PesquisasTest;

namespace {

// Expected texts contain accented letters, so the literals must be read as UTF-8; reading them as
// Latin-1 would split each accent into two characters.
QString s(const char *texto)
{
    return QString::fromUtf8(texto);
}

QStringList titulos(QTableView *grade)
{
    QStringList t;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        t << grade->model()->headerData(c, Qt::Horizontal).toString();
    return t;
}

// The values of a field over the rows of a grid, in the grid's order.
QStringList coluna(GradePesquisa *grade, const QString &campo)
{
    QStringList v;
    // The column is found by field name, so the tests do not depend on the order of the grid's
    // columns.
    const int c = grade->colunaDoCampo(campo);
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        v << grade->model()->index(r, c).data().toString();
    return v;
}

// Index of the first row with that value, or -1 when there is none; callers check this before
// using it as a row.
int linhaDe(GradePesquisa *grade, const QString &campo, const QString &valor)
{
    return int(coluna(grade, campo).indexOf(valor));
}

// The texts of the tree: groups, and each code indented by two blanks.
QStringList textos(QTreeWidget *arvore)
{
    QStringList t;
    for (int g = 0; g < arvore->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *grupo = arvore->topLevelItem(g);
        t << grupo->text(0);
        for (int c = 0; c < grupo->childCount(); ++c)
            t << QStringLiteral("  ") + grupo->child(c)->text(0);
    }
    return t;
}

// Finds a node at any depth by its exact text, or gives nullptr. The text is the node's own,
// without the two blanks that textos puts before a code.
QTreeWidgetItem *noDe(QTreeWidget *arvore, const QString &texto)
{
    const auto achados = arvore->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.first();
}

} // namespace

// ---------------------------------------------------------------------------
// Entity groups and special funds: a plain list, the choice, the cancel.

TEST_F(PesquisasTest, EntityGroupLookupChoosesTheDoubleClickedGroup)
{
    TFLocalizaEmpGrupo f;
    EXPECT_EQ(f.windowTitle(), s("Entidades Contábeis Grupo"));
    auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
    auto *cds = componente<ClientDataSet>(&f, "cdsLocGrupo");
    // A missing component has already been reported by componente; stopping here avoids using the
    // null pointer.
    ASSERT_TRUE(grade && cds);
    const int r = exibe(f, [&] {
        // Checked inside the action because a child of a dialog that is not yet shown is never
        // visible.
        EXPECT_FALSE(componente<QPushButton>(&f, "BtnNovo")->isVisible());
        EXPECT_EQ(titulos(grade), (QStringList{s("GRUPO"), s("DESCRICAO")}));
        EXPECT_EQ(coluna(grade, s("GRUPO")), (QStringList{s("1"), s("2")}));
        // Row 1 holds group 2, the record expected after the dialog has closed.
        clicaDuasVezes(grade, grade->model()->index(1, 1));
    });
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(cds->fieldByName(s("GRUPO")).asInteger(), 2);
    EXPECT_EQ(cds->fieldByName(s("DESCRICAO")).asString(), s("PODER EXECUTIVO"));
}

TEST_F(PesquisasTest, FundLookupShowsCodeAndShortNameAndCancels)
{
    // The long name goes into a column the grid does not show; the test reads it from the dataset
    // after the choice.
    sql(s("INSERT INTO CADFUNDO (FUNDO, NOMEABREVIADO, NOME, EMPRESA) VALUES "
          "(2, 'FMAS', 'FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL', 1)"));
    {
        TFrmPesquisaFundo f;
        EXPECT_EQ(f.windowTitle(), s("Pesquisa de Fundos Especiais"));
        auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
        auto *cds = componente<ClientDataSet>(&f, "cdsLocFundo");
        ASSERT_TRUE(grade && cds);
        const int r = exibe(f, [&] {
            EXPECT_FALSE(componente<QPushButton>(&f, "BtnIncluir")->isVisible());
            EXPECT_EQ(titulos(grade), (QStringList{s("FUNDO"), s("NOMEABREVIADO")}));
            const int linha = linhaDe(grade, s("FUNDO"), s("2"));
            // A failed ASSERT leaves just this lambda, not the test. The dialog then stays open
            // until the guard in exibe closes it with -1, and the result check fails as well.
            ASSERT_GE(linha, 0);
            clica(grade, grade->model()->index(linha, 0));
            QTest::keyClick(grade, Qt::Key_Return); // Enter on this grid chooses nothing
            EXPECT_TRUE(f.isVisible());
            componente<QPushButton>(&f, "BtnOk")->click();
        });
        EXPECT_EQ(r, mrOk);
        EXPECT_EQ(cds->fieldByName(s("FUNDO")).asInteger(), 2);
        EXPECT_EQ(cds->fieldByName(s("NOME")).asString(), s("FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL"))
            << "the caller reads every column of the fund";
    }
    // Button and key must both give cancel. A new dialog is built for each, so neither sees the
    // state of the other.
    for (const char *saida : {"BtnCancela", "Esc"}) {
        SCOPED_TRACE(saida);
        TFrmPesquisaFundo f;
        const int r = exibe(f, [&] {
            // Wrapped in QByteArray to compare characters; == on two plain pointers would compare
            // addresses.
            if (QByteArray(saida) == "Esc")
                QTest::keyClick(&f, Qt::Key_Escape);
            else
                componente<QPushButton>(&f, saida)->click();
        });
        EXPECT_EQ(r, mrCancel);
    }
}

// ---------------------------------------------------------------------------
// Grid painting.

TEST_F(PesquisasTest, GridRowsAlternateByRecordNumberAndTheCurrentRowIsHighlighted)
{
    TFrmpesqconta f;
    auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
    ASSERT_TRUE(grade);
    exibe(f, [&] {
        // The loop below reads rows 0 to 3, so there must be at least four.
        ASSERT_GE(grade->model()->rowCount(), 4);
        clica(grade, grade->model()->index(2, 1));
        for (int linha = 0; linha < 4; ++linha) {
            SCOPED_TRACE(linha);
            // Records count from 1 and rows from 0, so row 0 is the odd record 1 and takes
            // corLinhaImpar, while rows 1 and 3 take corLinhaPar. Row 2 was clicked and shows the
            // selection colour instead of its own.
            const QColor esperada =
                linha == 2 ? QColor(corSelecionada) : QColor(linha % 2 == 0 ? corLinhaImpar : corLinhaPar);
            // Samples a column at the left, one in the middle and one further right, to show that
            // the colour covers the row and not just the clicked cell.
            for (int c : {0, 4, 7})
                EXPECT_EQ(corDoItem(grade, grade->model()->index(linha, c)).name(), esperada.name()) << c;
        }
        f.reject();
    });
    EXPECT_EQ(QColor(corLinhaImpar), QColor(0xEF, 0xEF, 0xE6)) << "$E6EFEF is blue E6, green EF, red EF";
    EXPECT_EQ(QColor(corSelecionada), QColor(0xF7, 0xDE, 0x9C));
}

// ---------------------------------------------------------------------------
// Bank accounts.

TEST_F(PesquisasTest, AccountLookupMatchesTheWholeEntityCode)
{
    // Entities 10 and 11 begin with the same digit as entity 1. If the filter compared only the
    // beginning of the code, accounts 91000 and 92000 would turn up under entity 1.
    sql(s("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (10, 'INSTITUTO DE PREVIDÊNCIA')"));
    sql(s("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (11, 'AUTARQUIA DE ÁGUA E ESGOTO')"));
    sql(s("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, CONTAC, RECUR, TIPO) VALUES "
          "('91000', 10, '001', '91000-1', 'BB - PREVIDÊNCIA', 'B')"));
    sql(s("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, CONTAC, RECUR, TIPO) VALUES "
          "('92000', 11, '104', '92000-2', 'CEF - ÁGUA E ESGOTO', 'B')"));
    struct Caso
    {
        const char *entidade;
        QStringList contas;
    } casos[] = {
        {"1", {s("100"), s("12345"), s("23456"), s("34567"), s("45678")}},
        {"10", {s("91000")}},
        {"2", {s("56789")}},
        {"",
         {s("100"), s("12345"), s("23456"), s("34567"), s("45678"), s("56789"), s("67890"), s("78901"), s("91000"),
          s("92000")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.entidade);
        // Set before the dialog is created, since the dialog takes its entity filter from this
        // global.
        CodigoEntidadeUnica = QString::fromLatin1(caso.entidade);
        TFrmpesqconta f;
        auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
        ASSERT_TRUE(grade);
        exibe(f, [&] {
            QStringList contas = coluna(grade, s("CONTA"));
            const QStringList recursos = coluna(grade, s("RECUR"));
            // The order is checked first, against a sorted copy of the same column. The account
            // codes are then sorted, so that the second comparison looks only at which accounts
            // are listed.
            QStringList ordenados = recursos;
            ordenados.sort();
            EXPECT_EQ(recursos, ordenados) << "rows are ordered by RECUR";
            contas.sort();
            EXPECT_EQ(contas, caso.contas);
            f.reject();
        });
    }
}

TEST_F(PesquisasTest, AccountLookupSearchesAccountCompleteAccountAndBank)
{
    TFrmpesqconta f;
    auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
    auto *conta = componente<QLineEdit>(&f, "EDITCONTA");
    auto *completa = componente<QLineEdit>(&f, "EDITCONTACOMPLETA");
    auto *banco = componente<QLineEdit>(&f, "EDITBANCO");
    auto *procurar = componente<QPushButton>(&f, "BtnProcurar");
    ASSERT_TRUE(grade && conta && completa && banco && procurar);
    EXPECT_EQ(f.windowTitle(), s("Pesquisa de contas"));
    EXPECT_EQ(conta->maxLength(), 16);
    EXPECT_EQ(completa->maxLength(), 16);
    EXPECT_EQ(banco->maxLength(), 3);
    // Filled fields must all match: "2" as complete account and "001" as bank leave 23456 alone.
    // The text with quotes has 12 characters, so it fits the field's 16 and reaches the search
    // whole, where it matches no account.
    struct Caso
    {
        const char *conta, *completa, *banco;
        QStringList esperadas;
    } casos[] = {
        {"123", "", "", {s("12345")}},
        {"", "6789", "", {s("67890")}}, // the complete account is matched from its start
        {"", "", "104", {s("34567"), s("78901")}},
        {"", "2", "001", {s("23456")}},
        {"1' OR '1'='1", "", "", {}},
        {"", "", "", {s("100"), s("12345"), s("23456"), s("34567"), s("45678"), s("56789"), s("67890"), s("78901")}},
    };
    exibe(f, [&] {
        EXPECT_EQ(titulos(grade),
                  (QStringList{s("BANCO"), s("CONTA"), s("CONTA COMPLETA"), s("EMPRESA"), s("RECUR"), s("DEBIT"),
                               s("CREDI"), s("SALDO"), s("BALCO"), s("TIPO"), s("VINGRUPO"), s("VINCODIGO")}));
        for (const Caso &caso : casos) {
            SCOPED_TRACE(std::string(caso.conta) + "|" + caso.completa + "|" + caso.banco);
            conta->clear();
            completa->clear();
            banco->clear();
            // Typed key by key, so the field's length limit applies as it does for a user.
            QTest::keyClicks(conta, QString::fromUtf8(caso.conta));
            QTest::keyClicks(completa, QString::fromUtf8(caso.completa));
            QTest::keyClicks(banco, QString::fromUtf8(caso.banco));
            QTest::mouseClick(procurar, Qt::LeftButton);
            QStringList contas = coluna(grade, s("CONTA"));
            // Sorted because the grid orders its rows by another column, while the expected lists
            // are in code order.
            contas.sort();
            EXPECT_EQ(contas, caso.esperadas);
            EXPECT_TRUE(f.isVisible());
        }
        // A click on a title orders by that column, a second click the other way.
        const int c = grade->colunaDoCampo(s("CONTA"));
        // Five pixels inside the title, away from the section's edge, where a click could be taken
        // for resizing.
        QTest::mouseClick(grade->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grade->horizontalHeader()->sectionViewportPosition(c) + 5, 5));
        EXPECT_EQ(coluna(grade, s("CONTA")).first(), s("100"));
        QTest::mouseClick(grade->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grade->horizontalHeader()->sectionViewportPosition(c) + 5, 5));
        // Codes are compared as text, so the reversed order starts with 78901 and 100 goes to the
        // end.
        EXPECT_EQ(coluna(grade, s("CONTA")).first(), s("78901"));
        f.reject();
    });
}

// Three lookups in a row, linked by the global UltimaContaPesquisada. The first stores a choice,
// the second opens on it and cancels, and the third shows that a search text set by the caller
// comes before the remembered account.
TEST_F(PesquisasTest, AccountLookupReopensOnTheLastChosenAccount)
{
    {
        TFrmpesqconta f;
        auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
        auto *cds = componente<ClientDataSet>(&f, "cdsLocDescon");
        ASSERT_TRUE(grade && cds);
        const int r = exibe(f, [&] {
            const int linha = linhaDe(grade, s("CONTA"), s("12345"));
            ASSERT_GE(linha, 0);
            clica(grade, grade->model()->index(linha, 2));
            // Return on this grid confirms the current row, unlike in the fund lookup, where it
            // chooses nothing.
            QTest::keyClick(grade, Qt::Key_Return);
        });
        EXPECT_EQ(r, mrOk);
        EXPECT_EQ(cds->fieldByName(s("CONTA")).asString(), s("12345"));
        EXPECT_EQ(cds->fieldByName(s("CONTAC")).asString(), s("12345-6"));
        EXPECT_EQ(cds->fieldByName(s("EMPRESA")).asInteger(), 1);
        EXPECT_EQ(UltimaContaPesquisada, s("12345"));
    }
    {
        TFrmpesqconta f;
        auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
        auto *cds = componente<ClientDataSet>(&f, "cdsLocDescon");
        const int r = exibe(f, [&] {
            EXPECT_EQ(cds->fieldByName(s("CONTA")).asString(), s("12345"));
            EXPECT_EQ(grade->currentIndex().row(), linhaDe(grade, s("CONTA"), s("12345")));
            // Moves off the remembered account before cancelling, to prove that only a confirmed
            // row is stored.
            QTest::keyClick(grade, Qt::Key_Down);
            componente<QPushButton>(&f, "BtnCancela")->click();
        });
        EXPECT_EQ(r, mrCancel);
        EXPECT_EQ(UltimaContaPesquisada, s("12345")) << "a cancelled lookup keeps the last choice";
    }
    {
        // A caller that fills the account first gets that search.
        TFrmpesqconta f;
        auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
        f.EDITCONTA->setText(s("567"));
        const int r = exibe(f, [&] {
            // 34567 and 45678 also contain 567, but the account is matched from its start, so
            // 56789 is the one row left.
            EXPECT_EQ(coluna(grade, s("CONTA")), QStringList{s("56789")});
            clicaDuasVezes(grade, grade->model()->index(0, 0));
        });
        EXPECT_EQ(r, mrOk);
        EXPECT_EQ(UltimaContaPesquisada, s("56789"));
    }
}

// ---------------------------------------------------------------------------
// The generic lookup.

TEST(TfrmpesquisaTabela, TableOfASelectLeavesItsOrderOut)
{
    // The result runs from the first FROM outside parentheses up to an ORDER BY that is outside
    // both quotes and parentheses. So the subquery's "from u" is skipped, and the ordering inside
    // "in (...)" stays in the result. FROM must be a whole word: "fromage" does not count. A
    // select without FROM gives an empty text.
    struct Caso
    {
        const char *sql, *tabela;
    } casos[] = {
        {"select * from foninduso", "foninduso"},
        {"SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY NOME", "TABEMPRESA"},
        {"select * From fongrupo\norder  by 2 desc", "fongrupo"},
        {"select a from t where b = 'x order by y' order by a", "t where b = 'x order by y'"},
        {"select (select max(x) from u) as m from t where c in (select c from v order by c)",
         "t where c in (select c from v order by c)"},
        {"select fromage from queijo", "queijo"},
        {"select 1", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Tfrmpesquisa::tabelaDaConsulta(QString::fromLatin1(c.sql)), QString::fromLatin1(c.tabela)) << c.sql;
}

TEST_F(PesquisasTest, GenericLookupSearchesTheFirstNameOrDescriptionColumn)
{
    // Both queries must give the same lists. The second one's descending order by code is dropped,
    // because the rows come sorted by description.
    struct Caso
    {
        const char *consulta;
    } consultas[] = {{"select * from foninduso"}, {"select * from foninduso order by foninduso desc"}};
    // A semicolon splits the text: the first part must begin the description and the next may
    // stand anywhere in it. "oper" alone finds nothing, since no description starts with it, but
    // "contra;oper" finds one. Blanks around a part are ignored, so " n ; contra" finds the
    // description that starts with N and contains CONTRA. Case does not matter.
    struct Busca
    {
        const char *texto;
        QStringList descricoes;
    } buscas[] = {
        {"contra", {s("CONTRAPARTIDA DE CONVÊNIOS"), s("CONTRAPARTIDA DE OPERAÇÕES DE CRÉDITO")}},
        {"contra;oper", {s("CONTRAPARTIDA DE OPERAÇÕES DE CRÉDITO")}},
        {" n ; contra", {s("NÃO DESTINADO À CONTRAPARTIDA")}},
        {"oper", {}},
        {"x' or 1=1 --", {}},
        {"",
         {s("CONTRAPARTIDA DE CONVÊNIOS"), s("CONTRAPARTIDA DE OPERAÇÕES DE CRÉDITO"),
          s("NÃO DESTINADO À CONTRAPARTIDA")}},
    };
    for (const Caso &caso : consultas) {
        SCOPED_TRACE(caso.consulta);
        Tfrmpesquisa f;
        EXPECT_EQ(f.windowTitle(), s("Pesquisa..."));
        auto *query1 = componente<ClientDataSet>(&f, "query1");
        auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
        auto *busca = componente<QLineEdit>(&f, "EditPesquisa");
        ASSERT_TRUE(query1 && grade && busca);
        EXPECT_TRUE(busca->toolTip().contains(u';'));
        // Closed before the command is changed and opened again afterwards, so that the dialog
        // finds the caller's query active when it is shown.
        query1->close();
        query1->setCommandText(QString::fromLatin1(caso.consulta));
        query1->open();
        setTag(&f, 8);
        const int r = exibe(f, [&] {
            // The caller set none of these three; the dialog worked them out from the query. The
            // table keeps the spelling of the select, without its ORDER BY.
            EXPECT_EQ(f.CAMPO, s("DESCRICAO"));
            EXPECT_EQ(f.TABELA, s("foninduso"));
            EXPECT_EQ(f.MostraCampos, s(" * "));
            EXPECT_EQ(coluna(grade, s("DESCRICAO")), buscas[5].descricoes) << "Tag 8 searched at once";
            for (const Busca &b : buscas) {
                SCOPED_TRACE(b.texto);
                busca->clear();
                QTest::keyClicks(busca, QString::fromUtf8(b.texto));
                QTest::keyClick(busca, Qt::Key_Return);
                EXPECT_EQ(coluna(grade, s("DESCRICAO")), b.descricoes);
            }
            // No search may bring up a box, including those that find nothing and the one with a
            // quote in it.
            EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'\n').toStdString();
            // The last search is repeated through the button, so the full list is back. Its row 1
            // is CONTRAPARTIDA DE OPERAÇÕES DE CRÉDITO, whose code is the 2 expected below.
            busca->clear();
            componente<QPushButton>(&f, "BtnPesquisar")->click();
            clicaDuasVezes(grade, grade->model()->index(1, 0));
        });
        EXPECT_EQ(r, mrOk);
        EXPECT_EQ(query1->fieldByName(s("FONINDUSO")).asString(), s("2"));
    }
}

TEST_F(PesquisasTest, GenericLookupDefaultsAndCallerFields)
{
    {
        // The default select of the entities, with its own ORDER BY; no Tag 8,
        // so nothing is searched before the user asks.
        Tfrmpesquisa f;
        auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
        auto *busca = componente<QLineEdit>(&f, "EditPesquisa");
        const int r = exibe(f, [&] {
            EXPECT_FALSE(f.query1->isActive());
            QTest::keyClicks(busca, s("c"));
            QTest::keyClick(busca, Qt::Key_Return);
            EXPECT_EQ(f.CAMPO, s("NOME"));
            // Found by its first letter, although the user typed a small unaccented "c".
            EXPECT_EQ(coluna(grade, s("NOME")), QStringList{s("CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE")});
            QTest::keyClick(grade, Qt::Key_Return);
        });
        EXPECT_EQ(r, mrOk);
        EXPECT_EQ(f.query1->fieldByName(s("EMPRESA")).asInteger(), 2);
    }
    {
        // Fields set by the caller: the shown columns, the table and the column.
        Tfrmpesquisa f;
        auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
        f.MostraCampos = s("FONINDUSO, DESCRICAO");
        // The table text may carry a condition of its own. The search has to add to it, not
        // replace it: code 0 stays out of both lists below.
        f.TABELA = s("FONINDUSO WHERE FONINDUSO <> '0'");
        f.CAMPO = s("DESCRICAO");
        setTag(&f, 8);
        exibe(f, [&] {
            EXPECT_EQ(coluna(grade, s("FONINDUSO")), (QStringList{s("1"), s("2")}));
            // With nothing before the semicolon, the beginning is free and "opera" may stand
            // anywhere, which leaves code 2.
            f.EditPesquisa->setText(s(";opera"));
            f.Pesquisar();
            EXPECT_EQ(coluna(grade, s("FONINDUSO")), QStringList{s("2")});
            EXPECT_EQ(titulos(grade), (QStringList{s("FONINDUSO"), s("DESCRICAO")}));
            f.reject();
        });
    }
}

// A text longer than the column, or with characters the database's code page
// lacks, is refused before the query, naming the cause; the list stays.
TEST_F(PesquisasTest, GenericLookupChecksTheSearchTextBeforeTheQuery)
{
    Tfrmpesquisa f;
    auto *grade = componente<GradePesquisa>(&f, "DBGrid1");
    f.MostraCampos = s("FONINDUSO, DESCRICAO");
    f.TABELA = s("FONINDUSO");
    f.CAMPO = s("DESCRICAO");
    setTag(&f, 8);
    exibe(f, [&] {
        // Taken after the automatic first search; a refused text must leave exactly this list in
        // the grid.
        const QStringList todas = coluna(grade, s("DESCRICAO"));
        ASSERT_EQ(todas.size(), 3);
        // The limit is read from the field itself, so the long text is one character over it
        // whatever the column's size.
        const int tamanho = f.query1->fieldByName(s("DESCRICAO")).size();
        ASSERT_GT(tamanho, 0);
        const struct
        {
            QString texto;
            QString causa;
        } casos[] = {
            {QString(tamanho + 1, u'A'), s("longo demais: tem %1 caracteres e o campo pesquisado aceita no máximo %2")
                                             .arg(tamanho + 1)
                                             .arg(tamanho)},
            {s("contra ☃"), s("caracteres que o banco de dados não guarda (☃)")},
        };
        for (const auto &c : casos) {
            SCOPED_TRACE(c.texto.toStdString());
            // Without this the second case would see two boxes, its own and the one from the first
            // case.
            caixas.clear();
            f.EditPesquisa->setText(c.texto);
            f.Pesquisar();
            ASSERT_EQ(caixas.boxes().size(), 1);
            EXPECT_EQ(caixas.boxes()[0].caption, s("Pesquisa"));
            EXPECT_TRUE(caixas.texts()[0].contains(c.causa)) << caixas.texts()[0].toStdString();
            EXPECT_EQ(coluna(grade, s("DESCRICAO")), todas);
        }
        f.reject();
    });
}

TEST_F(PesquisasTest, GenericLookupStaysOpenWhenTheDatabaseRefusesTheSearch)
{
    Tfrmpesquisa f;
    // Table and column are both given, so the dialog has nothing to derive. The statement goes to
    // the database and fails there.
    f.TABELA = s("TABELA_QUE_NAO_EXISTE");
    f.CAMPO = s("NOME");
    const int r = exibe(f, [&] {
        componente<QPushButton>(&f, "BtnPesquisar")->click();
        EXPECT_FALSE(caixas.boxes().isEmpty()) << "the error reaches the user";
        // The error must not close the dialog; the user can still correct the search or cancel.
        EXPECT_TRUE(f.isVisible());
        componente<QPushButton>(&f, "BtnCancela")->click();
    });
    EXPECT_EQ(r, mrCancel);
}

// ---------------------------------------------------------------------------
// Application codes.

TEST_F(PesquisasTest, ApplicationCodeTreeShowsCodesInUseUnlessUnchecked)
{
    TFrmPesquisaVinculo f;
    EXPECT_EQ(f.windowTitle(), s("Pesquisa de Vínculos"));
    auto *arvore = componente<QTreeWidget>(&f, "TreeView1");
    auto *marca = componente<QCheckBox>(&f, "ChkSomenteUsados");
    auto *busca = componente<QLineEdit>(&f, "EditPesquisa");
    ASSERT_TRUE(arvore && marca && busca);
    // Groups and codes as shown while the box is checked. Code 002 020 is missing because no
    // record uses it.
    const QStringList emUso{s("001   RECURSOS PRÓPRIOS"), s("  001 000   GERAL"), s("002   TRANSFERÊNCIAS DA UNIÃO"),
                            s("  002 001   ATENÇÃO PRIMÁRIA - PISO FIXO"),
                            s("  002 019   ENFRENTAMENTO DA EMERGÊNCIA - COVID-19")};
    const int r = exibe(f, [&] {
        // Waits for up to five seconds until the window is active, so that the checks do not run
        // ahead of what the dialog does when it opens.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.isActiveWindow(); }, 5000));
        EXPECT_TRUE(marca->isChecked());
        EXPECT_EQ(textos(arvore), emUso);
        EXPECT_TRUE(arvore->topLevelItem(1)->isExpanded());

        // Aimed at the box at the left edge. The middle of a wide check box can lie beyond its
        // text, where a click does not toggle it.
        QTest::mouseClick(marca, Qt::LeftButton, {}, QPoint(5, marca->height() / 2));
        EXPECT_FALSE(marca->isChecked());
        QStringList todos = emUso;
        // Appending is enough, since 020 is the last code of the last group.
        todos << s("  002 020   PROGRAMA SAÚDE NA ESCOLA");
        EXPECT_EQ(textos(arvore), todos) << "a code nothing uses shows once unchecked";

        // The name must begin with "e" and contain "covid". Group 001 has no match and disappears,
        // while group 002 stays as the parent of its one match.
        QTest::keyClicks(busca, s("e;covid"));
        QTest::keyClick(busca, Qt::Key_Return);
        EXPECT_EQ(textos(arvore), (QStringList{s("002   TRANSFERÊNCIAS DA UNIÃO"),
                                               s("  002 019   ENFRENTAMENTO DA EMERGÊNCIA - COVID-19")}));
        busca->clear();
        componente<QPushButton>(&f, "BtnPesquisar")->click();
        // Clearing the text brings back the unchecked list with 002 020, so the search keeps to
        // the state of the box.
        EXPECT_EQ(textos(arvore), todos);
        componente<QPushButton>(&f, "BtnCancela")->click();
    });
    EXPECT_EQ(r, mrCancel);
}

TEST_F(PesquisasTest, ApplicationCodeGroupNodeMovesToItsFirstCodeAndTheChoicePositionsTheDataset)
{
    TFrmPesquisaVinculo f;
    auto *arvore = componente<QTreeWidget>(&f, "TreeView1");
    auto *cds = componente<ClientDataSet>(&f, "cdsLocVinculo");
    ASSERT_TRUE(arvore && cds);
    const int r = exibe(f, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.isActiveWindow(); }, 5000));
        QTreeWidgetItem *grupo = arvore->topLevelItem(1);
        clica(arvore, arvore->indexFromItem(grupo));
        // The move from the group to its first code may come after the click has returned, so the
        // test lets the event loop run until it happens.
        ASSERT_TRUE(QTest::qWaitFor([&] { return arvore->currentItem() == grupo->child(0); }, 2000));
        EXPECT_EQ(cds->fieldByName(s("VINGRUPO")).asString(), s("002"));
        EXPECT_EQ(cds->fieldByName(s("VINCODIGO")).asString(), s("001"));

        // Painting: the group on its own colour, the selected code highlighted.
        QTest::qWait(20);
        EXPECT_EQ(corDoItem(arvore, arvore->indexFromItem(arvore->topLevelItem(0))).name(), QColor(corGrupo).name());
        EXPECT_EQ(corDoItem(arvore, arvore->indexFromItem(grupo->child(0))).name(), QColor(corSelecionada).name());

        // The second code of group 002 is 019. The dataset must follow the click at once, before
        // anything is confirmed.
        clica(arvore, arvore->indexFromItem(grupo->child(1)));
        EXPECT_EQ(cds->fieldByName(s("VINCODIGO")).asString(), s("019"));
        QTest::keyClick(arvore, Qt::Key_Return);
    });
    EXPECT_EQ(r, mrOk);
    // Read after the dialog has closed: the dataset must still stand on the confirmed code.
    EXPECT_EQ(cds->fieldByName(s("VINGRUPO")).asString(), s("002"));
    EXPECT_EQ(cds->fieldByName(s("VINCODIGO")).asString(), s("019"));
    EXPECT_EQ(cds->fieldByName(s("VINCODIGONOME")).asString(), s("ENFRENTAMENTO DA EMERGÊNCIA - COVID-19"));

    // A double click on a group confirms its first code.
    TFrmPesquisaVinculo g;
    auto *arvore2 = componente<QTreeWidget>(&g, "TreeView1");
    EXPECT_EQ(exibe(g,
                    [&] {
                        ASSERT_TRUE(QTest::qWaitFor([&] { return g.isActiveWindow(); }, 5000));
                        // The group itself is no valid choice, so its first code, 001 000, is
                        // taken and the dialog closes with OK.
                        clicaDuasVezes(arvore2, arvore2->indexFromItem(arvore2->topLevelItem(0)));
                    }),
              mrOk);
    EXPECT_EQ(g.cdsLocVinculo->fieldByName(s("VINGRUPO")).asString(), s("001"));
    EXPECT_EQ(g.cdsLocVinculo->fieldByName(s("VINCODIGO")).asString(), s("000"));
}

TEST_F(PesquisasTest, ApplicationCodeConfirmWithoutAChoiceAsksForOne)
{
    TFrmPesquisaVinculo f;
    auto *arvore = componente<QTreeWidget>(&f, "TreeView1");
    const int r = exibe(f, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.isActiveWindow(); }, 5000));
        // No name matches this text, so the tree becomes empty and there is nothing to confirm.
        f.EditPesquisa->setText(s("nada assim"));
        componente<QPushButton>(&f, "BtnPesquisar")->click();
        EXPECT_EQ(arvore->topLevelItemCount(), 0);
        componente<QPushButton>(&f, "BtnConfirmar")->click();
        // Confirming without a choice shows one box and leaves the dialog open; it takes the
        // cancel button to close it.
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_EQ(caixas.boxes()[0].caption, s("Atenção"));
        EXPECT_EQ(caixas.boxes()[0].text, s("Clique duas vezes sobre o grupo e escolha o vínculo!"));
        EXPECT_EQ(caixas.boxes()[0].buttons, MessageButtons(MessageButton::Ok));
        componente<QPushButton>(&f, "BtnCancela")->click();
    });
    EXPECT_EQ(r, mrCancel);
}

TEST_F(PesquisasTest, ApplicationCodeOfAnotherWidthIsNeverTakenForAnotherCode)
{
    // "0001" would read as code "000", which exists in the same group.
    inst.destroiTdm();
    // Widens the code column so that a code of four characters can be stored. The primary key on
    // that column is dropped first and put back afterwards, with a commit after each of the first
    // two steps so that the next one builds on it.
    inst.execIsql(s("ALTER TABLE VINCODIGO DROP CONSTRAINT PK_VINCODIGO; COMMIT; "
                    "ALTER TABLE VINCODIGO ALTER VINCODIGO TYPE VARCHAR(6); COMMIT; "
                    "ALTER TABLE VINCODIGO ADD CONSTRAINT PK_VINCODIGO PRIMARY KEY (VINGRUPO, VINCODIGO);"));
    // The pointer must be renewed, because sql() goes through it and the old data module is gone.
    // Creating the module can show its notice again, hence the clear() that follows.
    tdm = inst.criaTdm();
    caixas.clear();
    sql(s("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '0001', 'CÓDIGO LONGO')"));
    TFrmPesquisaVinculo f;
    auto *arvore = componente<QTreeWidget>(&f, "TreeView1");
    auto *cds = componente<ClientDataSet>(&f, "cdsLocVinculo");
    ASSERT_TRUE(arvore && cds);
    const int r = exibe(f, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.isActiveWindow(); }, 5000));
        // Nothing uses the new code, so it is listed only once the box is unchecked.
        f.ChkSomenteUsados->setChecked(false);
        QTreeWidgetItem *longo = noDe(arvore, s("001 0001   CÓDIGO LONGO"));
        ASSERT_NE(longo, nullptr) << textos(arvore).join(u'\n').toStdString();
        QTreeWidgetItem *outro = noDe(arvore, s("002 019   ENFRENTAMENTO DA EMERGÊNCIA - COVID-19"));
        // Puts the dataset on 019 first. The click on the long code must then leave it there, and
        // not move it to 000 or another code of the usual width.
        clica(arvore, arvore->indexFromItem(outro));
        clica(arvore, arvore->indexFromItem(longo));
        EXPECT_FALSE(f.escolhido());
        EXPECT_EQ(cds->fieldByName(s("VINCODIGO")).asString(), s("019")) << "the dataset stays where it was";
        QTest::keyClick(arvore, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible()) << "nothing was chosen";
        // Return with nothing chosen asks for a choice, which gives the one box counted here.
        EXPECT_EQ(caixas.boxes().size(), 1);
        f.reject();
    });
    EXPECT_EQ(r, mrCancel);
}

// ---------------------------------------------------------------------------
// Cost centres.

TEST_F(PesquisasTest, CostCentreLookupSearchesByNameAndCategory)
{
    TFRMPESQEVENTO f;
    EXPECT_EQ(f.windowTitle(), s("Pesquisa de Centro de Custo"));
    auto *arvore = componente<QTreeWidget>(&f, "TreeView1");
    auto *nome = componente<QLineEdit>(&f, "EditNome");
    auto *categoria = componente<QLineEdit>(&f, "EditCategoria");
    auto *cds = componente<ClientDataSet>(&f, "cdsLocEvento");
    ASSERT_TRUE(arvore && nome && categoria && cds);
    // Groups and events are sorted by name: ALMOXARIFADO comes before FROTA, although its code 002
    // is the higher one.
    const QStringList todos{s("001   ADMINISTRAÇÃO"), s("  001 002   ALMOXARIFADO CENTRAL"),
                            s("  001 001   FROTA MUNICIPAL"), s("002   SAÚDE"), s("  002 001   UBS CENTRAL")};
    const int r = exibe(f, [&] {
        // Activating the dialog loads the events again and runs the search.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.isActiveWindow(); }, 5000));
        // Activation also replaces the title checked above with the program's name and version.
        EXPECT_EQ(f.windowTitle(), VersaoExecutavel(s("Contas")));
        EXPECT_TRUE(f.windowTitle().startsWith(s("Contas (")));
        // The field has an input mask, so even when empty it shows the separators with blanks
        // between them.
        EXPECT_EQ(categoria->displayText(), s(" . .  .  .  "));
        EXPECT_EQ(textos(arvore), todos) << "ordered by group name and event name";

        // The name follows the same semicolon rule as the other lookups, and the category is
        // matched from its start: "3" covers 339030 and 339039, "4" neither. With both filled, an
        // event must satisfy both, so ";central" with "3" leaves out FROTA MUNICIPAL.
        struct Caso
        {
            const char *nome, *categoria;
            QStringList nos;
        } casos[] = {
            {"frota", "", {s("001   ADMINISTRAÇÃO"), s("  001 001   FROTA MUNICIPAL")}},
            {"", "339039", {s("002   SAÚDE"), s("  002 001   UBS CENTRAL")}},
            {"",
             "339030",
             {s("001   ADMINISTRAÇÃO"), s("  001 002   ALMOXARIFADO CENTRAL"), s("  001 001   FROTA MUNICIPAL")}},
            {";central",
             "3",
             {s("001   ADMINISTRAÇÃO"), s("  001 002   ALMOXARIFADO CENTRAL"), s("002   SAÚDE"),
              s("  002 001   UBS CENTRAL")}},
            {"", "4", {}},
            {"", "", todos},
        };
        for (const Caso &caso : casos) {
            SCOPED_TRACE(std::string(caso.nome) + "|" + caso.categoria);
            nome->clear();
            categoria->clear();
            QTest::keyClicks(nome, QString::fromUtf8(caso.nome));
            // In a masked field, typing starts at the cursor. Moving it to the start makes the
            // digits fill the first positions.
            categoria->setCursorPosition(0);
            QTest::keyClicks(categoria, QString::fromLatin1(caso.categoria));
            // Return is pressed in the category field when the case has a category and otherwise
            // in the name field, so both are shown to start the search.
            QTest::keyClick(caso.categoria[0] ? categoria : nome, Qt::Key_Return);
            EXPECT_EQ(textos(arvore), caso.nos);
        }

        QTreeWidgetItem *saude = arvore->topLevelItem(1);
        clica(arvore, arvore->indexFromItem(saude));
        // A click on the group moves on to its first code, as in the application code tree, and
        // may do so a moment later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return arvore->currentItem() == saude->child(0); }, 2000));
        EXPECT_EQ(cds->fieldByName(s("EVGRUPO")).asString(), s("002"));
        // The second event of the first group is FROTA MUNICIPAL, whose code is 001 because the
        // order is by name.
        clicaDuasVezes(arvore, arvore->indexFromItem(arvore->topLevelItem(0)->child(1)));
    });
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(cds->fieldByName(s("EVGRUPO")).asString(), s("001"));
    EXPECT_EQ(cds->fieldByName(s("EVCODIGO")).asString(), s("001"));
    EXPECT_EQ(cds->fieldByName(s("EVNOME")).asString(), s("FROTA MUNICIPAL"));
}

TEST_F(PesquisasTest, CostCentreCheckBoxIsKeptInCorfocoIni)
{
    const QString arquivo = inst.pastaPrograma() + s("corfoco.ini");
    ASSERT_EQ(TFRMPESQEVENTO::arquivoConfiguracao(), arquivo);
    // The first block depends on there being no file yet, so the test stops here if one exists.
    ASSERT_FALSE(QFile::exists(arquivo));
    {
        // Without the file the box keeps what the caller set.
        TFRMPESQEVENTO f;
        auto *marca = componente<QCheckBox>(&f, "ChkFiltrarFicha");
        ASSERT_TRUE(marca);
        EXPECT_EQ(marca->text(), s("Sempre Filtrar pela Ficha"));
        marca->setChecked(true);
        exibe(f, [&] {
            EXPECT_TRUE(marca->isChecked());
            componente<QPushButton>(&f, "BtnCancela")->click();
        });
        // The state is written even though the dialog was cancelled; it is a preference and not
        // part of the choice.
        EXPECT_EQ(IniFile::read(arquivo, u"LOCEVENTO", u"CATEC"), s("TRUE"));
    }
    {
        TFRMPESQEVENTO f;
        auto *marca = componente<QCheckBox>(&f, "ChkFiltrarFicha");
        // Still unchecked after construction, since the stored value is read when the dialog is
        // shown.
        EXPECT_FALSE(marca->isChecked());
        exibe(f, [&] {
            EXPECT_TRUE(marca->isChecked()) << "read from corfoco.ini on show";
            QTest::mouseClick(marca, Qt::LeftButton, {}, QPoint(5, marca->height() / 2));
            f.reject();
        });
        // Closing with reject() stores the new state too, so the TRUE of the first block is
        // overwritten.
        EXPECT_EQ(IniFile::read(arquivo, u"LOCEVENTO", u"CATEC"), s("FALSE"));
    }
    {
        // The value is compared with its case: the small letters written here do not count as
        // TRUE.
        IniFile::write(arquivo, u"LOCEVENTO", u"CATEC", s("true"));
        TFRMPESQEVENTO f;
        auto *marca = componente<QCheckBox>(&f, "ChkFiltrarFicha");
        // Checked beforehand so that the test proves something: reading the file has to clear the
        // box, not merely leave it alone.
        marca->setChecked(true);
        exibe(f, [&] {
            EXPECT_FALSE(marca->isChecked()) << "only TRUE checks it";
            f.reject();
        });
    }
}
