/*
 * Builds the grouped revenue comparison from choices that the caller leaves in public fields.
 * monta checks them, maps the captions of List_Destino to key expressions, and groups the amounts
 * per sheet in a single select. The last field chosen also supplies the group's name and the join
 * that name needs. The rows land in CdsRelatorio, which Relatorio reads, and Imprimir prints only
 * when monta returns an empty text.
 */
#include "reports/TDmCompReceitaAgrupada.h"

#include "core/Decimal.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"

namespace kvo {

namespace {

const QString Chave = QStringLiteral("DmCompReceitaAgrupada");

// A grouping field: its caption, its part of the group key, the name it
// gives when it is the last field, and the name table that name comes from.
struct CampoAgrupamento
{
    QString legenda;
    // Uses B alone, because the join of a field that is not the last one never reaches the
    // statement.
    QString chave;
    QString nome;
    // Every join uses the alias A, which cannot clash since only the last field's join is added. A
    // name table must hold one row per joined code: a second row would repeat the sheet's amounts.
    QString juncao;
};

// Built at the first call and kept for the whole run, so the pointers that campo hands out stay
// valid.
const QList<CampoAgrupamento> &campos()
{
    // The key's parts are as wide as their columns, so that no group key is
    // ever cut into a look-alike of another.
    static const QList<CampoAgrupamento> c{
        {QStringLiteral("Ficha"), QStringLiteral("CAST(B.FICHA AS VARCHAR(11))"),
         QStringLiteral("CAST('' AS VARCHAR(1))"), QString()},
        {QString::fromUtf8("Código Receita"), QStringLiteral("COALESCE(B.CODRE, '')"), QStringLiteral("A.NOMRE"),
         QStringLiteral("LEFT JOIN RECTAB A ON A.CODRE = B.CODRE")},
        {QString::fromUtf8("Aplicação Grupo"), QStringLiteral("COALESCE(B.VINGRUPO, '')"),
         QStringLiteral("A.VINGRUPONOME"), QStringLiteral("LEFT JOIN VINGRUPO A ON A.VINGRUPO = B.VINGRUPO")},
        {QString::fromUtf8("Aplicação Código"), QStringLiteral("COALESCE(B.VINCODIGO, '')"),
         QStringLiteral("A.VINCODIGONOME"),
         QStringLiteral("LEFT JOIN VINCODIGO A ON A.VINGRUPO = B.VINGRUPO AND A.VINCODIGO = B.VINCODIGO")},
        {QStringLiteral("Fonte Grupo"), QStringLiteral("COALESCE(B.FONGRUPO, '')"), QStringLiteral("A.FONGRUPODESC"),
         QStringLiteral("LEFT JOIN FONGRUPO A ON A.FONGRUPO = B.FONGRUPO")},
        {QString::fromUtf8("Fonte Código"), QStringLiteral("COALESCE(B.FONCODIGO, '')"),
         QStringLiteral("A.FONCODIGODESC"), QStringLiteral("LEFT JOIN FONCODIGO A ON A.FONCODIGO = B.FONCODIGO")},
    };
    return c;
}

const CampoAgrupamento *campo(const QString &legenda)
{
    for (const auto &c : campos())
        if (c.legenda == legenda)
            return &c;
    return nullptr;
}

} // namespace

// The column order is the order in which monta passes the values to addRow.
TDmCompReceitaAgrupada::TDmCompReceitaAgrupada(QObject *owner)
    : QObject(owner)
    , Relatorio(gerencial::LayoutGerencial(Chave))
    , CdsRelatorio(QStringLiteral("PipeRelatorio"),
                   {QStringLiteral("GRUPO"), QStringLiteral("NOME"), QStringLiteral("ORCADA_INICIAL"),
                    QStringLiteral("ORCADA_ATUAL"), QStringLiteral("MES"), QStringLiteral("ACUMULADO"),
                    QStringLiteral("TOTAL")})
{
    setObjectName(Chave);
    Relatorio.addPipeline(&CdsRelatorio);
}

TDmCompReceitaAgrupada::~TDmCompReceitaAgrupada() = default;

QStringList TDmCompReceitaAgrupada::camposAgrupamento()
{
    QStringList r;
    for (const auto &c : campos())
        r << c.legenda;
    return r;
}

// Runs in a fixed order: checks, statement, layout, rows, then titles and header. Each return
// before the end carries a text that is not empty, and CdsRelatorio then has no rows, as it is
// cleared at the start.
QString TDmCompReceitaAgrupada::monta()
{
    CdsRelatorio.clear();
    const gerencial::EscolhaEscopo escopo{REntidade, EditEmpresa, EdGrupo};
    const gerencial::ChecagemComparativo checagem =
        gerencial::VerificaComparativo(List_Destino, DataInicial, DataFinal, escopo, QStringLiteral("B.EMPRESA"));
    if (!checagem.recusa.isEmpty())
        return checagem.recusa;
    const gerencial::Periodo &periodo = checagem.periodo;
    const gerencial::CondicaoEscopo &entidades = checagem.entidades;

    QStringList chave;
    const CampoAgrupamento *ultimo = nullptr;
    // Every field adds a part to the key, but only the last one stays in ultimo for the name and
    // the join. At least one entry is needed, since ultimo is used right after.
    for (const QString &legenda : List_Destino) {
        ultimo = campo(legenda);
        if (!ultimo)
            return QStringLiteral("Campo de agrupamento desconhecido: ") + legenda;
        chave << ultimo->chave;
    }
    // The same text goes into both SELECT and GROUP BY, which have to agree. "Fonte Grupo" then
    // "Ficha" gives COALESCE(B.FONGRUPO, '') || '-' || CAST(B.FICHA AS VARCHAR(11)), a key such as
    // "01-25".
    const QString grupo = chave.join(QStringLiteral(" || '-' || "));
    // A code with no row in its name table comes out of the LEFT JOIN with a null name; its
    // amounts still count.
    const QString nome = QStringLiteral("COALESCE(") + ultimo->nome + QStringLiteral(", '')");

    FiltroSql filtro;
    if (REntidade == gerencial::Entidade)
        filtro.junta(entidades.filtro);
    // This condition can rely on B and C; the alias A is there only when the last field brings a
    // join.
    filtro.junta(ENS);
    // A condition is needed only when exactly one kind is ticked. Both ticked, or neither, reads
    // all sheets.
    if (Orc != Extra)
        gerencial::JuntaCondicao(filtro, QStringLiteral("B.EXTRA = :EXTRA"), QStringLiteral("EXTRA"),
                                 Orc ? QStringLiteral("N") : QStringLiteral("S"));
    using gerencial::JuntaSePreenchido;
    // The VIN codes match by their beginning, the FON codes below by the whole value.
    JuntaSePreenchido(filtro, QStringLiteral("B.VINGRUPO STARTING WITH :VINGRUPO"), QStringLiteral("VINGRUPO"),
                      EdVingrupo);
    JuntaSePreenchido(filtro, QStringLiteral("B.VINCODIGO STARTING WITH :VINCODIGO"), QStringLiteral("VINCODIGO"),
                      EdVincodigo);
    JuntaSePreenchido(filtro, QStringLiteral("B.FONINDUSO = :FONINDUSO"), QStringLiteral("FONINDUSO"), EdIduso);
    JuntaSePreenchido(filtro, QStringLiteral("B.FONGRUPO = :FONGRUPO"), QStringLiteral("FONGRUPO"), EdFRG);
    JuntaSePreenchido(filtro, QStringLiteral("B.FONCODIGO = :FONCODIGO"), QStringLiteral("FONCODIGO"), EdFRC);
    if (REntidade == gerencial::Grupo)
        filtro.junta(entidades.filtro);
    // The code in the mask's own shape: each blank position matches any
    // one character; a mask without any digit typed filters nothing.
    const QString padrao = gerencial::PadraoMascara(CodRe.trimmed());
    // The pattern may match anywhere in the code. The test comes first because "%%" would still
    // drop the sheets with a null CODRE.
    if (!padrao.isEmpty())
        gerencial::JuntaCondicao(filtro, QStringLiteral("B.CODRE LIKE :CODRE"), QStringLiteral("CODRE"),
                                 QStringLiteral("%") + padrao + QStringLiteral("%"));

    // The inner join leaves out sheets that are missing from RECDIS. ORDER BY 1 sorts by the group
    // key.
    sql = QStringLiteral("SELECT ") + grupo + QStringLiteral(" AS GRUPO, ") + nome +
          QStringLiteral(" AS NOME, SUM(C.ORCADA_INICIAL) AS ORCADA_INICIAL, SUM(C.ORCADA_ATUAL) AS ORCADA_ATUAL, "
                         "SUM(C.MES) AS MES, SUM(C.ATUAL) AS ACUMULADO "
                         "FROM RECEITA_NIVEL(:DTINI, :DTFIM) C JOIN RECDIS B ON B.FICHA = C.FICHA ") +
          ultimo->juncao + (filtro.vazio() ? QString() : QStringLiteral(" WHERE ") + filtro.condicao) +
          QStringLiteral(" GROUP BY ") + grupo + QStringLiteral(", ") + nome + QStringLiteral(" ORDER BY 1");
    // A fresh list replaces the values of an earlier run before the filter adds its own.
    parametros = data::Params{{QStringLiteral("DTINI"), periodo.inicio}, {QStringLiteral("DTFIM"), periodo.fim}};
    filtro.vincula(parametros);

    // The blank text counts as a refusal for the caller, unlike an empty one.
    if (!gerencial::CarregaLayoutPadrao(Chave, Relatorio))
        return QStringLiteral(" ");

    data::ClientDataSet cds;
    cds.setConnection(dm->Conexao);
    cds.setCommandText(sql);
    cds.params() = parametros;
    cds.open();
    for (cds.first(); !cds.eof(); cds.next()) {
        auto valor = [&cds](const char *c) { return cds.fieldByName(QString::fromLatin1(c)).asDecimal(); };
        // The last value is the TOTAL column: with ORCADA_ATUAL 5000 and ACUMULADO 3200 it is
        // 1800, and it turns negative once more is collected than budgeted.
        CdsRelatorio.addRow({cds.fieldByName(QStringLiteral("GRUPO")).asString().trimmed(),
                             cds.fieldByName(QStringLiteral("NOME")).asString().trimmed(),
                             QVariant::fromValue(valor("ORCADA_INICIAL")), QVariant::fromValue(valor("ORCADA_ATUAL")),
                             QVariant::fromValue(valor("MES")), QVariant::fromValue(valor("ACUMULADO")),
                             QVariant::fromValue(valor("ORCADA_ATUAL") - valor("ACUMULADO"))});
    }
    cds.close();

    Relatorio.setText(QStringLiteral("ppDesc"), List_Destino.join(QStringLiteral(" + ")));
    Relatorio.setText(QStringLiteral("TITA"), EdTit.trimmed());
    // The header's pipelines live in a member, which is still there when the report prints after
    // monta has returned.
    gerencial::PreparaCabecalho(Relatorio, m_cabecalho, gerencial::CodigoCabecalho(escopo));
    return QString();
}

report::ReportOutcome TDmCompReceitaAgrupada::Imprimir(const QString &arquivoPdf, QWidget *parent)
{
    // monta runs as an argument, so it has finished before the printing helper starts.
    return gerencial::ImprimeMontado(monta(), Relatorio, arquivoPdf, parent);
}

void TDmCompReceitaAgrupada::AbreGerenciador()
{
    gerencial::AbreGerenciadorLayout(Chave, Relatorio, CdsRelatorio, m_cabecalho);
}

} // namespace kvo
