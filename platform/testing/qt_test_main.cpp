// Test entry point for tests that need widgets: one QApplication for the whole run.
// The platform plugin comes from QT_QPA_PLATFORM (CTest sets "offscreen"). The user's
// configuration folder is a temporary one, so that no window a test shows or closes
// writes into the real user's settings.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
