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

QString textoDoValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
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

QString valor(const QVariant &v, int largura)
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
        case QMetaType::Double:
            return ValorZerosEsquerda(FormataValor(v.toDouble(), 2), largura);
        default:
            d = Decimal::parse(v.toString().trimmed()).value_or(Decimal());
        }
    }
    return ValorZerosEsquerda(FormataValor(d, 2), largura);
}

QString data(const QVariant &valor, int)
{
    if (valor.typeId() == QMetaType::QDate)
        return FormataData(valor.toDate());
    if (valor.typeId() == QMetaType::QDateTime)
        return FormataData(valor.toDateTime());
    return SoNumeros(textoDoValor(valor));
}

} // namespace fmt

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
        esperado = c.posicao + c.largura;
    }
    if (esperado - 1 != largura)
        faltas << QStringLiteral("%1: campos somam %2 caracteres, registro de %3")
                      .arg(quem)
                      .arg(esperado - 1)
                      .arg(largura);
    return faltas;
}

void ValoresLinha::define(Variavel variavel, const QVariant &valor)
{
    if (variavel.indice < 0)
        throw ErroLeiaute("variable set without its handle");
    if (size_t(variavel.indice) >= m_variaveis.size())
        m_variaveis.resize(size_t(variavel.indice) + 1);
    m_variaveis[size_t(variavel.indice)] = valor;
}

void ValoresLinha::limpaVariaveis()
{
    for (QVariant &v : m_variaveis)
        v = QVariant();
}

QVariant ValoresLinha::valor(const Fonte &fonte, int *indiceColuna) const
{
    switch (fonte.tipo) {
    case Fonte::Tipo::Brancos:
        return {};
    case Fonte::Tipo::Fixo:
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
        return size_t(i) < m_variaveis.size() ? m_variaveis[size_t(i)] : QVariant();
    }
    case Fonte::Tipo::Execucao:
        return m_execucao[size_t(fonte.execucao)];
    }
    return {};
}

FormadorLinha::FormadorLinha(const LeiauteRegistro &leiaute)
    : m_leiaute(leiaute)
    , m_indices(leiaute.campos.size(), -1)
{
    const QStringList faltas = leiaute.verifica();
    if (!faltas.isEmpty())
        throw ErroLeiaute(faltas.join(u"; ").toStdString());
    m_linha.reserve(leiaute.largura);
}

const QString &FormadorLinha::forma(const ValoresLinha &valores)
{
    if (valores.linha() != m_linhaResolvida) {
        std::fill(m_indices.begin(), m_indices.end(), -1);
        m_linhaResolvida = valores.linha();
    }
    m_linha.clear();
    for (size_t i = 0; i < m_leiaute.campos.size(); ++i) {
        const CampoRegistro &c = m_leiaute.campos[i];
        if (c.fonte.tipo == Fonte::Tipo::Brancos) {
            m_linha.append(Espacos(c.largura));
            continue;
        }
        QVariant valor = valores.valor(c.fonte, &m_indices[i]);
        // The break goes before the formatter cuts the text to its width,
        // so that the blank takes the place of the break and no character
        // of the text is lost.
        if (valor.typeId() == QMetaType::QString) {
            const QString bruto = valor.toString();
            if (bruto.contains(u'\r') || bruto.contains(u'\n'))
                valor = RemoveQuebrasLinha(bruto);
        }
        QString texto = c.formato(valor, c.largura);
        if (texto.contains(u'\r') || texto.contains(u'\n'))
            texto = RemoveQuebrasLinha(texto);
        AcrescentaCampo(m_linha, c.largura, texto);
    }
    return m_linha;
}

namespace {
constexpr qsizetype TamanhoBloco = 256 * 1024;
}

ArquivoTribunal::ArquivoTribunal(const QString &caminho)
    : m_caminho(caminho)
    , m_arquivo(std::make_unique<ArquivoSeguro>(caminho))
{
    if (!m_arquivo->abre())
        throw Erro(m_arquivo->erro());
    m_buffer.reserve(TamanhoBloco + 4096);
}

ArquivoTribunal::~ArquivoTribunal()
{
    if (!m_concluido)
        descarta();
}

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
    if (m_buffer.size() - antes != leiaute.largura)
        throw ErroLeiaute((leiaute.arquivo + QStringLiteral(": registro codificado fora da largura")).toStdString());
    m_buffer.append("\r\n", 2);
    ++m_linhas;
    if (m_buffer.size() >= TamanhoBloco)
        despeja();
}

void ArquivoTribunal::despeja()
{
    if (m_buffer.isEmpty())
        return;
    if (!m_arquivo->escreve(m_buffer))
        throw Erro(m_arquivo->erro());
    m_buffer.clear();
}

void ArquivoTribunal::conclui()
{
    despeja();
    if (!m_arquivo->conclui())
        throw Erro(m_arquivo->erro());
    m_concluido = true;
}

void ArquivoTribunal::descarta()
{
    m_buffer.clear();
    if (m_arquivo)
        m_arquivo->descarta();
    m_arquivo.reset();
}

} // namespace kvo::filegen
