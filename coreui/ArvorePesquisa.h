#pragma once

#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Paints the nodes of a lookup tree: group nodes in white bold Arial (the program's stand-in) on
/// the group colour, the selected or focused node in black on the
/// selection colour.
class PinturaArvorePesquisa : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

/// Which fields of the dataset make the two levels of a lookup tree.
struct CamposArvore
{
    QString grupo;     ///< group code (3 characters)
    QString nomeGrupo; ///< group name
    QString codigo;    ///< code inside the group (3 characters)
    QString nome;      ///< the code's name
};

/// The two-level tree of groups and codes of the lookup dialogs. Groups and
/// codes are 3 characters wide, as the accounting product keeps them: a
/// group node reads "GGG   name", a code node "GGG CCC   name". Every node
/// is expanded. A click on a group node moves the selection to its first
/// code; a double click or Enter asks for confirmation.
class ArvorePesquisa : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ArvorePesquisa(QWidget *parent = nullptr);
    ~ArvorePesquisa() override;

    static QString textoGrupo(const QString &grupo, const QString &nomeGrupo);
    static QString textoCodigo(const QString &grupo, const QString &codigo, const QString &nome);

    /// Clears the tree and adds, going through the rows in their order, a
    /// group node whenever the group text changes and a code node for every
    /// row. The selection signals stay quiet while it builds.
    void carrega(data::ClientDataSet &dados, const CamposArvore &campos);
    bool carregando() const { return m_carregando; }

    /// Positions the dataset on the row of the code node `no`: the group is
    /// read from the node above it and the code from the node's own text.
    /// False, leaving the dataset where it was, for a group node and for a
    /// text that names no row of the dataset (a code of another width).
    static bool posiciona(const QTreeWidgetItem *no, const QTreeWidgetItem *acima, data::ClientDataSet &dados,
                          const CamposArvore &campos);

    /// True for a node of the group level.
    static bool ehGrupo(const QTreeWidgetItem *no) { return no && !no->parent(); }

signals:
    /// A double click on a node, or Enter on the tree.
    void confirmacao();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_carregando = false;
};

} // namespace kvo
