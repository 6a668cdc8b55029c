/*
 * Writes a workbook, or a refusal with its reason, as lines of text and reads them back. Each line
 * starts with a letter for its kind and has fields separated by single spaces; sheet lines come
 * first, and the lines after one belong to that sheet. The header and the closing "FIM" frame the
 * message, so truncated output is recognised. `desserializa` checks every field again before
 * storing it, and any unexpected line makes the message invalid.
 */
#include "registers/planilha/ProtocoloPlanilha.h"

#include <QList>

#include <cmath>

namespace kvo::planilha {

namespace {

// Compared as a whole line when reading, so a message with another number at the end is refused.
const QByteArray Cabecalho = QByteArrayLiteral("KVOQZ-PLANILHA 1");

// Spaces and line breaks become %20 and %0A, which keeps the number of fields in a line fixed. An
// empty text still leaves an empty last field.
QByteArray texto(const QString &t)
{
    // Nothing of the line's own separators stays in a text.
    return t.toUtf8().toPercentEncoding();
}

QString deTexto(const QByteArray &b)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(b));
}

// Null for an empty cell, which tells `serializaLivro` to skip it. `tipoDe` compares against these
// same codes, so reading and writing cannot drift apart.
const char *sigla(ValorCelula::Tipo t)
{
    switch (t) {
    case ValorCelula::Tipo::Numero:
        return "N";
    case ValorCelula::Tipo::Texto:
        return "T";
    case ValorCelula::Tipo::Data:
        return "D";
    case ValorCelula::Tipo::DataHora:
        return "DH";
    case ValorCelula::Tipo::Hora:
        return "H";
    case ValorCelula::Tipo::Vazia:
        break;
    }
    return nullptr;
}

bool tipoDe(const QByteArray &s, ValorCelula::Tipo &t)
{
    static const ValorCelula::Tipo tipos[] = {ValorCelula::Tipo::Numero, ValorCelula::Tipo::Texto,
                                              ValorCelula::Tipo::Data, ValorCelula::Tipo::DataHora,
                                              ValorCelula::Tipo::Hora};
    for (const ValorCelula::Tipo candidato : tipos)
        if (s == sigla(candidato)) {
            t = candidato;
            return true;
        }
    return false;
}

int inteiro(const QByteArray &s, int maximo, bool &ok)
{
    bool bom = false;
    const int v = s.toInt(&bom);
    // `ok` can only go from true to false here, so a caller may read several fields and test it
    // once.
    ok = ok && bom && v >= 0 && v <= maximo;
    return v;
}

} // namespace

QByteArray serializaLivro(const Livro &livro)
{
    QByteArray out = Cabecalho + '\n';
    for (const Folha &f : livro.folhas) {
        out += "F " + texto(f.nome) + '\n';
        if (!f.erro.isEmpty()) {
            out += "E " + texto(f.erro) + '\n';
            continue;
        }
        // Sent apart from the cells because trailing blank rows count as used but have no cell
        // line.
        out += "L " + QByteArray::number(f.linhas()) + '\n';
        for (auto it = f.celulas().cbegin(); it != f.celulas().cend(); ++it) {
            const ValorCelula &v = it.value();
            const char *s = sigla(v.tipo);
            if (!s || (v.tipo == ValorCelula::Tipo::Numero && !std::isfinite(v.numero)))
                continue;
            out += "C " + QByteArray::number(Folha::linhaDe(it.key())) + ' ' +
                   QByteArray::number(Folha::colunaDe(it.key())) + ' ' + s + ' ' +
                   (v.tipo == ValorCelula::Tipo::Numero ? QByteArray::number(v.numero, 'g', 17) : texto(v.texto)) +
                   '\n';
        }
    }
    return out + "FIM\n";
}

QByteArray serializaRecusa(const QString &erro)
{
    return Cabecalho + "\nX " + texto(erro) + "\nFIM\n";
}

Mensagem desserializa(const QByteArray &bytes, Livro &livro, QString &erro)
{
    livro = Livro();
    const QList<QByteArray> linhas = bytes.split('\n');
    // Header, "FIM" and the empty piece after the last line break.
    if (linhas.size() < 3 || linhas.first() != Cabecalho || linhas.last() != QByteArray() ||
        linhas[linhas.size() - 2] != "FIM")
        return Mensagem::Invalida;
    for (qsizetype i = 1; i < linhas.size() - 2; ++i) {
        const QList<QByteArray> p = linhas[i].split(' ');
        const QByteArray &r = p.first();
        bool ok = true;
        // A refusal must stand alone: header, this line, "FIM" and the final empty piece make
        // four.
        if (r == "X" && p.size() == 2 && linhas.size() == 4) {
            erro = deTexto(p[1]);
            return Mensagem::Recusa;
        } else if (r == "F" && p.size() == 2) {
            livro.folhas.emplace_back();
            livro.folhas.back().nome = deTexto(p[1]);
        } else if (r == "E" && p.size() == 2 && !livro.folhas.empty()) {
            livro.folhas.back().erro = deTexto(p[1]);
        } else if (r == "L" && p.size() == 2 && !livro.folhas.empty()) {
            const int n = inteiro(p[1], MaximoLinhas, ok);
            if (!ok)
                return Mensagem::Invalida;
            // Puts the last row's own first cell back, which raises the row count without changing
            // any content. "L 10" touches row 9; with a count of 0 there is nothing to raise.
            if (n > 0)
                livro.folhas.back().poe(n - 1, 0, livro.folhas.back().celula(n - 1, 0));
        } else if (r == "C" && p.size() == 5 && !livro.folhas.empty()) {
            ValorCelula v;
            const int l = inteiro(p[1], MaximoLinhas - 1, ok);
            const int c = inteiro(p[2], MaximoColunas - 1, ok);
            if (!ok || !tipoDe(p[3], v.tipo))
                return Mensagem::Invalida;
            if (v.tipo == ValorCelula::Tipo::Numero) {
                v.numero = p[4].toDouble(&ok);
                if (!ok || !std::isfinite(v.numero))
                    return Mensagem::Invalida;
            } else {
                v.texto = deTexto(p[4]);
            }
            livro.folhas.back().poe(l, c, std::move(v));
        } else {
            // Sheets read before the bad line remain in `livro`, so its content counts only when
            // the result is `Mensagem::Livro`.
            return Mensagem::Invalida;
        }
    }
    return Mensagem::Livro;
}

} // namespace kvo::planilha
