#pragma once

#include <QDialog>
#include <QTimer>

namespace kvo {

/// Dark translucent backdrop over the whole desktop, on which a dialog is
/// shown. Five levels exist so that a dialog over a backdrop may open
/// another one over a second backdrop.
class TFrmFundo : public QDialog
{
    Q_OBJECT
public:
    /// `nivel` 1 to 5: levels 1 to 3 open their form 100 ms after being
    /// shown, levels 4 and 5 50 ms after being activated.
    TFrmFundo(int nivel, QWidget *parent = nullptr);
    ~TFrmFundo() override;

    /// The form shown over the backdrop.
    QDialog *X = nullptr;
    QTimer *Timer1 = nullptr;
    int nivel() const { return m_nivel; }

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void abreFormulario();
    int m_nivel;
};

/// Shows `form` modally over the first free backdrop and returns its modal
/// result; 0 when all five levels are in use. The caller keeps and frees
/// the form.
int AbreFormComFundo(QDialog *form);

/// Backdrop of a level while it is in use, else nullptr.
TFrmFundo *fundoDoNivel(int nivel);

} // namespace kvo
