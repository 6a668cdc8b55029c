/*
 * Builds the grouped expense comparison. The choices stand in public fields, which the caller sets
 * before monta runs. monta checks them, turns each caption of List_Destino into an SQL expression
 * from the field table, joins the filters and runs a single statement. Its rows, with the derived
 * balances, go into CdsRelatorio, the pipeline that Relatorio reads. Imprimir hands monta's text
 * to the printing helper, so an empty text means print and anything else means refuse. The
 * statement and its values stay in sql and parametros after the run.
 */
#include "reports/TDmCompDespesaAgrupada.h"

#include "core/Decimal.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"

namespace kvo {

namespace {

// The same key picks the layout, the stored default and the layout manager's set, so all of them
// must go on using this one constant.
const QString Chave = QStringLiteral("DmCompDespesaAgrupada");

// A grouping field: its caption, its part of the group key (B the sheet, A
// the row of DESPESA_NIVEL) and the name it gives when it is the last field.
// Every name is one value per sheet (the first of its name table), so that
// no name table multiplies the sheet's amounts.
struct CampoAgrupamento
{
    // Matched whole, accents and case included, so List_Destino must hold exactly this text.
    const char *legenda;
    // SQL pasted into the statement as it stands. It has to be text, because the parts are joined
    // with "||"; hence the cast of FICHA, where 11 characters hold any 32-bit integer with its
    // sign.
    const char *chave;
    // Evaluated inside the inner select, so it may refer to A and B, and it must give a single
    // value.
    const char *nome;
};

const CampoAgrupamento Campos[] = {
    {"Ficha", "CAST(B.FICHA AS VARCHAR(11))", "''"},
    // One project has several actions: the sheet's own action (the last
    // part of the functional text) names it, else the project's first one.
    {"Funcional", "B.CFPRO",
     "(SELECT FIRST 1 z.NOME FROM TABACAO z WHERE z.PROJATIV = SUBSTRING(B.CFPRO FROM 13 FOR 4) "
     "ORDER BY IIF(z.ACAO = SUBSTRING(B.CFPRO FROM 18 FOR 4), 0, 1), z.ACAO)"},
    {"Natureza", "B.CATEC",
     "(SELECT FIRST 1 z.NOME FROM TABELEMENTO z WHERE z.ELEMENTO = SUBSTRING(B.CATEC FROM 8 FOR 2))"},
    {"Poder", "SUBSTRING(B.CODLO FROM 1 FOR 2)",
     "(SELECT FIRST 1 z.NOME FROM TABPODER z WHERE z.PODER = SUBSTRING(B.CODLO FROM 1 FOR 2))"},
    {"Orgão", "SUBSTRING(B.CODLO FROM 1 FOR 4)",
     "(SELECT FIRST 1 z.NOME FROM TABORGAO z WHERE z.PODER || z.ORGAO = SUBSTRING(B.CODLO FROM 1 FOR 4))"},
    {"Unidade", "B.CODLO", "(SELECT FIRST 1 z.NOME FROM TABUNIDADE z WHERE z.PODER || z.ORGAO || z.UNIDADE = B.CODLO)"},
    {"Função", "B.FUNCAO", "(SELECT FIRST 1 z.NOME FROM TABFUNCAO z WHERE z.FUNCAO = B.FUNCAO)"},
    {"SubFunção", "B.SUBFUNCAO", "(SELECT FIRST 1 z.NOME FROM TABSUBFUNCAO z WHERE z.SUBFUNCAO = B.SUBFUNCAO)"},
    {"Programa", "B.PROGRAMA", "(SELECT FIRST 1 z.NOME FROM TABPROGRAMA z WHERE z.PROGRAMA = B.PROGRAMA)"},
    {"Projeto Atividade", "B.PROJATIV", "(SELECT FIRST 1 z.NOME FROM TABPROJATIV z WHERE z.PROJATIV = B.PROJATIV)"},
    {"Ação", "COALESCE(B.PROJATIV, '') || COALESCE(B.ACAO, '')",
     "(SELECT FIRST 1 z.NOME FROM TABACAO z WHERE z.PROJATIV = B.PROJATIV AND z.ACAO = B.ACAO)"},
    {"Categoria", "B.CATEGORIA", "(SELECT FIRST 1 z.NOME FROM TABCATEGORIA z WHERE z.CATEGORIA = B.CATEGORIA)"},
    {"Grupo", "B.GRUPO", "(SELECT FIRST 1 z.NOME FROM TABGRUPO z WHERE z.GRUPO = B.GRUPO)"},
    {"Modalidade", "B.MODALIDADE", "(SELECT FIRST 1 z.NOME FROM TABMODALIDADE z WHERE z.MODALIDADE = B.MODALIDADE)"},
    {"Elemento", "B.ELEMENTO", "(SELECT FIRST 1 z.NOME FROM TABELEMENTO z WHERE z.ELEMENTO = B.ELEMENTO)"},
    {"Desdobro", "B.DESDOBRO", "(SELECT FIRST 1 z.NOME FROM TABCATEC z WHERE z.CATEC = B.CATEC ORDER BY z.NOME DESC)"},
    {"Aplicação Grupo", "A.VINGRUPO", "(SELECT FIRST 1 z.VINGRUPONOME FROM VINGRUPO z WHERE z.VINGRUPO = A.VINGRUPO)"},
    {"Aplicação Código", "A.VINCODIGO",
     "(SELECT FIRST 1 z.VINCODIGONOME FROM VINCODIGO z WHERE z.VINGRUPO = A.VINGRUPO "
     "AND z.VINCODIGO = A.VINCODIGO)"},
    {"Fonte Grupo", "B.FONGRUPO", "(SELECT FIRST 1 z.FONGRUPODESC FROM FONGRUPO z WHERE z.FONGRUPO = B.FONGRUPO)"},
    {"Fonte Código", "B.FONCODIGO",
     "(SELECT FIRST 1 z.FONCODIGODESC FROM FONCODIGO z WHERE z.FONCODIGO = B.FONCODIGO)"},
    {"Categoria STN", "A.CATEC_STN", "''"},
};

// Returns a pointer into the constant table, so it stays valid for the whole run; an unknown
// caption gives null, which monta turns into a refusal.
const CampoAgrupamento *campo(const QString &legenda)
{
    for (const auto &c : Campos)
        if (QString::fromUtf8(c.legenda) == legenda)
            return &c;
    return nullptr;
}

} // namespace

// Rows are added by position, so the column list here and the order in which monta builds a row
// must change together.
TDmCompDespesaAgrupada::TDmCompDespesaAgrupada(QObject *owner)
    : QObject(owner)
    , Relatorio(gerencial::LayoutGerencial(Chave))
    , CdsRelatorio(QStringLiteral("PipeRelatorio"),
                   {QStringLiteral("GRUPO"), QStringLiteral("NOME"), QStringLiteral("APAGAR"), QStringLiteral("SALDO"),
                    QStringLiteral("DOTACATUAL"), QStringLiteral("DOTAC"), QStringLiteral("ALTDO"),
                    QStringLiteral("EMPMES"), QStringLiteral("EMPATUAL"), QStringLiteral("LIQMES"),
                    QStringLiteral("LIQATUAL"), QStringLiteral("PAGOMES"), QStringLiteral("PAGOATUAL")})
{
    setObjectName(Chave);
    Relatorio.addPipeline(&CdsRelatorio);
}

TDmCompDespesaAgrupada::~TDmCompDespesaAgrupada() = default;

QStringList TDmCompDespesaAgrupada::camposAgrupamento()
{
    QStringList r;
    for (const auto &c : Campos)
        r << QString::fromUtf8(c.legenda);
    return r;
}

// The rows are cleared first, so a refusal never leaves those of an earlier run. After a refusal
// by the checks, sql and parametros still hold the earlier statement.
QString TDmCompDespesaAgrupada::monta()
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
    // After the loop ultimo is the last field chosen, the one that names the group. It is used
    // without a test further down, so the list must have at least one entry by now.
    for (const QString &legenda : List_Destino) {
        ultimo = campo(legenda);
        if (!ultimo)
            return QStringLiteral("Campo de agrupamento desconhecido: ") + legenda;
        // A null part would make the whole joined key null. "Função" and "Grupo" together give a
        // key such as "12-3".
        chave << QStringLiteral("COALESCE(") + QString::fromUtf8(ultimo->chave) + QStringLiteral(", '')");
    }

    // The ticked kinds widen each other with OR, inside brackets so that the filters joined later
    // still narrow all of them. With none ticked no condition is added and every kind is read.
    FiltroSql filtro;
    QStringList tipos;
    if (Orc)
        tipos << QStringLiteral("B.EXTRA = 'N'");
    if (Restos)
        tipos << QStringLiteral("(B.BALCO STARTING WITH '3211' AND B.EXTRA = 'S')");
    // The COALESCE lets a sheet with a null BALCO count here; without it the test would be unknown
    // and the sheet would drop out. Restos and Extra together cover all sheets with EXTRA = 'S',
    // none of them twice.
    if (Extra)
        tipos << QStringLiteral("(COALESCE(B.BALCO, '') NOT STARTING WITH '3211' AND B.EXTRA = 'S')");
    if (!tipos.isEmpty())
        filtro.junta(FiltroSql{QStringLiteral("(") + tipos.join(QStringLiteral(" OR ")) + QStringLiteral(")"), {}});
    if (REntidade == gerencial::Entidade)
        filtro.junta(entidades.filtro);
    using gerencial::JuntaSePreenchido;
    JuntaSePreenchido(filtro, QStringLiteral("A.VINGRUPO STARTING WITH :VINGRUPO"), QStringLiteral("VINGRUPO"),
                      EdVingrupo);
    JuntaSePreenchido(filtro, QStringLiteral("A.VINCODIGO STARTING WITH :VINCODIGO"), QStringLiteral("VINCODIGO"),
                      EdVincodigo);
    JuntaSePreenchido(filtro, QStringLiteral("B.FONINDUSO = :FONINDUSO"), QStringLiteral("FONINDUSO"), EdIduso);
    JuntaSePreenchido(filtro, QStringLiteral("B.FONGRUPO = :FONGRUPO"), QStringLiteral("FONGRUPO"), EdFRG);
    JuntaSePreenchido(filtro, QStringLiteral("B.FONCODIGO = :FONCODIGO"), QStringLiteral("FONCODIGO"), EdFRC);
    // The caller's own condition, which can name the aliases A, B and E. Its parameters share one
    // list with those set here, so their names must differ.
    filtro.junta(ENS);
    // Without the mask's blanks the typed part is a prefix: "0201__" becomes "0201" and finds
    // every unit below it.
    QString local = editlocal;
    local.remove(u'_');
    JuntaSePreenchido(filtro, QStringLiteral("B.CODLO STARTING WITH :CODLO"), QStringLiteral("CODLO"), local);
    // Trimming leaves a pattern alone: its blanks are already "_".
    JuntaSePreenchido(filtro, QStringLiteral("B.CFPRO LIKE :CFPRO"), QStringLiteral("CFPRO"),
                      gerencial::PadraoMascara(EditFuncional));
    JuntaSePreenchido(filtro, QStringLiteral("A.CATEC LIKE :CATEC"), QStringLiteral("CATEC"),
                      gerencial::PadraoMascara(EditCategoria));
    // Tested before the "%" is added, because a lone "%" would still drop the rows whose CATEC_STN
    // is null.
    const QString stn = gerencial::PadraoMascara(edtCategoriaSTN);
    if (!stn.isEmpty())
        gerencial::JuntaCondicao(filtro, QStringLiteral("A.CATEC_STN LIKE :CATEC_STN"), QStringLiteral("CATEC_STN"),
                                 stn + u'%');
    if (REntidade == gerencial::Grupo)
        filtro.junta(entidades.filtro);

    // The sheets' rows first, each with its key and its one name; then the
    // groups.
    sql = QStringLiteral("SELECT GRUPO, NOME, SUM(DOTAC) AS DOTAC, SUM(ALTDO) AS ALTDO, SUM(EMPMES) AS EMPMES, "
                         "SUM(EMPATUAL) AS EMPATUAL, SUM(LIQMES) AS LIQMES, SUM(LIQATUAL) AS LIQATUAL, "
                         "SUM(PAGOMES) AS PAGOMES, SUM(PAGOATUAL) AS PAGOATUAL FROM (SELECT ") +
          chave.join(QStringLiteral(" || '-' || ")) + QStringLiteral(" AS GRUPO, COALESCE(") +
          QString::fromUtf8(ultimo->nome) +
          QStringLiteral(", '') AS NOME, A.DOTAC, A.ALTDO, A.EMPMES, A.EMPATUAL, A.LIQMES, A.LIQATUAL, A.PAGOMES, "
                         "A.PAGOATUAL FROM DESPESA_NIVEL(:DTINI, :DTFIM) A JOIN DESDIS B ON B.FICHA = A.FICHA "
                         "JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA") +
          (filtro.vazio() ? QString() : QStringLiteral(" WHERE ") + filtro.condicao) +
          QStringLiteral(") GROUP BY GRUPO, NOME ORDER BY GRUPO, NOME");
    parametros = data::Params{{QStringLiteral("DTINI"), periodo.inicio}, {QStringLiteral("DTFIM"), periodo.fim}};
    filtro.vincula(parametros);

    // One blank is not an empty text, so the caller takes it as a refusal. The layout must be
    // loaded before the changes below, which are made to its components.
    if (!gerencial::CarregaLayoutPadrao(Chave, Relatorio))
        return QStringLiteral(" ");
    // The name sits closer to a functional key; the key wraps before it.
    report::Component *memo = Relatorio.component(QStringLiteral("DBNOME"));
    report::Component *grupo = Relatorio.component(QStringLiteral("DBGRUPO"));
    // A stored layout may lack either component. With DBGRUPO at 1 mm, a functional key gets 25 -
    // 1 - 0.5 = 23.5 mm and any other key 31.5 mm.
    if (memo && grupo) {
        const bool funcional = List_Destino.last() == u"Funcional";
        memo->left = report::fromMm(funcional ? 25 : 33);
        memo->width = report::fromMm(funcional ? 81 : 76);
        grupo->width = memo->left - grupo->left - report::fromMm(0.5);
    }

    data::ClientDataSet cds;
    cds.setConnection(dm->Conexao);
    cds.setCommandText(sql);
    cds.params() = parametros;
    cds.open();
    for (cds.first(); !cds.eof(); cds.next()) {
        auto valor = [&cds](const char *c) { return cds.fieldByName(QString::fromLatin1(c)).asDecimal(); };
        // With DOTAC 1000, ALTDO 200, EMPATUAL 700 and PAGOATUAL 450, the row shows DOTACATUAL
        // 1200, APAGAR 250 and SALDO 500.
        const Decimal dotacAtual = valor("DOTAC") + valor("ALTDO");
        QVariantList linha{cds.fieldByName(QStringLiteral("GRUPO")).asString().trimmed(),
                           cds.fieldByName(QStringLiteral("NOME")).asString().trimmed(),
                           QVariant::fromValue(valor("EMPATUAL") - valor("PAGOATUAL")),
                           QVariant::fromValue(dotacAtual - valor("EMPATUAL")), QVariant::fromValue(dotacAtual)};
        // These eight follow the five values above in the constructor's column order.
        for (const char *c : {"DOTAC", "ALTDO", "EMPMES", "EMPATUAL", "LIQMES", "LIQATUAL", "PAGOMES", "PAGOATUAL"})
            linha << QVariant::fromValue(valor(c));
        CdsRelatorio.addRow(linha);
    }
    cds.close();

    Relatorio.setText(QStringLiteral("ppDesc"), List_Destino.join(QStringLiteral(" + ")));
    Relatorio.setText(QStringLiteral("TITA"), EdTit.trimmed());
    gerencial::PreparaCabecalho(Relatorio, m_cabecalho, gerencial::CodigoCabecalho(escopo));
    return QString();
}

report::ReportOutcome TDmCompDespesaAgrupada::Imprimir(const QString &arquivoPdf, QWidget *parent)
{
    return gerencial::ImprimeMontado(monta(), Relatorio, arquivoPdf, parent);
}

// The pipeline is attached in the constructor, so the manager can open before monta has run; it
// then has the columns but no rows.
void TDmCompDespesaAgrupada::AbreGerenciador()
{
    gerencial::AbreGerenciadorLayout(Chave, Relatorio, CdsRelatorio, m_cabecalho);
}

} // namespace kvo
