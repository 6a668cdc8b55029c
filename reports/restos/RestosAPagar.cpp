/*
 * Reads the carried-over commitments with their payments and annulments from the database and
 * works out what each one still owes. The user's options become two SQL filters; the first query
 * makes the rows, and the later ones add their amounts to those rows through m_porEmpenho, which
 * maps a commitment to its positions in m_linhas. Rows must therefore keep their places until the
 * last query is read. The totals are derived after that, and only then are unwanted rows dropped.
 * The report and the sorting read the finished rows by field name through the functions that
 * leitor returns.
 */
#include "reports/restos/RestosAPagar.h"

#include "core/Erro.h"
#include "core/data/Connection.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kvo::restos {

namespace {

// Carried-over commitments sit on sheets of this balance account.
constexpr auto Balco3211 = "DESDIS.BALCO LIKE '3211%'";

// Null, invalid and unreadable values all count as zero, so the sums never have to test for them.
// A value that already is a Decimal is taken as it is, without a detour through text.
Decimal decimal(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.canConvert<Decimal>() && v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    return Decimal::parse(v.toString()).value_or(Decimal{});
}

// Trimming lets flags such as EXTRA and RPROC be compared with "S" or "N" even when the column
// pads them with blanks.
QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// An equality condition on a column for a non-blank text; the text itself
// (not trimmed) is the value.
void igual(FiltroSql &f, const QString &coluna, const QString &valor, const QString &nome,
           const QString &operador = u"="_s)
{
    if (valor.trimmed().isEmpty())
        return;
    // The name goes both into the text and into the parameter list: column DESCON.CONTA with name
    // CCONTA gives "DESCON.CONTA = :CCONTA". Names must differ among all filters that meet in one
    // statement.
    FiltroSql c;
    c.condicao = coluna + u' ' + operador + u" :"_s + nome;
    c.parametros.append({nome, valor});
    f.junta(c);
}

// Appends " AND <condition>" when there is one.
QString e(const FiltroSql &f)
{
    return f.vazio() ? QString() : u" AND "_s + f.condicao;
}

// Needed for each query whose text contains the condition of this filter, or its parameters stay
// unset.
void vincula(data::SqlQuery &q, const FiltroSql &f)
{
    f.vincula(q.params());
}

// A masked code edit holds a code only when some digit was typed (its bare
// mask is points and blanks).
bool temDigito(const QString &t)
{
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// Turns a month from 1 to 12 into an index from 0 to 11, so 3 gives 2. Null converts to 0 and,
// like any number out of range, gives -1, which callers test before using the index.
int mes(const QVariant &v)
{
    const int m = v.toInt();
    return m >= 1 && m <= 12 ? m - 1 : -1;
}

} // namespace

// Only months that received an amount are stored; a missing one reads as zero.
Decimal Meses::operator[](size_t mes) const
{
    for (const auto &[m, valor] : m_valores)
        if (m == mes)
            return valor;
    return {};
}

// Keeps at most one entry for a month, which the reading operator relies on: it returns the first
// match and does not add up.
void Meses::soma(size_t mes, const Decimal &valor)
{
    for (auto &[m, v] : m_valores)
        if (m == mes) {
            v += valor;
            return;
        }
    m_valores.emplace_back(quint8(mes), Decimal{} + valor);
}

// Returns a position counted from 1, because 0 stands for a null column. The first text stored
// gets 1, a second different one gets 2, and storing the first again returns 1.
quint32 TabelaTextos::guarda(const QString &texto)
{
    const auto it = posicoes.constFind(texto);
    if (it != posicoes.constEnd())
        return *it;
    textos.push_back(texto);
    // Taken after the push, so the size is already the position counted from 1.
    const quint32 p = quint32(textos.size());
    posicoes.insert(texto, p);
    return p;
}

// A row without a table, a field the table does not know and a null column all give an invalid
// QVariant, so a caller cannot tell them apart.
QVariant TextosLinha::value(const QString &campo) const
{
    if (!m_tabela)
        return {};
    const auto it = m_tabela->campos.constFind(campo);
    if (it == m_tabela->campos.constEnd())
        return {};
    const quint32 p = m_posicoes[size_t(*it)];
    return p == 0 ? QVariant() : QVariant(m_tabela->textos[p - 1]);
}

// Returns the order as positions into linhas and leaves the rows themselves alone; the caller
// moves them. The keys of all rows are read once beforehand, so a comparison only looks at ready
// numbers or texts.
std::vector<size_t> ordemDasLinhas(const std::vector<LinhaResto> &linhas, const QStringList &campos,
                                   const std::function<bool(const QString &)> &numerico)
{
    struct Chave
    {
        qlonglong numero = 0;
        QString texto;
    };
    const size_t n = linhas.size(), k = size_t(campos.size());
    std::vector<char> numeros;
    // One flat table: the key of row i for field j is at i * k + j. With three fields, field 1 of
    // row 2 is at 2 * 3 + 1 = 7.
    std::vector<Chave> chaves(n * k);
    for (size_t j = 0; j < k; ++j) {
        const QString &campo = campos[qsizetype(j)];
        const AnaliseRestos::Leitor leitor = AnaliseRestos::leitor(campo);
        numeros.push_back(numerico(campo));
        for (size_t i = 0; i < n; ++i) {
            const QVariant v = leitor(linhas[i]);
            Chave &c = chaves[i * k + j];
            // A null value becomes 0 or an empty text here, so it sorts before positive numbers
            // and before any other text.
            if (numeros[j])
                c.numero = v.toLongLong();
            else
                c.texto = v.toString();
        }
    }
    std::vector<size_t> pos(n);
    for (size_t i = 0; i < n; ++i)
        pos[i] = i;
    // Rows with equal keys keep the order they had. A sort for the groups thus leaves the natural
    // order of leEmpenhos standing inside ties.
    std::stable_sort(pos.begin(), pos.end(), [&](size_t a, size_t b) {
        for (size_t j = 0; j < k; ++j) {
            const Chave &x = chaves[a * k + j], &y = chaves[b * k + j];
            // Texts are compared by character code, not by the rules of a language: capitals come
            // before small letters, and "Á" comes after "Z".
            const int r =
                numeros[j] ? (x.numero < y.numero ? -1 : (x.numero > y.numero ? 1 : 0)) : x.texto.compare(y.texto);
            // The first field that differs decides; later fields count only while all earlier ones
            // are equal.
            if (r != 0)
                return r < 0;
        }
        return false;
    });
    return pos;
}

// The position is the month index used by Meses, and leitor cuts exactly three characters off a
// field name to look here. Both the order and the length of these texts matter.
const QStringList &sufixosMeses()
{
    static const QStringList s{u"JAN"_s, u"FEV"_s, u"MAR"_s, u"ABR"_s, u"MAI"_s, u"JUN"_s,
                               u"JUL"_s, u"AGO"_s, u"SET"_s, u"OUT"_s, u"NOV"_s, u"DEZ"_s};
    return s;
}

// An untouched date edit, with nothing but slashes, underscores and blanks, gives an invalid QDate
// that callers take as "no date". Anything else must be a full, real date: a day typed without
// month and year, or 31/02, throws an Erro naming the field.
QDate dataDigitada(const QString &texto, const QString &campo)
{
    QString t = texto;
    t.remove(u'/').remove(u'_');
    if (t.trimmed().isEmpty())
        return {};
    // Parses the text as typed; the stripped copy served only to see whether anything was entered.
    const QDate d = QDate::fromString(texto.trimmed(), u"dd/MM/yyyy"_s);
    if (!d.isValid())
        throw Erro(u"'%1' não é uma data válida (%2)."_s.arg(texto.trimmed(), campo));
    return d;
}

// Builds two filters: empenho, on commitments and their sheets, goes into every query on
// commitments, while conta, on the paying account, goes only into the payments query. What the
// user typed is passed as parameters, and a bad date or fund code throws.
CondicoesRestos montaCondicoes(const OpcoesRestos &o)
{
    CondicoesRestos c;
    FiltroSql &f = c.empenho;
    // With both options the condition is (DESDIS.EXTRA = 'N' OR (DESDIS.BALCO LIKE '3211%' AND
    // DESDIS.EXTRA = 'S')); the outer brackets keep the OR together when other conditions follow
    // with AND. With neither option nothing is added and sheets of both kinds pass.
    if (o.orcamentaria || o.restos) {
        QStringList alternativas;
        if (o.orcamentaria)
            alternativas << u"DESDIS.EXTRA = 'N'"_s;
        if (o.restos)
            alternativas << u"(DESDIS.BALCO LIKE '3211%' AND DESDIS.EXTRA = 'S')"_s;
        f.junta({u"("_s + alternativas.join(u" OR "_s) + u")"_s, {}});
    }
    // Both limits of the period are inclusive, and a blank one leaves that side open.
    if (const QDate d = dataDigitada(o.dataInicial, u"Empenhos do Período De"_s); d.isValid())
        f.junta({u"DESPES.DATAE >= :DATAINICIAL"_s, {{u"DATAINICIAL"_s, d}}});
    if (const QDate d = dataDigitada(o.dataFinal, u"Empenhos do Período Até"_s); d.isValid())
        f.junta({u"DESPES.DATAE <= :DATAFINAL"_s, {{u"DATAFINAL"_s, d}}});
    f.junta(FiltroCheckListBox(o.tiposFicha, u"COALESCE(DESPES.TIPO, DESDIS.TIPO)"_s, u"ens"_s));
    f.junta(FiltroCheckListBox(o.gruposDespesa, u"COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 3 FOR 1), DESDIS.GRUPO)"_s,
                               u"grp"_s));
    f.junta(o.entidade);
    // 1 keeps only modality 91 and 2 keeps the others; any other value sets no condition. With 2 a
    // null MODALIDADE drops out as well, because SQL does not count null as different.
    if (o.intraOrcamentario == 1)
        f.junta({u"DESPES.MODALIDADE = '91'"_s, {}});
    else if (o.intraOrcamentario == 2)
        f.junta({u"DESPES.MODALIDADE <> '91'"_s, {}});
    f.junta(FiltroCheckListBox(o.tiposEmpenho, u"DESPES.TPEM"_s, u"tpem"_s));
    // LIKE without an added % matches the whole value, unless the user types a wildcard.
    igual(f, u"DESPES.VINGRUPO"_s, o.vinGrupo, u"VINGRUPO"_s, u"LIKE"_s);
    // The fund is compared as an integer, so text that is no number is refused with an Erro rather
    // than ignored.
    if (!o.fundo.trimmed().isEmpty()) {
        bool ok = false;
        const int fundo = o.fundo.trimmed().toInt(&ok);
        if (!ok)
            throw Erro(u"'%1' não é um código de fundo válido."_s.arg(o.fundo.trimmed()));
        f.junta({u"DESDIS.FUNDO = :FUNDO"_s, {{u"FUNDO"_s, fundo}}});
    }
    igual(f, u"DESPES.VINCODIGO"_s, o.vinCodigo, u"VINCODIGO"_s, u"LIKE"_s);
    // The source codes of the commitment win over those of the sheet. leEmpenhos picks FONGRUPO,
    // FONCODIGO and FONRO in the same way, so the filter works on the values the report shows;
    // change both together.
    igual(f, u"COALESCE(DESPES.FRI, DESDIS.FONINDUSO)"_s, o.fonteIduso, u"FRI"_s);
    igual(f, u"COALESCE(DESPES.FRG, DESDIS.FONGRUPO)"_s, o.fonteGrupo, u"FRG"_s);
    igual(f, u"COALESCE(DESPES.FRC, DESDIS.FONCODIGO)"_s, o.fonteCodigo, u"FRC"_s);
    igual(f, u"COALESCE(DESPES.FONRO, DESDIS.FONRO)"_s, o.fonteDetalhe, u"FONRO"_s);
    // The underscores of the mask have to go, because LIKE takes "_" as any one character. The
    // rest is matched as a beginning: "01____" becomes "01%" and finds each code under 01.
    const QString local = QString(o.local).remove(u'_').trimmed();
    if (!local.isEmpty())
        f.junta({u"COALESCE(DESPES.CODLO_ANT, DESDIS.CODLO) LIKE :LOCAL"_s, {{u"LOCAL"_s, local + u'%'}}});
    // The functional and category codes match as typed, points and blanks
    // included: a code typed in part matches only a code with blanks there.
    const QString funcional = QString(o.funcional).replace(u'_', u' ');
    // Underscores were turned into blanks for the same LIKE reason. Without a digit the text is
    // the bare mask and sets no condition.
    if (temDigito(funcional))
        f.junta({u"COALESCE(DESPES.CFPRO_ANT, DESDIS.CFPRO) LIKE :FUNCIONAL"_s, {{u"FUNCIONAL"_s, funcional}}});
    const QString categoria = QString(o.categoria).replace(u'_', u' ');
    if (temDigito(categoria))
        f.junta({u"COALESCE(DESPES.CATEC_ANT, DESPES.CATEC) LIKE :CATEGORIA"_s, {{u"CATEGORIA"_s, categoria}}});

    // The parameter names start with C because the payments query also carries the commitment
    // filter, which may already hold VINGRUPO, VINCODIGO or FONRO.
    FiltroSql &k = c.conta;
    igual(k, u"DESCON_DETALHE.FONINDUSO"_s, o.contaIduso, u"CFONINDUSO"_s);
    igual(k, u"DESCON_DETALHE.FONGRUPO"_s, o.contaGrupo, u"CFONGRUPO"_s);
    igual(k, u"DESCON_DETALHE.FONCODIGO"_s, o.contaCodigo, u"CFONCODIGO"_s);
    igual(k, u"DESCON_DETALHE.FONRO"_s, o.contaDetalhe, u"CFONRO"_s);
    igual(k, u"DESCON_DETALHE.VINGRUPO"_s, o.contaVinGrupo, u"CVINGRUPO"_s);
    igual(k, u"DESCON_DETALHE.VINCODIGO"_s, o.contaVinCodigo, u"CVINCODIGO"_s);
    igual(k, u"DESCON.CONTA"_s, o.conta, u"CCONTA"_s);
    return c;
}

AnaliseRestos::AnaliseRestos(data::Connection *conexao)
    : m_conexao(conexao)
{}

void AnaliseRestos::executa(const OpcoesRestos &opcoes)
{
    // Clears what an earlier run left, so the object can be run again. After a full run
    // m_consultas is 6 and m_registro has 5 entries, since the lookup of the exercise below is
    // counted but not recorded.
    m_linhas.clear();
    m_porEmpenho.clear();
    m_consultas = 0;
    m_registro.clear();
    // Built before the first query, so a wrong period date or fund code stops the run without
    // touching the database. The position date is checked only further down.
    const CondicoesRestos c = montaCondicoes(opcoes);
    const QString mexer = texto(m_conexao->selectValue(u"SELECT FIRST 1 MEXER FROM CADCLI"_s, {}));
    ++m_consultas;
    bool ok = false;
    m_exercicio = mexer.toInt(&ok);
    if (!ok)
        throw Erro(u"O exercício '%1' do cadastro do cliente não é um ano válido."_s.arg(mexer));
    m_janeiro = QDate(m_exercicio, 1, 1);
    // A blank position date means the last day of the exercise.
    m_referencia = dataDigitada(opcoes.posicao, u"Posição em"_s);
    if (!m_referencia.isValid())
        m_referencia = QDate(m_exercicio, 12, 31);

    // This order is fixed: leEmpenhos creates the rows and their index, and the two readers after
    // it skip any commitment not found there.
    leEmpenhos(c);
    leSituacao(c);
    lePagamentos(c);

    // Needs the sums of all three readers, so it cannot run earlier.
    for (LinhaResto &l : m_linhas)
        calcula(l);
    // Comes after calcula because the test looks at the paid amounts set there. Erasing shifts the
    // rows, so the positions in m_porEmpenho hold only up to this point.
    if (opcoes.soPagamentos || opcoes.soAnulacoes)
        std::erase_if(m_linhas,
                      [&](const LinhaResto &l) { return excluida(l, opcoes.soPagamentos, opcoes.soAnulacoes); });
}

// One statement with three branches, told apart by RAMO. Branch 1 takes commitments of earlier
// years with the balance they had on January 1; branches 2 and 3 take those of the exercise with
// their processed and unprocessed amounts at the position date, on 3211 sheets and on other budget
// sheets. The columns are the same text in all three, with only the amounts, the branch number and
// the date of the procedure filled in.
void AnaliseRestos::leEmpenhos(const CondicoesRestos &c)
{
    // Codes of the year the commitment was made, else the sheet's.
    const QString colunas =
        u"SELECT A.PKEMP, DESPES.NEMPG, DESDIS.EMPRESA, DESPES.FICHA, COALESCE(DESPES.FONRO, DESDIS.FONRO) FONRO, "
        "F.NOME, EXTRACT(YEAR FROM DESPES.DATAE) ANO_RESTO, EXTRACT(MONTH FROM DESPES.DATAE) MES, DESDIS.EXTRA, "
        "%1 SALDOANT, %2 PROCESSADO, %3 NPROCESSADO, %4 RAMO, "
        "COALESCE(DESPES.FRG, DESDIS.FONGRUPO) FONGRUPO, DESPES.VINGRUPO, DESPES.VINCODIGO, "
        "COALESCE(DESPES.FRC, DESDIS.FONCODIGO) FONCODIGO, FG.FONGRUPODESC, VG.VINGRUPONOME, VC.VINCODIGONOME, "
        "COALESCE(FC.FONCODIGODESC, 'Indefinido') FONCODIGODESC, "
        "COALESCE(DESPES.CATEC_ANT, DESDIS.CATEC) CATEG_ECON, COALESCE(DESPES.CFPRO_ANT, DESDIS.CFPRO) FUNC_PROG, "
        "COALESCE(DESPES.CODLO_ANT, DESDIS.CODLO) CODLOCAL, "
        "COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 1 FOR 2), DESDIS.FUNCAO) FUNCAO, "
        "COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 4 FOR 3), DESDIS.SUBFUNCAO) SUBFUNCAO, "
        "COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 8 FOR 4), DESDIS.PROGRAMA) PROGRAMA, "
        "COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 13 FOR 4), DESDIS.PROJATIV) PROJATIV, "
        "COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 1 FOR 1), DESDIS.CATEGORIA) CATEGORIA, "
        "COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 3 FOR 1), DESDIS.GRUPO) GRUPO, "
        "COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2), DESDIS.MODALIDADE) MODALIDADE, "
        "COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 8 FOR 2), DESDIS.ELEMENTO) ELEMENTO, "
        "SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 2) PODER, SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 4) ORGAO, "
        "SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 6) UNIDADE, DESDIS.CATEC, DESDIS.CFPRO, "
        "TE.NOME EMPRESANOME, FG.FONGRUPODESC FONGRUPONOME, FC.FONCODIGODESC FONCODIGONOME, "
        "FR.DESCRICAO FONRONOME, TCA.NOME CATEGORIANOME, TGR.NOME GRUPONOME, TMO.NOME MODALIDADENOME, "
        "TEL.NOME ELEMENTONOME, TCT.NOME CATECNOME, TPO.NOME PODERNOME, TOR.NOME ORGAONOME, TUN.NOME UNIDADENOME, "
        "TFU.NOME FUNCAONOME, TSF.NOME SUBFUNCAONOME, TPR.NOME PROGRAMANOME, TPA.NOME PROJATIVNOME, "
        "TAC.NOME CFPRONOME "
        "FROM CALCULA_APAGAR(%5) A "
        "JOIN DESPES ON DESPES.PKEMP = A.PKEMP "
        "JOIN DESFOR F ON F.CODIF = DESPES.CODIF "
        "JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
        "JOIN VINCODIGO VC ON VC.VINCODIGO = DESPES.VINCODIGO AND VC.VINGRUPO = DESPES.VINGRUPO "
        "JOIN VINGRUPO VG ON VG.VINGRUPO = DESPES.VINGRUPO "
        "LEFT JOIN TABEMPRESA TE ON TE.EMPRESA = DESDIS.EMPRESA "
        "LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = COALESCE(DESPES.FRG, DESDIS.FONGRUPO) "
        "LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = COALESCE(DESPES.FRC, DESDIS.FONCODIGO) "
        "LEFT JOIN FONRO FR ON FR.FONRO = COALESCE(DESPES.FONRO, DESDIS.FONRO) "
        "LEFT JOIN TABCATEGORIA TCA ON TCA.CATEGORIA = COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 1 FOR 1), "
        "DESDIS.CATEGORIA) "
        "LEFT JOIN TABGRUPO TGR ON TGR.GRUPO = COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 3 FOR 1), DESDIS.GRUPO) "
        "LEFT JOIN TABMODALIDADE TMO ON TMO.MODALIDADE = COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2), "
        "DESDIS.MODALIDADE) "
        "LEFT JOIN TABELEMENTO TEL ON TEL.ELEMENTO = COALESCE(SUBSTRING(DESPES.CATEC_ANT FROM 8 FOR 2), "
        "DESDIS.ELEMENTO) "
        "LEFT JOIN TABCATEC TCT ON TCT.CATEC = DESPES.CATEC "
        "LEFT JOIN TABPODER TPO ON TPO.PODER = SUBSTRING(COALESCE(DESPES.CODLO_ANT, DESDIS.CODLO) FROM 1 FOR 2) "
        "LEFT JOIN TABORGAO TOR ON TOR.PODER || TOR.ORGAO = SUBSTRING(COALESCE(DESPES.CODLO_ANT, DESDIS.CODLO) "
        "FROM 1 FOR 4) "
        "LEFT JOIN TABUNIDADE TUN ON TUN.PODER || TUN.ORGAO || TUN.UNIDADE = "
        "COALESCE(SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 6), DESDIS.CODLO) "
        "LEFT JOIN TABFUNCAO TFU ON TFU.FUNCAO = COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 1 FOR 2), DESDIS.FUNCAO) "
        "LEFT JOIN TABSUBFUNCAO TSF ON TSF.SUBFUNCAO = COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 4 FOR 3), "
        "DESDIS.SUBFUNCAO) "
        "LEFT JOIN TABPROGRAMA TPR ON TPR.PROGRAMA = COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 8 FOR 4), "
        "DESDIS.PROGRAMA) "
        "LEFT JOIN TABPROJATIV TPA ON TPA.PROJATIV = COALESCE(SUBSTRING(DESPES.CFPRO_ANT FROM 13 FOR 4), "
        "DESDIS.PROJATIV) "
        "LEFT JOIN TABACAO TAC ON TAC.PROJATIV = DESDIS.PROJATIV AND TAC.ACAO = DESDIS.ACAO "
        "WHERE "_s;
    // Goes into each branch but is bound once, since the parameters are named. In the third branch
    // COALESCE turns a null BALCO into an empty text; without it NOT LIKE would yield null and
    // lose the sheet.
    const QString cond = e(c.empenho);
    // A commitment of the exercise on a "3211" sheet marked budgetary is
    // taken by the second branch only, so it is counted once.
    const QString sql = colunas.arg(u"A.APAGAR"_s, u"0"_s, u"0"_s, u"1"_s, u":JAN1"_s) + QLatin1StringView(Balco3211) +
                        u" AND EXTRACT(YEAR FROM DESPES.DATAE) < :EXERCICIO"_s + cond + u" UNION ALL "_s +
                        colunas.arg(u"0"_s, u"A.PROCESSADO"_s, u"A.NPROCESSADO"_s, u"2"_s, u":REFSEGUINTE"_s) +
                        QLatin1StringView(Balco3211) + u" AND EXTRACT(YEAR FROM DESPES.DATAE) = :EXERCICIO"_s + cond +
                        u" UNION ALL "_s +
                        colunas.arg(u"0"_s, u"A.PROCESSADO"_s, u"A.NPROCESSADO"_s, u"3"_s, u":REFSEGUINTE"_s) +
                        u"EXTRACT(YEAR FROM DESPES.DATAE) = :EXERCICIO AND DESDIS.EXTRA = 'N' "
                        "AND COALESCE(DESDIS.BALCO, '') NOT LIKE '3211%'"_s +
                        cond;
    data::SqlQuery q(m_conexao, sql);
    // The procedure counts what happened before its date: the day after the
    // position date takes the position date in, as the other amounts do.
    q.setParam(u"JAN1"_s, m_janeiro)
        .setParam(u"REFSEGUINTE"_s, m_referencia.addDays(1))
        .setParam(u"EXERCICIO"_s, m_exercicio);
    vincula(q, c.empenho);
    q.open();
    ++m_consultas;
    m_registro.push_back({q.sql(), q.params()});
    // These columns go into members of the row or, like NOME, are handled on their own; the
    // remaining ones are kept as texts under their column name.
    static const QStringList fixos{u"PKEMP"_s,      u"MES"_s,         u"EXTRA"_s, u"SALDOANT"_s,
                                   u"PROCESSADO"_s, u"NPROCESSADO"_s, u"RAMO"_s,  u"NOME"_s};
    // Columns by position, read once per row.
    QList<QPair<QString, int>> textos;
    const auto &resultado = q.columns();
    for (int i = 0; i < resultado.size(); ++i)
        if (!fixos.contains(resultado[i].name))
            textos.append({resultado[i].name, i});
    auto coluna = [&](const QString &nome) {
        for (int i = 0; i < resultado.size(); ++i)
            if (resultado[i].name == nome)
                return i;
        return -1;
    };
    // The texts of the rows, each distinct one kept once.
    auto tabela = std::make_shared<TabelaTextos>();
    // A field's number must equal its place in textos, because the loop below fills posicoes by
    // that place. This needs distinct column names in the SELECT: a repeated name would not
    // enlarge the hash, and all later fields would be off by one.
    for (const auto &[nome, i] : textos)
        tabela->campos.insert(nome, int(tabela->campos.size()));
    // The two name fields take the last two numbers, textos.size() and the one after it, where the
    // row loop writes them.
    tabela->campos.insert(u"NOME"_s, int(tabela->campos.size()));
    tabela->campos.insert(u"FORNECEDORNOME"_s, int(tabela->campos.size()));
    const int cPkemp = coluna(u"PKEMP"_s), cNempg = coluna(u"NEMPG"_s), cRamo = coluna(u"RAMO"_s),
              cExtra = coluna(u"EXTRA"_s), cMes = coluna(u"MES"_s), cSaldoAnt = coluna(u"SALDOANT"_s),
              cProcessado = coluna(u"PROCESSADO"_s), cNProcessado = coluna(u"NPROCESSADO"_s), cNome = coluna(u"NOME"_s);
    for (; !q.eof(); q.next()) {
        LinhaResto l;
        l.pkemp = q.value(cPkemp).toInt();
        l.nempg = q.value(cNempg).toInt();
        l.ramo = q.value(cRamo).toInt();
        l.extra = texto(q.value(cExtra)) == u"S"_s;
        // Keeps mesEmpenho - 1 a valid month index even if the month is null or out of range; a
        // null month counts as January.
        l.mesEmpenho = std::clamp(q.value(cMes).toInt(), 1, 12);
        l.saldoAnt = decimal(q.value(cSaldoAnt));
        l.processado = decimal(q.value(cProcessado));
        l.nprocessado = decimal(q.value(cNProcessado));
        std::vector<quint32> posicoes(size_t(tabela->campos.size()));
        for (qsizetype k = 0; k < textos.size(); ++k) {
            const QVariant v = q.value(textos[k].second);
            // 0 marks a null column, while a blank text is stored like any other and gets a
            // position of its own.
            posicoes[size_t(k)] = v.isNull() ? 0 : tabela->guarda(v.toString().trimmed());
        }
        // The supplier's name is never null: both its fields share it.
        posicoes[size_t(textos.size())] = posicoes[size_t(textos.size()) + 1] = tabela->guarda(texto(q.value(cNome)));
        l.campos = TextosLinha(tabela, std::move(posicoes));
        // A commitment can come back in more than one row, hence a list of positions for each.
        m_porEmpenho[l.pkemp].append(int(m_linhas.size()));
        m_linhas.push_back(std::move(l));
    }
    // The natural order of the report.
    static const QStringList ordem{u"FICHA"_s,    u"CATEG_ECON"_s, u"FUNC_PROG"_s,
                                   u"CODLOCAL"_s, u"VINCODIGO"_s,  u"FONGRUPODESC"_s};
    const std::vector<size_t> pos = ordemDasLinhas(m_linhas, ordem, [](const QString &c) { return c == u"FICHA"_s; });
    std::vector<LinhaResto> ordenadas;
    ordenadas.reserve(m_linhas.size());
    // The sort changes the positions, so the index is rebuilt to match the new order; leSituacao
    // and lePagamentos write through it.
    m_porEmpenho.clear();
    for (const size_t p : pos) {
        // The size before the push is the place the row is about to take, and pkemp is read before
        // the row is moved away.
        m_porEmpenho[m_linhas[p].pkemp].append(int(ordenadas.size()));
        ordenadas.push_back(std::move(m_linhas[p]));
    }
    m_linhas = std::move(ordenadas);
    // Enrolments by the month of the commitment's date, budget sheets only;
    // a commitment returned twice gives its month to the first row.
    QSet<int> vistos;
    for (LinhaResto &l : m_linhas) {
        if (l.extra || vistos.contains(l.pkemp))
            continue;
        vistos.insert(l.pkemp);
        l.processadoMes.soma(size_t(l.mesEmpenho - 1), l.processado);
        l.nprocessadoMes.soma(size_t(l.mesEmpenho - 1), l.nprocessado);
    }
}

// Fills the paid and annulled totals from the product's procedure, run for two dates, and then the
// annulments by month from the DESPES records themselves. The month amounts are a separate reading
// and are not added to the totals.
void AnaliseRestos::leSituacao(const CondicoesRestos &c)
{
    // The product's situation of each commitment (paid and annulled up to a
    // date) at the position date and on the eve of the exercise: their
    // difference is what the exercise paid and annulled.
    const QString sql = u"SELECT A.PKEMP, DESDIS.RPROC, A.VAPAG, A.VADEMANULA "
                        "FROM CALCULA_SITUACAO_COM_ANULACAO(:DATA) A "
                        "JOIN DESPES ON DESPES.PKEMP = A.PKEMP "
                        "JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                        "WHERE "_s +
                        QLatin1StringView(Balco3211) + e(c.empenho);
    // The position date counts with +1 and the eve of the exercise with -1. A commitment with 300
    // paid at the position date and 120 on the eve ends with baixaP = 300 - 120 = 180.
    for (const auto &[data, sinal] : {std::pair(m_referencia, 1), std::pair(m_janeiro.addDays(-1), -1)}) {
        data::SqlQuery q(m_conexao, sql);
        q.setParam(u"DATA"_s, data);
        vincula(q, c.empenho);
        q.open();
        ++m_consultas;
        m_registro.push_back({q.sql(), q.params()});
        const Decimal fator = Decimal::fromInt(sinal);
        for (; !q.eof(); q.next()) {
            const auto it = m_porEmpenho.constFind(q.value(u"PKEMP"_s).toInt());
            if (it == m_porEmpenho.constEnd())
                continue;
            const QString rproc = texto(q.value(u"RPROC"_s));
            const Decimal pago = decimal(q.value(u"VAPAG"_s)) * fator;
            const Decimal anula = decimal(q.value(u"VADEMANULA"_s)) * fator;
            // Each row of the commitment receives the full amount; nothing is shared out between
            // them.
            for (int i : *it) {
                LinhaResto &l = m_linhas[size_t(i)];
                l.baixaP += pago;
                l.anulado += anula;
                // A sheet marked neither S nor N counts in anulado only, so anuladoP and anuladoNP
                // need not add up to it.
                if (rproc == u"S"_s)
                    l.anuladoP += anula;
                else if (rproc == u"N"_s)
                    l.anuladoNP += anula;
            }
        }
    }

    // The annulments of the exercise by the month they were made.
    data::SqlQuery q(m_conexao, u"SELECT DESPES.PKEMP, EXTRACT(MONTH FROM X.DATAE) MES, DESDIS.RPROC, "
                                "SUM(-X.VADEM) ANULA "
                                "FROM DESPES X "
                                "JOIN DESPES ON DESPES.PKEMP = X.PKEMPA "
                                "JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                                "WHERE X.VADEM < 0 AND X.DATAE >= :JAN1 AND X.DATAE <= :REF AND "_s +
                                    QLatin1StringView(Balco3211) + e(c.empenho) + u" GROUP BY 1, 2, 3"_s);
    // An annulment is a DESPES record X with a negative VADEM that points to its commitment
    // through PKEMPA. The sign is turned in the sum, so -50 counts as 50, and the user's filter
    // applies to the commitment, not to X. Both dates are inclusive.
    q.setParam(u"JAN1"_s, m_janeiro).setParam(u"REF"_s, m_referencia);
    vincula(q, c.empenho);
    q.open();
    ++m_consultas;
    m_registro.push_back({q.sql(), q.params()});
    for (; !q.eof(); q.next()) {
        const auto it = m_porEmpenho.constFind(q.value(u"PKEMP"_s).toInt());
        // Without a valid month there is no slot to add to, so the record is left out of the month
        // amounts.
        const int m = mes(q.value(u"MES"_s));
        if (it == m_porEmpenho.constEnd() || m < 0)
            continue;
        const QString rproc = texto(q.value(u"RPROC"_s));
        const Decimal anula = decimal(q.value(u"ANULA"_s));
        for (int i : *it) {
            LinhaResto &l = m_linhas[size_t(i)];
            l.anulaMes.soma(size_t(m), anula);
            if (rproc == u"S"_s)
                l.anulaPMes.soma(size_t(m), anula);
            else if (rproc == u"N"_s)
                l.anulaNPMes.soma(size_t(m), anula);
        }
    }
}

void AnaliseRestos::lePagamentos(const CondicoesRestos &c)
{
    // The payment splits of the carried-over sheets in the exercise up to
    // the position date (those of earlier years are out of the balance
    // brought forward already), through the accounts the user chose. Processed payments are
    // those of sheets marked processed whose liquidation is before the
    // exercise; not processed, those of sheets marked not processed
    // liquidated in the exercise. A direct payment (a commitment without
    // sub-commitments) looks for a liquidation of its commitment, so
    // several liquidations never multiply it; a payment of a sub-commitment
    // is matched to its sub-commitment's liquidation.
    const QString base = u"FROM RATEIO_PAGAMENTO A "
                         "JOIN DESPES ON DESPES.PKEMP = A.PKEMP "
                         "JOIN DESCON ON DESCON.CONTA = A.CONTA "
                         "JOIN DESCON_DETALHE ON DESCON_DETALHE.CONTA = A.CONTA AND DESCON_DETALHE.CONTAD = A.CONTAD "
                         "JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "_s;
    // Shared by the four branches. This is the only query that uses the account filter, so
    // choosing accounts narrows the payments but not the commitments listed.
    const QString filtros = u" AND A.DTLAN >= :JAN1 AND A.DTLAN <= :REF AND DESDIS.EXTRA = 'S' AND "_s +
                            QLatin1StringView(Balco3211) + e(c.empenho) + e(c.conta);
    // Writes one branch of the payments query. The first letter of tipo tells a direct payment (E)
    // from one of a sub-commitment (S), the second a processed one (P) from one not processed (N);
    // the reading loop depends on these letters.
    auto ramo = [&](const QString &tipo, bool sub, bool processado) {
        const QString liq = processado ? u"< :JAN1"_s : u">= :JAN1"_s;
        const QString rproc = processado ? u"'S'"_s : u"'N'"_s;
        QString sql =
            u"SELECT A.PKEMP, EXTRACT(MONTH FROM A.DTLAN) MES, '"_s + tipo + u"' TIPO, SUM(A.VALOR) VAPAG "_s + base;
        // SUBEM decides the kind, with null counting as 0 and so as a direct payment.
        if (sub)
            sql += u"JOIN DESSUB ON DESSUB.PKEMP = A.PKEMP AND DESSUB.NUMSUB = A.NUMSUB "
                   "JOIN VIEWLIQ ON VIEWLIQ.PKEMP = A.PKEMP AND VIEWLIQ.NUMSUB = DESSUB.NUMLIQ "
                   "WHERE COALESCE(DESPES.SUBEM, 0) <> 0 AND VIEWLIQ.DATAE "_s +
                   liq;
        else
            sql += u"WHERE COALESCE(DESPES.SUBEM, 0) = 0 AND EXISTS (SELECT 1 FROM VIEWLIQ L "
                   "WHERE L.PKEMP = DESPES.PKEMP AND L.DATAE "_s +
                   liq + u")"_s;
        // Grouped by commitment, month and type, so several payments in one month arrive as a
        // single sum.
        return sql + filtros + u" AND DESDIS.RPROC = "_s + rproc + u" GROUP BY 1, 2, 3"_s;
    };
    // The branches exclude each other, by SUBEM zero or not and by RPROC S or N, so UNION ALL
    // cannot bring the same split twice.
    data::SqlQuery q(m_conexao, ramo(u"EP"_s, false, true) + u" UNION ALL "_s + ramo(u"SP"_s, true, true) +
                                    u" UNION ALL "_s + ramo(u"EN"_s, false, false) + u" UNION ALL "_s +
                                    ramo(u"SN"_s, true, false));
    q.setParam(u"REF"_s, m_referencia).setParam(u"JAN1"_s, m_janeiro);
    // The statement holds both conditions, so both filters have to be bound.
    vincula(q, c.empenho);
    vincula(q, c.conta);
    q.open();
    ++m_consultas;
    m_registro.push_back({q.sql(), q.params()});
    for (; !q.eof(); q.next()) {
        const auto it = m_porEmpenho.constFind(q.value(u"PKEMP"_s).toInt());
        if (it == m_porEmpenho.constEnd())
            continue;
        const int m = mes(q.value(u"MES"_s));
        const QString tipo = texto(q.value(u"TIPO"_s));
        const Decimal valor = decimal(q.value(u"VAPAG"_s));
        for (int i : *it) {
            LinhaResto &l = m_linhas[size_t(i)];
            // EP and SP end in P and go to the processed months; EN and SN go to the others.
            const bool processado = tipo.endsWith(u'P');
            if (tipo == u"EP"_s)
                l.empPagoP += valor;
            else if (tipo == u"SP"_s)
                l.subPagoP += valor;
            else if (tipo == u"EN"_s)
                l.empPagoNP += valor;
            else
                l.subPagoNP += valor;
            // A payment without a valid month still counts in the totals above and is missing only
            // from the month fields.
            if (m >= 0)
                (processado ? l.pagoPMes : l.pagoNPMes).soma(size_t(m), valor);
        }
    }
}

// Derives the paid totals and the balance from the sums read. It reads the raw amounts and
// overwrites pagoP and pagoNP, so the split starts afresh on each call.
void AnaliseRestos::calcula(LinhaResto &l)
{
    // The amount is taken without its sign, so an annulment lowers the balance whichever sign the
    // procedure reports.
    const Decimal anulado = l.anulado.abs();
    l.pagoP = l.empPagoP + l.subPagoP;
    l.pagoNP = l.empPagoNP + l.subPagoNP;
    const Decimal zero;
    // Rows of the first branch carry zero in both enrolments and keep the split as it was read;
    // capping them at zero would push all payments to and fro.
    if (l.processado != zero || l.nprocessado != zero) {
        // The payments keep their sum; only the split between the kinds
        // follows the enrolments.
        if (l.pagoP > l.processado) {
            // The excess is moved before pagoP is cut down, as it is computed from the old value.
            // With processado 100, nprocessado 50, pagoP 130 and pagoNP 10 the result is 100 and
            // 40, still 140 together.
            l.pagoNP += l.pagoP - l.processado;
            l.pagoP = l.processado;
        }
        // Looks at pagoNP after the first shift. When the payments exceed both enrolments
        // together, the rest ends up in pagoP: 130 and 30 against 100 and 50 become 100 and 60,
        // then 110 and 50.
        if (l.pagoNP > l.nprocessado) {
            l.pagoP += l.pagoNP - l.nprocessado;
            l.pagoNP = l.nprocessado;
        }
    }
    // The enrolment of a commitment of the exercise is what it still owes
    // at the position date, its payments and annulments already out: they
    // reduce only the balance brought forward of the earlier years'.
    l.saldo = l.saldoAnt + l.processado + l.nprocessado;
    // For an earlier year, 1000 brought forward with 300 paid and 50 annulled leaves 650. In
    // branches 2 and 3 a row with 200 processed and 80 not processed owes 280, whatever was paid.
    if (l.ramo < 2)
        l.saldo -= l.baixaP + anulado;
}

// Returns true for a row to be dropped. Payments are judged by pagoP and pagoNP, which follow the
// chosen accounts, and not by baixaP, which does not.
bool AnaliseRestos::excluida(const LinhaResto &l, bool soPagamentos, bool soAnulacoes)
{
    const Decimal zero;
    const bool semPagamento = l.pagoP == zero && l.pagoNP == zero;
    const bool semAnulacao = l.anulado == zero;
    // With both options a row stays if it has either a payment or an annulment; it goes only when
    // it has neither.
    if (soPagamentos && soAnulacoes)
        return semPagamento && semAnulacao;
    if (soPagamentos)
        return semPagamento;
    if (soAnulacoes)
        return semAnulacao;
    return false;
}

// The position in this list is the field index of the report's pipeline. A name added here needs a
// reader in leitor or a column of the same name in leEmpenhos, otherwise it reads as an invalid
// value.
const QStringList &AnaliseRestos::camposRelatorio()
{
    static const QStringList campos = [] {
        QStringList c{
            u"PKEMP"_s,         u"NEMPG"_s,          u"EMPRESA"_s,        u"FICHA"_s,        u"FONRO"_s,
            u"NOME"_s,          u"FORNECEDORNOME"_s, u"ANO_RESTO"_s,      u"FONGRUPO"_s,     u"VINGRUPO"_s,
            u"VINCODIGO"_s,     u"FONCODIGO"_s,      u"FONGRUPODESC"_s,   u"VINGRUPONOME"_s, u"VINCODIGONOME"_s,
            u"FONCODIGODESC"_s, u"CATEG_ECON"_s,     u"FUNC_PROG"_s,      u"CODLOCAL"_s,     u"FUNCAO"_s,
            u"SUBFUNCAO"_s,     u"PROGRAMA"_s,       u"PROJATIV"_s,       u"CATEGORIA"_s,    u"GRUPO"_s,
            u"MODALIDADE"_s,    u"ELEMENTO"_s,       u"PODER"_s,          u"ORGAO"_s,        u"UNIDADE"_s,
            u"CATEC"_s,         u"CFPRO"_s,          u"MODALIDADENOME"_s, u"ELEMENTONOME"_s, u"CATEGORIANOME"_s,
            u"GRUPONOME"_s,     u"FUNCAONOME"_s,     u"SUBFUNCAONOME"_s,  u"PODERNOME"_s,    u"ORGAONOME"_s,
            u"UNIDADENOME"_s,   u"CATECNOME"_s,      u"PROGRAMANOME"_s,   u"PROJATIVNOME"_s, u"CFPRONOME"_s,
            u"EMPRESANOME"_s,   u"FONGRUPONOME"_s,   u"FONCODIGONOME"_s,  u"FONRONOME"_s,    u"SALDOANT"_s,
            u"PROCESSADO"_s,    u"NPROCESSADO"_s,    u"BAIXAP"_s,         u"ANULADO"_s,      u"ANULADOP"_s,
            u"ANULADONP"_s,     u"EMPPAGOP"_s,       u"EMPPAGONP"_s,      u"SUBPAGOP"_s,     u"SUBPAGONP"_s,
            u"PAGOP"_s,         u"PAGONP"_s,         u"SALDO"_s};
        // Adds 7 prefixes times 12 months, 84 fields such as PAGOPJAN; the prefixes must match
        // those that leitor knows.
        for (const QString &prefixo :
             {u"PAGOP"_s, u"PAGONP"_s, u"ANULA"_s, u"ANULAP"_s, u"ANULANP"_s, u"PROCESSADO"_s, u"NPROCESSADO"_s})
            for (const QString &m : sufixosMeses())
                c << prefixo + m;
        return c;
    }();
    return campos;
}

// Resolves a field name once and returns a function that reads it from any row, so loops over many
// rows pay for the lookup a single time. Amounts are tried first, then the two integer keys, then
// the month fields, and last the texts.
AnaliseRestos::Leitor AnaliseRestos::leitor(const QString &campo)
{
    static const QHash<QString, Decimal LinhaResto::*> valores{
        {u"SALDOANT"_s, &LinhaResto::saldoAnt},       {u"PROCESSADO"_s, &LinhaResto::processado},
        {u"NPROCESSADO"_s, &LinhaResto::nprocessado}, {u"BAIXAP"_s, &LinhaResto::baixaP},
        {u"ANULADO"_s, &LinhaResto::anulado},         {u"ANULADOP"_s, &LinhaResto::anuladoP},
        {u"ANULADONP"_s, &LinhaResto::anuladoNP},     {u"EMPPAGOP"_s, &LinhaResto::empPagoP},
        {u"EMPPAGONP"_s, &LinhaResto::empPagoNP},     {u"SUBPAGOP"_s, &LinhaResto::subPagoP},
        {u"SUBPAGONP"_s, &LinhaResto::subPagoNP},     {u"PAGOP"_s, &LinhaResto::pagoP},
        {u"PAGONP"_s, &LinhaResto::pagoNP},           {u"SALDO"_s, &LinhaResto::saldo}};
    // The pointer to the member is copied into the function, which therefore depends on nothing
    // but the row it is given.
    if (const auto it = valores.constFind(campo); it != valores.constEnd())
        return [membro = *it](const LinhaResto &l) { return QVariant::fromValue(l.*membro); };
    if (campo == u"PKEMP"_s)
        return [](const LinhaResto &l) { return QVariant(l.pkemp); };
    if (campo == u"NEMPG"_s)
        return [](const LinhaResto &l) { return QVariant(l.nempg); };
    static const QList<QPair<QString, Meses LinhaResto::*>> meses{{u"NPROCESSADO"_s, &LinhaResto::nprocessadoMes},
                                                                  {u"PROCESSADO"_s, &LinhaResto::processadoMes},
                                                                  {u"PAGONP"_s, &LinhaResto::pagoNPMes},
                                                                  {u"PAGOP"_s, &LinhaResto::pagoPMes},
                                                                  {u"ANULANP"_s, &LinhaResto::anulaNPMes},
                                                                  {u"ANULAP"_s, &LinhaResto::anulaPMes},
                                                                  {u"ANULA"_s, &LinhaResto::anulaMes}};
    // Splits a month field into prefix and suffix: PAGONPMAR ends in MAR, index 2, and PAGONP
    // selects pagoNPMes. SALDOANT never gets here, being an amount found above.
    if (campo.size() > 3) {
        const int m = int(sufixosMeses().indexOf(campo.right(3)));
        // The length test tells prefixes apart that begin alike: ANULAPJAN starts with ANULA, but
        // its 9 characters are not 5 + 3, so it matches ANULAP with 6 + 3.
        if (m >= 0)
            for (const auto &[prefixo, membro] : meses)
                if (campo.size() == prefixo.size() + 3 && campo.startsWith(prefixo))
                    return [membro, m = size_t(m)](const LinhaResto &l) { return QVariant::fromValue((l.*membro)[m]); };
    }
    // Any other name is looked up among the texts, and an unknown one gives an invalid value
    // instead of an error. FICHA and ANO_RESTO come from here as text too, which is why
    // ordemDasLinhas converts them for a numeric sort.
    return [campo](const LinhaResto &l) { return l.campos.value(campo); };
}

// Looks the name up on every call; for many rows keep the function from leitor instead.
QVariant AnaliseRestos::valor(const LinhaResto &l, const QString &campo)
{
    return leitor(campo)(l);
}

} // namespace kvo::restos
