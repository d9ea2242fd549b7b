/*
 * Drives Dialog1 and Dialog9 with simulated mouse and key events and checks what they leave in the
 * layout store, the chooser and g.Log.style(). The Dialog1 tests share a fixture that fills a
 * temporary store with two layouts and passes a callback in place of a real message box; it
 * records the question and returns a preset answer, so no modal box stops the run. The Dialog9
 * tests set up their own store and Globals. Tests that depend on keyboard focus first wait for the
 * window to become active, since hasFocus() is false in an inactive window.
 */
#include "main/core/globals.h"
#include "main/core/namedlayouts.h"
#include "main/logcompanions/logstyle/styledialogs.h"
#include "testsupport/doubleclick.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

// One recorded call of the message callback. The set of buttons offered is not kept, so the tests
// can check text, title and icon but not which buttons were shown.
struct Asked
{
    QString text, title;
    QMessageBox::Icon icon;
};

class SaveStyleAsTest : public ::testing::Test
{
protected:
    // A fatal ASSERT in SetUp makes GoogleTest skip the test body, so the tests can rely on both
    // layouts being stored.
    void SetUp() override
    {
        store = NamedLayoutStore(tmp.file(QStringLiteral("Settings/VelorinLog")));
        ASSERT_TRUE(store.store(QStringLiteral("All Fields"), layout(1)));
        ASSERT_TRUE(store.store(QStringLiteral("Contest"), layout(2)));
        chooser.addItems({QStringLiteral("All Fields"), QStringLiteral("Contest")});
        // Index 1 is Contest, so the chooser and g.Log agree on the style in use when a dialog
        // opens.
        chooser.setCurrentIndex(1);
        g.Log.setStyle(QStringLiteral("Contest"));
    }

    static QJsonObject layout(int n) { return QJsonObject{{QStringLiteral("n"), n}}; }

    // Shows the dialog without exec(), so the test keeps control and can inspect it between
    // events. Both callbacks capture the fixture and read gridNow and answer at the moment they
    // are called: a test may change either after make(). The dialog must not outlive the fixture.
    std::unique_ptr<Dialog1> make()
    {
        StyleLayoutTarget target{&store, [this] { return layout(gridNow); }, &chooser};
        auto d =
            std::make_unique<Dialog1>(g, target,
                                      [this](const QString &text, const QString &title,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons) {
                                          asked.append({text, title, icon});
                                          return answer;
                                      });
        d->show();
        return d;
    }

    // Replaces the whole name instead of typing it, then clicks OK. A disabled button takes no
    // click, so the new text must have switched OK on.
    void save(Dialog1 &d, const QString &name)
    {
        d.nameBox()->setText(name);
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
    }

    QStringList chooserItems() const
    {
        QStringList out;
        for (int i = 0; i < chooser.count(); ++i)
            out << chooser.itemText(i);
        return out;
    }

    // Declared first and so destroyed last: the store's file lies in this folder.
    TempFolder tmp;
    Globals g;
    NamedLayoutStore store;
    QComboBox chooser;
    QList<Asked> asked;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // Stands for the grid's present layout. 9 differs from the 1 to 4 that the tests store
    // themselves, so loading a 9 shows that the dialog wrote it.
    int gridNow = 9;
};

TEST_F(SaveStyleAsTest, OpensOnTheChoosersStyleWithOkOffAndCancelTheDefault)
{
    auto d = make();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Save Log Style As"));
    EXPECT_EQ(d->styleList()->currentItem()->text(), QStringLiteral("Contest"));
    EXPECT_FALSE(d->okButton()->isEnabled());
    EXPECT_TRUE(d->cancelButton()->isDefault());
    // One typed letter is enough to turn OK on, but it does not make OK the default button.
    QTest::keyClick(d->nameBox(), Qt::Key_A);
    EXPECT_TRUE(d->okButton()->isEnabled());
    // Enter presses Cancel: the style is handed back empty.
    QTest::keyClick(d->nameBox(), Qt::Key_Return);
    EXPECT_TRUE(g.Log.style().isEmpty());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST_F(SaveStyleAsTest, EnterOnTheFocusedOkSavesWhileEnterInTheBoxCancels)
{
    auto d = make();
    d->activateWindow();
    // Without an active window the focus checks below would fail whatever the dialog does.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    d->nameBox()->setFocus();
    // Typing comes before Tab because Qt skips disabled widgets in the tab order: OK has to be on
    // to receive the focus.
    QTest::keyClicks(d->nameBox(), QStringLiteral("Night"));
    // Back in the box Enter is Cancel's again.
    QTest::keyClick(d->nameBox(), Qt::Key_Tab);
    ASSERT_TRUE(d->okButton()->hasFocus());
    QTest::keyClick(d->okButton(), Qt::Key_Backtab);
    ASSERT_TRUE(d->nameBox()->hasFocus());
    // Qt makes a focused auto-default push button the dialog's default and hands the role back
    // when the focus moves to a widget that is no push button.
    EXPECT_TRUE(d->cancelButton()->isDefault());
    QTest::keyClick(d->nameBox(), Qt::Key_Tab);
    ASSERT_TRUE(d->okButton()->hasFocus());
    // The button the operator stands on is the one Enter presses.
    QTest::keyClick(d->okButton(), Qt::Key_Return);
    EXPECT_TRUE(d->saved());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(g.Log.style(), QStringLiteral("Night"));
    // The expected layout is {n: 9}: what was saved is the grid's layout, not a copy of the stored
    // Contest.
    EXPECT_EQ(store.load(QStringLiteral("Night")), layout(gridNow));
}

TEST_F(SaveStyleAsTest, StylesAreListedAlphabeticallyLetterCaseIgnored)
{
    ASSERT_TRUE(store.store(QStringLiteral("ragchew"), layout(3)));
    // Bands is stored last but has to appear second. That moves Contest from row 1 to row 2, and
    // the current row must follow the name, not the position.
    ASSERT_TRUE(store.store(QStringLiteral("Bands"), layout(4)));
    auto d = make();
    QStringList shown;
    for (int i = 0; i < d->styleList()->count(); ++i)
        shown << d->styleList()->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"All Fields", "Bands", "Contest", "ragchew"}));
    EXPECT_EQ(d->styleList()->currentItem()->text(), QStringLiteral("Contest"));
}

TEST_F(SaveStyleAsTest, CloseBoxKeepsTheStyleAndEscIsCancel)
{
    auto d = make();
    d->nameBox()->setText(QStringLiteral("Ragchew"));
    // QDialog by itself turns both the close box and Escape into reject(). The two results checked
    // here therefore depend on the dialog's own handling: closing leaves Contest, Escape empties
    // the style.
    d->close();
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
    EXPECT_FALSE(d->saved());
    d = make();
    QTest::keyClick(d->nameBox(), Qt::Key_Escape);
    EXPECT_TRUE(g.Log.style().isEmpty());
    // Neither way out stored Ragchew: the two layouts from SetUp are all there is.
    EXPECT_EQ(store.names().size(), 2);
}

TEST_F(SaveStyleAsTest, NameRulesRefuseAndKeepTheDialogOpen)
{
    // The expected title tells which rule refused the name: the empty name has its own, the other
    // five share one. The escaped bytes are UTF-8 for letters outside ASCII, refused like the
    // hyphen, the underscore and the apostrophe.
    const struct
    {
        const char *name;
        const char *title;
    } refused[] = {
        {"", "Style Error"},        {"Ragchew-2", "Velorin"},       {"Rag_chew", "Velorin"},
        {"Caf\xc3\xa9", "Velorin"}, {"\xe2\x84\xaailo", "Velorin"}, {"O'Brien", "Velorin"}};
    auto d = make();
    for (const auto &r : refused) {
        asked.clear();
        // QLineEdit reports a change only when the text differs. The x in between makes each name,
        // the empty one too, arrive as a change.
        d->nameBox()->setText(QStringLiteral("x"));
        save(*d, QString::fromUtf8(r.name));
        ASSERT_EQ(asked.size(), 1) << r.name;
        EXPECT_EQ(asked[0].title, QLatin1String(r.title)) << r.name;
        EXPECT_TRUE(d->isVisible()) << r.name;
    }
    EXPECT_EQ(store.names(),
              QStringList({QStringLiteral("All Fields"), QStringLiteral("Contest")}));
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
}

TEST_F(SaveStyleAsTest, NewNamesAreStoredAndJoinTheChooser)
{
    // Blanks only and another case of a stored name are new names.
    for (const QString &name :
         {QStringLiteral("Ragchew 2"), QStringLiteral("   "), QStringLiteral("all fields")}) {
        asked.clear();
        // Each name gets a new dialog, since a successful save ends the dialog.
        auto d = make();
        save(*d, name);
        EXPECT_TRUE(asked.isEmpty()) << name.toStdString();
        EXPECT_TRUE(d->saved());
        EXPECT_EQ(g.Log.style(), name);
        EXPECT_EQ(store.load(name), layout(gridNow));
        EXPECT_EQ(chooser.currentText(), name);
    }
    // The name "all fields" got an entry of its own and left layout 1 under "All Fields"
    // untouched. Two entries from SetUp and three new names make the five in the chooser.
    EXPECT_EQ(store.load(QStringLiteral("All Fields")), layout(1));
    EXPECT_EQ(chooser.count(), 5);
}

TEST_F(SaveStyleAsTest, OverwriteQuestionsThreeAnswers)
{
    // Cancel: the dialog stays for another name, nothing stored.
    answer = QMessageBox::Cancel;
    // This dialog serves the first two answers: after Cancel it is still open and can be told to
    // save again.
    auto d = make();
    save(*d, QStringLiteral("Contest"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text,
              QStringLiteral("Contest already exists. \r\n\r\nOverwrite the existing style?"));
    EXPECT_EQ(asked[0].title, QStringLiteral("Style Already Exists"));
    EXPECT_EQ(asked[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(store.load(QStringLiteral("Contest")), layout(2));

    // No: closed, nothing stored, the style as it was.
    answer = QMessageBox::No;
    save(*d, QStringLiteral("Contest"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->saved());
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
    EXPECT_EQ(store.load(QStringLiteral("Contest")), layout(2));

    // Yes: replaced in its place, the chooser keeps one entry.
    answer = QMessageBox::Yes;
    // Another style is set first, so that finding Contest at the end proves the save changed it.
    g.Log.setStyle(QStringLiteral("All Fields"));
    d = make();
    save(*d, QStringLiteral("Contest"));
    EXPECT_TRUE(d->saved());
    // Layout 2 has become layout 9, while the names keep their number and order.
    EXPECT_EQ(store.load(QStringLiteral("Contest")), layout(gridNow));
    EXPECT_EQ(store.names(),
              QStringList({QStringLiteral("All Fields"), QStringLiteral("Contest")}));
    EXPECT_EQ(chooserItems(),
              QStringList({QStringLiteral("All Fields"), QStringLiteral("Contest")}));
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
}

TEST_F(SaveStyleAsTest, DamagedOrUnwritableFileLosesNothing)
{
    // A damaged file: a clear message, the file as it was.
    const QString path = store.path();
    // WriteOnly truncates the file, and close() flushes the bytes before the dialog gets to work
    // on it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ not json");
    f.close();
    auto d = make();
    save(*d, QStringLiteral("Contest"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("was not saved")))
        << asked[0].text.toStdString();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
    // Compared byte for byte: the failed save must neither repair nor empty the file.
    EXPECT_EQ(tmp.readFile(QStringLiteral("Settings/VelorinLog")), QByteArray("{ not json"));

    // A file that cannot be written at all (a folder stands in its place).
    tmp.makeFolder(QStringLiteral("ro/VelorinLog"));
    // The dialog's target points to the member store, so assigning to it redirects the next
    // dialog. With a folder at that path, opening it as a file for writing fails.
    store = NamedLayoutStore(tmp.file(QStringLiteral("ro/VelorinLog")));
    asked.clear();
    d = make();
    save(*d, QStringLiteral("Ragchew"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(d->saved());
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
    // A name that could not be stored must not join the chooser either.
    EXPECT_EQ(chooser.findText(QStringLiteral("Ragchew")), -1);
}

TEST(OpenLogStyle, ListsTheLayoutsAndHandsTheChoiceBack)
{
    TempFolder tmp;
    Globals g;
    g.Log.setStyle(QStringLiteral("All Fields"));
    NamedLayoutStore store(tmp.file(QStringLiteral("VelorinLog")));
    // Empty layouts are enough here, as the test compares names alone.
    ASSERT_TRUE(store.store(QStringLiteral("All Fields"), {}));
    ASSERT_TRUE(store.store(QStringLiteral("Contest"), {}));
    Dialog9 d(g, store);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Open Log Style"));
    ASSERT_EQ(d.styleList()->count(), 2);
    QPushButton *cancel = d.findChild<QPushButton *>(QStringLiteral("CancelButton"));
    d.styleList()->setCurrentRow(1);
    // Row 1 is current when Cancel is pressed, yet the style must remain All Fields.
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    // Called directly on the same dialog: its list still has row 1 current, which is Contest.
    d.OKButton_Click();
    EXPECT_EQ(g.Log.style(), QStringLiteral("Contest"));
}

// The list takes the focus when the dialog opens and Qt makes its first
// style current; Enter (OK) then opens nothing the operator did not choose,
// nor one only the middle or right button pressed.
TEST(OpenLogStyle, EnterWithoutAChoiceOpensNothing)
{
    TempFolder tmp;
    Globals g;
    g.Log.setStyle(QStringLiteral("All Fields"));
    NamedLayoutStore store(tmp.file(QStringLiteral("VelorinLog")));
    // Contest is stored first to be row 0, the row Qt makes current, and it differs from the style
    // in use. If Enter opened it unasked, the style would change and the check below would fail.
    ASSERT_TRUE(store.store(QStringLiteral("Contest"), {}));
    ASSERT_TRUE(store.store(QStringLiteral("All Fields"), {}));
    // Nothing pressed, or a press of a button that chooses nothing, on Contest.
    for (const Qt::MouseButton pressed :
         {Qt::NoButton, Qt::MiddleButton, Qt::RightButton, Qt::LeftButton}) {
        SCOPED_TRACE(int(pressed));
        // The three passes that choose nothing leave All Fields in place, so g needs no reset
        // between them; the left button, which changes the style, comes last.
        const bool choose = pressed == Qt::LeftButton;
        Dialog9 d(g, store);
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QListWidget *list = d.styleList();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }, 2000));
        if (pressed != Qt::NoButton) {
            // visualItemRect() answers in viewport coordinates, so the click goes to the viewport
            // and not to the list itself.
            const QRect first = list->visualItemRect(list->item(0));
            QTest::mouseClick(list->viewport(), pressed, {}, first.center());
        }
        QTest::keyClick(list, Qt::Key_Return);
        // The dialog closes in all four passes; what differs is whether the style changed.
        ASSERT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }, 2000));
        EXPECT_EQ(g.Log.style(), choose ? QStringLiteral("Contest") : QStringLiteral("All Fields"));
    }
}

// Only the left button's double click on a style opens it.
TEST(OpenLogStyle, OnlyTheLeftButtonsDoubleClickOpensAStyle)
{
    TempFolder tmp;
    Globals g;
    NamedLayoutStore store(tmp.file(QStringLiteral("VelorinLog")));
    ASSERT_TRUE(store.store(QStringLiteral("All Fields"), {}));
    ASSERT_TRUE(store.store(QStringLiteral("Contest"), {}));
    // Each pass double-clicks row 1, Contest. The middle button leaves the dialog open and the
    // style at All Fields; the left one closes it with Contest.
    for (const auto &[button, style] :
         {std::pair{Qt::MiddleButton, "All Fields"}, std::pair{Qt::LeftButton, "Contest"}}) {
        g.Log.setStyle(QStringLiteral("All Fields"));
        Dialog9 d(g, store);
        d.show();
        QListWidget *list = d.styleList();
        const QPoint at = list->visualItemRect(list->item(1)).center();
        velorin::testing::DoubleClick(list->viewport(), button, at);
        EXPECT_EQ(!d.isVisible(), button == Qt::LeftButton) << button;
        EXPECT_EQ(g.Log.style(), QLatin1String(style)) << button;
    }
}

// A middle or right press on a style chooses nothing: OK then opens the
// style the left button chose, or none.
TEST(OpenLogStyle, OnlyTheLeftButtonChoosesTheStyleThatOkOpens)
{
    TempFolder tmp;
    Globals g;
    NamedLayoutStore store(tmp.file(QStringLiteral("VelorinLog")));
    ASSERT_TRUE(store.store(QStringLiteral("All Fields"), {}));
    ASSERT_TRUE(store.store(QStringLiteral("Contest"), {}));
    ASSERT_TRUE(store.store(QStringLiteral("Ragchew"), {}));
    // Each case ends with a press on row 2, Ragchew, which no case expects to open. With leftRow 1
    // a left click has chosen Contest before, so OK opens Contest; with -1 nothing was chosen and
    // All Fields stays.
    const struct
    {
        int leftRow; // -1: no left click first
        Qt::MouseButton button;
        const char *opened;
    } cases[] = {{-1, Qt::MiddleButton, "All Fields"},
                 {-1, Qt::RightButton, "All Fields"},
                 {1, Qt::MiddleButton, "Contest"},
                 {1, Qt::RightButton, "Contest"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.leftRow).arg(int(c.button)).toStdString());
        // Reset for each case, because the cases with a left click change it.
        g.Log.setStyle(QStringLiteral("All Fields"));
        Dialog9 d(g, store);
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QListWidget *list = d.styleList();
        const auto at = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
        if (c.leftRow >= 0)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(c.leftRow));
        QTest::mouseClick(list->viewport(), c.button, {}, at(2));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }, 2000));
        EXPECT_EQ(g.Log.style(), QLatin1String(c.opened));
    }
}

} // namespace
} // namespace velorin::testing
