/*
 * Builds the window in which one of several default layouts is picked, and hands back the picked
 * name. A caller fills the list from an open dataset with preenche, runs the dialog, and after
 * acceptance reads escolhido. The button and a click on a row both end in confirma, which accepts
 * only when a named row is selected.
 */
#include "reports/comum/TFRelatorioImp.h"

#include "core/Messages.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "reports/comum/TdmRelatorios.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvo {

TFRelatorioImp::TFRelatorioImp(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FRelatorioImp"));
    setWindowTitle(QStringLiteral("Gerênciador de Relatórios"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral(" Qual alteração de layout deseja usar para imprimir:"), this));
    lvRelatorios = new QTreeWidget(this);
    lvRelatorios->setObjectName(QStringLiteral("lvRelatorios"));
    lvRelatorios->setRootIsDecorated(false);
    lvRelatorios->setHeaderLabels({QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora")});
    lvRelatorios->setColumnWidth(0, 420);
    lvRelatorios->setColumnWidth(1, 140);
    raiz->addWidget(lvRelatorios);
    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    raiz->addWidget(BtnConfirmar, 0, Qt::AlignRight);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFRelatorioImp::confirma);
    // A single click on a row is already the confirmation; the button serves a row reached by
    // keyboard.
    connect(lvRelatorios, &QTreeWidget::itemClicked, this, &TFRelatorioImp::confirma);
    resize(600, 300);
}

// Moves the set's own cursor through the rows and leaves it on the first one, so a position the
// caller held before is lost.
void TFRelatorioImp::preenche(data::ClientDataSet &conjunto)
{
    lvRelatorios->clear();
    conjunto.first();
    while (!conjunto.eof()) {
        auto *item = new QTreeWidgetItem(lvRelatorios);
        item->setText(0, conjunto.fieldByName(QStringLiteral("NOME")).asString());
        item->setText(1, TdmRelatorios::dataHora(conjunto.fieldByName(QStringLiteral("MODIFICADO")).asFloat())
                             .toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        conjunto.next();
    }
    conjunto.first();
}

QString TFRelatorioImp::escolhido() const
{
    const QTreeWidgetItem *item = lvRelatorios->currentItem();
    // The current row counts only while it is also selected; otherwise the result is an empty
    // string, which confirma treats as no choice.
    return item && item->isSelected() ? item->text(0) : QString();
}

void TFRelatorioImp::confirma()
{
    if (escolhido().isEmpty()) {
        showMessage(QStringLiteral("Atenção"), QStringLiteral("Selecione um layout deseja usar para imprimir!"));
        return;
    }
    accept();
}

} // namespace kvo
