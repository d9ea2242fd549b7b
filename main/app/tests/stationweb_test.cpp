#include "main/app/startupwiring.h"
#include "main/app/stationservices.h"
#include "main/app/stationweb.h"
#include "main/app/stationwebwiring.h"
#include "main/app/tests/programhome.h"
#include "main/app/tests/wiredstart.h"
#include "main/core/clusterlinkstate.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/tracelog.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/netlogrecord.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/panelstatusbar.h"
#include "main/mainwindow/recorder/cardinput.h"
#include "main/mainwindow/recorder/clipconversion.h"
#include "main/mainwindow/recorder/cliprecorder.h"
#include "main/mainwindow/recorder/swfwriter.h"
#include "main/mainwindow/recorder/tests/testclipports.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/statuspane.h"
#include "main/mainwindow/tests/ticktesting.h"
#include "main/mainwindow/windowopener.h"
#include "main/modes/psk/pskwindows.h"
#include "main/radio/radiocontrol.h"
#include "main/website/audiodescription.h"
#include "main/website/external/external.h"
#include "main/website/external/externalhost.h"
#include "main/website/instantwebwindow.h"
#include "main/website/listmanager.h"
#include "main/website/phonelink/phonelink.h"
#include "main/website/recordermeter.h"
#include "main/website/siteclient.h"
#include "main/website/socialpost.h"
#include "testsupport/modalanswer.h"
#include "testsupport/pcmsource.h"
#include "testsupport/phonepeer.h"
#include "testsupport/portclaim.h"
#include "testsupport/privatebus.h"
#include "testsupport/ptypair.h"
#include "testsupport/refusedport.h"
#include "testsupport/rotoronpty.h"
#include "testsupport/sitepeer.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"
#include "testsupport/xmlrpcpeer.h"

#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "nimbrelproxy.h"
#include "platform/httpclient.h"
#include "tavrixproxy.h"

#include <QAction>
#include <QApplication>
#include <QAudioDecoder>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrlQuery>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace velorin;
using velorin::testing::Phone;
using velorin::testing::SitePeer;
using velorin::testing::TempFolder;
using velorin::testing::TestClockOf;

namespace {

constexpr int kSiteWaitMs = 60000;

// This test program gets a session bus of its own: the servers the wired
// program starts are one per bus, and a bus it does not own may hold another
// run's, which the tests would wait on.
[[maybe_unused]] ::testing::Environment *const ownSessionBus =
    ::testing::AddGlobalTestEnvironment(new velorin::testing::ProgramSessionBus);

// The desktop as a test sets it; what the test leaves unset goes to the
// program's own.
struct TestStationDesk final : StationDesk
{
    std::unique_ptr<StationDesk> program;
    struct
    {
        std::function<int(const QString &title, const QString &text, int icon, int buttons)> box;
        std::function<QString(const QString &prompt)> inputBox;
        std::function<void(const QString &to, const QString &subject, const QString &body,
                           const QString &attachment, std::function<void(const QString &)> done)>
            sendMail;
        std::function<QPixmap(bool wholeScreen)> grab;
    } on;
    int box(const QString &title, const QString &text, int icon, int buttons) override
    {
        return on.box ? on.box(title, text, icon, buttons)
                      : program->box(title, text, icon, buttons);
    }
    QString inputBox(const QString &prompt) override
    {
        return on.inputBox ? on.inputBox(prompt) : program->inputBox(prompt);
    }
    void sendMail(const QString &to, const QString &subject, const QString &body,
                  const QString &attachment, std::function<void(const QString &)> done) override
    {
        if (on.sendMail)
            on.sendMail(to, subject, body, attachment, std::move(done));
        else
            program->sendMail(to, subject, body, attachment, std::move(done));
    }
    QPixmap grab(bool wholeScreen) override
    {
        return on.grab ? on.grab(wholeScreen) : program->grab(wholeScreen);
    }
};

// The wired main window with the station web site on 127.0.0.1; Nimbrel
// sends its live status there too.
struct Wired
{
    TempFolder home;
    SitePeer site;
    Globals g;
    std::unique_ptr<MDIForm1> window;
    StationWeb *web = nullptr;
    TestStationDesk *desk = nullptr;
    QStringList boxes;
    QList<QUrl> opened;
    std::optional<velorin::testing::OwnBoxes> ownBoxes;

    // `answers`: what the site answers from the start on; the version is
    // asked at the first activation only when `versionAtFirstActivation`.
    // The window is shown, which activates it on the next turn of the event
    // loop.
    explicit Wired(const QMap<QString, QStringList> &answers = {},
                   bool versionAtFirstActivation = false)
        : Wired(answers, versionAtFirstActivation, Shown::Now)
    {}
    // Loaded, not shown: the first activation waits for activatedAsAtStart.
    struct NotShownYet
    {};
    explicit Wired(NotShownYet) : Wired({}, false, Shown::AtStart) {}

    enum class Shown { Now, AtStart };
    Wired(const QMap<QString, QStringList> &answers, bool versionAtFirstActivation, Shown shown)
    {
        qunsetenv("XDG_CONFIG_HOME");
        if (!answers.isEmpty())
            site.setAnswers(answers);
        {
            QSettings nimbrel(home.file(QStringLiteral(".config/Quorvane/Nimbrel.ini")),
                              QSettings::IniFormat);
            nimbrel.setValue(QStringLiteral("Settings/ServiceHost"), site.webHost());
        }
        velorin::testing::UseProgramHome(home, g);
        for (const auto &[key, value] : {std::pair{"MakerSiteHost", site.webHost()},
                                         {"StationSiteHost", site.webHost()},
                                         {"LiveFtpHost", site.ftpHost()},
                                         {"LiveFtpUser", QStringLiteral("anonymous")},
                                         {"VelorinLive", QStringLiteral("True")},
                                         {"MyCall", QStringLiteral("W1AW")},
                                         // No first-run windows over the tests' own.
                                         {"ExpressSetupOff", QStringLiteral("True")},
                                         {"OpenWindowsOnStart", QStringLiteral("False")}})
            g.Settings->save(QStringLiteral("Settings"), QLatin1String(key), value);
        velorin::testing::WireProgramWindow(window, g);
        ownBoxes.emplace(*window);
        velorin::testing::NoteWindowOutput(*window, boxes, opened);
        // Else the commands' checks alone ask the version here.
        if (!versionAtFirstActivation)
            WebFake(*window).on.checkNewVersion = [] {};
        window->load();
        if (shown == Shown::Now)
            window->show();
        g.StationSiteHost = site.webHost();
        web = window->findChild<StationWeb *>();
        auto testDesk = std::make_unique<TestStationDesk>();
        desk = testDesk.get();
        desk->program = web->replaceDesk(std::move(testDesk));
        desk->on.box = [this](const QString &title, const QString &text, int, int) {
            boxes << title + QStringLiteral(": ") + text;
            return int(QMessageBox::Ok);
        };
    }

    ~Wired()
    {
        // The windows of the frame's own go before its globals, or their
        // timers outlive them.
        velorin::testing::CloseFrameWindows(window.get());
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each request of the site is its child until its answer is taken.
    bool siteIdle() const
    {
        return web->site()
            .findChildren<platform::HttpClient *>(QString(), Qt::FindDirectChildrenOnly)
            .isEmpty();
    }

    // The operator closes the window: the closing may wait (the site's QRT)
    // and then closes the window again itself.
    bool closes()
    {
        window->close();
        return QTest::qWaitFor([this] { return !window->isVisible(); }, kSiteWaitMs);
    }

    bool boxSays(const QString &text) const
    {
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](const QString &b) { return b.endsWith(text); });
    }

    // The main window's first activation, asked as the program's start asks
    // it.
    bool activatedAsAtStart()
    {
        window->showAtStart();
        return QTest::qWaitFor([this] { return window->firstActivationDone(); }, kSiteWaitMs);
    }

    // The phone link enabled and listening on a free port for the pairing
    // code "K1ABC-7Q".
    phonelink::PhoneLink &phoneLinkUp()
    {
        auto *link = window->findChild<phonelink::PhoneLink *>();
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MobileEnabled"), 1);
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MobilePairingCode"),
                         QStringLiteral("K1ABC-7Q"));
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MobilePort"), 0);
        link->SetMobile(0);
        return *link;
    }
};

// A capture that gives nothing: the test hands the recorder its blocks.
QIODevice *SilentInput(QObject *owner, QString *)
{
    auto *b = new QBuffer(owner);
    b->open(QIODevice::ReadOnly);
    return b;
}

// The service on and the recorder fed by the test; none when there is no recorder.
recorder::ClipRecorder *LiveSilentRecorder(Wired &w)
{
    w.window->hooks.setLiveStatus(true);
    recorder::ClipRecorder *rec = w.web->clipRecorder();
    if (rec)
        velorin::testing::TestHostOf(*rec).on.openInput = SilentInput;
    return rec;
}

QByteArray ToneBlock(int block)
{
    QByteArray pcm;
    for (int i = 0; i < 1024; ++i) {
        const int n = block * 1024 + i;
        const qint16 le = qToLittleEndian(qint16(8000 * std::sin(2 * M_PI * 440 * n / 22050.0)));
        pcm.append(reinterpret_cast<const char *>(&le), 2);
    }
    return pcm;
}

// An RTTY contact with `call` on 20 m as a modem window hands it over.
LogRecordRequest RttyContact(const QString &call)
{
    LogRecordRequest r;
    r.call = call;
    r.txFrequencyHz = r.rxFrequencyHz = QStringLiteral("14083000");
    r.mode = QStringLiteral("RTTY");
    r.timeHhmm = QStringLiteral("12:34");
    r.date = QStringLiteral("2024-05-01");
    return r;
}

} // namespace

// The first activation of the main window asks the maker's site for the
// version: a newer one is offered and OK opens the download page; the
// current one says nothing.
TEST(StationWebWiring, TheFirstActivationOffersANewerVersionOnly)
{
    for (const char *published : {"99.0.0", "0.0.0"}) {
        SCOPED_TRACE(published);
        Wired w({{QStringLiteral("/files/version.txt"), {QLatin1String(published)}}}, true);
        ASSERT_TRUE(w.site.up());
        const bool newer = QLatin1String(published) == QLatin1String("99.0.0");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !w.site.requestsTo(QStringLiteral("/files/version.txt")).isEmpty(); },
            kSiteWaitMs));
        if (newer) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !w.opened.isEmpty(); }, kSiteWaitMs));
            EXPECT_TRUE(w.boxSays(
                QStringLiteral("New Velorin version 99.0.0 is available.  Download now?")));
            EXPECT_EQ(w.opened.last(), QUrl(QStringLiteral("https://") + w.site.webHost() +
                                            QStringLiteral("/vlldownloads.php")));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.siteIdle(); }, kSiteWaitMs));
            EXPECT_TRUE(w.opened.isEmpty());
            EXPECT_TRUE(w.boxes.filter(QStringLiteral("version")).isEmpty())
                << w.boxes.join('|').toStdString();
        }
    }
}

TEST(StationWebWiring, VersionCheckHelpAndWebPages)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    ASSERT_TRUE(w.web);
    w.web->runningVersion = {4, 2, 17};
    w.site.setAnswers({{QStringLiteral("/files/version.txt"),
                        {QStringLiteral("4.2.17"), QStringLiteral("4.2.18"),
                         QStringLiteral("4.2.9"), QString()}}});
    QAction *check = w.window->commandBars().action(CommandId::VersionCheck);
    ASSERT_TRUE(check);
    check->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w.boxSays(QStringLiteral("You have the current version of Velorin.")); },
        kSiteWaitMs));
    check->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.opened.isEmpty(); }, kSiteWaitMs));
    EXPECT_TRUE(
        w.boxSays(QStringLiteral("New Velorin version 4.2.18 is available.  Download now?")));
    EXPECT_EQ(w.opened.last(), QUrl(QStringLiteral("https://") + w.site.webHost() +
                                    QStringLiteral("/vlldownloads.php")));
    check->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return w.boxSays(
                QStringLiteral("You are using a Velorin version that hasn't been released."));
        },
        kSiteWaitMs));
    // No version text, twice: said plainly, after one repeat.
    check->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return w.boxSays(
                QStringLiteral("could not be read. Please check your internet connection."));
        },
        kSiteWaitMs));
    EXPECT_EQ(w.site.requestsTo(QStringLiteral("/files/version.txt")).size(), 5);

    w.window->setHelpFolder(QString());
    // Contents, index and search: the same box, titled with the main
    // window's caption at that moment (it names the current log).
    const QString caption = w.window->windowTitle();
    ASSERT_NE(caption, QStringLiteral("Velorin"));
    for (const int id : {CommandId::HelpContents, CommandId::HelpIndex, CommandId::HelpSearch}) {
        w.boxes.clear();
        w.window->commandBars().action(id)->trigger();
        EXPECT_EQ(w.boxes, QStringList{caption + QStringLiteral(": Unable to display Help "
                                                                "Contents. There is no Help "
                                                                "associated with Velorin.")})
            << id;
    }
    // With help: the active window's page; with F1 for CW messages the help
    // command sends the first message instead, Contents shows help still.
    const QString help = w.home.makeFolder(QStringLiteral("Help"));
    w.window->setHelpFolder(help);
    w.opened.clear();
    w.window->commandBars().action(CommandId::ContextHelp)->trigger();
    EXPECT_EQ(w.opened,
              QList<QUrl>{QUrl::fromLocalFile(help + QStringLiteral("/Main_Window.htm"))});
    w.g.HelpIsF1 = false;
    w.window->commandBars().action(CommandId::ContextHelp)->trigger();
    EXPECT_EQ(w.opened.size(), 1);
    w.window->commandBars().action(CommandId::HelpContents)->trigger();
    EXPECT_EQ(w.opened.size(), 2);
    w.g.HelpIsF1 = true;
    w.window->setHelpFolder(QString());

    // No movie shipped: said, not silently nothing.
    w.window->commandBars().action(CommandId::TutorialMovie)->trigger();
    EXPECT_EQ(w.boxes.filter(QStringLiteral("The tutorial movie is not installed.")).size(), 1);
    w.opened.clear();
    for (const int id : {CommandId::MakerHomePage, CommandId::SiteForums, CommandId::UserManual})
        w.window->commandBars().action(id)->trigger();
    EXPECT_EQ(w.opened, (QList<QUrl>{QUrl(QStringLiteral("https://") + w.site.webHost()),
                                     QUrl(QStringLiteral("https://") + w.site.webHost() +
                                          QStringLiteral("/forums")),
                                     QUrl(QStringLiteral("https://") + w.site.webHost() +
                                          QStringLiteral("/files/Velorin4Man.pdf"))}));
    // Live status commands.
    w.window->commandBars().action(CommandId::LiveCQ)->trigger();
    EXPECT_EQ(w.window->internet().liveStatus(), 3);
    w.window->commandBars().action(CommandId::LiveQRT)->trigger();
    EXPECT_EQ(w.window->internet().liveStatus(), 7);
}

// The published text may carry a build number after the revision: the
// first three parts are compared, and the offer names the text as fetched.
TEST(StationWebWiring, AVersionWithABuildNumberIsComparedByItsFirstThreeParts)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    ASSERT_TRUE(w.web);
    w.web->runningVersion = {4, 2, 17};
    w.site.setAnswers(
        {{QStringLiteral("/files/version.txt"),
          {QStringLiteral("4.2.17.3"), QStringLiteral("4.2.18.1"), QStringLiteral("4.2.16.9")}}});
    QAction *check = w.window->commandBars().action(CommandId::VersionCheck);
    ASSERT_TRUE(check);
    const QString says[] = {
        QStringLiteral("You have the current version of Velorin."),
        QStringLiteral("New Velorin version 4.2.18.1 is available.  Download now?"),
        QStringLiteral("You are using a Velorin version that hasn't been released.")};
    for (const QString &text : says) {
        w.boxes.clear();
        check->trigger();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !w.boxes.isEmpty() && w.siteIdle(); }, kSiteWaitMs))
            << text.toStdString();
        EXPECT_EQ(w.boxes, QStringList{QStringLiteral("Velorin: ") + text});
    }
    EXPECT_EQ(w.opened, QList<QUrl>{QUrl(QStringLiteral("https://") + w.site.webHost() +
                                         QStringLiteral("/vlldownloads.php"))});
}

// The instant page's clip count is the number the site's search answer
// names after its ": ", read up to the first character that is no digit 0
// to 9 (a digit of another script ends it too).
TEST(StationWebWiring, TheClipCountIsTheNumberTheSearchAnswerNames)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    ASSERT_TRUE(w.web);
    const struct
    {
        QString answer;
        qint32 count;
    } cases[] = {
        {QStringLiteral("CLIPS found: 7 for K1ABC"), 7},
        {QStringLiteral("CLIPS found: 12\u0663 for K1ABC"), 12},
        {QStringLiteral("CLIPS found: \u0667"), 0},
        {QStringLiteral("clips found: 7"), 0},
    };
    QStringList answers;
    for (const auto &c : cases)
        answers << c.answer;
    w.site.setAnswers({{QStringLiteral("/programs/vlClipSearch.php"), answers}});
    for (const auto &c : cases) {
        std::optional<qint32> count;
        w.web->GetClips(QStringLiteral("K1ABC"), [&](qint32 n) { count = n; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return count.has_value(); }, kSiteWaitMs))
            << c.answer.toStdString();
        EXPECT_EQ(*count, c.count) << c.answer.toStdString();
    }
}

TEST(StationWebWiring, TheStartShowsThePropagationLineWithoutWaitingForItsHour)
{
    Wired w({{QStringLiteral("/programs/GetSun1.php"), {QStringLiteral("131|5|1|102")}}});
    ASSERT_TRUE(w.site.up());
    // An hour the tick's own eight-hourly request does not come in.
    TestClockOf(w.window->tick()).on.now = [] {
        return QDateTime(QDate(2026, 12, 29), QTime(1, 30));
    };
    auto *caption = w.window->findChild<QAction *>(QStringLiteral("cmd1027"));
    ASSERT_TRUE(caption);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return caption->text() ==
                   QStringLiteral("Sendora Propagation: SFI=131   A=5   K=1   SSN=102");
        },
        kSiteWaitMs))
        << caption->text().toStdString();
    EXPECT_EQ(w.site.requestsTo(QStringLiteral("/programs/GetSun1.php")).size(), 1)
        << "asked once, by the start";
}

TEST(StationWebWiring, PropagationAndTheNetworkLog)
{
    // The start's own request takes the figures; every later answer fails.
    Wired w({{QStringLiteral("/programs/GetSun1.php"), {QStringLiteral("120|8|2|95"), QString()}},
             {QStringLiteral("/programs/log.php"), {QStringLiteral("Y")}}});
    ASSERT_TRUE(w.site.up());
    auto *caption = w.window->findChild<QAction *>(QStringLiteral("cmd1027"));
    ASSERT_TRUE(caption);
    const QString expected = QStringLiteral("Sendora Propagation: SFI=120   A=8   K=2   SSN=95");
    // The start's answer is in before the next asks: one asked while it is
    // still out may be answered (with the failure) first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption->text() == expected; }, kSiteWaitMs))
        << caption->text().toStdString();
    QSignalSpy shown(w.web, &StationWeb::propagationShown);
    w.window->hooks.web->updatePropagationText(); // a failed answer keeps the figures
    ASSERT_TRUE(shown.wait(kSiteWaitMs));
    EXPECT_EQ(caption->text(), expected);
    w.window->hooks.web->updatePropagationText();
    ASSERT_TRUE(shown.wait(kSiteWaitMs));
    EXPECT_EQ(caption->text(), expected);

    w.g.Live.switchOn(true);
    w.g.MirrorLog = true;
    w.g.TwitterEnable = true;
    NetLogRecord r;
    r.call = QStringLiteral("K1ABC");
    r.comment = QStringLiteral("fine\r\nsignal & 100%");
    w.window->hooks.web->putNetLog(r);
    w.window->hooks.web->putNetLog(r);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w.site.requestsTo(QStringLiteral("/programs/log.php")).size() == 2; },
        kSiteWaitMs));
    const QStringList sent = w.site.requestsTo(QStringLiteral("/programs/log.php"));
    // The first post tweets, the second (same call) does not; the two may
    // arrive in either order.
    QStringList tweets{SitePeer::values(sent.at(0)).value("tweet"),
                       SitePeer::values(sent.at(1)).value("tweet")};
    tweets.sort();
    EXPECT_EQ(tweets, (QStringList{QStringLiteral("N"), QStringLiteral("Y")}));
    EXPECT_EQ(SitePeer::values(sent.at(0)).value("notes"),
              QStringLiteral("fine\r<P>signal & 100%"));
    EXPECT_EQ(SitePeer::values(sent.at(0)).value("mycall"), QStringLiteral("W1AW"));
    w.g.MirrorLog = false;
    w.window->hooks.web->putNetLog(r);
    EXPECT_EQ(w.site.requestsTo(QStringLiteral("/programs/log.php")).size(), 2);
}

TEST(StationWebWiring, AContactOfAModemWindowOrAnOutsideProgramReachesTheWebLog)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    w.site.setAnswers({{QStringLiteral("/programs/log.php"), {QStringLiteral("Y")}}});
    auto *services = w.window->findChild<StationServices *>();
    ASSERT_TRUE(services && services->createLogRecord);
    w.g.Live.switchOn(true);
    w.g.MirrorLog = true;
    // What the RTTY and PSK windows, fldigi and External hand the record
    // builder.
    LogRecordRequest r = RttyContact(QStringLiteral("dl1abc"));
    r.rstSent = QStringLiteral("599");
    r.rstReceived = QStringLiteral("579");
    r.name = QStringLiteral("Hans");
    r.qth = QStringLiteral("Bonn am Rhein");
    r.comment = QStringLiteral("kept in the log");
    ASSERT_EQ(services->createLogRecord(r), LogRecordStored);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !w.site.requestsTo(QStringLiteral("/programs/log.php")).isEmpty(); },
        kSiteWaitMs));
    const QStringList sent = w.site.requestsTo(QStringLiteral("/programs/log.php"));
    ASSERT_EQ(sent.size(), 1); // answered "Y": no second request
    const auto v = SitePeer::values(sent.at(0));
    EXPECT_EQ(v.value("call"), QStringLiteral("DL1ABC"));
    EXPECT_EQ(v.value("tx"), QStringLiteral("1408300"));
    EXPECT_EQ(v.value("mode"), QStringLiteral("RTTY"));
    EXPECT_EQ(v.value("mrst"), QStringLiteral("579"));
    EXPECT_EQ(v.value("hrst"), QStringLiteral("599"));
    EXPECT_EQ(v.value("qth"), QStringLiteral("Bonn am Rhein"));
    EXPECT_TRUE(v.value("name").isEmpty());
    EXPECT_TRUE(v.value("notes").isEmpty());
    EXPECT_NE(v.value("id").toLongLong(), 0);
    // Without the mirror the contact is stored and nothing is sent.
    w.g.MirrorLog = false;
    r.call = QStringLiteral("DL2XYZ");
    ASSERT_EQ(services->createLogRecord(r), LogRecordStored);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.siteIdle(); }, kSiteWaitMs));
    EXPECT_EQ(w.site.requestsTo(QStringLiteral("/programs/log.php")).size(), 1);
}

// A post of the record builder that never reaches the site is traced with
// the reason, after its (empty) answer.
TEST(StationWebWiring, ARecordBuildersPostThatFailsIsTracedWithItsError)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    auto *services = w.window->findChild<StationServices *>();
    ASSERT_TRUE(services && services->createLogRecord);
    w.g.Live.switchOn(true);
    w.g.MirrorLog = true;
    const velorin::testing::RefusedPort closed;
    ASSERT_NE(closed.port(), 0);
    w.g.StationSiteHost = QStringLiteral("127.0.0.1:") + QString::number(closed.port());
    const velorin::testing::TraceCapture trace;
    LogRecordRequest r = RttyContact(QStringLiteral("DL1ABC"));
    ASSERT_EQ(services->createLogRecord(r), LogRecordStored);
    const auto errorLine = [&] {
        const QStringList lines = trace.lines();
        const auto at = std::find_if(lines.begin(), lines.end(), [](const QString &l) {
            return l.startsWith(QLatin1String("PutNetLog error: "));
        });
        return at == lines.end() ? QString() : *at;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errorLine().isEmpty(); }, kSiteWaitMs))
        << trace.lines().join('\n').toStdString();
    EXPECT_GT(errorLine().size(), int(qstrlen("PutNetLog error: "))) << "the reason is named";
    const QStringList lines = trace.lines();
    EXPECT_LT(lines.indexOf(QStringLiteral("PutNetLog answer: ")), lines.indexOf(errorLine()));
}

TEST(StationWebWiring, TheLiveStatusReachesTheSiteOnlyWhenItChanged)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    // An empty answer is asked again once: answer so that one post is one request.
    w.site.setAnswers({{QStringLiteral("/orlimb/suborlimb.php"), {QStringLiteral("OK")}}});
    // The station as the tick's own flashes see it too; "Listen" keeps the
    // status text still (Auto shows "!" and then "?" at rest).
    w.window->internet().setLiveStatus(1);
    WritableRig(w.g).lFrequency = 1402500;
    WritableRig(w.g).sMode = QStringLiteral("CW");
    w.window->hooks.setLiveStatus(true);
    w.window->hooks.web->sendFlash();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w.site.requestsTo(QStringLiteral("/incoming/subdata.php")).size() == 1; },
        kSiteWaitMs));
    // Unchanged: no call reaches the web server. The account status that
    // follows would have been sent after a pending live record.
    w.window->hooks.web->sendFlash();
    WritableRig(w.g).sMode = QStringLiteral("USB");
    w.window->hooks.web->sendOrlimb();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !w.site.requestsTo(QStringLiteral("/orlimb/suborlimb.php")).isEmpty(); },
        kSiteWaitMs));
    // The next status, once it is in, comes after whatever the ones before
    // still sent.
    WritableRig(w.g).sMode = QStringLiteral("LSB");
    w.window->hooks.web->sendOrlimb();
    const auto lsbSent = [&] {
        const QStringList sent = w.site.requestsTo(QStringLiteral("/orlimb/suborlimb.php"));
        return !sent.isEmpty() && sent.last().contains(QLatin1String("LSB"));
    };
    ASSERT_TRUE(QTest::qWaitFor(lsbSent, kSiteWaitMs))
        << w.site.requests().join(u'\n').toStdString();
    EXPECT_EQ(w.site.requestsTo(QStringLiteral("/orlimb/suborlimb.php")).size(), 2);
    EXPECT_EQ(w.site.requestsTo(QStringLiteral("/incoming/subdata.php")).size(), 1);
}

// Closing the program tells the station site that the station went QRT,
// also while the spots are held (the spot manager's Hold) and when the
// Telnet window's close shuts the web server's work down: no later tick
// would tell it.
TEST(StationWebWiring, ClosingTellsTheSiteTheStationIsQrt)
{
    const struct
    {
        const char *name;
        bool held, telnetOpen;
    } cases[] = {{"spots flowing", false, false},
                 {"spots held", true, false},
                 {"the Telnet window open", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Wired w;
        ASSERT_TRUE(w.site.up());
        w.window->internet().setLiveStatus(1);
        WritableRig(w.g).lFrequency = 1402500;
        w.window->hooks.setLiveStatus(true);
        w.window->hooks.web->sendFlash();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !w.site.requestsTo(QStringLiteral("/incoming/subdata.php")).isEmpty(); },
            kSiteWaitMs));
        w.g.SpotList->setHold(c.held);
        if (c.telnetOpen)
            ASSERT_TRUE(w.window->opener().open(QStringLiteral("OpenTelnet")));
        const auto qrt = [&w] {
            for (const QString &r : w.site.requestsTo(QStringLiteral("/incoming/subdata.php")))
                if (QUrl::fromPercentEncoding(r.toUtf8()).split(QLatin1Char('|')).value(4) ==
                    QLatin1String("7"))
                    return true;
            return false;
        };
        ASSERT_FALSE(qrt());
        EXPECT_TRUE(w.closes());
        EXPECT_TRUE(qrt())
            << w.site.requestsTo(QStringLiteral("/incoming/subdata.php")).join('\n').toStdString();
    }
}

// The flash's trace line carries, in its fifth field, the status text of
// the flash before it.
TEST(StationWebWiring, TheFlashTraceNamesTheStatusTextSentBefore)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    const velorin::testing::TraceCapture trace;
    w.window->internet().setLiveStatus(2); // the focus call is the status text
    SetFocusCallSign(w.g, QStringLiteral("DL1AAA"));
    WritableRig(w.g).lFrequency = 1402500;
    w.window->hooks.setLiveStatus(true);
    w.window->hooks.web->sendFlash();
    SetFocusCallSign(w.g, QStringLiteral("DL2BBB"));
    WritableRig(w.g).lFrequency = 1402600;
    w.window->hooks.web->sendFlash();
    QStringList fifth;
    for (const QString &line : trace.lines())
        if (const QStringList f = line.split(QLatin1Char('|'));
            f.size() == 8 && f.at(2) == "1402600")
            fifth << f.at(4);
    EXPECT_EQ(fifth, QStringList{QStringLiteral("DL1AAA")})
        << trace.lines().join('\n').toStdString();
}

TEST(StationWebWiring, WithThePskWindowOpenTheLiveStatusNamesItsMode)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    w.window->internet().setLiveStatus(1);
    w.g.RTTYMode = QStringLiteral("RTTY");
    WritableRig(w.g).sMode = QStringLiteral("USB");
    // fldigi on loopback, offering its PSK modems.
    velorin::testing::XmlRpcPeer fldigi;
    fldigi.faultUnknown = false;
    fldigi.values[QStringLiteral("fldigi.name")] = "fldigi";
    fldigi.values[QStringLiteral("modem.get_names")] =
        "<array><data><value>BPSK31</value><value>BPSK63</value><value>QPSK31</value>"
        "</data></array>";
    fldigi.values[QStringLiteral("main.get_trx_status")] = "rx";
    w.g.FldigiPort = fldigi.serverPort();
    w.g.UseMMTTY.choose(2);
    w.window->OpenRTTY();
    auto *psk = modes::psk::LoadedPskWindow(w.window->opener());
    ASSERT_TRUE(psk);
    auto *mode = psk->findChild<QComboBox *>(QStringLiteral("CBMode"));
    auto *speed = psk->findChild<QComboBox *>(QStringLiteral("CBSpeed"));
    ASSERT_TRUE(mode && speed);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return mode->findText(QStringLiteral("BPSK")) >= 0; }, kSiteWaitMs));
    mode->setCurrentIndex(mode->findText(QStringLiteral("BPSK"), Qt::MatchFixedString));
    const int at = speed->findText(QStringLiteral("62.5"));
    ASSERT_GE(at, 0);
    speed->setCurrentIndex(at);
    emit speed->activated(at);
    ASSERT_EQ(psk->sCurrentRTTYMode, QStringLiteral("PSK63"));
    // The main tick may have flashed while the window came up, before a
    // mode was chosen, and a flash goes out only when what it compares
    // changed (the digital mode is not among those): the radio moves, and
    // the records that count are those after the choice.
    WritableRig(w.g).lFrequency = 1407000;
    const auto records = [&w] {
        QStringList all;
        for (const QString &r : w.site.requestsTo(QStringLiteral("/incoming/subdata.php")))
            all << QUrl::fromPercentEncoding(r.toUtf8());
        return all;
    };
    w.window->hooks.setLiveStatus(true);
    w.window->hooks.web->sendFlash();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return records().join(QLatin1Char('\n')).contains(QStringLiteral("|PSK63|")); },
        kSiteWaitMs))
        << records().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(records().join(QLatin1Char('\n')).contains(QStringLiteral("|RTTY|")))
        << records().join(QLatin1Char('\n')).toStdString();
}

// What the web server, the packet-node server and the callsign control say
// reaches the one who waits for it: the phone link's next S-meter upload,
// the main tick's TNC port, External's packet queries and the instant web
// page's following of the focus call.
TEST(StationWebWiring, TheServersWordsReachTheirReaders)
{
    Wired w;
    auto *services = w.window->findChild<StationServices *>();
    ASSERT_TRUE(services);
    const std::shared_ptr<NimbrelProxy> web = WebServer(*services);
    const std::shared_ptr<DunmereProxy> tnc = PacketNodeServer(*services);
    ASSERT_TRUE(web && tnc && services->Pellum);
    w.web->bindWebServer(); // as the start's greeting does; once per server
    auto *phone = w.window->findChild<phonelink::PhoneLink *>();
    auto *outside = w.window->findChild<external::ExternalHost *>();
    ASSERT_TRUE(phone && outside && outside->own());
    w.window->opener().open(QStringLiteral("OpenInstantWebPage"));
    auto *page = w.window->findChild<website::Form7 *>();
    ASSERT_TRUE(page);
    struct Case
    {
        const char *what;
        std::function<void()> say;
        std::function<bool()> heard;
    };
    const Case cases[] = {
        {"the end of the dial-up step", [&] { emit web->DialUpIsDone(false); },
         [&] { return w.g.StationReady; }},
        {"an acknowledged S-meter upload", [&] { emit web->SMeterSent(false); },
         [&] { return phone->meterAcknowledged(); }},
        {"the packet node's answer", [&] { emit tnc->DunmereOK(false); },
         [&] { return w.window->tick().tncPortPending(); }},
        {"the TNC on its port", [&] { emit tnc->IsConnected(true); },
         [&] { return outside->own()->GetPacketConnected(); }},
        {"a good look-up", [&] { emit services->Pellum->CallDataOK(true); },
         [&] { return page->callDataWaiting(); }},
    };
    w.g.StationReady = false; // nothing runs the tick between the cases
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.heard());
        c.say();
        EXPECT_TRUE(c.heard());
    }
    emit tnc->IsConnected(false);
    EXPECT_FALSE(outside->own()->GetPacketConnected());
}

// The TNC port as the Spots Settings list stored it ("<device>:") is the
// port the main tick opens once the packet node has answered: the TNC gets
// its wake-up text there.
TEST(StationWebWiring, TheMainTickOpensTheStoredTncPortAndWakesTheTnc)
{
    Wired w;
    velorin::testing::PtyPair pty(w.home.file(QStringLiteral("tnc")),
                                  w.home.file(QStringLiteral("node")));
    if (!pty.ready())
        GTEST_SKIP() << "socat is not installed";
    QSerialPort far;
    far.setPortName(pty.farDevice());
    ASSERT_TRUE(far.open(QIODevice::ReadWrite));
    auto *services = w.window->findChild<StationServices *>();
    ASSERT_TRUE(services);
    const std::shared_ptr<DunmereProxy> tnc = PacketNodeServer(*services);
    ASSERT_TRUE(tnc);
    w.g.TNCModel = QStringLiteral("PK-232");
    w.g.TNCPort.choose(pty.rigEnd() + QLatin1Char(':'));
    w.g.StationReady = true;
    emit tnc->DunmereOK(false);
    QByteArray seen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            seen += far.readAll();
            return seen.contains("*\r");
        },
        kSiteWaitMs))
        << seen.toStdString();
}

// The web server's reports as its events bring them: the panes, the
// program's standing on the internet, the spot hold and a tracked station.
TEST(StationWebWiring, TheWebServersReportsShowOnThePanesAndTuneTheTrackedStation)
{
    Wired w;
    auto *services = w.window->findChild<StationServices *>();
    ASSERT_TRUE(services);
    const std::shared_ptr<NimbrelProxy> web = WebServer(*services);
    ASSERT_TRUE(web);
    w.web->bindWebServer();
    MainStatusBar &bar = w.window->statusPanes();
    StatusPane *net = bar.pane(MainStatusBar::Net);
    StatusPane *live = bar.pane(MainStatusBar::Live);
    StatusPane *telnet = bar.pane(MainStatusBar::Telnet);
    ASSERT_TRUE(net && live && telnet);

    // A failed connection test; nothing while the program closes.
    emit web->PingSuccess(true);
    EXPECT_TRUE(w.window->internet().online());
    EXPECT_FALSE(w.window->internet().offline());
    w.g.ShuttingDown = true;
    emit web->PingSuccess(false);
    EXPECT_TRUE(w.window->internet().online());
    EXPECT_NE(net->picture(), PanePicture::Off);
    w.g.ShuttingDown = false;
    emit web->PingSuccess(false);
    EXPECT_FALSE(w.window->internet().online());
    EXPECT_TRUE(w.window->internet().offline());
    EXPECT_EQ(net->picture(), PanePicture::Off);

    // The site service's state.
    w.g.Live.switchOn(true);
    w.g.ForceOrlimb = true;
    w.g.SpotList->setHold(true);
    emit web->LiveStatus(3);
    EXPECT_EQ(live->text(), QStringLiteral("Connect"));
    EXPECT_EQ(live->picture(), PanePicture::Off);
    EXPECT_TRUE(w.g.SpotList->hold());
    emit web->LiveStatus(2);
    EXPECT_EQ(live->text(), QStringLiteral("Orlimb"));
    EXPECT_EQ(live->picture(), PanePicture::On);
    EXPECT_FALSE(w.g.SpotList->hold());
    w.g.ForceOrlimb = false;
    emit web->LiveStatus(1);
    EXPECT_EQ(live->text(), QStringLiteral("Live"));
    emit web->LiveStatus(9);
    EXPECT_EQ(live->text(), QStringLiteral("Live"));

    // The telnet link, by its words in any letter case.
    emit web->TelnetError(QStringLiteral("Connected"));
    EXPECT_EQ(telnet->text(), QStringLiteral("Telnet On"));
    EXPECT_EQ(telnet->picture(), PanePicture::On);
    emit web->TelnetError(QStringLiteral("refused"));
    EXPECT_EQ(telnet->text(), QStringLiteral("Telnet On"));
    emit web->TelnetError(QStringLiteral("CLOSED"));
    EXPECT_EQ(telnet->text(), QStringLiteral("Telnet Waiting..."));
    EXPECT_EQ(telnet->picture(), PanePicture::Off);

    // A tracked station: its last line names frequency, split, mode and call.
    const QString track = w.home.file(QStringLiteral("track.txt"));
    {
        QFile f(track);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0|7.010.00|7.011.00|SSB|OLD1\r\n0|14.025.00|14.027.00|CW|K1TRK\r\n");
    }
    emit web->TrackData(track);
    EXPECT_EQ(GetFocusCallSign(w.g), QStringLiteral("K1TRK"));
    EXPECT_EQ(w.g.Rig().lPendingFrequency, 1402500);
    EXPECT_EQ(w.g.Rig().lFrequency, 1402500);
    EXPECT_EQ(w.g.Rig().lPendingSplit, 1402700);
    EXPECT_EQ(w.g.Rig().lSplitFrequency, 1402700);
    EXPECT_EQ(w.g.Rig().sNewMode, QStringLiteral("CW"));
    // A last line left empty, an empty file and a missing one change
    // nothing: no older line stands in for the last.
    for (const QByteArray &text : {QByteArray("0|7.010.00|7.011.00|SSB|OLD1\r\n\r\n"),
                                   QByteArray("0|7.010.00||LSB|OLD1\n \n"), QByteArray()}) {
        SCOPED_TRACE(text.toStdString());
        QFile f(track);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        emit web->TrackData(track);
        EXPECT_EQ(GetFocusCallSign(w.g), QStringLiteral("K1TRK"));
        EXPECT_EQ(w.g.Rig().lFrequency, 1402500);
        EXPECT_EQ(w.g.Rig().sNewMode, QStringLiteral("CW"));
    }
    emit web->TrackData(w.home.file(QStringLiteral("none.txt")));
    EXPECT_EQ(GetFocusCallSign(w.g), QStringLiteral("K1TRK"));
    EXPECT_EQ(w.g.Rig().lFrequency, 1402500);
}

// The TNC's answer on its port is what the TNC pane and the Packet Cluster
// command go by: a TNC that answered is online (its node may still be
// unconnected), and the command does not ask its server again, which would
// open the port anew.
TEST(StationWebWiring, TheTncPaneAndThePacketClusterCommandFollowTheTncsAnswer)
{
    Wired w;
    auto *services = w.window->findChild<StationServices *>();
    ASSERT_TRUE(services);
    const std::shared_ptr<DunmereProxy> tnc = PacketNodeServer(*services);
    ASSERT_TRUE(tnc);
    w.g.TNCModel = QStringLiteral("KPC3");
    StatusPane *pane = w.window->statusPanes().pane(MainStatusBar::Tnc);
    ASSERT_TRUE(pane && pane->isVisible());
    const auto clickSays = [&](const QString &text) {
        w.boxes.clear();
        QTest::mouseClick(pane, Qt::LeftButton, {}, pane->rect().center());
        return w.boxes.value(0) == text;
    };
    QSignalSpy raw(tnc.get(), &DunmereProxy::RawDataFromNode);
    const auto fromNode = [&](const QString &text) {
        tnc->TNCLoopBack(text);
        return QTest::qWaitFor(
            [&] {
                return std::any_of(raw.cbegin(), raw.cend(), [&](const QList<QVariant> &args) {
                    return args.value(0).toString().contains(text.trimmed());
                });
            },
            kSiteWaitMs);
    };

    // The TNC's answer shows on the packet pane; the telnet pane keeps its own state.
    StatusPane *telnet = w.window->statusPanes().pane(MainStatusBar::Telnet);
    ASSERT_TRUE(telnet);
    const PanePicture telnetBefore = telnet->picture();
    emit tnc->IsConnected(true);
    EXPECT_EQ(pane->picture(), PanePicture::On);
    EXPECT_EQ(telnet->picture(), telnetBefore);
    EXPECT_TRUE(
        clickSays(QStringLiteral("TNC (KPC3) is online.\n\nConnect to Packet Cluster now?")))
        << w.boxes.join('\n').toStdString();
    ASSERT_TRUE(fromNode(QStringLiteral("*** CONNECTED to N1ABC-5\r\n")));
    EXPECT_TRUE(w.g.Cluster->packetNodeConnected());
    // The node's connection has the pane's third picture, its end the active one.
    EXPECT_EQ(pane->picture(), PanePicture::Neutral);
    EXPECT_TRUE(
        clickSays(QStringLiteral("TNC (KPC3) is connected to Packet Cluster.\n\nDisconnect now?")))
        << w.boxes.join('\n').toStdString();

    // The node lets go; the TNC stays on its port.
    ASSERT_TRUE(fromNode(QStringLiteral("*** DISCONNECTED from N1ABC-5\r\n")));
    ASSERT_FALSE(w.g.Cluster->packetNodeConnected());
    EXPECT_EQ(pane->picture(), PanePicture::On);
    QSignalSpy answered(tnc.get(), &DunmereProxy::DunmereOK);
    QAction *packet = w.window->commandBars().action(1098);
    ASSERT_TRUE(packet);
    packet->trigger();
    // The server answers in the order it is asked: the marker's words come
    // after any answer the command asked for.
    ASSERT_TRUE(fromNode(QStringLiteral("marker after the command\r\n")));
    EXPECT_EQ(answered.count(), 0);

    // A TNC that has not answered has its server asked first.
    emit tnc->IsConnected(false);
    EXPECT_EQ(pane->picture(), PanePicture::Off);
    EXPECT_EQ(telnet->picture(), telnetBefore);
    packet->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered.count() == 1; }, kSiteWaitMs));
}

// Working the list opens the list manager as its own command does: with the
// focus in it, inside the frame and outside, and again while it is open.
TEST(StationWebWiring, WorkingTheListOpensTheListManagerWithTheFocusInIt)
{
    Wired w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    QAction *workList = w.window->commandBars().action(1122);
    ASSERT_TRUE(workList);
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "outside" : "inside");
        velorin::testing::CloseFrameWindows(w.window.get());
        w.g.outside().setText(outside ? QStringLiteral("|100|") : QString());
        for (int time = 0; time < 2; ++time) {
            workList->trigger();
            EXPECT_EQ(w.window->internet().liveStatus(), 10);
            auto *list = FormContent<website::vlListManager>(w.window->opener().loadedForm(
                outside ? QStringLiteral("Form100") : QStringLiteral("vlListManager")));
            ASSERT_TRUE(list);
            EXPECT_TRUE(list->isAncestorOf(list->window()->focusWidget())) << "time " << time;
            // The operator goes elsewhere before the next press.
            list->window()->setFocus();
        }
    }
    velorin::testing::CloseFrameWindows(w.window.get());
}

// The phone link's words for the operator reach the main window's status
// line: a short pairing code when it starts, a peer stopped after a wrong
// code from 127.0.0.1.
TEST(StationWebWiring, ThePhoneLinkSpeaksOnTheStatusLine)
{
    Wired w;
    ASSERT_TRUE(w.activatedAsAtStart());
    auto *phone = w.window->findChild<phonelink::PhoneLink *>();
    ASSERT_TRUE(phone);
    w.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MobilePairingCode"),
                       QStringLiteral("4711"));
    w.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MobilePort"), 0);
    phone->SetMobile(0);
    EXPECT_TRUE(
        w.window->statusBar()->currentMessage().contains(QStringLiteral("fewer than 6 characters")))
        << w.window->statusBar()->currentMessage().toStdString();
    phonelink::PhoneLinkLimits once;
    once.wrongCodes = 1;
    phone->setLimits(once);
    ASSERT_GT(phone->port(), 0);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, phone->port());
    ASSERT_TRUE(peer.waitForConnected(kSiteWaitMs));
    peer.write("^sync;0;1E=0000=^");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return w.window->statusBar()->currentMessage().contains(
                QStringLiteral("127.0.0.1 was stopped after wrong pairing codes (1 in a row)"));
        },
        kSiteWaitMs))
        << w.window->statusBar()->currentMessage().toStdString();
    // The message gives the frequency pane back in a while.
    auto *frequency = w.window->statusBar()->findChild<QWidget *>(QStringLiteral("StatusPane0"));
    ASSERT_TRUE(frequency);
    EXPECT_TRUE(frequency->parentWidget()->isHidden());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return w.window->statusBar()->currentMessage().isEmpty() &&
                   !frequency->parentWidget()->isHidden();
        },
        15000));
}

// The phone's stored message number reaches the main window whole: one out
// of the keyer's range sends nothing rather than another message.
TEST(StationWebWiring, APhoneMessageNumberOutOfRangeSendsNoMessage)
{
    Wired w;
    phonelink::PhoneLink &link = w.phoneLinkUp();
    ASSERT_GT(link.port(), 0);
    WritableRig(w.g).sMode = QStringLiteral("CW");
    QList<qint16> sent;
    QObject::connect(w.window.get(), &MDIForm1::sendCwMacro,
                     [&sent](qint16 message, qint16) { sent << message; });
    Phone phone(link.port());
    phone.waitMs = kSiteWaitMs;
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=K1ABC-7Q=^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    phone.say("^macro;65538;^macro;3;^");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent.contains(3); }, kSiteWaitMs));
    EXPECT_EQ(sent, QList<qint16>{3});
}

// Until the main window's first activation the phone link's tick sends the
// phone nothing, however often it runs; from the activation on, the tick
// pushes what changed. The push's second frequency is the split one, the sync
// reply's the main one while split is off.
TEST(StationWebWiring, ThePhoneHearsNoPushBeforeTheMainWindowsFirstActivation)
{
    Wired w{Wired::NotShownYet{}};
    phonelink::PhoneLink &link = w.phoneLinkUp();
    ASSERT_GT(link.port(), 0);
    ASSERT_FALSE(w.window->firstActivationDone());
    WritableRig(w.g).lFrequency = 1402500;
    WritableRig(w.g).lSplitFrequency = 1402700;
    WritableRig(w.g).bSplitOn = false;
    Phone phone(link.port());
    phone.waitMs = kSiteWaitMs;
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=K1ABC-7Q=^");
    ASSERT_TRUE(phone.hears(";S=1402500;"));
    for (int i = 0; i < 30; ++i)
        link.tick();
    // A push sent meanwhile comes before the second reply.
    phone.say("^sync;0^");
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone.heard.count(";S=1402500;") == 2; }, kSiteWaitMs))
        << phone.heard.toStdString();
    EXPECT_FALSE(phone.heard.contains(";S=1402700;")) << phone.heard.toStdString();
    ASSERT_TRUE(w.activatedAsAtStart());
    EXPECT_TRUE(phone.hears(";S=1402700;")) << phone.heard.toStdString();
    phone.socket.disconnectFromHost();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !link.connected(); }, kSiteWaitMs));
}

// The radio's S-meter reaches the phone only while the phone link is
// enabled; a phone still connected after it was switched off in Program
// Settings hears nothing, and the phone meter's calibration keeps its last
// reading.
TEST(StationWebWiring, ThePhoneMeterFollowsTheRadioOnlyWhileThePhoneLinkIsEnabled)
{
    Wired w;
    auto *services = w.window->findChild<StationServices *>();
    ASSERT_TRUE(services && services->radio && RigServer(services));
    phonelink::PhoneLink &link = w.phoneLinkUp();
    ASSERT_GT(link.port(), 0);
    Phone phone(link.port());
    phone.waitMs = kSiteWaitMs;
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=K1ABC-7Q=^");
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.meterWanted(); }, kSiteWaitMs));
    TavrixProxy *rig = RigServer(services);
    emit rig->RigSignalStrength(150);
    ASSERT_TRUE(phone.hears("^S=149")) << phone.heard.toStdString();
    EXPECT_EQ(w.g.RadioServer->phoneMeter(), 150);

    w.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MobileEnabled"), 0);
    ASSERT_TRUE(link.meterWanted());
    phone.heard.clear();
    emit rig->RigSignalStrength(212);
    EXPECT_EQ(w.g.RadioServer->phoneMeter(), 150);
    EXPECT_EQ(services->radio->sMeterScaled, QStringLiteral("149"));
    EXPECT_EQ(w.g.RadioServer->externalMeter(), 212);
    // Enabled again: what the link sent meanwhile would come first.
    w.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MobileEnabled"), 1);
    emit rig->RigSignalStrength(128);
    ASSERT_TRUE(phone.hears("^S=128")) << phone.heard.toStdString();
    EXPECT_FALSE(phone.heard.contains("^S=212")) << phone.heard.toStdString();
    EXPECT_EQ(w.g.RadioServer->phoneMeter(), 128);
}

// The 20 m antenna on a Yaesu GS-232B on a serial line, set up as a new band
// sets it up: the radio server opened it with code 9, whose commands ("M" and
// "S") tell it from the rotor's own number 1 (a Rotor-EZ's "AP1" and ";").
struct RotorTurnedNow : velorin::testing::Gs232OnPty
{
    explicit RotorTurnedNow(Wired &w) : Gs232OnPty(Folder(w), 'B'), m_w(w) {}
    ::testing::AssertionResult ready()
    {
        auto *services = m_w.window->findChild<StationServices *>();
        if (!services || !services->radio || !RigServer(services))
            return ::testing::AssertionFailure() << "no radio server";
        if (!Gs232OnPty::ready())
            return ::testing::AssertionFailure() << "no pseudo-terminal";
        if (const auto stored = TribanderOnRotor(m_w.g.AntennasDb, QStringLiteral("20R"),
                                                 QStringLiteral("Yaesu 'B'"), rigEnd());
            !stored)
            return stored;
        services->radio->InitRadioRotorAntennas(QStringLiteral("20M"));
        const AntennaRotorState &a = m_w.g.Antennas;
        if (a.rotorNumber() != 1 || a.currentRotorCode() != 9 || !a.rotorEnabled())
            return ::testing::AssertionFailure()
                   << "rotor " << a.rotorNumber() << " code " << a.currentRotorCode();
        return ::testing::AssertionSuccess();
    }
    bool hears(const QByteArray &command)
    {
        return QTest::qWaitFor([&] { return rotor().received.contains(command); }, kSiteWaitMs);
    }

private:
    static QString Folder(Wired &w)
    {
        const QString folder = w.home.path() + QStringLiteral("/rotor");
        QDir().mkpath(folder);
        return folder;
    }
    Wired &m_w;
};

// The phone turns and stops the rotor the band's antenna is on by the code
// the radio server opened it with, as the main window's rotor commands do.
TEST(StationWebWiring, ThePhoneTurnsAndStopsTheRotorTurnedNow)
{
    Wired w;
    RotorTurnedNow yaesu(w);
    ASSERT_TRUE(yaesu.ready());

    phonelink::PhoneLink &link = w.phoneLinkUp();
    Phone phone(link.port());
    phone.waitMs = kSiteWaitMs;
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=K1ABC-7Q=^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    struct Case
    {
        const char *argument;
        QByteArray written;
    };
    const Case cases[] = {
        {"!ROTOR:123.6", "M124\r"},
        {"!ROTOR", "M000\r"}, // no ":": the whole argument is read, giving 0
        {"!ROTORSTOP", "S\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        yaesu.rotor().received.clear();
        phone.heard.clear();
        w.g.Antennas.askMapBearing(720 + 124); // as after a turn the map follows
        phone.say(QByteArray("^macro;0;") + c.argument + "^");
        EXPECT_TRUE(phone.hears("^OK"));
        EXPECT_TRUE(yaesu.hears(c.written)) << yaesu.rotor().received.toStdString();
    }
    EXPECT_EQ(w.g.Antennas.pendingMapBearing(), 0) << "the stop ends the turn the map follows";
}

// An outside program's SetRotorDirection turns the rotor turned now, by the
// code the radio server opened it with.
TEST(StationWebWiring, AnOutsideProgramTurnsTheRotorTurnedNow)
{
    Wired w;
    RotorTurnedNow yaesu(w);
    ASSERT_TRUE(yaesu.ready());
    QProcess call;
    CallExternal(call, QStringLiteral("SetRotorDirection"), {QStringLiteral("123")});
    EXPECT_TRUE(yaesu.hears("M123\r")) << yaesu.rotor().received.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.state() == QProcess::NotRunning; }, kSiteWaitMs));
    EXPECT_EQ(call.readAllStandardOutput().trimmed(), QByteArray("(0,)"))
        << call.readAllStandardError().toStdString();
}

// The program closes with a phone served: the phone, and a connection that
// has not paired yet, see the link close, and nothing listens any more; the
// window then goes cleanly.
TEST(StationWebWiring, ClosingWithAPhoneServedClosesItsLink)
{
    Wired w;
    ASSERT_TRUE(w.activatedAsAtStart());
    phonelink::PhoneLink &link = w.phoneLinkUp();
    const quint16 port = link.port();
    Phone phone(port);
    phone.waitMs = kSiteWaitMs;
    ASSERT_TRUE(phone.up());
    phone.say("^sync;0;1E=K1ABC-7Q=^");
    ASSERT_TRUE(phone.hears("^OK;F="));
    ASSERT_TRUE(link.connected());
    phonelink::PhoneLinkLimits patient; // no silence closes it meanwhile
    patient.pairingMs = 3600 * 1000;
    link.setLimits(patient);
    Phone waiting(port); // a connection that has not paired yet
    waiting.waitMs = kSiteWaitMs;
    ASSERT_TRUE(waiting.up());

    EXPECT_TRUE(w.closes());
    EXPECT_TRUE(phone.closed());
    EXPECT_TRUE(waiting.closed());
    EXPECT_FALSE(link.connected());
    EXPECT_EQ(link.GetMobileStatus(), 0);
}

// Program Settings as the operator works it: `choose` on the open dialog,
// then OK.
void ProgramSettingsOk(Wired &w, const std::function<void(QDialog &)> &choose)
{
    const velorin::testing::ModalAnswer<QDialog> answer1([&](QDialog &shown) {
        QDialog *d = &shown;
        choose(*d);
        d->accept();
    });
    w.window->hooks.settings->programSettings(QString());
}

// The operator enables the phone link on `port` in Program Settings.
void EnablePhoneLink(Wired &w, quint16 port)
{
    ProgramSettingsOk(w, [&](QDialog &d) {
        d.findChild<QCheckBox *>(QStringLiteral("CheckBox"))->setChecked(true);
        d.findChild<QLineEdit *>(QStringLiteral("FlatEdit10"))->setText(QString::number(port));
        d.findChild<QLineEdit *>(QStringLiteral("MobilePairingCode"))
            ->setText(QStringLiteral("K1ABC-7Q"));
    });
}

// The operator enables the phone link in Program Settings: it listens on
// every address of the station and stores and shows the LAN address, where
// the phone reaches it; "This computer only" keeps it to loopback.
TEST(StationWebWiring, ThePhoneReachesTheLinkOnTheAddressShownInProgramSettings)
{
    Wired w;
    auto *link = w.window->findChild<phonelink::PhoneLink *>();
    ASSERT_TRUE(link);
    // A free port for the link, claimed against the tests running alongside.
    const quint16 free = velorin::testing::ClaimFreePorts(1, 20000, 32000);
    ASSERT_GT(free, 0);
    const QString port = QString::number(free);
    EnablePhoneLink(w, free);
    EXPECT_EQ(link->listenAddress(), QHostAddress(QHostAddress::Any));
    ASSERT_EQ(QString::number(link->port()), port);
    const QString published =
        w.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MobileIP"));
    QString shown;
    ProgramSettingsOk(
        w, [&](QDialog &d) { shown = d.findChild<QLabel *>(QStringLiteral("cBIP1"))->text(); });
    EXPECT_EQ(shown, published);
    const QHostAddress lan(published);
    if (lan.isLoopback())
        GTEST_SKIP() << "this machine has no address but loopback";
    {
        QTcpSocket phone;
        QByteArray heard;
        QObject::connect(&phone, &QTcpSocket::readyRead, [&] { heard += phone.readAll(); });
        phone.connectToHost(lan, link->port());
        ASSERT_TRUE(phone.waitForConnected(kSiteWaitMs)) << published.toStdString();
        phone.write("^sync;0;1E=K1ABC-7Q=^");
        EXPECT_TRUE(QTest::qWaitFor([&] { return heard.contains("^OK;F="); }, kSiteWaitMs))
            << heard.toStdString();
        phone.disconnectFromHost();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->connected(); }, kSiteWaitMs));
    ProgramSettingsOk(w, [&](QDialog &d) {
        auto *listen = d.findChild<QComboBox *>(QStringLiteral("MobileListenAddress"));
        listen->setCurrentIndex(listen->findData(QStringLiteral("loopback")));
    });
    EXPECT_EQ(link->listenAddress(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(w.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MobileIP")),
              QStringLiteral("127.0.0.1"));
    QTcpSocket outside;
    outside.connectToHost(lan, link->port());
    EXPECT_FALSE(outside.waitForConnected(2000));
}

// The public address is asked once: its answer is what the station keeps
// and publishes, and no second request can trade it for another.
TEST(StationWebWiring, ThePhoneLinksPublicAddressIsTheFirstAnswer)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    const QString getIp = QStringLiteral("/programs/getIP.php");
    w.site.setAnswers({{getIp, {QStringLiteral("203.0.113.5"), QString()}}});
    w.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("InternetIP"), QString());
    const quint16 free = velorin::testing::ClaimFreePorts(1, 20000, 32000);
    ASSERT_GT(free, 0);
    EnablePhoneLink(w, free);
    const QString update = QStringLiteral("/programs/orlimbupdate.php");
    const auto publishedAddress = [&] {
        for (const QString &r : w.site.requestsTo(update))
            if (r.contains(QLatin1String("Field=InternetIP")))
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(publishedAddress, kSiteWaitMs))
        << w.site.requestsTo(update).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("InternetIP")),
              QStringLiteral("203.0.113.5"));
    EXPECT_EQ(w.site.requestsTo(getIp).size(), 1);
}

// The fields the phone finds the station by go to the site once each when
// it answers "OK", and once more when it answers anything else; each value
// arrives as it was.
TEST(StationWebWiring, AnAccountFieldTheSiteRefusedIsSentOnceMore)
{
    const struct
    {
        const char *answer;
        int times;
    } cases[] = {{"OK", 1}, {"refused", 2}, {"", 2}};
    for (const auto &c : cases) {
        Wired w;
        ASSERT_TRUE(w.site.up());
        const QString update = QStringLiteral("/programs/orlimbupdate.php");
        w.site.setAnswers({{QStringLiteral("/programs/getIP.php"), {QStringLiteral("203.0.113.5")}},
                           {update, {QString::fromLatin1(c.answer)}}});
        w.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("InternetIP"), QString());
        w.g.VersionText = QStringLiteral("4.2 beta&test");
        const quint16 free = velorin::testing::ClaimFreePorts(1, 20000, 32000);
        ASSERT_GT(free, 0);
        EnablePhoneLink(w, free);
        const auto sent = [&](const QString &field) {
            QStringList values;
            for (const QString &r : w.site.requestsTo(update)) {
                const QUrlQuery q(QUrl(r).query());
                if (q.queryItemValue(QStringLiteral("Field")) == field)
                    values << QUrl::fromPercentEncoding(
                        q.queryItemValue(QStringLiteral("Data"), QUrl::PrettyDecoded)
                            .replace(QLatin1Char('+'), QLatin1Char(' '))
                            .toUtf8());
            }
            return values;
        };
        const auto times = [&](const QString &value) { return QStringList(c.times, value); };
        website::SiteClient &client = w.web->siteClient();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const char *field : {"RemoteIP", "RemotePort", "InternetIP", "VelorinVer"})
                    if (sent(QLatin1String(field)).size() < c.times)
                        return false;
                return !client.busy();
            },
            kSiteWaitMs))
            << c.answer << "\n"
            << w.site.requestsTo(update).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sent(QStringLiteral("VelorinVer")), times(QStringLiteral("4.2 beta&test")))
            << c.answer;
        EXPECT_EQ(sent(QStringLiteral("InternetIP")), times(QStringLiteral("203.0.113.5")))
            << c.answer;
        EXPECT_EQ(sent(QStringLiteral("RemotePort")), times(QString::number(free))) << c.answer;
        EXPECT_EQ(sent(QStringLiteral("RemoteIP")).size(), c.times) << c.answer;
    }
}

TEST(StationWebWiring, ARemoteStationsRadioConnectsVoipUntilTheExtensionSaysItIsTheRemote)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    auto *radio = w.window->findChild<radio::RadioControl *>(QStringLiteral("cmnTavrix"));
    ASSERT_TRUE(radio);
    const QString account = QStringLiteral("/programs/orlimbgetdata.php");
    // The account: the extension, taken at its first answer, then no domain
    // of its own, asked once more because it came empty.
    w.site.setAnswers({{account, {QStringLiteral("1002"), QString(), QString()}}});
    w.g.Rigs[2].CurrentRig = QStringLiteral("Velorin VP");
    radio->RadioSelect(QStringLiteral("C"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio->sVoIPExtension == QStringLiteral("1002"); },
                                kSiteWaitMs))
        << w.site.requestsTo(account).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.g.Rig().iPTTControl, 1);
    const qsizetype asked = w.site.requestsTo(account).size();
    EXPECT_EQ(asked, 3);
    // Selected again: the extension ends in 2, so no new connection. A
    // connection's first request is queued by the selection itself.
    website::SiteClient &client = w.web->siteClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client.busy(); }, kSiteWaitMs));
    radio->RadioSelect(QStringLiteral("C"));
    EXPECT_FALSE(client.busy());
    EXPECT_EQ(w.site.requestsTo(account).size(), asked);
}

// Live on, the site holding ten clips, the upload asked for and described:
// the record command has filled the recorder's ring with a tone.
void RecordAToneForTheSite(Wired &w)
{
    ASSERT_TRUE(w.site.up());
    QStringList list;
    for (int i = 0; i < 40; ++i)
        list << QStringLiteral("c%1").arg(i);
    w.site.setAnswers({{QStringLiteral("/programs/GetLast10AudioClips.php"), {list.join('|')}}});
    w.window->hooks.setLiveStatus(true);
    w.g.AudioUpload = true;
    recorder::ClipRecorder *rec = w.web->clipRecorder();
    ASSERT_TRUE(rec);
    velorin::testing::TestHostOf(*rec).on.openInput = SilentInput;
    velorin::testing::TestDialogsOf(*w.web->clipConversion()).on.askYes = [](const QString &) {
        return true;
    };
    velorin::testing::TestDialogsOf(*w.web->clipConversion()).on.askDescription = [] {
        return QStringLiteral("k1abc|Big & loud #1|Logged by W1AW");
    };
    w.window->commandBars().action(CommandId::RecordClip)->trigger();
    ASSERT_TRUE(rec->RecordingNow());
    EXPECT_EQ(w.window->playerStateText(), "record"); // the record command shows pressed
    for (int b = 0; b < 1300; ++b)
        rec->pcmBlock(ToneBlock(b));
    EXPECT_TRUE(rec->ring().full()); // 1300 blocks of 2048 bytes wrapped the ring
}

TEST(StationWebWiring, AClipFromAToneToTheSite)
{
    Wired w;
    ASSERT_NO_FATAL_FAILURE(RecordAToneForTheSite(w));
    recorder::ClipRecorder *rec = w.web->clipRecorder();
    // The save's steps on panel 1 of the hidden bar, which gets its own
    // text back at the end.
    PanelStatusBar &panels = w.window->sbStatusBar();
    panels.setPanelText(1, QStringLiteral("Ready"));
    QStringList steps;
    QObject::connect(rec, &recorder::ClipRecorder::recordingChanged,
                     [&] { steps << panels.panelText(1); });
    QObject::connect(w.web->clipConversion(), &recorder::ClipConversion::saveAudioToWeb,
                     [&] { steps << panels.panelText(1); });
    QSignalSpy published(w.web, &StationWeb::clipPublished);
    w.window->commandBars().action(CommandId::StopAndSaveClip)->trigger();
    EXPECT_EQ(w.window->playerStateText(), "stop");
    EXPECT_EQ(steps, (QStringList{QStringLiteral("Saving audio clip..."),
                                  QStringLiteral("Uploading audio clip...")}));
    EXPECT_EQ(panels.panelText(1), QStringLiteral("Ready"));
    ASSERT_TRUE(published.wait(kSiteWaitMs));
    const QString audio = w.g.DataPath + QStringLiteral("/audio/");
    EXPECT_EQ(QFileInfo(audio + QStringLiteral("output.raw")).size(), 2650001);
    QFile mp3(audio + QStringLiteral("output.mp3"));
    ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
    const QByteArray mp3Bytes = mp3.readAll();
    const std::optional<recorder::Mp3Info> info = recorder::ReadMp3(mp3Bytes);
    ASSERT_TRUE(info);
    // The clip is the whole recording, in the recorder page's first format.
    EXPECT_EQ(info->sampleRate, 11025);
    EXPECT_EQ(info->channels, 2);
    EXPECT_NEAR(double(info->sampleCount) / 11025.0, 1300 * 1024 / 22050.0, 0.2);
    EXPECT_EQ(mp3Bytes,
              w.home.readFile(QStringLiteral("Documents/Quorvane/Velorin/audio/temprec.mp3")));
    QFile swf(audio + QStringLiteral("output.swf"));
    ASSERT_TRUE(swf.open(QIODevice::ReadOnly));
    const QByteArray movie = swf.readAll();
    EXPECT_EQ(movie.left(3), QByteArray("FWS"));
    EXPECT_EQ(qFromLittleEndian<quint32>(movie.constData() + 4), quint32(movie.size()));

    const QMap<QString, QString> v = SitePeer::values(published.at(0).at(0).toString().mid(
        published.at(0).at(0).toString().indexOf("/programs")));
    EXPECT_EQ(v.value("Note"), QStringLiteral("Big & loud #1"));
    EXPECT_EQ(v.value("Callsign"), QStringLiteral("K1ABC"));
    const QString folder = w.site.ftpRoot() + QStringLiteral("/public_html/w1aw/");
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("audioPlayer.xml")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("audioplayer.php")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("audio/") + v.value("Fname")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("audio/output.swf")));

    // The MP3 decodes (where the platform has a decoder).
    QAudioDecoder decoder;
    if (!decoder.isSupported())
        return;
    decoder.setSource(QUrl::fromLocalFile(audio + QStringLiteral("output.mp3")));
    qint64 frames = 0;
    bool ended = false;
    bool failed = false;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady,
                     [&] { frames += decoder.read().frameCount(); });
    QObject::connect(&decoder, &QAudioDecoder::finished, [&] { ended = true; });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error),
                     [&] { ended = true; });
    decoder.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, kSiteWaitMs));
    // A platform without an MP3 decoder says so, or decodes nothing.
    if (!failed && frames > 0) {
        EXPECT_GT(frames, 22050);
    }
}

// "Heard by" credits the focus call kept outside the contact being entered,
// not a call that waits meanwhile for the log window.
TEST(StationWebWiring, AClipHeardByCreditsTheFocusCallNotOneWaitingForTheLogWindow)
{
    Wired w;
    SetFocusCallSign(w.g, QStringLiteral("DL2XY"));
    w.g.focus().setContactInProgress(true);
    SetFocusCallSign(w.g, QStringLiteral("K9NEW"));
    ASSERT_EQ(GetFocusCallSign(w.g), QStringLiteral("K9NEW"));
    QString heard;
    const velorin::testing::ModalAnswer<website::vlAudioDescr> answer(
        [&](website::vlAudioDescr &dialog) {
            dialog.findChild<QRadioButton *>(QStringLiteral("Option2"))->click();
            heard = dialog.findChild<QLineEdit *>(QStringLiteral("Text1"))->text();
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button2")),
                              Qt::LeftButton);
        });
    const QString description = AskAudioDescription(w.window.get(), w.g);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(heard, QStringLiteral("DL2XY"));
    EXPECT_TRUE(description.startsWith(QStringLiteral("DL2XY|"))) << description.toStdString();
}

// The time and date switch opens as stored, a whole number written with a
// fraction included, and OK keeps the operator's choice for the next opening.
TEST(StationWebWiring, TheClipTimeAndDateSwitchOpensAsStoredAndOkKeepsIt)
{
    Wired w;
    const QString section = QStringLiteral("Settings");
    const QString key = QStringLiteral("DescrTimeDate");
    const auto open = [&w](const std::function<void(website::vlAudioDescr &)> &answer) {
        bool shownChecked = false;
        const velorin::testing::ModalAnswer<website::vlAudioDescr> modal(
            [&](website::vlAudioDescr &dialog) {
                shownChecked = dialog.findChild<QCheckBox *>(QStringLiteral("Check1"))->isChecked();
                answer(dialog);
            });
        AskAudioDescription(w.window.get(), w.g);
        EXPECT_TRUE(modal.answered());
        return shownChecked;
    };
    const auto cancel = [](website::vlAudioDescr &dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button1")),
                          Qt::LeftButton);
    };
    const struct
    {
        const char *stored;
        bool checked;
    } cases[] = {{nullptr, true}, {"0", false}, {"0.0", false}, {"1", true}, {"1.0", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "not stored");
        if (c.stored)
            w.g.Settings->save(section, key, QLatin1String(c.stored));
        EXPECT_EQ(open(cancel), c.checked);
        EXPECT_EQ(w.g.Settings->get(section, key, QStringLiteral("none")),
                  c.stored ? QLatin1String(c.stored) : QStringLiteral("none"));
    }

    // Cleared and confirmed with OK, the switch opens clear next time.
    EXPECT_TRUE(open([](website::vlAudioDescr &dialog) {
        QTest::mouseClick(dialog.findChild<QCheckBox *>(QStringLiteral("Check1")), Qt::LeftButton);
        dialog.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("K1ABC"));
        dialog.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("20M"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button2")),
                          Qt::LeftButton);
    }));
    EXPECT_EQ(w.g.Settings->get(section, key, QString()), QStringLiteral("0"));
    EXPECT_FALSE(open(cancel));
}

// The operator's audio editor took the clip away: the player files went up,
// but the service is not told of a clip the site does not hold.
TEST(StationWebWiring, AClipTheEditorTookAwayIsNotAnnounced)
{
    Wired w;
    w.g.UseExternalAudioEditor = 1;
    w.home.writeFile(QStringLiteral("editor"), "#!/bin/sh\n");
    w.g.ExternalAudioEditorPath = w.home.file(QStringLiteral("editor"));
    ASSERT_NO_FATAL_FAILURE(RecordAToneForTheSite(w));
    velorin::testing::TestDialogsOf(*w.web->clipConversion()).on.runEditor =
        [&](const QString &, std::function<void()> finished) {
            ASSERT_TRUE(QFile::remove(w.g.DataPath + QStringLiteral("/audio/output.mp3")));
            finished();
        };
    QSignalSpy published(w.web, &StationWeb::clipPublished);
    w.window->commandBars().action(CommandId::StopAndSaveClip)->trigger();
    ASSERT_TRUE(published.wait(kSiteWaitMs));
    EXPECT_EQ(published.at(0).at(0).toString(), QString());
    const QString folder = w.site.ftpRoot() + QStringLiteral("/public_html/w1aw/");
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("audioplayer.php")));
    const QStringList clips =
        QDir(folder + QStringLiteral("audio")).entryList(QDir::Files | QDir::NoDotAndDotDot);
    EXPECT_TRUE(clips.isEmpty()) << clips.join(u' ').toStdString();
}

// The toggle plays the clip slowly on the main window's player; the voice
// message the operator sends next on that player still goes out at its own
// speed.
TEST(StationWebWiring, AVoiceMessageAfterASlowClipPlaysAtItsOwnSpeed)
{
    Wired w;
    const QString audio = w.g.DataPath + QStringLiteral("/audio/");
    ASSERT_TRUE(QDir().mkpath(audio));
    for (const char *name : {"temprec.mp3", "F2.mp3"}) {
        QFile file(audio + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    w.window->commandBars().action(CommandId::PlayClipToggle)->trigger();
    QMediaPlayer *player = w.window->voicePlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->source(), QUrl::fromLocalFile(audio + QStringLiteral("temprec.mp3")));
    EXPECT_LT(player->playbackRate(), 1.0);

    // No radio: the mode is empty, so F2 plays voice message 2.
    QApplication::setActiveWindow(w.window.get());
    QTest::keyClick(w.window.get(), Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return player->source() == QUrl::fromLocalFile(audio + QStringLiteral("F2.mp3")); },
        kSiteWaitMs));
    EXPECT_EQ(player->playbackRate(), 1.0);

    // The toggle goes on from where it was: the clip at its normal speed.
    w.window->commandBars().action(CommandId::PlayClipToggle)->trigger();
    EXPECT_EQ(player->source(), QUrl::fromLocalFile(audio + QStringLiteral("temprec.mp3")));
    EXPECT_EQ(player->playbackRate(), 1.0);
}

namespace {

// A recorded clip saved through the outside editor at `editor`: the
// questions of the save are answered No and kept, its stream upload watched.
struct EditorSave
{
    QStringList asked;
    std::unique_ptr<QSignalSpy> streamed;
};

void SaveThroughEditor(Wired &w, const QString &editor, EditorSave &save)
{
    w.g.UseExternalAudioEditor = 1;
    w.g.ExternalAudioEditorPath = editor;
    ASSERT_NO_FATAL_FAILURE(RecordAToneForTheSite(w));
    velorin::testing::TestDialogsOf(*w.web->clipConversion()).on.askYes =
        [&save](const QString &question) {
            save.asked << question;
            return false;
        };
    save.streamed = std::make_unique<QSignalSpy>(w.web->clipConversion(),
                                                 &recorder::ClipConversion::uploadAudioStream);
    w.window->commandBars().action(CommandId::StopAndSaveClip)->trigger();
}

} // namespace

// An outside editor that cannot start is told, and the save goes on as if
// the editor had ended: the Flash file is made and the upload is offered.
TEST(StationWebWiring, AnEditorThatCannotStartIsToldAndTheSaveGoesOn)
{
    Wired w;
    // There, but no program.
    w.home.writeFile(QStringLiteral("editor"), "not a program\n");
    QFile::setPermissions(w.home.file(QStringLiteral("editor")),
                          QFile::ReadOwner | QFile::WriteOwner);
    EditorSave save;
    ASSERT_NO_FATAL_FAILURE(SaveThroughEditor(w, w.home.file(QStringLiteral("editor")), save));
    QSignalSpy &streamed = *save.streamed;
    const QStringList &asked = save.asked;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.window->findChild<QMessageBox *>(QStringLiteral("RunProgramError")); },
        kSiteWaitMs));
    ASSERT_TRUE(streamed.count() == 1 || streamed.wait(kSiteWaitMs));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Upload to Live?")});
    const QString audio = w.g.DataPath + QStringLiteral("/audio/");
    EXPECT_TRUE(QFile::exists(audio + QStringLiteral("output.swf")) ||
                QFile::exists(audio + QStringLiteral("output1.swf")));
    EXPECT_FALSE(w.web->clipRecorder()->Timer2()->isActive());
    velorin::testing::DrainPostedEvents();
    EXPECT_EQ(streamed.count(), 1);
}

// An outside editor whose path holds blanks, as the setting names it
// unquoted, opens the clip; the save goes on when it has ended.
TEST(StationWebWiring, AnEditorInAFolderWithBlanksOpensTheClip)
{
    Wired w;
    const QString editor = w.home.file(QStringLiteral("My Editor/edit clip"));
    w.home.writeFile(QStringLiteral("My Editor/edit clip"),
                     "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    ASSERT_TRUE(
        QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EditorSave save;
    ASSERT_NO_FATAL_FAILURE(SaveThroughEditor(w, editor, save));
    QSignalSpy &streamed = *save.streamed;
    const QStringList &asked = save.asked;
    ASSERT_TRUE(streamed.count() == 1 || streamed.wait(kSiteWaitMs));
    EXPECT_EQ(w.window->findChild<QMessageBox *>(QStringLiteral("RunProgramError")), nullptr);
    QFile opened(w.home.file(QStringLiteral("My Editor/opened")));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(opened.readAll()),
              w.g.DataPath + QStringLiteral("/audio/output.mp3"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Upload to Live?")});
}

// A stop-and-save the outside editor cannot take is told, and the Flash
// file is still made again from the clip there is, under the other name.
TEST(StationWebWiring, ASaveWithoutTheEditorStillRemakesTheFlashFile)
{
    Wired w;
    recorder::ClipRecorder *rec = LiveSilentRecorder(w);
    ASSERT_TRUE(rec);
    QStringList shown;
    w.window->noticeBox = [&](const QString &text, int) { shown << text; };
    const auto recordAndSave = [&] {
        w.window->commandBars().action(CommandId::RecordClip)->trigger();
        ASSERT_TRUE(rec->RecordingNow());
        for (int b = 0; b < 40; ++b)
            rec->pcmBlock(ToneBlock(b));
        w.window->commandBars().action(CommandId::StopAndSaveClip)->trigger();
    };
    const QString audio = w.g.DataPath + QStringLiteral("/audio/");
    ASSERT_NO_FATAL_FAILURE(recordAndSave());
    ASSERT_TRUE(QFile::exists(audio + QStringLiteral("output.swf")));
    QFile clip(audio + QStringLiteral("output.mp3"));
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    const QByteArray lastClip = clip.readAll();
    clip.close();

    w.g.UseExternalAudioEditor = 1;
    w.g.ExternalAudioEditorPath = w.home.file(QStringLiteral("no-editor"));
    ASSERT_NO_FATAL_FAILURE(recordAndSave());
    EXPECT_EQ(shown, QStringList{QStringLiteral("External Audio Editor not found.")});
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    EXPECT_EQ(clip.readAll(), lastClip);
    EXPECT_FALSE(QFile::exists(audio + QStringLiteral("output.swf")));
    EXPECT_TRUE(QFile::exists(audio + QStringLiteral("output1.swf")));
}

// The stop-and-save command tells its steps on panel 1 of the main window's
// own status bar, which stays hidden: the upload question comes while it
// says converting, and the panel gets its text back once the question is
// answered; without the upload the save ends there and the panel keeps
// its last step.
TEST(StationWebWiring, StopAndSaveTellsItsStepsOnTheHiddenPanel)
{
    const struct
    {
        bool upload;
        QString last;
    } cases[] = {{false, QStringLiteral("Converting audio clip...")},
                 {true, QStringLiteral("Ready")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.upload);
        Wired w;
        w.window->hooks.setLiveStatus(true);
        w.g.AudioUpload = c.upload;
        auto *bar = w.window->findChild<QStatusBar *>(QStringLiteral("sbStatusBar"));
        ASSERT_TRUE(bar);
        EXPECT_TRUE(bar->isHidden());
        PanelStatusBar &panels = w.window->sbStatusBar();
        EXPECT_EQ(bar, &panels);
        panels.setPanelText(1, QStringLiteral("Ready"));
        recorder::ClipRecorder *rec = w.web->clipRecorder();
        ASSERT_TRUE(rec);
        velorin::testing::TestHostOf(*rec).on.openInput = SilentInput;
        QStringList steps;
        velorin::testing::TestDialogsOf(*w.web->clipConversion()).on.askYes =
            [&](const QString &question) {
                steps << question + QStringLiteral(" / ") + panels.panelText(1);
                return false;
            };
        QObject::connect(rec, &recorder::ClipRecorder::recordingChanged, [&](bool recording) {
            if (!recording)
                steps << panels.panelText(1);
        });
        w.window->commandBars().action(CommandId::RecordClip)->trigger();
        ASSERT_TRUE(rec->RecordingNow());
        for (int b = 0; b < 10; ++b)
            rec->pcmBlock(ToneBlock(b));
        w.window->commandBars().action(CommandId::StopAndSaveClip)->trigger();
        QStringList expected{QStringLiteral("Saving audio clip...")};
        if (c.upload)
            expected << QStringLiteral("Upload to Live? / Converting audio clip...");
        EXPECT_EQ(steps, expected);
        EXPECT_EQ(panels.panelText(1), c.last);
        EXPECT_TRUE(bar->isHidden());
    }
}

// Asked twice for the clip's description and given none: the save says so in
// a plain box with its OK button alone, publishes nothing, and the stream
// file is still uploaded.
TEST(StationWebWiring, AClipLeftWithoutADescriptionIsToldAndNotPublished)
{
    Wired w;
    recorder::ClipRecorder *rec = LiveSilentRecorder(w);
    ASSERT_TRUE(rec);
    w.g.AudioUpload = true;
    auto &dialogs = velorin::testing::TestDialogsOf(*w.web->clipConversion());
    QStringList asked;
    dialogs.on.askYes = [&asked](const QString &question) {
        asked << question;
        return question == QLatin1String("Upload to Live?");
    };
    int described = 0;
    dialogs.on.askDescription = [&described] {
        ++described;
        return QString();
    };
    struct Box
    {
        QString text;
        int icon;
        int buttons;
    };
    QList<Box> boxes;
    w.window->messageBox = [&boxes](const QString &text, int icon, int buttons) {
        boxes.append({text, icon, buttons});
        return int(QMessageBox::Ok);
    };
    QStringList notices;
    w.window->noticeBox = [&notices](const QString &text, int) { notices << text; };
    QSignalSpy published(w.web->clipConversion(), &recorder::ClipConversion::saveAudioToWeb);
    QSignalSpy streamed(w.web->clipConversion(), &recorder::ClipConversion::uploadAudioStream);
    w.window->commandBars().action(CommandId::RecordClip)->trigger();
    ASSERT_TRUE(rec->RecordingNow());
    for (int b = 0; b < 40; ++b)
        rec->pcmBlock(ToneBlock(b));
    w.window->commandBars().action(CommandId::StopAndSaveClip)->trigger();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Upload to Live?"),
                                  QStringLiteral("Description not found. Cancel upload?")}));
    EXPECT_EQ(described, 2);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Description must be included, upload cancelled."));
    EXPECT_EQ(boxes[0].icon, int(QMessageBox::NoIcon));
    EXPECT_EQ(boxes[0].buttons, int(QMessageBox::Ok));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(streamed.count(), 1);
}

// Record and Record Automatically while the live service is off are told
// and leave nothing running: no recording, and no clock that would start
// and publish pieces behind the message.
TEST(StationWebWiring, RecordingWhileTheLiveServiceIsOffIsToldAndNothingRecords)
{
    for (const int command : {CommandId::RecordClip, CommandId::RecordAuto}) {
        SCOPED_TRACE(command);
        Wired w;
        w.window->hooks.setLiveStatus(false);
        recorder::ClipRecorder *rec = w.web->clipRecorder();
        ASSERT_TRUE(rec);
        velorin::testing::TestHostOf(*rec).on.openInput = SilentInput;
        w.window->commandBars().action(command)->trigger();
        EXPECT_EQ(w.boxes, QStringList{QStringLiteral("VelorinLive not connected.")});
        EXPECT_FALSE(w.g.Clips.autoRecord());
        EXPECT_FALSE(rec->Timer2()->isActive());
        EXPECT_FALSE(rec->RecordingNow());
    }
}

// A record level the sound card refuses ends the record command's start
// with the operator's message: nothing records and the clock stays off.
TEST(StationWebWiring, ARecordLevelTheCardRefusesIsToldAndNothingRecords)
{
    Wired w;
    w.window->hooks.setLiveStatus(true);
    w.g.Recorder.setLevel(150);
    recorder::ClipRecorder *rec = w.web->clipRecorder();
    ASSERT_TRUE(rec);
    auto &host = velorin::testing::TestHostOf(*rec);
    host.on.openInput = SilentInput;
    QList<int> asked;
    host.on.setLevel = [&](QIODevice &, int percent) {
        asked << percent;
        return false;
    };
    QList<std::pair<QString, int>> shown;
    w.window->noticeBox = [&](const QString &text, int icon) { shown.append({text, icon}); };
    w.window->commandBars().action(CommandId::RecordClip)->trigger();
    EXPECT_EQ(asked, QList<int>{150});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).first,
              QStringLiteral("Velorin encountered an error setting the record level.\r\n\r\n"
                             "Please check your Soundcard in Live settings."));
    EXPECT_EQ(shown.at(0).second, int(QMessageBox::Information));
    EXPECT_FALSE(rec->RecordingNow());
    EXPECT_FALSE(rec->Timer2()->isActive());
    rec->pcmBlock(ToneBlock(0));
    EXPECT_EQ(rec->ring().position(), 0);
    EXPECT_FALSE(QFile::exists(rec->recordingFile()));
}

// In auto-record mode a piece the card refuses to start is told in a box
// that runs no event loop of its own under the clock that started it: the
// clock goes on counting while the box is on screen.
TEST(StationWebWiring, AnAutoRecordPieceTheCardRefusesIsToldWithoutHoldingTheClock)
{
    Wired w;
    w.window->hooks.setLiveStatus(true);
    recorder::ClipRecorder *rec = w.web->clipRecorder();
    ASSERT_TRUE(rec);
    auto &host = velorin::testing::TestHostOf(*rec);
    host.on.openInput = SilentInput;
    w.window->commandBars().action(CommandId::RecordAuto)->trigger();
    ASSERT_TRUE(rec->RecordingNow());
    host.on.setLevel = [](QIODevice &, int) { return false; };
    w.ownBoxes->restore(*w.window);
    QAction *record = w.window->commandBars().action(CommandId::RecordClip);
    ASSERT_TRUE(record);
    int loopLevelWhileShown = -1;
    bool clockWentOn = false;
    velorin::testing::ModalAnswer<QMessageBox> answer(
        [](QMessageBox &box) { return box.text().contains(QStringLiteral("record level")); },
        [&](QMessageBox &box) {
            loopLevelWhileShown = QThread::currentThread()->loopLevel();
            const QString before = record->text();
            clockWentOn = QTest::qWaitFor([&] { return record->text() != before; }, 5000);
            box.button(QMessageBox::Ok)->click();
        },
        15000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.answered(); }, 15000));
    EXPECT_EQ(loopLevelWhileShown, 0);
    EXPECT_TRUE(clockWentOn);
    EXPECT_FALSE(rec->RecordingNow());
}

namespace {

// The social service's API on 127.0.0.1: records each request whole and
// answers with the next status and body.
struct SocialService
{
    QTcpServer server;
    QList<QByteArray> requests;
    QList<std::pair<int, QByteArray>> answers;

    SocialService()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket *s = server.nextPendingConnection();
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                *buffer += s->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end).toLower();
                const qsizetype at = head.indexOf("content-length:");
                const int length =
                    at < 0
                        ? 0
                        : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toInt();
                if (buffer->size() < end + 4 + length)
                    return;
                requests << *buffer;
                const auto [status, body] =
                    answers.isEmpty() ? std::pair{201, QByteArray("{}")} : answers.takeFirst();
                s->write("HTTP/1.1 " + QByteArray::number(status) +
                         " X\r\nContent-Type: application/json\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                s->disconnectFromHost();
            });
        });
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/2/tweets").arg(server.serverPort());
    }
};

} // namespace

TEST(StationWebWiring, TwitterPostsGoToTheServiceApiAndAFailureIsAStatusLine)
{
    Wired w;
    SocialService service;
    ASSERT_TRUE(service.server.isListening());
    w.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TwitterEndpoint"),
                       service.url());
    w.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TwitterToken"),
                       QStringLiteral("tok-7Q"));
    w.g.Settings->sync();
    // The token is kept in the secret store, never as text in the INI file.
    QFile ini(w.g.Settings->fileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("tok-7Q"));
    EXPECT_EQ(website::ReadSocialAccount(*w.g.Settings).token, QStringLiteral("tok-7Q"));

    std::optional<QString> result;
    w.window->hooks.web->putTwitter(QStringLiteral("W1AW worked K1ABC on 14.025 \"CW\""),
                                    [&](const QString &error) { result = error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kSiteWaitMs));
    EXPECT_EQ(*result, QString());
    ASSERT_EQ(service.requests.size(), 1);
    const QByteArray request = service.requests.first();
    EXPECT_TRUE(request.startsWith("POST /2/tweets HTTP/1.1\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("\r\nAuthorization: Bearer tok-7Q\r\n")) << request.constData();
    EXPECT_TRUE(request.endsWith("{\"text\":\"W1AW worked K1ABC on 14.025 \\\"CW\\\"\"}"))
        << request.constData();

    // A refusal: the status line names it, no box comes, the next post goes.
    service.answers << std::pair{401,
                                 QByteArray(R"({"title":"Unauthorized","detail":"Bad token"})")};
    result.reset();
    w.window->hooks.web->putTwitter(QStringLiteral("W1AW worked DL1ABC"),
                                    [&](const QString &error) { result = error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kSiteWaitMs));
    EXPECT_TRUE(result->contains(QStringLiteral("401"))) << result->toStdString();
    result.reset();
    w.window->hooks.web->putTwitter(QStringLiteral("W1AW worked G4ABC"),
                                    [&](const QString &error) { result = error; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kSiteWaitMs));
    EXPECT_EQ(*result, QString());
    EXPECT_TRUE(w.window->statusBar()->currentMessage().contains(QStringLiteral("401")))
        << w.window->statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(w.boxes.isEmpty()) << w.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(service.requests.size(), 3);

    // Without a token, or to a plain-http address elsewhere, nothing is sent.
    for (const auto &[endpoint, token] :
         {std::pair{service.url(), QString()},
          std::pair{QStringLiteral("http://198.51.100.7/2/tweets"), QStringLiteral("tok-7Q")}}) {
        w.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TwitterEndpoint"), endpoint);
        w.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TwitterToken"), token);
        result.reset();
        w.window->hooks.web->putTwitter(QStringLiteral("W1AW worked JA1ABC"),
                                        [&](const QString &error) { result = error; });
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(result->isEmpty());
    }
    EXPECT_EQ(service.requests.size(), 3);
    EXPECT_EQ(website::SocialEndpointProblem(QStringLiteral("https://api.twitter.com/2/tweets")),
              QString());
}

// Live > Log Sync: without an account it says so and asks the site
// nothing; a site that answers nothing readable is not "Added 0"; an
// answer is merged and counted; one the logbook cannot take says so.
TEST(StationWebWiring, LogSyncSaysWhatHappened)
{
    Wired w;
    ASSERT_TRUE(w.site.up());
    // Every box of the command stands under its own title.
    const QString titled = QStringLiteral("Velorin Log Sync: ");
    const QString path = QStringLiteral("/programs/get_log_sync.php");
    QAction *sync = w.window->commandBars().action(1208);
    ASSERT_TRUE(sync);
    for (const auto &[call, live] : {std::pair{"W1AW", false}, {"", true}}) {
        w.g.MyCall = QLatin1String(call);
        w.window->hooks.setLiveStatus(live);
        w.boxes.clear();
        sync->trigger();
        EXPECT_TRUE(
            w.boxSays(titled + QStringLiteral("No VelorinLive account is set: Log Sync needs the "
                                              "station's call (Station Settings) and VelorinLive "
                                              "switched on (Program Settings).")))
            << w.boxes.join('\n').toStdString();
    }
    EXPECT_TRUE(w.site.requestsTo(path).isEmpty());

    w.g.MyCall = QStringLiteral("W1AW");
    w.window->hooks.setLiveStatus(true);
    w.site.setAnswers({{path, {QString(), QString(), QString(), QString()}}});
    w.boxes.clear();
    sync->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.boxes.isEmpty(); }, kSiteWaitMs));
    EXPECT_TRUE(
        w.boxSays(titled + QStringLiteral("The station web site gave no log sync answer: no "
                                          "contact was added or updated.")))
        << w.boxes.join('\n').toStdString();

    w.site.setAnswers({{path,
                        {QStringLiteral("<sync><contact><call>K1ABC</call><start>1704196800</start>"
                                        "<band>20M</band></contact></sync>"),
                         QStringLiteral("<sync></sync>")}}});
    w.boxes.clear();
    sync->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.boxes.isEmpty(); }, kSiteWaitMs));
    EXPECT_TRUE(w.boxSays(titled + QStringLiteral("Added 1 and updated 0 contacts")))
        << w.boxes.join('\n').toStdString();

    // A logbook that cannot take the answer is not "Added 1".
    const QString logbook = w.g.Log.path();
    const QString broken = w.home.file(QStringLiteral("not-a-logbook.db"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    w.g.Log.setPath(broken);
    w.site.setAnswers({{path,
                        {QStringLiteral("<sync><contact><call>K2ABC</call><start>1704196800</start>"
                                        "</contact></sync>"),
                         QStringLiteral("<sync></sync>")}}});
    w.boxes.clear();
    sync->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.boxes.isEmpty(); }, kSiteWaitMs));
    w.g.Log.setPath(logbook);
    EXPECT_TRUE(w.boxSays(titled + QStringLiteral("The log sync answer could not be stored in the "
                                                  "logbook: no contact was added or updated.")))
        << w.boxes.join('\n').toStdString();
}

// The Recorder window (command 1151) shows the clip recorder's left and
// right levels apart, and the seconds recorded.
TEST(StationWebWiring, TheRecorderMeterShowsEachChannel)
{
    Wired w;
    w.window->hooks.setLiveStatus(true);
    recorder::ClipRecorder *rec = w.web->clipRecorder();
    ASSERT_TRUE(rec);
    velorin::testing::PcmSource *capture = nullptr;
    velorin::testing::TestHostOf(*rec).on.openInput = [&capture](QObject *owner,
                                                                 QString *) -> QIODevice * {
        capture = new velorin::testing::PcmSource(nullptr);
        auto *card = new recorder::CardInput(capture, 2, owner);
        capture->setParent(card);
        return card;
    };
    w.window->commandBars().action(CommandId::RecordClip)->trigger();
    ASSERT_TRUE(rec->RecordingNow() && capture);
    ASSERT_TRUE(w.window->opener().open(QStringLiteral("OpenRecorder")));
    QWidget *host = w.window->opener().loadedForm(QStringLiteral("vlRecorder"));
    auto *meter = qobject_cast<website::vlRecorder *>(host);
    if (!meter)
        meter = FormContent<website::vlRecorder>(host);
    ASSERT_TRUE(meter);
    QProgressBar *left = meter->findChild<QProgressBar *>(QStringLiteral("akProgressBar1"));
    QProgressBar *right = meter->findChild<QProgressBar *>(QStringLiteral("akProgressBar2"));
    ASSERT_TRUE(left && right);
    // Left peaks at 16384 (50 %), right at 4096 (12 %).
    QByteArray frames;
    for (int i = 0; i < 2048; ++i) {
        const qint16 l = qToLittleEndian(qint16(i % 2 ? 16384 : -1000));
        const qint16 r = qToLittleEndian(qint16(i % 3 ? -4096 : 100));
        frames.append(reinterpret_cast<const char *>(&l), 2);
        frames.append(reinterpret_cast<const char *>(&r), 2);
    }
    capture->push(frames);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return left->value() == 50 && right->value() == 12; }, kSiteWaitMs))
        << left->value() << " " << right->value();
    rec->StopRecorder();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return left->value() == 0 && right->value() == 0; }, kSiteWaitMs));
}

TEST(StationWebWiring, AScreenCaptureThatCannotBeSavedIsToldAndTheMailStillAsks)
{
    Wired w;
    // Where the capture goes stands a folder: the picture cannot be written.
    ASSERT_TRUE(QDir().mkpath(w.g.DataPath + QStringLiteral("/html/velorin.jpg/x")));
    QStringList asked;
    w.desk->on.inputBox = [&asked](const QString &prompt) {
        asked << prompt;
        return QString();
    };
    ASSERT_TRUE(w.web->command(CommandId::CaptureWindow));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 5000));
    EXPECT_TRUE(w.boxes.contains(QStringLiteral("Failed to save to JPG")))
        << w.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.boxes.contains(QStringLiteral("Email address not found.")));
}

// A capture the desktop refuses is traced, and the mail is still offered.
TEST(StationWebWiring, AScreenCaptureTheDesktopRefusesIsTraced)
{
    Wired w;
    const velorin::testing::TraceCapture trace;
    w.desk->on.grab = [](bool) { return QPixmap(); };
    QStringList asked;
    w.desk->on.inputBox = [&asked](const QString &prompt) {
        asked << prompt;
        return QString();
    };
    for (const int command : {CommandId::CaptureWindow, CommandId::CaptureScreen}) {
        asked.clear();
        const qsizetype before = trace.lines().size();
        ASSERT_TRUE(w.web->command(command));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 5000));
        const QStringList lines = trace.lines().mid(before);
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^MyCapture error: .+"))).size(),
                  1)
            << command << ": " << lines.join(u'|').toStdString();
    }
}

TEST(StationWebWiring, ClosingStopsTheCycleAndTheRecordingOnlyOnceItGoesOn)
{
    Wired w;
    recorder::ClipRecorder *rec = LiveSilentRecorder(w);
    ASSERT_TRUE(rec);
    w.window->commandBars().action(CommandId::RecordAuto)->trigger();
    ASSERT_TRUE(rec->RecordingNow());
    ASSERT_TRUE(rec->Timer2()->isActive());
    // The exit backup's question is answered Cancel: the program goes on
    // with the cycle stopped as the closing left it, still recording.
    w.g.BackupOnShutdown = true;
    w.g.BackupLogShutdownPrompt = 1;
    int answer = QMessageBox::Cancel;
    int asked = 0;
    w.window->messageBox = [&answer, &asked](const QString &, int, int) {
        ++asked;
        return answer;
    };
    EXPECT_FALSE(w.window->close());
    // The question follows once the site has the QRT.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked == 1 && !w.g.ShuttingDown; }, kSiteWaitMs));
    EXPECT_TRUE(w.window->isVisible());
    EXPECT_TRUE(rec->RecordingNow());
    EXPECT_FALSE(rec->Timer2()->isActive());
    // No backup: the closing goes on and the recording ends.
    answer = QMessageBox::No;
    EXPECT_TRUE(w.closes());
    EXPECT_FALSE(rec->RecordingNow());
}

// Started with "noinit", the Instant Web Page opens at its default place and
// size whatever place is stored, and keeps none when it closes.
TEST(StationWebWiring, NoInitOpensTheInstantWebPageAtItsDefaultPlace)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    s.g.NoInit = true;
    const QStringList keys{"InstantWebLeft", "InstantWebTop", "InstantWebWidth",
                           "InstantWebHeight"};
    const QStringList stored{"3000", "2000", "5100", "4200"};
    for (int i = 0; i < keys.size(); ++i)
        s.g.Settings->save(QStringLiteral("Settings"), keys[i], stored[i]);
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    velorin::testing::ModalDialogCloser closer;
    s.g.outside().setText(QStringLiteral("|7|"));
    ASSERT_TRUE(s.window->opener().open(QStringLiteral("OpenInstantWebPage")));
    QWidget *host = s.window->opener().loadedForm(QStringLiteral("Form80"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->size(), QSize(9672 / 15, 6330 / 15));
    host->move(host->pos() + QPoint(40, 40));
    host->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    closer.stop();
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(s.g.Settings->get(QStringLiteral("Settings"), keys[i]), stored[i]) << i;
    velorin::testing::CloseFrameWindows(s.window.get());
    s.window->close();
}
