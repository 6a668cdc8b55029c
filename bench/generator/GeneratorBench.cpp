// The monthly generation on a big city's database against a plain fetch of
// the same statements through the same driver.
//
//   bench_generator [--mes N] [--rodadas N] [--pasta DIR] [--consultas DIR]
//
// It builds an installation in a temporary folder (or DIR): a copy of the
// template database filled by gera_base.sql (5,000 accounts, 30,000
// commitments with their annulments, 60,000 liquidations and payments
// apportioned among bank accounts, withholdings, 300,000 journal lines), the
// court code tables in the MORVIX folder, then, after a warm-up round and
// round by round in turning order:
//   1. the month's generation of every court file that has a writer (every
//      writer registered in the generator joins by itself) and the plain
//      fetch of the statements those writers ran (every column of every row
//      read through the data layer's cursor);
//   2. the fetch of the statements that antigas/ holds (those a file used
//      before its statement was changed) against the file's statement now,
//      and the month's fetch with the earlier statements in place;
//   3. each file alone, generation and fetch;
//   4. a record of twenty fields over the whole year's journal, to show what
//      the record mechanism costs per line.
// It prints best and median wall and processor times, ratios, the queries
// per file and the peak memory. --consultas writes each file's statements
// of the month into DIR (as antigas/ was made).

#include "bench/Rodadas.h"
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
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

// Ends the process at once, so code after a call can count on success. std::exit does not unwind
// main, so its QTemporaryDir is not destroyed and the installation stays on disk.
void falha(const QString &texto)
{
    std::fprintf(stderr, "bench_generator: %s\n", texto.toLocal8Bit().constData());
    std::exit(1);
}

void isql(const QString &banco, const QString &script)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(u"isql-fb"_s, {u"-q"_s, u"-bail"_s, u"-ch"_s, u"UTF8"_s, u"-user"_s, u"SYSDBA"_s, u"-i"_s, script, banco});
    // The limit is half an hour (1,800,000 ms). waitForFinished is also false when isql-fb cannot
    // be started; -bail makes the script stop at its first error instead of running on over a
    // half-filled database.
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitCode() != 0)
        falha(u"isql-fb: "_s + QString::fromUtf8(p.readAll()));
}

void tabelasCodigo(const QString &morvix)
{
    using data::FieldDef;
    using data::FieldType;
    // The field definitions must be in place before createDataSet, and the data set must exist
    // before f appends rows. The packets are binary even though the files are named .XML. morvix
    // is put straight before the name, so it must end in a slash.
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
            // Codes run from 30000000 to 30029990 in steps of 10. Every tenth row, from the first
            // on, has TIPO 0: 300 rows against 2,700 with 1.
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
              // The code is built from three remainders: i = 100 gives 9.1.2.1.1.01.00. They
              // repeat together every 693 rows, so codes are not unique among these 5,000 rows;
              // SEQ, which is i + 1, tells them apart. The values go by position and must follow
              // the field list above.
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
    // Uses the connection of the data module, so dm must be set up before the first call.
    data::SqlQuery q(dm->Conexao, c.sql);
    for (const auto &[nome, valor] : c.parametros)
        q.setParam(nome, valor);
    q.open();
    qint64 linhas = 0;
    const int n = q.fieldCount();
    while (!q.eof()) {
        // Each value overwrites the last one; nothing is added up. Storing it through the pointer
        // makes sure each column is really fetched, so the time compares with a writer's.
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
    // Start and width must tile the line: each field begins where the one before ends (31 + 34 =
    // 65) and the last one sits on position 200, the record length. The column names must be in
    // SqlDiario's select list, and the variables SEQ and IND are filled by porLinha in main.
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

// The inner join leaves out journal lines whose account is not in CONPLA_KVO, for the fetch and
// the generation alike, so both see the same rows. BETWEEN takes in both end dates.
const char *const SqlDiario = "SELECT A.REG, A.UG, A.DATAE, A.BALCO, A.DEBIT, A.CREDI, A.IE, A.DISCRI, P.CODIGO_KVO, "
                              "P.D_C, P.TIPO FROM CONDIA_KVO A INNER JOIN CONPLA_KVO P ON P.BALCO = A.BALCO "
                              "WHERE A.DATAE BETWEEN :INICIO AND :FIM";

} // namespace

// The order of set-up matters: folders and lock directory, then the database, then the ini files,
// then the program folder, and only then the data module and the generator. The first generation
// supplies the statements that the comparisons replay.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int mes = 3;
    int repeticoes = 5;
    QString pastaDada;
    const QStringList args = app.arguments();
    // Stops one short of the end, so an option without a value is ignored, as are unknown ones. A
    // round count of 0, below 0 or not a number becomes 1.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--mes")
            mes = args[i + 1].toInt();
        else if (args[i] == u"--rodadas" || args[i] == u"--repeticoes")
            repeticoes = std::max(1, args[i + 1].toInt());
        else if (args[i] == u"--pasta")
            pastaDada = args[i + 1];
    }

    // Deleted with its contents when main returns. With --pasta the installation lies elsewhere
    // and remains, so that a later run can use the filled database again.
    QTemporaryDir temporaria(QDir::tempPath() + u"/kvoqz-bench-XXXXXX"_s);
    const QString raiz = pastaDada.isEmpty() ? temporaria.path() : pastaDada;
    const QString programa = raiz + u"/QIRA_8/"_s;
    const QString base = programa + u"CIDADES/TESTE/"_s;
    const QString dados = base + u"ARQ2026/"_s;
    const QString morvix = programa + u"MORVIX/"_s;
    const QString banco = dados + u"QIRA2026.FDB"_s;
    QDir().mkpath(dados);
    QDir().mkpath(morvix);
    // Firebird keeps its lock files in this directory. It has to be set before the first
    // connection and before isql-fb starts, which inherits the environment; a value set from
    // outside is kept.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", (raiz + u"/fblock"_s).toLocal8Bit());
    QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));

    QElapsedTimer relogio;
    relogio.start();
    // An existing database is taken as filled by an earlier run, so copy, script and code tables
    // are all skipped.
    if (!QFile::exists(banco)) {
        if (!QFile::copy(QStringLiteral(KVO_BENCH_TEMPLATE_DB), banco))
            falha(u"cannot copy the template database"_s);
        // QFile::copy carries the permissions of the template over; if that is read-only, the
        // script could not write to the copy without this.
        QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        isql(banco, QStringLiteral(KVO_BENCH_SOURCE_DIR) + u"/gera_base.sql"_s);
        tabelasCodigo(morvix);
    }
    std::printf("base sintética pronta em %.1f s (%s)\n", relogio.elapsed() / 1000.0, banco.toLocal8Bit().constData());

    // The year has to agree with the folder ARQ2026 and the file QIRA2026.FDB above. Both ini
    // files must be on disk before the program folder is set and the data module starts.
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
    // A reference, not a copy: the sections below change the ticks through f, and the next
    // GERAR_ARQUIVOS works with the changed choice.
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

    const QString consultasDir = [&] {
        for (int i = 1; i + 1 < args.size(); ++i)
            if (args[i] == u"--consultas")
                return args[i + 1];
        return QString();
    }();
    // Checked on every round, so that a failed or refused run ends the bench instead of being
    // timed as a fast one.
    auto gera = [&] {
        const ResultadoGeracao res = gerador.GERAR_ARQUIVOS();
        if (res == ResultadoGeracao::Falhou || res == ResultadoGeracao::MesAberto)
            falha(u"the generation did not run: "_s + gerador.textoFalha());
    };
    // This run comes first because it yields the statements that the plain fetches replay. The
    // list is copied into consultas, so the later runs, with other files chosen, do not change it.
    gera();
    const QList<GeracaoMensal::ConsultaExecutada> consultas = gerador.consultasExecutadas();
    QVariant soma;
    QMap<QString, int> porArquivo;
    // operator[] starts a new name at 0. The map also serves as the list of files that ran a
    // statement, in name order, for the loops below.
    for (const auto &c : consultas)
        ++porArquivo[c.arquivo];
    if (!consultasDir.isEmpty()) {
        QDir().mkpath(consultasDir);
        for (auto it = porArquivo.cbegin(); it != porArquivo.cend(); ++it) {
            QStringList textos;
            for (const auto &c : consultas)
                if (c.arquivo == it.key())
                    textos << c.sql;
            QFile arquivo(consultasDir + u'/' + it.key() + u".sql"_s);
            if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
                arquivo.write(textos.join(u"\n;\n"_s).toUtf8() + "\n");
        }
    }
    // The statements a file ran before its statement changed, with the
    // parameters of the statement now.
    QMap<QString, QString> antigas;
    for (const QFileInfo &i :
         QDir(QStringLiteral(KVO_BENCH_SOURCE_DIR) + u"/antigas"_s).entryInfoList({u"*.sql"_s}, QDir::Files)) {
        QFile arquivo(i.filePath());
        // Only the last suffix is dropped, so MovConta.txt.sql gives MovConta.txt, the form of
        // name in c.arquivo. trimmed takes off the line end that is written after the last
        // statement.
        if (arquivo.open(QIODevice::ReadOnly))
            antigas.insert(i.completeBaseName(), QString::fromUtf8(arquivo.readAll()).trimmed());
    }
    // Same length and order as consultas, with only the text exchanged, so an index fits both
    // lists. An earlier statement must therefore accept the parameters of the present one by name.
    auto comAntigas = [&] {
        QList<GeracaoMensal::ConsultaExecutada> r;
        for (GeracaoMensal::ConsultaExecutada c : consultas) {
            if (antigas.contains(c.arquivo))
                c.sql = antigas.value(c.arquivo);
            r << c;
        }
        return r;
    }();

    // 1. The month's generation against the plain fetch of its statements,
    // and 2. the earlier statements against those of now.
    bench::Rodadas doMes;
    // adiciona only registers the task; corre runs them later. The number returned names the task
    // for medida and imprime.
    const int busca = doMes.adiciona(u"busca simples do mês"_s, [&] {
        for (const auto &c : consultas)
            buscaSimples(c, &soma);
    });
    doMes.adiciona(u"geração do mês"_s, gera);
    int buscaAntigas = -1;
    if (!antigas.isEmpty())
        buscaAntigas = doMes.adiciona(u"busca simples do mês, consultas anteriores"_s, [&] {
            for (const auto &c : comAntigas)
                buscaSimples(c, &soma);
        });
    QList<QPair<int, int>> pares; // earlier and present statement of a file
    for (auto it = antigas.cbegin(); it != antigas.cend(); ++it) {
        // Pairs the first statement of the file and stops there. A file that ran none this month
        // gets no pair.
        for (int k = 0; k < consultas.size(); ++k) {
            if (consultas[k].arquivo != it.key())
                continue;
            // Copies, because the two lambdas run in corre, after this pass of the loop has ended.
            const GeracaoMensal::ConsultaExecutada antiga = comAntigas[k], nova = consultas[k];
            const int a =
                doMes.adiciona(it.key() + u": consulta anterior"_s, [&soma, antiga] { buscaSimples(antiga, &soma); });
            const int n = doMes.adiciona(it.key() + u": consulta nova"_s, [&soma, nova] { buscaSimples(nova, &soma); });
            pares << QPair<int, int>(a, n);
            break;
        }
    }
    doMes.corre(repeticoes);
    std::printf("\nGeração do mês %02d (entidade 1), arquivos com gerador: %s\n", mes,
                gerador.arquivosComEscritor().join(u", "_s).toLocal8Bit().constData());
    for (auto it = porArquivo.cbegin(); it != porArquivo.cend(); ++it) {
        int linhas = 0;
        // The row count comes from the latest generation, which is still the whole month's, since
        // no other kind has run yet. A file missing from the list prints 0.
        for (const LinhaArquivo &l : gerador.ListaArquivos)
            if (l.nome == it.key())
                linhas = l.registros.toInt();
        std::printf("  %-16s consultas: %d   linhas: %d\n", it.key().toLocal8Bit().constData(), it.value(), linhas);
    }
    std::printf("%d rodadas intercaladas após uma de aquecimento (razões à busca simples do mês):\n", repeticoes);
    doMes.imprime(busca);
    // The task name is cut at its colon, so MovConta.txt: consulta nova would print as
    // MovConta.txt. A ratio below 1.00 means that the present statement is the faster one.
    for (const auto &[a, n] : pares)
        std::printf("  %-44s razão nova / anterior: melhor %.2f, mediana %.2f\n",
                    doMes.medida(n).nome.section(u':', 0, 0).toLocal8Bit().constData(),
                    bench::Rodadas::razao(bench::Rodadas::melhor(doMes.medida(n).parede),
                                          bench::Rodadas::melhor(doMes.medida(a).parede)),
                    bench::Rodadas::razao(bench::Rodadas::mediana(doMes.medida(n).parede),
                                          bench::Rodadas::mediana(doMes.medida(a).parede)));
    if (buscaAntigas >= 0)
        std::printf("  %-44s razão nova / anterior: melhor %.2f, mediana %.2f\n", "busca simples do mês",
                    bench::Rodadas::razao(bench::Rodadas::melhor(doMes.medida(busca).parede),
                                          bench::Rodadas::melhor(doMes.medida(buscaAntigas).parede)),
                    bench::Rodadas::razao(bench::Rodadas::mediana(doMes.medida(busca).parede),
                                          bench::Rodadas::mediana(doMes.medida(buscaAntigas).parede)));

    // 3. Each file alone, to show where the run's time goes.
    const QList<ItemMarcado> marcados = f._CheckTXT;
    std::printf("\nCada arquivo sozinho:\n");
    for (auto it = porArquivo.cbegin(); it != porArquivo.cend(); ++it) {
        const QString nome = it.key();
        bench::Rodadas arquivo;
        const int b = arquivo.adiciona(nome + u": busca simples"_s, [&, nome] {
            for (const auto &c : consultas)
                if (c.arquivo == nome)
                    buscaSimples(c, &soma);
        });
        arquivo.adiciona(nome + u": geração"_s, [&, nome] {
            // The list holds names in capitals, hence Maiusculas. Each entry is set anew, so ticks
            // left by the file before do not carry over.
            for (ItemMarcado &i : f._CheckTXT)
                i.marcado = i.texto == Maiusculas(nome);
            gerador.GERAR_ARQUIVOS();
        });
        arquivo.corre(repeticoes);
        arquivo.imprime(b, "    ");
    }
    f._CheckTXT = marcados;

    // 4. The record mechanism on the year's journal.
    const LeiauteRegistro reg = registroDiario();
    const data::Params parametros{{u"INICIO"_s, QDate(2026, 1, 1)}, {u"FIM"_s, QDate(2026, 12, 31)}};
    Escritor diario{reg};
    diario.sql = QString::fromLatin1(SqlDiario);
    // parametros, like seq further down, is captured by reference, so both must outlive each run
    // of the generator below.
    diario.parametros = [&parametros](const ContextoGeracao &, data::Params &p) { p = parametros; };
    // Looked up once by name, so that porLinha can set them by handle on each row. This has to
    // happen before diario is moved into the generator.
    const Variavel seqVar = diario.variavel(u"SEQ"_s), indVar = diario.variavel(u"IND"_s);
    int seq = 0;
    diario.porLinha = [&seq, seqVar, indVar](LinhaGeracao &l) {
        // The field is four wide, so the number goes from 9999 to 0. seq itself is not reset
        // between rounds. IND uses the value just raised: at 1 it is S, at 2 it is N.
        l.define(seqVar, ++seq % 10000);
        l.define(indVar, seq % 2 ? u"S"_s : u"N"_s);
        return true;
    };
    gerador.defineEscritor(std::move(diario));
    for (ItemMarcado &i : f._CheckTXT)
        i.marcado = i.texto == u"MOVCONTA.TXT";
    qint64 linhasDiario = 0;
    bench::Rodadas registro;
    const int buscaDiario = registro.adiciona(u"busca simples"_s, [&] {
        linhasDiario = buscaSimples({u"MovConta.txt"_s,
                                     QString::fromLatin1(SqlDiario),
                                     {{u"INICIO"_s, QDate(2026, 1, 1)}, {u"FIM"_s, QDate(2026, 12, 31)}}},
                                    &soma);
    });
    const int geraDiario = registro.adiciona(u"geração"_s, [&] {
        if (gerador.GERAR_ARQUIVOS() == ResultadoGeracao::Falhou)
            falha(u"the journal run failed: "_s + gerador.textoFalha());
    });
    registro.corre(repeticoes);
    std::printf("\nRegistro de 20 campos sobre o diário do ano (%lld linhas, %d consulta)\n",
                static_cast<long long>(linhasDiario), int(gerador.consultasExecutadas().size()));
    registro.imprime(buscaDiario);
    // Times are in nanoseconds: 600,000,000 ns more over 300,000 lines are 2,000 ns, printed as
    // 2.00 us. With no lines the result is 0 rather than a division by zero.
    const qint64 extra = bench::Rodadas::melhor(registro.medida(geraDiario).parede) -
                         bench::Rodadas::melhor(registro.medida(buscaDiario).parede);
    std::printf("  %.2f us por linha a mais (melhores tempos)\n",
                linhasDiario > 0 ? double(extra) / 1e3 / double(linhasDiario) : 0.0);

    // 5. What a run costs with no file chosen (client record, lock, error list).
    for (ItemMarcado &i : f._CheckTXT)
        i.marcado = false;
    bench::Rodadas vazio;
    vazio.adiciona(u"execução sem arquivo escolhido (custo fixo)"_s, [&] { gerador.GERAR_ARQUIVOS(); });
    vazio.corre(repeticoes);
    std::printf("\n");
    vazio.imprime();
    // The highest value of the whole process, so it covers all sections and not just the last one.
    std::printf("\npico de memória: %.1f MB\n", bench::picoMemoriaMb());
    return 0;
}
