#pragma once

#include "filegen/Catalogo.h"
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
    Sucesso,   ///< every chosen file written, no broken rule
    ComErros,  ///< files written, some rows broke court rules (see the error list)
    Cancelado, ///< the user stopped the run
    MesAberto, ///< nothing written: the month is still open under the entity's journal lock
    Falhou,    ///< a database or file error stopped the run (already shown to the user)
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

/// The monthly generation run of the court files for one entity, shared by
/// the data modules of both layouts: the choices, the period, the passes of
/// a twelve-month run up to the entity's journal lock, the month folders,
/// the writers in the catalogue's order with their common skeleton, the
/// error list, and the helpers the writers share. It never touches widgets:
/// the form follows it through an ObservadorGeracao.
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
    /// Runs the generation with _FiltrosTela and the period set by
    /// definePeriodo. Never throws: a database or file error is shown through
    /// the error translator and ends the run as Falhou.
    ResultadoGeracao GERAR_ARQUIVOS();
    bool emExecucao() const { return m_emExecucao; }
    /// The month choice of the form: item 13 sets the twelve-month marker
    /// "01.01." + year in both bounds; any other item the quoted first and
    /// last day of its month in that year.
    void definePeriodo(const QString &itemMes, const QString &ano);
    /// Asks the run to stop (the form's "Cancelar"); the file being written
    /// is dropped and no later file or month is produced.
    void solicitaParada() { _Parar = true; }

    // ---- State the run and the writers share ----------------------------
    QString DMExercicio; ///< exercise year of the main data module
    TFiltroTela _FiltrosTela;
    QString SDtIni;                   ///< first day of the pass's month, quoted: '01.03.2026'
    QString SDtFim;                   ///< last day, quoted; before a run it may hold the twelve-month marker
    QString PathTXT;                  ///< output folder of the current pass, ending with a separator
    QString NomeARQ;                  ///< name of the court file being written
    QString STATUS_TXT;               ///< state the current file will end in: "1", "2" or "3"
    QString VarUNIDADE;               ///< the run's management unit
    QString FILTRO, VarWher, VarFrom; ///< writers' scratch, emptied when a file starts
    QString CACHE, CACHE1, CACHE2;    ///< writers' per-row scratch
    int QtdErros = 0;                 ///< error rows of the current file in this pass
    int ErrosGeral = 0;               ///< error rows of the run
    bool ComErro = false;
    bool Advertencia = false;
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
    /// Second query for writers that read rows directly (AbreQuery).
    data::SqlQuery *qrQuery = nullptr;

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
    /// File step: "0" announces and opens NomeARQ (false when the run was
    /// stopped or the file is not chosen: the writer returns at once); "1",
    /// "2" complete the file and its row; "3" its row of an empty file.
    bool ControlaArquivo(const QString &estado);
    /// STATUS_TXT := "1"; opens a new file PathTXT + NomeARQ (written to a
    /// temporary file until it is complete).
    void AbreArquivoTXT();
    /// Drops the file being written, deletes a previous file of that name,
    /// STATUS_TXT := "3".
    void ArquivoVazio();
    /// Shows the statement on the SQL page and opens it, with its values
    /// bound, on its first row. The rows stream: a file's query is read once.
    data::SqlQuery &AbreConsulta(const QString &sql, const data::Params &parametros);
    /// The same for the second query object.
    data::SqlQuery &AbreQuery(const QString &sql, const data::Params &parametros);
    void IniciaProgresso();
    /// The next row of the file's query; keeps the window responsive and
    /// honours a stop request.
    void ProximoRegistro();
    /// Records one broken court rule of NomeARQ (a repeat of the same file,
    /// key and text is recorded once) and, unless it is a warning, marks the
    /// file "2".
    void GravaErro(int categoria, const QString &id, const QString &erro, const QString &solucao);
    /// Whether NomeARQ is a checked item of the form's file list.
    bool ArquivoMarcado() const;

    /// The writer's loop over its query's rows: for each row `porLinha` may
    /// work out variables, record broken rules and answer false to leave the
    /// row out; the line is formed from `leiaute` and written. No row:
    /// ArquivoVazio. Ends with ControlaArquivo(STATUS_TXT).
    void EscreveRegistros(const LeiauteRegistro &leiaute, data::DataSet &linhas,
                          const std::function<bool(ValoresLinha &)> &porLinha = {});
    /// The values of the run the records print (exercise, unit, CPF...).
    void preencheValoresExecucao(ValoresLinha &valores) const;

    // ---- Helpers the writers share ------------------------------------------
    /// Legal basis of a waiver from its two-character reason code.
    static QString CodigoBaseLegal(const QString &codigo);
    /// Loads a court code table ("ESPDES", "ESPREC", "FONTREC", "PLANO") into
    /// CdsXML. Each file is read once per run.
    void CarregaTabelaXML(const QString &tabela);
    /// The code of the loaded court item table (revenue or expense items) that a
    /// budget code reports to.
    QString CodigoRelacionado(const QString &codigo);
    /// The court chart row an account reports to (the chart must be loaded).
    void BuscaContaRelacionada(const QString &conta, const QString &codigoPlano, const QString &fonteDetalhe,
                               const QString &contaCorrente, const QString &descricaoCorrente);
    QString CCorrenteKVO, SequenciaKVO, DescrCorrenteKVO, SequencialKVO, VarContaContabil;

    // ---- Writers ----------------------------------------------------------
    void GeraContaCont();
    void GeraProgramappa();
    void GeraIndProg();
    void GeraOrgao();
    void GeraUnidOrca();
    void GeraPrograma();
    void GeraProjAtv();
    void GeraEspRec();
    void GeraEspDesp();
    void GeraFonte();
    void GeraPrevRec();
    void GeraDotacao();

    using Escritor = std::function<void()>;
    /// Sets the writer of a catalogue file (the program registers its own;
    /// tests and the benchmark may replace one). An empty writer removes it.
    void defineEscritor(const QString &arquivo, Escritor escritor);
    bool temEscritor(const QString &arquivo) const;
    /// The files that have a writer of their own.
    QStringList arquivosComEscritor() const;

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
    /// Reads what the layout needs of the client record at the start of a run.
    virtual void leCliente(const QString &ano, const QString &cgc);

private:
    struct Interrupcao
    {};
    void criaListaErros();
    void preparaListaErros();
    void executaPasse(int passe, int passes);
    void chamaEscritor(const ArquivoCatalogo &arquivo);
    void escreveVazio();
    void notificaProgresso(bool forcado);
    void atualizaLinha(int linha);
    void adicionaLinha(const LinhaArquivo &linha);
    void marcaLinhaAtual(int estado, const QString &status);
    void registraConsulta(const QString &sql, const data::Params &parametros);
    void mostraFalha(const std::exception &e);
    QDate leTravaDiario();

    Leiaute m_leiaute;
    ObservadorGeracao *m_observador = nullptr;
    bool m_emExecucao = false;
    ResultadoGeracao m_resultado = ResultadoGeracao::Sucesso;
    QDate m_dataTrava;
    QString m_arquivoFalha;
    QString m_textoFalha;
    int m_semGerador = 0;
    int m_linhaAtual = -1;
    std::unique_ptr<ArquivoTribunal> ArqTXT;
    data::SqlQuery *m_consulta = nullptr;
    QHash<QString, Escritor> m_escritores;
    std::map<QString, std::unique_ptr<TabelaCodigos>> m_tabelas;
    TabelaCodigos *m_tabelaAtual = nullptr;
    QSet<QString> m_errosExecucao;
    QSet<QString> m_errosArquivo;
    QElapsedTimer m_relogioProgresso;
    QList<ConsultaExecutada> m_consultas;
};

} // namespace kvo::filegen
