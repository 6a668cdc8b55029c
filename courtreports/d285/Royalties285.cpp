#include "courtreports/d285/Royalties285.h"

#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

QString classeDespesaSql()
{
    return u"SUBSTRING(COALESCE(A.FONTE_STN, B.FONTE_STN) FROM 3 FOR 3)"_s;
}

QString condicaoRoyalties()
{
    return u" (%1 IN ('140','240','530','540')) "_s.arg(classeDespesaSql());
}

void criaLinhasRoyalties(data::ClientDataSet &tabela, const std::vector<LinhaRoyalties> &linhas)
{
    tabela.close();
    tabela.fieldDefs() = {data::FieldDef(u"GRUPO"_s, data::FieldType::Integer),
                          data::FieldDef(u"DESCRICAO"_s, data::FieldType::String, 100),
                          data::FieldDef::decimal(u"EMPENHADO"_s, 18, 2),
                          data::FieldDef::decimal(u"LIQUIDADO"_s, 18, 2), data::FieldDef::decimal(u"PAGO"_s, 18, 2)};
    tabela.createDataSet();
    tabela.emptyDataSet();
    const QVariant zero = QVariant::fromValue(Decimal());
    for (const LinhaRoyalties &l : linhas)
        tabela.appendRecord({l.grupo, l.descricao, zero, zero, zero});
    tabela.setIndexFieldNames(u"GRUPO"_s);
    tabela.first();
}

void escreveEstagios(data::ClientDataSet &tabela, const std::array<Decimal, 3> &valores)
{
    tabela.edit();
    tabela.fieldByName(u"EMPENHADO"_s).setAsDecimal(valores[0]);
    tabela.fieldByName(u"LIQUIDADO"_s).setAsDecimal(valores[1]);
    tabela.fieldByName(u"PAGO"_s).setAsDecimal(valores[2]);
    tabela.post();
}

FiltroSql entidadeDaImpressao(const ContextoImpressao &contexto, const QString &coluna)
{
    if (contexto.CODEMP != 0)
        return {u"%1 = :EMPRESA"_s.arg(coluna), {{u"EMPRESA"_s, contexto.CODEMP}}};
    return entidadesVisiveis(coluna);
}

} // namespace kvo::anexos
