/*
 * Writes audit rows on data changes to LOG_DB through BDLog, a connection separate from the one of
 * the main data module. RegistraLogDB finds the user's CPF, has textoDoLog read the table's key
 * columns from Firebird's system tables and describe the old and new values, and gives both to
 * gravaLinha for the insert. RegistraLogTexto ends in the same insert with a text made by the
 * caller. BDLog is opened on demand, and its beforeConnect hook fills in the settings. The last
 * user and CPF are remembered in vUsuarioAtivo and vUsuarioCPF between calls.
 */
#include "core/TdmLog.h"

#include "core/Caminhos.h"
#include "core/Messages.h"
#include "core/TCadCli.h"
#include "core/Tdm.h"
#include "core/Versao.h"
#include "core/data/Connection.h"
#include "core/data/SqlQuery.h"
#include "core/platform/IniFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTime>

namespace kvo {

TdmLog *dmLog = nullptr;

namespace {

QString semPontuacao(QString t)
{
    t.remove(u'.');
    t.remove(u'-');
    return t;
}

} // namespace

// Whether a value has anything to show (a Decimal holds no text of its own).
bool temValor(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return true;
    return !v.toString().isEmpty();
}

QString FormataValorLog(data::FieldType tipo, const QVariant &valor, bool atribuido)
{
    if (!atribuido || !temValor(valor))
        return QStringLiteral("Em branco");
    using data::FieldType;
    switch (tipo) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(valor.toLongLong());
    case FieldType::Boolean:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
        return QString::number(valor.toDouble(), 'f', 2);
    case FieldType::Decimal:
        // A Decimal is rescaled directly, without the rounding that a detour through double could
        // bring. Other variants in a Decimal field do go through double.
        if (valor.metaType() == QMetaType::fromType<Decimal>())
            return valor.value<Decimal>().rescaled(2).toString();
        return QString::number(valor.toDouble(), 'f', 2);
    case FieldType::Date:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Time:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return valor.toString();
    }
}

// The old side is written for a change or a delete, the new side for a change or an insert, so a
// change can show both. For an insert with depois " -> New UNQ_IXU:" and EMPRESA assigned 2, the
// result is " -> New UNQ_IXU: EMPRESA=2". A key column that the record lacks is written as -1,
// which marks it as missing and is not its value.
QString DescreveChavePrimaria(const data::DeltaRecord &r, data::UpdateKind tipo, const QStringList &chave,
                              const QString &antes, const QString &depois)
{
    using data::UpdateKind;
    QString s;
    if (tipo == UpdateKind::Modify || tipo == UpdateKind::Delete) {
        s = antes;
        for (const QString &c : chave) {
            const int i = r.indexOf(c);
            s += u' ' + c + u'=' + (i < 0 ? QStringLiteral("-1") : FormataValorLog(r.fieldType(i), r.oldValue(i)));
        }
    }
    if ((tipo == UpdateKind::Modify || tipo == UpdateKind::Insert) && !chave.isEmpty()) {
        // The first key column decides for the whole new side. When the record lacks it, all key
        // columns show -1. When it is unassigned or null, the new side is left out, as in a change
        // that does not touch that column.
        const int primeira = r.indexOf(chave.first());
        if (primeira < 0) {
            s += depois;
            for (const QString &c : chave)
                s += u' ' + c + QStringLiteral("=-1");
        } else if (r.isAssigned(primeira) && !r.newValue(primeira).isNull()) {
            s += depois;
            for (const QString &c : chave) {
                const int i = r.indexOf(c);
                s += u' ' + c + u'=' +
                     (i < 0 ? QStringLiteral("-1") : FormataValorLog(r.fieldType(i), r.newValue(i), r.isAssigned(i)));
            }
        }
    }
    return s;
}

// An insert lists the assigned columns that have a value, a delete lists the old values that are
// not blank, and a change lists the assigned columns only. In a change, emptying a field ends its
// line in "New=Apagou", and a blank old value reads "Old=Em branco".
QStringList DescreveCamposLog(const data::DeltaRecord &r, data::UpdateKind tipo)
{
    using data::UpdateKind;
    QStringList linhas;
    for (int i = 0; i < r.fieldCount(); ++i) {
        const QString nome = r.fieldName(i);
        switch (tipo) {
        case UpdateKind::Insert:
            if (r.isAssigned(i) && temValor(r.newValue(i)))
                linhas << nome + u'=' + FormataValorLog(r.fieldType(i), r.newValue(i));
            break;
        case UpdateKind::Delete:
            if (temValor(r.oldValue(i)))
                linhas << nome + u'=' + FormataValorLog(r.fieldType(i), r.oldValue(i));
            break;
        case UpdateKind::Modify:
            // This break leaves the switch, not the loop, which goes on with the next field.
            if (!r.isAssigned(i))
                break;
            if (temValor(r.newValue(i)))
                linhas << nome + QStringLiteral(" -> Old=") + FormataValorLog(r.fieldType(i), r.oldValue(i)) +
                              QStringLiteral(" -> New=") + FormataValorLog(r.fieldType(i), r.newValue(i));
            else
                linhas << nome + QStringLiteral(" -> Old=") + FormataValorLog(r.fieldType(i), r.oldValue(i)) +
                              QStringLiteral(" -> New=Apagou");
            break;
        }
    }
    return linhas;
}

TdmLog::TdmLog(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dmLog"));
    dmLog = this;
    BDLog = new data::Connection(this);
    BDLog->setObjectName(QStringLiteral("BDLog"));
    BDLog->beforeConnect = [this](data::Connection &c) { preparaConexao(c); };
    BDLog->afterConnect = [](data::Connection &c) {
        if (dm && dm->CadCli)
            dm->CadCli->setContextoDB(&c);
    };
}

TdmLog::~TdmLog()
{
    BDLog->close();
    if (dmLog == this)
        dmLog = nullptr;
}

void TdmLog::preparaConexao(data::Connection &c)
{
    const IniFile ini(ArquivoQiraIni());
    const QString arquivo =
        QStringLiteral("QIRA") + ini.value(u"QIRA", u"ano", QStringLiteral("2015")) + QStringLiteral(".FDB");
    if (!TestaConexaoBanco(arquivo, QStringLiteral("D"))) {
        MessageRequest r;
        r.caption = QStringLiteral("Erro na Base de Dados");
        r.text =
            QStringLiteral("Base de Dados do sistema não encontrada ") + arquivo + QStringLiteral("!!! Verifique...");
        r.icon = MessageIcon::Error;
        messageService().show(r);
        // Left unconfigured: the connection attempt fails and its error
        // reaches the writer of the row.
        c.setSettings(data::ConnectionSettings{});
        return;
    }
    data::ConnectionSettings s = configuracaoBanco(QStringLiteral("B"), arquivo);
    if (s.clientLibrary.isEmpty())
        s.clientLibrary = QStringLiteral("FBCLIENT.DLL");
    c.setSettings(s);
}

// A CPF given by the caller wins and is remembered with the user name. Otherwise a name that
// differs from the remembered one, ignoring case, is looked up in SENHA. The outcome is kept even
// when no CPF was found, so the table is not asked again until the name changes. A null result
// means that no CPF is known.
QVariant TdmLog::getUsuarioCPF(const QString &usuario, const QString &cpf)
{
    // Punctuation is taken off only for the test, so a mask without digits such as "..-" counts as
    // blank, while a filled CPF keeps its format.
    if (!semPontuacao(cpf).trimmed().isEmpty()) {
        vUsuarioAtivo = usuario.trimmed();
        vUsuarioCPF = cpf.trimmed();
        return cpf;
    }
    const QString nome = usuario.trimmed().toUpper();
    if (nome != vUsuarioAtivo.toUpper()) {
        // Returning before the remembered name changes lets the lookup be tried again once the
        // connection is open.
        if (!BDLog->isOpen())
            return QVariant();
        vUsuarioAtivo = nome;
        // Cleared before the query, so that a failed or empty lookup cannot leave the previous
        // user's CPF under the new name.
        vUsuarioCPF.clear();
        // Several rows may match the name. Descending order puts a filled CPF ahead of a blank
        // one, and only the first row is read.
        data::SqlQuery q(BDLog, QStringLiteral("SELECT CPF FROM SENHA WHERE UPPER(TRIM(NOME)) LIKE :NOME") +
                                    FiltraDBCadCli(QString(), QStringLiteral("AND")) +
                                    QStringLiteral(" ORDER BY CPF DESC"));
        q.setParam(QStringLiteral("NOME"), nome);
        q.open();
        const QString achado = q.eof() ? QString() : q.fieldByName(QStringLiteral("CPF")).asString();
        q.close();
        if (!semPontuacao(achado).trimmed().isEmpty()) {
            vUsuarioCPF = achado.trimmed();
            return vUsuarioCPF;
        }
        return QVariant();
    }
    return vUsuarioCPF.trimmed().isEmpty() ? QVariant() : QVariant(vUsuarioCPF);
}

// The comparison with the system tables is exact, so tabela has to arrive in the stored spelling.
// With unica set, the columns of the matching UNIQUE constraints come back as one flat list: two
// constraints, on (EMPRESA, CODIGO) and on (NOME), give three names with nothing to mark where the
// second begins.
QStringList TdmLog::colunasDaChave(const QString &tabela, bool unica)
{
    const QString sql =
        QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) AS CAMPO, S.RDB$FIELD_POSITION AS POSICAO, F.RDB$FIELD_TYPE AS "
                       "TIPO, TRIM(T.RDB$TYPE_NAME) AS TIPO_NOME, F.RDB$FIELD_LENGTH AS TAMANHO FROM "
                       "RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                       "JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = RC.RDB$RELATION_NAME AND "
                       "RF.RDB$FIELD_NAME = S.RDB$FIELD_NAME JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                       "RF.RDB$FIELD_SOURCE LEFT JOIN RDB$TYPES T ON T.RDB$FIELD_NAME = 'RDB$FIELD_TYPE' AND "
                       "T.RDB$TYPE = F.RDB$FIELD_TYPE WHERE RC.RDB$RELATION_NAME = :TABELA AND ") +
        (unica ? QStringLiteral("RC.RDB$CONSTRAINT_TYPE = 'UNIQUE' AND RC.RDB$CONSTRAINT_NAME STARTING WITH 'IXU_' "
                                "ORDER BY RC.RDB$INDEX_NAME, S.RDB$FIELD_POSITION")
               : QStringLiteral("RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION"));
    data::SqlQuery q(BDLog, sql);
    q.setParam(QStringLiteral("TABELA"), tabela);
    QStringList colunas;
    for (q.open(); !q.eof(); q.next())
        colunas << q.fieldByName(QStringLiteral("CAMPO")).asString();
    q.close();
    return colunas;
}

QString TdmLog::textoDoLog(const QString &tabela, data::UpdateKind tipo, const data::DeltaRecord &registro)
{
    BDLog->ensureOpen();
    QStringList linhas;
    const QStringList pk = colunasDaChave(tabela, false);
    // The list is empty for an unknown table and also for one without a primary key. The field
    // lines are written all the same.
    if (pk.isEmpty())
        linhas << QStringLiteral("Tabela não existe... Erro no processo de LOG");
    else
        linhas << DescreveChavePrimaria(registro, tipo, pk);
    const QStringList unicas = colunasDaChave(tabela, true);
    if (!unicas.isEmpty())
        linhas << DescreveChavePrimaria(registro, tipo, unicas, QStringLiteral("Old UNQ_IXU:"),
                                        QStringLiteral(" -> New UNQ_IXU:"));
    const QString titulo = tipo == data::UpdateKind::Insert   ? QStringLiteral("---[ Registro Incluído ]---")
                           : tipo == data::UpdateKind::Modify ? QStringLiteral("---[ Campo(s) Alterado(s) ]---")
                                                              : QStringLiteral("---[ Registro Excluído ]---");
    linhas << QString() << titulo << QString();
    linhas << DescreveCamposLog(registro, tipo);
    QString texto;
    for (const QString &l : linhas)
        texto += l + QStringLiteral("\r\n");
    return texto;
}

void TdmLog::GravaLogDB(const QString &usuario, const QString &tabela, data::UpdateKind tipo,
                        const data::DeltaRecord &registro)
{
    RegistraLogDB(usuario, QString(), tabela, tipo, registro);
}

void TdmLog::RegistraLogDB(const QString &usuario, const QString &cpf, const QString &tabela, data::UpdateKind tipo,
                           const data::DeltaRecord &registro)
{
    // Firebird stores unquoted names in upper case, and colunasDaChave compares them as they are.
    // The row in LOG_DB gets the same spelling.
    const QString t = tabela.toUpper();
    const QVariant cpfLog = getUsuarioCPF(usuario, cpf);
    gravaLinha(usuario, cpfLog, t, tipo, textoDoLog(t, tipo, registro));
}

void TdmLog::RegistraLogTexto(const QString &usuario, const QString &tabela, data::UpdateKind tipo,
                              const QString &texto)
{
    // Opened first because getUsuarioCPF does no lookup on a closed connection.
    BDLog->ensureOpen();
    gravaLinha(usuario, getUsuarioCPF(usuario, QString()), tabela.toUpper(), tipo, texto);
}

// Nothing is caught here, so an error of the insert reaches the caller that asked for the row.
void TdmLog::gravaLinha(const QString &usuario, const QVariant &cpfLog, const QString &t, data::UpdateKind tipo,
                        const QString &texto)
{
    const bool estrutura = dm && dm->CadCli && dm->CadCli->EstruturaDB();
    const QString programa = QCoreApplication::applicationFilePath();
    data::Params p;
    p.set(QStringLiteral("USUARIO"), usuario.trimmed().left(255).trimmed());
    p.set(QStringLiteral("CPF"), cpfLog.isNull() ? QVariant() : QVariant(cpfLog.toString().trimmed().left(18)));
    p.set(QStringLiteral("ACAO"), tipo == data::UpdateKind::Insert   ? QStringLiteral("INCLUIU")
                                  : tipo == data::UpdateKind::Modify ? QStringLiteral("ALTEROU")
                                                                     : QStringLiteral("EXCLUIU"));
    p.set(QStringLiteral("TABELA"), t);
    p.set(QStringLiteral("LOG"), texto);
    p.setNull(QStringLiteral("SQL"));
    p.set(QStringLiteral("CAMINHOARQ"), programa.trimmed());
    p.set(QStringLiteral("NOMEARQ"), QFileInfo(programa).fileName().trimmed());
    p.set(QStringLiteral("VERSAOARQ"), VersaoSistema().trimmed());
    QString sql = QStringLiteral("INSERT INTO LOG_DB (USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, "
                                 "VERSAOARQ");
    QString valores = QStringLiteral(":USUARIO, :CPF, :ACAO, :TABELA, :LOG, :SQL, :CAMINHOARQ, :NOMEARQ, :VERSAOARQ");
    // Values match columns by position, so sql and valores have to be extended together and in the
    // same order. DB is bound only here, where the statement has a place for it.
    if (estrutura) {
        sql += QStringLiteral(", PK_LOG_DB, DB");
        valores += QStringLiteral(", -1, :DB");
        p.set(QStringLiteral("DB"), QVariant(dm->CadCli->DB()));
    }
    BDLog->execute(sql + QStringLiteral(") VALUES (") + valores + u')', p);
}

} // namespace kvo
