/*
 * Encodes recorded 16-bit frames into a sound file by letting libsndfile write through callbacks
 * into a QSaveFile. One State holds the save file and the encoder: open() builds it, write() feeds
 * it, and finish() closes the encoder, commits the file and drops the State. The encoder calls
 * back into the save file even while it closes, so it has to be closed before the file is
 * committed or destroyed.
 */
#include "main/website/soundfilewriter.h"

#include <QSaveFile>
#include <QtEndian>
#include <sndfile.h>
#include <vector>

namespace velorin::website {

// The destructor body runs before the members are destroyed, so sf_close() can still write through
// the callbacks into a living `file`. A State dropped without a commit makes QSaveFile discard
// what was written.
struct SoundFileWriter::State
{
    QSaveFile file;
    SF_VIRTUAL_IO io{};
    SNDFILE *sound = nullptr;
    int channels = 1;
    // Stays set after one short write, so finish() refuses to commit even if later writes succeed.
    bool failed = false;

    explicit State(const QString &path) : file(path) {}
    ~State()
    {
        if (sound)
            sf_close(sound);
    }
};

namespace {

// libsndfile writes into the save file beside the target.
sf_count_t Length(void *user)
{
    return static_cast<QSaveFile *>(user)->size();
}

// Gives the new position, or -1 for a target before the start or a refused seek. With 100 bytes
// written, offset -20 from SEEK_END goes to 80.
sf_count_t Seek(sf_count_t offset, int whence, void *user)
{
    auto *f = static_cast<QSaveFile *>(user);
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to += f->pos();
    else if (whence == SEEK_END)
        to += f->size();
    return to >= 0 && f->seek(to) ? to : -1;
}

sf_count_t Read(void *, sf_count_t, void *)
{
    return 0; // written only
}

sf_count_t Write(const void *data, sf_count_t bytes, void *user)
{
    return static_cast<QSaveFile *>(user)->write(static_cast<const char *>(data), bytes);
}

sf_count_t Tell(void *user)
{
    return static_cast<QSaveFile *>(user)->pos();
}

// A kind outside the enum gives 0, which sf_format_check() rejects in open(). VOX is raw data
// without a header, so neither rate nor channel count can be read back from such a file.
int FormatOf(SoundFileKind kind)
{
    switch (kind) {
    case SoundFileKind::Au:
        return SF_FORMAT_AU | SF_FORMAT_PCM_16;
    case SoundFileKind::Aiff:
        return SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    case SoundFileKind::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case SoundFileKind::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case SoundFileKind::Vox:
        return SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM;
    }
    return 0;
}

} // namespace

SoundFileWriter::SoundFileWriter() = default;

SoundFileWriter::~SoundFileWriter() = default;

QString SoundFileWriter::open(const QString &path, SoundFileKind kind, int channels, int rate)
{
    // Opening again replaces an earlier State, which drops a recording that was not finished.
    m_state = std::make_unique<State>(path);
    State &s = *m_state;
    if (!s.file.open(QIODevice::WriteOnly)) {
        m_state.reset();
        return QStringLiteral("cannot write ") + path;
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = kind == SoundFileKind::Vox ? 1 : channels;
    info.format = FormatOf(kind);
    if (!sf_format_check(&info)) {
        m_state.reset();
        return QStringLiteral("no such format");
    }
    s.io = {Length, Seek, Read, Write, Tell};
    // libsndfile keeps this pointer to the save file for its callbacks; it stays valid because the
    // State lives on the heap and is not moved.
    s.sound = sf_open_virtual(&s.io, SFM_WRITE, &info, &s.file);
    if (!s.sound) {
        // With no handle to ask, the null argument fetches the error of the failed open.
        const QString why = QString::fromLocal8Bit(sf_strerror(nullptr));
        m_state.reset();
        return why;
    }
    // write() divides by this count, so it must be the one given to the encoder: 1 for VOX,
    // whatever the caller passed.
    s.channels = info.channels;
    return {};
}

bool SoundFileWriter::write(const QByteArray &frames)
{
    if (!m_state || !m_state->sound)
        return false;
    State &s = *m_state;
    const qsizetype samples = frames.size() / 2;
    std::vector<short> pcm(static_cast<size_t>(samples));
    const auto *in = reinterpret_cast<const qint16 *>(frames.constData());
    for (qsizetype i = 0; i < samples; ++i)
        pcm[size_t(i)] = qFromLittleEndian(in[i]);
    // Only whole frames are written: 10 bytes in stereo are 5 samples, so 2 frames go out and the
    // fifth sample is dropped.
    const sf_count_t count = samples / s.channels;
    // libsndfile's VOX coder counts one frame more for odd blocks.
    if (sf_writef_short(s.sound, pcm.data(), count) < count)
        s.failed = true;
    return !s.failed;
}

QString SoundFileWriter::finish()
{
    if (!m_state)
        return QStringLiteral("nothing recorded");
    State &s = *m_state;
    const QString path = s.file.fileName();
    QString failure;
    if (s.sound && sf_close(s.sound) != 0)
        failure = QString::fromLocal8Bit(sf_strerror(nullptr));
    // Cleared so that the State's destructor does not close the encoder a second time.
    s.sound = nullptr;
    if (failure.isEmpty() && s.failed)
        failure = QStringLiteral("cannot write ") + path;
    // Committed only when neither a write nor the close failed; otherwise the reset below discards
    // the new data and the old file stays.
    if (failure.isEmpty() && !s.file.commit())
        failure = QStringLiteral("cannot write ") + path;
    m_state.reset();
    return failure;
}

} // namespace velorin::website
