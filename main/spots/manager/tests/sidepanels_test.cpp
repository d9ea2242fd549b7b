#include "main/core/griddrag.h"
#include "main/core/rigwrite.h"
#include "main/core/widgets/shortcutbar.h"
#include "main/core/widgets/shortcutbarmenu.h"
#include "main/spots/manager/bandspanel.h"
#include "main/spots/manager/dxpanelinfo.h"
#include "main/spots/manager/dxpanelnotes.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/folderdialogs.h"
#include "main/spots/manager/notetext.h"
#include "main/spots/manager/panelpictures.h"
#include "main/spots/manager/richtextrtf.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotmanagerkeys.h"
#include "main/spots/manager/spotshortcutbar.h"
#include "main/spots/manager/tests/picturebeforewords.h"
#include "main/spots/manager/tests/spotmanagerfixture.h"
#include "main/spots/manager/watchpanel.h"
#include "main/spots/spotintake.h"
#include "main/spots/spotstore.h"
#include "main/spots/tests/fakelookups.h"
#include "testsupport/celldrag.h"
#include "testsupport/doubleclick.h"
#include "testsupport/modalanswer.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <functional>

using velorin::spots::manager::testing::BoxAroundWords;
using velorin::spots::manager::testing::PictureBefore;
using velorin::spots::manager::testing::PictureBeforeWords;

namespace {

void Click(QWidget *root, const char *name)
{
    auto *b = root->findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_TRUE(b) << name;
    b->click();
}

// Select Folder, opened by the panel's Add Folder tool over its node `node`.
QPointer<Form40> OpenAddFolder(dxPanelSpots &p, int node)
{
    p.selectNode(node);
    p.toolClicked(QStringLiteral("cmSpotsAddFolder"));
    return p.findChild<Form40 *>();
}

// The spot list's folders with user folders beside the standard six:
// 7 "Rare (EU)" with 12 new spots, 8 "O'Brien" and its 9 "Sub", 10 below DX
// Tracker.
class SidePanelTest : public Form6Test
{
protected:
    void SetUp() override
    {
        Form6Test::SetUp();
        const QString sf = QStringLiteral("Spot Folders");
        addFolder(QStringLiteral("Rare (EU)"), sf, 12);
        addFolder(QStringLiteral("O'Brien"), sf);
        addFolder(QStringLiteral("Sub"), QStringLiteral("O'Brien"));
        addFolder(QStringLiteral("Tracker Sub"), QStringLiteral("DX Tracker"));
    }
    void addFolder(const QString &name, const QString &parent, int count = 0)
    {
        fakes::RuleFixture::insert(db.spotList(), QStringLiteral("folders"),
                                   {{QStringLiteral("foldername"), name},
                                    {QStringLiteral("parent"), parent},
                                    {QStringLiteral("count"), count}});
    }
    dxPanelSpots &folders() { return *w->foldersPanel(); }
    // The window open with its folder tree shown and holding the keys, Inbox
    // selected.
    void focusFolderTree()
    {
        open();
        showFolders();
        QTreeWidget *tree = folders().tree();
        tree->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->hasFocus(); }, 5000));
        ASSERT_EQ(folders().selectedIndex(), 3);
    }
    // The expanded state stored for the folder.
    QStringList storedFresh(QString name)
    {
        return Rows(g.SpotListDb,
                    QStringLiteral("SELECT fresh FROM folders WHERE foldername = '%1'")
                        .arg(name.replace(QLatin1Char('\''), QStringLiteral("''"))));
    }
    QStringList folderRows()
    {
        return Rows(g.SpotListDb, QStringLiteral("SELECT foldername, coalesce(parent, '<top>'), "
                                                 "count FROM folders ORDER BY rowid"));
    }
    void dragTo(int node, qint64 spotId)
    {
        QTreeWidget *tree = folders().tree();
        const QPoint at = tree->visualItemRect(folders().node(node)).center();
        std::unique_ptr<QMimeData> mime(GridRowMimeData({spotId, QStringLiteral("X"), {}, false}));
        // Moves and the drop go to the widget that took the drag's entry.
        QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &move);
        lastDragAccepted = move.isAccepted();
        QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &drop);
    }
    void hideFolders()
    {
        if (!w->findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"))->isHidden())
            w->execute(1035);
    }
    void showFolders()
    {
        auto *bar = w->findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
        if (bar->isHidden())
            w->execute(1035);
        bar->paneButton(400)->click(); // Folders
        w->resize(900, 700);
        QCoreApplication::processEvents();
    }
    bool lastDragAccepted = false;
};

} // namespace

TEST(FolderCycle, NextAndPreviousWalkTheDisplayOrderAndWrap)
{
    // 1, 2 (with 3 and 4), 5.
    FolderTreeShape t;
    t.roots = {1, 2, 5};
    t.children[2] = {3, 4};
    t.nodes = 5;
    const struct
    {
        bool next;
        int from;
        const char *filter;
        int to;
    } cases[] = {{true, 2, "", 3},      {true, 5, "", 1},       {false, 3, "", 2},
                 {false, 2, "", 1},     {false, 1, "", 5},      {true, 3, "|2|5|", 5},
                 {true, 5, "|2|5|", 2}, {false, 2, "|2|5|", 5}, {false, 3, "|2|5|", 5},
                 {true, 4, "|9|", 4},   {true, 0, "", 1}};
    for (const auto &c : cases) {
        const QString f = QLatin1String(c.filter);
        EXPECT_EQ(c.next ? NextFolderNode(t, c.from, f) : PreviousFolderNode(t, c.from, f), c.to)
            << (c.next ? "next from " : "previous from ") << c.from << " " << c.filter;
    }
    EXPECT_EQ(ValidFolderCycleFilter(QStringLiteral("|1|3|2|")), QStringLiteral("|1|3|2|"));
    for (const char *bad : {"5", "|x|", "|2", "||", "|0|"})
        EXPECT_TRUE(ValidFolderCycleFilter(QLatin1String(bad)).isEmpty()) << bad;
    EXPECT_EQ(FolderCycleFilterOf({1, 3, 2}), QStringLiteral("|1|3|2|"));
    EXPECT_TRUE(FolderCycleFilterOf({}).isEmpty());
    EXPECT_TRUE(DropKeepsSpot(QStringLiteral("DX Spot Manager\\Spot Folders\\DX Tracker (2)")));
    EXPECT_TRUE(DropKeepsSpot(QStringLiteral("A\\DX Tracker Old")));
    EXPECT_FALSE(DropKeepsSpot(QStringLiteral("DX Tracker")));
}

TEST_F(SidePanelTest, TheTreeShowsTheTableAndAClickMakesAFolderCurrent)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("foldername"), QStringLiteral("Rare (EU)")}});
    open();
    dxPanelSpots &p = folders();
    // The window zeroes the counts when it opens; the rules raise them again.
    fakes::RuleFixture::exec(g.SpotListDb,
                             QStringLiteral("UPDATE folders SET count = 12 WHERE foldername = ?"),
                             {QStringLiteral("Rare (EU)")});
    p.RefreshFolderList1();
    ASSERT_EQ(p.nodeCount(), 10);
    EXPECT_EQ(p.node(1)->text(0), QStringLiteral("DX Spot Manager"));
    EXPECT_EQ(dxPanelSpots::iconOf(p.node(1)), 103);
    EXPECT_EQ(p.node(3)->parent(), p.node(2));
    EXPECT_EQ(p.node(9)->parent(), p.node(8));
    EXPECT_EQ(p.node(7)->text(0), QStringLiteral("Rare (EU) (12)"));
    EXPECT_TRUE(p.node(7)->font(0).bold());
    EXPECT_FALSE(p.node(3)->font(0).bold());
    EXPECT_TRUE(p.node(2)->isExpanded());
    EXPECT_EQ(dxPanelSpots::iconOf(p.node(4)), 100); // trash empty
    EXPECT_EQ(dxPanelSpots::iconOf(p.node(8)), 104); // closed with a sub-folder
    EXPECT_EQ(dxPanelSpots::iconOf(p.node(9)), 106);
    EXPECT_EQ(p.selectedIndex(), 3);
    EXPECT_EQ(p.GetTreeVText(), QStringLiteral("Inbox"));

    // A count raised by the rules shows after the pump; "(EU)" is no count.
    fakes::RuleFixture::exec(g.SpotListDb,
                             QStringLiteral("UPDATE folders SET count = 3 WHERE foldername = ?"),
                             {QStringLiteral("Rare (EU)")});
    hideFolders();
    g.SpotList->tell(SpotListState::FolderCounts);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.node(7)->text(0), QStringLiteral("Rare (EU) (12)"))
        << "not while the bar is hidden";
    showFolders();
    w->pumpTick();
    EXPECT_EQ(p.node(7)->text(0), QStringLiteral("Rare (EU) (3)"));

    // A click: the bare name, not bold, count 0, the host lists it.
    p.tree()->setCurrentItem(p.node(7));
    p.nodeClicked(p.node(7));
    EXPECT_EQ(p.node(7)->text(0), QStringLiteral("Rare (EU)"));
    EXPECT_FALSE(p.node(7)->font(0).bold());
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Rare (EU)"));
    EXPECT_EQ(g.SpotFolders.selected(), 7);
    EXPECT_TRUE(folderRows().contains(QStringLiteral("Rare (EU)|Spot Folders|0")));
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Folder: Rare (EU)")));

    // Working in the grid clears the shown folder's new-spot count, in the
    // tree as in the table.
    fakes::RuleFixture::exec(g.SpotListDb,
                             QStringLiteral("UPDATE folders SET count = 2 WHERE foldername = ?"),
                             {QStringLiteral("Rare (EU)")});
    g.SpotList->tell(SpotListState::FolderCounts);
    QCoreApplication::processEvents();
    ASSERT_EQ(p.node(7)->text(0), QStringLiteral("Rare (EU) (2)")) << "told, shown at once";
    QTableView *grid = w->findChild<QTableView *>(QStringLiteral("TDBGrid1"));
    ASSERT_NE(grid, nullptr);
    grid->setCurrentIndex(w->model()->index(0, 0));
    WritableRig(g).bModemTuning = true; // a modem window tuned last
    emit grid->doubleClicked(grid->currentIndex());
    EXPECT_FALSE(g.Rig().bModemTuning) << "the operator tunes from the grid";
    EXPECT_EQ(p.node(7)->text(0), QStringLiteral("Rare (EU)"));
    EXPECT_FALSE(p.node(7)->font(0).bold());
    EXPECT_TRUE(folderRows().contains(QStringLiteral("Rare (EU)|Spot Folders|0")));

    // The trash icon follows the spots; expanded states are kept at close.
    addSpot(QStringLiteral("K1AB"), 702500, QStringLiteral("x"),
            {{QStringLiteral("foldername"), QStringLiteral("Deleted Spots")}});
    p.UpdateTrashFolder1();
    EXPECT_EQ(dxPanelSpots::iconOf(p.node(4)), 101);
    p.node(8)->setExpanded(true);
    EXPECT_EQ(dxPanelSpots::iconOf(p.node(8)), 105);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(storedFresh(QStringLiteral("O'Brien")), QStringList{QStringLiteral("1")});
}

// A node that shows its count matches no stored folder by its caption: an
// opening made while it shows the count is not stored.
// The folder selected when the program last ended is the one the grid opens
// on, as the tree shows it; the default folder, Inbox, otherwise.
TEST_F(SidePanelTest, TheWindowOpensOnTheStoredFolder)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("foldername"), QStringLiteral("Rare (EU)")}});
    addSpot(QStringLiteral("VK0EK"), 1402300, QStringLiteral("cq"));
    const struct
    {
        int stored;
        const char *folder, *dx;
    } cases[] = {{7, "Rare (EU)", "JA1ABC"}, {3, "Inbox", "VK0EK"}};
    for (const auto &c : cases) {
        g.SpotFolders.select(c.stored);
        open();
        EXPECT_EQ(folders().selectedIndex(), c.stored);
        EXPECT_EQ(g.SpotList->currentFolder(), QLatin1String(c.folder));
        EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Folder: ") + QLatin1String(c.folder)))
            << qPrintable(w->windowTitle());
        ASSERT_EQ(w->model()->rowCount(), 1) << c.folder;
        EXPECT_EQ(cell(0, "dx"), QLatin1String(c.dx));
        delete w.data();
    }
}

TEST_F(SidePanelTest, ANodeShowingItsCountKeepsItsSavedState)
{
    open();
    dxPanelSpots &p = folders();
    fakes::RuleFixture::exec(
        g.SpotListDb,
        QStringLiteral("UPDATE folders SET count = 4, fresh = 0 WHERE foldername = ?"),
        {QStringLiteral("O'Brien")});
    p.RefreshFolderList1();
    ASSERT_EQ(p.node(8)->text(0), QStringLiteral("O'Brien (4)"));
    ASSERT_FALSE(p.node(8)->isExpanded());
    p.selectNode(8); // the panel's own selection: no choice, the count stays
    p.tree()->setFocus();
    QTest::keyClick(p.tree(), Qt::Key_Plus);
    ASSERT_TRUE(p.node(8)->isExpanded());
    EXPECT_TRUE(w->close());
    EXPECT_EQ(storedFresh(QStringLiteral("O'Brien")), QStringList{QStringLiteral("0")});
}

// The folder picture follows the state the build leaves a node in: the
// opening of "Spot Folders" and the closing the second walk gives a node its
// sub-folder's count had opened.
TEST_F(SidePanelTest, EveryFolderShowsThePictureOfTheStateTheBuildLeavesItIn)
{
    addFolder(QStringLiteral("Mine"), QStringLiteral("DX Spot Manager"));
    addFolder(QStringLiteral("Mine Sub"), QStringLiteral("Mine"));
    // A new spot list: nothing stored as open.
    fakes::RuleFixture::exec(g.SpotListDb, QStringLiteral("UPDATE folders SET fresh = 0"), {});
    open();
    dxPanelSpots &p = folders();
    ASSERT_EQ(p.nodeCount(), 12);
    QTreeWidgetItem *spotFolders = p.node(2);
    EXPECT_TRUE(spotFolders->isExpanded());
    EXPECT_EQ(dxPanelSpots::iconOf(spotFolders), 105);
    EXPECT_EQ(dxPanelSpots::iconOf(p.node(1)), 103);

    fakes::RuleFixture::exec(g.SpotListDb,
                             QStringLiteral("UPDATE folders SET count = 2 WHERE foldername = ?"),
                             {QStringLiteral("Mine Sub")});
    p.RefreshFolderList1();
    QTreeWidgetItem *mine = p.node(11);
    ASSERT_EQ(mine->text(0), QStringLiteral("Mine"));
    ASSERT_EQ(p.node(12)->text(0), QStringLiteral("Mine Sub (2)"));
    EXPECT_FALSE(mine->isExpanded());
    EXPECT_EQ(dxPanelSpots::iconOf(mine), 104);
    EXPECT_EQ(dxPanelSpots::iconOf(p.node(2)), 105);
}

// Any mouse button but the menu's, released over a node, makes its folder
// current and clears its count; every press names the map's folder.
TEST_F(SidePanelTest, AButtonReleasedOverANodeMakesItsFolderCurrent)
{
    open();
    showFolders();
    dxPanelSpots &p = folders();
    struct Case
    {
        Qt::MouseButton button;
        int node;
        const char *folder;
    };
    for (const Case c : {Case{Qt::MiddleButton, 7, "Rare (EU)"}, Case{Qt::LeftButton, 8, "O'Brien"},
                         Case{Qt::MiddleButton, 3, "Inbox"}}) {
        SCOPED_TRACE(c.folder);
        fakes::RuleFixture::exec(
            g.SpotListDb, QStringLiteral("UPDATE folders SET count = 5 WHERE foldername = ?"),
            {QLatin1String(c.folder)});
        p.RefreshFolderList1();
        QTreeWidget *tree = p.tree();
        const QPoint at = tree->visualItemRect(p.node(c.node)).center();
        QTest::mouseClick(tree->viewport(), c.button, {}, at);
        EXPECT_EQ(p.node(c.node)->text(0), QLatin1String(c.folder));
        EXPECT_EQ(g.SpotList->currentFolder(), QLatin1String(c.folder));
        EXPECT_EQ(g.SpotList->mapFolder(), QLatin1String(c.folder));
        EXPECT_EQ(g.SpotFolders.selected(), c.node);
    }
}

// The keys choose a folder as a click does, and each choice lists it once.
TEST_F(SidePanelTest, AFolderChosenWithTheKeysBecomesCurrentOnceAsByAClick)
{
    ASSERT_NO_FATAL_FAILURE(focusFolderTree());
    dxPanelSpots &p = folders();
    QTreeWidget *tree = p.tree();
    QSignalSpy rebuilt(w->model(), &QAbstractItemModel::modelReset);

    QTest::keyClick(tree, Qt::Key_Down); // Inbox to Deleted Spots
    EXPECT_EQ(p.selectedIndex(), 4);
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Deleted Spots"));
    EXPECT_EQ(g.SpotFolders.selected(), 4);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Folder: Deleted Spots")));
    const qsizetype byKey = rebuilt.count();
    EXPECT_GT(byKey, 0);

    // The panel's own selection is no choice: Next Folder lists it once.
    rebuilt.clear();
    p.NextFolder();
    EXPECT_EQ(g.SpotFolders.selected(), 5);
    EXPECT_EQ(rebuilt.count(), byKey);

    rebuilt.clear();
    const QPoint at = tree->visualItemRect(p.node(3)).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Inbox"));
    EXPECT_EQ(rebuilt.count(), byKey) << "a click is one choice";

    rebuilt.clear();
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Deleted Spots"));
    EXPECT_EQ(rebuilt.count(), byKey) << "the key after a click";
}

// The panel menu takes the right button's release: the keys still choose.
TEST_F(SidePanelTest, AFolderChosenWithTheKeysAfterThePanelMenuBecomesCurrent)
{
    ASSERT_NO_FATAL_FAILURE(focusFolderTree());
    dxPanelSpots &p = folders();
    QTreeWidget *tree = p.tree();
    QWindow *window = tree->window()->windowHandle();
    const QPoint at =
        tree->viewport()->mapTo(tree->window(), tree->visualItemRect(p.node(3)).center());
    // As the window system delivers it: the press opens the menu, the
    // release goes to the menu.
    QTest::mousePress(window, Qt::RightButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    QTest::mouseRelease(window, Qt::RightButton, {}, at);
    QApplication::activePopupWidget()->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    tree->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->hasFocus(); }, 5000));

    QTest::keyClick(tree, Qt::Key_Down); // Inbox to Deleted Spots
    EXPECT_EQ(p.selectedIndex(), 4);
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Deleted Spots"));
    EXPECT_EQ(g.SpotFolders.selected(), 4);
}

TEST_F(SidePanelTest, RenameAndDeleteKeepSpotsRulesAndSubFoldersTogether)
{
    const qint64 spot = addSpot(
        QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
        {{QStringLiteral("foldername"), QStringLiteral("O'Brien")}, {QStringLiteral("keep"), 1}});
    db.addRule({{QStringLiteral("CopyFolder"), QStringLiteral("O'Brien")}});
    db.addRule({{QStringLiteral("MoveFolder"), QStringLiteral("O'Brien")}});
    open();
    dxPanelSpots &p = folders();
    QString current = QStringLiteral("O'Brien");
    w->UpdateFolderFilter(current);
    p.selectNode(8);

    // Cancel changes nothing and gives the tree back.
    dialogStep = [](QDialog &d) { d.reject(); };
    p.toolClicked(QStringLiteral("cmSpotsRename"));
    EXPECT_TRUE(p.tree()->isEnabled());
    EXPECT_EQ(p.nodeKey(8), QStringLiteral("O'Brien"));

    dialogStep = [](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("Éire"));
        Click(&d, "Command1");
    };
    p.toolClicked(QStringLiteral("cmSpotsRename"));
    EXPECT_EQ(p.nodeKey(8), QStringLiteral("Éire"));
    EXPECT_EQ(folderRows().mid(7),
              (QStringList{QStringLiteral("Éire|Spot Folders|0"), QStringLiteral("Sub|Éire|0"),
                           QStringLiteral("Tracker Sub|DX Tracker|0")}));
    EXPECT_EQ(Rows(g.SpotListDb, QStringLiteral("SELECT Foldername FROM spots")),
              QStringList{QStringLiteral("Éire")});
    EXPECT_EQ(Rows(g.SpotListDb,
                   QStringLiteral("SELECT coalesce(CopyFolder, ''), coalesce(MoveFolder, '') FROM "
                                  "response ORDER BY RuleNumber")),
              (QStringList{QStringLiteral("Éire|"), QStringLiteral("|Éire")}));
    // The current folder follows its new name.
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Éire"));
    EXPECT_EQ(w->model()->rowCount(), 1);

    // Delete the folder: its sub-folder moves up, its spots to the trash,
    // the rules name no folder.
    p.selectNode(8);
    confirmAnswer = false;
    p.toolClicked(QStringLiteral("cmSpotsDelete"));
    EXPECT_EQ(p.nodeCount(), 10);
    confirmAnswer = true;
    p.toolClicked(QStringLiteral("cmSpotsDelete"));
    EXPECT_EQ(messages.last(),
              QStringLiteral("Are you sure you want to delete this folder and its contents?"));
    EXPECT_EQ(p.nodeCount(), 9);
    EXPECT_TRUE(folderRows().contains(QStringLiteral("Sub|Spot Folders|0")));
    EXPECT_EQ(Rows(g.SpotListDb, QStringLiteral("SELECT Foldername, keep FROM spots")),
              QStringList{QStringLiteral("Deleted Spots|0")});
    EXPECT_EQ(Rows(g.SpotListDb,
                   QStringLiteral("SELECT CopyFolder || '/' || MoveFolder FROM response WHERE "
                                  "CopyFolder = 'specified folder' OR MoveFolder = 'specified "
                                  "folder'"))
                  .size(),
              2);
    EXPECT_EQ(g.SpotFolders.selected(), 1);
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Inbox"));
    EXPECT_EQ(dxPanelSpots::iconOf(p.node(4)), 101);

    // A top-level folder's sub-folders go to the top level.
    addFolder(QStringLiteral("Top"), QString());
    addFolder(QStringLiteral("Kid"), QStringLiteral("Top"));
    p.RefreshFolderList1();
    p.selectNode(10);
    ASSERT_EQ(p.nodeKey(10), QStringLiteral("Top"));
    p.toolClicked(QStringLiteral("cmSpotsDelete"));
    EXPECT_TRUE(folderRows().contains(QStringLiteral("Kid|<top>|0")));
    EXPECT_EQ(p.tree()->topLevelItemCount(), 2);

    // The trash is emptied for good, by Delete Spots and by Delete Folder.
    p.selectNode(4);
    p.toolClicked(QStringLiteral("cmDeleteSpots"));
    EXPECT_EQ(messages.last(),
              QStringLiteral("PERMANENTLY delete all spots in the Deleted Spots folder?"));
    EXPECT_TRUE(Rows(g.SpotListDb, QStringLiteral("SELECT id FROM spots")).isEmpty());
    addSpot(QStringLiteral("K1AB"), 702500, QStringLiteral("x"),
            {{QStringLiteral("foldername"), QStringLiteral("Deleted Spots")}});
    p.selectNode(4);
    p.toolClicked(QStringLiteral("cmSpotsDelete"));
    EXPECT_TRUE(Rows(g.SpotListDb, QStringLiteral("SELECT id FROM spots")).isEmpty());

    // Emptying another folder sends its spots to the trash, keep cleared.
    addSpot(QStringLiteral("VK0EK"), 1402300, QStringLiteral("x"), {{QStringLiteral("keep"), 1}});
    p.selectNode(3);
    p.toolClicked(QStringLiteral("cmDeleteSpots"));
    EXPECT_EQ(messages.last(), QStringLiteral("Delete ALL spots in the Inbox folder?"));
    EXPECT_EQ(Rows(g.SpotListDb, QStringLiteral("SELECT Foldername, keep FROM spots")),
              QStringList{QStringLiteral("Deleted Spots|0")});
    (void)spot;
}

// Select Folder shows the Folders panel's folder each time it becomes the
// active window; that is no choice: OK asks for a click first.
TEST_F(SidePanelTest, SelectFolderShowsThePanelsFolderAtEachActivation)
{
    open();
    dxPanelSpots &p = folders();
    QPointer<Form40> add = OpenAddFolder(p, 8); // O'Brien
    ASSERT_TRUE(add);
    QStringList said;
    add->message = [&said](const QString &t, QMessageBox::Icon) { said << t; };
    QTreeWidget *tree = add->findChild<QTreeWidget *>(QStringLiteral("TreeV"));
    ASSERT_TRUE(tree->currentItem());
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("O'Brien"));
    EXPECT_FALSE(add->tryAccept(QStringLiteral("DXpedition")));
    EXPECT_EQ(said.value(0), QStringLiteral("Please select a folder."));

    // The operator picks another folder in the panel and comes back.
    p.selectNode(7);
    QApplication::setActiveWindow(w);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("O'Brien"));
    QApplication::setActiveWindow(add);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Rare (EU)"));
    EXPECT_FALSE(add->tryAccept(QStringLiteral("DXpedition")));
    EXPECT_EQ(said.value(1), QStringLiteral("Please select a folder."));

    // The keys pick a node as a click does: "Spot Folders" greys OK, the
    // next node is a choice OK takes (here a name already there).
    QPushButton *ok = add->findChild<QPushButton *>(QStringLiteral("Command1"));
    ASSERT_TRUE(ok);
    QTest::keyClick(tree, Qt::Key_Home);
    for (int i = 0; i < 20 && tree->currentItem()->text(0) != QLatin1String("Spot Folders"); ++i)
        QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("Spot Folders"));
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_NE(tree->currentItem()->text(0), QStringLiteral("Spot Folders"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(add->tryAccept(QStringLiteral("Inbox")));
    EXPECT_EQ(said.value(2),
              QStringLiteral("Folder Inbox already exists. Please use another name."));

    // A click, then OK: the folder goes under the node selected now.
    QTreeWidgetItem *sub = tree->findItems(QStringLiteral("Sub"), Qt::MatchRecursive).value(0);
    ASSERT_TRUE(sub);
    tree->setCurrentItem(sub);
    emit tree->itemClicked(sub, 0);
    add->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("DXpedition"));
    Click(add, "Command1");
    EXPECT_EQ(said.size(), 3);
    EXPECT_TRUE(folderRows().contains(QStringLiteral("DXpedition|Sub|0")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return add.isNull(); }, 5000)) << "closed after the add";
    EXPECT_EQ(p.nodeCount(), 11);
}

// A message of Select Folder is no leaving of it: back from the message the
// node the operator picked is still the one the new folder goes under.
TEST_F(SidePanelTest, SelectFolderKeepsThePickedNodeAfterItsOwnMessage)
{
    open();
    dxPanelSpots &p = folders();
    QPointer<Form40> add = OpenAddFolder(p, 8); // O'Brien
    ASSERT_TRUE(add);
    QApplication::setActiveWindow(add);
    ASSERT_TRUE(QTest::qWaitForWindowActive(add));
    QTreeWidget *tree = add->findChild<QTreeWidget *>(QStringLiteral("TreeV"));
    QTreeWidgetItem *sub = tree->findItems(QStringLiteral("Sub"), Qt::MatchRecursive).value(0);
    ASSERT_TRUE(sub);
    tree->scrollToItem(sub);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(sub).center());
    ASSERT_EQ(tree->currentItem(), sub);
    auto *name = add->findChild<QLineEdit *>(QStringLiteral("Text1"));
    name->setText(QStringLiteral("Inbox"));
    QString shown;
    {
        const velorin::testing::ModalAnswer<QMessageBox> ok([&](QMessageBox &box) {
            shown = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        Click(add, "Command1");
    }
    EXPECT_EQ(shown, QStringLiteral("Folder Inbox already exists. Please use another name."));
    // The window system gives the dialog back its activation.
    QApplication::setActiveWindow(add);
    ASSERT_TRUE(QTest::qWaitForWindowActive(add));
    EXPECT_EQ(tree->currentItem(), sub);
    name->setText(QStringLiteral("DXpedition"));
    Click(add, "Command1");
    EXPECT_TRUE(folderRows().contains(QStringLiteral("DXpedition|Sub|0")));
}

// Entering the name box of Enter Folder Name selects all of the name but
// its first character.
TEST_F(SidePanelTest, EnterFolderNameSelectsAllButTheFirstCharacterOnEntry)
{
    Form42 rename(g.SpotListDb);
    rename.show();
    QApplication::setActiveWindow(&rename);
    auto *text = rename.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *ok = rename.findChild<QPushButton *>(QStringLiteral("Command1"));
    text->setText(QStringLiteral("Rare DX"));
    ASSERT_TRUE(ok->isEnabled());
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
        ok->setFocus();
        text->setFocus(reason);
        QCoreApplication::processEvents();
        EXPECT_EQ(text->selectedText(), QStringLiteral("are DX")) << reason;
    }
}

TEST_F(SidePanelTest, ARenameThatFailsPartWayChangesNothing)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    fakes::RuleFixture::exec(g.SpotListDb, QStringLiteral("DROP TABLE response"));
    QString error;
    EXPECT_FALSE(
        RenameFolder(g.SpotListDb, QStringLiteral("Inbox"), QStringLiteral("New"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(folderRows().contains(QStringLiteral("Inbox|Spot Folders|0")));
    EXPECT_EQ(Rows(g.SpotListDb, QStringLiteral("SELECT Foldername FROM spots")),
              QStringList{QStringLiteral("Inbox")});
    // An empty folders table gives an empty tree; Next and Previous do nothing.
    fakes::RuleFixture::exec(g.SpotListDb, QStringLiteral("DELETE FROM folders"));
    open();
    EXPECT_EQ(folders().nodeCount(), 0);
    w->execute(1043);
    w->execute(1044);
    EXPECT_EQ(folders().selectedIndex(), 0);
}

TEST_F(SidePanelTest, SpotsDroppedOnFoldersAreFiledAndKept)
{
    const qint64 a = addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    const qint64 b = addSpot(QStringLiteral("K1AB"), 702500, QStringLiteral("cq"),
                             {{QStringLiteral("keep"), 1}});
    open();
    showFolders();
    folders().tree()->expandAll();
    // The grid's drag carries the spot.
    const std::optional<GridRowDrag> row = GridRowOf(
        std::unique_ptr<QMimeData>(w->model()->mimeData({w->model()->index(0, 0)})).get());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->spotId, b);
    EXPECT_EQ(row->call, QStringLiteral("K1AB"));

    dragTo(10, a); // below DX Tracker
    EXPECT_TRUE(lastDragAccepted);
    dragTo(5, b); // Band Edges
    auto spots = [this] {
        return Rows(g.SpotListDb,
                    QStringLiteral("SELECT dx, Foldername, keep FROM spots ORDER BY id"));
    };
    EXPECT_EQ(spots(), (QStringList{QStringLiteral("JA1ABC|Tracker Sub|1"),
                                    QStringLiteral("K1AB|Band Edges|1")}));
    // The current folder (Inbox) is listed again: both left it.
    EXPECT_EQ(w->model()->rowCount(), 0);
    dragTo(4, b);
    EXPECT_EQ(spots().last(), QStringLiteral("K1AB|Deleted Spots|0"));
    dragTo(7, a); // a user folder: keep stays
    EXPECT_EQ(spots().first(), QStringLiteral("JA1ABC|Rare (EU)|1"));
    dragTo(1, a);
    EXPECT_FALSE(lastDragAccepted);
    dragTo(2, a);
    EXPECT_TRUE(lastDragAccepted);
    EXPECT_EQ(spots().first(), QStringLiteral("JA1ABC|Rare (EU)|1"));
}

// In Go to Folder only the left button's double click on a folder goes there.
TEST_F(SidePanelTest, GoToFolderOnlyByTheLeftButtonsDoubleClick)
{
    open();
    for (const auto &[button, folder] :
         {std::pair{Qt::MiddleButton, "Inbox"}, std::pair{Qt::LeftButton, "Rare (EU)"}}) {
        dialogStep = [button = button](QDialog &d) {
            auto *t = static_cast<Dialog21 &>(d).tree();
            t->expandAll();
            QTreeWidgetItem *rare =
                t->findItems(QStringLiteral("Rare (EU)"), Qt::MatchRecursive).value(0);
            ASSERT_TRUE(rare);
            t->scrollToItem(rare);
            const QPoint at = t->visualItemRect(rare).center();
            velorin::testing::DoubleClick(t->viewport(), button, at);
            if (d.isVisible())
                Click(&d, "CancelButton");
        };
        w->execute(1046);
        EXPECT_EQ(g.SpotList->currentFolder(), QLatin1String(folder)) << button;
    }
}

// A press of the middle button on a folder picks none: Go to Folder's OK
// stays on the folder it opened on, Select Folder's OK asks for a click.
TEST_F(SidePanelTest, TheFolderDialogsTakeNoFolderTheMiddleButtonPressed)
{
    open();
    const auto press = [](QTreeWidget *t, const QString &name, Qt::MouseButton button) {
        t->expandAll();
        QTreeWidgetItem *node = t->findItems(name, Qt::MatchRecursive).value(0);
        ASSERT_TRUE(node);
        t->scrollToItem(node);
        QTest::mouseClick(t->viewport(), button, {}, t->visualItemRect(node).center());
    };
    dialogStep = [&](QDialog &d) {
        auto *t = static_cast<Dialog21 &>(d).tree();
        press(t, QStringLiteral("Rare (EU)"), Qt::MiddleButton);
        EXPECT_EQ(t->currentItem()->text(0), QStringLiteral("Inbox"));
        Click(&d, "OKButton");
    };
    w->execute(1046);
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Inbox"));

    dxPanelSpots &p = folders();
    QPointer<Form40> add = OpenAddFolder(p, 8); // O'Brien
    ASSERT_TRUE(add);
    add->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(add));
    QStringList said;
    add->message = [&said](const QString &t, QMessageBox::Icon) { said << t; };
    auto *tree = add->findChild<QTreeWidget *>(QStringLiteral("TreeV"));
    press(tree, QStringLiteral("Inbox"), Qt::MiddleButton);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("O'Brien"));
    EXPECT_FALSE(add->tryAccept(QStringLiteral("DXpedition")));
    EXPECT_EQ(said.value(0), QStringLiteral("Please select a folder."));
    press(tree, QStringLiteral("Inbox"), Qt::LeftButton);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Inbox"));
    delete add;
}

// Go to Folder's tree opens the folders stored as open, and the parent of
// one with new spots, whatever the order the rows bring their children in.
TEST_F(SidePanelTest, GoToFolderShowsTheStoredExpandedStates)
{
    struct Case
    {
        const char *parentFresh;
        int childCount;
        bool parentOpen;
    };
    open();
    for (const Case c :
         {Case{"1", 0, true}, Case{"0", 0, false}, Case{"0", 3, true}, Case{"1", 3, true}}) {
        fakes::RuleFixture::exec(
            g.SpotListDb, QStringLiteral("UPDATE folders SET fresh = ? WHERE foldername = ?"),
            {QLatin1String(c.parentFresh), QStringLiteral("O'Brien")});
        fakes::RuleFixture::exec(
            g.SpotListDb, QStringLiteral("UPDATE folders SET count = ? WHERE foldername = ?"),
            {c.childCount, QStringLiteral("Sub")});
        std::optional<bool> shown;
        dialogStep = [&shown](QDialog &d) {
            auto *t = static_cast<Dialog21 &>(d).tree();
            QTreeWidgetItem *parent =
                t->findItems(QStringLiteral("O'Brien"), Qt::MatchRecursive).value(0);
            if (parent)
                shown = parent->isExpanded();
            Click(&d, "CancelButton");
        };
        w->execute(1046);
        ASSERT_TRUE(shown) << c.parentFresh << c.childCount;
        EXPECT_EQ(*shown, c.parentOpen) << c.parentFresh << c.childCount;
    }
}

TEST_F(SidePanelTest, GoToFolderPreferencesAndTheFolderCycle)
{
    open();
    dxPanelSpots &p = folders();
    // Go to Folder: "Rare (EU)" keeps its own brackets.
    dialogStep = [](QDialog &d) {
        auto *t = static_cast<Dialog21 &>(d).tree();
        EXPECT_EQ(t->currentItem()->text(0), QStringLiteral("Inbox"));
        t->setCurrentItem(t->findItems(QStringLiteral("Rare (EU)"), Qt::MatchRecursive).value(0));
        Click(&d, "OKButton");
    };
    w->execute(1046);
    EXPECT_EQ(dialogs.last(), QStringLiteral("Dialog21"));
    EXPECT_EQ(p.selectedIndex(), 7);
    EXPECT_EQ(g.SpotFolders.selected(), 7);
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Rare (EU)"));
    dialogStep = [](QDialog &d) { Click(&d, "CancelButton"); };
    w->execute(1046);
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Rare (EU)"));

    // Preferences: ticks from the filter, OK writes display order.
    g.SpotFolders.setCycle(QStringLiteral("|12|8|"));
    dialogStep = [](QDialog &d) {
        QListWidget *list = static_cast<Dialog22 &>(d).list();
        ASSERT_EQ(list->count(), 10);
        EXPECT_EQ(list->item(6)->text(), QStringLiteral("Tracker Sub")); // display order
        EXPECT_EQ(list->item(7)->text(), QStringLiteral("Rare (EU)"));
        QStringList ticked;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                ticked << list->item(i)->text();
        EXPECT_EQ(ticked, QStringList{QStringLiteral("O'Brien")});
        Click(&d, "Command2");
        list->item(2)->setCheckState(Qt::Checked); // Inbox, 3
        list->item(5)->setCheckState(Qt::Checked); // DX Tracker, 6
        list->item(9)->setCheckState(Qt::Checked); // Sub, 9
        Click(&d, "OKButton");
    };
    w->execute(1045);
    EXPECT_EQ(g.SpotFolders.cycle(), QStringLiteral("|3|6|9|"));

    // Next and Previous through the filter, with the keys too.
    p.selectNode(3);
    w->execute(1043);
    EXPECT_EQ(p.selectedIndex(), 6);
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("DX Tracker"));
    EXPECT_TRUE(w->keys().keyDown('L', 2));
    EXPECT_EQ(p.selectedIndex(), 9);
    EXPECT_TRUE(w->keys().keyDown('L', 2));
    EXPECT_EQ(p.selectedIndex(), 3);
    EXPECT_TRUE(w->keys().keyDown('L', 3));
    EXPECT_EQ(p.selectedIndex(), 9);
    EXPECT_EQ(g.SpotFolders.selected(), 9);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Folder: Sub")));
    // A damaged filter visits every folder.
    g.SpotFolders.setCycle(QStringLiteral("junk"));
    w->execute(1043);
    EXPECT_EQ(p.selectedIndex(), 1);
}

// Enter in the Folder Preferences list stores the ticks, as OK does.
TEST_F(SidePanelTest, EnterInTheFolderPreferencesListIsOk)
{
    open();
    showFolders();
    g.SpotFolders.setCycle(QString());
    bool accepted = false;
    dialogStep = [&accepted](QDialog &d) {
        QListWidget *list = static_cast<Dialog22 &>(d).list();
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        list->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, 5000));
        list->setCurrentRow(2); // Inbox, 3
        QTest::keyClick(list, Qt::Key_Space);
        ASSERT_EQ(list->item(2)->checkState(), Qt::Checked);
        QTest::keyClick(list, Qt::Key_Return);
        accepted = d.result() == QDialog::Accepted;
        if (d.isVisible())
            d.reject();
    };
    w->execute(1045);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(g.SpotFolders.cycle(), QStringLiteral("|3|"));
}

// Enter in the dupe rule dialog is its OK: the rule is applied and the
// spot list stays, never reloaded by the key.
TEST_F(SidePanelTest, EnterInTheDupeRuleDialogIsOkAndKeepsTheSpots)
{
    open(servicesWithIntake());
    int reloads = 0;
    bool accepted = false;
    dialogStep = [&](QDialog &d) {
        QObject::connect(&static_cast<Form99 &>(d), &Form99::reloadAsked,
                         [&reloads] { ++reloads; });
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto *time = d.findChild<QCheckBox *>(QStringLiteral("Check5"));
        time->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([time] { return time->hasFocus(); }, 5000));
        QTest::keyClick(time, Qt::Key_Space);
        QTest::keyClick(time, Qt::Key_Return);
        accepted = d.result() == QDialog::Accepted;
        if (d.isVisible())
            d.reject();
    };
    w->execute(1064);
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(intake().dupeRule().toSetting(), QStringLiteral("1|0|0|0|0|0|1|1|1|"));
}

// Enter on a focused button of the dupe rule dialog presses that button:
// Reload Spot List reloads and leaves the dialog open, Cancel closes it.
TEST_F(SidePanelTest, EnterOnAFocusedButtonOfTheDupeRuleDialogPressesIt)
{
    open(servicesWithIntake());
    struct Case
    {
        const char *button;
        int reloads;
        bool staysOpen;
    };
    for (const Case c : {Case{"pBReload", 1, true}, Case{"Button1", 0, false}}) {
        SCOPED_TRACE(c.button);
        int reloads = 0;
        bool open = false;
        QDialog::DialogCode result = QDialog::Accepted;
        dialogStep = [&](QDialog &d) {
            QObject::connect(&static_cast<Form99 &>(d), &Form99::reloadAsked,
                             [&reloads] { ++reloads; });
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            auto *button = d.findChild<QPushButton *>(QLatin1String(c.button));
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([button] { return button->hasFocus(); }, 5000));
            QTest::keyClick(button, Qt::Key_Return);
            open = d.isVisible();
            result = QDialog::DialogCode(d.result());
            if (d.isVisible())
                d.reject();
        };
        w->execute(1064);
        EXPECT_EQ(reloads, c.reloads);
        EXPECT_EQ(open, c.staysOpen);
        if (!c.staysOpen)
            EXPECT_EQ(result, QDialog::Rejected);
    }
}

// Reload Spot List asks again every source that is enabled, the web
// cluster's page and the service's spot list from its first spot, so that
// the spots fetched before come back under the new rule.
TEST_F(SidePanelTest, ReloadSpotListAsksEveryEnabledSource)
{
    open(servicesWithIntake());
    int linkTests = 0;
    QStringList lists;
    m_intakeHooks->on.startConnectionTest = [&linkTests] { ++linkTests; };
    m_intakeHooks->on.getSendoraSpots = [&lists](const QString &a) { lists << a; };
    m_intakeHooks->on.activeConnection = [] { return true; };
    g.StationSiteHost = QStringLiteral("live.example");
    g.SendoraSpotFilter = 0;
    struct Case
    {
        bool web;
        bool service;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(QStringLiteral("web %1, service %2").arg(c.web).arg(c.service).toStdString());
        g.WebClusterEnable = c.web;
        g.SendoraSpotEnable = c.service;
        linkTests = 0;
        lists.clear();
        g.SpotList->setLastWebSpotNumber(1234); // the service's spots already had
        dialogStep = [](QDialog &d) {
            Click(&d, "pBReload");
            Click(&d, "Button1");
        };
        w->execute(1064);
        EXPECT_EQ(linkTests, int(c.web) + int(c.service));
        intake().PingSuccess(true);
        intake().tick();
        EXPECT_EQ(lists.size(), c.service ? 1 : 0);
        if (!lists.isEmpty())
            EXPECT_EQ(lists.first(),
                      QStringLiteral("https://live.example/programs/spot_out.php?id=0"));
        intake().PingSuccess(false); // nothing left waiting for the next case
    }
}

TEST_F(SidePanelTest, TheDupeRuleDialogKeysTheNextSpots)
{
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("SpotDupeRule"),
                     QStringLiteral("1|0|x|0|0|0|1|0|1|"));
    open(servicesWithIntake());
    spots::SpotIntake &intake = this->intake();
    EXPECT_EQ(intake.dupeRule().toSetting(), QStringLiteral("1|0|0|0|0|0|1|0|1|"));

    dialogStep = [](QDialog &d) {
        auto &f = static_cast<Form99 &>(d);
        EXPECT_EQ(f.ruleText(), QStringLiteral("A spot is a dupe if the DX calls are the same and "
                                               "the spotter calls are the same."));
        auto *ignoreShort = d.findChild<QCheckBox *>(QStringLiteral("Check3"));
        EXPECT_FALSE(ignoreShort->isEnabled());
        EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("Option2"))->isEnabled());
        Click(&d, "Check4");  // frequency
        Click(&d, "Option2"); // within 1 kHz
        EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("Option2"))->isChecked());
        EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("Option3"))->isChecked());
        Click(&d, "Check6"); // checking off: every box disabled
        EXPECT_TRUE(f.ruleText().startsWith(QStringLiteral("Dupe check is disabled.  All")));
        EXPECT_FALSE(d.findChild<QCheckBox *>(QStringLiteral("Check1"))->isEnabled());
        Click(&d, "Check6");
        EXPECT_EQ(f.ruleText(), QStringLiteral("A spot is a dupe if the DX calls are the same and "
                                               "the spotter calls are the same and the "
                                               "frequencies are within 1 kHz."));
        Click(&d, "Button2");
    };
    w->execute(1064);
    // Written on OK, not only when the window closes.
    EXPECT_EQ(g.Settings->get(QStringLiteral("Settings"), QStringLiteral("SpotDupeRule")),
              QStringLiteral("1|0|0|1|0|1|0|0|1|"));
    auto line = [](const char *spotter, const char *freq, const char *time) {
        return QStringLiteral("DX de %1:").arg(QLatin1String(spotter)).leftJustified(16) +
               QString::fromLatin1(freq).rightJustified(8) + QStringLiteral("  JA1ABC       cq") +
               QString(29, QLatin1Char(' ')) + QLatin1String(time) + QStringLiteral("Z\r\n");
    };
    intake.TelnetDXSpot(line("W3LPL", "14025.1", "1200") + line("W3LPL-2", "14025.9", "1201") +
                        line("W3LPL", "14024.9", "1202"));
    intake.tick();
    intake.tick();
    intake.drain();
    EXPECT_EQ(
        Rows(g.SpotListDb, QStringLiteral("SELECT \"index\" FROM spots ORDER BY id")),
        (QStringList{QStringLiteral("ja1abcw3lpl14025"), QStringLiteral("ja1abcw3lpl14024")}));

    // Cancel keeps the rule.
    dialogStep = [](QDialog &d) {
        Click(&d, "Check1");
        Click(&d, "Button1");
    };
    w->execute(1064);
    EXPECT_EQ(intake.dupeRule().toSetting(), QStringLiteral("1|0|0|1|0|1|0|0|1|"));
    EXPECT_EQ(w->dupeRule(), QStringLiteral("1|0|0|1|0|1|0|0|1|"));

    // Reload Spot List empties the list and counts as a query of the spots
    // now; a Cancel after it keeps the rule it applied.
    g.SpotList->setLastUpdate(QDateTime());
    const QDateTime before = QDateTime::currentDateTimeUtc();
    dialogStep = [](QDialog &d) {
        Click(&d, "Check5"); // time
        Click(&d, "pBReload");
        Click(&d, "Button1");
    };
    w->execute(1064);
    EXPECT_EQ(Rows(g.SpotListDb, QStringLiteral("SELECT count(*) FROM spots")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(intake.dupeRule().toSetting(), QStringLiteral("1|0|0|1|0|1|0|1|1|"));
    ASSERT_TRUE(g.SpotList->lastUpdate().isValid());
    EXPECT_GE(g.SpotList->lastUpdate(), before);
}

TEST(SpotDialogs, PriorityModeAndBandHandTheirValueBack)
{
    const struct
    {
        const char *in;
        const char *pick; // option to click, or null
        bool ok;
        const char *out;
    } priority[] = {{" 7", nullptr, true, "7"},
                    {"0", nullptr, true, "0"},
                    {"3", "Option1", true, "10"},
                    {"3", nullptr, false, "100"}};
    for (const auto &c : priority) {
        QString text = QLatin1String(c.in);
        Form56 d(text);
        if (c.pick)
            Click(&d, c.pick);
        Click(&d, c.ok ? "Command2" : "Command1");
        EXPECT_EQ(text, QLatin1String(c.out)) << c.in;
    }
    const struct
    {
        const char *in;
        bool ok;
        const char *out;
    } modes[] = {{"CW", true, "CW"},
                 {"cw", true, "Phone"},
                 {"as specified", true, "Phone"},
                 {"RTTY/PSK", true, "RTTY/PSK"},
                 {"CW", false, ""}};
    for (const auto &c : modes) {
        QString text = QLatin1String(c.in);
        Form67 d(text);
        Click(&d, c.ok ? "Command1" : "Command2");
        EXPECT_EQ(text, QLatin1String(c.out)) << c.in;
    }
    // Esc is Cancel: its value, not the one passed in.
    {
        QString text = QStringLiteral(" 7");
        Form56 d(text);
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(text, QStringLiteral("100"));
    }
    {
        QString text = QStringLiteral("CW");
        Form67 d(text);
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(text, QString());
    }
    const struct
    {
        const char *in;
        const char *ticked; // captions of the ticked boxes
        bool ok;
        const char *out;
    } bands[] = {{"/160/", "160", true, "/160/"},
                 {"/12/", "12", true, "/12/"},
                 {"/1/", "1.25", true, "/1/"},
                 {"/20/1/UNK/", "20 1.25 Out of Band", true, "/20/1/UNK/"},
                 {"a specified band", "", true, "a specified band"},
                 {"/40/", "40", false, ""}};
    for (const auto &c : bands) {
        QString text = QLatin1String(c.in);
        Form72 d(text, false);
        QStringList ticked;
        for (QCheckBox *b : d.boxes())
            if (b->isChecked())
                ticked << b->text();
        EXPECT_EQ(ticked.join(QLatin1Char(' ')), QLatin1String(c.ticked)) << c.in;
        EXPECT_TRUE(d.boxes().first()->toolTip().isEmpty());
        Click(&d, c.ok ? "Command1" : "Command2");
        EXPECT_EQ(text, QLatin1String(c.out)) << c.in;
    }
    QString tips = QStringLiteral("/UNK/");
    Form72 withTips(tips, true);
    EXPECT_EQ(withTips.boxes().last()->toolTip(), QStringLiteral("Band is unresolved"));
}

TEST_F(SidePanelTest, SetPriorityThroughTheSpotPriorityDialog)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("priority"), 4}});
    TestServices s = services();
    s.on.askPriority = nullptr;
    open(s);
    w->selectRow(0);
    dialogStep = [](QDialog &d) {
        EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("Option7"))->isChecked());
        Click(&d, "Option2");
        Click(&d, "Command2");
    };
    w->execute(1098);
    EXPECT_EQ(dialogs.last(), QStringLiteral("Form56"));
    EXPECT_EQ(Rows(g.SpotListDb, QStringLiteral("SELECT priority FROM spots")),
              QStringList{QStringLiteral("9")});
    dialogStep = [](QDialog &d) { Click(&d, "Command1"); };
    w->execute(1098);
    EXPECT_EQ(Rows(g.SpotListDb, QStringLiteral("SELECT priority FROM spots")),
              QStringList{QStringLiteral("9")});
}

TEST(NoteText, TheCtrlClickLine)
{
    const struct
    {
        const char *line;
        const char *call;
        qint32 frequency;
        const char *mode;
    } cases[] = {{"DX: JA1ABC 14.025.00", "JA1ABC", 1402500, ""},
                 {"DX: JA1ABC 14.025.00 CW", "JA1ABC", 1402500, "CW"},
                 {"DX: JA1ABC", "", 0, ""},
                 {"Log: K1AB 7.025.00", "K1AB", 702500, ""},
                 {"14.025.00 JA1ABC", "", 1402500, ""},
                 {"DX: JA1ABC 14025.00 USB", "JA1ABC", 0, "USB"},
                 {"DX: AM1AB 7.100.00", "AM1AB", 710000, "AM"},
                 // A digit of another script ends the frequency.
                 {"DX: JA1ABC 14.025.00\u0663 CW", "JA1ABC", 1402500, "CW"}};
    for (const auto &c : cases) {
        const NoteTune t = TuneFromNoteLine(QString::fromUtf8(c.line));
        EXPECT_EQ(t.call, QString::fromUtf8(c.call)) << c.line;
        EXPECT_EQ(t.frequency, c.frequency) << c.line;
        EXPECT_EQ(t.mode, QString::fromUtf8(c.mode)) << c.line;
    }
    // A digit of another script ends the frequency.
    EXPECT_EQ(TuneFromNoteLine(QStringLiteral("DX: JA1ABC 14.025.0\u0660")).frequency, 140250);
}

// What the spot manager's panels take of a dragged row, by the grid it
// comes from: the spot's own frequency, a contact's receive frequency (the
// DX's), and a contact whose grid shows no receive column its frequency.
TEST(GridRowDrag, EachGridHandsItsOwnColumns)
{
    struct Case
    {
        const char *name;
        DraggedRow::Source source;
        QMap<QString, QString> cells;
        const char *call;
        const char *frequency;
    };
    using S = DraggedRow::Source;
    const Case cases[] = {
        {"a spot",
         S::Spot,
         {{"DX Call", "JA1ABC"}, {"Frequency", "14.025.00"}, {"Note", "up 2"}},
         "JA1ABC",
         "14.025.00"},
        {"a split contact",
         S::Log,
         {{"Call", "K1AB"},
          {"call", "K1AB"},
          {"Frequency T", "7.028.00"},
          {"tx_frequency", "7.028.00"},
          {"Frequency R", "7.025.00"},
          {"rx_frequency", "7.025.00"}},
         "K1AB",
         "7.025.00"},
        {"a contact without its receive column",
         S::Log,
         {{"Call", "K1AB"}, {"call", "K1AB"}, {"tx_frequency", "7.028.00"}},
         "K1AB",
         "7.028.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DraggedRow row;
        row.source = c.source;
        row.cells = c.cells;
        std::unique_ptr<QMimeData> mime(velorin::GridRowMimeData(row));
        const std::optional<GridRowDrag> drag = GridRowOf(mime.get());
        ASSERT_TRUE(drag);
        EXPECT_EQ(drag->call, QLatin1String(c.call));
        EXPECT_EQ(drag->frequency, QLatin1String(c.frequency));
        EXPECT_EQ(drag->fromLog, c.source == S::Log);
    }
}

TEST_F(SidePanelTest, TheNoteBelongsToTheLogItWasOpenedWith)
{
    fakes::RuleFixture::exec(db.logbook(),
                             QStringLiteral("CREATE TABLE LogList (Log_Name VARCHAR(50) NOT NULL, "
                                            "DXSMNote LONGTEXT)"));
    for (const char *log : {"Main", "O'Hara"})
        fakes::RuleFixture::insert(db.logbook(), QStringLiteral("LogList"),
                                   {{QStringLiteral("Log_Name"), QLatin1String(log)},
                                    {QStringLiteral("DXSMNote"), QVariant()}});
    g.Log.setLogName(QStringLiteral("O'Hara"));
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("freqstr"), QStringLiteral("14.025.00")}});
    open();
    dxPanelNotes &notes = *w->notesPanel();
    EXPECT_TRUE(notes.note()->toPlainText().isEmpty());
    // Two spots dropped from the grid, one contact from the log.
    std::unique_ptr<QMimeData> mime(w->model()->mimeData({w->model()->index(0, 0)}));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(notes.note()->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(notes.note()->viewport(), &drop);
    // The spot carries what a note's summary takes of it.
    const std::optional<DraggedRow> spot = ReadGridRow(mime.get());
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->source, DraggedRow::Source::Spot);
    EXPECT_EQ(spot->cells.value(QStringLiteral("Note")), QStringLiteral("cq"));
    // A split contact's row of the log window's grid, as that grid makes it:
    // each cell by caption and by field. The note takes the DX's frequency.
    DraggedRow contact;
    contact.cells = {{QStringLiteral("Call"), QStringLiteral("K1AB")},
                     {QStringLiteral("call"), QStringLiteral("K1AB")},
                     {QStringLiteral("Frequency T"), QStringLiteral("7.028.00")},
                     {QStringLiteral("tx_frequency"), QStringLiteral("7.028.00")},
                     {QStringLiteral("Frequency R"), QStringLiteral("7.025.00")},
                     {QStringLiteral("rx_frequency"), QStringLiteral("7.025.00")}};
    std::unique_ptr<QMimeData> logRow(velorin::GridRowMimeData(contact));
    QDragEnterEvent logEnter(QPoint(5, 5), Qt::CopyAction, logRow.get(), Qt::LeftButton,
                             Qt::NoModifier);
    QCoreApplication::sendEvent(notes.note()->viewport(), &logEnter);
    EXPECT_TRUE(logEnter.isAccepted());
    QDropEvent logDrop(QPointF(5, 5), Qt::CopyAction, logRow.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(notes.note()->viewport(), &logDrop);
    EXPECT_EQ(notes.note()->toPlainText(),
              QStringLiteral("DX: JA1ABC 14.025.00\nLog: K1AB 7.025.00"));
    notes.tuneFromLine(1);
    EXPECT_EQ(g.focus().call(), QStringLiteral("K1AB"));
    EXPECT_EQ(calls.last(), QStringLiteral("SetFrequencyDirect(702500)"));

    // The current log changes while the window is open: the note stays with
    // the log it was read from.
    g.Log.setLogName(QStringLiteral("Main"));
    EXPECT_TRUE(w->close());
    EXPECT_EQ(Rows(db.logbook(), QStringLiteral("SELECT Log_Name, DXSMNote IS NULL FROM LogList "
                                                "ORDER BY rowid")),
              (QStringList{QStringLiteral("Main|1"), QStringLiteral("O'Hara|0")}));
    open();
    EXPECT_TRUE(w->notesPanel()->note()->toPlainText().isEmpty());
    EXPECT_TRUE(w->close());
    g.Log.setLogName(QStringLiteral("O'Hara"));
    open();
    EXPECT_EQ(w->notesPanel()->note()->toPlainText(),
              QStringLiteral("DX: JA1ABC 14.025.00\nLog: K1AB 7.025.00"));
    // A log without a row: nothing is saved anywhere.
    EXPECT_TRUE(w->close());
    g.Log.setLogName(QStringLiteral("Missing"));
    open();
    w->notesPanel()->note()->setPlainText(QStringLiteral("lost?"));
    EXPECT_FALSE(w->notesPanel()->save());
    EXPECT_EQ(Rows(db.logbook(), QStringLiteral("SELECT count(*) FROM LogList WHERE DXSMNote LIKE "
                                                "'%lost%'")),
              QStringList{QStringLiteral("0")});
}

// A logbook opened while the window shows a note: the window closes after the
// switch, and the note goes back to the logbook it was read from.
TEST_F(SidePanelTest, TheNoteGoesBackToItsLogbookAfterTheLogbookIsSwitched)
{
    const QString other = home.file(QStringLiteral("Other.db"));
    for (const QString &path : {db.logbook(), other}) {
        fakes::RuleFixture::exec(path, QStringLiteral("CREATE TABLE LogList (Log_Name VARCHAR(50) "
                                                      "NOT NULL, DXSMNote LONGTEXT)"));
        fakes::RuleFixture::insert(path, QStringLiteral("LogList"),
                                   {{QStringLiteral("Log_Name"), QStringLiteral("Main")},
                                    {QStringLiteral("DXSMNote"), QVariant()}});
    }
    g.Log.setLogName(QStringLiteral("Main"));
    open();
    QTest::keyClicks(w->notesPanel()->note(), QStringLiteral("sked"));
    g.Log.setPath(other);
    EXPECT_TRUE(w->close());
    for (const auto &[path, kept] : {std::pair{db.logbook(), true}, std::pair{other, false}})
        EXPECT_EQ(Rows(path, QStringLiteral("SELECT count(*) FROM LogList WHERE DXSMNote LIKE "
                                            "'%sked%'")),
                  QStringList{kept ? QStringLiteral("1") : QStringLiteral("0")})
            << path.toStdString();
}

// A formatted note the operator leaves alone is stored again as it was; an
// edited one is written anew with its fonts, bold and colours.
TEST_F(SidePanelTest, ANoteLeftAloneKeepsItsFormatting)
{
    const QString formatted =
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                       "\\f0\\fs20 \\b\\cf1 VK9 \\b0\\cf0 on 40m\\par\r\n}");
    fakes::RuleFixture::exec(db.logbook(),
                             QStringLiteral("CREATE TABLE LogList (Log_Name VARCHAR(50) NOT NULL, "
                                            "DXSMNote LONGTEXT)"));
    fakes::RuleFixture::insert(db.logbook(), QStringLiteral("LogList"),
                               {{QStringLiteral("Log_Name"), QStringLiteral("Main")},
                                {QStringLiteral("DXSMNote"), formatted}});
    g.Log.setLogName(QStringLiteral("Main"));
    const QString stored = QStringLiteral("SELECT DXSMNote FROM LogList");
    open();
    EXPECT_EQ(w->notesPanel()->note()->toPlainText(), QStringLiteral("VK9 on 40m"));
    EXPECT_TRUE(w->close());
    EXPECT_EQ(Rows(db.logbook(), stored), QStringList{formatted});

    open();
    QTextEdit *box = w->notesPanel()->note();
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, QStringLiteral("!"));
    EXPECT_TRUE(w->close());
    const QStringList edited = Rows(db.logbook(), stored);
    ASSERT_EQ(edited.size(), 1);
    EXPECT_NE(edited.first(), formatted);
    EXPECT_TRUE(edited.first().startsWith(QStringLiteral("{\\rtf1")));

    // The edited note keeps its bold red call, and the box shows it so.
    open();
    box = w->notesPanel()->note();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("VK9 on 40m!"));
    QTextCursor at(box->document());
    at.setPosition(1);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(255, 0, 0));
    at.setPosition(6);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);

    // Formatted text pasted into a new line is stored with its look.
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    auto *pasted = new QMimeData;
    pasted->setHtml(QStringLiteral("<i>QSL via bureau</i>"));
    QGuiApplication::clipboard()->setMimeData(pasted);
    box->paste();
    EXPECT_TRUE(w->close());
    QTextDocument reread;
    velorin::spots::manager::ReadRtfInto(reread, Rows(db.logbook(), stored).value(0));
    EXPECT_EQ(reread.toPlainText(), QStringLiteral("VK9 on 40m!\nQSL via bureau"));
    EXPECT_TRUE(reread.lastBlock().begin().fragment().charFormat().fontItalic());
    EXPECT_EQ(reread.firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(SpotActivity, BarsDaysAndTips)
{
    auto at = [](int y, int m, int d, int hh) {
        return QString::number(QDateTime(QDate(y, m, d), QTime(hh, 0), Qt::UTC).toSecsSinceEpoch());
    };
    ActivityRecords r = {{"30", "USB", at(2026, 12, 1, 10)},
                         {"20", "USB", at(2026, 12, 1, 11)},
                         {"60", "CW", at(2026, 12, 1, 12)}};
    for (int i = 0; i < 11; ++i)
        r.append({QStringLiteral("20"), QStringLiteral("CW"), at(2026, 12, 2, 1 + i)});
    const std::array<int, 26> bars = BandBarValues(r);
    EXPECT_EQ(bars[9], 0);
    EXPECT_EQ(bars[10], 0);
    EXPECT_EQ(bars[13], 10);
    EXPECT_EQ(bars[11], 100);
    EXPECT_EQ(DayColour(r, QDate(2026, 12, 1)), QColor(200, 255, 200)); // the third step
    EXPECT_EQ(DayColour(r, QDate(2026, 12, 2)), QColor(255, 200, 200));
    EXPECT_FALSE(DayColour(r, QDate(2026, 12, 3)).isValid());
    // A record at 00:00 colours no day but is in two days' tips.
    const ActivityRecords midnight = {{"40", "RTTY", at(2026, 12, 5, 0)}};
    EXPECT_FALSE(DayColour(midnight, QDate(2026, 12, 5)).isValid());
    EXPECT_FALSE(DayColour(midnight, QDate(2026, 12, 4)).isValid());
    EXPECT_EQ(DayTooltip(midnight, QDate(2026, 12, 5)), QStringLiteral("(1) 40 RTTY"));
    EXPECT_EQ(DayTooltip(midnight, QDate(2026, 12, 4)), QStringLiteral("(1) 40 RTTY"));
    const ActivityRecords day = {{"20", "CW", at(2026, 12, 6, 1)},
                                 {"20", "CW", at(2026, 12, 6, 2)},
                                 {"40", "RTTY", at(2026, 12, 6, 3)}};
    EXPECT_EQ(DayTooltip(day, QDate(2026, 12, 6)), QStringLiteral("(3) 20 CW; 40 RTTY"));
    EXPECT_EQ(DayTooltip({}, QDate(2026, 12, 6)), QStringLiteral("No spots reported on this date"));
    // A time that is no number ends the colouring there.
    const ActivityRecords junk = {{"20", "CW", QStringLiteral("x")}, day.at(0)};
    EXPECT_FALSE(DayColour(junk, QDate(2026, 12, 6)).isValid());
}

TEST_F(SidePanelTest, TheSpotInfoPanelShowsTheStation)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    TestServices s = services();
    s.on.spotActivity = [](const QString &,
                           std::function<void(const QString &, const QString &)> done) {
        done(QStringLiteral("<SPOT>20:CW:1796000000</SPOT><SPOT>40:RTTY:1796003600</SPOT>"),
             QString());
    };
    open(s);
    dxPanelInfo &info = *w->infoPanel();
    EXPECT_EQ(info.barValue(0), 0);
    EXPECT_EQ(info.barValue(25), 100); // the staircase before the first station
    info.tabs()->setCurrentIndex(3);
    EXPECT_EQ(w->selectedTab(), 3);
    w->selectRow(0);
    w->GetInfo(QString());
    EXPECT_EQ(info.captionStrip()->text(), QStringLiteral("Spot Info JA1ABC"));
    EXPECT_EQ(info.tabs()->currentIndex(), 3);
    EXPECT_FALSE(info.tabs()->isTabVisible(5));
    EXPECT_EQ(info.findChild<QLineEdit *>(QStringLiteral("e1"))->text(), QStringLiteral("JA1ABC"));
    EXPECT_EQ(info.activity().size(), 2);
    EXPECT_EQ(info.barValue(11), 10);
    EXPECT_EQ(info.barValue(7), 10);
    EXPECT_TRUE(info.findChild<QLabel *>(QStringLiteral("Label2"))
                    ->text()
                    .startsWith(QStringLiteral("2 spots since ")));
    // The Go button looks up the typed call; caption and box show it in capitals.
    auto *typed = info.findChild<QLineEdit *>(QStringLiteral("e1"));
    typed->clear();
    QTest::keyClicks(typed, QStringLiteral("k1ab"));
    Click(&info, "PushButton1");
    EXPECT_EQ(info.captionStrip()->text(), QStringLiteral("Spot Info K1AB"));
    EXPECT_EQ(info.findChild<QLineEdit *>(QStringLiteral("e1"))->text(), QStringLiteral("K1AB"));
    // The close button hides the folder bar.
    auto *bar = w->findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
    const bool shown = !bar->isHidden();
    Click(&info, "Button1");
    EXPECT_EQ(bar->isHidden(), shown);
}

TEST_F(SidePanelTest, ACallTypedWhileTheSpotInfoWaitsIsKept)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    std::function<void(const QString &, const QString &)> answer;
    TestServices s = services();
    s.on.spotActivity = [&answer](const QString &,
                                  std::function<void(const QString &, const QString &)> done) {
        answer = std::move(done);
    };
    open(s);
    dxPanelInfo &info = *w->infoPanel();
    auto *typed = info.findChild<QLineEdit *>(QStringLiteral("e1"));
    // Typed after the look-up began: kept; typed before it: the answer's call.
    for (const bool typeWhileWaiting : {true, false}) {
        typed->clear();
        if (!typeWhileWaiting)
            QTest::keyClicks(typed, QStringLiteral("w1aw"));
        answer = nullptr;
        w->selectRow(0);
        w->GetInfo(QString());
        ASSERT_TRUE(QTest::qWaitFor([&answer] { return bool(answer); }, 5000));
        if (typeWhileWaiting)
            QTest::keyClicks(typed, QStringLiteral("w1aw"));
        answer(QStringLiteral("<SPOT>20:CW:1796000000</SPOT>"), QString());
        ASSERT_TRUE(QTest::qWaitFor(
            [&info] { return info.captionStrip()->text() == QStringLiteral("Spot Info JA1ABC"); },
            5000));
        EXPECT_EQ(typed->text(),
                  typeWhileWaiting ? QStringLiteral("w1aw") : QStringLiteral("JA1ABC"))
            << typeWhileWaiting;
        info.captionStrip()->setText(QString());
    }
}

TEST_F(SidePanelTest, ASpotTimeThatIsNoNumberEndsTheCalendarsColouring)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    const QDate shown = QDate::currentDate().addDays(-30); // on the calendar's page
    const QString noon =
        QString::number(QDateTime(shown, QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
    QString answer;
    TestServices s = services();
    s.on.spotActivity = [&answer](const QString &,
                                  std::function<void(const QString &, const QString &)> done) {
        done(answer, QString());
    };
    open(s);
    dxPanelInfo &info = *w->infoPanel();
    w->selectRow(0);
    const auto colouredAfter = [&](const QString &firstTime) {
        answer = QStringLiteral("<SPOT>20:CW:") + firstTime +
                 QStringLiteral("</SPOT><SPOT>40:RTTY:") + noon + QStringLiteral("</SPOT>");
        w->GetInfo(QString());
        return info.calendar()->dateTextFormat(shown).background().style() != Qt::NoBrush;
    };
    EXPECT_TRUE(colouredAfter(QStringLiteral("86400")));
    for (const char *bad : {"x", "nan", "inf", "-inf"})
        EXPECT_FALSE(colouredAfter(QLatin1String(bad))) << bad;
}

TEST_F(SidePanelTest, TheFrameHostsEveryPanelWithItsMenu)
{
    open();
    auto *bar = w->findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
    const QList<int> panes = bar->shownPanes();
    ASSERT_EQ(panes.size(), 10);
    const char *names[] = {"dxPanelInfo",  "dxPanelSpots", "dxPanelBands", "dxPanelDXCont",
                           "dxPanelDir",   "dxPanelDXCC",  "dxPanelHunt",  "dxPanelConvert",
                           "dxPanelTimer", "dxPanelNotes"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bar->content(panes[i])->objectName(), QLatin1String(names[i]));
    auto *bands = qobject_cast<SidePanel *>(bar->content(panes[2]));
    ASSERT_TRUE(bands);
    EXPECT_EQ(bands->captionStrip()->text(), QStringLiteral("Bands and Modes"));
    // A filter panel sits in its frame and brings its own reset menu.
    ASSERT_TRUE(w->bandsPanel());
    EXPECT_EQ(w->bandsPanel()->parentWidget(), bands);
    EXPECT_TRUE(bands->panelMenu()->actions().isEmpty());
    auto *menu = w->bandsPanel()->findChild<QMenu *>(QStringLiteral("TreeContext"));
    ASSERT_TRUE(menu);
    filter.update([](SpotQuickFilter &q) { q.bands[5] = true; });
    filterChanged.clear();
    menu->findChild<QAction *>(QStringLiteral("puResetThisFilter"))->trigger();
    EXPECT_FALSE(filter.filter().bands[5]);
    EXPECT_EQ(filterChanged.count(), 1);
    // A panel without a menu of its own keeps the frame's.
    auto *timer = qobject_cast<SidePanel *>(bar->content(panes[8]));
    ASSERT_TRUE(timer);
    QStringList tools;
    for (QAction *a : timer->panelMenu()->actions())
        tools << a->text();
    EXPECT_EQ(tools, (QStringList{QStringLiteral("&Reset &all filters")}));
    // No right click on the ID Timer panel opens that menu.
    const QPoint middle = timer->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, middle, timer->mapToGlobal(middle));
    QApplication::sendEvent(timer, &rightClick);
    EXPECT_FALSE(timer->panelMenu()->isVisible());
    filter.update([](SpotQuickFilter &q) { q.bands[5] = true; });
    filterChanged.clear();
    timer->toolClicked(QStringLiteral("puResetAllFilters"));
    EXPECT_FALSE(filter.filter().bands[5]);
    EXPECT_EQ(filterChanged.count(), 1);
    // With the filter off the list forgets its band and is not rebuilt.
    ASSERT_FALSE(filter.filter().engaged);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->quickFilterBand(), 1000);
    filterChanged.clear();
    w->MarkQuickFilterChanged();
    EXPECT_EQ(filterChanged.count(), 1);
    EXPECT_FALSE(w->notesPanel()->findChild<QWidget *>(QStringLiteral("Button1")));
}

// The pointer moved over the Folders panel, its tree or its caption gives
// the spot manager its normal pointer back; over the Watch panel's
// background the panel shows the arrow, whatever the spot manager shows.
TEST_F(SidePanelTest, AMoveOverThePanelsBringsTheNormalPointer)
{
    open();
    showFolders();
    QWindow *shown = w->windowHandle();
    ASSERT_TRUE(shown);
    // The pointer comes over the widget, as the window system tells it.
    const auto moveOver = [this, shown](QWidget *over, const QPoint &inside) {
        const QPoint at = over->mapTo(w, inside);
        ASSERT_EQ(w->childAt(at), over) << over->objectName().toStdString();
        QTest::mouseMove(shown, at - QPoint(1, 1));
        QTest::mouseMove(shown, at);
    };
    for (QWidget *over :
         {folders().tree()->viewport(), static_cast<QWidget *>(folders().captionStrip())}) {
        w->setCursor(Qt::BusyCursor);
        moveOver(over, over->rect().center());
        EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor) << over->objectName().toStdString();
    }
    auto *bar = w->findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
    bar->paneButton(408)->click(); // Watch
    QCoreApplication::processEvents();
    auto *watch = w->findChild<WatchPanel *>();
    ASSERT_TRUE(watch && watch->isVisible());
    w->setCursor(Qt::BusyCursor);
    ASSERT_EQ(watch->cursor().shape(), Qt::BusyCursor);
    // Below its controls.
    moveOver(watch, QPoint(watch->width() / 2, watch->height() - 4));
    EXPECT_EQ(watch->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(w->cursor().shape(), Qt::BusyCursor);
    EXPECT_EQ(watch->callBox()->viewport()->cursor().shape(), Qt::IBeamCursor);
}

// The Folders panel's tools ask as their boxes say (a request with the
// question icon, Yes/No for emptying a folder, OK/Cancel for deleting one,
// a warning when none is chosen), each under the normal pointer whatever
// was busy when the tool was chosen; a No or Cancel deletes nothing.
TEST_F(SidePanelTest, TheFolderToolsAskWithTheirOwnBoxesUnderTheNormalPointer)
{
    addSpot(QStringLiteral("K1AB"), 702500, QStringLiteral("x"),
            {{QStringLiteral("foldername"), QStringLiteral("Deleted Spots")}});
    TestServices s = services();
    std::optional<Qt::CursorShape> pointer;
    const auto probe = [&pointer] {
        const QCursor *shown = QApplication::overrideCursor();
        pointer = shown ? shown->shape() : Qt::ArrowCursor;
    };
    s.on.request = [&, request = s.on.request](const QString &text) {
        probe();
        request(text);
    };
    s.on.confirmYesNo = [&, ask = s.on.confirmYesNo](const QString &text) {
        probe();
        return ask(text);
    };
    s.on.confirm = [&, ask = s.on.confirm](const QString &text) {
        probe();
        return ask(text);
    };
    s.on.message = [&, tell = s.on.message](const QString &text) {
        probe();
        tell(text);
    };
    open(s);
    dxPanelSpots &p = folders();
    p.RefreshFolderList1();
    const auto node = [&p](const char *name) {
        for (int n = 0; n < 20; ++n)
            if (p.nodeKey(n) == QLatin1String(name))
                return n;
        return -1;
    };
    struct Case
    {
        const char *tool;
        int node; // -1: no folder selected
        const char *box;
    };
    const Case cases[] = {
        {"cmSpotsRename", -1, "question, OK: Please select a folder to rename."},
        {"cmDeleteSpots", node("Inbox"), "question, Yes/No: Delete ALL spots in the Inbox folder?"},
        {"cmDeleteSpots", node("Deleted Spots"),
         "question, Yes/No: PERMANENTLY delete all spots in the Deleted Spots folder?"},
        {"cmSpotsDelete", -1, "warning, OK: Please select a folder to delete."},
        {"cmSpotsDelete", node("Deleted Spots"),
         "question, OK/Cancel: Are you sure you want to delete this folder and its contents?"},
    };
    confirmAnswer = false; // No: nothing is deleted
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tool);
        if (c.node < 0)
            p.tree()->setCurrentItem(nullptr);
        else
            p.selectNode(c.node);
        boxes.clear();
        pointer.reset();
        auto *tool = p.findChild<QAction *>(QLatin1String(c.tool));
        ASSERT_TRUE(tool);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        tool->trigger();
        QApplication::restoreOverrideCursor();
        EXPECT_EQ(boxes, QStringList{QLatin1String(c.box)});
        EXPECT_EQ(pointer, Qt::ArrowCursor);
    }
    EXPECT_EQ(Rows(g.SpotListDb, QStringLiteral("SELECT Foldername FROM spots")),
              QStringList{QStringLiteral("Deleted Spots")});
    EXPECT_GE(node("Deleted Spots"), 0) << "the folder stays after Cancel";
}

// Before a spot is chosen the Spot Info panel prompts for one: picture 106
// and a bold "Click spot" in a light-blue box with a grey border.
TEST_F(SidePanelTest, TheSpotInfoPanelPromptsForASpotInItsBox)
{
    open();
    auto *card = w->infoPanel()->findChild<QTextBrowser *>(QStringLiteral("Label1"));
    ASSERT_TRUE(card);
    const QTextDocument &doc = *card->document();
    // The picture (an object character), then the words.
    EXPECT_EQ(doc.toPlainText().trimmed(),
              QString(QChar::ObjectReplacementCharacter) + QStringLiteral("  Click spot"));
    const auto box = BoxAroundWords(doc, QStringLiteral("Click spot"));
    ASSERT_TRUE(box) << "the prompt stands in a box";
    EXPECT_EQ(box->background().color(), QColor(0xe4, 0xec, 0xf7));
    EXPECT_EQ(box->borderBrush().color(), QColor(0x76, 0x76, 0x76));
    const PictureBefore before = PictureBeforeWords(doc, QStringLiteral("Click spot"));
    EXPECT_EQ(before.picture, PanelPicture(106, *card->style())) << "picture 106 before the words";
    EXPECT_TRUE(before.bold);
}

// The station card stands in a box with a 1 px #767676 border, and picture
// 105 stands before the bold "Press F1 for help.".
TEST_F(SidePanelTest, TheStationCardHasItsBorderAndTheHelpPicture)
{
    open();
    dxPanelInfo &info = *w->infoPanel();
    auto *typed = info.findChild<QLineEdit *>(QStringLiteral("e1"));
    QTest::keyClicks(typed, QStringLiteral("JA1ABC"));
    Click(&info, "PushButton1");
    ASSERT_EQ(info.captionStrip()->text(), QStringLiteral("Spot Info JA1ABC"));
    auto *card = info.findChild<QTextBrowser *>(QStringLiteral("Label1"));
    const QTextDocument &doc = *card->document();
    const auto box = BoxAroundWords(doc, QStringLiteral("JA1ABC"));
    ASSERT_TRUE(box) << "the card stands in a box";
    EXPECT_EQ(box->border(), 1);
    EXPECT_EQ(box->borderBrush().color(), QColor(0x76, 0x76, 0x76));
    const PictureBefore help = PictureBeforeWords(doc, QStringLiteral("Press F1 for help."));
    EXPECT_EQ(help.picture, PanelPicture(105, *card->style())) << "picture 105 before the words";
    EXPECT_TRUE(help.bold);
}

// A step of the Spot Info panel that fails: the panel shows the rest, or
// under the debug switch a box names the stage reached and the failure, and
// the panel keeps what it showed.
TEST_F(SidePanelTest, TheSpotInfoPanelNamesTheStageOfAFailureUnderTheDebugSwitch)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    const QString html = home.file(QStringLiteral("html"));
    struct Case
    {
        const char *what;
        const char *box;
        std::function<void(TestServices &)> make;
    } cases[] = {
        {"no callsign data control", "Number: 0 The callsign data control is not running",
         [](TestServices &s) { s.on.callbook.text = nullptr; }},
        {"a page that cannot be written", "Number: 1 wb3.htm: ",
         [&html](TestServices &) {
             QFile blocker(html); // a file where the folder goes
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         }},
        {"a news cache that cannot be read", "Number: 222 dx.txt: ",
         [&html](TestServices &) { ASSERT_TRUE(QDir().mkpath(html + QStringLiteral("/dx.txt"))); }},
        {"a failed activity request", "Number: 4 No answer from the site",
         [](TestServices &s) {
             s.on.spotActivity = [](const QString &, auto done) {
                 done(QString(), QStringLiteral("No answer from the site"));
             };
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool debug : {false, true}) {
            SCOPED_TRACE(debug ? "debug on" : "debug off");
            QFile::remove(html);
            QDir(html).removeRecursively();
            TestServices s = services();
            s.on.callbook.text = [](const QString &, const QString &) { return QString(); };
            c.make(s);
            delete w.data();
            g.Devel = debug;
            open(s);
            messages.clear(); // what opening said
            dxPanelInfo &info = *w->infoPanel();
            info.captionStrip()->setText(QStringLiteral("Spot Info"));
            auto *typed = info.findChild<QLineEdit *>(QStringLiteral("e1"));
            QTest::keyClicks(typed, QStringLiteral("JA1ABC"));
            Click(&info, "PushButton1");
            if (debug) {
                ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
                EXPECT_TRUE(messages.first().startsWith(QLatin1String(c.box)))
                    << messages.first().toStdString();
                EXPECT_EQ(info.captionStrip()->text(), QStringLiteral("Spot Info"));
            } else {
                EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
                EXPECT_EQ(info.captionStrip()->text(), QStringLiteral("Spot Info JA1ABC"));
            }
        }
    }
}

// The window's clock rebuilds the Spot Info page after a row change; under
// the debug switch its failure box does not hold the clock, which is off
// again (nothing left to do) while the box is on screen.
TEST_F(SidePanelTest, TheSpotInfoRefreshsFailureBoxDoesNotHoldTheWindowsClock)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("K1ABC"), 1402600, QStringLiteral("cq"));
    TestServices s = services();
    s.on.callbook.text = nullptr;
    // The window's own boxes.
    s.on.message = nullptr;
    s.on.warningNotice = nullptr;
    g.Devel = true;
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("FolderShows"),
                     QStringLiteral("True"));
    open(s);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(w->shortcutBar().isVisible());
    auto *clock = w->findChild<QTimer *>(QStringLiteral("Timer2"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(clock, nullptr);
    bool clockOnWhileShown = true;
    int loopLevelWhileShown = -1;
    velorin::testing::ModalAnswer<QMessageBox> answer(
        [](QMessageBox &box) { return box.text().startsWith(QStringLiteral("Number: 0 ")); },
        [&](QMessageBox &box) {
            loopLevelWhileShown = QThread::currentThread()->loopLevel();
            clockOnWhileShown = clock->isActive();
            box.button(QMessageBox::Ok)->click();
        });
    w->selectRow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.answered(); }, 5000));
    EXPECT_EQ(loopLevelWhileShown, 0);
    EXPECT_FALSE(clockOnWhileShown);
}

// A spot row dragged with the mouse carries the row and the grid's "Drag"
// picture for the Notes panel, which takes it as a copy.
TEST_F(SidePanelTest, ADraggedSpotRowCarriesTheGridsDragPicture)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    open();
    w->selectRow(0);
    std::optional<QString> call;
    bool picture = false;
    EXPECT_TRUE(
        velorin::testing::DragFromCell(*w->grid(), w->model()->index(0, 1), [&](QDrag &drag) {
            if (const std::optional<GridRowDrag> row = GridRowOf(drag.mimeData()))
                call = row->call;
            picture = !drag.dragCursor(Qt::CopyAction).isNull();
        }));
    EXPECT_EQ(call, QStringLiteral("JA1ABC")) << "the drag carries the row";
    EXPECT_TRUE(picture);
}

// Each of the bar's ten items carries its own picture, small and large, on
// the bar and in the options menu's show/hide entries.
TEST_F(SidePanelTest, EachShortcutBarItemCarriesItsPicture)
{
    open();
    auto *bar = w->findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
    ASSERT_EQ(bar->shownPanes().size(), 10);
    for (const int id : bar->shownPanes()) {
        SCOPED_TRACE(bar->caption(id).toStdString());
        const QIcon icon = bar->paneButton(id)->icon();
        ASSERT_FALSE(icon.isNull());
        EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
        EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    }
    std::unique_ptr<QMenu> menu(w->shortcutBar().menu());
    int shownWithPicture = 0;
    for (QMenu *sub : menu->findChildren<QMenu *>())
        for (QAction *a : sub->actions())
            if (a->data().toInt() >= 2 * ShortcutShowHideBase && !a->icon().isNull())
                ++shownWithPicture;
    EXPECT_EQ(shownWithPicture, 10);
}

// A click on a folder's expand arrow opens it; the list stays on the folder
// the tree shows selected.
TEST_F(SidePanelTest, AClickOnAFoldersArrowOpensItWithoutListingIt)
{
    open();
    showFolders();
    dxPanelSpots &p = folders();
    p.RefreshFolderList1();
    QTreeWidget *tree = p.tree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(p.node(3)).center());
    ASSERT_EQ(g.SpotList->currentFolder(), QStringLiteral("Inbox"));
    QTreeWidgetItem *parent = p.node(8); // O'Brien, over Sub
    ASSERT_GT(parent->childCount(), 0);
    parent->setExpanded(false);
    const QRect own = tree->visualItemRect(parent);
    const QPoint arrow(own.left() - tree->indentation() / 2, own.center().y());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, arrow);
    EXPECT_TRUE(parent->isExpanded());
    EXPECT_EQ(tree->currentItem(), p.node(3));
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Inbox"));
    EXPECT_EQ(g.SpotFolders.selected(), 3);
    EXPECT_EQ(g.SpotList->mapFolder(), QStringLiteral("Inbox"));
    // Sub, now shown below it, is picked by a click on its name as before.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(p.node(9)).center());
    EXPECT_EQ(g.SpotList->currentFolder(), QStringLiteral("Sub"));
    EXPECT_EQ(g.SpotFolders.selected(), 9);
}
