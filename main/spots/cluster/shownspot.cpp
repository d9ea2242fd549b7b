#include "main/spots/cluster/shownspot.h"

#include "main/core/frequency.h"
#include "main/radio/rigdesk.h"
#include "main/spots/clusterspotline.h"
#include "main/spots/spotfields.h"

#include <QRegularExpression>
#include <cmath>

namespace velorin::cluster {

namespace {

qint32 SplitHint(const QString &body)
{
    const QString x = body.toLower().replace(QLatin1Char(' '), QLatin1Char('x'));
    struct Hint
    {
        const char *text;
        int sign;
    };
    static const Hint hints[] = {{"upx", 1}, {"qsxx", 1}, {"downx", -1}, {"dnx", -1}};
    for (const Hint &h : hints) {
        const qsizetype at = x.indexOf(QLatin1String(h.text));
        if (at < 0)
            continue;
        for (qsizetype p = at; p < x.size(); ++p) {
            const double v = LeadingKiloHertz(QStringView(x).mid(p));
            // A number beyond any frequency is a garbled line: no split.
            if (v >= spots::kHighestClusterKHz)
                return 0;
            if (v > 0)
                return h.sign * qint32(std::nearbyint(v));
        }
        return 0;
    }
    return 0;
}

// "14025.0 " reads "14.025.0 ": the kHz digits before the last three become
// the MHz, the decimals and the word's blank stay as sent.
QString RegroupedFrequencyWord(const QString &word)
{
    const qsizetype point = word.indexOf(QLatin1Char('.'));
    if (point < 3)
        return {};
    return word.left(point - 3) + QLatin1Char('.') + word.mid(point - 3, 3) + QLatin1Char('.') +
           word.mid(point + 1);
}

} // namespace

double LeadingKiloHertz(QStringView text)
{
    // Only ASCII digits: a digit of another script ends the number, as the
    // text conversion would read none of it.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype n = 0;
    bool point = false;
    while (n < text.size() && (digit(text[n]) || (!point && text[n] == u'.'))) {
        point = point || text[n] == u'.';
        ++n;
    }
    if (n == 0 || !digit(text[0]))
        return 0;
    return text.left(n).toString().toDouble();
}

QString ShownSpot::announce() const
{
    return dxCall + QStringLiteral(" on ") + frequencyText;
}

QString ShownSpot::announceAsSent() const
{
    return sentFrequencyText.isEmpty() ? announce()
                                       : dxCall + QStringLiteral(" on ") + sentFrequencyText;
}

QString ShownSpot::thanks() const
{
    return note + QStringLiteral(" (tnx ") + spotter + QLatin1Char(')');
}

QString ShownSpot::thanksWithTime() const
{
    return rest + QStringLiteral(" (tnx ") + spotter + QLatin1Char(')');
}

std::optional<ShownSpot> ReadShownSpot(const QString &line, qint32 frequencyFormat)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    ShownSpot spot;
    spot.mentionsRtty = line.contains(QLatin1String("rtty"), Qt::CaseInsensitive);
    QString body = line.mid(colon + 1, 70).trimmed();
    const qsizetype space = body.indexOf(QLatin1Char(' '));
    if (space < 0)
        return std::nullopt;
    spot.frequencyKHz = LeadingKiloHertz(body);
    // A garbled line's number is no frequency to tune to.
    if (spot.frequencyKHz <= 0 || spot.frequencyKHz >= spots::kHighestClusterKHz)
        return std::nullopt;
    // The time field ends what a split hint or the note may take.
    static const QRegularExpression timeField(QStringLiteral("\\s\\d{4}Z(\\s|$)"));
    const qsizetype timeAt = body.lastIndexOf(timeField);
    const QString beforeTime = timeAt > space ? body.left(timeAt) : body;
    spot.splitOffset = SplitHint(beforeTime.mid(space));

    const qsizetype de = line.indexOf(QLatin1String("de"));
    if (de >= 0 && de + 3 <= colon)
        spot.spotter = line.mid(de + 3, colon - de - 3).trimmed();

    static const QRegularExpression blanks(QStringLiteral(" +"));
    const QString b = body.replace(blanks, QStringLiteral(" "));
    spot.frequencyText =
        FormatFrequency(RadioFrequency(std::llround(spot.frequencyKHz * 100)), frequencyFormat);
    spot.sentFrequencyText = RegroupedFrequencyWord(b.left(b.indexOf(QLatin1Char(' ')) + 1));
    QString rest = b.mid(b.indexOf(QLatin1Char(' '))).trimmed();
    const qsizetype callEnd = rest.indexOf(QLatin1Char(' '));
    if (callEnd < 0) {
        spot.dxCall = QStringLiteral("unk");
        spot.callOnly = true;
        return spot;
    }
    spot.dxCall = rest.left(callEnd).trimmed();
    rest = rest.mid(callEnd + 1).trimmed();
    spot.rest = rest;
    if (timeAt > space) {
        // The line's time is its last time field: a time the spotter wrote
        // in the note ("QRT 1300Z") stays in it.
        static const QRegularExpression timeWord(QStringLiteral("(^|\\s)\\d{4}Z(\\s|$)"));
        spot.note = rest.left(rest.lastIndexOf(timeWord)).trimmed();
    } else if (const qsizetype last = rest.lastIndexOf(QLatin1Char(' ')); last >= 0) {
        spot.note = rest.left(last).trimmed();
    }
    return spot;
}

void RememberShownSpot(Globals &g, const ShownSpot &spot)
{
    g.LastSpot.remember(spot.frequencyKHz, spot.splitOffset, spot.note, spot.mentionsRtty);
}

bool FileTuneToLastSpot(Globals &g, const BandPlanIndex &plan)
{
    if (g.LastSpot.frequencyKHz() <= 1)
        return false;
    const CurrentRadio &r = g.Rig();
    radio::RigDesk desk(g);
    const qint32 tune = qint32(std::llround(g.LastSpot.frequencyKHz() * 100));
    desk.tune(tune);
    const qint32 offset = g.LastSpot.splitOffset();
    if (offset == 0) {
        desk.tuneSplit(0);
        desk.endSplit();
    } else {
        desk.keepSplit();
        desk.splitOnlyFrequency(false);
        desk.dualReceive(true);
        desk.tuneSplit(std::abs(offset) >= 1000 ? offset * 100 : offset * 100 + tune);
    }
    // A commanded mode is what the next frequency report sets, instead of
    // the band plan's mode of the new frequency.
    QString mode = g.LastSpot.takeModeHint();
    if (mode.isEmpty())
        mode = spots::SpotTuneMode(g.LastSpot.note(), tune, plan.lookup(tune), g.ModeUseSpotHint);
    if (!mode.isEmpty()) {
        desk.commandMode(mode);
    }
    return true;
}

QString SpotAgeText(qint32 n)
{
    const qint32 h = n / 3600;
    const qint32 m = (n - 3600 * h) / 60;
    const qint32 s = n - 3600 * h - 60 * m;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h == 0)
        return QStringLiteral("   %1:%2").arg(m).arg(ss);
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
}

} // namespace velorin::cluster
