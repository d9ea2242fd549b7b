// The log window's frame: layout file, entry arrangement, styles, load and
// close, keys and the outside twin.
#include "gridfixture.h"
#include "logwindowfixture.h"
#include "main/core/namedlayouts.h"
#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logstyleview.h"
#include "main/logwindow/logwindowopener.h"
#include "main/logwindow/panels/historypanel.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/logwindow/splitterpos.h"
#include "main/mainwindow/windowopener.h"
#include "testsupport/doubleclick.h"
#include "testsupport/rowsfitfont.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace velorin::testing {
namespace {

// --- The layout file -----------------------------------------------------

TEST(NamedLayoutStore, StoredOrderReplaceRemoveAndDamage)
{
    TempFolder tmp;
    NamedLayoutStore store(tmp.file(QStringLiteral("Settings/VelorinLog")));
    EXPECT_TRUE(store.names().isEmpty());
    EXPECT_FALSE(store.load(QStringLiteral("All Fields")));
    const QJsonObject a{{QStringLiteral("n"), 1}}, b{{QStringLiteral("n"), 2}};
    ASSERT_TRUE(store.store(QStringLiteral("Zulu"), a));
    ASSERT_TRUE(store.store(QStringLiteral("Alpha"), a));
    ASSERT_TRUE(store.store(QStringLiteral("Mike"), a));
    EXPECT_EQ(store.names(), QStringList({"Zulu", "Alpha", "Mike"}));
    // A layout stored again keeps its place.
    ASSERT_TRUE(store.store(QStringLiteral("Alpha"), b));
    EXPECT_EQ(store.names(), QStringList({"Zulu", "Alpha", "Mike"}));
    EXPECT_EQ(store.load(QStringLiteral("Alpha"))->value(QStringLiteral("n")).toInt(), 2);
    ASSERT_TRUE(store.remove(QStringLiteral("Zulu")));
    EXPECT_EQ(store.names(), QStringList({"Alpha", "Mike"}));
    EXPECT_FALSE(QFileInfo::exists(store.path() + QStringLiteral(".damaged")));

    // A damaged file gives no layouts and is kept aside when written anew.
    QFile f(store.path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{not json");
    f.close();
    QString error;
    EXPECT_TRUE(store.names(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(store.remove(QStringLiteral("Alpha")));
    ASSERT_TRUE(store.store(QStringLiteral("Alpha"), a));
    EXPECT_EQ(store.names(), QStringList{"Alpha"});
    QFile aside(store.path() + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{not json"));
}

TEST(NamedLayoutStore, UnwritablePlaceFailsWithItsReason)
{
    TempFolder tmp;
    // A file stands where the folder would be.
    QFile blocker(tmp.file(QStringLiteral("Settings")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    NamedLayoutStore store(tmp.file(QStringLiteral("Settings/VelorinLog")));
    QString error;
    EXPECT_FALSE(store.store(QStringLiteral("A"), QJsonObject{}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(store.names().isEmpty());
}

// --- Entry arrangement, fixed metrics -----------------------------------

// Every character 100 twips wide, the call box 300 high, labels 200.
EntryMetrics FixedMetrics()
{
    EntryMetrics m;
    m.textWidth = [](const QString &t) { return int(t.size()) * 100; };
    m.callHeight = 300;
    m.labelHeight = 200;
    m.comboHeight = 320;
    m.checkHeight = 250;
    return m;
}

EditFieldRow Row(const char *caption, int order, QVariant line, bool show = true)
{
    EditFieldRow r;
    r.caption = QLatin1String(caption);
    r.order = order;
    r.line = line;
    r.show = show;
    r.gridVisible = true;
    return r;
}

const PlacedField *Placed(const EntryArrangement &a, const char *caption)
{
    for (const PlacedField &f : a.fields)
        if (f.caption == QLatin1String(caption))
            return &f;
    return nullptr;
}

TEST(EntryArrangement, LineTopsFieldLeftsAndTabOrder)
{
    struct Case
    {
        const char *name;
        bool labelAbove;
        QList<EditFieldRow> rows;
        // caption, label left, label top, box left, box top
        QList<std::tuple<const char *, int, int, int, int>> expected;
        QStringList tabs; // entry controls before Text1, TDBGrid1, mK1
    };
    const Case cases[] = {
        {"labels left: pitch 360, line 2 at 560, line 3 at 920, boxes centred",
         false,
         {Row("Call", 0, 1), Row("Name", 1, 2), Row("QTH", 2, 3)},
         // "&Call" 500 wide: box at 100 + 500 + 60; box 300 high on a 200 label: 50 above.
         {{"Call", 100, 100, 660, 50}, {"Name", 100, 560, 660, 510}, {"QTH", 100, 920, 460, 870}},
         {"Calltext", "His_Nametext", "QTHtext"}},
        {"labels above: pitch 660, boxes 50 under the label, '&' moves line 1's label",
         true,
         {Row("Call", 0, 1), Row("Band", 1, 1), Row("Name", 2, 2)},
         // Call: box 100..1600 (15 X), Band's label at 1700 - width of "&".
         {{"Call", 0, 100, 100, 350},
          {"Band", 1600, 100, 1700, 350},
          {"Name", 100, 860, 100, 1110}},
         {"Calltext", "Bandtext", "His_Nametext"}},
        {"display order decides the place along a line (the table comes sorted)",
         false,
         {Row("State", 4, 3), Row("QTH", 7, 3)},
         // State ("State" 500, box 4 X) 100..1060; QTH starts 100 right of its box.
         {{"State", 100, 920, 660, 870}, {"QTH", 1160, 920, 1520, 870}},
         {"Statetext", "QTHtext"}},
        {"hidden fields take no room and no tab place; line 0 stands above line 1",
         false,
         {Row("Call", 0, 1), Row("Name", 1, 1, false), Row("Band", 2, 1), Row("Age", 3, 0)},
         {{"Call", 100, 100, 660, 50},
          {"Band", 2260, 100, 2820, 50},
          {"Age", 100, -160, 460, -210}},
         {"Calltext", "Bandtext"}},
        {"tab order runs line by line",
         false,
         {Row("Name", 0, 2), Row("Call", 1, 1), Row("QTH", 2, 2), Row("Band", 3, 1),
          Row("Mode", 4, 1)},
         {},
         {"Calltext", "Bandtext", "Modetext", "His_Nametext", "QTHtext"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const EntryArrangement a = ArrangeEntryFields(c.rows, c.labelAbove, FixedMetrics());
        for (const auto &[caption, ll, lt, bl, bt] : c.expected) {
            SCOPED_TRACE(caption);
            const PlacedField *f = Placed(a, caption);
            ASSERT_TRUE(f);
            ASSERT_TRUE(f->shown);
            EXPECT_EQ(f->labelRect.left(), ll);
            EXPECT_EQ(f->labelRect.top(), lt);
            EXPECT_EQ(f->boxRect.left(), bl);
            EXPECT_EQ(f->boxRect.top(), bt);
        }
        QStringList tabs = c.tabs;
        tabs << "Text1"
             << "TDBGrid1"
             << "mK1";
        EXPECT_EQ(a.tabOrder, tabs);
    }
}

TEST(EntryArrangement, CaptionsWidthsAndTheComment)
{
    EXPECT_EQ(ShortCaption(QStringLiteral("Grid Square"), true), QStringLiteral("Grid Sqr"));
    EXPECT_EQ(ShortCaption(QStringLiteral("Grid Square"), false), QStringLiteral("Grid Square"));
    EXPECT_EQ(ShortCaption(QStringLiteral("Time End"), true), QStringLiteral("T-End"));
    EXPECT_EQ(ShortCaption(QStringLiteral("Name"), false), QStringLiteral("Na&me"));
    EXPECT_EQ(FieldSampleLength(QStringLiteral("QSL Sent Via")), 9);
    EXPECT_EQ(FieldSampleLength(QStringLiteral("Nonsense")), 0);
    // "Export?" reads "Ex" only while labels stand above.
    for (bool above : {true, false}) {
        const EntryArrangement a =
            ArrangeEntryFields({Row("Export?", 0, 1)}, above, FixedMetrics());
        EXPECT_EQ(Placed(a, "Export?")->labelText,
                  above ? QStringLiteral("Ex") : QStringLiteral("Export?"));
    }
    // A grid without columns: the comment row alone, nothing placed.
    const QVariantMap style{{"commentshow", 1}, {"gridcommentshow", 0}, {"comment", "tnx"}};
    const QList<EditFieldRow> table = BuildEditFieldTable({}, style, nullptr);
    ASSERT_EQ(table.size(), 1);
    const EntryArrangement a = ArrangeEntryFields(table, false, FixedMetrics());
    EXPECT_EQ(a.areaRight, 0);
    EXPECT_TRUE(a.commentShown);
    EXPECT_FALSE(a.gridCommentShown);
    EXPECT_EQ(a.commentDefault.toString(), QStringLiteral("tnx"));
}

TEST(EntryArrangement, TableFromTheGridAndTheStyleRow)
{
    const QList<GridColumnInfo> columns{{"Time", "", true, 2},
                                        {"Call", "call", true, 0},
                                        {"date_time", "", false, 5},
                                        {"Mode", "mode", false, 1},
                                        {"Odd", "", true, 3}};
    const QVariantMap style{{"callshow", 1},       {"callline", 1},       {"calldupe", 1},
                            {"time_startshow", 1}, {"time_startline", 2}, {"modeshow", 0},
                            {"mode", "CW"}};
    QString mode;
    const QList<EditFieldRow> t = BuildEditFieldTable(columns, style, &mode);
    QStringList captions;
    for (const EditFieldRow &r : t)
        captions << r.caption;
    // Sorted by display order; the grid's own date-time column left out.
    EXPECT_EQ(captions, QStringList({"Call", "Comment", "Mode", "Time", "Odd"}));
    EXPECT_EQ(mode, QStringLiteral("CW"));
    EXPECT_TRUE(t.at(0).show);
    EXPECT_TRUE(t.at(0).dupe.toBool());
    EXPECT_EQ(t.at(0).gridColumn, 1);
    EXPECT_FALSE(t.at(2).show);
    EXPECT_TRUE(t.at(3).show);
    EXPECT_EQ(t.at(3).line.toInt(), 2);
    EXPECT_FALSE(t.at(4).show); // no data field and not a date or time column
}

TEST(EntryArrangement, AStoredLineThatIsNoNumberIsTheBuiltInPlace)
{
    // The window reads the style row as the style editor does: a line that
    // is no number stands where the field stands without one.
    const QList<GridColumnInfo> columns{{"Call", "call", true, 0}, {"Name", "name", true, 1}};
    const auto placed = [&](const QVariantMap &style) {
        const EntryArrangement a =
            ArrangeEntryFields(BuildEditFieldTable(columns, style, nullptr), false, FixedMetrics());
        return std::pair(Placed(a, "Name")->boxRect, a.tabOrder);
    };
    const QVariantMap none{{"callshow", 1}, {"nameshow", 1}, {"callline", 1}};
    QVariantMap garbled = none;
    garbled.insert("nameline", "x");
    EXPECT_EQ(placed(garbled), placed(none));
    QVariantMap blank = none;
    blank.insert("nameline", " ");
    EXPECT_EQ(placed(blank), placed(none));
    // The comment row never takes part in the duplicate check.
    const QList<EditFieldRow> t =
        BuildEditFieldTable(columns, {{"commentdupe", 1}, {"commentshow", 1}}, nullptr);
    for (const EditFieldRow &r : t)
        if (r.gridColumn == CommentRowColumn)
            EXPECT_FALSE(r.dupe.toBool());
}

TEST(LogStyles, ResolutionFallsBackToAllFields)
{
    const QStringList layouts{"All Fields", "Contest", "Orphan"};
    const auto hasRow = [](const QString &s) { return s != QLatin1String("Orphan"); };
    struct Case
    {
        const char *name;
        std::optional<QVariant> logStyle;
        const char *expected;
    };
    const Case cases[] = {
        {"the log's own style", QVariant(QStringLiteral("Contest")), "Contest"},
        {"no LogList row", std::nullopt, "All Fields"},
        {"no value", QVariant(), "All Fields"},
        {"empty text", QVariant(QString()), "All Fields"},
        {"no layout", QVariant(QStringLiteral("Ragchew")), "All Fields"},
        {"no LogConfig row", QVariant(QStringLiteral("Orphan")), "All Fields"},
        {"names compare exactly", QVariant(QStringLiteral("contest")), "All Fields"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveLogStyle(c.logStyle, layouts, hasRow), QLatin1String(c.expected));
    }
    EXPECT_EQ(DefaultReportForMode(QStringLiteral("FM")), QStringLiteral("59"));
    EXPECT_EQ(DefaultReportForMode(QStringLiteral("PSK31")), QStringLiteral("599"));
    EXPECT_EQ(DefaultReportForMode(QString()), QStringLiteral("599"));
}

// --- The window ------------------------------------------------------------

class LogFrameTest : public LogWindowTest
{
protected:
    QString setting(const char *key) const
    {
        return g.Settings->get(QStringLiteral("Settings"), QLatin1String(key), QStringLiteral("-"));
    }
    void set(const char *key, const QVariant &v)
    {
        g.Settings->save(QStringLiteral("Settings"), QLatin1String(key), v);
    }
    QWidget *child(const char *name) const
    {
        return window->findChild<QWidget *>(QLatin1String(name));
    }
    QLineEdit *edit(const char *name) const { return qobject_cast<QLineEdit *>(child(name)); }
    // A right click at `at` on `on`: the grid menu's three contact commands
    // that were off while it showed; empty when no menu came.
    static QStringList rightClickedGridMenuOff(Form23 &w, QWidget *on, QPoint at)
    {
        QStringList off;
        QTimer::singleShot(0, w.grid()->popup(), [&w, &off] {
            if (!w.grid()->popup()->isVisible())
                return;
            for (const char *item : {"puLogHide", "tbLogEditQSO", "puLogTune"})
                if (!w.grid()->popupItem(QLatin1String(item))->isEnabled())
                    off << QLatin1String(item);
            w.grid()->popup()->close();
        });
        QTest::mouseClick(on, Qt::RightButton, {}, at);
        EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.grid()->popup()->isVisible(); }, 5000));
        return off;
    }
    NamedLayoutStore layouts() const
    {
        return NamedLayoutStore(g.DataPath + QStringLiteral("/Settings/VelorinLog"));
    }
    int splitterPos(const QSplitter *s) const
    {
        const QList<int> sz = s->sizes();
        return sz.at(1) == 0 ? 100 : int(std::lround(sz.at(0) * 100.0 / (sz.at(0) + sz.at(1))));
    }
};

TEST_F(LogFrameTest, FirstRunDefaultsAndCloseWritesThem)
{
    Form23 &w = open();
    // 15 twips a pixel offscreen: left 200, top 0, at least 8000 x 5000 and
    // wide enough for the whole entry row.
    EXPECT_EQ(w.geometry().topLeft(), QPoint(w.twipsToPixels(200), 0));
    EXPECT_GE(w.width(), w.twipsToPixels(8000));
    EXPECT_GE(w.height(), w.twipsToPixels(5000, true));
    auto *view = w.findChild<QScrollArea *>(QStringLiteral("VSViewPort1"));
    ASSERT_TRUE(view);
    EXPECT_GE(view->viewport()->width(), view->widget()->width());
    EXPECT_EQ(w.frame().lSplitterPos(), 75);
    EXPECT_EQ(w.frame().lNotesSplitterPos(), 75);
    EXPECT_FALSE(w.sidePaneOpen());
    EXPECT_EQ(splitterPos(w.Splitter1()), 100); // side pane closed
    EXPECT_EQ(w.frame().iorder(), 1);
    EXPECT_EQ(w.grid()->qslNowMode(), 0);
    // The built-in style's layout is in the layout file from the first run.
    EXPECT_EQ(layouts().names(), QStringList{"All Fields"});
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    EXPECT_TRUE(w.entryBox(QStringLiteral("QTHtext"))->isVisible());
    EXPECT_TRUE(logView.windowOpen());
    closeWindow();
    EXPECT_FALSE(logView.windowOpen());
    EXPECT_EQ(setting("LogLeft"), QStringLiteral("195")); // 13 pixels
    EXPECT_EQ(setting("LogTop"), QStringLiteral("0"));
    EXPECT_EQ(setting("LogWindowState"), QStringLiteral("0"));
    EXPECT_EQ(setting("ALFolderShows"), QStringLiteral("False"));
    EXPECT_EQ(setting("ALShortcutCount"), QStringLiteral("1"));
    EXPECT_EQ(setting("ALQSLNow"), QStringLiteral("0"));
    EXPECT_EQ(setting("ALNotesSplitter"), QStringLiteral("75"));
    EXPECT_EQ(setting("ALSplitterPos"), QStringLiteral("-")); // pane closed: not written
}

TEST_F(LogFrameTest, CloseAndReopenRestoreTheFrame)
{
    g.LogSidebarAttached = true;
    set("ALFolderShows", "True");
    set("ALSplitterPos", 60);
    set("TreeOrder", 3);
    set("ALShortcutStatus", "|400|414|");
    set("ALShortcutCount", 2);
    set("ALQSLNow", 2);
    Form23 &w = open();
    EXPECT_TRUE(w.sidePaneOpen());
    EXPECT_EQ(splitterPos(w.Splitter1()), 60);
    EXPECT_EQ(logView.shownSidePanels(), QStringLiteral("|400|414|"));
    w.setGeometry(40, 50, 700, 420);
    // The operator drags the side pane wider.
    w.Splitter1()->setSizes({550, 150});
    w.frame().Splitter1_Moved();
    const int dragged = w.frame().lSplitterPos();
    EXPECT_LT(dragged, 80);
    closeWindow();
    Form23 &again = open();
    EXPECT_EQ(again.geometry(), QRect(40, 50, 700, 420));
    EXPECT_EQ(again.frame().lSplitterPos(), dragged);
    EXPECT_EQ(again.frame().iorder(), 3);
    EXPECT_EQ(again.grid()->qslNowMode(), 2);
    // The bar comes back with the two items and two large buttons.
    ASSERT_TRUE(again.sidePane()->history());
    EXPECT_TRUE(again.sidePane()->isItemShown(414));
    EXPECT_FALSE(again.sidePane()->isItemShown(415));
    EXPECT_EQ(again.sidePane()->expandedCount(), 2);
    EXPECT_EQ(setting("ALShortcutStatus"), QStringLiteral("|400|414|"));
    EXPECT_EQ(setting("ALShortcutCount"), QStringLiteral("2"));
}

// The side pane's stored flag is read as every stored flag: blanks, 2 and
// -1.0 are on, 0.0 is off.
TEST_F(LogFrameTest, TheSidePaneFlagReadsAsEveryStoredFlag)
{
    g.LogSidebarAttached = true;
    for (const auto &[text, open] : {std::pair{" True ", true},
                                     {"2", true},
                                     {"-1.0", true},
                                     {"0.0", false},
                                     {"False", false}}) {
        set("ALFolderShows", text);
        set("ALSplitterPos", 60);
        EXPECT_EQ(this->open().sidePaneOpen(), open) << text;
        closeWindow();
    }
}

// The program shutting the side pane counts as a drag to the edge: the
// last position kept is 100, the open position stays for the next opening.
TEST_F(LogFrameTest, APaneShutByTheProgramIsTheLastPositionKept)
{
    struct Case
    {
        const char *name;
        bool attached; // the window's own pane, shut by its Sidebar button
    };
    const Case cases[] = {
        {"the Sidebar button shuts the window's pane", true},
        {"the panels live in the outside bar", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g.LogSidebarAttached = c.attached;
        set("ALShowHistory", 1);
        set("ALFolderShows", c.attached ? "True" : "False");
        set("ALSplitterPos", 60);
        set("ALSplitter", 90);
        Form23 &w = open();
        ASSERT_EQ(splitterPos(w.Splitter1()), c.attached ? 60 : 100);
        if (c.attached) {
            // Wide enough for the whole command bar.
            w.resize(2400, 700);
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.width() == 2400; }, 5000));
            w.grid()->updateCommands();
            QAction *sidebar = w.grid()->command(1038);
            QWidget *button = w.grid()->commandBar()->widgetForAction(sidebar);
            ASSERT_TRUE(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return splitterPos(w.Splitter1()) == 100; }, 5000));
        }
        EXPECT_EQ(w.frame().lSplitterPos(), 60);
        closeWindow();
        EXPECT_EQ(setting("ALSplitter"), QStringLiteral("100"));
        EXPECT_EQ(setting("ALSplitterPos"), QStringLiteral("60"));
    }
    // Opened again, the pane comes back where the operator had it.
    g.LogSidebarAttached = true;
    set("ALFolderShows", "True");
    Form23 &w = open();
    EXPECT_EQ(splitterPos(w.Splitter1()), 60);
    closeWindow();
    EXPECT_EQ(setting("ALSplitter"), QStringLiteral("60"));
}

// The layout measures the log window as the operator sizes it, title bar
// and frame included: an MDI child whose outer height is just over the
// lowest one laid out is laid out, though its client area is lower.
TEST_F(LogFrameTest, TheLayoutMeasuresTheWindowWithItsFrame)
{
    g.LogSidebarAttached = true;
    set("ALFolderShows", "True");
    set("ALSplitterPos", 60);
    QMdiArea mdi;
    mdi.resize(1600, 1000);
    mdi.show();
    window =
        std::make_unique<Form23>(g, logView, std::make_unique<TestLogWindowServices>(services()));
    QMdiSubWindow *sub = mdi.addSubWindow(window.get());
    sub->show();
    Form23 &w = *window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible() && w.height() > 0; }, 5000));
    const int frame = sub->height() - w.height();
    const int outer = w.twipsToPixels(3450, true);
    ASSERT_GT(frame, outer - w.twipsToPixels(3400, true)) << "a title bar and a frame";
    const int width = w.twipsToPixels(9000);
    sub->resize(width, outer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sub->height() == outer; }, 5000));
    ASSERT_LT(w.height(), w.twipsToPixels(3400, true));
    // Moved by the program, not dragged: only a layout pass puts it back.
    SetSplitterPos(w.Splitter1(), 30);
    ASSERT_EQ(splitterPos(w.Splitter1()), 30);
    sub->resize(width + 10, outer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splitterPos(w.Splitter1()) == 60; }, 5000))
        << splitterPos(w.Splitter1());
    closeWindow();
}

// A fill of the history tree with rows puts the stored order back to the
// one order the fill knows.
TEST_F(LogFrameTest, FilledHistoryTreeStoresTheFirstOrder)
{
    InsertContacts(g.Log.path(), {{"K1AAA", "Main", "2024-01-01T10:00:00Z"}});
    g.LogSidebarAttached = true;
    set("ALFolderShows", "True");
    set("TreeOrder", 3);
    Form23 &w = open();
    ASSERT_TRUE(w.sidePane()->history());
    ASSERT_EQ(w.grid()->historyTree()->topLevelItemCount(), 1);
    EXPECT_EQ(w.frame().iorder(), 1);
    closeWindow();
    EXPECT_EQ(setting("TreeOrder"), QStringLiteral("1"));
}

// The panel's own button fills the tree without the window's help: the
// order goes back to the first all the same.
TEST_F(LogFrameTest, HistoryButtonFillStoresTheFirstOrder)
{
    InsertContacts(g.Log.path(), {{"K1AAA", "Main", "2024-01-01T10:00:00Z"}});
    g.LogSidebarAttached = true;
    set("ALFolderShows", "True");
    set("ALUseSPC", "True");
    set("TreeOrder", 3);
    Form23 &w = open();
    HistoryPanel *h = w.sidePane()->history();
    ASSERT_TRUE(h);
    // The partial check with an empty call box lists nothing.
    ASSERT_TRUE(h->spcButton()->isChecked());
    ASSERT_EQ(w.grid()->historyTree()->topLevelItemCount(), 0);
    ASSERT_EQ(w.frame().iorder(), 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(h->spcButton(), Qt::LeftButton);
    ASSERT_FALSE(h->spcButton()->isChecked());
    ASSERT_EQ(w.grid()->historyTree()->topLevelItemCount(), 1);
    EXPECT_EQ(w.frame().iorder(), 1);
    closeWindow();
    EXPECT_EQ(setting("TreeOrder"), QStringLiteral("1"));
}

TEST_F(LogFrameTest, MaximisedCloseKeepsTheNormalValues)
{
    set("LogLeft", 600);
    set("LogTop", 300);
    set("LogWidth", 9000);
    set("LogHeight", 6000);
    set("ALSplitterPos", 70);
    Form23 &w = open();
    w.Splitter1()->setSizes({100, 900});
    w.showMaximized();
    closeWindow();
    EXPECT_EQ(setting("LogLeft"), QStringLiteral("600"));
    EXPECT_EQ(setting("LogWidth"), QStringLiteral("9000"));
    EXPECT_EQ(setting("ALSplitterPos"), QStringLiteral("70"));
    // These go in every state.
    EXPECT_EQ(setting("ALNotesSplitter"), QStringLiteral("75"));
    EXPECT_EQ(setting("ALQSLNow"), QStringLiteral("0"));
}

TEST_F(LogFrameTest, JunkSettingsAndLayoutFileGiveDefaults)
{
    set("ALSplitterPos", "abc");
    set("ALNotesSplitter", 250);
    set("LogWidth", "x;y");
    set("ALShortcutCount", "many");
    set("TreeOrder", "");
    QDir().mkpath(g.DataPath + QStringLiteral("/Settings"));
    QFile f(g.DataPath + QStringLiteral("/Settings/VelorinLog"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x01\x02 not a layout");
    f.close();
    Form23 &w = open();
    EXPECT_EQ(w.frame().lSplitterPos(), 75);
    EXPECT_EQ(w.frame().lNotesSplitterPos(), 75);
    EXPECT_EQ(w.frame().lLogWidth(), 8000);
    EXPECT_EQ(w.frame().lShortcutCount(), 1);
    EXPECT_EQ(w.frame().iorder(), 1);
    // Usable: the built-in style's fields stand in the entry area.
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    EXPECT_TRUE(w.entryBox(QStringLiteral("Calltext"))->isVisible());
    closeWindow();
    // The damaged file was kept aside before the new one was written.
    EXPECT_TRUE(QFileInfo::exists(g.DataPath + QStringLiteral("/Settings/VelorinLog.damaged")));
    EXPECT_EQ(layouts().names(), QStringList{"All Fields"});
}

// Numbers written with a fraction or spaces (by hand, or by another version)
// are read as the settings loader reads them, not dropped for the defaults.
TEST_F(LogFrameTest, StoredNumbersWithAFractionAreRead)
{
    set("ALSplitterPos", "70.0");
    set("ALNotesSplitter", " 60 ");
    set("LogWidth", "9000.4");
    set("ALShortcutCount", "2.0");
    set("TreeOrder", "2.0");
    Form23 &w = open();
    EXPECT_EQ(w.frame().lSplitterPos(), 70);
    EXPECT_EQ(w.frame().lNotesSplitterPos(), 60);
    EXPECT_EQ(w.frame().lLogWidth(), 9000);
    EXPECT_EQ(w.frame().lShortcutCount(), 2);
    EXPECT_EQ(w.frame().iorder(), 2);
    closeWindow();
}

TEST_F(LogFrameTest, CloseKeepsCutContactsInTheHoldingLog)
{
    exec(g.Log.path(),
         QStringLiteral("INSERT INTO MainLog (call, log_name, time_start) VALUES (?, ?, ?)"),
         {QStringLiteral("DL1CUT"), QStringLiteral("xyzzy1943"),
          QStringLiteral("2026-12-17T10:00:00Z")});
    open();
    closeWindow();
    open();
    closeWindow();
    const QList<QVariantMap> r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().value("log_name").toString(), QStringLiteral("xyzzy1943"));
}

TEST_F(LogFrameTest, StylesSwitchLayoutLabelsAndFields)
{
    // "Compact": labels above, no QTH box, its own grid layout.
    exec(g.Log.path(),
         QStringLiteral("INSERT INTO LogConfig (style_name, LabelAbove, callShow, callLine, "
                        "bandShow, bandLine, qthShow, CommentShow, GridCommentShow, comment) "
                        "VALUES ('Compact', 1, 1, 1, 1, 1, 0, 1, 0, 'tnx QSO')"));
    QJsonObject compact = BuiltInGridLayout();
    NamedLayoutStore store = layouts();
    ASSERT_TRUE(store.store(QStringLiteral("All Fields"), BuiltInGridLayout()));
    ASSERT_TRUE(store.store(QStringLiteral("Compact"), compact));
    exec(g.Log.path(), QStringLiteral("UPDATE LogList SET log_style = 'Compact'"));
    Form23 &w = open();
    EXPECT_EQ(g.Log.style(), QStringLiteral("Compact"));
    EXPECT_TRUE(w.bLabelAbove);
    const QWidget *call = w.entryBox(QStringLiteral("Calltext"));
    const QLabel *callLabel = w.findChild<QLabel *>(QStringLiteral("CallLabel"));
    EXPECT_GT(call->y(), callLabel->y());
    EXPECT_FALSE(w.entryBox(QStringLiteral("QTHtext"))->isVisible());
    EXPECT_TRUE(w.entryBox(QStringLiteral("Bandtext"))->isVisible());
    EXPECT_EQ(w.boxText(QStringLiteral("Text1")), QStringLiteral("tnx QSO"));
    EXPECT_FALSE(w.findChild<QPlainTextEdit *>(QStringLiteral("mK1"))->isVisible());

    // Typed text survives a switch; the default comment goes only into an empty box.
    w.Form_Activate();
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("DL1ABC"));
    w.setBoxText(QStringLiteral("His_Nametext"), QStringLiteral("Hans"));
    w.setBoxText(QStringLiteral("Text1"), QStringLiteral("typed"));
    w.grid()->styleChooser()->setCurrentText(QStringLiteral("All Fields"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    EXPECT_TRUE(w.entryBox(QStringLiteral("QTHtext"))->isVisible());
    EXPECT_EQ(w.boxText(QStringLiteral("Calltext")), QStringLiteral("DL1ABC"));
    EXPECT_EQ(w.boxText(QStringLiteral("His_Nametext")), QStringLiteral("Hans"));
    EXPECT_EQ(w.boxText(QStringLiteral("Text1")), QStringLiteral("typed"));

    // A style that has a row but no layout falls back at the next load.
    exec(g.Log.path(), QStringLiteral("UPDATE LogList SET log_style = 'NoLayout'"));
    exec(g.Log.path(), QStringLiteral("INSERT INTO LogConfig (style_name) VALUES ('NoLayout')"));
    closeWindow();
    exec(g.Log.path(), QStringLiteral("UPDATE LogList SET log_style = 'NoLayout'"));
    open();
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
}

// A line stored with a fraction places the field on the line it rounds to,
// halves to the even one, not on the field's built-in line.
TEST_F(LogFrameTest, AStoredLineWithAFractionIsTheLineItRoundsTo)
{
    Form23 &w = open();
    const struct
    {
        double stored;
        int line;
    } cases[] = {{2.6, 3}, {2.5, 2}, {3.5, 4}, {5.0, 5}, {6.4, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        exec(g.Log.path(),
             QStringLiteral(
                 "UPDATE LogConfig SET his_nameShow = 1, his_nameLine = ?, stateShow = 1, "
                 "stateLine = ? WHERE style_name = 'All Fields'"),
             {c.stored, c.line});
        w.ArrangeEditFields();
        const QWidget *name = w.entryBox(QStringLiteral("His_Nametext"));
        const QWidget *state = w.entryBox(QStringLiteral("Statetext"));
        ASSERT_TRUE(name->isVisible() && state->isVisible());
        EXPECT_EQ(name->y(), state->y());
    }
}

TEST_F(LogFrameTest, SavingTheStyleOfAVanishedLogRevertsToMain)
{
    Form23 &w = open();
    g.Log.setLogName(QStringLiteral("Gone"));
    g.Log.setStyle(QStringLiteral("Contest"));
    QSignalSpy written(&g.Log, &OpenLogbook::logbookChanged);
    w.logStyle().SaveCurrentLogStyle();
    EXPECT_EQ(boxes, QStringList{"Gone not found. Reverting to 'Main'."});
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Main"));
    EXPECT_EQ(written.count(), 1);
    DbConnection c(g.Log.path());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT log_style FROM LogList WHERE Log_Name = 'Main'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Contest"));
}

TEST_F(LogFrameTest, ModeAndReports)
{
    Form23 &w = open();
    struct Case
    {
        const char *sent, *received, *mode, *styleMode;
        double pskSpeed;
        const char *his, *my, *modeBox;
    };
    WritableRig(g).sMode = QStringLiteral("cw");
    const Case cases[] = {
        {"", "", "FM", "", 0, "59", "59", "FM"},
        // A mode the list lacks selects its last entry.
        {"", "", "PSK31", "", 0, "599", "599", "UNK"},
        {"", "57", "CW", "", 0, "", "57", "CW"},
        {"", "", "BPSK", "", 63, "599", "599", "PSK63"},
        {"", "", "BPSK", "", 0, "599", "599", "UNK"},
        {"", "", "SSB", "CW", 0, "599", "599", "CW"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        w.sStyleMode = QLatin1String(c.styleMode);
        g.Psk.reportSpeed(c.pskSpeed);
        QString mode = QLatin1String(c.mode);
        w.SetModeAndRST(QLatin1String(c.sent), QLatin1String(c.received), mode);
        EXPECT_EQ(w.boxText(QStringLiteral("His_RSTtext")), QLatin1String(c.his));
        EXPECT_EQ(w.boxText(QStringLiteral("My_RSTtext")), QLatin1String(c.my));
        EXPECT_EQ(w.boxText(QStringLiteral("Modetext")), QLatin1String(c.modeBox));
        // The mode shown is the entry's: the radio's mode stays as reported.
        EXPECT_EQ(g.Rig().sMode, QStringLiteral("cw"));
    }
}

TEST_F(LogFrameTest, KeysOfTheWindow)
{
    struct Case
    {
        const char *name;
        const char *focus; // the control the key goes to
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool spotHold;
        int lookupType;
        // what follows
        int contacts;
        const char *callAfter;
        const char *focusAfter;
        bool queried; // the grid lists the call's contacts
    };
    const Case cases[] = {
        {"Enter in an entry box logs",
         "QTHtext",
         Qt::Key_Return,
         {},
         false,
         5,
         1,
         "DL1ABC",
         "-",
         false},
        {"Enter in the mode box logs",
         "Modetext",
         Qt::Key_Return,
         {},
         false,
         5,
         1,
         "DL1ABC",
         "-",
         false},
        {"Enter in the grid does nothing",
         "TDBGrid1",
         Qt::Key_Return,
         {},
         false,
         5,
         0,
         "DL1ABC",
         "TDBGrid1",
         false},
        {"Escape clears for the next station",
         "QTHtext",
         Qt::Key_Escape,
         {},
         false,
         5,
         0,
         "",
         "-",
         false},
        {"Escape while CW is sent keeps the entry",
         "QTHtext",
         Qt::Key_Escape,
         {},
         true,
         5,
         0,
         "DL1ABC",
         "QTHtext",
         false},
        {"Space looks up at the space moment",
         "Calltext",
         Qt::Key_Space,
         {},
         false,
         1,
         0,
         "DL1ABC",
         "Calltext",
         false},
        {"Ctrl+Space lists on mode and band", "Calltext", Qt::Key_Space, Qt::ControlModifier, false,
         5, 0, "DL1ABC", "Calltext", true},
        {"Alt+C goes to the call box", "QTHtext", Qt::Key_C, Qt::AltModifier, false, 5, 0, "DL1ABC",
         "Calltext", false},
        {"Alt+M goes to the name box", "Calltext", Qt::Key_M, Qt::AltModifier, false, 5, 0,
         "DL1ABC", "His_Nametext", false},
        {"Alt+Shift+N is no command", "QTHtext", Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier,
         false, 5, 0, "DL1ABC", "QTHtext", false},
        {"Alt+N as Escape", "QTHtext", Qt::Key_N, Qt::AltModifier, false, 5, 0, "", "-", false},
        {"Delete in an entry box edits it",
         "Calltext",
         Qt::Key_Delete,
         {},
         false,
         5,
         0,
         "DL1ABC",
         "Calltext",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(g.Log.path(), QStringLiteral("DELETE FROM MainLog"));
        g.SpotList->setHold(c.spotHold);
        g.LogLookupType = c.lookupType;
        g.focus().setCall(QString());
        Form23 &w = open();
        w.Form_Activate();
        w.sCall.clear();
        w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("DL1ABC"));
        QWidget *target = QLatin1String(c.focus) == QLatin1String("TDBGrid1")
                              ? static_cast<QWidget *>(w.grid()->view())
                              : w.entryBox(QLatin1String(c.focus));
        target->setFocus();
        if (auto *combo = qobject_cast<QComboBox *>(target); combo && combo->lineEdit())
            combo->setEditText(QStringLiteral("CW"));
        if (c.key == Qt::Key_Delete)
            qobject_cast<QLineEdit *>(target)->setCursorPosition(0);
        QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
        EXPECT_EQ(rows().size(), c.contacts);
        if (c.key == Qt::Key_Delete)
            EXPECT_EQ(w.boxText(QStringLiteral("Calltext")), QStringLiteral("L1ABC"));
        else
            EXPECT_EQ(w.boxText(QStringLiteral("Calltext")), QLatin1String(c.callAfter));
        if (QLatin1String(c.focusAfter) != QLatin1String("-")) {
            QWidget *f = QApplication::focusWidget();
            if (f && qobject_cast<QComboBox *>(f->parentWidget()))
                f = f->parentWidget();
            EXPECT_EQ(f ? f->objectName() : QString(), QLatin1String(c.focusAfter));
        }
        if (c.queried) {
            EXPECT_EQ(w.grid()->model().query().baseCall, QStringLiteral("DL1ABC"));
        }
        if (QLatin1String(c.name).startsWith(QLatin1String("Space"))) {
            EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABC"));
        }
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        boxes.clear();
        window.reset();
    }
    g.SpotList->setHold(false);
}

// The grid's own Alt keys are the grid's while it has the focus: the
// comment label's access key (C&omment) does not take Alt+O from it. In an
// entry box Alt+O still goes to the comment box.
TEST_F(LogFrameTest, TheGridsAltKeysComeBeforeTheCommentLabelsAccessKey)
{
    Form23 &w = open();
    w.Form_Activate();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget *comment = w.findChild<QLabel *>(QStringLiteral("Label12"));
    ASSERT_TRUE(comment && comment->isVisible());
    // Press and release go where the window system sends them: to the
    // control that has the focus at that moment.
    const auto altKey = [](Qt::Key key) {
        QTest::keyPress(QApplication::focusWidget(), key, Qt::AltModifier);
        QTest::keyRelease(QApplication::focusWidget(), key, Qt::AltModifier);
    };
    QTableView *grid = w.grid()->view();
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([grid] { return QApplication::focusWidget() == grid; }));
    const bool all = logView.allContacts();
    altKey(Qt::Key_O);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(logView.allContacts(), !all) << "Alt+O in the grid is All Contacts";
    grid->setFocus();
    const bool logs = g.Log.allLogsView();
    altKey(Qt::Key_G);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(g.Log.allLogsView(), !logs) << "Alt+G in the grid is All Logs";
    QWidget *qth = w.entryBox(QStringLiteral("QTHtext"));
    qth->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([qth] { return QApplication::focusWidget() == qth; }));
    altKey(Qt::Key_O);
    EXPECT_EQ(QApplication::focusWidget(), w.findChild<QWidget *>(QStringLiteral("Text1")));
    EXPECT_EQ(logView.allContacts(), !all) << "the entry's Alt+O is no grid command";
}

// Where Space is not the look-up moment it still ends the all-contacts
// listing: the call is trimmed and nothing is typed or looked up.
TEST_F(LogFrameTest, SpaceOutsideTheLookupMomentEndsTheAllContactsListing)
{
    for (const qint32 lookupType : {2, 4, 5}) {
        SCOPED_TRACE(lookupType);
        g.LogLookupType = lookupType;
        logView.setAllContacts(true);
        g.focus().setCall(QString());
        Form23 &w = open();
        w.Form_Activate();
        w.setBoxText(QStringLiteral("Calltext"), QStringLiteral(" DL1ABC "));
        w.entryBox(QStringLiteral("Calltext"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(w.boxText(QStringLiteral("Calltext")), QStringLiteral("DL1ABC"));
        EXPECT_FALSE(logView.allContacts());
        EXPECT_TRUE(g.focus().call().isEmpty());
        boxes.clear();
        window.reset();
    }
}

TEST_F(LogFrameTest, AKeyTheWindowWentThroughTakesBackAWaitPointer)
{
    struct Case
    {
        const char *name;
        const char *focus;
        const char *call;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool pointerBack;
    };
    const Case cases[] = {
        {"Space after a call", "Calltext", "DL1ABC", Qt::Key_Space, {}, true},
        {"Ctrl+Enter starts the contact", "Calltext", "DL1ABC", Qt::Key_Return, Qt::ControlModifier,
         true},
        {"Tab to the next box", "Calltext", "DL1ABC", Qt::Key_Tab, {}, true},
        {"a letter typed", "QTHtext", "DL1ABC", Qt::Key_A, {}, true},
        {"Space in the empty call box", "Calltext", "", Qt::Key_Space, {}, false},
        {"Enter with no call", "QTHtext", "", Qt::Key_Return, {}, false},
        {"Enter on a wildcard call", "Calltext", "DL*", Qt::Key_Return, {}, false},
        {"Enter on a call too short", "Calltext", "DL", Qt::Key_Return, {}, false},
    };
    g.LogLookupType = 5;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form23 &w = open();
        w.Form_Activate();
        w.setBoxText(QStringLiteral("Calltext"), QLatin1String(c.call));
        w.entryBox(QLatin1String(c.focus))->setFocus();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QTest::keyClick(QApplication::focusWidget(), c.key, c.mods);
        EXPECT_EQ(QApplication::overrideCursor() == nullptr, c.pointerBack);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        boxes.clear();
        window.reset();
    }
}

TEST_F(LogFrameTest, ItsActivationEndsTheWaitPointerOfTheLoad)
{
    Form23 &w = open();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() == nullptr; }, 2000));
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

TEST_F(LogFrameTest, EntryAreaFollowsTheFocusedField)
{
    Form23 &w = open();
    w.resize(300, 500);
    QWidget *far = w.entryBox(QStringLiteral("QSL_Addresstext"));
    ASSERT_TRUE(far->isVisible());
    far->setFocus();
    QApplication::processEvents();
    const auto *view = w.findChild<QScrollArea *>(QStringLiteral("VSViewPort1"));
    const QLabel *label = w.findChild<QLabel *>(QStringLiteral("QSL_AddressLabel"));
    const int expected =
        w.pixelsToTwips(label->x()) < 400 ? 0 : w.twipsToPixels(w.pixelsToTwips(label->x()) - 200);
    EXPECT_EQ(view->horizontalScrollBar()->value(),
              std::min(expected, view->horizontalScrollBar()->maximum()));
    // The call box, focused again as after a logging, comes back into view.
    far->setFocus();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    ASSERT_GT(view->horizontalScrollBar()->value(), 0);
    w.entryBox(QStringLiteral("Calltext"))->setFocus();
    QApplication::processEvents();
    const QLabel *callLabel = w.findChild<QLabel *>(QStringLiteral("CallLabel"));
    ASSERT_TRUE(callLabel);
    const int callTw = w.pixelsToTwips(callLabel->x());
    EXPECT_EQ(view->horizontalScrollBar()->value(),
              std::min(callTw < 400 ? 0 : w.twipsToPixels(callTw - 200),
                       view->horizontalScrollBar()->maximum()));
}

// Tab walks the entry boxes and the comment boxes; the grid is not one of
// its stops, though a click still takes the focus into it.
TEST_F(LogFrameTest, TabPassesTheGridBy)
{
    g.LogLookupType = 5; // no look-up when the call box is left
    Form23 &w = open();
    QWidget *grid = w.grid()->view();
    QWidget *call = w.entryBox(QStringLiteral("Calltext"));
    call->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), call);
    QSet<QWidget *> stops;
    for (int i = 0; i < 200; ++i) {
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        ASSERT_NE(focused, grid) << "after " << stops.size() << " stops";
        if (stops.contains(focused))
            break; // once round
        stops.insert(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_TRUE(stops.contains(call));
    EXPECT_GT(stops.size(), 5);
    EXPECT_TRUE(grid->focusPolicy() & Qt::ClickFocus);
}

TEST_F(LogFrameTest, ActivationTakesTheFocusCallOrALogRequest)
{
    struct Case
    {
        const char *name;
        const char *typed;     // the call box and sCall before
        const char *focusCall; // the focus call
        bool pending;          // a window set a new focus call
        qint16 useFocusCall;   // LogUseFocusCall
        const char *request;   // an award window's text query, none when empty
        const char *callAfter;
        const char *queried; // the grid's call after, "-" when not asked
    };
    const Case cases[] = {
        {"an empty call box takes the focus call", "", "DL1ABC", true, 2, "", "DL1ABC", "DL1ABC"},
        {"a new focus call replaces the typed one", "K1ABC", "DL1ABC", true, 0, "", "DL1ABC",
         "DL1ABC"},
        {"\"DX Spot Manager only\" keeps a typed call", "K1ABC", "DL1ABC", false, 1, "", "K1ABC",
         "-"},
        {"an award window's request is listed once", "K1ABC", "K1ABC", false, 0, "DL", "K1ABC",
         "DL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form23 &w = open();
        w.grid()->setMovingColumns(true);
        w.setBoxText(QStringLiteral("Calltext"), QLatin1String(c.typed));
        QString none;
        w.MakeQuery(g.Log.logName(), true, none);
        w.sCall = QLatin1String(c.typed);
        g.focus().setCall(QLatin1String(c.focusCall));
        w.handOvers().setFocusHandedOver(c.pending);
        g.LogUseFocusCall = c.useFocusCall;
        if (*c.request)
            w.requestTextQuery(QLatin1String(c.request));
        w.Form_Activate();
        EXPECT_TRUE(w.activation().hasFocus());
        EXPECT_FALSE(w.grid()->movingColumns());
        EXPECT_FALSE(w.bLoading);
        EXPECT_EQ(w.boxText(QStringLiteral("Calltext")), QLatin1String(c.callAfter));
        if (QLatin1String(c.queried) != QLatin1String("-")) {
            EXPECT_EQ(w.grid()->model().query().baseCall, QLatin1String(c.queried));
        } else {
            EXPECT_EQ(w.grid()->model().query().baseCall, QString());
        }
        EXPECT_FALSE(w.textQueryWaiting());
        EXPECT_FALSE(w.handOvers().focusHandedOver());
        w.Form_Deactivate();
        EXPECT_FALSE(w.activation().hasFocus());
        window.reset();
    }
}

// Without a focus call, the entry is left alone while the logbook holds
// contacts, even of another log only and the grid shows none.
TEST_F(LogFrameTest, ActivationWithoutAFocusCallKeepsTheEntryWhileTheLogbookHoldsContacts)
{
    for (const bool otherLogHasContact : {true, false}) {
        SCOPED_TRACE(otherLogHasContact ? "a contact in another log" : "an empty logbook");
        if (otherLogHasContact)
            exec(
                g.Log.path(),
                QStringLiteral("INSERT INTO MainLog (call, log_name, time_start) VALUES (?, ?, ?)"),
                {QStringLiteral("W1AW"), QStringLiteral("Contest"),
                 QStringLiteral("2026-01-02T10:00:00Z")});
        else
            exec(g.Log.path(), QStringLiteral("DELETE FROM MainLog"));
        Form23 &w = open();
        w.Form_Activate();
        w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABC"));
        w.setBoxText(QStringLiteral("His_Nametext"), QStringLiteral("Hans"));
        ASSERT_EQ(w.grid()->model().rowCount(), 0); // the current log is empty
        w.sCall = QStringLiteral("K1ABC");
        g.focus().setCall(QString());
        w.handOvers().setFocusHandedOver(false);
        g.LogUseFocusCall = 0;
        w.Form_Activate();
        EXPECT_EQ(w.boxText(QStringLiteral("Calltext")), QStringLiteral("K1ABC"));
        EXPECT_EQ(w.boxText(QStringLiteral("His_Nametext")),
                  otherLogHasContact ? QStringLiteral("Hans") : QString());
        window.reset();
    }
}

// The grid's rows are one line of the log font high, as the window opens in
// it and after Program Settings change it: large text is not cut off.
TEST_F(LogFrameTest, TheGridsRowsAreAsHighAsALineOfTheLogFont)
{
    InsertContacts(g.Log.path(), {{"K1AAA", "Main", "2024-01-01T10:00:00Z"},
                                  {"K1BBB", "Main", "2024-01-01T11:00:00Z"}});
    g.LogFontSize = 24;
    Form23 &w = open();
    QTableView &grid = *w.grid()->view();
    ASSERT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.font().pointSize(), 24);
    EXPECT_TRUE(velorin::testing::RowsFitFont(grid));
    g.LogFontSize = 7;
    w.logStyle().SetGridFont();
    EXPECT_EQ(grid.font().pointSize(), 7);
    EXPECT_TRUE(velorin::testing::RowsFitFont(grid));
}

TEST_F(LogFrameTest, FontIntoTheStyleLayoutAndColumnWidths)
{
    NamedLayoutStore store = layouts();
    ASSERT_TRUE(store.store(QStringLiteral("All Fields"), BuiltInGridLayout()));
    ASSERT_TRUE(store.store(QStringLiteral("Other"), BuiltInGridLayout()));
    Form23 &w = open();
    g.LogFontName = QStringLiteral("DejaVu Sans Mono");
    g.LogFontSize = 13;
    w.logStyle().SetGridFont();
    const QJsonObject font =
        layouts().load(QStringLiteral("All Fields"))->value(QStringLiteral("font")).toObject();
    EXPECT_EQ(font.value(QStringLiteral("family")).toString(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(font.value(QStringLiteral("size")).toDouble(), 13.0);
    EXPECT_FALSE(layouts().load(QStringLiteral("Other"))->contains(QStringLiteral("font")));
    EXPECT_EQ(w.entryBox(QStringLiteral("Calltext"))->font().pointSize(), 13);
    // The captions are measured in the size they are shown in.
    int labels = 0;
    for (QLabel *l :
         w.findChild<QWidget *>(QStringLiteral("EntryArea"))->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(&w) || l->text().isEmpty())
            continue;
        ++labels;
        const QString shown = QString(l->text()).remove(QLatin1Char('&'));
        EXPECT_GE(l->width(), QFontMetrics(l->font()).horizontalAdvance(shown))
            << l->objectName().toStdString();
    }
    EXPECT_GT(labels, 5);
    // After the program settings: a column as wide as its sample and 200 twips.
    for (int i = 0; i < w.grid()->columnInfos().size(); ++i)
        w.grid()->view()->setColumnHidden(i, false);
    w.grid()->SetGridColumnWidths();
    // Measured in the log font's name and size.
    QFont logFont = w.font();
    logFont.setFamily(QStringLiteral("DejaVu Sans Mono"));
    logFont.setPointSize(13);
    const QFontMetrics fm(logFont);
    ASSERT_NE(fm.horizontalAdvance(QStringLiteral("XXXX")),
              QFontMetrics(w.font()).horizontalAdvance(QStringLiteral("XXXX")));
    const QList<GridColumnInfo> columns = w.grid()->columnInfos();
    for (int i = 0; i < columns.size(); ++i) {
        const QString sample = columns.at(i).caption == QLatin1String("QTH")
                                   ? QString(18, QLatin1Char('X'))
                                   : columns.at(i).caption;
        if (columns.at(i).caption == QLatin1String("QTH") ||
            columns.at(i).caption == QLatin1String("RST-S")) {
            EXPECT_EQ(w.grid()->view()->columnWidth(i),
                      fm.horizontalAdvance(sample) + w.twipsToPixels(200));
        }
    }
}

// Also with contacts in the grid, whose rows the menu's own refresh would
// make the contact commands available for.
TEST_F(LogFrameTest, EntryAreaRightClickShowsTheGridMenuWithThreeCommandsOff)
{
    for (const bool withContact : {false, true}) {
        SCOPED_TRACE(withContact ? "a contact in the grid" : "an empty log");
        if (withContact)
            exec(
                g.Log.path(),
                QStringLiteral("INSERT INTO MainLog (call, log_name, time_start) VALUES (?, ?, ?)"),
                {QStringLiteral("W1AW"), g.Log.logName(), QStringLiteral("2026-01-02T10:00:00Z")});
        Form23 &w = open();
        ASSERT_EQ(w.grid()->model().rowCount() > 0, withContact);
        QWidget *area = w.findChild<QWidget *>(QStringLiteral("EntryArea"));
        ASSERT_TRUE(area);
        EXPECT_EQ(rightClickedGridMenuOff(w, area, QPoint(2, 2)),
                  QStringList({"puLogHide", "tbLogEditQSO", "puLogTune"}));
        for (const char *item : {"puLogHide", "tbLogEditQSO", "puLogTune"})
            EXPECT_FALSE(w.grid()->popupItem(QLatin1String(item))->isEnabled()) << item;
        // Any other button shows nothing and changes nothing.
        w.grid()->popupItem(QStringLiteral("puLogTune"))->setEnabled(true);
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_TRUE(w.grid()->popupItem(QStringLiteral("puLogTune"))->isEnabled());
        closeWindow();
    }
}

// Whatever road opens the Log Style Editor, the history choice it may have
// changed is read again when it closes.
TEST_F(LogFrameTest, EveryRoadToTheStyleEditorReadsTheHistoryChoiceAgain)
{
    Form23 &w = open();
    ASSERT_EQ(w.frame().showHistory(), 0);
    QWidget *area = w.findChild<QWidget *>(QStringLiteral("EntryArea"));
    ASSERT_TRUE(area);
    const std::pair<const char *, std::function<void()>> roads[] = {
        {"the window's command",
         [&w] { w.findChild<QAction *>(QStringLiteral("LogStyleEditor"))->trigger(); }},
        {"Alt+S in the call box",
         [&w] {
             QTest::keyClick(w.entryBox(QStringLiteral("Calltext")), Qt::Key_S, Qt::AltModifier);
         }},
        {"Alt+S in the grid",
         [&w] { QTest::keyClick(w.grid()->view(), Qt::Key_S, Qt::AltModifier); }},
        {"a double click on the entry area",
         [area] { velorin::testing::DoubleClick(area, Qt::LeftButton, QPoint(2, 2)); }},
        {"the bar's Log Style Design",
         [&w] {
             QWidget *button = w.grid()->commandBar()->widgetForAction(w.grid()->command(1037));
             ASSERT_TRUE(button && button->isVisible());
             QTest::mouseClick(button, Qt::LeftButton);
         }},
        {"the grid menu's Edit Log Style",
         [&w] { w.grid()->popupItem(QStringLiteral("puLogEditDesign"))->trigger(); }},
    };
    w.resize(2400, 800);
    int value = 0;
    for (const auto &[road, take] : roads) {
        set("ALShowHistory", ++value);
        take();
        EXPECT_EQ(w.frame().showHistory(), value) << road;
    }
    // A double click or a right click on a field's label is the field's: no
    // editor, no grid menu.
    auto *label = w.findChild<QLabel *>(QStringLiteral("CallLabel"));
    ASSERT_TRUE(label && label->isVisible());
    set("ALShowHistory", ++value);
    velorin::testing::DoubleClick(label, Qt::LeftButton, label->rect().center());
    EXPECT_EQ(w.frame().showHistory(), value - 1);
    QTest::mouseClick(label, Qt::RightButton, {}, label->rect().center());
    EXPECT_FALSE(w.grid()->popup()->isVisible());
}

// A double click of the middle button on the entry area opens no style editor.
TEST_F(LogFrameTest, OnlyTheLeftButtonsDoubleClickOnTheEntryAreaOpensTheStyleEditor)
{
    Form23 &w = open();
    QWidget *area = w.findChild<QWidget *>(QStringLiteral("EntryArea"));
    ASSERT_TRUE(area);
    ASSERT_EQ(w.frame().showHistory(), 0);
    set("ALShowHistory", 1);
    for (const auto &[button, history] :
         {std::pair{Qt::MiddleButton, 0}, std::pair{Qt::LeftButton, 1}}) {
        velorin::testing::DoubleClick(area, button, QPoint(2, 2));
        EXPECT_EQ(w.frame().showHistory(), history) << button;
    }
}

// The entry area's face reaches past its fields to the window's edge: a click
// there is a click on the background, and it shows the area's colour.
TEST_F(LogFrameTest, TheEntryAreaBeyondItsFieldsIsStillItsBackground)
{
    Form23 &w = open();
    w.resize(2400, 800);
    w.show();
    auto *view = w.findChild<QScrollArea *>(QStringLiteral("VSViewPort1"));
    QWidget *area = w.findChild<QWidget *>(QStringLiteral("EntryArea"));
    ASSERT_TRUE(view && area);
    QWidget *face = view->viewport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return face->width() > area->width() + 4; }, 5000));
    const QPoint beyond(area->width() + 2, 2);
    ASSERT_FALSE(area->geometry().contains(beyond));
    EXPECT_EQ(face->palette().color(face->backgroundRole()),
              area->palette().color(area->backgroundRole()));
    EXPECT_TRUE(face->autoFillBackground());

    EXPECT_EQ(rightClickedGridMenuOff(w, face, beyond),
              QStringList({"puLogHide", "tbLogEditQSO", "puLogTune"}));

    set("ALShowHistory", 1);
    velorin::testing::DoubleClick(face, Qt::LeftButton, beyond);
    EXPECT_EQ(w.frame().showHistory(), 1);
}

TEST_F(LogFrameTest, OutsideTwinIsPlacedAndClosedLikeTheChild)
{
    g.outside().setText(QStringLiteral("|23|"));
    set("LogLeft", 1500);
    set("LogTop", 1200);
    set("LogWidth", 9000);
    set("LogHeight", 6000);
    QMdiArea mdi;
    mdi.resize(1000, 800);
    WindowOpener opener(g, &mdi);
    opener.registerWindow(LogWindowKind(g, logView, [this] { return ownServices(); }));
    ASSERT_TRUE(opener.open(QStringLiteral("OpenAdvancedLog")));
    QWidget *twin = opener.loadedForm(QStringLiteral("Form85"));
    ASSERT_TRUE(twin);
    EXPECT_TRUE(twin->isWindow());
    EXPECT_FALSE(opener.loadedForm(QStringLiteral("Form23")));
    EXPECT_EQ(twin->geometry(), QRect(100, 80, 600, 400));
    auto *form = twin->findChild<Form23 *>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->frame().hostWindow(), twin);
    twin->setGeometry(120, 90, 640, 420);
    const QPointer<QWidget> closed(twin);
    ASSERT_TRUE(opener.closeForm(QStringLiteral("Form85")));
    // The twin deletes itself on close; it must be gone before this test's
    // settings and globals are.
    EXPECT_TRUE(QTest::qWaitFor([&closed] { return closed.isNull(); }, 5000));
    EXPECT_EQ(setting("LogLeft"), QStringLiteral("1800"));
    EXPECT_EQ(setting("LogWidth"), QStringLiteral("9600"));
}

// A stored left of 0 puts the window a fifth of the main window's width
// in, inside the main window and as an outside twin alike.
TEST_F(LogFrameTest, StoredLeftOfZeroIsAFifthOfTheMainWindowInsideAndOutside)
{
    g.MainWindowWidth = 18000; // twips (1200 pixels), as the main window measured itself
    for (const bool outside : {true, false}) {
        SCOPED_TRACE(outside ? "outside" : "inside");
        set("LogLeft", 0);
        set("LogTop", 300);
        set("LogWidth", 6000);
        set("LogHeight", 4500);
        g.outside().setText(outside ? QStringLiteral("|23|") : QString());
        QMdiArea mdi;
        mdi.resize(1200, 800);
        mdi.show();
        WindowOpener opener(g, &mdi);
        opener.registerWindow(LogWindowKind(g, logView, [this] { return ownServices(); }));
        ASSERT_TRUE(opener.open(QStringLiteral("OpenAdvancedLog")));
        const QString form = outside ? QStringLiteral("Form85") : QStringLiteral("Form23");
        QWidget *host = opener.loadedForm(form);
        ASSERT_TRUE(host);
        EXPECT_EQ(host->geometry().topLeft(), QPoint(240, 20)); // 3600 and 300 twips
        const QPointer<QWidget> closed(host);
        ASSERT_TRUE(opener.closeForm(form));
        EXPECT_TRUE(QTest::qWaitFor([&closed] { return closed.isNull(); }, 5000));
    }
}

} // namespace
} // namespace velorin::testing

namespace velorin::testing {
namespace {

// Esc that closes a dialog over the log window (Find QSO) comes up in the
// window: that is no Next Station, the entry stays.
TEST_F(LogFrameTest, EscapeThatClosedADialogKeepsTheEntry)
{
    Form23 &w = open();
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("DL1ABC"));
    QWidget *qth = w.entryBox(QStringLiteral("QTHtext"));
    qth->setFocus();
    QTest::keyRelease(qth, Qt::Key_Escape);
    EXPECT_EQ(w.boxText(QStringLiteral("Calltext")), QStringLiteral("DL1ABC"));
    // The operator's own Esc in the window still clears for the next station.
    QTest::keyClick(qth, Qt::Key_Escape);
    EXPECT_TRUE(w.boxText(QStringLiteral("Calltext")).isEmpty());
}

// Makes `window` the active one; true once the log window's activation
// follows.
bool ActivateAndWait(Form23 &w, QWidget &window)
{
    QApplication::setActiveWindow(&window);
    return QTest::qWaitFor([&] { return w.activation().hasFocus() == (&window == &w); }, 5000);
}

// The operator switches to another window in the middle of a box and comes
// back: the box was neither left nor entered, so the keys typed on follow
// what was typed before (no selection, no proper case of a box left).
TEST_F(LogFrameTest, SwitchingToAnotherWindowAndBackKeepsWhatWasTyped)
{
    Form23 &w = open();
    QWidget other;
    other.show();
    const auto activate = [&w](QWidget &window) { return ActivateAndWait(w, window); };
    ASSERT_TRUE(activate(w));
    for (const char *box : {"QTHtext", "His_Nametext"}) {
        SCOPED_TRACE(box);
        auto *e = qobject_cast<QLineEdit *>(w.entryBox(QLatin1String(box)));
        ASSERT_TRUE(e);
        e->setText(QStringLiteral("XX"));
        e->setFocus(Qt::MouseFocusReason);
        // Entered: the box selects what it holds, and the keys replace it.
        ASSERT_TRUE(QTest::qWaitFor(
            [e] { return e->selectedText().toUpper() == QLatin1String("XX"); }, 5000));
        QTest::keyClicks(e, QStringLiteral("DLAB"));
        ASSERT_TRUE(activate(other));
        ASSERT_TRUE(activate(w));
        ASSERT_TRUE(QTest::qWaitFor([e] { return e->hasFocus(); }, 5000));
        EXPECT_TRUE(e->selectedText().isEmpty());
        QTest::keyClicks(e, QStringLiteral("C"));
        EXPECT_EQ(e->text(), QStringLiteral("DLABC"));
    }
}

// The focus call the window took when it first came up is its call from then
// on: coming back to the window reads the grid again only for a new call, so
// the contact the operator picked stays the current one.
TEST_F(LogFrameTest, TheFocusCallTakenAtTheFirstActivationIsNotQueriedAgainOnReturn)
{
    InsertContacts(g.Log.path(), {{"DL1ABC", "Main", "2024-01-01T10:00:00Z"},
                                  {"DL1ABC", "Main", "2024-01-02T11:00:00Z"},
                                  {"DL1ABC", "Main", "2024-01-03T11:00:00Z"}});
    g.focus().setCall(QStringLiteral("DL1ABC"));
    Form23 &w = open();
    QWidget other;
    other.show();
    const auto activate = [&w](QWidget &window) { return ActivateAndWait(w, window); };
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(activate(w));
    ASSERT_EQ(w.boxText(QStringLiteral("Calltext")), QStringLiteral("DL1ABC"));
    ASSERT_EQ(w.grid()->model().rowCount(), 3);
    EXPECT_EQ(w.sCall, QStringLiteral("DL1ABC"));
    QTableView *grid = w.grid()->view();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    ASSERT_EQ(w.grid()->currentRow(), 0);
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(w.grid()->currentRow(), 0);
    // A new focus call handed over while the window was away is taken.
    ASSERT_TRUE(activate(other));
    g.focus().setCall(QStringLiteral("K1ABC"));
    w.handOvers().setFocusHandedOver(true);
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(w.boxText(QStringLiteral("Calltext")), QStringLiteral("K1ABC"));
    EXPECT_EQ(w.sCall, QStringLiteral("K1ABC"));
}

} // namespace
} // namespace velorin::testing
