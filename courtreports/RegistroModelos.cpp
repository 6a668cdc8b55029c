/*
 * Keeps the court models by class name and runs the chosen one. Models and long-lived data modules
 * enter through static objects in their own files; a catalogue then finds a model with procura,
 * and executaDespacho runs its step inside the wait window and the error handling of
 * executaImpressao.
 */
#include "courtreports/RegistroModelos.h"

#include <QObject>
#include <QWidget>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kvo::anexos {

RegistroModelos &RegistroModelos::programa()
{
    // Built on the first call, so a registration made while another file's static objects are
    // being initialised already finds a registry.
    static RegistroModelos registro;
    return registro;
}

void RegistroModelos::adiciona(ModeloRegistrado modelo)
{
    if (modelo.classe.isEmpty() || !modelo.executa)
        throw std::logic_error("court model registered without a class or a step");
    if (procura(modelo.classe))
        throw std::logic_error("court model registered twice: " + modelo.classe.toStdString());
    // May move the stored models, so a pointer from procura holds only until the next
    // registration.
    m_modelos.push_back(std::move(modelo));
}

const ModeloRegistrado *RegistroModelos::procura(const QString &classe) const
{
    for (const ModeloRegistrado &m : m_modelos)
        if (m.classe == classe)
            return &m;
    return nullptr;
}

bool RegistroModelos::disponivel(const ItemCatalogo &item) const
{
    return item.acao != Acao::Impresso || procura(item.classe) != nullptr;
}

std::vector<QString> RegistroModelos::classes() const
{
    std::vector<QString> r;
    for (const ModeloRegistrado &m : m_modelos)
        r.push_back(m.classe);
    return r;
}

void RegistroModelos::adicionaPermanente(QString nome, FabricaPermanente fabrica)
{
    m_permanentes.emplace_back(std::move(nome), std::move(fabrica));
}

void RegistroModelos::criaPermanentes(QObject *owner) const
{
    for (const auto &[nome, fabrica] : m_permanentes)
        if (QObject *o = fabrica(owner); o && o->objectName().isEmpty())
            o->setObjectName(nome);
}

bool executaDespacho(const ModeloRegistrado &modelo, const Despacho &despacho)
{
    // Declared outside the if so that the wait window's object lives until executaImpressao has
    // returned, also when the step fails.
    std::unique_ptr<AguardeModelo> aguarde;
    if (despacho.item.aguarde)
        aguarde = std::make_unique<AguardeModelo>();
    return executaImpressao(despacho.parent, despacho.item.modelo, [&] { modelo.executa(despacho); });
}

} // namespace kvo::anexos
