/*
 * Builds and prints the movement of storeroom stock, either as one row of totals for the entity or
 * as one row per product. The gera method reads the balances per material, moves donations out of
 * purchases, fills cdsEstoque and saves it as an XML file. The synthetic print uses the dataset as
 * it stands, so a Gera_ method must run first, and grava may change the totals in between; the
 * analytic print runs gera itself. One shared instance is kept in a global pointer, so dataset,
 * context and file path persist between calls until fecha closes the dataset.
 */
#include "courtreports/d277/TdmModelo30_D277.h"

#include "core/ArquivosEstacao.h"
#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "courtreports/RegistroModelos.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/engine/DataSetPipeline.h"
#include "widgets/TEvExtenso.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

namespace kvo {

// Set by the first instance built or by the registration at the end of the file, and cleared when
// the instance it points to is destroyed.
TdmModelo30_D277 *dmModelo30_D277 = nullptr;

const QString TdmModelo30_D277::NomeArquivo = u"MODELO30_D277_QZ.XML"_s;
const QString TdmModelo30_D277::ChaveSintetico = u"dmModelo27_D277_S"_s;
const QString TdmModelo30_D277::ChaveAnalitico = u"dmModelo27_D277_A"_s;

namespace {

// The amount lines, in the file's order after Empresa, CODIGO and DESCRICAO.
const char16_t *const Valores[] = {u"SALDO_ANTERIOR", u"COMPRAS",        u"DOACOES",        u"TRANSFERENCIAS",
                                   u"DEVOLUCOES",     u"SOMA_ENTRADAS",  u"REQUISICAO_USO", u"BAIXAS",
                                   u"SOMA_SAIDAS",    u"VALORES_ESTOQUE"};

// A material is recognised by how the account begins, so the entry 123 covers every account that
// starts with these digits.
struct Material
{
    anexos::MaterialEstoque tipo;
    QStringList contas; ///< the exit account's beginnings
};

const Material Consumo{anexos::MaterialEstoque::Consumo, {u"3311"_s, u"3312"_s}};
const Material Permanente{anexos::MaterialEstoque::Permanente, {u"123"_s}};

// One row of a balance query: a product's (analytic) or the material's sums.
struct Movimento
{
    // Both fields stay empty in the synthetic form, where the row sums a whole material.
    QString produto, descricao;
    Decimal anterior, compras, transfEntrada, transfSaida, requisicoes;
};

// For Consumo this gives (X STARTING WITH :CONTA0 OR X STARTING WITH :CONTA1), X being the column.
// The caller must bind the parameters in the same order. The list must not be empty, as "()" is
// not a valid condition.
QString condicaoContas(const QString &coluna, const Material &m)
{
    QString s;
    for (int i = 0; i < m.contas.size(); ++i)
        s += (i ? u" OR "_s : QString()) + coluna + u" STARTING WITH :CONTA%1"_s.arg(i);
    return u"("_s + s + u")"_s;
}

// The balance of a material: from the storeroom's analytic balance (2019 on)
// or the older balance by product; by product when `analitico`. Every sum
// is 0 over no rows.
std::vector<Movimento> movimentos(const anexos::ContextoImpressao &c, const Material &m, bool analitico, bool de2019)
{
    // Both sources return the same column aliases, so one loop can read either. The newer one nets
    // the opening balance from earlier entries less earlier exits, and adds the earlier and
    // current transfers together; the older one has no transfers and supplies 0. %1 takes the
    // product columns in the analytic form and nothing otherwise. Without GROUP BY the query
    // yields exactly one row, even if no product matches.
    QString sql;
    if (de2019) {
        sql = u"SELECT %1COALESCE(SUM(CAST(B.VALE_ANT AS NUMERIC(18,4))), 0) "
              "- COALESCE(SUM(CAST(B.VALS_ANT AS NUMERIC(18,4))), 0) AS SALDO_ANTERIOR, "
              "COALESCE(SUM(CAST(B.VALE_PER AS NUMERIC(18,4))), 0) AS COMPRAS, "
              "COALESCE(SUM(B.VTRANSFE_ANT), 0) + COALESCE(SUM(B.VTRANSFE_PER), 0) AS TRANSFERENCIAS, "
              "COALESCE(SUM(B.VTRANSFS_ANT), 0) + COALESCE(SUM(B.VTRANSFS_PER), 0) AS TRANSFERENCIAS_SAIDA, "
              "COALESCE(SUM(B.VALS_PER), 0) AS REQUISICOES_USO "
              "FROM BALANCETE_COMPRAS_ANALITICO(:EMPRESA, :MASCARA, '%', :DTINI, :DTFIM) B "
              "JOIN CADEST P ON P.CADPRO = B.CADPRO WHERE "_s.arg(
                  analitico ? u"P.CADPRO AS PRODUTO, P.DISC1 AS DESCRICAO, "_s : QString()) +
              condicaoContas(u"P.BALCO_KVO_SAIDA"_s, m) + (analitico ? u" GROUP BY P.CADPRO, P.DISC1"_s : QString());
    } else {
        sql = u"SELECT %1COALESCE(SUM(CAST(B.VALOR_ANTERIOR AS NUMERIC(18,4))), 0) AS SALDO_ANTERIOR, "
              "COALESCE(SUM(B.VALOR_ENTRADA), 0) AS COMPRAS, CAST(0 AS NUMERIC(18,2)) AS TRANSFERENCIAS, "
              "CAST(0 AS NUMERIC(18,2)) AS TRANSFERENCIAS_SAIDA, "
              "COALESCE(SUM(B.VALOR_SAIDA), 0) AS REQUISICOES_USO "
              "FROM BALANCETE_COMPRAS_PROD_PKVOS(:EMPRESA, :DTINI, :DTFIM, :MASCARA) B "
              "JOIN CADEST P ON P.CADPRO = B.PRODUTO WHERE "_s.arg(analitico ? u"B.PRODUTO, B.DESCRICAO, "_s
                                                                             : QString()) +
              condicaoContas(u"B.GRUPO"_s, m) + (analitico ? u" GROUP BY B.PRODUTO, B.DESCRICAO"_s : QString());
    }
    // Column 1 is the product code only when the product columns were put in front.
    if (analitico)
        sql += u" ORDER BY 1"_s;
    data::SqlQuery q(dm->Conexao, sql);
    // Entity 0 is sent as -1, the same value gera stores in the Empresa field.
    q.setParam(u"EMPRESA"_s, c.CODEMP == 0 ? u"-1"_s : QString::number(c.CODEMP));
    q.setParam(u"MASCARA"_s, u"___.___.___"_s);
    q.setParam(u"DTINI"_s, c.Inicio);
    q.setParam(u"DTFIM"_s, c.Fim);
    for (int i = 0; i < m.contas.size(); ++i)
        q.setParam(u"CONTA%1"_s.arg(i), m.contas[i]);
    q.open();
    std::vector<Movimento> r;
    for (; !q.eof(); q.next()) {
        Movimento v;
        // The synthetic query does not select these two columns, so they may be read only in the
        // analytic form.
        if (analitico) {
            v.produto = q.fieldByName(u"PRODUTO"_s).asString();
            v.descricao = q.fieldByName(u"DESCRICAO"_s).asString();
        }
        v.anterior = q.fieldByName(u"SALDO_ANTERIOR"_s).asDecimal();
        v.compras = q.fieldByName(u"COMPRAS"_s).asDecimal();
        v.transfEntrada = q.fieldByName(u"TRANSFERENCIAS"_s).asDecimal();
        v.transfSaida = q.fieldByName(u"TRANSFERENCIAS_SAIDA"_s).asDecimal();
        v.requisicoes = q.fieldByName(u"REQUISICOES_USO"_s).asDecimal();
        r.push_back(v);
    }
    return r;
}

// The fields are floating point, so amounts are brought to two decimals before they are added or
// compared. This keeps binary residue out of the totals and out of the zero test of the analytic
// print.
Decimal valor(const data::ClientDataSet &d, const char16_t *campo)
{
    return Decimal::fromDouble(d.fieldByName(QString::fromUtf16(campo)).asFloat(), 2);
}

// The dataset must already be in append or edit state. Passing {} writes a default Decimal, which
// serves as zero.
void poe(data::ClientDataSet &d, const char16_t *campo, const Decimal &v)
{
    d.fieldByName(QString::fromUtf16(campo)).setValue(v.toDouble());
}

// The totals of a row and its stock value from its lines: F = A + B + C - D - E.
void totaliza(data::ClientDataSet &d)
{
    // Opening 100, purchases 50 and donations 10 make entries of 160; use 40 and write-offs 5 make
    // exits of 45, leaving a stock of 115. It reads the lines back from the current record, so
    // they must be written first.
    const Decimal entradas = valor(d, u"SALDO_ANTERIOR") + valor(d, u"COMPRAS") + valor(d, u"DOACOES") +
                             valor(d, u"TRANSFERENCIAS") + valor(d, u"DEVOLUCOES");
    const Decimal saidas = valor(d, u"REQUISICAO_USO") + valor(d, u"BAIXAS");
    poe(d, u"SOMA_ENTRADAS", entradas);
    poe(d, u"SOMA_SAIDAS", saidas);
    poe(d, u"VALORES_ESTOQUE", entradas - saidas);
}

} // namespace

TdmModelo30_D277::TdmModelo30_D277(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo30_D277"_s);
    // Only the structure is defined here. The dataset can hold rows once gera has called
    // createDataSet.
    cdsEstoque = new data::ClientDataSet(this);
    cdsEstoque->setObjectName(u"cdsEstoque"_s);
    auto &defs = cdsEstoque->fieldDefs();
    defs.append(data::FieldDef(u"Empresa"_s, data::FieldType::Integer));
    defs.append(data::FieldDef(u"CODIGO"_s, data::FieldType::String, 11));
    defs.append(data::FieldDef(u"DESCRICAO"_s, data::FieldType::String, 200));
    for (const char16_t *campo : Valores)
        defs.append(data::FieldDef(QString::fromUtf16(campo), data::FieldType::Float));
    defs.append(data::FieldDef(u"VALOREXTENSO"_s, data::FieldType::String, 255));
    EvExtenso1 = new TEvExtenso(this);
    EvExtenso1->setObjectName(u"EvExtenso1"_s);
    // A second instance leaves the pointer with the first one.
    if (!dmModelo30_D277)
        dmModelo30_D277 = this;
}

TdmModelo30_D277::~TdmModelo30_D277()
{
    // The check keeps the destruction of a secondary instance from clearing the pointer to the
    // shared one.
    if (dmModelo30_D277 == this)
        dmModelo30_D277 = nullptr;
}

TdmModelo30_D277 &TdmModelo30_D277::instancia()
{
    // The result of new is not stored because the constructor sets the global pointer. The
    // application object becomes the owner.
    if (!dmModelo30_D277)
        new TdmModelo30_D277(QCoreApplication::instance());
    return *dmModelo30_D277;
}

QString TdmModelo30_D277::recursoSintetico()
{
    return u":/courtreports/d277/layouts/dmModelo27_D277_S.xml"_s;
}

QString TdmModelo30_D277::recursoAnalitico()
{
    return u":/courtreports/d277/layouts/dmModelo27_D277_A.xml"_s;
}

// PathARQ is filled by gera, so this must not be called before a first generation.
void TdmModelo30_D277::salva()
{
    cdsEstoque->checkBrowseMode();
    cdsEstoque->saveToFile(PathARQ, data::PacketFormat::Xml);
}

// Contexto and Tipo must be set beforehand. Each run discards the previous rows and file, then
// accumulates one material after the other into the same dataset.
void TdmModelo30_D277::gera(bool analitico, bool de2019)
{
    const anexos::ContextoImpressao &c = Contexto;
    if (dmAssinatura_KVOQZ) {
        dmAssinatura_KVOQZ->CriaCdsAlteraLayout();
        dmAssinatura_KVOQZ->PreencheCdsAlteraLayout(QString::number(c.CODEMP), c.DtFim);
    }
    Ultimodia = UltimoDiaMes(c.MesRef.toInt(), c.AnoATUAL.toInt());
    DATA_SALDO = anexos::dataEstoque(c.MesRef.toInt(), c.AnoATUAL);
    PathARQ = RetornaCaminho(u"D"_s) + NomeArquivo;
    if (QFile::exists(PathARQ))
        ApagaArquivos(PathARQ);
    cdsEstoque->close();
    // An earlier analytic run may have left the CODIGO index on the dataset, which is reused.
    cdsEstoque->setIndexFieldNames(QString());
    cdsEstoque->createDataSet();
    salva();

    const int empresa = c.CODEMP == 0 ? -1 : c.CODEMP;
    // The synthetic form gets its single row now, filled with zeros, so the loop can simply edit
    // it for each material. Analytic rows are created as products turn up, and the index keeps
    // them in code order across the materials.
    if (!analitico) {
        cdsEstoque->append();
        cdsEstoque->fieldByName(u"Empresa"_s).setValue(empresa);
        for (const char16_t *campo : Valores)
            poe(*cdsEstoque, campo, {});
        cdsEstoque->post();
    } else {
        cdsEstoque->setIndexFieldNames(u"CODIGO"_s);
    }
    // Each material's donations come off its own purchases once and are
    // shown with the incoming transfers.
    for (const Material &m : {Consumo, Permanente}) {
        if (Tipo != anexos::MaterialEstoque::Ambos && Tipo != m.tipo)
            continue;
        const Decimal doadoMaterial = analitico ? Decimal() : anexos::doacoesEstoque(c, m.contas, {}, de2019);
        for (const Movimento &q : movimentos(c, m, analitico, de2019)) {
            // A product already added under the other material is edited, so its amounts add up on
            // one row instead of appearing twice. In the synthetic form the test is skipped and
            // the single current row is edited.
            if (analitico && !cdsEstoque->locate(u"CODIGO"_s, q.produto)) {
                cdsEstoque->append();
                cdsEstoque->fieldByName(u"CODIGO"_s).setValue(q.produto);
                cdsEstoque->fieldByName(u"DESCRICAO"_s).setValue(q.descricao);
                for (const char16_t *campo : Valores)
                    poe(*cdsEstoque, campo, {});
            } else {
                cdsEstoque->edit();
            }
            // Purchases of 1000 with 200 donated and 50 transferred in add 800 to COMPRAS and 250
            // to DOACOES. The entries still total 1050, so the split does not alter the stock.
            // Outgoing transfers are added to BAIXAS, which is why the TRANSFERENCIAS field itself
            // stays 0, as does DEVOLUCOES.
            const Decimal doado = analitico ? anexos::doacoesEstoque(c, m.contas, q.produto, de2019) : doadoMaterial;
            cdsEstoque->fieldByName(u"Empresa"_s).setValue(empresa);
            poe(*cdsEstoque, u"SALDO_ANTERIOR", valor(*cdsEstoque, u"SALDO_ANTERIOR") + q.anterior);
            poe(*cdsEstoque, u"COMPRAS", valor(*cdsEstoque, u"COMPRAS") + q.compras - doado);
            poe(*cdsEstoque, u"DOACOES", valor(*cdsEstoque, u"DOACOES") + doado + q.transfEntrada);
            poe(*cdsEstoque, u"REQUISICAO_USO", valor(*cdsEstoque, u"REQUISICAO_USO") + q.requisicoes);
            poe(*cdsEstoque, u"BAIXAS", valor(*cdsEstoque, u"BAIXAS") + q.transfSaida);
            // Must follow the line updates and precede the declaration, which quotes the resulting
            // stock.
            totaliza(*cdsEstoque);
            // Rewritten after each material, so the last text covers both: a stock of 115 followed
            // by 300 more is declared as 415.
            if (!analitico)
                cdsEstoque->fieldByName(u"VALOREXTENSO"_s)
                    .setValue(anexos::declaracaoEstoque(DATA_SALDO, Tipo, valor(*cdsEstoque, u"VALORES_ESTOQUE"),
                                                        *EvExtenso1));
            cdsEstoque->post();
        }
    }
    if (!analitico) {
        // A material without rows leaves the declaration of the zero line.
        cdsEstoque->first();
        if (cdsEstoque->fieldByName(u"VALOREXTENSO"_s).asString().isEmpty()) {
            cdsEstoque->edit();
            cdsEstoque->fieldByName(u"VALOREXTENSO"_s)
                .setValue(anexos::declaracaoEstoque(DATA_SALDO, Tipo, {}, *EvExtenso1));
            cdsEstoque->post();
        }
    }
    // Back to the first record, since the synthetic print reads the declaration from the current
    // one. The second save replaces the empty file written at the start.
    cdsEstoque->first();
    salva();
}

// The four Gera_ methods differ only in the two flags: the first asks for rows by product, the
// second selects the newer balance source.
void TdmModelo30_D277::Gera_Sintetico_2019()
{
    gera(false, true);
}

void TdmModelo30_D277::Gera_Analitico_2019()
{
    gera(true, true);
}

void TdmModelo30_D277::Gera_Sintetico()
{
    gera(false, false);
}

void TdmModelo30_D277::Gera_Analitico()
{
    gera(true, false);
}

// Replaces the totals of the current row with the given ones and derives stock and declaration
// from them, so 160 and 45 store 115. The detail lines are left alone and need not add up to the
// new totals. An empty result means success; otherwise it carries the error text.
QString TdmModelo30_D277::grava(const Decimal &entradas, const Decimal &saidas)
{
    try {
        const Decimal estoque = entradas - saidas;
        cdsEstoque->edit();
        poe(*cdsEstoque, u"SOMA_ENTRADAS", entradas);
        poe(*cdsEstoque, u"SOMA_SAIDAS", saidas);
        poe(*cdsEstoque, u"VALORES_ESTOQUE", estoque);
        cdsEstoque->fieldByName(u"VALOREXTENSO"_s)
            .setValue(anexos::declaracaoEstoque(DATA_SALDO, Tipo, estoque, *EvExtenso1));
        cdsEstoque->post();
        salva();
    } catch (const std::exception &e) {
        // Drops the unfinished edit, but only on an open dataset.
        if (cdsEstoque->isActive())
            cdsEstoque->cancel();
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Does not regenerate the data, so totals changed through grava are the ones printed.
void TdmModelo30_D277::ImprimirSintetico(bool naoGuardam, QWidget *parent)
{
    const anexos::ContextoImpressao &c = Contexto;
    anexos::ImpressaoModelo m(anexos::Familia::D277, c, recursoSintetico(),
                              u"DEMONSTRATIVO DA MOVIMENTAÇÃO DOS BENS EM ALMOXARIFADO NO EXERCÍCIO"_s);
    if (!m.carregaLayout(ChaveSintetico, false))
        return;
    m.declaracao(u"ppMemo1"_s, naoGuardam);
    m.cabecalho(c.CODEMP);
    m.texto(u"ppEntidade1"_s, dm->Retorna_Entidade(u"NOME"_s, c.CODEMP));
    m.periodo(true);
    m.assinaturasPorRadio({u"ppRgAssinaturas"_s, u"ppMemo1"_s, u"ppMemo8"_s, false, QString()});
    m.texto(u"ppMes"_s, anexos::rotuloMes(c.MesRef.toInt(), c.AnoATUAL));
    m.texto(u"ppExtenso"_s, cdsEstoque->fieldByName(u"VALOREXTENSO"_s).asString());
    report::DataSetPipeline estoque(u"PipeEstoque"_s, *cdsEstoque);
    m.pipeline(&estoque);
    m.imprime(parent);
}

void TdmModelo30_D277::ImprimirAnalitico(bool naoGuardam, bool ocultar, bool de2019, QWidget *parent)
{
    const anexos::ContextoImpressao &c = Contexto;
    anexos::ImpressaoModelo m(anexos::Familia::D277, c, recursoAnalitico(),
                              u"DEMONSTRATIVO DA MOVIMENTAÇÃO DOS BENS EM ALMOXARIFADO NO EXERCÍCIO"_s);
    if (!m.carregaLayout(ChaveAnalitico, false))
        return;
    m.declaracao(u"ppMemo2"_s, naoGuardam);
    // Runs once the layout has loaded, so a failed load leaves the dataset untouched. From here
    // on, a synthetic row held in cdsEstoque is replaced by the product rows.
    gera(true, de2019);
    const QString nome = dm->Retorna_Entidade(u"NOME"_s, c.CODEMP);
    m.texto(u"ppEntidade2"_s, nome);
    m.texto(u"ppEntidade3"_s, nome);
    m.texto(u"ppEndereco3"_s, dm->Retorna_Entidade(u"ENDERECO"_s, c.CODEMP));
    m.texto(u"ppCNPJ3"_s, dm->Retorna_Entidade(u"CNPJ"_s, c.CODEMP));
    m.texto(u"LReferencia2"_s, u"Período: "_s + c.DtInicio + u" até "_s + c.DtFim);
    m.texto(u"DtFinal3"_s, c.DataRef);
    m.texto(u"ppMes2"_s, anexos::rotuloMes(c.MesRef.toInt(), c.AnoATUAL));
    m.assinaturasPorRadio({u"ppRgAssinaturas2"_s, u"ppMemo2"_s, u"ppMemo9"_s, false, u"2"_s});
    // A product is hidden only if all six amounts are 0. An opening balance of 10 fully used up
    // has stock 0 but still prints, because it had movement. The two lines that gera leaves at 0
    // need no test.
    if (ocultar) {
        cdsEstoque->setFilter([](const data::ClientDataSet &d) {
            for (const char16_t *campo :
                 {u"SALDO_ANTERIOR", u"COMPRAS", u"DOACOES", u"REQUISICAO_USO", u"BAIXAS", u"VALORES_ESTOQUE"})
                if (!valor(d, campo).isZero())
                    return true;
            return false;
        });
        cdsEstoque->setFiltered(true);
    }
    report::DataSetPipeline estoque(u"PipeEstoque"_s, *cdsEstoque);
    m.pipeline(&estoque);
    m.imprime(parent);
    // The dataset outlives the print, so the filter is switched off for whoever reads it next.
    cdsEstoque->setFiltered(false);
}

// The filter goes off before closing, so a later generation does not start with hidden rows.
void TdmModelo30_D277::fecha()
{
    cdsEstoque->setFiltered(false);
    cdsEstoque->close();
}

namespace {

// The pointer is assigned explicitly because the constructor would leave it on an instance that
// already exists. The owner passed in becomes the Qt parent.
const anexos::RegistraPermanente permanente{u"TdmModelo30_D277"_s, [](QObject *owner) -> QObject * {
                                                auto *d = new TdmModelo30_D277(owner);
                                                dmModelo30_D277 = d;
                                                return d;
                                            }};

} // namespace

} // namespace kvo
