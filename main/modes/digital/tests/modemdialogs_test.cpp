/*
 * Drives the colour, macro and keyword dialogs through their widgets and checks what reached the
 * settings store, the engine's macro file or the editor. Station gives a test its own folder,
 * settings and globals, so nothing carries over from one to the next. Widgets are looked up by
 * object name, so renaming one in a dialog makes findChild() return null here. Tests that send
 * real clicks or keys to a window show it and wait for it first, because focus and row positions
 * are not settled before that.
 */
#include <QTest>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/modes/digital/colorsandfonts.h"
#include "main/modes/digital/keywordlist.h"
#include "main/modes/digital/macroeditor.h"
#include "main/modes/digital/modemdisplaysettings.h"
#include "main/modes/digital/modemmacrostore.h"
#include "testsupport/doubleclick.h"
#include "testsupport/tempfolder.h"

namespace velorin::modes {
namespace {

using testing::TempFolder;

// `home` is declared before `g`, so the globals, with the settings store they hold, are destroyed
// before the folder they point into.
struct Station
{
    TempFolder home;
    Globals g;
    Station()
    {
        g.DataPath = home.makeFolder(QStringLiteral("data"));
        g.Settings =
            std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
    }
};

// ---------------------------------------------------------------- Colors and Fonts

// The choosers as a test answers them; unset, the operator cancels.
struct TestChooser final : ColourAndFontChooser
{
    // Nested, so that each hook can carry the name of the method that calls it; two members of one
    // class could not share it.
    struct
    {
        std::function<std::optional<QColor>(const QColor &current)> chooseColour;
        std::function<std::optional<QFont>(const QFont &current)> chooseFont;
    } on;
    std::optional<QColor> chooseColour(const QColor &current, QWidget *) override
    {
        return on.chooseColour ? on.chooseColour(current) : std::nullopt;
    }
    std::optional<QFont> chooseFont(const QFont &current, QWidget *) override
    {
        return on.chooseFont ? on.chooseFont(current) : std::nullopt;
    }
};

TEST(ColorsAndFonts, LookupMaskAndColoursAreStoredAndShownAgain)
{
    Station s;
    const QString folder = EngineFilesFolder(ModemEngine::Rtty, {}, s.g.DataPath);
    int applied = 0;
    {
        // The first value names the window the dialog was opened from: 1 for RTTY, 2 for PSK. The
        // scope ends this dialog before the second is built, which therefore can only show what
        // was stored.
        Form103 d(s.g.Settings.get(), {1, folder});
        QObject::connect(&d, &Form103::apply, [&] { ++applied; });
        auto chooser = std::make_unique<TestChooser>();
        chooser->on.chooseColour = [](const QColor &) {
            return std::optional<QColor>(QColor(1, 2, 3));
        };
        d.setChooser(std::move(chooser));
        d.findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(true); // current log
        d.findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->setChecked(true); // this band
        d.swatch(3)->click();                                                    // the call colour
        d.findChild<QRadioButton *>(QStringLiteral("RadioButton1"))->setChecked(true);
        d.findChild<QPushButton *>(QStringLiteral("PushButton2"))->click();
    }
    EXPECT_EQ(applied, 1) << "the RTTY window takes the new look at once";
    // The mask is 12 = 4 + 8, one bit for each of the two boxes ticked above.
    EXPECT_EQ(s.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MMTTYLookup")),
              QStringLiteral("12"));
    const ModemDisplaySettings stored = ModemDisplaySettings::Load(s.g.Settings.get());
    EXPECT_EQ(stored.lookup, 12);
    EXPECT_EQ(stored.rxCall, QColor(1, 2, 3));
    // This choice is kept in the RTTY engine's own file and not among the settings, so it is read
    // back through the macro store.
    EXPECT_EQ(ModemMacroStore(ModemEngine::Rtty, folder)
                  .value(QStringLiteral("Velorin"), QStringLiteral("ColorWaterfall")),
              QStringLiteral("0"));

    Form103 again(s.g.Settings.get(), {1, folder});
    // Index 0 stands for CheckBox1, so the two true entries are CheckBox2 and CheckBox3, the ones
    // ticked in the first dialog.
    const bool ticked[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            again.findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(i + 1))->isChecked(),
            ticked[i])
            << "CheckBox" << i + 1;
}

// A swatch is a picture to click: after a colour is picked there, Enter is
// the dialog's OK, as in every other box of it, and picks nothing again.
TEST(ColorsAndFonts, EnterAfterPickingAColourIsOk)
{
    Station s;
    const QString folder = EngineFilesFolder(ModemEngine::Rtty, {}, s.g.DataPath);
    Form103 d(s.g.Settings.get(), {1, folder});
    int asked = 0;
    auto chooser = std::make_unique<TestChooser>();
    chooser->on.chooseColour = [&asked](const QColor &) {
        ++asked;
        return std::optional<QColor>(QColor(1, 2, 3));
    };
    d.setChooser(std::move(chooser));
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Return and the keypad's Enter are different keys to Qt, so each is tried once. Swatch 3
    // comes last and is the call colour that is read back after the loop.
    for (int n : {5, 3}) {
        QPushButton *swatch = d.swatch(n);
        QTest::mouseClick(swatch, Qt::LeftButton);
        ASSERT_EQ(asked, 1) << "swatch " << n;
        // The click must leave the focus on the swatch: only then does the key press that follows
        // test what Enter does there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return swatch->hasFocus(); })) << "swatch " << n;
        QTest::keyClick(swatch, n == 5 ? Qt::Key_Return : Qt::Key_Enter);
        EXPECT_EQ(asked, 1) << "swatch " << n << ": Enter picked again";
        EXPECT_EQ(d.result(), int(QDialog::Accepted)) << "swatch " << n;
        EXPECT_TRUE(d.isHidden()) << "swatch " << n;
        asked = 0;
        // Without this the second round would find the Accepted left by the first and pass even if
        // Enter did nothing.
        d.setResult(QDialog::Rejected);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    EXPECT_EQ(ModemDisplaySettings::Load(s.g.Settings.get()).rxCall, QColor(1, 2, 3));
    // Space still picks: the swatches stay reachable from the keyboard.
    d.swatch(7)->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.swatch(7)->hasFocus(); }));
    // `asked` was set back to 0 at the end of the loop, so 1 here is this key press alone.
    QTest::keyClick(d.swatch(7), Qt::Key_Space);
    EXPECT_EQ(asked, 1);
}

TEST(ColorsAndFonts, FromThePskWindowNothingGoesToTheRttyFile)
{
    Station s;
    const QString folder = EngineFilesFolder(ModemEngine::Rtty, {}, s.g.DataPath);
    Form103 d(s.g.Settings.get(), {2, folder});
    // isHidden() and not isVisible(): the dialog is never shown, so every child of it is
    // invisible, but only one that was hidden on purpose reports isHidden().
    EXPECT_TRUE(d.findChild<QWidget *>(QStringLiteral("GroupBox3"))->isHidden());
    d.findChild<QPushButton *>(QStringLiteral("PushButton2"))->click();
    // The name is appended directly, so the check counts on the folder ending in a separator.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Mmtty.ini")));
}

TEST(ColorsAndFonts, ColoursOutOfRangeTakeTheDefault)
{
    const struct
    {
        const char *stored;
        // Red is in the lowest byte and blue in the third: 255 is pure red, 255 x 65536 = 16711680
        // pure blue. 16777216 is 2 to the power 24, the first number past three bytes, and is
        // refused like text or a negative number. Black is a valid 0, which is why the result is
        // an optional.
        std::optional<QColor> colour;
    } cases[] = {{"255", QColor(255, 0, 0)}, {"16711680", QColor(0, 0, 255)},
                 {"0", QColor(0, 0, 0)},     {"16777216", std::nullopt},
                 {"-1", std::nullopt},       {"red", std::nullopt},
                 {"", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(ColourFromSetting(QString::fromLatin1(c.stored)), c.colour) << c.stored;
    EXPECT_EQ(ColourSetting(QColor(0, 0, 255)), QStringLiteral("16711680"));

    Station s;
    s.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("vlMMTTYRXCallColor"),
                       QStringLiteral("99999999"));
    // 99999999 lies above 16777215, so loading falls back to the colour a fresh
    // ModemDisplaySettings has.
    EXPECT_EQ(ModemDisplaySettings::Load(s.g.Settings.get()).rxCall, ModemDisplaySettings().rxCall);
}

// The font and look-up keys are read as the settings loader reads every
// stored number and flag: written with a fraction, blanks or -1 they still count.
TEST(ColorsAndFonts, StoredFontAndLookupReadAsEveryStoredSetting)
{
    const struct
    {
        const char *size, *lookup, *bold, *italic;
        int wantSize;
        qint32 wantLookup;
        bool wantBold, wantItalic;
    } rows[] = {
        {"14.0", "3.0", "2", " True", 14, 3, true, true},
        {" 9 ", " 5", "-1", "0.0", 9, 5, true, false},
        {"big", "x", "maybe", "", ModemDisplaySettings().fontSize, 0, false, false},
        {"401", "7", "0", "1", ModemDisplaySettings().fontSize, 7, false, true},
    };
    for (const auto &r : rows) {
        // A new station for each row, so a value that fails to load cannot be covered by the row
        // before.
        Station s;
        const auto save = [&](const char *key, const char *text) {
            s.g.Settings->save(QStringLiteral("Settings"), QLatin1String(key),
                               QString::fromLatin1(text));
        };
        save("MMTTYFontSize", r.size);
        save("MMTTYLookup", r.lookup);
        save("MMTTYFontBold", r.bold);
        save("MMTTYFontItalic", r.italic);
        const ModemDisplaySettings read = ModemDisplaySettings::Load(s.g.Settings.get());
        EXPECT_EQ(read.fontSize, r.wantSize) << r.size;
        EXPECT_EQ(read.lookup, r.wantLookup) << r.lookup;
        EXPECT_EQ(read.bold, r.wantBold) << r.bold;
        EXPECT_EQ(read.italic, r.wantItalic) << r.italic;
    }
}

// ---------------------------------------------------------------- macro editor

TEST(MacroEditor, SavesWhereTheWindowReadsAndRenamesItsButton)
{
    Station s;
    s.g.UseMMTTY.choose(1);
    s.g.DigitalMode->setOpenWindow(1);
    QStringList captions;
    // Macro 9 belongs to Shift + F2: the title spells the key out, while the caption sent to the
    // button shortens it to "S+F2".
    MacroEditorCaller caller{9};
    {
        Form101 editor(s.g, caller);
        QObject::connect(&editor, &Form101::setButtonCaption, [&](int n, const QString &c) {
            captions << QStringLiteral("%1 %2").arg(n).arg(c);
        });
        EXPECT_EQ(editor.windowTitle().left(21), QStringLiteral("Shift + F2 Macro Edit"));
        // A macro that has no stored name yet is offered as "Macro" with its number.
        EXPECT_EQ(editor.findChild<QLineEdit *>(QStringLiteral("FlatEdit1"))->text(),
                  QStringLiteral("Macro 9"));
        editor.findChild<QLineEdit *>(QStringLiteral("FlatEdit1"))
            ->setText(QStringLiteral("Reply"));
        // The text is two lines, the second ending in one backslash; both need special treatment
        // to fit into a single line of the file.
        editor.textBox()->setPlainText(QStringLiteral("%c DE %m\nTU \\"));
        editor.findChild<QPushButton *>(QStringLiteral("PushButton1"))->click();
    }
    EXPECT_EQ(captions, QStringList{QStringLiteral("9 S+F2: Reply")});
    const ModemMacroStore store(ModemEngine::Rtty,
                                EngineFilesFolder(ModemEngine::Rtty, s.g.MMTTYPath, s.g.DataPath));
    // storedText() is the raw form in the file: the line break is written as the four characters
    // \r\n and the backslash is doubled, so that a backslash the operator typed cannot be read
    // back as part of a line break.
    EXPECT_EQ(store.storedText(9), QStringLiteral("%c DE %m\\r\\nTU \\\\"));
    EXPECT_EQ(store.name(9), QStringLiteral("Reply"));
}

// A text or name with blanks or quotes at its ends comes back as typed:
// when the editor opens again, and after the RTTY window's close has put
// the macros back into the engine's file.
TEST(MacroEditor, BlanksAndQuotesAtTheEndsAreKept)
{
    // A blank at both ends, quotes at both ends, a tab at the end and nothing but blanks: values
    // that reading an ini file would commonly trim or unquote.
    const QString typed[] = {QStringLiteral(" DE %m %m K "), QStringLiteral("\"599\""),
                             QStringLiteral("TU\t"), QStringLiteral("  ")};
    for (const ModemEngine engine : {ModemEngine::Rtty, ModemEngine::Psk}) {
        Station s;
        s.g.UseMMTTY.choose(int(engine));
        s.g.DigitalMode->setOpenWindow(int(engine));
        // All four go into the same macro of the same station, so each save also has to replace
        // the one before it.
        for (const QString &t : typed) {
            SCOPED_TRACE(QStringLiteral("%1 [%2]").arg(int(engine)).arg(t).toStdString());
            MacroEditorCaller caller{4};
            {
                Form101 editor(s.g, caller);
                editor.findChild<QLineEdit *>(QStringLiteral("FlatEdit1"))->setText(t);
                editor.textBox()->setPlainText(t);
                editor.findChild<QPushButton *>(QStringLiteral("PushButton1"))->click();
            }
            // A second editor reads from the file, so the comparison does not just look at what
            // the first one still held in its boxes.
            Form101 again(s.g, caller);
            EXPECT_EQ(again.textBox()->toPlainText(), t);
            EXPECT_EQ(again.findChild<QLineEdit *>(QStringLiteral("FlatEdit1"))->text(), t);
        }
    }
    Station s;
    s.g.UseMMTTY.choose(1);
    s.g.DigitalMode->setOpenWindow(1);
    const ModemMacroStore store(ModemEngine::Rtty,
                                EngineFilesFolder(ModemEngine::Rtty, s.g.MMTTYPath, s.g.DataPath));
    ASSERT_TRUE(store.setText(1, typed[0]));
    ASSERT_TRUE(store.setName(1, typed[1]));
    // Only the three letters after the dot change, so an .ini file gets a .tmp beside it.
    const QString copy = store.file().chopped(3) + QStringLiteral("tmp");
    // QFile::copy() does not overwrite, so a copy left in the folder would make the next step
    // fail.
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(store.file(), copy));
    // The copy is the source and the engine's file the target; the blanks and quotes have to
    // survive this second reading and writing too.
    ASSERT_TRUE(CopyMacrosBack(copy, store.file()));
    EXPECT_EQ(store.text(1), typed[0]);
    EXPECT_EQ(store.name(1), typed[1]);
}

// By keyboard: Tab leaves the macro text for the name box, Enter there saves.
TEST(MacroEditor, TabLeavesTheMacroTextForTheName)
{
    Station s;
    s.g.UseMMTTY.choose(1);
    s.g.DigitalMode->setOpenWindow(1);
    MacroEditorCaller caller{2};
    Form101 editor(s.g, caller);
    editor.show();
    editor.activateWindow();
    // Widgets receive the keyboard focus only in an active window, so the focus checks below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    auto *name = editor.findChild<QLineEdit *>(QStringLiteral("FlatEdit1"));
    ASSERT_TRUE(name);
    editor.textBox()->clear();
    editor.textBox()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.textBox()->hasFocus(); }, 5000));
    QTest::keyClicks(editor.textBox(), QStringLiteral("CQ"));
    // A QPlainTextEdit takes Tab as a character by default. If the editor's box did so, the focus
    // would stay and the stored text would no longer be just "CQ".
    QTest::keyClick(editor.textBox(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, 5000));
    // The box opens with the default name in it; typing without clearing would add to that name.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Call"));
    QTest::keyClick(name, Qt::Key_Return);
    const ModemMacroStore store(ModemEngine::Rtty,
                                EngineFilesFolder(ModemEngine::Rtty, s.g.MMTTYPath, s.g.DataPath));
    EXPECT_EQ(store.storedText(2), QStringLiteral("CQ"));
    EXPECT_EQ(store.name(2), QStringLiteral("Call"));
}

TEST(MacroEditor, NoEngineChosenSaysSoAndRenamesNothing)
{
    Station s;
    s.g.UseMMTTY.choose(3); // fldigi alone
    QStringList captions, messages;
    MacroEditorCaller caller{1};
    Form101 editor(s.g, caller);
    QObject::connect(&editor, &Form101::setButtonCaption,
                     [&](int, const QString &c) { captions << c; });
    QObject::connect(&editor, &Form101::message, [&](const QString &t) { messages << t; });
    // With this choice there is no engine, and so no file a macro could be saved in; the save has
    // to end in a message.
    EXPECT_FALSE(editor.engine());
    editor.findChild<QLineEdit *>(QStringLiteral("FlatEdit1"))->setText(QStringLiteral("CQ"));
    editor.findChild<QPushButton *>(QStringLiteral("PushButton1"))->click();
    // The caption may change only after a save that worked, or the button would show a name that
    // is stored nowhere.
    EXPECT_TRUE(captions.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("not saved")));
    // Looks at the whole data folder rather than one file, since no engine means there is no
    // particular file to look for.
    EXPECT_TRUE(QDir(s.g.DataPath).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "nothing written";
}

TEST(KeywordList, InsertPutsTheChosenKeywordAtTheEditorsCaret)
{
    Station s;
    s.g.UseMMTTY.choose(1);
    QPlainTextEdit text;
    text.setPlainText(QStringLiteral("CQ  K"));
    QTextCursor c = text.textCursor();
    // Position 3 lies between the two blanks, so the keyword gets one on each side: "CQ " + "%m" +
    // " K".
    c.setPosition(3);
    text.setTextCursor(c);
    Form102 list(s.g, &text);
    ASSERT_EQ(list.list()->topLevelItemCount(), 16);
    EXPECT_EQ(list.list()->topLevelItem(8)->text(0), QStringLiteral("%m"));
    EXPECT_EQ(list.list()->topLevelItem(8)->text(1), QStringLiteral("My callsign"));
    EXPECT_EQ(list.list()->topLevelItem(12)->text(0), QStringLiteral("%q"));
    EXPECT_EQ(list.list()->topLevelItem(12)->text(1), QStringLiteral("DX QTHn"));
    // Row 8 is %m, checked just above; the tests that follow use the same row and expect the same
    // keyword.
    list.list()->setCurrentItem(list.list()->topLevelItem(8));
    list.findChild<QPushButton *>(QStringLiteral("PushButton1"))->click();
    EXPECT_EQ(text.toPlainText(), QStringLiteral("CQ %m K"));

    // Chosen before the second list is built, which then has 19 rows where the RTTY list has 16.
    s.g.UseMMTTY.choose(2);
    Form102 psk(s.g, &text);
    EXPECT_EQ(psk.list()->topLevelItemCount(), 19);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("RTTY Macros"));
    EXPECT_EQ(psk.windowTitle(), QStringLiteral("RTTY Macros"));
}

// With text selected in the editor, the keyword goes in at the selection's
// start, whichever way it was made, and the selected text stays.
TEST(KeywordList, InsertGoesInAtTheStartOfTheEditorsSelection)
{
    Station s;
    s.g.UseMMTTY.choose(1);
    QPlainTextEdit text;
    text.setPlainText(QStringLiteral("CQ DE K"));
    text.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&text));
    // Starts from position 0 whatever the caret was; one step right and three with Shift then
    // select characters 1 to 3, "Q D", and leave the caret at 4.
    QTest::keyClick(&text, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&text, Qt::Key_Right);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&text, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(text.textCursor().selectedText(), QStringLiteral("Q D"));
    Form102 list(s.g, &text);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QTreeWidget *rows = list.list();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(rows->topLevelItem(8)).center());
    auto *insert = list.findChild<QPushButton *>(QStringLiteral("PushButton1"));
    QTest::mouseClick(insert, Qt::LeftButton);
    // The start of the selection is position 1. Inserting at the caret would give "CQ D%mE K", and
    // replacing the selection "C%mE K".
    EXPECT_EQ(text.toPlainText(), QStringLiteral("C%mQ DE K"));
}

// The keyword list shown over an editor holding "CQ K".
struct KeywordsForCqK
{
    explicit KeywordsForCqK(Globals &g) : list(g, &editor)
    {
        // Leaves the caret at position 0, so an inserted keyword stands in front: "%mCQ K".
        editor.setPlainText(QStringLiteral("CQ K"));
        list.show();
    }
    // Must stay ahead of `list`: members are built in this order, and the list gets the editor's
    // address. It also means that the editor outlives the list.
    QPlainTextEdit editor;
    Form102 list;
};

// Only the left button's double click on a keyword puts it into the text.
TEST(KeywordList, OnlyTheLeftButtonsDoubleClickInserts)
{
    Station s;
    s.g.UseMMTTY.choose(1);
    for (const auto &[button, text] :
         {std::pair{Qt::MiddleButton, "CQ K"}, std::pair{Qt::LeftButton, "%mCQ K"}}) {
        // Built afresh for each button, so the middle button's round leaves neither a chosen row
        // nor changed text to the left button's.
        KeywordsForCqK w(s.g);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.list));
        QTreeWidget *rows = w.list.list();
        const QPoint at = rows->visualItemRect(rows->topLevelItem(8)).center();
        velorin::testing::DoubleClick(rows->viewport(), button, at);
        EXPECT_EQ(w.editor.toPlainText(), QLatin1String(text)) << button;
    }
}

// A press of the middle or right button on another keyword leaves the one
// clicked: Insert puts that one into the text.
TEST(KeywordList, OnlyTheLeftButtonSelectsTheKeywordToInsert)
{
    Station s;
    s.g.UseMMTTY.choose(1);
    KeywordsForCqK w(s.g);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.list));
    QTreeWidget *rows = w.list.list();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(rows->topLevelItem(8)).center());
    const QPoint other = rows->visualItemRect(rows->topLevelItem(3)).center();
    // The press lands on another row each time, but the chosen one must remain row 8, whichever of
    // the two buttons was used.
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(rows->viewport(), b, {}, other);
        EXPECT_EQ(rows->currentItem(), rows->topLevelItem(8)) << int(b);
    }
    // Pressing Insert shows the effect for the operator: the text gets row 8's %m and nothing from
    // the other row.
    QTest::mouseClick(w.list.findChild<QPushButton *>(QStringLiteral("PushButton1")),
                      Qt::LeftButton);
    EXPECT_EQ(w.editor.toPlainText(), QStringLiteral("%mCQ K"));
}

// The engine controls fldigi has no counterpart for stay in the list, say so
// and cannot be inserted; the wait can.
TEST(KeywordList, ControlsFldigiCannotCarryAreListedButNotOffered)
{
    Station s;
    s.g.UseMMTTY.choose(1);
    QPlainTextEdit text;
    Form102 list(s.g, &text);
    QTreeWidget *rows = list.list();
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    auto *insert = list.findChild<QPushButton *>(QStringLiteral("PushButton1"));
    // Rows 3 to 7 are the engine controls. The one showing "^" is the wait, which can be inserted;
    // the others must say that fldigi has no counterpart.
    for (int row = 3; row <= 7; ++row) {
        QTreeWidgetItem *item = rows->topLevelItem(row);
        const bool carried = item->text(0) == u"^";
        // Emptied for each row, so that a keyword inserted in an earlier round is not found again.
        text.clear();
        // The operator's click on the row, then Insert.
        const QRect at = rows->visualItemRect(item);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at.center());
        // Insert may still act on a row chosen in an earlier round. A row that is not offered is
        // therefore tested by the absence of its own keyword, not by an empty text.
        insert->click();
        // A row not offered cannot be chosen: its keyword never comes in.
        if (carried)
            EXPECT_EQ(text.toPlainText(), item->text(0));
        else
            EXPECT_FALSE(text.toPlainText().contains(item->text(0))) << row;
        EXPECT_EQ(item->text(1).contains(QStringLiteral("fldigi has no counterpart")), !carried)
            << row;
    }
}

} // namespace
} // namespace velorin::modes
