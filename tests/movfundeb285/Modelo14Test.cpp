// The FUNDEB financial movement of deliberation 285 (model 14) on rows of
// its own, keys 5501 to 5510: two FUNDEB bank accounts of the city hall
// (entity 1), one of another source, and a FUNDEB account of the chamber
// (entity 2).
#include "app/demo/UsuariosDemo.h"
#include "core/Decimal.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/d285/TdmModelo14_D285.h"
#include "reports/engine/PdfOutput.h"
#include "reports/engine/ReportRenderer.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "widgets/TEvDateEdit.h"

#include <QTreeWidget>

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Loads a small set of bank accounts, receipts and payments whose results can be worked out by
// hand, then checks model 14 at two levels. The tests of the data module set Contexto, call
// CriaLinhas and then CalculaValores, and read the lines back through valores and campos. The
// tests of the print go through the form or the catalogue item and read the text of the PDF that
// the last print left in pdf. Several rows are decoys that must reach no line, or only the book
// balance, so a filter that is too loose shows up as a changed amount.
class Modelo14Test : public test::TesteModelos
{
protected:
    // The rows go in after the base fixture's own SetUp. Signatures are prepared here for entities
    // 0 and 1 only; a test that prints for entity 2 adds its own.
    void SetUp() override
    {
        TesteModelos::SetUp();
        assinaturasDe(u"0"_s);
        assinaturasDe(u"1"_s);
        // The ten receipt amounts all differ, so a receipt that lands on the wrong line changes a
        // total recognisably. Two kinds of mismatch are built in. A FUNDEB sheet received into
        // F5503 (800) is left out because the account is of another source. A sheet of another
        // source received into F5501 (9) is on no line of receipts, yet still moves that account's
        // balance.
        const char *linhas[] = {
            // Accounts: F5501 and F5502 FUNDEB (city hall), F5503 another
            // source, F5504 FUNDEB of the chamber.
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, SALDOINICIAL) VALUES ('F5501', 1, '001', 1000)",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, SALDOINICIAL) VALUES ('F5502', 1, '001', 0)",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, SALDOINICIAL) VALUES ('F5503', 1, '001', 0)",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, SALDOINICIAL) VALUES ('F5504', 2, '001', 500)",
            "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONTE_STN) VALUES ('F5501', 1, '1.116.0060')",
            "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONTE_STN) VALUES ('F5502', 1, '1.117.0040')",
            "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONTE_STN) VALUES ('F5503', 1, '1.500.0000')",
            "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONTE_STN) VALUES ('F5504', 1, '1.113.0000')",
            // Their cash-book lines, all of 2026.
            "INSERT INTO ORDCAI (NLANC, CONTA, CONTAD, DTLAN, DEBIT, CREDI) VALUES (5501, 'F5501', 1, '2026-01-02', 0, "
            "1)",
            "INSERT INTO ORDCAI (NLANC, CONTA, CONTAD, DTLAN, DEBIT, CREDI) VALUES (5502, 'F5502', 1, '2026-03-01', 0, "
            "1)",
            "INSERT INTO ORDCAI (NLANC, CONTA, CONTAD, DTLAN, DEBIT, CREDI) VALUES (5503, 'F5503', 1, '2026-01-05', 0, "
            "1)",
            "INSERT INTO ORDCAI (NLANC, CONTA, CONTAD, DTLAN, DEBIT, CREDI) VALUES (5504, 'F5504', 1, '2026-02-01', 0, "
            "1)",
            // Revenue sheets: 5501 FUNDEB transfer, 5502 application (code
            // with dots), 5503 without a code, 5504 extra-budget 2188 with a
            // transfer's code, 5505 another source, 5506 application (code
            // without dots), 5507 the chamber's transfer.
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.3.2.5.55.0.1', 'APLICAÇÃO 5502')",
            "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('13285506', 'APLICAÇÃO 5506')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONTE_STN) VALUES (5501, 1, 'N', '1.7.5.1.50.0.1', "
            "'1.116.0060')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONTE_STN) VALUES (5502, 1, 'N', '1.3.2.5.55.0.1', "
            "'1.116.0060')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONTE_STN) VALUES (5503, 1, 'N', NULL, '1.116.0060')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO_KVO, FONTE_STN) VALUES (5504, 1, 'S', "
            "'1.7.5.1.50.0.1', '218810101', '1.116.0060')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONTE_STN) VALUES (5505, 1, 'N', '1.7.5.1.50.0.1', "
            "'1.500.0000')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONTE_STN) VALUES (5506, 1, 'N', '13285506', "
            "'1.117.0040')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONTE_STN) VALUES (5507, 2, 'N', '1.7.5.1.50.0.1', "
            "'1.113.0000')",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (5501, 5501, '2025-12-15', 200, "
            "'F5501', 1)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (5502, 5501, '2026-01-01', 3000, "
            "'F5501', 1)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (5503, 5502, '2026-02-10', 25, "
            "'F5501', 1)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (5504, 5503, '2026-03-10', 70, "
            "'F5501', 1)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (5505, 5504, '2026-04-10', 150, "
            "'F5501', 1)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (5506, 5505, '2026-05-10', 9, "
            "'F5501', 1)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (5507, 5501, '2027-01-05', 500, "
            "'F5501', 1)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (5508, 5506, '2026-06-01', 5, "
            "'F5502', 1)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (5509, 5501, '2026-02-01', 800, "
            "'F5503', 1)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (5510, 5507, '2026-07-01', 40, "
            "'F5504', 1)",
            // Expense sheets: 5501 budget, 5502 carried-over (3211), 5503
            // consignment (2188), 5504 budget of another source.
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, FONTE_STN) VALUES (5501, 1, 'N', '3319011', "
            "'1.116.0060')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, FONTE_STN) VALUES (5502, 1, 'S', '321110101', "
            "'1.116.0060')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO_KVO, FONTE_STN) VALUES (5503, 1, 'S', '218810101', "
            "'1.116.0060')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, FONTE_STN) VALUES (5504, 1, 'N', '3319011', "
            "'1.500.0000')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5501, 5501, 5501, "
            "'2025-12-01', 5000, '1.116.0060')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (5502, 5502, 5502, '2026-01-10', 300)",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (5503, 5503, 5503, '2026-01-10', 100)",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (5504, 5504, 5504, '2026-01-10', 50)",
            "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, CONTA, VALOR, DTLAN) VALUES (5501, 5501, 'F5501', 1200, "
            "'2026-03-15')",
            "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, CONTA, VALOR, DTLAN) VALUES (5502, 5502, 'F5501', 300, "
            "'2026-04-20')",
            "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, CONTA, VALOR, DTLAN) VALUES (5503, 5503, 'F5502', 100, "
            "'2026-05-20')",
            "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, CONTA, VALOR, DTLAN) VALUES (5504, 5504, 'F5501', 50, "
            "'2026-06-20')",
            "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, CONTA, VALOR, DTLAN) VALUES (5505, 5501, 'F5503', 77, "
            "'2026-03-16')",
            "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, CONTA, VALOR, DTLAN) VALUES (5506, 5501, 'F5501', 100, "
            "'2025-12-20')",
        };
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on half
        // the rows; the failing statement is printed. The text is decoded as UTF-8 because some
        // names carry accents.
        for (const char *l : linhas)
            ASSERT_TRUE(ExecutaComando(QString::fromUtf8(l))) << l;
    }

    // Adds both region flags to the base fixture's context, so the tests that build a module or a
    // form directly share the same settings.
    static anexos::ContextoImpressao contexto(const QDate &inicio, const QDate &fim, int empresa)
    {
        anexos::ContextoImpressao c = periodo(inicio, fim, empresa);
        c.RegiaoESQ = true;
        c.RegiaoDIR = true;
        return c;
    }

    using Valores = std::array<double, 14>;

    // The fourteen values by line, in the order of their IDs; NaN for an
    // empty one.
    static Valores valores(TdmModelo14_D285 &m)
    {
        // Starts at zero, not NaN, so a line missing from the dataset reads as 0 and can be told
        // from a line that exists with an empty value.
        Valores v{};
        data::ClientDataSet &r = *m.CdsRelatorio;
        // Walks the dataset with its own cursor and leaves it at the end, so a caller that wants a
        // certain row afterwards has to position it again.
        for (r.first(); !r.eof(); r.next()) {
            const data::Field &f = r.fieldByName(u"VALOR"_s);
            // IDs count from 1 and the array from 0: line XIII has ID 13 and goes to v[12]. The ID
            // is used as an index directly, so it must lie between 1 and 14.
            v[std::size_t(r.fieldByName(u"ID"_s).asInteger() - 1)] =
                f.isNull() ? std::numeric_limits<double>::quiet_NaN() : f.asDecimal().toDouble();
        }
        return v;
    }

    // Joins the roman number and the text of each line, as in "I Saldo Financeiro ...". Unlike
    // valores, it follows the order of the rows and not their ID, so linhas[12] is line XIII only
    // while the dataset is sorted by line. Nothing is trimmed.
    static QStringList campos(TdmModelo14_D285 &m)
    {
        QStringList r;
        for (m.CdsRelatorio->first(); !m.CdsRelatorio->eof(); m.CdsRelatorio->next())
            r << m.CdsRelatorio->fieldByName(u"CAMPO_NUMERO"_s).asString() + u' ' +
                     m.CdsRelatorio->fieldByName(u"CAMPO"_s).asString();
        return r;
    }

    // The whole print as one string with runs of blanks and line breaks reduced to one space, so a
    // search also finds text that wraps over two printed lines.
    QString lido() const { return textoImpresso().simplified(); }
    // The print's lines as laid out, blanks simplified.
    QStringList linhasImpressas() const
    {
        // Keeping the layout puts a label and its amount on the same line, which lets a test look
        // for both as one string. Blank lines are dropped.
        QStringList r;
        for (const QString &l : test::pdfText(pdf, true).split(u'\n'))
            if (!l.trimmed().isEmpty())
                r << l.simplified();
        return r;
    }
};

// Each line against the rows, for the year and for the second quarter.
TEST_F(Modelo14Test, EachLineAgainstTheRows)
{
    struct Caso
    {
        QDate inicio, fim;
        int empresa;
        Valores esperado;
        // The opening text carries the day before the period starts and the closing text the day
        // it ends: a period from 01/04/2026 gives 31/03/2026 in line I.
        const char *abertura, *fechamento;
    };
    const Caso casos[] = {
        {QDate(2026, 1, 1),
         QDate(2026, 12, 31),
         1,
         {
             // I at the end of 31/12/2025: F5501 1000 + 200 - 100; F5502 0; F5504 500
             // (the receipt of 01/01/2026 is not here but in II).
             1600,
             // II: 3000 (01/01) + 70 (no revenue code) + 40 (the chamber); the
             // 2188 receipt of 150 only in IV, 9 of another source and 800 into
             // F5503 nowhere, 500 of 2027 outside the period.
             3110,
             // III: 25 (1.3.2.5...) + 5 (1328...).
             30,
             150,                    // IV: the extra-budget 2188 receipt
             0,                      // V
             1600 + 3110 + 30 + 150, // VI = 4890
             1200,                   // VII: the budget sheet; 77 from F5503 nowhere, 100 of 2025 outside
             300,                    // VIII: the 3211 sheet
             100,                    // IX: the 2188 sheet
             0,                      // X
             1600,                   // XI = 1200 + 300 + 100
             3290,                   // XII = 4890 - 1600
             3249, // XIII, book balances at 31/12/2026: F5501 1000 + 3454 - 1650 = 2804, F5502 -95, F5504 540
             41,   // XIV = 3290 - 3249: the other source's payment 50 less its receipt 9
         },
         "I Saldo Financeiro Conciliado (contábil) do Exercício Anterior (31/12/2025)",
         "XIII Saldo Financeiro Conciliado (contábil) registrado em 31/12/2026 "},
        {QDate(2026, 4, 1),
         QDate(2026, 6, 30),
         0,
         {
             // I at 31/03/2026: F5501 1000 + 3295 - 1300 = 2995; F5502 0; F5504 500.
             3495,
             0,   // II: none in the quarter
             5,   // III: the 1328 receipt of June
             150, // IV
             0,
             3495 + 5 + 150, // VI = 3650
             0,              // VII: the budget payment is of March
             300,            // VIII
             100,            // IX
             0,              // X
             400,            // XI
             3250,           // XII = 3650 - 400
             3209,           // XIII at 30/06/2026: F5501 2804, F5502 -95, F5504 500 (its receipt is of July)
             41,             // XIV = 3250 - 3209
         },
         "I Saldo Financeiro Conciliado (contábil) do Exercício Anterior (31/03/2026)",
         "XIII Saldo Financeiro Conciliado (contábil) registrado em 30/06/2026 "},
    };
    for (const Caso &c : casos) {
        // A new module for each case, so no line or account list is carried over from the period
        // before.
        TdmModelo14_D285 m;
        m.Contexto = contexto(c.inicio, c.fim, c.empresa);
        // The lines have to exist before CalculaValores can give them their values.
        m.CriaLinhas();
        ASSERT_TRUE(m.CalculaValores(c.inicio, c.fim));
        // Comparing doubles exactly works here because all the amounts are whole numbers. An empty
        // value would arrive as NaN, which equals nothing, so it fails the comparison too.
        EXPECT_EQ(valores(m), c.esperado) << s(c.fim.toString());
        // F5503 has a cash-book line in the period as well, but its source 1.500.0000 keeps it off
        // the list.
        EXPECT_EQ(m.CdsContas->fieldByName(u"CONTAS"_s).asString(), u"F5501, F5502, F5504"_s);
        const QStringList linhas = campos(m);
        // Fatal on purpose of the indexes below: with fewer than 14 lines, linhas[12] could be out
        // of range.
        ASSERT_EQ(linhas.size(), 14);
        EXPECT_EQ(s(linhas[0]), c.abertura);
        // The expected closing text ends in a blank because campos does not trim; the same line in
        // the printed test has none, since printed lines are simplified.
        EXPECT_EQ(s(linhas[12]), c.fechamento);
    }
}

// A list of accounts longer than any fixed text: every account is listed
// and counted.
TEST_F(Modelo14Test, AnyNumberOfAccounts)
{
    QStringList contas{u"F5501"_s, u"F5502"_s, u"F5504"_s};
    // Adds 95 accounts, 5505 to 5599. Their names start with "FU" and so sort after "F5504", which
    // makes the order of insertion in contas also the alphabetical order the list is compared
    // with.
    for (int n = 5505; n <= 5599; ++n) {
        const QString conta = u"FUNDEB-%1"_s.arg(n);
        contas << conta;
        ASSERT_TRUE(ExecutaComando(
            u"INSERT INTO DESCON (CONTA, EMPRESA, BANCO, SALDOINICIAL) VALUES (:C, 1, '001', 1)"_s, {{u"C"_s, conta}}));
        ASSERT_TRUE(
            ExecutaComando(u"INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONTE_STN) VALUES (:C, 1, '1.116.0060')"_s,
                           {{u"C"_s, conta}}));
        // The cash-book line is what makes the account count as moved. Its CREDI of 1 enters no
        // balance: line XIII is expected to rise by 95, the sum of the openings alone.
        ASSERT_TRUE(ExecutaComando(u"INSERT INTO ORDCAI (NLANC, CONTA, CONTAD, DTLAN, DEBIT, CREDI) "
                                   "VALUES (:N, :C, 1, '2026-01-02', 0, 1)"_s,
                                   {{u"N"_s, n}, {u"C"_s, conta}}));
    }
    TdmModelo14_D285 m;
    m.Contexto = contexto(QDate(2026, 1, 1), QDate(2026, 12, 31), 1);
    m.CriaLinhas();
    ASSERT_TRUE(m.CalculaValores(m.Contexto.Inicio, m.Contexto.Fim));
    const QString lista = m.CdsContas->fieldByName(u"CONTAS"_s).asString();
    // The three fixture accounts take 19 characters with their separators, and each new one adds
    // 13 (11 for the name, 2 for the comma and blank): 19 + 95 * 13 = 1254.
    EXPECT_GT(lista.size(), 1024);
    EXPECT_EQ(lista, contas.join(u", "_s));
    const Valores v = valores(m);
    EXPECT_EQ(v[0], 1600 + 95) << "each new account's opening 1,00";
    EXPECT_EQ(v[12], 3249 + 95);
    // The new openings raise line I, and through it VI and XII, by the same 95 as line XIII, so
    // the difference stays 50 - 9 = 41.
    EXPECT_EQ(v[13], 41);
}

// Printed from its catalogue item through the option form: every line, the
// accounts, the title, the note and the declaration; the totals bold.
TEST_F(Modelo14Test, PrintedFromTheCatalogueItem)
{
    // Looks the item up by its form's name, so the test does not depend on the item's place in the
    // catalogue. A negative index stops the test before it is used to choose an item.
    const int indice = posicao(anexos::itens285_2018(), u"TFrmModelo14_D285"_s);
    ASSERT_GE(indice, 0);
    std::vector<report::Page> paginas;
    // Replaces the print hook to keep the rendered pages as well as the PDF: fonts and frames are
    // checked on the pages, text on the file. The hook refers to the local paginas, so it may be
    // called only while this test body runs. Raising impressos both numbers the PDF and counts the
    // print.
    anexos::impressaoModelos() = [this, &paginas](report::Report &r, QWidget *) {
        paginas = report::ReportRenderer::renderAll(r);
        pdf = pasta.filePath(u"modelo14_%1.pdf"_s.arg(++impressos));
        const auto res = report::writePdf(r, pdf);
        ASSERT_TRUE(res.ok) << s(res.error);
    };
    auto g = abre<TFrmAnexos285>();
    // The period has to be typed in before the item is printed, as the title, the opening date and
    // the figures all follow from it.
    g->DtInicio->setDateText(u"01/01/2026"_s);
    g->DtFim->setDateText(u"31/12/2026"_s);
    QString formulario;
    imprimeItem(g->List285_2018, indice, 0, &formulario);
    // When nothing was printed, the messages shown to the user usually hold the reason, so they
    // are added to the failure. Fatal because the text read next comes from the PDF of this print.
    ASSERT_EQ(impressos, 1) << s(mensagens.texts().join(u'|'));
    EXPECT_EQ(formulario, u"FrmModelo14_D285"_s);
    const QStringList t = linhasImpressas();
    // Each string must equal a whole printed line, not just part of one, so an amount beside the
    // wrong label fails. The order of the lines on the page is not checked.
    for (const char *esperado : {
             "QUADRO D.3 - MODELO 14 - FUNDEB",
             "Período: 01/01/2026 até 31/12/2026",
             "Conta Bancária: F5501, F5502, F5504",
             "Movimentação Financeira",
             "I Saldo Financeiro Conciliado (contábil) do Exercício Anterior (31/12/2025) 1.600,00",
             "ENTRADAS",
             "II Recursos Recebidos do FUNDEB 3.110,00",
             "III Receitas de Aplicações Financeiras 30,00",
             "IV Créditos Referentes a Consignações (se for o caso) 150,00",
             "V Outros Créditos (especificar em Nota Explicativa) 0,00",
             "VI Total dos Recursos Financeiros (I+II+III+IV+V) 4.890,00",
             "SAÍDAS",
             "VII Despesa Orçamentária Paga Exclusivamente com Recursos do FUNDEB 1.200,00",
             "VIII Restos a Pagar pagos Exclusivamente com Recursos do FUNDEB 300,00",
             "IX Consignações Pagas Exclusivamente com Recursos do FUNDEB (se for o caso) 100,00",
             "X Outros Débitos (especificar em Nota Explicativa) 0,00",
             "XI Total de Despesas Pagas (VII+VIII+IX+X) 1.600,00",
             "XII Saldo Financeiro Apurado (VI-XI) 3.290,00",
             "XIII Saldo Financeiro Conciliado (contábil) registrado em 31/12/2026 3.249,00",
             "XIV Diferença Apurada (caso ocorra apresentar razões em Nota Explicativa) (XII-XIII) 41,00",
             "Obs.: devem ser anexados os documentos contábeis relativos aos itens IV, V, VII, VIII, IX, X, XIV",
             "Declaro que os valores acima descritos guardam paridade com o constante nos registros contábeis.",
             "SÃO JOÃO DO VALE/QV, 31 de dezembro de 2026.",
             "ANA PAULA REIS CARLOS CONTADOR",
         })
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << s(t.join(u'\n'));

    ASSERT_EQ(paginas.size(), 1u);
    int molduras = 0;
    // Counts the rectangles on the page but not their places; which lines are totals is checked
    // through the bold numbers below.
    for (const report::PageItem &i : paginas[0].items)
        molduras += i.kind == report::PageItem::Kind::Rect ? 1 : 0;
    for (const char *numero : {"I", "II", "V", "VI", "VII", "XI", "XII", "XIII", "XIV"}) {
        // Finds the item by the line's roman number; the null check must be fatal because the font
        // is read through the pointer.
        const report::PageItem *item = test::findText(paginas[0], QString::fromUtf8(numero));
        ASSERT_NE(item, nullptr) << numero;
        // A string_view compares the characters; comparing the const char pointers with == would
        // compare addresses.
        const std::string_view n(numero);
        // One comparison covers both directions: the four totals must be bold and the others in
        // the list must not. XIII is a balance too, but is expected in plain type.
        EXPECT_EQ(item->font.bold(), n == "VI" || n == "XI" || n == "XII" || n == "XIV") << numero;
    }
    EXPECT_EQ(molduras, 4) << "the frames of VI, XI, XII and XIV alone";
}

// One entity chosen: only the header changes (the chamber's own name and
// tax number; the client's name and none when consolidated).
TEST_F(Modelo14Test, OneEntityChangesOnlyTheHeader)
{
    // SetUp prepares signatures only for entities 0 and 1, and this test prints for entity 2.
    assinaturasDe(u"2"_s);
    for (int empresa : {0, 2}) {
        // Builds the form directly with its context, without the catalogue and the option form.
        // Each pass prints again, so lido and linhasImpressas read the PDF of the current entity.
        TFrmModelo14_D285 form(contexto(QDate(2026, 1, 1), QDate(2026, 12, 31), empresa), nullptr);
        ASSERT_TRUE(form.imprimeAgora()) << s(mensagens.texts().join(u'|'));
        const QString t = lido();
        EXPECT_TRUE(t.contains(u"Conta Bancária: F5501, F5502, F5504"_s)) << s(t);
        EXPECT_TRUE(linhasImpressas().contains(
            u"XIV Diferença Apurada (caso ocorra apresentar razões em Nota Explicativa) (XII-XIII) 41,00"_s))
            << s(t);
        // Comparing with the condition checks presence and absence at once: the chamber's name
        // must be there for entity 2 and must be missing for entity 0.
        EXPECT_EQ(t.contains(u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s), empresa == 2) << s(t);
        EXPECT_EQ(t.contains(u"11.222.333/0001-81"_s), empresa == 2) << s(t);
        EXPECT_EQ(t.contains(u"PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE"_s), empresa == 0) << s(t);
    }
}

// Only the accounts of the entities the user may see; none at all gives a
// message and no print.
TEST_F(Modelo14Test, OnlyTheEntitiesTheUserMaySee)
{
    // The last argument lists the entities the user may see. The user is stored first and then
    // logged in, as the account list depends on who is logged in.
    gravaUsuarioDemo(*dm->Conexao, u"CAMARA"_s, u"4444"_s, u"SNN"_s, {2});
    entra(u"CAMARA"_s, u"4444"_s);
    {
        TdmModelo14_D285 m;
        m.Contexto = contexto(QDate(2026, 1, 1), QDate(2026, 12, 31), 2);
        m.CriaLinhas();
        ASSERT_TRUE(m.CalculaValores(m.Contexto.Inicio, m.Contexto.Fim));
        // Here the list does shrink to one account, although choosing entity 2 as a user who sees
        // more leaves all three: the user's rights narrow it, not the entity in the context.
        EXPECT_EQ(m.CdsContas->fieldByName(u"CONTAS"_s).asString(), u"F5504"_s);
        // F5504 alone: opening 500, the chamber's receipt 40, no payment.
        EXPECT_EQ(valores(m), (Valores{500, 40, 0, 0, 0, 540, 0, 0, 0, 0, 0, 540, 540, 0}));
    }
    // The fixture gives entity 3 no account. The period itself has movement, so the message
    // asserted below comes from what this user may see and not from the dates.
    gravaUsuarioDemo(*dm->Conexao, u"FUNDO"_s, u"5555"_s, u"SNN"_s, {3});
    entra(u"FUNDO"_s, u"5555"_s);
    TFrmModelo14_D285 form(contexto(QDate(2026, 1, 1), QDate(2026, 12, 31), 3), nullptr);
    EXPECT_FALSE(form.imprimeAgora());
    EXPECT_EQ(impressos, 0);
    EXPECT_TRUE(mensagens.texts().join(u'|').contains(TdmModelo14_D285::semContas(QDate(2026, 12, 31))))
        << s(mensagens.texts().join(u'|'));
    // Leaves ADMIN logged in again. An ASSERT that fails earlier in the body returns before this
    // line.
    entra(u"ADMIN"_s, QString());
}

// No FUNDEB bank account moved up to the period's end: a message, nothing
// printed, and every value left empty.
TEST_F(Modelo14Test, WithoutAFundebAccountNothingPrints)
{
    // F5501 has a receipt and a payment in December 2025, yet it does not count as moved: its
    // first cash-book line is of 02/01/2026. Movement is therefore judged by the cash book and not
    // by receipts or payments.
    const auto c = contexto(QDate(2025, 1, 1), QDate(2025, 12, 31), 1);
    TdmModelo14_D285 m;
    m.Contexto = c;
    m.CriaLinhas();
    EXPECT_FALSE(m.CalculaValores(c.Inicio, c.Fim));
    // Since valores starts from zeros, this also proves that all fourteen lines exist and are
    // empty, not merely missing.
    for (double v : valores(m))
        EXPECT_TRUE(std::isnan(v));
    const QStringList linhas = campos(m);
    // The line texts are filled in even though the calculation returned false, with the day before
    // 01/01/2025 as the opening date.
    EXPECT_EQ(s(linhas[0]), "I Saldo Financeiro Conciliado (contábil) do Exercício Anterior (31/12/2024)");

    // The same context through the form: the failed calculation must end in a message to the user,
    // with impressos still at 0.
    TFrmModelo14_D285 form(c, nullptr);
    EXPECT_FALSE(form.imprimeAgora());
    EXPECT_EQ(impressos, 0);
    EXPECT_TRUE(mensagens.texts().join(u'|').contains(
        u"Nenhuma conta bancária do FUNDEB com movimento até 31/12/2025 nas entidades que o usuário pode ver."_s))
        << s(mensagens.texts().join(u'|'));
}

} // namespace
