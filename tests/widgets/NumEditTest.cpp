// The numeric edits: the text rules as tables of keys, paste, the range, the
// calculator's arithmetic and window, and the data-aware edit on a record.

#include "tests/support/MessageRecorder.h"
#include "tests/widgets/MemoryDataSource.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/CalculadoraNumEd.h"
#include "widgets/NumEditTexto.h"
#include "widgets/TEvDBNumEdit.h"
#include "widgets/TEvNumEdit.h"
#include "widgets/TFrmNumEdCalc.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Takes the point as decimal mark, unlike the edits. The text must be a valid number, as the
// parsed result is dereferenced without a check.
Decimal dec(const char *texto)
{
    return *Decimal::parse(QString::fromLatin1(texto));
}

// A form with the edit under test and a plain line edit to move the focus to. Each test starts
// with the focus on the plain one, so the edit is outside editing until enter() is called. The
// form owns both children.
class NumEditForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        edit = new TEvNumEdit(&form);
        edit->setObjectName(u"ValorEstoque"_s);
        other = new QLineEdit(&form);
        layout->addWidget(edit);
        layout->addWidget(other);
        form.resize(300, 80);
        ASSERT_TRUE(test::showActive(&form));
        leave();
    }
    // The calculator window is a single shared instance, so one left open by a failed test would
    // still be there for the next.
    void TearDown() override { TFrmNumEdCalc::instance()->hide(); }
    void enter() { test::focusByTab(edit); }
    void leave() { test::focusByTab(other); }
    // Types the keys with the caret at `cursor` (-1: at the end) and nothing
    // selected.
    void digita(const QString &inicial, int cursor, const QString &teclas)
    {
        // The focus comes first because entering the edit rewrites its text without separators;
        // text and caret set earlier could be changed by that.
        enter();
        edit->setText(inicial);
        edit->setCursorPosition(cursor < 0 ? int(inicial.size()) : cursor);
        QTest::keyClicks(edit, teclas);
    }

    QWidget form;
    TEvNumEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace

TEST(NumEditTexto, ReadsAndWritesTheNumberOfTheText)
{
    struct Caso
    {
        const char *texto;
        const char *valor;
    };
    // Points and foreign characters are skipped and only the first comma counts, so "12,3,4" gives
    // 12.34. A text without digits is zero, and so is "-0,00".
    for (const Caso &c : std::initializer_list<Caso>{{"-1.234,50", "-1234.5"},
                                                     {"", "0"},
                                                     {"-", "0"},
                                                     {",", "0"},
                                                     {"12,3,4", "12.34"},
                                                     {"-0,00", "0"},
                                                     {"R$ 7,5", "7.5"}}) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Decimal::compare(numedit::valorDoTexto(QString::fromUtf8(c.texto)), dec(c.valor)), 0);
    }
    EXPECT_EQ(numedit::textoFixo(dec("1234.5"), 2), u"1234,50"_s);
    EXPECT_EQ(numedit::textoComMilhar(dec("1234.5"), 2), u"1.234,50"_s);
    // Two things happen here: .891 is rounded to 89, and the digits before the comma are grouped
    // in threes with the sign kept in front.
    EXPECT_EQ(numedit::textoComMilhar(dec("-1234567.891"), 2), u"-1.234.567,89"_s);
    EXPECT_EQ(numedit::textoComMilhar(dec("12"), 0), u"12"_s);
}

// Pasting reads the clipboard as a pt-BR number, or as "1,234.50" when that
// is the only reading; it never goes through the key filter.
TEST(NumEditTexto, PastedTextsAreReadAsNumbers)
{
    struct Caso
    {
        const char *texto;
        const char *valor; // nullptr: no number
    };
    // The pt-BR reading goes first, so "-12,345" is about minus twelve and not minus twelve
    // thousand. "1,234.50" has no such reading and is taken the other way round; "1,2,3" fits
    // neither and gives no number.
    for (const Caso &c : std::initializer_list<Caso>{{"1,5", "1.5"},
                                                     {"1.234,50", "1234.5"},
                                                     {"1,234.50", "1234.5"},
                                                     {"-12,345", "-12.345"},
                                                     {"1234", "1234"},
                                                     {" 7,25 ", "7.25"},
                                                     {"abc", nullptr},
                                                     {"1,2,3", nullptr}}) {
        SCOPED_TRACE(c.texto);
        const std::optional<Decimal> v = numedit::valorColado(QString::fromLatin1(c.texto));
        // Checks that a number is found exactly in the rows that name one; after this, a value in
        // v means that c.valor is not null and can be parsed.
        ASSERT_EQ(v.has_value(), c.valor != nullptr);
        if (v) {
            EXPECT_EQ(Decimal::compare(*v, dec(c.valor)), 0);
        }
    }
}

TEST_F(NumEditForm, ShowsSeparatorsOutsideEditingAndPlainTextInside)
{
    edit->setValue(dec("1234.5"));
    EXPECT_EQ(edit->text(), u"1.234,50"_s);
    enter();
    EXPECT_EQ(edit->text(), u"1234,50"_s);
    leave();
    EXPECT_EQ(edit->text(), u"1.234,50"_s);
    EXPECT_EQ(Decimal::compare(edit->Value(), dec("1234.5")), 0);
    // Takes effect at once on the text shown, without a new change of focus.
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->text(), u"1234,50"_s);
}

// The key rules as a table: the text and caret before, the keys, the text
// after and whether a beep was due.
TEST_F(NumEditForm, KeysFollowTheNumericRules)
{
    struct Caso
    {
        const char *nome;
        const char *inicial;
        int cursor;
        const char *teclas;
        const char *final;
    };
    // The edit has two decimals here. In "12,3" with the caret at 1, the comma only moves the
    // caret behind the existing one, so the 4 lands before the 3: "12,43". In "12,34" with the
    // caret at 4, the 9 goes in before the last digit, which drops out: "12,39". A comma after the
    // 1 of "12345" would give "1,2345" and is cut to "1,23".
    const Caso casos[] = {
        {"a point becomes the comma", "12", -1, ".5", "12,5"},
        {"a second separator jumps behind the first", "12,3", 1, ",4", "12,43"},
        {"a digit inside full decimals drops the last", "12,34", 4, "9", "12,39"},
        {"a digit at the end of full decimals is refused", "12,34", -1, "9", "12,34"},
        {"minus turns a positive number", "50", 1, "-", "-50"},
        {"minus turns a negative number back", "-50", 2, "-", "50"},
        {"minus on zero does nothing", "0", -1, "-", "0"},
        {"nothing before the minus sign", "-5", 0, "7", "-5"},
        {"letters are refused", "10", -1, "x", "10"},
        {"a separator cuts to the decimals", "12345", 1, ",", "1,23"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        digita(QString::fromLatin1(c.inicial), c.cursor, QString::fromLatin1(c.teclas));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.final));
    }
    // With all text selected the minus starts a new negative number.
    enter();
    edit->setText(u"50"_s);
    edit->selectAll();
    QTest::keyClicks(edit, u"-7"_s);
    EXPECT_EQ(edit->text(), u"-7"_s);
    // Without decimals the separator is refused.
    edit->setDecimals(0);
    digita(u"12"_s, -1, u","_s);
    EXPECT_EQ(edit->text(), u"12"_s);
}

TEST_F(NumEditForm, PasteSetsTheRoundedNumber)
{
    enter();
    edit->setText(QString());
    QApplication::clipboard()->setText(u"1,5"_s);
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), u"1,50"_s) << "never re-typed as 15";
    // Read with the point as decimal mark this is -1234.567, which is rounded to two decimals. The
    // focus is still in the edit, so the result has no thousands separator.
    QApplication::clipboard()->setText(u"-1,234.567"_s);
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), u"-1234,57"_s);
    // A text that is no number leaves the earlier content in place instead of clearing it.
    QApplication::clipboard()->setText(u"não é número"_s);
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), u"-1234,57"_s);
}

// A bound of 0 leaves its side open; a value outside the range keeps the
// focus and calls OnOutOfRange.
TEST_F(NumEditForm, RangeIsCheckedOnLeaving)
{
    int foraDaFaixa = 0;
    edit->OnOutOfRange = [&](QObject *) { ++foraDaFaixa; };
    edit->setMinValue(dec("1"));
    edit->setMaxValue(dec("100"));
    // One value above the upper bound and one below the lower. Zero is open only as a bound; as a
    // value it is still checked against the minimum of 1.
    for (const char *v : {"150", "0"}) {
        SCOPED_TRACE(v);
        foraDaFaixa = 0;
        digita(QString(), -1, QString::fromLatin1(v));
        leave();
        // Lets the pending focus events run before the checks: the edit must be in editing again,
        // and the handler must have been called just once for the whole round trip.
        QCoreApplication::processEvents();
        EXPECT_EQ(foraDaFaixa, 1);
        EXPECT_TRUE(edit->isEditing());
    }
    // A value inside the range lets the focus go, and leaving then adds the missing decimals.
    digita(QString(), -1, u"50"_s);
    leave();
    EXPECT_FALSE(edit->isEditing());
    EXPECT_EQ(edit->text(), u"50,00"_s);
    // Only a lower bound: every value above it passes.
    edit->setMaxValue(Decimal());
    EXPECT_TRUE(edit->dentroDaFaixa(dec("5000")));
    EXPECT_FALSE(edit->dentroDaFaixa(dec("0.5")));
}

TEST(CalculadoraNumEd, Arithmetic)
{
    struct Caso
    {
        const char *nome;
        const char *teclas;
        const char *visor;
    };
    // The percent row takes 10% of the accumulated 200, which is 20, and adds it to give 220. The
    // display holds 14 digits: a fifteenth typed digit is dropped, while a result that needs more
    // shows "E", as a division by zero does. "T" changes the sign and "\x1b" is Esc.
    const Caso casos[] = {
        {"sum", "5+3=", "8"},
        {"percent of the accumulator", "200+10%=", "220"},
        {"division by zero", "5/0=", "E"},
        {"too large", "99999999999999*100=", "E"},
        {"a fifteenth digit is ignored", "123456789012345", "12345678901234"},
        {"decimals with the comma", "1,5*2=", "3"},
        {"sign of the entry", "7T", "-7"},
        {"Esc clears the entry only", "9+4\x1b", "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new calculator for each row, so an error or a pending operation cannot reach the next
        // one.
        CalculadoraNumEd calc;
        calc.carrega(0);
        for (char k : std::string(c.teclas))
            calc.tecla(QChar::fromLatin1(k));
        EXPECT_EQ(calc.visor(), QString::fromLatin1(c.visor));
    }
    CalculadoraNumEd calc;
    calc.carrega(0);
    // The literal is split on purpose: a hex escape takes in all hex digits that follow, so an
    // unbroken "\x1b1" would be read as one character. The keys are 9, +, Esc, 1 and =; Esc clears
    // only the entry, and the pending 9+ then gives 10.
    for (char k : std::string("9+4\x1b"
                              "1="))
        calc.tecla(QChar::fromLatin1(k));
    EXPECT_EQ(calc.visor(), u"10"_s) << "after Esc the sum goes on with the new entry";
}

TEST_F(NumEditForm, CalculatorWritesItsDisplayOrLeavesTheEditAlone)
{
    edit->setShowButton(true);
    edit->setValue(dec("10"));
    enter();
    // In the edit the C key opens the calculator; inside the calculator "o" accepts the display
    // and "c" closes without a change.
    QTest::keyClick(edit, Qt::Key_C);
    TFrmNumEdCalc *calc = TFrmNumEdCalc::instance();
    ASSERT_TRUE(calc->isVisible());
    EXPECT_EQ(calc->PanDisplay->text(), u"10"_s);
    for (QChar k : u"*3="_s)
        calc->tecla(k);
    calc->tecla(u'o');
    EXPECT_FALSE(calc->isVisible());
    // The display is written as it stands because the edit is still in editing; the decimals are
    // added on leaving.
    EXPECT_EQ(edit->text(), u"30"_s);
    leave();
    EXPECT_EQ(edit->text(), u"30,00"_s);

    enter();
    edit->button()->click();
    ASSERT_TRUE(calc->isVisible());
    // The edit still holds 30, so this is 30/0. The OK button is then pressed on the error
    // display, which must not overwrite the number.
    for (QChar k : u"/0="_s)
        calc->tecla(k);
    EXPECT_EQ(calc->PanDisplay->text(), u"E"_s);
    calc->findChild<QPushButton *>(u"BtnOK"_s)->click();
    EXPECT_EQ(Decimal::compare(edit->Value(), dec("30")), 0) << "an error leaves the edit unchanged";
    enter();
    edit->button()->click();
    calc->tecla(u'5');
    calc->tecla(u'c');
    EXPECT_FALSE(calc->isVisible());
    EXPECT_EQ(Decimal::compare(edit->Value(), dec("30")), 0) << "'c' closes without change";
}

namespace {

const QString Campo = u"COMPRAS"_s;

// The same form as above with the data-aware edit bound to one field in memory. The source is
// declared before the form and so destroyed after it, which keeps it alive for as long as the edit
// that is linked to it.
class DBNumEditForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        edit = new TEvDBNumEdit(&form);
        edit->setObjectName(u"ValorCompra"_s);
        other = new QLineEdit(&form);
        layout->addWidget(edit);
        layout->addWidget(other);
        // The field must be in the record before the edit is bound, since the source knows only
        // the fields it has loaded. Its value starts as null.
        source.load({{Campo, QVariant()}});
        edit->setDataSource(&source);
        edit->setDataField(Campo);
        form.resize(300, 80);
        ASSERT_TRUE(test::showActive(&form));
        test::focusByTab(other);
    }
    void enter() { test::focusByTab(edit); }
    void leave() { test::focusByTab(other); }

    test::MemoryDataSource source;
    QWidget form;
    TEvDBNumEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace

TEST_F(DBNumEditForm, ANullFieldShowsZeroAndTypingWritesANumber)
{
    EXPECT_EQ(edit->text(), u"0,00"_s);
    // The record is not in edit mode yet, so the edit is read-only; the first key has to ask the
    // source for edit mode, which it grants because its automatic edit is on.
    EXPECT_TRUE(edit->isReadOnly());
    enter();
    edit->selectAll();
    QTest::keyClicks(edit, u"1234,5"_s);
    EXPECT_TRUE(source.editing) << "typing puts the record into edit mode";
    leave();
    // Leaving the edit writes to the record, and the value must arrive as a Decimal, not as the
    // typed text.
    ASSERT_TRUE(source.record.value(Campo).canConvert<Decimal>());
    EXPECT_EQ(Decimal::compare(source.record.value(Campo).value<Decimal>(), dec("1234.5")), 0);
    EXPECT_EQ(edit->text(), u"1.234,50"_s);
}

TEST_F(DBNumEditForm, EscBringsBackTheStoredValue)
{
    source.load({{Campo, QVariant::fromValue(dec("7"))}});
    enter();
    edit->selectAll();
    QTest::keyClicks(edit, u"99"_s);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), u"7,00"_s);
}

// Out of range on posting: the post stops with a message, the change is
// never dropped unseen.
TEST_F(DBNumEditForm, OutOfRangeOnPostIsRefusedWithAMessage)
{
    // Catches the message in memory; a real box would wait for an answer.
    test::MessageRecorder caixas;
    edit->setMinValue(dec("1"));
    edit->setMaxValue(dec("100"));
    enter();
    edit->selectAll();
    QTest::keyClicks(edit, u"500"_s);
    // post() asks the controls to write first and stops when one refuses. So the record stays in
    // edit mode, and the write counter at 0 shows that 500 never reached it.
    EXPECT_FALSE(source.post());
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text, u"O valor deve estar entre 1,00 e 100,00."_s);
    EXPECT_TRUE(source.editing);
    EXPECT_EQ(source.writes, 0);
}

TEST_F(DBNumEditForm, InactiveDatasetShowsNothingAndTheCalculatorNeedsAField)
{
    source.active = false;
    // Setting the flag directly sends no signal, so the edit must be told by hand to read the
    // source again.
    emit source.dataChanged();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(edit->button()->isEnabled());
}
