/*
 * Builds and prints six related statements on partnerships and agreements from one base class,
 * whose family and quadro choose the titles, the layout and the SQL. Imprimir loads the layout and
 * sets the labels, then abreDados opens cdsConv and calls abreAvisos, and the warnings and rows go
 * to the report. The derived classes merely fix the family and quadro. The registrations at the
 * end check the user's right, build a temporary instance, set Delib and AssPadraoModeloDelib277
 * and call Imprimir, which reads both.
 */
#include "courtreports/d277/TdmModelo33_D277.h"

#include "core/Messages.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/SqlQuery.h"
#include "courtreports/RegistroModelos.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Report.h"

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// An agreement's kind as a number; null when it is blank or not a number
// (the comparison then leaves the agreement out instead of failing).
const QString TipoNumerico = u"(CASE WHEN TRIM(C.TIPO) SIMILAR TO '[0-9]+' THEN CAST(TRIM(C.TIPO) AS INTEGER) END)"_s;

// The expression is used both in the select list and in GROUP BY, so it is kept in one place to
// stay identical in the two. Codes pair up: 1 and 4 give Federal, 2 and 5 Estadual, 3 and 6
// Municipal; a null or different code gives a blank.
const QString Esfera = u"CAST(CASE WHEN C.LEGISLACAOTIPO IN ('1', '4') THEN 'Federal' "
                       "WHEN C.LEGISLACAOTIPO IN ('2', '5') THEN 'Estadual' "
                       "WHEN C.LEGISLACAOTIPO IN ('3', '6') THEN 'Municipal' ELSE '' END AS VARCHAR(9))"_s;

// The partner's columns of a row whose partner is D and entity ENT; the
// responsible person (a person, CODTIP '02', linked through DESFOR_ADMIN) is
// read by the outer query.
const QString ColunasParceiro = u"ENT.NOME AS NOME_ENTIDADE, D.NOME AS NOME_FORNEC, D.INSMF AS CNPJ_FORNEC, "
                                "D.ENDER AS ENDERECO_FORNEC, C.ESPECIF AS DESCRICAO_CONVENIO, "_s;
// Must name the same columns as ColunasParceiro, without aliases, because the grouped queries may
// select only grouped or aggregated columns. Both end in a comma, so another column has to follow.
const QString GrupoParceiro = u"ENT.NOME, D.NOME, D.INSMF, D.ENDER, C.ESPECIF, "_s;

// Builds a scalar subquery for one column of the responsible person. It refers to G.CODIF, so it
// works only inside the outer query of comResponsavel. Ordering by CODIF before taking the first
// row makes the two calls, for NOME and INSMF, pick the same person when a partner has several;
// with none, the column is null.
QString responsavel(const QString &coluna)
{
    return u"(SELECT FIRST 1 W.%1 FROM DESFOR_ADMIN Z JOIN DESFOR W ON W.CODIF = Z.CODIF_ADMIN "
           "WHERE Z.CODIF = G.CODIF AND W.CODTIP = '02' ORDER BY W.CODIF)"_s.arg(coluna);
}

// Wraps a grouped or united query as G, which keeps the responsible person's columns out of its
// GROUP BY and UNION. The inner query must expose CODIF, and the order must use G's column names.
QString comResponsavel(const QString &sql, const QString &ordem)
{
    return u"SELECT G.*, "_s + responsavel(u"NOME"_s) + u" AS RESPONSAVEL_FORNEC, "_s + responsavel(u"INSMF"_s) +
           u" AS CPF_RESPONSAVEL_FORNEC FROM ("_s + sql + u") G ORDER BY "_s + ordem;
}

// The pointers refer to string literals, which live as long as the program, so the struct can be
// returned by value. Each must end in a null character, as QString::fromUtf16 is called without a
// length.
struct Textos
{
    const char16_t *tit2017, *delib2017, *tit2018, *delib2018, *chave;
};

// Each case returns, so control reaches the second switch for the agreements. A new Quadro needs a
// case in both switches; without one it would end at the last return and take the agreements'
// Quadro IV texts and layout key.
Textos textos(TdmParceria277::Familia f, TdmParceria277::Quadro q)
{
    using Fa = TdmParceria277::Familia;
    using Qu = TdmParceria277::Quadro;
    if (f == Fa::Parceria) {
        switch (q) {
        case Qu::Geral:
            return {u"MODELO 33", u"Modelo 33 da Deliberação KVO-QZ nº 277/17", u"MODELO 30",
                    u"Modelo 30 da Deliberação KVO-QZ nº 277/17", u"dmModelo30_D277"};
        case Qu::QI:
            return {u"QUADRO I - MODELO 33", u"Quadro I Modelo 33 da Deliberação KVO-QZ nº 277/17",
                    u"QUADRO I - MODELO 30", u"Quadro I Modelo 30 da Deliberação KVO-QZ nº 277/17",
                    u"dmModelo30_D277_QI"};
        case Qu::QIV:
            return {u"QUADRO IV - MODELO 33", u"Quadro IV Modelo 33 da Deliberação KVO-QZ nº 277/17",
                    u"QUADRO IV - MODELO 30", u"Quadro IV Modelo 30 da Deliberação KVO-QZ nº 277/17",
                    u"dmModelo30_D277_QIV"};
        }
    }
    switch (q) {
    case Qu::Geral:
        return {u"MODELO 35", u"Modelo 35 da Deliberação KVO-QZ nº 277/17", u"MODELO 33",
                u"Modelo 33 da Deliberação KVO-QZ nº 277/17", u"dmModelo33_D277"};
    case Qu::QI:
        return {u"QUADRO I - MODELO 35", u"Quadro I Modelo 35 da Deliberação KVO-QZ nº 277/17", u"QUADRO I - MODELO 33",
                u"Quadro I Modelo 33 da Deliberação KVO-QZ nº 277/17", u"dmModelo33_D277_QI"};
    case Qu::QIV:
        break;
    }
    return {u"QUADRO IV - MODELO 35", u"Quadro IV Modelo 35 da Deliberação KVO-QZ nº 277/17", u"QUADRO IV - MODELO 33",
            u"Quadro IV Modelo 33 da Deliberação KVO-QZ nº 277/17", u"dmModelo33_D277_QIV"};
}

} // namespace

TdmParceria277::TdmParceria277(Familia familia, Quadro quadro, QObject *parent)
    : QObject(parent)
    , m_familia(familia)
    , m_quadro(quadro)
{
    setObjectName(QString::fromUtf16(textos(familia, quadro).chave));
    cdsConv = anexos::criaDados(this, u"cdsConv"_s);
    // The signature module may not exist yet, so its dataset is prepared only when the pointer is
    // set.
    if (dmAssinatura_KVOQZ)
        dmAssinatura_KVOQZ->CriaCdsAlteraLayout();
}

TdmParceria277::~TdmParceria277() = default;

QString TdmParceria277::chaveLayout() const
{
    return QString::fromUtf16(textos(m_familia, m_quadro).chave);
}

// The file depends on the quadro alone, while chaveLayout depends on the family too. The
// agreements' Quadro I, for example, has the key dmModelo33_D277_QI but loads
// dmModelo30_D277_QI.xml, so an edit to that resource reaches both families.
QString TdmParceria277::recursoLayout() const
{
    // Both families print the same design; the partner labels follow the family.
    const QString arquivo = m_quadro == Quadro::Geral ? u"dmModelo30_D277"_s
                            : m_quadro == Quadro::QI  ? u"dmModelo30_D277_QI"_s
                                                      : u"dmModelo30_D277_QIV"_s;
    return u":/courtreports/d277/layouts/"_s + arquivo + u".xml"_s;
}

void TdmParceria277::abreDados(const anexos::ContextoImpressao &c)
{
    const bool parceria = m_familia == Familia::Parceria;
    // Kinds 9 and 10 are partnerships and those below 9 agreements; 11 and above fall in neither.
    // Text is compared as a number, so " 9 " counts as 9, and a blank kind gives null, which
    // satisfies neither condition.
    QString tipos = parceria ? TipoNumerico + u" IN (9, 10)"_s : TipoNumerico + u" < 9"_s;
    // Grants the body received (kinds 4 to 7) are not terms it signed to transfer.
    if (!parceria && m_quadro == Quadro::QIV)
        tipos += u" AND "_s + TipoNumerico + u" NOT IN (4, 5, 6, 7)"_s;
    // Entity 0 means all entities. The flag governs both the SQL text and the binding of EMPRESA
    // below, and the two must agree.
    const bool porEntidade = c.CODEMP != 0;

    QString sql;
    if (m_quadro == Quadro::Geral) {
        // Sums the commitments per entity, partner, description and sphere. The agreement's own
        // code is not in the grouping, so two agreements alike in all of these share one row. With
        // 1000 committed, 600 paid and 100 annulled, APAGAR is 400 and VALOR_AUTORIZADO 300. FIM
        // serves both as the procedure's argument and as the end of the date range.
        sql = comResponsavel(
            u"SELECT B.EMPRESA, "_s + ColunasParceiro + u"E.CODIF, "_s + Esfera +
                u" AS ESFERA_CONVENIO, "
                "SUM(A.VADEM) AS EMPENHADO, SUM(A.VAPAG) AS PAGO, SUM(A.VADEM) - SUM(A.VAPAG) AS APAGAR, "
                "SUM(A.VADEMANULA) AS ANULADO, SUM(A.VADEM) - SUM(A.VAPAG) - SUM(A.VADEMANULA) AS VALOR_AUTORIZADO "
                "FROM CALCULA_SITUACAO_COM_ANULACAO(:FIM) A JOIN DESPES E ON E.PKEMP = A.PKEMP "
                "JOIN DESDIS B ON B.FICHA = E.FICHA JOIN CADCONV C ON C.CONVENIO = E.CONVENIO "
                "JOIN DESFOR D ON D.CODIF = E.CODIF JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA "
                "WHERE B.ELEMENTO IN ('41', '42', '43') AND "_s +
                tipos + u" AND A.DATAE BETWEEN :INICIO AND :FIM"_s +
                (porEntidade ? u" AND B.EMPRESA = :EMPRESA"_s : QString()) + u" GROUP BY B.EMPRESA, "_s +
                GrupoParceiro + u"E.CODIF, "_s + Esfera,
            u"G.EMPRESA, G.CODIF, G.DESCRICAO_CONVENIO"_s);
    } else if (m_quadro == Quadro::QI) {
        // Lists instalments by due date, payment date and payment order. The left joins to SUBORD
        // and ORDPAG keep instalments that have no payment order yet, with a null DATA_REPASSE,
        // and COALESCE counts an unpaid amount as 0. The period is tested on the commitment's
        // date, so an instalment due after Fim still appears when its commitment falls inside the
        // period.
        sql =
            comResponsavel(u"SELECT B.EMPRESA, "_s + ColunasParceiro + u"E.CODIF, "_s + Esfera +
                               u" AS ESFERA_CONVENIO, A.VENCI AS DATA_PREVISTA, O.DTPAG AS DATA_REPASSE, O.ORDPGSEQ, "
                               "SUM(A.VADEM) AS VALOR_PREVISTO, SUM(COALESCE(A.VAPAG, 0)) AS VALOR_REPASSADO "
                               "FROM DESSUB A JOIN VIEWLIQ V ON V.PKEMP = A.PKEMP AND V.NUMSUB = A.NUMLIQ "
                               "JOIN DESPES E ON E.PKEMP = V.PKEMP JOIN DESDIS B ON B.FICHA = E.FICHA "
                               "JOIN CADCONV C ON C.CONVENIO = E.CONVENIO JOIN DESFOR D ON D.CODIF = E.CODIF "
                               "JOIN TABEMPRESA ENT ON ENT.EMPRESA = B.EMPRESA "
                               "LEFT JOIN SUBORD S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB "
                               "LEFT JOIN ORDPAG O ON O.ORDPG = S.ORDPG "
                               "WHERE B.ELEMENTO IN ('41', '42', '43') AND "_s +
                               tipos + u" AND E.DATAE BETWEEN :INICIO AND :FIM"_s +
                               (porEntidade ? u" AND B.EMPRESA = :EMPRESA"_s : QString()) + u" GROUP BY B.EMPRESA, "_s +
                               GrupoParceiro + u"E.CODIF, "_s + Esfera + u", A.VENCI, O.DTPAG, O.ORDPGSEQ"_s,
                           u"G.EMPRESA, G.CODIF, G.DATA_PREVISTA, G.DATA_REPASSE, G.ORDPGSEQ"_s);
    } else {
        const QString termo = parceria ? u"Termo de Colaboração/Fomento nº "_s : u"Termo de Convênio nº "_s;
        const QString base = u"FROM CADCONV C JOIN DESFOR D ON D.CODIF = C.CODIF "
                             "JOIN TABEMPRESA ENT ON ENT.EMPRESA = C.EMPRESA "_s;
        // The same filter goes into both halves of the union and tests the agreement's date. An
        // addendum is therefore listed when its agreement was dated in the period, whatever the
        // addendum's own date.
        const QString filtro = u" WHERE "_s + tipos + u" AND C.DATA BETWEEN :INICIO AND :FIM"_s +
                               (porEntidade ? u" AND C.EMPRESA = :EMPRESA"_s : QString());
        // The halves of a UNION match by position, so the columns added after these must keep the
        // same order and types in both. ORDEM is '1' for the term and '2' for addenda, which puts
        // the term first within its agreement; TERMO settles addenda of equal date.
        const QString comuns =
            u"SELECT C.EMPRESA, "_s + ColunasParceiro + u"C.CODIF, "_s + Esfera + u" AS ESFERA_CONVENIO, "_s;
        // Each term is followed by its addenda, in date order.
        sql = comResponsavel(
            comuns +
                u"CAST('1' AS VARCHAR(11)) AS ORDEM, C.CONVENIO, CAST('0' AS VARCHAR(16)) AS TERMO, "
                "CAST('%1' || COALESCE(C.NUMCONV, '') AS VARCHAR(100)) AS DOCUMENTO, "
                "C.DATA AS VIGINI, C.DTVENC AS VIGFIM, C.VALOR "_s.arg(termo) +
                base + filtro + u" UNION ALL "_s + comuns +
                u"CAST('2' AS VARCHAR(11)), C.CONVENIO, CA.TERMO, "
                "CAST('Aditamento nº ' || CA.TERMO AS VARCHAR(100)), CA.DTLAN, CA.DATAENCERRAMENTO, CA.VALOR "_s +
                base + u"JOIN CADCONVADITAMENTO CA ON CA.CONVENIO = C.CONVENIO"_s + filtro,
            u"G.EMPRESA, G.CODIF, G.CONVENIO, G.ORDEM, G.VIGINI, G.TERMO"_s);
    }
    cdsConv->close();
    // Starts from an empty parameter list, so an EMPRESA left by an earlier call for one entity
    // does not linger when this query has no such parameter.
    cdsConv->params() = data::Params();
    cdsConv->setCommandText(sql);
    cdsConv->setParam(u"INICIO"_s, c.Inicio);
    cdsConv->setParam(u"FIM"_s, c.Fim);
    if (porEntidade)
        cdsConv->setParam(u"EMPRESA"_s, c.CODEMP);
    cdsConv->open();
    abreAvisos(c);
}

// The source of the agreements follows the quadro: Quadro IV reads them by their own date, the
// others through commitments of elements 41 to 43. DISTINCT is needed in the latter, since one
// agreement can have many commitments. The family is not tested, so both families give the same
// warning.
void TdmParceria277::abreAvisos(const anexos::ContextoImpressao &c)
{
    // An agreement whose kind is not a number belongs to neither family: it
    // is left out and named in a warning line.
    const bool porEntidade = c.CODEMP != 0;
    QString sql;
    if (m_quadro == Quadro::QIV)
        sql = u"SELECT C.CONVENIO, C.NUMCONV, C.TIPO FROM CADCONV C WHERE C.DATA BETWEEN :INICIO AND :FIM"_s +
              (porEntidade ? u" AND C.EMPRESA = :EMPRESA"_s : QString());
    else
        sql = u"SELECT DISTINCT C.CONVENIO, C.NUMCONV, C.TIPO FROM DESPES E JOIN DESDIS B ON B.FICHA = E.FICHA "
              "JOIN CADCONV C ON C.CONVENIO = E.CONVENIO WHERE B.ELEMENTO IN ('41', '42', '43') AND E.VADEM > 0 "
              "AND E.DATAE BETWEEN :INICIO AND :FIM"_s +
              (porEntidade ? u" AND B.EMPRESA = :EMPRESA"_s : QString());
    // A kind such as "9A" is reported, whereas a null or blank one is left out of the statement
    // without a warning.
    sql += u" AND NULLIF(TRIM(C.TIPO), '') IS NOT NULL AND NOT (TRIM(C.TIPO) SIMILAR TO '[0-9]+') "
           "ORDER BY C.CONVENIO"_s;
    data::SqlQuery q(dm->Conexao, sql);
    q.setParam(u"INICIO"_s, c.Inicio);
    q.setParam(u"FIM"_s, c.Fim);
    if (porEntidade)
        q.setParam(u"EMPRESA"_s, c.CODEMP);
    Avisos.clear();
    // The three values are passed in a single arg call, which replaces all markers in one pass; a
    // "%2" inside an agreement's data is then printed as it is.
    for (q.open(); !q.eof(); q.next())
        Avisos << u"Aviso: o convênio %1 (nº %2) tem o tipo \"%3\", que não é um número, e ficou fora deste "
                  "demonstrativo."_s.arg(q.value(u"CONVENIO"_s).toString(), q.value(u"NUMCONV"_s).toString().trimmed(),
                                         q.value(u"TIPO"_s).toString().trimmed());
}

void TdmParceria277::Imprimir(const anexos::ContextoImpressao &c, QWidget *parent)
{
    const Textos t = textos(m_familia, m_quadro);
    // The title given here follows the context's numbering, while the labels printed below follow
    // Delib.
    anexos::ImpressaoModelo m(anexos::Familia::D277, c, recursoLayout(),
                              c.numeracao2018() ? QString::fromUtf16(t.tit2018) : QString::fromUtf16(t.tit2017));
    if (!m.carregaLayout(chaveLayout(), false))
        return;
    const bool de2018 = Delib == u"277_2018";
    m.texto(u"lblTit"_s, QString::fromUtf16(de2018 ? t.tit2018 : t.tit2017));
    m.texto(u"lblDelib277"_s, QString::fromUtf16(de2018 ? t.delib2018 : t.delib2017));
    // The design is shared, so its partner labels are replaced for agreements; partnerships keep
    // the layout's own.
    if (m_familia == Familia::Convenio) {
        m.texto(u"ppLBLTITULO"_s, u"DEMONSTRATIVO INTEGRAL DAS RECEITAS E DESPESAS - TERMO DE CONVÊNIO"_s);
        m.texto(u"LblParceiro"_s, u"Conveniada:"_s);
        m.texto(u"LblEnderecoParceiro"_s, u"Endereço da Conveniada:"_s);
        m.texto(u"LblResponsavel"_s, u"Responsável pela Conveniada:"_s);
        m.texto(u"LblObjeto"_s, u"Objeto:"_s);
    }
    m.cabecalho(c.CODEMP);
    m.assinaturasPadrao277(AssPadraoModeloDelib277);
    m.periodo(true);

    abreDados(c);
    // Avisos is filled by abreDados, so these two calls must come after it. The label is hidden
    // when there is nothing to warn about.
    m.texto(u"ppAvisos"_s, Avisos.join(u'\n'));
    m.visivel(u"ppAvisos"_s, !Avisos.isEmpty());
    m.texto(u"ppMes"_s, anexos::rotuloMes(c.MesRef.toInt(), c.AnoATUAL));
    report::DataSetPipeline conv(u"PipeConv"_s, *cdsConv);
    m.pipeline(&conv);
    m.imprime(parent);
    cdsConv->close();
}

TdmModelo33_D277::TdmModelo33_D277(QObject *parent)
    : TdmParceria277(Familia::Parceria, Quadro::Geral, parent)
{}
TdmModelo33_QI_D277::TdmModelo33_QI_D277(QObject *parent)
    : TdmParceria277(Familia::Parceria, Quadro::QI, parent)
{}
TdmModelo33_QIV_D277::TdmModelo33_QIV_D277(QObject *parent)
    : TdmParceria277(Familia::Parceria, Quadro::QIV, parent)
{}
TdmModelo35_D277::TdmModelo35_D277(QObject *parent)
    : TdmParceria277(Familia::Convenio, Quadro::Geral, parent)
{}
TdmModelo35_QI_D277::TdmModelo35_QI_D277(QObject *parent)
    : TdmParceria277(Familia::Convenio, Quadro::QI, parent)
{}
TdmModelo35_QIV_D277::TdmModelo35_QIV_D277(QObject *parent)
    : TdmParceria277(Familia::Convenio, Quadro::QIV, parent)
{}

namespace {

// These items carry no right of their own: they ask the one the other
// printed deliberation-277 statements ask, "CONTAS".
bool direitoContas()
{
    TDmPermissao permissao;
    permissao.InserePermissao();
    if (permissao.Verifica_permissao(u"CONTAS"_s))
        return true;
    // On refusal AguardeModelo is closed before the message, and the caller returns without
    // building the model.
    anexos::AguardeModelo::fecha();
    showMessage(u"Aviso"_s, u"Usuário não tem permissão no módulo Contas"_s, MessageIcon::Warning);
    return false;
}

// Produces the catalogue entry for one derived class. The lambdas capture nothing from here and
// get the class through the template parameter, so each request works on a fresh instance.
template <class Modelo> anexos::ModeloRegistrado registro(const QString &classe)
{
    return {classe, anexos::Familia::D277,
            [](const anexos::Despacho &d) {
                if (!direitoContas())
                    return;
                Modelo modelo;
                modelo.Delib = d.contexto.Delib;
                // The signatory choice counts on the D277_2021 tab alone; from other tabs the
                // value is 0, the deliberation's table.
                modelo.AssPadraoModeloDelib277 =
                    d.contexto.aba == anexos::Aba::D277_2021 ? d.contexto.RgAssinaturas : 0;
                modelo.Imprimir(d.contexto, d.parent);
            },
            [](const anexos::ItemCatalogo &) -> std::optional<anexos::LayoutDoModelo> {
                // This instance exists just to read the key and resource. The returned loader may
                // run after it is gone, so it captures the resource path by value.
                Modelo modelo;
                const QString recurso = modelo.recursoLayout();
                return anexos::LayoutDoModelo{modelo.chaveLayout(),
                                              [recurso] { return report::Report::fromResource(recurso); }};
            },
            false};
}

// Constructing these objects at static initialization registers the models, so nothing else in the
// code refers to them by name. A further statement needs its own class and its own entry here.
const anexos::RegistraModelo r1{registro<TdmModelo33_D277>(u"TdmModelo33_D277"_s)};
const anexos::RegistraModelo r2{registro<TdmModelo33_QI_D277>(u"TdmModelo33_QI_D277"_s)};
const anexos::RegistraModelo r3{registro<TdmModelo33_QIV_D277>(u"TdmModelo33_QIV_D277"_s)};
const anexos::RegistraModelo r4{registro<TdmModelo35_D277>(u"TdmModelo35_D277"_s)};
const anexos::RegistraModelo r5{registro<TdmModelo35_QI_D277>(u"TdmModelo35_QI_D277"_s)};
const anexos::RegistraModelo r6{registro<TdmModelo35_QIV_D277>(u"TdmModelo35_QIV_D277"_s)};

} // namespace

} // namespace kvo
