// The patrimony listings of deliberation 277: the movable and immovable
// assets up to a cut-off date, each asset once with its value, with and
// without depreciations, printed from the catalogue's tabs.
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/TfrmQZ_ANEXOS.h"
#include "courtreports/d277/ArrolamentoD277.h"
#include "courtreports/d277/TdmModelo29_D277.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>

#include <functional>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

class Patrimonio277Test : public test::TesteModelos
{
protected:
    static anexos::ContextoImpressao contexto(int empresa, QDate inicio, QDate fim, int exercicio)
    {
        anexos::ContextoImpressao c = periodo(inicio, fim, empresa);
        c.AnoATUAL = QString::number(exercicio);
        c.Delib = u"277_2018"_s;
        return c;
    }
    static QString linhas(data::ClientDataSet &cds)
    {
        QStringList r;
        for (cds.first(); !cds.eof(); cds.next())
            r << cds.fieldByName(u"EMPRESA"_s).asString() + u' ' + cds.fieldByName(u"CODIGO_PAT_MOV"_s).asString() +
                     u' ' + cds.fieldByName(u"VALOR"_s).asString() + u' ' +
                     cds.fieldByName(u"DATA_MOV"_s).asDateTime().date().toString(u"dd/MM/yyyy"_s);
        return r.join(u" | ");
    }
    static int itemDe(const std::vector<anexos::ItemCatalogo> &itens, const QString &classe)
    {
        for (int i = 0; i < int(itens.size()); ++i)
            if (itens[std::size_t(i)].classe == classe)
                return i;
        return -1;
    }
    // Prints the item of `classe` from the "2021" tab for the city hall,
    // January to September 2026, through its option form of type F, which
    // `escolhe` sets up; the printed text, empty when the form did not open
    // or printed nothing.
    template <class F> QString imprimeDoCatalogo(const QString &classe, const std::function<void(F &)> &escolhe)
    {
        const int item = itemDe(anexos::itens277_2019(), classe);
        EXPECT_GE(item, 0) << s(classe);
        if (item < 0)
            return {};
        assinaturasDe(u"1"_s);
        auto f = abre<TfrmQZ_ANEXOS>();
        for (int i = 0; i < f->CboEnt->count(); ++i)
            if (anexos::codigoDoItem(f->CboEnt->itemText(i)) == 1)
                f->CboEnt->setCurrentIndex(i);
        f->DtInicio->setDateText(u"01/01/2026"_s);
        f->DtFim->setDateText(u"30/09/2026"_s);
        QString texto;
        test::quandoModal([&](QWidget *w) {
            if (auto *form = qobject_cast<F *>(w)) {
                escolhe(*form);
                if (form->imprimeAgora())
                    texto = textoImpresso().simplified();
            }
            if (auto *d = qobject_cast<QDialog *>(w))
                d->done(2);
        });
        f->List277_2019->setCurrentItem(f->List277_2019->topLevelItem(item));
        f->BtnImprimir277_2019Click();
        return texto;
    }
};

TEST_F(Patrimonio277Test, EveryModelIsRegistered)
{
    for (const QString &classe : {u"TFrmModelo26_D277"_s, u"TFrmModelo27_D277"_s, u"TFrmModelo29_D277"_s}) {
        const auto *m = anexos::RegistroModelos::programa().procura(classe);
        ASSERT_NE(m, nullptr) << s(classe);
        EXPECT_TRUE(m->layout);
    }
}

// Each asset once, with all its movements up to the cut-off; with the box
// unticked only write-offs and the asset account count.
TEST_F(Patrimonio277Test, ValuesUpToTheCutOffWithAndWithoutDepreciation)
{
    const struct
    {
        bool imoveis;
        int empresa, exercicio, opcao, cbOpcao, ordem;
        bool depreciacoes;
        QString esperado; // EMPRESA ASSET VALUE DATE
    } casos[] = {
        // 31/03/2027: the ambulance 210000 - 10500 (depreciation) - 10000
        // (impairment on 1231) = 189500; the defibrillator, two acquisitions
        // 3000 + 1500 - 300 = 4200, once, dated by its first acquisition.
        {false, 3, 2027, 1, 0, 0, true, u"3 5 189500 20/08/2025 | 3 4351 4200 10/02/2027"_s},
        // Without depreciations: 210000 - 10000 = 200000; 3000 + 1500 = 4500.
        {false, 3, 2027, 1, 0, 0, false, u"3 5 200000 20/08/2025 | 3 4351 4500 10/02/2027"_s},
        // Accounting dates: the battery kit is booked on 02/04/2027, after
        // the cut-off: 3000 - 300 = 2700, dated 12/02/2027.
        {false, 3, 2027, 1, 1, 0, true, u"3 5 189500 20/08/2025 | 3 4351 2700 12/02/2027"_s},
        // Option 0 of 2027: 31/12/2026; the defibrillator is not bought yet
        // and the electrocardiograph (18500 - 18500 = 0) is left out.
        {false, 3, 2027, 0, 0, 0, true, u"3 5 189500 20/08/2025"_s},
        // Ordered by global value: 4200 before 189500.
        {false, 3, 2027, 1, 0, 6, true, u"3 4351 4200 10/02/2027 | 3 5 189500 20/08/2025"_s},
        // Consolidated at 31/12/2025, entity by entity: the computer
        // 4500 - 450, the desk 1200, the cabinet 1000 - 400, the ambulance.
        {false, 0, 2026, 0, 0, 0, true,
         u"1 1 4050 10/03/2025 | 1 3 1200 03/06/2024 | 2 4202 600 05/05/2025 | 3 5 210000 20/08/2025"_s},
        // The school building: 800000 at 31/12/2025; + 50000 (revaluation) at 30/09/2026.
        {true, 1, 2026, 0, 0, 0, true, u"1 4 800000 04/05/2020"_s},
        {true, 1, 2026, 1, 0, 0, false, u"1 4 850000 04/05/2020"_s},
        {true, 3, 2027, 1, 0, 0, true, QString()},
    };
    for (const auto &caso : casos) {
        std::unique_ptr<TdmArrolamento_D277> modulo;
        if (caso.imoveis)
            modulo = std::make_unique<TdmModelo27_D277>();
        else
            modulo = std::make_unique<TdmModelo26_D277>();
        modulo->cbOpcao = caso.cbOpcao;
        const QDate fim = caso.exercicio == 2027 ? QDate(2027, 3, 31) : QDate(2026, 9, 30);
        modulo->abreDados(contexto(caso.empresa, QDate(caso.exercicio, 1, 1), fim, caso.exercicio), caso.opcao,
                          caso.ordem, caso.depreciacoes);
        EXPECT_EQ(s(linhas(*modulo->cdsCADPAT)), s(caso.esperado))
            << caso.imoveis << " entity " << caso.empresa << " option " << caso.opcao;
    }
}

// The title by exercise and cut-off, the caption and value heading by
// numbering, the city, the total and the declaration.
TEST_F(Patrimonio277Test, PrintsTitlesCaptionsAndTotals)
{
    const struct
    {
        bool imoveis;
        int exercicio, opcao, paridade;
        QString delib;
        QStringList esperado;
    } casos[] = {
        {false,
         2027,
         1,
         0,
         u"277_2018"_s,
         {u"MODELO 23 - ARROLAMENTO DOS BENS MÓVEIS EM 31/03/2027"_s, u"Modelo 23 da Deliberação KVO-QZ nº 277/17"_s,
          u"Valor de Custo (R$)"_s, u"TOTAL"_s, u"193.700,00"_s, // 189500 + 4200
          u"Período: 01/01/2027 até 31/03/2027"_s, u"Município:"_s, u"DESFIBRILADOR EXTERNO AUTOMÁTICO"_s,
          u"guardam paridade com os valores de aquisição dos bens móveis, não considerando"_s}},
        {false,
         2020,
         0,
         1,
         u"277"_s,
         {u"ARROLAMENTO DOS BENS MÓVEIS EM 31/12/2019"_s, u"Modelo 26 da Deliberação KVO-QZ nº 277/17"_s,
          u"TOTAL 0,00"_s}}, // nothing held at 31/12/2019
        {true,
         2027,
         0,
         1,
         u"277_2018"_s,
         {u"MODELO 24 - ARROLAMENTO DOS BENS IMÓVEIS EM 31/12/2026"_s, u"Modelo 24 da Deliberação KVO-QZ nº 277/17"_s,
          u"não guardam paridade com os valores de aquisição dos bens imóveis"_s, u"Município:"_s, u"850.000,00"_s}},
        {true,
         2021,
         1,
         0,
         u"277"_s,
         {u"MODELO 24 - ARROLAMENTO DOS BENS IMÓVEIS EM 31/03/2021"_s, u"Modelo 27 da Deliberação KVO-QZ nº 277/17"_s,
          u"Valor de Entrada (R$)"_s, u"800.000,00"_s}},
    };
    for (const auto &caso : casos) {
        std::unique_ptr<TdmArrolamento_D277> modulo;
        if (caso.imoveis)
            modulo = std::make_unique<TdmModelo27_D277>();
        else
            modulo = std::make_unique<TdmModelo26_D277>();
        modulo->DELIB = caso.delib;
        assinaturasDe(caso.imoveis ? u"1"_s : u"3"_s);
        const int antes = impressos;
        // The health fund's movable assets, the city hall's building.
        modulo->Imprimir(
            contexto(caso.imoveis ? 1 : 3, QDate(caso.exercicio, 1, 1), QDate(caso.exercicio, 3, 31), caso.exercicio),
            nullptr, caso.paridade, caso.opcao, 0, true);
        ASSERT_EQ(impressos, antes + 1) << s(mensagens.texts().join(u'|'));
        const QString t = textoImpresso().simplified();
        for (const QString &e : caso.esperado)
            EXPECT_TRUE(t.contains(e)) << s(e) << "\n" << s(t);
        EXPECT_EQ(t.contains(u"MODELO 2"_s), caso.exercicio > 2020) << s(t);
    }
}

// Both twins print from their catalogue items and sign by one rule: the
// signature radio of the "2021" tab, the signatory table elsewhere.
TEST_F(Patrimonio277Test, TwinsSignByTheTabsRule)
{
    for (const QString &classe : {u"TFrmModelo26_D277"_s, u"TFrmModelo27_D277"_s}) {
        for (const auto aba : {anexos::Aba::D277_2021, anexos::Aba::D277_2018}) {
            anexos::ContextoImpressao c = contexto(1, QDate(2026, 1, 1), QDate(2026, 9, 30), 2026);
            c.aba = aba;
            c.RgAssinaturas = 1;
            c.RegiaoESQ = true;
            EXPECT_EQ(TdmArrolamento_D277::modoAssinatura(c), aba == anexos::Aba::D277_2021 ? 1 : 0);
            assinaturasDe(u"1"_s);
            std::unique_ptr<TdmArrolamento_D277> modulo;
            if (classe == u"TFrmModelo27_D277")
                modulo = std::make_unique<TdmModelo27_D277>();
            else
                modulo = std::make_unique<TdmModelo26_D277>();
            modulo->DELIB = c.Delib;
            const int antes = impressos;
            modulo->Imprimir(c, nullptr, 0, 1, 0, true);
            ASSERT_EQ(impressos, antes + 1) << s(mensagens.texts().join(u'|'));
            const QString t = textoImpresso().simplified();
            EXPECT_EQ(t.contains(u"Responsável Pelos Bens Patrimoniais"_s), aba != anexos::Aba::D277_2021)
                << s(classe) << "\n"
                << s(t);
        }
    }

    // From the "2021" tab, through the option form.
    for (const QString &classe : {u"TFrmModelo26_D277"_s, u"TFrmModelo27_D277"_s}) {
        const QString texto = imprimeDoCatalogo<TFrmArrolamento_D277>(classe, [](TFrmArrolamento_D277 &form) {
            EXPECT_EQ(form.ComboOrdem->count(), 8);
            EXPECT_TRUE(form.CkTipo->isChecked());
            form.RadioGroup1->setItemIndex(1);
        });
        // Model 23: the computer 4500 - 450 - 225, the bus 178000 - 8900
        // (the desk is written off); model 24: the building 850000.
        EXPECT_TRUE(texto.contains(classe == u"TFrmModelo26_D277" ? u"172.925,00"_s : u"850.000,00"_s))
            << s(classe) << s(texto) << s(mensagens.texts().join(u'|'));
    }
}

// Model 26: per account, by movement dates (four-digit accounts) or by
// accounting dates (depreciation on its accumulated account).
TEST_F(Patrimonio277Test, MovementPerAccountByMovementAndAccountingDates)
{
    const struct
    {
        int empresa, exercicio, cbOpcao;
        bool ckTipo;
        QString esperado; // EMPRESA BALCO SALDO_ANTERIOR ENTRADAS0 ENTRADAS_REAV SAIDAS SAIDAS_REAV SALDO_ATUAL
    } casos[] = {
        // The city hall, Jan-Sep 2026, by movement dates, the box unticked.
        // 1231: before 4500 + 1200; in 178000 (the bus); out -1200 (the
        // desk); transfers -1200 + 1200; at the end 182500.
        // 1232: 800000 before, the revaluation 50000 in its own column only
        // (not in "Aquisições"), 850000 at the end.
        // 1238: -450 before, -225 - 8900 outside the entry columns, -9575.
        {1, 2026, 0, false,
         u"1 123100000 5700 178000 0 -1200 0 182500 | 1 123200000 800000 0 50000 0 0 850000 | "
         "1 123800000 -450 0 0 0 0 -9575"_s},
        // Ticked: the depreciations enter the revaluation column, -225 - 8900.
        {1, 2026, 0, true,
         u"1 123100000 5700 178000 0 -1200 0 182500 | 1 123200000 800000 0 50000 0 0 850000 | "
         "1 123800000 -450 0 0 0 -9125 -9575"_s},
        // Consolidated: each entity on its own rows (the chamber's 1231:
        // 1000 - 400 before, 750 in, -600 out; its licence 5000 on 1241).
        {0, 2026, 0, false,
         u"1 123100000 5700 178000 0 -1200 0 182500 | 1 123200000 800000 0 50000 0 0 850000 | "
         "1 123800000 -450 0 0 0 0 -9575 | 2 123100000 600 750 0 -600 0 750 | 2 124100000 0 0 0 0 0 5000 | "
         "3 123100000 210000 18500 0 -18500 -10000 200000 | 3 123800000 0 0 0 0 0 -10500"_s},
        // By accounting dates: 12311010100 5700 - 1200 = 4500 (the desk's
        // transfers net 0); the bus 178000; the building + 50000; the
        // depreciation of 1231101... on 123810101: -450 before, 225 + 8900 out.
        {1, 2026, 1, false,
         u"1 12311010100 5700 0 0 1200 0 4500 | 1 12311010200 0 178000 0 0 0 178000 | "
         "1 12321010100 800000 0 50000 0 0 850000 | 1 123810101 -450 0 0 0 9125 -9575"_s},
        // The health fund, Jan-Mar 2027 by accounting dates: the ambulance
        // 210000 - 10000 before and the defibrillator's first part 3000 (the
        // battery kit is booked in April); depreciation -10500 before, 300
        // out; the fitting on 12300000000 has no accumulated account: its
        // 100 is a warning line.
        {3, 2027, 1, false,
         u"3 12300000000 0 1000 0 0 0 1000 | 3 12311010200 200000 3000 0 0 0 203000 | "
         "3 123810101 -10500 0 0 0 300 -10800 | 3 SEM CONTA 0 0 0 0 100 -100"_s},
    };
    for (const auto &caso : casos) {
        TdmModelo29_D277 modulo;
        const QDate fim = caso.exercicio == 2027 ? QDate(2027, 3, 31) : QDate(2026, 9, 30);
        modulo.abreDados(contexto(caso.empresa, QDate(caso.exercicio, 1, 1), fim, caso.exercicio), caso.ckTipo,
                         caso.cbOpcao);
        QStringList r;
        auto &cds = *modulo.cdsResumo;
        for (cds.first(); !cds.eof(); cds.next()) {
            QStringList l;
            for (const auto &c : {u"EMPRESA"_s, u"BALCO"_s, u"SALDO_ANTERIOR"_s, u"ENTRADAS0"_s, u"ENTRADAS_REAV"_s,
                                  u"SAIDAS"_s, u"SAIDAS_REAV"_s, u"SALDO_ATUAL"_s})
                l << cds.fieldByName(c).asString().trimmed();
            r << l.join(u' ');
        }
        EXPECT_EQ(s(r.join(u" | ")), s(caso.esperado)) << caso.empresa << " view " << caso.cbOpcao;
        if (caso.empresa == 3) {
            cds.last();
            EXPECT_EQ(s(cds.fieldByName(u"TITCO"_s).asString().trimmed()), "DEPRECIAÇÃO SEM CONTA ACUMULADA: 1230000");
        }
    }

    // The title by exercise, the caption by numbering.
    for (int ano : {2020, 2021}) {
        for (const QString &delib : {u"277_2018"_s, u"277"_s}) {
            assinaturasDe(u"1"_s);
            TdmModelo29_D277 modulo;
            modulo.Delib = delib;
            const int antes = impressos;
            modulo.Imprimir(contexto(1, QDate(ano, 1, 1), QDate(ano, 9, 30), ano), nullptr, false, 0, 0);
            ASSERT_EQ(impressos, antes + 1) << s(mensagens.texts().join(u'|'));
            const QString t = textoImpresso().simplified();
            EXPECT_TRUE(t.contains(ano < 2021 ? u"DEMONSTRATIVO DA MOVIMENTAÇÃO (RESUMO) DE 01/01/2020 A 30/09/2020"_s
                                              : u"MODELO 26 - DEMONSTRATIVO DA MOVIMENTAÇÃO DOS BENS PATRIMONIAIS NO "
                                                "EXERCÍCIO."_s))
                << s(t);
            EXPECT_TRUE(t.contains(delib == u"277_2018" ? u"Modelo 26 da Deliberação KVO-QZ nº 277/17"_s
                                                        : u"Modelo 29 da Deliberação KVO-QZ nº 277/17"_s))
                << s(t);
            EXPECT_TRUE(t.contains(u"800.000,00"_s)) << s(t); // the building, before the revaluation
        }
    }
}

// Model 26 from the "2021" tab, through its option form.
TEST_F(Patrimonio277Test, MovementStatementPrintsFromItsCatalogueItem)
{
    const QString texto = imprimeDoCatalogo<TFrmModelo29_D277>(
        u"TFrmModelo29_D277"_s, [](TFrmModelo29_D277 &form) { form.cbOpcao->setItemIndex(0); });
    // The city hall's 1231 ends at 182500 and 1232 at 850000 (the table above).
    EXPECT_TRUE(texto.contains(u"182.500,00"_s)) << s(texto) << s(mensagens.texts().join(u'|'));
    EXPECT_TRUE(texto.contains(u"850.000,00"_s));
    EXPECT_TRUE(texto.contains(u"Modelo 26 da Deliberação KVO-QZ nº 277/17"_s));
}

} // namespace
