// The workbook readers on workbooks built byte by byte: the .xls cases that
// other readers get wrong (formula results, empty texts, BIFF5, encryption,
// chart sheets, texts split across records) and the .xlsx ones (ISO dates,
// empty shared strings, escapes, chart sheets, far columns), and the reader's
// own process stopping without taking the program with it.

#include "core/Erro.h"
#include "registers/PastaTrabalho.h"
#include "registers/ProcessoLeitor.h"
#include "registers/planilha/LivroPlanilha.h"
#include "tests/registers/PlanilhaTeste.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zlib.h>

using namespace kvo;
using namespace kvo::planilha;

namespace {

using kvo::test::Bytes;

QByteArray registro(int tipo, const QByteArray &dados)
{
    return Bytes().u16(tipo).u16(int(dados.size())).raw(dados).b;
}

QByteArray bof(int versao, int tipo)
{
    Bytes d;
    d.u16(versao).u16(tipo);
    if (versao == 0x0600)
        d.u16(0).u16(0).u32(0).u32(0);
    else
        d.u16(0).u16(0);
    return registro(0x0809, d.b);
}

const QByteArray Eof = registro(0x000A, QByteArray());

/// A BIFF8 text with 8-bit characters: length, flags, characters.
QByteArray texto8(const QByteArray &t, int larguraTamanho = 2)
{
    Bytes d;
    if (larguraTamanho == 1)
        d.u8(int(t.size()));
    else
        d.u16(int(t.size()));
    return d.u8(0).raw(t).b;
}

QByteArray celula(int linha, int coluna, int xf = 0)
{
    return Bytes().u16(linha).u16(coluna).u16(xf).b;
}

QByteArray numero(int linha, int coluna, double v)
{
    return registro(0x0203, Bytes().raw(celula(linha, coluna)).f64(v).b);
}

/// A FORMULA record with its cached result (8 bytes) and a formula of one
/// token (the number 1), as Excel writes them.
QByteArray formula(int linha, int coluna, const QByteArray &resultado)
{
    return registro(0x0006, Bytes().raw(celula(linha, coluna)).raw(resultado).u16(0).u32(0).u16(3).u8(0x1E).u16(1).b);
}

QByteArray resultadoEspecial(int tipo, int valor)
{
    return Bytes().u8(tipo).u8(0).u8(valor).u8(0).u16(0).u16(0xFFFF).b;
}

struct Aba
{
    QByteArray nome;
    int tipo;         // 0 worksheet, 2 chart
    QByteArray corpo; // the substream after its BOF, EOF included
};

/// A whole workbook stream: globals (`globais` after the BOF), a
/// BOUNDSHEET for each sheet, then the sheets' substreams.
QByteArray fluxoBiff(const QByteArray &globais, const std::vector<Aba> &abas, bool biff8 = true)
{
    const int versao = biff8 ? 0x0600 : 0x0500;
    QByteArray inicio = bof(versao, 0x0005) + globais;
    qsizetype tamanhoGlobais = inicio.size() + Eof.size();
    for (const Aba &a : abas)
        tamanhoGlobais += 4 + 6 + (biff8 ? 2 : 1) + a.nome.size();
    QByteArray folhas;
    QByteArray declaracoes;
    for (const Aba &a : abas) {
        Bytes d;
        d.u32(quint32(tamanhoGlobais + folhas.size())).u8(0).u8(a.tipo);
        d.raw(biff8 ? texto8(a.nome, 1) : Bytes().u8(int(a.nome.size())).raw(a.nome).b);
        declaracoes += registro(0x0085, d.b);
        folhas += bof(versao, a.tipo == 2 ? 0x0020 : 0x0010) + a.corpo;
    }
    return inicio + declaracoes + Eof + folhas;
}

/// A compound file (version 3, 512-byte sectors) holding the given streams
/// under its root; streams under 4096 bytes go to the mini stream, as the
/// format wants.
QByteArray composto(const std::vector<std::pair<QString, QByteArray>> &fluxos)
{
    constexpr quint32 Fim = 0xFFFFFFFE;
    constexpr quint32 Nenhum = 0xFFFFFFFF;
    std::vector<quint32> fat{0xFFFFFFFD, Fim, Fim}; // the table, the directory, the mini table
    QByteArray dados;                               // sectors from 3 on
    QByteArray mini;
    std::vector<quint32> miniFat;
    std::vector<std::pair<quint32, quint32>> inicios; // start, size
    auto acrescentaCadeia = [&](const QByteArray &conteudo) {
        const quint32 primeiro = quint32(3 + dados.size() / 512);
        const qsizetype setores = (conteudo.size() + 511) / 512;
        for (qsizetype i = 0; i < setores; ++i)
            fat.push_back(i + 1 < setores ? primeiro + quint32(i) + 1 : Fim);
        QByteArray c = conteudo;
        c.resize(setores * 512, '\0');
        dados += c;
        return setores ? primeiro : Fim;
    };
    for (const auto &[nome, conteudo] : fluxos) {
        if (conteudo.size() >= 4096) {
            inicios.emplace_back(acrescentaCadeia(conteudo), quint32(conteudo.size()));
            continue;
        }
        const quint32 primeiro = quint32(mini.size() / 64);
        const qsizetype setores = (conteudo.size() + 63) / 64;
        for (qsizetype i = 0; i < setores; ++i)
            miniFat.push_back(i + 1 < setores ? primeiro + quint32(i) + 1 : Fim);
        QByteArray c = conteudo;
        c.resize(setores * 64, '\0');
        mini += c;
        inicios.emplace_back(setores ? primeiro : Fim, quint32(conteudo.size()));
    }
    const quint32 inicioMini = mini.isEmpty() ? Fim : acrescentaCadeia(mini);
    EXPECT_LE(fat.size(), 128u);
    EXPECT_LE(fluxos.size(), 3u);

    auto entrada = [](const QString &nome, int tipo, quint32 direita, quint32 filho, quint32 inicio, quint32 tamanho) {
        Bytes e;
        QByteArray n(64, '\0');
        for (qsizetype i = 0; i < nome.size(); ++i)
            qToLittleEndian(quint16(nome[i].unicode()), n.data() + 2 * i);
        e.raw(n).u16(int(nome.size() + 1) * 2).u8(tipo).u8(1).u32(Nenhum).u32(direita).u32(filho);
        e.raw(QByteArray(16 + 4 + 16, '\0')).u32(inicio).u32(tamanho).u32(0);
        return e.b;
    };
    QByteArray dir = entrada(QStringLiteral("Root Entry"), 5, Nenhum, 1, inicioMini, quint32(mini.size()));
    for (size_t i = 0; i < fluxos.size(); ++i)
        dir += entrada(fluxos[i].first, 2, i + 1 < fluxos.size() ? quint32(i + 2) : Nenhum, Nenhum, inicios[i].first,
                       inicios[i].second);
    dir.resize(512, '\0');

    Bytes h;
    h.raw(QByteArray::fromHex("D0CF11E0A1B11AE1")).raw(QByteArray(16, '\0')).u16(0x3E).u16(3).u16(0xFFFE);
    h.u16(9).u16(6).raw(QByteArray(6, '\0')).u32(0).u32(1).u32(1).u32(0).u32(4096);
    h.u32(miniFat.empty() ? Fim : 2).u32(miniFat.empty() ? 0 : 1).u32(Fim).u32(0);
    h.u32(0);
    for (int i = 1; i < 109; ++i)
        h.u32(Nenhum);
    Bytes tabela;
    for (size_t i = 0; i < 128; ++i)
        tabela.u32(i < fat.size() ? fat[i] : Nenhum);
    Bytes tabelaMini;
    for (size_t i = 0; i < 128; ++i)
        tabelaMini.u32(i < miniFat.size() ? miniFat[i] : Nenhum);
    return h.b + tabela.b + dir + tabelaMini.b + dados;
}

/// A zip archive of stored members, enough for an .xlsx. A member named in
/// `inflado` is declared deflated to that size instead (its bytes as they are).
QByteArray zip(const std::vector<std::pair<QByteArray, QByteArray>> &membros, const QByteArray &inflado = QByteArray(),
               quint32 tamanhoInflado = 0)
{
    Bytes arquivo;
    Bytes central;
    for (const auto &[nome, conteudo] : membros) {
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef *>(conteudo.constData()), uInt(conteudo.size())));
        const bool deflado = nome == inflado;
        const int metodo = deflado ? 8 : 0;
        const quint32 tamanho = deflado ? tamanhoInflado : quint32(conteudo.size());
        const auto local = quint32(arquivo.b.size());
        arquivo.u32(0x04034b50).u16(20).u16(0).u16(metodo).u16(0).u16(0).u32(crc);
        arquivo.u32(quint32(conteudo.size())).u32(tamanho).u16(int(nome.size())).u16(0);
        arquivo.raw(nome).raw(conteudo);
        central.u32(0x02014b50).u16(20).u16(20).u16(0).u16(metodo).u16(0).u16(0).u32(crc);
        central.u32(quint32(conteudo.size())).u32(tamanho).u16(int(nome.size()));
        central.u16(0).u16(0).u16(0).u16(0).u32(0).u32(local).raw(nome);
    }
    const auto inicioCentral = quint32(arquivo.b.size());
    arquivo.raw(central.b).u32(0x06054b50).u16(0).u16(0).u16(int(membros.size())).u16(int(membros.size()));
    arquivo.u32(quint32(central.b.size())).u32(inicioCentral).u16(0);
    return arquivo.b;
}

const QByteArray TipoRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

/// An .xlsx of worksheets (name, sheet XML body inside <sheetData>) and an
/// optional chart sheet in the middle, with the given shared strings.
QByteArray xlsx(const std::vector<std::pair<QByteArray, QByteArray>> &folhas, const QByteArray &textos,
                bool graficoNoMeio = false, quint32 primeiraFolhaInflada = 0)
{
    QByteArray livro = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"" +
                       TipoRel.chopped(1) + "\"><sheets>";
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rIdS\" Type=\"" +
                      TipoRel + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    std::vector<std::pair<QByteArray, QByteArray>> membros;
    for (size_t i = 0; i < folhas.size(); ++i) {
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        if (graficoNoMeio && i == 1) {
            livro += "<sheet name=\"Grafico\" sheetId=\"99\" r:id=\"rIdC\"/>";
            rels += "<Relationship Id=\"rIdC\" Type=\"" + TipoRel + "chartsheet\" Target=\"chartsheets/sheet1.xml\"/>";
            membros.emplace_back("xl/chartsheets/sheet1.xml",
                                 "<chartsheet><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData>"
                                 "</chartsheet>");
        }
        livro += "<sheet name=\"" + folhas[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + TipoRel + "worksheet\" Target=\"worksheets/sheet" + n +
                ".xml\"/>";
        membros.emplace_back("xl/worksheets/sheet" + n + ".xml",
                             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<sheetData>" +
                                 folhas[i].second + "</sheetData></worksheet>");
    }
    membros.emplace_back("xl/workbook.xml", livro + "</sheets></workbook>");
    membros.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    membros.emplace_back("xl/sharedStrings.xml",
                         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + textos +
                             "</sst>");
    membros.emplace_back("_rels/.rels",
                         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"" +
                             TipoRel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    return zip(membros, primeiraFolhaInflada ? QByteArray("xl/worksheets/sheet1.xml") : QByteArray(),
               primeiraFolhaInflada);
}

QString textoDe(const Folha &f, int linha, int coluna)
{
    return f.celula(linha, coluna).comoTexto();
}

void grava(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

// What other readers got wrong on real .xls files, each on a workbook made
// byte by byte.
TEST(LeitorXls, FormulaResultsEmptyTextsBiff5AndChartSheets)
{
    Bytes sstDados;
    // Two strings; the second is split across a CONTINUE record and goes on
    // in 16-bit characters there.
    sstDados.u32(3).u32(3).raw(texto8("primeiro")).u16(0).u8(0).u16(5).u8(0).raw("A\xE7");
    const QByteArray sst =
        registro(0x00FC, sstDados.b) + registro(0x003C, Bytes().u8(1).u16(0x00E3).u16('o').u16('!').b);
    QByteArray planilha = numero(0, 0, 2026) + registro(0x00FD, Bytes().raw(celula(0, 1)).u32(0).b) +
                          registro(0x00FD, Bytes().raw(celula(0, 2)).u32(1).b) +
                          registro(0x00FD, Bytes().raw(celula(0, 3)).u32(2).b);
    planilha += formula(1, 0, Bytes().f64(3.5).b);
    planilha += formula(1, 1, resultadoEspecial(0, 0)) + registro(0x0207, texto8("calculado"));
    planilha += formula(1, 2, resultadoEspecial(1, 1)) + formula(1, 3, resultadoEspecial(2, 0x07));
    planilha += formula(1, 4, resultadoEspecial(3, 0));
    planilha += registro(0x0204, Bytes().raw(celula(2, 0)).raw(texto8("")).b);
    planilha += registro(0x0204, Bytes().raw(celula(2, 1)).u16(0).b); // an empty text without its flags
    // An embedded chart: its cached numbers are not the sheet's cells.
    planilha += bof(0x0600, 0x0020) + numero(5, 5, 42) + Eof;
    planilha += numero(3, 0, 1);
    // Dates by their number format: a format of the workbook's own (XF 1)
    // and a built-in one (XF 2).
    planilha += registro(0x0203, Bytes().raw(celula(4, 0, 1)).f64(46112).b);
    planilha += registro(0x0203, Bytes().raw(celula(4, 1, 2)).f64(46112.5).b) + Eof;
    const QByteArray estilos = registro(0x041E, Bytes().u16(164).raw(texto8("dd/mm/yyyy")).b) +
                               registro(0x00E0, Bytes().u16(0).u16(0).raw(QByteArray(16, '\0')).b) +
                               registro(0x00E0, Bytes().u16(0).u16(164).raw(QByteArray(16, '\0')).b) +
                               registro(0x00E0, Bytes().u16(0).u16(22).raw(QByteArray(16, '\0')).b);
    const Aba grafico{"Grafico", 2, numero(0, 0, 99) + Eof};
    const QByteArray biff8 = fluxoBiff(estilos + sst, {grafico, {"Plano", 0, planilha}, {"Vazia", 0, Eof}});

    Livro livro;
    QString erro;
    for (const bool pequeno : {true, false}) {
        SCOPED_TRACE(pequeno ? "stream in the mini stream" : "stream in sectors");
        QByteArray fluxo = biff8;
        if (!pequeno)
            fluxo.resize(5000, '\0');
        ASSERT_TRUE(leXls(composto({{QStringLiteral("Workbook"), fluxo}}), livro, erro)) << erro.toStdString();
        ASSERT_EQ(livro.folhas.size(), 2u);
        const Folha &f = livro.folhas[0];
        EXPECT_EQ(f.nome, QStringLiteral("Plano"));
        EXPECT_EQ(f.linhas(), 5);
        EXPECT_EQ(textoDe(f, 4, 0), QStringLiteral("31/03/2026"));
        EXPECT_EQ(textoDe(f, 4, 1), QStringLiteral("31/03/2026 12:00:00"));
        EXPECT_EQ(textoDe(f, 0, 0), QStringLiteral("2026"));
        EXPECT_EQ(textoDe(f, 0, 1), QStringLiteral("primeiro"));
        EXPECT_EQ(f.celula(0, 2).tipo, ValorCelula::Tipo::Texto);
        EXPECT_EQ(textoDe(f, 0, 2), QString());
        EXPECT_EQ(textoDe(f, 0, 3), QStringLiteral("Ação!"));
        EXPECT_EQ(textoDe(f, 1, 0), QStringLiteral("3,5"));
        EXPECT_EQ(textoDe(f, 1, 1), QStringLiteral("calculado"));
        EXPECT_EQ(textoDe(f, 1, 2), QStringLiteral("True"));
        EXPECT_EQ(textoDe(f, 1, 3), QStringLiteral("#DIV/0!"));
        EXPECT_EQ(f.celula(1, 4).tipo, ValorCelula::Tipo::Texto);
        EXPECT_EQ(f.celula(2, 0).tipo, ValorCelula::Tipo::Texto);
        EXPECT_EQ(f.celula(2, 1).tipo, ValorCelula::Tipo::Texto);
        EXPECT_EQ(f.celula(5, 5).tipo, ValorCelula::Tipo::Vazia);
        EXPECT_EQ(livro.folhas[1].linhas(), 0);
    }

    // Excel 5/95: a "Book" stream, texts in the code page.
    const QByteArray biff5 =
        fluxoBiff(registro(0x0042, Bytes().u16(1252).b),
                  {{"Folha \xE7", 0,
                    registro(0x0204, Bytes().raw(celula(0, 0)).u16(4).raw("A\xE7\xE3o").b) + numero(1, 0, 7) + Eof}},
                  false);
    ASSERT_TRUE(leXls(composto({{QStringLiteral("Book"), biff5}}), livro, erro)) << erro.toStdString();
    ASSERT_EQ(livro.folhas.size(), 1u);
    EXPECT_EQ(livro.folhas[0].nome, QStringLiteral("Folha ç"));
    EXPECT_EQ(textoDe(livro.folhas[0], 0, 0), QStringLiteral("Ação"));
    EXPECT_EQ(textoDe(livro.folhas[0], 1, 0), QStringLiteral("7"));
}

// A workbook that cannot be read, or that is protected, is refused with its
// reason, never taken as a workbook without sheets.
TEST(LeitorXls, ProtectedOrUnreadableWorkbooksAreRefusedWithTheirReason)
{
    const QByteArray planilha = numero(0, 0, 1) + Eof;
    const QByteArray cifrada =
        fluxoBiff(registro(0x002F, Bytes().u16(1).u16(1).u16(1).raw(QByteArray(48, '\x11')).b), {{"A", 0, planilha}});
    const struct
    {
        const char *nome;
        QByteArray bytes;
        const char *motivo;
    } casos[] = {
        {"encrypted .xls", composto({{QStringLiteral("Workbook"), cifrada}}), "protegida por senha"},
        {"encrypted .xlsx",
         composto({{QStringLiteral("EncryptionInfo"), QByteArray(200, '\1')},
                   {QStringLiteral("EncryptedPackage"), QByteArray(300, '\2')}}),
         "protegida por senha"},
        {"no worksheet", composto({{QStringLiteral("Workbook"), fluxoBiff(QByteArray(), {{"G", 2, Eof}})}}),
         "não tem planilhas"},
        {"another document", composto({{QStringLiteral("WordDocument"), QByteArray(100, 'w')}}),
         "não é uma pasta de trabalho"},
        {"Excel 4", QByteArray::fromHex("0904060000001000"), "antigo demais"},
        {"cut short", composto({{QStringLiteral("Workbook"), fluxoBiff(QByteArray(), {{"A", 0, planilha}})}}).left(700),
         "danificada"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Livro livro;
        QString erro;
        EXPECT_FALSE(lePastaTrabalho(c.bytes, livro, erro));
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
        EXPECT_TRUE(livro.folhas.empty());
    }
}

TEST(LeitorXlsx, IsoDatesEmptySharedStringsEscapesAndChartSheets)
{
    const QByteArray textos = "<si><t>primeiro</t></si><si><t/></si><si/><si><t>linha_x000D_fim _x005F_x000D_</t></si>";
    const QByteArray celulas =
        "<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2026-03-31</v></c><c r=\"B1\" t=\"d\"><v>2026-03-31T10:20:30.5Z</v></c>"
        "<c r=\"C1\" t=\"s\"><v>1</v></c><c r=\"D1\" t=\"s\"><v>2</v></c><c r=\"E1\" t=\"s\"><v></v></c>"
        "<c r=\"F1\" t=\"s\"><v>3</v></c><c r=\"G1\" t=\"inlineStr\"><is><t>a_x0009_b</t></is></c>"
        "<c r=\"H1\" t=\"s\"><v>0</v></c><c r=\"I1\" t=\"d\"><v>10:10:10</v></c>"
        "<c r=\"J1\" t=\"d\"><v>T08:05</v></c></row>";
    Livro livro;
    QString erro;
    ASSERT_TRUE(leXlsx(xlsx({{"Um", celulas}, {"Dois", "<row r=\"2\"><c r=\"A2\"><v>5</v></c></row>"}}, textos, true),
                       livro, erro))
        << erro.toStdString();
    ASSERT_EQ(livro.folhas.size(), 2u);
    const Folha &f = livro.folhas[0];
    EXPECT_EQ(f.celula(0, 0).tipo, ValorCelula::Tipo::Data);
    EXPECT_EQ(textoDe(f, 0, 0), QStringLiteral("31/03/2026"));
    EXPECT_EQ(textoDe(f, 0, 1), QStringLiteral("31/03/2026 10:20:30"));
    EXPECT_EQ(textoDe(f, 0, 2), QString());
    EXPECT_EQ(textoDe(f, 0, 3), QString());
    EXPECT_EQ(textoDe(f, 0, 4), QString());
    EXPECT_EQ(textoDe(f, 0, 5), QStringLiteral("linha\rfim _x000D_"));
    EXPECT_EQ(textoDe(f, 0, 6), QStringLiteral("a\tb"));
    EXPECT_EQ(textoDe(f, 0, 7), QStringLiteral("primeiro"));
    // A time alone, with or without the 'T'.
    EXPECT_EQ(f.celula(0, 8).tipo, ValorCelula::Tipo::Hora);
    EXPECT_EQ(textoDe(f, 0, 8), QStringLiteral("10:10:10"));
    EXPECT_EQ(textoDe(f, 0, 9), QStringLiteral("08:05:00"));
    // The chart sheet between them is not a worksheet.
    EXPECT_EQ(livro.folhas[1].nome, QStringLiteral("Dois"));
    EXPECT_EQ(textoDe(livro.folhas[1], 1, 0), QStringLiteral("5"));
}

// Cells far to the right cost one entry each, not a whole row up to them.
TEST(PastaTrabalho, CellsInTheLastColumnStaySparse)
{
    QTemporaryDir dir(kvo::test::testTempRoot() + QStringLiteral("/leitores-XXXXXX"));
    const QString caminho = dir.filePath(QStringLiteral("xfd.xlsx"));
    lxw_workbook *livro = workbook_new(QFile::encodeName(caminho).constData());
    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
    for (lxw_row_t l = 0; l < 5000; ++l)
        worksheet_write_number(folha, l, 16383, double(l), nullptr);
    worksheet_write_string(folha, 0, 0, "a\rb", nullptr);
    ASSERT_EQ(workbook_close(livro), LXW_NO_ERROR);
    PastaTrabalho p;
    ASSERT_TRUE(p.abre(caminho)) << p.erro().toStdString();
    p.selecionaPlanilha(1);
    EXPECT_EQ(p.linhasUsadas(), 5000);
    EXPECT_EQ(p.celula(4999, 16384).comoTexto(), QStringLiteral("4998"));
    EXPECT_EQ(p.celula(1, 1).comoTexto(), QStringLiteral("a\rb"));
    EXPECT_EQ(p.celula(1, 16385).tipo, ValorCelula::Tipo::Vazia);
}

// The reader runs in a process of its own: whatever stops it (a crash, a
// runaway, output cut short) is a workbook that cannot be read, and the
// program goes on.
TEST(ProcessoLeitor, AReaderThatStopsIsAWorkbookThatCannotBeRead)
{
    QTemporaryDir dir(kvo::test::testTempRoot() + QStringLiteral("/leitores-XXXXXX"));
    const QString livro = dir.filePath(QStringLiteral("livro.xlsx"));
    grava(livro, xlsx({{"Um", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"}}, QByteArray()));
    const struct
    {
        const char *nome;
        QByteArray script;
        const char *motivo;
    } casos[] = {
        {"crash", "kill -SEGV $$", "não pode ser lida"},
        {"runaway", "while :; do :; done", "tempo limite"},
        {"cut short", "printf 'KVOQZ-PLANILHA 1\\nF Um\\nC 0 0 N 1\\n'", "não pode ser lida"},
        {"garbage", "head -c 1000 /dev/urandom", "não pode ser lida"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString programa = dir.filePath(QString::fromLatin1(c.nome).replace(u' ', u'-'));
        grava(programa, "#!/bin/sh\n" + c.script + "\n");
        QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Livro lido;
        QString erro;
        EXPECT_FALSE(leEmProcessoSeparado(livro, lido, erro, programa, LimitesLeitor{256, 1}));
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
        EXPECT_TRUE(lido.folhas.empty());
    }
    // The real reader: a sheet that claims 500 MB goes past its memory
    // limit, so the workbook cannot be read; without the limit the same
    // sheet is only damaged.
    const QString grande = dir.filePath(QStringLiteral("grande.xlsx"));
    grava(grande, xlsx({{"Um", QByteArray()}}, QByteArray(), false, 500000000));
    Livro lido;
    QString erro;
    EXPECT_FALSE(leEmProcessoSeparado(grande, lido, erro, programaLeitor(), LimitesLeitor{256, 20}));
    EXPECT_TRUE(erro.contains(QStringLiteral("não pode ser lida"))) << erro.toStdString();
    ASSERT_TRUE(leEmProcessoSeparado(grande, lido, erro, programaLeitor(), LimitesLeitor{0, 20}));
    ASSERT_EQ(lido.folhas.size(), 1u);
    EXPECT_FALSE(lido.folhas[0].erro.isEmpty());
    EXPECT_TRUE(leEmProcessoSeparado(livro, lido, erro)) << erro.toStdString();
    ASSERT_EQ(lido.folhas.size(), 1u);
    EXPECT_EQ(textoDe(lido.folhas[0], 0, 0), QStringLiteral("1"));
}

// Hostile workbooks (found by fuzzing the readers, or made to break them):
// each is refused with a reason or read, and the program goes on.
TEST(PastaTrabalho, HostileWorkbooksAreRefusedOrRead)
{
    const QDir pasta(kvo::test::sourceDir() + QStringLiteral("/tests/data/registers/planilhas-hostis"));
    const QStringList arquivos = pasta.entryList(QDir::Files);
    ASSERT_FALSE(arquivos.isEmpty());
    for (const QString &nome : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        PastaTrabalho p;
        if (p.abre(pasta.filePath(nome))) {
            for (int i = 1; i <= p.quantidadePlanilhas(); ++i) {
                try {
                    p.selecionaPlanilha(i);
                    p.celula(1, 1);
                } catch (const Erro &) {
                }
            }
        } else {
            EXPECT_TRUE(p.erro().startsWith(QStringLiteral("Não foi possível ler a pasta de trabalho")))
                << p.erro().toStdString();
        }
    }
}
