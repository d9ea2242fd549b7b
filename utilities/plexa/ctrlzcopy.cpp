#include "utilities/plexa/ctrlzcopy.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace velorin::plexa {

QStringList ReplacementEntries()
{
    QStringList entries;
    for (int i = 0; i < 32; ++i)
        entries << QStringLiteral("Ctrl-") + QChar(64 + i) + QLatin1Char(' ') +
                       QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
    for (int i = 32; i < 127; ++i)
        entries << QString(QChar(i));
    entries << QStringLiteral("Del    7F");
    return entries;
}

qint32 ReplaceCtrlZ(QByteArray &block, qint32 count, quint8 replaceBy)
{
    qint32 replaced = 0;
    char *data = block.data();
    for (qint32 i = 0; i < count; ++i)
        if (data[i] == 0x1A) {
            data[i] = char(replaceBy);
            ++replaced;
        }
    return replaced;
}

bool SameFile(const QString &input, const QString &output)
{
    if (input.trimmed() == output.trimmed())
        return true;
    struct stat a
    {};
    struct stat b
    {};
    if (::stat(QFile::encodeName(input).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(output).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

qint16 ProgressValue(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    // nearbyint rounds halves to even in the default rounding mode. An input
    // that grew while it was copied can pass 16 bits: held at the bound, the
    // bar shows its error rather than a wrapped fill.
    return qint16(
        std::clamp(std::nearbyint(100.0 * double(done) / double(total)), -32768.0, 32767.0));
}

QString GroupedCount(qint64 count, const QLocale &locale)
{
    // Groups of three plain digits: the locale gives its separator only, not
    // its own grouping (10,48,576) or digits.
    QString text = QString::number(count);
    const QString separator = locale.groupSeparator();
    const qsizetype first = count < 0 ? 1 : 0;
    for (qsizetype i = text.size() - 3; i > first; i -= 3)
        text.insert(i, separator);
    return text;
}

CtrlZCopy::CtrlZCopy(const QString &input, const QString &output, quint8 replaceBy)
    : m_replaceBy(replaceBy)
{
    try {
        m_input.OpenFile(input, HugeBinaryFile::Access::ReadOnly);
    } catch (const HugeFileError &e) {
        throw OpenError{e, true};
    }
    try {
        m_output.OpenFile(output, HugeBinaryFile::Access::StagedOutput);
    } catch (const HugeFileError &e) {
        m_input.CloseFile();
        throw OpenError{e, false};
    }
    m_buffer.resize(kBlockSize);
    m_total = m_input.FileLen();
}

CtrlZCopy::Step CtrlZCopy::slice()
{
    try {
        for (int round = 0; round < kBlocksPerSlice; ++round) {
            const qint32 n = m_input.ReadBytes(m_buffer);
            if (m_input.EndOfFile()) {
                m_output.Commit();
                m_input.CloseFile();
                m_buffer.clear();
                return Step::Complete;
            }
            if (n != m_buffer.size())
                m_buffer.resize(n);
            m_replaced += ReplaceCtrlZ(m_buffer, n, m_replaceBy);
            m_output.WriteBytes(m_buffer);
            m_done += n;
        }
    } catch (const HugeFileError &) {
        closeBoth();
        throw;
    }
    return Step::Running;
}

void CtrlZCopy::closeBoth()
{
    if (m_input.IsOpen())
        m_input.CloseFile();
    if (m_output.IsOpen())
        m_output.CloseFile();
    m_buffer.clear();
}

QString CtrlZCopy::completionText() const
{
    // The bytes copied: an input that grew or shrank while it was copied
    // is not the length measured at the start.
    return QStringLiteral("Complete: %1 Ctrl-Zs replaced in %2 bytes")
        .arg(m_replaced)
        .arg(GroupedCount(m_done));
}

} // namespace velorin::plexa
