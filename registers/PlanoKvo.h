#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace kvo {

/// The local account code in the court's mask: characters 1 to 5 one each,
/// then 6-7, 8-9 and 10-11, joined by "." (eight segments).
QString FormataCodigoPCASP(const QString &codigo);

/// The court chart of one exercise as the chart editor and its lookup read
/// it: whether a code is there and whether it takes entries, its title, and
/// the analytic codes in order for the search by prefix.
class PlanoKvo
{
public:
    enum class Situacao { Vazio, Valido, Ausente, Sintetico };

    /// Loads PLANO_CONTAS_QZ.XML of the Morvix folder, rows of `exercicio`.
    void carrega(const QString &arquivo, const QString &exercicio);
    bool carregado() const { return m_carregado; }
    Situacao situacao(const QString &codigo) const;
    /// The court's title of a code; empty when the chart lacks it.
    QString descricao(const QString &codigo) const;
    /// The analytic court code the automatic relating finds for a local
    /// account code, or an empty text.
    QString correlaciona(const QString &balco) const;
    /// True when a code is given and the chart lacks it or has it as a
    /// synthetic account (the list's ERRO).
    bool erroCodigo(const QString &codigo) const;

    /// Where the relationship list is kept: the data folder and the list's
    /// file name.
    static QString arquivoLista();

private:
    bool m_carregado = false;
    QHash<QString, bool> m_analitica; // code -> some row of it takes entries
    QHash<QString, QString> m_descricao;
    QStringList m_analiticas; // analytic rows' codes, sorted (repeats kept)
};

} // namespace kvo
