#pragma once

#include "core/Aguarde.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace kvo {

/// The wait window: borderless, translucent, centred, with a caption and a
/// progress bar along its lower edge. Its caller sets what it shows.
class Tfrmaguarde : public QWidget
{
    Q_OBJECT
public:
    explicit Tfrmaguarde(QWidget *parent = nullptr);

    QLabel *lblCaption = nullptr;
    QLabel *lblTitulo = nullptr;
    QProgressBar *PROGRESS = nullptr;

    /// Makes abreAguarde open this window.
    static void instala();

protected:
    void paintEvent(QPaintEvent *e) override;
};

} // namespace kvo
