/*
 * Checks a dialog's text boxes for NUL characters before anything is saved.
 */
#include "platform/widgets/plain_text.h"

#include "platform/db/value.h"

#include <QLineEdit>

namespace widgets {

void RequirePlainText(const QList<NamedTextBox>& boxes)
{
    for (const NamedTextBox& b : boxes) {
        if (!b.box->text().contains(QChar(0)))
            continue;
        // The focus moves first, because the following call throws for this box.
        b.box->setFocus();
        db::RequirePlainText(b.field, b.box->text());
    }
}

} // namespace widgets
