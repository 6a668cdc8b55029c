// The ground every court model stands on: the registry the catalogues
// dispatch through, the print of each family, the option forms and the bank
// account chooser.
#include "app/demo/UsuariosDemo.h"
#include "core/Aguarde.h"
#include "core/Erro.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/CreditoAdicional.h"
#include "courtreports/EscolhaContaBancaria.h"
#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/TfrmQZ_ANEXOS.h"
#include "reports/engine/Pipeline.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Pairs a label for failure messages with the function that returns a catalogue's items. The label
// is not used for any lookup, and its year may differ from the one in the function's name.
struct Lista
{
    const char *nome;
    const std::vector<anexos::ItemCatalogo> &(*itens)();
};

const Lista Listas[] = {
    {"277 2021", anexos::itens277_2019}, {"277 2018", anexos::itens277_2018}, {"277 2017", anexos::itens277_2017},
    {"200", anexos::itens200},           {"Outros", anexos::itensOutros},     {"285 2019", anexos::itens285_2018},
    {"285 2020", anexos::itens285_2020}, {"285 2021", anexos::itens285_2021},
};

// Counts the wait windows open, as the program's wait window would show them.
class JanelaContada : public JanelaAguarde
{
public:
    // The constructor adds one and the destructor takes one away, so the counter holds the number
    // of windows alive at this moment, even when an exception destroys one.
    explicit JanelaContada(int &abertas)
        : m_abertas(abertas)
    {
        ++m_abertas;
    }
    ~JanelaContada() override { --m_abertas; }
    void mensagem(const QString &) override {}
    void inicioProgresso(int) override {}
    void avanca() override {}

private:
    // A reference to the fixture's counter, which therefore has to outlive the window.
    int &m_abertas;
};

class ModelosTest : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
        // The factory captures the fixture, so TearDown removes it before the fixture is
        // destroyed; a later wait window would otherwise reach a dead object.
        defineFabricaAguarde([this] { return std::make_unique<JanelaContada>(aguardes); });
    }
    void TearDown() override
    {
        defineFabricaAguarde(nullptr);
        TesteModelos::TearDown();
    }

    // The context a catalogue prepares: July to September 2026.
    static anexos::ContextoImpressao contexto(int empresa)
    {
        anexos::ContextoImpressao c = periodo(QDate(2026, 7, 1), QDate(2026, 9, 30), empresa);
        // Left and right signature blocks are on and the centre one is off. Tests that expect a
        // block to be missing switch these flags themselves.
        c.RegiaoESQ = true;
        c.RegiaoCEN = false;
        c.RegiaoDIR = true;
        return c;
    }

    // A proof model of a family: two detail lines, the family's header,
    // period and blocks.
    void imprimeProva(anexos::Familia familia, const anexos::ContextoImpressao &c,
                      const std::function<void(anexos::ImpressaoModelo &)> &extra = {})
    {
        // The layouts of the two families name their components differently, so the resource has
        // to follow the family; a test below crosses them to provoke the refusal.
        const QString recurso = familia == anexos::Familia::D285 ? u":/courtreports/test/ProvaD285.xml"_s
                                                                 : u":/courtreports/test/ProvaD200.xml"_s;
        anexos::ImpressaoModelo m(familia, c, recurso, u"PROVA"_s);
        // Declared after the model and filled before imprime, which is called while the lines are
        // still in scope.
        report::TablePipeline linhas(u"PipeRel"_s, {u"LINHA"_s});
        linhas.addRow({u"PRIMEIRA LINHA"_s});
        linhas.addRow({u"SEGUNDA LINHA"_s});
        m.pipeline(&linhas);
        m.cabecalho(c.CODEMP);
        m.periodo(true);
        m.blocosPorEntidade(familia == anexos::Familia::D285 ? u"2"_s : QString());
        // Runs after the common parts are set and just before the print, so a test can add texts
        // or name a component the layout lacks.
        if (extra)
            extra(m);
        m.imprime(nullptr);
    }

    // Wait windows open right now. Zero after a print or a failure means that the window was
    // closed.
    int aguardes = 0;
};

// Every printed item of the catalogues either prints through a registered
// model or is listed greyed and refused with the message; nothing reaches
// another model by accident.
TEST_F(ModelosTest, EveryPrintedItemPrintsThroughTheRegistryOrIsUnavailable)
{
    const anexos::RegistroModelos &registro = anexos::RegistroModelos::programa();
    // Makes sure the registry is filled: with an empty one the loop below would have nothing to
    // check and would pass.
    ASSERT_NE(registro.procura(u"TdmModelo20_D277"_s), nullptr);
    // The first direction: a registered class must be carried by at least one catalogue item, or
    // no user could reach the model. The loop after it goes the other way, from the items to the
    // registry.
    for (const QString &classe : registro.classes()) {
        bool temItem = false;
        for (const Lista &l : Listas)
            for (const auto &item : l.itens())
                temItem = temItem || item.classe == classe;
        EXPECT_TRUE(temItem) << s(classe) << " is registered but no catalogue item carries it";
    }
    for (const Lista &l : Listas)
        for (const auto &item : l.itens())
            if (item.acao == anexos::Acao::Impresso) {
                EXPECT_FALSE(item.classe.isEmpty()) << l.nome << " " << s(item.modelo);
                // For a printed item, availability and registration must agree in both directions.
                // Items with another action need no model and count as available.
                EXPECT_EQ(CatalogoBase::modeloDisponivel(item), registro.procura(item.classe) != nullptr);
            } else {
                EXPECT_TRUE(CatalogoBase::modeloDisponivel(item));
            }

    // Clicking every item without a registered model prints nothing.
    assinaturasDe(u"0"_s);
    auto f = abre<TfrmQZ_ANEXOS>();
    auto g = abre<TFrmAnexos285>();
    const struct
    {
        QTreeWidget *lista;
        const std::vector<anexos::ItemCatalogo> &itens;
        // The first list prints through its button, after the row is made current; the others
        // react to a click on the row itself.
        bool porBotao;
    } abas[] = {{f->List277_2019, anexos::itens277_2019(), true}, {f->List277_2018, anexos::itens277_2018(), false},
                {f->List277, anexos::itens277_2017(), false},     {f->lstMunicipal, anexos::itens200(), false},
                {f->ListOutros, anexos::itensOutros(), false},    {g->List285_2021, anexos::itens285_2021(), false}};
    int recusados = 0;
    for (const auto &a : abas)
        for (int i = 0; i < int(a.itens.size()); ++i) {
            // Row i of the tree has to stand for entry i of the item list, so both must keep the
            // same order.
            const auto &item = a.itens[std::size_t(i)];
            // Items with a registered model are passed over, since using them would print and
            // upset the count of zero checked further down.
            if (item.acao != anexos::Acao::Impresso || registro.procura(item.classe))
                continue;
            EXPECT_EQ(a.lista->topLevelItem(i)->foreground(0).color(), QColor(Qt::gray)) << s(item.modelo);
            mensagens.clear();
            if (a.porBotao) {
                a.lista->setCurrentItem(a.lista->topLevelItem(i));
                f->BtnImprimir277_2019Click();
            } else {
                clica(a.lista, i);
            }
            EXPECT_TRUE(mensagens.texts().contains(anexos::MensagemNaoDisponivel)) << s(item.modelo);
            // Counted for the failure text below, which tells how many real items were refused
            // before the made-up one.
            ++recusados;
        }
    // With every item of the lists built, an item whose model is not
    // registered is refused the same way.
    struct Catalogo : TFrmAnexos285
    {
        using CatalogoBase::despachaModelo;
    } catalogo;
    // An invented item whose class is not registered. It keeps the refusal under test even when
    // the loop above finds nothing to refuse. The local struct is there to make despachaModelo
    // callable from outside the class.
    anexos::ItemCatalogo semModelo;
    semModelo.modelo = u"MODELO X"_s;
    semModelo.classe = u"TFrmModeloInexistente"_s;
    EXPECT_FALSE(CatalogoBase::modeloDisponivel(semModelo));
    mensagens.clear();
    catalogo.despachaModelo(semModelo);
    EXPECT_TRUE(mensagens.texts().contains(anexos::MensagemNaoDisponivel)) << recusados;
    // Covers the whole test: neither the clicks nor the direct dispatch may have printed.
    EXPECT_EQ(impressos, 0);

    // A registry of its own, so that the program's one stays as it is. A class name given twice
    // and an entry without a print function both have to throw.
    anexos::RegistroModelos proprio;
    proprio.adiciona({u"X"_s, anexos::Familia::D200, [](const anexos::Despacho &) {}, {}, false});
    EXPECT_THROW(proprio.adiciona({u"X"_s, anexos::Familia::D200, [](const anexos::Despacho &) {}, {}, false}),
                 std::logic_error);
    EXPECT_THROW(proprio.adiciona({u"Y"_s, anexos::Familia::D200, {}, {}, false}), std::logic_error);
}

// Deliberation 200: header, period, detail and the blocks the entity's
// signatories fill, whatever the deliberation-277 radio says; consolidated:
// the client's name and no CNPJ.
TEST_F(ModelosTest, Deliberation200FramePrintsHeaderPeriodAndBlocksByTheEntitysFlags)
{
    assinaturasDe(u"2"_s);
    // The signatories of entity 2 must be loaded before the print, which takes the names in the
    // blocks from them.
    ASSERT_TRUE(assinaturas->VerificaAssinatura(u"2"_s, -1));
    anexos::ContextoImpressao c = contexto(2);
    c.RgAssinaturas = 0; // the 277 table chosen on another tab
    imprimeProva(anexos::Familia::D200, c);
    ASSERT_EQ(impressos, 1);
    const QString texto = textoImpresso();
    for (const QString &esperado :
         {u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s, u"11.222.333/0001-81"_s, u"2026"_s,
          u"Período: 01/07/2026 até 30/09/2026"_s, u"PRIMEIRA LINHA"_s, u"SEGUNDA LINHA"_s,
          u"SÃO JOÃO DO VALE/QV, 30 de setembro de 2026."_s, u"ANA PAULA REIS"_s, u"CARLOS CONTADOR"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);

    // The entity's flags hide the blocks: none prints.
    c.RegiaoESQ = c.RegiaoDIR = false;
    // The radio goes to its other value while both flags are off, so the missing names can be put
    // down to the flags and not to the 277 table left at 0.
    c.RgAssinaturas = 1;
    imprimeProva(anexos::Familia::D200, c);
    EXPECT_FALSE(textoImpresso().contains(u"ANA PAULA REIS"_s));

    // Entity 0 is the consolidated print. The two numbers checked below must be absent, the
    // chamber's from the first part of this test among them.
    c = contexto(0);
    imprimeProva(anexos::Familia::D200, c);
    const QString consolidado = textoImpresso();
    EXPECT_TRUE(consolidado.contains(dm->Retorna_Entidade(u"NOME"_s, 0))) << s(consolidado);
    EXPECT_FALSE(consolidado.contains(u"11.222.333/0001-81"_s));
    EXPECT_FALSE(consolidado.contains(u"12.345.678/0001-95"_s)) << "no CNPJ under the client's name";
}

// Deliberation 285: the title by exercise, the declaration, "Período: " in
// LReferencia1 and the blocks of suffix 2.
TEST_F(ModelosTest, Deliberation285FrameTitlesByExerciseAndDeclaration)
{
    assinaturasDe(u"2"_s);
    ASSERT_TRUE(assinaturas->VerificaAssinatura(u"2"_s, -1));
    // The two years stand on either side of the change of title: 2020 still gets the "QUADRO A.1 -
    // " prefix and 2021 does not.
    const struct
    {
        int exercicio;
        bool naoGuardam;
        QString titulo, declaracao;
    } casos[] = {
        {2020, false, u"QUADRO A.1 - MODELO 3 - LEI ORÇAMENTÁRIA ANUAL - LOA - LEI Nº"_s,
         u"Declaro que os valores acima descritos guardam paridade"_s},
        {2021, true, u"MODELO 3 - LEI ORÇAMENTÁRIA ANUAL - LOA - LEI Nº"_s,
         u"Declaro que os valores acima descrito não guardam paridade"_s},
    };
    for (const auto &caso : casos) {
        anexos::ContextoImpressao c = contexto(2);
        // Replaces the year alone. The period stays in 2026, so a title that followed the dates
        // and not AnoATUAL would fail for 2020.
        c.AnoATUAL = QString::number(caso.exercicio);
        imprimeProva(anexos::Familia::D285, c, [&](anexos::ImpressaoModelo &m) {
            m.titulo285(u"QUADRO A.1 - MODELO 3 - LEI ORÇAMENTÁRIA ANUAL - LOA - LEI Nº"_s,
                        u"MODELO 3 - LEI ORÇAMENTÁRIA ANUAL - LOA - LEI Nº"_s);
            m.declaracao(u"ppMemo3"_s, caso.naoGuardam);
        });
        const QString texto = textoImpresso();
        EXPECT_TRUE(texto.contains(caso.titulo)) << caso.exercicio << "\n" << s(texto);
        // Needed beside the title check, because the 2021 title is also the tail of the 2020 one
        // and would be found in either text.
        EXPECT_EQ(texto.contains(u"QUADRO A.1"_s), caso.exercicio < 2021);
        // The declaration may wrap in the printed text; simplified turns line breaks and runs of
        // blanks into single blanks, so the sentence can be found whole.
        EXPECT_TRUE(texto.simplified().contains(caso.declaracao)) << s(texto);
        for (const QString &esperado : {u"Período: 01/07/2026 até 30/09/2026"_s, u"CÂMARA MUNICIPAL"_s,
                                        u"ANA PAULA REIS"_s, u"SÃO JOÃO DO VALE/QV, 30 de setembro de 2026."_s})
            EXPECT_TRUE(texto.contains(esperado)) << s(esperado);
    }
}

// A component the model sets that its layout lacks stops the print with a
// message naming it; a database error too. Nothing prints and the wait
// window is gone.
TEST_F(ModelosTest, AMissingComponentOrAQueryErrorPrintsNothingAndSaysWhy)
{
    // The wait window is a local of the step, so the exception raised by the missing component
    // destroys it on the way out. executaImpressao then shows the message and returns false
    // instead of letting the exception through.
    const bool correu = anexos::executaImpressao(nullptr, u"MODELO X"_s, [&] {
        anexos::AguardeModelo aguarde;
        imprimeProva(anexos::Familia::D200, contexto(2),
                     [](anexos::ImpressaoModelo &m) { m.texto(u"ppLBLTITULO"_s, u"TÍTULO"_s); });
    });
    EXPECT_FALSE(correu);
    EXPECT_EQ(impressos, 0);
    EXPECT_EQ(aguardes, 0);
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts().first().contains(u"ppLBLTITULO"_s)) << s(mensagens.texts().first());

    // The 285 family has no ppEntidade: a 285 model on a 200 layout is refused whole.
    mensagens.clear();
    // The header of a 285 model sets four components that the 200 layout does not have. They are
    // gathered into one message, so the reader sees the whole list and not just the first name.
    EXPECT_FALSE(anexos::executaImpressao(nullptr, u"MODELO Y"_s, [&] {
        anexos::ImpressaoModelo m(anexos::Familia::D285, contexto(2), u":/courtreports/test/ProvaD200.xml"_s,
                                  u"PROVA"_s);
        m.cabecalho(2);
        m.imprime(nullptr);
    }));
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts().first().contains(u"ppEntidade2, ppEndereco2, ppCNPJ2, DtFinal2"_s))
        << s(mensagens.texts().first());

    mensagens.clear();
    // The column does not exist, so open fails inside the step, and the database error takes the
    // same way out: false, a message and no print.
    EXPECT_FALSE(anexos::executaImpressao(nullptr, u"MODELO Z"_s, [] {
        data::ClientDataSet cds;
        cds.setConnection(dm->Conexao);
        cds.setCommandText(u"SELECT COLUNA_QUE_NAO_EXISTE FROM DESDIS"_s);
        cds.open();
    }));
    EXPECT_FALSE(mensagens.texts().isEmpty());
    // Still zero after the three failures of this test.
    EXPECT_EQ(impressos, 0);
}

// The option form of a model: prints behind the wait window, which closes
// before the preview; a failure keeps the form open and tells why.
class FormProva : public anexos::FormModelo
{
public:
    // Takes the work of the print as a function, so one form class serves both the case that
    // prints and the case that throws.
    FormProva(const anexos::ContextoImpressao &c, std::function<void(const anexos::ContextoImpressao &, int)> passo)
        : FormModelo(u"Modelo de Prova"_s, c)
        , m_passo(std::move(passo))
    {
        // Adds the radio group that the test sets through RgParidade and that paridade() reads
        // back in imprime.
        adicionaParidade();
    }

protected:
    bool imprime() override
    {
        m_passo(Contexto, paridade());
        return true;
    }

private:
    std::function<void(const anexos::ContextoImpressao &, int)> m_passo;
};

TEST_F(ModelosTest, OptionFormPrintsBehindTheWaitWindowAndStaysOpenOnFailure)
{
    // Starts at -1, a count that cannot occur, so the zero expected later also proves that the
    // preview was reached.
    int aguardesNaPrevia = -1;
    // Takes the place of the preview and notes how many wait windows are open when it is called.
    // It has to count the print itself, since it replaces the function set before.
    anexos::impressaoModelos() = [&](report::Report &, QWidget *) {
        aguardesNaPrevia = aguardes;
        ++impressos;
    };
    int paridade = -1;
    // The function refers to the form while the form is still being built. That is allowed because
    // it does not run until imprimeAgora.
    FormProva form(contexto(2), [&](const anexos::ContextoImpressao &c, int p) {
        paridade = p;
        EXPECT_EQ(aguardes, 1) << "the wait window is up while the data is read";
        anexos::ImpressaoModelo m(anexos::Familia::D200, c, u":/courtreports/test/ProvaD200.xml"_s, u"PROVA"_s);
        m.cabecalho(c.CODEMP);
        m.imprime(&form);
    });
    EXPECT_EQ(form.btncancelar->text(), u"&Voltar"_s);
    EXPECT_EQ(form.BtnImprimir->objectName(), u"BtnImprimir"_s);
    // The second choice. The step must receive the same index, which shows that the form reads the
    // radio when it prints and not when it is created.
    form.RgParidade->setItemIndex(1);
    EXPECT_TRUE(form.imprimeAgora());
    EXPECT_EQ(impressos, 1);
    EXPECT_EQ(aguardesNaPrevia, 0) << "the wait window closes before the preview";
    EXPECT_EQ(paridade, 1);
    EXPECT_EQ(aguardes, 0);

    // A step that throws at once: imprimeAgora has to turn the exception into a message and return
    // false, with the form still on screen and the wait window closed.
    FormProva falha(contexto(2), [](const anexos::ContextoImpressao &, int) { throw Erro(u"sem dados"_s); });
    falha.show();
    EXPECT_FALSE(falha.imprimeAgora());
    EXPECT_TRUE(falha.isVisible());
    EXPECT_EQ(aguardes, 0);
    EXPECT_TRUE(mensagens.texts().join(u'|').contains(u"sem dados"_s));
    falha.btncancelar->click();
    // The cancel button ends the form with 2, which is not QDialog::Rejected, whose value is 0.
    EXPECT_EQ(falha.result(), 2);
}

// The bank account of a statement: a typed account of one row fills the
// controls; any other count opens the lookup on the catalogue's entity,
// and the session's one-entity setting comes back after it; an account of
// an entity the user may not see is refused.
TEST_F(ModelosTest, BankAccountChooserRules)
{
    QWidget form;
    auto *conta = new QLineEdit(&form);
    auto *completa = new QLineEdit(&form);
    auto *rotulo = new QLabel(u"Cód. Entidade: "_s, &form);
    auto *botao = new QPushButton(&form);
    // A value that differs from the catalogue's entity 1 and from the account's entity 3, so that
    // the change during the lookup and its undoing can both be seen.
    CodigoEntidadeUnica = u"7"_s;
    anexos::EscolhaContaBancaria escolha(conta, completa, rotulo, botao, 1, &form);
    EXPECT_FALSE(escolha.temConta());

    // This account matches one row, so no lookup opens: the full number becomes "67890-1" and the
    // label and entidade() take over entity 3.
    conta->setText(u"67890"_s);
    escolha.saiDaConta(false);
    EXPECT_EQ(completa->text(), u"67890-1"_s);
    EXPECT_EQ(rotulo->text(), u"Cód. Entidade: 3"_s);
    EXPECT_EQ(escolha.entidade(), 3);
    EXPECT_TRUE(escolha.temConta());

    QString entidadeNaPesquisa;
    // Prepared first, because saiDaConta waits inside the lookup. The callback notes the session's
    // setting while the lookup is open and then cancels it.
    test::quandoModal([&](QWidget *w) {
        entidadeNaPesquisa = CodigoEntidadeUnica;
        static_cast<QDialog *>(w)->reject();
    });
    conta->setText(u"99999"_s);
    escolha.saiDaConta(false);
    EXPECT_EQ(entidadeNaPesquisa, u"1"_s) << "the lookup lists the catalogue's entity";
    EXPECT_EQ(CodigoEntidadeUnica, u"7"_s) << "and the session's setting comes back";
    EXPECT_EQ(escolha.entidade(), 3) << "a cancelled lookup changes nothing";

    // A user of entities 3 and 105 cannot take entity 2's account.
    gravaUsuarioDemo(*dm->Conexao, u"LIMITADO"_s, u"4444"_s, u"SNN"_s, {3, 105});
    entra(u"LIMITADO"_s, u"4444"_s);
    conta->setText(u"56789"_s);
    mensagens.clear();
    // The account belongs to entity 2, outside the user's 3 and 105. It is refused with one
    // message naming it, and the entity chosen before stays.
    escolha.saiDaConta(false);
    EXPECT_EQ(escolha.entidade(), 3);
    EXPECT_EQ(rotulo->text(), u"Cód. Entidade: 3"_s);
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts().first().contains(u"56789"_s));
    // The setting is a global, so it is emptied for the tests that follow.
    CodigoEntidadeUnica.clear();
}

// The shared rules: month label, declarations, the group's entity label
// by its whole code, the credit kind.
TEST_F(ModelosTest, SharedTextsAndRules)
{
    EXPECT_EQ(anexos::rotuloMes(9, u"2026"_s), u"Mês de Setembro de 2026"_s);
    // A month outside 1 to 12 gives an empty text and no error.
    EXPECT_EQ(anexos::nomeMes(13), QString());
    EXPECT_EQ(anexos::itensParidade().size(), 2);
    EXPECT_TRUE(anexos::declaracaoParidade(true).contains(u"não guardam"_s));
    EXPECT_TRUE(anexos::declaracaoBens(false, true).contains(u"aquisição dos bens imóveis, não considerando"_s));
    EXPECT_EQ(anexos::entidadeDoGrupo(0, u"2"_s), u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s);
    // A chosen entity other than 0 wins over the code of the group: 2 is named here although the
    // group says "3". With 0, as in the line above, the group's code decides.
    EXPECT_EQ(anexos::entidadeDoGrupo(2, u"3"_s), u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s) << "the chosen entity";
    // Added for its four digits: a rule that cut the code down to its end would look up some other
    // entity.
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME, TIPO) VALUES "
                               "(1005, 'CONSÓRCIO 1005', 'T', 5)"_s));
    EXPECT_EQ(anexos::entidadeDoGrupo(0, u"1005"_s), u"CONSÓRCIO 1005"_s) << "the whole code, not its last digits";

    // The SQL expression is tried on a single made-up row: RDB$DATABASE holds one row, and the
    // alias X is the one the expression is built for. The casts give the parameters a type, which
    // a bare parameter in a select list lacks.
    data::SqlQuery q(dm->Conexao, u"SELECT "_s + anexos::tipoCreditoSql(anexos::AliasFicha::X) +
                                      u" FROM (SELECT CAST(:DOTAC AS NUMERIC(18,2)) AS DOTAC, CAST(:CREDITO AS "
                                      "VARCHAR(2)) AS CREDITO FROM RDB$DATABASE) X"_s);
    // With no appropriation the credit code decides: "ES" gives E, "EX" gives EX, and "OR" or null
    // gives S. With 100 both "ES" and "EX" give S, so the amount outranks the code.
    const struct
    {
        double dotac;
        QVariant credito;
        const char16_t *tipo;
    } casos[] = {{0, u"ES"_s, u"E"},    {0, u"EX"_s, u"EX"},  {0, u"OR"_s, u"S"},
                 {0, QVariant(), u"S"}, {100, u"ES"_s, u"S"}, {100, u"EX"_s, u"S"}};
    for (const auto &caso : casos) {
        // Closed first so that the next open runs the query with the new values and does not keep
        // the previous row.
        q.close();
        q.setParam(u"DOTAC"_s, caso.dotac);
        q.setParam(u"CREDITO"_s, caso.credito);
        q.open();
        EXPECT_EQ(q.field(0).asString(), QString::fromUtf16(caso.tipo))
            << caso.dotac << " " << s(caso.credito.toString());
    }
}

} // namespace
