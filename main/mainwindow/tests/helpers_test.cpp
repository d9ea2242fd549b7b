#include "main/core/settingsstore.h"
#include "main/mainwindow/about.h"
#include "main/mainwindow/dibsection.h"
#include "main/mainwindow/mainwindowoptions.h"
#include "main/mainwindow/selftimer.h"
#include "main/mainwindow/splash.h"
#include "main/mainwindow/startupstage.h"
#include "main/mainwindow/statuspaneclick.h"
#include "main/mainwindow/sysimagelist.h"
#include "main/mainwindow/tooltip.h"
#include "main/mainwindow/windowhelpers.h"
#include "testsupport/tempfolder.h"

#include <QImageReader>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TempFolder;

TEST(StartupFailureLine, StageErrorAndSource)
{
    StartupStage s{4, QStringLiteral("Open BandPlan.mdb")};
    EXPECT_EQ(StartupFailureLine(s, 3024, QStringLiteral("Not found"), QStringLiteral("DAO")),
              QStringLiteral("4 Open BandPlan.mdb Startup 3024 Not found DAO"));
    EXPECT_EQ(StartupFailureLine(StartupStage{}, 5, QStringLiteral("x"), QString()),
              QStringLiteral("  Startup 5 x "));
    EXPECT_TRUE(StartupFailureNotice(s, QStringLiteral("Not found"), QStringLiteral("/t/vllog.txt"))
                    .contains(QStringLiteral("4 \"Open BandPlan.mdb\"")));
}

TEST(MainWindowOptions, BarStatusRepairOnlyForShownBarsStartingWithMinusOne)
{
    MainWindowOptions o;
    o.bars[0].show = true;
    o.bars[1].show = true;  // band bar, "1,-1,..." kept
    o.bars[2].show = false; // band plus bar, not shown
    o.bars[1].status = QStringLiteral("-1,5,5");
    o.bars[2].status = QStringLiteral("-1,5,5");
    o.bars[0].status = QStringLiteral("-1,0");
    RepairBarStatus(o);
    EXPECT_EQ(o.bars[0].status, QStringLiteral("1,1,1,1,1,1,0,1,1"));
    EXPECT_EQ(o.bars[1].status, QStringLiteral("1,1,1"));
    EXPECT_EQ(o.bars[2].status, QStringLiteral("-1,5,5"));
    EXPECT_EQ(o.TunerToolbarStatus, QStringLiteral("1,-1,-1,1,-1,-1,1,-1,-1"));
}

TEST(MainWindowOptions, DefaultsAndConversions)
{
    TempFolder tmp;
    SettingsStore s(tmp.file(QStringLiteral("v.ini")),
                    platform::DataProtection::Backend::KeyFileOnly);
    MainWindowOptions o;
    ReadMainWindowOptions(s, o);
    ReadPhoneLinkOptions(s, o);
    EXPECT_EQ(o.lPort, 30001);
    EXPECT_TRUE(o.ButtonText);
    EXPECT_TRUE(o.bars[0].show);
    s.save(QStringLiteral("Settings"), QStringLiteral("ShowBandbar"), QStringLiteral("-1"));
    s.save(QStringLiteral("Settings"), QStringLiteral("MobilePort"), QStringLiteral("4000"));
    ReadMainWindowOptions(s, o);
    ReadPhoneLinkOptions(s, o);
    EXPECT_TRUE(o.bars[1].show);
    EXPECT_EQ(o.lPort, 4000);
    s.save(QStringLiteral("Settings"), QStringLiteral("NoAudio"), QStringLiteral("maybe"));
    EXPECT_THROW(ReadMainWindowOptions(s, o), StartupError);
}

namespace {
bool existsYes(const QString &)
{
    return true;
}
bool existsNo(const QString &)
{
    return false;
}
} // namespace

TEST(DXAtlasCheck, PathAndEnabledFlag)
{
    bool enabled = true;
    QString path;
    EXPECT_FALSE(CheckDXAtlasParms(QStringLiteral("no bar here"), enabled, path, existsYes));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(CheckDXAtlasParms(QStringLiteral("YNYY|/opt/dxatlas/DxAtlas.exe|"), enabled, path,
                                  existsYes));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(path, QStringLiteral("/opt/dxatlas/DxAtlas.exe"));
    path.clear();
    EXPECT_TRUE(CheckDXAtlasParms(QStringLiteral("YYYY|/gone|"), enabled, path, existsNo));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(path, QStringLiteral("/gone"));
}

TEST(Version, TextHasThreeNumbersWithoutLeadingZeros)
{
    EXPECT_EQ(ProgramVersionText(QStringLiteral("2.07.0")), QStringLiteral("Version 2.7.0"));
    EXPECT_EQ(ProgramVersionText(QString()), QStringLiteral("Version 0.0.0"));
}

TEST(Splash, FixedSizeCentredAndBorderless)
{
    frmSplash1 s{QString()};
    EXPECT_EQ(s.size(), QSize(600, 300));
    EXPECT_TRUE(s.windowFlags() & Qt::FramelessWindowHint);
}

TEST(About, SupportMailLink)
{
    const QString link = SupportMailLink(QStringLiteral("help@x.example"), QStringLiteral("K1ABC"),
                                         QStringLiteral("Debian"), QStringLiteral("Icom"),
                                         QStringLiteral("IC-7300"), QStringLiteral("1.2.3"));
    EXPECT_TRUE(link.startsWith(
        QStringLiteral("mailto:help@x.example?subject=Tech Support Request from K1ABC&body=")));
    EXPECT_TRUE(
        link.contains(QStringLiteral("problem:%0D%0A%0D%0A%0D%0A%0D%0AMy call: K1ABC%0D%0A")));
    EXPECT_TRUE(link.endsWith(QStringLiteral("Velorin version: 1.2.3%0D%0A")));
    EXPECT_FALSE(link.contains(QLatin1Char('\n')));
}

TEST(Tooltip, ToolsHeaderAndLimits)
{
    clsTooltip t;
    QWidget form;
    auto *band = new QPushButton(&form);
    EXPECT_EQ(t.ToolCount(), 0);
    EXPECT_FALSE(t.AddTool(band, QStringLiteral("x")));
    EXPECT_EQ(t.ToolText(band), QString());
    ASSERT_TRUE(t.Create(&form));
    EXPECT_TRUE(t.AddTool(band, QStringLiteral("Show spots")));
    EXPECT_FALSE(t.AddTool(band, QStringLiteral("again")));
    EXPECT_EQ(t.ToolCount(), 1);
    t.setToolTipHeader(QStringLiteral("BAND FILTER\r\n"));
    t.setToolText(band, QStringLiteral("Show spots"));
    EXPECT_EQ(t.ToolText(band), QStringLiteral("BAND FILTER\r\n\r\nShow spots"));
    EXPECT_EQ(band->toolTip(), t.ToolText(band));
    t.setToolTipHeaderShow(false);
    t.setToolText(band, QStringLiteral("Plain"));
    EXPECT_EQ(t.ToolText(band), QStringLiteral("Plain"));
    t.setToolText(band, QString());
    EXPECT_FALSE(t.HasToolTip(band));
    t.setMaxTipWidth(-5);
    EXPECT_EQ(t.MaxTipWidth(), 65535);
    t.setMargin(4, 5);
    EXPECT_EQ(t.Margin(4), 0);
    t.setDelayTime(2, 7000);
    EXPECT_EQ(t.DelayTime(6), 7000);
}

TEST(DIBSection, RowsPaddingAndJpegRoundTrip)
{
    EXPECT_EQ(cDIBSection::BytesPerScanLine(1), 4);
    EXPECT_EQ(cDIBSection::BytesPerScanLine(4), 12);
    EXPECT_EQ(cDIBSection::BytesPerScanLine(5), 16);
    EXPECT_EQ(cDIBSection::BytesPerScanLine(1000000000), -1);
    cDIBSection d;
    EXPECT_FALSE(d.Create(0, 5));
    EXPECT_TRUE(d.isEmpty());

    QImage picture(21, 16, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 21; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0)); // red top half
    d.CreateFromPicture(picture);
    ASSERT_EQ(d.Width(), 21);
    EXPECT_EQ(d.BytesPerScanLine(), 64);
    // Bottom-up: the top row is the last in memory, blue-green-red order.
    const uchar *top = d.DIBSectionBitsPtr() + 15 * d.BytesPerScanLine();
    EXPECT_EQ(top[0], 0);
    EXPECT_EQ(top[2], 255);

    TempFolder tmp;
    const QString file = tmp.file(QStringLiteral("pic.jpg"));
    ASSERT_TRUE(WriteDIBAsJpeg(d, file, 90));
    const QImage back = QImageReader(file).read();
    ASSERT_EQ(back.size(), QSize(21, 16));
    EXPECT_GT(qRed(back.pixel(10, 2)), 200) << "the right way up";
    EXPECT_LT(qGreen(back.pixel(10, 2)), 80);
    EXPECT_GT(qGreen(back.pixel(10, 13)), 200);
    QString error;
    EXPECT_FALSE(WriteDIBAsJpeg(d, tmp.file(QStringLiteral("missing/pic.jpg")), 90, &error));
    EXPECT_EQ(error, QStringLiteral("Failed to save to JPG"));
}

TEST(SysImageList, NumbersAreIndexesAndTypesShareAnIcon)
{
    cVBALSysImageList l;
    EXPECT_EQ(l.ItemIndex(QStringLiteral("3")), 3);
    ASSERT_TRUE(l.Create());
    const qint32 zip = l.ItemIndex(QStringLiteral(".zip"));
    EXPECT_EQ(l.ItemIndex(QStringLiteral("backup.zip")), zip);
    EXPECT_TRUE(l.ImagePictureStrip({}, Qt::white).isNull());
    const QPixmap strip =
        l.ImagePictureStrip({QStringLiteral(".zip"), QStringLiteral(".txt")}, Qt::white);
    EXPECT_EQ(strip.size(), QSize(32, 16));
}

TEST(SelfTimer, StartPointResetAndStopping)
{
    SelfTimer t;
    EXPECT_TRUE(t.Enabled());
    EXPECT_FALSE(t.isRunning());
    t.setInterval(500);
    EXPECT_TRUE(t.isRunning());
    t.setInterval(-1);
    EXPECT_EQ(t.Interval(), 500);
    t.setEnabled(false);
    EXPECT_FALSE(t.isRunning());
    t.setEnabled(true);
    EXPECT_TRUE(t.isRunning());
    t.setInterval(0);
    EXPECT_FALSE(t.isRunning());

    EXPECT_DOUBLE_EQ(t.elapsedFor(10000), 0.0);
    EXPECT_DOUBLE_EQ(t.elapsedFor(10500), 0.5);
    EXPECT_DOUBLE_EQ(t.elapsedFor(12001), 2.001);
    t.Reset();
    EXPECT_DOUBLE_EQ(t.elapsedFor(20000), 0.0);
    EXPECT_DOUBLE_EQ(t.elapsedFor(20250), 0.25);
}

TEST(SelfTimer, TicksReachTheObject)
{
    SelfTimer t;
    QSignalSpy spy(&t, &SelfTimer::Timer);
    t.setInterval(5);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_DOUBLE_EQ(spy.first().first().toDouble(), 0.0);
}

TEST(TelnetNode, EntryChoiceHostAndNode)
{
    const QString list = QStringLiteral("dx.one.example|7300@N1ONE^dx.two.example|23@N2TWO^"
                                        "three|23@^four|8000@K4FOUR^login");
    struct Case
    {
        int current;
        const char *host;
        const char *node;
    } cases[] = {{0, "dx.one.example", "N1ONE"},
                 {1, "dx.one.example", "N1ONE"},
                 {5, "dx.one.example", "N1ONE"},
                 {2, "dx.two.example", "N2TWO"},
                 {3, "three", ""},
                 {4, "four", "K4FOUR"}};
    for (const Case &c : cases) {
        const TelnetNode n = ChooseTelnetNode(list, c.current);
        EXPECT_EQ(n.host, QString::fromLatin1(c.host)) << c.current;
        EXPECT_EQ(n.node, QString::fromLatin1(c.node)) << c.current;
    }
    EXPECT_EQ(ChooseTelnetNode(list, 0).currentUrl, 1);
    EXPECT_EQ(PacketNodeCommand(QStringLiteral("Connect"), QStringLiteral("N1ABC-5")),
              QStringLiteral("Connect N1ABC-5\n\r"));
}

TEST(WindowHelpers, SplitFileIntoParts)
{
    TempFolder tmp;
    tmp.writeFile(QStringLiteral("log.zip"), QByteArray(2500, 'x'));
    tmp.writeFile(QStringLiteral("log.zip.4"), "old");
    EXPECT_EQ(SplitFileIntoParts(tmp.file(QStringLiteral("log.zip")), 1000), 3);
    EXPECT_EQ(tmp.readFile(QStringLiteral("log.zip.1")).size(), 1000);
    EXPECT_EQ(tmp.readFile(QStringLiteral("log.zip.3")).size(), 500);
    EXPECT_EQ(tmp.readFile(QStringLiteral("log.zip.4")), QByteArray("old"));
    tmp.writeFile(QStringLiteral("exact"), QByteArray(1000, 'y'));
    EXPECT_EQ(SplitFileIntoParts(tmp.file(QStringLiteral("exact")), 1000), 1);
    tmp.writeFile(QStringLiteral("empty"), QByteArray());
    EXPECT_EQ(SplitFileIntoParts(tmp.file(QStringLiteral("empty")), 1000), 0);
    EXPECT_EQ(SplitFileIntoParts(tmp.file(QStringLiteral("missing")), 1000), 0);
}

TEST(WindowHelpers, SplitColorAndProgramFileExists)
{
    qint16 r = 0, g = 0, b = 0;
    EXPECT_TRUE(SplitColor(255, r, g, b));
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(qint16(255), qint16(0), qint16(0)));
    SplitColor(65280, r, g, b);
    EXPECT_EQ(g, 255);
    SplitColor(0x123456, r, g, b);
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(qint16(0x56), qint16(0x34), qint16(0x12)));

    TempFolder tmp;
    tmp.writeFile(QStringLiteral("prog.exe"), "x");
    const QString prog = tmp.file(QStringLiteral("prog.exe"));
    EXPECT_TRUE(ProgramFileExists(prog + QStringLiteral(" /x")));
    EXPECT_TRUE(ProgramFileExists(prog));
    EXPECT_FALSE(ProgramFileExists(tmp.file(QStringLiteral("prog.EXE")) + QStringLiteral(" /x")));
    EXPECT_FALSE(ProgramFileExists(QLatin1Char('"') + prog + QStringLiteral("\" /x")));
}

TEST(WindowHelpers, ScrollThumbOverflowAndCommandControl)
{
    QPlainTextEdit box;
    EXPECT_THROW(SetScrollThumb(&box, 40000), std::overflow_error);
    EXPECT_EQ(GetScrollThumb(&box), 0);
    QWidget bar;
    QAction *a = AddCommandBarControl(&bar, 1, 10003, QStringLiteral("&3    SH/DX"), true,
                                      QString(), 0, QStringLiteral("Controls"));
    EXPECT_EQ(a->property("commandId").toInt(), 10003);
    EXPECT_EQ(bar.actions().size(), 2) << "separator and command";
}

TEST(RunProgramAndWait, ReturnsAtOnceReportsTheEndAndRunsOneAtATime)
{
    QWidget owner;
    int ended = 0;
    const auto onEnd = [&ended] { ++ended; };
    // A program that runs until its input closes: it ends when the test says.
    ASSERT_TRUE(RunProgramAndWait(QStringLiteral("sh -c read"), 1, &owner, onEnd));
    auto *running = owner.findChild<QProcess *>(QStringLiteral("RunProgramAndWait"));
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(running->waitForStarted());
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(RunProgramAndWait(QStringLiteral("true"), 1, &owner, onEnd))
        << "a second run while the first goes on";
    running->closeWriteChannel();
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended == 1; }, 10000));
    EXPECT_TRUE(RunProgramAndWait(QStringLiteral("true"), 1, &owner, onEnd));
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended == 2; }, 10000));
}

TEST(RunProgramAndWait, ProgramThatCannotStartIsReportedInABox)
{
    for (const char *commandLine : {"/no/such/program --x", ""}) {
        SCOPED_TRACE(commandLine);
        QWidget owner;
        bool ended = false;
        RunProgramAndWait(QLatin1String(commandLine), 1, &owner, [&ended] { ended = true; });
        QMessageBox *box = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return (box = owner.findChild<QMessageBox *>(QStringLiteral("RunProgramError")));
            },
            10000));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().startsWith(QStringLiteral("Error starting task Export Error:\n")));
        EXPECT_FALSE(ended);
        box->close();
    }
}
