/*
 * Supplies fixed pick lists for the waiver registers and the database steps around a waiver's code
 * and removal. A list entry starts with a two-digit code. The stored text, cut by semTabulacoes,
 * is matched back to its entry through that code by indiceDoCodigo. The database functions work on
 * the connection the caller passes in, and the module keeps no state beyond the constant lists.
 */
#include "registers/Dispensas.h"

#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"

namespace kvo::dispensas {

namespace {

const char *const Romanos[] = {"I",   "II", "III", "IV",   "V",     "VI",   "VII", "VIII", "IX",
                               "X",   "XI", "XII", "XIII", "XIV",   "XV",   "XVI", "XVII", "XVIII",
                               "XIX", "XX", "XXI", "XXII", "XXIII", "XXIV", "XXV", "XXVI", "XXVII"};

// `romano` counts from 1 and must stay within 1 to 27, as the array is read without a range check.
QString inciso24(int romano)
{
    return QStringLiteral("DISPENSAVEL, ART. 24, INCISO %1, LEI 8.666/93")
        .arg(QString::fromLatin1(Romanos[romano - 1]));
}

} // namespace

const QStringList &itensModalidade()
{
    static const QStringList l{QStringLiteral("05 - Dispensa"), QStringLiteral("06 - Inexigibilidade")};
    return l;
}

const QStringList &itensTipoFundamento()
{
    static const QStringList l{QStringLiteral("01 - DECRETO"),   QStringLiteral("02 - EDITAL"),
                               QStringLiteral("03 - LEI"),       QStringLiteral("04 - PORTARIA"),
                               QStringLiteral("05 - RESOLUÇÃO"), QStringLiteral("09 - OUTROS")};
    return l;
}

const QStringList &itensTipoCertidao()
{
    // The position is not the code: "99 - Outras" sits at index 5. Go through indiceDoCodigo to
    // turn a stored code into an index.
    static const QStringList l{QStringLiteral("01 - INSS"),
                               QStringLiteral("02 - Fazenda Federal"),
                               QStringLiteral("03 - Fazenda Estadual"),
                               QStringLiteral("04 - Fazenda Municipal"),
                               QStringLiteral("05 - FGTS"),
                               QStringLiteral("99 - Outras")};
    return l;
}

QStringList itensBaseLegal(bool listaDoCadastro)
{
    QStringList l;
    // Pads the code to two digits, since indiceDoCodigo compares exactly two characters. The tabs
    // go at the very end, where semTabulacoes can strip them.
    auto item = [&](int codigo, const QString &texto, int tabs) {
        l << QStringLiteral("%1 - ").arg(codigo, 2, 10, QLatin1Char('0')) + texto + QString(tabs, u'\t');
    };
    // Trailing tabs for each code; codes not named here get one. Item 42 does not use this table.
    auto tabsDe = [](int codigo) {
        switch (codigo) {
        case 4:
        case 9:
        case 30:
        case 33:
            return 2;
        case 1:
        case 25:
        case 37:
        case 38:
        case 39:
        case 40:
        case 41:
            return 0;
        default:
            return 1;
        }
    };
    // Codes 1 to 24 equal their inciso number. Code 25 has no entry, so from 26 on an entry's
    // index is its code minus 2.
    for (int i = 1; i <= 24; ++i)
        item(i, inciso24(i), tabsDe(i));
    item(26, QStringLiteral("DISPENSAVEL, ART. 17, PARAGRAFO 2º, LEI 8.666/93"), tabsDe(26));
    item(27, QStringLiteral("DISPENSAVEL, ART. 17, PARAGRAFO 4º, LEI 8.666/93"), tabsDe(27));
    item(28, QStringLiteral("INEXIGIVEL, ART. 25, CAPUT LEI 8.666/93"), tabsDe(28));
    for (int i = 29; i <= 31; ++i)
        item(i,
             QStringLiteral("INEXIGIVEL, ART. 25, INCISO %1, LEI 8.666/93").arg(QString::fromLatin1(Romanos[i - 29])),
             tabsDe(i));
    // The tab inside this text is part of the item: semTabulacoes stops at the last character that
    // is not a tab, so it is kept when stored.
    item(32, QStringLiteral("DISPENSADO\t2000"), tabsDe(32));
    item(33, QStringLiteral("CONCORRENCIA, ART.22, INCISO I, LEI 8.666/93"), tabsDe(33));
    item(34, QStringLiteral("TOMADA PREÇOS, ART.22 INCISO II, LEI 8.666/93"), tabsDe(34));
    item(35, QStringLiteral("CONVITE, ART. 22 INCISO III LEI 8.666/93"), tabsDe(35));
    item(36, QStringLiteral("ART.42 PARAGRAFO 5º, LEI 8.666/93"), tabsDe(36));
    item(37, QStringLiteral("ART.116 PARAGAFO 1º LEI 8.666/93"), tabsDe(37));
    item(38, QStringLiteral("PREGÃO - LEI 10520 de 17.07.2002"), tabsDe(38));
    // Incisos XXV to XXVII continue the first loop under later codes: 39 - 14 = 25 gives XXV, and
    // 41 gives XXVII.
    for (int i = 39; i <= 41; ++i)
        item(i, inciso24(i - 14), tabsDe(i));
    item(42, QStringLiteral("DACAO EM PAGAMENTO, ARTIGO 14, LEI 5666/05"), listaDoCadastro ? 1 : 0);
    return l;
}

QString semTabulacoes(const QString &item)
{
    QString t = item;
    while (t.endsWith(u'\t'))
        t.chop(1);
    return t;
}

int indiceDoCodigo(const QStringList &itens, const QString &armazenado)
{
    const QString codigo = armazenado.trimmed().left(2);
    // Without this check an empty text would match the first item, because every string starts
    // with an empty one.
    if (codigo.size() < 2)
        return -1;
    for (int i = 0; i < itens.size(); ++i)
        if (itens[i].startsWith(codigo))
            return i;
    return -1;
}

int proximoCodigo(data::Connection &conexao)
{
    const QVariant existe = conexao.selectValue(
        QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_KVOQZ_DISPINEX'"), {});
    if (!existe.isValid())
        conexao.execute(QStringLiteral("CREATE SEQUENCE GEN_KVOQZ_DISPINEX"));
    // Every value of the sequence is handed out once; a value not above the
    // codes stored already moves the sequence past them in one step.
    const qint64 v =
        conexao.selectValue(QStringLiteral("SELECT GEN_ID(GEN_KVOQZ_DISPINEX, 1) FROM RDB$DATABASE"), {}).toLongLong();
    // Read after the sequence value was drawn, and 0 for an empty table, so the first value of a
    // new sequence passes the test below.
    const qint64 maior =
        conexao.selectValue(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) FROM DISPINEX"), {}).toLongLong();
    if (v > maior)
        return int(v);
    // The step is added to the sequence's current value, not to `v`. With v = 5 and maior = 12 the
    // step is 8 and the result 13. If another station drew 6 in between, the result is 14, still
    // above 12. Gaps in the numbering are therefore normal.
    return int(
        conexao
            .selectValue(QStringLiteral("SELECT GEN_ID(GEN_KVOQZ_DISPINEX, CAST(:PASSO AS BIGINT)) FROM RDB$DATABASE"),
                         {{QStringLiteral("PASSO"), maior - v + 1}})
            .toLongLong());
}

bool exclui(data::Connection &conexao, int codigo, QString *erro)
{
    const data::Params p{{QStringLiteral("CODIGO"), codigo}};
    try {
        // Items and certificates go before the waiver they belong to, all three by the same
        // CODIGO. A code with no rows still returns true, as deleting nothing raises no error.
        return conexao.withTransaction([&] {
            conexao.execute(QStringLiteral("DELETE FROM PARTDISP WHERE CODIGO = :CODIGO"), p);
            conexao.execute(QStringLiteral("DELETE FROM CERTDISP WHERE CODIGO = :CODIGO"), p);
            conexao.execute(QStringLiteral("DELETE FROM DISPINEX WHERE CODIGO = :CODIGO"), p);
            return true;
        });
    } catch (const data::DatabaseError &e) {
        // `erro` may be null, and it is left untouched on success. Exceptions other than
        // DatabaseError pass through to the caller.
        if (erro)
            *erro = e.message();
        return false;
    }
}

bool exigeDireitoCompras()
{
    // Administrators return before the permission object is even created, so no COMPRAS right is
    // looked up for them.
    if (loginAdministrador())
        return true;
    TDmPermissao permissao;
    permissao.InserePermissao();
    if (permissao.Verifica_permissao(QStringLiteral("COMPRAS")))
        return true;
    showMessage(QStringLiteral("Atenção"),
                QStringLiteral("Usuário sem permissão para o Módulo Compras.\rAs dispensas e inexigibilidades só "
                               "podem ser alteradas por quem tem acesso a esse Módulo."),
                MessageIcon::Warning);
    return false;
}

} // namespace kvo::dispensas
