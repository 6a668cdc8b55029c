// The editors of the entities' court codes and authorities, the budget
// units, the units of measure, the court chart kept by hand and the
// responsible persons, on a whole test installation: load, edit, save, a
// save the database refuses, the units in use and their problem report, the
// chart's checks and a change made meanwhile by another workstation, and the
// two imports of the responsible persons.

#include "app/demo/UsuariosDemo.h"
#include "core/Caminhos.h"
#include "core/Encerramento.h"
#include "core/Sessao.h"
#include "core/TEvCriptografa.h"
#include "core/Tdm.h"
#include "core/TdmLog.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataSetModel.h"
#include "core/platform/IniFile.h"
#include "registers/EdicaoCodigos.h"
#include "registers/PlanoManualKvo.h"
#include "registers/Responsaveis.h"
#include "registers/TabelasKvo.h"
#include "registers/UnidadesOrcamentarias.h"
#include "registers/ui/GradeEdicao.h"
#include "registers/ui/TFSIGFISEntidade.h"
#include "registers/ui/TFSigfisUnidade.h"
#include "registers/ui/TFUnidadeMedida.h"
#include "registers/ui/TFrmCadResponsaveis.h"
#include "registers/ui/TFrmCadastroManualKVO.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/Grades.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

class CadastrosTest : public ::testing::Test
{
protected:
    test::MessageRecorder caixas;
    test::TestInstalacao inst;

    void SetUp() override
    {
        inst.criaTdm();
        caixas.clear();
        SessaoLogin = u"MASTER"_s;
    }
    void TearDown() override { SessaoLogin.clear(); }

    QString valor(const QString &sql, const data::Params &p = {})
    {
        return dm->Conexao->selectValue(sql, p).toString();
    }
    // Types a text in a grid's cell, through the cell's editor.
    static void digita(GradeEdicao *grade, data::ClientDataSet &c, const QString &chave, const QVariant &valorChave,
                       const QString &campo, const QString &texto)
    {
        ASSERT_TRUE(c.locate(chave, valorChave));
        auto *modelo = static_cast<data::DataSetModel *>(grade->model());
        const QModelIndex i = modelo->index(c.currentRow(), modelo->columnOfField(campo));
        grade->setCurrentIndex(i);
        grade->edit(i);
        auto *linha = grade->findChild<QLineEdit *>();
        ASSERT_NE(linha, nullptr) << campo.toStdString();
        linha->setText(texto);
        grade->gravaEdicao();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
    }
    // Another workstation: its own connection to the database.
    std::unique_ptr<data::Connection> outraEstacao()
    {
        auto c = std::make_unique<data::Connection>(configuracaoBanco(u"QIRA"_s, inst.arquivoBanco()));
        c->open();
        return c;
    }
    // Every title and every cell of a grid shows whole at the program's font.
    static void colunasInteiras(QTableView *grade)
    {
        const QAbstractItemModel *m = grade->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString titulo = m->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(grade->columnWidth(c), grade->horizontalHeader()->fontMetrics().horizontalAdvance(titulo))
                << titulo.toStdString();
            for (int r = 0; r < m->rowCount(); ++r)
                EXPECT_TRUE(textoCortado(grade, m->index(r, c)).isEmpty())
                    << m->index(r, c).data().toString().toStdString();
        }
    }
    // A trigger that refuses updates of a table with a message of its own.
    void bloqueia(const QString &tabela)
    {
        inst.destroiTdm();
        inst.execIsql(u"CREATE EXCEPTION E_BLOQUEIO 'REGISTRO BLOQUEADO'; COMMIT; SET TERM ^ ; CREATE TRIGGER "
                      u"T_BLOQUEIO FOR "_s +
                      tabela +
                      u" BEFORE UPDATE OR INSERT OR DELETE AS BEGIN EXCEPTION E_BLOQUEIO; END^ SET TERM ; ^ "
                      u"GRANT USAGE ON EXCEPTION E_BLOQUEIO TO QTMQIRA8;"_s);
        inst.criaTdm();
    }
};

} // namespace

// Entities: the name cell is marked while there is no court code; a wrong
// CPF is refused and a right one kept with its punctuation; a save writes
// the activity log and the audit log; a refused save shows the database's
// text and keeps the edit pending.
TEST_F(CadastrosTest, EntitiesEditedLoggedAndRefusedSaveKeptPending)
{
    dm->Conexao->execute(u"UPDATE TABEMPRESA SET CODAUDESP = NULL, INIMANDATO_AUTORIDADE = NULL WHERE EMPRESA = 2"_s);
    {
        TdmLog log;
        TFSIGFISEntidade f;
        f.show();
        ASSERT_EQ(f.CdsEntidade->recordCount(), 3);
        auto *modelo = static_cast<data::DataSetModel *>(f.DBGrid1->model());
        EXPECT_EQ(modelo->headerData(modelo->columnOfField(u"CODAUDESP"_s), Qt::Horizontal).toString(),
                  u"Código SIGIFS"_s);
        EXPECT_EQ(modelo->columnOfField(u"FIMMANDATO_AUTORIDADE"_s), -1) << "hidden column";
        colunasInteiras(f.DBGrid1);

        caixas.clear();
        digita(f.DBGrid1, *f.CdsEntidade, u"EMPRESA"_s, 3, u"CPF_AUTORID"_s, u"258.147.369-00"_s);
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_TRUE(caixas.texts()[0].startsWith(u"O CPF \"258.147.369-00\" não é válido"_s));
        EXPECT_EQ(f.CdsEntidade->fieldByName(u"CPF_AUTORID"_s).asString(), u"258.147.369-09"_s);
        digita(f.DBGrid1, *f.CdsEntidade, u"EMPRESA"_s, 3, u"CPF_AUTORID"_s, u"52998224725"_s);
        EXPECT_EQ(f.CdsEntidade->fieldByName(u"CPF_AUTORID"_s).asString(), u"529.982.247-25"_s);
        digita(f.DBGrid1, *f.CdsEntidade, u"EMPRESA"_s, 3, u"NOME_AUTORID"_s, u"ANA MARIA SOUSA"_s);
        digita(f.DBGrid1, *f.CdsEntidade, u"EMPRESA"_s, 2, u"CODAUDESP"_s, u"4202"_s);
        digita(f.DBGrid1, *f.CdsEntidade, u"EMPRESA"_s, 2, u"INIMANDATO_AUTORIDADE"_s, u"01/01/2025"_s);
        caixas.clear();
        ASSERT_TRUE(f.BtnOKClick());
        EXPECT_EQ(caixas.texts(), QStringList{u"Alteração Salva Com Sucesso!"_s});
        EXPECT_EQ(valor(u"SELECT NOME_AUTORID || '|' || CPF_AUTORID FROM TABEMPRESA WHERE EMPRESA = 3"_s),
                  u"ANA MARIA SOUSA|529.982.247-25"_s);
        EXPECT_EQ(valor(u"SELECT CODAUDESP || '|' || INIMANDATO_AUTORIDADE FROM TABEMPRESA WHERE EMPRESA = 2"_s),
                  u"4202|2025-01-01"_s);
        EXPECT_EQ(
            valor(u"SELECT COUNT(*) FROM LOG WHERE TRIM(ACAO) = 'ALTEROU' AND TIPO = 'EMPRESA' AND CODIGO = '3'"_s),
            u"1"_s);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM LOG WHERE TIPO = 'EMPRESA'"_s), u"2"_s);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM LOG_DB WHERE TABELA = 'TABEMPRESA'"_s), u"2"_s);
    }

    bloqueia(u"TABEMPRESA"_s);
    TFSIGFISEntidade g;
    g.show();
    digita(g.DBGrid1, *g.CdsEntidade, u"EMPRESA"_s, 1, u"CARGO_AUTORID"_s, u"PREFEITA"_s);
    caixas.clear();
    EXPECT_FALSE(g.BtnOKClick());
    ASSERT_FALSE(caixas.boxes().isEmpty());
    EXPECT_TRUE(caixas.texts().join(u'|').contains(u"REGISTRO BLOQUEADO"_s)) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(g.CdsEntidade->changeCount(), 1);
    EXPECT_EQ(g.CdsEntidade->fieldByName(u"CARGO_AUTORID"_s).asString(), u"PREFEITA"_s);
    EXPECT_EQ(valor(u"SELECT CARGO_AUTORID FROM TABEMPRESA WHERE EMPRESA = 1"_s), u"PREFEITO MUNICIPAL"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM LOG WHERE TIPO = 'EMPRESA' AND CODIGO = '1'"_s), u"0"_s);
}

// Budget units: the union of the units in use, a court code saved with its
// audit row, and the carried-over commitment of a unit that no longer
// exists in the problem report.
TEST_F(CadastrosTest, BudgetUnitsInUseSavedAndProblemReport)
{
    TdmLog log;
    dm->Conexao->execute(u"UPDATE DESDIS SET CODLO = '9999' WHERE CODLO = '0402'"_s);
    const QStringList emUso = unidadesEmUso(*dm->Conexao, 2026);
    EXPECT_TRUE(emUso.contains(u"0399"_s)) << "a carried-over commitment's former unit counts";
    EXPECT_TRUE(emUso.contains(u"0101"_s));
    EXPECT_FALSE(emUso.contains(u"0402"_s)) << "no allocation uses it any more";
    TFSigfisUnidade f;
    f.show();
    ASSERT_EQ(f.CdsUnidade->recordCount(), emUso.size() - 1) << "0399 is no unit of the register";
    EXPECT_FALSE(f.CdsUnidade->locate(u"CODLO"_s, u"0402"_s));
    digita(f.DBGrid1, *f.CdsUnidade, u"CODLO"_s, u"0101"_s, u"CODAUDESP"_s, u"777"_s);
    caixas.clear();
    ASSERT_TRUE(f.BtnOKClick());
    EXPECT_EQ(caixas.texts(), QStringList{u"Alteração Salva Com Sucesso!"_s});
    EXPECT_EQ(valor(u"SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '0101'"_s), u"777"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM LOG_DB WHERE TABELA = 'TABUNIDADE'"_s), u"1"_s);

    QTemporaryDir pasta;
    f.Impressao.device = report::OutputDevice::PdfFile;
    f.Impressao.outputFileName = pasta.filePath(u"problemas.pdf"_s);
    caixas.clear();
    f.BitVerificacaoClick();
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(f.CdsProblemas->recordCount(), 1);
    QProcess pdf;
    pdf.start(u"pdftotext"_s, {f.Impressao.outputFileName, u"-"_s});
    ASSERT_TRUE(pdf.waitForFinished());
    const QString texto = QString::fromUtf8(pdf.readAllStandardOutput());
    for (const char *t : {"RELAÇÃO DE PROBLEMAS ENCONTRADOS", "Exercício: 2026", "412", "0399",
                          "CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();

    dm->Conexao->execute(u"UPDATE DESPES SET CODLO_ANT = '0301' WHERE CODLO_ANT = '0399'"_s);
    caixas.clear();
    f.BitVerificacaoClick();
    EXPECT_EQ(caixas.texts(), QStringList{u"Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!"_s});
}

// A failed save leaves the edits pending; saving again with nothing pending
// after that succeeds.
TEST_F(CadastrosTest, BudgetUnitRefusedThenNothingPendingSucceeds)
{
    bloqueia(u"TABUNIDADE"_s);
    TFSigfisUnidade f;
    f.show();
    digita(f.DBGrid1, *f.CdsUnidade, u"CODLO"_s, u"0101"_s, u"CODAUDESP"_s, u"777"_s);
    caixas.clear();
    EXPECT_FALSE(f.BtnOKClick());
    EXPECT_TRUE(caixas.texts().join(u'|').contains(u"REGISTRO BLOQUEADO"_s));
    EXPECT_EQ(f.CdsUnidade->changeCount(), 1);
    f.CdsUnidade->cancelUpdates();
    caixas.clear();
    EXPECT_TRUE(f.BtnOKClick());
    EXPECT_EQ(caixas.texts(), QStringList{u"Alteração Salva Com Sucesso!"_s});
}

// Units of measure: the court's abbreviation picked from the list and saved.
TEST_F(CadastrosTest, UnitOfMeasurePickedAndSaved)
{
    TdmLog log;
    TFUnidadeMedida f;
    f.show();
    EXPECT_EQ(TFUnidadeMedida::siglasKvo().size(), 44);
    EXPECT_EQ(f.LstOpcoesKvo->count(), 44);
    ASSERT_TRUE(f.CdsUnidadeMedida->locate(u"SIGLA"_s, u"RESMA"_s));
    auto *modelo = static_cast<data::DataSetModel *>(f.DBGrid1->model());
    const QModelIndex i = modelo->index(f.CdsUnidadeMedida->currentRow(), modelo->columnOfField(u"SIGLA_KVO"_s));
    EXPECT_FALSE(modelo->flags(modelo->index(i.row(), modelo->columnOfField(u"SIGLA"_s))) & Qt::ItemIsEditable);
    f.DBGrid1->setCurrentIndex(i);
    f.DBGrid1->edit(i);
    auto *lista = f.DBGrid1->findChild<QComboBox *>(u"ListaOpcoes"_s);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), 44);
    lista->setCurrentText(u"pct"_s);
    f.DBGrid1->gravaEdicao();
    caixas.clear();
    ASSERT_TRUE(f.btnOKClick());
    EXPECT_EQ(caixas.texts(), QStringList{u"Informações Salvas com Sucesso!"_s});
    EXPECT_EQ(valor(u"SELECT SIGLA_KVO FROM CADUNIMEDIDA WHERE SIGLA = 'RESMA'"_s), u"pct"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM LOG_DB WHERE TABELA = 'CADUNIMEDIDA'"_s), u"1"_s);
}

namespace {

QString arquivoPlano()
{
    return arquivoNaPasta(RetornaCaminho(u"TD"_s), dm->ArqPlanoXML);
}

void gravaPlano()
{
    data::ClientDataSet t;
    t.fieldDefs() = tabelaskvo::camposPlanoContas();
    t.createDataSet();
    t.appendRecord(
        {u"2026"_s, u"1.1.1.1.1.01.00"_s, u"CAIXA"_s, 1, 1, QVariant(), QVariant(), QString(), u"1"_s, false});
    t.appendRecord({u"2026"_s, u"1.1.1.1.1.00.00"_s, u"CAIXA E EQUIVALENTES"_s, 2, 1, QVariant(), QVariant(), QString(),
                    u"0"_s, false});
    t.appendRecord(
        {u"2025"_s, u"1.1.1.1.1.01.00"_s, u"CAIXA DE 2025"_s, 1, 1, QVariant(), QVariant(), QString(), u"1"_s, true});
    t.saveToFile(arquivoPlano(), data::PacketFormat::Xml);
}

int linhasDoAno(const QString &ano)
{
    data::ClientDataSet t;
    CarregaTabelaKvo(t, arquivoPlano(), ano);
    return t.recordCount();
}

} // namespace

// The court chart by hand: a missing file is named; the rows of the
// exercise are shown; a row breaking the rules is not saved; a deletion
// keeps the other years; a file another workstation saved meanwhile is not
// overwritten, and can be reloaded.
TEST_F(CadastrosTest, ManualChartCheckedSavedAndNeverOverwritesAnotherCopy)
{
    QFile::remove(arquivoPlano());
    {
        TFrmCadastroManualKVO f;
        f.show();
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_TRUE(caixas.texts()[0].contains(u"PLANO_CONTAS_QZ.XML\" não foi encontrado"_s))
            << caixas.texts()[0].toStdString();
        EXPECT_FALSE(f.BtnConfirma->isEnabled());
    }
    gravaPlano();
    TFrmCadastroManualKVO f;
    f.show();
    ASSERT_EQ(f.CdsPlano->recordCount(), 2);
    EXPECT_EQ(f.CdsPlano->fieldByName(u"CODIGO"_s).asString(), u"1.1.1.1.1.00.00"_s) << "ordered by code";
    colunasInteiras(f.DBGrid1);
    EXPECT_EQ(f.StatusLinha->text(), u" Nº da Linha Atual: 000001"_s);

    const struct
    {
        const char *codigo;
        const char *tipo;
        const char *mensagem;
    } casos[] = {{"1.1.1.1.1.01.00", "1", "aparece mais de uma vez no ano 2026"},
                 {"1.1.1.1.1.02.00", "2", "tem o tipo \"2\""},
                 {"", "1", "sem ano ou sem código"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        f.BtnInserirClick();
        f.CdsPlano->fieldByName(u"CODIGO"_s).setAsString(QString::fromLatin1(c.codigo));
        f.CdsPlano->fieldByName(u"DESCRICAO"_s).setAsString(u"NOVA"_s);
        f.CdsPlano->fieldByName(u"TIPO"_s).setAsString(QString::fromLatin1(c.tipo));
        caixas.clear();
        EXPECT_FALSE(f.BtnConfirmaClick());
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_TRUE(caixas.texts()[0].contains(QString::fromUtf8(c.mensagem))) << caixas.texts()[0].toStdString();
        EXPECT_EQ(linhasDoAno(u"2026"_s), 2) << "the file is untouched";
        f.CdsPlano->edit();
        f.CdsPlano->fieldByName(u"CODIGO"_s)
            .setAsString(u"1.1.1.1.1.0"_s + QString::number(3 + (&c - casos)) + u".00"_s);
        f.CdsPlano->fieldByName(u"TIPO"_s).setAsString(u"1"_s);
        f.CdsPlano->post();
    }
    caixas.clear();
    ASSERT_TRUE(f.BtnConfirmaClick());
    EXPECT_EQ(caixas.texts(), QStringList{u"Arquivo Salvo com Sucesso!"_s});
    EXPECT_EQ(linhasDoAno(u"2026"_s), 5);

    ASSERT_TRUE(f.CdsPlano->locate(u"CODIGO"_s, u"1.1.1.1.1.01.00"_s));
    caixas.clear();
    caixas.queueAnswer(MessageButton::Yes);
    ASSERT_TRUE(f.BtnExcluirClick());
    EXPECT_EQ(caixas.texts(), (QStringList{u"Deseja realmente excluir o registro: \"1.1.1.1.1.01.00\" \rConfirma?"_s,
                                           u"REgistro Excluido com Sucesso!"_s}));
    EXPECT_EQ(linhasDoAno(u"2026"_s), 4);
    EXPECT_EQ(linhasDoAno(u"2025"_s), 1) << "the other years stay";

    gravaPlano(); // another workstation
    f.BtnInserirClick();
    f.CdsPlano->fieldByName(u"CODIGO"_s).setAsString(u"2.1.1.1.1.01.00"_s);
    f.CdsPlano->fieldByName(u"TIPO"_s).setAsString(u"1"_s);
    caixas.clear();
    caixas.queueAnswer(MessageButton::No);
    EXPECT_FALSE(f.BtnConfirmaClick());
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.texts()[0].startsWith(u"O arquivo do plano de contas foi alterado em outra estação"_s));
    EXPECT_EQ(linhasDoAno(u"2026"_s), 2);
    caixas.clear();
    caixas.queueAnswer(MessageButton::Yes);
    EXPECT_FALSE(f.BtnConfirmaClick());
    EXPECT_EQ(f.CdsPlano->recordCount(), 2) << "reloaded";
    caixas.clear();
    EXPECT_TRUE(f.BtnConfirmaClick());
}

// Responsible persons: an empty table is filled from the entities' officers
// in entity order; the configuration file's signatories come once, their
// keys leave the file, and a second run adds nothing.
TEST_F(CadastrosTest, ResponsiblePersonsImportedFromEntitiesAndConfigurationOnce)
{
    TdmLog log;
    dm->Conexao->execute(u"DELETE FROM RESPONSAVEIS"_s);
    dm->Conexao->execute(u"UPDATE TABEMPRESA SET END_CONT = 'RUA DO COMÉRCIO, 12345', CEP_CONT = '65400-000' "
                         u"WHERE EMPRESA = 1"_s);
    EXPECT_EQ(responsaveis::importaDasEntidades(), 7);
    EXPECT_EQ(responsaveis::importaDasEntidades(), 0) << "only while the table is empty";
    EXPECT_EQ(valor(u"SELECT LIST(CODIGO || ':' || EMPRESA || ':' || TIPO_RESP, '|') FROM "
                    u"(SELECT * FROM RESPONSAVEIS ORDER BY CODIGO)"_s),
              u"1:1:CONTADOR|2:1:TESOUREIRO|3:1:AUTORIDADE MAIOR|4:2:CONTADOR|5:2:AUTORIDADE MAIOR|"
              u"6:3:AUTORIDADE MAIOR|7:3:AUTORIDADE MAIOR"_s);
    EXPECT_EQ(valor(u"SELECT NUMERO || '|' || CEP || '|' || DDDFONE || '|' || FONE || '|' || CRC FROM RESPONSAVEIS "
                    u"WHERE CODIGO = 1"_s),
              u"2345|65400000|98|35211010|QV-012345/O-1"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM LOG_DB WHERE TABELA = 'RESPONSAVEIS'"_s), u"7"_s);

    inst.defineIni(u"KVOQZ"_s, u"BLOCO_NOTAS"_s, u"/usr/bin/editor"_s);
    inst.defineIni(u"KVOQZ"_s, u"ELABORADOR"_s, u"CARLOS MENDES"_s);
    inst.defineIni(u"KVOQZ"_s, u"ELE_MAT"_s, u"ALMOXARIFE"_s);
    EXPECT_EQ(responsaveis::importaDoIni(inst.qiraIni()), 1);
    EXPECT_EQ(valor(u"SELECT CODIGO || '|' || TIPO_RELAT || '|' || TIPO_RESP || '|' || CARGO || '|' || "
                    u"COALESCE(MATRICULA, '') FROM RESPONSAVEIS WHERE NOME = 'CARLOS MENDES'"_s),
              u"8|ELABORADO|RESPONSÁVEL PELOS BENS|ALMOXARIFE|"_s);
    IniFile ini(inst.qiraIni());
    EXPECT_FALSE(ini.contains(u"KVOQZ", u"ELABORADOR"));
    EXPECT_FALSE(ini.contains(u"KVOQZ", u"ELE_MAT"));
    EXPECT_EQ(ini.value(u"KVOQZ", u"BLOCO_NOTAS"), u"/usr/bin/editor"_s);

    // The keys came back (a removal that failed): nothing is added twice.
    inst.defineIni(u"KVOQZ"_s, u"ELABORADOR"_s, u"CARLOS MENDES"_s);
    inst.defineIni(u"KVOQZ"_s, u"ELE_MAT"_s, u"ALMOXARIFE"_s);
    EXPECT_EQ(responsaveis::importaDoIni(inst.qiraIni()), 0);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM RESPONSAVEIS WHERE NOME = 'CARLOS MENDES'"_s), u"1"_s);
    EXPECT_FALSE(IniFile(inst.qiraIni()).contains(u"KVOQZ", u"ELABORADOR"));
}

// A refused import stores nothing and keeps the file's keys for the next
// opening.
TEST_F(CadastrosTest, ResponsiblePersonsRefusedImportStoresNothing)
{
    inst.defineIni(u"KVOQZ"_s, u"CONT_RESP"_s, u"MARIA"_s);
    inst.defineIni(u"KVOQZ"_s, u"CONT_CARGO"_s, u"CONTADORA"_s);
    inst.defineIni(u"KVOQZ"_s, u"TESO_NOMECONF"_s, u"PEDRO"_s);
    bloqueia(u"RESPONSAVEIS"_s);
    EXPECT_EQ(responsaveis::importaDoIni(inst.qiraIni()), -1);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM RESPONSAVEIS"_s), u"3"_s);
    EXPECT_TRUE(IniFile(inst.qiraIni()).contains(u"KVOQZ", u"CONT_RESP"));
}

// The register: next code after the largest, the checks in their order, a
// save, the list's search and a deletion that asks first.
TEST_F(CadastrosTest, ResponsiblePersonsRegisterInsertCheckSaveSearchDelete)
{
    dm->Conexao->execute(u"UPDATE RESPONSAVEIS SET CODIGO = 9 WHERE CODIGO = 2"_s);
    dm->Conexao->execute(u"UPDATE RESPONSAVEIS SET CODIGO = 5 WHERE CODIGO = 1"_s);
    EXPECT_EQ(TFrmCadResponsaveis::ProximoCodigo(), 10);
    TFrmCadResponsaveis f;
    f.show();
    EXPECT_EQ(f.PnlContador->text(), u".: 3 Registros encontrados."_s);
    EXPECT_FALSE(f.editando());
    EXPECT_TRUE(f.EdNome->isReadOnly());
    // It opens on the list's first row, which can be changed or deleted.
    EXPECT_EQ(f.CodResp->text(), u"5"_s);
    EXPECT_FALSE(f.EdNome->text().isEmpty());
    EXPECT_FALSE(f.LblEmpresa->text().isEmpty());
    EXPECT_TRUE(f.BitAlterar->isEnabled());
    EXPECT_TRUE(f.BitExcluir->isEnabled());

    f.BitInserirClick();
    ASSERT_TRUE(f.editando());
    EXPECT_EQ(f.CodResp->text(), u"10"_s);
    EXPECT_EQ(f.BtnFechar->text(), u"Cancelar"_s);
    const struct
    {
        QLineEdit *campo;
        const char *texto;
        const char *mensagem;
    } passos[] = {{f.DBEdit17, "3", "Código da Empresa do Responsável precisa ser Informado!"},
                  {f.EdNome, "ROSA LIMA", "O Nome do Responsável precisa ser Informado!"},
                  {nullptr, "VISTO", "O Tipo de Assinatura precisa ser informado!"},
                  {f.EdCargo, "SECRETÁRIA", "O Cargo precisa ser informado!"}};
    for (const auto &p : passos) {
        caixas.clear();
        EXPECT_FALSE(f.BTNOkClick());
        EXPECT_EQ(caixas.texts(), QStringList{QString::fromUtf8(p.mensagem)});
        if (p.campo)
            QTest::keyClicks(p.campo, QString::fromUtf8(p.texto));
        else
            f.CbTipoAssinatura->setCurrentText(QString::fromUtf8(p.texto));
    }
    f.CbTipoResponsabilidade->setCurrentText(u"SECRETÁRIO DE ADMINISTRAÇÃO"_s);
    caixas.clear();
    ASSERT_TRUE(f.BTNOkClick()) << caixas.texts().join(u'|').toStdString();
    EXPECT_FALSE(f.editando()) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(u"SELECT EMPRESA || '|' || NOME || '|' || CARGO || '|' || TIPO_RELAT || '|' || TIPO_RESP FROM "
                    u"RESPONSAVEIS WHERE CODIGO = 10"_s),
              u"3|ROSA LIMA|SECRETÁRIA|VISTO|SECRETÁRIO DE ADMINISTRAÇÃO"_s);
    EXPECT_EQ(f.PnlContador->text(), u".: 4 Registros encontrados."_s);
    EXPECT_EQ(f.LblEmpresa->text(), u"FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO VALE"_s);

    f.EdPesquisa->setText(u"rosa"_s);
    EXPECT_EQ(f.CdsLista->recordCount(), 1);
    f.EdPesquisa->setText(u"' OR 1=1 --"_s);
    EXPECT_EQ(f.CdsLista->recordCount(), 0);
    f.EdPesquisa->setText(QString());
    EXPECT_EQ(f.CdsLista->recordCount(), 4);

    f.Navegar(TFrmCadResponsaveis::Movimento::Primeiro);
    EXPECT_EQ(f.CodResp->text(), u"5"_s);
    f.Navegar(TFrmCadResponsaveis::Movimento::Proximo);
    EXPECT_EQ(f.CodResp->text(), u"9"_s);
    caixas.clear();
    caixas.queueAnswer(MessageButton::No);
    EXPECT_FALSE(f.BitExcluirClick());
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM RESPONSAVEIS WHERE CODIGO = 9"_s), u"1"_s) << "answered no";
    caixas.clear();
    caixas.queueAnswer(MessageButton::Yes);
    EXPECT_TRUE(f.BitExcluirClick());
    EXPECT_EQ(caixas.texts().last(), u"Exclusão efetuada com Sucesso!"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM RESPONSAVEIS WHERE CODIGO = 9"_s), u"0"_s);

    // A failed save keeps the edit on the page.
    f.Navegar(TFrmCadResponsaveis::Movimento::Ultimo);
    f.BitAlterarClick();
    f.DBEdit17->clear();
    QTest::keyClicks(f.DBEdit17, u"99"_s);
    caixas.clear();
    EXPECT_FALSE(f.BTNOkClick());
    EXPECT_TRUE(f.editando());
    EXPECT_TRUE(caixas.texts().value(0).startsWith(u"A entidade \"99\" não existe"_s))
        << caixas.texts().join(u'|').toStdString() << f.DBEdit17->text().toStdString();
    f.BtnFecharClick();
    EXPECT_FALSE(f.editando());
    EXPECT_EQ(f.BtnFechar->text(), u"Fechar"_s);
}

// A user limited to one entity sees and chooses only that entity in the
// entity editor and the register of responsible persons.
TEST_F(CadastrosTest, LimitedUserSeesOnlyTheirEntities)
{
    gravaUsuarioDemo(*dm->Conexao, u"MARIA"_s, u"5678"_s, u"SNN"_s, {3});
    SessaoLogin = SessaoNomeUsuario = u"MARIA"_s;
    SessaoCodigoUsuario = u"5678"_s;
    dm->Crip->setText(SessaoCodigoUsuario); // as the main window does at start
    EXPECT_TRUE(exigeDireitoContas());
    {
        TFSIGFISEntidade f;
        f.show();
        ASSERT_EQ(f.CdsEntidade->recordCount(), 1);
        EXPECT_EQ(f.CdsEntidade->fieldByName(u"EMPRESA"_s).asInteger(), 3);
    }
    TFrmCadResponsaveis f;
    f.show();
    EXPECT_EQ(f.PnlContador->text(), u".: 1 Registros encontrados."_s);
    f.BitInserirClick();
    QTest::keyClicks(f.DBEdit17, u"1"_s);
    QTest::keyClicks(f.EdNome, u"OUTRA ENTIDADE"_s);
    QTest::keyClicks(f.EdCargo, u"CONTADOR"_s);
    f.CbTipoAssinatura->setCurrentText(u"ELABORADO"_s);
    caixas.clear();
    EXPECT_FALSE(f.BTNOkClick());
    EXPECT_TRUE(caixas.texts().value(0).startsWith(u"A entidade \"1\" não existe ou o usuário não tem acesso"_s))
        << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM RESPONSAVEIS WHERE NOME = 'OUTRA ENTIDADE'"_s), u"0"_s);
    SessaoNomeUsuario.clear();
    SessaoCodigoUsuario.clear();
}

namespace {

struct ProgramaEncerrado
{};

// Another workstation changes a row in a transaction of its own, in a thread,
// and commits it a moment later: a save of the same row meanwhile waits for
// it and meets the engine's update conflict.
class GravacaoConcorrente
{
public:
    GravacaoConcorrente(const data::ConnectionSettings &banco, const QString &sql)
        : m_thread([this, banco, sql] {
            data::Connection c(banco);
            c.open();
            c.startTransaction();
            c.execute(sql);
            m_pronta = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            c.commit();
        })
    {
        while (!m_pronta)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~GravacaoConcorrente() { m_thread.join(); }

private:
    std::atomic<bool> m_pronta{false};
    std::thread m_thread;
};

} // namespace

// Two users saving the same row at once: the engine's update conflict is a
// refused save with its message, the program goes on and the edit stays
// pending; saving again then succeeds. Only the engine's code decides an end.
TEST_F(CadastrosTest, UpdateConflictIsARefusedSaveNotTheEnd)
{
    defineSaidaDoPrograma([](int) { throw ProgramaEncerrado{}; });
    TFUnidadeMedida f;
    f.show();
    ASSERT_TRUE(f.CdsUnidadeMedida->locate(u"SIGLA"_s, u"RESMA"_s));
    f.CdsUnidadeMedida->edit();
    f.CdsUnidadeMedida->fieldByName(u"SIGLA_KVO"_s).setAsString(u"pct"_s);
    f.CdsUnidadeMedida->post();
    caixas.clear();
    bool ok = true;
    {
        GravacaoConcorrente outra(configuracaoBanco(u"QIRA"_s, inst.arquivoBanco()),
                                  u"UPDATE CADUNIMEDIDA SET SIGLA_KVO = 'unid' WHERE SIGLA = 'RESMA'"_s);
        EXPECT_NO_THROW(ok = f.btnOKClick());
    }
    defineSaidaDoPrograma(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(caixas.texts().join(u'|').contains(u"alterado por outro usuário"_s))
        << caixas.texts().join(u'|').toStdString();
    EXPECT_FALSE(caixas.texts().join(u'|').contains(u"finalizado"_s));
    EXPECT_EQ(f.CdsUnidadeMedida->changeCount(), 1) << "the edit stays pending";
    EXPECT_EQ(valor(u"SELECT SIGLA_KVO FROM CADUNIMEDIDA WHERE SIGLA = 'RESMA'"_s), u"unid"_s);
}

// Every register's save compares the old values of what it changes: a row
// another workstation changed since it was read is refused ("alterado por
// outro usuário") and keeps the edit; a change of other columns is kept.
TEST_F(CadastrosTest, SavesCheckTheOldValuesOfWhatTheyChange)
{
    auto outra = outraEstacao();
    {
        TFSigfisUnidade f;
        f.show();
        digita(f.DBGrid1, *f.CdsUnidade, u"CODLO"_s, u"0101"_s, u"CODAUDESP"_s, u"777"_s);
        outra->execute(u"UPDATE TABUNIDADE SET CODAUDESP = '555' WHERE CODLO = '0101'"_s);
        caixas.clear();
        EXPECT_FALSE(f.BtnOKClick());
        EXPECT_TRUE(caixas.texts().join(u'|').contains(u"alterado por outro usuário"_s))
            << caixas.texts().join(u'|').toStdString();
        EXPECT_EQ(f.CdsUnidade->changeCount(), 1);
        EXPECT_EQ(valor(u"SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '0101'"_s), u"555"_s);
    }
    {
        TFrmCadResponsaveis f;
        f.show();
        f.Navegar(TFrmCadResponsaveis::Movimento::Primeiro);
        const QString codigo = f.CdsResponsavel->fieldByName(u"CODIGO"_s).asString();
        f.BitAlterarClick();
        ASSERT_TRUE(f.editando());
        f.EdNome->selectAll();
        QTest::keyClicks(f.EdNome, u"NOME DESTA ESTAÇÃO"_s);
        outra->execute(u"UPDATE RESPONSAVEIS SET NOME = 'NOME DA OUTRA' WHERE CODIGO = "_s + codigo);
        caixas.clear();
        EXPECT_FALSE(f.BTNOkClick());
        EXPECT_TRUE(caixas.texts().join(u'|').contains(u"alterado por outro usuário"_s))
            << caixas.texts().join(u'|').toStdString();
        EXPECT_EQ(valor(u"SELECT NOME FROM RESPONSAVEIS WHERE CODIGO = "_s + codigo), u"NOME DA OUTRA"_s);
    }
}
