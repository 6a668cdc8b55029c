/*
 * Builds and prints the annex IX list of payments for the period fixed at construction. Imprime
 * picks the layout, writes the heading texts, has abreDados run the query and then connects the
 * result to the report. The filters given to Imprime go on to abreDados, where each adds its SQL
 * condition and its parameter together.
 */
#include "courtreports/d200/TdmD200_AnexoIX.h"

#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"
#include "courtreports/d200/ComumD200.h"
#include "reports/engine/DataSetPipeline.h"

using namespace Qt::StringLiterals;

namespace kvo {

TdmD200_AnexoIX::TdmD200_AnexoIX(const anexos::ContextoImpressao &contexto, const QDate &inicio, const QDate &fim,
                                 QObject *parent)
    : QObject(parent)
    , m_contexto(contexto)
    , m_inicio(inicio)
    , m_fim(fim)
{
    setObjectName(u"dmD200_AnexoIX"_s);
}

TdmD200_AnexoIX::~TdmD200_AnexoIX() = default;

// The query starts with a condition that is always true, so each filter can simply append its own
// AND. Payments without a matching creditor or order row stay in the list through the left joins,
// while the commitment and the budget sheet must exist. LIST gives a BLOB in Firebird; the casts
// turn it into text of at most 2000 characters for accounts and 8000 for cheques.
void TdmD200_AnexoIX::abreDados(const QString &edGrupo, const QString &edSubGr, bool ckExtra, bool ckOrca,
                                const QString &editvincCod, const QString &editvincpre, const QString &edConta)
{
    // Every cheque of the payment order is counted: the document column
    // lists them all and the account filter takes an order with any cheque
    // drawn on the account.
    QString sql =
        u"SELECT B.EMPRESA, V.NEMPG, D.DATAE, V.VAPAG, V.DESCO, V.DTPAG, "
        "CAST((SELECT LIST(DISTINCT Q.CONTA) FROM CHEQORD Q WHERE Q.ORDPG = V.ORDPG) AS VARCHAR(2000)) AS CONTA, "
        "CAST((SELECT LIST(Q.CHEQN, ', ') FROM CHEQORD Q WHERE Q.ORDPG = V.ORDPG) AS VARCHAR(8000)) "
        "AS NROCHEQUE, D.PROC, F.NOME, O.PRODU AS DESCRICAO "
        "FROM VIEWVAPAG_ORDPG(:INICIO, :FIM) V JOIN DESPES D ON D.PKEMP = V.PKEMP "
        "JOIN DESDIS B ON B.FICHA = V.FICHA LEFT JOIN DESFOR F ON F.CODIF = V.CODIF "
        "LEFT JOIN ORDPAG O ON O.ORDPG = V.ORDPG WHERE 1 = 1"_s;
    data::Params p{{u"INICIO"_s, m_inicio}, {u"FIM"_s, m_fim}};
    anexos::condicaoEntidade(m_contexto, u"B.EMPRESA"_s, sql, p);
    const struct
    {
        QString coluna, valor, nome;
    } prefixos[] = {{u"D.VINGRUPO"_s, edGrupo, u"VINGRUPO"_s},
                    {u"D.VINCODIGO"_s, edSubGr, u"VINCODIGO"_s},
                    {u"D.EVGRUPO"_s, editvincpre, u"EVGRUPO"_s},
                    {u"D.EVCODIGO"_s, editvincCod, u"EVCODIGO"_s}};
    // A blank value adds neither condition nor parameter. The others match as prefixes, so "12"
    // finds "12" and "1205" alike. Column and parameter names come from the fixed table above, and
    // the typed value is bound, not pasted into the SQL.
    for (const auto &f : prefixos)
        if (!TextoVazio(f.valor)) {
            sql += u" AND %1 STARTING WITH :%2"_s.arg(f.coluna, f.nome);
            p.set(f.nome, f.valor.trimmed());
        }
    // The account must match exactly, unlike the prefixes above. EXISTS keeps one line per payment
    // even when its order has several cheques on that account, where a join would repeat the line.
    if (!TextoVazio(edConta)) {
        sql += u" AND EXISTS (SELECT 1 FROM CHEQORD Q WHERE Q.ORDPG = V.ORDPG AND Q.CONTA = :CONTA)"_s;
        p.set(u"CONTA"_s, edConta.trimmed());
    }
    // The alias passed here has to be the one the query gives to DESDIS.
    sql += d200::tipoOrcamento(ckOrca, ckExtra, u"B"_s).condicao;
    sql += u" ORDER BY B.EMPRESA, V.NEMPG, V.DTPAG"_s;
    cdsPagamentos = d200::abre(sql, p);
}

void TdmD200_AnexoIX::Imprime(const QString &edGrupo, const QString &edSubGr, bool ExDiscriminacao, bool ckExtra,
                              bool ckOrca, const QString &editvincCod, const QString &editvincpre,
                              const QString &edConta, QWidget *parent)
{
    const anexos::ContextoImpressao &c = m_contexto;
    // The description option changes the layout alone; both layouts receive the same rows.
    const QString layout = ExDiscriminacao ? u"dmD200_AnexoIX_Discriminacao"_s : u"dmD200_AnexoIX"_s;
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, d200::recurso(layout),
                              u"ANEXO IX - RELAÇÃO DE PAGAMENTOS REALIZADOS"_s);
    d200::moldura(m, c.CODEMP, false);

    // With edGrupo "01", edSubGr "110" and edConta "1234" the text is "VINGRUPO = 01 VINCODIGO =
    // 110 - CONTA BANCÁRIA: 1234 -". If both group and account are blank it stays empty and the
    // label is hidden.
    QString filtro;
    if (!TextoVazio(edGrupo))
        filtro = u"VINGRUPO = "_s + edGrupo.trimmed() + u" VINCODIGO = "_s + edSubGr.trimmed();
    if (!TextoVazio(edConta))
        filtro += u" - CONTA BANCÁRIA: "_s + edConta.trimmed() + u" -"_s;
    m.texto(u"ppFiltro"_s, filtro);
    m.visivel(u"ppFiltro"_s, !filtro.isEmpty());
    // The label is optional; without one, ppTipo is not touched.
    if (const auto rotulo = d200::tipoOrcamento(ckOrca, ckExtra, u"B"_s).rotulo)
        m.texto(u"ppTipo"_s, *rotulo);
    m.texto(u"ppPeriodo"_s, u"Período: "_s + d200::dataTexto(m_inicio) + u" até "_s + d200::dataTexto(m_fim));

    // The data set must be open before the pipeline dereferences it. The report is given the
    // pipeline's address, so the pipeline has to stay alive until imprime returns.
    abreDados(edGrupo, edSubGr, ckExtra, ckOrca, editvincCod, editvincpre, edConta);
    report::DataSetPipeline rel(u"PipeRel"_s, *cdsPagamentos);
    m.pipeline(&rel);
    m.imprime(parent);
}

} // namespace kvo
