#pragma once
// One column of a DBGrid: which field it shows and how.
#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace widgets {

enum class ColumnKind {
    Text,        // the field's display text, edited as text
    CheckBox,    // ticked when the field holds checkedValue; a click stores checked/unchecked
    PickList,    // text with a drop-down of values (free typing unless limitToList)
    CodeToLabel, // the field holds a code, the grid shows its label and offers the labels
};

struct GridColumn {
    QString fieldName;
    QString title;          // "\n" (or "~") breaks it into two lines; the field's label when empty
    int width = 0;          // in characters; the field's display width when 0
    QString displayFormat;  // overrides the field's own mask in this grid
    bool readOnly = false;
    ColumnKind kind = ColumnKind::Text;
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    QStringList pickList;
    bool limitToList = false;
    QList<QPair<QString, QString>> codeLabels; // (stored code, label shown)
    QString footer;

    QString labelOf(const QString& code) const
    {
        for (const auto& [c, label] : codeLabels)
            if (c.compare(code, Qt::CaseInsensitive) == 0)
                return label;
        return code;
    }
    QString codeOf(const QString& label) const
    {
        for (const auto& [c, l] : codeLabels)
            if (l == label)
                return c;
        return label;
    }
};

} // namespace widgets
