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

/// Ends the program cleanly on SIGTERM and SIGINT, whatever window is open:
/// the run in progress stops as its cancel would (see ParadaAoEncerrar),
/// every event loop leaves (modal windows included), boxes asked from then
/// on are answered without showing, and the program leaves through its
/// usual path, closing the connection, with codigoSaidaPorSinal(). The
/// signal is taken in the event loop, never inside the handler.
void instalaEncerramentoPorSinal();
/// Puts the handlers back once installed (nothing otherwise): the database
/// client library puts its own on both signals at its first attachment, and
/// those shut every connection down.
void reinstalaEncerramentoPorSinal();
/// The signal that asked the end; 0 when none did.
int sinalDeEncerramento();
/// 128 + the signal, as a shell reports an end by signal.
int codigoSaidaPorSinal();
/// What a signal does, run from the event loop.
void solicitaEncerramento(int sinal);

/// While it lives, an end asked by a signal stops the run in progress
/// through `parar` (the run's own cancel).
class ParadaAoEncerrar
{
public:
    explicit ParadaAoEncerrar(std::function<void()> parar);
    ~ParadaAoEncerrar();
    ParadaAoEncerrar(const ParadaAoEncerrar &) = delete;
    ParadaAoEncerrar &operator=(const ParadaAoEncerrar &) = delete;

private:
    int m_id;
};

} // namespace kvo
