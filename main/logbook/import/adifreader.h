#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace velorin {

// How a value's declared length was read. The format counts a length in
// bytes; some writers count characters.
enum class AdifLengthReading {
    BytesHeld,      // the length in bytes ends at a tag or at the end of the data
    CharactersHeld, // the bytes end at no tag of the format, the characters do
    CutAtNextTag,   // neither ends at a tag: the value ends where the next one begins
};

// Where a value with a declared length ends, and why there.
struct AdifValueEnd
{
    qint64 end = 0;
    AdifLengthReading reading = AdifLengthReading::BytesHeld;
    // Where the bytes held and the length in characters would have ended at
    // a tag as well, as a writer counting characters may have meant it: that
    // end; -1 otherwise.
    qint64 charactersEnd = -1;
    // The bytes ended where a tag without a length (<b>, <3>) began.
    bool atBareTag = false;
};

// One data specifier of a record: the tag as written and its value.
struct AdifField
{
    QString tag;
    QString value;
    qint64 length = -1; // as declared; -1 for a tag without one
    AdifLengthReading reading = AdifLengthReading::BytesHeld;
    // Where both readings of the length ended at tags: the value as the
    // length in characters would have read it.
    std::optional<QString> characterReading;
    // The value ended where a tag without a length began, which no reading
    // of the length took in as the value's text.
    bool endsAtBareTag = false;
};

// One record as read. A record the reader could not take whole carries the
// reason in `refusal` (no end tag, a file cut inside a tag).
struct AdifRecord
{
    QList<AdifField> fields;
    QString refusal;

    // The value of the first field of that tag, letter case ignored.
    QString value(const QString &tag) const;
};

// Reads ADIF text as other loggers write it: an optional header (present
// when the file does not start with "<", or ended by an <EOH> tag that comes
// before the first <EOR>, both found by the fields' lengths), tags in
// any letter case, values taken by their declared length in bytes or, where
// the bytes end at no tag and a writer counted characters, in characters
// (valueEnd). A length holds where it ends at a "<" that opens a tag
// (blanks between allowed) or at the end of the data; a "<" of the text
// ("5 < 6") ends no value, and a tag without a length other than <EOR>,
// <EOH> and LoTW's end marker ("<b>", "<3>") is the value's text where the
// length in characters takes it in. Each value is decoded on its
// own: UTF-8 where it is valid UTF-8, else Latin-1, so one record written
// in Latin-1 (or a file cut inside a character) spoils nothing else. NUL
// and DLE bytes are dropped. Values are kept as written. Records are handed out one
// at a time, so an import can work in slices; LoTW's <APP_LoTW_EOF> ends the
// data.
class AdifReader
{
public:
    explicit AdifReader(QByteArray data);

    // Values that were not valid UTF-8 and were read as Latin-1.
    qint32 latin1Values() const { return m_latin1Values; }
    // NUL and DLE bytes dropped from the data.
    qint64 nulAndDleBytesDropped() const { return m_droppedBytes; }
    // Whether LoTW's end marker <APP_LoTW_EOF> ended the data.
    bool endMarkerSeen() const { return m_endMarker; }
    // Whether an <EOH> ended a header, and the header's text before it.
    bool hasHeader() const { return m_hasHeader; }
    QString headerText() const { return m_header; }
    // The header's own fields (ADIF_VER, APP_LoTW_LASTQSL, ...).
    const QList<AdifField> &headerFields() const { return m_headerFields; }
    // No <EOH> ends a header before the records (or before text that
    // precedes the first tag).
    bool headerMissing() const { return m_headerMissing; }

    // The next record; false at the end of the data.
    bool next(AdifRecord &record);

    // How far the reading is, in bytes of the data.
    qint64 position() const { return m_pos; }
    qint64 size() const { return m_data.size(); }

private:
    struct Spec
    {
        QString name;
        qint64 length = -1; // -1: no length given
        qint64 valueStart = 0;
    };
    enum class SpecRead { Ok, NoTag, CutAtEnd };
    SpecRead readSpec(qint64 at, Spec &spec) const;
    SpecRead scanSpec(qint64 at, qint64 *nameEnd, qint64 *length, qint64 *valueStart) const;
    qint64 headerEnd(qint64 from, qint64 *tagEnd) const;
    bool bareTagAt(qint64 end) const;
    // Where the value of `length` from `start` ends: the format's rule, in
    // one place.
    AdifValueEnd valueEnd(qint64 start, qint64 length) const;
    bool charactersMayHold(qint64 from, qint64 to, bool records) const;
    bool blanksOnly(qint64 from, qint64 to) const;
    qint64 tagEndingValue(qint64 start, qint64 covered) const;
    qint64 nextTag(qint64 from) const;
    bool fitsBoundary(qint64 end) const;
    qint64 characterEnd(qint64 start, qint64 characters, qint64 *counted) const;
    qint64 charactersBefore(qint64 at) const;
    qint64 characterAt(qint64 index) const;
    void indexText();
    QString decode(qint64 start, qint64 length);

    QByteArray m_data;
    qint32 m_latin1Values = 0;
    qint64 m_droppedBytes = 0;
    bool m_endMarker = false;
    bool m_hasHeader = false;
    bool m_headerMissing = false;
    bool m_headerContact = false; // a CALL before <EOH>, not yet handed out
    QString m_header;
    QList<AdifField> m_headerFields;
    qint64 m_pos = 0;
    // Whether only blanks stand between each position and the next "<" that
    // opens a tag or the end (one more than the data's size), so a length is
    // tried at once.
    std::vector<bool> m_tagFollows;
    // Where each "<" that opens a tag stands, in order, so the next tag from
    // a place is found without walking the text between.
    std::vector<qint64> m_tags;
    // The characters (bytes that begin one) before each block of
    // CharacterBlock bytes; empty when every byte is ASCII.
    std::vector<qint64> m_charactersBefore;
    qint64 m_characters = 0;
};

// Counts the records the reader finds, refused ones included.
qint32 CountAdifRecords(const QByteArray &data);

// True when the bytes look like a binary file rather than text: many NUL
// bytes or other control characters (a stray NUL in a text is dropped by the
// reader, not taken for binary).
bool LooksBinary(const QByteArray &data);

// True when the text is a web page (an error page of a service) rather than
// an ADIF file.
bool LooksLikeWebPage(const QByteArray &data);

// The text of the first line (ended by LF, CR LF or CR), decoded as the
// reader decodes a value, NUL and DLE bytes dropped.
QString FirstLine(const QByteArray &data);

// UTF-8 where the bytes are valid UTF-8, else Latin-1; `latin1` tells which.
QString DecodeAdifText(const char *bytes, qint64 length, bool *latin1 = nullptr);

} // namespace velorin
