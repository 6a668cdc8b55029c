/*
 * Builds, loads, deletes and saves the monthly bank conciliation and the regularisations linked to
 * it. Generation deletes the month's rows for the chosen entities and inserts new ones from the
 * database's own procedures, resolving the accounts of each row on the way. Conciliation must be
 * generated before regularisation, because the latter looks up its item numbers in the former. The
 * load methods add a second copy of the editable columns, and saving compares the two copies to
 * find what changed. Writes run in a transaction, and the audit log is written after it.
 */
#include "registers/ConciliacaoBancaria.h"

#include "core/Decimal.h"
#include "core/Formatacao.h"
#include "core/Sessao.h"
#include "core/TdmLog.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"

#include <QDebug>
#include <QSet>

#include <stdexcept>

namespace kvo {

namespace {

// COALESCE is needed on each part because in SQL joining text with NULL gives NULL. With bank
// '001', no agency and account '123' the result is '001123'. Both generation queries select this
// expression as CONTA_CORRENTE.
const QString ContaCorrenteDescon =
    QStringLiteral("COALESCE(D.BANCO, '') || COALESCE(D.AGENCIA, '') || COALESCE(D.CONTA, '')");

// Runs `trabalho` in a transaction of the connection: its own when none is
// open (committed on success, rolled back on any error), else the open one.
template <typename F> auto emTransacao(data::Connection &c, F trabalho)
{
    // Remembers who opened the transaction. When the caller did, neither commit nor rollback
    // happens here, and the caller must end it.
    const bool propria = !c.inTransaction();
    if (propria)
        c.startTransaction();
    try {
        // The work must return a value, because it is stored before the commit and handed back
        // after it.
        auto r = trabalho();
        if (propria)
            c.commit();
        return r;
    } catch (...) {
        // A commit that throws also arrives here. The second test avoids a rollback when the
        // transaction has already ended.
        if (propria && c.inTransaction())
            c.rollback();
        // Passing the error on lets an outer transaction's owner roll back too, and stops the
        // callers below from logging work that was not done.
        throw;
    }
}

bool iguais(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal, and a null differs from any value. Other values are compared as text,
    // so the number 12 and the text "12" count as the same and cause no needless update.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// One audit-log row of the session user. The change is committed by then,
// so a log that cannot be written is only reported on the console.
void registraLog(const QString &tabela, data::UpdateKind tipo, const QStringList &linhas)
{
    // Without a log module nothing is recorded and the caller goes on.
    if (!dmLog)
        return;
    try {
        dmLog->RegistraLogTexto(SessaoNomeUsuario, tabela, tipo, linhas.join(QStringLiteral("\r\n")));
    } catch (const std::exception &e) {
        qWarning() << "audit log not written:" << e.what();
    }
}

// Text for the log lines: January 2024 with entities 1 and 3 gives "01/2024 - Entidades: 1, 3".
QString descricaoPeriodo(const PeriodoConciliacao &p)
{
    QStringList entidades;
    for (int e : p.entidades)
        entidades << QString::number(e);
    return p.inicio.toString(QStringLiteral("MM/yyyy")) + QStringLiteral(" - Entidades: ") +
           entidades.join(QStringLiteral(", "));
}

QString textoLog(const QVariant &v)
{
    // Shows a null as a visible mark, so that a log line tells a cleared value from an empty text.
    return v.isNull() ? QStringLiteral("<vazio>") : v.toString();
}

QVariant valorCampo(const data::ClientDataSet &c, int linha, const QString &campo)
{
    // A column the data set does not have reads as null. Two missing columns therefore compare as
    // equal in temPendencias.
    const int i = c.fieldIndex(campo);
    return i < 0 ? QVariant() : c.valueAt(linha, i);
}

} // namespace

PeriodoConciliacao PeriodoConciliacao::doMes(int mes, int ano, int empresa, const QList<int> &permitidas)
{
    // Both ends belong to the period, since the queries use them with BETWEEN. `fim` is also the
    // DATAREF stamped on each generated row, which is how a later delete or load finds the month.
    PeriodoConciliacao p;
    p.mes = mes;
    p.ano = ano;
    p.inicio = QDate(ano, mes, 1);
    p.fim = QDate(ano, mes, UltimoDiaMes(mes, ano));
    p.empresa = empresa;
    // Entity 0 stands for all the permitted ones. Any other number narrows the period to that one
    // entity, so 3 gives {3}.
    p.entidades = empresa == 0 ? permitidas : QList<int>{empresa};
    return p;
}

QString PeriodoConciliacao::ultimoDia() const
{
    return fim.toString(QStringLiteral("dd/MM/yyyy"));
}

// ---------------------------------------------------------------------------

void PlanoContasTribunal::carrega(const QString &arquivo)
{
    // The file is read into a local data set before the maps are cleared, so an exception while
    // loading leaves the earlier plan in place.
    data::ClientDataSet c;
    c.loadFromFile(arquivo);
    m_porCodigo.clear();
    m_porCodigoFonte.clear();
    const int iAno = c.fieldIndex(QStringLiteral("ANO"));
    const int iCodigo = c.fieldIndex(QStringLiteral("CODIGO"));
    const int iFonte = c.fieldIndex(QStringLiteral("FONCODIGO2"));
    const int iTipo = c.fieldIndex(QStringLiteral("TIPO"));
    for (int r = 0; r < c.recordCount(); ++r) {
        // Rows whose TIPO is not 1 are left out. A file without a TIPO column yields an empty
        // plan.
        if (iTipo < 0 || c.valueAt(r, iTipo).toString().trimmed() != u"1")
            continue;
        // The key is year and code, for example "2024|1111". The year is trimmed but the code is
        // not, so blanks in a code count when it is looked up.
        const QString chave = c.valueAt(r, iAno).toString().trimmed() + u'|' + c.valueAt(r, iCodigo).toString();
        m_porCodigo.insert(chave, true);
        // The second index adds the source to the same key, for example "2024|1111|100". Each such
        // entry also has its shorter key in m_porCodigo.
        if (iFonte >= 0)
            m_porCodigoFonte.insert(chave + u'|' + c.valueAt(r, iFonte).toString(), true);
    }
}

bool PlanoContasTribunal::contem(const QString &ano, const QString &codigo, const QString &fonte) const
{
    const QString chave = ano.trimmed() + u'|' + codigo;
    // A source that is not in the plan does not refuse the account by itself. If the plan holds
    // "2024|1111|100", asking for source 200 misses here but still succeeds below on year and
    // code.
    if (!TextoVazio(fonte) && m_porCodigoFonte.contains(chave + u'|' + fonte))
        return true;
    return m_porCodigo.contains(chave);
}

// ---------------------------------------------------------------------------

ConciliacaoBancaria::ConciliacaoBancaria(data::Connection *conexao)
    : m_conexao(conexao)
{}

void ConciliacaoBancaria::definePlano(const PlanoContasTribunal *plano, const QString &exercicio)
{
    // The plan is kept as a pointer and not copied, so it must outlive its use here. With a null
    // plan, RetornaContaCorrente leaves CCorrenteKVO empty.
    m_plano = plano;
    m_exercicio = exercicio;
}

void ConciliacaoBancaria::resolveContas(const data::DataSet &linha)
{
    // A query whose rows are passed in must select BALCO, CODIGO_KVO, RECUR, CONTA_CORRENTE and
    // FONCODIGO. The result is left in VarContaContabil and CCorrenteKVO and holds until the next
    // call, so it must be used before moving to another row.
    RetornaContaCorrente(linha.fieldByName(QStringLiteral("BALCO")).asString(),
                         linha.fieldByName(QStringLiteral("CODIGO_KVO")).asString(),
                         linha.fieldByName(QStringLiteral("RECUR")).asString(),
                         linha.fieldByName(QStringLiteral("CONTA_CORRENTE")).asString(),
                         linha.fieldByName(QStringLiteral("FONCODIGO")).asString());
}

void ConciliacaoBancaria::RetornaContaCorrente(const QString &conta, const QString &codigoKvo, const QString &,
                                               const QString &contaCorrente, const QString &fonte)
{
    // Both results are cleared first; otherwise a row that resolves to nothing would keep the
    // accounts of the row before it.
    VarContaContabil.clear();
    CCorrenteKVO.clear();
    // Without any digit in the plan code the account counts as unrelated, and both results stay
    // empty.
    if (SoDigitos(codigoKvo).isEmpty())
        return;
    VarContaContabil = SoDigitos(conta);
    // The ledger account is filled for any related code, but the current account also needs the
    // code to be in the loaded plan for the exercise. A row can therefore have the first and lack
    // the second.
    if (m_plano && m_plano->contem(m_exercicio, codigoKvo, fonte))
        CCorrenteKVO = SoLetrasNumeros(contaCorrente);
}

QString ConciliacaoBancaria::filtroEntidade(const QString &coluna, const PeriodoConciliacao &periodo, data::Params &p)
{
    // An empty IN list is not valid SQL. This condition is never true, so with no entities the
    // deletes remove nothing and the selects return nothing.
    if (periodo.entidades.isEmpty())
        return QStringLiteral("1 = 0");
    QStringList nomes;
    // Entities 3 and 7 on column EMPRESA give "EMPRESA IN (:ENTIDADE0, :ENTIDADE1)", with 3 and 7
    // set in `p`. The names start at 0 on each call, so two different entity lists cannot share
    // one parameter set.
    for (int i = 0; i < periodo.entidades.size(); ++i) {
        const QString nome = QStringLiteral("ENTIDADE%1").arg(i);
        p.set(nome, periodo.entidades.at(i));
        nomes << u':' + nome;
    }
    return coluna + QStringLiteral(" IN (") + nomes.join(QStringLiteral(", ")) + u')';
}

QString ConciliacaoBancaria::filtroConta(bool soRelacionadas, const QString &coluna)
{
    // The text starts with AND, so it has to follow an existing condition. Both %1 marks are
    // replaced by the column; the empty-text test is there because a blank code is not null.
    return soRelacionadas ? QStringLiteral(" AND %1 IS NOT NULL AND %1 <> ''").arg(coluna) : QString();
}

QString ConciliacaoBancaria::tipoDoGrupo(int grupo)
{
    // The same mapping is written as a CASE in the query of geraConciliacao, so a change in one
    // must be made in the other. Note the crossing: group 2 gives type 4, group 4 gives type 2,
    // and group 0 falls to type 3.
    switch (grupo) {
    case 1:
        return QStringLiteral("1");
    case 2:
        return QStringLiteral("4");
    case 4:
        return QStringLiteral("2");
    case 3:
        return QStringLiteral("5");
    default:
        return QStringLiteral("3");
    }
}

int ConciliacaoBancaria::geraConciliacao(const PeriodoConciliacao &periodo, bool soRelacionadas, QStringList &contas)
{
    // Delete and inserts share one transaction, so a failure in the middle does not leave the
    // month half built. The caller's `contas` list is not part of it and keeps the accounts added
    // before the error.
    const int itens = emTransacao(*m_conexao, [&] {
        data::Params pe;
        const QString escopo = filtroEntidade(QStringLiteral("EMPRESA"), periodo, pe);
        // `pe` holds just the entity parameters and serves as the base for two statements. Copying
        // it gives each statement the parameters its own text names.
        data::Params pd = pe;
        pd.set(QStringLiteral("INICIO"), periodo.inicio).set(QStringLiteral("FIM"), periodo.fim);
        m_conexao->execute(
            QStringLiteral("DELETE FROM CONCILIACAO_QZ WHERE DATAREF BETWEEN :INICIO AND :FIM AND ") + escopo, pd);

        // January continues after every number still in use; a later month
        // after the numbers of the months before it.
        data::Params pn = pe;
        QString anteriores;
        if (periodo.mes != 1) {
            anteriores = QStringLiteral(" AND DATAREF < :INICIO");
            pn.set(QStringLiteral("INICIO"), periodo.inicio);
        }
        // The delete above has already run, so the month's own old numbers do not count. If the
        // numbers found reach 40 the first new item gets 41; with no rows COALESCE gives 0 and
        // numbering starts at 1.
        int proximo =
            m_conexao
                ->selectValue(QStringLiteral("SELECT COALESCE(MAX(SEQUENCIAL), 0) FROM CONCILIACAO_QZ WHERE ") +
                                  escopo + anteriores,
                              pn)
                .toInt() +
            1;

        data::Params p;
        p.set(QStringLiteral("FIM"), periodo.fim)
            .set(QStringLiteral("ANO"), periodo.ano)
            .set(QStringLiteral("MES"), periodo.mes);
        const QString entidades = filtroEntidade(QStringLiteral("D.EMPRESA"), periodo, p);
        // Group 0 rows with a balance other than zero enter whatever their date. January also
        // takes entries of all earlier years, while other months take just the entries dated in
        // that month.
        const QString doMes =
            periodo.mes == 1 ? QStringLiteral("((EXTRACT(YEAR FROM K.DTLAN) = :ANO AND EXTRACT(MONTH FROM K.DTLAN) "
                                              "= :MES) OR EXTRACT(YEAR FROM K.DTLAN) < :ANO "
                                              "OR (K.GRUPO = 0 AND K.SALDO <> 0))")
                             : QStringLiteral("((EXTRACT(YEAR FROM K.DTLAN) = :ANO AND EXTRACT(MONTH FROM K.DTLAN) "
                                              "= :MES) OR (K.GRUPO = 0 AND K.SALDO <> 0))");
        data::SqlQuery q(m_conexao);
        // GROUP BY names the sixteen plain columns by position, so adding or moving a selected
        // column means adjusting the numbers. ORDER BY matters beyond display, because the rows
        // are numbered in the order they arrive. The %2 filter brings its own AND and so follows
        // the group test directly. Accounts without a DESCON, CONPLA_KVO or TABEMPRESA row drop
        // out through the inner joins.
        q.setSql(QStringLiteral("SELECT K.GRUPO, K.NOMEGRUPO, K.ORIGEM_LANCAMENTO AS ORIGEM, K.REG, "
                                "CASE K.GRUPO WHEN 1 THEN '1' WHEN 2 THEN '4' WHEN 4 THEN '2' WHEN 3 THEN '5' "
                                "ELSE '3' END AS TIPO, K.CONTA, CAST(K.DTLAN AS DATE) AS DTLAN, K.CHEQN, K.NOME, "
                                "D.EMPRESA, D.RECUR, P.BALCO, P.CODIGO_KVO, D.FONCODIGO, %1 AS CONTA_CORRENTE, "
                                "E.CODAUDESP, SUM(COALESCE(K.DEBIT, 0)) AS DEBIT, SUM(COALESCE(K.CREDI, 0)) AS CREDI, "
                                "SUM(COALESCE(K.SALDO, 0)) AS SALDO "
                                "FROM CONCILIA_KVO(:FIM) K "
                                "INNER JOIN DESCON D ON D.CONTA = K.CONTA "
                                "INNER JOIN CONPLA_KVO P ON P.BALCO = D.BALCO_KVO "
                                "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
                                "WHERE NOT (COALESCE(D.BALCO, '') STARTING WITH '3111') AND K.GRUPO < 5%2 AND %3 "
                                "AND %4 "
                                "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 "
                                "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11")
                     .arg(ContaCorrenteDescon, filtroConta(soRelacionadas, QStringLiteral("P.CODIGO_KVO")), entidades,
                          doMes));
        q.params() = p;
        const QString insere = QStringLiteral(
            "INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, DATACONC, CONTA, CHEQN, UNIDADE, "
            "CONTA_CONTABIL, TIPO, CONTA_CORRENTE, DESCRICAO, VALOR, ORIGEM, REG_ORIGEM, DATAREF) VALUES "
            "(:SEQUENCIAL, :EMPRESA, :DATALANC, NULL, :CONTA, :CHEQN, :UNIDADE, :CONTA_CONTABIL, :TIPO, "
            ":CONTA_CORRENTE, :DESCRICAO, :VALOR, :ORIGEM, :REG_ORIGEM, :DATAREF)");
        int itens = 0;
        for (q.open(); !q.eof(); q.next()) {
            const QString conta = q.fieldByName(QStringLiteral("CONTA")).asString();
            // Each account is added once, in order of first appearance, and accounts the caller
            // already had in the list are kept.
            if (!contas.contains(conta))
                contas << conta;
            // Must run before the insert values are set, since they read the two account members
            // it fills.
            resolveContas(q);
            const QString tipo = q.fieldByName(QStringLiteral("TIPO")).asString();
            const Decimal debito = q.fieldByName(QStringLiteral("DEBIT")).asDecimal();
            // Type 3 takes the debit when it is positive and the credit otherwise: debit 0 and
            // credit 150.00 give 150.00. The other types take the balance, with its sign.
            Decimal valor = tipo == u"3"
                                ? (debito > Decimal(0) ? debito : q.fieldByName(QStringLiteral("CREDI")).asDecimal())
                                : q.fieldByName(QStringLiteral("SALDO")).asDecimal();
            valor = valor.rescaled(2);
            // Items without an origin record (balance differences) take no number.
            const data::Field &reg = q.fieldByName(QStringLiteral("REG"));
            // The counter advances just for items with an origin record. Starting at 41, origins
            // 900, null and 901 get the numbers 41, 0 and 42.
            const int sequencial = reg.isNull() || reg.asInteger() == 0 ? 0 : proximo++;
            // Long texts are cut here, such as the description at 100 characters and the current
            // account at 30. A missing origin is stored as NULL and not 0, so the join on
            // REG_ORIGEM in geraRegularizacao cannot match it. DATACONC starts as NULL.
            data::Params v;
            v.set(QStringLiteral("SEQUENCIAL"), sequencial)
                .set(QStringLiteral("EMPRESA"), q.fieldByName(QStringLiteral("EMPRESA")).asInteger())
                .set(QStringLiteral("DATALANC"), q.fieldByName(QStringLiteral("DTLAN")).value())
                .set(QStringLiteral("CONTA"), conta)
                .set(QStringLiteral("CHEQN"), q.fieldByName(QStringLiteral("CHEQN")).value())
                .set(QStringLiteral("UNIDADE"), q.fieldByName(QStringLiteral("CODAUDESP")).asString().left(4))
                .set(QStringLiteral("CONTA_CONTABIL"), VarContaContabil)
                .set(QStringLiteral("TIPO"), tipo)
                .set(QStringLiteral("CONTA_CORRENTE"), CCorrenteKVO.left(30))
                .set(QStringLiteral("DESCRICAO"), q.fieldByName(QStringLiteral("NOME")).asString().left(100))
                .set(QStringLiteral("VALOR"), valor)
                .set(QStringLiteral("ORIGEM"), q.fieldByName(QStringLiteral("ORIGEM")).value())
                .set(QStringLiteral("REG_ORIGEM"), reg.isNull() ? QVariant() : QVariant(reg.asInteger()))
                .set(QStringLiteral("DATAREF"), periodo.fim);
            m_conexao->execute(insere, v);
            ++itens;
        }
        q.close();
        return itens;
    });
    // Logged after the transaction helper returns, so a generation that throws leaves no log
    // entry.
    registraLog(QStringLiteral("CONCILIACAO_QZ"), data::UpdateKind::Insert,
                {QStringLiteral("Geração da conciliação de ") + descricaoPeriodo(periodo),
                 QStringLiteral("Itens gerados: ") + QString::number(itens)});
    return itens;
}

int ConciliacaoBancaria::geraRegularizacao(const PeriodoConciliacao &periodo, bool soRelacionadas)
{
    // The month's earlier regularisations are replaced as a whole, including links and types
    // edited by hand. Notes survive because they are read back from NOTA_EXPLICATIVA for each
    // movement.
    const int itens = emTransacao(*m_conexao, [&] {
        data::Params pd;
        const QString escopo = filtroEntidade(QStringLiteral("EMPRESA"), periodo, pd);
        pd.set(QStringLiteral("INICIO"), periodo.inicio).set(QStringLiteral("FIM"), periodo.fim);
        m_conexao->execute(
            QStringLiteral("DELETE FROM REGULARIZACAO_QZ WHERE DATAREF BETWEEN :INICIO AND :FIM AND ") + escopo, pd);

        data::Params p;
        p.set(QStringLiteral("INICIO"), periodo.inicio).set(QStringLiteral("FIM"), periodo.fim);
        const QString entidades = filtroEntidade(QStringLiteral("D.EMPRESA"), periodo, p);
        // A movement carried over several months joins its latest
        // conciliation item only, so that each movement gives one row.
        data::SqlQuery q(m_conexao);
        // The left joins keep a movement that has no conciliation item or no plan account; its
        // number, type or accounts are then empty. When related accounts alone are asked for, the
        // %2 filter drops the movements without a plan code again. GROUP BY covers the fifteen
        // plain columns by position, and the value adds credit and debit together.
        q.setSql(QStringLiteral("SELECT K.ORIGEM, K.REG, C.TIPO AS TIPO_CONCILIACAO, C.SEQUENCIAL AS SEQ_CONCILIACAO, "
                                "K.CONTA, K.DATA, K.CHEQN, K.NOME, K.DTREGULARIZA, D.EMPRESA, P.BALCO, P.CODIGO_KVO, "
                                "D.FONCODIGO, D.RECUR, %1 AS CONTA_CORRENTE, "
                                "SUM(COALESCE(K.CREDI, 0) + COALESCE(K.DEBIT, 0)) AS VALOR "
                                "FROM REGULARIZA_KVO(:INICIO, :FIM) K "
                                "LEFT JOIN CONCILIACAO_QZ C ON C.ORIGEM = K.ORIGEM AND C.REG_ORIGEM = K.REG "
                                "AND C.DATAREF = (SELECT MAX(C2.DATAREF) FROM CONCILIACAO_QZ C2 "
                                "WHERE C2.ORIGEM = K.ORIGEM AND C2.REG_ORIGEM = K.REG) "
                                "INNER JOIN DESCON D ON D.CONTA = K.CONTA "
                                "LEFT JOIN CONPLA_KVO P ON P.BALCO = D.BALCO_KVO "
                                "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
                                "WHERE (COALESCE(K.DEBIT, 0) <> 0 OR COALESCE(K.CREDI, 0) <> 0)%2 AND %3 "
                                "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15")
                     .arg(ContaCorrenteDescon, filtroConta(soRelacionadas, QStringLiteral("P.CODIGO_KVO")), entidades));
        q.params() = p;
        const QString insere = QStringLiteral(
            "INSERT INTO REGULARIZACAO_QZ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, DATALANC, CONTA_CONTABIL, TIPO, "
            "CONTA_CORRENTE, CONTA, COMPETREG, DATAREG, DESCRICAO, CHEQN, NOTA_EXPLICATIVA, VALOR, DATAREF) VALUES "
            "(:ORIGEM, :REG_ORIGEM, :SEQ_CONCILIA, :EMPRESA, :DATALANC, :CONTA_CONTABIL, :TIPO, :CONTA_CORRENTE, "
            ":CONTA, :COMPETREG, :DATAREG, :DESCRICAO, :CHEQN, :NOTA_EXPLICATIVA, :VALOR, :DATAREF)");
        int itens = 0;
        for (q.open(); !q.eof(); q.next()) {
            resolveContas(q);
            const QVariant origem = q.fieldByName(QStringLiteral("ORIGEM")).value();
            const int reg = q.fieldByName(QStringLiteral("REG")).asInteger();
            // Looks up the note that grava stored for this movement. The key is the origin plus
            // the record number as text, so record 512 is searched as "512"; the same form must be
            // used when writing.
            const QVariant nota = m_conexao->selectValue(
                QStringLiteral("SELECT DESCR_NOTA FROM NOTA_EXPLICATIVA WHERE ORIGEM = :ORIGEM AND CHAVE = :CHAVE"),
                {{QStringLiteral("ORIGEM"), origem}, {QStringLiteral("CHAVE"), QString::number(reg)}});
            // A missing movement date is stored as NULL in both DATALANC and COMPETREG. A movement
            // of 5 March 2024 is kept in COMPETREG as the text "2024-03-05".
            const QDate movimento = q.fieldByName(QStringLiteral("DATA")).asDate();
            data::Params v;
            v.set(QStringLiteral("ORIGEM"), origem)
                .set(QStringLiteral("REG_ORIGEM"), reg)
                .set(QStringLiteral("SEQ_CONCILIA"), q.fieldByName(QStringLiteral("SEQ_CONCILIACAO")).value())
                .set(QStringLiteral("EMPRESA"), q.fieldByName(QStringLiteral("EMPRESA")).asInteger())
                .set(QStringLiteral("DATALANC"), movimento.isValid() ? QVariant(movimento) : QVariant())
                .set(QStringLiteral("CONTA_CONTABIL"), VarContaContabil)
                .set(QStringLiteral("TIPO"), q.fieldByName(QStringLiteral("TIPO_CONCILIACAO")).value())
                .set(QStringLiteral("CONTA_CORRENTE"), CCorrenteKVO.left(30))
                .set(QStringLiteral("CONTA"), q.fieldByName(QStringLiteral("CONTA")).value())
                // The competence is kept as the movement's date in the
                // database's own text form (yyyy-mm-dd).
                .set(QStringLiteral("COMPETREG"),
                     movimento.isValid() ? QVariant(movimento.toString(Qt::ISODate)) : QVariant())
                .set(QStringLiteral("DATAREG"), q.fieldByName(QStringLiteral("DTREGULARIZA")).value())
                .set(QStringLiteral("DESCRICAO"), q.fieldByName(QStringLiteral("NOME")).asString().left(100))
                .set(QStringLiteral("CHEQN"), q.fieldByName(QStringLiteral("CHEQN")).value())
                .set(QStringLiteral("NOTA_EXPLICATIVA"), nota.isValid() ? nota : QVariant())
                .set(QStringLiteral("VALOR"), q.fieldByName(QStringLiteral("VALOR")).asDecimal().rescaled(2))
                .set(QStringLiteral("DATAREF"), periodo.fim);
            m_conexao->execute(insere, v);
            ++itens;
        }
        // The query is closed inside the work, before the helper commits.
        q.close();
        return itens;
    });
    registraLog(QStringLiteral("REGULARIZACAO_QZ"), data::UpdateKind::Insert,
                {QStringLiteral("Geração da regularização de ") + descricaoPeriodo(periodo),
                 QStringLiteral("Itens gerados: ") + QString::number(itens)});
    return itens;
}

void ConciliacaoBancaria::excluiMes(const PeriodoConciliacao &periodo)
{
    // Both tables are cleared in one transaction, so regularisations do not stay behind without
    // the conciliation of their month.
    emTransacao(*m_conexao, [&] {
        data::Params p;
        const QString escopo = filtroEntidade(QStringLiteral("EMPRESA"), periodo, p);
        p.set(QStringLiteral("INICIO"), periodo.inicio).set(QStringLiteral("FIM"), periodo.fim);
        // The two statements name the same parameters, so one set serves both. The table names are
        // fixed here and do not come from input.
        for (const char *tabela : {"CONCILIACAO_QZ", "REGULARIZACAO_QZ"})
            m_conexao->execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) +
                                   QStringLiteral(" WHERE DATAREF BETWEEN :INICIO AND :FIM AND ") + escopo,
                               p);
        // The value carries no meaning; emTransacao needs a result to hand back.
        return true;
    });
    // A single log entry, filed under CONCILIACAO_QZ, stands for the deletion in both tables.
    registraLog(QStringLiteral("CONCILIACAO_QZ"), data::UpdateKind::Delete,
                {QStringLiteral("Exclusão da conciliação e da regularização de ") + descricaoPeriodo(periodo)});
}

void ConciliacaoBancaria::abre(data::ClientDataSet &cds, const QString &sql, const data::Params &p)
{
    // The data set is closed before its command and parameters are replaced. Edits not yet saved
    // should be settled with temPendencias and grava before a reload.
    cds.close();
    cds.setConnection(m_conexao);
    cds.setCommandText(sql);
    cds.params() = p;
    cds.open();
}

void ConciliacaoBancaria::carregaConciliacao(data::ClientDataSet &cds, const PeriodoConciliacao &periodo)
{
    data::Params p;
    p.set(QStringLiteral("INICIO"), periodo.inicio).set(QStringLiteral("FIM"), periodo.fim);
    const QString escopo = filtroEntidade(QStringLiteral("EMPRESA"), periodo, p);
    // SEQUENCIAL is read twice. The copy named SEQ_ANT keeps the loaded number while the user
    // edits the other, and temPendencias and grava compare the two. The remaining columns are used
    // by grava to find the row again, so they cannot be dropped from this select.
    abre(cds,
         QStringLiteral("SELECT SEQUENCIAL, EMPRESA, DATALANC, DATACONC, CONTA, CHEQN, UNIDADE, CONTA_CONTABIL, TIPO, "
                        "CONTA_CORRENTE, DESCRICAO, VALOR, ORIGEM, REG_ORIGEM, DATAREF, SEQUENCIAL AS SEQ_ANT "
                        "FROM CONCILIACAO_QZ WHERE DATAREF BETWEEN :INICIO AND :FIM AND ") +
             escopo + QStringLiteral(" ORDER BY SEQUENCIAL, DATACONC, EMPRESA, DATALANC"),
         p);
}

void ConciliacaoBancaria::carregaVinculadas(data::ClientDataSet &cds)
{
    // Takes the items of all months and entities, unlike the other loads. IS DISTINCT FROM also
    // keeps rows whose type is NULL, which a plain <> would drop.
    abre(cds,
         QStringLiteral("SELECT SEQUENCIAL, EMPRESA, DATALANC, DATACONC, CONTA, CHEQN, UNIDADE, CONTA_CONTABIL, TIPO, "
                        "CONTA_CORRENTE, DESCRICAO, VALOR, DATAREF FROM CONCILIACAO_QZ WHERE TIPO IS DISTINCT FROM '3' "
                        "ORDER BY EMPRESA, CONTA, DATALANC, DATACONC, SEQUENCIAL"),
         {});
}

void ConciliacaoBancaria::carregaRegularizacao(data::ClientDataSet &cds, const PeriodoConciliacao &periodo)
{
    data::Params p;
    p.set(QStringLiteral("INICIO"), periodo.inicio).set(QStringLiteral("FIM"), periodo.fim);
    const QString escopo = filtroEntidade(QStringLiteral("R.EMPRESA"), periodo, p);
    // A link needs the same entity, number and year. Number 0 is excluded because items without an
    // origin record share it. When a link exists, the type, date and accounts shown are the linked
    // item's and fall back to the row's own where that value is NULL; SEQ_VINCULADA is null when
    // there is none. The three _ANT columns keep the loaded values for comparison, with TIPO_ANT
    // holding the row's own type. Position 4 in ORDER BY is SEQ_VINCULADA.
    abre(cds,
         QStringLiteral("SELECT DISTINCT R.ORIGEM, R.REG_ORIGEM, R.SEQ_CONCILIA, C.SEQUENCIAL AS SEQ_VINCULADA, "
                        "C.DATAREF AS DATAREF_VINCULADA, "
                        "COALESCE(C.TIPO, R.TIPO) AS TIPO, R.EMPRESA, COALESCE(C.DATALANC, R.DATALANC) AS DATALANC, "
                        "COALESCE(C.CONTA_CONTABIL, R.CONTA_CONTABIL) AS CONTA_CONTABIL, "
                        "COALESCE(C.CONTA_CORRENTE, R.CONTA_CORRENTE) AS CONTA_CORRENTE, C.CONTA AS CONTA_CONCILIACAO, "
                        "R.CONTA, R.CHEQN, R.COMPETREG, R.DATAREG, R.DESCRICAO, R.VALOR, R.NOTA_EXPLICATIVA, "
                        "R.SEQ_CONCILIA AS SEQ_CONCILIA_ANT, R.TIPO AS TIPO_ANT, R.NOTA_EXPLICATIVA AS NOTA_ANT "
                        "FROM REGULARIZACAO_QZ R "
                        "LEFT JOIN CONCILIACAO_QZ C ON C.EMPRESA = R.EMPRESA AND C.SEQUENCIAL = R.SEQ_CONCILIA "
                        "AND C.SEQUENCIAL <> 0 AND EXTRACT(YEAR FROM C.DATAREF) = EXTRACT(YEAR FROM R.DATAREF) "
                        "WHERE R.DATAREF BETWEEN :INICIO AND :FIM AND ") +
             escopo + QStringLiteral(" ORDER BY R.ORIGEM, R.REG_ORIGEM, 4, R.SEQ_CONCILIA, R.EMPRESA, R.DATALANC"),
         p);
}

bool ConciliacaoBancaria::temPendencias(const data::ClientDataSet &conciliacao,
                                        const data::ClientDataSet &regularizacao)
{
    // A closed data set counts as having no changes, so either one can be checked without the
    // other being loaded.
    if (conciliacao.isActive())
        for (int r = 0; r < conciliacao.recordCount(); ++r)
            if (!iguais(valorCampo(conciliacao, r, QStringLiteral("SEQUENCIAL")),
                        valorCampo(conciliacao, r, QStringLiteral("SEQ_ANT"))))
                return true;
    if (regularizacao.isActive())
        for (int r = 0; r < regularizacao.recordCount(); ++r) {
            if (!iguais(valorCampo(regularizacao, r, QStringLiteral("SEQ_CONCILIA")),
                        valorCampo(regularizacao, r, QStringLiteral("SEQ_CONCILIA_ANT"))) ||
                !iguais(valorCampo(regularizacao, r, QStringLiteral("NOTA_EXPLICATIVA")),
                        valorCampo(regularizacao, r, QStringLiteral("NOTA_ANT"))))
                return true;
            // The type shown is the linked item's; only an item without one
            // edits its own.
            if (valorCampo(regularizacao, r, QStringLiteral("SEQ_VINCULADA")).isNull() &&
                !iguais(valorCampo(regularizacao, r, QStringLiteral("TIPO")),
                        valorCampo(regularizacao, r, QStringLiteral("TIPO_ANT"))))
                return true;
        }
    return false;
}

bool ConciliacaoBancaria::grava(data::ClientDataSet &conciliacao, data::ClientDataSet &regularizacao)
{
    // Both data sets are brought out of editing before they are compared, so that the row being
    // typed in is counted too.
    if (conciliacao.isActive())
        conciliacao.checkBrowseMode();
    if (regularizacao.isActive())
        regularizacao.checkBrowseMode();
    // With nothing changed the method returns false and opens no transaction.
    if (!temPendencias(conciliacao, regularizacao))
        return false;

    // `linha` is the row's position in the conciliation data set and is used again during the
    // update, so the rows must not be sorted or removed in between.
    struct Renumeracao
    {
        int linha;
        int empresa;
        QVariant antigo, novo;
    };
    QList<Renumeracao> renumeradas;
    // The isActive test sits in the loop condition so that a closed data set is skipped without
    // asking for its row count.
    for (int r = 0; conciliacao.isActive() && r < conciliacao.recordCount(); ++r) {
        const QVariant antigo = valorCampo(conciliacao, r, QStringLiteral("SEQ_ANT"));
        const QVariant novo = valorCampo(conciliacao, r, QStringLiteral("SEQUENCIAL"));
        if (!iguais(antigo, novo))
            renumeradas.append({r, valorCampo(conciliacao, r, QStringLiteral("EMPRESA")).toInt(), antigo, novo});
    }

    QStringList logConciliacao, logRegularizacao;
    // Renumbering, edits and relinking succeed or fail together. The log lines are gathered
    // outside and written once the transaction is over.
    const bool gravou = emTransacao(*m_conexao, [&] {
        // The relinking is worked out from the numbers before the save, so
        // that two items swapping numbers relink each regularisation once.
        struct Religacao
        {
            QVariant origem;
            int reg;
            QVariant novo;
        };
        QList<Religacao> religacoes;
        for (const Renumeracao &n : renumeradas) {
            // An item that had no number before cannot have been linked by number, so there is
            // nothing to relink.
            if (n.antigo.isNull())
                continue;
            // If items 5 and 6 swap, the rows linked to 5 are noted for 6 and those linked to 6
            // for 5. Updating one after the other by number would move the first group to 6 and
            // then back to 5.
            data::SqlQuery q(m_conexao, QStringLiteral("SELECT ORIGEM, REG_ORIGEM FROM REGULARIZACAO_QZ "
                                                       "WHERE EMPRESA = :EMPRESA AND SEQ_CONCILIA = :ANTIGO"));
            q.setParam(QStringLiteral("EMPRESA"), n.empresa).setParam(QStringLiteral("ANTIGO"), n.antigo.toInt());
            for (q.open(); !q.eof(); q.next())
                religacoes.append({q.fieldByName(QStringLiteral("ORIGEM")).value(),
                                   q.fieldByName(QStringLiteral("REG_ORIGEM")).asInteger(), n.novo});
            q.close();
        }

        // An item is the row that still holds every loaded value.
        static const char *const colunas[] = {"EMPRESA", "DATALANC",       "DATACONC",   "CONTA",          "CHEQN",
                                              "UNIDADE", "CONTA_CONTABIL", "TIPO",       "CONTA_CORRENTE", "DESCRICAO",
                                              "VALOR",   "ORIGEM",         "REG_ORIGEM", "DATAREF"};
        for (const Renumeracao &n : renumeradas) {
            // IS NOT DISTINCT FROM treats two nulls as equal. With a plain equals sign a row with
            // a NULL column, such as DATACONC right after generation, would never be found.
            QString sql = QStringLiteral("UPDATE CONCILIACAO_QZ SET SEQUENCIAL = :NOVO WHERE SEQUENCIAL IS NOT "
                                         "DISTINCT FROM :ANTIGO");
            data::Params p;
            p.set(QStringLiteral("NOVO"), n.novo.isNull() ? QVariant() : QVariant(n.novo.toInt()));
            p.set(QStringLiteral("ANTIGO"), n.antigo.isNull() ? QVariant() : QVariant(n.antigo.toInt()));
            for (const char *c : colunas) {
                const QString coluna = QLatin1String(c);
                // The column index is used without a test, so the data set must come from
                // carregaConciliacao, which selects all the columns listed above.
                QVariant v = conciliacao.valueAt(n.linha, conciliacao.fieldIndex(coluna));
                // A value held as a floating number is turned into a decimal with two places, so
                // that the comparison with the stored amount does not fail on a binary rounding
                // difference.
                if (coluna == u"VALOR" && !v.isNull() && v.metaType() != QMetaType::fromType<Decimal>())
                    v = QVariant::fromValue(Decimal::fromDouble(v.toDouble(), 2));
                sql += QStringLiteral(" AND %1 IS NOT DISTINCT FROM :%1").arg(coluna);
                p.set(coluna, v);
            }
            // No row matched, so the item was changed or removed since it was loaded. The
            // exception undoes the whole save and not just this item.
            if (m_conexao->execute(sql, p) == 0)
                throw std::runtime_error("Record not found or changed by another user");
            logConciliacao << QStringLiteral("EMPRESA=%1 ORIGEM=%2 REG_ORIGEM=%3: SEQUENCIAL -> Old=%4 -> New=%5")
                                  .arg(QString::number(n.empresa),
                                       textoLog(valorCampo(conciliacao, n.linha, QStringLiteral("ORIGEM"))),
                                       textoLog(valorCampo(conciliacao, n.linha, QStringLiteral("REG_ORIGEM"))),
                                       textoLog(n.antigo), textoLog(n.novo));
        }

        // Holds "origin|record" of the regularisations whose link the user changed by hand. The
        // relinking at the end leaves these alone.
        QSet<QString> editadas;
        for (int r = 0; regularizacao.isActive() && r < regularizacao.recordCount(); ++r) {
            // Without a linked item the type on screen is the row's own and may be saved. With one
            // it belongs to the linked item, and saving it would overwrite the row's own type.
            const bool semVinculo = valorCampo(regularizacao, r, QStringLiteral("SEQ_VINCULADA")).isNull();
            const QVariant seq = valorCampo(regularizacao, r, QStringLiteral("SEQ_CONCILIA"));
            const QVariant tipo = valorCampo(regularizacao, r, QStringLiteral("TIPO"));
            const QVariant nota = valorCampo(regularizacao, r, QStringLiteral("NOTA_EXPLICATIVA"));
            QStringList sets, alteracoes;
            data::Params p;
            // Each changed column goes to the statement and to the log line.
            auto altera = [&](const QString &coluna, const QVariant &antigo, const QVariant &novo) {
                // The column name doubles as the parameter name, so a column may be added once per
                // row.
                sets << coluna + QStringLiteral(" = :") + coluna;
                p.set(coluna, novo);
                alteracoes << coluna + QStringLiteral(" -> Old=") + textoLog(antigo) + QStringLiteral(" -> New=") +
                                  textoLog(novo);
            };
            const QVariant seqAntiga = valorCampo(regularizacao, r, QStringLiteral("SEQ_CONCILIA_ANT"));
            // This column is tested first on purpose: the check on sets.first() further down
            // relies on it leading the list whenever it changed.
            if (!iguais(seq, seqAntiga))
                altera(QStringLiteral("SEQ_CONCILIA"), seqAntiga, seq.isNull() ? QVariant() : QVariant(seq.toInt()));
            const QVariant tipoAntigo = valorCampo(regularizacao, r, QStringLiteral("TIPO_ANT"));
            if (semVinculo && !iguais(tipo, tipoAntigo))
                altera(QStringLiteral("TIPO"), tipoAntigo, tipo);
            const QVariant notaAntiga = valorCampo(regularizacao, r, QStringLiteral("NOTA_ANT"));
            const bool notaAlterada = !iguais(nota, notaAntiga);
            if (notaAlterada)
                altera(QStringLiteral("NOTA_EXPLICATIVA"), notaAntiga, nota);
            // An unchanged row sends no statement and adds no log line.
            if (sets.isEmpty())
                continue;
            const QVariant origem = valorCampo(regularizacao, r, QStringLiteral("ORIGEM"));
            const int reg = valorCampo(regularizacao, r, QStringLiteral("REG_ORIGEM")).toInt();
            // Recorded just when the link itself changed. A row where only the note or type was
            // edited still follows a renumbered item.
            if (sets.first().startsWith(u"SEQ_CONCILIA"))
                editadas.insert(origem.toString() + u'|' + QString::number(reg));
            // The row is found by its origin and record number, not by its position or its old
            // values, so these two identify a regularisation here.
            p.set(QStringLiteral("ORIGEM"), origem).set(QStringLiteral("REG_ORIGEM"), reg);
            if (m_conexao->execute(QStringLiteral("UPDATE REGULARIZACAO_QZ SET ") + sets.join(QStringLiteral(", ")) +
                                       QStringLiteral(" WHERE ORIGEM = :ORIGEM AND REG_ORIGEM = :REG_ORIGEM"),
                                   p) == 0)
                throw std::runtime_error("Record not found or changed by another user");
            logRegularizacao << QStringLiteral("ORIGEM=%1 REG_ORIGEM=%2: ").arg(origem.toString()).arg(reg) +
                                    alteracoes.join(QStringLiteral(", "));
            // The note is kept for the movement, so that a new generation
            // brings it back; a blank note leaves the stored one alone.
            if (notaAlterada && !TextoVazio(nota.toString()))
                m_conexao->execute(QStringLiteral("UPDATE OR INSERT INTO NOTA_EXPLICATIVA (ORIGEM, CHAVE, DESCR_NOTA) "
                                                  "VALUES (:ORIGEM, :CHAVE, :DESCR_NOTA) MATCHING (ORIGEM, CHAVE)"),
                                   {{QStringLiteral("ORIGEM"), origem},
                                    {QStringLiteral("CHAVE"), QString::number(reg)},
                                    {QStringLiteral("DESCR_NOTA"), nota}});
        }

        // Runs after the user's edits so that it can give way to them. If item 5 becomes 9, the
        // regularisations linked to 5 move to 9, except one the user set to 12 in the same save,
        // which stays at 12.
        for (const Religacao &l : religacoes) {
            if (editadas.contains(l.origem.toString() + u'|' + QString::number(l.reg)))
                continue;
            // The new number may be null, which removes the link when the user cleared the item's
            // number.
            m_conexao->execute(QStringLiteral("UPDATE REGULARIZACAO_QZ SET SEQ_CONCILIA = :NOVO "
                                              "WHERE ORIGEM = :ORIGEM AND REG_ORIGEM = :REG_ORIGEM"),
                               {{QStringLiteral("NOVO"), l.novo.isNull() ? QVariant() : QVariant(l.novo.toInt())},
                                {QStringLiteral("ORIGEM"), l.origem},
                                {QStringLiteral("REG_ORIGEM"), l.reg}});
        }
        return true;
    });
    // Each table gets one entry that joins its changed rows, one per line. A table without changes
    // gets none.
    if (!logConciliacao.isEmpty())
        registraLog(QStringLiteral("CONCILIACAO_QZ"), data::UpdateKind::Modify, logConciliacao);
    if (!logRegularizacao.isEmpty())
        registraLog(QStringLiteral("REGULARIZACAO_QZ"), data::UpdateKind::Modify, logRegularizacao);
    // True whenever this point is reached, since failures leave as exceptions. The _ANT columns in
    // the data sets still hold the old values, so both sets must be loaded again before another
    // save; otherwise the same changes would be attempted a second time.
    return gravou;
}

} // namespace kvo
