/*
 * Turns what is known of a station into texts, HTML pages and graph values, with free functions
 * that keep no state between calls. The page builders escape plain fields as they insert them, so
 * callers hand over unescaped text. LoadDXNews() supplies the text that BulletinFor() cuts one
 * bulletin from, and BulletinPage() wraps the result. ParseSpotActivity() yields the records that
 * the label, the band bars and the calendar's colours and tips are computed from. The log and rule
 * lookups read databases whose paths are passed in.
 */
#include "main/spots/manager/spotinfo.h"

#include "main/core/frequency.h"
#include "main/core/textencoders.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"
#include "main/spots/manager/panelpictures.h"
#include "main/spots/rules/rulerecord.h"

#include "platform/privatefile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSqlQuery>
#include <cmath>
#include <optional>

namespace velorin::spots::manager {

namespace {

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Only the body is escaped; the title goes in as markup, so it should be a fixed text.
QString Section(const QString &title, const QString &body)
{
    return QStringLiteral("<p style='margin:3px 1px'><b>") + title +
           QStringLiteral("</b></p><p style='margin:6px 9px'>") + Escaped(body) +
           QStringLiteral("</p><hr/>");
}

} // namespace

QString InfoBlockHtml(const SpotInfoInput &in)
{
    // In a box of 1 px #767676.
    QString html = PanelNoticeBoxStart(true) + QStringLiteral("<p style='margin:3px 1px'><b>") +
                   Escaped(in.call) + QStringLiteral("</b></p>");
    auto line = [&html](const QString &text) {
        html +=
            QStringLiteral("<p style='margin:1px 9px'>") + Escaped(text) + QStringLiteral("</p>");
    };
    if (!in.fullName.isEmpty())
        line(in.fullName);
    if (!in.street.isEmpty())
        line(in.street);
    // The state is shown only together with a city, as "city,state".
    if (!in.city.isEmpty())
        line(in.city + QLatin1Char(',') + in.state);
    // Unlike the lines above, the country has no test and leaves an empty paragraph when it is
    // unknown.
    line(in.country);
    html += QStringLiteral("<hr/>");
    html += Section(QStringLiteral("Spot"), in.spotLine);
    html += Section(QStringLiteral("Rule for this spot"), in.rule);
    html += Section(QStringLiteral("QSO Status"), in.qsoStatus);
    html += QStringLiteral("<p style='margin:7px 0px 3px 1px'>") + PanelPictureTag(105) +
            QStringLiteral("&nbsp;&nbsp;<b>Press F1 for help.</b></p>") + PanelNoticeBoxEnd();
    return html;
}

QString BiographyPage(const SpotInfoInput &in)
{
    // With the biography switched off, this notice takes its place. It is never empty, so the page
    // then gets the "Biography" heading and not the "No biography" line.
    const QString bio = in.showBio ? in.biography : QStringLiteral("Bio disabled in settings");
    QString page = QStringLiteral("<body bgcolor='#DFECF9'><font face='Arial' size='2'>");
    if (bio.isEmpty())
        page += QStringLiteral("No biography for <b>") + Escaped(in.call) + QStringLiteral("</b>.");
    else
        page += QStringLiteral("<b>") + Escaped(in.call) + QStringLiteral(" Biography</b><p>");
    if (in.showBio && !in.photo.isEmpty())
        page += QStringLiteral("<a><img src=\"") + Escaped(in.photo) +
                QStringLiteral("\" width='150'></a><br>");
    // The biography is the station service's own page text.
    page += bio + QStringLiteral("</font></body>");
    return page;
}

QString CommentsPage(const QString &comments)
{
    // Works on a copy, since replace() changes the string in place. Only this exact spelling with
    // single quotes is matched; other sizes stay.
    return QString(comments).replace(QLatin1String("size='3'"), QLatin1String("size='1'"));
}

std::optional<QString> BulletinFor(const QString &news, const QString &call)
{
    if (call.isEmpty())
        return std::nullopt;
    // The news in capitals, letter for letter so that positions stay, is
    // searched for the call as it is given.
    QString capitals = news;
    // Upper-casing the whole string at once could turn one letter into two, as with the German
    // sharp s, and p would no longer fit the original news.
    for (QChar &c : capitals)
        c = c.toUpper();
    // A call in small letters is not found, because the news searched here is in capitals.
    const qsizetype p = capitals.indexOf(call);
    if (p < 0)
        return std::nullopt;
    qsizetype end = news.indexOf(QLatin1String("||"), p);
    if (end < 0)
        end = news.size();
    // The search starts one before `end` so that it does not find the closing separator again. In
    // "X||AB1 on||Y" with the call AB1, p is 3, end is 9 and before is 1, so start is 3 and the
    // result is "AB1 on".
    const qsizetype before = news.lastIndexOf(QLatin1String("||"), end - 1);
    const qsizetype start = before < 0 ? 0 : before + 2;
    return news.mid(start, end - start);
}

QString BulletinPage(const QString &call, const QString &bulletin)
{
    return QStringLiteral(
               "<body bgcolor='#DFECF9'><font face='Arial' size='2'>DX Bulletin for <b>") +
           Escaped(call) + QStringLiteral("</b><p>") + Escaped(bulletin) +
           QStringLiteral("</font></body>");
}

QString LoadDXNews(const QString &cachePath, const QDateTime &now,
                   const std::function<std::optional<QString>()> &fetch,
                   std::optional<NewsCacheFailure> *failure)
{
    const QFileInfo info(cachePath);
    const auto failed = [failure](int stage, const QString &text) {
        // Only the first failure is kept; a later one does not overwrite it.
        if (failure && !*failure)
            *failure = NewsCacheFailure{stage, text};
    };
    auto readCache = [&cachePath, &failed]() {
        QFile f(cachePath);
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
        failed(222, f.errorString());
        return QString();
    };
    // Exactly 86400 seconds still counts as fresh, and so does a file time later than `now`, which
    // gives a negative age.
    if (info.exists() && info.lastModified().secsTo(now) <= 86400)
        return readCache();
    const std::optional<QString> fresh = fetch ? fetch() : std::nullopt;
    // A missing fetch function, no answer and an empty answer are treated alike: the old cache is
    // read whatever its age, and without one the news is empty.
    if (!fresh || fresh->isEmpty())
        return info.exists() ? readCache() : QString();
    // Chosen before the file is opened, while info still tells whether an old cache was there. A
    // write or commit that fails adds 1, so a new cache that opens but cannot be written reports
    // 228.
    const int opening = info.exists() ? 224 : 227;
    velorin::platform::PrivateSaveFile out(cachePath);
    if (!out.open(QIODevice::WriteOnly))
        failed(opening, out.errorString());
    else if (out.write(fresh->toUtf8()) < 0 || !out.commit())
        failed(opening + 1, out.errorString());
    // The fetched news is returned even when it could not be stored.
    return *fresh;
}

QList<std::array<QString, 3>> ParseSpotActivity(const QString &answer)
{
    QList<std::array<QString, 3>> out;
    qsizetype at = 0;
    while (true) {
        const qsizetype open = answer.indexOf(QLatin1String("<SPOT>"), at);
        if (open < 0)
            break;
        // Skips the 6 characters of the opening tag.
        const qsizetype start = open + 6;
        const qsizetype close = answer.indexOf(QLatin1String("</SPOT>"), start);
        // A record without a closing tag runs to the end of the answer.
        const QString record = close < 0 ? answer.mid(start) : answer.mid(start, close - start);
        const QStringList parts = record.split(QLatin1Char(':'));
        // value() gives an empty string for a missing part, and parts after the third are dropped.
        // "20:CW:86400" becomes 20, CW and 86400.
        out.append({parts.value(0), parts.value(1), parts.value(2)});
        // The next search starts behind this opening tag, so each round moves forward and the loop
        // ends.
        at = start;
    }
    return out;
}

QString ActivityLabel(const QList<std::array<QString, 3>> &records)
{
    // The date is that of the first record, whatever times follow. No records, or a time that is
    // not a whole number, count as 0.
    const qint32 seconds = records.isEmpty() ? 0 : records.first()[2].toInt();
    return QString::number(records.size()) + QStringLiteral(" spots since ") +
           SecondsSince1970ToDate(seconds).date().toString(QStringLiteral("MM/dd/yyyy"));
}

// The result is plain text and still has to be escaped before it goes into a page, as Section()
// does.
QString SpotInfoLine(const QString &dx, const QString &frequency, const QString &from,
                     const QString &note)
{
    // The pages escape what they show; decoding first keeps "&lt;b&gt;"
    // from a web page as the text "<b>".
    return DecodeHtmlEntities(dx + QLatin1Char(' ') + frequency + QStringLiteral(" tnx ") +
                              from.trimmed() + QLatin1Char(' ') + note.trimmed());
}

QString RuleNameForColours(const QString &spotListPath, qint64 color, qint64 foreColor)
{
    const DbConnection c(spotListPath);
    return ColourRuleTip(c.db(), color, foreColor);
}

QString SpotLogBand(int band, RadioFrequency frequency)
{
    const QString named = BandFromFrequency(frequency).band;
    // The band number is used only when the frequency gives "UNK": 20 then becomes "20M".
    return named == QLatin1String("UNK") ? QString::number(band) + QLatin1Char('M') : named;
}

QString WorkedStatusText(const QString &logbookPath, const QString &dx, const QString &logBand,
                         const QString &mode, LogMatch which)
{
    const QString notWorked = dx + QStringLiteral(" not worked on this band and mode");
    QStringList modes{mode};
    // The two sidebands count as one mode, together with contacts logged as plain SSB. A spot
    // whose mode is already "SSB" is not widened to the sidebands.
    if (mode == QLatin1String("USB") || mode == QLatin1String("LSB"))
        modes = {QStringLiteral("USB"), QStringLiteral("LSB"), QStringLiteral("SSB")};
    QVariantList bound{dx, logBand};
    // The query has three mode places, so a single mode is repeated: CW is bound as CW, CW, CW.
    // The values must keep the order of the question marks: call, band, modes.
    for (int i = 0; i < 3; ++i)
        bound << modes.value(i, modes.first());
    // Stands as the answer unless a row is found and the callback replaces it.
    QString text = notWorked;
    ReadFirstRow(
        logbookPath,
        QStringLiteral("SELECT time_start, qsl_sent, qsl_received FROM MainLog WHERE call = ? "
                       "COLLATE NOCASE AND band = ? COLLATE NOCASE AND mode COLLATE NOCASE IN "
                       "(?, ?, ?) ORDER BY id ") +
            (which == LogMatch::Last ? QStringLiteral("DESC") : QStringLiteral("ASC")) +
            QStringLiteral(" LIMIT 1"),
        bound, [&](const QSqlQuery &q) {
            const QDateTime when = ParseMainLogDateTime(q.value(0).toString());
            auto flag = [](const QVariant &v) {
                // A flag that was never set in the log reads as N; an empty but set one stays
                // empty.
                return v.isNull() ? QStringLiteral("N") : v.toString();
            };
            text = dx + QStringLiteral(" previously worked on this band and mode on ") +
                   QLocale::c().toString(when.date(), QStringLiteral("dd MMM yyyy")) +
                   QStringLiteral(" QSL S/R ") + flag(q.value(1)) + flag(q.value(2));
        });
    return text;
}

namespace {

// Days since 1 January 1970 of a record's time; nothing when not a number.
std::optional<double> RecordDay(const QString &seconds)
{
    bool ok = false;
    const double v = seconds.trimmed().toDouble(&ok);
    // "nan" and "inf" read as numbers but are no time.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // Seconds become days with a fraction: 129600 gives 1.5, noon of 2 January 1970.
    return v / 86400.0;
}

// The day's first instant on the same scale as RecordDay(): 2 January 1970 is 1.
double DayNumber(const QDate &day)
{
    return double(QDate(1970, 1, 1).daysTo(day));
}

} // namespace

std::array<int, 26> BandBarValues(const ActivityRecords &records)
{
    // Each base is the band's CW bar, followed by Dig and Voice. The 30 m band has only two bars,
    // 9 and 10, so 20 m starts at 11 and the last bar is 10 m voice at 25.
    static const QHash<QString, int> bases = {
        {QStringLiteral("160"), 0}, {QStringLiteral("80"), 3},  {QStringLiteral("40"), 6},
        {QStringLiteral("30"), 9},  {QStringLiteral("20"), 11}, {QStringLiteral("17"), 14},
        {QStringLiteral("15"), 17}, {QStringLiteral("12"), 20}, {QStringLiteral("10"), 23}};
    std::array<int, 26> bars{};
    for (const auto &r : records) {
        if (!bases.contains(r[0]))
            continue;
        const int base = bases.value(r[0]);
        // Stays -1 for other modes, which add nothing. Voice on 30 m is shut out by base != 9, as
        // 9 + 2 would land on the CW bar of 20 m. Three CW records on 20 m raise bar 11 to 30.
        int bar = -1;
        if (r[1] == QLatin1String("CW"))
            bar = base;
        else if (r[1] == QLatin1String("RTTY"))
            bar = base + 1;
        else if ((r[1] == QLatin1String("USB") || r[1] == QLatin1String("LSB")) && base != 9)
            bar = base + 2;
        if (bar >= 0)
            bars[size_t(bar)] = qMin(100, bars[size_t(bar)] + 10);
    }
    return bars;
}

QColor DayColour(const ActivityRecords &records, const QDate &day)
{
    static const QColor ladder[] = {QColor(200, 200, 255), QColor(100, 200, 200),
                                    QColor(200, 255, 200), QColor(200, 200, 100),
                                    QColor(255, 200, 200)};
    const double d = DayNumber(day);
    int steps = 0;
    for (const auto &r : records) {
        const std::optional<double> t = RecordDay(r[2]);
        // Records counted before this one still decide the colour.
        if (!t)
            break; // a time that is no number ends the scan
        // True for a time strictly between the day's two midnights. For 2 January 1970, d is 1: a
        // time of 1.5 gives -0.5 and counts, while exactly 1 gives 0 and does not.
        if (d - *t > -1 && d - *t < 0)
            ++steps;
    }
    // One record takes the first colour, and five or more share the last.
    return steps == 0 ? QColor() : ladder[qMin(steps, 5) - 1];
}

QString DayTooltip(const ActivityRecords &records, const QDate &day)
{
    const double p = DayNumber(day);
    int count = 0;
    QString list;
    for (const auto &r : records) {
        // Whole seconds; a time that is no number reads as 0.
        const double t = double(std::llround(RecordDay(r[2]).value_or(0) * 86400.0)) / 86400.0;
        // Both ends count here, unlike in DayColour(). A record at exactly 2.0 fits day 1 with -1
        // and day 2 with 0, so it appears in the tips of both days.
        if (p - t >= -1 && p - t <= 0) {
            ++count;
            // Each record adds to the count, but a band and mode already listed is not named
            // again.
            const QString entry = r[0] + QLatin1Char(' ') + r[1] + QStringLiteral("; ");
            if (!list.contains(entry))
                list += entry;
        }
    }
    if (count < 1)
        return QStringLiteral("No spots reported on this date");
    // Cuts the last "; ", which is there because a count of at least 1 means an entry was added.
    return QLatin1Char('(') + QString::number(count) + QStringLiteral(") ") + list.chopped(2);
}

} // namespace velorin::spots::manager
