#include "data/bandplangen.h"
#include "data/factbook.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velorin::data;

namespace {

TEST(Factbook, EntityFlagLinesAndTheirFaults)
{
    QStringList errors;
    const auto rows = ParseEntityFlags(QStringLiteral("# comment\n"
                                                      "DL,de,DE\n"
                                                      "KL,US,USAK\n"
                                                      "CU,pt,PT,part\n"
                                                      "XX,usa,US\n"
                                                      "YY,us\n"
                                                      "ZZ,us,US,whole\n"),
                                       &errors);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].flag, QStringLiteral("us")) << "codes in lower case";
    EXPECT_EQ(rows[1].outline, QStringLiteral("USAK"));
    EXPECT_FALSE(rows[1].part);
    EXPECT_TRUE(rows[2].part);
    EXPECT_EQ(errors.size(), 3);
}

// Every current entity of the shipped CTY file has a flag and a map line.
TEST(Factbook, EveryEntityHasItsLine)
{
    QFile cty(QStringLiteral(VELORIN_DATA_DIR "/cty.csv"));
    QFile flags(QStringLiteral(VELORIN_DATA_DIR "/entityflags.csv"));
    ASSERT_TRUE(cty.open(QIODevice::ReadOnly) && flags.open(QIODevice::ReadOnly));
    QStringList errors;
    const auto rows = ParseEntityFlags(QString::fromUtf8(flags.readAll()), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    QSet<QString> listed;
    for (const EntityFlag &r : rows)
        listed.insert(r.prefix.toUpper());
    for (const CtyEntity &e : ParseCtyCsv(QString::fromUtf8(cty.readAll())))
        if (!e.waeOnly)
            EXPECT_TRUE(listed.contains(e.masterPrefix)) << e.masterPrefix.toStdString();
}

TEST(Factbook, FrameOfAWholeCountryAndOfAPart)
{
    // Two squares of one country far apart, and a neighbour.
    const auto square = [](double lon, double lat, double size) {
        Outline o;
        o.points = {{lon, lat}, {lon + size, lat}, {lon + size, lat + size}, {lon, lat + size}};
        o.box = QRectF(lon, lat, size, size);
        return o;
    };
    CountryOutlines chart;
    chart.countries["AA"] = {square(0, 40, 10), square(80, 40, 2)};
    chart.countries["BB"] = {square(10, 40, 5)};
    // The whole country: the outline within reach, not the far island.
    const QRectF whole = EntityFrame(chart, {"A", "aa", "AA", false}, 45, 5);
    EXPECT_TRUE(whole.contains(QRectF(0, 40, 10, 10)));
    EXPECT_LT(whole.right(), 80);
    // The part round its own position: the island only.
    const QRectF part = EntityFrame(chart, {"A1", "aa", "AA", true}, 41, 81);
    EXPECT_TRUE(part.contains(QPointF(81, 41)));
    EXPECT_GT(part.left(), 70);
    // Open sea round a position the chart has nothing of; nothing for an unknown outline.
    EXPECT_TRUE(
        EntityFrame(chart, {"A2", "aa", "AA", true}, -30, -120).contains(QPointF(-120, -30)));
    EXPECT_TRUE(EntityFrame(chart, {"C", "cc", "CC", false}, 0, 0).isNull());
    const QImage map = RenderEntityMap(chart, QStringLiteral("AA"), whole, 200);
    EXPECT_EQ(map.width(), 200);
    // Its own land is lit, the neighbour's is not.
    const QPointF own((5 - whole.left()) / whole.width() * 200,
                      (whole.bottom() - 45) / whole.height() * map.height());
    EXPECT_EQ(map.pixelColor(own.toPoint()), QColor(0xe0, 0x80, 0x30));
}

} // namespace
