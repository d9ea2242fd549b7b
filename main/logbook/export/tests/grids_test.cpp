#include "exportfixture.h"
#include "main/logbook/export/grids/golistpicker.h"
#include "main/logbook/export/grids/prefixgrid.h"
#include "testsupport/doubleclick.h"
#include "testsupport/modalanswer.h"
#include "testsupport/screencentre.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <tuple>

namespace velorin {
namespace {

struct Grids : ::testing::Test
{
    QTemporaryDir dir;
    QString bandPlan = dir.filePath("BandPlan.db");

    void SetUp() override
    {
        DbConnection c(bandPlan, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        for (const char *sql :
             {"CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix VARCHAR(20), DXCC "
              "SMALLINT, Country VARCHAR(60))",
              "CREATE TABLE plink (prefix VARCHAR(30), plink SMALLINT, inactive VARCHAR(1))",
              "CREATE TABLE plinkold (prefix VARCHAR(30), plink SMALLINT, Before VARCHAR(4))",
              "INSERT INTO prefixes VALUES (1, 'K', 291, 'United States'), (2, 'DL', 230, "
              "'Germany'), (3, 'Y2', 229, 'German Democratic Republic')",
              "INSERT INTO plink VALUES ('K', 1, ''), ('DL', 2, 'y'), ('KG4', 1, 'y'), "
              "('ZZ', 0, ''), ('DA', 2, 'Y')",
              "INSERT INTO plinkold VALUES ('Y2', 3, '1990'), ('DL', 2, '')"})
            ASSERT_TRUE(q.exec(sql)) << sql;
    }

    static QStringList column(PrefixGridView *g, int c)
    {
        QStringList out;
        for (int r = 0; r < g->rows()->rowCount(); ++r)
            out << g->rows()->index(r, c).data().toString();
        return out;
    }
};

TEST_F(Grids, ActiveGridSortsByTheClickedHeading)
{
    QStringList opened;
    Form58 w(bandPlan);
    QObject::connect(&w, &PrefixGridWindow::openEditor,
                     [&opened](const QString &p) { opened << p; });
    EXPECT_EQ(w.windowTitle(), "Active Prefix Grid");
    EXPECT_EQ(column(w.grid(), 0), (QStringList{"DA", "DL", "K", "KG4"})); // plink 0 left out
    w.grid()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(column(w.grid(), 2),
              (QStringList{"Germany", "Germany", "United States", "United States"}));
    w.grid()->sortBy(1);
    EXPECT_EQ(column(w.grid(), 1), (QStringList{"230", "230", "291", "291"}));
    w.grid()->sortBy(7); // outside 0..2: the order stays
    EXPECT_EQ(w.grid()->order(), 1);
    w.grid()->setCurrentIndex(w.grid()->rows()->index(2, 0));
    w.openCurrent();
    EXPECT_EQ(opened, QStringList{"K"});
    Form59 inactive(bandPlan);
    EXPECT_EQ(column(inactive.grid(), 0), (QStringList{"DL", "Y2"}));
}

// An entity saved elsewhere shows at the next read, in the order the grid
// was in and on the link it stood on, wherever that link now sorts.
TEST_F(Grids, ReadAgainTheGridKeepsItsOrderAndLink)
{
    Form58 w(bandPlan);
    w.grid()->sortBy(2);
    w.grid()->setCurrentIndex(w.grid()->rows()->index(2, 2));
    ASSERT_EQ(w.grid()->currentIndex().siblingAtColumn(0).data().toString(), "K");
    {
        DbConnection c(bandPlan, DbConnection::Mode::ExistingOnly);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("UPDATE prefixes SET Country = 'Albania' WHERE ID = 1"));
    }
    w.grid()->reread();
    EXPECT_EQ(w.grid()->order(), 2);
    EXPECT_EQ(column(w.grid(), 2), (QStringList{"Albania", "Albania", "Germany", "Germany"}));
    const QModelIndex at = w.grid()->currentIndex();
    EXPECT_EQ(at.siblingAtColumn(0).data().toString(), "K");
    EXPECT_EQ(at.column(), 2);
}

// Typing on a cell of the active or inactive grid edits it in place: the
// link's prefix in its table, the DXCC number and country in the entity's
// row, which every row of that entity then shows. The picker only reads.
TEST_F(Grids, ActiveAndInactiveGridsTakeEditsInPlace)
{
    const auto edit = [](PrefixGridView *g, int row, int column, const QString &text) {
        g->setCurrentIndex(g->rows()->index(row, column));
        QTest::keyClick(g, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        if (!editor || editor == g)
            return false;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits queued
        return true;
    };
    const auto stored = [this](const char *sql) {
        DbConnection c(bandPlan, DbConnection::Mode::ExistingOnly);
        QSqlQuery q(c.db());
        return q.exec(QLatin1String(sql)) && q.next() ? q.value(0).toString() : QString();
    };
    Form58 w(bandPlan);
    w.show();
    QApplication::setActiveWindow(&w);
    PrefixGridView *g = w.grid();
    ASSERT_EQ(column(g, 0), (QStringList{"DA", "DL", "K", "KG4"}));
    ASSERT_TRUE(edit(g, 2, 2, "USA"));
    EXPECT_EQ(stored("SELECT Country FROM prefixes WHERE ID = 1"), "USA");
    EXPECT_EQ(column(g, 2), (QStringList{"Germany", "Germany", "USA", "USA"}));
    ASSERT_TRUE(edit(g, 0, 0, "DB"));
    EXPECT_EQ(stored("SELECT count(*) FROM plink WHERE prefix = 'DB' AND plink = 2"), "1");
    EXPECT_EQ(column(g, 0), (QStringList{"DB", "DL", "K", "KG4"}));
    // A DXCC number that is no number, or a prefix emptied, is refused and
    // the operator told why.
    for (const auto &[row, col, text, told] :
         {std::tuple{1, 1, "abc",
                     "\"abc\" is no DXCC number (a whole number from 0 to 32767); the number "
                     "stays as it was."},
          std::tuple{1, 1, "40000",
                     "\"40000\" is no DXCC number (a whole number from 0 to 32767); the number "
                     "stays as it was."},
          std::tuple{0, 0, "", "A link needs a prefix; the prefix stays as it was."}}) {
        SCOPED_TRACE(text);
        QString said;
        const velorin::testing::ModalAnswer<QMessageBox> answer([&said](QMessageBox &box) {
            said = box.text();
            box.button(QMessageBox::Ok)->click();
        });
        // The message box took the keys; they come back to the grid.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(edit(g, row, col, QString::fromLatin1(text)));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return answer.answered(); }, velorin::testing::kModalBoundMs));
        EXPECT_EQ(said, QString::fromLatin1(told));
    }
    EXPECT_EQ(stored("SELECT DXCC FROM prefixes WHERE ID = 2"), "230");
    EXPECT_EQ(stored("SELECT count(*) FROM plink WHERE prefix = 'DB' AND plink = 2"), "1");
    EXPECT_EQ(column(g, 0), (QStringList{"DB", "DL", "K", "KG4"}));
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(edit(g, 1, 1, "231"));
    EXPECT_EQ(stored("SELECT DXCC FROM prefixes WHERE ID = 2"), "231");
    EXPECT_EQ(column(g, 1), (QStringList{"231", "231", "291", "291"}));

    Form59 inactive(bandPlan);
    inactive.show();
    QApplication::setActiveWindow(&inactive);
    ASSERT_EQ(column(inactive.grid(), 0), (QStringList{"DL", "Y2"}));
    ASSERT_TRUE(edit(inactive.grid(), 1, 0, "Y2A"));
    EXPECT_EQ(stored("SELECT prefix FROM plinkold WHERE plink = 3"), "Y2A");

    Form66 picker(bandPlan, "K");
    const QModelIndex cell = picker.grid()->rows()->index(0, 2);
    EXPECT_FALSE(picker.grid()->rows()->flags(cell) & Qt::ItemIsEditable);
    EXPECT_FALSE(picker.grid()->rows()->setData(cell, "X", Qt::EditRole));
}

TEST_F(Grids, PickerFindsThePrefixAndPicks)
{
    const std::pair<const char *, const char *> cases[] = {
        {"KG4", "KG4"},  {"KG4X", "KG4"}, {"KG4XY", "KG4"}, {"DLX", "DL"}, {"", "DA"},
        {"QQQQQ", "DA"}, {"Y2A", "Y2"},   {"kg4x", "KG4"},  {"Dl", "DL"},  {"y2", "Y2"}};
    for (const auto &[wpx, current] : cases) {
        Form66 picker(bandPlan, wpx);
        const QModelIndex i = picker.grid()->currentIndex();
        EXPECT_EQ(picker.grid()->rows()->index(i.row(), 0).data().toString(), current) << wpx;
    }
    Form66 picker(bandPlan, "Y2");
    // DL stands in both tables with different inactive values: twice.
    EXPECT_EQ(column(picker.grid(), 0).count("DL"), 2);
    bool loaded = false;
    picker.editorLoaded = [&loaded] { return loaded; };
    picker.pickCurrent();
    EXPECT_EQ(picker.iNewDXCC, 0);
    loaded = true;
    picker.pickCurrent();
    EXPECT_EQ(picker.iNewDXCC, 229);
    EXPECT_EQ(picker.sNewCountry, "German Democratic Republic");
    // Retired links ("y" exactly) are shaded.
    const int kg4 = int(column(picker.grid(), 0).indexOf("KG4"));
    const int da = int(column(picker.grid(), 0).indexOf("DA"));
    EXPECT_TRUE(picker.grid()->rows()->index(kg4, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(picker.grid()->rows()->index(da, 0).data(Qt::BackgroundRole).isValid());

    Form66 escaped(bandPlan, "K");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&escaped, &release);
    EXPECT_EQ(escaped.iNewDXCC, 0);
    EXPECT_EQ(escaped.result(), QDialog::Rejected);
    // On the grid too, and only as Escape comes up: the release stays with
    // the picker rather than reaching the window below.
    Form66 onGrid(bandPlan, "K");
    onGrid.show();
    QApplication::setActiveWindow(&onGrid);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&onGrid));
    onGrid.grid()->setFocus();
    QTest::keyPress(onGrid.grid(), Qt::Key_Escape);
    EXPECT_TRUE(onGrid.isVisible()) << "closed as Escape went down";
    QTest::keyRelease(onGrid.grid(), Qt::Key_Escape);
    EXPECT_FALSE(onGrid.isVisible());
    EXPECT_EQ(onGrid.result(), QDialog::Rejected);
    EXPECT_EQ(onGrid.iNewDXCC, 0);
}

// A double-click on a row whose DXCC number lies beyond 16 bits picks no
// entity: the QSO Edit is not handed the one its low bits spell.
TEST_F(Grids, PickerDoubleClickOnANumberBeyondTheShortRange)
{
    {
        DbConnection c(bandPlan);
        QSqlQuery q(c.db());
        // 65827 spells 291 in its low 16 bits.
        for (const char *sql : {"INSERT INTO prefixes VALUES (4, 'XX9', 65827, 'Nowhere'), "
                                "(5, 'XY9', -40000, 'Below')",
                                "INSERT INTO plink VALUES ('XX9', 4, ''), ('XY9', 5, '')"})
            ASSERT_TRUE(q.exec(sql)) << sql;
    }
    const std::pair<const char *, int> cases[] = {{"XX9", 0}, {"XY9", 0}, {"DL", 230}};
    for (const auto &[wpx, dxcc] : cases) {
        Form66 picker(bandPlan, wpx);
        picker.editorLoaded = [] { return true; };
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        PrefixGridView *g = picker.grid();
        ASSERT_EQ(g->rows()->index(g->currentIndex().row(), 0).data().toString(), wpx);
        const QPoint at = g->visualRect(g->currentIndex()).center();
        velorin::testing::DoubleClick(g->viewport(), Qt::LeftButton, at);
        EXPECT_EQ(picker.iNewDXCC, dxcc) << wpx;
        EXPECT_EQ(picker.result(), QDialog::Accepted) << wpx;
    }
}

// Only the left button's double click opens a prefix or picks it.
TEST_F(Grids, OnlyTheLeftButtonsDoubleClickOpensOrPicks)
{
    for (const auto &[button, acts] :
         {std::pair{Qt::MiddleButton, false}, std::pair{Qt::LeftButton, true}}) {
        QStringList opened;
        Form58 w(bandPlan);
        QObject::connect(&w, &PrefixGridWindow::openEditor,
                         [&opened](const QString &p) { opened << p; });
        Form66 picker(bandPlan, "DL");
        picker.editorLoaded = [] { return true; };
        for (QWidget *shown : {static_cast<QWidget *>(&w), static_cast<QWidget *>(&picker)}) {
            shown->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        }
        for (PrefixGridView *g : {w.grid(), picker.grid()}) {
            const QPoint at = g->visualRect(g->rows()->index(1, 0)).center();
            velorin::testing::DoubleClick(g->viewport(), button, at);
        }
        EXPECT_EQ(opened.size(), acts ? 1 : 0) << button;
        EXPECT_EQ(picker.result() == QDialog::Accepted, acts) << button;
    }
}

class FakeGoList : public GoListLibrary
{
public:
    qint32 count = 0;
    QString text;
    QStringList buffers; // each call's answer buffer as it was handed over
    qint32 GoFindMgr(const QString &, QString &answer) override
    {
        buffers << answer;
        answer.replace(0, text.size(), text);
        return count;
    }
    qint32 GoSetPath(const QString &) override { return 1; }
};

// The prefix picker and the GoList list open in the middle of the screen,
// not over the window that opened them.
TEST_F(Grids, PickersOpenInTheMiddleOfTheScreen)
{
    const auto corner = velorin::testing::CornerWindow();
    Form66 picker(bandPlan, "K", corner.get());
    EXPECT_TRUE(velorin::testing::ShownInTheScreenCentre(picker));
    FakeGoList list;
    QString manager;
    Dialog19 managers(list, "K1A", manager, corner.get());
    EXPECT_TRUE(velorin::testing::ShownInTheScreenCentre(managers));
}

TEST(GoListPicker, LinesAndChoice)
{
    EXPECT_EQ(GoListManagerLines("head\r\nW1AW via buro\r\nK1XX direct\r\n", 2),
              (QStringList{"W1AW via buro", "K1XX direct"}));
    // The library's buffer keeps its blanks after the last line.
    const QString padded = QString("head\r\nW1AW via buro\r\nK1XX direct\r\n").leftJustified(3000);
    EXPECT_EQ(GoListManagerLines(padded, 3).size(), 2);
    EXPECT_EQ(GoListManagerLines("  W1AW  ", 1), QStringList{"W1AW"});
    EXPECT_EQ(GoListResultText(-1, "K1A"), "One QSL manager found for K1A");
    EXPECT_EQ(GoListResultText(150, "K1A"), "");
    EXPECT_EQ(GoListResultText(3, "K1A"), "3 QSL managers found for K1A");

    FakeGoList list;
    list.count = 1;
    list.text = "head\r\nW1AW via buro\r\n";
    QString manager = "old";
    // The pointer its caller set busy is the plain one once it opens, and
    // the dialog keeps its size.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Dialog19 ok(list, "K1A", manager);
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(ok.size(), QSize(408, 245));
    EXPECT_EQ(ok.minimumSize(), ok.maximumSize());
    EXPECT_EQ(ok.findChild<QLabel *>("Label1")->text(), "One QSL manager found for K1A");
    ok.findChild<QPushButton *>("OKButton")->click();
    EXPECT_EQ(manager, "W1AW via buro");
    Dialog19 cancel(list, "K1A", manager);
    cancel.show();
    cancel.close(); // the close box counts as Cancel
    EXPECT_EQ(manager, "");
    UnavailableGoList none;
    EXPECT_EQ(none.GoSetPath("/x"), 0);
}

// The callers' road: no manager found opens nothing; otherwise the picker
// opens, and OK gives the chosen line's call with its blank. The library is
// handed its buffer of 3000 blanks on the first call as on the second.
TEST(GoListPicker, PickingGivesTheManagersCall)
{
    FakeGoList list;
    int opened = 0;
    const auto pick = [&](bool accept) {
        QTimer::singleShot(0, [&opened, accept] {
            auto *d = qobject_cast<Dialog19 *>(QApplication::activeModalWidget());
            if (!d)
                return;
            ++opened;
            if (accept)
                d->findChild<QPushButton *>("OKButton")->click();
            else
                d->reject();
        });
        return PickGoListManager(list, "K1A", nullptr);
    };
    EXPECT_EQ(pick(true), "");
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0);
    list.count = 2;
    list.text = "head\r\nW1AW via buro\r\nK1XX direct\r\n";
    EXPECT_EQ(pick(true), "W1AW ");
    EXPECT_EQ(pick(false), "");
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(list.buffers.size(), 5);
    for (const QString &buffer : std::as_const(list.buffers)) {
        EXPECT_EQ(buffer.size(), 3000);
        EXPECT_TRUE(buffer.trimmed().isEmpty());
    }
}

// A press of the middle or right button on another line leaves the line
// selected: OK gives that one.
TEST(GoListPicker, OnlyTheLeftButtonSelectsALine)
{
    FakeGoList list;
    list.count = 2;
    list.text = "head\r\nW1AW via buro\r\nK1XX direct\r\n";
    QString manager;
    Dialog19 d(list, "K1A", manager);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *lines = d.findChild<QListWidget *>("List1");
    ASSERT_EQ(lines->count(), 2);
    const QPoint other = lines->visualItemRect(lines->item(1)).center();
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(lines->viewport(), b, {}, other);
        EXPECT_FALSE(lines->item(1)->isSelected()) << int(b);
    }
    d.findChild<QPushButton *>("OKButton")->click();
    EXPECT_EQ(manager, "W1AW via buro");
}

// The picker opens with OK in the focus, first of its tab order: Enter takes
// the line selected, Tab leads to Cancel and then to the list.
TEST(GoListPicker, OpensOnOkAndTabsToCancelThenTheList)
{
    FakeGoList list;
    list.count = 2;
    list.text = "head\r\nW1AW via buro\r\nK1XX direct\r\n";
    QString manager = "old";
    Dialog19 d(list, "K1A", manager);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const auto focused = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    EXPECT_EQ(focused(), "OKButton");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), "CancelButton");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), "List1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(manager, "K1XX direct");
}

} // namespace
} // namespace velorin
