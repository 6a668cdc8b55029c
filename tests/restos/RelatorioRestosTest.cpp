/*
 * Drives the option form of the report on commitments carried over between years, then reads the
 * printed PDF back as text. SetUp loads the fixture, opens the form and ticks every sheet type; a
 * test then chooses grouping levels or a scope and calls Imprime. The expected totals are those
 * the analysis gives for the same fixture.
 */
#include "reports/restos/RelatorioRestos.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "reports/restos/TFRMEMPRESTOS.h"
#include "tests/restos/FixtureRestos.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/TEvCheckBox.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

class RelatorioRestosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Group 29 gets no TABEMPREL row, which is what ScopeAndBadInput needs.
        inst.execIsql(QString::fromLatin1(test::FixtureRestos) +
                      u"INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (29, 'GRUPO SEM ENTIDADES'); COMMIT;"_s);
        inst.criaTdm();
        SessaoLogin = SessaoNomeUsuario = u"MASTER"_s;
        SessaoCodigoUsuario.clear();
        caixas.clear();
        form = std::make_unique<TFRMEMPRESTOS>();
        form->show();
        // Only the fixture's sheets.
        for (int i = 0; i < form->ENS->count(); ++i)
            form->ENS->item(i)->setCheckState(Qt::Checked);
    }
    void TearDown() override
    {
        // The form goes before the data module it was created on top of.
        form.reset();
        inst.destroiTdm();
    }
    // The list is refilled before the choice, because what a level offers depends on the captions
    // taken by the others. Levels are therefore set from 0 downwards.
    void nivel(int k, const QString &caption)
    {
        form->CarregaCombosAgrupamento(k);
        form->CboAgrupa[size_t(k)]->setCurrentText(caption);
    }
    QString imprime()
    {
        const QString pdf = test::scratchPath(u"restos.pdf"_s);
        // Without this, a print that wrote nothing would be judged by the PDF of an earlier call.
        QFile::remove(pdf);
        form->Imprime(pdf);
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static void contem(const QString &texto, std::initializer_list<const char *> partes)
    {
        for (const char *s : partes)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    }

    test::TestInstalacao inst;
    test::MessageRecorder caixas;
    std::unique_ptr<TFRMEMPRESTOS> form;
};

TEST_F(RelatorioRestosTest, FormOpensWithItsListsAndAnswers)
{
    EXPECT_EQ(form->ENS->count(), 3); // RN, OR, RP of the fixture
    EXPECT_EQ(form->PnFonro->isVisible(), dm->RETORNA_PARAMETRO(u"CONTAS"_s, u"HABIL_FONRO"_s) == u"S"_s);
    EXPECT_EQ(form->pnfonroCONTA->isVisible(), form->PnFonro->isVisible());
    EXPECT_TRUE(form->PnAgrupa->isVisible());
    EXPECT_EQ(form->edtit->text(), u"Restos a Pagar Inscritos e Pagos no Exercício"_s);
    EXPECT_EQ(form->Edit6->maxLength(), 4);
    EXPECT_GT(form->ListGrupos->count(), 0); // the valid expense groups

    form->BtnLayout->click();
    ASSERT_EQ(caixas.texts().size(), 1);
    EXPECT_EQ(caixas.texts()[0],
              u"Por motivos técnicos este modelo de relatório não está diponível para alteração de layout."_s);

    // The own check boxes, and the title shown whole at the program's font.
    for (const char *nome : {"chanulacao", "chpago", "ORC", "RESTOS"})
        EXPECT_NE(form->findChild<TEvCheckBox *>(QString::fromLatin1(nome)), nullptr) << nome;
    form->show();
    // Lets the pending layout work finish, so the width measured is the final one.
    QCoreApplication::processEvents();
    EXPECT_GE(form->edtit->width(), form->edtit->fontMetrics().horizontalAdvance(form->edtit->text()) + 12);

    // Filling in an account ticks chpago and emptying it unticks it again. The exit handler is
    // called by hand, since setting the text does not leave the field.
    form->edtConta->setText(u"RP-9001"_s);
    form->edtContaExit();
    EXPECT_TRUE(form->chpago->isChecked());
    form->edtConta->clear();
    form->edtContaExit();
    EXPECT_FALSE(form->chpago->isChecked());

    // A level's caption leaves the other lists; blanking a level clears
    // and hides those below.
    nivel(0, u"Entidade"_s);
    EXPECT_TRUE(form->CboAgrupa[1]->isVisible());
    form->CarregaCombosAgrupamento(1);
    EXPECT_EQ(form->CboAgrupa[1]->findText(u"Entidade"_s), -1);
    nivel(1, u"Ficha"_s);
    nivel(2, u"Grupo"_s);
    nivel(3, u"Catec"_s);
    // Index 0 is the blank entry. Blanking level 1 also drops levels 2 and 3, so only "Entidade"
    // remains and the index is EMPRESA plus NEMPG.
    form->CboAgrupa[1]->setCurrentIndex(0);
    EXPECT_FALSE(form->CboAgrupa[2]->isVisible());
    EXPECT_FALSE(form->CboAgrupa[3]->isVisible());
    EXPECT_EQ(restos::montaAgrupamento(form->niveis()).indice, (QStringList{u"EMPRESA"_s, u"NEMPG"_s}));
}

// The report at one, two and three levels, and with none: month sums in
// the group headers, the totals at the end, no commitment line.
TEST_F(RelatorioRestosTest, GroupsAtOneTwoAndThreeLevels)
{
    // 1.700,00 is the 900 + 800 brought forward, 850,00 the payments 250 + 500 + 100, and 1.825,00
    // the balances 625 + 300 + 300 + 600.
    QString t = imprime();
    contem(t, {"Restos a Pagar Inscritos e Pagos no Exercício", "Exercício:", "2026", "pag 01", "Total", "1.700,00",
               "850,00", "25,00", "1.825,00"});
    EXPECT_FALSE(t.contains(u"Baixa Processada"_s)) << "no level: headers and summary only";

    nivel(0, u"Entidade"_s);
    t = imprime();
    // The 200,00 and 300,00 are the March payments, processed and not processed; they appear once
    // a level gives the report a group header to put them in.
    contem(t, {"Entidade", "Baixa Processada", "Baixa Não Proc.", "Anulação Processada", "Jan", "Dez", "200,00",
               "300,00", "25,00"});
    EXPECT_FALSE(t.contains(u"FORNECEDOR DOS RESTOS"_s));

    nivel(1, u"Fonte Grupo Emp."_s);
    t = imprime();
    contem(t, {"Fonte Grupo Emp.", "TESOURO DOS RESTOS", "VINCULADOS DOS RESTOS"});

    nivel(2, u"Ficha"_s);
    t = imprime();
    contem(t, {"Ficha", "9001", "9002", "9003", "9004"});
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'\n').toStdString();
}

TEST_F(RelatorioRestosTest, ScopeAndBadInput)
{
    // A group without entities prints consolidated after the box.
    form->defineEscopo(gerencial::Grupo);
    form->edgrupo->setText(u"29"_s);
    const QString t = imprime();
    ASSERT_FALSE(caixas.texts().isEmpty());
    EXPECT_EQ(caixas.texts()[0], u"Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"_s);
    EXPECT_TRUE(t.contains(u"1.825,00"_s)) << t.toStdString();

    caixas.clear();
    form->defineEscopo(gerencial::Entidade);
    form->editempresa->clear();
    form->Imprime(test::scratchPath(u"nada.pdf"_s));
    EXPECT_EQ(caixas.texts(), QStringList{u"Empresa deve ser informada!"_s});

    caixas.clear();
    form->defineEscopo(gerencial::Consolidado);
    // The box has to quote the date as typed, so the user can see which value was rejected.
    form->DATAINICIAL->setText(u"31/02/2026"_s);
    form->Imprime(test::scratchPath(u"nada.pdf"_s));
    ASSERT_EQ(caixas.texts().size(), 1);
    EXPECT_TRUE(caixas.texts()[0].contains(u"31/02/2026"_s)) << caixas.texts()[0].toStdString();
}

} // namespace
