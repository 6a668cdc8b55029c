// Deliberation-285 budget, surplus and consolidation models printed from
// their catalogue items, their figures against amounts worked out by hand
// from the November 2026 rows of the demo database and of the fixture.
#include "app/demo/UsuariosDemo.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/FormModelo.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/d285/TdmModelo03_D285.h"
#include "courtreports/d285/TdmModelo04_D285.h"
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

namespace {

// The positions of the models in the list of the 2021 tab.
enum Posicao2021 { M03 = 1, M04 = 2, M05 = 3, M06 = 4, M09 = 7, M10 = 8 };

// Fixture rows of November 2026: sheets with and without the court's
// source, a budget-law decree with every kind of resource and a decree of a
// law typed without its year.
const char *const AlteracoesNovembro[] = {
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "DOTAC, CREDITO, FONTE_STN) SELECT 4610, 1, 'N', CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "0, 'OR', '1.090.0000' FROM DESDIS WHERE FICHA = 460",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "DOTAC, CREDITO, FONTE_STN) SELECT 4611, 1, 'N', CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "0, 'OR', '1.501.0000' FROM DESDIS WHERE FICHA = 460",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "DOTAC, CREDITO, FONTE_STN) SELECT 4612, 2, 'N', CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "0, 'OR', NULL FROM DESDIS WHERE FICHA = 460",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "DOTAC, CREDITO, FONTE_STN) SELECT 4613, 3, 'N', CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, FONCODIGO, "
    "0, 'EX', '1.001.0000' FROM DESDIS WHERE FICHA = 461",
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

class Modelos285Test : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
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
        anexos::ContextoImpressao c;
        c.Inicio = QDate(2026, 11, 1);
        c.Fim = QDate(2026, 11, 30);
        c.DtInicio = u"01/11/2026"_s;
        c.DtFim = u"30/11/2026"_s;
        c.DataRef = u"SÃO JOÃO DO VALE/QV, 30 de novembro de 2026."_s;
        c.AnoATUAL = u"2026"_s;
        c.CODEMP = entidade;
        return c;
    }

    // Clicks the item of the 2021 tab for November 2026 and the entity's
    // line; a modal option form is answered with the declaration choice and
    // printed, then closed. The printed text.
    QString imprime(int posicao, int linhaEntidade = 0, int paridade = 0)
    {
        auto f = abre<TFrmAnexos285>();
        f->DtInicio->setDateText(u"01/11/2026"_s);
        f->DtFim->setDateText(u"30/11/2026"_s);
        f->CboEnt->setCurrentIndex(linhaEntidade);
        bool modal = false;
        test::quandoModal([&](QWidget *w) {
            modal = true;
            auto *form = qobject_cast<anexos::FormModelo *>(w);
            if (!form) {
                w->close();
                return;
            }
            if (form->RgParidade)
                form->RgParidade->setItemIndex(paridade);
            form->BtnImprimir->click();
            form->btncancelar->click();
        });
        const int antes = impressos;
        clica(f->List285_2021, posicao);
        EXPECT_EQ(impressos, antes + 1) << s(mensagens.texts().join(u'|'));
        formModal = modal;
        return impressos > antes ? test::pdfText(pdf, true) : QString();
    }

    // The printed line that holds `chave`, blanks folded.
    static QString linha(const QString &texto, const QString &chave)
    {
        for (const QString &l : texto.split(u'\n'))
            if (l.contains(chave))
                return l.simplified();
        return QString();
    }

    static QString valor(const data::ClientDataSet &c, const QString &campo) { return c.fieldByName(campo).asString(); }

    bool formModal = false;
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
        {"046/2026", "30000", "0", "0", "0", "0", "0"},            // seed: surplus 30.000 on sheet 460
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

    const QString texto = imprime(M03, 2, 1);
    EXPECT_TRUE(formModal);
    EXPECT_TRUE(
        linha(texto, u"MODELO 3 -"_s).contains(u"MODELO 3 - LEI ORÇAMENTÁRIA ANUAL - LOA - LEI Nº 1.300/2025"_s))
        << s(texto);
    EXPECT_FALSE(texto.contains(u"QUADRO A.1"_s));
    EXPECT_EQ(linha(texto, u"003/2026"_s), u"003/2026 21/01/2026 0,00 0,00 0,00 0,00 0,00"_s);
    EXPECT_EQ(linha(texto, u"046/2026"_s),
              u"046/2026 06/11/2026 DIÁRIO OFICIAL DO MUNICÍPIO 30.000,00 0,00 0,00 0,00 0,00"_s);
    EXPECT_EQ(linha(texto, u"050/2026"_s),
              u"050/2026 19/11/2026 DIÁRIO OFICIAL 0,00 3.000,00 4.000,00 2.500,00 6.000,00"_s);
    EXPECT_TRUE(linha(texto, u"sem fonte de recurso"_s).endsWith(u"4612 1.500,00"_s)) << s(texto);
    EXPECT_EQ(linha(texto, u"TOTAL"_s), u"TOTAL 30.000,00 3.000,00 4.000,00 2.500,00 6.000,00"_s);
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
        {"1.410/2026", "047/2026", "E", 12000, 0}, // seed: sheet 461, no allocation, special credit
        {"1.410/2026", "047/2026", "S", 8000, 0},  // seed: sheet 460, ordinary credit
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

    const QString texto = imprime(M04);
    EXPECT_TRUE(formModal);
    EXPECT_EQ(linha(texto, u"45/2026"_s),
              u"45/2026 051/2026 26/11/2026 JORNAL DO VALE 0,00 0,00 700,00 0,00 0,00 EX"_s);
    EXPECT_FALSE(texto.contains(u"1.410/2026/2026"_s));
    EXPECT_EQ(linha(texto, u"TOTAL"_s), u"TOTAL 20.000,00 0,00 700,00 0,00 0,00"_s);
    EXPECT_TRUE(texto.contains(u"Tipo de Crédito: S - Suplementar"_s));
    EXPECT_TRUE(texto.simplified().contains(u"Declaro que os valores acima descritos guardam paridade"_s));
}

} // namespace
