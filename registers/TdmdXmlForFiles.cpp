#include "registers/TdmdXmlForFiles.h"

#include "core/Caminhos.h"
#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataPacket.h"
#include "core/data/Params.h"
#include "core/data/Provider.h"
#include "core/data/SqlQuery.h"

#include <QFile>
#include <QFileInfo>

namespace kvo {

namespace {

const QString PrefixoImportado = QStringLiteral("_IMPORTADO_");

data::Connection *conexao()
{
    if (!dm || !dm->Conexao)
        throw Erro(QStringLiteral("O módulo de dados principal não foi criado."));
    return dm->Conexao;
}

// Folder part of a path as the user's installation writes it (either
// separator), ending with its separator; empty when there is none.
QString pastaDoCaminho(const QString &caminho)
{
    const qsizetype i = std::max(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\'));
    return i < 0 ? QString() : caminho.left(i + 1);
}

QString nomeDoCaminho(const QString &caminho)
{
    const qsizetype i = std::max(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\'));
    return caminho.mid(i + 1);
}

// The local file at the path, its name matched without regard to case as on
// the product's Windows folders; empty when there is none.
QString arquivoLocal(const QString &Arquivo)
{
    const QString nome = nomeDoCaminho(Arquivo);
    if (nome.isEmpty())
        return QString();
    const QString pasta = pastaDoCaminho(Arquivo);
    const QString local = pasta.isEmpty() ? Arquivo : arquivoNaPasta(pasta, nome);
    return QFileInfo(local).isFile() ? local : QString();
}

} // namespace

TdmdXmlForFiles::TdmdXmlForFiles(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmdXmlForFiles"));
    sqlXML_DB =
        new data::SqlQuery(conexao(), QStringLiteral("SELECT * FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"), this);
    sqlXML_DB->setObjectName(QStringLiteral("sqlXML_DB"));
    dspXML_DB = new data::Provider(sqlXML_DB, this);
    dspXML_DB->setObjectName(QStringLiteral("dspXML_DB"));
    dspXML_DB->setUpdateMode(data::UpdateMode::WhereKeyOnly);
    dspXML_DB->setUpdateTableName(QStringLiteral("XMLFORFILES"));
    dspXML_DB->setKeyFields(QStringLiteral("NOMEARQUIVO"));
    // The row is closed after every call; reading it back is not needed.
    dspXML_DB->setRefreshAfterUpdate(false);
    cdsXML_DB = new data::ClientDataSet(this);
    cdsXML_DB->setObjectName(QStringLiteral("cdsXML_DB"));
    cdsXML_DB->setProvider(dspXML_DB);
}

TdmdXmlForFiles::~TdmdXmlForFiles()
{
    cdsXML_DB->close();
    sqlXML_DB->close();
}

QString TdmdXmlForFiles::NomeChave(const QString &Arquivo)
{
    return Maiusculas(nomeDoCaminho(Arquivo));
}

TTransactionDesc TdmdXmlForFiles::RetornaTransactionDesc() const
{
    return TTransactionDesc{};
}

void TdmdXmlForFiles::abreLinha(const QString &nome)
{
    cdsXML_DB->close();
    cdsXML_DB->setParam(QStringLiteral("NOME"), nome);
    cdsXML_DB->open();
}

bool TdmdXmlForFiles::grava(const QString &nome, const QByteArray &pacote)
{
    data::Connection *c = conexao();
    abreLinha(nome);
    if (cdsXML_DB->isEmpty()) {
        cdsXML_DB->append();
        cdsXML_DB->fieldByName(QStringLiteral("NOMEARQUIVO")).setAsString(nome);
    } else {
        cdsXML_DB->edit();
    }
    cdsXML_DB->fieldByName(QStringLiteral("ARQUIVO")).setAsBytes(pacote);
    cdsXML_DB->post();

    bool gravado = false;
    try {
        gravado = c->withTransaction([this] { return cdsXML_DB->applyUpdates(-1) == 0; });
    } catch (...) {
        cdsXML_DB->close();
        throw;
    }
    cdsXML_DB->close();
    return gravado;
}

void TdmdXmlForFiles::renomeiaLocal(const QString &local)
{
    if (local.isEmpty() || !QFileInfo(local).isFile())
        return;
    const QString destino = pastaDoCaminho(local) + PrefixoImportado + nomeDoCaminho(local);
    if (QFile::rename(local, destino))
        return;
    // A copy left by an earlier import stands in the way: the file just
    // taken into the database is the newer one, so it replaces that copy.
    // Were the local file to stay, every later call would take it in again
    // over rows stored since.
    const QString antigo = arquivoNaPasta(pastaDoCaminho(local), PrefixoImportado + nomeDoCaminho(local));
    if (QFileInfo(antigo).isFile() && QFile::remove(antigo))
        QFile::rename(local, destino);
}

void TdmdXmlForFiles::importaArquivoLocal(const QString &Arquivo)
{
    const QString local = arquivoLocal(Arquivo);
    if (local.isEmpty())
        return;
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    f.close();
    // A file that is not a data packet (damaged, cut short) would replace a
    // good stored row by garbage: it is left where it is.
    try {
        data::readDataPacket(bytes, local);
    } catch (const data::PacketError &) {
        return;
    }
    if (grava(NomeChave(Arquivo), bytes))
        renomeiaLocal(local);
}

void TdmdXmlForFiles::guarda(data::ClientDataSet &CDS, const QString &Arquivo)
{
    CDS.setFileName(QString());
    CDS.checkBrowseMode();
    CDS.mergeChangeLog();
    const QByteArray pacote = CDS.saveToBytes(data::PacketFormat::Xml);
    if (grava(NomeChave(Arquivo), pacote))
        renomeiaLocal(arquivoLocal(Arquivo));
}

void TdmdXmlForFiles::SaveXmlDb(data::ClientDataSet &CDS, const QString &Arquivo)
{
    if (!CDS.isActive() || CDS.recordCount() == 0)
        return;
    guarda(CDS, Arquivo);
}

void TdmdXmlForFiles::SaveXmlDbVazio(data::ClientDataSet &CDS, const QString &Arquivo)
{
    guarda(CDS, Arquivo);
}

bool TdmdXmlForFiles::XmlDbDelete(const QString &Arquivo)
{
    try {
        data::Params p;
        p.set(QStringLiteral("NOME"), NomeChave(Arquivo));
        conexao()->execute(QStringLiteral("DELETE FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"), p);
        return true;
    } catch (const data::DataError &) {
        return false;
    }
}

bool TdmdXmlForFiles::XmlDbExiste(const QString &Arquivo)
{
    importaArquivoLocal(Arquivo);
    abreLinha(NomeChave(Arquivo));
    const bool existe = !cdsXML_DB->isEmpty();
    cdsXML_DB->close();
    return existe;
}

void TdmdXmlForFiles::LoadXmlDb(data::ClientDataSet &CDS, const QString &Arquivo)
{
    importaArquivoLocal(Arquivo);
    const QString nome = NomeChave(Arquivo);
    abreLinha(nome);
    if (cdsXML_DB->isEmpty()) {
        cdsXML_DB->close();
        return;
    }
    const QByteArray pacote = cdsXML_DB->fieldByName(QStringLiteral("ARQUIVO")).asBytes();
    cdsXML_DB->close();
    CDS.setFileName(QString());
    CDS.loadFromBytes(pacote, nome);
}

} // namespace kvo
