#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace tavrix::keying {

// The serial ports whose DTR and RTS lines key CW or switch PTT.
enum class LinePort { Rig, CW, PTT };
enum class Line { DTR, RTS };

// The hardware the key and PTT lines reach; the server's is real ports, the
// tests' a recorder.
class KeyingHardware
{
public:
    virtual ~KeyingHardware() = default;
    // Replaces the data lines in `mask` on an LPT port; false on failure.
    virtual bool writeParallel(const QString &port, quint8 mask, quint8 bits) = 0;
    virtual bool setLine(LinePort port, Line line, bool high) = 0;
    // Bytes to the WinKeyer; the count written.
    virtual qint32 writeKeyer(const QByteArray &bytes, const QString &label) = 0;
    virtual void trace(const QString &text) = 0;
};

// Where the key and PTT lines are, as the set-up members leave it.
struct KeyLineConfig
{
    int keyerType = 0; // 0 port lines, 1 WinKeyer, 2 the radio keys itself
    QString cwPort;
    QString pttPort;
    QString rigPort;
    QString cwLine = QStringLiteral("rts");
    bool cwParallel = false;
    bool cwOnRigPort = true;
    bool pttParallel = false;
    bool pttSerial = false;
    qint32 pttLine = 0;
    bool winKeyerOpen = false;
    bool rigLinesAllowed = false; // the rig's catalogue row allows its lines
    QString relayPort;            // the band decoder's LPT port, if any
};

// Data lines of a parallel port: D0 always set by keying alone, D2 PTT on,
// D3 key up; a band decoder on the same port owns D0 and D5-D7.
constexpr quint8 ParallelKeyUpBit = 0x08;
constexpr quint8 ParallelPttBit = 0x04;
constexpr quint8 ParallelAlwaysBit = 0x01;
constexpr quint8 BandRelayMask = 0xE1;

// The key and PTT switches.
class KeyLines
{
public:
    explicit KeyLines(KeyingHardware &hw) : m_hw(hw) {}

    KeyLineConfig config;
    // Emptied when a WinKeyer key-immediate is sent.
    std::function<void()> clearQueue;

    qint16 keyDown();
    qint16 keyUp();
    qint16 pttOn();
    qint16 pttOff();

    // Lowers the key and PTT lines the set-up puts on the rig's port; false
    // when neither is there.
    bool releaseRigPort();

    bool keyDownOnPttPort() const { return m_keyDownOnPttPort; }
    bool pttOnCwPort() const { return m_pttOnCwPort; }

private:
    // The keying and PTT bits of a parallel port; nothing for another port.
    void writeParallel(const QString &port, bool keyIsDown, bool ptt);
    void writeParallelKey(const QString &port, bool down);
    void writeParallelPtt(const QString &port, bool on);
    quint8 keyingMask(const QString &port) const;
    // The CW line, on the port the set-up keys it on.
    void switchCwLine(bool down);
    Line cwLine() const;
    Line pttLine() const;
    // The serial port whose line switches PTT, its name compared as the PTT
    // set-up compares it: the CW port, the rig's port or a port of its own.
    LinePort pttSerialPort() const;

    KeyingHardware &m_hw;
    bool m_keyDownOnPttPort = false;
    bool m_pttOnCwPort = false;
};

// A port name without its colons, upper-cased ("com3:" -> "COM3").
QString plainPortName(const QString &name);
// The LPT number a name holds ("LPT2:" -> 2), 0 for none.
int lptNumber(const QString &name);

} // namespace tavrix::keying
