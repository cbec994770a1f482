// Widget tests need one QApplication for the whole run, offscreen unless
// the caller chose a platform, and a settings store of their own: CTest runs
// many test processes at once, and a shared store would let one test's
// settings leak into another's (and never into the operator's real ones).
#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configuracao;
    qputenv("XDG_CONFIG_HOME", configuracao.path().toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configuracao.path());
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Velmora-testes");
    QCoreApplication::setApplicationName("Velmora-testes");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
