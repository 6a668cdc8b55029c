#pragma once

#include <QObject>
#include <QString>

namespace kvo {

namespace data {
class ClientDataSet;
class Provider;
class SqlQuery;
} // namespace data

/// Descriptor of the transactions of TdmdXmlForFiles: id 0, read committed
/// (the isolation of the main connection).
struct TTransactionDesc
{
    enum Isolamento { ReadCommitted, RepeatableRead };
    int TransactionID = 0;
    Isolamento IsolationLevel = ReadCommitted;
};

/// Data packets that live in the database (table XMLFORFILES), one row per
/// file name: the name in upper case without its folder keys the row, so
/// every path ending in that name shares it. A local file of that name found
/// at the path is taken as newer than the stored row and moved into it
/// (renamed with the prefix "_IMPORTADO_"). Works on the main connection of
/// `dm`; keeps no state between calls.
class TdmdXmlForFiles : public QObject
{
    Q_OBJECT
public:
    explicit TdmdXmlForFiles(QObject *owner = nullptr);
    ~TdmdXmlForFiles() override;

    data::SqlQuery *sqlXML_DB = nullptr;      ///< XMLFORFILES where NOMEARQUIVO = :NOME
    data::Provider *dspXML_DB = nullptr;      ///< updates by the key NOMEARQUIVO only
    data::ClientDataSet *cdsXML_DB = nullptr; ///< the row of one file name

    /// Stores the dataset's data (XML packet) as the row of the file name,
    /// only when the dataset shows at least one record.
    void SaveXmlDb(data::ClientDataSet &CDS, const QString &Arquivo);
    /// The same, also for an empty dataset.
    void SaveXmlDbVazio(data::ClientDataSet &CDS, const QString &Arquivo);
    /// Deletes the row; false when the deletion failed.
    bool XmlDbDelete(const QString &Arquivo);
    /// Takes a local file at the path into the database, then tells whether
    /// the row exists.
    bool XmlDbExiste(const QString &Arquivo);
    /// Takes a local file at the path into the database, then replaces the
    /// dataset's fields and rows by the stored packet when the row exists.
    void LoadXmlDb(data::ClientDataSet &CDS, const QString &Arquivo);
    TTransactionDesc RetornaTransactionDesc() const;

    /// The key of a path: its file name, upper case.
    static QString NomeChave(const QString &Arquivo);

private:
    void importaArquivoLocal(const QString &Arquivo);
    bool grava(const QString &nome, const QByteArray &pacote);
    void guarda(data::ClientDataSet &CDS, const QString &Arquivo);
    static void renomeiaLocal(const QString &local);
    void abreLinha(const QString &nome);
};

} // namespace kvo
