#pragma once

#include "main/core/shortenedpath.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QDate;
class QTime;

namespace velorin {

// UTF-8 when the bytes are valid UTF-8, else Latin-1.
QString DecodeText(const QByteArray &bytes);

// Lines ended by LF, CR LF or CR; a last line without an end counts, an
// empty text after the last end does not.
QStringList SplitTextLines(const QString &text);

// The log's date-time form for a UTC date and time of day.
QString LogbookDateTimeText(const QDate &date, const QTime &time);

// The country column's text of an entity's name: 30 characters at most,
// "US: United States of America" as "United States", the part before a
// colon otherwise.
QString StoredCountryText(const QString &entityCountry);

} // namespace velorin
