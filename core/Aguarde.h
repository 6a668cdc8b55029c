#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace kvo {

/// The wait window that long operations show while they run. Code without
/// widgets opens it through abreAguarde; the program installs the window
/// that draws it. Closing happens when the object is destroyed, so an error
/// that unwinds the operation closes it too.
class JanelaAguarde
{
public:
    virtual ~JanelaAguarde() = default;
    virtual void mensagem(const QString &texto) = 0;
    /// Shows the progress bar with `passos` steps, at the start.
    virtual void inicioProgresso(int passos) = 0;
    /// One step further.
    virtual void avanca() = 0;
};

/// Opens the wait window (a window without effect when no program installed
/// one, as in tests of code without widgets).
std::unique_ptr<JanelaAguarde> abreAguarde(const QString &mensagem = QString());

using FabricaAguarde = std::function<std::unique_ptr<JanelaAguarde>()>;
void defineFabricaAguarde(FabricaAguarde fabrica);

} // namespace kvo
