#include "utilities/plexa/hugebinaryfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <limits>

namespace velorin::plexa {

namespace {

constexpr qint64 kLargestTransfer = std::numeric_limits<qint32>::max();

// The system's own number and text of a failure; Qt's text when the system
// left no number.
QString SystemDetails(int code, const QString &qtText)
{
    if (code != 0)
        return QStringLiteral("\r\nError ") + QString::number(code) + QStringLiteral("\r\n") +
               QString::fromLocal8Bit(std::strerror(code));
    return qtText.isEmpty() ? QString() : QStringLiteral("\r\n") + qtText;
}

} // namespace

HugeBinaryFile::HugeBinaryFile() = default;

HugeBinaryFile::~HugeBinaryFile()
{
    // A staged output that was never committed goes with the object.
    if (auto *save = dynamic_cast<QSaveFile *>(m_file.get()))
        save->cancelWriting();
}

QString HugeBinaryFile::ErrorText(int number)
{
    switch (number) {
    case AlreadyOpen:
        return QStringLiteral("File already open.");
    case OpenFailed:
        return QStringLiteral("Error opening file.");
    case SeekFailed:
        return QStringLiteral("Seek Error.");
    case SizeFailed:
        return QStringLiteral("GetFileSize Error.");
    case ReadFailed:
        return QStringLiteral("Read failure.");
    case WriteFailed:
        return QStringLiteral("Write failure.");
    case NotOpen:
        return QStringLiteral("File must be open for this operation.");
    default:
        return QStringLiteral("Unknown error.");
    }
}

void HugeBinaryFile::RaiseError(int number, int systemCode, const QString &qtText) const
{
    const int known = ErrorText(number) == ErrorText(UnknownError) ? UnknownError : number;
    QString description = ErrorText(known);
    if (known != AlreadyOpen && known != NotOpen)
        description += SystemDetails(systemCode, qtText);
    if (m_file)
        const_cast<HugeBinaryFile *>(this)->CloseFile();
    throw HugeFileError{known, QStringLiteral("HugeBinaryFile"), description};
}

void HugeBinaryFile::RequireOpen() const
{
    if (!m_file)
        RaiseError(NotOpen);
}

bool HugeBinaryFile::AutoFlush() const
{
    RequireOpen();
    return m_autoFlush;
}

void HugeBinaryFile::setAutoFlush(bool on)
{
    RequireOpen();
    m_autoFlush = on;
}

int HugeBinaryFile::FileHandle() const
{
    RequireOpen();
    return m_file->handle();
}

QString HugeBinaryFile::FileName() const
{
    RequireOpen();
    return m_fileName;
}

bool HugeBinaryFile::EndOfFile() const
{
    RequireOpen();
    return m_eof;
}

qint64 HugeBinaryFile::FileLen() const
{
    RequireOpen();
    errno = 0;
    const qint64 size = m_file->size();
    if (size < 0)
        RaiseError(SizeFailed, errno, m_file->errorString());
    return size;
}

void HugeBinaryFile::CloseFile()
{
    RequireOpen();
    // A staged output closed before its commit is thrown away with its
    // temporary file (QSaveFile must not be closed, only dropped).
    if (auto *save = dynamic_cast<QSaveFile *>(m_file.get()))
        save->cancelWriting();
    else
        m_file->close();
    m_file.reset();
    m_fileName.clear();
    m_autoFlush = false;
    m_eof = false;
}

void HugeBinaryFile::Flush()
{
    RequireOpen();
    m_file->flush();
}

void HugeBinaryFile::OpenFile(const QString &fileName, Access access)
{
    if (m_file)
        RaiseError(AlreadyOpen);
    std::unique_ptr<QFileDevice> file;
    bool opened = false;
    errno = 0;
    if (access == Access::ReadOnly) {
        auto plain = std::make_unique<QFile>(fileName);
        // An input that is not there is reported, never created.
        if (!QFileInfo(fileName).isFile())
            errno = QFileInfo::exists(fileName) ? EISDIR : ENOENT;
        else
            opened = plain->open(QIODevice::ReadOnly);
        file = std::move(plain);
    } else {
        auto staged = std::make_unique<QSaveFile>(fileName);
        opened = staged->open(QIODevice::WriteOnly);
        file = std::move(staged);
    }
    if (!opened) {
        const int code = errno;
        throw HugeFileError{OpenFailed, QStringLiteral("HugeBinaryFile"),
                            ErrorText(OpenFailed) + SystemDetails(code, file->errorString())};
    }
    m_file = std::move(file);
    m_fileName = fileName;
}

qint32 HugeBinaryFile::ReadBytes(QByteArray &buffer)
{
    RequireOpen();
    // The count returned is a 32-bit one: a larger array is filled only as
    // far as that count can tell.
    const qint64 wanted = qMin<qint64>(buffer.size(), kLargestTransfer);
    errno = 0;
    const qint64 n = m_file->read(buffer.data(), wanted);
    if (n < 0)
        RaiseError(ReadFailed, errno, m_file->errorString());
    if (n == 0)
        m_eof = true;
    return qint32(n);
}

qint32 HugeBinaryFile::WriteBytes(const QByteArray &buffer)
{
    RequireOpen();
    // A write whose count the 32-bit result cannot carry is refused whole:
    // a caller must not take a wrapped count for the bytes written.
    if (buffer.size() > kLargestTransfer)
        RaiseError(WriteFailed, EINVAL);
    errno = 0;
    const qint64 n = m_file->write(buffer);
    if (n != buffer.size())
        RaiseError(WriteFailed, errno, m_file->errorString());
    if (m_autoFlush)
        Flush();
    return qint32(n);
}

void HugeBinaryFile::SeekAbsolute(qint64 position)
{
    RequireOpen();
    errno = 0;
    if (position < 0 || !m_file->seek(position))
        RaiseError(SeekFailed, position < 0 ? EINVAL : errno, m_file->errorString());
}

void HugeBinaryFile::SeekEnd()
{
    RequireOpen();
    errno = 0;
    if (!m_file->seek(m_file->size()))
        RaiseError(SeekFailed, errno, m_file->errorString());
}

void HugeBinaryFile::SeekRelative(qint32 offset)
{
    RequireOpen();
    const qint64 target = m_file->pos() + offset;
    errno = 0;
    if (target < 0 || !m_file->seek(target))
        RaiseError(SeekFailed, target < 0 ? EINVAL : errno, m_file->errorString());
}

void HugeBinaryFile::Commit()
{
    RequireOpen();
    auto *save = dynamic_cast<QSaveFile *>(m_file.get());
    errno = 0;
    if (save && !save->commit()) {
        const QString why = SystemDetails(errno, save->errorString());
        m_file.reset();
        m_fileName.clear();
        m_autoFlush = false;
        m_eof = false;
        throw HugeFileError{WriteFailed, QStringLiteral("HugeBinaryFile"),
                            ErrorText(WriteFailed) + why};
    }
    if (save) {
        m_file.reset();
        m_fileName.clear();
        m_autoFlush = false;
        m_eof = false;
        return;
    }
    CloseFile();
}

} // namespace velorin::plexa
