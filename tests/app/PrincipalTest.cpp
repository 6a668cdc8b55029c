/*
 * Drives the program's main window as a user would and checks its start-up refusals, the buttons
 * it offers and the forms they open. A test prepares files and database rows first, then has the
 * fixture create the data module and sign a user in, and only after that builds and shows a
 * window, because start-up reads what was prepared. Refusals and notices are caught by a message
 * recorder instead of blocking the run. The signed-in user, the single-entity setting and the
 * table of registered modules are process-wide, so the fixture clears the first two after a test.
 * Modal forms are inspected from a timer queued before the click that opens them.
 */
#include "app/Modulos.h"
#include "app/TFrmPrincipalQZ.h"
#include "app/TfrmCaminhoNotas.h"
#include "app/demo/UsuariosDemo.h"
#include "core/Caminhos.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/platform/IniFile.h"
#include "core/platform/PeVersion.h"
#include "core/platform/Registry.h"
#include "filegen/TdmGeral.h"
#include "filegen/TdmGeral_2019.h"
#include "filegen/ui/TFrmContratosEnvio.h"
#include "filegen/ui/TfrmGeraArquivoTXT.h"
#include "filegen/ui/TfrmGeraArquivoTXT2019.h"
#include "registers/ui/TFM9.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kvo;
using kvo::test::MessageRecorder;
using kvo::test::TestInstalacao;

namespace {

// Opening with WriteOnly truncates, so a second call on the same path replaces the whole content.
// The folder must already exist. A failed assertion here leaves this helper only; the calling test
// records the failure and carries on.
void gravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A dialog that closes itself with OK once shown.
class DialogoQueFecha : public QDialog
{
public:
    explicit DialogoQueFecha(QWidget *p)
        : QDialog(p)
    {}

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        // QDialog::exec() shows the dialog before it enters its own event loop. Accepting directly
        // inside the show event would come before the loop it has to end, so the call is queued
        // and runs once that loop is turning.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// The installation and its database live for a whole test, while the data module may be created
// and destroyed several times on top of them. Loops over cases rely on this: change the database,
// call inicia(), show a window, check, then destroiTdm() before the next pass.
class PrincipalTest : public ::testing::Test
{
protected:
    MessageRecorder caixas;
    QTemporaryDir config;
    std::unique_ptr<TestInstalacao> inst;
    // Borrowed from inst, which creates it in criaTdm() and ends it in destroiTdm(). It is not
    // reset to null there, so after destroiTdm() it must not be used until inicia() has run again.
    Tdm *m = nullptr;

    void SetUp() override
    {
        // Set before the installation is built, so whatever looks up the configuration folder from
        // then on lands in the temporary directory and not in the settings of the person running
        // the tests.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        inst = std::make_unique<TestInstalacao>();
        companheiros({8, 0, 0, 183}, {8, 2, 1, 16445});
    }
    void TearDown() override
    {
        // The installation goes first, while the configuration variable still points at the
        // temporary folder. The globals after it outlive the fixture object, and a leftover user
        // or single entity would carry over into the next test of the same process.
        inst.reset();
        qunsetenv("XDG_CONFIG_HOME");
        SessaoLogin.clear();
        SessaoNomeUsuario.clear();
        SessaoCodigoUsuario.clear();
        EntidadeUnica = false;
        CodigoEntidadeUnica.clear();
    }
    // Writes both files each time, so a program removed by an earlier case is back after the next
    // call. A test that wants one missing has to remove it after this call, not before.
    void companheiros(FileVersion auxiliares, FileVersion diario)
    {
        gravaArquivo(inst->pastaPrograma() + QStringLiteral("AUXILIARES.EXE"), makeVersionedPeImage(auxiliares));
        gravaArquivo(inst->pastaPrograma() + QStringLiteral("DIARIO.EXE"), makeVersionedPeImage(diario));
    }
    void registro(const QString &mult, const QString &empresa)
    {
        // The registry is a text file here, and its folder need not exist yet; gravaArquivo()
        // would fail without it. The file is replaced as a whole, so MULT and EMPRESA under the
        // one section are all it holds afterwards.
        QDir().mkpath(QFileInfo(RegistryKey::registryFilePath()).path());
        gravaArquivo(RegistryKey::registryFilePath(),
                     (QStringLiteral("[Software\\QIRA8]\r\nMULT=") + mult + QStringLiteral("\r\nEMPRESA=") + empresa +
                      QStringLiteral("\r\n"))
                         .toUtf8());
    }
    // Starts the data module and signs `login` in.
    void inicia(const QString &login = QStringLiteral("MASTER"), const QString &direitos = QStringLiteral("SSS"))
    {
        m = inst->criaTdm();
        // The database outlives destroiTdm(), so when a loop calls inicia() again the users and
        // permissions of the previous pass are still stored. Emptying both tables leaves the login
        // written below as the one to be judged.
        m->Conexao->execute(QStringLiteral("DELETE FROM PERMISSAO"));
        m->Conexao->execute(QStringLiteral("DELETE FROM SENHA"));
        // The first letter of direitos is the accounting right and the second the purchasing
        // right, S for granted: "NSN" may purchase but not do accounts, "SNN" the reverse. The
        // list at the end holds the entities the user may see, here entity 1.
        gravaUsuarioDemo(*m->Conexao, login, QStringLiteral("1234"), direitos, {1});
        SessaoLogin = login;
        SessaoNomeUsuario = login;
        SessaoCodigoUsuario = QStringLiteral("1234");
        // Messages raised while the data module was starting are dropped, so textos() and boxes()
        // afterwards hold what the window itself had to say.
        caixas.clear();
    }
    QString textos() const { return caixas.texts().join(u'|'); }
};

// A label that cannot be found yields a text naming it instead of a null pointer, so the
// comparison in the test fails with the missing name in its output rather than crashing the run.
QString pane(TFrmPrincipalQZ &w, const char *nome)
{
    auto *l = w.findChild<QLabel *>(QString::fromLatin1(nome));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(nome));
}

} // namespace

TEST_F(PrincipalTest, FirstShowingFillsTheWindow)
{
    inicia();
    TFrmPrincipalQZ w;
    w.show();
    EXPECT_FALSE(w.encerrado()) << textos().toStdString();
    EXPECT_TRUE(caixas.boxes().isEmpty()) << textos().toStdString();
    EXPECT_EQ(pane(w, "Exercicio"), QStringLiteral("EXERC:2026"));
    EXPECT_EQ(pane(w, "Versao"), QStringLiteral("VRS: 1.0.0.0"));
    EXPECT_EQ(pane(w, "Cliente"), m->QrCliente->fieldByName(QStringLiteral("CLNT1")).asString());
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Tribunal de Contas do Estado do Quervalia - Versão: 1.0.0.0 - SIGFIS VERSÃO 2026"));
    EXPECT_EQ(w.LabANO1->text(), QStringLiteral("- 2026 "));
    EXPECT_EQ(w.LabANO2->text(), QStringLiteral("- 2026 "));
    EXPECT_EQ(w.LBLENTIDADE->text(), QStringLiteral("...")) << "no single entity: the design text stays";
    EXPECT_EQ(w.RzMenu->count(), 5);
    EXPECT_EQ(w.RzMenu->currentIndex(), 0);
    EXPECT_EQ(w.RzMenu->itemText(0), QStringLiteral("SIGFIS"));
    EXPECT_FALSE(w.botao(QStringLiteral("SbContratos"))->isHidden());
    EXPECT_TRUE(w.botao(QStringLiteral("BtnImportar"))->isHidden()) << "developer mode only";
    // A module not built yet keeps its place, disabled, and says so.
    QToolButton *rap = w.botao(QStringLiteral("SbRAP"));
    // No modules are registered in this test, so SbRAP has no form to open.
    // ManagementReportButtonsOpenTheirOptionForms registers them and gets a form from the same
    // button.
    ASSERT_NE(rap, nullptr);
    EXPECT_FALSE(rap->isEnabled());
    EXPECT_EQ(rap->toolTip(), QStringLiteral("Módulo ainda não disponível nesta versão."));
    EXPECT_EQ(w.botao(QStringLiteral("BtnGerar"))->text(), QStringLiteral("Gerador  Mensal "));
}

TEST_F(PrincipalTest, DeveloperModeShowsTheWorkbookImport)
{
    registraModulosDoPrograma();
    inicia();
    // The arguments stand for the command line, program name first. Without them BtnImportar stays
    // hidden, as the first test shows. The modules are registered beforehand because a button
    // without one would be visible but disabled.
    TFrmPrincipalQZ w({QStringLiteral("kvoqz"), QStringLiteral("x"), QStringLiteral("design")});
    w.show();
    EXPECT_TRUE(m->AbreDesenv);
    QToolButton *importar = w.botao(QStringLiteral("BtnImportar"));
    EXPECT_FALSE(importar->isHidden());
    EXPECT_TRUE(importar->isEnabled());
    EXPECT_EQ(importar->text(), QStringLiteral("Importar XLS"));
}

TEST_F(PrincipalTest, MonthlyGeneratorOpensForTheExerciseLayout)
{
    registraModulosDoPrograma();
    for (const char *exercicio : {"2026", "2018"}) {
        SCOPED_TRACE(exercicio);
        // The exercise is changed before inicia(), so the new data module and the window start
        // with it. Each pass has its own year: 2026 must lead to the 2019 layout form and 2018 to
        // the older one.
        inst->execIsql(QStringLiteral("UPDATE CADCLI SET MEXER = '%1';").arg(QString::fromLatin1(exercicio)));
        inicia();
        // Both generator modules exist in both passes, so the choice of form can only come from
        // the exercise and not from which module happens to be available.
        filegen::TdmGeral_2019 gerador;
        filegen::TdmGeral gerador2013;
        TFrmPrincipalQZ w;
        w.show();
        caixas.clear();
        w.botao(QStringLiteral("BtnGerar"))->click();
        ASSERT_EQ(w.MdiArea->subWindowList().size(), 1);
        QWidget *form = w.MdiArea->subWindowList()[0]->widget();
        if (QString::fromLatin1(exercicio) == u"2026")
            EXPECT_NE(qobject_cast<filegen::TfrmGeraArquivoTXT2019 *>(form), nullptr);
        else
            EXPECT_NE(qobject_cast<filegen::TfrmGeraArquivoTXT *>(form), nullptr);
        EXPECT_TRUE(w.MdiArea->subWindowList()[0]->isMaximized());
        // Its own "Fechar" takes the frame along: no empty caption is left behind.
        auto *fechar = form->findChild<QPushButton *>(QStringLiteral("BitParar"));
        ASSERT_NE(fechar, nullptr);
        EXPECT_EQ(fechar->text(), QStringLiteral("Fechar"));
        fechar->click();
        // Closing the form and removing its frame may need further turns of the event loop, so the
        // test waits up to two seconds for the list to empty instead of looking once right after
        // the click.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.MdiArea->subWindowList().isEmpty(); }, 2000));
        inst->destroiTdm();
    }
}

TEST_F(PrincipalTest, DatabaseDefinitionsOlderThan8007EndTheProgram)
{
    for (int script : {8006, 8007}) {
        SCOPED_TRACE(script);
        // The two values sit on either side of the limit: 8006 must end the program with a single
        // message, 8007 must let it go on. An off-by-one in the comparison would fail one of the
        // passes.
        inst->execIsql(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = %1;").arg(script));
        inicia();
        TFrmPrincipalQZ w;
        w.show();
        EXPECT_EQ(w.encerrado(), script == 8006);
        if (script == 8006) {
            // This has to be an ASSERT, since the next line indexes the first box and would read
            // past an empty list.
            ASSERT_EQ(caixas.boxes().size(), 1);
            EXPECT_EQ(caixas.boxes()[0].text, QStringLiteral("A Morvix (MORVIX) está desatualizada!!!\rEntre no Módulo "
                                                             "Principal > Menu Atualização e efetue a atualização do "
                                                             "mesmo!!!"));
        }
        inst->destroiTdm();
    }
}

TEST_F(PrincipalTest, CompanionProgramsMustBePresentAndRecent)
{
    struct Caso
    {
        const char *nome;
        bool semAuxiliares;
        FileVersion auxiliares, diario;
        QString mensagem; // empty: start-up goes on
    };
    const QList<Caso> casos = {
        {"both current", false, {{8, 0, 0, 183}}, {{8, 2, 1, 16445}}, QString()},
        {"auxiliary missing",
         true,
         {{8, 0, 0, 183}},
         {{8, 2, 1, 1}},
         QStringLiteral("Arquivo \"AUXILIARES.EXE\" (QIRA - Auxiliares(MorVix)) não foi encontrado.\r\rAtualize seu "
                        "sistema.")},
        {"auxiliary old",
         false,
         {{8, 0, 0, 182}},
         {{8, 2, 1, 16445}},
         QStringLiteral("Atualize e Execute o arquivo \"AUXILIARES.EXE\" (QIRA - Auxiliares(MorVix)) do atual "
                        "exercício (2026)\r\rVersão Atual: \"800182\"")},
        {"journal old",
         false,
         {{8, 0, 0, 183}},
         {{8, 2, 1, 16444}},
         QStringLiteral("Necessário atualizar o Módulo \"Diário\" antes de continuar.\r\rVersão Atual: \"82116444\"")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        companheiros(c.auxiliares, c.diario);
        if (c.semAuxiliares)
            QFile::remove(inst->pastaPrograma() + QStringLiteral("AUXILIARES.EXE"));
        inicia();
        TFrmPrincipalQZ w;
        w.show();
        EXPECT_EQ(w.encerrado(), !c.mensagem.isEmpty());
        // Comparing the joined text of all boxes, rather than looking for a part of it, also
        // catches a second message, and for the passing case it demands that there was none.
        EXPECT_EQ(textos(), c.mensagem) << "the first failing check decides, alone";
        inst->destroiTdm();
    }
    // The journal program missing.
    companheiros({8, 0, 0, 183}, {8, 2, 1, 16445});
    // The versions were just set back to accepted ones, so the absent journal is the one thing
    // left for start-up to object to.
    QFile::remove(inst->pastaPrograma() + QStringLiteral("DIARIO.EXE"));
    inicia();
    TFrmPrincipalQZ w;
    w.show();
    EXPECT_EQ(textos(), QStringLiteral("O Arquivo DIARIO.EXE não foi encontrado.\r\rAtualize seu sistema."));
}

TEST_F(PrincipalTest, ExerciseDecidesTheContractsButton)
{
    // FirstShowingFillsTheWindow finds SbContratos visible under exercise 2026; the older year is
    // the sole difference here that can hide it.
    inst->execIsql(QStringLiteral("UPDATE CADCLI SET MEXER = '2018';"));
    inicia();
    TFrmPrincipalQZ w;
    w.show();
    EXPECT_TRUE(w.botao(QStringLiteral("SbContratos"))->isHidden());
}

TEST_F(PrincipalTest, SingleEntityComesFromTheRegistry)
{
    // Just the first case counts as a single entity. The others vary one value at a time: MULT in
    // lower case, an EMPRESA of 99, and an EMPRESA that is not a plain number. All three must fall
    // back to the normal mode without stopping start-up.
    struct Caso
    {
        QString mult, empresa;
        bool unica;
    } casos[] = {{QStringLiteral("SIM"), QStringLiteral("2"), true},
                 {QStringLiteral("sim"), QStringLiteral("2"), false},
                 {QStringLiteral("SIM"), QStringLiteral("99"), false},
                 {QStringLiteral("SIM"), QStringLiteral("X2"), false}};
    for (const auto &c : casos) {
        SCOPED_TRACE((c.mult + u' ' + c.empresa).toStdString());
        registro(c.mult, c.empresa);
        // An old journal program: the checks after the entity must still run.
        companheiros({8, 0, 0, 183}, {8, 2, 1, 1});
        inicia();
        TFrmPrincipalQZ w;
        w.show();
        // The global is still true from the first pass when the second begins, because TearDown
        // runs after the whole loop. Expecting false there also proves that start-up clears the
        // value itself.
        EXPECT_EQ(EntidadeUnica, c.unica);
        if (c.unica) {
            EXPECT_TRUE(w.LBLENTIDADE->text().startsWith(QStringLiteral("2. "))) << w.LBLENTIDADE->text().toStdString();
        }
        EXPECT_TRUE(textos().startsWith(QStringLiteral("Necessário atualizar"))) << textos().toStdString();
        inst->destroiTdm();
    }
}

TEST_F(PrincipalTest, RightsShowTheFourGuardedButtons)
{
    // MASTER and ADMIN see all four buttons although their letters deny everything, so those
    // logins go past the rights. For the other users the first letter decides btnConciliacao and
    // SbRAP, the second BtnCompras and BtnLicitacaoDispensa, and ZE's lone third letter opens none
    // of them.
    struct Caso
    {
        QString login, direitos;
        bool contas, compras;
    } casos[] = {{QStringLiteral("MASTER"), QStringLiteral("NNN"), true, true},
                 {QStringLiteral("ADMIN"), QStringLiteral("NNN"), true, true},
                 {QStringLiteral("MARIA"), QStringLiteral("NSN"), false, true},
                 {QStringLiteral("JOAO"), QStringLiteral("SNN"), true, false},
                 {QStringLiteral("ZE"), QStringLiteral("NNS"), false, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.login.toStdString());
        inicia(c.login, c.direitos);
        TFrmPrincipalQZ w;
        w.show();
        // isHidden() tells whether the button itself was hidden. isVisible() would also be false
        // for a button on a page of the toolbox that is not open, and would say nothing about
        // rights.
        EXPECT_EQ(!w.botao(QStringLiteral("btnConciliacao"))->isHidden(), c.contas);
        EXPECT_EQ(!w.botao(QStringLiteral("SbRAP"))->isHidden(), c.contas);
        EXPECT_EQ(!w.botao(QStringLiteral("BtnCompras"))->isHidden(), c.compras);
        EXPECT_EQ(!w.botao(QStringLiteral("BtnLicitacaoDispensa"))->isHidden(), c.compras);
        inst->destroiTdm();
    }
}

TEST_F(PrincipalTest, OneMdiChildAtATimeAndModalsLeaveItInPlace)
{
    registraModulo(QStringLiteral("BtnGerar"), {Abertura::Mdi, [](QWidget *) -> QWidget * {
                                                    auto *w = new QWidget;
                                                    w->setObjectName(QStringLiteral("Gerador"));
                                                    return w;
                                                }});
    registraModulo(QStringLiteral("btnConciliacao"), {Abertura::Mdi, [](QWidget *) -> QWidget * {
                                                          auto *w = new QWidget;
                                                          w->setObjectName(QStringLiteral("Conciliacao"));
                                                          return w;
                                                      }});
    registraModulo(QStringLiteral("BtnEntidades"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new DialogoQueFecha(p); }});
    bool ocupado = false;
    registraOcupacao(QStringLiteral("teste"), [&] { return ocupado; });
    // The busy check registered above holds a reference to the local ocupado. This guard is
    // declared after it and so is destroyed before it, removing the check even when an ASSERT
    // leaves the test early; otherwise a later window could call into a dead variable.
    struct Retira
    {
        ~Retira() { registraOcupacao(QStringLiteral("teste"), nullptr); }
    } retira;
    inicia();
    TFrmPrincipalQZ w;
    w.show();
    w.botao(QStringLiteral("BtnGerar"))->click();
    ASSERT_EQ(w.MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(w.MdiArea->subWindowList()[0]->widget()->objectName(), QStringLiteral("Gerador"));
    EXPECT_TRUE(w.MdiArea->subWindowList()[0]->isMaximized());
    w.botao(QStringLiteral("BtnEntidades"))->click();
    ASSERT_EQ(w.MdiArea->subWindowList().size(), 1) << "a modal module leaves the child in place";
    w.botao(QStringLiteral("btnConciliacao"))->click();
    // Lets any closing work that was queued for the old child finish before the frames are
    // counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(w.MdiArea->subWindowList().size(), 1) << "the visible child is closed first";
    EXPECT_EQ(w.MdiArea->subWindowList()[0]->widget()->objectName(), QStringLiteral("Conciliacao"));
    ocupado = true;
    w.botao(QStringLiteral("BtnGerar"))->click();
    EXPECT_EQ(w.MdiArea->subWindowList()[0]->widget()->objectName(), QStringLiteral("Conciliacao"))
        << "while a module is busy the buttons do nothing";
    ocupado = false;
    // The same button has two stages: with a child open it closes that child and the window stays,
    // and with none left the next click closes the window.
    w.SpeedButton1->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.MdiArea->subWindowList().isEmpty()) << "Sair closes the child first";
    EXPECT_TRUE(w.isVisible());
    w.SpeedButton1->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PrincipalTest, CourtCodesMoveOncePerTable)
{
    // Prepares the two sides of the rule. RECDIS has its codes in BALCO_KVO and none in COD_KVO,
    // so they must be moved. DESDIS gets a COD_KVO in a single row, which is enough for the whole
    // table to be left alone.
    inst->execIsql(QStringLiteral("UPDATE RECDIS SET BALCO_KVO = COD_KVO, COD_KVO = NULL; "
                                  "UPDATE DESDIS SET COD_KVO = '9.9' ROWS 1;"));
    const QString antes = inst->queryIsql(QStringLiteral("SELECT COUNT(*) FROM DESDIS WHERE BALCO_KVO IS NOT NULL;"));
    inicia();
    {
        // The inner block destroys the window before the data module it works on. The counts
        // before and after are both taken with no data module alive.
        TFrmPrincipalQZ w;
        w.show();
    }
    inst->destroiTdm();
    EXPECT_EQ(inst->queryIsql(QStringLiteral("SELECT COUNT(*) FROM DESDIS WHERE BALCO_KVO IS NOT NULL;")), antes)
        << "DESDIS already had a code: left unchanged";
    // The blank before the zero makes this match a count of exactly 0; a count such as 10 or 20
    // has another digit there.
    EXPECT_TRUE(inst->queryIsql(QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE BALCO_KVO IS NOT NULL;"))
                    .contains(QStringLiteral(" 0")));
    EXPECT_FALSE(inst->queryIsql(QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE COD_KVO IS NOT NULL;"))
                     .contains(QStringLiteral(" 0\n")));
}

TEST_F(PrincipalTest, TextViewerPathIsKeptInTheConfigurationFile)
{
    inicia();
    // Written before the dialog is built, since the edit field must start with the stored path.
    // The new path below has a space and an accented-language word in it, so it must come back
    // from the file unquoted and uncut.
    IniFile::write(ArquivoQiraIni(), u"KVOQZ", u"BLOCO_NOTAS", QStringLiteral("/usr/bin/antigo"));
    TfrmCaminhoNotas d;
    d.show();
    EXPECT_EQ(d.edCaminho->text(), QStringLiteral("/usr/bin/antigo"));
    d.edCaminho->setText(QStringLiteral("/usr/bin/editor com espaço"));
    d.btnOK->click();
    EXPECT_EQ(textos(), QStringLiteral("Parâmetro Salvo Com Sucesso!"));
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    EXPECT_EQ(IniFile::read(ArquivoQiraIni(), u"KVOQZ", u"BLOCO_NOTAS"), QStringLiteral("/usr/bin/editor com espaço"));
}

// At the usual window width every pane of the status bar has its room: none
// overprints the next and the client's name is whole.
TEST_F(PrincipalTest, StatusBarPanesEachHaveTheirRoom)
{
    inicia();
    TFrmPrincipalQZ w;
    w.resize(1024, 700);
    w.show();
    QEventLoop espera;
    QTimer::singleShot(250, &espera, &QEventLoop::quit); // the clock fills its panes
    espera.exec();
    QList<QLabel *> panes;
    for (const char *nome : {"PaneTribunal", "Exercicio", "PaneData", "PaneHora", "Versao", "Cliente"})
        panes << w.findChild<QLabel *>(QString::fromLatin1(nome));
    // PaneTribunal is excused from having room for its text but still takes part as the left
    // neighbour of Exercicio. For the others the inner width must be at least the drawn width of
    // the text, so a longer client name or a wider font shows up here.
    for (int i = 0; i < panes.size(); ++i) {
        ASSERT_NE(panes[i], nullptr);
        if (i == 0)
            continue; // the court's name scrolls inside its pane
        EXPECT_LE(panes[i - 1]->geometry().right(), panes[i]->geometry().left())
            << panes[i]->objectName().toStdString();
        EXPECT_GE(panes[i]->contentsRect().width(), panes[i]->fontMetrics().horizontalAdvance(panes[i]->text()))
            << panes[i]->objectName().toStdString() << ": " << panes[i]->text().toStdString();
    }
    EXPECT_EQ(panes.last()->toolTip(), panes.last()->text());
}

// The editors of the court codes open from their buttons for a user with the
// accounting right, showing only the user's entities; a user without it is
// told and nothing opens. The consulting buttons need no right.
TEST_F(PrincipalTest, CodeEditorsOpenForTheAccountingRightAndTheUsersEntities)
{
    registraModulosDoPrograma();
    inicia(QStringLiteral("JOAO"), QStringLiteral("NSN"));
    TFrmPrincipalQZ w;
    w.show();
    for (const char *b :
         {"BtnFonteRecurso", "BtnReceitaOrc", "BtnDotacaoOrca", "BtnConsultaReceitas", "BtnConsultaDespesas",
          "BtnEntidades", "BtnUnidadeOrc", "sbUnidadeMedida", "btnPlanoKVO", "BtnResponsaveis"}) {
        SCOPED_TRACE(b);
        ASSERT_NE(w.botao(QString::fromLatin1(b)), nullptr);
        EXPECT_TRUE(w.botao(QString::fromLatin1(b))->isEnabled());
    }
    caixas.clear();
    w.botao(QStringLiteral("BtnReceitaOrc"))->click();
    ASSERT_EQ(caixas.boxes().size(), 1) << textos().toStdString();
    EXPECT_TRUE(caixas.texts()[0].startsWith(QStringLiteral("Usuário sem permissão para o Módulo Contas.")));

    gravaUsuarioDemo(*m->Conexao, QStringLiteral("MARIA"), QStringLiteral("5678"), QStringLiteral("SNN"), {3});
    // The user changes while the window stays open, and the same button now works. The right is
    // therefore judged at the click, from the session, and not fixed when the window was shown.
    SessaoLogin = SessaoNomeUsuario = QStringLiteral("MARIA");
    SessaoCodigoUsuario = QStringLiteral("5678");
    QString titulo;
    QStringList entidades;
    // Stays -1 if the queued function never reaches the form, so a form that did not open cannot
    // be mistaken for one with no entries.
    int entradas = -1;
    // Queued before the click because the click does not return while the modal form is open. The
    // function runs inside the form's own event loop, reads what it shows, and must close it or
    // the test would hang.
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<TFM9 *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        titulo = f->windowTitle();
        for (int i = 0; i < f->CbEmpresa->count(); ++i)
            entidades << f->CbEmpresa->itemText(i);
        entradas = f->QRRECDIS->recordCount();
        f->BtncancelarClick();
    });
    w.botao(QStringLiteral("BtnReceitaOrc"))->click();
    EXPECT_EQ(titulo, QStringLiteral("   Relacionamento da Receita Orçamentária"));
    ASSERT_EQ(entidades.size(), 1) << entidades.join(u'|').toStdString();
    EXPECT_TRUE(entidades[0].startsWith(QStringLiteral("3 - ")));
    EXPECT_EQ(entradas, 2) << "the entries of entity 3 only";
}

// "Contratos" opens the register of contracts sent as a modal dialog for a
// user with the purchasing right; a user with neither right is told.
TEST_F(PrincipalTest, ContractsSentRegisterOpensFromItsButton)
{
    registraModulosDoPrograma();
    inicia(QStringLiteral("JOAO"), QStringLiteral("NSN"));
    TFrmPrincipalQZ w;
    w.show();
    QString titulo;
    int contratos = -1;
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<filegen::TFrmContratosEnvio *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        titulo = f->windowTitle();
        contratos = f->CdsContratos->recordCount();
        f->BtnFechar->click();
    });
    w.botao(QStringLiteral("SbContratos"))->click();
    EXPECT_EQ(titulo, QStringLiteral("CONTRATOS"));
    EXPECT_EQ(contratos, 5) << "the contracts of the user's entity 1";
    inst->destroiTdm();

    inicia(QStringLiteral("PEDRO"), QStringLiteral("NNS"));
    TFrmPrincipalQZ w2;
    w2.show();
    caixas.clear();
    // No timer is queued this time: the refusal has to come back from the click by itself, with
    // one message and no modal form left open.
    w2.botao(QStringLiteral("SbContratos"))->click();
    ASSERT_EQ(caixas.boxes().size(), 1) << textos().toStdString();
    EXPECT_TRUE(caixas.texts()[0].startsWith(QStringLiteral("Usuário sem permissão")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PrincipalTest, ManagementReportButtonsOpenTheirOptionForms)
{
    registraModulosDoPrograma();
    inicia();
    TFrmPrincipalQZ w;
    w.show();
    const struct
    {
        const char *botao, *classe;
    } casos[] = {{"SbCompReceitas", "kvo::TFrmCompReceitaAgrupada"},
                 {"sbCompDespesas", "kvo::TFrmCompDespesaAgrupada"},
                 {"sbPassivoFonte", "kvo::TFrmPassivoFonte"},
                 {"sbDespesasEducacao", "kvo::TFrmDespesasEducacao"},
                 {"SbRAP", "kvo::TFRMEMPRESTOS"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.botao);
        QString classe;
        QTimer::singleShot(0, [&] {
            QWidget *f = QApplication::activeModalWidget();
            ASSERT_NE(f, nullptr);
            // The class name comes from Qt's meta-object, namespace included, so the forms can be
            // told apart without including their headers. If no form opens, classe stays empty and
            // the comparison fails.
            classe = QString::fromLatin1(f->metaObject()->className());
            f->close();
        });
        caixas.clear();
        w.botao(QString::fromLatin1(c.botao))->click();
        EXPECT_EQ(classe, QString::fromLatin1(c.classe));
        EXPECT_TRUE(caixas.texts().isEmpty()) << textos().toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
