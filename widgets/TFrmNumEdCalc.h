#pragma once

#include "widgets/CalculadoraNumEd.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace kvo {

class NumEditBase;

/// "Calculadora": the pop-up calculator of the numeric edits. One window for
/// the plain edits (modal) and one for the data-aware edits (modeless),
/// each created on first use and kept for the run; every opening clears it
/// and loads the edit's value. OK writes the display into the edit unless it
/// shows "E".
class TFrmNumEdCalc : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmNumEdCalc(bool modal, QWidget *parent = nullptr);

    /// The calculator of the plain numeric edits.
    static TFrmNumEdCalc *instance();
    /// The calculator of the data-aware numeric edits.
    static TFrmNumEdCalc *instanceDB();

    /// Places the window under the edit (above it, or right-aligned with it,
    /// near the screen's edges), loads the edit's value and shows it.
    void showFor(NumEditBase *edit);

    QLabel *PanDisplay = nullptr;
    QPushButton *BtnOK = nullptr, *BtnCancel = nullptr;

    CalculadoraNumEd &calculadora() { return m_calc; }
    NumEditBase *ownerEdit() const { return FOnwerEdt; }
    /// A key of the window (also what its buttons send).
    void tecla(QChar c);
    void BtnOKClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void atualiza();

    CalculadoraNumEd m_calc;
    QPointer<NumEditBase> FOnwerEdt;
    QPoint FLast;
    bool m_modal;
};

} // namespace kvo
