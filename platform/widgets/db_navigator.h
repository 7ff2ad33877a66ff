#pragma once
// Record navigator: a row of buttons acting on a DataSource's dataset: moves, insert,
// delete (after a confirmation), edit, post, cancel, refresh, bookmark, and the grid
// pack's dialogs; plus the window's own buttons. Standard buttons enable themselves
// from the dataset's state; custom buttons keep what code sets.
#include "platform/widgets/data_source.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace widgets {

enum class NavButton {
    First, PriorPage, Prior, Next, NextPage, Last,
    Insert, Delete, Edit, Post, Cancel, Refresh,
    SaveBookmark, RestoreBookmark,
    RecordViewDialog, FilterDialog, LocateDialog, SearchDialog,
};

class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }

    // The standard buttons shown, in this order (custom buttons follow them).
    void setButtons(const QList<NavButton>& buttons);
    static QList<NavButton> MoveButtons();       // first, prior, next, last
    static QList<NavButton> EditButtons();       // insert, delete, edit, post, cancel, refresh
    QToolButton* button(NavButton b) const { return standard_.value(b); }
    void setHint(NavButton b, const QString& hint);

    // A button of the window: caption (may be empty with an icon), hint, handler.
    QToolButton* addButton(const QString& name, const QString& caption, const QString& hint = {},
                           std::function<void()> onClick = {});
    QToolButton* customButton(const QString& name) const { return custom_.value(name); }
    void setButtonEnabled(const QString& name, bool enabled);

    // Rows moved by the page buttons.
    int pageSize = 10;
    // Delete asks "Stergeti inregistrarea curenta?" first.
    bool confirmDelete = true;
    // Fields shown by the record-view dialog (all visible fields when empty).
    QStringList recordViewFields;

    // Insert and Edit put the keyboard focus into the control that edits this dataset
    // (the window's visible grid or, without one, record panel over the same dataset), so
    // that what the user types next goes to the new or edited record and not to another list.

    // Before a standard button acts (db::Abort() stops it) and after it acted.
    std::function<void(NavButton)> beforeAction;
    std::function<void(NavButton)> onClick;

    // What a click on the button does.
    void pressButton(NavButton b);
    void pressButton(const QString& customName);

    // Re-enables the standard buttons from the dataset's state.
    void updateButtons();

private:
    void act(NavButton b);
    // What the user typed and has not handed over yet goes into its row before a button
    // acts: in the navigator's dataset and in the one whose control holds the focus.
    void takeTypedInput();
    QWidget* findEditTarget() const;
    void focusEditTarget();
    QToolButton* makeButton(const QString& text, const QString& hint);
    QPointer<DataSource> source_;
    QHBoxLayout* row_;
    QMap<NavButton, QToolButton*> standard_;
    QMap<QString, QToolButton*> custom_;
    QList<NavButton> shown_;
    db::Bookmark bookmark_;
};

} // namespace widgets
