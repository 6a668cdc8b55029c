/*
 * Paints a check box by hand on top of QAbstractButton, which supplies the clicks, the keyboard
 * and the checked flag. For each paint, estado picks the state, the state picks a glyph index, and
 * an index without a picture falls back to a drawn 13 by 13 box. areaGlifo and the caption
 * rectangle in paintEvent split the width between them and must follow the same alignment rule.
 * Call setGlyphs before the index setters, because it overwrites all three indexes.
 */
#include "widgets/TEvCheckBox.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace kvo {

TEvCheckBox::TEvCheckBox(QWidget *parent)
    : QAbstractButton(parent)
{
    // QAbstractButton ignores setChecked on a button that is not checkable.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(120, 17);
}

QSize TEvCheckBox::sizeHint() const
{
    const int largura = FGlyphs.isEmpty() ? 13 : FGlyphs.first().width();
    // A 100-pixel caption with the built-in box asks for 100 + 13 + 8 = 121 pixels. Using the
    // current height keeps the hint from falling below what ajustaAltura has set.
    return {std::max(120, fontMetrics().horizontalAdvance(text()) + largura + 8), std::max(17, height())};
}

void TEvCheckBox::setAlignment(Alinhamento a)
{
    FAlignment = a;
    update();
}

void TEvCheckBox::setShowTranslate(bool on)
{
    FShowTranslate = on;
    update();
}

void TEvCheckBox::setGlyphs(const QList<QPixmap> &imagens)
{
    FGlyphs = imagens;
    const bool com = !imagens.isEmpty();
    FIndexChecked = com ? 0 : -1;
    FIndexUnchecked = com ? 1 : -1;
    // Not checked against the list: with two pictures this index points past the end, and
    // paintEvent draws the built-in box for the pressed state.
    FIndexTranslate = com ? 2 : -1;
    ajustaAltura();
    update();
}

int TEvCheckBox::indiceValido(int i) const
{
    // With three glyphs, 2 is kept and 3 becomes -1. A negative index passes through, and
    // paintEvent takes it as no picture.
    return FGlyphs.isEmpty() || i >= FGlyphs.size() ? -1 : i;
}

void TEvCheckBox::setIndexChecked(int i)
{
    FIndexChecked = indiceValido(i);
    update();
}

void TEvCheckBox::setIndexUnchecked(int i)
{
    FIndexUnchecked = indiceValido(i);
    update();
}

void TEvCheckBox::setIndexTranslate(int i)
{
    FIndexTranslate = indiceValido(i);
    update();
}

void TEvCheckBox::ajustaAltura()
{
    const int imagem = FGlyphs.isEmpty() ? 0 : FGlyphs.first().height();
    // The current height takes part in the maximum, so the control grows for a larger font or
    // picture but does not shrink again.
    const int h = std::max(height(), std::max(fontMetrics().height(), imagem));
    if (h != height())
        resize(width(), h);
}

TEvCheckBox::Estado TEvCheckBox::estado() const
{
    // While held, the pressed state hides the checked one; without ShowTranslate the old state
    // shows until release.
    if (isDown() && FShowTranslate)
        return Pressionado;
    return isChecked() ? Marcado : Desmarcado;
}

QRect TEvCheckBox::areaGlifo() const
{
    const int w = FGlyphs.isEmpty() ? 13 : FGlyphs.first().width();
    QRect r = rect();
    // QRect's right edge is inclusive: a 13-pixel box covers 0 to 12 at the left, or 107 to 119 in
    // a control 120 wide.
    if (FAlignment == Alinhamento::Direita)
        r.setRight(w - 1);
    else
        r.setLeft(r.right() - w + 1);
    return r;
}

void TEvCheckBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor fundo = palette().color(QPalette::Window);
    const QColor face = palette().color(QPalette::Button);
    p.fillRect(rect(), fundo);

    const int w = FGlyphs.isEmpty() ? 13 : FGlyphs.first().width();
    QRect texto = rect();
    if (FAlignment == Alinhamento::Direita)
        texto.setLeft(w + 3);
    else {
        texto.setLeft(3);
        // At a width of 120 with the built-in box the caption runs from 3 to 103, clear of the box
        // that starts at 107.
        texto.setRight(texto.right() - w - 3);
    }
    const QRect glifo = areaGlifo();

    const Estado e = estado();
    const int indice = e == Pressionado ? FIndexTranslate : e == Marcado ? FIndexChecked : FIndexUnchecked;
    if (indice >= 0 && indice < FGlyphs.size()) {
        const QPixmap &img = FGlyphs[indice];
        // The + 1 makes up for the inclusive right and bottom edges: an 11-pixel picture in the
        // columns 0 to 12 starts at (0 + 12 + 1 - 11) / 2 = 1.
        p.drawPixmap((glifo.left() + glifo.right() + 1 - img.width()) / 2,
                     (glifo.top() + glifo.bottom() + 1 - img.height()) / 2, img);
    } else {
        const int x = glifo.left() + (glifo.width() - 13) / 2;
        const int y = glifo.top() + (glifo.height() - 13) / 2;
        // Dark lines at the top and left and light ones at the right and bottom make the box look
        // sunken, with 11 by 11 pixels left inside.
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(x, y, x + 12, y);
        p.drawLine(x, y, x, y + 12);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x + 12, y, x + 12, y + 12);
        p.drawLine(x, y + 12, x + 12, y + 12);
        const QColor preenchimento = e == Marcado ? QColor(0x00, 0x80, 0x00) : face;
        // When unchecked the tick has the colour of the fill, so it is drawn but not seen.
        const QColor marca = e == Marcado ? QColor(Qt::white) : e == Pressionado ? QColor(0x80, 0x80, 0x80) : face;
        p.fillRect(x + 1, y + 1, 11, 11, preenchimento);
        p.setPen(marca);
        const int l = x + 1, t = y + 1;
        // The same thin tick drawn three times, each one pixel lower, gives a thick stroke.
        for (int i = 1; i <= 3; ++i) {
            const QPoint pontos[] = {{l + 2, t + 3 + i}, {l + 4, t + 5 + i}, {l + 9, t + i}};
            p.drawPolyline(pontos, 3);
        }
    }

    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(texto, flags, text());
    } else {
        // A light copy one pixel down and right, with the disabled colour over it, gives the
        // engraved look.
        p.setPen(palette().color(QPalette::Light));
        p.drawText(texto.translated(1, 1), flags, text());
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(texto, flags, text());
    }
    if (hasFocus()) {
        QString visivel = text();
        // The mnemonic mark is not painted, so counting it would make the frame too wide. A
        // literal "&&" is dropped whole as well.
        visivel.remove(u'&');
        const int lt = fontMetrics().horizontalAdvance(visivel);
        const int at = fontMetrics().height();
        QRect foco(texto.left(), texto.top() + (height() - at) / 2, lt, at + 1);
        foco.adjust(-2, -1, 2, 1);
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = foco;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

void TEvCheckBox::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ajustaAltura();
    // Nothing is drawn by a standard control, so a change such as enabling or a new palette needs
    // a repaint from here.
    update();
}

} // namespace kvo
