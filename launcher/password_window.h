#pragma once
// The launcher's first window: asks for the access password and, when it is right, hides
// itself and shows the program selector.
#include "launcher/access_password.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace sys {
class SettingsStore;
}

namespace launcher {

class TfrmParola : public QWidget {
    Q_OBJECT
public:
    // `selector`: the window shown after a right password; `endLauncher`: ends the launcher.
    TfrmParola(QWidget& selector, sys::SettingsStore& settings, std::function<void()> endLauncher,
               QWidget* parent = nullptr);

    QLineEdit* MaskEdit1 = nullptr;
    QPushButton* a = nullptr;       // OK, pressed by Enter in the edit
    QPushButton* BitBtn1 = nullptr; // "Iesire"

    void FormCreate();
    void FormActivate();
    void aClick();
    void BitBtn1Click();

    const AccessPassword& password() const { return ParolaSalvata; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget& selector_;
    sys::SettingsStore& settings_;
    std::function<void()> endLauncher_;
    AccessPassword ParolaSalvata;
};

} // namespace launcher
