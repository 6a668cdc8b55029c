/*
 * Supplies what the patrimony models print and query in common. quadroPadrao sets the header,
 * blocks and footer once, while entidadeDoGrupo leaves a handler in the report that runs each time
 * its band is about to print. abrePeriodo completes a query with the period and the chosen entity
 * and opens it.
 */
#include "courtreports/d200/PatrimonioD200.h"

#include "core/data/ClientDataSet.h"
#include "reports/engine/PrintContext.h"
#include "reports/engine/Report.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos::d200 {

QString rodape(int modelo)
{
    return u"Deliberação KVO-QZ Nº 200/96 - Modelo "_s + QString::number(modelo);
}

QString comValorUnitario()
{
    // The text ends inside an open parenthesis: the caller adds the inner select and closes it
    // with the alias X. A null or zero quantity yields VALOR itself, which avoids a division by
    // zero; 100.00 over 4 gives 25.
    return u"SELECT X.*, IIF(COALESCE(X.QUAN_PAT, 0) = 0, X.VALOR, "
           "CAST(X.VALOR AS NUMERIC(18, 4)) / X.QUAN_PAT) AS VALOR_UNITARIO FROM ("_s;
}

void abrePeriodo(data::ClientDataSet &cds, QString sql, const ContextoImpressao &c, const QString &condicaoEmpresa,
                 const QString &resto)
{
    cds.close();
    // The parameters are emptied so that an EMPRESA left by an earlier opening does not remain
    // when this one covers every entity.
    cds.params() = data::Params();
    cds.setParam(u"INICIO"_s, c.Inicio);
    cds.setParam(u"FIM"_s, c.Fim);
    if (c.CODEMP != 0) {
        sql += condicaoEmpresa;
        cds.setParam(u"EMPRESA"_s, c.CODEMP);
    }
    cds.setCommandText(sql + resto);
    cds.open();
}

void entidadeDoGrupo(ImpressaoModelo &m, const QString &banda, const QString &componente, const QString &campo)
{
    if (!m.componente(componente))
        return;
    report::Band *b = m.relatorio().band(banda);
    if (!b) {
        m.texto(banda, QString()); // recorded as missing
        return;
    }
    b->beforePrint = banda + u"BeforePrint"_s;
    const int escolhida = m.contexto().CODEMP;
    // The handler runs later, during the print, so it captures copies and not references to this
    // call's arguments.
    m.relatorio().registerHandler(banda + u"BeforePrint"_s, [escolhida, componente, campo](report::PrintContext &ctx) {
        ctx.setText(componente, anexos::entidadeDoGrupo(escolhida, ctx.fieldValue(campo)));
    });
}

void quadroPadrao(ImpressaoModelo &m, int modelo)
{
    m.cabecalho(m.contexto().CODEMP);
    m.blocosPorEntidade();
    m.texto(u"LblRodape"_s, rodape(modelo));
}

} // namespace kvo::anexos::d200
