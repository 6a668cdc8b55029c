/*
 * Runs the education expense report on rows whose sums were worked out by hand, and checks its
 * amounts, its PDF and its form. Fixture goes through the base class; a test then sets a month on
 * a data module, calls monta() or Imprimir(), and compares the rows in CdsRel or the printed text
 * with literal values. The form tests click the print button and read the message boxes gathered
 * in caixas, whose count grows within a test. Changing one amount in Fixture means recomputing the
 * headings that add it up, in the expected tables and in the PDF texts alike.
 */
#include "app/demo/UsuariosDemo.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "reports/TDmDespesasEducacao.h"
#include "reports/TFrmDespesasEducacao.h"
#include "reports/comum/TdmRelatorios.h"
#include "tests/reports/TesteGerencial.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInstalacao.h"

#include <QComboBox>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Every sheet of the demo made extra-budget, so that only these count.
// 9001: nursery, FUNDEB source 1.118, equipment (a capital nature).
// 9002 and 9003: primary, personnel natures of pensions and of salaries.
// 9003 also holds a reservation ("RD"), a commitment referring to it and
// one of no type. 9004: a capital transfer to a non-profit institution,
// committed and liquidated on the period's last day, paid the day after.
// 9005: the previous year's FUNDEB surplus (source 2.112), with a
// reservation. 9006: extra-budget. 9007 to 9009: natures outside the
// totals; free source 1.001 marked for education and unmarked, and the
// administration of secondary schooling.
const char *Fixture = R"(
UPDATE DESDIS SET EXTRA = 'S';
INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.01.00', 'APOSENTADORIAS');
INSERT INTO TABCATEC (CATEC, NOME) VALUES ('4.4.50.42.00', 'AUXÍLIOS');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CFPRO, CATEC, DOTAC, FONTE_STN, TIPO_QIRA) VALUES
  (9001, 1, 'N', '12.365.0003.2101.0001', '4.4.90.52.00', 1000.00, '1.118.0000', 'CR');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CFPRO, CATEC, DOTAC, FONTE_STN, TIPO_QIRA) VALUES
  (9002, 2, 'N', '12.361.0003.2102.0001', '3.1.90.01.00', 400.00, '1.101.0000', 'EF');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CFPRO, CATEC, DOTAC, FONTE_STN, TIPO_QIRA) VALUES
  (9003, 1, 'N', '12.361.0003.2103.0001', '3.1.90.11.00', 600.00, '1.101.0000', 'EF');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CFPRO, CATEC, DOTAC, FONTE_STN, TIPO_QIRA) VALUES
  (9004, 1, 'N', '12.361.0003.2104.0001', '4.4.50.42.00', 250.00, '1.101.0000', 'EF');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CFPRO, CATEC, DOTAC, FONTE_STN, TIPO_QIRA) VALUES
  (9005, 1, 'N', '12.361.0003.2105.0001', '3.3.90.30.00', 300.00, '2.112.0000', 'EF');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CFPRO, CATEC, DOTAC, FONTE_STN, TIPO_QIRA) VALUES
  (9006, 2, 'S', '12.365.0003.2106.0001', '3.1.90.11.00', 5000.00, '1.118.0000', 'CR');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CFPRO, CATEC, DOTAC, FONTE_STN, TIPO_QIRA, TIPO_MSC) VALUES
  (9007, 1, 'N', '12.365.0003.2107.0001', '9.9.99.99.00', 70.00, '1.001.0000', 'CR', 'ED');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CFPRO, CATEC, DOTAC, FONTE_STN, TIPO_QIRA, TIPO_MSC) VALUES
  (9008, 2, 'N', '12.365.0003.2108.0001', '9.9.99.99.00', 30.00, '1.001.0000', 'CR', NULL);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CFPRO, CATEC, DOTAC, FONTE_STN, TIPO_QIRA, TIPO_MSC) VALUES
  (9009, 1, 'N', '12.122.0003.2109.0001', '9.9.99.99.00', 20.00, NULL, 'EM', NULL);
INSERT INTO DESALD (REG, FICHA, DTLAN, VALOR) VALUES (9001, 9001, '2026-02-10', 200.00);
INSERT INTO DESALD (REG, FICHA, DTLAN, VALOR) VALUES (9002, 9001, '2026-03-05', 50.00);
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90011, NULL, 9001, '2026-02-05', 300.00, 'OR');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90012, NULL, 9001, '2026-01-15', 999.00, 'OR');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90013, NULL, 9001, '2026-12-10', 700.00, 'OR');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90021, NULL, 9002, '2026-02-01', 40.00, 'OR');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90031, NULL, 9003, '2026-02-02', 1000.00, 'RD');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90032, 90031, 9003, '2026-02-03', 200.00, 'OR');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90033, NULL, 9003, '2026-02-04', 500.00, NULL);
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90041, NULL, 9004, '2026-02-28', 250.00, 'OR');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90051, NULL, 9005, '2026-12-01', 90.00, 'OR');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90052, NULL, 9005, '2026-02-06', 60.00, 'RD');
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, DATAE, VADEM, TPEM) VALUES (90061, NULL, 9006, '2026-02-06', 777.00, 'OR');
INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (90011, 1, '2026-02-20', 100.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (90012, 1, '2026-01-20', 999.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (90013, 1, '2026-12-15', 200.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (90031, 1, '2026-02-10', 300.00);
INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (90041, 1, '2026-02-28', 250.00);
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, VALOR, DTLAN) VALUES (90011, 90011, 80.00, '2026-02-25');
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, VALOR, DTLAN) VALUES (90013, 90013, 150.00, '2026-12-20');
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, VALOR, DTLAN) VALUES (90031, 90031, 100.00, '2026-02-11');
INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, VALOR, DTLAN) VALUES (90041, 90041, 250.00, '2026-03-01');
COMMIT;
)";

// The UPDATE at the head of Fixture has to stay before the inserts. Run after them, it would turn
// sheets 9001 to 9009 into extra-budget ones too, and the expected amounts would vanish from the
// report.
class DespesasEducacaoTest : public test::TesteGerencial
{
protected:
    // The script is decoded as UTF-8 because it holds accented text such as AUXÍLIOS.
    DespesasEducacaoTest()
        : TesteGerencial(QString::fromUtf8(Fixture))
    {}
    // Sets the period straight on the module, with no form involved. The dates, the two-digit
    // month and the printed caption are separate fields, so all of them have to describe the same
    // month.
    static void mes(TDmDespesasEducacao &m, int mes, const char *periodo)
    {
        m.Tela.DataIni = QDate(2026, mes, 1);
        // Stepping to the next month and back one day gives the last day without a table of month
        // lengths: 1 February 2026 becomes 1 March, then 28 February. December passes through 1
        // January 2027 and ends on the 31st.
        m.Tela.DataFim = QDate(2026, mes, 1).addMonths(1).addDays(-1);
        // Padded to two digits, so 2 becomes "02", the text the MES column is expected to carry.
        m.Tela.Mes = u"%1"_s.arg(mes, 2, 10, QChar(u'0'));
        m.Tela.PeriodoRel = QString::fromUtf8(periodo);
    }
    // Each line by its code: "initial|updated|committed|liquidated|paid|not processed".
    static QMap<int, QString> valores(TDmDespesasEducacao &m)
    {
        // Keyed by code, so a code that came twice would leave a single entry. The February test
        // therefore checks the number of entries as well as their values.
        QMap<int, QString> r;
        auto &p = m.CdsRel;
        // p refers to the module's own data set, not to a copy. The loop leaves it at its end, so
        // a later pass has to start with first() again.
        for (p.first(); !p.eof(); p.next()) {
            QStringList l;
            // The order here is the order of the amounts in every expected string. Amounts are
            // compared as text, so the number of decimals matters: "0" would not match "0.00".
            for (const char *c : {"DOT_INICIAL", "DOT_ATUAL", "DEMP_ACUMULADA", "DLIQ_ACUMULADA", "DPAG_ACUMULADA",
                                  "RP_NAO_PROCESSADO"})
                l << p.value(p.fieldIndex(QString::fromLatin1(c))).value<Decimal>().toString();
            r.insert(p.value(u"codigo"_s).toInt(), l.join(u'|'));
        }
        return r;
    }
};

// What a line without any expense must show, in the column order of valores().
const QString Zero = u"0.00|0.00|0.00|0.00|0.00|0.00"_s;

} // namespace

// Budget changes add up to the period's last day, while commitments, liquidations and payments
// count only when dated inside the month. For sheet 9001 the updated budget is 1000.00 + 200.00 =
// 1200.00, without the 50.00 of 5 March. Its commitment is the 300.00 of 5 February, without the
// 999.00 of 15 January, though the columns are named as accumulated.
TEST_F(DespesasEducacaoTest, FebruaryLinesAndHeadingSums)
{
    TDmDespesasEducacao m;
    mes(m, 2, "02 - Fevereiro");
    // An empty text from monta() means success, anything else is the message of a refusal. The
    // test stops here on failure, since the rows read below would mean nothing.
    ASSERT_EQ(m.monta(), QString());

    const QString creche = u"1000.00|1200.00|300.00|100.00|80.00|0.00"_s;
    // The nursery sheet plus the 300.00 budget of surplus sheet 9005: 1000.00 + 300.00 initial and
    // 1200.00 + 300.00 updated. The surplus's reservation of 60.00 stays out, so the committed
    // amount is still 300.00.
    const QString fundeb = u"1300.00|1500.00|300.00|100.00|80.00|0.00"_s;
    const QMap<int, QString> esperado{
        // One nursery sheet of source 1.118 counts in 36, 45, 48, 49 and 50
        // (its nature is capital) and, of 95 to 101, only in 101.
        {32, fundeb},
        {33, fundeb},
        {34, fundeb},
        {35, creche},
        {36, creche},
        {44, creche},
        {45, creche},
        {48, creche},
        {49, creche},
        {50, creche},
        {101, creche},
        // The surplus counts the reservation; line 98 does not.
        // The surplus of a FUNDEB source of any class ("_.112%") is also a
        // primary-school FUNDEB expense.
        {38, u"300.00|300.00|0.00|0.00|0.00|0.00"_s},
        {54, u"300.00|300.00|60.00|0.00|0.00|0.00"_s},
        {55, u"300.00|300.00|60.00|0.00|0.00|0.00"_s},
        {56, u"300.00|300.00|60.00|0.00|0.00|0.00"_s},
        {98, u"300.00|300.00|0.00|0.00|0.00|0.00"_s},
        // Without the reservation and the commitment referring to it; the
        // reservation's liquidation and payment count.
        {95, u"600.00|600.00|500.00|300.00|100.00|0.00"_s},
        {96, u"400.00|400.00|40.00|0.00|0.00|0.00"_s},
        // The period's last day counts; the next day's payment does not.
        {100, u"250.00|250.00|250.00|250.00|0.00|0.00"_s},
        // Free resources count as education taxes only when marked so; a
        // null mark is another mark.
        {58, u"70.00|70.00|0.00|0.00|0.00|0.00"_s},
        {59, u"70.00|70.00|0.00|0.00|0.00|0.00"_s},
        {60, u"70.00|70.00|0.00|0.00|0.00|0.00"_s},
        {84, u"50.00|50.00|0.00|0.00|0.00|0.00"_s},
        {85, u"30.00|30.00|0.00|0.00|0.00|0.00"_s},
        {86, u"30.00|30.00|0.00|0.00|0.00|0.00"_s},
        {89, u"20.00|20.00|0.00|0.00|0.00|0.00"_s},
        {93, u"2550.00|2750.00|1090.00|650.00|180.00|0.00"_s},
        {94, u"1300.00|1300.00|540.00|300.00|100.00|0.00"_s},
        {99, u"1250.00|1450.00|550.00|350.00|80.00|0.00"_s},
    };
    const QMap<int, QString> linhas = valores(m);
    // The loop below visits only the lines the report produced, so a missing one has to be caught
    // by this count.
    ASSERT_EQ(linhas.size(), 45);
    // A code absent from esperado must be all zeros, so a sheet that leaks into a line where it
    // does not belong fails the test too.
    for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
        EXPECT_EQ(it.value().toStdString(), esperado.value(it.key(), Zero).toStdString()) << "line " << it.key();

    // QMap sorts its keys, which hides the order of the rows. The order is therefore read from the
    // data set itself.
    QList<int> ordem;
    auto &p = m.CdsRel;
    for (p.first(); !p.eof(); p.next()) {
        ordem << p.value(u"codigo"_s).toInt();
        EXPECT_EQ(p.value(u"MES"_s).toString(), u"02"_s);
    }
    EXPECT_TRUE(std::is_sorted(ordem.cbegin(), ordem.cend()));
}

TEST_F(DespesasEducacaoTest, DecemberNotProcessedForEveryComputedLineButTheSurplus)
{
    TDmDespesasEducacao m;
    mes(m, 12, "12 - Dezembro");
    ASSERT_EQ(m.monta(), QString());
    const QMap<int, QString> linhas = valores(m);
    const struct
    {
        int codigo;
        const char *valores;
    } casos[] = {
        {36, "1000.00|1250.00|700.00|200.00|150.00|500.00"}, {45, "1000.00|1250.00|700.00|200.00|150.00|500.00"},
        {50, "1000.00|1250.00|700.00|200.00|150.00|500.00"}, {101, "1000.00|1250.00|700.00|200.00|150.00|500.00"},
        {98, "300.00|300.00|90.00|0.00|0.00|90.00"},         {56, "300.00|300.00|90.00|0.00|0.00|0.00"},
        {54, "300.00|300.00|90.00|0.00|0.00|0.00"},          {32, "1300.00|1550.00|790.00|200.00|150.00|590.00"},
        {93, "2550.00|2800.00|790.00|200.00|150.00|590.00"}, {94, "1300.00|1300.00|90.00|0.00|0.00|90.00"},
        {99, "1250.00|1500.00|700.00|200.00|150.00|500.00"}, {95, "600.00|600.00|0.00|0.00|0.00|0.00"},
    };
    // A code the report did not produce reads as an empty text here, which equals no expected
    // string, so it fails as well.
    for (const auto &c : casos)
        EXPECT_EQ(linhas.value(c.codigo).toStdString(), c.valores) << "line " << c.codigo;
}

TEST_F(DespesasEducacaoTest, PdfTitlePeriodAndBoldHeadingsWithTheirSums)
{
    TDmDespesasEducacao m;
    mes(m, 2, "02 - Fevereiro");
    const QString pdf = test::scratchPath(u"despesas-educacao.pdf"_s);
    // monta() is not called first: Imprimir() has to build the rows itself before printing.
    ASSERT_TRUE(m.Imprimir(pdf).ok);

    const QString t = pdfTexto(pdf);
    for (const char *s : {"PERÍODO: 02 - Fevereiro", "Exercício:", "2026", "Descrição", "Dotação", "Inicial",
                          "Atualizada", "Empenhada", "Liquidada", "Paga", "1.1.10.1.1 - Creche",
                          "6.47.2.1 - Transferências às instituições", "2.550,00", "2.750,00", "1.090,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;

    // Which texts print bold: the headings, their descriptions and sums.
    const QString xml = saida(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-stdout"_s, pdf});
    // Answers 1 for bold, 0 for plain and -1 when no text element contains s. It judges the first
    // element that matches and drops inner tags before searching, so that markup cannot split the
    // words looked for.
    auto negrito = [&xml](const QString &s) {
        // The lazy group stops at the first closing tag; a greedy one could swallow several texts
        // standing on one line.
        static const QRegularExpression elemento(uR"re(<text [^>]*>(.*?)</text>)re"_s);
        for (auto it = elemento.globalMatch(xml); it.hasNext();) {
            const QString conteudo = it.next().captured(1);
            if (QString(conteudo).remove(QRegularExpression(u"<[^>]*>"_s)).contains(s))
                return conteudo.startsWith(u"<b>"_s) ? 1 : 0;
        }
        // Kept apart from 0, so that a text missing from the page cannot pass for one printed
        // plain.
        return -1;
    };
    // The search looks inside one element at a time, so this also requires the title and the
    // period to be printed as a single text.
    EXPECT_EQ(negrito(u"LRF - DESPESAS EDUCAÇÃO (A PARTIR 2021)                  PERÍODO: 02 - Fevereiro"_s), 1)
        << "eighteen blanks before the period";
    EXPECT_EQ(negrito(u"6 - TOTAL GERAL DAS DESPESAS COM EDUCA"_s), 1);
    EXPECT_EQ(negrito(u"2.550,00"_s), 1);
    EXPECT_EQ(negrito(u"1.450,00"_s), 1) << "line 99";
    EXPECT_EQ(negrito(u"6.47.1.1 - Pessoal Ativo"_s), 0);
    EXPECT_EQ(negrito(u"600,00"_s), 0) << "line 95";
}

TEST_F(DespesasEducacaoTest, FormMonthDatesAndRights)
{
    struct Caso
    {
        int ano, indice;
        QDate inicio, fim;
    };
    for (const Caso &c : {Caso{2024, 1, {2024, 2, 1}, {2024, 2, 29}}, Caso{2026, 1, {2026, 2, 1}, {2026, 2, 28}},
                          Caso{2026, 11, {2026, 12, 1}, {2026, 12, 31}}, Caso{2026, 0, {2026, 1, 1}, {2026, 1, 31}}}) {
        // The form's year comes from this column. The client query is refreshed before the form is
        // created, so that it sees the new value; 2024 is there for its 29 February.
        ASSERT_TRUE(ExecutaComando(u"UPDATE CADCLI SET MEXER = :ANO"_s, {{u"ANO"_s, QString::number(c.ano)}}));
        dm->QrCliente->refresh();
        TFrmDespesasEducacao f;
        f.show();
        // The title keeps a margin inside its frame.
        const QRect livre = f.PnTitulo->contentsRect().marginsRemoved(QMargins(6, 6, 6, 6));
        EXPECT_GT(f.PnTitulo->margin(), 0);
        EXPECT_GE(livre.width(), f.PnTitulo->fontMetrics().horizontalAdvance(f.PnTitulo->text()));
        EXPECT_EQ(f.cboMes->currentIndex(), 0) << "the first month on show";
        EXPECT_EQ(f.cboMes->count(), 12);
        EXPECT_FALSE(f.BtnLayout->isVisible());
        // The index counts from 0, so 1 is February. For index 0 the box already stands there and
        // signals no change, which means the form must have set January's dates on opening.
        f.cboMes->setCurrentIndex(c.indice);
        EXPECT_EQ(f.SDtIni, c.inicio) << c.ano;
        EXPECT_EQ(f.SDtFim, c.fim) << c.ano;
    }

    TFrmDespesasEducacao f;
    f.show();
    EXPECT_TRUE(f.windowTitle().startsWith(u"Contas ("_s));
    // Index -1 clears the choice, the one way to reach the click with no month selected.
    f.cboMes->setCurrentIndex(-1);
    f.BtnImprimir->click();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes().back().text, u"Selecione o mês!"_s);

    // The report covers every entity: a user of some entities is refused.
    gravaUsuarioDemo(*dm->Conexao, u"MARIA"_s, u"2468"_s, u"SSS"_s, {1, 2});
    // The form is already open when this user logs in, so the rights have to be read at the click
    // and not when the form is created.
    entra(u"MARIA"_s, u"2468"_s);
    // With a month chosen, the refusal that follows can only concern the rights.
    f.cboMes->setCurrentIndex(1);
    f.BtnImprimir->click();
    ASSERT_EQ(caixas.boxes().size(), 2);
    EXPECT_EQ(caixas.boxes().back().text, u"O Usuário não tem permissão de acesso a todas as unidades!"_s);
    EXPECT_TRUE(f.findChildren<TDmDespesasEducacao *>().isEmpty());
    EXPECT_TRUE(f.isVisible());
}

// Removes a column the report reads, so that its query fails in the database, and expects the
// error to end as one message box with the form still open.
TEST_F(DespesasEducacaoTest, DatabaseErrorStopsThePrintWithItsMessage)
{
    // The objects built on the connection go first and come back last. The table is altered while
    // no data module exists, and the new one starts from the changed structure.
    relatorios.reset();
    inst.destroiTdm();
    inst.execIsql(u"ALTER TABLE DESDIS DROP FONTE_STN;\nCOMMIT;\n"_s);
    inst.criaTdm();
    relatorios = std::make_unique<TdmRelatorios>();
    // Forgets boxes raised during the rebuild, so that the single box counted below belongs to the
    // click.
    caixas.clear();

    TFrmDespesasEducacao f;
    f.show();
    f.cboMes->setCurrentIndex(1);
    f.BtnImprimir->click();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes().back().text.contains(u"FONTE_STN"_s)) << caixas.boxes().back().text.toStdString();
    EXPECT_TRUE(f.findChildren<TDmDespesasEducacao *>().isEmpty()) << "the data module is freed";
    EXPECT_TRUE(f.isVisible());
}
