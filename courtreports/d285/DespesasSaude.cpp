#include "courtreports/d285/DespesasSaude.h"

#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/FrameModelo.h"
#include "courtreports/d285/Modelo285.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

namespace {

const char *const colunas[] = {"EMPENHADO", "LIQUIDADO", "PAGO"};

} // namespace

void criaLinhasSaude(data::ClientDataSet &tabela, const QStringList &descricoes)
{
    tabela.close();
    tabela.fieldDefs() = {data::FieldDef(u"GRUPO"_s, data::FieldType::Integer),
                          data::FieldDef(u"DESCRICAO"_s, data::FieldType::String, 100)};
    for (const char *c : colunas)
        tabela.fieldDefs() << data::FieldDef::decimal(QString::fromLatin1(c), 18, 2);
    tabela.createDataSet();
    tabela.emptyDataSet();
    for (int i = 0; i < descricoes.size(); ++i)
        tabela.appendRecord({i + 1, descricoes.at(i), QVariant(), QVariant(), QVariant()});
    tabela.setIndexFieldNames(u"GRUPO"_s);
}

void gravaLinhaSaude(data::ClientDataSet &tabela, const ValoresSaude &valores)
{
    tabela.edit();
    for (size_t i = 0; i < valores.size(); ++i)
        tabela.fieldByName(QString::fromLatin1(colunas[i])).setAsDecimal(valores[i]);
    tabela.post();
}

ValoresSaude totaisSaude(data::ClientDataSet &tabela)
{
    ValoresSaude soma{};
    for (tabela.first(); !tabela.eof(); tabela.next())
        for (size_t i = 0; i < soma.size(); ++i)
            soma[i] += tabela.fieldByName(QString::fromLatin1(colunas[i])).asDecimal();
    tabela.first();
    return soma;
}

void linhaForaDasLinhas(ImpressaoModelo &m, const ValoresSaude &valores)
{
    for (size_t i = 0; i < valores.size(); ++i)
        m.texto(u"TxtFora"_s + QString::fromLatin1(colunas[i]), valor285(QVariant::fromValue(valores[i])));
}

} // namespace kvo::anexos
