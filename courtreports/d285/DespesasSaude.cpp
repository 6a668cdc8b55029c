/*
 * Adapts the shared three-stage row table to the health statements: captions become rows numbered
 * from 1, and the amounts that fit no row go straight into text objects of the layout.
 */
#include "courtreports/d285/DespesasSaude.h"

#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/FrameModelo.h"
#include "courtreports/d285/Modelo285.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

namespace {

// Same order as ValoresSaude, because linhaForaDasLinhas pairs the two by index.
const char *const colunas[] = {"EMPENHADO", "LIQUIDADO", "PAGO"};

} // namespace

void criaLinhasSaude(data::ClientDataSet &tabela, const QStringList &descricoes)
{
    std::vector<LinhaEstagios> linhas;
    for (int i = 0; i < descricoes.size(); ++i)
        linhas.push_back({i + 1, descricoes.at(i)});
    criaTabelaEstagios(tabela, linhas);
}

void linhaForaDasLinhas(ImpressaoModelo &m, const ValoresSaude &valores)
{
    for (size_t i = 0; i < valores.size(); ++i)
        m.texto(u"TxtFora"_s + QString::fromLatin1(colunas[i]), valor285(QVariant::fromValue(valores[i])));
}

} // namespace kvo::anexos
