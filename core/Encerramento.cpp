/*
 * Turns SIGTERM and SIGINT into ordinary work of the event loop: the handler writes the signal
 * number to a pipe, a notifier reads it back, and solicitaEncerramento() calls the registered
 * stops and leaves the loops. Apart from that, encerraPrograma() runs the clean-up steps and exits
 * at once. Both registries are maps keyed by one rising counter, so their entries run in order of
 * registration.
 */
#include "core/Encerramento.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <map>

#include <fcntl.h>
#include <unistd.h>

namespace kvo {

namespace {

std::map<int, std::function<void()>> &passos()
{
    static std::map<int, std::function<void()>> p;
    return p;
}

std::function<void(int)> &saida()
{
    static std::function<void(int)> s;
    return s;
}

int proximoId = 1;

std::map<int, std::function<void()>> &paradas()
{
    static std::map<int, std::function<void()>> p;
    return p;
}

volatile std::sig_atomic_t sinalRecebido = 0;
int canal[2] = {-1, -1}; // the handler writes, the event loop reads

// Only what is safe inside a handler: the signal goes down the pipe.
void aoSinal(int sinal)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int erro = errno;
    const unsigned char byte = static_cast<unsigned char>(sinal);
    [[maybe_unused]] const ssize_t n = ::write(canal[1], &byte, 1);
    errno = erro;
}

} // namespace

void instalaEncerramentoPorSinal()
{
    static QSocketNotifier *leitor = nullptr;
    if (!leitor) {
        // Non-blocking, so that the handler never waits on a full pipe and the read loop below
        // ends once the pipe is empty.
        if (::pipe2(canal, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        leitor = new QSocketNotifier(canal[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(leitor, &QSocketNotifier::activated, [] {
            unsigned char byte = 0;
            while (::read(canal[0], &byte, 1) == 1)
                solicitaEncerramento(byte);
        });
    }
    reinstalaEncerramentoPorSinal();
}

void reinstalaEncerramentoPorSinal()
{
    if (canal[1] < 0)
        return;
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (const int sinal : {SIGTERM, SIGINT})
        sigaction(sinal, &acao, nullptr);
}

int sinalDeEncerramento()
{
    return sinalRecebido;
}

int codigoSaidaPorSinal()
{
    // SIGTERM, 15, gives 143.
    return 128 + sinalRecebido;
}

void solicitaEncerramento(int sinal)
{
    // The first signal decides the exit code; later ones do nothing.
    if (sinalRecebido != 0)
        return;
    sinalRecebido = sinal;
    // Iterates over a copy, since a stop may destroy a ParadaAoEncerrar and so erase its entry
    // from the map.
    for (const auto &[id, parar] : std::map(paradas()))
        parar();
    // Every event loop of the thread leaves, the nested ones too, and any
    // opened from now on returns at once.
    QCoreApplication::exit(codigoSaidaPorSinal());
}

ParadaAoEncerrar::ParadaAoEncerrar(std::function<void()> parar)
    : m_id(proximoId++)
{
    paradas()[m_id] = std::move(parar);
}

ParadaAoEncerrar::~ParadaAoEncerrar()
{
    paradas().erase(m_id);
}

int aoEncerrar(std::function<void()> passo)
{
    const int id = proximoId++;
    passos()[id] = std::move(passo);
    return id;
}

void removeAoEncerrar(int id)
{
    passos().erase(id);
}

int passosAoEncerrar()
{
    return int(passos().size());
}

void defineSaidaDoPrograma(std::function<void(int)> s)
{
    saida() = std::move(s);
}

void encerraPrograma(int codigo)
{
    // Each step runs once even when a step ends the program again.
    auto copia = passos();
    passos().clear();
    for (auto &[id, passo] : copia) {
        // A step that throws must not keep the later ones from running.
        try {
            passo();
        } catch (...) {
        }
    }
    if (saida())
        saida()(codigo);
    std::exit(codigo);
}

} // namespace kvo
