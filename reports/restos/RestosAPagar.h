#pragma once

// The analysis of carried-over commitments (restos a pagar): the conditions
// built from the option form, the commitments with their balances, payments
// and annulments up to a position date, the post filters and the monthly
// breakdown. Widget-free: the form fills OpcoesRestos and prints the rows.

#include "core/Decimal.h"
#include "core/FiltrosSql.h"
#include "core/data/Params.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace kvo::data {
class Connection;
}

namespace kvo::restos {

/// What the user chose on the option form (texts as typed).
struct OpcoesRestos
{
    QString dataInicial, dataFinal; ///< commitment period, "dd/MM/yyyy"; empty or a bare mask for none
    QString posicao;                ///< position date; none means 31 December of the exercise
    FiltroSql entidade;             ///< the entity condition on DESDIS.EMPRESA (scope already resolved)
    QList<ItemMarcado> tiposFicha, tiposEmpenho, gruposDespesa;
    // Source of the commitment: use indicator, group, code, detail.
    QString fonteIduso, fonteGrupo, fonteCodigo, fonteDetalhe;
    // Source of the paying account detail.
    QString contaIduso, contaGrupo, contaCodigo, contaDetalhe;
    QString vinGrupo, vinCodigo;           ///< application code of the commitment
    QString contaVinGrupo, contaVinCodigo; ///< application code of the paying account
    QString local, funcional, categoria;   ///< masked texts as the edits hold them
    QString fundo;
    QString conta; ///< paying bank account
    bool orcamentaria = false, restos = false;
    bool soAnulacoes = false, soPagamentos = false;
    int intraOrcamentario = 0; ///< 0 all, 1 only intra-budgetary (modality 91), 2 all but them
};

/// The commitment and account conditions, with their bound values.
struct CondicoesRestos
{
    FiltroSql empenho;
    FiltroSql conta;
};

/// Builds the conditions; a date text that is not a date raises kvo::Erro.
CondicoesRestos montaCondicoes(const OpcoesRestos &opcoes);

/// A date typed in a masked date edit: null for an empty or bare mask;
/// raises kvo::Erro with the field's caption when it is not a date.
QDate dataDigitada(const QString &texto, const QString &campo);

/// Twelve month amounts; only the months that received an amount take
/// room.
class Meses
{
public:
    /// The month's amount (0-based), zero when it received none.
    Decimal operator[](size_t mes) const;
    /// Adds to the month's amount.
    void soma(size_t mes, const Decimal &valor);

private:
    std::vector<std::pair<quint8, Decimal>> m_valores;
};

/// The distinct texts of an analysis' rows, each kept once, and the names
/// of the text fields.
struct TabelaTextos
{
    QHash<QString, int> campos; ///< position of a text field in a row
    std::vector<QString> textos;
    QHash<QString, quint32> posicoes; ///< a text's position in `textos` plus 1
    /// The position plus 1 of `texto`, added when new.
    quint32 guarda(const QString &texto);
};

/// The codes and names of a row by their report field: positions in the
/// table its analysis shares among its rows (0 for a null value).
class TextosLinha
{
public:
    TextosLinha() = default;
    TextosLinha(std::shared_ptr<TabelaTextos> tabela, std::vector<quint32> posicoes)
        : m_tabela(std::move(tabela))
        , m_posicoes(std::move(posicoes))
    {}
    /// The field's text; an invalid QVariant for a null value or a field
    /// the row has not.
    QVariant value(const QString &campo) const;

private:
    std::shared_ptr<TabelaTextos> m_tabela;
    std::vector<quint32> m_posicoes;
};

/// One commitment of the analysis (a row of the report).
struct LinhaResto
{
    TextosLinha campos; ///< codes and names by their report field
    int pkemp = 0;
    int nempg = 0;
    int ramo = 0; ///< 1 balance brought forward, 2 carried over in the exercise, 3 budget of the exercise
    bool extra = false;
    int mesEmpenho = 1;
    Decimal saldoAnt, processado, nprocessado;
    Decimal baixaP, anulado, anuladoP, anuladoNP;
    Decimal empPagoP, subPagoP, empPagoNP, subPagoNP;
    Decimal pagoP, pagoNP, saldo; ///< calculated
    Meses pagoPMes{}, pagoNPMes{}, anulaMes{}, anulaPMes{}, anulaNPMes{}, processadoMes{}, nprocessadoMes{};
};

/// The analysis: fills the rows from the database, one query per amount
/// kind (never one per commitment).
class AnaliseRestos
{
public:
    explicit AnaliseRestos(data::Connection *conexao);

    /// Runs the analysis. Raises kvo::Erro for bad input, data errors for the
    /// database's.
    void executa(const OpcoesRestos &opcoes);

    const std::vector<LinhaResto> &linhas() const { return m_linhas; }
    /// Hands the rows over (the report takes them without a copy).
    std::vector<LinhaResto> tomaLinhas() { return std::move(m_linhas); }
    int exercicio() const { return m_exercicio; }
    QDate dataReferencia() const { return m_referencia; }
    /// Statements run by the last analysis, and what they were.
    int consultas() const { return m_consultas; }
    struct Consulta
    {
        QString sql;
        data::Params parametros;
    };
    const std::vector<Consulta> &registro() const { return m_registro; }

    /// The calculated amounts of a row from its inputs.
    static void calcula(LinhaResto &linha);
    /// The post filters: whether a row is left out.
    static bool excluida(const LinhaResto &linha, bool soPagamentos, bool soAnulacoes);

    /// The fields the report reads, in this order; see valor().
    static const QStringList &camposRelatorio();
    static QVariant valor(const LinhaResto &linha, const QString &campo);
    /// The reading of one field, resolved once for many rows.
    using Leitor = std::function<QVariant(const LinhaResto &)>;
    static Leitor leitor(const QString &campo);

private:
    void leEmpenhos(const CondicoesRestos &c);
    void leSituacao(const CondicoesRestos &c);
    void lePagamentos(const CondicoesRestos &c);

    data::Connection *m_conexao;
    std::vector<LinhaResto> m_linhas;
    QHash<int, QList<int>> m_porEmpenho; // row positions by PKEMP
    int m_exercicio = 0;
    QDate m_referencia, m_janeiro;
    int m_consultas = 0;
    std::vector<Consulta> m_registro;
};

/// The stable order of the rows by the fields given, each field read once
/// per row; `numerico` tells the fields compared as numbers, the others
/// compare as texts.
std::vector<size_t> ordemDasLinhas(const std::vector<LinhaResto> &linhas, const QStringList &campos,
                                   const std::function<bool(const QString &)> &numerico);

/// The month suffixes of the report's fields (JAN to DEZ).
const QStringList &sufixosMeses();

} // namespace kvo::restos
