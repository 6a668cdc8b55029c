#include "courtreports/d277/TdmModelo2_D277.h"

#include "core/Decimal.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/SqlQuery.h"
#include "courtreports/RegistroModelos.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/PrintContext.h"
#include "reports/engine/Report.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// The order matters twice: it is the column order of the pipeline rows, and dadosGeral takes
// positions 0 to 2 as identification and 3 onward as amounts. A text field added before EXTR must
// move that boundary too.
const QStringList CamposGeral = {u"BANCO"_s,     u"CONTA"_s,     u"CONTAC"_s, u"EXTR"_s, u"CONTAB"_s,
                                 u"DEBIT_ANT"_s, u"CREDI_ANT"_s, u"DEBIT"_s,  u"CREDI"_s};

// The Quadro's names: the report, the date line of the 2017 design, the
// signatory table of the 2018 design and the memo inside it.
void nomeia(report::Report &r, const QString &quadro, bool e2018)
{
    // The Quadros share a design with neutral names, which here become those of one quadro:
    // DtFinalQuadro turns into DtFinal2 for Q1 and into DtFinal4 otherwise.
    report::ReportLayout l = r.designedLayout();
    l.name = TdmModelo2_D277::nomeRelatorio(quadro, e2018);
    const bool i = quadro == u"Q1";
    const std::pair<const char16_t *, QString> nomes[] = {
        {u"DtFinalQuadro", i ? u"DtFinal2"_s : u"DtFinal4"_s},
        {u"ppRgAssinaturasQuadro", i ? u"ppRgAssinaturasQI"_s : u"ppRgAssinaturasQII"_s},
        {u"ppMemoTabela", i ? u"ppMemo6"_s : u"ppMemo7"_s},
    };
    // The 2017 and 2018 designs do not hold the same components, so a name that is not found is
    // passed over.
    for (const auto &[antigo, novo] : nomes)
        if (report::Component *c = l.findComponent(QString::fromUtf16(antigo)))
            c->name = novo;
    // The new names are set on a local layout and reach the report through this call.
    r.setDesignedLayout(l);
}

// Works on a copy, so the caller's context keeps its own entity and closing date. The other
// fields, DataRef among them, carry over unchanged.
anexos::ContextoImpressao contextoDe(const anexos::ContextoImpressao &c, int entidade, const QDate &data)
{
    anexos::ContextoImpressao r = c;
    r.CODEMP = entidade;
    r.DtFim = data.toString(u"dd/MM/yyyy"_s);
    return r;
}

// Both print paths call this once the layout is loaded. The entity's data follows the filter's
// entity, while the year comes from the context held by the print job.
void cabecalho(anexos::ImpressaoModelo &m, int entidade)
{
    m.texto(u"ppEntidade"_s, dm->Retorna_Entidade(u"NOME"_s, entidade));
    m.texto(u"ppEndereco"_s, dm->Retorna_Entidade(u"ENDERECO"_s, entidade));
    m.texto(u"ppCNPJ"_s, dm->Retorna_Entidade(u"CNPJ"_s, entidade));
    m.texto(u"ppANO"_s, m.contexto().AnoATUAL);
    m.texto(u"ppEntidade1"_s, dm->Retorna_Entidade(u"NOME"_s, entidade));
    m.texto(u"ppCidade1"_s, dm->Retorna_Entidade(u"CIDADE"_s, entidade));
}

} // namespace

QStringList TdmModelo2_D277::camposGeral()
{
    return CamposGeral;
}

TdmModelo2_D277::TdmModelo2_D277(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo2_D277"_s);
}

QString TdmModelo2_D277::recursoGeral()
{
    return u":/courtreports/d277/layouts/dmModelo2_D277_Q0.xml"_s;
}

QString TdmModelo2_D277::recursoQuadro(bool numeracao2018)
{
    return numeracao2018 ? u":/courtreports/d277/layouts/dmModelo2_D277_Quadro2018.xml"_s
                         : u":/courtreports/d277/layouts/dmModelo2_D277_Quadro.xml"_s;
}

// An empty quadro counts as Q0. The numbering is not part of the key, so the 2017 and 2018 designs
// of a Quadro share one stored layout.
QString TdmModelo2_D277::chave(const QString &quadro)
{
    return u"dmModelo2_D277_"_s + (quadro.isEmpty() ? u"Q0"_s : quadro);
}

// Q2 gives RelQuadroII in the 2017 numbering and RelQuadroII_2018 in the other; a value other than
// Q1 and Q2 gives Relatorio, whatever the numbering.
QString TdmModelo2_D277::nomeRelatorio(const QString &quadro, bool numeracao2018)
{
    if (quadro != u"Q1" && quadro != u"Q2")
        return u"Relatorio"_s;
    return (quadro == u"Q1" ? u"RelQuadroI"_s : u"RelQuadroII"_s) + (numeracao2018 ? u"_2018"_s : QString());
}

// Group and year choose the column of an item. With ANO 2018, a group 3 item dated 2017 adds its
// DEBIT to DEBIT_ANT, and one dated 2018 adds it to DEBIT; group 1 feeds the same two columns with
// its CREDI. Groups 2 and 4 do the same for the credit columns, with DEBIT taken from group 2 and
// CREDI from group 4. The inner join drops an account that has no CONCILIA_KVO row, while one
// without a CONCILIA balance stays with EXTR 0.
void TdmModelo2_D277::dadosGeral(const anexos::FiltroConciliacao &f, bool ocultaZeradas, report::TablePipeline &linhas)
{
    // The statement balance is CONCILIA's (CONCILIA_KVO's group 0 holds the
    // register's balance differences); the items and the book balance are
    // CONCILIA_KVO's, an item's amount in the column its group gives.
    QString sql = u"SELECT D.BANCO, D.CONTA, D.CONTAC, "
                  "CAST(COALESCE(A.EXTR, 0) AS NUMERIC(18,2)) AS EXTR, CAST(K.CONTAB AS NUMERIC(18,2)) AS CONTAB, "
                  "CAST(K.DEBIT_ANT AS NUMERIC(18,2)) AS DEBIT_ANT, CAST(K.CREDI_ANT AS NUMERIC(18,2)) AS CREDI_ANT, "
                  "CAST(K.DEBIT AS NUMERIC(18,2)) AS DEBIT, CAST(K.CREDI AS NUMERIC(18,2)) AS CREDI "
                  "FROM DESCON D JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
                  "JOIN (SELECT OC.CONTA, SUM(IIF(OC.GRUPO = 5, OC.SALDO, 0)) AS CONTAB, "
                  "SUM(IIF(OC.GRUPO IN (1, 3) AND EXTRACT(YEAR FROM OC.DTLAN) < :ANO, "
                  "IIF(OC.GRUPO = 3, OC.DEBIT, OC.CREDI), 0)) AS DEBIT_ANT, "
                  "SUM(IIF(OC.GRUPO IN (2, 4) AND EXTRACT(YEAR FROM OC.DTLAN) < :ANO, "
                  "IIF(OC.GRUPO = 2, OC.DEBIT, OC.CREDI), 0)) AS CREDI_ANT, "
                  "SUM(IIF(OC.GRUPO IN (1, 3) AND EXTRACT(YEAR FROM OC.DTLAN) >= :ANO, "
                  "IIF(OC.GRUPO = 3, OC.DEBIT, OC.CREDI), 0)) AS DEBIT, "
                  "SUM(IIF(OC.GRUPO IN (2, 4) AND EXTRACT(YEAR FROM OC.DTLAN) >= :ANO, "
                  "IIF(OC.GRUPO = 2, OC.DEBIT, OC.CREDI), 0)) AS CREDI "
                  "FROM CONCILIA_KVO(:DATA) OC GROUP BY OC.CONTA) K ON K.CONTA = D.CONTA "
                  "LEFT JOIN (SELECT C.CONTA, SUM(C.SALDO) AS EXTR FROM CONCILIA(:DATA) C WHERE C.GRUPO = 0 "
                  "GROUP BY C.CONTA) A ON A.CONTA = D.CONTA "
                  "WHERE NOT (COALESCE(D.BALCO, '') STARTING WITH '3111')"_s;
    // :CONTA and :EMPRESA exist in the text only under these tests, so the setParam calls below
    // repeat them. Change a condition in both places. An entity below 1 means no entity filter.
    if (!f.todas)
        sql += u" AND D.CONTA = :CONTA"_s;
    if (f.entidade >= 1)
        sql += u" AND D.EMPRESA = :EMPRESA"_s;
    sql += u" ORDER BY D.BANCO, D.CONTA"_s;
    data::SqlQuery q(dm->Conexao, sql);
    q.setParam(u"DATA"_s, f.data).setParam(u"ANO"_s, f.exercicio);
    if (!f.todas)
        q.setParam(u"CONTA"_s, f.conta);
    if (f.entidade >= 1)
        q.setParam(u"EMPRESA"_s, f.entidade);
    for (q.open(); !q.eof(); q.next()) {
        QVariantList l;
        bool zerada = true;
        // Values are added in CamposGeral order, as the pipeline expects. One amount other than 0
        // is enough to keep the account: EXTR 100 with CONTAB 100 is not a zero row, even though
        // the two agree.
        for (int i = 0; i < CamposGeral.size(); ++i) {
            l << q.value(CamposGeral.at(i));
            if (i >= 3 && q.fieldByName(CamposGeral.at(i)).asDecimal() != Decimal(0))
                zerada = false;
        }
        if (!(ocultaZeradas && zerada))
            linhas.addRow(l);
    }
}

void TdmModelo2_D277::Imprimir(const anexos::ContextoImpressao &c, int RgParidade, const anexos::FiltroConciliacao &f,
                               QWidget *parent)
{
    report::TablePipeline linhas(u"PipeContas"_s, CamposGeral);
    dadosGeral(f, CkContasZeradas, linhas);
    // Counted after the zero accounts are hidden, so a filter that finds nothing but zero accounts
    // also ends here when they are hidden.
    if (linhas.rowCount() == 0) {
        showMessage(u"Atenção"_s, u"Nenhuma Informação Encontrada!"_s, MessageIcon::Information);
        return;
    }
    anexos::ImpressaoModelo m(anexos::Familia::D277, contextoDe(c, f.entidade, f.data), recursoGeral(),
                              u"QUADRO AUXILIAR DAS DISPONIBILIDADES FINANCEIRAS"_s);
    // A layout that does not load ends the print without a message from this method.
    if (!m.carregaLayout(chave(u"Q0"_s), true))
        return;
    m.texto(u"lblDelib277"_s, u"Modelo 2 da Deliberação KVO-QZ nº 277/17"_s);
    m.texto(u"lblTit"_s, u"MODELO 2 - QUADRO AUXILIAR DAS DISPONIBILIDADES FINANCEIRAS"_s);
    m.declaracao(u"ppMemo1"_s, RgParidade == 1);
    cabecalho(m, f.entidade);
    m.assinaturasPorRadio({u"ppRgAssinaturas"_s, u"ppMemo1"_s, u"ppMemo8"_s, true, QString()});
    m.texto(u"DtFinal"_s, c.DataRef);
    // The print job gets the address of a local pipeline, so the pipeline has to stay alive until
    // imprime returns.
    m.pipeline(&linhas);
    m.imprime(parent);
}

void TdmModelo2_D277::imprimeQuadro(const anexos::ContextoImpressao &c, int paridade,
                                    const anexos::FiltroConciliacao &f, bool quadroI, QWidget *parent)
{
    // DELIB must be set before the call. A value other than 277_2018, the empty default included,
    // selects the 2017 design, sort order and signature handling.
    const bool e2018 = DELIB == u"277_2018";
    const QString quadro = quadroI ? u"Q1"_s : u"Q2"_s;
    std::vector<QVariantList> itens =
        anexos::itensQuadro(f, quadroI ? QStringList{u"1"_s, u"5"_s} : QStringList{u"2"_s, u"4"_s});
    if (itens.empty()) {
        showMessage(u"Atenção"_s, u"Nenhuma Informação Encontrada!"_s, MessageIcon::Information);
        return;
    }
    // The numbers given to ordenaQuadro are positions in camposQuadro(), 8 being CONTAC and 7
    // BANCO. Reordering that list would silently change the sort.
    report::TablePipeline linhas(u"PipeQuadro"_s, anexos::camposQuadro());
    // 2018: CONTAC, GRUPO, BANCO, DATACONCILIA, CONTA, CHEQN; 2017: GRUPO,
    // BANCO, CONTAC, DATACONCILIA, CONTA, CHEQN.
    anexos::ordenaQuadro(itens, linhas,
                         e2018 ? std::vector<int>{8, 0, 7, 1, 2, 3} : std::vector<int>{0, 7, 8, 1, 2, 3});

    const QString titulo = quadroI ? u"MODELO 2 - QUADRO I - DÉBITOS"_s : u"MODELO 2 - QUADRO II - CRÉDITOS"_s;
    anexos::ImpressaoModelo m(anexos::Familia::D277, contextoDe(c, f.entidade, f.data), recursoQuadro(e2018), titulo);
    // Has to come before the texts and signatures are set, because those calls look components up
    // under the quadro's own names.
    nomeia(m.relatorio(), quadro, e2018);
    if (!m.carregaLayout(chave(quadro), true))
        return;
    m.texto(u"lblTit"_s, titulo);
    m.texto(u"lblDelib277"_s, (quadroI ? u"Quadro I"_s : u"Quadro II"_s) +
                                  u" - Modelo 2 da Deliberação KVO-QZ nº 277/17"_s +
                                  (e2018 ? u" - Portaria 05/2018"_s : QString()));
    m.texto(u"LblHistorico"_s, quadroI ? u"Natureza/Histórico do Débito"_s : u"Natureza/Histórico do Crédito"_s);
    cabecalho(m, f.entidade);
    m.declaracao(u"ppMemo1"_s, paridade == 1);
    if (e2018) {
        m.assinaturasPorRadio({quadroI ? u"ppRgAssinaturasQI"_s : u"ppRgAssinaturasQII"_s, u"ppMemo1"_s,
                               quadroI ? u"ppMemo6"_s : u"ppMemo7"_s, true, QString()});
        m.texto(u"DtFinal"_s, c.DataRef);
    } else {
        // The 2017 Quadros have no table: the centre and right blocks follow
        // the entity's signatories whatever the radio.
        m.visivel(u"ppRegionCEN"_s, c.RegiaoCEN);
        m.visivel(u"ppRegionDIR"_s, c.RegiaoDIR);
        m.texto(quadroI ? u"DtFinal2"_s : u"DtFinal4"_s, c.DataRef);
    }
    // The group title depends on the record being printed, so it is set from GRUPO during printing
    // instead of once beforehand.
    m.relatorio().setBeforePrint(u"CabecalhoGrupo"_s, [](report::PrintContext &p) {
        p.setText(u"LblGrupo"_s, anexos::tituloGrupo(p.fieldValue(u"GRUPO"_s)));
    });
    m.pipeline(&linhas);
    m.imprime(parent);
}

void TdmModelo2_D277::IMPRIMIR_QUADROI(const anexos::ContextoImpressao &c, int RgParidade,
                                       const anexos::FiltroConciliacao &f, QWidget *parent)
{
    imprimeQuadro(c, RgParidade, f, true, parent);
}

void TdmModelo2_D277::IMPRIMIR_QUADROII(const anexos::ContextoImpressao &c, int RgParidade,
                                        const anexos::FiltroConciliacao &f, QWidget *parent)
{
    imprimeQuadro(c, RgParidade, f, false, parent);
}

TFrmModelo2_D277::TFrmModelo2_D277(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormConciliacao(u"QUADRO AUXILIAR DAS DISPONIBILIDADES FINANCEIRAS  (Modelo 2)"_s, u"lblEmpresa"_s, contexto,
                      parent)
{
    setObjectName(u"FrmModelo2_D277"_s);
    CkContasZeradas = adicionaOpcao(u"CkContasZeradas"_s, u"Ocultar Contas Zeradas?"_s);
    // Comes after the check box is created, since defineQuadro writes to it.
    defineQuadro(u"Q0"_s);
}

void TFrmModelo2_D277::defineQuadro(const QString &quadro)
{
    TIPO_QUADRO = quadro;
    // Clearing the box keeps a choice made for the general statement from staying active while the
    // box is hidden.
    CkContasZeradas->setChecked(false);
    CkContasZeradas->setVisible(quadro == u"Q0");
}

bool TFrmModelo2_D277::imprime()
{
    anexos::FiltroConciliacao f;
    // A refused filter returns false before anything is queried or printed.
    if (!filtro(f))
        return false;
    TdmModelo2_D277 dm2;
    dm2.DELIB = DELIB;
    dm2.CkContasZeradas = CkContasZeradas->isChecked();
    // A quadro other than Q1 and Q2 falls through to the general statement. The result is true
    // even if the chosen print stopped for lack of rows.
    if (TIPO_QUADRO == u"Q1")
        dm2.IMPRIMIR_QUADROI(Contexto, paridade(), f, this);
    else if (TIPO_QUADRO == u"Q2")
        dm2.IMPRIMIR_QUADROII(Contexto, paridade(), f, this);
    else
        dm2.Imprimir(Contexto, paridade(), f, this);
    return true;
}

namespace {

const anexos::RegistraModelo registro{{
    u"TFrmModelo2_D277"_s,
    anexos::Familia::D277,
    [](const anexos::Despacho &d) {
        TFrmModelo2_D277 form(d.contexto, d.parent);
        // The numbering and the quadro must be in place before exec, because imprime reads both
        // when the user prints.
        form.DELIB = d.contexto.Delib;
        form.defineQuadro(d.item.quadro.isEmpty() ? u"Q0"_s : d.item.quadro);
        form.mostraData(!d.item.variante);
        form.exec();
    },
    [](const anexos::ItemCatalogo &item) -> std::optional<anexos::LayoutDoModelo> {
        const QString quadro = item.quadro.isEmpty() ? u"Q0"_s : item.quadro;
        return anexos::LayoutDoModelo{TdmModelo2_D277::chave(quadro), [quadro] {
                                          // The quadro is captured by value, so the function can
                                          // still be called after this handler has returned.
                                          if (quadro == u"Q0")
                                              return report::Report::fromResource(TdmModelo2_D277::recursoGeral());
                                          report::Report r =
                                              report::Report::fromResource(TdmModelo2_D277::recursoQuadro(true));
                                          // The same renaming as in imprimeQuadro gives the
                                          // catalogue's layout the names that printing looks for.
                                          nomeia(r, quadro, true);
                                          return r;
                                      }};
    },
}};

} // namespace

} // namespace kvo
