/*
 * Computes and prints the royalties-funded budget expenses as a fixed table, one row per group of
 * nature of expense. Imprimir sets up the print, has calcula rebuild the table and hands it to the
 * report as a pipeline. calcula creates the six rows first, then walks them, and each row's GRUPO
 * number picks the SQL condition for its three sums. That number is the one link between a row's
 * description, its condition and its figures.
 */
#include "courtreports/d285/TdmModelo19_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/d285/EstagiosDespesa.h"
#include "reports/engine/DataSetPipeline.h"

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// The sheet's group of nature of expense of each row; row 6 takes the
// groups of no other row, a sheet without group too.
QString condicaoLinha(int linha)
{
    switch (linha) {
    case 1:
        return u"B.GRUPO = '1'"_s;
    case 2:
        return u"B.GRUPO = '2'"_s;
    case 3:
        return u"B.GRUPO = '3'"_s;
    case 4:
        return u"B.GRUPO = '4'"_s;
    case 5:
        return u"B.GRUPO = '6'"_s;
    // COALESCE turns a missing group into '', because NULL NOT IN (...) yields NULL and would drop
    // the sheet. A sheet of group '5' or of none lands here, so every sheet falls in exactly one
    // row.
    default:
        return u"COALESCE(B.GRUPO, '') NOT IN ('1', '2', '3', '4', '6')"_s;
    }
}

} // namespace

QString TdmModelo19_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo19_D285.xml"_s;
}

TdmModelo19_D285::TdmModelo19_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo19_D285"_s);
    CdsRelatorio = new data::ClientDataSet(this);
    CdsRelatorio->setObjectName(u"CdsRelatorio"_s);
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
}

TdmModelo19_D285::~TdmModelo19_D285() = default;

void TdmModelo19_D285::CriaLinhas()
{
    // These are row numbers, not groups: row 5 stands for group '6'. Renumbering a row means
    // changing condicaoLinha too, where an unlisted number falls to the default.
    anexos::criaTabelaEstagios(*CdsRelatorio, {{1, u"PESSOAL E ENCARGOS SOCIAIS"_s},
                                               {2, u"JUROS E ENCARGOS DA DÍVIDA"_s},
                                               {3, u"OUTRAS DESPESAS CORRENTES"_s},
                                               {4, u"INVESTIMENTOS"_s},
                                               {5, u"AMORTIZAÇÃO DA DÍVIDA"_s},
                                               {6, u"OUTRAS DESPESAS DE CAPITAL"_s}});
}

void TdmModelo19_D285::CalculaLinha(data::ClientDataSet &tabela, int linha)
{
    const anexos::SomasEstagio somas(*CdsRel, Contexto, anexos::EscopoDespesa::Orcamento);
    anexos::gravaEstagios(tabela, somas.tres(u"%1 AND %2"_s.arg(anexos::condicaoRoyalties(), condicaoLinha(linha))));
}

void TdmModelo19_D285::calcula()
{
    CriaLinhas();
    // The table's current record decides which row receives the sums, so it must not move inside
    // the loop body.
    for (CdsRelatorio->first(); !CdsRelatorio->eof(); CdsRelatorio->next())
        CalculaLinha(*CdsRelatorio, CdsRelatorio->fieldByName(u"GRUPO"_s).asInteger());
    CdsRelatorio->first();
}

void TdmModelo19_D285::Imprimir(QWidget *parent)
{
    const QString subtitulo = u"DESPESAS CUSTEADAS COM RECURSOS DOS ROYALTIES POR GRUPO DE NATUREZA DE DESPESA - GND"_s;
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(), u"MODELO 19 - "_s + subtitulo);
    m.titulo285(u"QUADRO F.1 - MODELO 19"_s, u"MODELO 19"_s);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    calcula();
    m.moldura285();
    // The pipeline is passed by address, so this local and its open table must last until imprime
    // returns; both closes therefore come after it.
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRelatorio);
    m.pipeline(&rel);
    m.imprime(parent);
    CdsRel->close();
    CdsRelatorio->close();
}

TFrmModelo19_D285::TFrmModelo19_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FrmRoyalties_D285(u"Modelo 19"_s, u"FrmModelo19_D285"_s, _dmModelo19_D285, contexto, parent)
{}

TFrmModelo19_D285::~TFrmModelo19_D285() = default;

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo19_D285>(u"TFrmModelo19_D285"_s)};

} // namespace

} // namespace kvo
