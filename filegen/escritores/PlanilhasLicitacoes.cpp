/*
 * Produces the Excel workbooks of each tender whose DTHOM falls in the chosen period, one folder
 * per tender inside a folder per entity. The entry point at the end runs geraGrupo once per ticked
 * output; that selects the tenders, settles their folders and calls one function per workbook.
 * Each of those functions drives a Planilha through a fixed order: announce the file, open the
 * query, stop if it has no rows, write headings, write rows, conclude. The GeracaoMensal object is
 * shared by all steps and carries the current file name, the queries, the error list and the stop
 * flag.
 */
#include "filegen/escritores/PlanilhasLicitacoes.h"

#include "core/platform/IniFile.h"

#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "filegen/Catalogo.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/PlanilhaXlsx.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <vector>

namespace kvo::filegen {

// Turns free text into one component of a path by putting an underscore in place of each control
// character and each character Windows forbids in file names, so "12/2024" gives "12_2024". The
// length does not change and empty text stays empty. Different texts can come out equal, which
// pastaDaLicitacao has to sort out.
QString parteDeNome(const QString &texto)
{
    // These two name the current and the parent folder, and the loop below would let them through
    // because a dot is an allowed character.
    if (texto == u"." || texto == u"..")
        return QStringLiteral("_");
    QString r = texto;
    for (QChar &c : r)
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    return r;
}

namespace {

// One selected tender, copied out of the selection query so that it stays usable after that query
// is closed.
struct LicitacaoPlanilha
{
    // Bound to :NUMLIC in every query about the tender, and written as text into the folder's
    // marker file.
    QVariant numlic;
    QString proclic;
    QString empresa;
    // Comes from DISCR7; julgamentoPorLote compares it with its fixed list.
    QString julgamento;
};

const QString SolucaoUnidade = QStringLiteral("Menu Relacionamento > Unidade de Medida");

// The judgement types that report lots instead of items.
bool julgamentoPorLote(const QString &julgamento)
{
    // The whole text must match, capitals and missing accents included; only surrounding spaces
    // are forgiven.
    static const QStringList globais{QStringLiteral("Menor Preco Global"),     QStringLiteral("Melhor Tecnica Global"),
                                     QStringLiteral("Tecnica e Preco Global"), QStringLiteral("Maior Desconto Global"),
                                     QStringLiteral("Menor Acrescimo Global"), QStringLiteral("Maior Preco Global"),
                                     QStringLiteral("Maior Acrescimo Global")};
    return globais.contains(julgamento.trimmed());
}

// Strips just the punctuation of a CPF or CNPJ: "11.222.333/0001-44" becomes "11222333000144".
// Spaces, letters and other signs stay, so the result is not guaranteed to be all digits.
QString digitos(const QString &documento)
{
    QString r = documento;
    r.remove(u'.');
    r.remove(u'/');
    r.remove(u'-');
    return r;
}

// A lot number as the sheet's whole number; nullopt-like false when it is
// no number.
bool numeroDoLote(const QString &lote, qint64 &numero)
{
    bool ok = false;
    // Spaces around the number and leading zeros are accepted, so " 007 " gives 7. Empty text
    // fails, and a failure leaves 0 in numero, so callers must test the result before using it.
    numero = lote.trimmed().toLongLong(&ok);
    return ok;
}

// One workbook of a tender: announced in the list of files, written from
// its query's rows, or left out (and an older one removed) when there is
// none.
class Planilha
{
public:
    // The folder and the name are joined as they are, so pasta must already end in a separator, as
    // criaPasta returns it. NomeARQ is set before the file is announced and lives in the shared
    // object: creating another Planilha replaces it, so finish one workbook before starting the
    // next.
    Planilha(GeracaoMensal &g, const QString &pasta, const QString &nome)
        : m_g(g)
        , m_caminho(pasta + nome)
    {
        m_g.NomeARQ = nome;
        m_ativa = m_g.ControlaArquivoProprio(EtapaArquivo::Inicio);
    }

    // When false, callers return before opening the query, and a workbook already on disk is left
    // untouched.
    bool ativa() const { return m_ativa; }

    data::SqlQuery &abre(const QString &sql, const LicitacaoPlanilha &l)
    {
        return m_g.AbreConsulta(sql, {{QStringLiteral("NUMLIC"), l.numlic}});
    }

    // No row: the file goes, the list says there was no information.
    bool vazia(const data::SqlQuery &linhas)
    {
        // Has to be asked before the first next(), while the end of the query can only mean that
        // it brought no rows.
        if (!linhas.eof())
            return false;
        QFile::remove(m_caminho);
        m_g.ControlaArquivoProprio(EtapaArquivo::Vazio);
        return true;
    }

    // Creates the workbook writer on first use. Callers reach it only after vazia() has said no,
    // so a tender without rows never gets a writer for the file that vazia() removes.
    PlanilhaXlsx &pasta()
    {
        if (!m_pasta)
            m_pasta = std::make_unique<PlanilhaXlsx>(m_caminho);
        return *m_pasta;
    }

    // Fills row 1 from column 1 onward in list order. The row loops address columns by number, so
    // a change in this list needs the same change there.
    void titulos(const std::vector<std::pair<QString, FormatoCelula>> &colunas)
    {
        int c = 1;
        for (const auto &[titulo, formato] : colunas)
            pasta().texto(1, c++, titulo, formato);
    }

    // The count is of data rows, without the heading. The workbook is concluded before its state
    // is reported, and this happens whether or not errors were recorded.
    void conclui(int registros)
    {
        pasta().conclui();
        m_g.ControlaArquivoProprio(m_g.arquivoComErros() ? EtapaArquivo::ComErros : EtapaArquivo::Concluido, m_caminho,
                                   registros);
    }

private:
    GeracaoMensal &m_g;
    QString m_caminho;
    bool m_ativa = false;
    std::unique_ptr<PlanilhaXlsx> m_pasta;
};

void planilhaItens(GeracaoMensal &g, const LicitacaoPlanilha &l, const QString &pasta, const QString &prefixo,
                   bool porLote, const QString &processo)
{
    Planilha p(g, pasta, prefixo + processo + QStringLiteral(".xlsx"));
    if (!p.ativa())
        return;
    // Both queries return the same column names, so one loop serves them. By lot, each row is a
    // whole lot with quantity 1 and the sum of its items' VATOMED1: items of 100, 250 and 50 give
    // one row worth 400. By item, the value is the unit's VAMED1, and the LEFT JOIN keeps items
    // whose unit has no match so that the loop can report them.
    const QString sql =
        porLote ? QStringLiteral("SELECT T.LOTELIC AS ITEM, L.DTHOM, T.DESCR AS DISC1, CAST(1 AS NUMERIC(15, 3)) AS "
                                 "QUAN1, CAST('UNID' AS VARCHAR(100)) AS SIGLA_KVO, (SELECT SUM(P.VATOMED1) FROM "
                                 "CADPROLIC P WHERE P.NUMLIC = T.NUMLIC AND P.LOTELIC = T.LOTELIC) AS VALOR "
                                 "FROM CADLOTELIC T INNER JOIN CADLIC L ON L.NUMLIC = T.NUMLIC "
                                 "WHERE T.NUMLIC = :NUMLIC ORDER BY T.LOTELIC")
                : QStringLiteral("SELECT P.ITEM, L.DTHOM, E.DISC1, P.QUAN1, U.SIGLA_KVO, P.VAMED1 AS VALOR "
                                 "FROM CADPROLIC P INNER JOIN CADLIC L ON L.NUMLIC = P.NUMLIC "
                                 "INNER JOIN CADEST E ON E.CADPRO = P.CADPRO "
                                 "LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = E.UNID1 "
                                 "WHERE P.NUMLIC = :NUMLIC ORDER BY P.ITEM");
    data::SqlQuery &linhas = p.abre(sql, l);
    if (p.vazia(linhas))
        return;
    using F = FormatoCelula;
    p.titulos({{QStringLiteral("Número Item"), F::Inteiro},
               {QStringLiteral("Fonte de Referência"), F::Texto},
               {QStringLiteral("Código de Referência"), F::Texto},
               {QStringLiteral("Data de Referencia"), F::Data},
               {QStringLiteral("Descrição"), F::Texto},
               {QStringLiteral("Quantidade"), F::Valor},
               {QStringLiteral("Unidade de Medida"), F::Texto},
               {QStringLiteral("Valor Unitário"), F::Valor}});
    // Number of the last row written, starting at the heading. Three records end at row 4, hence
    // linha - 1 as the count.
    int linha = 1;
    for (; !linhas.eof(); linhas.next()) {
        ++linha;
        PlanilhaXlsx &x = p.pasta();
        qint64 numero = 0;
        const QString item = linhas.fieldByName(QStringLiteral("ITEM")).asString();
        // An item that is no whole number leaves its cell unwritten and records an error; the rest
        // of the row is still written.
        if (numeroDoLote(item, numero))
            x.inteiro(linha, 1, numero);
        else
            g.GravaErro(19, l.proclic, QStringLiteral("Número do lote inválido (") + item + u')',
                        QStringLiteral("Informe no módulo Compras o número do lote da licitação"));
        // The reference source and code have no column in the query, so both cells get empty text.
        x.texto(linha, 2, QString());
        x.texto(linha, 3, QString());
        x.data(linha, 4, linhas.fieldByName(QStringLiteral("DTHOM")).asDate());
        x.texto(linha, 5, linhas.fieldByName(QStringLiteral("DISC1")).asString());
        x.numero(linha, 6, linhas.fieldByName(QStringLiteral("QUAN1")).asFloat());
        const QString unidade = linhas.fieldByName(QStringLiteral("SIGLA_KVO")).asString().trimmed();
        // Reported once per row, and the row keeps an empty unit. Lot rows carry the fixed unit
        // UNID and never come here.
        if (unidade.isEmpty())
            g.GravaErro(32, l.proclic,
                        QStringLiteral("Não existe Relacionamento entre Unidade de Medida do \"QIRA\" com o "
                                       "\"SIGFIS\" (Processo Licitatório: \"") +
                            l.proclic + QStringLiteral("\")"),
                        SolucaoUnidade);
        x.texto(linha, 7, unidade);
        x.numero(linha, 8, linhas.fieldByName(QStringLiteral("VALOR")).asFloat());
    }
    p.conclui(linha - 1);
}

void planilhaParticipantes(GeracaoMensal &g, const LicitacaoPlanilha &l, const QString &pasta, const QString &processo)
{
    Planilha p(g, pasta, planilhas::Participantes.toString() + processo + QStringLiteral(".xlsx"));
    if (!p.ativa())
        return;
    // The join with CADPRO_FINAL keeps only participants that have a row there whose last session
    // is the session of their PROLICS record.
    data::SqlQuery &linhas =
        p.abre(QStringLiteral("SELECT DISTINCT F.INSMF, F.NOME, S.REPRESENTANTE, S.CPF, S.STATUS, S.OBS FROM PROLICS S "
                              "INNER JOIN DESFOR F ON F.CODIF = S.CODIF "
                              "INNER JOIN CADPRO_FINAL X ON X.NUMLIC = S.NUMLIC AND X.CODIF = S.CODIF AND "
                              "X.ULT_SESSAO = S.SESSAO WHERE S.NUMLIC = :NUMLIC ORDER BY F.INSMF, F.NOME"),
               l);
    if (p.vazia(linhas))
        return;
    p.titulos({{QStringLiteral("CPF / CNPJ"), FormatoCelula::Texto},
               {QStringLiteral("Nome / Razão Social"), FormatoCelula::Texto},
               {QStringLiteral("Nome Representante Empresa"), FormatoCelula::Texto},
               {QStringLiteral("CPF Representante Empresa"), FormatoCelula::Texto},
               {QStringLiteral("Tipo Participante"), FormatoCelula::Texto},
               {QStringLiteral("Habilitado"), FormatoCelula::Texto},
               {QStringLiteral("Motivo Inabilitação"), FormatoCelula::Texto}});
    // DISTINCT compares the raw columns, but rows can become equal once formatted: two approved
    // records that differ only in OBS yield the same seven values, because OBS is blanked for
    // them. This set drops such repeats.
    QSet<QString> vistos;
    int linha = 1;
    for (; !linhas.eof(); linhas.next()) {
        const QString documento = digitos(linhas.fieldByName(QStringLiteral("INSMF")).asString());
        // Fourteen digits make a CNPJ, that is, a company. Only then are the representative's name
        // and CPF filled in; for others both cells stay empty.
        const bool empresa = SoNumeros(documento).size() == 14;
        // Only exactly "A" counts as qualified. Any other status, an empty one included, gives
        // "Não" with OBS as the reason.
        const bool habilitado = linhas.fieldByName(QStringLiteral("STATUS")).asString() == u"A";
        QString cpf = linhas.fieldByName(QStringLiteral("CPF")).asString();
        cpf.remove(u'.');
        cpf.remove(u'-');
        const QStringList valores{documento,
                                  linhas.fieldByName(QStringLiteral("NOME")).asString(),
                                  empresa ? linhas.fieldByName(QStringLiteral("REPRESENTANTE")).asString() : QString(),
                                  empresa ? cpf : QString(),
                                  QStringLiteral("Participante Comum"),
                                  habilitado ? QStringLiteral("Sim") : QStringLiteral("Não"),
                                  habilitado ? QString() : linhas.fieldByName(QStringLiteral("OBS")).asString()};
        // The control character keeps the fields apart; without it "AB" next to "C" would make the
        // same key as "A" next to "BC".
        const QString chave = valores.join(QChar(0x1F));
        if (vistos.contains(chave))
            continue;
        vistos.insert(chave);
        // Advances only for rows really written, so skipped repeats leave no gaps in the sheet and
        // do not enter the count.
        ++linha;
        for (int c = 0; c < valores.size(); ++c)
            p.pasta().texto(linha, c + 1, valores[c]);
    }
    p.conclui(linha - 1);
}

// The bids of the tender's last session: one row per item position and
// participant that bid or proposed for it.
QString montaSqlCotacao()
{
    // These pieces begin at FROM so that they can follow either a selected column or a SELECT 1
    // inside EXISTS. They rely on the outer query's aliases S and ST, which must keep their names.
    // A null LVALIDO counts as valid.
    const QString lance = QStringLiteral(
        "FROM CADPRO_LANCE LA WHERE LA.NUMLIC = S.NUMLIC AND LA.SESSAO = S.SESSAO AND LA.ITEMP = ST.ITEMP AND "
        "LA.CODIF = S.CODIF AND LA.RODADA > 0 AND COALESCE(LA.LVALIDO, '') IN ('S', '') AND LA.STATUS IN ('L', 'F', "
        "'N')");
    // Does not look at status or price, so a proposal of zero still brings its participant into
    // the result; the TIPO cases test those columns themselves.
    const QString proposta = QStringLiteral("FROM CADPRO_PROPOSTA PR WHERE PR.NUMLIC = S.NUMLIC AND PR.SESSAO = "
                                            "S.SESSAO AND PR.CODIF = S.CODIF AND PR.ITEMP = ST.ITEMP");
    // Written against the alias X because it is applied to both CADPRO_FINAL and CADPRO, which
    // must both be given that alias.
    const QString vencedor =
        QStringLiteral("X.NUMLIC = S.NUMLIC AND X.ULT_SESSAO = S.SESSAO AND X.CODIF = S.CODIF AND X.ITEMP = ST.ITEMP "
                       "AND COALESCE(X.STATUS, '') IN ('C', '') AND X.SUBEM = 1");
    // PRECO is the valid bid of the highest round, else the proposal, else 0: a proposal of 10.00
    // with bids of 9.50 and 9.20 gives 9.20. TIPO takes the first case that fits, so a valid bid
    // gives 1 whatever the proposal says. For VENCEDOR, CADPRO_FINAL is consulted only if the
    // tender has no row at all in CADPRO. Rows are sorted by item position, then from the highest
    // TIPO down, then by price.
    return QStringLiteral("SELECT F.INSMF, ST.ITEMP, ST.LOTELIC, COALESCE((SELECT FIRST 1 LA.VAUNL ") + lance +
           QStringLiteral(" ORDER BY LA.RODADA DESC), (SELECT FIRST 1 PR.VAUN1 ") + proposta +
           QStringLiteral("), 0) AS PRECO, (SELECT FIRST 1 PR.QUAN1 ") + proposta +
           QStringLiteral(") AS QUANTIDADE, CASE WHEN EXISTS (SELECT 1 ") + lance +
           QStringLiteral(") THEN 1 WHEN EXISTS (SELECT 1 ") + proposta +
           QStringLiteral(" AND PR.VAUN1 <> 0 AND PR.STATUS = 'C' AND PR.ITEMLANCE = 'S') THEN 2 "
                          "WHEN EXISTS (SELECT 1 ") +
           proposta +
           QStringLiteral(" AND PR.VAUN1 <> 0 AND PR.STATUS = 'C' AND COALESCE(PR.ITEMLANCE, '') <> 'S') THEN 3 "
                          "WHEN EXISTS (SELECT 1 ") +
           proposta +
           QStringLiteral(" AND PR.VAUN1 <> 0 AND PR.STATUS = 'D') THEN 5 ELSE 4 END AS TIPO, "
                          "CASE WHEN COALESCE(S.STATUS, '') IN ('A', '') AND COALESCE(S.HABILITADO, '') IN ('S', '') "
                          "AND COALESCE(S.INABILITADO, '') IN ('N', '') AND ((NOT EXISTS (SELECT 1 FROM CADPRO B "
                          "WHERE B.NUMLIC = S.NUMLIC) AND EXISTS (SELECT 1 FROM CADPRO_FINAL X WHERE ") +
           vencedor + QStringLiteral(")) OR EXISTS (SELECT 1 FROM CADPRO X WHERE ") + vencedor +
           QStringLiteral(")) THEN 1 ELSE 0 END AS VENCEDOR FROM CADPRO_STATUS ST "
                          "INNER JOIN PROLICS S ON S.NUMLIC = ST.NUMLIC AND S.SESSAO = ST.SESSAO "
                          "INNER JOIN DESFOR F ON F.CODIF = S.CODIF "
                          "WHERE ST.NUMLIC = :NUMLIC AND ST.SESSAO = (SELECT MAX(SS.SESSAO) FROM CADLIC_SESSAO SS "
                          "WHERE SS.NUMLIC = ST.NUMLIC) AND COALESCE(S.STATUS, '') IN ('A', '') "
                          "AND (EXISTS (SELECT 1 ") +
           lance + QStringLiteral(") OR EXISTS (SELECT 1 ") + proposta +
           QStringLiteral(")) ORDER BY ST.ITEMP, TIPO DESC, PRECO, QUANTIDADE");
}

void planilhaCotacao(GeracaoMensal &g, const LicitacaoPlanilha &l, const QString &pasta, const QString &processo)
{
    Planilha p(g, pasta, planilhas::Cotacao.toString() + processo + QStringLiteral(".xlsx"));
    if (!p.ativa())
        return;
    data::SqlQuery &linhas = p.abre(montaSqlCotacao(), l);
    if (p.vazia(linhas))
        return;
    // Read while the query still stands on its first row, since the headings are written before
    // the loop.
    const bool comLote = !linhas.fieldByName(QStringLiteral("LOTELIC")).asString().trimmed().isEmpty();
    using F = FormatoCelula;
    std::vector<std::pair<QString, FormatoCelula>> titulos{{QStringLiteral("Participante"), F::Texto},
                                                           {QStringLiteral("PrecoUnitario"), F::Valor},
                                                           {QStringLiteral("Situacao"), F::Texto}};
    // With lots, column 4 is the lot and the item moves to column 5; without them the item takes
    // column 4.
    if (comLote) {
        titulos.push_back({QStringLiteral("Número Lote"), F::Inteiro});
        titulos.push_back({QStringLiteral("Número Item"), F::Inteiro});
    } else {
        titulos.push_back({QStringLiteral("Número Item"), F::Inteiro});
    }
    p.titulos(titulos);
    int linha = 1;
    for (; !linhas.eof(); linhas.next()) {
        ++linha;
        PlanilhaXlsx &x = p.pasta();
        x.texto(linha, 1, digitos(linhas.fieldByName(QStringLiteral("INSMF")).asString()));
        x.numero(linha, 2, linhas.fieldByName(QStringLiteral("PRECO")).asFloat());
        const int tipo = linhas.fieldByName(QStringLiteral("TIPO")).asInteger();
        const bool vencedor = linhas.fieldByName(QStringLiteral("VENCEDOR")).asInteger() == 1;
        // Winning comes first: a winner is "3" whatever its type. Otherwise types 1 to 3, a valid
        // bid or an accepted nonzero proposal, give "1", and types 4 and 5 give "2".
        x.texto(linha, 3, vencedor ? QStringLiteral("3") : tipo <= 3 ? QStringLiteral("1") : QStringLiteral("2"));
        const qint64 item = linhas.fieldByName(QStringLiteral("ITEMP")).asInteger();
        qint64 lote = 0;
        if (numeroDoLote(linhas.fieldByName(QStringLiteral("LOTELIC")).asString(), lote)) {
            x.inteiro(linha, 4, lote);
            x.inteiro(linha, 5, item);
        } else {
            x.inteiro(linha, 4, item);
        }
    }
    p.conclui(linha - 1);
}

// CADPRO can hold several rows per tender, and DISTINCT folds them back into one. The two MODLIC
// conditions split the tenders into separate groups; a null MODLIC meets neither. No parameter
// values are passed here, so :EMPRESA, :INICIO and :FIM must be supplied by AbreConsulta.
std::vector<LicitacaoPlanilha> selecionaLicitacoes(GeracaoMensal &g, bool dispensas)
{
    const ContextoGeracao &c = g.contexto();
    const QString destino = c.condicaoDestino(QStringLiteral("C"));
    data::SqlQuery &q = g.AbreConsulta(
        QStringLiteral("SELECT DISTINCT A.NUMLIC, A.PROCLIC, C.EMPRESA, A.DISCR7 FROM CADLIC A "
                       "INNER JOIN CADPRO B ON B.NUMLIC = A.NUMLIC INNER JOIN CENTROCUSTO C ON C.CODCCUSTO = "
                       "B.CODCCUSTO WHERE C.EMPRESA = :EMPRESA") +
            destino +
            (dispensas ? QStringLiteral(" AND A.MODLIC IN ('DIS1', 'INE9')")
                       : QStringLiteral(" AND A.MODLIC NOT IN ('DIS1', 'INE9')")) +
            QStringLiteral(" AND A.DTADJ IS NOT NULL AND A.DTHOM BETWEEN :INICIO AND :FIM ORDER BY A.NUMLIC"),
        {});
    // All rows are copied and the query closed before the caller opens the queries of each tender
    // through the same object.
    std::vector<LicitacaoPlanilha> r;
    for (; !q.eof(); q.next()) {
        const QVariant numero = q.fieldByName(QStringLiteral("NUMLIC")).value();
        r.push_back({numero.isNull() ? QVariant(-1) : numero, q.fieldByName(QStringLiteral("PROCLIC")).asString(),
                     q.fieldByName(QStringLiteral("EMPRESA")).asString(),
                     q.fieldByName(QStringLiteral("DISCR7")).asString()});
    }
    q.close();
    return r;
}

// Creates missing parent folders too and succeeds if the folder is already there. The returned
// path ends in a separator, which callers count on when they append a name. A failure throws, and
// nothing here catches it, so the remaining tenders are not visited.
QString criaPasta(const QString &pasta)
{
    if (!QDir().mkpath(pasta))
        throw Erro(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pasta));
    return pasta + QDir::separator();
}

// The folder of one tender: "Licitacao_" and its cleaned process number,
// with a suffix when that folder holds another tender's workbooks (two
// numbers that clean to the same text). A small file in each folder names
// the tender it belongs to.
QString pastaDaLicitacao(const QString &pastaEntidade, const QString &processo, const QVariant &numlic)
{
    const QString marca = QStringLiteral("KVOQZ_LICITACAO.INI");
    const QString dono = numlic.toString();
    // Tries the plain name, then "_2", "_3" and so on. If "12/2024" and "12:2024" are different
    // tenders, both clean to "12_2024": the first gets Licitacao_12_2024 and the second
    // Licitacao_12_2024_2. A later run finds the same number in the marker and returns to the same
    // folder.
    for (int n = 1;; ++n) {
        const QString pasta = criaPasta(pastaEntidade + QStringLiteral("Licitacao_") + processo +
                                        (n > 1 ? u'_' + QString::number(n) : QString()));
        const QString atual = IniFile::read(pasta + marca, u"LICITACAO", u"NUMLIC");
        if (atual == dono)
            return pasta;
        // An empty answer means nobody has claimed the folder, even if it existed before. The
        // claim is written before the folder is handed out; if it cannot be saved, the run stops,
        // because the next tender with this name would take the folder too.
        if (atual.isEmpty()) {
            if (!IniFile::write(pasta + marca, u"LICITACAO", u"NUMLIC", dono))
                throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(pasta + marca));
            return pasta;
        }
    }
}

// Handles the tenders one after another. The stop flag is looked at between tenders, so one
// already begun still goes through all its workbooks.
void geraGrupo(GeracaoMensal &g, bool dispensas)
{
    for (const LicitacaoPlanilha &l : selecionaLicitacoes(g, dispensas)) {
        // A stop leaves the tenders not yet visited alone, folders included.
        if (g._Parar)
            return;
        // Lots only when every item of the tender belongs to one.
        bool porLote = julgamentoPorLote(l.julgamento);
        // The query looks for one item with a blank lot; finding none keeps the report by lot. It
        // runs only for the judgement types that allow lots.
        if (porLote)
            porLote = g.AbreConsulta(QStringLiteral("SELECT FIRST 1 1 FROM CADPROLIC X WHERE X.NUMLIC = :NUMLIC "
                                                    "AND COALESCE(TRIM(X.LOTELIC), '') = ''"),
                                     {{QStringLiteral("NUMLIC"), l.numlic}})
                          .eof();
        // replace() changes the string in place, so it works on a copy and l.proclic keeps its
        // slashes for the error messages. The workbook names use this text without the folder's
        // suffix.
        const QString processo = parteDeNome(QString(l.proclic).replace(u'/', u'_'));
        // _EdCaminho is joined directly to the folder name, so it has to end in a separator
        // already.
        const QString pastaEntidade =
            criaPasta(g.contexto().filtro._EdCaminho + QStringLiteral("Entidade_") + parteDeNome(l.empresa));
        const QString pasta = pastaDaLicitacao(pastaEntidade, processo, l.numlic);
        // This group gets the items workbook alone; the other also gets participants and
        // quotations.
        if (dispensas) {
            planilhaItens(g, l, pasta, planilhas::ItensDispensa.toString(), porLote, processo);
        } else {
            planilhaItens(g, l, pasta, planilhas::ItensLicitacao.toString(), porLote, processo);
            planilhaParticipantes(g, l, pasta, processo);
            planilhaCotacao(g, l, pasta, processo);
        }
    }
}

} // namespace

// The two outputs are ticked independently, so both groups, one or neither may run.
void geraPlanilhasLicitacoes(GeracaoMensal &g)
{
    if (g.contexto().marcado(u"Licitaca.txt"))
        geraGrupo(g, false);
    if (g.contexto().marcado(u"Dispensa.TXT"))
        geraGrupo(g, true);
}

} // namespace kvo::filegen
