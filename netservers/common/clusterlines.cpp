/*
 * Recognises, rewrites and builds single lines of cluster text, keeping no state between calls.
 * Both listing rewriters take the same path: check the leading number and the bracket columns, cut
 * out the bracketed spotter, find the blanks that end the fields, trim the fields and join them at
 * new widths. A step that fails yields nothing instead of a half-built line. Columns count from 1
 * and 0 means absent, hence the steps of one around the QString calls.
 */
#include "netservers/common/clusterlines.h"

#include "netservers/common/nodetext.h"

#include <QUrl>

namespace velorin::netservers {

namespace {

// Position (from 1) of `needle` at or after `start`; 0 when absent.
int findFrom(int start, const QString &text, QChar needle)
{
    // A start of 0 is an earlier search that found nothing, so a chained search, such as the one
    // for ">" after "<", reports 0 as well.
    if (start < 1 || start > text.size())
        return 0;
    const qsizetype at = text.indexOf(needle, start - 1);
    return at < 0 ? 0 : int(at) + 1;
}

int findFrom(int start, const QString &text, const QString &needle)
{
    if (start < 1 || start > text.size())
        return 0;
    const qsizetype at = text.indexOf(needle, start - 1);
    return at < 0 ? 0 : int(at) + 1;
}

QString midFrom(const QString &text, int start, int length)
{
    return text.mid(start - 1, length);
}

QString padRight(const QString &text, int width)
{
    // Longer text comes back uncut, so an overlong field pushes later columns to the right rather
    // than losing characters.
    return text.size() >= width ? text : text.leftJustified(width, QLatin1Char(' '));
}

// Fills 6 to 9 characters up to a field of 10. With one decimal the point keeps its column up to 8
// characters: "7005.0" gets two blanks in front, "14025.0" one, "144300.0" none. Other lengths
// stay unpadded.
QString telnetFrequencyField(const QString &frequency)
{
    switch (frequency.size()) {
    case 6:
        return QLatin1String("  ") + frequency + QLatin1String("  ");
    case 7:
        return QLatin1Char(' ') + frequency + QLatin1String("  ");
    case 8:
        return frequency + QLatin1String("  ");
    case 9:
        return frequency + QLatin1Char(' ');
    default:
        return frequency;
    }
}

// The word after the date position: " " + the first word of the rest, or a
// single blank when the rest is one word.
QString dateWord(const QString &line, int blankAt22)
{
    // The position is itself a blank, so without the trim the first word would be empty. From the
    // blank before "12-Mar-2024 1234Z" the result is " 12-Mar-2024".
    const QString rest = TrimBlanks(line.mid(blankAt22 - 1));
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return QLatin1Char(' ') + (blank < 0 ? QString() : TrimBlanks(rest.left(blank + 1)));
}

// Where a listing line's fields end: the first blank from columns 3, 4, 22
// and 28; nothing when one of the last three is missing.
struct ListingBlanks
{
    int from3, from4, from22, from28;
};

std::optional<ListingBlanks> FindListingBlanks(const QString &line)
{
    const auto blank = [&line](int from) { return findFrom(from, line, QLatin1Char(' ')); };
    const ListingBlanks b{blank(3), blank(4), blank(22), blank(28)};
    // from3 needs no test: without a blank from column 3 on there is none from column 4 either.
    if (b.from4 == 0 || b.from22 == 0 || b.from28 == 0)
        return std::nullopt;
    return b;
}

} // namespace

QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

double LeadingNumber(const QString &line)
{
    qsizetype at = 0;
    while (at < line.size() &&
           (line.at(at) == QLatin1Char(' ') || line.at(at) == QLatin1Char('\t')))
        ++at;
    const qsizetype start = at;
    bool point = false;
    while (at < line.size()) {
        const QChar c = line.at(at);
        // isDigit() also accepts digits of other scripts; only ASCII ones count here.
        if (c.isDigit() && c.unicode() < 128) {
            ++at;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            ++at;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = line.mid(start, at - start).toDouble(&ok);
    // No digits, or a lone point, fails to convert and gives 0, which the rewriters' limit of 1000
    // then turns away.
    return ok ? value : 0.0;
}

bool IsClusterSpotLine(const QString &line)
{
    return line.startsWith(QLatin1String("DX de"));
}

std::optional<QString> RewriteListingForTelnet(const QString &line)
{
    if (LeadingNumber(line) <= 1000 || findFrom(69, line, QLatin1Char('>')) == 0 ||
        findFrom(68, line, QLatin1Char('<')) == 0)
        return std::nullopt;
    const int open = findFrom(61, line, QLatin1Char('<'));
    const int close = findFrom(open, line, QLatin1Char('>'));
    if (open == 0 || close == 0)
        return std::nullopt;
    const QString spotter = TrimBlanks(midFrom(line, open + 1, close - open - 1));
    const QString head = padRight(QLatin1String("DX de ") + spotter + QLatin1Char(':'), 16);

    const std::optional<ListingBlanks> blanks = FindListingBlanks(line);
    if (!blanks)
        return std::nullopt;
    const QString frequency = telnetFrequencyField(TrimBlanks(line.left(blanks->from3)));
    const QString dxCall = padRight(TrimBlanks(midFrom(line, blanks->from4, 14)), 13);
    const QString time = TrimBlanks(midFrom(line, blanks->from28, 6));
    // An empty time would leave a single blank to search for, and that matches the first blank of
    // the line.
    if (time.isEmpty())
        return std::nullopt;
    const QString spacedTime = QLatin1Char(' ') + time;
    const int timeAt = findFrom(1, line, spacedTime);
    // The blank and a five-character time take 6 columns. With timeAt 34 and the bracket at 72 the
    // comment is columns 40 to 71, 32 characters.
    const int commentLength = open - timeAt - 6;
    // A negative length must not reach mid(), which would then return the whole rest of the line.
    if (timeAt == 0 || commentLength < 0)
        return std::nullopt;
    const QString comment = padRight(TrimBlanks(midFrom(line, timeAt + 6, commentLength)), 30);

    // With fields that fit, 16 + 10 + 13 + 30 makes 69 columns, so the time starts in column 71
    // after its blank.
    QString result =
        head + frequency + dxCall + comment + spacedTime + dateWord(line, blanks->from22);
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

std::optional<QString> RewriteListingForPacket(const QString &line)
{
    const int firstOpen = findFrom(1, line, QLatin1Char('<'));
    const int firstClose = findFrom(1, line, QLatin1Char('>'));
    // These are the first brackets of the whole line, so one inside the comment before column 71
    // disqualifies it.
    if (LeadingNumber(line) <= 1000 || firstOpen < 71 || firstClose < 71)
        return std::nullopt;
    const int open = findFrom(70, line, QLatin1Char('<'));
    const int close = findFrom(open, line, QLatin1Char('>'));
    if (open == 0 || close == 0)
        return std::nullopt;
    const QString head =
        padRight(QLatin1String("DX de ") + TrimBlanks(midFrom(line, open + 1, close - open - 1)) +
                     QLatin1Char(':'),
                 20);

    const std::optional<ListingBlanks> blanks = FindListingBlanks(line);
    if (!blanks)
        return std::nullopt;
    // Followed by one blank and not padded, so the columns after it move with the length of the
    // frequency.
    const QString frequency = TrimBlanks(line.left(blanks->from3)) + QLatin1Char(' ');
    const QString dxCall = padRight(TrimBlanks(midFrom(line, blanks->from4, 10)), 12);
    const QString time = TrimBlanks(midFrom(line, blanks->from28, 6));
    if (time.isEmpty())
        return std::nullopt;
    // Searched without its leading blank, unlike the telnet form, so the note starts 5 columns on,
    // not 6: a time at 35 puts it at 40.
    const int timeAt = findFrom(1, line, time);
    const int noteLength = open - timeAt - 6;
    if (timeAt == 0 || noteLength < 0)
        return std::nullopt;
    const QString note = padRight(TrimBlanks(midFrom(line, timeAt + 5, noteLength)), 30);
    return head + frequency + dxCall + note + time + dateWord(line, blanks->from22);
}

bool IsWwvReport(const QString &line)
{
    return line.contains(QLatin1String("WWV de "));
}

bool IsDisconnectMessage(const QString &line)
{
    return line.contains(QLatin1String("DISCONN"));
}

PrivateNoteKind ClassifyPrivateNote(const QString &line, const QString &myCall)
{
    // An empty call would reduce the pattern to " de ", which ordinary spot lines contain too.
    if (myCall.isEmpty() || !line.contains(myCall + QLatin1String(" de ")))
        return PrivateNoteKind::None;
    const qsizetype de = line.indexOf(QLatin1String("de"));
    QString rest = line.mid(de + 2);
    qsizetype lead = 0;
    while (lead < rest.size() && rest.at(lead) == QLatin1Char(' '))
        ++lead;
    rest = rest.mid(lead);
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    // The colon must close the first word after "de": "NODE1: hello" has it at 5 before the blank
    // at 6 and is a note, while "NODE1 12-Mar >" has none.
    return colon >= 0 && blank >= 0 && colon < blank ? PrivateNoteKind::Note
                                                     : PrivateNoteKind::PatternOnly;
}

std::optional<QString> ConnectedToNodeText(const QString &line)
{
    if (!line.contains(QLatin1String("* CONNECTED to")))
        return std::nullopt;
    // Skips "to" and the blank after it, so "*** CONNECTED to NODE1" gives "Connected to NODE1".
    const qsizetype to = line.indexOf(QLatin1String("to"));
    return QLatin1String("Connected to ") + TrimBlanks(line.mid(to + 3));
}

QString OutgoingSpotLine(const QString &dxCall, const QString &frequencyKhz, const QString &note)
{
    // Control characters are dropped from the joined text, so a line break typed in a note cannot
    // split the command in two. The sender adds the line end.
    return NodeLineText(QLatin1String("DX ") + dxCall + QLatin1Char(' ') + frequencyKhz +
                        QLatin1Char(' ') + note);
}

QString WebSpotQuery(const QString &myCall, const QString &dxCall, const QString &frequencyKhz,
                     const QString &encodedNote)
{
    // A "&", "=" or "#" in a typed field must not start another parameter.
    const auto field = [](const QString &text) {
        // "/" stays as it is, so a call such as "N0CALL/P" remains readable in the query.
        return QString::fromLatin1(QUrl::toPercentEncoding(text, "/"));
    };
    // The note is appended untouched; encoding it again would turn "%20" into "%2520".
    return QLatin1String("callSign=") + field(myCall) + QLatin1String("&dxCallSign=") +
           field(TrimBlanks(dxCall)) + QLatin1String("&frequency=") + field(frequencyKhz) +
           QLatin1String("&info=") + encodedNote;
}

} // namespace velorin::netservers
