/*
 * Drives Form9 with simulated keys and clicks, then checks its text box and the call it leaves in
 * the Globals object it was built on.
 */
#include "main/core/widgets/callsignprompt.h"

#include "main/core/globals.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;

TEST(Form9, TypedCallBecomesTheFocusCall)
{
    struct Case
    {
        const char *typed;
        const char *focus;
        bool ok;
    };
    // Command1 takes the text if it is at least three characters long before trimming: " k1 " has
    // four and ends as "K1", while "k1" has two and W1AW stays.
    const Case cases[] = {
        {"dl1", "DL1", true},      // three letters: upper-cased and taken
        {"k1", "W1AW", true},      // two letters change nothing
        {" k1 ", "K1", true},      // blanks count for the length but are trimmed
        {"ja1xyz", "W1AW", false}, // Cancel
    };
    for (const Case &c : cases) {
        Globals g;
        g.FocusCall = QStringLiteral("W1AW");
        Form9 form(g);
        form.show();
        auto *text1 = form.findChild<QLineEdit *>(QStringLiteral("Text1"));
        ASSERT_TRUE(text1);
        EXPECT_EQ(text1->text(), QStringLiteral("W1AW"));
        // The box opens with the present focus call, so without this the typed keys would mix with
        // "W1AW".
        text1->clear();
        QTest::keyClicks(text1, QLatin1String(c.typed));
        EXPECT_EQ(text1->text(), QString::fromLatin1(c.typed).toUpper());
        QTest::mouseClick(form.findChild<QPushButton *>(c.ok ? QStringLiteral("Command1")
                                                             : QStringLiteral("Command2")),
                          Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(g.FocusCall, QLatin1String(c.focus)) << c.typed;
    }
}

TEST(Form9, CaretStaysWhereItWas)
{
    Globals g;
    Form9 form(g);
    form.show();
    QLineEdit *text1 = form.text1();
    text1->clear();
    QTest::keyClicks(text1, QStringLiteral("k1bc"));
    text1->setCursorPosition(2);
    QTest::keyClicks(text1, QStringLiteral("a"));
    // Upper-casing must keep the caret: "a" typed at 2 leaves it at 3, where a plain setText would
    // send it to the end, 5.
    EXPECT_EQ(text1->text(), QStringLiteral("K1ABC"));
    EXPECT_EQ(text1->cursorPosition(), 3);
}
