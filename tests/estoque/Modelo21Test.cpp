// Model 21 of deliberation 200: the month's storeroom lines from the stock
// balance and the donations, the lines edited on screen, the values file
// and the print, from its catalogue item.
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/TfrmQZ_ANEXOS.h"
#include "courtreports/d200/TFRelD200_Modelo21.h"
#include "courtreports/d200/TdmD200_modelo21.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/support/Modal.h"
#include "widgets/TEvDBNumEdit.h"
#include "widgets/TEvDateEdit.h"
#include "widgets/TEvNumEdit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

class Modelo21Test : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
        exercicio(2028);
        assinaturasDe(u"3"_s);
        // The entity's storeroom is only this fixture's: earlier movements of
        // other demos would count in the balance before the period.
        ASSERT_TRUE(ExecutaComando(u"DELETE FROM MOVESTOQUE WHERE EMPRESA = 3 AND DATA < '2028-01-01'"_s));
    }

    // The health fund's February 2028, as the catalogue prepares it.
    static anexos::ContextoImpressao contexto()
    {
        anexos::ContextoImpressao c = periodo(QDate(2028, 2, 1), QDate(2028, 2, 29), 3);
        c.RegiaoESQ = c.RegiaoDIR = true;
        return c;
    }

    std::unique_ptr<TFRelD200_Modelo21> forma()
    {
        auto f = std::make_unique<TFRelD200_Modelo21>(contexto());
        f->show();
        return f;
    }

    static double campo(const QString &nome)
    {
        return TdmD200_modelo21::instancia().cdsEstoque->fieldByName(nome).asFloat();
    }

    // Types a value into a line of the form, as the user does.
    static void digita(TEvDBNumEdit *edit, const QString &valor)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, valor);
    }
};

const QString Linhas[] = {u"SALDO_ANTERIOR"_s, u"COMPRAS"_s,        u"DOACOES"_s,        u"TRANSFERENCIAS"_s,
                          u"DEVOLUCOES"_s,     u"SOMA_ENTRADAS"_s,  u"REQUISICAO_USO"_s, u"BAIXAS"_s,
                          u"SOMA_SAIDAS"_s,    u"VALORES_ESTOQUE"_s};

// Entity 3, February 2028. Paper (consumption): 1000 before, 600 in (100 of
// them the donation 4401), 250 out. Chairs (permanent): 2000 before, 500 in
// (50 the donation 4402), 300 out. The January donation (999) and the plain
// requisition (777) are outside the statement.
TEST_F(Modelo21Test, LinesByKindWithAndWithoutDonations)
{
    struct Caso
    {
        int tipo;
        bool comDoacoes;
        double esperado[10];
    } casos[] = {
        // 01 1000; compras 600 - 100; doações 100; 03 1000 + 500 + 100; saídas 250; 06 1600 - 250
        {0, true, {1000, 500, 100, 0, 0, 1600, 250, 0, 250, 1350}},
        // the permanent donation comes off the permanent entries once: 500 - 50
        {1, true, {2000, 450, 50, 0, 0, 2500, 300, 0, 300, 2200}},
        // each material's donation off its own purchases: (600 - 100) + (500 - 50)
        {2, true, {3000, 950, 150, 0, 0, 4100, 550, 0, 550, 3550}},
        // no donations: the purchases are the entries, 600 + 500
        {2, false, {3000, 1100, 0, 0, 0, 4100, 550, 0, 550, 3550}},
    };
    for (const Caso &c : casos) {
        if (!c.comDoacoes) {
            ASSERT_TRUE(ExecutaComando(u"DELETE FROM ICADREQ"_s));
        }
        auto f = forma();
        f->ComboTipo->setCurrentIndex(c.tipo);
        for (int i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(campo(Linhas[i]), c.esperado[i]) << s(Linhas[i]) << " type " << c.tipo;
        EXPECT_EQ(TdmD200_modelo21::instancia().cdsEstoque->fieldByName(u"Empresa"_s).asInteger(), 3);
        EXPECT_EQ(f->ValorSaldoENT->Value(), Decimal::fromDouble(c.esperado[5], 2));
        EXPECT_EQ(f->ValorEstoque->Value(), Decimal::fromDouble(c.esperado[9], 2));
    }
}

// The consolidated statement: every entity, no entity condition on the
// donations, Empresa -1.
TEST_F(Modelo21Test, ConsolidatedCountsEveryEntity)
{
    ASSERT_TRUE(ExecutaComando(
        u"INSERT INTO REQUI (ID_REQUI, EMPRESA, DATAE, TPREQUI) VALUES (4409, 1, '2028-02-10', 'DOAÇÃO')"_s));
    ASSERT_TRUE(
        ExecutaComando(u"INSERT INTO ICADREQ (ID_REQUI, ITEM, CADPRO, VATO1) VALUES (4409, 1, '001.001.001', 5)"_s));
    anexos::ContextoImpressao c = contexto();
    c.CODEMP = 0;
    TFRelD200_Modelo21 f(c);
    f.ComboTipo->setCurrentIndex(0);
    EXPECT_EQ(TdmD200_modelo21::instancia().cdsEstoque->fieldByName(u"Empresa"_s).asInteger(), -1);
    EXPECT_DOUBLE_EQ(campo(u"DOACOES"_s), 105); // 100 of entity 3 + 5 of entity 1
}

// An edited line moves the totals and the stock value (06 = 03 - 05); the
// print stores and shows them, and the file holds the row whole.
TEST_F(Modelo21Test, EditedLinesReachTheStockValueTheFileAndThePrint)
{
    auto f = forma();
    f->ComboTipo->setCurrentIndex(0);
    digita(f->ValorTransf, u"100"_s);
    EXPECT_EQ(f->ValorSaldoENT->Value(), Decimal::fromInt(1700)); // 1600 + 100
    EXPECT_EQ(f->ValorEstoque->Value(), Decimal::fromInt(1450));  // 1700 - 250
    ASSERT_TRUE(f->imprimeAgora());
    ASSERT_EQ(impressos, 1);

    const QString declaracao = u"Declaro que o estoque em 29/02/2028 de Material de Consumo, importa em R$ 1.450,00 "
                               "( UM MIL, QUATROCENTOS E CINQUENTA REAIS )"_s;
    data::ClientDataSet lido;
    lido.loadFromFile(TdmD200_modelo21::instancia().PathARQ);
    EXPECT_TRUE(TdmD200_modelo21::instancia().PathARQ.endsWith(u"/MODELO21_QZ.XML"_s));
    ASSERT_EQ(lido.fieldCount(), 12);
    QStringList nomes{u"Empresa"_s};
    for (const QString &l : Linhas)
        nomes << l;
    nomes << u"VALOREXTENSO"_s;
    EXPECT_EQ(lido.fieldNames(), nomes);
    ASSERT_EQ(lido.recordCount(), 1);
    EXPECT_DOUBLE_EQ(lido.fieldByName(u"TRANSFERENCIAS"_s).asFloat(), 100);
    EXPECT_DOUBLE_EQ(lido.fieldByName(u"SOMA_ENTRADAS"_s).asFloat(), 1700);
    EXPECT_DOUBLE_EQ(lido.fieldByName(u"VALORES_ESTOQUE"_s).asFloat(), 1450);
    EXPECT_EQ(lido.fieldByName(u"VALOREXTENSO"_s).asString(), declaracao);
    QFile bruto(TdmD200_modelo21::instancia().PathARQ);
    ASSERT_TRUE(bruto.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bruto.readAll().contains("<DATAPACKET"));

    const QString texto = textoImpresso().simplified();
    for (const QString &esperado :
         {u"BENS EM ALMOXARIFADO"_s, u"DEMONSTRATIVO MENSAL DAS OPERAÇÕES"_s, u"FUNDO MUNICIPAL DE SAÚDE"_s,
          u"Período: 01/02/2028 até 29/02/2028"_s, u"Mês de Fevereiro de 2028"_s, u"EM 29/02/2028"_s, u"$1.700,00"_s,
          u"$100,00"_s, u"$1.450,00"_s, u"(03 - 05)"_s, declaracao})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);
}

// The declaration names the statement's material; a zero or negative stock
// says so and keeps its words.
TEST_F(Modelo21Test, DeclarationByMaterialAndForZeroOrNegativeStock)
{
    auto f = forma();
    const struct
    {
        int tipo;
        const char *requisicoes;
        QString declaracao;
    } casos[] = {
        {1, nullptr,
         u"Declaro que o estoque em 29/02/2028 de Material Permanente, importa em R$ 2.200,00 ( DOIS MIL E "
         "DUZENTOS REAIS )"_s},
        {2, nullptr,
         u"Declaro que o estoque em 29/02/2028 de Material de Consumo e Permanente, importa em R$ 3.550,00 ( TRÊS "
         "MIL, QUINHENTOS E CINQUENTA REAIS )"_s},
        // 1600 - 1600
        {0, "1600",
         u"Declaro que o estoque em 29/02/2028 de Material de Consumo, importa em R$ 0,00 ( ZERO ), não havendo "
         "material em estoque."_s},
        // 1600 - 1700
        {0, "1700",
         u"Declaro que o estoque em 29/02/2028 de Material de Consumo, apresenta saldo negativo, importa em "
         "R$ -100,00 ( MENOS CEM REAIS )"_s},
    };
    for (const auto &c : casos) {
        f->ComboTipo->setCurrentIndex(-1);
        f->ComboTipo->setCurrentIndex(c.tipo);
        if (c.requisicoes)
            digita(f->ValorRequi, QString::fromLatin1(c.requisicoes));
        ASSERT_TRUE(f->imprimeAgora());
        EXPECT_EQ(TdmD200_modelo21::instancia().cdsEstoque->fieldByName(u"VALOREXTENSO"_s).asString(), c.declaracao);
        EXPECT_TRUE(textoImpresso().simplified().contains(c.declaracao)) << s(textoImpresso());
    }
}

// Without a type nothing prints; a row that cannot be stored is not printed.
TEST_F(Modelo21Test, NoTypeOrASaveErrorPrintsNothing)
{
    auto f = forma();
    EXPECT_FALSE(f->imprimeAgora());
    EXPECT_EQ(mensagens.texts(), QStringList{u"Escolha um Tipo antes de Prosseguir!"_s});
    EXPECT_EQ(impressos, 0);

    f->ComboTipo->setCurrentIndex(0);
    const QString arquivo = TdmD200_modelo21::instancia().PathARQ;
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_TRUE(QDir().mkdir(arquivo)); // the file's place taken: the save fails
    mensagens.clear();
    EXPECT_FALSE(f->imprimeAgora());
    EXPECT_EQ(mensagens.texts(), QStringList{u"Ocorreu um erro na gravação. Tente Novamente!"_s});
    EXPECT_EQ(impressos, 0);
    QDir().rmdir(arquivo);
}

// From the catalogue item: the form opens modally and prints the period's
// month chosen on the catalogue.
TEST_F(Modelo21Test, PrintsFromItsCatalogueItem)
{
    auto cat = abre<TfrmQZ_ANEXOS>();
    cat->DtInicio->setDateText(u"01/02/2028"_s);
    cat->DtFim->setDateText(u"29/02/2028"_s);
    cat->CboEnt->setCurrentIndex(3);
    ASSERT_EQ(cat->Contexto.CODEMP, 3);
    int indice = -1;
    for (int i = 0; i < int(anexos::itens200().size()); ++i)
        if (anexos::itens200()[std::size_t(i)].classe == u"TFRelD200_Modelo21")
            indice = i;
    ASSERT_GE(indice, 0);
    bool aberto = false;
    test::quandoModal([&](QWidget *w) {
        auto *f = qobject_cast<TFRelD200_Modelo21 *>(w);
        ASSERT_NE(f, nullptr);
        aberto = true;
        EXPECT_EQ(f->ComboTipo->currentIndex(), -1) << "no type chosen on show";
        f->ComboTipo->setCurrentIndex(2);
        f->findChild<QPushButton *>(u"btnConsumo"_s)->click();
        f->btncancelar->click();
    });
    clica(cat->lstMunicipal, indice);
    ASSERT_TRUE(aberto) << s(mensagens.texts().join(u'\n'));
    ASSERT_EQ(impressos, 1);
    const QString texto = textoImpresso().simplified();
    for (const QString &esperado : {u"Mês de Fevereiro de 2028"_s, u"$3.000,00"_s, u"$950,00"_s, u"$150,00"_s,
                                    u"$4.100,00"_s, u"$550,00"_s, u"$3.550,00"_s, u"Elaborado por"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);
}

} // namespace
