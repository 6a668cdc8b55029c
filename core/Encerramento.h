#pragma once

#include <functional>

namespace kvo {

/// Ends the program at once (a database that cannot be found, a deadlock):
/// runs the registered clean-up steps (open transactions are rolled back),
/// then leaves with `codigo`. Tests replace the final step.
[[noreturn]] void encerraPrograma(int codigo = 1);

/// Registers a step run before the program ends; returns its id.
int aoEncerrar(std::function<void()> passo);
void removeAoEncerrar(int id);
/// How many steps are registered.
int passosAoEncerrar();

/// Replaces the final step (the exit of the process); it must not return.
/// nullptr restores the exit.
void defineSaidaDoPrograma(std::function<void(int)> saida);

} // namespace kvo
