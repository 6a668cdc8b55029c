// The bank conciliation register on a whole test installation: generating
// the items of a month from the product's conciliation (numbering, values,
// accounts, the lock), the regularisations with their notes, renumbering
// with the relinking, deleting a month, and the form's editing.

#include "core/Tdm.h"
#include "core/TdmLog.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataPacket.h"
#include "core/data/DataSetModel.h"
#include "core/data/SqlQuery.h"
#include "registers/ConciliacaoBancaria.h"
#include "registers/TabelasKvo.h"
#include "registers/TdmTravaConciliacao.h"
#include "registers/ui/TFrmConcilia_Novo.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Open items of the health fund's second account (entity 3, no journal
// lock): a cheque and a fee of January settled in February, a balance
// difference still open; numbers already used in March and in 2025, and a
// note kept for the cheque.
const QString Fixture =
    u"INSERT INTO CONCBANCO (REG, GRUPO, ORIGEM, CONTA, DTLAN, CHEQN, NOME, DEBIT, CREDI, DTREGULARIZA) VALUES "
    u"(101, 3, 'P', '78901', '2026-01-15', 'CH 7001', 'FORNECEDOR - CHEQUE', 0, 150, '2026-02-10');"
    u"INSERT INTO CONCBANCO (REG, GRUPO, ORIGEM, CONTA, DTLAN, CHEQN, NOME, DEBIT, CREDI, DTREGULARIZA) VALUES "
    u"(102, 0, 'S', '78901', '2026-01-31', NULL, 'DIFERENCA DE SALDO', 0, 150, NULL);"
    u"INSERT INTO CONCBANCO (REG, GRUPO, ORIGEM, CONTA, DTLAN, CHEQN, NOME, DEBIT, CREDI, DTREGULARIZA) VALUES "
    u"(103, 1, 'B', '78901', '2026-01-20', 'TAR 01', 'TARIFA', 30, 0, '2026-02-12');"
    u"INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, CONTA, TIPO, VALOR, ORIGEM, REG_ORIGEM, DATAREF) VALUES "
    u"(20, 3, '78901', '1', 5, 'B', 900, '2026-03-31');"
    u"INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, CONTA, TIPO, VALOR, ORIGEM, REG_ORIGEM, DATAREF) VALUES "
    u"(3, 3, '78901', '1', 5, 'B', 901, '2025-02-28');"
    u"INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, CONTA, TIPO, VALOR, ORIGEM, REG_ORIGEM, DATAREF) VALUES "
    u"(50, 1, '12345', '1', 5, 'B', 902, '2026-01-31');"
    u"INSERT INTO NOTA_EXPLICATIVA (ORIGEM, CHAVE, DESCR_NOTA) VALUES ('P', '101', 'NOTA ANTIGA');"_s;

void criaPlanoTribunal(const QString &pastaMorvix)
{
    data::ClientDataSet plano;
    plano.fieldDefs() = tabelaskvo::camposPlanoContas();
    plano.createDataSet();
    int seq = 1;
    for (const char *c : {"1.1.1.1.1.01.01", "1.1.1.1.1.06.01", "1.1.1.1.1.50.01"})
        plano.appendRecord({u"2026"_s, QString::fromLatin1(c), u"CONTA DO TRIBUNAL"_s, seq++, 1, QVariant(), u"02"_s,
                            QVariant(), u"1"_s, false});
    plano.saveToFile(pastaMorvix + u"PLANO_CONTAS_QZ.XML"_s, data::PacketFormat::Xml);
}

class ConciliacaoTest : public ::testing::Test
{
protected:
    test::MessageRecorder caixas;
    test::TestInstalacao inst;

    void SetUp() override
    {
        criaPlanoTribunal(inst.pastaMorvix());
        inst.execIsql(Fixture);
        inst.criaTdm();
    }

    // "SEQUENCIAL|TIPO|VALOR|CONTA_CONTABIL|CONTA_CORRENTE|UNIDADE" of an entity's items of a month, by origin record.
    QStringList itens(int empresa, const QDate &dataref)
    {
        data::SqlQuery q(dm->Conexao, u"SELECT SEQUENCIAL, TIPO, VALOR, CONTA_CONTABIL, CONTA_CORRENTE, UNIDADE, "
                                      u"REG_ORIGEM FROM CONCILIACAO_QZ WHERE EMPRESA = :E AND DATAREF = :D "
                                      u"ORDER BY REG_ORIGEM"_s);
        q.setParam(u"E"_s, empresa).setParam(u"D"_s, dataref);
        QStringList r;
        for (q.open(); !q.eof(); q.next())
            r << q.fieldByName(u"REG_ORIGEM"_s).asString() + u':' + q.fieldByName(u"SEQUENCIAL"_s).asString() + u'|' +
                     q.fieldByName(u"TIPO"_s).asString() + u'|' +
                     q.fieldByName(u"VALOR"_s).asDecimal().normalized().toString() + u'|' +
                     q.fieldByName(u"CONTA_CONTABIL"_s).asString() + u'|' +
                     q.fieldByName(u"CONTA_CORRENTE"_s).asString() + u'|' + q.fieldByName(u"UNIDADE"_s).asString();
        return r;
    }
    QString valor(const QString &sql)
    {
        const QVariant v = dm->Conexao->selectValue(sql, {});
        return v.isNull() ? u"<null>"_s : v.toString();
    }
    int gera(int mes, int empresa, const QList<int> &permitidas = {1, 2, 3})
    {
        PlanoContasTribunal plano;
        plano.carrega(inst.pastaMorvix() + u"PLANO_CONTAS_QZ.XML"_s);
        ConciliacaoBancaria c(dm->Conexao);
        c.definePlano(&plano, u"2026"_s);
        QStringList contas;
        return c.geraConciliacao(PeriodoConciliacao::doMes(mes, 2026, empresa, permitidas), false, contas);
    }
    std::unique_ptr<TFrmConcilia_Novo> abre(int mes, int empresa)
    {
        auto f = std::make_unique<TFrmConcilia_Novo>();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        f->ComboMES->setCurrentIndex(mes - 1);
        f->ComboENT->setCurrentIndex(f->ComboENT->findData(empresa));
        caixas.clear();
        return f;
    }
};

} // namespace

// January continues after every number in use (also March's), balance
// differences take no number, type 3 takes its credit when it has no debit;
// February continues after the months before it. The accounts come from
// the chart and the bank account, the unit from the entity.
TEST_F(ConciliacaoTest, GenerationNumbersAndValues)
{
    EXPECT_EQ(gera(1, 3), 3);
    EXPECT_EQ(itens(3, QDate(2026, 1, 31)), (QStringList{u"0:0|3|150|11111060200|104056778901|4103"_s,
                                                         u"101:22|5|-150|11111060200|104056778901|4103"_s,
                                                         u"103:21|1|30|11111060200|104056778901|4103"_s}));
    EXPECT_EQ(gera(2, 3), 2);
    EXPECT_EQ(itens(3, QDate(2026, 2, 28)), (QStringList{u"0:0|3|150|11111060200|104056778901|4103"_s,
                                                         u"4:23|4|-312.45|11111060100|0011234567890|4103"_s}));
    // Generating January again replaces its items and keeps its numbers.
    EXPECT_EQ(gera(1, 3), 3);
    EXPECT_EQ(itens(3, QDate(2026, 1, 31)).size(), 3);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CONCILIACAO_QZ WHERE EMPRESA = 1"_s), u"4"_s);
}

// Every entity at once covers only the entities the user may use.
TEST_F(ConciliacaoTest, AllEntitiesCoverThePermittedOnes)
{
    gera(1, 0, {3});
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CONCILIACAO_QZ WHERE EMPRESA = 3 AND DATAREF = '2026-01-31'"_s), u"3"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CONCILIACAO_QZ WHERE EMPRESA <> 3 AND DATAREF = '2026-01-31'"_s), u"2"_s);
}

// The lock moves to the month's end when empty or earlier, never back.
TEST_F(ConciliacaoTest, LockOnlyMovesForward)
{
    dm->Conexao->execute(u"UPDATE DESCON SET TRAVA_CONCILIA = '2026-06-30' WHERE CONTA = '67890'"_s);
    TdmTravaConciliacao trava(dm->Conexao);
    trava.CriaTravaConciliacao();
    for (const char *c : {"78901", "67890", "78901"})
        trava.AdicionaItemTravaConciliacao(QString::fromLatin1(c));
    EXPECT_EQ(trava.CdsContasBancariasTravar->recordCount(), 2);
    EXPECT_TRUE(trava.TravaConciliacao(u"28/02/2026"_s));
    EXPECT_EQ(caixas.texts(), QStringList{u"Conciliação Travada com Sucesso!"_s});
    EXPECT_EQ(valor(u"SELECT TRAVA_CONCILIA FROM DESCON WHERE CONTA = '78901'"_s), u"2026-02-28"_s);
    EXPECT_EQ(valor(u"SELECT TRAVA_CONCILIA FROM DESCON WHERE CONTA = '67890'"_s), u"2026-06-30"_s);
    EXPECT_EQ(valor(u"SELECT TRAVA_CONCILIA FROM DESCON WHERE CONTA = '34567'"_s), u"<null>"_s);
}

// The form's generation: asked first, told the outcome, the accounts locked
// after the commit. A failing generation rolls back (the month's old items
// stay), says so and locks nothing; a month the journal lock has closed is
// not generated.
TEST_F(ConciliacaoTest, FormGenerationLockAndFailure)
{
    // February's item of -312.45 cannot be stored.
    inst.destroiTdm();
    inst.execIsql(u"ALTER TABLE CONCILIACAO_QZ ADD CONSTRAINT CK_TESTE CHECK (VALOR > -300);"_s);
    inst.criaTdm();
    auto f = abre(1, 3);
    caixas.queueAnswer(MessageButton::Yes);
    f->BtnGerar->click();
    EXPECT_EQ(caixas.texts(),
              (QStringList{u"Deseja realmente gerar os registros."_s, u"Dados da Conciliação Gerados com Sucesso!"_s,
                           u"Conciliação Travada com Sucesso!"_s}));
    EXPECT_EQ(caixas.boxes().at(1).caption, u"Informação"_s);
    EXPECT_EQ(f->CdsConciliacao->recordCount(), 3);
    EXPECT_EQ(valor(u"SELECT TRAVA_CONCILIA FROM DESCON WHERE CONTA = '78901'"_s), u"2026-01-31"_s);

    dm->Conexao->execute(u"INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, CONTA, TIPO, VALOR, DATAREF) "
                         u"VALUES (99, 3, '67890', '1', 1, '2026-02-28')"_s);
    f->ComboMES->setCurrentIndex(1);
    caixas.clear();
    caixas.queueAnswer(MessageButton::Yes);
    f->BtnGerar->click();
    ASSERT_EQ(caixas.boxes().size(), 2);
    EXPECT_EQ(caixas.boxes().at(1).text, u"Erro ao Gravar os Dados da Conciliação. Contate o Suporte!"_s);
    EXPECT_EQ(caixas.boxes().at(1).caption, u"Erro"_s);
    EXPECT_EQ(itens(3, QDate(2026, 2, 28)), QStringList{u":99|1|1|||"_s});
    EXPECT_EQ(valor(u"SELECT TRAVA_CONCILIA FROM DESCON WHERE CONTA = '67890'"_s), u"<null>"_s);
    EXPECT_FALSE(dm->Conexao->inTransaction());

    // The chamber's journal is closed up to February.
    // The lock is told before any question.
    f->ComboENT->setCurrentIndex(f->ComboENT->findData(2));
    for (QPushButton *gerar : {f->BtnGerar, f->BtnGerarReg}) {
        caixas.clear();
        gerar->click();
        EXPECT_EQ(caixas.texts(), QStringList{u"Mês já fechado ou enviado ao KVO!!!"_s});
    }
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CONCILIACAO_QZ WHERE EMPRESA = 2"_s), u"0"_s);
}

// Regularisations join the item of their movement and bring back its note;
// swapping two numbers relinks each regularisation once; "Cancelar" drops a
// typed note; deleting a month leaves the other months and years.
TEST_F(ConciliacaoTest, RegularisationRenumberCancelAndDelete)
{
    TdmLog log;
    gera(1, 3);
    auto f = abre(2, 3);
    caixas.queueAnswer(MessageButton::Yes);
    f->BtnGerarReg->click();
    EXPECT_EQ(caixas.texts().last(), u"Dados da Regularização Gerados com Sucesso!"_s);
    EXPECT_EQ(valor(u"SELECT SEQ_CONCILIA || '|' || TIPO || '|' || VALOR || '|' || NOTA_EXPLICATIVA || '|' || "
                    u"COMPETREG || '|' || DATAREG FROM REGULARIZACAO_QZ WHERE REG_ORIGEM = 101"_s),
              u"22|5|150.00|NOTA ANTIGA|2026-01-15|2026-02-10"_s);
    EXPECT_EQ(valor(u"SELECT SEQ_CONCILIA || '|' || TIPO FROM REGULARIZACAO_QZ WHERE REG_ORIGEM = 103"_s), u"21|1"_s);
    ASSERT_EQ(f->CdsRegularizacao->recordCount(), 2);
    // The competence reads as a date, as the other date columns do.
    const QModelIndex competencia = f->GridReg->model()->index(
        0, static_cast<data::DataSetModel *>(f->GridReg->model())->columnOfField(u"COMPETREG"_s));
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d/\\d\\d/\\d{4}$"_s).match(competencia.data().toString()).hasMatch())
        << competencia.data().toString().toStdString();
    // The bottom grid shows the conciliation item of the current regularisation.
    for (int linha = 0; linha < 2; ++linha) {
        f->GridReg->setCurrentIndex(f->GridReg->model()->index(linha, 0));
        ASSERT_EQ(f->CdsVinculada->recordCount(), 1);
        EXPECT_EQ(f->CdsVinculada->fieldByName(u"SEQUENCIAL"_s).asString(),
                  f->CdsRegularizacao->fieldByName(u"SEQ_CONCILIA"_s).asString());
    }

    // A note typed and cancelled is not kept.
    f->BtnAlterarReg->click();
    EXPECT_TRUE(f->emEdicao());
    EXPECT_EQ(f->BtnFechar->text(), u"Cancelar"_s);
    EXPECT_FALSE(f->TabConciliacao->isEnabled());
    auto *modeloReg = static_cast<data::DataSetModel *>(f->GridReg->model());
    ASSERT_TRUE(
        modeloReg->setData(modeloReg->index(0, modeloReg->columnOfField(u"NOTA_EXPLICATIVA"_s)), u"NOTA NOVA"_s));
    f->BtnFechar->click();
    EXPECT_FALSE(f->emEdicao());
    EXPECT_EQ(valor(u"SELECT DESCR_NOTA FROM NOTA_EXPLICATIVA WHERE CHAVE = '101'"_s), u"NOTA ANTIGA"_s);

    // The filter looks for the text inside the chosen account.
    f->ComboMES->setCurrentIndex(0);
    f->CBCampo->setCurrentIndex(1);
    f->EdConta->setText(u"0567789"_s);
    EXPECT_EQ(f->CdsConciliacao->recordCount(), 3);
    f->EdConta->setText(u"0011"_s);
    EXPECT_EQ(f->CdsConciliacao->recordCount(), 0);
    f->CBCampo->setCurrentIndex(0);
    f->EdConta->setText(u"789"_s);
    EXPECT_EQ(f->CdsConciliacao->recordCount(), 3);
    f->EdConta->clear();

    // Swap 21 and 22 in January.
    f->BtnAlterar->click();
    auto *modelo = static_cast<data::DataSetModel *>(f->DbgFichas->model());
    const int coluna = modelo->columnOfField(u"SEQUENCIAL"_s);
    ASSERT_EQ(f->CdsConciliacao->recordCount(), 3);
    for (int linha = 0; linha < 3; ++linha) {
        const int seq = f->CdsConciliacao->valueAt(linha, f->CdsConciliacao->fieldIndex(u"SEQUENCIAL"_s)).toInt();
        if (seq == 21 || seq == 22) {
            ASSERT_TRUE(modelo->setData(modelo->index(linha, coluna), seq == 21 ? 22 : 21));
        }
    }
    caixas.clear();
    f->BtnConfirma->click();
    EXPECT_EQ(caixas.texts(), QStringList{u"Salvo com sucesso!"_s});
    EXPECT_FALSE(dm->Conexao->inTransaction());
    EXPECT_EQ(valor(u"SELECT SEQUENCIAL FROM CONCILIACAO_QZ WHERE REG_ORIGEM = 101"_s), u"21"_s);
    EXPECT_EQ(valor(u"SELECT SEQUENCIAL FROM CONCILIACAO_QZ WHERE REG_ORIGEM = 103"_s), u"22"_s);
    EXPECT_EQ(valor(u"SELECT SEQ_CONCILIA FROM REGULARIZACAO_QZ WHERE REG_ORIGEM = 101"_s), u"21"_s);
    EXPECT_EQ(valor(u"SELECT SEQ_CONCILIA FROM REGULARIZACAO_QZ WHERE REG_ORIGEM = 103"_s), u"22"_s);
    // The audit log has the generations and the renumbering.
    EXPECT_EQ(valor(u"SELECT LIST(ACAO || ' ' || TABELA, '|') FROM (SELECT ACAO, TABELA FROM LOG_DB ORDER BY 1, 2)"_s),
              u"ALTEROU CONCILIACAO_QZ|INCLUIU CONCILIACAO_QZ|INCLUIU REGULARIZACAO_QZ"_s);
    EXPECT_TRUE(valor(u"SELECT LOG FROM LOG_DB WHERE ACAO = 'ALTEROU'"_s)
                    .contains(u"EMPRESA=3 ORIGEM=P REG_ORIGEM=101: SEQUENCIAL -> Old=22 -> New=21"_s));

    // Nothing pending: told so, no transaction left open.
    f->BtnAlterar->click();
    caixas.clear();
    f->BtnConfirma->click();
    EXPECT_EQ(caixas.texts(), QStringList{u"Nenhum registro a ser salvo!"_s});
    EXPECT_FALSE(dm->Conexao->inTransaction());

    // Deleting January of entity 3 leaves March, 2025 and the other entity.
    caixas.clear();
    caixas.queueAnswer(MessageButton::Yes);
    f->Limpar->click();
    EXPECT_EQ(caixas.boxes().first().caption, u"Excluir Sequência?"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CONCILIACAO_QZ WHERE EMPRESA = 3 AND DATAREF = '2026-01-31'"_s), u"0"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CONCILIACAO_QZ WHERE EMPRESA = 3"_s), u"2"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CONCILIACAO_QZ WHERE EMPRESA = 1"_s), u"4"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM REGULARIZACAO_QZ WHERE EMPRESA = 3"_s), u"2"_s); // February's stay
    EXPECT_EQ(f->CdsConciliacao->recordCount(), 0);
}

// An item's accounts: none without a court code; the account's digits, and
// the current account only when the court chart of the exercise has the
// code (with its source when one is given, else by the code alone).
TEST_F(ConciliacaoTest, AccountResolution)
{
    PlanoContasTribunal plano;
    plano.carrega(inst.pastaMorvix() + u"PLANO_CONTAS_QZ.XML"_s);
    ConciliacaoBancaria c(dm->Conexao);
    c.definePlano(&plano, u"2026"_s);
    struct Caso
    {
        const char *codigo, *fonte, *contaContabil, *contaCorrente;
    };
    for (const Caso &k : {Caso{"", "", "", ""}, Caso{"1.1.1.1.1.06.01", "", "11111060100", "0011234567890"},
                          Caso{"1.1.1.1.1.06.01", "02", "11111060100", "0011234567890"},
                          Caso{"1.1.1.1.1.06.01", "0214", "11111060100", "0011234567890"},
                          Caso{"9.9.9.9.9.99.99", "", "11111060100", ""}}) {
        SCOPED_TRACE(k.codigo);
        c.RetornaContaCorrente(u"1.1111.06.01.00"_s, QString::fromLatin1(k.codigo), u"BB"_s, u"001-1234-5/67890"_s,
                               QString::fromLatin1(k.fonte));
        EXPECT_EQ(c.VarContaContabil, QString::fromLatin1(k.contaContabil));
        EXPECT_EQ(c.CCorrenteKVO, QString::fromLatin1(k.contaCorrente));
    }
    c.definePlano(&plano, u"2025"_s);
    c.RetornaContaCorrente(u"11111060100"_s, u"1.1.1.1.1.06.01"_s, QString(), u"001"_s, QString());
    EXPECT_EQ(c.CCorrenteKVO, QString());
}

// The demo's items of the city hall are what the register generates, month
// after month, for January to March.
TEST_F(ConciliacaoTest, DemoItemsAreTheRegistersOwn)
{
    auto conteudo = [this](const QString &tabela, const QString &colunas) {
        data::SqlQuery q(dm->Conexao, u"SELECT "_s + colunas + u" FROM "_s + tabela +
                                          u" WHERE EMPRESA = 1 AND DATAREF <= '2026-03-31' ORDER BY 1, 2, 3"_s);
        QStringList r;
        for (q.open(); !q.eof(); q.next()) {
            QStringList l;
            for (int i = 0; i < q.fieldCount(); ++i)
                l << q.field(i).asString();
            r << l.join(u'|');
        }
        return r;
    };
    const QString conciliacao = u"DATAREF, SEQUENCIAL, REG_ORIGEM, EMPRESA, DATALANC, DATACONC, CONTA, CHEQN, UNIDADE, "
                                u"CONTA_CONTABIL, TIPO, CONTA_CORRENTE, DESCRICAO, VALOR, ORIGEM"_s;
    const QString regularizacao = u"DATAREF, ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, DATALANC, CONTA_CONTABIL, "
                                  u"TIPO, CONTA_CORRENTE, CONTA, COMPETREG, DATAREG, DESCRICAO, CHEQN, VALOR"_s;
    dm->Conexao->execute(u"DELETE FROM CONCILIACAO_QZ WHERE REG_ORIGEM = 902"_s);
    const QStringList itens = conteudo(u"CONCILIACAO_QZ"_s, conciliacao);
    const QStringList regularizacoes = conteudo(u"REGULARIZACAO_QZ"_s, regularizacao);
    ASSERT_EQ(itens.size(), 3);
    ASSERT_EQ(regularizacoes.size(), 3);

    PlanoContasTribunal plano;
    plano.carrega(inst.pastaMorvix() + u"PLANO_CONTAS_QZ.XML"_s);
    ConciliacaoBancaria c(dm->Conexao);
    c.definePlano(&plano, u"2026"_s);
    c.excluiMes(PeriodoConciliacao::doMes(1, 2026, 1, {}));
    c.excluiMes(PeriodoConciliacao::doMes(2, 2026, 1, {}));
    c.excluiMes(PeriodoConciliacao::doMes(3, 2026, 1, {}));
    QStringList contas;
    for (int mes = 1; mes <= 3; ++mes) {
        c.geraConciliacao(PeriodoConciliacao::doMes(mes, 2026, 1, {}), false, contas);
        c.geraRegularizacao(PeriodoConciliacao::doMes(mes, 2026, 1, {}), false);
    }
    EXPECT_EQ(conteudo(u"CONCILIACAO_QZ"_s, conciliacao), itens);
    EXPECT_EQ(conteudo(u"REGULARIZACAO_QZ"_s, regularizacao), regularizacoes);
}
