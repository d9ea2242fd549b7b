#include "utilities/plexa/hugebinaryfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velorin::plexa {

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

void HugeBinaryFile::RaiseError(int number, const QString &systemText) const
{
    const int known = ErrorText(number) == ErrorText(UnknownError) ? UnknownError : number;
    QString description = ErrorText(known);
    if (known != AlreadyOpen && known != NotOpen && !systemText.isEmpty())
        description += QStringLiteral("\r\n") + systemText;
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
    const qint64 size = m_file->size();
    if (size < 0)
        RaiseError(SizeFailed, m_file->errorString());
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
    QString why;
    if (access == Access::ReadOnly) {
        auto plain = std::make_unique<QFile>(fileName);
        // An input that is not there is reported, never created.
        if (!QFileInfo(fileName).isFile())
            why = QStringLiteral("The file does not exist.");
        else
            opened = plain->open(QIODevice::ReadOnly);
        file = std::move(plain);
    } else {
        auto staged = std::make_unique<QSaveFile>(fileName);
        opened = staged->open(QIODevice::WriteOnly);
        file = std::move(staged);
    }
    if (!opened) {
        if (why.isEmpty())
            why = file->errorString();
        throw HugeFileError{OpenFailed, QStringLiteral("HugeBinaryFile"),
                            ErrorText(OpenFailed) + QStringLiteral("\r\n") + why};
    }
    m_file = std::move(file);
    m_fileName = fileName;
}

qint32 HugeBinaryFile::ReadBytes(QByteArray &buffer)
{
    RequireOpen();
    const qint64 n = m_file->read(buffer.data(), buffer.size());
    if (n < 0)
        RaiseError(ReadFailed, m_file->errorString());
    if (n == 0)
        m_eof = true;
    return qint32(n);
}

qint32 HugeBinaryFile::WriteBytes(const QByteArray &buffer)
{
    RequireOpen();
    const qint64 n = m_file->write(buffer);
    if (n != buffer.size())
        RaiseError(WriteFailed, m_file->errorString());
    if (m_autoFlush)
        Flush();
    return qint32(n);
}

void HugeBinaryFile::SeekAbsolute(qint64 position)
{
    RequireOpen();
    if (position < 0 || !m_file->seek(position))
        RaiseError(SeekFailed, m_file->errorString());
}

void HugeBinaryFile::SeekEnd()
{
    RequireOpen();
    if (!m_file->seek(m_file->size()))
        RaiseError(SeekFailed, m_file->errorString());
}

void HugeBinaryFile::SeekRelative(qint32 offset)
{
    RequireOpen();
    const qint64 target = m_file->pos() + offset;
    if (target < 0 || !m_file->seek(target))
        RaiseError(SeekFailed, m_file->errorString());
}

void HugeBinaryFile::Commit()
{
    RequireOpen();
    auto *save = dynamic_cast<QSaveFile *>(m_file.get());
    if (save && !save->commit()) {
        const QString why = save->errorString();
        m_file.reset();
        m_fileName.clear();
        m_autoFlush = false;
        m_eof = false;
        throw HugeFileError{WriteFailed, QStringLiteral("HugeBinaryFile"),
                            ErrorText(WriteFailed) + QStringLiteral("\r\n") + why};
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
