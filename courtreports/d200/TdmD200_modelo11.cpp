/*
 * Lists the assets acquired up to an inventory date, with their value at that date, and prints
 * them in one of two layouts. The form gathers the options and passes their positions to Imprimir,
 * which fills the fixed texts, has abreDados build and open the query, totals movable and
 * immovable values from the rows, and then hands the same dataset to the report. Combo and radio
 * positions travel as plain integers, so the captions in the form, ordem() and dataInventario()
 * must keep the same order. The query's sort order must also follow the report's groups.
 */
#include "courtreports/d200/TdmD200_modelo11.h"

#include "core/Decimal.h"
#include "core/Funcoes.h"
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
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

TdmD200_modelo11::TdmD200_modelo11(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmD200_modelo11"_s);
    cdsCADPAT = anexos::criaDados(this, u"cdsCADPAT"_s);
}

TdmD200_modelo11::~TdmD200_modelo11() = default;

// Both layouts print the same query; Imprimir picks the group and label names that belong to the
// chosen one.
QString TdmD200_modelo11::recursoLayout(bool separado)
{
    return separado ? u":/courtreports/d200/layouts/dmD200_modelo11_2.xml"_s
                    : u":/courtreports/d200/layouts/dmD200_modelo11.xml"_s;
}

// Returns a fragment for the middle of an ORDER BY, so a non-empty result must end in a comma and
// a space: abreDados appends X.CODIGO_PAT straight after it. Item 2 gives "X.TIPO, X.DISCR_PAT,
// X.CODIGO_PAT", and item 3, being empty, leaves "X.TIPO, X.CODIGO_PAT". Position 0 and unknown
// positions fall to the account code.
QString TdmD200_modelo11::ordem(int item)
{
    // Each item orders by the column its caption names.
    switch (item) {
    case 1:
        return u"X.CODIGO_GRU_PAT, X.CHAPA_PAT, "_s;
    case 2:
        return u"X.DISCR_PAT, "_s;
    case 3:
        return QString(); // every asset is counted in units
    case 4:
        return u"X.QUAN_PAT, "_s;
    case 5:
        // VALOR_UNITARIO is not a column of the inner select aliased X, hence no prefix.
        return u"VALOR_UNITARIO, "_s;
    case 6:
        return u"X.VALOR, "_s;
    case 7:
        return u"X.OBS_ORDEM, "_s;
    default:
        return u"X.BALCO_PAT, "_s;
    }
}

// The captions' positions are the numbers ordem() switches on: "Valor Unitário" is the sixth, so
// index 5. Inserting or moving a caption without changing ordem() would sort by another column.
QComboBox *TdmD200_modelo11::adicionaOrdem(QWidget *pai, QVBoxLayout *layout)
{
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Ordenar por:"_s, pai));
    auto *combo = componente<QComboBox>(u"ComboOrdem"_s, pai);
    combo->addItems({u"Código de Classificação"_s, u"Numero de Inventário"_s, u"Identificação"_s,
                     u"Unidade de Medida"_s, u"Quantidade"_s, u"Valor Unitário"_s, u"Valor Global"_s,
                     u"Observações"_s});
    combo->setCurrentIndex(0);
    linha->addWidget(combo, 1);
    layout->addLayout(linha);
    return combo;
}

// Any item other than 1 means the last day of the year before the exercise: with exercicio() 2024,
// the last day of 2023.
QDate TdmD200_modelo11::dataInventario(const anexos::ContextoImpressao &c, int item)
{
    return item == 1 ? c.Fim : QDate(c.exercicio() - 1, 12, 31);
}

// Builds the SQL in pieces: the unit value wrapper opens a subquery, the asset select fills it,
// and the tail closes it as X and orders it. The dataset stays open for the caller to read and
// close.
void TdmD200_modelo11::abreDados(const anexos::ContextoImpressao &c, int RadioGroup1, int ComboOrdem,
                                 bool CheckSeparaBens, bool CkTipo)
{
    // When splitting, the first four digits of the asset's account decide the kind, and other
    // accounts get an empty one. Otherwise each row carries the same constant, so X.TIPO has no
    // effect on the order.
    const QString tipo = CheckSeparaBens ? u"CASE WHEN P.CODIGO_CPL_PAT STARTING WITH '1231' THEN 'BENS MOVEIS' "
                                           "WHEN P.CODIGO_CPL_PAT STARTING WITH '1232' THEN 'BENS IMOVEIS' "
                                           "ELSE '' END"_s
                                         : u"'BENS MOVEIS E IMOVEIS '"_s;
    // Without depreciations only write-offs and the assets' own accounts count.
    const QString valorConta = CkTipo ? QString()
                                      : u" AND (M.TIPO_MOV = 'B' OR M.CODIGO_CPL_MOV STARTING WITH '1231' "
                                        "OR M.CODIGO_CPL_MOV STARTING WITH '1232')"_s;
    // VALOR is the sum of the asset's movements up to the date, and COALESCE makes it 0 when none
    // qualifies: an acquisition of 1000 followed by a movement of -200 gives 800. The EXISTS keeps
    // assets whose acquisition, type 'A', happened by that same date.
    QString sql = anexos::d200::comValorUnitario() + u"SELECT CAST("_s + tipo +
                  u" AS VARCHAR(25)) AS TIPO, COALESCE(D.EMPRESA_DES, P.EMPRESA_PAT) AS EMPRESA, "
                  "CAST(P.CODIGO_SET_ATU_PAT AS VARCHAR(10)) AS UNIDADE, S.NOSET_SET AS DESCR_UNIDADE, "
                  "D.NAUNI_DES AS DESCR_SUBUNIDADE, P.CODIGO_PAT, P.DISCR_PAT, P.CODIGO_CPL_PAT AS BALCO_PAT, "
                  "P.CODIGO_GRU_PAT, P.CHAPA_PAT, P.QUAN_PAT, P.OBS_PAT, "
                  "CAST(SUBSTRING(P.OBS_PAT FROM 1 FOR 200) AS VARCHAR(200)) AS OBS_ORDEM, "
                  "COALESCE((SELECT SUM(M.VALOR_MOV) FROM PT_MOVBEM M WHERE M.CODIGO_PAT_MOV = P.CODIGO_PAT "
                  "AND M.DATA_MOV <= :DATAVALOR"_s +
                  valorConta +
                  u"), 0) AS VALOR "
                  "FROM PT_CADPAT P LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_ATU_PAT "
                  "LEFT JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
                  "WHERE P.CODIGO_CPL_PAT IS NOT NULL AND EXISTS (SELECT 1 FROM PT_MOVBEM A "
                  "WHERE A.CODIGO_PAT_MOV = P.CODIGO_PAT AND A.TIPO_MOV = 'A' AND A.DATA_MOV <= :DATAAQUISICAO)"_s;
    cdsCADPAT->close();
    // Starts from an empty parameter list because the text is rebuilt on each opening; values left
    // from an earlier one could have no place in the new text.
    cdsCADPAT->params() = data::Params();
    const QDate d = dataInventario(c, RadioGroup1);
    cdsCADPAT->setParam(u"DATAVALOR"_s, d);
    cdsCADPAT->setParam(u"DATAAQUISICAO"_s, d);
    // Must run while the text still ends inside the WHERE clause, before the subquery is closed
    // below.
    anexos::condicaoEntidade(c, u"D.EMPRESA_DES"_s, sql, cdsCADPAT->params());
    // The groups' columns first, so that each group prints whole.
    sql += u") X ORDER BY X.DESCR_UNIDADE, X.DESCR_SUBUNIDADE, X.TIPO, "_s + ordem(ComboOrdem) + u"X.CODIGO_PAT"_s;
    // X.CODIGO_PAT comes last in the order, so assets that tie on the chosen column still print in
    // a stable sequence.
    cdsCADPAT->setCommandText(sql);
    cdsCADPAT->open();
}

void TdmD200_modelo11::Imprimir(const anexos::ContextoImpressao &c, QWidget *parent, int RadioGroup1, int ComboOrdem,
                                bool ChPag, bool CkRel2, bool CheckSeparaBens, bool CkTipo)
{
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, recursoLayout(CkRel2),
                              u"BENS PATRIMONIAIS - Arrolamento das Existências"_s);
    anexos::d200::quadroPadrao(m, 11);
    const QString data = dataInventario(c, RadioGroup1).toString(u"dd/MM/yyyy"_s);
    m.texto(u"ppLBLTITULO"_s, u"BENS PATRIMONIAS - ARROLAMENTO DAS EXISTÊNCIAS EM "_s + data);
    // The layouts name their period label differently, so the first one gets its text set
    // directly.
    if (CkRel2)
        m.periodo(true);
    else
        m.texto(u"LReferencia"_s, u"Período: até "_s + c.DtFim);
    anexos::d200::entidadeDoGrupo(m, u"CabecalhoUnidade"_s, CkRel2 ? u"ppEntidadeResumo2"_s : u"ppEntidadeResumo"_s,
                                  u"EMPRESA"_s);
    // The page break belongs to the subunit group in the separated layout and to the unit group in
    // the other. It has to be set before printing starts.
    if (auto *g = m.relatorio().group(CkRel2 ? u"GrupoSubunidade"_s : u"GrupoUnidade"_s))
        g->newPage = ChPag;
    else
        m.texto(CkRel2 ? u"GrupoSubunidade"_s : u"GrupoUnidade"_s, QString());

    abreDados(c, RadioGroup1, ComboOrdem, CheckSeparaBens, CkTipo);
    Decimal moveis, imoveis;
    // Rows of neither kind are listed but enter neither total: movable 100, blank 30 and immovable
    // 500 give 100 and 500. Trimming matters because the comparison is exact and the SQL text may
    // carry trailing blanks.
    for (cdsCADPAT->first(); !cdsCADPAT->eof(); cdsCADPAT->next()) {
        const QString tipo = cdsCADPAT->fieldByName(u"TIPO"_s).asString().trimmed();
        if (tipo == u"BENS MOVEIS")
            moveis += cdsCADPAT->fieldByName(u"VALOR"_s).asDecimal();
        else if (tipo == u"BENS IMOVEIS")
            imoveis += cdsCADPAT->fieldByName(u"VALOR"_s).asDecimal();
    }
    // The loop above ran to the end, so the cursor goes back to the first row before the report
    // reads the dataset.
    cdsCADPAT->first();
    // Without the split no row matches either kind and both totals stay at zero, so labels and
    // values are hidden together.
    for (const QString &nome : {u"LblTotalMoveis"_s, u"ppTotalMoveis"_s, u"LblTotalImoveis"_s, u"ppTotalImoveis"_s})
        m.visivel(nome, CheckSeparaBens);
    m.texto(u"ppTotalMoveis"_s, FormataMascaraValor(u"###.###.##0,00", moveis).trimmed());
    m.texto(u"ppTotalImoveis"_s, FormataMascaraValor(u"###.###.##0,00", imoveis).trimmed());

    // The report receives the address of this local pipeline, so printing must happen before the
    // function returns, and the dataset is closed after that.
    report::DataSetPipeline bens(u"PipeCadPat"_s, *cdsCADPAT);
    m.pipeline(&bens);
    m.imprime(parent);
    cdsCADPAT->close();
}

TFRelD200_Modelo11::TFRelD200_Modelo11(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u" BENS PATRIMONIAIS - Arrolamento das Existências (Modelo 11)"_s, contexto, parent)
{
    // Item 0 is the previous year's end and item 1 the period's end, the positions
    // dataInventario() expects.
    RadioGroup1 = componente<GrupoRadio>(
        u"RadioGroup1"_s, corpo(), u" Opções de Impressão "_s,
        QStringList{u"Imprimir Arrolamento das Existências em 31/12/"_s + QString::number(contexto.exercicio() - 1),
                    u"Imprimir Arrolamento das Existências em "_s + contexto.DtFim});
    RadioGroup1->setItemIndex(0);
    layoutCorpo()->addWidget(RadioGroup1);
    ComboOrdem = TdmD200_modelo11::adicionaOrdem(corpo(), layoutCorpo());
    chPag = componente<QCheckBox>(u"chPag"_s, corpo(), u"Iniciar Nova Página por Órgão/Unidade"_s);
    chPag->setChecked(true);
    CheckSeparaBens = componente<QCheckBox>(u"CheckSeparaBens"_s, corpo(),
                                            u"Emitir relatório separando os Bens Móveis dos Imóveis"_s);
    CkRel2 = componente<QCheckBox>(u"CkRel2"_s, corpo(), u"Layout com separação das colunas?"_s);
    CkTipo = componente<QCheckBox>(u"CkTipo"_s, corpo(), u"Depreciações entra no cálculo?"_s);
    for (QCheckBox *b : {chPag, CheckSeparaBens, CkRel2, CkTipo})
        layoutCorpo()->addWidget(b);
}

// A group or combo without a selection reports -1, which is raised to 0, the first option. The
// module lives for this one print.
bool TFRelD200_Modelo11::imprime()
{
    TdmD200_modelo11 modulo;
    modulo.Imprimir(Contexto, this, std::max(0, RadioGroup1->itemIndex()), std::max(0, ComboOrdem->currentIndex()),
                    chPag->isChecked(), CkRel2->isChecked(), CheckSeparaBens->isChecked(), CkTipo->isChecked());
    return true;
}

namespace {
// Built during static initialization, which ties the form class to its name without any call from
// this code.
const anexos::RegistraModelo registro{d200::comFormulario<TFRelD200_Modelo11>(u"TFRelD200_Modelo11"_s)};
} // namespace

} // namespace kvo
