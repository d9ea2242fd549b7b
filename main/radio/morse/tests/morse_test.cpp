#include "main/radio/morse/morselogic.h"
#include "main/radio/morse/morsewindow.h"

#include "main/core/globals.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::radio::morse;

TEST(MorseKeys, CharactersAsTheKeyerSendsThem)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        const char *text;
    };
    const Case cases[] = {
        {Qt::Key_C, Qt::NoModifier, "C"},
        {Qt::Key_Q, Qt::ShiftModifier, "Q"},
        {Qt::Key_1, Qt::NoModifier, "1"},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!"},
        {Qt::Key_Dollar, Qt::ShiftModifier, "4"},
        {Qt::Key_Equal, Qt::NoModifier, "+"},
        {Qt::Key_Comma, Qt::NoModifier, ","},
        {Qt::Key_Less, Qt::ShiftModifier, "<"},
        {Qt::Key_Question, Qt::ShiftModifier, "?"},
        {Qt::Key_Return, Qt::NoModifier, " "},
        {Qt::Key_Space, Qt::NoModifier, " "},
        {Qt::Key_Semicolon, Qt::NoModifier, ""},
        {Qt::Key_Backslash, Qt::NoModifier, ""},
        {Qt::Key_Shift, Qt::ShiftModifier, ""},
        {Qt::Key_Control, Qt::ControlModifier, ""},
        {Qt::Key_Pause, Qt::NoModifier, ""},
        {Qt::Key_Up, Qt::NoModifier, ""},
        {Qt::Key_Exclam, Qt::ShiftModifier | Qt::AltModifier, "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MorseKeyCharacter(c.key, c.mods), QLatin1String(c.text)) << c.key;
}

TEST(MorseSpeed, CommandsStartAndIntervals)
{
    struct Case
    {
        int id, shown;
        std::optional<int> speed;
    };
    const Case cases[] = {{1034, 22, 15}, {1035, 22, 20},          {1036, 22, 25},
                          {1037, 22, 30}, {1038, 22, 23},          {1038, 50, std::nullopt},
                          {1039, 22, 21}, {1039, 1, std::nullopt}, {1041, 22, std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(SpeedAfterCommand(c.id, c.shown), c.speed) << c.id << " " << c.shown;
    const std::pair<int, int> intervals[] = {{15, 80}, {20, 60}, {25, 48}, {30, 40}, {23, 52}};
    for (auto [wpm, ms] : intervals)
        EXPECT_EQ(DotInterval(wpm), ms) << wpm;
    const std::pair<int, int> starts[] = {{0, 30}, {1, 30}, {-4, 30}, {2, 2}, {20, 20}, {99, 50}};
    for (auto [stored, speed] : starts)
        EXPECT_EQ(StartSpeed(stored), speed) << stored;
}

TEST(MorseText, EchoCaptionsAndFitting)
{
    const QString five(500, u'a');
    EXPECT_EQ(AppendEcho(five, QStringLiteral("B")).size(), 501);
    EXPECT_EQ(AppendEcho(five + u'c', QStringLiteral("B")), five.mid(1) + u'c' + u'B');
    EXPECT_EQ(AppendEcho(QString(), QStringLiteral("A\r\nB")), QStringLiteral("A B"));

    EXPECT_EQ(MessageCaption(QStringLiteral("'x"), 5, QStringLiteral("K1ABC"), QString(), false),
              QStringLiteral("F5: His_Call"));
    EXPECT_EQ(MessageCaption(QStringLiteral("cq de '*"), 1, QStringLiteral("K1ABC"),
                             QStringLiteral("DL1XYZ"), true),
              QStringLiteral("(F1): cq de K1ABC"));
    EXPECT_EQ(MessageCaption(QStringLiteral("tu 'X"), 2, QString(), QStringLiteral("DL1XYZ"), true),
              QStringLiteral("F2: tu DL1XYZ"));

    auto chars = [](const QString &t) { return int(t.size()); };
    EXPECT_EQ(FitButtonCaption(QStringLiteral("short"), 10, chars), QStringLiteral("short"));
    EXPECT_EQ(FitButtonCaption(QStringLiteral("F1: cq cq cq de"), 10, chars),
              QStringLiteral("F1: cq..."));
    EXPECT_EQ(FitButtonCaption(QStringLiteral("abcdefghijkl"), 2, chars),
              QStringLiteral("abcde..."));
}

namespace {

struct MorseFixture : ::testing::Test
{
    Globals g;
    QStringList sent;
    QList<qint16> intervals;
    std::unique_ptr<MorseWindow> w;

    void SetUp() override
    {
        g.CodeSpeed = 20;
        g.CWMessage2 = QStringLiteral("'*");
        g.MyCall = QStringLiteral("K1ABC");
        MorseLinks links;
        links.sendCW = [this](const QString &t) { sent << t; };
        links.setCWInterval = [this](qint16 i) { intervals << i; };
        w = std::make_unique<MorseWindow>(g, links);
    }
    void type(const char *keys)
    {
        for (const char *k = keys; *k; ++k)
            QTest::keyClick(w->sendmex, *k);
    }
};

} // namespace

TEST_F(MorseFixture, EveryKeyOneSendAndTheHold)
{
    type("cq");
    EXPECT_EQ(sent, QStringList({QStringLiteral("C"), QStringLiteral("Q")}));
    EXPECT_EQ(w->sendmex->toPlainText(), QStringLiteral("cq"));

    sent.clear();
    w->command(1032)->trigger(); // hold on
    EXPECT_TRUE(w->PausedLabel->isVisibleTo(w.get()));
    type("ab");
    QTest::keyClick(w->sendmex, Qt::Key_Backspace);
    EXPECT_TRUE(sent.isEmpty());
    w->command(1032)->trigger(); // hold off: one text, then the stop
    EXPECT_EQ(sent, QStringList({QStringLiteral(" A "), QStringLiteral("!")}));

    sent.clear();
    QTest::keyClick(w->sendmex, Qt::Key_Backspace);
    EXPECT_EQ(sent, QStringList({QStringLiteral("=")}));
}

TEST_F(MorseFixture, MessagesAbortAndSpeed)
{
    w->ProcessCWButton(4);
    EXPECT_EQ(sent, QStringList({QStringLiteral(" "), QStringLiteral("'* ")}));
    EXPECT_TRUE(w->sendmex->toPlainText().endsWith(QStringLiteral("'* ")));
    EXPECT_EQ(w->button(4)->toolTip(), QStringLiteral("K1ABC"));

    sent.clear();
    w->command(1033)->trigger();
    EXPECT_EQ(sent, QStringList({QString(QChar(27))}));
    EXPECT_TRUE(w->sendmex->toPlainText().isEmpty());

    EXPECT_EQ(w->iCWDotInterval, 60); // the stored 20 wpm keys at 20
    const std::tuple<int, int, qint16> steps[] = {
        {1034, 15, 80}, {1037, 30, 40}, {1038, 31, 38}, {1039, 30, 40}};
    for (auto [id, speed, interval] : steps) {
        w->command(id)->trigger();
        EXPECT_EQ(w->Label1->text(), QString::number(speed)) << id;
        EXPECT_EQ(intervals.last(), interval) << id;
        EXPECT_EQ(g.CodeSpeed, speed) << id;
    }
}

TEST_F(MorseFixture, EchoIsCutAndStampsActivity)
{
    w->cmnTavrix_CWCharacterSent(QString(501, u'E'));
    w->cmnTavrix_CWCharacterSent(QStringLiteral("T"));
    EXPECT_EQ(w->sendmex2->toPlainText().size(), 501);
    EXPECT_TRUE(w->sendmex2->toPlainText().endsWith(u'T'));
}
