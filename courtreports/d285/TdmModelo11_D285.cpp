/*
 * Builds a grid of education expenses, with subfunctions as rows and classes of resource source as
 * columns, for three tables that differ only in their Quadro constant. calcula creates the sums
 * object, then the empty rows, then fills each cell with one sum whose condition joins a row
 * condition and a column condition. Imprimir sets the texts, runs calcula and prints CdsRelatorio.
 * The forms are thin: each hands its own module pointer to the shared print helper.
 */
#include "courtreports/d285/TdmModelo11_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/d285/FiltrosFontes.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// The subfunctions of rows 1 to 9, in row order; row 10 takes the others.
const char16_t *const Subfuncoes[] = {u"361", u"362", u"363", u"364", u"365", u"366", u"367", u"122", u"306"};

// Indexed by row number minus one, in the order of Subfuncoes, with the remaining subfunctions as
// the tenth entry. A change of order in one array has to be made in the other.
const char16_t *const Descricoes[] = {
    u"361 - Ensino Fundamental", u"362 - Ensino Médio",        u"363 - Ensino Profissional",
    u"364 - Ensino Superior",    u"365 - Educação Infantil",   u"366 - Educação Jovens e Adultos",
    u"367 - Educação Especial",  u"122 - Administração Geral", u"306 - Alimentação",
    u"Outras Subfunções",
};

// Must keep the order of the enum Coluna: CalculaLinha uses one index for both the field name and
// the column's condition. The names are also the field names of CdsRelatorio.
const char16_t *const NomesColunas[] = {u"TRANSF", u"FUNDEB", u"ROYALTIES", u"FNDE", u"DEMAIS"};

// The modules keep a reference to their Quadro, not a copy, so these constants need static
// storage. The values follow the member order of the struct.
const TdmModelo11_D285::Quadro QuadroC1{
    u"dmModelo11C1_D285",
    anexos::Estagio::Empenhado,
    u"QUADRO C.1 - MODELO 11 - DESPESAS EMPENHADAS NA EDUCAÇÃO",
    u"MODELO 11.A - DESPESAS EMPENHADAS NA EDUCAÇÃO",
    u"DESPESAS EMPENHADAS NA MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE - FUNÇÃO 12",
    true,
};
const TdmModelo11_D285::Quadro QuadroC2{
    u"dmModelo11C2_D285",
    anexos::Estagio::Liquidado,
    u"QUADRO C.2 - MODELO 11 - DESPESAS LIQUIDADAS NA EDUCAÇÃO",
    u"MODELO 11.B - DESPESAS LIQUIDADAS NA EDUCAÇÃO",
    u"DESPESAS LIQUIDADAS NA MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE - FUNÇÃO 12",
    false,
};
const TdmModelo11_D285::Quadro QuadroC3{
    u"dmModelo11C3_D285",
    anexos::Estagio::Pago,
    u"QUADRO C.3 - MODELO 11 - DESPESAS PAGAS NA EDUCAÇÃO",
    u"MODELO 11.C - DESPESAS PAGAS NA EDUCAÇÃO",
    u"DESPESAS PAGAS NA  MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE - FUNÇÃO 12",
    false,
};

} // namespace

QString TdmModelo11_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo11_D285.xml"_s;
}

// CalculaLinha joins the result to the row condition with AND, so a condition containing OR at its
// top level needs its own parentheses.
QString TdmModelo11_D285::condicaoColuna(Coluna coluna)
{
    constexpr Apelido A = Apelido::A, B = Apelido::B;
    switch (coluna) {
    case TRANSF:
        return TFiltrosFontes::Impostos(A, B);
    case FUNDEB:
        return TFiltrosFontes::Fundeb(A, B);
    // IS NOT TRUE also accepts an unknown result: if a null makes the other four conditions null,
    // the row still counts here, whereas a plain NOT would lose it.
    case ROYALTIES:
        // One column per expense: the local source "04" only where no other
        // class takes the row.
        return u" (%1 AND ((%2 OR %3 OR %4 OR %5) IS NOT TRUE)) "_s.arg(
            TFiltrosFontes::Royalties(A, B), TFiltrosFontes::Impostos(A, B), TFiltrosFontes::Fundeb(A, B),
            TFiltrosFontes::Fnde(A, B), TFiltrosFontes::Demais(A, B));
    case FNDE:
        return TFiltrosFontes::Fnde(A, B);
    case DEMAIS:
        return TFiltrosFontes::Demais(A, B);
    }
    // Reached only with a number cast to Coluna that is none of the five values; it ends the
    // program.
    qFatal("Coluna desconhecida: %d", int(coluna));
}

QString TdmModelo11_D285::condicaoLinha(int grupo)
{
    Q_ASSERT(grupo >= 1 && grupo <= Linhas);
    // Row 1 gives '361' and row 9 gives '306'. Row 10 excludes all nine listed codes, so a code
    // added to the array leaves the last row by itself.
    if (grupo < Linhas)
        return u"B.SUBFUNCAO = '%1'"_s.arg(QStringView(Subfuncoes[grupo - 1]));
    QStringList todas;
    for (const char16_t *s : Subfuncoes)
        todas << u"'%1'"_s.arg(QStringView(s));
    return u"B.SUBFUNCAO NOT IN (%1)"_s.arg(todas.join(u", "_s));
}

QString TdmModelo11_D285::descricaoLinha(int grupo)
{
    // The assertion is active only in debug builds, so callers have to keep to the range
    // themselves.
    Q_ASSERT(grupo >= 1 && grupo <= Linhas);
    return QString::fromUtf16(Descricoes[grupo - 1]);
}

TdmModelo11_D285::TdmModelo11_D285(const Quadro &quadro, QObject *parent)
    : QObject(parent)
    , m_quadro(quadro)
{
    setObjectName(QString::fromUtf16(quadro.objeto));
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
    CdsRelatorio = new data::ClientDataSet(this);
    CdsRelatorio->setObjectName(u"CdsRelatorio"_s);
    // The field order is a contract with CriaLinhas, which appends its values by position.
    data::FieldDefs defs = {data::FieldDef(u"GRUPO"_s, data::FieldType::Integer),
                            data::FieldDef(u"DESCRICAO"_s, data::FieldType::String, 100)};
    for (const char16_t *c : NomesColunas)
        defs.append(data::FieldDef::decimal(QString::fromUtf16(c), 18, 2));
    defs.append(data::FieldDef::decimal(u"TOTAL"_s, 18, 2));
    CdsRelatorio->fieldDefs() = defs;
}

TdmModelo11_D285::~TdmModelo11_D285() = default;

void TdmModelo11_D285::CriaLinhas()
{
    CdsRelatorio->close();
    CdsRelatorio->createDataSet();
    CdsRelatorio->emptyDataSet();
    for (int grupo = 1; grupo <= Linhas; ++grupo) {
        QVariantList linha{grupo, descricaoLinha(grupo)};
        // The bound is inclusive on purpose: five class columns plus TOTAL make six empty amounts,
        // and with GRUPO and DESCRICAO the eight fields are complete.
        for (int i = 0; i <= Colunas; ++i)
            linha << QVariant();
        CdsRelatorio->appendRecord(linha);
    }
}

// Needs m_somas, which is null until calcula has created it; the same therefore holds for
// CalculaLinha.
Decimal TdmModelo11_D285::soma(const QString &condicao) const
{
    return m_somas->soma(m_quadro.estagio, condicao);
}

// Runs one sum per column for the row the dataset stands on. The caller must have moved to the row
// of this grupo, because only the condition depends on the number.
void TdmModelo11_D285::CalculaLinha(data::ClientDataSet &linhas, int grupo)
{
    const QString linha = condicaoLinha(grupo);
    linhas.edit();
    Decimal total;
    for (int c = 0; c < Colunas; ++c) {
        const Decimal valor = soma(u"%1 AND %2"_s.arg(linha, condicaoColuna(Coluna(c))));
        linhas.fieldByName(QString::fromUtf16(NomesColunas[c])).setAsDecimal(valor);
        // The total is added up from the five cells, not queried, so expenses of no class stay out
        // of it. Cells of 100, 250, 0, 30 and 20 give 400.
        total += valor;
    }
    linhas.fieldByName(u"TOTAL"_s).setAsDecimal(total);
    linhas.post();
}

void TdmModelo11_D285::calcula()
{
    // Created anew on each run, so the sums use the period and entity now in Contexto.
    m_somas = std::make_unique<anexos::SomasEstagio>(*CdsRel, Contexto, anexos::EscopoDespesa::Educacao);
    CriaLinhas();
    // Sorts the rows by number. Only amounts are edited in the loop, never GRUPO, so posting a row
    // doesn't move it and the loop visits each one once.
    CdsRelatorio->setIndexFieldNames(u"GRUPO"_s);
    for (CdsRelatorio->first(); !CdsRelatorio->eof(); CdsRelatorio->next())
        CalculaLinha(*CdsRelatorio, CdsRelatorio->fieldByName(u"GRUPO"_s).asInteger());
    CdsRelatorio->first();
    // Has no row condition, so it covers every subfunction within the education scope.
    SemClasse = soma(TFiltrosFontes::NenhumaClasse(Apelido::A, Apelido::B));
}

void TdmModelo11_D285::Imprimir(QWidget *parent)
{
    const QString semQuadro = QString::fromUtf16(m_quadro.semQuadro);
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(), semQuadro);
    m.titulo285(QString::fromUtf16(m_quadro.comQuadro), semQuadro);
    m.texto(u"lblSubtitulo"_s, QString::fromUtf16(m_quadro.subtitulo));
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    m.visivel(u"LblObs1"_s, m_quadro.observacoes);
    m.visivel(u"LblObs2"_s, m_quadro.observacoes);
    calcula();
    // Has to come after calcula, which sets SemClasse.
    m.texto(u"TxtSemClasse"_s, anexos::valor285(QVariant::fromValue(SemClasse)));
    m.moldura285();
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRelatorio);
    m.pipeline(&rel);
    m.imprime(parent);
    // Only the working query is closed; the finished rows stay in CdsRelatorio until CriaLinhas
    // rebuilds them.
    CdsRel->close();
}

TdmModelo11C1_D285::TdmModelo11C1_D285(QObject *parent)
    : TdmModelo11_D285(QuadroC1, parent)
{}

TdmModelo11C2_D285::TdmModelo11C2_D285(QObject *parent)
    : TdmModelo11_D285(QuadroC2, parent)
{}

TdmModelo11C3_D285::TdmModelo11C3_D285(QObject *parent)
    : TdmModelo11_D285(QuadroC3, parent)
{}

// The three forms share caption and declaration choice; only the object name differs.
TFrmModelo11_D285::TFrmModelo11_D285(const QString &nome, const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 11"_s, contexto, parent)
{
    setObjectName(nome);
    adicionaParidade();
}

TFrmModelo11C1_D285::TFrmModelo11C1_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : TFrmModelo11_D285(u"FrmModelo11C1_D285"_s, contexto, parent)
{}

bool TFrmModelo11C1_D285::imprime()
{
    // The pointer's type tells the template which module, and so which table, to print.
    return imprimeTabela(_dmModelo11C1_D285);
}

TFrmModelo11C2_D285::TFrmModelo11C2_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : TFrmModelo11_D285(u"FrmModelo11C2_D285"_s, contexto, parent)
{}

bool TFrmModelo11C2_D285::imprime()
{
    return imprimeTabela(_dmModelo11C2_D285);
}

TFrmModelo11C3_D285::TFrmModelo11C3_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : TFrmModelo11_D285(u"FrmModelo11C3_D285"_s, contexto, parent)
{}

bool TFrmModelo11C3_D285::imprime()
{
    return imprimeTabela(_dmModelo11C3_D285);
}

namespace {

// One registration per table, each under its own form class name, since the tables are printed
// separately.
const anexos::RegistraModelo registroC1{anexos::formulario285<TFrmModelo11C1_D285>(u"TFrmModelo11C1_D285"_s)};
const anexos::RegistraModelo registroC2{anexos::formulario285<TFrmModelo11C2_D285>(u"TFrmModelo11C2_D285"_s)};
const anexos::RegistraModelo registroC3{anexos::formulario285<TFrmModelo11C3_D285>(u"TFrmModelo11C3_D285"_s)};

} // namespace

} // namespace kvo
