#pragma once
// For tests only (header-only, needs Qt Test): text typed into a widget one key press per
// character, as a keyboard sends it. QTest::keyClicks loses every letter outside Latin-1
// (ș, ț, ă become nothing); this keeps them. And text pasted, the way a character no key
// types (a NUL) reaches a box.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace sys {

inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Replaces what the box holds with the clipboard's text: Ctrl+A, then Ctrl+V.
inline void PasteText(QLineEdit* box, const QString& text)
{
    QApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace sys
