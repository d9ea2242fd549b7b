#include "main/mainwindow/recorder/cliprecorder.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/recorder/inputcards.h"
#include "platform/audioconverter.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>

namespace velorin::recorder {

namespace {

const QString kSoundcardFailure =
    QStringLiteral("Velorin encountered an error connecting to your Soundcard.");
const QString kMixerFailure =
    QStringLiteral("Velorin encountered an error connecting to your mixer.");
const QString kFileFailure = QStringLiteral("Velorin encountered an creating the record file.");

// The card's input as a device of its own. The audio source keeps feeding
// its device until it is stopped, so that device must not be deleted by
// the reader: deleting this one stops the source first, and the source
// then deletes its device.
class SoundCardInput : public QIODevice
{
public:
    SoundCardInput(QAudioSource *source, QObject *parent) : QIODevice(parent), m_source(source)
    {
        source->setParent(this);
        open(QIODevice::ReadOnly);
    }
    ~SoundCardInput() override { m_source->stop(); }

    bool start(double volume)
    {
        m_source->setVolume(volume);
        m_device = m_source->start();
        if (!m_device)
            return false;
        connect(m_device, &QIODevice::readyRead, this, &QIODevice::readyRead);
        return true;
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return (m_device ? m_device->bytesAvailable() : 0) + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        return m_device ? qMax<qint64>(0, m_device->read(data, max)) : 0;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QAudioSource *m_source;
    QPointer<QIODevice> m_device;
};

} // namespace

QIODevice *OpenSoundCard(int cardIndex, int levelPercent, QObject *owner, QString *error)
{
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    if (inputs.isEmpty() || cardIndex < 0 || cardIndex >= inputs.size()) {
        *error = kSoundcardFailure;
        return nullptr;
    }
    QAudioFormat format;
    format.setSampleRate(ClipRecorder::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice &card = inputs.at(cardIndex);
    if (!card.isFormatSupported(format)) {
        *error = kFileFailure;
        return nullptr;
    }
    auto *input = new SoundCardInput(new QAudioSource(card, format), owner);
    if (!input->start(qBound(0, levelPercent, 100) / 100.0)) {
        delete input;
        *error = kFileFailure;
        return nullptr;
    }
    return input;
}

ClipRecorder::ClipRecorder(Globals &g, QString audioFolder, QObject *parent)
    : QObject(parent), m_g(g), m_folder(std::move(audioFolder)), m_timer2(new QTimer(this))
{
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &ClipRecorder::Timer2_Timer);
    // The card and line the Live Settings recorder page chose.
    openInput = [this](QObject *owner, QString *error) -> QIODevice * {
        const int input = InputOfCardLine(DesktopAudioInputs(), m_g.SoundCardIdx, m_g.MixerIdx);
        if (input == -2) {
            *error = kMixerFailure;
            return nullptr;
        }
        return OpenSoundCard(input, m_g.AudioRecordLevel, owner, error);
    };
}

ClipRecorder::~ClipRecorder()
{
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
    if (inform)
        inform(line + QStringLiteral("\r\n\r\nPlease check your Soundcard in Live settings."));
}

void ClipRecorder::StartRecorder()
{
    if (m_recording)
        return;
    m_ring.clear();
    // In auto-record mode the piece file is simply overwritten.
    if (!m_g.AutoRecord)
        QFile::remove(recordingFile());
    QString error;
    QIODevice *input = openInput ? openInput(this, &error) : nullptr;
    if (!input) {
        failed(error.isEmpty() ? kSoundcardFailure : error);
        return;
    }
    // A format number the page does not offer leaves the first format.
    const int format = Mp3BitRate(m_g.WaveFormatIdx) > 0 ? m_g.WaveFormatIdx : 0;
    const int channels = FormatChannels(Mp3FormatNames().value(format));
    QDir().mkpath(m_folder);
    auto mp3 = std::make_unique<platform::Mp3Encoder>();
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
    m_recording = true;
    m_g.RecordingNow = true;
    m_g.PlayerStateText = QStringLiteral("record");
    DebugTrace(QStringLiteral("Audio recorder started"));
    m_timer2->start(1000);
    m_g.lAudioTimer = 0;
}

void ClipRecorder::readInput()
{
    if (m_input)
        pcmBlock(m_input->readAll());
}

void ClipRecorder::pcmBlock(const QByteArray &block)
{
    if (!m_recording || block.isEmpty())
        return;
    if (m_mp3 && !m_mp3->write(block))
        DebugTrace(QStringLiteral("The clip recorder could not write its recording"));
    m_ring.addBlock(m_shaper.frames(block));
    int peak = 0;
    const qsizetype samples = block.size() / 2;
    const auto *bytes = reinterpret_cast<const uchar *>(block.constData());
    for (qsizetype i = 0; i < samples; ++i) {
        const int v = qint16(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        peak = qMax(peak, v < 0 ? -v : v);
    }
    m_peak = peak;
}

void ClipRecorder::StopRecorder()
{
    m_g.lAudioTimer = 0;
    if (m_input) {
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
    m_recording = false;
    m_peak = 0;
    m_g.RecordingNow = false;
    if (m_g.PlayerStateText == QLatin1String("record"))
        m_g.PlayerStateText = QStringLiteral("stop");
    if (!m_g.AutoRecord)
        m_timer2->stop();
}

void ClipRecorder::Timer2_Timer()
{
    if (windowActivated && !windowActivated())
        return;
    ++m_g.lAudioTimer;
    if (m_g.AutoRecord && m_g.lAudioTimer > 4 && pieceCycle)
        pieceCycle();
    if (showSeconds)
        showSeconds(QString::number(m_g.lAudioTimer));
}

} // namespace velorin::recorder
