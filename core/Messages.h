#pragma once

#include <QFlags>
#include <QString>

namespace kvo {

enum class MessageIcon { None, Information, Warning, Error, Question };

enum class MessageButton : unsigned {
    NoButton = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    YesToAll = 0x80,
    NoToAll = 0x100,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

/// One message box as the system asks for it. Texts keep the system's own
/// line breaks ("\r"); the service that shows them turns those into lines.
struct MessageRequest
{
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButton::Ok;
    MessageButton defaultButton = MessageButton::Ok;
    /// True when the box belongs to the application window, false for an
    /// ownerless box (the error boxes of the error translator).
    bool ownedByApplication = true;
    /// Technical details (SQL, driver codes, file and line) kept out of the
    /// sentence the user reads; the box shows them folded away.
    QString details;
};

/// The one door every message box of the program goes through. The program
/// installs a service that shows real boxes; tests install a recorder.
class MessageService
{
public:
    virtual ~MessageService() = default;
    /// Shows the box and returns the button the user chose.
    virtual MessageButton show(const MessageRequest &request) = 0;
};

/// The installed service. Without one, boxes are written to the standard
/// error stream and answered with their default button.
MessageService &messageService();
/// Installs `service` (not owned); nullptr restores the fallback.
void setMessageService(MessageService *service);

/// Shorthand for a box through the installed service.
MessageButton showMessage(const QString &caption, const QString &text, MessageIcon icon = MessageIcon::Information,
                          MessageButtons buttons = MessageButton::Ok, MessageButton defaultButton = MessageButton::Ok);

/// Text with the system's "\r" line breaks turned into "\n" for display.
QString displayText(const QString &text);

} // namespace kvo
