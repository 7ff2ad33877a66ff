#pragma once
// Data-aware one-line edit: shows the field's display text, its edit text while it has
// the focus, and writes what was typed when the user leaves it, presses Enter, or the
// dataset posts. Escape brings the field's value back.
#include "platform/widgets/field_link.h"

#include <QLineEdit>

namespace widgets {

class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_->setDataSource(source); }
    DataSource* dataSource() const { return link_->dataSource(); }
    void setDataField(const QString& name) { link_->setFieldName(name); }
    QString dataField() const { return link_->fieldName(); }
    db::Field* field() const { return link_->field(); }
    FieldLink& link() { return *link_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void refresh();
    FieldLink* link_;
};

} // namespace widgets
