/*
 * Prints the storeroom's stock at the period's end, either per destination or as one general list.
 * The form takes the kind of list from the client's settings and leaves the user only the choice
 * of hiding zero stock. Its imprime creates a data module for one print, which builds one of two
 * queries over stored procedures and feeds cdsEstoque to the report. The same item index decides
 * both the query and which totals are visible.
 */
#include "courtreports/d200/TdmD200_modelo20.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/d200/ComumD200.h"
#include "courtreports/d200/PatrimonioD200.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Report.h"
#include "widgets/Forms.h"
#include "widgets/GrupoRadio.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// Ten columns shared by both queries, ending in a comma so that more can follow. The general query
// groups by position: EMPRESA, these ten, DESTINO and DESCDESTINO make 13. A column added here
// moves the sums, and the GROUP BY list must grow with it.
const QString ColunasProduto = u"B.GRUPO, P.BALCO_KVO_SAIDA AS BALCO, B.NOME_GRUPO, B.SUBGRUPO, B.NOME_SUBGRUPO, "
                               "B.PRODUTO, B.DESCRICAO, B.UNIDADE, B.DESCRICAO_DETALHADA, B.PRECO_MEDIO, "_s;

} // namespace

TdmD200_modelo20::TdmD200_modelo20(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmD200_modelo20"_s);
    cdsEstoque = anexos::criaDados(this, u"cdsEstoque"_s);
}

TdmD200_modelo20::~TdmD200_modelo20() = default;

QString TdmD200_modelo20::recursoLayout()
{
    return u":/courtreports/d200/layouts/dmD200_modelo20.xml"_s;
}

bool TdmD200_modelo20::estoquePorSetor()
{
    // Closed and opened again so that the setting is read afresh, not from rows loaded earlier.
    dm->CdsCli->close();
    dm->CdsCli->open();
    // A null, an empty text or anything other than "1" counts as no stock per sector.
    return dm->CdsCli->fieldByName(u"ESTOQUE_SETOR"_s).asString().trimmed() == u"1";
}

void TdmD200_modelo20::abreDados(const anexos::ContextoImpressao &c, bool chOcultar, int RadioGroup1)
{
    // The test is on the value, not the quantity, and applies to the procedure's rows before they
    // are summed. It brings its own WHERE, so it must stand right after the last join.
    const QString semZerados = chOcultar ? u" WHERE B.VALOR_ATUAL <> 0"_s : QString();
    QString sql;
    cdsEstoque->close();
    // Emptied first because EMPRESA is set in one branch only; a value from an earlier opening
    // would otherwise linger beside a query that does not name it.
    cdsEstoque->params() = data::Params();
    // The procedures take -1 for all entities, where the context uses 0.
    cdsEstoque->setParam(u"ENTIDADE"_s, c.CODEMP == 0 ? u"-1"_s : QString::number(c.CODEMP));
    cdsEstoque->setParam(u"INICIO"_s, c.Inicio);
    cdsEstoque->setParam(u"FIM"_s, c.Fim);
    if (RadioGroup1 == 1) {
        // The whole entity: one group of the chosen entity (0, the client, when consolidated).
        sql = u"SELECT 0 AS EMPRESA, "_s + ColunasProduto +
              u"CAST('000000000' AS VARCHAR(9)) AS DESTINO, CAST('GERAL' AS VARCHAR(60)) AS DESCDESTINO, "
              "SUM(B.SALDO_ANTERIOR) AS SALDO_ANTERIOR, SUM(B.ENTRADA) AS ENTRADA, SUM(B.SAIDA) AS SAIDA, "
              "SUM(B.SALDO_ATUAL) AS SALDO_ATUAL, SUM(B.VALOR_ANTERIOR) AS VALOR_ANTERIOR, "
              "SUM(B.VALOR_ENTRADA) AS VALOR_ENTRADA, SUM(B.VALOR_SAIDA) AS VALOR_SAIDA, "
              "SUM(B.VALOR_ATUAL) AS VALOR_ATUAL "
              "FROM BALANCETE_COMPRAS(:ENTIDADE, :INICIO, :FIM, '___.___.___') B "
              "JOIN CADEST P ON P.CADPRO = B.PRODUTO"_s +
              semZerados + u" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 ORDER BY B.DESCRICAO"_s;
    } else {
        // Each destination once: the chosen entity's, or (consolidated) the
        // first entity's of that code, as the procedure names it.
        QString destino = u"(SELECT MIN(D2.EMPRESA) FROM DESTINO D2 WHERE D2.COD = B.DESTINO)"_s;
        // The join must find one DESTINO row per code. If code 5 exists in entities 2 and 7, the
        // consolidated list joins entity 2 alone, so the product's line is not doubled; with a
        // chosen entity the parameter does the same.
        if (c.CODEMP != 0) {
            destino = u":EMPRESA"_s;
            cdsEstoque->setParam(u"EMPRESA"_s, c.CODEMP);
        }
        sql = u"SELECT D.EMPRESA, "_s + ColunasProduto +
              u"B.DESTINO, B.DESCDESTINO, B.SALDO_ANTERIOR, B.ENTRADA, B.SAIDA, B.SALDO_ATUAL, "
              "B.VALOR_ANTERIOR, B.VALOR_ENTRADA, B.VALOR_SAIDA, B.VALOR_ATUAL "
              "FROM BALANCETE_COMPRAS_DESTINO(:ENTIDADE, :INICIO, :FIM, '___.___.___', '%') B "
              "JOIN DESTINO D ON D.COD = B.DESTINO AND D.EMPRESA = "_s +
              destino + u" JOIN CADEST P ON P.CADPRO = B.PRODUTO"_s + semZerados +
              u" ORDER BY D.EMPRESA, B.DESTINO, B.DESCRICAO"_s;
    }
    cdsEstoque->setCommandText(sql);
    cdsEstoque->open();
}

void TdmD200_modelo20::Imprimir(const anexos::ContextoImpressao &c, bool chOcultar, int RadioGroup1, QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, recursoLayout(),
                              u"BENS EM ALMOXARIFADO - Arrolamento das Existências"_s);
    anexos::d200::quadroPadrao(m, 20);
    m.periodo(true);
    // Titled by the inventory's date, the period's end.
    m.texto(u"ppLBLTITULO"_s, u"BENS EM ALMOXARIFADO - ARROLAMENTO DAS EXISTÊNCIAS EM "_s + c.DtFim);
    // The general list carries one constant destination, so it forms a single group and the grand
    // total is shown only for the list per destination.
    m.visivel(u"LblTotalGeral"_s, RadioGroup1 == 0);
    m.visivel(u"ppTotalGeral"_s, RadioGroup1 == 0);
    anexos::d200::entidadeDoGrupo(m, u"CabecalhoDestino"_s, u"ppEntidadeResumo"_s, u"EMPRESA"_s);

    abreDados(c, chOcultar, RadioGroup1);
    // The pipeline reads cdsEstoque while printing, so the dataset is opened before and closed
    // only after imprime returns.
    report::DataSetPipeline estoque(u"PipeEstoque"_s, *cdsEstoque);
    m.pipeline(&estoque);
    m.imprime(parent);
    cdsEstoque->close();
}

TFRelD200_Modelo20::TFRelD200_Modelo20(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u" BENS EM ALMOXARIFADO - Arrolamento das Existências  (Modelo 20)"_s, contexto, parent)
{
    RadioGroup1 =
        componente<GrupoRadio>(u"RadioGroup1"_s, corpo(), u"  Imprimir Arrolamento das Existências  "_s,
                               QStringList{u"Por Unidade / Setor"_s, u"Geral (Consolida todas as Unidades/Setores)"_s});
    // Item 0 is the list per destination and item 1 the general one, the values that abreDados and
    // Imprimir test.
    RadioGroup1->setItemIndex(TdmD200_modelo20::estoquePorSetor() ? 0 : 1);
    RadioGroup1->setEnabled(false);
    layoutCorpo()->addWidget(RadioGroup1);
    layoutCorpo()->addWidget(
        new QLabel(u"Obs.: Opções acima estão parametrizadas no Sistema de Compras - Parametros - Geral"_s, corpo()));
    chOcultar = componente<QCheckBox>(u"chOcultar"_s, corpo(), u"Ocultar estoques zerados"_s);
    layoutCorpo()->addWidget(chOcultar);
}

bool TFRelD200_Modelo20::imprime()
{
    TdmD200_modelo20 modulo;
    // An index of -1, no item selected, becomes 0, the list per destination.
    modulo.Imprimir(Contexto, chOcultar->isChecked(), std::max(0, RadioGroup1->itemIndex()), this);
    return true;
}

namespace {
const anexos::RegistraModelo registro{d200::comFormulario<TFRelD200_Modelo20>(u"TFRelD200_Modelo20"_s)};
} // namespace

} // namespace kvo
