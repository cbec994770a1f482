// Widget tests need one QApplication for the whole run, offscreen unless
// the caller chose a platform, and a settings store of their own so that
// no test reads or changes the operator's real settings.
#include <QApplication>
#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Velmora-testes");
    QCoreApplication::setApplicationName("Velmora-testes");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
