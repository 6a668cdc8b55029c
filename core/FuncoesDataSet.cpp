/*
 * Sorts client datasets through a pair of named indexes per field and appends records from one
 * dataset to another. A click goes through OrdenaGrid, which reads the current direction back from
 * the active index, so the dataset itself carries the sort state. CriaIndicesOrdenacao discards
 * the previous indexes, so after it runs just the last sorted field has a pair.
 */
#include "core/FuncoesDataSet.h"

#include "core/data/ClientDataSet.h"

namespace kvo {

namespace {

QString nomeIndice(const QString &campo, bool descendente)
{
    return QStringLiteral("idx") + campo + (descendente ? QStringLiteral("Dec") : QStringLiteral("Asc"));
}

const data::IndexDef *indice(data::ClientDataSet &dados, const QString &nome)
{
    for (const data::IndexDef &ix : dados.indexDefs()) {
        if (ix.name.compare(nome, Qt::CaseInsensitive) == 0)
            return &ix;
    }
    return nullptr;
}

// Activates one direction, building the pair first when that index is missing. The build leaves
// the ascending index active, so the name is set afterwards.
void ativa(data::ClientDataSet &dados, const QString &campo, bool descendente)
{
    if (!indice(dados, nomeIndice(campo, descendente)))
        CriaIndicesOrdenacao(dados, campo);
    dados.setIndexName(nomeIndice(campo, descendente));
}

} // namespace

void CriaIndicesOrdenacao(data::ClientDataSet &dados, const QString &campo)
{
    dados.setIndexFieldNames(QString());
    dados.indexDefs().clear();
    dados.addIndex({nomeIndice(campo, false), campo, {}, {}, {}});
    dados.addIndex({nomeIndice(campo, true), campo, data::IndexOption::Descending, {}, {}});
    dados.setIndexName(nomeIndice(campo, false));
}

void OrdenaGrid(data::ClientDataSet *dados, const QString &campo)
{
    if (!dados || !dados->isActive())
        return;
    const data::Field *f = dados->findField(campo);
    if (!f || data::isBlobType(f->dataType()))
        return;
    // Index names carry the field's own spelling.
    const QString nome = f->fieldName();
    if (dados->indexDefs().isEmpty()) {
        // Must be read before CriaIndicesOrdenacao blanks indexFieldNames. A dataset already
        // ordered by NOME that way goes straight to idxNOMEDec on the first click.
        const bool jaOrdenado = dados->indexFieldNames().compare(nome, Qt::CaseInsensitive) == 0;
        CriaIndicesOrdenacao(*dados, nome);
        if (jaOrdenado)
            dados->setIndexName(nomeIndice(nome, true));
    } else {
        const data::IndexDef *ativo = dados->indexName().isEmpty() ? nullptr : indice(*dados, dados->indexName());
        // Empty options mean ascending, so !options is the next direction: with idxNOMEAsc active
        // it is true and selects idxNOMEDec.
        if (ativo && ativo->fields.compare(nome, Qt::CaseInsensitive) == 0)
            ativa(*dados, nome, !ativo->options);
        else
            CriaIndicesOrdenacao(*dados, nome);
    }
    dados->first();
}

void CopiaRegistros(data::DataSet &origem, data::ClientDataSet &destino)
{
    destino.first();
    while (!origem.eof()) {
        destino.append();
        try {
            for (int i = 0; i < origem.fieldCount(); ++i) {
                const data::Field &fonte = origem.field(i);
                if (fonte.isNull() || fonte.asString().isEmpty())
                    continue;
                data::Field *alvo = destino.findField(fonte.fieldName());
                // A target field of another kind, such as a calculated one, is skipped.
                if (alvo && alvo->kind() == data::FieldKind::Data)
                    alvo->setValue(fonte.value());
            }
            destino.post();
        } catch (...) {
            // Drops the half-filled record before the error leaves.
            destino.cancel();
            throw;
        }
        origem.next();
    }
}

} // namespace kvo
