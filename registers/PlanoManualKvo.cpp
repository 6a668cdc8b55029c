/*
 * Loads the court chart file into a dataset, checks its rows and writes them back, keeping a hash
 * to notice a file changed in between. carrega() sets m_resumo from the bytes it read,
 * alteradoPorOutro() compares it with the file's present content, and grava() renews it. grava()
 * itself calls neither valida() nor alteradoPorOutro(), so the caller has to ask both before
 * saving. The dataset holds every year under a filter on one, which valida() and grava() lift and
 * put back.
 */
#include "registers/PlanoManualKvo.h"

#include "core/Erro.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "core/platform/ArquivoSeguro.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace kvo {

namespace {

QByteArray resumo(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QString texto(const data::ClientDataSet &c, const char *campo)
{
    return c.fieldByName(QString::fromLatin1(campo)).asString().trimmed();
}

// Runs `f` on every row of every year; the filter and the current row are
// put back afterwards. `f` returns false to stop.
void paraCadaLinha(data::ClientDataSet &cds, const std::function<bool()> &f)
{
    const bool filtrado = cds.filtered();
    // -1 stands for an empty view, which has no row to return to.
    const data::Bookmark atual = cds.isEmpty() ? -1 : cds.bookmark();
    cds.disableControls();
    try {
        cds.setFiltered(false);
        for (cds.first(); !cds.eof(); cds.next())
            if (!f())
                break;
        cds.setFiltered(filtrado);
        if (atual >= 0 && cds.bookmarkValid(atual))
            cds.gotoBookmark(atual);
    } catch (...) {
        // Restored on an exception too; otherwise the dataset would stay unfiltered with its
        // controls disabled.
        cds.setFiltered(filtrado);
        cds.enableControls();
        throw;
    }
    cds.enableControls();
}

} // namespace

PlanoManualKvo::PlanoManualKvo(QString caminho)
    : m_caminho(std::move(caminho))
{}

bool PlanoManualKvo::existe() const
{
    return QFileInfo(m_caminho).isFile();
}

QByteArray PlanoManualKvo::resumoAtual() const
{
    QFile f(m_caminho);
    // An unreadable file gives an empty result, which differs from any real hash, so after a load
    // alteradoPorOutro() reports it as changed.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return resumo(f.readAll());
}

void PlanoManualKvo::carrega(data::ClientDataSet &cds, const QString &exercicio)
{
    QFile f(m_caminho);
    if (!f.exists())
        throw Erro(QStringLiteral("O arquivo do plano de contas do KVO-QZ \"") + m_caminho +
                   QStringLiteral("\" não foi encontrado.\rImporte as tabelas do tribunal (Importar XLS) ou "
                                  "copie o arquivo para a pasta das tabelas."));
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler o arquivo \"") + m_caminho + QStringLiteral("\": ") +
                   f.errorString());
    // The bytes are in hand before cds is touched, so a file that is missing or cannot be opened
    // leaves the dataset as it was.
    const QByteArray bytes = f.readAll();
    f.close();
    cds.close();
    cds.setFiltered(false);
    cds.setFileName(QString());
    cds.loadFromBytes(bytes, m_caminho);
    // Hashed from the same bytes that were loaded: a second read could take in another
    // workstation's save and hide it.
    m_resumo = resumo(bytes);
    const QString ano = exercicio.trimmed();
    // ano is captured by value because the filter outlives this call.
    cds.setFilter([ano](const data::ClientDataSet &c) { return texto(c, "ANO") == ano; });
    cds.setFiltered(true);
    cds.setIndexFieldNames(QStringLiteral("CODIGO"));
    cds.first();
}

QString PlanoManualKvo::valida(data::ClientDataSet &cds)
{
    cds.checkBrowseMode();
    QString erro;
    QSet<QString> vistos;
    paraCadaLinha(cds, [&] {
        const QString ano = texto(cds, "ANO");
        const QString codigo = texto(cds, "CODIGO");
        if (ano.isEmpty() || codigo.isEmpty())
            erro = QStringLiteral("Há uma conta sem ano ou sem código (") +
                   (codigo.isEmpty() ? texto(cds, "DESCRICAO") : codigo) +
                   QStringLiteral(").\rInforme o ano e o código de todas as contas.");
        else if (vistos.contains(ano + u'|' + codigo))
            erro = QStringLiteral("O código \"") + codigo + QStringLiteral("\" aparece mais de uma vez no ano ") + ano +
                   QStringLiteral(".\rCada conta deve ter um código único.");
        else if (const QString tipo = texto(cds, "TIPO"); tipo != u"0" && tipo != u"1")
            erro = QStringLiteral("A conta \"") + codigo + QStringLiteral("\" tem o tipo \"") + tipo +
                   QStringLiteral("\".\rInforme 0 para conta sintética ou 1 para conta analítica.");
        else if (cds.fieldByName(QStringLiteral("IMPOSTOS")).isNull())
            erro = QStringLiteral("A conta \"") + codigo +
                   QStringLiteral("\" não tem a indicação de impostos.\rImporte as tabelas do tribunal de novo.");
        // Year and code form the key together, so "1.1" may appear in 2024 and in 2025 but not
        // twice in 2024.
        vistos.insert(ano + u'|' + codigo);
        return erro.isEmpty();
    });
    return erro;
}

bool PlanoManualKvo::alteradoPorOutro() const
{
    return resumoAtual() != m_resumo;
}

bool PlanoManualKvo::grava(data::ClientDataSet &cds, QString *erro)
{
    cds.checkBrowseMode();
    const bool filtrado = cds.filtered();
    const data::Bookmark atual = cds.isEmpty() ? -1 : cds.bookmark();
    cds.disableControls();
    // Lifted because the packet must hold the rows of every year, not just those on view.
    cds.setFiltered(false);
    const QByteArray bytes = cds.saveToBytes(data::PacketFormat::Xml);
    cds.setFiltered(filtrado);
    if (atual >= 0 && cds.bookmarkValid(atual))
        cds.gotoBookmark(atual);
    cds.enableControls();
    if (!ArquivoSeguro::grava(m_caminho, bytes, erro))
        return false;
    // Renewed only after a successful write, so our own save does not count as another's and a
    // failed one keeps the old reference.
    m_resumo = resumo(bytes);
    return true;
}

} // namespace kvo
