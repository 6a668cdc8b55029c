/*
 * Builds and prints the credits opened from surplus, setting beside each row the balances of its
 * entity and source. abreDados first loads the balances into CdsCondia_KVO, then the credits into
 * CdsRel, whose calculated fields look up the first dataset. totais then walks the finished rows
 * and adds each balance once, and Imprimir writes those sums as texts before printing. The
 * balances must therefore be open before the credits, and both stay open until printing ends.
 */
#include "courtreports/d285/TdmModelo06_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CreditoAdicional.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"

#include <QScopeGuard>
#include <QSet>

#include <memory>

using namespace Qt::StringLiterals;

namespace kvo {

QString TdmModelo06_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo06_D285.xml"_s;
}

TdmModelo06_D285::TdmModelo06_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo06_D285"_s);
    CdsCondia_KVO = anexos::criaDados(this, u"CdsCondia_KVO"_s);
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
    // These three columns are not in the query; CdsRelCalcFields fills them for each row.
    for (const QString &campo : {u"ATIVO"_s, u"PASSIVO"_s, u"RESULTADO"_s}) {
        data::FieldDef d = data::FieldDef::decimal(campo, 18, 2);
        d.kind = data::FieldKind::InternalCalc;
        CdsRel->addField(d);
    }
    CdsRel->onCalcFields = [this](data::ClientDataSet &cds) { CdsRelCalcFields(cds); };
}

TdmModelo06_D285::~TdmModelo06_D285() = default;

void TdmModelo06_D285::abreDados()
{
    // The balances open first because opening CdsRel relies on them for its calculated fields;
    // with this dataset closed the handler would leave the fields null.
    CdsCondia_KVO->close();
    CdsCondia_KVO->params() = data::Params();
    // Grouping leaves one row per UG and FONCODIGO, so the lookup has a single candidate.
    CdsCondia_KVO->setCommandText(
        u"SELECT F.UG, F.FONCODIGO, SUM(F.ATIVO) AS ATIVO, SUM(F.PASSIVO) AS PASSIVO "
        "FROM (%1) F WHERE F.IE <= 2 GROUP BY F.UG, F.FONCODIGO"_s.arg(anexos::movimentoFinanceiroSql()));
    CdsCondia_KVO->setParam(u"INICIO"_s, Contexto.Inicio).setParam(u"FIM"_s, Contexto.Fim);
    CdsCondia_KVO->open();
    // The index covers the same two fields, in the same order, as the lookup key.
    CdsCondia_KVO->setIndexFieldNames(u"UG;FONCODIGO"_s);

    CdsRel->close();
    CdsRel->params() = data::Params();
    // A row is one entity, decree, source and credit kind, so an entity and source pair can repeat
    // across decrees and also within one decree that has two kinds.
    CdsRel->setCommandText(u"SELECT X.EMPRESA, D.DECRETO, D.DECRETONUM, X.FONCODIGO, ENT.NOME AS ENTIDADENOME, "
                           "%1 AS TIPO_CREDITO, SUM(Z.VALOR) AS SUPERAVIT "
                           "FROM DESALD Z JOIN CADDECRETO D ON D.DECRETO = Z.DECRETO "
                           "JOIN DESDIS X ON X.FICHA = Z.FICHA JOIN TABEMPRESA ENT ON ENT.EMPRESA = X.EMPRESA "
                           "WHERE Z.IE = '3' AND D.DTLAN BETWEEN :INICIO AND :FIM "
                           "GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY X.EMPRESA, D.DECRETONUM, X.FONCODIGO"_s.arg(
                               anexos::tipoCreditoSql(anexos::AliasFicha::X)));
    CdsRel->setParam(u"INICIO"_s, Contexto.Inicio).setParam(u"FIM"_s, Contexto.Fim);
    CdsRel->open();
}

void TdmModelo06_D285::CdsRelCalcFields(data::ClientDataSet &cds)
{
    // Clearing first means that a row without a source or without a matching balance shows blanks,
    // not zeros; totais relies on this to skip it.
    for (const QString &campo : {u"ATIVO"_s, u"PASSIVO"_s, u"RESULTADO"_s})
        cds.fieldByName(campo).setValue(QVariant());
    const data::Field &fonte = cds.fieldByName(u"FONCODIGO"_s);
    if (fonte.isNull() || !CdsCondia_KVO->isActive())
        return;
    const QVariant achado = CdsCondia_KVO->lookupValue(
        u"UG;FONCODIGO"_s, {cds.fieldByName(u"EMPRESA"_s).value(), fonte.value()}, u"ATIVO;PASSIVO"_s);
    if (!achado.isValid())
        return;
    // The list follows the order of the requested fields, ATIVO then PASSIVO. An invalid entry
    // counts as zero, so assets of 500 with no liabilities give a result of 500.
    const QVariantList v = achado.toList();
    const Decimal ativo = v.value(0).isValid() ? v.value(0).value<Decimal>() : Decimal();
    const Decimal passivo = v.value(1).isValid() ? v.value(1).value<Decimal>() : Decimal();
    cds.fieldByName(u"ATIVO"_s).setAsDecimal(ativo);
    cds.fieldByName(u"PASSIVO"_s).setAsDecimal(passivo);
    cds.fieldByName(u"RESULTADO"_s).setAsDecimal(ativo - passivo);
}

// Needs the rows loaded by abreDados. If entity 1 and source 10 appear twice with 100 and 40, and
// entity 2 and source 10 once with 30 and 50, the totals are 130, 90 and 40.
TdmModelo06_D285::Totais TdmModelo06_D285::totais() const
{
    // Two decrees on the same entity and source show the same balances:
    // the total takes them once.
    Totais t;
    QSet<QString> vistos;
    const int empresa = CdsRel->fieldIndex(u"EMPRESA"_s), fonte = CdsRel->fieldIndex(u"FONCODIGO"_s);
    const int ativo = CdsRel->fieldIndex(u"ATIVO"_s), passivo = CdsRel->fieldIndex(u"PASSIVO"_s);
    for (int i = 0; i < CdsRel->recordCount(); ++i) {
        const QVariant a = CdsRel->valueAt(i, ativo);
        if (!a.isValid() || a.isNull())
            continue;
        // The separator keeps pairs apart that would otherwise join into the same text: entity 1
        // with source 23 is '1|23', entity 12 with source 3 is '12|3'.
        const QString par = CdsRel->valueAt(i, empresa).toString() + u'|' + CdsRel->valueAt(i, fonte).toString();
        if (vistos.contains(par))
            continue;
        vistos.insert(par);
        t.ativo += a.value<Decimal>();
        t.passivo += CdsRel->valueAt(i, passivo).value<Decimal>();
    }
    t.resultado = t.ativo - t.passivo;
    return t;
}

void TdmModelo06_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(),
                              u"MODELO 6 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - SUPERÁVIT"_s);
    m.titulo285(u"QUADRO A.4 - MODELO 6 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - SUPERÁVIT"_s,
                u"MODELO 6 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - SUPERÁVIT"_s);
    abreDados();
    // The totals are computed here, not summed by the layout from the rows, since repeated
    // balances would be counted again.
    const Totais t = totais();
    m.texto(u"ppTotalAtivo"_s, anexos::valor285(QVariant::fromValue(t.ativo)));
    m.texto(u"ppTotalPassivo"_s, anexos::valor285(QVariant::fromValue(t.passivo)));
    m.texto(u"ppTotalResultado"_s, anexos::valor285(QVariant::fromValue(t.resultado)));
    m.moldura285();
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRel);
    m.pipeline(&rel);
    m.imprime(parent);
    CdsRel->close();
    CdsCondia_KVO->close();
}

TFrmModelo06_D285::TFrmModelo06_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 06 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - SUPERÁVIT"_s, contexto, parent)
{
    setObjectName(u"FrmModelo06_D285"_s);
}

TFrmModelo06_D285::~TFrmModelo06_D285() = default;

bool TFrmModelo06_D285::imprime()
{
    return anexos::imprimeModulo(this, _dmModelo06_D285);
}

namespace {

// Nothing else here uses this object; constructing it during static initialisation is what passes
// the form on under its class name.
const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo06_D285>(u"TFrmModelo06_D285"_s)};

} // namespace

} // namespace kvo
