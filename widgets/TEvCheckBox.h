#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPixmap>

namespace kvo {

/// A check box drawn by the system: a box that turns green with a white
/// tick when checked (or a picture per state from its glyphs), the caption
/// beside it, a pressed look while the mouse button or the space bar is
/// held, and a dotted focus frame.
class TEvCheckBox : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Alinhamento { Esquerda, Direita };
    /// The box's states: the pressed one only while held and ShowTranslate.
    enum Estado { Marcado = 1, Desmarcado = 2, Pressionado = 3 };

    explicit TEvCheckBox(QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    void setChecked(bool on) { QAbstractButton::setChecked(on); }
    /// Right: the box at the left and the caption beside it; left: the
    /// caption first and the box at the right edge.
    Alinhamento Alignment() const { return FAlignment; }
    void setAlignment(Alinhamento a);
    bool ShowTranslate() const { return FShowTranslate; }
    void setShowTranslate(bool on);

    /// The pictures per state; attaching a list sets the indexes to 0, 1, 2,
    /// an empty list takes them back to -1.
    const QList<QPixmap> &Glyphs() const { return FGlyphs; }
    void setGlyphs(const QList<QPixmap> &imagens);
    int IndexChecked() const { return FIndexChecked; }
    int IndexUnchecked() const { return FIndexUnchecked; }
    int IndexTranslate() const { return FIndexTranslate; }
    /// An index beyond the glyphs, or any while there are none, is -1.
    void setIndexChecked(int i);
    void setIndexUnchecked(int i);
    void setIndexTranslate(int i);

    Estado estado() const;
    /// Where the box (or picture) is drawn.
    QRect areaGlifo() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int indiceValido(int i) const;
    void ajustaAltura();

    Alinhamento FAlignment = Alinhamento::Direita;
    QList<QPixmap> FGlyphs;
    int FIndexChecked = -1, FIndexUnchecked = -1, FIndexTranslate = -1;
    bool FShowTranslate = true;
};

} // namespace kvo
