#include "platform/widgets/db_edit.h"

#include <QKeyEvent>

namespace widgets {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldLink(this))
{
    link_->onRefresh = [this] { refresh(); };
    link_->onWriteBack = [this](db::Field& f) {
        if (text().isEmpty())
            f.clear();
        else
            f.setAsString(text());
    };
    connect(this, &QLineEdit::textEdited, this, [this] { link_->setModified(); });
    refresh();
}

void DBEdit::refresh()
{
    db::Field* f = link_->field();
    if (!f) {
        setText({});
        return;
    }
    const bool editing = hasFocus() && link_->canModify();
    setText(editing ? f->editText() : f->displayText());
    setCursorPosition(0);
}

void DBEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        if (link_->modified()) {
            link_->reset();
            selectAll();
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        link_->commit();
        e->ignore(); // the window may still act on Enter (a default button)
        return;
    default:
        break;
    }
    const bool changes = !e->text().isEmpty() && e->text().at(0).isPrint();
    const bool deletes = e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace || e->matches(QKeySequence::Cut) ||
                         e->matches(QKeySequence::Paste);
    if ((changes || deletes) && !isReadOnly() && !link_->modified() && !link_->beginChange()) {
        e->accept(); // the data cannot change: the keystroke is dropped
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DBEdit::inputMethodEvent(QInputMethodEvent* e)
{
    if (!link_->modified() && !link_->beginChange())
        return;
    QLineEdit::inputMethodEvent(e);
}

void DBEdit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (!link_->modified())
        refresh();
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // The window giving way to another (a message box, another program) or a popup opening
    // is not the user leaving the box: the text stays as typed and is written when the box
    // is left or the row saved. A refused value is then told once, not again by the very
    // message box that tells it.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (link_->modified())
        link_->commit();
    else
        refresh();
}

} // namespace widgets
