/*
 * Shows a calculator window and feeds its buttons and keys to a CalculadoraNumEd, whose answer
 * decides what the window does next. An opening starts with showFor(), which remembers the edit
 * and loads its value. Input then goes through tecla(), which refreshes the display, closes the
 * window or runs BtnOKClick() to write the result back into the edit.
 */
#include "widgets/TFrmNumEdCalc.h"

#include "widgets/NumEditBase.h"
#include "widgets/NumEditTexto.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace kvo {

namespace {

// One key: object name, caption, the character passed to tecla(), position and text colour, null
// for the default colour. Caption and character can differ: the "," key sends '.'.
struct Tecla
{
    const char *nome;
    const char16_t *legenda;
    char16_t envia;
    int x, y;
    const char *cor;
};

// The keys in the calculator's four columns.
const Tecla Teclas[] = {
    {"BtnCE", u"CE", 27, 2, 26, "red"},        {"BtnC", u"C", u'L', 33, 26, "red"},
    {"BtnSgn", u"±", u'T', 64, 26, "blue"},    {"BtnPerc", u"%", u'%', 95, 26, "blue"},
    {"Btn7", u"7", u'7', 2, 48, nullptr},      {"Btn8", u"8", u'8', 33, 48, nullptr},
    {"Btn9", u"9", u'9', 64, 48, nullptr},     {"BtnMult", u"×", u'*', 95, 48, "blue"},
    {"Btn4", u"4", u'4', 2, 70, nullptr},      {"Btn5", u"5", u'5', 33, 70, nullptr},
    {"Btn6", u"6", u'6', 64, 70, nullptr},     {"BtnDiv", u"÷", u'/', 95, 70, "blue"},
    {"Btn1", u"1", u'1', 2, 92, nullptr},      {"Btn2", u"2", u'2', 33, 92, nullptr},
    {"Btn3", u"3", u'3', 64, 92, nullptr},     {"BtnSub", u"-", u'-', 95, 92, "blue"},
    {"Btn0", u"0", u'0', 2, 114, nullptr},     {"BtnSep", u",", u'.', 33, 114, nullptr},
    {"BtnRes", u"=", u'=', 64, 114, "maroon"}, {"BtnAdd", u"+", u'+', 95, 114, "blue"},
};

} // namespace

// `modal` settles the object name, the width and whether the window blocks the program; m_modal
// keeps it for the placing in showFor().
TFrmNumEdCalc::TFrmNumEdCalc(bool modal, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_modal(modal)
{
    setObjectName(modal ? QStringLiteral("FrmNumEdCalc") : QStringLiteral("FrmDBNumEdCalc"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setFixedSize(modal ? 124 : 123, 166);
    if (modal)
        setWindowModality(Qt::ApplicationModal);
    PanDisplay = new QLabel(QStringLiteral("0"), this);
    PanDisplay->setObjectName(QStringLiteral("PanDisplay"));
    PanDisplay->setGeometry(2, 2, width() - 4, 20);
    PanDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PanDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanDisplay->setAutoFillBackground(true);
    QFont negrito = PanDisplay->font();
    negrito.setBold(true);
    PanDisplay->setFont(negrito);
    for (const Tecla &t : Teclas) {
        auto *b = new QPushButton(QString::fromUtf16(t.legenda), this);
        b->setObjectName(QString::fromLatin1(t.nome));
        b->setGeometry(t.x, t.y, 27, 19);
        // A click on a key does not move the keyboard focus, so typing and clicking can be mixed.
        b->setFocusPolicy(Qt::NoFocus);
        if (t.cor)
            b->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(t.cor)));
        const QChar envia(t.envia);
        connect(b, &QPushButton::clicked, this, [this, envia] { tecla(envia); });
    }
    auto *linha = new QFrame(this);
    linha->setFrameStyle(QFrame::HLine | QFrame::Raised);
    linha->setGeometry(2, 139, 120, 2);
    BtnCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(2, 145, 58, 19);
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(64, 145, 58, 19);
    connect(BtnCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmNumEdCalc::BtnOKClick);
}

// The guarded pointer turns null if the window is destroyed, and the next call then builds a new
// one. instanceDB() works alike with a window of its own.
TFrmNumEdCalc *TFrmNumEdCalc::instance()
{
    static QPointer<TFrmNumEdCalc> unico;
    if (!unico)
        unico = new TFrmNumEdCalc(true);
    return unico;
}

TFrmNumEdCalc *TFrmNumEdCalc::instanceDB()
{
    static QPointer<TFrmNumEdCalc> unico;
    if (!unico)
        unico = new TFrmNumEdCalc(false);
    return unico;
}

void TFrmNumEdCalc::showFor(NumEditBase *edit)
{
    FOnwerEdt = edit;
    const QPoint p = edit->mapToGlobal(QPoint(0, 0));
    const QRect tela = edit->screen() ? edit->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // With a modal window, a right edge at 1023 and an edit 100 wide at x = 900, 900 + 135 = 1035
    // is too far, so x becomes 900 + 100 - 124 - 2 = 874. The vertical test works alike and puts
    // the window above the edit.
    const int x = p.x() + (m_modal ? 135 : 137) > tela.right() ? p.x() + edit->width() - width() - 2 : p.x() - 2;
    const int y = p.y() + 205 > tela.bottom() ? p.y() - height() - 2 : p.y() + edit->height() - 3;
    move(x, y);
    // The value is loaded and drawn before the window appears, so the previous result is not seen.
    m_calc.carrega(edit->Value().toDouble());
    atualiza();
    show();
    raise();
    activateWindow();
}

void TFrmNumEdCalc::atualiza()
{
    PanDisplay->setText(m_calc.visor());
}

// Buttons and keyboard meet here. After Ok or Cancelar the window closes, so only the remaining
// case needs the display redrawn.
void TFrmNumEdCalc::tecla(QChar c)
{
    switch (m_calc.tecla(c)) {
    case CalculadoraNumEd::Acao::Ok:
        BtnOKClick();
        return;
    case CalculadoraNumEd::Acao::Cancelar:
        close();
        return;
    case CalculadoraNumEd::Acao::Nenhuma:
        break;
    }
    atualiza();
}

void TFrmNumEdCalc::BtnOKClick()
{
    // With the calculator in error, or the edit destroyed meanwhile, nothing is written and the
    // window still closes.
    if (!m_calc.erro() && FOnwerEdt) {
        FOnwerEdt->aplicaCalculadora(m_calc.visor());
        FOnwerEdt->setFocus();
        FOnwerEdt->selectAll();
    }
    close();
}

// Enter, Esc and Backspace are turned into the characters 13, 27 and 8 that the calculator works
// with.
void TFrmNumEdCalc::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tecla(QChar(13));
        return;
    case Qt::Key_Escape:
        tecla(QChar(27));
        return;
    case Qt::Key_Backspace:
        tecla(QChar(8));
        return;
    default:
        break;
    }
    // Keys that give no text, such as Shift or the arrows, are dropped.
    if (!event->text().isEmpty())
        tecla(event->text().at(0));
}

bool TFrmNumEdCalc::event(QEvent *event)
{
    // When another window becomes active, the calculator closes if its edit wants that. The event
    // goes on to the base class in either case.
    if (event->type() == QEvent::WindowDeactivate && FOnwerEdt && FOnwerEdt->AutoHideCalculator() && isVisible())
        close();
    return QWidget::event(event);
}

void TFrmNumEdCalc::mousePressEvent(QMouseEvent *event)
{
    FLast = event->globalPosition().toPoint();
}

void TFrmNumEdCalc::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint agora = event->globalPosition().toPoint();
    move(pos() + agora - FLast);
    // Screen positions do not shift with the window, so the reference must be renewed after each
    // step, or the whole distance would be added again.
    FLast = agora;
}

} // namespace kvo
