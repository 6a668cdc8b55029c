#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <exception>
#include <functional>

namespace kvo {

/// What a data-aware control needs of the data source it is bound to: the
/// dataset's state, the fields of the current record by name, putting the
/// record into edit mode, and a call before every post so that a control
/// holding a typed change writes it first. The data layer's binding of a
/// data source to its dataset implements it.
class DataSourceLink : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DataSourceLink() override;

    /// The dataset is open.
    virtual bool isActive() const = 0;
    /// The current record is being edited or inserted.
    virtual bool isEditing() const = 0;
    /// The data source puts the record into edit mode when a control starts
    /// changing it.
    virtual bool autoEdit() const = 0;
    /// Puts the current record into edit mode (when the data source edits
    /// automatically or the record already is in edit mode); true when the
    /// record is being edited afterwards.
    virtual bool edit() = 0;

    virtual bool hasField(const QString &field) const = 0;
    /// The field's value on the current record; a null QVariant when null.
    virtual QVariant fieldValue(const QString &field) const = 0;
    /// The field refuses changes (read-only or calculated).
    virtual bool fieldReadOnly(const QString &field) const = 0;
    virtual Qt::Alignment fieldAlignment(const QString &) const { return Qt::AlignLeft; }
    /// Writes the field of the current record (a null QVariant clears it).
    /// Throws the dataset's error when the value is refused.
    virtual void setFieldValue(const QString &field, const QVariant &value) = 0;

    /// Registers a control's writer, called by updateControls() while the
    /// control lives. The writer returns false to abandon the post.
    void addUpdater(QObject *control, std::function<bool()> writer);
    void removeUpdater(QObject *control);
    /// Lets every control write its pending change; false when one refused
    /// (the post does not go on). The data source calls it before posting.
    bool updateControls();

signals:
    /// The record moved, the dataset was opened or closed, or a field of the
    /// current record changed.
    void dataChanged();
    /// One field of the current record changed: only the controls bound to
    /// it show it again, the others keep what was typed into them.
    void fieldChanged(const QString &field);
    /// The record entered or left edit or insert mode.
    void stateChanged();

private:
    struct Updater
    {
        QPointer<QObject> control;
        std::function<bool()> writer;
    };
    QList<Updater> m_updaters;
};

/// Where the data-aware controls send an error that the dataset raised while
/// they wrote a field. By default it is shown as an error box through the
/// message service; the program routes it to its exception handler.
void setDataErrorHandler(std::function<void(const std::exception &)> handler);
void handleDataError(const std::exception &error);

} // namespace kvo
