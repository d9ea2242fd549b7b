#pragma once

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/recordedrigrequests.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/tests/startupfakes.h"
#include "main/mainwindow/tests/testvoiceoutput.h"
#include "main/mainwindow/windowopener.h"
#include "testsupport/tempfolder.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <functional>
#include <memory>

namespace velorin::testing {

// An empty data folder with its settings file and trace log, and a main
// window whose program end is only recorded.
struct MainWindowFixture
{
    TempFolder tmp;
    Globals g;
    // The window's requests of the radio, taken into the record as the
    // radio takes them.
    RecordedRigRequests rigRequests{g};
    int endedWith = -1;
    // The texts of the window's message boxes, and the button each answers.
    QStringList boxes;
    int boxAnswer = QMessageBox::Ok;
    // The last window's own box that needs no answer, before it was recorded.
    std::function<void(const QString &text, int icon)> windowNotice;

    MainWindowFixture()
    {
        tmp.makeFolder(QStringLiteral("Logs"));
        g.DataPath = tmp.path();
        g.NoSplash = true;
        openSettings();
        g.TraceFile = std::make_shared<TraceLog>();
        g.TraceFile->open(tmp.file(QStringLiteral("Logs/vllog.txt")));
    }

    void openSettings()
    {
        g.Settings =
            std::make_shared<SettingsStore>(tmp.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
    }

    void setSetting(const char *key, const QString &value)
    {
        StoreSetting(*g.Settings, QString::fromLatin1(key), value);
        g.Settings->sync();
    }

    std::unique_ptr<MDIForm1> makeWindow()
    {
        auto w = std::make_unique<MDIForm1>(g);
        RadioFake(*w).on.rigRequests = [this]() -> RigRequests & { return rigRequests; };
        w->hooks.endProgram = [this](int code) { endedWith = code; };
        w->messageBox = [this](const QString &text, int, int) {
            boxes << text;
            return boxAnswer;
        };
        windowNotice = w->noticeBox;
        w->noticeBox = [this](const QString &text, int) { boxes << text; };
        registerTestMap(*w);
        return w;
    }

    // A trivial window standing in for the map: token 8, forms Form8 and
    // Form84, placement keys Map*.
    static void registerTestMap(MDIForm1 &w)
    {
        WindowKind k =
            NamedWindowKind(QStringLiteral("OpenMap"), QStringLiteral("Great Circle Map"),
                            QStringLiteral("Form8"), QStringLiteral("8"), QStringLiteral("Form84"));
        k.placementKey = QStringLiteral("Map");
        k.create = [] {
            auto *l = new QLabel(QStringLiteral("map"));
            l->setObjectName(QStringLiteral("TestMap"));
            return l;
        };
        w.opener().registerWindow(k);
    }

    // Load and first activation, then ticks until the station is ready.
    void start(MDIForm1 &w, int ticks = 6)
    {
        w.load();
        w.show();
        w.Form_Activate();
        for (int i = 0; i < ticks; ++i)
            tick(w);
    }

    // One tick, and a radio set-up it started run to its result (the set-up
    // and its result come in turns of the event loop after the tick).
    static void tick(MDIForm1 &w)
    {
        w.tick().Timer1_Timer();
        for (int turn = 0; turn < 4 && w.tick().s.bRadioIniting; ++turn)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    QString trace() { return QString::fromUtf8(tmp.readFile(QStringLiteral("Logs/vllog.txt"))); }
};

} // namespace velorin::testing
