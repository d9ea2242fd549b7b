#include <QList>
#include <gtest/gtest.h>

#include "rigserver/host/portnames.h"
#include "rigserver/host/rigcatalogue.h"

using namespace tavrix;

namespace {

struct CellCase
{
    int row;
    int column;
    const char *text;
};

class CatalogueCells : public ::testing::TestWithParam<CellCase>
{};

TEST_P(CatalogueCells, ReadsTheStoredText)
{
    const RigTable table;
    EXPECT_EQ(table.cell(GetParam().row, GetParam().column), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueCells,
    ::testing::Values(CellCase{57, 1, "Velorin VP"}, CellCase{24, 1, "IC820"}, CellCase{9, 15, "Y"},
                      CellCase{1, 2, "4800"}, CellCase{35, 6, "21"}, CellCase{38, 2, "57600"},
                      CellCase{64, 1, "FTdx1200"}, CellCase{45, 10, "Y"}, CellCase{56, 10, "N"},
                      CellCase{4, 11, "N"}, CellCase{27, 12, "Y"}, CellCase{11, 15, "S"},
                      // Outside the table, row 0, column 0 and the one empty cell.
                      CellCase{0, 1, ""}, CellCase{5, 0, ""}, CellCase{65, 1, ""},
                      CellCase{1, 16, ""}, CellCase{-1, 1, ""}, CellCase{39, 14, ""}));

TEST(RigCatalogue, EveryRowHasItsFixedPortDefaultsAndAFamily)
{
    const RigTable table;
    for (int row = 1; row <= RigSize; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(table.cell(row, ColModel).isEmpty());
        EXPECT_EQ(table.cell(row, ColParity), QStringLiteral("N"));
        EXPECT_EQ(table.cell(row, ColDataBits), QStringLiteral("8"));
        const int family = table.cell(row, ColFamily).toInt();
        EXPECT_GE(family, 1);
        EXPECT_LE(family, 28);
        EXPECT_FALSE(rigFamilyLabel(family).isEmpty());
        // Column 8 is "Y" exactly in its seven rows.
        const bool col8 = QList<int>{1, 17, 35, 37, 43, 46, 60}.contains(row);
        EXPECT_EQ(table.cell(row, 8), col8 ? QStringLiteral("Y") : QStringLiteral("N"));
    }
}

TEST(RigCatalogue, FamiliesHoldTheirModels)
{
    const RigTable table;
    const QList<QPair<int, QList<int>>> families = {
        {7, {10, 30, 40, 44, 48, 63}},      {8, {11, 45, 54, 56, 57}},
        {9, {13, 14, 49, 52, 58, 61}},      {10, {15, 18, 29, 33, 47, 53, 55}},
        {21, {35, 37, 43, 46, 51, 60, 64}}, {12, {19, 24, 26, 42}},
    };
    for (const auto &[family, rows] : families) {
        for (int row : rows)
            EXPECT_EQ(table.cell(row, ColFamily).toInt(), family) << row;
    }
    EXPECT_EQ(rigFamilyLabel(7), QStringLiteral("Icom CI-V, generic and newer models"));
    EXPECT_TRUE(rigFamilyLabel(0).isEmpty());
    EXPECT_TRUE(rigFamilyLabel(29).isEmpty());
}

TEST(RigMakers, NamesCountsAndOutOfRangeAnswers)
{
    EXPECT_EQ(countModels(rigManufacturer), 12);
    EXPECT_TRUE(rigManufacturer(0).isEmpty());
    EXPECT_TRUE(rigManufacturer(13).isEmpty());
    EXPECT_EQ(rigManufacturer(11), QStringLiteral("Quorvane"));
    const int counts[] = {23, 9, 41, 3, 1, 4, 2, 1, 2, 2, 1, 1};
    for (int maker = 1; maker <= 12; ++maker)
        EXPECT_EQ(rigNumberModels(maker), counts[maker - 1]) << maker;
    for (int maker : {0, 13, -1})
        EXPECT_EQ(rigNumberModels(maker), 0);
    EXPECT_EQ(rigModel(0, 1), QStringLiteral("none"));
    EXPECT_EQ(rigModel(13, 1), QStringLiteral("none"));
    EXPECT_EQ(rigModel(3, 42), QString());
    EXPECT_EQ(rigModel(8, 7), QStringLiteral("Ham Radio Deluxe"));
    EXPECT_EQ(rigModel(12, 0), QStringLiteral("fldigi"));
    EXPECT_EQ(rigModel(1, 20), QStringLiteral("FTdx1200"));
    EXPECT_EQ(rigModel(1, 24), QString());
    EXPECT_EQ(countModels(remoteModel), 0);
}

// Each maker's list, model 1 first, gives these rows.
TEST(RigLookup, EveryListedModelFindsItsRow)
{
    const RigTable table;
    const QList<QPair<int, QList<int>>> expected = {
        {1, {22, 46, 0, 7, 8, 31, 34, 20, 28, 25, 43, 5, 60, 3, 4, 1, 17, 2, 35, 64, 51, 37, 6}},
        {2, {21, 49, 36, 52, 12, 9, 61, 13, 14}},
        {4, {11, 54, 45}},
        {5, {16}},
        {6, {27, 38, 42, 50}},
        {7, {32, 59}},
        {8, {39}},
        {9, {41, 58}},
        {10, {0, 0}},
        {11, {57}},
        {12, {62}},
    };
    for (const auto &[maker, rows] : expected) {
        for (int i = 0; i < rows.size(); ++i) {
            const RigLookup found = lookUpRig(table, maker, rigModel(maker, i + 1));
            EXPECT_EQ(found.row, rows[i]) << maker << "/" << (i + 1);
            EXPECT_EQ(found.family, table.cell(rows[i], ColFamily).toInt());
        }
    }
}

TEST(RigLookup, IcomModelsFallBackToTheGenericRow)
{
    const RigTable table;
    const QList<QPair<QString, int>> own = {
        {"IC718", 30},  {"IC746PRO", 29}, {"IC756PRO, II, III", 18},
        {"IC761", 19},  {"IC775", 15},    {"IC781", 23},
        {"IC820", 24},  {"IC7000", 40},   {"IC7200", 48},
        {"IC7300", 63}, {"IC7410", 53},   {"IC7600", 47},
        {"IC7700", 44}, {"IC7800", 33},   {"IC9100", 55}};
    int generic = 0;
    for (int i = 1; i <= 41; ++i) {
        const QString model = icomModel(i);
        const RigLookup found = lookUpRig(table, 3, model);
        auto it = std::find_if(own.begin(), own.end(), [&](auto &p) { return p.first == model; });
        if (it != own.end()) {
            EXPECT_EQ(found.row, it->second) << model.toStdString();
        } else {
            EXPECT_EQ(found.row, 10) << model.toStdString();
            EXPECT_EQ(found.family, 7);
            ++generic;
        }
        EXPECT_TRUE(found.isIcom);
    }
    EXPECT_EQ(generic, 26);
    EXPECT_EQ(lookUpRig(table, 3, QStringLiteral("ic7300")).row, 63);
    EXPECT_EQ(lookUpRig(table, 1, QStringLiteral("TS-2000")).row, 13);
    for (const char *model : {"", "none", "XYZ"}) {
        EXPECT_EQ(lookUpRig(table, 3, QString::fromLatin1(model)).row, 10);
        EXPECT_EQ(lookUpRig(table, 2, QString::fromLatin1(model)).row, 0);
    }
}

TEST(RigLookup, OtherMakersDoNotSearch)
{
    const RigTable table;
    for (int maker : {0, 10, 13, -4, 1000}) {
        const RigLookup found = lookUpRig(table, maker, QStringLiteral("Omni-Rig 1"));
        EXPECT_EQ(found.row, 0);
        EXPECT_FALSE(found.searched);
    }
    EXPECT_TRUE(lookUpRig(table, 6, QStringLiteral("Omni VI+")).isOmniVIPlus);
    EXPECT_FALSE(lookUpRig(table, 6, QStringLiteral("Orion")).isOmniVIPlus);
    EXPECT_EQ(lookUpRig(table, 12, QStringLiteral("fldigi")).family, 28);
}

TEST(RigAddresses, DefaultAddressesOfModels)
{
    const QList<QPair<QString, QString>> cases = {
        {"IC7300", "94"},           {"IC706MKIIg", "58"}, {"IC735", "4"},   {"IC751A", "1C"},
        {"IC756PRO, II, III", "0"}, {"TS-2000", "00"},    {"ic7300", "00"}, {"IC756PRO", "5C"}};
    for (const auto &[model, address] : cases)
        EXPECT_EQ(rigDefaultAddress(model), address) << model.toStdString();
    EXPECT_EQ(icomAddressForModel(QStringLiteral("746")), 86);
    EXPECT_EQ(icomAddressForModel(QStringLiteral("746PRO")), 102);
    EXPECT_EQ(icomAddressForModel(QStringLiteral("9999")), 0);
}

TEST(CivFrames, BuiltFromTheAddress)
{
    EXPECT_EQ(formatHexBytes(civPreamble(0x5E)), QStringLiteral("FE|FE|5E|E0|"));
    EXPECT_EQ(formatHexBytes(civReplyOk(0x5E)), QStringLiteral("FE|FE|E0|5E|FB|FD|"));
    EXPECT_EQ(formatHexBytes(civReplyNg(4)), QStringLiteral("FE|FE|E0|04|FA|FD|"));
}

TEST(TraceFormats, HexBytesCommStatusAndPitchCodes)
{
    EXPECT_EQ(formatHexBytes(QStringLiteral("IF;")), QStringLiteral("49|46|3B|"));
    EXPECT_EQ(formatHexBytes(QString()), QString());
    EXPECT_EQ(describeCommStatus(0), QString());
    EXPECT_EQ(describeCommStatus(65793),
              QStringLiteral("Input buffer Overflow; Output buffer full; CTS is ON; "));
    const QList<QPair<int, int>> pitches = {{600, 100}, {750, 150}, {300, 0}, {200, -33}};
    for (const auto &[hz, code] : pitches)
        EXPECT_EQ(cwPitchCode(qint16(hz)), code) << hz;
}

TEST(PortNames, ComNamesMapToDevices)
{
    const auto configured = [](const QString &com) {
        return com == QLatin1String("COM5") ? QStringLiteral("/dev/ttyUSB0") : QString();
    };
    const QList<QPair<QString, QString>> cases = {
        {"COM1", "/dev/ttyS0"},       {"com3:", "/dev/ttyS2"},     {"COM5", "/dev/ttyUSB0"},
        {"/dev/pts/7", "/dev/pts/7"}, {"ttyACM0", "/dev/ttyACM0"}, {"", ""},
        {"../etc/passwd", ""},        {"/dev/../etc/x", ""},       {"COM0", "/dev/COM0"}};
    for (const auto &[name, path] : cases)
        EXPECT_EQ(devicePathForPort(name, configured), path) << name.toStdString();
    EXPECT_EQ(comPortNumber(QStringLiteral("COM12:")), 12);
    EXPECT_EQ(comPortNumber(QStringLiteral("LPT1")), 0);
}

} // namespace

#include "rigserver/host/processpriority.h"

namespace {

TEST(ProcessPriority, WordsNameTheClasses)
{
    EXPECT_EQ(tavrix::niceValueForPriority(QStringLiteral("REALTIME")), -20);
    EXPECT_EQ(tavrix::niceValueForPriority(QStringLiteral("Normal")), 0);
    EXPECT_EQ(tavrix::niceValueForPriority(QStringLiteral("idle")), 19);
    EXPECT_EQ(tavrix::niceValueForPriority(QStringLiteral("high")), -10);
    EXPECT_FALSE(tavrix::niceValueForPriority(QStringLiteral("low")));
    EXPECT_FALSE(tavrix::SetProcessPriority(QStringLiteral("low")));
}

} // namespace

#include <QtEndian>

#include "rigserver/host/waveloop.h"

namespace {

QByteArray waveFile(quint16 bits, quint32 rate, const QByteArray &samples)
{
    QByteArray fmt(16, '\0');
    qToLittleEndian<quint16>(1, fmt.data());
    qToLittleEndian<quint16>(1, fmt.data() + 2);
    qToLittleEndian<quint32>(rate, fmt.data() + 4);
    qToLittleEndian<quint32>(rate * bits / 8, fmt.data() + 8);
    qToLittleEndian<quint16>(bits / 8, fmt.data() + 12);
    qToLittleEndian<quint16>(bits, fmt.data() + 14);
    auto chunk = [](const char *id, const QByteArray &body) {
        QByteArray size(4, '\0');
        qToLittleEndian<quint32>(quint32(body.size()), size.data());
        return QByteArray(id) + size + body;
    };
    const QByteArray body = QByteArray("WAVE") + chunk("fmt ", fmt) + chunk("data", samples);
    return chunk("RIFF", body);
}

TEST(WaveImage, ReadsPcmFilesAndRefusesOthers)
{
    const auto wave = tavrix::parseWaveImage(waveFile(16, 22050, QByteArray(200, '\x01')));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.sampleRate(), 22050);
    EXPECT_EQ(wave->format.sampleFormat(), QAudioFormat::Int16);
    EXPECT_EQ(wave->samples.size(), 200);
    EXPECT_FALSE(tavrix::parseWaveImage(QByteArray()));
    EXPECT_FALSE(tavrix::parseWaveImage(QByteArray("RIFF....WAVEjunk")));
    EXPECT_FALSE(tavrix::parseWaveImage(waveFile(12, 22050, QByteArray(10, '\0'))));
    QByteArray truncated = waveFile(16, 22050, QByteArray(200, '\x01'));
    truncated.chop(50);
    EXPECT_FALSE(tavrix::parseWaveImage(truncated));
    tavrix::WaveLoopPlayer player;
    EXPECT_FALSE(player.play(QByteArray()));
}

} // namespace
