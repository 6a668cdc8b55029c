// The editors of the revenue entries, resource sources and expense ficha
// dates, and the revenue and expense item picker, on a whole test installation:
// relating by hand and through the pickers, the automatic relating attempt
// by attempt, saving, a save that fails, the searches, the print and the
// module right.

#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/TdmLog.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataSetModel.h"
#include "coreui/GradePesquisa.h"
#include "registers/EdicaoCodigos.h"
#include "registers/TabelasKvo.h"
#include "registers/ui/GradeEdicao.h"
#include "registers/ui/TFFonte.h"
#include "registers/ui/TFLFonte.h"
#include "registers/ui/TFLReceita.h"
#include "registers/ui/TFM9.h"
#include "registers/ui/TfrmDateDesdis.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/TEvDateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

void gravaTabela(const QString &arquivo, const data::FieldDefs &campos, const QList<QVariantList> &linhas)
{
    data::ClientDataSet t;
    t.fieldDefs() = campos;
    t.createDataSet();
    for (const QVariantList &l : linhas)
        t.appendRecord(l);
    t.saveToFile(arquivo, data::PacketFormat::Xml);
}

// The court's revenue specifications of 2026 as the court keeps them (with
// dots), a 2025 row that must never count, and the court's sources.
void criaTabelasTribunal(const QString &pasta)
{
    QList<QVariantList> receitas;
    for (const auto &[codigo, descricao, tipo] :
         std::initializer_list<std::tuple<const char *, const char *, const char *>>{
             {"1.1.1.2.50.0.0.00", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL - IPTU", "0"},
             {"1.1.1.2.50.0.1.00", "IPTU - PRINCIPAL", "1"},
             {"1.1.1.2.53.0.1.00", "ITBI - PRINCIPAL", "1"},
             {"1.7.2.1.50.0.1.00", "COTA-PARTE DO ICMS - PRINCIPAL", "1"},
             {"1.7.1.1.51.1.1.00", "COTA-PARTE DO FPM - COTA MENSAL", "1"},
             {"1.3.2.1.00.1.1.00", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS", "1"}})
        receitas.append(
            {u"2026"_s, QString::fromLatin1(codigo), QString::fromUtf8(descricao), QString::fromLatin1(tipo)});
    receitas.append({u"2025"_s, u"1.7.1.3.50.0.1.00"_s, u"SUS DE 2025"_s, u"1"_s});
    gravaTabela(pasta + u"ESP_RECEITA_QZ_2013.XML"_s, tabelaskvo::camposEspecificacao(), receitas);
    gravaTabela(pasta + u"ESP_DESPESA_QZ_2013.XML"_s, tabelaskvo::camposEspecificacao(),
                {{u"2026"_s, u"3.3.90.30.00"_s, u"MATERIAL DE CONSUMO"_s, u"1"_s}});
    gravaTabela(pasta + u"FONTE_RECURSO_QZ_2013.XML"_s, tabelaskvo::camposFonteRecurso(),
                {{u"2026"_s, u"15000000"_s, u"RECURSOS NÃO VINCULADOS DE IMPOSTOS"_s},
                 {u"2026"_s, u"15400000"_s, u"TRANSFERÊNCIAS DO FUNDEB"_s},
                 {u"2025"_s, u"16000000"_s, u"SAÚDE DE 2025"_s}});
}

// Answers the next modal dialog of type T: `acao` runs on it once shown.
template <typename T> void respondeModal(std::function<void(T &)> acao)
{
    QTimer::singleShot(0, [acao] {
        T *d = qobject_cast<T *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no modal dialog of the expected type";
        acao(*d);
    });
}

class RelacionamentosTest : public ::testing::Test
{
protected:
    test::MessageRecorder caixas;
    test::TestInstalacao inst;

    void SetUp() override
    {
        criaTabelasTribunal(inst.pastaMorvix());
        inst.criaTdm();
        caixas.clear(); // the chart cache's notice of the main data module
        SessaoLogin = u"MASTER"_s;
    }
    void TearDown() override { SessaoLogin.clear(); }

    QString valorBanco(const QString &sql, const data::Params &p = {})
    {
        return dm->Conexao->selectValue(sql, p).toString();
    }
    QString codigoFicha(int ficha)
    {
        return valorBanco(u"SELECT COD_KVO FROM RECDIS WHERE FICHA = :F"_s, {{u"F"_s, ficha}});
    }
    // Types a value in a grid's cell of a field on the row of a key.
    static void digita(QTableView *grade, data::ClientDataSet &c, const QString &chave, const QVariant &valorChave,
                       const QString &campo, const QVariant &valor)
    {
        ASSERT_TRUE(c.locate(chave, valorChave));
        auto *modelo = static_cast<data::DataSetModel *>(grade->model());
        const QModelIndex i = modelo->index(c.currentRow(), modelo->columnOfField(campo));
        grade->setCurrentIndex(i);
        ASSERT_TRUE(modelo->setData(i, valor));
    }
};

} // namespace

// Each of the nine attempts succeeds on a table made for it: the own code
// keeps the attempt's prefix and then differs, the table holds the prefix
// completed with the attempt's zeros (twice, which counts as one match), so
// every longer attempt finds nothing. The court's codes are compared by
// their digits and returned as the table holds them.
TEST(RelacionaCodigo, EveryAttemptCanSucceed)
{
    const QString base = u"1123456781234"_s;
    const struct
    {
        int tamanho;
        int zeros;
    } tentativas[] = {{12, 0}, {10, 2}, {8, 4}, {7, 5}, {6, 6}, {4, 8}, {3, 9}, {2, 10}, {1, 11}};
    for (const auto &t : tentativas) {
        SCOPED_TRACE(t.tamanho);
        const QString prefixo = base.left(t.tamanho);
        const QString codre = prefixo + QString(14 - t.tamanho, u'9');
        const QStringList tabela =
            t.zeros == 0 ? QStringList{prefixo + u"5"_s}
                         : QStringList{prefixo + QString(t.zeros, u'0'), prefixo + QString(t.zeros, u'0')};
        EXPECT_EQ(TFM9::RelacionaCodigo(codre, tabela), tabela[0]);
    }
    // The demo's shape: a dotted own code shorter than twelve, the court's
    // code with its dots.
    EXPECT_EQ(TFM9::RelacionaCodigo(u"1.1.1.2.50.0.1"_s, {u"1.1.1.2.50.0.0.00"_s, u"1.1.1.2.50.0.1.00"_s}),
              u"1.1.1.2.50.0.1.00"_s);
    // One candidate among many sharing ten characters.
    EXPECT_EQ(TFM9::RelacionaCodigo(u"112345678123"_s, {u"1123456781239"_s, u"1123456781000"_s}), u"1123456781239"_s);
    // Two different candidates never match, in any attempt; nothing at all
    // gives nothing.
    EXPECT_EQ(TFM9::RelacionaCodigo(u"1.1.1.2.50.0.1"_s, {u"1.1.1.2.50.0.1.00"_s, u"1.1.1.2.50.0.1.01"_s}), QString());
    EXPECT_EQ(TFM9::RelacionaCodigo(u"2.1.1"_s, {u"1.1.1.2.50.0.1.00"_s}), QString());
}

// The entries of every entity at opening; the filter of one entity; typing
// and F2 relate, saving stores and logs; codes are painted by their digits.
TEST_F(RelacionamentosTest, RevenueEntriesRelatedByHandAndThroughThePicker)
{
    TdmLog log;
    TFM9 f;
    f.show();
    ASSERT_TRUE(f.tabelaCarregada());
    EXPECT_EQ(f.QRRECDIS->recordCount(), 10);
    EXPECT_EQ(f.StatusBar1->text(), u"10 Registro Encontrados..."_s);
    ASSERT_GE(f.CbEmpresa->count(), 4);
    EXPECT_EQ(f.CbEmpresa->itemText(0), u"<CONSOLIDADO>"_s);
    EXPECT_EQ(f.CbEmpresa->currentIndex(), -1);

    f.BitAplicarClick();
    EXPECT_EQ(caixas.texts(), QStringList{u"Selecione uma Entidade ..."_s});
    for (int i = 0; i < f.CbEmpresa->count(); ++i)
        if (f.CbEmpresa->itemText(i).startsWith(u"3 - "))
            f.CbEmpresa->setCurrentIndex(i);
    f.BitAplicarClick();
    EXPECT_EQ(f.QRRECDIS->recordCount(), 2);
    f.CbEmpresa->setCurrentIndex(0);
    f.BitAplicarClick();
    EXPECT_EQ(f.QRRECDIS->recordCount(), 10);

    // The demo holds digits only; the court's table has the dots.
    EXPECT_FALSE(f.codigoMarcado(u"1112500100"_s));
    EXPECT_FALSE(f.codigoMarcado(u"1.1.1.2.50.0.1.00"_s));
    EXPECT_TRUE(f.codigoMarcado(QString()));
    EXPECT_TRUE(f.codigoMarcado(u"1.7.1.3.50.0.1.00"_s)) << "a code of 2025 only";
    ASSERT_TRUE(f.QRRECDIS->locate(u"FICHA"_s, 1));
    f.DBGrid4KeyUp();
    EXPECT_EQ(f.LblDescricao->text(), QString(17, u' ') + u"1112500100  IPTU - PRINCIPAL"_s);

    digita(f.DBGrid4, *f.QRRECDIS, u"FICHA"_s, 10, u"COD_KVO"_s, u"1.3.2.1.00.1.1.00"_s);
    ASSERT_TRUE(f.QRRECDIS->locate(u"FICHA"_s, 5));
    QString buscaInicial;
    respondeModal<TFLReceita>([&buscaInicial](TFLReceita &p) {
        buscaInicial = p.EdPesquisa->text();
        ASSERT_EQ(p.CdsXML->recordCount(), 2) << "preset to the code's first four characters";
        ASSERT_TRUE(p.CdsXML->locate(u"CODIGO"_s, u"1.7.2.1.50.0.1.00"_s));
        QTest::keyClick(p.DBGrid1, Qt::Key_Return);
    });
    QTest::keyClick(f.DBGrid4, Qt::Key_F2);
    EXPECT_EQ(buscaInicial, u"1.7."_s);
    EXPECT_EQ(f.QRRECDIS->fieldByName(u"COD_KVO"_s).asString(), u"1.7.2.1.50.0.1.00"_s);
    EXPECT_EQ(codigoFicha(5), QString()) << "nothing stored before saving";

    caixas.clear();
    ASSERT_TRUE(f.BtnOKClick());
    EXPECT_EQ(caixas.texts(), QStringList{u"Informações Salvas Com Sucesso!"_s});
    EXPECT_EQ(codigoFicha(5), u"1.7.2.1.50.0.1.00"_s);
    EXPECT_EQ(codigoFicha(10), u"1.3.2.1.00.1.1.00"_s);
    EXPECT_EQ(valorBanco(u"SELECT COUNT(*) FROM LOG_DB WHERE TABELA = 'RECDIS'"_s), u"2"_s);

    caixas.clear();
    ASSERT_TRUE(f.BtnOKClick()) << "nothing pending is a success";
    EXPECT_EQ(caixas.texts(), QStringList{u"Informações Salvas Com Sucesso!"_s});

    f.DesmarcarTodososItens1Click();
    EXPECT_EQ(valorBanco(u"SELECT COUNT(*) FROM RECDIS WHERE EXTRA = 'N' AND EXP_KVO = 'N'"_s), u"10"_s);
}

// A code another workstation changed after the list was read is reported,
// not overwritten, and the user's edit stays pending for another try.
TEST_F(RelacionamentosTest, RevenueEntryChangedMeanwhileIsReportedAndKeptPending)
{
    TFM9 f;
    f.show();
    digita(f.DBGrid4, *f.QRRECDIS, u"FICHA"_s, 2, u"COD_KVO"_s, u"1.1.1.2.53.0.1.00"_s);
    dm->Conexao->execute(u"UPDATE RECDIS SET COD_KVO = '9999' WHERE FICHA = 2"_s);
    caixas.clear();
    EXPECT_FALSE(f.BtnOKClick());
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.texts()[0].startsWith(u"O registro foi alterado por outro usuário"_s))
        << caixas.texts()[0].toStdString();
    EXPECT_EQ(codigoFicha(2), u"9999"_s);
    EXPECT_EQ(f.QRRECDIS->changeCount(), 1);
    EXPECT_FALSE(dm->Conexao->inTransaction());
}

// The automatic relating fills the empty codes (or every code when asked),
// stores them and closes the dialog.
TEST_F(RelacionamentosTest, AutomaticRelatingFillsEmptyCodesOrOverwrites)
{
    for (bool sobrescreve : {false, true}) {
        SCOPED_TRACE(sobrescreve);
        TFM9 f;
        f.show();
        f.CkSobrescrever->setChecked(sobrescreve);
        caixas.clear();
        caixas.queueAnswer(MessageButton::Yes);
        f.RzBitBtn1Click();
        EXPECT_EQ(caixas.texts(), (QStringList{u"Deseja realmente fazer o relacionamento automático?"_s,
                                               u"Correlação Efetuada com Sucesso. O Sistema irá fechar a janela!"_s}));
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(codigoFicha(5), u"1.7.2.1.50.0.1.00"_s);
        EXPECT_EQ(codigoFicha(10), u"1.3.2.1.00.1.1.00"_s);
        EXPECT_EQ(codigoFicha(1), sobrescreve ? u"1.1.1.2.50.0.1.00"_s : u"1112500100"_s);
        EXPECT_EQ(codigoFicha(4), sobrescreve ? u"1.7.1.1.51.1.1.00"_s : u"1711511100"_s);
        EXPECT_EQ(codigoFicha(8), u"9171151100"_s) << "no court code begins as the deduction: kept";
    }
    dm->Conexao->execute(u"UPDATE RECDIS SET COD_KVO = NULL WHERE FICHA IN (5, 10)"_s);
    {
        TFM9 f;
        f.show();
        caixas.clear();
        caixas.queueAnswer(MessageButton::No);
        f.RzBitBtn1Click();
        EXPECT_EQ(codigoFicha(5), QString()) << "answered no";
    }
    // A row the database refuses: its error is shown, nothing of the run is
    // stored.
    inst.destroiTdm();
    inst.execIsql(u"CREATE EXCEPTION E_BLOQUEIO 'FICHA BLOQUEADA'; COMMIT; SET TERM ^ ; "
                  u"CREATE TRIGGER T_BLOQUEIO FOR RECDIS BEFORE UPDATE AS BEGIN "
                  u"IF (NEW.FICHA = 10) THEN EXCEPTION E_BLOQUEIO; END^ SET TERM ; ^ "
                  u"GRANT USAGE ON EXCEPTION E_BLOQUEIO TO QTMQIRA8;"_s);
    inst.criaTdm();
    TFM9 f;
    f.show();
    caixas.clear();
    caixas.queueAnswer(MessageButton::Yes);
    f.RzBitBtn1Click();
    ASSERT_EQ(caixas.boxes().size(), 3) << caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(caixas.texts()[1].contains(u"FICHA BLOQUEADA"_s));
    EXPECT_EQ(caixas.texts()[2], u"Ocorreu erro ao gravar na base de dados!"_s);
    EXPECT_EQ(codigoFicha(5), QString());
    EXPECT_EQ(codigoFicha(10), QString());
}

// The module right guards the editors: a user without the accounting right
// is told and kept out; administrators pass.
TEST_F(RelacionamentosTest, EditorsNeedTheAccountingRight)
{
    SessaoLogin = u"JOAO"_s;
    SessaoCodigoUsuario = u"1"_s;
    caixas.clear();
    EXPECT_FALSE(exigeDireitoContas());
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.texts()[0].startsWith(u"Usuário sem permissão para o Módulo Contas."_s));
    SessaoLogin = u"ADMIN"_s;
    EXPECT_TRUE(exigeDireitoContas());
    SessaoCodigoUsuario.clear();
}

// Sources: a typed code with dots is known by its digits; a code wider than
// the column is refused, never cut; the lookup writes the code as the file
// holds it; saving stores and saving again with nothing pending succeeds.
TEST_F(RelacionamentosTest, ResourceSourcesTypedPickedAndSaved)
{
    TFFonte f;
    f.show();
    ASSERT_EQ(f.CdsFonte->recordCount(), 6);
    EXPECT_TRUE(f.codigoMarcado(QString()));
    EXPECT_FALSE(f.codigoMarcado(u"1500.0000"_s));
    EXPECT_TRUE(f.codigoMarcado(u"16000000"_s)) << "a source of 2025 only";

    caixas.clear();
    auto *modelo = static_cast<data::DataSetModel *>(f.DBGrid1->model());
    ASSERT_TRUE(f.CdsFonte->locate(u"FONCODIGO"_s, u"0190"_s));
    const QModelIndex i = modelo->index(f.CdsFonte->currentRow(), modelo->columnOfField(u"FONCODIGOKVO"_s));
    f.DBGrid1->setCurrentIndex(i);
    f.DBGrid1->edit(i);
    auto *editor = f.DBGrid1->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(u"15.00.00.000"_s);
    f.DBGrid1->gravaEdicao();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.texts()[0].contains(u"tem mais de 10 caracteres"_s));
    EXPECT_TRUE(f.CdsFonte->fieldByName(u"FONCODIGOKVO"_s).asString().isEmpty());
    digita(f.DBGrid1, *f.CdsFonte, u"FONCODIGO"_s, u"0190"_s, u"FONCODIGOKVO"_s, u"1500.0000"_s);
    f.DBGrid1CellClick();
    EXPECT_EQ(f.LblDescricao->text(), QString(17, u' ') + u"RECURSOS NÃO VINCULADOS DE IMPOSTOS"_s);

    ASSERT_TRUE(f.CdsFonte->locate(u"FONCODIGO"_s, u"0118"_s));
    respondeModal<TFLFonte>([](TFLFonte &p) {
        ASSERT_EQ(p.CdsXML->recordCount(), 2) << "sources of the exercise only";
        ASSERT_TRUE(p.CdsXML->locate(u"CODIGO"_s, u"15400000"_s));
        p.BtnOK->click();
    });
    QTest::keyClick(f.DBGrid1, Qt::Key_F2);
    EXPECT_EQ(f.CdsFonte->fieldByName(u"FONCODIGOKVO"_s).asString(), u"15400000"_s);

    caixas.clear();
    ASSERT_TRUE(f.BtnOKClick());
    EXPECT_EQ(caixas.texts(), QStringList{u"Alteração Salva Com Sucesso!"_s});
    EXPECT_EQ(valorBanco(u"SELECT FONCODIGOKVO FROM FONCODIGO WHERE FONCODIGO = '0190'"_s), u"1500.0000"_s);
    caixas.clear();
    ASSERT_TRUE(f.BtnOKClick());
    EXPECT_EQ(caixas.texts(), QStringList{u"Alteração Salva Com Sucesso!"_s});
}

TEST_F(RelacionamentosTest, SourceLookupWithoutTheCourtFile)
{
    QFile::remove(inst.pastaMorvix() + u"FONTE_RECURSO_QZ_2013.XML"_s);
    TFFonte f;
    f.show();
    EXPECT_TRUE(f.codigoMarcado(QString()));
    EXPECT_FALSE(f.codigoMarcado(u"99999999"_s)) << "without the court's file only empty codes are marked";
    TFLFonte l;
    l.show();
    EXPECT_EQ(caixas.texts().value(0).left(27), u"Arquivo XML não encontrado,"_s);
    EXPECT_EQ(l.StatusBar1->text(), u"0 Registro Encontrados"_s);
}

// The picker's search: codes as typed, descriptions without regard to
// case, a quote is only a character, another exercise never shows; Enter
// chooses only in picker mode; the list prints as shown.
TEST_F(RelacionamentosTest, SpecificationSearchPickerModeAndPrint)
{
    TFLReceita f;
    f.Tag = 1;
    f.show();
    EXPECT_EQ(f.StatusBar1->text(), u"6 Registro Encontrados"_s);
    const struct
    {
        const char *busca;
        int linhas;
    } casos[] = {{"iptu", 2}, {"1.1.1.2.5", 3}, {"ITBI", 1}, {"'", 0}, {"' OR 1=1 --", 0}, {"SUS", 0}, {"", 6}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.busca);
        f.EdPesquisa->setText(QString::fromLatin1(c.busca));
        EXPECT_EQ(f.CdsXML->recordCount(), c.linhas);
    }
    QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible()) << "consulting: Enter does nothing";
    f.DEVOLVE = u"SIM"_s;
    QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), 1);

    QTemporaryDir pasta;
    f.EdPesquisa->setText(u"IPTU"_s);
    f.Impressao.device = report::OutputDevice::PdfFile;
    f.Impressao.outputFileName = pasta.filePath(u"lista.pdf"_s);
    f.BtnimprimeClick();
    QProcess pdf;
    pdf.start(u"pdftotext"_s, {f.Impressao.outputFileName, u"-"_s});
    ASSERT_TRUE(pdf.waitForFinished());
    const QString texto = QString::fromUtf8(pdf.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(u"TABELA DA ESPECIFICAÇÃO DA RECEITA"_s)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"1.1.1.2.50.0.1.00"_s));
    EXPECT_FALSE(texto.contains(u"ITBI"_s));
}

TEST_F(RelacionamentosTest, SpecificationFileMissingIsNamed)
{
    TFLReceita f;
    f.Tag = 2;
    QFile::remove(inst.pastaMorvix() + u"ESP_DESPESA_QZ_2013.XML"_s);
    f.show();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.texts()[0].contains(u"ESP_DESPESA_QZ_2013.XML"_s)) << caixas.texts()[0].toStdString();
    EXPECT_EQ(f.StatusBar1->text(), u"0 Registro Encontrados"_s);
}

// The ficha dates: "Alterar Todas" without a date changes nothing; with one
// it dates every listed ficha; saving stores them.
TEST_F(RelacionamentosTest, ExpenseFichaDatesChangedAllAndSaved)
{
    TfrmDateDesdis f;
    f.show();
    const int fichas = f.CdsFichas->recordCount();
    EXPECT_EQ(fichas, 17);
    f.BitAlterarClick();
    EXPECT_EQ(caixas.texts(), QStringList{u"Data Inválida!"_s});
    EXPECT_EQ(f.CdsFichas->changeCount(), 0);
    caixas.clear();
    ASSERT_TRUE(f.BtnOKClick());
    EXPECT_EQ(caixas.texts(), QStringList{u"Informações Salvas Com Sucesso!"_s});

    f.EvDateEdit1->setDate(QDate(2026, 4, 1));
    f.BitAlterarClick();
    EXPECT_EQ(f.CdsFichas->changeCount(), fichas);
    ASSERT_TRUE(f.BtnOKClick());
    EXPECT_EQ(valorBanco(u"SELECT COUNT(*) FROM DESDIS WHERE EXTRA = 'N' AND DT_INSERIR = '2026-04-01'"_s),
              QString::number(fichas));
    EXPECT_EQ(valorBanco(u"SELECT COUNT(*) FROM DESDIS WHERE EXTRA = 'S' AND DT_INSERIR IS NOT NULL"_s), u"0"_s);

    // One ficha's date typed in its cell.
    digita(f.DBGrid1, *f.CdsFichas, u"FICHA"_s, 12, u"DT_INSERIR"_s, u"15/05/2026"_s);
    ASSERT_TRUE(f.BtnOKClick());
    EXPECT_EQ(valorBanco(u"SELECT DT_INSERIR FROM DESDIS WHERE FICHA = 12"_s), u"2026-05-15"_s);
}
