/*
 * Registers itself as the message service while it lives. Each show() stores the request, calls
 * onShow and then takes the oldest queued answer, so onShow can still queue the answer for the
 * very box it is given.
 */
#include "tests/support/MessageRecorder.h"

namespace kvo::test {

MessageRecorder::MessageRecorder()

{
    setMessageService(this);
}

MessageRecorder::~MessageRecorder()
{
    setMessageService(nullptr);
}

MessageButton MessageRecorder::show(const MessageRequest &request)
{
    m_boxes.append(request);
    if (onShow)
        onShow(request);
    if (!m_answers.empty()) {
        const MessageButton a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    return request.defaultButton;
}

QStringList MessageRecorder::texts() const
{
    QStringList t;
    for (const auto &b : m_boxes)
        t << b.text;
    return t;
}

} // namespace kvo::test
