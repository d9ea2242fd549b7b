#include <gtest/gtest.h>

#include <QtEndian>

#include "rigserver/keying/bandrelay.h"
#include "rigserver/keying/keylines.h"
#include "rigserver/keying/morseengine.h"
#include "rigserver/keying/sidetone.h"
#include "rigserver/keying/sidetoneplayer.h"
#include "rigserver/keying/waveloop.h"

using namespace tavrix::keying;

namespace {

// Runs the keyer on a clock of its own: each tick happens at `now`, the
// next one `interval()` later. Records every output with its time.
class FakeClockKeyer : public MorseOutput
{
public:
    // The engine gets this reference while the members declared after it, such as `edges`, are not
    // built yet, so its constructor must not call back into the outputs.
    FakeClockKeyer() : engine(*this) {}

    void closeKey() override { edges.push_back({true, now}); }
    void openKey() override
    {
        // Keeps `edges` alternating and starting with a key-down: a release with no press before
        // it, or a second release in a row, is not recorded. lengths() and downLengths() count on
        // that.
        if (!edges.empty() && edges.back().down)
            edges.push_back({false, now});
    }
    void sidetoneOn() override { ++tones; }
    void sidetoneOff() override {}
    void setPTT(bool on) override
    {
        // The markers go into the same string as the characters, so a test can check PTT changes
        // against the order of the text.
        log += on ? QStringLiteral("[PTT on]") : QStringLiteral("[PTT off]");
        (on ? pttOnAt : pttOffAt) = now;
    }
    void characterSent(const QString &c) override { log += c; }
    void serialNumberSent(const QString &serial) override
    {
        log += QStringLiteral("{") + serial + QStringLiteral("}");
    }
    void farnsworthState(bool on) override { on ? ++farnsworthOn : ++farnsworthOff; }
    void sending(bool keyDown) override {}
    void done() override { ++doneCount; }
    // The test sets the engine's timing itself.
    void readSettings(MorseTiming &, MorseMacros &) override {}
    void runFinished() override { finished = true; }

    // Sends `text` and ticks until the run ends.
    void run(const QString &text, bool fast = false)
    {
        engine.send(text, fast);
        // The limit of 5000 ticks ends the loop even if the engine never halts; `finished` then
        // tells the test whether the run ended by itself.
        for (int i = 0; i < 5000 && !engine.halted(); ++i) {
            engine.tick();
            // The interval is read after the tick, because a tick may choose a new length for the
            // element it has just begun. The clock is not reset between runs.
            now += engine.interval();
        }
    }
    // Alternating key-down and key-up lengths in ms, from the first key-down.
    std::vector<qint64> lengths() const
    {
        std::vector<qint64> out;
        // Starting at 1 leaves the result empty for no edge or a single one. Edges at 0, 100, 800
        // and 900 give 100, 700, 100.
        for (size_t i = 1; i < edges.size(); ++i)
            out.push_back(edges[i].at - edges[i - 1].at);
        return out;
    }
    std::vector<qint64> downLengths() const
    {
        std::vector<qint64> out;
        // Steps from key-up to key-up: the odd entries are releases, each measured from the press
        // before it.
        for (size_t i = 1; i < edges.size(); i += 2)
            out.push_back(edges[i].at - edges[i - 1].at);
        return out;
    }

    struct Edge
    {
        bool down;
        qint64 at;
    };
    MorseEngine engine;
    std::vector<Edge> edges;
    qint64 now = 0;
    // Time 0 is a real moment on this clock, so -1 marks a PTT change that has not happened.
    qint64 pttOnAt = -1;
    qint64 pttOffAt = -1;
    QString log;
    int tones = 0;
    int farnsworthOn = 0;
    int farnsworthOff = 0;
    int doneCount = 0;
    bool finished = false;
};

using Lengths = std::vector<qint64>;

} // namespace

// Pins the lengths in units: dot 1, dash 3, gap inside a character 1, between characters 3,
// between words 7. "'A" is keyed as .-.-. without character gaps, hence 1 1 3 1 1 1 3 1 1, the
// same as "@".
TEST(MorseKeyer, ElementAndSpaceTimingAtOneUnitPerTick)
{
    struct Case
    {
        const char *text;
        Lengths lengths; // in units of 100 ms
    };
    const Case cases[] = {
        {"E E", {1, 7, 1}},
        {"EE", {1, 3, 1}},
        {"'A", {1, 1, 3, 1, 1, 1, 3, 1, 1}},
        {"@", {1, 1, 3, 1, 1, 1, 3, 1, 1}},
        {"'E", {1, 4, 1}},  // a silent element inside a pattern
        {"E!E", {1, 7, 1}}, // not in the table: a word space
        {"T'", {3}},        // "'" at the end: a word space
        {"'K", {3, 1, 1, 1, 3, 1, 3, 1, 1}},
    };
    for (const Case &c : cases) {
        FakeClockKeyer k;
        k.engine.timing.cwInterval = 100;
        // Farnsworth spacing would shorten the elements at this speed (100 ms becomes 67) and the
        // unit counts would no longer fit.
        k.engine.timing.farnsworthOn = false;
        k.run(QString::fromLatin1(c.text));
        Lengths want;
        for (const qint64 u : c.lengths)
            want.push_back(u * 100);
        // The list ends with the last key-up, so the word space after "T'" does not show in {3};
        // `finished` covers that the run got past it.
        EXPECT_EQ(k.lengths(), want) << c.text;
        EXPECT_TRUE(k.finished) << c.text;
    }
}

// No speed given yet, for the text or for its fast part: the element timer
// starts at 33 ms.
TEST(MorseKeyer, AnUnsetSpeedKeysAt33Ms)
{
    for (const bool fast : {false, true}) {
        FakeClockKeyer k;
        k.engine.timing.farnsworthOn = false;
        // In the fast case the normal speed is set to 100, so a result of 33 can't have come from
        // falling back to it.
        k.engine.timing.cwInterval = fast ? 100 : 0;
        k.run(QStringLiteral("E"), fast);
        EXPECT_EQ(k.downLengths(), Lengths{33}) << fast;
    }
}

TEST(MorseKeyer, SerialNumberWithZerosAsT)
{
    FakeClockKeyer k;
    k.engine.timing.cwInterval = 100;
    k.engine.timing.farnsworthOn = false;
    k.engine.macros.send0AsT = true;
    k.engine.macros.serialNumber = QStringLiteral("001");
    k.run(QStringLiteral("%"));
    // The "%" is reported first, then the serial with its digits as stored: "001", although "TT1"
    // is what gets keyed.
    EXPECT_TRUE(k.log.startsWith(QStringLiteral("%{001}")));
    // T, T and 1 are sent as -, - and .----. The gap between two digits is 400, four units as for
    // a silent element inside a pattern, and not the 300 between characters of the text.
    EXPECT_EQ(k.lengths(),
              (Lengths{300, 400, 300, 400, 100, 100, 300, 100, 300, 100, 300, 100, 300}));

    // "1" then a non-digit sent as 0: a letter, or a digit of another script.
    for (const QString &serial : {QStringLiteral("1x"), QStringLiteral("1") + QChar(0x0665)}) {
        FakeClockKeyer plain;
        plain.engine.timing.cwInterval = 100;
        plain.engine.timing.farnsworthOn = false;
        plain.engine.macros.serialNumber = serial;
        plain.run(QStringLiteral("%"));
        // One dot and four dashes for "1", then five dashes for the 0. QChar::isDigit() accepts
        // U+0665 too, so the engine can't rely on it to tell which digits have a pattern.
        EXPECT_EQ(plain.downLengths(), (Lengths{100, 300, 300, 300, 300, 300, 300, 300, 300, 300}))
            << serial.toStdString();
    }
}

TEST(MorseKeyer, FastAndNormalSpeedInsideTheText)
{
    FakeClockKeyer k;
    k.engine.timing.cwInterval = 100;
    k.engine.timing.fastInterval = 50;
    k.engine.timing.farnsworthOn = false;
    k.run(QStringLiteral(">CQ<E"));
    // C is 150 50 150 50 and Q is 150 150 50 150, both at 50 ms a unit; after "<" the E is back at
    // 100. The two marks key nothing but are still reported as characters.
    EXPECT_EQ(k.downLengths(), (Lengths{150, 50, 150, 50, 150, 150, 50, 150, 100}));
    EXPECT_EQ(k.log, QStringLiteral(">CQ<E"));

    // With Farnsworth spacing a slow fast speed gives way to the character speed.
    FakeClockKeyer f;
    f.engine.timing.cwInterval = 100;
    f.engine.timing.fastInterval = 80;
    // Farnsworth spacing is left at its default here. A dot of 80 ms would be slower than the 67
    // ms used for characters at this speed, so 67 wins.
    f.run(QStringLiteral(">E"));
    EXPECT_EQ(f.downLengths(), (Lengths{67}));
}

TEST(MorseKeyer, FarnsworthSpacing)
{
    FakeClockKeyer slow;
    slow.engine.timing.cwInterval = 100;
    slow.run(QStringLiteral("EE"));
    const int g = MorseEngine::farnsworthGapMs(100);
    EXPECT_EQ(g, 228);
    ASSERT_EQ(slow.lengths().size(), 3u);
    EXPECT_EQ(slow.lengths()[0], 67);
    // The gap between the characters is one element gap of 67 plus two stretched ones: 228 + 228 +
    // 67 = 523 ms, where plain timing would give 300.
    EXPECT_EQ(slow.lengths()[1], g + g + 67);
    EXPECT_EQ(slow.lengths()[2], 67);
    EXPECT_GT(slow.farnsworthOn, 0);
    EXPECT_EQ(slow.farnsworthOff, 0);

    FakeClockKeyer fast;
    fast.engine.timing.cwInterval = 50;
    fast.run(QStringLiteral("EE"));
    // At 50 ms the characters are quick enough already: the same setting leaves plain 1-3-1 timing
    // and reports the state as off.
    EXPECT_EQ(fast.lengths(), (Lengths{50, 150, 50}));
    EXPECT_EQ(fast.farnsworthOn, 0);
    EXPECT_GT(fast.farnsworthOff, 0);
}

TEST(MorseKeyer, PttCodesSidetoneAndAbort)
{
    FakeClockKeyer k;
    k.engine.timing.cwInterval = 100;
    k.engine.timing.farnsworthOn = false;
    k.run(QStringLiteral("'TE'R"));
    // The quote mark is reported, the code letter after it is not: T and R show up only as the PTT
    // changes they cause.
    EXPECT_EQ(k.log, QStringLiteral("'[PTT on]E'[PTT off]"));
    // The PTT code takes a silent element and a character gap: the key
    // closes five units after the transmitter, and opens three before it.
    EXPECT_EQ(k.pttOnAt, 0);
    ASSERT_EQ(k.edges.size(), 2u);
    EXPECT_EQ(k.edges.front().at, 500);
    // E is down from 500 to 600 ms, so the transmitter drops at 900.
    EXPECT_EQ(k.pttOffAt - k.edges.back().at, 300);
    EXPECT_EQ(k.tones, 0); // no own call yet: no sidetone

    FakeClockKeyer armed;
    armed.engine.timing.cwInterval = 100;
    armed.engine.timing.sidetoneArmed = true;
    armed.run(QStringLiteral("EE"));
    // One tone for each key-down. Farnsworth spacing stays on, which does not matter as only the
    // count is checked.
    EXPECT_EQ(armed.tones, 2);

    FakeClockKeyer stop;
    stop.engine.timing.cwInterval = 100;
    stop.engine.timing.farnsworthOn = false;
    // Ticked by hand instead of through run(), so that the abort falls while the key is down. The
    // clock stands still and both edges carry time 0; only their order counts.
    stop.engine.send(QStringLiteral("TTTTT"), false);
    stop.engine.tick(); // key down
    stop.engine.abort();
    stop.engine.tick();
    EXPECT_EQ(stop.doneCount, 1);
    ASSERT_FALSE(stop.edges.empty());
    EXPECT_FALSE(stop.edges.back().down); // released at once
    // The release and done() come with the tick after the abort; the halt is looked for one tick
    // later.
    stop.engine.tick();
    EXPECT_TRUE(stop.engine.halted());
}

// Escape with nothing being sent (before any run and after one) leaves the
// engine idle, and the next run is sent whole.
TEST(MorseKeyer, AbortWhileIdleLeavesTheEngineIdle)
{
    FakeClockKeyer k;
    k.engine.timing.cwInterval = 100;
    k.engine.timing.farnsworthOn = false;
    // An abort kept pending here would cut short the run that follows.
    k.engine.abort();
    EXPECT_FALSE(k.engine.running());
    k.run(QStringLiteral("E"));
    EXPECT_FALSE(k.engine.running());
    // run() loops only while halted() is false, so the state left by the first run is cleared
    // before the engine is used again.
    k.engine.clearHalted();
    k.engine.abort();
    EXPECT_FALSE(k.engine.running());
    // The old edges would put the E and the pause after it into lengths(), and a `finished` left
    // true would hide a second run that never ends.
    k.edges.clear();
    k.finished = false;
    k.run(QStringLiteral("T"));
    EXPECT_EQ(k.lengths(), Lengths{300});
    EXPECT_TRUE(k.finished);
    EXPECT_FALSE(k.engine.running());
}

TEST(MorseKeyer, TakeBackKeepsALoneCharacter)
{
    FakeClockKeyer k;
    // No tick runs in this test, so the characters stay in the buffer, where takeBack() can reach
    // them.
    k.engine.send(QStringLiteral("A"), false);
    k.engine.takeBack();
    EXPECT_EQ(k.engine.buffer(), QStringLiteral("A"));
    k.engine.send(QStringLiteral("B"), false);
    k.engine.takeBack();
    EXPECT_EQ(k.engine.buffer(), QStringLiteral("A"));
}

TEST(MorseCode, TablesAndMacros)
{
    EXPECT_EQ(morseTable().size(), 51);
    // The rows checked fit an index of character code minus 47: '0' (48) is at 1, 'A' (65) at 18,
    // 'Z' (90) at 43. '/' (47) falls on the empty row 0, yet characterPattern() has a pattern for
    // it.
    EXPECT_EQ(morseTable().at(1), QStringLiteral("-----"));
    EXPECT_EQ(morseTable().at(18), QStringLiteral(".-"));
    EXPECT_EQ(morseTable().at(43), QStringLiteral("--.."));
    EXPECT_TRUE(morseTable().at(0).isEmpty());
    EXPECT_TRUE(morseTable().at(11).isEmpty());

    const struct
    {
        char c;
        const char *pattern;
    } characters[] = {{'@', ".-.-."},  {'[', "...-.-"}, {']', ".-..."},  {'+', ".-.-"},
                      {'-', "-...-"},  {'_', "-...-"},  {'#', "-.--."},  {' ', "|"},
                      {'.', ".-.-.-"}, {'?', "..--.."}, {',', "--..--"}, {'/', "-..-."},
                      {'Q', "--.-"},   {'7', "--..."},  {'!', "|"},      {'=', "|"}};
    // Characters without a pattern, such as '!' and '=', give the word space "|" and not an empty
    // string.
    for (const auto &c : characters)
        EXPECT_EQ(characterPattern(QLatin1Char(c.c)), QLatin1String(c.pattern)) << c.c;

    MorseMacros m;
    // Lower case, a slash and a space are put in on purpose: code '*' must key "k1/ab" as capitals
    // with the slash, and code 'X' must leave the space out of "DL 1X".
    m.myCall = QStringLiteral("k1/ab");
    m.dxCall = QStringLiteral("DL 1X");
    m.serialNumber = QStringLiteral("1007");
    const struct
    {
        char code;
        const char *pattern;
        int ptt;
        bool keep;
    } codes[] = {{'A', ".-.-.", -1, false},
                 {'Z', ".-...", -1, false},
                 {'B', "-... -.-", -1, false},
                 {'C', "-.-. .-..", -1, false},
                 {'E', ". .", -1, false},
                 {'K', "-.--.", -1, false},
                 {'S', "...-.-", -1, false},
                 {'T', "", 1, false},
                 {'R', "", 0, false},
                 {'*', "|-.-|.----|-..-.|.-|-...", -1, false},
                 {'X', "|-..|.-..|.----|-..-", -1, false},
                 {' ', "|", -1, true},
                 {'Q', "|", -1, false}};
    for (const auto &c : codes) {
        // Set afresh for each code, as escapePattern() hands its results back through these two. A
        // ptt of -1 afterwards means no change was asked for, 1 on and 0 off.
        int ptt = -1;
        bool keep = false;
        EXPECT_EQ(escapePattern(QLatin1Char(c.code), m, ptt, keep), QLatin1String(c.pattern))
            << c.code;
        EXPECT_EQ(ptt, c.ptt) << c.code;
        EXPECT_EQ(keep, c.keep) << c.code;
    }
    EXPECT_EQ(serialNumberText(m), QStringLiteral("1007"));
    m.send0AsT = true;
    EXPECT_EQ(serialNumberText(m), QStringLiteral("1TT7"));
    // 1200 divided by the dot length in ms: 1200 / 60 = 20. The result is held between 5 and 99,
    // so 1 ms gives 99 and 1000 ms gives 5; an interval of 0 means no speed and gives 0.
    EXPECT_EQ(wpmForInterval(60), 20);
    EXPECT_EQ(wpmForInterval(1), 99);
    EXPECT_EQ(wpmForInterval(1000), 5);
    EXPECT_EQ(wpmForInterval(0), 0);
}

namespace {

struct Recorder : KeyingHardware
{
    bool writeParallel(const QString &port, quint8 mask, quint8 bits) override
    {
        // "LPT1", "lpt1" and "LPT1:" share one entry. A port not written before starts at 0.
        quint8 &v = shadow[port.left(4).toUpper()];
        // Only the bits in the mask change, the rest keep their last value: with 13 stored, a mask
        // of 8 and bits of 0 leave 5. This is how key and PTT can share a port.
        v = quint8((v & ~mask) | (bits & mask));
        writes.push_back(v);
        return true;
    }
    bool setLine(LinePort port, Line line, bool high) override
    {
        // Each change becomes a short word with a space after it, such as "Cdtr+ " for DTR raised
        // on the CW port, so one string comparison checks ports, lines and order.
        lines += QStringLiteral("%1%2%3 ")
                     .arg(port == LinePort::Rig  ? 'R'
                          : port == LinePort::CW ? 'C'
                                                 : 'P')
                     .arg(line == Line::DTR ? QStringLiteral("dtr") : QStringLiteral("rts"))
                     .arg(high ? '+' : '-');
        return true;
    }
    qint32 writeKeyer(const QByteArray &bytes, const QString &) override
    {
        keyer += bytes;
        // Reports every byte as written, so the callers see a keyer that never fails.
        return qint32(bytes.size());
    }
    void trace(const QString &text) override { traces << text; }

    std::map<QString, quint8> shadow;
    QStringList traces;
    std::vector<int> writes;
    QString lines;
    QByteArray keyer;
};

} // namespace

TEST(KeyLines, ParallelPortBytes)
{
    struct Case
    {
        const char *cwPort;
        const char *pttPort;
        std::vector<int> writes;
    };
    // PTT on, key down, key up, PTT off.
    const Case cases[] = {
        {"LPT1", "LPT1", {13, 5, 13, 9}},
        {"LPT1", "LPT1:", {13, 5, 13, 9}},
        {"LPT1", "COM5", {1, 9}},
    };
    for (const Case &c : cases) {
        // A new Recorder for each case makes the port byte start at 0.
        Recorder hw;
        KeyLines lines(hw);
        lines.config.cwParallel = true;
        lines.config.cwPort = QLatin1String(c.cwPort);
        lines.config.pttPort = QLatin1String(c.pttPort);
        lines.pttOn();
        lines.keyDown();
        lines.keyUp();
        lines.pttOff();
        // On a shared port PTT accounts for the 4 and key-up for the 8: 13 is both, 5 is key down
        // with PTT on, 9 is key up with PTT off. With PTT on COM5 only the two key changes reach
        // the parallel port.
        EXPECT_EQ(hw.writes, c.writes) << c.cwPort << " " << c.pttPort;
    }

    // PTT on the second port while the key is on the first.
    Recorder hw;
    KeyLines lines(hw);
    lines.config.cwParallel = true;
    lines.config.cwPort = QStringLiteral("LPT1");
    lines.config.pttPort = QStringLiteral("LPT2");
    lines.pttOn();
    // PTT on writes the same 13 to a port that the key does not use.
    EXPECT_EQ(hw.shadow[QStringLiteral("LPT2")], 13);
}

TEST(KeyLines, SerialLinesAndKeyers)
{
    struct Case
    {
        const char *cwLine;
        bool onRig;
        bool rigAllowed;
        const char *lines;
    };
    const Case cases[] = {
        {"dtr", false, false, "Cdtr+ Cdtr- "},
        {"DTR", false, false, "Crts+ Crts- "}, // only "dtr" in lower case picks DTR
        {"dtr", true, true, "Rdtr+ Rdtr- "},
        {"dtr", true, false, ""}, // the rig's lines are not for keying
    };
    for (const Case &c : cases) {
        Recorder hw;
        KeyLines lines(hw);
        lines.config.cwLine = QLatin1String(c.cwLine);
        lines.config.cwOnRigPort = c.onRig;
        // This permission matters for the rig's port alone: the first two cases key the CW port
        // without it.
        lines.config.rigLinesAllowed = c.rigAllowed;
        lines.keyDown();
        lines.keyUp();
        EXPECT_EQ(hw.lines, QLatin1String(c.lines)) << c.cwLine;
    }

    // A WinKeyer whose port is closed: key down does nothing, key up only
    // empties the queue.
    Recorder hw;
    KeyLines lines(hw);
    int cleared = 0;
    lines.clearQueue = [&] { ++cleared; };
    lines.config.keyerType = 1;
    lines.keyDown();
    EXPECT_EQ(cleared, 0);
    lines.keyUp();
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(hw.keyer.isEmpty());
    lines.config.winKeyerOpen = true;
    lines.keyDown();
    lines.keyUp();
    // The length is given because the last byte is zero, which would end a plain C string after
    // three bytes.
    EXPECT_EQ(hw.keyer, QByteArray("\x0B\x01\x0B\x00", 4));

    // The radio's own keyer: no key lines, PTT still on its port.
    Recorder own;
    KeyLines radio(own);
    radio.config.keyerType = 2;
    radio.config.pttPort = QStringLiteral("COM7");
    radio.config.pttLine = 1;
    radio.keyDown();
    radio.pttOn();
    // The key down before it left no entry; a pttLine of 1 moves RTS, while 2, used below, moves
    // DTR.
    EXPECT_EQ(own.lines, QStringLiteral("Prts+ "));

    // PTT on the rig's port drops its line and names both lines.
    Recorder rig;
    KeyLines onRig(rig);
    // The colon is on one name only, and the two must still count as the same port.
    onRig.config.pttPort = QStringLiteral("COM3:");
    onRig.config.rigPort = QStringLiteral("COM3");
    onRig.config.cwPort = QStringLiteral("COM4");
    onRig.config.rigLinesAllowed = true;
    onRig.config.pttLine = 2;
    onRig.pttOn();
    onRig.pttOff();
    EXPECT_EQ(rig.lines, QStringLiteral("Rdtr+ Rdtr- "));
    EXPECT_TRUE(rig.traces.contains(QStringLiteral("fPTTOff rig port DTR is LOW")));
    // Only the trace speaks of RTS; the recorded line changes above are DTR alone.
    EXPECT_TRUE(rig.traces.contains(QStringLiteral("fPTTOff rig port RTS is LOW")));
}

TEST(BandRelays, CodesAndPorts)
{
    // Numbering the bands from 1 in this order, the lowest bit of the number stays in bit 0 and
    // the rest moves up to bit 5: 20M is number 5, or 2 * 2 + 1, which gives 2 * 32 + 1 = 65.
    // Names without a code give 0.
    const struct
    {
        const char *band;
        int code;
    } bands[] = {{"160M", 1}, {"80M", 32},    {"40M", 33},  {"30M", 64},   {"20M", 65},
                 {"17M", 96}, {"15M", 97},    {"12M", 128}, {"10M", 129},  {"6M", 160},
                 {"2M", 161}, {"1.25M", 192}, {".7M", 193}, {".33M", 224}, {".23M", 225},
                 {"60M", 0},  {"UNK", 0},     {"", 0}};
    for (const auto &b : bands)
        EXPECT_EQ(bandRelayCode(QLatin1String(b.band)), b.code) << b.band;
    EXPECT_EQ(relayPortNumber(QStringLiteral("LPT1:")), 1);
    EXPECT_EQ(relayPortNumber(QStringLiteral("lpt3:")), 3);
    // The colon is required here, unlike in the port names KeyLines takes, and only ports 1 to 3
    // count; otherwise the result is 0.
    EXPECT_EQ(relayPortNumber(QStringLiteral("LPT1")), 0);
    EXPECT_EQ(relayPortNumber(QStringLiteral("LPT4:")), 0);
}

TEST(Sidetone, WaveImage)
{
    const QByteArray image = sidetoneWave();
    // The readers below take fixed offsets without a bounds check, so a wrong size has to stop the
    // test here.
    ASSERT_EQ(image.size(), 846);
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(image.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(image.constData() + at); };
    EXPECT_TRUE(image.startsWith("RIFF"));
    EXPECT_EQ(image.mid(8, 8), QByteArray("WAVEfmt "));
    // The RIFF size leaves out its own first 8 bytes: 846 - 8 = 838. The data size leaves out the
    // 44-byte header: 846 - 44 = 802, or 401 samples of 16 bits.
    EXPECT_EQ(u32(4), 838u);
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u32(28), 44100u);
    EXPECT_EQ(u16(32), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 802u);
    const auto sample = [&](int k) {
        return qFromLittleEndian<qint16>(image.constData() + 44 + 2 * k);
    };
    EXPECT_EQ(sample(0), 0);
    int low = 0, high = 0;
    for (int k = 0; k < 401; ++k) {
        low = std::min<int>(low, sample(k));
        high = std::max<int>(high, sample(k));
    }
    // Half of full scale, 32768 / 2. The check against 16000 keeps a tone that is far too quiet
    // from passing.
    EXPECT_GE(low, -16384);
    EXPECT_LE(high, 16383);
    EXPECT_GT(high, 16000);

    // Above 1000 Hz a hundred cycles.
    const QByteArray high1200 = buildToneWave(22050, 16, ToneLayout::Mono, 0.5, 0.5, 1200);
    // 100 * 22050 / 1200 is 1837 in whole samples; the tolerance leaves room for rounding to the
    // end of a cycle.
    EXPECT_NEAR((high1200.size() - 44) / 2, 100 * 22050 / 1200, 2);
    const QByteArray stereo8 = buildToneWave(8000, 8, ToneLayout::LeftOnly, 1, 1, 500);
    // A tone on the left only is still a two-channel file, so a frame of 8-bit samples takes 2
    // bytes.
    EXPECT_EQ(qFromLittleEndian<quint16>(stereo8.constData() + 22), 2);
    EXPECT_EQ(qFromLittleEndian<quint16>(stereo8.constData() + 32), 2);
}

TEST(Sidetone, GateKeepsThePhaseOfTheLoop)
{
    const QByteArray samples("\x01\x02\x03\x04\x05\x06", 6);
    GatedLoopSource source(samples, 2);
    // With buffering, QIODevice would read ahead, and bytes fetched before a gate change would
    // still come out after it.
    source.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Silence moves the loop on as sound does: these 4 bytes pass 01 to 04, so the first read with
    // the gate open begins at 05.
    EXPECT_EQ(source.read(4), QByteArray(4, '\0'));
    source.setGate(true);
    EXPECT_EQ(source.read(5), QByteArray("\x05\x06\x01\x02", 4)); // whole frames only
    source.setGate(false);
    // The last read stopped after 02; these two silent bytes stand for 03 04, and the next read
    // starts at 05 again.
    EXPECT_EQ(source.read(2), QByteArray(2, '\0'));
    source.setGate(true);
    EXPECT_EQ(source.read(6), QByteArray("\x05\x06\x01\x02\x03\x04", 6));
}

namespace {

// Builds a mono PCM file in memory: a 16-byte format chunk, then the samples. 16 bits at 22050 Hz
// give 44100 bytes a second and 2 bytes a frame.
QByteArray waveFile(quint16 bits, quint32 rate, const QByteArray &samples)
{
    QByteArray fmt(16, '\0');
    qToLittleEndian<quint16>(1, fmt.data());
    qToLittleEndian<quint16>(1, fmt.data() + 2);
    qToLittleEndian<quint32>(rate, fmt.data() + 4);
    qToLittleEndian<quint32>(rate * bits / 8, fmt.data() + 8);
    qToLittleEndian<quint16>(bits / 8, fmt.data() + 12);
    qToLittleEndian<quint16>(bits, fmt.data() + 14);
    // Joins id, little-endian length and body. The bodies used here have even lengths, so no
    // padding byte is needed.
    auto chunk = [](const char *id, const QByteArray &body) {
        QByteArray size(4, '\0');
        qToLittleEndian<quint32>(quint32(body.size()), size.data());
        return QByteArray(id) + size + body;
    };
    const QByteArray body = QByteArray("WAVE") + chunk("fmt ", fmt) + chunk("data", samples);
    // The outer length covers "WAVE" and both inner chunks, so they must be complete before this
    // call.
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
    // A well-formed file whose sample size of 12 bits is not supported.
    EXPECT_FALSE(tavrix::parseWaveImage(waveFile(12, 22050, QByteArray(10, '\0'))));
    QByteArray truncated = waveFile(16, 22050, QByteArray(200, '\x01'));
    // The data chunk still announces 200 bytes but 150 are left; the file is refused, not played
    // short.
    truncated.chop(50);
    EXPECT_FALSE(tavrix::parseWaveImage(truncated));
    tavrix::WaveLoopPlayer player;
    EXPECT_FALSE(player.play(QByteArray()));
}

} // namespace
