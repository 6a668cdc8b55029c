/*
 * Turns query rows into the fixed-width lines of the court's text files and writes them out. A
 * LeiauteRegistro describes the fields, and FormadorLinha refuses one whose fields do not cover
 * the record exactly. For each row forma asks ValoresLinha for each non-constant field's value and
 * writes it at its offset in one reused buffer, through a direct writer for common formatters or
 * through the fmt function itself. ArquivoTribunal::escreve then checks the line, encodes it as
 * Windows-1252 and collects it in blocks for ArquivoSeguro. The file must end with conclui, since
 * destroying the object without it drops the file.
 */
#include "filegen/LeiauteRegistro.h"

#include "core/Decimal.h"
#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/Windows1252.h"
#include "core/data/DataSet.h"
#include "core/platform/ArquivoSeguro.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

namespace kvo::filegen {

// The common text form that the fmt functions start from. No value gives empty text, dates become
// dd/MM/yyyy with any time of day dropped, and a boolean becomes 1 or 0.
QString textoDoValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    // Decimal is not a built-in Qt type and has no QMetaType constant to use as a case label, so
    // it is tested before the switch.
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>().toString();
    switch (valor.typeId()) {
    case QMetaType::QString:
        return valor.toString();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
        return QString::number(valor.toLongLong());
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return valor.toString();
    }
}

namespace fmt {

// The width goes unused here, as in the other formatters that leave the parameter unnamed;
// escreveGeral cuts or pads their result afterwards.
QString texto(const QVariant &valor, int)
{
    return textoDoValor(valor);
}

QString numerosDireita(const QVariant &valor, int largura)
{
    return NumerosAlinhadosDireita(textoDoValor(valor), largura);
}

QString limpo(const QVariant &valor, int)
{
    return LimpaTextoArquivo(textoDoValor(valor));
}

QString semQuebrasLimpo(const QVariant &valor, int)
{
    return LimpaTextoArquivo(RemoveQuebrasLinha(textoDoValor(valor)));
}

// Same result as semQuebrasLimpo, but a function with its own address. FormadorLinha matches
// formatters by address and lists neither, so both are called for each value.
QString quebrasEmBrancoLimpo(const QVariant &valor, int largura)
{
    return semQuebrasLimpo(valor, largura);
}

QString soNumeros(const QVariant &valor, int)
{
    return SoNumeros(textoDoValor(valor));
}

QString soNumerosDireita(const QVariant &valor, int largura)
{
    return NumerosAlinhadosDireita(SoNumeros(textoDoValor(valor)), largura);
}

QString zerosEsquerda(const QVariant &valor, int largura)
{
    return ZerosEsquerda(textoDoValor(valor), largura);
}

namespace {

// Brings any kind of value to an amount with a fixed number of decimals. Text that does not parse
// as a Decimal, like a missing value, counts as the default Decimal rather than raising an error.
QString valorComDecimais(const QVariant &v, int largura, int decimais)
{
    Decimal d;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        d = v.value<Decimal>();
    else if (v.isValid() && !v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
            d = Decimal::fromInt(v.toLongLong());
            break;
        // A double is formatted directly, without passing through Decimal, hence the early return.
        case QMetaType::Double:
            return ValorZerosEsquerda(FormataValor(v.toDouble(), decimais), largura);
        default:
            d = Decimal::parse(v.toString().trimmed()).value_or(Decimal());
        }
    }
    return ValorZerosEsquerda(FormataValor(d, decimais), largura);
}

} // namespace

QString valor(const QVariant &v, int largura)
{
    return valorComDecimais(v, largura, 2);
}

QString valor3(const QVariant &v, int largura)
{
    return valorComDecimais(v, largura, 3);
}

// Values that are not dates keep just their digits, in the order they stand: the text "05/03/2024"
// gives "05032024", while "2024-03-05" would give "20240305".
QString data(const QVariant &valor, int)
{
    if (valor.typeId() == QMetaType::QDate)
        return FormataData(valor.toDate());
    if (valor.typeId() == QMetaType::QDateTime)
        return FormataData(valor.toDateTime());
    return SoNumeros(textoDoValor(valor));
}

QString umaLinha(const QVariant &valor, int)
{
    return RemoveQuebrasLinha(textoDoValor(valor));
}

QString umaLinhaLimpo(const QVariant &valor, int largura)
{
    return LimpaTextoArquivo(umaLinha(valor, largura));
}

QString tipoPessoa(const QVariant &valor, int largura)
{
    return NumerosAlinhadosDireita(EscolhePorDocumento(textoDoValor(valor), u"1", u"2"), largura);
}

} // namespace fmt

// Lists every fault of the layout instead of stopping at the first; an empty list means the fields
// follow one another from position 1 to the record's width without gap or overlap. A formatter is
// required even for a blank field.
QStringList LeiauteRegistro::verifica() const
{
    QStringList faltas;
    const QString quem = arquivo + (leiaute == Leiaute::L2019 ? QStringLiteral(" (2019)") : QStringLiteral(" (2013)"));
    int esperado = 1;
    for (const CampoRegistro &c : campos) {
        if (c.largura <= 0)
            faltas << QStringLiteral("%1: campo na posição %2 sem largura").arg(quem).arg(c.posicao);
        if (c.posicao != esperado)
            faltas << QStringLiteral("%1: campo \"%2\" na posição %3, esperada %4")
                          .arg(quem, c.conteudo)
                          .arg(c.posicao)
                          .arg(esperado);
        if (!c.formato)
            faltas << QStringLiteral("%1: campo \"%2\" sem formatador").arg(quem, c.conteudo);
        // Continues from the declared position, so one misplaced field is not reported again for
        // its successors. With 9 expected, a field of width 2 declared at 10 is one fault, and the
        // next is expected at 12.
        esperado = c.posicao + c.largura;
    }
    // The next free position less one is the last column covered: a single field at 1 with width 8
    // leaves esperado at 9, which fits a record of 8.
    if (esperado - 1 != largura)
        faltas << QStringLiteral("%1: campos somam %2 caracteres, registro de %3")
                      .arg(quem)
                      .arg(esperado - 1)
                      .arg(largura);
    return faltas;
}

// Stores a value under its handle's index, growing the list as needed. Indexes skipped by the
// growth hold invalid values, which read as no value.
void ValoresLinha::define(Variavel variavel, const QVariant &valor)
{
    if (variavel.indice < 0)
        throw ErroLeiaute("variable set without its handle");
    if (size_t(variavel.indice) >= m_variaveis.size())
        m_variaveis.resize(size_t(variavel.indice) + 1);
    m_variaveis[size_t(variavel.indice)] = valor;
}

// Empties the values but keeps the list's size, so handles stay usable and nothing set for an
// earlier row is printed again.
void ValoresLinha::limpaVariaveis()
{
    for (QVariant &v : m_variaveis)
        v = QVariant();
}

// Finds the value behind a field. indiceColuna is an optional cache owned by the caller: negative
// means not looked up yet, and the column's index is stored there after the first search by name.
// It must be reset when the row source changes.
QVariant ValoresLinha::valor(const Fonte &fonte, int *indiceColuna) const
{
    switch (fonte.tipo) {
    case Fonte::Tipo::Brancos:
        return {};
    case Fonte::Tipo::Fixo:
        // For a fixed field, nome holds the literal to print, not a name to look up.
        return fonte.nome;
    case Fonte::Tipo::Coluna: {
        if (!m_linha)
            throw ErroLeiaute("field reads column " + fonte.nome.toStdString() + " without a row");
        int i = indiceColuna ? *indiceColuna : -1;
        if (i < 0) {
            i = m_linha->fieldIndex(fonte.nome);
            if (i < 0)
                throw ErroLeiaute("query has no column " + fonte.nome.toStdString());
            if (indiceColuna)
                *indiceColuna = i;
        }
        return m_linha->field(i).value();
    }
    case Fonte::Tipo::Variavel: {
        const int i = fonte.variavel.indice;
        if (i < 0)
            throw ErroLeiaute("variable " + fonte.nome.toStdString() + " is not declared by its writer");
        // A declared variable that was never set is no error; it gives an invalid value.
        return size_t(i) < m_variaveis.size() ? m_variaveis[size_t(i)] : QVariant();
    }
    case Fonte::Tipo::Execucao:
        return m_execucao[size_t(fonte.execucao)];
    }
    return {};
}

namespace {

// Accepts just the ASCII digits; QChar::isDigit would also take digits of other scripts.
constexpr bool digito(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool temQuebra(QStringView texto)
{
    for (const QChar c : texto)
        if (c == u'\r' || c == u'\n')
            return true;
    return false;
}

// The text cut or blank-padded to the field's width, in place
// (AlinhaEsquerdaTexto).
void escreveAjustado(QChar *saida, int largura, QStringView texto)
{
    // Taking the smaller length keeps the blank count below from going negative when the text is
    // longer than the field.
    const qsizetype k = std::min<qsizetype>(largura, texto.size());
    saida = std::copy_n(texto.data(), k, saida);
    std::fill_n(saida, largura - k, QChar(u' '));
}

void escreveBrancos(QChar *saida, int largura)
{
    std::fill_n(saida, largura, QChar(u' '));
}

bool ehInteiro(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Short;
}

bool ehNulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// The digits of a whole number's magnitude; their count.
int digitosInteiro(qint64 n, char16_t *buf)
{
    // Negating in unsigned arithmetic also works for the lowest qint64, whose magnitude does not
    // fit in a qint64.
    quint64 m = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    char16_t tmp[24];
    int k = 0;
    // The body runs at least once, so zero yields the single digit "0". Digits come out lowest
    // first and are reversed into buf, which gets no terminator.
    do {
        tmp[k++] = char16_t(u'0' + int(m % 10));
        m /= 10;
    } while (m != 0);
    for (int i = 0; i < k; ++i)
        buf[i] = tmp[k - 1 - i];
    return k;
}

// The formatters the record former writes without a text of their own; each
// answers false for a value it leaves to the formatter itself. They write
// what the formatter and the cut to the width would (the record former's
// tests hold them to it).

// numerosDireita: the first digits right-aligned, blanks on the left.
bool escreveNumeros(QChar *saida, int largura, const QVariant &v)
{
    if (ehNulo(v)) {
        escreveBrancos(saida, largura);
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        // Reads the string inside the variant without copying it; the cast is valid because the
        // type was just checked. The other direct writers do the same.
        const QString &s = *static_cast<const QString *>(v.constData());
        qsizetype d = 0;
        for (const QChar c : s)
            d += digito(c.unicode()) ? 1 : 0;
        // Excess digits are lost on the right: "12.345-6" gives "  123456" in a width of 8 and
        // "1234" in a width of 4.
        const qsizetype k = std::min<qsizetype>(largura, d);
        QChar *o = std::fill_n(saida, largura - k, QChar(u' '));
        // The loop ends on the count of digits written, not on the text's length; k never exceeds
        // the digits counted above, so the index stays inside the text.
        for (qsizetype i = 0, feitos = 0; feitos < k; ++i)
            if (digito(s[i].unicode())) {
                *o++ = s[i];
                ++feitos;
            }
        return true;
    }
    if (ehInteiro(v)) {
        char16_t buf[24];
        // The sign is left out, since the field takes digits alone: -57 in a width of 4 gives "
        // 57".
        const int d = digitosInteiro(v.toLongLong(), buf);
        const int k = std::min(largura, d);
        QChar *o = std::fill_n(saida, largura - k, QChar(u' '));
        std::copy_n(reinterpret_cast<const QChar *>(buf), k, o);
        return true;
    }
    return false;
}

// The characters of a text that `guarda` keeps, left-aligned and cut to the
// width; blanks for no value.
template <typename Guarda> bool escreveFiltrado(QChar *saida, int largura, const QVariant &v, Guarda guarda)
{
    if (ehNulo(v)) {
        escreveBrancos(saida, largura);
        return true;
    }
    // Numbers, dates and other types are left to the formatter, which goes through textoDoValor.
    if (v.typeId() != QMetaType::QString)
        return false;
    const QString &s = *static_cast<const QString *>(v.constData());
    int k = 0;
    for (qsizetype i = 0; i < s.size() && k < largura; ++i)
        if (guarda(s[i].unicode()))
            saida[k++] = s[i];
    std::fill_n(saida + k, largura - k, QChar(u' '));
    return true;
}

// texto: the text as it is (its line breaks are blanks by then).
bool escreveTexto(QChar *saida, int largura, const QVariant &v)
{
    return escreveFiltrado(saida, largura, v, [](char16_t c) { return c != u'\r' && c != u'\n'; });
}

// soNumeros: the digits left-aligned.
bool escreveSoNumeros(QChar *saida, int largura, const QVariant &v)
{
    return escreveFiltrado(saida, largura, v, digito);
}

// limpo: the court's cleaning of free text.
bool escreveLimpo(QChar *saida, int largura, const QVariant &v)
{
    if (ehNulo(v)) {
        escreveBrancos(saida, largura);
        return true;
    }
    if (v.typeId() != QMetaType::QString)
        return false;
    EscreveTextoLimpo(*static_cast<const QString *>(v.constData()), saida, largura);
    return true;
}

// valor: two decimals, digits only, zeros on the left, "-" first when
// negative (FormataValor, ValorZerosEsquerda).
bool escreveValor(QChar *saida, int largura, const QVariant &v)
{
    // With no value, d stays the default Decimal, so the field is filled as an amount and not with
    // blanks.
    Decimal d;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        d = *static_cast<const Decimal *>(v.constData());
    else if (ehInteiro(v))
        d = Decimal::fromInt(v.toLongLong());
    else if (!ehNulo(v))
        return false;
    // Decimals still missing to reach two. A value with more than two is rescaled first and needs
    // none.
    int extras = 0;
    if (d.scale() > 2)
        d = d.rescaled(2);
    else
        extras = 2 - d.scale();
    // Keeps the digits within buf: at most 20 from the number and 20 zeros, against room for 48.
    if (extras > 20)
        return false;
    const qint64 u = d.units();
    char16_t buf[48];
    int n = digitosInteiro(u, buf);
    // Read after the rescaling, so an amount that comes to zero at two decimals gets no minus
    // sign.
    const bool negativo = u < 0;
    // The places the value lacks are zeros on the right; zero stays zero.
    if (u != 0) {
        // For 12.5 the units are 125 with one decimal, so one zero makes 1250. In a width of 10
        // that prints as 0000001250, and -12.5 as -000001250.
        std::fill_n(buf + n, extras, u'0');
        n += extras;
    }
    QChar *o = saida;
    int w = largura;
    if (negativo) {
        *o++ = u'-';
        --w;
    }
    if (w <= 0)
        return true;
    // Here the rightmost digits are kept, unlike escreveNumeros: 1234567.89 has nine digits and
    // prints as 23456789 in a width of 8.
    if (n >= w) {
        std::copy_n(reinterpret_cast<const QChar *>(buf + (n - w)), w, o);
    } else {
        o = std::fill_n(o, w - n, QChar(u'0'));
        std::copy_n(reinterpret_cast<const QChar *>(buf), n, o);
    }
    return true;
}

// data: ddmmyyyy, blanks for no date.
bool escreveData(QChar *saida, int largura, const QVariant &v)
{
    QDate data;
    if (v.typeId() == QMetaType::QDate)
        data = *static_cast<const QDate *>(v.constData());
    else if (v.typeId() == QMetaType::QDateTime)
        data = static_cast<const QDateTime *>(v.constData())->date();
    else if (!v.isValid())
        data = QDate();
    else
        return false;
    if (!DataValidaValor(data)) {
        escreveBrancos(saida, largura);
        return true;
    }
    int a = 0, m = 0, dia = 0;
    data.getDate(&a, &m, &dia);
    const char16_t t[8] = {char16_t(u'0' + dia / 10),      char16_t(u'0' + dia % 10), char16_t(u'0' + m / 10),
                           char16_t(u'0' + m % 10),        char16_t(u'0' + a / 1000), char16_t(u'0' + (a / 100) % 10),
                           char16_t(u'0' + (a / 10) % 10), char16_t(u'0' + a % 10)};
    // 5 March 2024 gives 05032024; a narrower field loses the end of it and a wider one gets
    // blanks on the right.
    escreveAjustado(saida, largura, QStringView(t, 8));
    return true;
}

} // namespace

// Prepares one plan per field so that forma has little to decide for each row. A faulty layout
// throws ErroLeiaute with all its faults joined, before any line is formed.
FormadorLinha::FormadorLinha(const LeiauteRegistro &leiaute)
    : m_leiaute(leiaute)
    , m_plano(leiaute.campos.size())
    , m_indices(leiaute.campos.size(), -1)
{
    const QStringList faltas = leiaute.verifica();
    if (!faltas.isEmpty())
        throw ErroLeiaute(faltas.join(u"; ").toStdString());
    for (size_t i = 0; i < leiaute.campos.size(); ++i) {
        const CampoRegistro &c = leiaute.campos[i];
        Plano &p = m_plano[i];
        // Layout positions count from 1, buffer offsets from 0.
        p.inicio = c.posicao - 1;
        switch (c.fonte.tipo) {
        case Fonte::Tipo::Brancos:
        case Fonte::Tipo::Fixo:
            p.modo = Modo::Constante;
            // May start uninitialized because both branches below write the full width. A fixed
            // field reads nothing but its own literal, so an empty ValoresLinha is enough to
            // format it.
            p.texto = QString(c.largura, Qt::Uninitialized);
            if (c.fonte.tipo == Fonte::Tipo::Brancos)
                escreveBrancos(p.texto.data(), c.largura);
            else
                escreveGeral(p.texto.data(), c, ValoresLinha().valor(c.fonte));
            continue;
        // The run's values are not known yet, so forma formats them on first use.
        case Fonte::Tipo::Execucao:
            p.modo = Modo::Execucao;
            continue;
        case Fonte::Tipo::Coluna:
        case Fonte::Tipo::Variavel:
            break;
        }
        // Matches the formatter by address. Each mode listed must write exactly what its formatter
        // followed by the cut would; a change to one of these fmt functions needs the same change
        // in its direct writer. Others, such as valor3, keep the plan's initial mode.
        if (c.formato == fmt::numerosDireita)
            p.modo = Modo::Numeros;
        else if (c.formato == fmt::texto)
            p.modo = Modo::Texto;
        else if (c.formato == fmt::soNumeros)
            p.modo = Modo::SoNumeros;
        else if (c.formato == fmt::valor)
            p.modo = Modo::Valor;
        else if (c.formato == fmt::data)
            p.modo = Modo::Data;
        else if (c.formato == fmt::limpo)
            p.modo = Modo::Limpo;
    }
    m_linha.resize(leiaute.largura);
}

// Runs the field's own formatter. Line breaks are replaced before the fit because that may change
// the text's length, and because ArquivoTribunal::escreve rejects a line that contains one.
void FormadorLinha::escreveGeral(QChar *saida, const CampoRegistro &campo, const QVariant &valor) const
{
    QString texto = campo.formato(valor, campo.largura);
    if (temQuebra(texto))
        texto = RemoveQuebrasLinha(texto);
    escreveAjustado(saida, campo.largura, texto);
}

// Returns the internal buffer, which the next call overwrites; a caller that needs the line longer
// must copy it.
const QString &FormadorLinha::forma(const ValoresLinha &valores)
{
    // Column indexes are valid for one row source, as another query may order its columns
    // differently. The source is recognised by its identity, so it must keep its columns while it
    // is in use here.
    if (valores.linha() != m_linhaResolvida) {
        std::fill(m_indices.begin(), m_indices.end(), -1);
        m_linhaResolvida = valores.linha();
    }
    if (m_linha.size() != m_leiaute.largura)
        m_linha.resize(m_leiaute.largura);
    // Taken once before the loop: data() detaches the string if a copy of the previous line is
    // still held, leaving that copy unchanged.
    QChar *const linha = m_linha.data();
    for (size_t i = 0; i < m_plano.size(); ++i) {
        const CampoRegistro &c = m_leiaute.campos[i];
        Plano &p = m_plano[i];
        QChar *const saida = linha + p.inicio;
        if (p.modo == Modo::Constante) {
            std::copy_n(p.texto.constData(), c.largura, saida);
            continue;
        }
        QVariant v = valores.valor(c.fonte, &m_indices[i]);
        // A line break between two characters is one blank whatever the
        // formatter, taken before the text is cut to its width, so that the
        // words on both sides stay apart and no character is lost.
        if (v.typeId() == QMetaType::QString) {
            // bruto refers to the string inside v, so it must not be used once v is assigned.
            const QString &bruto = *static_cast<const QString *>(v.constData());
            if (temQuebra(bruto))
                v = RemoveQuebrasLinha(bruto);
        }
        bool escrito = false;
        switch (p.modo) {
        case Modo::Constante:
            break;
        case Modo::Execucao:
            // The run's values stay the same through a file: formatted once.
            if (!p.pronto || v != p.valor) {
                p.texto = QString(c.largura, Qt::Uninitialized);
                escreveGeral(p.texto.data(), c, v);
                // Kept for the comparison on the next row; a changed value is formatted anew.
                p.valor = v;
                p.pronto = true;
            }
            std::copy_n(p.texto.constData(), c.largura, saida);
            escrito = true;
            break;
        case Modo::Geral:
            break;
        case Modo::Numeros:
            escrito = escreveNumeros(saida, c.largura, v);
            break;
        case Modo::Texto:
            escrito = escreveTexto(saida, c.largura, v);
            break;
        case Modo::SoNumeros:
            escrito = escreveSoNumeros(saida, c.largura, v);
            break;
        case Modo::Valor:
            escrito = escreveValor(saida, c.largura, v);
            break;
        case Modo::Data:
            escrito = escreveData(saida, c.largura, v);
            break;
        case Modo::Limpo:
            escrito = escreveLimpo(saida, c.largura, v);
            break;
        }
        // Reached by the general mode and by values a direct writer declined. Those writers return
        // false before touching the buffer, and escreveGeral fills the whole width, so no
        // characters of the previous row remain.
        if (!escrito)
            escreveGeral(saida, c, v);
    }
    return m_linha;
}

namespace {
// Bytes collected before they are handed to the file, which spares one write per record.
constexpr qsizetype TamanhoBloco = 256 * 1024;
}

// Opens the output at once and throws Erro with the file's own message if that fails.
ArquivoTribunal::ArquivoTribunal(const QString &caminho)
    : m_caminho(caminho)
    , m_arquivo(std::make_unique<ArquivoSeguro>(caminho))
{
    if (!m_arquivo->abre())
        throw Erro(m_arquivo->erro());
    // The spare 4096 bytes let the record that crosses the block limit fit without a reallocation.
    m_buffer.reserve(TamanhoBloco + 4096);
}

// Covers early returns and exceptions in the caller: whatever was not completed is dropped.
ArquivoTribunal::~ArquivoTribunal()
{
    if (!m_concluido)
        descarta();
}

// Accepts a line that has exactly the record's width and no line break inside. After any
// ErroLeiaute the file should be dropped, because the last check runs when the bytes are already
// in the buffer.
void ArquivoTribunal::escreve(const LeiauteRegistro &leiaute, QStringView linha)
{
    if (linha.size() != leiaute.largura)
        throw ErroLeiaute(QStringLiteral("%1: linha de %2 caracteres, registro de %3")
                              .arg(leiaute.arquivo)
                              .arg(linha.size())
                              .arg(leiaute.largura)
                              .toStdString());
    if (linha.contains(u'\r') || linha.contains(u'\n'))
        throw ErroLeiaute((leiaute.arquivo + QStringLiteral(": quebra de linha dentro do registro")).toStdString());
    const qsizetype antes = m_buffer.size();
    AcrescentaWindows1252(m_buffer, linha);
    // The first check counted UTF-16 units; this one counts encoded bytes, as the record's columns
    // are byte positions in the file.
    if (m_buffer.size() - antes != leiaute.largura)
        throw ErroLeiaute((leiaute.arquivo + QStringLiteral(": registro codificado fora da largura")).toStdString());
    // The line end is not part of the record's width, so it is added after the check.
    m_buffer.append("\r\n", 2);
    ++m_linhas;
    if (m_buffer.size() >= TamanhoBloco)
        despeja();
}

// On a failed write the exception leaves before the buffer is cleared.
void ArquivoTribunal::despeja()
{
    if (m_buffer.isEmpty())
        return;
    if (!m_arquivo->escreve(m_buffer))
        throw Erro(m_arquivo->erro());
    m_buffer.clear();
}

// Writes the remaining partial block before completing the file. m_concluido is set last, so a
// failure in either step still makes the destructor drop the file.
void ArquivoTribunal::conclui()
{
    despeja();
    if (!m_arquivo->conclui())
        throw Erro(m_arquivo->erro());
    m_concluido = true;
}

// May be called twice, as the destructor does after an explicit call; hence the null test.
// Afterwards m_arquivo is gone, and neither escreve nor conclui may be called.
void ArquivoTribunal::descarta()
{
    m_buffer.clear();
    if (m_arquivo)
        m_arquivo->descarta();
    m_arquivo.reset();
}

} // namespace kvo::filegen
