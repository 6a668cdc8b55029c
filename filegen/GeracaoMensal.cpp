#include "filegen/GeracaoMensal.h"

#include "core/Aguarde.h"
#include "core/Caminhos.h"
#include "core/Clock.h"
#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataPacket.h"
#include "core/data/SqlQuery.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/TabelaCodigos.h"
#include "filegen/escritores/Registros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <atomic>

namespace kvo::filegen {

namespace {

std::atomic<int> execucoesEmAndamento{0};

// How often a long file shows its progress and lets window events through.
constexpr qint64 IntervaloProgressoMs = 50;

QString entreApostrofos(int dia, int mes, int ano)
{
    return QStringLiteral("'%1.%2.%3'")
        .arg(dia, 2, 10, QLatin1Char('0'))
        .arg(mes, 2, 10, QLatin1Char('0'))
        .arg(ano, 4, 10, QLatin1Char('0'));
}

QVariant valorEntidade(const QString &empresa)
{
    bool ok = false;
    const int n = empresa.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant(empresa.trimmed());
}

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
    if (dm)
        DMExercicio = dm->DMExercicio;
    cdsXML_Erros = new data::ClientDataSet(this);
    cdsXML_Erros->setObjectName(QStringLiteral("cdsXML_Erros"));
    cdsXML_Erros->setLogChanges(false);
    preparaListaErros();
    m_consulta = new data::SqlQuery(dm ? dm->Conexao : nullptr, this);
    m_consulta->setObjectName(QStringLiteral("cdsAux"));
    qrQuery = new data::SqlQuery(dm ? dm->Conexao : nullptr, this);
    qrQuery->setObjectName(QStringLiteral("qrQuery"));
    const std::pair<const char16_t *, void (GeracaoMensal::*)()> escritores[] = {
        {u"ContaCont.txt", &GeracaoMensal::GeraContaCont}, {u"Programappa.txt", &GeracaoMensal::GeraProgramappa},
        {u"IndProg.txt", &GeracaoMensal::GeraIndProg},     {u"Orgao.txt", &GeracaoMensal::GeraOrgao},
        {u"UnidOrca.txt", &GeracaoMensal::GeraUnidOrca},   {u"Programa.txt", &GeracaoMensal::GeraPrograma},
        {u"ProjAtv.txt", &GeracaoMensal::GeraProjAtv},     {u"EspRec.txt", &GeracaoMensal::GeraEspRec},
        {u"EspDesp.txt", &GeracaoMensal::GeraEspDesp},     {u"Fonte.txt", &GeracaoMensal::GeraFonte},
        {u"PrevRec.txt", &GeracaoMensal::GeraPrevRec},     {u"Dotacao.txt", &GeracaoMensal::GeraDotacao},
    };
    for (const auto &[arquivo, escritor] : escritores)
        defineEscritor(QString::fromUtf16(arquivo), [this, escritor] { (this->*escritor)(); });
    registraEscritoresDespesas(*this);
}

GeracaoMensal::~GeracaoMensal() = default;

void GeracaoMensal::defineEscritor(const QString &arquivo, Escritor escritor)
{
    if (escritor)
        m_escritores.insert(Maiusculas(arquivo), std::move(escritor));
    else
        m_escritores.remove(Maiusculas(arquivo));
}

bool GeracaoMensal::temEscritor(const QString &arquivo) const
{
    return m_escritores.contains(Maiusculas(arquivo));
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

void GeracaoMensal::leCliente(const QString &, const QString &) {}

void GeracaoMensal::definePeriodo(const QString &itemMes, const QString &ano)
{
    if (itemMes.startsWith(u"13")) {
        SDtIni = QStringLiteral("01.01.") + ano;
        SDtFim = SDtIni;
        return;
    }
    const int mes = itemMes.left(2).toInt();
    const int a = ano.toInt();
    SDtIni = entreApostrofos(1, mes, a);
    SDtFim = entreApostrofos(UltimoDiaMes(mes, a), mes, a);
}

// ---------------------------------------------------------------------------
// The run

ResultadoGeracao GeracaoMensal::GERAR_ARQUIVOS()
{
    if (m_emExecucao)
        return m_resultado;
    m_emExecucao = true;
    ++execucoesEmAndamento;
    const auto fim = qScopeGuard([this] {
        m_emExecucao = false;
        --execucoesEmAndamento;
    });

    m_resultado = ResultadoGeracao::Sucesso;
    m_dataTrava = QDate();
    m_arquivoFalha.clear();
    m_textoFalha.clear();
    m_semGerador = 0;
    m_consultas.clear();
    m_tabelas.clear();
    m_tabelaAtual = nullptr;
    CdsXML = nullptr;
    _Parar = false;
    ComErro = false;
    Advertencia = false;
    ErrosGeral = 0;
    ErrosTabelas.clear();
    m_errosExecucao.clear();
    m_linhaAtual = -1;

    try {
        m_consulta->setConnection(dm->Conexao);
        qrQuery->setConnection(dm->Conexao);
        QString ano, cgc;
        {
            data::SqlQuery cliente(dm->Conexao, QStringLiteral("SELECT MEXER, CGC FROM CADCLI"));
            cliente.open();
            if (!cliente.eof()) {
                ano = cliente.fieldByName(QStringLiteral("MEXER")).asString().trimmed();
                cgc = cliente.fieldByName(QStringLiteral("CGC")).asString();
            }
            cliente.close();
        }
        leCliente(ano, cgc);
        const int passes = SDtFim == QStringLiteral("01.01.") + ano ? 12 : 1;
        const QDate trava = leTravaDiario();
        criaListaErros();
        for (int p = 1; p <= passes; ++p) {
            const int mes = passes == 1 ? _FiltrosTela._CboMes.left(2).toInt() : p;
            const int dia = UltimoDiaMes(mes, ano.toInt());
            if (dia == 0)
                throw Erro(QStringLiteral("Mês de referência inválido: \"%1\".").arg(_FiltrosTela._CboMes));
            SDtIni = entreApostrofos(1, mes, ano.toInt());
            SDtFim = entreApostrofos(dia, mes, ano.toInt());
            // The court receives a month only after the journal is closed up
            // to its last day.
            if (trava.isValid() && trava < QDate(ano.toInt(), mes, dia)) {
                if (p == 1) {
                    m_resultado = ResultadoGeracao::MesAberto;
                    m_dataTrava = trava;
                    ListaArquivos.clear();
                    if (m_observador)
                        m_observador->arquivosLimpos();
                }
                break;
            }
            executaPasse(p, passes);
            if (_Parar) {
                m_resultado = ResultadoGeracao::Cancelado;
                break;
            }
        }
    } catch (const Interrupcao &) {
        ArqTXT.reset();
        marcaLinhaAtual(NaoGerado, QStringLiteral("Geração cancelada pelo usuário"));
        m_resultado = ResultadoGeracao::Cancelado;
    } catch (const std::exception &e) {
        ArqTXT.reset();
        marcaLinhaAtual(NaoGerado, QStringLiteral("Arquivo não gravado: erro na geração"));
        m_resultado = ResultadoGeracao::Falhou;
        m_arquivoFalha = NomeARQ;
        m_consulta->close();
        qrQuery->close();
        mostraFalha(e);
    }
    m_consulta->close();
    qrQuery->close();
    if (m_observador)
        m_observador->legendaParar(QStringLiteral("Fechar"));
    _GtodosPosition = _GTodosMaximum;
    _GPartesPosition = _GPartesMaximum;
    notificaProgresso(true);
    if (m_resultado == ResultadoGeracao::Sucesso && ComErro)
        m_resultado = ResultadoGeracao::ComErros;
    return m_resultado;
}

QDate GeracaoMensal::leTravaDiario()
{
    const QVariant v =
        dm->Conexao->selectValue(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
                                 {{QStringLiteral("EMPRESA"), valorEntidade(_FiltrosTela._Empresa)}});
    return v.isValid() && !v.isNull() ? v.toDate() : QDate();
}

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
    data::FieldDef corrigir(QStringLiteral("CORRIGIR"), data::FieldType::String, 250);
    corrigir.kind = data::FieldKind::InternalCalc;
    cdsXML_Erros->addField(corrigir);
    cdsXML_Erros->createDataSet();
}

void GeracaoMensal::executaPasse(int passe, int passes)
{
    if (m_observador) {
        m_observador->limpaSql();
        m_observador->legendaParar(QStringLiteral("Cancelar"));
    }
    _GtodosPosition = 0;
    _GPartesPosition = 0;
    _GPartesMaximum = 0;
    _GTodosMaximum = 130;
    QtdErros = 0;
    VarUNIDADE = _FiltrosTela._EdUnidade;
    if (m_observador)
        m_observador->gravaConfiguracao();

    const QString mes = passes == 1 ? _FiltrosTela._CboMes : itensMes().at(passe - 1);
    const QString pasta = _FiltrosTela._EdCaminho + pastaDoMes(mes);
    if (!QFileInfo(pasta).isDir() && !QDir().mkdir(pasta))
        throw Erro(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pasta));
    PathTXT = pasta + QDir::separator();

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

    for (const ArquivoCatalogo *a : ordemDeGeracao(m_leiaute)) {
        if (_Parar)
            break;
        chamaEscritor(*a);
    }
}

void GeracaoMensal::chamaEscritor(const ArquivoCatalogo &arquivo)
{
    NomeARQ = arquivo.nome.toString();
    m_linhaAtual = -1;
    ArqTXT.reset();
    if (arquivo.vazio(m_leiaute)) {
        escreveVazio();
        return;
    }
    const auto it = m_escritores.constFind(Maiusculas(NomeARQ));
    if (it != m_escritores.constEnd()) {
        (*it)();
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

void GeracaoMensal::escreveVazio()
{
    if (!ControlaArquivo(QStringLiteral("0")))
        return;
    ArquivoVazio();
    ControlaArquivo(STATUS_TXT);
}

void GeracaoMensal::mostraFalha(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const data::DatabaseError *>(&e)) {
        m_textoFalha = db->message();
        TrataErroBanco(db->message());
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
    const QString nome = Maiusculas(NomeARQ);
    for (const ItemMarcado &i : _FiltrosTela._CheckTXT)
        if (i.texto == nome)
            return i.marcado;
    return false;
}

void GeracaoMensal::adicionaLinha(const LinhaArquivo &linha)
{
    ListaArquivos.append(linha);
    m_linhaAtual = int(ListaArquivos.size()) - 1;
    if (m_observador)
        m_observador->arquivoAlterado(m_linhaAtual);
}

void GeracaoMensal::atualizaLinha(int linha)
{
    if (m_observador && linha >= 0)
        m_observador->arquivoAlterado(linha);
}

void GeracaoMensal::marcaLinhaAtual(int estado, const QString &status)
{
    if (m_linhaAtual < 0 || m_linhaAtual >= ListaArquivos.size())
        return;
    LinhaArquivo &l = ListaArquivos[m_linhaAtual];
    l.estado = estado;
    l.status = status;
    atualizaLinha(m_linhaAtual);
}

bool GeracaoMensal::ControlaArquivo(const QString &estado)
{
    if (m_observador)
        m_observador->status(PegaTituloARQ(NomeARQ));
    if (_Parar) {
        if (estado == u"0")
            return false;
        throw Interrupcao();
    }
    if (!ArquivoMarcado()) {
        _GtodosPosition += 2;
        notificaProgresso(true);
        return false;
    }
    if (estado == u"0") {
        QtdErros = 0;
        m_errosArquivo.clear();
        FILTRO.clear();
        LinhaArquivo l;
        l.nome = NomeARQ;
        l.titulo = PegaTituloARQ(NomeARQ);
        l.estado = SendoPreenchido;
        adicionaLinha(l);
        AbreArquivoTXT();
        VarWher.clear();
        VarFrom.clear();
        notificaProgresso(true);
        return true;
    }
    if (m_linhaAtual < 0)
        throw std::logic_error("file step without its announcement");
    LinhaArquivo &l = ListaArquivos[m_linhaAtual];
    if (estado == u"1" || estado == u"2") {
        if (ArqTXT && !ArqTXT->concluido())
            ArqTXT->conclui();
        const QString caminho = PathTXT + NomeARQ;
        const QFileInfo info(caminho);
        l.registros = QString::number(ArqTXT ? ArqTXT->linhas() : 0);
        l.data = QLocale().toString(kvo::clock().today(), QLocale::ShortFormat);
        l.tamanho = info.exists() ? textoTamanho(info.size()) : QStringLiteral("1 Kb");
        l.estado = estado.toInt();
        l.status = estado == u"2" ? QString::number(QtdErros) + QStringLiteral(" REGISTROS COM ERROS!") : QString();
        atualizaLinha(m_linhaAtual);
    } else if (estado == u"3") {
        l.estado = NenhumaInformacao;
        if (_FiltrosTela._ChCheio) {
            ListaArquivos.removeAt(m_linhaAtual);
            if (m_observador)
                m_observador->arquivoRemovido(m_linhaAtual);
            m_linhaAtual = -1;
        } else {
            atualizaLinha(m_linhaAtual);
        }
    }
    ArqTXT.reset();
    _GtodosPosition += 2;
    notificaProgresso(true);
    return true;
}

void GeracaoMensal::AbreArquivoTXT()
{
    STATUS_TXT = QStringLiteral("1");
    ArqTXT = std::make_unique<ArquivoTribunal>(PathTXT + NomeARQ);
}

void GeracaoMensal::ArquivoVazio()
{
    ArqTXT.reset();
    QFile::remove(PathTXT + NomeARQ);
    STATUS_TXT = QStringLiteral("3");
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
    registraConsulta(sql, parametros);
    m_consulta->close();
    m_consulta->setSql(sql);
    m_consulta->params() = parametros;
    m_consulta->open();
    notificaProgresso(true);
    return *m_consulta;
}

data::SqlQuery &GeracaoMensal::AbreQuery(const QString &sql, const data::Params &parametros)
{
    registraConsulta(sql, parametros);
    qrQuery->close();
    qrQuery->setSql(sql);
    qrQuery->params() = parametros;
    qrQuery->open();
    notificaProgresso(true);
    return *qrQuery;
}

void GeracaoMensal::IniciaProgresso()
{
    // Rows are streamed, so their count is not known ahead: the file's bar
    // counts the rows done.
    _GPartesMaximum = 0;
    _GPartesPosition = 0;
    notificaProgresso(true);
}

void GeracaoMensal::ProximoRegistro()
{
    m_consulta->next();
    ++_GPartesPosition;
    notificaProgresso(false);
    if (_Parar)
        throw Interrupcao();
}

void GeracaoMensal::notificaProgresso(bool forcado)
{
    if (!m_observador)
        return;
    if (!forcado && m_relogioProgresso.isValid() && m_relogioProgresso.elapsed() < IntervaloProgressoMs)
        return;
    m_relogioProgresso.start();
    m_observador->progresso();
}

void GeracaoMensal::preencheValoresExecucao(ValoresLinha &valores) const
{
    // The period end is the quoted text 'dd.mm.yyyy'.
    const QString ano = SDtFim.mid(7, 4);
    valores.defineExecucao(ValorExecucao::Exercicio, ano);
    valores.defineExecucao(ValorExecucao::AnoMes, ano + SDtFim.mid(4, 2));
    valores.defineExecucao(ValorExecucao::Unidade, VarUNIDADE);
    valores.defineExecucao(ValorExecucao::Entidade, _FiltrosTela._Empresa);
    valores.defineExecucao(ValorExecucao::CpfResponsavel, _FiltrosTela._EdCPF);
    valores.defineExecucao(ValorExecucao::InicioMandato, _FiltrosTela._EvDtInicio);
}

void GeracaoMensal::EscreveRegistros(const LeiauteRegistro &leiaute, data::DataSet &linhas,
                                     const std::function<bool(ValoresLinha &)> &porLinha)
{
    if (!ArqTXT)
        throw std::logic_error("rows written before the file was announced");
    if (linhas.eof()) {
        ArquivoVazio();
        ControlaArquivo(STATUS_TXT);
        return;
    }
    IniciaProgresso();
    FormadorLinha formador(leiaute);
    ValoresLinha valores;
    preencheValoresExecucao(valores);
    valores.defineLinha(&linhas);
    while (!linhas.eof()) {
        if (!porLinha || porLinha(valores))
            ArqTXT->escreve(leiaute, formador.forma(valores));
        linhas.next();
        ++_GPartesPosition;
        notificaProgresso(false);
        if (_Parar)
            throw Interrupcao();
    }
    ControlaArquivo(STATUS_TXT);
}

void GeracaoMensal::GravaErro(int categoria, const QString &id, const QString &erro, const QString &solucao)
{
    const QString chave = Maiusculas(NomeARQ) + QChar(0x1F) + id.toUpper() + QChar(0x1F) + erro.toUpper();
    if (!m_errosArquivo.contains(chave)) {
        m_errosArquivo.insert(chave);
        ++QtdErros;
    }
    if (!m_errosExecucao.contains(chave)) {
        m_errosExecucao.insert(chave);
        ++ErrosGeral;
        if (m_observador)
            m_observador->contadorErros(QString::number(ErrosGeral) + Iif(ErrosGeral > 1,
                                                                          QStringLiteral(" Erros Encontrados."),
                                                                          QStringLiteral(" Erro Encontrado.")));
        if (!ErrosTabelas.contains(NomeARQ) && ErrosTabelas.size() < 500) {
            ErrosTabelas.append(NomeARQ);
            if (m_observador)
                m_observador->arquivoComErro(NomeARQ);
        }
        cdsXML_Erros->append();
        cdsXML_Erros->fieldByName(QStringLiteral("SEQ")).setAsInteger(categoria);
        cdsXML_Erros->fieldByName(QStringLiteral("STATUS"))
            .setAsString(Advertencia ? QStringLiteral("A") : QStringLiteral("E"));
        cdsXML_Erros->fieldByName(QStringLiteral("TIPO")).setAsString(NomeARQ);
        cdsXML_Erros->fieldByName(QStringLiteral("ID")).setAsString(id);
        cdsXML_Erros->fieldByName(QStringLiteral("ERRO")).setAsString(erro);
        cdsXML_Erros->fieldByName(QStringLiteral("SOLUCAO")).setAsString(solucao);
        cdsXML_Erros->post();
    }
    if (!Advertencia)
        STATUS_TXT = QStringLiteral("2");
    Advertencia = false;
    ComErro = true;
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
    if (c.size() != 2 || !EhDigito(c[0]) || !EhDigito(c[1]))
        return {};
    const int n = c.toInt();
    if (n >= 1 && n <= 24)
        return QStringLiteral("24") + QLatin1String(romanos[n - 1]);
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

void GeracaoMensal::CarregaTabelaXML(const QString &tabela)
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
        soAnaliticas = true;
    }
    auto it = m_tabelas.find(tabela);
    if (it == m_tabelas.end()) {
        const QString caminho = arquivo.isEmpty() ? RetornaCaminho(QStringLiteral("TD"))
                                                  : arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), arquivo);
        it = m_tabelas.emplace(tabela, std::make_unique<TabelaCodigos>(caminho, soAnaliticas)).first;
    }
    m_tabelaAtual = it->second.get();
    CdsXML = &m_tabelaAtual->dados();
}

QString GeracaoMensal::CodigoRelacionado(const QString &codigo)
{
    if (!m_tabelaAtual)
        throw std::logic_error("CodigoRelacionado without a loaded table");
    const QString original = ExtraiNumeros(codigo).left(10);
    QString c = original;
    if (c == u"99999900")
        c = QStringLiteral("99999999");
    // The court's tables keep their codes with dots: the digits of both
    // sides are compared.
    if (m_tabelaAtual->buscaDigitos(DMExercicio, c))
        return c;
    for (int posicao = 10; posicao >= 3; --posicao) {
        if (posicao > c.size())
            continue;
        c[posicao - 1] = u'0';
        if (const TabelaCodigos::Linha *l = m_tabelaAtual->buscaDigitos(DMExercicio, c))
            return l->tipo != u"0" ? c : original;
    }
    return original;
}

void GeracaoMensal::BuscaContaRelacionada(const QString &conta, const QString &codigoPlano, const QString &fonteDetalhe,
                                          const QString &contaCorrente, const QString &descricaoCorrente)
{
    CCorrenteKVO.clear();
    SequenciaKVO.clear();
    DescrCorrenteKVO.clear();
    SequencialKVO.clear();
    VarContaContabil.clear();
    if (SoDigitos(codigoPlano).isEmpty()) {
        GravaErro(3, QStringLiteral("VAZIO"), QStringLiteral("Código do Plano não foi Parametrizado, Verifique! "),
                  QStringLiteral("Menu Relacionamento > Plano de Contas"));
        STATUS_TXT = QStringLiteral("2");
        return;
    }
    if (!m_tabelaAtual)
        throw std::logic_error("BuscaContaRelacionada without the chart table");
    VarContaContabil = SoDigitos(conta);
    const TabelaCodigos::Linha *l = nullptr;
    if (!TextoVazio(fonteDetalhe))
        l = m_tabelaAtual->busca(DMExercicio, codigoPlano, fonteDetalhe);
    if (!l)
        l = m_tabelaAtual->busca(DMExercicio, codigoPlano);
    if (l) {
        CCorrenteKVO = SoLetrasNumeros(contaCorrente);
        DescrCorrenteKVO = descricaoCorrente;
        SequenciaKVO = l->seq;
        SequencialKVO = l->seq;
    }
}

} // namespace kvo::filegen
