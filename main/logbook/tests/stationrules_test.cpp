#include "main/logbook/stationrules.h"

#include <gtest/gtest.h>

using namespace velorin::station;

TEST(StationRules, CallChecksInTheirOrder)
{
    const struct
    {
        const char *call;
        const char *message; // nullptr: accepted
    } cases[] = {
        {"k1abc", nullptr},
        {"VE3/K1ABC", nullptr},
        {"K1-ABC", nullptr},
        {"K1.A:B", "Colon not allowed in call."},
        {"K1?B", "Question mark not allowed in call."},
        {"K1.B", "Period not allowed in call."},
        {"K1,B", "Comma not allowed in call."},
        {"K1;B", "Semicolon not allowed in call."},
        {"K1!B", "Exclamation not allowed in call."},
        {"K1*B", "Asterisk not allowed in call."},
        {"(K1B)", "Parenthesis not allowed in call."},
        {"K1 AB", "Spaces not allowed in call."},
        {" K1AB", "Spaces not allowed in call."},
        {"K1", "Call must be longer than two characters."},
        {"", "Call must be longer than two characters."},
    };
    for (const auto &c : cases) {
        const auto r = CheckCallText(QString::fromLatin1(c.call));
        if (!c.message) {
            EXPECT_FALSE(r) << c.call;
            continue;
        }
        ASSERT_TRUE(r) << c.call;
        EXPECT_EQ(r->text, QString::fromLatin1(c.message)) << c.call;
        EXPECT_EQ(r->title, QStringLiteral("Velorin Error"));
    }
}

TEST(StationRules, LatitudeAndLongitudeChecks)
{
    const struct
    {
        bool latitude;
        const char *text;
        const char *message; // nullptr: accepted
        const char *title;
    } cases[] = {
        {true, "45,5", nullptr, nullptr},
        {true, "-90", nullptr, nullptr},
        {true, "", nullptr, nullptr},
        {true, "-90.01", "Latitude must be between -90 and 90 degrees", "Error"},
        {true, "91", "Latitude must be between -90 and 90 degrees", "Error"},
        {true, "abc", "Please use Decimal Latitude.", "Velorin"},
        {true, "45.5,3", "Please use Decimal Latitude.", "Velorin"},
        {true, "4.5.5", "Please use Decimal Latitude.", "Velorin"},
        {true, "4,5,5", "Please use a single comma in decimal value.", "Velorin"},
        {true, "45 5", "Please use Decimal Latitude (no spaces).", "Velorin"},
        {true, "45:30", "Please use Decimal Latitude.", "Velorin"},
        {false, "-180", nullptr, nullptr},
        {false, "180", nullptr, nullptr},
        {false, "-71,25", nullptr, nullptr},
        {false, "180.5", "Longitude must be between -180 and 180 degrees", "Error"},
        {false, "7.1.2", "Please use Decimal Longitude.", "Velorin"},
        {false, "71:30", "Please use Decimal Longitude.", "Velorin"},
        {false, "7,1,2", "Please use single comma in Longitude.", "Velorin"},
        {false, "-71 5", "Please use Decimal Longitude (no spaces).", "Velorin"},
        {false, "west", "Please use Decimal Longitude.", "Velorin"},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const auto r = c.latitude ? CheckLatitudeText(text) : CheckLongitudeText(text);
        if (!c.message) {
            EXPECT_FALSE(r) << c.text;
            continue;
        }
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->text, QString::fromLatin1(c.message)) << c.text;
        EXPECT_EQ(r->title, QString::fromLatin1(c.title)) << c.text;
    }
    EXPECT_EQ(StoredDegrees(QStringLiteral(" 45,5 ")), QStringLiteral("45.5"));
    EXPECT_DOUBLE_EQ(*DegreesFromText(QStringLiteral("45,5")), 45.5);
}

TEST(StationRules, FirstPageRules)
{
    const struct
    {
        const char *panel;
        bool rtty;
        const char *first;
    } cases[] = {
        {"", false, "Station Call"},
        {"Log All Logs", false, "Log All Logs"},
        {"Log All Logs", true, "Log All Logs"},
        {"Radio A Log Name", false, "Radio A Log Name"},
        {"CW Macros", false, "CW Macros"},
        {"CW Macros", true, "CW Macros"},
        {"", true, "Modes RTTY Options"},
    };
    for (const auto &c : cases) {
        QString panel = QString::fromLatin1(c.panel);
        EXPECT_EQ(ChooseFirstPage(panel, c.rtty), QString::fromLatin1(c.first)) << c.panel;
        EXPECT_TRUE(panel.isEmpty());
    }
}

TEST(StationRules, ValuesAsStored)
{
    const struct
    {
        qint32 counter, length;
        const char *serial;
    } serials[] = {{7, 3, "007"}, {1, 8, "0000001"}, {25, 1, "25"}, {25, 0, "25"}, {-3, 0, "-3"}};
    for (const auto &s : serials)
        EXPECT_EQ(SerialText(s.counter, s.length), QString::fromLatin1(s.serial));

    EXPECT_EQ(GoListFolder(QStringLiteral("/home/op/golist/go.rec")),
              QStringLiteral("/home/op/golist/"));
    EXPECT_EQ(GoListFolder(QStringLiteral("C:\\golist\\go.rec")), QStringLiteral("C:\\golist\\"));
    EXPECT_EQ(GoListFolder(QStringLiteral("go.rec")), QString());

    EXPECT_EQ(ExpandMacro(QStringLiteral("CQ CQ de MyCall MYCALL k"), QStringLiteral("K1ABC")),
              QStringLiteral("cq cq de K1ABC K1ABC k"));
    EXPECT_EQ(MoveOutsideForLog(QStringLiteral("|23|8|"), 0), QStringLiteral("|65|8|"));
    EXPECT_EQ(MoveOutsideForLog(QStringLiteral("|65|"), 1), QStringLiteral("|23|"));
    EXPECT_EQ(UsDriveText(QStringLiteral("E")), QStringLiteral("E:"));
    EXPECT_EQ(UsDriveText(QStringLiteral("E:")), QStringLiteral("E:"));
    EXPECT_EQ(CallbookSourceKey(QStringLiteral("None")), QString());
    EXPECT_EQ(CallbookSourceKey(QStringLiteral("QRZ Subscription")),
              QStringLiteral("qrz subscription"));
    EXPECT_EQ(WholeNumberText(QStringLiteral("2125.5")), 2126);
    EXPECT_EQ(WholeNumberText(QStringLiteral("2124.5")), 2124);
    EXPECT_FALSE(WholeNumberText(QStringLiteral("21x")));
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("  25wpm")), 25);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(ZipCodeKey(QStringLiteral("01234-5678")), 1234);
    EXPECT_FALSE(ZipCodeKey(QStringLiteral("SW1A")));
    EXPECT_EQ(EqslUser(QStringLiteral("|")), QString());
    EXPECT_EQ(EqslPassword(QStringLiteral("secret")), QStringLiteral("secret"));
    EXPECT_EQ(AlertMailSubject(QStringLiteral("K1ABC on 14025")), QStringLiteral("DX: K1ABC "));
}

TEST(StationRules, AllLogsCompareWholeNames)
{
    EXPECT_FALSE(LogIsSelected(QStringLiteral("Main2"), QStringLiteral("Main")));
    EXPECT_TRUE(LogIsSelected(QStringLiteral("Main2|Main"), QStringLiteral("Main")));
    EXPECT_TRUE(LogIsSelected(QStringLiteral("O'Brien"), QStringLiteral("O'Brien")));
    EXPECT_FALSE(LogIsSelected(QString(), QStringLiteral("Main")));
}

TEST(StationRules, CallbookControlsBySource)
{
    const struct
    {
        bool us;
        const char *source;
        bool shown, enabled, caption, password;
    } cases[] = {
        {true, "None", true, true, true, false},
        {true, "FCC", false, true, false, false},
        {true, "QRZ Subscription", false, false, false, true},
        {true, "QRZ CDRom", true, true, true, false},
        {true, "Sendora Subscription", false, false, false, true},
        {false, "None", true, true, true, false},
        {false, "Hamcall CDRom", true, true, true, false},
        {false, "QRZ Subscription", false, false, false, true},
    };
    for (const auto &c : cases) {
        const CallbookControls ctl = CallbookControlsFor(QString::fromLatin1(c.source), c.us);
        EXPECT_EQ(ctl.driveShown, c.shown) << c.source;
        EXPECT_EQ(ctl.driveEnabled, c.enabled) << c.source;
        EXPECT_EQ(ctl.driveCaptionShown, c.caption) << c.source;
        EXPECT_EQ(ctl.passwordShown, c.password) << c.source;
    }
}

TEST(StationRules, PositionOrGridCentre)
{
    const struct
    {
        const char *lat, *lon, *grid, *wantLat, *wantLon;
        bool fromGrid;
    } cases[] = {
        {"", "", "JO62", "52.500000", "13.000000", true},
        {"0", "0", "FN30", "40.500000", "-73.000000", true},
        {"41,7", "-72.7", "JO62", "41.7", "-72.7", false},
        {"0", "13.4", "JO62", "0", "13.4", false},
        {"", "", "XY99", "", "", false},
        {"", "", "", "", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grid);
        const StationPosition p =
            PositionOrGridCentre(QLatin1String(c.lat), QLatin1String(c.lon), QLatin1String(c.grid));
        EXPECT_EQ(p.latitude, QLatin1String(c.wantLat));
        EXPECT_EQ(p.longitude, QLatin1String(c.wantLon));
        EXPECT_EQ(p.fromGridSquare, c.fromGrid);
    }
}
