/*
 * Keeps a QButtonGroup of radio buttons, rebuilt in a grid whenever the items or the column count
 * change, with button ids equal to item indexes. Through the FieldLink a user click writes the
 * chosen item's value into the field, and refresh goes the other way, checking the item whose
 * value matches the field. refreshing_ is set while setItemIndex runs, and the click handler
 * returns early while it is set.
 */
#include "platform/widgets/radio_group.h"

#include <QGridLayout>
#include <QRadioButton>

namespace widgets {

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), grid_(new QGridLayout(this)),
      link_(new FieldLink(this))
{
    buttons_->setExclusive(true);
    link_->onRefresh = [this] { refresh(); };
    // Clears the field when no item is checked, otherwise stores the checked item's value.
    link_->onWriteBack = [this](db::Field& f) {
        if (itemIndex() < 0)
            f.clear();
        else
            f.setAsString(valueOf(itemIndex()));
    };
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (refreshing_)
            return;
        // Without a data source or a field name a click is reported at once, with nothing written.
        if (!link_->dataSource() || link_->fieldName().isEmpty()) {
            emit clicked(id);
            emit changed(id);
            return;
        }
        if (!link_->beginChange()) {
            refresh(); // the data cannot change: the old choice comes back
            return;
        }
        // Clicks are reported only after the change has been committed.
        link_->setModified();
        link_->commit();
        emit clicked(id);
        emit changed(id);
    });
}

void RadioGroup::setItems(const QStringList& items)
{
    items_ = items;
    layoutItems();
}

void RadioGroup::setColumns(int columns)
{
    columns_ = std::max(1, columns);
    layoutItems();
}

void RadioGroup::setValues(const QStringList& values)
{
    values_ = values;
    refresh();
}

QString RadioGroup::valueOf(int index) const
{
    // Without a value for that index the index itself is stored: with values {"A","B"}, item 2
    // gives "2".
    return index < values_.size() ? values_[index] : QString::number(index);
}

void RadioGroup::layoutItems()
{
    // Ids equal item indexes, so the old choice is restored to the same position; if that item is
    // gone, the out-of-range index clears all buttons.
    const int chosen = itemIndex();
    for (QAbstractButton* b : buttons_->buttons()) {
        buttons_->removeButton(b);
        delete b;
    }
    // Items fill columns top to bottom: 5 items in 2 columns give 3 per column, so item 3 goes to
    // row 0, column 1.
    const int perColumn = (int(items_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(items_[i], this);
        buttons_->addButton(b, i);
        grid_->addWidget(b, perColumn ? i % perColumn : i, perColumn ? i / perColumn : 0);
    }
    setItemIndex(chosen);
}

void RadioGroup::setItemIndex(int index)
{
    refreshing_ = true;
    // -1 or any out-of-range index unchecks every button.
    if (index < 0 || index >= items_.size()) {
        // Exclusive groups do not let the last button go; clearing needs a pause in that.
        buttons_->setExclusive(false);
        for (QAbstractButton* b : buttons_->buttons())
            b->setChecked(false);
        buttons_->setExclusive(true);
    } else if (QAbstractButton* b = buttons_->button(index); b && !b->isChecked()) {
        // changed is emitted only when a different button becomes checked.
        b->setChecked(true);
        emit changed(index);
    }
    refreshing_ = false;
}

void RadioGroup::clickItem(int index)
{
    if (QAbstractButton* b = buttons_->button(index); b && b->isEnabled())
        b->click();
}

void RadioGroup::refresh()
{
    db::Field* f = link_->field();
    if (!f) {
        // Without a data source the check is left as it is; with one but no field it is cleared.
        if (link_->dataSource())
            setItemIndex(-1);
        return;
    }
    const QString value = f->asString();
    int index = -1;
    // The match ignores case; with duplicate values the last matching item wins, and a null field
    // gives -1.
    for (int i = 0; i < items_.size(); ++i)
        if (valueOf(i).compare(value, Qt::CaseInsensitive) == 0)
            index = i;
    setItemIndex(f->isNull() ? -1 : index);
}

} // namespace widgets
