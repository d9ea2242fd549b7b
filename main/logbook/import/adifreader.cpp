#include "main/logbook/import/adifreader.h"

#include <QStringDecoder>

namespace velorin {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool ValidUtf8(const QByteArray &data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);
    return !decoder.hasError();
}

// The index of the first occurrence of `needle` (lower case ASCII) in
// `data`, ASCII letters compared without case, from `from` on.
qint64 IndexOfNoCase(const QByteArray &data, const char *needle, qint64 from = 0)
{
    const qint64 n = qint64(qstrlen(needle));
    const char *d = data.constData();
    for (qint64 i = from; i + n <= data.size(); ++i) {
        if (d[i] != needle[0])
            continue;
        qint64 k = 1;
        while (k < n && (d[i + k] | 0x20) == needle[k])
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

bool IsContinuation(char c)
{
    return (uchar(c) & 0xC0) == 0x80;
}

} // namespace

QString AdifRecord::value(const QString &tag) const
{
    for (const AdifField &f : fields)
        if (f.tag.compare(tag, Qt::CaseInsensitive) == 0)
            return f.value;
    return {};
}

AdifReader::AdifReader(QByteArray data) : m_data(std::move(data))
{
    if (m_data.startsWith("\xEF\xBB\xBF"))
        m_data.remove(0, 3);
    m_utf8 = ValidUtf8(m_data);

    qint64 first = 0;
    while (first < m_data.size() && IsSpace(m_data[first]))
        ++first;
    const bool startsWithTag = first < m_data.size() && m_data[first] == '<';
    const qint64 eoh = IndexOfNoCase(m_data, "<eoh>");
    const qint64 eor = IndexOfNoCase(m_data, "<eor>");
    if (eoh >= 0 && (eor < 0 || eoh < eor)) {
        m_hasHeader = true;
        m_header = decode(0, eoh);
        // The header's own fields, read like a record's.
        AdifReader head(m_data.left(eoh) + "<eor>");
        head.m_pos = startsWithTag ? 0 : m_data.indexOf('<');
        if (head.m_pos >= 0) {
            AdifRecord r;
            if (head.next(r))
                m_headerFields = r.fields;
        }
        m_pos = eoh + 5;
    } else if (!startsWithTag) {
        m_headerMissing = true;
        const qint64 lt = m_data.indexOf('<');
        m_pos = lt < 0 ? m_data.size() : lt;
    }
}

bool AdifReader::readSpec(qint64 at, Spec &spec) const
{
    const char *d = m_data.constData();
    const qint64 size = m_data.size();
    qint64 i = at + 1;
    const qint64 nameStart = i;
    while (i < size && i - nameStart <= 64) {
        const char c = d[i];
        if (c == ':' || c == '>')
            break;
        if (IsSpace(c) || c == '<' || c == ',' || c == '{' || c == '}')
            return false;
        ++i;
    }
    if (i >= size || i == nameStart || (d[i] != ':' && d[i] != '>'))
        return false;
    spec.name = QString::fromLatin1(d + nameStart, int(i - nameStart));
    spec.length = -1;
    if (d[i] == ':') {
        ++i;
        qint64 length = 0;
        const qint64 digits = i;
        while (i < size && d[i] >= '0' && d[i] <= '9' && i - digits < 12)
            length = length * 10 + (d[i++] - '0');
        if (i == digits)
            return false;
        if (i < size && d[i] == ':') {
            ++i;
            while (i < size && d[i] != '>' && i - digits < 32 && !IsSpace(d[i]) && d[i] != '<')
                ++i;
        }
        if (i >= size || d[i] != '>')
            return false;
        spec.length = length;
    }
    spec.valueStart = i + 1;
    return true;
}

bool AdifReader::fitsBoundary(qint64 end) const
{
    const char *d = m_data.constData();
    if (end > m_data.size())
        return false;
    if (end < m_data.size() && IsContinuation(d[end]))
        return false;
    qint64 i = end;
    while (i < m_data.size() && IsSpace(d[i]))
        ++i;
    return i == m_data.size() || d[i] == '<';
}

QString AdifReader::decode(qint64 start, qint64 length) const
{
    const char *p = m_data.constData() + start;
    return m_utf8 ? QString::fromUtf8(p, length) : QString::fromLatin1(p, length);
}

QString AdifReader::takeValue(qint64 start, qint64 length, qint64 *end) const
{
    const qint64 size = m_data.size();
    if (fitsBoundary(start + length)) {
        *end = start + length;
        return decode(start, length);
    }
    if (m_utf8) {
        // A writer that counted characters rather than bytes.
        qint64 i = start;
        for (qint64 n = 0; n < length && i < size; ++n) {
            ++i;
            while (i < size && IsContinuation(m_data[i]))
                ++i;
        }
        if (fitsBoundary(i)) {
            *end = i;
            return decode(start, i - start);
        }
    }
    // A wrong length: the value ends where the next tag begins.
    qint64 stop = qMin(start + length, size);
    const qint64 lt = m_data.indexOf('<', start);
    if (lt >= 0 && lt < stop)
        stop = lt;
    while (m_utf8 && stop < size && stop > start && IsContinuation(m_data[stop]))
        --stop;
    *end = stop;
    return decode(start, stop - start);
}

bool AdifReader::next(AdifRecord &record)
{
    record = {};
    const qint64 size = m_data.size();
    while (m_pos < size) {
        const qint64 at = m_data.indexOf('<', m_pos);
        if (at < 0) {
            m_pos = size;
            break;
        }
        Spec spec;
        if (!readSpec(at, spec)) {
            m_pos = at + 1;
            continue;
        }
        const QString lower = spec.name.toLower();
        if (lower == QLatin1String("eor")) {
            m_pos = spec.valueStart;
            if (record.fields.isEmpty())
                continue;
            return true;
        }
        if (lower == QLatin1String("eoh") || spec.length < 0) {
            m_pos = spec.valueStart;
            if (lower != QLatin1String("eoh"))
                record.fields.append({spec.name, QString()});
            continue;
        }
        if (spec.valueStart + spec.length > size) {
            // Bytes or characters: a character count may still fit.
            qint64 end = 0;
            bool fits = false;
            if (m_utf8) {
                qint64 i = spec.valueStart;
                qint64 n = 0;
                for (; n < spec.length && i < size; ++n) {
                    ++i;
                    while (i < size && IsContinuation(m_data[i]))
                        ++i;
                }
                fits = n == spec.length && fitsBoundary(i);
                end = i;
            }
            if (!fits) {
                record.fields.append({spec.name, QString()});
                record.refusal = QStringLiteral("the length of ") + spec.name +
                                 QStringLiteral(" runs past the end of the file");
                m_pos = size;
                return true;
            }
            record.fields.append(
                {spec.name, decode(spec.valueStart, end - spec.valueStart).trimmed()});
            m_pos = end;
            continue;
        }
        qint64 end = 0;
        const QString value = takeValue(spec.valueStart, spec.length, &end);
        record.fields.append({spec.name, value.trimmed()});
        m_pos = end;
    }
    if (record.fields.isEmpty())
        return false;
    record.refusal = QStringLiteral("the record has no end tag <EOR>");
    return true;
}

qint32 CountAdifRecords(const QByteArray &data)
{
    AdifReader reader(data);
    AdifRecord record;
    qint32 n = 0;
    while (reader.next(record))
        ++n;
    return n;
}

bool LooksBinary(const QByteArray &data)
{
    const qint64 n = qMin<qint64>(data.size(), 4096);
    qint64 controls = 0;
    for (qint64 i = 0; i < n; ++i) {
        const uchar c = uchar(data[i]);
        if (c == 0)
            return true;
        if ((c < 32 && c != '\t' && c != '\r' && c != '\n' && c != '\f') || c == 127)
            ++controls;
    }
    return n > 0 && controls * 20 > n;
}

bool LooksLikeWebPage(const QByteArray &data)
{
    const QByteArray head = data.left(2048).trimmed().toLower();
    if (head.startsWith("<!doctype html") || head.startsWith("<html"))
        return true;
    return (head.contains("<html") || head.contains("<body")) && IndexOfNoCase(data, "<eor>") < 0;
}

QString FirstLine(const QByteArray &data)
{
    qint64 end = 0;
    while (end < data.size() && data[end] != '\r' && data[end] != '\n')
        ++end;
    const QByteArray line = data.left(end);
    return ValidUtf8(data) ? QString::fromUtf8(line) : QString::fromLatin1(line);
}

} // namespace velorin
