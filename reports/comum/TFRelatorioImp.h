#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// "Gerênciador de Relatórios": the user picks which of a report's default
/// layouts prints. "Confirmar" (or a click on an item) without a choice says
/// so and stays; dismissing the window cancels the print.
class TFRelatorioImp : public QDialog
{
    Q_OBJECT
public:
    explicit TFRelatorioImp(QWidget *parent = nullptr);

    QTreeWidget *lvRelatorios = nullptr;
    QPushButton *BtnConfirmar = nullptr;

    /// One item per row of the set, in NOME order.
    void preenche(data::ClientDataSet &conjunto);
    /// The chosen NOME (empty when none).
    QString escolhido() const;

private:
    void confirma();
};

} // namespace kvo
