/*
 * Holds the rules behind the station settings: which page opens first, which typed values are
 * refused, and how texts become stored or computed values. The functions work on their arguments
 * and keep no state between calls; the zip code look-up also reads a database. Coordinates share
 * one path: StoredDegrees normalises the text, DegreesFromText parses it, and both the checks and
 * PositionOrGridCentre build on that result. An empty optional means "no objection" from the Check
 * functions but "no value" from the parsing ones.
 */
#include "main/logbook/stationrules.h"

#include "calldata/entity/geometry.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

#include "main/core/textencoders.h"
#include "main/logbook/dbconnection.h"

namespace velorin::station {

// Built once and returned by reference. Some groups have no pages of their own. ChooseFirstPage
// spells out keys made of these names, so a renamed group or page must be changed there too.
const QList<SettingsGroup> &SettingsTree()
{
    static const QList<SettingsGroup> tree = {
        {QStringLiteral("Station"),
         true,
         {QStringLiteral("Call"), QStringLiteral("Address"), QStringLiteral("Location"),
          QStringLiteral("E-mail")}},
        {QStringLiteral("CW"),
         false,
         {QStringLiteral("Macros"), QStringLiteral("Sidetone"), QStringLiteral("Spacing"),
          QStringLiteral("Hang"), QStringLiteral("Contest Serial")}},
        {QStringLiteral("Modes"), false, {QStringLiteral("Names"), QStringLiteral("RTTY Options")}},
        {QStringLiteral("Log"),
         false,
         {QStringLiteral("Focus Call to Log"), QStringLiteral("Lookup Options"),
          QStringLiteral("All Logs"), QStringLiteral("When QSO Logged"),
          QStringLiteral("Time/Date Entry"), QStringLiteral("Preferred Style")}},
        {QStringLiteral("eQSL/Club Log"), true, {}},
        {QStringLiteral("Time"), false, {QStringLiteral("Offset")}},
        {QStringLiteral("GoList"), true, {}},
        {QStringLiteral("Callbook"),
         false,
         {QStringLiteral("US"), QStringLiteral("International")}},
    };
    return tree;
}

QString PageKey(const SettingsGroup &group, const QString &page)
{
    return group.name + QLatin1Char(' ') + page;
}

// A requested page wins and is cleared as it is read, so the request works once and the next call
// falls back to the defaults. The fixed keys have PageKey's form: group "Modes" and page "RTTY
// Options" give "Modes RTTY Options".
QString ChooseFirstPage(QString &showThisPanel, bool openRttyOptions)
{
    if (!showThisPanel.isEmpty()) {
        const QString key = showThisPanel;
        showThisPanel.clear();
        return key;
    }
    if (openRttyOptions)
        return QStringLiteral("Modes RTTY Options");
    return QStringLiteral("Station Call");
}

namespace {

Refusal velorinNotice(const QString &text)
{
    return {text, QStringLiteral("Velorin"), Refusal::Icon::Information};
}

} // namespace

std::optional<Refusal> CheckCallText(const QString &text)
{
    static const struct
    {
        QChar c;
        const char *message;
    } refused[] = {
        {QLatin1Char(':'), "Colon not allowed in call."},
        {QLatin1Char('?'), "Question mark not allowed in call."},
        {QLatin1Char('.'), "Period not allowed in call."},
        {QLatin1Char(','), "Comma not allowed in call."},
        {QLatin1Char(';'), "Semicolon not allowed in call."},
        {QLatin1Char('!'), "Exclamation not allowed in call."},
        {QLatin1Char('*'), "Asterisk not allowed in call."},
        {QLatin1Char('('), "Parenthesis not allowed in call."},
        {QLatin1Char(')'), "Parenthesis not allowed in call."},
        {QLatin1Char(' '), "Spaces not allowed in call."},
    };
    // The order of the table, not of the text, decides the message: "A,." is refused for its
    // period. The text is not trimmed, so a leading or trailing space is refused as well.
    for (const auto &r : refused)
        if (text.contains(r.c))
            return Refusal{QString::fromLatin1(r.message), QStringLiteral("Velorin Error"),
                           Refusal::Icon::None};
    if (text.size() <= 2)
        return Refusal{QStringLiteral("Call must be longer than two characters."),
                       QStringLiteral("Velorin Error"), Refusal::Icon::None};
    return std::nullopt;
}

namespace {

// The checks shared by latitude and longitude: a decimal number (a comma may
// stand for the point) within the limit.
std::optional<Refusal> degreesInRange(const QString &text, double limit, const QString &decimal,
                                      const QString &rangeText)
{
    // An empty coordinate is accepted, since leaving it out is allowed.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> value = DegreesFromText(text);
    if (!value)
        return velorinNotice(decimal);
    // The limit itself passes: 180 is a valid longitude, 180.5 is not.
    if (std::fabs(*value) > limit)
        return Refusal{rangeText, QStringLiteral("Error"), Refusal::Icon::None};
    return std::nullopt;
}

} // namespace

// The specific messages come first, and whatever they let through still has to parse in
// degreesInRange. "1.5,2" has one point and one comma, so it passes the counts and is then refused
// as not decimal.
std::optional<Refusal> CheckLongitudeText(const QString &text)
{
    const QString decimal = QStringLiteral("Please use Decimal Longitude.");
    if (text.contains(QLatin1Char(':')) || text.count(QLatin1Char('.')) > 1)
        return velorinNotice(decimal);
    if (text.count(QLatin1Char(',')) > 1)
        return velorinNotice(QStringLiteral("Please use single comma in Longitude."));
    if (text.contains(QLatin1Char(' ')))
        return velorinNotice(QStringLiteral("Please use Decimal Longitude (no spaces)."));
    return degreesInRange(text, 180, decimal,
                          QStringLiteral("Longitude must be between -180 and 180 degrees"));
}

std::optional<Refusal> CheckLatitudeText(const QString &text)
{
    const QString decimal = QStringLiteral("Please use Decimal Latitude.");
    if (text.count(QLatin1Char('.')) > 1)
        return velorinNotice(decimal);
    if (text.count(QLatin1Char(',')) > 1)
        return velorinNotice(QStringLiteral("Please use a single comma in decimal value."));
    if (text.contains(QLatin1Char(' ')))
        return velorinNotice(QStringLiteral("Please use Decimal Latitude (no spaces)."));
    // Tested after the spaces here, so "52: 30" gets the message about spaces, whereas the
    // longitude check reports the colon first.
    if (text.contains(QLatin1Char(':')))
        return velorinNotice(decimal);
    return degreesInRange(text, 90, decimal,
                          QStringLiteral("Latitude must be between -90 and 90 degrees"));
}

std::optional<double> DegreesFromText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString t = StoredDegrees(text);
    if (!number.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

QString StoredDegrees(const QString &text)
{
    QString t = text.trimmed();
    // A comma becomes the point when there is no point yet: "52,5" turns into "52.5". "1.234,5"
    // keeps its comma and so fails the pattern in DegreesFromText.
    if (!t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

StationPosition PositionOrGridCentre(const QString &latitude, const QString &longitude,
                                     const QString &gridSquare)
{
    StationPosition p{StoredDegrees(latitude), StoredDegrees(longitude)};
    // Zero, empty and unreadable text all count as not given. One non-zero coordinate is enough to
    // keep both, so a station on the equator with longitude 5 keeps its latitude of 0.
    const auto given = [](const QString &t) { return DegreesFromText(t).value_or(0) != 0; };
    if (given(p.latitude) || given(p.longitude))
        return p;
    // If the grid square yields no centre either, the normalised texts are returned as they were
    // and fromGridSquare is not set here.
    if (const auto centre = calldata::GridSquareCentre(gridSquare)) {
        p.latitude = QString::number(centre->latitude, 'f', 6);
        p.longitude = QString::number(centre->longitude, 'f', 6);
        p.fromGridSquare = true;
    }
    return p;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qint64 RoundHalfEven(double value)
{
    return qint64(std::nearbyint(value)); // the default rounding mode is to even
}

std::optional<qint32> WholeNumberText(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined. The limit is symmetric, so -2147483648 is refused too.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return std::nullopt;
    return qint32(RoundHalfEven(v));
}

std::optional<qint32> ZipCodeKey(const QString &text)
{
    // Takes the leading digits and ignores the rest: "12345-6789" gives 12345 and "02134" gives
    // 2134. Nine digits at most keep toInt within range.
    static const QRegularExpression zip(QStringLiteral("^\\s*(\\d{1,9})"));
    const QRegularExpressionMatch m = zip.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

std::optional<ZipPlace> LookUpZipCode(const QString &bandPlanDb, const QString &zipText)
{
    const std::optional<qint32> key = ZipCodeKey(zipText);
    if (!key)
        return std::nullopt;
    std::optional<ZipPlace> place;
    // With duplicate zip codes the row with the lowest rowid decides. If its longitude is empty
    // the result is no place, and later rows are not tried.
    ReadFirstRow(
        bandPlanDb,
        QStringLiteral(
            "SELECT longitude, latitude FROM zipcodes WHERE zip = ? ORDER BY rowid LIMIT 1"),
        {*key}, [&](const QSqlQuery &q) {
            // The query returns longitude first, so the column numbers are swapped here to fill
            // latitude before longitude.
            const ZipPlace p{q.value(1).toString().trimmed(), q.value(0).toString().trimmed()};
            if (!p.longitude.isEmpty())
                place = p;
        });
    return place;
}

// Pads with zeros up to the length but adds six at most: 7 with length 3 gives "007", 5 with
// length 10 gives "0000005". A counter already longer than the length is not cut.
QString SerialText(qint32 counter, qint32 length)
{
    QString digits = QString::number(counter);
    if (length > 0 && length >= digits.size())
        digits = QString(qMin<qsizetype>(length - digits.size(), 6), QLatin1Char('0')) + digits;
    return digits;
}

// Whole-number division, so the way back through SpeedForInterval can differ: 30 gives 33 and
// returns 30, but 60 gives 16 and returns 62. Zero or negative input gives 0 in both, which avoids
// dividing by zero.
qint16 IntervalForSpeed(qint32 wordsPerMinute)
{
    return wordsPerMinute > 0 ? qint16(1000 / wordsPerMinute) : 0;
}

qint32 SpeedForInterval(qint16 intervalMs)
{
    return intervalMs > 0 ? 1000 / intervalMs : 0;
}

// Accepts both kinds of separator and keeps the last one, so a file name can be appended directly.
// A bare file name gives an empty folder.
QString GoListFolder(const QString &path)
{
    const qsizetype at =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return at < 0 ? QString() : path.left(at + 1);
}

// Lower-casing first lets "MyCall" match in any letter case. The rest of the macro comes out in
// lower case, while the inserted call keeps its own.
QString ExpandMacro(const QString &text, const QString &myCall)
{
    return text.toLower().replace(QStringLiteral("mycall"), myCall);
}

QString MoveOutsideForLog(const QString &moveOutside, qint16 logPreferred)
{
    QString s = moveOutside;
    if (logPreferred == 0)
        s.replace(QStringLiteral("23"), QStringLiteral("65"));
    else
        s.replace(QStringLiteral("65"), QStringLiteral("23"));
    return s;
}

// Lower-casing gives "HamCall CDRom" and "Hamcall CDRom", as the two source lists spell it, the
// same key.
QString CallbookSourceKey(const QString &listText)
{
    return listText == QLatin1String("None") ? QString() : listText.toLower();
}

QString UsDriveText(const QString &text)
{
    return text.contains(QLatin1Char(':')) ? text : text + QLatin1Char(':');
}

// Matches parts of the source names, partly by exact letter case, so the spelling in the lists
// below matters. "QRZ Subscription" hides and disables the drive and shows the password; "FCC" in
// the US list hides the drive but leaves it enabled.
CallbookControls CallbookControlsFor(const QString &source, bool us)
{
    const bool online = source.contains(QLatin1String("internet"), Qt::CaseInsensitive) ||
                        source.contains(QLatin1String("subscription"), Qt::CaseInsensitive);
    CallbookControls c;
    c.driveShown = !source.contains(QLatin1String("FCC")) &&
                   !source.contains(QLatin1String("Subscription")) &&
                   !source.contains(QLatin1String("Internet"));
    if (us) {
        c.driveEnabled = !source.contains(QLatin1String("Subscription")) &&
                         !source.contains(QLatin1String("internet"), Qt::CaseInsensitive);
        c.driveCaptionShown = c.driveShown;
    } else {
        c.driveEnabled = !online;
        c.driveCaptionShown = !online;
    }
    c.passwordShown = source.contains(QLatin1String("Subscription"));
    return c;
}

QStringList UsCallbookSources()
{
    return {QStringLiteral("None"),
            QStringLiteral("FCC"),
            QStringLiteral("QRZ Subscription"),
            QStringLiteral("QRZ CDRom"),
            QStringLiteral("HamCall CDRom"),
            QStringLiteral("RAC CDRom"),
            QStringLiteral("Sendora Subscription")};
}

QStringList InternationalCallbookSources()
{
    return {QStringLiteral("None"),      QStringLiteral("QRZ Subscription"),
            QStringLiteral("QRZ CDRom"), QStringLiteral("Hamcall CDRom"),
            QStringLiteral("RAC CDRom"), QStringLiteral("Sendora Subscription")};
}

// Compares whole names between the bars, letter case included: "Home|Contest" selects "Home" but
// not "Hom".
bool LogIsSelected(const QString &allLogSelected, const QString &logName)
{
    return allLogSelected.split(QLatin1Char('|')).contains(logName);
}

// Keeps what stands before the first lower-case "on", including the space: "XX on 20m" gives "DX:
// XX ". Without it the subject is just the prefix.
QString AlertMailSubject(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1String("on"));
    return QStringLiteral("DX: ") + (at < 0 ? QString() : text.left(at));
}

// An empty service host matches nothing, not even an empty mail host.
bool MailGoesToService(const QString &mailHost, const QString &serviceHost)
{
    return !serviceHost.isEmpty() && mailHost.compare(serviceHost, Qt::CaseInsensitive) == 0;
}

QString AlertMailRecipient(const QString &mailTo)
{
    return mailTo.trimmed();
}

// Recipient and text are encoded because they become query values; the host is inserted as given.
QString AlertMailAddress(const QString &serviceHost, const QString &mailTo, const QString &text)
{
    return QStringLiteral("https://") + serviceHost +
           QStringLiteral("/programs/AlertMail.php?to=") + UrlEncode(mailTo) +
           QStringLiteral("&msg=") + UrlEncode(text);
}

QString EqslParms(const QString &user, const QString &password)
{
    return user + QLatin1Char('|') + password;
}

QString EqslUser(const QString &parms)
{
    const qsizetype bar = parms.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : parms.left(bar);
}

// Both readers split at the first bar, so a password may contain bars but a user name may not:
// "joe|a|b" gives "joe" and "a|b". Text without a bar is taken as a password with no user.
QString EqslPassword(const QString &parms)
{
    const qsizetype bar = parms.indexOf(QLatin1Char('|'));
    return bar < 0 ? parms : parms.mid(bar + 1);
}

} // namespace velorin::station
