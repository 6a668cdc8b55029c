/*
 * Checks how datasets are stored in and read back from the table XMLFORFILES through
 * TdmdXmlForFiles, where the last part of a path, in whatever case, picks the row. A local file at
 * the requested path takes priority: asking whether a name exists, or loading it, first moves the
 * file's bytes into the table and then renames the file. The tests therefore look at three places
 * after each step: the row by direct SQL, the dataset as reloaded, and the files in the data
 * folder.
 */
#include "registers/TdmdXmlForFiles.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataPacket.h"
#include "core/data/Params.h"
#include "tests/registers/PlanilhaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kvo;
using kvo::test::MessageRecorder;
using kvo::test::TestInstalacao;

namespace {

// A relationship list with the given codes.
void preenche(data::ClientDataSet &c, const QStringList &balcos)
{
    // The tests refill the same dataset, so it is closed before its fields are defined anew.
    c.close();
    c.fieldDefs() = {data::FieldDef(QStringLiteral("BALCO"), data::FieldType::String, 30),
                     data::FieldDef(QStringLiteral("CODIGO_KVO"), data::FieldType::String, 255)};
    c.createDataSet();
    // Records differ only in BALCO, which is why the tests compare nothing but that field.
    for (const QString &b : balcos)
        c.appendRecord({b, QStringLiteral("1.1.1.1.1.01.01")});
}

// Walks the dataset with its own cursor, so rows hidden by a filter are left out and the current
// record moves to the end.
QStringList balcos(data::ClientDataSet &c)
{
    QStringList r;
    // An inactive dataset gives the same empty list as an active one without rows; a test that
    // cares must check isActive itself.
    if (!c.isActive())
        return r;
    for (c.first(); !c.eof(); c.next())
        r << c.fieldByName(QStringLiteral("BALCO")).asString();
    return r;
}

// Builds the bytes that a local file would hold, so a test can write them to disk and later
// compare them byte for byte with the stored row.
QByteArray pacote(const QStringList &codigos, data::PacketFormat forma)
{
    data::ClientDataSet c;
    preenche(c, codigos);
    return c.saveToBytes(forma);
}

// A failed ASSERT leaves only this helper, not the calling test. The file is closed when f goes
// out of scope, so the bytes are on disk before the caller goes on.
void gravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(bytes);
}

class TdmdXmlForFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Tdm comes first because the counting and reading helpers below work through its
        // connection.
        inst.criaTdm();
        xml = std::make_unique<TdmdXmlForFiles>();
        lista = inst.pastaDados() + QStringLiteral("CONFIG_PLANO_CONTAS_QZ_2013.XML");
    }

    // Counts by plain SQL instead of asking xml, since XmlDbExiste could itself take in a local
    // file and change the count.
    int linhas() const
    {
        return dm->Conexao->selectValue(QStringLiteral("SELECT COUNT(*) FROM XMLFORFILES"), {}).toInt();
    }
    // Returns the raw stored bytes, which shows the packet format and any change that a reloaded
    // dataset would hide. Callers pass the name in upper case, as the row holds it.
    QByteArray guardado(const QString &nome) const
    {
        data::Params p;
        p.set(QStringLiteral("N"), nome);
        return dm->Conexao->selectValue(QStringLiteral("SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = :N"), p)
            .toByteArray();
    }

    MessageRecorder caixas;
    // Members are destroyed in reverse order, so xml goes before the installation it works in.
    TestInstalacao inst;
    std::unique_ptr<TdmdXmlForFiles> xml;
    QString lista;
};

} // namespace

TEST_F(TdmdXmlForFilesTest, EmptyDatasetIsStoredOnlyByTheVazioForm)
{
    data::ClientDataSet c;
    preenche(c, {});
    // With zero records SaveXmlDb writes no row at all, so the name stays unknown.
    xml->SaveXmlDb(c, lista);
    EXPECT_EQ(linhas(), 0);
    EXPECT_FALSE(xml->XmlDbExiste(lista));

    // A filter that hides every record counts as empty too.
    preenche(c, {QStringLiteral("111")});
    c.setFilter([](const data::ClientDataSet &) { return false; });
    c.setFiltered(true);
    xml->SaveXmlDb(c, lista);
    EXPECT_EQ(linhas(), 0);

    preenche(c, {});
    xml->SaveXmlDbVazio(c, lista);
    EXPECT_EQ(linhas(), 1);
    EXPECT_TRUE(xml->XmlDbExiste(lista));
    // The empty packet still carries its structure: the reloaded dataset is active with both
    // fields and no records.
    data::ClientDataSet lido;
    xml->LoadXmlDb(lido, lista);
    ASSERT_TRUE(lido.isActive());
    EXPECT_EQ(lido.fieldNames(), (QStringList{QStringLiteral("BALCO"), QStringLiteral("CODIGO_KVO")}));
    EXPECT_EQ(lido.recordCount(), 0);
    EXPECT_FALSE(data::isBinaryPacket(guardado(QStringLiteral("CONFIG_PLANO_CONTAS_QZ_2013.XML"))));
}

TEST_F(TdmdXmlForFilesTest, PathsEndingInTheSameNameShareOneRowWhateverTheCase)
{
    data::ClientDataSet c;
    preenche(c, {QStringLiteral("111"), QStringLiteral("112")});
    xml->SaveXmlDb(c, inst.pastaDados() + QStringLiteral("Lista_Plano.xml"));
    preenche(c, {QStringLiteral("211")});
    // Rows hidden by a filter are stored too.
    c.appendRecord({QStringLiteral("212"), QString()});
    c.setFilter(
        [](const data::ClientDataSet &d) { return d.fieldByName(QStringLiteral("BALCO")).asString() == u"211"; });
    c.setFiltered(true);
    // Another folder and another case, but the same last part: the second save replaces the first,
    // so 111 and 112 are gone and one row remains.
    xml->SaveXmlDb(c, inst.pastaMorvix() + QStringLiteral("LISTA_PLANO.XML"));
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(dm->Conexao->selectValue(QStringLiteral("SELECT NOMEARQUIVO FROM XMLFORFILES"), {}).toString(),
              QStringLiteral("LISTA_PLANO.XML"));

    data::ClientDataSet lido;
    xml->LoadXmlDb(lido, QStringLiteral("/outra/pasta/lista_plano.Xml"));
    EXPECT_EQ(balcos(lido), (QStringList{QStringLiteral("211"), QStringLiteral("212")}));
    // Backslash paths must be cut at their last part too, on platforms where the backslash is no
    // separator as well.
    EXPECT_TRUE(xml->XmlDbExiste(QStringLiteral("C:\\QIRA_8\\CIDADES\\X\\ARQ2026\\lista_plano.xml")));

    EXPECT_TRUE(xml->XmlDbDelete(QStringLiteral("lista_PLANO.xml")));
    EXPECT_EQ(linhas(), 0);
    EXPECT_FALSE(xml->XmlDbExiste(inst.pastaDados() + QStringLiteral("Lista_Plano.xml")));
    // Loading a name without a row leaves the dataset as it was.
    xml->LoadXmlDb(lido, inst.pastaDados() + QStringLiteral("Lista_Plano.xml"));
    EXPECT_EQ(balcos(lido), (QStringList{QStringLiteral("211"), QStringLiteral("212")}));
}

TEST_F(TdmdXmlForFilesTest, ALocalFileIsTakenInAsItIsAndRenamed)
{
    for (const QString &nomeLocal :
         {QStringLiteral("CONFIG_PLANO_CONTAS_QZ_2013.XML"), QStringLiteral("config_plano_contas_qz_2013.xml")}) {
        SCOPED_TRACE(nomeLocal.toStdString());
        // Clears the row of the previous pass; otherwise the second pass could find the old row
        // and succeed without reading the file.
        xml->XmlDbDelete(lista);
        const QByteArray bytes = pacote({QStringLiteral("311")}, data::PacketFormat::Binary);
        gravaArquivo(inst.pastaDados() + nomeLocal, bytes);
        // The question itself triggers the import: no row exists yet, only the file, and the
        // answer is already true.
        EXPECT_TRUE(xml->XmlDbExiste(lista));
        EXPECT_EQ(guardado(QStringLiteral("CONFIG_PLANO_CONTAS_QZ_2013.XML")), bytes);
        EXPECT_FALSE(QFile::exists(inst.pastaDados() + nomeLocal));
        // The prefix goes before the name as it was found on disk, so its case is kept.
        EXPECT_EQ(kvo::test::conteudo(inst.pastaDados() + QStringLiteral("_IMPORTADO_") + nomeLocal), bytes);
        QFile::remove(inst.pastaDados() + QStringLiteral("_IMPORTADO_") + nomeLocal);
    }
}

TEST_F(TdmdXmlForFilesTest, ALeftoverImportedCopyDoesNotLetAnOldLocalFileWinAgain)
{
    const QString sobra = inst.pastaDados() + QStringLiteral("_IMPORTADO_CONFIG_PLANO_CONTAS_QZ_2013.XML");
    gravaArquivo(sobra, pacote({QStringLiteral("ANTIGO")}, data::PacketFormat::Xml));
    const QByteArray local = pacote({QStringLiteral("LOCAL")}, data::PacketFormat::Xml);
    gravaArquivo(lista, local);

    data::ClientDataSet lido;
    xml->LoadXmlDb(lido, lista);
    EXPECT_EQ(balcos(lido), QStringList{QStringLiteral("LOCAL")});
    EXPECT_FALSE(QFile::exists(lista));
    // The rename replaces the older copy. If the leftover blocked it, the local file would stay in
    // place and be imported again over newer data.
    EXPECT_EQ(kvo::test::conteudo(sobra), local);

    // Data stored afterwards stays the newest.
    data::ClientDataSet novo;
    preenche(novo, {QStringLiteral("NOVO")});
    xml->SaveXmlDb(novo, lista);
    xml->LoadXmlDb(lido, lista);
    EXPECT_EQ(balcos(lido), QStringList{QStringLiteral("NOVO")});
    EXPECT_TRUE(xml->XmlDbExiste(lista));
    // Loading twice shows that no earlier access brought the old file back.
    xml->LoadXmlDb(lido, lista);
    EXPECT_EQ(balcos(lido), QStringList{QStringLiteral("NOVO")});
}

TEST_F(TdmdXmlForFilesTest, AFailedStoreRollsBackAndKeepsTheLocalFile)
{
    // The database refuses one name.
    xml.reset();
    // The objects are torn down from the dependent one upwards, the constraint is added while no
    // Tdm exists, and both are then built again in the opposite order.
    inst.destroiTdm();
    inst.execIsql(QStringLiteral("ALTER TABLE XMLFORFILES ADD CONSTRAINT CK_RECUSA CHECK (NOMEARQUIVO <> "
                                 "'RECUSADO.XML');"));
    inst.criaTdm();
    xml = std::make_unique<TdmdXmlForFiles>();
    // Drops messages from the setup, so the check for an empty list below covers the failed stores
    // only.
    caixas.clear();
    const QString recusado = inst.pastaDados() + QStringLiteral("RECUSADO.XML");

    data::ClientDataSet c;
    preenche(c, {QStringLiteral("111")});
    xml->SaveXmlDb(c, recusado);
    EXPECT_EQ(linhas(), 0);
    // The failed save must end the transaction it opened, or later work on the connection would
    // run inside it.
    EXPECT_FALSE(dm->Conexao->inTransaction());

    const QByteArray bytes = pacote({QStringLiteral("222")}, data::PacketFormat::Xml);
    gravaArquivo(recusado, bytes);
    EXPECT_FALSE(xml->XmlDbExiste(recusado));
    // The file is renamed only after a successful store; until then it is the sole copy of the
    // data.
    EXPECT_EQ(kvo::test::conteudo(recusado), bytes);
    EXPECT_FALSE(QFile::exists(inst.pastaDados() + QStringLiteral("_IMPORTADO_RECUSADO.XML")));
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'\n').toStdString();

    // Inside the caller's transaction the caller decides.
    dm->Conexao->startTransaction();
    // This name passes the constraint, so the save succeeds but must leave the open transaction
    // alone: the rollback brings the count back to 0, the commit makes it 1.
    xml->SaveXmlDb(c, lista);
    EXPECT_TRUE(dm->Conexao->inTransaction());
    dm->Conexao->rollback();
    EXPECT_EQ(linhas(), 0);
    dm->Conexao->startTransaction();
    xml->SaveXmlDb(c, lista);
    dm->Conexao->commit();
    EXPECT_EQ(linhas(), 1);
}

TEST_F(TdmdXmlForFilesTest, ADamagedLocalFileDoesNotReplaceTheStoredRow)
{
    data::ClientDataSet c;
    preenche(c, {QStringLiteral("BOM")});
    xml->SaveXmlDb(c, lista);
    const QByteArray antes = guardado(QStringLiteral("CONFIG_PLANO_CONTAS_QZ_2013.XML"));
    const QByteArray inteiro = pacote({QStringLiteral("CORTADO")}, data::PacketFormat::Xml);
    // Half of an XML packet lacks its closing part and cannot be read as a dataset, so the import
    // has to notice this before it touches the row.
    gravaArquivo(lista, inteiro.left(inteiro.size() / 2));

    data::ClientDataSet lido;
    xml->LoadXmlDb(lido, lista);
    EXPECT_EQ(balcos(lido), QStringList{QStringLiteral("BOM")});
    EXPECT_EQ(guardado(QStringLiteral("CONFIG_PLANO_CONTAS_QZ_2013.XML")), antes);
    // The damaged file keeps its name and is not marked as imported.
    EXPECT_TRUE(QFile::exists(lista));
}
