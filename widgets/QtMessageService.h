#pragma once

#include "core/Messages.h"

class QMessageBox;

namespace kvo {

/// The message service of the running program: every box becomes a
/// QMessageBox with the system's caption, text, icon and buttons (captions
/// of the buttons in Portuguese), owned by the active window, or ownerless
/// when the request asks for it. Details are folded under "Mostrar
/// detalhes..." and also written to the log.
class QtMessageService final : public MessageService
{
public:
    QtMessageService();
    ~QtMessageService() override;

    MessageButton show(const MessageRequest &request) override;

    /// The box for a request, ready to be shown (also used by tests).
    static QMessageBox *createBox(const MessageRequest &request);
};

/// Installs one QtMessageService for the rest of the run; the program calls
/// it right after creating the application object.
void installQtMessageService();

} // namespace kvo
