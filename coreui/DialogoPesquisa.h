#pragma once

#include <QDialog>

#include <exception>
#include <functional>

namespace kvo {

/// Base of the lookup dialogs: OK closes with modal result 1, the cancel
/// button, Esc and the close box with 2. Enter only presses a button where
/// the dialog makes one the default: the dialogs give Enter to their grid,
/// tree or search field instead.
class DialogoPesquisa : public QDialog
{
    Q_OBJECT
public:
    explicit DialogoPesquisa(QWidget *parent = nullptr);
    ~DialogoPesquisa() override;

    /// Closes with OK (modal result 1).
    virtual void confirma();
    /// Closes with cancel (modal result 2).
    void reject() override;

protected:
    /// Takes the automatic default away from every push button, so that
    /// Enter in an edit does not press the first button of the form.
    void semBotaoPadrao();
    /// Runs a step of an event handler; a failure (a database error of a
    /// query) goes to the program's exception handler and the dialog stays
    /// open. Returns false when the step failed.
    bool protegido(const std::function<void()> &passo);
};

} // namespace kvo
