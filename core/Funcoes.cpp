/*
 * Gives the program its message boxes, whose title, icon and default button follow from the dialog
 * type and the buttons, and its texts for dates, months, account codes and masked amounts; it also
 * reads one yes/no setting from the database. CompletaData builds a full date without judging it,
 * while DataTextoValida judges the calendar and AnoValido borrows that check. Digit tests and
 * number formatting come from Formatacao, so a digit means the same in both.
 */
#include "core/Funcoes.h"

#include "core/Formatacao.h"

#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <stdexcept>

namespace kvo {

// ---------------------------------------------------------------------------

namespace {

MessageIcon iconeDe(TipoDialogo tipo)
{
    switch (tipo) {
    case TipoDialogo::Aviso:
        return MessageIcon::Warning;
    case TipoDialogo::Erro:
        return MessageIcon::Error;
    case TipoDialogo::Informacao:
        return MessageIcon::Information;
    case TipoDialogo::Confirmacao:
        return MessageIcon::Question;
    case TipoDialogo::Personalizado:
        break;
    }
    return MessageIcon::None;
}

QString tituloDe(TipoDialogo tipo)
{
    switch (tipo) {
    case TipoDialogo::Aviso:
        return QStringLiteral("Atenção");
    case TipoDialogo::Erro:
        return QStringLiteral("Erro");
    case TipoDialogo::Informacao:
        return QStringLiteral("Informação");
    case TipoDialogo::Confirmacao:
        return QStringLiteral("Confirmação");
    case TipoDialogo::Personalizado:
        break;
    }
    return QGuiApplication::applicationDisplayName();
}

MessageButton botaoPadrao(MessageButtons botoes)
{
    if (botoes.testFlag(MessageButton::Ok))
        return MessageButton::Ok;
    if (botoes.testFlag(MessageButton::Yes))
        return MessageButton::Yes;
    // With neither Ok nor Yes in the set, the lowest button bit that is set wins, so the default
    // is a button the box offers.
    for (unsigned bit = 1; bit <= unsigned(MessageButton::NoToAll); bit <<= 1) {
        if (botoes.testFlag(MessageButton(bit)))
            return MessageButton(bit);
    }
    return MessageButton::Ok;
}

} // namespace

void Mensagem(const QString &texto, TipoDialogo tipo)
{
    MensagemBotoes(texto, tipo, MessageButton::Ok);
}

MessageButton MensagemBotoes(const QString &texto, TipoDialogo tipo, MessageButtons botoes)
{
    if (!botoes)
        botoes = MessageButton::Ok;
    return showMessage(tituloDe(tipo), texto, iconeDe(tipo), botoes, botaoPadrao(botoes));
}

QString QuebraLinha()
{
    // A bare carriage return, not a line feed: LimpaTextoArquivo deletes it, joining the words on
    // both sides, while RemoveQuebrasLinha turns it into a blank between them.
    return QStringLiteral("\r");
}

QString Iif(bool condicao, const QString &a, const QString &b)
{
    return condicao ? a : b;
}

// ---------------------------------------------------------------------------

namespace {

bool todosDigitos(QStringView t)
{
    return std::all_of(t.begin(), t.end(), [](QChar c) { return EhDigito(c); });
}

QString seculo(QStringView aa)
{
    // Comparing as text works because the callers pass two digits: "29" gives 2029 and "30" gives
    // 1930. AnoValido splits the centuries elsewhere, after "50".
    return aa < u"30" ? QStringLiteral("20") : QStringLiteral("19");
}

bool bissexto(int ano)
{
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

} // namespace

bool DataVazia(QStringView texto)
{
    static const QStringView vazias[] = {
        u"",           u"/  /",     u"//",       u"30.12.1899", u"12.30.1899", u"30/12/1899",
        u"12/30/1899", u"30121899", u"12301899", u"00/00/0000", u"00.00.0000", u"00000000",
    };
    // After trimming, an unfilled mask of blanks and slashes is "/  /", which is why the table
    // holds that form. Otherwise the match is exact.
    const QStringView t = AparaControles(texto);
    return std::find(std::begin(vazias), std::end(vazias), t) != std::end(vazias);
}

QString CompletaData(QStringView texto)
{
    const QString d = SoDigitos(texto);
    const QChar barra(u'/');
    // The digit count picks the form: "0524" becomes "05/2024", "311299" becomes "31/12/1999", and
    // 8 digits just gain their slashes. Day and month are not checked.
    switch (d.size()) {
    case 4:
        return d.mid(0, 2) + barra + seculo(QStringView(d).sliced(2, 2)) + d.mid(2, 2);
    case 6:
        return d.mid(0, 2) + barra + d.mid(2, 2) + barra + seculo(QStringView(d).sliced(4, 2)) + d.mid(4, 2);
    case 8:
        return d.mid(0, 2) + barra + d.mid(2, 2) + barra + d.mid(4, 4);
    default:
        break;
    }
    const QStringView inicio = texto.first(std::min<qsizetype>(5, texto.size()));
    if (inicio == u"__/__" || inicio == u"  /  ")
        return {};
    return texto.toString();
}

bool DataTextoValida(QStringView texto)
{
    // An unfilled mask counts as valid, so a caller that requires a date must test for emptiness
    // itself.
    if (texto == u"  /  /    " || texto == u"__/__/____")
        return true;
    // At least 10 characters keep the slices below within the text. The separators are not
    // compared, so "31.12.2024" passes too.
    if (SoDigitos(texto).size() != 8 || texto.size() < 10)
        return false;
    const QStringView dia = texto.sliced(0, 2);
    const QStringView mes = texto.sliced(3, 2);
    const QStringView ano = texto.sliced(6, 4);
    if (!todosDigitos(dia) || !todosDigitos(mes) || !todosDigitos(ano))
        return false;
    const int m = mes.toInt();
    const int d = dia.toInt();
    const int a = ano.toInt();
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12)
        return false;
    const int ultimo = (m == 2 && bissexto(a)) ? 29 : dias[m - 1];
    return d >= 1 && d <= ultimo;
}

bool AnoValido(QStringView texto)
{
    QString ano = RemoveEspacos(texto);
    if ((ano.size() != 2 && ano.size() != 4) || !todosDigitos(ano))
        return false;
    if (ano.size() == 2)
        ano.prepend(ano > u"50" ? QStringView(u"19") : QStringView(u"20"));
    return DataTextoValida(QString(QStringLiteral("01/01/") + ano));
}

QString NomeMes(int mes)
{
    static const char16_t *const nomes[] = {u"Janeiro",  u"Fevereiro", u"Março",    u"Abril",
                                            u"Maio",     u"Junho",     u"Julho",    u"Agosto",
                                            u"Setembro", u"Outubro",   u"Novembro", u"Dezembro"};
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromUtf16(nomes[mes - 1]);
}

QString NomeMes(QStringView mes)
{
    bool ok = false;
    const int n = mes.trimmed().toInt(&ok);
    return ok ? NomeMes(n) : QString();
}

QString FormataCodigoPorAno(QStringView codigo, int ano)
{
    QString s = codigo.toString();
    s.replace(u' ', u'_');
    s.remove(u'.');
    const QChar ponto(u'.');
    // After 2017 the third pair is split in two: "1234567890" gives "1234.56.7.8.90", against
    // "1234.56.78.90" up to 2017. Removing old dots first lets an already formatted code pass
    // through again.
    if (ano > 2017)
        return s.mid(0, 4) + ponto + s.mid(4, 2) + ponto + s.mid(6, 1) + ponto + s.mid(7, 1) + ponto + s.mid(8, 2);
    return s.mid(0, 4) + ponto + s.mid(4, 2) + ponto + s.mid(6, 2) + ponto + s.mid(8, 2);
}

// ---------------------------------------------------------------------------

QString FormataMascaraValor(QStringView mascara, const Decimal &valor)
{
    const qsizetype virgula = mascara.indexOf(u',');
    const int decimais = virgula < 0 ? 0 : int(mascara.size() - virgula - 1);
    // Sign, digits, "," and the mask's decimals; a mask that ends with ","
    // keeps the comma, a mask without one gets none, so that the digits stay
    // under the mask's positions.
    QString t = FormataValor(valor, decimais);
    if (virgula >= 0 && decimais == 0)
        t.append(u',');
    t.reserve(mascara.size() + 8);
    // Walk mask and text from the right; a "." of the mask puts a "." into
    // the text at that position.
    qsizetype i = mascara.size();
    qsizetype j = t.size();
    // With the mask "999.999,99", 1234.56 starts as "1234,56"; the dot goes in when one character
    // is left, giving "1.234,56", which is then padded to 10 characters. A value longer than the
    // mask is not cut, and its extra digits get no dots.
    while (i > 0 && j > 0) {
        if (mascara[i - 1] == u'.')
            t.insert(j, u'.');
        else
            --j;
        --i;
    }
    if (t.size() < mascara.size())
        t.prepend(QString(mascara.size() - t.size(), u' '));
    // A group dot right after the sign ("-.123,45") becomes " -".
    qsizetype p = 0;
    while (p < t.size() && t[p] == u' ')
        ++p;
    // Under the mask "999.999,99", -123.45 reaches the dot with just the sign left. Moving the
    // sign one place to the right replaces the dot and keeps the width.
    if (p + 1 < t.size() && t[p] == u'-' && t[p + 1] == u'.') {
        t[p] = u' ';
        t[p + 1] = u'-';
    }
    return t;
}

// ---------------------------------------------------------------------------

bool NovoAdiantamento(const QSqlDatabase &conexao)
{
    QSqlQuery q(conexao);
    if (!q.exec(QStringLiteral("SELECT VALOR FROM GETNOVOADIANTAMENTO")))
        throw std::runtime_error(
            QString(QStringLiteral("Erro ao consultar GETNOVOADIANTAMENTO: ") + q.lastError().text()).toStdString());
    // No row, a null or any text but a capital "S" means false; a failed query throws instead.
    return q.next() && q.value(0).toString().trimmed() == u"S";
}

} // namespace kvo
