#pragma once

#include "core/Messages.h"

#include <QList>

#include <deque>
#include <functional>

namespace kvo::test {

/// Captures every message box while it lives and answers them: with queued
/// answers first, then with each box's default button.
class MessageRecorder final : public MessageService
{
public:
    MessageRecorder();
    ~MessageRecorder() override;

    MessageButton show(const MessageRequest &request) override;

    void queueAnswer(MessageButton answer) { m_answers.push_back(answer); }
    const QList<MessageRequest> &boxes() const { return m_boxes; }
    /// Texts of the boxes shown so far.
    QStringList texts() const;
    void clear() { m_boxes.clear(); }
    /// Called with each box as it shows (what else is on screen then).
    std::function<void(const MessageRequest &)> onShow;

private:
    QList<MessageRequest> m_boxes;
    std::deque<MessageButton> m_answers;
};

} // namespace kvo::test
