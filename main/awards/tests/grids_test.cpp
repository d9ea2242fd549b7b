/*
 * Drives the award tables through their models, grids and controller, much as an operator would,
 * with simulated clicks and keys. Three fixtures carry the tests: one entity grid, one log view
 * grid, and the full controller with both grids, recorded messages and queued answers. Contacts
 * and links go into the logbook first, a build turns them into rows, and the model then feeds the
 * grid. Controller jobs can still be running when a call returns, so those tests wait for idle
 * before they look. Results are checked on screen, in the model and in the logbook tables.
 */
#include "main/awards/dxccawardcontroller.h"
#include "main/awards/entitygrid.h"
#include "main/awards/entitymodel.h"
#include "main/awards/entitytablebuild.h"
#include "main/awards/logviewbuild.h"
#include "main/awards/logviewgrid.h"
#include "main/awards/logviewmodel.h"
#include "main/awards/tests/fixture.h"
#include "main/core/globals.h"
#include "testsupport/doubleclick.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

using namespace velorin::awards;
using velorin::awards::testing::AwardFixture;
using velorin::awards::testing::Call;
using velorin::awards::testing::Link;
using velorin::awards::testing::OtherButtonsLeaveTheList;
using velorin::awards::testing::Qso;
using velorin::awards::testing::TestAwardPrompts;

namespace {

// The model gets the path of the logbook the build ran on, because ticks and dates set later are
// written to temp70 there. On a failed build the assertion leaves this function and the model
// stays without rows.
void BuildInto(const AwardFixture &f, EntityTableModel &model, qint32 itemData = 7001,
               bool worked = false)
{
    EntityBuildRequest r;
    r.context = f.context(worked);
    r.itemData = itemData;
    const EntityBuildResult built = BuildAwardEntityTable(r);
    ASSERT_TRUE(built.ok) << built.error.toStdString();
    model.setLogbookPath(f.logbook);
    model.setRows(built.rows);
}

// A NULL, a missing row and an empty text all come back as "". Where the difference matters, a
// test asks scalar() for isNull() instead.
std::string f_scalar(const AwardFixture &f, const char *sql)
{
    return f.scalar(QLatin1String(sql)).toString().toStdString();
}

// The texts follow the model's present order, so indexOf() on the result gives a row number, or -1
// when the text is not shown. Take it again after a sort.
QStringList Column(const QAbstractItemModel &m, int column)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, column).data().toString();
    return out;
}

// Aims at the middle of the section as now scrolled. The column has to be in sight, or the click
// lands outside the header and sorts nothing.
void ClickHeader(QTableView &grid, int column)
{
    const QHeaderView *h = grid.horizontalHeader();
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

// Fixture rows: K worked and submitted, VE with a contact, G and JA without,
// VQ9/A deleted with a contact.
struct EntityGridFixture
{
    // Members are destroyed from the last to the first, so the grid goes before its model and the
    // model before the databases.
    AwardFixture f;
    EntityTableModel model;
    EntityGrid grid;

    EntityGridFixture()
    {
        const qint32 k = f.addContact(Qso{});
        Qso ve;
        ve.dxcc = 1;
        ve.call = QStringLiteral("VE3AA");
        ve.band = QStringLiteral("SAT");
        const qint32 v = f.addContact(ve);
        Qso vq;
        vq.dxcc = 7;
        vq.call = QStringLiteral("VQ9X");
        const qint32 q = f.addContact(vq);
        // Links need the contact ids, so they come after the contacts. K's link is the one
        // submitted, with its date, which the sort by the Sub column relies on.
        f.addLink({70010, k, QStringLiteral("Main"), true, QStringLiteral("2021-01-01")});
        f.addLink({70010, v});
        f.addLink({70010, q});
        // The rows are taken from the logbook as it is now. A contact or link added after this
        // point does not show in the model by itself.
        BuildInto(f, model);
        grid.setEntityModel(&model);
        grid.resize(900, 300);
        grid.show();
    }

    // Looked up afresh at each call, as sorting moves the rows; a hidden or unknown prefix gives
    // -1.
    int rowOf(const QString &prefix) const
    {
        return int(Column(model, EntityTableModel::PrefixColumn).indexOf(prefix));
    }
};

} // namespace

// Each column keeps its own direction. Prefixes start ascending, so the first click turns them
// round, and the next click on that column turns them back even though DXCC was clicked in
// between.
TEST(EntityGrid, HeaderClicksAlternatePerColumn)
{
    EntityGridFixture g;
    const auto prefixes = [&] { return Column(g.model, EntityTableModel::PrefixColumn); };
    EXPECT_EQ(prefixes(), (QStringList{"G", "JA", "K", "VE", "VQ9/A"}));
    ClickHeader(g.grid, EntityTableModel::PrefixColumn);
    EXPECT_EQ(prefixes(), (QStringList{"VE", "K", "JA", "G", "VQ9/A"})); // deleted stay last
    ClickHeader(g.grid, EntityTableModel::DxccColumn);
    // Ordered by DXCC number: VE 1, G 223, K 291, JA 339. Deleted VQ9/A has number 7 and would
    // stand second if it were sorted with the rest.
    EXPECT_EQ(prefixes(), (QStringList{"VE", "G", "K", "JA", "VQ9/A"}));
    ClickHeader(g.grid, EntityTableModel::PrefixColumn);
    EXPECT_EQ(prefixes(), (QStringList{"G", "JA", "K", "VE", "VQ9/A"}));
    ClickHeader(g.grid, EntityTableModel::SubColumn);
    EXPECT_EQ(prefixes().first(), QStringLiteral("K")); // ticked first
    ClickHeader(g.grid, EntityTableModel::SubColumn);
    // Index 3 is the last place among the four current entities; the deleted one follows at index
    // 4.
    EXPECT_EQ(prefixes().at(3), QStringLiteral("K"));
    ClickHeader(g.grid, EntityTableModel::EntityNameColumn);
    EXPECT_EQ(Column(g.model, EntityTableModel::EntityNameColumn).first(),
              QStringLiteral("Canada"));
    // Without the preview this second click would put United States first. Canada staying on top
    // shows that the header click left the order alone.
    g.grid.setOrderPreview(true);
    ClickHeader(g.grid, EntityTableModel::EntityNameColumn);
    EXPECT_EQ(Column(g.model, EntityTableModel::EntityNameColumn).first(),
              QStringLiteral("Canada"));
    // Hiding entities without a contact keeps the order; deleted ones stay, last.
    g.model.setHideEmpty(true);
    // G and JA have no contact and go. The rest keep the name order, Canada before United States,
    // and Aldabra stays last as a deleted entity.
    EXPECT_EQ(prefixes(), (QStringList{"VE", "K", "VQ9/A"}));
    // Clearing the header order brings back ascending prefixes, so K now comes before VE.
    g.model.clearHeaderOrder();
    EXPECT_EQ(prefixes(), (QStringList{"K", "VE", "VQ9/A"}));
}

// Follows the date a tick receives: today's until a valid date has been typed, then the typed one.
// The Sub and Chk columns remember their dates apart from each other.
TEST(EntityGrid, SubAndChkWithTheRememberedDate)
{
    EntityGridFixture g;
    // A fixed day keeps the expected dates independent of the clock.
    g.model.setToday(QDate(2024, 5, 6));
    QStringList warnings;
    QObject::connect(&g.model, &EntityTableModel::warning,
                     [&](const QString &w) { warnings << w; });
    const QModelIndex emptySub = g.model.index(g.rowOf("G"), EntityTableModel::SubColumn);
    // G has no contact, so there is nothing to submit: the model refuses the tick and the box
    // stays clear.
    EXPECT_FALSE(g.model.setData(emptySub, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(emptySub.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    const int ve = g.rowOf("VE");
    // No date has been typed yet, so this tick takes the fixed today, 2024-05-06.
    ASSERT_TRUE(g.model.setData(g.model.index(ve, EntityTableModel::SubColumn), Qt::Checked,
                                Qt::CheckStateRole));
    EXPECT_EQ(f_scalar(g.f, "SELECT SubDate FROM temp70 WHERE DXCC = 1"), "2024-05-06");
    // A date typed into a Date cell is remembered for the next tick.
    ASSERT_TRUE(g.model.setData(g.model.index(ve, EntityTableModel::SubDateColumn),
                                QStringLiteral("2023-02-01")));
    const int k = g.rowOf("K");
    // K came from the fixture submitted on 2021-01-01. Unticking has to wipe that date, or the
    // next tick could not be seen to bring the remembered 2023-02-01.
    g.model.setData(g.model.index(k, EntityTableModel::SubColumn), Qt::Unchecked,
                    Qt::CheckStateRole);
    EXPECT_TRUE(g.f.scalar(QStringLiteral("SELECT SubDate FROM temp70 WHERE DXCC = 291")).isNull());
    g.model.setData(g.model.index(k, EntityTableModel::SubColumn), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(f_scalar(g.f, "SELECT SubDate FROM temp70 WHERE DXCC = 291"), "2023-02-01");
    // Text that is no date is refused with a single warning and must not be remembered. The Chk
    // tick below therefore falls back to today, and does not pick up the date typed for Sub.
    EXPECT_FALSE(g.model.setData(g.model.index(k, EntityTableModel::ChkDateColumn),
                                 QStringLiteral("next tuesday-ish")));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Invalid date found.")});
    EXPECT_TRUE(g.model.rememberedCheckDate().isNull());
    g.model.setData(g.model.index(k, EntityTableModel::ChkColumn), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(f_scalar(g.f, "SELECT ChkDate FROM temp70 WHERE DXCC = 291"), "2024-05-06");
    // Ticking Multi copies the row's call into DupeCall, and unticking empties it again.
    g.model.setData(g.model.index(k, EntityTableModel::MultiColumn), Qt::Checked,
                    Qt::CheckStateRole);
    EXPECT_EQ(f_scalar(g.f, "SELECT DupeCall FROM temp70 WHERE DXCC = 291"), "K1ABC");
    g.model.setData(g.model.index(k, EntityTableModel::MultiColumn), Qt::Unchecked,
                    Qt::CheckStateRole);
    EXPECT_EQ(f_scalar(g.f, "SELECT DupeCall FROM temp70 WHERE DXCC = 291"), "");
}

// Checks what the model returns for each role, without painting. Row colours, band texts and tips
// each depend on a state or a switch that the test turns over.
TEST(EntityGrid, RowColoursBandTextAndTips)
{
    EntityGridFixture g;
    // This writes to the built table behind the model's back, so the colour cannot change until
    // reload() reads temp70 again.
    g.f.exec(QStringLiteral("UPDATE temp70 SET Added = 1 WHERE DXCC = 339"));
    g.model.setLogbookPath(g.f.logbook);
    ASSERT_TRUE(g.model.reload());
    const auto back = [&](const char *prefix) {
        return g.model.index(g.rowOf(QLatin1String(prefix)), 0).data(Qt::BackgroundRole);
    };
    EXPECT_EQ(back("JA").value<QColor>(), QColor(64, 255, 255));
    EXPECT_EQ(back("VQ9/A").value<QColor>(), QColor(224, 224, 224));
    // An ordinary row returns no colour at all, which leaves the background to the view.
    EXPECT_FALSE(back("K").isValid());
    g.model.setStylesEnabled(false);
    EXPECT_FALSE(back("JA").isValid());
    EXPECT_EQ(g.model.index(g.rowOf("VE"), EntityTableModel::BandColumn).data().toString(),
              QStringLiteral("SAT"));
    // The band is stored as 20M and shown without its M, while SAT above is shown as stored.
    EXPECT_EQ(g.model.index(g.rowOf("K"), EntityTableModel::BandColumn).data().toString(),
              QStringLiteral("20"));
    const QModelIndex confirmed = g.model.index(0, EntityTableModel::ConfirmedColumn);
    EXPECT_EQ(confirmed.data(Qt::ToolTipRole).toString(),
              QStringLiteral("Number of QSL's received (click down arrow to select QSO)."));
    g.model.setWorked(true);
    EXPECT_EQ(confirmed.data(Qt::ToolTipRole).toString(),
              QStringLiteral("Number of QSO's (click down arrow to select QSO)."));
    EXPECT_EQ(g.model.index(0, EntityTableModel::MultiColumn).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Check to group multiple QSO's per card."));
    g.model.setTipsEnabled(false);
    EXPECT_FALSE(confirmed.data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(g.model.headerData(11, Qt::Horizontal).toString(), QStringLiteral("Date"));
}

// A log view grid over the contacts added to `f`, once shown.
struct LogViewGridFixture
{
    AwardFixture f;
    LogViewModel model;
    LogViewGrid grid;

    // Add the contacts before calling this, as the build reads the logbook once. It returns false
    // when the build fails, with the grid still hidden and without a model, so callers assert on
    // it.
    bool show()
    {
        const LogViewBuildResult built = BuildLogViewTable(f.context());
        if (!built.ok)
            return false;
        model.setLogbookPath(f.logbook);
        // The band plan's award groups tell the model which mode each contact counts for, for
        // example USB for Phone; the shading depends on them.
        model.setRows(built.rows, ModeAwards::read(f.bandPlan));
        grid.setLogViewModel(&model);
        grid.resize(1200, 300);
        grid.show();
        return true;
    }
};

// Four contacts cover the cases: a phone mode, a CW contact on the same band, a band without an
// award column, and a call in lower case.
TEST(LogViewGrid, OrderShadingTipsAndKeys)
{
    LogViewGridFixture v;
    AwardFixture &f = v.f;
    const struct
    {
        const char *call, *mode, *band, *start;
    } contacts[] = {{"K1AA", "USB", "40M", "2020-01-03T00:00:00Z"},
                    {"W2BB", "CW", "40M", "2020-01-01T00:00:00Z"},
                    {"AA3CC", "CW", "70CM", "2020-01-02T00:00:00Z"},
                    {"k4dd", "CW", "20M", "2020-01-04T00:00:00Z"}};
    for (const auto &c : contacts) {
        Qso q;
        q.call = QLatin1String(c.call);
        q.mode = QLatin1String(c.mode);
        q.band = QLatin1String(c.band);
        q.start = QLatin1String(c.start);
        f.addContact(q);
    }
    ASSERT_TRUE(v.show());
    LogViewModel &model = v.model;
    LogViewGrid &grid = v.grid;
    const auto calls = [&] { return Column(model, LogViewModel::CallColumn); };
    ClickHeader(grid, LogViewModel::CallColumn);
    // Descending without regard to case. Compared by character code, lower-case k4dd would come
    // before W2BB.
    EXPECT_EQ(calls(), (QStringList{"W2BB", "k4dd", "K1AA", "AA3CC"}));
    ClickHeader(grid, LogViewModel::DateColumn);
    // The first click on the date puts the latest contact on top: k4dd, of 4 January.
    EXPECT_EQ(calls().first(), QStringLiteral("k4dd"));
    ClickHeader(grid, LogViewModel::CallColumn);
    // The second click on Call gives ascending order although Date was clicked in between, so here
    // too the direction belongs to the column.
    EXPECT_EQ(calls(), (QStringList{"AA3CC", "K1AA", "k4dd", "W2BB"}));
    ClickHeader(grid, LogViewModel::CallColumn);
    EXPECT_EQ(calls().first(), QStringLiteral("W2BB"));

    // Taken after the last sort, since the row numbers hold for that order alone: W2BB 0, k4dd 1,
    // K1AA 2, AA3CC 3.
    const int phone = int(calls().indexOf("K1AA"));
    const int cw = int(calls().indexOf("W2BB"));
    const int uhf = int(calls().indexOf("AA3CC"));
    // `award` counts from the first award column: 0 Mixed, 1 Phone, 2 CW, 3 RTTY, 4 SAT, 5 the 160
    // m band, 7 the 40 m band and 9 the 20 m band. An invalid result means the cell is not shaded.
    const auto shade = [&](int row, int award) {
        return model.index(row, LogViewModel::FirstAwardColumn + award).data(Qt::BackgroundRole);
    };
    EXPECT_EQ(shade(phone, 2).value<QColor>(), QColor(192, 128, 128));    // CW
    EXPECT_EQ(shade(phone, 3).value<QColor>(), QColor(192, 128, 128));    // RTTY
    EXPECT_FALSE(shade(phone, 1).isValid());                              // Phone
    EXPECT_EQ(shade(phone, 5).value<QColor>(), QColor(255, 192, 192));    // 160
    EXPECT_FALSE(shade(phone, 7).isValid());                              // its own 40
    EXPECT_FALSE(shade(phone, 0).isValid() || shade(phone, 4).isValid()); // Mixed, SAT
    // A CW contact leaves the RTTY cell unshaded as well as its own, unlike the phone contact,
    // which shades both.
    EXPECT_FALSE(shade(cw, 2).isValid() || shade(cw, 3).isValid());
    EXPECT_EQ(shade(cw, 9).value<QColor>(), QColor(255, 192, 192));
    // On 70CM no cell is shaded, neither for the other modes nor for the other bands.
    for (int award = 0; award < LogViewAwardCount; ++award)
        EXPECT_FALSE(shade(uhf, award).isValid());
    // The tip counts rows from 1 and is not the contact's id: row 2 holds K1AA, the first contact
    // logged, and still reads QSO 3.
    EXPECT_EQ(model.index(2, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("QSO 3"));
    EXPECT_EQ(model.index(0, LogViewModel::FirstAwardColumn).data().toString(),
              QStringLiteral("False"));

    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_K);
    EXPECT_EQ(grid.currentIndex().row(), calls().indexOf("K1AA")); // not the lower-case k4dd
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    // No call starts with Z, so the current row stays where End put it.
    QTest::keyClick(&grid, Qt::Key_Z);
    EXPECT_EQ(grid.currentIndex().row(), 3);
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

// A digit jumps from the main keys only: the keypad's digits are keys of
// their own, which no call starts with.
TEST(LogViewGrid, DigitKeysJumpFromTheMainKeysOnly)
{
    LogViewGridFixture v;
    for (const char *call : {"K1AA", "4X1AB", "W2BB"}) {
        Qso q;
        q.call = QLatin1String(call);
        v.f.addContact(q);
    }
    ASSERT_TRUE(v.show());
    LogViewModel &model = v.model;
    LogViewGrid &grid = v.grid;
    grid.setFocus();
    const int digitRow = int(Column(model, LogViewModel::CallColumn).indexOf("4X1AB"));
    // indexOf() gives -1 for a missing call, and the loop below would then compare against a row
    // that does not exist.
    ASSERT_GE(digitRow, 0);
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        bool jumps;
    } cases[] = {{Qt::NoModifier, true}, {Qt::KeypadModifier, false}, {Qt::ShiftModifier, true}};
    for (const auto &k : cases) {
        // The starting row must differ from the target, or a key that does nothing would look like
        // a jump. With 4X1AB in row 0 the start is row 2, otherwise row 0.
        const int away = digitRow == 0 ? 2 : 0;
        grid.goToRow(away);
        QTest::keyClick(&grid, Qt::Key_4, k.modifiers);
        EXPECT_EQ(grid.currentIndex().row(), k.jumps ? digitRow : away) << int(k.modifiers);
    }
}

// Only the left button makes a row current or acts on it: Qt's view takes
// a middle press as a pick and a double click of any button as the left's.
TEST(AwardGrids, OnlyTheLeftButtonMovesTheRowOrActsOnIt)
{
    LogViewGridFixture v;
    for (const char *call : {"K1AA", "W2BB", "N3CC"}) {
        Qso q;
        q.call = QLatin1String(call);
        q.mode = QStringLiteral("CW");
        q.band = QStringLiteral("20M");
        v.f.addContact(q);
    }
    ASSERT_TRUE(v.show());
    EntityGridFixture e;
    // Records the log view's double-click signal, so the test can tell that the other buttons
    // raise none and that the left one raises exactly one.
    QSignalSpy assigned(&v.grid, &LogViewGrid::rowDoubleClicked);
    const struct
    {
        AwardGrid *grid;
        int column;
    } grids[] = {{&v.grid, LogViewModel::CallColumn}, {&e.grid, EntityTableModel::ConfirmedColumn}};
    for (const auto &g : grids) {
        AwardGrid &grid = *g.grid;
        // Cell positions and clicks are dependable once the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        const auto at = [&](int row) {
            return grid.visualRect(grid.model()->index(row, g.column)).center();
        };
        // Row 0 is made current first; the middle button then goes to row 1 and the right one to
        // row 2, so a move by either would show.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(0));
        ASSERT_EQ(grid.currentIndex().row(), 0) << grid.objectName().toStdString();
        velorin::testing::DoubleClick(grid.viewport(), Qt::MiddleButton, at(1));
        velorin::testing::DoubleClick(grid.viewport(), Qt::RightButton, at(2));
        EXPECT_EQ(grid.currentIndex().row(), 0) << grid.objectName().toStdString();
        // A cell editor is a child widget of the viewport, so a visible child here would mean that
        // a double click had started an edit.
        const QList<QWidget *> editors = grid.viewport()->findChildren<QWidget *>();
        EXPECT_TRUE(std::none_of(editors.begin(), editors.end(), [](const QWidget *w) {
            return w->isVisible();
        })) << grid.objectName().toStdString();
    }
    EXPECT_EQ(assigned.count(), 0);
    // The counterpart: the same gesture with the left button reports row 1 and makes it current,
    // which shows that the helper's double clicks do reach the grid.
    velorin::testing::DoubleClick(
        v.grid.viewport(), Qt::LeftButton,
        v.grid.visualRect(v.model.index(1, LogViewModel::CallColumn)).center());
    ASSERT_EQ(assigned.count(), 1);
    EXPECT_EQ(assigned.at(0).at(0).toInt(), 1);
    EXPECT_EQ(v.grid.currentIndex().row(), 1);
}

// The shades of the cells that cannot count stay on the row the operator
// stands on.
TEST(LogViewGrid, DeadCellsKeepTheirShadeOnTheCurrentRow)
{
    // Looks at painted pixels and not at the model, because the highlight of the selected row is
    // applied when the cell is drawn.
    LogViewGridFixture v;
    for (const char *call : {"K1AA", "W2BB"}) {
        Qso q;
        q.call = QLatin1String(call);
        q.mode = QStringLiteral("USB");
        q.band = QStringLiteral("40M");
        v.f.addContact(q);
    }
    ASSERT_TRUE(v.show());
    LogViewGrid &grid = v.grid;
    grid.horizontalHeader()->setDefaultSectionSize(48); // every column in sight
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const auto cell = [&](int row, int column) { return grid.model()->index(row, column); };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(cell(0, LogViewModel::CallColumn)).center());
    ASSERT_EQ(grid.currentIndex().row(), 0);
    // Without a selected row the picture could not show whether the highlight covers the shade.
    ASSERT_TRUE(grid.selectionModel()->isRowSelected(0, {}));
    const QImage shot = grid.viewport()->grab().toImage();
    // Reads one pixel three in from the cell's right edge, at half its height. The cell must lie
    // fully inside the picture, since a pixel outside it has no valid colour.
    const auto shadeAt = [&](int row, int award) {
        const QRect r = grid.visualRect(cell(row, LogViewModel::FirstAwardColumn + award));
        EXPECT_TRUE(shot.rect().contains(r)) << award;
        return QColor(shot.pixel(r.right() - 3, r.center().y()));
    };
    // Row 0 is selected and row 1 is not, and both must show the same two colours.
    for (int row : {0, 1}) {
        EXPECT_EQ(shadeAt(row, 2), QColor(192, 128, 128)) << row; // CW of a phone contact
        EXPECT_EQ(shadeAt(row, 5), QColor(255, 192, 192)) << row; // 160 of a 40 m contact
    }
}

namespace {

// The window's hooks as a test sets them; an unset one does nothing.
struct TestAwardWindowHooks final : AwardWindowHooks
{
    // Each function carries the name of the override that forwards to it, so a test sets just the
    // ones it needs through `hooks.on`.
    struct
    {
        std::function<void()> setAwardMenuStates;
        std::function<void()> setCompositeMenuStates;
        std::function<void()> setLogViewMenuStates;
        std::function<void()> refreshAwardGrid;
        std::function<void()> enableLookupTimer;
        std::function<void()> clearOrderPreview;
        std::function<void()> removeSubmittedStatus;
        std::function<void()> chooseCompositeAwards;
    } on;
    void setAwardMenuStates() override { Call(on.setAwardMenuStates); }
    void setCompositeMenuStates() override { Call(on.setCompositeMenuStates); }
    void setLogViewMenuStates() override { Call(on.setLogViewMenuStates); }
    void refreshAwardGrid() override { Call(on.refreshAwardGrid); }
    void enableLookupTimer() override { Call(on.enableLookupTimer); }
    void clearOrderPreview() override { Call(on.clearOrderPreview); }
    void removeSubmittedStatus() override { Call(on.removeSubmittedStatus); }
    void chooseCompositeAwards() override { Call(on.chooseCompositeAwards); }
};

// The controller with its grids in a host widget, the operator's answers
// queued, and the status panels recorded.
struct ControllerFixture
{
    // The order of members matters: the controller takes references to `g`, `host` and `hooks`, so
    // they must be built before it and destroyed after it.
    AwardFixture f;
    velorin::Globals g;
    QWidget host;
    // The host owns both grids as their Qt parent and deletes them, which is why plain pointers
    // are enough here.
    EntityGrid *entityGrid = new EntityGrid(&host);
    LogViewGrid *logGrid = new LogViewGrid(&host);
    TestAwardWindowHooks hooks;
    DxccAwardController award{g, &host, hooks};
    QStringList messages;
    bool progressShownWithAMessage = false;
    std::deque<QMessageBox::StandardButton> answers;
    QMap<int, QString> panels;
    QString caption;

    ControllerFixture()
    {
        g.Log.setPath(f.logbook);
        g.BandPlanDb = f.bandPlan;
        g.Log.setLogName(QStringLiteral("Main"));
        g.Log.setAllLogSelected(QStringLiteral("Main|"));
        g.DisplayToolTips = true;
        award.attachGrids(entityGrid, logGrid);
        // Without a window the log view refreshes itself.
        hooks.on.refreshAwardGrid = [this] { award.buildLogViewTable(); };
        // The prompts are in place before any load, so each message is recorded in `messages` in
        // the order it came. The callback captures this fixture, which therefore must not be
        // copied or moved.
        auto p = std::make_shared<TestAwardPrompts>();
        p->on.message = [this](QMessageBox::Icon, const QString &text,
                               QMessageBox::StandardButtons) {
            messages << text;
            // A job's progress dialog must be gone before its messages.
            if (!host.findChildren<QProgressDialog *>().isEmpty())
                progressShownWithAMessage = true;
            // A test that queues no answers gets OK to each question; queued ones are used up from
            // the front.
            if (answers.empty())
                return QMessageBox::Ok;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        };
        award.setPrompts(p);
        // Keeps the latest text for each panel number, so a test sees the final state and not the
        // steps on the way.
        QObject::connect(&award, &DxccAwardController::statusPanelChanged,
                         [this](int panel, const QString &text) { panels[panel] = text; });
        QObject::connect(&award, &DxccAwardController::captionChanged,
                         [this](const QString &text) { caption = text; });
        host.resize(1000, 400);
    }

    // Loading mode must be ended by hand: until then the controller ignores a category click.
    void load()
    {
        award.load();
        award.setWindowLoading(false);
        host.show();
    }

    // Runs the event loop while it waits, so a job can deliver its results. It returns at once
    // when nothing is running and gives false after 20 seconds.
    bool waitIdle()
    {
        return QTest::qWaitFor([this] { return !award.busy(); }, 20000);
    }

    // Two contacts of K: an old one confirmed by LoTW and a recent W1AW on
    // SAT; the recent one's id.
    qint32 addOldCardAndRecentW1aw()
    {
        Qso old;
        old.start = QStringLiteral("2019-03-04T05:06:00Z");
        old.qslType = QStringLiteral("LoTW");
        f.addContact(old);
        // Keeps the default start of 2020-05-01, which is later than the 2019 contact and so puts
        // this one first in the contact list.
        Qso recent;
        recent.band = QStringLiteral("SAT");
        recent.call = QStringLiteral("W1AW");
        return f.addContact(recent);
    }

    // Picks a category by its caption and waits until the switch is complete. A caption that
    // matches none leaves the index as it was, and the click then repeats the present category.
    // The parameter hides the member `caption`, which holds the controller's title text.
    void switchTo(const QString &caption)
    {
        for (int i = 0; i < AwardCategories().size(); ++i)
            if (AwardCategories().at(i).caption == caption)
                award.setCategoryIndex(i);
        award.categoryClicked();
        EXPECT_TRUE(waitIdle());
    }
};

} // namespace

// Follows the slot number and the worked view through a chain of categories. What Mixed shows
// depends on the way there, so the order of the switches is part of the test.
TEST(DxccAwardController, CategorySwitchSlotsAndWorkedView)
{
    ControllerFixture c;
    c.award.load(); // still loading: a click does nothing
    c.award.setCategoryIndex(18);
    c.award.categoryClicked();
    EXPECT_FALSE(c.award.busy());
    EXPECT_EQ(c.award.currentAwardRef(), 70010);
    c.award.setWindowLoading(false);
    c.host.show();

    // QRP turns on the worked view by itself, and going straight to Phone turns it off again.
    c.switchTo(QStringLiteral("QRP"));
    EXPECT_TRUE(c.award.viewFlags().worked);
    EXPECT_EQ(c.award.currentAwardRef(), 70172);
    EXPECT_EQ(c.award.tableState().slot, 70172);
    EXPECT_EQ(c.caption, QStringLiteral("DXCC Award: QRP (Current Log)"));
    EXPECT_EQ(c.panels.value(5), QStringLiteral("Using Worked Entities from Current Log"));
    c.switchTo(QStringLiteral("Phone"));
    EXPECT_FALSE(c.award.viewFlags().worked);
    EXPECT_EQ(c.award.currentAwardRef(), 70020);
    // By way of Millennium the worked view stays on, so Mixed ends in slot 70012 and not in the
    // 70010 it has among confirmed contacts.
    c.switchTo(QStringLiteral("QRP"));
    c.switchTo(QStringLiteral("Millennium"));
    c.switchTo(QStringLiteral("Mixed"));
    EXPECT_TRUE(c.award.viewFlags().worked);
    EXPECT_EQ(c.award.currentAwardRef(), 70012);
    // Current entities stand before the slash and deleted ones after it: the fixture has four and
    // one. With no contacts logged the next panel reads 0/0.
    EXPECT_EQ(c.panels.value(1), QStringLiteral("4/1 Entities Shown"));
    EXPECT_EQ(c.panels.value(2), QStringLiteral("0/0 Worked"));

    // The flags are read, changed in one place and set back, so the worked view stays as the
    // switches left it.
    AwardViewFlags flags = c.award.viewFlags();
    flags.allLogs = true;
    c.award.setViewFlags(flags);
    c.switchTo(QStringLiteral("Log View (Submitted)"));
    EXPECT_EQ(c.caption, QStringLiteral("DXCC Award: Log View (Submitted) (ALL LOGS)"));
    EXPECT_TRUE(c.logGrid->isVisible());
    EXPECT_FALSE(c.entityGrid->isVisible());
    // Also shows that none of the earlier switches put up a message.
    EXPECT_EQ(c.messages, QStringList{QStringLiteral("No log records found.")});
}

// Takes one row through the whole life of a choice: picked from the list, saved to AwardLink,
// cleared with None, and picked again with the keyboard.
TEST(DxccAwardController, ContactListChoosesTheRowsContact)
{
    ControllerFixture c;
    const qint32 w1aw = c.addOldCardAndRecentW1aw();
    c.load();
    ASSERT_TRUE(c.award.buildEntityTable(false, true));
    ASSERT_TRUE(c.waitIdle());
    EntityTableModel *m = c.award.entityModel();
    const int k = int(Column(*m, 0).indexOf("K"));
    const int ve = int(Column(*m, 0).indexOf("VE"));
    // VE has no contact, so a message appears in place of an empty list.
    c.award.openContactList(ve);
    EXPECT_EQ(c.messages, QStringList{QStringLiteral("No confirmed contact found: use "
                                                     "Maintenance, Get Confirmed to refresh "
                                                     "list.")});
    // The Confirmed cell's button drops the list down under the cell.
    const QModelIndex cell = m->index(k, EntityTableModel::ConfirmedColumn);
    // The cell must be scrolled into view before its rectangle is used to aim the click.
    c.entityGrid->scrollTo(cell);
    QTest::mouseClick(c.entityGrid->viewport(), Qt::LeftButton, {},
                      c.entityGrid->dropDownRect(cell).center());
    QListWidget *list = c.entityGrid->contactList();
    ASSERT_TRUE(list->isVisible());
    // The list must start exactly at the lower edge of the row. Row positions count from the
    // viewport, so the viewport's own offset below the header is added.
    EXPECT_EQ(list->geometry().top(), c.entityGrid->viewport()->geometry().top() +
                                          c.entityGrid->rowViewportPosition(k) +
                                          c.entityGrid->rowHeight(k));
    // The entry None and the two contacts, the later one first. In the text, 04/03/19 is the 4th
    // of March 2019, day before month.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("None"));
    EXPECT_EQ(list->item(1)->text().left(10), QStringLiteral("W1AW  SAT "));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("K1ABC  20M  CW 04/03/19 LoTW Main"));
    // The middle and right buttons choose nothing.
    const auto linked = m->entityRow(k).link();
    EXPECT_TRUE(OtherButtonsLeaveTheList(*list, 1));
    EXPECT_EQ(m->entityRow(k).link(), linked);
    EXPECT_FALSE(c.award.selectionsChanged());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(m->entityRow(k).link(), w1aw);
    EXPECT_EQ(m->index(k, EntityTableModel::BandColumn).data().toString(), QStringLiteral("SAT"));
    EXPECT_TRUE(c.award.selectionsChanged());
    // One current entity and no deleted one has a contact. The panel follows the choice at once,
    // before anything is saved.
    EXPECT_EQ(c.panels.value(2), QStringLiteral("1/0 Confirmed"));
    ASSERT_TRUE(c.award.saveSelections());
    EXPECT_FALSE(c.award.selectionsChanged());
    EXPECT_EQ(
        c.f.scalar(QStringLiteral("SELECT CallLink FROM AwardLink WHERE AwardRef = 70010")).toInt(),
        w1aw);
    c.award.openContactList(k);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    // None sets the link to 0 and empties the call, so the row is again one without a contact.
    EXPECT_EQ(m->entityRow(k).link(), 0);
    EXPECT_TRUE(m->entityRow(k).call.isEmpty());
    // The list reached with the keys: an arrow key takes the contact moved to.
    c.host.show();
    // Keyboard focus goes to widgets of the active window, so the host is activated and waited for
    // before the list takes the focus.
    QApplication::setActiveWindow(&c.host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c.host));
    c.award.openContactList(k);
    ASSERT_TRUE(list->isVisible());
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, 5000));
    EXPECT_TRUE(list->isVisible()) << "the focus alone takes nothing";
    ASSERT_EQ(list->currentRow(), 0) << "the list was used before: still from its first entry";
    // One step down from None reaches W1AW, and that move alone takes the contact and closes the
    // list, with no Return needed.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(m->entityRow(k).link(), w1aw);
}

// A press of the middle button on another entity keeps the row and the
// contact the award's commands take; it still closes the contact list.
TEST(DxccAwardController, AMiddlePressOnAnotherRowKeepsTheSelectedContact)
{
    ControllerFixture c;
    const qint32 w1aw = c.addOldCardAndRecentW1aw();
    c.load();
    ASSERT_TRUE(c.award.buildEntityTable(false, true));
    ASSERT_TRUE(c.waitIdle());
    c.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c.host));
    EntityTableModel *m = c.award.entityModel();
    const int k = int(Column(*m, 0).indexOf("K"));
    const int ve = int(Column(*m, 0).indexOf("VE"));
    c.award.openContactList(k);
    QListWidget *list = c.entityGrid->contactList();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->item(1)->text().left(4), QStringLiteral("W1AW"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(m->entityRow(k).link(), w1aw);
    QWidget *rows = c.entityGrid->viewport();
    const auto at = [&](int row) {
        const QModelIndex cell = m->index(row, 0);
        c.entityGrid->scrollTo(cell);
        return c.entityGrid->visualRect(cell).center();
    };
    // Leaving K's row and coming back selects it by ordinary clicks, so the selected contact is
    // known to be W1AW before the middle button is tried.
    QTest::mouseClick(rows, Qt::LeftButton, {}, at(ve));
    QTest::mouseClick(rows, Qt::LeftButton, {}, at(k));
    ASSERT_EQ(c.award.selectedCallLink(), w1aw);
    // The list is opened again so that one gesture shows both effects: it closes the list, yet the
    // current row stays on K.
    c.award.openContactList(k);
    ASSERT_TRUE(list->isVisible());
    velorin::testing::DoubleClick(rows, Qt::MiddleButton, at(ve));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(c.entityGrid->currentIndex().row(), k);
    EXPECT_EQ(c.award.selectedCallLink(), w1aw);
}

TEST(DxccAwardController, ATickOrDateRefusedForWantOfAContactLeavesNothingToSave)
{
    ControllerFixture c;
    // Gives K a linked contact while the other entities have none, so the table holds both a row
    // that accepts ticks and rows that refuse them.
    c.f.addLink({70010, c.f.addContact(Qso{})});
    c.load();
    ASSERT_TRUE(c.award.buildEntityTable(false, true));
    ASSERT_TRUE(c.waitIdle());
    ASSERT_FALSE(c.award.selectionsChanged());
    EntityTableModel *m = c.award.entityModel();
    EntityGrid *grid = c.entityGrid;
    const QStringList calls = Column(*m, EntityTableModel::CallColumn);
    const int empty = int(calls.indexOf(QString()));
    const int chosen = int(calls.indexOf(QStringLiteral("K1ABC")));
    ASSERT_GE(empty, 0);
    ASSERT_GE(chosen, 0);
    // Clicks the real check box and tells whether the cell is ticked afterwards. A click elsewhere
    // in the cell would leave the box alone and pass for a refusal.
    const auto tick = [&](int row, int column) {
        const QModelIndex cell = m->index(row, column);
        grid->scrollTo(cell);
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.rect = grid->visualRect(cell);
        // The style works out a place for the check box when the option says the cell has one.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
        return cell.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    };
    // Opens the cell's editor, replaces its text and commits with Return. It gives false if no
    // editor opened, so a cell that cannot be edited is not mistaken for a refused date.
    const auto type = [&](int row, int column, const QString &text) {
        const QModelIndex cell = m->index(row, column);
        grid->scrollTo(cell);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        return true;
    };
    for (int column : {EntityTableModel::SubColumn, EntityTableModel::ChkColumn}) {
        EXPECT_FALSE(tick(empty, column)) << column;
        EXPECT_FALSE(c.award.selectionsChanged()) << column;
    }
    for (int column : {EntityTableModel::SubDateColumn, EntityTableModel::ChkDateColumn}) {
        // The editor does open on a row without a contact; the date is dropped when it is
        // committed, and the cell stays empty.
        ASSERT_TRUE(type(empty, column, QStringLiteral("2023-02-01"))) << column;
        EXPECT_TRUE(m->index(empty, column).data().toString().isEmpty()) << column;
        EXPECT_FALSE(c.award.selectionsChanged()) << column;
    }
    // Such refusals are silent, unlike a text that is no date.
    EXPECT_TRUE(c.messages.isEmpty());
    // The same click on the row with a contact does tick and leaves something to save, which
    // proves that the refused clicks did hit their boxes.
    EXPECT_TRUE(tick(chosen, EntityTableModel::SubColumn));
    EXPECT_TRUE(c.award.selectionsChanged());
}

// Three contacts split over the passes: the LoTW one of K is taken in pass 2, those of JA and VE
// in pass 4, and passes 1 and 3 find nothing.
TEST(DxccAwardController, AutoSelectRunsFourPassesWithTheirMessages)
{
    ControllerFixture c;
    Qso lotw;
    lotw.qslType = QStringLiteral("LoTW");
    c.f.addContact(lotw);
    Qso ja;
    ja.dxcc = 339;
    c.f.addContact(ja);
    Qso ve;
    ve.dxcc = 1;
    c.f.addContact(ve);
    c.load();
    AwardViewFlags flags;
    // Set so that the check below can show auto-select turning the hiding off.
    flags.hideEmpty = true;
    c.award.setViewFlags(flags);
    ASSERT_TRUE(c.award.buildEntityTable(false, true));
    ASSERT_TRUE(c.waitIdle());
    ASSERT_TRUE(c.award.autoSelect());
    ASSERT_TRUE(c.waitIdle());
    EXPECT_FALSE(c.award.viewFlags().hideEmpty);
    EXPECT_FALSE(c.progressShownWithAMessage);
    EXPECT_TRUE(c.host.findChildren<QProgressDialog *>().isEmpty());
    EXPECT_EQ(c.messages,
              (QStringList{QStringLiteral("No QSO's found to add from existing contacts that "
                                          "have been submitted."),
                           QStringLiteral("1 new LoTW QSO (highlighted) added from your log in "
                                          "pass 2."),
                           QStringLiteral("No QSO's found to add from existing awards."),
                           QStringLiteral("2 new QSO's (highlighted) added from your log in "
                                          "pass 4.")}));
    // One link from pass 2 and two from pass 4. They are already in AwardLink with nothing
    // pending, so auto-select saves its own work.
    EXPECT_EQ(
        c.f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE AwardRef = 70010")).toInt(),
        3);
    EXPECT_FALSE(c.award.selectionsChanged());
    EntityTableModel *m = c.award.entityModel();
    const int k = int(Column(*m, EntityTableModel::PrefixColumn).indexOf("K"));
    EXPECT_EQ(m->index(k, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(64, 255, 255));
    c.messages.clear();
    // A second run must add no contact twice: each of the four messages now reports nothing found.
    ASSERT_TRUE(c.award.autoSelect());
    ASSERT_TRUE(c.waitIdle());
    EXPECT_EQ(c.messages.size(), 4);
    for (const QString &m : c.messages)
        EXPECT_TRUE(m.startsWith(QStringLiteral("No "))) << m.toStdString();
}

TEST(DxccAwardController, LogViewDoubleClickAssignsPhoneMixedAndBand)
{
    ControllerFixture c;
    Qso phone;
    phone.mode = QStringLiteral("USB");
    const qint32 id = c.f.addContact(phone);
    // Fails on both counts: SSTV has no award group in the band plan, and 70CM has no award
    // column.
    Qso sstv;
    sstv.dxcc = 1;
    sstv.mode = QStringLiteral("SSTV");
    sstv.band = QStringLiteral("70CM");
    const qint32 odd = c.f.addContact(sstv);
    c.load();
    c.switchTo(QStringLiteral("Log View (Submitted)"));
    LogViewModel *m = c.award.logViewModel();
    ASSERT_EQ(m->rowCount(), 2);
    const int row = m->rowOfCallLink(id);
    c.award.logViewDoubleClicked(row);
    // Sorting by rowid shows the order of writing: Phone, then Mixed, then the 20 m band. Sub is 1
    // on each, as the view is the submitted one.
    EXPECT_EQ(c.f.rows(QStringLiteral("SELECT AwardRef, Sub FROM AwardLink WHERE CallLink = ? "
                                      "ORDER BY rowid"),
                       {id}),
              (QList<QVariantList>{{70020, 1}, {70010, 1}, {70090, 1}}));
    // The same three awards as columns: 0 Mixed, 1 Phone and 9 for 20 m.
    for (int award : {0, 1, 9})
        EXPECT_EQ(m->index(row, LogViewModel::FirstAwardColumn + award).data(Qt::CheckStateRole),
                  Qt::Checked);
    EXPECT_TRUE(c.messages.isEmpty());
    c.award.logViewDoubleClicked(m->rowOfCallLink(odd));
    EXPECT_EQ(c.messages,
              (QStringList{QStringLiteral("Mode error. Please check Mode Award name for SSTV."),
                           QStringLiteral("Band error.")}));
    // Ticking Phone for a contact of another mode is refused and cleared.
    c.messages.clear();
    const QModelIndex refused = m->index(m->rowOfCallLink(odd), LogViewModel::FirstAwardColumn + 1);
    m->setData(refused, Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(c.messages, QStringList{QStringLiteral("QSO does not qualify for this mode.")});
    EXPECT_EQ(refused.data(Qt::CheckStateRole), Qt::Unchecked);
    // Neither the double click nor the refused tick may leave a link behind for this contact.
    EXPECT_EQ(c.f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE CallLink = ?"), {odd})
                  .toInt(),
              0);
}

// Both grids find a contact's row by its whole number, also where its low
// 32 bits are another contact's number (the row a switch of view and a
// refresh return to).
TEST(DxccAwardController, RowsAreFoundByTheContactsWholeNumber)
{
    // 4294967297 and 8589934593. The low 32 bits of both are 1, the number of the other contact,
    // so a search that cut the number short would find the wrong row.
    const qint64 ids[] = {(qint64(1) << 32) + 1, (qint64(1) << 33) + 1};
    for (const qint64 id : ids) {
        SCOPED_TRACE(id);
        ControllerFixture c;
        Qso other;
        other.call = QStringLiteral("G4OLD"); // England: first in both grids
        other.dxcc = 223;
        ASSERT_EQ(c.f.addContact(other), 1);
        c.f.addLink({70010, 1});
        // Must come after contact 1 is logged and before K's, so that the two numbers share their
        // low bits.
        c.f.numberContactsFrom(id);
        ASSERT_EQ(c.f.addContact(Qso{}), id);
        c.f.addLink({70010, id});
        c.load();
        ASSERT_TRUE(c.award.buildEntityTable(false, true));
        ASSERT_TRUE(c.waitIdle());
        const EntityTableModel *entities = c.award.entityModel();
        const int k = int(Column(*entities, EntityTableModel::PrefixColumn).indexOf("K"));
        const int g = int(Column(*entities, EntityTableModel::PrefixColumn).indexOf("G"));
        // The order matters: contact 1 has to stand above the other, or a shortened comparison
        // could meet the right row first and pass unnoticed.
        ASSERT_LT(g, k);
        EXPECT_EQ(entities->rowOfCallLink(id), k);
        EXPECT_EQ(entities->rowOfCallLink(1), g);

        c.switchTo(QStringLiteral("Log View (Submitted)"));
        const LogViewModel *log = c.award.logViewModel();
        ASSERT_EQ(log->rowCount(), 2);
        // The same condition for the log view, where the contact with the low number must be in
        // row 0.
        ASSERT_EQ(log->logRow(0).callLink.toLongLong(), 1);
        EXPECT_EQ(log->rowOfCallLink(id), 1);
        EXPECT_EQ(log->rowOfCallLink(1), 0);
    }
}

// A save that fails must report false, keep the changes marked as unsaved and pass the database's
// own error text to the operator.
TEST(DxccAwardController, FailedSaveKeepsTheChoicesPending)
{
    ControllerFixture c;
    const qint32 k = c.f.addContact(Qso{});
    c.load();
    ASSERT_TRUE(c.award.buildEntityTable(false, true));
    ASSERT_TRUE(c.waitIdle());
    // Marked by hand, since the next statement writes the choice straight into temp70 and the
    // controller does not hear of it.
    c.award.setSelectionsChanged(true);
    c.f.exec(QStringLiteral("UPDATE temp70 SET CallLink = ?, Call = 'K1ABC' WHERE DXCC = 291"),
             {k});
    // Makes each insert into AwardLink abort with the text "locked". The trigger is added once the
    // table is built, so the failure falls on the save.
    c.f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON AwardLink BEGIN "
                            "SELECT RAISE(ABORT, 'locked'); END"));
    EXPECT_FALSE(c.award.saveSelections());
    EXPECT_TRUE(c.award.selectionsChanged());
    ASSERT_EQ(c.messages.size(), 1);
    EXPECT_TRUE(c.messages.first().contains(QStringLiteral("locked")));
}
