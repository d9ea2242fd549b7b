/*
 * Checks the entity grid against small band plans whose rows each test chooses, and its printing
 * against the full one. The form reads the database named in Globals when it is built, so the path
 * is set first and later changes need reread(). Sorting is tested both as a plain function from
 * one order to the next and through clicks on the heading. Mouse tests send real events to the
 * grid's viewport, while print tests write a PDF and read its words back.
 */
#include "main/core/globals.h"
#include "main/settings/entitygrid.h"
#include "main/settings/tests/fixture.h"
#include "testsupport/doubleclick.h"
#include "testsupport/headingclick.h"
#include "testsupport/pdftools.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPdfWriter>
#include <QPrinter>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace velorin::settings;
using namespace velorin::settings::testing;

namespace {

// The small band plan with more entity rows (ID, DXCC, Country, prefix,
// deleted, use).
QString BandPlanWith(const velorin::testing::TempFolder &dir, const char *rows)
{
    // The caller gives the value lists as SQL text in the column order of the INSERT. This has to
    // run before the form is built, as the form does not see rows added later until it reads
    // again.
    const QString path = SmallBandPlan(dir);
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a path. The INSERT gives no result rows, hence the empty list.
    EXPECT_TRUE(Rows(path, QStringLiteral("INSERT INTO prefixes (ID, DXCC, Country, prefix, "
                                          "deleted, use) VALUES ") +
                               QLatin1String(rows))
                    .isEmpty());
    return path;
}

} // namespace

// A heading that is already the sort column turns the order round, and another one starts
// ascending. Abbr and Use leave the order as it was, direction included: from Prefix descending,
// Use still gives Prefix descending.
TEST(EntityGrid, HeadingClicksToggleTheSort)
{
    struct Case
    {
        // An empty value is the order the grid starts with, by Country ascending, so the first
        // click on Entity Name already gives descending.
        GridSort from;
        const char *heading;
        const char *base;
        bool descending;
    } cases[] = {{{}, "Entity Name", "Country", true},
                 {{"Country", true}, "Entity Name", "Country", false},
                 {{"Prefix", true}, "DXCC", "DXCC", false},
                 {{"Prefix", false}, "Abbr", "Prefix", false},
                 {{"Prefix", true}, "Use", "Prefix", true},
                 {{}, "Time", "Time_Offset", false}};
    for (const Case &c : cases) {
        const GridSort next = NextGridSort(c.from, QLatin1String(c.heading));
        EXPECT_EQ(next.base, QLatin1String(c.base)) << c.heading;
        EXPECT_EQ(next.descending, c.descending) << c.heading;
    }
}

TEST(EntityGrid, CountsOrderEditorAndPrint)
{
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    // A deleted row of a number in use counts in both panels; number 0 in none.
    g.BandPlanDb = BandPlanWith(dir, "(5, 1, 'Old Canada', 'VO', 1, 0), (6, 0, 'Nowhere', 'ZZ', "
                                     "0, 1)");
    int editorOpened = 0;
    QString editedPrefix;
    Form53 w(g);
    // Catches the request to open the editor, so the test sees the prefix passed on without any
    // editor appearing.
    QObject::connect(&w, &Form53::openEditor, [&](const QString &prefix) {
        ++editorOpened;
        editedPrefix = prefix;
    });
    // Three of the small plan's four rows are active. The deleted one and Old Canada make two
    // inactive, and Nowhere, with number 0, is in neither count.
    EXPECT_EQ(w.counts().active, 3);
    EXPECT_EQ(w.counts().inactive, 2);
    auto *model = qobject_cast<QSqlQueryModel *>(w.grid()->model());
    // The grid lists all six rows, including the one left out of both counts.
    ASSERT_EQ(model->rowCount(), 6);
    const auto column = [&](int c) {
        QStringList v;
        for (int r = 0; r < model->rowCount(); ++r)
            v << model->index(r, c).data().toString();
        return v;
    };
    EXPECT_EQ(column(0), (QStringList{"Canada", "Canal Zone", "Guantanamo Bay", "Nowhere",
                                      "Old Canada", "United States"}));
    w.sortByHeading(QStringLiteral("Entity Name"));
    EXPECT_EQ(column(0).first(), QStringLiteral("United States"));
    w.sortByHeading(QStringLiteral("DXCC"));
    // The numbers sort by value; as text, 105 would come before 43.
    EXPECT_EQ(column(7), (QStringList{"0", "1", "1", "43", "105", "291"}));
    w.sortByHeading(QStringLiteral("Abbr"));
    // Abbr does not sort, so the order by number from the step before is still in place, with 0 on
    // top.
    EXPECT_EQ(column(7).first(), QStringLiteral("0"));

    // A deleted entity's row opens the editor with its prefix.
    w.grid()->setCurrentIndex(model->index(2, 0));
    w.editEntity();
    EXPECT_EQ(editorOpened, 1);
    // Rows 1 and 2 both have number 1. VO in row 2 shows that Canada comes first of the two and
    // that the prefix is taken from the current row, not from the first with that number.
    EXPECT_EQ(editedPrefix, QStringLiteral("VO"));

    const QString pdf = dir.file(QStringLiteral("grid.pdf"));
    {
        // The writer lives in its own block so that the file is finished and closed before it is
        // opened for reading.
        QPdfWriter writer(pdf);
        w.printRows(writer);
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4) == "%PDF");
}

// Read again after a save elsewhere, the grid keeps its order, stands on the
// same entity wherever it now sorts, and counts anew.
TEST(EntityGrid, ReadAgainKeepsTheOrderTheEntityAndCountsAnew)
{
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    g.BandPlanDb = BandPlanWith(dir, "(5, 1, 'Old Canada', 'VO', 1, 0)");
    Form53 w(g);
    const QAbstractItemModel *model = w.grid()->model();
    // Column 3 rather than 0, so that keeping the column can be told from falling back to the
    // first one.
    w.grid()->setCurrentIndex(model->index(0, 3));
    ASSERT_EQ(w.grid()->currentIndex().siblingAtColumn(0).data().toString(), "Canada");
    const int active = w.counts().active;
    // Changes the row behind the form's back in two ways: the new name moves it from the top of
    // the list to the bottom, and the deleted mark moves it from one count to the other.
    ASSERT_TRUE(Rows(g.BandPlanDb, QStringLiteral("UPDATE prefixes SET Country = 'Zanzibar', "
                                                  "deleted = 1 WHERE Country = 'Canada'"))
                    .isEmpty());
    w.reread();
    EXPECT_EQ(model->index(model->rowCount() - 1, 0).data().toString(), "Zanzibar");
    const QModelIndex at = w.grid()->currentIndex();
    // Staying on row 0 would now mean another entity; the grid has to follow the one it stood on
    // to its new row.
    EXPECT_EQ(at.siblingAtColumn(0).data().toString(), "Zanzibar");
    EXPECT_EQ(at.column(), 3);
    EXPECT_EQ(w.counts().active, active - 1);
    // The label is checked as well as counts(), since a correct count could still be shown with
    // its old text.
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Panel1"))->text(),
              QStringLiteral("Active: %1").arg(active - 1));
}

// Entity names sort as the operator reads them, whatever their letter case,
// and a click on the heading turns the order round.
TEST(EntityGrid, NamesSortWithoutRegardToLetterCase)
{
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    // The names are picked so that letter case would matter: by character code "DPR of Korea"
    // comes before "Denmark" and "ITU HQ" before "Iceland", the reverse of the order expected
    // below.
    g.BandPlanDb = BandPlanWith(dir, "(7, 344, 'DPR of Korea', 'P5', 0, 1), (8, 221, 'Denmark', "
                                     "'OZ', 0, 1), (9, 117, 'ITU HQ', '4U1I', 0, 1), (10, 242, "
                                     "'Iceland', 'TF', 0, 1)");
    Form53 w(g);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QAbstractItemModel *model = w.grid()->model();
    const auto names = [&] {
        QStringList v;
        for (int r = 0; r < model->rowCount(); ++r)
            v << model->index(r, 0).data().toString();
        return v;
    };
    const QStringList ascending{"Canada",         "Canal Zone", "Denmark", "DPR of Korea",
                                "Guantanamo Bay", "Iceland",    "ITU HQ",  "United States"};
    EXPECT_EQ(names(), ascending);

    // Clicks the real heading, so this also covers the way from the header to the sort, which a
    // direct call of sortByHeading would skip.
    velorin::testing::ClickHeading(*w.grid()->horizontalHeader(), 0);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(names(), descending);
}

// The rows printed and edited are those the left button chose (or the right
// one, for its menu): a middle press moves neither row nor selection.
TEST(EntityGrid, AMiddlePressChoosesNoRow)
{
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    g.BandPlanDb = BandPlanWith(dir, "(5, 1, 'Old Canada', 'VO', 1, 0)");
    Form53 w(g);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTableView *grid = w.grid();
    ASSERT_GE(grid->model()->rowCount(), 2);
    // Gives the middle of a cell in viewport coordinates, which are what the mouse events below
    // are sent in.
    const auto at = [grid](int row) {
        return grid->visualRect(grid->model()->index(row, 1)).center();
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(0));
    ASSERT_EQ(grid->currentIndex().row(), 0);
    QTest::mousePress(grid->viewport(), Qt::MiddleButton, {}, at(1));
    QTest::mouseRelease(grid->viewport(), Qt::MiddleButton, {}, at(1));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // The current row and the selection are kept apart in Qt, so one could move without the other;
    // both are checked. One selected row after a click on one cell also shows that a click selects
    // the whole row.
    const QModelIndexList selected = grid->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 0);
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at(1));
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at(1));
    EXPECT_EQ(grid->currentIndex().row(), 1) << "the right button moves to the row of its menu";
}

// Only the left button's double click opens the editor on an entity.
TEST(EntityGrid, OnlyTheLeftButtonsDoubleClickOpensTheEditor)
{
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    g.BandPlanDb = BandPlanWith(dir, "(5, 1, 'Old Canada', 'VO', 1, 0)");
    Form53 w(g);
    w.show();
    int editorOpened = 0;
    QObject::connect(&w, &Form53::openEditor, [&] { ++editorOpened; });
    QTableView *grid = w.grid();
    const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
    // Pairs each button with the number of times the editor should open. Exactly one for the left
    // button also rules out a double click that is answered twice.
    for (const auto &[button, opens] :
         {std::pair{Qt::MiddleButton, 0}, std::pair{Qt::LeftButton, 1}}) {
        editorOpened = 0;
        velorin::testing::DoubleClick(grid->viewport(), button, at);
        EXPECT_EQ(editorOpened, opens) << button;
    }
}

// The print covers every row, or only the rows chosen when the operator
// chose more than one; every page repeats the headings and carries the
// title, its number and the date at its foot.
TEST(EntityGrid, ThePrintCoversTheChosenRowsWithHeadingsOnEveryPage)
{
    if (!velorin::testing::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    // The full band plan is needed here because the small one would fit on one page and say
    // nothing about repeated headings.
    g.BandPlanDb = QStringLiteral(VELORIN_BANDPLAN_DB);
    Form53 w(g);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTableView *grid = w.grid();
    const QAbstractItemModel *model = grid->model();
    ASSERT_GT(model->rowCount(), 100);
    const auto prefix = [model](int row) { return model->index(row, 1).data().toString(); };
    // The three top rows are told apart in the printed words by their prefixes. If row 1 shared
    // its prefix with a neighbour, it would seem printed even when it was left out.
    ASSERT_NE(prefix(0), prefix(1));
    ASSERT_NE(prefix(1), prefix(2));
    const auto at = [grid](int row) {
        return grid->visualRect(grid->model()->index(row, 1)).center();
    };
    // Pages as the preview draws them: its printer's own resolution.
    const auto printed = [&](const char *name) {
        const QString pdf = dir.file(QLatin1String(name));
        {
            // The block ends the printer's life before the PDF is read, so the file is complete by
            // then.
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            w.printRows(printer);
        }
        // Keeps the pages sorted by number, so the first entry is the first page and each key can
        // be compared with the number printed on that page.
        QMap<int, QStringList> pages;
        for (const auto &word : velorin::testing::ReadPdfWords(pdf))
            pages[word.page] << word.text;
        return pages;
    };
    const struct
    {
        const char *what;
        QList<int> clicked; // the first alone, the others with Ctrl
        bool allRows;
    } cases[] = {{"nothing chosen", {}, true},
                 {"one row chosen", {1}, true},
                 {"two rows chosen", {0, 2}, false}};
    // The page count of the first full print, with 0 for none yet. Later full prints must match
    // it, which shows that a single chosen row still prints the whole list.
    int allPages = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        grid->clearSelection();
        for (int i = 0; i < c.clicked.size(); ++i)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton,
                              i == 0 ? Qt::NoModifier : Qt::ControlModifier, at(c.clicked[i]));
        // Makes sure the clicks chose what the case says; a missed Ctrl click would leave one row
        // and turn the case into a full print.
        ASSERT_EQ(grid->selectionModel()->selectedRows().size(), c.clicked.size());
        const QMap<int, QStringList> pages = printed("grid.pdf");
        ASSERT_FALSE(pages.isEmpty());
        if (c.allRows) {
            EXPECT_GT(pages.size(), 1);
            if (allPages)
                EXPECT_EQ(pages.size(), allPages);
            allPages = int(pages.size());
        } else {
            EXPECT_EQ(pages.size(), 1);
        }
        for (auto page = pages.begin(); page != pages.end(); ++page) {
            const QStringList &words = page.value();
            // Two words from the column headings, looked for on each page and not just the first.
            EXPECT_TRUE(words.contains(QStringLiteral("Longitude"))) << page.key();
            EXPECT_TRUE(words.contains(QStringLiteral("Grid"))) << page.key();
            EXPECT_TRUE(words.contains(QString::number(page.key()))) << page.key();
        }
        const QStringList first = pages.first();
        EXPECT_EQ(first.first(), QStringLiteral("Velorin"));
        EXPECT_TRUE(first.contains(prefix(0)));
        EXPECT_TRUE(first.contains(prefix(2)));
        // Row 1 lies between the chosen rows 0 and 2, so its absence shows that the chosen rows
        // are printed and not the range they span.
        EXPECT_EQ(first.contains(prefix(1)), c.allRows);
    }
}
