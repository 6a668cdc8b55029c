#pragma once

#include "filegen/Catalogo.h"
#include "filegen/TFiltroTela.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kvo::data {
class Connection;
class Params;
} // namespace kvo::data

namespace kvo::filegen {

/// Everything a generation run knows before its first file, built once: the
/// form's choices, what the run read of the database (exercise, client, the
/// entity's journal lock) and the month of the pass at hand. Writers read it
/// and never change it; the run moves the pass from month to month.
struct ContextoGeracao
{
    Leiaute leiaute = Leiaute::L2019;
    TFiltroTela filtro;
    int exercicio = 0;       ///< the exercise year (client record)
    QString cnpjCliente;     ///< digits of the client's tax number
    QString clienteEspecial; ///< the special client's tax number (settings file); empty for none
    QDate travaDiario;       ///< the entity's journal lock; invalid when the journal is not locked

    // The pass
    int mes = 0;  ///< the month of the pass, 1 to 12
    QDate inicio; ///< its first day
    QDate fim;    ///< its last day

    /// A twelve-month run ("13 - Até o mês finalizado").
    bool ateATrava() const { return filtro._CboMes == MesesAteATrava; }
    /// Moves the pass to a month of the exercise.
    void definePasse(int mesDoPasse);
    /// The month item of the pass's folder and messages ("03 - Março").
    QString itemMes() const;
    /// Whether the file is a checked item of the run's file list.
    bool marcado(QStringView arquivo) const { return filtro.marcado(arquivo); }
    /// The run is for the special client (its settings key names this client).
    bool ehClienteEspecial() const { return !clienteEspecial.isEmpty() && cnpjCliente == clienteEspecial; }

    /// The values every statement may name: :EMPRESA (the entity), :INICIO and
    /// :FIM (the pass's first and last day), :EXERCICIO (the year), :UNIDADE
    /// (the management unit) and :DESTINO (the destination unit). Only those
    /// the statement names are set.
    void parametrosPadrao(const QString &sql, data::Params &parametros) const;
    /// " AND <alias>.DESTINO = :DESTINO" for an entity that keeps only its
    /// chosen destination (todosOsDestinos), else nothing; the destination is
    /// cast so that any text typed compares.
    QString condicaoDestino(const QString &alias) const;

    /// The commitment number: for the special client the organ as a number
    /// (leading zeros dropped) followed by the unit and the number; for any
    /// other client the number unchanged. A non-numeric organ of the special
    /// client raises a conversion error.
    QString MontaNumEmpenho(const QString &orgao, const QString &unidade, const QString &numero) const;
    /// The tender number: for the special client, when the run takes it from
    /// the administrative process, without ".", "-" and "/"; else unchanged.
    QString FormataNumLicitacao(const QString &numero) const;
};

/// The context of a run of these choices: reads the client record (exercise
/// and tax number), the special client's key and the entity's journal lock,
/// once. The pass is set to the chosen month (January for a twelve-month run).
ContextoGeracao montaContexto(data::Connection &conexao, Leiaute leiaute, const TFiltroTela &filtro);

/// The journal lock of an entity (TABEMPRESA.TRAVADIARIO); invalid when none.
QDate leTravaDiario(data::Connection &conexao, int empresa);

} // namespace kvo::filegen
