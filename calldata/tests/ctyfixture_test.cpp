// Real calls against entity tables built from the CTY file's own rules.
#include "controlfixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velorin::calldata;
using namespace velorin::calldata::testing;

namespace {

class CtyCallsTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_GT(db->fillFromCtyCsv(QStringLiteral(HAMRADIO_FILES "/cty.csv")), 10000);
        // The call parser's keys of the three French Indian Ocean islands; the
        // CTY file names their entities FT/T, FT/G and FT/J.
        db->addLink(QStringLiteral("FR/T"), 276);
        db->addLink(QStringLiteral("FR/G"), 99);
        db->addLink(QStringLiteral("FR/J"), 124);
        control = makeControl();
    }

    std::unique_ptr<PellumControl> control;
};

TEST_F(CtyCallsTest, MasterScpCallsResolveAsTheCtyFileSays)
{
    QFile fixture(QStringLiteral(CALLDATA_TEST_DATA "/mastercalls.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    int checked = 0;
    while (!fixture.atEnd()) {
        const QString line = QString::fromLatin1(fixture.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 2) << line.toStdString();
        EXPECT_EQ(control->GetQuickDXCCNumber(f[0]), f[1]) << f[0].toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 300);
}

TEST_F(CtyCallsTest, PortableAndSpecialForms)
{
    const std::pair<const char *, const char *> cases[] = {
        {"DL/K1ABC", "230"},   {"K1ABC/P", "291"},    {"K1ABC/MM", "291"},  {"K1ABC/M", "291"},
        {"VP2E/K1ABC", "12"},  {"K1ABC/VP2E", "12"},  {"KH6/K1ABC", "110"}, {"K1ABC/KH6", "110"},
        {"K1ABC/4", "291"},    {"KL7/DL1ABC", "6"},   {"3Y0XX/B", "24"},    {"B/3Y0XX", "24"},
        {"3Y0X/P", "199"},     {"VP8XX/S", "240"},    {"VP8XX/O", "238"},   {"VP8XX/G", "235"},
        {"VP8XX/H", "241"},    {"FR5ZZ/T", "276"},    {"FR5ZZ/G", "99"},    {"FR5ZZ/J", "124"},
        {"KG4AB", "105"},      {"KG4ABC", "291"},     {"W1AW/KG4", "105"},  {"kh6abc", "110"},
        {"ea8\\dl1abc", "29"}, {"DL1ABC/QRP", "230"}, {"OH0/DL1ABC", "5"},  {"JW/DL1ABC", "259"},
    };
    for (const auto &[call, dxcc] : cases)
        EXPECT_EQ(control->GetQuickDXCCNumber(QString::fromUtf8(call)), QString::fromLatin1(dxcc))
            << call;
}

TEST_F(CtyCallsTest, BadInputAnswersNotFound)
{
    const char *const garbage[] = {"",
                                   "k",
                                   "  DL1ABC  ",
                                   "////",
                                   "12345678",
                                   "ÄÖÜ",
                                   "\\",
                                   "Q/Q/Q/Q",
                                   "/",
                                   "\xe2\x82\xac",
                                   "0000000000000000000000000000000000000000",
                                   "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"};
    for (const char *g : garbage) {
        const QString call = QString::fromUtf8(g);
        control->ClearQuickCheckCall();
        control->GetQuickCountry(call);
        control->GetQuickLatitude(call);
        control->GetRealPrefix(call);
        control->GetPrefixWPX(call);
        control->GetIsAmbiguousPrefix(call);
        control->GetQuickStatus(call, call);
        control->GetCountry(call);
        control->GetCQZone(call);
        control->GetITUZone(call);
        control->GetMilesToDX(call);
        control->GetSunrise(call);
        control->GetIsNowDaylight(call);
        control->GetPrefixHoursOffset(call);
    }
    // Nothing resolvable answers no entity, and asking again never turns it
    // into the USA.
    for (const char *g : {"////", "/", "12345678", "\xc3\x84\xc3\x96\xc3\x9c", "\\",
                          "0000000000000000000000000000000000000000", ""}) {
        const QString call = QString::fromUtf8(g);
        control->ClearQuickCheckCall();
        control->GetQuickCountry(QStringLiteral("DL1ABC"));
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(control->GetQuickDXCCNumber(call), QStringLiteral("0")) << g;
            EXPECT_EQ(control->GetQuickCountry(call), QString()) << g;
            EXPECT_EQ(control->GetQuickLatitude(call), QStringLiteral("0")) << g;
        }
    }
}

} // namespace
