#include <QApplication>
#include <QCursor>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts with the mouse as in a program of its own: no button
// held (QTest::mouseDClick on a widget sends the double click alone and
// leaves its button held in QtTest's state, which would make every later move
// a drag) and the cursor where it was at the start. QTest::mouseMove on a
// widget moves the cursor itself: left over where a later test's window
// shows, a move there would be none, and a window hiding above it would
// read as the pointer coming back.
class MouseAsAtTheStartOfEachTest : public ::testing::EmptyTestEventListener
{
public:
    MouseAsAtTheStartOfEachTest() : m_cursorAtStart(QCursor::pos()) {}

private:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        if (QCursor::pos() != m_cursorAtStart)
            QCursor::setPos(m_cursorAtStart);
    }
    const QPoint m_cursorAtStart;
};

} // namespace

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
    // Sound plays into GStreamer's clocked stand-in sink. Without a sound
    // server the real sinks fail as they are probed, each at its own moment,
    // and now and then the player ends a stream at once instead of playing it.
    if (qEnvironmentVariableIsEmpty("GST_PLUGIN_FEATURE_RANK"))
        qputenv("GST_PLUGIN_FEATURE_RANK", "pulsesink:NONE,pipewiresink:NONE,alsasink:NONE,"
                                           "jackaudiosink:NONE,oss4sink:NONE,osssink:NONE");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Velorin"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new MouseAsAtTheStartOfEachTest);
    return RUN_ALL_TESTS();
}
