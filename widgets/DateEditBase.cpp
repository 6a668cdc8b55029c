/*
 * Implements a masked date edit with an optional button inside its right edge. A key press passes
 * through the hooks, may be replaced or used up on the way, and reaches QLineEdit only if
 * something is left of it. completeOnExit() judges the text: it completes it, blanks it or raises
 * the date error, which pulls the focus back. m_focused tracks being in the field apart from
 * hasFocus(), since a window that loses activation does not end the edit.
 */
#include "widgets/DateEditBase.h"

#include "core/Clock.h"
#include "widgets/CampoVinculado.h"
#include "widgets/Colors.h"
#include "widgets/DateEditText.h"
#include "widgets/Forms.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>

namespace kvo {

TEvBtnDateEdit::TEvBtnDateEdit(QWidget *parent)
    : QToolButton(parent)
{
    // Clicking the button must not take the focus, or the edit would receive a focus-out and go
    // through its exit.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TEvBtnDateEdit::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (isDown())
        return;
    QPainter p(this);
    const QRect r = rect();
    const QPalette &pal = palette();
    auto frame = [&p](const QRect &rc, const QColor &topLeft, const QColor &bottomRight) {
        p.setPen(topLeft);
        p.drawLine(rc.topLeft(), rc.topRight());
        p.drawLine(rc.topLeft(), rc.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(rc.bottomLeft(), rc.bottomRight());
        p.drawLine(rc.topRight(), rc.bottomRight());
    };
    frame(r, systemColor(SystemColor::BtnFace, pal), systemColor(SystemColor::WindowFrame, pal));
    frame(r.adjusted(1, 1, -1, -1), systemColor(SystemColor::BtnHighlight, pal),
          systemColor(SystemColor::BtnShadow, pal));
}

DateEditBase::DateEditBase(QWidget *parent)
    : QLineEdit(parent)
    , m_button(new TEvBtnDateEdit(this))
{
    m_button->setObjectName(QStringLiteral("FButton"));
    connect(m_button, &QToolButton::clicked, this, [this] { clickButton(); });
    setGlyph({});
    applyInputMask();
    m_button->hide();
    // Connected last, so text changes made while the mask is set up here do not reach Change().
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

DateEditBase::~DateEditBase() = default;

void DateEditBase::setBaseChar(QChar c)
{
    if (c.isNull() || c == m_baseChar)
        return;
    m_baseChar = c;
    maskSettingsChanged();
}

void DateEditBase::setCentury(bool on)
{
    if (on == m_century)
        return;
    m_century = on;
    maskSettingsChanged();
}

bool DateEditBase::EnabledBtn() const
{
    return m_button->isEnabled();
}

void DateEditBase::setEnabledBtn(bool on)
{
    m_button->setEnabled(on);
}

void DateEditBase::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph.isNull() ? calendarGlyph() : glyph;
    m_button->setIcon(glyphIcon(m_glyph));
    // The pixmap is a row of glyphCount() images: 32 by 16 with two of them gives an icon of 16 by
    // 16.
    m_button->setIconSize(QSize(m_glyph.width() / glyphCount(m_glyph), m_glyph.height()));
}

void DateEditBase::setHintBtn(const QString &hint)
{
    m_hintBtn = hint;
    m_button->setToolTip(hint);
}

void DateEditBase::setShowButton(bool on)
{
    m_showButton = on;
    m_button->setVisible(on);
    layoutButton();
}

QString DateEditBase::EditMask() const
{
    return dateedit::editMask(m_century, m_baseChar);
}

QString DateEditBase::Text() const
{
    // displayText() keeps the blanks of the mask, which text() would strip. With _ as base
    // character, 12/__/____ is returned with spaces in those places, so callers need not know the
    // base character.
    QString t = displayText();
    if (m_baseChar != u' ')
        t.replace(m_baseChar, u' ');
    return t;
}

bool DateEditBase::DateEmpty() const
{
    return DateValue() == dateedit::EmptyDate;
}

QString DateEditBase::normalizedText() const
{
    return dateedit::NormalizaData(Text(), m_overCentury, clock().today());
}

void DateEditBase::applyInputMask()
{
    setInputMask(dateedit::qtInputMask(m_century, m_baseChar));
}

bool DateEditBase::completeOnExit()
{
    const QString t = normalizedText();
    const QDate today = clock().today();
    // Blank or zero text is accepted as no date. Text that is neither valid nor empty is an error,
    // unless m_assumeDefault hands it to CompletaData() as well; false is returned only after
    // DoDateError().
    if (dateedit::ValidaData(t) || dateedit::isEmptyText(t)) {
        if (!dateedit::isEmptyText(t))
            setText(dateedit::CompletaData(t, m_century, today));
        else
            clear(); // "00/00/0000" is no date: the field reads blank again
        return true;
    }
    if (!m_assumeDefault) {
        DoDateError();
        return false;
    }
    setText(dateedit::CompletaData(t, m_century, today));
    return true;
}

void DateEditBase::DoDateError()
{
    if (OnDateError)
        OnDateError(this);
    else
        QApplication::beep();
    selectAll();
    // The focus is already on its way to the next control; take it back once
    // that move is over.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

void DateEditBase::clickButton()
{
    if (OnBtnClick)
        OnBtnClick(this);
    else
        ShowCalendar();
}

bool DateEditBase::keyAfterPress(QChar key)
{
    // True means the key is used up. The base version says so only for a null character, the mark
    // keyPressEvent() sets on keys it has handled.
    return key.isNull();
}

void DateEditBase::passKeyToForm(const QKeyEvent *event)
{
    if (QWidget *form = parentForm(this)) {
        // The posted copy is delivered after this key press has been dealt with, and the event
        // queue owns it, hence the new.
        QCoreApplication::postEvent(form,
                                    new QKeyEvent(QEvent::KeyPress, event->key(), event->modifiers(), event->text()));
    }
}

namespace {

/// The character a key gives, as the platform reports it with the key press.
QChar charOf(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Backspace:
        return QChar(8);
    default:
        break;
    }
    // Ctrl with a letter gives 1 to 26: Ctrl+C is 3, not C, so keyPressEvent() does not take it
    // for the calendar key.
    if (e->modifiers() & Qt::ControlModifier && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return QChar(char16_t(e->key() - Qt::Key_A + 1));
    if (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = e->text();
    return text.isEmpty() || text.at(0) < QChar(32) ? QChar() : text.at(0);
}

} // namespace

void DateEditBase::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    if (OnKeyDown) {
        OnKeyDown(key, event->modifiers());
        // A key of 0 after the hook ends the press here; any other value is not used further,
        // since the rest reads the event itself.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    keyDownExtra(event);
    const QChar typed = charOf(event);
    if (typed.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar ch = typed;
    if (ch == QChar(13) || ch == QChar(27)) {
        passKeyToForm(event);
        ch = dropsEnterEsc() ? QChar() : ch;
    } else if ((ch == u'C' || ch == u'c') && EnabledBtn()) {
        // The calendar key works even while the button is hidden.
        clickButton();
        ch = QChar();
    } else if (ch == u'.') {
        ch = dateedit::Separator;
    }
    if (OnKeyPress)
        OnKeyPress(ch);
    if (keyAfterPress(ch)) {
        event->accept();
        return;
    }
    if (ch == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A replaced character needs a new event, because QLineEdit inserts the event's text. Ctrl is
    // removed so that the character is typed and not read as a shortcut.
    QKeyEvent changed(QEvent::KeyPress, ch == dateedit::Separator ? int(Qt::Key_Slash) : int(ch.toUpper().unicode()),
                      event->modifiers() & ~Qt::ControlModifier, QString(ch));
    QLineEdit::keyPressEvent(&changed);
    event->accept();
}

void DateEditBase::focusInEvent(QFocusEvent *event)
{
    // The press that brought the focus arrives after this event and would undo a selection made
    // here, so the flag leaves that to mousePressEvent().
    if (event->reason() == Qt::MouseFocusReason && !m_focused)
        m_selectOnClick = true;
    QLineEdit::focusInEvent(event);
    // Coming back from another window finds m_focused still set, so enterField() is not run twice
    // for one visit.
    if (!m_focused) {
        // A field left without a focus change of its own (the focus moved to
        // this edit while its window was inactive) completes its exit now.
        if (QWidget *w = window()) {
            for (DateEditBase *other : w->findChildren<DateEditBase *>()) {
                if (other != this && other->m_focused && !other->hasFocus())
                    other->leaveField();
            }
        }
        enterField();
    }
}

void DateEditBase::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The window losing activation (a calendar, a message box, another
    // program) is no exit from the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (m_focused)
        leaveField();
}

void DateEditBase::mousePressEvent(QMouseEvent *event)
{
    // QLineEdit sets the cursor and drops the selection on a press, so selectAll() has to follow
    // it. The flag is used once: the next click places the cursor as usual.
    QLineEdit::mousePressEvent(event);
    if (m_selectOnClick) {
        m_selectOnClick = false;
        selectAll();
    }
}

void DateEditBase::paintEvent(QPaintEvent *event)
{
    if (hasFocus() || !DateEmpty()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Without a date and outside editing, the field shows nothing at all,
    // not the mask's blanks.
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
}

void DateEditBase::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    layoutButton();
}

void DateEditBase::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        layoutButton();
}

void DateEditBase::layoutButton()
{
    // initStyleOption() is protected in QLineEdit, so the option is built here and handed to the
    // free function.
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    posicionaBotaoNaEdicao(this, m_button, m_showButton, opt);
}

} // namespace kvo
