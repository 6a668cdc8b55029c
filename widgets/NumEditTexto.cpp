/*
 * Converts between a numeric field's text and Decimal values, and decides what a typed key does to
 * that text. No state is kept here: teclaNumerica changes the Edicao and the key it is given, and
 * its Resposta says whether the caller still has to insert the key. It reads the current number
 * through valorDoTexto, so its sign rules and the parsed value agree. Internally numbers use a dot
 * as decimal mark; the comma appears only in the field's text.
 */
#include "widgets/NumEditTexto.h"

#include <QStringList>

namespace kvo::numedit {

Decimal valorDoTexto(QStringView texto)
{
    // The leading zero gives parse a digit before the dot: ",5" becomes "0.5", an empty text "0",
    // and "12,50" becomes "012.50".
    QString numero = QStringLiteral("0");
    bool separador = false;
    for (QChar c : texto) {
        if (c.isDigit() && c.unicode() < 128)
            numero += c;
        else if (c == Separador && !separador) {
            numero += u'.';
            separador = true;
        }
    }
    // A text still being typed, such as "12,", would leave "012." with nothing after the dot.
    if (numero.endsWith(u'.'))
        numero.chop(1);
    Decimal v = Decimal::parse(numero).value_or(Decimal());
    // Zero keeps no sign, so "-0" is not negative for the tests in teclaNumerica.
    if (!v.isZero() && texto.startsWith(u'-'))
        v = -v;
    return v;
}

QString textoFixo(const Decimal &valor, int decimais)
{
    QString t = valor.rescaled(decimais).toString();
    t.replace(u'.', Separador);
    return t;
}

QString textoComMilhar(const Decimal &valor, int decimais)
{
    const QString fixo = textoFixo(valor, decimais);
    const bool negativo = fixo.startsWith(u'-');
    const qsizetype fimInteiro = fixo.contains(Separador) ? fixo.indexOf(Separador) : fixo.size();
    QString inteiro = fixo.mid(negativo ? 1 : 0, fimInteiro - (negativo ? 1 : 0));
    // Works from the right so that earlier positions stay valid: "1234567" gets a dot at 4, then
    // at 1, giving "1.234.567". "123" starts at 0 and gets none.
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, SeparadorMilhar);
    return (negativo ? QStringLiteral("-") : QString()) + inteiro + fixo.mid(fimInteiro);
}

std::optional<Decimal> valorColado(QStringView texto)
{
    QString t = texto.trimmed().toString();
    t.remove(u' ');
    if (t.isEmpty())
        return std::nullopt;
    const bool negativo = t.startsWith(u'-');
    if (negativo || t.startsWith(u'+'))
        t.remove(0, 1);
    auto digitos = [](const QString &s) {
        for (QChar c : s)
            if (!c.isDigit() || c.unicode() >= 128)
                return false;
        return !s.isEmpty();
    };
    auto milhares = [&](const QString &s, QChar sep) {
        // Groups of three after the first, joined by the thousands separator.
        const QStringList g = s.split(sep);
        if (g.size() == 1)
            return digitos(s);
        // The first group has one to three digits: "1.234" passes, "1234.567" fails here, and
        // "1.23" fails on its second group.
        if (!digitos(g[0]) || g[0].size() > 3)
            return false;
        for (qsizetype i = 1; i < g.size(); ++i)
            if (g[i].size() != 3 || !digitos(g[i]))
                return false;
        return true;
    };
    auto le = [&](QChar decimal, QChar milhar) -> std::optional<Decimal> {
        const QStringList partes = t.split(decimal);
        if (partes.size() > 2)
            return std::nullopt;
        if (!milhares(partes[0], milhar))
            return std::nullopt;
        // Digits may be missing after the decimal mark but not before it: "5," reads as 5, while
        // ",5" was already refused above.
        if (partes.size() == 2 && !partes[1].isEmpty() && !digitos(partes[1]))
            return std::nullopt;
        QString n = partes[0];
        n.remove(milhar);
        if (partes.size() == 2 && !partes[1].isEmpty())
            n += u'.' + partes[1];
        return Decimal::parse(n);
    };
    // The order settles doubtful texts: "1,234" is 1.234 and "1.234" is 1234 by the first reading.
    // "1.5" fails as thousands and gets 1.5 from the second.
    std::optional<Decimal> v = le(u',', u'.');
    if (!v)
        v = le(u'.', u',');
    if (v && negativo)
        v = -*v;
    return v;
}

Resposta teclaNumerica(Edicao &e, QChar &tecla, int decimais)
{
    if (tecla == u',' || tecla == u'.')
        tecla = Separador;
    const ushort k = tecla.unicode();
    // The control codes of Ctrl+C, Backspace, Ctrl+V and Ctrl+X.
    const bool controle = k == 3 || k == 8 || k == 22 || k == 24;
    const bool digito = k >= u'0' && k <= u'9';
    if (!controle && !digito && tecla != Separador && tecla != u'-')
        return Resposta::Recusada;
    const Decimal valor = valorDoTexto(e.texto);
    if (valor.isNegative() && e.cursor == 0 && e.tamanhoSelecao == 0 && tecla != u'-')
        return Resposta::Recusada;
    if (tecla == Separador && decimais == 0)
        return Resposta::Recusada;
    if (tecla == u'-') {
        if (e.tudoSelecionado())
            return Resposta::Inserir;
        if (valor.isZero())
            return Resposta::Consumida;
        if (valor.isNegative()) {
            e.texto.remove(0, 1);
            // The caret follows its digit: in "-12" with the caret at 2, the text becomes "12" and
            // the caret 1. The lower bound covers a caret in front of the sign.
            e.cursor = std::max(0, e.cursor - 1);
        } else {
            e.texto.prepend(u'-');
            e.cursor += 1;
        }
        e.tamanhoSelecao = 0;
        return Resposta::Consumida;
    }
    const qsizetype sep = e.texto.indexOf(Separador);
    if (tecla == Separador) {
        if (e.tudoSelecionado())
            return Resposta::Inserir;
        if (sep >= 0) {
            e.cursor = int(sep) + 1;
            e.tamanhoSelecao = 0;
            return Resposta::Consumida;
        }
        // Digits behind the caret become decimals, so the surplus is cut first: "12345" with the
        // caret at 2 and two decimals is cut to "1234", and the inserted comma makes "12,34".
        if (e.cursor + decimais < e.texto.size())
            e.texto.truncate(e.cursor + decimais);
        return Resposta::Inserir;
    }
    // With the decimals full, a digit typed among them pushes out the last one: "1,23" with the
    // caret at 2 and a typed 9 becomes "1,92". At the end of the text there is nothing to push
    // out, so the key is refused.
    if (digito && sep >= 0 && e.cursor > sep && e.tamanhoSelecao == 0 && e.texto.size() - sep - 1 >= decimais) {
        if (e.cursor < e.texto.size()) {
            e.texto.chop(1);
            return Resposta::Inserir;
        }
        return Resposta::Recusada;
    }
    return Resposta::Inserir;
}

} // namespace kvo::numedit
