/*
 * A line edit whose text is the only store of its number: Value parses the text each time, and
 * display, range check and paste all work from that. Keys are filtered in keyPressEvent, which
 * lets the numedit functions judge a copy of the edit's state before anything is changed. Gaining
 * focus calls enterField and leaving calls leaveField, both supplied by the subclass; m_focused
 * marks the time between them and stays set when leaveField refuses. Changes typed or pasted by
 * the user first pass podeAlterar.
 */
#include "widgets/NumEditBase.h"

#include "widgets/CampoVinculado.h"
#include "widgets/Forms.h"
#include "widgets/NumEditTexto.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

namespace kvo {

NumEditBase::NumEditBase(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("BtnCalculadora"));
    m_button->setText(QStringLiteral("="));
    m_button->setCursor(Qt::ArrowCursor);
    // Without focus of its own, a click on the button does not make the edit lose focus and run
    // its leaving steps.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, [this] { clickButton(); });
    // textChanged also fires for setText, so OnChange reports changes made by code as well as
    // typing.
    connect(this, &QLineEdit::textChanged, this, [this] { emit OnChange(); });
}

NumEditBase::~NumEditBase() = default;

void NumEditBase::setDecimals(int decimals)
{
    // Only later formatting uses the new count; the text already shown is left as it is.
    m_decimals = std::clamp(decimals, 0, 8);
}

bool NumEditBase::EnabledBtn() const
{
    return m_enabledBtn;
}

void NumEditBase::setEnabledBtn(bool on)
{
    m_enabledBtn = on;
    m_button->setEnabled(on);
}

void NumEditBase::setHintBtn(const QString &hint)
{
    m_hintBtn = hint;
    m_button->setToolTip(hint);
}

void NumEditBase::setShowButton(bool on)
{
    m_showButton = on;
    m_button->setVisible(on);
    layoutButton();
}

void NumEditBase::setShowSeparator(bool on)
{
    m_showSeparator = on;
    // During editing the text is left alone, so the caret and a half-typed number are not
    // disturbed.
    if (!m_focused)
        setText(textoExibido(Value()));
}

Decimal NumEditBase::Value() const
{
    return numedit::valorDoTexto(text());
}

QString NumEditBase::textoExibido(const Decimal &v) const
{
    return m_showSeparator ? numedit::textoComMilhar(v, m_decimals) : numedit::textoFixo(v, m_decimals);
}

bool NumEditBase::dentroDaFaixa(const Decimal &v) const
{
    // With a minimum of 0 and a maximum of 100, 101 fails but -5 passes, because the zero bound is
    // not checked.
    if (!m_minValue.isZero() && Decimal::compare(v, m_minValue) < 0)
        return false;
    if (!m_maxValue.isZero() && Decimal::compare(v, m_maxValue) > 0)
        return false;
    return true;
}

bool NumEditBase::verificaFaixa()
{
    if (dentroDaFaixa(Value()))
        return true;
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        QApplication::beep();
    selectAll();
    // The focus is still moving to another widget while the leaving steps run, so it is taken back
    // once the event loop is reached again.
    QTimer::singleShot(0, this, [this] { setFocus(); });
    return false;
}

void NumEditBase::clickButton()
{
    if (OnBtnClick)
        OnBtnClick(this);
    else
        ShowCalculator();
}

void NumEditBase::colaTexto(const QString &texto)
{
    if (!podeAlterar())
        return;
    const std::optional<Decimal> v = numedit::valorColado(texto);
    if (!v) {
        QApplication::beep();
        return;
    }
    // Rounding comes before the zero test, so with no decimals a pasted value that rounds to zero
    // is written as a plain "0".
    const Decimal arredondado = v->rescaled(m_decimals);
    if (m_decimals == 0 && arredondado.isZero())
        setText(QStringLiteral("0"));
    else
        setText(numedit::textoFixo(arredondado, m_decimals));
    setCursorPosition(int(text().size()));
}

bool NumEditBase::cabeNaLargura(QChar c) const
{
    // Typing replaces the selection, so the width of the present text does not matter then.
    if (hasSelectedText())
        return true;
    const int botao = m_showButton ? m_button->width() : 0;
    const QFontMetrics fm(font());
    // The typed character must fit beside the text and the visible button: with 100 pixels inside,
    // a button of 20 and text of 60, 100 - 20 - 4 - 60 - 3 leaves 13 for it.
    return contentsRect().width() - botao - 4 - fm.horizontalAdvance(text()) - 3 >= fm.horizontalAdvance(c);
}

void NumEditBase::keyPressEvent(QKeyEvent *event)
{
    const int tecla = event->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Escape) {
        // The key is posted, not sent, so the form handles it after this handler has returned and
        // teclaEsc has run. The edit's own handling of these keys is skipped.
        if (QWidget *form = parentForm(this))
            QCoreApplication::postEvent(form,
                                        new QKeyEvent(QEvent::KeyPress, tecla, event->modifiers(), event->text()));
        if (tecla == Qt::Key_Escape)
            teclaEsc();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        colaTexto(QApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
        event->modifiers() & Qt::ControlModifier || event->text().isEmpty()) {
        // Caret moves, copy, selection: the edit's own handling.
        if (event->matches(QKeySequence::Cut) && !podeAlterar())
            return;
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar c = event->text().at(0);
    if ((c == u'C' || c == u'c')) {
        if (m_enabledBtn)
            clickButton();
        else
            QApplication::beep();
        return;
    }
    if (tecla == Qt::Key_Backspace)
        c = QChar(8);
    if (c == u',' || c == u'.' || c == u'-' || c.isDigit()) {
        const bool negativo = Value().isNegative();
        // A minus typed on a number that is already negative is let through even when the field is
        // full.
        if (!cabeNaLargura(c) && !(c == u'-' && negativo))
            return;
    }
    numedit::Edicao e{text(), cursorPosition(), selectionStart(), int(selectedText().size())};
    // The reply decides who finishes the key: refused keys beep, consumed ones have their result
    // in e, and for the rest the character is still to be inserted. Refusal is tested before
    // podeAlterar, so a wrong key does not ask for the record to be changed.
    const numedit::Resposta r = numedit::teclaNumerica(e, c, m_decimals);
    if (r == numedit::Resposta::Recusada) {
        QApplication::beep();
        return;
    }
    if (!podeAlterar())
        return;
    if (r == numedit::Resposta::Consumida) {
        setText(e.texto);
        setCursorPosition(e.cursor);
        return;
    }
    // setText drops the selection, so it is called only when the text was really altered;
    // otherwise the insert below still replaces what is selected.
    if (e.texto != text()) {
        setText(e.texto);
        setCursorPosition(std::min(e.cursor, int(e.texto.size())));
    }
    if (c == QChar(8)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    insert(QString(c));
}

void NumEditBase::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Coming back from a popup, from another window or after a refused leave continues the same
    // edit, so enterField does not run again.
    if (m_focused)
        return;
    m_focused = true;
    enterField();
    // Delayed, because the mouse click that gave the focus would otherwise place the caret and
    // undo the selection.
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

void NumEditBase::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu or a switch to another window does not count as leaving: there is no check
    // and no OnExit, and the edit stays in its editing state.
    if (!m_focused || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // m_focused is cleared only after leaveField accepts, so OnExit is emitted once per completed
    // edit.
    if (!leaveField())
        return;
    m_focused = false;
    emit OnExit();
}

void NumEditBase::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    layoutButton();
}

void NumEditBase::layoutButton()
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    // Runs on each resize and on each setShowButton call, as the button's place depends on the
    // edit's size and style frame.
    posicionaBotaoNaEdicao(this, m_button, m_showButton, opt);
}

} // namespace kvo
