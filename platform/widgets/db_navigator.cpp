/*
 * Shows a bar of tool buttons that drives a DataSource's dataset. Each standard button is made
 * once from the Looks table, shown or hidden by setButtons, and enabled by updateButtons after
 * every dataEvent of the source and after every press. A press runs guarded: it may move focus to
 * the grid or record panel showing the dataset, hands pending typed input to the dataset, calls
 * beforeAction, performs the operation in act, then calls onClick. Custom buttons sit after the
 * standard ones and also take typed input before their handler runs.
 */
#include "platform/widgets/db_navigator.h"

#include "platform/system/dialogs.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/field_link.h"
#include "platform/widgets/grid_dialogs.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/pending_input.h"
#include "platform/widgets/record_view_panel.h"

#include <QApplication>
#include <QHBoxLayout>

namespace widgets {
namespace {

// The dataset of the data-aware control that holds the keyboard focus in `window` (a
// grid's open cell, an edit box not left): what the user is typing goes there. A button
// takes no focus from it, so it is still the control typed into.
db::DataSet* FocusedDataSet(const QWidget* window)
{
    // Focus in another window gives no dataset.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window)
        return nullptr;
    // Walks up from the focused widget to its window; the first ancestor with a data source
    // decides, and an inactive source ends the search with nullptr.
    for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        DataSource* source = nullptr;
        if (auto* grid = qobject_cast<DBGrid*>(w))
            source = grid->dataSource();
        else if (auto* panel = qobject_cast<RecordViewPanel*>(w))
            source = panel->dataSource();
        else if (auto* link = w->findChild<FieldLink*>(QString(), Qt::FindDirectChildrenOnly))
            source = link->dataSource();
        if (source)
            return source->active() ? source->dataSet() : nullptr;
    }
    return nullptr;
}

struct ButtonLook {
    NavButton button;
    const char* glyph;
    const char* hint;
};

// Every NavButton used by updateButtons has an entry here, so standard_.value never returns null
// there.
const ButtonLook Looks[] = {
    {NavButton::First, "|\u25C0", "Prima inregistrare"},
    {NavButton::PriorPage, "\u25C0\u25C0", "Pagina anterioara"},
    {NavButton::Prior, "\u25C0", "Inregistrarea anterioara"},
    {NavButton::Next, "\u25B6", "Inregistrarea urmatoare"},
    {NavButton::NextPage, "\u25B6\u25B6", "Pagina urmatoare"},
    {NavButton::Last, "\u25B6|", "Ultima inregistrare"},
    {NavButton::Insert, "+", "Adauga"},
    {NavButton::Delete, "\u2212", "Sterge"},
    {NavButton::Edit, "\u270E", "Modifica"},
    {NavButton::Post, "\u2714", "Salveaza"},
    {NavButton::Cancel, "\u2716", "Renunta"},
    {NavButton::Refresh, "\u21BB", "Reimprospateaza"},
    {NavButton::SaveBookmark, "\u2691", "Marcheaza inregistrarea"},
    {NavButton::RestoreBookmark, "\u2690", "Inapoi la inregistrarea marcata"},
    {NavButton::RecordViewDialog, "\u2630", "Detalii inregistrare"},
    {NavButton::FilterDialog, "Filtru", "Filtrare"},
    {NavButton::LocateDialog, "Loc.", "Localizare"},
    {NavButton::SearchDialog, "Cauta", "Cautare"},
};

} // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(1);
    // The stretch stays the last item: standard buttons are inserted at the front and custom ones
    // just before it.
    row_->addStretch(1);
    for (const ButtonLook& look : Looks) {
        QToolButton* b = makeButton(QString::fromUtf8(look.glyph), QString::fromUtf8(look.hint));
        const NavButton which = look.button;
        connect(b, &QToolButton::clicked, this, [this, which] { pressButton(which); });
        // All buttons start hidden; the constructor then shows the move and edit sets.
        b->hide();
        standard_.insert(which, b);
    }
    setButtons(MoveButtons() + EditButtons());
}

QList<NavButton> DBNavigator::MoveButtons()
{
    return {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last};
}

QList<NavButton> DBNavigator::EditButtons()
{
    return {NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel, NavButton::Refresh};
}

QToolButton* DBNavigator::makeButton(const QString& text, const QString& hint)
{
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumSize(26, 24);
    // Reached with Tab (and pressed with Space) for work without the mouse; a click
    // leaves the focus in the list the button acts on.
    b->setFocusPolicy(Qt::TabFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

void DBNavigator::setDataSource(DataSource* source)
{
    // Drops the old source's connections so it no longer refreshes the buttons.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &DataSource::dataEvent, this, [this] { updateButtons(); });
    updateButtons();
}

void DBNavigator::setButtons(const QList<NavButton>& buttons)
{
    for (QToolButton* b : standard_)
        b->hide();
    shown_ = buttons;
    // Standard buttons go first, in the given order; custom ones stay after them.
    for (int i = 0; i < buttons.size(); ++i) {
        QToolButton* b = standard_.value(buttons[i]);
        row_->removeWidget(b);
        row_->insertWidget(i, b);
        b->show();
    }
    updateButtons();
}

void DBNavigator::setHint(NavButton b, const QString& hint)
{
    if (QToolButton* button = standard_.value(b))
        button->setToolTip(hint);
}

QToolButton* DBNavigator::addButton(const QString& name, const QString& caption, const QString& hint,
                                    std::function<void()> onClickHandler)
{
    QToolButton* b = makeButton(caption, hint);
    b->setObjectName(name);
    if (onClickHandler)
        connect(b, &QToolButton::clicked, this, [this, handler = std::move(onClickHandler)] {
            // A custom handler sees the typed input already written, just like a standard action.
            RunGuarded([&] {
                takeTypedInput();
                handler();
            });
        });
    row_->insertWidget(row_->count() - 1, b); // before the closing stretch
    b->show();
    custom_.insert(name, b);
    return b;
}

void DBNavigator::takeTypedInput()
{
    // The navigator's own dataset, and the one typed into elsewhere in the window (a sheet
    // navigator's button acting while an operation's cell is open).
    db::DataSet* own = source_ && source_->active() ? source_->dataSet() : nullptr;
    if (own)
        WritePendingInput(*own);
    // The typed-into dataset is written only when it differs from the navigator's own, so one
    // dataset is never written twice.
    if (db::DataSet* typed = FocusedDataSet(window()); typed && typed != own)
        WritePendingInput(*typed);
}

void DBNavigator::setButtonEnabled(const QString& name, bool enabled)
{
    if (QToolButton* b = custom_.value(name))
        b->setEnabled(enabled);
}

void DBNavigator::pressButton(const QString& customName)
{
    QToolButton* b = custom_.value(customName);
    // Pressing by name does nothing for a disabled or hidden button; otherwise it goes through the
    // same clicked handler as a mouse click.
    if (b && b->isEnabled() && !b->isHidden())
        b->click();
}


void DBNavigator::pressButton(NavButton which)
{
    QToolButton* b = standard_.value(which);
    // A button that exists but is not in the shown list ignores presses from code.
    if (!b || !b->isEnabled() || !shown_.contains(which))
        return;
    RunGuarded([&] {
        // Insert and Edit first bring focus to the control showing this dataset, so the new or
        // edited row can be typed into at once.
        if (which == NavButton::Insert || which == NavButton::Edit)
            focusEditTarget();
        // What the user typed and has not handed over yet goes into the row first; a
        // cancel drops it with the rest of the row's changes.
        if (which != NavButton::Cancel)
            takeTypedInput();
        if (beforeAction)
            beforeAction(which);
        act(which);
        if (onClick)
            onClick(which);
    });
    // Runs after the guarded block, so the enabled state follows whatever the action left.
    updateButtons();
}

void DBNavigator::act(NavButton which)
{
    db::DataSet* ds = source_ ? source_->dataSet() : nullptr;
    // With no active dataset nothing is done, though onClick is still called afterwards.
    if (!ds || !source_->active())
        return;
    switch (which) {
    case NavButton::First: ds->first(); break;
    case NavButton::Prior: ds->prior(); break;
    case NavButton::Next: ds->next(); break;
    case NavButton::Last: ds->last(); break;
    // Moves by pageSize rows, e.g. pageSize 10 from row 25 asks for row 15.
    case NavButton::PriorPage: ds->moveBy(-pageSize); break;
    case NavButton::NextPage: ds->moveBy(pageSize); break;
    case NavButton::Insert: ds->insert(); break;
    case NavButton::Edit: ds->edit(); break;
    case NavButton::Post: ds->post(); break;
    case NavButton::Cancel: ds->cancel(); break;
    case NavButton::Refresh: ds->refresh(); break;
    case NavButton::Delete:
        // With confirmDelete off the row is deleted without asking; Cancel in the box keeps it.
        if (!confirmDelete ||
            sys::Dialogs().askOkCancel(QStringLiteral("Stergeti inregistrarea curenta?")) == sys::Answer::Ok)
            ds->deleteRecord();
        break;
    case NavButton::SaveBookmark: bookmark_ = ds->bookmark(); break;
    case NavButton::RestoreBookmark:
        // The saved bookmark must still point at a row of the dataset, otherwise the cursor stays
        // put.
        if (bookmark_.isValid() && ds->bookmarkValid(bookmark_))
            ds->gotoBookmark(bookmark_);
        break;
    case NavButton::RecordViewDialog: RecordViewDialog::Show(*source_, recordViewFields, this); break;
    case NavButton::FilterDialog: FilterDialog::Show(*source_, this); break;
    case NavButton::LocateDialog: LocateDialog::Show(*source_, this); break;
    case NavButton::SearchDialog: SearchDialog::Show(*source_, this); break;
    }
}

QWidget* DBNavigator::findEditTarget() const
{
    const db::DataSet* ds = source_ ? source_->dataSet() : nullptr;
    if (!ds)
        return nullptr;
    // Counts a control visible within its window even while the window itself is not yet shown.
    auto showsDataSet = [ds](auto* control) {
        return control->isVisibleTo(control->window()) && control->dataSource() &&
               control->dataSource()->dataSet() == ds;
    };
    // Grids are preferred over record panels; the first match in child order wins.
    for (DBGrid* grid : window()->findChildren<DBGrid*>())
        if (showsDataSet(grid))
            return grid;
    for (RecordViewPanel* panel : window()->findChildren<RecordViewPanel*>())
        if (showsDataSet(panel))
            return panel;
    return nullptr;
}

void DBNavigator::focusEditTarget()
{
    QWidget* target = findEditTarget();
    if (!target)
        return;
    QWidget* focus = QApplication::focusWidget();
    // Focus already inside the target (e.g. a particular cell) is left where it is.
    if (focus && (focus == target || target->isAncestorOf(focus)))
        return; // already typing into this dataset's control
    // A record panel gets it in its first edit box.
    if (qobject_cast<RecordViewPanel*>(target))
        for (QWidget* child : target->findChildren<QWidget*>())
            if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(target)) {
                target = child;
                break;
            }
    target->setFocus(Qt::OtherFocusReason);
}

void DBNavigator::updateButtons()
{
    const db::DataSet* ds = source_ && source_->active() ? source_->dataSet() : nullptr;
    const auto state = ds ? ds->state() : db::DataSetState::Inactive;
    const bool browse = state == db::DataSetState::Browse;
    const bool editing = state == db::DataSetState::Edit || state == db::DataSetState::Insert;
    const bool empty = !ds || ds->isEmpty();
    // Only in Browse does the position matter; while editing a non-empty dataset the move buttons
    // stay enabled.
    const bool atFirst = empty || (browse && ds->recNo() <= 1);
    // Asks nothing to be read: a row not read yet is a row after the current one.
    const bool atLast = empty || (browse && ds->recNo() >= ds->rowsRead() && !ds->moreToRead());
    auto set = [this](NavButton b, bool on) { standard_.value(b)->setEnabled(on); };
    set(NavButton::First, ds && !atFirst);
    set(NavButton::Prior, ds && !atFirst);
    set(NavButton::PriorPage, ds && !atFirst);
    set(NavButton::Next, ds && !atLast);
    set(NavButton::Last, ds && !atLast);
    set(NavButton::NextPage, ds && !atLast);
    set(NavButton::Insert, ds && browse);
    set(NavButton::Delete, ds && browse && !empty);
    set(NavButton::Edit, ds && browse && !empty);
    set(NavButton::Post, editing);
    set(NavButton::Cancel, editing);
    set(NavButton::Refresh, ds && browse);
    set(NavButton::SaveBookmark, ds && !empty);
    set(NavButton::RestoreBookmark, ds && bookmark_.isValid());
    // The dialog buttons need only an active dataset, empty or not.
    for (NavButton b : {NavButton::RecordViewDialog, NavButton::FilterDialog, NavButton::LocateDialog,
                        NavButton::SearchDialog})
        set(b, ds != nullptr);
}

} // namespace widgets
