#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/globals.h"
#include "main/core/storedmessages.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin;

TEST(FocusCall, ContactInProgressHoldsTheNewCallBack)
{
    Globals g;
    SetFocusCallSign(g, QStringLiteral("K1ABC"));
    EXPECT_EQ(g.focus().call(), QStringLiteral("K1ABC"));
    EXPECT_EQ(g.focus().latest(), QStringLiteral("K1ABC"));

    g.focus().setContactInProgress(true);
    SetFocusCallSign(g, QString());
    EXPECT_EQ(g.focus().latest(), QStringLiteral("K1ABC"));
    SetFocusCallSign(g, QStringLiteral(" dl1xyz "));
    EXPECT_EQ(g.focus().call(), QStringLiteral("K1ABC"));
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral(" dl1xyz "));

    g.focus().setContactInProgress(false);
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("K1ABC"));
}

// A call with a line break, a control or an invisible format character is
// in no log: whichever peer hands it on, the focus call stays and no one is
// told.
TEST(FocusCall, ACallNoContactCarriesIsNotChosen)
{
    Globals g;
    SetFocusCallSign(g, QStringLiteral("W1AW"));
    QSignalSpy changed(&g.focus(), &FocusCallState::changed);
    const QString unfit[] = {
        QStringLiteral("K1\nABC"),
        QStringLiteral("K1ABC\r"),
        QStringLiteral("K1\tABC"),
        QStringLiteral("K1\x1b[2J"),
        QStringLiteral("K1ABC") + QChar(0x2028),
        QStringLiteral("K1") + QChar(0x202E) + QStringLiteral("ABC"),
        QStringLiteral("K1ABC") + QChar(0x200B),
        QStringLiteral("K1ABC") + QString::fromUcs4(U"\U000E0041"),
        QStringLiteral("K1A") + QChar(0xD800),
    };
    for (const QString &call : unfit) {
        SetFocusCallSign(g, call);
        EXPECT_EQ(g.focus().call(), QStringLiteral("W1AW")) << call.toStdString();
        EXPECT_EQ(g.focus().latest(), QStringLiteral("W1AW")) << call.toStdString();
    }
    EXPECT_TRUE(changed.isEmpty());
    SetFocusCallSign(g, QStringLiteral("DL1XYZ/P"));
    EXPECT_EQ(g.focus().call(), QStringLiteral("DL1XYZ/P"));
}

// A contact's start and end are told once each, with the new state; a copy
// carries the state and tells no one.
TEST(FocusCall, ContactInProgressIsToldWhenItChanges)
{
    Globals g;
    QSignalSpy told(&g.focus(), &FocusCallState::contactInProgressChanged);
    g.focus().setContactInProgress(true);
    g.focus().setContactInProgress(true);
    const Globals copy = g;
    EXPECT_TRUE(copy.focus().contactInProgress());
    g.focus().setContactInProgress(false);
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0][0].toBool());
    EXPECT_FALSE(told[1][0].toBool());
    EXPECT_FALSE(g.focus().contactInProgress());
}

// A new focus call is told once, with the call; one that waits while a
// contact is entered is not. A hand-over carries the call and its source.
TEST(FocusCall, ChangesAndHandOversAreToldWithTheCall)
{
    Globals g;
    QSignalSpy changed(&g.focus(), &FocusCallState::changed);
    QSignalSpy handed(&g.focus(), &FocusCallState::handedOver);
    SetFocusCallSign(g, QStringLiteral("K1ABC"));
    SetFocusCallSign(g, QStringLiteral("K1ABC"));
    g.focus().setContactInProgress(true);
    SetFocusCallSign(g, QStringLiteral("DL1XYZ"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("K1ABC"));

    g.focus().handOver(FocusHandOver::Spot);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0][0].toString(), QStringLiteral("K1ABC"));
    EXPECT_EQ(handed[0][1].value<FocusHandOver>(), FocusHandOver::Spot);
}

// The Worked Before window's call is told when it changes; what it finds is
// taken once, a value it did not find leaving the one found before; a picked
// contact becomes the focus call and is told.
TEST(FocusCall, WorkedBeforeHandsBackOnce)
{
    FocusCallState s;
    QSignalSpy listed(&s, &FocusCallState::workedBeforeCallChanged);
    s.showWorkedBefore(QStringLiteral("N0CALL"));
    s.showWorkedBefore(QStringLiteral("N0CALL"));
    s.showWorkedBefore(QStringLiteral("::"));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[1][0].toString(), QStringLiteral("::"));

    s.offerStation(QStringLiteral("Bob"), QStringLiteral("Omaha"), QStringLiteral("b@example.org"),
                   true);
    s.offerStation(QStringLiteral("Robert"), QString(), std::nullopt, std::nullopt);
    const WorkedBeforeStation found = s.takeStation();
    EXPECT_EQ(found.name, QStringLiteral("Robert"));
    EXPECT_TRUE(found.qth.isEmpty());
    EXPECT_EQ(found.email, QStringLiteral("b@example.org"));
    EXPECT_TRUE(found.yl);
    const WorkedBeforeStation again = s.takeStation();
    EXPECT_TRUE(again.name.isEmpty() && again.email.isEmpty());
    EXPECT_FALSE(again.yl);

    QSignalSpy picked(&s, &FocusCallState::workedBeforePicked);
    s.pickWorkedBefore(42, QStringLiteral("N0CALL"));
    EXPECT_EQ(s.call(), QStringLiteral("N0CALL"));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0][0].toLongLong(), 42);
}

TEST(OutsideWindows, WholeTokensToggleInPlace)
{
    Globals g;
    g.outside().setText(QStringLiteral("|23|"));
    EXPECT_FALSE(IsWindowOutside(g, 2));
    g.outside().setText(QStringLiteral("|||2|"));
    EXPECT_TRUE(IsWindowOutside(g, 2));

    g.outside().setText(QStringLiteral("||"));
    ToggleWindowOutside(g, 23);
    EXPECT_EQ(g.outside().text(), QStringLiteral("|||23|"));
    ToggleWindowOutside(g, 23);
    EXPECT_EQ(g.outside().text(), QStringLiteral("||||"));
    EXPECT_FALSE(IsWindowOutside(g, 23));

    g.outside().setText(QStringLiteral("|6||23||6|"));
    ToggleWindowOutside(g, 6);
    EXPECT_FALSE(IsWindowOutside(g, 6));
    EXPECT_TRUE(IsWindowOutside(g, 23));
}

TEST(StoredMessages, ModeDecidesWhatHappens)
{
    using Kind = StoredMessageAction::Kind;
    struct Case
    {
        const char *mode;
        qint32 message;
        Kind kind;
    };
    const Case cases[] = {
        {"CW-R", 1, Kind::SendCw},   {"cw", 3, Kind::SendCw},          {"USB", 2, Kind::PlayVoice},
        {"lsb", 2, Kind::PlayVoice}, {"", 12, Kind::PlayVoice},        {"AM", 1, Kind::None},
        {"RTTY", 1, Kind::None},     {"USB", 40000, Kind::OutOfRange},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(
            ChooseStoredMessageAction(QString::fromLatin1(c.mode), QStringLiteral("/d"), c.message)
                .kind,
            c.kind);
    }
    EXPECT_EQ(ChooseStoredMessageAction(QString(), QStringLiteral("/data"), 12).voiceFile,
              QStringLiteral("/data/audio/F12.mp3"));
}
