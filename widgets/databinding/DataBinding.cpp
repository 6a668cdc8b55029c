/*
 * Keeps widgets and the fields of one data set in step, in both directions. Signals of the data
 * set lead to refresh(), which fills the widgets through refreshLink(). Signals of an input widget
 * mark its Link dirty and go through writeFromWidget() to writeLink(), which starts editing if
 * needed and sets the field. m_updating is shared by both directions and keeps one from setting
 * off the other. Before a post, updateRecord() writes what is still dirty.
 */
#include "widgets/databinding/DataBinding.h"

#include "core/Messages.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace kvo {

namespace {
// One handler serves all bindings of the program; as a local static it exists from the first call,
// whatever the order of start-up.
std::function<void(const std::exception &)> &errorHandler()
{
    static std::function<void(const std::exception &)> handler;
    return handler;
}
} // namespace

void DataBinding::setErrorHandler(std::function<void(const std::exception &)> handler)
{
    errorHandler() = std::move(handler);
}

// One bound widget. Links live on the heap and m_links owns them: the connected lambdas hold their
// addresses, which must stay the same when the list grows.
struct DataBinding::Link
{
    enum Kind { LineEdit, CheckBox, ComboBox, PlainText, RichText, Table } kind;
    QPointer<QWidget> widget;
    QString fieldName;
    QString checkedValue;
    QString uncheckedValue;
    bool useItemData = false;
    bool dirty = false; // typed text not yet written to the field
    data::DataSetModel *model = nullptr;
    QList<QMetaObject::Connection> connections;
    QString refused = QString(); // the edit's text last refused
};

// Writes from a widget's signal: an error cannot travel through Qt's event
// loop, so it is reported here.
void DataBinding::writeFromWidget(Link &link, bool force)
{
    try {
        // Only a DataError is handled here; other exceptions pass through to the caller.
        writeLink(link, force);
    } catch (const data::DataError &e) {
        // Told once: leaving the control again with the same text (for
        // "Cancelar") says nothing; the post still refuses it.
        if (link.kind == Link::LineEdit)
            link.refused = static_cast<QLineEdit *>(link.widget.data())->text();
        // An installed handler takes the error alone. Without one the global treatment is tried,
        // and the message box appears only if that returns false.
        if (errorHandler())
            errorHandler()(e);
        else if (!trataExcecaoGlobal(link.widget, e))
            showMessage(QStringLiteral("Atenção"), e.message(), MessageIcon::Warning);
    }
}

using data::DataSetState;
using data::FieldType;

DataBinding::DataBinding(data::ClientDataSet *dataSet, QObject *parent)
    : QObject(parent)
    , m_dataSet(dataSet)
{
    // A null data set is allowed: nothing is connected, and bound fields stay blank and locked.
    if (!dataSet)
        return;
    connect(dataSet, &data::ClientDataSet::currentChanged, this, [this] { refresh(); });
    connect(dataSet, &data::ClientDataSet::recordsReset, this, [this] { refresh(); });
    // Other rows do not concern the widgets, and an update caused by writeLink() itself must not
    // refill the control being typed in.
    connect(dataSet, &data::ClientDataSet::recordUpdated, this, [this](int row) {
        if (!m_updating && m_dataSet && row == m_dataSet->currentRow())
            refresh();
    });
    connect(dataSet, &data::DataSet::stateChanged, this, [this] { refresh(); });
    // Puts pending texts into the fields while the record can still take them.
    connect(dataSet, &data::ClientDataSet::aboutToPost, this, [this] { updateRecord(); });
}

// The widgets may outlive the binding. One connection of a table has the view as its context, so
// it would stay alive if it were not cut here.
DataBinding::~DataBinding()
{
    for (Link *l : m_links) {
        for (const auto &c : l->connections)
            disconnect(c);
        delete l;
    }
}

void DataBinding::setReadOnly(bool on)
{
    m_readOnly = on;
    for (Link *l : m_links)
        applyReadOnly(*l);
}

void DataBinding::add(Link link)
{
    auto *l = new Link(std::move(link));
    m_links << l;
    // A destroyed widget takes its link with it, so the list keeps no entry for it.
    l->connections << connect(l->widget, &QObject::destroyed, this, [this, l] {
        m_links.removeOne(l);
        for (const auto &c : l->connections)
            disconnect(c);
        delete l;
    });
    // The first fill happens before bind() connects the widget's own signals, so it does not count
    // as input.
    refreshLink(*l);
}

void DataBinding::bind(QLineEdit *edit, const QString &fieldName)
{
    Link l{Link::LineEdit, edit, fieldName, {}, {}, false, false, nullptr, {}};
    add(std::move(l));
    Link *link = m_links.last();
    // textEdited comes only from the user's typing, not from setText(). Without force, text fields
    // are written at each keystroke and other types wait.
    link->connections << connect(edit, &QLineEdit::textEdited, this, [this, link] {
        link->dirty = true;
        writeFromWidget(*link, false);
    });
    link->connections << connect(edit, &QLineEdit::editingFinished, this, [this, link, edit] {
        // If "abc" was refused for a number, leaving the edit again with "abc" stays silent, while
        // "12" is tried.
        if (link->dirty && (link->refused.isNull() || edit->text() != link->refused))
            writeFromWidget(*link, true);
    });
}

void DataBinding::bind(QCheckBox *box, const QString &fieldName, const QString &checkedValue,
                       const QString &uncheckedValue)
{
    Link l{Link::CheckBox, box, fieldName, checkedValue, uncheckedValue, false, false, nullptr, {}};
    add(std::move(l));
    Link *link = m_links.last();
    // toggled also comes when code changes the box; refreshLink() blocks the signal for its own
    // changes, so those do not come back as input.
    link->connections << connect(box, &QCheckBox::toggled, this, [this, link] {
        link->dirty = true;
        writeFromWidget(*link, true);
    });
}

void DataBinding::bind(QComboBox *combo, const QString &fieldName, bool useItemData)
{
    Link l{Link::ComboBox, combo, fieldName, {}, {}, useItemData, false, nullptr, {}};
    add(std::move(l));
    Link *link = m_links.last();
    link->connections << connect(combo, &QComboBox::activated, this, [this, link] {
        link->dirty = true;
        writeFromWidget(*link, true);
    });
    // Covers text typed into an editable combo box. Changes made during a refresh or a write are
    // not input and must not mark the link dirty.
    link->connections << connect(combo, &QComboBox::editTextChanged, this, [this, link] {
        if (m_updating)
            return;
        link->dirty = true;
        writeFromWidget(*link, true);
    });
}

void DataBinding::bind(QPlainTextEdit *edit, const QString &fieldName)
{
    Link l{Link::PlainText, edit, fieldName, {}, {}, false, false, nullptr, {}};
    add(std::move(l));
    Link *link = m_links.last();
    // This signal comes for changes by code as well as by typing, hence the test of m_updating.
    link->connections << connect(edit, &QPlainTextEdit::textChanged, this, [this, link] {
        if (m_updating)
            return;
        link->dirty = true;
        writeFromWidget(*link, true);
    });
}

void DataBinding::bind(QTextEdit *edit, const QString &fieldName)
{
    Link l{Link::RichText, edit, fieldName, {}, {}, false, false, nullptr, {}};
    add(std::move(l));
    Link *link = m_links.last();
    link->connections << connect(edit, &QTextEdit::textChanged, this, [this, link] {
        if (m_updating)
            return;
        link->dirty = true;
        writeFromWidget(*link, true);
    });
}

void DataBinding::bind(QTableView *view, data::DataSetModel *model)
{
    // Must come before the selection model is used below, because setModel() gives the view a new
    // one.
    if (view->model() != model)
        view->setModel(model);
    Link l{Link::Table, view, QString(), {}, {}, false, false, model, {}};
    add(std::move(l));
    Link *link = m_links.last();
    link->connections << connect(model, &data::DataSetModel::currentRowChanged, view, [view, model](int row) {
        if (!view->selectionModel() || row < 0)
            return;
        const QModelIndex current = view->selectionModel()->currentIndex();
        // Stops the circle in which view and model keep reporting the same row to each other.
        if (current.row() == row)
            return;
        // The column is kept, so a move to another record does not throw the user back to the
        // first column.
        const QModelIndex target = model->index(row, current.isValid() ? current.column() : 0);
        view->selectionModel()->setCurrentIndex(target,
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    link->connections << connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                 [model](const QModelIndex &current) {
                                     // An invalid index means the view has no current row, and the
                                     // model's row is then left alone.
                                     if (current.isValid())
                                         model->setCurrentRow(current.row());
                                 });
}

// Removes the first link found for the widget; one bound twice keeps its other link.
void DataBinding::unbind(QWidget *widget)
{
    for (Link *l : m_links) {
        if (l->widget == widget) {
            m_links.removeOne(l);
            for (const auto &c : l->connections)
                disconnect(c);
            delete l;
            // Leaving at once matters, as the list being walked has just changed.
            return;
        }
    }
}

void DataBinding::refresh()
{
    if (m_updating)
        return;
    for (Link *l : m_links)
        refreshLink(*l);
}

// Forces even half-typed values into their fields. An error is not caught here, so the links after
// the refused one are not written.
void DataBinding::updateRecord()
{
    for (Link *l : m_links)
        if (l->dirty)
            writeLink(*l, true);
}

void DataBinding::applyReadOnly(Link &link)
{
    if (!link.widget || link.kind == Link::Table)
        return;
    // Without an active data set everything is locked. Otherwise the field must exist, be writable
    // and be of kind Data.
    bool ro = m_readOnly || !m_dataSet || !m_dataSet->isActive();
    if (!ro) {
        const data::Field *f = m_dataSet->findField(link.fieldName);
        ro = !f || f->readOnly() || f->kind() != data::FieldKind::Data;
        // With automatic editing off, input is locked until the data set is put into edit or
        // insert by other means.
        if (!ro && !m_autoEdit && m_dataSet->state() == DataSetState::Browse)
            ro = true;
    }
    switch (link.kind) {
    case Link::LineEdit:
        static_cast<QLineEdit *>(link.widget.data())->setReadOnly(ro);
        break;
    case Link::PlainText:
        static_cast<QPlainTextEdit *>(link.widget.data())->setReadOnly(ro);
        break;
    case Link::RichText:
        static_cast<QTextEdit *>(link.widget.data())->setReadOnly(ro);
        break;
    case Link::CheckBox:
    case Link::ComboBox:
        // Check boxes and combo boxes have no read-only mode, so they are disabled instead.
        link.widget->setEnabled(!ro);
        break;
    case Link::Table:
        break;
    }
}

void DataBinding::refreshLink(Link &link)
{
    if (!link.widget)
        return;
    applyReadOnly(link);
    const bool editing =
        m_dataSet && (m_dataSet->state() == DataSetState::Edit || m_dataSet->state() == DataSetState::Insert);
    // Applies only while editing: once the data set is back in browse, for instance after a
    // cancel, leftover text is replaced by the field's value.
    if (link.dirty && editing)
        return; // keep what the user is typing
    if (link.kind == Link::Table) {
        const int row = link.model->currentRow();
        auto *view = static_cast<QTableView *>(link.widget.data());
        if (row >= 0 && view->selectionModel() && view->selectionModel()->currentIndex().row() != row)
            view->selectionModel()->setCurrentIndex(link.model->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    QString text;
    bool checked = false;
    QVariant value;
    // With no record or no such field, the starting values remain: an empty text and an unchecked
    // box.
    if (m_dataSet && m_dataSet->isActive() && !m_dataSet->isEmpty()) {
        if (const data::Field *f = m_dataSet->findField(link.fieldName)) {
            text = f->displayText();
            value = f->value();
            if (link.kind == Link::CheckBox) {
                // A Boolean field without a checked value is read directly. Otherwise the text
                // decides: with "S" as checked value, "N" and null both leave the box unchecked.
                if (f->dataType() == FieldType::Boolean && link.checkedValue.isEmpty())
                    checked = f->asBoolean();
                else
                    checked = !f->isNull() && f->asString() == link.checkedValue;
            }
            if (link.kind == Link::PlainText || link.kind == Link::RichText || link.kind == Link::LineEdit)
                text = f->asString();
            // A line edit shows the formatted text only in browse; while editing it holds the
            // plain value, which can be written back.
            if (link.kind == Link::LineEdit && f->displayFormatter && m_dataSet->state() == DataSetState::Browse)
                text = f->displayText();
        }
    }
    // The earlier value is put back at the end, not simply false, so a nested call does not lift
    // the guard of an outer one.
    const bool saved = m_updating;
    m_updating = true;
    const QSignalBlocker block(link.widget);
    switch (link.kind) {
    case Link::LineEdit:
        static_cast<QLineEdit *>(link.widget.data())->setText(text);
        break;
    case Link::CheckBox:
        static_cast<QCheckBox *>(link.widget.data())->setChecked(checked);
        break;
    case Link::ComboBox: {
        auto *combo = static_cast<QComboBox *>(link.widget.data());
        // A value missing from the list is shown as text in an editable combo box; a fixed one
        // shows no selection.
        const int i = link.useItemData ? combo->findData(value) : combo->findText(text);
        if (i >= 0)
            combo->setCurrentIndex(i);
        else if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(-1);
        break;
    }
    case Link::PlainText:
        static_cast<QPlainTextEdit *>(link.widget.data())->setPlainText(text);
        break;
    case Link::RichText:
        static_cast<QTextEdit *>(link.widget.data())->setPlainText(text);
        break;
    case Link::Table:
        break;
    }
    link.dirty = false;
    m_updating = saved;
}

void DataBinding::writeLink(Link &link, bool force)
{
    if (m_updating || !link.widget || !m_dataSet || !m_dataSet->isActive())
        return;
    data::Field *f = m_dataSet->findField(link.fieldName);
    // The link stays dirty when it returns here, since nothing reached the field.
    if (!f || m_readOnly || f->readOnly())
        return;
    const bool saved = m_updating;
    m_updating = true;
    try {
        if (m_dataSet->state() == DataSetState::Browse) {
            if (!m_autoEdit) {
                // This early return has to restore the flag itself, or later refreshes and writes
                // would be ignored.
                m_updating = saved;
                return;
            }
            // edit() changes the state and so calls refresh(); with m_updating already set, that
            // call returns and the new input is not overwritten by the old value.
            m_dataSet->edit();
        }
        switch (link.kind) {
        case Link::LineEdit: {
            const QString text = static_cast<QLineEdit *>(link.widget.data())->text();
            // Texts are written as typed; other types when the edit is left
            // (or the record posted), so that half-typed dates do not fail.
            const bool text_field = data::isTextType(f->dataType()) || f->dataType() == FieldType::Memo;
            if (text_field || force) {
                f->setAsString(text);
                link.dirty = false;
                // Makes the string null again, so the next refusal is reported even for the same
                // text.
                link.refused.clear();
            }
            break;
        }
        case Link::CheckBox: {
            const bool on = static_cast<QCheckBox *>(link.widget.data())->isChecked();
            if (f->dataType() == FieldType::Boolean && link.checkedValue.isEmpty())
                f->setAsBoolean(on);
            else
                f->setAsString(on ? link.checkedValue : link.uncheckedValue);
            link.dirty = false;
            break;
        }
        case Link::ComboBox: {
            auto *combo = static_cast<QComboBox *>(link.widget.data());
            if (link.useItemData)
                f->setValue(combo->currentData());
            else
                f->setAsString(combo->currentText());
            link.dirty = false;
            break;
        }
        case Link::PlainText:
            f->setAsString(static_cast<QPlainTextEdit *>(link.widget.data())->toPlainText());
            link.dirty = false;
            break;
        case Link::RichText:
            // Only the plain text reaches the field; formatting in the editor is not stored.
            f->setAsString(static_cast<QTextEdit *>(link.widget.data())->toPlainText());
            link.dirty = false;
            break;
        case Link::Table:
            break;
        }
    } catch (...) {
        // Without this the binding would stay blocked after one refused value. The link is still
        // dirty, because the field threw before the mark was cleared, so the post tries it again.
        m_updating = saved;
        throw;
    }
    m_updating = saved;
}

} // namespace kvo
