/*
 * Routes message boxes to one replaceable service. showMessage packs its arguments into a request
 * and hands it to the installed service, or to the stderr fallback while none is installed.
 */
#include "core/Messages.h"

#include <cstdio>

namespace kvo {

namespace {

class StderrMessageService final : public MessageService
{
public:
    MessageButton show(const MessageRequest &request) override
    {
        std::fprintf(stderr, "[%s] %s\n", request.caption.toUtf8().constData(),
                     displayText(request.text).toUtf8().constData());
        // Nobody can answer here, so the caller goes on as if the default had been chosen.
        return request.defaultButton;
    }
};

StderrMessageService fallbackService;
MessageService *installed = nullptr;

} // namespace

MessageService &messageService()
{
    return installed ? *installed : fallbackService;
}

void setMessageService(MessageService *service)
{
    installed = service;
}

MessageButton showMessage(const QString &caption, const QString &text, MessageIcon icon, MessageButtons buttons,
                          MessageButton defaultButton)
{
    MessageRequest r;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return messageService().show(r);
}

QString displayText(const QString &text)
{
    QString t = text;
    // Pairs go first; otherwise one "\r\n" would end as two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

} // namespace kvo
