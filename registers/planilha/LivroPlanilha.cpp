/*
 * Turns raw spreadsheet values into typed cells, stores them sparsely and renders them as display
 * text. A reader passes each number to `numeroOuData`, which uses the cell's format to choose
 * between a number and a date built by `valorDeData`; `Folha::poe` then stores the result. Dates
 * and times are held as ISO text, and `comoTexto` parses those same patterns, so both sides must
 * change together. Reading starts at `lePastaTrabalho`, which picks the reader by the first bytes
 * and clears the output beforehand.
 */
#include "registers/planilha/LivroPlanilha.h"

#include "registers/planilha/FormatosPlanilha.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace kvo {

QString ValorCelula::comoTexto() const
{
    switch (tipo) {
    case Tipo::Vazia:
        return QString();
    case Tipo::Texto:
        return texto;
    case Tipo::Numero: {
        if (!std::isfinite(numero))
            return QString();
        // Whole numbers as the spreadsheet shows them: no decimals.
        if (std::floor(numero) == numero && std::fabs(numero) < 1e15)
            return QString::number(static_cast<qint64>(numero));
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3, with the
        // decimal sign of the default locale.
        QString t = QString::number(numero, 'g', 15);
        t.replace(u'.', QLocale().decimalPoint());
        // The exponent without sign for positive powers and without leading
        // zeros: 1E20, 1E-5.
        const qsizetype e = t.indexOf(u'e');
        if (e >= 0) {
            QString expoente = t.mid(e + 1);
            const bool negativo = expoente.startsWith(u'-');
            expoente.remove(0, expoente.startsWith(u'-') || expoente.startsWith(u'+') ? 1 : 0);
            while (expoente.size() > 1 && expoente.startsWith(u'0'))
                expoente.remove(0, 1);
            t = t.left(e) + (negativo ? QStringLiteral("E-") : QStringLiteral("E")) + expoente;
        }
        return t;
    }
    case Tipo::Data:
        return QDate::fromString(texto, QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("dd/MM/yyyy"));
    case Tipo::DataHora:
        return QDateTime::fromString(texto, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
            .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Tipo::Hora:
        return QTime::fromString(texto, QStringLiteral("hh:mm:ss")).toString(QStringLiteral("hh:mm:ss"));
    }
    return QString();
}

namespace planilha {

bool Folha::poe(int linha, int coluna, ValorCelula valor)
{
    if (linha < 0 || coluna < 0 || linha >= MaximoLinhas || coluna >= MaximoColunas)
        return false;
    // Raised before the value is looked at, so blanks count; removing a cell never lowers it.
    m_linhas = qMax(m_linhas, linha + 1);
    if (valor.tipo == ValorCelula::Tipo::Vazia)
        m_celulas.remove((quint64(linha) << 14) | quint64(coluna));
    else
        m_celulas.insert((quint64(linha) << 14) | quint64(coluna), std::move(valor));
    return true;
}

ValorCelula Folha::celula(int linha, int coluna) const
{
    if (linha < 0 || coluna < 0 || coluna >= MaximoColunas)
        return {};
    return m_celulas.value((quint64(linha) << 14) | quint64(coluna));
}

QString motivoProtegida()
{
    return QStringLiteral("a pasta de trabalho está protegida por senha (criptografada); salve-a sem senha no Excel "
                          "e importe de novo");
}

QString motivoFormatoAntigo()
{
    return QStringLiteral("a pasta de trabalho está num formato antigo demais do Excel; salve-a como .xls "
                          "(Excel 97-2003) ou .xlsx e importe de novo");
}

// Strips quoted text, escaped characters and bracketed parts, then looks for a date or time letter
// in what is left. "[h]:mm" reduces to "h:mm" and is a date format; "[Red]0.00" reduces to "0.00"
// and is not.
bool formatoDeData(const QString &codigo)
{
    QString limpo;
    bool aspas = false;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        if (c == u'"') {
            aspas = !aspas;
        } else if (aspas) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the next character is shown as it is
        } else if (c == u'[') {
            const qsizetype f = codigo.indexOf(u']', i);
            const QString dentro = codigo.mid(i + 1, f < 0 ? -1 : f - i - 1).toLower();
            // Elapsed time ([h], [mm], [ss]) is a time; colours and locales are not.
            if (!dentro.isEmpty() && (dentro[0] == u'h' || dentro[0] == u'm' || dentro[0] == u's'))
                limpo += dentro[0];
            if (f < 0)
                break;
            i = f;
        } else {
            limpo += c.toLower();
        }
    }
    if (limpo.contains(QStringLiteral("general")))
        return false;
    for (const QChar c : limpo)
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's')
            return true;
    return false;
}

// These ids are built into the format, so a style sheet may use them without spelling out their
// codes.
bool formatoEmbutidoDeData(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

ValorCelula numeroOuData(double v, bool data, bool base1904)
{
    ValorCelula c;
    if (!std::isfinite(v))
        return c;
    c.tipo = ValorCelula::Tipo::Numero;
    c.numero = v;
    // Serials outside this range stay numbers even under a date format.
    if (!data || v < 0 || v > 2958465)
        return c;
    // Serial days from the workbook's epoch; the 1900 system counts the
    // phantom 29/02/1900, so its epoch is 30/12/1899 for later dates.
    const QDate epoca = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double dias = std::floor(v);
    // Rounding to milliseconds can reach a full day, which the division below carries into the
    // date. 45000.5 gives 2023-03-15 12:00:00, while 45000.9999999999 rounds up to midnight of
    // 2023-03-16.
    const qint64 ms = std::llround((v - dias) * 86400000.0);
    const QDate dia = epoca.addDays(static_cast<qint64>(dias) + ms / 86400000);
    const QTime hora = QTime(0, 0).addMSecs(static_cast<int>(ms % 86400000));
    // Day 0 of the 1900 system with a time is a time alone.
    return valorDeData(dias == 0 && !base1904 && ms != 0 ? QDate() : dia, hora);
}

ValorCelula valorDeData(const QDate &dia, const QTime &hora)
{
    ValorCelula c;
    if (!dia.isValid() && hora.isValid()) {
        c.tipo = ValorCelula::Tipo::Hora;
        c.texto = hora.toString(QStringLiteral("hh:mm:ss"));
    } else if (!dia.isValid()) {
        return c;
    } else if (!hora.isValid() || hora == QTime(0, 0)) {
        c.tipo = ValorCelula::Tipo::Data;
        c.texto = dia.toString(QStringLiteral("yyyy-MM-dd"));
    } else {
        c.tipo = ValorCelula::Tipo::DataHora;
        c.texto = dia.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + hora.toString(QStringLiteral("hh:mm:ss"));
    }
    return c;
}

bool lePastaTrabalho(const QByteArray &bytes, Livro &livro, QString &erro)
{
    livro = Livro();
    // The two kinds by their signatures: a compound file (.xls, or an
    // encrypted .xlsx) or a zip archive (.xlsx).
    if (bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return leXls(bytes, livro, erro);
    if (bytes.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return leXlsx(bytes, livro, erro);
    // The workbooks of Excel 2 to 4 are a bare BIFF stream.
    if (bytes.size() >= 4 && bytes[0] == '\x09' && (bytes[1] == 0 || bytes[1] == 2 || bytes[1] == 4)) {
        erro = motivoFormatoAntigo();
        return false;
    }
    erro = QStringLiteral("o arquivo não é uma pasta de trabalho do Excel (.xls ou .xlsx)");
    return false;
}

} // namespace planilha
} // namespace kvo
