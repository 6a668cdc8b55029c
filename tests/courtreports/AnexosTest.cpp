/*
 * Checks the annex catalogue from its plain rules up to printed PDFs and database procedures. The
 * AnexosRegras tests call free functions and item lists directly, without a form. The AnexosTest
 * ones open the two catalogue forms or query the procedures through dm->Conexao. Form tests set
 * the exercise or log in first, then open a form, pick an item and click. They read the outcome
 * from what the fixture recorded: mensagens for dialogs, abertos for opened files, impressos and
 * pdf for prints. These records build up within a test, so the steps of one test depend on their
 * order.
 */
#include "app/demo/UsuariosDemo.h"
#include "core/Caminhos.h"
#include "core/Decimal.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/TfrmQZ_ANEXOS.h"
#include "courtreports/d277/TdmModelo20_D277.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/engine/PdfOutput.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/TEvDateEdit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Turns Qt text into std::string so that gtest prints it legibly in failure messages and compares
// it by content with the const char * values of the case tables.
std::string s(const QString &t)
{
    return t.toStdString();
}

// Period checks, the entity's code and the place-and-date line.
TEST(AnexosRegras, PeriodIsCheckedBeforeAnythingPrints)
{
    // The texts are raw UTF-16 pointers, so the table needs no QString until a case is run through
    // fromUtf16.
    struct Caso
    {
        const char16_t *inicio, *fim, *mensagem;
    };
    // Each row breaks a single rule, so its message can come from one check only. A field holding
    // nothing but the slashes and blanks of the date mask counts as not filled in, whatever the
    // number of blanks, and gives another message than an impossible date such as 31/02.
    const Caso casos[] = {
        {u"  /  /    ", u"31/12/2026", u"Escolha a Referência Inicial!"},
        {u"01/01/2026", u"/  /", u"Escolha a Referência Final!"},
        {u"31/02/2026", u"31/12/2026", u"Data Inicial inválida: 31/02/2026"},
        {u"01/01/2026", u"32/12/2026", u"Data Final inválida: 32/12/2026"},
        {u"01/07/2026", u"30/06/2026", u"A Data Inicial não pode ser posterior à Data Final!"},
    };
    for (const Caso &c : casos) {
        const auto r = anexos::preparaPeriodo(QString::fromUtf16(c.inicio), QString::fromUtf16(c.fim));
        // A refused period comes back without a value in periodo, and mensagem carries the reason
        // to show to the user.
        EXPECT_FALSE(r.periodo) << s(QString::fromUtf16(c.inicio));
        EXPECT_EQ(r.mensagem, QString::fromUtf16(c.mensagem));
    }
    const auto ok = anexos::preparaPeriodo(u"01/01/2021"_s, u"31/12/2021"_s);
    // Must stop the test here on failure, because the lines below dereference periodo.
    ASSERT_TRUE(ok.periodo);
    EXPECT_EQ(ok.periodo->inicioSql, u"01.01.2021"_s);
    EXPECT_EQ(ok.periodo->fimSql, u"31.12.2021"_s);
    // The reference month is taken from the end date: a period from January to December gives 12,
    // not 01.
    EXPECT_EQ(ok.periodo->mesRef, u"12"_s);
    EXPECT_EQ(anexos::linhaLocalData(u"Cidade"_s, u"QZ"_s, ok.periodo->dataFim),
              u"Cidade/QZ, 31 de dezembro de 2021."_s);
    // The day is padded to two digits while the month is written out, so 5 March becomes "05 de
    // março".
    EXPECT_EQ(anexos::linhaLocalData(u"Vale"_s, u"QZ"_s, QDate(2026, 3, 5)), u"Vale/QZ, 05 de março de 2026."_s);
}

TEST(AnexosRegras, EntityCodeIsTheWholeNumberBeforeTheDash)
{
    // The code is read up to the dash and not cut to a fixed width, which would turn 105 into 10.
    EXPECT_EQ(anexos::codigoDoItem(u"105 - FUNDO"_s), 105);
    EXPECT_EQ(anexos::codigoDoItem(u"00 - CONSOLIDADO"_s), 0);
    // Only the text before the first dash counts, so a name that contains a dash itself does not
    // disturb the code.
    EXPECT_EQ(anexos::codigoDoItem(u"03 - A - B"_s), 3);
    EXPECT_FALSE(anexos::codigoDoItem(u"X - Y"_s));
    EXPECT_EQ(anexos::sufixoEntidade(u"105 - FUNDO"_s), u"105"_s);
    // The suffix has at least two digits: 3 becomes "03", while 105 keeps its three. It ends up in
    // the folder names of the copied templates, such as _ENT03.
    EXPECT_EQ(anexos::sufixoEntidade(u"3 - A"_s), u"03"_s);
    EXPECT_EQ(anexos::linhaEntidade(7, u"X"_s), u"07 - X"_s);
}

TEST(AnexosRegras, EveryListHoldsEveryItemWithTheCourtsCaptions)
{
    // The sizes guard the positions too: the tests below address items by index, and an item
    // inserted or removed would shift every index after it.
    EXPECT_EQ(anexos::itens277_2019().size(), 52u);
    EXPECT_EQ(anexos::itens277_2018().size(), 47u);
    EXPECT_EQ(anexos::itens277_2017().size(), 51u);
    EXPECT_EQ(anexos::itens200().size(), 29u);
    EXPECT_EQ(anexos::itensOutros().size(), 3u);
    EXPECT_EQ(anexos::itens285_2018().size(), 29u);
    EXPECT_EQ(anexos::itens285_2020().size(), 24u);
    EXPECT_EQ(anexos::itens285_2021().size(), 26u);
    // The 2021 tab's templates are named after 2019, the 2018 tab's are not.
    EXPECT_EQ(anexos::itens277_2019()[9].arquivo, u"MODELO04_2019.xlsx"_s);
    EXPECT_EQ(anexos::itens277_2018()[9].arquivo, u"MODELO04.xlsx"_s);
    EXPECT_EQ(anexos::itens277_2018()[38].arquivo, u"MODELO30_QUADRO2.xlsx"_s);
    // Position 21 is the item that the printing test below selects, and classe is the key looked
    // up in RegistroModelos.
    EXPECT_EQ(anexos::itens277_2019()[21].classe, u"TdmModelo20_D277"_s);
    // The bar separates alternative rights. The refusal for this item names both modules joined by
    // "ou", so it appears when the user has neither.
    EXPECT_EQ(anexos::itens277_2019()[33].direito, u"PATRIMONIO|COMPRAS"_s);
    EXPECT_EQ(anexos::itens200()[13].descricao, u"Pronunciamento do Diregente - *doc"_s);
    EXPECT_EQ(anexos::itens200()[5].direito, u"CONTAS"_s) << "bank conciliation as in deliberation 277";
    EXPECT_EQ(anexos::itens285_2020()[19].modelo, u"MODELO 21 - QUADRO F3"_s);
    EXPECT_EQ(anexos::itens285_2020()[23].arquivo, u"MODELO26.xlsx"_s);
    // The action decides what a click does: Impresso needs a registered model, while other items
    // open a document or spreadsheet copied from a template.
    EXPECT_EQ(anexos::itens285_2021()[23].acao, anexos::Acao::Word);
    EXPECT_TRUE(anexos::itens285_2018()[4].variante) << "model 05 prints at once";
    EXPECT_TRUE(anexos::itens285_2018()[4].descricao.isEmpty());
}

class AnexosTest : public test::TesteModelos
{};

TEST_F(AnexosTest, TabsFollowTheExercise)
{
    struct Caso
    {
        int ano;
        QStringList abas;
        const char *ativa;
    };
    // The captions are shared by several rows, so a change to one of them is made in a single
    // place.
    const QString a2021 = u"Deliberação KVO-QZ Nº 277/17 - 2021"_s, a2017 = u"Deliberação KVO-QZ Nº 277/17"_s,
                  a2018 = u"Deliberação KVO-QZ Nº 277/17 - Port. 05/2018"_s, outros = u"Outros Relatórios"_s,
                  a200 = u"Deliberação KVO-QZ Nº 200/96"_s;
    // Expected tabs from left to right, then the object name of the one in front. The 2021 tab is
    // there in all four years, the 200/96 tab in 2016 alone. In 2017 and 2018 the tab of the
    // exercise itself is in front, although the 2021 tab still stands first.
    const Caso casos[] = {{2016, {a2021, outros, a200}, "Ts200"},
                          {2017, {a2021, a2017, outros}, "Ts277"},
                          {2018, {a2021, a2017, a2018, outros}, "Ts277_2018"},
                          {2020, {a2021, outros}, "ts277_2019"}};
    for (const Caso &c : casos) {
        // The exercise is set before the form is opened, and each case opens a new form, since the
        // tabs and default dates are expected to be right as soon as it is open.
        exercicio(c.ano);
        auto f = abre<TfrmQZ_ANEXOS>();
        EXPECT_EQ(abas(f->PcPrincipal), c.abas) << c.ano;
        EXPECT_EQ(f->PcPrincipal->currentWidget()->objectName(), QString::fromLatin1(c.ativa)) << c.ano;
        // Without any input the period covers the whole exercise, from 1 January to 31 December.
        EXPECT_EQ(f->DtInicio->DateText(), u"01/01/%1"_s.arg(c.ano));
        EXPECT_EQ(f->DtFim->DateText(), u"31/12/%1"_s.arg(c.ano));
    }
    const QString p2021 = u"Deliberação KVO-QZ Nº 285/18 - Port. 09/2021"_s,
                  p2020 = u"Deliberação KVO-QZ Nº 285/18 - Port. 08/2020"_s,
                  p2019 = u"Deliberação KVO-QZ Nº 285/18 - Port. 14/2019"_s;
    // From 2019 to 2021 the form shows the one edition that belongs to the year. In 2022 it shows
    // all three, newest first, with the newest in front.
    const Caso casos285[] = {{2019, {p2019}, "Ts285_2018"},
                             {2020, {p2020}, "Ts285_2020"},
                             {2021, {p2021}, "Ts285_2021"},
                             {2022, {p2021, p2020, p2019}, "Ts285_2021"}};
    for (const Caso &c : casos285) {
        exercicio(c.ano);
        auto f = abre<TFrmAnexos285>();
        EXPECT_EQ(abas(f->PcPrincipal), c.abas) << c.ano;
        EXPECT_EQ(f->PcPrincipal->currentWidget()->objectName(), QString::fromLatin1(c.ativa)) << c.ano;
    }
}

TEST_F(AnexosTest, EntityComboForFreeAndRestrictedUsers)
{
    // Adds an entity with a three-digit code, to prove that the combo and the selection cope with
    // more than two digits.
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME) VALUES (105, 'CONSÓRCIO 105', 'T')"_s));
    auto f = abre<TfrmQZ_ANEXOS>();
    // Five rows are the consolidated one plus four entities. The new one comes last, at index 4,
    // which the lines below rely on.
    ASSERT_EQ(f->CboEnt->count(), 5);
    EXPECT_EQ(f->CboEnt->itemText(0), u"00 - CONSOLIDADO"_s);
    EXPECT_EQ(f->CboEnt->itemText(4), u"105 - CONSÓRCIO 105"_s);
    EXPECT_EQ(f->Contexto.CODEMP, 0);
    // Changing the combo's index is enough to update Contexto.CODEMP; no button has to be clicked.
    f->CboEnt->setCurrentIndex(4);
    EXPECT_EQ(f->Contexto.CODEMP, 105) << "entity 105 is 105, never 10";

    // The last argument limits this user to entities 3 and 105, which become the only two rows of
    // the combo.
    gravaUsuarioDemo(*dm->Conexao, u"LIMITADO"_s, u"4444"_s, u"SNN"_s, {3, 105});
    entra(u"LIMITADO"_s, u"4444"_s);
    // Both forms are opened while this list is built, before the first pass of the loop. release()
    // gives up their ownership so that they can be handled through the common base class.
    for (CatalogoBase *c : {static_cast<CatalogoBase *>(abre<TfrmQZ_ANEXOS>().release()),
                            static_cast<CatalogoBase *>(abre<TFrmAnexos285>().release())}) {
        // Takes the ownership back, so the form is destroyed at the end of its pass.
        std::unique_ptr<CatalogoBase> dono(c);
        // A restricted user gets no consolidated row. The first permitted entity is selected
        // instead, hence CODEMP 3 rather than 0.
        ASSERT_EQ(c->CboEnt->count(), 2);
        EXPECT_EQ(c->CboEnt->itemText(0), u"03 - FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO VALE"_s);
        EXPECT_EQ(c->CboEnt->itemText(1), u"105 - CONSÓRCIO 105"_s);
        EXPECT_EQ(c->Contexto.CODEMP, 3);
    }
}

TEST_F(AnexosTest, RightsDatesAndModelsNotBuiltYet)
{
    // This user may see entities 1, 2 and 3, so the refusals below come from the missing module
    // rights and not from the entity.
    gravaUsuarioDemo(*dm->Conexao, u"SEMDIREITO"_s, u"1111"_s, u"NNN"_s, {1, 2, 3});
    entra(u"SEMDIREITO"_s, u"1111"_s);
    auto f = abre<TfrmQZ_ANEXOS>();
    // Positions in the 2021 tab's list, one for each kind of refusal: accounts, assets, and an
    // item for which either of two modules would do.
    const struct
    {
        int item;
        const char16_t *texto;
    } casos[] = {{1, u"Usuário não tem permissão no módulo Contas"},
                 {29, u"Usuário não tem permissão no módulo Patrimônio"},
                 {33, u"Usuário não tem permissão nos módulos Patrimônio ou Compras"}};
    for (const auto &c : casos) {
        // Messages pile up in the recorder, so it is emptied before each click to let the count of
        // one hold for this item alone.
        mensagens.clear();
        // The button's handler works on the current item of its list, so the item has to be
        // selected before the handler is called.
        f->List277_2019->setCurrentItem(f->List277_2019->topLevelItem(c.item));
        f->BtnImprimir277_2019Click();
        ASSERT_EQ(mensagens.boxes().size(), 1) << c.item;
        EXPECT_EQ(mensagens.boxes()[0].text, QString::fromUtf16(c.texto));
        EXPECT_EQ(mensagens.boxes()[0].caption, u"Aviso"_s);
    }
    mensagens.clear();
    clica(f->lstMunicipal, 5);
    EXPECT_EQ(mensagens.texts(), QStringList{u"Usuário não tem permissão no módulo Contas"_s})
        << "the 200/96 conciliation as its 277 twin";
    mensagens.clear();
    clica(f->ListOutros, 0);
    EXPECT_EQ(mensagens.texts(), QStringList{u"Usuário não tem permissão no módulo Contas"_s});

    entra(u"ADMIN"_s, QString());
    // The form is opened again after the login, so that it is built for the new user and not for
    // the one without rights.
    f = abre<TfrmQZ_ANEXOS>();
    mensagens.clear();
    // The first printed item of a list whose model is not registered yet
    // (-1 once every model of the list is).
    const auto semModelo = [](const std::vector<anexos::ItemCatalogo> &itens) {
        // Items with another action are skipped, because they open files and need no registered
        // model.
        for (int i = 0; i < int(itens.size()); ++i)
            if (itens[std::size_t(i)].acao == anexos::Acao::Impresso &&
                !anexos::RegistroModelos::programa().procura(itens[std::size_t(i)].classe))
                return i;
        return -1;
    };
    // Once every printed item of the list has its model, the search returns -1 and this check is
    // passed over instead of failing.
    if (const int i = semModelo(anexos::itens277_2019()); i >= 0) {
        f->List277_2019->setCurrentItem(f->List277_2019->topLevelItem(i));
        EXPECT_EQ(f->List277_2019->topLevelItem(i)->foreground(0).color(), QColor(Qt::gray));
        f->BtnImprimir277_2019Click();
        EXPECT_EQ(mensagens.texts(), QStringList{anexos::MensagemNaoDisponivel});
    }
    // The counterpart of the gray item: position 21 has a registered model and must not be shown
    // as unavailable.
    EXPECT_NE(f->List277_2019->topLevelItem(21)->foreground(0).color(), QColor(Qt::gray));
    // Neither the refused items nor the one without a model may have reached the printer.
    EXPECT_EQ(impressos, 0);
    // A dispatched item of the 200/96 list is marked used (a document: it opens no form).
    int documento = 0;
    // Looks for the first item that opens a document. The scan ends only at such an item, so the
    // list must hold at least one.
    while (anexos::itens200()[std::size_t(documento)].acao == anexos::Acao::Impresso)
        ++documento;
    clica(f->lstMunicipal, documento);
    // PapelEstado goes to 0 on the item that was dispatched and stays at 1 on its neighbour, so
    // using one item does not mark the rest of the list.
    EXPECT_EQ(f->lstMunicipal->topLevelItem(documento)->data(0, CatalogoBase::PapelEstado).toInt(), 0);
    EXPECT_EQ(f->lstMunicipal->topLevelItem(documento + 1)->data(0, CatalogoBase::PapelEstado).toInt(), 1);

    // The period is refused before anything else.
    mensagens.clear();
    // The start falls one day after the end, 1 July against 30 June. The exact list of messages
    // below also proves that no second message follows the refusal.
    f->DtInicio->setDateText(u"01/07/2026"_s);
    f->DtFim->setDateText(u"30/06/2026"_s);
    f->BtnImprimir277_2019Click();
    EXPECT_EQ(mensagens.texts(), QStringList{u"A Data Inicial não pode ser posterior à Data Final!"_s});
    mensagens.clear();
    // With the end date cleared, a click in another tab's list must give the period message too:
    // the check is not tied to one tab.
    f->DtFim->setDateText(QString());
    clica(f->List277_2018, 21);
    EXPECT_EQ(mensagens.texts(), QStringList{u"Escolha a Referência Final!"_s});

    auto g = abre<TFrmAnexos285>();
    mensagens.clear();
    if (const int i = semModelo(anexos::itens285_2021()); i >= 0) {
        clica(g->List285_2021, i);
        EXPECT_EQ(mensagens.texts(), QStringList{anexos::MensagemNaoDisponivel});
    }
}

TEST_F(AnexosTest, TemplatesAreCopiedOncePerEntityAndOpened)
{
    // Puts a template into the folder of its edition. The same model has a different file name in
    // the two editions, so each needs its own.
    modelo(u"Delib_277_2019"_s, u"MODELO04_2019.xlsx"_s);
    modelo(u"Delib_277_2018"_s, u"MODELO04.xlsx"_s);
    const QString mestre200 = modelo(QString(), u"Modelo.01.doc"_s, "mestre");
    auto f = abre<TfrmQZ_ANEXOS>();
    f->CboEnt->setCurrentIndex(3); // entity 3
    // Root of the entities' copies. Below it stands one folder per edition and entity, such as
    // Delib_277_2019_ENT03.
    const QString td = RetornaCaminho(u"TD"_s) + u"qz/"_s;
    const QString copia = td + u"Delib_277_2019_ENT03/MODELO04_2019.xlsx"_s;

    // Position 9 is the item whose file is MODELO04_2019.xlsx, the template created above.
    f->List277_2019->setCurrentItem(f->List277_2019->topLevelItem(9));
    f->BtnImprimir277_2019Click();
    // The recorder puts the way of opening before the path: "shell:" for spreadsheets and "word:"
    // for the documents of 200/96.
    EXPECT_EQ(abertos, QStringList{u"shell:"_s + copia});
    {
        // Overwrites the copy as a user filling it in would. The inner scope closes the file, so
        // the text is on disk before the next click and the later read.
        QFile c(copia);
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        c.write("preenchido");
    }
    f->BtnImprimir277_2019Click();
    QFile lida(copia);
    ASSERT_TRUE(lida.open(QIODevice::ReadOnly));
    EXPECT_EQ(lida.readAll(), QByteArray("preenchido")) << "the entity's copy is never replaced";
    // The second click still opens the file; it only leaves out the copying.
    EXPECT_EQ(abertos.size(), 2);

    clica(f->List277_2018, 9);
    EXPECT_EQ(abertos.last(), u"shell:"_s + td + u"Delib_277_2018_ENT03/MODELO04.xlsx"_s);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << "templates never ask for signatories";

    // Deliberation 200/96: the master stays untouched, the entity's copy opens in the word processor.
    f->CboEnt->setCurrentIndex(0);
    clica(f->lstMunicipal, 0);
    EXPECT_EQ(abertos.last(), u"word:"_s + td + u"Delib_200_ENT00/Modelo.01.doc"_s);
    EXPECT_TRUE(QFile::exists(mestre200));

    // A missing template, and a program that does not start.
    clica(f->lstMunicipal, 3);
    // No template was created for position 3. The user gets one message, and the check below makes
    // sure that no empty or partial copy is left in the entity's folder.
    EXPECT_EQ(mensagens.texts(), QStringList{anexos::MensagemSemModelo});
    EXPECT_FALSE(QFile::exists(td + u"Delib_200_ENT00/Modelo.04.doc"_s));
    mensagens.clear();
    // From here on the fixture reports that opening failed. The copy of item 0 already exists, so
    // the message can only stem from the opening and not from the template.
    abreComSucesso = false;
    clica(f->lstMunicipal, 0);
    ASSERT_EQ(mensagens.boxes().size(), 1);
    EXPECT_TRUE(mensagens.boxes()[0].text.startsWith(u"Não foi possível abrir o arquivo"_s));

    // Deliberation 285: the 2020 edition copies the 2018 templates into its own folder.
    abreComSucesso = true;
    // The template exists only in the 2018 folder, while the expected copies lie in
    // Delib_285_2020_ENT03. The source folder and the target folder therefore differ for this
    // edition.
    modelo(u"Delib_285_2018"_s, u"MODELO26.xlsx"_s);
    exercicio(2020);
    auto g = abre<TFrmAnexos285>();
    g->CboEnt->setCurrentIndex(3);
    // Clicked twice on purpose: both clicks must open the same copy, so the last two entries of
    // abertos are equal.
    clica(g->List285_2020, 23);
    clica(g->List285_2020, 23);
    EXPECT_EQ(abertos.mid(abertos.size() - 2),
              QStringList(2, u"shell:"_s + td + u"Delib_285_2020_ENT03/MODELO26.xlsx"_s));
}

TEST_F(AnexosTest, SampleModelPrintsHeaderPeriodBodyAndSignatures)
{
    assinaturasDe(u"3"_s);
    auto f = abre<TfrmQZ_ANEXOS>();
    f->CboEnt->setCurrentIndex(3);
    // A quarter inside the exercise, so that the printed period and the derived month cannot be
    // mistaken for the default dates.
    f->DtInicio->setDateText(u"01/07/2026"_s);
    f->DtFim->setDateText(u"30/09/2026"_s);
    f->List277_2019->setCurrentItem(f->List277_2019->topLevelItem(21));
    f->BtnImprimir277_2019Click();
    // A refused print leaves the counter at 0, and the recorded messages then say why.
    ASSERT_EQ(impressos, 1) << s(mensagens.texts().join(u'|'));
    EXPECT_TRUE(mensagens.texts().isEmpty()) << s(mensagens.texts().join(u'|'));
    // Clicking the button also fills Contexto: the place-and-date line is built from the end date,
    // and DataJan is the start date with dots for SQL.
    EXPECT_EQ(f->Contexto.DataRef, u"SÃO JOÃO DO VALE/QV, 30 de setembro de 2026."_s);
    EXPECT_EQ(f->Contexto.DataJan, u"01.07.2026"_s);
    // The month combo follows the end date of the period, here September, although the period
    // begins in July.
    EXPECT_EQ(f->CbMesMun->currentText(), u"09 - Setembro"_s);
    EXPECT_TRUE(f->Contexto.RegiaoESQ);
    EXPECT_FALSE(f->Contexto.RegiaoCEN);

    const QString texto = test::pdfText(pdf);
    // Covers the header, the period, the body and the signatures in one pass. The last text shows
    // the number of the chosen list, 16, although the model's class is named after 20.
    for (const QString &esperado :
         {u"FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO VALE"_s, u"98.765.432/0001-98"_s,
          u"DEMONSTRATIVO DAS SUBVENÇÕES E AUXÍLIOS"_s, u"01/07/2026 até 30/09/2026"_s,
          u"SECRETARIA DE ESTADO DA SAÚDE"_s, u"20.000,00"_s, u"5.000,00"_s, u"10/08/2026"_s, u"Estadual"_s,
          u"Auxílio"_s, u"SÃO JOÃO DO VALE/QV, 30 de setembro de 2026."_s, u"ANA PAULA REIS"_s, u"CARLOS CONTADOR"_s,
          u"Modelo 16 da Deliberação KVO-QZ nº 277/17"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);
    EXPECT_FALSE(texto.contains(u"Período: "_s)) << "model 16 prints the period without the caption";
    EXPECT_FALSE(texto.contains(u"SUBVENÇÃO SOCIAL"_s));
    EXPECT_FALSE(texto.contains(u"MINISTÉRIO DO DESENVOLVIMENTO SOCIAL"_s)) << "another entity's grant";
    EXPECT_FALSE(texto.contains(u"Responsável pela Elaboração"_s)) << "dynamic blocks: no signatory table";
    EXPECT_EQ(test::pdfInfo(pdf, u"Pages"_s), u"1"_s);

    // Consolidated, in the 2017 numbering, with the deliberation's table:
    // the client's name, no CNPJ, every grantor on a page of its own.
    exercicio(2017);
    f = abre<TfrmQZ_ANEXOS>();
    // Switches from the signature blocks to the deliberation's own signatory table, whose heading
    // was absent from the first print.
    f->RgPadraoModelo->setChecked(true);
    clica(f->List277, 25);
    ASSERT_EQ(impressos, 2) << s(mensagens.texts().join(u'|'));
    const QString consolidado = test::pdfText(pdf);
    // The consolidated print carries the number 20 where the first one carried 16, because the
    // number goes with the list the item was chosen from.
    EXPECT_TRUE(consolidado.contains(u"Modelo 20 da Deliberação KVO-QZ nº 277/17"_s));
    EXPECT_FALSE(consolidado.contains(u"12.345.678/0001-95"_s));
    EXPECT_TRUE(consolidado.contains(u"30.000,00"_s));
    EXPECT_TRUE(consolidado.contains(u"Subvenção"_s));
    EXPECT_TRUE(consolidado.contains(u"Contribuição"_s));
    EXPECT_TRUE(consolidado.contains(u"Municipal"_s));
    EXPECT_FALSE(consolidado.contains(u"CONVÊNIO DE OBRA"_s));
    EXPECT_TRUE(consolidado.contains(u"Responsável pela Elaboração"_s));
    EXPECT_TRUE(consolidado.contains(u"QV-012345/O-1"_s)) << "the first type-1 entity's accountant";
    // The accountant's name and registration come from the responsible persons.
    ASSERT_TRUE(ExecutaComando(u"UPDATE TABEMPRESA SET NOME_CONT = 'OUTRO NOME' WHERE EMPRESA = 1"_s));
    clica(f->List277, 25);
    ASSERT_EQ(impressos, 3) << s(mensagens.texts().join(u'|'));
    const QString contador = test::pdfText(pdf);
    EXPECT_TRUE(contador.contains(u"MARIA JOSÉ CONCEIÇÃO"_s)) << s(contador);
    EXPECT_TRUE(contador.contains(u"0123"_s));
    EXPECT_FALSE(contador.contains(u"OUTRO NOME"_s));
    EXPECT_FALSE(consolidado.contains(u"Visto por"_s)) << "the table replaces the blocks";
    // The pdf member holds the latest print, so the page count is that of the third one.
    EXPECT_EQ(test::pdfInfo(pdf, u"Pages"_s), u"3"_s);
}

// The entity header: the entity's own data only when MNOME is exactly "T".
TEST_F(AnexosTest, EntityHeaderRule)
{
    // A lower-case "t" is not accepted as "T". Entity 3 then gets the client's name and an empty
    // CNPJ, while entity 2 keeps its own data.
    ASSERT_TRUE(ExecutaComando(u"UPDATE TABEMPRESA SET MNOME = 't' WHERE EMPRESA = 3"_s));
    const QString cliente = dm->Retorna_Entidade(u"NOME"_s, 0);
    EXPECT_FALSE(cliente.isEmpty());
    EXPECT_EQ(dm->Retorna_Entidade(u"NOME"_s, 3), cliente);
    EXPECT_EQ(dm->Retorna_Entidade(u"CNPJ"_s, 3), QString());
    EXPECT_EQ(dm->Retorna_Entidade(u"NOME"_s, 2), u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s);
    EXPECT_EQ(dm->Retorna_Entidade(u"CNPJ"_s, 2), u"11.222.333/0001-81"_s);
    EXPECT_EQ(dm->Retorna_Entidade(u"CIDADE"_s, 2), u"SÃO JOÃO DO VALE"_s);
    // A field name that the function does not know yields an empty text and no error.
    EXPECT_EQ(dm->Retorna_Entidade(u"OUTRO"_s, 2), QString());
}

// The procedures the models call, through the data layer with their
// arguments in order, on the fixture's payments and commitments.
TEST_F(AnexosTest, ProceduresOfTheModelsComputeOnTheFixture)
{
    // Opens the query, then returns the number of rows and the total. The sum runs in Decimal and
    // is compared as text, so no floating-point rounding can hide a missing cent.
    const auto soma = [](data::SqlQuery &q, const QString &coluna) {
        Decimal total;
        int linhas = 0;
        for (q.open(); !q.eof(); q.next(), ++linhas)
            total += q.fieldByName(coluna).asDecimal();
        return std::pair{linhas, total.toString()};
    };
    data::SqlQuery pagos(dm->Conexao, u"SELECT * FROM VIEWVAPAG_ORDPG(:INI, :FIM)"_s);
    pagos.setParam(u"INI"_s, QDate(2026, 1, 1)).setParam(u"FIM"_s, QDate(2026, 3, 31));
    EXPECT_EQ(soma(pagos, u"VAPAG"_s), std::pair(10, u"1109520.90"_s));
    // New parameter values take effect when the query is opened again. The two rows expected for
    // this short period are also checked in their order: commitment 7 first, then 2.
    pagos.setParam(u"INI"_s, QDate(2026, 2, 1)).setParam(u"FIM"_s, QDate(2026, 2, 5));
    pagos.open();
    ASSERT_FALSE(pagos.eof());
    EXPECT_EQ(pagos.value(u"PKEMP"_s).toInt(), 7);
    EXPECT_EQ(pagos.value(u"ORDPG"_s).toInt(), 3);
    EXPECT_EQ(pagos.value(u"DTPAG"_s).toDate(), QDate(2026, 2, 3));
    pagos.next();
    EXPECT_EQ(pagos.value(u"PKEMP"_s).toInt(), 2);
    pagos.next();
    EXPECT_TRUE(pagos.eof()) << "both dates included, nothing outside";

    // Commitment 4: 36,000.00, 6,000.00 annulled on 10/03, 14,250.00 paid on 13/03.
    data::SqlQuery situacao(
        dm->Conexao, u"SELECT VAPAG, VADEMANULA, DATAE FROM CALCULA_SITUACAO_COM_ANULACAO(:DATA) WHERE PKEMP = 4"_s);
    // Three dates around the events: the day before the annulment shows nothing, the day of the
    // annulment already counts it, and the end of the year has the payment as well.
    const struct
    {
        QDate data;
        double pago, anulado;
    } posicoes[] = {{QDate(2026, 3, 9), 0, 0}, {QDate(2026, 3, 10), 0, 6000}, {QDate(2026, 12, 31), 14250, 6000}};
    for (const auto &p : posicoes) {
        situacao.setParam(u"DATA"_s, p.data);
        situacao.open();
        ASSERT_FALSE(situacao.eof());
        EXPECT_DOUBLE_EQ(situacao.fieldByName(u"VAPAG"_s).asFloat(), p.pago) << s(p.data.toString());
        EXPECT_DOUBLE_EQ(situacao.fieldByName(u"VADEMANULA"_s).asFloat(), p.anulado) << s(p.data.toString());
        EXPECT_EQ(situacao.value(u"DATAE"_s).toDate(), QDate(2026, 2, 2));
    }
    // The commitment dates from 2 February, so one day earlier the procedure returns no row at
    // all, rather than a row of zeros.
    situacao.setParam(u"DATA"_s, QDate(2026, 2, 1));
    situacao.open();
    EXPECT_TRUE(situacao.eof()) << "not committed yet";

    // February of fichas 6 and 7: the month and the year so far.
    data::SqlQuery nivel(dm->Conexao,
                         u"SELECT * FROM despesa_nivel(:INI, :FIM) WHERE FICHA IN (6, 7) ORDER BY FICHA"_s);
    nivel.setParam(u"INI"_s, QDate(2026, 2, 1)).setParam(u"FIM"_s, QDate(2026, 2, 28));
    nivel.open();
    ASSERT_FALSE(nivel.eof());
    // EMPMES covers the period and EMPATUAL the year up to its end: 422,500 less 212,500 leaves
    // 210,000 for January.
    EXPECT_DOUBLE_EQ(nivel.fieldByName(u"EMPMES"_s).asFloat(), 212500);
    EXPECT_DOUBLE_EQ(nivel.fieldByName(u"EMPATUAL"_s).asFloat(), 422500);
    EXPECT_DOUBLE_EQ(nivel.fieldByName(u"PAGOATUAL"_s).asFloat(), 422500);
    EXPECT_DOUBLE_EQ(nivel.fieldByName(u"DOTAC"_s).asFloat(), 2650000);
    EXPECT_EQ(nivel.value(u"CATEC_STN"_s).toString(), nivel.value(u"CATEC"_s).toString());
    // Moves on to ficha 7, which ORDER BY puts second. It was committed and partly liquidated in
    // February but paid in March, so PAGOMES is still 0.
    nivel.next();
    EXPECT_DOUBLE_EQ(nivel.fieldByName(u"EMPMES"_s).asFloat(), 36000);
    EXPECT_DOUBLE_EQ(nivel.fieldByName(u"LIQMES"_s).asFloat(), 14250);
    EXPECT_DOUBLE_EQ(nivel.fieldByName(u"PAGOMES"_s).asFloat(), 0);
    nivel.setParam(u"INI"_s, QDate(2026, 1, 1)).setParam(u"FIM"_s, QDate(2026, 3, 31));
    nivel.open();
    nivel.next();
    // 36,000 committed less the 6,000 annulled in March gives 30,000.
    EXPECT_DOUBLE_EQ(nivel.fieldByName(u"EMPATUAL"_s).asFloat(), 30000) << "the annulment of March subtracted";
    EXPECT_DOUBLE_EQ(nivel.fieldByName(u"PAGOATUAL"_s).asFloat(), 14250);
}

// Commitment 3 on 01/04: 1,750,000.00 committed, 798,900.00 liquidated in two
// instalments, 412,500.00 paid; commitment 4 not liquidated beyond what was paid.
TEST_F(AnexosTest, PayablesSplitIntoProcessedAndNotProcessed)
{
    data::SqlQuery apagar(dm->Conexao, u"SELECT * FROM CALCULA_APAGAR(:DATA) WHERE PKEMP = :PKEMP"_s);
    // The amounts are texts with two decimals, so the comparison is exact to the cent.
    const struct
    {
        QDate data;
        int pkemp;
        const char *apagar, *processado, *naoProcessado;
    } casos[] = {
        {QDate(2026, 4, 1), 3, "1337500.00", "386400.00", "951100.00"},
        {QDate(2026, 3, 27), 3, "1337500.00", "0.00", "1337500.00"}, // the second instalment is of the 27th
        {QDate(2026, 4, 1), 4, "15750.00", "0.00", "15750.00"},
    };
    // Worked through for the first row: payable is 1,750,000 - 412,500 = 1,337,500, processed is
    // 798,900 - 412,500 = 386,400, and the rest, 951,100, is not processed. For commitment 4,
    // 36,000 - 6,000 - 14,250 = 15,750, none of it processed. In each row the two parts add up to
    // the payable amount.
    for (const auto &c : casos) {
        apagar.setParam(u"DATA"_s, c.data).setParam(u"PKEMP"_s, c.pkemp);
        apagar.open();
        ASSERT_FALSE(apagar.eof()) << c.pkemp;
        EXPECT_EQ(s(apagar.fieldByName(u"APAGAR"_s).asDecimal().toString()), c.apagar);
        EXPECT_EQ(s(apagar.fieldByName(u"VADEM"_s).asDecimal().toString()), c.apagar) << "the older column kept";
        EXPECT_EQ(s(apagar.fieldByName(u"PROCESSADO"_s).asDecimal().toString()), c.processado)
            << s(c.data.toString()) << " " << c.pkemp;
        EXPECT_EQ(s(apagar.fieldByName(u"NPROCESSADO"_s).asDecimal().toString()), c.naoProcessado);
    }
}

// The conciliation of each bank account at the end of a date: the book
// balance (group 5), the items open then and the statement balance (group 0),
// the book balance less the debits (1, 3) plus the credits (2, 4).
TEST_F(AnexosTest, ConciliationOfTheBankAccountsAtADate)
{
    data::SqlQuery concilia(dm->Conexao,
                            u"SELECT GRUPO, SALDO, DEBIT, CREDI FROM CONCILIA(:DATA) WHERE CONTA = :CONTA"_s);
    // Runs the conciliation for one account and date and collects the SALDO texts by group number.
    // A group without open items has no entry in the map.
    const auto grupos = [&](const QDate &data, const QString &conta) {
        std::map<int, std::vector<QString>> r;
        concilia.setParam(u"DATA"_s, data).setParam(u"CONTA"_s, conta);
        for (concilia.open(); !concilia.eof(); concilia.next())
            r[concilia.value(u"GRUPO"_s).toInt()].push_back(concilia.fieldByName(u"SALDO"_s).asDecimal().toString());
        return r;
    };
    // For texts known to be numbers: value() is taken without a check, so the text must parse.
    const auto dec = [](const QString &t) { return Decimal::parse(t).value(); };
    auto inicio = grupos(QDate(2026, 1, 1), u"12345"_s);
    EXPECT_EQ(inicio[5], std::vector{u"1250000.00"_s}) << "the book balance on the first day";
    EXPECT_EQ(inicio[3], std::vector{u"-2150.00"_s}) << "the cheque of 29/12/2025, cleared on 12/01";
    // 1,250,000.00 - 2,150.00 = 1,247,850.00.
    EXPECT_EQ(inicio[0], std::vector{u"1247850.00"_s}) << "the statement: the book balance less the cheque";
    // Absence is tested with count, because indexing the map would create the missing group. On
    // the day it clears, the cheque is no longer open.
    EXPECT_EQ(grupos(QDate(2026, 1, 12), u"12345"_s).count(3), 0u);

    // The bank charge of 31/01 stays open until it is settled on 05/02.
    EXPECT_EQ(grupos(QDate(2026, 1, 31), u"12345"_s)[1], std::vector{u"189.90"_s});
    EXPECT_EQ(grupos(QDate(2026, 2, 4), u"12345"_s)[1], std::vector{u"189.90"_s});
    EXPECT_EQ(grupos(QDate(2026, 2, 5), u"12345"_s).count(1), 0u);

    // A credit the books lack (312.45) and a deposit not credited yet
    // (3,540.20) are credits: the statement stands above the books by them.
    auto marco = grupos(QDate(2026, 3, 31), u"67890"_s);
    // Stops here when the item is missing, since the difference below would then say nothing about
    // it. SALDO shows this credit as negative, yet it raises the statement above the books.
    ASSERT_EQ(marco[2], std::vector{u"-312.45"_s});
    EXPECT_EQ(s((dec(marco[0].at(0)) - dec(marco[5].at(0))).toString()), "312.45");
    auto deposito = grupos(QDate(2026, 3, 31), u"12345"_s);
    ASSERT_EQ(deposito[4], std::vector{u"3540.20"_s});
    EXPECT_EQ(s((dec(deposito[0].at(0)) - dec(deposito[5].at(0))).toString()), "3540.20");

    // A cash account gives no rows at all, not even a book balance.
    EXPECT_TRUE(grupos(QDate(2026, 3, 31), u"100"_s).empty()) << "the cash account has no bank";
}

// The bank-side lines of an account in a period, and the balance of an
// extra-budget sheet: the social security withheld from the payroll
// (23,100.00 in January, 23,650.00 and 23,900.00 after) less what was passed on.
TEST_F(AnexosTest, BankLinesAndExtraBudgetBalances)
{
    data::SqlQuery banco(dm->Conexao, u"SELECT * FROM procedure_ORDCAIBANCO(:CONTA, :INI, :FIM)"_s);
    banco.setParam(u"CONTA"_s, u"12345"_s).setParam(u"INI"_s, QDate(2026, 3, 2)).setParam(u"FIM"_s, QDate(2026, 3, 31));
    QStringList linhas;
    // Builds one text per line so that the order, the amounts and both dates are compared
    // together. A line without dates ends in two blanks, as the last expected one does.
    for (banco.open(); !banco.eof(); banco.next())
        linhas << banco.value(u"CHEQN"_s).toString() + u' ' + banco.fieldByName(u"DEBIT"_s).asDecimal().toString() +
                      u' ' + banco.fieldByName(u"CREDI"_s).asDecimal().toString() + u' ' +
                      banco.value(u"DTCONCILIA"_s).toDate().toString(Qt::ISODate) + u' ' +
                      banco.value(u"DTCONTABILIZADO"_s).toDate().toString(Qt::ISODate);
    EXPECT_EQ(linhas, QStringList({u"TAR 0326 189.90 0.00 2026-03-31 2026-03-31"_s,
                                   u"CH 850120 1250.00 0.00 2026-03-31 2026-04-02"_s, u"CRED 3103 0.00 87.15  "_s}))
        << "both dates included, other months and accounts left out";

    // 10,000.00 of January's withholding passed on in February.
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA) VALUES (185, 1, 'S', 1)"_s));
    ASSERT_TRUE(ExecutaComando(
        u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (185, 185, 185, '2026-02-10', 10000)"_s));
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, CONTA, VALOR, DTLAN) "
                               "VALUES (185, 185, '12345', 10000, '2026-02-10')"_s));
    data::SqlQuery extra(dm->Conexao, u"SELECT * FROM SALDO_EXTRA_DATA_FICHA(:FICHA, :EMPRESA, :INI, :FIM)"_s);
    // Each row keeps to brought forward + received - paid = balance. In the first, 23,650 + 23,900
    // = 47,550 received, and 23,100 + 47,550 - 10,000 = 60,650.
    const struct
    {
        int ficha, empresa;
        QDate ini, fim;
        const char *anterior, *recebido, *pago, *saldo;
    } casos[] = {
        {1, 1, QDate(2026, 2, 1), QDate(2026, 3, 31), "23100.00", "47550.00", "10000.00", "60650.00"},
        {1, 1, QDate(2026, 1, 1), QDate(2026, 1, 31), "0.00", "23100.00", "0.00", "23100.00"},
        {2, 1, QDate(2026, 1, 1), QDate(2026, 2, 27), "0.00", "36850.00", "0.00", "36850.00"},
        {1, 2, QDate(2026, 1, 1), QDate(2026, 3, 31), "0.00", "0.00", "0.00", "0.00"}, // another entity's sheet 1
    };
    for (const auto &c : casos) {
        extra.setParam(u"FICHA"_s, c.ficha).setParam(u"EMPRESA"_s, c.empresa);
        extra.setParam(u"INI"_s, c.ini).setParam(u"FIM"_s, c.fim);
        extra.open();
        // Even a sheet without any movement must return a row, with zeros in it, as the last case
        // expects.
        ASSERT_FALSE(extra.eof());
        const auto campo = [&](const char *n) {
            return s(extra.fieldByName(QString::fromLatin1(n)).asDecimal().toString());
        };
        EXPECT_EQ(campo("SALDOANT"), c.anterior) << c.ficha << " " << s(c.fim.toString());
        EXPECT_EQ(campo("RECEBIDO"), c.recebido) << c.ficha << " " << s(c.fim.toString());
        EXPECT_EQ(campo("PAGO"), c.pago) << c.ficha << " " << s(c.fim.toString());
        EXPECT_EQ(campo("SALDO"), c.saldo) << c.ficha << " " << s(c.fim.toString());
    }
}

// The storeroom of the city hall in February and March: 70 reams of paper
// (1,750.00) brought forward, 50 bought (1,350.00), 20 handed to finance; pens
// bought and half transferred to the chamber's store; diesel bought and used.
TEST_F(AnexosTest, StockBalancesOfTheStoreroom)
{
    // Opens the query and joins the chosen columns of each row with blanks, so that a whole table
    // can be compared at once. Numbers appear as asString writes them, with a decimal comma as in
    // 6,19.
    const auto linhas = [](data::SqlQuery &q, const QStringList &colunas) {
        QStringList r;
        for (q.open(); !q.eof(); q.next()) {
            QStringList l;
            for (const auto &c : colunas)
                l << q.fieldByName(c).asString();
            r << l.join(u' ');
        }
        return r;
    };
    const QStringList saldo{u"PRODUTO"_s,     u"GRUPO"_s,       u"SALDO_ANTERIOR"_s, u"ENTRADA"_s,
                            u"SAIDA"_s,       u"SALDO_ATUAL"_s, u"VALOR_ANTERIOR"_s, u"VALOR_ENTRADA"_s,
                            u"VALOR_SAIDA"_s, u"VALOR_ATUAL"_s, u"PRECO_MEDIO"_s};
    data::SqlQuery geral(dm->Conexao, u"SELECT * FROM BALANCETE_COMPRAS(:E, :INI, :FIM, :MASCARA)"_s);
    geral.setParam(u"INI"_s, QDate(2026, 2, 1)).setParam(u"FIM"_s, QDate(2026, 3, 31));
    geral.setParam(u"MASCARA"_s, u"___.___.___"_s).setParam(u"E"_s, u"1"_s);
    // Quantities and values both follow brought forward + in - out. For the paper, 70 + 50 - 20 =
    // 100 and 1,750 + 1,350 - 500 = 2,600, so the average price is 2,600 / 100 = 26.
    EXPECT_EQ(linhas(geral, saldo), QStringList({u"001.001.001 115610100 70 50 20 100 1750 1350 500 2600 26"_s,
                                                 u"001.001.002 115610100 0 10 5 5 0 420 210 210 42"_s,
                                                 u"003.001.001 115610200 0 1000 400 600 0 6190 2476 3714 6,19"_s}));
    // Entity -1 stands for all entities together. The 5 pens received by the chamber raise the
    // entries from 10 to 15 and their value from 420 to 630.
    geral.setParam(u"E"_s, u"-1"_s);
    EXPECT_EQ(linhas(geral, saldo).at(1), u"001.001.002 115610100 0 15 5 10 0 630 210 420 42"_s)
        << "every entity: the transfer in of the chamber counts";
    geral.setParam(u"E"_s, u"3"_s);
    EXPECT_TRUE(linhas(geral, saldo).isEmpty());

    data::SqlQuery destino(dm->Conexao,
                           u"SELECT * FROM BALANCETE_COMPRAS_DESTINO(:E, :INI, :FIM, :MASCARA, :DESTINO)"_s);
    destino.setParam(u"E"_s, u"1"_s).setParam(u"INI"_s, QDate(2026, 2, 1)).setParam(u"FIM"_s, QDate(2026, 3, 31));
    destino.setParam(u"MASCARA"_s, u"___.___.___"_s).setParam(u"DESTINO"_s, u"000_"_s);
    // A destination can be listed with zeros when nothing was issued to it in the period. The
    // other lines for paper and diesel match the exits of the general balance: 20 for 500 and 400
    // for 2,476.
    EXPECT_EQ(linhas(destino, {u"PRODUTO"_s, u"DESTINO"_s, u"DESCDESTINO"_s, u"SAIDA"_s, u"VALOR_SAIDA"_s}),
              QStringList({u"001.001.001 0001 GABINETE DO PREFEITO 0 0"_s,
                           u"001.001.001 0002 SECRETARIA DE ADMINISTRAÇÃO E FINANÇAS 20 500"_s,
                           u"003.001.001 0003 SECRETARIA DE EDUCAÇÃO 400 2476"_s}));

    data::SqlQuery pkvos(dm->Conexao, u"SELECT * FROM BALANCETE_COMPRAS_PROD_PKVOS(:E, :INI, :FIM, :MASCARA)"_s);
    pkvos.setParam(u"E"_s, u"1"_s).setParam(u"INI"_s, QDate(2026, 2, 1)).setParam(u"FIM"_s, QDate(2026, 3, 31));
    pkvos.setParam(u"MASCARA"_s, u"___.___.___"_s);
    // The third row is the diesel. Its value is the 3,714 of the general balance; only the account
    // in GRUPO differs, 331110100 here against 115610200 there.
    EXPECT_EQ(linhas(pkvos, {u"PRODUTO"_s, u"GRUPO"_s, u"VALOR_ATUAL"_s}).at(2), u"003.001.001 331110100 3714"_s)
        << "the exit account of the product";

    data::SqlQuery analitico(
        dm->Conexao,
        u"SELECT * FROM BALANCETE_COMPRAS_ANALITICO(:E, :MASCARA, :DESTINO, :INI, :FIM) WHERE CADPRO = '001.001.002'"_s);
    analitico.setParam(u"E"_s, u"-1"_s).setParam(u"MASCARA"_s, u"___.___.___"_s).setParam(u"DESTINO"_s, u"%"_s);
    analitico.setParam(u"INI"_s, QDate(2026, 2, 1)).setParam(u"FIM"_s, QDate(2026, 3, 31));
    // The 420 bought and the 210 transferred in make up the 630 of entries in the general balance
    // for all entities. The 210 out is a transfer too, so the column for requisitions stays at 0.
    EXPECT_EQ(linhas(analitico, {u"VALE_ANT"_s, u"VALE_PER"_s, u"VALS_PER"_s, u"VTRANSFE_PER"_s, u"VTRANSFS_PER"_s}),
              QStringList{u"0 420 0 210 210"_s})
        << "the transfers apart from the purchases and requisitions";
}

} // namespace
