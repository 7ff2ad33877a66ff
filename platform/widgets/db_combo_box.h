#pragma once
// Data-aware combo boxes.
// DBComboBox: a list of display texts each with the value it stores ("Activ" stores
// "1"); with setEditable(true) any typed text is stored as typed.
// DBLookupCombo: lists the rows of another dataset by a display field and stores the
// chosen row's key field.
#include "platform/widgets/field_link.h"

#include <QComboBox>
#include <QPointer>

namespace widgets {

class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& name) { link_->setFieldName(name); }
    QString dataField() const { return link_->fieldName(); }
    FieldLink& link() { return *link_; }

    // Items as "display" or "display<TAB>stored".
    void setItemList(const QStringList& items);
    void addPair(const QString& display, const QString& stored);
    // The stored value of the current choice (the typed text when editable).
    QString storedValue() const;
    // Chooses by stored value, as the user would.
    void chooseStored(const QString& stored);

signals:
    // The user left the box (after its value went into the field).
    void exited();

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refresh();
    void userChanged();
    FieldLink* link_;
    bool refreshing_ = false;
};

class DBLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_->setDataSource(source); }
    void setDataField(const QString& name) { link_->setFieldName(name); }
    FieldLink& link() { return *link_; }
    // Where the list comes from: its key (stored) and the field shown.
    void setLookup(DataSource* list, const QString& keyField, const QString& displayField);
    QVariant keyValue() const { return currentData(); }
    void chooseKey(const QVariant& key);

private:
    void reload();
    void refresh();
    FieldLink* link_;
    QPointer<DataSource> list_;
    QString keyField_, displayField_;
    bool refreshing_ = false;
};

} // namespace widgets
