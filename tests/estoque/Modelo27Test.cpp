// Model 27 of deliberation 277: the storeroom's movement of the period in
// one line (edited on screen) or by product, by the exercise's routines, the
// values file and the print, from its catalogue item.
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/TfrmQZ_ANEXOS.h"
#include "courtreports/d277/TFrmModelo30_D277.h"
#include "courtreports/d277/TdmModelo30_D277.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"
#include "widgets/TEvDBNumEdit.h"
#include "widgets/TEvDateEdit.h"
#include "widgets/TEvNumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

const QString Linhas[] = {u"SALDO_ANTERIOR"_s, u"COMPRAS"_s,        u"DOACOES"_s,        u"TRANSFERENCIAS"_s,
                          u"DEVOLUCOES"_s,     u"SOMA_ENTRADAS"_s,  u"REQUISICAO_USO"_s, u"BAIXAS"_s,
                          u"SOMA_SAIDAS"_s,    u"VALORES_ESTOQUE"_s};

class Modelo27Test : public test::TesteModelos
{
protected:
    // Beside the seed's February 2028 of entity 3 (paper: 1000 before, 600
    // in with the donation 100, 250 out; chairs: 2000 before, 500 in with the
    // donation 50, 300 out): 40 of paper transferred in, 30 of chairs
    // transferred out, pens in and out in January (a product at zero), and
    // a donation of paper (7) from another storeroom.
    void SetUp() override
    {
        TesteModelos::SetUp();
        exercicio(2028);
        assinaturasDe(u"3"_s);
        // The entity's storeroom is only this fixture's: earlier movements of
        // other demos would count in the balance before the period.
        ASSERT_TRUE(ExecutaComando(u"DELETE FROM MOVESTOQUE WHERE EMPRESA = 3 AND DATA < '2028-01-01'"_s));
        for (
            const QString &sql :
            {u"INSERT INTO MOVESTOQUE (ID, EMPRESA, CADPRO, DATA, TIPO, QUANT, VALOR) VALUES (4411, 3, '001.001.001', '2028-02-12', 'TE', 2, 40)"_s,
             u"INSERT INTO MOVESTOQUE (ID, EMPRESA, CADPRO, DATA, TIPO, QUANT, VALOR) VALUES (4412, 3, '004.001.001', '2028-02-14', 'TS', 1, 30)"_s,
             u"INSERT INTO MOVESTOQUE (ID, EMPRESA, CADPRO, DATA, TIPO, QUANT, VALOR) VALUES (4413, 3, '001.001.002', '2028-01-05', 'E', 1, 42)"_s,
             u"INSERT INTO MOVESTOQUE (ID, EMPRESA, CADPRO, DATA, TIPO, QUANT, VALOR) VALUES (4414, 3, '001.001.002', '2028-01-06', 'S', 1, 42)"_s,
             u"UPDATE CADEST SET BALCO_KVO_SAIDA = '331210100' WHERE CADPRO = '001.001.002'"_s,
             u"INSERT INTO REQUI (ID_REQUI, EMPRESA, DATAE, TPREQUI, COMP) VALUES (4410, 3, '2028-02-15', 'DOAÇÃO', 'T')"_s,
             u"INSERT INTO ICADREQ (ID_REQUI, ITEM, CADPRO, VATO1) VALUES (4410, 1, '001.001.001', 7)"_s})
            ASSERT_TRUE(ExecutaComando(sql)) << s(sql);
    }

    static anexos::ContextoImpressao contexto()
    {
        anexos::ContextoImpressao c = periodo(QDate(2028, 2, 1), QDate(2028, 2, 29), 3);
        c.RegiaoESQ = c.RegiaoDIR = true;
        c.Delib = u"277_2018"_s;
        return c;
    }

    std::unique_ptr<TFrmModelo30_D277> forma()
    {
        auto f = std::make_unique<TFrmModelo30_D277>(contexto());
        f->show();
        return f;
    }

    static data::ClientDataSet &estoque() { return *TdmModelo30_D277::instancia().cdsEstoque; }
    static double campo(const QString &nome) { return estoque().fieldByName(nome).asFloat(); }

    static void digita(TEvDBNumEdit *edit, const QString &valor)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, valor);
    }
};

// The synthetic line by the exercise's routine, with and without donations.
TEST_F(Modelo27Test, SyntheticLineByExerciseWithAndWithoutDonations)
{
    struct Caso
    {
        int exercicio;
        bool comDoacoes;
        double esperado[10];
    } casos[] = {
        // 2019 on: A 1000 + 2000; B (600 - 100) + (500 - 50); C 100 + 40 (transfer in) + 50, the
        // other storeroom's 7 left out; D 250 + 300; E the transfer out 30; F 3000 + 950 + 190 - 550 - 30
        {2028, true, {3000, 950, 190, 0, 0, 4140, 550, 30, 580, 3560}},
        // up to 2018: entries with transfers, 640 + 500; donations 107 (the 7 counts) and 50 come off
        // them once: B 533 + 450, C 157; D 250 + 330 (transfer out); F 3000 + 983 + 157 - 580
        {2018, true, {3000, 983, 157, 0, 0, 4140, 580, 0, 580, 3560}},
        // without donations: B 600 + 500, C the transfer in
        {2028, false, {3000, 1100, 40, 0, 0, 4140, 550, 30, 580, 3560}},
    };
    for (const Caso &c : casos) {
        exercicio(c.exercicio);
        if (!c.comDoacoes) {
            ASSERT_TRUE(ExecutaComando(u"DELETE FROM ICADREQ"_s));
        }
        auto f = forma();
        EXPECT_EQ(f->exercicio(), c.exercicio);
        EXPECT_EQ(f->ComboTipo->currentIndex(), 2) << "always both materials";
        ASSERT_EQ(estoque().recordCount(), 1);
        for (int i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(campo(Linhas[i]), c.esperado[i]) << s(Linhas[i]) << " " << c.exercicio;
        EXPECT_EQ(estoque().fieldByName(u"Empresa"_s).asInteger(), 3);
        EXPECT_EQ(f->ValorEstoque->Value(), Decimal::fromDouble(c.esperado[9], 2));
        EXPECT_EQ(estoque().fieldByName(u"VALOREXTENSO"_s).asString(),
                  u"Declaro que o estoque em 29/02/2028 de Material de Consumo e Permanente, importa em R$ 3.560,00 "
                  "( TRÊS MIL, QUINHENTOS E SESSENTA REAIS )"_s);
    }
}

// A corrected line moves the entries and the stock value; the print shows
// them, the file is written whole, and the screen then shows the
// database's line again.
TEST_F(Modelo27Test, CorrectedSyntheticLinePrintsAndTheScreenComesBack)
{
    auto f = forma();
    EXPECT_FALSE(f->ValorTransf->isVisible());
    digita(f->ValorCompra, u"1050"_s);
    EXPECT_EQ(f->ValorSaldoENT->Value(), Decimal::fromInt(4240)); // 4140 + 100
    EXPECT_EQ(f->ValorEstoque->Value(), Decimal::fromInt(3660));  // 4240 - 580
    ASSERT_TRUE(f->imprimeAgora());
    ASSERT_EQ(impressos, 1);
    const QString texto = textoImpresso().simplified();
    for (const QString &esperado :
         {u"DEMONSTRATIVO DA MOVIMENTAÇÃO DOS BENS EM ALMOXARIFADO NO EXERCÍCIO"_s, u"FUNDO MUNICIPAL DE SAÚDE"_s,
          u"Período: 01/02/2028 até 29/02/2028"_s, u"Mês de Fevereiro de 2028"_s, u"$3.000,00"_s, u"$1.050,00"_s,
          u"$190,00"_s, u"$550,00"_s, u"$30,00"_s, u"$3.660,00"_s,
          u"Declaro que os valores acima descritos guardam paridade com o constante nos registros contábeis."_s,
          u"Declaro que o estoque em 29/02/2028 de Material de Consumo e Permanente, importa em R$ 3.660,00 ( TRÊS "
          "MIL, SEISCENTOS E SESSENTA REAIS )"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);
    EXPECT_EQ(f->ValorCompra->Value(), Decimal::fromInt(950)) << "the database's line again";

    data::ClientDataSet lido;
    lido.loadFromFile(TdmModelo30_D277::instancia().PathARQ);
    EXPECT_TRUE(TdmModelo30_D277::instancia().PathARQ.endsWith(u"/MODELO30_D277_QZ.XML"_s));
    QStringList nomes{u"Empresa"_s, u"CODIGO"_s, u"DESCRICAO"_s};
    for (const QString &l : Linhas)
        nomes << l;
    nomes << u"VALOREXTENSO"_s;
    EXPECT_EQ(lido.fieldNames(), nomes);
    ASSERT_EQ(lido.recordCount(), 1);
    EXPECT_DOUBLE_EQ(lido.fieldByName(u"COMPRAS"_s).asFloat(), 950);
    EXPECT_DOUBLE_EQ(lido.fieldByName(u"VALORES_ESTOQUE"_s).asFloat(), 3560);
}

// A zero or negative stock says so in the declaration, with its words.
TEST_F(Modelo27Test, ZeroOrNegativeStockDeclaration)
{
    auto f = forma();
    const struct
    {
        const char *requisicoes;
        QString declaracao;
    } casos[] = {
        // 4140 - (4110 + 30)
        {"4110", u"importa em R$ 0,00 ( ZERO ), não havendo material em estoque."_s},
        // 4140 - (4210 + 30)
        {"4210", u"apresenta saldo negativo, importa em R$ -100,00 ( MENOS CEM REAIS )"_s},
    };
    for (const auto &c : casos) {
        digita(f->ValorRequi, QString::fromLatin1(c.requisicoes));
        ASSERT_TRUE(f->imprimeAgora());
        EXPECT_TRUE(textoImpresso().simplified().contains(c.declaracao)) << s(textoImpresso());
    }
}

// The analytic list: one line per product, donations off each product's
// purchases, the zero products hidden on request (and from the totals).
TEST_F(Modelo27Test, AnalyticListByProduct)
{
    auto f = forma();
    f->RbAnalitico->click();
    EXPECT_TRUE(f->ChOcultar->isVisibleTo(f.get()));
    f->RgParidade->setItemIndex(1);
    ASSERT_TRUE(f->imprimeAgora());
    QString texto = textoImpresso().simplified();
    for (const QString &esperado :
         {u"001.001.001"_s, u"PAPEL SULFITE"_s, u"001.001.002"_s, u"004.001.001"_s, u"CADEIRA FIXA EMPILHÁVEL"_s,
          // paper: 1000, 600 - 100, 100 + 40, 250, 0, F 1390
          u"1.000,00 500,00 140,00 250,00 0,00"_s, u"1.390,00"_s,
          // chairs: 2000, 500 - 50, 50, 300, 30, F 2170
          u"2.000,00 450,00 50,00 300,00 30,00 2.170,00"_s, u"3.000,00 950,00 190,00 550,00 30,00 3.560,00"_s,
          u"não guardam paridade"_s, u"Mês de Fevereiro de 2028"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);

    f->RbAnalitico->click();
    f->ChOcultar->setChecked(true);
    ASSERT_TRUE(f->imprimeAgora());
    texto = textoImpresso().simplified();
    EXPECT_FALSE(texto.contains(u"001.001.002"_s)) << "pens: every amount 0";
    EXPECT_TRUE(texto.contains(u"004.001.001"_s));
    EXPECT_EQ(estoque().recordCount(), 1) << "the synthetic line again";
}

// A line that cannot be stored is not printed.
TEST_F(Modelo27Test, ASaveErrorPrintsNothing)
{
    auto f = forma();
    const QString arquivo = TdmModelo30_D277::instancia().PathARQ;
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_TRUE(QDir().mkdir(arquivo));
    mensagens.clear();
    EXPECT_FALSE(f->imprimeAgora());
    EXPECT_EQ(mensagens.texts(), QStringList{u"Ocorreu um erro na gravação. Tente Novamente!"_s});
    EXPECT_EQ(impressos, 0);
    QDir().rmdir(arquivo);
}

// From the catalogue: the item prints through its form, and "Alterar
// Layout" opens the form too.
TEST_F(Modelo27Test, PrintsFromItsCatalogueItem)
{
    auto cat = abre<TfrmQZ_ANEXOS>();
    cat->DtInicio->setDateText(u"01/02/2028"_s);
    cat->DtFim->setDateText(u"29/02/2028"_s);
    cat->CboEnt->setCurrentIndex(3);
    int indice = -1;
    for (int i = 0; i < int(anexos::itens277_2019().size()); ++i)
        if (anexos::itens277_2019()[std::size_t(i)].classe == u"TFrmModelo30_D277")
            indice = i;
    ASSERT_GE(indice, 0);
    int abertos = 0;
    const auto responde = [&](bool imprime) {
        test::quandoModal([&, imprime](QWidget *w) {
            auto *f = qobject_cast<TFrmModelo30_D277 *>(w);
            ASSERT_NE(f, nullptr);
            ++abertos;
            if (imprime)
                f->findChild<QPushButton *>(u"btnConsumo"_s)->click();
            f->btncancelar->click();
        });
    };
    cat->List277_2019->setCurrentItem(cat->List277_2019->topLevelItem(indice));
    responde(true);
    cat->BtnImprimir277_2019Click();
    ASSERT_EQ(abertos, 1) << s(mensagens.texts().join(u'\n'));
    ASSERT_EQ(impressos, 1);
    EXPECT_TRUE(textoImpresso().simplified().contains(u"$3.560,00"_s)) << s(textoImpresso());

    responde(false);
    cat->BtnLayoutClick();
    EXPECT_EQ(abertos, 2) << "the form designs its own layouts";
}

} // namespace
