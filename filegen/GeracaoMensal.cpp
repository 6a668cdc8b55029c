/*
 * Generates the month's court files, in one pass or in twelve up to the journal's lock date. Each
 * pass takes the layout's files in order: a start step announces the file in ListaArquivos and
 * opens it, the writer's rows become lines, and a closing step settles the file's state. NomeARQ,
 * ArqTXT, m_linhaAtual and m_estadoArquivo describe the current file and are shared by these
 * steps, so the start must come before rows are written. Broken court rules are collected without
 * stopping the run, while exceptions end it; a cancel sets _Parar, which the loops test, and
 * Interrupcao unwinds from inside a file.
 */
#include "filegen/GeracaoMensal.h"

#include "core/Aguarde.h"
#include "core/Caminhos.h"
#include "core/Clock.h"
#include "core/Encerramento.h"
#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "core/Messages.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataPacket.h"
#include "core/data/SqlQuery.h"
#include "core/platform/ArquivoSeguro.h"
#include "core/platform/IniFile.h"
#include "filegen/Escritor.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/TabelaCodigos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <atomic>

namespace kvo::filegen {

namespace {

// Counts runs across every GeracaoMensal object in the process, which is why it is atomic and not
// a member.
std::atomic<int> execucoesEmAndamento{0};

// How often a long file shows its progress and lets window events through.
constexpr qint64 IntervaloProgressoMs = 50;

// Used both for the empty list written to disk and for the list in memory, so the two keep the
// same columns.
data::FieldDefs camposListaErros()
{
    using data::FieldDef;
    using data::FieldType;
    return {FieldDef(QStringLiteral("SEQ"), FieldType::Integer),
            FieldDef(QStringLiteral("STATUS"), FieldType::FixedChar, 1),
            FieldDef(QStringLiteral("TIPO"), FieldType::FixedChar, 60),
            FieldDef(QStringLiteral("ID"), FieldType::FixedChar, 60),
            FieldDef(QStringLiteral("ERRO"), FieldType::FixedChar, 256),
            FieldDef(QStringLiteral("SOLUCAO"), FieldType::Memo)};
}

} // namespace

bool geracaoEmAndamento()
{
    return execucoesEmAndamento.load() > 0;
}

GeracaoMensal::GeracaoMensal(Leiaute leiaute, QObject *parent)
    : QObject(parent)
    , m_leiaute(leiaute)
{
    m_contexto.leiaute = leiaute;
    // Before a run the helpers read the code tables of the open exercise.
    if (dm)
        m_contexto.exercicio = dm->DMExercicio.trimmed().toInt();
    cdsXML_Erros = new data::ClientDataSet(this);
    cdsXML_Erros->setObjectName(QStringLiteral("cdsXML_Erros"));
    cdsXML_Erros->setLogChanges(false);
    preparaListaErros();
    // Without dm the query starts with no connection; executaPasses sets the connection again at
    // the start of each run.
    m_consulta = new data::SqlQuery(dm ? dm->Conexao : nullptr, this);
    m_consulta->setObjectName(QStringLiteral("cdsAux"));
}

GeracaoMensal::~GeracaoMensal() = default;

// Applies the same checks as the program's registry, but a second writer for the same file
// replaces the first instead of being refused. The replaced writer is destroyed, so pointers to it
// from escritor() end there.
void GeracaoMensal::defineEscritor(Escritor escritor)
{
    escritor.resolveVariaveis();
    const QStringList faltas = escritor.verifica();
    if (!faltas.isEmpty())
        throw ErroLeiaute(faltas.join(u"; ").toStdString());
    const QString chave = Maiusculas(escritor.arquivo());
    m_substitutos[chave] = std::make_unique<Escritor>(std::move(escritor));
}

void GeracaoMensal::removeEscritor(const QString &arquivo)
{
    // Leaves an entry with a null pointer, creating it if needed, instead of erasing it. The
    // lookup then stops at that entry and the file counts as having no writer; erasing it would
    // bring the program's writer back.
    m_substitutos[Maiusculas(arquivo)].reset();
}

const Escritor *GeracaoMensal::escritor(QStringView arquivo) const
{
    const auto it = m_substitutos.find(Maiusculas(arquivo));
    if (it != m_substitutos.end())
        return it->second.get();
    return escritoresDoPrograma().escritor(m_leiaute, arquivo);
}

QStringList GeracaoMensal::arquivosComEscritor() const
{
    QStringList nomes;
    for (const ArquivoCatalogo *a : ordemDeGeracao(m_leiaute))
        if (temEscritor(a->nome.toString()))
            nomes << a->nome.toString();
    return nomes;
}

QString GeracaoMensal::tipoPastaListaErros() const
{
    return m_leiaute == Leiaute::L2019 ? QStringLiteral("TD") : QStringLiteral("D");
}

// Does nothing here. It is called once per run, after the context is set and before the error list
// is created again.
void GeracaoMensal::leCliente(const ContextoGeracao &) {}

QString GeracaoMensal::exercicioTabelas() const
{
    return QString::number(m_contexto.exercicio);
}

// ---------------------------------------------------------------------------
// The run

ResultadoGeracao GeracaoMensal::GERAR_ARQUIVOS()
{
    // An empty body means the normal pass over the court files; `true` applies the lock date to a
    // single month as well.
    return executaPasses({}, true);
}

ResultadoGeracao GeracaoMensal::executaPasses(const std::function<void()> &passe, bool verificaTrava)
{
    // A call made while a run is in progress starts nothing and gets the result as it stands at
    // that moment, which need not be the final one.
    if (m_emExecucao)
        return m_resultado;
    try {
        // Building the context, the rights check and the reset of the state happen outside the
        // inner overload's own try, so their exceptions are caught here.
        return executaPasses(montaContexto(*dm->Conexao, m_leiaute, _FiltrosTela), passe, verificaTrava);
    } catch (const std::exception &e) {
        m_resultado = ResultadoGeracao::Falhou;
        mostraFalha(e);
        return m_resultado;
    }
}

ResultadoGeracao GeracaoMensal::GERAR_ARQUIVOS(const ContextoGeracao &contexto)
{
    return executaPasses(contexto, {}, true);
}

ResultadoGeracao GeracaoMensal::executaPasses(const ContextoGeracao &contexto, const std::function<void()> &passe,
                                              bool verificaTrava)
{
    if (m_emExecucao)
        return m_resultado;
    // Checked before any state is touched: a refused run changes the result but keeps the previous
    // run's lists, counters and context.
    if (!direitoEntidade(contexto.filtro._Empresa))
        return m_resultado = ResultadoGeracao::SemDireito;
    m_emExecucao = true;
    ++execucoesEmAndamento;
    // Restores both marks on every way out, including an exception thrown before the try below.
    // Otherwise this object would refuse all later runs and geracaoEmAndamento would stay true.
    const auto fim = qScopeGuard([this] {
        m_emExecucao = false;
        --execucoesEmAndamento;
    });

    m_contexto = contexto;
    // The object's layout wins over the one in the context received, since the catalogue and the
    // writers are chosen by m_leiaute.
    m_contexto.leiaute = m_leiaute;
    // Kept so that a later run started without a context is built from the same filter.
    _FiltrosTela = m_contexto.filtro;
    m_resultado = ResultadoGeracao::Sucesso;
    m_dataTrava = QDate();
    m_arquivoFalha.clear();
    m_textoFalha.clear();
    m_semGerador = 0;
    // Forgets the answer of the previous run, so the question about another entity's folder can be
    // asked again.
    m_substituiOutroConjunto.reset();
    m_consultas.clear();
    // m_tabelaAtual and CdsXML point into these tables, so they are cleared together with them.
    m_tabelas.clear();
    m_tabelaAtual = nullptr;
    CdsXML = nullptr;
    // An end asked by a signal stops the run as its cancel does.
    _Parar = sinalDeEncerramento() != 0;
    const ParadaAoEncerrar parada([this] { solicitaParada(); });
    ComErro = false;
    ErrosGeral = 0;
    ErrosTabelas.clear();
    m_errosExecucao.clear();
    m_linhaAtual = -1;

    try {
        m_consulta->setConnection(dm->Conexao);
        leCliente(m_contexto);
        const int passes = m_contexto.ateATrava() ? 12 : 1;
        const QDate trava = m_contexto.travaDiario;
        criaListaErros();
        for (int p = 1; p <= passes; ++p) {
            // With a single pass the month comes from the filter; with twelve, the pass number is
            // the month.
            m_contexto.definePasse(passes == 1 ? m_contexto.filtro._CboMes : p);
            // The court receives a month only after the journal is closed up
            // to its last day.
            if (trava.isValid() && trava < m_contexto.fim && (verificaTrava || passes > 1)) {
                // Only a stop at the first pass is an error. With twelve passes and a lock on 30
                // April, January to April are generated, May ends the loop and the result stays a
                // success. An invalid lock date holds nothing back.
                if (p == 1) {
                    m_resultado = ResultadoGeracao::MesAberto;
                    m_dataTrava = trava;
                    ListaArquivos.clear();
                    if (m_observador)
                        m_observador->arquivosLimpos();
                }
                break;
            }
            // False means that the user kept another entity's files. Months written by earlier
            // passes stay on disk.
            if (!executaPasse(p, passes, passe)) {
                m_resultado = ResultadoGeracao::PastaOcupada;
                ListaArquivos.clear();
                if (m_observador)
                    m_observador->arquivosLimpos();
                break;
            }
            // A pass stopped between two files returns true like a finished one, so the cancel has
            // to be recognised here.
            if (_Parar) {
                m_resultado = ResultadoGeracao::Cancelado;
                break;
            }
        }
    } catch (const Interrupcao &) {
        // The file is dropped without conclui, and the writes queued for its end are not executed.
        ArqTXT.reset();
        marcaLinhaAtual(NaoGerado, QStringLiteral("Geração cancelada pelo usuário"));
        m_resultado = ResultadoGeracao::Cancelado;
    } catch (const std::exception &e) {
        ArqTXT.reset();
        marcaLinhaAtual(NaoGerado, QStringLiteral("Arquivo não gravado: erro na geração"));
        m_resultado = ResultadoGeracao::Falhou;
        m_arquivoFalha = NomeARQ;
        m_consulta->close();
        mostraFalha(e);
    }
    m_consulta->close();
    if (m_observador)
        m_observador->legendaParar(QStringLiteral("Fechar"));
    // The bars are filled on every outcome, cancel and failure included, and the notice is forced
    // past the time limit.
    _GtodosPosition = _GTodosMaximum;
    _GPartesPosition = _GPartesMaximum;
    notificaProgresso(true);
    // Warnings set ComErro too, so a run with nothing but warnings also ends as ComErros.
    if (m_resultado == ResultadoGeracao::Sucesso && ComErro)
        m_resultado = ResultadoGeracao::ComErros;
    return m_resultado;
}

// Called once per run and not per pass, so the twelve months share one list. The file on disk
// receives only the empty structure; gravaErro adds its rows to the dataset in memory.
void GeracaoMensal::criaListaErros()
{
    const QString arquivo = RetornaCaminho(tipoPastaListaErros()) + QStringLiteral("LOG_ERROS.XML");
    QFile::remove(arquivo);
    data::DataPacket vazio;
    vazio.fields = camposListaErros();
    data::writePacketFile(arquivo, data::writeDataPacket(vazio, data::PacketFormat::Xml));

    preparaListaErros();
}

void GeracaoMensal::preparaListaErros()
{
    cdsXML_Erros->close();
    cdsXML_Erros->clearDeclaredFields();
    cdsXML_Erros->fieldDefs() = camposListaErros();
    // CORRIGIR is added apart from the shared columns, so it exists in the dataset but not in the
    // file on disk.
    data::FieldDef corrigir(QStringLiteral("CORRIGIR"), data::FieldType::String, 250);
    corrigir.kind = data::FieldKind::InternalCalc;
    cdsXML_Erros->addField(corrigir);
    cdsXML_Erros->createDataSet();
}

// Returns true when the folder may be used by this entity and exercise, false when the user
// declines to replace what is there. Needs PathTXT already set to the month's folder.
bool GeracaoMensal::tomaPastaDoMes()
{
    // A small file in the month folder names the entity and the exercise of
    // the court files in it.
    const QString marca = PathTXT + QStringLiteral("KVOQZ_PASTA.INI");
    const QString secao = QStringLiteral("GERACAO");
    const QString entidade = QString::number(m_contexto.filtro._Empresa);
    const QString exercicio = QString::number(m_contexto.exercicio);
    const QString entidadeDaPasta = IniFile::read(marca, secao, u"ENTIDADE");
    const QString exercicioDaPasta = IniFile::read(marca, secao, u"EXERCICIO");
    if (entidadeDaPasta == entidade && exercicioDaPasta == exercicio)
        return true;
    // A folder without a named owner is taken without a question and its files are left alone.
    // Another exercise of the same entity counts as another owner: a folder marked 1/2023 makes a
    // run for 1/2024 ask.
    if (!entidadeDaPasta.isEmpty()) {
        // The answer is kept for the whole run, so twelve passes ask at most once and later
        // folders follow the first answer.
        if (!m_substituiOutroConjunto)
            m_substituiOutroConjunto =
                showMessage(
                    QStringLiteral("Atenção"),
                    QStringLiteral("A pasta \"%1\" tem os arquivos da Entidade %2 do exercício %3.\r\r"
                                   "Substituí-los pelos arquivos da Entidade %4 do exercício %5? Os arquivos "
                                   "da outra entidade serão apagados da pasta.")
                        .arg(QDir::toNativeSeparators(PathTXT), entidadeDaPasta, exercicioDaPasta, entidade, exercicio),
                    MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                    MessageButton::No) == MessageButton::Yes;
        if (!*m_substituiOutroConjunto)
            return false;
        // Only files named in the catalogue are deleted. This comes before the new mark is saved:
        // if a deletion fails, the mark still names the former owner and the next run asks again.
        for (const QFileInfo &f : QDir(PathTXT).entryInfoList(QDir::Files))
            if (arquivoDoCatalogo(f.fileName()) && !QFile::remove(f.filePath()))
                throw Erro(QStringLiteral("Não foi possível apagar o arquivo \"%1\" da outra entidade.")
                               .arg(QDir::toNativeSeparators(f.filePath())));
    }
    IniFile marcaPasta(marca);
    marcaPasta.setValue(secao, u"ENTIDADE", entidade);
    marcaPasta.setValue(secao, u"EXERCICIO", exercicio);
    if (!marcaPasta.save())
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(QDir::toNativeSeparators(marca)));
    return true;
}

// With a body, the folder steps are skipped and PathTXT is left as it was; the body then works
// with the list and the counters already cleared. Returns false only when the month's folder was
// refused.
bool GeracaoMensal::executaPasse(int passe, int passes, const std::function<void()> &corpo)
{
    if (m_observador) {
        m_observador->limpaSql();
        m_observador->legendaParar(QStringLiteral("Cancelar"));
    }
    _GtodosPosition = 0;
    _GPartesPosition = 0;
    _GPartesMaximum = 0;
    // Every file of the layout's run takes two steps.
    _GTodosMaximum = 2 * int(ordemDeGeracao(m_leiaute).size());
    QtdErros = 0;
    if (m_observador)
        m_observador->gravaConfiguracao();

    if (!corpo) {
        // The base path and the month's folder are joined as they are, with no separator added.
        // mkdir creates only the last level, so the base must already exist.
        const QString pasta = m_contexto.filtro._EdCaminho + pastaDoMes(m_contexto.itemMes());
        if (!QFileInfo(pasta).isDir() && !QDir().mkdir(pasta))
            throw Erro(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pasta));
        PathTXT = pasta + QDir::separator();
        if (!tomaPastaDoMes())
            return false;
        QStringList nomes;
        for (const ArquivoCatalogo *a : ordemDeGeracao(m_leiaute))
            nomes << a->nome.toString();
        // Comes after the folder is taken, so nothing is cleaned up in a folder the user chose to
        // leave alone.
        ArquivoSeguro::removeAbandonados(pasta, nomes);
    }

    // Opened after the question about the folder has been answered, and held in a local until the
    // pass ends.
    const auto aguarde =
        abreAguarde(passes == 1 ? QStringLiteral("Gerando...") : QStringLiteral("Gerando o mês de ") + NomeMes(passe));

    ListaArquivos.clear();
    m_linhaAtual = -1;
    m_semGerador = 0;
    if (m_observador) {
        m_observador->arquivosLimpos();
        m_observador->inicioPasse();
    }
    m_consulta->close();
    notificaProgresso(true);

    if (corpo) {
        corpo();
        return true;
    }
    // After a stop the remaining files are not listed at all.
    for (const ArquivoCatalogo *a : ordemDeGeracao(m_leiaute)) {
        if (_Parar)
            break;
        chamaEscritor(*a);
    }
    return true;
}

// Takes one of three ways: a file the catalogue gives as empty in this layout, a file with a
// writer, or one without. A substitute writer does not change the first case, which is decided
// before any writer is looked up.
void GeracaoMensal::chamaEscritor(const ArquivoCatalogo &arquivo)
{
    NomeARQ = arquivo.nome.toString();
    m_linhaAtual = -1;
    ArqTXT.reset();
    // Writes queued by a file that did not finish must not run at the end of this one.
    m_aoConcluir.clear();
    if (arquivo.vazio(m_leiaute)) {
        escreveVazio();
        return;
    }
    if (const Escritor *e = escritor(NomeARQ)) {
        executaEscritor(*e);
        ArqTXT.reset();
        return;
    }
    // A court file whose writer is not in the program yet: listed as not
    // generated, never as generated; an older file of that name is left alone.
    if (m_observador)
        m_observador->status(PegaTituloARQ(NomeARQ));
    if (!_Parar && ArquivoMarcado()) {
        LinhaArquivo l;
        l.nome = NomeARQ;
        l.titulo = PegaTituloARQ(NomeARQ);
        l.estado = NaoGerado;
        l.status = QStringLiteral("Gerador ainda não disponível");
        adicionaLinha(l);
        ++m_semGerador;
    }
    _GtodosPosition += 2;
    notificaProgresso(true);
}

void GeracaoMensal::executaEscritor(const Escritor &escritor)
{
    if (!ControlaArquivo(EtapaArquivo::Inicio))
        return;
    // Such a writer reads its own statements, so `antes`, `parametros` and `tabelas` are not used
    // for it. Rows are counted in escreveLinhas, so it must write through `escreve` or the file
    // ends as empty.
    if (escritor.gera) {
        ArquivoEmGeracao arquivo(*this);
        escritor.gera(arquivo);
    } else {
        // Must run before the main statement is opened: both use m_consulta, and a statement
        // opened by `antes` afterwards would close the rows about to be written.
        if (escritor.antes) {
            ArquivoEmGeracao arquivo(*this);
            escritor.antes(arquivo);
        }
        data::Params p;
        if (escritor.parametros)
            escritor.parametros(m_contexto, p);
        data::SqlQuery &linhas = AbreConsulta(escritor.sqlPara(m_contexto), p);
        // Each load makes its table the current one, so the last name in `tabelas` is the table
        // CodigoRelacionado and BuscaContaRelacionada search, unless the row function loads
        // another.
        if (!linhas.eof())
            for (const QString &t : escritor.tabelas)
                CarregaTabelaXML(t);
        escreveLinhas(escritor, linhas);
    }
    // A file whose rows were all left out ends as one without rows: no
    // empty file is left for the court.
    if (m_linhasLidas == 0 || (ArqTXT && ArqTXT->linhas() == 0)) {
        // If ten rows are read and the row function refuses all ten, the file ends here. Errors
        // recorded for those rows stay in the list, although the file's state becomes the one for
        // no information.
        ArquivoVazio();
        ControlaArquivo(EtapaArquivo::Vazio);
        return;
    }
    // Warnings do not change m_estadoArquivo, so a file with warnings alone ends as Concluido.
    ControlaArquivo(m_estadoArquivo == DadosIncorretos ? EtapaArquivo::ComErros : EtapaArquivo::Concluido);
}

void GeracaoMensal::escreveVazio()
{
    if (!ControlaArquivo(EtapaArquivo::Inicio))
        return;
    ArquivoVazio();
    ControlaArquivo(EtapaArquivo::Vazio);
}

// Also keeps the text in m_textoFalha. Database errors come first because they have a handler of
// their own; for the others the message box appears only when trataExcecaoGlobal has not dealt
// with the exception.
void GeracaoMensal::mostraFalha(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const data::DatabaseError *>(&e)) {
        m_textoFalha = db->message();
        TrataErroBanco(*db);
        return;
    }
    if (const auto *k = dynamic_cast<const Erro *>(&e))
        m_textoFalha = k->mensagem();
    else if (const auto *d = dynamic_cast<const data::DataError *>(&e))
        m_textoFalha = d->message();
    else
        m_textoFalha = QString::fromUtf8(e.what());
    if (!trataExcecaoGlobal(this, e))
        showMessage(QStringLiteral("Erro"), m_textoFalha, MessageIcon::Error);
}

// ---------------------------------------------------------------------------
// The writer skeleton

bool GeracaoMensal::ArquivoMarcado() const
{
    return m_contexto.marcado(NomeARQ);
}

void GeracaoMensal::adicionaLinha(const LinhaArquivo &linha)
{
    ListaArquivos.append(linha);
    // An index and not a pointer, since the list may move its items as it grows.
    m_linhaAtual = int(ListaArquivos.size()) - 1;
    if (m_observador)
        m_observador->arquivoAlterado(m_linhaAtual);
}

void GeracaoMensal::atualizaLinha(int linha)
{
    if (m_observador && linha >= 0)
        m_observador->arquivoAlterado(linha);
}

// A failure can come before any file is announced; there is then no line to mark.
void GeracaoMensal::marcaLinhaAtual(int estado, const QString &status)
{
    if (m_linhaAtual < 0 || m_linhaAtual >= ListaArquivos.size())
        return;
    LinhaArquivo &l = ListaArquivos[m_linhaAtual];
    l.estado = estado;
    l.status = status;
    atualizaLinha(m_linhaAtual);
}

// The steps of a file written through ArqTXT. At Inicio, false tells the caller to leave the file
// alone, because it is not selected or the run was stopped. A stop noticed at a later step throws
// instead, since the file is already open.
bool GeracaoMensal::ControlaArquivo(EtapaArquivo etapa)
{
    if (m_observador)
        m_observador->status(PegaTituloARQ(NomeARQ));
    if (_Parar) {
        if (etapa == EtapaArquivo::Inicio)
            return false;
        throw Interrupcao();
    }
    if (!ArquivoMarcado()) {
        _GtodosPosition += 2;
        notificaProgresso(true);
        return false;
    }
    if (etapa == EtapaArquivo::Inicio) {
        // Announced before opening, so that if the opening fails there is a line in the list to
        // carry the failure.
        anunciaArquivo();
        AbreArquivoTXT();
        notificaProgresso(true);
        return true;
    }
    if (etapa == EtapaArquivo::Vazio) {
        // A file that ends empty discards its queued writes.
        m_aoConcluir.clear();
    } else {
        // The file is concluded before the database is written: if conclui throws, the queued
        // statements are not executed.
        if (ArqTXT && !ArqTXT->concluido())
            ArqTXT->conclui();
        gravaPendentesDoArquivo();
    }
    concluiLinhaAtual(etapa, PathTXT + NomeARQ, ArqTXT ? ArqTXT->linhas() : 0);
    ArqTXT.reset();
    return true;
}

void GeracaoMensal::concluiLinhaAtual(EtapaArquivo etapa, const QString &caminho, int registros)
{
    // The closing steps need the line added by anunciaArquivo; without it the index would point
    // outside the list.
    if (m_linhaAtual < 0)
        throw std::logic_error("file step without its announcement");
    LinhaArquivo &l = ListaArquivos[m_linhaAtual];
    if (etapa == EtapaArquivo::Concluido || etapa == EtapaArquivo::ComErros) {
        const QFileInfo info(caminho);
        l.registros = QString::number(registros);
        l.data = QLocale().toString(kvo::clock().today(), QLocale::ShortFormat);
        l.tamanho = info.exists() ? textoTamanho(info.size()) : QStringLiteral("1 Kb");
        l.estado = etapa == EtapaArquivo::ComErros ? DadosIncorretos : GeradoComSucesso;
        l.status = etapa == EtapaArquivo::ComErros ? QString::number(QtdErros) + QStringLiteral(" REGISTROS COM ERROS!")
                                                   : QString();
        atualizaLinha(m_linhaAtual);
    } else {
        l.estado = NenhumaInformacao;
        // With this option, files without rows disappear from the list. The index is then cleared
        // so that a later failure cannot mark a neighbouring line.
        if (m_contexto.filtro._ChCheio) {
            ListaArquivos.removeAt(m_linhaAtual);
            if (m_observador)
                m_observador->arquivoRemovido(m_linhaAtual);
            m_linhaAtual = -1;
        } else {
            atualizaLinha(m_linhaAtual);
        }
    }
    // The pass's maximum is two steps per file, both added at its end: 40 files make 80. Files not
    // selected or without a writer add their two elsewhere, so a full pass ends with the bar
    // complete.
    _GtodosPosition += 2;
    notificaProgresso(true);
}

// The steps for a file its caller writes by itself: the caller gives the path and the record
// count, nothing is opened and queued writes are not executed. Unlike ControlaArquivo, it does not
// ask whether the file is selected, and a stop counts only at Inicio.
bool GeracaoMensal::ControlaArquivoProprio(EtapaArquivo etapa, const QString &caminho, int registros)
{
    if (m_observador)
        m_observador->status(PegaTituloARQ(NomeARQ));
    if (etapa == EtapaArquivo::Inicio) {
        if (_Parar)
            return false;
        anunciaArquivo();
        m_estadoArquivo = GeradoComSucesso;
        notificaProgresso(true);
        return true;
    }
    concluiLinhaAtual(etapa, caminho, registros);
    return true;
}

void GeracaoMensal::anunciaArquivo()
{
    QtdErros = 0;
    m_linhasLidas = 0;
    // Cleared for each file, so an error already seen in an earlier month counts again for this
    // month's file.
    m_errosArquivo.clear();
    LinhaArquivo l;
    l.nome = NomeARQ;
    l.titulo = PegaTituloARQ(NomeARQ);
    l.estado = SendoPreenchido;
    adicionaLinha(l);
}

// Nothing is executed now: the statement waits until the current file is concluded, and is dropped
// if the file ends empty or the run stops first.
void GeracaoMensal::gravaAoConcluir(const QString &sql, const data::Params &parametros)
{
    m_aoConcluir.append({sql, parametros});
}

void GeracaoMensal::gravaPendentesDoArquivo()
{
    // Emptied before execution, so a failure cannot leave the same statements to be run a second
    // time.
    const auto pendentes = std::exchange(m_aoConcluir, {});
    if (pendentes.isEmpty())
        return;
    m_consulta->close();
    // All the file's statements share one transaction.
    dm->Conexao->withTransaction([&pendentes] {
        for (const auto &[sql, parametros] : pendentes)
            dm->Conexao->execute(sql, parametros);
        return true;
    });
}

void GeracaoMensal::AbreArquivoTXT()
{
    m_estadoArquivo = GeradoComSucesso;
    ArqTXT = std::make_unique<ArquivoTribunal>(PathTXT + NomeARQ);
}

// Removes the file of that name left by an earlier run, which would otherwise pass for this
// month's. ArqTXT is released first, so the file is no longer held when it is removed.
void GeracaoMensal::ArquivoVazio()
{
    ArqTXT.reset();
    QFile::remove(PathTXT + NomeARQ);
    m_estadoArquivo = NenhumaInformacao;
}

void GeracaoMensal::registraConsulta(const QString &sql, const data::Params &parametros)
{
    ConsultaExecutada c;
    c.arquivo = NomeARQ;
    c.sql = sql;
    for (const QString &n : parametros.names())
        c.parametros.append({n, parametros.value(n)});
    m_consultas.append(c);
    if (m_observador)
        m_observador->acrescentaSql(QStringLiteral("\n--############ ") + Maiusculas(NomeARQ) + QStringLiteral(" (") +
                                    PegaTituloARQ(NomeARQ) + QStringLiteral(") ############\n\n") + sql);
}

data::SqlQuery &GeracaoMensal::AbreConsulta(const QString &sql, const data::Params &parametros)
{
    // Works on a copy, because the run's values are added to the parameters and the caller's must
    // stay as they were.
    data::Params p = parametros;
    m_contexto.parametrosPadrao(sql, p);
    // Recorded before opening, so a statement that fails still appears among those executed.
    registraConsulta(sql, p);
    m_consulta->close();
    m_consulta->setSql(sql);
    m_consulta->params() = p;
    m_consulta->open();
    notificaProgresso(true);
    return *m_consulta;
}

void GeracaoMensal::notificaProgresso(bool forcado)
{
    if (!m_observador)
        return;
    // An unforced notice is dropped when the last one was less than 50 ms ago, so a loop over
    // thousands of rows reports about twenty times a second at most. Forced notices restart the
    // count too.
    if (!forcado && m_relogioProgresso.isValid() && m_relogioProgresso.elapsed() < IntervaloProgressoMs)
        return;
    m_relogioProgresso.start();
    m_observador->progresso();
}

void GeracaoMensal::preencheValoresExecucao(ValoresLinha &valores) const
{
    const QDate &fim = m_contexto.fim;
    // For a pass ending on 31 March 2024 these give "2024" and "202403". They hold for the whole
    // pass, so they are set once and not for each row.
    valores.defineExecucao(ValorExecucao::Exercicio, QString::number(fim.year()));
    valores.defineExecucao(ValorExecucao::AnoMes, fim.toString(QStringLiteral("yyyyMM")));
    valores.defineExecucao(ValorExecucao::Unidade, m_contexto.filtro._EdUnidade);
    valores.defineExecucao(ValorExecucao::CpfResponsavel, m_contexto.filtro._EdCPF);
    valores.defineExecucao(ValorExecucao::InicioMandato, m_contexto.filtro._EvDtInicio);
}

void GeracaoMensal::escreveLinhas(const Escritor &escritor, data::DataSet &linhas)
{
    if (!ArqTXT)
        throw std::logic_error("rows written before the file was announced");
    // Leaves m_linhasLidas untouched, so a writer that calls this several times ends as empty only
    // if none of its statements had rows.
    if (linhas.eof())
        return;
    _GPartesMaximum = 0;
    _GPartesPosition = 0;
    notificaProgresso(true);
    const LeiauteRegistro &leiaute = escritor.registro;
    FormadorLinha formador(leiaute);
    ValoresLinha valores;
    preencheValoresExecucao(valores);
    // Given once for the whole loop: the values follow the dataset's current row, so the line must
    // be formed before `next`.
    valores.defineLinha(&linhas);
    LinhaGeracao linha(*this, linhas, valores);
    while (!linhas.eof()) {
        // Counted before the row function decides, so refused rows also count as read.
        ++m_linhasLidas;
        valores.limpaVariaveis();
        if (!escritor.porLinha || escritor.porLinha(linha))
            ArqTXT->escreve(leiaute, formador.forma(valores));
        linhas.next();
        ++_GPartesPosition;
        notificaProgresso(false);
        // Tested after the row is complete. Throwing leaves the writer's code at once, and
        // executaPasses turns it into a cancelled result.
        if (_Parar)
            throw Interrupcao();
    }
}

void GeracaoMensal::GravaErro(int categoria, const QString &id, const QString &erro, const QString &solucao)
{
    gravaErro(false, categoria, id, erro, solucao);
}

void GeracaoMensal::GravaAdvertencia(int categoria, const QString &id, const QString &erro, const QString &solucao)
{
    gravaErro(true, categoria, id, erro, solucao);
}

void GeracaoMensal::gravaErro(bool advertencia, int categoria, const QString &id, const QString &erro,
                              const QString &solucao)
{
    // Two errors are the same when file, id and text match, whatever their case; category and
    // solution are not compared. The 0x1F between the parts keeps "AB" + "C" apart from "A" +
    // "BC".
    const QString chave = Maiusculas(NomeARQ) + QChar(0x1F) + id.toUpper() + QChar(0x1F) + erro.toUpper();
    if (!m_errosArquivo.contains(chave)) {
        m_errosArquivo.insert(chave);
        if (!advertencia)
            ++QtdErros;
    }
    // The file's set and the run's set are separate. The same error in January and February adds
    // one to QtdErros in each month's file, but one to ErrosGeral and one row to the list.
    // ErrosGeral includes warnings, QtdErros does not.
    if (!m_errosExecucao.contains(chave)) {
        m_errosExecucao.insert(chave);
        ++ErrosGeral;
        if (m_observador)
            m_observador->contadorErros(QString::number(ErrosGeral) + Iif(ErrosGeral > 1,
                                                                          QStringLiteral(" Erros Encontrados."),
                                                                          QStringLiteral(" Erro Encontrado.")));
        // Each file is named once, and the list stops at 500 names.
        if (!ErrosTabelas.contains(NomeARQ) && ErrosTabelas.size() < 500) {
            ErrosTabelas.append(NomeARQ);
            if (m_observador)
                m_observador->arquivoComErro(NomeARQ);
        }
        cdsXML_Erros->append();
        // SEQ receives the category, not a running number, so its values repeat.
        cdsXML_Erros->fieldByName(QStringLiteral("SEQ")).setAsInteger(categoria);
        cdsXML_Erros->fieldByName(QStringLiteral("STATUS"))
            .setAsString(advertencia ? QStringLiteral("A") : QStringLiteral("E"));
        cdsXML_Erros->fieldByName(QStringLiteral("TIPO")).setAsString(NomeARQ);
        cdsXML_Erros->fieldByName(QStringLiteral("ID")).setAsString(id);
        cdsXML_Erros->fieldByName(QStringLiteral("ERRO")).setAsString(erro);
        cdsXML_Erros->fieldByName(QStringLiteral("SOLUCAO")).setAsString(solucao);
        cdsXML_Erros->post();
    }
    // Outside the duplicate checks: an error already listed in another month must still mark this
    // file as incorrect.
    if (!advertencia)
        m_estadoArquivo = DadosIncorretos;
    ComErro = true;
}

// Shows the refusal itself, so the caller only has to return the result.
bool GeracaoMensal::direitoEntidade(int empresa) const
{
    TDmPermissao permissao;
    if (permissao.entidadePermitida(QString::number(empresa)))
        return true;
    showMessage(QStringLiteral("Atenção"),
                QStringLiteral("O usuário não tem acesso à Entidade Contábil \"%1\": nenhum arquivo foi gerado.\r"
                               "Escolha uma entidade da lista.")
                    .arg(empresa),
                MessageIcon::Warning);
    return false;
}

GeracaoMensal::CabecalhoCliente GeracaoMensal::cabecalhoCliente() const
{
    CabecalhoCliente c;
    // Uses a query of its own, so rows being read through m_consulta are not disturbed. Only the
    // first row is read; without one, the fields keep their defaults.
    data::SqlQuery cliente(dm->Conexao, QStringLiteral("SELECT CLNT1, ENDERE, CGC, MEXER FROM CADCLI"));
    cliente.open();
    if (!cliente.eof()) {
        c.nome = cliente.fieldByName(QStringLiteral("CLNT1")).displayText();
        c.endereco = cliente.fieldByName(QStringLiteral("ENDERE")).displayText();
        c.cnpj = cliente.fieldByName(QStringLiteral("CGC")).displayText();
        c.exercicio = cliente.fieldByName(QStringLiteral("MEXER")).asString().trimmed();
    }
    return c;
}

QString GeracaoMensal::exercicioCliente() const
{
    return dm->Conexao->selectValue(QStringLiteral("SELECT MEXER FROM CADCLI"), {}).toString().trimmed();
}

bool GeracaoMensal::temRelacionamentoPlano() const
{
    // Asks for a single constant, so a valid value means that at least one related account exists.
    return dm->Conexao->selectValue(QStringLiteral("SELECT FIRST 1 1 FROM CONPLA_KVO WHERE CODIGO_KVO IS NOT NULL"), {})
        .isValid();
}

std::optional<QString> GeracaoMensal::nomeDestino(int empresa, const QString &codigo) const
{
    const QVariant nome =
        dm->Conexao->selectValue(QStringLiteral("SELECT DESTI FROM DESTINO WHERE EMPRESA = :EMPRESA AND COD = :COD"),
                                 {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("COD"), codigo}});
    // Tells a missing record from one with an empty name.
    if (!nome.isValid())
        return std::nullopt;
    return nome.toString();
}

// With a restricted statement the entity number is not bound, so the statement or its parameters
// must carry it. `preenche` is called only when a row is found and must copy what it needs,
// because the query is closed right after.
bool GeracaoMensal::leEntidade(int empresa, const QString *sqlRestrito, const data::Params *parametrosRestritos,
                               const std::function<void(const data::DataSet &)> &preenche) const
{
    data::SqlQuery q(dm->Conexao);
    if (sqlRestrito) {
        q.setSql(*sqlRestrito);
        if (parametrosRestritos)
            q.params() = *parametrosRestritos;
    } else {
        q.setSql(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), empresa);
    }
    q.open();
    const bool achou = !q.eof();
    if (achou)
        preenche(q);
    q.close();
    return achou;
}

QString GeracaoMensal::textoTamanho(qint64 bytes)
{
    // Kilobytes rounded to two places, in the shortest decimal form.
    const Decimal kb = Decimal::fromInt(bytes).divided(Decimal(1024), 2).normalized();
    QString t = kb.toString();
    t.replace(u'.', QLocale().decimalPoint());
    return t + QStringLiteral(" Kb");
}

// ---------------------------------------------------------------------------
// Helpers the writers share

QString GeracaoMensal::CodigoBaseLegal(const QString &codigo)
{
    static const char *const romanos[] = {"I",    "II",    "III", "IV",  "V",    "VI",   "VII",   "VIII",
                                          "IX",   "X",     "XI",  "XII", "XIII", "XIV",  "XV",    "XVI",
                                          "XVII", "XVIII", "XIX", "XX",  "XXI",  "XXII", "XXIII", "XXIV"};
    const QString c = Maiusculas(codigo);
    // Needs exactly two digits: "07" is accepted, "7" gives an empty text.
    if (c.size() != 2 || !EhDigito(c[0]) || !EhDigito(c[1]))
        return {};
    const int n = c.toInt();
    // Codes 01 to 24 become "24" plus the Roman numeral, so "07" gives "24VII". The table starts
    // at 0, hence n - 1.
    if (n >= 1 && n <= 24)
        return QStringLiteral("24") + QLatin1String(romanos[n - 1]);
    // The remaining codes follow no formula and are listed one by one; any other, such as "25",
    // gives an empty text.
    switch (n) {
    case 28:
        return QStringLiteral("25");
    case 29:
        return QStringLiteral("25I");
    case 30:
        return QStringLiteral("25II");
    case 31:
        return QStringLiteral("25III");
    case 39:
        return QStringLiteral("24XXV");
    case 40:
        return QStringLiteral("24XXVI");
    case 41:
        return QStringLiteral("24XXVII");
    case 42:
        return QStringLiteral("141");
    default:
        return {};
    }
}

TabelaCodigos &GeracaoMensal::CarregaTabelaXML(const QString &tabela)
{
    QString arquivo;
    bool soAnaliticas = false;
    if (tabela == u"ESPDES")
        arquivo = dm->ArqEspDesXML;
    else if (tabela == u"ESPREC")
        arquivo = dm->ArqEspRecXML;
    else if (tabela == u"FONTREC")
        arquivo = dm->ArqFontRecXML;
    else if (tabela == u"PLANO") {
        arquivo = dm->ArqPlanoXML;
        // PLANO is the only table loaded with this filter on.
        soAnaliticas = true;
    }
    auto it = m_tabelas.find(tabela);
    // Each table is loaded once per run and reused. Calling this again is still useful, since it
    // also makes the table the current one.
    if (it == m_tabelas.end()) {
        const QString caminho = arquivo.isEmpty() ? RetornaCaminho(QStringLiteral("TD"))
                                                  : arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), arquivo);
        it = m_tabelas.emplace(tabela, std::make_unique<TabelaCodigos>(caminho, soAnaliticas)).first;
    }
    m_tabelaAtual = it->second.get();
    CdsXML = &m_tabelaAtual->dados();
    return *m_tabelaAtual;
}

QString GeracaoMensal::CodigoRelacionado(const QString &codigo)
{
    if (!m_tabelaAtual)
        throw std::logic_error("CodigoRelacionado without a loaded table");
    // The code as received, cut to ten digits, is what the caller gets back when no match is
    // found.
    const QString original = ExtraiNumeros(codigo).left(10);
    QString c = original;
    if (c == u"99999900")
        c = QStringLiteral("99999999");
    // The court's tables keep their codes with dots: the digits of both
    // sides are compared.
    if (m_tabelaAtual->buscaDigitos(exercicioTabelas(), c))
        return c;
    // Looks for the nearest group above by turning digits into zeros from the right, keeping those
    // already changed. 33903001 is tried as 33903000, then 33900000, then 33000000; the first two
    // digits are never touched. Positions beyond the code's length are skipped.
    for (int posicao = 10; posicao >= 3; --posicao) {
        if (posicao > c.size())
            continue;
        c[posicao - 1] = u'0';
        // The first group found ends the search; when its type is "0", the original code is
        // returned and no higher group is tried.
        if (const TabelaCodigos::Linha *l = m_tabelaAtual->buscaDigitos(exercicioTabelas(), c))
            return l->tipo != u"0" ? c : original;
    }
    return original;
}

ContaRelacionada GeracaoMensal::BuscaContaRelacionada(const QString &conta, const QString &codigoPlano,
                                                      const QString &fonteDetalhe, const QString &contaCorrente,
                                                      const QString &descricaoCorrente)
{
    ContaRelacionada r;
    // Without a chart code there is nothing to search: the fault is recorded and the result goes
    // back with `encontrada` unset, which the caller must test.
    if (SoDigitos(codigoPlano).isEmpty()) {
        GravaErro(3, QStringLiteral("VAZIO"), QStringLiteral("Código do Plano não foi Parametrizado, Verifique! "),
                  QStringLiteral("Menu Relacionamento > Plano de Contas"));
        return r;
    }
    if (!m_tabelaAtual)
        throw std::logic_error("BuscaContaRelacionada without the chart table");
    // Filled even when the search fails; the other fields are set only on a match.
    r.contaContabil = SoDigitos(conta);
    const TabelaCodigos::Linha *l = nullptr;
    // The row for the specific source detail is preferred, and the code alone is the fallback.
    if (!TextoVazio(fonteDetalhe))
        l = m_tabelaAtual->busca(exercicioTabelas(), codigoPlano, fonteDetalhe);
    if (!l)
        l = m_tabelaAtual->busca(exercicioTabelas(), codigoPlano);
    if (l) {
        r.encontrada = true;
        r.contaCorrente = SoLetrasNumeros(contaCorrente);
        r.descricaoCorrente = descricaoCorrente;
        r.sequencia = l->seq;
        r.sequencial = l->seq;
    }
    return r;
}

} // namespace kvo::filegen
