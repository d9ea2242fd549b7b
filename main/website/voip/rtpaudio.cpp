/*
 * Carries the sound of one call as RTP over a UDP socket, in mu-law or A-law at 8 kHz. A 20 ms
 * timer takes a frame from the microphone, applies gain and the noise gate, encodes it and sends
 * it; arriving packets are checked for their sender, then decoded to the speaker or reported as
 * key presses. bind() comes before start(), as both directions use the bound socket, and bind()
 * itself ends a running call. start() and stop() set the peer, the devices and the running flag
 * that both directions depend on.
 */
#include "main/website/voip/rtpaudio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>

namespace velorin::voip {

namespace {
constexpr int FrameSamples = 160; // 20 ms at 8 kHz
constexpr int PcmaType = 8;

QAudioFormat Format8k()
{
    QAudioFormat f;
    f.setSampleRate(8000);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

// An index outside the list, such as -1, selects the fallback, so a device that has since been
// removed does not stop the call.
template <typename List> auto DeviceAt(const List &devices, int index, const auto &fallback)
{
    return index >= 0 && index < devices.size() ? devices.at(index) : fallback;
}
} // namespace

// Adds the bias so that the highest set bit gives the exponent, then keeps the four bits below it
// and inverts the code. For 1000: 1000 + 132 = 1132, top bit 0x400, exponent 3, mantissa 1, code
// 0xCE, which decodes to 988. The clip keeps the biased value within 15 bits: 32635 + 132 = 32767.
quint8 MuLawEncode(qint16 sample)
{
    constexpr int Bias = 0x84, Clip = 32635;
    // Widened to int because -32768 has no positive counterpart in 16 bits.
    int s = sample;
    const int sign = s < 0 ? 0x80 : 0;
    if (s < 0)
        s = -s;
    if (s > Clip)
        s = Clip;
    s += Bias;
    int exponent = 7;
    for (int mask = 0x4000; (s & mask) == 0 && exponent > 0; mask >>= 1)
        --exponent;
    const int mantissa = (s >> (exponent + 3)) & 0x0f;
    return quint8(~(sign | (exponent << 4) | mantissa));
}

qint16 MuLawDecode(quint8 code)
{
    code = quint8(~code);
    const int sign = code & 0x80, exponent = (code >> 4) & 0x07, mantissa = code & 0x0f;
    const int magnitude = (((mantissa << 3) + 0x84) << exponent) - 0x84;
    return qint16(sign ? -magnitude : magnitude);
}

// For 1000: 1000 >> 3 is 125, which lies in segment 2 (64 to 127); the mantissa is 15, and 0x2F ^
// 0xD5 gives 0xFA. ALawDecode turns that into 1008, the middle of the step.
quint8 ALawEncode(qint16 sample)
{
    int s = sample >> 3; // 13-bit magnitude range
    int mask = 0xd5;     // sign bit set and the even bits inverted
    if (s < 0) {
        // Negative values are shifted by one, so that -1 becomes 0 and -4096 becomes 4095, which
        // still fits the last segment.
        s = -s - 1;
        mask = 0x55;
    }
    int segment = 0;
    for (int limit = 0x1f; segment < 8 && s > limit; limit = (limit << 1) | 1)
        ++segment;
    if (segment >= 8)
        return quint8(0x7f ^ mask);
    const int mantissa = segment < 2 ? (s >> 1) & 0x0f : (s >> segment) & 0x0f;
    return quint8(((segment << 4) | mantissa) ^ mask);
}

qint16 ALawDecode(quint8 code)
{
    code ^= 0x55;
    const int segment = (code & 0x70) >> 4;
    int t = (code & 0x0f) << 4;
    if (segment == 0)
        t += 8;
    else
        t = (t + 0x108) << (segment - 1);
    return qint16((code & 0x80) ? t : -t);
}

// Events 0 to 9 are the digits, 12 to 15 the letters A to D; anything above gives an empty string,
// which readPackets() does not report.
QString DtmfDigit(quint8 event)
{
    if (event <= 9)
        return QString::number(event);
    switch (event) {
    case 10:
        return QStringLiteral("*");
    case 11:
        return QStringLiteral("#");
    case 12:
    case 13:
    case 14:
    case 15:
        return QString(QChar('A' + (event - 12)));
    default:
        return {};
    }
}

RtpAudio::RtpAudio(QObject *parent)
    : QObject(parent), m_socket(new QUdpSocket(this)), m_clock(new QTimer(this)),
      m_ssrc(QRandomGenerator::global()->generate())
{
    // The interval must match FrameSamples: 160 samples at 8 kHz last 20 ms.
    m_clock->setInterval(20);
    m_clock->setTimerType(Qt::PreciseTimer);
    connect(m_clock, &QTimer::timeout, this, &RtpAudio::sendFrame);
    connect(m_socket, &QUdpSocket::readyRead, this, &RtpAudio::readPackets);
}

RtpAudio::~RtpAudio()
{
    stop();
}

bool RtpAudio::bind(const QHostAddress &address, quint16 port)
{
    stop();
    m_socket->close();
    // Without address sharing the bind fails when another program holds the port, instead of
    // splitting the packets with it.
    return m_socket->bind(address, port, QAbstractSocket::DontShareAddress);
}

QHostAddress RtpAudio::address() const
{
    return m_socket->localAddress();
}

// Silences a frame as a whole or not at all: a single sample at or above the floor keeps every
// sample as it is.
bool GateQuietFrame(qint16 *samples, int count, int floorPeak)
{
    for (int i = 0; i < count; ++i)
        if (std::abs(int(samples[i])) >= floorPeak)
            return false;
    std::fill(samples, samples + count, qint16(0));
    return true;
}

quint16 RtpAudio::port() const
{
    return m_socket->localPort();
}

void RtpAudio::start(const Peer &peer, int inDevice, int outDevice, int audioPayload,
                     int eventPayload)
{
    stop();
    m_peer = peer;
    // Any payload type but 8 falls back to 0, mu-law, for sending and for what is accepted from
    // the peer.
    m_audioPayload = audioPayload == PcmaType ? PcmaType : 0;
    m_eventPayload = eventPayload;
    const QAudioFormat format = Format8k();
    const QAudioDevice in =
        DeviceAt(QMediaDevices::audioInputs(), inDevice, QMediaDevices::defaultAudioInput());
    const QAudioDevice out =
        DeviceAt(QMediaDevices::audioOutputs(), outDevice, QMediaDevices::defaultAudioOutput());
    // A station without sound devices still carries the call's packets.
    if (!in.isNull() && in.isFormatSupported(format)) {
        m_source = std::make_unique<QAudioSource>(in, format);
        m_mic = m_source->start();
    }
    if (!out.isNull() && out.isFormatSupported(format)) {
        m_sink = std::make_unique<QAudioSink>(out, format);
        // A new sink starts at its own volume, so mute and level set before the call are applied
        // here.
        m_sink->setVolume(m_outMuted ? 0.0 : m_outVolume);
        m_speaker = m_sink->start();
    }
    m_running = true;
    m_clock->start();
}

void RtpAudio::stop()
{
    m_clock->stop();
    m_running = false;
    m_peer = {};
    // The learned sender belongs to one call; the next call must learn its own.
    m_latched.clear();
    m_latchedPort = 0;
    if (m_source)
        m_source->stop();
    if (m_sink)
        m_sink->stop();
    m_source.reset();
    m_sink.reset();
}

void RtpAudio::setInputLevel(int level)
{
    // 127 is unity gain, 0 is silence and 255 about double.
    m_inGain = qBound(0, level, 255) / 127.0;
}

void RtpAudio::setOutputLevel(int level)
{
    m_outVolume = qBound(0, level, 255) / 255.0;
    // Goes through the mute setter, so a new level does not make a muted speaker audible.
    setOutputMuted(m_outMuted);
}

void RtpAudio::setOutputMuted(bool muted)
{
    m_outMuted = muted;
    if (m_sink)
        m_sink->setVolume(muted ? 0.0 : m_outVolume);
}

double RtpAudio::outputVolume() const
{
    return m_sink ? m_sink->volume() : (m_outMuted ? 0.0 : m_outVolume);
}

void RtpAudio::sendFrame()
{
    if (!m_running || m_peer.port == 0)
        return;
    QByteArray pcm;
    if (m_mic)
        pcm = m_mic->read(FrameSamples * 2);
    // Fills up with silence when the microphone has less than a frame or is absent, so a full
    // packet still goes out on each tick.
    pcm.resize(FrameSamples * 2, '\0');
    QByteArray packet(12 + FrameSamples, '\0');
    packet[0] = char(0x80);
    packet[1] = char(m_audioPayload);
    qToBigEndian(m_sequence++, packet.data() + 2);
    qToBigEndian(m_timestamp, packet.data() + 4);
    qToBigEndian(m_ssrc, packet.data() + 8);
    // The timestamp counts samples and not packets, so it moves by 160 for each frame.
    m_timestamp += FrameSamples;
    int peak = 0;
    auto *samples = reinterpret_cast<qint16 *>(pcm.data());
    for (int i = 0; i < FrameSamples; ++i) {
        // Limited before narrowing: with a gain of 2 a sample of 20000 becomes 32767 and does not
        // wrap to a negative value.
        samples[i] = qint16(qBound(-32768, int(samples[i] * inputGain()), 32767));
        peak = std::max(peak, std::abs(int(samples[i])));
    }
    // The gate comes after the peak is taken, so the level meter still shows sound that is sent as
    // silence.
    if (m_noiseCancellation)
        GateQuietFrame(samples, FrameSamples, NoiseFloorPeak);
    for (int i = 0; i < FrameSamples; ++i)
        packet[12 + i] =
            char(m_audioPayload == PcmaType ? ALawEncode(samples[i]) : MuLawEncode(samples[i]));
    m_inPeak = peak * 100 / 32768;
    if (m_socket->writeDatagram(packet, m_peer.address, m_peer.port) > 0)
        ++m_sent;
    emit levels(m_inPeak, m_outPeak);
}

// A packet from the announced media address must also have the announced port. Otherwise the first
// packet from the signalling address fixes that address and its port for the rest of the call,
// which covers a peer whose media comes from another address than it announced.
bool RtpAudio::fromPeer(const QHostAddress &sender, quint16 senderPort)
{
    // Anyone else on the network could inject keys or sound into the call.
    if (!m_running || m_peer.port == 0)
        return false;
    const auto same = [&sender](const QHostAddress &a) {
        return !a.isNull() && sender.isEqual(a, QHostAddress::TolerantConversion);
    };
    if (same(m_peer.address))
        return senderPort == m_peer.port;
    if (m_latchedPort != 0)
        return senderPort == m_latchedPort && same(m_latched);
    if (!same(m_peer.signalling))
        return false;
    m_latched = sender;
    m_latchedPort = senderPort;
    return true;
}

void RtpAudio::readPackets()
{
    // Reads until the queue is empty, because readyRead is not raised again for datagrams already
    // waiting.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket->receiveDatagram();
        if (!fromPeer(d.senderAddress(), quint16(d.senderPort())))
            continue;
        const QByteArray p = d.data();
        if (p.size() < 12 || (quint8(p[0]) >> 6) != 2)
            continue; // not RTP
        ++m_received;
        // The low four bits count the contributing sources, four bytes each, that push the payload
        // back: with 2 of them it starts at byte 20.
        const int csrc = quint8(p[0]) & 0x0f;
        const int header = 12 + 4 * csrc;
        if (p.size() < header)
            continue;
        // The top bit is the marker and not part of the payload type.
        const quint8 type = quint8(p[1]) & 0x7f;
        const quint32 timestamp = qFromBigEndian<quint32>(p.constData() + 4);
        // Key events are sorted out before the audio check, which would drop them for their
        // different type. A negative event payload turns them off.
        if (m_eventPayload >= 0 && type == m_eventPayload && p.size() >= header + 4) {
            // One key press is many packets of one timestamp.
            if (timestamp != m_lastDtmfTimestamp) {
                m_lastDtmfTimestamp = timestamp;
                const QString digit = DtmfDigit(quint8(p[header]));
                if (!digit.isEmpty())
                    emit dtmf(digit);
            }
            continue;
        }
        if (type != m_audioPayload)
            continue;
        const bool alaw = m_audioPayload == PcmaType;
        // Each payload byte becomes one 16-bit sample, so the buffer is twice the payload's size.
        QByteArray pcm((p.size() - header) * 2, '\0');
        auto *out = reinterpret_cast<qint16 *>(pcm.data());
        int peak = 0;
        for (int i = header; i < p.size(); ++i) {
            out[i - header] = alaw ? ALawDecode(quint8(p[i])) : MuLawDecode(quint8(p[i]));
            peak = std::max(peak, std::abs(int(out[i - header])));
        }
        // Kept until the next sendFrame(), which reports it together with the input level.
        m_outPeak = peak * 100 / 32768;
        if (m_speaker)
            m_speaker->write(pcm);
    }
}

} // namespace velorin::voip
