#pragma once

#include "main/mainwindow/tests/testdesktop.h"
#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "main/app/startupwiring.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/tests/startupfakes.h"
#include "main/radio/tuner/tunerwindow.h"
#include "testsupport/tempfolder.h"

namespace velorin::testing {

// A Tuner whose window came active takes the focus on its next tick; keys
// pressed before that tick could land in it.
inline bool TunerRefocusPending()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *tuner = qobject_cast<velorin::radio::tuner::TunerWindow *>(w);
            tuner && tuner->bRefocus)
            return true;
    return false;
}

// The program's files in a fresh home: the data folder, the settings with
// the key-file secret store, and the trace log.
inline void UseProgramHome(const TempFolder &home, Globals &g)
{
    qputenv("HOME", home.path().toUtf8());
    g.DataPath = home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin"));
    g.NoSplash = true;
    g.Settings = std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    g.TraceFile = std::make_shared<TraceLog>();
    g.TraceFile->open(home.file(QStringLiteral("vllog.txt")));
    // The start asks the station web site: a local port nobody answers on,
    // never the real site (a test with a site of its own sets it again).
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("StationSiteHost"),
                     QStringLiteral("127.0.0.1:9"));
}

// A hook the program's wiring left unset fails the test that reaches it,
// whichever road it is on: the check names it in a warning.
inline void FailOnUnsetHooks()
{
    static const QtMessageHandler earlier = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type == QtWarningMsg && message.startsWith(QLatin1String("Unset hook: ")))
                ADD_FAILURE() << message.toStdString();
            if (earlier)
                earlier(type, context, message);
        });
}

// The main window wired as the program starts it, with the shipped databases.
inline StationServices &WireProgramWindow(std::unique_ptr<MDIForm1> &window, Globals &g)
{
    FailOnUnsetHooks();
    window = std::make_unique<MDIForm1>(g);
    return WireStartupHooks(
        *window, g,
        ProgramFolders{QCoreApplication::applicationDirPath(), QStringLiteral(SHIPPED_DATABASES)});
}

// The window's own boxes, kept before a test's recorders take their place,
// for a test that answers a box on screen.
struct OwnBoxes
{
    explicit OwnBoxes(const MDIForm1 &window) : message(window.messageBox), notice(window.noticeBox)
    {}
    void restore(MDIForm1 &window) const
    {
        window.messageBox = message;
        window.noticeBox = notice;
    }
    decltype(MDIForm1::messageBox) message;
    decltype(MDIForm1::noticeBox) notice;
};

// The window's message boxes and the addresses it opens go to the lists,
// and ending the program leaves the test running.
inline void NoteWindowOutput(MDIForm1 &window, QStringList &boxes, QList<QUrl> &opened)
{
    window.hooks.endProgram = [](int) {};
    window.messageBox = [&boxes](const QString &text, int, int) {
        boxes << text;
        return int(QMessageBox::Ok);
    };
    window.noticeBox = [&boxes](const QString &text, int) { boxes << text; };
    velorin::testing::TestDesktopOf(window).on.openUrl = [&opened](const QUrl &url) {
        opened << url;
        return true;
    };
}

// Closes every shown window but the main window and deletes what closing
// left for later: a frame's windows go before its globals, or their timers
// outlive them.
inline void CloseFrameWindows(const QWidget *mainWindow)
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t != mainWindow && t->isVisible())
            windows << t;
    for (const QPointer<QWidget> &t : windows)
        if (t)
            t->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes each modal dialog that comes up while it runs: the dialogs a window
// opens with come and go.
class ModalDialogCloser
{
public:
    ModalDialogCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        m_timer.start(20);
    }
    void stop() { m_timer.stop(); }

private:
    QTimer m_timer;
};

// The main window shown and activated, ticking until the station is ready
// (or the time is up).
inline bool ComesReady(MDIForm1 &window, const Globals &g, int waitMs)
{
    window.show();
    window.Form_Activate();
    return QTest::qWaitFor(
        [&] {
            window.tick().Timer1_Timer();
            return g.StationReady;
        },
        waitMs);
}

} // namespace velorin::testing
