/*
 * Drives the rule editor's small dialogs through their controls and checks what each one leaves
 * behind. A dialog is built on a text or a RuleEditState owned by the test, gets its clicks and
 * typing, and is left through LeaveDialog; then the text, the state or the dialog's getter is
 * compared. The ways of leaving are not interchangeable, as some dialogs empty the text on Cancel
 * but keep it on the close box, so the tables list them one by one. Hooks for messages, colours,
 * files and sound are replaced where a real box would wait for an answer.
 */
#include "editorfixture.h"

#include "main/core/widgets/heldkeys.h"
#include "main/core/widgets/programmessage.h"
#include "main/spots/ruleeditor/actiondialogs.h"
#include "main/spots/ruleeditor/conditiondialogs.h"
#include "main/spots/ruleeditor/entitystatusdialogs.h"
#include "platform/mediaplayback.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/doubleclick.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"
#include "testsupport/openfiles.h"
#include "testsupport/tonesource.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace velorin::spots::ruleeditor;

namespace {

// One row of a dialog's exchange table: the text received, what the
// operator does (controls set, then how the dialog is left) and the text left.
struct TextCase
{
    QString received;
    // Left empty, the dialog is closed just as it opened.
    std::function<void(QDialog &)> change;
    Leave leave;
    QString left;
};

// The dialog gets text by reference and writes its answer there, so text is declared first and
// outlives it. A new dialog for each case keeps the clicks of one out of the next. A mismatch does
// not stop the run; the case number counts from 0 in the table.
template <typename Make> void RunTextCases(const std::vector<TextCase> &cases, Make make)
{
    int n = 0;
    for (const TextCase &c : cases) {
        QString text = c.received;
        auto dialog = make(text);
        if (c.change)
            c.change(*dialog);
        LeaveDialog(*dialog, c.leave);
        EXPECT_EQ(text, c.left) << "case " << n;
        ++n;
    }
}

// The returned function runs later, when the table is walked, so it holds a copy of value. box is
// kept as a bare pointer and has to stay valid until then, as a string literal does.
auto Type(const char *box, const QString &value)
{
    return [box, value](QDialog &d) { SetText(d, box, value); };
}

auto Press(std::initializer_list<const char *> names)
{
    // An initializer_list does not own its names, so the returned function keeps a copy of them in
    // a vector.
    std::vector<const char *> list(names);
    return [list](QDialog &d) {
        // click() toggles a check box, so naming one that is already ticked unticks it.
        for (const char *n : list)
            Child(d, n)->click();
    };
}

} // namespace

TEST(ValueDialogs, RuleCriteria)
{
    {
        // The constructor moves the received text into the box, selected, and empties the caller's
        // text at once. That is why the cases below end empty on Cancel, close box, Escape and
        // Enter on Cancel: OK is what fills the text again.
        QString text = u"specified characters"_qs;
        Form12 d(text, true, nullptr);
        EXPECT_EQ(Child<QLineEdit>(d, "Text1")->selectedText(), u"specified characters"_qs);
        EXPECT_EQ(Child<QLineEdit>(d, "Text1")->toolTip(), u"Enter desired text here"_qs);
        EXPECT_TRUE(text.isEmpty());
    }
    // Spaces are part of the answer: " VP8* " comes back untrimmed.
    RunTextCases(
        {{u"specified characters"_qs, Type("Text1", u" VP8* "_qs), Leave::Ok, u" VP8* "_qs},
         {u"VP8*"_qs, {}, Leave::Ok, u"VP8*"_qs},
         {u"VP8*"_qs, Type("Text1", {}), Leave::Ok, QString()},
         {u"VP8*"_qs, Type("Text1", u"X"_qs), Leave::Cancel, QString()},
         {u"VP8*"_qs, Type("Text1", u"X"_qs), Leave::CloseBox, QString()},
         {u"VP8*"_qs, Type("Text1", u"X"_qs), Leave::Escape, QString()},
         {u"VP8*"_qs, Type("Text1", u"X"_qs), Leave::EnterOnCancel, QString()}},
        [](QString &t) { return std::make_unique<Form12>(t, false, nullptr); });
}

TEST(ValueDialogs, AndOr)
{
    // choice has a meaning only after OK, so it is not compared when the dialog was cancelled.
    // Option1 is And: it turns a received "Or" into true.
    struct Case
    {
        const char *received;
        const char *press;
        Leave leave;
        bool cancelled, choice;
    } cases[] = {{"Or", nullptr, Leave::Ok, false, false},
                 {"And", nullptr, Leave::Ok, false, true},
                 {"and", nullptr, Leave::Ok, false, false}, // case counts
                 {"Or", "Option1", Leave::Ok, false, true},
                 {"Or", "Option1", Leave::Cancel, true, false},
                 {"Or", "Option1", Leave::CloseBox, true, false},
                 {"And", "Option2", Leave::Escape, true, false}};
    for (const Case &c : cases) {
        Form13 d(QLatin1String(c.received), false, nullptr);
        if (c.press)
            Child(d, c.press)->click();
        LeaveDialog(d, c.leave);
        EXPECT_EQ(d.cancelled(), c.cancelled) << c.received;
        if (!c.cancelled) {
            EXPECT_EQ(d.andOrChoice(), c.choice) << c.received;
        }
    }
}

TEST(ValueDialogs, SpotSource)
{
    // The choice stays 0 until OK. OK without a click gives 5, the option set on opening.
    struct Case
    {
        const char *press;
        Leave leave;
        int choice;
    } cases[] = {{nullptr, Leave::Ok, 5},         {"Option6", Leave::Ok, 6},
                 {"Option2", Leave::Ok, 2},       {"Option5", Leave::Ok, 5},
                 {"Option1", Leave::CloseBox, 0}, {"Option4", Leave::Escape, 0}};
    for (const Case &c : cases) {
        Form14 d(true, nullptr);
        EXPECT_EQ(d.sourceChoice(), 0);
        if (c.press)
            Child(d, c.press)->click();
        LeaveDialog(d, c.leave);
        EXPECT_EQ(d.sourceChoice(), c.choice);
    }
}

TEST(ValueDialogs, FrequencyRange)
{
    // In the second case "1234" is typed as the middle part of the range's end and cut to three
    // digits, which gives 7.123.00.
    struct Case
    {
        QString received;
        QStringList shown;
        std::function<void(QDialog &)> change;
        Leave leave;
        QString left; // the stored range, empty: no answer
    } cases[] = {
        {u"in a specified range"_qs,
         {"14", "000", "00", "14", "050", "00"},
         {},
         Leave::Ok,
         u"14.000.00 to 14.050.00"_qs},
        {u"7.000.00 to 7.300.00"_qs,
         {"7", "000", "00", "7", "300", "00"},
         Type("Text5", u"1234"_qs),
         Leave::Ok,
         u"7.000.00 to 7.123.00"_qs},
        {u"7.000.00 to 7.300.00"_qs,
         {"7", "000", "00", "7", "300", "00"},
         Type("Text4", {}),
         Leave::Ok,
         QString()},
        {u"7.000.00 to 7.300.00"_qs,
         {"7", "000", "00", "7", "300", "00"},
         {},
         Leave::Cancel,
         QString()},
        {u"7.000.00 to 7.300.00"_qs,
         {"7", "000", "00", "7", "300", "00"},
         {},
         Leave::Escape,
         QString()},
        {u"7.000.00 to 7.300.00"_qs,
         {"7", "000", "00", "7", "300", "00"},
         {},
         Leave::CloseBox,
         QString()},
    };
    for (const Case &c : cases) {
        Form15 d(c.received, false, nullptr);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("Text%1").arg(i + 1).toLatin1())->text(),
                      c.shown.at(i));
        if (c.change)
            c.change(d);
        LeaveDialog(d, c.leave);
        // Form15 writes nothing to the received text; its answer is read from frequencyParts(),
        // where an empty fourth part means no answer. Emptying Text4 therefore gives no range even
        // with OK.
        EXPECT_EQ(d.frequencyParts()[3].isEmpty() ? QString()
                                                  : FrequencyRangeValue(d.frequencyParts()),
                  c.left)
            << c.received.toStdString();
    }
}

TEST(ValueDialogs, ContinentAndTimeRange)
{
    // "NA/EU" opens with Check1 and Check3 ticked. Pressing those two unticks them, and Check2 and
    // Check6 add SA and OC. OK with nothing ticked leaves an empty text, just as leaving without
    // OK does.
    RunTextCases(
        {{u"NA/EU"_qs, {}, Leave::Ok, u"NA/EU"_qs},
         {u"NA/EU"_qs, Press({"Check1", "Check3", "Check2", "Check6"}), Leave::Ok, u"SA/OC"_qs},
         {u"a specified continent"_qs, {}, Leave::Ok, QString()},
         {u"NA"_qs, Press({"Check4"}), Leave::Cancel, QString()},
         {u"NA"_qs, Press({"Check4"}), Leave::CloseBox, QString()},
         {u"NA"_qs, Press({"Check4"}), Leave::Escape, QString()}},
        [](QString &t) { return std::make_unique<Form16>(t, false, nullptr); });
    // OK on link text takes the boxes as they opened, so an untouched dialog answers 0000 to 0000,
    // where the continents above give no answer.
    RunTextCases({{u"between 2200 and 0600 UTC"_qs, {}, Leave::Ok, u"between 2200 and 0600 UTC"_qs},
                  {u"in a specified range"_qs, {}, Leave::Ok, u"between 0000 and 0000 UTC"_qs},
                  {u"in a specified range"_qs,
                   [](QDialog &d) {
                       SetText(d, "Text1", u" 800"_qs);
                       SetText(d, "Text2", u"1200"_qs);
                   },
                   Leave::Ok, u"between 800 and 1200 UTC"_qs},
                  {u"between 2200 and 0600 UTC"_qs, {}, Leave::Cancel, QString()},
                  {u"between 2200 and 0600 UTC"_qs, {}, Leave::Escape, QString()},
                  {u"between 2200 and 0600 UTC"_qs, {}, Leave::CloseBox, QString()}},
                 [](QString &t) { return std::make_unique<Form17>(t, false, nullptr); });
}

class EntityDialogTest : public EditorFixture
{};

TEST_F(EntityDialogTest, EntityChooser)
{
    // The rows stand in name order from 0: Austria, Canada, Sardinia, United States, with Austria
    // chosen on opening. The column of the current cell does not matter. Cancel empties the text,
    // while the close box and Escape leave it as received.
    const QString plan = bandPlan();
    RunTextCases(
        {{u"a specified DXCC entity"_qs, {}, Leave::Ok, u"206: Austria"_qs},
         {u"x"_qs, [](QDialog &d) { Child<QTableWidget>(d, "Grid1")->setCurrentCell(2, 1); },
          Leave::Ok, u"225: Sardinia"_qs},
         {u"x"_qs, [](QDialog &d) { Child<QTableWidget>(d, "Grid1")->setCurrentCell(3, 0); },
          Leave::Ok, u"291: United States"_qs},
         {u"x"_qs, Press({"Check1"}), Leave::Ok, u"UNKNOWN"_qs},
         {u"x"_qs, {}, Leave::Cancel, QString()},
         {u"x"_qs, {}, Leave::CloseBox, u"x"_qs},
         {u"x"_qs, {}, Leave::Escape, u"x"_qs}},
        [plan](QString &t) { return std::make_unique<Form18>(t, plan, false, nullptr); });
    // Without a band plan there is nothing to choose and nothing is answered.
    QString text = u"1: Canada"_qs;
    // There is no band plan at this path, so loadError() is set and no row can be answered. OK
    // then replaces the received "1: Canada" with an empty text.
    Form18 d(text, tmp.file(u"none.db"_qs), false, nullptr);
    EXPECT_FALSE(d.loadError().isEmpty());
    LeaveDialog(d, Leave::Ok);
    EXPECT_EQ(text, QString());
}

// The entity list reads names as the operator does: "DPR of Korea" after
// "Denmark".
TEST_F(EntityDialogTest, EntityListSortsNamesWithoutRegardToLetterCase)
{
    // By character code "DPR" comes before "Denmark", as a capital P is lower than a small e. The
    // rows are inserted in that order too, so neither a plain sort nor the stored order passes.
    exec(bandPlan(), QStringLiteral("INSERT INTO prefixes VALUES ('DPR of Korea', 'P5', 'AS', "
                                    "'344'), ('Denmark', 'OZ', 'EU', '221')"));
    QString text;
    Form18 d(text, bandPlan(), false, nullptr);
    const auto *grid = Child<QTableWidget>(d, "Grid1");
    QStringList names;
    for (int r = 0; r < grid->rowCount(); ++r)
        names << grid->item(r, 0)->text();
    // The grid shows the stored name in full, "Sardinia: IS0"; the part after the colon is dropped
    // in the answer.
    EXPECT_EQ(names, (QStringList{"Austria", "Canada", "Denmark", "DPR of Korea", "Sardinia: IS0",
                                  "United States"}));
}

TEST(ValueDialogs, SpotAgeAndForward)
{
    // Form36 takes and leaves an age code. Code 9 belongs to no option, and OK without a choice
    // leaves it as it was.
    RunTextCases({{u"4"_qs, {}, Leave::Ok, u"4"_qs},
                  {u"4"_qs, Press({"Option5"}), Leave::Ok, u"5"_qs},
                  {u"4"_qs, Press({"Option1"}), Leave::CloseBox, u"4"_qs},
                  {u"9"_qs, {}, Leave::Ok, u"9"_qs},
                  {u"2"_qs, Press({"Option3"}), Leave::Escape, u"2"_qs}},
                 [](QString &t) { return std::make_unique<Form36>(t, nullptr); });
    // Form38 takes the stored destination but leaves the number of the chosen option, the form
    // ForwardDestination() takes. Cancel and Escape empty the text; the close box keeps the
    // destination.
    RunTextCases({{u"a selected destination"_qs, {}, Leave::Ok, u"1"_qs},
                  {QString(), {}, Leave::Ok, u"3"_qs},
                  {u"Web"_qs, {}, Leave::Ok, u"2"_qs},
                  {u"Web"_qs, Press({"Option4"}), Leave::Ok, u"4"_qs},
                  {u"Sendora"_qs, {}, Leave::Cancel, QString()},
                  {u"Sendora"_qs, {}, Leave::Escape, QString()},
                  {u"Sendora"_qs, Press({"Option1"}), Leave::CloseBox, u"Sendora"_qs}},
                 [](QString &t) { return std::make_unique<Form38>(t, nullptr); });
}

TEST(ValueDialogs, ContactStatus)
{
    // OK writes the key anew from the controls, so even an untouched dialog can change it, as from
    // 120 to 112. In the fifth case the three presses add 131 to 64, giving 195, and the "*" stays
    // behind the number.
    RunTextCases({{u"120"_qs, {}, Leave::Ok, u"112"_qs},
                  {u"2832"_qs, {}, Leave::Ok, u"0"_qs},
                  {u"17 abc"_qs, {}, Leave::Ok, u"17 ABC"_qs},
                  {u"64 W1AW"_qs, Type("Text1", u"vp8abc"_qs), Leave::Ok, u"64 VP8ABC"_qs},
                  {u"64 *"_qs, Press({"Option1", "Option3", "Check2"}), Leave::Ok, u"195 *"_qs},
                  {u"17"_qs, Press({"Option2"}), Leave::CloseBox, u"17"_qs},
                  {u"17"_qs, Press({"Option2"}), Leave::Escape, u"17"_qs}},
                 [](QString &t) { return std::make_unique<Form37>(t, nullptr); });
    QString text = u"120"_qs;
    Form37 d(text);
    // The controls depend on one another: with key 120 Option5 is disabled until Option7 is
    // chosen, and Text1 takes a call once Option10 is.
    EXPECT_FALSE(Child(d, "Option5")->isEnabled());
    EXPECT_TRUE(Child(d, "Option6")->isChecked());
    EXPECT_FALSE(Child<QWidget>(d, "Text1")->isEnabled());
    Child(d, "Option7")->click();
    EXPECT_TRUE(Child(d, "Option5")->isEnabled());
    Child(d, "Option10")->click();
    EXPECT_TRUE(Child<QWidget>(d, "Text1")->isEnabled());
    // Call Sign without a call: refused, the dialog stays open.
    QStringList said;
    // The hook takes the message in place of a box, which would wait for an answer.
    d.message = [&said](const QString &m) { said << m; };
    LeaveDialog(d, Leave::Ok);
    EXPECT_EQ(said,
              QStringList{u"Check Call Sign is selected, but a call sign is not specified."_qs});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(text, u"120"_qs);
}

// Return held on OK without a call sign asks once: the repeats answer nothing.
TEST(ValueDialogs, AHeldReturnAsksForTheCallSignOnce)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    QString text;
    Form37 d(text);
    QStringList said;
    // Each refusal is a box of its own, answered with the mouse while the
    // key is still down.
    d.message = [&said, &d](const QString &m) {
        said << m;
        // The answer has to be set up before the message is shown, as ShowProgramMessage does not
        // return until its box is closed.
        velorin::testing::ModalAnswer<QMessageBox> ok(
            [](QMessageBox &box) { box.button(QMessageBox::Ok)->click(); });
        velorin::ShowProgramMessage(&d, QMessageBox::Information, m, QMessageBox::Ok);
    };
    d.show();
    // The key goes to the widget with the focus, or to the dialog when there is none. If the
    // repeats counted as new presses, said would hold more than one entry.
    velorin::testing::HoldKey(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return, {}, 3);
    EXPECT_EQ(said.size(), 1);
    EXPECT_TRUE(d.isVisible());
}

class ActionDialogTest : public EditorFixture
{};

namespace {

// Announce Style shown, with its Square and Round boxes.
std::pair<QCheckBox *, QCheckBox *> ShowPins(Form22 &d)
{
    d.show();
    if (!QTest::qWaitForWindowExposed(&d))
        return {};
    return {qobject_cast<QCheckBox *>(Child(d, "Check1")),
            qobject_cast<QCheckBox *>(Child(d, "Check2"))};
}

} // namespace

TEST_F(ActionDialogTest, AnnounceStyle)
{
    // One state runs through all the blocks: what one dialog saves is what the next one opens on.
    RuleEditState s;
    {
        Form22 d(s, true, nullptr);
        // The colour is written on opening, before OK. Pin style 0 opens with Round ticked.
        EXPECT_EQ(s.EditColorNumber, 0xFFFFFF); // white at once
        EXPECT_TRUE(Child(d, "Check2")->isChecked());
        // Red, then a cancelled chooser: the colour it was opened on.
        int calls = 0;
        // Both calls are handed white, so the second chooser does not open on the red just picked.
        // Cancelling it also drops the red, and OK stores 0xFFFFFF.
        d.chooseColor = [&calls](const QColor &initial, const QString &) {
            EXPECT_EQ(initial, QColor(255, 255, 255));
            return ++calls == 1 ? std::optional<QColor>(Qt::red) : std::nullopt;
        };
        Child(d, "Button3")->click();
        Child(d, "Button3")->click();
        LeaveDialog(d, Leave::Ok, "Button2");
    }
    EXPECT_EQ(s.EditColorNumber, 0xFFFFFF);
    EXPECT_EQ(s.EditPinStyle, 0);
    // Style 2 opens with Square ticked, and OK stores it as 1.
    s.EditPinStyle = 2;
    s.EditForeColorNumber = 0x00FF00;
    {
        Form22 d(s, false, nullptr);
        EXPECT_TRUE(Child(d, "Check1")->isChecked());
        d.chooseColor = [](const QColor &, const QString &) {
            return std::optional<QColor>(QColor(0x12, 0x34, 0x56));
        };
        Child(d, "Button4")->click();
        LeaveDialog(d, Leave::Ok, "Button2");
    }
    EXPECT_EQ(s.EditPinStyle, 1);
    // The stored number has red in its low byte: red 0x12, green 0x34 and blue 0x56 give 0x563412,
    // the reverse of the usual RGB order.
    EXPECT_EQ(s.EditForeColorNumber, 0x563412);
    {
        // The mouse keeps the pair exclusive; the keyboard toggles one box alone.
        Form22 d(s, false, nullptr);
        const auto [square, round] = ShowPins(d);
        ASSERT_TRUE(square && round);
        // The point lies near the left edge at half height, where the box itself is drawn, so the
        // click does not depend on the length of the label.
        QTest::mouseClick(round, Qt::LeftButton, {}, QPoint(6, round->height() / 2));
        EXPECT_TRUE(round->isChecked());
        EXPECT_FALSE(square->isChecked());
        square->setFocus();
        QTest::keyClick(square, Qt::Key_Space);
        EXPECT_TRUE(square->isChecked());
        EXPECT_TRUE(round->isChecked());
        LeaveDialog(d, Leave::Ok, "Button2");
    }
    // With both boxes ticked Square decides, so 1 is saved.
    EXPECT_EQ(s.EditPinStyle, 1);
    // Leaving by any of these three ways must drop the click on Round. Button2 is OK and Button1
    // is Cancel in this dialog, so both names are handed to LeaveDialog.
    for (Leave leave : {Leave::Cancel, Leave::CloseBox, Leave::Escape}) {
        const RuleEditState before = s;
        Form22 d(s, false, nullptr);
        Child(d, "Check2")->click();
        LeaveDialog(d, leave, "Button2", "Button1");
        EXPECT_EQ(s.EditPinStyle, before.EditPinStyle);
        EXPECT_EQ(s.EditForeColorNumber, before.EditForeColorNumber);
    }
}

// Only a left release over Round or Square chooses the pin; the other
// buttons and a release dragged off the box leave the pair as it was.
TEST_F(ActionDialogTest, AnnounceStylePinTakesOnlyTheLeftReleaseOverIt)
{
    // Each case starts on style 1, with Square ticked. A click that counts moves the tick to Round
    // and saves 0; one that does not leaves Square and saves 1.
    struct Case
    {
        const char *name;
        Qt::MouseButton button;
        bool overBox;
        bool roundAfter;
    };
    const Case cases[] = {{"left over Round", Qt::LeftButton, true, true},
                          {"left dragged off Round", Qt::LeftButton, false, false},
                          {"right over Round", Qt::RightButton, true, false},
                          {"middle over Round", Qt::MiddleButton, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RuleEditState s;
        s.EditPinStyle = 1;
        Form22 d(s, false, nullptr);
        const auto [square, round] = ShowPins(d);
        ASSERT_TRUE(square && round);
        const QPoint on(6, round->height() / 2);
        // Press and release are sent apart so that the release can fall elsewhere: (-40, -40) is
        // above and to the left of the box.
        QTest::mousePress(round, c.button, {}, on);
        QTest::mouseRelease(round, c.button, {}, c.overBox ? on : QPoint(-40, -40));
        EXPECT_EQ(round->isChecked(), c.roundAfter);
        EXPECT_EQ(square->isChecked(), !c.roundAfter);
        LeaveDialog(d, Leave::Ok, "Button2");
        EXPECT_EQ(s.EditPinStyle, c.roundAfter ? 0 : 1);
    }
}

// Test plays the sound file as it is now: one saved again under the same
// name while the dialog is open is read afresh.
TEST_F(ActionDialogTest, AnnounceTestPlaysTheFileAsSavedSince)
{
    if (!velorin::platform::MediaPlaybackProblem().isEmpty())
        GTEST_SKIP() << "no sound player on this desktop";
    RuleEditState s;
    Dialog7 d(s, tmp.path(), nullptr);
    // The sound file is there before each click, so a message of any kind is a failure.
    d.message = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
    const QString wav = QFileInfo(tmp.path() + u"/alert.wav"_qs).absoluteFilePath();
    SetText(d, "Text1", wav);
    // The two passes store sounds of different lengths under one name. QSaveFile writes a
    // temporary file and renames it over the old one at commit, so the second pass has a new file
    // there, not the old one with new bytes.
    for (const double seconds : {0.5, 1.5}) {
        SCOPED_TRACE(seconds);
        QSaveFile file(wav);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(velorin::testing::StereoToneWav(seconds));
        ASSERT_TRUE(file.commit());
        QTest::mouseClick(Child(d, "Command2"), Qt::LeftButton);
        // Playing may start after the click has returned, so the test waits up to 10 seconds for
        // the sound file to be open.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return velorin::testing::OpenFilesUnder(wav) == QStringList{wav}; }, 10000))
            << velorin::testing::OpenFilesUnder(wav).join(u',').toStdString();
    }
}

TEST_F(ActionDialogTest, AnnounceOptions)
{
    RuleEditState s;
    s.EditAudioFile = u"/old/path.wav"_qs;
    QStringList said, played;
    // Builds Dialog7 on the caller's state, with said and played collecting what would be shown
    // and heard. Both lists live outside the dialog, so they can still be compared when it is
    // gone.
    auto make = [&](RuleEditState &state) {
        auto d = std::make_unique<Dialog7>(state, tmp.path(), nullptr);
        d->message = [&said](const QString &m) { said << m; };
        d->play = [&played](const QString &p) { played << p; };
        return d;
    };
    {
        auto d = make(s);
        // 6240 by 4050 twips, whatever its contents ask for, and fixed.
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        // At 15 twips to a pixel, 6240 by 4050 is 416 by 270. Equal minimum and maximum sizes keep
        // the operator from resizing it.
        EXPECT_EQ(d->size(), QSize(416, 270));
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        // Its controls fit in it.
        EXPECT_TRUE(QRect(QPoint(), d->size()).contains(d->childrenRect()))
            << d->childrenRect().width() << "x" << d->childrenRect().height();
        // The announcement's check boxes have their pop-up texts; Popup and
        // the sound file's have none.
        for (const char *box :
             {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7"})
            EXPECT_FALSE(Child(*d, box)->whatsThis().isEmpty()) << box;
        for (const char *box : {"Check8", "Check9"})
            EXPECT_TRUE(Child(*d, box)->whatsThis().isEmpty()) << box;
        // No tooltips here, whatever DisplayToolTips says; the picture
        // button still has a name.
        for (QWidget *c : d->findChildren<QWidget *>())
            EXPECT_TRUE(c->toolTip().isEmpty()) << c->objectName().toStdString();
        EXPECT_EQ(Child(*d, "Command1")->accessibleName(), u"Browse"_qs);
        // Check6 depends on Check1: it is disabled at first, usable once Check1 is ticked, and
        // loses its own tick when Check1 is unticked.
        EXPECT_FALSE(Child(*d, "Check6")->isEnabled());
        Child(*d, "Check1")->click();
        EXPECT_TRUE(Child(*d, "Check6")->isEnabled());
        Child(*d, "Check6")->click();
        Child(*d, "Check1")->click();
        EXPECT_FALSE(Child(*d, "Check6")->isChecked());
        // Browse cancelled keeps the path; chosen replaces it.
        d->chooseFile = [](const QString &) { return QString(); };
        d->browse();
        EXPECT_EQ(Child<QLineEdit>(*d, "Text1")->text(), u"/old/path.wav"_qs);
        // The three calls of test() end differently: the old path is not on disk and gives the
        // first message, a.wav exists and is played, and an empty box gives the second message.
        // The play hook just notes the path, so a file of four bytes will do.
        d->test();
        tmp.writeFile(u"audio/a.wav"_qs, "RIFF");
        const QString wav = tmp.file(u"audio/a.wav"_qs);
        d->chooseFile = [wav](const QString &) { return wav; };
        d->browse();
        d->test();
        SetText(*d, "Text1", QString());
        d->test();
        Child(*d, "Check3")->click();
        Child(*d, "Check4")->click();
        Child(*d, "Check3")->click(); // Frequency ticked but DX Frequency off
        Child(*d, "Check8")->click(); // External WAV off
        LeaveDialog(*d, Leave::Ok, "OKButton");
        EXPECT_EQ(played, QStringList{wav});
    }
    EXPECT_EQ(said,
              (QStringList{u"File /old/path.wav not found."_qs, u"Nothing found to play."_qs}));
    EXPECT_FALSE(s.EditAnnounceFrequency || s.EditAnnounceBand || s.EditAnnounceTone);
    EXPECT_EQ(s.EditAudioFile, QString());
    EXPECT_EQ(s.EditAnnounceDestination, 0);
    s.EditAnnounceNewDX = true;
    s.EditAnnounceDestination = 1;
    for (Leave leave : {Leave::Cancel, Leave::CloseBox, Leave::Escape}) {
        auto d = make(s);
        // Destination 1 opens on Option2. The clicks below change what the dialog shows, and
        // leaving without OK must not carry that into s.
        EXPECT_TRUE(Child(*d, "Option2")->isChecked());
        EXPECT_TRUE(Child(*d, "Check7")->isChecked());
        Child(*d, "Check1")->click();
        Child(*d, "Option1")->click();
        LeaveDialog(*d, leave, "OKButton", "CancelButton");
        EXPECT_TRUE(s.EditAnnounceNewDX);
        EXPECT_EQ(s.EditAnnounceDestination, 1);
    }
}

// A folder without a name and a name met twice change nothing of where the
// other folders sit: the tree nests them as the Folders panel does.
TEST_F(ActionDialogTest, SelectFolderNestsByTheFirstNodeOfAParent)
{
    // Top folders have an empty parent. Looking that up as a name would find the blank folder and
    // hang them under it. A null parent counts as the top level too.
    exec(spotList(), u"INSERT INTO folders (foldername, parent, fresh, count) VALUES "
                     "('', '', 0, 0), ('Top After Blank', '', 0, 0), ('Null Parent', NULL, 0, 0), "
                     "('Twice', '', 0, 0), ('Twice', '', 0, 0), "
                     "('Under Twice', 'Twice', 0, 0)"_qs);
    QString text = u"Inbox"_qs;
    Form39 d(text, spotList(), QString(), nullptr);
    d.show();
    auto *tree = Child<QTreeWidget>(d, "TreeV");
    // Gives a match at any depth, or null when the folder is not in the tree; the assertions below
    // rule out null before parent() is asked for.
    const auto node = [tree](const QString &name) {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    };
    for (const QString &top : {u"Top After Blank"_qs, u"Null Parent"_qs}) {
        ASSERT_NE(node(top), nullptr) << top.toStdString();
        EXPECT_EQ(node(top)->parent(), nullptr) << top.toStdString();
    }
    // "Twice" sits at the top twice; its sub-folder goes under the first one.
    const auto twice = tree->findItems(u"Twice"_qs, Qt::MatchExactly);
    ASSERT_EQ(twice.size(), 2);
    // The order in which findItems() returns its matches is not relied on: the node with the
    // smaller top-level index is the first one.
    QTreeWidgetItem *first =
        tree->indexOfTopLevelItem(twice[0]) < tree->indexOfTopLevelItem(twice[1]) ? twice[0]
                                                                                  : twice[1];
    ASSERT_NE(node(u"Under Twice"_qs), nullptr);
    EXPECT_EQ(node(u"Under Twice"_qs)->parent(), first);
}

// A press of the middle button on another folder leaves the one OK takes.
TEST_F(ActionDialogTest, SelectFolderTakesNoFolderTheMiddleButtonPressed)
{
    exec(spotList(), u"INSERT INTO folders (foldername, parent, fresh, count) VALUES "
                     "('Rare (EU)', 'Spot Folders', 0, 0)"_qs);
    QString text = u"Inbox"_qs;
    Form39 d(text, spotList(), QString(), nullptr);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto *tree = Child<QTreeWidget>(d, "TreeV");
    ASSERT_EQ(tree->currentItem()->text(0), u"Inbox"_qs);
    QTreeWidgetItem *rare =
        tree->findItems(u"Rare (EU)"_qs, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_TRUE(rare);
    // The row has to be in view, or its centre would lie outside the viewport and the click would
    // miss it. Item views take mouse events on the viewport, not on the tree itself.
    tree->scrollToItem(rare);
    const QPoint at = tree->visualItemRect(rare).center();
    QTest::mouseClick(tree->viewport(), Qt::MiddleButton, {}, at);
    EXPECT_EQ(tree->currentItem()->text(0), u"Inbox"_qs);
    d.findChild<QPushButton *>(u"Command1"_qs)->click();
    EXPECT_EQ(text, u"Inbox"_qs);
}

TEST_F(ActionDialogTest, SelectFolder)
{
    // "Orphan" names a parent that does not exist; it must still be in the tree and can be chosen.
    exec(spotList(), u"INSERT INTO folders (foldername, parent, fresh, count) VALUES "
                     "('Rare (EU)', 'Spot Folders', 0, 0), ('Orphan', 'Nowhere', 0, 0)"_qs);
    const QString path = spotList();
    // make(shown) gives the factory that RunTextCases expects, with path and shown copied into it.
    // shown is the folder the dialog opens on while the text is still "specified folder", as in
    // the first case.
    auto make = [path](const QString &shown) {
        return
            [path, shown](QString &t) { return std::make_unique<Form39>(t, path, shown, nullptr); };
    };
    auto pick = [](const char *name) {
        return [name](QDialog &d) {
            d.show();
            auto *tree = Child<QTreeWidget>(d, "TreeV");
            tree->setCurrentItem(
                tree->findItems(QLatin1String(name), Qt::MatchExactly | Qt::MatchRecursive)
                    .first());
        };
    };
    // Cancel, the close box and Escape all keep the received text here, unlike Form12, which
    // empties it.
    RunTextCases({{u"specified folder"_qs, {}, Leave::Ok, u"Band Edges"_qs},
                  {u"specified folder"_qs, pick("Rare (EU)"), Leave::Ok, u"Rare (EU)"_qs},
                  {u"Inbox"_qs, pick("Orphan"), Leave::Ok, u"Orphan"_qs},
                  {u"Inbox"_qs, pick("Rare (EU)"), Leave::Cancel, u"Inbox"_qs},
                  {u"Inbox"_qs, pick("Rare (EU)"), Leave::CloseBox, u"Inbox"_qs},
                  {u"Inbox"_qs, pick("Rare (EU)"), Leave::Escape, u"Inbox"_qs}},
                 make(u"Band Edges"_qs));
    QString text = u"specified folder"_qs;
    Form39 d(text, path, QString(), nullptr);
    d.show();
    auto *tree = Child<QTreeWidget>(d, "TreeV");
    // With no folder in the text and none handed in, the tree opens on Inbox.
    EXPECT_EQ(tree->currentItem()->text(0), u"Inbox"_qs);
    const auto spotFolders =
        tree->findItems(u"Spot Folders"_qs, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(spotFolders.isEmpty());
    const QRect r = tree->visualItemRect(spotFolders.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    // "Spot Folders" can be the current item but not the answer: OK is disabled while it is.
    EXPECT_FALSE(Child(d, "Command1")->isEnabled());
    // The keys choose as the mouse does: off "Spot Folders" and back onto it.
    QTest::keyClick(tree, Qt::Key_Down);
    // If the key had not moved the current item, the state of the button below would say nothing
    // about the keyboard.
    ASSERT_NE(tree->currentItem()->text(0), u"Spot Folders"_qs);
    EXPECT_TRUE(Child(d, "Command1")->isEnabled());
    QTest::keyClick(tree, Qt::Key_Up);
    ASSERT_EQ(tree->currentItem()->text(0), u"Spot Folders"_qs);
    EXPECT_FALSE(Child(d, "Command1")->isEnabled());
    // The middle and right buttons choose no folder.
    QTreeWidgetItem *rare =
        tree->findItems(u"Rare (EU)"_qs, Qt::MatchExactly | Qt::MatchRecursive).first();
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        const QPoint at = tree->visualItemRect(rare).center();
        // A double click includes a single press, so this covers both: neither may move the
        // current item or enable OK.
        velorin::testing::DoubleClick(tree->viewport(), b, at);
        EXPECT_EQ(tree->currentItem()->text(0), u"Spot Folders"_qs) << int(b);
        EXPECT_FALSE(Child(d, "Command1")->isEnabled()) << int(b);
    }
}

// A box of the frequency and time dialogs selects its text again when Tab
// brings the focus to it, so that typing replaces what it shows.
TEST(ValueDialogs, TabIntoABoxSelectsItsText)
{
    // tabs counts the Tab presses from Text1, where the focus starts. Four of them in Form17 go
    // round the other controls and back, so Text1 is entered a second time.
    const struct
    {
        const char *dialog;
        int tabs;
        const char *to;
        QString selected;
    } cases[] = {
        {"Form15", 1, "Text2", u"000"_qs},
        {"Form15", 3, "Text4", u"7"_qs},
        {"Form17", 1, "Text2", u"0600"_qs},
        {"Form17", 4, "Text1", u"2200"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " to " + c.to);
        QString text = QLatin1String(c.dialog) == QLatin1String("Form15")
                           ? u"7.000.00 to 7.300.00"_qs
                           : u"between 2200 and 0600 UTC"_qs;
        std::unique_ptr<QDialog> d;
        if (QLatin1String(c.dialog) == QLatin1String("Form15"))
            d = std::make_unique<Form15>(text, false, nullptr);
        else
            d = std::make_unique<Form17>(text, false, nullptr);
        d->show();
        // Key presses need a widget with the focus, and QApplication reports one only within the
        // active window.
        QApplication::setActiveWindow(d.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        ASSERT_EQ(QApplication::focusWidget(), Child<QWidget>(*d, "Text1"));
        // Opening the dialog counts as entering Text1, so its text is selected from the start.
        // left(4) covers both "7" and "2200" whole.
        EXPECT_EQ(Child<QLineEdit>(*d, "Text1")->selectedText(),
                  Child<QLineEdit>(*d, "Text1")->text().left(4));
        // Each Tab moves the focus, so the widget that gets the next one is asked for anew.
        for (int i = 0; i < c.tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Child<QWidget>(*d, c.to));
        EXPECT_EQ(Child<QLineEdit>(*d, c.to)->selectedText(), c.selected);
        // Typing over the selection makes the text begin with 1; added at the end, it would leave
        // "0600" beginning with 0.
        QTest::keyClicks(QApplication::focusWidget(), u"1"_qs);
        EXPECT_EQ(Child<QLineEdit>(*d, c.to)->text().left(1), u"1"_qs);
        d->close();
    }
}

// The box's own context menu gives the focus back without a new entry: the
// operator's selection stays as it was.
TEST(ValueDialogs, TheContextMenuLeavesABoxsSelection)
{
    QString text = u"between 2200 and 0600 UTC"_qs;
    Form17 d(text, false, nullptr);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto *start = Child<QLineEdit>(d, "Text1");
    ASSERT_TRUE(start->hasFocus());
    // Two characters from position 1 of "2200" are "20". Selecting the whole text when the focus
    // returns would give "2200" instead.
    start->setSelection(1, 2);
    ASSERT_TRUE(velorin::testing::ContextMenuOpenedAndClosed(start));
    EXPECT_EQ(start->selectedText(), u"20"_qs);
    d.close();
}
