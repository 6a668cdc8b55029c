#pragma once

#include "courtreports/CatalogoAnexos.h"
#include "courtreports/FrameModelo.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace kvo::report {
class Report;
}

namespace kvo::anexos {

/// One dispatch of a catalogue item: the item, the print context the
/// catalogue prepared and the window the model belongs to.
struct Despacho
{
    const ItemCatalogo &item;
    const ContextoImpressao &contexto;
    QWidget *parent = nullptr;
};

/// What "Alterar Layout" opens for an item: the stored-layout key and the
/// report (its design, with the report's name) the layout manager edits.
struct LayoutDoModelo
{
    QString chave;
    /// The design of the report; the manager edits it under its own name.
    std::function<report::Report()> relatorio;
};

/// A court model as the catalogues know it: the class name its catalogue
/// items carry, its family, the step that runs it (showing its option form
/// modally, or printing at once) and, where the user may redesign it, the
/// stored layout of an item.
struct ModeloRegistrado
{
    QString classe;
    Familia familia = Familia::D277;
    std::function<void(const Despacho &)> executa;
    /// The layout an item opens in the layout manager; nothing where the
    /// item has none.
    std::function<std::optional<LayoutDoModelo>(const ItemCatalogo &)> layout;
    /// The option form prints and designs by itself: "Alterar Layout"
    /// opens it as a print does.
    bool layoutNoFormulario = false;
};

/// The models the program prints, by class name. Each model registers
/// itself from its own file (`RegistraModelo`); the catalogues find it here.
class RegistroModelos
{
public:
    /// The program's registry.
    static RegistroModelos &programa();

    /// Adds a model; a class registered twice, or without a step, is a
    /// programming error (std::logic_error).
    void adiciona(ModeloRegistrado modelo);
    const ModeloRegistrado *procura(const QString &classe) const;
    /// Whether the item is printed through a registered model.
    bool disponivel(const ItemCatalogo &item) const;
    std::vector<QString> classes() const;

    /// A data module that lives from the program's start to its end (the
    /// start-up creates it with the application as owner).
    using FabricaPermanente = std::function<QObject *(QObject *owner)>;
    void adicionaPermanente(QString nome, FabricaPermanente fabrica);
    /// Creates every long-lived data module, in registration order.
    void criaPermanentes(QObject *owner) const;

private:
    std::vector<ModeloRegistrado> m_modelos;
    std::vector<std::pair<QString, FabricaPermanente>> m_permanentes;
};

/// Registers a model from its own file:
///   static const RegistraModelo registro{{u"TdmModelo20_D277"_s, Familia::D277, ...}};
struct RegistraModelo
{
    explicit RegistraModelo(ModeloRegistrado modelo) { RegistroModelos::programa().adiciona(std::move(modelo)); }
};

/// Registers a long-lived data module from its own file.
struct RegistraPermanente
{
    RegistraPermanente(QString nome, RegistroModelos::FabricaPermanente fabrica)
    {
        RegistroModelos::programa().adicionaPermanente(std::move(nome), std::move(fabrica));
    }
};

/// Runs a dispatch under the wait window when the item asks for it; a
/// failure (a query error, a component the layout lacks) is told to the user
/// with its text, and nothing prints. False when the model failed.
bool executaDespacho(const ModeloRegistrado &modelo, const Despacho &despacho);

} // namespace kvo::anexos
