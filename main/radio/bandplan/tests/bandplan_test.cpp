#include "main/radio/bandplan/bandplanwindow.h"

#include "main/core/globals.h"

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
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::radio::bandplan;

TEST(BandPlanRules, TuneEdgeAndRowFaults)
{
    EXPECT_EQ(TuneEdgeKhz(14000, 14150, 2), 14150);
    EXPECT_EQ(TuneEdgeKhz(14000, 14150, 6), 14000);
    EXPECT_EQ(TuneEdgeKhz(QVariant(), 14150, 1), 0);
    EXPECT_EQ(TuneEdgeKhz(QStringLiteral("abc"), 14150, 1), 0);
    EXPECT_EQ(TuneEdgeKhz(7000.5, 0, 1), 7000); // halves to even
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

TEST_F(BandPlanFixture, EditsWaitForOkAndEscDropsThemWhenTheOperatorSaysSo)
{
    {
        auto w = open();
        EXPECT_FALSE(w->Data1->setData(cell(*w, 1, "FreqL"), QStringLiteral("abc")));
        EXPECT_EQ(w->Data1->record(1).value("FreqL").toInt(), 14000);
        w->TDBGrid1->setCurrentIndex(cell(*w, 0, "Band"));
        w->newRow(); // the new row copies band 40 and is not yet whole
        EXPECT_EQ(w->Data1->rowCount(), 4);
        EXPECT_FALSE(w->ok());
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.back(), QStringLiteral("Low frequency not found."));
        EXPECT_EQ(rowsOnDisk(), 3); // nothing the look-up reads has changed
        answer = QMessageBox::No;
        w->cancel();
        EXPECT_EQ(asked.back(), QStringLiteral("Save the changes to the band plan?"));
        answer = QMessageBox::Ok;
    }
    EXPECT_EQ(rowsOnDisk(), 3);

    {
        auto w = open();
        w->TDBGrid1->setCurrentIndex(cell(*w, 2, "Band"));
        answer = QMessageBox::Cancel;
        w->deleteRow();
        EXPECT_EQ(asked.back(),
                  QStringLiteral("Are you sure you want to delete the 20 meter USB line?"));
        EXPECT_EQ(w->Data1->rowCount(), 3);
        answer = QMessageBox::Ok;
        w->deleteRow();
        EXPECT_EQ(w->Data1->rowCount(), 2);
        EXPECT_TRUE(w->ok());
    }
    EXPECT_EQ(rowsOnDisk(), 2);
    EXPECT_EQ(rowsOnDisk(QStringLiteral("WHERE Rig = 'USB'")), 0);
}

// New adds a line the operator fills in and OK stores; OK and Esc close the
// window's frame in the main window's area, so the menu opens a fresh one.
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
        answer = QMessageBox::No;
        if (viaOk)
            EXPECT_TRUE(w->ok()) << asked.join('|').toStdString();
        else
            w->cancel();
        EXPECT_EQ(asked.size(), viaOk ? 0 : 1) << asked.join('|').toStdString();
        asked.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull()) << "the frame stays " << viaOk;
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
    EXPECT_EQ(rowsOnDisk(QStringLiteral("WHERE Mode = 'DATA'")), 1); // the OK one only
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
}

// Closing without OK, by Esc, by the frame or with the program, asks
// before the edits go: Yes keeps them after OK's checks, No drops them,
// Cancel keeps the window open (not offered when the program ends).
TEST_F(BandPlanFixture, ClosingWithoutOkAsksBeforeDroppingTheEdits)
{
    enum class Road { Esc, Frame, ProgramEnd };
    struct Case
    {
        Road road;
        int answer;
        bool wholeRow;
        bool stays;
        int rowsKept;
    };
    const Case cases[] = {
        {Road::Esc, QMessageBox::No, true, false, 3},
        {Road::Esc, QMessageBox::Yes, true, false, 4},
        {Road::Frame, QMessageBox::Yes, true, false, 4},
        {Road::Frame, QMessageBox::No, true, false, 3},
        {Road::Frame, QMessageBox::Cancel, true, true, 3},
        {Road::Frame, QMessageBox::Yes, false, true, 3},
        {Road::ProgramEnd, QMessageBox::Yes, true, false, 4},
        {Road::ProgramEnd, QMessageBox::No, true, false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << int(c.road) << " answer " << c.answer << (c.wholeRow ? " whole" : " half"));
        QFile::remove(path);
        SetUp(); // the three shipped rows again
        g.ShuttingDown = c.road == Road::ProgramEnd;
        QMdiArea area;
        auto *w = new BandPlanWindow(g, path);
        std::vector<int> offered;
        asked.clear();
        w->messageBox = [&](const QString &text, int, int buttons) {
            asked << text;
            offered.push_back(buttons);
            return text.startsWith(QLatin1String("Save")) ? c.answer : int(QMessageBox::Ok);
        };
        QPointer<QMdiSubWindow> frame = area.addSubWindow(w);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        area.show();
        frame->show();
        w->TDBGrid1->setCurrentIndex(cell(*w, 0, "Band"));
        w->newRow();
        const int row = w->TDBGrid1->currentIndex().row();
        EXPECT_TRUE(w->Data1->setData(cell(*w, row, "FreqL"), 7040));
        if (c.wholeRow)
            for (const auto &[field, value] :
                 {std::pair{"FreqH", QVariant(7060)}, std::pair{"Mode", QVariant("DATA")},
                  std::pair{"Rig", QVariant("RTTY")}})
                EXPECT_TRUE(w->Data1->setData(cell(*w, row, field), value)) << field;
        if (c.road == Road::Esc)
            w->Command3->click(); // the Esc button
        else
            frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.first(), QStringLiteral("Save the changes to the band plan?"));
        EXPECT_EQ(bool(offered.front() & QMessageBox::Cancel), c.road != Road::ProgramEnd);
        EXPECT_EQ(!frame.isNull(), c.stays);
        if (frame)
            EXPECT_EQ(rowsOnDisk(), 3) << "nothing stored while the window stays";
        delete frame.data();
        EXPECT_EQ(rowsOnDisk(), c.rowsKept);
    }
    g.ShuttingDown = false;
}
