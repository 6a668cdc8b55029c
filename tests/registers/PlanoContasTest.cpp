// The chart-of-accounts relationship editor on a whole test installation:
// building the list, relating by hand and through the lookup, saving, the
// automatic relating, the exchange file, and the unsaved edits.

#include "core/Aguarde.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataSetModel.h"
#include "registers/TabelasKvo.h"
#include "registers/TdmdXmlForFiles.h"
#include "registers/ui/TFLKVO.h"
#include "registers/ui/TFPlanoContas.h"
#include "tests/registers/PlanilhaTeste.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/Colors.h"
#include "widgets/FileChoice.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

const QString MsgSalva = u"Alteração Salva Com Sucesso!"_s;
const QString MsgPergunta = u"Deseja Salvar Alterações da Lista Antes de Alterar a Exibição?"_s;
const QString MsgSintetica = u"CONTAS do Tipo \"0\" não podem Receber Lançamento.!"_s;

// The court's chart of 2026 (a few rows of 2025 too) with the codes the
// demo chart relates to, but for 9.9.9.9.9.99.99.
void criaPlanoTribunal(const QString &pastaMorvix)
{
    data::ClientDataSet plano;
    plano.fieldDefs() = tabelaskvo::camposPlanoContas();
    plano.createDataSet();
    int seq = 1;
    auto linha = [&](const char *ano, const char *codigo, const char *titulo, const char *tipo) {
        plano.appendRecord({QString::fromLatin1(ano), QString::fromLatin1(codigo), QString::fromUtf8(titulo), seq++, 1,
                            QVariant(), QVariant(), QVariant(), QString::fromLatin1(tipo), false});
    };
    linha("2025", "1.1.1.1.1.01.01", "CAIXA DE 2025", "1");
    linha("2026", "1.0.0.0.0.00.00", "ATIVO", "0");
    linha("2026", "1.1.1.1.1.01.00", "CAIXA", "0");
    for (const char *c : {"1.1.1.1.1.01.01", "1.1.1.1.1.06.01", "1.1.1.1.1.06.01", "1.1.1.1.1.50.01", "1.2.3.1.1.01.01",
                          "1.2.3.1.1.01.02", "1.2.3.2.1.01.01", "2.1.1.1.1.01.01", "2.1.3.1.1.01.01", "2.1.8.8.1.01.01",
                          "2.1.8.8.1.01.02", "2.3.7.1.1.01.01", "3.1.1.1.1.01.01", "3.3.1.1.1.01.01", "3.3.2.2.1.01.01",
                          "3.3.2.3.1.01.01", "3.5.1.1.2.02.01", "4.1.1.2.1.01.01", "4.1.1.2.1.02.01", "4.1.1.3.1.01.01",
                          "4.4.5.2.1.01.01", "4.5.1.1.2.02.01", "4.5.2.1.3.01.01", "4.5.2.1.3.02.01", "4.5.2.2.3.01.01",
                          "5.2.1.1.1.01.00", "5.2.2.1.1.01.00", "5.2.2.1.2.01.00", "6.2.1.1.1.00.00", "6.2.1.2.1.00.00",
                          "6.2.2.1.1.00.00", "6.2.2.1.3.01.00", "6.2.2.1.3.03.00", "6.2.2.1.3.04.00", "7.2.1.1.1.01.00",
                          "8.2.1.1.1.01.00"})
        linha("2026", c, "CONTA DO TRIBUNAL", "1");
    plano.saveToFile(pastaMorvix + u"PLANO_CONTAS_QZ.XML"_s, data::PacketFormat::Xml);
}

// Counts the wait windows while it lives.
struct ContaAguarde
{
    int abertas = 0;
    int vezes = 0;
    struct Janela final : JanelaAguarde
    {
        explicit Janela(int &n)
            : abertas(n)
        {
            ++abertas;
        }
        ~Janela() override { --abertas; }
        void mensagem(const QString &) override {}
        void inicioProgresso(int) override {}
        void avanca() override {}
        int &abertas;
    };
    ContaAguarde()
    {
        defineFabricaAguarde([this] {
            ++vezes;
            return std::make_unique<Janela>(abertas);
        });
    }
    ~ContaAguarde() { defineFabricaAguarde(nullptr); }
};

class PlanoContasTest : public ::testing::Test
{
protected:
    test::MessageRecorder caixas;
    test::TestInstalacao inst;
    FileChoiceAnswers arquivos;

    void SetUp() override { criaPlanoTribunal(inst.pastaMorvix()); }

    std::unique_ptr<TFPlanoContas> abre()
    {
        if (!inst.tdm())
            inst.criaTdm();
        caixas.clear();
        auto f = std::make_unique<TFPlanoContas>();
        f->show();
        return f;
    }
    // The court code CONPLA_KVO holds for an account.
    QString codigoConta(const QString &balco)
    {
        return dm->Conexao->selectValue(u"SELECT CODIGO_KVO FROM CONPLA_KVO WHERE BALCO = :B"_s, {{u"B"_s, balco}})
            .toString();
    }
    // Moves the grid to an account's row and types a code in its cell.
    void digita(TFPlanoContas &f, const QString &balco, const QString &codigo)
    {
        ASSERT_TRUE(f.CdsCache->locate(u"BALCO"_s, balco)) << balco.toStdString();
        const auto *modelo = static_cast<const data::DataSetModel *>(f.DBGrid1->model());
        const QModelIndex i =
            f.DBGrid1->model()->index(f.CdsCache->currentRow(), modelo->columnOfField(u"CODIGO_KVO"_s));
        f.DBGrid1->setCurrentIndex(i);
        ASSERT_TRUE(f.DBGrid1->model()->setData(i, codigo));
    }
    // The accounts of the list (the 795 and 895 groups are left out from
    // 2019 on) that have a court code.
    int contasComCodigo()
    {
        return dm->Conexao
            ->selectValue(u"SELECT COUNT(*) FROM CONPLA_KVO WHERE CODIGO_KVO IS NOT NULL AND BALCO NOT "
                          u"STARTING WITH '795' AND BALCO NOT STARTING WITH '895'"_s,
                          {})
            .toInt();
    }
    QString codigoLista(TFPlanoContas &f, const QString &balco)
    {
        return f.CdsCache->lookupValue(u"BALCO"_s, {balco}, u"CODIGO_KVO"_s).toString();
    }
    // The list as stored in XMLFORFILES.
    std::unique_ptr<data::ClientDataSet> listaGuardada()
    {
        auto c = std::make_unique<data::ClientDataSet>();
        TdmdXmlForFiles x;
        x.LoadXmlDb(*c, TFPlanoContas::arquivoLista());
        return c;
    }
};

} // namespace

TEST(PlanoKvo, MaskAndAutomaticRelatingByPrefixes)
{
    EXPECT_EQ(TFPlanoContas::FormataCodigoPCASP(u"11111010100"_s), u"1.1.1.1.1.01.01.00"_s);
    EXPECT_EQ(TFPlanoContas::FormataCodigoPCASP(u"1111101010099"_s), u"1.1.1.1.1.01.01.00"_s);
    EXPECT_EQ(TFPlanoContas::FormataCodigoPCASP(u"1112"_s), u"1.1.1.2...."_s);

    QTemporaryDir pasta;
    data::ClientDataSet plano;
    plano.fieldDefs() = tabelaskvo::camposPlanoContas();
    plano.createDataSet();
    for (const char *c : {"1.1.1.1.1.01.01", "2.1.8.8.1.01.01", "2.1.8.8.1.01.02", "3.3.2.3.1.01.07", "5.2.1.1.1.01.00",
                          "5.2.1.1.1.01.00", "6.2.2.1.3.01.00", "6.2.2.1.3.02.00"})
        plano.appendRecord(
            {u"2026"_s, QString::fromLatin1(c), u"C"_s, 1, 1, QVariant(), QVariant(), QVariant(), u"1"_s, false});
    plano.appendRecord(
        {u"2026"_s, u"4.0.0.0.0.00.00"_s, u"S"_s, 1, 1, QVariant(), QVariant(), QVariant(), u"0"_s, false});
    plano.appendRecord(
        {u"2025"_s, u"7.1.1.1.1.01.01"_s, u"A"_s, 1, 1, QVariant(), QVariant(), QVariant(), u"1"_s, false});
    plano.saveToFile(pasta.filePath(u"PLANO.XML"_s), data::PacketFormat::Xml);
    PlanoKvo p;
    p.carrega(pasta.filePath(u"PLANO.XML"_s), u"2026"_s);

    const struct
    {
        const char *balco;
        const char *esperado;
    } casos[] = {
        {"11111010100", "1.1.1.1.1.01.01"}, // the seven segments are the only analytic code under them
        {"33231019900", "3.3.2.3.1.01.07"}, // nothing under seven segments, one under six
        {"21881019900", ""},                // several codes at every level: no code
        {"52111010000", "5.2.1.1.1.01.00"}, // one code in two rows, both the prefix
        {"62213000000", ""},                // several codes, none the prefix completed with zeros
        {"40000000000", ""},                // only a synthetic account
        {"71111010100", ""},                // a code of another exercise
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.balco);
        EXPECT_EQ(p.correlaciona(QString::fromLatin1(c.balco)), QString::fromLatin1(c.esperado));
    }
    EXPECT_EQ(p.situacao(u" "_s), PlanoKvo::Situacao::Vazio);
    EXPECT_EQ(p.situacao(u"2.1.8.8.1.01.01"_s), PlanoKvo::Situacao::Valido);
    EXPECT_EQ(p.situacao(u"4.0.0.0.0.00.00"_s), PlanoKvo::Situacao::Sintetico);
    EXPECT_EQ(p.situacao(u"7.1.1.1.1.01.01"_s), PlanoKvo::Situacao::Ausente);
}

// The list holds every account of the body's chart (from 2019 on without the
// 795, 796, 895 and 896 groups) with its code, the rows of the list the
// import of the court's workbook wrote, and the invalid codes marked.
TEST_F(PlanoContasTest, BuildsTheListFromTheChartAndTheImportedList)
{
    data::ClientDataSet importada;
    importada.fieldDefs() = tabelaskvo::camposRelacionamentoPlano();
    importada.createDataSet();
    importada.appendRecord({u"11111010100"_s, u"CAIXA - TESOURARIA"_s, QVariant(), u"1"_s});
    importada.appendRecord({u"11212010100"_s, u"CRÉDITOS TRIBUTÁRIOS"_s, QVariant(), u"1"_s});
    importada.saveToFile(inst.pastaMorvix() + u"CONFIG_PLANO_CONTAS_QZ_2013.XML"_s, data::PacketFormat::Xml);

    auto f = abre();
    EXPECT_EQ(f->windowTitle(), u"(QIRA - SIGFIS)"_s);
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
    data::ClientDataSet &l = *f->CdsCache;
    const int contas =
        dm->Conexao
            ->selectValue(u"SELECT COUNT(*) FROM CONPLA_KVO WHERE BALCO NOT STARTING WITH '795' AND BALCO NOT "
                          u"STARTING WITH '895'"_s,
                          {})
            .toInt();
    EXPECT_EQ(l.recordCount(), contas + 1);
    EXPECT_EQ(f->Painel1->text(), QString::number(contas + 1) + u" Registro Encontrados..."_s);
    EXPECT_FALSE(l.locate(u"BALCO"_s, u"79511010000"_s));
    ASSERT_TRUE(l.locate(u"BALCO"_s, u"11212010100"_s));
    ASSERT_TRUE(l.locate(u"BALCO"_s, u"11111010100"_s));
    EXPECT_EQ(l.fieldByName(u"TITCO"_s).asString(), u"CAIXA - TESOURARIA MUNICIPAL"_s);
    EXPECT_EQ(l.fieldByName(u"CODIGO_KVO"_s).asString(), u"1.1.1.1.1.01.01"_s);
    EXPECT_EQ(l.fieldByName(u"TIPO"_s).asString(), u"1"_s);
    EXPECT_FALSE(l.fieldByName(u"ERRO"_s).asBoolean());
    ASSERT_TRUE(l.locate(u"BALCO"_s, u"45213990100"_s));
    EXPECT_TRUE(l.fieldByName(u"ERRO"_s).asBoolean());
    ASSERT_TRUE(l.locate(u"BALCO"_s, u"11000000000"_s));
    EXPECT_EQ(l.fieldByName(u"TIPO"_s).asString(), u"0"_s);
    EXPECT_EQ(listaGuardada()->recordCount(), contas + 1);

    // The title panel shows the court's title of the row's code.
    digita(*f, u"11111010100"_s, u"1.1.1.1.1.01.01"_s);
    EXPECT_EQ(f->LblDescricao->text(), QString(17, u' ') + u"1.1.1.1.1.01.01  CONTA DO TRIBUNAL"_s);
}

// A list an older release left in the data folder (without ERRO) is taken
// into the database and keeps the codes it proposed.
TEST_F(PlanoContasTest, ListOfAnOlderReleaseKeepsItsProposals)
{
    data::ClientDataSet antiga;
    antiga.fieldDefs() = tabelaskvo::camposRelacionamentoPlano();
    antiga.createDataSet();
    antiga.appendRecord({u"41121020100"_s, u"ITBI"_s, u"4.1.1.2.1.02.01"_s, u"1"_s});
    antiga.appendRecord({u"44521010100"_s, u"REMUNERAÇÃO"_s, u"4.4.5.2.1.99.99"_s, u"1"_s});
    antiga.saveToFile(inst.pastaDados() + u"CONFIG_PLANO_CONTAS_QZ_2013.XML"_s, data::PacketFormat::Binary);

    auto f = abre();
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(inst.pastaDados() + u"CONFIG_PLANO_CONTAS_QZ_2013.XML"_s));
    EXPECT_TRUE(QFile::exists(inst.pastaDados() + u"_IMPORTADO_CONFIG_PLANO_CONTAS_QZ_2013.XML"_s));
    ASSERT_TRUE(f->CdsCache->locate(u"BALCO"_s, u"41121020100"_s));
    EXPECT_EQ(f->CdsCache->fieldByName(u"CODIGO_KVO"_s).asString(), u"4.1.1.2.1.02.01"_s);
    EXPECT_EQ(f->CdsCache->fieldByName(u"TITCO"_s).asString(), u"IMPOSTO SOBRE TRANSMISSÃO INTER VIVOS - ITBI"_s);
    EXPECT_FALSE(f->CdsCache->fieldByName(u"ERRO"_s).asBoolean());
    ASSERT_TRUE(f->CdsCache->locate(u"BALCO"_s, u"44521010100"_s));
    EXPECT_TRUE(f->CdsCache->fieldByName(u"ERRO"_s).asBoolean());
    EXPECT_NE(listaGuardada()->findField(u"ERRO"_s), nullptr);
}

// Codes typed by hand reach CONPLA_KVO on saving when the court's chart has
// them; one it lacks stays in the list, marked invalid, and a cleared code
// leaves the account's code alone.
TEST_F(PlanoContasTest, RelatingByHandAndSaving)
{
    auto f = abre();
    digita(*f, u"12311010200"_s, u"1.2.3.1.1.01.02"_s);
    digita(*f, u"41121020100"_s, u"4.1.1.2.9.99.99"_s);
    digita(*f, u"21111010100"_s, QString());
    EXPECT_TRUE(f->temAlteracoesPendentes());
    ContaAguarde aguarde;
    QList<int> abertasNaCaixa;
    caixas.onShow = [&](const MessageRequest &) { abertasNaCaixa << aguarde.abertas; };
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    caixas.onShow = nullptr;
    EXPECT_EQ(caixas.texts(), QStringList{MsgSalva});
    EXPECT_EQ(abertasNaCaixa, QList<int>{0}) << "the wait window closes before the answer shows";
    EXPECT_EQ(aguarde.vezes, 1);
    EXPECT_FALSE(f->temAlteracoesPendentes());
    EXPECT_EQ(codigoConta(u"12311010200"_s), u"1.2.3.1.1.01.02"_s);
    EXPECT_EQ(codigoConta(u"41121020100"_s), QString());
    EXPECT_EQ(codigoConta(u"21111010100"_s), u"2.1.1.1.1.01.01"_s);
    auto guardada = listaGuardada();
    ASSERT_TRUE(guardada->locate(u"BALCO"_s, u"41121020100"_s));
    EXPECT_EQ(guardada->fieldByName(u"CODIGO_KVO"_s).asString(), u"4.1.1.2.9.99.99"_s);
    EXPECT_TRUE(guardada->fieldByName(u"ERRO"_s).asBoolean());

    // The next opening shows the account's code again where it has one, and
    // keeps the proposal where it has none.
    f.reset();
    f = abre();
    EXPECT_EQ(codigoLista(*f, u"21111010100"_s), u"2.1.1.1.1.01.01"_s);
    EXPECT_EQ(codigoLista(*f, u"41121020100"_s), u"4.1.1.2.9.99.99"_s);
    f->CkInvalidas->click();
    QStringList invalidas;
    for (f->CdsCache->first(); !f->CdsCache->eof(); f->CdsCache->next())
        invalidas << f->CdsCache->fieldByName(u"BALCO"_s).asString();
    EXPECT_EQ(invalidas, (QStringList{u"41121020100"_s, u"45213990100"_s}));
}

// F2 opens the court chart; a synthetic court account is refused, an
// analytic one goes into the editor's row and the list is stored at once.
TEST_F(PlanoContasTest, LookupPicksTheCodeOfTheCurrentRow)
{
    auto f = abre();
    ASSERT_TRUE(f->CdsCache->locate(u"BALCO"_s, u"44521010100"_s));
    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(f->CdsCache->currentRow(), 0));
    QTest::keyClick(f->DBGrid1, Qt::Key_F2);
    ASSERT_EQ(f->pesquisasAbertas().size(), 1);
    TFLKVO *p = f->pesquisasAbertas().first();
    EXPECT_EQ(p->windowTitle(), u"SIGFIS - Elenco de Contas KVO - QZ"_s);
    EXPECT_EQ(p->LblConta->text(), u"44521010100 - REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS"_s);
    EXPECT_EQ(p->CdsKVO->recordCount(), 37); // one row per code of 2026
    EXPECT_EQ(p->LblContagem->text(), u"37 Registro Encontrados"_s);

    QTest::keyClicks(p->EdPesquisa, u"1.1.1.1.1.01"_s);
    EXPECT_EQ(p->CdsKVO->recordCount(), 2);
    EXPECT_EQ(p->CdsKVO->fieldByName(u"CODIGO"_s).asString().trimmed(), u"1.1.1.1.1.01.00"_s);
    QTest::keyClick(p->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(caixas.texts(), QStringList{MsgSintetica});
    EXPECT_EQ(codigoLista(*f, u"44521010100"_s), QString());

    p->EdPesquisa->clear();
    QTest::keyClicks(p->EdPesquisa, u"4452"_s); // the code without its dots
    ASSERT_EQ(p->CdsKVO->recordCount(), 1);
    QTest::mouseClick(p->btnOK, Qt::LeftButton);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(codigoLista(*f, u"44521010100"_s), u"4.4.5.2.1.01.01"_s);
    auto guardada = listaGuardada();
    ASSERT_TRUE(guardada->locate(u"BALCO"_s, u"44521010100"_s));
    EXPECT_EQ(guardada->fieldByName(u"CODIGO_KVO"_s).asString(), u"4.4.5.2.1.01.01"_s);
    EXPECT_FALSE(guardada->fieldByName(u"ERRO"_s).asBoolean());
    EXPECT_EQ(codigoConta(u"44521010100"_s), QString()); // only the save reaches the chart
    QTest::mouseClick(p->btncancelar, Qt::LeftButton);
    EXPECT_TRUE(f->pesquisasAbertas().isEmpty());

    // A synthetic row takes no code.
    ASSERT_TRUE(f->CdsCache->locate(u"BALCO"_s, u"11000000000"_s));
    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(f->CdsCache->currentRow(), 0));
    QTest::keyClick(f->DBGrid1, Qt::Key_F2);
    EXPECT_TRUE(f->pesquisasAbertas().isEmpty());
}

// Changing the view reloads the stored list: the user is asked before edits
// not stored yet are lost, whether by a check box or by the search text.
TEST_F(PlanoContasTest, UnsavedEditsAreNeverDroppedWithoutAsking)
{
    auto f = abre();
    digita(*f, u"12311010200"_s, u"1.2.3.1.1.01.02"_s);
    caixas.queueAnswer(MessageButton::No);
    QTest::keyClicks(f->EdPesquisa, u"1"_s);
    EXPECT_EQ(caixas.texts(), QStringList{MsgPergunta});
    EXPECT_EQ(codigoLista(*f, u"12311010200"_s), QString()); // answered No: dropped

    caixas.clear();
    QTest::keyClicks(f->EdPesquisa, u"2"_s);
    EXPECT_TRUE(caixas.boxes().isEmpty()) << "nothing to lose, nothing asked";
    EXPECT_EQ(f->EdPesquisa->text(), u"12"_s);

    digita(*f, u"12311010200"_s, u"1.2.3.1.1.01.02"_s);
    caixas.queueAnswer(MessageButton::Yes);
    f->CkAnaliticas->click();
    EXPECT_EQ(caixas.texts(), (QStringList{MsgPergunta, MsgSalva}));
    EXPECT_EQ(codigoLista(*f, u"12311010200"_s), u"1.2.3.1.1.01.02"_s);
    EXPECT_EQ(codigoConta(u"12311010200"_s), u"1.2.3.1.1.01.02"_s);
    for (f->CdsCache->first(); !f->CdsCache->eof(); f->CdsCache->next()) {
        EXPECT_EQ(f->CdsCache->fieldByName(u"TIPO"_s).asString(), u"1"_s);
        EXPECT_TRUE(f->CdsCache->fieldByName(u"BALCO"_s).asString().startsWith(u"12"_s));
    }

    // Closing with an edit asks too; Cancel keeps the form open.
    digita(*f, u"12311010100"_s, u"1.2.3.1.1.01.02"_s);
    caixas.clear();
    caixas.queueAnswer(MessageButton::Cancel);
    QTest::mouseClick(f->Btncancelar, Qt::LeftButton);
    EXPECT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(f->isVisible());
}

// Each filter narrows the list and widens it back when undone; the export
// takes the whole relationship, whatever the view shows.
TEST_F(PlanoContasTest, FiltersWidenBackAndTheExportTakesTheWholeList)
{
    auto f = abre();
    const int todas = f->CdsCache->recordCount();
    ASSERT_GT(todas, 10);
    const auto conta = [&] { return f->CdsCache->recordCount(); };
    for (QCheckBox *c : {f->CkSemRelacionamento, f->CkInvalidas, f->CkAnaliticas}) {
        SCOPED_TRACE(c->text().toStdString());
        c->click();
        EXPECT_LT(conta(), todas);
        c->click();
        EXPECT_EQ(conta(), todas);
        EXPECT_EQ(f->Painel1->text(), QString::number(todas) + u" Registro Encontrados..."_s);
    }
    QTest::keyClicks(f->EdPesquisa, u"1231"_s);
    EXPECT_LT(conta(), todas);
    f->EdPesquisa->clear();
    EXPECT_EQ(conta(), todas);

    f->CkInvalidas->click();
    const int visiveis = conta();
    ASSERT_LT(visiveis, todas);
    const QString arquivo = inst.pastaDados() + u"plano.xml"_s;
    arquivos.queueAnswer(arquivo);
    QTest::mouseClick(f->SpExporta, Qt::LeftButton);
    data::ClientDataSet troca;
    troca.loadFromFile(arquivo);
    EXPECT_EQ(troca.recordCount(), contasComCodigo());
    EXPECT_EQ(conta(), visiveis) << "the view stays as the user left it";
}

// The lookup's heading follows the editor's current row, the row its OK
// writes to, and the lookup opens centred on the editor.
TEST_F(PlanoContasTest, LookupShowsAndWritesTheSameAccount)
{
    auto f = abre();
    f->move(0, 20);
    const auto vaiPara = [&](const QString &balco) {
        ASSERT_TRUE(f->CdsCache->locate(u"BALCO"_s, balco));
        f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(f->CdsCache->currentRow(), 0));
    };
    vaiPara(u"44521010100"_s);
    QTest::keyClick(f->DBGrid1, Qt::Key_F2);
    ASSERT_EQ(f->pesquisasAbertas().size(), 1);
    TFLKVO *p = f->pesquisasAbertas().first();
    EXPECT_LE((p->frameGeometry().center() - f->frameGeometry().center()).manhattanLength(), 4);
    EXPECT_EQ(p->LblConta->text(), u"44521010100 - REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS"_s);

    vaiPara(u"41121020100"_s);
    EXPECT_EQ(p->LblConta->text(), u"41121020100 - IMPOSTO SOBRE TRANSMISSÃO INTER VIVOS - ITBI"_s);
    QTest::keyClicks(p->EdPesquisa, u"4112102"_s);
    ASSERT_EQ(p->CdsKVO->recordCount(), 1);
    QTest::mouseClick(p->btnOK, Qt::LeftButton);
    EXPECT_EQ(codigoLista(*f, u"41121020100"_s), u"4.1.1.2.1.02.01"_s);
    EXPECT_EQ(codigoLista(*f, u"44521010100"_s), QString());
}

TEST_F(PlanoContasTest, AutomaticRelatingWritesTheChartAndCloses)
{
    inst.execIsql(u"UPDATE CONPLA_KVO SET CODIGO_KVO = NULL WHERE BALCO IN ('12311010200', '11111010100');"
                  u"UPDATE CONPLA_KVO SET CODIGO_KVO = '9.9.9.9.9.99.98' WHERE BALCO = '21881010200';"_s);
    auto f = abre();
    QTest::mouseClick(f->Automatico, Qt::LeftButton);
    EXPECT_EQ(caixas.texts(), QStringList{u"Correlação Efetuada com Sucesso. O Sistema irá fechar a janela!"_s});
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(codigoConta(u"12311010200"_s), u"1.2.3.1.1.01.02"_s);
    EXPECT_EQ(codigoConta(u"11111010100"_s), u"1.1.1.1.1.01.01"_s);
    EXPECT_EQ(codigoConta(u"21881010200"_s), u"2.1.8.8.1.01.02"_s); // a code found replaces the one there
    EXPECT_EQ(codigoConta(u"45213990100"_s), u"9.9.9.9.9.99.99"_s); // nothing found: kept
}

// The database refuses one account: nothing of the relating is kept and the
// form says so instead of its success message.
TEST_F(PlanoContasTest, RolledBackAutomaticRelatingIsReportedAsAFailure)
{
    inst.execIsql(u"UPDATE CONPLA_KVO SET CODIGO_KVO = NULL WHERE BALCO IN ('12311010200', '11111010100');"
                  u"CREATE EXCEPTION E_CONTA_TRAVADA 'Conta travada pela contabilidade';"
                  u"SET TERM ^ ;"
                  u"CREATE TRIGGER T_CONTA_TRAVADA FOR CONPLA_KVO BEFORE UPDATE AS BEGIN "
                  u"IF (NEW.BALCO = '11111010100') THEN EXCEPTION E_CONTA_TRAVADA; END^"
                  u"SET TERM ; ^"_s);
    auto f = abre();
    QTest::mouseClick(f->Automatico, Qt::LeftButton);
    EXPECT_TRUE(caixas.texts().contains(
        u"Ocorreu erro ao tentar salvar. Verifique se o sistema está travado ou entre em contato com o suporte!"_s))
        << caixas.texts().join(u'|').toStdString();
    EXPECT_FALSE(caixas.texts().contains(u"Correlação Efetuada com Sucesso. O Sistema irá fechar a janela!"_s));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(codigoConta(u"12311010200"_s), QString());
    EXPECT_EQ(codigoConta(u"11111010100"_s), QString());
}

// The relationship goes out as an exchange file (written whole) and comes
// back into the list, where it waits for the save.
TEST_F(PlanoContasTest, ExportAndReimport)
{
    const QString arquivo = inst.pastaDados() + u"plano.xml"_s;
    auto f = abre();
    arquivos.queueAnswer(arquivo);
    QTest::mouseClick(f->SpExporta, Qt::LeftButton);
    ASSERT_EQ(arquivos.requests().size(), 1);
    EXPECT_EQ(arquivos.requests()[0].caption, u"Salvando Arquivo XML"_s);
    EXPECT_EQ(arquivos.requests()[0].defaultExt, u"xml"_s);
    EXPECT_EQ(caixas.texts(), QStringList{u"Arquivo:\r\n\r\n"_s + arquivo + u"\r\n\r\nSalvo com Sucesso!"_s});
    data::ClientDataSet troca;
    troca.loadFromFile(arquivo);
    EXPECT_EQ(troca.fieldNames(), (QStringList{u"BALCO"_s, u"SIGFIS"_s, u"SEQKVO"_s}));
    EXPECT_EQ(troca.recordCount(), contasComCodigo());
    ASSERT_TRUE(troca.locate(u"BALCO"_s, u"11111060100"_s));
    EXPECT_EQ(troca.fieldByName(u"SIGFIS"_s).asString(), u"1.1.1.1.1.06.01"_s);

    // A file picked but in no folder: nothing happens.
    caixas.clear();
    arquivos.queueAnswer(inst.pastaDados() + u"NAOEXISTE/plano.xml"_s);
    QTest::mouseClick(f->SpExporta, Qt::LeftButton);
    EXPECT_TRUE(caixas.boxes().isEmpty());

    // Another office's file: its codes come into the rows of the same account.
    troca.edit();
    troca.fieldByName(u"SIGFIS"_s).setAsString(u"1.1.1.1.1.50.01"_s);
    troca.post();
    troca.appendRecord({u"12311010200"_s, u"1.2.3.1.1.01.02"_s, QVariant()});
    troca.appendRecord({u"99999999999"_s, u"1.1.1.1.1.01.01"_s, QVariant()});
    troca.saveToFile(arquivo, data::PacketFormat::Xml);
    caixas.clear();
    arquivos.queueAnswer(arquivo);
    QTest::mouseClick(f->SpImportar, Qt::LeftButton);
    EXPECT_EQ(caixas.texts(), QStringList{u"Operação Concluída com Sucesso!"_s});
    EXPECT_EQ(codigoLista(*f, u"11111060100"_s), u"1.1.1.1.1.50.01"_s);
    EXPECT_EQ(codigoLista(*f, u"12311010200"_s), u"1.2.3.1.1.01.02"_s);
    EXPECT_FALSE(f->CdsCache->locate(u"BALCO"_s, u"99999999999"_s));
    EXPECT_TRUE(f->temAlteracoesPendentes());
    EXPECT_EQ(codigoConta(u"12311010200"_s), QString());
    caixas.clear();
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_EQ(caixas.texts(), QStringList{MsgSalva});
    EXPECT_EQ(codigoConta(u"12311010200"_s), u"1.2.3.1.1.01.02"_s);
    EXPECT_EQ(codigoConta(u"11111060100"_s), u"1.1.1.1.1.50.01"_s);
}

TEST_F(PlanoContasTest, WithoutTheCourtChartOnlyClosingIsLeft)
{
    QFile::remove(inst.pastaMorvix() + u"PLANO_CONTAS_QZ.XML"_s);
    auto f = abre();
    EXPECT_EQ(caixas.texts(), QStringList{u"Plano de Contas do KVO não encontrado.\rNecessário Importa-lo novamente ou "
                                          u"digita-lo manualmente!"_s});
    EXPECT_EQ(f->CdsCache->recordCount(), 0);
    for (QWidget *w : std::initializer_list<QWidget *>{f->BtnOK, f->Automatico, f->SpExporta, f->SpImportar})
        EXPECT_FALSE(w->isEnabled());
    QTest::mouseClick(f->Btncancelar, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
}

// The legend's colours are the cells' own; the current row shows on every
// colour of the list, teal rows included; columns fit their content.
TEST_F(PlanoContasTest, GridMatchesItsLegendAndShowsTheCurrentRowOnEveryColour)
{
    auto f = abre();
    f->resize(800, 560);
    const auto *modelo = static_cast<const data::DataSetModel *>(f->DBGrid1->model());
    const auto celula = [&](const QString &balco, const QString &campo) {
        EXPECT_TRUE(f->CdsCache->locate(u"BALCO"_s, balco)) << balco.toStdString();
        const QModelIndex i = f->DBGrid1->model()->index(f->CdsCache->currentRow(), modelo->columnOfField(campo));
        f->DBGrid1->scrollTo(i);
        return i;
    };
    const auto cor = [](QWidget *w, QPoint p) { return w->grab().toImage().pixelColor(p); };

    f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(0, 0));
    const QModelIndex semCodigo = celula(u"41121020100"_s, u"CODIGO_KVO"_s);
    const QColor laranja = cor(f->DBGrid1->viewport(), f->DBGrid1->visualRect(semCodigo).center());
    QLabel *legenda = nullptr;
    for (QLabel *l : f->findChildren<QLabel *>())
        if (l->text() == u"Contas sem parametrização"_s)
            legenda = l;
    ASSERT_NE(legenda, nullptr);
    EXPECT_EQ(cor(legenda, QPoint(1, 1)), laranja);
    EXPECT_EQ(laranja, QColor(255, 165, 0));

    // Teal rows: framed in black when current, teal when not.
    const QModelIndex outra = celula(u"11000000000"_s, u"TITCO"_s);
    const QModelIndex atual = celula(u"21000000000"_s, u"TITCO"_s);
    const auto borda = [&](const QModelIndex &i) {
        f->DBGrid1->scrollTo(i);
        const QRect r = f->DBGrid1->visualRect(i);
        return cor(f->DBGrid1->viewport(), QPoint(r.center().x(), r.top() + 1));
    };
    EXPECT_EQ(borda(outra), colorFromBgr(0x808000));
    EXPECT_EQ(borda(atual), QColor(Qt::black));

    // The title column is the wide one; the code columns fit their codes.
    const QHeaderView *h = f->DBGrid1->horizontalHeader();
    EXPECT_GT(h->sectionSize(modelo->columnOfField(u"TITCO"_s)), h->sectionSize(modelo->columnOfField(u"TIPO"_s)));
    EXPECT_GE(h->sectionSize(modelo->columnOfField(u"CODIGO_KVO"_s)),
              f->DBGrid1->fontMetrics().horizontalAdvance(u"1.1.1.1.1.01.01"_s));
    EXPECT_EQ(h->visualIndex(modelo->columnOfField(u"CODIGO_KVO"_s)), 1);
    EXPECT_EQ(h->visualIndex(modelo->columnOfField(u"TITCO"_s)), 2);
}
