/*
 * Records sound card input into an audio file, scaled by a volume level, and offers the numbered
 * lists of cards, lines, file types and formats from which a recording is set up. The selections
 * are plain indexes that are looked up again when start() runs. start() opens the input and then
 * one of three outputs: an encoder for MP3, a separate writer for types such as WMA or FLAC, or a
 * plain WAV file. From then on readInput() passes each arriving block to take(), which scales it,
 * updates the peaks and writes it. stop() must run to complete the file, and both a new start()
 * and the destructor call it when a recording is still running.
 */
#include "main/website/pagerecorder.h"

#include "main/mainwindow/recorder/cardinput.h"
#include "main/mainwindow/recorder/recordformat.h"
#include "main/website/audiofilewriter.h"
#include "platform/audioconverter.h"

#include "platform/privatefile.h"

#include <QIODevice>
#include <QSaveFile>
#include <QtEndian>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace velorin::website {

namespace {

using recorder::kInputRate;

// Builds the 44-byte header of a 16-bit PCM file, with all numbers little-endian. The RIFF size
// leaves out its own first 8 bytes, hence 36 plus the data. For 1000 stereo frames the data is
// 4000 bytes and the RIFF size 4036.
QByteArray WavHeader(int channels, int rate, quint32 dataBytes)
{
    QByteArray h;
    const auto u32 = [&h](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        h.append(reinterpret_cast<const char *>(&le), 4);
    };
    const auto u16 = [&h](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        h.append(reinterpret_cast<const char *>(&le), 2);
    };
    h += "RIFF";
    u32(36 + dataBytes);
    h += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * 2));
    u16(quint16(channels * 2));
    u16(16);
    h += "data";
    u32(dataBytes);
    return h;
}

// Positions in RecorderFileTypes().
enum FileType { Wav, Mp3, Wma, Ogg, Vox, Au, Aiff, Mp4, Flac };

// The writer of each type, in the order above; WAV and MP3 are written
// without one.
std::optional<AudioFileKind> AudioFileKindOf(int fileType)
{
    using K = AudioFileKind;
    // Indexed by FileType, so the entries must keep the order of the enum. An empty entry sends
    // start() on to its MP3 or WAV branch.
    static const std::optional<K> kinds[] = {
        std::nullopt, std::nullopt, K::Wma, K::OggVorbis, K::Vox, K::Au, K::Aiff, K::Mp4, K::Flac};
    if (fileType < 0 || fileType >= int(std::size(kinds)))
        return std::nullopt;
    return kinds[fileType];
}

} // namespace

// The position of a name here is the file type number used everywhere else, so a new type needs
// the same place in FileType and in the table of writer kinds.
QStringList RecorderFileTypes()
{
    return {QStringLiteral("WAV"),  QStringLiteral("MP3"), QStringLiteral("WMA"),
            QStringLiteral("OGG"),  QStringLiteral("VOX"), QStringLiteral("AU"),
            QStringLiteral("AIFF"), QStringLiteral("MP4"), QStringLiteral("FLAC")};
}

// An unknown type gives an empty list, which makes formatCount() zero and lets start() refuse it.
QStringList RecorderFormats(int fileType)
{
    switch (fileType) {
    case Wav:
    case Au:
    case Aiff:
        return {QStringLiteral("PCM, 11,025 Hz, 16 Bit, Stereo")};
    case Mp3:
        return recorder::Mp3FormatNames();
    case Ogg:
        return {QStringLiteral("Vorbis, 11,025 Hz, Stereo")};
    case Vox:
        return {QStringLiteral("Dialogic ADPCM, 11,025 Hz, 4 Bit, Mono")};
    case Flac:
        return {QStringLiteral("FLAC, 11,025 Hz, 16 Bit, Stereo")};
    case Wma:
        return {QStringLiteral("Windows Media Audio 2, 32 kBit/s, 11,025 Hz, Stereo")};
    case Mp4:
        return {QStringLiteral("AAC, 32 kBit/s, 11,025 Hz, Stereo")};
    default:
        return {};
    }
}

PageRecorder::PageRecorder(SoundCards &cards, QObject *parent) : QObject(parent), m_cards(cards) {}

QList<InputCard> PageRecorder::cards() const
{
    // Grouped afresh on every call, so a device index can point elsewhere or past the end once the
    // cards change. Callers use value(), which then yields an empty card.
    return GroupInputCards(m_cards.soundCards());
}

PageRecorder::~PageRecorder()
{
    if (m_recording)
        stop();
}

int PageRecorder::deviceCount() const
{
    return int(cards().size());
}

QString PageRecorder::deviceName(int device) const
{
    return cards().value(device).name;
}

bool PageRecorder::selectDevice(int device)
{
    if (device < 0 || device >= deviceCount())
        return false;
    m_device = device;
    // A line number belongs to one card's list, so it goes back to the first line when the card
    // changes.
    m_line = 0;
    return true;
}

// A card without listed inputs still counts as one line, which lineName() shows as "Default".
int PageRecorder::lineCount() const
{
    return int(qMax<qsizetype>(1, cards().value(m_device).inputs.size()));
}

QString PageRecorder::lineName(int line) const
{
    const QList<int> lines = cards().value(m_device).inputs;
    if (lines.isEmpty())
        return line == 0 ? QStringLiteral("Default") : QString();
    // The card holds positions in the full sound card list, not names, so the description is
    // fetched from there.
    const QList<AudioInput> inputs = m_cards.soundCards();
    return line >= 0 && line < lines.size() ? inputs.value(lines.at(line)).description : QString();
}

bool PageRecorder::selectLine(int line)
{
    if (line < 0 || line >= lineCount())
        return false;
    m_line = line;
    return true;
}

bool PageRecorder::selectFileType(int fileType)
{
    if (fileType < 0 || fileType >= RecorderFileTypes().size())
        return false;
    m_fileType = fileType;
    // The old format index could lie past the end of the new type's list.
    m_format = 0;
    return true;
}

int PageRecorder::formatCount() const
{
    return int(RecorderFormats(m_fileType).size());
}

bool PageRecorder::selectFormat(int format)
{
    if (format < 0 || format >= formatCount())
        return false;
    m_format = format;
    return true;
}

QString PageRecorder::formatName() const
{
    return RecorderFormats(m_fileType).value(m_format);
}

void PageRecorder::setLevel(int percent)
{
    m_level = qBound(0, percent, 100);
}

QString PageRecorder::start(int channels, int rate)
{
    if (m_recording)
        stop();
    // Only the input rate itself or exactly half of it is accepted. A running recording has
    // already been stopped by now, even if this check refuses the new one.
    if (formatCount() == 0 || m_output.isEmpty() || (rate != kInputRate && rate * 2 != kInputRate))
        return QStringLiteral("no such format");
    QString error;
    const QList<int> lines = cards().value(m_device).inputs;
    // If the chosen line no longer exists, the card's first line is used. With no lines at all the
    // input stays null and the general message below is returned.
    QIODevice *input = !lines.isEmpty()
                           ? m_cards.openSoundCard(lines.value(m_line, lines.first()), this, &error)
                           : nullptr;
    if (!input)
        return error.isEmpty() ? QStringLiteral("the sound card cannot be opened") : error;
    // VOX is written in mono whatever the caller asks for; any other type is mono for a request of
    // 1 and stereo otherwise.
    m_channels = channels == 1 || m_fileType == Vox ? 1 : 2;
    m_rate = rate;
    if (const auto kind = AudioFileKindOf(m_fileType)) {
        m_sound = MakeAudioFileWriter(*kind);
        const QString failure = m_sound->open(m_output, m_channels, m_rate);
        if (!failure.isEmpty()) {
            // Each failure branch drops its writer and the opened input, and m_recording is still
            // false, so a later stop() does not try to finish this file.
            m_sound.reset();
            delete input;
            return failure;
        }
    } else if (m_fileType == Mp3) {
        m_mp3 = std::make_unique<platform::Mp3Encoder>();
        // The encoder is told both the input rate and the target rate and channels, which is why
        // take() hands it blocks that have not been through the shaper.
        const QString failure =
            m_mp3->open(m_output, platform::Mp3Format{kInputRate, 1, rate, m_channels,
                                                      recorder::Mp3BitRate(m_format)});
        if (!failure.isEmpty()) {
            m_mp3.reset();
            delete input;
            return failure;
        }
    } else {
        m_wav = std::make_unique<velorin::platform::PrivateSaveFile>(m_output);
        // The header goes out with a length of zero to hold its 44 bytes; stop() overwrites it
        // once the length is known.
        if (!m_wav->open(QIODevice::WriteOnly) ||
            m_wav->write(WavHeader(m_channels, m_rate, 0)) != 44) {
            m_wav.reset();
            delete input;
            return QStringLiteral("cannot write ") + m_output;
        }
        m_wavBytes = 0;
    }
    m_input = input;
    connect(input, &QIODevice::readyRead, this, &PageRecorder::readInput);
    m_recording = true;
    m_paused = false;
    m_shaper = recorder::FrameShaper(kInputRate, m_rate, m_channels);
    m_left = m_right = 0;
    return {};
}

void PageRecorder::readInput()
{
    if (!m_input)
        return;
    take(m_input->readAll());
    // A card's input tells its channels apart; the level is applied here.
    if (const auto *card = qobject_cast<const recorder::CardInput *>(m_input.data());
        card && m_recording && !m_paused) {
        // Runs after take(), which set both sides to one common peak, and replaces that with a
        // peak for each channel. A left peak of 20000 at level 50 shows as 10000.
        m_left = qMin(32768, card->leftPeak() * m_level / 100);
        m_right = qMin(32768, card->rightPeak() * m_level / 100);
    }
}

void PageRecorder::take(const QByteArray &block)
{
    if (!m_recording || m_paused || block.size() < 2)
        return;
    // Samples are 16 bits wide, so an odd last byte is dropped.
    const int samples = int(block.size() / 2);
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    const auto *in = reinterpret_cast<const qint16 *>(block.constData());
    auto *out = reinterpret_cast<qint16 *>(pcm.data());
    int peak = 0;
    for (int i = 0; i < samples; ++i) {
        const int v = qBound(-32768, int(qFromLittleEndian(in[i])) * m_level / 100, 32767);
        // The absolute value is taken as an int because 32768, the peak of the lowest sample, does
        // not fit in 16 bits.
        peak = qMax(peak, std::abs(v));
        out[i] = qToLittleEndian(qint16(v));
    }
    m_left = m_right = qMin(peak, 32768);
    if (m_mp3) {
        m_mp3->write(pcm);
        return;
    }
    if (!m_wav && !m_sound)
        return;
    // Brings the block to the rate and channel count that the file was opened with.
    const QByteArray frames = m_shaper.frames(pcm);
    if (m_sound)
        m_sound->write(frames);
    else
        m_wavBytes += m_wav->write(frames);
}

QString PageRecorder::stop()
{
    if (!m_recording)
        return {};
    // take() ignores blocks while paused or not recording, so the pause is lifted first and
    // m_recording is cleared only after the last unread input has been written.
    m_paused = false;
    if (m_input) {
        take(m_input->readAll());
        delete m_input.data();
    }
    m_recording = false;
    QString failure;
    if (m_mp3) {
        failure = m_mp3->finish();
        m_mp3.reset();
    } else if (m_sound) {
        failure = m_sound->finish();
        m_sound.reset();

    } else if (m_wav) {
        // The real byte count replaces the zero length from start(), and this has to happen before
        // the commit.
        m_wav->seek(0);
        m_wav->write(WavHeader(m_channels, m_rate, quint32(m_wavBytes)));
        if (!m_wav->commit())
            failure = QStringLiteral("cannot write ") + m_output;
        m_wav.reset();
    }
    return failure;
}

} // namespace velorin::website
