/*
 * Checks the PSK mode in two layers: the plain functions that turn fldigi's names, numbers and
 * texts into what the window needs, and the engine that talks to fldigi over XML-RPC. The function
 * tests are tables of input and expected result, with the odd inputs beside the ordinary ones. The
 * engine tests run against a local peer that records calls and answers with scripted values. The
 * engine works asynchronously, so a test sets values, calls the engine, waits until it is idle and
 * then reads the signal spies or the recorded calls. Signals are compared by count as well as by
 * content, since a repeated event is a failure too.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "main/core/leadingnumber.h"
#include "main/modes/psk/mmvariengine.h"
#include "main/modes/psk/psklogic.h"
#include "testsupport/realfldigi.h"
#include "testsupport/refusedport.h"
#include "testsupport/xmlrpcpeer.h"

namespace velorin::modes::psk {
namespace {

using velorin::testing::XmlRpcPeer;

// Serves both as the argument of the name functions and as the peer's answer to modem.get_names,
// so a change here reaches both layers. Names such as BPSK63F, PSK125R and MFSK16 are there to be
// passed over.
const QStringList FldigiModems{
    QStringLiteral("CW"),      QStringLiteral("BPSK31"),   QStringLiteral("BPSK63"),
    QStringLiteral("BPSK63F"), QStringLiteral("BPSK125"),  QStringLiteral("BPSK250"),
    QStringLiteral("BPSK500"), QStringLiteral("BPSK1000"), QStringLiteral("QPSK31"),
    QStringLiteral("QPSK63"),  QStringLiteral("QPSK125"),  QStringLiteral("QPSK250"),
    QStringLiteral("QPSK500"), QStringLiteral("8PSK125"),  QStringLiteral("8PSK125F"),
    QStringLiteral("PSK125R"), QStringLiteral("RTTY"),     QStringLiteral("MFSK16")};

// Builds the XML-RPC array by hand. A value without a type element is a string in XML-RPC, and the
// names go in unescaped, so they must not contain "<" or "&".
QByteArray ArrayOf(const QStringList &names)
{
    QByteArray out = "<array><data>";
    for (const QString &n : names)
        out += "<value>" + n.toUtf8() + "</value>";
    return out + "</data></array>";
}

TEST(PskLogic, FamiliesAndModemNames)
{
    // The families come in the order in which the list first names them, each once, and PSK125R
    // adds no family "PSK".
    EXPECT_EQ(
        PskModeFamilies(FldigiModems),
        (QStringList{QStringLiteral("BPSK"), QStringLiteral("QPSK"), QStringLiteral("8PSK")}));
    struct Row
    {
        const char *family;
        double speed;
        const char *modem;
    };
    // A modem name carries the speed as a whole number: 62.5 gives BPSK63 and 31.25 gives BPSK31.
    // The result must also be in fldigi's list, so 15.625 yields an empty name, as no BPSK16 is
    // offered. The family is matched without regard to case.
    for (const Row &r :
         {Row{"BPSK", 62.5, "BPSK63"}, Row{"bpsk", 31.25, "BPSK31"}, Row{"QPSK", 125, "QPSK125"},
          Row{"BPSK", 250, "BPSK250"}, Row{"BPSK", 15.625, ""}, Row{"BPSK", 45.45, ""},
          Row{"XPSK", 31.25, ""}, Row{"BPSK", 0, ""}, Row{"", 31.25, ""}})
        EXPECT_EQ(PskModemName(QString::fromLatin1(r.family), r.speed, FldigiModems),
                  QString::fromLatin1(r.modem))
            << r.family << " " << r.speed;
    // The way back restores the true speed, 62.5 and not the 63 of the name. A suffix as in
    // BPSK63F makes the name unreadable as a family and speed, so there is no result.
    const auto q = ParsePskModem(QStringLiteral("BPSK63"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->family, QStringLiteral("BPSK"));
    EXPECT_EQ(q->speed, 62.5);
    EXPECT_FALSE(ParsePskModem(QStringLiteral("BPSK63F")));
    EXPECT_FALSE(ParsePskModem(QStringLiteral("MFSK16")));
}

TEST(PskLogic, ModeTextsForPublishingAndLogging)
{
    struct Row
    {
        const char *mode, *speed, *published, *logged;
    };
    // The speed is passed as the text of the box, and publishing depends on how it is written:
    // "125.0" becomes PSK125 while "125" leaves BPSK. Logging gives PSK125 for both, and a speed
    // that is no number leaves plain PSK.
    for (const Row &r :
         {Row{"BPSK", "31.25", "PSK31", "PSK31"}, Row{"bpsk", "62.5", "PSK63", "PSK63"},
          Row{"BPSK", "125.0", "PSK125", "PSK125"},
          // The engine's own report "125": published as the mode,
          // logged with the whole speed (no longer as RTTY).
          Row{"BPSK", "125", "BPSK", "PSK125"}, Row{"BPSK", "15.625", "PSK16", "PSK16"},
          Row{"BPSK", "fast", "BPSK", "PSK"},
          // Every other mode is logged as the box shows it (no
          // longer as UNK).
          Row{"QPSK", "31.25", "QPSK", "QPSK"}, Row{"8PSK", "125.0", "8PSK", "8PSK"}}) {
        EXPECT_EQ(PublishedModeText(QString::fromLatin1(r.mode), QString::fromLatin1(r.speed)),
                  QString::fromLatin1(r.published))
            << r.mode << " " << r.speed;
        EXPECT_EQ(DerivePskMode(QString::fromLatin1(r.mode), QString::fromLatin1(r.speed)),
                  QString::fromLatin1(r.logged))
            << r.mode << " " << r.speed;
    }
}

TEST(PskLogic, EngineStatesCaptionsAndNumbers)
{
    EXPECT_EQ(TransmitStateOf(QStringLiteral("rx")), 0);
    EXPECT_EQ(TransmitStateOf(QStringLiteral("tx")), 1);
    EXPECT_EQ(TransmitStateOf(QStringLiteral("tune")), 4);
    // An answer that is no known status gives no state at all, so a garbled reply cannot pass for
    // receive, which is 0.
    EXPECT_FALSE(TransmitStateOf(QStringLiteral("<html>")));
    // The position in this list is the state number, so the order matters. States 4 and 5 share
    // the caption "Tone".
    const QStringList captions{QStringLiteral("TX"),    QStringLiteral("RX"),
                               QStringLiteral("ReqRX"), QStringLiteral("Wait"),
                               QStringLiteral("Tone"),  QStringLiteral("Tone")};
    for (int s = 0; s < captions.size(); ++s)
        EXPECT_EQ(TransmitCaption(s), captions[s]);
    EXPECT_EQ(SignalToNoise(QStringLiteral("s/n 12 dB")), 12);
    EXPECT_EQ(SignalToNoise(QStringLiteral("s/n -3 dB")), -3);
    // An empty status has no reading, which is kept apart from a measured 0 dB.
    EXPECT_FALSE(SignalToNoise(QStringLiteral("")));
    EXPECT_EQ(ShortestNumber(125), QStringLiteral("125"));
    EXPECT_EQ(ShortestNumber(31.25), QStringLiteral("31.25"));
    // A unit after the number is ignored, but a text that does not begin with a number gives
    // nothing instead of 0.
    EXPECT_EQ(velorin::LeadingNumberIfAny(QStringLiteral("1500 Hz")), 1500);
    EXPECT_FALSE(velorin::LeadingNumberIfAny(QStringLiteral("abc")));
    EXPECT_FALSE(velorin::LeadingNumberIfAny(QStringLiteral("")));
    // A carrier has to fit a 32-bit integer. 2147483647 is the last that does; one more gives no
    // value instead of wrapping to a negative frequency. Fractions are cut, not rounded: 1500.7
    // gives 1500.
    const struct
    {
        const char *text;
        std::optional<qint32> hertz;
    } carriers[] = {
        {"1500", 1500},     {"1750 Hz", 1750},   {"1500.7", 1500},    {"2147483647", INT32_MAX},
        {"2147483648", {}}, {"99999999999", {}}, {"-2147483649", {}}, {"abc", {}}};
    for (const auto &c : carriers)
        EXPECT_EQ(CarrierHertz(QLatin1String(c.text)), c.hertz) << c.text;
}

TEST(PskLogic, CallSignShapesAndShownCharacters)
{
    struct Row
    {
        const char *word;
        bool call;
    };
    // The rows come in near pairs that mark the limits: one stroke part passes and a second fails,
    // QA1BCDE passes and one letter more fails. A leading digit is allowed in 4Q1AB, but 123QA is
    // refused.
    for (const Row &r :
         {Row{"4Q1AB", true}, Row{"123QA", false}, Row{"QA1BC/P", true}, Row{"QA1/BC/P", false},
          Row{"QA1BCDE", true}, Row{"QA1BCDEF", false}, Row{"qa1bc", true}, Row{"QABC", false},
          Row{"1234", false}, Row{"QA1B-C", false}, Row{"QAB1C", false}})
        EXPECT_EQ(IsPskCallSignShape(QString::fromLatin1(r.word)), r.call) << r.word;
    // These codes and the next group lie on either side of the same edges: 6 and 7, 13 and 14, 31
    // and 32, 127 and 128.
    for (int code : {6, 14, 31, 128, 255})
        EXPECT_FALSE(IsShownCharacter(code)) << code;
    for (int code : {7, 13, 32, 127})
        EXPECT_TRUE(IsShownCharacter(code)) << code;
}

TEST(PskLogic, SoundDevicesAreMatchedByName)
{
    // Each entry pairs a device number with its name. The numbers start at -1, so a device's
    // number is one less than its place in the list, and a mix-up of the two shows in the results
    // below.
    const QList<SoundDevice> devices{{-1, QStringLiteral("Default")},
                                     {0, QStringLiteral("USB Audio")},
                                     {1, QStringLiteral("Built-in Audio")}};
    // This lookup returns the device number, 0 here, while the dialog functions further down
    // return the place in the list, 1 for the same device.
    EXPECT_EQ(FindSoundDevice(devices, QStringLiteral("USB Audio")), 0);
    EXPECT_EQ(FindSoundDevice(devices, QStringLiteral("Default")), -1);
    // A missing device has to be "no value", because -1 is already the number of the default
    // device.
    EXPECT_FALSE(FindSoundDevice(devices, QStringLiteral("Gone")));
    EXPECT_FALSE(FindSoundDevice(devices, QString()));
    // Inputs: the device's name holds the stored one; an empty one matches
    // all, the last wins.
    EXPECT_EQ(DialogInputIndex(devices, QStringLiteral(" USB ")), 1);
    EXPECT_EQ(DialogInputIndex(devices, QString()), 2);
    // With no match the dialog falls back to the first entry, so it has a valid selection even
    // when the stored device is gone.
    EXPECT_EQ(DialogInputIndex(devices, QStringLiteral("Gone")), 0);
    // Outputs: the stored name holds the device's.
    EXPECT_EQ(DialogOutputIndex(devices, QStringLiteral("Built-in Audio Analog Stereo")), 2);
    // The empty name behaves differently from the inputs: an empty stored name holds no device's
    // name, so the first entry stays selected.
    EXPECT_EQ(DialogOutputIndex(devices, QString()), 0);
    // The default device is stored as the text "-1" instead of its name, and the next check turns
    // it back into the caption.
    EXPECT_EQ(StoredDeviceName(-1, QStringLiteral("Default")), QStringLiteral("-1"));
    EXPECT_EQ(DeviceNameOfStored(QStringLiteral("-1"), QStringLiteral("Default")),
              QStringLiteral("Default"));
}

TEST(PskLogic, ViewsAndMacroCommands)
{
    // Index to setting and back must return the same index. Views 2 and 3 share display type 2, so
    // the signal part is what tells them apart.
    for (int i = 0; i < 4; ++i) {
        const ViewSetting v = ViewOfIndex(i);
        EXPECT_EQ(ViewIndexOf(v.displayType, v.signal), i);
    }
    EXPECT_EQ(ViewOfIndex(2).displayType, 2);
    EXPECT_EQ(ViewOfIndex(3).displayType, 2);
    // Command ids do not follow the macro numbers: 1072 is macro 8 while the higher 1075 is macro
    // 5. An offset from the first id would therefore be wrong. 0 means that the command is no
    // macro, as for 1078.
    EXPECT_EQ(MacroOfCommand(1059), 1);
    EXPECT_EQ(MacroOfCommand(1075), 5);
    EXPECT_EQ(MacroOfCommand(1072), 8);
    EXPECT_EQ(MacroOfCommand(1077), 9);
    EXPECT_EQ(MacroOfCommand(1085), 16);
    EXPECT_EQ(MacroOfCommand(1078), 0);
}

// The engine's members and events against a recording fldigi.
struct EngineOnPeer
{
    // The peer is declared before the engine, so it is built first and destroyed last, and the
    // engine never outlives the server it talks to.
    XmlRpcPeer peer;
    MmvariEngine engine;
    EngineOnPeer()
    {
        // A test then needs to script only the replies it depends on.
        peer.faultUnknown = false;
        peer.values[QStringLiteral("fldigi.name")] = "fldigi";
        peer.values[QStringLiteral("modem.get_names")] = ArrayOf(FldigiModems);
        engine.setEndpoint(QStringLiteral("127.0.0.1"), peer.serverPort());
        engine.timeoutMs = 1000;
    }
    bool settled()
    {
        // Waiting this way keeps the event loop running, which the asynchronous calls need. The
        // limit is well above the engine's own timeout, so a call left unanswered can expire
        // first, and an engine that never gets idle fails the test instead of hanging it.
        return QTest::qWaitFor([this] { return engine.idle(); }, 10000);
    }
    bool polled()
    {
        engine.poll();
        return settled();
    }
    // One poll that fldigi leaves unanswered.
    bool polledInSilence()
    {
        // The timeout is shortened so that the silence costs little time. Both settings are put
        // back before returning, so the next poll is answered normally.
        peer.silent = true;
        engine.timeoutMs = 300;
        const bool ok = polled();
        peer.silent = false;
        engine.timeoutMs = 1000;
        return ok;
    }
};

TEST(MmvariEngine, MembersMapToFldigiMethods)
{
    EngineOnPeer f;
    QSignalSpy modes(&f.engine, &MmvariEngine::modesKnown);
    QSignalSpy traces(&f.engine, &MmvariEngine::trace);
    f.engine.setRunning(true);
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(modes.size(), 1);
    // The calls made on starting are dropped here, after the engine has settled, so that the
    // recorded calls line up with the expected list from index 0.
    f.peer.calls.clear();
    f.engine.setModem(QStringLiteral("BPSK"), 62.5);
    f.engine.setModem(QStringLiteral("BPSK"), 15.625); // fldigi lacks it
    f.engine.setTransmitCarrier(1500);
    f.engine.setReceiveCarrier(1750);
    f.engine.setAfc(true);
    f.engine.setNet(true);
    // The carriage return splits the text into three calls: "CQ" as text, the line end as bytes,
    // then "DE" as text.
    f.engine.queueText(QStringLiteral("CQ\rDE"));
    f.engine.clearQueue();
    // In receive a return to receive hands fldigi nothing.
    f.engine.requestReceive();
    f.engine.setTransmit(true);
    // The same request now does reach fldigi, as "^r" in the text. No poll has reported a
    // transmission yet, so the engine's own request to transmit is enough to count.
    f.engine.requestReceive();
    f.engine.setTransmit(false);
    ASSERT_TRUE(f.settled());
    struct Row
    {
        const char *method;
        const char *param;
    };
    // The order is part of the check. Both carriers go to the same fldigi method, and NET is the
    // reverse of fldigi's lock, so setting NET on sends lock 0. The speed fldigi lacks leaves no
    // call between the modem and the first carrier.
    const QList<Row> expected{{"modem.set_by_name", "BPSK63"},
                              {"modem.set_carrier", "<i4>1500</i4>"},
                              {"modem.set_carrier", "<i4>1750</i4>"},
                              {"main.set_afc", "<boolean>1</boolean>"},
                              {"main.set_lock", "<boolean>0</boolean>"},
                              {"text.add_tx", "CQ"},
                              {"text.add_tx_bytes", "<base64>Cg==</base64>"},
                              {"text.add_tx", "DE"},
                              {"text.clear_tx", nullptr},
                              {"main.tx", nullptr},
                              {"text.add_tx", "^r"},
                              {"main.abort", nullptr},
                              // whether fldigi still transmits (it is told receive then)
                              {"main.get_trx_status", nullptr}};
    // The sizes must agree before the loop, which indexes both lists together.
    ASSERT_EQ(f.peer.calls.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(f.peer.calls[i].method, QString::fromLatin1(expected[i].method)) << i;
        // A null parameter in the table means that only the method is compared. Otherwise the
        // expected text need only occur within the recorded parameter.
        if (expected[i].param) {
            EXPECT_TRUE(
                f.peer.calls[i].params.value(0).contains(QString::fromLatin1(expected[i].param)))
                << i << " " << f.peer.calls[i].params.value(0).toStdString();
        }
    }
    QStringList traced;
    for (const QList<QVariant> &t : traces)
        traced << t.at(0).toString();
    // The refused speed leaves its mark in the trace alone, exactly once.
    EXPECT_TRUE(traced.filter(QStringLiteral("15.625")).size() == 1)
        << traced.join('|').toStdString();
    EXPECT_TRUE(traced.contains(QStringLiteral("fldigi receives already: no return to receive")))
        << traced.join('|').toStdString();
}

TEST(MmvariEngine, PollRaisesTheEventsOnChanges)
{
    EngineOnPeer f;
    f.peer.values[QStringLiteral("main.get_trx_status")] = "tx";
    // Four characters, the last a control code. It counts among those expected below, so the
    // engine passes it on and leaves hiding it to others.
    f.peer.values[QStringLiteral("rx.get_data")] =
        "<base64>" + QByteArray("QA1\x01").toBase64() + "</base64>";
    // Nothing is echoed from transmission, so the characters counted below all come from the
    // receive side.
    f.peer.values[QStringLiteral("tx.get_data")] = "<base64></base64>";
    f.peer.values[QStringLiteral("modem.get_name")] = "BPSK63";
    f.peer.values[QStringLiteral("modem.get_carrier")] = "<i4>1234</i4>";
    f.peer.values[QStringLiteral("main.get_lock")] = "<i4>1</i4>";
    f.peer.values[QStringLiteral("main.get_status1")] = "s/n 17 dB";
    QSignalSpy state(&f.engine, &MmvariEngine::transmitState);
    QSignalSpy speed(&f.engine, &MmvariEngine::speedReported);
    QSignalSpy mode(&f.engine, &MmvariEngine::modeReported);
    QSignalSpy rx(&f.engine, &MmvariEngine::receiveCarrierReported);
    QSignalSpy net(&f.engine, &MmvariEngine::netReported);
    QSignalSpy chars(&f.engine, &MmvariEngine::characterReceived);
    QSignalSpy sn(&f.engine, &MmvariEngine::signalToNoise);
    f.engine.setRunning(true);
    ASSERT_TRUE(f.settled());
    f.engine.poll();
    ASSERT_TRUE(f.settled());
    f.engine.poll(); // nothing changed: no second events
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(state.size(), 1);
    EXPECT_EQ(state[0][0].toInt(), 1);
    ASSERT_EQ(speed.size(), 1);
    // The first argument is the channel; the speed follows it. The one modem name BPSK63 is split
    // into a speed event of 62.5 and a mode event of BPSK.
    EXPECT_EQ(speed[0][1].toDouble(), 62.5);
    EXPECT_EQ(mode[0][0].toString(), QStringLiteral("BPSK"));
    EXPECT_EQ(rx[0][1].toInt(), 1234);
    ASSERT_EQ(net.size(), 1);
    EXPECT_FALSE(net[0][0].toBool()) << "locked carrier: NET off";
    // Received text is not compared with the previous poll as the states are: the same answer
    // again is new text, so four characters in two polls make eight events.
    EXPECT_EQ(chars.size(), 8) << "each character, twice polled";
    EXPECT_EQ(sn[0][0].toInt(), 17);
}

TEST(MmvariEngine, ACarrierReportedTooLargeRaisesNothing)
{
    EngineOnPeer f;
    f.peer.values[QStringLiteral("main.get_trx_status")] = "rx";
    f.peer.values[QStringLiteral("modem.get_name")] = "BPSK31";
    QSignalSpy rx(&f.engine, &MmvariEngine::receiveCarrierReported);
    QSignalSpy tx(&f.engine, &MmvariEngine::transmitCarrierReported);
    f.engine.setRunning(true);
    ASSERT_TRUE(f.settled());
    // The first two values lie outside the 32-bit range, one on each side. The valid one comes
    // last to show that the engine still reports carriers after ignoring them.
    for (const char *value : {"<double>1e12</double>", "<double>-3e10</double>", "<i4>1500</i4>"}) {
        SCOPED_TRACE(value);
        f.peer.values[QStringLiteral("modem.get_carrier")] = value;
        f.engine.poll();
        ASSERT_TRUE(f.settled());
    }
    ASSERT_EQ(rx.size(), 1) << "only the carrier that fits";
    EXPECT_EQ(rx[0][1].toInt(), 1500);
    // In receive, a single carrier answer raises both the receive and the transmit event; the
    // transmit one has no channel argument before the frequency.
    ASSERT_EQ(tx.size(), 1);
    EXPECT_EQ(tx[0][0].toInt(), 1500);
}

// fldigi's quality is a percentage: one beyond it shows as full or none.
TEST(MmvariEngine, AQualityBeyondThePercentageShowsAtItsEnd)
{
    EngineOnPeer f;
    f.peer.values[QStringLiteral("main.get_trx_status")] = "rx";
    f.peer.values[QStringLiteral("modem.get_name")] = "BPSK31";
    QSignalSpy quality(&f.engine, &MmvariEngine::qualityReported);
    f.engine.setRunning(true);
    ASSERT_TRUE(f.settled());
    // 250 fits an integer easily but still shows as 100, so the limit is the percentage and not
    // just the number type. Neighbouring rows show different numbers, so the test holds even if
    // equal values in a row were reported once.
    const struct
    {
        const char *value;
        int shown;
    } rows[] = {{"<double>42.4</double>", 42},
                {"<double>1e12</double>", 100},
                {"<double>-1e12</double>", 0},
                {"<double>250</double>", 100}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value);
        // Cleared for each row, so that the last event read below belongs to this value and not to
        // the one before.
        quality.clear();
        f.peer.values[QStringLiteral("modem.get_quality")] = row.value;
        f.engine.poll();
        ASSERT_TRUE(f.settled());
        ASSERT_FALSE(quality.isEmpty());
        EXPECT_EQ(quality.last()[0].toInt(), row.shown);
    }
}

TEST(MmvariEngine, FldigiGoneWhileTransmittingEndsTheTransmission)
{
    EngineOnPeer f;
    f.peer.values[QStringLiteral("main.get_trx_status")] = "tx";
    QSignalSpy state(&f.engine, &MmvariEngine::transmitState);
    f.engine.setRunning(true);
    ASSERT_TRUE(f.settled());
    f.engine.poll();
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(state.size(), 1);

    f.peer.close(); // fldigi killed while sending
    f.engine.timeoutMs = 300;
    // The first poll without fldigi has to end the transmission, and the second must not announce
    // receive again.
    for (int i = 0; i < 2; ++i) {
        f.engine.poll();
        ASSERT_TRUE(f.settled());
    }
    ASSERT_EQ(state.size(), 2) << "receive said once";
    EXPECT_EQ(state[1][0].toInt(), 0);
}

TEST(MmvariEngine, FldigiBackFromASilenceIsHeldToReceiveUntilItSaysSo)
{
    EngineOnPeer f;
    const QString trx = QStringLiteral("main.get_trx_status");
    f.peer.values[trx] = "tx";
    QSignalSpy state(&f.engine, &MmvariEngine::transmitState);
    f.engine.setRunning(true);
    ASSERT_TRUE(f.settled());
    const auto polled = [&f] { return f.polled(); };
    const auto silence = [&f] { return f.polledInSilence(); };
    ASSERT_TRUE(polled());
    ASSERT_EQ(state.size(), 1);

    // Back from a silence and still transmitting through its cut-offs (a
    // busy fldigi): the radio is not keyed again.
    ASSERT_TRUE(silence());
    // The silence itself produces the receive event, although fldigi last said that it was
    // transmitting.
    ASSERT_EQ(state.size(), 2);
    EXPECT_EQ(state[1][0].toInt(), 0);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(polled());
    EXPECT_EQ(state.size(), 2) << "fldigi's left-over transmission is not followed";
    // Two polls that still answer "tx" must bring repeated cut-offs, not a single one. The count
    // is a lower bound, so further aborts do no harm.
    EXPECT_GE(f.peer.callsOf(QStringLiteral("main.abort")).size(), 2) << "cut off again";
    // Once it says receive, its next transmission is followed again.
    f.peer.values[trx] = "rx";
    // This poll is what releases the hold. It raises no event, as receive was already announced,
    // so the count goes from 2 to 3 with the next transmission alone.
    ASSERT_TRUE(polled());
    f.peer.values[trx] = "tx";
    ASSERT_TRUE(polled());
    ASSERT_EQ(state.size(), 3);
    EXPECT_EQ(state[2][0].toInt(), 1);

    // Held again, the operator's own transmit is followed at once.
    ASSERT_TRUE(silence());
    ASSERT_TRUE(polled());
    // The fourth event is the receive of the second silence; the poll after it, still answering
    // "tx", added none.
    ASSERT_EQ(state.size(), 4);
    // Asking to transmit lifts the hold even though fldigi never said receive in between, so the
    // next poll reports state 1.
    f.engine.setTransmit(true);
    ASSERT_TRUE(polled());
    ASSERT_EQ(state.size(), 5);
    EXPECT_EQ(state[4][0].toInt(), 1);
}

TEST(MmvariEngine, FldigiSilentBeforeItReportsTheAskedTransmissionIsCutOffOnItsReturn)
{
    EngineOnPeer f;
    const QString trx = QStringLiteral("main.get_trx_status");
    f.peer.values[trx] = "rx";
    QSignalSpy state(&f.engine, &MmvariEngine::transmitState);
    f.engine.setRunning(true);
    ASSERT_TRUE(f.settled());
    const auto polled = [&f] { return f.polled(); };
    ASSERT_TRUE(polled());
    // fldigi takes the transmit and stops answering before a poll sees it.
    f.engine.setTransmit(true);
    ASSERT_TRUE(f.settled());
    // Set after the transmit call has settled, so no poll has yet seen "tx" when the silence
    // begins. The engine knows of the transmission only from its own request.
    f.peer.values[trx] = "tx";
    ASSERT_TRUE(f.polledInSilence());
    // Back and transmitting with nobody at it: cut off, the radio not keyed.
    ASSERT_TRUE(polled());
    ASSERT_TRUE(polled());
    // Receive may be announced here or not; what must not appear is a transmit state. Hence the
    // loop over the values instead of a count.
    for (const QList<QVariant> &s : state)
        EXPECT_EQ(s[0].toInt(), 0);
    EXPECT_GE(f.peer.callsOf(QStringLiteral("main.abort")).size(), 1);
    // A transmission the operator asks for and fldigi reports is his.
    f.peer.values[trx] = "rx";
    // The receive answer has to be polled first, so that the new transmission starts from a known
    // state and is not taken for the one left over.
    ASSERT_TRUE(polled());
    f.engine.setTransmit(true);
    f.peer.values[trx] = "tx";
    ASSERT_TRUE(polled());
    ASSERT_FALSE(state.isEmpty());
    EXPECT_EQ(state.last()[0].toInt(), 1);
}

TEST(MmvariEngine, SilentFaultyOrMissingFldigi)
{
    {
        EngineOnPeer f;
        f.peer.silent = true;
        QSignalSpy presence(&f.engine, &MmvariEngine::presenceChanged);
        f.engine.timeoutMs = 300;
        f.engine.setRunning(true);
        ASSERT_TRUE(f.settled());
        // The peer accepts calls but never answers, so absence is found by the timeout, and it is
        // announced once.
        ASSERT_EQ(presence.size(), 1);
        EXPECT_FALSE(presence[0][0].toBool());
    }
    {
        // A refused transmit switch is reported as refused.
        EngineOnPeer f;
        f.peer.replies[QStringLiteral("main.tx")] = "not xml at all";
        f.engine.setRunning(true);
        // The empty optional tells "never called back" apart from "called back with false", and
        // both are checked below. The callback writes to this local by reference, so the engine
        // must settle before the block ends.
        std::optional<bool> accepted;
        f.engine.setTransmit(true, [&](bool ok) { accepted = ok; });
        ASSERT_TRUE(f.settled());
        ASSERT_TRUE(accepted);
        EXPECT_FALSE(*accepted);
    }
    {
        // Nobody listening: absent, and the modes stay unknown.
        EngineOnPeer f;
        const velorin::testing::RefusedPort silent;
        // Replaces the peer's endpoint before the engine starts, so that its very first call meets
        // the refused port.
        f.engine.setEndpoint(QStringLiteral("127.0.0.1"), silent.port());
        QSignalSpy presence(&f.engine, &MmvariEngine::presenceChanged);
        f.engine.setRunning(true);
        // A modem asked for while the list of names is unknown must not keep the engine from
        // becoming idle.
        f.engine.setModem(QStringLiteral("BPSK"), 31.25);
        ASSERT_TRUE(f.settled());
        ASSERT_EQ(presence.size(), 1);
        EXPECT_FALSE(presence[0][0].toBool());
        EXPECT_TRUE(f.engine.fldigiModems().isEmpty());
    }
    {
        // Not running: nothing is sent.
        EngineOnPeer f;
        // The engine was never started in this block, so the text must neither reach the peer nor
        // leave the engine busy.
        f.engine.queueText(QStringLiteral("CQ"));
        ASSERT_TRUE(f.settled());
        EXPECT_TRUE(f.peer.calls.isEmpty());
    }
}

} // namespace
} // namespace velorin::modes::psk
