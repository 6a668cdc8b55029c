/*
 * Lists movable or immovable assets with their accumulated value at a cut-off date, and supplies
 * the option form and the registrations that make both listings available. A registered entry
 * opens the form; its imprime() creates the matching module, hands over DELIB and cbOpcao, and
 * calls Imprimir, which loads the layout, fills in the texts, runs the query through abreDados and
 * prints. DELIB and cbOpcao must be set before Imprimir, which reads them. A single flag, fixed by
 * the derived constructors, selects the account, the wording and the layout key, so the two
 * listings share all other code.
 */
#include "courtreports/d277/ArrolamentoD277.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/d200/PatrimonioD200.h"
#include "courtreports/d200/TdmD200_modelo11.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Report.h"
#include "widgets/Forms.h"
#include "widgets/GrupoRadio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

QString palavra(bool imoveis)
{
    return imoveis ? u"IMÓVEIS"_s : u"MÓVEIS"_s;
}

} // namespace

TdmArrolamento_D277::TdmArrolamento_D277(bool imoveis, QObject *parent)
    : QObject(parent)
    , m_imoveis(imoveis)
{
    cdsCADPAT = anexos::criaDados(this, u"cdsCADPAT"_s);
    // The signature module is a global that may be null, in which case this preparation is
    // skipped.
    if (dmAssinatura_KVOQZ)
        dmAssinatura_KVOQZ->CriaCdsAlteraLayout();
}

TdmArrolamento_D277::~TdmArrolamento_D277() = default;

// Both listings use this one resource; chaveLayout() is what tells them apart.
QString TdmArrolamento_D277::recursoLayout()
{
    return u":/courtreports/d277/layouts/dmArrolamento_D277.xml"_s;
}

// For exercise 2021, item 0 gives 31/12/2020 and any other item the end of the period. titulo()
// repeats this choice for the printed date, so the two have to change together.
QDate TdmArrolamento_D277::corte(const anexos::ContextoImpressao &c, int RadioGroup1)
{
    return RadioGroup1 == 0 ? QDate(c.exercicio() - 1, 12, 31) : c.Fim;
}

int TdmArrolamento_D277::modoAssinatura(const anexos::ContextoImpressao &c)
{
    return c.aba == anexos::Aba::D277_2021 ? c.RgAssinaturas : 0;
}

// The keys carry 23 and 24 although the classes are named 26 and 27. Printing and registration
// both take the key from here, which keeps them on the same layout.
QString TdmArrolamento_D277::chaveLayout(bool imoveis)
{
    return imoveis ? u"dmModelo24_D277"_s : u"dmModelo23_D277"_s;
}

QString TdmArrolamento_D277::titulo(const anexos::ContextoImpressao &c, int RadioGroup1) const
{
    const QString data = RadioGroup1 == 0 ? u"31/12/"_s + QString::number(c.exercicio() - 1) : c.DtFim;
    const QString t = u"ARROLAMENTO DOS BENS "_s + palavra(m_imoveis) + u" EM "_s + data;
    // The model number appears in the title only from exercise 2021 on: with item 0 the immovable
    // listing for 2021 reads "MODELO 24 - ARROLAMENTO DOS BENS IMÓVEIS EM 31/12/2020", while the
    // one for 2020 has no prefix.
    if (c.exercicio() <= 2020)
        return t;
    return (m_imoveis ? u"MODELO 24 - "_s : u"MODELO 23 - "_s) + t;
}

// Builds the query in pieces around one row per asset. The text from comValorUnitario() must leave
// a parenthesis open, which the later ") X" closes. The chosen date column is used for the first
// acquisition, for the value and for the existence test alike, so a listed asset has an
// acquisition date. With movements of 1000 and -200, the value is 800 when CkTipo is set;
// otherwise the -200 is skipped unless it is a write-off or on the asset account, leaving 1000.
void TdmArrolamento_D277::abreDados(const anexos::ContextoImpressao &c, int RadioGroup1, int ComboOrdem, bool CkTipo)
{
    const QString conta = m_imoveis ? u"1232"_s : u"1231"_s;
    // The date column is one of two names, never a value.
    const QString col = cbOpcao == 1 ? u"DT_CONTABIL"_s : u"DATA_MOV"_s;
    // Without depreciations only write-offs and the asset account itself count.
    const QString semDepreciacao =
        CkTipo ? QString() : u" AND (V.TIPO_MOV = 'B' OR SUBSTRING(V.CODIGO_CPL_MOV FROM 1 FOR 4) = :CONTAVALOR)"_s;
    // One row per asset, even with several acquisitions: the first one's date
    // and the value of all its movements up to the cut-off.
    QString sql = anexos::d200::comValorUnitario() +
                  u"SELECT CAST('' AS VARCHAR(1)) AS TIPO, D.EMPRESA_DES AS EMPRESA, P.CODIGO_PAT AS CODIGO_PAT_MOV, "
                  "CAST(P.CODIGO_SET_ATU_PAT AS VARCHAR(10)) AS UNIDADE, S.NOSET_SET AS DESCR_UNIDADE, "
                  "D.NAUNI_DES AS DESCR_SUBUNIDADE, P.DISCR_PAT, P.CODIGO_CPL_PAT AS BALCO_PAT, P.CODIGO_GRU_PAT, "
                  "P.CHAPA_PAT, P.QUAN_PAT, P.OBS_PAT, "
                  "CAST(SUBSTRING(P.OBS_PAT FROM 1 FOR 200) AS VARCHAR(200)) AS OBS_ORDEM, "
                  "CAST((SELECT MIN(A."_s +
                  col + u") FROM PT_MOVBEM A WHERE A.CODIGO_PAT_MOV = P.CODIGO_PAT AND A.TIPO_MOV = 'A' AND A."_s +
                  col +
                  u" <= :CORTEDATA) AS TIMESTAMP) AS DATA_MOV, "
                  "CAST(COALESCE((SELECT SUM(V.VALOR_MOV) FROM PT_MOVBEM V WHERE V.CODIGO_PAT_MOV = P.CODIGO_PAT "
                  "AND V."_s +
                  col + u" <= :CORTEVALOR"_s + semDepreciacao +
                  u"), 0) AS NUMERIC(14, 2)) AS VALOR "
                  "FROM PT_CADPAT P LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_ATU_PAT "
                  "LEFT JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
                  "WHERE P.CODIGO_CPL_PAT IS NOT NULL AND SUBSTRING(P.CODIGO_CPL_PAT FROM 1 FOR 4) = :CONTA "
                  "AND EXISTS (SELECT 1 FROM PT_MOVBEM E WHERE E.CODIGO_PAT_MOV = P.CODIGO_PAT AND E.TIPO_MOV = 'A' "
                  "AND E."_s +
                  col + u" <= :CORTEEXISTE)"_s;
    cdsCADPAT->close();
    // A previous call may have set CONTAVALOR, which the new text need not contain, so the
    // parameters start afresh.
    cdsCADPAT->params() = data::Params();
    const QDate d = corte(c, RadioGroup1);
    // One day goes under three names, one for each subquery.
    cdsCADPAT->setParam(u"CORTEDATA"_s, d);
    cdsCADPAT->setParam(u"CORTEVALOR"_s, d);
    cdsCADPAT->setParam(u"CORTEEXISTE"_s, d);
    cdsCADPAT->setParam(u"CONTA"_s, conta);
    // The placeholder exists in the text only when depreciations are excluded.
    if (!CkTipo)
        cdsCADPAT->setParam(u"CONTAVALOR"_s, conta);
    // The entity that groups the pages is the one the choice filters.
    anexos::condicaoEntidade(c, u"D.EMPRESA_DES"_s, sql, cdsCADPAT->params());
    // An asset whose movements sum to nothing is not listed.
    sql += u") X WHERE X.VALOR <> 0 ORDER BY X.EMPRESA, "_s + TdmD200_modelo11::ordem(ComboOrdem) +
           u"X.CODIGO_PAT_MOV, X.DATA_MOV"_s;
    // The entity condition had to be added before ") X", because the alias D is not visible
    // outside the derived table. The zero test sees the value already cast to two decimals, so
    // 1000 and -1000 drop the asset, and so does a sum of 0.004. EMPRESA leads the sort to keep
    // each entity's rows together for the page groups, and the asset code and date settle ties.
    cdsCADPAT->setCommandText(sql);
    cdsCADPAT->open();
}

void TdmArrolamento_D277::Imprimir(const anexos::ContextoImpressao &contexto, QWidget *parent, int RgParidade,
                                   int RadioGroup1, int ComboOrdem, bool CkTipo)
{
    // Works on a copy, because the signature mode is replaced for this print and the caller's
    // context must stay as it is.
    anexos::ContextoImpressao c = contexto;
    c.RgAssinaturas = modoAssinatura(contexto);
    const QString tit = titulo(c, RadioGroup1);
    anexos::ImpressaoModelo m(anexos::Familia::D277, c, recursoLayout(), tit);
    // Leaving here means that nothing is printed and the query is not run.
    if (!m.carregaLayout(chaveLayout(m_imoveis), false))
        return;
    const bool ed2018 = DELIB == u"277_2018";
    // The number in this label follows DELIB: immovable assets get 24 for "277_2018" and 27
    // otherwise.
    const int numero = ed2018 ? (m_imoveis ? 24 : 23) : (m_imoveis ? 27 : 26);
    m.texto(u"lblValorDescr"_s, ed2018 ? u"Valor de Custo (R$)"_s : u"Valor de Entrada (R$)"_s);
    m.texto(u"lblDelib277"_s, u"Modelo %1 da Deliberação KVO-QZ nº 277/17"_s.arg(numero));
    m.texto(u"ppEntidade2"_s, dm->Retorna_Entidade(u"NOME"_s, c.CODEMP));
    m.texto(u"ppEndereco2"_s, dm->Retorna_Entidade(u"ENDERECO"_s, c.CODEMP));
    m.texto(u"ppCNPJ2"_s, dm->Retorna_Entidade(u"CNPJ"_s, c.CODEMP));
    m.texto(u"DtFinal2"_s, c.DataRef);
    m.texto(u"ppMemo3"_s, anexos::declaracaoBens(RgParidade == 1, m_imoveis));
    m.assinaturasPorRadio({u"ppRgAssinaturas"_s, u"ppMemo3"_s, u"ppMemo8"_s, false, u"2"_s});
    m.texto(u"PPLBLTITULO2"_s, tit);
    m.texto(u"LReferencia1"_s, u"Período: "_s + c.DtInicio + u" até "_s + c.DtFim);
    anexos::d200::entidadeDoGrupo(m, u"CabecalhoEntidade"_s, u"ppEntidadeResumo2"_s, u"EMPRESA"_s);

    abreDados(c, RadioGroup1, ComboOrdem, CkTipo);
    report::DataSetPipeline bens(u"PipeCadPat"_s, *cdsCADPAT);
    m.pipeline(&bens);
    m.imprime(parent);
    // Closed only after printing, since the pipeline reads its rows from this data set.
    cdsCADPAT->close();
}

TdmModelo26_D277::TdmModelo26_D277(QObject *parent)
    : TdmArrolamento_D277(false, parent)
{
    setObjectName(u"dmModelo26_D277"_s);
}

TdmModelo27_D277::TdmModelo27_D277(QObject *parent)
    : TdmArrolamento_D277(true, parent)
{
    setObjectName(u"dmModelo27_D277"_s);
}

TFrmArrolamento_D277::TFrmArrolamento_D277(bool imoveis, const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"ARROLAMENTO DOS BENS "_s + palavra(imoveis), contexto, parent)
{
    DELIB = contexto.Delib;
    const QString bens = imoveis ? u"Imóveis"_s : u"Móveis"_s;
    // The item order is a contract with corte() and titulo(): item 0 is the end of the previous
    // year.
    RadioGroup1 =
        componente<GrupoRadio>(u"RadioGroup1"_s, corpo(), u" Opções de Impressão "_s,
                               QStringList{u"Imprimir Arrolamento de Bens %1 em 31/12/"_s.arg(bens) +
                                               QString::number(contexto.exercicio() - 1),
                                           u"Imprimir Arrolamento de Bens %1 em "_s.arg(bens) + contexto.DtFim});
    RadioGroup1->setItemIndex(0);
    layoutCorpo()->addWidget(RadioGroup1);
    // The index of this list goes to TdmD200_modelo11::ordem(), so the entries and the sort orders
    // are both kept in that class.
    ComboOrdem = TdmD200_modelo11::adicionaOrdem(corpo(), layoutCorpo());
    CkTipo = componente<QCheckBox>(u"CkTipo"_s, corpo(), u"Depreciações entra no cálculo?"_s);
    CkTipo->setChecked(true);
    layoutCorpo()->addWidget(CkTipo);
    adicionaParidade();
    // The item order matters here too: abreDados filters by DT_CONTABIL for item 1 and by DATA_MOV
    // otherwise.
    cbOpcao = componente<GrupoRadio>(u"cbOpcao"_s, corpo(), u" Opções"_s, QStringList{u"Movimento"_s, u"Contábil"_s});
    cbOpcao->setItemIndex(0);
    layoutCorpo()->addWidget(cbOpcao);
}

bool TFrmArrolamento_D277::imprime()
{
    auto modulo = criaModulo();
    modulo->DELIB = DELIB;
    modulo->cbOpcao = std::max(0, cbOpcao->itemIndex());
    // An index of -1, meaning no selection, is raised to 0 and so counts as the first option.
    modulo->Imprimir(Contexto, this, paridade(), std::max(0, RadioGroup1->itemIndex()),
                     std::max(0, ComboOrdem->currentIndex()), CkTipo->isChecked());
    return true;
}

TFrmModelo26_D277::TFrmModelo26_D277(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : TFrmArrolamento_D277(false, contexto, parent)
{}

// The module gets no QObject parent, so the returned pointer is its sole owner.
std::unique_ptr<TdmArrolamento_D277> TFrmModelo26_D277::criaModulo() const
{
    return std::make_unique<TdmModelo26_D277>();
}

TFrmModelo27_D277::TFrmModelo27_D277(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : TFrmArrolamento_D277(true, contexto, parent)
{}

std::unique_ptr<TdmArrolamento_D277> TFrmModelo27_D277::criaModulo() const
{
    return std::make_unique<TdmModelo27_D277>();
}

namespace {

// Builds the registry entry for one form class. `imoveis` must agree with the flag that Form
// passes to its base, or the entry would offer the other listing's layout key. The resource is
// read only when the inner function is called, not at registration.
template <class Form> anexos::ModeloRegistrado registroArrolamento(const QString &classe, bool imoveis)
{
    return {classe, anexos::Familia::D277,
            [](const anexos::Despacho &d) {
                Form f(d.contexto, d.parent);
                f.exec();
            },
            [imoveis](const anexos::ItemCatalogo &) -> std::optional<anexos::LayoutDoModelo> {
                return anexos::LayoutDoModelo{
                    TdmArrolamento_D277::chaveLayout(imoveis),
                    [] { return report::Report::fromResource(TdmArrolamento_D277::recursoLayout()); }};
            },
            false};
}

// These objects register the forms as a side effect of their construction during static
// initialisation, so nothing needs to refer to them by name.
const anexos::RegistraModelo registro23{registroArrolamento<TFrmModelo26_D277>(u"TFrmModelo26_D277"_s, false)};
const anexos::RegistraModelo registro24{registroArrolamento<TFrmModelo27_D277>(u"TFrmModelo27_D277"_s, true)};

} // namespace

} // namespace kvo
