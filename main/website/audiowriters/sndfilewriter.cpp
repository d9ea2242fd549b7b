/*
 * Writes 16-bit PCM blocks to AU, AIFF, FLAC, Ogg Vorbis or VOX files through libsndfile. Five
 * callbacks route the library's file access into a QSaveFile, so the target is replaced only when
 * finish() commits. A caller runs open(), then write() for each block, then finish(); a write that
 * fell short is remembered in m_failed and keeps finish() from committing.
 */
#include "main/website/audiowriters/audiowriters.h"

#include "platform/privatefile.h"

#include <QSaveFile>
#include <QtEndian>
#include <sndfile.h>
#include <vector>

namespace velorin::website {

namespace {

// libsndfile writes into the save file beside the target.
sf_count_t Length(void *user)
{
    return static_cast<QSaveFile *>(user)->size();
}

sf_count_t Seek(sf_count_t offset, int whence, void *user)
{
    auto *f = static_cast<QSaveFile *>(user);
    sf_count_t to = offset;
    // SEEK_SET leaves the offset as it is. With the file at 100, an offset of -20 from SEEK_CUR
    // gives 80; a target below zero, or a seek the file refuses, returns -1.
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

class SndFileWriter final : public AudioFileWriter
{
public:
    explicit SndFileWriter(AudioFileKind kind) : m_kind(kind) {}
    // sf_close may still write through the callbacks, so it has to run here, while m_file is
    // alive. QSaveFile then discards what was not committed.
    ~SndFileWriter() override { close(); }

    QString open(const QString &path, int channels, int rate) override
    {
        m_file = std::make_unique<velorin::platform::PrivateSaveFile>(path);
        if (!m_file->open(QIODevice::WriteOnly)) {
            m_file.reset();
            return QStringLiteral("cannot write ") + path;
        }
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = m_kind == AudioFileKind::Vox ? 1 : channels;
        info.format = format();
        // format() gives 0 for a kind it does not know, and this check turns that down before
        // libsndfile opens anything.
        if (!sf_format_check(&info)) {
            m_file.reset();
            return QStringLiteral("no such format");
        }
        m_io = {Length, Seek, Read, Write, Tell};
        m_sound = sf_open_virtual(&m_io, SFM_WRITE, &info, m_file.get());
        if (!m_sound) {
            m_file.reset();
            return QString::fromLocal8Bit(sf_strerror(nullptr));
        }
        m_channels = info.channels;
        m_failed = false;
        return {};
    }

    bool write(const QByteArray &frames) override
    {
        if (!m_sound)
            return false;
        // An odd last byte is dropped. In stereo, 4800 bytes give 2400 samples and a count of 1200
        // frames.
        const qsizetype samples = frames.size() / 2;
        std::vector<short> pcm(static_cast<size_t>(samples));
        const auto *in = reinterpret_cast<const qint16 *>(frames.constData());
        for (qsizetype i = 0; i < samples; ++i)
            pcm[size_t(i)] = qFromLittleEndian(in[i]);
        const sf_count_t count = samples / m_channels;
        // libsndfile's VOX coder counts one frame more for odd blocks.
        if (sf_writef_short(m_sound, pcm.data(), count) < count)
            m_failed = true;
        return !m_failed;
    }

    QString finish() override
    {
        if (!m_file)
            return QStringLiteral("nothing recorded");
        const QString path = m_file->fileName();
        // libsndfile must complete its output before commit() puts the file in place. After a
        // failure commit() is not reached, and the reset below drops the temporary file.
        QString failure = close();
        if (failure.isEmpty() && (m_failed || !m_file->commit()))
            failure = QStringLiteral("cannot write ") + path;
        m_file.reset();
        return failure;
    }

private:
    int format() const
    {
        switch (m_kind) {
        case AudioFileKind::Au:
            return SF_FORMAT_AU | SF_FORMAT_PCM_16;
        case AudioFileKind::Aiff:
            return SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
        case AudioFileKind::Flac:
            return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        case AudioFileKind::OggVorbis:
            return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case AudioFileKind::Vox:
            return SF_FORMAT_RAW | SF_FORMAT_VOX_ADPCM;
        default:
            return 0;
        }
    }

    QString close()
    {
        if (!m_sound)
            return {};
        const int r = sf_close(m_sound);
        // With the handle cleared, the destructor's close() after finish() does nothing.
        m_sound = nullptr;
        return r == 0 ? QString() : QString::fromLocal8Bit(sf_error_number(r));
    }

    AudioFileKind m_kind;
    std::unique_ptr<QSaveFile> m_file;
    SF_VIRTUAL_IO m_io{};
    SNDFILE *m_sound = nullptr;
    int m_channels = 1;
    bool m_failed = false;
};

} // namespace

std::unique_ptr<AudioFileWriter> MakeSndFileWriter(AudioFileKind kind)
{
    return std::make_unique<SndFileWriter>(kind);
}

} // namespace velorin::website
