/*
 * Loads a code table into an in-memory data set and indexes its rows in three hashes while
 * constructing: by year and code, by year, code and second source, and by year and the digits of
 * the code. The look-ups read only those hashes, so rows changed later through dados() do not
 * alter their answers.
 */
#include "filegen/TabelaCodigos.h"

#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/data/ClientDataSet.h"

namespace kvo::filegen {

namespace {

QString chave(const QString &a, const QString &b)
{
    // The separator keeps the parts apart: without it ("1", "23") and ("12", "3") would both give
    // "123".
    return a + QChar(0x1F) + b;
}

QString chave(const QString &a, const QString &b, const QString &c)
{
    return a + QChar(0x1F) + b + QChar(0x1F) + c;
}

} // namespace

TabelaCodigos::TabelaCodigos(const QString &caminho, bool soAnaliticas)
    : m_dados(std::make_unique<data::ClientDataSet>())
{
    m_dados->setObjectName(QStringLiteral("CdsXML"));
    m_dados->loadFromFile(caminho);
    if (soAnaliticas) {
        // The filter goes on before the rows are counted and indexed, so headings never enter the
        // hashes. Without a TIPO column it rejects each row, and the column check below then
        // reports the cause.
        m_dados->setFilter([](const data::ClientDataSet &d) {
            const data::Field *t = d.findField(QStringLiteral("TIPO"));
            return t && t->asString() == u"1";
        });
        m_dados->setFiltered(true);
    }
    if (!m_dados->isActive())
        m_dados->open();
    const int iAno = m_dados->fieldIndex(QStringLiteral("ANO"));
    const int iCodigo = m_dados->fieldIndex(QStringLiteral("CODIGO"));
    const int iTipo = m_dados->fieldIndex(QStringLiteral("TIPO"));
    const int iSeq = m_dados->fieldIndex(QStringLiteral("SEQ"));
    // FONCODIGO2 and SEQ are optional: a negative index just skips the source hash or leaves seq
    // empty.
    const int iFonte2 = m_dados->fieldIndex(QStringLiteral("FONCODIGO2"));
    // A table without the columns its lookups need would read every code as
    // invalid: the file is refused instead.
    for (const auto &[indice, nome] :
         {std::pair{iAno, "ANO"}, std::pair{iCodigo, "CODIGO"}, std::pair{soAnaliticas ? iTipo : 0, "TIPO"}})
        if (indice < 0)
            throw Erro(QStringLiteral("A tabela de códigos \"%1\" não tem a coluna %2.")
                           .arg(caminho, QString::fromLatin1(nome)));
    const int n = m_dados->recordCount();
    m_porCodigo.reserve(n);
    for (int r = 0; r < n; ++r) {
        const QString ano = m_dados->valueAt(r, iAno).toString();
        const QString codigo = m_dados->valueAt(r, iCodigo).toString();
        Linha l;
        if (iTipo >= 0)
            l.tipo = m_dados->valueAt(r, iTipo).toString();
        if (iSeq >= 0) {
            const QVariant s = m_dados->valueAt(r, iSeq);
            if (s.isValid() && !s.isNull())
                l.seq = s.toString();
        }
        const QString k = chave(ano, codigo);
        // The first row of a repeated key wins, here and in the two other hashes.
        if (!m_porCodigo.contains(k))
            m_porCodigo.insert(k, l);
        // Codes that differ only in their dots share this key: "1.11" and "11.1" both become
        // "111", and the earlier row answers for both.
        const QString kd = chave(ano, SoDigitos(codigo));
        if (!m_porDigitos.contains(kd))
            m_porDigitos.insert(kd, l);
        if (iFonte2 >= 0) {
            const QString kf = chave(ano, codigo, m_dados->valueAt(r, iFonte2).toString());
            if (!m_porCodigoFonte.contains(kf))
                m_porCodigoFonte.insert(kf, l);
        }
    }
    m_dados->first();
}

TabelaCodigos::~TabelaCodigos() = default;

const TabelaCodigos::Linha *TabelaCodigos::busca(const QString &ano, const QString &codigo) const
{
    const auto it = m_porCodigo.constFind(chave(ano, codigo));
    // The pointer refers to the hash's own entry and lasts as long as this table.
    return it == m_porCodigo.constEnd() ? nullptr : &*it;
}

const TabelaCodigos::Linha *TabelaCodigos::busca(const QString &ano, const QString &codigo, const QString &fonte2) const
{
    const auto it = m_porCodigoFonte.constFind(chave(ano, codigo, fonte2));
    return it == m_porCodigoFonte.constEnd() ? nullptr : &*it;
}

const TabelaCodigos::Linha *TabelaCodigos::buscaDigitos(const QString &ano, const QString &digitos) const
{
    const auto it = m_porDigitos.constFind(chave(ano, digitos));
    return it == m_porDigitos.constEnd() ? nullptr : &*it;
}

} // namespace kvo::filegen
