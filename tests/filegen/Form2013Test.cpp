// The generator form of exercises before 2019 on the same body's 2018
// exercise: what differs from the 2019 form, its settings, its rights and a
// run that writes the 2013 files.

#include "app/demo/UsuariosDemo.h"
#include "core/Sessao.h"
#include "core/TEvCriptografa.h"
#include "core/Tdm.h"
#include "core/data/Connection.h"
#include "core/data/Params.h"
#include "core/platform/IniFile.h"
#include "filegen/ConfiguracaoGerador.h"
#include "filegen/TdmGeral.h"
#include "filegen/ui/TfrmGeraArquivoTXT.h"
#include "tests/filegen/FilegenTestSupport.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

// Gives each test its own installation of exercise 2018, with the data module and a form already
// shown. The form works on the raw pointer of dados, so it has to be gone before the fixture's
// members are destroyed.
class Form2013Test : public ::testing::Test
{
protected:
    test::MessageRecorder caixas;
    test::TestInstalacao inst{test::TestInstalacao::Opcoes{u"2018"_s}};
    std::unique_ptr<TdmGeral> dados;
    QPointer<TfrmGeraArquivoTXT> f;
    QString saida;

    void SetUp() override
    {
        // The login is a global that the form consults for rights, so it is set before abreForm
        // and cleared again in TearDown.
        SessaoLogin = u"MASTER"_s;
        test::criaTabelasCodigo(inst.pastaMorvix(), u"2018"_s);
        inst.criaTdm();
        // Drops whatever was recorded during set-up, so that a test counts only the boxes of its
        // own actions.
        caixas.clear();
        saida = inst.pastaDados() + u"SAIDA/"_s;
        QDir().mkpath(saida);
        dados = std::make_unique<TdmGeral>();
        abreForm();
    }
    void TearDown() override
    {
        // The QPointer is null if the form is already gone, and deleting null does nothing.
        delete f.data();
        SessaoLogin.clear();
        SessaoCodigoUsuario.clear();
    }
    void abreForm()
    {
        // A form reads the rights and the settings file when it is built, so a change of user or
        // of saved settings shows only after this replacement.
        delete f.data();
        f = new TfrmGeraArquivoTXT(dados.get());
        f->show();
    }
    void preencheDemo()
    {
        f->EdNome->setText(u"JOÃO BATISTA DE ASSUNÇÃO"_s);
        f->EdCPF->setText(u"12345678909"_s);
        f->EvDtInicio->setDateText(u"01/01/2017"_s);
        // Index 0 is January, which is why the run's folder is "MENSAL (01 - Janeiro)".
        f->CboMes->setCurrentIndex(0);
        f->EdCaminho->setText(saida);
        f->EdUnidade->setText(u"4101"_s);
        f->EdEmpresa->setText(u"1"_s);
    }
    QListWidgetItem *item(const QString &texto) const
    {
        // Gives null when no item has exactly this text; the tests that dereference the result at
        // once count on the name being listed.
        const auto achados = f->CheckTXT->findItems(texto, Qt::MatchExactly);
        return achados.isEmpty() ? nullptr : achados.first();
    }
    // Makes a user and logs in as that user: code "21" becomes login USUARIO21. The code and the
    // rights are both stored encrypted in SENHA, while the session keeps the plain code. The open
    // form is not touched, so abreForm must follow.
    void usuarioComDireitos(const QString &codigo, const QString &direitos)
    {
        SessaoLogin = u"USUARIO"_s + codigo;
        SessaoCodigoUsuario = codigo;
        TEvCriptografa c;
        c.setText(codigo);
        const QByteArray cifrado = c.CriptoBytes();
        c.setText(direitos);
        const QByteArray permissao = c.CriptoBytes();
        data::Params p;
        p.set(u"C"_s, cifrado);
        p.set(u"N"_s, SessaoLogin);
        p.set(u"P"_s, permissao);
        dm->Conexao->execute(u"INSERT INTO SENHA (CODIGO, NOME, PERMISSAO) VALUES ("_s + parametroBytes(u"C"_s) +
                                 u", :N, "_s + parametroBytes(u"P"_s) + u')',
                             p);
    }
};

} // namespace

TEST_F(Form2013Test, ShowsTheLayoutAndItsFixedFileList)
{
    EXPECT_EQ(f->PTitulo->text(), u"S I G F I S  -  2018"_s);
    EXPECT_EQ(f->LblLeiaute->text(), u"Layout Arquivos Versão SIGFIS 2013 v3  "_s);
    EXPECT_EQ(f->LblCabecalho->text(), u"Gerador de Arquivos TXT"_s);
    EXPECT_EQ(f->BtnGeraArq->text(), u"Gerar Arquivos"_s);
    // findChild returns null for a missing name, which is what is wanted here: these controls
    // belong to the 2019 form.
    for (const char *ausente : {"BtnGeraXLS", "ChContrato", "CkPartir01", "CkContab"})
        EXPECT_EQ(f->findChild<QWidget *>(QString::fromLatin1(ausente)), nullptr) << ausente;
    ASSERT_EQ(f->CheckTXT->count(), 65);
    EXPECT_EQ(f->CheckTXT->item(0)->text(), u"AREA.TXT (FOLHA PAGTO)"_s);
    EXPECT_EQ(f->CheckTXT->item(64)->text(), u"UNIDORCA.TXT"_s);
    // Two clicks pass through both states of the box, cleared and marked, and the disabled items
    // must stay unchecked in each. The second click also brings the list back to marked, as the
    // CPARTLIC.TXT check after the loop expects.
    for (int vez = 0; vez < 2; ++vez) {
        f->CheckBoxTXT->click();
        for (const QString &t : {u"OBRA.TXT (VETADO)"_s, u"CARGO.TXT (FOLHA PAGTO)"_s}) {
            ASSERT_NE(item(t), nullptr);
            EXPECT_FALSE(item(t)->flags() & Qt::ItemIsEnabled) << t.toStdString();
            EXPECT_EQ(item(t)->checkState(), Qt::Unchecked) << t.toStdString();
        }
    }
    EXPECT_EQ(item(u"CPARTLIC.TXT"_s)->checkState(), Qt::Checked);
}

// A month's run writes every 2013 file that has a writer, the others listed
// as not generated yet; the error list is kept in the data folder and the
// settings file gets only this layout's thirteen keys.
TEST_F(Form2013Test, RunWritesThe2013FilesAndKeepsItsThirteenKeys)
{
    preencheDemo();
    // Switched on only so that the reopened form can show it off again: this layout has no key for
    // it in the settings file.
    f->ChLicitacao->setChecked(true);
    f->BtnGeraArq->click();
    ASSERT_FALSE(caixas.boxes().isEmpty());
    const QString pasta = saida + u"MENSAL (01 - Janeiro)/"_s;
    // A file with a writer needs exactly one row in the list. It is on disk unless its row carries
    // NenhumaInformacao, in which case the file must be absent.
    for (const QString &arquivo : dados->arquivosComEscritor()) {
        SCOPED_TRACE(arquivo.toStdString());
        const auto itens = f->LstArqs->findItems(arquivo, Qt::MatchExactly, 0);
        ASSERT_EQ(itens.size(), 1);
        const bool vazio = itens[0]->data(0, Qt::UserRole).toInt() == NenhumaInformacao;
        EXPECT_EQ(QFile::exists(pasta + arquivo), !vazio);
    }
    EXPECT_TRUE(QFile::exists(pasta + u"Orgao.txt"_s));
    EXPECT_EQ(test::linhasDoArquivo(pasta + u"Orgao.txt"_s).first().left(4), u"2018"_s);
    const auto licitacoes = f->LstArqs->findItems(u"Licitaca.txt"_s, Qt::MatchExactly, 0);
    // The "not available" text is expected only while Licitaca.txt has no writer, so the test
    // still holds once one is defined.
    if (!dados->temEscritor(u"Licitaca.txt"_s)) {
        ASSERT_EQ(licitacoes.size(), 1);
        EXPECT_EQ(licitacoes[0]->text(5), u"Gerador ainda não disponível"_s);
    }
    EXPECT_TRUE(QFile::exists(inst.pastaDados() + u"LOG_ERROS.XML"_s));
    // The lists are compared in order, so a key that moved fails the test just as a missing or
    // additional one does.
    EXPECT_EQ(IniFile(ConfiguracaoGerador::arquivo()).keys(u"ZOLQA"),
              (QStringList{u"NOME"_s, u"CPF"_s, u"DATA"_s, u"CAMINHO"_s, u"UNIDADE"_s, u"COD_ENT"_s, u"NOME_ENT"_s,
                           u"COMBOMES"_s, u"COD_DESTINO"_s, u"NOME_DESTINO"_s, u"CHEIO"_s, u"RELACIONA"_s,
                           u"CONTACONTMES"_s}));
    // The switches this layout does not keep start as built.
    abreForm();
    EXPECT_FALSE(f->ChLicitacao->isChecked());
    EXPECT_EQ(f->EdEmpresa->text(), u"1"_s);
}

// The 2019 form's rights hold here too: each file as the module rights allow,
// and a journal lock of an earlier year stops the click.
TEST_F(Form2013Test, RightsAndTheLockYearAreCheckedAsIn2019)
{
    usuarioComDireitos(u"21"_s, u"NSN"_s); // purchasing only
    abreForm();
    EXPECT_TRUE(item(u"LICITACA.TXT"_s)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(item(u"CPARTLIC.TXT"_s)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(item(u"CONTACONT.TXT"_s)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(item(u"CONTACONT.TXT"_s)->checkState(), Qt::Unchecked);
    // Clears and marks again, since marking everything is the moment at which a file without
    // rights could become selectable.
    f->CheckBoxTXT->click();
    f->CheckBoxTXT->click();
    EXPECT_FALSE(item(u"EMPENHO.TXT"_s)->flags() & Qt::ItemIsEnabled) << "marking all never frees a file";

    SessaoLogin = u"MASTER"_s;
    abreForm();
    // The exercise is 2018, so a lock on the last day of 2017 lies one year before it and the
    // click must stop with a single box.
    dm->Conexao->execute(u"UPDATE TABEMPRESA SET TRAVADIARIO = '2017-12-31' WHERE EMPRESA = 1"_s);
    preencheDemo();
    caixas.clear();
    f->BtnGeraArq->click();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].text.startsWith(u"A Data da Trava do Diário está fora do exercício atual."_s))
        << caixas.boxes()[0].text.toStdString();
    EXPECT_TRUE(dados->ListaArquivos.isEmpty());
}

// The 2013 form drops an entity saved by another user that this one may not
// see, and refuses a run of it.
TEST_F(Form2013Test, EntityTheUserMayNotSeeIsDroppedAndRefused)
{
    preencheDemo();
    // Saved while MASTER is logged in, so the settings file names entity 1 before the two users
    // exist.
    f->GravaINI();
    // The last argument lists the entities a user may see: 1 and 3 for JOAO, 2 alone for MARIA.
    gravaUsuarioDemo(*dm->Conexao, u"JOAO"_s, u"1357"_s, u"SNN"_s, {1, 3});
    gravaUsuarioDemo(*dm->Conexao, u"MARIA"_s, u"2468"_s, u"SSN"_s, {2});
    SessaoLogin = u"MARIA"_s;
    SessaoCodigoUsuario = u"2468"_s;
    abreForm();
    EXPECT_TRUE(f->EdEmpresa->text().isEmpty());
    // Entity 1 is typed again after the form dropped it, so this time the refusal has to come from
    // the click itself.
    preencheDemo();
    caixas.clear();
    f->BtnGeraArq->click();
    EXPECT_TRUE(caixas.texts().join(u'|').contains(u"O usuário não tem acesso à Entidade Contábil \"1\""_s))
        << caixas.texts().join(u'|').toStdString();
    // Even the month folder must be missing: the refusal comes before anything is created.
    EXPECT_TRUE(QDir(saida).isEmpty());

    // JOAO keeps entity 1 saved on the workstation.
    SessaoLogin = u"JOAO"_s;
    SessaoCodigoUsuario = u"1357"_s;
    // The counterpart of MARIA's case: JOAO may see entity 1, so the same saved value survives
    // reopening.
    preencheDemo();
    f->GravaINI();
    abreForm();
    EXPECT_EQ(f->EdEmpresa->text(), u"1"_s);
}
