/*
 * Turns the chosen grouping captions and the rows of the analysis into a grouped report. Captions
 * become report fields, and those fields drive both the group breaks set on the layout and the
 * order of the rows. The report object keeps the grouping and hands the sorted rows to its
 * pipeline, which reads a field from the current row when asked. MontaAgrupamento has to run
 * before defineLinhas, because the rows are sorted by the index it stores.
 */
#include "reports/restos/RelatorioRestos.h"

#include "reports/engine/preview/ConfiguraRelatorio.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Q_INIT_RESOURCE declares a function of its own, so it has to be expanded outside any namespace;
// inside kvo::restos it would refer to a symbol that does not exist.
static void iniciaRecursos()
{
    Q_INIT_RESOURCE(reports_layouts);
}

namespace kvo::restos {

namespace {

const QList<QPair<QString, QString>> &tabela()
{
    static const QList<QPair<QString, QString>> t{
        {u"Entidade"_s, u"EMPRESA"_s},
        {u"Ficha"_s, u"FICHA"_s},
        {u"Poder"_s, u"PODER"_s},
        {u"Orgão"_s, u"ORGAO"_s},
        {u"Unidade"_s, u"UNIDADE"_s},
        {u"Função"_s, u"FUNCAO"_s},
        {u"SubFunção"_s, u"SUBFUNCAO"_s},
        {u"Programa"_s, u"PROGRAMA"_s},
        {u"Proj.Atividade"_s, u"PROJATIV"_s},
        {u"Func. Prog."_s, u"CFPRO"_s},
        {u"Categoria"_s, u"CATEGORIA"_s},
        {u"Grupo"_s, u"GRUPO"_s},
        {u"Modalidade"_s, u"MODALIDADE"_s},
        {u"Elemento"_s, u"ELEMENTO"_s},
        {u"Catec"_s, u"CATEC"_s},
        {u"Fonte Grupo Emp."_s, u"FONGRUPO"_s},
        {u"Fonte Codigo Emp."_s, u"FONCODIGO"_s},
        {u"Fonte Detalh. Emp."_s, u"FONRO"_s},
        {u"CA Grupo Emp."_s, u"VINGRUPO"_s},
        {u"CA Codigo Emp."_s, u"VINCODIGO"_s},
        {u"Fornecedor"_s, u"NOME"_s},
        {u"Ano do Resto"_s, u"ANO_RESTO"_s},
    };
    return t;
}

// As text "10" would sort before "9", so these fields are compared as integers. NEMPG is among
// them because it closes every non-empty index.
bool numerico(const QString &campo)
{
    return campo == u"EMPRESA"_s || campo == u"FICHA"_s || campo == u"ANO_RESTO"_s || campo == u"NEMPG"_s ||
           campo == u"FONRO"_s;
}

} // namespace

const QStringList &captionsAgrupamento()
{
    static const QStringList c = [] {
        QStringList r;
        for (const auto &[caption, campo] : tabela())
            r << caption;
        return r;
    }();
    return c;
}

QString RetornaCampoAgrupamento(const QString &caption)
{
    // The match is exact, case and accents included: "Orgão" gives ORGAO, "orgao" gives an empty
    // field.
    for (const auto &[c, campo] : tabela())
        if (c == caption)
            return campo;
    return {};
}

Agrupamento montaAgrupamento(const QStringList &captions)
{
    Agrupamento a;
    // The position of a caption is its level; entries after the sixth are ignored. A blank or
    // unknown caption leaves its level blank without shifting the others: {"Poder", "", "Ficha"}
    // fills levels 1 and 3 and gives the index PODER, FICHA, NEMPG.
    for (int k = 0; k < 6 && k < captions.size(); ++k) {
        a.campos[size_t(k)] = RetornaCampoAgrupamento(captions[k]);
        a.captions[size_t(k)] = captions[k];
        if (!a.campos[size_t(k)].isEmpty())
            a.indice << a.campos[size_t(k)];
    }
    if (!a.indice.isEmpty())
        a.indice << u"NEMPG"_s;
    return a;
}

void ordena(std::vector<LinhaResto> &linhas, const QStringList &indice)
{
    if (indice.isEmpty())
        return;
    const std::vector<size_t> pos = ordemDasLinhas(linhas, indice, numerico);
    std::vector<LinhaResto> ordenadas;
    ordenadas.reserve(linhas.size());
    for (const size_t p : pos)
        ordenadas.push_back(std::move(linhas[p]));
    linhas = std::move(ordenadas);
}

PipelineRestos::PipelineRestos(QString userName)
    : Pipeline(std::move(userName))
{
    const QStringList &campos = AnaliseRestos::camposRelatorio();
    // Readers and name index share the position in camposRelatorio(), which is also the order of
    // fieldNames(). Names are stored in upper case so that fieldIndex finds them in any case.
    for (int i = 0; i < campos.size(); ++i) {
        m_leitores.push_back(AnaliseRestos::leitor(campos[i]));
        m_indice.insert(campos[i].toUpper(), i);
    }
}

void PipelineRestos::defineLinhas(std::vector<LinhaResto> linhas)
{
    m_linhas = std::move(linhas);
    m_pos = 0;
}

int PipelineRestos::fieldIndex(const QString &name) const
{
    return m_indice.value(name.toUpper(), -1);
}

QVariant PipelineRestos::value(int fieldIndex) const
{
    // Past the last row, or for the -1 that fieldIndex gives for an unknown name, the value is
    // invalid. The sign is tested before the cast to size_t.
    if (m_pos >= m_linhas.size() || fieldIndex < 0 || size_t(fieldIndex) >= m_leitores.size())
        return {};
    return m_leitores[size_t(fieldIndex)](m_linhas[m_pos]);
}

QString nomeLayout(const QString &estado)
{
    return estado.trimmed() == u"QZ"_s ? u"Relatorio_Agrup_SIGFISQZ"_s : u"Relatorio_Agrup"_s;
}

RelatorioRestos::RelatorioRestos(const QString &estado)
    : PipeRel(u"PipeRel"_s)
    , m_qz(nomeLayout(estado) != u"Relatorio_Agrup"_s)
{
    // The layouts must be registered before fromResource looks for one.
    iniciaRecursos();
    Relatorio = report::Report::fromResource(u":/reports/layouts/"_s + nomeLayout(estado) + u".xml"_s);
    Relatorio.addPipeline(&PipeRel);
}

// Blank levels are erased from the layout itself and do not come back, so a report object takes
// one grouping.
void RelatorioRestos::MontaAgrupamento(const Agrupamento &agrupamento)
{
    m_agrupamento = agrupamento;
    // Used to see whether a level has a name field: PODER has PODERNOME, but there is no
    // FICHANOME, so a FICHA level gets an empty one.
    const QStringList &campos = AnaliseRestos::camposRelatorio();
    auto &grupos = Relatorio.layout().groups;
    int maisFundo = 0;
    for (int k = 1; k <= 6; ++k) {
        const QString campo = agrupamento.campos[size_t(k - 1)];
        report::Group *g = Relatorio.group(u"Grupo%1"_s.arg(k));
        if (!g)
            continue;
        if (campo.isEmpty())
            continue;
        maisFundo = k;
        g->breakField = campo;
        if (auto *c = Relatorio.component(u"DBNivel%1"_s.arg(k)))
            c->field = campo;
        // A level without a name field prints an empty name column.
        if (auto *c = Relatorio.component(u"MemoNivel%1"_s.arg(k)))
            c->field = campos.contains(campo + u"NOME"_s) ? campo + u"NOME"_s : QString();
        Relatorio.setText(u"LblNivel%1"_s.arg(k), agrupamento.captions[size_t(k - 1)]);
    }
    // The levels without a field print no group; of the separator lines
    // only that of the deepest level shows.
    for (int k = 1; k <= 6; ++k)
        if (k != maisFundo && maisFundo > 0)
            Relatorio.setVisible(u"LinhaNivel%1"_s.arg(k), false);
    // Only Grupo1 to Grupo6 can go, each when its level is blank; groups with other names stay.
    std::erase_if(grupos, [&](const report::Group &g) {
        for (int k = 1; k <= 6; ++k)
            if (g.name == u"Grupo%1"_s.arg(k))
                return agrupamento.campos[size_t(k - 1)].isEmpty();
        return false;
    });
}

void RelatorioRestos::defineTitulo(const QString &titulo)
{
    Relatorio.setText(m_qz ? u"TIT_AGRUP_QZ"_s : u"TIT_AGRUP"_s, titulo);
}

void RelatorioRestos::defineLinhas(std::vector<LinhaResto> linhas)
{
    // Without a stored index the rows keep the order they came in, and the rows of one group could
    // lie apart.
    ordena(linhas, m_agrupamento.indice);
    PipeRel.defineLinhas(std::move(linhas));
}

void RelatorioRestos::preparaCabecalho(int empresa)
{
    gerencial::PreparaCabecalho(Relatorio, m_cabecalho, empresa);
    if (!m_qz)
        Relatorio.setVisible(u"ImgLogo"_s, true);
}

report::ReportOutcome RelatorioRestos::imprime(const QString &arquivoPdf, QWidget *parent)
{
    return ConfiguraRelatorio(Relatorio, arquivoPdf, parent);
}

} // namespace kvo::restos
