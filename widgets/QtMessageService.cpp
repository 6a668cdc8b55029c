/*
 * Turns a MessageRequest into a modal QMessageBox and the clicked button back into a
 * MessageButton. createBox builds the box and show runs it; both go through buttonMap, one to add
 * buttons and the other to translate the answer. Once a termination signal has arrived, show logs
 * the text and answers by itself without a box. installQtMessageService registers the single
 * shared instance, and the destructor takes that registration back.
 */
#include "widgets/QtMessageService.h"

#include "core/Encerramento.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcMessages, "kvo.messages")

namespace kvo {

namespace {

// Ties a button of the request to Qt's standard button and its caption.
struct ButtonMap
{
    MessageButton ours;
    QMessageBox::StandardButton qt;
    const char16_t *caption;
};

const ButtonMap buttonMap[] = {
    {MessageButton::Ok, QMessageBox::Ok, u"OK"},
    {MessageButton::Cancel, QMessageBox::Cancel, u"Cancelar"},
    {MessageButton::Yes, QMessageBox::Yes, u"&Sim"},
    {MessageButton::No, QMessageBox::No, u"&Não"},
    {MessageButton::Abort, QMessageBox::Abort, u"&Anular"},
    {MessageButton::Retry, QMessageBox::Retry, u"&Repetir"},
    {MessageButton::Ignore, QMessageBox::Ignore, u"&Ignorar"},
    {MessageButton::YesToAll, QMessageBox::YesToAll, u"Sim para &todos"},
    {MessageButton::NoToAll, QMessageBox::NoToAll, u"Nã&o para todos"},
};

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the cases. With no default label, a compiler can still warn
    // about an enumerator that has no case.
    return QMessageBox::NoIcon;
}

/// The captions Qt takes from its own translations (the standard buttons,
/// the details button): the system speaks Portuguese whatever is installed.
class PortugueseCaptions final : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // No translation file is loaded, so the base class would report the translator as empty and
    // the table below would not count as content.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Context and source are compared exactly, "&" and dots included, so each pair must be
        // spelled as Qt passes it.
        static const struct
        {
            const char *context;
            const char *source;
            const char16_t *text;
        } captions[] = {
            {"QMessageBox", "Show Details...", u"Mostrar detalhes..."},
            {"QMessageBox", "Hide Details...", u"Ocultar detalhes..."},
            {"QPlatformTheme", "OK", u"OK"},
            {"QPlatformTheme", "Cancel", u"Cancelar"},
            {"QPlatformTheme", "&Yes", u"&Sim"},
            {"QPlatformTheme", "&No", u"&Não"},
            {"QPlatformTheme", "Abort", u"&Anular"},
            {"QPlatformTheme", "Retry", u"&Repetir"},
            {"QPlatformTheme", "Ignore", u"&Ignorar"},
            {"QPlatformTheme", "Yes to &All", u"Sim para &todos"},
            {"QPlatformTheme", "N&o to All", u"Nã&o para todos"},
        };
        for (const auto &c : captions) {
            if (qstrcmp(context, c.context) == 0 && qstrcmp(sourceText, c.source) == 0)
                return QString::fromUtf16(c.text);
        }
        // A null string means "not translated here", and Qt goes on to its other translators or
        // the source text.
        return {};
    }
};

// Set only by installQtMessageService, so the destructor can tell the registered instance from any
// other.
QtMessageService *installedService = nullptr;
// Also the mark that the translator has been installed.
PortugueseCaptions *captions = nullptr;

// Installing a translator retranslates every open widget, so it is done
// once, before the first box, not while one is being built.
void ensurePortugueseCaptions()
{
    // Without an application object nothing is installed yet; createBox calls this again, so a
    // service constructed early still gets its captions.
    if (captions || !qApp)
        return;
    // The application object is the parent and deletes the translator.
    captions = new PortugueseCaptions(qApp);
    QCoreApplication::installTranslator(captions);
}

} // namespace

QtMessageService::QtMessageService()
{
    ensurePortugueseCaptions();
}

QtMessageService::~QtMessageService()
{
    // Destroying another instance must leave the registered one in place.
    if (installedService == this) {
        setMessageService(nullptr);
        installedService = nullptr;
    }
}

QMessageBox *QtMessageService::createBox(const MessageRequest &request)
{
    ensurePortugueseCaptions();
    QWidget *owner = nullptr;
    if (request.ownedByApplication) {
        // A modal dialog goes before the active window, so that the box belongs to the dialog that
        // is blocking the others.
        owner = QApplication::activeModalWidget();
        if (!owner)
            owner = QApplication::activeWindow();
    }
    auto *box = new QMessageBox(owner);
    box->setObjectName(QStringLiteral("MessageBox"));
    box->setWindowTitle(request.caption.isEmpty() ? QApplication::applicationName() : request.caption);
    // Texts may carry data with "<" or "&", which must appear literally and not be taken for HTML.
    box->setTextFormat(Qt::PlainText);
    box->setText(displayText(request.text));
    box->setIcon(qtIcon(request.icon));
    MessageButtons buttons = request.buttons;
    // An empty set gets OK here, so that this button passes through the map too.
    if (buttons == MessageButtons())
        buttons = MessageButton::Ok;
    for (const ButtonMap &b : buttonMap) {
        if (!(buttons & b.ours))
            continue;
        QPushButton *button = box->addButton(b.qt);
        // Set after addButton, which gives the button Qt's own caption first.
        button->setText(QString::fromUtf16(b.caption));
        if (b.ours == request.defaultButton)
            box->setDefaultButton(button);
    }
    if (!request.details.isEmpty())
        box->setDetailedText(displayText(request.details));
    return box;
}

MessageButton QtMessageService::show(const MessageRequest &request)
{
    // The program is ending on a signal: nobody is there to answer, and
    // the cautious answer stands.
    if (sinalDeEncerramento()) {
        qCWarning(lcMessages).noquote() << displayText(request.text).replace(u'\n', u' ');
        // Goes from most to least cautious: Yes, No and Cancel together answer Cancel, Yes and No
        // answer No. A box with only OK gets OK, and one with only Retry and Ignore gets NoButton.
        for (const MessageButton b : {MessageButton::Cancel, MessageButton::No, MessageButton::Abort})
            if (request.buttons.testFlag(b))
                return b;
        return request.buttons.testFlag(MessageButton::Ok) ? MessageButton::Ok : MessageButton::NoButton;
    }
    if (!request.details.isEmpty())
        qCWarning(lcMessages).noquote() << displayText(request.text).replace(u'\n', u' ') << "|" << request.details;
    // exec runs an event loop in which the owner may be destroyed and take the box with it. The
    // QPointer then turns null, and the answer is NoButton.
    QPointer<QMessageBox> box = createBox(request);
    box->exec();
    if (!box)
        return MessageButton::NoButton;
    // Read before the box is deleted. If no button was clicked this is Qt's NoButton, which
    // matches no row below.
    const QMessageBox::StandardButton chosen = box->standardButton(box->clickedButton());
    delete box;
    for (const ButtonMap &b : buttonMap) {
        if (b.qt == chosen)
            return b.ours;
    }
    return MessageButton::NoButton;
}

void installQtMessageService()
{
    // Built on the first call and kept until the program exits, so the registered pointer stays
    // valid for the run.
    static QtMessageService service;
    installedService = &service;
    setMessageService(&service);
}

} // namespace kvo
