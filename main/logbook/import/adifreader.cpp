#include "main/logbook/import/adifreader.h"

#include <algorithm>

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

// Bytes per counted block of the character index.
constexpr qint64 CharacterBlock = 64;

// NUL and DLE bytes, which no value keeps.
qint64 DropNulAndDleBytes(QByteArray &data)
{
    const auto dropped = [](char c) { return c == '\0' || c == '\x10'; };
    const qint64 n = std::count_if(data.cbegin(), data.cend(), dropped);
    if (n > 0)
        data.removeIf(dropped);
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
    m_droppedBytes = DropNulAndDleBytes(m_data);
    indexText();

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
    } else {
        // Records with no <EOH> before them are read all the same, but the
        // missing header is a doubt the check log names.
        m_headerMissing = IndexOfNoCase(m_data, "<eor") >= 0;
    }
}

qint64 AdifReader::headerEnd(qint64 from, qint64 *tagEnd) const
{
    qint64 pos = from;
    while (pos < m_data.size()) {
        const qint64 at = nextTag(pos);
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
        pos = spec.length > 0 ? valueEnd(spec.valueStart, spec.length).end : spec.valueStart;
    }
    return -1;
}

AdifReader::SpecRead AdifReader::readSpec(qint64 at, Spec &spec) const
{
    qint64 nameEnd = 0, length = -1, valueStart = 0;
    const SpecRead read = scanSpec(at, &nameEnd, &length, &valueStart);
    if (read != SpecRead::Ok)
        return read;
    spec.name = QString::fromLatin1(m_data.constData() + at + 1, int(nameEnd - at - 1));
    spec.length = length;
    spec.valueStart = valueStart;
    return SpecRead::Ok;
}

// The tag at `at` without building its name, so every "<" of the data can
// be tried once when it is indexed.
AdifReader::SpecRead AdifReader::scanSpec(qint64 at, qint64 *nameEnd, qint64 *length,
                                          qint64 *valueStart) const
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
    *nameEnd = i;
    *length = -1;
    if (d[i] == ':') {
        ++i;
        qint64 declared = 0;
        const qint64 digits = i;
        while (i < size && d[i] >= '0' && d[i] <= '9' && i - digits < 12)
            declared = declared * 10 + (d[i++] - '0');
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
        *length = declared;
    }
    *valueStart = i + 1;
    return SpecRead::Ok;
}

void AdifReader::indexText()
{
    const char *d = m_data.constData();
    const qint64 size = m_data.size();
    m_tagFollows.assign(size_t(size) + 1, false);
    m_tagFollows[size_t(size)] = true;
    m_tags.clear();
    bool ascii = true;
    for (qint64 i = size - 1; i >= 0; --i) {
        // A tag the end of the data cuts short still opens one: the record
        // is then refused as cut, not read on through it.
        qint64 nameEnd = 0, length = 0, valueStart = 0;
        const bool opens =
            d[i] == '<' && scanSpec(i, &nameEnd, &length, &valueStart) != SpecRead::NoTag;
        if (opens)
            m_tags.push_back(i);
        m_tagFollows[size_t(i)] = opens || (IsSpace(d[i]) && m_tagFollows[size_t(i) + 1]);
        ascii = ascii && uchar(d[i]) < 0x80;
    }
    std::reverse(m_tags.begin(), m_tags.end());
    m_characters = size;
    if (ascii)
        return;
    // Counts per block, so a length in characters is found without walking
    // the text from the value on.
    m_charactersBefore.reserve(size_t(size / CharacterBlock) + 1);
    qint64 n = 0;
    for (qint64 i = 0; i < size; ++i) {
        if (i % CharacterBlock == 0)
            m_charactersBefore.push_back(n);
        n += IsContinuation(d[i]) ? 0 : 1;
    }
    if (size % CharacterBlock == 0)
        m_charactersBefore.push_back(n);
    m_characters = n;
}

bool AdifReader::fitsBoundary(qint64 end) const
{
    if (end > m_data.size())
        return false;
    if (end < m_data.size() && IsContinuation(m_data[end]))
        return false;
    return m_tagFollows[size_t(end)];
}

qint64 AdifReader::charactersBefore(qint64 at) const
{
    if (m_charactersBefore.empty())
        return at;
    const qint64 block = at / CharacterBlock;
    qint64 n = m_charactersBefore[size_t(block)];
    for (qint64 i = block * CharacterBlock; i < at; ++i)
        n += IsContinuation(m_data[i]) ? 0 : 1;
    return n;
}

qint64 AdifReader::characterAt(qint64 index) const
{
    if (m_charactersBefore.empty())
        return index;
    const auto after =
        std::upper_bound(m_charactersBefore.cbegin(), m_charactersBefore.cend(), index);
    qint64 i = qint64(after - m_charactersBefore.cbegin() - 1) * CharacterBlock;
    qint64 n = m_charactersBefore[size_t(i / CharacterBlock)];
    for (;; ++i) {
        if (!IsContinuation(m_data[i])) {
            if (n == index)
                return i;
            ++n;
        }
    }
}

// The end of `characters` characters from `start`, a first byte that begins
// none counted as one, as far as the data goes; `counted` tells how many.
qint64 AdifReader::characterEnd(qint64 start, qint64 characters, qint64 *counted) const
{
    const qint64 size = m_data.size();
    if (characters <= 0 || start >= size) {
        *counted = 0;
        return start;
    }
    // Characters that begin after the first byte.
    const qint64 first = charactersBefore(start + 1);
    const qint64 later = m_characters - first;
    if (characters - 1 > later) {
        *counted = later + 1;
        return size;
    }
    *counted = characters;
    return characters <= later ? characterAt(first + characters - 1) : size;
}

QString AdifReader::decode(qint64 start, qint64 length)
{
    bool latin1 = false;
    const QString text = DecodeAdifText(m_data.constData() + start, length, &latin1);
    if (latin1)
        ++m_latin1Values;
    return text;
}

// Whether the tag at or after `end` is one without a length that may be a
// value's text (<b>, <3>): not <EOR>, <EOH> or LoTW's end marker.
bool AdifReader::bareTagAt(qint64 end) const
{
    const qint64 at = nextTag(end);
    Spec spec;
    if (at < 0 || readSpec(at, spec) != SpecRead::Ok || spec.length >= 0)
        return false;
    const QString lower = spec.name.toLower();
    return lower != QLatin1String("eor") && lower != QLatin1String("eoh") &&
           lower != QLatin1String("app_lotw_eof");
}

// Whether only blanks stand from `from` to `to`: a value read either way
// is the same once trimmed.
bool AdifReader::blanksOnly(qint64 from, qint64 to) const
{
    for (qint64 i = from; i < to; ++i)
        if (!IsSpace(m_data[i]))
            return false;
    return true;
}

// Whether a value read up to `to` rather than `from` could be what a
// writer counting characters meant: the text between holds no tag with a
// length (a field of its own), and where it holds an <EOR>, `records` allows
// it and fields of the record follow up to its next <EOR> and none is a
// CALL, so the record goes on rather than the next one beginning. The walk
// stops at the first field and every value starts after one, so each
// stretch of the data is walked for one value only; after an <EOR> a
// bounded number of tags is tried.
bool AdifReader::charactersMayHold(qint64 from, qint64 to, bool records) const
{
    bool recordEnd = false;
    for (auto it = std::lower_bound(m_tags.cbegin(), m_tags.cend(), from);
         it != m_tags.cend() && *it < to; ++it) {
        Spec spec;
        if (readSpec(*it, spec) != SpecRead::Ok)
            continue;
        if (spec.length >= 0)
            return false;
        recordEnd = recordEnd || spec.name.compare(QLatin1String("eor"), Qt::CaseInsensitive) == 0;
    }
    if (!recordEnd)
        return true;
    if (!records)
        return false;
    constexpr int Tried = 256;
    bool fields = false;
    auto it = std::lower_bound(m_tags.cbegin(), m_tags.cend(), to);
    for (int n = 0; it != m_tags.cend() && n < Tried; ++it, ++n) {
        Spec spec;
        if (readSpec(*it, spec) != SpecRead::Ok)
            continue;
        const QString lower = spec.name.toLower();
        if (lower == QLatin1String("eor"))
            return fields;
        if (lower == QLatin1String("call") || lower == QLatin1String("eoh") ||
            lower == QLatin1String("app_lotw_eof"))
            return false;
        fields = true;
    }
    return false;
}

// The format counts a length in bytes, so a length in bytes that ends at a
// tag holds, <EOR> included: a record's end is never read as text. A tag
// without a length other than the format's own (<b>, <3>) is no tag of the
// format: there, as where the bytes end at no tag, the length is taken in
// characters, as some writers count it, when the text bears it out. Where
// neither ends at a tag the value is cut at the next one.
AdifValueEnd AdifReader::valueEnd(qint64 start, qint64 length) const
{
    const qint64 size = m_data.size();
    AdifValueEnd out;
    qint64 counted = 0;
    if (start + length <= size && fitsBoundary(start + length)) {
        out.end = start + length;
        out.reading = AdifLengthReading::BytesHeld;
        if (m_charactersBefore.empty())
            return out; // ASCII: bytes and characters agree
        const bool bareTag = bareTagAt(out.end);
        const qint64 byCharacters = characterEnd(start, length, &counted);
        const bool charactersFit =
            counted == length && byCharacters > out.end && fitsBoundary(byCharacters);
        // "ééé<b>" counted in characters: the tag is the value's text, but
        // an <EOR> is never taken in past a tag without a length.
        if (bareTag && charactersFit && charactersMayHold(out.end, byCharacters, false)) {
            out.end = byCharacters;
            out.reading = AdifLengthReading::CharactersHeld;
            return out;
        }
        out.atBareTag = bareTag;
        // The characters ending at a tag too, where a writer counting them
        // may have meant it ("ééééé<EOR>" and the rest of the record), is a
        // doubt the check log names.
        if (!bareTag && charactersFit && !blanksOnly(out.end, byCharacters) &&
            charactersMayHold(out.end, byCharacters, true))
            out.charactersEnd = byCharacters;
        return out;
    }
    // A writer that counted characters rather than bytes: taken whole when
    // the text bears it out, whatever the value holds.
    const qint64 byCharacters = characterEnd(start, length, &counted);
    if (counted == length && byCharacters != start + length && fitsBoundary(byCharacters)) {
        out.end = byCharacters;
        out.reading = AdifLengthReading::CharactersHeld;
        return out;
    }
    out.reading = AdifLengthReading::CutAtNextTag;
    // A wrong length, one past the end of the file too: the value ends where
    // the next tag begins. The walks below stop there, so each byte is walked
    // once however many lengths are wrong.
    qint64 stop = qMin(start + length, tagEndingValue(start, start + length));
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
    out.end = stop;
    return out;
}

// The next tag from `start` on, or the end of the data. An <EOR> that the
// length still covers and that stray text follows is the value's own text,
// not the end of its record, unless a CALL comes next: that starts a record.
qint64 AdifReader::tagEndingValue(qint64 start, qint64 covered) const
{
    const auto named = [this](qint64 at, const char *name, Spec *spec) {
        return at >= 0 && readSpec(at, *spec) == SpecRead::Ok &&
               spec->name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    qint64 at = nextTag(start);
    while (at >= 0) {
        Spec spec;
        if (!named(at, "eor", &spec) || spec.valueStart > covered || fitsBoundary(spec.valueStart))
            return at;
        const qint64 after = nextTag(spec.valueStart);
        if (Spec next; named(after, "call", &next))
            return at;
        at = after;
    }
    return m_data.size();
}

// The first "<" from `from` on that opens a tag; -1 when none does.
qint64 AdifReader::nextTag(qint64 from) const
{
    const auto it = std::lower_bound(m_tags.cbegin(), m_tags.cend(), from);
    return it == m_tags.cend() ? -1 : *it;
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
        const qint64 at = nextTag(m_pos);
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
        const AdifValueEnd end = valueEnd(spec.valueStart, spec.length);
        AdifField field{spec.name, decode(spec.valueStart, end.end - spec.valueStart).trimmed(),
                        spec.length, end.reading};
        if (end.charactersEnd >= 0)
            field.characterReading = DecodeAdifText(m_data.constData() + spec.valueStart,
                                                    end.charactersEnd - spec.valueStart)
                                         .trimmed();
        else
            field.endsAtBareTag = end.atBareTag;
        record.fields.append(field);
        m_pos = end.end;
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
    DropNulAndDleBytes(line);
    return DecodeAdifText(line.constData(), line.size());
}

} // namespace velorin
