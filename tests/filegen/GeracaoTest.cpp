/*
 * Runs the monthly court file generator end to end on a temporary installation and checks what it
 * leaves on disk, in its file list, in the error dataset and at the observer. The fixture's SetUp
 * builds the database, the output folder and a generator whose only writer is that of Orgao.txt,
 * then selects March for entity 1. A test adjusts the filters, the writer or the folder, calls
 * GERAR_ARQUIVOS and compares the returned result with those traces. Filters and writers have to
 * be in place before that call. The signal test builds the same setup by hand, because its run has
 * to take place in a child process.
 */
#include "core/Caminhos.h"
#include "core/Clock.h"
#include "core/Encerramento.h"
#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "core/platform/IniFile.h"
#include "filegen/Escritor.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/TdmGeral_2019.h"
#include "tests/filegen/FilegenTestSupport.h"
#include "tests/support/DiscoPequeno.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

using test::gravaArquivo;
using test::leArquivo;

// The organs of the demo city hall (power 02) as the court expects them.
QStringList orgaosEsperados()
{
    // Builds one fixed-width record: 8 + 4 + 50 + 6 + 11 + 1 + 8 + 1 = 89 characters. The name is
    // padded with blanks to 50 and cut if longer, so the columns after it keep their positions.
    const auto linha = [](const char *codigo, const char *nome) {
        return u"20264101"_s + QString::fromLatin1(codigo) + QString::fromLatin1(nome).leftJustified(50, u' ', true) +
               u"000000"_s + u"12345678909"_s + u"1"_s + u"01012025"_s + u"1"_s;
    };
    QStringList l{linha("0202", "GABINETE DO PREFEITO"),
                  linha("0203", "SECRETARIA MUNICIPAL DE ADMINISTRACAO E FINANCAS"),
                  linha("0204", "SECRETARIA MUNICIPAL DE EDUCACAO"), linha("0205", "SECRETARIA MUNICIPAL DE SAUDE"),
                  linha("0299", "RESERVA DE CONTINGENCIA")};
    // Sorted because the callers sort what they read from the file too, which leaves the row order
    // of the query out of the comparison.
    l.sort();
    return l;
}

// The file that names the entity and exercise of a month folder's files.
const QString MarcaDaPasta = QStringLiteral("KVOQZ_PASTA.INI");

// Members are destroyed in reverse order of declaration, so the generator goes first, while the
// observer it points to and the installation it works on still exist. Keep g below obs and inst.
class GeracaoTest : public ::testing::Test
{
protected:
    test::MessageRecorder caixas;
    test::TestInstalacao inst;
    test::ObservadorGravador obs;
    std::unique_ptr<TdmGeral_2019> g;
    QString saida;

    void SetUp() override
    {
        // The code tables are created before the data module is, and the boxes are cleared after
        // both, so a test that expects no message box sees only what its own run shows.
        test::criaTabelasCodigo(inst.pastaMorvix(), u"2026"_s);
        inst.criaTdm();
        caixas.clear();
        saida = inst.pastaDados() + u"SAIDA/"_s;
        QDir().mkpath(saida);
        g = std::make_unique<TdmGeral_2019>();
        // The run is watched through Orgao.txt alone; every other court
        // file stands for one whose writer is not there.
        for (const QString &n : g->arquivosComEscritor())
            if (n != u"Orgao.txt")
                g->removeEscritor(n);
        g->setObservador(&obs);
        // A default selection, so a test that needs only March for entity 1 can call the generator
        // at once.
        preparaMes(u"03 - Março"_s);
    }
    // Replaces the whole filter set, so a change made to the filters earlier in a test is lost and
    // has to be made after this call. The output folder is taken from saida at this moment; a test
    // that moves saida has to call this again. The entity comes as text and is converted to a
    // number.
    void preparaMes(const QString &item, const QString &entidade = u"1"_s)
    {
        g->_FiltrosTela = test::filtrosDemo(saida, item);
        g->_FiltrosTela._Empresa = entidade.toInt();
    }
    // Repeats the generator's naming of a month folder: the item "03 - Março" gives "MENSAL (03 -
    // Março)/" under saida. The final slash lets callers append a file name directly.
    QString pasta(const QString &item) const { return saida + u"MENSAL ("_s + item + u")/"_s; }
    // Returns a pointer into the generator's own list, or nullptr when the file is not listed. The
    // next run rebuilds that list, so look the line up again after each run instead of keeping the
    // pointer.
    const LinhaArquivo *linha(const QString &nome) const
    {
        for (const LinhaArquivo &l : g->ListaArquivos)
            if (l.nome == nome)
                return &l;
        return nullptr;
    }
    QStringList nomesListados() const
    {
        QStringList n;
        for (const LinhaArquivo &l : g->ListaArquivos)
            n << l.nome;
        return n;
    }
    // Orgao.txt through the real query, with a hook on every row.
    void escritorOrgaoCom(const std::function<bool(LinhaGeracao &)> &porLinha)
    {
        Escritor e{registro(Leiaute::L2019, u"Orgao.txt")};
        e.sql = u"SELECT DISTINCT A.PODER || A.ORGAO AS ORGAO, A.NOME FROM TABORGAO A "
                u"INNER JOIN DESORC B ON B.PODER = A.PODER WHERE B.EMPRESA = :EMPRESA"_s;
        e.porLinha = porLinha;
        g->defineEscritor(std::move(e));
    }
};

} // namespace

TEST_F(GeracaoTest, RealRunWritesOrgaoAndListsEveryChosenFileInCatalogueOrder)
{
    ASSERT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
    ASSERT_TRUE(QFileInfo(pasta(u"03 - Março"_s)).isDir());
    QStringList linhas = test::linhasDoArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s);
    linhas.sort();
    EXPECT_EQ(linhas, orgaosEsperados());
    EXPECT_EQ(QDir(pasta(u"03 - Março"_s)).entryList(QDir::Files), (QStringList{MarcaDaPasta, u"Orgao.txt"_s}));

    // The expected list is derived from the catalogue and the checked items instead of being typed
    // in. The outer loop runs over the catalogue, so the order is the catalogue's and not that of
    // the check list, whose texts are in capitals.
    QStringList esperados;
    for (const ArquivoCatalogo *a : ordemDeGeracao(Leiaute::L2019))
        for (const ItemMarcado &i : g->_FiltrosTela._CheckTXT)
            if (i.marcado && i.texto == Maiusculas(a->nome))
                esperados << a->nome.toString();
    EXPECT_EQ(nomesListados(), esperados);
    EXPECT_FALSE(nomesListados().contains(u"Cargo.txt"_s));
    EXPECT_FALSE(nomesListados().contains(u"MaoObra.txt"_s));

    const LinhaArquivo *orgao = linha(u"Orgao.txt"_s);
    ASSERT_NE(orgao, nullptr);
    EXPECT_EQ(orgao->estado, GeradoComSucesso);
    EXPECT_EQ(orgao->titulo, u"01. Orçamento/Órgão"_s);
    EXPECT_EQ(orgao->registros, u"5"_s);
    EXPECT_EQ(orgao->data, QLocale().toString(kvo::clock().today(), QLocale::ShortFormat));
    EXPECT_EQ(orgao->tamanho, u"0,44 Kb"_s); // 5 lines of 89 + CR LF
    EXPECT_EQ(orgao->status, QString());
    // These files are reported as having no information, a different outcome from a missing
    // writer, and their record count stays blank instead of showing zero.
    for (const QString &vazio : {u"DivFunda.txt"_s, u"MovDivid.txt"_s, u"Termoparc.txt"_s, u"Prorrogparc.txt"_s}) {
        SCOPED_TRACE(vazio.toStdString());
        ASSERT_NE(linha(vazio), nullptr);
        EXPECT_EQ(linha(vazio)->estado, NenhumaInformacao);
        EXPECT_TRUE(linha(vazio)->registros.isEmpty());
    }
    ASSERT_NE(linha(u"ContaCont.txt"_s), nullptr);
    EXPECT_EQ(linha(u"ContaCont.txt"_s)->estado, NaoGerado);
    EXPECT_EQ(linha(u"ContaCont.txt"_s)->status, u"Gerador ainda não disponível"_s);
    // The five taken off are Orgao.txt, which was written, and the four files without information
    // checked above; the rest of the chosen files have no writer.
    EXPECT_EQ(g->arquivosSemGerador(), esperados.size() - 5);

    // One query for the file, its values bound.
    ASSERT_EQ(g->consultasExecutadas().size(), 1);
    EXPECT_EQ(g->consultasExecutadas()[0].arquivo, u"Orgao.txt"_s);
    EXPECT_TRUE(g->consultasExecutadas()[0].sql.contains(u":EMPRESA"_s));
    EXPECT_TRUE(obs.sql.contains(u"--############ ORGAO.TXT (01. Orçamento/Órgão) ############\n\nSELECT"_s));
    // The button caption changes twice in a run: to cancel when it starts and back to close when
    // it ends.
    EXPECT_EQ(obs.legendas, (QStringList{u"Cancelar"_s, u"Fechar"_s}));
    EXPECT_EQ(obs.gravacoesConfiguracao, 1);
    // The progress has to reach its maximum even though most of the listed files were not written,
    // so skipped files must advance it as well.
    EXPECT_EQ(g->_GtodosPosition, g->_GTodosMaximum);

    // The empty error list is saved in the MORVIX folder.
    data::ClientDataSet erros;
    // Read back from disk into a separate dataset, which proves the save. The columns have to be
    // there even when there is no record.
    erros.loadFromFile(inst.pastaMorvix() + u"LOG_ERROS.XML"_s);
    EXPECT_EQ(erros.fieldNames(), (QStringList{u"SEQ"_s, u"STATUS"_s, u"TIPO"_s, u"ID"_s, u"ERRO"_s, u"SOLUCAO"_s}));
    EXPECT_EQ(erros.recordCount(), 0);
    EXPECT_FALSE(g->emExecucao());
    EXPECT_FALSE(geracaoEmAndamento());
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
}

TEST_F(GeracaoTest, ShownOnlyFilledFilesAndUncheckedFilesAreLeftOut)
{
    // With this filter set, files that end without information are left out of the list, but those
    // without a writer still appear.
    g->_FiltrosTela._ChCheio = true;
    for (ItemMarcado &i : g->_FiltrosTela._CheckTXT)
        if (i.texto == u"ORGAO.TXT" || i.texto == u"UNIDORCA.TXT")
            i.marcado = false;
    // An old file under an unchecked name shows that leaving a file out means not touching it, as
    // opposed to the deletion of a chosen file that turns out to have no rows.
    gravaArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s, "ANTIGO\r\n");
    ASSERT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
    for (const LinhaArquivo &l : g->ListaArquivos)
        EXPECT_NE(l.estado, NenhumaInformacao) << l.nome.toStdString();
    EXPECT_EQ(linha(u"Orgao.txt"_s), nullptr);
    EXPECT_EQ(linha(u"UnidOrca.txt"_s), nullptr);
    EXPECT_EQ(linha(u"DivFunda.txt"_s), nullptr);
    EXPECT_EQ(leArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s), QByteArray("ANTIGO\r\n"));
    EXPECT_EQ(g->_GtodosPosition, g->_GTodosMaximum);
}

TEST_F(GeracaoTest, FileWithoutRowsIsDeleted)
{
    // Without DESORC rows entity 3 has no organ to report. The old file has to go then, or last
    // run's data would pass for this month's.
    dm->Conexao->execute(u"DELETE FROM DESORC WHERE EMPRESA = 3"_s);
    preparaMes(u"03 - Março"_s, u"3"_s);
    gravaArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s, "ANTIGO\r\n");
    ASSERT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
    EXPECT_FALSE(QFile::exists(pasta(u"03 - Março"_s) + u"Orgao.txt"_s));
    ASSERT_NE(linha(u"Orgao.txt"_s), nullptr);
    EXPECT_EQ(linha(u"Orgao.txt"_s)->estado, NenhumaInformacao);
}

TEST_F(GeracaoTest, MonthStillOpenUnderTheJournalLockSaysSoAndWritesNothing)
{
    // This first run only fills the file list, so that finding it empty after the refused run
    // proves it was cleared.
    ASSERT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
    ASSERT_FALSE(g->ListaArquivos.isEmpty());
    // A month runs only when its last day is not after the lock date: March ends on 31/03, the
    // lock itself, and runs, while April ends on 30/04 and is refused. The refusal comes before
    // the month folder is created.
    preparaMes(u"04 - Abril"_s);
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::MesAberto);
    EXPECT_EQ(g->dataTrava(), QDate(2026, 3, 31));
    EXPECT_FALSE(QFileInfo::exists(pasta(u"04 - Abril"_s)));
    EXPECT_TRUE(g->ListaArquivos.isEmpty()) << "the previous run's files are not this run's outcome";
    EXPECT_EQ(obs.legendas.last(), u"Fechar"_s);
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();

    // A lock in the middle of the month holds that month back too.
    dm->Conexao->execute(u"UPDATE TABEMPRESA SET TRAVADIARIO = '2026-03-15' WHERE EMPRESA = 1"_s);
    preparaMes(u"03 - Março"_s);
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::MesAberto);
    // No lock: every month runs.
    dm->Conexao->execute(u"UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE EMPRESA = 1"_s);
    preparaMes(u"12 - Dezembro"_s);
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
}

TEST_F(GeracaoTest, TwelveMonthRunStopsAtTheLockAndKeepsEveryMonthsErrors)
{
    escritorOrgaoCom([](LinhaGeracao &l) {
        // The error carries the month's last day as its ID, so the five rows of one month repeat a
        // single error and each month adds a new one: 31.01.2026, 28.02.2026 and 31.03.2026 make
        // the three records expected below.
        l.erro(9, l.contexto().fim.toString(u"dd.MM.yyyy"_s), u"Erro de teste"_s, u"Menu Teste"_s);
        return true;
    });
    preparaMes(u"13 - Até o mês finalizado"_s);
    EXPECT_EQ(g->_FiltrosTela._CboMes, MesesAteATrava);
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::ComErros);
    for (const QString &m : {u"01 - Janeiro"_s, u"02 - Fevereiro"_s, u"03 - Março"_s})
        EXPECT_EQ(test::linhasDoArquivo(pasta(m) + u"Orgao.txt"_s).size(), 5) << m.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pasta(u"04 - Abril"_s)));
    // Three months are processed, yet the context ends on 30 April: the run steps into that month,
    // finds it beyond the lock and stops there, without creating its folder.
    EXPECT_EQ(obs.passes, 3);
    EXPECT_EQ(g->contexto().fim, QDate(2026, 4, 30));
    // The error list and the counter cover the three months.
    EXPECT_EQ(g->cdsXML_Erros->recordCount(), 3);
    EXPECT_EQ(g->ErrosGeral, 3);
    EXPECT_EQ(obs.contadores.last(), u"3 Erros Encontrados."_s);
    // The file failed in three months but is announced to the observer once.
    EXPECT_EQ(obs.arquivosComErro, QStringList{u"Orgao.txt"_s});
    // The list of files is March's.
    ASSERT_NE(linha(u"Orgao.txt"_s), nullptr);
    EXPECT_EQ(linha(u"Orgao.txt"_s)->status, u"1 REGISTROS COM ERROS!"_s);
    EXPECT_EQ(linha(u"Orgao.txt"_s)->estado, DadosIncorretos);
}

TEST_F(GeracaoTest, RepeatedRuleIsRecordedOnceAndCounted)
{
    int n = 0;
    escritorOrgaoCom([&](LinhaGeracao &) {
        // The second call differs from the first in letter case and in the solution text, and
        // still counts as the same error. The first one recorded wins, which is why the ID stays
        // "abc" and the solution is the first call's.
        g->GravaErro(15, u"abc"_s, u"Código inválido"_s, u"Menu Relacionamento > Plano de Contas"_s);
        g->GravaErro(15, u"ABC"_s, u"CÓDIGO INVÁLIDO"_s, u"outra"_s);
        if (++n == 2)
            g->GravaErro(27, u"XYZ"_s, u"Outro erro"_s, u"Solução"_s);
        return n != 3; // the third row is left out
    });
    // Five rows make ten calls for rule 15 and one for rule 27, which leaves two records. The
    // counter is announced only when a new error is stored, hence exactly two captions. The line's
    // status also counts distinct errors, not the rows that raised them.
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::ComErros);
    EXPECT_TRUE(g->ComErro);
    EXPECT_EQ(test::linhasDoArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s).size(), 4);
    ASSERT_NE(linha(u"Orgao.txt"_s), nullptr);
    EXPECT_EQ(linha(u"Orgao.txt"_s)->estado, DadosIncorretos);
    EXPECT_EQ(linha(u"Orgao.txt"_s)->registros, u"4"_s);
    EXPECT_EQ(linha(u"Orgao.txt"_s)->status, u"2 REGISTROS COM ERROS!"_s);
    EXPECT_EQ(obs.contadores, (QStringList{u"1 Erro Encontrado."_s, u"2 Erros Encontrados."_s}));
    data::ClientDataSet &e = *g->cdsXML_Erros;
    ASSERT_EQ(e.recordCount(), 2);
    e.first();
    EXPECT_EQ(e.fieldByName(u"SEQ"_s).asInteger(), 15);
    EXPECT_EQ(e.fieldByName(u"STATUS"_s).asString(), u"E"_s);
    EXPECT_EQ(e.fieldByName(u"TIPO"_s).asString(), u"Orgao.txt"_s);
    EXPECT_EQ(e.fieldByName(u"ID"_s).asString(), u"abc"_s);
    EXPECT_EQ(e.fieldByName(u"SOLUCAO"_s).asString(), u"Menu Relacionamento > Plano de Contas"_s);
    EXPECT_EQ(g->ErrosTabelas, QStringList{u"Orgao.txt"_s});
}

TEST_F(GeracaoTest, StopEndsTheWholeRunAndDropsTheFileBeingWritten)
{
    preparaMes(u"13 - Até o mês finalizado"_s, u"3"_s);
    gravaArquivo(pasta(u"01 - Janeiro"_s) + u"Orgao.txt"_s, "ANTIGO\r\n");
    // The stop is asked for from inside the run, at the moment the list shows Orgao.txt as being
    // filled. That makes the timing exact without a second thread.
    obs.aoAlterar = [this](int l) {
        if (g->ListaArquivos[l].nome == u"Orgao.txt" && g->ListaArquivos[l].estado == SendoPreenchido)
            g->solicitaParada();
    };
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Cancelado);
    EXPECT_EQ(leArquivo(pasta(u"01 - Janeiro"_s) + u"Orgao.txt"_s), QByteArray("ANTIGO\r\n"));
    // The listing also shows that no temporary file of the interrupted write is left beside the
    // old one.
    EXPECT_EQ(QDir(pasta(u"01 - Janeiro"_s)).entryList(QDir::Files), (QStringList{MarcaDaPasta, u"Orgao.txt"_s}));
    EXPECT_FALSE(QFileInfo::exists(pasta(u"02 - Fevereiro"_s))) << "a later month ran after the stop";
    ASSERT_FALSE(g->ListaArquivos.isEmpty());
    EXPECT_EQ(g->ListaArquivos.last().nome, u"Orgao.txt"_s) << "a later file ran after the stop";
    EXPECT_EQ(g->ListaArquivos.last().estado, NaoGerado);
    EXPECT_EQ(g->ListaArquivos.last().status, u"Geração cancelada pelo usuário"_s);
    EXPECT_EQ(obs.legendas.last(), u"Fechar"_s);
    EXPECT_FALSE(geracaoEmAndamento());

    // The next run goes on as usual.
    obs.aoAlterar = nullptr;
    // The callback has to be gone by now, or it would stop this run at the same point.
    preparaMes(u"03 - Março"_s, u"3"_s);
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
}

namespace {

// A run of three months with SIGTERM arriving while January's Orgao.txt is
// being written, taken where the form's progress lets events through. The
// exit code tells what came of it: the signal's when the run ended as its
// cancel ends it, with the old file left whole and no later month begun.
int geracaoInterrompidaPorSinal()
{
    // Installed before anything else, because SIGTERM with its default action would end the
    // process at the raise, with no exit code of its own.
    instalaEncerramentoPorSinal();
    bool certo = false;
    {
        test::MessageRecorder caixas;
        test::TestInstalacao inst;
        test::criaTabelasCodigo(inst.pastaMorvix(), u"2026"_s);
        inst.criaTdm();
        const QString saida = inst.pastaDados() + u"SAIDA/"_s;
        const QString janeiro = saida + u"MENSAL (01 - Janeiro)/"_s;
        QDir().mkpath(janeiro);
        gravaArquivo(janeiro + u"Orgao.txt"_s, "ANTIGO\r\n");
        test::ObservadorGravador obs;
        TdmGeral_2019 g;
        for (const QString &n : g.arquivosComEscritor())
            if (n != u"Orgao.txt")
                g.removeEscritor(n);
        g.setObservador(&obs);
        g._FiltrosTela = test::filtrosDemo(saida, u"13 - Até o mês finalizado"_s);
        g._FiltrosTela._Empresa = 3;
        // The observer is called at many changes of the list. The flag keeps the signal to a
        // single one and later proves that it was sent at all.
        bool enviado = false;
        obs.aoAlterar = [&](int l) {
            if (!enviado && g.ListaArquivos[l].estado == SendoPreenchido) {
                enviado = true;
                ::raise(SIGTERM);
                // Handles pending events as a form showing progress would, which gives the signal
                // the chance to become a cancel while the file is still being written.
                QCoreApplication::processEvents();
            }
        };
        const ResultadoGeracao r = g.GERAR_ARQUIVOS();
        certo = enviado && r == ResultadoGeracao::Cancelado && leArquivo(janeiro + u"Orgao.txt"_s) == "ANTIGO\r\n" &&
                QDir(janeiro).entryList(QDir::Files) == QStringList{MarcaDaPasta, u"Orgao.txt"_s} &&
                !QFileInfo::exists(saida + u"MENSAL (02 - Fevereiro)"_s) && caixas.boxes().isEmpty();
        // The child process has no assertions to report with, so the details go to the error
        // output, which the death test shows when the exit code is not the expected one.
        if (!certo)
            std::fprintf(stderr, "signal sent: %d, result: %d, boxes: %s\n", int(enviado), int(r),
                         caixas.texts().join(u'|').toLocal8Bit().constData());
        inst.destroiTdm();
    }
    // A failed check gives 1, which cannot be taken for the signal's code of 128 + 15 = 143.
    return certo ? codigoSaidaPorSinal() : 1;
}

} // namespace

// In a process of its own: the signal's end cannot be taken back.
TEST(GeracaoPorSinal, ASignalStopsTheRunAsItsCancelDoes)
{
    // In this style the child starts the test program afresh and runs only this test, instead of
    // going on from a fork of a process that may already have threads. The empty pattern below
    // accepts whatever is printed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(geracaoInterrompidaPorSinal()), ::testing::ExitedWithCode(128 + SIGTERM), "");
}

TEST_F(GeracaoTest, ErrorInsideAWriterLeavesNoHalfFileAndEndsTheRun)
{
    // Each case installs a writer that fails at a different moment: with two rows already handled,
    // or while the query is being opened and no row exists yet. Both must leave the same traces.
    struct Caso
    {
        const char *nome;
        std::function<void()> escritor;
    };
    int linhas = 0;
    const Caso casos[] = {
        {"error after some rows",
         [&] {
             escritorOrgaoCom([&](LinhaGeracao &) {
                 // The text imitates the database's own message for an unknown column, so the box
                 // has to show the same translated wording in both cases.
                 if (++linhas == 3)
                     throw data::DatabaseError(u"Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nXYZ"_s);
                 return true;
             });
         }},
        {"database refuses the query",
         [&] {
             Escritor e{registro(Leiaute::L2019, u"Orgao.txt")};
             // A writer with gera drives the file itself instead of giving sql and porLinha. The
             // parameter is bound properly, so the unknown column is what the database refuses.
             e.gera = [](ArquivoEmGeracao &a) {
                 a.abre(u"SELECT NAO_EXISTE FROM TABORGAO WHERE PODER = :P"_s, {{u"P"_s, u"02"_s}});
             };
             g->defineEscritor(std::move(e));
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.clear();
        c.escritor();
        // Written again for each case, so that the comparison after the run does not depend on
        // what the case before it left.
        gravaArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s, "ANTIGO\r\n");
        EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Falhou);
        EXPECT_EQ(leArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s), QByteArray("ANTIGO\r\n"));
        EXPECT_EQ(QDir(pasta(u"03 - Março"_s)).entryList(QDir::Files), (QStringList{MarcaDaPasta, u"Orgao.txt"_s}));
        EXPECT_EQ(g->arquivoComFalha(), u"Orgao.txt"_s);
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_TRUE(caixas.boxes()[0].text.contains(u"Campo não encontrado"_s))
            << caixas.texts().join(u'|').toStdString();
        ASSERT_FALSE(g->ListaArquivos.isEmpty());
        EXPECT_EQ(g->ListaArquivos.last().nome, u"Orgao.txt"_s) << "a writer ran after the error";
        EXPECT_EQ(g->ListaArquivos.last().estado, NaoGerado);
        EXPECT_EQ(obs.legendas.last(), u"Fechar"_s);
        EXPECT_FALSE(g->emExecucao());
    }
    // The module is ready for the next run.
    g->defineEscritor(*escritoresDoPrograma().escritor(Leiaute::L2019, u"Orgao.txt"));
    // The failing writer stays installed until it is replaced, so the program's own one is put
    // back above before this run. Success here shows that the failure left no running state
    // behind.
    caixas.clear();
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
    EXPECT_EQ(test::linhasDoArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s).size(), 5);
}

// A rerun of the month on a full disk: the run fails naming the file, and
// the court file of the previous run stays as it was (it used to become an
// empty file and the run ended "with errors").
TEST_F(GeracaoTest, FullDiskFailsTheRunAndKeepsThePreviousFile)
{
    test::DiscoPequeno disco;
    KVO_EXIGE_DISCO_PEQUENO(disco);
    // Moved before preparaMes, which copies the folder into the filters; in the other order the
    // run would still write to the normal disk.
    saida = disco.pasta();
    preparaMes(u"03 - Março"_s);
    const QString orgao = pasta(u"03 - Março"_s) + u"Orgao.txt"_s;
    gravaArquivo(orgao, "ANTIGO\r\n");
    // The folder is already marked for the same entity and exercise while there is still room, so
    // the run has no reason to ask about it and the full disk is met at Orgao.txt, the file the
    // message must name.
    gravaArquivo(pasta(u"03 - Março"_s) + MarcaDaPasta, "[GERACAO]\r\nENTIDADE=1\r\nEXERCICIO=2026\r\n");
    disco.enche();
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Falhou);
    EXPECT_EQ(leArquivo(orgao), QByteArray("ANTIGO\r\n"));
    ASSERT_FALSE(caixas.boxes().isEmpty());
    EXPECT_TRUE(caixas.texts().join(u'|').contains(u"Orgao.txt"_s)) << caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(caixas.texts().join(u'|').contains(u"o disco está cheio"_s)) << caixas.texts().join(u'|').toStdString();
    disco.esvazia();
    EXPECT_EQ(QDir(pasta(u"03 - Março"_s)).entryList(QDir::Files), (QStringList{MarcaDaPasta, u"Orgao.txt"_s}));
}

// A killed run left temporaries of its court files in the month folder: the
// next run removes them; another program's files stay.
TEST_F(GeracaoTest, NextRunRemovesTheTemporariesAKilledRunLeft)
{
    preparaMes(u"03 - Março"_s);
    const QString mes = pasta(u"03 - Março"_s);
    QDir().mkpath(mes);
    // Temporaries carry the court file's name, six characters and .tmp. Empenho.txt has no writer
    // in this fixture, so the removal has to go by the catalogue of court files and not by what
    // this run writes. Planilha.xls follows the same pattern but is no court file.
    const QStringList deixados{u"Orgao.txt.k9x2m1.tmp"_s, u"Empenho.txt.000aaa.tmp"_s};
    for (const QString &n : deixados + QStringList{u"Planilha.xls.000aaa.tmp"_s}) {
        gravaArquivo(mes + n, "meio arquivo");
        QFile f(mes + n);
        // Qt changes a file's time only while the file is open. The date is set one day back, as
        // it would be for the remains of an earlier run.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
    for (const QString &n : deixados)
        EXPECT_FALSE(QFile::exists(mes + n)) << n.toStdString();
    EXPECT_TRUE(QFile::exists(mes + u"Planilha.xls.000aaa.tmp"_s));
    EXPECT_TRUE(QDir(mes).entryList({u"*.tmp"_s}, QDir::Files) == QStringList{u"Planilha.xls.000aaa.tmp"_s});
}

TEST_F(GeracaoTest, FolderTypedWithoutSeparatorIsUsedAsTyped)
{
    // The folder is joined to the month's name exactly as typed, so the result is "saidaMENSAL (03
    // - Março)" beside the data, not a folder inside "saida". Only the end of the full path
    // receives a separator.
    const QString base = inst.pastaDados() + u"saida"_s;
    g->_FiltrosTela._EdCaminho = base;
    ASSERT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
    EXPECT_TRUE(QFile::exists(base + u"MENSAL (03 - Março)/Orgao.txt"_s));
    EXPECT_EQ(g->PathTXT, base + u"MENSAL (03 - Março)"_s + QDir::separator());
}

// A month folder holds one entity's (and one exercise's) court files: a run
// for another entity asks first; kept, nothing of the folder changes;
// replaced, no file of the other set stays behind (other files do).
TEST_F(GeracaoTest, MonthFolderNeverMixesTwoEntitiesSets)
{
    const QString mes = pasta(u"03 - Março"_s);
    ASSERT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
    // Kept byte for byte to compare after the refused run; checking that the file exists would not
    // show whether it had been rewritten for entity 3.
    const QByteArray orgaoDa1 = leArquivo(mes + u"Orgao.txt"_s);
    ASSERT_FALSE(orgaoDa1.isEmpty());
    // One court file that this fixture does not write and one file of the user's. When the set is
    // replaced the first has to disappear although nothing takes its place, and the second has to
    // stay.
    gravaArquivo(mes + u"Empenho.txt"_s, "DA ENTIDADE 1\r\n");
    gravaArquivo(mes + u"notas.doc"_s, "DO USUARIO");
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();

    preparaMes(u"03 - Março"_s, u"3"_s);
    // The answer is queued before the run because the question is asked, and answered, inside it.
    caixas.queueAnswer(MessageButton::No);
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::PastaOcupada);
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].text.contains(u"tem os arquivos da Entidade 1 do exercício 2026"_s))
        << caixas.boxes()[0].text.toStdString();
    EXPECT_EQ(caixas.boxes()[0].icon, MessageIcon::Question);
    EXPECT_EQ(leArquivo(mes + u"Orgao.txt"_s), orgaoDa1);
    EXPECT_TRUE(QFile::exists(mes + u"Empenho.txt"_s));
    EXPECT_TRUE(g->ListaArquivos.isEmpty());

    caixas.clear();
    caixas.queueAnswer(MessageButton::Yes);
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
    EXPECT_EQ(caixas.boxes().size(), 1);
    EXPECT_FALSE(QFile::exists(mes + u"Empenho.txt"_s)) << "entity 1's file is gone";
    EXPECT_TRUE(QFile::exists(mes + u"Orgao.txt"_s));
    // The marker has to change owner along with the files, or the next run would ask about entity
    // 1 again.
    EXPECT_EQ(IniFile::read(mes + MarcaDaPasta, u"GERACAO", u"ENTIDADE"), u"3"_s);
    EXPECT_TRUE(QFile::exists(mes + u"notas.doc"_s)) << "only court files are removed";

    // The folder is entity 3's now; another exercise's set is asked about too.
    caixas.clear();
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::Sucesso);
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
    // Only the exercise in the marker is changed, so the entity still matches and the question can
    // come from the exercise alone.
    IniFile::write(mes + MarcaDaPasta, u"GERACAO", u"EXERCICIO", u"2025"_s);
    caixas.queueAnswer(MessageButton::No);
    EXPECT_EQ(g->GERAR_ARQUIVOS(), ResultadoGeracao::PastaOcupada);
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].text.contains(u"da Entidade 3 do exercício 2025"_s));
}
