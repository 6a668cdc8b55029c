/*
 * Prepares the installation and the session globals for the lookup tests, and supplies the tools
 * that drive a modal dialog. The central one is exibe: it queues an action, enters the dialog's
 * event loop and returns the modal result once the action has closed the dialog. The other helpers
 * click on items, or read their painted colour, through the view's viewport.
 */
#include "tests/coreui/PesquisasFixture.h"

#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/Connection.h"
#include "coreui/TFrmpesqconta.h"

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QTimer>

namespace kvo::test {

void PesquisasTest::SetUp()
{
    tdm = inst.criaTdm();
    // The installation has no court code tables: the data module's notice
    // about them is not the lookups' business.
    caixas.clear();
    // These globals outlive a dialog and a test. A value left by an earlier test would change
    // which accounts are listed or which row is current.
    UltimaContaPesquisada.clear();
    CodigoEntidadeUnica.clear();
    EntidadeUnica = false;
}

void PesquisasTest::TearDown()
{
    UltimaContaPesquisada.clear();
    CodigoEntidadeUnica.clear();
}

void PesquisasTest::sql(const QString &texto)
{
    tdm->Conexao->execute(texto);
}

int exibe(QDialog &dialogo, const std::function<void()> &acao)
{
    // Queued before exec() and run once its event loop is turning, when the dialog is already on
    // screen.
    QTimer::singleShot(0, &dialogo, acao);
    QTimer guarda;
    guarda.setSingleShot(true);
    // Without this guard, an action that fails to close the dialog would hang the whole run. The
    // timer is a local, so it stops as soon as exec() returns.
    QObject::connect(&guarda, &QTimer::timeout, &dialogo, [&dialogo] {
        ADD_FAILURE() << dialogo.objectName().toStdString() << " was left open";
        dialogo.done(-1);
    });
    guarda.start(20000);
    return dialogo.exec();
}

QColor corDoItem(QAbstractItemView *vista, const QModelIndex &indice)
{
    const QImage imagem = vista->viewport()->grab().toImage();
    const QRect r = vista->visualRect(indice);
    // One pixel inside the item's corner, where the background is painted and text does not reach.
    return imagem.pixelColor(r.left() + 1, r.top() + 1);
}

void clica(QAbstractItemView *vista, const QModelIndex &indice)
{
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(indice).center());
}

void clicaDuasVezes(QAbstractItemView *vista, const QModelIndex &indice)
{
    // Computed once, so that both clicks land on the same spot even if the first one scrolls the
    // view.
    const QPoint p = vista->visualRect(indice).center();
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, p);
}

} // namespace kvo::test
