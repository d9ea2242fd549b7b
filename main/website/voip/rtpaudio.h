#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <memory>

class QAudioSink;
class QAudioSource;
class QIODevice;
class QTimer;
class QUdpSocket;

namespace velorin::voip {

// G.711 mu-law and A-law, one sample.
quint8 MuLawEncode(qint16 sample);
qint16 MuLawDecode(quint8 code);
quint8 ALawEncode(qint16 sample);
qint16 ALawDecode(quint8 code);

// A frame whose peak stays below `floorPeak` is hiss between words: it is
// made silent. True when it was.
bool GateQuietFrame(qint16 *samples, int count, int floorPeak);
// The floor noise cancellation gates below: about -45 dBFS.
inline constexpr int NoiseFloorPeak = 184;

// The RFC 4733 event of a telephone-event payload: "0".."9", "*", "#",
// "A".."D"; empty for anything else.
QString DtmfDigit(quint8 event);

// The audio of one call: G.711 mu-law (payload 0) or A-law (8) in 20 ms
// RTP packets on a UDP port, the radio's sound devices at 8 kHz, and the
// phone's keys as RFC 4733 events. Only the call's peer is heard.
class RtpAudio : public QObject
{
    Q_OBJECT
public:
    explicit RtpAudio(QObject *parent = nullptr);
    ~RtpAudio() override;

    // Binds `port` on `address` (the one the call's signalling uses, never
    // every address); false when another socket holds it.
    bool bind(const QHostAddress &address, quint16 port);
    quint16 port() const;
    QHostAddress address() const;
    // Where the call's media comes from: the address and port its
    // description named, and the address its signalling came from (a peer
    // that names its LAN address sends from loopback): the first port heard
    // from that one holds for the call.
    struct Peer
    {
        QHostAddress address;
        quint16 port = 0;
        QHostAddress signalling;
    };
    // Starts sending to the peer and playing what comes; devices by their
    // index among the desktop's (out of range: the default device). The
    // payload types are those the call settled (event -1: no keys).
    void start(const Peer &peer, int inDevice, int outDevice, int audioPayload = 0,
               int eventPayload = 101);
    void stop();
    bool running() const { return m_running; }
    // Levels 0..255, as the settings keep them (127: the sound as it comes);
    // kept for the call that starts later.
    void setInputLevel(int level);
    void setOutputLevel(int level);
    // The line switches: silence one way and keep the level for later.
    void setInputMuted(bool muted) { m_inMuted = muted; }
    void setOutputMuted(bool muted);
    double inputGain() const { return m_inMuted ? 0.0 : m_inGain; }
    double outputVolume() const;
    // Quiet frames of the microphone go out as silence.
    void setNoiseCancellation(bool on) { m_noiseCancellation = on; }
    bool noiseCancellation() const { return m_noiseCancellation; }
    qint64 packetsReceived() const { return m_received; }
    qint64 packetsSent() const { return m_sent; }

signals:
    void dtmf(const QString &digit);
    void levels(int in, int out); // the last 20 ms peaks, 0..100

private:
    void readPackets();
    void sendFrame();
    bool fromPeer(const QHostAddress &sender, quint16 senderPort);

    QUdpSocket *m_socket;
    QTimer *m_clock;
    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<QAudioSink> m_sink;
    QPointer<QIODevice> m_mic, m_speaker;
    Peer m_peer;
    QHostAddress m_latched;
    quint16 m_latchedPort = 0;
    int m_audioPayload = 0;
    int m_eventPayload = 101;
    bool m_running = false;
    quint16 m_sequence = 0;
    quint32 m_timestamp = 0;
    quint32 m_ssrc = 0;
    quint32 m_lastDtmfTimestamp = 0xffffffff;
    double m_inGain = 1.0;
    double m_outVolume = 1.0;
    bool m_inMuted = false, m_outMuted = false;
    bool m_noiseCancellation = false;
    int m_inPeak = 0, m_outPeak = 0;
    qint64 m_received = 0, m_sent = 0;
};

} // namespace velorin::voip
