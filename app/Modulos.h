#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kvo {

/// How the main window opens a module.
enum class Abertura {
    Mdi,        ///< maximised MDI child, one at a time
    Modal,      ///< modal dialog, freed when it returns
    ModalFundo, ///< modal over a backdrop (AbreFormComFundo)
};

/// A module the main window offers behind one of its buttons. The module's
/// own code registers it; a button whose module is not registered stays in
/// its place, disabled, saying the module is not available yet.
struct Modulo
{
    Abertura abertura = Abertura::Modal;
    /// Creates the module's window (a QDialog for the modal ones).
    std::function<QWidget *(QWidget *principal)> cria;
};

/// Registers the module of the button `botao` (its component name).
void registraModulo(const QString &botao, Modulo modulo);
/// The module of a button, or nullptr.
const Modulo *moduloDoBotao(const QString &botao);

/// A test that tells whether a module is busy in a way that the main window
/// must not open another module (a generation run in progress). One test per
/// module: registering again replaces it, nullptr removes it.
void registraOcupacao(const QString &modulo, std::function<bool()> ocupado);
bool algumModuloOcupado();

/// Registers the modules built in this program (called once at start).
void registraModulosDoPrograma();

} // namespace kvo
