#pragma once

#include "utilities/plexa/hugebinaryfile.h"

#include <QLocale>
#include <QStringList>
#include <optional>

namespace velorin::plexa {

// The 128 entries of the replacement list: "Ctrl-@ 00" .. "Ctrl-_ 1F", the
// printable characters, "Del    7F".
QStringList ReplacementEntries();

// Replaces every Ctrl-Z (0x1A) of the first `count` bytes by `replaceBy`;
// the number replaced.
qint32 ReplaceCtrlZ(QByteArray &block, qint32 count, quint8 replaceBy);

// True when the two names are one file: the same trimmed name, or two names
// of one existing file (hard links and other spellings included).
bool SameFile(const QString &input, const QString &output);

// The copy's progress value: 100 x done / total, halves to even.
qint16 ProgressValue(qint64 done, qint64 total);

// "12,345,678" with the locale's thousands separator.
QString GroupedCount(qint64 count, const QLocale &locale = QLocale());

// One copy of an input to an output with each Ctrl-Z replaced, advanced in
// slices. The output is written beside its name and takes its place only
// when the whole input was copied.
class CtrlZCopy
{
public:
    static constexpr qint32 kBlockSize = 65536;
    static constexpr int kBlocksPerSlice = 5;

    enum class Step { Running, Complete };

    // Opens both files. A failure throws the HugeFileError of the open, with
    // `inputFailed` telling which file it was.
    struct OpenError
    {
        HugeFileError error;
        bool inputFailed = true;
    };
    CtrlZCopy(const QString &input, const QString &output, quint8 replaceBy);

    // Copies up to five blocks. Throws HugeFileError on a read or write
    // failure, after which both files are closed and the output is dropped.
    Step slice();

    qint64 totalBytes() const { return m_total; }
    qint64 doneBytes() const { return m_done; }
    qint64 replaceCount() const { return m_replaced; }
    QString completionText() const;

private:
    void closeBoth();

    HugeBinaryFile m_input;
    HugeBinaryFile m_output;
    QByteArray m_buffer;
    quint8 m_replaceBy;
    qint64 m_total = 0;
    qint64 m_done = 0;
    // A file over 2 GiB may hold more Ctrl-Zs than 32 bits count.
    qint64 m_replaced = 0;
};

} // namespace velorin::plexa
