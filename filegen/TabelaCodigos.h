#pragma once

#include <QHash>
#include <QString>

#include <memory>

namespace kvo::data {
class ClientDataSet;
}

namespace kvo::filegen {

/// A court code table (a data packet of the MORVIX folder) read once for a
/// run, with its rows indexed by exercise and code so that the writers'
/// look-ups cost the same whatever the table's size. Keys are compared
/// exactly, as the court's codes are stored, or by the digits of the codes
/// where a rule compares digits (the court keeps its codes with dots).
class TabelaCodigos
{
public:
    /// Loads the file; `soAnaliticas` keeps only the rows whose TIPO is "1"
    /// (the chart's analytic accounts). Throws the data layer's error when
    /// the file is missing or unreadable.
    TabelaCodigos(const QString &caminho, bool soAnaliticas);
    ~TabelaCodigos();

    /// The table's rows (filtered as loaded).
    data::ClientDataSet &dados() const { return *m_dados; }

    struct Linha
    {
        QString tipo; ///< TIPO of the row ("0" heading, "1" analytic)
        QString seq;  ///< SEQ of the row as text (chart table only)
    };
    /// The first row of (ANO, CODIGO), or nullptr.
    const Linha *busca(const QString &ano, const QString &codigo) const;
    /// The first row of (ANO, CODIGO, FONCODIGO2), or nullptr.
    const Linha *busca(const QString &ano, const QString &codigo, const QString &fonte2) const;
    /// The first row of the exercise whose CODIGO has these digits, or nullptr.
    const Linha *buscaDigitos(const QString &ano, const QString &digitos) const;

private:
    std::unique_ptr<data::ClientDataSet> m_dados;
    QHash<QString, Linha> m_porCodigo;
    QHash<QString, Linha> m_porCodigoFonte;
    QHash<QString, Linha> m_porDigitos;
};

} // namespace kvo::filegen
