#include "main/radio/bandplan/bandplanwindow.h"

#include "main/core/globals.h"
#include "main/core/storedtables.h"
#include "testsupport/doubleclick.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::radio::bandplan;

TEST(BandPlanRules, TuneEdgeAndRowFaults)
{
    EXPECT_EQ(TuneEdgeKhz(14000, 14150, 2), 14150);
    EXPECT_EQ(TuneEdgeKhz(14000, 14150, 6), 14000);
    EXPECT_EQ(TuneEdgeKhz(QVariant(), 14150, 1), 0);
    EXPECT_EQ(TuneEdgeKhz(QStringLiteral("abc"), 14150, 1), 0);
    EXPECT_EQ(TuneEdgeKhz(QStringLiteral("nan"), 14150, 1), 0); // reads, but is no edge
    EXPECT_EQ(TuneEdgeKhz(7000.5, 0, 1), 7000);                 // halves to even
    struct Case
    {
        QVariant low, high, mode, rig;
        const char *fault;
    };
    const Case cases[] = {
        {14000, 14150, "CW", "CW", ""},
        {0, 14150, "CW", "CW", "Low frequency not found."},
        {3500, 0, "CW", "CW", "High frequency not found."},
        {3500, QVariant(), "CW", "CW", "High frequency not found."},
        {3500, 3600, "", "CW", "Legal Mode not found."},
        {3500, 3600, "CW", QVariant(), "Favored Mode not found."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BandPlanRowFault(c.low, c.high, c.mode, c.rig), QLatin1String(c.fault));
}

namespace {

struct BandPlanFixture : ::testing::Test
{
    QTemporaryDir dir;
    QString path;
    Globals g;
    QStringList asked;
    int answer = QMessageBox::Ok;

    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("bandplan.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "setup");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // The shipped table: no key, the hidden flag may not be left empty.
            q.exec("CREATE TABLE BandDetails (Band DOUBLE, FreqL DOUBLE, FreqH DOUBLE, Mode "
                   "VARCHAR(20), Rig VARCHAR(20), Priv VARCHAR(20), Notes VARCHAR(100), ignore "
                   "BOOLEAN NOT NULL DEFAULT 0)");
            q.exec("INSERT INTO BandDetails (Band, FreqL, FreqH, Mode, Rig) VALUES "
                   "(40, 7000, 7040, 'CW', 'CW'), (20, 14150, 14350, 'SSB', 'USB'), "
                   "(20, 14000, 14150, 'CW', 'CW')");
        }
        QSqlDatabase::removeDatabase("setup");
    }
    std::unique_ptr<BandPlanWindow> open()
    {
        auto w = std::make_unique<BandPlanWindow>(g, path);
        w->messageBox = [this](const QString &text, int, int) {
            asked << text;
            return answer;
        };
        return w;
    }
    int rowsOnDisk(const QString &where = QString())
    {
        int n = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "check");
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM BandDetails ") + where, db);
            if (q.next())
                n = q.value(0).toInt();
        }
        QSqlDatabase::removeDatabase("check");
        return n;
    }
    static QModelIndex cell(BandPlanWindow &w, int row, const char *field)
    {
        return w.Data1->index(row, w.Data1->record().indexOf(QLatin1String(field)));
    }
};

} // namespace

TEST_F(BandPlanFixture, OrderAndTuneFromTheCurrentCell)
{
    auto w = open();
    ASSERT_EQ(w->Data1->rowCount(), 3);
    EXPECT_EQ(w->Data1->record(0).value("Band").toInt(), 40);
    EXPECT_EQ(w->Data1->record(1).value("FreqL").toInt(), 14000);
    w->TDBGrid1->setCurrentIndex(cell(*w, 1, "FreqH"));
    w->tune();
    EXPECT_EQ(g.Rig().lPendingFrequency, 1415000);
    w->TDBGrid1->setCurrentIndex(cell(*w, 1, "Notes"));
    w->tune();
    EXPECT_EQ(g.Rig().lPendingFrequency, 1400000);
}

// Every grid edit is in the table at once; OK only checks, and a row that
// is not whole keeps the window open with its message.
TEST_F(BandPlanFixture, EditsAreInTheTableAtOnceAndOkOnlyChecks)
{
    {
        auto w = open();
        for (const char *bad : {"abc", "nan", "-nan"}) {
            EXPECT_FALSE(w->Data1->setData(cell(*w, 1, "FreqL"), QLatin1String(bad))) << bad;
            EXPECT_EQ(w->Data1->record(1).value("FreqL").toInt(), 14000) << bad;
        }
        w->TDBGrid1->setCurrentIndex(cell(*w, 0, "Band"));
        w->newRow(); // the new row copies band 40 and is not yet whole
        EXPECT_EQ(w->Data1->rowCount(), 4);
        EXPECT_EQ(rowsOnDisk(), 4) << "the new line is in the table at once";
        EXPECT_FALSE(w->ok());
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.back(), QStringLiteral("Low frequency not found."));
        w->cancel();
        EXPECT_EQ(asked.size(), 1) << "Esc asks nothing";
    }
    EXPECT_EQ(rowsOnDisk(), 4);
    EXPECT_EQ(rowsOnDisk(QStringLiteral("WHERE Band = 40 AND FreqL IS NULL")), 1);

    {
        auto w = open();
        w->TDBGrid1->setCurrentIndex(cell(*w, 3, "Band"));
        answer = QMessageBox::Cancel;
        w->deleteRow();
        EXPECT_EQ(asked.back(),
                  QStringLiteral("Are you sure you want to delete the 20 meter USB line?"));
        EXPECT_EQ(w->Data1->rowCount(), 4);
        answer = QMessageBox::Ok;
        w->deleteRow();
        EXPECT_EQ(w->Data1->rowCount(), 3);
        EXPECT_EQ(rowsOnDisk(QStringLiteral("WHERE Rig = 'USB'")), 0);
    }
    EXPECT_EQ(rowsOnDisk(), 3);
}

// New adds a line the operator fills in; OK and Esc close the window's frame
// in the main window's area, so the menu opens a fresh one, and keep it.
TEST_F(BandPlanFixture, NewAddsALineAndOkOrEscCloseTheFrame)
{
    for (const bool viaOk : {true, false}) {
        QMdiArea area;
        auto *w = new BandPlanWindow(g, path);
        w->messageBox = [this](const QString &text, int, int) {
            asked << text;
            return answer;
        };
        QPointer<QMdiSubWindow> frame = area.addSubWindow(w);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        frame->show();
        const int before = w->Data1->rowCount();
        w->TDBGrid1->setCurrentIndex(cell(*w, 0, "Band"));
        w->newRow();
        ASSERT_EQ(w->Data1->rowCount(), before + 1) << asked.join('|').toStdString();
        const int row = w->TDBGrid1->currentIndex().row();
        EXPECT_EQ(w->Data1->record(row).value("Band").toInt(), 40);
        for (const auto &[field, value] :
             {std::pair{"FreqL", QVariant(7040)}, std::pair{"FreqH", QVariant(7060)},
              std::pair{"Mode", QVariant("DATA")}, std::pair{"Rig", QVariant("RTTY")}})
            EXPECT_TRUE(w->Data1->setData(cell(*w, row, field), value)) << field;
        if (viaOk)
            EXPECT_TRUE(w->ok()) << asked.join('|').toStdString();
        else
            w->cancel();
        EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull()) << "the frame stays " << viaOk;
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
    EXPECT_EQ(rowsOnDisk(QStringLiteral("WHERE Mode = 'DATA'")), 2); // Esc kept its line too
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
}

// Closing without OK, by the Esc key, by the frame or with the program,
// asks nothing and keeps every edit, a half-filled line too; the plan's
// holders are told at each edit.
TEST_F(BandPlanFixture, ClosingWithoutOkKeepsEveryEditWithoutAQuestion)
{
    enum class Road { Esc, Frame, ProgramEnd };
    struct Case
    {
        Road road;
        bool wholeRow;
    };
    const Case cases[] = {
        {Road::Esc, true},    {Road::Esc, false},       {Road::Frame, true},
        {Road::Frame, false}, {Road::ProgramEnd, true}, {Road::ProgramEnd, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.road) << (c.wholeRow ? " whole" : " half"));
        QFile::remove(path);
        SetUp(); // the three shipped rows again
        g.ShuttingDown = c.road == Road::ProgramEnd;
        int told = 0;
        QObject holder;
        RereadWhenSaved(*g.Tables, StoredTable::BandPlan, &holder, [&told] { ++told; });
        QMdiArea area;
        auto *w = new BandPlanWindow(g, path);
        asked.clear();
        w->messageBox = [&](const QString &text, int, int) {
            asked << text;
            return int(QMessageBox::Ok);
        };
        QPointer<QMdiSubWindow> frame = area.addSubWindow(w);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        frame->show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        w->TDBGrid1->setCurrentIndex(cell(*w, 0, "Band"));
        w->newRow();
        const int afterNew = told;
        EXPECT_GT(afterNew, 0) << "the new line";
        const int row = w->TDBGrid1->currentIndex().row();
        // Each cell typed into the grid as the operator does: the editor
        // opened on it, the value typed, and (but for the last one) Enter.
        std::vector<std::pair<const char *, const char *>> typed{{"FreqL", "7040"}};
        if (c.wholeRow)
            typed.insert(typed.end(), {{"FreqH", "7060"}, {"Mode", "DATA"}, {"Rig", "RTTY"}});
        for (std::size_t n = 0; n < typed.size(); ++n) {
            const QModelIndex at = cell(*w, row, typed[n].first);
            w->TDBGrid1->setCurrentIndex(at);
            w->TDBGrid1->edit(at);
            QWidget *editor = QApplication::focusWidget();
            ASSERT_TRUE(editor && editor != w->TDBGrid1) << typed[n].first;
            QTest::keyClicks(editor, QLatin1String(typed[n].second));
            if (n + 1 == typed.size() && c.road != Road::Esc)
                break; // the last cell is still open as the frame closes
            QTest::keyClick(editor, Qt::Key_Return);
        }
        if (c.wholeRow)
            EXPECT_GT(told, afterNew) << "the plan's holders are told of the edits";
        if (c.road == Road::Esc) {
            // Esc where the grid has the focus: the cell's editor gave its
            // value up as the focus left it.
            w->TDBGrid1->setFocus();
            QTest::keyClick(w->TDBGrid1, Qt::Key_Escape);
            // The shortcut clicks the Esc button as a click does, a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !frame || !frame->isVisible(); }));
        } else {
            frame->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
        EXPECT_TRUE(frame.isNull()) << "the window closes";
        delete frame.data();
        EXPECT_EQ(rowsOnDisk(), 4);
        EXPECT_EQ(rowsOnDisk(QStringLiteral("WHERE FreqL = 7040")), 1);
        if (c.wholeRow)
            EXPECT_EQ(rowsOnDisk(QStringLiteral("WHERE FreqH = 7060 AND Mode = 'DATA' AND Rig = "
                                                "'RTTY'")),
                      1)
                << "the cell still open is kept";
    }
    g.ShuttingDown = false;
}

// Tune after a delete sends no edge of the row that is gone.
TEST_F(BandPlanFixture, TuneAfterADeleteSendsNothingOfTheDeletedRow)
{
    auto w = open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // The 20 m CW row, its upper edge.
    QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {},
                      w->TDBGrid1->visualRect(cell(*w, 1, "FreqH")).center());
    ASSERT_EQ(w->TDBGrid1->currentIndex(), cell(*w, 1, "FreqH"));
    ASSERT_EQ(w->lTuneFrequency, 14150);
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(rowsOnDisk(QStringLiteral("WHERE FreqL = 14000")), 0);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(g.Rig().lPendingFrequency, 0) << "the deleted row's edge was sent";
}

// A press of the middle button on another edge leaves the one Tune sends.
TEST_F(BandPlanFixture, AMiddlePressLeavesTheEdgeTuneSends)
{
    auto w = open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QTableView *grid = w->TDBGrid1;
    const auto at = [&](int row, const char *field) {
        return grid->visualRect(cell(*w, row, field)).center();
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(1, "FreqH"));
    ASSERT_EQ(w->lTuneFrequency, 14150);
    velorin::testing::DoubleClick(grid->viewport(), Qt::MiddleButton, at(0, "FreqL"));
    EXPECT_EQ(grid->currentIndex(), cell(*w, 1, "FreqH"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(g.Rig().lPendingFrequency, 1415000);
}

// Two new lines of one band are equal until they are filled in: typing into
// one, or deleting one, leaves the other as it was.
TEST_F(BandPlanFixture, AnEditOrDeleteReachesOnlyTheRowOnShow)
{
    auto w = open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const auto click = [&](int row, const char *field) {
        QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {},
                          w->TDBGrid1->visualRect(cell(*w, row, field)).center());
        return w->TDBGrid1->currentIndex() == cell(*w, row, field);
    };
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(click(0, "Band")); // the band-40 row
        QTest::mouseClick(w->Command5, Qt::LeftButton);
    }
    ASSERT_EQ(rowsOnDisk(QStringLiteral("WHERE Band = 40 AND FreqL IS NULL")), 2);
    const QModelIndex at = w->TDBGrid1->currentIndex();
    ASSERT_TRUE(at.isValid());
    w->TDBGrid1->edit(at);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && w->TDBGrid1->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("7040"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(rowsOnDisk(QStringLiteral("WHERE FreqL = 7040")), 1) << "the equal line changed too";
    EXPECT_EQ(rowsOnDisk(QStringLiteral("WHERE Band = 40 AND FreqL IS NULL")), 1);

    // The line still empty goes; the one just filled in stays.
    int empty = -1;
    for (int row = 0; row < w->Data1->rowCount(); ++row)
        if (w->Data1->record(row).value("Band").toInt() == 40 &&
            w->Data1->record(row).isNull("FreqL"))
            empty = row;
    ASSERT_GE(empty, 0);
    ASSERT_TRUE(click(empty, "Band"));
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(rowsOnDisk(), 4) << "the equal line went too";
    EXPECT_EQ(rowsOnDisk(QStringLiteral("WHERE FreqL = 7040")), 1);
    EXPECT_EQ(w->Data1->rowCount(), 4);
}

// OK walks every row of a long plan, after a delete too, not only the rows
// the grid has read so far.
TEST_F(BandPlanFixture, OkChecksEveryRowOfALongPlanAfterADelete)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "long");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        db.transaction();
        QSqlQuery q(db);
        q.prepare("INSERT INTO BandDetails (Band, FreqL, FreqH, Mode, Rig) VALUES (?, ?, ?, "
                  "'CW', 'CW')");
        for (int n = 0; n < 400; ++n) {
            q.addBindValue(2);
            q.addBindValue(144000 + n);
            q.addBindValue(n == 399 ? 0 : 144001 + n); // the last row of all lacks its edge
            ASSERT_TRUE(q.exec());
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("long");
    auto w = open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->TDBGrid1->setCurrentIndex(cell(*w, 0, "Band"));
    QTest::mouseClick(w->Command4, Qt::LeftButton); // the 40 m line goes
    ASSERT_EQ(rowsOnDisk(), 402);
    asked.clear();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.back(), QStringLiteral("High frequency not found."));
    EXPECT_EQ(w->Data1->record(w->TDBGrid1->currentIndex().row()).value("FreqL").toInt(), 144399);
}

// New with no line current (a delete leaves none), or from a line without a
// band, still goes to the line it made: the last one, as an empty band sorts
// last.
TEST_F(BandPlanFixture, NewWithoutABandToCopyGoesToTheLineItMade)
{
    auto w = open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::mouseClick(w->TDBGrid1->viewport(), Qt::LeftButton, {},
                      w->TDBGrid1->visualRect(cell(*w, 0, "Notes")).center());
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    asked.clear();
    ASSERT_EQ(rowsOnDisk(), 2);
    ASSERT_FALSE(w->TDBGrid1->currentIndex().isValid());
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        QTest::mouseClick(w->Command5, Qt::LeftButton);
        ASSERT_EQ(rowsOnDisk(QStringLiteral("WHERE Band IS NULL")), n);
        const QModelIndex at = w->TDBGrid1->currentIndex();
        ASSERT_TRUE(at.isValid()) << "no line is current";
        EXPECT_EQ(at.row(), w->Data1->rowCount() - 1);
        EXPECT_TRUE(w->Data1->record(at.row()).isNull("Band"));
        EXPECT_TRUE(w->Data1->record(at.row()).isNull("FreqL"));
    }
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
}

// A damaged file may hold "nan" as a band edge: that cell gives nothing to
// tune, and Tune then leaves the radio where it is.
TEST_F(BandPlanFixture, AnEdgeStoredAsNanGivesNothingToTune)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "damage");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO BandDetails (Band, FreqL, FreqH, Mode, Rig) VALUES "
                           "(80, 'nan', 'nan', 'CW', 'CW')"));
    }
    QSqlDatabase::removeDatabase("damage");
    auto w = open();
    w->show();
    ASSERT_EQ(w->Data1->rowCount(), 4);
    ASSERT_EQ(w->Data1->record(0).value("Band").toInt(), 80);
    for (const char *column : {"FreqL", "FreqH"}) {
        w->TDBGrid1->setCurrentIndex(cell(*w, 1, "FreqL")); // a good edge first
        ASSERT_EQ(w->lTuneFrequency, 7000);
        w->TDBGrid1->setCurrentIndex(cell(*w, 0, column));
        EXPECT_EQ(w->lTuneFrequency, 0) << column;
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_EQ(g.Rig().lPendingFrequency, 0) << column;
    }
}
