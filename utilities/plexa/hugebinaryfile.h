#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QFileDevice;

namespace velorin::plexa {

// A failure of HugeBinaryFile: its number, source and description.
struct HugeFileError
{
    int number = 0;
    QString source;
    QString description;
};

// One file moved block by block with 64-bit lengths and positions. Every
// failure closes the file first and is thrown as a HugeFileError.
class HugeBinaryFile
{
public:
    enum ErrorNumber {
        UnknownError = 45600,
        AlreadyOpen = 45601,
        OpenFailed = 45602,
        SeekFailed = 45603,
        SizeFailed = 45604,
        ReadFailed = 45605,
        WriteFailed = 45606,
        NotOpen = 45607,
    };

    // How a file is opened: an input must exist and is only read; an output
    // is written beside its name and takes its place only at commit().
    enum class Access { ReadOnly, StagedOutput };

    HugeBinaryFile();
    ~HugeBinaryFile();
    HugeBinaryFile(const HugeBinaryFile &) = delete;
    HugeBinaryFile &operator=(const HugeBinaryFile &) = delete;

    bool AutoFlush() const;
    void setAutoFlush(bool on);
    int FileHandle() const;
    qint64 FileLen() const;
    QString FileName() const;
    bool EndOfFile() const; // the EOF member
    bool IsOpen() const { return m_file != nullptr; }

    void CloseFile();
    void Flush();
    void OpenFile(const QString &fileName, Access access = Access::ReadOnly);
    // Fills `buffer` from the current position, at most 2^31 - 1 bytes of it;
    // the count read.
    qint32 ReadBytes(QByteArray &buffer);
    void SeekAbsolute(qint64 position);
    void SeekEnd();
    void SeekRelative(qint32 offset);
    // Writes all of `buffer`; one of more than 2^31 - 1 bytes is refused.
    qint32 WriteBytes(const QByteArray &buffer);
    // Puts a staged output in place of its name; the object is closed.
    void Commit();

    // The fixed text of an error number.
    static QString ErrorText(int number);

private:
    void RequireOpen() const;
    // The description carries the system's error number and text when it gave one.
    [[noreturn]] void RaiseError(int number, int systemCode = 0, const QString &qtText = {}) const;

    // mutable: an error closes the file also from a const member.
    mutable std::unique_ptr<QFileDevice> m_file;
    mutable QString m_fileName;
    mutable bool m_autoFlush = false;
    mutable bool m_eof = false;
};

} // namespace velorin::plexa
