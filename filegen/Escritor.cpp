/*
 * Ties a court file's declaration to the run that writes it. The two small classes at the top
 * forward a writer's calls to GeracaoMensal, so that rows, statements and errors land in the run's
 * own state. The rest builds and checks declarations: variables get a position when declared,
 * registration turns the names used by fields into those positions, checks the whole and only then
 * stores the writer for lookup by layout and name.
 */
#include "filegen/Escritor.h"

#include "core/Formatacao.h"
#include "core/data/DataSet.h"
#include "core/data/Params.h"
#include "filegen/GeracaoMensal.h"

#include <QRegularExpression>
#include <QSet>

namespace kvo::filegen {

// ---------------------------------------------------------------------------
// LinhaGeracao

LinhaGeracao::LinhaGeracao(GeracaoMensal &geracao, const data::DataSet &linha, ValoresLinha &valores)
    : m_geracao(geracao)
    , m_linha(linha)
    , m_valores(valores)
{}

const ContextoGeracao &LinhaGeracao::contexto() const
{
    return m_geracao.contexto();
}

QVariant LinhaGeracao::valor(const QString &coluna) const
{
    return m_linha.fieldByName(coluna).value();
}

QString LinhaGeracao::texto(const QString &coluna) const
{
    return m_linha.fieldByName(coluna).asString();
}

void LinhaGeracao::define(Variavel variavel, const QVariant &valor)
{
    m_valores.define(variavel, valor);
}

// The file is not a parameter: GravaErro files the entry under the run's current NomeARQ.
void LinhaGeracao::erro(int categoria, const QString &id, const QString &erro, const QString &solucao)
{
    m_geracao.GravaErro(categoria, id, erro, solucao);
}

void LinhaGeracao::advertencia(int categoria, const QString &id, const QString &erro, const QString &solucao)
{
    m_geracao.GravaAdvertencia(categoria, id, erro, solucao);
}

// ---------------------------------------------------------------------------
// ArquivoEmGeracao

ArquivoEmGeracao::ArquivoEmGeracao(GeracaoMensal &geracao)
    : m_geracao(geracao)
{}

const ContextoGeracao &ArquivoEmGeracao::contexto() const
{
    return m_geracao.contexto();
}

data::SqlQuery &ArquivoEmGeracao::abre(const QString &sql, const data::Params &extras)
{
    return m_geracao.AbreConsulta(sql, extras);
}

void ArquivoEmGeracao::escreve(const Escritor &escritor, data::DataSet &linhas)
{
    m_geracao.escreveLinhas(escritor, linhas);
}

void ArquivoEmGeracao::erro(int categoria, const QString &id, const QString &erro, const QString &solucao)
{
    m_geracao.GravaErro(categoria, id, erro, solucao);
}

void ArquivoEmGeracao::advertencia(int categoria, const QString &id, const QString &erro, const QString &solucao)
{
    m_geracao.GravaAdvertencia(categoria, id, erro, solucao);
}

// ---------------------------------------------------------------------------
// Escritor

Variavel Escritor::variavel(const QString &nome)
{
    // The handle is the name's position in m_variaveis: the first name gets 0, the second 1, and
    // declaring the first again gives back 0. Names are compared with their case.
    const qsizetype i = m_variaveis.indexOf(nome);
    if (i >= 0)
        return {int(i)};
    m_variaveis.append(nome);
    return {int(m_variaveis.size() - 1)};
}

// An undeclared name gets position -1; verifica reports it, so such a writer is refused at
// registration.
void Escritor::resolveVariaveis()
{
    for (CampoRegistro &c : registro.campos)
        if (c.fonte.tipo == Fonte::Tipo::Variavel)
            c.fonte.variavel = {int(m_variaveis.indexOf(c.fonte.nome))};
}

QStringList Escritor::verifica() const
{
    const QString quem =
        registro.arquivo + (leiaute() == Leiaute::L2019 ? QStringLiteral(" (2019)") : QStringLiteral(" (2013)"));
    QStringList faltas = registro.verifica();
    if (registro.arquivo.isEmpty())
        faltas << QStringLiteral("escritor sem nome de arquivo");
    QSet<QString> usadas;
    for (const CampoRegistro &c : registro.campos)
        if (c.fonte.tipo == Fonte::Tipo::Variavel) {
            usadas.insert(c.fonte.nome);
            if (!m_variaveis.contains(c.fonte.nome))
                faltas << QStringLiteral("%1: campo \"%2\" lê a variável %3, não declarada")
                              .arg(quem, c.conteudo, c.fonte.nome);
        }
    for (const QString &v : m_variaveis)
        if (!usadas.contains(v))
            faltas << QStringLiteral("%1: variável %2 declarada e não usada por nenhum campo").arg(quem, v);
    // A writer with its own gera builds its statements during the run, so there is no text here to
    // compare the columns with.
    if (gera)
        return faltas;
    if (!porLinha && !m_variaveis.isEmpty())
        faltas << QStringLiteral("%1: variáveis sem função por linha que as defina").arg(quem);
    // Only the layout is filled in, so `consulta` must cope with a context otherwise at its
    // defaults, and only the statement it gives for that context is checked.
    ContextoGeracao exemplo;
    exemplo.leiaute = leiaute();
    const QString texto = Maiusculas(sqlPara(exemplo));
    if (texto.trimmed().isEmpty()) {
        faltas << QStringLiteral("%1: escritor sem consulta").arg(quem);
        return faltas;
    }
    for (const CampoRegistro &c : registro.campos) {
        if (c.fonte.tipo != Fonte::Tipo::Coluna)
            continue;
        // The column must appear as a whole word: COD is not found in CODIGO or in COD_X. The test
        // is on text alone, so a SELECT * names no column and the fields reading from it are
        // reported.
        const QRegularExpression palavra(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(Maiusculas(c.fonte.nome))));
        if (!palavra.match(texto).hasMatch())
            faltas << QStringLiteral("%1: campo \"%2\" lê a coluna %3, que a consulta não nomeia")
                          .arg(quem, c.conteudo, c.fonte.nome);
    }
    return faltas;
}

// ---------------------------------------------------------------------------
// RegistroEscritores

void RegistroEscritores::adiciona(Escritor novo)
{
    novo.resolveVariaveis();
    const QStringList faltas = novo.verifica();
    if (!faltas.isEmpty())
        throw ErroLeiaute(faltas.join(u"; ").toStdString());
    // The duplicate is looked for before storing, so a refused writer leaves the list as it was.
    if (escritor(novo.leiaute(), novo.arquivo()))
        throw ErroLeiaute("two writers of " + novo.arquivo().toStdString());
    // Growing the vector may move its elements: a pointer got from escritor() must not be kept
    // across a later adiciona.
    m_escritores.push_back(std::move(novo));
}

const Escritor *RegistroEscritores::escritor(Leiaute leiaute, QStringView arquivo) const
{
    const QString chave = Maiusculas(arquivo);
    for (const Escritor &e : m_escritores)
        if (e.leiaute() == leiaute && Maiusculas(e.arquivo()) == chave)
            return &e;
    return nullptr;
}

// Reads the program's writers only; a substitute given to one run by defineEscritor is not seen
// here.
const LeiauteRegistro &registro(Leiaute leiaute, QStringView arquivo)
{
    if (const Escritor *e = escritoresDoPrograma().escritor(leiaute, arquivo))
        return e->registro;
    throw ErroLeiaute("record not declared: " + arquivo.toString().toStdString());
}

} // namespace kvo::filegen
