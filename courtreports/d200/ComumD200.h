#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"
#include "courtreports/RegistroModelos.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace kvo::data {
class ClientDataSet;
class Params;
} // namespace kvo::data

namespace kvo::d200 {

/// The resource of a layout of this folder.
QString recurso(const QString &layout);

/// The frame every model of the family prints: the entity's header and
/// place-and-date line, the blocks the entity's signatories fill and, with
/// `municipio`, the city of the client record (`ppMunicipio`).
void moldura(anexos::ImpressaoModelo &m, int entidade, bool municipio);

/// A client dataset on the program's connection, opened on `sql` with its
/// bound values.
std::unique_ptr<data::ClientDataSet> abre(const QString &sql, const data::Params &valores);

/// The budget kind of the payment lists: both boxes or neither, no
/// condition; "ORÇAMENTÁRIA" only the budget sheets, "EXTRA-ORÇAMENTÁRIA"
/// only the extra-budgetary ones. `rotulo` is empty when both are ticked and
/// absent when neither is (the layout's text stays).
struct TipoOrcamento
{
    QString condicao; ///< " AND <alias>.EXTRA = 'N'" or empty
    std::optional<QString> rotulo;
};
TipoOrcamento tipoOrcamento(bool orcamentaria, bool extra, const QString &aliasFicha);

/// "dd/mm/yyyy".
QString dataTexto(const QDate &data);

/// The print button of an option form: its caption, and whether it prints
/// behind the wait window.
anexos::FormModelo::Botoes botoes(const QString &textoImprimir, bool aguarde);

/// Registers a model printed at once (no option form, no stored layout).
template <class Modelo> anexos::ModeloRegistrado direto(const QString &classe)
{
    return {classe,
            anexos::Familia::D200,
            [](const anexos::Despacho &d) {
                Modelo modelo;
                modelo.Imprimir(d.contexto, d.parent);
            },
            {},
            false};
}

/// Registers a model through its option form, shown modally.
template <class Form> anexos::ModeloRegistrado comFormulario(const QString &classe)
{
    return {classe,
            anexos::Familia::D200,
            [](const anexos::Despacho &d) {
                Form form(d.contexto, d.parent);
                form.exec();
            },
            {},
            false};
}

} // namespace kvo::d200
