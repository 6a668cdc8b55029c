#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace kvo::filegen {

/// The text viewer of the generator: a heading, an editable text in a fixed
/// font and its print ("SEQUENCIA DE IMPORTAÇÃO"). The caller sets the
/// caption, the heading and the text, shows it modally and frees it.
class TFrmErros : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmErros(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QTextEdit *MEMO1 = nullptr;
    QPushButton *btnimprime = nullptr;
    QPushButton *btnverifica = nullptr;
    QPushButton *btnVoltar = nullptr;

    /// Prints the text as it stands now.
    void btnimprimeClick();
};

} // namespace kvo::filegen
