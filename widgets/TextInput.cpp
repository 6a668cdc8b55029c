/*
 * Asks for one text with Qt's input dialog, or takes the reply from the registered
 * TextInputAnswers object, if there is one.
 */
#include "widgets/TextInput.h"

#include <QApplication>
#include <QInputDialog>

namespace kvo {

namespace {

TextInputAnswers *answers = nullptr;

} // namespace

TextInputAnswers::TextInputAnswers()
{
    // The newest object takes over from an earlier one.
    answers = this;
}

TextInputAnswers::~TextInputAnswers()
{
    // An object that was replaced leaves the newer one registered.
    if (answers == this)
        answers = nullptr;
}

std::optional<QString> TextInputAnswers::answer(const TextInputRequest &request)
{
    m_requests.append(request);
    if (m_answers.empty()) {
        ++m_unexpected;
        return std::nullopt;
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    if (a.cancelled)
        return std::nullopt;
    return a.text;
}

std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initial, QWidget *parent)
{
    const TextInputRequest request{caption, prompt, initial};
    if (answers)
        return answers->answer(request);
    bool ok = false;
    const QString text = QInputDialog::getText(parent ? parent : QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, initial, &ok);
    // An empty text confirmed with OK is returned as a string, distinct from a cancel.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace kvo
