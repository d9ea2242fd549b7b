// An evening at the radio in the wired program: ten contacts typed into the
// log window, an edit, a delete, a find, a restart and an ADIF export, the
// file read back by a reader of the test's own.
#include "loggingstation.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/startupwiring.h"
#include "main/app/tests/wiredstart.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logcompanions/findqso/findqso.h"
#include "main/logcompanions/qsoedit/qsoedit.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowservices.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/website/external/external.h"
#include "main/website/external/externalhost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

constexpr int kWaitMs = 20000;

// One record of an ADIF file: tags in upper case.
using AdifRecord = QHash<QString, QString>;

// An ADIF reader of the test's own: "<TAG:length[:type]>value" fields,
// records ended by <EOR>, everything before <EOH> skipped.
QList<AdifRecord> ReadAdif(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    static const QRegularExpression field(QStringLiteral("<([A-Za-z0-9_]+)(?::(\\d+)(?::\\w)?)?>"));
    QList<AdifRecord> records;
    AdifRecord current;
    qsizetype at = text.indexOf(QStringLiteral("<EOH>"), 0, Qt::CaseInsensitive);
    at = at < 0 ? 0 : at + 5;
    for (QRegularExpressionMatch m = field.match(text, at); m.hasMatch();
         m = field.match(text, at)) {
        const QString tag = m.captured(1).toUpper();
        at = m.capturedEnd();
        if (tag == QLatin1String("EOR")) {
            records << current;
            current.clear();
            continue;
        }
        // The length counts UTF-8 bytes.
        const qsizetype length = m.captured(2).toLongLong();
        QByteArray value = text.mid(at).toUtf8().left(length);
        const QString v = QString::fromUtf8(value);
        current.insert(tag, v);
        at += v.size();
    }
    return records;
}

QDateTime AdifMoment(const AdifRecord &r, const char *date, const char *time)
{
    const QString d = r.value(QLatin1String(date));
    const QString t = r.value(QLatin1String(time));
    return QDateTime(
        QDate::fromString(d, QStringLiteral("yyyyMMdd")),
        QTime::fromString(t, t.size() == 4 ? QStringLiteral("hhmm") : QStringLiteral("hhmmss")),
        Qt::UTC);
}

QLineEdit *Box(Form23 &log, const char *name)
{
    return qobject_cast<QLineEdit *>(log.entryBox(QLatin1String(name)));
}

// The operator types into a box as at the keyboard.
void TypeInto(Form23 &log, const char *box, const QString &text)
{
    QApplication::setActiveWindow(log.window());
    QLineEdit *e = Box(log, box);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

// A contact logged as at the keyboard: the call, 14025.00 and Enter.
void LogByKeyboard(Form23 &log, const QString &call)
{
    TypeInto(log, "Calltext", call);
    TypeInto(log, "Rx_Frequencytext", QStringLiteral("14025.00"));
    log.Timer1_Timer();
    QTest::keyClick(Box(log, "Calltext"), Qt::Key_Return);
    log.Timer1_Timer();
}

TEST(Evening, TenContactsAnEditADeleteAFindARestartAndAnExport)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ModalOperator op;
    auto first = std::make_unique<Station>();
    const std::shared_ptr<TempFolder> home = first->home;
    ASSERT_TRUE(first->start()) << first->boxes.join('|').toStdString();
    Form23 *log = first->openLog();
    ASSERT_TRUE(log);
    Globals &g = first->g;
    ASSERT_TRUE(g.MyCall == QLatin1String("K9EVE"));

    // Ten contacts by keyboard, CW and phone; "Leave Data" keeps each one in
    // the entry until the next call is typed over it. W1AW, the one deleted
    // later, comes last, so that it is the focus call when it goes.
    const struct
    {
        const char *call, *frequency, *mode, *name;
    } evening[] = {{"DL1ABC", "14025.00", "CW", "Hans"},   {"G3XYZ", "14030.00", "CW", "Tom"},
                   {"ZL1ABC", "21250.00", "USB", "Kiri"},  {"JA1XYZ", "21010.00", "CW", "Taro"},
                   {"VK2ABC", "14195.00", "USB", "Bruce"}, {"F5ABC", "7080.00", "LSB", "Jean"},
                   {"OK1ABC", "3525.00", "CW", "Jan"},     {"K1ABC", "14250.00", "USB", "Joe"},
                   {"EA3ABC", "28020.00", "CW", "Pepe"},   {"W1AW", "7030.00", "CW", "Hiram"}};
    auto *mode = qobject_cast<QComboBox *>(log->entryBox(QStringLiteral("Modetext")));
    for (const auto &c : evening) {
        TypeInto(*log, "Calltext", QLatin1String(c.call));
        TypeInto(*log, "Rx_Frequencytext", QLatin1String(c.frequency));
        mode->setFocus();
        mode->setCurrentIndex(mode->findText(QLatin1String(c.mode)));
        TypeInto(*log, "His_Nametext", QLatin1String(c.name));
        log->Timer1_Timer(); // the clock's tick fills the end boxes
        QTest::keyClick(Box(*log, "Calltext"), Qt::Key_Return);
        ASSERT_EQ(log->grid()->model().rowCount() > 0, true) << c.call;
        log->Timer1_Timer(); // the clock runs on while the next call is typed
    }
    LogGrid &grid = *log->grid();
    if (!first->window->logView().allContacts())
        log->LogAllContacts();
    ASSERT_EQ(grid.model().rowCount(), 10) << first->boxes.join('|').toStdString();

    // An edit: the name of JA1XYZ, in QSO Edit opened with Alt+D on its row.
    op.act = NameInQsoEdit(QStringLiteral("Taro Yamada"));
    ChooseRow(grid, RowOf(grid, QStringLiteral("JA1XYZ")));
    QTest::keyClick(grid.view(), Qt::Key_D, Qt::AltModifier);
    ASSERT_GE(RowOf(grid, QStringLiteral("JA1XYZ")), 0);
    EXPECT_EQ(grid.model().value(RowOf(grid, QStringLiteral("JA1XYZ")), "his_name").toString(),
              QStringLiteral("Taro Yamada"));

    // A delete: W1AW, with the Delete key and the box's OK.
    if (!first->window->logView().allContacts())
        log->LogAllContacts();
    ChooseRow(grid, RowOf(grid, QStringLiteral("W1AW")));
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowOf(grid, QStringLiteral("W1AW")) < 0; }, kWaitMs))
        << op.said.join('|').toStdString();
    EXPECT_TRUE(op.said.contains(QStringLiteral("Delete 1 selected records?")));
    EXPECT_EQ(log->findChild<QLabel *>(QStringLiteral("Pane2"))->text(), QStringLiteral("QSOs: 9"));

    // A find: K1ABC typed, then Ctrl+F, Find and Done.
    op.act = [](QWidget *modal) {
        auto *find = qobject_cast<findqso::Dialog8 *>(modal);
        if (!find)
            return false;
        find->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("K1ABC"));
        find->Find();
        find->Done();
        return true;
    };
    TypeInto(*log, "Calltext", QStringLiteral("K1ABC"));
    QTest::keyClick(Box(*log, "Calltext"), Qt::Key_Tab);
    ChooseRow(grid, 0);
    QTest::keyClick(grid.view(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(grid.model().rowCount(), 1);
    EXPECT_EQ(grid.model().value(0, "call").toString(), QStringLiteral("K1ABC"));
    // Coming back to the window, the entry takes the focus call, empty since
    // W1AW went: no call, and none of the found contact's station data.
    log->Form_Activate();
    EXPECT_TRUE(Box(*log, "Calltext")->text().isEmpty())
        << Box(*log, "Calltext")->text().toStdString();
    for (const char *box : {"His_Nametext", "QTHtext", "Sourcetext"})
        EXPECT_TRUE(Box(*log, box)->text().isEmpty()) << box;

    // The restart: the program closes and starts again in the same home.
    first->window->close();
    first.reset();
    // The first run's servers are gone before the next start.
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kStationWaitMs));
    Station second(home);
    ASSERT_TRUE(second.start()) << second.boxes.join('|').toStdString();
    Form23 *again = second.openLog();
    ASSERT_TRUE(again);
    for (int i = 0; i < 4; ++i)
        again->Timer1_Timer();
    EXPECT_NE(Box(*again, "Calltext")->text(), QStringLiteral("W1AW"));
    EXPECT_NE(second.g.focus().call(), QStringLiteral("W1AW"));
    QString all;
    second.window->logView().setAllContacts(true);
    again->MakeQuery(second.g.Log.logName(), false, all);
    EXPECT_EQ(again->grid()->model().rowCount(), 9);

    // The export: File > Export, ADIF, the entire log. The window stands
    // beside the others: the log window still takes the operator's clicks.
    const QString file = home->file(QStringLiteral("evening.adi"));
    // An Export window that holds the program in its own loop is closed, so
    // the test ends.
    bool heldTheProgram = false;
    op.act = [&heldTheProgram](QWidget *modal) {
        if (modal->objectName() != QLatin1String("Form33"))
            return false;
        heldTheProgram = true;
        modal->close();
        return true;
    };
    ASSERT_TRUE(second.window->hooks.logbook->exportCommand(CommandId::ExportLog));
    EXPECT_FALSE(heldTheProgram);
    QWidget *exportWindow = second.window->findChild<QWidget *>(QStringLiteral("Form33"));
    ASSERT_TRUE(exportWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(exportWindow));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    {
        QTableView *view = again->grid()->view();
        const int before = again->grid()->currentRow();
        const int other = before == 0 ? 1 : 0;
        QApplication::setActiveWindow(again->window());
        const QRect cell = view->visualRect(view->model()->index(other, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(again->grid()->currentRow(), other) << "a click in the log window while "
                                                         "the Export window is open";
    }
    exportWindow->findChild<QRadioButton *>(QStringLiteral("Option1"))->setChecked(true);
    exportWindow->findChild<QRadioButton *>(QStringLiteral("Option3"))->setChecked(true);
    exportWindow->findChild<QRadioButton *>(QStringLiteral("Option7"))->setChecked(true);
    exportWindow->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(file);
    exportWindow->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    // Closes once the export and its questions are done.
    QPointer<QWidget> closing(exportWindow);
    const bool exported = QTest::qWaitFor(
        [&] {
            auto *close =
                closing ? closing->findChild<QPushButton *>(QStringLiteral("cmdClose")) : nullptr;
            return QFile::exists(file) && !QApplication::activeModalWidget() && close &&
                   close->isEnabled();
        },
        30000);
    ASSERT_TRUE(exported) << op.said.join('|').toStdString();
    closing->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, 5000));
    QFile adif(file);
    ASSERT_TRUE(adif.open(QIODevice::ReadOnly));
    const QByteArray bytes = adif.readAll();

    // Read back: nine records, every end at or after its start, the deleted
    // contact nowhere, the edit kept, the station's call on every record.
    const QList<AdifRecord> records = ReadAdif(bytes);
    ASSERT_EQ(records.size(), 9) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("W1AW"));
    QStringList calls;
    for (const AdifRecord &r : records) {
        calls << r.value(QStringLiteral("CALL"));
        const QDateTime on = AdifMoment(r, "QSO_DATE", "TIME_ON");
        const QDateTime off = AdifMoment(r, "QSO_DATE_OFF", "TIME_OFF");
        ASSERT_TRUE(on.isValid()) << r.value("CALL").toStdString();
        ASSERT_TRUE(off.isValid()) << r.value("CALL").toStdString();
        EXPECT_LE(on, off) << r.value("CALL").toStdString() << " "
                           << r.value("TIME_ON").toStdString() << " "
                           << r.value("TIME_OFF").toStdString();
        // Seconds on both or on neither.
        EXPECT_EQ(r.value("TIME_ON").size(), r.value("TIME_OFF").size());
        EXPECT_EQ(r.value(QStringLiteral("STATION_CALLSIGN")), QStringLiteral("K9EVE"));
    }
    EXPECT_FALSE(calls.contains(QStringLiteral("W1AW")));
    const int ja = int(calls.indexOf(QStringLiteral("JA1XYZ")));
    ASSERT_GE(ja, 0);
    EXPECT_EQ(records[ja].value(QStringLiteral("NAME")), QStringLiteral("Taro Yamada"));
    EXPECT_EQ(records[ja].value(QStringLiteral("FREQ")), QStringLiteral("21.01000"))
        << bytes.toStdString();
    second.window->close();
}

// Logs of "All Fields" style, and contacts given as "'log', 'call'".
void AddLogsAndContacts(const QString &logbook, std::initializer_list<const char *> logs,
                        std::initializer_list<const char *> contacts)
{
    DbConnection c(logbook);
    QSqlQuery q(c.db());
    for (const char *log : logs)
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO LogList (Log_Name, log_style) VALUES "
                                          "('%1', 'All Fields')")
                               .arg(QLatin1String(log))));
    for (const char *row : contacts)
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO MainLog (log_name, call, time_start) "
                                          "VALUES (%1, '2026-05-01T12:00:00Z')")
                               .arg(QLatin1String(row))));
}

// File > Delete Log: asked twice, then said; the caption and the open log
// window follow to "Main".
TEST(Evening, DeletingTheCurrentLogSaysSoAndTheLogWindowShowsMain)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    Globals &g = station.g;
    AddLogsAndContacts(g.Log.path(), {"Evening"},
                       {"'Evening', 'W1AW'", "'Main', 'K1ABC'", "'Main', 'G3XYZ'"});
    g.Log.setLogName(QStringLiteral("Evening"));
    station.window->logView().setAllContacts(true);
    Form23 *log = station.openLog();
    ASSERT_TRUE(log);
    ASSERT_EQ(log->grid()->model().rowCount(), 1);
    station.window->executeCommand(1082);
    EXPECT_EQ(station.boxes.mid(station.boxes.size() - 3),
              QStringList({"Are you sure you want to delete Evening?",
                           "Choose OK to PERMANENTLY erase all records from Evening?",
                           "Log has been deleted."}));
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(station.window->windowTitle(), QStringLiteral("Velorin (Main)"));
    // The grid follows once the command is done.
    QCoreApplication::processEvents();
    EXPECT_EQ(log->grid()->model().rowCount(), 2);
    station.window->close();
}

// Deleting all logs leaves "Main" alone in the list and names it in the
// caption, without a word.
TEST(Evening, DeletingAllLogsLeavesMainNamedInTheCaption)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    Globals &g = station.g;
    AddLogsAndContacts(g.Log.path(), {"Evening", "Contest"},
                       {"'Evening', 'W1AW'", "'Main', 'K1ABC'", "'Contest', 'G3XYZ'"});
    g.Log.setLogName(QStringLiteral("Contest"));
    const qsizetype said = station.boxes.size();
    station.window->executeCommand(1200);
    EXPECT_EQ(station.boxes.mid(said),
              QStringList({"Are you ABSOLUTELY sure you want to delete ALL logs?",
                           "Choose OK to PERMANENTLY erase all records from ALL logs."}));
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(station.window->windowTitle(), QStringLiteral("Velorin (Main)"));
    DbConnection c(g.Log.path());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM MainLog), "
                                      "(SELECT group_concat(Log_Name) FROM LogList)")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Main"));
    station.window->close();
}

// Delete all spots, confirmed twice, empties the spot list to be fetched
// again: the service is asked from its first spot.
TEST(Evening, DeletingAllSpotsAsksTheServiceFromItsFirstSpotAgain)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    Globals &g = station.g;
    g.SpotList->setLastWebSpotNumber(99);
    const qsizetype said = station.boxes.size();
    station.window->executeCommand(1083);
    EXPECT_EQ(station.boxes.mid(said),
              QStringList({"Are you sure you want to delete all spots?",
                           "Choose OK to PERMANENTLY erase all spots from the spots database."}));
    EXPECT_EQ(g.SpotList->lastWebSpotNumber(), 0);
    station.window->close();
}

// A delete leaves the entry empty: clicking a row fills the entry with its
// contact, and after the Delete key (or QSO Edit's delete) nothing of the
// deleted contact waits there to be logged again, also when the row the grid
// lands on has the same call.
TEST(Evening, ADeleteLeavesTheEntryEmpty)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ModalOperator op;
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    Globals &g = station.g;
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        for (const char *row : {"'W1AW', 'Hiram', 'Newington', '2026-05-01T12:00:00Z'",
                                "'W1AW', 'Hiram', 'Newington', '2026-05-01T12:10:00Z'",
                                "'K1ABC', 'Joe', 'Boston', '2026-05-01T12:20:00Z'",
                                "'G3XYZ', 'Tom', 'London', '2026-05-01T12:30:00Z'",
                                "'DL1ABC', 'Hans', 'Berlin', '2026-05-01T12:40:00Z'",
                                "'JA1XYZ', 'Taro', 'Tokyo', '2026-05-01T12:50:00Z'"})
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO MainLog (log_name, call, his_name, qth, "
                                              "time_start) VALUES ('Main', %1)")
                                   .arg(QLatin1String(row))));
    }
    station.window->logView().setAllContacts(true);
    Form23 *log = station.openLog();
    ASSERT_TRUE(log);
    LogGrid &grid = *log->grid();
    ASSERT_EQ(grid.model().rowCount(), 6);
    const auto click = [&](int row) {
        ChooseRow(grid, row == 0 ? 1 : 0);
        const QRect cell = grid.view()->visualRect(grid.model().index(row, 0));
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
        grid.view()->setFocus();
    };
    const auto entry = [&] {
        return QStringList{Box(*log, "Calltext")->text(), Box(*log, "His_Nametext")->text(),
                           Box(*log, "QTHtext")->text()};
    };
    const QStringList empty{QString(), QString(), QString()};

    // The later W1AW: the row the grid lands on is the other W1AW.
    int row = -1;
    for (int r = 0; r < grid.model().rowCount(); ++r)
        if (grid.model().value(r, "call").toString() == QLatin1String("W1AW") &&
            grid.model().value(r, "time_start").toString().contains(QLatin1String("12:10")))
            row = r;
    ASSERT_GE(row, 0);
    click(row);
    ASSERT_EQ(entry(), (QStringList{"W1AW", "Hiram", "Newington"}));
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.model().rowCount() == 5; }, kWaitMs))
        << op.said.join('|').toStdString();
    EXPECT_EQ(entry(), empty);

    // The Delete key on a selection the entry's row is not part of: the
    // entry keeps what it shows.
    click(RowOf(grid, QStringLiteral("JA1XYZ")));
    const auto ctrlClick = [&](const QString &call) {
        const QRect cell = grid.view()->visualRect(grid.model().index(RowOf(grid, call), 0));
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          cell.center());
    };
    ctrlClick(QStringLiteral("G3XYZ"));
    ctrlClick(QStringLiteral("G3XYZ"));
    ASSERT_EQ(grid.model().value(grid.view()->currentIndex().row(), "call").toString(),
              QStringLiteral("G3XYZ"));
    const QStringList shown = entry();
    ASSERT_FALSE(shown.first().isEmpty());
    QTest::keyClick(grid.view(), Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.model().rowCount() == 4; }, kWaitMs))
        << op.said.join('|').toStdString();
    EXPECT_LT(RowOf(grid, QStringLiteral("JA1XYZ")), 0);
    EXPECT_EQ(entry(), shown);
    EXPECT_EQ(grid.model().value(grid.view()->currentIndex().row(), "call").toString(),
              QStringLiteral("G3XYZ"));

    // QSO Edit's delete of a call worked once.
    g.Companions.suppressDeleteWarning(true);
    op.act = [](QWidget *modal) {
        auto *edit = qobject_cast<Form34 *>(modal);
        if (!edit)
            return false;
        edit->DeleteShownContact();
        if (edit->isVisible())
            edit->reject();
        return true;
    };
    click(RowOf(grid, QStringLiteral("K1ABC")));
    ASSERT_EQ(entry(), (QStringList{"K1ABC", "Joe", "Boston"}));
    grid.EditCurrentContact();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.model().rowCount() == 3; }, kWaitMs));
    EXPECT_EQ(entry(), empty);

    // An outside program's delete of another contact: the entry keeps what
    // it shows, and the deleted call alone is let go of.
    click(RowOf(grid, QStringLiteral("G3XYZ")));
    ASSERT_EQ(entry(), (QStringList{"G3XYZ", "Tom", "London"}));
    g.focus().setLatest(QStringLiteral("DL1ABC"));
    external::External *outside = station.window->findChild<external::ExternalHost *>()->own();
    const qint32 call = outside->GetLogFieldIndex("call");
    ASSERT_EQ(outside->GetLogQSOData("Main", 2, call), "DL1ABC");
    EXPECT_EQ(outside->SetLogDeleteRecord("Main", 2), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.model().rowCount() == 2; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.focus().latest().isEmpty(); }, kWaitMs));
    EXPECT_EQ(entry(), (QStringList{"G3XYZ", "Tom", "London"}));

    // An outside program's delete of the contact the entry shows.
    ASSERT_EQ(outside->GetLogQSOData("Main", 1, call), "G3XYZ");
    EXPECT_EQ(outside->SetLogDeleteRecord("Main", 1), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.model().rowCount() == 1; }, kWaitMs));
    EXPECT_EQ(entry(), empty);
    EXPECT_TRUE(g.focus().call().isEmpty());
    station.window->close();
}

// QSO Edit on a contact logged as Hawaii: the entity typed in as the
// United States brings its continent and zones along, in the logbook and in
// what the log window shows after the grid's refresh.
TEST(Evening, AnEntityChangedInQsoEditTakesItsContinentAndZones)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ModalOperator op;
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    Globals &g = station.g;
    Form23 *log = station.openLog();
    ASSERT_TRUE(log);
    for (const char *call : {"KH6ABC", "DL1ABC"})
        LogByKeyboard(*log, QLatin1String(call));
    LogGrid &grid = *log->grid();
    if (!station.window->logView().allContacts())
        log->LogAllContacts();
    ASSERT_EQ(grid.model().rowCount(), 2);
    const int hawaii = RowOf(grid, QStringLiteral("KH6ABC"));
    ASSERT_GE(hawaii, 0);
    const auto stored = [&] {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.exec(QStringLiteral("SELECT country, dxcc, continent, cqzone, ituzone FROM MainLog "
                              "WHERE call = 'KH6ABC'"));
        QStringList values;
        if (q.next())
            for (int i = 0; i < 5; ++i)
                values << q.value(i).toString();
        return values;
    };
    ASSERT_EQ(stored(), (QStringList{"Hawaii", "110", "OC", "31", "61"}));

    QStringList captions;
    op.act = [&](QWidget *modal) {
        auto *edit = qobject_cast<Form34 *>(modal);
        if (!edit)
            return false;
        QAbstractItemModel *m = edit->grid()->model();
        for (const QsoEditRow &r : edit->aQSOData)
            captions << r.caption;
        for (const auto &[caption, value] :
             {std::pair{"DXCC Num", "291"}, std::pair{"Country", "United States"}}) {
            const int row = QsoRowOf(edit->aQSOData, QLatin1String(caption));
            EXPECT_GE(row, 0) << caption;
            edit->grid()->setCurrentIndex(m->index(row, 1));
            m->setData(m->index(row, 1), QLatin1String(value));
        }
        // Pressed once this answer is done: the questions it asks come to
        // the operator's next look.
        QMetaObject::invokeMethod(
            edit, [edit] { edit->OK(); }, Qt::QueuedConnection);
        return true;
    };
    ChooseRow(grid, hawaii);
    {
        const QRect cell = grid.view()->visualRect(grid.model().index(hawaii, 0));
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell.center());
        grid.view()->setFocus();
    }
    QTest::keyClick(grid.view(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(stored(), (QStringList{"United States", "291", "NA", "05", "08"}))
        << captions.join('|').toStdString() << " " << op.said.join('|').toStdString();
    // The shown zones were asked about: the call's own are Hawaii's.
    EXPECT_TRUE(op.said.contains(
        QStringLiteral("Do you want to replace CQ Zone 31 with 05 based on lookup?")))
        << op.said.join('|').toStdString();
    // After the grid's refresh: the edited record in the grid, and nothing
    // of the contact's old entity in the entry.
    ASSERT_EQ(grid.model().rowCount(), 2);
    EXPECT_EQ(grid.model().value(hawaii, "country").toString(), QStringLiteral("United States"));
    EXPECT_EQ(grid.model().value(hawaii, "cqzone").toString(), QStringLiteral("05"));
    const auto entry = [&] {
        QStringList texts;
        for (const char *box : {"Countrytext", "DXCCtext", "CQZonetext", "ITUZonetext"})
            texts << Box(*log, box)->text();
        return texts.join('|');
    };
    EXPECT_EQ(entry(), QStringLiteral("|||"));
    // The edited contact moved into the entry again, by the keyboard and by
    // a click: the entity boxes show its own entity, not its call's prefix.
    QTest::keyClick(grid.view(), hawaii == 0 ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(grid.view(), hawaii == 0 ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(grid.currentRow(), hawaii);
    EXPECT_EQ(entry(), QStringLiteral("United States|291|05|08"));
    {
        const int other = hawaii == 0 ? 1 : 0;
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                          grid.view()->visualRect(grid.model().index(other, 0)).center());
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {},
                          grid.view()->visualRect(grid.model().index(hawaii, 0)).center());
    }
    EXPECT_EQ(Box(*log, "Calltext")->text(), QStringLiteral("KH6ABC"));
    EXPECT_EQ(entry(), QStringLiteral("United States|291|05|08"));
    station.window->close();
}

// QSO Edit's Lookup asks the log window's own callsign control, as the
// log window's look-ups do: a Stop of the main window's control (the
// Instant Web page's) leaves it going.
TEST(Evening, QsoEditLooksUpThroughTheLogWindowsCallsignControl)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ModalOperator op;
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    Form23 *log = station.openLog();
    ASSERT_TRUE(log);
    LogByKeyboard(*log, QStringLiteral("DL1ABC"));
    LogGrid &grid = *log->grid();
    if (!station.window->logView().allContacts())
        log->LogAllContacts();
    ASSERT_EQ(grid.model().rowCount(), 1);
    calldata::PellumControl *own = log->services().pellum();
    ASSERT_TRUE(own);
    ASSERT_TRUE(station.services->Pellum);
    ASSERT_NE(own, station.services->Pellum);

    station.services->Pellum->StopWeb();
    QSignalSpy ownAnswers(own, &calldata::PellumControl::CallDataOK);
    bool lookedUp = false;
    op.act = [&](QWidget *modal) {
        auto *edit = qobject_cast<Form34 *>(modal);
        if (!edit)
            return false;
        edit->toolClicked(QStringLiteral("mnuLookup"));
        lookedUp = QTest::qWaitFor([edit] { return !edit->bBusy; }, kWaitMs);
        edit->reject();
        return true;
    };
    ChooseRow(grid, 0);
    grid.EditCurrentContact();
    EXPECT_TRUE(lookedUp);
    EXPECT_GT(ownAnswers.count(), 0);
    EXPECT_FALSE(own->webStopped());
    station.window->close();
}

} // namespace
} // namespace velorin::testing
