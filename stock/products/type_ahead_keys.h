#pragma once
// Backspace and Escape of a product list reach its type-ahead (a grid passes only
// printable keys to its key handler); Escape still goes on to the grid.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>

namespace stock {

class TypeAheadKeys : public QObject {
public:
    TypeAheadKeys(QObject* parent, std::function<void(QChar)> onKey) : QObject(parent), onKey_(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Backspace) {
                onKey_(QLatin1Char('\b'));
                return true;
            }
            if (key == Qt::Key_Escape)
                onKey_(QChar(0x1b));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QChar)> onKey_;
};

} // namespace stock
