/*
 * Drives Dialog3, Dialog12 and Dialog13 with simulated mouse and key events and checks their
 * labels, layout, focus and what they store. The tests take a fresh record from portRecord, change
 * a field where the case needs it, and build a dialog over that record. Controls are mostly looked
 * up by object name, so renaming one in a dialog breaks the tests that use it. Where storing
 * matters, the test accepts the dialog and then reads the same record, which is declared before
 * the dialog so that it outlives it.
 */
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "main/core/globals.h"
#include "main/radio/config/advanceddialogs.h"

using namespace velorin;
using namespace velorin::radio::config;

namespace {

// Finds a descendant of the given type by object name. A missing one is reported with its name but
// does not end the test, so the result can be null and a caller that needs it has to assert.
template <typename T> T *child(QWidget &w, const char *name)
{
    T *t = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(t, nullptr) << name;
    return t;
}

RigSetup portRecord()
{
    RigSetup record;
    record.RigBaud = QStringLiteral("9600");
    record.RigData = QStringLiteral("8");
    record.RigStop = QStringLiteral("2");
    record.RigParity = QStringLiteral("N");
    record.RigHandshaking = QStringLiteral("11");
    // In small letters, while the address tests expect 5C, so they also cover the change to
    // capitals.
    record.RigAddress = QStringLiteral("5c");
    record.BWFilterChoices = QStringLiteral("1212");
    record.BWFilterDefaults = QStringLiteral("122");
    record.CWSideband = QStringLiteral("cus");
    return record;
}

} // namespace

// Each dialog names its port labels its own way; a click on a label moves the
// focus to its box only where the dialog says so, and only a left click.
TEST(AdvancedDialogs, PortLabelsAreNamedPerDialogAndOnlySomeFocusTheirBox)
{
    // The box named here is both the buddy the label must have and the widget whose focus is
    // checked after the click. The buddy is expected even where focuses is false, so a buddy alone
    // must not make a click move the focus.
    struct Label
    {
        const char *name, *caption, *box;
        bool focuses;
    };
    const struct
    {
        const char *dialog;
        Label labels[4];
    } cases[] = {
        {"Dialog3",
         {{"Label3", "&Rate", "Combo3", true},
          {"Label6", "&Data bits", "Combo6", false},
          {"Label4", "&Stop bits", "Combo4", false},
          {"Label5", "&Parity", "Combo5", false}}},
        {"Dialog12",
         {{"Label15", "R&ate", "Combo3", false},
          {"Label12", "&Data bits", "Combo6", false},
          {"Label14", "&Stop bits", "Combo4", false},
          {"Label13", "&Parity", "Combo5", false}}},
        {"Dialog13",
         {{"Label15", "R&ate", "Combo3", true},
          {"Label12", "&Data bits", "Combo6", true},
          {"Label14", "&Stop bits", "Combo4", true},
          {"Label13", "&Parity", "Combo5", true}}},
    };
    for (const auto &c : cases) {
        RigSetup record = portRecord();
        // Declared after the record, so at the end of each round the dialog is destroyed first.
        std::unique_ptr<QDialog> dialog;
        const QString which = QLatin1String(c.dialog);
        if (which == QLatin1String("Dialog3"))
            dialog = std::make_unique<Dialog3>(record, true, QStringLiteral("94"), true);
        else if (which == QLatin1String("Dialog12"))
            dialog = std::make_unique<Dialog12>(record, false, nullptr);
        else
            dialog = std::make_unique<Dialog13>(record, nullptr);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << c.dialog;
        dialog->activateWindow();
        // A widget reports focus only in the active window, so without this wait the focus checks
        // below could fail for no fault of the dialog.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get())) << c.dialog;
        for (const Label &l : c.labels) {
            auto *label = child<QLabel>(*dialog, l.name);
            auto *box = child<QComboBox>(*dialog, l.box);
            ASSERT_TRUE(label && box) << c.dialog;
            EXPECT_EQ(label->text(), QLatin1String(l.caption)) << c.dialog << l.name;
            EXPECT_EQ(label->buddy(), box) << c.dialog << l.name;
            auto *cancel = child<QPushButton>(*dialog, "CancelButton");
            // Puts the focus on a known widget before each label; otherwise a box focused in the
            // previous round could hide a wrong result.
            cancel->setFocus();
            // Neither another button nor a left press let go off the label
            // is a click.
            QTest::mouseClick(label, Qt::RightButton);
            QTest::mousePress(label, Qt::LeftButton);
            // The point (-5, -5) lies outside the label's top left corner, so the press is let go
            // off it.
            QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
            EXPECT_TRUE(cancel->hasFocus()) << c.dialog << " " << l.name;
            QTest::mouseClick(label, Qt::LeftButton);
            // In Dialog3 only the Label3 click ends with its box focused, in Dialog12 none does,
            // and in Dialog13 all four do.
            EXPECT_EQ(box->hasFocus(), l.focuses) << c.dialog << " " << l.name;
        }
    }
}

// A stored filter choice is a digit 0-9: one of another script shows as
// any other character does, not as the choice of its value.
TEST(AdvancedDialogs, AFilterChoiceOfAnotherScriptShowsAsNoDigit)
{
    // Answers the names of the checked radio buttons for a given choice string. They are sorted so
    // that two dialogs compare equal whatever order their buttons are found in.
    const auto checks = [](const char *which, const QString &choices) {
        RigSetup record = portRecord();
        record.BWFilterChoices = choices;
        std::unique_ptr<QDialog> dialog;
        if (QLatin1String(which) == QLatin1String("Dialog3"))
            dialog = std::make_unique<Dialog3>(record, true, QStringLiteral("94"), true);
        else
            dialog = std::make_unique<Dialog12>(record, false, nullptr);
        QStringList on;
        for (const QRadioButton *b : dialog->findChildren<QRadioButton *>())
            if (b->isChecked())
                on << b->objectName();
        on.sort();
        return on;
    };
    for (const char *which : {"Dialog3", "Dialog12"}) {
        const QStringList plain = checks(which, QStringLiteral("x212"));
        // Shows that the first character does affect the buttons; without this the comparison that
        // follows could pass even if the dialog ignored it.
        EXPECT_NE(plain, checks(which, QStringLiteral("2212"))) << which;
        // U+0662 is the Arabic-Indic digit two. A general Unicode digit conversion would read it
        // as 2 and check the same buttons as 2212, whereas it has to match x212.
        EXPECT_EQ(checks(which, QChar(0x0662) + QStringLiteral("212")), plain) << which;
    }
}

// The address controls come and go inside the frame, which stays; the
// normal address reads at the frame's left end, the box at its right.
TEST(AdvancedDialogs, AddressControlsHideInsideTheirFrame)
{
    for (const bool shown : {true, false}) {
        RigSetup record = portRecord();
        Dialog3 dialog(record, shown, shown ? QStringLiteral("66") : QString(), true);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QGroupBox *frame = nullptr;
        // The frame is found by its title. It has to be visible in both rounds, also when the
        // controls in it are hidden.
        for (QGroupBox *g : dialog.findChildren<QGroupBox *>())
            if (g->title() == QLatin1String("Rig Address"))
                frame = g;
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        auto *normal = child<QLabel>(dialog, "Label2");
        auto *label = child<QLabel>(dialog, "Label1");
        auto *box = child<QLineEdit>(dialog, "Text1");
        for (QWidget *w : std::initializer_list<QWidget *>{normal, label, box}) {
            EXPECT_EQ(w->isVisible(), shown) << w->objectName().toStdString();
            EXPECT_EQ(w->parentWidget(), frame) << w->objectName().toStdString();
        }
        EXPECT_EQ(label->text(), QStringLiteral("Address"));
        if (shown) {
            EXPECT_EQ(normal->text(), QStringLiteral("Normal Address 66"));
            // These positions can be compared directly because the loop above has checked that all
            // three widgets share the frame as parent.
            EXPECT_LT(normal->geometry().right(), label->geometry().left());
            EXPECT_LT(label->geometry().right(), box->geometry().left());
        }
        EXPECT_EQ(box->text(), QStringLiteral("5C"));
        // OK stores the address even when its box is hidden: the record's 5c comes back as 5C in
        // both rounds.
        child<QPushButton>(dialog, "OKButton")->click();
        EXPECT_EQ(record.RigAddress, QStringLiteral("5C")) << shown;
    }
}

// A letter typed into the middle of the address stays there, in capitals.
TEST(AdvancedDialogs, AddressLettersTypedInTheMiddleStayWhereTyped)
{
    RigSetup record = portRecord();
    Dialog3 dialog(record, true, QStringLiteral("66"), true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *box = child<QLineEdit>(dialog, "Text1");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    // From 5C the cursor now stands at 1, between the two characters. Typing ab must give 5ABC
    // with the cursor at 3. Capitalising by plainly setting the text again would throw the cursor
    // to the end after the a, and the b would land there as 5ACB.
    QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClicks(box, QStringLiteral("ab"));
    EXPECT_EQ(box->text(), QStringLiteral("5ABC"));
    EXPECT_EQ(box->cursorPosition(), 3);
    child<QPushButton>(dialog, "OKButton")->click();
    EXPECT_EQ(record.RigAddress, QStringLiteral("5ABC"));
}

// Under "Elecraft" two notes say what it means; a line parts them from the
// two "Always" choices.
TEST(AdvancedDialogs, ElecraftSidebandNotesSitAboveALine)
{
    for (const bool k3 : {false, true}) {
        RigSetup record = portRecord();
        Dialog12 dialog(record, k3, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto *elecraft = child<QRadioButton>(dialog, "Option1");
        auto *below = child<QLabel>(dialog, "Label2");
        auto *above = child<QLabel>(dialog, "Label1");
        auto *usb = child<QRadioButton>(dialog, "Option2");
        QFrame *line = nullptr;
        // A QLabel is a QFrame too, so the shape picks out the line, and the shared parent ties it
        // to the group that holds the choices.
        for (QFrame *f : dialog.findChildren<QFrame *>())
            if (f->frameShape() == QFrame::HLine && f->parentWidget() == usb->parentWidget())
                line = f;
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(below->text(), QStringLiteral("Below 21 MHz uses LSB"));
        EXPECT_EQ(above->text(), QStringLiteral("21 MHz and up uses USB"));
        // Heights are measured in window coordinates, so they compare correctly whatever parent
        // each widget has.
        const auto top = [](QWidget *w) { return w->mapTo(w->window(), QPoint()).y(); };
        EXPECT_LT(top(elecraft), top(below));
        EXPECT_LT(top(below), top(above));
        EXPECT_LT(top(above), top(line));
        EXPECT_LT(top(line), top(usb));
        // A K3 keeps its own rule: the notes go grey with the choices.
        EXPECT_EQ(below->isEnabled(), !k3);
        EXPECT_EQ(above->isEnabled(), !k3);
        EXPECT_TRUE(elecraft->isChecked());
    }
}

// What the operator types into a port list is taken as typed, also when the
// typing ends with Return: no list item of another letter case or of which
// the text is the beginning takes its place.
TEST(AdvancedDialogs, TypedPortTextsEndedByReturnAreStoredAsTyped)
{
    // Both parity rows expect O, the value the record starts with below, so those texts leave the
    // stored parity alone. The other two rows expect the typed text itself, in place of 9600 and
    // 2.
    const struct
    {
        const char *box, *typed;
        QString RigSetup::*field;
        const char *stored;
    } cases[] = {
        {"Combo5", "None", &RigSetup::RigParity, "O"},
        {"Combo5", "e", &RigSetup::RigParity, "O"},
        {"Combo3", "1", &RigSetup::RigBaud, "1"},
        {"Combo4", "1.5", &RigSetup::RigStop, "1.5"},
    };
    for (const auto &c : cases) {
        RigSetup record = portRecord();
        // The shared record holds N. Starting from that, a parity wrongly taken from None could
        // not be told from one left unchanged.
        record.RigParity = QStringLiteral("O");
        Dialog13 dialog(record, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto *box = child<QComboBox>(dialog, c.box);
        ASSERT_TRUE(box);
        box->setFocus();
        // With everything selected, the first key replaces the old text instead of adding to it.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QLatin1String(c.typed));
        // Return both ends the typing and accepts the dialog, so no click on OK follows and the
        // record can be read at once.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.box << " " << c.typed;
        EXPECT_EQ(record.*c.field, QLatin1String(c.stored)) << c.box << " " << c.typed;
    }
}
