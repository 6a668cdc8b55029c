/*
 * Sums expenses by stage and keeps the in-memory table in which the statements collect those sums.
 * SomasEstagio joins the print's entity filter to the caller's condition, somaEstagioSql adds the
 * stage's joins, scope and period, and one amount is read back. criaTabelaEstagios has to run
 * before gravaEstagios and totaisEstagios, which rely on its columns. ColunasEstagio has the order
 * of ValoresEstagio, so amounts and columns are matched by index.
 */
#include "courtreports/d285/EstagiosDespesa.h"

#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/FrameModelo.h"
#include "courtreports/d285/Modelo285.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

QString somaEstagioSql(Estagio estagio, EscopoDespesa escopo, const QString &condicao)
{
    QString valor, tabelas, data;
    switch (estagio) {
    case Estagio::Empenhado:
        valor = u"A.VADEM"_s;
        tabelas = u"DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA"_s;
        data = u"A.DATAE"_s;
        break;
    case Estagio::Liquidado:
        valor = u"V.VADEM"_s;
        tabelas = u"VIEWLIQ V JOIN DESPES A ON A.PKEMP = V.PKEMP JOIN DESDIS B ON B.FICHA = A.FICHA"_s;
        data = u"V.DATAE"_s;
        break;
    case Estagio::Pago:
        valor = u"VP.VAPAG"_s;
        // A payment reaches its commitment through the liquidation named in NUMLIQ. The joins are
        // inner, so a payment without a matching liquidation is not summed.
        tabelas = u"VIEWVAPAG VP JOIN DESSUB P ON P.PKEMP = VP.PKEMP AND P.NUMSUB = VP.NUMSUB "
                  "JOIN VIEWLIQ V ON V.PKEMP = P.PKEMP AND V.NUMSUB = P.NUMLIQ "
                  "JOIN DESPES A ON A.PKEMP = V.PKEMP JOIN DESDIS B ON B.FICHA = A.FICHA"_s;
        data = u"VP.DTPAG"_s;
        break;
    }
    QString escopoSql;
    switch (escopo) {
    case EscopoDespesa::Educacao:
    case EscopoDespesa::Saude:
        // The inner join drops sheets whose subfunction is not listed. The table must list each
        // subfunction once, or the amounts would be multiplied.
        tabelas += u" JOIN TABSUBFUNCAO SF ON SF.SUBFUNCAO = B.SUBFUNCAO"_s;
        escopoSql = escopo == EscopoDespesa::Educacao ? u"B.FUNCAO = 12"_s : u"B.FUNCAO = 10"_s;
        break;
    case EscopoDespesa::Orcamento:
        escopoSql = u"B.EXTRA = 'N'"_s;
        break;
    }
    QString sql = u"SELECT CAST(COALESCE(SUM(%1), 0) AS NUMERIC(18, 2)) AS VALOR FROM %2 WHERE %3"_s.arg(valor, tabelas,
                                                                                                         escopoSql);
    sql += u" AND %1 BETWEEN :INICIO AND :FIM"_s.arg(data);
    // Added after the last arg(), so a percent sign in the condition is never read as a place
    // marker. No parentheses are put around it: a condition with OR at its top level must bring
    // its own, since AND binds tighter.
    if (!condicao.isEmpty())
        sql += u" AND "_s + condicao;
    return sql;
}

// The entity filter is built once on B.EMPRESA, which works for every stage because B is DESDIS in
// all three. The dataset is held by reference and must outlive this object.
SomasEstagio::SomasEstagio(data::ClientDataSet &cds, const ContextoImpressao &contexto, EscopoDespesa escopo)
    : m_cds(cds)
    , m_inicio(contexto.Inicio)
    , m_fim(contexto.Fim)
    , m_escopo(escopo)
    , m_entidade(entidadeDaImpressao(contexto, u"B.EMPRESA"_s))
{}

Decimal SomasEstagio::soma(Estagio estagio, const QString &condicao, const FiltroSql &parametros) const
{
    QString todas = m_entidade.condicao;
    if (!condicao.isEmpty())
        todas = todas.isEmpty() ? condicao : u"%1 AND %2"_s.arg(todas, condicao);
    m_cds.close();
    // Starts from an empty parameter set, so no placeholder of the previous sum's condition is
    // carried into the new text.
    m_cds.params() = data::Params();
    m_cds.setCommandText(somaEstagioSql(estagio, m_escopo, todas));
    m_cds.setParam(u"INICIO"_s, m_inicio).setParam(u"FIM"_s, m_fim);
    m_entidade.vincula(m_cds.params());
    parametros.vincula(m_cds.params());
    m_cds.open();
    const Decimal valor = m_cds.isEmpty() ? Decimal() : m_cds.fieldByName(u"VALOR"_s).asDecimal();
    m_cds.close();
    return valor;
}

ValoresEstagio SomasEstagio::tres(const QString &condicao, const FiltroSql &parametros) const
{
    // Three queries run one after the other on the same dataset; each is closed before the next
    // opens.
    return {soma(Estagio::Empenhado, condicao, parametros), soma(Estagio::Liquidado, condicao, parametros),
            soma(Estagio::Pago, condicao, parametros)};
}

FiltroSql entidadeDaImpressao(const ContextoImpressao &contexto, const QString &coluna)
{
    if (contexto.CODEMP != 0)
        return {u"%1 = :EMPRESA"_s.arg(coluna), {{u"EMPRESA"_s, contexto.CODEMP}}};
    return entidadesVisiveis(coluna);
}

namespace {

const char16_t *const ColunasEstagio[] = {u"EMPENHADO", u"LIQUIDADO", u"PAGO"};

} // namespace

void criaTabelaEstagios(data::ClientDataSet &tabela, const std::vector<LinhaEstagios> &linhas)
{
    tabela.close();
    // Assigning the list, rather than adding to it, keeps a second call on the same table from
    // doubling the columns.
    tabela.fieldDefs() = {data::FieldDef(u"GRUPO"_s, data::FieldType::Integer),
                          data::FieldDef(u"DESCRICAO"_s, data::FieldType::String, 100)};
    for (const char16_t *coluna : ColunasEstagio)
        tabela.fieldDefs() << data::FieldDef::decimal(QString::fromUtf16(coluna), 18, 2);
    tabela.createDataSet();
    tabela.emptyDataSet();
    const QVariant zero = QVariant::fromValue(Decimal());
    for (const LinhaEstagios &l : linhas)
        tabela.appendRecord({l.grupo, l.descricao, zero, zero, zero});
    tabela.setIndexFieldNames(u"GRUPO"_s);
    tabela.first();
}

// Writes wherever the cursor stands, so the caller must first move to the row it means.
void gravaEstagios(data::ClientDataSet &tabela, const ValoresEstagio &valores)
{
    tabela.edit();
    for (std::size_t i = 0; i < valores.size(); ++i)
        tabela.fieldByName(QString::fromUtf16(ColunasEstagio[i])).setAsDecimal(valores[i]);
    tabela.post();
}

// Walks the whole table and leaves the cursor on the first row; the caller's position is lost.
ValoresEstagio totaisEstagios(data::ClientDataSet &tabela)
{
    ValoresEstagio soma{};
    for (tabela.first(); !tabela.eof(); tabela.next())
        for (std::size_t i = 0; i < soma.size(); ++i)
            soma[i] += tabela.fieldByName(QString::fromUtf16(ColunasEstagio[i])).asDecimal();
    tabela.first();
    return soma;
}

} // namespace kvo::anexos
