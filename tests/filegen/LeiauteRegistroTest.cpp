/*
 * Checks how the declaration of a fixed-width record becomes the bytes of a text file.
 * Declarations are first verified on their own, the registered ones and some deliberately broken
 * ones. An Escritor then ties variable handles to a record, a FormadorLinha built from that record
 * turns the values held in a ValoresLinha into a line, and an ArquivoTribunal puts finished lines
 * on disk. The order matters: the handle is taken and resolveVariaveis is called before the former
 * is built. The last test takes the formatters themselves as the reference for what the former
 * writes.
 */
#include "filegen/LeiauteRegistro.h"
#include "core/Decimal.h"
#include "core/Formatacao.h"
#include "core/Windows1252.h"
#include "core/data/ClientDataSet.h"
#include "filegen/Catalogo.h"
#include "filegen/Escritor.h"
#include "tests/filegen/FilegenTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace kvo;
using namespace Qt::StringLiterals;
using namespace kvo::filegen;

namespace {

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    // The marker keeps a file that cannot be opened distinct from an empty one. Without the Text
    // flag the bytes arrive untranslated, so CR LF endings can be compared exactly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A record with one field of every kind of source and formatter.
LeiauteRegistro registroExemplo()
{
    // Positions count from 1 and each field starts where the previous one ends: 45 plus width 2
    // gives 47, and the last field fills character 48, the declared width.
    return {QStringLiteral("Exemplo.txt"),
            Leiaute::L2019,
            48,
            {
                {1, 4, QStringLiteral("ano"), execucao(ValorExecucao::Exercicio), fmt::numerosDireita},
                {5, 10, QStringLiteral("nome"), coluna(QStringLiteral("NOME")), fmt::limpo},
                {15, 6, QStringLiteral("código"), coluna(QStringLiteral("CODIGO")), fmt::texto},
                {21, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
                {37, 8, QStringLiteral("data"), coluna(QStringLiteral("DATA")), fmt::data},
                {45, 2, QStringLiteral("variável"), variavel(QStringLiteral("CACHE1"))},
                {47, 1, QStringLiteral("brancos"), brancos()},
                {48, 1, QStringLiteral("fixo"), fixo(QStringLiteral("1"))},
            }};
}

// The data set is a child of dono and is deleted with it, so callers keep dono alive while they
// use the rows and never delete the pointer.
data::ClientDataSet *linhasExemplo(QObject *dono)
{
    auto *c = new data::ClientDataSet(dono);
    c->fieldDefs() = {data::FieldDef(QStringLiteral("NOME"), data::FieldType::String, 100),
                      data::FieldDef(QStringLiteral("CODIGO"), data::FieldType::String, 20),
                      data::FieldDef::decimal(QStringLiteral("VALOR"), 15, 2),
                      data::FieldDef(QStringLiteral("DATA"), data::FieldType::Date)};
    c->createDataSet();
    // Values follow the order of the field definitions. The amount is -123456 units at scale 2,
    // that is -1234.56.
    c->appendRecord({QStringLiteral("Secretaria de Saúde e \"Ação\""), QStringLiteral("AB\r\nCD"),
                     QVariant::fromValue(Decimal::fromUnits(-123456, 2)), QDate(2026, 3, 31)});
    // All null but the code, whose ten characters are more than its six-wide field: this row shows
    // what each formatter writes for a missing value.
    c->appendRecord({QVariant(), QStringLiteral("1234567890"), QVariant(), QVariant()});
    c->first();
    return c;
}

} // namespace

TEST(LeiauteRegistro, EveryRegisteredWriterHoldsAndBelongsToItsLayoutsCatalogue)
{
    // With an empty registry the loop below would check nothing and still pass.
    ASSERT_FALSE(escritoresDoPrograma().todos().empty());
    for (const Escritor &e : escritoresDoPrograma().todos()) {
        const LeiauteRegistro &r = e.registro;
        SCOPED_TRACE(r.arquivo.toStdString());
        // Compared with an empty list rather than tested for emptiness, so that a failure prints
        // the faults found.
        EXPECT_EQ(e.verifica(), QStringList());
        const ArquivoCatalogo *a = arquivoDoCatalogo(r.arquivo);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->nome, r.arquivo) << "record named differently from the catalogue";
        EXPECT_GT(a->ordem(r.leiaute), 0) << "record of a file its layout does not produce";
        EXPECT_FALSE(a->vazio(r.leiaute)) << "record of a placeholder";
    }
    // The name is given in two spellings that differ only in case, and both must find a record; an
    // unknown name throws instead of returning an empty record.
    EXPECT_EQ(registro(Leiaute::L2019, u"ORGAO.TXT").largura, 89);
    EXPECT_EQ(registro(Leiaute::L2013, u"Orgao.txt").largura, 89);
    EXPECT_THROW(registro(Leiaute::L2019, u"Inexistente.txt"), ErroLeiaute);
}

TEST(LeiauteRegistro, BrokenDeclarationsAreCaught)
{
    struct Caso
    {
        const char *nome;
        LeiauteRegistro r;
        const char *falta;
    };
    // Each case breaks one rule of the running position, which starts at 1 and grows by each
    // width. In "gap", a field at 1 of width 2 makes 3 the next position, but the second field
    // says 4; in "sum", 3 + 3 gives 6 against a record of 10.
    const Caso casos[] = {
        {"gap",
         {u"X.txt"_s, Leiaute::L2019, 6, {{1, 2, u"a"_s, brancos()}, {4, 3, u"b"_s, brancos()}}},
         "posição 4, esperada 3"},
        {"overlap",
         {u"X.txt"_s, Leiaute::L2019, 4, {{1, 3, u"a"_s, brancos()}, {3, 2, u"b"_s, brancos()}}},
         "posição 3, esperada 4"},
        {"sum",
         {u"X.txt"_s, Leiaute::L2013, 10, {{1, 3, u"a"_s, brancos()}, {4, 3, u"b"_s, brancos()}}},
         "somam 6 caracteres, registro de 10"},
        {"from 1", {u"X.txt"_s, Leiaute::L2019, 3, {{2, 3, u"a"_s, brancos()}}}, "posição 2, esperada 1"},
        {"width", {u"X.txt"_s, Leiaute::L2019, 0, {{1, 0, u"a"_s, brancos()}}}, "sem largura"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList faltas = c.r.verifica();
        ASSERT_FALSE(faltas.isEmpty());
        // One mistake can upset several rules: the widths of "overlap" also add up to 5 in a
        // record of 4. The expected text therefore only has to appear somewhere among the faults.
        EXPECT_TRUE(faltas.join(u'|').contains(QString::fromUtf8(c.falta))) << faltas.join(u'|').toStdString();
        // The same faults stop a former from being built, so a broken declaration fails before any
        // line is formed.
        EXPECT_THROW(FormadorLinha{c.r}, ErroLeiaute);
    }
}

TEST(LeiauteRegistro, FormsEveryLineFromTheDeclaration)
{
    QObject dono;
    data::ClientDataSet *linhas = linhasExemplo(&dono);
    const LeiauteRegistro r = registroExemplo();
    // The declared variable reaches its field through its handle.
    Escritor e{r};
    const Variavel cache1 = e.variavel(QStringLiteral("CACHE1"));
    e.resolveVariaveis();
    // Built from the writer's own record, where CACHE1 is resolved, and not from r, which stays
    // unresolved and is used for the failure below.
    FormadorLinha f(e.registro);
    ValoresLinha v;
    v.defineExecucao(ValorExecucao::Exercicio, QStringLiteral("2026"));
    v.defineLinha(linhas);
    v.define(cache1, QStringLiteral("XYZ"));
    // Text cut to its width, cleaned; a line break between two characters
    // is one blank; the amount with implied decimals and its sign; the date
    // ddmmyyyy.
    EXPECT_EQ(f.forma(v),
              QStringLiteral("2026SECRETARIAAB CD -000000000123456").append(QStringLiteral("31032026XY 1")));
    // The values follow the data set's current row, so defineLinha is not repeated. Clearing the
    // variables leaves the execution value in place: the year is still written, while CACHE1
    // becomes blanks.
    linhas->next();
    v.limpaVariaveis();
    // The code is cut to 123456 and the null amount gives sixteen zeros. The eleven blanks are the
    // null date (8), the cleared variable (2) and the blank field (1): 4 + 10 + 22 + 11 + 1 = 48.
    EXPECT_EQ(f.forma(v), u"2026"_s + QString(10, u' ') + u"1234560000000000000000"_s + QString(11, u' ') + u"1"_s);
    EXPECT_EQ(f.forma(v).size(), 48);

    // A variable field of a record no writer declared is a fault.
    FormadorLinha semEscritor(r);
    EXPECT_THROW(semEscritor.forma(v), ErroLeiaute);
    // Copied from the resolved record, so the unknown column is the only thing left that can make
    // forma throw.
    LeiauteRegistro outraColuna = e.registro;
    outraColuna.campos[1].fonte = coluna(QStringLiteral("NAO_EXISTE"));
    FormadorLinha g(outraColuna);
    EXPECT_THROW(g.forma(v), ErroLeiaute);
}

TEST(LeiauteRegistro, FileIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir(test::testTempRoot() + QStringLiteral("/arq-XXXXXX"));
    const QString caminho = dir.path() + QStringLiteral("/Orgao.txt");
    const LeiauteRegistro r{QStringLiteral("Orgao.txt"), Leiaute::L2019, 5, {{1, 5, u"a"_s, brancos()}}};
    {
        // The inner scope closes the file, which flushes the old content to disk before the writer
        // opens the same path.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTIGO\r\n");
    }
    {
        ArquivoTribunal a(caminho);
        a.escreve(r, u"AÇÃO1");
        EXPECT_EQ(conteudo(caminho), QByteArray("ANTIGO\r\n")) << "written before it was complete";
        // Refused in turn: six characters for a record of five, a line feed inside a line of the
        // right length, and a line that brings its own ending. The writer adds the endings itself.
        EXPECT_THROW(a.escreve(r, u"LONGA1"), ErroLeiaute);
        EXPECT_THROW(a.escreve(r, u"AB\nCD"), ErroLeiaute);
        EXPECT_THROW(a.escreve(r, u"AB\r\n"), ErroLeiaute);
        // Destroyed before it is complete: the previous file stays.
    }
    EXPECT_EQ(conteudo(caminho), QByteArray("ANTIGO\r\n"));
    {
        ArquivoTribunal a(caminho);
        a.escreve(r, u"AÇÃO1");
        a.escreve(r, u"12345");
        // Only this call replaces the previous file; the block above ended without it and left the
        // old content.
        a.conclui();
        EXPECT_EQ(a.linhas(), 2);
    }
    // Width is counted in characters, and Windows-1252 stores each of these in one byte: AÇÃO1
    // takes five bytes, where UTF-8 would need seven. CR LF follows the last line too.
    EXPECT_EQ(conteudo(caminho), CodificaWindows1252(u"AÇÃO1\r\n12345\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Orgao.txt")})
        << "temporary files left behind";
    EXPECT_THROW(ArquivoTribunal(dir.path() + QStringLiteral("/nao/existe/Orgao.txt")), std::exception);
}

// The record former writes the common formatters straight into the line:
// for every kind of value and width it writes what the formatter and the cut
// to the width write.
TEST(LeiauteRegistro, LineWritesWhatTheFormattersWrite)
{
    // Invalid variants, typed nulls and empty strings are separate entries because a formatter may
    // tell them apart. The numbers include the smallest qint64, which has no positive counterpart,
    // -0.004, which is less than a cent, and 123.455, halfway between two cents.
    const QList<QVariant> valores{
        QVariant(),
        QVariant(QMetaType::fromType<QString>()),
        QString(),
        u""_s,
        u"0"_s,
        u"12.345.678/0001-95"_s,
        u"  ab\r\ncd\n7\r"_s,
        u"Ação nº 12, \"parcela\" 3/4"_s,
        u"  \t ab   c    d \n  e\r\n\t \n "_s,
        u"\n\n x\ny \t\n"_s,
        u"Ω ≠ ½ – 'aspas' \\ fim   "_s,
        u"123456789012345678901234567890"_s,
        u"-1.234,50"_s,
        0,
        7,
        -42,
        qint64(1234567890123456789),
        std::numeric_limits<qint64>::min(),
        QVariant::fromValue<short>(-7),
        QVariant::fromValue(Decimal()),
        QVariant::fromValue(Decimal::fromUnits(5, 2)),
        QVariant::fromValue(Decimal::fromUnits(-5, 2)),
        QVariant::fromValue(Decimal::fromUnits(-123456, 2)),
        QVariant::fromValue(Decimal::fromUnits(1, 0)),
        QVariant::fromValue(Decimal::fromUnits(-4, 3)),
        QVariant::fromValue(Decimal::fromUnits(123455, 3)),
        QVariant::fromValue(Decimal::fromUnits(99999999999999, 1)),
        QVariant::fromValue(Decimal::fromUnits(-123456789012345678, 4)),
        12.345,
        QDate(2026, 3, 31),
        QDate(1899, 12, 30),
        QDate(1899, 12, 31),
        QDate(),
        QVariant(QMetaType::fromType<QDate>()),
        QDateTime(QDate(2026, 1, 2), QTime(13, 4)),
        true,
    };
    const std::pair<const char *, Formatador> formatadores[] = {
        {"numerosDireita", fmt::numerosDireita},
        {"texto", fmt::texto},
        {"soNumeros", fmt::soNumeros},
        {"valor", fmt::valor},
        {"data", fmt::data},
        {"limpo", fmt::limpo},
    };
    for (const auto &[nome, formato] : formatadores)
        for (const int largura : {1, 2, 3, 8, 16, 40}) {
            // The fixed X and Y fence the field, so writing one character too many or too few
            // shows up. For width 8 the field takes positions 2 to 9 and Y stands at 10, the
            // record's width.
            Escritor e{LeiauteRegistro{u"Teste.txt"_s,
                                       Leiaute::L2019,
                                       largura + 2,
                                       {{1, 1, u"fixo"_s, fixo(u"X"_s)},
                                        {2, largura, u"campo"_s, variavel(u"V"_s), formato},
                                        {largura + 2, 1, u"fixo"_s, fixo(u"Y"_s)}}}};
            const Variavel campo = e.variavel(u"V"_s);
            e.resolveVariaveis();
            FormadorLinha f(e.registro);
            ValoresLinha v;
            // One former and one ValoresLinha serve all the values, so anything left over from the
            // previous value would show in the next line.
            for (const QVariant &valor : valores) {
                // The type name tells apart values that print as the same text, such as a null
                // date and an empty string. An invalid variant has no type name, and a null
                // pointer cannot be appended to a string, hence the dash.
                SCOPED_TRACE(std::string(nome) + " " + std::to_string(largura) + " " + valor.toString().toStdString() +
                             " " + (valor.isValid() ? valor.typeName() : "-"));
                v.define(campo, valor);
                // A text's line breaks are blanks before any formatter.
                QVariant entrada = valor;
                // Only strings that contain a break are replaced; null and empty strings reach the
                // formatter as the original variant.
                if (valor.typeId() == QMetaType::QString &&
                    (valor.toString().contains(u'\r') || valor.toString().contains(u'\n')))
                    entrada = RemoveQuebrasLinha(valor.toString());
                const QString texto = formato(entrada, largura);
                // The expected line takes the long way round: the formatter is called directly,
                // then its text is padded or cut to the width.
                EXPECT_EQ(f.forma(v), u"X"_s + AlinhaEsquerdaTexto(largura, texto) + u"Y"_s);
            }
        }
}
