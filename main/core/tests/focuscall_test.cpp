#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/storedmessages.h"

#include <gtest/gtest.h>

using namespace velorin;

TEST(FocusCall, ContactInProgressHoldsTheNewCallBack)
{
    Globals g;
    SetFocusCallSign(g, QStringLiteral("K1ABC"));
    EXPECT_EQ(g.FocusCall, QStringLiteral("K1ABC"));
    EXPECT_EQ(g.LatestFocusCall, QStringLiteral("K1ABC"));

    g.ContactInProgress = true;
    SetFocusCallSign(g, QString());
    EXPECT_EQ(g.LatestFocusCall, QStringLiteral("K1ABC"));
    SetFocusCallSign(g, QStringLiteral(" dl1xyz "));
    EXPECT_EQ(g.FocusCall, QStringLiteral("K1ABC"));
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral(" dl1xyz "));

    g.ContactInProgress = false;
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("K1ABC"));
}

TEST(OutsideWindows, WholeTokensToggleInPlace)
{
    Globals g;
    g.MoveOutside = QStringLiteral("|23|");
    EXPECT_FALSE(IsWindowOutside(g, 2));
    g.MoveOutside = QStringLiteral("|||2|");
    EXPECT_TRUE(IsWindowOutside(g, 2));

    g.MoveOutside = QStringLiteral("||");
    ToggleWindowOutside(g, 23);
    EXPECT_EQ(g.MoveOutside, QStringLiteral("|||23|"));
    ToggleWindowOutside(g, 23);
    EXPECT_EQ(g.MoveOutside, QStringLiteral("||||"));
    EXPECT_FALSE(IsWindowOutside(g, 23));

    g.MoveOutside = QStringLiteral("|6||23||6|");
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
