/*
 * Binds a QTextEdit to one field through a FieldLink: the link's refresh callback loads the
 * field's text into the editor, and its write-back callback stores the editor's content back into
 * the field. Keys that change text, and pastes, first ask the link to begin a change. User edits
 * mark the link modified but loads do not. Escape resets a modified link, and leaving the control
 * commits it.
 */
#include "platform/widgets/db_memo.h"

#include <QKeyEvent>

namespace widgets {

DBMemo::DBMemo(QWidget* parent, bool rich) : QTextEdit(parent), link_(new FieldLink(this)), rich_(rich)
{
    setAcceptRichText(rich);
    setTabChangesFocus(true);
    link_->onRefresh = [this] { refresh(); };
    link_->onWriteBack = [this](db::Field& f) {
        const QString plain = toPlainText();
        // An empty plain memo clears the field instead of storing an empty string; a rich editor
        // always stores its HTML.
        if (plain.isEmpty() && !rich_)
            f.clear();
        else
            f.setAsString(rich_ ? toHtml() : plain);
    };
    // Loads set refreshing_, so filling the editor from the field never marks the link modified.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            link_->setModified();
    });
}

void DBMemo::refresh()
{
    refreshing_ = true;
    db::Field* f = link_->field();
    const QString text = f ? f->asString() : QString();
    // In rich mode, a field holding plain text is still loaded as plain text.
    if (rich_ && Qt::mightBeRichText(text))
        setHtml(text);
    else
        setPlainText(text);
    refreshing_ = false;
}

void DBMemo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && link_->modified()) {
        link_->reset();
        return;
    }
    const bool changes = (!e->text().isEmpty() && (e->text().at(0).isPrint() || e->key() == Qt::Key_Return ||
                                                   e->key() == Qt::Key_Enter)) ||
                         e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace;
    // Once modified, no further beginChange is asked; a refused beginChange swallows the key.
    if (changes && !isReadOnly() && !link_->modified() && !link_->beginChange())
        return;
    QTextEdit::keyPressEvent(e);
}

void DBMemo::insertFromMimeData(const QMimeData* source)
{
    if (!link_->modified() && !link_->beginChange())
        return;
    QTextEdit::insertFromMimeData(source);
}

void DBMemo::focusOutEvent(QFocusEvent* e)
{
    QTextEdit::focusOutEvent(e);
    link_->commit();
}

} // namespace widgets
