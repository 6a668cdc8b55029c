#pragma once

// The record layouts of the court files and the one writer that forms and
// writes their lines.
//
// Every court file is a run of fixed-width records, one per line, CR LF at
// the end of each line, no header or trailer, Windows-1252 text. A file's
// record is declared once, as data: for each field its position (counted
// from 1, as the court's layout tables count), its width, where its value
// comes from and how it is formatted. FormadorLinha forms every line from
// the declaration, cutting or padding each field to its width as the last
// step; ArquivoTribunal writes the lines into a temporary file of the
// month's folder and gives it its name only when it is complete.
//
// Declaring a record:
// \code
//   LeiauteRegistro{u"Orgao.txt"_s, Leiaute::L2019, 89, {
//       {1, 4, u"exercício"_s, execucao(ValorExecucao::Exercicio), fmt::numerosDireita},
//       {9, 4, u"órgão"_s, coluna(u"ORGAO"_s), fmt::numerosDireita},
//       {13, 50, u"nome do órgão"_s, coluna(u"NOME"_s), fmt::limpo},
//       {63, 6, u"zeros"_s, fixo(u"000000"_s)},
//       ...}}
// \endcode

#include "filegen/Catalogo.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace kvo {
class ArquivoSeguro;
}

namespace kvo::data {
class DataSet;
}

namespace kvo::filegen {

/// A line that breaks its record layout, or a record declaration that does
/// not hold: a fault of the program, never of the user's data.
class ErroLeiaute : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

/// Values of the run that records print, the same for every row of a file.
enum class ValorExecucao {
    Exercicio,      ///< the year of the reference month (characters 8 to 11 of the period end)
    AnoMes,         ///< year and month of the reference month, yyyymm
    Unidade,        ///< the management unit typed on the form
    CpfResponsavel, ///< the responsible person's CPF as typed
    InicioMandato,  ///< the start of the responsible person's mandate as typed (dd/mm/yyyy)
    Quantos         ///< how many there are
};

/// A value a writer works out for each row, as its record's fields name it.
/// Handles come from Escritor::variavel; a field reads its variable by index.
struct Variavel
{
    int indice = -1;
};

/// Where a field takes its value.
struct Fonte
{
    enum class Tipo {
        Brancos,  ///< a blank field
        Fixo,     ///< a fixed text
        Coluna,   ///< a column of the file's query row
        Variavel, ///< a value the writer works out for the row (CACHE1, a related code...)
        Execucao, ///< a value of the run
    };
    Tipo tipo = Tipo::Brancos;
    QString nome; ///< column or variable name, or the fixed text
    ValorExecucao execucao = ValorExecucao::Exercicio;
    Variavel variavel; ///< the variable's handle, set when the writer is registered
};

inline Fonte brancos()
{
    return {};
}
inline Fonte fixo(QString texto)
{
    Fonte f;
    f.tipo = Fonte::Tipo::Fixo;
    f.nome = std::move(texto);
    return f;
}
inline Fonte coluna(QString nome)
{
    Fonte f;
    f.tipo = Fonte::Tipo::Coluna;
    f.nome = std::move(nome);
    return f;
}
inline Fonte variavel(QString nome)
{
    Fonte f;
    f.tipo = Fonte::Tipo::Variavel;
    f.nome = std::move(nome);
    return f;
}
inline Fonte execucao(ValorExecucao v)
{
    Fonte f;
    f.tipo = Fonte::Tipo::Execucao;
    f.execucao = v;
    return f;
}

/// Turns a field's value into its text before the writer cuts or pads it to
/// the field's width (AlinhaEsquerdaTexto). Any function of this form may be
/// used; the common ones are in fmt.
using Formatador = QString (*)(const QVariant &valor, int largura);

/// The value as text: texts as they are, numbers in plain digits ("." for
/// decimals), dates dd/mm/yyyy, null as empty.
QString textoDoValor(const QVariant &valor);

/// The formatters of the court's fields.
namespace fmt {
/// The value as text (textoDoValor).
QString texto(const QVariant &valor, int largura);
/// Its digits right-aligned in the width, blanks on the left (NumerosAlinhadosDireita).
QString numerosDireita(const QVariant &valor, int largura);
/// The court's cleaning of free text (LimpaTextoArquivo).
QString limpo(const QVariant &valor, int largura);
/// Line breaks turned into blanks, then cleaned (RemoveQuebrasLinha, LimpaTextoArquivo).
QString semQuebrasLimpo(const QVariant &valor, int largura);
/// Same as semQuebrasLimpo (the name the revenue writers use).
QString quebrasEmBrancoLimpo(const QVariant &valor, int largura);
/// Its digits only, left-aligned (SoNumeros).
QString soNumeros(const QVariant &valor, int largura);
/// Its digits only, right-aligned in the width (SoNumeros, NumerosAlinhadosDireita).
QString soNumerosDireita(const QVariant &valor, int largura);
/// Zeros on the left up to the width (ZerosEsquerda).
QString zerosEsquerda(const QVariant &valor, int largura);
/// An amount: two decimals, digits only with implied decimals, zeros on the
/// left, a leading "-" when negative (FormataValor, ValorZerosEsquerda). A
/// null amount is zero.
QString valor(const QVariant &valor, int largura);
/// The same with three decimals (quantities).
QString valor3(const QVariant &valor, int largura);
/// A date as ddmmyyyy; blanks for no date (FormataData).
QString data(const QVariant &valor, int largura);
/// A free text as it stands, its line breaks made blanks as everywhere
/// (RemoveQuebrasLinha), so that the record stays on its line.
QString umaLinha(const QVariant &valor, int largura);
/// Line breaks made blanks, then the court's cleaning (LimpaTextoArquivo).
QString umaLinhaLimpo(const QVariant &valor, int largura);
/// The person type of a tax number: "2" for 14 digits (a CNPJ), "1"
/// otherwise (EscolhePorDocumento, NumerosAlinhadosDireita).
QString tipoPessoa(const QVariant &valor, int largura);
} // namespace fmt

/// One field of a record.
struct CampoRegistro
{
    int posicao; ///< first character, counted from 1
    int largura;
    QString conteudo; ///< what the field holds, for messages
    Fonte fonte;
    Formatador formato = fmt::texto;
};

/// The record of one court file in one layout.
struct LeiauteRegistro
{
    QString arquivo; ///< the file name as the catalogue writes it
    Leiaute leiaute = Leiaute::L2019;
    int largura = 0; ///< the record's width in characters
    std::vector<CampoRegistro> campos;

    /// The faults of the declaration (empty when it holds): fields in
    /// position order from 1, each starting where the previous one ended,
    /// positive widths summing to the record's width.
    QStringList verifica() const;
};

/// The record of a file in a layout, as its registered writer declares it
/// (names compared upper-cased). Throws ErroLeiaute when the file has no
/// writer in that layout.
const LeiauteRegistro &registro(Leiaute leiaute, QStringView arquivo);

/// The values one line is formed from: the current row of the file's query,
/// the variables the writer worked out for the row, and the run's values.
class ValoresLinha
{
public:
    /// The row whose columns the fields read (not owned; its current record).
    void defineLinha(const data::DataSet *linha) { m_linha = linha; }
    const data::DataSet *linha() const { return m_linha; }
    /// Sets a variable of the row (a handle of the writer's declaration).
    void define(Variavel variavel, const QVariant &valor);
    /// Every variable back to null (done before each row).
    void limpaVariaveis();
    void defineExecucao(ValorExecucao chave, const QVariant &valor) { m_execucao[size_t(chave)] = valor; }

    /// The value of a field's source. A column the row lacks, or a variable
    /// field without its handle, is a fault of the writer (ErroLeiaute).
    QVariant valor(const Fonte &fonte, int *indiceColuna = nullptr) const;

private:
    const data::DataSet *m_linha = nullptr;
    std::vector<QVariant> m_variaveis;
    QVariant m_execucao[size_t(ValorExecucao::Quantos)];
};

/// Forms the lines of one record layout. A line has exactly the record's
/// width and no CR or LF (a line break in a field's text becomes one blank
/// before the field is formatted).
class FormadorLinha
{
public:
    /// Throws ErroLeiaute when the declaration does not hold.
    explicit FormadorLinha(const LeiauteRegistro &leiaute);

    const LeiauteRegistro &leiaute() const { return m_leiaute; }
    /// The line of the current values (valid until the next call).
    const QString &forma(const ValoresLinha &valores);

private:
    // How a field is written: a text fixed for the whole file, a value of
    // the run formatted once per file, or a value of the row through its
    // formatter (the common formatters write straight into the line).
    enum class Modo : unsigned char { Constante, Execucao, Geral, Numeros, Texto, SoNumeros, Valor, Data, Limpo };
    struct Plano
    {
        Modo modo = Modo::Geral;
        int inicio = 0;
        QString texto;  // Constante, and Execucao once formatted
        QVariant valor; // Execucao: the value `texto` was formatted from
        bool pronto = false;
    };
    void escreveGeral(QChar *saida, const CampoRegistro &campo, const QVariant &valor) const;

    const LeiauteRegistro &m_leiaute;
    std::vector<Plano> m_plano;
    std::vector<int> m_indices; // column index per field, resolved on the first row
    const data::DataSet *m_linhaResolvida = nullptr;
    QString m_linha;
};

/// A court file being written. Lines go to a temporary file in the target's
/// folder; conclui() gives it the target's name, replacing a previous file.
/// A file destroyed before conclui() leaves the folder as it was: the
/// previous file of that name, or none, never half a file.
class ArquivoTribunal
{
public:
    /// Throws kvo::Erro naming the file when it cannot be created.
    explicit ArquivoTribunal(const QString &caminho);
    ~ArquivoTribunal();
    ArquivoTribunal(const ArquivoTribunal &) = delete;
    ArquivoTribunal &operator=(const ArquivoTribunal &) = delete;

    const QString &caminho() const { return m_caminho; }
    /// Checks the line against the record (width, no CR or LF: ErroLeiaute)
    /// and writes it in Windows-1252 ended by CR LF.
    void escreve(const LeiauteRegistro &leiaute, QStringView linha);
    /// Lines written so far.
    int linhas() const { return m_linhas; }
    /// Completes the file and gives it its name; throws kvo::Erro when the
    /// disk refuses.
    void conclui();
    /// Drops what was written.
    void descarta();
    bool concluido() const { return m_concluido; }

private:
    void despeja();

    QString m_caminho;
    std::unique_ptr<ArquivoSeguro> m_arquivo;
    QByteArray m_buffer;
    int m_linhas = 0;
    bool m_concluido = false;
};

} // namespace kvo::filegen
