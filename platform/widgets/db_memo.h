#pragma once
// Data-aware multi-line text: DBMemo keeps plain text; DBRichEdit keeps formatted text
// (stored as HTML; a field holding plain text is shown as it is).
#include "platform/widgets/field_link.h"

#include <QTextEdit>

namespace widgets {

class DBMemo : public QTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr, bool rich = false);

    void setDataSource(DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& name) { link_->setFieldName(name); }
    QString dataField() const { return link_->fieldName(); }
    FieldLink& link() { return *link_; }
    bool isRich() const { return rich_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void refresh();
    FieldLink* link_;
    bool rich_;
    bool refreshing_ = false;
};

class DBRichEdit : public DBMemo {
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget* parent = nullptr) : DBMemo(parent, true) {}
};

} // namespace widgets
