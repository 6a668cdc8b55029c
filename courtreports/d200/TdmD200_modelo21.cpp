/*
 * Keeps the month's storeroom statement as a single row, mirrored in an XML file. gera computes
 * the row from the database and sets the date and path that the other methods rely on; grava then
 * replaces the totals, and Imprimir prints whatever the row holds. The row stays open between
 * these calls until fecha. One shared instance serves the program, reached through instancia.
 */
#include "courtreports/d200/TdmD200_modelo21.h"

#include "core/ArquivosEstacao.h"
#include "core/Caminhos.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "courtreports/RegistroModelos.h"
#include "reports/engine/DataSetPipeline.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace kvo {

// Set by the first instance constructed or by the registered factory below, and cleared when that
// instance is destroyed.
TdmD200_modelo21 *dmD200_modelo21 = nullptr;

const QString TdmD200_modelo21::NomeArquivo = u"MODELO21_QZ.XML"_s;

namespace {

// The amount lines of the row, in the file's order after Empresa.
const char16_t *const Valores[] = {u"SALDO_ANTERIOR", u"COMPRAS",        u"DOACOES",        u"TRANSFERENCIAS",
                                   u"DEVOLUCOES",     u"SOMA_ENTRADAS",  u"REQUISICAO_USO", u"BAIXAS",
                                   u"SOMA_SAIDAS",    u"VALORES_ESTOQUE"};

// Pairs a material kind with the account prefix that selects its stock and its donations.
struct Material
{
    anexos::MaterialEstoque tipo;
    QString conta; ///< the exit account's beginning
};

const Material Consumo{anexos::MaterialEstoque::Consumo, u"3311"_s};
const Material Permanente{anexos::MaterialEstoque::Permanente, u"123"_s};

Decimal decimal(const data::DataSet &d, const QString &campo)
{
    return d.fieldByName(campo).asDecimal();
}

// The month's stock balance of one material, by the exit account that the
// balance procedure gives as GRUPO; every sum 0 over no rows.
struct Saldo
{
    Decimal anterior, entradas, saidas;
};

// Reads one material's opening value, entries and exits for the period. The account is matched by
// its beginning, so every GRUPO that starts with m.conta counts.
Saldo saldo(const anexos::ContextoImpressao &c, const Material &m)
{
    data::SqlQuery q(dm->Conexao,
                     u"SELECT COALESCE(SUM(CAST(B.VALOR_ANTERIOR AS NUMERIC(18,4))), 0) AS SALDO_ANTERIOR, "
                     "COALESCE(SUM(B.VALOR_ENTRADA), 0) AS COMPRAS, "
                     "COALESCE(SUM(B.VALOR_SAIDA), 0) AS REQUISICOES_USO "
                     "FROM BALANCETE_COMPRAS_PROD_PKVOS(:EMPRESA, :DTINI, :DTFIM, :MASCARA) B "
                     "JOIN CADEST P ON P.CADPRO = B.PRODUTO "
                     "WHERE B.GRUPO STARTING WITH :GRUPO"_s);
    // The procedure takes -1 for all entities, where the context uses 0.
    q.setParam(u"EMPRESA"_s, c.CODEMP == 0 ? u"-1"_s : QString::number(c.CODEMP));
    q.setParam(u"DTINI"_s, c.Inicio);
    q.setParam(u"DTFIM"_s, c.Fim);
    q.setParam(u"MASCARA"_s, u"___.___.___"_s);
    q.setParam(u"GRUPO"_s, m.conta);
    q.open();
    return {decimal(q, u"SALDO_ANTERIOR"_s), decimal(q, u"COMPRAS"_s), decimal(q, u"REQUISICOES_USO"_s)};
}

} // namespace

TdmD200_modelo21::TdmD200_modelo21(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmD200_modelo21"_s);
    cdsEstoque = new data::ClientDataSet(this);
    cdsEstoque->setObjectName(u"cdsEstoque"_s);
    auto &defs = cdsEstoque->fieldDefs();
    // The field names must match those that gera and grava write; the amounts come from Valores,
    // so a new line there gets its field here.
    defs.append(data::FieldDef(u"Empresa"_s, data::FieldType::Integer));
    for (const char16_t *campo : Valores)
        defs.append(data::FieldDef(QString::fromUtf16(campo), data::FieldType::Float));
    defs.append(data::FieldDef(u"VALOREXTENSO"_s, data::FieldType::String, 255));
    // A second instance does not displace the first.
    if (!dmD200_modelo21)
        dmD200_modelo21 = this;
}

TdmD200_modelo21::~TdmD200_modelo21()
{
    // Only the registered instance clears the pointer; destroying another one leaves it valid.
    if (dmD200_modelo21 == this)
        dmD200_modelo21 = nullptr;
}

TdmD200_modelo21 &TdmD200_modelo21::instancia()
{
    // The constructor stores the pointer itself, so the result of new is not kept; the application
    // object owns the instance.
    if (!dmD200_modelo21)
        new TdmD200_modelo21(QCoreApplication::instance());
    return *dmD200_modelo21;
}

QString TdmD200_modelo21::recursoLayout()
{
    return u":/courtreports/d200/layouts/dmD200_modelo21.xml"_s;
}

void TdmD200_modelo21::criaEstoque()
{
    cdsEstoque->close();
    cdsEstoque->createDataSet();
}

// Writes to PathARQ, which gera sets, so gera has to run before anything is saved.
void TdmD200_modelo21::salva()
{
    cdsEstoque->checkBrowseMode();
    cdsEstoque->saveToFile(PathARQ, data::PacketFormat::Xml);
}

void TdmD200_modelo21::gera(const anexos::ContextoImpressao &c, anexos::MaterialEstoque tipo, TEvExtenso &extenso)
{
    // DataEm is kept as a member because grava and Imprimir use it again for the declaration and
    // the heading.
    DataEm = anexos::dataEstoque(c.MesRef.toInt(), c.AnoATUAL);
    PathARQ = RetornaCaminho(u"D"_s) + NomeArquivo;
    if (QFile::exists(PathARQ))
        ApagaArquivos(PathARQ);
    // The file is written empty before the database is read, so a failing query leaves no row of
    // an earlier month or entity in it.
    criaEstoque();
    salva();

    // Each material's donations come off its own purchases once: they are
    // shown on their own line.
    Decimal anterior, compras, doado, saidas;
    for (const Material &m : {Consumo, Permanente}) {
        // Ambos passes both materials and adds them up; otherwise only the matching one is read.
        if (tipo != anexos::MaterialEstoque::Ambos && tipo != m.tipo)
            continue;
        const Saldo s = saldo(c, m);
        const Decimal d = anexos::doacoesEstoque(c, {m.conta});
        anterior += s.anterior;
        // With an opening value of 100, entries of 50 of which 20 donated, and exits of 30:
        // purchases are 30, donations 20, total entries 150 (the opening value included) and the
        // stock 120.
        compras += s.entradas - d;
        doado += d;
        saidas += s.saidas;
    }
    const Decimal entradas = anterior + compras + doado;
    const Decimal estoque = entradas - saidas;
    cdsEstoque->append();
    cdsEstoque->fieldByName(u"Empresa"_s).setValue(c.CODEMP == 0 ? -1 : c.CODEMP);
    // One amount for each name in Valores, in the same order, since the loop pairs them by index.
    // TRANSFERENCIAS, DEVOLUCOES and BAIXAS get zero, and the exits serve both REQUISICAO_USO and
    // SOMA_SAIDAS.
    const Decimal linhas[] = {anterior, compras, doado, {}, {}, entradas, saidas, {}, saidas, estoque};
    for (std::size_t i = 0; i < std::size(Valores); ++i)
        cdsEstoque->fieldByName(QString::fromUtf16(Valores[i])).setValue(linhas[i].toDouble());
    cdsEstoque->fieldByName(u"VALOREXTENSO"_s).setValue(anexos::declaracaoEstoque(DataEm, tipo, estoque, extenso));
    cdsEstoque->post();
    salva();
}

// Edits the row that gera left open. The stock is recomputed here from the two totals, 150 - 30 =
// 120, so the amount and the declaration's wording come from the same figure.
QString TdmD200_modelo21::grava(const Decimal &entradas, const Decimal &saidas, anexos::MaterialEstoque tipo,
                                TEvExtenso &extenso)
{
    try {
        const Decimal estoque = entradas - saidas;
        cdsEstoque->edit();
        cdsEstoque->fieldByName(u"SOMA_ENTRADAS"_s).setValue(entradas.toDouble());
        cdsEstoque->fieldByName(u"SOMA_SAIDAS"_s).setValue(saidas.toDouble());
        cdsEstoque->fieldByName(u"VALORES_ESTOQUE"_s).setValue(estoque.toDouble());
        cdsEstoque->fieldByName(u"VALOREXTENSO"_s).setValue(anexos::declaracaoEstoque(DataEm, tipo, estoque, extenso));
        cdsEstoque->post();
        salva();
    } catch (const std::exception &e) {
        // Drops an edit left halfway; a closed dataset has none to drop. The error goes back as
        // text, and an empty result means success.
        if (cdsEstoque->isActive())
            cdsEstoque->cancel();
        return QString::fromUtf8(e.what());
    }
    return {};
}

void TdmD200_modelo21::Imprimir(const anexos::ContextoImpressao &c, anexos::MaterialEstoque tipo, QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, recursoLayout(),
                              u"BENS EM ALMOXARIFADO - DEMONSTRATIVO MENSAL DAS OPERAÇÕES"_s);
    m.cabecalho(c.CODEMP);
    m.periodo(true);
    m.blocosPorEntidade();
    m.texto(u"ppEntidade1"_s, dm->Retorna_Entidade(u"NOME"_s, c.CODEMP));
    m.texto(u"ppDataEm"_s, u"EM "_s + DataEm);
    m.texto(u"ppMes"_s, anexos::rotuloMes(c.MesRef.toInt(), c.AnoATUAL));
    // Each mark is hidden only for the opposite material, so Ambos shows both.
    m.visivel(u"lblMarcaConsumo"_s, tipo != anexos::MaterialEstoque::Permanente);
    m.visivel(u"lblMarcaPermanente"_s, tipo != anexos::MaterialEstoque::Consumo);
    // Taken from the row, not recomputed, so it needs an open row and prints what grava last
    // stored.
    m.texto(u"ppDeclaracao"_s, cdsEstoque->fieldByName(u"VALOREXTENSO"_s).asString());
    report::DataSetPipeline estoque(u"PipeEstoque"_s, *cdsEstoque);
    m.pipeline(&estoque);
    m.imprime(parent);
}

void TdmD200_modelo21::fecha()
{
    cdsEstoque->close();
}

namespace {

const anexos::RegistraPermanente permanente{u"TdmD200_modelo21"_s, [](QObject *owner) -> QObject * {
                                                auto *d = new TdmD200_modelo21(owner);
                                                // The constructor has normally done this already;
                                                // the assignment matters when another instance
                                                // existed before, as the factory's one then takes
                                                // over.
                                                dmD200_modelo21 = d;
                                                return d;
                                            }};

} // namespace

} // namespace kvo
