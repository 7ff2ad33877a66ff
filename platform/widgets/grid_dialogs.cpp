/*
 * Builds the four modal dialogs that work on one DataSource's dataset: a record view over the
 * current row, a filter made from a value per field, a locate by one field's value, and a
 * type-ahead search list. Each dialog keeps a reference to the source and asks it for the dataset
 * at the moment of use, not once at construction. Dataset calls that can throw run inside
 * RunGuarded, and its false result keeps a dialog open or stops a move. The helpers at the top
 * turn typed values into filter-language conditions in which '%' and '*' stay plain characters.
 */
#include "platform/widgets/grid_dialogs.h"

#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/dataset_rows.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/incremental_search.h"
#include "platform/widgets/record_view_panel.h"
#include "platform/widgets/widget_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace widgets {
namespace {

// Falls back to the field name when no display label is set, so every filter row and combo item
// has some text.
QString LabelOf(const db::Field& f) { return f.displayLabel.isEmpty() ? f.fieldName() : f.displayLabel; }

// Fields a user can filter or search on: visible data fields.
QList<db::Field*> SearchableFields(DataSource& source)
{
    QList<db::Field*> fields;
    // An inactive source gives an empty list, so the filter table and both field combos open
    // empty.
    if (source.active())
        for (db::Field* f : source.dataSet()->fields())
            if (f->visible && f->dataType() != db::FieldType::Blob)
                fields << f;
    return fields;
}

void FillFieldCombo(QComboBox* combo, DataSource& source)
{
    // The item text is the label and the item data is the field name, which setField looks up and
    // the search reads back.
    for (db::Field* f : SearchableFields(source))
        combo->addItem(LabelOf(*f), f->fieldName());
}

bool IsNumeric(db::FieldType t)
{
    // Only these three types get a numeric "=" in the filter. Every other type goes through one of
    // the text matches.
    return t == db::FieldType::Integer || t == db::FieldType::Float || t == db::FieldType::Currency;
}

// A text literal of the filter language: quotes double inside it.
QString Quoted(QString v)
{
    // Example: O'Brien becomes 'O''Brien'.
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// An exact match takes the value as it is: in a filter "=" reads '%' and '*' as wildcards,
// so a value holding one is matched as the one text that is neither below nor above it
// (the same comparison "=" makes without wildcards): "50%" finds "50%", not "50 kg".
QString ExactTextMatch(const QString& column, const QString& value)
{
    const QString literal = Quoted(value);
    if (!value.contains(QLatin1Char('%')) && !value.contains(QLatin1Char('*')))
        return column + QStringLiteral(" = ") + literal;
    // Example: "50%" on [Unit] gives ([Unit] >= '50%' and [Unit] <= '50%'), which only the exact
    // text satisfies.
    return QStringLiteral("(%1 >= %2 and %1 <= %2)").arg(column, literal);
}

// A match at the start or anywhere takes the value as typed too: its '%' and '*' are
// escaped, and only the wildcard the match adds stands for the rest of the text.
QString LiteralLike(const QString& column, const QString& value, bool anywhere)
{
    QString literal;
    literal.reserve(value.size() + 8);
    for (const QChar c : value) {
        // The backslash is escaped too, so a typed backslash is not read as escaping the character
        // after it.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('*'))
            literal += QLatin1Char('\\');
        literal += c;
    }
    const QString pattern = (anywhere ? QStringLiteral("%") : QString()) + literal + QLatin1Char('%');
    // Example: "50%" matched at the start gives [c] like '50\%%' escape '\'. Matched anywhere, it
    // gives '%50\%%'.
    return column + QStringLiteral(" like ") + Quoted(pattern) + QStringLiteral(" escape '\\'");
}

} // namespace

// ---------------------------------------------------------------- record view

RecordViewDialog::RecordViewDialog(DataSource& source, const QStringList& fields, QWidget* parent)
    : QDialog(parent), source_(source)
{
    setWindowTitle(QStringLiteral("Detalii inregistrare"));
    auto* box = new QVBoxLayout(this);
    panel_ = new RecordViewPanel(this);
    panel_->setFields(fields);
    panel_->setDataSource(&source);
    // More than 14 shown fields are laid out in two columns, and the dialog is later sized to 760
    // wide for them instead of 440.
    if (panel_->shownFields().size() > 14)
        panel_->setColumnCount(2);
    box->addWidget(panel_, 1);
    navigator_ = new DBNavigator(this);
    navigator_->setButtons(DBNavigator::MoveButtons() + QList<NavButton>{NavButton::Post, NavButton::Cancel});
    navigator_->setDataSource(&source);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Renunta"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(navigator_);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    box->addLayout(bottom);
    resize(panel_->shownFields().size() > 14 ? 760 : 440, 480);
}

int RecordViewDialog::Show(DataSource& source, const QStringList& fields, QWidget* parent)
{
    RecordViewDialog dialog(source, fields, parent);
    // The dialog is a local object, so it exists only for the modal run. Show returns whatever
    // showModal gives back.
    return sys::Windows().showModal(dialog);
}

void RecordViewDialog::accept()
{
    db::DataSet* ds = source_.dataSet();
    const auto s = source_.state();
    // A pending edit or insert is posted before the dialog closes. If the post fails, the dialog
    // stays open on that row. In any other state, it closes at once.
    if (ds && (s == db::DataSetState::Edit || s == db::DataSetState::Insert))
        if (!RunGuarded([&] { ds->post(); }))
            return; // the user corrects the row first
    QDialog::accept();
}

void RecordViewDialog::reject()
{
    db::DataSet* ds = source_.dataSet();
    const auto s = source_.state();
    if (ds && (s == db::DataSetState::Edit || s == db::DataSetState::Insert))
        RunGuarded([&] { ds->cancel(); });
    QDialog::reject();
}

// ---------------------------------------------------------------- filter

FilterDialog::FilterDialog(DataSource& source, QWidget* parent) : QDialog(parent), source_(source)
{
    setWindowTitle(QStringLiteral("Filtrare"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("Scrieti valorile cautate in dreptul campurilor:")));
    const QList<db::Field*> fields = SearchableFields(source);
    // One row per searchable field. Column 0 holds the label, with the field name under
    // Qt::UserRole, and column 1 holds the typed value.
    values_ = new QTableWidget(int(fields.size()), 2, this);
    values_->setHorizontalHeaderLabels({QStringLiteral("Camp"), QStringLiteral("Valoare")});
    values_->verticalHeader()->hide();
    values_->horizontalHeader()->setStretchLastSection(true);
    values_->verticalHeader()->setDefaultSectionSize(values_->fontMetrics().height() + 8);
    for (int i = 0; i < fields.size(); ++i) {
        auto* name = new QTableWidgetItem(LabelOf(*fields[i]));
        // Enabled only, so the label cell can be neither selected nor edited.
        name->setFlags(Qt::ItemIsEnabled);
        name->setData(Qt::UserRole, fields[i]->fieldName());
        values_->setItem(i, 0, name);
        values_->setItem(i, 1, new QTableWidgetItem);
    }
    values_->resizeColumnToContents(0);
    box->addWidget(values_, 1);
    auto* match = new QGroupBox(QStringLiteral("Potrivire text"), this);
    auto* matchRow = new QHBoxLayout(match);
    start_ = new QRadioButton(QStringLiteral("La inceput"), match);
    anywhere_ = new QRadioButton(QStringLiteral("Oriunde"), match);
    exact_ = new QRadioButton(QStringLiteral("Exact"), match);
    start_->setChecked(true);
    matchRow->addWidget(start_);
    matchRow->addWidget(anywhere_);
    matchRow->addWidget(exact_);
    box->addWidget(match);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* clear = buttons->addButton(QStringLiteral("Anuleaza filtrul"), QDialogButtonBox::ResetRole);
    buttons->addButton(QStringLiteral("Renunta"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A ResetRole button triggers neither accepted nor rejected, so it gets its own clicked
    // connection. Clearing leaves the dialog open.
    connect(clear, &QPushButton::clicked, this, &FilterDialog::clearFilter);
    box->addWidget(buttons);
    resize(420, 440);
}

int FilterDialog::Show(DataSource& source, QWidget* parent)
{
    FilterDialog dialog(source, parent);
    return sys::Windows().showModal(dialog);
}

void FilterDialog::setValue(const QString& fieldName, const QString& value)
{
    // The name is matched case-insensitively. An unknown name changes nothing.
    for (int i = 0; i < values_->rowCount(); ++i)
        if (values_->item(i, 0)->data(Qt::UserRole).toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            values_->item(i, 1)->setText(value);
}

void FilterDialog::setMatch(Match m)
{
    (m == Match::Start ? start_ : m == Match::Anywhere ? anywhere_ : exact_)->setChecked(true);
}

QString FilterDialog::expression() const
{
    // One condition per non-empty trimmed value, in table order, joined with "and", so a row must
    // satisfy all of them. Example: Name "Ion" with the start match and Age "30" gives [Name] like
    // 'Ion%' escape '\' and [Age] = 30.
    QStringList parts;
    db::DataSet* ds = source_.dataSet();
    for (int i = 0; i < values_->rowCount(); ++i) {
        const QString value = values_->item(i, 1)->text().trimmed();
        // Without a dataset every row is skipped and the result is "".
        if (value.isEmpty() || !ds)
            continue;
        const QString name = values_->item(i, 0)->data(Qt::UserRole).toString();
        db::Field* f = ds->findField(name);
        // A name the dataset no longer finds is skipped rather than failing.
        if (!f)
            continue;
        const QString column = QLatin1Char('[') + name + QLatin1Char(']');
        if (IsNumeric(f->dataType())) {
            // Parsed with the dataset's format settings. QString::number then writes the number
            // with '.' and up to 15 significant digits.
            const auto number = suite::TryStrToFloat(value, ds->formatSettings());
            if (!number)
                throw std::runtime_error(
                    QStringLiteral("\"%1\" nu este un numar (%2).").arg(value, LabelOf(*f)).toStdString());
            parts << column + QStringLiteral(" = ") + QString::number(double(*number), 'g', 15);
        } else if (exact_->isChecked()) {
            parts << ExactTextMatch(column, value);
        } else {
            parts << LiteralLike(column, value, anywhere_->isChecked());
        }
    }
    return parts.join(QStringLiteral(" and "));
}

void FilterDialog::accept()
{
    db::DataSet* ds = source_.dataSet();
    // With no dataset there is nothing to filter, and the dialog closes.
    if (!ds)
        return QDialog::accept();
    const bool ok = RunGuarded([&] {
        const QString filter = expression();
        // The filter text is set before filtering is switched on. An empty expression switches
        // filtering off, which shows every row again.
        ds->setFilter(filter);
        ds->setFiltered(!filter.isEmpty());
    });
    if (ok)
        QDialog::accept();
}

void FilterDialog::clearFilter()
{
    for (int i = 0; i < values_->rowCount(); ++i)
        values_->item(i, 1)->setText({});
    if (db::DataSet* ds = source_.dataSet())
        RunGuarded([&] {
            // Filtering is switched off first, then the expression is emptied.
            ds->setFiltered(false);
            ds->setFilter({});
        });
}

// ---------------------------------------------------------------- locate

LocateDialog::LocateDialog(DataSource& source, QWidget* parent) : QDialog(parent), source_(source)
{
    setWindowTitle(QStringLiteral("Localizare"));
    auto* form = new QFormLayout;
    field_ = new QComboBox(this);
    FillFieldCombo(field_, source);
    value_ = new QLineEdit(this);
    form->addRow(QStringLiteral("Campul:"), field_);
    form->addRow(QStringLiteral("Valoarea:"), value_);
    partial_ = new QCheckBox(QStringLiteral("Potrivire partiala (inceputul valorii)"), this);
    caseInsensitive_ = new QCheckBox(QStringLiteral("Ignora literele mari/mici"), this);
    // Both options start ticked: a case-insensitive match on the start of the value.
    partial_->setChecked(true);
    caseInsensitive_->setChecked(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* first = buttons->addButton(QStringLiteral("Primul"), QDialogButtonBox::ActionRole);
    QPushButton* next = buttons->addButton(QStringLiteral("Urmatorul"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Inchide"), QDialogButtonBox::RejectRole);
    // As the default button, "Primul" is what Enter presses, so Enter restarts the search from the
    // first row.
    first->setDefault(true);
    connect(first, &QPushButton::clicked, this, &LocateDialog::findFirst);
    connect(next, &QPushButton::clicked, this, &LocateDialog::findNext);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addWidget(partial_);
    box->addWidget(caseInsensitive_);
    box->addWidget(buttons);
}

int LocateDialog::Show(DataSource& source, QWidget* parent)
{
    LocateDialog dialog(source, parent);
    return sys::Windows().showModal(dialog);
}

void LocateDialog::setField(const QString& fieldName)
{
    // Qt::MatchFixedString compares the stored field names case-insensitively. An unknown name
    // leaves the selection as it was.
    const int i = field_->findData(fieldName, Qt::UserRole, Qt::MatchFixedString);
    if (i >= 0)
        field_->setCurrentIndex(i);
}

void LocateDialog::setValue(const QString& value) { value_->setText(value); }
void LocateDialog::setPartial(bool on) { partial_->setChecked(on); }
void LocateDialog::setCaseInsensitive(bool on) { caseInsensitive_->setChecked(on); }

bool LocateDialog::findFirst() { return find(0); }

bool LocateDialog::findNext()
{
    db::DataSet* ds = source_.dataSet();
    // Example: on recNo 5, which is 0-based row 4, the scan starts at row 5, just past the current
    // row. Without a dataset, the result is false and no message is shown.
    return ds && find(ds->recNo()); // the row after the current one (recNo is 1-based)
}

bool LocateDialog::find(int fromRow)
{
    // Scans 0-based rows from fromRow to the end, comparing each row's display text, so masks
    // apply. It stops at the first match.
    db::DataSet* ds = source_.active() ? source_.dataSet() : nullptr;
    db::Field* f = ds ? ds->findField(field_->currentData().toString()) : nullptr;
    const QString wanted = value_->text();
    // No field or an empty value returns false without a message.
    if (!f || wanted.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = caseInsensitive_->isChecked() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = fromRow; row < ds->recordCount(); ++row) {
        const QString text = RowDisplayText(*ds, row, *f);
        const bool match = partial_->isChecked() ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
        if (match) {
            // setRecNo is 1-based, hence row + 1. The result tells whether the move went through.
            const bool moved = RunGuarded([&] { ds->setRecNo(row + 1); });
            return moved;
        }
    }
    // Shown when no row from fromRow on matches, including when fromRow is already past the last
    // row.
    sys::Dialogs().message(QStringLiteral("Nu s-a gasit nici o inregistrare."));
    return false;
}

// ---------------------------------------------------------------- search

SearchDialog::SearchDialog(DataSource& source, QWidget* parent) : QDialog(parent), source_(source)
{
    setWindowTitle(QStringLiteral("Cautare"));
    // The row current when the dialog opens, which cancelling returns to.
    if (source.active())
        start_ = source.dataSet()->bookmark();
    auto* top = new QHBoxLayout;
    field_ = new QComboBox(this);
    FillFieldCombo(field_, source);
    search_ = new IncrementalSearch(this);
    search_->setDataSource(&source);
    top->addWidget(new QLabel(QStringLiteral("Cauta dupa:")));
    top->addWidget(field_);
    top->addWidget(new QLabel(QStringLiteral("Text:")));
    top->addWidget(search_, 1);
    grid_ = new DBGrid(this);
    grid_->setReadOnly(true);
    grid_->setRowSelect(true);
    grid_->setDataSource(&source);
    // A double-click accepts and keeps the row the search moved to.
    grid_->onDblClick = [this] { accept(); };
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Renunta"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(grid_, 1);
    box->addWidget(buttons);
    connect(field_, &QComboBox::currentIndexChanged, this,
            [this] { search_->setSearchField(field_->currentData().toString()); });
    // The combo was filled before the connection existed, so its first selection never reached the
    // search box. This call sets the starting field by hand.
    search_->setSearchField(field_->currentData().toString());
    search_->setFocus();
    resize(560, 420);
}

int SearchDialog::Show(DataSource& source, QWidget* parent)
{
    SearchDialog dialog(source, parent);
    return sys::Windows().showModal(dialog);
}

void SearchDialog::setField(const QString& fieldName)
{
    const int i = field_->findData(fieldName, Qt::UserRole, Qt::MatchFixedString);
    if (i >= 0)
        field_->setCurrentIndex(i);
}

void SearchDialog::reject()
{
    db::DataSet* ds = source_.active() ? source_.dataSet() : nullptr;
    // Goes back only when a start row was recorded and the dataset still accepts its bookmark. OK
    // skips this and leaves the dataset on the row found.
    if (ds && start_.isValid() && ds->bookmarkValid(start_))
        RunGuarded([&] { ds->gotoBookmark(start_); });
    QDialog::reject();
}

} // namespace widgets
