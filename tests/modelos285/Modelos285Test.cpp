// Deliberation-285 budget, surplus and consolidation models printed from
// their catalogue items, their figures against amounts worked out by hand
// from the November 2026 rows of the fixture.
#include "app/demo/UsuariosDemo.h"
#include "core/Decimal.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/FormModelo.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/d285/TdmModelo03_D285.h"
#include "courtreports/d285/TdmModelo04_D285.h"
#include "courtreports/d285/TdmModelo05_D285.h"
#include "courtreports/d285/TdmModelo06_D285.h"
#include "courtreports/d285/TdmModelo09_D285.h"
#include "courtreports/d285/TdmModelo10_D285.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"
#include "widgets/TEvDateEdit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

using namespace kvo;
using namespace Qt::StringLiterals;
using namespace std::string_literals;

namespace {

// The positions of the models in the list of the 2021 tab.
enum Posicao2021 { M03 = 1, M04 = 2, M05 = 3, M06 = 4, M09 = 7, M10 = 8 };

// November 2026 of the fixture: two decrees opening credits with the
// financial surplus, one under the budget law, one under a specific law (a
// special credit on the city hall's special sheet 12, supplementary ones on
// the ordinary sheets 7 and 15); the opening balances and one payment of the
// city hall's ordinary resources and of the health fund's SUS resources in
// the bank accounts, the entries marked financial, and one opening amount
// without source, each with its counterpart in the surplus account.
const char *const SuperavitNovembro[] = {
    "INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DTLAN, HISTORICO, LEI, DTLEI, DATAPUB, VEICPUB) VALUES "
    "(460, '046/2026', '2026-11-05', 'ABRE CRÉDITO SUPLEMENTAR POR SUPERÁVIT FINANCEIRO - SERVIÇOS', "
    "'1.300/2025', '2025-12-20', '2026-11-06', 'DIÁRIO OFICIAL DO MUNICÍPIO')",
    "INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DTLAN, HISTORICO, LEI, DTLEI, DATAPUB, VEICPUB) VALUES "
    "(461, '047/2026', '2026-11-12', 'ABRE CRÉDITOS POR SUPERÁVIT FINANCEIRO - LEI ESPECÍFICA', "
    "'1.410/2026', '2026-11-10', '2026-11-13', 'JORNAL DO VALE')",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4600, 7, 460, '3', '2026-11-05', "
    "30000.00)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4601, 7, 461, '3', '2026-11-12', "
    "8000.00)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4602, 12, 461, '3', "
    "'2026-11-12', 12000.00)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4603, 15, 461, '3', "
    "'2026-11-12', 5000.00)",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, CONTA, ISF, FONGRUPO, FONCODIGO, "
    "DISCRI) VALUES (1, '2026-11-02', '11111060100', 50000.00, 0, 1, '46001', 'F', '01', '0100', 'SALDO "
    "DE ABERTURA - RECURSOS ORDINÁRIOS')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, FONGRUPO, FONCODIGO, DISCRI) VALUES (1, "
    "'2026-11-02', '21311010100', 0, 20000.00, 1, '01', '0100', 'SALDO DE ABERTURA - FORNECEDORES')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, CONTA, ISF, FONGRUPO, FONCODIGO, "
    "DISCRI) VALUES (1, '2026-11-20', '11111060100', 0, 5000.00, 5, '46001', 'F', '01', '0100', "
    "'PAGAMENTO DE SERVIÇOS')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, ISF, DISCRI) VALUES (1, '2026-11-03', "
    "'11111060100', 700.00, 0, 1, 'F', 'SALDO DE ABERTURA SEM FONTE')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, CONTA, ISF, FONGRUPO, FONCODIGO, "
    "DISCRI) VALUES (3, '2026-11-02', '11111060200', 9000.00, 0, 2, '46002', 'F', '02', '0214', 'SALDO "
    "DE ABERTURA - SUS')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, FONGRUPO, FONCODIGO, DISCRI) VALUES (3, "
    "'2026-11-02', '21311010100', 0, 15000.00, 2, '02', '0214', 'SALDO DE ABERTURA - FORNECEDORES SUS')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES (1, '2026-11-02', "
    "'23711010100', 0, 50000.00, 1, 'CONTRAPARTIDA DO SALDO DE ABERTURA DO BANCO')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES (1, '2026-11-02', "
    "'23711010100', 20000.00, 0, 1, 'CONTRAPARTIDA DO SALDO DE ABERTURA DE FORNECEDORES')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES (1, '2026-11-03', "
    "'23711010100', 0, 700.00, 1, 'CONTRAPARTIDA DO SALDO DE ABERTURA SEM FONTE')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES (1, '2026-11-20', "
    "'23711010100', 5000.00, 0, 5, 'CONTRAPARTIDA DO PAGAMENTO')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES (3, '2026-11-02', "
    "'23711010100', 0, 9000.00, 2, 'CONTRAPARTIDA DO SALDO DE ABERTURA DO BANCO')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, DISCRI) VALUES (3, '2026-11-02', "
    "'23711010100', 15000.00, 0, 2, 'CONTRAPARTIDA DO SALDO DE ABERTURA DE FORNECEDORES')",
};

// Fixture rows of November 2026: sheets with and without the court's
// source, a budget-law decree with every kind of resource and a decree of a
// law typed without its year.
const char *const AlteracoesNovembro[] = {
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "DOTAC, CREDITO, FONTE_STN) SELECT 4610, 1, 'N', CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "0, 'OR', '1.090.0000' FROM DESDIS WHERE FICHA = 7",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "DOTAC, CREDITO, FONTE_STN) SELECT 4611, 1, 'N', CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "0, 'OR', '1.501.0000' FROM DESDIS WHERE FICHA = 7",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "DOTAC, CREDITO, FONTE_STN) SELECT 4612, 2, 'N', CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "0, 'OR', NULL FROM DESDIS WHERE FICHA = 7",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "DOTAC, CREDITO, FONTE_STN) SELECT 4613, 3, 'N', CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "0, 'EX', '1.001.0000' FROM DESDIS WHERE FICHA = 15",
    "INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DTLAN, LEI, DTLEI, DATAPUB, VEICPUB) VALUES "
    "(4620, '050/2026', '2026-11-18', '1.300/2025', '2025-12-20', '2026-11-19', 'DIÁRIO OFICIAL')",
    "INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DTLAN, LEI, DTLEI, DATAPUB, VEICPUB) VALUES "
    "(4621, '051/2026', '2026-11-25', '45', '2026-11-15', '2026-11-26', 'JORNAL DO VALE')",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4620, 4610, 4620, '2', '2026-11-18', 4000)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4621, 4611, 4620, '2', '2026-11-18', 3000)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4622, 4612, 4620, '2', '2026-11-18', 1500)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4623, 4610, 4620, '1', '2026-11-18', 2500)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4624, 14, 4620, '1', '2026-11-18', -2500)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4625, 4611, 4620, '4', '2026-11-18', 6000)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4626, 4613, 4621, '2', '2026-11-25', 700)",
};

// A sheet of the fixture copied from the seed's sheet 7 (entity, allocation,
// credit kind).
#define FICHA(ficha, empresa, dotac, credito)                                                                          \
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "      \
    "DOTAC, CREDITO) SELECT " #ficha ", " #empresa ", 'N', CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, "      \
    "FONCODIGO, " #dotac ", " credito " FROM DESDIS WHERE FICHA = 7"

// Model 05's November: a special-credit sheet that has an allocation (a
// supplementary credit by the shared rule), a special and an
// extraordinary sheet without one, a sheet without credit kind, an
// annulment on an ordinary sheet, and a December decree outside the period.
const char *const CreditosNovembro[] = {
    FICHA(4650, 1, 1000, "'ES'"),
    FICHA(4651, 3, 0, "'ES'"),
    FICHA(4652, 1, 0, "'EX'"),
    FICHA(4653, 1, 0, "NULL"),
    "INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DTLAN, LEI) VALUES (4650, '060/2026', '2026-11-20', '77/2026')",
    "INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DTLAN, LEI) VALUES (4651, '070/2026', '2026-12-02', '77/2026')",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4650, 4650, 4650, '1', '2026-11-20', 500)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4651, 4651, 4650, '1', '2026-11-20', 1000)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4652, 4651, 4650, '1', '2026-11-20', -200)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4653, 4652, 4650, '2', '2026-11-20', 400)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4654, 4, 4650, '1', '2026-11-20', -300)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4655, 4653, 4650, '1', '2026-11-20', 100)",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4656, 4, 4651, '1', '2026-12-02', 9999)",
};

// Model 06: a surplus credit of the chamber on a source the chamber has no
// financial movement of.
const char *const SuperavitCamara[] = {
    FICHA(4660, 2, 0, "'OR'"),
    "INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DTLAN, LEI) VALUES (4660, '050/2026', '2026-11-18', '1.300/2025')",
    "INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (4660, 4660, 4660, '3', '2026-11-18', 2000)",
};

// Model 09: an asset account the chart marks permanent with a movement
// marked financial (counted), and a movement marked permanent of a
// liability account the chart marks financial (left out).
const char *const MarcasNovembro[] = {
    "INSERT INTO CONPLA_KVO (BALCO, TITCO, TIPO, D_C, IDENTIFICADOR_SUP_FINAN) VALUES ('11111460300', "
    "'BANCO DO VALE S.A. - APLICAÇÃO', 'A', 'D', 'P')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, CONTA, FONCODIGO, ISF) VALUES "
    "(3, '2026-11-10', '11111460300', 1000, 0, 5, '46003', '0214', 'F')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, CONTA, FONCODIGO, ISF) VALUES "
    "(1, '2026-11-10', '21311010100', 0, 333, 5, '46009', '0100', 'P')",
};

// Model 10: budget commitments of the city hall and of the health fund, an
// extra-budget one, the chamber's revenue, and a movement of an account
// "6311" that is not marked financial.
const char *const ConsolidacaoNovembro[] = {
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (4700, 4, '2026-11-10', 1000)",
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (4701, 90, '2026-11-10', 500)",
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (4702, 15, '2026-11-11', 250)",
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (4703, 4, '2026-10-30', 7777)",
    "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA) VALUES (4700, 2, 'N')",
    "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (4700, 4700, '2026-11-15', 300)",
    "INSERT INTO CONPLA_KVO (BALCO, TITCO, TIPO, D_C) VALUES ('63110460100', 'RP NÃO PROCESSADOS A LIQUIDAR', 'A', "
    "'C')",
    "INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE) VALUES (2, '2026-11-15', '63110460100', 0, 400, 5)",
};

class Modelos285Test : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
        executa(SuperavitNovembro);
        for (const QString &e : {u"0"_s, u"1"_s, u"2"_s, u"3"_s})
            assinaturasDe(e);
    }

    static void executa(const char *const *sql, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE(ExecutaComando(QString::fromUtf8(sql[i]))) << sql[i];
    }
    template <std::size_t N> static void executa(const char *const (&sql)[N]) { executa(sql, N); }

    // The context of November 2026 for the entity, as the catalogue makes it.
    static anexos::ContextoImpressao novembro(int entidade = 0)
    {
        return periodo(QDate(2026, 11, 1), QDate(2026, 11, 30), entidade);
    }

    // Clicks the item of the 2021 tab for November 2026 and the entity's
    // line. A modal option form is answered with the declaration choice,
    // printed and closed; an item printed at once shows no form (it would
    // wait here for an answer). The printed text.
    QString imprime(int posicao, int linhaEntidade = 0, bool modal = false, int paridade = 0)
    {
        auto f = abre<TFrmAnexos285>();
        f->DtInicio->setDateText(u"01/11/2026"_s);
        f->DtFim->setDateText(u"30/11/2026"_s);
        f->CboEnt->setCurrentIndex(linhaEntidade);
        QString formulario;
        const QString texto = imprimeItem(f->List285_2021, posicao, paridade, &formulario, modal);
        EXPECT_EQ(formulario.isEmpty(), !modal) << "the option form is shown for the modal items only";
        return texto;
    }

    // The printed line that holds `chave`, blanks folded.
    static QString linha(const QString &texto, const QString &chave)
    {
        for (const QString &l : texto.split(u'\n'))
            if (l.contains(chave))
                return l.simplified();
        return QString();
    }

    // The printed line of amounts that begins with `inicio`, blanks folded.
    static QString linhaDeValores(const QString &texto, const QString &inicio)
    {
        for (const QString &l : texto.split(u'\n'))
            if (l.simplified().startsWith(inicio) && l.contains(u','))
                return l.simplified();
        return QString();
    }

    static QString valor(const data::ClientDataSet &c, const QString &campo) { return c.fieldByName(campo).asString(); }
};

// Model 03: every budget-law decree, one with no movement in the period
// with zeros; the five resources of a decree; the excess of a sheet
// without FONTE_STN on a line of its own; an annulment's negative side
// nowhere.
TEST_F(Modelos285Test, Modelo03ListsTheBudgetLawDecreesWithTheirResources)
{
    executa(AlteracoesNovembro);
    TdmModelo03_D285 m;
    m.Contexto = novembro();
    m.abreDados();
    const struct
    {
        const char *decreto, *superavit, *conv, *outros, *anulacao, *operacao, *semFonte;
    } esperado[] = {
        {"003/2026", "0", "0", "0", "0", "0", "0"},                // January's decree: no movement in November
        {"046/2026", "30000", "0", "0", "0", "0", "0"},            // November fixture: surplus 30.000 on sheet 7
        {"050/2026", "0", "3000", "4000", "2500", "6000", "1500"}, // 3.000 on 1.501, 4.000 on 1.090, +2.500
                                                                   // annulment (its -2.500 nowhere), 6.000
                                                                   // credit operation, 1.500 without source
    };
    ASSERT_EQ(m.CdsRel->recordCount(), 3);
    m.CdsRel->first();
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.decreto);
        EXPECT_EQ(valor(*m.CdsRel, u"DECRETONUM"_s), QString::fromUtf8(e.decreto));
        EXPECT_EQ(m.CdsRel->fieldByName(u"SUPERAVIT"_s).asFloat(), QString::fromUtf8(e.superavit).toDouble());
        EXPECT_EQ(m.CdsRel->fieldByName(u"EXCESSO_CONV"_s).asFloat(), QString::fromUtf8(e.conv).toDouble());
        EXPECT_EQ(m.CdsRel->fieldByName(u"EXCESSO_OUTROS"_s).asFloat(), QString::fromUtf8(e.outros).toDouble());
        EXPECT_EQ(m.CdsRel->fieldByName(u"ANULACAO"_s).asFloat(), QString::fromUtf8(e.anulacao).toDouble());
        EXPECT_EQ(m.CdsRel->fieldByName(u"OPERACAO"_s).asFloat(), QString::fromUtf8(e.operacao).toDouble());
        EXPECT_EQ(m.CdsRel->fieldByName(u"EXCESSO_SEM_FONTE"_s).asFloat(), QString::fromUtf8(e.semFonte).toDouble());
        m.CdsRel->next();
    }
    EXPECT_EQ(m.leiOrcamentaria(), u"1.300/2025"_s);

    const QString texto = imprime(M03, 2, true, 1);
    EXPECT_TRUE(
        linha(texto, u"MODELO 3 -"_s).contains(u"MODELO 3 - LEI ORÇAMENTÁRIA ANUAL - LOA - LEI Nº 1.300/2025"_s))
        << s(texto);
    EXPECT_FALSE(texto.contains(u"QUADRO A.1"_s));
    EXPECT_EQ(s(linha(texto, u"003/2026"_s)), s(u"003/2026 21/01/2026 0,00 0,00 0,00 0,00 0,00"_s));
    EXPECT_EQ(linha(texto, u"046/2026"_s),
              u"046/2026 06/11/2026 DIÁRIO OFICIAL DO MUNICÍPIO 30.000,00 0,00 0,00 0,00 0,00"_s);
    EXPECT_EQ(linha(texto, u"050/2026"_s),
              u"050/2026 19/11/2026 DIÁRIO OFICIAL 0,00 3.000,00 4.000,00 2.500,00 6.000,00"_s);
    EXPECT_TRUE(linha(texto, u"sem fonte de recurso"_s).endsWith(u"4612 1.500,00"_s)) << s(texto);
    EXPECT_EQ(s(linha(texto, u"TOTAL"_s)), s(u"TOTAL 30.000,00 3.000,00 4.000,00 2.500,00 6.000,00"_s));
    EXPECT_TRUE(texto.simplified().contains(u"não guardam paridade"_s));
    EXPECT_TRUE(texto.contains(u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s)) << "the header of the chosen entity";
    EXPECT_TRUE(texto.contains(u"Período: 01/11/2026 até 30/11/2026"_s));
    EXPECT_TRUE(texto.contains(u"ANA PAULA REIS"_s));
}

// Model 04: the decrees of the other laws with movement in the period, one
// line per credit kind by the shared rule; a law that holds its year keeps
// it once, one without it gets the year of its date.
TEST_F(Modelos285Test, Modelo04ListsSpecificLawsByCreditKind)
{
    executa(AlteracoesNovembro);
    TdmModelo04_D285 m;
    m.Contexto = novembro();
    m.abreDados();
    const struct
    {
        const char *lei, *decreto, *tipo;
        double superavit, outros;
    } esperado[] = {
        {"1.410/2026", "047/2026", "E", 12000, 0}, // November fixture: sheet 12, no allocation, special credit
        {"1.410/2026", "047/2026", "S", 13000, 0}, // November fixture: 8.000 on sheet 7, 5.000 on sheet 15
        {"45/2026", "051/2026", "EX", 0, 700},     // sheet 4613, extraordinary, source 1.001
    };
    ASSERT_EQ(m.CdsRel->recordCount(), 3);
    m.CdsRel->first();
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.tipo);
        EXPECT_EQ(valor(*m.CdsRel, u"LEI"_s), QString::fromUtf8(e.lei));
        EXPECT_EQ(valor(*m.CdsRel, u"DECRETONUM"_s), QString::fromUtf8(e.decreto));
        EXPECT_EQ(valor(*m.CdsRel, u"TIPO_CREDITO"_s), QString::fromUtf8(e.tipo));
        EXPECT_EQ(m.CdsRel->fieldByName(u"SUPERAVIT"_s).asFloat(), e.superavit);
        EXPECT_EQ(m.CdsRel->fieldByName(u"EXCESSO_OUTROS"_s).asFloat(), e.outros);
        m.CdsRel->next();
    }

    const QString texto = imprime(M04, 0, true);
    EXPECT_EQ(linha(texto, u"45/2026"_s),
              u"45/2026 051/2026 26/11/2026 JORNAL DO VALE 0,00 0,00 700,00 0,00 0,00 EX"_s);
    EXPECT_FALSE(texto.contains(u"1.410/2026/2026"_s));
    EXPECT_EQ(s(linha(texto, u"TOTAL"_s)), s(u"TOTAL 25.000,00 0,00 700,00 0,00 0,00"_s));
    EXPECT_TRUE(texto.contains(u"Tipo de Crédito: S - Suplementar"_s));
    EXPECT_TRUE(texto.simplified().contains(u"Declaro que os valores acima descritos guardam paridade"_s));
}

// Model 05, every line: each alteration in one column by the sheet's credit
// kind; a month without alterations prints 0,00; printed at once.
TEST_F(Modelos285Test, Modelo05SumsTheBudgetAndItsCreditsOnceEach)
{
    executa(CreditosNovembro);
    const struct
    {
        const char *campo, *linha;
        double valor;
    } linhas[] = {
        // the seed's sheets with allocation: 1.450.000 + 85.000 + 210.000 + 1.980.000 + 320.000 + 2.650.000
        // + 1.540.000 + 45.000 + 1.780.000 + 3.150.000 + 1.800.000 + 360.000 + 186.000 + 1.100.000 + 350.000
        // + 420.000 = 17.426.000, and sheet 4650's 1.000
        {"DOTACAO", "(1) Orçamento Inicial - LOA 17.427.000,00", 17427000},
        // 43.600 + 12.800 + 400
        {"TOTAL_ALTERACOES", "(2) Alterações = (2.1 + 2.2 + 2.3) 56.800,00", 56800},
        {"EXTRAORDINARIO", "2.1 - Créditos Extraordinários 400,00", 400}, // sheet 4652
        // November fixture 30.000 + 8.000 on sheet 7, 5.000 on sheet 15, 500 on sheet 4650 (special kind but with
        // allocation:
        // counted
        // once, here), 100 on sheet 4653 without kind
        {"SUPLEMENTACAO", "2.2 - Créditos Suplementares 43.600,00", 43600},
        // November fixture 12.000 on sheet 12, 1.000 - 200 on sheet 4651
        {"ESPECIAL", "2.3 - Créditos Especiais 12.800,00", 12800},
        {"ANULACAO", "(3) Anulações de Dotações (deduzir) -300,00", -300}, // sheet 4; December's 9.999 out
        // 17.427.000 + 56.800 - 300
        {"ORCAMENTO_FINAL", "(4) Orçamento Final Apurado (1+2-3) 17.483.500,00", 17483500},
        {"ORCAMENTO_FINAL", "Total Contabilizado (Anexo 11 Consolidado) 17.483.500,00", 17483500},
    };
    TdmModelo05_D285 m;
    m.Contexto = novembro();
    m.abreDados();
    ASSERT_EQ(m.CdsRel->recordCount(), 1);
    const QString texto = imprime(M05, 3);
    for (const auto &l : linhas) {
        SCOPED_TRACE(l.linha);
        EXPECT_EQ(m.CdsRel->fieldByName(QString::fromUtf8(l.campo)).asFloat(), l.valor);
        const QString impressa = QString::fromUtf8(l.linha);
        EXPECT_EQ(s(linha(texto, impressa.left(impressa.lastIndexOf(u' ')))), l.linha);
    }
    EXPECT_EQ(s(linha(texto, u"MODELO 5"_s)), s(u"MODELO 5"_s));
    EXPECT_FALSE(texto.contains(u"Declaro"_s)) << "no declaration";
    EXPECT_TRUE(texto.contains(u"FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO VALE"_s));

    // October has no alteration: the sums print 0,00.
    anexos::ContextoImpressao outubro = novembro();
    outubro.Inicio = QDate(2026, 10, 1);
    outubro.Fim = QDate(2026, 10, 31);
    outubro.AnoATUAL = u"2020"_s;
    m.Contexto = outubro;
    m.Imprimir();
    const QString vazio = test::pdfText(pdf, true);
    EXPECT_EQ(s(linha(vazio, u"2.2 -"_s)), s(u"2.2 - Créditos Suplementares 0,00"_s));
    EXPECT_EQ(s(linha(vazio, u"(3)"_s)), s(u"(3) Anulações de Dotações (deduzir) 0,00"_s));
    EXPECT_EQ(s(linha(vazio, u"MODELO 5"_s)), s(u"QUADRO A.3 - MODELO 5"_s));
}

// The 2019 edition: "MODELO 5 - QUADRO A3" prints at once, with the frame's
// title of the exercises before 2021.
TEST_F(Modelos285Test, Edition2019PrintsModel05AtOnceWithTheFramesTitle)
{
    exercicio(2019);
    auto f = abre<TFrmAnexos285>();
    f->DtInicio->setDateText(u"01/11/2019"_s);
    f->DtFim->setDateText(u"30/11/2019"_s);
    clica(f->List285_2018, 4);
    ASSERT_EQ(impressos, 1) << s(mensagens.texts().join(u'|'));
    const QString texto = textoImpresso();
    EXPECT_TRUE(texto.contains(u"QUADRO A.3 - MODELO 5"_s)) << s(texto);
    EXPECT_TRUE(texto.contains(u"Período: 01/11/2019 até 30/11/2019"_s));
}

// Model 06: each surplus credit beside its entity's and source's balances;
// the TOTAL takes each entity and source once; a pair without movement
// leaves the balance columns empty.
TEST_F(Modelos285Test, Modelo06ShowsEachSurplusCreditBesideItsSourcesBalances)
{
    executa(SuperavitCamara);
    const struct
    {
        const char *decreto, *linha;
    } esperado[] = {
        // November fixture: entity 1's ordinary source: opening assets 50.000, liabilities 20.000 (the payment of
        // the 20th is no opening entry)
        {"046/2026", "046/2026 30.000,00 0100 50.000,00 20.000,00 30.000,00 PREFEITURA MUNICIPAL DE SÃO JOÃO DO "
                     "VALE S"},
        {"047/2026", "047/2026 8.000,00 0100 50.000,00 20.000,00 30.000,00 PREFEITURA MUNICIPAL DE SÃO JOÃO DO "
                     "VALE S"},
        // the special sheet 12 of source 0101, which has no movement
        {"047/2026", "047/2026 12.000,00 0101 PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE E"},
        // the chamber has no movement of source 0100
        {"050/2026", "050/2026 2.000,00 0100 CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE S"},
        // the health fund's SUS source: 9.000 - 15.000, on sheet 15
        {"047/2026", "047/2026 5.000,00 0214 9.000,00 15.000,00 -6.000,00 FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO "
                     "VALE S"},
    };
    TdmModelo06_D285 m;
    m.Contexto = novembro();
    m.abreDados();
    ASSERT_EQ(m.CdsRel->recordCount(), 5);
    const TdmModelo06_D285::Totais t = m.totais();
    EXPECT_EQ(s(t.ativo.toString()), "59000.00");   // 50.000 + 9.000, entity 1's source once
    EXPECT_EQ(s(t.passivo.toString()), "35000.00"); // 20.000 + 15.000
    EXPECT_EQ(s(t.resultado.toString()), "24000.00");

    const QString texto = imprime(M06, 1);
    QStringList linhas;
    for (const QString &l : texto.split(u'\n'))
        if (l.contains(u"/2026 "_s) && !l.contains(u"Período"_s))
            linhas << l.simplified();
    ASSERT_EQ(linhas.size(), 5) << s(texto);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s(linhas[i]), esperado[i].linha);
    // 30.000 + 8.000 + 12.000 + 2.000 + 5.000
    EXPECT_EQ(s(linha(texto, u"TOTAL"_s)), s(u"TOTAL 57.000,00 59.000,00 35.000,00 24.000,00"_s));
    EXPECT_TRUE(texto.simplified().contains(u"nos moldes QUADRO B - MODELO 9."_s));
    EXPECT_TRUE(texto.contains(u"MODELO 6 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - SUPERÁVIT"_s));
    EXPECT_FALSE(texto.contains(u"QUADRO A.4"_s));
}

// Model 09: one page per source, "-1" with the movements without source;
// every linked account listed; a movement is financial by its own mark
// first; each page with its totals, the declaration and the signatures.
TEST_F(Modelos285Test, Modelo09PrintsTheSurplusOfEverySourceOnItsPage)
{
    executa(MarcasNovembro);
    const struct
    {
        const char *fonte, *contas;
        std::vector<const char *> linhas; // accounts and totals as printed
        double ativo, passivo, superavit;
    } fontes[] = {
        // November fixture: 700 opened without source on the ordinary account
        {"-1", "NÃO DEFINIDO", {"11111060100 700,00", "SUPERÁVIT: 700,00", "TOTAL: 700,00 TOTAL: 0,00"}, 700, 0, 700},
        // November fixture: 50.000 opened - 5.000 paid; 20.000 owed; the 333 marked permanent is out
        {"0100",
         "46001",
         {"11111060100 45.000,00 21311010100 20.000,00", "SUPERÁVIT: 25.000,00", "TOTAL: 45.000,00 TOTAL: 20.000,00"},
         45000,
         20000,
         25000},
        // November fixture: 9.000 and 15.000; fixture: 1.000 marked financial on an account the chart marks permanent
        {"0214",
         "46002, 46003",
         {"11111060200 9.000,00 21311010100 15.000,00", "11111460300 1.000,00", "SUPERÁVIT: -5.000,00",
          "TOTAL: 10.000,00 TOTAL: 15.000,00"},
         10000,
         15000,
         -5000},
    };
    TdmModelo09_D285 m;
    m.Contexto = novembro();
    m.abreDados();
    ASSERT_EQ(m.CdsRel->recordCount(), 3);
    m.CdsRel->first();
    for (const auto &f : fontes) {
        SCOPED_TRACE(f.fonte);
        EXPECT_EQ(s(valor(*m.CdsRel, u"FONCODIGO"_s)), f.fonte);
        EXPECT_EQ(s(valor(*m.CdsRel, u"CONTAS"_s)), f.contas);
        m.carregaFonte(valor(*m.CdsRel, u"FONCODIGO"_s));
        EXPECT_EQ(m.CdsSuperavit->fieldByName(u"ATIVO"_s).asFloat(), f.ativo);
        EXPECT_EQ(m.CdsSuperavit->fieldByName(u"PASSIVO"_s).asFloat(), f.passivo);
        EXPECT_EQ(m.CdsSuperavit->fieldByName(u"SUPERAVIT"_s).asFloat(), f.superavit);
        m.CdsRel->next();
    }

    imprime(M09, 0, true, 1);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        const auto &f = fontes[pagina - 1];
        SCOPED_TRACE(f.fonte);
        const QString texto = test::pdfText(pdf, true, pagina, pagina);
        EXPECT_EQ(s(linha(texto, u"Fonte de Recursos:"_s)), "Fonte de Recursos: "s + f.fonte);
        EXPECT_EQ(s(linha(texto, u"Contas Vinculadas:"_s)), "Contas Vinculadas: "s + f.contas);
        for (const char *l : f.linhas)
            EXPECT_EQ(s(linha(texto, QString::fromUtf8(l).section(u' ', 0, 0))), l) << s(texto);
        EXPECT_TRUE(texto.simplified().contains(u"não guardam paridade"_s));
        EXPECT_TRUE(texto.contains(u"ANA PAULA REIS"_s));
        EXPECT_TRUE(texto.contains(u"MODELO 9 - BALANCETE CONTÁBIL"_s));
    }
    EXPECT_TRUE(test::pdfText(pdf, true, 3, 3).contains(u"Página 3 de 3"_s)) << "three sources, three pages";
}

// Model 09: a source linked to more accounts than any column holds lists
// every one of them.
TEST_F(Modelos285Test, Modelo09ListsEveryLinkedAccount)
{
    for (int i = 0; i < 450; ++i)
        ASSERT_TRUE(ExecutaComando(u"INSERT INTO CONDIA_KVO (UG, DATAE, BALCO, DEBIT, CREDI, IE, CONTA, FONCODIGO, "
                                   "ISF) VALUES (3, '2026-11-21', '11111060200', 1, 0, 5, :CONTA, '0102', 'F')"_s,
                                   {{u"CONTA"_s, u"C%1"_s.arg(i, 10, 10, QChar(u'0'))}}));
    TdmModelo09_D285 m;
    m.Contexto = novembro();
    m.abreDados();
    ASSERT_TRUE(m.CdsRel->locate(u"FONCODIGO"_s, u"0102"_s));
    const QString contas = valor(*m.CdsRel, u"CONTAS"_s);
    EXPECT_EQ(contas.split(u", "_s).size(), 450);
    EXPECT_GT(contas.size(), 5000);
    EXPECT_TRUE(contas.endsWith(u"C0000000449"_s));
    m.Imprimir();
    EXPECT_TRUE(test::pdfText(pdf).contains(u"C0000000449"_s));
}

// Model 10, every line: the entities with movement, commitments twice
// (the realised expense is the committed amount), revenue, financial assets
// and liabilities with the "6311" movement; a limited user sees only their
// entities.
TEST_F(Modelos285Test, Modelo10ConsolidatesTheEntitiesTheUserMaySee)
{
    executa(ConsolidacaoNovembro);
    const struct
    {
        const char *linha;
        double empenhado, receita, ativo, passivo;
    } linhas[] = {
        // 1.000 on sheet 4 (the extra-budget 500 and October's 7.777 out); seed: assets 50.000 - 5.000 +
        // 700 without source, liabilities 20.000
        {"PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE 1.000,00 0,00 1.000,00 45.700,00 20.000,00", 1000, 0, 45700, 20000},
        // revenue 300 only; the 400 of account 6311 as a liability
        {"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE 0,00 300,00 0,00 0,00 400,00", 0, 300, 0, 400},
        // 250 on sheet 15; seed: 9.000 and 15.000
        {"FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO VALE 250,00 0,00 250,00 9.000,00 15.000,00", 250, 0, 9000, 15000},
    };
    TdmModelo10_D285 m;
    m.Contexto = novembro();
    m.abreDados();
    ASSERT_EQ(m.CdsRel->recordCount(), 3);
    m.CdsRel->first();
    for (const auto &l : linhas) {
        SCOPED_TRACE(l.linha);
        EXPECT_EQ(m.CdsRel->fieldByName(u"EMPENHADO"_s).asFloat(), l.empenhado);
        EXPECT_EQ(m.CdsRel->fieldByName(u"LIQUIDADO"_s).asFloat(), l.empenhado);
        EXPECT_EQ(m.CdsRel->fieldByName(u"RECEITA"_s).asFloat(), l.receita);
        EXPECT_EQ(m.CdsRel->fieldByName(u"ATIVO"_s).asFloat(), l.ativo);
        EXPECT_EQ(m.CdsRel->fieldByName(u"PASSIVO"_s).asFloat(), l.passivo);
        m.CdsRel->next();
    }

    const QString texto = imprime(M10, 2);
    for (const auto &l : linhas) {
        const QString esperada = QString::fromUtf8(l.linha);
        EXPECT_EQ(s(linhaDeValores(texto, esperada.section(u' ', 0, 1) + u' ')), l.linha);
    }
    // 1.000 + 250; 300; assets 45.700 + 9.000; liabilities 20.000 + 400 + 15.000
    EXPECT_EQ(s(linha(texto, u"Totais"_s)), "Totais 1.250,00 300,00 1.250,00 54.700,00 35.400,00");
    EXPECT_TRUE(texto.contains(u"MODELO 10 - QUADRO EVIDENCIANDO A CONSOLIDAÇÃO DOS DEMONSTRATIVOS CONTÁBEIS"_s));
    EXPECT_FALSE(texto.contains(u"Declaro"_s));
    EXPECT_TRUE(texto.contains(u"Obs 2: No caso de divergência incluir nota explicativa."_s));

    // A user of entities 3 and 105 sees the health fund alone.
    gravaUsuarioDemo(*dm->Conexao, u"LIMITADO"_s, u"4444"_s, u"SNN"_s, {3, 105});
    entra(u"LIMITADO"_s, u"4444"_s);
    m.abreDados();
    ASSERT_EQ(m.CdsRel->recordCount(), 1);
    EXPECT_EQ(m.CdsRel->fieldByName(u"EMPRESA"_s).asInteger(), 3);
    m.Imprimir();
    EXPECT_EQ(s(linha(test::pdfText(pdf, true), u"Totais"_s)), "Totais 250,00 0,00 250,00 9.000,00 15.000,00");
}

} // namespace
