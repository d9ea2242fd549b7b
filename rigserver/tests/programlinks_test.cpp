#include <gtest/gtest.h>

#include <QSignalSpy>

#include "rigserver/host/tavrixserver.h"
#include "rigserver/links/programlinks.h"
#include "testsupport/tempfolder.h"

using namespace tavrix::links;

TEST(OmniRigLink, ModesRoundingAndVersions)
{
    const struct
    {
        quint32 value;
        const char *mode;
    } modes[] = {{0x00800000, "cw"},    {0x01000000, "cwr"},
                 {0x02000000, "usb"},   {0x04000000, "lsb"},
                 {0x08000000, "rttyu"}, {0x10000000, "rtty"},
                 {0x20000000, "am"},    {0x40000000, "fm"},
                 {0x02800000, ""},      {0, ""}};
    for (const auto &m : modes)
        EXPECT_EQ(omniRigModeText(m.value), QLatin1String(m.mode)) << m.value;
    EXPECT_EQ(tenHzUnits(14025005), 1402500);
    EXPECT_EQ(tenHzUnits(14025015), 1402502);
    EXPECT_EQ(tenHzUnits(14025016), 1402502);
    EXPECT_TRUE(omniRigVersionAccepted(0x101));
    EXPECT_TRUE(omniRigVersionAccepted(0x299));
    EXPECT_FALSE(omniRigVersionAccepted(0x100));
    EXPECT_FALSE(omniRigVersionAccepted(0x29A));
}

TEST(HamRadioDeluxeLink, RadioTypesAndTemplates)
{
    const struct
    {
        const char *name;
        int previous;
        int type;
    } names[] = {{"FTDX-9000", 0, 18}, {"TS-450S", 0, 200},     {"K3", 0, 100},
                 {"ft-100", 0, 2},     {"Unlisted", 2, 2},      {"IC-7600", 0, 51},
                 {"ic-746", 0, 52},    {"Orion: Demo", 0, 151}, {"", 7, 7}};
    for (const auto &n : names)
        EXPECT_EQ(classifyHRDRadio(QLatin1String(n.name), n.previous), n.type) << n.name;
    const struct
    {
        int type;
        const char *mode;
        const char *ptt;
    } templates[] = {{1, "drop Mode A=$;drop Mode B=$;", "butn TX=$;"},
                     {150, "drop Mode A=$;drop Mode B=$;", ""},
                     {4, "drop Main Mode=$;drop Sub Mode=$;", "butn TX=$;"},
                     {151, "drop Main Mode=$;drop Sub Mode=$;", "butn TX=$;"},
                     {201, "drop Mode=$;", "butn TX=$;"}};
    for (const auto &t : templates) {
        EXPECT_EQ(hrdModeCommand(t.type), QLatin1String(t.mode)) << t.type;
        EXPECT_EQ(hrdPTTCommand(t.type), QLatin1String(t.ptt)) << t.type;
    }
    EXPECT_EQ(mixWCommand(QStringLiteral("/opt/mixw/mixw|MixW caption")),
              QStringLiteral("/opt/mixw/mixw"));
    EXPECT_EQ(mixWCommand(QStringLiteral("mixw")), QStringLiteral("mixw"));
}

namespace {

class FakeMixW : public MixWAutomation
{
public:
    std::optional<qint32> qsoCount() override { return count; }
    std::optional<QString> qsoData(int field) override
    {
        if (!answering)
            return std::nullopt;
        return field == 5 ? call : QStringLiteral("f%1").arg(field);
    }
    std::optional<double> audioFrequency() override { return audio; }
    std::optional<double> frequencyA() override
    {
        return answering ? std::optional<double>(fqA) : std::nullopt;
    }
    std::optional<double> frequencyB() override { return fqB; }
    std::optional<QString> mode() override { return modeText; }

    qint32 count = 3;
    QString call;
    double audio = 1500;
    double fqA = 14070000;
    double fqB = 14070000;
    QString modeText = QStringLiteral("BPSK31");
    bool answering = true;
};

struct Events
{
    MixWEvents hooks()
    {
        MixWEvents e;
        e.newLogRecord = [this](const QStringList &r) { records << r; };
        e.newFrequency = [this](qint32 f) { frequencies << f; };
        e.splitFrequency = [this](qint32 f) { splits << f; };
        e.mode = [this](const QString &m) { modes << m; };
        e.dxFocus = [this](const QString &c) { calls << c; };
        return e;
    }
    QList<QStringList> records;
    QList<qint32> frequencies, splits;
    QStringList modes, calls;
};

} // namespace

TEST(MixWPoll, FrequenciesCallsAndLogRecords)
{
    FakeMixW mixw;
    MixWPoll poll(mixw);
    poll.start(3);
    Events e;
    poll.tick(e.hooks());
    poll.tick(e.hooks());
    // The mode is learnt on the first tick, so the second counts the offset.
    EXPECT_EQ(e.frequencies, (QList<qint32>{1407150}));
    EXPECT_EQ(e.modes, QStringList{QStringLiteral("BPSK31")});

    mixw.modeText = QStringLiteral("cw");
    poll.tick(e.hooks());
    poll.tick(e.hooks());
    EXPECT_EQ(e.frequencies.last(), 1407000);

    mixw.fqB = 90000; // 9000 in 10 Hz units: never a split
    poll.tick(e.hooks());
    EXPECT_FALSE(e.splits.contains(9000));

    mixw.call = QStringLiteral("DL1ABC");
    for (int i = 0; i < 10; ++i)
        poll.tick(e.hooks());
    EXPECT_TRUE(e.calls.isEmpty());
    poll.tick(e.hooks());
    EXPECT_EQ(e.calls, QStringList{QStringLiteral("DL1ABC")});

    mixw.count = 5; // two logged between ticks: one record
    poll.tick(e.hooks());
    poll.tick(e.hooks());
    ASSERT_EQ(e.records.size(), 1);
    EXPECT_EQ(e.records.first().size(), 13);
    EXPECT_EQ(e.records.first().at(0), QStringLiteral("DL1ABC"));
    EXPECT_EQ(e.records.first().at(6), QStringLiteral("f10"));
    EXPECT_EQ(e.records.first().at(12), QStringLiteral("f4"));

    // MixW gone: one report of 0.
    mixw.answering = false;
    const auto before = e.frequencies.size();
    poll.tick(e.hooks());
    poll.tick(e.hooks());
    EXPECT_EQ(e.frequencies.size(), before + 1);
    EXPECT_EQ(e.frequencies.last(), 0);
}

TEST(ProgramLinks, OutsideProgramsAreReportedAbsent)
{
    velorin::testing::TempFolder folder;
    tavrix::TavrixOptions options;
    options.logFolder = folder.path();
    options.settingsFile = folder.file(QStringLiteral("Velorin.ini"));
    tavrix::clsTavrix server(options);
    EXPECT_EQ(server.OmniInit(1), 0);
    EXPECT_EQ(server.RunMixW(QStringLiteral("mixw|MixW")), 0);
    EXPECT_FALSE(server.IsMixWOpen());
    EXPECT_FALSE(server.IsARSWINOpen());
    EXPECT_EQ(server.MixWAlwaysOnTop(true), 0);
    EXPECT_EQ(server.GetRotorName(1), QStringLiteral("Rotor-EZ"));
    EXPECT_EQ(server.GetRotorSize(), 12);
}
