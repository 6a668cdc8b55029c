#pragma once

// What the register of contracts sent reads and writes, without widgets: the
// search over contracts by the register's filters, the amendments and
// apostilles of the listed contracts, and the sent flag's values.

#include "core/TDmPermissao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kvo::filegen {

/// The sent flag ENVIOU_KVO of contracts, amendments and apostilles: "S"
/// once the court received the row; null, empty or "N" not yet.
inline const QString MarcaEnviado = QStringLiteral("S");
inline const QString MarcaNaoEnviado = QStringLiteral("N");
inline bool marcadoEnviado(const QVariant &valor)
{
    return valor.toString().trimmed() == MarcaEnviado;
}

/// The register's filters; a field left empty adds no condition.
struct FiltroContratosEnvio
{
    QDate inicio; ///< signing date on or after
    QDate fim;    ///< signing date on or before
    QString entidade;
    /// Part of the contract's code as the code edit holds it ("0012/"); its
    /// empty mask ("/") is no condition.
    QString codigo;
    QString ano;
    /// A supplier code: the contract's supplier or a consortium member.
    QString fornecedor;
    /// The name search of the supplier or of a consortium member (first
    /// ";"-part begins the name, later parts occur in it).
    QString nomeFornecedor;
    QString objeto;
    QString numeroDetalhado;
    bool somenteComAlteracoes = false;
    /// The entities the user may see; none given: every entity.
    std::optional<QStringList> entidadesPermitidas;
};

/// The listed contracts (alias C, its supplier F): the list's columns plus
/// ANO and the latest closing date of the contract's amendments
/// (DATAENCERRAMENTO), ordered by year and code descending. Typed texts
/// match as themselves ("%" and "_" included); every value is bound.
ConsultaSql consultaContratosEnvio(const FiltroContratosEnvio &filtro);

/// The amendments (CONTRATOSADITAMENTO) or apostilles
/// (CONTRATOSAPOSTILAMENTO) of one contract, ordered by contract and term.
ConsultaSql consultaAlteracoesContrato(const QString &tabela, const QString &contrato);

/// The amendments or apostilles of every contract the filters list.
ConsultaSql consultaAlteracoesListadas(const QString &tabela, const FiltroContratosEnvio &filtro);

} // namespace kvo::filegen
