/*
 * Builds a seven-row table of FUNDEB education expenses and prints it as a court form. Imprimir
 * drives the run: it sets the captions, has abreDados create the rows and sum six amounts into
 * each through the working query CdsRel, then hands CdsRelatorio to the layout through a pipeline.
 * The constant tables at the top tie rows, stages and shares to SQL conditions, field names and
 * layout names by position, so they must change together. Contexto has to be set before abreDados
 * or Imprimir runs, because the sums and captions are taken from it.
 */
#include "courtreports/d285/TdmModelo12_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/d285/EstagiosDespesa.h"
#include "courtreports/d285/FiltrosFontes.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/PrintContext.h"

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

struct Linha
{
    int grupo;
    const char16_t *descricao;
    const char16_t *condicao; ///< on the sheet DESDIS B
};

// The NOT IN list of row 7 must name exactly the codes of rows 1 to 6. Subfunction 361 then counts
// in row 1 only and 272 in row 7 only; a code given its own row but left out of the list would be
// summed twice.
const Linha Linhas[] = {
    {1, u"361 - Ensino Fundamental", u"B.SUBFUNCAO = '361'"},
    {2, u"365 - Educação Infantil", u"B.SUBFUNCAO = '365'"},
    {3, u"366 - Educação Jovens e Adultos", u"B.SUBFUNCAO = '366'"},
    {4, u"367 - Educação Especial", u"B.SUBFUNCAO = '367'"},
    {5, u"122 - Administração Geral", u"B.SUBFUNCAO = '122'"},
    {6, u"306 - Alimentação", u"B.SUBFUNCAO = '306'"},
    {7, u"Outras Subfunções", u"B.SUBFUNCAO NOT IN ('361', '365', '366', '367', '122', '306')"},
};

// The amount fields by stage, share (a) then share (b).
const char16_t *const Campos[3][2] = {
    {u"EMPENHADO_REMU", u"EMPENHADO_OUTRAS"}, {u"LIQUIDADO_REMU", u"LIQUIDADO_OUTRAS"}, {u"PAGO_REMU", u"PAGO_OUTRAS"}};

// The position is the stage index shared with Campos, Nomes and SemParcela. Reordering one of them
// alone would print, say, paid amounts under the liquidated caption.
const anexos::Estagio Estagios[3] = {anexos::Estagio::Empenhado, anexos::Estagio::Liquidado, anexos::Estagio::Pago};

// The layout's names by stage: the share captions (a) and (b), the
// subtotals (a) and (b), the total a + b and the line of neither share.
struct NomesEstagio
{
    const char16_t *rotuloRemu, *rotuloOutras, *somaRemu, *somaOutras, *total, *semParcela;
};
const NomesEstagio Nomes[3] = {
    {u"lblRemEmpenhado60", u"lblOutEmpenhado40", u"SomaEmpenhadoRemu", u"SomaEmpenhadoOutras", u"VarTotalEmpenhado",
     u"TxtSemParcelaEmpenhado"},
    {u"lblRemLiquidado60", u"lblOutLiquidado40", u"SomaLiquidadoRemu", u"SomaLiquidadoOutras", u"VarTotalLiquidado",
     u"TxtSemParcelaLiquidado"},
    {u"lblRemPago60", u"lblOutPago40", u"SomaPagoRemu", u"SomaPagoOutras", u"VarTotalPago", u"TxtSemParcelaPago"},
};

QString s(const char16_t *t)
{
    // No length is passed, so the text must end in a null character, as the literals of the tables
    // do.
    return QString::fromUtf16(t);
}

// Reads a value the report engine calculated. A Decimal passes through exactly; any other type
// goes through double, where an empty or non-numeric variant becomes 0 and so adds nothing to a
// total.
Decimal decimal(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return Decimal::fromDouble(v.toDouble(), 2);
}

} // namespace

QString TdmModelo12_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo12_D285.xml"_s;
}

TdmModelo12_D285::Rotulos TdmModelo12_D285::rotulos(int exercicio)
{
    // The same two conditions select the remuneration and the other share in
    // every exercise; the captions give the share the law of the exercise
    // sets (60/40 up to 2020, 70/30 from 2021), as the court's form does.
    if (exercicio <= 2020)
        return {u"Remuneração do Magistério (60%) - (a)"_s, u"Outras Despesas (40%) (b)"_s};
    return {u"Remuneração do Magistério (70%) - (a)"_s, u"Outras Despesas (30%) (b)"_s};
}

TdmModelo12_D285::TdmModelo12_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo12_D285"_s);
    CdsRelatorio = new data::ClientDataSet(this);
    CdsRelatorio->setObjectName(u"CdsRelatorio"_s);
    QList<data::FieldDef> campos{data::FieldDef(u"GRUPO"_s, data::FieldType::Integer),
                                 data::FieldDef(u"DESCRICAO"_s, data::FieldType::String, 100)};
    // The amount fields are created from Campos itself, so each name that CalculaLinha looks up
    // exists in the table.
    for (const auto &estagio : Campos)
        for (const char16_t *campo : estagio)
            campos << data::FieldDef::decimal(s(campo), 18, 2);
    CdsRelatorio->fieldDefs() = campos;
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
}

TdmModelo12_D285::~TdmModelo12_D285() = default;

void TdmModelo12_D285::CriaLinhas()
{
    // Closing first lets the same object be filled again, since createDataSet then starts from no
    // rows.
    CdsRelatorio->close();
    CdsRelatorio->createDataSet();
    // Only GRUPO and DESCRICAO are given here; the six amounts stay empty until CalculaLinha
    // writes them.
    for (const Linha &l : Linhas)
        CdsRelatorio->appendRecord({l.grupo, s(l.descricao)});
    CdsRelatorio->setIndexFieldNames(u"GRUPO"_s);
}

// Works on the row where `linhas` already stands and does not move it. The row condition is joined
// to each share condition, and each stage is summed separately, which makes six sums a row.
void TdmModelo12_D285::CalculaLinha(data::ClientDataSet &linhas, int grupo)
{
    const Linha *linha = nullptr;
    for (const Linha &l : Linhas)
        if (l.grupo == grupo)
            linha = &l;
    // An unknown group leaves the row as it was, before edit() is reached.
    if (!linha)
        return;
    const anexos::SomasEstagio somas(*CdsRel, Contexto, anexos::EscopoDespesa::Educacao);
    const QString partes[2] = {TFiltrosFontes::FundebRemuneracao60(Apelido::A, Apelido::B),
                               TFiltrosFontes::FundebOutrasDespesas40(Apelido::A, Apelido::B)};
    linhas.edit();
    // For group 2 with e = 1 and p = 0, LIQUIDADO_REMU gets the liquidated sum of B.SUBFUNCAO =
    // '365' AND the remuneration condition. Both texts go into one arg() call, which substitutes
    // in a single pass, so a percent sign inside a condition is not taken for a placeholder.
    for (int e = 0; e < 3; ++e)
        for (int p = 0; p < 2; ++p)
            linhas.fieldByName(s(Campos[e][p]))
                .setAsDecimal(somas.soma(Estagios[e], u"%1 AND %2"_s.arg(s(linha->condicao), partes[p])));
    linhas.post();
}

void TdmModelo12_D285::abreDados()
{
    CriaLinhas();
    // Editing during the walk keeps the row order, because the index is on GRUPO and CalculaLinha
    // writes amounts only.
    for (CdsRelatorio->first(); !CdsRelatorio->eof(); CdsRelatorio->next())
        CalculaLinha(*CdsRelatorio, CdsRelatorio->fieldByName(u"GRUPO"_s).asInteger());
    CdsRelatorio->first();
    // Every subfunction: the rows of neither share are in no row above.
    const anexos::SomasEstagio somas(*CdsRel, Contexto, anexos::EscopoDespesa::Educacao);
    SemParcela = somas.tres(TFiltrosFontes::NenhumaParcelaFundeb(Apelido::A, Apelido::B));
}

void TdmModelo12_D285::AjustaRotulos(anexos::ImpressaoModelo &m) const
{
    const Rotulos r = rotulos(Contexto.exercicio());
    for (const NomesEstagio &n : Nomes) {
        m.texto(s(n.rotuloRemu), r.remuneracao);
        m.texto(s(n.rotuloOutras), r.outras);
    }
}

void TdmModelo12_D285::Imprimir(QWidget *parent)
{
    const QString titulo = u"QUADRO D.1 - MODELO 12 - DESPESAS REALIZADAS COM O FUNDEB"_s;
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(), titulo);
    AjustaRotulos(m);
    m.texto(u"lblTit"_s, titulo);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    // Has to come before the loop below, which prints SemParcela.
    abreDados();
    for (int e = 0; e < 3; ++e) {
        m.texto(s(Nomes[e].semParcela), anexos::valor285(QVariant::fromValue(SemParcela[std::size_t(e)])));
        m.componente(s(Nomes[e].somaRemu));
        m.componente(s(Nomes[e].somaOutras));
        m.componente(s(Nomes[e].total));
    }
    m.moldura285();
    // TOTAL A + B: the two subtotals of each stage.
    m.relatorio().registerHandler(u"SummaryBeforePrint"_s, [](report::PrintContext &ctx) {
        // Each total is added from the two subtotals the report has just calculated: 700.00 in (a)
        // and 300.00 in (b) give 1000.00.
        for (const NomesEstagio &n : Nomes)
            ctx.setValue(s(n.total), QVariant::fromValue(decimal(ctx.calcValue(s(n.somaRemu))) +
                                                         decimal(ctx.calcValue(s(n.somaOutras)))));
    });
    // The pipeline is a local object passed by address, so printing must finish before this
    // function returns, and the table stays open until then.
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRelatorio);
    m.pipeline(&rel);
    m.imprime(parent);
    CdsRelatorio->close();
    CdsRel->close();
}

TFrmModelo12_D285::TFrmModelo12_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 12"_s, contexto, parent)
{
    setObjectName(u"FrmModelo12_D285"_s);
    adicionaParidade();
}

TFrmModelo12_D285::~TFrmModelo12_D285() = default;

bool TFrmModelo12_D285::imprime()
{
    return anexos::imprimeComDeclaracao(this, _dmModelo12_D285);
}

namespace {

// Constructed during static initialisation, so the form is registered without an explicit call.
const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo12_D285>(u"TFrmModelo12_D285"_s)};

} // namespace

} // namespace kvo
