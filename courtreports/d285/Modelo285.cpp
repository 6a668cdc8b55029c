/*
 * Supplies the SQL texts, the entity filter and the amount format that the models of this
 * deliberation share. The decree sums and the list of excess revenue without a source use the same
 * semFonte test, so both pick the same sheets. Whoever runs somasDoDecretoSql must also call
 * parametrosExcesso, which binds its two source placeholders.
 */
#include "courtreports/d285/Modelo285.h"

#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"
#include "courtreports/FrameModelo.h"
#include "reports/engine/DisplayFormat.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

QString movimentoFinanceiroSql(bool com6311)
{
    // NULLIF turns a blank ISF into null so that the account's mark takes over. With neither, the
    // comparison is null and the movement is left out.
    const QString financeiro = u"((M.BALCO STARTING WITH '1' OR M.BALCO STARTING WITH '2') AND "
                               "COALESCE(NULLIF(TRIM(M.ISF), ''), P.IDENTIFICADOR_SUP_FINAN) = 'F')"_s;
    // The 6311 accounts are needed in two places: here to give them a PASSIVO amount, and in the
    // WHERE because they begin with neither 1 nor 2. Credits of 100 and debits of 30 give PASSIVO
    // 70 and ATIVO 0.
    const QString passivo =
        com6311 ? u"(M.BALCO STARTING WITH '2' OR M.BALCO STARTING WITH '6311')"_s : u"M.BALCO STARTING WITH '2'"_s;
    return u"SELECT M.UG, CAST(COALESCE(NULLIF(TRIM(M.FONCODIGO), ''), '-1') AS VARCHAR(4)) AS FONTE, M.FONCODIGO, "
           "M.BALCO, M.CONTA, M.IE, "
           "CAST(CASE WHEN M.BALCO STARTING WITH '1' THEN M.DEBIT - M.CREDI ELSE 0 END AS NUMERIC(18, 2)) AS ATIVO, "
           "CAST(CASE WHEN %1 THEN M.CREDI - M.DEBIT ELSE 0 END AS NUMERIC(18, 2)) AS PASSIVO "
           "FROM CONDIA_KVO M LEFT JOIN CONPLA_KVO P ON P.BALCO = M.BALCO "
           "WHERE M.DATAE BETWEEN :INICIO AND :FIM AND (%2%3)"_s.arg(
               passivo, financeiro, com6311 ? u" OR M.BALCO STARTING WITH '6311'"_s : QString());
}

FiltroSql entidadesVisiveis(const QString &coluna, const QString &parametro)
{
    TDmPermissao permissao;
    if (!permissao.Verifica_Permissao_Entidade())
        return {};
    QVariantList codigos;
    for (const QString &e : dm->entidadesPermitidas())
        codigos << e.toInt();
    // An empty filter would mean every entity, so a user with none gets a condition that is never
    // true.
    if (codigos.isEmpty())
        return {u"1 = 0"_s, {}};
    return FiltroGrupoEntidades(coluna, codigos, parametro);
}

namespace {

const QString semFonte = u"NULLIF(TRIM(X.FONTE_STN), '') IS NULL"_s;

} // namespace

QString somasDoDecretoSql()
{
    const QString outros = u"TRIM(X.FONTE_STN) IN (:OUTROS1, :OUTROS2)"_s;
    auto soma = [](const QString &condicao, const QString &nome) {
        return u"COALESCE(SUM(CASE WHEN %1 THEN Z.VALOR END), 0) AS %2"_s.arg(condicao, nome);
    };
    // The three excess sums split type 2 without overlap. A blank source is excluded explicitly
    // from EXCESSO_CONV, because it would pass the NOT IN test. The CASE has no ELSE: SUM skips
    // the nulls and COALESCE covers the case of no match.
    return QStringList{
        soma(u"Z.IE = '1' AND Z.VALOR > 0"_s, u"ANULACAO"_s),
        soma(u"Z.IE = '2' AND "_s + outros, u"EXCESSO_OUTROS"_s),
        soma(u"Z.IE = '2' AND NOT ("_s + semFonte + u") AND NOT "_s + outros, u"EXCESSO_CONV"_s),
        soma(u"Z.IE = '3'"_s, u"SUPERAVIT"_s),
        soma(u"Z.IE = '4'"_s, u"OPERACAO"_s),
        soma(u"Z.IE = '2' AND "_s + semFonte, u"EXCESSO_SEM_FONTE"_s),
    }
        .join(u", "_s);
}

QString excessoSemFonteSql(const QString &linha)
{
    // The expression in `linha` becomes part of the text and may use only the aliases Z, D and X.
    return u"SELECT %1 AS LINHA, X.FICHA, SUM(Z.VALOR) AS VALOR FROM DESALD Z "
           "JOIN CADDECRETO D ON D.DECRETO = Z.DECRETO JOIN DESDIS X ON X.FICHA = Z.FICHA "
           "WHERE Z.IE = '2' AND %2 AND D.DTLAN BETWEEN :INICIO AND :FIM GROUP BY 1, 2 ORDER BY 1, 2"_s.arg(linha,
                                                                                                            semFonte);
}

void abreExcessoSemFonte(data::ClientDataSet &cds, const QString &linha, const ContextoImpressao &contexto)
{
    cds.close();
    cds.params() = data::Params();
    cds.setCommandText(excessoSemFonteSql(linha));
    cds.setParam(u"INICIO"_s, contexto.Inicio).setParam(u"FIM"_s, contexto.Fim);
    cds.open();
}

// The whole trimmed code is compared, so 1.001.0001 would fall under EXCESSO_CONV, not
// EXCESSO_OUTROS.
void parametrosExcesso(data::Params &p)
{
    p.set(u"OUTROS1"_s, u"1.001.0000"_s);
    p.set(u"OUTROS2"_s, u"1.090.0000"_s);
}

QString valor285(const QVariant &valor)
{
    return report::formatValue(valor, u"#,0.00;-#,0.00");
}

} // namespace kvo::anexos
