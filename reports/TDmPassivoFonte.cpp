/*
 * Builds and prints the list of liability balances up to a date, by entity, account and source of
 * funds. A run goes through monta, which turns the choices in Tela into one SQL statement with its
 * parameters, loads the stored layout, copies the result into CdsRel and sets the warning memo and
 * the header; Imprimir then hands that outcome on for printing. The column list in colunas() ties
 * the query, the rows and the report together, and the text "Sim" in SEMFONTE drives both the row
 * count behind the warning and the red print.
 */
#include "reports/TDmPassivoFonte.h"

#include "core/Decimal.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "reports/engine/PrintContext.h"

#include <QColor>

namespace kvo {

namespace {

const QString Chave = QStringLiteral("DmPassivoFonte");

// The order here is the order of the values in each CdsRel row, and each name must also be a
// column or alias of the SELECT in monta, because the rows are read by these names.
const QStringList &colunas()
{
    static const QStringList c{QStringLiteral("UG"),
                               QStringLiteral("N4"),
                               QStringLiteral("TITCO_NIVEL4"),
                               QStringLiteral("BALCO"),
                               QStringLiteral("TITCO_ANALITICA"),
                               QStringLiteral("ISF"),
                               QStringLiteral("EMPRESANOME"),
                               QStringLiteral("FONGRUPO"),
                               QStringLiteral("FONCODIGO"),
                               QStringLiteral("FONGRUPONOME"),
                               QStringLiteral("FONCODIGONOME"),
                               QStringLiteral("SEMFONTE"),
                               QStringLiteral("SALDO")};
    return c;
}

// A code typed or stored as text, compared without its blanks and leading
// zeros: "1" is the group "01", and a code that is no number still compares.
QString semZeros(const QString &coluna)
{
    return QStringLiteral("TRIM(LEADING '0' FROM TRIM(") + coluna + QStringLiteral("))");
}

// Does to the typed text what semZeros does to the column in SQL, so both sides of the comparison
// lose the same characters: " 01 " becomes "1", and "010" becomes "10". The two must change
// together.
QString semZerosTexto(const QString &t)
{
    QString r = t.trimmed();
    while (r.startsWith(u'0'))
        r.remove(0, 1);
    return r;
}

} // namespace

TDmPassivoFonte::TDmPassivoFonte(QObject *owner)
    : QObject(owner)
    , Relatorio(gerencial::LayoutGerencial(Chave))
    , CdsRel(QStringLiteral("PipeRel"), colunas())
{
    setObjectName(Chave);
    Relatorio.addPipeline(&CdsRel);
    // Both colours are set for each row, so a black row does not depend on the colour the row
    // before it left.
    Relatorio.setBeforePrint(QStringLiteral("Detalhe"), [](report::PrintContext &ctx) {
        if (report::Component *c = ctx.component(QStringLiteral("DBSEMFONTE")))
            c->textColor =
                ctx.fieldValue(QStringLiteral("SEMFONTE")).toString() == u"Sim" ? QColor(Qt::red) : QColor(Qt::black);
    });
}

TDmPassivoFonte::~TDmPassivoFonte() = default;

QString TDmPassivoFonte::monta()
{
    // Cleared ahead of the checks, so a refused run leaves neither rows nor a count from an
    // earlier one.
    CdsRel.clear();
    m_semFonte = 0;
    if (!Tela.DataFim.isValid())
        return QString::fromUtf8("Informe a Data do Período!");
    const gerencial::EscolhaEscopo escopo{Tela.REntidade, Tela.Empresa, Tela.edGrupo};
    const gerencial::CondicaoEscopo entidades = gerencial::FiltroEntidade(escopo, QStringLiteral("A.UG"));
    if (!entidades.recusa.isEmpty())
        return entidades.recusa;

    // The entry's own mark wins; NULLIF turns a blank one into NULL, so that COALESCE falls back
    // to the mark of the account.
    const QString isf = QStringLiteral("COALESCE(NULLIF(TRIM(A.ISF), ''), B.IDENTIFICADOR_SUP_FINAN)");
    // The defaults are used in the filters as well as in the output, so a typed group "1" also
    // finds the entries whose group is blank.
    const QString grupo = QStringLiteral("COALESCE(NULLIF(TRIM(A.FONGRUPO), ''), '01')");
    const QString codigo = QStringLiteral("COALESCE(NULLIF(TRIM(A.FONCODIGO), ''), '00')");

    FiltroSql filtro;
    filtro.junta(entidades.filtro);
    if (!Tela.FonGrupo.trimmed().isEmpty())
        gerencial::JuntaCondicao(filtro, semZeros(grupo) + QStringLiteral(" = :FONGRUPO"), QStringLiteral("FONGRUPO"),
                                 semZerosTexto(Tela.FonGrupo));
    if (!Tela.FonCodigo.trimmed().isEmpty())
        gerencial::JuntaCondicao(filtro, semZeros(codigo) + QStringLiteral(" = :FONCODIGO"),
                                 QStringLiteral("FONCODIGO"), semZerosTexto(Tela.FonCodigo));
    // A prefix match, added to the fixed class "2" condition: "2188" takes every account under it,
    // while a prefix such as "1" gives no rows.
    if (!Tela.ContaContabil.trimmed().isEmpty())
        gerencial::JuntaCondicao(filtro, QStringLiteral("A.BALCO STARTING WITH :CONTA"), QStringLiteral("CONTA"),
                                 Tela.ContaContabil.trimmed());

    // Credits of 500 less debits of 120 give 380. The expression is repeated in HAVING, where a
    // sum that rounds to 0.00 drops the row.
    const QString saldo = QStringLiteral("ROUND(SUM(COALESCE(A.CREDI, 0) - COALESCE(A.DEBIT, 0)), 2)");
    // SEMFONTE tests the raw FONGRUPO, since the defaulted one is never blank. The LEFT JOINs keep
    // entries without a matching group or code, which then get the fixed descriptions. GROUP BY
    // and ORDER BY go by position, so the twelve columns before SALDO must stay first and be
    // counted again if one is added.
    sql = QStringLiteral("SELECT A.UG, B.N4, C.TITCO AS TITCO_NIVEL4, A.BALCO, B.TITCO AS TITCO_ANALITICA, ") + isf +
          QStringLiteral(" AS ISF, E.NOME AS EMPRESANOME, ") + grupo + QStringLiteral(" AS FONGRUPO, ") + codigo +
          QStringLiteral(" AS FONCODIGO, COALESCE(G.FONGRUPODESC, 'RECURSO DO TESOURO') AS FONGRUPONOME, "
                         "COALESCE(F.FONCODIGODESC, 'RECURSOS ORDINÁRIOS') AS FONCODIGONOME, "
                         "IIF(NULLIF(TRIM(A.FONGRUPO), '') IS NULL AND A.BALCO NOT STARTING WITH '2188', 'Sim', "
                         "'Não') AS SEMFONTE, ") +
          saldo +
          QStringLiteral(" AS SALDO FROM CONDIA_KVO A "
                         "JOIN CONPLA_KVO B ON B.BALCO = A.BALCO "
                         "JOIN CONPLA_KVO C ON C.BALCO = B.N4 "
                         "JOIN TABEMPRESA E ON E.EMPRESA = A.UG "
                         "LEFT JOIN FONGRUPO G ON G.FONGRUPO = A.FONGRUPO "
                         "LEFT JOIN FONCODIGO F ON F.FONCODIGO = A.FONCODIGO "
                         "WHERE A.DATAE <= :DATAFIM AND A.BALCO STARTING WITH '2' AND ") +
          isf + QStringLiteral(" = 'F'") + (filtro.vazio() ? QString() : QStringLiteral(" AND ") + filtro.condicao) +
          QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 HAVING ") + saldo +
          QStringLiteral(" <> 0 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12");
    // Assigning a new list drops the values of an earlier run, so it has to come before the filter
    // adds its own.
    parametros = data::Params{{QStringLiteral("DATAFIM"), Tela.DataFim}};
    filtro.vincula(parametros);

    // The single blank is not an empty text, so it still counts as a refusal but carries no
    // message. The layout is loaded before the memo and the header are filled in, as both are set
    // on Relatorio.
    if (!gerencial::CarregaLayoutPadrao(Chave, Relatorio))
        return QStringLiteral(" ");

    data::ClientDataSet cds;
    cds.setConnection(dm->Conexao);
    cds.setCommandText(sql);
    cds.params() = parametros;
    cds.open();
    for (cds.first(); !cds.eof(); cds.next()) {
        QVariantList linha;
        for (const QString &c : colunas()) {
            // The entity stays a number and the balance a decimal; the rest is trimmed text, so
            // padding cannot upset the test for "Sim" below.
            if (c == u"UG")
                linha << cds.fieldByName(c).asInteger();
            else if (c == u"SALDO")
                linha << QVariant::fromValue(cds.fieldByName(c).asDecimal());
            else
                linha << cds.fieldByName(c).asString().trimmed();
        }
        if (linha[colunas().indexOf(QStringLiteral("SEMFONTE"))].toString() == u"Sim")
            ++m_semFonte;
        CdsRel.addRow(linha);
    }
    cds.close();

    // A layout without this memo is accepted: the warning is left out, but semFonte() still gives
    // the count.
    if (report::Component *aviso = Relatorio.component(QStringLiteral("MmAviso"))) {
        if (m_semFonte == 0) {
            aviso->text = QStringLiteral("Nenhuma diferença encontrada.");
            aviso->textColor = Qt::blue;
        } else {
            aviso->text = QString::fromUtf8(
                "Encontrado registros com diferenças de fontes de recursos.\n"
                "Acesse o módulo Diário Razão => Menu Lançamento Rotina => Verificação e Ajustes de Saldo "
                "(RESTOS A PAGAR - Passivo Financeiro Inicial) e faça o lançamento de ajuste.");
            aviso->textColor = Qt::red;
        }
    }
    gerencial::PreparaCabecalho(Relatorio, m_cabecalho, gerencial::CodigoCabecalho(escopo));
    return QString();
}

report::ReportOutcome TDmPassivoFonte::Imprimir(const QString &arquivoPdf, QWidget *parent)
{
    // monta() is an argument here, so it has finished filling Relatorio before ImprimeMontado
    // starts.
    return gerencial::ImprimeMontado(monta(), Relatorio, arquivoPdf, parent);
}

void TDmPassivoFonte::AbreGerenciador()
{
    // Does not run monta, so CdsRel holds the rows of the last run, or none before the first.
    gerencial::AbreGerenciadorLayout(Chave, Relatorio, CdsRel, m_cabecalho);
}

} // namespace kvo
