/*
 * Drives the signature module and its form against a temporary installation: the module checks
 * whether an entity has signatories before a report prints, and the form edits and stores them.
 * Both meet in one signature file, which the tests read back independently to see what was really
 * stored. Message boxes go to a recorder, which supplies queued answers and keeps the texts for
 * checking. The later tests cover conversion of an older file layout, the dataset with the
 * responsible persons of the entity being printed, and the right to change signatories.
 */
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "reports/comum/TFDefineAssina.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/engine/DataSetPipeline.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

class AssinaturaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The main data module has to exist before the signature module is built, and the recorder
        // is cleared last so that box counts in a test start from zero.
        inst.criaTdm();
        modulo = std::make_unique<TdmAssinatura_KVOQZ>();
        mensagens.clear(); // what the main data module said at start
    }
    void TearDown() override
    {
        // Released by hand because members are destroyed only after TearDown, which would leave
        // the signature module alive after the main data module is gone.
        modulo.reset();
        inst.destroiTdm();
    }
    QString arquivo() const { return inst.pastaDados() + TdmAssinatura_KVOQZ::NomeArquivo; }
    QByteArray bytesDoArquivo() const
    {
        // A file that can't be opened gives an empty array, so a "does not start with" check on
        // the result also passes for a missing file; assert existence first where that matters.
        QFile f(arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The entity's stored row, read back from the file by a dataset of its own.
    QVariant lido(const QString &codigo, const QString &campo) const
    {
        data::ClientDataSet cds;
        cds.loadFromFile(arquivo());
        // Without a row for the code the result is an invalid QVariant, which lets a test tell
        // "nothing stored" from a stored false or empty text. The code must be given in its
        // normalised form, "1" and not "01".
        if (!cds.locate(u"COD_EMPRESA"_s, codigo))
            return {};
        return cds.fieldByName(campo).value();
    }

    test::TestInstalacao inst;
    test::MessageRecorder mensagens;
    std::unique_ptr<TdmAssinatura_KVOQZ> modulo;
};

// A packet in the older 16-field layout (no registration numbers).
void gravaAntigo(const QString &caminho, data::PacketFormat forma)
{
    data::ClientDataSet cds;
    auto &d = cds.fieldDefs();
    d.append(data::FieldDef(u"COD_EMPRESA"_s, data::FieldType::String, 6));
    // Four fields for each side, plus the code before them and the three types after them: 1 + 3 ×
    // 4 + 3 = 16.
    for (const QString &l : {u"ESQUERDA"_s, u"CENTRO"_s, u"DIREITA"_s}) {
        d.append(data::FieldDef(u"FAZ_"_s + l, data::FieldType::Boolean));
        d.append(data::FieldDef(u"NOME_"_s + l, data::FieldType::String, 200));
        d.append(data::FieldDef(u"CARGO_"_s + l, data::FieldType::String, 200));
        d.append(data::FieldDef(u"CPF_"_s + l, data::FieldType::String, 20));
    }
    // The types come in a loop of their own, after all the sides, so the positional record below
    // has to end with its three type numbers.
    for (const QString &l : {u"ESQUERDA"_s, u"CENTRO"_s, u"DIREITA"_s})
        d.append(data::FieldDef(u"TIPO_"_s + l, data::FieldType::Integer));
    cds.createDataSet();
    // Values follow the field order: code, left side filled, centre switched off with three nulls,
    // right side filled, then types 1, 0 and 2 for left, centre and right.
    cds.appendRecord({u"1"_s, true, u"JOÃO BATISTA DE ASSUNÇÃO"_s, u"PREFEITO MUNICIPAL"_s, u"123.456.789-09"_s, false,
                      QVariant(), QVariant(), QVariant(), true, u"MARIA JOSÉ CONCEIÇÃO"_s, u"CONTADORA GERAL"_s,
                      u"987.654.321-00"_s, 1, 0, 2});
    cds.saveToFile(caminho, forma);
}

} // namespace

TEST_F(AssinaturaTest, CheckCreatesTheFileAsksOnceWithoutARowAndNormalisesTheCode)
{
    ASSERT_FALSE(QFile::exists(arquivo()));
    // One answer is queued for one question. The second check below finds none left and so gets
    // the box's default button, No.
    mensagens.queueAnswer(MessageButton::Yes);
    EXPECT_FALSE(modulo->VerificaAssinatura(u"05"_s, -1)) << "Yes: the caller opens the form";
    ASSERT_TRUE(QFile::exists(arquivo()));
    EXPECT_FALSE(bytesDoArquivo().startsWith("<?xml")) << "a binary packet despite its name";
    ASSERT_EQ(mensagens.boxes().size(), 1) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(mensagens.boxes()[0].caption, u"Definir Assinaturas?"_s);
    EXPECT_EQ(mensagens.boxes()[0].text,
              u"Relatório sem Assinatura definida para a Entidade: \"5\" \rDeseja definir as assinaturas agora?\r\r"
              u"Obs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas."_s);
    EXPECT_EQ(mensagens.boxes()[0].defaultButton, MessageButton::No);
    EXPECT_TRUE(modulo->VerificaAssinatura(u"5"_s, -1)) << "No (the default) prints without blocks";
    EXPECT_TRUE(modulo->VerificaAssinatura(u"5"_s, 0));
    EXPECT_EQ(mensagens.boxes().size(), 2) << "type 0 never asks";
    // Spaces and leading zeros are dropped, and text that is not a number becomes "0". This is why
    // the question above names entity "5" although it was asked about "05".
    EXPECT_EQ(TdmAssinatura_KVOQZ::normalizaCodigo(u" 0007 "_s), u"7"_s);
    EXPECT_EQ(TdmAssinatura_KVOQZ::normalizaCodigo(u"x"_s), u"0"_s);
}

TEST_F(AssinaturaTest, FormFillsFromRolesSavesTheWholeFileAndThePipelineShowsTheRow)
{
    // Gives entity 1 a responsible person holding the role that the right side asks for further
    // down; the form's "01" has to normalise to this 1.
    ASSERT_TRUE(
        ExecutaComando(u"INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, CARGO, CPF, TIPO_RESP) VALUES (1, 90, "
                       u"'ANA PAULA REIS', 'PREFEITA', '111.444.777-35', 'PREFEITO MUNICIPAL')"_s));
    TFDefineAssina form;
    form.VarCodEMP = u"01"_s;
    form.show();
    EXPECT_EQ(form.LabEMP->text(), u" Empresa: 1 - PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE"_s);
    EXPECT_TRUE(form.ChkFazESQ->isChecked()) << "no row yet: shown, empty";
    EXPECT_TRUE(form.EdtNomeESQ->text().isEmpty());

    // CONTADOR: name and CPF from NOME_CONT and CPF_CONT, the post from CARGO_CONTADOR.
    form.EdMatriculaEsq->setText(u"0123"_s);
    form.ComboTipoESQ->setCurrentIndex(2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it to run the fill.
    emit form.ComboTipoESQ->activated(2);
    EXPECT_EQ(form.EdtNomeESQ->text(), u"MARIA JOSÉ CONCEIÇÃO"_s);
    EXPECT_EQ(form.EdtCargoESQ->text(), u"CONTADORA GERAL"_s);
    EXPECT_EQ(form.EdtCpfESQ->text(), u"987.654.321-00"_s);
    EXPECT_EQ(form.EdMatriculaEsq->text(), u"0123"_s) << "a role never fills the registration";
    // A role of the responsible persons, and one without a source row.
    form.PreencheAssinatura(u"DIR"_s, u"PREFEITO MUNICIPAL"_s);
    EXPECT_EQ(form.EdtNomeDIR->text(), u"ANA PAULA REIS"_s);
    // Sets the index without emitting activated: the name filled by the direct call stays, and
    // only the type number 11 is there to be saved.
    form.ComboTipoDIR->setCurrentIndex(11);
    // Typed first, so that the empty field afterwards shows the call cleared it rather than left
    // it alone.
    form.EdtNomeCEN->setText(u"DIGITADO"_s);
    form.PreencheAssinatura(u"CEN"_s, u"RESPONSÁVEL PELOS CHEQUES"_s);
    EXPECT_TRUE(form.EdtNomeCEN->text().isEmpty()) << "no source row: the stored (empty) values";
    form.ChkFazCEN->setChecked(false);

    EXPECT_TRUE(form.BtnConfirmaClick());
    EXPECT_EQ(mensagens.texts().last(), u"Salvo com Sucesso!"_s);
    EXPECT_TRUE(form.isVisible()) << "the form stays open";
    EXPECT_EQ(lido(u"1"_s, u"NOME_ESQUERDA"_s).toString(), u"MARIA JOSÉ CONCEIÇÃO"_s);
    EXPECT_EQ(lido(u"1"_s, u"MATRICULA_ESQUERDA"_s).toString(), u"0123"_s);
    EXPECT_EQ(lido(u"1"_s, u"TIPO_ESQUERDA"_s).toInt(), 2);
    EXPECT_EQ(lido(u"1"_s, u"TIPO_DIREITA"_s).toInt(), 11);
    // An invalid QVariant also converts to false, so validity is checked first to prove that the
    // unchecked box was stored.
    EXPECT_TRUE(lido(u"1"_s, u"FAZ_CENTRO"_s).isValid());
    EXPECT_FALSE(lido(u"1"_s, u"FAZ_CENTRO"_s).toBool());

    // A stored side comes back when its role goes blank; the other sides stay.
    form.EdtNomeESQ->setText(u"OUTRO NOME"_s);
    form.EdtNomeDIR->setText(u"MUDADO"_s);
    form.PreencheAssinatura(u"ESQ"_s, QString());
    EXPECT_EQ(form.EdtNomeESQ->text(), u"MARIA JOSÉ CONCEIÇÃO"_s);
    EXPECT_EQ(form.EdtNomeDIR->text(), u"MUDADO"_s);
    form.close();

    // Every court model reads the row through the pipeline.
    mensagens.clear();
    EXPECT_TRUE(modulo->VerificaAssinatura(u"1"_s, -1));
    EXPECT_TRUE(mensagens.boxes().isEmpty());
    report::Pipeline &p = *modulo->DBPAssinatura;
    EXPECT_EQ(p.userName(), u"Assinatura_KVOQZ"_s);
    p.first();
    ASSERT_FALSE(p.eof());
    EXPECT_EQ(p.value(u"CARGO_DIREITA"_s).toString(), u"PREFEITA"_s);
    p.next();
    EXPECT_TRUE(p.eof()) << "only the entity's row";
}

TEST_F(AssinaturaTest, AWrongCpfSavesNothing)
{
    TFDefineAssina form;
    form.VarCodEMP = u"2"_s;
    form.show();
    form.EdtNomeCEN->setText(u"FULANO"_s);
    // The last two digits of a CPF are check digits computed from the first nine. For 123.456.789
    // they are 09, so 00 is refused, while 159.753.486 does yield 25 and is accepted below.
    form.EdtCpfCEN->setText(u"123.456.789-00"_s);
    EXPECT_FALSE(form.BtnConfirmaClick());
    EXPECT_TRUE(mensagens.texts().last().contains(u"Assinatura do Centro (123.456.789-00) não é válido"_s))
        << mensagens.texts().last().toStdString();
    EXPECT_FALSE(lido(u"2"_s, u"NOME_CENTRO"_s).isValid());
    form.EdtCpfCEN->setText(u"159.753.486-25"_s);
    EXPECT_TRUE(form.BtnConfirmaClick());
    EXPECT_EQ(lido(u"2"_s, u"NOME_CENTRO"_s).toString(), u"FULANO"_s);
}

TEST_F(AssinaturaTest, OlderLayoutIsConvertedWhereverItIsFirstReadKeepingACopy)
{
    for (const data::PacketFormat forma : {data::PacketFormat::Xml, data::PacketFormat::Binary}) {
        SCOPED_TRACE(forma == data::PacketFormat::Xml ? "XML packet" : "binary packet");
        // Removes the copy left by the XML pass, so the one compared below must come from the
        // current pass.
        QFile::remove(arquivo() + TdmAssinatura_KVOQZ::SufixoCopiaAntiga);
        gravaAntigo(arquivo(), forma);
        // Taken before the check, because the check rewrites the file in place; the kept copy must
        // match these bytes exactly.
        const QByteArray antigo = bytesDoArquivo();
        // The print's check converts it: the row is there, nothing is asked.
        EXPECT_TRUE(modulo->VerificaAssinatura(u"1"_s, -1));
        EXPECT_TRUE(mensagens.boxes().isEmpty());
        EXPECT_EQ(modulo->CdsAssinatura->recordCount(), 1);
        EXPECT_EQ(lido(u"1"_s, u"NOME_ESQUERDA"_s).toString(), u"JOÃO BATISTA DE ASSUNÇÃO"_s);
        EXPECT_EQ(lido(u"1"_s, u"TIPO_DIREITA"_s).toInt(), 2);
        EXPECT_TRUE(lido(u"1"_s, u"NOME_CENTRO"_s).toString().isEmpty());
        // The older layout has no such field, so the converted row carries it empty.
        EXPECT_TRUE(lido(u"1"_s, u"MATRICULA_ESQUERDA"_s).toString().isEmpty());
        QFile copia(arquivo() + TdmAssinatura_KVOQZ::SufixoCopiaAntiga);
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        EXPECT_EQ(copia.readAll(), antigo);
        EXPECT_FALSE(bytesDoArquivo().startsWith("<?xml"));
    }
}

TEST_F(AssinaturaTest, AlteraLayoutHoldsOnlyThePrintsEntity)
{
    // The date goes in with dots and comes out in DATAFIM with slashes, 31.01.2026 as 31/01/2026.
    modulo->PreencheCdsAlteraLayout(u"2"_s, u"31.01.2026"_s);
    data::ClientDataSet &altera = *modulo->CdsAlteraLayout;
    ASSERT_EQ(altera.recordCount(), 1);
    EXPECT_EQ(altera.fieldByName(u"CRC_CONT"_s).asString(), u"QV-009876/O-4"_s);
    EXPECT_EQ(altera.fieldByName(u"DATAFIM"_s).asString(), u"31/01/2026"_s);
    EXPECT_EQ(modulo->CdsResponsavel->fieldByName(u"CONTADORNOME"_s).asString().trimmed(), u"JOSÉ ROBERTO ARAÚJO"_s);

    // Consolidated: the first entity of kind 1 (the city hall; the health
    // fund too here), and nothing left of entity 2.
    ASSERT_TRUE(ExecutaComando(u"UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 3"_s));
    // Code "0" selects the consolidated case. The count of one below also shows that a second call
    // replaces the earlier row instead of adding to it.
    modulo->PreencheCdsAlteraLayout(u"0"_s, u"28.02.2026"_s);
    data::ClientDataSet &consolidado = *modulo->CdsAlteraLayout;
    ASSERT_EQ(consolidado.recordCount(), 1);
    EXPECT_EQ(consolidado.fieldByName(u"CRC_CONT"_s).asString(), u"QV-012345/O-1"_s);
    EXPECT_EQ(consolidado.fieldByName(u"DATAFIM"_s).asString(), u"28/02/2026"_s);
    EXPECT_EQ(modulo->CdsResponsavel->fieldByName(u"CONTADORNOME"_s).asString().trimmed(), u"MARIA JOSÉ CONCEIÇÃO"_s);
    EXPECT_EQ(modulo->CdsResponsavel->recordCount(), 1);
    // The highest authority is published too (the partnership statements print it).
    modulo->PreencheCdsAlteraLayout(u"3"_s, u"28.02.2026"_s);
    EXPECT_EQ(modulo->CdsResponsavel->fieldByName(u"AUTORIDADENOME"_s).asString().trimmed(),
              u"FRANCISCO DE ASSIS GONÇALVES"_s);

    // An entity without responsible persons leaves the pipeline empty.
    modulo->PreencheCdsAlteraLayout(u"9"_s, u"28.02.2026"_s);
    EXPECT_TRUE(modulo->CdsResponsavel->isEmpty());
    EXPECT_TRUE(modulo->CdsAlteraLayout->fieldByName(u"CRC_CONT"_s).asString().isEmpty());
}

TEST_F(AssinaturaTest, OnlyTheAdministratorOrTheModulesRightChangeTheSignatories)
{
    // The login and the permission pointer are globals that outlive this test, so both are put
    // back at the end. The checks in between are EXPECT, which carry on after a failure; an ASSERT
    // would return early and leave DmPermissao pointing at a destroyed local.
    const QString login = SessaoLogin;
    SessaoLogin = u"MARIA"_s;
    TDmPermissao direitos; // no module right
    DmPermissao = &direitos;
    TFDefineAssina form;
    form.VarCodEMP = u"2"_s;
    form.show();
    EXPECT_FALSE(form.BtnConfirma->isEnabled());
    form.EdtNomeESQ->setText(u"FULANO"_s);
    // Calls the handler directly, past the disabled button, to show that the handler itself
    // refuses to save without the right.
    EXPECT_FALSE(form.BtnConfirmaClick());
    EXPECT_FALSE(lido(u"2"_s, u"NOME_ESQUERDA"_s).isValid());
    // The check of a print still works for everyone.
    EXPECT_TRUE(modulo->VerificaAssinatura(u"2"_s, 0));

    // The right is a row whose MODULO is "CONTAS". It is granted while the form is already open,
    // and the next click saves, so the right is looked up at the click and not remembered from
    // when the form was shown.
    direitos.CdsPermissao->fieldDefs().append(data::FieldDef(u"MODULO"_s, data::FieldType::String, 100));
    direitos.CdsPermissao->createDataSet();
    direitos.CdsPermissao->appendRecord({u"CONTAS"_s});
    EXPECT_TRUE(form.BtnConfirmaClick());
    EXPECT_EQ(lido(u"2"_s, u"NOME_ESQUERDA"_s).toString(), u"FULANO"_s);
    SessaoLogin = login;
    DmPermissao = nullptr;
}
