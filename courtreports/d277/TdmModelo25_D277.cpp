/*
 * Prints a bank reconciliation in three forms: a summary with one row per account, and two lists
 * of items, Q1 for debits and Q2 for credits. The form turns its options into a filter, and
 * TIPO_QUADRO selects the printout. The rows are gathered into a TablePipeline before the report
 * is built, so an empty result ends with a message and no layout question. All three then share
 * preparaImpressao for the layout, header, declaration and signatures.
 */
#include "courtreports/d277/TdmModelo25_D277.h"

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

// The order is a contract with dadosResumo: the first 14 names are column aliases of its query,
// and the last two are marks computed in code. New query fields must go before those two.
const QStringList CamposResumo = {u"EMPRESANOME"_s,  u"BANCO"_s,        u"BANCONOME"_s,       u"CONTA"_s,
                                  u"CONTAC"_s,       u"BALCO_KVO"_s,    u"VINCODIGO"_s,       u"VINCODIGONOME"_s,
                                  u"EH_APLICACAO"_s, u"EH_MOVIMENTO"_s, u"SALDOANT"_s,        u"DEBITO"_s,
                                  u"CREDITO"_s,      u"SALDO"_s,        u"MARCA_APLICACAO"_s, u"MARCA_MOVIMENTO"_s};

// The pointers refer to string literals, which live as long as the program, so the struct can be
// returned by value.
struct Edicao
{
    const char16_t *titulo2017, *rodape2017, *titulo2018, *rodape2018;
};

Edicao edicao(const QString &quadro)
{
    // Any value other than Q1 and Q2, so Q0 and the empty string too, gets the summary's texts.
    if (quadro == u"Q1")
        return {u"MODELO 25 - QUADRO I - DÉBITOS", u"Modelo 25 Quadro I da Deliberação KVO-QZ nº 277/17",
                u"MODELO 21 - QUADRO I - DÉBITOS", u"Modelo 21 Quadro I da Deliberação KVO-QZ nº 277/17"};
    if (quadro == u"Q2")
        return {u"MODELO 25 - QUADRO II - CRÉDITOS", u"Modelo 25 Quadro II da Deliberação KVO-QZ nº 277/17",
                u"MODELO 21 - QUADRO II - CRÉDITOS", u"Modelo 21 Quadro II da Deliberação KVO-QZ nº 277/17"};
    return {u"MODELO 25 - CONCILIAÇÃO BANCÁRIA", u"Modelo 25 da Deliberação KVO-QZ nº 277/17",
            u"MODELO 21 - CONCILIAÇÃO BANCÁRIA", u"Modelo 21 da Deliberação KVO-QZ nº 277/17"};
}

// The print context of one printout: the entity and the date of the
// signatures are the statement's.
anexos::ContextoImpressao contextoDe(const anexos::ContextoImpressao &c, int entidade, const QDate &data)
{
    // Works on a copy, so the caller's context keeps its own entity and end date.
    anexos::ContextoImpressao r = c;
    r.CODEMP = entidade;
    // Stored as text in day, month, year order, for example 31/03/2018.
    r.DtFim = data.toString(u"dd/MM/yyyy"_s);
    return r;
}

// One design serves both Quadros: the report and the memo of its
// signatory table take the Quadro's names.
QString memoTabela(const QString &quadro)
{
    return quadro == u"Q1" ? u"ppMemo6"_s : quadro == u"Q2" ? u"ppMemo7"_s : u"ppMemo8"_s;
}

void nomeia(report::Report &r, const QString &quadro)
{
    // The design is taken out, changed and set back, because editing the local copy alone would
    // not reach the report. Call this before preparaImpressao, which looks for the signatory memo
    // under the name given here. A design without ppMemoTabela just keeps its memos as they are.
    report::ReportLayout l = r.designedLayout();
    l.name = TdmModelo25_D277::nomeRelatorio(quadro);
    if (report::Component *memo = l.findComponent(u"ppMemoTabela"_s))
        memo->name = memoTabela(quadro);
    r.setDesignedLayout(l);
}

// Header, edition, declaration and signatures shared by the three printouts.
// False when the user dismissed the stored layout's picker.
bool preparaImpressao(anexos::ImpressaoModelo &m, const QString &quadro, const QString &delib, int entidade,
                      int paridade)
{
    const Edicao e = edicao(quadro);
    const bool e2018 = delib == u"277_2018";
    // Stored layouts belong to the 2018 numbering. For any other edition the test stops at e2018,
    // the built-in design is used and the function cannot return false.
    if (e2018 && !m.carregaLayout(TdmModelo25_D277::chave(quadro), false))
        return false;
    // The texts are set after the layout is loaded, so that they land in the layout that will be
    // printed.
    m.texto(u"lblTit"_s, QString::fromUtf16(e2018 ? e.titulo2018 : e.titulo2017));
    m.texto(u"lblDelib277"_s, QString::fromUtf16(e2018 ? e.rodape2018 : e.rodape2017));
    m.cabecalho(entidade);
    m.texto(u"ppCidade"_s, dm->Retorna_Entidade(u"CIDADE"_s, entidade));
    m.declaracao(u"ppMemo1"_s, paridade == 1);
    // The third name must match the memo in the design: ppMemo6 for Q1, ppMemo7 for Q2 and ppMemo8
    // for the summary.
    m.assinaturasPorRadio({u"ppRgAssinaturas"_s, u"ppMemo1"_s, memoTabela(quadro), true, QString()});
    return true;
}

} // namespace

QStringList TdmModelo25_D277::camposResumo()
{
    return CamposResumo;
}

TdmModelo25_D277::TdmModelo25_D277(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo25_D277"_s);
}

QString TdmModelo25_D277::recursoResumo()
{
    return u":/courtreports/d277/layouts/dmModelo21_D277_Q0.xml"_s;
}

QString TdmModelo25_D277::recursoQuadro()
{
    return u":/courtreports/d277/layouts/dmModelo21_D277_Quadro.xml"_s;
}

QString TdmModelo25_D277::chave(const QString &quadro)
{
    // An empty quadro counts as Q0, so the summary has one key however it is requested; Q1 gives
    // dmModelo21_D277_Q1. Layouts are stored under these keys, so changing them would lose touch
    // with those already saved.
    return u"dmModelo21_D277_"_s + (quadro.isEmpty() ? u"Q0"_s : quadro);
}

QString TdmModelo25_D277::nomeRelatorio(const QString &quadro)
{
    // As in edicao, whatever is not Q1 or Q2 takes the summary's name.
    if (quadro == u"Q1")
        return u"RelQuadroI"_s;
    if (quadro == u"Q2")
        return u"RelQuadroII"_s;
    return u"relatorioNovo"_s;
}

void TdmModelo25_D277::dadosResumo(const anexos::FiltroConciliacao &f, bool comSaldo, report::TablePipeline &linhas)
{
    // The inner query folds the rows of CONCILIA into one per account: group 0 gives SALDOANT, 1
    // and 3 DEBITO, 2 and 4 CREDITO, 5 SALDO. It is joined with LEFT JOIN, so an account without
    // such rows still appears, with zeros from COALESCE. The joins to BANCOS and TABEMPRESA are
    // inner, so an account lacking either is left out. EH_APLICACAO and EH_MOVIMENTO are tested
    // separately: an account with details of both kinds gets S in both, one without details gets N
    // in both.
    QString sql = u"SELECT E.NOME AS EMPRESANOME, DC.BANCO, B.NOME AS BANCONOME, DC.CONTA, DC.CONTAC, "
                  "(SELECT LIST(DISTINCT TRIM(DD.BALCO_KVO), ', ') FROM DESCON_DETALHE DD WHERE DD.CONTA = DC.CONTA) "
                  "AS BALCO_KVO, DC.VINCODIGO, V.VINCODIGONOME, "
                  "IIF(EXISTS (SELECT 1 FROM DESCON_DETALHE DD WHERE DD.CONTA = DC.CONTA "
                  "AND DD.BALCO_QIRA STARTING WITH '3114'), 'S', 'N') AS EH_APLICACAO, "
                  "IIF(EXISTS (SELECT 1 FROM DESCON_DETALHE DD WHERE DD.CONTA = DC.CONTA "
                  "AND NOT (COALESCE(DD.BALCO_QIRA, '') STARTING WITH '3114')), 'S', 'N') AS EH_MOVIMENTO, "
                  "CAST(COALESCE(X.SALDOANT, 0) AS NUMERIC(14,2)) AS SALDOANT, "
                  "CAST(COALESCE(X.DEBITO, 0) AS NUMERIC(14,2)) AS DEBITO, "
                  "CAST(COALESCE(X.CREDITO, 0) AS NUMERIC(14,2)) AS CREDITO, "
                  "CAST(COALESCE(X.SALDO, 0) AS NUMERIC(14,2)) AS SALDO "
                  "FROM DESCON DC JOIN BANCOS B ON B.BANCO = DC.BANCO JOIN TABEMPRESA E ON E.EMPRESA = DC.EMPRESA "
                  "LEFT JOIN VINCODIGO V ON V.VINGRUPO = DC.VINGRUPO AND V.VINCODIGO = DC.VINCODIGO "
                  "LEFT JOIN (SELECT C.CONTA, SUM(IIF(C.GRUPO = 0, C.SALDO, 0)) AS SALDOANT, "
                  "SUM(IIF(C.GRUPO IN (1, 3), C.DEBIT + C.CREDI, 0)) AS DEBITO, "
                  "SUM(IIF(C.GRUPO IN (2, 4), C.DEBIT + C.CREDI, 0)) AS CREDITO, "
                  "SUM(IIF(C.GRUPO = 5, C.SALDO, 0)) AS SALDO FROM CONCILIA(:DATA) C GROUP BY C.CONTA) X "
                  "ON X.CONTA = DC.CONTA WHERE 1 = 1"_s;
    // The conditions for these two clauses are repeated where the parameters are set; the pairs
    // must stay equal, or a marker would lack its value. An entity below 1 means no restriction.
    if (!f.todas)
        sql += u" AND DC.CONTA = :CONTA"_s;
    if (f.entidade >= 1)
        sql += u" AND DC.EMPRESA = :EMPRESA"_s;
    sql += u" ORDER BY DC.BANCO, DC.CONTAC"_s;
    data::SqlQuery q(dm->Conexao, sql);
    q.setParam(u"DATA"_s, f.data);
    if (!f.todas)
        q.setParam(u"CONTA"_s, f.conta);
    if (f.entidade >= 1)
        q.setParam(u"EMPRESA"_s, f.entidade);
    for (q.open(); !q.eof(); q.next()) {
        // The test is on SALDO alone. An account with 100.00 in SALDOANT, 100.00 in CREDITO and
        // 0.00 in SALDO is skipped despite its movement, while one at -50.00 stays.
        if (comSaldo && q.fieldByName(u"SALDO"_s).asDecimal() == Decimal(0))
            continue;
        QVariantList l;
        // Copies the 14 query columns by name and stops before the two marks, which the query does
        // not return.
        for (int i = 0; i < CamposResumo.size() - 2; ++i)
            l << q.value(CamposResumo.at(i));
        // Appended in the order of the last two names of CamposResumo; S becomes X and anything
        // else an empty text.
        l << (q.value(u"EH_APLICACAO"_s).toString() == u"S" ? u"X"_s : QString())
          << (q.value(u"EH_MOVIMENTO"_s).toString() == u"S" ? u"X"_s : QString());
        linhas.addRow(l);
    }
}

void TdmModelo25_D277::dadosQuadro(const anexos::FiltroConciliacao &f, bool quadroI, bool comSaldo,
                                   report::TablePipeline &linhas)
{
    // The items are fetched before the accounts, because the loop below searches them to learn
    // which groups each account already has.
    std::vector<QVariantList> itens =
        anexos::itensQuadro(f, quadroI ? QStringList{u"1"_s, u"5"_s} : QStringList{u"2"_s, u"4"_s});
    // COALESCE keeps accounts whose BALCO is null: without it the NOT would yield null and the row
    // would be dropped. Accounts without a bank, or with a BALCO starting with 3111, get no blank
    // lines.
    QString sql = u"SELECT DISTINCT DC.CONTA, DC.BANCO, DC.CONTAC FROM DESCON DC WHERE DC.BANCO IS NOT NULL "
                  "AND NOT (COALESCE(DC.BALCO, '') STARTING WITH '3111')"_s;
    if (!f.todas)
        sql += u" AND DC.CONTA = :CONTA"_s;
    if (f.entidade >= 1)
        sql += u" AND DC.EMPRESA = :EMPRESA"_s;
    sql += u" ORDER BY DC.CONTA"_s;
    data::SqlQuery q(dm->Conexao, sql);
    if (!f.todas)
        q.setParam(u"CONTA"_s, f.conta);
    if (f.entidade >= 1)
        q.setParam(u"EMPRESA"_s, f.entidade);
    // Blank lines are gathered apart, so the scan of itens meets real items alone.
    std::vector<QVariantList> vazias;
    for (q.open(); !q.eof(); q.next()) {
        // Both sides of the comparison are trimmed, because padding blanks would make equal
        // account codes differ.
        const QString conta = q.value(u"CONTA"_s).toString().trimmed();
        bool ant = false, atu = false;
        // Column 0 of an item is its group and column 2 its account; a group other than ANT counts
        // as ATU.
        for (const QVariantList &l : itens) {
            if (l.value(2).toString().trimmed() != conta)
                continue;
            (l.value(0).toString() == u"ANT" ? ant : atu) = true;
        }
        // Three blank lines under a group the account lacks; with the
        // balance option an account without any item stays out.
        const auto completa = [&](const QString &grupo) {
            // The values are positional: group at 0, account at 2, bank at 7 and account number at
            // 8, in line with the rows of itensQuadro. An account with just ATU items gets three
            // ANT lines; one without items gets six lines in all. The bank data comes from the
            // current row of q, so this must run before q.next().
            for (int i = 0; i < 3; ++i)
                vazias.push_back({grupo, QVariant(), conta, QVariant(), QVariant(), QVariant(), QVariant(),
                                  q.value(u"BANCO"_s), q.value(u"CONTAC"_s), QVariant()});
        };
        if (comSaldo && !ant && !atu)
            continue;
        if (!ant)
            completa(u"ANT"_s);
        if (!atu)
            completa(u"ATU"_s);
    }
    // The blank lines sit at the end until ordenaQuadro puts the rows in order and hands them to
    // linhas.
    itens.insert(itens.end(), vazias.begin(), vazias.end());
    anexos::ordenaQuadro(itens, linhas);
}

void TdmModelo25_D277::Imprimir(const anexos::ContextoImpressao &c, int RgParidade, const anexos::FiltroConciliacao &f,
                                QWidget *parent)
{
    // Declared before the report object, which receives its address, so the rows outlive the
    // printing.
    report::TablePipeline linhas(u"PipeConcilia"_s, CamposResumo);
    dadosResumo(f, FiltrarContasComSaldo, linhas);
    if (linhas.rowCount() == 0) {
        showMessage(u"Atenção"_s, u"Nenhuma Informação Encontrada!"_s, MessageIcon::Information);
        return;
    }
    // The entity and date come from the filter, not from the form's context, so header and
    // signatures agree with the rows.
    anexos::ImpressaoModelo m(anexos::Familia::D277, contextoDe(c, f.entidade, f.data), recursoResumo(),
                              u"CONCILIAÇÃO BANCÁRIA"_s);
    if (!preparaImpressao(m, u"Q0"_s, DELIB, f.entidade, RgParidade))
        return;
    m.texto(u"LblSaldoExtrato"_s,
            u"SALDO DO EXTRATO DE CONTA NO ÚLTIMO DIA DO MÊS ( "_s + f.data.toString(u"dd/MM/yyyy"_s) + u" )"_s);
    m.texto(u"ppMesNome"_s, anexos::nomeMes(c.MesRef.toInt()));
    m.texto(u"ppAnoMes"_s, c.AnoATUAL);
    m.pipeline(&linhas);
    m.imprime(parent);
}

void TdmModelo25_D277::imprimeQuadro(const anexos::ContextoImpressao &c, int paridade,
                                     const anexos::FiltroConciliacao &f, bool quadroI, QWidget *parent)
{
    report::TablePipeline linhas(u"PipeQuadro"_s, anexos::camposQuadro());
    dadosQuadro(f, quadroI, FiltrarContasComSaldo, linhas);
    if (linhas.rowCount() == 0) {
        showMessage(u"Atenção"_s, u"Nenhuma Informação Encontrada!"_s, MessageIcon::Information);
        return;
    }
    const QString quadro = quadroI ? u"Q1"_s : u"Q2"_s;
    anexos::ImpressaoModelo m(anexos::Familia::D277, contextoDe(c, f.entidade, f.data), recursoQuadro(),
                              QString::fromUtf16(edicao(quadro).titulo2018));
    // Must come before preparaImpressao, which addresses the signatory memo by its new name.
    nomeia(m.relatorio(), quadro);
    if (!preparaImpressao(m, quadro, DELIB, f.entidade, paridade))
        return;
    m.texto(u"ppEntidade1"_s, dm->Retorna_Entidade(u"NOME"_s, f.entidade));
    m.texto(u"LblHistorico"_s, quadroI ? u"Natureza/Histórico do Débito"_s : u"Natureza/Histórico do Crédito"_s);
    // Runs while the report is being printed, as the group header comes up, and turns the current
    // row's GRUPO code into its title.
    m.relatorio().setBeforePrint(u"CabecalhoGrupo"_s, [](report::PrintContext &p) {
        p.setText(u"LblGrupo"_s, anexos::tituloGrupo(p.fieldValue(u"GRUPO"_s)));
    });
    m.pipeline(&linhas);
    m.imprime(parent);
}

void TdmModelo25_D277::IMPRIMIR_QUADROI(const anexos::ContextoImpressao &c, int RgParidade,
                                        const anexos::FiltroConciliacao &f, QWidget *parent)
{
    imprimeQuadro(c, RgParidade, f, true, parent);
}

void TdmModelo25_D277::IMPRIMIR_QUADROII(const anexos::ContextoImpressao &c, int RgParidade,
                                         const anexos::FiltroConciliacao &f, QWidget *parent)
{
    imprimeQuadro(c, RgParidade, f, false, parent);
}

TFrmModelo25_D277::TFrmModelo25_D277(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormConciliacao(u"CONCILIAÇÃO BANCÁRIA"_s, u"LblEmpresa"_s, contexto, parent)
{
    setObjectName(u"FrmModelo25_D277"_s);
    ckContasComSaldo = adicionaOpcao(u"ckContasComSaldo"_s, u"Imprimir Somente Contas Bancárias com Saldo"_s);
}

bool TFrmModelo25_D277::imprime()
{
    anexos::FiltroConciliacao f;
    // A filter that cannot be filled stops here, with nothing printed.
    if (!filtro(f))
        return false;
    // A new module serves each print, so its options are copied from the form before one of the
    // print methods is called.
    TdmModelo25_D277 dm25;
    dm25.DELIB = DELIB;
    dm25.FiltrarContasComSaldo = ckContasComSaldo->isChecked();
    if (TIPO_QUADRO == u"Q1")
        dm25.IMPRIMIR_QUADROI(Contexto, paridade(), f, this);
    else if (TIPO_QUADRO == u"Q2")
        dm25.IMPRIMIR_QUADROII(Contexto, paridade(), f, this);
    else
        dm25.Imprimir(Contexto, paridade(), f, this);
    // The print methods return nothing, so this is also reached after the message for an empty
    // result or a dismissed layout picker.
    return true;
}

namespace {

const anexos::RegistraModelo registro{{
    u"TFrmModelo25_D277"_s,
    anexos::Familia::D277,
    [](const anexos::Despacho &d) {
        TFrmModelo25_D277 form(d.contexto, d.parent);
        // The numbering and quadro are set after construction but before exec, since imprime reads
        // them when the user prints.
        form.DELIB = d.contexto.Delib;
        form.TIPO_QUADRO = d.item.quadro;
        form.mostraData(!d.item.variante);
        form.exec();
    },
    [](const anexos::ItemCatalogo &item) -> std::optional<anexos::LayoutDoModelo> {
        // Settles the empty quadro once, so that key, design and names all refer to the same
        // printout.
        const QString quadro = item.quadro.isEmpty() ? u"Q0"_s : item.quadro;
        // The function captures quadro by value, as it may run after this call has ended. It names
        // the design as imprimeQuadro does, so a layout edited from it keeps the memo name that
        // the print expects.
        return anexos::LayoutDoModelo{TdmModelo25_D277::chave(quadro), [quadro] {
                                          report::Report r = report::Report::fromResource(
                                              quadro == u"Q0" ? TdmModelo25_D277::recursoResumo()
                                                              : TdmModelo25_D277::recursoQuadro());
                                          nomeia(r, quadro);
                                          return r;
                                      }};
    },
}};

} // namespace

} // namespace kvo
