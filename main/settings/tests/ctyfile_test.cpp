/*
 * Checks the parser for country records, first on small inline samples and refused input, then on
 * the real data file. Text passes through LoadCtyText, which yields an empty string on failure;
 * records are then picked by a number counted from 1 and split into header fields and prefix
 * entries. The last test walks the real file and its CSV form in step, so both must list the same
 * records in the same order.
 */
#include "main/settings/ctyfile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velorin::settings;

namespace {

QByteArray ReadFile(const char *path)
{
    // EXPECT is used because ASSERT needs a function returning void; a failed open is reported
    // with the path and the caller gets empty bytes.
    QFile f{QString::fromLatin1(path)};
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    return f.readAll();
}

const char *const TwoRecords =
    "Sov Mil Order of Malta:   15:  28:  EU:   41.90:   -12.43:    -1.0:  1A:\n"
    "    1A;\n"
    "Spain:                    14:  37:  EU:   40.32:     3.43:    -1.0:  *ea:\n"
    "    AD,=AB,AC(5)[8],\n"
    "    AA;\n";

} // namespace

TEST(CtyFile, OccursCountsOverlappingPlaces)
{
    struct Case
    {
        const char *text, *part;
        int count;
    } cases[] = {
        {"aaa", "aa", 2}, {"", "a", 0}, {"abc", "", 0}, {"abc", "x", 0}, {"a;b;c;", ";", 3}};
    for (const Case &c : cases)
        EXPECT_EQ(Occurs(QLatin1String(c.text), QLatin1String(c.part)), c.count) << c.text;
}

TEST(CtyFile, LineEndsOfEitherKindCutTheSameRecords)
{
    QString error;
    const QString lf = LoadCtyText(TwoRecords, &error);
    // The QByteArray copies the literal, so replace leaves TwoRecords as it was for other uses.
    const QString crlf = LoadCtyText(QByteArray(TwoRecords).replace("\n", "\r\n"), &error);
    for (const QString &text : {lf, crlf}) {
        EXPECT_EQ(CtyRecordCount(text), 2);
        // Number 0 gives the first record, while a number past the last gives an empty one.
        EXPECT_EQ(CtyRecord(text, 0), CtyRecord(text, 1));
        EXPECT_TRUE(CtyRecord(text, 3).isEmpty());
        const CtyHeader spain = ParseCtyHeader(CtyRecord(text, 2));
        EXPECT_EQ(spain.name, QStringLiteral("Spain"));
        EXPECT_EQ(spain.mainPrefix, QStringLiteral("EA"));
        EXPECT_EQ(spain.cqZone, QStringLiteral("14"));
        EXPECT_EQ(spain.longitude, QStringLiteral("3.43"));
        EXPECT_EQ(spain.timeOffset, QStringLiteral("-1.0"));
        // Entries come back sorted, with "=" stripped; AC(5)[8], which carries bracketed values,
        // is left out.
        EXPECT_EQ(CtyPrefixEntries(CtyRecord(text, 2)), (QStringList{"AA", "AB", "AD"}));
        EXPECT_EQ(CtyPrefixEntries(CtyRecord(text, 1)), QStringList{"1A"});
    }
}

TEST(CtyFile, HeaderEdges)
{
    // A long name is cut at its column; "*" goes from zones and prefixes;
    // a header cut short gives empty fields.
    const QString record = QStringLiteral(
        "A Name Longer Than Twenty-Six Letters: *27:  28:  EU:   41.90:   -12.43:    -1.0:  *ta1:\n"
        "    TA1");
    const CtyHeader h = ParseCtyHeader(record);
    EXPECT_EQ(h.name, QStringLiteral("A Name Longer Than Twenty-"));
    // The text stops at "37" before its colon, so that zone counts as missing.
    const CtyHeader cut = ParseCtyHeader(QStringLiteral("Spain:                    14:  37"));
    EXPECT_EQ(cut.cqZone, QStringLiteral("14"));
    EXPECT_TRUE(cut.ituZone.isEmpty());
    EXPECT_TRUE(cut.mainPrefix.isEmpty());
    EXPECT_TRUE(SameZone(QStringLiteral("05"), QStringLiteral("5")));
    EXPECT_FALSE(SameZone(QStringLiteral("05"), QStringLiteral("6")));
}

TEST(CtyFile, BadFilesAreRefusedWithAMessage)
{
    // In turn: no colons, no closing semicolon, a non-ASCII byte after two good records, and no
    // bytes. The literal is split after \xf1 because the following "a" would be read as another
    // hex digit.
    const QByteArray bad[] = {"Spain 14 37 EU;\n", "Spain:   14:  37:  EU:\n    EA\n",
                              QByteArray(TwoRecords) + "Espa\xf1"
                                                       "a:  14:  37:  EU:;\n",
                              ""};
    for (const QByteArray &bytes : bad) {
        QString error;
        EXPECT_TRUE(LoadCtyText(bytes, &error).isEmpty()) << bytes.constData();
        EXPECT_FALSE(error.isEmpty()) << bytes.constData();
    }
}

TEST(CtyFile, FindsTheRecordOfAPrefix)
{
    const QString text = LoadCtyText(ReadFile(VELORIN_CTY_DAT), nullptr);
    const auto nameOf = [&](const char *prefix) {
        return ParseCtyHeader(CtyRecord(text, FindCtyRecordOfPrefix(text, QLatin1String(prefix))))
            .name;
    };
    EXPECT_EQ(nameOf("ea"), QStringLiteral("Spain"));
    EXPECT_EQ(nameOf("EA8"), QStringLiteral("Canary Islands"));
    EXPECT_EQ(nameOf("AM"), QStringLiteral("Spain"));
    // The number is tested directly: nameOf would turn 0 into the first record's name and hide the
    // miss.
    EXPECT_EQ(FindCtyRecordOfPrefix(text, QStringLiteral("QQ9")), 0);
}

// Every record of the real file against its CSV form.
TEST(CtyFile, RealFileAgreesWithItsCsvForm)
{
    const QByteArray bytes = ReadFile(VELORIN_CTY_DAT);
    ASSERT_FALSE(bytes.contains('\r'));
    QString error;
    const QString text = LoadCtyText(bytes, &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    const QStringList csv =
        QString::fromLatin1(ReadFile(VELORIN_CTY_CSV)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A fatal check, since unequal counts could pair records with the wrong rows or leave some
    // unchecked.
    ASSERT_EQ(CtyRecordCount(text), csv.size());
    int namesDiffer = 0;
    for (int n = 1; n <= csv.size(); ++n) {
        const QStringList f = csv[n - 1].split(QLatin1Char(','));
        const CtyHeader h = ParseCtyHeader(CtyRecord(text, n));
        QString main = f[0];
        main.remove(QLatin1Char('*'));
        EXPECT_EQ(h.mainPrefix, main.toUpper()) << n;
        namesDiffer += h.name != f[1];
        // Comparing as numbers lets "05" match "5".
        EXPECT_EQ(h.cqZone.toInt(), f[4].toInt()) << n;
        EXPECT_EQ(h.ituZone.toInt(), f[5].toInt()) << n;
        EXPECT_EQ(h.continent, f[3]) << n;
        EXPECT_DOUBLE_EQ(h.latitude.toDouble(), f[6].toDouble()) << n;
        EXPECT_DOUBLE_EQ(h.longitude.toDouble(), f[7].toDouble()) << n;
        EXPECT_DOUBLE_EQ(h.timeOffset.toDouble(), f[8].toDouble()) << n;
        EXPECT_FALSE(CtyPrefixEntries(CtyRecord(text, n)).isEmpty()) << n;
    }
    // Name mismatches are tallied, not failed singly; new data files may need a different total
    // here.
    EXPECT_EQ(namesDiffer, 3);
}
