/*
 * Sums the same health expenses by source of funds and checks that the totals agree with those of
 * quadro E.1. calcula fills the six rows, then takes the expenses of no class, the totals of the
 * rows and the E.1 totals, in that order. Imprimir uses the two sets of totals to choose between a
 * declaration of parity and a warning that shows the differences.
 */
#include "courtreports/d285/TdmModelo16_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/d285/EstagiosDespesa.h"
#include "courtreports/d285/FiltrosFontes.h"
#include "courtreports/d285/Modelo285.h"
#include "courtreports/d285/TdmModelo15_D285.h"
#include "reports/engine/DataSetPipeline.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kvo {

QString TdmModelo16_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo16_D285.xml"_s;
}

// Maps a row number to its source condition, in the order of the captions in CriaLinhas; the two
// lists must be changed together.
QString TdmModelo16_D285::condicaoLinha(int linha)
{
    using F = TFiltrosFontesSaude;
    const Apelido a = Apelido::A, b = Apelido::B;
    switch (linha) {
    case 1:
        return F::Impostos(a, b);
    case 2:
        return F::SistemaUnicoSaude(a, b);
    case 3:
        return F::Royalties(a, b);
    case 4:
        return F::Convenios(a, b);
    case 5:
        return F::OperacoesCredito(a, b);
    case 6:
        return F::OutrasFontes(a, b);
    }
    // Ends the program, so a number outside 1 to 6 never yields an empty condition that could
    // reach the SQL.
    qFatal("Linha do modelo 16 desconhecida: %d", linha);
}

QString TdmModelo16_D285::declaracaoQuadroE1()
{
    return u"Declaro que os valores totais das despesas informados neste quadro guardam paridade com os valores "
           "totais  informados no quadro E.1."_s;
}

// The differences are this quadro minus E.1: a paid total of 950 here against 1000 there is a
// difference of -50. Each array holds committed, liquidated and paid in that order.
QString TdmModelo16_D285::avisoSemParidade(const anexos::ValoresSaude &totaisE1, const anexos::ValoresSaude &totaisE2)
{
    auto v = [](const Decimal &d) { return anexos::valor285(QVariant::fromValue(d)); };
    return u"ATENÇÃO: os valores totais deste quadro NÃO guardam paridade com os do quadro E.1 "
           "(empenhada %1, liquidada %2, paga %3). Diferença deste quadro para o E.1: empenhada %4, "
           "liquidada %5, paga %6."_s.arg(v(totaisE1[0]), v(totaisE1[1]), v(totaisE1[2]), v(totaisE2[0] - totaisE1[0]),
                                          v(totaisE2[1] - totaisE1[1]), v(totaisE2[2] - totaisE1[2]));
}

TdmModelo16_D285::TdmModelo16_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo16_D285"_s);
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
    CdsRelatorio = new data::ClientDataSet(this);
    CdsRelatorio->setObjectName(u"CdsRelatorio"_s);
}

TdmModelo16_D285::~TdmModelo16_D285() = default;

void TdmModelo16_D285::CriaLinhas()
{
    anexos::criaLinhasSaude(
        *CdsRelatorio, {u"IMPOSTOS E TRANSFERÊNCIA DE IMPOSTOS"_s, u"SISTEMA ÚNICO DE SAÚDE - SUS (União e Estado)"_s,
                        u"ROYALTIES"_s, u"CONVÊNIOS"_s, u"OPERAÇÕES DE CRÉDITOS"_s, u"OUTRAS FONTES: (ESPECIFICAR)"_s});
}

void TdmModelo16_D285::CalculaLinha(data::ClientDataSet &tabela, int linha)
{
    // Needs the m_somas that calcula creates before it walks the rows.
    anexos::gravaEstagios(tabela, m_somas->tres(condicaoLinha(linha)));
}

void TdmModelo16_D285::calcula()
{
    m_somas = std::make_unique<anexos::SomasEstagio>(*CdsRel, Contexto, anexos::EscopoDespesa::Saude);
    CriaLinhas();
    for (CdsRelatorio->first(); !CdsRelatorio->eof(); CdsRelatorio->next())
        CalculaLinha(*CdsRelatorio, CdsRelatorio->fieldByName(u"GRUPO"_s).asInteger());
    SemClasse = m_somas->tres(TFiltrosFontesSaude::NenhumaClasse(Apelido::A, Apelido::B));
    // Read back from the filled table, so it has to follow the loop; earlier the amounts would
    // still be missing.
    TotaisE2 = anexos::totaisEstagios(*CdsRelatorio);
    // Queried afresh with the condition of model 15, so that report need not have been run. It
    // limits the expenses to groups 1 to 6, while the rows here are chosen by source, which is one
    // way the totals can differ.
    TotaisE1 = m_somas->tres(TdmModelo15_D285::condicaoGrupos());
}

void TdmModelo16_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(), u"MODELO 16"_s);
    m.titulo285(u"QUADRO E.2 - MODELO 16"_s, u"MODELO 16"_s);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    // Must precede the next two statements, which print SemClasse and compare the totals.
    calcula();
    anexos::linhaForaDasLinhas(m, SemClasse);
    m.texto(u"MemoParidadeE1"_s, guardaParidadeE1() ? declaracaoQuadroE1() : avisoSemParidade(TotaisE1, TotaisE2));
    m.moldura285();
    // A local passed by address, so it has to stay alive until imprime returns.
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRelatorio);
    m.pipeline(&rel);
    m.imprime(parent);
    CdsRel->close();
}

TFrmModelo16_D285::TFrmModelo16_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 16"_s, contexto, parent)
{
    setObjectName(u"FrmModelo16_D285"_s);
    adicionaParidade();
}

TFrmModelo16_D285::~TFrmModelo16_D285() = default;

bool TFrmModelo16_D285::imprime()
{
    return anexos::imprimeComDeclaracao(this, _dmModelo16_D285);
}

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo16_D285>(u"TFrmModelo16_D285"_s)};

} // namespace

} // namespace kvo
