/*
 * Runs a locate on the bound dataset once the user pauses typing, or at once on Enter, and lets Up
 * and Down step the dataset's cursor while the focus stays in the box.
 */
#include "platform/widgets/incremental_search.h"

#include "platform/widgets/guarded.h"

#include <QKeyEvent>

namespace widgets {

IncrementalSearch::IncrementalSearch(QWidget* parent) : QLineEdit(parent)
{
    timer_.setSingleShot(true);
    timer_.setInterval(300);
    setClearButtonEnabled(true);
    connect(&timer_, &QTimer::timeout, this, [this] { searchNow(); });
    // Each edit restarts the single-shot timer, so the search runs once, 300 ms after the last
    // keystroke; textEdited is not sent for setText, so code that fills the box starts no search.
    connect(this, &QLineEdit::textEdited, this, [this] { timer_.start(); });
}

bool IncrementalSearch::searchNow()
{
    timer_.stop();
    if (!source_ || !source_->active() || field_.isEmpty() || text().isEmpty())
        return false;
    bool found = false;
    RunGuarded([&] {
        found = source_->dataSet()->locate(field_, {text()}, db::LocateCaseInsensitive | db::LocatePartialKey);
    });
    // Sent even when the locate threw, with found still false.
    emit searched(found);
    return found;
}

void IncrementalSearch::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        searchNow();
        e->ignore(); // Enter may still press the dialog's default button
        return;
    }
    // Up and down move in the searched list without leaving the box.
    if ((e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && source_ && source_->active()) {
        RunGuarded([&] {
            if (e->key() == Qt::Key_Down)
                source_->dataSet()->next();
            else
                source_->dataSet()->prior();
        });
        return;
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace widgets
