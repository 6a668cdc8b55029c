/*
 * Checks the report of financial liabilities per source of funds, from its SQL rows to the printed
 * page, and the account lookup opened from its option form. Each test starts from the same
 * fixture, which the TesteGerencial base loads, so the expected balances are sums of its
 * CONDIA_KVO entries. Tests on the data module fill its Tela options through escolhe, call monta
 * or Imprimir and read CdsRel back as joined text. Tests on the forms set widgets, click, and
 * compare the recorded message boxes. An empty string from monta means the rows were built; other
 * text is the refusal.
 */
#include "app/demo/UsuariosDemo.h"
#include "core/Decimal.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "reports/TDmPassivoFonte.h"
#include "reports/TFrmLocalizaPCASP.h"
#include "reports/TFrmPassivoFonte.h"
#include "reports/comum/TdmRelatorios.h"
#include "reports/engine/ReportRenderer.h"
#include "tests/reports/TesteGerencial.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/TEvDateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Entities 19 and 20 form group 19; entity 21 stands apart. Accounts of
// their own (299...) under a synthetic fourth level, one consignment
// (2188...) and one permanent account. Movements up to 31/03/2026 count;
// the April one does not.
const char *Fixture = R"(
INSERT INTO TABEMPRESA (EMPRESA, NOME, ENDERECO, CGC, MNOME) VALUES (19, 'FUNDO DE TESTE', 'RUA DO TESTE, 19',
  '11.222.333/0001-81', 'T');
INSERT INTO TABEMPRESA (EMPRESA, NOME, ENDERECO, CGC, MNOME) VALUES (20, 'AUTARQUIA DE TESTE', 'RUA DO TESTE, 20',
  '11.222.333/0002-62', 'A');
INSERT INTO TABEMPRESA (EMPRESA, NOME, ENDERECO, CGC, MNOME) VALUES (21, 'CONSORCIO DE TESTE', 'RUA DO TESTE, 21',
  '11.222.333/0003-43', 'C');
INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (19, 'GRUPO DE TESTE');
INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (19, 19);
INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (19, 20);
INSERT INTO CONPLA_KVO (BALCO, TITCO, TIPO, D_C, GRUPO) VALUES ('29900000000', 'PASSIVO FINANCEIRO DE TESTE', 'S', 'C',
  'PATRIMONIAL');
INSERT INTO CONPLA_KVO (BALCO, TITCO, TIPO, D_C, N4, IDENTIFICADOR_SUP_FINAN, GRUPO, FUNCAO) VALUES ('29911010100',
  'FORNECEDORES DE TESTE COM UM NOME LONGO QUE NAO CABE INTEIRO NA LARGURA DA COLUNA DO RELATORIO DE PASSIVO', 'A',
  'C', '29900000000', 'F', 'PATRIMONIAL', 'Registra os fornecedores de teste.');
INSERT INTO CONPLA_KVO (BALCO, TITCO, TIPO, D_C, N4, IDENTIFICADOR_SUP_FINAN, USUARIO) VALUES ('29922010100',
  'EMPRESTIMOS DE TESTE', 'A', 'C', '29900000000', 'F', 'S');
INSERT INTO CONPLA_KVO (BALCO, TITCO, TIPO, D_C, N4, IDENTIFICADOR_SUP_FINAN) VALUES ('29933010100',
  'PASSIVO PERMANENTE DE TESTE', 'A', 'C', '29900000000', 'P');
INSERT INTO CONPLA_KVO (BALCO, TITCO, TIPO, D_C, N4, IDENTIFICADOR_SUP_FINAN) VALUES ('21889900100',
  'RETENCOES DE TESTE', 'A', 'C', '21800000000', 'F');
INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE) VALUES (19, '2026-03-10', '21889900100', 0, 300, 5);
INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, FONGRUPO, FONCODIGO)
  VALUES (19, '2026-03-10', '29911010100', 0, 1000, 5, '01', '0100');
INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, FONGRUPO, FONCODIGO)
  VALUES (19, '2026-03-12', '29911010100', 250, 0, 5, '01', '0100');
INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, FONGRUPO, FONCODIGO)
  VALUES (19, '2026-03-15', '29922010100', 0, 400, 5, '02', '0118');
INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, FONGRUPO, FONCODIGO)
  VALUES (19, '2026-03-20', '29922010100', 400, 0, 5, '02', '0118');
INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, ISF, FONGRUPO, FONCODIGO)
  VALUES (19, '2026-03-10', '29933010100', 0, 60, 5, 'F', '02', '0118');
INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE) VALUES (19, '2026-03-10', '29933010100', 0, 80, 5);
INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE) VALUES (20, '2026-03-10', '29911010100', 0, 500, 5);
INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, FONGRUPO, FONCODIGO)
  VALUES (20, '2026-04-10', '29911010100', 0, 70, 5, '01', '0100');
INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, FONGRUPO, FONCODIGO)
  VALUES (21, '2026-03-10', '29911010100', 0, 900, 5, '02', 'A1');
COMMIT;
)";

// One movement feeds several expectations, so change the fixture with care. The 750 of entity 19
// on account 29911010100 is in its own row, in the level total 810,00, in the entity total
// 1.110,00 and in the lookup's -750.00 and -2220.00.
class PassivoFonteTest : public test::TesteGerencial
{
protected:
    PassivoFonteTest()
        : TesteGerencial(QString::fromUtf8(Fixture))
    {}
    // Scope 0 takes every entity, 1 the one in Empresa and 2 the group in edGrupo. The conditional
    // picks the field itself, so the code lands only where its scope reads it; with scope 0 the
    // tests pass it empty.
    static void escolhe(TDmPassivoFonte &m, int escopo, const QString &codigo)
    {
        m.Tela.REntidade = escopo;
        (escopo == 2 ? m.Tela.edGrupo : m.Tela.Empresa) = codigo;
        m.Tela.DataFim = QDate(2026, 3, 31);
    }
    // The rows as "UG|BALCO|FONGRUPO|FONCODIGO|FONGRUPONOME|FONCODIGONOME|SEMFONTE|SALDO".
    static QStringList linhas(TDmPassivoFonte &m)
    {
        // The base name must be written out, because the one-argument linhas declared here hides
        // the base's version.
        return TesteGerencial::linhas(
            m.CdsRel, {"UG", "BALCO", "FONGRUPO", "FONCODIGO", "FONGRUPONOME", "FONCODIGONOME", "SEMFONTE"}, {"SALDO"});
    }
};

// The fixture inserts no source names, so this text must equal, accents included, the name the
// report finds for source 0118 of group 02.
const QString Fundeb = u"FUNDEB - REMUNERAÇÃO DOS PROFISSIONAIS DA EDUCAÇÃO BÁSICA (70%)"_s;

} // namespace

// For entity 19 the consignment gives 300, the supplier account 1000 - 250 = 750, the loan 400 -
// 400 = 0 and so no row, and the permanent account only the 60 marked 'F', not the 80. The group
// name tells the two origins apart: "RECURSO DO TESOURO" fills in for a missing source, "RECURSOS
// DO TESOURO" belongs to entries that carry group 01.
TEST_F(PassivoFonteTest, BalancesPerAccountAndSourceWithTheSourcelessMarked)
{
    TDmPassivoFonte m;
    escolhe(m, 1, u"19"_s);
    ASSERT_EQ(m.monta(), QString());
    EXPECT_EQ(linhas(m), (QStringList{u"19|21889900100|01|00|RECURSO DO TESOURO|RECURSOS ORDINÁRIOS|Não|300.00"_s,
                                      u"19|29911010100|01|0100|RECURSOS DO TESOURO|RECURSOS ORDINÁRIOS|Não|750.00"_s,
                                      u"19|29933010100|02|0118|RECURSOS VINCULADOS DE TRANSFERÊNCIAS|"_s + Fundeb +
                                          u"|Não|60.00"_s}))
        << "a consignment without source is the treasury's; movements that cancel out, a permanent account's "
           "own entries and April are left out; an entry's own financial mark outweighs its account's";
    auto &p = m.CdsRel;
    // Reading the rows above left the cursor past the last one. Going to the first and then one
    // further reaches 29911010100, whose long name and fourth level are checked next.
    p.first();
    p.next();
    EXPECT_EQ(p.value(p.fieldIndex(u"N4"_s)).toString(), u"29900000000"_s);
    EXPECT_EQ(p.value(p.fieldIndex(u"TITCO_NIVEL4"_s)).toString(), u"PASSIVO FINANCEIRO DE TESTE"_s);
    EXPECT_EQ(p.value(p.fieldIndex(u"EMPRESANOME"_s)).toString(), u"FUNDO DE TESTE"_s);
    EXPECT_TRUE(p.value(p.fieldIndex(u"TITCO_ANALITICA"_s)).toString().endsWith(u"RELATORIO DE PASSIVO"_s))
        << "names are never cut";
    // The consignment has no source either, yet it does not count as a difference; its row says
    // "Não".
    EXPECT_EQ(m.semFonte(), 0);
    EXPECT_EQ(m.Relatorio.component(u"MmAviso"_s)->text, u"Nenhuma diferença encontrada."_s);
    EXPECT_EQ(m.Relatorio.component(u"MmAviso"_s)->textColor, QColor(Qt::blue));

    // Another account without source group: "Sim", and the memo's two red lines.
    TDmPassivoFonte o;
    // Entity 20 has 500 in March without a source and 70 in April with one. Only the 500 falls
    // inside the period, so the one row left is a difference.
    escolhe(o, 1, u"20"_s);
    ASSERT_EQ(o.monta(), QString());
    EXPECT_EQ(linhas(o), (QStringList{u"20|29911010100|01|00|RECURSO DO TESOURO|RECURSOS ORDINÁRIOS|Sim|500.00"_s}));
    EXPECT_EQ(o.semFonte(), 1);
    const auto *aviso = o.Relatorio.component(u"MmAviso"_s);
    EXPECT_EQ(aviso->textColor, QColor(Qt::red));
    EXPECT_EQ(aviso->text.split(u'\n'),
              (QStringList{u"Encontrado registros com diferenças de fontes de recursos."_s,
                           u"Acesse o módulo Diário Razão => Menu Lançamento Rotina => Verificação e Ajustes de "
                           "Saldo (RESTOS A PAGAR - Passivo Financeiro Inicial) e faça o lançamento de ajuste."_s}));
}

// A typed filter and a stored code match when they are equal once leading zeros are dropped, so
// "100" finds "0100" and "1" finds "01". Rows without a source take part under their filled-in 01
// and 00, which is why they appear in the "1" and "0" cases.
TEST_F(PassivoFonteTest, SourceFiltersCompareCodesAsTextWithoutLeadingZeros)
{
    struct Caso
    {
        const char *nome;
        int escopo;
        const char *codigo, *grupo, *fonte, *conta;
        QStringList contas; // "UG|BALCO|FONCODIGO"
    };
    // The quote in "X'9" must reach the query as plain data: the expected outcome is an empty list
    // and no error text from monta.
    const QList<Caso> casos{
        {"group 1 is 01 and no group",
         2,
         "19",
         "1",
         "",
         "",
         {u"19|21889900100|00"_s, u"19|29911010100|0100"_s, u"20|29911010100|00"_s}},
        {"group 01 typed whole", 1, "19", "01", "", "", {u"19|21889900100|00"_s, u"19|29911010100|0100"_s}},
        {"group 2", 2, "19", "2", "", "", {u"19|29933010100|0118"_s}},
        {"code 100 is 0100", 1, "19", "", "100", "", {u"19|29911010100|0100"_s}},
        {"code 0 is the missing 00", 2, "19", "", "0", "", {u"19|21889900100|00"_s, u"20|29911010100|00"_s}},
        {"a code that is no number", 0, "", "", "A1", "", {u"21|29911010100|A1"_s}},
        {"no such code", 0, "", "", "X'9", "", {}},
        {"account prefix", 2, "19", "", "", "2188", {u"19|21889900100|00"_s}},
    };
    for (const Caso &c : casos) {
        TDmPassivoFonte m;
        escolhe(m, c.escopo, QString::fromUtf8(c.codigo));
        m.Tela.FonGrupo = QString::fromUtf8(c.grupo);
        m.Tela.FonCodigo = QString::fromUtf8(c.fonte);
        m.Tela.ContaContabil = QString::fromUtf8(c.conta);
        ASSERT_EQ(m.monta(), QString()) << c.nome;
        QStringList contas;
        // Parts 0, 1 and 3 of the joined row are the entity, the account and the source code, so
        // "19|21889900100|01|00|..." becomes "19|21889900100|00".
        for (const QString &l : linhas(m))
            contas << l.section(u'|', 0, 1) + u'|' + l.section(u'|', 3, 3);
        EXPECT_EQ(contas, c.contas) << c.nome;
    }
}

// Page 1 belongs to entity 19. Its level 29900000000 adds 750 + 60 = 810, level 21800000000 holds
// the 300, and the entity total is 810 + 300 = 1.110. The notice about differences is on this page
// although the sourceless row is on page 2, since it speaks for the whole run.
TEST_F(PassivoFonteTest, GroupScopePdfHasAPagePerEntityHeadingsAndTotals)
{
    TDmPassivoFonte m;
    escolhe(m, 2, u"19"_s);
    ASSERT_TRUE(ExecutaComando(u"UPDATE LOGO SET MOSTRA = 'N'"_s));
    const QString pdf = test::scratchPath(u"passivo-fonte.pdf"_s);
    // No monta comes before this call: Imprimir builds the rows itself. The logo switch has to be
    // changed first, because the print is what applies it to the layout.
    ASSERT_TRUE(m.Imprimir(pdf).ok);
    EXPECT_FALSE(m.Relatorio.component(u"ImgLogo"_s)->visible) << "the logo switch holds here too";
    EXPECT_EQ(m.Relatorio.component(u"TITEMPRESA"_s)->text, dm->Retorna_Entidade(u"NOME"_s, 0));

    const QString primeira = pdfTexto(pdf, 1);
    for (const char *s : {"PASSIVO FINANCEIRO POR FONTE DE RECURSO",
                          "Exercício:",
                          "pag 01",
                          "Encontrado registros com diferenças de fontes de recursos.",
                          "Fonte Código",
                          "ISF",
                          "Diferença?",
                          "Saldo",
                          "ENTIDADE:",
                          "FUNDO DE TESTE",
                          "1.110,00",
                          "4º NÍVEL:",
                          "21800000000",
                          "DEMAIS OBRIGAÇÕES A CURTO PRAZO",
                          "29900000000",
                          "810,00",
                          "CONTA CONTÁBIL:",
                          "29911010100",
                          "FONTE GRUPO:",
                          "RECURSO DO TESOURO",
                          "RECURSOS ORDINÁRIOS",
                          "750,00",
                          "RELATORIO DE PASSIVO",
                          "FUNDEB - REMUNERAÇÃO",
                          "60,00",
                          "300,00"})
        EXPECT_TRUE(primeira.contains(QString::fromUtf8(s))) << s << "\n" << primeira.toStdString();
    EXPECT_FALSE(primeira.contains(u"AUTARQUIA DE TESTE"_s)) << "each entity starts a page";
    const QString segunda = pdfTexto(pdf, 2);
    for (const char *s : {"pag 02", "AUTARQUIA DE TESTE", "500,00", "Sim"})
        EXPECT_TRUE(segunda.contains(QString::fromUtf8(s))) << s << "\n" << segunda.toStdString();
    EXPECT_FALSE(pdfTexto(pdf).contains(u"CONSORCIO DE TESTE"_s)) << "only the group's entities";

    // The difference column: "Sim" in red, "Não" in black.
    ASSERT_EQ(m.monta(), QString());
    // Gathers every colour each word was drawn in. Comparing with a set of one proves both that
    // the word was drawn and that no row used another colour.
    QMap<QString, QSet<QString>> cores;
    for (const report::Page &pagina : report::ReportRenderer::renderAll(m.Relatorio))
        for (const report::PageItem &item : pagina.items)
            if (item.text == u"Sim" || item.text == u"Não")
                cores[item.text] << item.color.name();
    EXPECT_EQ(cores.value(u"Sim"_s), QSet<QString>{QColor(Qt::red).name()});
    EXPECT_EQ(cores.value(u"Não"_s), QSet<QString>{QColor(Qt::black).name()});
}

// A refused scope must also leave CdsRel without rows, so nothing stale can be printed. The same
// rules are then tried through the form, where the refusal arrives as a message box and the form
// stays open.
TEST_F(PassivoFonteTest, ScopeDateAndRightsRefusals)
{
    struct Caso
    {
        int escopo;
        const char *codigo;
        const char *recusa;
    };
    for (const Caso &c : QList<Caso>{{1, "", "Empresa deve ser informada!"},
                                     {1, "77", "Entidade 77 não encontrada!"},
                                     {2, "", "Grupo de Entidade deve ser informado!"},
                                     {2, "88", "Nenhuma Empresa foi Encontrada Nesse Grupo!"}}) {
        TDmPassivoFonte m;
        escolhe(m, c.escopo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(m.monta(), QString::fromUtf8(c.recusa)) << c.codigo;
        EXPECT_EQ(m.CdsRel.rowCount(), 0);
    }
    TDmPassivoFonte semData;
    escolhe(semData, 1, u"19"_s);
    // Has to follow escolhe, which sets the end date.
    semData.Tela.DataFim = QDate();
    EXPECT_EQ(semData.monta(), u"Informe a Data do Período!"_s);

    TFrmPassivoFonte f;
    f.show();
    EXPECT_EQ(f.PnTitulo->text(), u"  PASSIVO FINANCEIRO POR FONTE DE RECURSO"_s);
    f.editempresa->setText(u"19"_s);
    f.BtnImprimir->click();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes().back().text, u"Informe a Data do Período!"_s);
    EXPECT_EQ(caixas.boxes().back().icon, MessageIcon::Information);
    // An impossible date gets a message of its own, different from the one for a date left empty.
    f.DataFim->setText(u"31/02/2026"_s);
    f.BtnImprimir->click();
    ASSERT_EQ(caixas.boxes().size(), 2);
    EXPECT_TRUE(caixas.boxes().back().text.startsWith(u"Data do Período inválida"_s))
        << caixas.texts().join(u"\n"_s).toStdString();

    // MARIA may see entity 19 only. All entities, entity 20 alone and group 19, which contains
    // entity 20, each reach beyond that, so all three scopes must be refused, each with its own
    // text.
    gravaUsuarioDemo(*dm->Conexao, u"MARIA"_s, u"2468"_s, u"SSS"_s, {19});
    entra(u"MARIA"_s, u"2468"_s);
    f.DataFim->setDate(QDate(2026, 3, 31));
    for (int escopo : {0, 1, 2}) {
        f.defineEscopo(escopo);
        f.editempresa->setText(u"20"_s);
        f.edgrupo->setText(u"19"_s);
        f.BtnImprimir->click();
    }
    // The first two boxes are the date messages from above.
    EXPECT_EQ(caixas.texts().mid(2),
              (QStringList{u"O Usuário não tem permissão de acesso a todas as unidades!"_s,
                           u"O Usuário não tem permissão de acesso à entidade 20!"_s,
                           u"O Usuário não tem permissão de acesso a uma ou mais entidades do grupo 19!"_s}));
    EXPECT_TRUE(f.isVisible());
}

// The lookup's balance is debits less credits with no end date, unlike the report. For 29911010100
// that is (250 - 1000) - (500 + 70) - 900 = -2220, April included.
TEST_F(PassivoFonteTest, ChartLookupBalancesOverTheUsersEntitiesAndTheTypedPrefix)
{
    // Gives "?" when the list is closed or lacks the account, so a failed search cannot pass for a
    // zero balance.
    auto saldo = [](TFrmLocalizaPCASP &l, const QString &conta) {
        if (!l.cdsPlano->isActive() || !l.cdsPlano->locate(u"BALCO"_s, conta))
            return u"?"_s;
        return l.cdsPlano->fieldByName(u"SALDO"_s).asDecimal().toString();
    };
    {
        TFrmLocalizaPCASP l;
        l.editcodigo->setText(u"299"_s);
        l.show();
        EXPECT_EQ(l.cdsPlano->recordCount(), 4) << "the prefix typed applies when the dialog opens";
        EXPECT_EQ(l.codigo(), QString()) << "the code edit is cleared after the search";
        EXPECT_EQ(saldo(l, u"29911010100"_s), u"-2220.00"_s) << "every entity, debits less credits";
        EXPECT_EQ(l.MemoFuncao->toPlainText(), u"Registra os fornecedores de teste."_s);
        EXPECT_GE(l.cbsistema->findText(u"PATRIMONIAL"_s), 1);
        l.editempresa->setText(u"19"_s);
        // Setting the text does not leave the field, so the exit handler is called by hand. The
        // code edit is empty by now, hence the count of the whole chart.
        l.editempresaExit();
        EXPECT_EQ(l.cdsPlano->recordCount(),
                  int(dm->Conexao->selectValue(u"SELECT COUNT(*) FROM CONPLA_KVO"_s, {}).toInt()));
        EXPECT_EQ(saldo(l, u"29911010100"_s), u"-750.00"_s);
        // The fixture marks one account with USUARIO 'S', 29922010100. The other, 21881010200, is
        // already in the installation's chart and sorts first.
        l.chusuario->setChecked(true);
        EXPECT_EQ(l.cdsPlano->recordCount(), 2) << "the office's own accounts";
        EXPECT_EQ(l.cdsPlano->fieldByName(u"BALCO"_s).asString(), u"21881010200"_s);
    }

    gravaUsuarioDemo(*dm->Conexao, u"MARIA"_s, u"2468"_s, u"SSS"_s, {19});
    entra(u"MARIA"_s, u"2468"_s);
    TFrmLocalizaPCASP l;
    l.editcodigo->setText(u"2991"_s);
    l.show();
    EXPECT_EQ(saldo(l, u"29911010100"_s), u"-750.00"_s) << "only the user's entities";
    l.editempresa->setText(u"20"_s);
    l.editempresaExit();
    EXPECT_FALSE(l.cdsPlano->isActive()) << "no balance of an entity the user may not see";
    ASSERT_FALSE(caixas.boxes().isEmpty());
    EXPECT_EQ(caixas.boxes().back().text, u"O Usuário não tem permissão de acesso à entidade 20!"_s);

    using C = TFrmLocalizaPCASP;
    // The third flag outranks the first for the text, turning red into white. With no flag set the
    // background is an invalid colour, so the cell gets none of its own.
    EXPECT_EQ(C::coresCelula(true, false, false).texto, QColor(Qt::red));
    EXPECT_EQ(C::coresCelula(true, false, false).fundo, QColor(217, 236, 236));
    EXPECT_EQ(C::coresCelula(false, true, false).fundo, QColor(0, 64, 128));
    EXPECT_EQ(C::coresCelula(true, false, true).texto, QColor(Qt::white));
    EXPECT_FALSE(C::coresCelula(false, false, false).fundo.isValid());
}

TEST_F(PassivoFonteTest, OptionFormOpensTheLookupOnItsPrefixAndTakesTheChoice)
{
    TFrmPassivoFonte f;
    f.show();
    f.EdContaContabil->setText(u"2992"_s);
    int listadas = -1;
    // The click below does not return until the modal lookup closes, so the answer must be queued
    // beforehand; the timer fires inside the dialog's own event loop. The count stays -1 if no
    // lookup was open by then. "2992" matches 29922010100 alone, which OK carries back to the
    // form.
    QTimer::singleShot(0, [&] {
        auto *l = qobject_cast<TFrmLocalizaPCASP *>(QApplication::activeModalWidget());
        if (!l)
            return;
        listadas = l->cdsPlano->recordCount();
        l->BtnOk->click();
    });
    f.spContaContabilClick();
    EXPECT_EQ(listadas, 1);
    EXPECT_EQ(f.EdContaContabil->text(), u"29922010100"_s);
}
