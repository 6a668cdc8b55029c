/*
 * Exercises the free helper functions for messages, dates, codes, value masks and one
 * stored-procedure read, mostly through tables of input and expected text. Message tests put a
 * recorder in place first and then read back the boxes it captured. Table loops name the current
 * input with SCOPED_TRACE, so a failure points at its case. The last test needs a real database,
 * whose procedure it rewrites between two connections.
 */
#include "core/Funcoes.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"

#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlError>

#include <gtest/gtest.h>

using namespace kvo;

namespace {

QString q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Dereferences the parse result unchecked, so pass only literals that Decimal::parse accepts.
Decimal dec(const char *texto)
{
    return *Decimal::parse(QString::fromLatin1(texto));
}

} // namespace

TEST(Funcoes, MensagemUsaTipoLegendaEUmBotao)
{
    // Must exist before the first message: the boxes are later read by index in call order.
    test::MessageRecorder caixas;
    Mensagem(QStringLiteral("Linha 1") + QuebraLinha() + QStringLiteral("Linha 2"), TipoDialogo::Aviso);
    Mensagem(QStringLiteral("Falhou"), TipoDialogo::Erro);
    Mensagem(QStringLiteral("Pronto"), TipoDialogo::Informacao);
    // ASSERT, not EXPECT, because indexing a shorter list would be out of range.
    ASSERT_EQ(caixas.boxes().size(), 3);
    EXPECT_EQ(caixas.boxes()[0].caption, q(u"Atenção"));
    EXPECT_EQ(caixas.boxes()[0].icon, MessageIcon::Warning);
    // QuebraLinha yields a lone carriage return, not a line feed or a CR/LF pair.
    EXPECT_EQ(caixas.boxes()[0].text, QStringLiteral("Linha 1\rLinha 2"));
    EXPECT_EQ(caixas.boxes()[0].buttons, MessageButtons(MessageButton::Ok));
    EXPECT_EQ(caixas.boxes()[1].caption, QStringLiteral("Erro"));
    EXPECT_EQ(caixas.boxes()[1].icon, MessageIcon::Error);
    EXPECT_EQ(caixas.boxes()[2].caption, q(u"Informação"));
    EXPECT_EQ(caixas.boxes()[2].icon, MessageIcon::Information);

    // The display name is process-wide, so it is saved and put back right after the call.
    // Personalizado takes its caption from it and shows no icon.
    const QString anterior = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(q(u"KVO-QZ [versão 2015]"));
    Mensagem(QStringLiteral("Livre"), TipoDialogo::Personalizado);
    QGuiApplication::setApplicationDisplayName(anterior);
    ASSERT_EQ(caixas.boxes().size(), 4);
    EXPECT_EQ(caixas.boxes()[3].caption, q(u"KVO-QZ [versão 2015]"));
    EXPECT_EQ(caixas.boxes()[3].icon, MessageIcon::None);
}

TEST(Funcoes, MensagemBotoesDevolveAEscolha)
{
    test::MessageRecorder caixas;
    // One answer is queued for three calls: the first uses it up, and the later ones get Ok from a
    // lone Ok and Cancel from Retry and Cancel.
    caixas.queueAnswer(MessageButton::No);
    EXPECT_EQ(
        MensagemBotoes(QStringLiteral("Continuar?"), TipoDialogo::Confirmacao, MessageButton::Yes | MessageButton::No),
        MessageButton::No);
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].caption, q(u"Confirmação"));
    EXPECT_EQ(caixas.boxes()[0].icon, MessageIcon::Question);
    EXPECT_EQ(caixas.boxes()[0].defaultButton, MessageButton::Yes);
    EXPECT_EQ(MensagemBotoes(QStringLiteral("x"), TipoDialogo::Aviso, MessageButton::Ok), MessageButton::Ok);
    EXPECT_EQ(MensagemBotoes(QStringLiteral("x"), TipoDialogo::Aviso, MessageButton::Retry | MessageButton::Cancel),
              MessageButton::Cancel);
}

TEST(Funcoes, Iif)
{
    EXPECT_EQ(Iif(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
    EXPECT_EQ(Iif(false, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("b"));
}

TEST(Funcoes, DataVazia)
{
    // Besides blanks and zeros, 30/12/1899 counts as empty, in day-month or month-day order, with
    // slashes, dots or no separator.
    for (const char16_t *t : {u"  /  /    ", u"", u"30/12/1899", u"//", u"12.30.1899", u"00000000",
                              u" \t00/00/0000\r\n", u"30.12.1899", u"12301899"}) {
        SCOPED_TRACE(q(t).toStdString());
        EXPECT_TRUE(DataVazia(t));
    }
    // Underscores are not blanks here, dashes do not make 30-12-1899 empty, and "/ /" fails
    // although "//" passes.
    for (const char16_t *t : {u"01/01/2019", u"__/__/____", u"30-12-1899", u"/ /"}) {
        SCOPED_TRACE(q(t).toStdString());
        EXPECT_FALSE(DataVazia(t));
    }
}

TEST(Funcoes, CompletaData)
{
    // Separators go before the digits are counted: four are month and year, six have a two-digit
    // year, eight a full one. Hence "5/3/2019" becomes 532019, read as 53/20/19. Two-digit years
    // turn at 30: 29 gives 2029, 30 gives 1930. Other lengths come back as typed, with no check of
    // the date.
    struct
    {
        const char16_t *digitado, *esperado;
    } const casos[] = {
        {u"0319", u"03/2019"},
        {u"0330", u"03/1930"},
        {u"050385", u"05/03/1985"},
        {u"050329", u"05/03/2029"},
        {u"05032029", u"05/03/2029"},
        {u"__/__/____", u""},
        {u"  /  /    ", u""},
        {u"5/3/2019", u"53/20/2019"},
        {u"05/03/2019", u"05/03/2019"},
        {u"123", u"123"},
        {u"", u""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(q(c.digitado).toStdString());
        EXPECT_EQ(CompletaData(c.digitado), q(c.esperado));
    }
}

TEST(Funcoes, DataTextoValidaEAnoValido)
{
    // An unfilled mask is valid, even with the underscores that DataVazia rejects. Days and months
    // need two digits, and 1900 is no leap year.
    struct
    {
        const char16_t *data;
        bool valida;
    } const datas[] = {
        {u"31/12/2019", true},  {u"31/04/2019", false}, {u"29/02/2019", false}, {u"29/02/2020", true},
        {u"30/02/2020", false}, {u"29/02/1900", false}, {u"00/02/2019", false}, {u"01/13/2019", false},
        {u"  /  /    ", true},  {u"__/__/____", true},  {u"1/1/2019", false},   {u"00/01/2019", false},
    };
    for (const auto &d : datas) {
        SCOPED_TRACE(q(d.data).toStdString());
        EXPECT_EQ(DataTextoValida(d.data), d.valida);
    }
    // Blanks are dropped before counting, so " 20 19 " is 2019. Only two or four digits pass.
    struct
    {
        const char16_t *ano;
        bool valido;
    } const anos[] = {
        {u"19", true},   {u"50", true}, {u"51", true}, {u"2019", true},   {u" 20 19 ", true},
        {u"123", false}, {u"", false},  {u"1", false}, {u"20190", false}, {u"ab", false},
    };
    for (const auto &a : anos) {
        SCOPED_TRACE(q(a.ano).toStdString());
        EXPECT_EQ(AnoValido(a.ano), a.valido);
    }
}

TEST(Funcoes, NomeMes)
{
    EXPECT_EQ(NomeMes(u"1"), QStringLiteral("Janeiro"));
    EXPECT_EQ(NomeMes(u"03"), q(u"Março"));
    EXPECT_EQ(NomeMes(12), QStringLiteral("Dezembro"));
    // Out of range or not a number gives an empty name, not an error.
    EXPECT_EQ(NomeMes(u"13"), QString());
    EXPECT_EQ(NomeMes(u"0"), QString());
    EXPECT_EQ(NomeMes(u"abc"), QString());
}

TEST(Funcoes, FormataCodigoPorAno)
{
    EXPECT_EQ(FormataCodigoPorAno(u"3390300101", 2019), QStringLiteral("3390.30.0.1.01"));
    EXPECT_EQ(FormataCodigoPorAno(u"3390.30.01.01", 2017), QStringLiteral("3390.30.01.01"));
    EXPECT_EQ(FormataCodigoPorAno(u"33 9 30", 2018), QStringLiteral("33_9._3.0.."));
    EXPECT_EQ(FormataCodigoPorAno(u"339", 2016), QStringLiteral("339..."));
    EXPECT_EQ(FormataCodigoPorAno(u"339030010199", 2020), QStringLiteral("3390.30.0.1.01"));
}

TEST(Funcoes, FormataMascaraValor)
{
    // The result is right-aligned to the mask's width, and the places after the comma set the
    // rounding, with halves going away from zero: -0.005 gives -0,01. A number too long widens the
    // text instead of losing digits: 1234567.89 in "999.999,99" takes 11 characters, the extra
    // digit without a second point.
    struct
    {
        const char16_t *mascara;
        const char *valor;
        const char16_t *esperado;
    } const casos[] = {
        {u"999.999,99", "0", u"      0,00"},
        {u"999.999,99", "-123.45", u"   -123,45"},
        {u"999.999,99", "-1234.5", u" -1.234,50"},
        {u"999.999,99", "1234.5", u"  1.234,50"},
        {u"999.999,99", "123.456", u"    123,46"},
        {u"999.999,99", "1234567.89", u"1234.567,89"},
        {u"###.###.##0,00", "1234567.891", u"  1.234.567,89"},
        {u"###.###.##0,00", "-0.005", u"         -0,01"},
        {u"999.999", "1234", u"  1.234"},
        {u"999.999,", "1234", u"  1.234,"},
        {u"9,9999", "1.5", u"1,5000"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(q(c.mascara).toStdString() + " " + c.valor);
        EXPECT_EQ(FormataMascaraValor(c.mascara, dec(c.valor)), q(c.esperado));
    }
}

TEST(Funcoes, NovoAdiantamentoLeAProcedureDoBanco)
{
    test::TestDatabase banco;
    auto definir = [&](const char *valor) {
        // SET TERM is needed because the body itself holds semicolons. CREATE OR ALTER lets the
        // second call replace "S" with "N".
        banco.execIsql(QStringLiteral("SET TERM ^ ;\n"
                                      "CREATE OR ALTER PROCEDURE GETNOVOADIANTAMENTO RETURNS (VALOR CHAR(1)) AS\n"
                                      "BEGIN VALOR = '%1'; SUSPEND; END^\n"
                                      "SET TERM ; ^\n"
                                      "GRANT EXECUTE ON PROCEDURE GETNOVOADIANTAMENTO TO QTMQIRA8;\n")
                           .arg(QLatin1String(valor)));
    };
    const QString nome = QStringLiteral("novo_adiantamento");
    {
        // The inner block destroys this handle before removeDatabase, which Qt requires to drop a
        // connection no longer in use.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        c.setDatabaseName(banco.path());
        c.setUserName(test::TestDatabase::user());
        c.setPassword(test::TestDatabase::password());
        c.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252"));
        EXPECT_THROW(NovoAdiantamento(c), std::runtime_error) << "connection not open yet";
        definir("S");
        ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
        EXPECT_TRUE(NovoAdiantamento(c));
        // Closed before the procedure changes and then reopened, since an open attachment may keep
        // the old body cached.
        c.close();
        definir("N");
        ASSERT_TRUE(c.open());
        EXPECT_FALSE(NovoAdiantamento(c));
        c.close();
    }
    QSqlDatabase::removeDatabase(nome);
}
