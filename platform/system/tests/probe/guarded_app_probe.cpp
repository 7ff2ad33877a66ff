// A program whose button handler fails on every click, driven through the application's
// event delivery: prints how many clicks ran and what the error box showed.
#include "platform/system/error_guard.h"
#include "platform/system/scripted_dialogs.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    sys::GuardedApplication app(argc, argv);
    sys::ScriptedDialogs dialogs;
    sys::SetDialogs(&dialogs);
    QPushButton button(QStringLiteral("Salveaza"));
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw std::runtime_error("Salvarea a esuat");
    });
    QTimer::singleShot(0, [&] {
        const QPointF at(5, 5);
        for (int i = 0; i < 2; ++i) {
            QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(&button, &press);
            QApplication::sendEvent(&button, &release);
        }
        QApplication::quit();
    });
    const int rc = app.exec();
    std::printf("%d|%s\n", clicks, qPrintable(dialogs.texts().join(QLatin1Char(','))));
    return rc;
}
