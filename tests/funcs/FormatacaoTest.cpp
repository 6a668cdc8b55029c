/*
 * Pins the exact text of the functions that build fixed-width lines: cutting and padding, digit
 * extraction, text clean-up, amounts, dates, tax documents and account codes. Many tests are
 * tables of named cases run by confere, which calls each function and compares its text with the
 * expected one. Amounts pass through several of these functions in a row: FormataValor rounds and
 * writes the comma, ValorZerosEsquerda drops it and fills with zeros, and AlinhaEsquerdaTexto
 * fixes the width. The remaining tests check plain results or walk a local table of inputs.
 */
#include "core/Formatacao.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

using namespace kvo;

namespace {

// The call is stored as a function instead of its result, so it runs inside confere, where the
// case name is already attached to any failure.
struct Caso
{
    const char *nome;
    std::function<QString()> obtido;
    QString esperado;
};

void confere(const std::vector<Caso> &casos)
{
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString r = c.obtido();
        // Comparing as std::string gives readable failure output and makes a null and an empty
        // QString equal, so a row expecting QString() asks only for no text. A mismatch does not
        // stop the remaining cases.
        EXPECT_EQ(r.toStdString(), c.esperado.toStdString());
    }
}

// The length comes from the literal itself, so no terminator is searched for. The cast relies on
// QChar and char16_t having the same size.
QString operator""_q(const char16_t *s, std::size_t n)
{
    return QString(reinterpret_cast<const QChar *>(s), qsizetype(n));
}

// The parse result is dereferenced directly, so the text has to be a valid number, with a point as
// decimal separator.
Decimal dec(const char *texto)
{
    return *Decimal::parse(QString::fromLatin1(texto));
}

} // namespace

// Cutting and padding decide the position of every later field of a line.
TEST(Formatacao, AlinhamentoEPreenchimento)
{
    // The ten digits sit at the very end of 600 characters, so Direita has to reach the real end
    // of a long text.
    const QString longo600 = QString(590, u'x') + u"0123456789"_q;
    // The functions differ in which end they lose. At width 5, AlinhaDireitaTexto pads on the left
    // but still keeps the start of ABCDEFG (ABCDE), while AlinhaDireita, which takes its arguments
    // in the other order, keeps the end (CDEFG). A zero or negative width gives no text. StrZero
    // keeps the last digits, so 123456 at width 4 is 3456, and it pads the number as plain text,
    // which leaves the sign of -5 next to the digit: 00-5.
    confere({
        {"esquerda corta", [] { return AlinhaEsquerdaTexto(5, u"ABCDEFG"); }, u"ABCDE"_q},
        {"esquerda completa", [] { return AlinhaEsquerdaTexto(5, u"AB"); }, u"AB   "_q},
        {"esquerda largura 0", [] { return AlinhaEsquerdaTexto(0, u"AB"); }, QString()},
        {"esquerda largura negativa", [] { return AlinhaEsquerdaTexto(-3, u"AB"); }, QString()},
        {"esquerda texto vazio", [] { return AlinhaEsquerdaTexto(8, u""); }, u"        "_q},
        {"direita texto mantém a esquerda", [] { return AlinhaDireitaTexto(5, u"ABCDEFG"); }, u"ABCDE"_q},
        {"direita texto completa", [] { return AlinhaDireitaTexto(5, u"AB"); }, u"   AB"_q},
        {"direita mantém a direita", [] { return AlinhaDireita(u"ABCDEFG", 5); }, u"CDEFG"_q},
        {"direita completa", [] { return AlinhaDireita(u"AB", 5); }, u"   AB"_q},
        {"Direita de 600", [&] { return Direita(longo600, 10); }, u"0123456789"_q},
        {"Direita curto", [] { return Direita(u"abc", 10); }, u"abc"_q},
        {"Direita zero", [] { return Direita(u"abc", 0); }, QString()},
        {"Espacos", [] { return Espacos(3); }, u"   "_q},
        {"Espacos negativo", [] { return Espacos(-1); }, QString()},
        {"RepeteCaractere", [] { return RepeteCaractere(4, u'0'); }, u"0000"_q},
        {"RepeteCaractere zero", [] { return RepeteCaractere(0, u'0'); }, QString()},
        {"StrZero", [] { return StrZero(7, 3); }, u"007"_q},
        {"StrZero longo", [] { return StrZero(123456, 4); }, u"3456"_q},
        {"StrZero negativo", [] { return StrZero(-5, 4); }, u"00-5"_q},
    });
}

TEST(Formatacao, AcrescentaCampoMonta)
{
    // Each call adds exactly its width, whatever the length of the text: 4 + 6 + 3 + 0 gives 13
    // characters. The long text is cut to ABCDEF, the short one gets two blanks, and a width of
    // zero adds nothing.
    QString linha;
    AcrescentaCampo(linha, 4, u"2019");
    AcrescentaCampo(linha, 6, u"ABCDEFGHIJ");
    AcrescentaCampo(linha, 3, u"x");
    AcrescentaCampo(linha, 0, u"ignorado");
    EXPECT_EQ(linha, u"2019ABCDEFx  "_q);
}

TEST(Formatacao, CamposNumericos)
{
    const QString cnpj = QStringLiteral("12.345.678/0001-90");
    // The document has 14 digits, 12345678000190. At width 10 NumerosAlinhadosDireita keeps the
    // first ten and ZerosEsquerda the last ten. ValorZerosEsquerda also drops separators but moves
    // a minus sign to the first position, where it takes up one place: "-0,50" at width 6 is the
    // sign plus 00050. An amount that is too long loses its leading digits, so the width has to
    // cover the largest value expected.
    confere({
        {"NumerosAlinhadosDireita mantém os primeiros", [&] { return NumerosAlinhadosDireita(cnpj, 10); },
         u"1234567800"_q},
        {"NumerosAlinhadosDireita completa", [] { return NumerosAlinhadosDireita(u"a1b2", 4); }, u"  12"_q},
        {"NumerosAlinhadosDireita sem dígitos", [] { return NumerosAlinhadosDireita(u"abc", 3); }, u"   "_q},
        {"ZerosEsquerda mantém os últimos", [&] { return ZerosEsquerda(cnpj, 10); }, u"5678000190"_q},
        {"ZerosEsquerda vazio", [] { return ZerosEsquerda(u"", 4); }, u"0000"_q},
        {"ZerosEsquerda ignora letras", [] { return ZerosEsquerda(u"A-7", 4); }, u"0007"_q},
        {"ZerosEsquerda dois", [] { return ZerosEsquerda(u"3", 2); }, u"03"_q},
        {"ValorZerosEsquerda negativo", [] { return ValorZerosEsquerda(u"-0,50", 6); }, u"-00050"_q},
        {"ValorZerosEsquerda milhar", [] { return ValorZerosEsquerda(u"1.234,56", 8); }, u"00123456"_q},
        {"ValorZerosEsquerda sinal depois de brancos", [] { return ValorZerosEsquerda(u" -1,00", 5); }, u"-0100"_q},
        {"ValorZerosEsquerda longo mantém os últimos", [] { return ValorZerosEsquerda(u"123456,78", 6); }, u"345678"_q},
    });
}

TEST(Formatacao, ExtracaoELimpeza)
{
    // Only the digits 0 to 9 count as digits. LimpaTextoArquivo merges blanks by pairs in one
    // pass: 2 become 1, but 3 and 4 both become 2. Dropping the hyphen in "Água - 1/2" leaves two
    // blanks, hence the single one in the result. It removes a carriage return but keeps a line
    // feed inside the text, so RemoveQuebrasLinha has to run first when the text must fit on one
    // line; that also keeps words on either side of the break apart.
    confere({
        {"SoNumeros", [] { return SoNumeros(u"12.345.678/0001-90"); }, u"12345678000190"_q},
        {"SoDigitos", [] { return SoDigitos(u"(11) 9 8765-4321"); }, u"11987654321"_q},
        {"ExtraiNumeros", [] { return ExtraiNumeros(u"CGC: 1a2"); }, u"12"_q},
        {"SoNumeros ignora outros algarismos", [] { return SoNumeros(u"١٢3"); }, u"3"_q},
        {"SoLetrasNumeros", [] { return SoLetrasNumeros(u"Nº 12-A"); }, u"N12A"_q},
        {"SoLetrasNumeros acento", [] { return SoLetrasNumeros(u"Água Doce-1"); }, u"guaDoce1"_q},
        {"RemoveEspacos", [] { return RemoveEspacos(u" a b\tc "); }, u"ab\tc"_q},
        {"TrocaEspacoPorSublinhado", [] { return TrocaEspacoPorSublinhado(u"33 90 "); }, u"33_90_"_q},
        {"AparaControles", [] { return AparaControles(u"\t a b \r\n\x01").toString(); }, u"a b"_q},
        {"RemoveQuebrasLinha: CR LF, LF e CR viram um branco", [] { return RemoveQuebrasLinha(u"a\r\nb\nc\rd"); },
         u"a b c d"_q},
        {"RemoveQuebrasLinha: várias quebras seguidas, um branco",
         [] { return RemoveQuebrasLinha(u"RECURSOS\r\n\r\nE TRANSPARENCIA"); }, u"RECURSOS E TRANSPARENCIA"_q},
        {"RemoveQuebrasLinha: nas pontas some", [] { return RemoveQuebrasLinha(u"\r\nab\n"); }, u"ab"_q},
        {"Quebra e limpeza: palavras separadas",
         [] { return LimpaTextoArquivo(RemoveQuebrasLinha(u"Recursos\nE Transparência")); },
         u"RECURSOS E TRANSPARENCIA"_q},
        {"Maiusculas só a-z", [] { return Maiusculas(u"ação é ñ x"); }, u"AçãO é ñ X"_q},
        {"RemoveAcentos", [] { return RemoveAcentos(u"áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ"); },
         u"aaaaaaAAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnNyyY"_q},
        {"RemoveAcentos mantém outros", [] { return RemoveAcentos(u"º ª ° § & Æ ø ß Ÿ"); }, u"º ª ° § & Æ ø ß Ÿ"_q},
        {"Limpa exemplo", [] { return LimpaTextoArquivo(u"  Conceição d'Água - 1/2  "); }, u"CONCEICAO DAGUA 12"_q},
        {"Limpa brancos: 3 viram 2, 4 viram 2", [] { return LimpaTextoArquivo(u"a   b    c"); }, u"A  B  C"_q},
        {"Limpa aspas e barras", [] { return LimpaTextoArquivo(u"\"x\"\\y/z"); }, u"XYZ"_q},
        {"Limpa CR mas não LF do meio", [] { return LimpaTextoArquivo(u"\tlinha1\r\nlinha2\r\n"); },
         u"LINHA1\nLINHA2"_q},
        {"Limpa tab quebra a sequência de brancos", [] { return LimpaTextoArquivo(u"a \t b"); }, u"A \t B"_q},
        {"Limpa vazio", [] { return LimpaTextoArquivo(u""); }, QString()},
        {"Limpa só brancos", [] { return LimpaTextoArquivo(u"  -- / "); }, QString()},
        {"Limpa mantém º", [] { return LimpaTextoArquivo(u"rua nº 5 & cia"); }, u"RUA Nº 5 & CIA"_q},
    });
    const QString texto300 = QString(300, u'a');
    EXPECT_EQ(Maiusculas(texto300), QString(300, u'A'));
}

TEST(Formatacao, TestesDeCaractere)
{
    EXPECT_TRUE(TextoVazio(u""));
    EXPECT_TRUE(TextoVazio(u"    "));
    // Only blanks count as empty; a tab is content. The next check puts the only visible character
    // after 300 blanks, so the whole text has to be examined.
    EXPECT_FALSE(TextoVazio(u"\t"));
    EXPECT_FALSE(TextoVazio(QString(QString(300, u' ') + u'X')));
    EXPECT_TRUE(EhDigito(u"7"));
    EXPECT_FALSE(EhDigito(u""));
    EXPECT_FALSE(EhDigito(u"a"));
    // A blank is accepted as a letter, while accented letters are not.
    EXPECT_TRUE(EhLetra(u" "));
    EXPECT_TRUE(EhLetra(u"W"));
    EXPECT_TRUE(EhLetra(u"y"));
    EXPECT_FALSE(EhLetra(u"é"));
    EXPECT_FALSE(EhLetra(u"1"));
}

// Amounts are 16 characters with two implied decimals and the sign first.
TEST(Formatacao, ValoresComDecimalExato)
{
    // Traced for -1234.5: FormataValor gives "-1234,50", and ValorZerosEsquerda turns it into the
    // sign, nine zeros and 123450, which is 16 characters.
    auto campo = [](const char *v) { return AlinhaEsquerdaTexto(16, ValorZerosEsquerda(FormataValor(dec(v), 2), 16)); };
    // A half is rounded away from zero on both sides, so 0.125 gives 13 hundredths and -0.125
    // gives -13. The sign is decided after rounding: -0.004 becomes plain zeros. The largest case
    // has 15 digits, which leaves one place free for a sign.
    confere({
        {"positivo", [&] { return campo("1234.5"); }, u"0000000000123450"_q},
        {"negativo", [&] { return campo("-1234.5"); }, u"-000000000123450"_q},
        {"zero", [&] { return campo("0"); }, u"0000000000000000"_q},
        {"meio centavo sobe", [&] { return campo("0.125"); }, u"0000000000000013"_q},
        {"meio centavo negativo desce", [&] { return campo("-0.125"); }, u"-000000000000013"_q},
        {"abaixo do meio", [&] { return campo("0.1249"); }, u"0000000000000012"_q},
        {"negativo que arredonda a zero não tem sinal", [&] { return campo("-0.004"); }, u"0000000000000000"_q},
        {"sem casas", [&] { return campo("7"); }, u"0000000000000700"_q},
        {"grande", [&] { return campo("9999999999999.99"); }, u"0999999999999999"_q},
    });
    // With no decimals the comma disappears too, and decimals beyond the value's own scale are
    // filled with zeros. The smallest 64-bit integer has no positive counterpart in 64 bits, so
    // its sign cannot be removed by simply negating the units.
    confere({
        {"FormataValor vírgula", [] { return FormataValor(dec("0.125"), 2); }, u"0,13"_q},
        {"FormataValor -3", [] { return FormataValor(dec("-3"), 2); }, u"-3,00"_q},
        {"FormataValor 3 casas", [] { return FormataValor(dec("12.3456"), 3); }, u"12,346"_q},
        {"FormataValor 0 casas", [] { return FormataValor(dec("12.5"), 0); }, u"13"_q},
        {"FormataValor menor que um", [] { return FormataValor(dec("0.05"), 2); }, u"0,05"_q},
        {"FormataValor casas além da escala", [] { return FormataValor(Decimal::fromUnits(1, 18), 20); },
         u"0,00000000000000000100"_q},
        {"FormataValor mínimo de 64 bits",
         [] { return FormataValor(Decimal::fromUnits(std::numeric_limits<std::int64_t>::min(), 2), 2); },
         u"-92233720368547758,08"_q},
    });
    // The decimal type holds 2.675 exactly, so the half goes up to 2.68; the same number as a
    // double gives 2.67 in the next test. Rounding 2.6 to two places leaves its value unchanged.
    EXPECT_EQ(Arredonda(dec("2.675"), 2), dec("2.68"));
    EXPECT_EQ(Arredonda(dec("-2.675"), 2), dec("-2.68"));
    EXPECT_EQ(Arredonda(dec("2.6"), 2), dec("2.6"));
}

// A floating value is written with 18 significant digits before rounding, so
// its binary value decides a half.
TEST(Formatacao, ValoresEmPontoFlutuante)
{
    // With 18 digits, 1.005 is 1.00499999999999989 and 2.675 is 2.67499999999999982, so both go
    // down, whereas 0.005 is stored slightly above the half and goes up. 0.125 is exact in binary
    // and follows the rule for halves.
    confere({
        {"0.125 exato", [] { return FormataValor(0.125, 2); }, u"0,13"_q},
        {"-3", [] { return FormataValor(-3.0, 2); }, u"-3,00"_q},
        {"1.005 fica abaixo do meio", [] { return FormataValor(1.005, 2); }, u"1,00"_q},
        {"2.675 fica abaixo do meio", [] { return FormataValor(2.675, 2); }, u"2,67"_q},
        {"0.005 passa do meio", [] { return FormataValor(0.005, 2); }, u"0,01"_q},
        {"9.999 sobe a dezena", [] { return FormataValor(9.999, 2); }, u"10,00"_q},
        {"muito pequeno", [] { return FormataValor(1e-9, 2); }, u"0,00"_q},
        {"negativo a zero", [] { return FormataValor(-0.001, 2); }, u"0,00"_q},
        {"grande", [] { return FormataValor(123456789012.345678, 2); }, u"123456789012,35"_q},
        {"sem casas", [] { return FormataValor(2.5, 0); }, u"3"_q},
    });
    EXPECT_DOUBLE_EQ(Arredonda(2.675, 2), 2.67);
    EXPECT_DOUBLE_EQ(Arredonda(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(Arredonda(-1234.5678, 1), -1234.6);
}

// The court's separators hold whatever the machine's locale says.
TEST(Formatacao, NaoDependeDoIdiomaDaMaquina)
{
    const QLocale anterior;
    // This locale uses a point for decimals and a comma for thousands, the opposite of the
    // expected output.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormataValor(dec("1234.5"), 2), u"1234,50"_q);
    EXPECT_EQ(FormataValor(1234.5, 2), u"1234,50"_q);
    EXPECT_EQ(FormataData(QDate(2019, 3, 5)), u"05032019"_q);
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow. The checks above do not return early, which guarantees this line is reached.
    QLocale::setDefault(anterior);
}

TEST(Formatacao, Datas)
{
    // Dates are written as day, month and four-digit year. 30 December 1899 stands for no date,
    // even with a time attached, and gives an empty text. Padding that text to 8 blanks keeps the
    // later fields of a line in place.
    confere({
        {"data", [] { return FormataData(QDate(2019, 3, 5)); }, u"05032019"_q},
        {"data nula do produto", [] { return FormataData(QDate(1899, 12, 30)); }, QString()},
        {"data nula com hora", [] { return FormataData(QDateTime(QDate(1899, 12, 30), QTime(13, 0))); }, QString()},
        {"sem data", [] { return FormataData(QDate()); }, QString()},
        {"ano 1", [] { return FormataData(QDate(1, 1, 1)); }, u"01010001"_q},
        {"ano 9999", [] { return FormataData(QDate(9999, 12, 31)); }, u"31129999"_q},
        {"campo sem data", [] { return AlinhaEsquerdaTexto(8, FormataData(QDate())); }, u"        "_q},
    });
    EXPECT_TRUE(DataValidaValor(QDate(2019, 2, 28)));
    EXPECT_FALSE(DataValidaValor(QDate(1899, 12, 30)));
    // The day after the null date is already a valid one.
    EXPECT_TRUE(DataValidaValor(QDate(1899, 12, 31)));
    EXPECT_FALSE(DataValidaValor(QDate()));
    // QDate itself accepts years before 1, so this refusal has to come from DataValidaValor.
    EXPECT_FALSE(DataValidaValor(QDate(-5, 1, 1)));

    struct
    {
        // The order is month, year, expected day. The years 2000 and 1900 separate the century
        // rule: only the one divisible by 400 has 29 days in February. A month outside 1 to 12
        // gives 0.
        int mes, ano, dia;
    } const meses[] = {{2, 2020, 29}, {2, 2019, 28}, {12, 2019, 31}, {2, 2000, 29}, {2, 1900, 28},
                       {4, 2019, 30}, {1, 9999, 31}, {12, 9999, 31}, {0, 2019, 0},  {13, 2019, 0}};
    for (const auto &m : meses) {
        SCOPED_TRACE(testing::Message() << m.mes << "/" << m.ano);
        EXPECT_EQ(UltimoDiaMes(m.mes, m.ano), m.dia);
    }
}

TEST(Formatacao, DocumentosFiscais)
{
    // The number of digits left without punctuation selects the check: 11 for a CPF, 14 for a
    // CNPJ, and other lengths fail. Repeated digits get no special refusal. For nine ones the CPF
    // weights 10 to 2 add up to 54, remainder 10 by 11, so the first check digit is 1 and matches;
    // for twelve ones the CNPJ weights add up to 58, remainder 3, which asks for 8.
    struct
    {
        const char16_t *documento;
        bool valido;
    } const casos[] = {
        {u"123.456.789-09", true}, // CPF válido com pontuação
        {u"12345678909", true},
        {u"123.456.789-08", false},     // dígito errado
        {u"23.456.789-09", false},      // 10 dígitos
        {u"12.345.678/0001-95", true},  // CNPJ válido
        {u"12.345.678/0001-90", false}, // dígito errado
        {u"2.345.678/0001-95", false},  // 13 dígitos
        {u"123456789090", false},       // 12 dígitos
        {u"123456780001950", false},    // 15 dígitos
        {u"", false},
        {u"111.111.111-11", true}, // todos iguais com dígitos que conferem
        {u"000.000.000-00", true},
        {u"11.111.111/1111-11", false}, // os dígitos não conferem
        {u"00.000.000/0000-00", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.documento).toStdString());
        EXPECT_EQ(ValidaCPFCNPJ(c.documento), c.valido);
    }
    // The two specific functions take bare digits: this CPF passes ValidaCPFCNPJ with its
    // punctuation but is refused here. The CNPJ below is one digit short.
    EXPECT_FALSE(ValidaCPF(u"123.456.789-09"));
    EXPECT_FALSE(ValidaCNPJ(u"1234567800019"));

    EXPECT_EQ(EscolhePorDocumento(u"123.456.789-09", u"1", u"2"), u"1"_q);
    EXPECT_EQ(EscolhePorDocumento(u"12.345.678/0001-95", u"1", u"2"), u"2"_q);
    // The check digits are wrong here, yet the second option is chosen, so the choice does not
    // depend on the document being valid. An empty document gets the first option.
    EXPECT_EQ(EscolhePorDocumento(u"12345678000190", u"1", u"2"), u"2"_q);
    EXPECT_EQ(EscolhePorDocumento(u"", u"1", u"2"), u"1"_q);
}

TEST(Formatacao, ClassificacaoDeContas)
{
    struct
    {
        // Type and nature are worked out separately from the same code, so one can be 9 while the
        // other is not. Digits after the third matter: 1111101001 has type 4, but 1110000 and
        // 1112000 have type 1. An empty or two-digit code gives 9 for both.
        const char16_t *conta, *tipo, *natureza;
    } const casos[] = {
        {u"1111101001", u"4", u"3"}, {u"1110000", u"1", u"9"}, {u"1140000", u"1", u"9"}, {u"1112000", u"1", u"3"},
        {u"5221000", u"2", u"9"},    {u"1198000", u"2", u"9"}, {u"5212000", u"3", u"9"}, {u"6211000", u"3", u"9"},
        {u"24100", u"9", u"9"},      {u"3110000", u"9", u"1"}, {u"3121000", u"9", u"1"}, {u"3322000", u"2", u"9"},
        {u"1530000", u"9", u"3"},    {u"1620000", u"9", u"3"}, {u"1210000", u"9", u"2"}, {u"1520000", u"9", u"2"},
        {u"", u"9", u"9"},           {u"11", u"9", u"9"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.conta).toStdString());
        EXPECT_EQ(TipoContaPorCodigo(c.conta), QString::fromUtf16(c.tipo));
        EXPECT_EQ(NaturezaContaPorCodigo(c.conta), QString::fromUtf16(c.natureza));
    }
}
