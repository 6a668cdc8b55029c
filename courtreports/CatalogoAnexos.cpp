/*
 * Prepares what the catalogue of court attachments needs: entity codes and folder suffixes from
 * combo lines, a checked period, and the folders that hold the templates and each entity's copies.
 * A suffix from sufixoEntidade goes into one of the pastas functions, and abreModelo uses the
 * resulting pair to find the template, copy it if the entity has no copy yet, and open it. The
 * opening goes through the replaceable function held by abridorArquivo. Errors in a period are
 * returned to the caller as text, while abreModelo shows its own messages.
 */
#include "courtreports/CatalogoAnexos.h"

#include "core/Caminhos.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/Connection.h"
#include "core/data/SqlQuery.h"
#include "core/platform/ArquivoSeguro.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace kvo::anexos {

const QString MensagemSemModelo =
    u"Arquivo Não encontrado, Efetue uma Atualização do Módulo: \"QIRA - Auxiliares (Morvix)\"!"_s;
const QString MensagemNaoDisponivel = u"Modelo ainda não disponível nesta versão."_s;

std::optional<int> codigoDoItem(const QString &linha)
{
    const qsizetype corte = linha.indexOf(u" - "_s);
    bool ok = false;
    // A line without " - " is read whole, so "7" gives 7. The cut is at the first " - ", so a name
    // that contains another one does no harm.
    const int codigo = (corte < 0 ? linha : linha.left(corte)).trimmed().toInt(&ok);
    if (!ok || codigo < 0)
        return std::nullopt;
    return codigo;
}

std::optional<QString> sufixoEntidade(const QString &linha)
{
    const std::optional<int> codigo = codigoDoItem(linha);
    if (!codigo)
        return std::nullopt;
    // Two is the least width, not a limit: 3 gives "03" and 105 stays "105".
    return u"%1"_s.arg(*codigo, 2, 10, QLatin1Char('0'));
}

QString linhaEntidade(int codigo, const QString &nome)
{
    // The name is put in last, so a percent sign followed by a digit inside it is not taken for a
    // place marker.
    return u"%1 - %2"_s.arg(codigo, 2, 10, QLatin1Char('0')).arg(nome);
}

namespace {

// "dd/mm/yyyy" as typed; an empty edit reads "  /  /    ", "/  /" or the
// empty date "00/00/0000".
bool vazia(const QString &texto)
{
    QString t = texto;
    t.remove(u' ');
    // Removing the spaces turns an untouched mask into "//". The date 30/12/1899 has to be named
    // here because it is valid and would otherwise pass as a typed date.
    return t.isEmpty() || t == u"//"_s || t == u"00/00/0000"_s || t == u"30/12/1899"_s;
}

const QStringList Meses = {u"janeiro"_s, u"fevereiro"_s, u"março"_s,    u"abril"_s,   u"maio"_s,     u"junho"_s,
                           u"julho"_s,   u"agosto"_s,    u"setembro"_s, u"outubro"_s, u"novembro"_s, u"dezembro"_s};

} // namespace

ResultadoPeriodo preparaPeriodo(const QString &inicio, const QString &fim)
{
    ResultadoPeriodo r;
    // Blank edits are tested before the dates are parsed, so the user is asked to choose a date
    // and not told that an empty one is invalid. Where erroNoInicio is left false, the fault lies
    // in the end date.
    if (vazia(inicio)) {
        r.mensagem = u"Escolha a Referência Inicial!"_s;
        r.erroNoInicio = true;
        return r;
    }
    if (vazia(fim)) {
        r.mensagem = u"Escolha a Referência Final!"_s;
        return r;
    }
    Periodo p;
    p.inicio = inicio.trimmed();
    p.fim = fim.trimmed();
    // An impossible date such as 31/02/2021 gives an invalid QDate, which the tests below refuse.
    p.dataInicio = QDate::fromString(p.inicio, u"dd/MM/yyyy"_s);
    p.dataFim = QDate::fromString(p.fim, u"dd/MM/yyyy"_s);
    if (!p.dataInicio.isValid()) {
        r.mensagem = u"Data Inicial inválida: %1"_s.arg(p.inicio);
        r.erroNoInicio = true;
        return r;
    }
    if (!p.dataFim.isValid()) {
        r.mensagem = u"Data Final inválida: %1"_s.arg(p.fim);
        return r;
    }
    // Equal dates pass, so a period of a single day is accepted.
    if (p.dataInicio > p.dataFim) {
        r.mensagem = u"A Data Inicial não pode ser posterior à Data Final!"_s;
        r.erroNoInicio = true;
        return r;
    }
    p.inicioSql = QString(p.inicio).replace(u'/', u'.');
    p.fimSql = QString(p.fim).replace(u'/', u'.');
    // The fixed positions rely on the dd/MM/yyyy form checked above: "31/12/2021" gives "12", and
    // its SQL text is "31.12.2021".
    p.mesRef = p.fim.mid(3, 2);
    r.periodo = p;
    return r;
}

QString linhaLocalData(const QString &cidade, const QString &estado, const QDate &fim)
{
    return u"%1/%2, %3 de %4 de %5."_s.arg(cidade.trimmed(), estado.trimmed())
        .arg(fim.day(), 2, 10, QLatin1Char('0'))
        .arg(Meses.value(fim.month() - 1))
        .arg(fim.year(), 4, 10, QLatin1Char('0'));
}

PastasModelo pastas277(const QString &edicao, const QString &sufixo)
{
    const QString base = RetornaCaminho(u"TD"_s) + u"qz/"_s;
    // Edition "2019" with suffix "03" gives "Delib_277_2019/" for the templates and
    // "Delib_277_2019_ENT03/" for the copies. The final slash is required, because abreModelo
    // appends the file name directly.
    return {base + u"Delib_277_"_s + edicao + u'/', base + u"Delib_277_"_s + edicao + u"_ENT"_s + sufixo + u'/'};
}

PastasModelo pastas200(const QString &sufixo)
{
    const QString base = RetornaCaminho(u"TD"_s) + u"qz/"_s;
    return {base, base + u"Delib_200_ENT"_s + sufixo + u'/'};
}

PastasModelo pastas285(const QString &ano, const QString &sufixo)
{
    const QString base = RetornaCaminho(u"TD"_s) + u"qz/"_s;
    // The 2019 and 2020 editions share the court's 2018 templates.
    const QString origem = ano == u"2021" ? u"Delib_285_2021/"_s : u"Delib_285_2018/"_s;
    // The copies keep the year asked for even where the templates are shared: "2020" with "03"
    // reads from "Delib_285_2018/" and copies to "Delib_285_2020_ENT03/".
    return {base + origem, base + u"Delib_285_"_s + ano + u"_ENT"_s + sufixo + u'/'};
}

AbridorArquivo &abridorArquivo()
{
    // The static is returned by reference, so assigning to the result changes the opener for the
    // rest of the run. This default ignores the word flag.
    static AbridorArquivo abridor = [](const QString &caminho, bool) {
        // The desktop's program for the file type opens documents too.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
    };
    return abridor;
}

namespace {

// The template's bytes written whole as the entity's copy; false with the
// cause in `erro`.
bool copiaModelo(const QString &modelo, const QString &copia, QString &erro)
{
    QFile f(modelo);
    // errno is cleared before each step so that the message does not report the cause of some
    // earlier failure.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        erro = u"O modelo não pôde ser lido: %1."_s.arg(causaErroArquivo(errno, modelo));
        return false;
    }
    errno = 0;
    const QByteArray bytes = f.readAll();
    // readAll also returns what it got before an error, so the error state is tested before
    // anything is written. A partial copy would otherwise be kept and opened from then on.
    if (f.error() != QFileDevice::NoError) {
        erro = u"O modelo não pôde ser lido: %1."_s.arg(causaErroArquivo(errno, modelo));
        return false;
    }
    return ArquivoSeguro::grava(copia, bytes, &erro);
}

} // namespace

bool abreModelo(const PastasModelo &pastas, const QString &arquivo, bool word)
{
    const QString modelo = arquivoNaPasta(pastas.modelos, arquivo);
    if (!QFileInfo(modelo).isFile()) {
        showMessage(u"ATENÇÃO"_s, MensagemSemModelo, MessageIcon::Information);
        return false;
    }
    QString abrir = modelo;
    if (!pastas.copias.isEmpty()) {
        // mkpath also succeeds when the folder already exists, so later openings pass through here
        // unchanged.
        if (!QDir().mkpath(pastas.copias)) {
            showMessage(u"ATENÇÃO"_s, u"Não é possível criar o diretório: "_s + QDir::toNativeSeparators(pastas.copias),
                        MessageIcon::Warning);
            return false;
        }
        // The name comes from the path that was found, so the copy is named like the template.
        abrir = pastas.copias + QFileInfo(modelo).fileName();
        // The entity's copy keeps what the user typed: never replaced.
        QString erro;
        if (!QFileInfo::exists(abrir) && !copiaModelo(modelo, abrir, erro)) {
            showMessage(u"ATENÇÃO"_s,
                        u"Não foi possível copiar o modelo para a entidade: "_s + QDir::toNativeSeparators(abrir) +
                            u"\r"_s + erro,
                        MessageIcon::Warning);
            return false;
        }
    }
    if (!abridorArquivo()(abrir, word)) {
        showMessage(u"ATENÇÃO"_s,
                    u"Não foi possível abrir o arquivo com o programa associado: "_s + QDir::toNativeSeparators(abrir),
                    MessageIcon::Warning);
        return false;
    }
    return true;
}

} // namespace kvo::anexos
