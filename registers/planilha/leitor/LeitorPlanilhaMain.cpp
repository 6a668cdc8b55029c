// The workbook reader's own process: reads the workbook named on its
// command line under memory and CPU limits and writes its worksheets' cells
// to standard output (registers/planilha/ProtocoloPlanilha.h). A crash, a
// limit reached or anything else that stops it is, for the program that
// started it, a workbook that cannot be read.

#include "registers/planilha/LivroPlanilha.h"
#include "registers/planilha/ProtocoloPlanilha.h"

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KVO_COM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVO_COM_ASAN 1
#endif
#endif

namespace {

// The address space the process holds before it reads: with the address
// sanitizer, its shadow memory and allocator space, reserved at start
// (terabytes, not the workbook's), which the memory limit comes on top of.
rlim_t jaReservado()
{
#ifdef KVO_COM_ASAN
    unsigned long long paginas = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu", &paginas) != 1)
            paginas = 0;
        std::fclose(f);
    }
    return rlim_t(paginas) * rlim_t(sysconf(_SC_PAGESIZE));
#else
    return 0;
#endif
}

void limita(int recurso, rlim_t valor)
{
    rlimit r;
    r.rlim_cur = valor;
    r.rlim_max = valor;
    setrlimit(recurso, &r);
}

bool escreve(const QByteArray &b)
{
    return std::fwrite(b.constData(), 1, size_t(b.size()), stdout) == size_t(b.size()) && std::fflush(stdout) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const long long memoriaMiB = argc > 2 ? std::atoll(argv[2]) : 1024;
    const long long segundos = argc > 3 ? std::atoll(argv[3]) : 60;
    limita(RLIMIT_CORE, 0);
    if (memoriaMiB > 0)
        limita(RLIMIT_AS, jaReservado() + rlim_t(memoriaMiB) * 1024 * 1024);
    if (segundos > 0)
        limita(RLIMIT_CPU, rlim_t(segundos));

    using namespace kvo::planilha;
    try {
        QFile f(QFile::decodeName(argv[1]));
        if (!f.open(QIODevice::ReadOnly))
            return escreve(serializaRecusa(QStringLiteral("o arquivo não pôde ser aberto (%1)").arg(f.errorString())))
                       ? 0
                       : 1;
        const QByteArray bytes = f.readAll();
        Livro livro;
        QString erro;
        const bool lido = lePastaTrabalho(bytes, livro, erro);
        return escreve(lido ? serializaLivro(livro) : serializaRecusa(erro)) ? 0 : 1;
    } catch (const std::bad_alloc &) {
        return 3;
    }
}
