#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace velorin {

// One data specifier of a record: the tag as written and its value.
struct AdifField
{
    QString tag;
    QString value;
};

// One record as read. A record the reader could not take whole carries the
// reason in `refusal` (no end tag, a length past the end of the file).
struct AdifRecord
{
    QList<AdifField> fields;
    QString refusal;

    // The value of the first field of that tag, letter case ignored.
    QString value(const QString &tag) const;
};

// Reads ADIF text as other loggers write it: an optional header (present
// when the file does not start with "<", or ended by <EOH> anyway), tags in
// any letter case, values taken by their declared length in bytes or, where
// a writer counted characters, in characters; UTF-8 when the file is valid
// UTF-8, else Latin-1. Values are kept as written. Records are handed out
// one at a time, so an import can work in slices.
class AdifReader
{
public:
    explicit AdifReader(QByteArray data);

    bool isUtf8() const { return m_utf8; }
    // Whether an <EOH> ended a header, and the header's text before it.
    bool hasHeader() const { return m_hasHeader; }
    QString headerText() const { return m_header; }
    // The header's own fields (ADIF_VER, APP_LoTW_LASTQSL, ...).
    const QList<AdifField> &headerFields() const { return m_headerFields; }
    // Text before the first tag that no <EOH> ends.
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
    bool readSpec(qint64 at, Spec &spec) const;
    QString takeValue(qint64 start, qint64 length, qint64 *end) const;
    bool fitsBoundary(qint64 end) const;
    QString decode(qint64 start, qint64 length) const;

    QByteArray m_data;
    bool m_utf8 = true;
    bool m_hasHeader = false;
    bool m_headerMissing = false;
    QString m_header;
    QList<AdifField> m_headerFields;
    qint64 m_pos = 0;
};

// Counts the records the reader finds, refused ones included.
qint32 CountAdifRecords(const QByteArray &data);

// True when the bytes look like a binary file rather than text: NUL bytes,
// or many control characters.
bool LooksBinary(const QByteArray &data);

// True when the text is a web page (an error page of a service) rather than
// an ADIF file.
bool LooksLikeWebPage(const QByteArray &data);

// The text of the first line (ended by LF, CR LF or CR), decoded as the
// reader decodes the file.
QString FirstLine(const QByteArray &data);

} // namespace velorin
