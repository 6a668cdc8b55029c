#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace kvo::data {
class ClientDataSet;
class SqlQuery;
} // namespace kvo::data
namespace kvo::report {
class DataSetPipeline;
}

namespace kvo {

/// The signatories of the court models: up to three signature blocks (left,
/// centre, right) per entity, kept in the data folder's
/// "ASSINATURA_RELATORIO_KVOQZ.XML" (a binary data packet despite its name,
/// one row per entity found by COD_EMPRESA), read by every court model through
/// the pipeline "Assinatura_KVOQZ"; and, for the deliberation-277 models, the
/// accountant's registration ("AlteraLayout") and the responsible persons
/// ("Responsaveis") of the entity printed. Created at start-up, lives for the
/// program; reachable through `dmAssinatura_KVOQZ`.
class TdmAssinatura_KVOQZ : public QObject
{
    Q_OBJECT
public:
    explicit TdmAssinatura_KVOQZ(QObject *parent = nullptr);
    ~TdmAssinatura_KVOQZ() override;

    static const QString NomeArquivo;
    /// Where the older file is kept when it is converted (the file's name + this).
    static const QString SufixoCopiaAntiga;
    /// The signatories file in the data folder.
    static QString arquivo();
    /// An entity code as the file keys it: "05" and "5" both give "5"; a
    /// code that is not a number gives "0" (consolidated).
    static QString normalizaCodigo(const QString &codigo);

    data::ClientDataSet *CdsAssinatura = nullptr;       ///< the file's 19 fields
    data::ClientDataSet *CdsAssinaturaOld = nullptr;    ///< the older 16-field layout, for the conversion
    data::ClientDataSet *CdsAssinaturaNew = nullptr;    ///< the converted rows
    data::ClientDataSet *CdsAlteraLayout = nullptr;     ///< CRC_CONT and DATAFIM of the print under way
    data::ClientDataSet *CdsResponsavel = nullptr;      ///< the entity's responsible persons by role
    report::DataSetPipeline *DBPAssinatura = nullptr;   ///< "Assinatura_KVOQZ"
    report::DataSetPipeline *ppAlteraLayout = nullptr;  ///< "AlteraLayout"
    report::DataSetPipeline *PipeResponsavel = nullptr; ///< "Responsaveis"

    /// Selects the entity's row in CdsAssinatura (the filter stays on for the
    /// pipeline). Without a row and with TipoAssinatura other than 0 the user
    /// is asked whether to define the signatories now: false when the answer
    /// is Yes (the caller opens the form), true otherwise.
    bool VerificaAssinatura(const QString &CodEMP, int TipoAssinatura);
    /// Recreates CdsAlteraLayout empty and open.
    void CriaCdsAlteraLayout();
    /// Puts the accountant's registration of the entity (the first entity of
    /// TIPO 1 for a consolidated print) and the period end ("dd.mm.yyyy" is
    /// written "dd/mm/yyyy") in CdsAlteraLayout, and reads that entity's
    /// responsible persons. Only the current print's row and entity remain.
    void PreencheCdsAlteraLayout(const QString &Empresa, const QString &DataFim);

    /// Opens CdsAssinatura from the file without a filter: creates the file
    /// empty when it is missing and converts one of the older layout first
    /// (the old file is kept beside it). Raises the data layer's PacketError
    /// for a damaged file.
    void abreArquivo();
    /// Writes every row of CdsAssinatura to the file whole (binary packet).
    void gravaArquivo();

private:
    void criaVazio(data::ClientDataSet &cds, bool comMatricula) const;
    void converteAntigo(const QString &caminho);
};

/// The program's signatories module (null until created at start-up).
extern TdmAssinatura_KVOQZ *dmAssinatura_KVOQZ;

} // namespace kvo
