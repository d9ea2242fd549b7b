// Real calls against the band plan the build generates from the CTY files.
#include "calldata/lookup/callparser.h"
#include "calldata/lookup/pellumshared.h"
#include "controlfixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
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
        db.reset();
        QFile::remove(bandPlanPath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(GENERATED_BANDPLAN), bandPlanPath()));
        control = makeControl();
        // A source that searches nothing ("QRZ VIA INTERNET"): the lookup keeps
        // the entity it classified the call by.
        pellumShared().CDSource = 4;
        pellumShared().CDDXSource = 4;
    }

    struct Entities
    {
        QString quick;     // the quick check alone
        QString full;      // `DXCCNumber` of a lookup
        QString afterFull; // the quick getter after the lookup, full resolution included
    };

    Entities entities(const QString &call)
    {
        Entities e;
        control->ClearQuickCheckCall();
        e.quick = control->GetQuickDXCCNumber(call);
        control->GetCountry(call);
        e.full = QString::number(control->GetDXCCNumber(call));
        e.afterFull = control->GetQuickDXCCNumber(call);
        return e;
    }

    // Every call of `calls` resolves to its entity through both roads; the
    // mismatches, one a line.
    QStringList mismatches(const std::vector<std::pair<QString, QString>> &calls)
    {
        QStringList wrong;
        for (const auto &[call, dxcc] : calls) {
            const Entities e = entities(call);
            if (e.quick != dxcc || e.full != dxcc || e.afterFull != dxcc)
                wrong << QStringLiteral("%1 expected %2, quick %3, lookup %4 then %5")
                             .arg(call, dxcc, e.quick, e.full, e.afterFull);
        }
        return wrong;
    }

    std::unique_ptr<PellumControl> control;
};

TEST_F(CtyCallsTest, MasterScpCallsResolveAsTheCtyFileSays)
{
    QFile fixture(QStringLiteral(CALLDATA_TEST_DATA "/mastercalls.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    std::vector<std::pair<QString, QString>> calls;
    while (!fixture.atEnd()) {
        const QString line = QString::fromLatin1(fixture.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '));
        ASSERT_EQ(f.size(), 2) << line.toStdString();
        // A call of no entity answers 0 once, then 291 for the same call.
        if (f[1] != QLatin1String("0"))
            calls.emplace_back(f[0], f[1]);
        else
            EXPECT_EQ(control->GetQuickDXCCNumber(f[0]), f[1]) << f[0].toStdString();
    }
    EXPECT_GT(calls.size(), 300u);
    const QStringList wrong = mismatches(calls);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CtyCallsTest, WrittenFormsResolveToTheirEntity)
{
    const std::pair<const char *, int> cases[] = {
        // Portable, foreign-prefix and special-entity forms.
        {"DL/K1ABC", 230},
        {"K1ABC/P", 291},
        // At sea: no entity, whatever the home call says; a whole call that
        // the table lists with "/MM" names its own entity.
        {"K1ABC/MM", 0},
        {"N2NL/MM", 291},
        {"II0PN/MM", 248},
        {"N2NL/P/MM", 0},
        {"EA8/DL4FO/MM", 0},
        {"VP2E/K1ABC", 12},
        {"K1ABC/VP2E", 12},
        {"KH6/K1ABC", 110},
        {"K1ABC/KH6", 110},
        {"K1ABC/4", 291},
        {"KL7/DL1ABC", 6},
        {"3Y0XX/B", 24},
        {"B/3Y0XX", 24},
        {"3Y0X/P", 199},
        {"VP8XX/S", 240},
        {"VP8XX/O", 238},
        {"VP8XX/G", 235},
        {"VP8XX/H", 241},
        {"FR5ZZ/T", 276},
        {"FR5ZZ/G", 99},
        {"FR5ZZ/J", 124},
        {"KG4AB", 105},
        {"KG4ABC", 291},
        {"W1AW/KG4", 105},
        {"kh6abc", 110},
        {"ea8\\dl1abc", 29},
        {"DL1ABC/QRP", 230},
        {"OH0/DL1ABC", 5},
        {"JW/DL1ABC", 259},
        // A whole-call key wins over the call area and over "/digit" and "/P".
        {"AF7DQ", 6},
        {"KG6JDX", 103},
        {"KB6EGA", 110},
        {"AF7DQ/P", 6},
        {"KL7QT/7", 291},
        {"KH6ND/7", 291},
        {"RL8C/2", 126},
        {"3D2AG/P", 460},
        {"UG4I/P", 15},
        // The area digit replaces the one after a leading digit and letters.
        {"4X5KE/2", 336},
        {"7J1ADJ/6", 339},
        {"8J1ITU/1", 339},
        {"9A1AB/2", 497},
        // A designator that leads nowhere leaves the call's own entity.
        {"ES2ADF/C", 52},
        {"OH1CJO/X", 224},
        {"G0GDA/70", 223},
        {"KM4NHN/E", 291},
        {"JD1ABC/O", 192},
        // Designators that name no place, parts of equal length, one-letter prefixes.
        {"DL1ABC/LH", 230},
        {"AA7V/VP2V", 65},
        {"VP2V/AA7V", 65},
        {"F/G0LRH", 227},
        {"I/G4BJM", 248},
        {"FO/SP5EAQ", 508},
        // A whole call answers only itself where its text is another entity's prefix.
        {"EF6", 281},
        {"EF6B", 21},
        {"EF6/DL1ABC", 21},
        {"WH7K", 110},
        {"WH7KA", 138},
        // Whole calls that only the .dat form of the CTY file lists.
        {"AL4US", 291},
        {"KL2YE", 291},
        {"KH7RC", 291},
        {"KH7Z", 291},
        {"NP2Z", 291},
    };
    std::vector<std::pair<QString, QString>> calls;
    for (const auto &[call, dxcc] : cases)
        calls.emplace_back(QString::fromUtf8(call), QString::number(dxcc));
    const QStringList wrong = mismatches(calls);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// The zones the log window, the import and the spots take for a call, and
// those of a lookup, are the call's prefix's where the CTY file gives it
// zones of its own.
TEST_F(CtyCallsTest, ZonesOfPrefixesAndWholeCallsWithZonesOfTheirOwn)
{
    struct Case
    {
        const char *call;
        const char *cq, *itu, *continent;
        int dxcc;
    };
    const Case cases[] = {
        {"VE3ABC", "04", "04", "NA", 1},      {"VA3XY", "04", "04", "NA", 1},
        {"VE2ABC", "05", "04", "NA", 1},      {"VE1ABC", "05", "09", "NA", 1},
        {"K0ABC", "04", "07", "NA", 291},     {"WA0XYZ", "04", "07", "NA", 291},
        {"N6ABC", "03", "06", "NA", 291},     {"W1AW", "05", "08", "NA", 291},
        {"UA9AB", "17", "30", "AS", 15},      {"UA9HAB", "18", "31", "AS", 15},
        {"UA0AB", "18", "32", "AS", 15},      {"UA0JAB", "19", "33", "AS", 15},
        {"VK6ABC", "29", "58", "OC", 150},    {"VK2ABC", "30", "59", "OC", 150},
        {"IG9ABC", "33", "37", "AF", 248},    {"R0FK", "40", "75", "AS", 15},
        {"AH6ES/0", "04", "07", "NA", 291},   {"VE2FK", "05", "09", "NA", 1},
        {"DL/VE3ABC", "14", "28", "EU", 230}, {"VE3ABC/P", "04", "04", "NA", 1},
        {"K1ABC/MM", "", "", "", 0},          {"II0PN/MM", "40", "28", "EU", 248},
    };
    for (const Case &c : cases) {
        const QString call = QLatin1String(c.call);
        control->ClearQuickCheckCall();
        EXPECT_EQ(control->GetQuickPrefixCQZone(call), QLatin1String(c.cq)) << c.call;
        EXPECT_EQ(control->GetQuickPrefixITUZone(call), QLatin1String(c.itu)) << c.call;
        EXPECT_EQ(control->GetQuickPrefixContinent(call), QLatin1String(c.continent)) << c.call;
        EXPECT_EQ(control->GetQuickPrefixDXCCNumber(call), QString::number(c.dxcc)) << c.call;
        EXPECT_EQ(control->GetCQZone(call), QLatin1String(c.cq)) << c.call;
        EXPECT_EQ(control->GetITUZone(call), QLatin1String(c.itu)) << c.call;
        EXPECT_EQ(control->GetDXCCNumber(call), c.dxcc) << c.call;
    }
    // The zones of a number are its entity's own.
    EXPECT_EQ(control->GetCQZoneFromDXCC(1), QStringLiteral("05"));
    EXPECT_EQ(control->GetITUZoneFromDXCC(1), QStringLiteral("09"));
    EXPECT_EQ(control->GetCountryFromDXCC(291), QStringLiteral("United States"));
}

// The WPX prefix of portable forms.
TEST_F(CtyCallsTest, WpxPrefixesOfPortableForms)
{
    const std::pair<const char *, const char *> cases[] = {
        {"EA8/DL4FO/P", "EA8"}, {"EA8/DL4FO", "EA8"},   {"DL4FO/EA8", "EA8"},
        {"W3AKD/1", "W1"},      {"WD8ABC/1", "WD1"},    {"2E0ABC/3", "2E3"},
        {"4X5KE/2", "4X2"},     {"K1ZZZ/KH6", "KH6"},   {"KH6/K1ZZZ", "KH6"},
        {"PA/N8BJQ", "PA0"},    {"F/DL1ABC", "F0"},     {"DL/EA8ABC/P", "DL0"},
        {"VP2E/K1ABC", "VP2"},  {"DL1ABC/P", "DL1"},    {"VE3ABC/QRP", "VE3"},
        {"K1ABC/M", "K1"},      {"W1ABC/MM", "W1"},     {"W1XXX/P/QRP", "W1"},
        {"DL1ABC/LH", "DL1"},   {"ES2ADF/C", "ES2"},    {"3Y0XX/B", "3Y0"},
        {"VP8XX/S", "VP8"},     {"IT9XYZ/EXPO", "IT9"}, {"ea8\\dl1abc", "EA8"},
        {"AA1ABC", "AA1"},      {"DL1ABC", "DL1"},      {"KG4ABC", "KG4"},
    };
    for (const auto &[call, wpx] : cases) {
        control->ClearQuickCheckCall();
        EXPECT_EQ(control->GetPrefixWPX(QLatin1String(call)).toString(), QLatin1String(wpx))
            << call;
        // A lookup of the call answers the same.
        control->GetCountry(QLatin1String(call));
        EXPECT_EQ(control->GetPrefixWPX(QLatin1String(call)).toString(), QLatin1String(wpx))
            << call << " after a lookup";
    }
}

TEST_F(CtyCallsTest, EveryWholeCallKeyResolvesToItsOwnEntity)
{
    std::vector<std::pair<QString, QString>> calls;
    {
        QSqlDatabase gen =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("whole-calls"));
        gen.setDatabaseName(bandPlanPath());
        ASSERT_TRUE(gen.open());
        QSqlQuery q(gen);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT l.prefix, p.DXCC FROM plink l JOIN prefixes p ON p.ID = l.plink "
            "WHERE l.inactive = '!' AND l.rowid = (SELECT MIN(rowid) FROM plink WHERE prefix = "
            "l.prefix)")));
        while (q.next()) {
            const QString call = q.value(0).toString();
            calls.emplace_back(call, q.value(1).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("whole-calls"));
    EXPECT_GT(calls.size(), 19000u);
    const QStringList wrong = mismatches(calls);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " of " << calls.size() << ":\n"
                                 << wrong.mid(0, 40).join(QLatin1Char('\n')).toStdString();
}

TEST_F(CtyCallsTest, BothRoadsAgreeOnEveryWrittenFormOfMasterScp)
{
    QFile scp(QStringLiteral(HAMRADIO_FILES "/MASTER.SCP"));
    ASSERT_TRUE(scp.open(QIODevice::ReadOnly));
    QStringList wrong;
    int checked = 0;
    while (!scp.atEnd()) {
        const QString call = QString::fromLatin1(scp.readLine()).trimmed();
        if (!call.contains(QLatin1Char('/')) || call.startsWith(QLatin1Char('#')))
            continue;
        const Entities e = entities(call);
        ++checked;
        if (e.quick != e.full || e.quick != e.afterFull)
            wrong << QStringLiteral("%1: quick %2, lookup %3 then %4")
                         .arg(call, e.quick, e.full, e.afterFull);
    }
    EXPECT_GT(checked, 1000);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 40).join(QLatin1Char('\n')).toStdString();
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
