#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace velorin {

// Text of Windows programs' files. Characters Windows-1252 cannot carry
// become "?"; its five undefined bytes read as their C1 codes (and are
// written back as the same bytes). Either makes `ok` false.
QByteArray EncodeWindows1252(const QString &text, bool *ok = nullptr);
QString DecodeWindows1252(const QByteArray &bytes, bool *ok = nullptr);

// HTML text for a page that declares Windows-1252: characters it cannot
// carry become numeric character references, so none turns into "?".
QByteArray EncodeWindows1252Html(const QString &html);

// Replaces &gt; &lt; &amp; and &quot; (also without their "&"); a quote
// entity becomes a blank.
QString DecodeHtmlEntities(QString text);

// An attribute's value as a page means it: its numeric character references
// ("&#58;", "&#x6a;") and the references amp, lt, gt, quot, apos, nbsp, Tab,
// NewLine and colon turned into their characters; other named references
// stay as written.
QString DecodeCharacterReferences(const QString &value);

// "+" becomes a blank and "%XX" the Latin-1 character XX. A "%" that is
// not followed by two hexadecimal digits makes the whole result empty,
// except at the very end of the text, where it is kept.
QString UrlDecode(const QString &text);

// Letters and digits stay, a blank becomes "+", a line feed "<P>", a carriage
// return stays; every other Latin-1 character becomes "%XX" (two digits,
// upper case), characters beyond Latin-1 their UTF-8 bytes so encoded.
QString UrlEncode(const QString &text);

// The first `count` characters of `text`, and the number of characters of a
// text: a character beyond the basic plane (an emoji) counts once and is
// never cut in half.
QString LeftCharacters(const QString &text, qsizetype count);
qsizetype CharacterCount(const QString &text);

// Dates in the operator's style: 0 "05 Jan 2017", 1 "Jan 05, 2017",
// 2 "01/05/2017" (locale's separator), 3 the locale's short date; other
// styles give the empty text.
QString FormatDateByStyle(const QDate &date, qint32 style, const QLocale &locale = QLocale());
QString FormatDateByLocale(const QDate &date, const QLocale &locale = QLocale());

// The locale's long time ("7:05:09 PM") without its zone, which the
// system's own time text never names.
QString FormatTimeByLocale(const QTime &time, const QLocale &locale = QLocale());

// 1 January 1970 UTC plus the seconds, as a UTC date and time.
QDateTime SecondsSince1970ToDate(qint32 seconds);

// Entry n (1..50) of the US state table "NAME,CODE", "?,?" otherwise;
// codeOnly gives the part after the comma, nameOnly the part before it.
QString StateNameToCode(qint32 n, bool codeOnly, bool nameOnly);

// "H:MM" from a callsign control's time in decimal hours ("6.5", "6,25");
// a text without separator gets ":00" appended.
QString SunTimeText(const QString &decimalHours);

// The right-hand side of "MainLog.log_name = ..." for the "All Logs" view:
// one placeholder per selected log joined by
// " OR MainLog.log_name = ", with the names to bind in order. With nothing
// selected the current log stands in and noneSelected is set, so the caller
// can tell the operator.
struct AllLogsFilter
{
    QString sql;
    QStringList names;
    bool noneSelected = false;
};
AllLogsFilter BuildAllLogsFilter(const QString &allLogSelected, const QString &currentLogName);

// The message shown when "All Logs" has no log selected.
QString NoLogsSelectedMessage();

// Upper-cases the mode (in place too) and adds it to table Modes of the
// band-plan database when missing; an empty mode becomes "UNK" without
// touching the database. A database that cannot be opened changes nothing
// but the returned text. `added`, when given, says whether a row was added.
QString AddModeIfMissing(QString &mode, const QString &bandPlanDbPath, bool *added = nullptr);

} // namespace velorin
