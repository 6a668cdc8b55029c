/*
 * Checks the grouped revenue and expense comparisons, from the choice of grouping fields to the
 * printed PDF. escolhe() puts a scope, an entity or group, February 2026 and the grouping fields
 * on a data module; a test may then change single filters before monta() fills CdsRelatorio, which
 * linhas() turns into text for comparison. The refusals of monta() are read from the text it
 * returns, those of the forms from the boxes gathered in caixas. Revenue and expense modules share
 * the member names that escolhe() writes, which lets one helper serve both.
 */
#include "app/demo/UsuariosDemo.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/Connection.h"
#include "reports/MoldeGerencial.h"
#include "reports/TDmCompDespesaAgrupada.h"
#include "reports/TDmCompReceitaAgrupada.h"
#include "reports/TFrmCompDespesaAgrupada.h"
#include "reports/TFrmCompReceitaAgrupada.h"
#include "reports/comum/TdmRelatorios.h"
#include "tests/reports/TesteGerencial.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInstalacao.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;
using gerencial::EscolhaEscopo;

namespace {

// Entity 19 and its group 19 with three revenue sheets; group 20 has no
// entity. Period of the tests: February 2026.
const char *Fixture = R"(
INSERT INTO TABEMPRESA (EMPRESA, NOME, ENDERECO, CGC, MNOME) VALUES (19, 'FUNDO DE TESTE', 'RUA DO TESTE, 19',
  '11.222.333/0001-81', 'T');
INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (19, 'GRUPO DE TESTE');
INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (20, 'GRUPO VAZIO');
INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (19, 19);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONCODIGO, FONGRUPO, TIPO, VINGRUPO, VINCODIGO, TOTOR)
  VALUES (1901, 19, 'N', '1.1.1.2.50.0.1', '0100', '01', 'TRI', '001', '000', 1000.00);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONCODIGO, FONGRUPO, TIPO, VINGRUPO, VINCODIGO, TOTOR)
  VALUES (1902, 19, 'N', '1.7.1.1.51.1.1', '0100', '01', 'TRA', '001', '000', 500.00);
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONCODIGO, FONGRUPO, TIPO, VINGRUPO, VINCODIGO, TOTOR)
  VALUES (1903, 19, 'N', '1.7.5.1.50.0.1', '0118', '02', 'TRA', '002', '001', 2000.00);
INSERT INTO RECALP (REG, FICHA, DTLAN, VALOR) VALUES (1901, 1901, '2026-02-10', 200.00);
INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (1901, 1901, '2026-01-15', 100.00);
INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (1902, 1901, '2026-02-20', 300.00);
INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (1903, 1901, '2026-04-01', 50.00);
INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (1904, 1902, '2026-02-05', 700.00);
COMMIT;
)";

// Three expense sheets of entity 19: one project with three actions (the
// name table must not multiply the sheets), committed, liquidated and paid
// in January and February 2026.
const char *FixtureDespesa = R"(
INSERT INTO TABACAO (PROJATIV, ACAO, NOME) VALUES ('2901', '0001', 'ACAO UM');
INSERT INTO TABACAO (PROJATIV, ACAO, NOME) VALUES ('2901', '0002', 'ACAO DOIS');
INSERT INTO TABACAO (PROJATIV, ACAO, NOME) VALUES ('2901', '0003', 'ACAO TRES');
INSERT INTO TABACAO (PROJATIV, ACAO, NOME) VALUES ('2902', '0001', 'SAUDE BASICA');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, CFPRO, DOTAC) VALUES (1951, 19, 'N', '04', '04.122.0001.2901.0001',
  1000.00);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, CFPRO, DOTAC) VALUES (1952, 19, 'N', '04', '04.122.0001.2901.0002',
  500.00);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, CFPRO, DOTAC) VALUES (1953, 19, 'N', '10', '10.301.0002.2902.0001',
  2000.00);
INSERT INTO DESALD (REG, FICHA, DTLAN, VALOR) VALUES (1951, 1951, '2026-02-10', 200.00);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (19501, 1951, '2026-01-10', 300.00);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (19502, 1951, '2026-02-05', 400.00);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (19503, 1953, '2026-02-15', 1000.00);
INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (19504, 1953, '2026-03-15', 90.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (19501, 1, '2026-02-01', 300.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (19503, 1, '2026-02-20', 600.00);
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, VALOR, DTLAN) VALUES (19501, 19501, 300.00, '2026-02-03');
COMMIT;
)";

// Both modules are tested on the same entity 19, so a new sheet added for it changes the expected
// rows and totals of several tests at once.
class GerenciaisTest : public test::TesteGerencial
{
protected:
    // The expense sheets name entity 19, which the first script inserts, so the scripts are joined
    // in this order.
    GerenciaisTest()
        : TesteGerencial(QString::fromUtf8(Fixture) + QString::fromUtf8(FixtureDespesa))
    {}
    // The defaults choose entity 19 alone. A test that needs another filter sets it after this
    // call, since the scope, the dates and the fields are overwritten here.
    template <class Modulo>
    static void escolhe(Modulo &m, QStringList campos, int escopo = 1, const QString &codigo = u"19"_s)
    {
        // The code goes to the group field for scope 2 and to the entity field for any other, the
        // consolidated scope 0 included. The choice yields the member itself, so the assignment
        // writes into the module.
        m.REntidade = escopo;
        (escopo == 2 ? m.EdGrupo : m.EditEmpresa) = codigo;
        // The dates are given as typed text, day first, which lets other tests pass blanks or
        // impossible dates through the same fields.
        m.DataInicial = u"01/02/2026"_s;
        m.DataFinal = u"28/02/2026"_s;
        // The order of this list is the order of the key's parts, and its last field supplies the
        // name of the row.
        m.List_Destino = std::move(campos);
    }
    // The result rows as "GRUPO|NOME|ini|atual|mes|acum|saldo".
    static QStringList linhas(TDmCompReceitaAgrupada &m)
    {
        // The class name is needed: the overloads declared here hide the base's helper of the same
        // name, and a plain call would not find it.
        return TesteGerencial::linhas(m.CdsRelatorio, {"GRUPO", "NOME"},
                                      {"ORCADA_INICIAL", "ORCADA_ATUAL", "MES", "ACUMULADO", "TOTAL"});
    }
    // The result rows as "GRUPO|NOME|dotacao atual|emp mes|emp acum|liq mes|
    // liq acum|pago mes|pago acum|a pagar|saldo".
    static QStringList linhas(TDmCompDespesaAgrupada &m)
    {
        // Committed, liquidated and paid come in pairs, the period first and the year to date
        // after it, followed by what is left to pay and the balance.
        return TesteGerencial::linhas(
            m.CdsRelatorio, {"GRUPO", "NOME"},
            {"DOTACATUAL", "EMPMES", "EMPATUAL", "LIQMES", "LIQATUAL", "PAGOMES", "PAGOATUAL", "APAGAR", "SALDO"});
    }
};

} // namespace

// Source group 01 holds sheets 1901 and 1902. Its budget is 1000.00 + 500.00 = 1500.00, updated by
// 200.00 to 1700.00. February collects 300.00 + 700.00 = 1000.00, and January's 100.00 makes
// 1100.00 for the year. The 50.00 of 1 April lies after the period and stays out. The balance is
// 1700.00 - 1100.00 = 600.00.
TEST_F(GerenciaisTest, RevenueGroupedBySourceGroupSumsBudgetPeriodAndYearToDate)
{
    TDmCompReceitaAgrupada m;
    escolhe(m, {u"Fonte Grupo"_s});
    ASSERT_EQ(m.monta(), QString());
    EXPECT_EQ(linhas(m),
              (QStringList{u"01|RECURSOS DO TESOURO|1500.00|1700.00|1000.00|1100.00|600.00"_s,
                           u"02|RECURSOS VINCULADOS DE TRANSFERÊNCIAS|2000.00|2000.00|0.00|0.00|2000.00"_s}));

    // Key parts in the order chosen, the name of the last field: none for the sheet.
    TDmCompReceitaAgrupada k;
    // Scope 2 reads 19 as a group, whose only member is entity 19. The key joins its parts with a
    // hyphen, as in 0100-1901, and sheet 1902 ends at 500.00 - 700.00 = -200.00.
    escolhe(k, {QString::fromUtf8("Fonte Código"), u"Ficha"_s}, 2, u"19"_s);
    ASSERT_EQ(k.monta(), QString());
    EXPECT_EQ(linhas(k), (QStringList{u"0100-1901||1000.00|1200.00|300.00|400.00|800.00"_s,
                                      u"0100-1902||500.00|500.00|700.00|700.00|-200.00"_s,
                                      u"0118-1903||2000.00|2000.00|0.00|0.00|2000.00"_s}))
        << "a group prints its members' sheets; more collected than budgeted gives a negative balance";
}

// Each case changes one filter on a fresh module and expects the numbers of the sheets that
// remain. A filter left blank must let every sheet through instead of matching none.
TEST_F(GerenciaisTest, RevenueFiltersCombineTypesCodeMaskAndBudgetKind)
{
    struct Caso
    {
        const char *nome;
        std::function<void(TDmCompReceitaAgrupada &)> filtro;
        QStringList fichas;
    };
    // Checked types are alternatives to each other, so TRA and TRI together keep all three sheets.
    // A code mask compares only the typed places: 1.7 with blanks keeps 1902 and 1903. With Orc
    // off nothing is left, as the sheets are all budgetary, but with both kinds off the kind is no
    // longer a condition. An application of "00" filters nothing, while "002" keeps sheet 1903.
    const QList<Caso> casos{
        {"nothing", [](TDmCompReceitaAgrupada &) {}, {u"1901"_s, u"1902"_s, u"1903"_s}},
        {"types",
         [](TDmCompReceitaAgrupada &m) {
             m.ENS = FiltroCheckListBox({{u"TRA"_s, true}, {u"TRI"_s, false}}, u"B.TIPO"_s, u"ens"_s);
         },
         {u"1902"_s, u"1903"_s}},
        {"two types",
         [](TDmCompReceitaAgrupada &m) {
             m.ENS = FiltroCheckListBox({{u"TRA"_s, true}, {u"TRI"_s, true}}, u"B.TIPO"_s, u"ens"_s);
         },
         {u"1901"_s, u"1902"_s, u"1903"_s}},
        {"partly typed code", [](TDmCompReceitaAgrupada &m) { m.CodRe = u"1.7._._.__._._"_s; }, {u"1902"_s, u"1903"_s}},
        {"empty mask",
         [](TDmCompReceitaAgrupada &m) { m.CodRe = u"_._._._.__._._"_s; },
         {u"1901"_s, u"1902"_s, u"1903"_s}},
        {"extra only", [](TDmCompReceitaAgrupada &m) { m.Orc = false; }, {}},
        {"neither kind", [](TDmCompReceitaAgrupada &m) { m.Orc = m.Extra = false; }, {u"1901"_s, u"1902"_s, u"1903"_s}},
        {"source code", [](TDmCompReceitaAgrupada &m) { m.EdFRC = u"0118"_s; }, {u"1903"_s}},
        {"application",
         [](TDmCompReceitaAgrupada &m) {
             m.EdVingrupo = u"00"_s;
             m.EdVincodigo = u"00"_s;
         },
         {u"1901"_s, u"1902"_s, u"1903"_s}},
        {"application code", [](TDmCompReceitaAgrupada &m) { m.EdVingrupo = u"002"_s; }, {u"1903"_s}},
    };
    for (const Caso &c : casos) {
        // A new module for each case, so that no filter is carried over from the one before.
        TDmCompReceitaAgrupada m;
        escolhe(m, {u"Ficha"_s});
        // The filter is applied after escolhe() and before monta(), which reads it.
        c.filtro(m);
        ASSERT_EQ(m.monta(), QString()) << c.nome;
        QStringList fichas;
        for (const QString &l : linhas(m))
            fichas << l.section(u'|', 0, 0);
        // The lists are compared in order, so this also holds the rows to ascending sheet numbers.
        EXPECT_EQ(fichas, c.fichas) << c.nome;
    }
}

// Goes through the refusals in three places: the text returned by monta(), the rights check called
// directly, and the box shown by the form.
TEST_F(GerenciaisTest, ScopeRefusalsAndRights)
{
    struct Caso
    {
        int escopo;
        const char *codigo;
        const char *recusa;
    };
    // Entity 77 does not exist, whereas group 20 exists but has no members; the two cases give
    // different messages.
    const QList<Caso> casos{
        {1, "", "Empresa deve ser informada!"},
        {1, "77", "Entidade 77 não encontrada!"},
        {2, "", "Grupo de Entidade deve ser informado!"},
        {2, "20", "Nenhuma Empresa foi Encontrada Nesse Grupo!"},
    };
    for (const Caso &c : casos) {
        TDmCompReceitaAgrupada m;
        escolhe(m, {u"Ficha"_s}, c.escopo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(m.monta(), QString::fromUtf8(c.recusa)) << c.codigo;
        // A refusal leaves the data set without rows, so nothing can be shown by mistake for a
        // choice that was turned down.
        EXPECT_EQ(m.CdsRelatorio.rowCount(), 0);
    }
    struct Datas
    {
        const char *inicio, *fim, *recusa;
    };
    // The three cases are a mask left empty, a day that February does not have, and two valid
    // dates in the wrong order.
    for (const Datas &d :
         QList<Datas>{{"  /  /    ", "28/02/2026", "Informe uma data inicial válida!"},
                      {"01/02/2026", "30/02/2026", "Informe uma data final válida!"},
                      {"01/03/2026", "28/02/2026", "A data inicial deve ser anterior ou igual à data final!"}}) {
        TDmCompReceitaAgrupada m;
        escolhe(m, {u"Ficha"_s});
        m.DataInicial = QString::fromUtf8(d.inicio);
        m.DataFinal = QString::fromUtf8(d.fim);
        EXPECT_EQ(m.monta(), QString::fromUtf8(d.recusa));
    }

    // This user may see entities 2 and 19 only, so the consolidated scope and entity 1 are out of
    // reach.
    gravaUsuarioDemo(*dm->Conexao, u"MARIA"_s, u"2468"_s, u"SSS"_s, {2, 19});
    entra(u"MARIA"_s, u"2468"_s);
    using gerencial::VerificaPermissaoEscopo;
    EXPECT_EQ(VerificaPermissaoEscopo({0, {}, {}}), u"O Usuário não tem permissão de acesso a todas as unidades!"_s);
    EXPECT_EQ(VerificaPermissaoEscopo({1, u"19"_s, {}}), QString());
    // The code is matched as written: 019 is not taken for the permitted 19, and the message
    // repeats it with its zero.
    EXPECT_EQ(VerificaPermissaoEscopo({1, u"019"_s, {}}), u"O Usuário não tem permissão de acesso à entidade 019!"_s);
    EXPECT_EQ(VerificaPermissaoEscopo({1, u"1"_s, {}}), u"O Usuário não tem permissão de acesso à entidade 1!"_s);
    // A code made of blanks counts as not given, and is reported so before any question of rights.
    EXPECT_EQ(VerificaPermissaoEscopo({1, u"  "_s, {}}), u"Empresa deve ser informada!"_s);
    // A group is allowed only if all its entities are. Group 19 holds just entity 19 and passes;
    // group 1 has at least one entity outside this user's two.
    EXPECT_EQ(VerificaPermissaoEscopo({2, {}, u"19"_s}), QString());
    EXPECT_EQ(VerificaPermissaoEscopo({2, {}, u"1"_s}),
              u"O Usuário não tem permissão de acesso a uma ou mais entidades do grupo 1!"_s);

    // The form refuses before creating anything: no report, the form stays.
    TFrmCompReceitaAgrupada f;
    f.show();
    // The scope is set from code here, in place of a click on its radio button.
    f.defineEscopo(0);
    f.BtnImprimir->click();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes().front().text, u"O Usuário não tem permissão de acesso a todas as unidades!"_s);
    EXPECT_TRUE(f.isVisible());
}

// Walks through the revenue form: the opening in one-entity mode, the panel that goes with each
// scope, and the two lists between which the grouping fields move.
TEST_F(GerenciaisTest, FormScopePanelsGroupingListAndOneEntityMode)
{
    // Both globals are set before the form is created, which opens on scope 1 with this entity's
    // code and name filled in.
    EntidadeUnica = true;
    CodigoEntidadeUnica = u"19"_s;
    TFrmCompReceitaAgrupada f;
    f.show();
    EXPECT_TRUE(f.windowTitle().startsWith(u"Contas ("_s));
    EXPECT_EQ(f.escopo(), 1);
    EXPECT_EQ(f.editempresa->text(), u"19"_s);
    EXPECT_EQ(f.LABELEMPRESA->text(), u"FUNDO DE TESTE"_s);
    EXPECT_TRUE(f.PAINELEMPRESA->isVisible());
    EXPECT_FALSE(f.PAINELGRUPO->isVisible());
    // A click, unlike a call that sets the scope, takes the path of a user's choice. Scope 0 needs
    // no code, so it hides both panels, and scope 2 shows the group's.
    f.findChild<QRadioButton *>(u"REntidade0"_s)->click();
    EXPECT_FALSE(f.PAINELEMPRESA->isVisible());
    EXPECT_FALSE(f.PAINELGRUPO->isVisible());
    f.findChild<QRadioButton *>(u"REntidade2"_s)->click();
    EXPECT_FALSE(f.PAINELEMPRESA->isVisible());
    EXPECT_TRUE(f.PAINELGRUPO->isVisible());
    EXPECT_EQ(f.ENS->count(), 4) << "every distinct sheet type, the sheets without one included";

    // Source code, then sheet; a fourth field is refused.
    f.List_Origem->setCurrentItem(f.List_Origem->findItems(QString::fromUtf8("Fonte Código"), Qt::MatchExactly)[0]);
    // Moves the current field of the origin list to the end of the chosen ones, so the selection
    // made just before decides what is added.
    f.incluiCampo();
    f.List_Origem->setCurrentItem(f.List_Origem->findItems(u"Ficha"_s, Qt::MatchExactly)[0]);
    f.incluiCampo();
    // The title names the field added last, not the whole grouping.
    EXPECT_EQ(f.edtit->text(), u"Comparativo da Receita por Ficha"_s);
    // No field is selected for this third call: it takes whichever one the origin list has made
    // current after the move of the previous one.
    f.incluiCampo();
    EXPECT_EQ(f.List_Destino->count(), 3);
    f.incluiCampo();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes().front().text, u"Quantidade máxima de campos para agrupamento já atingida!"_s);
    EXPECT_EQ(f.List_Destino->count(), 3);
    // Row 2 is the third field, so Ficha becomes the last again and gives its name back to the
    // title. Removing writes the title with "Anual", which adding does not.
    f.List_Destino->setCurrentRow(2);
    f.removeCampo();
    EXPECT_EQ(f.edtit->text(), u"Comparativo Anual da Receita por Ficha"_s);
    // With no field chosen the title drops its "por" part, and the six fields are all back in the
    // origin list.
    f.removeTodos();
    EXPECT_EQ(f.edtit->text(), u"Comparativo Anual da Receita"_s);
    EXPECT_EQ(f.List_Origem->count(), 6);
    EXPECT_EQ(f.List_Origem->item(0)->text(), QString::fromUtf8("Aplicação Código")) << "sorted again";
}

// Prints to a file and looks for the texts in it, then builds the report twice without printing to
// inspect the components of its header.
TEST_F(GerenciaisTest, RevenuePdfHasHeaderHeadingsRowsAndTotals)
{
    TDmCompReceitaAgrupada m;
    escolhe(m, {u"Fonte Grupo"_s});
    // The title is given by hand, since no form takes part here to compose it from the chosen
    // field.
    m.EdTit = u"Comparativo da Receita por Fonte Grupo"_s;
    const QString pdf = test::scratchPath(u"comparativo-receita.pdf"_s);
    ASSERT_TRUE(m.Imprimir(pdf).ok);
    const QString t = pdfTexto(pdf);
    // The totals add the two source groups: 1500.00 + 2000.00 = 3500.00 initial, 1700.00 + 2000.00
    // = 3700.00 updated and 600.00 + 2000.00 = 2600.00 of balance. In print they carry a point for
    // thousands and a comma for decimals.
    for (const char *s : {"FUNDO DE TESTE", "RUA DO TESTE, 19", "11.222.333/0001-81", "Exercício:", "2026",
                          "Comparativo da Receita por Fonte Grupo", "pag 01", "Fonte Grupo", "ORÇADO INICIAL", "SALDO",
                          "RECURSOS DO TESOURO", "1.700,00", "1.100,00", "TOTAL", "3.500,00", "3.700,00", "2.600,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();

    // A consolidated print heads with entity 0 (the client's own header).
    TDmCompReceitaAgrupada c;
    escolhe(c, {u"Fonte Grupo"_s}, 0, {});
    ASSERT_EQ(c.monta(), QString());
    // monta() alone fills the header, so it can be checked without producing a PDF.
    EXPECT_EQ(c.Relatorio.component(u"TITEMPRESA"_s)->text, dm->Retorna_Entidade(u"NOME"_s, 0));
    EXPECT_TRUE(c.Relatorio.component(u"ImgLogo"_s)->visible);
    ASSERT_TRUE(ExecutaComando(u"UPDATE LOGO SET MOSTRA = 'N'"_s));
    // The same module is built a second time, so monta() has to read the logo switch anew and
    // replace what the first run left behind.
    ASSERT_EQ(c.monta(), QString());
    EXPECT_FALSE(c.Relatorio.component(u"ImgLogo"_s)->visible) << "the logo switch is honoured";
}

// Sheet 1951 has 1000.00 + 200.00 = 1200.00 of budget, 400.00 committed in February and 700.00 in
// the year, and 300.00 paid. What is left to pay is 700.00 - 300.00 = 400.00 and the balance
// 1200.00 - 700.00 = 500.00. For sheet 1953 the amount to pay is the whole 1000.00 committed, not
// the 600.00 liquidated; its 90.00 of March stays out.
TEST_F(GerenciaisTest, ExpenseGroupedByFunctionalNamesOneActionPerSheet)
{
    TDmCompDespesaAgrupada m;
    escolhe(m, {u"Funcional"_s});
    ASSERT_EQ(m.monta(), QString());
    EXPECT_EQ(
        linhas(m),
        (QStringList{
            u"04.122.0001.2901.0001|ACAO UM|1200.00|400.00|700.00|300.00|300.00|300.00|300.00|400.00|500.00"_s,
            u"04.122.0001.2901.0002|ACAO DOIS|500.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|500.00"_s,
            u"10.301.0002.2902.0001|SAUDE BASICA|2000.00|1000.00|1000.00|600.00|600.00|0.00|0.00|1000.00|1000.00"_s}))
        << "three actions of one project never triple a sheet's amounts";
    // The name column starts where the chosen fields leave it: at 25 mm for this key alone and at
    // 33 mm for the pair tested below.
    EXPECT_EQ(m.Relatorio.component(u"DBNOME"_s)->left, report::fromMm(25));

    // The key in the order chosen; the name of the last field.
    TDmCompDespesaAgrupada k;
    // Both 1951 and 1952 belong to function 04 and still give two rows, because the sheet number
    // is part of the key.
    escolhe(k, {QString::fromUtf8("Função"), u"Ficha"_s});
    ASSERT_EQ(k.monta(), QString());
    QStringList chaves;
    for (const QString &l : linhas(k))
        chaves << l.section(u'|', 0, 1);
    // Each text ends in a bar because the name after it is empty: the last field is the sheet,
    // which has none.
    EXPECT_EQ(chaves, (QStringList{u"04-1951|"_s, u"04-1952|"_s, u"10-1953|"_s}));
    EXPECT_EQ(k.Relatorio.component(u"DBNOME"_s)->left, report::fromMm(33));
}

// Mirrors the revenue filters for the expense module, whose masks are longer and which has a third
// kind, Restos, beside Orc and Extra.
TEST_F(GerenciaisTest, ExpenseFiltersMasksKindsAndRefusals)
{
    struct Caso
    {
        const char *nome;
        std::function<void(TDmCompDespesaAgrupada &)> filtro;
        QStringList fichas;
    };
    // A place in a mask is blank whether it holds an underscore or a space, so "10." followed by
    // spaces keeps only sheet 1953. Turning Orc off by itself already leaves no kind checked here,
    // and all three sheets pass. Checking Extra or Restos instead leaves none, since these sheets
    // belong to neither.
    const QList<Caso> casos{
        {"untouched masks",
         [](TDmCompDespesaAgrupada &m) {
             m.EditFuncional = u"__.___.____.____.____"_s;
             m.EditCategoria = u"_._.__.__.__"_s;
             m.edtCategoriaSTN = u"_._.__.__.__"_s;
             m.editlocal = u"_______"_s;
         },
         {u"1951"_s, u"1952"_s, u"1953"_s}},
        {"function and subfunction typed",
         [](TDmCompDespesaAgrupada &m) { m.EditFuncional = u"04.122.____.____.____"_s; },
         {u"1951"_s, u"1952"_s}},
        {"blanks as spaces",
         [](TDmCompDespesaAgrupada &m) { m.EditFuncional = u"10.   .    .    .    "_s; },
         {u"1953"_s}},
        {"no kind checked", [](TDmCompDespesaAgrupada &m) { m.Orc = false; }, {u"1951"_s, u"1952"_s, u"1953"_s}},
        {"extra-budget only",
         [](TDmCompDespesaAgrupada &m) {
             m.Orc = false;
             m.Extra = true;
         },
         {}},
        {"unpaid commitments only",
         [](TDmCompDespesaAgrupada &m) {
             m.Orc = false;
             m.Restos = true;
         },
         {}},
    };
    for (const Caso &c : casos) {
        TDmCompDespesaAgrupada m;
        escolhe(m, {u"Ficha"_s});
        c.filtro(m);
        ASSERT_EQ(m.monta(), QString()) << c.nome;
        QStringList fichas;
        for (const QString &l : linhas(m))
            fichas << l.section(u'|', 0, 0);
        EXPECT_EQ(fichas, c.fichas) << c.nome;
    }

    // One module is reused for the three refusals, so the faults pile up and the order of the
    // checks shows.
    TDmCompDespesaAgrupada d;
    escolhe(d, {u"Ficha"_s});
    d.DataInicial = u"01/03/2026"_s;
    EXPECT_EQ(d.monta(), u"A data inicial deve ser anterior ou igual à data final!"_s);
    // The date is put right before the entity is spoiled, so the next message can only come from
    // the entity.
    d.DataInicial = u"01/02/2026"_s;
    d.EditEmpresa = u"77"_s;
    EXPECT_EQ(d.monta(), u"Entidade 77 não encontrada!"_s);
    // Entity 77 is still set at this point, yet the missing grouping field is what gets reported:
    // that check comes before the search for the entity.
    d.List_Destino.clear();
    EXPECT_EQ(d.monta(), u"Necessário informar pelo menos um campo para o agrupamento!"_s);
}

// Expenses may be grouped by four fields out of 21, where the revenue form stops at three.
TEST_F(GerenciaisTest, ExpenseFormFourFieldsTitlesAndRightsRefusal)
{
    TFrmCompDespesaAgrupada f;
    f.show();
    EXPECT_EQ(f.List_Origem->count(), 21);
    // Nothing is selected by the test, so the form must open with a current field in the origin
    // list and keep one after each move.
    for (int i = 0; i < 4; ++i)
        f.incluiCampo();
    EXPECT_EQ(f.List_Destino->count(), 4);
    // Which fields were taken is left open; the title is compared with the last of them, whatever
    // it is.
    EXPECT_EQ(f.edtit->text(), u"Comparativo Anual da despesa por "_s + f.List_Destino->item(3)->text());
    f.incluiCampo();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes().front().text, u"Quantidade máxima de campos para agrupamento já atingida!"_s);
    EXPECT_EQ(f.List_Destino->count(), 4);
    f.removeTodos();
    EXPECT_EQ(f.edtit->text(), u"Comparativo Anual da despesa"_s);

    // As in the revenue test, the user logs in with the form already open, and the consolidated
    // scope needs rights to every entity.
    gravaUsuarioDemo(*dm->Conexao, u"MARIA"_s, u"2468"_s, u"SSS"_s, {2, 19});
    entra(u"MARIA"_s, u"2468"_s);
    f.defineEscopo(0);
    f.BtnImprimir->click();
    // The first of the two boxes is the refusal of a fifth field from earlier in this test. This
    // one is known by its caption.
    ASSERT_EQ(caixas.boxes().size(), 2);
    EXPECT_EQ(caixas.boxes().back().caption, u"Sem permissão de entidade!"_s);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(GerenciaisTest, ExpensePdfHasHeadingsRowsAndTotals)
{
    TDmCompDespesaAgrupada m;
    escolhe(m, {u"Funcional"_s});
    m.EdTit = u"Comparativo Anual da despesa por Funcional"_s;
    const QString pdf = test::scratchPath(u"comparativo-despesa.pdf"_s);
    ASSERT_TRUE(m.Imprimir(pdf).ok);
    const QString t = pdfTexto(pdf);
    for (const char *s : {"FUNDO DE TESTE", "Comparativo Anual da despesa por Funcional", "Funcional", "EMPENHADO",
                          "LIQUIDADO", "PAGO", "PERÍODO", "DOTAÇÃO ATUAL", "A PAGAR", "04.122.0001.2901.0001",
                          "ACAO UM", "SAUDE BASICA", "1.200,00", "TOTAL", "3.700,00", "1.400,00", "1.700,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}
