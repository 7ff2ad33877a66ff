/*
 * Keeps a control in step with one field of a DataSource's dataset. On each dataset event it
 * either writes the user's pending value through onWriteBack or shows the field again through
 * onRefresh. modified_ marks a value that is in the control but not yet in the field. userChanged
 * sets it after Edit has started, a successful writeBack clears it, and reset clears it whenever
 * the field is shown again.
 */
#include "platform/widgets/field_link.h"

#include "platform/widgets/guarded.h"

namespace widgets {

FieldLink::FieldLink(QObject* owner) : QObject(owner) {}

void FieldLink::setDataSource(DataSource* source)
{
    // Disconnecting the old source stops its events from reaching this link.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &DataSource::dataEvent, this, &FieldLink::dataEvent);
    reset();
}

void FieldLink::setFieldName(const QString& name)
{
    fieldName_ = name;
    reset();
}

db::Field* FieldLink::field() const
{
    if (!source_ || !source_->active() || fieldName_.isEmpty())
        return nullptr;
    return source_->dataSet()->findField(fieldName_);
}

bool FieldLink::active() const { return field() != nullptr; }

bool FieldLink::canModify() const
{
    db::Field* f = field();
    return f && !f->readOnly && f->kind() == db::FieldKind::Data;
}

bool FieldLink::beginChange()
{
    if (!canModify())
        return false;
    bool ok = false;
    // If the guarded call does not complete, ok stays false.
    RunGuarded([&] { ok = source_->edit(); });
    return ok;
}

bool FieldLink::userChanged()
{
    if (!modified_ && !beginChange()) {
        reset();
        return false;
    }
    modified_ = true;
    return true;
}

void FieldLink::writeBack()
{
    db::Field* f = field();
    if (!f || !modified_ || !onWriteBack)
        return;
    // While writing_ is set, a RowChanged caused by the write refreshes the control without
    // clearing modified_.
    writing_ = true;
    try {
        onWriteBack(*f);
    } catch (...) {
        // The flag is cleared before rethrowing, and modified_ stays true, so the typed value
        // remains pending after a failed write.
        writing_ = false;
        throw;
    }
    writing_ = false;
    modified_ = false;
}

bool FieldLink::commit()
{
    if (!modified_)
        return true;
    return RunGuarded([this] { writeBack(); });
}

void FieldLink::reset()
{
    modified_ = false;
    if (onRefresh)
        onRefresh();
}

void FieldLink::dataEvent(db::DataEvent event, db::Field* field)
{
    switch (event) {
    case db::DataEvent::UpdateRecord:
        writeBack(); // an error here stops the post that asked for it
        break;
    case db::DataEvent::RowChanged:
        // Another field's change leaves what the user is typing here alone.
        if (modified_ && field && field->fieldName().compare(fieldName_, Qt::CaseInsensitive) != 0)
            break;
        if (!writing_)
            reset();
        else if (onRefresh)
            onRefresh();
        break;
    case db::DataEvent::StateChanged:
        // Edit and Insert keep the pending value. Any other state shows the field again.
        if (source_ && (source_->state() == db::DataSetState::Edit || source_->state() == db::DataSetState::Insert)) {
            // Entering Edit keeps what the user typed; entering Insert shows the new row.
            if (source_->state() == db::DataSetState::Insert && !modified_ && onRefresh)
                onRefresh();
            break;
        }
        reset();
        break;
    case db::DataEvent::RowsAppended:
        break; // the current row stays as it is
    default:
        reset();
        break;
    }
}

} // namespace widgets
