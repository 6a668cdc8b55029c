/*
 * Turns single key presses into chained decimal arithmetic and keeps the text to display. tecla()
 * sorts each key: digits and the separator build up m_entrada, while an operator moves that entry
 * into m_acumulador or combines the two with the operator still pending. Steps run from left to
 * right without precedence: 2 + 3 * 4 = gives 20. m_entradaMudou records that an entry awaits
 * calculation, so a repeated operator replaces the pending one instead of calculating again.
 */
#include "widgets/CalculadoraNumEd.h"

#include "widgets/NumEditTexto.h"

#include <cmath>

namespace kvo {

QString CalculadoraNumEd::formatoGeral(double valor)
{
    QString t = QString::number(valor, 'g', 15);
    t.replace(u'.', numedit::Separador);
    return t;
}

void CalculadoraNumEd::carrega(double valor)
{
    limpaTudo();
    m_acumulador = valor;
    m_visor = formatoGeral(valor);
}

double CalculadoraNumEd::valorEntrada() const
{
    // An entry with no digit (only the separator or only "-") is 0.
    return numedit::valorDoTexto(m_entrada).toDouble();
}

void CalculadoraNumEd::entrada(QChar c)
{
    if (c == QChar(8)) {
        if (m_entrada.isEmpty())
            return;
        m_entrada.chop(1);
        m_visor = m_entrada.isEmpty() ? QStringLiteral("0") : m_entrada;
        return;
    }
    if (m_entrada.size() >= 14)
        return;
    m_entrada += c;
    m_entradaMudou = true;
    m_visor = m_entrada;
}

void CalculadoraNumEd::aplica()
{
    const double x = valorEntrada();
    if (m_operador == u'-')
        m_acumulador -= x;
    else if (m_operador == u'+')
        m_acumulador += x;
    else if (m_operador == Dividido) {
        if (x == 0) {
            limpaTudo();
            m_visor = QStringLiteral("E");
            return;
        }
        m_acumulador /= x;
    } else if (m_operador == Vezes)
        m_acumulador *= x;
}

void CalculadoraNumEd::mostraAcumulador()
{
    // Keeps the "E" that aplica() left; the accumulator is 0 by then and would otherwise be shown
    // as 0.
    if (erro())
        return;
    m_visor = std::fabs(m_acumulador) < 1e15 ? formatoGeral(m_acumulador) : QStringLiteral("E");
}

void CalculadoraNumEd::operador(QChar op)
{
    // With 5 + 3 typed, pressing - stores 8 and leaves - pending. Without a pending operator the
    // entry simply becomes the accumulator; with no entry, a nonzero accumulator is kept, so a
    // result or a loaded value can be carried on.
    if (m_entradaMudou && !m_operador.isNull()) {
        aplica();
        mostraAcumulador();
        m_entrada.clear();
    } else if (m_acumulador == 0 || !m_entrada.isEmpty()) {
        m_acumulador = valorEntrada();
        m_entrada.clear();
    }
    m_operador = op;
    m_entradaMudou = false;
}

void CalculadoraNumEd::resultado()
{
    if (!m_entradaMudou || m_operador.isNull())
        return;
    aplica();
    mostraAcumulador();
    m_entrada.clear();
    m_operador = QChar();
    m_entradaMudou = false;
}

void CalculadoraNumEd::sinal()
{
    if (m_acumulador != 0 && m_entrada.isEmpty()) {
        m_acumulador = -m_acumulador;
        mostraAcumulador();
        return;
    }
    if (m_entrada.isEmpty())
        return;
    if (m_entrada.startsWith(u'-'))
        m_entrada.remove(0, 1);
    else
        m_entrada.prepend(u'-');
    m_visor = m_entrada;
}

void CalculadoraNumEd::percentual()
{
    if (m_entrada.isEmpty())
        return;
    // The percentage is taken of the accumulator and becomes the entry: 200 + 10 % enters 20, and
    // = then gives 220.
    QString t = formatoGeral(valorEntrada() / 100 * m_acumulador);
    if (t.size() > 14) {
        // A cut never loses the exponent.
        const qsizetype e = t.indexOf(u'e');
        // 1,23456789012345e-07 has 20 characters, 4 of them exponent, so the first 10 are joined
        // to e-07 to make 14.
        t = e >= 0 ? t.left(14 - (t.size() - e)) + t.mid(e) : t.left(14);
    }
    m_entrada = t;
    m_entradaMudou = true;
    m_visor = t;
}

void CalculadoraNumEd::limpaEntrada()
{
    m_entrada.clear();
    m_visor = QStringLiteral("0");
}

void CalculadoraNumEd::limpaTudo()
{
    m_acumulador = 0;
    m_entrada.clear();
    m_operador = QChar();
    m_entradaMudou = false;
    m_visor = QStringLiteral("0");
}

CalculadoraNumEd::Acao CalculadoraNumEd::tecla(QChar c)
{
    if (c == u',' || c == u'.' || c == QChar(0xB7))
        c = numedit::Separador;
    // Only ASCII digits pass, as isDigit() also accepts those of other scripts. A second separator
    // fails this test and is ignored by the switch.
    if ((c.isDigit() && c.unicode() < 128) || c == QChar(8) ||
        (c == numedit::Separador && !m_entrada.contains(numedit::Separador))) {
        entrada(c);
        return Acao::Nenhuma;
    }
    switch (c.unicode()) {
    case u'+':
    case u'-':
        operador(c);
        break;
    case u'/':
        operador(Dividido);
        break;
    case u'*':
        operador(Vezes);
        break;
    case u'%':
        percentual();
        break;
    case 13:
    case u'=':
        resultado();
        break;
    case 27:
        limpaEntrada();
        break;
    case u'L':
    case u'l':
        limpaTudo();
        break;
    case u'T':
    case u't':
        sinal();
        break;
    case u'C':
    case u'c':
        return Acao::Cancelar;
    case u'O':
    case u'o':
        return Acao::Ok;
    default:
        break;
    }
    return Acao::Nenhuma;
}

} // namespace kvo
