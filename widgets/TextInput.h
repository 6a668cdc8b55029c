#pragma once

#include <QList>
#include <QString>

#include <deque>
#include <optional>

class QWidget;

namespace kvo {

/// One text asked of the user (the platform's input box).
struct TextInputRequest
{
    QString caption;
    QString prompt;
    QString initial;
};

/// The one door for input boxes: the text typed, or nothing when the user
/// cancelled. Under test the answer comes from TextInputAnswers and no box
/// opens.
std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initial = {},
                               QWidget *parent = nullptr);

/// Answers input boxes in advance while it lives; a box with no answer left
/// is cancelled and counted as unexpected.
class TextInputAnswers final
{
public:
    TextInputAnswers();
    ~TextInputAnswers();
    TextInputAnswers(const TextInputAnswers &) = delete;
    TextInputAnswers &operator=(const TextInputAnswers &) = delete;

    void queueAnswer(const QString &text) { m_answers.push_back({false, text}); }
    void queueCancel() { m_answers.push_back({true, QString()}); }
    const QList<TextInputRequest> &requests() const { return m_requests; }
    int unexpected() const { return m_unexpected; }
    bool allAnswered() const { return m_answers.empty(); }

    /// Used by the door.
    std::optional<QString> answer(const TextInputRequest &request);

private:
    struct Answer
    {
        bool cancelled;
        QString text;
    };
    std::deque<Answer> m_answers;
    QList<TextInputRequest> m_requests;
    int m_unexpected = 0;
};

} // namespace kvo
