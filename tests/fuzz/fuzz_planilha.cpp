// Fuzz target of the workbook readers: the first byte chooses the reader
// (.xls or .xlsx), the rest is the file. Any bytes either read or are
// refused with a reason; what was read goes through the pipe's message and
// comes back whole.

#include "registers/planilha/LivroPlanilha.h"
#include "registers/planilha/ProtocoloPlanilha.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kvo::planilha;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    if (tamanho < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(dados + 1), qsizetype(tamanho - 1));
    Livro livro;
    QString erro;
    const bool lido = (dados[0] & 1) ? leXlsx(bytes, livro, erro) : leXls(bytes, livro, erro);
    if (!lido) {
        if (erro.isEmpty())
            std::abort();
        return 0;
    }
    Livro volta;
    if (desserializa(serializaLivro(livro), volta, erro) != Mensagem::Livro ||
        volta.folhas.size() != livro.folhas.size())
        std::abort();
    for (size_t i = 0; i < livro.folhas.size(); ++i)
        if (volta.folhas[i].linhas() != livro.folhas[i].linhas() || volta.folhas[i].nome != livro.folhas[i].nome)
            std::abort();
    return 0;
}
