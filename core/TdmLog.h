#pragma once

#include "core/data/Provider.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kvo {

namespace data {
class Connection;
}

/// The audit log: one row of LOG_DB per record change a register applies,
/// with who made it, the kind of change, the table and a readable text of
/// the record's key and its values before and after. Writes over a
/// connection of its own, opened by the first row.
class TdmLog : public QObject
{
    Q_OBJECT
public:
    explicit TdmLog(QObject *parent = nullptr);
    ~TdmLog() override;

    data::Connection *BDLog = nullptr;

    void GravaLogDB(const QString &usuario, const QString &tabela, data::UpdateKind tipo,
                    const data::DeltaRecord &registro);
    void RegistraLogDB(const QString &usuario, const QString &cpf, const QString &tabela, data::UpdateKind tipo,
                       const data::DeltaRecord &registro);
    /// One row of the log with a text of its own, for a change a register
    /// applies by statements rather than record by record (a generation, a
    /// deletion of a month, a renumbering).
    void RegistraLogTexto(const QString &usuario, const QString &tabela, data::UpdateKind tipo, const QString &texto);
    /// The CPF to log: the one given, or the user's from SENHA (only when the
    /// log connection is already open), or null.
    QVariant getUsuarioCPF(const QString &usuario, const QString &cpf);

    /// The text of the log for one change (key lines, heading, field lines),
    /// lines ended by CR LF.
    QString textoDoLog(const QString &tabela, data::UpdateKind tipo, const data::DeltaRecord &registro);

private:
    void gravaLinha(const QString &usuario, const QVariant &cpf, const QString &tabela, data::UpdateKind tipo,
                    const QString &texto);
    void preparaConexao(data::Connection &c);
    QStringList colunasDaChave(const QString &tabela, bool unica);

    QString vUsuarioAtivo;
    QString vUsuarioCPF;
};

/// The text of one value in the log.
QString FormataValorLog(data::FieldType tipo, const QVariant &valor, bool atribuido = true);
QString DescreveChavePrimaria(const data::DeltaRecord &registro, data::UpdateKind tipo, const QStringList &chave,
                              const QString &antes = QStringLiteral("Old PK:"),
                              const QString &depois = QStringLiteral(" -> New PK:"));
QStringList DescreveCamposLog(const data::DeltaRecord &registro, data::UpdateKind tipo);

/// The program's audit log.
extern TdmLog *dmLog;

} // namespace kvo
