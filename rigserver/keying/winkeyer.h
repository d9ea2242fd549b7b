#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "rigserver/keying/morsecode.h"

class QSerialPort;

namespace tavrix::keying {

// One host byte of a command block and its trace label.
struct KeyerByte
{
    quint8 value;
    QString label;
};

// The number after `key` in the settings text ("MinWPM=10;..."), 0 if absent.
double winKeyerSetting(const QString &settings, const QString &key);
// The first version byte of a WinKeyer 3: it alone takes the WK3 mode
// command, and its sidetone byte counts in its own units.
constexpr int WinKeyer3Version = 30;

// Load Defaults: the command byte and its fifteen values from the settings,
// for a keyer that reported `version`.
QList<KeyerByte> winKeyerLoadDefaults(const QString &settings, int version);
// Text for the keyer's buffer: prosign shorthands to merged letters, macros
// expanded, ">" and "<" to buffered speed changes. `text` is upper-cased.
QByteArray winKeyerText(const QString &text, const MorseMacros &macros, int fastWpm);

// One thing the keyer reported, in the order of its bytes.
struct WinKeyerEvent
{
    enum Kind { Idle, Speed, Echo } kind;
    int value = 0; // the speed in WPM, or the character sent
    bool operator==(const WinKeyerEvent &) const = default;
};

// What the keyer reported in one read.
struct WinKeyerReport
{
    int version = -1;  // the host-open answer
    bool xoff = false; // the last status byte's buffer-full bit
    bool hasStatus = false;
    QList<WinKeyerEvent> events;
};
// Decodes received bytes; `versionPending` takes the first byte as the
// version and leaves the rest unread.
WinKeyerReport decodeWinKeyerBytes(const QByteArray &bytes, bool versionPending, int minWpm);

// A WinKeyer on the CW port: host open after a pause, the answer time-out,
// the settings block, and the character queue fed one byte per tick while
// the keyer's buffer has room.
class WinKeyer : public QObject
{
    Q_OBJECT
public:
    explicit WinKeyer(QSerialPort &port, QObject *parent = nullptr);

    // Milliseconds of the pause before host open and of the answer wait.
    int openPauseMs = 1000;
    int answerTimeoutMs = 1000;
    // The longest the closing waits for Host Close to leave the port.
    int closeDrainMs = 250;

    qint32 write(const QByteArray &bytes, const QString &label, bool expectAnswer);
    void open(const QString &settings);
    void close();
    // The port keys by its lines now: no answer is awaited and no host open
    // follows (the port's answer time-out set to 0).
    void stopWaiting();
    // `keyerOpen`: the port was opened for a WinKeyer, not for a line keyer.
    void sendSettings(int version, int keyerType, bool keyerOpen);
    // One tick of the queue timer.
    void queueTick();
    void received();

    QString settings() const { return m_settings; }
    bool versionPending() const { return m_versionPending; }
    // Host open or its answer still to come.
    bool initialising() const { return m_pause.isActive() || m_versionPending; }
    bool xoff() const { return m_xoff; }
    bool portOpen() const;
    QByteArray queue;

Q_SIGNALS:
    void trace(const QString &text);
    void status(qint32 value);
    void idle();
    void speed(qint32 wpm);
    void echoed(const QString &c);
    void versionReceived(int version);

private:
    void timedOut();
    void hostOpen();

    QSerialPort &m_port;
    QTimer m_pause;
    QTimer m_answer;
    QString m_settings;
    bool m_versionPending = false;
    bool m_xoff = false;
    int m_lastSpeed = 0;
};

} // namespace tavrix::keying
