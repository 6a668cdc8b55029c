#include "courtreports/d285/EstagiosDespesa.h"

#include "core/data/ClientDataSet.h"
#include "courtreports/FrameModelo.h"
#include "courtreports/d285/Modelo285.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

QString somaEstagioSql(Estagio estagio, EscopoDespesa escopo, bool porEntidade, const QString &condicao)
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
        tabelas += u" JOIN TABSUBFUNCAO SF ON SF.SUBFUNCAO = B.SUBFUNCAO"_s;
        escopoSql = escopo == EscopoDespesa::Educacao ? u"B.FUNCAO = 12"_s : u"B.FUNCAO = 10"_s;
        break;
    case EscopoDespesa::Orcamento:
        escopoSql = u"B.EXTRA = 'N'"_s;
        break;
    }
    QString sql = u"SELECT CAST(COALESCE(SUM(%1), 0) AS NUMERIC(18, 2)) AS VALOR FROM %2 WHERE %3"_s.arg(valor, tabelas,
                                                                                                         escopoSql);
    if (porEntidade)
        sql += u" AND B.EMPRESA = :EMPRESA"_s;
    sql += u" AND %1 BETWEEN :INICIO AND :FIM"_s.arg(data);
    if (!condicao.isEmpty())
        sql += u" AND "_s + condicao;
    return sql;
}

SomasEstagio::SomasEstagio(data::ClientDataSet &cds, const ContextoImpressao &contexto, EscopoDespesa escopo)
    : m_cds(cds)
    , m_inicio(contexto.Inicio)
    , m_fim(contexto.Fim)
    , m_empresa(contexto.CODEMP)
    , m_escopo(escopo)
{
    // Consolidated: the entities the user may see, never the others'.
    if (m_empresa == 0)
        m_visiveis = entidadesVisiveis(u"B.EMPRESA"_s);
}

Decimal SomasEstagio::soma(Estagio estagio, const QString &condicao, const FiltroSql &parametros) const
{
    QString todas = condicao;
    if (!m_visiveis.vazio())
        todas = todas.isEmpty() ? m_visiveis.condicao : u"%1 AND %2"_s.arg(m_visiveis.condicao, todas);
    m_cds.close();
    m_cds.params() = data::Params();
    m_cds.setCommandText(somaEstagioSql(estagio, m_escopo, m_empresa != 0, todas));
    m_cds.setParam(u"INICIO"_s, m_inicio).setParam(u"FIM"_s, m_fim);
    if (m_empresa != 0)
        m_cds.setParam(u"EMPRESA"_s, m_empresa);
    m_visiveis.vincula(m_cds.params());
    parametros.vincula(m_cds.params());
    m_cds.open();
    const Decimal valor = m_cds.isEmpty() ? Decimal() : m_cds.fieldByName(u"VALOR"_s).asDecimal();
    m_cds.close();
    return valor;
}

std::array<Decimal, 3> SomasEstagio::tres(const QString &condicao, const FiltroSql &parametros) const
{
    return {soma(Estagio::Empenhado, condicao, parametros), soma(Estagio::Liquidado, condicao, parametros),
            soma(Estagio::Pago, condicao, parametros)};
}

} // namespace kvo::anexos
