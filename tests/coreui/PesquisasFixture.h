#pragma once

#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QAbstractItemView>
#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

/// Texts read in failure messages.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace kvo {
class Tdm;
}

namespace kvo::test {

/// A test installation with the main data module, the message recorder and
/// the session globals the lookups read, cleared before and after.
class PesquisasTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// A statement through the program's connection.
    void sql(const QString &texto);

    MessageRecorder caixas;
    TestInstalacao inst;
    Tdm *tdm = nullptr;
};

/// Shows the dialog modally and runs `acao` inside its event loop; the
/// dialog must be closed by the action (after 20 s the test fails and the
/// dialog is closed with -1). Returns the modal result.
int exibe(QDialog &dialogo, const std::function<void()> &acao);

/// The child of `form` with that object name, or nullptr (with a failure).
template <class T> T *componente(QObject *form, const char *nome)
{
    T *c = form->findChild<T *>(QString::fromLatin1(nome));
    if (!c)
        ADD_FAILURE() << form->objectName().toStdString() << ": no component " << nome;
    return c;
}

/// The colour painted at the top-left corner of an item of the view.
QColor corDoItem(QAbstractItemView *vista, const QModelIndex &indice);

void clica(QAbstractItemView *vista, const QModelIndex &indice);
void clicaDuasVezes(QAbstractItemView *vista, const QModelIndex &indice);

} // namespace kvo::test
