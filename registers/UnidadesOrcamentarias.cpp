#include "registers/UnidadesOrcamentarias.h"

#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/FieldDefs.h"
#include "core/data/SqlQuery.h"

#include <QDate>

namespace kvo {

namespace {

// The three sources of a unit in use; UNION leaves each code once.
const char *const codigosEmUso =
    "SELECT U.CODLO AS CODLO FROM TABUNIDADE U JOIN DESDIS D ON D.CODLO = U.CODLO "
    "WHERE D.EXTRA = 'N' AND D.EMPRESA IN (SELECT T.EMPRESA FROM TABEMPRESA T) AND U.CODLO <> '' "
    "UNION "
    "SELECT E.CODLO_ANT FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA "
    "WHERE E.CODLO_ANT IN (SELECT U.CODLO FROM TABUNIDADE U) "
    "AND D.EMPRESA IN (SELECT T.EMPRESA FROM TABEMPRESA T) AND E.CODLO_ANT <> '' "
    "UNION "
    "SELECT E.CODLO_ANT FROM CALCULA_APAGAR(:DATA) R JOIN DESDIS D ON D.FICHA = R.FICHA "
    "JOIN DESPES E ON E.PKEMP = R.PKEMP "
    "WHERE D.BALCO STARTING WITH '3211' AND R.VADEM > 0 AND E.CODLO_ANT <> ''";

QDate primeiroDeJaneiro(int exercicio)
{
    return QDate(exercicio, 1, 1);
}

} // namespace

QStringList unidadesEmUso(data::Connection &conexao, int exercicio)
{
    data::SqlQuery q(&conexao, QString::fromLatin1(codigosEmUso) + QStringLiteral(" ORDER BY 1"));
    q.params().set(QStringLiteral("DATA"), primeiroDeJaneiro(exercicio));
    QStringList r;
    for (q.open(); !q.eof(); q.next())
        r << q.fieldByName(QStringLiteral("CODLO")).asString();
    q.close();
    return r;
}

QString sqlUnidadesEmUso()
{
    return QStringLiteral("SELECT PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP FROM TABUNIDADE WHERE CODLO IN "
                          "(SELECT X.CODLO FROM (") +
           QString::fromLatin1(codigosEmUso) + QStringLiteral(") X) ORDER BY CODLO");
}

void restosSemUnidade(data::Connection &conexao, int exercicio, data::ClientDataSet &problemas)
{
    problemas.close();
    using data::FieldDef;
    using data::FieldType;
    problemas.fieldDefs() = {FieldDef(QStringLiteral("EMPRESA"), FieldType::Integer),
                             FieldDef(QStringLiteral("TIPO"), FieldType::String, 20),
                             FieldDef(QStringLiteral("CHAVE"), FieldType::String, 20),
                             FieldDef(QStringLiteral("VALOR"), FieldType::String, 20),
                             FieldDef(QStringLiteral("ERRO"), FieldType::String, 100),
                             FieldDef(QStringLiteral("SOLUCAO"), FieldType::String, 100)};
    problemas.createDataSet();
    data::SqlQuery q(&conexao,
                     QStringLiteral("SELECT DISTINCT D.EMPRESA, E.NEMPG, E.CODLO_ANT FROM CALCULA_APAGAR(:DATA) R "
                                    "JOIN DESDIS D ON D.FICHA = R.FICHA JOIN DESPES E ON E.PKEMP = R.PKEMP "
                                    "WHERE E.CODLO_ANT IS NOT NULL AND E.CODLO_ANT <> '' AND NOT EXISTS "
                                    "(SELECT 1 FROM TABUNIDADE U WHERE U.CODLO = E.CODLO_ANT) "
                                    "ORDER BY D.EMPRESA, E.NEMPG"));
    q.params().set(QStringLiteral("DATA"), primeiroDeJaneiro(exercicio));
    for (q.open(); !q.eof(); q.next())
        problemas.appendRecord({q.fieldByName(QStringLiteral("EMPRESA")).asInteger(), QStringLiteral("EMPENHO"),
                                q.fieldByName(QStringLiteral("NEMPG")).asString(),
                                q.fieldByName(QStringLiteral("CODLO_ANT")).asString(),
                                QStringLiteral("CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL"),
                                QStringLiteral("ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE")});
    q.close();
    problemas.first();
}

} // namespace kvo
