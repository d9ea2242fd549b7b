#pragma once

#include "main/core/globals.h"

#include <QDate>
#include <QString>
#include <optional>

// Values every spot writer derives the same way from a spot's raw parts.
namespace velorin::spots {

// The number in front of the band name of a frequency, rounded: 20 for
// "20M", 1 for "1.25M" and ".7M", 0 for ".33M", ".23M" and "UNK".
int BandNumber(RadioFrequency frequency);

// "RTTY", "PSK31" or "SSTV" when the note names one (any case, in that
// order); otherwise empty, and the band plan decides.
QString ModeFromNote(const QString &note);

// The radio mode for the first mode word of the note ("CW", "SSB", "FT8",
// "PSK31", ...; whole words, any case): phone by the band's sideband,
// sound-card data modes on USB; empty when the note names no mode. RTTY is
// left to the band plan and the note's own hint.
QString RadioModeFromNote(const QString &note, RadioFrequency frequency);

// The mode a tune to a spot commands the radio; empty where the band plan's
// mode `planMode` stands. With `useNoteHints` a note naming rtty gives "RTTY"
// and another mode the note names is used; without it a named mode is used
// only where the plan's mode is RTTY (its data segments), so an FT8 or SSB
// spot is never worked in FSK.
QString SpotTuneMode(const QString &note, RadioFrequency frequency, const QString &planMode,
                     bool useNoteHints);

// The four characters after the first ">" of the note once its blanks are
// gone ("FN42 ES> JO01" gives "JO01"); empty without ">".
QString GridFromNote(const QString &note);

// The first IOTA reference of a note as "EU-005" (two letters, dash, three
// digits, upper case); empty when there is none.
QString ExtractIotaReference(const QString &note);

// "hhmm" from a spot's time text: zeros in front up to four characters
// ("5" gives "0005", "930" gives "0930", empty "0000").
QString PadTimeText(const QString &time);

// Hours and minutes of a padded time text; nothing when either is not a
// number or out of range.
struct HourMinute
{
    int hour = 0;
    int minute = 0;
};
std::optional<HourMinute> ReadTimeText(const QString &time);

// Minutes counted on a calendar of 365-day years from the start of 2000:
// (year mod 2000) * 525600 + day of year * 1440 + hour * 60 + minute.
double LongTime(const QDate &date, const HourMinute &time);
// year * 100 + month.
double LongDate(const QDate &date);

// The date a day and month refer to when read on `todayUtc`: the latest one
// no later than tomorrow (a 31 Dec spot read on 1 Jan is last year's, a
// 1 Jan spot read on 31 Dec next year's).
// Nothing for a day the month does not have.
std::optional<QDate> SpotDateFromDayMonth(int day, int month, const QDate &todayUtc);

// Month 1..12 of an English month abbreviation anywhere in the text (any
// case); nothing when it names none.
std::optional<int> MonthFromText(const QString &text);

// English month abbreviation ("Jan") and weekday names, independent of the
// system language.
QString MonthAbbrev(int month);
// The date of a local spot: "06 Dec" (two-digit day, English month).
QString LocalSpotDate(int day, int month);
QString WeekdayName(const QDate &date, bool abbreviated);

// Runs of blanks made one, trimmed.
QString CollapsedNote(const QString &text);

// Every character below a blank (tabs become blanks, the rest go) and
// everything from the first NUL on; what a garbled node sends.
QString CleanLine(const QString &line);

// A call as the spot tables take it: letters, digits and "/" only, 3 to 20
// characters. Spotters may also carry node suffixes after "-" ("-#", "-2").
bool IsPlausibleCall(const QString &call);
bool IsPlausibleSpotter(const QString &spotter);

// The spotter's call up to its first "-".
QString SpotterBase(const QString &spotter);

} // namespace velorin::spots
