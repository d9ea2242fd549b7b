/*
 * Turns the web cluster's text lists and HTML pages, and cluster spots already parsed, into
 * IncomingSpot records with duplicate keys. Both web paths cut off a station service's tag, split
 * the line or row into text fields, and check call, spotter, frequency, time and date before
 * building a record. What lacks the shape of a spot is skipped silently; what has it but fails a
 * check goes to `rejected`. The highest service number is raised before that, so skipped entries
 * count too. The fixed-width table text shares the row reader but makes none of these checks.
 */
#include "main/spots/webspots.h"

#include "main/core/textencoders.h"
#include "main/spots/spotfields.h"
#include "netservers/common/clusterlines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velorin::spots {

using netservers::LeadingNumber;

namespace {

const QLatin1String kServiceMarker("<Sendora>");
// The page is searched as plain text, not parsed as HTML: the table and its cells are found only
// by these exact, case-sensitive strings.
const QLatin1String kGridMarker("ctl00_content_GridView2");
const QLatin1String kCellMarker("toptd");

// 10 Hz units of a kHz number, halves to even; nothing beyond 32 bits.
std::optional<RadioFrequency> TenHertz(double khz)
{
    const double units = std::nearbyint(khz * 100.0);
    // The range is tested while the value is still a double, because converting one that does not
    // fit the integer type is undefined. 14025.5 kHz gives 1402550; a negative number, infinity or
    // NaN gives nothing.
    if (!std::isfinite(units) || units < 0 || units > std::numeric_limits<RadioFrequency>::max())
        return std::nullopt;
    return RadioFrequency(units);
}

// The text of the cell whose anchor ends at `from`: after the next ">", up
// to the next "<". Wrapping tags (a link, a span) are stepped into. Sets
// `end` to where the text stops; nothing when the delimiters are missing.
std::optional<QString> CellText(const QString &row, qsizetype from, qsizetype &end)
{
    qsizetype open = row.indexOf(QLatin1Char('>'), from);
    while (open >= 0) {
        const qsizetype close = row.indexOf(QLatin1Char('<'), open + 1);
        if (close < 0)
            return std::nullopt;
        const QString text = row.mid(open + 1, close - open - 1);
        // Empty text before an opening tag is a wrapper: for a call inside a link, the loop goes
        // on from the end of the link's tag and finds the call. Empty text before a closing tag is
        // an empty cell, returned as empty text and not as a failure.
        const bool wrapper =
            text.trimmed().isEmpty() && row.mid(close + 1, 1) != QLatin1String("/");
        if (!wrapper) {
            end = close;
            return text;
        }
        open = row.indexOf(QLatin1Char('>'), close);
    }
    return std::nullopt;
}

// Reads the cells strictly from left to right, `at` carrying the end of one cell into the search
// for the next. The spotter is simply the text after the row's first ">", so the row must start at
// or inside its first cell's tag. One missing cell drops the whole row.
std::optional<WebPageRow> ReadPageRow(const QString &row)
{
    WebPageRow r;
    qsizetype at = 0;
    const auto spotter = CellText(row, 0, at);
    if (!spotter)
        return std::nullopt;
    r.spotter = spotter->trimmed();
    const qsizetype frequency = row.indexOf(QLatin1String("frequency"), at);
    if (frequency < 0)
        return std::nullopt;
    const auto frequencyText = CellText(row, frequency, at);
    if (!frequencyText)
        return std::nullopt;
    r.frequencyText = frequencyText->trimmed();
    QString *cells[] = {&r.dxCall, &r.note, &r.timeAndDate};
    for (QString *cell : cells) {
        const qsizetype anchor = row.indexOf(kCellMarker, at);
        if (anchor < 0)
            return std::nullopt;
        const auto text = CellText(row, anchor, at);
        if (!text)
            return std::nullopt;
        *cell = *text;
    }
    // The note and the time cell are not trimmed here; PageNote and WebPageSpots do that for their
    // own use.
    r.dxCall = r.dxCall.trimmed();
    // Each cell as a cluster line is cleaned: no CR, LF or other control
    // character from the page (or its entities) reaches a note or a node.
    for (QString *cell : {&r.spotter, &r.frequencyText, &r.dxCall, &r.note, &r.timeAndDate})
        *cell = CleanLine(*cell);
    return r;
}

// Cut or padded to `width` characters.
QString Fit(const QString &text, int width)
{
    const QString kept = LeftCharacters(text, width);
    return kept + QString(width - CharacterCount(kept), QLatin1Char(' '));
}

// A note left with nothing becomes one blank, so callers never get an empty string. In
// WebPageSpots that blank also goes into the duplicate key.
QString PageNote(QString note)
{
    note.remove(QLatin1Char('"'));
    note = CollapsedNote(note.trimmed());
    return note.isEmpty() ? QStringLiteral(" ") : note;
}

void Reject(WebParseOutcome &out, const QString &why, const QString &line)
{
    out.rejected << why + QStringLiteral(": ") + line.left(120);
}

} // namespace

// Changes `line`: everything from the marker on is removed, so the column and cell readers see
// only the spot. A line without the marker stays as it is and gives an empty source and number 0.
ServiceTag TakeServiceTag(QString &line)
{
    ServiceTag tag;
    const qsizetype marker = line.indexOf(kServiceMarker);
    if (marker < 0)
        return tag;
    const QString tail = line.mid(marker);
    line.truncate(marker);
    const qsizetype src = tail.indexOf(QLatin1String("<SRC>"));
    if (src >= 0) {
        const qsizetype from = src + 5;
        const qsizetype end = tail.indexOf(QLatin1Char('<'), from);
        // The source runs to the next "<", or to the end of the line when none follows.
        tag.source = CleanLine(tail.mid(from, end < 0 ? -1 : end - from)).trimmed();
    }
    const qsizetype id = tail.indexOf(QLatin1String("<ID>"));
    if (id >= 0) {
        // The leading digits as a whole number; one beyond 64 bits is no number.
        const qsizetype from = id + 4;
        qsizetype end = from;
        while (end < tail.size() && tail.at(end).unicode() >= '0' && tail.at(end).unicode() <= '9')
            ++end;
        bool ok = false;
        const qint64 n = tail.mid(from, end - from).toLongLong(&ok);
        tag.spotNumber = ok ? n : 0;
    }
    // A marked line never leaves with an empty source. Callers rely on this: they take an empty
    // source for the web cluster's own line and name it DX Summit.
    if (tag.source.isEmpty())
        tag.source = QStringLiteral("Sendora");
    return tag;
}

std::optional<WebListSpot> ParseWebListLine(const QString &rawLine, bool wide)
{
    // The length test counts the line end the list had.
    if (rawLine.size() <= 60)
        return std::nullopt;
    QString line = rawLine;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    const qsizetype point = line.indexOf(QLatin1Char('.'));
    const qsizetype firstBlank = line.indexOf(QLatin1Char(' '));
    // The blank after the point is required because the call is read from there; without it
    // `callBlank` below would be -1.
    if (point < 0 || firstBlank < 0 || line.indexOf(QLatin1Char(' '), point) < 0)
        return std::nullopt;
    WebListSpot s;
    s.spotter = line.left(firstBlank);
    const QString afterSpotter = line.mid(firstBlank).trimmed();
    const qsizetype wordEnd = afterSpotter.indexOf(QLatin1Char(' '));
    s.frequencyWord = wordEnd < 0 ? afterSpotter : afterSpotter.left(wordEnd);
    // A heading with a dot somewhere in it can pass the test above. The second word must itself
    // hold the dot and have at most 9 characters; 14025.0 has 7.
    if (!s.frequencyWord.contains(QLatin1Char('.')) || s.frequencyWord.size() > 9)
        return std::nullopt;
    const qsizetype callBlank = line.indexOf(QLatin1Char(' '), point);
    s.dxCall = line.mid(callBlank, 11).trimmed();
    // The note is counted from the point, so the number of digits before it does not matter. With
    // 14025.0 the call is read from the blank at point + 2 through point + 12, and the note starts
    // at point + 14.
    s.note = CollapsedNote(line.mid(point + 14).left(wide ? 34 : 30).trimmed());
    // Time and date stand at fixed columns, counted from 0: 59 to 63 and 65 to 70, or 71 to 75 and
    // 76 to 81 when wide. On a shorter line `mid` returns less or nothing, which the caller's
    // checks have to deal with.
    s.timeText = PadTimeText(line.mid(wide ? 71 : 59, 5).trimmed());
    s.dateText = line.mid(wide ? 76 : 65, 6);
    // Each field as a cluster line is cleaned, the columns left where they stand.
    for (QString *field :
         {&s.spotter, &s.frequencyWord, &s.dxCall, &s.note, &s.timeText, &s.dateText})
        *field = CleanLine(*field);
    return s;
}

WebClusterPage ParseWebClusterPage(const QString &page)
{
    WebClusterPage out;
    if (!page.contains(kCellMarker))
        return out; // no spot table on this page
    QString text = page;
    if (const qsizetype at = text.indexOf(kGridMarker); at >= 0)
        text = text.mid(at);
    if (const qsizetype at = text.indexOf(kCellMarker); at >= 0)
        text = text.mid(at);
    // The "<" of the closing tag is kept, so that a last cell without a closing tag of its own
    // still has the delimiter CellText needs.
    if (const qsizetype at = text.indexOf(QLatin1String("</table>")); at >= 0)
        text.truncate(at + 1);
    if (const qsizetype at = text.indexOf(QLatin1String("</p>")); at >= 0)
        text.truncate(at + 1);
    text.remove(QLatin1String("<tr>"));
    // The page's own line feeds must go before row ends are turned into line feeds, or the split
    // below would also cut inside rows.
    text.remove(QLatin1Char('\n'));
    text.replace(QLatin1String("</tr>"), QLatin1String("\n"));
    // Entities are decoded row by row: a line break written as one stays in its row.
    for (QString row : text.split(QLatin1Char('\n'))) {
        row = DecodeHtmlEntities(row);
        // Taken after decoding, so a marker written with entities is found as well.
        const ServiceTag service = TakeServiceTag(row);
        // The service's spots up to this one have been sent, read or not:
        // the next request asks for those after it.
        out.highestServiceNumber = std::max(out.highestServiceNumber, service.spotNumber);
        if (row.trimmed().isEmpty())
            continue;
        auto parsed = ReadPageRow(row);
        if (!parsed)
            continue;
        parsed->service = service;
        out.rows.append(*parsed);
    }
    return out;
}

// Unlike ParseWebClusterPage, this needs both the table marker and the table's end: a page that
// breaks off early gives an empty text, not part of a table. Unreadable rows are skipped.
QString ParseWebSpotTable(const QString &page)
{
    qsizetype at = page.indexOf(kGridMarker);
    if (at < 0)
        return {};
    QString text = page.mid(at);
    if ((at = text.indexOf(kCellMarker)) >= 0)
        text = text.mid(at);
    at = text.indexOf(QLatin1String("</table"));
    if (at < 0)
        return {};
    text.truncate(at + 1);
    text.remove(QLatin1String("<tr>"));
    text.remove(QLatin1Char('\n'));
    text.replace(QLatin1String("</tr>"), QLatin1String("\n"));
    text.remove(QLatin1String("<br>"));
    QString out;
    const QStringList rows = text.split(QLatin1Char('\n'));
    // The text after the last row end holds no row.
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        const QString &row = rows.at(i);
        if (row.isEmpty())
            continue;
        const auto r = ReadPageRow(row);
        if (!r)
            continue;
        QString spotter = r->spotter;
        spotter.remove(QLatin1String("-@"));
        spotter.remove(QLatin1String("-#"));
        QString note = PageNote(r->note);
        // Decoded only now that the cells are split: a bare "<" in the row would have ended the
        // note early in CellText.
        note.replace(QLatin1String("&gt;"), QLatin1String(">"));
        note.replace(QLatin1String("&lt;"), QLatin1String("<"));
        // Columns from 0: spotter 0, frequency 10, call 20, note 30, time and date 61. The last
        // cell is neither cut nor padded, as nothing follows it.
        out += Fit(spotter, 10) + Fit(r->frequencyText, 9) + QLatin1Char(' ') + Fit(r->dxCall, 10) +
               Fit(note, 30) + QLatin1Char(' ') + r->timeAndDate + QLatin1String("\r\n");
    }
    return out;
}

WebParseOutcome WebListSpots(const QString &rawText, bool wide, const SpotDupeRule &rule,
                             const QDateTime &utcNow)
{
    WebParseOutcome out;
    QString text = rawText;
    text.remove(QLatin1String("<br>"));
    const QDate today = utcNow.date();
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), from);
        QString line = text.mid(from, lf < 0 ? -1 : lf - from + 1);
        from = lf < 0 ? text.size() : lf + 1;
        // Taken from the line as received, before any decoding, so the tag's text never reaches
        // the column reader.
        const ServiceTag service = TakeServiceTag(line);
        out.highestServiceNumber = std::max(out.highestServiceNumber, service.spotNumber);
        line = DecodeHtmlEntities(UrlDecode(line.trimmed()));
        const auto parsed = ParseWebListLine(line, wide);
        if (!parsed)
            continue;
        if (!IsPlausibleCall(parsed->dxCall) || !IsPlausibleSpotter(parsed->spotter)) {
            Reject(out, QStringLiteral("bad call"), line);
            continue;
        }
        const auto frequency = TenHertz(LeadingNumber(parsed->frequencyWord));
        const auto time = ReadTimeText(parsed->timeText);
        const auto month = MonthFromText(parsed->dateText);
        const int day = int(LeadingNumber(parsed->dateText));
        // For "23 Nov" the day is 23 and the month comes from the same text. It holds no year, so
        // today's UTC date goes along as the reference.
        const auto date = month ? SpotDateFromDayMonth(day, *month, today) : std::nullopt;
        if (!frequency || !time || !date) {
            // Only the first failure is named, in the order frequency, time, date.
            Reject(out,
                   !frequency ? QStringLiteral("bad frequency")
                   : !time    ? QStringLiteral("bad time")
                              : QStringLiteral("bad date"),
                   line);
            continue;
        }
        IncomingSpot s;
        s.origin = SpotOrigin::WebList;
        s.dxCall = parsed->dxCall;
        s.spotter = parsed->spotter;
        s.note = parsed->note;
        s.frequency = *frequency;
        s.timeText = parsed->timeText;
        s.dateText = parsed->dateText.toLower();
        s.longTime = LongTime(*date, *time);
        s.longDate = LongDate(*date);
        s.source = service.source.isEmpty() ? QStringLiteral("DX Summit") : service.source;
        s.weekday = WeekdayName(today, true);
        // The date is not among the key's fields. WebPageSpots passes the same source constant and
        // the same five fields, so change both together.
        s.key = SpotDupeKey(
            rule, DupeKeySource::WebList,
            {s.dxCall, SpotterBase(s.spotter), s.note, QString::number(s.frequency), s.timeText});
        out.spots.append(s);
    }
    return out;
}

WebParseOutcome WebPageSpots(const QString &page, const SpotDupeRule &rule, const QDateTime &utcNow)
{
    WebParseOutcome out;
    const QDate today = utcNow.date();
    const WebClusterPage table = ParseWebClusterPage(page);
    out.highestServiceNumber = table.highestServiceNumber;
    for (const WebPageRow &row : table.rows) {
        const QString line = row.spotter + QLatin1Char(' ') + row.dxCall;
        if (!IsPlausibleCall(row.dxCall) || !IsPlausibleSpotter(row.spotter)) {
            Reject(out, QStringLiteral("bad call"), line);
            continue;
        }
        const QString cell = row.timeAndDate.trimmed();
        const qsizetype blank = cell.indexOf(QLatin1Char(' '));
        // "1234 23/11" splits into the time 1234 and the date part 23/11. Without a blank the
        // whole cell is the time, the date part is empty, and the row is rejected below.
        const QString timeText = PadTimeText(blank < 0 ? cell : cell.left(blank));
        const QString datePart = blank < 0 ? QString() : cell.mid(blank + 1).trimmed();
        bool dayOk = false;
        bool monthOk = false;
        const int day = datePart.left(2).toInt(&dayOk);
        // The character between day and month is skipped whatever it is. Text after the month, as
        // in 23/11/05, makes toInt fail, and the row is rejected.
        const int month = datePart.mid(3).trimmed().toInt(&monthOk);
        const auto time = ReadTimeText(timeText);
        const auto frequency = TenHertz(LeadingNumber(row.frequencyText));
        // The month is checked here, so MonthAbbrev below is reached only with a value from 1 to
        // 12.
        const auto date = dayOk && monthOk && month >= 1 && month <= 12
                              ? SpotDateFromDayMonth(day, month, today)
                              : std::nullopt;
        if (!frequency || !time || !date) {
            Reject(out, QStringLiteral("bad frequency, time or date"), line);
            continue;
        }
        IncomingSpot s;
        s.origin = SpotOrigin::WebPage;
        s.dxCall = row.dxCall;
        s.spotter = row.spotter;
        s.note = PageNote(row.note);
        s.frequency = *frequency;
        s.timeText = timeText;
        // The month stands first here, while WebListSpots keeps the list's own order, day first,
        // in lower case.
        s.dateText = MonthAbbrev(month) + QLatin1Char(' ') + datePart.left(2);
        s.longTime = LongTime(*date, *time);
        s.longDate = LongDate(*date);
        s.source = row.service.source.isEmpty() ? QStringLiteral("DX Summit") : row.service.source;
        s.weekday = WeekdayName(today, false);
        s.key = SpotDupeKey(
            rule, DupeKeySource::WebList,
            {s.dxCall, SpotterBase(s.spotter), s.note, QString::number(s.frequency), timeText});
        out.spots.append(s);
    }
    return out;
}

// The fields arrive parsed and are taken over without the web paths' checks, so a spot is always
// returned.
IncomingSpot ClusterIncomingSpot(const ClusterSpot &spot, const QString &source,
                                 const SpotDupeRule &rule, const QDate &utcToday)
{
    IncomingSpot s;
    s.origin = SpotOrigin::ClusterLine;
    s.dxCall = spot.dxCall;
    s.spotter = spot.spotter;
    s.note = spot.note;
    s.frequency = spot.frequency;
    s.timeText = spot.timeText;
    s.dateText = spot.dateText;
    // An unreadable time falls back to a default HourMinute for `longTime`; `timeText` and the key
    // keep the text as it came.
    const HourMinute hm = ReadTimeText(spot.timeText).value_or(HourMinute{});
    s.longTime = LongTime(spot.date, hm);
    s.longDate = LongDate(spot.date);
    s.source = source;
    s.weekday = WeekdayName(utcToday, false);
    s.key = SpotDupeKey(
        rule, DupeKeySource::ClusterLine,
        {s.dxCall, SpotterBase(s.spotter), s.note, QString::number(s.frequency), s.timeText});
    return s;
}

} // namespace velorin::spots
