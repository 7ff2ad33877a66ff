/*
 * Ties a check box to a field through FieldLink. refresh sets the tick from the field, and a click
 * goes through nextCheckState, which asks the link to begin a change, toggles, marks the field
 * modified and commits. The write-back stores true/false in a Boolean field, or otherwise one of
 * the two value texts.
 */
#include "platform/widgets/db_check_box.h"

#include "platform/widgets/guarded.h"

namespace widgets {

DBCheckBox::DBCheckBox(QWidget* parent) : DBCheckBox(QString(), parent) {}

DBCheckBox::DBCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent), link_(new FieldLink(this))
{
    link_->onRefresh = [this] { refresh(); };
    link_->onWriteBack = [this](db::Field& f) {
        if (f.dataType() == db::FieldType::Boolean)
            f.setAsBoolean(isChecked());
        else
            f.setAsString(isChecked() ? valueChecked : valueUnchecked);
    };
}

void DBCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    valueChecked = checked;
    valueUnchecked = unchecked;
    // Re-reads the field so the tick follows the new texts.
    refresh();
}

bool DBCheckBox::IsTicked(const QVariant& value, const QString& valueChecked)
{
    if (value.isNull() || !value.isValid())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    // "True;Yes": several texts may count as ticked.
    for (const QString& v : valueChecked.split(QLatin1Char(';')))
        if (text.compare(v.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    // A number field against word values ("True", "Da"): any non-zero number is ticked.
    bool isNumber = false, checkedIsNumber = false;
    const double n = text.toDouble(&isNumber);
    // Numbers count only when valueChecked is not numeric itself; with valueChecked "1", a text
    // "2" stays unticked because it did not match above.
    valueChecked.toDouble(&checkedIsNumber);
    return isNumber && !checkedIsNumber && n != 0;
}

void DBCheckBox::refresh()
{
    db::Field* f = link_->field();
    // Blocks toggled signals, so showing the field's value is not taken as a user click.
    QSignalBlocker quiet(this);
    if (!f) {
        setChecked(false);
        return;
    }
    if (f->dataType() == db::FieldType::Boolean)
        setChecked(f->asBoolean());
    else
        setChecked(IsTicked(f->value(), valueChecked));
}

void DBCheckBox::nextCheckState()
{
    // When beginChange refuses, the base toggle is skipped and the tick stays.
    if (readOnly_ || !link_->beginChange())
        return;
    QCheckBox::nextCheckState();
    link_->setModified();
    // A click is a complete change: it goes into the field at once.
    link_->commit();
}

} // namespace widgets
