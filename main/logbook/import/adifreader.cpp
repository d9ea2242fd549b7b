#include "main/logbook/import/adifreader.h"

namespace velorin {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(const uchar *p, qint64 n)
{
    qint64 i = 0;
    while (i < n) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uint min = 0, code = 0;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            min = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            min = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + more >= n)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c;
}

// The index of the first occurrence of `needle` (lower case ASCII) in
// `data`, ASCII letters compared without case and every other byte as it
// is, from `from` on.
qint64 IndexOfNoCase(const QByteArray &data, const char *needle, qint64 from = 0)
{
    const qint64 n = qint64(qstrlen(needle));
    const char *d = data.constData();
    for (qint64 i = from; i + n <= data.size(); ++i) {
        qint64 k = 0;
        while (k < n && LowerAscii(d[i + k]) == needle[k])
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

qint64 DropNulBytes(QByteArray &data)
{
    const qint64 n = data.count('\0');
    if (n > 0)
        data.removeIf([](char c) { return c == '\0'; });
    return n;
}

} // namespace

QString DecodeAdifText(const char *bytes, qint64 length, bool *latin1)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes);
    bool ascii = true;
    for (qint64 i = 0; i < length && ascii; ++i)
        ascii = p[i] < 0x80;
    const bool utf8 = ascii || ValidUtf8(p, length);
    if (latin1)
        *latin1 = !utf8;
    if (ascii)
        return QString::fromLatin1(bytes, length);
    return utf8 ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);
}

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
    m_nulBytes = DropNulBytes(m_data);

    qint64 first = 0;
    while (first < m_data.size() && IsSpace(m_data[first]))
        ++first;
    const bool startsWithTag = first < m_data.size() && m_data[first] == '<';
    // The header ends at an <EOH> tag found the way records are read, value
    // lengths honoured: "<EOH>" inside a value ends nothing.
    qint64 eohEnd = 0;
    const qint64 eoh = headerEnd(first, &eohEnd);
    if (eoh >= 0) {
        m_hasHeader = true;
        m_header = DecodeAdifText(m_data.constData(), eoh);
        // The header's own fields, read like a record's.
        AdifReader head(m_data.left(eoh) + "<eor>");
        head.m_pos = startsWithTag ? 0 : m_data.indexOf('<');
        if (head.m_pos >= 0) {
            AdifRecord r;
            if (head.next(r))
                m_headerFields = r.fields;
        }
        m_pos = eohEnd;
        // A contact before <EOH> is no header's: it is handed out refused,
        // so the import names it.
        for (const AdifField &f : std::as_const(m_headerFields))
            if (f.tag.compare(QLatin1String("call"), Qt::CaseInsensitive) == 0)
                m_headerContact = true;
    } else if (!startsWithTag) {
        m_headerMissing = true;
        const qint64 lt = m_data.indexOf('<');
        m_pos = lt < 0 ? m_data.size() : lt;
    }
}

qint64 AdifReader::headerEnd(qint64 from, qint64 *tagEnd) const
{
    qint64 pos = from;
    while (pos < m_data.size()) {
        const qint64 at = m_data.indexOf('<', pos);
        if (at < 0)
            return -1;
        Spec spec;
        const SpecRead read = readSpec(at, spec);
        if (read == SpecRead::CutAtEnd)
            return -1;
        if (read == SpecRead::NoTag) {
            pos = at + 1;
            continue;
        }
        const QString lower = spec.name.toLower();
        if (lower == QLatin1String("eoh")) {
            *tagEnd = spec.valueStart;
            return at;
        }
        if (lower == QLatin1String("eor") || lower == QLatin1String("app_lotw_eof"))
            return -1;
        pos = spec.length > 0 ? valueEnd(spec.valueStart, spec.length) : spec.valueStart;
    }
    return -1;
}

AdifReader::SpecRead AdifReader::readSpec(qint64 at, Spec &spec) const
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
            return SpecRead::NoTag;
        ++i;
    }
    if (i >= size)
        return SpecRead::CutAtEnd;
    if (i == nameStart || (d[i] != ':' && d[i] != '>'))
        return SpecRead::NoTag;
    spec.name = QString::fromLatin1(d + nameStart, int(i - nameStart));
    spec.length = -1;
    if (d[i] == ':') {
        ++i;
        qint64 length = 0;
        const qint64 digits = i;
        while (i < size && d[i] >= '0' && d[i] <= '9' && i - digits < 12)
            length = length * 10 + (d[i++] - '0');
        if (i >= size)
            return SpecRead::CutAtEnd;
        if (i == digits)
            return SpecRead::NoTag;
        if (d[i] == ':') {
            ++i;
            while (i < size && d[i] != '>' && i - digits < 32 && !IsSpace(d[i]) && d[i] != '<')
                ++i;
        }
        if (i >= size)
            return SpecRead::CutAtEnd;
        if (d[i] != '>')
            return SpecRead::NoTag;
        spec.length = length;
    }
    spec.valueStart = i + 1;
    return SpecRead::Ok;
}

bool AdifReader::fitsBoundary(qint64 end) const
{
    const char *d = m_data.constData();
    if (end > m_data.size())
        return false;
    if (end < m_data.size() && IsContinuation(d[end]))
        return false;
    // The run of blanks after a value is walked once: later lengths that end
    // inside the same run jump to its known end.
    qint64 i = end;
    if (i >= m_blanksFrom && i < m_blanksTo) {
        i = m_blanksTo;
    } else {
        while (i < m_data.size() && IsSpace(d[i])) {
            if (i == m_blanksFrom) {
                i = m_blanksTo;
                break;
            }
            ++i;
        }
        if (i > end) {
            m_blanksFrom = end;
            m_blanksTo = i;
        }
    }
    return i == m_data.size() || d[i] == '<';
}

qint64 AdifReader::characterEnd(qint64 start, qint64 characters, qint64 limit,
                                qint64 *counted) const
{
    qint64 i = start;
    qint64 n = 0;
    for (; n < characters && i < limit; ++n) {
        ++i;
        while (i < limit && IsContinuation(m_data[i]))
            ++i;
    }
    if (counted)
        *counted = n;
    return i;
}

QString AdifReader::decode(qint64 start, qint64 length)
{
    bool latin1 = false;
    const QString text = DecodeAdifText(m_data.constData() + start, length, &latin1);
    if (latin1)
        ++m_latin1Values;
    return text;
}

qint64 AdifReader::valueEnd(qint64 start, qint64 length) const
{
    const qint64 size = m_data.size();
    if (start + length <= size && fitsBoundary(start + length))
        return start + length;
    // The walks below stop at the next tag, so each byte is walked once
    // however many lengths are wrong.
    qint64 lt = m_data.indexOf('<', start);
    if (lt < 0)
        lt = size;
    // A writer that counted characters rather than bytes.
    qint64 counted = 0;
    const qint64 byCharacters = characterEnd(start, length, lt, &counted);
    if (counted == length && byCharacters != start + length && fitsBoundary(byCharacters))
        return byCharacters;
    // A wrong length, one past the end of the file too: the value ends where
    // the next tag begins.
    qint64 stop = qMin(start + length, lt);
    // Not inside a UTF-8 character, nor ending in one the file cut short.
    const auto *bytes = reinterpret_cast<const uchar *>(m_data.constData());
    if (stop < size && IsContinuation(m_data[stop]) && !ValidUtf8(bytes + start, stop - start))
        while (stop > start && IsContinuation(m_data[stop]))
            --stop;
    if (stop == size && !ValidUtf8(bytes + start, stop - start)) {
        qint64 lead = stop;
        while (lead > start && stop - lead < 4 && IsContinuation(m_data[lead - 1]))
            --lead;
        if (lead > start && bytes[lead - 1] >= 0xC0 && ValidUtf8(bytes + start, lead - 1 - start))
            stop = lead - 1;
    }
    return stop;
}

QString AdifReader::takeValue(qint64 start, qint64 length, qint64 *end)
{
    *end = valueEnd(start, length);
    return decode(start, *end - start);
}

bool AdifReader::next(AdifRecord &record)
{
    record = {};
    if (m_headerContact) {
        m_headerContact = false;
        record.fields = m_headerFields;
        record.refusal = QStringLiteral("it stands in the header, before <EOH>");
        return true;
    }
    const qint64 size = m_data.size();
    while (m_pos < size) {
        const qint64 at = m_data.indexOf('<', m_pos);
        if (at < 0) {
            m_pos = size;
            break;
        }
        Spec spec;
        const SpecRead read = readSpec(at, spec);
        if (read == SpecRead::CutAtEnd) {
            // The file ends inside a tag: a record cut short, never a whole one.
            record.refusal = QStringLiteral("the file ends inside the tag ") +
                             DecodeAdifText(m_data.constData() + at, qMin<qint64>(size - at, 40)) +
                             QStringLiteral(" (the file was cut short)");
            m_pos = size;
            return true;
        }
        if (read == SpecRead::NoTag) {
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
        if (lower == QLatin1String("app_lotw_eof")) {
            // LoTW's end marker: nothing after it belongs to the data.
            m_endMarker = true;
            m_pos = size;
            break;
        }
        if (lower == QLatin1String("eoh") || spec.length < 0) {
            m_pos = spec.valueStart;
            if (lower != QLatin1String("eoh"))
                record.fields.append({spec.name, QString()});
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
    QByteArray line = data.left(end);
    DropNulBytes(line);
    return DecodeAdifText(line.constData(), line.size());
}

} // namespace velorin
