#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/website/voip/rtpaudio.h"
#include "main/website/voip/sipagent.h"
#include "main/website/voip/voiplink.h"
#include "testsupport/tempfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::voip;
using velorin::testing::TempFolder;

namespace {

constexpr int Wait = 20000;

// A UDP and TCP port nobody holds now (the peers bind both), in the SIP
// ports' range below 7000.
quint16 FreePort()
{
    static quint16 next = quint16(5100 + (QCoreApplication::applicationPid() % 50) * 30);
    for (int tries = 0; tries < 400; ++tries) {
        const quint16 port = next++;
        if (next >= 6990)
            next = 5100;
        QTcpServer tcp;
        QUdpSocket udp;
        if (tcp.listen(QHostAddress::Any, port) && udp.bind(QHostAddress::AnyIPv4, port))
            return port;
    }
    return 0;
}

TEST(VoipCodec, MuLawAndKeys)
{
    for (const qint16 s : {qint16(0), qint16(1000), qint16(-1000), qint16(32000), qint16(-32000)})
        EXPECT_NEAR(MuLawDecode(MuLawEncode(s)), s, std::abs(s) / 16 + 8) << s;
    EXPECT_EQ(MuLawEncode(0), 0xff);
    EXPECT_EQ(DtmfDigit(0), "0");
    EXPECT_EQ(DtmfDigit(10), "*");
    EXPECT_EQ(DtmfDigit(11), "#");
    EXPECT_EQ(DtmfDigit(12), "A");
    EXPECT_EQ(DtmfDigit(99), "");
    EXPECT_TRUE(VoipErrorText(0).isEmpty());
    EXPECT_TRUE(VoipErrorText(99).isEmpty());
    EXPECT_TRUE(VoipErrorText(11).startsWith("Can't open local communication port."));
}

struct VoipFixture
{
    TempFolder tmp;
    Globals g;
    QStringList messages;
    bool up = false;
    std::unique_ptr<VoipLink> link;

    VoipFixture()
    {
        g.Settings = std::make_shared<SettingsStore>(
            tmp.file("Velorin.ini"), platform::DataProtection::Backend::KeyFileOnly);
        g.pVoIPEnabled = true;
        g.Rig.sRadioLetter = "A";
        VoipPorts p;
        p.message = [this](const QString &text, const QString &title) {
            messages << title + ": " + text;
        };
        p.callUp = [this](bool on) { up = on; };
        link = std::make_unique<VoipLink>(g, std::move(p));
    }
};

TEST(Voip, TakenPortGivesTheNext)
{
    VoipFixture f;
    const quint16 port = FreePort();
    ASSERT_GT(port, 0);
    QUdpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress::AnyIPv4, port));
    f.g.Settings->save("Settings", "VoIPPort", port);
    EXPECT_TRUE(f.link->StartVoIPAgent());
    EXPECT_EQ(f.link->agent()->sipPort(), port + 1);
    EXPECT_GE(f.link->agent()->mediaPort(), 7000);
    EXPECT_EQ(f.link->agent()->mediaPort() % 2, 0);
    // From 7000 on: no agent, the message.
    VoipFixture high;
    high.g.Settings->save("Settings", "VoIPPort", 7000);
    EXPECT_FALSE(high.link->StartVoIPAgent());
    EXPECT_EQ(high.messages, QStringList({"Velorin: Can't open SIP communication port."}));
}

TEST(Voip, RemoteStationRegistersTwoAbove)
{
    VoipFixture f;
    f.g.bRemote = true;
    f.g.pVoIPEnabled = false; // nothing starts; the extension is still worked out
    f.link->startAndRegister("1234", "example.org", "pw");
    EXPECT_EQ(f.link->extension(), "1236");
}

// The account from the site: an empty domain takes the defaults and asks no
// password.
TEST(Voip, AccountFromTheSite)
{
    VoipFixture f;
    f.g.pVoIPEnabled = false;
    f.g.Settings->save("Settings", "VoIPDefaultDomain", "sip.example");
    QStringList asked;
    VoipPorts p;
    p.accountField = [&asked](const QString &field, std::function<void(const QString &)> done) {
        asked << field;
        done(field == "SIPExtension" ? "1234" : "");
    };
    f.link = std::make_unique<VoipLink>(f.g, std::move(p));
    QSignalSpy done(f.link.get(), &VoipLink::connectDone);
    f.link->ConnectVoIP();
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(asked, QStringList({"SIPExtension", "SIPDomain"}));
    EXPECT_EQ(f.link->extension(), "1234");
}

// The phone's "*" (an RFC 4733 event) stops the announcements.
TEST(Voip, StarKeyStopsAnnouncements)
{
    VoipFixture f;
    QStringList heard;
    VoipPorts p;
    p.voicePurge = [&heard] { heard << "purge"; };
    p.playSound = [&heard](const QString &file) { heard << file; };
    f.link = std::make_unique<VoipLink>(f.g, std::move(p));
    ASSERT_TRUE(f.link->agent()->openLine(7000) || f.link->agent()->audio()->bind(7000));
    const quint16 port = f.link->agent()->audio()->port();
    ASSERT_GT(port, 0);
    f.g.AnnounceQueue = "K1ABC on 14025";
    QByteArray event(16, '\0');
    event[0] = char(0x80);
    event[1] = char(101);
    event[7] = 1;   // timestamp
    event[12] = 10; // "*"
    QUdpSocket phone;
    for (int i = 0; i < 3; ++i) // one key press is several packets
        phone.writeDatagram(event, QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() >= 2; }, Wait));
    EXPECT_EQ(heard, QStringList({"purge", "./DTMF/star.wav"}));
    EXPECT_TRUE(f.g.AnnounceQueue.isEmpty());
}

// sipp as the registrar: it challenges with 401, then takes the digest.
TEST(Voip, SippRegistersUsThroughAChallenge)
{
    VoipFixture f;
    const quint16 registrar = FreePort();
    const quint16 ours = FreePort();
    ASSERT_TRUE(registrar && ours && registrar != ours);
    QProcess sipp;
    sipp.setWorkingDirectory(f.tmp.path());
    sipp.start("sipp", {"-sf", QStringLiteral(VOIP_TEST_DATA) + "/sipregistrar.xml", "-i",
                        "127.0.0.1", "-p", QString::number(registrar), "-m", "1", "-nostdin",
                        "-timeout", "20s", "-trace_err"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::Running; }, Wait));
    QTest::qWait(300);
    SipAgent *agent = f.link->agent();
    QSignalSpy registered(agent, &SipAgent::registered);
    QSignalSpy failed(agent, &SipAgent::registrationFailed);
    ASSERT_TRUE(agent->initialize("127.0.0.1", ours, "1234", "secret",
                                  QString("127.0.0.1:%1").arg(registrar)));
    ASSERT_TRUE(agent->openLine(7000));
    ASSERT_TRUE(agent->registerAccount(1800));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !registered.isEmpty() || !failed.isEmpty(); }, Wait));
    EXPECT_EQ(registered.size(), 1)
        << (failed.isEmpty() ? "" : failed.first().first().toString().toStdString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, Wait));
    EXPECT_EQ(sipp.exitCode(), 0) << sipp.readAllStandardError().toStdString();
}

// baresip (headless: a sine as its microphone) calls us, we answer on the
// radio's devices, its audio comes, and we hang up.
TEST(Voip, BaresipCallsUs)
{
    VoipFixture f;
    const quint16 ours = FreePort();
    const quint16 theirs = FreePort();
    const quint16 control = FreePort();
    ASSERT_TRUE(ours && theirs && control);
    f.g.Settings->save("Settings", "VoIPPort", ours);
    QStringList keys;
    VoipPorts p;
    p.callUp = [&f](bool on) { f.up = on; };
    p.playSound = [&keys](const QString &file) { keys << file; };
    f.link = std::make_unique<VoipLink>(f.g, std::move(p));
    // Radio C is current: its devices take the call.
    f.g.Rig.sRadioLetter = "C";
    f.g.pVoIPInC = 7;
    f.g.pVoIPOutC = 9;
    f.link->startAndRegister("1234", "127.0.0.1", "");
    ASSERT_EQ(f.link->agent()->sipPort(), ours);

    const QString home = f.tmp.makeFolder("baresip");
    f.tmp.writeFile("baresip/config",
                    QString("sip_listen\t\t0.0.0.0:%1\n"
                            "module_path\t\t/usr/lib/baresip/modules\n"
                            "module\t\t\tstdio.so\nmodule\t\t\tg711.so\n"
                            "module\t\t\tausine.so\nmodule\t\t\taubridge.so\n"
                            "module\t\t\taccount.so\nmodule_app\t\tmenu.so\n"
                            "audio_source\t\tausine,440\naudio_player\t\taubridge,nil\n"
                            "audio_alert\t\taubridge,nil\n"
                            "ausrc_srate\t\t48000\nauplay_srate\t\t48000\n"
                            "ausrc_channels\t\t2\nauplay_channels\t\t2\n")
                        .arg(theirs)
                        .toUtf8());
    f.tmp.writeFile("baresip/accounts",
                    QString("<sip:peer@127.0.0.1:%1>;regint=0\n").arg(theirs).toUtf8());
    QProcess baresip;
    baresip.setProcessChannelMode(QProcess::MergedChannels);
    baresip.start("baresip", {"-4", "-f", home, "-t", "30"});
    ASSERT_TRUE(baresip.waitForStarted());
    QTest::qWait(1000);
    baresip.write(QString("/dial sip:1234@127.0.0.1:%1\n").arg(ours).toUtf8());
    QSignalSpy connected(f.link->agent(), &SipAgent::connected);
    ASSERT_TRUE(connected.wait(Wait)) << baresip.readAll().toStdString();
    EXPECT_TRUE(f.up);
    EXPECT_TRUE(f.link->lineBusy());
    EXPECT_EQ(f.link->callDevices(), std::make_pair(7, 9));
    // Its audio reaches us.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return f.link->agent()->audio()->packetsReceived() > 10; }, Wait))
        << baresip.readAll().toStdString();
    f.link->hangUp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.link->lineBusy(); }, Wait));
    EXPECT_FALSE(f.up);
    baresip.kill();
    baresip.waitForFinished();
    Q_UNUSED(keys)
}

// We call a peer (sipp's answering scenario), the call comes up and ends.
TEST(Voip, WeCallAPeer)
{
    VoipFixture f;
    const quint16 ours = FreePort();
    const quint16 theirs = FreePort();
    ASSERT_TRUE(ours && theirs);
    QProcess sipp;
    sipp.setWorkingDirectory(f.tmp.path());
    sipp.start("sipp", {"-sn", "uas", "-i", "127.0.0.1", "-p", QString::number(theirs), "-m", "1",
                        "-nostdin", "-timeout", "20s"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::Running; }, Wait));
    QTest::qWait(300);
    SipAgent *agent = f.link->agent();
    ASSERT_TRUE(agent->initialize("127.0.0.1", ours, "1234", "", "127.0.0.1"));
    ASSERT_TRUE(agent->openLine(7000));
    QSignalSpy connected(agent, &SipAgent::connected);
    QSignalSpy ended(agent, &SipAgent::callDisconnected);
    EXPECT_TRUE(agent->dial(QString("sip:service@127.0.0.1:%1").arg(theirs), -1, -1));
    EXPECT_FALSE(agent->dial("5678", -1, -1)); // one line
    EXPECT_EQ(agent->lastError(), SipAgent::LineBusy);
    ASSERT_TRUE(connected.wait(Wait)) << sipp.readAllStandardError().toStdString();
    // sipp's answering scenario waits for our BYE.
    agent->hangUp();
    EXPECT_TRUE(ended.wait(Wait) || !ended.isEmpty());
    EXPECT_FALSE(agent->lineBusy());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sipp.state() == QProcess::NotRunning; }, Wait));
    EXPECT_EQ(sipp.exitCode(), 0);
}

} // namespace
