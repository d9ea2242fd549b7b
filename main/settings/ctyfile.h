#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velorin::settings {

// The header fields of one CTY record, as text.
struct CtyHeader
{
    QString name, mainPrefix, cqZone, ituZone, continent, latitude, longitude, timeOffset;
};

// The CTY file's text for the comparator: line ends made LF whatever the
// file used, the long Micronesia name cut to fit its column. Empty with a
// message in `error` when the bytes are no CTY file (no ":" or no ";", or
// characters beyond plain text).
QString LoadCtyText(const QByteArray &bytes, QString *error);

// Places where `part` begins in `text`, overlapping ones counted.
int Occurs(const QString &text, const QString &part);

// Record n (from 1; 0 and below give the first): the text before its ";".
// Empty past the last record.
QString CtyRecord(const QString &ctyText, int n);
int CtyRecordCount(const QString &ctyText);

// The fixed columns of the header line; a field whose ":" is missing is empty.
CtyHeader ParseCtyHeader(const QString &record);

// The listed prefix entries of a record, "=" dropped, entries with "[", "("
// or "<" left out, sorted.
QStringList CtyPrefixEntries(const QString &record);

// The record that lists a prefix (main prefix first, then whole entries,
// then entries it begins); 0 when none.
int FindCtyRecordOfPrefix(const QString &ctyText, const QString &prefix);

// Whether two texts read as the same zone ("05" and "5").
bool SameZone(const QString &a, const QString &b);

} // namespace velorin::settings
