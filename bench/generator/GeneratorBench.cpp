// The monthly generation on a big city's database against a plain fetch of
// the same statements through the same driver.
//
//   bench_generator [--mes N] [--repeticoes N] [--pasta DIR]
//
// It builds an installation in a temporary folder (or DIR): a copy of the
// template database filled by gera_base.sql (5,000 accounts, 30,000
// commitments with their annulments, 60,000 liquidations and payments
// apportioned among bank accounts, withholdings, 300,000 journal lines), the
// court code tables in the MORVIX folder, then:
//   1. runs the month's generation of every court file that has a writer
//      (every writer registered in the generator joins by itself), and
//   2. runs the statements those writers ran as a plain fetch (every column
//      of every row read through the data layer's cursor),
// each several times, and prints the best wall times, their ratio, the
// queries per file and the peak memory. A last section does the same for a
// record of twenty fields over the whole year's journal, to show what the
// record mechanism costs per line.

#include "core/Formatacao.h"
#include "core/Instalacao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/SqlQuery.h"
#include "core/platform/IniFile.h"
#include "filegen/Catalogo.h"
#include "filegen/Escritor.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/TdmGeral_2019.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <memory>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

void falha(const QString &texto)
{
    std::fprintf(stderr, "bench_generator: %s\n", texto.toLocal8Bit().constData());
    std::exit(1);
}

// Processor time of the process (user and system), less disturbed than the
// wall clock by other work on the machine.
qint64 tempoCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

long picoMemoriaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void isql(const QString &banco, const QString &script)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(u"isql-fb"_s, {u"-q"_s, u"-bail"_s, u"-ch"_s, u"UTF8"_s, u"-user"_s, u"SYSDBA"_s, u"-i"_s, script, banco});
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitCode() != 0)
        falha(u"isql-fb: "_s + QString::fromUtf8(p.readAll()));
}

void tabelasCodigo(const QString &morvix)
{
    using data::FieldDef;
    using data::FieldType;
    auto grava = [&](const QString &nome, data::FieldDefs campos, const std::function<void(data::ClientDataSet &)> &f) {
        data::ClientDataSet c;
        c.fieldDefs() = std::move(campos);
        c.createDataSet();
        f(c);
        c.saveToFile(morvix + nome, data::PacketFormat::Binary);
    };
    const data::FieldDefs especificacao{
        FieldDef(u"ANO"_s, FieldType::String, 4), FieldDef(u"CODIGO"_s, FieldType::String, 30),
        FieldDef(u"DESCRICAO"_s, FieldType::String, 255), FieldDef(u"TIPO"_s, FieldType::String, 1)};
    for (const QString &nome : {u"ESP_DESPESA_QZ_2013.XML"_s, u"ESP_RECEITA_QZ_2013.XML"_s})
        grava(nome, especificacao, [](data::ClientDataSet &c) {
            for (int i = 0; i < 3000; ++i)
                c.appendRecord({u"2026"_s, QString::number(30000000 + i * 10), u"ESPECIFICACAO %1"_s.arg(i),
                                i % 10 == 0 ? u"0"_s : u"1"_s});
        });
    grava(u"FONTE_RECURSO_QZ_2013.XML"_s,
          {FieldDef(u"ANO"_s, FieldType::String, 4), FieldDef(u"CODIGO"_s, FieldType::String, 30),
           FieldDef(u"DESCRICAO"_s, FieldType::String, 255)},
          [](data::ClientDataSet &c) {
              for (int i = 0; i < 300; ++i)
                  c.appendRecord({u"2026"_s, QString::number(15000000 + i), u"FONTE %1"_s.arg(i)});
          });
    grava(u"PLANO_CONTAS_QZ.XML"_s,
          {FieldDef(u"ANO"_s, FieldType::String, 4), FieldDef(u"CODIGO"_s, FieldType::String, 30),
           FieldDef(u"DESCRICAO"_s, FieldType::String, 255), FieldDef(u"SEQ"_s, FieldType::Integer),
           FieldDef(u"ATRIB"_s, FieldType::Integer), FieldDef(u"FONCODIGO1"_s, FieldType::String, 5),
           FieldDef(u"FONCODIGO2"_s, FieldType::String, 5), FieldDef(u"DESCRCONTA"_s, FieldType::String, 255),
           FieldDef(u"TIPO"_s, FieldType::String, 1), FieldDef(u"IMPOSTOS"_s, FieldType::Boolean)},
          [](data::ClientDataSet &c) {
              for (int i = 0; i < 5000; ++i)
                  c.appendRecord({u"2026"_s,
                                  u"9.%1.%2.1.1.%3.00"_s.arg(i % 9).arg(i % 7).arg(i % 99, 2, 10, QLatin1Char('0')),
                                  u"CONTA %1"_s.arg(i), i + 1, 1, QVariant(), QVariant(), QVariant(), u"1"_s, false});
              // The demo's bank accounts, so that payments and withholdings
              // carry their current accounts.
              for (const QString &banco : {u"1.1.1.1.1.06.01"_s, u"1.1.1.1.1.06.02"_s})
                  c.appendRecord({u"2026"_s, banco, u"BANCOS CONTA MOVIMENTO"_s, 6001, 1, u"01"_s, u"02"_s,
                                  u"CONTA BANCÁRIA"_s, u"1"_s, false});
          });
}

// Every column of every row through the same cursor the writers use.
qint64 buscaSimples(const GeracaoMensal::ConsultaExecutada &c, QVariant *soma)
{
    data::SqlQuery q(dm->Conexao, c.sql);
    for (const auto &[nome, valor] : c.parametros)
        q.setParam(nome, valor);
    q.open();
    qint64 linhas = 0;
    const int n = q.fieldCount();
    while (!q.eof()) {
        for (int i = 0; i < n; ++i)
            *soma = q.field(i).value();
        ++linhas;
        q.next();
    }
    q.close();
    return linhas;
}

// A twenty-field record over the year's journal: the mechanism's own cost.
LeiauteRegistro registroDiario()
{
    return {u"MovConta.txt"_s,
            Leiaute::L2019,
            200,
            {
                {1, 4, u"ano"_s, execucao(ValorExecucao::Exercicio), fmt::numerosDireita},
                {5, 4, u"unidade"_s, execucao(ValorExecucao::Unidade), fmt::numerosDireita},
                {9, 10, u"registro"_s, coluna(u"REG"_s), fmt::numerosDireita},
                {19, 4, u"entidade"_s, coluna(u"UG"_s), fmt::numerosDireita},
                {23, 8, u"data"_s, coluna(u"DATAE"_s), fmt::data},
                {31, 34, u"conta"_s, coluna(u"BALCO"_s), fmt::soNumeros},
                {65, 16, u"débito"_s, coluna(u"DEBIT"_s), fmt::valor},
                {81, 16, u"crédito"_s, coluna(u"CREDI"_s), fmt::valor},
                {97, 3, u"evento"_s, coluna(u"IE"_s), fmt::numerosDireita},
                {100, 50, u"histórico"_s, coluna(u"DISCRI"_s), fmt::limpo},
                {150, 20, u"código do tribunal"_s, coluna(u"CODIGO_KVO"_s), fmt::texto},
                {170, 1, u"natureza"_s, coluna(u"D_C"_s), fmt::texto},
                {171, 1, u"tipo"_s, coluna(u"TIPO"_s), fmt::texto},
                {172, 6, u"ano e mês"_s, execucao(ValorExecucao::AnoMes), fmt::numerosDireita},
                {178, 11, u"CPF"_s, execucao(ValorExecucao::CpfResponsavel), fmt::soNumeros},
                {189, 2, u"fixo"_s, fixo(u"01"_s)},
                {191, 4, u"brancos"_s, brancos()},
                {195, 4, u"sequência"_s, variavel(u"SEQ"_s), fmt::numerosDireita},
                {199, 1, u"indicador"_s, variavel(u"IND"_s)},
                {200, 1, u"fixo"_s, fixo(u"1"_s)},
            }};
}

const char *const SqlDiario = "SELECT A.REG, A.UG, A.DATAE, A.BALCO, A.DEBIT, A.CREDI, A.IE, A.DISCRI, P.CODIGO_KVO, "
                              "P.D_C, P.TIPO FROM CONDIA_KVO A INNER JOIN CONPLA_KVO P ON P.BALCO = A.BALCO "
                              "WHERE A.DATAE BETWEEN :INICIO AND :FIM";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int mes = 3;
    int repeticoes = 5;
    QString pastaDada;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--mes")
            mes = args[i + 1].toInt();
        else if (args[i] == u"--repeticoes")
            repeticoes = std::max(1, args[i + 1].toInt());
        else if (args[i] == u"--pasta")
            pastaDada = args[i + 1];
    }

    QTemporaryDir temporaria(QDir::tempPath() + u"/kvoqz-bench-XXXXXX"_s);
    const QString raiz = pastaDada.isEmpty() ? temporaria.path() : pastaDada;
    const QString programa = raiz + u"/QIRA_8/"_s;
    const QString base = programa + u"CIDADES/TESTE/"_s;
    const QString dados = base + u"ARQ2026/"_s;
    const QString morvix = programa + u"MORVIX/"_s;
    const QString banco = dados + u"QIRA2026.FDB"_s;
    QDir().mkpath(dados);
    QDir().mkpath(morvix);
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", (raiz + u"/fblock"_s).toLocal8Bit());
    QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));

    QElapsedTimer relogio;
    relogio.start();
    if (!QFile::exists(banco)) {
        if (!QFile::copy(QStringLiteral(KVO_BENCH_TEMPLATE_DB), banco))
            falha(u"cannot copy the template database"_s);
        QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        isql(banco, QStringLiteral(KVO_BENCH_SOURCE_DIR) + u"/gera_base.sql"_s);
        tabelasCodigo(morvix);
    }
    std::printf("base sintética pronta em %.1f s (%s)\n", relogio.elapsed() / 1000.0, banco.toLocal8Bit().constData());

    IniFile ini(programa + u"QIRA.INI"_s);
    ini.setValue(u"QIRA", u"ANO", u"2026"_s);
    ini.setValue(u"QIRA", u"DLL", QString());
    ini.setValue(u"QIRA", u"Caminho_Base_Dados", base);
    ini.setValue(u"LOGIN", u"Usuario", u"ADMIN"_s);
    ini.save();
    IniFile conf(programa + u"kvoqz.ini"_s);
    conf.setValue(u"KVOQZ", instalacao::ChaveCifra, u"QZ42"_s);
    const QString senha = qEnvironmentVariable("KVO_TEST_DB_PASSWORD");
    conf.setValue(u"KVOQZ", instalacao::SenhaBanco, senha.isEmpty() ? u"kvoqz"_s : senha);
    conf.save();
    definePastaPrograma(programa);

    Tdm modulo;
    modulo.DataModuleCreate();
    TdmGeral_2019 gerador;
    const QString saida = raiz + u"/SAIDA/"_s;
    QDir().mkpath(saida);
    TFiltroTela &f = gerador._FiltrosTela;
    f._Empresa = 1;
    f._CboMes = mes;
    f._EdCaminho = saida;
    f._EdNome = u"RESPONSAVEL"_s;
    f._EdCPF = u"12345678909"_s;
    f._EdUnidade = u"4101"_s;
    f._EvDtInicio = QDate(2025, 1, 1);
    for (Grupo2019 g : gruposEmOrdem())
        for (const QString &n : listaDoGrupo(g))
            f._CheckTXT.append({n, !itemDesabilitado(n)});
    // No journal lock gets in the way of the month chosen.
    dm->Conexao->execute(u"UPDATE TABEMPRESA SET TRAVADIARIO = NULL"_s);

    // 1. The month's generation against the plain fetch of its statements.
    qint64 melhorGeracao = -1, melhorBusca = -1, cpuGeracao = -1, cpuBusca = -1;
    QList<GeracaoMensal::ConsultaExecutada> consultas;
    QVariant soma;
    auto menor = [](qint64 atual, qint64 novo) { return atual < 0 ? novo : std::min(atual, novo); };
    for (int r = 0; r <= repeticoes; ++r) {
        // The order alternates so that neither side always meets a warm cache.
        qint64 t = 0, b = 0, ct = 0, cb = 0;
        auto busca = [&] {
            const qint64 c0 = tempoCpuNs();
            relogio.restart();
            for (const auto &c : consultas)
                buscaSimples(c, &soma);
            b = relogio.nsecsElapsed();
            cb = tempoCpuNs() - c0;
        };
        for (int lado = 0; lado < 2; ++lado) {
            if ((lado == 0) == (r % 2 == 0)) {
                const qint64 c0 = tempoCpuNs();
                relogio.restart();
                const ResultadoGeracao res = gerador.GERAR_ARQUIVOS();
                t = relogio.nsecsElapsed();
                ct = tempoCpuNs() - c0;
                if (res == ResultadoGeracao::Falhou || res == ResultadoGeracao::MesAberto)
                    falha(u"the generation did not run: "_s + gerador.textoFalha());
                consultas = gerador.consultasExecutadas();
            } else if (!consultas.isEmpty()) {
                busca();
            }
        }
        if (b == 0)
            busca();
        if (r == 0)
            continue; // warming up
        melhorGeracao = menor(melhorGeracao, t);
        melhorBusca = menor(melhorBusca, b);
        cpuGeracao = menor(cpuGeracao, ct);
        cpuBusca = menor(cpuBusca, cb);
    }
    QMap<QString, int> porArquivo;
    for (const auto &c : consultas)
        ++porArquivo[c.arquivo];
    std::printf("\nGeração do mês %02d (entidade 1), arquivos com gerador: %s\n", mes,
                gerador.arquivosComEscritor().join(u", "_s).toLocal8Bit().constData());
    for (auto it = porArquivo.cbegin(); it != porArquivo.cend(); ++it) {
        int linhas = 0;
        for (const LinhaArquivo &l : gerador.ListaArquivos)
            if (l.nome == it.key())
                linhas = l.registros.toInt();
        std::printf("  %-16s consultas: %d   linhas: %d\n", it.key().toLocal8Bit().constData(), it.value(), linhas);
    }
    std::printf("  geração: %.1f ms   busca simples: %.1f ms   razão: %.2f\n", melhorGeracao / 1e6, melhorBusca / 1e6,
                melhorBusca > 0 ? double(melhorGeracao) / double(melhorBusca) : 0.0);
    std::printf("  tempo de processador: geração %.1f ms, busca simples %.1f ms, razão %.2f\n", cpuGeracao / 1e6,
                cpuBusca / 1e6, cpuBusca > 0 ? double(cpuGeracao) / double(cpuBusca) : 0.0);
    // Each file alone, to show where the run's time goes.
    const QList<ItemMarcado> marcados = f._CheckTXT;
    for (auto it = porArquivo.cbegin(); it != porArquivo.cend(); ++it) {
        for (ItemMarcado &i : f._CheckTXT)
            i.marcado = i.texto == Maiusculas(it.key());
        qint64 melhorT = -1, melhorB = -1;
        for (int r = 0; r < repeticoes; ++r) {
            relogio.restart();
            gerador.GERAR_ARQUIVOS();
            melhorT = melhorT < 0 ? relogio.nsecsElapsed() : std::min(melhorT, relogio.nsecsElapsed());
            relogio.restart();
            for (const auto &c : consultas)
                if (c.arquivo == it.key())
                    buscaSimples(c, &soma);
            melhorB = melhorB < 0 ? relogio.nsecsElapsed() : std::min(melhorB, relogio.nsecsElapsed());
        }
        std::printf("    %-16s geração: %8.1f ms   busca simples: %8.1f ms   razão: %.2f\n",
                    it.key().toLocal8Bit().constData(), melhorT / 1e6, melhorB / 1e6,
                    melhorB > 0 ? double(melhorT) / double(melhorB) : 0.0);
    }
    f._CheckTXT = marcados;

    // 2. The record mechanism on the year's journal.
    const LeiauteRegistro reg = registroDiario();
    const data::Params parametros{{u"INICIO"_s, QDate(2026, 1, 1)}, {u"FIM"_s, QDate(2026, 12, 31)}};
    Escritor diario{reg};
    diario.sql = QString::fromLatin1(SqlDiario);
    diario.parametros = [&parametros](const ContextoGeracao &, data::Params &p) { p = parametros; };
    const Variavel seqVar = diario.variavel(u"SEQ"_s), indVar = diario.variavel(u"IND"_s);
    int seq = 0;
    diario.porLinha = [&seq, seqVar, indVar](LinhaGeracao &l) {
        l.define(seqVar, ++seq % 10000);
        l.define(indVar, seq % 2 ? u"S"_s : u"N"_s);
        return true;
    };
    gerador.defineEscritor(std::move(diario));
    for (ItemMarcado &i : f._CheckTXT)
        i.marcado = i.texto == u"MOVCONTA.TXT";
    qint64 melhorDiario = -1, melhorBuscaDiario = -1, cpuDiario = -1, cpuBuscaDiario = -1;
    qint64 linhasDiario = 0;
    for (int r = 0; r <= repeticoes; ++r) {
        qint64 t = 0, b = 0;
        for (int lado = 0; lado < 2; ++lado) {
            if ((lado == 0) == (r % 2 == 0)) {
                const qint64 c0 = tempoCpuNs();
                relogio.restart();
                if (gerador.GERAR_ARQUIVOS() == ResultadoGeracao::Falhou)
                    falha(u"the journal run failed: "_s + gerador.textoFalha());
                t = relogio.nsecsElapsed();
                if (r > 0)
                    cpuDiario = cpuDiario < 0 ? tempoCpuNs() - c0 : std::min(cpuDiario, tempoCpuNs() - c0);
            } else {
                const qint64 c0 = tempoCpuNs();
                relogio.restart();
                linhasDiario = buscaSimples({u"MovConta.txt"_s,
                                             QString::fromLatin1(SqlDiario),
                                             {{u"INICIO"_s, QDate(2026, 1, 1)}, {u"FIM"_s, QDate(2026, 12, 31)}}},
                                            &soma);
                b = relogio.nsecsElapsed();
                if (r > 0)
                    cpuBuscaDiario =
                        cpuBuscaDiario < 0 ? tempoCpuNs() - c0 : std::min(cpuBuscaDiario, tempoCpuNs() - c0);
            }
        }
        if (r == 0)
            continue;
        melhorDiario = melhorDiario < 0 ? t : std::min(melhorDiario, t);
        melhorBuscaDiario = melhorBuscaDiario < 0 ? b : std::min(melhorBuscaDiario, b);
    }
    std::printf("\nRegistro de 20 campos sobre o diário do ano (%lld linhas, %d consulta)\n",
                static_cast<long long>(linhasDiario), int(gerador.consultasExecutadas().size()));
    std::printf("  geração: %.1f ms   busca simples: %.1f ms   razão: %.2f   %.2f us por linha a mais\n",
                melhorDiario / 1e6, melhorBuscaDiario / 1e6,
                melhorBuscaDiario > 0 ? double(melhorDiario) / double(melhorBuscaDiario) : 0.0,
                linhasDiario > 0 ? (melhorDiario - melhorBuscaDiario) / 1e3 / double(linhasDiario) : 0.0);
    // 3. What a run costs with no file chosen (client record, lock, error list).
    for (ItemMarcado &i : f._CheckTXT)
        i.marcado = false;
    qint64 melhorVazio = -1;
    for (int r = 0; r < repeticoes; ++r) {
        relogio.restart();
        gerador.GERAR_ARQUIVOS();
        const qint64 t = relogio.nsecsElapsed();
        melhorVazio = melhorVazio < 0 ? t : std::min(melhorVazio, t);
    }
    std::printf("  tempo de processador: geração %.1f ms, busca simples %.1f ms, razão %.2f\n", cpuDiario / 1e6,
                cpuBuscaDiario / 1e6, cpuBuscaDiario > 0 ? double(cpuDiario) / double(cpuBuscaDiario) : 0.0);
    std::printf("\nExecução sem arquivo escolhido (custo fixo de uma execução): %.1f ms\n", melhorVazio / 1e6);
    std::printf("\npico de memória: %.1f MB\n", picoMemoriaKb() / 1024.0);
    return 0;
}
