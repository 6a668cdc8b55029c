// The financial trial balances of deliberation 285 (models 11 C.4, 13 and
// 17) on rows of their own: FUNDEB bank and extra-budget sheets of the city
// hall (entity 1) under numbers 4801 to 4804.
#include "app/demo/UsuariosDemo.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/d285/TdmBalancete_D285.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/support/Modal.h"

#include <QDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <string_view>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Adds a small set of hand-written rows on top of the base fixture, chosen so that the totals can
// be worked out on paper. The tests check the data modules' figures and the text of the printed
// reports against the same rows.
class BalancetesTest : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
        assinaturasDe(u"1"_s);
        // The rows differ on purpose in what should count. B4801 and B4802 carry different codes
        // in DESCON but the same 111110601 in DESCON_DETALHE, and the report shows them as one
        // line of 740, so the detail's code is the one used. B4803 has another source, and its 999
        // must appear nowhere.
        const char *linhas[] = {
            // Two FUNDEB bank details and one of another source.
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO_KVO) VALUES ('B4801', 1, '001', '111110601')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO_KVO) VALUES ('B4802', 1, '001', '111110602')",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO_KVO) VALUES ('B4803', 1, '001', '111110603')",
            "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KVO, FONTE_STN) VALUES ('B4801', 1, '111110601', "
            "'1.113.0000')",
            "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KVO, FONTE_STN) VALUES ('B4802', 1, '111110601', "
            "'1.116.0060')",
            "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KVO, FONTE_STN) VALUES ('B4803', 1, '111110603', "
            "'1.500.0000')",
            "INSERT INTO ORDCAI (NLANC, CONTA, CONTAD, DTLAN, DEBIT, CREDI) VALUES (4801, 'B4801', 1, '2026-03-01', "
            "300, 1000)",
            "INSERT INTO ORDCAI (NLANC, CONTA, CONTAD, DTLAN, DEBIT, CREDI) VALUES (4802, 'B4802', 1, '2026-03-02', "
            "0, 40)",
            "INSERT INTO ORDCAI (NLANC, CONTA, CONTAD, DTLAN, DEBIT, CREDI) VALUES (4803, 'B4803', 1, '2026-03-01', "
            "0, 999)",
            // Consignments on two court accounts, and a 113 sheet.
            "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO_KVO) VALUES (4801, 1, 'CONSIG A', '218810101')",
            "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO_KVO) VALUES (4802, 1, 'CONSIG B', '218820101')",
            "INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO_KVO) VALUES (4803, 1, 'DEPOSITO', '113510101')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, BALCO_KVO, FONTE_STN) VALUES (4801, 1, 'S', "
            "4801, '218810101', '1.113.0000')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, BALCO_KVO, FONTE_STN) VALUES (4802, 1, 'S', "
            "4802, '218820101', '1.113.0000')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA, BALCO_KVO, FONTE_STN) VALUES (4803, 1, 'S', "
            "4803, '113510101', '1.113.0000')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA) VALUES (4801, 1, 'S', 4801)",
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA) VALUES (4802, 1, 'S', 4802)",
            "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FICHA_EXTRA) VALUES (4803, 1, 'S', 4803)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (4801, 4801, '2026-03-05', 120)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (4802, 4802, '2026-06-10', 80)",
            "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (4803, 4803, '2026-03-05', 50)",
            // A FUNDEB commitment of May, not liquidated.
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, FONTE_STN) VALUES (4804, 1, 'N', '3319011', "
            "'1.113.0000')",
            "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (4804, 4804, 4804, '2026-05-01', 500)",
        };
        // Stops at the first refused statement and prints it. A fatal failure in SetUp keeps the
        // test body from running, so no total is judged on half the rows.
        for (const char *l : linhas)
            ASSERT_TRUE(ExecutaComando(QString::fromUtf8(l))) << l;
    }

    // The period starts on 1 January 2026 and the caller chooses its last day. That day alone
    // decides which receipts and commitments count, as the April and December cases of model 13
    // show.
    static anexos::ContextoImpressao contexto(const QDate &fim, int empresa = 1)
    {
        anexos::ContextoImpressao c = periodo(QDate(2026, 1, 1), fim, empresa);
        c.RegiaoESQ = true;
        c.RegiaoDIR = true;
        return c;
    }

    // Runs of blanks and line breaks become single spaces, so an expected text such as "111110601
    // 740,00" matches a label and its value however far apart they were printed.
    QString lido() const { return textoImpresso().simplified(); }
};

// Deficit and surplus of model 13 on the rows above.
TEST_F(BalancetesTest, Model13DeficitAndSurplusAgainstTheRows)
{
    struct Caso
    {
        QDate fim;
        double ativo, passivo, deficit, superavit;
        double consignacoes, naoProcessados;
        const char *resumo;
    };
    const Caso casos[] = {
        // Year: banks 1000 - 300 + 40 = 740; the 113 sheet's 50 enters negated: 690.
        // Liabilities: consignments 120 + 80 = 200 (both court accounts), the
        // commitment of May not liquidated 500: 700. Deficit 700 - 690 = 10.
        {QDate(2026, 12, 31), 690, 700, 10, 0, 200, 500, "DÉFICIT: 10,00 SUPERÁVIT: 0,00 TOTAL: 700,00 TOTAL: 700,00"},
        // April: the same assets; only consignment A's 120 (B's 80 is of June);
        // the commitment is of May. Surplus 690 - 120 = 570.
        {QDate(2026, 4, 30), 690, 120, 0, 570, 120, 0, "DÉFICIT: 0,00 SUPERÁVIT: 570,00 TOTAL: 690,00 TOTAL: 690,00"},
    };
    for (const Caso &c : casos) {
        TdmModelo13_D285 modulo;
        modulo.Contexto = contexto(c.fim);
        modulo.abreDados();
        EXPECT_DOUBLE_EQ(modulo.FtotalAtivo, c.ativo) << s(c.fim.toString());
        EXPECT_DOUBLE_EQ(modulo.FtotalPassivo, c.passivo) << s(c.fim.toString());
        // The smaller side is raised by the difference so that both totals agree: 690 against 700
        // gives a deficit of 10 and 700 twice, 690 against 120 gives a surplus of 570 and 690
        // twice.
        const auto r = TdmBalancete_D285::resultado(modulo.FtotalAtivo, modulo.FtotalPassivo);
        EXPECT_DOUBLE_EQ(r.deficit, c.deficit);
        EXPECT_DOUBLE_EQ(r.superavit, c.superavit);
        EXPECT_DOUBLE_EQ(r.ativo, r.passivo) << "both totals lines show the greater";
        QList<double> linhas;
        // The liabilities come in a fixed order of five lines. Consignments are the third and
        // commitments not liquidated the fourth, and lines without value are still present as 0,
        // so a dropped or swapped line fails even when the total is right.
        for (modulo.CdsPassivo->first(); !modulo.CdsPassivo->eof(); modulo.CdsPassivo->next())
            linhas << modulo.CdsPassivo->fieldByName(u"VALOR"_s).asFloat();
        EXPECT_EQ(linhas, (QList<double>{0, 0, c.consignacoes, c.naoProcessados, 0}));

        // The same period is now printed through the form, which gets its own context. The figures
        // above test the calculation, and the text below tests that they reach the paper in
        // Brazilian number format.
        TFrmModelo13_D285 form(contexto(c.fim), nullptr);
        ASSERT_TRUE(form.imprimeAgora()) << s(mensagens.texts().join(u'|'));
        const QString t = lido();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.resumo))) << c.resumo << "\n" << s(t);
        EXPECT_TRUE(t.contains(u"111110601 740,00"_s)) << s(t);
        EXPECT_TRUE(t.contains(u"113510101 -50,00"_s)) << s(t);
        EXPECT_TRUE(t.contains(u"MODELO 13 - BALANCETE CONTÁBIL"_s));
        EXPECT_FALSE(t.contains(u"111110603"_s)) << "another source's account stays out";
        // Every linked account, none of another source.
        EXPECT_TRUE(t.contains(u"B4801, B4802"_s)) << s(t);
        EXPECT_FALSE(t.contains(u"B4803"_s));
    }
}

TEST_F(BalancetesTest, PrintedFromTheCatalogueItemEachMember)
{
    const auto &itens = anexos::itens285_2021();
    for (const char *classe : {"TFrmModelo13_D285", "TFrmModelo17_D285"}) {
        int indice = -1;
        // The position is looked up by class name, so items may be reordered or added in the
        // catalogue without touching this test. It stays -1 when the class is absent, which the
        // ASSERT turns into a clear failure before the click.
        for (size_t i = 0; i < itens.size(); ++i)
            if (itens[i].classe == QLatin1StringView(classe))
                indice = int(i);
        ASSERT_GE(indice, 0) << classe;
        auto g = abre<TFrmAnexos285>();
        const int antes = impressos;
        // Arranged before the item is clicked, because the click opens a modal form. The function
        // presses print and then dismisses the dialog if printing left it open, so that control
        // returns to the test.
        test::quandoModal([](QWidget *w) {
            w->findChild<QPushButton *>(u"BtnImprimir"_s)->click();
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        });
        clica(g->List285_2021, indice);
        ASSERT_EQ(impressos, antes + 1) << classe << s(mensagens.texts().join(u'|'));
        const QString t = lido();
        EXPECT_TRUE(t.contains(u"DÉFICIT:"_s) && t.contains(u"SUPERÁVIT:"_s)) << s(t);
        // The comparison goes through string_view to compare characters; two plain char pointers
        // would be compared by address.
        if (std::string_view(classe) == "TFrmModelo17_D285") {
            EXPECT_TRUE(t.contains(u"MODELO 17 - BALANCETE DE VERIFICAÇÃO"_s)) << s(t);
            EXPECT_TRUE(t.contains(u"DDO/CONSIGNAÇÕES 0,00"_s)) << s(t);
            EXPECT_FALSE(t.contains(u"Contas Vinculadas:"_s));
        } else {
            EXPECT_TRUE(t.contains(u"Contas Vinculadas:"_s));
        }
    }
}

// A user limited to the chamber (entity 2) sees none of the city hall's rows.
TEST_F(BalancetesTest, OnlyTheEntitiesTheUserMaySee)
{
    // The rows added in SetUp belong to entity 1, while this user may see entity 2 and the context
    // asks for entity 2. Both totals must therefore be 0, and abreDados() has to cope with finding
    // nothing.
    gravaUsuarioDemo(*dm->Conexao, u"LIMITADO"_s, u"4444"_s, u"SNN"_s, {2});
    entra(u"LIMITADO"_s, u"4444"_s);
    TdmModelo13_D285 modulo;
    modulo.Contexto = contexto(QDate(2026, 12, 31), 2);
    modulo.abreDados();
    EXPECT_DOUBLE_EQ(modulo.FtotalAtivo, 0);
    EXPECT_DOUBLE_EQ(modulo.FtotalPassivo, 0);
    // Signs the unrestricted user back in, so the limited session does not outlast this test.
    entra(u"ADMIN"_s, QString());
}

// Equal totals and nothing at all: neither deficit nor surplus.
TEST(BalanceteResultado, EqualAndEmpty)
{
    // Zero stands for a report with no rows and 150 for one that balances. resultado() is static
    // and works on its two arguments, so no fixture or database is needed.
    for (double v : {0.0, 150.0}) {
        const auto r = TdmBalancete_D285::resultado(v, v);
        EXPECT_EQ(r.deficit, 0);
        EXPECT_EQ(r.superavit, 0);
        EXPECT_EQ(r.ativo, v);
        EXPECT_EQ(r.passivo, v);
    }
    // The difference goes to one side and the greater amount to both totals: 100 against 150 is a
    // deficit of 50 with totals of 150, and the reverse is a surplus of 50 with the same totals.
    const auto d = TdmBalancete_D285::resultado(100, 150);
    EXPECT_EQ(d.deficit, 50);
    EXPECT_EQ(d.ativo, 150);
    const auto s = TdmBalancete_D285::resultado(150, 100);
    EXPECT_EQ(s.superavit, 50);
    EXPECT_EQ(s.passivo, 150);
}

} // namespace
