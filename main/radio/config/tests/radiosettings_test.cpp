#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "fakeconfigserver.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/heldkeys.h"
#include "main/core/widgets/itemchoice.h"
#include "main/logbook/logbookschema.h"
#include "main/radio/config/advanceddialogs.h"
#include "main/radio/config/antennagrids.h"
#include "main/radio/config/radiosettings.h"
#include "main/radio/config/tentecadvanced.h"
#include "testrigsetup.h"
#include "testsupport/combolist.h"
#include "testsupport/doubleclick.h"
#include "testsupport/focusedkey.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"
#include "testsupport/othercellbuttons.h"
#include "testsupport/tempfolder.h"

using namespace velorin;
using namespace velorin::radio::config;

namespace {

// The hooks as a test sets them; an empty one does nothing, and messages
// come up as boxes.
struct Form61On
{
    std::function<void(const QString &letter)> assignCurrentRig;
    std::function<int()> setUpRig;
    std::function<bool()> saveSettings;
    std::function<void()> clearRigFault;
    std::function<void()> reapplyKeying;
    std::function<void()> resetRotorPorts;
    QString myCall;
    std::function<QMessageBox::StandardButton(const QString &text, QMessageBox::StandardButtons)>
        message;
    QString antennasPath;
    std::function<void(const QString &topic)> showHelp;
    // The ports plugged in: shared with the window's copy, so a test plugs
    // one in while the window is open.
    std::shared_ptr<QStringList> serialPorts = std::make_shared<QStringList>(
        QStringList{QStringLiteral("COM1:"), QStringLiteral("COM3:")});
};

struct TestForm61Hooks final : TestRigSetUp<Form61Hooks, Form61On>
{
    void clearRigFault() override
    {
        if (on.clearRigFault)
            on.clearRigFault();
    }
    void reapplyKeying() override
    {
        if (on.reapplyKeying)
            on.reapplyKeying();
    }
    void resetRotorPorts() override
    {
        if (on.resetRotorPorts)
            on.resetRotorPorts();
    }
    QString myCall() override { return on.myCall; }
    QMessageBox::StandardButton message(QWidget *parent, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon icon) override
    {
        return on.message ? on.message(text, buttons)
                          : Form61Hooks::message(parent, text, buttons, icon);
    }
    QString antennasPath() override { return on.antennasPath; }
    void showHelp(const QString &topic) override
    {
        if (on.showHelp)
            on.showHelp(topic);
    }
    QStringList serialPorts() override { return *on.serialPorts; }
};

// Globals of a station with an Icom on COM3: as radio A, nothing else.
struct Station
{
    Station()
    {
        for (RigSetup &s : g.Rigs) {
            s.CurrentRig = QStringLiteral("none");
            s.RigPort = QStringLiteral("none");
            s.CWLine = QStringLiteral("dtr");
            s.CWSame = true;
            s.PTTDelay = 50;
            s.RigBaud = QStringLiteral("4800");
        }
        RigSetup &a = g.Rigs[0];
        a.CurrentRigManufacturer = 3;
        a.CurrentRig = QStringLiteral("IC7300");
        a.RigPort = QStringLiteral("COM3:");
        a.RigBaud = QStringLiteral("19200");
        WritableRig(g).sRadioLetter = QStringLiteral("A");
        g.RigRefreshFactor = QStringLiteral("1.0");
        g.CWWinKeyerC = QStringLiteral("K3");
        hooks.on.message = [this](const QString &text, QMessageBox::StandardButtons) {
            messages << text;
            return answer;
        };
        hooks.on.assignCurrentRig = [this](const QString &l) { calls << "assign " + l; };
        hooks.on.setUpRig = [this] {
            calls << "setup";
            return 1;
        };
        hooks.on.saveSettings = [this] {
            calls << "save";
            return true;
        };
        hooks.on.reapplyKeying = [this] { calls << "keying"; };
    }
    std::unique_ptr<Form61> open()
    {
        return std::make_unique<Form61>(g, server, QStringList{QStringLiteral("LPT1:")},
                                        std::make_unique<TestForm61Hooks>(hooks));
    }
    // Opened and shown.
    std::unique_ptr<Form61> openShown()
    {
        auto w = open();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    // Opened on `panel`, shown and active, as the operator meets it.
    std::unique_ptr<Form61> openActive(const QString &panel)
    {
        Form61::sShowThisPanel() = panel;
        auto w = open();
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    template <typename T> static T *find(Form61 &w, const char *name)
    {
        T *t = w.findChild<T *>(QLatin1String(name));
        EXPECT_NE(t, nullptr) << name;
        return t;
    }
    static QString visiblePage(Form61 &w)
    {
        for (QGroupBox *page : w.findChildren<QGroupBox *>())
            if (!page->isHidden())
                return page->title();
        return {};
    }

    Globals g;
    FakeConfigServer server;
    TestForm61Hooks hooks;
    QStringList messages, calls;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// The same station with an antenna database of its own.
struct AntennaStation : Station
{
    AntennaStation() { hooks.on.antennasPath = path; }
    velorin::testing::TempFolder folder;
    QString path = folder.file(QStringLiteral("Antennas.db"));
    bool created = CreateAntennas(path);
};

} // namespace

TEST(Form61, OpensOnTheRequestedPageAndFollowsTreeClicks)
{
    Station s;
    auto w = s.open();
    EXPECT_EQ(Station::visiblePage(*w), QStringLiteral("Radio A Radio"));
    EXPECT_TRUE(s.server.calls.isEmpty()) << s.server.calls.join(QLatin1Char(',')).toStdString();

    auto *tree = Station::find<QTreeWidget>(*w, "TreeV");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const auto click = [tree](QTreeWidgetItem *item) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    };
    QTreeWidgetItem *lpt = tree->findItems(QStringLiteral("LPT"), Qt::MatchExactly).value(0);
    ASSERT_NE(lpt, nullptr);
    click(lpt);
    EXPECT_EQ(Station::visiblePage(*w), QStringLiteral("LPT"));
    QTreeWidgetItem *all = tree->findItems(QStringLiteral("All Radios"), Qt::MatchExactly).value(0);
    click(all);
    EXPECT_EQ(Station::visiblePage(*w), QString());

    Form61::sShowThisPanel() = QStringLiteral("WinKeyer Outputs");
    auto again = s.open();
    EXPECT_EQ(Station::visiblePage(*again), QStringLiteral("WinKeyer Outputs"));
    EXPECT_EQ(Form61::sShowThisPanel(), QString());
}

// The middle and right buttons leave the tree's node on the page shown.
TEST(Form61, OnlyTheLeftButtonMovesThePageTree)
{
    Station s;
    auto w = s.open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto *tree = Station::find<QTreeWidget>(*w, "TreeV");
    ASSERT_EQ(Station::visiblePage(*w), QStringLiteral("Radio A Radio"));
    QTreeWidgetItem *lpt = tree->findItems(QStringLiteral("LPT"), Qt::MatchExactly).value(0);
    ASSERT_NE(lpt, nullptr);
    tree->scrollToItem(lpt);
    const QPoint at = tree->visualItemRect(lpt).center();
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        SCOPED_TRACE(int(button));
        velorin::testing::DoubleClick(tree->viewport(), button, at);
        EXPECT_EQ(Station::visiblePage(*w), QStringLiteral("Radio A Radio"));
        ASSERT_TRUE(tree->currentItem());
        EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toString(),
                  QStringLiteral("Radio A Radio"));
    }
}

// The arrow keys move through the tree as a click does: the page on show
// follows the node reached, and Help names that page's topic.
TEST(Form61, TheArrowKeysShowThePageOfTheNodeReached)
{
    Station s;
    QStringList topics;
    s.hooks.on.showHelp = [&topics](const QString &topic) { topics << topic; };
    auto w = s.open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto *tree = Station::find<QTreeWidget>(*w, "TreeV");
    tree->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->hasFocus(); }, 5000));
    ASSERT_EQ(Station::visiblePage(*w), QStringLiteral("Radio A Radio"));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toString(),
              QStringLiteral("Radio A Port"));
    EXPECT_EQ(Station::visiblePage(*w), QStringLiteral("Radio A Port"));
    // To the last node, "LPT": its page and its help topic.
    QTest::keyClick(tree, Qt::Key_End);
    EXPECT_EQ(Station::visiblePage(*w), QStringLiteral("LPT"));
    QTest::mouseClick(Station::find<QPushButton>(*w, "Button3"), Qt::LeftButton);
    ASSERT_EQ(topics.size(), 1);
    EXPECT_EQ(topics.value(0), QStringLiteral("::/LPT_Control.htm"));
}

// The tree as built, root by root: keys, texts and which roots are open;
// only the current radio's branch and "LPT" are expanded.
TEST(Form61, TheTreeNamesEveryPageInOrderWithItsOwnTexts)
{
    const char *const words[][2] = {{"Radio", "Radio"},
                                    {"Port", "Port"},
                                    {"Name", "Name"},
                                    {"CW", "CW"},
                                    {"S-meter", "S-meter"},
                                    {"PTT", "PTT"},
                                    {"Amplifier", "Amplifier/Pwr"}};
    for (const char *now : {"C", "Z"}) {
        QStringList expected;
        for (const char *radio : {"Radio A", "Radio B", "Radio C", "Radio D"}) {
            const QString name = QLatin1String(radio);
            expected << name + QStringLiteral("|") + name +
                            (name.endsWith(QLatin1String(now)) ? QStringLiteral("|open")
                                                               : QStringLiteral("|shut"));
            for (const auto &w : words)
                expected << QStringLiteral("  %1 %2|%3|shut")
                                .arg(name, QLatin1String(w[0]), QLatin1String(w[1]));
        }
        expected << "All Radios|All Radios|shut"
                 << "  All Radios Tuning|Tuning|shut"
                 << "  All Radios Polling|Polling|shut"
                 << "  All Radios Modes|Modes|shut"
                 << "Antennas|Antennas|shut"
                 << "  Ant/Rotor|Ant/Rotor|shut"
                 << "  PstRotator|PstRotator|shut"
                 << "WinKeyer|WinKeyer|shut"
                 << "  WinKeyer Settings|Settings|shut"
                 << "  WinKeyer Outputs|Keyer Outputs|shut"
                 << "LPT|LPT|open";
        Station s;
        WritableRig(s.g).sRadioLetter = QLatin1String(now);
        auto w = s.open();
        auto *tree = Station::find<QTreeWidget>(*w, "TreeV");
        QStringList built;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            built << QStringLiteral("%1%2|%3|%4")
                         .arg((*it)->parent() ? QStringLiteral("  ") : QString(),
                              (*it)->data(0, Qt::UserRole).toString(), (*it)->text(0),
                              (*it)->isExpanded() ? QStringLiteral("open")
                                                  : QStringLiteral("shut"));
        EXPECT_EQ(built, expected) << now;
        // Whatever the build selected, the window opens on radio A's page.
        ASSERT_NE(tree->currentItem(), nullptr) << now;
        EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toString(),
                  QStringLiteral("Radio A Radio"))
            << now;
        EXPECT_EQ(Station::visiblePage(*w), QStringLiteral("Radio A Radio")) << now;
    }
}

// The amplifier page: "Model" and the narrower "Power", filled from the
// record and stored as typed.
TEST(Form61, TheAmplifierPageShowsItsModelAndTheNarrowerPower)
{
    Station s;
    s.g.Rigs[3].CurrentAmplifier = QStringLiteral("none");
    s.g.Rigs[3].RigPower = QStringLiteral("5");
    auto w = s.open();
    auto *model = Station::find<QLineEdit>(*w, "Text60D");
    auto *power = Station::find<QLineEdit>(*w, "Text61D");
    EXPECT_EQ(model->text(), QStringLiteral("none"));
    EXPECT_EQ(power->text(), QStringLiteral("5"));
    EXPECT_EQ(Station::find<QLabel>(*w, "Label78D")->text(), QStringLiteral("Model"));
    EXPECT_EQ(Station::find<QLabel>(*w, "Label79D")->text(), QStringLiteral("Power"));
    w->ShowPanel(QStringLiteral("Radio D Amplifier"));
    w->show();
    EXPECT_LT(power->width(), model->width());
    model->setText(QString());
    power->setText(QStringLiteral("100 W pep"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.Rigs[3].CurrentAmplifier, QString());
    EXPECT_EQ(s.g.Rigs[3].RigPower, QStringLiteral("100 W pep"));
}

TEST(Form61, LogNameRequestsHelpToolTipsAndTheRestingTick)
{
    Station s;
    QStringList topics;
    s.hooks.on.showHelp = [&topics](const QString &topic) { topics << topic; };
    s.g.DisplayToolTips = false;
    {
        Form61::sShowThisPanel() = QStringLiteral("Radio B Log Name");
        auto w = s.open();
        EXPECT_TRUE(s.g.SettingsDialogOpen) << "the main tick rests meanwhile";
        EXPECT_EQ(Station::visiblePage(*w), QStringLiteral("Radio B Name"));
        EXPECT_TRUE(Station::find<QComboBox>(*w, "Combo2A")->toolTip().isEmpty());
        auto *tree = Station::find<QTreeWidget>(*w, "TreeV");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("WinKeyer Settings"))
                tree->setCurrentItem(*it);
        Station::find<QPushButton>(*w, "Button3")->click();
        // Help opens the page F1 opens for the node.
        EXPECT_EQ(topics, QStringList{"::/Configuring_Velorin.htm#winkeyer"});
        // A node current but not chosen, as the tree taking the focus makes
        // it, has no page: Help opens nothing.
        tree->clearSelection();
        Station::find<QPushButton>(*w, "Button3")->click();
        EXPECT_EQ(topics.size(), 1);
        w->reject();
        EXPECT_FALSE(s.g.SettingsDialogOpen);
    }
    s.g.DisplayToolTips = true;
    auto w = s.open();
    EXPECT_EQ(Station::find<QListWidget>(*w, "List3A")->toolTip(), QStringLiteral("Selected rig"));
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo2D")->toolTip(),
              QStringLiteral("Rig communications port"));
}

// A button the keyboard reached takes Enter as it takes Space; Enter in a
// box presses none.
TEST(Form61, EnterPressesTheFocusedButtonOnly)
{
    Station s;
    QStringList topics;
    s.hooks.on.showHelp = [&topics](const QString &topic) { topics << topic; };
    auto w = s.openActive(QStringLiteral("Radio A Name"));
    EXPECT_TRUE(velorin::testing::PressAtFocus(Station::find<QLineEdit>(*w, "Text5")));
    EXPECT_TRUE(w->isVisible()) << "Enter in the name box";
    EXPECT_TRUE(s.calls.isEmpty()) << s.calls.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(velorin::testing::PressAtFocus(Station::find<QPushButton>(*w, "Button3")));
    EXPECT_EQ(topics.size(), 1) << "Help";
    EXPECT_TRUE(velorin::testing::PressAtFocus(Station::find<QPushButton>(*w, "Button2")));
    EXPECT_EQ(w->result(), int(QDialog::Accepted)) << "OK";
    EXPECT_TRUE(s.calls.contains(QStringLiteral("save")));

    auto again = s.openActive(QStringLiteral("Radio A Name"));
    EXPECT_TRUE(velorin::testing::PressAtFocus(Station::find<QPushButton>(*again, "Button1")));
    EXPECT_FALSE(again->isVisible()) << "Cancel";
    EXPECT_EQ(again->result(), int(QDialog::Rejected));
}

TEST(Form61, ModelChoiceKeepsCatalogueValuesUntilOk)
{
    Station s;
    {
        auto w = s.open();
        auto *maker = Station::find<QListWidget>(*w, "List4A");
        auto *model = Station::find<QListWidget>(*w, "List3A");
        EXPECT_EQ(model->currentItem()->text(), QStringLiteral("IC7300"));
        maker->setCurrentRow(1); // Yaesu
        model->setCurrentRow(2); // FTdx5000
        EXPECT_TRUE(Station::find<QPushButton>(*w, "Button6")->isEnabled());
        w->reject();
    }
    EXPECT_EQ(s.g.Rigs[0].RigBaud, QStringLiteral("19200")) << "Cancel keeps the record";
    EXPECT_EQ(s.g.Rigs[0].CurrentRig, QStringLiteral("IC7300"));
    EXPECT_EQ(s.calls, QStringList{"keying"});

    s.calls.clear();
    auto w = s.open();
    Station::find<QListWidget>(*w, "List4A")->setCurrentRow(1);
    Station::find<QListWidget>(*w, "List3A")->setCurrentRow(2);
    // A manufacturer without the saved model resets the port first.
    auto *portA = Station::find<QComboBox>(*w, "Combo2A");
    EXPECT_EQ(portA->currentText(), QStringLiteral("none"));
    portA->setCurrentIndex(portA->findText(QStringLiteral("COM3:")));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    const RigSetup &a = s.g.Rigs[0];
    EXPECT_EQ(a.CurrentRig, QStringLiteral("FTdx5000"));
    EXPECT_EQ(a.CurrentRigManufacturer, 1);
    EXPECT_EQ(a.RigBaud, QStringLiteral("1200"));
    EXPECT_EQ(a.RigParity, QStringLiteral("E"));
    EXPECT_EQ(a.RigPort, QStringLiteral("COM3:"));
    EXPECT_EQ(s.calls, (QStringList{"assign A", "setup", "save", "keying"}));
}

// A click on a manufacturer selects its model once, and that one selection
// is one model choice: the catalogue is asked once and the port lists are
// rebuilt once, whether the saved model or "none" is selected.
TEST(Form61, AManufacturerClickMakesOneModelChoice)
{
    const struct
    {
        int maker;
        const char *model;
        int asked, rebuilds;
    } cases[] = {{3, "IC7300", 1, 0}, {1, "none", 0, 1}, {0, "none", 0, 1}};
    for (const auto &c : cases) {
        Station s;
        s.g.Rigs[0].CurrentRigManufacturer = 4; // Elecraft, without the saved model
        auto w = s.open();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        auto *maker = Station::find<QListWidget>(*w, "List4A");
        auto *model = Station::find<QListWidget>(*w, "List3A");
        ASSERT_EQ(model->currentItem()->text(), QStringLiteral("none"));
        // A rebuild of the port lists empties radio A's list first.
        int rebuilds = 0;
        QObject::connect(Station::find<QComboBox>(*w, "Combo2A")->model(),
                         &QAbstractItemModel::rowsRemoved, [&] { ++rebuilds; });
        const int askedBefore = s.server.arrayPosAsked;
        const QRect rect = maker->visualItemRect(maker->item(c.maker));
        QTest::mouseClick(maker->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_EQ(maker->currentRow(), c.maker);
        EXPECT_EQ(model->currentItem()->text(), QLatin1String(c.model)) << c.maker;
        EXPECT_EQ(s.server.arrayPosAsked - askedBefore, c.asked) << c.maker;
        EXPECT_EQ(rebuilds, c.rebuilds) << c.maker;
    }
}

// A click on the model or the manufacturer already chosen chooses the model
// again: the catalogue's serial values replace the record's on OK.
TEST(Form61, ClickingTheChosenModelOrMakerAgainTakesTheCatalogueValues)
{
    for (const char *list : {"List3A", "List4A"}) {
        SCOPED_TRACE(list);
        Station s;
        auto w = s.openShown();
        ASSERT_TRUE(w->isVisible());
        auto *view = Station::find<QListWidget>(*w, list);
        const int chosen = view->currentRow();
        ASSERT_GT(chosen, 0);
        const int askedBefore = s.server.arrayPosAsked;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualItemRect(view->item(chosen)).center());
        ASSERT_EQ(view->currentRow(), chosen);
        EXPECT_EQ(s.server.arrayPosAsked - askedBefore, 1) << "one model choice";
        Station::find<QPushButton>(*w, "Button2")->click();
        ASSERT_EQ(w->result(), QDialog::Accepted)
            << s.messages.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(s.g.Rigs[0].CurrentRig, QStringLiteral("IC7300"));
        EXPECT_EQ(s.g.Rigs[0].RigBaud, QStringLiteral("3100"));
        EXPECT_EQ(s.g.Rigs[0].RigPort, QStringLiteral("COM3:"));
    }
}

// The middle and right buttons move neither list: OK stores the model and
// manufacturer chosen, not an entry pressed without its choice.
TEST(Form61, OnlyTheLeftButtonMovesTheModelOrManufacturer)
{
    for (const char *list : {"List3A", "List4A"})
        for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
            SCOPED_TRACE(std::string(list) + ' ' + std::to_string(int(button)));
            Station s;
            auto w = s.openShown();
            ASSERT_TRUE(w->isVisible());
            auto *view = Station::find<QListWidget>(*w, list);
            const int chosen = view->currentRow();
            ASSERT_GT(chosen, 0);
            const QPoint other = view->visualItemRect(view->item(chosen == 1 ? 2 : 1)).center();
            velorin::testing::DoubleClick(view->viewport(), button, other);
            EXPECT_EQ(view->currentRow(), chosen);
            Station::find<QPushButton>(*w, "Button2")->click();
            ASSERT_EQ(w->result(), QDialog::Accepted)
                << s.messages.join(QLatin1Char(',')).toStdString();
            EXPECT_EQ(s.g.Rigs[0].CurrentRig, QStringLiteral("IC7300"));
            EXPECT_EQ(s.g.Rigs[0].CurrentRigManufacturer, 3);
        }
}

// A saved model in other letter case (a hand-edited settings file) is
// still the operator's choice: it shows, and OK stores the catalogue's
// spelling instead of "none".
TEST(Form61, ASavedModelInOtherLetterCaseIsKeptOnOk)
{
    for (const char *saved : {"ic7300", "IC7300", "Ic7300"}) {
        SCOPED_TRACE(saved);
        Station s;
        s.g.Rigs[0].CurrentRig = QLatin1String(saved);
        auto w = s.open();
        EXPECT_EQ(Station::find<QListWidget>(*w, "List4A")->currentItem()->text(),
                  QStringLiteral("Icom"));
        EXPECT_EQ(Station::find<QListWidget>(*w, "List3A")->currentItem()->text(),
                  QStringLiteral("IC7300"));
        Station::find<QPushButton>(*w, "Button2")->click();
        ASSERT_EQ(w->result(), QDialog::Accepted)
            << s.messages.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(s.g.Rigs[0].CurrentRig, QStringLiteral("IC7300"));
        EXPECT_EQ(s.g.Rigs[0].RigPort, QStringLiteral("COM3:"));
    }
}

TEST(Form61, OkRefusesConflictsAndCutsLongNames)
{
    Station s;
    auto w = s.open();
    auto *portB = Station::find<QComboBox>(*w, "Combo2B");
    portB->setCurrentIndex(portB->findText(QStringLiteral("COM3: used")));
    ASSERT_EQ(portB->currentText(), QStringLiteral("COM3: used"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.messages, QStringList{"Port conflict, please check Rig B."});
    EXPECT_TRUE(s.calls.isEmpty());
    EXPECT_EQ(s.g.Rigs[1].RigPort, QStringLiteral("none"));

    // Two Icoms may share a port once the operator agrees.
    s.messages.clear();
    auto *makerB = Station::find<QListWidget>(*w, "List4B");
    makerB->setCurrentRow(3);
    Station::find<QListWidget>(*w, "List3B")->setCurrentRow(2);
    portB->setEnabled(true);
    portB->setCurrentIndex(portB->findText(QStringLiteral("COM3: used")));
    Station::find<QLineEdit>(*w, "Text6")->setText(QStringLiteral("Second radio in the shack"));
    Station::find<QLineEdit>(*w, "Text53B")->setText(QStringLiteral("612.5"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.messages,
              (QStringList{"Velorin has detected two or more Icom rigs sharing one port.",
                           "Rig B name shortened to 20 characters."}));
    EXPECT_EQ(s.g.Rigs[1].RigName, QStringLiteral("Second radio in the "));
    EXPECT_EQ(s.g.Rigs[1].RigPort, QStringLiteral("COM3: used"));
    EXPECT_EQ(s.g.Rigs[1].CWPassivePitch, 612);
}

// Picking a port and moving on rebuilds all four lists from the ports there
// are now: the other radios' lists mark the new port " used" and free the
// old one.
TEST(Form61, APickedPortMovesTheUsedMarksOfEveryListAndListsThePortsAgain)
{
    Station s;
    Form61::sShowThisPanel() = QStringLiteral("Radio A Port");
    auto w = s.open();
    ASSERT_EQ(Station::visiblePage(*w), QStringLiteral("Radio A Port"));
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto *portA = Station::find<QComboBox>(*w, "Combo2A");
    auto *portB = Station::find<QComboBox>(*w, "Combo2B");
    auto *portC = Station::find<QComboBox>(*w, "Combo2C");
    ASSERT_GE(portB->findText(QStringLiteral("COM3: used")), 0);
    portA->setFocus();
    ASSERT_TRUE(portA->hasFocus());
    const int com1 = portA->findText(QStringLiteral("COM1:"));
    ASSERT_GE(com1, 0);
    portA->setCurrentIndex(com1);
    emit portA->activated(com1);
    // Not yet: the choice is taken when the list loses the focus.
    EXPECT_GE(portB->findText(QStringLiteral("COM3: used")), 0);
    // An adapter plugged in while the window is open shows at the rebuild.
    *s.hooks.on.serialPorts << QStringLiteral("COM7:");
    EXPECT_LT(portB->findText(QStringLiteral("COM7:")), 0);
    Station::find<QTreeWidget>(*w, "TreeV")->setFocus();
    ASSERT_FALSE(portA->hasFocus());
    for (QComboBox *list : {portA, portB, portC})
        EXPECT_GE(list->findText(QStringLiteral("COM7:")), 0) << list->objectName().toStdString();
    for (QComboBox *other : {portB, portC}) {
        EXPECT_GE(other->findText(QStringLiteral("COM1: used")), 0);
        EXPECT_GE(other->findText(QStringLiteral("COM3:"), Qt::MatchExactly), 0);
        EXPECT_LT(other->findText(QStringLiteral("COM3: used")), 0);
    }
    EXPECT_EQ(portA->currentText(), QStringLiteral("COM1:"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.Rigs[0].RigPort, QStringLiteral("COM1:"));
}

// Leaving a port list without a new choice lists the ports again as well.
TEST(Form61, LeavingAPortListUnchangedListsThePortsAgain)
{
    Station s;
    auto w = s.openActive(QStringLiteral("Radio A Port"));
    auto *portA = Station::find<QComboBox>(*w, "Combo2A");
    const QString chosen = portA->currentText();
    portA->setFocus();
    ASSERT_TRUE(portA->hasFocus());
    *s.hooks.on.serialPorts << QStringLiteral("COM7:");
    Station::find<QTreeWidget>(*w, "TreeV")->setFocus();
    ASSERT_FALSE(portA->hasFocus());
    for (const char *name : {"Combo2A", "Combo2B", "Combo2C", "Combo2D"})
        EXPECT_GE(Station::find<QComboBox>(*w, name)->findText(QStringLiteral("COM7:")), 0) << name;
    EXPECT_EQ(portA->currentText(), chosen);
}

// Picked from the keyboard, "Remote IP" shows the address boxes in place of
// the Advanced button, and any other port hides them again; what was typed
// in them is stored on OK all the same.
TEST(Form61, RemoteIpShowsTheAddressBoxesAndOkStoresThemEvenHidden)
{
    Station s;
    auto w = s.openActive(QStringLiteral("Radio A Port"));
    auto *portA = Station::find<QComboBox>(*w, "Combo2A");
    auto *ip = Station::find<QLineEdit>(*w, "Text1");
    auto *ipPort = Station::find<QLineEdit>(*w, "Text2");
    auto *advanced = Station::find<QPushButton>(*w, "Button6");
    ASSERT_FALSE(ip->isVisible());
    ASSERT_TRUE(advanced->isVisible());
    portA->setFocus();
    QTest::keyClick(portA, Qt::Key_End);
    ASSERT_EQ(portA->currentText(), QStringLiteral("Remote IP"));
    EXPECT_TRUE(ip->isVisible());
    EXPECT_TRUE(ipPort->isVisible());
    EXPECT_FALSE(advanced->isVisible());
    ip->setText(QStringLiteral("192.168.1.20"));
    ipPort->setText(QStringLiteral("not a port"));
    portA->setFocus();
    QTest::keyClick(portA, Qt::Key_Home);
    QTest::keyClick(portA, Qt::Key_Down);
    ASSERT_EQ(portA->currentText(), QStringLiteral("COM1:"));
    EXPECT_FALSE(ip->isVisible());
    EXPECT_FALSE(ipPort->isVisible());
    EXPECT_TRUE(advanced->isVisible());
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.Rigs[0].RigPort, QStringLiteral("COM1:"));
    EXPECT_EQ(s.g.RadioIPA, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(s.g.RadioPortA, QStringLiteral("not a port"));
}

// A second Icom that takes the first one's port marks it used in its own
// list only: the first radio keeps its port, plain, when the lists are
// built again.
TEST(Form61, ASharedIcomPortStaysTheFirstRadiosAfterTheListsAreRebuilt)
{
    Station s;
    RigSetup &c = s.g.Rigs[2];
    c.CurrentRigManufacturer = 3;
    c.CurrentRig = QStringLiteral("IC7300");
    auto w = s.openActive(QStringLiteral("Radio C Port"));
    auto *portA = Station::find<QComboBox>(*w, "Combo2A");
    auto *portC = Station::find<QComboBox>(*w, "Combo2C");
    portC->setFocus();
    ASSERT_TRUE(portC->hasFocus());
    const int shared = portC->findText(QStringLiteral("COM3: used"));
    ASSERT_GE(shared, 0);
    portC->setCurrentIndex(shared);
    emit portC->activated(shared);
    Station::find<QTreeWidget>(*w, "TreeV")->setFocus();
    ASSERT_FALSE(portC->hasFocus());
    EXPECT_EQ(portA->currentText(), QStringLiteral("COM3:"));
    EXPECT_EQ(portC->currentText(), QStringLiteral("COM3: used"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.messages,
              QStringList{"Velorin has detected two or more Icom rigs sharing one port."});
    EXPECT_EQ(s.g.Rigs[0].RigPort, QStringLiteral("COM3:"));
    EXPECT_EQ(s.g.Rigs[2].RigPort, QStringLiteral("COM3: used"));
}

// A pitch or delay box without a number reads as 0 on OK, with no message;
// the pitch then shows as 600 at the next opening.
TEST(Form61, NumberBoxesWithoutANumberAreStoredAsZero)
{
    const struct
    {
        const char *box;
        qint16 RigSetup::*field;
        int radio;
    } cases[] = {{"Text53A", &RigSetup::CWPassivePitch, 0},
                 {"Text66C", &RigSetup::PTTDelay, 2},
                 {"Text53D", &RigSetup::CWPassivePitch, 3}};
    for (const auto &c : cases) {
        for (const char *typed : {"fast", ""}) {
            Station s;
            auto w = s.open();
            Station::find<QLineEdit>(*w, c.box)->setText(QLatin1String(typed));
            Station::find<QPushButton>(*w, "Button2")->click();
            EXPECT_TRUE(s.messages.isEmpty()) << c.box << typed;
            EXPECT_EQ(w->result(), QDialog::Accepted) << c.box << typed;
            EXPECT_EQ(s.g.Rigs[c.radio].*c.field, 0) << c.box << typed;
            EXPECT_TRUE(s.calls.contains(QStringLiteral("save"))) << c.box << typed;
        }
    }
    Station s;
    s.g.Rigs[0].CWPassivePitch = 0;
    auto w = s.open();
    EXPECT_EQ(Station::find<QLineEdit>(*w, "Text53A")->text(), QStringLiteral("600"));
}

// The refresh factor is taken as typed inside its range and as 1 outside it or
// without a number, with no message.
TEST(Form61, RefreshFactorOutsideItsRangeOrNotANumberIsStoredAsOne)
{
    const struct
    {
        const char *typed, *stored;
    } cases[] = {{"0.5", "0.5"}, {"100.5", "100.5"}, {"100", "100"}, {"50", "50"}, {"0.49", "1"},
                 {"101", "1"},   {"0", "1"},         {"abc", "1"},   {"", "1"}};
    for (const auto &c : cases) {
        Station s;
        auto w = s.open();
        Station::find<QLineEdit>(*w, "Text8")->setText(QLatin1String(c.typed));
        Station::find<QPushButton>(*w, "Button2")->click();
        EXPECT_TRUE(s.messages.isEmpty()) << c.typed;
        EXPECT_EQ(w->result(), QDialog::Accepted) << c.typed;
        EXPECT_EQ(s.g.RigRefreshFactor, QLatin1String(c.stored)) << c.typed;
    }
}

// The dual-receiver box can be changed only for a radio with a second
// receiver; it shows and keeps the stored choice either way.
TEST(Form61, DualReceiverBoxFollowsTheServersRadio)
{
    for (const bool dual : {false, true}) {
        Station s;
        s.server.dualRx = dual;
        s.g.EnableDualReceiver = true;
        auto w = s.open();
        auto *box = Station::find<QCheckBox>(*w, "Check4");
        EXPECT_EQ(box->isEnabled(), dual);
        EXPECT_TRUE(box->isChecked());
        Station::find<QPushButton>(*w, "Button2")->click();
        EXPECT_TRUE(s.g.EnableDualReceiver);
    }
}

// The CW-R box shows the stored choice by its number, as the radio's set-up
// reads it, and OK writes it before the other pages are saved.
TEST(Form61, CwReverseBoxShowsTheStoredNumberAndOkWritesItFirst)
{
    const struct
    {
        const char *stored; // nullptr: never stored
        bool ticked;
    } cases[] = {{nullptr, false}, {"0", false},  {"1", true},  {" 1", true},
                 {"1 ", true},     {"1.0", true}, {"2", false}, {"abc", false}};
    for (const auto &c : cases) {
        velorin::testing::TempFolder folder;
        Station s;
        s.g.Settings =
            std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        SettingsStore &store = *s.g.Settings;
        const QString section = QStringLiteral("Settings"), key = QStringLiteral("CWisCWR");
        if (c.stored)
            store.save(section, key, QLatin1String(c.stored));
        QString storedAtSave;
        s.hooks.on.saveSettings = [&] {
            storedAtSave = store.get(section, key);
            return true;
        };
        auto w = s.open();
        auto *box = Station::find<QCheckBox>(*w, "CheckBox");
        EXPECT_EQ(box->isChecked(), c.ticked) << c.stored;
        Station::find<QPushButton>(*w, "Button2")->click();
        EXPECT_EQ(storedAtSave, c.ticked ? QStringLiteral("1") : QStringLiteral("0")) << c.stored;
    }
}

TEST(Form61, EachRadioKeepsItsOwnKeyerAndTheBandRelayIsStoredBeforeSetUp)
{
    Station s;
    WritableRig(s.g).sRadioLetter = QStringLiteral("C");
    QString relayAtSetUp, keyerAtSetUp;
    s.hooks.on.setUpRig = [&] {
        relayAtSetUp = s.g.LPTControlParms;
        keyerAtSetUp = s.g.Link.cwWinKeyer();
        return 1;
    };
    auto w = s.open();
    EXPECT_EQ(Station::find<QComboBox>(*w, "Keyer3")->currentText(),
              QStringLiteral("K3/KX3 via CAT"));
    EXPECT_FALSE(Station::find<QRadioButton>(*w, "Option6C")->isEnabled());
    auto *keyerD = Station::find<QComboBox>(*w, "Keyer4");
    keyerD->setCurrentIndex(1);
    Station::find<QRadioButton>(*w, "Option2")->setChecked(true);
    Form61::SelectComboText(Station::find<QComboBox>(*w, "Combo1"), QStringLiteral("lpt1:"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.CWWinKeyerC, QStringLiteral("K3"));
    EXPECT_EQ(s.g.CWWinKeyerD, QStringLiteral("K3"));
    EXPECT_EQ(s.g.CWWinKeyerB, QString());
    EXPECT_EQ(s.g.LPTControlParms, QStringLiteral("ON|1|LPT1:"));
    EXPECT_EQ(relayAtSetUp, QStringLiteral("ON|1|LPT1:"));
    EXPECT_EQ(keyerAtSetUp, QStringLiteral("K3"));
    EXPECT_TRUE(s.server.calls.contains(QStringLiteral("ControlParallelInit LPT1:")));
}

// The LPT page's Set Relay switches the chosen band at once and stores nothing;
// without a port or a protocol it says what is missing.
TEST(Form61, SetRelayTestsTheChosenBandAndStoresNothing)
{
    Station s;
    s.g.LPTControlParms = QStringLiteral("OFF|1|LPT1:");
    auto w = s.open();
    auto *port = Station::find<QComboBox>(*w, "Combo1");
    auto *setRelay = Station::find<QPushButton>(*w, "Button4");
    auto *bands = Station::find<QListWidget>(*w, "List1");
    EXPECT_EQ(port->currentText(), QStringLiteral("LPT1:"));
    EXPECT_EQ(Station::find<QLabel>(*w, "Label7")->text(), QStringLiteral("Port"));
    EXPECT_TRUE(Station::find<QRadioButton>(*w, "Option1")->isChecked());
    EXPECT_EQ(bands->currentItem()->text(), QStringLiteral("160M"));

    setRelay->click();
    port->setCurrentText(QStringLiteral("none"));
    setRelay->click();
    EXPECT_EQ(s.messages, (QStringList{"Please select a control protocol.",
                                       "Please select a parallel port to control."}));
    EXPECT_FALSE(s.server.calls.contains(QStringLiteral("ControlParallelInit LPT1:")));

    port->setCurrentText(QStringLiteral("LPT1:"));
    Station::find<QRadioButton>(*w, "Option2")->setChecked(true);
    bands->setCurrentItem(bands->findItems(QStringLiteral("20M"), Qt::MatchExactly).value(0));
    s.server.calls.clear();
    setRelay->click();
    EXPECT_EQ(s.server.calls, (QStringList{"ControlParallelInit LPT1:", "SetBandRelay 20M 1"}));
    Station::find<QPushButton>(*w, "Button1")->click();
    EXPECT_EQ(s.g.LPTControlParms, QStringLiteral("OFF|1|LPT1:"));

    // The port is what follows the last bar, also one the list lacks.
    s.g.LPTControlParms = QStringLiteral("ON|1|LPT2:");
    auto typed = s.open();
    EXPECT_EQ(Station::find<QComboBox>(*typed, "Combo1")->currentText(), QStringLiteral("LPT2:"));
    EXPECT_TRUE(Station::find<QRadioButton>(*typed, "Option2")->isChecked());
    s.g.LPTControlParms = QStringLiteral("OFF");
    auto bare = s.open();
    EXPECT_EQ(Station::find<QComboBox>(*bare, "Combo1")->currentText(), QString());
    EXPECT_TRUE(Station::find<QRadioButton>(*bare, "Option1")->isChecked());
}

TEST(Form61, QuorvaneRadiosShowOnlyTheirNetworkAddress)
{
    Station s;
    s.g.Rigs[1].CurrentRigManufacturer = 11;
    s.g.Rigs[1].CurrentRig = QStringLiteral("Velorin VP");
    auto w = s.open();
    EXPECT_TRUE(Station::find<QComboBox>(*w, "Combo2B")->isHidden());
    EXPECT_TRUE(Station::find<QPushButton>(*w, "Command3B")->isHidden());
    EXPECT_FALSE(Station::find<QLineEdit>(*w, "Text1B")->isHidden());
    w->ShowPanel(QStringLiteral("Radio B PTT"));
    EXPECT_EQ(Station::visiblePage(*w), QString());
    w->ShowPanel(QStringLiteral("Radio A PTT"));
    EXPECT_EQ(Station::visiblePage(*w), QStringLiteral("Radio A PTT"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.Rigs[1].RigPort, QStringLiteral("Remote IP"));
    EXPECT_EQ(s.g.Rigs[1].RigName, QStringLiteral("Remote B"));
}

TEST(Form61, WinKeyerTextRoundTrip)
{
    Station s;
    s.g.CWWinKeyerA = QStringLiteral(
        "ON=1;MinWPM=12abc;Weight=55;Ratio=95;Mode=Ultimatic;Hang=1.3;Swap=1;Output=4;Tone=666;");
    s.g.Rigs[0].CWSame = false;
    s.g.Rigs[0].CWPort = QStringLiteral("COM1:");
    auto w = s.open();
    EXPECT_EQ(Station::find<QComboBox>(*w, "Keyer1")->currentText(), QStringLiteral("WinKeyer"));
    EXPECT_TRUE(Station::find<QGroupBox>(*w, "WinKeyer Outputs")->isEnabled());
    EXPECT_TRUE(Station::find<QRadioButton>(*w, "Option9")->isChecked());
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.CWWinKeyerA,
              QStringLiteral("ON=1;MinWPM=12;Weight=55;Ratio=33;Mode=Ultimatic;Hang=1.3;Swap=1;"
                             "Output=4;Tone=666;"));
    EXPECT_EQ(s.g.Link.cwWinKeyer(), s.g.CWWinKeyerA);
    EXPECT_TRUE(s.server.calls.contains(QStringLiteral("CWSerialInit COM1: 1200")));
    EXPECT_TRUE(s.server.calls.contains(QStringLiteral("SetCWWinKeyer ") + s.g.CWWinKeyerA));
}

// A wheel turned over the weight or ratio slider while the operator is in
// another box leaves the keyer's values as they were; the slider in focus
// still steps.
TEST(Form61, WheelOverWinKeyerSliderOutOfFocusKeepsItsValue)
{
    ComboBoxesPickOnlyOnPurpose(QCoreApplication::instance());
    Station s;
    s.g.CWWinKeyerA = QStringLiteral(
        "ON=1;MinWPM=10;Weight=55;Ratio=40;Mode=Iambic B;Hang=1.0;Swap=0;Output=1;Tone=800;");
    auto w = s.openActive(QStringLiteral("WinKeyer Settings"));
    auto *minWpm = Station::find<QLineEdit>(*w, "Text7");
    ASSERT_NE(minWpm, nullptr);
    minWpm->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([minWpm] { return minWpm->hasFocus(); }, 5000));
    for (const char *name : {"Slider1", "Slider2"}) {
        auto *slider = Station::find<QSlider>(*w, name);
        ASSERT_NE(slider, nullptr) << name;
        ASSERT_TRUE(slider->isVisible()) << name;
        velorin::testing::TurnTheWheelOver(slider);
        EXPECT_FALSE(slider->hasFocus()) << name;
    }
    EXPECT_EQ(Station::find<QSlider>(*w, "Slider1")->value(), 55);
    EXPECT_EQ(Station::find<QSlider>(*w, "Slider2")->value(), 40);

    auto *ratio = Station::find<QSlider>(*w, "Slider2");
    ratio->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([ratio] { return ratio->hasFocus(); }, 5000));
    velorin::testing::TurnTheWheelOver(ratio);
    EXPECT_NE(ratio->value(), 40);
    ratio->setValue(40);

    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.CWWinKeyerA,
              QStringLiteral("ON=1;MinWPM=10;Weight=55;Ratio=40;Mode=Iambic B;Hang=1.0;Swap=0;"
                             "Output=1;Tone=800;"));
}

namespace {

// Types `typed` into the list `box` on `panel` as the operator does, ends
// with Return and presses OK.
void TypeIntoListAndPressOk(Station &s, const char *panel, const char *box, const char *typed)
{
    auto w = s.openActive(QLatin1String(panel));
    auto *list = Station::find<QComboBox>(*w, box);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isEnabled()) << box;
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, 5000)) << box;
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), QLatin1String(typed));
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    Station::find<QPushButton>(*w, "Button2")->click();
}

} // namespace

// The window's typed lists take what the operator types as typed: no list
// item that the typed text begins ("400" of "4000", "1" of "1.0", "w" of
// "WinKeyer", "COM" of "COM1:") takes its place, also when Return ends it.
TEST(Form61, TypedListTextsAreStoredAsTyped)
{
    const auto winKeyer = [](const Station &s) { return s.g.CWWinKeyerA; };
    // The design values with one pair as typed.
    const auto pages = [](const char *name, const char *value) {
        QString text = QStringLiteral(
            "ON=1;MinWPM=10;Weight=10;Ratio=33;Mode=Iambic A;Hang=1.0;Swap=0;Output=0;Tone=800;");
        const QString key = u';' + QLatin1String(name) + u'=';
        const qsizetype at = text.indexOf(key) + key.size();
        return text.replace(at, text.indexOf(u';', at) - at, QLatin1String(value));
    };
    const struct
    {
        const char *panel, *box, *typed;
        std::function<QString(const Station &)> stored;
        QString expected;
    } cases[] = {
        {"WinKeyer Outputs", "Combo2", "400", winKeyer, pages("Tone", "400")},
        {"WinKeyer Settings", "Combo3", "Iambic", winKeyer, pages("Mode", "Iambic")},
        {"WinKeyer Settings", "Combo3", "bug", winKeyer, pages("Mode", "bug")},
        {"WinKeyer Settings", "Combo4", "1", winKeyer, pages("Hang", "1")},
        {"Radio A CW", "Keyer1", "w", winKeyer, QString()},
        {"Radio A PTT", "Combo15A", "COM", [](const Station &s) { return s.g.Rigs[0].PTTDTRPort; },
         QStringLiteral("COM")},
        {"LPT", "Combo1", "LPT", [](const Station &s) { return s.g.LPTControlParms; },
         QStringLiteral("OFF|1|LPT")},
    };
    for (const auto &c : cases) {
        Station s;
        // Radio A keys a WinKeyer unless its keyer list is the one typed
        // into, and sends PTT by RTS, so its port list is open.
        if (QLatin1String(c.box) != QLatin1String("Keyer1"))
            s.g.CWWinKeyerA = QStringLiteral("ON=1;");
        s.g.Rigs[0].PTTControl = 3;
        s.g.LPTControlParms = QStringLiteral("OFF|1|none");
        TypeIntoListAndPressOk(s, c.panel, c.box, c.typed);
        EXPECT_EQ(c.stored(s), c.expected) << c.box << " " << c.typed;
    }
}

// Without a WinKeyer text the pages show their design values, each with its
// named caption.
TEST(Form61, WinKeyerPagesShowTheirDesignValuesAndCaptions)
{
    Station s;
    s.g.Link.setCwWinKeyer(QStringLiteral("K3"));
    auto w = s.open();
    EXPECT_EQ(Station::find<QLineEdit>(*w, "Text7")->text(), QStringLiteral("10"));
    EXPECT_TRUE(Station::find<QRadioButton>(*w, "Option8")->isChecked());
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo3")->currentText(), QStringLiteral("Iambic A"));
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo4")->currentText(), QStringLiteral("1.0"));
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo2")->currentText(), QStringLiteral("800"));
    const struct
    {
        const char *name, *text;
    } labels[] = {{"Label8", "Speed Pot Minimum WPM"},
                  {"Label20", "Weight"},
                  {"Label21", "Ratio"},
                  {"Label9", "Paddle Mode"},
                  {"Label23", "Paddle Hang (Words)"},
                  {"Label22", "Sidetone (Hz)"}};
    for (const auto &l : labels) {
        const auto *label = Station::find<QLabel>(*w, l.name);
        ASSERT_NE(label, nullptr) << l.name;
        EXPECT_EQ(label->text(), QLatin1String(l.text)) << l.name;
    }
}

// Radio A keyed by the program on a parallel port: its line buttons stay
// off after the load, as the port's own choice leaves them.
TEST(Form61, AParallelKeyingPortOfRadioALeavesItsLineButtonsOff)
{
    Station s;
    s.g.Rigs[0].CWSame = false;
    s.g.Rigs[0].CWPort = QStringLiteral("LPT1:");
    auto w = s.open();
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo10A")->currentText(), QStringLiteral("LPT1:"));
    EXPECT_FALSE(Station::find<QRadioButton>(*w, "Option6A")->isEnabled());
    EXPECT_FALSE(Station::find<QRadioButton>(*w, "Option7A")->isEnabled());
}

// A keying port chosen for radio A counts only while the program keys it;
// the other radios open a chosen COM port at once.
TEST(Form61, KeyingPortChoiceOfAWinKeyerRadioCallsNothing)
{
    Station s;
    s.g.CWWinKeyerA = QStringLiteral("ON=1;MinWPM=10;");
    auto w = s.open();
    s.server.calls.clear();
    for (const char *radio : {"A", "B"}) {
        auto *port = Station::find<QComboBox>(*w, (QByteArray("Combo10") + radio).constData());
        const int com1 = port->findText(QStringLiteral("COM1:"));
        ASSERT_GE(com1, 0) << radio;
        port->setCurrentIndex(com1);
        emit port->activated(com1);
    }
    EXPECT_FALSE(Station::find<QRadioButton>(*w, "Option6A")->isEnabled());
    EXPECT_TRUE(Station::find<QRadioButton>(*w, "Option6B")->isEnabled());
    EXPECT_EQ(s.server.calls, QStringList{QStringLiteral("CWSerialInit COM1: 4800")});
}

// The test button keys the radio while it is held; every road that ends the
// hold unkeys it, not only the button's own release.
TEST(Form61, EveryRoadThatEndsATestPressUnkeysTheRadio)
{
    const auto button = [](Form61 &w) { return Station::find<QPushButton>(w, "Command2A"); };
    const auto mouseDown = [&](Form61 &w) { QTest::mousePress(button(w), Qt::LeftButton); };
    const auto spaceDown = [&](Form61 &w) { QTest::keyPress(button(w), Qt::Key_Space); };
    const struct
    {
        const char *road;
        std::function<void(Form61 &)> press, end;
    } cases[] = {
        {"mouse released on the button", mouseDown,
         [&](Form61 &w) { QTest::mouseRelease(button(w), Qt::LeftButton); }},
        {"mouse released outside the button", mouseDown,
         [&](Form61 &w) { QTest::mouseRelease(button(w), Qt::LeftButton, {}, QPoint(-30, -30)); }},
        {"space released", spaceDown,
         [&](Form61 &w) { QTest::keyRelease(button(w), Qt::Key_Space); }},
        {"another key released", spaceDown,
         [&](Form61 &w) { QTest::keyRelease(button(w), Qt::Key_A); }},
        {"another key released during a mouse press", mouseDown,
         [&](Form61 &w) { QTest::keyRelease(button(w), Qt::Key_Shift); }},
        {"focus taken by another control", mouseDown,
         [&](Form61 &w) { Station::find<QTreeWidget>(w, "TreeV")->setFocus(); }},
        {"window closed", spaceDown, [&](Form61 &w) { w.close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        Station s;
        auto w = s.openActive(QStringLiteral("Radio A CW"));
        button(*w)->setFocus();
        ASSERT_TRUE(button(*w)->hasFocus());
        s.server.calls.clear();
        c.press(*w);
        ASSERT_EQ(s.server.calls.count(QStringLiteral("KeyDown")), 1)
            << s.server.calls.join(u',').toStdString();
        EXPECT_EQ(s.server.calls.count(QStringLiteral("KeyUp")), 0);
        c.end(*w);
        EXPECT_EQ(s.server.calls.count(QStringLiteral("KeyUp")), 1)
            << s.server.calls.join(u',').toStdString();
        EXPECT_EQ(s.server.calls.constLast(), QStringLiteral("KeyUp"));
        // Nothing keys again until the next press.
        QTest::keyRelease(button(*w), Qt::Key_Space);
        EXPECT_EQ(s.server.calls.count(QStringLiteral("KeyDown")), 1);
        EXPECT_EQ(s.server.calls.count(QStringLiteral("KeyUp")), 1);
    }
}

// Return and Enter cannot hold the key down: on a focused test button they
// neither key the radio for an instant nor set its keying up.
TEST(Form61, ReturnOnAFocusedTestButtonKeysNothing)
{
    for (const char *button : {"Command2A", "Command2B", "Command4"})
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(button) + (key == Qt::Key_Return ? " Return" : " Enter"));
            Station s;
            const QString radio = QLatin1String(button) == QLatin1String("Command4")
                                      ? QStringLiteral("D")
                                      : QString(QLatin1Char(button[8]));
            auto w = s.openActive(QStringLiteral("Radio %1 CW").arg(radio));
            s.server.calls.clear();
            ASSERT_TRUE(
                velorin::testing::PressAtFocus(Station::find<QPushButton>(*w, button), key));
            EXPECT_TRUE(s.server.calls.isEmpty()) << s.server.calls.join(u',').toStdString();
            EXPECT_TRUE(w->isVisible());
            // The mouse still keys it.
            QTest::mousePress(Station::find<QPushButton>(*w, button), Qt::LeftButton);
            EXPECT_EQ(s.server.calls.count(QStringLiteral("KeyDown")), 1);
            QTest::mouseRelease(Station::find<QPushButton>(*w, button), Qt::LeftButton);
            EXPECT_EQ(s.server.calls.constLast(), QStringLiteral("KeyUp"));
        }
}

TEST(Dialog3, ShowsAndStoresThePortParametersAndFilters)
{
    const struct
    {
        const char *stored, *shown, *storedBack;
    } parities[] = {{"n", "none", "N"}, {"E", "even", "E"}, {"o", "odd", "O"}, {"x", "none", "N"}};
    for (const auto &p : parities) {
        EXPECT_EQ(ParityShown(QLatin1String(p.stored)), QLatin1String(p.shown));
        EXPECT_EQ(ParityStored(QLatin1String(p.shown)), QLatin1String(p.storedBack));
    }
    EXPECT_EQ(ParityStored(QStringLiteral("mark")), QString());

    RigSetup record;
    record.RigBaud = QStringLiteral("19200");
    record.RigParity = QStringLiteral("N");
    record.RigData = QStringLiteral("8");
    record.RigStop = QStringLiteral("1");
    record.RigHandshaking = QStringLiteral("01");
    record.RigAddress = QStringLiteral("5e");
    record.BWFilterChoices = QStringLiteral("1x23");
    record.BWFilterDefaults = QStringLiteral("122");
    Dialog3 dialog(record, true, QStringLiteral("94"), true);
    EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("Check2"))->isChecked());
    EXPECT_TRUE(dialog.findChild<QCheckBox *>(QStringLiteral("Check1"))->isChecked());
    dialog.findChild<QComboBox *>(QStringLiteral("Combo5"))->setCurrentText(QStringLiteral("even"));
    dialog.findChild<QCheckBox *>(QStringLiteral("Check2"))->setChecked(true);
    dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    EXPECT_EQ(record.RigParity, QStringLiteral("E"));
    EXPECT_EQ(record.RigHandshaking, QStringLiteral("11"));
    EXPECT_EQ(record.RigAddress, QStringLiteral("5E"));
    EXPECT_EQ(record.BWFilterChoices, QStringLiteral("1323"));
    EXPECT_EQ(record.BWFilterDefaults, QStringLiteral("122"));
}

// Port parameters on the left, the filter defaults in the middle, the filter
// preferences under their heading on the right; the address runs along the
// bottom left with OK and Cancel beside it at the bottom right.
TEST(Dialog3, LaysOutItsColumnsAndBottomRow)
{
    RigSetup record;
    Dialog3 dialog(record, true, QStringLiteral("66"), true);
    dialog.show();
    const auto at = [&dialog](QWidget *w) {
        return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size());
    };
    const auto frame = [&](const char *caption) {
        for (auto *box : dialog.findChildren<QGroupBox *>())
            if (box->title() == QLatin1String(caption))
                return at(box);
        ADD_FAILURE() << caption;
        return QRect();
    };
    const QRect port = frame("Port Parameters");
    const QRect defaults = frame("Default Filter Control");
    const QRect narrow = frame("CW Narrow");
    const QRect address = frame("Rig Address");
    const QRect heading = at(dialog.findChild<QLabel *>(QStringLiteral("Label7")));
    const QRect ok = at(dialog.findChild<QPushButton *>(QStringLiteral("OKButton")));
    EXPECT_LE(port.right(), defaults.left());
    EXPECT_LE(defaults.right(), narrow.left());
    EXPECT_GE(heading.left(), defaults.right());
    EXPECT_LE(heading.bottom(), narrow.top());
    EXPECT_GE(address.top(), port.bottom());
    EXPECT_LT(address.left(), defaults.left());
    EXPECT_GE(ok.left(), address.right());
    EXPECT_GE(ok.top(), narrow.bottom());
}

// The rotor grid keeps its edits whichever button closes the window, so
// Cancel after a rotor edit opens the rotors again on their new values;
// a window closed without one leaves the open rotors alone.
TEST(Form61, ARotorEditKeptByCancelOpensTheRotorsAgain)
{
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited);
        AntennaStation s;
        int resets = 0;
        s.hooks.on.resetRotorPorts = [&resets] { ++resets; };
        auto w = s.open();
        auto *rotors = Station::find<QTableView>(*w, "TDBGrid2");
        ASSERT_NE(rotors, nullptr);
        auto *model = static_cast<QSqlTableModel *>(rotors->model());
        if (edited)
            ASSERT_TRUE(
                model->setData(model->index(0, model->fieldIndex(QStringLiteral("Baud"))), 9600));
        w->reject();
        EXPECT_EQ(resets, edited ? 1 : 0);
    }
}

TEST(Form61, AntennaGridsAreSeededOnceAndADamagedFileStillOpens)
{
    // A folder of the test's own, removed when the test ends.
    const velorin::testing::TempFolder folder;
    const QString path = folder.file(QStringLiteral("Antennas.db"));
    {
        QString error;
        ASSERT_TRUE(CreateAntennas(path, &error)) << error.toStdString();
    }
    Station s;
    s.hooks.on.antennasPath = path;
    s.g.Rigs[3].RigPort = QStringLiteral("COM1:");
    {
        auto w = s.open();
        auto *rotors = Station::find<QTableView>(*w, "TDBGrid2");
        ASSERT_NE(rotors, nullptr);
        EXPECT_EQ(rotors->model()->rowCount(), 4);
        EXPECT_EQ(Station::find<QTableView>(*w, "TDBGrid3")->model()->rowCount(), 28);
        // Radio D's port is marked for the rotors too, and refused.
        const QModelIndex port = rotors->model()->index(0, 3);
        QWidget *editor = rotors->itemDelegateForColumn(3)->createEditor(rotors, {}, port);
        auto *box = static_cast<QComboBox *>(editor);
        EXPECT_GE(box->findText(QStringLiteral("COM1: used")), 0);
        box->setCurrentText(QStringLiteral("COM1: used"));
        rotors->itemDelegateForColumn(3)->setModelData(editor, rotors->model(), port);
        EXPECT_EQ(port.data().toString(), QStringLiteral("none"));
        EXPECT_EQ(s.messages, QStringList{"Rotor port conflict, please check."});
        delete editor;
        // The rotor types come from the server's rotor table.
        auto *rotorsModel = static_cast<QSqlTableModel *>(rotors->model());
        const QModelIndex type =
            rotorsModel->index(0, rotorsModel->fieldIndex(QStringLiteral("Description")));
        editor = rotors->itemDelegateForColumn(type.column())->createEditor(rotors, {}, type);
        box = static_cast<QComboBox *>(editor);
        ASSERT_EQ(box->count(), 3);
        EXPECT_EQ(box->itemText(0), QStringLiteral("none"));
        EXPECT_EQ(box->itemText(2), QStringLiteral("M2"));
        delete editor;
    }
    QString error;
    EXPECT_TRUE(SeedAntennas(path, &error));
    {
        auto w = s.open(); // a second opening adds no rows
        EXPECT_EQ(Station::find<QTableView>(*w, "TDBGrid2")->model()->rowCount(), 4);
    }
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a database at all, just text that fills the header page........");
    damaged.close();
    s.messages.clear();
    // The message stands over the loading's busy pointer with the normal one.
    std::optional<Qt::CursorShape> pointer;
    s.hooks.on.message = [&s, &pointer](const QString &text, QMessageBox::StandardButtons) {
        s.messages << text;
        const QCursor *shown = QGuiApplication::overrideCursor();
        pointer = shown ? shown->shape() : Qt::ArrowCursor;
        return QMessageBox::Ok;
    };
    auto w = s.open();
    ASSERT_EQ(s.messages.size(), 1);
    EXPECT_TRUE(s.messages[0].startsWith(QStringLiteral("Error encountered creating Data4. ")));
    EXPECT_EQ(pointer, Qt::ArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the busy pointer is gone once open
    EXPECT_EQ(Station::visiblePage(*w), QStringLiteral("Radio A Radio"));
}

namespace {

// Edits one cell of a grid the way the operator does: the cell's editor
// opens, takes the value and Enter commits it.
void EditCell(QTableView &view, int row, const char *field, const QString &value)
{
    auto *model = static_cast<QSqlTableModel *>(view.model());
    const QModelIndex index = model->index(row, model->fieldIndex(QLatin1String(field)));
    view.setCurrentIndex(index);
    view.edit(index);
    QWidget *editor = view.indexWidget(index);
    ASSERT_NE(editor, nullptr) << field;
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setCurrentText(value);
    else
        static_cast<QLineEdit *>(editor)->setText(value);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid commits after the key
}

QStringList CellChoices(QTableView &view, int row, const char *field)
{
    auto *model = static_cast<QSqlTableModel *>(view.model());
    const QModelIndex index = model->index(row, model->fieldIndex(QLatin1String(field)));
    view.edit(index);
    QStringList choices;
    if (auto *box = qobject_cast<QComboBox *>(view.indexWidget(index)))
        for (int i = 0; i < box->count(); ++i)
            choices << box->itemText(i);
    if (QWidget *editor = view.indexWidget(index))
        QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    return choices;
}

QStringList Captions(QTableView &view)
{
    QStringList out;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        out << view.model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

} // namespace

TEST(Form61, RotorCellsOfferTheirValuesAndAPstRotatorNeedsNoPort)
{
    AntennaStation s;
    ASSERT_TRUE(s.created);
    s.server.rotors = {QStringLiteral("Yaesu 'A'"), QStringLiteral("PstRotator2")};
    auto w = s.open();
    w->show();
    auto *antennas = Station::find<QTableView>(*w, "TDBGrid4");
    auto *rotors = Station::find<QTableView>(*w, "TDBGrid2");
    auto *bands = Station::find<QTableView>(*w, "TDBGrid3");
    ASSERT_TRUE(antennas && rotors && bands);
    EXPECT_EQ(Captions(*antennas), (QStringList{"No", "Description", "Rotor No", "Offset"}));
    EXPECT_EQ(Captions(*rotors), (QStringList{"No", "Model", "Stop Bearing", "Port", "Baud", "Data",
                                              "Parity", "Stop Bits"}));
    EXPECT_EQ(Captions(*bands), (QStringList{"Band", "#"}));
    EXPECT_EQ(CellChoices(*rotors, 0, "Baud"),
              (QStringList{"300", "1200", "2400", "4800", "9600", "19200"}));
    EXPECT_EQ(CellChoices(*rotors, 0, "Data"), (QStringList{"7", "8"}));
    EXPECT_EQ(CellChoices(*rotors, 0, "Parity"), (QStringList{"N", "O", "E"}));
    EXPECT_EQ(CellChoices(*rotors, 0, "Stop"), QStringList{"1"});

    auto *model = static_cast<QSqlTableModel *>(rotors->model());
    const auto value = [&](int row, const char *field) {
        return model->index(row, model->fieldIndex(QLatin1String(field))).data().toString();
    };
    EditCell(*rotors, 0, "Port", QStringLiteral("COM1:"));
    EXPECT_EQ(value(0, "Port"), QStringLiteral("COM1:"));
    // The same model again changes nothing; a PstRotator takes the port away.
    EditCell(*rotors, 0, "Description", QStringLiteral("Yaesu 'A'"));
    EXPECT_EQ(value(0, "Port"), QStringLiteral("COM1:"));
    EditCell(*rotors, 0, "Description", QStringLiteral("PstRotator2"));
    EXPECT_EQ(value(0, "Description"), QStringLiteral("PstRotator2"));
    EXPECT_EQ(value(0, "Port"), QStringLiteral("none"));

    // Radio A moves to COM1: the rotors' choices mark it at once.
    auto *radioPort = Station::find<QComboBox>(*w, "Combo2A");
    const int com1 = radioPort->findText(QStringLiteral("COM1:"));
    ASSERT_GE(com1, 0);
    radioPort->setCurrentIndex(com1);
    emit radioPort->activated(com1);
    EXPECT_TRUE(CellChoices(*rotors, 1, "Port").contains(QStringLiteral("COM1: used")));
    // A value marked used is refused in any cell, typed or chosen.
    s.messages.clear();
    EditCell(*rotors, 1, "StopBearing", QStringLiteral("COM1: used"));
    EXPECT_EQ(value(1, "StopBearing"), QStringLiteral("0"));
    EXPECT_EQ(s.messages, QStringList{"Rotor port conflict, please check."});

    // What the cells took reaches the antenna database.
    Station::find<QPushButton>(*w, "Button2")->click();
    w.reset();
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rotorcheck"));
        db.setDatabaseName(s.path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT Description, Port FROM rotors WHERE Number = 1")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("PstRotator2"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("none"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rotorcheck"));
}

// A rotor cell whose stored value is none of its choices (a port gone or
// held by a radio now, a rate the list lacks) keeps it when the operator
// opens the cell and takes it with Enter without picking.
TEST(Form61, ARotorCellLeftWithoutAChoiceKeepsItsStoredValue)
{
    AntennaStation s;
    ASSERT_TRUE(s.created);
    ASSERT_TRUE(SeedAntennas(s.path, nullptr));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rotorvalues"));
        db.setDatabaseName(s.path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE rotors SET Port = 'COM9:', Baud = 38400, "
                                          "Description = 'Old Rotor' WHERE Number = 1")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE rotors SET Port = 'COM3:' WHERE Number = 2")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rotorvalues"));
    auto w = s.open();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto *rotors = Station::find<QTableView>(*w, "TDBGrid2");
    ASSERT_NE(rotors, nullptr);
    auto *model = static_cast<QSqlTableModel *>(rotors->model());
    const struct
    {
        int row;
        const char *field, *stored;
    } cases[] = {{0, "Port", "COM9:"},
                 {0, "Baud", "38400"},
                 {0, "Description", "Old Rotor"},
                 {1, "Port", "COM3:"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        const QModelIndex index = model->index(c.row, model->fieldIndex(QLatin1String(c.field)));
        ASSERT_EQ(index.data().toString(), QLatin1String(c.stored));
        rotors->scrollTo(index);
        const QPoint at = rotors->visualRect(index).center();
        velorin::testing::DoubleClick(rotors->viewport(), Qt::LeftButton, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rotors->indexWidget(index) != nullptr; }));
        auto *box = qobject_cast<QComboBox *>(rotors->indexWidget(index));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->currentText(), QLatin1String(c.stored));
        QTest::keyClick(box, Qt::Key_Return); // the cell commits what it shows
        ASSERT_TRUE(QTest::qWaitFor([&] { return rotors->indexWidget(index) == nullptr; }));
        ASSERT_TRUE(model->select()); // what the antenna database holds now
        EXPECT_EQ(index.data().toString(), QLatin1String(c.stored));
    }
    EXPECT_TRUE(s.messages.isEmpty()) << s.messages.join(QLatin1Char(',')).toStdString();
}

TEST(Form61, PstRotatorAddressesAreWrittenOnOk)
{
    Station s;
    s.g.RotorPstRotatorIP = QStringLiteral("192.0.2.7");
    s.g.RotorPstRotatorPort = 12040;
    auto w = s.open();
    EXPECT_EQ(Station::find<QLineEdit>(*w, "FlatEdit1")->text(), QStringLiteral("192.0.2.7"));
    EXPECT_EQ(Station::find<QLineEdit>(*w, "FlatEdit2")->text(), QStringLiteral("12041"));
    Station::find<QLineEdit>(*w, "FlatEdit")->setText(QStringLiteral("12050"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.RotorPstRotatorPort, 12050);
    // A port above 32767 is held too, so the next full save keeps it.
    auto again = s.open();
    Station::find<QLineEdit>(*again, "FlatEdit")->setText(QStringLiteral("50000"));
    Station::find<QPushButton>(*again, "Button2")->click();
    EXPECT_EQ(s.g.RotorPstRotatorPort, 50000);
}

// Each PstRotator instance shows what is stored for it, not the address the
// last rotor set-up used; an address never stored is this computer's as the
// phone link found it, and stays unstored while its box shows that: it
// follows the computer's address. A typed one is stored.
TEST(Form61, PstRotatorBoxesShowEachInstancesStoredValues)
{
    velorin::testing::TempFolder folder;
    Station s;
    s.g.Settings = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                   platform::DataProtection::Backend::KeyFileOnly);
    SettingsStore &store = *s.g.Settings;
    const QString section = QStringLiteral("Settings");
    store.save(section, QStringLiteral("MobileIP"), QStringLiteral("192.0.2.50"));
    store.save(section, QStringLiteral("RotorPstRotatorIP"), QStringLiteral("192.0.2.1"));
    store.save(section, QStringLiteral("RotorPstRotatorPort"), QStringLiteral("12040"));
    store.save(section, QStringLiteral("RotorPstRotatorIP1"), QStringLiteral("192.0.2.2"));
    s.g.RotorPstRotatorIP = QStringLiteral("192.0.2.2");
    s.g.RotorPstRotatorPort = 12041;
    auto w = s.open();
    EXPECT_EQ(Station::find<QLineEdit>(*w, "FlatEdit1")->text(), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(Station::find<QLineEdit>(*w, "FlatEdit")->text(), QStringLiteral("12040"));
    EXPECT_EQ(Station::find<QLineEdit>(*w, "FlatEdit3")->text(), QStringLiteral("192.0.2.2"));
    EXPECT_EQ(Station::find<QLineEdit>(*w, "FlatEdit5")->text(), QStringLiteral("192.0.2.50"));
    EXPECT_EQ(Station::find<QLineEdit>(*w, "FlatEdit4")->text(), QStringLiteral("12042"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(store.get(section, QStringLiteral("RotorPstRotatorIP")), QStringLiteral("192.0.2.1"));
    EXPECT_FALSE(store.contains(section, QStringLiteral("RotorPstRotatorIP2")));
    EXPECT_FALSE(store.contains(section, QStringLiteral("RotorPstRotatorPort2")));
    auto again = s.open();
    Station::find<QLineEdit>(*again, "FlatEdit5")->setText(QStringLiteral("192.0.2.9"));
    Station::find<QPushButton>(*again, "Button2")->click();
    EXPECT_EQ(store.get(section, QStringLiteral("RotorPstRotatorIP2")),
              QStringLiteral("192.0.2.9"));
}

TEST(Dialog13, SidebandShowsUsbOnlyForAnExactUsbAndOkHandsItOn)
{
    const struct
    {
        const char *stored;
        const char *storedBack;
    } cases[] = {{"cus", "lsb"}, {"USB", "lsb"}, {"usb", "usb"}, {"lsb", "lsb"}};
    for (const auto &c : cases) {
        RigSetup record;
        record.CWSideband = QLatin1String(c.stored);
        record.RigHandshaking = QStringLiteral("11");
        QStringList sent;
        Dialog13 dialog(record, [&sent](const QString &s) { sent << s; });
        EXPECT_EQ(dialog.findChild<QRadioButton *>(QStringLiteral("Option1"))->isChecked(),
                  QLatin1String(c.storedBack) == QLatin1String("usb"))
            << c.stored;
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        EXPECT_EQ(record.CWSideband, QLatin1String(c.storedBack)) << c.stored;
        EXPECT_EQ(sent, QStringList{QLatin1String(c.storedBack)}) << c.stored;
    }
}

TEST(Dialog23, TakesOnlyAFolderThatExists)
{
    // A folder of the test's own: nothing another test does makes the
    // missing one appear.
    const velorin::testing::TempFolder folder;
    const struct
    {
        QString typed;
        bool taken;
    } cases[] = {{folder.path() + QStringLiteral("/"), true},
                 {folder.file(QStringLiteral("no-such-folder-here")), false}};
    for (const auto &c : cases) {
        QString path = QStringLiteral("c:\\pegasus");
        QStringList warnings;
        Dialog23 dialog(path, [&warnings](const QString &t) { warnings << t; });
        dialog.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(c.typed);
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        EXPECT_EQ(path == c.typed, c.taken) << c.typed.toStdString();
        EXPECT_EQ(warnings.isEmpty(), c.taken) << c.typed.toStdString();
        if (!c.taken)
            EXPECT_EQ(warnings, QStringList{"Path not found."});
    }
}

// The browse button asks for the control-panel program and keeps its folder;
// cancelling the question puts the stored folder back into the box.
TEST(Dialog23, BrowsingForTheProgramKeepsItsFolder)
{
    const velorin::testing::TempFolder folder;
    folder.writeFile(QStringLiteral("Pegasus.EXE"), "MZ");
    const struct
    {
        const char *name;
        bool choose;
        QString shown;
    } cases[] = {{"the program chosen", true, folder.path() + QStringLiteral("/")},
                 {"cancelled", false, QStringLiteral("c:\\pegasus")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString path = QStringLiteral("c:\\pegasus");
        Dialog23 dialog(path, {});
        dialog.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("typed"));
        QString title;
        QStringList filters;
        // Answered once the dialog is up and taking keys; choosing goes to the
        // folder, waits for its listing and picks the program there.
        const velorin::testing::ModalAnswer<QFileDialog> answer([&](QFileDialog &files) {
            title = files.windowTitle();
            filters = files.nameFilters();
            if (!c.choose) {
                QTest::mouseClick(
                    files.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel),
                    Qt::LeftButton);
                return;
            }
            EXPECT_TRUE(velorin::testing::ChooseInFileDialog(
                files, folder.file(QStringLiteral("Pegasus.EXE"))));
        });
        dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        EXPECT_EQ(title, QStringLiteral("Ten-Tec Control Panel"));
        EXPECT_EQ(filters, QStringList{QStringLiteral("EXE (*.exe)")});
        EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), c.shown);
        EXPECT_EQ(path, QStringLiteral("c:\\pegasus"));
    }
}

// A Ten-Tec's Advanced button opens its folder dialog: a folder that is not
// there is refused with the dialog left open, one that is there is taken by
// OK; Cancel keeps the folder stored.
TEST(Form61, TheAdvancedButtonOfATenTecSetsItsControlPanelFolder)
{
    const velorin::testing::TempFolder folder;
    const QString there = folder.path() + QStringLiteral("/");
    const struct
    {
        const char *name;
        QStringList typed; // one OK after each; the last one ends the dialog
        bool cancel;       // Cancel after the last typing instead
        QString stored;
        QStringList messages;
    } cases[] = {
        {"a missing folder, then one that is there",
         {folder.path() + QStringLiteral("/no-such-folder"), there},
         false,
         there,
         {QStringLiteral("Path not found.")}},
        {"cancelled", {there}, true, QStringLiteral("c:\\pegasus"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Station s;
        s.server.modelsOf[6] = {QStringLiteral("Pegasus")};
        s.g.Rigs[0].CurrentRigManufacturer = 6;
        s.g.Rigs[0].CurrentRig = QStringLiteral("Pegasus");
        s.g.TenTecPath = QStringLiteral("c:\\pegasus");
        Form61::sShowThisPanel() = QStringLiteral("Radio A Port");
        auto w = s.open();
        w->show();
        auto *advanced = Station::find<QPushButton>(*w, "Button6");
        ASSERT_TRUE(advanced && advanced->isEnabled());
        QStringList shown;
        int typed = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d || d == w.get() || typed >= c.typed.size())
                return;
            shown << d->objectName();
            d->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(c.typed.at(typed));
            const bool last = ++typed == c.typed.size();
            d->findChild<QPushButton *>(last && c.cancel ? "CancelButton" : "OKButton")->click();
        });
        closer.start(10);
        advanced->click();
        closer.stop();
        EXPECT_EQ(shown, QStringList(c.typed.size(), QStringLiteral("Dialog23")));
        EXPECT_EQ(s.g.TenTecPath, c.stored);
        EXPECT_EQ(s.messages, c.messages);
    }
}

TEST(Dialog12, K2FiltersAndSidebandReachTheServerOnlyForTheCurrentRadio)
{
    const struct
    {
        bool k3, current;
        const char *sideband, *storedBack;
        int sent;
    } cases[] = {{false, true, "USB", "usb", 1},
                 {false, false, "lsb", "lsb", 0},
                 {true, false, "lsb", "cus", 0}};
    for (const auto &c : cases) {
        RigSetup record;
        record.BWFilterChoices = QStringLiteral("1432");
        record.CWSideband = QLatin1String(c.sideband);
        record.RigHandshaking = QStringLiteral("11");
        int sent = 0;
        std::function<void(const QString &, const QString &)> apply;
        if (c.current)
            apply = [&sent](const QString &filters, const QString &) {
                EXPECT_EQ(filters, QStringLiteral("1432"));
                ++sent;
            };
        Dialog12 dialog(record, c.k3, apply);
        EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("Option7"))
                        ->isChecked()); // CW wide FL4
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        EXPECT_EQ(record.CWSideband, QLatin1String(c.storedBack)) << c.sideband;
        EXPECT_EQ(record.BWFilterChoices, QStringLiteral("1432"));
        EXPECT_EQ(sent, c.sent);
    }
}

// The PTT pages: a stored method the radio does not offer shows as none and
// is stored as 0, a typed delay and radio A's custom command are kept; the
// S-meter boxes reach the server only for the current radio.
TEST(Form61, PttMethodsDelaysAndTheSMeterOfTheCurrentRadio)
{
    Station s;
    s.g.Rigs[0].PTTControl = 9; // no such method
    s.g.Rigs[1].PTTControl = 5; // the custom command is radio A's alone
    s.g.Rigs[2].PTTControl = 3;
    s.g.Rigs[1].SignalLevelMeterOn = false;
    s.g.CustomPTTCATA = QStringLiteral("TX1;");
    auto w = s.open();
    EXPECT_TRUE(Station::find<QRadioButton>(*w, "Option11A")->isChecked());
    EXPECT_TRUE(Station::find<QRadioButton>(*w, "Option11B")->isChecked());
    EXPECT_TRUE(Station::find<QRadioButton>(*w, "Option15C")->isChecked());
    EXPECT_EQ(w->findChild<QRadioButton *>(QStringLiteral("Option17B")), nullptr);
    EXPECT_FALSE(Station::find<QCheckBox>(*w, "Check13B")->isChecked());
    Station::find<QLineEdit>(*w, "Text66A")->setText(QStringLiteral("75"));
    Station::find<QLineEdit>(*w, "Text100")->setText(QStringLiteral("TX0;TX1;"));
    Station::find<QCheckBox>(*w, "Check13B")->setChecked(true);
    Station::find<QCheckBox>(*w, "Check13A")->setChecked(false);
    Station::find<QLineEdit>(*w, "Text61A")->setText(QStringLiteral("100 W"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.Rigs[0].PTTControl, 0);
    EXPECT_EQ(s.g.Rigs[1].PTTControl, 0);
    EXPECT_EQ(s.g.Rigs[2].PTTControl, 3);
    EXPECT_EQ(s.g.Rigs[0].PTTDelay, 75);
    EXPECT_EQ(s.g.CustomPTTCATA, QStringLiteral("TX0;TX1;"));
    EXPECT_EQ(s.g.Rigs[0].RigPower, QStringLiteral("100 W"));
    EXPECT_TRUE(s.g.Rigs[1].SignalLevelMeterOn);
    EXPECT_TRUE(s.server.calls.contains(QStringLiteral("SetSignalMeterOn 0")))
        << s.server.calls.join(QLatin1Char(',')).toStdString();
}

// The RTS/DTR lists leave out the ports other devices hold, a stored port
// they no longer offer shows (and stores) "none", and the parallel-port
// controls are open only for the LPT method.
TEST(Form61, PttPortListsLeaveOutHeldPortsAndShowOnlyWhatTheyHold)
{
    Station s;
    s.g.ModemPort = QStringLiteral("COM1:");
    s.g.Rigs[0].PTTControl = 3; // radio A by RTS
    s.g.Rigs[0].PTTDTRPort = QStringLiteral("COM1:");
    s.g.Rigs[1].PTTControl = 2; // radio B by LPT
    s.g.Rigs[1].PTTPort = QStringLiteral("lpt2:");
    s.g.Rigs[2].PTTDTRPort = QStringLiteral("com3:");
    s.g.Rigs[3].PTTPort = QStringLiteral("LPT7:");
    auto w = s.open();
    auto *serialA = Station::find<QComboBox>(*w, "Combo15A");
    EXPECT_LT(serialA->findText(QStringLiteral("COM1:")), 0);
    EXPECT_EQ(serialA->currentText(), QStringLiteral("none"));
    EXPECT_TRUE(serialA->isEnabled());
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo15C")->currentText(), QStringLiteral("COM3:"));
    EXPECT_FALSE(Station::find<QComboBox>(*w, "Combo14A")->isEnabled());
    EXPECT_FALSE(Station::find<QLineEdit>(*w, "Text66A")->isEnabled());
    EXPECT_FALSE(Station::find<QLabel>(*w, "Label86A")->isEnabled());
    EXPECT_TRUE(Station::find<QComboBox>(*w, "Combo14B")->isEnabled());
    EXPECT_TRUE(Station::find<QLabel>(*w, "Label85B")->isEnabled());
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo14B")->currentText(), QStringLiteral("LPT2:"));
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo14D")->currentIndex(), -1);
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.Rigs[0].PTTDTRPort, QStringLiteral("none"));
    EXPECT_EQ(s.g.Rigs[2].PTTDTRPort, QStringLiteral("COM3:"));
    // A parallel port this computer does not list stays as stored while its
    // list shows no choice.
    EXPECT_EQ(s.g.Rigs[3].PTTPort, QStringLiteral("LPT7:"));
}

// Each radio's PTT "Port" list offers every port once: a stored port is
// found by its text whatever its case, and OK stores the text, not a place.
TEST(Form61, PttPortListsOfferEachPortOnceAndStoreItsText)
{
    Station s;
    s.g.Rigs[0].PTTPort = QStringLiteral("lpt1:");
    s.g.Rigs[1].PTTPort = QStringLiteral("lpt1:");
    s.g.Rigs[1].PTTControl = 2;
    s.g.Rigs[2].PTTPort = QStringLiteral("none");
    auto w = s.open();
    const auto items = [&](const char *name) {
        auto *box = Station::find<QComboBox>(*w, name);
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    EXPECT_EQ(items("Combo14A"), (QStringList{"none", "LPT1:"}));
    EXPECT_EQ(items("Combo14B"), (QStringList{"LPT1:", "LPT2:"}));
    EXPECT_EQ(items("Combo14C"), (QStringList{"none", "LPT1:"}));
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo14B")->currentText(), QStringLiteral("LPT1:"));
    // Radio C chooses the port: its text is stored. Radios A and B, whose
    // lists still show what was read, keep it as stored.
    auto *c = Station::find<QComboBox>(*w, "Combo14C");
    c->setCurrentIndex(c->findText(QStringLiteral("LPT1:")));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.Rigs[0].PTTPort, QStringLiteral("lpt1:"));
    EXPECT_EQ(s.g.Rigs[1].PTTPort, QStringLiteral("lpt1:"));
    EXPECT_EQ(s.g.Rigs[2].PTTPort, QStringLiteral("LPT1:"));
    EXPECT_EQ(s.g.Rigs[1].PTTControl, 2);
}

// Radio D's port is found within an entry, the other radios' only by their
// whole text; the rotor ports never offer the modem's port.
TEST(Form61, RadioDFindsAPortSavedWithoutItsColonAndRotorsSkipTheModemPort)
{
    AntennaStation s;
    ASSERT_TRUE(s.created);
    s.g.Rigs[2].RigPort = QStringLiteral("COM1");
    s.g.Rigs[3].RigPort = QStringLiteral("COM1");
    s.g.ModemPort = QStringLiteral("COM1:");
    auto w = s.open();
    w->show();
    EXPECT_EQ(CellChoices(*Station::find<QTableView>(*w, "TDBGrid2"), 0, "Port"),
              (QStringList{"none", "COM3: used"}));
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo2C")->currentText(), QStringLiteral("none"));
    EXPECT_EQ(Station::find<QComboBox>(*w, "Combo2D")->currentText(), QStringLiteral("COM1:"));
    EXPECT_GE(Station::find<QComboBox>(*w, "Combo2A")->findText(QStringLiteral("COM1:")), 0);
}

// The rotors' Port column offers every port found, less the modem's, marks
// those a radio or the TNC holds, shows them all at once, and follows a
// radio's new port as soon as its list is left.
TEST(Form61, TheRotorPortColumnListsThePortsFoundAndFollowsTheRadios)
{
    AntennaStation s;
    ASSERT_TRUE(s.created);
    s.hooks.on.serialPorts->clear();
    for (int n = 1; n <= 12; ++n)
        *s.hooks.on.serialPorts << QStringLiteral("COM%1:").arg(n);
    s.g.TNCPort.choose(QStringLiteral("COM5:"));
    s.g.ModemPort = QStringLiteral("COM7:");
    auto w = s.openActive(QStringLiteral("Radio B Port"));
    auto *rotors = Station::find<QTableView>(*w, "TDBGrid2");
    const auto expected = [](const QStringList &held) {
        QStringList out{QStringLiteral("none")};
        for (int n = 1; n <= 12; ++n) {
            const QString port = QStringLiteral("COM%1:").arg(n);
            if (n != 7)
                out << (held.contains(port) ? port + QStringLiteral(" used") : port);
        }
        return out;
    };
    EXPECT_EQ(CellChoices(*rotors, 0, "Port"), expected({"COM3:", "COM5:"}));
    {
        auto *model = static_cast<QSqlTableModel *>(rotors->model());
        const QModelIndex port = model->index(0, model->fieldIndex(QStringLiteral("Port")));
        rotors->edit(port);
        auto *box = qobject_cast<QComboBox *>(rotors->indexWidget(port));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->maxVisibleItems(), box->count()) << "every choice in view";
        QTest::keyClick(box, Qt::Key_Escape);
    }
    auto *portB = Station::find<QComboBox>(*w, "Combo2B");
    portB->setFocus();
    ASSERT_TRUE(portB->hasFocus());
    portB->setCurrentIndex(portB->findText(QStringLiteral("COM2:")));
    Station::find<QTreeWidget>(*w, "TreeV")->setFocus();
    ASSERT_FALSE(portB->hasFocus());
    EXPECT_EQ(CellChoices(*rotors, 0, "Port"), expected({"COM2:", "COM3:", "COM5:"}));
}

// Coming back to the window (after an advanced dialog or another window)
// shows what the antenna tables hold now.
TEST(Form61, TheAntennaGridReadsItsTableAgainWhenTheWindowIsActivated)
{
    AntennaStation s;
    ASSERT_TRUE(s.created);
    auto w = s.open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto *antennas = Station::find<QTableView>(*w, "TDBGrid4");
    auto *model = static_cast<QSqlTableModel *>(antennas->model());
    const int description = model->fieldIndex(QStringLiteral("Description"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "elsewhere");
        db.setDatabaseName(s.path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE antennas SET Description = 'Beam' "
                                          "WHERE Number = 1")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    EXPECT_NE(model->index(0, description).data().toString(), QStringLiteral("Beam"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(model->index(0, description).data().toString(), QStringLiteral("Beam"));
}

// A radio's Advanced button opens the dialog its catalogue name asks for;
// the dialog works on a copy of the radio's record that OK takes back and
// Cancel drops.
TEST(Form61, TheAdvancedButtonOpensTheModelsDialogOnACopyOfTheRecord)
{
    struct Case
    {
        qint16 maker;
        const char *model;
        const char *dialog;
        bool ok;
    };
    const Case cases[] = {{3, "IC7300", "Dialog3", true},
                          {3, "IC7300", "Dialog3", false},
                          {4, "K3", "Dialog12", false},
                          {1, "FT1000mp", "Dialog13", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.ok ? " OK" : " Cancel"));
        Station s;
        s.g.Rigs[0].CurrentRigManufacturer = c.maker;
        s.g.Rigs[0].CurrentRig = QLatin1String(c.model);
        s.g.Rigs[0].RigParity = QStringLiteral("N");
        Form61::sShowThisPanel() = QStringLiteral("Radio A Port");
        auto w = s.open();
        w->show();
        auto *advanced = Station::find<QPushButton>(*w, "Button6");
        ASSERT_TRUE(advanced && advanced->isEnabled());
        QString shown;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d || d == w.get())
                return;
            shown = d->objectName();
            if (auto *parity = d->findChild<QComboBox *>(QStringLiteral("Combo5")))
                parity->setCurrentText(QStringLiteral("even"));
            auto *okButton = d->findChild<QPushButton *>(QStringLiteral("OKButton"));
            if (c.ok && okButton)
                okButton->click();
            else if (c.ok)
                d->accept();
            else
                d->reject();
        });
        closer.start(10);
        advanced->click();
        closer.stop();
        EXPECT_EQ(shown, QLatin1String(c.dialog));
        if (shown == QLatin1String("Dialog3"))
            EXPECT_EQ(s.g.Rigs[0].RigParity, c.ok ? QStringLiteral("E") : QStringLiteral("N"));
        else
            EXPECT_EQ(s.g.Rigs[0].RigParity, QStringLiteral("N"));
    }
}

// OK in the Yaesu or Elecraft dialog of a radio that is not the current one
// still hands its CW sideband (and the Elecraft filters) to the server.
TEST(Form61, AdvancedOkOfAnotherRadioReachesTheServer)
{
    const struct
    {
        qint16 maker;
        const char *model;
        const char *stored, *sent;
    } cases[] = {
        {1, "FT1000mp", "cus", "lsb"}, {1, "FT1000mp", "usb", "usb"}, {4, "K2", "lsb", "lsb"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        Station s;
        RigSetup &b = s.g.Rigs[1];
        b.CurrentRigManufacturer = c.maker;
        b.CurrentRig = QLatin1String(c.model);
        b.RigPort = QStringLiteral("COM4:");
        b.CWSideband = QLatin1String(c.stored);
        b.BWFilterChoices = QStringLiteral("1212");
        WritableRig(s.g).sCWSideband = QStringLiteral("cus");
        auto w = s.openActive(QStringLiteral("Radio B Port"));
        auto *advanced = Station::find<QPushButton>(*w, "Command3B");
        ASSERT_TRUE(advanced && advanced->isEnabled());
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (d && d != w.get())
                d->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
        });
        closer.start(10);
        advanced->click();
        closer.stop();
        EXPECT_EQ(s.g.Rig().sRadioLetter, QStringLiteral("A"));
        EXPECT_EQ(s.g.Rigs[1].CWSideband, QLatin1String(c.sent));
        EXPECT_EQ(s.g.Rig().sCWSideband, QLatin1String(c.sent));
        EXPECT_TRUE(s.server.calls.contains(QStringLiteral("SetCWSideband ") + c.sent))
            << s.server.calls.join(QLatin1Char(',')).toStdString();
    }
}

namespace {

// Notes every dialog that opens over the window and closes it again.
struct DialogCatcher : QObject
{
    explicit DialogCatcher(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~DialogCatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *d = qobject_cast<QDialog *>(watched);
        if (event->type() == QEvent::Show && d && d != m_window) {
            shown << d->objectName() + d->windowTitle();
            QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
    QWidget *m_window;
    QStringList shown;
};

} // namespace

// Enter in a box or list of any page presses none of the window's buttons:
// no dialog, no test, no message, and the window stays open.
TEST(Form61, EnterInABoxOfAnyPagePressesNoButton)
{
    const struct
    {
        const char *page, *box;
    } cases[] = {{"Radio A Port", "Combo2A"},      {"Radio A Name", "Text5"},
                 {"Radio B CW", "Text53B"},        {"Radio A PTT", "Text100"},
                 {"All Radios Polling", "Text8"},  {"LPT", "Combo1"},
                 {"PstRotator", "FlatEdit1"},      {"WinKeyer Outputs", "Combo2"},
                 {"Radio D Amplifier", "Text60D"}, {"Radio A CW", "Keyer1"}};
    for (const auto &c : cases) {
        Station s;
        s.g.CWWinKeyerA = QStringLiteral("ON=1;");
        Form61::sShowThisPanel() = QLatin1String(c.page);
        auto w = s.open();
        w->show();
        QApplication::setActiveWindow(w.get());
        auto *box = Station::find<QWidget>(*w, c.box);
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box) << c.box;
        DialogCatcher catcher(w.get());
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(catcher.shown.isEmpty()) << c.box << catcher.shown.join(',').toStdString();
        EXPECT_TRUE(s.server.calls.isEmpty()) << c.box << s.server.calls.join(',').toStdString();
        EXPECT_TRUE(s.messages.isEmpty()) << c.box;
        EXPECT_TRUE(w->isVisible()) << c.box;
        EXPECT_TRUE(s.calls.isEmpty()) << c.box;
    }
}

// Typing a keyer's name into its list is no choice: only a pick from the
// list sets the radio's controls, however the typed text is ended.
TEST(Form61, TypingAKeyerNameChangesNoControlUntilOk)
{
    const struct
    {
        const char *panel, *box, *typed, *line;
        Qt::Key end;
    } cases[] = {
        {"Radio A CW", "Keyer1", "WinKeyer", "Option6A", Qt::Key_Tab},
        {"Radio A CW", "Keyer1", "WinKeyer", "Option6A", Qt::Key_Return},
        {"Radio A CW", "Keyer1", "K2/K3 via CAT", "Option6A", Qt::Key_Tab},
        {"Radio B CW", "Keyer2", "K3/KX3 via CAT", "Option6B", Qt::Key_Tab},
        {"Radio B CW", "Keyer2", "K3/KX3 via CAT", "Option6B", Qt::Key_Return},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.end == Qt::Key_Tab ? " Tab" : " Return"));
        Station s;
        auto w = s.openActive(QLatin1String(c.panel));
        auto *list = Station::find<QComboBox>(*w, c.box);
        auto *line = Station::find<QRadioButton>(*w, c.line);
        ASSERT_TRUE(line->isEnabled());
        list->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, 5000));
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QLatin1String(c.typed));
        QTest::keyClick(list->lineEdit(), c.end);
        EXPECT_TRUE(line->isEnabled());
        EXPECT_TRUE(Station::find<QPushButton>(*w, c.box[5] == '1' ? "Command2A" : "Command2B")
                        ->isEnabled());
        EXPECT_EQ(list->currentText(), QLatin1String(c.typed));
        // OK still takes the typed keyer.
        Station::find<QPushButton>(*w, "Button2")->click();
        if (c.box[5] == '1')
            EXPECT_EQ(s.g.CWWinKeyerA.startsWith(QLatin1String("ON=1;")),
                      QLatin1String(c.typed) == QLatin1String("WinKeyer"));
        else
            EXPECT_EQ(s.g.CWWinKeyerB, QStringLiteral("K3"));
    }
}

// The PTT methods as the operator clicks them: the parallel-port controls
// are open for the LPT method only, except that radio A's RTS or DTR leaves
// them as they were; the custom command leaves both as they were; the
// spinner writes its steps into the delay box.
TEST(Form61, PttMethodClicksOpenTheirPortControls)
{
    struct Step
    {
        const char *option;
        bool parallel; // the "Port" list, its labels, the delay box and spinner
        bool serial;   // the "RTS/DTR Port" box
    };
    const struct
    {
        const char *letter;
        QList<Step> steps;
        qint16 stored;
    } cases[] = {
        {"A",
         {{"Option13", true, false},
          {"Option15", true, true},
          {"Option11", false, false},
          {"Option13", true, false},
          {"Option16", true, true},
          {"Option12", false, false},
          {"Option17", false, false},
          {"Option13", true, false},
          {"Option17", true, false}},
         5},
        {"B",
         {{"Option13", true, false},
          {"Option15", false, true},
          {"Option13", true, false},
          {"Option16", false, true},
          {"Option12", false, false}},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.letter);
        Station s;
        const QString L = QLatin1String(c.letter);
        auto w = s.openActive(QStringLiteral("Radio %1 PTT").arg(L));
        ASSERT_EQ(Station::visiblePage(*w), QStringLiteral("Radio %1 PTT").arg(L));
        const auto named = [&](const QString &name) { return w->findChild<QWidget *>(name + L); };
        for (const Step &step : c.steps) {
            SCOPED_TRACE(step.option);
            auto *option = qobject_cast<QRadioButton *>(named(QLatin1String(step.option)));
            ASSERT_TRUE(option);
            // On its indicator: the button takes a press on its circle and caption only.
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
            ASSERT_TRUE(option->isChecked());
            for (const char *name : {"Combo14", "Label85", "Label86", "Text66", "UpDown6"})
                EXPECT_EQ(named(QLatin1String(name))->isEnabled(), step.parallel) << name;
            EXPECT_EQ(named(QStringLiteral("Combo15"))->isEnabled(), step.serial);
        }
        Station::find<QPushButton>(*w, "Button2")->click();
        EXPECT_EQ(s.g.Rigs[L == QLatin1String("A") ? 0 : 1].PTTControl, c.stored);
    }

    // The spinner's arrow steps the delay by ten into the box.
    Station s;
    auto w = s.openActive(QStringLiteral("Radio B PTT"));
    auto *lpt = Station::find<QRadioButton>(*w, "Option13B");
    QTest::mouseClick(lpt, Qt::LeftButton, {}, QPoint(6, lpt->height() / 2));
    auto *spin = Station::find<QSpinBox>(*w, "UpDown6B");
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(Station::find<QLineEdit>(*w, "Text66B")->text(), QStringLiteral("60"));
    Station::find<QPushButton>(*w, "Button2")->click();
    EXPECT_EQ(s.g.Rigs[1].PTTDelay, 60);
    EXPECT_EQ(s.g.Rigs[1].PTTControl, 2);
}

// Only the left button moves the current cell of the antenna grids: a
// press, double click or release of another button on another row leaves
// the row being edited where it is and opens no cell.
TEST(Form61, OnlyTheLeftButtonMovesTheAntennaGridsCurrentCell)
{
    AntennaStation s;
    ASSERT_TRUE(s.created);
    auto w = s.openActive(QStringLiteral("Ant/Rotor"));
    for (const char *name : {"TDBGrid4", "TDBGrid2", "TDBGrid3"}) {
        SCOPED_TRACE(name);
        auto *grid = Station::find<QTableView>(*w, name);
        ASSERT_NE(grid, nullptr);
        const QModelIndex first = grid->model()->index(0, 1);
        const QModelIndex other = grid->model()->index(1, 1);
        grid->scrollTo(first);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        ASSERT_EQ(grid->currentIndex(), first);
        EXPECT_TRUE(velorin::testing::OtherButtonsLeaveTheCurrentCell(grid, other));
        // The left button still moves it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(other).center());
        EXPECT_EQ(grid->currentIndex(), other);
    }
}

// A rotor cell left for a button with a port marked used is refused, and the
// press that left it does nothing more: letting go of it on OK closes
// nothing. A later click still works.
TEST(Form61, APressThatARefusedRotorPortInterruptsDoesNotPressOk)
{
    AntennaStation s;
    ASSERT_TRUE(s.created);
    int saves = 0;
    s.hooks.on.saveSettings = [&saves] {
        ++saves;
        return true;
    };
    auto w = s.openActive(QStringLiteral("Ant/Rotor"));
    auto *rotors = Station::find<QTableView>(*w, "TDBGrid2");
    ASSERT_NE(rotors, nullptr);
    auto *model = static_cast<QSqlTableModel *>(rotors->model());
    const QModelIndex port = model->index(0, model->fieldIndex(QStringLiteral("Port")));
    const QString before = port.data().toString();
    rotors->scrollTo(port);
    rotors->setCurrentIndex(port);
    rotors->edit(port);
    auto *box = qobject_cast<QComboBox *>(rotors->indexWidget(port));
    ASSERT_NE(box, nullptr);
    int used = -1;
    for (int i = 0; i < box->count() && used < 0; ++i)
        if (box->itemText(i).endsWith(QLatin1String(" used")))
            used = i;
    ASSERT_GE(used, 0) << "radio A's port is offered marked";
    box->setCurrentIndex(used);
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 5000));
    auto *ok = Station::find<QPushButton>(*w, "Button2");
    ASSERT_NE(ok, nullptr);
    QTest::mousePress(ok, Qt::LeftButton);
    EXPECT_EQ(s.messages, QStringList{"Rotor port conflict, please check."});
    QTest::mouseRelease(ok, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(port.data().toString(), before);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w->isVisible(); }, 5000));
    EXPECT_EQ(saves, 1);
}

// OK on a folder that is not there, by Return in the path box or a click,
// warns in the program's box (a repeat of a Return still held leaves it
// open), keeps the dialog and the stored folder, and gives the path box the
// focus again.
TEST(Dialog23, OkOnAMissingFolderWarnsAndGivesThePathBoxTheFocus)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    const velorin::testing::TempFolder folder;
    for (const bool byReturn : {true, false}) {
        SCOPED_TRACE(byReturn ? "Return" : "click");
        QString path = QStringLiteral("c:\\pegasus");
        Dialog23 dialog(path, {});
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("Text1"));
        box->setText(folder.file(QStringLiteral("no-such-folder")));
        box->setFocus();
        velorin::testing::HeldReturnBox warning(QMessageBox::Ok);
        if (byReturn)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OKButton")),
                              Qt::LeftButton);
        EXPECT_TRUE(warning.answered());
        EXPECT_EQ(warning.told, QStringLiteral("Path not found."));
        if (byReturn)
            EXPECT_TRUE(warning.stayed);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), box);
        EXPECT_EQ(path, QStringLiteral("c:\\pegasus"));
    }
}
