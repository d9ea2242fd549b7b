#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// One application object for every test program, so widget tests and
// event-loop tests can run side by side. Test mode keeps the user's real
// settings and documents out of reach.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // Web panes (Qt WebEngine) need both before the application exists; its
    // Chromium sandbox cannot run as root, as CI does.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Velorin"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
