/*
 * Works the 2019 generator form as a user would, on a demo installation of exercise 2026, and
 * compares message boxes, files on disk, list rows, settings keys and printed PDFs with what is
 * expected. A form test typically fills the fields with preencheDemo, replaces a writer when it
 * needs errors or an interruption, clicks a button and reads the result. A modal window blocks the
 * click that opens it, so quandoModal, PreviewEmPdf or a queued answer must be in place
 * beforehand. The login and user code are globals shared with the form, and the fixture clears
 * them after each test. Two further tests check the report layouts without the form.
 */
#include "app/demo/UsuariosDemo.h"
#include "core/Fontes.h"
#include "core/Sessao.h"
#include "core/TEvCriptografa.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "core/platform/IniFile.h"
#include "coreui/TFrmPesquisaDestino.h"
#include "coreui/TFrmPesquisaEmpresa.h"
#include "filegen/ConfiguracaoGerador.h"
#include "filegen/Escritor.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/RelatoriosGerador.h"
#include "filegen/TdmGeral_2019.h"
#include "filegen/ui/TFrmErros.h"
#include "filegen/ui/TfrmGeraArquivoTXT2019.h"
#include "reports/engine/LayoutXml.h"
#include "reports/engine/PdfOutput.h"
#include "reports/engine/preview/PreviewHooks.h"
#include "reports/engine/preview/ReportPreviewDialog.h"
#include "reports/engine/preview/ReportViewer.h"
#include "tests/filegen/FilegenTestSupport.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/FileChoice.h"
#include "widgets/Grades.h"
#include "widgets/TEvDateEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;
using kvo::test::quandoModal;

namespace {

// Runs the external pdftotext program, where "-" as output file sends the text to standard output
// and -layout keeps the columns side by side. The wait ends after 30000 ms. If the program is
// missing or fails, the result is an empty string, and the failure appears in the caller's text
// checks.
QString textoPdf(const QString &caminho)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, caminho, u"-"_s});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The preview saves the report as a PDF instead of waiting for a user.
struct PreviewEmPdf
{
    QString caminho;
    int previews = 0;
    // The hooks installed here keep a pointer to this object, so it must stay where it was built
    // and live until the last preview of its block has run. The path is handed back whenever the
    // preview asks where to save.
    explicit PreviewEmPdf(QString pdf)
        : caminho(std::move(pdf))
    {
        report::PreviewHooks h;
        h.chooseSaveFile = [this](QWidget *, const QString &) { return caminho; };
        // Takes the place of showing the dialog: it waits up to 20000 ms for the viewer to hold
        // the complete report, saves it and returns, so the code that asked for a preview goes on
        // without a user. The count lets a test check that exactly one preview was asked for.
        h.runPreview = [this](report::ReportPreviewDialog &d) {
            ++previews;
            EXPECT_TRUE(QTest::qWaitFor([&] { return d.viewer().isComplete(); }, 20000));
            EXPECT_TRUE(d.saveAsPdf().ok);
        };
        report::setPreviewHooks(h);
    }
    // Without this, a later preview would call hooks whose object no longer exists.
    ~PreviewEmPdf() { report::resetPreviewHooks(); }
};

// Each test gets its own installation, data module and open form. The form is a QPointer because
// it can free itself on closing, which leaves f null and the delete in TearDown without effect.
// dados outlives the form, keeping the writers and the results of the last run across reopened
// forms.
class FormTest : public ::testing::Test
{
protected:
    test::MessageRecorder caixas;
    test::TestInstalacao inst;
    std::unique_ptr<TdmGeral_2019> dados;
    QPointer<TfrmGeraArquivoTXT2019> f;
    QString saida;

    void SetUp() override
    {
        SessaoLogin = u"MASTER"_s;
        // The table rows carry the year of the exercise the form works on, shown as 2026 in its
        // title.
        test::criaTabelasCodigo(inst.pastaMorvix(), u"2026"_s);
        inst.criaTdm();
        caixas.clear();
        saida = inst.pastaDados() + u"SAIDA/"_s;
        QDir().mkpath(saida);
        dados = std::make_unique<TdmGeral_2019>();
        // The form is watched through Orgao.txt alone; every other court
        // file stands for one whose writer is not there.
        for (const QString &n : dados->arquivosComEscritor())
            if (n != u"Orgao.txt")
                dados->removeEscritor(n);
        abreForm();
    }
    void TearDown() override
    {
        delete f.data();
        SessaoLogin.clear();
        SessaoCodigoUsuario.clear();
    }
    // Only overwrites f, so the caller has to delete or close the previous form first; otherwise
    // nothing here could reach that one any more.
    void abreForm()
    {
        f = new TfrmGeraArquivoTXT2019(dados.get());
        f->show();
    }
    // mes is the position in the month list, counted from 0: the default 2 is March, whose files
    // go to pasta("03 - Março"). The CPF is one with correct check digits, needed to get past the
    // form's own check.
    void preencheDemo(int mes = 2)
    {
        f->EdNome->setText(u"JOÃO BATISTA DE ASSUNÇÃO"_s);
        f->EdCPF->setText(u"12345678909"_s);
        f->EvDtInicio->setDateText(u"01/01/2025"_s);
        f->CboMes->setCurrentIndex(mes);
        f->EdCaminho->setText(saida);
        f->EdUnidade->setText(u"4101"_s);
        f->EdEmpresa->setText(u"1"_s);
    }
    // Builds the month folder's path: "03 - Março" becomes "MENSAL (03 - Março)/" below the output
    // folder. The text must match the month item exactly.
    QString pasta(const QString &item) const { return saida + u"MENSAL ("_s + item + u")/"_s; }
    // Yields an empty string when no box came up, so a comparison fails normally instead of
    // reading past an empty list.
    QString ultimaCaixa() const { return caixas.boxes().isEmpty() ? QString() : caixas.boxes().last().text; }
    // Looks the file up by the first column and gives null when the run did not list it, which
    // some tests expect.
    QTreeWidgetItem *linhaLista(const QString &nome) const
    {
        const auto achados = f->LstArqs->findItems(nome, Qt::MatchExactly, 0);
        return achados.isEmpty() ? nullptr : achados.first();
    }
    // Gives Orgao.txt a writer that reports errors for each row it reads. The sequence falls while
    // the key rises: row 1 is ORG-1 with 29, row 6 is ORG-6 with 24. Sorting by sequence therefore
    // turns the order of the keys around, which makes a sort visible.
    void escritorComErros(int errosPorLinha)
    {
        Escritor e{registro(Leiaute::L2019, u"Orgao.txt")};
        e.sql = u"SELECT A.PODER || A.ORGAO AS ORGAO, A.NOME FROM TABORGAO A"_s;
        // The count is shared because a std::function may be copied, and each copy has to go on
        // from the same number. It is not reset between runs: after six rows, a second run would
        // start at ORG-7.
        auto seq = std::make_shared<int>(0);
        e.porLinha = [seq, errosPorLinha](LinhaGeracao &l) {
            ++*seq;
            for (int n = 0; n < errosPorLinha; ++n)
                l.erro(30 - *seq, u"ORG-%1"_s.arg(*seq), u"Erro %1 do órgão"_s.arg(n + 1),
                       u"Menu Relacionamento > Entidades Contábeis"_s);
            return true;
        };
        dados->defineEscritor(std::move(e));
    }
    // A writer that runs `gera` in place of its statement.
    void escritorQueFaz(const QString &arquivo, std::function<void(ArquivoEmGeracao &)> gera)
    {
        Escritor e{registro(Leiaute::L2019, arquivo)};
        e.gera = std::move(gera);
        dados->defineEscritor(std::move(e));
    }
};

} // namespace

TEST_F(FormTest, RunFromTheFormListsTheFilesAndSavesTheChoices)
{
    EXPECT_EQ(f->PTitulo->text(), u"S I G F I S  -  2026"_s);
    EXPECT_EQ(f->windowTitle(), u"Gerar Arquivos para o SIGFIS"_s);
    // The error and SQL pages stay hidden until there is something for them to show, and
    // BtnImportar waits for a finished run.
    EXPECT_FALSE(f->PageGeral->isTabVisible(f->PageGeral->indexOf(f->TabErros)));
    EXPECT_FALSE(f->PageGeral->isTabVisible(f->PageGeral->indexOf(f->TabSQL)));
    EXPECT_FALSE(f->BtnImportar->isEnabled());
    EXPECT_EQ(f->CheckTXT->count(), 52) << "the six groups' names (MASTER keeps every group)";
    preencheDemo();
    f->BtnGeraArq->click();
    // Stops the test here if the number of boxes is wrong, since the next lines index the first
    // one.
    ASSERT_EQ(caixas.boxes().size(), 1) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(caixas.boxes()[0].caption, u"Atenção"_s);
    EXPECT_TRUE(ultimaCaixa().startsWith(u"Operação Concluida com Sucesso!\r\rArquivos Gerados em: "_s + saida))
        << ultimaCaixa().toStdString();
    // Files without a writer do not turn the run into a failure: the success message mentions
    // them, and the list shows ContaCont.txt with its own note.
    EXPECT_TRUE(ultimaCaixa().contains(u"gerador ainda não disponível"_s));
    EXPECT_EQ(test::linhasDoArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s).size(), 5);
    QTreeWidgetItem *orgao = linhaLista(u"Orgao.txt"_s);
    ASSERT_NE(orgao, nullptr);
    EXPECT_EQ(orgao->text(1), u"01. Orçamento/Órgão"_s);
    EXPECT_EQ(orgao->text(2), u"5"_s);
    EXPECT_EQ(orgao->text(4), u"0,44 Kb"_s);
    ASSERT_NE(linhaLista(u"DivFunda.txt"_s), nullptr);
    // DivFunda.txt keeps a row although it has nothing to deliver; the state is read from the
    // row's UserRole data, not from its visible text.
    EXPECT_EQ(linhaLista(u"DivFunda.txt"_s)->data(0, Qt::UserRole).toInt(), NenhumaInformacao);
    EXPECT_EQ(linhaLista(u"ContaCont.txt"_s)->text(5), u"Gerador ainda não disponível"_s);
    EXPECT_EQ(f->LstArqs->topLevelItemCount(), dados->ListaArquivos.size());
    EXPECT_TRUE(f->BtnImportar->isEnabled());
    EXPECT_TRUE(f->BtnGeraArq->isEnabled());
    EXPECT_EQ(f->BitParar->text(), u"Fechar"_s);
    EXPECT_TRUE(f->PEscolhas->isEnabled());
    EXPECT_TRUE(f->Memo1->toPlainText().contains(u"ORGAO.TXT"_s));
    // The bars show the finished run, not 0%.
    EXPECT_GT(f->GTodos->maximum(), 1);
    // The maxima are checked as well, because a bar still at 0 of 0 would pass the comparison of
    // value and maximum alone.
    EXPECT_EQ(f->GTodos->value(), f->GTodos->maximum());
    EXPECT_GT(f->GParte->maximum(), 0);
    EXPECT_EQ(f->GParte->value(), f->GParte->maximum());

    // The choices went to the settings file; a new form reads them back.
    EXPECT_EQ(IniFile::read(ConfiguracaoGerador::arquivo(), u"ZOLQA", u"COD_ENT"), u"1"_s);
    // The stored value is the list position, so March is "2" and not "3".
    EXPECT_EQ(IniFile::read(ConfiguracaoGerador::arquivo(), u"ZOLQA", u"COMBOMES"), u"2"_s);
    // These three values are changed after the run and differ from what a new form would show by
    // itself. They can only come back if they reach the settings file without another run.
    f->ChCheio->setChecked(true);
    f->RgLicitItens->button(1)->setChecked(true);
    f->CkObra->setChecked(false);
    f->close();
    // Closing merely posts the deletion. Sending the deferred-delete events makes it happen now,
    // and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull()) << "the form frees itself when closed";
    abreForm();
    EXPECT_EQ(f->EdNome->text(), u"JOÃO BATISTA DE ASSUNÇÃO"_s);
    EXPECT_EQ(f->EvDtInicio->text(), u"01/01/2025"_s);
    EXPECT_EQ(f->CboMes->currentIndex(), 2);
    EXPECT_EQ(f->EdCaminho->text(), saida);
    EXPECT_TRUE(f->ChCheio->isChecked());
    EXPECT_EQ(f->RgLicitItens->checkedId(), 1);
    EXPECT_FALSE(f->CkObra->isChecked());
    // Six files fewer than the 52 of the first form, because CkObra came back unchecked and took
    // its group out of the list.
    EXPECT_EQ(f->CheckTXT->count(), 46);
}

TEST_F(FormTest, ChecksStopTheClickWithTheirMessage)
{
    // One way to spoil a form that would otherwise run: prepara breaks a single thing, and the
    // click must then answer with exactly this message and icon. nome only labels the case in the
    // test output.
    struct Caso
    {
        const char *nome;
        std::function<void()> prepara;
        QString mensagem;
        MessageIcon icone;
    };
    // Answers the folder dialog in place of a user. Just the two folder cases queue a cancel, and
    // the checks after the loop confirm that both answers were used and that no other case opened
    // the dialog.
    FileChoiceAnswers respostas;
    const QString atualize =
        u"\rFaça uma Atualização do Módulo \"Arquivos Auxiliares - Morvix\", antes de Continuar!"_s;
    // Each entry depends on the loop having restored a valid form first, so the cases can be
    // reordered or extended freely. Entity 2 stands for an entity that needs a destination, which
    // entity 1 does not.
    const Caso casos[] = {
        {"no month", [&] { f->CboMes->setCurrentIndex(-1); }, u"Escolha o Mês de Referência!"_s,
         MessageIcon::Information},
        {"no name", [&] { f->EdNome->clear(); }, u"O Campo Nome do Responsável não pode Ficar em Branco!"_s,
         MessageIcon::Information},
        {"no CPF", [&] { f->EdCPF->clear(); }, u"O Campo CPF do Responsável não pode Ficar em Branco!"_s,
         MessageIcon::Information},
        {"blank folder",
         [&] {
             f->EdCaminho->setText(u"   "_s);
             respostas.queueCancel();
         },
         u"Informe o caminho onde os arquivos seräo gerados!"_s, MessageIcon::Warning},
        {"missing folder",
         [&] {
             f->EdCaminho->setText(saida + u"nao/existe/"_s);
             respostas.queueCancel();
         },
         u"Local onde o Arquivo será gerado Inexistente!"_s, MessageIcon::Warning},
        {"no entity", [&] { f->EdEmpresa->clear(); }, u"Escolha uma Entidade Contábil!"_s, MessageIcon::Information},
        {"no destination", [&] { f->EdEmpresa->setText(u"2"_s); }, u"Escolha uma Unidade de Destino!"_s,
         MessageIcon::Information},
        {"no management unit", [&] { f->EdUnidade->clear(); },
         u"Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade Gestora\"\rEstão Corretos e de "
         u"Acordo Com os Códigos do S I G F I S!\r\rPara isso Utilize o Menu:\r   > Relacionamento\r   >> Entidades "
         u"Contábeis (QIRA - SIGFIS)"_s,
         MessageIcon::Warning},
        {"lock of an earlier year",
         [&] { dm->Conexao->execute(u"UPDATE TABEMPRESA SET TRAVADIARIO = '2025-12-31' WHERE EMPRESA = 1"_s); },
         u"A Data da Trava do Diário está fora do exercício atual.\rData da Trava Diário: 31/12/2025"_s,
         MessageIcon::Warning},
        {"no source table", [&] { QFile::remove(inst.pastaMorvix() + u"FONTE_RECURSO_QZ_2013.XML"_s); },
         u"Não Foi Localizado o Arquivo de Parâmetros \"FONTE DE RECURSO\"!"_s + atualize, MessageIcon::Information},
        {"no expense table", [&] { QFile::remove(inst.pastaMorvix() + u"ESP_DESPESA_QZ_2013.XML"_s); },
         u"Não Foi Localizado o Arquivo de Parâmetros \"ESPECIFICAÇÃO DA DESPESA\"!"_s + atualize,
         MessageIcon::Information},
        {"no revenue table", [&] { QFile::remove(inst.pastaMorvix() + u"ESP_RECEITA_QZ_2013.XML"_s); },
         u"Não Foi Localizado o Arquivo de Parâmetros \"ESPECIFICAÇÃO DA RECEITA\"!"_s + atualize,
         MessageIcon::Information},
        {"no chart table", [&] { QFile::remove(inst.pastaMorvix() + u"PLANO_CONTAS_QZ.XML"_s); },
         u"Não Foi Localizado o Arquivo de Parâmetros \"ELENCO DE CONTA CONTÁBIL\"!\rNecessário Importa-lo ou "
         u"digita-lo manualmente, antes de Continuar!"_s,
         MessageIcon::Information},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Form, lock date and code tables are put back before prepara, because earlier cases leave
        // a changed lock or a deleted file behind. The lock of 2026-03-31 closes March, the month
        // chosen, so that only the case's own defect can stop the click.
        preencheDemo();
        dm->Conexao->execute(u"UPDATE TABEMPRESA SET TRAVADIARIO = '2026-03-31' WHERE EMPRESA = 1"_s);
        test::criaTabelasCodigo(inst.pastaMorvix(), u"2026"_s);
        c.prepara();
        caixas.clear();
        f->BtnGeraArq->click();
        ASSERT_EQ(caixas.boxes().size(), 1) << caixas.texts().join(u'|').toStdString();
        EXPECT_EQ(caixas.boxes()[0].caption, u"Atenção"_s);
        EXPECT_EQ(caixas.boxes()[0].text, c.mensagem);
        EXPECT_EQ(caixas.boxes()[0].icon, c.icone);
        // Each check has to come before the run touches the disk, so even an empty month folder
        // counts as a failure.
        EXPECT_FALSE(QFileInfo::exists(pasta(u"03 - Março"_s))) << "a check let the run start";
    }
    EXPECT_TRUE(respostas.allAnswered());
    EXPECT_EQ(respostas.requests().size(), 2) << "the folder dialog opens for both folder checks";

    // The chart relationship missing: warned, its editor opened, the run goes on.
    int editores = 0;
    // The hook is static and refers to the local counter, so it must be set back to null before
    // this test ends. It stands in for the editor window, which would otherwise wait for a user.
    TfrmGeraArquivoTXT2019::abreRelacionamentoPlano = [&](QWidget *) { ++editores; };
    // Clearing the codes makes the chart relationship count as outdated. Unlike the cases above,
    // this one only warns: the first box announces the update and the second reports the finished
    // run.
    dm->Conexao->execute(u"UPDATE CONPLA_KVO SET CODIGO_KVO = NULL"_s);
    // The last case of the loop deleted the chart table, and without it the click would stop at
    // that check.
    test::criaTabelasCodigo(inst.pastaMorvix(), u"2026"_s);
    preencheDemo();
    caixas.clear();
    f->BtnGeraArq->click();
    TfrmGeraArquivoTXT2019::abreRelacionamentoPlano = nullptr;
    EXPECT_EQ(editores, 1);
    ASSERT_EQ(caixas.boxes().size(), 2);
    EXPECT_EQ(caixas.boxes()[0].text, u"Correlação do Plano de Contas desatualizado!\rO sistema tentará atualizar "
                                      u"automaticamente.\rClique em SALVAR ao final da correlação."_s);
    EXPECT_TRUE(caixas.boxes()[1].text.startsWith(u"Operação Concluida com Sucesso!"_s));
}

TEST_F(FormTest, EntityTwoNeedsItsDestinationAndLookupsFillTheFields)
{
    preencheDemo();
    // The entity lookup fills the responsible person, the mandate and the unit.
    quandoModal([](QWidget *w) {
        auto *d = qobject_cast<TFrmPesquisaEmpresa *>(w);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->cdsLocEmpresa->locate(u"EMPRESA"_s, 2));
        d->done(1);
    });
    f->BtnEntidadeClick();
    EXPECT_EQ(f->EdEmpresa->text(), u"2"_s);
    EXPECT_EQ(f->LblNome->text(), u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s);
    EXPECT_EQ(f->EdNome->text(), u"LUÍSA HELENA PEREIRA"_s);
    EXPECT_EQ(f->EdCPF->text(), u"74185296355"_s);
    EXPECT_EQ(f->EvDtInicio->text(), u"01/01/2025"_s);
    EXPECT_EQ(f->EdUnidade->text(), u"4102"_s);

    quandoModal([](QWidget *w) {
        auto *d = qobject_cast<TFrmPesquisaDestino *>(w);
        ASSERT_NE(d, nullptr);
        // The destination lookup has to open for the entity now in the form, the one picked in the
        // step before.
        EXPECT_EQ(d->CodEntidade, u"2"_s);
        d->done(1);
    });
    f->BtnDestinoClick();
    EXPECT_EQ(f->EdDestino->text(), u"0001"_s);
    EXPECT_EQ(f->LabNomeDestino->text(), u"SECRETARIA DA CÂMARA"_s);

    // A typed entity is read back; an unknown one is cleared and the lookup opens.
    f->EdEmpresa->setText(u"3"_s);
    // Setting the text by code does not move the focus, so the handler for leaving the field is
    // called directly. The destination is emptied because it belonged to entity 2.
    f->EdEmpresaExit();
    EXPECT_EQ(f->EdUnidade->text(), u"4103"_s);
    EXPECT_TRUE(f->EdDestino->text().isEmpty());
    int lookups = 0;
    // Entity 99 does not exist, so leaving the field opens the lookup once. Ending it with 2
    // chooses nothing, and no trace of entity 3 may remain in the form.
    quandoModal([&](QWidget *w) {
        ++lookups;
        static_cast<QDialog *>(w)->done(2);
    });
    f->EdEmpresa->setText(u"99"_s);
    f->EdEmpresaExit();
    EXPECT_EQ(lookups, 1);
    // Left with "Voltar": the previous entity's name and unit go too.
    EXPECT_TRUE(f->EdEmpresa->text().isEmpty());
    EXPECT_TRUE(f->LblNome->text().isEmpty());
    EXPECT_TRUE(f->EdUnidade->text().isEmpty());
}

TEST_F(FormTest, RightsDecideTheGroupsOfFiles)
{
    // A user of the purchasing module only.
    SessaoLogin = u"COMPRADOR"_s;
    SessaoCodigoUsuario = u"17"_s;
    TEvCriptografa c;
    // The user code and the rights text are encrypted before they are stored. In "NSN" only the
    // second position is granted, the one for purchasing.
    c.setText(u"17"_s);
    const QByteArray codigo = c.CriptoBytes();
    c.setText(u"NSN"_s);
    const QByteArray direitos = c.CriptoBytes();
    dm->Conexao->execute(u"INSERT INTO SENHA (CODIGO, NOME, PERMISSAO) VALUES ("_s + parametroBytes(u"C"_s) +
                             u", 'COMPRADOR', "_s + parametroBytes(u"P"_s) + u')',
                         {{u"C"_s, codigo}, {u"P"_s, direitos}});
    // Rights are applied while the form is being built, so the form opened for MASTER has to give
    // way to a new one.
    delete f.data();
    abreForm();
    // Denied groups are both disabled and unchecked: a group that was merely disabled but still
    // checked would keep its files in the list. The two groups left over bring 15 files.
    for (QCheckBox *g : {f->CkContab, f->CkFinan, f->CkObra, f->CkRAP}) {
        EXPECT_FALSE(g->isEnabled()) << g->objectName().toStdString();
        EXPECT_FALSE(g->isChecked()) << g->objectName().toStdString();
    }
    for (QCheckBox *g : {f->CkAtosJuri, f->CkAd}) {
        EXPECT_TRUE(g->isEnabled()) << g->objectName().toStdString();
        EXPECT_TRUE(g->isChecked()) << g->objectName().toStdString();
    }
    EXPECT_EQ(f->CheckTXT->count(), 15);

    // A user with no right cannot choose any file; an accounting user gets five groups.
    SessaoCodigoUsuario = u"18"_s;
    delete f.data();
    abreForm();
    EXPECT_EQ(f->CheckTXT->count(), 0);
    // The session code is still 18, which gave no rights a moment ago. The login name ADMIN alone
    // is enough to enable and check the six groups.
    SessaoLogin = u"ADMIN"_s;
    delete f.data();
    abreForm();
    for (QCheckBox *g : {f->CkContab, f->CkFinan, f->CkObra, f->CkRAP, f->CkAtosJuri, f->CkAd})
        EXPECT_TRUE(g->isEnabled() && g->isChecked()) << "ADMIN passes every right: " << g->objectName().toStdString();
}

// The settings file is the workstation's: an entity saved by another user
// that this one may not see is dropped when the form opens, and neither run
// (court files, spreadsheets) nor the data module's run writes for it.
TEST_F(FormTest, EntityTheUserMayNotSeeIsDroppedAndRefused)
{
    preencheDemo();
    // Saved under MASTER, so that the workstation's settings name entity 1, which MARIA may not
    // see.
    f->GravaINI();
    gravaUsuarioDemo(*dm->Conexao, u"MARIA"_s, u"2468"_s, u"SSN"_s, {2});
    SessaoLogin = u"MARIA"_s;
    SessaoCodigoUsuario = u"2468"_s;
    delete f.data();
    abreForm();
    EXPECT_TRUE(f->EdEmpresa->text().isEmpty());
    EXPECT_TRUE(f->LblNome->text().isEmpty());
    EXPECT_TRUE(f->EdUnidade->text().isEmpty());
    EXPECT_TRUE(f->EdCPF->text().isEmpty()) << "the other entity's responsible person goes with it";
    EXPECT_EQ(f->EdCaminho->text(), saida) << "the workstation's folder stays";

    // Typed without leaving the field, entity 1 is refused by both runs.
    const QString nega = u"O usuário não tem acesso à Entidade Contábil \"1\""_s;
    // The refusal empties the entity field, so the form is filled again before the second button
    // is tried.
    for (QPushButton *botao : {f->BtnGeraArq, f->BtnGeraXLS}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        preencheDemo();
        caixas.clear();
        botao->click();
        EXPECT_TRUE(ultimaCaixa().startsWith(nega)) << caixas.texts().join(u'|').toStdString();
        EXPECT_TRUE(f->EdEmpresa->text().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(pasta(u"03 - Março"_s)));
    // "Entidade_1" is the folder of the spreadsheet run, so this covers BtnGeraXLS as the month
    // folder covers BtnGeraArq.
    EXPECT_FALSE(QFileInfo::exists(saida + u"Entidade_1"_s));

    caixas.clear();
    // Hands entity 1 straight to the data module, past the form's checks. The module has to refuse
    // by itself, with the same message and the result SemDireito.
    dados->_FiltrosTela = test::filtrosDemo(saida);
    EXPECT_EQ(dados->GERAR_ARQUIVOS(), ResultadoGeracao::SemDireito);
    EXPECT_TRUE(ultimaCaixa().startsWith(nega));
    EXPECT_FALSE(QFileInfo::exists(pasta(u"03 - Março"_s)));

    // Her own entity goes through (its journal is closed up to February).
    preencheDemo(1);
    f->EdEmpresa->setText(u"2"_s);
    f->EdDestino->setText(u"0001"_s);
    caixas.clear();
    f->BtnGeraArq->click();
    EXPECT_TRUE(ultimaCaixa().startsWith(u"Operação Concluida com Sucesso!"_s)) << ultimaCaixa().toStdString();
}

// A month folder of another entity's files, kept by the user: the run
// stops, says why, and the folder's files stay.
TEST_F(FormTest, FolderOfAnotherEntityKeptStopsTheRun)
{
    preencheDemo();
    // The INI file in the month folder tells whose files it holds. Its year equals the current
    // exercise, so the entity, 3 instead of 1, is the only difference the run can object to.
    test::gravaArquivo(pasta(u"03 - Março"_s) + u"KVOQZ_PASTA.INI"_s, "[GERACAO]\r\nENTIDADE=3\r\nEXERCICIO=2026\r\n");
    test::gravaArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s, "DA ENTIDADE 3\r\n");
    // The answer is queued before the click, because the question comes up while the click is
    // still running. "No" keeps the folder, and the second box reports the interruption.
    caixas.queueAnswer(MessageButton::No);
    f->BtnGeraArq->click();
    ASSERT_EQ(caixas.boxes().size(), 2) << caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(caixas.boxes()[0].text.contains(u"tem os arquivos da Entidade 3"_s));
    EXPECT_TRUE(ultimaCaixa().startsWith(u"A geração foi interrompida: a pasta"_s)) << ultimaCaixa().toStdString();
    // Orgao.txt has a writer and would be rewritten by a normal run, so identical bytes show that
    // the run stopped in time.
    EXPECT_EQ(test::leArquivo(pasta(u"03 - Março"_s) + u"Orgao.txt"_s), QByteArray("DA ENTIDADE 3\r\n"));
    EXPECT_EQ(f->LstArqs->topLevelItemCount(), 0);
    EXPECT_FALSE(f->BtnImportar->isEnabled());
    EXPECT_TRUE(f->BtnGeraArq->isEnabled());
}

TEST_F(FormTest, FileChoiceBoxMarksAndClearsEveryItem)
{
    SessaoLogin = u"MASTER"_s;
    EXPECT_EQ(f->CheckTXT->item(0)->text(), u"CONCILIA.TXT"_s);
    const auto maoObra = f->CheckTXT->findItems(u"MAOOBRA.TXT (FOLHA PAGTO)"_s, Qt::MatchExactly);
    ASSERT_EQ(maoObra.size(), 1);
    EXPECT_FALSE(maoObra[0]->flags() & Qt::ItemIsEnabled);
    // The list starts out marked, so the first click clears it and the second one further down
    // marks it again.
    f->CheckBoxTXT->click();
    for (int i = 0; i < f->CheckTXT->count(); ++i)
        EXPECT_EQ(f->CheckTXT->item(i)->checkState(), Qt::Unchecked);
    preencheDemo();
    // A run with nothing marked is still a success: it lists no file and writes none.
    f->BtnGeraArq->click();
    EXPECT_TRUE(ultimaCaixa().startsWith(u"Operação Concluida com Sucesso!"_s));
    EXPECT_EQ(f->LstArqs->topLevelItemCount(), 0);
    EXPECT_FALSE(QFile::exists(pasta(u"03 - Março"_s) + u"Orgao.txt"_s));
    f->CheckBoxTXT->click();
    // maoObra still points at the item found at the start, so this counts on neither the run nor
    // the clicks rebuilding the list. Marking again must pass over the disabled item.
    EXPECT_EQ(maoObra[0]->checkState(), Qt::Unchecked);
    EXPECT_EQ(f->CheckTXT->findItems(u"ORGAO.TXT"_s, Qt::MatchExactly)[0]->checkState(), Qt::Checked);
}

TEST_F(FormTest, StopFromTheFormAndNoClosingDuringTheRun)
{
    preencheDemo();
    bool verificado = false;
    // This writer runs in the middle of the click on BtnGeraArq, which allows the busy form to be
    // examined: start button off, stop button reading "Cancelar", closing refused. The click on
    // BitParar asks for the stop, which takes effect after the writer returns.
    escritorQueFaz(u"UnidOrca.txt"_s, [&](ArquivoEmGeracao &) {
        // Something the user does while the run lets window events through.
        EXPECT_TRUE(geracaoEmAndamento());
        EXPECT_EQ(f->BitParar->text(), u"Cancelar"_s);
        EXPECT_FALSE(f->BtnGeraArq->isEnabled());
        f->close();
        EXPECT_FALSE(f.isNull());
        EXPECT_TRUE(f->isVisible()) << "the form closed under its own run";
        f->BitParar->click();
        verificado = true;
    });
    f->BtnGeraArq->click();
    // Proves that the writer was reached; otherwise the expectations inside it would be skipped
    // and the test could pass without them.
    ASSERT_TRUE(verificado);
    ASSERT_FALSE(f.isNull());
    EXPECT_FALSE(geracaoEmAndamento());
    EXPECT_EQ(ultimaCaixa(), u"Geração dos arquivos cancelada!\rO arquivo que estava sendo gerado não foi gravado e "
                             u"nenhum arquivo seguinte foi gerado."_s);
    // Programa.txt comes after UnidOrca.txt in the run, so it must not even be listed after a
    // stop.
    EXPECT_EQ(linhaLista(u"Programa.txt"_s), nullptr);
    EXPECT_TRUE(f->BtnGeraArq->isEnabled());
    EXPECT_FALSE(f->BtnImportar->isEnabled());
    EXPECT_EQ(f->BitParar->text(), u"Fechar"_s);
    EXPECT_TRUE(f->PEscolhas->isEnabled());
}

TEST_F(FormTest, WriterErrorAndOpenMonthRestoreTheForm)
{
    preencheDemo();
    // The statement names a field that does not exist, so opening it fails inside the run. The
    // first box carries the database message, the second names the file that was lost.
    escritorQueFaz(u"Orgao.txt"_s, [](ArquivoEmGeracao &a) { a.abre(u"SELECT NAO_EXISTE FROM TABORGAO"_s, {}); });
    f->BtnGeraArq->click();
    ASSERT_EQ(caixas.boxes().size(), 2) << caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(caixas.boxes()[0].text.contains(u"Campo não encontrado"_s));
    EXPECT_EQ(caixas.boxes()[1].text,
              u"A geração dos arquivos foi interrompida por um erro no arquivo \"Orgao.txt\", que não foi gravado."_s);
    // After the error the form must be usable again, with both run buttons on, but BtnImportar
    // stays off because the run did not finish.
    EXPECT_TRUE(f->BtnGeraArq->isEnabled());
    EXPECT_TRUE(f->BtnGeraXLS->isEnabled());
    EXPECT_FALSE(f->BtnImportar->isEnabled());
    EXPECT_EQ(f->BitParar->text(), u"Fechar"_s);
    EXPECT_FALSE(QFile::exists(pasta(u"03 - Março"_s) + u"Orgao.txt"_s));

    caixas.clear();
    // Index 3 is April, and the journal is locked only up to 31/03/2026, so the month is still
    // open. The failing writer remains defined, yet a single box appears: the run ends before
    // reaching it.
    f->CboMes->setCurrentIndex(3);
    f->BtnGeraArq->click();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(ultimaCaixa(), u"Nenhum arquivo foi gerado: o mês de referência ainda não foi fechado no Diário da "
                             u"entidade.\rData da Trava Diário: 31/03/2026"_s);
    EXPECT_EQ(f->LstArqs->topLevelItemCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(pasta(u"04 - Abril"_s)));
}

TEST_F(FormTest, ErrorPageFiltersSortsAndPrints)
{
    preencheDemo();
    // Two errors for each of six rows give the 12 that the label, the grid and the print must
    // agree on.
    escritorComErros(2);
    f->BtnGeraArq->click();
    EXPECT_EQ(ultimaCaixa(), u"Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"_s);
    EXPECT_EQ(f->PageGeral->currentWidget(), f->TabErros);
    EXPECT_TRUE(f->BtnVisualizar->isEnabled());
    // A run with errors does not offer its files for import, unlike the clean run of the first
    // test.
    EXPECT_FALSE(f->BtnImportar->isEnabled());
    EXPECT_EQ(f->LabContaErros->text(), u"12 Erros Encontrados."_s);
    EXPECT_EQ(f->ComboXML->count(), 2);
    EXPECT_EQ(f->ComboXML->itemText(1), u"Orgao.txt"_s);
    QTableView *grade = f->DBGridLog;
    const int rows = grade->model()->rowCount();
    EXPECT_EQ(rows, 12);
    QStringList titulos;
    // Goes through the columns by their position on screen and maps each to its model column, so
    // the titles are compared in the order the user sees.
    for (int v = 0; v < grade->model()->columnCount(); ++v)
        titulos << grade->model()->headerData(grade->horizontalHeader()->logicalIndex(v), Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"..."_s, u"SEQ"_s, u"TIPO"_s, u"CHAVE"_s, u"ERRO"_s, u"SOLUÇÃO"_s}));

    // The writer reports errors only, so the warnings filter leaves nothing and the errors filter
    // leaves 12. Choosing Orgao.txt in ComboXML changes nothing either, as the rows belong to that
    // one file.
    f->ComboFiltroErro->setCurrentIndex(1); // Advertências
    EXPECT_EQ(grade->model()->rowCount(), 0);
    f->ComboFiltroErro->setCurrentIndex(2);
    f->ComboXML->setCurrentIndex(1);
    EXPECT_EQ(grade->model()->rowCount(), 12);
    f->ComboXML->setCurrentIndex(0);
    EXPECT_EQ(grade->model()->rowCount(), 12);

    // A click on a title sorts by it; a cell shows its whole text below.
    const int colSeq = grade->horizontalHeader()->logicalIndex(1);
    // The signal is emitted directly instead of simulating a mouse click. The smallest sequence is
    // 30 - 6 = 24, so it must be in the first row after sorting.
    emit grade->horizontalHeader()->sectionClicked(colSeq);
    EXPECT_EQ(grade->model()->index(0, colSeq).data().toString(), u"24"_s);
    const int colErro = grade->horizontalHeader()->logicalIndex(4);
    emit grade->clicked(grade->model()->index(0, colErro));
    EXPECT_EQ(f->Memo3->toPlainText(), u"Erro 1 do órgão"_s);

    // The print follows the filter and the order; groups break where the key changes.
    const QString pdf = test::scratchPath(u"erros-form.pdf"_s);
    // A PDF left by an earlier run would let the text checks pass even if nothing had been saved
    // now.
    QFile::remove(pdf);
    {
        PreviewEmPdf preview(pdf);
        f->BtnVisualizarClick();
        EXPECT_EQ(preview.previews, 1);
    }
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains(u"RELATORIO DE ERROS EXPORTAÇÃO SIGFIS"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE"_s));
    EXPECT_TRUE(texto.contains(u"Exercício: 2026"_s));
    EXPECT_TRUE(texto.contains(u"12.345.678/0001-95"_s));
    EXPECT_TRUE(texto.contains(u"Página 1 de 1"_s));
    // The type is printed once for each key, six times in all, while the solution is printed with
    // each of the 12 errors.
    EXPECT_EQ(texto.count(u"Tipo:"_s), 6);
    EXPECT_EQ(texto.count(u"Solução:"_s), 12);
    // The print has to keep the grid's sorting: ORG-6 has sequence 24 and ORG-1 has 29, so the
    // higher key comes first.
    EXPECT_LT(texto.indexOf(u"ORG-6"_s), texto.indexOf(u"ORG-1"_s)) << "sorted by SEQ, descending keys first";

    // Only the filtered rows are printed.
    dados->cdsXML_Erros->setFilter(
        [](const data::ClientDataSet &d) { return d.fieldByName(u"ID"_s).asString() == u"ORG-2"; });
    QFile::remove(pdf);
    {
        PreviewEmPdf preview(pdf);
        f->BtnVisualizarClick();
    }
    const QString filtrado = textoPdf(pdf);
    EXPECT_EQ(filtrado.count(u"Tipo:"_s), 1);
    EXPECT_EQ(filtrado.count(u"Erro 2 do órgão"_s), 1);
}

// The error page as a run first shows it: an error's icon reads worse than a
// warning's, ERRO is wide enough for its text, the level list has no blank
// item, and a new run clears the text box of the last one.
TEST_F(FormTest, ErrorPageReadsWellFromItsFirstShowing)
{
    // Column widths depend on the window, so a fixed size keeps the checks for cut text
    // repeatable.
    f->resize(1024, 700);
    preencheDemo();
    const QString longo = u"Não existe Relacionamento entre a Entidade do QIRA e o SIGFIS"_s;
    Escritor e{registro(Leiaute::L2019, u"Orgao.txt")};
    // Limited to two rows, so that the grid holds exactly one error and one warning to compare.
    e.sql = u"SELECT FIRST 2 A.PODER || A.ORGAO AS ORGAO, A.NOME FROM TABORGAO A"_s;
    auto linha = std::make_shared<int>(0);
    e.porLinha = [linha, longo](LinhaGeracao &l) {
        // Only the very first row the writer ever sees gives an error. The count is not reset, so
        // the second run at the end of the test produces warnings alone.
        if (++*linha == 1)
            l.erro(7, u"ORG-1"_s, longo, u"Menu Relacionamento > Entidades Contábeis"_s);
        else
            l.advertencia(8, u"ORG-2"_s, u"Aviso"_s, u"Menu Relacionamento > Entidades Contábeis"_s);
        return true;
    };
    dados->defineEscritor(std::move(e));
    f->BtnGeraArq->click();
    ASSERT_EQ(f->PageGeral->currentWidget(), f->TabErros);
    // Lets pending layout and paint events run, since the grid is measured and photographed below.
    QCoreApplication::processEvents();

    EXPECT_EQ(f->ComboFiltroErro->count(), 3);
    for (int i = 0; i < f->ComboFiltroErro->count(); ++i)
        EXPECT_FALSE(f->ComboFiltroErro->itemText(i).isEmpty());

    QTableView *grade = f->DBGridLog;
    const auto *modelo = grade->model();
    int erro = -1, status = -1;
    // Finds the two columns by title, so the test does not depend on their order; a title that is
    // not found leaves -1.
    for (int c = 0; c < modelo->columnCount(); ++c) {
        const QString t = modelo->headerData(c, Qt::Horizontal).toString();
        erro = t == u"ERRO" ? c : erro;
        status = t == u"..." ? c : status;
    }
    ASSERT_GE(erro, 0);
    ASSERT_EQ(modelo->rowCount(), 2);
    // textoCortado yields an empty text when the cell shows its content whole. The check comes
    // before any filter is touched, since the first showing is what matters here.
    for (int r = 0; r < 2; ++r)
        EXPECT_TRUE(textoCortado(grade, modelo->index(r, erro)).isEmpty())
            << "cut before any filter change: " << modelo->index(r, erro).data().toString().toStdString() << " "
            << grade->columnWidth(erro) << " of " << grade->viewport()->width();

    // The level icons as the grid paints them: red for the error, amber for the warning.
    const QImage celulas = grade->viewport()->grab().toImage();
    // Takes one pixel of the painted status cell, 7 from its left edge and 1 below the middle,
    // where the icon is drawn.
    const auto tom = [&](int r) {
        const QRect c = grade->visualRect(modelo->index(r, status));
        return celulas.pixelColor(c.left() + 3 + 4, c.center().y() + 1);
    };
    // The order of the two rows is not assumed: the one whose status is "E" is the error, and 1 -
    // linhaErro is the other.
    const int linhaErro = modelo->index(0, status).data().toString() == u"E" ? 0 : 1;
    const QColor vermelho = tom(linhaErro), ambar = tom(1 - linhaErro);
    // The limits leave room for differences in shade: strong red with little green for the error,
    // and green above 120 for the amber. The hue comparison then makes sure that the two can be
    // told apart.
    EXPECT_GT(vermelho.red(), 150);
    EXPECT_LT(vermelho.green(), 80) << "the error: red";
    EXPECT_GT(ambar.red(), 200);
    EXPECT_GT(ambar.green(), 120) << "the warning: amber";
    EXPECT_LT(vermelho.hue(), ambar.hue());

    emit grade->clicked(modelo->index(0, erro));
    // The box has to hold text before the second run, or finding it empty afterwards would prove
    // nothing.
    EXPECT_FALSE(f->Memo3->toPlainText().isEmpty());
    f->BtnGeraArq->click();
    EXPECT_TRUE(f->Memo3->toPlainText().isEmpty()) << "the text of the last run's cell";
}

TEST_F(FormTest, ListOfGeneratedFilesInTheViewerAndItsPrint)
{
    preencheDemo();
    f->BtnGeraArq->click();
    ASSERT_TRUE(f->BtnImportar->isEnabled());
    QString texto;
    QString titulo;
    const QString pdf = test::scratchPath(u"lista-form.pdf"_s);
    QFile::remove(pdf);
    PreviewEmPdf preview(pdf);
    // Two windows are nested here: the click opens the list viewer, and its print button opens a
    // preview that the hooks turn into a PDF. Closing the viewer with btnVoltar is what lets the
    // click on BtnImportar return. The texts are copied out because the window may be gone by
    // then.
    quandoModal([&](QWidget *w) {
        auto *v = qobject_cast<TFrmErros *>(w);
        ASSERT_NE(v, nullptr);
        titulo = v->windowTitle();
        EXPECT_EQ(v->Label1->text(), u"SEQUENCIA DE ARQUIVOS PARA IMPORTAR NO SIGFIS"_s);
        texto = v->MEMO1->toPlainText();
        v->btnimprime->click();
        v->btnVoltar->click();
    });
    f->BtnImportar->click();
    EXPECT_EQ(titulo, u"Relação de Arquivos para Importar"_s);
    EXPECT_TRUE(texto.startsWith(u"====================== ARQUIVOS ENCONTRADOS NO DIRETORIO  ===="_s));
    EXPECT_TRUE(texto.contains(u"=> Local da Geração: "_s + pasta(u"03 - Março"_s)));
    // The file's name and kind are joined by a bar, and the next line must begin with 98 dashes.
    EXPECT_TRUE(texto.contains(u"           Orgao.txt|01. Orçamento/Órgão\n"_s + QString(98, u'-')))
        << texto.toStdString();
    const QString impresso = textoPdf(pdf);
    EXPECT_TRUE(impresso.contains(u"SEQUENCIA DE IMPORTAÇÃO"_s)) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(u"LISTA PARA IMPORTAÇÃO SIGFIS"_s));
    EXPECT_TRUE(impresso.contains(u"Orgao.txt|01. Orçamento/Órgão"_s));
    EXPECT_TRUE(impresso.contains(u"Pag. 01 de 01"_s));
    // The closing word is printed with spaced letters, and the extracted text may or may not keep
    // the gaps, so the pattern accepts both.
    EXPECT_TRUE(impresso.contains(QRegularExpression(u"F\\s*I\\s*M"_s)));
}

TEST(RelatoriosGerador, BuiltInLayoutsReadAndNameFontsWithTheirMetrics)
{
    RelatorioTexto texto; // brings the library's layouts in
    QStringList lidos;
    // If the layouts were not linked in, this loop would run zero times without complaint; the
    // comparison of names at the end is what catches that.
    QDirIterator it(u":/filegen/layouts"_s);
    while (it.hasNext()) {
        const QString path = it.next();
        const report::LayoutReadResult r = report::readLayoutFile(path);
        ASSERT_TRUE(r.ok()) << path.toStdString() << ": " << r.error.toStdString();
        lidos << it.fileName();
        // Every font they name has a shipped stand-in with the same metrics.
        const QString xml = QString::fromUtf8(report::writeLayout(r.layout));
        // The layout that was read is written out again as XML, and the font names are taken from
        // its family attributes. This way the fonts are those the reader understood, not merely
        // those in the source text.
        auto fonts = QRegularExpression(u"family=\"([^\"]+)\""_s).globalMatch(xml);
        while (fonts.hasNext()) {
            const QString nome = fonts.next().captured(1);
            EXPECT_TRUE(familiaFonte(nome).startsWith(u"Liberation "_s)) << nome.toStdString();
        }
    }
    // The iteration order of a folder is not fixed, so the names are sorted before they are
    // compared.
    lidos.sort();
    EXPECT_EQ(lidos, (QStringList{u"RelatorioErros.xml"_s, u"RelatorioTexto.xml"_s}));
}

TEST(RelatorioTexto, LongTextRunsOverPagesNumberedAndEndsWithFim)
{
    QString texto;
    for (int i = 1; i <= 120; ++i)
        texto += u"LINHA %1 DO TEXTO DO VISUALIZADOR\n"_s.arg(i, 3, 10, QLatin1Char('0'));
    RelatorioTexto r;
    r.defineTitulos(u"SEQUENCIA DE IMPORTAÇÃO"_s, u"LISTA PARA IMPORTAÇÃO SIGFIS"_s);
    r.defineTexto(texto);
    const QString pdf = test::scratchPath(u"texto-longo.pdf"_s);
    ASSERT_TRUE(report::writePdf(r.report(), pdf).ok);
    const QString impresso = textoPdf(pdf);
    // The first page already names the total of two, so the number of pages has to be known before
    // it is printed.
    EXPECT_TRUE(impresso.contains(u"Pag. 01 de 02"_s)) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(u"Pag. 02 de 02"_s));
    EXPECT_TRUE(impresso.contains(u"LINHA 120 DO TEXTO"_s));
    // pdftotext joins the spaced letters.
    EXPECT_EQ(impresso.count(QRegularExpression(u"F\\s*I\\s*M\\s*$"_s, QRegularExpression::MultilineOption)), 1);
    // The last occurrence is taken, and it must follow the last line of text.
    EXPECT_LT(impresso.indexOf(u"LINHA 120"_s), impresso.lastIndexOf(u"FIM"_s));
}

// The table of the form's controls: the settings file gets every key in the
// product's order and spelling (truth values "True"/"False", the legal-act
// switch as a number); without a file each control takes its default; every
// control of the table that the run takes reaches the run's choices.
TEST_F(FormTest, ChoicesTableKeepsTheProductsKeysAndDefaults)
{
    // With no settings file, the new form has to show its built-in defaults, starting with no
    // month chosen, which is index -1.
    QFile::remove(ConfiguracaoGerador::arquivo());
    delete f.data();
    abreForm();
    EXPECT_EQ(f->CboMes->currentIndex(), -1);
    EXPECT_FALSE(f->ChCheio->isChecked());
    EXPECT_TRUE(f->ChRelaciona->isChecked());
    EXPECT_TRUE(f->CheckFazFiltroDataDiario->isChecked());
    EXPECT_FALSE(f->CkPartir01->isChecked());
    EXPECT_EQ(f->RgLicitItens->checkedId(), 0);

    // December and the opposite of several defaults are chosen, so a key that is not written or
    // not read back shows up as a wrong value in the reopened form.
    preencheDemo(11);
    f->ChContrato->setChecked(true);
    f->ChRelaciona->setChecked(false);
    f->CkPartir01->setChecked(true);
    f->RgContrItens->button(1)->setChecked(true);
    f->GravaINI();
    IniFile ini(ConfiguracaoGerador::arquivo());
    // The comparison includes the order of the keys, so a control added to the middle of the table
    // fails here.
    EXPECT_EQ(ini.keys(u"ZOLQA"),
              (QStringList{u"NOME"_s,    u"CPF"_s,         u"DATA"_s,       u"CAMINHO"_s,     u"UNIDADE"_s,
                           u"COD_ENT"_s, u"NOME_ENT"_s,    u"COMBOMES"_s,   u"COD_DESTINO"_s, u"NOME_DESTINO"_s,
                           u"CHEIO"_s,   u"CHLICITACAO"_s, u"CHCONTRATO"_s, u"RELACIONA"_s,   u"CONTACONTMES"_s,
                           u"RGCONTR"_s, u"RGLICIT"_s,     u"CKCONTAB"_s,   u"CKFINAN"_s,     u"CKOBRA"_s,
                           u"CKRAP"_s,   u"CKATOSJURI"_s,  u"CKAD"_s,       u"CKPARTIR01"_s}));
    EXPECT_EQ(ini.value(u"ZOLQA", u"CHCONTRATO"), u"True"_s);
    EXPECT_EQ(ini.value(u"ZOLQA", u"RELACIONA"), u"False"_s);
    // This switch is stored as a number, -1 for on, unlike the "True" and "False" of the others.
    // Writing it like them would change the file's format.
    EXPECT_EQ(ini.value(u"ZOLQA", u"CKPARTIR01"), u"-1"_s);
    EXPECT_EQ(ini.value(u"ZOLQA", u"COMBOMES"), u"11"_s);
    EXPECT_EQ(ini.value(u"ZOLQA", u"RGCONTR"), u"1"_s);

    // Copies the controls into the choices of the data module without starting a run, so they can
    // be inspected directly.
    f->PassaFiltros();
    const TFiltroTela &filtro = dados->_FiltrosTela;
    EXPECT_EQ(filtro._Empresa, 1);
    // The run wants the month's number, not the list position: index 11 becomes 12, while the
    // settings file keeps 11.
    EXPECT_EQ(filtro._CboMes, 12);
    EXPECT_EQ(filtro._EvDtInicio, QDate(2025, 1, 1));
    EXPECT_TRUE(filtro._ChContrato);
    EXPECT_FALSE(filtro._ChRelaciona);
    EXPECT_TRUE(filtro._CkPartir01);
    // Button 1 of the contract group stands for Numero. The tender group was left at its default,
    // button 0, which is Proclic.
    EXPECT_EQ(filtro._CampoContrato, CampoContrato::Numero);
    EXPECT_EQ(filtro._CampoLicit, CampoLicitacao::Proclic);
    EXPECT_EQ(filtro._EdUnidade, u"4101"_s);

    delete f.data();
    abreForm();
    EXPECT_EQ(f->CboMes->currentIndex(), 11);
    EXPECT_TRUE(f->ChContrato->isChecked());
    EXPECT_FALSE(f->ChRelaciona->isChecked());
    EXPECT_TRUE(f->CkPartir01->isChecked());
    EXPECT_EQ(f->RgContrItens->checkedId(), 1);
    EXPECT_EQ(f->EvDtInicio->date(), QDate(2025, 1, 1));
}

// The responsible person's CPF is checked by its digits before the run.
TEST_F(FormTest, InvalidResponsibleCpfStopsTheClick)
{
    preencheDemo();
    // Not empty, so it passes the check for a blank field and is refused for its digits. The usual
    // value passes: for 123456789 the weighted sums are 210 and 255, leaving 1 and 2 when divided
    // by 11, which gives the check digits 0 and 9.
    f->EdCPF->setText(u"123"_s);
    f->BtnGeraArq->click();
    EXPECT_EQ(ultimaCaixa(), u"O CPF do Responsável é inválido! Informe um CPF válido."_s);
    // An empty list shows that the refusal came before the run, not after part of it.
    EXPECT_TRUE(dados->ListaArquivos.isEmpty());
}

// The grids give their texts room: the chosen files' names, the file list's
// columns and the error grid's; a cut text has its tooltip; the selected
// column's title keeps the header's colours.
TEST_F(FormTest, GridsFitTheirTextsAndTheSelectedTitleStaysReadable)
{
    f->resize(1024, 700);
    preencheDemo();
    escritorComErros(2);
    f->BtnGeraArq->click();
    ASSERT_EQ(f->PageGeral->currentWidget(), f->TabErros);

    QTableView *grade = f->DBGridLog;
    const auto *modelo = grade->model();
    // Gives the model column with this title, or -1 when there is none.
    const auto coluna = [&](const QString &titulo) {
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        return -1;
    };
    const int erro = coluna(u"ERRO"_s);
    const int tipo = coluna(u"TIPO"_s);
    ASSERT_GE(erro, 0);
    for (int c : {tipo, coluna(u"CHAVE"_s), erro, coluna(u"SOLUÇÃO"_s)})
        for (int r = 0; r < modelo->rowCount(); ++r)
            EXPECT_TRUE(textoCortado(grade, modelo->index(r, c)).isEmpty())
                << modelo->index(r, c).data().toString().toStdString();
    // Selecting a whole column is what could make the header paint its title differently, so the
    // picture is taken after this.
    grade->selectColumn(erro);
    QHeaderView *h = grade->horizontalHeader();
    const QImage titulos = h->grab().toImage();
    // Samples a point 3 pixels inside the title's corner, which shows background instead of text.
    // TIPO, which is not selected, supplies the colour to compare with.
    const auto fundo = [&](int c) { return titulos.pixelColor(h->sectionViewportPosition(c) + 3, 3); };
    EXPECT_EQ(fundo(erro), fundo(tipo));

    // The file list: every name and title whole.
    f->PageGeral->setCurrentWidget(f->TabGeracao);
    QTreeWidget *lista = f->LstArqs;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        for (int c : {0, 1})
            EXPECT_TRUE(textoCortado(lista, lista->model()->index(i, c)).isEmpty())
                << lista->topLevelItem(i)->text(c).toStdString();

    // The files to choose: no name cut to another's width.
    f->PageGeral->setCurrentWidget(f->TabEscolha);
    QListWidget *escolha = f->CheckTXT;
    // Makes sure that the loop has names to check; an empty list would pass without testing
    // anything.
    ASSERT_GT(escolha->count(), 40);
    for (int i = 0; i < escolha->count(); ++i)
        EXPECT_TRUE(textoCortado(escolha, escolha->model()->index(i, 0)).isEmpty())
            << escolha->item(i)->text().toStdString();
}

// "Gerar Arquivos XLS" writes the tender and waiver workbooks of the month
// into their entity and tender folders, lists them, and shows the unit
// relationship error on the error page.
TEST_F(FormTest, SpreadsheetButtonWritesTheWorkbooksAndShowsTheirErrors)
{
    // Index 0 is January, the month with the demo tender 000003 and waiver 000007 that the paths
    // below expect.
    preencheDemo(0);
    f->BtnGeraXLS->click();
    // The run ends with an error, yet the workbooks must still exist: the relationship error is
    // reported without holding the files back.
    EXPECT_EQ(ultimaCaixa(), u"Arquivos .XLS (EXCEL) Gerados Com Erro, Clique em Visualizar Erros para Conferir!"_s)
        << caixas.texts().join(u'|').toStdString();
    // The folder is made of the entity, the number in six digits and the year in two: number 3 of
    // 2026 gives "Licitacao_000003_26". The waiver uses the same folder prefix, and only its file
    // name begins with "Dis".
    const QString combustivel = saida + u"Entidade_1/Licitacao_000003_26/"_s;
    for (const QString &arquivo :
         {u"LicLoteItem_000003_26.xlsx"_s, u"LicParticipantes_000003_26.xlsx"_s, u"LicCotacao_000003_26.xlsx"_s})
        EXPECT_TRUE(QFileInfo::exists(combustivel + arquivo)) << arquivo.toStdString();
    EXPECT_TRUE(QFileInfo::exists(saida + u"Entidade_1/Licitacao_000007_26/DisLoteItem_000007_26.xlsx"_s));
    ASSERT_NE(linhaLista(u"LicLoteItem_000003_26.xlsx"_s), nullptr);
    // Column 2 holds the number of rows written, here the tender's three items.
    EXPECT_EQ(linhaLista(u"LicLoteItem_000003_26.xlsx"_s)->text(2), u"3"_s);
    // Each workbook has its kind, and the bars end full.
    EXPECT_EQ(linhaLista(u"LicLoteItem_000003_26.xlsx"_s)->text(1), u"Planilha de Itens/Lotes da Licitação"_s);
    EXPECT_EQ(linhaLista(u"LicParticipantes_000003_26.xlsx"_s)->text(1), u"Planilha de Participantes da Licitação"_s);
    EXPECT_EQ(linhaLista(u"DisLoteItem_000007_26.xlsx"_s)->text(1), u"Planilha de Itens/Lotes da Dispensa"_s);
    EXPECT_GT(f->GTodos->value(), 0);
    EXPECT_EQ(f->GTodos->value(), f->GTodos->maximum());
    EXPECT_EQ(f->GParte->value(), f->GParte->maximum());
    EXPECT_TRUE(f->PageGeral->isTabVisible(f->PageGeral->indexOf(f->TabErros)));
    EXPECT_TRUE(f->BtnGeraXLS->isEnabled());
    EXPECT_TRUE(f->BtnGeraArq->isEnabled());

    // Entity 2 needs its destination first.
    f->EdEmpresa->setText(u"2"_s);
    // The destination is emptied explicitly because typing the entity by code does not trigger the
    // handler that runs when the field is left.
    f->EdDestino->clear();
    f->BtnGeraXLS->click();
    EXPECT_EQ(ultimaCaixa(), u"Escolha uma Unidade de Destino!"_s);

    // A month without any tender or waiver of the entity writes nothing and
    // says so.
    f->EdDestino->setText(u"0001"_s);
    // With the destination given, the click passes that check and reaches the search for tenders
    // and waivers. The month is still January, for which entity 2 has neither.
    f->BtnGeraXLS->click();
    EXPECT_EQ(ultimaCaixa(),
              u"O mês de referência não tem licitação nem dispensa a gerar: nenhum arquivo .XLS (EXCEL) foi gerado."_s);
    // Not even the entity's folder may be left behind, and BtnImportar goes off because there is
    // nothing to list.
    EXPECT_FALSE(QFileInfo::exists(saida + u"Entidade_2"_s));
    EXPECT_FALSE(f->BtnImportar->isEnabled());
}
