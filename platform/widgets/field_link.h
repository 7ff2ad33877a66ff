#pragma once
// FieldLink: what a data-aware control keeps to follow one field of a DataSource.
// The control says how to show the field (onRefresh) and how to write what the user
// typed (onWriteBack); the link calls them on the dataset's events: a scroll, a change
// of values or state refreshes; the dataset's call for pending edits before a post
// writes back.
#include "platform/widgets/data_source.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace widgets {

class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* owner);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }

    // The linked field; null while the dataset is closed or lacks the field.
    db::Field* field() const;
    bool active() const;
    // Whether the user may change the field now (before any Edit is started).
    bool canModify() const;
    // Called when the user starts changing the value: starts Edit when needed.
    // False (and the control should undo the keystroke) when the data cannot change.
    bool beginChange();
    // The user changed the control's value: the first change starts Edit and marks the
    // control modified. When the data cannot change the field's value shows again and
    // the result is false; otherwise the control commits when its change is complete.
    bool userChanged();
    // The control's value differs from the field's.
    void setModified() { modified_ = true; }
    bool modified() const { return modified_; }
    // Writes a pending change now (when the user leaves the control or presses Enter).
    // An error goes to the error box and the value stays for the user to correct;
    // returns false then.
    bool commit();
    // Shows the field's value again, dropping what was typed.
    void reset();

    std::function<void()> onRefresh;
    std::function<void(db::Field&)> onWriteBack;

private:
    void dataEvent(db::DataEvent event, db::Field* field);
    void writeBack();
    QPointer<DataSource> source_;
    QString fieldName_;
    bool modified_ = false;
    bool writing_ = false;
};

} // namespace widgets
