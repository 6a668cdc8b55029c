/*
 * Prints the asset cards of model 18 for the period of the context. The option form hands its
 * choice to a data module that lives for one print, which prepares the frame and titles, opens
 * cdsFicha and lends it to the report through a pipeline. The dataset therefore has to stay open
 * until printing returns, and is closed after that. A constant at the end registers the form under
 * its class name when the program loads.
 */
#include "courtreports/d200/TdmD200_modelo18.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/d200/ComumD200.h"
#include "courtreports/d200/PatrimonioD200.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Report.h"
#include "widgets/Forms.h"
#include "widgets/GrupoRadio.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

TdmD200_modelo18::TdmD200_modelo18(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmD200_modelo18"_s);
    cdsFicha = anexos::criaDados(this, u"cdsFicha"_s);
}

TdmD200_modelo18::~TdmD200_modelo18() = default;

QString TdmD200_modelo18::recursoLayout()
{
    return u":/courtreports/d200/layouts/dmD200_modelo18.xml"_s;
}

// The text ends in an open AND, so a condition on the movement kind must follow at once. The
// lookups are left joins: a movement whose kind or sector has no row is still read, with those
// columns null.
void TdmD200_modelo18::abreDados(const anexos::ContextoImpressao &c, int RzTipo)
{
    // An asset's card is whole: its movements under the sector where it
    // stands, whatever sector each movement was made in.
    QString sql = u"SELECT COALESCE(D.EMPRESA_DES, P.EMPRESA_PAT) AS EMPRESA, E.NOME, S.NOSET_SET, P.CODIGO_PAT, "
                  "P.DISCR_PAT, P.CODIGO_GRU_PAT, P.CHAPA_PAT, P.CODIGO_CPL_PAT AS BALCO_PAT, M.CODIGO_MOV, "
                  "M.DATA_MOV, T.DESCRICAO_TMV, M.DOCUMENTO_MOV, M.HISTORICO_MOV, M.VALOR_MOV "
                  "FROM PT_MOVBEM M JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
                  "LEFT JOIN PT_TIPOMOV T ON T.CODIGO_TMV = M.TIPO_MOV "
                  "LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_ATU_PAT "
                  "LEFT JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
                  "LEFT JOIN TABEMPRESA E ON E.EMPRESA = S.EMPRESA_SET "
                  "WHERE M.DATA_MOV BETWEEN :INICIO AND :FIM AND "_s;
    // Only 1 narrows the cards to kind 'B'; 0 or any other value takes 'A', 'B' and 'R'.
    sql += RzTipo == 1 ? u"M.TIPO_MOV = 'B'"_s : u"M.TIPO_MOV IN ('A', 'B', 'R')"_s;
    // The order keeps the movements of one asset together under its entity and sector; CODIGO_MOV
    // settles those of the same date.
    anexos::d200::abrePeriodo(*cdsFicha, sql, c, u" AND D.EMPRESA_DES = :EMPRESA"_s,
                              u" ORDER BY E.NOME, S.NOSET_SET, P.CODIGO_PAT, M.DATA_MOV, M.CODIGO_MOV"_s);
}

void TdmD200_modelo18::Imprimir(const anexos::ContextoImpressao &c, int RzTipo, QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, recursoLayout(),
                              u"FICHA INDIVIDUAL DE BENS PATRIMONIAIS - FBP"_s);
    anexos::d200::quadroPadrao(m, 18);
    m.periodo(true);
    m.texto(u"ppLBLTITULO"_s, u"FICHA INDIVIDUAL DE BENS PATRIMONIAIS - FBP"_s);
    anexos::d200::entidadeDoGrupo(m, u"CabecalhoEntidade"_s, u"ppEntidadeResumo"_s, u"EMPRESA"_s);

    abreDados(c, RzTipo);
    report::DataSetPipeline ficha(u"PipeFicha"_s, *cdsFicha);
    m.pipeline(&ficha);
    m.imprime(parent);
    cdsFicha->close();
}

TFRelD200_Modelo18::TFRelD200_Modelo18(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u" FICHA INDIVIDUAL DE BENS PATRIMONIAIS - FBP (Modelo 18)"_s, contexto,
                 Botoes{u"BtnImprimir"_s, u"&Imprimir"_s, u"btncancelar"_s, true}, parent)
{
    // The position of the items matters: the index goes unchanged to abreDados, where 1 means kind
    // 'B' alone.
    RzTipo = componente<GrupoRadio>(u"RzTipo"_s, corpo(), u"  Tipo  "_s,
                                    QStringList{u"Todos o Itens"_s, u"Somente os Baixados"_s});
    RzTipo->setItemIndex(0);
    layoutCorpo()->addWidget(RzTipo);
}

bool TFRelD200_Modelo18::imprime()
{
    TdmD200_modelo18 modulo;
    // With nothing selected the index is -1, which max turns into 0, the full card.
    modulo.Imprimir(Contexto, std::max(0, RzTipo->itemIndex()), this);
    return true;
}

namespace {
const anexos::RegistraModelo registro{d200::comFormulario<TFRelD200_Modelo18>(u"TFRelD200_Modelo18"_s)};
} // namespace

} // namespace kvo
