#pragma once

#include "core/data/Params.h"
#include "filegen/Catalogo.h"
#include "filegen/ContextoGeracao.h"
#include "filegen/TFiltroTela.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kvo::data {
class ClientDataSet;
class DataSet;
class Params;
class SqlQuery;
} // namespace kvo::data

namespace kvo::filegen {

class ArquivoTribunal;
class TabelaCodigos;
class ValoresLinha;
struct Escritor;
struct LeiauteRegistro;

/// States of a row of the list of files (the legend's five icons).
enum EstadoArquivo {
    SendoPreenchido = 0,
    GeradoComSucesso = 1,
    DadosIncorretos = 2,
    NenhumaInformacao = 3,
    NaoGerado = 4,
};

/// One row of the list of files the run reached.
struct LinhaArquivo
{
    QString nome;      ///< column "Arquivo"
    QString titulo;    ///< "Tipo de Arquivo"
    QString registros; ///< "Registros"
    QString data;      ///< "Data"
    QString tamanho;   ///< "Tamanho"
    QString status;    ///< "Status"
    int estado = SendoPreenchido;
};

/// How a run ended.
enum class ResultadoGeracao {
    Sucesso,      ///< every chosen file written, no broken rule
    ComErros,     ///< files written, some rows broke court rules (see the error list)
    Cancelado,    ///< the user stopped the run
    MesAberto,    ///< nothing written: the month is still open under the entity's journal lock
    Falhou,       ///< a database or file error stopped the run (already shown to the user)
    SemDireito,   ///< nothing written: the user may not see the entity (already shown)
    PastaOcupada, ///< stopped: the user kept the month folder's files of another entity or exercise
};

/// What the run shows while it works. The generator form implements it; a
/// run without an observer (tests, the benchmark) shows nothing.
class ObservadorGeracao
{
public:
    virtual ~ObservadorGeracao() = default;
    /// The SQL page: cleared at every pass, each file's statements appended.
    virtual void limpaSql() {}
    virtual void acrescentaSql(const QString &texto) { Q_UNUSED(texto) }
    /// The stop button's caption: "Cancelar" during a run, "Fechar" after it.
    virtual void legendaParar(const QString &legenda) { Q_UNUSED(legenda) }
    /// A pass starts: the generate buttons and the error page's print button
    /// are switched off.
    virtual void inicioPasse() {}
    /// The status line (the title of the file at hand).
    virtual void status(const QString &texto) { Q_UNUSED(texto) }
    /// The list of files was emptied, a row was added or changed, or removed.
    virtual void arquivosLimpos() {}
    virtual void arquivoAlterado(int linha) { Q_UNUSED(linha) }
    virtual void arquivoRemovido(int linha) { Q_UNUSED(linha) }
    /// The error counter's text ("3 Erros Encontrados.").
    virtual void contadorErros(const QString &texto) { Q_UNUSED(texto) }
    /// A file received its first error row: it joins the error page's file filter.
    virtual void arquivoComErro(const QString &nome) { Q_UNUSED(nome) }
    /// The progress numbers changed: show them and let pending window events
    /// through (the stop button's click comes in here).
    virtual void progresso() {}
    /// Each pass saves the form's choices to the settings file.
    virtual void gravaConfiguracao() {}
};

/// Whether a generation run of either layout is going on (the main window's
/// module buttons do nothing meanwhile).
bool geracaoEmAndamento();

/// The steps of a file (ControlaArquivo).
enum class EtapaArquivo {
    Inicio,    ///< announce and open the file
    Concluido, ///< complete the file: generated
    ComErros,  ///< complete the file: generated with broken rules
    Vazio,     ///< the file had no rows
};

/// What BuscaContaRelacionada found for an account in the court's chart.
struct ContaRelacionada
{
    bool encontrada = false;
    QString contaContabil;     ///< the account's digits (VarContaContabil)
    QString sequencia;         ///< the chart row's sequence (SequenciaKVO)
    QString sequencial;        ///< the same, for the sequential field (SequencialKVO)
    QString contaCorrente;     ///< letters and digits of the current account (CCorrenteKVO)
    QString descricaoCorrente; ///< DescrCorrenteKVO
};

/// The monthly generation run of the court files for one entity, shared by
/// the data modules of both layouts: the run's context, the passes of a
/// twelve-month run up to the entity's journal lock, the month folders, the
/// registered writers in the catalogue's order with their common skeleton,
/// the error list, and the helpers the writers share. It never touches
/// widgets: the form follows it through an ObservadorGeracao.
class GeracaoMensal : public QObject
{
    Q_OBJECT
public:
    GeracaoMensal(Leiaute leiaute, QObject *parent = nullptr);
    ~GeracaoMensal() override;

    Leiaute leiaute() const { return m_leiaute; }
    void setObservador(ObservadorGeracao *observador) { m_observador = observador; }
    ObservadorGeracao *observador() const { return m_observador; }

    // ---- The run ----------------------------------------------------------
    /// The form's choices of the next run.
    TFiltroTela _FiltrosTela;
    /// Runs the generation of _FiltrosTela: the context is built once
    /// (montaContexto) and the run goes on as GERAR_ARQUIVOS(contexto).
    ResultadoGeracao GERAR_ARQUIVOS();
    /// Runs the generation of a context. Never throws: a database or file
    /// error is shown through the error translator and ends the run as Falhou.
    ResultadoGeracao GERAR_ARQUIVOS(const ContextoGeracao &contexto);
    /// A run of a context that, in each pass, calls `passe` in place of the
    /// court files' writers (the tender spreadsheets): the same passes up to
    /// the journal lock, error list, stop and failure handling. Without
    /// `verificaTrava` a single month is produced whatever the lock.
    ResultadoGeracao executaPasses(const ContextoGeracao &contexto, const std::function<void()> &passe,
                                   bool verificaTrava);
    /// The same for the form's choices (_FiltrosTela), as GERAR_ARQUIVOS().
    ResultadoGeracao executaPasses(const std::function<void()> &passe, bool verificaTrava);
    bool emExecucao() const { return m_emExecucao; }
    /// Whether the session user may see the entity; when not, the user is
    /// told so (a run of it writes nothing).
    bool direitoEntidade(int empresa) const;
    /// The context of the run in progress (or of the last run).
    const ContextoGeracao &contexto() const { return m_contexto; }
    /// Asks the run to stop (the form's "Cancelar"); the file being written
    /// is dropped and no later file or month is produced.
    void solicitaParada() { _Parar = true; }

    // ---- State the run and the writers share ----------------------------
    QString PathTXT;    ///< output folder of the current pass, ending with a separator
    QString NomeARQ;    ///< name of the court file being written
    int QtdErros = 0;   ///< error rows of the current file in this pass
    int ErrosGeral = 0; ///< error rows of the run
    bool ComErro = false;
    /// Files with at least one error row in the run, in the order of their first error (at most 500).
    QStringList ErrosTabelas;
    int _GtodosPosition = 0, _GTodosMaximum = 130;
    int _GPartesPosition = 0, _GPartesMaximum = 0;
    bool _Parar = false;
    /// The list of files of the current pass.
    QList<LinhaArquivo> ListaArquivos;
    /// The run's error list: SEQ, STATUS, TIPO, ID, ERRO, SOLUCAO and the grid's CORRIGIR.
    data::ClientDataSet *cdsXML_Erros = nullptr;
    /// The court code table loaded last by CarregaTabelaXML.
    data::ClientDataSet *CdsXML = nullptr;

    // What the last run came to.
    ResultadoGeracao resultado() const { return m_resultado; }
    /// The lock date that kept the month from being produced (MesAberto).
    QDate dataTrava() const { return m_dataTrava; }
    /// The file the run was writing when it failed, and the error's text.
    QString arquivoComFalha() const { return m_arquivoFalha; }
    QString textoFalha() const { return m_textoFalha; }
    /// Chosen files of the last pass whose writer is not in the program yet.
    int arquivosSemGerador() const { return m_semGerador; }

    // ---- The writer skeleton ----------------------------------------------
    /// Inicio announces and opens NomeARQ (false when the run was stopped or
    /// the file is not chosen: the writer returns at once); Concluido and
    /// ComErros complete the file and its row; Vazio its row of an empty file.
    bool ControlaArquivo(EtapaArquivo etapa);
    /// The file step of a file the run writes itself (a workbook at
    /// `caminho` with `registros` rows): as ControlaArquivo without the
    /// checked list and without a text file; a stop answers false at Inicio
    /// and lets the file being written complete.
    bool ControlaArquivoProprio(EtapaArquivo etapa, const QString &caminho = {}, int registros = 0);
    /// Whether the file being written recorded a broken rule.
    bool arquivoComErros() const { return m_estadoArquivo == DadosIncorretos; }
    /// Opens a new file PathTXT + NomeARQ (written to a temporary file until
    /// it is complete); the file's state starts as generated.
    void AbreArquivoTXT();
    /// Drops the file being written, deletes a previous file of that name;
    /// the file's state is "no information".
    void ArquivoVazio();
    /// Shows the statement on the SQL page and opens it, with the run's
    /// values it names and `parametros` bound, on its first row. The rows
    /// stream: a file's query is read once.
    data::SqlQuery &AbreConsulta(const QString &sql, const data::Params &parametros);
    /// Records one broken court rule of NomeARQ (a repeat of the same file,
    /// key and text is recorded once); the file ends with errors.
    void GravaErro(int categoria, const QString &id, const QString &erro, const QString &solucao);
    /// Records a warning of NomeARQ: listed, the file keeps its state.
    void GravaAdvertencia(int categoria, const QString &id, const QString &erro, const QString &solucao);
    /// Whether NomeARQ is a checked item of the form's file list.
    bool ArquivoMarcado() const;
    /// A change of the accounting database that belongs to the file being
    /// written (the sent marks of the contract files): it is made only once
    /// the file is whole and has its name, every statement of the file in one
    /// transaction. A file that ends empty, a stopped run or a failure drops
    /// them all.
    void gravaAoConcluir(const QString &sql, const data::Params &parametros);

    /// The writer's loop over its query's rows: for each row the writer's
    /// row function may work out variables, record broken rules and answer
    /// false to leave the row out; the line is formed from its record and
    /// written.
    void escreveLinhas(const Escritor &escritor, data::DataSet &linhas);
    /// The values of the run the records print (exercise, unit, CPF...).
    void preencheValoresExecucao(ValoresLinha &valores) const;

    // ---- Helpers the writers share ------------------------------------------
    /// Legal basis of a waiver from its two-character reason code.
    static QString CodigoBaseLegal(const QString &codigo);
    /// Loads a court code table ("ESPDES", "ESPREC", "FONTREC", "PLANO") and
    /// makes it the current one. Each file is read once per run.
    TabelaCodigos &CarregaTabelaXML(const QString &tabela);
    /// The code of the loaded court item table (revenue or expense items) that a
    /// budget code reports to.
    QString CodigoRelacionado(const QString &codigo);
    /// The court chart row an account reports to (the chart must be loaded);
    /// an account without a court code records its broken rule.
    ContaRelacionada BuscaContaRelacionada(const QString &conta, const QString &codigoPlano,
                                           const QString &fonteDetalhe, const QString &contaCorrente,
                                           const QString &descricaoCorrente);
    /// The exercise of the code tables' rows (the run's exercise as text).
    QString exercicioTabelas() const;

    // ---- Writers ----------------------------------------------------------
    /// Replaces the program's writer of a file in this generator (tests and
    /// the benchmark); removeEscritor leaves the file without a writer.
    void defineEscritor(Escritor escritor);
    void removeEscritor(const QString &arquivo);
    /// The writer this generator runs for a file, or nullptr.
    const Escritor *escritor(QStringView arquivo) const;
    bool temEscritor(const QString &arquivo) const { return escritor(arquivo) != nullptr; }
    /// The files that have a writer, in the run's order.
    QStringList arquivosComEscritor() const;

    // ---- What the generator forms read (they run no SQL of their own) ------
    /// The client record's name, address, tax number and exercise, for the
    /// header of the printed error list.
    struct CabecalhoCliente
    {
        QString nome, endereco, cnpj, exercicio;
    };
    CabecalhoCliente cabecalhoCliente() const;
    /// The exercise year of the client record (MEXER).
    QString exercicioCliente() const;
    /// Whether some account of the chart has its court code.
    bool temRelacionamentoPlano() const;
    /// The name of a destination unit of the entity; none when the entity has
    /// no such unit.
    std::optional<QString> nomeDestino(int empresa, const QString &codigo) const;
    /// The row of an entity (EMPRESA, NOME, CODAUDESP, NOME_AUTORID,
    /// CPF_AUTORID, INIMANDATO_AUTORIDADE...) read with `restrita` when the
    /// user's entities are limited, else from TABEMPRESA by its code; calls
    /// `preenche` with the row and answers whether there was one.
    bool leEntidade(int empresa, const QString *sqlRestrito, const data::Params *parametrosRestritos,
                    const std::function<void(const data::DataSet &)> &preenche) const;

    /// A statement a writer ran, for the SQL diagnostics and the benchmark.
    struct ConsultaExecutada
    {
        QString arquivo;
        QString sql;
        QList<std::pair<QString, QVariant>> parametros;
    };
    /// The statements of the last run, in order.
    const QList<ConsultaExecutada> &consultasExecutadas() const { return m_consultas; }

    /// The list of files' "Tamanho" of a file of that many bytes ("1,5 Kb").
    static QString textoTamanho(qint64 bytes);

protected:
    /// Folder kind where the empty error list is saved.
    virtual QString tipoPastaListaErros() const;
    /// Reads what the layout needs of the context at the start of a run.
    virtual void leCliente(const ContextoGeracao &contexto);

private:
    struct Interrupcao
    {};
    void criaListaErros();
    void preparaListaErros();
    /// False when the user kept the month folder's files of another set.
    bool executaPasse(int passe, int passes, const std::function<void()> &corpo);
    /// Makes the month folder (PathTXT) this run's: a folder holding the
    /// court files of another entity or exercise is emptied of them once the
    /// user agrees (asked once per run); false when the user does not.
    bool tomaPastaDoMes();
    void chamaEscritor(const ArquivoCatalogo &arquivo);
    void executaEscritor(const Escritor &escritor);
    void escreveVazio();
    void notificaProgresso(bool forcado);
    void atualizaLinha(int linha);
    void adicionaLinha(const LinhaArquivo &linha);
    void marcaLinhaAtual(int estado, const QString &status);
    /// A new row "Sendo Preenchido" of NomeARQ, its error count reset.
    void anunciaArquivo();
    /// Runs the statements gravaAoConcluir queued for the file, in one transaction.
    void gravaPendentesDoArquivo();
    /// Completes the current row of the list of files (or drops an empty
    /// one when only files with rows are listed).
    void concluiLinhaAtual(EtapaArquivo etapa, const QString &caminho, int registros);
    void registraConsulta(const QString &sql, const data::Params &parametros);
    void mostraFalha(const std::exception &e);
    void gravaErro(bool advertencia, int categoria, const QString &id, const QString &erro, const QString &solucao);

    Leiaute m_leiaute;
    ObservadorGeracao *m_observador = nullptr;
    ContextoGeracao m_contexto;
    bool m_emExecucao = false;
    ResultadoGeracao m_resultado = ResultadoGeracao::Sucesso;
    QDate m_dataTrava;
    QString m_arquivoFalha;
    QString m_textoFalha;
    int m_semGerador = 0;
    std::optional<bool> m_substituiOutroConjunto; ///< the user's answer in this run
    int m_linhaAtual = -1;
    int m_estadoArquivo = GeradoComSucesso;               ///< the state the current file will end in
    qint64 m_linhasLidas = 0;                             ///< rows of the current file's statements
    QList<std::pair<QString, data::Params>> m_aoConcluir; ///< gravaAoConcluir's statements of the current file
    std::unique_ptr<ArquivoTribunal> ArqTXT;
    data::SqlQuery *m_consulta = nullptr;
    std::map<QString, std::unique_ptr<Escritor>> m_substitutos; // upper-cased name -> writer (null: none)
    std::map<QString, std::unique_ptr<TabelaCodigos>> m_tabelas;
    TabelaCodigos *m_tabelaAtual = nullptr;
    QSet<QString> m_errosExecucao;
    QSet<QString> m_errosArquivo;
    QElapsedTimer m_relogioProgresso;
    QList<ConsultaExecutada> m_consultas;
};

} // namespace kvo::filegen
