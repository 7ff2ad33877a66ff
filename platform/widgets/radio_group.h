#pragma once
// A framed group of radio buttons laid out in columns, chosen by index (-1: none).
// Optionally data-aware: the chosen item stores its value (or its index when no values
// are given) into a field, and follows the field.
#include "platform/widgets/field_link.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QGridLayout;

namespace widgets {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& caption = {}, QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    QStringList items() const { return items_; }
    void setColumns(int columns);
    int itemIndex() const { return buttons_->checkedId(); }
    void setItemIndex(int index); // by code: no click is reported
    // What a user's click on an item does.
    void clickItem(int index);

    void setDataSource(DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& name) { link_->setFieldName(name); }
    FieldLink& link() { return *link_; }
    // Stored value per item ("0", "1", "2" by default: the index).
    void setValues(const QStringList& values);

signals:
    void clicked(int index);
    void changed(int index);

private:
    void layoutItems();
    void refresh();
    QString valueOf(int index) const;
    QStringList items_;
    QStringList values_;
    int columns_ = 1;
    QButtonGroup* buttons_;
    QGridLayout* grid_;
    FieldLink* link_;
    bool refreshing_ = false;
};

} // namespace widgets
