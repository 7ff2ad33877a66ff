/*
 * Builds a scrollable grid of label/editor pairs for fields of the data source's open dataset,
 * choosing a data-aware editor per field by pick list or field type. Every setter ends in rebuild,
 * which replaces the whole body and its editors, then, when the source is active, resolves the
 * field entries and lays them out column by column. Editors and labels are kept in maps keyed by
 * the lowercase field name, so lookups ignore case. While the dataset is not open, the source's
 * Opened or DataChanged event triggers the build once.
 */
#include "platform/widgets/record_view_panel.h"

#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_date_time_picker.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_memo.h"

#include <QGridLayout>
#include <QLabel>

namespace widgets {

RecordViewPanel::RecordViewPanel(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false); // the panel takes its container's background
}

void RecordViewPanel::setDataSource(DataSource* source)
{
    // Drops every connection from the previous source to this panel, so a source set again does
    // not deliver each event twice.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    // built_ limits this to the first build; later events do not recreate editors that are already
    // bound.
    if (source_)
        connect(source_, &DataSource::dataEvent, this, [this](db::DataEvent e, db::Field*) {
            // Editors are made once the dataset's fields are known.
            if ((e == db::DataEvent::Opened || e == db::DataEvent::DataChanged) && !built_)
                rebuild();
        });
    rebuild();
}

void RecordViewPanel::setFields(const QStringList& entries)
{
    entries_ = entries;
    rebuild();
}

void RecordViewPanel::setColumnCount(int columns)
{
    columns_ = std::max(1, columns);
    rebuild();
}

void RecordViewPanel::setPickList(const QString& fieldName, const QStringList& values)
{
    // Keys are lowercased to match the lookup in makeEditor, so the case of the field name does
    // not matter.
    pickLists_[fieldName.toLower()] = values;
    rebuild();
}

QWidget* RecordViewPanel::editorFor(const QString& fieldName) const { return editors_.value(fieldName.toLower()); }
QLabel* RecordViewPanel::labelFor(const QString& fieldName) const { return labels_.value(fieldName.toLower()); }

QWidget* RecordViewPanel::makeEditor(db::Field& f)
{
    const QString key = f.fieldName().toLower();
    // A pick list wins over the field type: even a Boolean or date field with one gets an editable
    // combo box.
    if (pickLists_.contains(key)) {
        auto* combo = new DBComboBox;
        combo->setEditable(true);
        combo->setItemList(pickLists_.value(key));
        combo->setDataSource(source_);
        combo->setDataField(f.fieldName());
        return combo;
    }
    switch (f.dataType()) {
    case db::FieldType::Boolean: {
        auto* check = new DBCheckBox;
        check->setDataSource(source_);
        check->setDataField(f.fieldName());
        return check;
    }
    case db::FieldType::DateTime: {
        auto* picker = new DBDateTimePicker;
        picker->setDataSource(source_);
        picker->setDataField(f.fieldName());
        return picker;
    }
    case db::FieldType::Memo: {
        auto* memo = new DBMemo;
        memo->setDataSource(source_);
        memo->setDataField(f.fieldName());
        // Three text lines high plus 12 pixels.
        memo->setFixedHeight(memo->fontMetrics().height() * 3 + 12);
        return memo;
    }
    default: {
        auto* edit = new DBEdit;
        edit->setDataSource(source_);
        edit->setDataField(f.fieldName());
        // Read-only when the field is marked so or is not of the Data kind; numeric types are
        // right-aligned.
        edit->setReadOnly(f.readOnly || f.kind() != db::FieldKind::Data);
        if (f.dataType() == db::FieldType::Integer || f.dataType() == db::FieldType::Float ||
            f.dataType() == db::FieldType::Currency)
            edit->setAlignment(Qt::AlignRight);
        return edit;
    }
    }
}

void RecordViewPanel::rebuild()
{
    // Cleared before the old body is deleted, so the maps never hold deleted editors.
    editors_.clear();
    labels_.clear();
    shown_.clear();
    body_ = new QWidget;
    auto* grid = new QGridLayout(body_);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    setWidget(body_); // deletes the previous body with its editors
    body_->setAutoFillBackground(false); // setWidget paints it; the container's colour shows instead
    // Without an active source the body stays empty and built_ false, so the next Opened or
    // DataChanged event builds it.
    db::DataSet* ds = source_ && source_->active() ? source_->dataSet() : nullptr;
    built_ = ds != nullptr;
    if (!ds)
        return;

    // Which fields, with which labels.
    QList<QPair<db::Field*, QString>> items;
    if (entries_.isEmpty()) {
        for (db::Field* f : ds->fields())
            if (f->visible)
                items.append({f, f->displayLabel.isEmpty() ? f->fieldName() : f->displayLabel});
    } else {
        for (const QString& entry : entries_) {
            // "Name<TAB>Customer" gives name "Name" and label "Customer"; without a tab the label
            // is empty and the name is used. Everything after the first tab is the label.
            const QString name = entry.section(QLatin1Char('\t'), 0, 0);
            QString label = entry.section(QLatin1Char('\t'), 1);
            db::Field* f = ds->findField(name);
            // A name that is no field is matched against display labels, ignoring case; the last
            // match wins.
            if (!f)
                for (db::Field* g : ds->fields())
                    if (g->displayLabel.compare(name, Qt::CaseInsensitive) == 0)
                        f = g;
            if (!f)
                continue; // a name the dataset does not have shows nothing
            if (label.isEmpty())
                label = name;
            items.append({f, label});
        }
    }

    // Pairs fill columns top to bottom: 7 fields in 3 columns give 3 per column, so field 4 goes
    // to row 1 and grid columns 2 (label) and 3 (editor).
    const int perColumn = (int(items.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < items.size(); ++i) {
        auto [f, text] = items[i];
        const int col = perColumn > 0 ? i / perColumn : 0;
        const int row = perColumn > 0 ? i % perColumn : i;
        auto* label = new QLabel(text + QLatin1Char(':'));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget* editor = makeEditor(*f);
        label->setBuddy(editor);
        // A memo's label sits at the top of its taller editor.
        grid->addWidget(label, row, col * 2, f->dataType() == db::FieldType::Memo ? Qt::AlignTop | Qt::AlignRight
                                                                                   : Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(editor, row, col * 2 + 1);
        // Only editor columns stretch, so the labels keep their width.
        grid->setColumnStretch(col * 2 + 1, 1);
        editors_.insert(f->fieldName().toLower(), editor);
        labels_.insert(f->fieldName().toLower(), label);
        shown_ << f->fieldName();
    }
    // perColumn is the row after the last pair; stretching it keeps the pairs at the top.
    grid->setRowStretch(perColumn, 1);
}

} // namespace widgets
