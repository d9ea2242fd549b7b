/*
 * Checks the worked-before window and its caption rules against a real logbook database in a
 * temporary folder. The fixture fills the logbook and sets the radio's band and mode. The window
 * tests name a call through `g.focus()`, build a `Form95` on the same `g`, and read its caption
 * and its grid `wb1`. What the window hands back, the station's details and the contact picked, is
 * read from the focus state too. The call is set before the window is built, so the first rows can
 * be checked at once; a later change of call is waited for.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "main/core/focuscallstate.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/mainwindow/workedbefore/workedbeforewindow.h"
#include "testsupport/doubleclick.h"
#include "testsupport/rowsfitfont.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

namespace velorin {
namespace {

using testing::TempFolder;
using testing::WaitForEqual;

// Gives each test a logbook and a `Globals` of its own, so rows and settings changed in one test
// don't reach the next.
class WorkedBeforeTest : public ::testing::Test
{
protected:
    // A failed ASSERT in here ends the set-up and the test body is not run, so no test works on a
    // half-filled logbook.
    void SetUp() override
    {
        g.DataPath = tmp.path();
        g.Log.setPath(tmp.file(QStringLiteral("Logbook.db")));
        g.Log.setLogName(QStringLiteral("Main"));
        ASSERT_TRUE(CreateEmptyLogbook(g.Log.path()));
        // Name, QTH and YL go into the SQL without quotes, so a caller can pass NULL as well as a
        // text; a text brings its own quotes, as in `'Bob'`.
        auto add = [](const char *log, const char *call, const char *start, const char *band,
                      const char *mode, const char *name, const char *qth, const char *yl) {
            return QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode, "
                                  "his_name, qth, yl) VALUES ('%1','%2','%3','%4','%5',%6,%7,%8)")
                .arg(QLatin1String(log), QLatin1String(call), QLatin1String(start),
                     QLatin1String(band), QLatin1String(mode), QLatin1String(name),
                     QLatin1String(qth), QLatin1String(yl));
        };
        // N0CALL has four contacts in the log "Main", one of them under "main", and one in "Other"
        // that must not be counted. Several tests rely on these four and on their order by date:
        // 2026, 2025, 2023, 2022.
        ASSERT_TRUE(testing::Exec(
            g.Log.path(),
            {add("Main", "N0CALL", "2026-12-01 10:00:00", "20M", "SSB", "NULL", "NULL", "0"),
             add("Main", "N0CALL", "2025-06-01 10:00:00", "20M", "USB", "'Bob'", "'Omaha'", "1"),
             // The log's name in other letters is the same log; the mode in
             // lower case never matches the radio's.
             add("main", "N0CALL", "2023-01-01 10:00:00", "20M", "usb", "''", "'Lincoln'", "0"),
             add("Main", "N0CALL", "2022-01-01 10:00:00", "40M", "USB", "NULL", "NULL", "0"),
             add("Other", "N0CALL", "2026-12-02 10:00:00", "20M", "USB", "'Al'", "NULL", "0"),
             add("Other", "K1ONE", "2026-12-02 10:00:00", "20M", "USB", "'Al'", "NULL", "0"),
             add("Main", "W1NONAME", "2026-12-02 10:00:00", "15M", "CW", "NULL", "NULL", "0")}));
        WritableRig(g).sBand = QStringLiteral("20M");
        // `MarkWorkedBefore` compares this as "USB", so a contact stored as "USB" matches on mode
        // although the letters differ here.
        WritableRig(g).sMode = QStringLiteral("usb");
    }

    // Members are destroyed in reverse order, so `g`, which holds paths into this folder, goes
    // before the folder does.
    TempFolder tmp;
    Globals g;
};

// Follows one call through the window: caption, row order, details handed over, colours and the
// double-click. The newest contact has neither name nor QTH, so "Bob" and "Omaha" must come from
// the second one.
TEST_F(WorkedBeforeTest, CaptionNewestFirstAndWhatItHandsBack)
{
    g.focus().showWorkedBefore(QStringLiteral("N0CALL"));
    Form95 w(g);
    EXPECT_TRUE(g.focus().workedBeforeOpen());
    EXPECT_EQ(w.caption(), QStringLiteral("Bob, N0CALL, Worked 4 Times"));
    auto *grid = w.findChild<QTableView *>(QStringLiteral("wb1"));
    ASSERT_TRUE(grid);
    auto *model = grid->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("01 Dec 2026 1000"));
    const WorkedBeforeStation found = g.focus().takeStation();
    EXPECT_EQ(found.name, QStringLiteral("Bob"));
    EXPECT_EQ(found.qth, QStringLiteral("Omaha")); // the newest has none
    // One contact marked 1 is enough, although the newest one holds 0.
    EXPECT_TRUE(found.yl);

    // Band yellow, band and mode salmon; a mode stored in lower case never salmon.
    const QColor yellow(255, 255, 0), salmon(255, 128, 128);
    // The radio is on 20M in USB. Row 0 is 20M SSB, so only the band matches; row 1 is 20M USB, so
    // both do; row 2 has the mode as "usb" and counts for the band alone; row 3 is on 40M and has
    // no background at all.
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), yellow);
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), salmon);
    EXPECT_EQ(model->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), yellow);
    EXPECT_FALSE(model->index(3, 0).data(Qt::BackgroundRole).isValid());

    // A double-click moves the log window to that contact.
    g.focus().setCall(QString());
    // The call was emptied just before, so finding N0CALL again shows that the double-click put it
    // there.
    QSignalSpy picked(&g.focus(), &FocusCallState::workedBeforePicked);
    emit grid->doubleClicked(model->index(2, 3));
    EXPECT_EQ(g.focus().call(), QStringLiteral("N0CALL"));
    ASSERT_EQ(picked.size(), 1);
    // The logbook gave out this number itself, so the test asks only for a positive one; exact
    // numbers are checked further down.
    EXPECT_GT(picked[0][0].toLongLong(), 0);
}

// Only the left button's double click moves the log window to a contact.
TEST_F(WorkedBeforeTest, OnlyTheLeftButtonsDoubleClickPicksAContact)
{
    g.focus().showWorkedBefore(QStringLiteral("N0CALL"));
    Form95 w(g);
    w.show();
    auto *grid = w.findChild<QTableView *>(QStringLiteral("wb1"));
    ASSERT_TRUE(grid);
    QSignalSpy picked(&g.focus(), &FocusCallState::workedBeforePicked);
    // `visualRect` answers in the viewport's coordinates, so the click below goes to the viewport
    // and not to the grid.
    const QPoint at = grid->visualRect(grid->model()->index(1, 0)).center();
    for (const auto &[button, picks] :
         {std::pair{Qt::MiddleButton, 0}, std::pair{Qt::LeftButton, 1}}) {
        // Empties the spy before each button, so the count belongs to that button alone: 0 for the
        // middle one, then 1 for the left.
        picked.clear();
        velorin::testing::DoubleClick(grid->viewport(), button, at);
        EXPECT_EQ(picked.size(), picks) << button;
    }
}

// The log window goes to the contact double-clicked, whatever its number:
// the logbook numbers contacts beyond 32 bits too.
TEST_F(WorkedBeforeTest, DoubleClickHandsOverTheContactsWholeNumber)
{
    // 100 is an ordinary number. 2^31 is 2147483648, one more than a signed 32-bit integer holds.
    // 3 * 2^33 is 25769803776, whose lower 32 bits are all zero, so a number cut to 32 bits would
    // arrive as 0.
    const qint64 ids[] = {100, qint64(1) << 31, qint64(3) << 33};
    for (const qint64 id : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(testing::Exec(
            g.Log.path(), {QStringLiteral("INSERT INTO MainLog (id, log_name, call, time_start, "
                                          "band, mode) VALUES (%1, 'Main', 'K9BIG', "
                                          "'2026-01-01 10:00:00', '20M', 'CW')")
                               .arg(id)}));
        g.focus().showWorkedBefore(QStringLiteral("K9BIG"));
        Form95 w(g);
        w.show();
        auto *grid = w.findChild<QTableView *>(QStringLiteral("wb1"));
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->model()->rowCount(), 1);
        QSignalSpy picked(&g.focus(), &FocusCallState::workedBeforePicked);
        velorin::testing::DoubleClick(grid->viewport(), Qt::LeftButton,
                                      grid->visualRect(grid->model()->index(0, 0)).center());
        ASSERT_EQ(picked.size(), 1);
        EXPECT_EQ(picked[0][0].toLongLong(), id);
        // The contact is removed so that the next round again finds exactly one row for K9BIG.
        ASSERT_TRUE(testing::Exec(g.Log.path(),
                                  {QStringLiteral("DELETE FROM MainLog WHERE call = 'K9BIG'")}));
        g.focus().showWorkedBefore(QString());
    }
}

// A dark desktop leaves the list black on white, so the light band marks
// stay readable.
TEST_F(WorkedBeforeTest, ListIsBlackOnWhiteOnADarkDesktop)
{
    // The palette belongs to the whole application and would carry over into later tests, so the
    // old one is kept to be put back.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);
    g.focus().showWorkedBefore(QStringLiteral("N0CALL"));
    Form95 w(g);
    w.resize(600, 300);
    w.show();
    auto *grid = w.findChild<QTableView *>(QStringLiteral("wb1"));
    ASSERT_TRUE(grid);
    // Copied while the dark palette is still in force; once the old one is back, the grid's
    // palette could no longer show what a dark desktop does to it.
    const QPalette shown = grid->palette();
    QApplication::setPalette(before);
    EXPECT_EQ(shown.color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(shown.color(QPalette::Text), QColor(Qt::black));
    // Below the last row the list shows its own background.
    const QImage picture = grid->viewport()->grab().toImage();
    // The pixel taken next lies in the middle, just above the lower edge. With four rows in a
    // window 300 high, that spot is below the last row.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, picture.height() - 2)), QColor(Qt::white));
}

// The contacts show in rows one line of the log font high, a large font too.
TEST_F(WorkedBeforeTest, RowsAreAsHighAsALineOfTheLogFont)
{
    // The size is set before the window is built, and each size gets a new window.
    for (const int size : {24, 7}) {
        g.LogFontSize = size;
        g.focus().showWorkedBefore(QStringLiteral("N0CALL"));
        Form95 w(g);
        const auto *grid = w.findChild<QTableView *>(QStringLiteral("wb1"));
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->model()->rowCount(), 4);
        EXPECT_EQ(grid->font().pointSize(), size);
        EXPECT_TRUE(velorin::testing::RowsFitFont(*grid)) << size;
    }
}

// Older logbooks hold start times with a blank instead of "T": the list
// still comes newest first.
TEST_F(WorkedBeforeTest, NewestFirstWhateverFormTheStartWasStoredIn)
{
    // Compared as text, "T" sorts after a blank, so 08:00 would come out as newer than 14:00 on
    // the same day. Sorted by time, 14:00 comes first.
    ASSERT_TRUE(testing::Exec(
        g.Log.path(),
        {QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode) VALUES "
                        "('Main', 'K1MIX', '2026-05-01T08:00:00Z', '20M', 'CW'), "
                        "('Main', 'K1MIX', '2026-05-01 14:00:00', '40M', 'CW')")}));
    g.focus().showWorkedBefore(QStringLiteral("K1MIX"));
    Form95 w(g);
    const QAbstractItemModel *model = w.findChild<QTableView *>("wb1")->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("01 May 2026 1400"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("01 May 2026 0800"));
}

// Dates and times as the log grid shows them, local when the operator's times
// are; the first opening shows every column.
TEST_F(WorkedBeforeTest, DatesAndTimesAsTheLogShowsThemAndAllColumnsAtFirst)
{
    ASSERT_TRUE(testing::Exec(
        g.Log.path(),
        {QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode, "
                        "qsl_received, qsl_received_date) VALUES ('Main', 'GS7A', "
                        "'2026-12-15T09:30:00Z', '20M', 'CW', 'Y', '2027-01-20')")}));
    struct Case
    {
        bool local;
        double offset;
        const char *shown;
    };
    // The contact began at 09:30 UTC. Two hours ahead gives 11:30; ten hours behind gives 23:30 on
    // the day before, so the date has to move along with the time.
    for (const Case &c : {Case{false, 0, "15 Dec 2026 0930"}, Case{true, 2, "15 Dec 2026 1130"},
                          Case{true, -10, "14 Dec 2026 2330"}}) {
        g.UseLocalTime = c.local;
        g.TimeZone.useOffset(c.offset);
        g.focus().showWorkedBefore(QStringLiteral("GS7A"));
        Form95 w(g);
        const QAbstractItemModel *model = w.findChild<QTableView *>("wb1")->model();
        ASSERT_EQ(model->rowCount(), 1);
        EXPECT_EQ(model->index(0, 1).data().toString(), QLatin1String(c.shown));
        // The QSL date has no time of day, so it stays 20 Jan 2027 under all three offsets.
        EXPECT_EQ(model->index(0, 5).data().toString(), QStringLiteral("20 Jan 2027"));
        const QTableView *grid = w.findChild<QTableView *>("wb1");
        // The header's length is the width of all columns together; a window at least that wide
        // has room for each of them.
        EXPECT_GE(w.sizeHint().width(), grid->horizontalHeader()->length());
    }
}

// Changes the watched call while the window is open, then closes it. W1NONAME has a single contact
// without a name, which gives the short caption with "Time" in the singular.
TEST_F(WorkedBeforeTest, FollowsTheCallBeingTyped)
{
    g.focus().showWorkedBefore(QStringLiteral("W1NONAME"));
    Form95 w(g);
    EXPECT_EQ(w.caption(), QStringLiteral("W1NONAME Worked 1 Time"));
    g.focus().showWorkedBefore(QStringLiteral("K1ONE")); // only in another log
    // An open window may take up the new call only after `showWorkedBefore` has returned, so the
    // caption is waited for.
    ASSERT_TRUE(
        WaitForEqual([&] { return w.caption(); }, QStringLiteral("K1ONE Not Worked Before")));
    g.focus().showWorkedBefore(QStringLiteral("::")); // the call box was emptied
    ASSERT_TRUE(WaitForEqual([&] { return w.caption(); }, QStringLiteral(":: Not Worked Before")));
    EXPECT_EQ(w.findChild<QTableView *>(QStringLiteral("wb1"))->model()->rowCount(), 0);
    g.focus().showWorkedBefore(QString()); // nothing to follow: the last rows stay
    // Asks the window directly for a call, so the result is checked without waiting.
    w.doWB4Sync(QStringLiteral("N0CALL"));
    EXPECT_EQ(w.shownCall(), QStringLiteral("N0CALL"));
    w.close();
    EXPECT_FALSE(g.focus().workedBeforeOpen());
}

// Needs no logbook or window. A default row has an invalid name, which counts as none; once the
// first of three rows has a name, the caption takes it up and the plural is used.
TEST(WorkedBeforeSummary, CountWords)
{
    QList<WorkedBeforeRow> rows(1);
    EXPECT_EQ(SummarizeWorkedBefore(QStringLiteral("N0CALL"), rows).caption,
              QStringLiteral("N0CALL Worked 1 Time"));
    rows[0].name = QStringLiteral("Bob");
    rows.append(WorkedBeforeRow{});
    rows.append(WorkedBeforeRow{});
    EXPECT_EQ(SummarizeWorkedBefore(QStringLiteral("N0CALL"), rows).caption,
              QStringLiteral("Bob, N0CALL, Worked 3 Times"));
    EXPECT_FALSE(SummarizeWorkedBefore(QStringLiteral("X"), {}).found);
}

} // namespace
} // namespace velorin
