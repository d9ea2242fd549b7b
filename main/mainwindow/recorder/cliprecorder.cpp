/*
 * Records the sound card into an MP3 file and, from the same blocks, into a ring of the latest
 * audio. Starting opens the input, sets its level and opens the encoder, and only then marks the
 * recording as running; from there the input's readyRead drives every block through pcmBlock.
 * Stopping drains the input before the encoder is finished. A one-second clock runs beside this
 * and, in auto-record mode, asks for the piece to be cut, which its listener carries out by
 * calling back into stop and start.
 */
#include "main/mainwindow/recorder/cliprecorder.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/recorder/cardinput.h"
#include "main/mainwindow/recorder/inputcards.h"
#include "platform/audioconverter.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>
#include <utility>

namespace velorin::recorder {

namespace {

const QString kSoundcardFailure =
    QStringLiteral("Velorin encountered an error connecting to your Soundcard.");
const QString kMixerFailure =
    QStringLiteral("Velorin encountered an error connecting to your mixer.");
const QString kLevelFailure =
    QStringLiteral("Velorin encountered an error setting the record level.");
const QString kFileFailure = QStringLiteral("Velorin encountered an creating the record file.");

} // namespace

QIODevice *OpenSoundCard(int cardIndex, QObject *owner, QString *error)
{
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    // The saved choice may name a card that is no longer there, so the index is checked against
    // the present list.
    if (inputs.isEmpty() || cardIndex < 0 || cardIndex >= inputs.size()) {
        *error = kSoundcardFailure;
        return nullptr;
    }
    // Both channels where the card has two: each has its own level.
    const QAudioDevice &card = inputs.at(cardIndex);
    QAudioFormat format;
    format.setSampleRate(ClipRecorder::kSampleRate);
    format.setSampleFormat(QAudioFormat::Int16);
    format.setChannelCount(card.maximumChannelCount() >= 2 ? 2 : 1);
    // Two channels are a wish: a card that refuses them is tried with one before giving up.
    if (!card.isFormatSupported(format))
        format.setChannelCount(1);
    if (!card.isFormatSupported(format)) {
        *error = kFileFailure;
        return nullptr;
    }
    auto *source = new QAudioSource(card, format);
    QIODevice *capture = source->start();
    if (!capture) {
        // The source has no parent until a CardInput takes it, so it must be deleted by hand here.
        delete source;
        *error = kFileFailure;
        return nullptr;
    }
    return new CardInput(capture, format.channelCount(), owner, source);
}

QIODevice *OpenRecorderInput(const Globals &g, QObject *owner, QString *error)
{
    const int input = InputOfCardLine(DesktopAudioInputs(), g.Recorder.card(), g.Recorder.line());
    // Only -2 is the mixer's failure; another negative number goes on to OpenSoundCard, which
    // refuses it with the soundcard line.
    if (input == -2) {
        *error = kMixerFailure;
        return nullptr;
    }
    return OpenSoundCard(input, owner, error);
}

bool SetRecordLevel(QIODevice &input, int percent)
{
    // Only a card's input has a level of its own.
    auto *card = qobject_cast<CardInput *>(&input);
    return !card || card->setLevel(percent);
}

ClipRecorder::ClipRecorder(Globals &g, QString audioFolder, std::unique_ptr<ClipRecorderHost> host,
                           QObject *parent)
    : QObject(parent), m_g(g), m_folder(std::move(audioFolder)), m_host(std::move(host)),
      m_timer2(new QTimer(this))
{
    Q_ASSERT(m_host);
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &ClipRecorder::Timer2_Timer);
}

std::unique_ptr<ClipRecorderHost> ClipRecorder::replaceHost(std::unique_ptr<ClipRecorderHost> host)
{
    Q_ASSERT(host);
    std::swap(m_host, host);
    return host;
}

ClipRecorder::~ClipRecorder()
{
    // Deleted while the members still exist. Left to QObject's own child cleanup, it would go
    // after the ring and encoder that readInput uses.
    if (m_input)
        delete m_input.data();
}

QString ClipRecorder::recordingFile() const
{
    return m_folder + QStringLiteral("/temprec.mp3");
}

bool ClipRecorder::RecordingNow() const
{
    return m_recording;
}

void ClipRecorder::failed(const QString &line)
{
    emit inform(line + QStringLiteral("\r\n\r\nPlease check your Soundcard in Live settings."));
}

void ClipRecorder::StartRecorder()
{
    // A second start is ignored, so it cannot empty the ring of a running recording.
    if (m_recording)
        return;
    m_ring.clear();
    // In auto-record mode the piece file is simply overwritten.
    if (!m_g.Clips.autoRecord())
        QFile::remove(recordingFile());
    QString error;
    QIODevice *input = m_host->openInput(this, &error);
    if (!input) {
        failed(error.isEmpty() ? kSoundcardFailure : error);
        return;
    }
    // From here each failure must delete the opened input itself, since m_input does not hold it
    // yet.
    if (!m_host->setLevel(*input, m_g.Recorder.level())) {
        delete input;
        failed(kLevelFailure);
        return;
    }
    // A format number the page does not offer leaves the first format.
    const int format = Mp3BitRate(m_g.Recorder.format()) > 0 ? m_g.Recorder.format() : 0;
    const int channels = FormatChannels(Mp3FormatNames().value(format));
    QDir().mkpath(m_folder);
    auto mp3 = std::make_unique<platform::Mp3Encoder>();
    // The encoder takes mono at the card's rate and is told the rate and channels to write, so
    // blocks go to it unshaped; only the ring needs the shaper.
    const QString failure =
        mp3->open(recordingFile(),
                  platform::Mp3Format{kSampleRate, 1, kRecordRate, channels, Mp3BitRate(format)},
                  m_g.MyCall, QStringLiteral("Vazod"));
    if (!failure.isEmpty()) {
        delete input;
        DebugTrace(QStringLiteral("StartRecorder: ") + failure);
        failed(kFileFailure);
        return;
    }
    m_mp3 = std::move(mp3);
    m_shaper = FrameShaper(kSampleRate, kRecordRate, channels);
    m_input = input;
    connect(input, &QIODevice::readyRead, this, &ClipRecorder::readInput);
    m_ring.reset();
    // Frames left from the last recording would otherwise open this one's first ring block.
    m_ringPending.clear();
    // Set before control returns to the event loop, because pcmBlock drops what comes while this
    // is false.
    m_recording = true;
    emit recordingChanged(true);
    DebugTrace(QStringLiteral("Audio recorder started"));
    m_timer2->start(1000);
    m_seconds = 0;
}

void ClipRecorder::readInput()
{
    if (!m_input)
        return;
    // Must come before the card's peaks are taken: the read is what renews them, and pcmBlock sets
    // both levels to the mono peak, which they then replace.
    pcmBlock(m_input->readAll());
    if (const auto *card = qobject_cast<const CardInput *>(m_input.data())) {
        m_left = card->leftPeak();
        m_right = card->rightPeak();
    }
}

void ClipRecorder::pcmBlock(const QByteArray &block)
{
    if (!m_recording || block.isEmpty())
        return;
    // A failed write is only traced; the ring and the levels go on.
    if (m_mp3 && !m_mp3->write(block))
        DebugTrace(QStringLiteral("The clip recorder could not write its recording"));
    // The card's reads vary in length; the ring takes blocks of one size.
    m_ringPending += m_shaper.frames(block);
    const QByteArrayView frames(m_ringPending);
    qsizetype used = 0;
    for (; frames.size() - used >= RecordRing::kBlockBytes; used += RecordRing::kBlockBytes)
        m_ring.addBlock(frames.sliced(used, RecordRing::kBlockBytes));
    // Taken off only after the loop, since the view points into this buffer. With two and a half
    // blocks waiting, two go to the ring and the half stays for the next read.
    m_ringPending.remove(0, used);
    int peak = 0;
    const qsizetype samples = block.size() / 2;
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
    for (qsizetype i = 0; i < samples; ++i) {
        // Put together from two bytes, low one first, so neither the machine's byte order nor
        // alignment matters; an odd last byte is left out.
        const int v = qint16(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        peak = qMax(peak, v < 0 ? -v : v);
    }
    m_left = m_right = peak;
}

void ClipRecorder::StopRecorder()
{
    m_seconds = 0;
    if (m_input) {
        // The last input is taken while m_recording and the encoder still stand; later, pcmBlock
        // would drop it.
        readInput();
        delete m_input.data();
    }
    // The file replaces the last recording only now.
    if (m_mp3) {
        const QString failure = m_mp3->finish();
        if (!failure.isEmpty())
            DebugTrace(QStringLiteral("StopRecorder: ") + failure);
        m_mp3.reset();
    }
    // The flag is cleared before the signal, so a listener sees the recorder stopped, and stopping
    // twice tells listeners once.
    const bool wasRecording = std::exchange(m_recording, false);
    m_left = m_right = 0;
    if (wasRecording)
        emit recordingChanged(false);
    // In auto-record mode the clock runs on through the stop between two pieces.
    if (!m_g.Clips.autoRecord())
        m_timer2->stop();
}

void ClipRecorder::Timer2_Timer()
{
    if (!m_host->windowActivated())
        return;
    ++m_seconds;
    // True from the fifth tick, so a piece lasts about five seconds. The signal goes out before
    // the caption: a directly connected listener that restarts the recorder has set the count
    // back, and the caption shows 0 instead of 5.
    if (m_g.Clips.autoRecord() && m_seconds > 4)
        emit pieceCycle();
    emit showSeconds(QString::number(m_seconds));
}

} // namespace velorin::recorder
