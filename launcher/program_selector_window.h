#pragma once
// The selector window: one button per program, the program's name beside it, a note on the
// date format and a status bar that shows the hint of the button under the pointer.
#include <QMainWindow>
#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QStatusBar;

namespace launcher {

struct LaunchTarget;

class TrfmPrgDistrib : public QMainWindow {
    Q_OBJECT
public:
    // `launcherFolder`: where the program folders are; `endLauncher`: ends the launcher.
    TrfmPrgDistrib(const QString& launcherFolder, std::function<void()> endLauncher, QWidget* parent = nullptr);

    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    void BitBtn5Click();
    void BitBtn3Click();
    void BitBtn2Click();
    void BitBtn1Click();
    void BitBtn6Click();
    void BitBtn4Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* addTarget(QGridLayout* grid, int row, const LaunchTarget& target);
    void start(const QString& button);

    QString launcherFolder_;
    std::function<void()> endLauncher_;
};

} // namespace launcher
