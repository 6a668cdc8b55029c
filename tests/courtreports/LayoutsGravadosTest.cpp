/*
 * Exercises stored report layouts, rows of RB_RELATORIOS that can replace a report's built-in
 * design. Tests insert rows, then either load the default layout as a print would or drive the
 * manager window, and check the outcome in the report object, in the table and in text extracted
 * from a PDF. Dialogs, name prompts, file choices and questions are answered by replies set up
 * beforehand, because the call that opens them does not return until they are dealt with. The
 * session's login, user name and rights, and the designer hook, are globals, so a test that
 * changes one puts it back.
 */
#include "core/Erro.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"
#include "core/platform/ArquivoSeguro.h"
#include "reports/comum/TFRelatorio.h"
#include "reports/comum/TFRelatorioImp.h"
#include "reports/comum/TdmRelatorios.h"
#include "reports/engine/LayoutXml.h"
#include "reports/engine/PdfOutput.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/Modal.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/FileChoice.h"
#include "widgets/TextInput.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;
using kvo::test::quandoModal;

namespace {

// Mixed case on purpose: the rows hold 'DMTESTE', and the tests pass this key as it is and in
// lower case, so the lookup has to ignore case.
const QString Chave = u"dmTeste"_s;

report::Report novoRelatorio()
{
    return report::Report::fromResource(u":/courtreports/test/RelatorioTeste.xml"_s);
}

// Serialises the built-in design with a different title and nothing else changed, so the title
// alone tells which layout was loaded.
QByteArray layoutCom(const QString &titulo)
{
    report::Report r = novoRelatorio();
    r.component(u"lblTitulo"_s)->text = titulo;
    return r.layoutBytes();
}

// Prints the report with one detail line and returns the text of the PDF. The pipeline lives on
// this stack frame, so it is taken off the report before the function returns. The text comes from
// the pdftotext program; if that cannot start, the result is empty and the checks for a title
// fail.
QString textoPdf(report::Report &r)
{
    report::TablePipeline linhas(u"Linhas"_s, {u"DESC"_s});
    linhas.addRow({u"PRIMEIRA LINHA"_s});
    r.addPipeline(&linhas);
    const QString pdf = test::scratchPath(u"layouts-gravados.pdf"_s);
    EXPECT_TRUE(report::writePdf(r, pdf).ok);
    r.removePipeline(u"Linhas"_s);
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class LayoutsGravadosTest : public ::testing::Test
{
protected:
    // The module is built once the Tdm exists, and TearDown releases them in the reverse order.
    // Messages raised while starting up are cleared so that a test counts its own.
    void SetUp() override
    {
        inst.criaTdm();
        modulo = std::make_unique<TdmRelatorios>();
        mensagens.clear();
    }
    void TearDown() override
    {
        modulo.reset();
        inst.destroiTdm();
    }
    // Stores one layout row. With protegido the last column gets a number, otherwise a typed null;
    // the number makes the manager refuse to change, rename or delete the row.
    void grava(const QString &nome, const QString &titulo, const QString &padrao, bool protegido = false)
    {
        data::Params p;
        // A fixed moment, so that the picker's text can be foretold: "05/03/2026 14:30".
        p.set(u"NOME"_s, nome)
            .set(u"MOD"_s, TdmRelatorios::diaDe(QDateTime(QDate(2026, 3, 5), QTime(14, 30))))
            .set(u"LAYOUT"_s, layoutCom(titulo))
            .set(u"PADRAO"_s, padrao)
            .set(u"CHAVE"_s, protegido ? QVariant(7) : QVariant(QMetaType::fromType<int>()));
        // A failed ASSERT leaves this helper but not the test that called it, which would go on
        // without the row.
        ASSERT_TRUE(ExecutaComando(u"INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, "
                                   u"FORMULARIO, PADRAO, COMPONENTE, CHAVE_BRAMONTE) VALUES (0, 0, :NOME, 1, :MOD, "
                                   u":LAYOUT, 'DMTESTE', :PADRAO, 'RELATORIOTESTE', :CHAVE)"_s,
                                   p));
    }
    // Gives the report's rows as "NAME=mark" pairs joined by blanks, for example "PRIMEIRO=S
    // SEGUNDO=N". Rows marked "N" are listed too, so one comparison shows both which rows exist
    // and which are defaults.
    QString padroes()
    {
        data::ClientDataSet cds;
        TdmRelatorios::abreConjunto(cds, Chave, u"relatorioTeste"_s, false);
        QStringList s;
        for (cds.first(); !cds.eof(); cds.next())
            s << cds.fieldByName(u"NOME"_s).asString() + u'=' + cds.fieldByName(u"PADRAO"_s).asString();
        return s.join(u' ');
    }
    // The manager of the test report's set, as the print operations open it.
    static void abre(TFRelatorio &gerenciador, report::Report &r)
    {
        gerenciador.Formulario = Chave.toUpper();
        // One report serves as original and as current, so a layout previewed by the manager can
        // be read straight from the test's own object.
        gerenciador.Rel_Original = &r;
        gerenciador.Relatorio = &r;
        // Shown without a modal loop, so that the test keeps control and can call the manager's
        // methods itself.
        gerenciador.show();
    }
    void carimbo(const QString &valor)
    {
        ASSERT_TRUE(ExecutaComando(u"UPDATE CADCLI SET DATAHORAREL = :V"_s, data::Params{{u"V"_s, valor}}));
        // Closed so that the next use reads the client record anew and not the rows fetched before
        // the update.
        dm->QrCliente->close();
    }

    test::TestInstalacao inst;
    test::MessageRecorder mensagens;
    std::unique_ptr<TdmRelatorios> modulo;
};

// quandoModal once the current modal dialog has given way to another.
void quandoModalDepois(const std::function<void(QWidget *)> &acao)
{
    // Remembers the dialog now active and looks again after 20 ms until a different one, or none,
    // is active; then it hands over to quandoModal. The stored pointer is compared but not
    // dereferenced, so it may outlive its window.
    QWidget *atual = QApplication::activeModalWidget();
    QTimer::singleShot(20, [atual, acao] {
        if (QApplication::activeModalWidget() == atual)
            return quandoModalDepois(acao);
        quandoModal(acao);
    });
}

} // namespace

TEST_F(LayoutsGravadosTest, WithoutADefaultTheDesignPrintsAndNothingIsSaid)
{
    grava(u"NAO PADRAO"_s, u"LAYOUT GRAVADO"_s, u"N"_s);
    report::Report r = novoRelatorio();
    // Changed in memory to show that a load without a default also undoes edits made since the
    // design was read.
    r.component(u"lblTitulo"_s)->text = u"MUDADO EM TEMPO DE EXECUCAO"_s;
    EXPECT_EQ(modulo->CarregarLayoutPadrao(Chave, r), TdmRelatorios::Carga::Original);
    EXPECT_EQ(r.component(u"lblTitulo"_s)->text, u"LAYOUT DESENHADO"_s);
    EXPECT_TRUE(mensagens.boxes().isEmpty());
}

TEST_F(LayoutsGravadosTest, SeveralDefaultsArePickedByNameAndThePickerCanBeDismissed)
{
    // Inserted as B, then A, so that the expected order, A before B, can come from the names and
    // not from the insertion.
    grava(u"B"_s, u"LAYOUT B"_s, u"S"_s);
    grava(u"A"_s, u"LAYOUT A"_s, u"S"_s);
    QStringList ordem;
    bool ficouAberto = false;
    // Must be set up before CarregarLayoutPadrao, which waits inside the picker. The callback
    // first confirms with nothing selected, which has to leave the picker open with a message, and
    // then confirms the second entry.
    quandoModal([&](QWidget *w) {
        auto *picker = qobject_cast<TFRelatorioImp *>(w);
        ASSERT_TRUE(picker);
        for (int i = 0; i < picker->lvRelatorios->topLevelItemCount(); ++i)
            ordem << picker->lvRelatorios->topLevelItem(i)->text(0) + u' ' +
                         picker->lvRelatorios->topLevelItem(i)->text(1);
        picker->lvRelatorios->clearSelection();
        picker->BtnConfirmar->click();
        ficouAberto = picker->isVisible();
        // Index 1 is B, since the list is sorted by name.
        QTreeWidgetItem *b = picker->lvRelatorios->topLevelItem(1);
        picker->lvRelatorios->setCurrentItem(b);
        b->setSelected(true);
        picker->BtnConfirmar->click();
    });
    report::Report r = novoRelatorio();
    EXPECT_EQ(modulo->CarregarLayoutPadrao(Chave.toLower(), r), TdmRelatorios::Carga::Gravado);
    EXPECT_EQ(ordem, (QStringList{u"A 05/03/2026 14:30"_s, u"B 05/03/2026 14:30"_s}));
    EXPECT_TRUE(ficouAberto);
    EXPECT_EQ(mensagens.texts(), QStringList{u"Selecione um layout deseja usar para imprimir!"_s});
    EXPECT_TRUE(textoPdf(r).contains(u"LAYOUT B"_s));

    // Dismissed: the print is cancelled.
    quandoModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(modulo->CarregarLayoutPadrao(Chave, r), TdmRelatorios::Carga::Cancelada);
}

TEST_F(LayoutsGravadosTest, FooterStampIsAddedOncePerPrintAndNamesTheUser)
{
    grava(u"UNICO"_s, u"LAYOUT GRAVADO"_s, u"S"_s);
    SessaoNomeUsuario = u"MARIA"_s;
    report::Report r = novoRelatorio();
    carimbo(u"N"_s);
    modulo->CarregarLayoutPadrao(Chave, r);
    EXPECT_EQ(r.band(report::BandKind::PageFooter)->height, report::fromMm(6)) << "no stamp: untouched";
    EXPECT_EQ(r.band(report::BandKind::PageFooter)->components.size(), 1u);

    carimbo(u"S"_s);
    modulo->CarregarLayoutPadrao(Chave, r);
    modulo->carimbaRodape(r); // a second stamp of the same print replaces the first
    const report::Band *rodape = r.band(report::BandKind::PageFooter);
    // The designed footer is 6 mm high with one component. The stamp adds 4 mm and three
    // components: the first sits at 7 mm, below the old lower edge, and the last names the user.
    EXPECT_EQ(rodape->height, report::fromMm(10));
    ASSERT_EQ(rodape->components.size(), 4u);
    EXPECT_EQ(rodape->components[3].text, u"Usuário: MARIA"_s);
    EXPECT_EQ(rodape->components[1].top, report::fromMm(7));
    EXPECT_TRUE(rodape->components[1].text.endsWith(u" - "_s + modulo->nroScript() + u')'))
        << rodape->components[1].text.toStdString();
    EXPECT_EQ(r.designedLayout().band(report::BandKind::PageFooter)->components.size(), 1u)
        << "the design stays clean for the reset";
    // Loads over a report that already carries the stamp. Had the load kept the old one and
    // stamped again, the footer would hold seven components and not four.
    modulo->CarregarLayoutPadrao(Chave, r);
    EXPECT_EQ(r.band(report::BandKind::PageFooter)->components.size(), 4u) << "never piled up";
    const QString texto = textoPdf(r);
    EXPECT_TRUE(texto.contains(u"Usuário: MARIA"_s)) << texto.toStdString();
    SessaoNomeUsuario.clear();
}

TEST_F(LayoutsGravadosTest, AnUnreadableStoredLayoutStopsThePrint)
{
    // Inserted directly, because grava can store nothing but layouts this program has just written
    // itself.
    data::Params p{{u"LAYOUT"_s, QByteArray("TPF0\x0bTppReport", 15)}};
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO RB_RELATORIOS (PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, FORMULARIO, "
                               u"PADRAO, COMPONENTE) VALUES (0, 0, 'ANTIGO', 1, 46000, :LAYOUT, 'DMTESTE', 'S', "
                               u"'RELATORIOTESTE')"_s,
                               p));
    report::Report r = novoRelatorio();
    // The failure has to reach the caller as an Erro whose text carries the key. A silent fall
    // back to the design would arrive at ADD_FAILURE.
    try {
        modulo->CarregarLayoutPadrao(Chave, r);
        ADD_FAILURE() << "no error";
    } catch (const Erro &e) {
        EXPECT_TRUE(e.mensagem().contains(u"(dmTeste) foi gravado em um formato que este sistema não lê"_s));
    }
}

TEST_F(LayoutsGravadosTest, ManagerAddsCopiesRenamesAndRefusesWhatItMustNot)
{
    grava(u"PROTEGIDO"_s, u"LAYOUT PROTEGIDO"_s, u"N"_s, true);
    report::Report r = novoRelatorio();
    TFRelatorio gerenciador;
    abre(gerenciador, r);
    ASSERT_EQ(gerenciador.lvRelatorios->topLevelItemCount(), 1);
    TextInputAnswers nomes;

    // "Incluir": a blank name is asked again, a name in use is refused, Cancel saves nothing.
    nomes.queueAnswer(u"  "_s);
    nomes.queueAnswer(u"protegido"_s);
    nomes.queueAnswer(u"MEU LAYOUT"_s);
    // Takes all three names. The blank one and "protegido", which differs from the stored name in
    // case alone, cost one message each, hence two boxes, and the third is stored. The new row is
    // not a default, so it reads "=N".
    gerenciador.Incluir();
    EXPECT_EQ(mensagens.boxes().size(), 2);
    EXPECT_EQ(mensagens.texts().first(), u"Nome de Relatório Inválido"_s);
    EXPECT_EQ(padroes(), u"MEU LAYOUT=N PROTEGIDO=N"_s);
    EXPECT_TRUE(gerenciador.editando());
    nomes.queueCancel();
    gerenciador.Incluir();
    EXPECT_EQ(mensagens.texts().last(), u"Você clicou em \"Cancelar\". O Relatório não foi Salvo"_s);
    // A name that was the dialog's own cancel marker is just a name.
    nomes.queueAnswer(u"####Cancelado$$$$"_s);
    gerenciador.Incluir();
    EXPECT_TRUE(padroes().contains(u"####Cancelado$$$$=N"_s));

    // A protected row may not change or be renamed or deleted, but its copy may.
    ASSERT_TRUE(gerenciador.seleciona(u"PROTEGIDO"_s));
    EXPECT_EQ(r.component(u"lblTitulo"_s)->text, u"LAYOUT PROTEGIDO"_s) << "selecting previews the layout";
    mensagens.clear();
    // The refusals come in call order: index 0 below belongs to Renomear and index 2 to Alterar,
    // whose advice ends differently.
    gerenciador.Renomear();
    gerenciador.Excluir();
    gerenciador.Alterar();
    ASSERT_EQ(mensagens.boxes().size(), 3);
    EXPECT_EQ(mensagens.texts()[0],
              u"Esse Relatório não Pode Sofre Alteração\rSe Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\""_s);
    EXPECT_TRUE(mensagens.texts()[2].endsWith(u"e Salve com outro nome!"_s));
    nomes.queueAnswer(u"COPIA"_s);
    gerenciador.Copiar();
    ASSERT_TRUE(gerenciador.seleciona(u"COPIA"_s));
    EXPECT_EQ(r.component(u"lblTitulo"_s)->text, u"LAYOUT PROTEGIDO"_s);
    nomes.queueAnswer(u"COPIA RENOMEADA"_s);
    gerenciador.Renomear();
    EXPECT_TRUE(padroes().contains(u"COPIA RENOMEADA=N"_s));

    // Save to a file with a cleaned name, and load it back as a new row.
    FileChoiceAnswers arquivos;
    const QString arquivo = test::scratchPath(u"copia.RTM"_s);
    arquivos.queueAnswer(arquivo);
    gerenciador.SalvarEmArquivo();
    // The colon and the slash are dropped from the suggested name, while accents and blanks stay.
    EXPECT_EQ(TFRelatorio::nomeArquivoSugerido(u"Conciliação: Q1/2019"_s), u"Conciliação Q12019.RTM"_s);
    EXPECT_EQ(arquivos.requests().first().fileName, u"COPIA RENOMEADA.RTM"_s);
    ASSERT_TRUE(QFile::exists(arquivo));
    arquivos.queueAnswer(arquivo);
    nomes.queueAnswer(u"DO ARQUIVO"_s);
    gerenciador.CarregarDeArquivo();
    EXPECT_TRUE(padroes().contains(u"DO ARQUIVO=N"_s));
    // Together these say that the queued names were used up and that no further prompt came.
    EXPECT_TRUE(nomes.allAnswered());
    EXPECT_EQ(nomes.unexpected(), 0);
}

// A missing file, one nested past the limit and one past the size limit are
// refused with their cause; nothing is stored.
TEST_F(LayoutsGravadosTest, LoadingAMissingOrHostileFileIsRefusedNamingTheCause)
{
    report::Report r = novoRelatorio();
    TFRelatorio gerenciador;
    abre(gerenciador, r);
    const QString antes = padroes();
    FileChoiceAnswers arquivos;
    TextInputAnswers nomes;

    const QString fundo = test::scratchPath(u"fundo.RTM"_s);
    // Ten thousand regions, one inside another and closed by as many end tags, make a well-formed
    // file. What is wrong with it is the depth, far past the 32 levels the message names.
    QByteArray regioes;
    for (int i = 0; i < 10000; ++i)
        regioes += "<region name=\"r\" width=\"10\" height=\"5\">";
    for (int i = 0; i < 10000; ++i)
        regioes += "</region>";
    ASSERT_TRUE(ArquivoSeguro::grava(fundo, "<kvoReport version=\"1\"><band kind=\"detail\" height=\"5\">" + regioes +
                                                "</band></kvoReport>"));
    const QString grande = test::scratchPath(u"grande.RTM"_s);
    // One byte over the limit. Blanks are no layout either, so a message about the size, and not
    // about the format, shows that the size is checked first.
    ASSERT_TRUE(ArquivoSeguro::grava(grande, QByteArray(report::MaxLayoutBytes + 1, ' ')));

    const struct
    {
        QString arquivo;
        QString causa;
    } casos[] = {
        {test::scratchPath(u"naoexiste.RTM"_s), u"não existe"_s},
        {fundo, u"aninhados em mais de 32 níveis"_s},
        {grande, u"mais que o limite de 16,0 MB"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        mensagens.clear();
        arquivos.queueAnswer(c.arquivo);
        // Queued although the load should be refused: a file taken by mistake would then be stored
        // under this name and change the list compared below.
        nomes.queueAnswer(u"HOSTIL"_s);
        gerenciador.CarregarDeArquivo();
        ASSERT_EQ(mensagens.boxes().size(), 1);
        EXPECT_EQ(mensagens.boxes()[0].caption, u"Carregar de Arquivo"_s);
        EXPECT_TRUE(mensagens.texts()[0].contains(c.causa)) << mensagens.texts()[0].toStdString();
        EXPECT_FALSE(mensagens.texts()[0].contains(u"formato"_s)) << mensagens.texts()[0].toStdString();
        EXPECT_EQ(padroes(), antes);
    }
}

TEST_F(LayoutsGravadosTest, DesignerChangeSavedAsDefaultPrintsNextTimeAndOriginalRestores)
{
    grava(u"PRIMEIRO"_s, u"LAYOUT PRIMEIRO"_s, u"S"_s);
    grava(u"SEGUNDO"_s, u"LAYOUT SEGUNDO"_s, u"N"_s);
    report::Report r = novoRelatorio();
    TFRelatorio gerenciador;
    abre(gerenciador, r);
    // The designer is a replaceable function shared by the whole program, so the current one is
    // kept here and put back as the last step.
    const TFRelatorio::Designer engine = TFRelatorio::designer();
    bool salvou = false;
    // Stands in for the designer window: it edits the title and reports whether the user saved.
    // salvou is captured by reference, so setting it later changes what the next call returns.
    TFRelatorio::designer() = [&salvou](QWidget *, report::Report &rep) {
        rep.component(u"lblTitulo"_s)->text = u"EDITADO NO DESENHISTA"_s;
        return salvou;
    };

    // Not saved in the designer: the report keeps the stored layout.
    ASSERT_TRUE(gerenciador.seleciona(u"SEGUNDO"_s));
    mensagens.clear();
    gerenciador.Alterar();
    EXPECT_EQ(r.component(u"lblTitulo"_s)->text, u"LAYOUT SEGUNDO"_s);
    // Saved there: stored without a second question.
    salvou = true;
    gerenciador.Alterar();
    EXPECT_TRUE(mensagens.boxes().isEmpty()) << mensagens.texts().join(u'|').toStdString();

    // "Padrão" on the second keeps the first's mark: the print offers both.
    gerenciador.Padrao();
    EXPECT_EQ(padroes(), u"PRIMEIRO=S SEGUNDO=S"_s);
    EXPECT_EQ(mensagens.texts(), QStringList{u"O layout \"SEGUNDO\" foi marcado como padrão."_s});
    // With two rows marked "S" the load opens the picker, so the choice of the second entry is
    // prepared before the call.
    quandoModal([](QWidget *w) {
        auto *picker = qobject_cast<TFRelatorioImp *>(w);
        QTreeWidgetItem *segundo = picker->lvRelatorios->topLevelItem(1);
        picker->lvRelatorios->setCurrentItem(segundo);
        segundo->setSelected(true);
        picker->BtnConfirmar->click();
    });
    // A separate report, so that the edited title can have come from the table and not from the
    // object the manager worked on.
    report::Report impressao = novoRelatorio();
    EXPECT_EQ(modulo->CarregarLayoutPadrao(Chave, impressao), TdmRelatorios::Carga::Gravado);
    EXPECT_TRUE(textoPdf(impressao).contains(u"EDITADO NO DESENHISTA"_s));

    // "Original": every row "N", and the design prints.
    mensagens.queueAnswer(MessageButton::Yes);
    gerenciador.Original();
    EXPECT_EQ(padroes(), u"PRIMEIRO=N SEGUNDO=N"_s);
    EXPECT_EQ(mensagens.texts().last(),
              u"Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela Anterior..."_s);
    // No default is left, so the load has nothing to choose from and opens no picker.
    EXPECT_EQ(modulo->CarregarLayoutPadrao(Chave, impressao), TdmRelatorios::Carga::Original);
    EXPECT_TRUE(textoPdf(impressao).contains(u"LAYOUT DESENHADO"_s));

    // Deleting the only selected row clears the preview.
    ASSERT_TRUE(gerenciador.seleciona(u"PRIMEIRO"_s));
    mensagens.queueAnswer(MessageButton::Yes);
    gerenciador.Excluir();
    EXPECT_EQ(padroes(), u"SEGUNDO=N"_s);
    EXPECT_EQ(gerenciador.lvRelatorios->topLevelItemCount(), 1);
    TFRelatorio::designer() = engine;
}

// With no layout selected each button says so; "Original" with no stored
// layout says the report already prints its own.
TEST_F(LayoutsGravadosTest, ButtonsWithoutALayoutSayWhy)
{
    report::Report r = novoRelatorio();
    {
        // This manager lives in a block of its own and is gone before the first row is stored.
        TFRelatorio vazio;
        abre(vazio, r);
        vazio.Original();
        EXPECT_EQ(mensagens.texts(),
                  QStringList{u"Nenhum layout gravado para este relatório: ele já imprime o layout original."_s});
    }
    grava(u"PRIMEIRO"_s, u"LAYOUT PRIMEIRO"_s, u"N"_s);
    TFRelatorio gerenciador;
    abre(gerenciador, r);
    ASSERT_EQ(gerenciador.lvRelatorios->topLevelItemCount(), 1);
    // The list has a row, but none is selected; that is the state the three buttons must report.
    gerenciador.lvRelatorios->clearSelection();
    for (QPushButton *b : {gerenciador.BtnAlterar, gerenciador.BtnExcluir, gerenciador.BtnPadrao}) {
        mensagens.clear();
        b->click();
        EXPECT_EQ(mensagens.texts(), QStringList{u"Selecione um Relatório"_s}) << b->text().toStdString();
    }
    EXPECT_EQ(padroes(), u"PRIMEIRO=N"_s);
}

TEST_F(LayoutsGravadosTest, OnlyTheAdministratorOrTheModulesRightChangeWhatEveryUserPrints)
{
    grava(u"UNICO"_s, u"LAYOUT UNICO"_s, u"N"_s);
    const QString login = SessaoLogin;
    SessaoLogin = u"MARIA"_s;
    // The global DmPermissao points to this local during the test, so it is set back to nullptr
    // before the function ends.
    TDmPermissao direitos; // no module right
    DmPermissao = &direitos;
    report::Report r = novoRelatorio();
    TFRelatorio gerenciador;
    abre(gerenciador, r);
    ASSERT_TRUE(gerenciador.seleciona(u"UNICO"_s));
    TextInputAnswers nomes;
    nomes.queueAnswer(u"OUTRO"_s);
    // Refused before a name is asked for: the queued "OUTRO" is still there when Copiar runs
    // below, and it becomes the name of the copy.
    gerenciador.Renomear();
    gerenciador.Padrao();
    gerenciador.Excluir();
    EXPECT_EQ(padroes(), u"UNICO=N"_s);
    EXPECT_EQ(mensagens.boxes().size(), 3);
    EXPECT_TRUE(mensagens.texts().first().startsWith(u"Somente o administrador"_s));
    // Printing choices stay open to everyone: a copy of one's own.
    gerenciador.Copiar();
    EXPECT_EQ(padroes(), u"OUTRO=N UNICO=N"_s);

    SessaoLogin = u"ADMIN"_s;
    ASSERT_TRUE(gerenciador.seleciona(u"UNICO"_s));
    gerenciador.Padrao();
    EXPECT_EQ(padroes(), u"OUTRO=N UNICO=S"_s);
    SessaoLogin = login;
    DmPermissao = nullptr;
}

TEST_F(LayoutsGravadosTest, TheManagerOpensOnTheReportsSetOverABackdrop)
{
    grava(u"UNICO"_s, u"LAYOUT UNICO"_s, u"S"_s);
    report::Report r = novoRelatorio();
    QString formulario;
    // Starts at -1 so that a callback that never reached the manager cannot be mistaken for an
    // empty list.
    int itens = -1;
    // The backdrop comes first, then the manager over it.
    std::function<void(QWidget *)> responde = [&](QWidget *w) {
        // The cast gives null for the backdrop, and the same callback is then put off to the next
        // dialog. It refers to itself by reference, so it has to live until AbrirGerenciadorLayout
        // returns.
        auto *gerenciador = qobject_cast<TFRelatorio *>(w);
        if (!gerenciador)
            return quandoModalDepois(responde);
        formulario = gerenciador->Formulario;
        itens = gerenciador->lvRelatorios->topLevelItemCount();
        // Leaving the manager is what lets the call below return.
        gerenciador->BtnSair->click();
    };
    quandoModal(responde);
    modulo->AbrirGerenciadorLayout(u"dmTeste"_s, QString(), r, r);
    EXPECT_EQ(formulario, u"DMTESTE"_s);
    EXPECT_EQ(itens, 1);
}
