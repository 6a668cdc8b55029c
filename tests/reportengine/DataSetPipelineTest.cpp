/*
 * Renders a report from an in-memory dataset and compares the printed texts in order. The pipeline
 * links the two: the report finds it by name and pulls the rows through it at each rendering, so
 * changes to the dataset show up in the next one.
 */
#include "reports/engine/DataSetPipeline.h"

#include "core/data/ClientDataSet.h"
#include "reports/engine/ReportRenderer.h"
#include "tests/reportengine/ReportTestSupport.h"

#include <gtest/gtest.h>

using namespace kvo::report;
using kvo::data::ClientDataSet;
using kvo::data::FieldDef;
using kvo::data::FieldType;

TEST(DataSetPipeline, ReportsPrintClientDataSets)
{
    ClientDataSet cds;
    cds.setObjectName(QStringLiteral("CdsRelatorio"));
    cds.fieldDefs() = {FieldDef(QStringLiteral("GRUPO"), FieldType::String, 50),
                       FieldDef::decimal(QStringLiteral("ORCADA_ATUAL"), 18, 2)};
    cds.createDataSet();
    // 123456 units with 2 decimals are 1234.56; the -50 below is -0.50.
    cds.appendRecord({QStringLiteral("1.1"), QVariant::fromValue(kvo::Decimal::fromUnits(123456, 2))});
    // The missing value prints as 0,00 because its column sets nullAsZero.
    cds.appendRecord({QStringLiteral("1.2"), QVariant()});
    cds.appendRecord({QStringLiteral("1.3"), QVariant::fromValue(kvo::Decimal::fromUnits(-50, 2))});

    Report report = kvo::test::reportFromXml(R"(<kvoReport version="1" masterPipeline="PipeRel">
 <band kind="detail" height="5">
  <dbText name="txtGrupo" left="0" top="0" width="30" height="5" field="grupo"/>
  <dbText name="txtValor" left="40" top="0" width="40" height="5" field="ORCADA_ATUAL" nullAsZero="true"
          displayFormat="#,0.00;-#,0.00"/>
 </band>
 <band kind="summary" height="5">
  <calc name="calcTotal" left="40" top="0" width="40" height="5" field="ORCADA_ATUAL" displayFormat="#,0.00;-#,0.00"/>
 </band>
</kvoReport>)");
    // The name must equal the masterPipeline of the report, or the detail band would have no rows
    // to follow.
    DataSetPipeline pipe(QStringLiteral("PipeRel"), cds);
    report.addPipeline(&pipe);
    const auto pages = ReportRenderer::renderAll(report);
    ASSERT_EQ(pages.size(), 1u);
    // Texts come row by row, then the total: 1234.56 + nothing - 0.50 = 1234.06. The lower-case
    // field name "grupo" still finds GRUPO.
    EXPECT_EQ(
        kvo::test::pageTexts(pages[0]),
        QStringList({QStringLiteral("1.1"), QStringLiteral("1.234,56"), QStringLiteral("1.2"), QStringLiteral("0,00"),
                     QStringLiteral("1.3"), QStringLiteral("-0,50"), QStringLiteral("1.234,06")}));

    // Filtered out of view, the rows do not print; the sum of no rows is zero.
    cds.setFilter([](const ClientDataSet &) { return false; });
    // Only the dataset changes here; the summary band still prints, so one page remains.
    cds.setFiltered(true);
    EXPECT_EQ(kvo::test::pageTexts(ReportRenderer::renderAll(report).at(0)), QStringList({QStringLiteral("0,00")}));
}
