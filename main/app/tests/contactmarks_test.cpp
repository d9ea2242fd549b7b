// Every command of the wired program that adds, changes or deletes contacts
// marks the log changed, as the log window's save does: with "Every Hour"
// and "Only after change" the next hourly tick offers the backup, and the
// latest contacts are read again. One table over one running program and
// its real logbook.
#include "loggingstation.h"

#include "main/app/startupwiring.h"
#include "main/app/tests/wiredstart.h"
#include "main/core/widgets/exitbackup.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/import/importwindow.h"
#include "main/logbook/latestcontacts.h"
#include "main/logcompanions/findqso/findqso.h"
#include "main/logcompanions/logstyle/logstyleeditor.h"
#include "main/logcompanions/logstyle/styledialogs.h"
#include "main/logcompanions/logstyle/stylefieldmodel.h"
#include "main/logcompanions/qsoedit/qsoedit.h"
#include "main/logcompanions/qsoedit/qsoeditrows.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/tests/ticktesting.h"
#include "main/website/external/external.h"
#include "main/website/external/externalhost.h"
#include "main/website/logsync.h"
#include "utilities/maintenance/recordrepairs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

// The program backing up every hour, only after a change, and at the exit.
void BackUpHourlyAfterChanges(SettingsStore &store)
{
    const auto put = [&store](const char *key, const QVariant &value) {
        store.save(QStringLiteral("Settings"), QLatin1String(key), value);
    };
    put("BackupAutoType", 1);
    put("BackupWhenChanges", QStringLiteral("True"));
    put("BackupOnShutdown", QStringLiteral("True"));
}

// Started with its hourly offers counted (the offer itself has tests of its
// own: here only that it comes).
bool StartCountingOffers(Station &s, int &offers)
{
    if (!s.start())
        return false;
    s.window->hooks.offerLogbookBackup = [&offers] { ++offers; };
    return true;
}

// Two hours since the last offer, at a second of its own on the tick's
// clock: true when that tick offers the backup.
bool HourlyOfferComes(Station &s, const int &offers)
{
    static int calls = 0;
    const QDateTime now = QDateTime::currentDateTime().addSecs(10 * ++calls);
    MainTick &tick = s.window->tick();
    TestClockOf(tick).on.now = [now] { return now; };
    tick.s.LastBackupOffer = now.addSecs(-7200);
    const int before = offers;
    tick.Timer1_Timer();
    return offers > before;
}

void AddMarkedContacts(const QString &logbook, const QStringList &calls,
                       const QString &start = QStringLiteral("2026-05-01T12:00:00Z"))
{
    DbConnection c(logbook);
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, band, mode, time_start) "
                             "VALUES ('Main', ?, '20M', 'CW', ?)"));
    for (const QString &call : calls) {
        q.addBindValue(call);
        q.addBindValue(start);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

// Every contact listed, the row chosen and the grid given the focus, as a
// click does.
void ChooseMarkedRow(Station &s, Form23 &log, const QString &call)
{
    if (!s.window->logView().allContacts())
        log.LogAllContacts();
    LogGrid &grid = *log.grid();
    const int row = RowOf(grid, call);
    ASSERT_GE(row, 0) << call.toStdString();
    ChooseRow(grid, row);
}

bool LatestHolds(const StationServices &s, const QString &call)
{
    for (const LatestContact &c : s.latestContacts)
        if (c.call == call)
            return true;
    return false;
}

const QByteArray kMarksAdif =
    "<call:5>ZL2MK<qso_date:8>20260601<time_on:4>1200<band:3>20M<mode:2>CW"
    "<freq:6>14.025<rst_sent:3>599<rst_rcvd:3>599<eor>\r\n";

// The operator's act at the Import window: the ADIF file into the Main log,
// then Import; `closeAtEnd` closes the window once the import has ended.
std::function<bool(QWidget *)> ImportAdifAtTheImportWindow(const QString &path, bool closeAtEnd)
{
    return [path, closeAtEnd](QWidget *modal) {
        auto *w = qobject_cast<Form26 *>(modal);
        if (!w)
            return false;
        if (closeAtEnd)
            QObject::connect(w, &Form26::importFinished, w,
                             [w] { QTimer::singleShot(0, w, [w] { w->close(); }); });
        w->findChild<QListWidget *>("List1")->setCurrentRow(2);
        w->findChild<QLineEdit *>("Text1")->setText(path);
        w->findChild<QComboBox *>("Combo1")->setEditText(QStringLiteral("Main"));
        // After this handler: the import's boxes come in the operator's next turns.
        QTimer::singleShot(0, w, [w] {
            QTest::mouseClick(w->findChild<QPushButton *>("Command2"), Qt::LeftButton);
        });
        return true;
    };
}

struct ContactRoad
{
    const char *name;
    std::function<void(Station &, Form23 &, ModalOperator &)> run;
    const char *latestCall; // a call the latest contacts hold afterwards, or none
};

TEST(ContactMarks, EveryContactChangingCommandMarksTheLogForTheBackups)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ModalOperator op;
    Station station({}, BackUpHourlyAfterChanges);
    int offers = 0;
    ASSERT_TRUE(StartCountingOffers(station, offers)) << station.boxes.join('|').toStdString();
    Globals &g = station.g;
    AddMarkedContacts(g.Log.path(), {"DL1MK", "G3MKR", "JA1MKR", "VK2MK", "F5MKR"});
    Form23 *log = station.openLog();
    ASSERT_TRUE(log);

    const ContactRoad roads[] = {
        {"ADIF import",
         [](Station &s, Form23 &, ModalOperator &o) {
             s.home->writeFile(QStringLiteral("in.adi"), kMarksAdif);
             const QString path = s.home->file(QStringLiteral("in.adi"));
             o.act = ImportAdifAtTheImportWindow(path, true);
             s.window->executeCommand(CommandId::ImportLog);
         },
         "ZL2MK"},
        {"grid Cut",
         [](Station &s, Form23 &l, ModalOperator &) {
             ChooseMarkedRow(s, l, QStringLiteral("VK2MK"));
             QTest::keyClick(l.grid()->view(), Qt::Key_X, Qt::ControlModifier);
         },
         nullptr},
        {"grid Paste",
         [](Station &s, Form23 &l, ModalOperator &) {
             ChooseMarkedRow(s, l, QStringLiteral("DL1MK"));
             QTest::keyClick(l.grid()->view(), Qt::Key_V, Qt::ControlModifier);
         },
         nullptr},
        {"grid Delete",
         [](Station &s, Form23 &l, ModalOperator &) {
             ChooseMarkedRow(s, l, QStringLiteral("F5MKR"));
             QTest::keyClick(l.grid()->view(), Qt::Key_Delete);
         },
         nullptr},
        {"grid QSL mark",
         [](Station &s, Form23 &l, ModalOperator &) {
             ChooseMarkedRow(s, l, QStringLiteral("DL1MK"));
             emit l.grid()->popup()->aboutToShow();
             l.grid()->popupItem(QStringLiteral("puQSLPY"))->trigger();
         },
         nullptr},
        {"grid cell typed",
         [](Station &s, Form23 &l, ModalOperator &) {
             ChooseMarkedRow(s, l, QStringLiteral("DL1MK"));
             LogGridModel &m = l.grid()->model();
             int name = -1;
             for (int c = 0; c < m.columns().size(); ++c)
                 if (m.columns().at(c).field == QLatin1String("his_name"))
                     name = c;
             ASSERT_GE(name, 0);
             EXPECT_TRUE(m.setData(m.index(RowOf(*l.grid(), QStringLiteral("DL1MK")), name),
                                   QStringLiteral("Hans")));
         },
         nullptr},
        {"QSO Edit",
         [](Station &s, Form23 &l, ModalOperator &o) {
             o.act = NameInQsoEdit(QStringLiteral("Taro"));
             ChooseMarkedRow(s, l, QStringLiteral("JA1MKR"));
             QTest::keyClick(l.grid()->view(), Qt::Key_D, Qt::AltModifier);
         },
         nullptr},
        {"Find QSO's QSL stamp",
         [](Station &s, Form23 &l, ModalOperator &o) {
             o.act = [](QWidget *modal) {
                 auto *find = qobject_cast<findqso::Dialog8 *>(modal);
                 if (!find)
                     return false;
                 find->findChild<QLineEdit *>(QStringLiteral("Text1"))
                     ->setText(QStringLiteral("G3MKR"));
                 find->Find();
                 find->SetPN();
                 find->Save();
                 find->Done();
                 return true;
             };
             ChooseMarkedRow(s, l, QStringLiteral("G3MKR"));
             QTest::keyClick(l.grid()->view(), Qt::Key_F, Qt::ControlModifier);
         },
         nullptr},
        {"External SetLogRecord",
         [](Station &s, Form23 &, ModalOperator &) {
             external::External *e = s.window->findChild<external::ExternalHost *>()->own();
             EXPECT_EQ(e->SetLogRecord("W1MKR", "14025000", "14025000", "20M", "CW", "599", "599",
                                       "13:00", "2026-06-02", "Hiram", "Newington", "CT",
                                       "United States", "K9MRK"),
                       0);
         },
         "W1MKR"},
        {"External SetLogQSOData",
         [](Station &s, Form23 &, ModalOperator &) {
             external::External *e = s.window->findChild<external::ExternalHost *>()->own();
             EXPECT_EQ(e->SetLogQSOData("Main", 0, e->GetLogFieldIndex("his_name"), "Hans"), 0);
         },
         nullptr},
        {"External SetLogDeleteRecord",
         [](Station &s, Form23 &, ModalOperator &) {
             external::External *e = s.window->findChild<external::ExternalHost *>()->own();
             EXPECT_EQ(e->SetLogDeleteRecord("Main", 0), 0);
         },
         nullptr},
        {"log style saved as another for the log",
         [](Station &, Form23 &l, ModalOperator &o) {
             o.act = [](QWidget *modal) {
                 auto *d = qobject_cast<Dialog1 *>(modal);
                 if (!d)
                     return false;
                 d->nameBox()->setText(QStringLiteral("Marked Style"));
                 QTest::mouseClick(d->okButton(), Qt::LeftButton);
                 return true;
             };
             emit l.grid()->popup()->aboutToShow();
             l.grid()->popupItem(QStringLiteral("puLogSaveLogStyleAs"))->trigger();
             EXPECT_EQ(l.grid()->styleChooser()->currentText(), QStringLiteral("Marked Style"));
         },
         nullptr},
        {"log style saved with a change in the Log Style Editor",
         [](Station &, Form23 &l, ModalOperator &o) {
             o.act = [](QWidget *modal) {
                 auto *editor = qobject_cast<Form35 *>(modal);
                 if (!editor)
                     return false;
                 StyleFieldModel &m = editor->model();
                 for (int r = 0; r < m.rowCount(); ++r)
                     if (m.rows().at(r).caption == QLatin1String("QTH"))
                         m.setData(m.index(r, StyleFieldModel::Line), 7, Qt::EditRole);
                 editor->tool(QStringLiteral("save"))->trigger();
                 editor->tool(QStringLiteral("exit"))->trigger();
                 return true;
             };
             l.grid()->command(1034)->trigger();
         },
         nullptr},
        {"log style chosen in the log window",
         [](Station &, Form23 &l, ModalOperator &) {
             QComboBox *chooser = l.grid()->styleChooser();
             chooser->setFocus();
             QTest::keyClick(chooser, Qt::Key_A); // back to "All Fields"
             EXPECT_EQ(chooser->currentText(), QStringLiteral("All Fields"));
         },
         nullptr},
        {"log sync",
         [](Station &s, Form23 &, ModalOperator &) {
             auto *sync = s.window->findChild<website::LogSync *>(QStringLiteral("LogSync"));
             ASSERT_TRUE(sync);
             AddMarkedContacts(s.g.Log.path(), {QStringLiteral("OH2MKR")},
                               QStringLiteral("2026-07-01T12:00:00Z"));
             emit sync->synced(QStringLiteral("0"), 1, 1, 0);
         },
         "OH2MKR"},
    };
    for (const ContactRoad &road : roads) {
        SCOPED_TRACE(road.name);
        g.Log.backupOffered();
        ASSERT_FALSE(HourlyOfferComes(station, offers)) << "no change yet";
        op.act = {};
        road.run(station, *log, op);
        // The road's notices are queued.
        EXPECT_TRUE(QTest::qWaitFor([&] { return g.Log.changedSinceBackup(); }, kStationWaitMs));
        EXPECT_TRUE(PlanExitBackup(g).due);
        EXPECT_TRUE(HourlyOfferComes(station, offers));
        if (road.latestCall)
            EXPECT_TRUE(LatestHolds(*station.services, QLatin1String(road.latestCall)));
    }
    station.window->close();
}

// The maintenance utility mends the logbook while the program is closed:
// the next start takes it as a change of the log.
TEST(ContactMarks, ARepairWhileTheProgramIsClosedIsAChangeAtTheNextStart)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    auto first = std::make_unique<Station>(nullptr, BackUpHourlyAfterChanges);
    const std::shared_ptr<TempFolder> home = first->home;
    ASSERT_TRUE(first->start()) << first->boxes.join('|').toStdString();
    const QString logbook = first->g.Log.path();
    AddMarkedContacts(logbook, {"DL1MK"});
    first->window->close();
    first.reset();
    // The first run's servers are gone before the next start.
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kStationWaitMs));

    const maintenance::PassResult shifted = maintenance::ShiftLogTimes(logbook, "01:00");
    ASSERT_TRUE(shifted.ok()) << shifted.error.toStdString();

    {
        Station second(home);
        int offers = 0;
        ASSERT_TRUE(StartCountingOffers(second, offers)) << second.boxes.join('|').toStdString();
        EXPECT_TRUE(second.g.Log.changedSinceBackup());
        EXPECT_TRUE(HourlyOfferComes(second, offers));
        second.window->close();
    }
    // The first run's servers are gone before the next start.
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kStationWaitMs));

    // Taken once: a start after it finds no change.
    Station third(home);
    ASSERT_TRUE(third.start()) << third.boxes.join('|').toStdString();
    EXPECT_FALSE(third.g.Log.changedSinceBackup());
    third.window->close();
}

// An ADIF import with checks, run from the main window while the DX Spot
// Manager is the active window, hands over to the Import Editor: it opens
// in front of the spot manager and has the focus once the import window is
// gone.
TEST(ContactMarks, TheImportEditorOpensInFrontOfTheSpotManager)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    Station s;
    ASSERT_TRUE(s.start());
    s.window->showMaximized();
    ASSERT_TRUE(s.window->OpenSpotManager());
    QMdiArea *area = s.window->findChild<QMdiArea *>();
    ASSERT_TRUE(area);
    QMdiSubWindow *manager = area->activeSubWindow();
    ASSERT_TRUE(manager && manager->objectName() == QLatin1String("Form6"))
        << (manager ? manager->objectName().toStdString() : "none");
    QApplication::setActiveWindow(s.window.get());
    manager->widget()->setFocus();

    // A contact without a date: a check the editor offers to mend.
    s.home->writeFile(QStringLiteral("checks.adi"), "<call:5>ZL2MK<mode:2>CW<eor>\r\n");
    const QString path = s.home->file(QStringLiteral("checks.adi"));
    ModalOperator o;
    o.act = ImportAdifAtTheImportWindow(path, false);
    s.window->executeCommand(CommandId::ImportLog);
    ASSERT_FALSE(o.said.filter(QStringLiteral("view the Import Editor")).isEmpty())
        << o.said.join(u'\n').toStdString();
    // What the window system does as the modal window goes comes after.
    ASSERT_TRUE(QTest::qWaitFor([] {
        return QApplication::activeWindow() &&
               QApplication::activeWindow()->objectName() == QLatin1String("Form60");
    }));
    // A window of its own in front of the main window and its spot manager.
    QWidget *active = QApplication::activeWindow();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->objectName(), QStringLiteral("Form60"));
    EXPECT_FALSE(qobject_cast<QMdiSubWindow *>(active));
    QWidget *focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && active->isAncestorOf(focus))
        << (focus ? focus->metaObject()->className() : "no focus");
    s.window->close();
}

} // namespace
} // namespace velorin::testing
