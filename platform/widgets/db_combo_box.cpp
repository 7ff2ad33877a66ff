/*
 * Holds two data-aware combo boxes built on FieldLink. DBComboBox keeps the stored value in each
 * item's data, selects by a case-insensitive match of the field text, and writes back the chosen
 * item's data or, when editable, the typed text. A list choice commits at once, while typed text
 * commits on Enter or on focus loss. DBLookupCombo fills its items from another DataSource's key
 * and display fields, reloads when that source opens, changes or closes, and writes the chosen key
 * into the field. Both use refreshing_ and signal blockers so that filling or reselecting is not
 * taken as a user choice.
 */
#include "platform/widgets/db_combo_box.h"

#include "platform/widgets/dataset_rows.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace widgets {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), link_(new FieldLink(this))
{
    link_->onRefresh = [this] { refresh(); };
    link_->onWriteBack = [this](db::Field& f) {
        const QString v = storedValue();
        // An empty value goes to the field through clear() rather than as an empty string.
        if (v.isEmpty())
            f.clear();
        else
            f.setAsString(v);
    };
    setInsertPolicy(QComboBox::NoInsert); // typed text goes to the field, not into the list
    connect(this, &QComboBox::activated, this, [this] { userChanged(); });
}

void DBComboBox::setItemList(const QStringList& items)
{
    QSignalBlocker quiet(this);
    clear();
    for (const QString& item : items) {
        // A tab splits the shown text from the stored value: "Yes\t1" shows Yes and stores 1.
        // Without a tab, both are the item text.
        const int tab = int(item.indexOf(QLatin1Char('\t')));
        if (tab < 0)
            addItem(item, item);
        else
            addItem(item.left(tab), item.mid(tab + 1));
    }
    refresh();
}

void DBComboBox::addPair(const QString& display, const QString& stored)
{
    QSignalBlocker quiet(this);
    addItem(display, stored);
    refresh();
}

QString DBComboBox::storedValue() const
{
    if (isEditable()) {
        // Typed text that matches an item case-insensitively stores that item's data; otherwise
        // the text itself is stored.
        const int i = findText(currentText(), Qt::MatchFixedString);
        return i >= 0 && itemData(i).isValid() ? itemData(i).toString() : currentText();
    }
    return currentIndex() >= 0 ? currentData().toString() : QString();
}

void DBComboBox::chooseStored(const QString& stored)
{
    const int i = findData(stored);
    // A value not in a fixed list is ignored; an editable box shows it as text.
    if (i < 0 && !isEditable())
        return;
    // A change is begun only when none is already open.
    if (!link_->modified() && !link_->beginChange())
        return;
    if (i >= 0)
        setCurrentIndex(i);
    else
        setEditText(stored);
    userChanged();
}

void DBComboBox::refresh()
{
    refreshing_ = true;
    QSignalBlocker quiet(this);
    db::Field* f = link_->field();
    const QString value = f ? f->asString() : QString();
    int i = -1;
    for (int k = 0; k < count(); ++k)
        if (itemData(k).toString().compare(value, Qt::CaseInsensitive) == 0) {
            i = k;
            break;
        }
    // -1 leaves nothing selected when no item matches; an editable box then shows the raw field
    // text.
    setCurrentIndex(i);
    if (isEditable() && i < 0)
        setEditText(value);
    refreshing_ = false;
}

void DBComboBox::userChanged()
{
    // Ends here if the link refuses the change; only fixed lists commit now, while typed text
    // waits for Enter or focus loss.
    if (refreshing_ || !link_->userChanged())
        return;
    if (!isEditable())
        link_->commit(); // a choice from the list is complete at once
}

void DBComboBox::keyPressEvent(QKeyEvent* e)
{
    // Only printable keys in an editable box count as typing, and they open a change before the
    // text changes. A refused change swallows the key.
    const bool typing = isEditable() && !e->text().isEmpty() && e->text().at(0).isPrint();
    if (typing && !link_->modified()) {
        if (!link_->beginChange())
            return;
    }
    QComboBox::keyPressEvent(e);
    if (typing)
        link_->setModified();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        link_->commit();
}

void DBComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // Commits even when the box's own popup takes the focus; only exited is withheld then.
    link_->commit();
    // A drop-down list taking the focus is not the user leaving the box.
    if (e->reason() != Qt::PopupFocusReason)
        emit exited();
}

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent), link_(new FieldLink(this))
{
    link_->onRefresh = [this] { refresh(); };
    link_->onWriteBack = [this](db::Field& f) { f.setValue(currentData()); };
    connect(this, &QComboBox::activated, this, [this] {
        if (refreshing_)
            return;
        // A refused change reselects the field's item, undoing the pick.
        if (!link_->beginChange()) {
            refresh();
            return;
        }
        link_->setModified();
        link_->commit();
    });
}

void DBLookupCombo::setLookup(DataSource* list, const QString& keyField, const QString& displayField)
{
    // Drops the old source's connections, so it no longer reloads this box.
    if (list_)
        disconnect(list_, nullptr, this, nullptr);
    list_ = list;
    keyField_ = keyField;
    displayField_ = displayField;
    if (list_)
        connect(list_, &DataSource::dataEvent, this, [this](db::DataEvent e, db::Field*) {
            if (e == db::DataEvent::Opened || e == db::DataEvent::DataChanged || e == db::DataEvent::Closed)
                reload();
        });
    reload();
}

void DBLookupCombo::reload()
{
    // Cleared before refresh, which sets and clears it again itself.
    refreshing_ = true;
    {
        QSignalBlocker quiet(this);
        clear();
        if (list_ && list_->active()) {
            db::DataSet& ds = *list_->dataSet();
            db::Field* key = ds.findField(keyField_);
            db::Field* shown = ds.findField(displayField_);
            // A missing key or display field leaves the list empty.
            if (key && shown)
                for (int r = 0; r < ds.recordCount(); ++r)
                    addItem(RowDisplayText(ds, r, *shown), RowValue(ds, r, *key));
        }
    }
    refreshing_ = false;
    refresh();
}

void DBLookupCombo::chooseKey(const QVariant& key)
{
    const int i = findData(key);
    // An unknown key or a refused change leaves the box and field as they were.
    if (i < 0 || !link_->beginChange())
        return;
    setCurrentIndex(i);
    link_->setModified();
    link_->commit();
}

void DBLookupCombo::refresh()
{
    refreshing_ = true;
    QSignalBlocker quiet(this);
    db::Field* f = link_->field();
    int found = -1;
    if (f && !f->isNull())
        for (int k = 0; k < count(); ++k)
            if (itemData(k).toString() == f->value().toString()) {
                found = k;
                break;
            }
    setCurrentIndex(found);
    refreshing_ = false;
}

} // namespace widgets
