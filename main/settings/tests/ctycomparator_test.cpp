#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/tests/settingsfilefixture.h"
#include "main/settings/ctycomparator.h"
#include "main/settings/ctyfile.h"
#include "main/settings/entitystore.h"
#include "main/settings/tests/fixture.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/doubleclick.h"
#include "testsupport/modalanswer.h"
#include "testsupport/screencentre.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin::settings;
using namespace velorin::settings::testing;

namespace {

QString RealCty()
{
    QFile f{QStringLiteral(VELORIN_CTY_DAT)};
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return LoadCtyText(f.readAll(), nullptr);
}

template <typename T> T *Child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The names at which the automatic compare stops, up to "END".
QStringList AutomaticStops(Form47 &w)
{
    QStringList stops;
    Child<QAbstractButton>(w, "Check1")->setChecked(true);
    for (int guard = 0; guard < 500; ++guard) {
        const QString name = Child<QLineEdit>(w, "Text1")->text();
        if (name == QLatin1String("END"))
            break;
        stops << name;
        Child<QPushButton>(w, "Command20")->click();
    }
    return stops;
}

// Shows the window and waits until it takes the keys.
bool ShowActive(QWidget &w)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// Clicks a prefix of the database side and removes it with "Delete Pfx".
void DeleteDatabasePrefix(Form47 &w, const QString &prefix)
{
    QListWidget *list2 = Child<QListWidget>(w, "List2");
    const QList<QListWidgetItem *> found = list2->findItems(prefix, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << prefix.toStdString();
    QTest::mouseClick(list2->viewport(), Qt::LeftButton, {},
                      list2->visualItemRect(found[0]).center());
    Child<QPushButton>(w, "Command16")->click();
    EXPECT_TRUE(list2->findItems(prefix, Qt::MatchExactly).isEmpty());
}

} // namespace

class Comparator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = CopyBandPlan(dir);
        ASSERT_TRUE(store.open(path));
    }
    QStringList rows(const QString &sql) { return Rows(path, sql); }
    void exec(const char *sql) { ASSERT_TRUE(Rows(path, QLatin1String(sql)).isEmpty()) << sql; }

    velorin::testing::TempFolder dir;
    QString path;
    EntityStore store;
    ScriptedOperator op;
};

// It opens in the middle of the screen, not over the main window.
TEST_F(Comparator, OpensInTheMiddleOfTheScreen)
{
    const auto corner = velorin::testing::CornerWindow();
    Form47 w(RealCty(), store, op.prompts(), corner.get());
    EXPECT_TRUE(velorin::testing::ShownInTheScreenCentre(w));
}

// A context menu opened over the prefix box and closed again is no entry:
// the prefix typed so far is not selected, so the next key adds to it.
TEST_F(Comparator, AContextMenuOverThePrefixKeepsTheCaret)
{
    Form47 w(RealCty(), store, op.prompts());
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *prefix = w.findChild<QLineEdit *>(QStringLiteral("Text17"));
    ASSERT_TRUE(prefix);
    EXPECT_EQ(
        velorin::testing::TypedAcrossContextMenu(prefix, QStringLiteral("DL"), QStringLiteral("1")),
        QStringLiteral("DL1"));
}

TEST_F(Comparator, RealFileAgainstTheGeneratedBandPlan)
{
    const QString cty = RealCty();
    Form47 w(cty, store, op.prompts());
    // Every record is shown, and every entity of the file is found but the
    // entries that are parts of other entities ("*") and the three names
    // the two forms of the file spell differently.
    const QStringList wae{"Vienna Intl Ctr", "Shetland Islands", "African Italy",
                          "Sicily",          "Bear Island",      "European Turkey"};
    const QStringList names{"Juan de Nova, Europa", "United States of America",
                            "Tristan da Cunha & Gough"};
    QStringList expected;
    for (int n = 1; n <= CtyRecordCount(cty); ++n) {
        const QString name = ParseCtyHeader(CtyRecord(cty, n)).name;
        if (wae.contains(name) || names.contains(name))
            expected << name;
    }
    EXPECT_EQ(expected.size(), 9);
    EXPECT_EQ(AutomaticStops(w), expected);
    EXPECT_EQ(Child<QProgressBar>(w, "ProgressBar1")->value(), 100);
    EXPECT_FALSE(Child<QAbstractButton>(w, "Check1")->isChecked());
    // The not-found ones were offered, and nothing was added.
    EXPECT_EQ(op.shown.filter(QStringLiteral("as a new entity")).size(), 3);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(*) FROM prefixes")),
        Rows(QStringLiteral(VELORIN_BANDPLAN_DB), QStringLiteral("SELECT COUNT(*) FROM prefixes")));
}

// What a box shows each time it is painted.
struct PaintedTexts : QObject
{
    QStringList texts;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            if (auto *box = qobject_cast<QLineEdit *>(o))
                texts << box->text();
        return false;
    }
};

// "Start" runs without yielding, and the window is drawn at every record:
// the name box shows each record it passes, not only the one it stops at.
TEST_F(Comparator, AnAutomaticRunDrawsEveryRecordItPasses)
{
    const QString cty = RealCty();
    Form47 w(cty, store, op.prompts());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QLineEdit *name = Child<QLineEdit>(w, "Text1");
    PaintedTexts painted;
    name->installEventFilter(&painted);
    Child<QAbstractButton>(w, "Check1")->setChecked(true);
    name->removeEventFilter(&painted);
    const QString stop = name->text();
    ASSERT_EQ(stop, QStringLiteral("Vienna Intl Ctr"));
    QStringList passed;
    for (int n = 1; ParseCtyHeader(CtyRecord(cty, n)).name != stop; ++n)
        passed << ParseCtyHeader(CtyRecord(cty, n)).name;
    ASSERT_FALSE(passed.isEmpty());
    for (const QString &record : passed)
        EXPECT_TRUE(painted.texts.contains(record)) << record.toStdString();
}

TEST_F(Comparator, ChangedCopyStopsAtEachChangeAndTransfersWriteOnlyTheirRows)
{
    // Spain's zone changed, Balearic Islands lost EA6, Monaco is gone.
    exec("UPDATE prefixes SET cq_zone = '15' WHERE Country = 'Spain'");
    exec("DELETE FROM plink WHERE prefix = 'EA6'");
    exec("DELETE FROM plink WHERE plink = 260");
    exec("DELETE FROM prefixes WHERE ID = 260");
    const QStringList before = rows(QStringLiteral("SELECT * FROM prefixes ORDER BY ID"));
    // Monaco: added under 260 after the taken 281.
    op.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    op.inputs = {QStringLiteral("281"), QStringLiteral("260")};
    Form47 w(RealCty(), store, op.prompts());
    QStringList stops = AutomaticStops(w);
    for (const char *name : {"Monaco", "Spain", "Balearic Islands"})
        EXPECT_TRUE(stops.contains(QLatin1String(name))) << name;
    EXPECT_EQ(stops.size(), 12);
    EXPECT_TRUE(op.shown.contains(
        QStringLiteral("DXCC Number 281 has already been assigned.  Try again?")));
    EXPECT_EQ(rows(QStringLiteral("SELECT DXCC, country, prefix, master_prefix, use, cq_zone, "
                                  "longitude FROM prefixes WHERE DXCC = 260")),
              QStringList{"260|Monaco|3A|3A|1|14|7.4"});
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT COUNT(*) FROM plink p JOIN prefixes e ON e.ID = p.plink WHERE e.DXCC = 260")),
        QStringList{"2"});

    // Spain: the zone taken over, one prefix removed, saved by Next.
    w.FindCtyPrefix(QStringLiteral("EA"));
    ASSERT_EQ(Child<QLineEdit>(w, "Text1")->text(), QStringLiteral("Spain"));
    Child<QPushButton>(w, "Command7")->click();
    EXPECT_EQ(Child<QLineEdit>(w, "Text11")->text(), QStringLiteral("14"));
    DeleteDatabasePrefix(w, QStringLiteral("AM"));
    // Right after a removal nothing is selected.
    Child<QPushButton>(w, "Command16")->click();
    EXPECT_EQ(op.shown.last(), QStringLiteral("Select prefix to remove"));
    EXPECT_TRUE(w.edited());
    w.SaveEntityEdits();
    EXPECT_FALSE(w.edited());
    EXPECT_EQ(rows(QStringLiteral("SELECT cq_zone FROM prefixes WHERE ID = 281")),
              QStringList{"14"});
    EXPECT_EQ(rows(QStringLiteral("SELECT plink FROM plink WHERE prefix = 'AM'")),
              QStringList{"0"});
    // Every other entity row is as it was.
    QStringList after =
        rows(QStringLiteral("SELECT * FROM prefixes WHERE DXCC <> 260 ORDER BY ID"));
    QStringList expected = before;
    for (int i = 0; i < expected.size(); ++i)
        if (expected[i].startsWith(QLatin1String("281|")))
            expected[i] = after[i];
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(after.filter(QRegularExpression(QStringLiteral("^281\\|")))
                    .first()
                    .contains(QLatin1String("|14|")));
    Child<QPushButton>(w, "Command1")->click();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM plink WHERE plink = 0 OR prefix = 'AM'")),
              QStringList{"0"});
}

// "Sel Pfx >>" takes only an entry the operator selected: the entry that
// tabbing into the list makes current, without selecting it, is not taken.
TEST_F(Comparator, SelPfxTakesOnlyASelectedEntry)
{
    Form47 w(RealCty(), store, op.prompts());
    w.show();
    QApplication::setActiveWindow(&w);
    w.FindCtyPrefix(QStringLiteral("EA"));
    ASSERT_EQ(Child<QLineEdit>(w, "Text1")->text(), QStringLiteral("Spain"));
    QListWidget *list1 = Child<QListWidget>(w, "List1");
    QListWidget *list2 = Child<QListWidget>(w, "List2");
    // AM leaves the database side, so that the CTY side holds an entry it lacks.
    DeleteDatabasePrefix(w, QStringLiteral("AM"));
    w.SaveEntityEdits();
    ASSERT_FALSE(w.edited());
    const int entries = list2->count();

    // Tabbing in makes the first entry, AM, current.
    ASSERT_EQ(list1->item(0)->text(), QStringLiteral("AM"));
    ASSERT_EQ(list1->currentItem(), nullptr);
    list1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list1->currentItem() != nullptr; }));
    ASSERT_EQ(list1->currentItem()->text(), QStringLiteral("AM"));
    ASSERT_FALSE(list1->currentItem()->isSelected());
    Child<QPushButton>(w, "Command13")->click();
    EXPECT_EQ(list2->count(), entries);
    EXPECT_FALSE(w.edited());
    // Nor does a press of the middle or right button select it.
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(list1->viewport(), b, {},
                          list1->visualItemRect(list1->currentItem()).center());
        EXPECT_FALSE(list1->currentItem()->isSelected()) << int(b);
        Child<QPushButton>(w, "Command13")->click();
        EXPECT_EQ(list2->count(), entries) << int(b);
        EXPECT_FALSE(w.edited()) << int(b);
    }

    QTest::mouseClick(list1->viewport(), Qt::LeftButton, {},
                      list1->visualItemRect(list1->currentItem()).center());
    ASSERT_TRUE(list1->currentItem()->isSelected());
    Child<QPushButton>(w, "Command13")->click();
    EXPECT_EQ(list2->findItems(QStringLiteral("AM"), Qt::MatchExactly).size(), 1);
    EXPECT_TRUE(w.edited());
}

// The comparator's questions are plain boxes without an icon: the offer to
// add an entity, a DXCC number already taken and the save before a find.
TEST_F(Comparator, QuestionsShowNoIcon)
{
    exec("DELETE FROM plink WHERE plink = 260");
    exec("DELETE FROM prefixes WHERE ID = 260");
    op.buttons = {QMessageBox::Yes, QMessageBox::Cancel};
    op.inputs = {QStringLiteral("281")};
    Form47 w(RealCty(), store, op.prompts());
    w.FindCtyPrefix(QStringLiteral("3A"));
    ASSERT_EQ(Child<QLineEdit>(w, "Text1")->text(), QStringLiteral("Monaco"));
    // Spain edited, then a find on the database side.
    w.FindCtyPrefix(QStringLiteral("EA"));
    Child<QPushButton>(w, "Command7")->click();
    ASSERT_TRUE(w.edited());
    op.buttons = {QMessageBox::No};
    Child<QLineEdit>(w, "Text18")->setText(QStringLiteral("EA6"));
    Child<QPushButton>(w, "Command19")->click();
    QMap<QString, QMessageBox::Icon> icons;
    for (const auto &[text, icon] : op.boxes)
        icons.insert(text, icon);
    for (const char *question :
         {"Do you want to add Monaco as a new entity in Velorin?",
          "DXCC Number 281 has already been assigned.  Try again?", "Save Changes?"}) {
        ASSERT_TRUE(icons.contains(QLatin1String(question))) << question;
        EXPECT_EQ(icons.value(QLatin1String(question)), QMessageBox::NoIcon) << question;
    }
}

TEST_F(Comparator, NewEntityAnswersThatAreNoNumberAddNothing)
{
    exec("DELETE FROM plink WHERE plink = 260");
    exec("DELETE FROM prefixes WHERE ID = 260");
    const QString offer = QStringLiteral("Do you want to add Monaco as a new entity in Velorin?");
    const QString ask = QStringLiteral("Please enter the DXCC Reference Number for Monaco:");
    const QString taken = QStringLiteral("DXCC Number 281 has already been assigned.  Try again?");
    const QStringList once{offer, ask};
    const QStringList twice{offer, ask, taken, ask};
    // An answer that is no number above 0 ends the offer without a word.
    struct Case
    {
        std::deque<QMessageBox::StandardButton> buttons;
        std::deque<std::optional<QString>> inputs;
        QStringList shown;
    } cases[] = {
        {{QMessageBox::No}, {}, {offer}},
        {{QMessageBox::Yes}, {QStringLiteral("abc")}, once},
        {{QMessageBox::Yes}, {QStringLiteral("-5")}, once},
        {{QMessageBox::Yes}, {QStringLiteral("0")}, once},
        {{QMessageBox::Yes}, {QStringLiteral("nan")}, once},
        {{QMessageBox::Yes}, {QStringLiteral("inf")}, once},
        {{QMessageBox::Yes}, {QString()}, once},
        {{QMessageBox::Yes}, {std::nullopt}, once},
        {{QMessageBox::Yes, QMessageBox::Ok}, {QStringLiteral("281"), QStringLiteral("x")}, twice},
        {{QMessageBox::Yes, QMessageBox::Ok},
         {QStringLiteral("281"), QStringLiteral("1")},
         twice + QStringList{
                     QStringLiteral("DXCC Number already exists.  Returning to CTY Comparator.")}}};
    for (Case &c : cases) {
        op.buttons = c.buttons;
        op.inputs = c.inputs;
        op.shown.clear();
        Form47 w(RealCty(), store, op.prompts());
        w.FindCtyPrefix(QStringLiteral("3A"));
        EXPECT_EQ(Child<QLineEdit>(w, "Text4")->text(), QStringLiteral("Not found"));
        EXPECT_FALSE(Child<QPushButton>(w, "Command6")->isEnabled());
        EXPECT_EQ(op.shown, c.shown) << op.shown.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM prefixes WHERE country = 'Monaco'")),
              QStringList{"0"});
}

// Command 1076 on a data folder without the CTY file says where the file
// comes from and opens nothing; with the file there, the comparator opens.
TEST_F(Comparator, OpenedWithoutACtyFileSaysWhereOneComesFrom)
{
    velorin::Globals g;
    g.DataPath = dir.makeFolder(QStringLiteral("data"));
    QDir(g.DataPath).mkpath(QStringLiteral("Databases"));
    g.BandPlanDb = path;
    OpenCtyComparator(g, nullptr, op.prompts());
    ASSERT_EQ(op.shown.size(), 1);
    EXPECT_TRUE(op.shown[0].startsWith(QStringLiteral("CTY.dat not found in ") + g.DataPath +
                                       QStringLiteral("/Databases folder.")))
        << qPrintable(op.shown[0]);
    EXPECT_TRUE(op.shown[0].contains(QStringLiteral("put it in that folder as cty.dat")));

    ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIN_CTY_DAT),
                            g.DataPath + QStringLiteral("/Databases/cty.dat")));
    QString shownName;
    const velorin::testing::ModalAnswer<Form47> answer([&](Form47 &w) {
        shownName = w.findChild<QLineEdit *>(QStringLiteral("Text1"))->text();
        w.reject();
    });
    OpenCtyComparator(g, nullptr, op.prompts());
    EXPECT_EQ(op.shown.size(), 1);
    EXPECT_FALSE(shownName.isEmpty());
}

// A first start stores no CTY date yet: whatever the age of the operator's
// CTY file, the comparator opens on it without asking about an older file,
// and the file's date is what the exit then saves.
TEST_F(Comparator, AFirstStartTakesTheCtyFileWhateverItsAge)
{
    const QDateTime now = QDateTime::currentDateTime();
    const struct
    {
        const char *what;
        QDateTime fileDate;
    } cases[] = {
        {"a file of today", now},
        {"a file five years old", now.addYears(-5)},
        {"a file of 1990", QDateTime(QDate(1990, 6, 1), QTime(12, 0))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        velorin::testing::SettingsFileFixture settings;
        velorin::Globals g;
        g.DataPath = dir.makeFolder(QStringLiteral("data"));
        QDir(g.DataPath).mkpath(QStringLiteral("Databases"));
        velorin::MainWindowPlacement placement;
        ASSERT_TRUE(velorin::LoadGlobalSettings(*settings.store, g, placement));
        g.BandPlanDb = path;
        const QString cty = g.DataPath + QStringLiteral("/Databases/cty.dat");
        QFile::remove(cty);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIN_CTY_DAT), cty));
        {
            QFile f(cty);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(c.fileDate, QFileDevice::FileModificationTime));
        }
        op.shown.clear();
        op.buttons = {QMessageBox::Cancel};
        bool opened = false;
        const velorin::testing::ModalAnswer<Form47> answer([&](Form47 &w) {
            opened = true;
            w.reject();
        });
        OpenCtyComparator(g, nullptr, op.prompts());
        EXPECT_TRUE(opened);
        EXPECT_TRUE(op.shown.filter(QStringLiteral("older than the last one used")).isEmpty())
            << qPrintable(op.shown.join(QLatin1Char('\n')));
        ASSERT_TRUE(velorin::SaveGlobalSettings(*settings.store, g, placement));
        EXPECT_EQ(settings.store->get(velorin::testing::kSettingsSection,
                                      QStringLiteral("CTYDateLastUsed")),
                  QLocale().toString(QFileInfo(cty).lastModified(), QLocale::ShortFormat));
    }
}

// The comparator keeps its size, and its CTY search box offers the typed
// prefix for overtyping whenever the operator enters it.
TEST_F(Comparator, FixedSizeAndTheSearchBoxSelectsOnEntry)
{
    velorin::Globals g;
    g.DataPath = dir.makeFolder(QStringLiteral("data"));
    QDir(g.DataPath).mkpath(QStringLiteral("Databases"));
    g.BandPlanDb = path;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIN_CTY_DAT),
                            g.DataPath + QStringLiteral("/Databases/cty.dat")));
    bool checked = false;
    const velorin::testing::ModalAnswer<Form47> answer([&](Form47 &shown) {
        Form47 *w = &shown;
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(w->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        auto *box = Child<QLineEdit>(*w, "Text17");
        box->setText(QStringLiteral("EA8"));
        Child<QLineEdit>(*w, "Text18")->setFocus();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->selectedText() == QLatin1String("EA8"); }))
            << qPrintable(box->selectedText());
        // The CTY find puts the focus back with the text selected.
        box->setCursorPosition(1);
        Child<QPushButton>(*w, "Command18")->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->selectedText() == QLatin1String("EA8"); }))
            << qPrintable(box->selectedText());
        checked = true;
        w->reject();
    });
    OpenCtyComparator(g, nullptr, op.prompts());
    EXPECT_TRUE(checked);
}

// "Delete Pfx" waits for a prefix chosen in the linked list, by mouse or by
// the arrow keys; the prefix chosen by key is the one removed.
TEST_F(Comparator, APrefixChosenWithTheArrowKeysEnablesDeletePfx)
{
    Form47 w(RealCty(), store, op.prompts());
    ASSERT_TRUE(ShowActive(w));
    w.FindCtyPrefix(QStringLiteral("EA"));
    ASSERT_EQ(Child<QLineEdit>(w, "Text1")->text(), QStringLiteral("Spain"));
    QPushButton *deletePfx = Child<QPushButton>(w, "Command16");
    // "Find By Main Prefix" shows Spain's links and disables it.
    Child<QPushButton>(w, "Command4")->click();
    ASSERT_FALSE(deletePfx->isEnabled());
    QListWidget *list2 = Child<QListWidget>(w, "List2");
    ASSERT_GE(list2->count(), 2);
    list2->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(deletePfx->isEnabled()) << "the focus alone chooses nothing";
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        const QPoint at = list2->visualItemRect(list2->item(0)).center();
        QTest::mousePress(list2->viewport(), button, {}, at);
        QTest::mouseRelease(list2->viewport(), button, {}, at);
        EXPECT_FALSE(list2->item(0)->isSelected()) << button;
        EXPECT_FALSE(deletePfx->isEnabled()) << button;
    }
    QTest::keyClick(list2, Qt::Key_Down);
    ASSERT_TRUE(list2->currentItem());
    const QString chosen = list2->currentItem()->text();
    EXPECT_EQ(chosen, list2->item(1)->text());
    EXPECT_TRUE(deletePfx->isEnabled());
    // A press of the middle or right button on another prefix leaves the choice.
    const QString other = list2->item(0)->text();
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton})
        QTest::mouseClick(list2->viewport(), b, {}, list2->visualItemRect(list2->item(0)).center());
    EXPECT_EQ(list2->currentItem()->text(), chosen);
    QTest::mouseClick(deletePfx, Qt::LeftButton);
    EXPECT_TRUE(list2->findItems(chosen, Qt::MatchExactly).isEmpty());
    EXPECT_EQ(list2->findItems(other, Qt::MatchExactly).size(), 1);
    EXPECT_TRUE(op.shown.filter(QStringLiteral("Select prefix to remove")).isEmpty());
}

// The middle and right buttons select no prefix of either list: "Delete Pfx"
// and "Sel Pfx >>" act on the entry the left button chose.
TEST_F(Comparator, OnlyTheLeftButtonChoosesAPrefix)
{
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        SCOPED_TRACE(int(button));
        Form47 w(RealCty(), store, op.prompts());
        ASSERT_TRUE(ShowActive(w));
        w.FindCtyPrefix(QStringLiteral("EA"));
        ASSERT_EQ(Child<QLineEdit>(w, "Text1")->text(), QStringLiteral("Spain"));
        QListWidget *list1 = Child<QListWidget>(w, "List1");
        QListWidget *list2 = Child<QListWidget>(w, "List2");
        ASSERT_GE(list2->count(), 3);
        const auto press = [&](QListWidget *list, int row, Qt::MouseButton b) {
            const QPoint at = list->visualItemRect(list->item(row)).center();
            if (b == Qt::LeftButton)
                QTest::mouseClick(list->viewport(), b, {}, at);
            else
                velorin::testing::DoubleClick(list->viewport(), b, at);
        };
        const QString kept = list2->item(1)->text();
        const QString chosen = list2->item(0)->text();
        press(list2, 0, Qt::LeftButton);
        press(list2, 1, button);
        Child<QPushButton>(w, "Command16")->click();
        EXPECT_TRUE(list2->findItems(chosen, Qt::MatchExactly).isEmpty());
        EXPECT_EQ(list2->findItems(kept, Qt::MatchExactly).size(), 1);

        // A CTY entry the database side lacks: the other button's press on it
        // chooses nothing, so "Sel Pfx >>" adds the entry chosen before.
        ASSERT_EQ(list1->item(0)->text(), chosen);
        press(list1, 0, Qt::LeftButton);
        const QString other = list1->item(1)->text();
        DeleteDatabasePrefix(w, other);
        press(list1, 1, button);
        Child<QPushButton>(w, "Command13")->click();
        EXPECT_EQ(list2->findItems(chosen, Qt::MatchExactly).size(), 1);
        EXPECT_TRUE(list2->findItems(other, Qt::MatchExactly).isEmpty());
    }
}

// "Find By Main Prefix" looks the main prefix up whatever the row's deleted
// flag: a deleted entity is shown, not offered as a new one.
TEST_F(Comparator, FindByMainPrefixShowsADeletedEntity)
{
    Form47 w(RealCty(), store, op.prompts());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.FindCtyPrefix(QStringLiteral("EA"));
    ASSERT_EQ(Child<QLineEdit>(w, "Text1")->text(), QStringLiteral("Spain"));
    const QString country =
        rows(QStringLiteral("SELECT country FROM prefixes WHERE lower(prefix) = 'ea' "
                            "ORDER BY rowid LIMIT 1"))
            .value(0);
    ASSERT_FALSE(country.isEmpty());
    exec("UPDATE prefixes SET deleted = 1 WHERE lower(prefix) = 'ea'");
    exec("DELETE FROM plink WHERE lower(prefix) = 'ea'");
    op.shown.clear();
    QTest::mouseClick(Child<QPushButton>(w, "Command4"), Qt::LeftButton);
    EXPECT_EQ(Child<QLineEdit>(w, "Text4")->text(), country);
    EXPECT_TRUE(op.shown.filter(QStringLiteral("as a new entity")).isEmpty())
        << op.shown.join('|').toStdString();
    EXPECT_TRUE(Child<QPushButton>(w, "Command5")->isEnabled());
    EXPECT_FALSE(w.edited());
}

// Enter on a focused button presses it: on Save it saves (here: nothing to
// update) and never closes the window through Done.
TEST_F(Comparator, EnterOnTheFocusedSaveSavesInsteadOfDone)
{
    Form47 w(RealCty(), store, op.prompts());
    ASSERT_TRUE(ShowActive(w));
    w.FindCtyPrefix(QStringLiteral("EA"));
    QPushButton *save = Child<QPushButton>(w, "Command17");
    save->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(save->hasFocus());
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(op.shown.filter(QStringLiteral("Nothing to update")).isEmpty())
        << op.shown.join('|').toStdString();
}

// An entity whose prefixes partly sit on rows of their own zones (Chile's
// CE7 rows): a save keeps those links where they are and adds no copy of
// them to the entity's own row.
TEST_F(Comparator, SaveLeavesTheLinksOfAnEntitysZoneRowsWhereTheyAre)
{
    const char *const links = "SELECT p.prefix, p.plink FROM plink p JOIN prefixes e ON e.ID = "
                              "p.plink WHERE e.DXCC = 112 ORDER BY p.prefix, p.plink";
    const QStringList before = rows(QLatin1String(links));
    ASSERT_TRUE(before.contains(QStringLiteral("CE7|1006")));
    Form47 w(RealCty(), store, op.prompts());
    w.FindCtyPrefix(QStringLiteral("CE"));
    ASSERT_EQ(Child<QLineEdit>(w, "Text4")->text(), QStringLiteral("Chile"));
    ASSERT_EQ(Child<QListWidget>(w, "List2")->findItems("CE7", Qt::MatchExactly).size(), 1);
    Child<QPushButton>(w, "Command7")->click();
    ASSERT_TRUE(w.edited());
    Child<QPushButton>(w, "Command17")->click();
    EXPECT_FALSE(w.edited());
    EXPECT_EQ(rows(QLatin1String(links)), before);
    // A second save finds every link again.
    Child<QPushButton>(w, "Command7")->click();
    Child<QPushButton>(w, "Command17")->click();
    EXPECT_EQ(rows(QLatin1String(links)), before);
}

// "Start" is a toggle button: a press by the mouse runs the compare and it
// stays pressed in at the entity found; releasing it runs nothing, and Enter
// on it is the window's Enter, not a press.
TEST_F(Comparator, StartIsAToggleThatStaysPressedInAtTheStop)
{
    Form47 w(RealCty(), store, op.prompts());
    ASSERT_TRUE(ShowActive(w));
    auto *start = w.findChild<QPushButton *>(QStringLiteral("Check1"));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isCheckable());
    EXPECT_EQ(start->text(), QStringLiteral("Start"));
    QLineEdit *name = Child<QLineEdit>(w, "Text1");
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(start->isChecked());
    EXPECT_EQ(name->text(), QStringLiteral("Vienna Intl Ctr"));
    const int stop = w.entityNumber();
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_FALSE(start->isChecked());
    EXPECT_EQ(w.entityNumber(), stop);
    start->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(start->hasFocus());
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_FALSE(start->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000));
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

// Enter where the window opens with the focus closes it through Done; after
// typing into a search box, Enter runs that box's find instead.
TEST_F(Comparator, EnterFollowsTheSearchBoxLastTypedInto)
{
    {
        Form47 w(RealCty(), store, op.prompts());
        ASSERT_TRUE(ShowActive(w));
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }))
            << qPrintable(focused->objectName());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    Form47 w(RealCty(), store, op.prompts());
    ASSERT_TRUE(ShowActive(w));
    auto *box18 = Child<QLineEdit>(w, "Text18");
    auto *box17 = Child<QLineEdit>(w, "Text17");
    const struct
    {
        QLineEdit *box;
        const char *typed;
        const char *notFound;
    } cases[] = {{box18, "ZZ9ZZ", "ZZ9ZZ not found in Velorin."},
                 {box17, "QQ7QQ", "QQ7QQ not found in CTY."},
                 {box18, "ZZ8ZZ", "ZZ8ZZ not found in Velorin."}};
    for (const auto &c : cases) {
        c.box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->hasFocus(); }));
        c.box->selectAll();
        QTest::keyClicks(c.box, QLatin1String(c.typed));
        op.shown.clear();
        QTest::keyClick(c.box, Qt::Key_Return);
        EXPECT_TRUE(w.isVisible()) << c.typed;
        EXPECT_FALSE(op.shown.filter(QLatin1String(c.notFound)).isEmpty())
            << c.typed << ": " << op.shown.join('|').toStdString();
    }
}
