// A plain Qt window and nothing else: the floor of a start-up timed by
// bench/startup_time.sh.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    return app.exec();
}
