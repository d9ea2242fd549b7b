/*
 * Converts text between QString and the byte, HTML, URL, date and SQL forms the program exchanges,
 * mostly as free functions that keep no state between calls. One Windows-1252 table serves both
 * encoding and decoding, so the two directions stay in step, and the HTML encoder runs the plain
 * encoder first and adds references just when that one reports a misfit. The character-wise
 * functions all step through text with one surrogate-aware helper. AddModeIfMissing is the
 * exception to pure conversion: it opens a short-lived SQLite connection, may insert a row, and
 * drops the connection again before returning.
 */
#include "main/core/textencoders.h"

#include "main/core/tracelog.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace velorin {

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five undefined bytes.
constexpr char16_t kHigh1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QByteArray EncodeWindows1252(const QString &text, bool *ok)
{
    QByteArray out;
    out.reserve(text.size());
    bool fits = true;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The five undefined bytes read back as their C1 codes: the same byte.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) ||
            (u >= 0x80 && u < 0xA0 && !kHigh1252[u - 0x80])) {
            out.append(char(u));
            continue;
        }
        int found = -1;
        // Reverse lookup, reached by code units above 0xFF and by C1 codes whose byte has another
        // meaning. For example, U+20AC is entry 0 and becomes byte 0x80, while U+0080 itself is
        // not found and becomes "?", since byte 0x80 would read back as U+20AC. The zero test
        // skips the undefined slots.
        for (int i = 0; i < 32 && found < 0; ++i)
            if (kHigh1252[i] && kHigh1252[i] == u)
                found = i;
        if (found < 0) {
            fits = false;
            out.append('?');
        } else {
            out.append(char(0x80 + found));
        }
    }
    if (ok)
        *ok = fits;
    return out;
}

// Text that fits is returned from the first pass unchanged. Existing markup and "&" are not
// escaped, so the caller passes finished HTML.
QByteArray EncodeWindows1252Html(const QString &html)
{
    bool ok = true;
    const QByteArray bytes = EncodeWindows1252(html, &ok);
    if (ok)
        return bytes;
    QString referenced;
    // Walks whole code points rather than code units, so an emoji such as U+1F600 becomes the
    // single reference "&#128512;" instead of one per surrogate.
    for (const char32_t c : html.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        bool fits = true;
        EncodeWindows1252(one, &fits);
        referenced += fits ? one : QStringLiteral("&#%1;").arg(quint32(c));
    }
    // Cannot lose anything: each character now either passed the test above or is a reference made
    // of ASCII characters.
    return EncodeWindows1252(referenced);
}

QString DecodeWindows1252(const QByteArray &bytes, bool *ok)
{
    QString out;
    out.reserve(bytes.size());
    bool fits = true;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) {
            // Bytes outside 0x80..0x9F equal their Unicode code, so the table is consulted for
            // this range alone. Byte 0x80 gives U+20AC; byte 0x81 has a zero entry, keeps its own
            // value and clears fits.
            const char16_t u = kHigh1252[b - 0x80];
            if (!u)
                fits = false;
            out.append(QChar(u ? u : char16_t(b)));
        } else {
            out.append(QChar(b));
        }
    }
    if (ok)
        *ok = fits;
    return out;
}

QString DecodeHtmlEntities(QString text)
{
    const struct
    {
        const char *from;
        const char *to;
    } steps[] = {{"&gt;", ">"},  {"gt;", ">"},  {"&lt;", "<"},   {"lt;", "<"},
                 {"&amp;", "&"}, {"amp;", "&"}, {"&quot;", " "}, {"quot;", " "}};
    // The replacements run one after another over the whole text, so order matters. The form with
    // "&" comes before the bare one; the other way round "&gt;" would end as "&>". Later steps
    // also see the results of earlier ones: "&amp;quot;" first becomes "&quot;" and then a blank.
    for (const auto &s : steps)
        text.replace(QLatin1String(s.from), QLatin1String(s.to));
    return text;
}

namespace {

// Returns 0..15 for an ASCII hexadecimal digit and -1 for anything else, which lets UrlDecode tell
// a bad digit from a zero.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

void appendPercent(QString &out, uchar byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(digits[byte >> 4]);
    out += QLatin1Char(digits[byte & 0xF]);
}

} // namespace

QString DecodeCharacterReferences(const QString &value)
{
    // The closing semicolon is optional and names are case-sensitive, so "&ampx" gives "&x" while
    // "&AMP;" stays as written. The static object is compiled once, on first use.
    static const QRegularExpression ref(QStringLiteral(
        "&(#[0-9]+|#[xX][0-9a-fA-F]+|amp|lt|gt|quot|apos|nbsp|Tab|NewLine|colon);?"));
    QString out;
    qsizetype at = 0;
    auto it = ref.globalMatch(value);
    // A single pass that copies the text between matches and never rescans its own output, so
    // "&amp;lt;" becomes "&lt;" and not "<".
    while (it.hasNext()) {
        const auto m = it.next();
        out += value.mid(at, m.capturedStart() - at);
        const QString r = m.captured(1);
        if (r.startsWith(u'#')) {
            bool ok = false;
            const uint code = r.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                                  ? r.mid(2).toUInt(&ok, 16)
                                  : r.mid(1).toUInt(&ok, 10);
            // Zero, surrogate codes, values above 0x10FFFF and numbers too large for toUInt all
            // become U+FFFD. "&#x6a;" is read as 6 * 16 + 10 = 106, the letter j.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1);
            } else {
                out += QChar(0xFFFD);
            }
        } else {
            static const QHash<QString, QString> named = {
                {QStringLiteral("amp"), QStringLiteral("&")},
                {QStringLiteral("lt"), QStringLiteral("<")},
                {QStringLiteral("gt"), QStringLiteral(">")},
                {QStringLiteral("quot"), QStringLiteral("\"")},
                {QStringLiteral("apos"), QStringLiteral("'")},
                {QStringLiteral("nbsp"), QString(QChar(0xA0))},
                {QStringLiteral("Tab"), QStringLiteral("\t")},
                {QStringLiteral("NewLine"), QStringLiteral("\n")},
                {QStringLiteral("colon"), QStringLiteral(":")},
            };
            // Each name the pattern accepts must have an entry in this table; a name added to the
            // pattern alone would silently vanish from the text.
            out += named.value(r);
        }
        at = m.capturedEnd();
    }
    return out + value.mid(at);
}

QString UrlDecode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('+')) {
            out += QLatin1Char(' ');
        } else if (c == QLatin1Char('%') && i + 2 < n) {
            const int hi = hexValue(text.at(i + 1));
            const int lo = hexValue(text.at(i + 2));
            if (hi < 0 || lo < 0)
                return {};
            out += QChar(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The length in code units of the character at `at`.
qsizetype CharacterUnits(const QString &text, qsizetype at)
{
    // The result is at least 1, so loops that add it always advance; an unpaired surrogate counts
    // as one character. The index must lie inside the text.
    return text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()
               ? 2
               : 1;
}

} // namespace

QString LeftCharacters(const QString &text, qsizetype count)
{
    // Counts characters but sums code units, because QString::left cuts by units. A count of zero
    // or less gives the empty text, and one beyond the end gives the whole text.
    qsizetype units = 0;
    for (qsizetype n = 0; n < count && units < text.size(); ++n)
        units += CharacterUnits(text, units);
    return text.left(units);
}

qsizetype CharacterCount(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype at = 0; at < text.size(); at += CharacterUnits(text, at))
        ++n;
    return n;
}

QString UrlEncode(const QString &text)
{
    QString out;
    // An estimate that suits "%XX" and "<P>"; characters above 255 can need more, and the string
    // then grows by itself.
    out.reserve(text.size() * 3);
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype units = CharacterUnits(text, at);
        const QChar c = text.at(at);
        const ushort u = c.unicode();
        const QStringView character = QStringView(text).mid(at, units);
        // Advancing here, after the character's view is taken, lets every branch below consume a
        // surrogate pair as a whole.
        at += units;
        if (u == 10) {
            out += QLatin1String("<P>");
        } else if (u == 13 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
                   (u >= 'a' && u <= 'z')) {
            out += c;
        } else if (u == ' ') {
            out += QLatin1Char('+');
        } else if (u < 256) {
            // Characters below 256 go as one byte and the rest as UTF-8: U+00E9 becomes "%E9", but
            // U+20AC becomes "%E2%82%AC". A literal "+" lands here as "%2B", which keeps it
            // distinct from an encoded blank.
            appendPercent(out, static_cast<uchar>(u));
        } else {
            // A pair beyond the 16-bit plane is one character; its halves
            // alone would go as "?".
            for (const char byte : character.toUtf8())
                appendPercent(out, static_cast<uchar>(byte));
        }
    }
    return out;
}

namespace {

// Takes the first character of the short date pattern that is neither letter nor space, so
// "M/d/yy" gives "/". The slash is the fallback when the pattern has none.
QString dateSeparator(const QLocale &locale)
{
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && !c.isSpace())
            return QString(c);
    return QStringLiteral("/");
}

} // namespace

QString FormatDateByStyle(const QDate &date, qint32 style, const QLocale &locale)
{
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString month = locale.monthName(date.month(), QLocale::ShortFormat);
    const QString year = QString::number(date.year());
    switch (style) {
    case 0:
        return day + QLatin1Char(' ') + month + QLatin1Char(' ') + year;
    case 1:
        return month + QLatin1Char(' ') + day + QStringLiteral(", ") + year;
    // The order is month, day, year in every locale; just the separator follows the locale.
    case 2: {
        const QString sep = dateSeparator(locale);
        return QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) + sep + day + sep +
               year;
    }
    case 3:
        return FormatDateByLocale(date, locale);
    default:
        return {};
    }
}

QString FormatDateByLocale(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::ShortFormat);
}

QString FormatTimeByLocale(const QTime &time, const QLocale &locale)
{
    // The zone letters ('t') outside quoted text go.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    // Quotes toggle the literal state and are themselves kept, because toString needs them to
    // recognise the literal text. A doubled quote toggles twice and so changes nothing.
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            kept += c;
    }
    // Removing the zone letter can leave a blank behind: "h:mm:ss AP t" becomes "h:mm:ss AP ",
    // which simplified() trims.
    return locale.toString(time, kept.simplified());
}

QDateTime SecondsSince1970ToDate(qint32 seconds)
{
    // The 32-bit argument limits the result to 19 January 2038, 03:14:07 UTC; negative values give
    // moments before 1970.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

QString StateNameToCode(qint32 n, bool codeOnly, bool nameOnly)
{
    static const char *const states[] = {
        "ALABAMA,AL",        "ALASKA,AK",       "ARIZONA,AZ",      "ARKANSAS,AR",
        "CALIFORNIA,CA",     "COLORADO,CO",     "CONNECTICUT,CT",  "DELAWARE,DE",
        "FLORIDA,FL",        "GEORGIA,GA",      "HAWAII,HI",       "IDAHO,ID",
        "ILLINOIS,IL",       "INDIANA,IN",      "IOWA,IA",         "KANSAS,KS",
        "KENTUCKY,KY",       "LOUISIANA,LA",    "MAINE,ME",        "MARYLAND,MD",
        "MASSACHUSETTS,MA",  "MICHIGAN,MI",     "MINNESOTA,MN",    "MISSISSIPPI,MS",
        "MISSOURI,MO",       "MONTANA,MT",      "NEBRASKA,NE",     "NEVADA,NV",
        "NEW HAMPSHIRE,NH",  "NEW JERSEY,NJ",   "NEW MEXICO,NM",   "NEW YORK,NY",
        "NORTH CAROLINA,NC", "NORTH DAKOTA,ND", "OHIO,OH",         "OKLAHOMA,OK",
        "OREGON,OR",         "PENNSYLVANIA,PA", "RHODE ISLAND,RI", "SOUTH CAROLINA,SC",
        "SOUTH DAKOTA,SD",   "TENNESSEE,TN",    "TEXAS,TX",        "UTAH,UT",
        "VERMONT,VT",        "VIRGINIA,VA",     "WASHINGTON,WA",   "WEST VIRGINIA,WV",
        "WISCONSIN,WI",      "WYOMING,WY",
    };
    // The number is the position in the table, counted from 1, so reordering or inserting entries
    // changes what stored numbers would mean. The fallback has a comma too, so the splitting below
    // works for it and gives "?" for either part.
    const QString entry = n >= 1 && n <= 50 ? QLatin1String(states[n - 1]) : QStringLiteral("?,?");
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    // Tested first, so the code wins when both flags are set.
    if (codeOnly)
        return entry.mid(comma + 1);
    if (nameOnly)
        return entry.left(comma);
    return entry;
}

QString SunTimeText(const QString &decimalHours)
{
    qsizetype sep = decimalHours.indexOf(QLatin1Char('.'));
    if (sep < 0)
        sep = decimalHours.indexOf(QLatin1Char(','));
    if (sep < 0)
        return decimalHours + QStringLiteral(":00");
    bool ok = false;
    // The digits are put behind "0." whichever separator was found, so a comma works as well:
    // "6,25" gives 0.25 * 60 = 15 and "6:15". Digits that cannot be read count as zero minutes,
    // and the hour part is copied without padding.
    const double fraction = QString(QStringLiteral("0.") + decimalHours.mid(sep + 1)).toDouble(&ok);
    // The control writes 19:32 as "19.5333333333333": the whole part of 60
    // times the fraction, less the last digit's rounding.
    const int minutes = ok ? static_cast<int>(std::floor(60 * fraction + 1e-9)) : 0;
    return decimalHours.left(sep) + QLatin1Char(':') +
           QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
}

AllLogsFilter BuildAllLogsFilter(const QString &allLogSelected, const QString &currentLogName)
{
    AllLogsFilter filter;
    if (allLogSelected.isEmpty()) {
        filter.noneSelected = true;
        filter.names = {currentLogName};
    } else {
        // Empty parts are kept, so "A||B" yields three names, the middle one empty.
        filter.names = allLogSelected.split(QLatin1Char('|'));
    }
    QStringList placeholders;
    for (qsizetype i = 0; i < filter.names.size(); ++i)
        placeholders << QStringLiteral("?");
    // One placeholder per name, in the same order, so "A|B" gives "? OR MainLog.log_name = ?".
    // Because AND binds tighter than OR, a query with further conditions must put the whole
    // comparison in parentheses.
    filter.sql = placeholders.join(QStringLiteral(" OR MainLog.log_name = "));
    return filter;
}

QString NoLogsSelectedMessage()
{
    return QStringLiteral("No logs selected for All Logs, using current log.");
}

QString AddModeIfMissing(QString &mode, const QString &bandPlanDbPath, bool *added)
{
    if (added)
        *added = false;
    // Happens before any database work, so the caller's variable is changed even if the database
    // cannot be used.
    mode = mode.toUpper();
    if (mode.isEmpty()) {
        mode = QStringLiteral("UNK");
        return mode;
    }
    // Gives each call its own connection name; adding a connection under a name already in use
    // would replace the other one.
    static QAtomicInt counter;
    const QString connection =
        QStringLiteral("AddModeIfMissing-%1").arg(counter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(bandPlanDbPath);
        // Must precede open() to take effect; SQLite then waits up to 2000 ms for a lock held by
        // another connection.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        // Opening a missing file would create an empty database.
        if (QFileInfo::exists(bandPlanDbPath) && db.open()) {
            QSqlQuery query(db);
            // A mode the table spells in small letters is the same mode.
            query.prepare(
                QStringLiteral("SELECT 1 FROM Modes WHERE short = ? COLLATE NOCASE LIMIT 1"));
            query.addBindValue(mode);
            // A successful query without a row means the mode is missing. The other branch covers
            // both a found row and a failed query, and the error check there tells them apart.
            if (query.exec() && !query.next()) {
                QSqlQuery insert(db);
                insert.prepare(QStringLiteral("INSERT INTO Modes (short) VALUES (?)"));
                insert.addBindValue(mode);
                if (!insert.exec())
                    DebugTrace(QStringLiteral("AddModeIfMissing: ") + insert.lastError().text());
                else if (added)
                    *added = true;
            } else if (query.lastError().isValid()) {
                DebugTrace(QStringLiteral("AddModeIfMissing: ") + query.lastError().text());
            }
            db.close();
        } else {
            DebugTrace(QStringLiteral("AddModeIfMissing: ") + db.lastError().text());
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return mode;
}

} // namespace velorin
