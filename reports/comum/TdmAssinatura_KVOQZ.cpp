/*
 * Keeps the signature blocks in a file of the data folder and gathers, from the database, the
 * responsible persons and accountant's registration for one print. The constructor creates the
 * datasets and wraps three of them in pipelines that reports read by name. VerificaAssinatura
 * reopens the file through abreArquivo, which creates or converts it if needed, and leaves a
 * filter on the entity's row. PreencheCdsAlteraLayout is the database side and replaces whatever
 * the previous print left. Both sides work on shared datasets, so they hold one print's data at a
 * time.
 */
#include "reports/comum/TdmAssinatura_KVOQZ.h"

#include "core/Caminhos.h"
#include "core/Erro.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "core/platform/ArquivoSeguro.h"
#include "reports/engine/DataSetPipeline.h"

#include <QFile>

namespace kvo {

TdmAssinatura_KVOQZ *dmAssinatura_KVOQZ = nullptr;

const QString TdmAssinatura_KVOQZ::NomeArquivo = QStringLiteral("ASSINATURA_RELATORIO_KVOQZ.XML");
const QString TdmAssinatura_KVOQZ::SufixoCopiaAntiga = QStringLiteral(".ANTIGO");

namespace {

// These suffixes complete the field names, as in NOME_ESQUERDA, so they must match the names
// stored in the file.
const char16_t *const Lados[] = {u"ESQUERDA", u"CENTRO", u"DIREITA"};

// The responsible persons of an entity, one column triple per role (the
// partnership statements print the highest authority too).
const QString SqlResponsavel = [] {
    // Each role pairs the LIKE pattern sought in TIPO_RESP with the prefix of its result columns:
    // CONTADOR gives CONTADORCARGO, CONTADORNOME and CONTADORMATRICULA. Six roles by three columns
    // make 18 columns beside EMPRESA.
    const struct
    {
        const char16_t *padrao;
        const char16_t *prefixo;
    } papeis[] = {{u"%CONTADOR%", u"CONTADOR"},
                  {u"%TESOUREIRO%", u"TESOUREIRO"},
                  {u"%PREFEITO%", u"PREFEITO"},
                  {u"%AUTORIDADE MAIOR%", u"AUTORIDADE"},
                  {u"%RESPONSÁVEL PELOS BENS%", u"RESPBENS"},
                  {u"%RESP. PELOS BENS ALMOXARIFADO%", u"RESPALMOXARIFE"}};
    // An entity has one RESPONSAVEIS row per person, and DISTINCT folds the identical result rows
    // into one.
    QString sql = QStringLiteral("SELECT DISTINCT R.EMPRESA");
    for (const auto &p : papeis) {
        const QString padrao = QString::fromUtf16(p.padrao);
        const QString prefixo = QString::fromUtf16(p.prefixo);
        for (const char16_t *coluna : {u"CARGO", u"NOME", u"MATRICULA"}) {
            const QString c = QString::fromUtf16(coluna);
            // FIRST 1 keeps the subquery to a single value when several persons match the role; a
            // role nobody holds comes out null.
            sql += QStringLiteral(",\n (SELECT FIRST 1 X.") + c +
                   QStringLiteral(" FROM RESPONSAVEIS X WHERE X.EMPRESA = R.EMPRESA AND X.TIPO_RESP LIKE '") + padrao +
                   QStringLiteral("') AS ") + prefixo + c;
        }
    }
    return sql + QStringLiteral("\nFROM RESPONSAVEIS R WHERE R.EMPRESA = :EMPRESA");
}();

} // namespace

TdmAssinatura_KVOQZ::TdmAssinatura_KVOQZ(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dmAssinatura_KVOQZ"));
    dmAssinatura_KVOQZ = this;
    const auto cria = [this](const char16_t *nome) {
        auto *cds = new data::ClientDataSet(this);
        cds->setObjectName(QString::fromUtf16(nome));
        return cds;
    };
    CdsAssinatura = cria(u"CdsAssinatura");
    CdsAssinaturaOld = cria(u"CdsAssinaturaOld");
    CdsAssinaturaNew = cria(u"CdsAssinaturaNew");
    CdsAlteraLayout = cria(u"CdsAlteraLayout");
    CdsResponsavel = cria(u"CdsResponsavel");
    // Without a database connection CdsResponsavel stays without a command, and the signature
    // datasets can still be created.
    if (dm && dm->Conexao) {
        CdsResponsavel->setConnection(dm->Conexao);
        CdsResponsavel->setCommandText(SqlResponsavel);
        CdsResponsavel->setParam(QStringLiteral("EMPRESA"), 0);
    }
    DBPAssinatura = new report::DataSetPipeline(QStringLiteral("Assinatura_KVOQZ"), *CdsAssinatura);
    ppAlteraLayout = new report::DataSetPipeline(QStringLiteral("AlteraLayout"), *CdsAlteraLayout);
    PipeResponsavel = new report::DataSetPipeline(QStringLiteral("Responsaveis"), *CdsResponsavel);
    CriaCdsAlteraLayout();
}

TdmAssinatura_KVOQZ::~TdmAssinatura_KVOQZ()
{
    // The pipelines refer to the datasets, so they go first; the datasets are children of this
    // object and are destroyed later, by the QObject base.
    delete DBPAssinatura;
    delete ppAlteraLayout;
    delete PipeResponsavel;
    // The global is cleared only if it still points here, so a module created later keeps its
    // registration.
    if (dmAssinatura_KVOQZ == this)
        dmAssinatura_KVOQZ = nullptr;
}

QString TdmAssinatura_KVOQZ::arquivo()
{
    return RetornaCaminho(QStringLiteral("D")) + NomeArquivo;
}

QString TdmAssinatura_KVOQZ::normalizaCodigo(const QString &codigo)
{
    bool ok = false;
    const qlonglong n = codigo.trimmed().toLongLong(&ok);
    // Zero, negative numbers, blanks and text all give "0"; " 007 " gives "7".
    return QString::number(ok && n > 0 ? n : 0);
}

// Rebuilds the dataset with no rows. One code field, four fields for each of three sides and three
// TIPO fields make 16; comMatricula adds three more for 19.
void TdmAssinatura_KVOQZ::criaVazio(data::ClientDataSet &cds, bool comMatricula) const
{
    cds.close();
    cds.setFiltered(false);
    cds.fieldDefs().clear();
    auto &defs = cds.fieldDefs();
    defs.append(data::FieldDef(QStringLiteral("COD_EMPRESA"), data::FieldType::String, 6));
    for (const char16_t *lado : Lados) {
        const QString l = QString::fromUtf16(lado);
        defs.append(data::FieldDef(QStringLiteral("FAZ_") + l, data::FieldType::Boolean));
        defs.append(data::FieldDef(QStringLiteral("NOME_") + l, data::FieldType::String, 200));
        defs.append(data::FieldDef(QStringLiteral("CARGO_") + l, data::FieldType::String, 200));
        defs.append(data::FieldDef(QStringLiteral("CPF_") + l, data::FieldType::String, 20));
    }
    for (const char16_t *lado : Lados)
        defs.append(data::FieldDef(QStringLiteral("TIPO_") + QString::fromUtf16(lado), data::FieldType::Integer));
    if (comMatricula) {
        for (const char16_t *lado : Lados)
            defs.append(
                data::FieldDef(QStringLiteral("MATRICULA_") + QString::fromUtf16(lado), data::FieldType::String, 20));
    }
    cds.createDataSet();
    cds.setLogChanges(false);
}

void TdmAssinatura_KVOQZ::converteAntigo(const QString &caminho)
{
    // The older layout lacks the registration numbers: every row is copied
    // field by field by name into the current layout, the old file is kept
    // beside the new one, and the new one replaces it whole.
    criaVazio(*CdsAssinaturaNew, true);
    CdsAssinaturaOld->first();
    while (!CdsAssinaturaOld->eof()) {
        CdsAssinaturaNew->append();
        for (const QString &nome : CdsAssinaturaOld->fieldNames()) {
            const data::Field &origem = CdsAssinaturaOld->fieldByName(nome);
            // Fields are matched by name: one that the current layout does not have is skipped,
            // and a null is left unset in the new row.
            if (data::Field *destino = CdsAssinaturaNew->findField(nome); destino && !origem.isNull())
                destino->setValue(origem.value());
        }
        CdsAssinaturaNew->post();
        CdsAssinaturaOld->next();
    }
    QFile antigo(caminho);
    QString erro;
    // The copy must be on disk before the original is overwritten. If reading or writing it fails,
    // the exception leaves before saveToFile, so the original stays as it was.
    if (!antigo.open(QIODevice::ReadOnly) ||
        !ArquivoSeguro::grava(caminho + SufixoCopiaAntiga, antigo.readAll(), &erro))
        throw Erro(QStringLiteral("Não foi possível guardar uma cópia do arquivo de assinaturas antes de convertê-lo. "
                                  "O arquivo não foi alterado.\r") +
                   (erro.isEmpty() ? antigo.errorString() : erro));
    antigo.close();
    CdsAssinaturaNew->saveToFile(caminho, data::PacketFormat::Binary);
    CdsAssinaturaOld->close();
}

void TdmAssinatura_KVOQZ::abreArquivo()
{
    const QString caminho = arquivo();
    CdsAssinatura->close();
    CdsAssinatura->setFiltered(false);
    // A missing file is written at once with the current layout and no rows, and CdsAssinatura is
    // already open on that empty set.
    if (!QFile::exists(caminho)) {
        criaVazio(*CdsAssinatura, true);
        CdsAssinatura->saveToFile(caminho, data::PacketFormat::Binary);
        return;
    }
    CdsAssinaturaOld->close();
    CdsAssinaturaOld->loadFromFile(caminho);
    // The absence of this one field is what marks a file as the older layout.
    if (!CdsAssinaturaOld->findField(QStringLiteral("MATRICULA_ESQUERDA")))
        converteAntigo(caminho);
    CdsAssinaturaOld->close();
    // Read again from disk in either case, so after a conversion the rows come from the file just
    // written.
    CdsAssinatura->loadFromFile(caminho);
    CdsAssinatura->setLogChanges(false);
}

void TdmAssinatura_KVOQZ::gravaArquivo()
{
    // An edit still open on a row is settled before the save.
    CdsAssinatura->checkBrowseMode();
    const bool filtrado = CdsAssinatura->filtered();
    // VerificaAssinatura leaves its filter on, so it is lifted around the save to write the other
    // entities' rows too, then put back as it was.
    CdsAssinatura->setFiltered(false);
    CdsAssinatura->saveToFile(arquivo(), data::PacketFormat::Binary);
    CdsAssinatura->setFiltered(filtrado);
}

bool TdmAssinatura_KVOQZ::VerificaAssinatura(const QString &CodEMP, int TipoAssinatura)
{
    // The file is read again on each call, so changes in CdsAssinatura not yet written by
    // gravaArquivo are lost here.
    abreArquivo();
    const QString codigo = normalizaCodigo(CodEMP);
    // The code is captured by value because the filter stays in the dataset after this method
    // returns.
    CdsAssinatura->setFilter([codigo](const data::ClientDataSet &ds) {
        return ds.fieldByName(QStringLiteral("COD_EMPRESA"))
                   .asString()
                   .trimmed()
                   .compare(codigo, Qt::CaseInsensitive) == 0;
    });
    CdsAssinatura->setFiltered(true);
    CdsAssinatura->first();
    if (CdsAssinatura->isEmpty() && TipoAssinatura != 0) {
        const MessageButton r = showMessage(
            QStringLiteral("Definir Assinaturas?"),
            QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"") + codigo +
                QStringLiteral("\" \rDeseja definir as assinaturas agora?\r\rObs.: Caso escolha \"NÃO\" o relatório "
                               "será apresentado sem as assinaturas."),
            MessageIcon::Question, MessageButton::Yes | MessageButton::No, MessageButton::No);
        // Only Yes gives false. No, which is also the default button, lets the print go on without
        // signatures.
        return r != MessageButton::Yes;
    }
    return true;
}

void TdmAssinatura_KVOQZ::CriaCdsAlteraLayout()
{
    CdsAlteraLayout->close();
    CdsAlteraLayout->fieldDefs().clear();
    CdsAlteraLayout->fieldDefs().append(data::FieldDef(QStringLiteral("CRC_CONT"), data::FieldType::String, 20));
    CdsAlteraLayout->fieldDefs().append(data::FieldDef(QStringLiteral("DATAFIM"), data::FieldType::String, 10));
    CdsAlteraLayout->createDataSet();
    CdsAlteraLayout->setLogChanges(false);
}

void TdmAssinatura_KVOQZ::PreencheCdsAlteraLayout(const QString &Empresa, const QString &DataFim)
{
    bool ok = false;
    // Blank, non-numeric, zero or negative codes all count as a consolidated print and take the
    // first entity of TIPO 1.
    const int empresa = Empresa.trimmed().toInt(&ok);
    data::SqlQuery q(dm->Conexao);
    if (!ok || empresa <= 0)
        q.setSql(QStringLiteral("SELECT FIRST 1 EMPRESA, CRC_CONT FROM TABEMPRESA WHERE TIPO = 1 ORDER BY EMPRESA"));
    else {
        q.setSql(QStringLiteral("SELECT EMPRESA, CRC_CONT FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), empresa);
    }
    q.open();
    // Keeps the code of the entity really found, which for a consolidated print differs from the
    // one passed in; 0 means no row.
    const int achada = q.eof() ? 0 : q.fieldByName(QStringLiteral("EMPRESA")).asInteger();
    // Only the row of this print: a consolidated print never shows the
    // previous print's accountant or responsible persons.
    if (!CdsAlteraLayout->isActive())
        CriaCdsAlteraLayout();
    CdsAlteraLayout->emptyDataSet();
    CdsAlteraLayout->append();
    // The row is appended even when no entity was found, with an empty registration, so the period
    // end still reaches the report.
    CdsAlteraLayout->fieldByName(QStringLiteral("CRC_CONT"))
        .setAsString(q.eof() ? QString() : q.fieldByName(QStringLiteral("CRC_CONT")).asString());
    CdsAlteraLayout->fieldByName(QStringLiteral("DATAFIM")).setAsString(QString(DataFim).replace(u'.', u'/'));
    CdsAlteraLayout->post();
    q.close();

    // Closed and opened again so that the query runs with the new parameter. With no entity found
    // it asks for -1 rather than keeping the previous entity's persons.
    CdsResponsavel->close();
    CdsResponsavel->setParam(QStringLiteral("EMPRESA"), achada > 0 ? achada : -1);
    CdsResponsavel->open();
}

} // namespace kvo
