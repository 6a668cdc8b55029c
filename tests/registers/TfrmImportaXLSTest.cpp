/*
 * Drives the import form as a user would, by clicking its buttons, and checks the texts, messages
 * and files that result. One test writes a small valid workbook to the path the form proposes and
 * expects five loadable files beside it; the other picks a damaged workbook and expects a message
 * and no output. File dialogs are answered from a queue and message boxes are recorded, so nothing
 * waits for input.
 */
#include "registers/ui/TfrmImportaXLS.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "tests/registers/PlanilhaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/FileChoice.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvo;
using kvo::test::MessageRecorder;
using kvo::test::TestInstalacao;

namespace {

// Describes a workbook of four sheets, each with a heading row and one data row, which is why each
// generated file is expected to hold exactly one record.
QJsonArray planilhaMinima()
{
    auto folha = [](const char *nome, const QJsonArray &linhas) {
        return QJsonObject{{QStringLiteral("name"), QString::fromLatin1(nome)}, {QStringLiteral("rows"), linhas}};
    };
    // Three sheets share this heading. The Fonte row has only three cells, so its TIPO stays
    // blank.
    const QJsonArray cab{QStringLiteral("ANO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                         QStringLiteral("TIPO")};
    return {folha("Receita", {cab, QJsonArray{2026, QStringLiteral("1.1.1.2.50.0.1.00"), QStringLiteral("IPTU"), 1}}),
            folha("Despesa", {cab, QJsonArray{2026, QStringLiteral("3.1.90.11.00"), QStringLiteral("VENC."), 1}}),
            folha("Fonte", {cab, QJsonArray{2026, QStringLiteral("15000000"), QStringLiteral("LIVRES")}}),
            folha("Plano", {QJsonArray{QStringLiteral("ANO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                                       QStringLiteral("SEQ"), QStringLiteral("ATRIB"), QStringLiteral("DETALHE"),
                                       QStringLiteral("DESCRCONTA"), QStringLiteral("TIPO")},
                            QJsonArray{2026, QStringLiteral("1.1.1.1.1.01.01"), QStringLiteral("CAIXA"), 1, 1,
                                       QJsonValue(), QJsonValue(), 1}})};
}

class TfrmImportaXLSTest : public ::testing::Test
{
protected:
    // The Tdm must exist before a form is built, and being declared last it is destroyed before
    // the installation.
    void SetUp() override { modulo = std::make_unique<Tdm>(); }

    MessageRecorder caixas;
    TestInstalacao inst;
    std::unique_ptr<Tdm> modulo;
};

} // namespace

TEST_F(TfrmImportaXLSTest, ImportsTheWorkbookOfTheMorvixFolder)
{
    TfrmImportaXLS form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Importador XLS para XML"));
    // The path is proposed before any workbook exists there; the file is written further down,
    // just before the import.
    EXPECT_EQ(form.EdCaminho->text(), inst.pastaMorvix() + QStringLiteral("Plano_de_Contas_PCASP_QZ.xls"));
    EXPECT_EQ(form.EdSalvar->text(), inst.pastaMorvix());
    EXPECT_TRUE(form.EdSalvar->isReadOnly());
    EXPECT_EQ(form.BitAgis->text(), QStringLiteral("Gerar Arquivos XML"));
    EXPECT_EQ(form.BitSair->text(), QStringLiteral("Sai&r"));

    kvo::test::escrevePlanilha(form.EdCaminho->text(), planilhaMinima(), kvo::test::FormatoPlanilha::Xls);
    QTest::mouseClick(form.BitAgis, Qt::LeftButton);
    // Comparing the whole list also proves that no other message appeared.
    EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("Arquivos Gerados Com Sucesso!")});
    EXPECT_TRUE(form.LabStatus->text().isEmpty());
    EXPECT_TRUE(form.BitAgis->isEnabled());
    // The names come from the Tdm, so the test follows the names the program uses instead of
    // repeating them.
    for (const QString &nome : {modulo->ArqEspRecXML, modulo->ArqEspDesXML, modulo->ArqFontRecXML, modulo->ArqPlanoXML,
                                modulo->ArqConfPlanoXML}) {
        SCOPED_TRACE(nome.toStdString());
        data::ClientDataSet c;
        c.loadFromFile(inst.pastaMorvix() + nome);
        EXPECT_EQ(c.recordCount(), 1);
    }
    QTest::mouseClick(form.BitSair, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(TfrmImportaXLSTest, LocatesAnotherWorkbookAndTellsWhenItCannotBeRead)
{
    TfrmImportaXLS form;
    form.show();
    const QString outra = kvo::test::scratchPath(QStringLiteral("planilha-danificada.xls"));
    QFile f(outra);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 equal bytes match neither the .xls nor the .xlsx format, so the failure comes from the
    // content, as the extension is right.
    f.write(QByteArray(4096, 'x'));
    // Closing writes out the buffered bytes before the form opens the file.
    f.close();
    {
        // While this object lives, it answers the file dialogs: first with a path, then with a
        // cancel.
        FileChoiceAnswers respostas;
        respostas.queueAnswer(outra);
        QTest::mouseClick(form.BitLocalizar, Qt::LeftButton);
        // Stops the test here if no dialog was asked for, as the next line reads the first
        // request.
        ASSERT_EQ(respostas.requests().size(), 1);
        EXPECT_EQ(respostas.requests()[0].filter, QStringLiteral("Arquivos do Execel|*.xls;*.xlsx"));
        respostas.queueCancel();
        QTest::mouseClick(form.BitLocalizar, Qt::LeftButton);
    }
    // The cancelled second dialog must leave the path chosen by the first.
    EXPECT_EQ(form.EdCaminho->text(), outra);
    QTest::mouseClick(form.BitAgis, Qt::LeftButton);
    // A single box holds both the reason and the cancellation, parted by a carriage return, and
    // names the file without its folder.
    EXPECT_EQ(caixas.texts(),
              QStringList{QStringLiteral("Não foi possível ler a pasta de trabalho \"planilha-danificada.xls\": o "
                                         "arquivo não é uma pasta de trabalho do Excel (.xls ou .xlsx).\rImportação "
                                         "Cancelada!!!")});
    // The damaged workbook lies in the scratch folder, so an empty output folder means that not
    // even a partial file was written.
    EXPECT_TRUE(QDir(inst.pastaMorvix()).isEmpty());
    QFile::remove(outra);
}
