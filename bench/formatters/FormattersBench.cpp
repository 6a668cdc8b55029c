// Time and heap allocations of the court-file formatters on the fields of a
// typical commitment line. Run: build/bench/formatters/bench_formatters
//
// Allocations are counted by wrapping the C allocator (glibc), which is what
// QString uses; the counter "alocacoes" is per call (per line for the line
// benchmarks). A formatter should allocate its result and nothing more.

#include "core/Formatacao.h"
#include "core/Windows1252.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>

#ifdef __GLIBC__
extern "C" {
// These are glibc's own entry points. The wrappers below forward to them because a call to malloc
// from inside malloc would come back to itself without end.
void *__libc_malloc(std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_calloc(std::size_t, std::size_t);

// Constant initialisation makes the counter usable for allocations made before main, while other
// statics are still being built. Relaxed order is enough: only the total matters, and it guards no
// other data.
static std::atomic<long> g_alocacoes{0};

// A malloc defined in the executable takes precedence over the one in the shared libc, so calls
// from inside the Qt libraries are counted too. free needs no wrapper, since the blocks still
// belong to glibc's heap.
void *malloc(std::size_t n)
{
    g_alocacoes.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}

void *realloc(void *p, std::size_t n)
{
    // Counts one per call, even if the block grows in place, so a string that grows in steps shows
    // up as several.
    g_alocacoes.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}

void *calloc(std::size_t a, std::size_t b)
{
    // Both factors go on unmultiplied, which leaves the check for an overflowing product to glibc.
    g_alocacoes.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(a, b);
}
}
static long alocacoes()
{
    return g_alocacoes.load(std::memory_order_relaxed);
}
#else
// Without glibc nothing is counted and the counter reads 0, which then says nothing about a
// formatter.
static long alocacoes()
{
    return 0;
}
#endif

using namespace kvo;

namespace {

// Values of one row as the writers get them from the database.
struct Linha
{
    QString ano = QStringLiteral("2019");
    QString unidade = QStringLiteral("0102");
    QString empenho = QStringLiteral("2019/000123");
    QString historico = QStringLiteral("  Aquisição de material de expediente para a Secretaria de Educação - "
                                       "conforme processo nº 123/2019  ");
    QString credor = QStringLiteral("Papelaria São José Ltda");
    QString documento = QStringLiteral("12.345.678/0001-95");
    QString natureza = QStringLiteral("3.3.90.30.01");
    QString mes = QStringLiteral("3");
    // -123456789 units at scale 2 are -1234567.89, the same amount that BM_FormataValorDouble
    // passes as a double, so the two timings compare.
    Decimal valor = Decimal::fromUnits(-123456789, 2);
    QDate data = QDate(2019, 3, 5);
};

const Linha linha;

// Counts the allocations of the timed loop and reports them per iteration.
class ContaAlocacoes
{
public:
    explicit ContaAlocacoes(benchmark::State &s)
        : m_state(s)
        , m_inicio(alocacoes())
    {}
    // Runs when the benchmark function ends, after the loop. The difference leaves out what
    // start-up allocated; kAvgIterations divides it by the iterations, so 3,000 allocations in
    // 1,000 iterations read 3.
    ~ContaAlocacoes()
    {
        m_state.counters["alocacoes"] =
            benchmark::Counter(double(alocacoes() - m_inicio), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State &m_state;
    long m_inicio;
};

template <typename F> void roda(benchmark::State &state, F f)
{
    // Built before the loop and destroyed after it, so its two readings enclose each call of f.
    // The result dies inside the iteration, so its release is timed as well.
    ContaAlocacoes conta(state);
    for (auto _ : state) {
        QString r = f();
        benchmark::DoNotOptimize(r.data());
    }
}

void BM_AlinhaEsquerdaTexto(benchmark::State &s)
{
    roda(s, [] { return AlinhaEsquerdaTexto(50, linha.credor); });
}
void BM_NumerosAlinhadosDireita(benchmark::State &s)
{
    roda(s, [] { return NumerosAlinhadosDireita(linha.unidade, 4); });
}
void BM_ZerosEsquerda(benchmark::State &s)
{
    roda(s, [] { return ZerosEsquerda(linha.mes, 2); });
}
void BM_SoNumeros(benchmark::State &s)
{
    roda(s, [] { return SoNumeros(linha.documento); });
}
void BM_LimpaTextoArquivo(benchmark::State &s)
{
    roda(s, [] { return LimpaTextoArquivo(linha.historico); });
}
void BM_FormataValor(benchmark::State &s)
{
    roda(s, [] { return FormataValor(linha.valor, 2); });
}
void BM_ValorZerosEsquerda(benchmark::State &s)
{
    // Prepared outside the lambda, so that only the padding is timed; BM_CampoValor16 times the
    // whole chain.
    const QString texto = FormataValor(linha.valor, 2);
    roda(s, [&] { return ValorZerosEsquerda(texto, 16); });
}
void BM_FormataData(benchmark::State &s)
{
    roda(s, [] { return FormataData(linha.data); });
}
void BM_EscolhePorDocumento(benchmark::State &s)
{
    const QString um = QStringLiteral("1");
    const QString dois = QStringLiteral("2");
    roda(s, [&] { return EscolhePorDocumento(linha.documento, um, dois); });
}
void BM_FormataValorDouble(benchmark::State &s)
{
    roda(s, [] { return FormataValor(-1234567.89, 2); });
}

// Whole fields as the writers assemble them.
void BM_CampoTexto50(benchmark::State &s)
{
    roda(s, [] { return AlinhaEsquerdaTexto(50, LimpaTextoArquivo(linha.historico)); });
}
void BM_CampoValor16(benchmark::State &s)
{
    roda(s, [] { return AlinhaEsquerdaTexto(16, ValorZerosEsquerda(FormataValor(linha.valor, 2), 16)); });
}
void BM_CampoData8(benchmark::State &s)
{
    roda(s, [] { return AlinhaEsquerdaTexto(8, FormataData(linha.data)); });
}

// Must equal the number of AcrescentaCampo calls in montaLinha, because ns_por_campo divides by
// it.
constexpr int camposPorLinha = 12;

QString montaLinha()
{
    QString r;
    // The widths below add up to 255 (4+4+2+20+8+16+1+14+50+120+8+8), so a line with each field at
    // its width fits without growing.
    r.reserve(256);
    AcrescentaCampo(r, 4, NumerosAlinhadosDireita(linha.ano, 4));
    AcrescentaCampo(r, 4, NumerosAlinhadosDireita(linha.unidade, 4));
    AcrescentaCampo(r, 2, ZerosEsquerda(linha.mes, 2));
    AcrescentaCampo(r, 20, LimpaTextoArquivo(linha.empenho));
    AcrescentaCampo(r, 8, FormataData(linha.data));
    AcrescentaCampo(r, 16, ValorZerosEsquerda(FormataValor(linha.valor, 2), 16));
    AcrescentaCampo(r, 1, EscolhePorDocumento(linha.documento, u"1", u"2"));
    AcrescentaCampo(r, 14, SoNumeros(linha.documento));
    AcrescentaCampo(r, 50, LimpaTextoArquivo(linha.credor));
    AcrescentaCampo(r, 120, LimpaTextoArquivo(RemoveQuebrasLinha(linha.historico)));
    AcrescentaCampo(r, 8, SoNumeros(linha.natureza));
    // A null date, so that the line also has a date field without a value.
    AcrescentaCampo(r, 8, FormataData(QDate()));
    return r;
}

// A line of twelve fields, then in Windows-1252 bytes with its line end.
void BM_LinhaTipica(benchmark::State &s)
{
    roda(s, montaLinha);
    // The rate is fields per second and kInvert turns it into seconds per field: a line of 1,200
    // ns gives 100 ns, printed as 100n.
    s.counters["ns_por_campo"] = benchmark::Counter(
        double(camposPorLinha), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_LinhaTipicaCodificada(benchmark::State &s)
{
    ContaAlocacoes conta(s);
    QByteArray bytes;
    bytes.reserve(512);
    for (auto _ : s) {
        bytes.clear();
        AcrescentaWindows1252(bytes, montaLinha());
        bytes.append("\r\n", 2);
        benchmark::DoNotOptimize(bytes.data());
    }
}

} // namespace

BENCHMARK(BM_AlinhaEsquerdaTexto);
BENCHMARK(BM_NumerosAlinhadosDireita);
BENCHMARK(BM_ZerosEsquerda);
BENCHMARK(BM_SoNumeros);
BENCHMARK(BM_LimpaTextoArquivo);
BENCHMARK(BM_FormataValor);
BENCHMARK(BM_ValorZerosEsquerda);
BENCHMARK(BM_FormataData);
BENCHMARK(BM_EscolhePorDocumento);
BENCHMARK(BM_FormataValorDouble);
BENCHMARK(BM_CampoTexto50);
BENCHMARK(BM_CampoValor16);
BENCHMARK(BM_CampoData8);
BENCHMARK(BM_LinhaTipica);
BENCHMARK(BM_LinhaTipicaCodificada);

BENCHMARK_MAIN();
