/*
 * Runs an MmttyLink against XmlRpcPeer, which plays fldigi on a local port and records the calls
 * it gets. A test sets the answers in the peer, acts through post() or poll(), waits in settle()
 * until the link is idle, and then compares the recorded calls, the notifications and the link's
 * own fields. Linking makes calls of its own, so tests that count calls link first and clear the
 * record. LinkOnPeer holds the wiring they share.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "main/modes/digital/mmttylink.h"
#include "testsupport/xmlrpcpeer.h"

namespace velorin::modes {
namespace {

// The link's services as a test sets them; an unset one cannot start fldigi,
// says nothing and hands every notification on.
struct TestMmttyServices final : MmttyLink::Services
{
    // The hooks sit in a nested struct because a data member cannot share its name with a method
    // of the same class.
    struct
    {
        std::function<void(std::function<void(bool started)> done)> startEngine;
        std::function<void(const QString &text)> message;
        std::function<bool()> handsOn;
    } on;
    void startEngine(std::function<void(bool started)> done) override
    {
        // The failing answer comes from inside the call, so the link sees `done` run before
        // startEngine() has returned; a hook may also keep `done` and call it later.
        if (on.startEngine)
            on.startEngine(std::move(done));
        else
            done(false);
    }
    void message(const QString &text) override
    {
        if (on.message)
            on.message(text);
    }
    bool handsOn() override { return !on.handsOn || on.handsOn(); }
};

using testing::XmlRpcPeer;

// The bytes as an XML-RPC base64 value: "RYRY" becomes <base64>UllSWQ==</base64>. Line ends need
// this form, since an XML parser turns a bare CR LF into a single LF.
QString Base64Of(const QByteArray &bytes)
{
    return QStringLiteral("<base64>") + QString::fromLatin1(bytes.toBase64()) +
           QStringLiteral("</base64>");
}

// A link on a recording fldigi that answers its name, with the
// notifications it raises kept in order.
struct LinkOnPeer
{
    // Declared before the link and so destroyed after it: the port stays served while the link
    // goes away.
    XmlRpcPeer peer;
    std::unique_ptr<MmttyLink> link;
    QList<QPair<int, qint32>> notes;
    // Gets one entry for each Character note, not for each note, so it lines up with characters().
    // A test that compares both after a second poll has to clear `notes` and `states` together.
    QList<qint32> states; // transmit state at each character
    QStringList messages;
    bool handsOn = true;
    int starts = 0;
    std::function<void(std::function<void(bool)>)> starter;

    explicit LinkOnPeer(bool answering = true)
    {
        peer.faultUnknown = false;
        // Without this value the peer still listens, but the link does not take it for fldigi. A
        // test can set it later to let fldigi come up.
        if (answering)
            peer.values[QStringLiteral("fldigi.name")] = "fldigi";
        auto s = std::make_unique<TestMmttyServices>();
        s->on.handsOn = [this] { return handsOn; };
        s->on.message = [this](const QString &t) { messages << t; };
        s->on.startEngine = [this](std::function<void(bool)> done) {
            // Counted before the starter runs, so a start that fails is counted too. With no
            // starter set the start fails at once.
            ++starts;
            if (starter)
                starter(std::move(done));
            else
                done(false);
        };
        link = std::make_unique<MmttyLink>(std::move(s));
        link->setEndpoint(QStringLiteral("127.0.0.1"), peer.serverPort());
        // Tests poll back to back and expect each poll to ask fldigi again, which a spacing above
        // zero could hold up.
        link->pollSpacingMs = 0;
        QObject::connect(link.get(), &MmttyLink::notification, link.get(),
                         [this](int kind, qint32 value) {
                             // The transmit state is read inside the handler, at the moment the
                             // character is raised. That is what lets a test prove the order of
                             // text and state changes rather than only the final state.
                             notes.append({kind, value});
                             if (kind == MmttyNote::Character)
                                 states << link->transmitState;
                         });
    }

    // Runs the event loop while it waits, so answers and notifications arrive during the call.
    // False means the link was still busy after `ms` milliseconds.
    bool settle(int ms = 10000)
    {
        return QTest::qWaitFor([this] { return link->idle(); }, ms);
    }
    // Starts the link only from Closed, so a test may call StartMMTTY() itself and do something
    // before the answer. It also waits for idle after Linked, so that the calls made on opening
    // are on record before the caller clears them.
    bool linked()
    {
        if (link->state() == MmttyLink::State::Closed)
            link->StartMMTTY();
        return QTest::qWaitFor([this] { return link->state() == MmttyLink::State::Linked; },
                               10000) &&
               settle();
    }
    // Echo and received text come out mixed, in the order they were raised; `states` tells them
    // apart.
    QString characters() const
    {
        QString out;
        for (const auto &[kind, value] : notes)
            if (kind == MmttyNote::Character)
                out += QChar(value);
        return out;
    }
};

TEST(MmttyLink, OpeningAsksFldigiAndSelectsRtty)
{
    LinkOnPeer f;
    f.link->StartMMTTY();
    // AFC's bit is set and NET's is missing, yet both calls below carry 1: AFC goes out as it
    // stands, while fldigi's lock is the opposite of NET.
    f.link->post(MmttyKind::Switches, MmttySwitch::Afc | MmttySwitch::Loaded);
    ASSERT_TRUE(f.linked());
    EXPECT_EQ(f.starts, 0) << "fldigi answered: nothing is started";
    // ASSERT rather than EXPECT, because the next line indexes the list: an EXPECT would report
    // the failure and then read past the end.
    ASSERT_GE(f.peer.calls.size(), 2);
    EXPECT_EQ(f.peer.calls[0].method, QStringLiteral("fldigi.name"));
    ASSERT_EQ(f.peer.callsOf(QStringLiteral("modem.set_by_name")).size(), 1);
    EXPECT_EQ(f.peer.callsOf(QStringLiteral("modem.set_by_name"))[0].params,
              QStringList{QStringLiteral("RTTY")});
    // The word posted before fldigi answered reaches it once linked.
    ASSERT_EQ(f.peer.callsOf(QStringLiteral("main.set_afc")).size(), 1);
    ASSERT_EQ(f.peer.callsOf(QStringLiteral("main.set_lock")).size(), 1);
    EXPECT_EQ(f.peer.callsOf(QStringLiteral("main.set_afc"))[0].params,
              QStringList{QStringLiteral("<boolean>1</boolean>")});
    EXPECT_EQ(f.peer.callsOf(QStringLiteral("main.set_lock"))[0].params,
              QStringList{QStringLiteral("<boolean>1</boolean>")})
        << "NET off is fldigi's lock on";
}

TEST(MmttyLink, TransmitTextReachesFldigiAsItTakesIt)
{
    LinkOnPeer f;
    ASSERT_TRUE(f.linked());
    struct Case
    {
        const char *what;
        QByteArray posted;
        QByteArray handed;
        bool asBytes; // some of it went as base64
    };
    const Case cases[] = {
        {"plain text", "CQ CQ DE QA1BC", "CQ CQ DE QA1BC", false},
        {"CR LF is one new line, sent as bytes", "K\r\nDE", "K\nDE", true},
        {"a lone line feed too", "A\nB", "A\nB", true},
        {"control bytes as base64", "A\bB", "A\bB", true},
        {"8-bit characters as base64", "\xE9", "\xE9", true},
        {"the engine's own controls go nowhere", "#[]_~^", "", false},
        {"XML's own characters", "<&>", "&lt;&amp;&gt;", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the calls of linking and of the row before, so the counts below belong to this row
        // alone.
        f.peer.calls.clear();
        // One post for each byte, widened through unsigned char. Where plain char is signed,
        // "\xE9" would otherwise arrive as -23 instead of 233.
        for (const char ch : c.posted)
            f.link->post(MmttyKind::Character, static_cast<unsigned char>(ch));
        ASSERT_TRUE(f.settle());
        // The last row expects the escaped form, so plain text is compared as it stood in the
        // request, not as fldigi would read it.
        EXPECT_EQ(f.peer.handedText(), c.handed);
        EXPECT_EQ(!f.peer.callsOf(QStringLiteral("text.add_tx_bytes")).isEmpty(), c.asBytes);
        // The two text methods make up all the calls, so nothing else went out. For the row of
        // engine controls this reads 0 = 0 + 0: dropped characters cause no request at all.
        EXPECT_EQ(f.peer.calls.size(),
                  f.peer.callsOf(QStringLiteral("text.add_tx")).size() +
                      f.peer.callsOf(QStringLiteral("text.add_tx_bytes")).size());
    }
}

TEST(MmttyLink, MessageKindsMapToFldigiMethods)
{
    LinkOnPeer f;
    ASSERT_TRUE(f.linked());
    struct Case
    {
        const char *what;
        QList<QPair<int, qint32>> posts;
        QStringList methods;
        QStringList params; // of the last call
    };
    // Squelch is scaled from 1024 steps to fldigi's hundred: 512 / 1024 x 100 = 50. The last row
    // lists kinds that must be accepted and cause no call.
    const QList<Case> cases = {
        {"transmit", {{MmttyKind::Receive, MmttyReceive::Transmit}}, {"main.tx"}, {}},
        {"receive after the buffer",
         {{MmttyKind::Receive, MmttyReceive::AfterBuffer}},
         {"text.add_tx"},
         {"^r"}},
        // Then asked whether fldigi still transmits (it is told receive then).
        {"receive at once",
         {{MmttyKind::Receive, MmttyReceive::Now}},
         {"main.abort", "text.clear_tx", "main.get_trx_status"},
         {}},
        {"squelch level 512 of 1024",
         {{MmttyKind::SquelchLevel, 512}},
         {"main.set_squelch_level"},
         {"<double>50.000000</double>"}},
        {"no method for the rest",
         {{MmttyKind::Handle, 1},
          {MmttyKind::Close, 0},
          {MmttyKind::BarCommand, 0},
          {MmttyKind::Figures, '1'},
          {MmttyKind::Notch, 2210},
          {MmttyKind::Profile, 0x50002}},
         {},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        f.peer.calls.clear();
        for (const auto &[kind, value] : c.posts)
            f.link->post(kind, value);
        ASSERT_TRUE(f.settle());
        QStringList methods;
        for (const auto &call : f.peer.calls)
            methods << call.method;
        // Compares the whole list, so an extra call or a different order fails as well as a
        // missing one; for "receive at once" the abort must come before the buffer is cleared.
        EXPECT_EQ(methods, c.methods);
        // Empty params mean "not checked", not "none sent". The second test keeps last() off an
        // empty list, since the EXPECT above does not stop the test.
        if (!c.params.isEmpty() && !f.peer.calls.isEmpty())
            EXPECT_EQ(f.peer.calls.last().params, c.params);
    }
}

TEST(MmttyLink, SwitchWordSendsTheChangedSwitchesAsBooleans)
{
    LinkOnPeer f;
    ASSERT_TRUE(f.linked());
    // This word is the baseline. Without it the next one would be the first and would send all
    // four switches, changed or not.
    f.link->post(MmttyKind::Switches, MmttySwitch::Loaded); // all four told once
    ASSERT_TRUE(f.settle());
    f.peer.calls.clear();
    f.link->post(MmttyKind::Switches,
                 MmttySwitch::Loaded | MmttySwitch::Squelch | MmttySwitch::Net | MmttySwitch::Atc);
    ASSERT_TRUE(f.settle());
    ASSERT_EQ(f.peer.calls.size(), 2) << "ATC has no method; only SQ and NET changed";
    EXPECT_EQ(f.peer.calls[0].method, QStringLiteral("main.set_squelch"));
    EXPECT_EQ(f.peer.calls[0].params, QStringList{QStringLiteral("<boolean>1</boolean>")});
    EXPECT_EQ(f.peer.calls[1].method, QStringLiteral("main.set_lock"));
    EXPECT_EQ(f.peer.calls[1].params, QStringList{QStringLiteral("<boolean>0</boolean>")});
}

TEST(MmttyLink, PollRaisesCharactersEchoStateLevelsAndSwitches)
{
    LinkOnPeer f;
    ASSERT_TRUE(f.linked());
    // Nine characters are handed over, the blank included; the counts further down start from this
    // number.
    for (const char c : QByteArray("RYRY TEST"))
        f.link->post(MmttyKind::Character, c);
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.link->transmitBufferCount(), 9);
    f.peer.values[QStringLiteral("main.get_trx_status")] = "tx";
    // Only the first four of the nine characters are echoed, which leaves 9 - 4 = 5 in the buffer
    // count.
    f.peer.values[QStringLiteral("tx.get_data")] = Base64Of("RYRY").toLatin1();
    f.peer.values[QStringLiteral("rx.get_data")] = "<base64></base64>";
    f.peer.values[QStringLiteral("modem.get_quality")] = "<double>50.000000</double>";
    f.peer.values[QStringLiteral("main.get_squelch_level")] = "<double>25.000000</double>";
    // fldigi answers its boolean getters with an i4.
    f.peer.values[QStringLiteral("main.get_afc")] = "<i4>1</i4>";
    f.peer.values[QStringLiteral("main.get_squelch")] = "<i4>0</i4>";
    f.peer.values[QStringLiteral("main.get_reverse")] = "<i4>1</i4>";
    f.peer.values[QStringLiteral("main.get_lock")] = "<i4>0</i4>";
    f.link->poll();
    ASSERT_TRUE(f.settle());
    // value(0) gives a default pair on an empty list, so a missing notification fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(f.notes.value(0), qMakePair(MmttyNote::TransmitState, qint32(1)));
    EXPECT_EQ(f.characters(), QStringLiteral("RYRY"));
    EXPECT_EQ(f.states, (QList<qint32>{1, 1, 1, 1})) << "echo comes while transmitting";
    EXPECT_EQ(f.link->transmitBufferCount(), 5) << "handed less echoed";
    // Two levels share one number, each scaled from 100 to 1024: squelch 25 becomes 256 in the
    // upper half, quality 50 becomes 512 in the lower.
    EXPECT_EQ(f.link->levels, (256 << 16) | 512);
    EXPECT_TRUE(f.link->newFrame);
    // Squelch is answered with 0 and stays out. Lock is answered with 0 too, but that means NET
    // on, so its bit is in.
    EXPECT_EQ(f.link->reportedSwitches, MmttySwitch::Afc | MmttySwitch::Reverse | MmttySwitch::Net);

    // Back in receive: the rest of the echo, then the state, then what came in.
    f.notes.clear();
    f.states.clear();
    f.peer.values[QStringLiteral("main.get_trx_status")] = "rx";
    f.peer.values[QStringLiteral("tx.get_data")] = Base64Of(" TEST\r\n").toLatin1();
    f.peer.values[QStringLiteral("rx.get_data")] = Base64Of("QA1BC\r\n").toLatin1();
    f.link->poll();
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.characters(), QStringLiteral(" TEST\r\nQA1BC\r\n"));
    // Seven echoed characters, " TEST" with its CR LF, still count as transmitted although fldigi
    // already reports "rx"; the seven of "QA1BC" with CR LF follow in receive.
    EXPECT_EQ(f.states, (QList<qint32>{1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(f.notes.contains(qMakePair(MmttyNote::TransmitState, qint32(0))));
    // Five characters were left and seven came back as echo; the count must end at 0 and not at
    // -2.
    EXPECT_EQ(f.link->transmitBufferCount(), 0);
}

TEST(MmttyLink, NotificationsReachOnlyTheOpenRttyWindow)
{
    LinkOnPeer f;
    ASSERT_TRUE(f.linked());
    // Switched off only after linking: the hook reads this member on every call, so the link has
    // to ask again when a notification is due and cannot rely on an earlier yes.
    f.handsOn = false;
    f.peer.values[QStringLiteral("main.get_trx_status")] = "rx";
    f.peer.values[QStringLiteral("rx.get_data")] = Base64Of("CQ").toLatin1();
    f.link->poll();
    ASSERT_TRUE(f.settle());
    EXPECT_TRUE(f.notes.isEmpty());
}

TEST(MmttyLink, BadAnswersRaiseNothing)
{
    LinkOnPeer f;
    ASSERT_TRUE(f.linked());
    // In turn: a page that is no XML-RPC, an answer broken off inside its value, a fault, invalid
    // base64, and 300 KB of one letter. One link takes them all, so each also has to leave it able
    // to go on polling.
    const QList<QByteArray> bodies = {
        "<html><body>not fldigi</body></html>",
        "CUT<?xml version=\"1.0\"?><methodResponse><params><param><value><base64>QUJD",
        "<?xml version=\"1.0\"?><methodResponse><fault><value><struct></struct></value></fault>"
        "</methodResponse>",
        XmlRpcPeer::Value("<base64>!!not base64!!</base64>"),
        QByteArray(300 * 1024, 'x'),
    };
    for (const QByteArray &body : bodies) {
        // Cut to 40 bytes, or a failure on the last body would print all 300 KB.
        SCOPED_TRACE(body.left(40).toStdString());
        f.notes.clear();
        f.peer.values[QStringLiteral("main.get_trx_status")] = "rx";
        // These are whole response bodies and go into `replies`; `values` takes a single value.
        // The status keeps a proper answer, so only the two text getters are under test.
        f.peer.replies[QStringLiteral("rx.get_data")] = body;
        f.peer.replies[QStringLiteral("tx.get_data")] = body;
        f.link->poll();
        ASSERT_TRUE(f.settle());
        EXPECT_TRUE(f.characters().isEmpty());
    }
}

TEST(MmttyLink, ACarrierReportedTooLargeKeepsTheCarrier)
{
    LinkOnPeer f;
    ASSERT_TRUE(f.linked());
    f.peer.values[QStringLiteral("main.get_trx_status")] = "rx";
    // The order of the rows matters: the first sets 1700, and the next two, both beyond what a
    // qint32 holds, must leave it standing. The last shows that a fraction is dropped, not
    // rounded: 2125.9 gives 2125.
    const struct
    {
        const char *value;
        qint32 carrier;
    } rows[] = {{"<i4>1700</i4>", 1700},
                {"<double>1e12</double>", 1700},
                {"<double>-3e10</double>", 1700},
                {"<double>2125.9</double>", 2125}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value);
        f.peer.values[QStringLiteral("modem.get_carrier")] = row.value;
        f.link->poll();
        ASSERT_TRUE(f.settle());
        EXPECT_EQ(f.link->carrierHz, row.carrier);
    }
}

TEST(MmttyLink, AbsentFldigiIsStartedAndASilentOneIsReported)
{
    {
        SCOPED_TRACE("cannot be started");
        LinkOnPeer f(false);
        f.link->StartMMTTY();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.messages.isEmpty(); }, 10000));
        EXPECT_EQ(f.messages, QStringList{QStringLiteral("fldigi does not answer on 127.0.0.1:%1. "
                                                         "Unable to start fldigi engine, check "
                                                         "path in Station settings.")
                                              .arg(f.peer.serverPort())});
        EXPECT_EQ(f.link->state(), MmttyLink::State::Silent);
        EXPECT_FALSE(f.link->ownsEngine());
    }
    {
        SCOPED_TRACE("started, comes up later");
        LinkOnPeer f(false);
        // Keeps the time between two questions short, so that the answer appearing 100 ms after
        // the start is found quickly.
        f.link->startAskMs = 20;
        QList<bool> presence;
        QObject::connect(f.link.get(), &MmttyLink::presenceChanged, f.link.get(),
                         [&presence](bool present) { presence << present; });
        f.starter = [&f, &presence](std::function<void(bool)> done) {
            // The silence is told before the start, not after its wait.
            EXPECT_EQ(presence, QList<bool>{false});
            // Reports only that the program was started. fldigi.name stays unset until the timer
            // fires, so the link has to keep asking in between.
            done(true);
            QTimer::singleShot(100,
                               [&f] { f.peer.values[QStringLiteral("fldigi.name")] = "fldigi"; });
        };
        f.link->StartMMTTY();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return f.link->state() == MmttyLink::State::Linked; }, 10000));
        // The link asks more than once while it waits, but must not start fldigi again for each
        // silence.
        EXPECT_EQ(f.starts, 1);
        EXPECT_TRUE(f.messages.isEmpty());
        EXPECT_EQ(presence, (QList<bool>{false, true}));
        // The fldigi started here ends with the link.
        ASSERT_TRUE(f.link->ownsEngine());
        f.link->StopMMTTY();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !f.peer.callsOf(QStringLiteral("fldigi.terminate")).isEmpty(); }, 10000));
    }
    {
        SCOPED_TRACE("found running: stays");
        LinkOnPeer f;
        ASSERT_TRUE(f.linked());
        EXPECT_FALSE(f.link->ownsEngine());
        f.link->StopMMTTY();
        // Opening again after the stop gives a terminate call time to arrive; straight after
        // StopMMTTY() its absence would prove nothing.
        f.link->StartMMTTY();
        ASSERT_TRUE(f.linked());
        EXPECT_TRUE(f.peer.callsOf(QStringLiteral("fldigi.terminate")).isEmpty());
        EXPECT_EQ(f.starts, 0);
    }
    {
        SCOPED_TRACE("started, never answers");
        LinkOnPeer f(false);
        f.link->startAskMs = 20;
        // Bounds the wait for a started fldigi. The message then points to the port, where a start
        // that failed points to the path.
        f.link->startWaitMs = 200;
        f.starter = [](std::function<void(bool)> done) { done(true); };
        f.link->StartMMTTY();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.messages.isEmpty(); }, 10000));
        EXPECT_EQ(f.messages.first(),
                  QStringLiteral("fldigi does not answer on 127.0.0.1:%1 since it was started: "
                                 "check its XML-RPC port in Station settings.")
                      .arg(f.peer.serverPort()));
    }
}

TEST(MmttyLink, FldigiGoneWhileTransmittingEndsTheTransmission)
{
    LinkOnPeer f;
    ASSERT_TRUE(f.linked());
    // These five characters are never echoed, so the count stays at 5 unless losing fldigi resets
    // it.
    for (const char c : QByteArray("CQ CQ"))
        f.link->post(MmttyKind::Character, c);
    f.peer.values[QStringLiteral("main.get_trx_status")] = "tx";
    f.link->poll();
    ASSERT_TRUE(f.settle());
    ASSERT_EQ(f.link->transmitState, 1);
    f.notes.clear();

    f.peer.close(); // fldigi killed while sending
    f.link->timeoutMs = 500;
    f.link->poll();
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.link->transmitState, 0);
    EXPECT_EQ(f.link->transmitBufferCount(), 0);
    EXPECT_EQ(f.notes, (QList<QPair<int, qint32>>{{MmttyNote::TransmitState, 0}}));
    // Said once, not on every poll of the silence.
    f.link->poll();
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.notes.size(), 1);
}

TEST(MmttyLink, FldigiBackFromASilenceIsHeldToReceiveUntilItSaysSo)
{
    auto f = std::make_unique<LinkOnPeer>();
    const QString trx = QStringLiteral("main.get_trx_status");
    ASSERT_TRUE(f->linked());
    const auto polled = [&f] {
        f->link->poll();
        return f->settle();
    };
    const auto transmitStates = [&f] {
        QList<qint32> out;
        for (const auto &[kind, value] : f->notes)
            if (kind == MmttyNote::TransmitState)
                out << value;
        return out;
    };
    // A poll that goes unanswered. The timeout is short only for that poll and then goes to 1000
    // ms, so that a slow answer later on is not taken for another silence.
    const auto silence = [&] {
        f->peer.silent = true;
        f->link->timeoutMs = 300;
        const bool ok = polled();
        f->peer.silent = false;
        f->link->timeoutMs = 1000;
        return ok;
    };
    f->peer.values[trx] = "tx";
    ASSERT_TRUE(polled());
    ASSERT_EQ(transmitStates(), QList<qint32>({1}));

    // Back from a silence and still transmitting through its cut-offs: the
    // radio is not keyed again.
    ASSERT_TRUE(silence());
    ASSERT_EQ(transmitStates(), QList<qint32>({1, 0}));
    // The first poll is fldigi's return and gets the first cut-off; the second still finds "tx"
    // and gets another. The state notes stay at 1, 0 throughout.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(polled());
    EXPECT_EQ(transmitStates(), QList<qint32>({1, 0}));
    EXPECT_GE(f->peer.callsOf(QStringLiteral("main.abort")).size(), 2) << "cut off again";
    // Once it says receive, its next transmission is followed again.
    f->peer.values[trx] = "rx";
    ASSERT_TRUE(polled());
    f->peer.values[trx] = "tx";
    ASSERT_TRUE(polled());
    EXPECT_EQ(transmitStates(), QList<qint32>({1, 0, 1}));

    // Held again, the operator's own transmit is followed at once.
    ASSERT_TRUE(silence());
    ASSERT_TRUE(polled());
    // The peer goes on answering "tx" just as before, so the posted Transmit alone makes the link
    // follow it again.
    f->link->post(MmttyKind::Receive, MmttyReceive::Transmit);
    ASSERT_TRUE(polled());
    EXPECT_EQ(transmitStates(), QList<qint32>({1, 0, 1, 0, 1}));
}

TEST(MmttyLink, FldigiGoneMidSessionIsSaidOnceAndNothingWaits)
{
    auto f = std::make_unique<LinkOnPeer>();
    ASSERT_TRUE(f->linked());
    // Created after linking, so the signal for fldigi's appearance is not counted.
    QSignalSpy presence(f->link.get(), &MmttyLink::presenceChanged);
    f->peer.close(); // fldigi killed
    f->link->timeoutMs = 500;
    for (int i = 0; i < 3; ++i) {
        f->link->poll();
        ASSERT_TRUE(f->settle());
    }
    ASSERT_EQ(presence.count(), 1);
    EXPECT_FALSE(presence.first().first().toBool());
    // A hung fldigi: requests time out off the window thread.
    XmlRpcPeer hung;
    hung.silent = true;
    // The link already counts fldigi as gone, so a second silent address must not raise
    // presenceChanged again; the count is still 1 at the end.
    f->link->setEndpoint(QStringLiteral("127.0.0.1"), hung.serverPort());
    f->link->poll();
    f->link->post(MmttyKind::Receive, MmttyReceive::Transmit);
    // Has to be checked before the event loop runs. Had poll() or post() waited for the answer,
    // the link would be idle by now.
    EXPECT_FALSE(f->link->idle()) << "posting and polling return before fldigi answers";
    ASSERT_TRUE(f->settle());
    EXPECT_EQ(presence.count(), 1);
}

} // namespace
} // namespace velorin::modes
