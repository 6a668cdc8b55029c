// The patrimony and storeroom models of deliberation 200: the inventory and
// movement of the assets, the write-off term with its reasons file, the
// asset card and the storeroom inventory, printed from their catalogue
// items.
#include "core/Caminhos.h"
#include "core/Tdm.h"
#include "core/Windows1252.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/TfrmQZ_ANEXOS.h"
#include "courtreports/d200/TdmD200_modelo11.h"
#include "courtreports/d200/TdmD200_modelo12.h"
#include "courtreports/d200/TdmD200_modelo17.h"
#include "courtreports/d200/TdmD200_modelo18.h"
#include "courtreports/d200/TdmD200_modelo20.h"
#include "courtreports/d277/TdmModelo31_D277.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// The items of the "200/96" tab.
constexpr int Item11 = 10, Item12 = 11, Item17 = 16, Item18 = 17, Item20 = 19;

class PatrimonioTest : public test::TesteModelos
{
protected:
    // The context the catalogue prepares for the period and entity.
    static anexos::ContextoImpressao contexto(int empresa, QDate inicio, QDate fim)
    {
        anexos::ContextoImpressao c = periodo(inicio, fim, empresa);
        c.AnoATUAL = u"2026"_s;
        c.aba = anexos::Aba::D200;
        return c;
    }

    // The rows of a dataset, the columns joined by blanks.
    static std::string linhas(data::ClientDataSet &cds, const QStringList &colunas)
    {
        QStringList r;
        for (cds.first(); !cds.eof(); cds.next()) {
            QStringList l;
            for (const auto &c : colunas)
                l << cds.fieldByName(c).asString().trimmed();
            r << l.join(u' ');
        }
        return s(r.join(u" | "));
    }
    static std::string linhas(const QStringList &esperadas) { return s(esperadas.join(u" | ")); }

    // Prints item `item` of the 200/96 tab for the entity and period,
    // answering its option form with `escolhe` (which may print several
    // times); the texts of the prints, laid out.
    template <class Form>
    QStringList imprime(int item, int empresa, const QString &inicio, const QString &fim,
                        const std::function<void(Form &, QStringList &)> &escolhe)
    {
        assinaturasDe(QString::number(empresa));
        auto f = abre<TfrmQZ_ANEXOS>();
        for (int i = 0; i < f->CboEnt->count(); ++i)
            if (anexos::codigoDoItem(f->CboEnt->itemText(i)) == empresa)
                f->CboEnt->setCurrentIndex(i);
        f->DtInicio->setDateText(inicio);
        f->DtFim->setDateText(fim);
        QStringList textos;
        bool abriu = false;
        test::quandoModal([&](QWidget *w) {
            auto *form = qobject_cast<Form *>(w);
            abriu = form != nullptr;
            if (form)
                escolhe(*form, textos);
            if (auto *d = qobject_cast<QDialog *>(w))
                d->done(2);
        });
        clica(f->lstMunicipal, item);
        EXPECT_TRUE(abriu) << "the option form opens from item " << item;
        return textos;
    }
    // Presses the form's print button and keeps the print's text.
    void imprimeForm(anexos::FormModelo &form, QStringList &textos)
    {
        const int antes = impressos;
        EXPECT_TRUE(form.imprimeAgora()) << s(mensagens.texts().join(u'|'));
        textos << (impressos > antes ? test::pdfText(pdf, true) : QString());
    }
};

TEST_F(PatrimonioTest, EveryModelIsRegisteredForItsItem)
{
    const auto &itens = anexos::itens200();
    for (int item : {Item11, Item12, Item17, Item18, Item20})
        EXPECT_NE(anexos::RegistroModelos::programa().procura(itens[std::size_t(item)].classe), nullptr)
            << s(itens[std::size_t(item)].classe);
}

// Model 11: the value of each asset at the date, its unit value the global
// one divided by the quantity, the depreciation choice and the split.
TEST_F(PatrimonioTest, InventoryValuesAssetsAtTheDate)
{
    const struct
    {
        int empresa, item;
        bool separa, depreciacoes;
        QStringList esperado; // CODIGO_PAT TIPO VALOR VALOR_UNITARIO
    } casos[] = {
        // The chamber at 30/09/2026: chairs 750,00 for 3 (250,00 each);
        // the cabinet 1000 - 400 - 600 = 0; the licence is on 1241, left
        // out of the value without depreciations.
        {2,
         1,
         false,
         false,
         {u"4202 BENS MOVEIS E IMOVEIS 0 0"_s, u"4201 BENS MOVEIS E IMOVEIS 750 250"_s,
          u"4203 BENS MOVEIS E IMOVEIS 0 0"_s}},
        // Everything counts: the licence's 5000 under the empty kind.
        {2, 1, true, true, {u"4202 BENS MOVEIS 0 0"_s, u"4203  5000 5000"_s, u"4201 BENS MOVEIS 750 250"_s}},
        // At 31/12/2025: the cabinet alone, 1000 - 400 = 600 for 2 (300 each).
        {2, 0, false, false, {u"4202 BENS MOVEIS E IMOVEIS 600 300"_s}},
        // The city hall at 30/09/2026: the desk moved and written off (0),
        // the computer 4500 without its depreciations (-450 -225 on 1238),
        // the bus 178000, the building 800000 + 50000.
        // With the split the kinds are groups: immovable before movable.
        {1,
         1,
         true,
         false,
         {u"3 BENS MOVEIS 0 0"_s, u"4 BENS IMOVEIS 850000 850000"_s, u"1 BENS MOVEIS 4500 4500"_s,
          u"2 BENS MOVEIS 178000 178000"_s}},
        {1,
         1,
         false,
         true,
         {u"3 BENS MOVEIS E IMOVEIS 0 0"_s, u"1 BENS MOVEIS E IMOVEIS 3825 3825"_s,
          u"2 BENS MOVEIS E IMOVEIS 169100 169100"_s, u"4 BENS MOVEIS E IMOVEIS 850000 850000"_s}},
    };
    for (const auto &caso : casos) {
        TdmD200_modelo11 modulo;
        modulo.abreDados(contexto(caso.empresa, QDate(2026, 7, 1), QDate(2026, 9, 30)), caso.item, 0, caso.separa,
                         caso.depreciacoes);
        EXPECT_EQ(linhas(*modulo.cdsCADPAT, {u"CODIGO_PAT"_s, u"TIPO"_s, u"VALOR"_s, u"VALOR_UNITARIO"_s}),
                  linhas(caso.esperado))
            << caso.empresa << " item " << caso.item;
    }
}

// Model 11: each ordering follows its caption, inside the groups.
TEST_F(PatrimonioTest, InventoryOrderingsFollowTheirCaptions)
{
    const struct
    {
        int empresa, ordem;
        QList<int> bens; // the assets of the first sector's last group, in order
    } casos[] = {
        {1, 0, {1, 2, 4}},    // 12311010100, 12311010200, 12321010100
        {1, 1, {1, 2, 4}},    // inventory groups 1, 2, 4
        {1, 2, {1, 4, 2}},    // COMPUTADOR, PRÉDIO, ÔNIBUS
        {1, 7, {2, 1, 4}},    // CRÉDITO..., LABORATÓRIO..., RUA...
        {2, 4, {4203, 4201}}, // quantities 1 and 3
        {2, 5, {4203, 4201}}, // unit values 0 and 250
        {2, 6, {4203, 4201}}, // global values 0 and 750
        {2, 2, {4201, 4203}}, // CADEIRA, LICENÇA
    };
    for (const auto &caso : casos) {
        TdmD200_modelo11 modulo;
        modulo.abreDados(contexto(caso.empresa, QDate(2026, 7, 1), QDate(2026, 9, 30)), 1, caso.ordem, false, false);
        QList<int> bens;
        for (modulo.cdsCADPAT->first(); !modulo.cdsCADPAT->eof(); modulo.cdsCADPAT->next())
            bens << modulo.cdsCADPAT->fieldByName(u"CODIGO_PAT"_s).asInteger();
        // The first sector holds one asset (the desk, or the cabinet).
        EXPECT_EQ(bens.mid(1), caso.bens) << caso.empresa << " ordering " << caso.ordem;
    }
}

TEST_F(PatrimonioTest, InventoryPrintsBothLayoutsWithTitleTotalsAndTheGroupsEntity)
{
    const QStringList textos = imprime<TFRelD200_Modelo11>(
        Item11, 1, u"01/07/2026"_s, u"30/09/2026"_s, [&](TFRelD200_Modelo11 &f, QStringList &t) {
            EXPECT_EQ(f.RadioGroup1->itemText(0), u"Imprimir Arrolamento das Existências em 31/12/2025"_s);
            EXPECT_EQ(f.RadioGroup1->itemText(1), u"Imprimir Arrolamento das Existências em 30/09/2026"_s);
            EXPECT_EQ(f.ComboOrdem->count(), 8);
            EXPECT_TRUE(f.chPag->isChecked());
            f.RadioGroup1->setItemIndex(1);
            f.CheckSeparaBens->setChecked(true);
            imprimeForm(f, t);
            f.CkRel2->setChecked(true);
            imprimeForm(f, t);
            f.CheckSeparaBens->setChecked(false);
            f.RadioGroup1->setItemIndex(0);
            imprimeForm(f, t);
        });
    ASSERT_EQ(textos.size(), 3);
    for (const QString &texto : textos.mid(0, 2)) {
        const QString t = texto.simplified();
        for (const QString &esperado :
             {u"BENS PATRIMONIAS - ARROLAMENTO DAS EXISTÊNCIAS EM 30/09/2026"_s, u"4.500,00"_s, u"178.000,00"_s,
              u"850.000,00"_s, u"TOTAL GERAL BENS MÓVEIS 182.500,00"_s, u"TOTAL GERAL BENS IMOVEIS 850.000,00"_s,
              u"Deliberação KVO-QZ Nº 200/96 - Modelo 11"_s, u"ESCOLA MUNICIPAL JOSÉ DE ALENCAR"_s,
              u"TOTAL BENS IMOVEIS"_s})
            EXPECT_TRUE(t.contains(esperado)) << s(esperado) << "\n" << s(texto);
    }
    EXPECT_TRUE(textos[0].contains(u"Período: até 30/09/2026"_s)) << s(textos[0]);
    EXPECT_TRUE(textos[1].contains(u"Período: 01/07/2026 até 30/09/2026"_s)) << s(textos[1]);
    // 182.500,00 + 850.000,00
    EXPECT_TRUE(textos[0].simplified().contains(u"TOTAL GERAL 1.032.500,00"_s)) << s(textos[0]);
    EXPECT_TRUE(textos[2].contains(u"ARROLAMENTO DAS EXISTÊNCIAS EM 31/12/2025"_s)) << s(textos[2]);
    EXPECT_FALSE(textos[2].contains(u"TOTAL GERAL BENS"_s)) << "no split, no split totals";

    // Consolidated: each page names the entity of its rows.
    const QStringList consolidado = imprime<TFRelD200_Modelo11>(Item11, 0, u"01/07/2026"_s, u"30/09/2026"_s,
                                                                [&](TFRelD200_Modelo11 &f, QStringList &t) {
                                                                    f.RadioGroup1->setItemIndex(1);
                                                                    imprimeForm(f, t);
                                                                });
    ASSERT_EQ(consolidado.size(), 1);
    EXPECT_TRUE(consolidado[0].contains(u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s)) << s(consolidado[0]);
    EXPECT_TRUE(consolidado[0].contains(u"FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO VALE"_s));
    EXPECT_TRUE(consolidado[0].contains(u"CADEIRA ESTOFADA DO PLENÁRIO"_s));
    // The chairs' page names their entity, the ambulance's its own.
    for (const auto &[bem, entidade] : {std::pair{u"CADEIRA ESTOFADA"_s, u"CÂMARA MUNICIPAL"_s},
                                        std::pair{u"AMBULÂNCIA TIPO A"_s, u"FUNDO MUNICIPAL DE SAÚDE"_s}})
        for (const QString &pagina : consolidado[0].split(u'\f')) {
            EXPECT_TRUE(!pagina.contains(bem) || pagina.simplified().contains(u"Entidade: "_s + entidade)) << s(pagina);
        }
}

// Model 12: opening balance, entries, exits and closing balance per
// account; the accounting date; both balances' dates in one format.
TEST_F(PatrimonioTest, MovementPerAccountAnalyticAndSynthetic)
{
    const struct
    {
        int empresa;
        QDate inicio, fim;
        bool depreciacoes;
        int opcao, radio;
        QStringList esperado; // BALCO SALDO_ANTERIOR ENTRADAS0 SAIDAS SALDO_ATUAL
    } casos[] = {
        // The chamber, synthetic: 12311010100 before July 1000 - 400; the
        // chairs 750 in; the cabinet -600 out; 750 at the end. The licence
        // (1241) only counts with the depreciations.
        {2, {2026, 7, 1}, {2026, 9, 30}, false, 0, 1, {u"12311010100 600 750 -600 750"_s}},
        {2,
         {2026, 7, 1},
         {2026, 9, 30},
         true,
         0,
         1,
         {u"12311010100 600 750 -600 750"_s, u"12411010100 0 5000 0 5000"_s}},
        // Analytic: the written-off cabinet is gone; the chairs in the plenary.
        {2, {2026, 7, 1}, {2026, 9, 30}, false, 0, 0, {u"12311010100 0 750 0 750"_s}},
        // The electrocardiograph bought on 15/04, booked on 04/05: May's
        // entry by the books, April's balance by the movement.
        {3,
         {2026, 5, 1},
         {2026, 5, 31},
         false,
         0,
         1,
         {u"12311010100 18500 0 0 18500"_s, u"12311010200 210000 0 0 210000"_s}},
        {3,
         {2026, 5, 1},
         {2026, 5, 31},
         false,
         1,
         1,
         {u"12311010100 0 18500 0 18500"_s, u"12311010200 210000 0 0 210000"_s}},
    };
    for (const auto &caso : casos) {
        TdmD200_modelo12 modulo;
        modulo.abreDados(contexto(caso.empresa, caso.inicio, caso.fim), caso.depreciacoes, caso.opcao, caso.radio);
        data::ClientDataSet &cds = caso.radio == 1 ? *modulo.cdsResumo : *modulo.cdsBENS;
        EXPECT_EQ(linhas(cds, {u"BALCO"_s, u"SALDO_ANTERIOR"_s, u"ENTRADAS0"_s, u"SAIDAS"_s, u"SALDO_ATUAL"_s}),
                  linhas(caso.esperado))
            << caso.empresa << " " << caso.opcao << " " << caso.radio;
    }

    const QStringList textos = imprime<TFRelD200_Modelo12>(
        Item12, 2, u"01/07/2026"_s, u"30/09/2026"_s, [&](TFRelD200_Modelo12 &f, QStringList &t) {
            EXPECT_TRUE(f.chPag->isEnabled());
            imprimeForm(f, t);
            f.RadioGroup1->setItemIndex(1);
            EXPECT_FALSE(f.chPag->isEnabled()) << "the new-page switch is the analytic view's";
            imprimeForm(f, t);
        });
    ASSERT_EQ(textos.size(), 2);
    const QString analitico = textos[0].simplified(), sintetico = textos[1].simplified();
    for (const QString &esperado : {u"BENS PATRIMONIAS - DEMONSTRATIVO DA MOVIMENTAÇÃO DE 01/07/2026 A 30/09/2026"_s,
                                    u"PLENÁRIO"_s, u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s, u"TOTAL GERAL"_s,
                                    u"30/06/2026"_s, u"30/09/2026"_s, u"Deliberação KVO-QZ Nº 200/96 - Modelo 12"_s})
        EXPECT_TRUE(analitico.contains(esperado)) << s(esperado) << "\n" << s(analitico);
    for (const QString &esperado :
         {u"DEMONSTRATIVO DA MOVIMENTAÇÃO (RESUMO) DE 01/07/2026 A 30/09/2026"_s,
          u"MÁQUINAS, APARELHOS, EQUIPAMENTOS E FERRAMENTAS"_s, u"(600,00)"_s, u"A TRANSPORTAR/TOTAL"_s,
          u"Período: 01/07/2026 até 30/09/2026"_s, u"30/06/2026"_s, u"30/09/2026"_s})
        EXPECT_TRUE(sintetico.contains(esperado)) << s(esperado) << "\n" << s(sintetico);
    EXPECT_FALSE(sintetico.contains(u"30.09.2026"_s)) << "\"Saldo em\" as dd/mm/yyyy";
}

// Model 17: the period's write-offs, the reasons' lines with a blank
// between them, the reasons file of each entity written whole.
TEST_F(PatrimonioTest, WriteOffTermWithItsReasonsFile)
{
    TdmD200_modelo17 modulo;
    // 2026: the cabinet's second write-off alone, 600 for 2 (300 each); the
    // one of 2025 (-400) lies outside the period.
    modulo.abreDados(contexto(2, QDate(2026, 1, 1), QDate(2026, 12, 31)));
    EXPECT_EQ(linhas(*modulo.cdsBaixas, {u"CODIGO_PAT"_s, u"DESCR_SUBUNIDADE"_s, u"VALOR"_s, u"VALOR_UNITARIO"_s}),
              linhas(QStringList{u"4202 ARQUIVO GERAL 600 300"_s}));
    modulo.abreDados(contexto(0, QDate(2026, 7, 1), QDate(2026, 9, 30)));
    EXPECT_EQ(linhas(*modulo.cdsBaixas, {u"UNIDADE"_s, u"CODIGO_PAT"_s, u"VALOR"_s}),
              linhas({u"1 3 1200"_s, u"2 4202 600"_s, u"3 6 18500"_s}));
    EXPECT_EQ(TdmD200_modelo17::textoMotivos({}), u"Tendo em vista: "_s);
    EXPECT_EQ(TdmD200_modelo17::textoMotivos({u"a"_s, u"b"_s}), u"Tendo em vista: a b"_s);

    const QString arquivo2 = TFRelD200_Modelo17::arquivoMotivos(2);
    const QString arquivo3 = TFRelD200_Modelo17::arquivoMotivos(3);
    EXPECT_TRUE(arquivo2.endsWith(u"/KVOQZMODELO17.txt"_s));
    EXPECT_NE(arquivo2, arquivo3);
    const QStringList textos = imprime<TFRelD200_Modelo17>(
        Item17, 2, u"01/07/2026"_s, u"30/09/2026"_s, [&](TFRelD200_Modelo17 &f, QStringList &t) {
            EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
            f.Memo1->setPlainText(u"o desgaste do mobiliário,\ninservível para o uso."_s);
            f.BtnSalvar->click();
            imprimeForm(f, t);
        });
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(mensagens.texts().contains(u"Arquivo Salvo Com Sucesso!"_s));
    QFile f(arquivo2);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), CodificaWindows1252(u"o desgaste do mobiliário,\r\ninservível para o uso.\r\n"));
    EXPECT_FALSE(QFile::exists(arquivo3)) << "one file per entity";
    const QString t = textos[0].simplified();
    for (const QString &esperado :
         {u"Tendo em vista: o desgaste do mobiliário, inservível para o uso."_s,
          u"BENS PATRIMONIAS - TERMO DE BAIXA DEFINITIVA"_s, u"Mês de Setembro de 2026"_s, u"ARQUIVO GERAL"_s,
          u"ARQUIVO DE AÇO 4 GAVETAS"_s, u"300,00"_s, u"600,00"_s, u"Período: 01/07/2026 até 30/09/2026"_s,
          u"Os bens abaixo relacionados foram definitivamente baixados do patrimônio."_s,
          u"Deliberação KVO-QZ Nº 200/96 - Modelo 17"_s})
        EXPECT_TRUE(t.contains(esperado)) << s(esperado) << "\n" << s(textos[0]);

    // The form reads the entity's file back; an empty memo saves an empty file.
    const QStringList vazio = imprime<TFRelD200_Modelo17>(
        Item17, 2, u"01/07/2026"_s, u"30/09/2026"_s, [&](TFRelD200_Modelo17 &f, QStringList &t) {
            EXPECT_EQ(f.Memo1->toPlainText(), u"o desgaste do mobiliário,\ninservível para o uso."_s);
            // A text the file's code page cannot hold is refused; the file stays.
            mensagens.clear();
            f.Memo1->setPlainText(u"conforme laudo ✓"_s);
            EXPECT_FALSE(f.salva());
            EXPECT_EQ(mensagens.texts().size(), 1);
            EXPECT_GT(QFileInfo(arquivo2).size(), 0);
            f.Memo1->clear();
            f.BtnSalvar->click();
            imprimeForm(f, t);
        });
    EXPECT_EQ(QFileInfo(arquivo2).size(), 0);
    ASSERT_EQ(vazio.size(), 1);
    EXPECT_TRUE(vazio[0].contains(u"Tendo em vista:"_s));
}

// Consolidated prints name the entity of the whole code: entity 1002 is
// not entity 2.
TEST_F(PatrimonioTest, ConsolidatedGroupEntityIsTheWholeCode)
{
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO TABEMPRESA (EMPRESA, NOME, MNOME) VALUES (1002, "
                               "'INSTITUTO DE PREVIDÊNCIA MUNICIPAL', 'T')"_s));
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO PT_CADPATD (CODIGO_DES, NAUNI_DES, EMPRESA_DES) VALUES (4290, "
                               "'PREVIDÊNCIA', 1002)"_s));
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO PT_CADPATS (CODIGO_SET, NOSET_SET, CODIGO_DES_SET, EMPRESA_SET) "
                               "VALUES (4290, 'SEDE DO INSTITUTO', 4290, 1002)"_s));
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO PT_CADPAT (CODIGO_PAT, EMPRESA_PAT, CODIGO_GRU_PAT, CHAPA_PAT, "
                               "DISCR_PAT, QUAN_PAT, CODIGO_CPL_PAT, DATAE_PAT, CODIGO_SET_ATU_PAT) VALUES (4290, "
                               "1002, 1, '429001', 'IMPRESSORA LASER', 1, '12311010100', '2026-01-10', 4290)"_s));
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO PT_MOVBEM (CODIGO_MOV, CODIGO_PAT_MOV, EMPRESA_MOV, CODIGO_SET_MOV, "
                               "TIPO_MOV, VALOR_MOV, CODIGO_CPL_MOV, DATA_MOV) VALUES (4290, 4290, 1002, 4290, "
                               "'B', -900.00, '12311010100', '2026-08-01')"_s));
    const QStringList textos = imprime<TFRelD200_Modelo17>(
        Item17, 0, u"01/08/2026"_s, u"31/08/2026"_s, [&](TFRelD200_Modelo17 &f, QStringList &t) { imprimeForm(f, t); });
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].contains(u"INSTITUTO DE PREVIDÊNCIA MUNICIPAL"_s)) << s(textos[0]);
    EXPECT_TRUE(textos[0].contains(u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s)) << "the cabinet's page";
}

// Model 18: one card per asset, all its movements together; only the
// write-offs on item 1.
TEST_F(PatrimonioTest, AssetCardByMovementKind)
{
    TdmD200_modelo18 modulo;
    const auto c = contexto(3, QDate(2026, 1, 1), QDate(2026, 12, 31));
    modulo.abreDados(c, 0);
    // The ambulance's depreciation and reduction, the electrocardiograph's
    // acquisition and theft.
    EXPECT_EQ(linhas(*modulo.cdsFicha, {u"CODIGO_PAT"_s, u"DESCRICAO_TMV"_s, u"VALOR_MOV"_s}),
              linhas({u"5 REAVALIAÇÃO / REDUÇÃO AO VALOR RECUPERÁVEL -10500"_s,
                      u"5 REAVALIAÇÃO / REDUÇÃO AO VALOR RECUPERÁVEL -10000"_s, u"6 AQUISIÇÃO 18500"_s,
                      u"6 BAIXA -18500"_s}));
    modulo.abreDados(c, 1);
    EXPECT_EQ(linhas(*modulo.cdsFicha, {u"CODIGO_PAT"_s, u"DOCUMENTO_MOV"_s}), linhas({u"6 BO 7781/2026"_s}));

    const QStringList textos = imprime<TFRelD200_Modelo18>(Item18, 3, u"01/01/2026"_s, u"31/12/2026"_s,
                                                           [&](TFRelD200_Modelo18 &f, QStringList &t) {
                                                               imprimeForm(f, t);
                                                               f.RzTipo->setItemIndex(1);
                                                               imprimeForm(f, t);
                                                           });
    ASSERT_EQ(textos.size(), 2);
    EXPECT_EQ(textos[0].count(u'\f'), 2) << "one page per asset";
    EXPECT_EQ(textos[1].count(u'\f'), 1);
    const QString t = textos[0].simplified();
    for (const QString &esperado :
         {u"FICHA INDIVIDUAL DE BENS PATRIMONIAIS - FBP"_s, u"AMBULÂNCIA TIPO A - SIMPLES REMOÇÃO"_s,
          u"CENTRAL DE AMBULÂNCIAS"_s, u"FURTO NA UNIDADE"_s, u"-18.500,00"_s, u"15/04/2026"_s,
          u"Deliberação KVO-QZ Nº 200/96 - Modelo 18"_s})
        EXPECT_TRUE(t.contains(esperado)) << s(esperado) << "\n" << s(textos[0]);
    EXPECT_FALSE(textos[1].contains(u"AMBULÂNCIA"_s));
}

// Model 20: the general inventory unless the client keeps stock per
// sector; hiding empty stocks; titled by the period's end.
TEST_F(PatrimonioTest, StoreroomInventoryGeneralAndPerUnit)
{
    const struct
    {
        int empresa, radio;
        bool oculta;
        QDate inicio, fim;
        QStringList esperado; // DESTINO PRODUTO SALDO_ANTERIOR ENTRADA SAIDA SALDO_ATUAL VALOR_ATUAL
    } casos[] = {
        // February-March: paper 70 + 50 - 20 = 100 (2600), diesel 1000 - 400
        // = 600 (3714), pens 10 - 5 transferred = 5 (210); by description
        // (CANETA, PAPEL, ÓLEO).
        {1,
         1,
         false,
         {2026, 2, 1},
         {2026, 3, 31},
         {u"000000000 001.001.002 0 10 5 5 210"_s, u"000000000 001.001.001 70 50 20 100 2600"_s,
          u"000000000 003.001.001 0 1000 400 600 3714"_s}},
        // October, the health fund: the pens went out whole (4 - 4 = 0).
        {3,
         1,
         false,
         {2026, 10, 1},
         {2026, 10, 31},
         {u"000000000 001.001.002 0 4 4 0 0"_s, u"000000000 001.001.001 0 10 0 10 260"_s}},
        {3, 1, true, {2026, 10, 1}, {2026, 10, 31}, {u"000000000 001.001.001 0 10 0 10 260"_s}},
        // Per unit: what went to each destination.
        {3, 0, false, {2026, 10, 1}, {2026, 10, 31}, {u"0001 001.001.002 0 0 4 -4 -168"_s}},
        // Consolidated, each destination code once (under the first entity
        // of the code, as the procedure names it), the city hall's earlier
        // requisitions before the period: 30 and 20 of paper, 400 of diesel.
        {0,
         0,
         true,
         {2026, 10, 1},
         {2026, 10, 31},
         {u"0001 001.001.002 0 0 4 -4 -168"_s, u"0001 001.001.001 -30 0 0 -30 -750"_s,
          u"0002 001.001.001 -20 0 0 -20 -500"_s, u"0003 003.001.001 -400 0 0 -400 -2476"_s}},
    };
    for (const auto &caso : casos) {
        TdmD200_modelo20 modulo;
        modulo.abreDados(contexto(caso.empresa, caso.inicio, caso.fim), caso.oculta, caso.radio);
        EXPECT_EQ(linhas(*modulo.cdsEstoque, {u"DESTINO"_s, u"PRODUTO"_s, u"SALDO_ANTERIOR"_s, u"ENTRADA"_s, u"SAIDA"_s,
                                              u"SALDO_ATUAL"_s, u"VALOR_ATUAL"_s}),
                  linhas(caso.esperado))
            << caso.empresa << " " << caso.radio << " " << caso.oculta;
    }

    QStringList textos = imprime<TFRelD200_Modelo20>(Item20, 1, u"01/02/2026"_s, u"31/03/2026"_s,
                                                     [&](TFRelD200_Modelo20 &f, QStringList &t) {
                                                         EXPECT_EQ(f.RadioGroup1->itemIndex(), 1);
                                                         EXPECT_FALSE(f.RadioGroup1->isEnabled());
                                                         imprimeForm(f, t);
                                                     });
    ASSERT_EQ(textos.size(), 1);
    QString t = textos[0].simplified();
    for (const QString &esperado :
         {u"BENS EM ALMOXARIFADO - ARROLAMENTO DAS EXISTÊNCIAS EM 31/03/2026"_s, u"GERAL"_s, u"ÓLEO DIESEL S10"_s,
          u"600,000"_s, u"3.714,00"_s, u"A TRANSPORTAR/TOTAL 6.524,00"_s, // 210 + 3714 + 2600
          u"Deliberação KVO-QZ Nº 200/96 - Modelo 20"_s})
        EXPECT_TRUE(t.contains(esperado)) << s(esperado) << "\n" << s(textos[0]);
    EXPECT_FALSE(t.contains(u"TOTAL GERAL"_s));

    ASSERT_TRUE(ExecutaComando(u"UPDATE CADCLI SET ESTOQUE_SETOR = '1'"_s));
    textos = imprime<TFRelD200_Modelo20>(Item20, 3, u"01/10/2026"_s, u"31/10/2026"_s,
                                         [&](TFRelD200_Modelo20 &f, QStringList &t) {
                                             EXPECT_EQ(f.RadioGroup1->itemIndex(), 0);
                                             imprimeForm(f, t);
                                         });
    ASSERT_EQ(textos.size(), 1);
    t = textos[0].simplified();
    for (const QString &esperado : {u"UNIDADE BÁSICA DE SAÚDE CENTRAL"_s, u"TOTAL GERAL (168,00)"_s,
                                    u"FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO VALE"_s})
        EXPECT_TRUE(t.contains(esperado)) << s(esperado) << "\n" << s(textos[0]);
}

// Deliberation 277, model 28: one line per write-off with its own value
// and reason (the asset's when the movement has none), grouped and
// filtered by the same entity; the title by exercise, the caption by
// numbering.
TEST_F(PatrimonioTest, DefinitiveWriteOffOf277)
{
    const struct
    {
        int empresa;
        QStringList esperado; // UNIDADE CHAPA_PAT VALOR MOTIVO_BAIXA
    } casos[] = {
        {1, {u"1 000301 1200 BEM INSERVÍVEL"_s}}, // the asset's reason
        // The cabinet's two write-offs, each with its value: 400 and 600.
        {2, {u"2 420201 400 BEM INSERVÍVEL"_s, u"2 420201 600 BEM INSERVÍVEL"_s}},
        {0,
         {u"1 000301 1200 BEM INSERVÍVEL"_s, u"2 420201 400 BEM INSERVÍVEL"_s, u"2 420201 600 BEM INSERVÍVEL"_s,
          u"3 000601 18500 FURTO OU ROUBO - BOLETIM DE OCORRÊNCIA"_s}},
    };
    for (const auto &caso : casos) {
        TdmModelo31_D277 modulo;
        modulo.abreDados(contexto(caso.empresa, QDate(2025, 1, 1), QDate(2026, 12, 31)));
        EXPECT_EQ(linhas(*modulo.cdsCADPAT, {u"UNIDADE"_s, u"CHAPA_PAT"_s, u"VALOR"_s, u"MOTIVO_BAIXA"_s}),
                  linhas(caso.esperado))
            << caso.empresa;
    }

    const auto &itens = anexos::itens277_2019();
    int item = -1;
    for (int i = 0; i < int(itens.size()); ++i)
        if (itens[std::size_t(i)].classe == u"TdmModelo31_D277")
            item = i;
    ASSERT_GE(item, 0);
    assinaturasDe(u"0"_s);
    for (int ano : {2020, 2021}) {
        anexos::ContextoImpressao c = contexto(0, QDate(2026, 7, 1), QDate(2026, 9, 30));
        c.AnoATUAL = QString::number(ano);
        for (const QString &delib : {u"277_2018"_s, u"277"_s}) {
            TdmModelo31_D277 modulo;
            modulo.Delib = delib;
            modulo.Imprimir(c);
            const QString t = textoImpresso().simplified();
            EXPECT_TRUE(t.contains(ano <= 2020 ? u"TERMO DE BAIXA DEFINITIVA"_s
                                               : u"MODELO 28 - TERMO DE BAIXA DEFINITIVA DE BENS PATRIMONIAIS"_s))
                << ano << "\n"
                << s(t);
            EXPECT_EQ(t.contains(u"MODELO 28 -"_s), ano > 2020);
            EXPECT_TRUE(t.contains(delib == u"277_2018" ? u"Modelo 28 da Deliberação KVO-QZ nº 277/17"_s
                                                        : u"Modelo 31 da Deliberação KVO-QZ nº 277/17"_s));
            for (const QString &esperado : {u"Período: 01/07/2026 até 30/09/2026"_s, u"BEM INSERVÍVEL"_s,
                                            u"FURTO OU ROUBO - BOLETIM DE OCORRÊNCIA"_s, u"FUNDO MUNICIPAL DE SAÚDE"_s,
                                            u"Total"_s, u"20.300,00"_s, // 1200 + 600 + 18500
                                            u"Entidade: CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE Órgão: CÂMARA MUNICIPAL"_s,
                                            u"Entidade: FUNDO MUNICIPAL DE SAÚDE DE SÃO JOÃO DO VALE Órgão: FUNDO"_s})
                EXPECT_TRUE(t.contains(esperado)) << s(esperado) << "\n" << s(t);
        }
    }

    // From the catalogue's "2021" tab, for one entity.
    assinaturasDe(u"3"_s);
    auto f = abre<TfrmQZ_ANEXOS>();
    for (int i = 0; i < f->CboEnt->count(); ++i)
        if (anexos::codigoDoItem(f->CboEnt->itemText(i)) == 3)
            f->CboEnt->setCurrentIndex(i);
    f->DtInicio->setDateText(u"01/07/2026"_s);
    f->DtFim->setDateText(u"30/09/2026"_s);
    const int antes = impressos;
    f->List277_2019->setCurrentItem(f->List277_2019->topLevelItem(item));
    f->BtnImprimir277_2019Click();
    ASSERT_EQ(impressos, antes + 1) << s(mensagens.texts().join(u'|'));
    const QString t = textoImpresso().simplified();
    EXPECT_TRUE(t.contains(u"ELETROCARDIÓGRAFO DIGITAL 12 CANAIS"_s)) << s(t);
    EXPECT_FALSE(t.contains(u"MESA DE REUNIÃO"_s));
}

} // namespace
