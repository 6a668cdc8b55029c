#pragma once

// Interleaved measures for the benchmark programs: round 0 warms up, every
// later round runs each measure once, the order turning by one round by
// round so that no measure always meets the caches the one before it left.
// Each measure keeps its wall and processor times; best and median come out.

#include <QElapsedTimer>
#include <QString>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace kvo::bench {

/// Processor time of the process (user and system).
inline qint64 tempoCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

/// The process' peak resident memory so far, in MB.
inline double picoMemoriaMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

class Rodadas
{
public:
    struct Medida
    {
        QString nome;
        std::function<void()> corre;
        std::vector<qint64> parede, cpu; // one per measured round
        double picoAposAquecimento = 0;
    };

    /// Adds a measure; returns its position.
    int adiciona(const QString &nome, std::function<void()> corre)
    {
        m_medidas.push_back({nome, std::move(corre), {}, {}, 0});
        return int(m_medidas.size()) - 1;
    }

    /// Runs the warm-up round (in the order added, noting the peak memory
    /// after each measure) and then `rodadas` measured rounds.
    void corre(int rodadas)
    {
        const size_t n = m_medidas.size();
        for (Medida &m : m_medidas) {
            m.corre();
            m.picoAposAquecimento = picoMemoriaMb();
        }
        QElapsedTimer relogio;
        for (int r = 0; r < rodadas; ++r)
            for (size_t k = 0; k < n; ++k) {
                Medida &m = m_medidas[(k + size_t(r)) % n];
                const qint64 c0 = tempoCpuNs();
                relogio.start();
                m.corre();
                m.parede.push_back(relogio.nsecsElapsed());
                m.cpu.push_back(tempoCpuNs() - c0);
            }
    }

    const Medida &medida(int i) const { return m_medidas[size_t(i)]; }

    static qint64 melhor(const std::vector<qint64> &v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    static qint64 mediana(std::vector<qint64> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        const size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    }

    /// One line per measure: best and median wall and processor times, and
    /// their ratios to the measure `base` (none when negative).
    void imprime(int base = -1, const char *recuo = "  ") const
    {
        for (size_t i = 0; i < m_medidas.size(); ++i) {
            const Medida &m = m_medidas[i];
            std::printf("%s%-44s melhor %9.1f ms  mediana %9.1f ms  (processador: melhor %9.1f ms, mediana %9.1f "
                        "ms)",
                        recuo, m.nome.toLocal8Bit().constData(), melhor(m.parede) / 1e6, mediana(m.parede) / 1e6,
                        melhor(m.cpu) / 1e6, mediana(m.cpu) / 1e6);
            if (base >= 0 && size_t(base) != i) {
                const Medida &b = m_medidas[size_t(base)];
                std::printf("  razão: melhor %.2f, mediana %.2f", razao(melhor(m.parede), melhor(b.parede)),
                            razao(mediana(m.parede), mediana(b.parede)));
            }
            std::printf("\n");
        }
    }

    static double razao(qint64 a, qint64 b) { return b > 0 ? double(a) / double(b) : 0.0; }

private:
    std::vector<Medida> m_medidas;
};

} // namespace kvo::bench
