// The education expense statements of deliberation 285 (model 11, tables
// C.1 to C.3) and the stage sums they stand on, on June 2026 rows of their
// own (sheets and commitments 5101 to 5115): the figures against amounts
// worked out by hand, and each table printed from its catalogue item.
#include "app/demo/UsuariosDemo.h"
#include "core/Decimal.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/FormModelo.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/d285/EstagiosDespesa.h"
#include "courtreports/d285/TdmModelo11_D285.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"
#include "widgets/TEvDateEdit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <array>
#include <memory>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Budget sheets: entity, function, subfunction, court source, tipo_msc.
struct Ficha
{
    int ficha, empresa;
    const char *funcao, *subfuncao, *fonte, *msc;
};
const Ficha Fichas[] = {
    {5101, 1, "12", "361", "'1.111.0000'", "NULL"}, // taxes
    {5102, 1, "12", "362", "'1.113.0000'", "NULL"}, // FUNDEB, row 2
    {5103, 1, "12", "365", "'1.140.0000'", "NULL"}, // royalties by class
    {5104, 2, "12", "361", "'1.122.0000'", "NULL"}, // the chamber's FNDE
    {5105, 3, "12", "368", "'1.150.0000'", "NULL"}, // the health fund's others, row 10
    {5106, 1, "12", "306", "'1.001.0000'", "'ED'"}, // 001 marked education: taxes
    {5107, 1, "12", "369", "'1.111.0000'", "NULL"}, // 369 missing from TABSUBFUNCAO
    {5108, 1, "12", "361", "'1.001.0000'", "NULL"}, // 001 unmarked: no class
    {5109, 1, "12", "122", "'1.111.0000'", "NULL"}, // taxes, local source 04 below
    {5110, 1, "12", "122", "'1.001.0000'", "NULL"}, // unmarked, local source 04 below
    {5111, 1, "10", "361", "'1.111.0000'", "NULL"}, // health
};

// Commitments with their liquidation and payment (an empty date: none).
struct Despesa
{
    int pkemp, ficha;
    const char *fonte, *frc; // the commitment's own source and local source
    const char *data;
    int empenho;
    const char *dataLiq;
    int liquidado;
    const char *dataPag;
    int pago;
    bool semNumLiq = false; // the liquidation row carries no NUMLIQ
};
const Despesa Despesas[] = {
    {5101, 5101, "NULL", "NULL", "2026-06-05", 1000, "2026-06-10", 600, "2026-06-12", 400},
    {5102, 5102, "NULL", "NULL", "2026-06-06", 2000, "2026-06-11", 2000, "2026-06-20", 1500},
    {5103, 5103, "NULL", "NULL", "2026-06-07", 300, "2026-06-08", 300, "2026-06-09", 300},
    {5104, 5104, "NULL", "NULL", "2026-06-08", 400, "2026-06-09", 400, "2026-06-10", 250},
    {5105, 5105, "NULL", "NULL", "2026-06-09", 500, "2026-06-10", 500, "2026-06-11", 500},
    {5106, 5106, "NULL", "NULL", "2026-06-10", 60, "2026-06-11", 60, "2026-06-12", 60},
    {5107, 5107, "NULL", "NULL", "2026-06-10", 9000, "2026-06-11", 9000, "2026-06-12", 9000},
    {5108, 5108, "NULL", "NULL", "2026-06-10", 80, "2026-06-11", 80, "2026-06-12", 80},
    {5109, 5109, "NULL", "'04'", "2026-06-10", 90, "2026-06-11", 90, "2026-06-12", 90},
    {5110, 5110, "NULL", "'04'", "2026-06-10", 110, "2026-06-11", 110, "2026-06-12", 110},
    {5111, 5111, "NULL", "NULL", "2026-06-10", 7000, "2026-06-11", 7000, "2026-06-12", 7000},
    // the commitment's own FUNDEB source over the sheet's taxes
    {5112, 5101, "'1.113.0000'", "NULL", "2026-06-13", 20, "2026-06-14", 20, "2026-06-15", 20},
    // committed a year earlier, liquidated and paid in June 2026
    {5113, 5101, "NULL", "NULL", "2025-06-10", 700, "2026-06-15", 700, "2026-06-20", 700},
    // liquidated and paid in July
    {5114, 5102, "NULL", "NULL", "2026-06-14", 50, "2026-07-01", 50, "2026-07-02", 50},
    // a payment whose liquidation row has no NUMLIQ
    {5115, 5101, "NULL", "NULL", "2026-06-15", 5, "2026-06-16", 5, "2026-06-17", 5, true},
};

// The amounts of one row: TRANSF, FUNDEB, ROYALTIES, FNDE, DEMAIS, TOTAL.
using Valores = std::array<double, 6>;
using Tabela = std::array<Valores, 10>;

class EducacaoTest : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
        for (const QString &e : {u"0"_s, u"1"_s})
            assinaturasDe(e);
        for (const char *sub : {"362", "368", "306"})
            executa(u"INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('%1', 'SUBFUNÇÃO %1')"_s.arg(
                QLatin1StringView(sub)));
        for (const Ficha &f : Fichas)
            executa(u"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONTE_STN, TIPO_MSC) VALUES "
                    "(%1, %2, 'N', '%3', '%4', %5, %6)"_s.arg(f.ficha)
                        .arg(f.empresa)
                        .arg(QLatin1StringView(f.funcao), QLatin1StringView(f.subfuncao), QLatin1StringView(f.fonte),
                             QLatin1StringView(f.msc)));
        for (const Despesa &d : Despesas) {
            executa(u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN, FRC) VALUES "
                    "(%1, %1, %2, '%3', %4, %5, %6)"_s.arg(d.pkemp)
                        .arg(d.ficha)
                        .arg(QLatin1StringView(d.data))
                        .arg(d.empenho)
                        .arg(QLatin1StringView(d.fonte), QLatin1StringView(d.frc)));
            executa(
                u"INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (%1, 1, %2, '%3', %4)"_s.arg(d.pkemp)
                    .arg(d.semNumLiq ? u"NULL"_s : u"1"_s, QLatin1StringView(d.dataLiq))
                    .arg(d.liquidado));
            executa(u"INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, VALOR, DTLAN) VALUES "
                    "(%1, %1, %1, 1, %2, '%3')"_s.arg(d.pkemp)
                        .arg(d.pago)
                        .arg(QLatin1StringView(d.dataPag)));
        }
    }

    static void executa(const QString &sql) { ASSERT_TRUE(ExecutaComando(sql)) << s(sql); }

    static anexos::ContextoImpressao junho(int entidade)
    {
        return periodo(QDate(2026, 6, 1), QDate(2026, 6, 30), entidade);
    }

    static std::unique_ptr<TdmModelo11_D285> modulo(int tabela)
    {
        switch (tabela) {
        case 1:
            return std::make_unique<TdmModelo11C1_D285>();
        case 2:
            return std::make_unique<TdmModelo11C2_D285>();
        default:
            return std::make_unique<TdmModelo11C3_D285>();
        }
    }

    // The computed rows of a table.
    static Tabela calcula(TdmModelo11_D285 &m)
    {
        m.calcula();
        Tabela t{};
        int i = 0;
        for (m.CdsRelatorio->first(); !m.CdsRelatorio->eof() && i < 10; m.CdsRelatorio->next(), ++i) {
            EXPECT_EQ(m.CdsRelatorio->fieldByName(u"GRUPO"_s).asInteger(), i + 1);
            int c = 0;
            for (const QString &campo : {u"TRANSF"_s, u"FUNDEB"_s, u"ROYALTIES"_s, u"FNDE"_s, u"DEMAIS"_s, u"TOTAL"_s})
                t[std::size_t(i)][std::size_t(c++)] = m.CdsRelatorio->fieldByName(campo).asDecimal().toDouble();
        }
        EXPECT_EQ(m.CdsRelatorio->recordCount(), 10);
        return t;
    }

    // The printed line that holds `chave`, blanks folded.
    static QString linha(const QString &texto, const QString &chave)
    {
        for (const QString &l : texto.split(u'\n'))
            if (l.contains(chave))
                return l.simplified();
        return QString();
    }

    // Clicks the table's item on the tab of the exercise for June 2026 and
    // the entity's line; the option form prints with the declaration chosen.
    QString imprimeDoCatalogo(const QString &classe, int ano, int linhaEntidade, int paridade = 0)
    {
        exercicio(ano);
        auto f = abre<TFrmAnexos285>();
        f->DtInicio->setDateText(u"01/06/2026"_s);
        f->DtFim->setDateText(u"30/06/2026"_s);
        f->CboEnt->setCurrentIndex(linhaEntidade);
        QString formulario;
        const QString texto =
            ano == 2020 ? imprimeItem(f->List285_2020, posicao(anexos::itens285_2020(), classe), paridade, &formulario)
                        : imprimeItem(f->List285_2021, posicao(anexos::itens285_2021(), classe), paridade, &formulario);
        EXPECT_EQ(s(formulario), s(classe.mid(1))) << "the option form is shown";
        return texto;
    }
};

// Each column's sums per table, for the city hall and consolidated, against
// the rows above. Rows not listed are all zeros.
TEST_F(EducacaoTest, EachColumnsStageSumsPerTable)
{
    struct Linha
    {
        int grupo;
        Valores v;
    };
    struct Caso
    {
        int tabela, entidade;
        std::vector<Linha> linhas;
        double semClasse;
    };
    const Caso casos[] = {
        // C.1, committed in June, city hall: row 1 taxes 1.000 (5101) + 5 (5115), FUNDEB 20 (5112's own
        // source); row 2 FUNDEB 2.000 + 50 (5114); row 5 royalties 300; row 8 taxes 90 (5109, local source
        // 04 taken by taxes alone) and royalties 110 (5110: 04 and no other class); row 9 taxes 60 (001 'ED').
        // Out: 5113 (2025), 5107 (369), 5111 (function 10), the chamber and the health fund. No class: 80.
        {1,
         1,
         {{1, {1005, 20, 0, 0, 0, 1025}},
          {2, {0, 2050, 0, 0, 0, 2050}},
          {5, {0, 0, 300, 0, 0, 300}},
          {8, {90, 0, 110, 0, 0, 200}},
          {9, {60, 0, 0, 0, 0, 60}}},
         80},
        // Consolidated: + the chamber's FNDE 400 on row 1, the health fund's 500 (368) on row 10.
        {1,
         0,
         {{1, {1005, 20, 0, 400, 0, 1425}},
          {2, {0, 2050, 0, 0, 0, 2050}},
          {5, {0, 0, 300, 0, 0, 300}},
          {8, {90, 0, 110, 0, 0, 200}},
          {9, {60, 0, 0, 0, 0, 60}},
          {10, {0, 0, 0, 0, 500, 500}}},
         80},
        // C.2, liquidated in June: row 1 taxes 600 + 700 (5113, committed in 2025) + 5, FUNDEB 20; row 2
        // 2.000 (5114's 50 in July).
        {2,
         1,
         {{1, {1305, 20, 0, 0, 0, 1325}},
          {2, {0, 2000, 0, 0, 0, 2000}},
          {5, {0, 0, 300, 0, 0, 300}},
          {8, {90, 0, 110, 0, 0, 200}},
          {9, {60, 0, 0, 0, 0, 60}}},
         80},
        {2,
         0,
         {{1, {1305, 20, 0, 400, 0, 1725}},
          {2, {0, 2000, 0, 0, 0, 2000}},
          {5, {0, 0, 300, 0, 0, 300}},
          {8, {90, 0, 110, 0, 0, 200}},
          {9, {60, 0, 0, 0, 0, 60}},
          {10, {0, 0, 0, 0, 500, 500}}},
         80},
        // C.3, paid in June: row 1 taxes 400 + 700 (5113), 5115's 5 nowhere (no NUMLIQ); row 2 1.500.
        {3,
         1,
         {{1, {1100, 20, 0, 0, 0, 1120}},
          {2, {0, 1500, 0, 0, 0, 1500}},
          {5, {0, 0, 300, 0, 0, 300}},
          {8, {90, 0, 110, 0, 0, 200}},
          {9, {60, 0, 0, 0, 0, 60}}},
         80},
        // Consolidated: the chamber's 250 paid of 400.
        {3,
         0,
         {{1, {1100, 20, 0, 250, 0, 1370}},
          {2, {0, 1500, 0, 0, 0, 1500}},
          {5, {0, 0, 300, 0, 0, 300}},
          {8, {90, 0, 110, 0, 0, 200}},
          {9, {60, 0, 0, 0, 0, 60}},
          {10, {0, 0, 0, 0, 500, 500}}},
         80},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "C." << c.tabela << " entity " << c.entidade);
        auto m = modulo(c.tabela);
        m->Contexto = junho(c.entidade);
        const Tabela t = calcula(*m);
        Tabela esperada{};
        for (const Linha &l : c.linhas)
            esperada[std::size_t(l.grupo - 1)] = l.v;
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_EQ(t[i], esperada[i]) << "row " << i + 1;
        EXPECT_EQ(m->SemClasse.toDouble(), c.semClasse);
    }
}

// Consolidated for a user of the chamber and the health fund: their rows only.
TEST_F(EducacaoTest, ConsolidatedSumsOnlyTheEntitiesTheUserMaySee)
{
    gravaUsuarioDemo(*dm->Conexao, u"JOAO"_s, u"1357"_s, u"SNN"_s, {2, 3});
    entra(u"JOAO"_s, u"1357"_s);
    // committed, liquidated and paid: the chamber's FNDE on row 1, the health fund's 500 on row 10
    const double fnde[] = {400, 400, 250};
    for (int tabela = 1; tabela <= 3; ++tabela) {
        SCOPED_TRACE(tabela);
        auto m = modulo(tabela);
        m->Contexto = junho(0);
        const Tabela t = calcula(*m);
        Tabela esperada{};
        esperada[0] = {0, 0, 0, fnde[tabela - 1], 0, fnde[tabela - 1]};
        esperada[9] = {0, 0, 0, 0, 500, 500};
        EXPECT_EQ(t, esperada);
        EXPECT_EQ(m->SemClasse.toDouble(), 0) << "the city hall's unclassed 80 is not theirs";
    }
    entra(u"ADMIN"_s, QString());
}

// The stage sums themselves: the scopes (a subfunction missing from
// TABSUBFUNCAO counts in no education sum but in the budget's), the stage's
// own date, and a payment whose liquidation has no NUMLIQ.
TEST_F(EducacaoTest, StageSumsByScopeAndStageDate)
{
    struct Caso
    {
        anexos::EscopoDespesa escopo;
        int empresa;
        const char *condicao;
        std::array<double, 3> tres;
    };
    const Caso casos[] = {
        // 5101 and its later commitments 5112, 5113 (2025), 5115 (no NUMLIQ): committed 1.000 + 20 + 5,
        // liquidated 600 + 20 + 700 + 5, paid 400 + 20 + 700.
        {anexos::EscopoDespesa::Educacao, 1, "B.FICHA = 5101", {1025, 1325, 1120}},
        // 369 is not in TABSUBFUNCAO: nowhere in education; the budget scope does not join it.
        {anexos::EscopoDespesa::Educacao, 1, "B.FICHA = 5107", {0, 0, 0}},
        {anexos::EscopoDespesa::Orcamento, 1, "B.FICHA = 5107", {9000, 9000, 9000}},
        // function 10: health only
        {anexos::EscopoDespesa::Educacao, 0, "B.FICHA = 5111", {0, 0, 0}},
        {anexos::EscopoDespesa::Saude, 0, "B.FICHA = 5111", {7000, 7000, 7000}},
        // another entity's sheet when one is chosen
        {anexos::EscopoDespesa::Educacao, 1, "B.FICHA = 5104", {0, 0, 0}},
        {anexos::EscopoDespesa::Educacao, 2, "B.FICHA = 5104", {400, 400, 250}},
        // 5114 liquidated and paid in July
        {anexos::EscopoDespesa::Educacao, 0, "A.PKEMP = 5114", {50, 0, 0}},
    };
    data::ClientDataSet cds;
    cds.setConnection(dm->Conexao);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.condicao);
        const anexos::SomasEstagio somas(cds, junho(c.empresa), c.escopo);
        const auto tres = somas.tres(QString::fromUtf8(c.condicao));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(tres[i].toDouble(), c.tres[i]) << "stage " << i;
    }
}

// Each table from its catalogue item: titles by exercise, the subtitle,
// the column captions, the rows, the totals line, the unclassed line, the
// notes on C.1 only and the declaration chosen.
TEST_F(EducacaoTest, EachTablePrintsFromItsCatalogueItem)
{
    struct Caso
    {
        const char16_t *classe;
        int ano;
        const char16_t *titulo, *subtitulo;
        const char16_t *totais; // the city hall's
        bool notas;
    };
    const Caso casos[] = {
        // 1.005 + 90 + 60 taxes; 20 + 2.050 FUNDEB; 300 + 110 royalties
        {u"TFrmModelo11C1_D285", 2020, u"QUADRO C.1 - MODELO 11 - DESPESAS EMPENHADAS NA EDUCAÇÃO",
         u"DESPESAS EMPENHADAS NA MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE - FUNÇÃO 12",
         u"Totais 1.155,00 2.070,00 410,00 0,00 0,00 3.635,00", true},
        {u"TFrmModelo11C1_D285", 2021, u"MODELO 11.A - DESPESAS EMPENHADAS NA EDUCAÇÃO",
         u"DESPESAS EMPENHADAS NA MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE - FUNÇÃO 12",
         u"Totais 1.155,00 2.070,00 410,00 0,00 0,00 3.635,00", true},
        // 1.305 + 150 taxes; 2.020 FUNDEB
        {u"TFrmModelo11C2_D285", 2020, u"QUADRO C.2 - MODELO 11 - DESPESAS LIQUIDADAS NA EDUCAÇÃO",
         u"DESPESAS LIQUIDADAS NA MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE - FUNÇÃO 12",
         u"Totais 1.455,00 2.020,00 410,00 0,00 0,00 3.885,00", false},
        {u"TFrmModelo11C2_D285", 2021, u"MODELO 11.B - DESPESAS LIQUIDADAS NA EDUCAÇÃO",
         u"DESPESAS LIQUIDADAS NA MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE - FUNÇÃO 12",
         u"Totais 1.455,00 2.020,00 410,00 0,00 0,00 3.885,00", false},
        // 1.100 + 150 taxes; 1.520 FUNDEB
        {u"TFrmModelo11C3_D285", 2020, u"QUADRO C.3 - MODELO 11 - DESPESAS PAGAS NA EDUCAÇÃO",
         u"DESPESAS PAGAS NA MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE - FUNÇÃO 12",
         u"Totais 1.250,00 1.520,00 410,00 0,00 0,00 3.180,00", false},
        {u"TFrmModelo11C3_D285", 2021, u"MODELO 11.C - DESPESAS PAGAS NA EDUCAÇÃO",
         u"DESPESAS PAGAS NA MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - MDE - FUNÇÃO 12",
         u"Totais 1.250,00 1.520,00 410,00 0,00 0,00 3.180,00", false},
    };
    int paridade = 0;
    for (const Caso &c : casos) {
        const QString classe = QString::fromUtf16(c.classe);
        SCOPED_TRACE(s(classe) + " " + std::to_string(c.ano));
        const QString texto = imprimeDoCatalogo(classe, c.ano, 1, paridade);
        const QString lido = textoImpresso().simplified();
        const QString titulo = QString::fromUtf16(c.titulo);
        EXPECT_EQ(s(linha(texto, titulo.right(30))), s(titulo));
        EXPECT_TRUE(lido.contains(QString::fromUtf16(c.subtitulo))) << s(lido);
        EXPECT_EQ(s(linha(texto, u"Totais"_s)), s(QString::fromUtf16(c.totais)));
        EXPECT_EQ(s(linha(texto, u"sem classe"_s)), "Despesas sem classe de fonte de recurso 80,00");
        EXPECT_EQ(s(linha(texto, u"363 - "_s)), "363 - Ensino Profissional 0,00 0,00 0,00 0,00 0,00 0,00");
        EXPECT_EQ(s(linha(texto, u"122 - "_s)), "122 - Administração Geral 90,00 0,00 110,00 0,00 0,00 200,00");
        for (const QString &t : {u"SubFunção"_s, u"Impostos e Transf. de Impostos"_s, u"Royalties"_s,
                                 u"Demais Fontes"_s, u"Outras Subfunções"_s, u"PREFEITURA MUNICIPAL"_s,
                                 u"Período: 01/06/2026 até 30/06/2026"_s, u"Visto por"_s, u"Elaborado por"_s})
            EXPECT_TRUE(lido.contains(t)) << s(t);
        EXPECT_EQ(lido.contains(u"Obs. 1: O somatório das despesas empenhadas em cada Fonte"_s), c.notas);
        EXPECT_EQ(lido.contains(u"Obs. 2: No caso de existência de gastos nas subfunções 366"_s), c.notas);
        EXPECT_EQ(lido.contains(u"Declaro que os valores acima descrito não guardam paridade"_s), paridade == 1);
        EXPECT_EQ(lido.contains(u"Declaro que os valores acima descritos guardam paridade"_s), paridade == 0);
        paridade = 1 - paridade;
    }
}

// Consolidated print: every entity's rows.
TEST_F(EducacaoTest, ConsolidatedPrintFromTheCatalogue)
{
    const QString texto = imprimeDoCatalogo(u"TFrmModelo11C3_D285"_s, 2021, 0);
    // 1.100 + 150 taxes; 1.520 FUNDEB; 410 royalties; 250 FNDE; 500 others
    EXPECT_EQ(s(linha(texto, u"Totais"_s)), "Totais 1.250,00 1.520,00 410,00 250,00 500,00 3.930,00");
    EXPECT_EQ(s(linha(texto, u"Outras Subfunções"_s)), "Outras Subfunções 0,00 0,00 0,00 0,00 500,00 500,00");
    EXPECT_EQ(s(linha(texto, u"361 - "_s)), "361 - Ensino Fundamental 1.100,00 20,00 0,00 250,00 0,00 1.370,00");
}

// No expense in the period: ten rows of zeros, totals zero.
TEST_F(EducacaoTest, EmptyPeriodPrintsZeros)
{
    TdmModelo11C1_D285 m;
    m.Contexto = junho(0);
    m.Contexto.Inicio = QDate(2026, 10, 1);
    m.Contexto.Fim = QDate(2026, 10, 31);
    m.Contexto.DtInicio = u"01/10/2026"_s;
    m.Contexto.DtFim = u"31/10/2026"_s;
    m.Imprimir();
    const QString texto = test::pdfText(pdf, true);
    EXPECT_EQ(s(linha(texto, u"Totais"_s)), "Totais 0,00 0,00 0,00 0,00 0,00 0,00");
    EXPECT_EQ(s(linha(texto, u"361 - "_s)), "361 - Ensino Fundamental 0,00 0,00 0,00 0,00 0,00 0,00");
    EXPECT_EQ(s(linha(texto, u"sem classe"_s)), "Despesas sem classe de fonte de recurso 0,00");
}

} // namespace
