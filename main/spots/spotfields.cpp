/*
 * Turns the raw parts of a spot (note, time text, day and month, frequency) into the values that
 * are stored or used to tune a radio. The functions keep no state between calls and depend only on
 * their arguments and fixed tables. Text that cannot be read is not reported as an error but comes
 * back as an empty string, 0 or no value, which the caller has to test.
 */
#include "main/spots/spotfields.h"

#include "main/core/frequency.h"
#include "main/core/programstart.h"
#include "main/spots/rules/textmatch.h"

#include <QRegularExpression>
#include <array>
#include <cmath>

namespace velorin::spots {

namespace {

// Calendar order matters, since a month's number is its index plus one.
const std::array<const char *, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Starts on Monday because QDate counts Monday as 1 and Sunday as 7.
const std::array<const char *, 7> kWeekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                               "Friday", "Saturday", "Sunday"};

} // namespace

int BandNumber(RadioFrequency frequency)
{
    const QString band = BandFromFrequency(frequency).band;
    if (band == QLatin1String("UNK"))
        return 0;
    bool ok = false;
    // Dropping the unit letter leaves the figure: "20M" gives "20". If letters remain the
    // conversion fails and the band is 0.
    const double value = band.chopped(1).toDouble(&ok);
    return ok ? int(std::lround(value)) : 0;
}

// Searches for parts of words, so "BPSK31" counts as PSK31, and the list's order decides, not the
// note's: "SSTV or RTTY" gives "RTTY".
QString ModeFromNote(const QString &note)
{
    const QString lower = note.toLower();
    for (const char *mode : {"rtty", "psk31", "sstv"})
        if (lower.contains(QLatin1String(mode)))
            return QString::fromLatin1(mode).toUpper();
    return {};
}

QString RadioModeFromNote(const QString &note, RadioFrequency frequency)
{
    // The voice sideband: lower below 10 MHz, except on the 60 m channels.
    const bool lower = frequency < 1000000 && !(frequency >= 525000 && frequency <= 545000);
    // Frequencies are in 10 Hz units, so 1000000 is 10 MHz. 3750 kHz is 375000 and gives LSB; 5357
    // kHz is 535700, inside the exception, and gives USB.
    const QString sideband = lower ? QStringLiteral("LSB") : QStringLiteral("USB");
    static const QStringList same{"CW", "LSB", "USB", "AM", "FM"};
    static const QStringList voice{"SSB", "SSTV"};
    static const QStringList data{"FT8",       "FT4",    "JT65",   "JT9",    "JS8",    "WSPR",
                                  "Q65",       "MSK144", "FST4",   "PSK",    "PSK31",  "PSK63",
                                  "PSK125",    "BPSK",   "BPSK31", "QPSK31", "OLIVIA", "MFSK",
                                  "CONTESTIA", "THOR",   "HELL",   "DIGI",   "DATA"};
    // Only letters and digits make a word, so "PSK-31" splits into "PSK" and "31" and is still
    // found, while "CWT" is not taken for "CW".
    static const QRegularExpression word(QStringLiteral("[A-Za-z0-9]+"));
    for (auto it = word.globalMatch(note); it.hasNext();) {
        const QString w = it.next().captured().toUpper();
        if (same.contains(w))
            return w;
        if (voice.contains(w))
            return sideband;
        if (data.contains(w))
            return QStringLiteral("USB");
    }
    return {};
}

QString SpotTuneMode(const QString &note, RadioFrequency frequency, const QString &planMode,
                     bool useNoteHints)
{
    // Tested first because RadioModeFromNote passes over the word RTTY: "RTTY not CW" would
    // otherwise come out as CW.
    if (note.contains(QLatin1String("rtty"), Qt::CaseInsensitive))
        return useNoteHints ? QStringLiteral("RTTY") : QString();
    const QString named = RadioModeFromNote(note, frequency);
    // With hints off, "FT8" gives "USB" where the plan says RTTY, but an empty text where it says
    // CW.
    if (useNoteHints || planMode.compare(QLatin1String("RTTY"), Qt::CaseInsensitive) == 0)
        return named;
    return {};
}

QString GridFromNote(const QString &note)
{
    QString packed = note;
    packed.remove(QLatin1Char(' '));
    const qsizetype at = packed.indexOf(QLatin1Char('>'));
    if (at < 0)
        return {};
    QString after = packed.mid(at + 1);
    // A doubled mark is tolerated: "FN42 >> JO01" still gives "JO01". The result is not checked to
    // be a grid, and is shorter than four characters when the note ends early.
    after.remove(QLatin1Char('>'));
    return after.left(4);
}

QString ExtractIotaReference(const QString &note)
{
    if (note.size() < 5)
        return {};
    const QString s = note.toLower();
    static const char *const codes[] = {"na", "sa", "eu", "af", "as", "an", "oc"};
    // The first code that follows a blank or opens the note is taken, even
    // when no number follows it.
    QString code;
    // The table's order decides, not the note's: "EU-005 NA-001" gives "NA-001".
    for (const char *c : codes) {
        const QString candidate = QLatin1String(c);
        if (s.contains(QLatin1Char(' ') + candidate) || s.startsWith(candidate)) {
            code = candidate;
            break;
        }
    }
    if (code.isEmpty())
        return {};
    // No match after a blank means the note opens with the code, so reading starts at its
    // beginning.
    const qsizetype after = s.indexOf(QLatin1Char(' ') + code);
    QString r = after < 0 ? s : s.mid(after + 1);
    if (r.size() >= 6)
        r = r.left(6).trimmed();
    r.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    // Two digits are filled up to three: "eu-05 tnx" is cut to "eu-05", becomes "eu05", then
    // "eu005", and is returned as "EU-005".
    if (r.size() == 4)
        r.insert(2, QLatin1Char('0'));
    const QString number = r.mid(2, 5);
    // The decimal number it begins with ("0.5" too); none without a digit first.
    const bool digitFirst =
        !number.isEmpty() && number.at(0) >= QLatin1Char('0') && number.at(0) <= QLatin1Char('9');
    const double value = digitFirst ? LeadingNumber(number) : 0;
    // Written as "not above 0" so that a NaN is refused along with zero.
    if (!(value > 0) || value >= 999)
        return {};
    return (code + QLatin1Char('-') + number).toUpper();
}

QString PadTimeText(const QString &time)
{
    // Every short time reads as the last four of "0000" + time, so "5" is
    // 00:05 for longtime and is written so: the stored time is always "hhmm".
    if (time.size() >= 4)
        return time;
    return QStringLiteral("0000").left(4 - time.size()) + time;
}

std::optional<HourMinute> ReadTimeText(const QString &time)
{
    // Short texts are filled with zeros and long ones lose their front: "5" is read as "0005",
    // "12345" as "2345".
    const QString four = (QLatin1String("0000") + time).right(4);
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = four.left(2).toInt(&hourOk);
    const int minute = four.right(2).toInt(&minuteOk);
    // The conversion alone would accept a sign, as in "12+5", so each character must be an ASCII
    // digit.
    for (QChar c : four)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    if (!hourOk || !minuteOk || hour > 23 || minute > 59)
        return std::nullopt;
    return HourMinute{hour, minute};
}

double LongTime(const QDate &date, const HourMinute &time)
{
    // For 2 January 2024, 03:04: 24 * 525600 + 2 * 1440 + 3 * 60 + 4 = 12617464.
    return double(date.year() % 2000) * 525600.0 + double(date.dayOfYear()) * 1440.0 +
           time.hour * 60.0 + time.minute;
}

double LongDate(const QDate &date)
{
    return double(date.year()) * 100.0 + date.month();
}

std::optional<QDate> SpotDateFromDayMonth(int day, int month, const QDate &todayUtc)
{
    // A cluster whose clock is a little ahead of ours dates its first spots
    // after midnight tomorrow: those are today's news, not a year old.
    const QDate latest = todayUtc.addDays(1);
    // Starts from tomorrow's year, so on 31 December 2024 a "1 Jan" spot is dated 2025. On 1
    // January 2025 a "31 Dec" spot would lie ahead and moves back to 2024.
    QDate date(latest.year(), month, day);
    if (date.isValid() && date > latest)
        date = QDate(latest.year() - 1, month, day);
    // Tested after the step back, since that can produce a missing day: 29 February read in
    // January 2024 becomes 29 February 2023.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<int> MonthFromText(const QString &text)
{
    const QString lower = text.toLower();
    // The earliest month of the calendar wins, wherever it stands: "Dec or Jan" gives 1.
    for (int i = 0; i < int(kMonths.size()); ++i)
        if (lower.contains(QString::fromLatin1(kMonths[i]).toLower()))
            return i + 1;
    return std::nullopt;
}

QString MonthAbbrev(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonths[month - 1]) : QString();
}

QString LocalSpotDate(int day, int month)
{
    return QStringLiteral("%1 %2").arg(day, 2, 10, QLatin1Char('0')).arg(MonthAbbrev(month));
}

QString WeekdayName(const QDate &date, bool abbreviated)
{
    // An invalid date has weekday 0, which would index before the start of the table.
    if (!date.isValid())
        return {};
    const QString name = QString::fromLatin1(kWeekdays[date.dayOfWeek() - 1]);
    return abbreviated ? name.left(3) : name;
}

QString CollapsedNote(const QString &text)
{
    return CollapseSpaces(text.trimmed());
}

QString CleanLine(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (QChar c : line) {
        if (c.unicode() == 0)
            break;
        // Tabs are handled before the range test, which would otherwise drop them and run two
        // words together.
        if (c == QLatin1Char('\t'))
            out += QLatin1Char(' ');
        else if (c.unicode() >= 32 && c.unicode() != 127)
            out += c;
    }
    return out;
}

bool IsPlausibleCall(const QString &call)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9/]{3,20}$"));
    return shape.match(call).hasMatch();
}

bool IsPlausibleSpotter(const QString &spotter)
{
    // Suffixes may repeat, so "N0CALL-2-#" passes, but each needs one to four characters, so
    // "N0CALL-" does not.
    static const QRegularExpression shape(
        QStringLiteral("^[A-Za-z0-9/]{3,20}(-[A-Za-z0-9#@]{1,4})*$"));
    return shape.match(spotter).hasMatch();
}

QString SpotterBase(const QString &spotter)
{
    const qsizetype dash = spotter.indexOf(QLatin1Char('-'));
    return dash < 0 ? spotter : spotter.left(dash);
}

} // namespace velorin::spots
