/*
 * Gathers the small pieces the models of this namespace share: resource paths, the printed frame,
 * opened datasets, the budget filter of the payment lists, button settings and date text. abre,
 * and moldura when asked for the city, go through the global dm, so it must exist before either
 * runs.
 */
#include "courtreports/d200/ComumD200.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"

using namespace Qt::StringLiterals;

namespace kvo::d200 {

QString recurso(const QString &layout)
{
    return u":/courtreports/d200/layouts/"_s + layout + u".xml"_s;
}

void moldura(anexos::ImpressaoModelo &m, int entidade, bool municipio)
{
    m.cabecalho(entidade);
    m.blocosPorEntidade();
    if (municipio)
        m.texto(u"ppMunicipio"_s, dm->Retorna_Entidade(u"CIDADE"_s, entidade));
}

std::unique_ptr<data::ClientDataSet> abre(const QString &sql, const data::Params &valores)
{
    auto cds = std::make_unique<data::ClientDataSet>();
    cds->setConnection(dm->Conexao);
    cds->setCommandText(sql);
    // The values must be in place before open, which runs the query with them. The caller owns the
    // open dataset.
    cds->params() = valores;
    cds->open();
    return cds;
}

TipoOrcamento tipoOrcamento(bool orcamentaria, bool extra, const QString &aliasFicha)
{
    if (orcamentaria && extra)
        return {QString(), QString()};
    // The leading space lets the condition be appended straight to a WHERE clause: alias F gives "
    // AND F.EXTRA = 'N'". The alias enters the SQL as plain text, so pass a fixed one.
    if (orcamentaria)
        return {u" AND %1.EXTRA = 'N'"_s.arg(aliasFicha), u"ORÇAMENTÁRIA"_s};
    if (extra)
        return {u" AND %1.EXTRA = 'S'"_s.arg(aliasFicha), u"EXTRA ORÇAMENTÁRIA"_s};
    return {};
}

anexos::FormModelo::Botoes botoes(const QString &textoImprimir, bool aguarde)
{
    anexos::FormModelo::Botoes b;
    b.textoImprimir = textoImprimir;
    b.aguarde = aguarde;
    return b;
}

QString dataTexto(const QDate &data)
{
    return data.toString(u"dd/MM/yyyy"_s);
}

} // namespace kvo::d200
