#pragma once

#include "main/core/hookmembers.h"
#include "main/modes/digital/returncutoff.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

namespace velorin::modes {

class FldigiRequestQueue;

// The message kinds the RTTY window posts to its engine.
namespace MmttyKind {
constexpr int Handle = 0;
constexpr int Close = 2;
constexpr int Receive = 3; // value: one of MmttyReceive
constexpr int Character = 4;
constexpr int Switches = 11;
constexpr int BarCommand = 13;
constexpr int SquelchLevel = 15; // 0..1024
constexpr int Figures = 17;
constexpr int Notch = 23;
constexpr int Profile = 24;
} // namespace MmttyKind

namespace MmttyReceive {
constexpr qint32 Now = 0;         // transmission cut off
constexpr qint32 AfterBuffer = 1; // once the buffer is sent
constexpr qint32 Transmit = 2;
} // namespace MmttyReceive

// The notification kinds the engine reports.
namespace MmttyNote {
constexpr int Hello = 32768;
constexpr int Character = 32771;
constexpr int TransmitState = 32772;
constexpr int SpectrumReference = 32775;
constexpr int Switches = 32777;
constexpr int Levels = 32779;
constexpr int Figures = 32780;
constexpr int Notch = 32785;
} // namespace MmttyNote

// Bits of the engine's switch word.
namespace MmttySwitch {
constexpr qint32 TypeMask = 0x3;
constexpr qint32 Afc = 0x4;
constexpr qint32 Net = 0x8;
constexpr qint32 Atc = 0x10;
constexpr qint32 Bpf = 0x20;
constexpr qint32 NotchOn = 0x40;
constexpr qint32 Squelch = 0x80;
constexpr qint32 Reverse = 0x100;
constexpr qint32 BarSwitch = 0x200;
constexpr qint32 Notch = 0x2000;
constexpr qint32 Loaded = 0x8000;
constexpr qint32 SendWord = 0x20000;
constexpr qint32 SendLine = 0x40000;
} // namespace MmttySwitch

// One frame of the engine's tuning displays: 2048 spectrum entries and
// 512 scope points. An engine without display data has none.
class ModemFrame
{
public:
    virtual ~ModemFrame() = default;
    static constexpr int SpectrumEntries = 2048;
    static constexpr int ScopePoints = 512;
    virtual qint32 spectrum(int index) const = 0;
    virtual qint32 scopeX(int index) const = 0;
    virtual qint32 scopeY(int index) const = 0;
    // The frame has been drawn (the engine may fill the next one).
    virtual void spectrumDrawn() {}
    virtual void scopeDrawn() {}
};

// The RTTY window's engine link. The window posts the engine's message
// kinds and takes its notifications; fldigi serves them over XML-RPC, one
// request in flight, off the window thread. What fldigi has no method for
// (notch, ATC, BPF, demodulator type, figures, profiles, display data) is
// kept in the switch word and sent nowhere.
class MmttyLink : public QObject
{
    Q_OBJECT

public:
    class Services
    {
    public:
        virtual ~Services() = default;
        // Starts fldigi (it did not answer); `done` hears false when it could not.
        virtual void startEngine(std::function<void(bool started)> done) = 0;
        // The start failure the operator must see.
        virtual void message(const QString &text) = 0;
        // Whether the RTTY window is the open modem window: notifications
        // reach it only then.
        virtual bool handsOn() = 0;
    };

    enum class State { Closed, Starting, Linked, Silent };

    explicit MmttyLink(std::unique_ptr<Services> services, QObject *parent = nullptr);
    ~MmttyLink() override;

    // fldigi's server; 127.0.0.1:7362 unless changed.
    void setEndpoint(const QString &host, int port);
    int timeoutMs = 2000;
    // How long a start waits for fldigi to answer, and how often it asks.
    int startWaitMs = 20000;
    int startAskMs = 500;
    // Polls closer together than this are skipped.
    int pollSpacingMs = 100;

    // The engine's name in the start message.
    QString engineName() const { return QStringLiteral("fldigi"); }
    // Whether the fldigi linked to was started here (it ends with the link).
    bool ownsEngine() const { return m_ownEngine; }

    // Opening and closing of the RTTY window.
    void StartMMTTY();
    // An fldigi the link started ends too, unless `endOwnEngine` is false
    // (the other modem window goes on with it); `cutOff`: a transmission
    // of fldigi's ends first.
    void StopMMTTY(bool endOwnEngine = true, bool cutOff = false);
    State state() const { return m_state; }
    // Whether fldigi answered the last request of the link that asked it.
    bool present() const { return m_present; }

    // A message to the engine; never waits.
    void post(int kind, qint32 value);
    // The window's poll timer: asks fldigi what happened since the last
    // poll; nothing while one is on its way.
    void poll();

    // What the engine last reported.
    qint32 incomingChar = 0;
    qint32 transmitState = 0;
    qint32 spectrumReference = 0;
    qint32 reportedSwitches = 0; // set back to 0 by the window once taken
    qint32 levels = 0;
    qint32 carrierHz = 1500; // fldigi's audio carrier, between the two tones
    bool newFrame = false;
    // Characters handed to fldigi and not yet echoed as sent.
    qint32 transmitBufferCount() const;
    // The engine's display data; fldigi gives none.
    ModemFrame *frame() const { return nullptr; }

    // Requests waiting or on their way (tests).
    bool idle() const;

signals:
    // Every message the window posted, whatever fldigi makes of it.
    void posted(int kind, qint32 value);
    void notification(int kind, qint32 value);
    // fldigi stopped answering, or answers again.
    void presenceChanged(bool present);
    // Each reply has been handled (tests wait on it).
    void settled();

private:
    using Replies = QList<QByteArray>;
    using Done = std::function<void(const Replies &)>;
    void enqueue(const QList<QByteArray> &requests, Done done = {});
    void queueCharacter(char byte);
    void askName(std::function<void(bool answered)> done);
    void waitForEngine();
    void linked();
    void sendSwitches(qint32 word, bool all);
    void pollDone(const Replies &r, bool withSwitches, quint64 switchSeq);
    void setPresent(bool present);
    void notify(int kind, qint32 value);

    std::unique_ptr<Services> m_services;
    QString m_host = QStringLiteral("127.0.0.1");
    int m_port = 7362;
    State m_state = State::Closed;
    FldigiRequestQueue *m_requests = nullptr;
    QTimer *m_startTimer = nullptr;
    QElapsedTimer m_startClock;
    QElapsedTimer m_lastPoll;
    bool m_pollQueued = false;
    int m_pollCount = 0;
    bool m_present = true;
    ReturnCutOff m_returnCutOff;
    bool m_ownEngine = false;
    // The switch word as posted, and whether fldigi was told it.
    qint32 m_postedWord = 0;
    bool m_wordPosted = false;
    bool m_engineWordKnown = false;
    qint32 m_engineWord = 0;
    quint64 m_switchSeq = 0;
    qint32 m_lastReportedWord = -1;
    bool m_polledTransmit = false;
    bool m_lastWasCr = false;
    qint64 m_handed = 0;
    qint64 m_echoed = 0;
};

} // namespace velorin::modes
