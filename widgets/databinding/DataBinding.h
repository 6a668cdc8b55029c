#pragma once

#include "core/data/ClientDataSet.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTextEdit;
class QWidget;

namespace kvo::data {
class DataSetModel;
} // namespace kvo::data

namespace kvo {

/// The "data source" of a form: ties widgets to the fields of one client
/// dataset, both ways. Widgets show the current record and are refreshed
/// when the cursor moves or the dataset changes state; typing in a widget
/// puts the dataset in edit mode and writes the field. A widget is read only
/// while the binding, the field or the dataset's state does not allow
/// editing (setAutoEdit(false): only in edit or insert mode).
///
/// \code
///   DataBinding ds(&cdsResponsavel);
///   ds.bind(ui->EdNome, "NOME");
///   ds.bind(ui->ChkAtivo, "ATIVO", "S", "N");
/// \endcode
class DataBinding : public QObject
{
    Q_OBJECT
public:
    explicit DataBinding(data::ClientDataSet *dataSet, QObject *parent = nullptr);
    ~DataBinding() override;

    data::ClientDataSet *dataSet() const { return m_dataSet; }

    /// Whether typing starts editing in browse mode (on by default, as the
    /// platform's data sources do).
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }
    /// Makes every bound widget read only.
    void setReadOnly(bool on);
    bool readOnly() const { return m_readOnly; }

    void bind(QLineEdit *edit, const QString &fieldName);
    /// The field holds `checkedValue` when checked and `uncheckedValue`
    /// otherwise (for example "S" and "N"); a boolean field needs neither.
    void bind(QCheckBox *box, const QString &fieldName, const QString &checkedValue = QString(),
              const QString &uncheckedValue = QString());
    /// The field holds the chosen item's text, or its data when
    /// `useItemData` is true.
    void bind(QComboBox *combo, const QString &fieldName, bool useItemData = false);
    void bind(QPlainTextEdit *edit, const QString &fieldName);
    void bind(QTextEdit *edit, const QString &fieldName);
    /// Keeps the view's current row and the dataset's cursor together.
    void bind(QTableView *view, data::DataSetModel *model);
    void unbind(QWidget *widget);

    /// Shows the current record in every widget again.
    void refresh();
    /// Writes every widget's pending text into its field (done by post too;
    /// a value that does not convert then fails the post).
    void updateRecord();

    /// Where an error of a value typed in a widget goes (an invalid date, a
    /// number out of range): the program installs its exception handler's
    /// presentation. Without one, a warning box shows the message. The
    /// widget keeps the typed text, so that the user can correct it.
    static void setErrorHandler(std::function<void(const std::exception &)> handler);

private:
    struct Link;
    void refreshLink(Link &link);
    void writeLink(Link &link, bool force);
    void applyReadOnly(Link &link);
    void add(Link link);
    void writeFromWidget(Link &link, bool force);

    QPointer<data::ClientDataSet> m_dataSet;
    QList<Link *> m_links;
    bool m_autoEdit = true;
    bool m_readOnly = false;
    bool m_updating = false;
};

} // namespace kvo
