/*
 * Answers questions about the chart of accounts of one exercise and finds the court code for a
 * local account code. carrega() turns the table's rows into two lookups by code and a sorted list
 * of analytic codes; situacao(), erroCodigo() and descricao() use the lookups, correlaciona() the
 * list. carrega() must run first, for until then every code that is not blank counts as absent.
 */
#include "registers/PlanoKvo.h"

#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "registers/TabelasKvo.h"

#include <algorithm>

namespace kvo {

QString FormataCodigoPCASP(const QString &codigo)
{
    // "12345678901" becomes "1.2.3.4.5.67.89.01"; a shorter code still gives eight segments, the
    // missing ones empty.
    const QString c = codigo.left(11);
    QStringList s;
    for (int i = 0; i < 5; ++i)
        s << c.mid(i, 1);
    for (int i = 5; i < 11; i += 2)
        s << c.mid(i, 2);
    return s.join(u'.');
}

QString PlanoKvo::arquivoLista()
{
    return RetornaCaminho(QStringLiteral("D")) + dm->ArqConfPlanoXML;
}

bool PlanoKvo::erroCodigo(const QString &codigo) const
{
    return !TextoVazio(codigo) && situacao(codigo) != Situacao::Valido;
}

void PlanoKvo::carrega(const QString &arquivo, const QString &exercicio)
{
    data::ClientDataSet c;
    CarregaTabelaKvo(c, arquivo, exercicio);
    // Cleared only after the table has loaded, so an exception from the load leaves the earlier
    // chart in place.
    m_analitica.clear();
    m_descricao.clear();
    m_analiticas.clear();
    const int iCodigo = c.fieldIndex(QStringLiteral("CODIGO"));
    const int iTipo = c.fieldIndex(QStringLiteral("TIPO"));
    const int iDescricao = c.fieldIndex(QStringLiteral("DESCRICAO"));
    for (int r = 0; r < c.recordCount(); ++r) {
        const QString codigo = c.valueAt(r, iCodigo).toString().trimmed();
        const bool analitica = c.valueAt(r, iTipo).toString().trimmed() == u"1";
        // A code may come in several rows: one analytic row is enough to make it analytic, while
        // the first row gives its title.
        m_analitica[codigo] = m_analitica.value(codigo) || analitica;
        if (!m_descricao.contains(codigo))
            m_descricao.insert(codigo, c.valueAt(r, iDescricao).toString());
        if (analitica)
            m_analiticas << codigo;
    }
    std::sort(m_analiticas.begin(), m_analiticas.end());
    m_carregado = true;
}

PlanoKvo::Situacao PlanoKvo::situacao(const QString &codigo) const
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return Situacao::Vazio;
    const auto it = m_analitica.constFind(c);
    if (it == m_analitica.constEnd())
        return Situacao::Ausente;
    return *it ? Situacao::Valido : Situacao::Sintetico;
}

QString PlanoKvo::descricao(const QString &codigo) const
{
    return m_descricao.value(codigo.trimmed());
}

QString PlanoKvo::correlaciona(const QString &balco) const
{
    const QStringList s = FormataCodigoPCASP(balco).split(u'.');
    // Longest prefix first; from six segments on, a code found among several
    // must be the prefix completed with the zeros of the missing levels.
    static const char *const complementos[] = {"",         "",           ".00",          ".00.00",
                                               ".0.00.00", ".0.0.00.00", ".0.0.0.00.00", ".0.0.0.0.00.00"};
    for (int tentativa = 0; tentativa < 8; ++tentativa) {
        const QString prefixo = s.mid(0, 8 - tentativa).join(u'.');
        // The list is sorted, so the codes that begin with the prefix lie together from here on.
        const auto inicio = std::lower_bound(m_analiticas.cbegin(), m_analiticas.cend(), prefixo);
        auto fim = inicio;
        while (fim != m_analiticas.cend() && fim->startsWith(prefixo))
            ++fim;
        if (inicio == fim)
            continue;
        if (fim - inicio == 1)
            return *inicio;
        // Every code in the range must equal the completed prefix, so only repeats of one code
        // pass: two rows "1.1.1.1.1.01.00" match the prefix "1.1.1.1.1.01" plus ".00".
        const QString completo = prefixo + QLatin1String(complementos[tentativa]);
        if (std::all_of(inicio, fim, [&](const QString &c) { return c == completo; }))
            return completo;
    }
    return QString();
}

} // namespace kvo
