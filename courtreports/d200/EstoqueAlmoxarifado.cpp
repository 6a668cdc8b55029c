/*
 * Produces the texts and the donation total that the stock statements need. declaracaoEstoque
 * turns a date text, a material kind and an amount into one sentence, doacoesEstoque lets the
 * database add up the donations, and dataEstoque writes the closing date of a month.
 */
#include "courtreports/d200/EstoqueAlmoxarifado.h"

#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "courtreports/FrameModelo.h"
#include "reports/engine/DisplayFormat.h"
#include "widgets/TEvExtenso.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

QString nomeMaterial(MaterialEstoque material)
{
    switch (material) {
    case MaterialEstoque::Consumo:
        return u"Material de Consumo"_s;
    case MaterialEstoque::Permanente:
        return u"Material Permanente"_s;
    case MaterialEstoque::Ambos:
        break;
    }
    return u"Material de Consumo e Permanente"_s;
}

QString declaracaoEstoque(const QString &data, MaterialEstoque material, const Decimal &valor, TEvExtenso &extenso)
{
    // Rounding comes first so that the zero test, the figure and the words agree: 0.004 becomes
    // 0.00 and takes the ZERO wording.
    const Decimal centavos = Arredonda(valor, 2);
    extenso.setValue(centavos.abs());
    const QString inicio = u"Declaro que o estoque em "_s + data + u" de "_s + nomeMaterial(material);
    const QString figura = u"R$ "_s + report::formatNumber(centavos, u"#,0.00;-#,0.00");
    if (centavos.isZero())
        return inicio + u", importa em "_s + figura + u" ( ZERO ), não havendo material em estoque."_s;
    const QString palavras = extenso.Text().toUpper();
    if (centavos.sign() < 0)
        return inicio + u", apresenta saldo negativo, importa em "_s + figura + u" ( MENOS "_s + palavras + u" )"_s;
    return inicio + u", importa em "_s + figura + u" ( "_s + palavras + u" )"_s;
}

Decimal doacoesEstoque(const ContextoImpressao &c, const QStringList &contas, const QString &produto, bool soBens)
{
    QString sql = u"SELECT COALESCE(SUM(I.VATO1), 0) AS TOTAL FROM REQUI R "
                  "JOIN ICADREQ I ON I.ID_REQUI = R.ID_REQUI "
                  "JOIN CADEST P ON P.CADPRO = I.CADPRO "
                  "WHERE R.TPREQUI = :TPREQUI AND R.DATAE BETWEEN :DTINI AND :DTFIM AND ("_s;
    // Each account prefix gets its own numbered parameter, so two accounts use :CONTA0 OR :CONTA1,
    // and the binding loop below must number them the same way. At least one account is needed, as
    // an empty list would leave "()" in the SQL.
    for (int i = 0; i < contas.size(); ++i)
        sql += (i ? u" OR "_s : QString()) + u"P.BALCO_KVO_SAIDA STARTING WITH :CONTA%1"_s.arg(i);
    sql += u")"_s;
    if (c.CODEMP != 0)
        sql += u" AND R.EMPRESA = :EMPRESA"_s;
    if (!produto.isEmpty())
        sql += u" AND I.CADPRO = :CADPRO"_s;
    // COALESCE keeps products without a TIPOPRO and requisitions without a COMP; comparing NULL
    // with <> would drop those rows.
    if (soBens)
        sql += u" AND COALESCE(P.TIPOPRO, 'P') <> 'S' AND COALESCE(R.COMP, '') <> 'T'"_s;
    data::SqlQuery q(dm->Conexao, sql);
    q.setParam(u"TPREQUI"_s, u"DOAÇÃO"_s);
    q.setParam(u"DTINI"_s, c.Inicio);
    q.setParam(u"DTFIM"_s, c.Fim);
    for (int i = 0; i < contas.size(); ++i)
        q.setParam(u"CONTA%1"_s.arg(i), contas[i]);
    // The optional parameters are bound under the same tests that added their conditions; change
    // both together.
    if (c.CODEMP != 0)
        q.setParam(u"EMPRESA"_s, c.CODEMP);
    if (!produto.isEmpty())
        q.setParam(u"CADPRO"_s, produto);
    q.open();
    return q.fieldByName(u"TOTAL"_s).asDecimal();
}

QString dataEstoque(int mes, const QString &ano)
{
    // The year is needed as a number to find the last day and as text to print it: month 2 of
    // "2024" gives 29/02/2024.
    return u"%1/%2/%3"_s.arg(UltimoDiaMes(mes, ano.toInt())).arg(mes, 2, 10, QChar(u'0')).arg(ano);
}

} // namespace kvo::anexos
