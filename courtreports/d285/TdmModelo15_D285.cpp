/*
 * Sums health expenses by group of nature of expense at three stages and prints them, with
 * whatever falls outside the groups on a separate line. Imprimir calls calcula, which creates the
 * summing object m_somas, builds the rows, fills each from its group condition and finally sums
 * the remainder. The two condition functions define what counts as a row, and together with the
 * remainder they cover each expense in scope once.
 */
#include "courtreports/d285/TdmModelo15_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/d285/EstagiosDespesa.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kvo {

QString TdmModelo15_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo15_D285.xml"_s;
}

// Group 3 gives B.GRUPO = '3'. The range is checked by Q_ASSERT only, which does nothing in builds
// where assertions are disabled.
QString TdmModelo15_D285::condicaoGrupo(int grupo)
{
    Q_ASSERT(grupo >= 1 && grupo <= 6);
    return u"B.GRUPO = '%1'"_s.arg(grupo);
}

// Must list the same groups as the rows. calcula negates it with IS NOT TRUE, because a null
// B.GRUPO makes IN unknown; a plain NOT would stay unknown and lose those expenses.
QString TdmModelo15_D285::condicaoGrupos()
{
    return u"B.GRUPO IN ('1', '2', '3', '4', '5', '6')"_s;
}

TdmModelo15_D285::TdmModelo15_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo15_D285"_s);
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
    CdsRelatorio = new data::ClientDataSet(this);
    CdsRelatorio->setObjectName(u"CdsRelatorio"_s);
}

TdmModelo15_D285::~TdmModelo15_D285() = default;

void TdmModelo15_D285::CriaLinhas()
{
    anexos::criaLinhasSaude(*CdsRelatorio, {u"PESSOAL E ENCARGOS SOCIAIS"_s, u"JUROS E ENCARGOS DA DÍVIDA"_s,
                                            u"OUTRAS DESPESAS CORRENTES"_s, u"INVESTIMENTOS"_s,
                                            u"INVERSÕES FINANCEIRAS"_s, u"AMORTIZAÇÃO DA DÍVIDA"_s});
}

void TdmModelo15_D285::CalculaLinha(data::ClientDataSet &tabela, int linha)
{
    // Dereferences m_somas, which is null until calcula has created it.
    anexos::gravaEstagios(tabela, m_somas->tres(condicaoGrupo(linha)));
}

void TdmModelo15_D285::calcula()
{
    // Created anew on each run, so the sums follow the current Contexto.
    m_somas = std::make_unique<anexos::SomasEstagio>(*CdsRel, Contexto, anexos::EscopoDespesa::Saude);
    CriaLinhas();
    for (CdsRelatorio->first(); !CdsRelatorio->eof(); CdsRelatorio->next())
        CalculaLinha(*CdsRelatorio, CdsRelatorio->fieldByName(u"GRUPO"_s).asInteger());
    // Group 7 (the reserve), any other group and none: no row of the quadro.
    ForaDosGrupos = m_somas->tres(u"(%1) IS NOT TRUE"_s.arg(condicaoGrupos()));
    CdsRelatorio->first();
}

void TdmModelo15_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(),
                              u"MODELO 15 - TODAS AS FONTES DE RECURSOS"_s);
    m.titulo285(u"QUADRO E.1 - MODELO 15 - TODAS AS FONTES DE RECURSOS"_s,
                u"MODELO 15 - TODAS AS FONTES DE RECURSOS"_s);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    calcula();
    // Comes after calcula, which sets ForaDosGrupos.
    anexos::linhaForaDasLinhas(m, ForaDosGrupos);
    m.moldura285();
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRelatorio);
    m.pipeline(&rel);
    m.imprime(parent);
    CdsRel->close();
}

TFrmModelo15_D285::TFrmModelo15_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 15"_s, contexto, parent)
{
    setObjectName(u"FrmModelo15_D285"_s);
    adicionaParidade();
}

TFrmModelo15_D285::~TFrmModelo15_D285() = default;

bool TFrmModelo15_D285::imprime()
{
    return anexos::imprimeComDeclaracao(this, _dmModelo15_D285);
}

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo15_D285>(u"TFrmModelo15_D285"_s)};

} // namespace

} // namespace kvo
