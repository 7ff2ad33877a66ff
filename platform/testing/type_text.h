#pragma once
// For tests only (header-only, needs Qt Test): text typed into a widget one key press per
// character, as a keyboard sends it. QTest::keyClicks loses every letter outside Latin-1
// (ș, ț, ă become nothing); this keeps them.
#include <QString>
#include <QTest>
#include <QWidget>

namespace sys {

inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace sys
