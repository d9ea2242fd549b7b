/*
 * Holds the Quick Log's rules apart from its window: where the controls go in each layout, which
 * bands and modes are accepted, the default reports and the clock texts. The functions keep no
 * state; they work from their arguments and constant tables. The order of QuickLogControls ties
 * the layout tables together, because ArrangementFor matches positions to controls by index.
 */
#include "main/logcompanions/quicklog/quicklogrules.h"

#include "main/core/conversions.h"
#include "main/core/globals.h"
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/entryrules.h"

#include <QLocale>
#include <cmath>

namespace velorin::quicklog {

// Built on the first call and shared afterwards, so the returned reference stays valid. A
// reordered or added control needs the same change in the position tables of ArrangementFor.
const QList<QuickLogControl> &QuickLogControls()
{
    static const QList<QuickLogControl> controls{
        {"Calltext", "Label1", "&Call", {1335, 285}, 255, "KH6/W1ABC"},
        {"Text2", "Label2", "Time", {855, 285}, 345, "0905 UTC"},
        {"Text3", "Label3", "Date", {1095, 285}, 345, "18 Dec 2026"},
        {"BandCombo", "Label4", "Band", {735, 315}, 375, "1.25M"},
        {"Modetext", "Label5", "Mode", {735, 315}, 405, "PSK63"},
        {"His_RSTtext", "Label6", "RST-S", {495, 285}, 480, "599"},
        {"My_RSTtext", "Label7", "RST-R", {495, 285}, 495, "599"},
    };
    return controls;
}

std::optional<QuickLogArrangement> ArrangementFor(qint16 layoutStyle)
{
    if (layoutStyle < 1 || layoutStyle > 4)
        return std::nullopt;
    QuickLogArrangement a;
    const QList<QuickLogControl> &controls = QuickLogControls();
    // Odd layouts show labels, and the even one after each is the same direction without them;
    // LayoutAfterTool relies on this pairing.
    a.labels = layoutStyle == 1 || layoutStyle == 3;
    if (layoutStyle <= 2) {
        a.widthTwips = 1680;
        a.baseHeightTwips = layoutStyle == 1 ? 4545 : 2880;
        // One entry per control, in list order; a shorter table would be read past its end by the
        // loop below.
        static const int labelTops[] = {45, 607, 1169, 1731, 2323, 2915, 3477};
        static const int boxTops1[] = {281, 843, 1405, 1967, 2559, 3151, 3720};
        static const int boxTops2[] = {45, 360, 690, 1005, 1365, 1710, 2040};
        for (int i = 0; i < controls.size(); ++i) {
            const QuickLogControl &c = controls.at(i);
            if (a.labels)
                a.places.insert(QLatin1String(c.label), {120, labelTops[i]});
            // Calltext, the first control, lands at (120, 281) in layout 1 and at (120, 45) in
            // layout 2, where no label stands above it.
            a.places.insert(QLatin1String(c.box), {120, a.labels ? boxTops1[i] : boxTops2[i]});
        }
        a.places.insert(QStringLiteral("Command1"), {875, a.labels ? 3700 : 2025});
        return a;
    }
    a.widthTwips = 7395;
    a.baseHeightTwips = layoutStyle == 3 ? 1080 : 825;
    // In the horizontal layouts the controls share a row, so the table gives left edges and the
    // top depends only on the labels.
    static const int lefts[] = {120, 1560, 2520, 3720, 4560, 5400, 6000};
    for (int i = 0; i < controls.size(); ++i) {
        const QuickLogControl &c = controls.at(i);
        if (a.labels)
            a.places.insert(QLatin1String(c.label), {lefts[i], 45});
        a.places.insert(QLatin1String(c.box), {lefts[i], a.labels ? 285 : 85});
    }
    a.places.insert(QStringLiteral("Command1"), {6585, a.labels ? 285 : 45});
    return a;
}

std::optional<LayoutMarks> MarksFor(qint16 layoutStyle)
{
    switch (layoutStyle) {
    case 1:
        // The values follow the field order of LayoutMarks: horizontal, labels, vertical.
        return LayoutMarks{false, true, true};
    case 2:
        return LayoutMarks{false, false, true};
    case 3:
        return LayoutMarks{true, true, false};
    case 4:
        return LayoutMarks{true, false, false};
    default:
        return std::nullopt;
    }
}

qint16 LayoutAfterTool(qint16 layoutStyle, const QString &tool, bool labelsChecked)
{
    // A direction tool first selects the labelled layout of that direction, then the label mark
    // corrects it. From 4 with labels unchecked, mnuVertical gives 1 and then 2. Any other tool
    // name keeps the layout, so mnuLabels turns 3 into 4 once unchecked.
    qint16 style = layoutStyle;
    if (tool == QLatin1String("mnuVertical"))
        style = 1;
    else if (tool == QLatin1String("mnuHorizontal"))
        style = 3;
    if (!labelsChecked && (style == 1 || style == 3))
        ++style;
    else if (labelsChecked && (style == 2 || style == 4))
        --style;
    return style;
}

// Both lists have 14 entries but not the same ones: 12M is only in the child's, at index 7, and
// SAT only in the twin's, at index 12. An index therefore cannot be carried from one to the other.
QStringList QuickLogBands(bool outsideTwin)
{
    if (outsideTwin)
        return {QStringLiteral("160M"), QStringLiteral("80M"),   QStringLiteral("40M"),
                QStringLiteral("30M"),  QStringLiteral("20M"),   QStringLiteral("17M"),
                QStringLiteral("15M"),  QStringLiteral("10M"),   QStringLiteral("6M"),
                QStringLiteral("2M"),   QStringLiteral("1.25M"), QStringLiteral(".7M"),
                QStringLiteral("SAT"),  QStringLiteral("UNK")};
    return {QStringLiteral("160M"), QStringLiteral("80M"), QStringLiteral("40M"),
            QStringLiteral("30M"),  QStringLiteral("20M"), QStringLiteral("17M"),
            QStringLiteral("15M"),  QStringLiteral("12M"), QStringLiteral("10M"),
            QStringLiteral("6M"),   QStringLiteral("2M"),  QStringLiteral("1.25M"),
            QStringLiteral(".7M"),  QStringLiteral("UNK")};
}

QString QuickLogStoredBand(const QString &typed, QString *problem)
{
    const QString band = typed.trimmed().toUpper();
    const QString stored = StoredBandName(band);
    // StoredBandName answers "UNK" for a band it does not know, so a typed "UNK" has to be told
    // apart from a failure such as "99X". On success problem is left untouched.
    if (stored == QLatin1String("UNK") && band != QLatin1String("UNK")) {
        if (problem)
            *problem = band + QStringLiteral(" is not a known band.  Please enter band.");
        return {};
    }
    return stored;
}

QString QuickLogStoredMode(const QString &typed, const QStringList &knownModes,
                           const std::function<QString(const QString &)> &logForm, QString *problem)
{
    const QString mode = typed.trimmed().toUpper();
    // "UNK" passes before the list is consulted, so it needs no entry there and is not handed to
    // logForm.
    if (mode == QLatin1String("UNK"))
        return mode;
    if (!knownModes.contains(mode, Qt::CaseInsensitive)) {
        if (problem)
            *problem = mode + QStringLiteral(" is not a known mode.  Please enter mode.");
        return {};
    }
    return logForm ? logForm(mode) : mode;
}

std::pair<QString, QString> QuickLogDefaultReports(const Globals &g, const QString &mode)
{
    // Whole names are compared without regard to case and without trimming; an empty mode also
    // falls through to the CW pair.
    const QString m = mode.toLower();
    if (m == QLatin1String("usb"))
        return {g.RstPhoneSent, g.RstPhoneReceived};
    if (m == QLatin1String("lsb"))
        return {g.RstLsbSent, g.RstLsbReceived};
    if (m == QLatin1String("rtty"))
        return {g.RstRttySent, g.RstRttyReceived};
    if (m == QLatin1String("am") || m == QLatin1String("fm"))
        return {g.RstAmFmSent, g.RstAmFmReceived};
    return {g.RstCwSent, g.RstCwReceived};
}

QString ClockDigits(qint32 utcTimeNumber)
{
    // Padding before cutting keeps midnight readable: 0 gives "0000" and 5 gives "0005".
    return (QStringLiteral("0000") + QString::number(utcTimeNumber)).right(4);
}

QDateTime ClockMinute(const QString &utcDateText, qint32 utcTimeNumber)
{
    const QDate date = ParseEntryDate(utcDateText.trimmed());
    // 905 splits into hour 9 and minute 5. A number such as 1260 has no valid minute and yields an
    // invalid result, which callers must test for.
    const QTime time(utcTimeNumber / 100, utcTimeNumber % 100);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

ClockFace ClockFaceFor(const QString &utcDateText, qint32 utcTimeNumber, bool useLocalTime,
                       double utcOffsetHours)
{
    // The UTC face shows the date text as it came, trimmed but not parsed, so an unreadable date
    // still appears.
    if (!useLocalTime)
        return {ClockDigits(utcTimeNumber) + QStringLiteral(" UTC"), utcDateText.trimmed()};
    QDateTime utc = ClockMinute(utcDateText, utcTimeNumber);
    // Local time needs a real date to shift, so an unreadable clock falls back to the computer's
    // current UTC time.
    if (!utc.isValid())
        utc = QDateTime::currentDateTimeUtc();
    // Fractional offsets work because the shift is in seconds: 5.5 hours is 19800. The date must
    // come from the shifted value, as 2330 on 16 Dec plus one hour is 0030 on 17 Dec.
    const QDateTime local = utc.addSecs(qint64(std::lround(utcOffsetHours * 3600)));
    // The C locale keeps the month names English whatever the user's language.
    return {local.toString(QStringLiteral("HHmm")) + QStringLiteral(" LOC"),
            QLocale::c().toString(local.date(), QStringLiteral("dd MMM yyyy"))};
}

double SignedLeadingNumber(const QString &text)
{
    QString t = text.trimmed();
    double sign = 1;
    // The sign is taken off first and multiplied back in, so LeadingNumberText receives the text
    // without it. Only one sign is removed.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        sign = t.startsWith(QLatin1Char('-')) ? -1 : 1;
        t = t.mid(1);
    }
    return sign * LeadingNumberText(t).toDouble();
}

} // namespace velorin::quicklog
