/*
 * Binds a nullable date picker to one dataset field through a FieldLink: the setters forward to
 * the link, refresh() shows the field's date, and Enter or leaving the box writes it back.
 */
#pragma once
// Data-aware nullable date picker: an empty box stores NULL.
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/field_link.h"

namespace widgets {

class DBDateTimePicker : public DateTimePicker {
    Q_OBJECT
public:
    explicit DBDateTimePicker(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& name) { link_->setFieldName(name); }
    QString dataField() const { return link_->fieldName(); }
    FieldLink& link() { return *link_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void refresh();
    FieldLink* link_;
    // True while refresh() sets the date, so the change this causes is not taken as the user's
    // edit.
    bool refreshing_ = false;
};

} // namespace widgets
