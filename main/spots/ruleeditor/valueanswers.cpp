/*
 * Converts the text stored for spot rules into the boxes, ticks and option numbers of small
 * dialogs, and converts the answers back. Several readers find their parts at fixed offsets from
 * letters the matching writer puts in, so the wording on both sides has to change together. For
 * frequencies, FrequencyParts fills the boxes to full width and FrequencyRangeValue joins them. A
 * contact status is packed into one number of flags, optionally followed by a call. No state is
 * kept between calls beyond constant tables.
 */
#include "main/spots/ruleeditor/valueanswers.h"

#include "main/spots/rules/textmatch.h"
#include "main/spots/rules/workedcheck.h"

namespace velorin::spots::ruleeditor {

namespace {

// Megahertz before the first point, three kilohertz characters after it, two
// characters after the second point.
void SplitFrequency(const QString &text, QString *parts)
{
    // The caller passes the first of three consecutive strings. Parts with no matching point are
    // left as they were, so they stay empty in a fresh array.
    const qsizetype first = text.indexOf(QLatin1Char('.'));
    if (first < 0) {
        parts[0] = text;
        return;
    }
    parts[0] = text.left(first);
    parts[1] = text.mid(first + 1, 3);
    const qsizetype second = text.indexOf(QLatin1Char('.'), first + 1);
    // The limit of two characters also cuts off the " to ..." tail when the lower frequency is
    // split from the whole range.
    if (second >= 0)
        parts[2] = text.mid(second + 1, 2);
}

QString Padded(const QString &box, int width)
{
    // Zeros go on the right because the digits follow a point: "5" at width 3 becomes "5000", then
    // "500". Longer text is cut, and an empty box becomes all zeros.
    return (box + QString(width, QLatin1Char('0'))).left(width);
}

} // namespace

FrequencyBoxes FrequencyBoxesFromValue(const QString &value)
{
    // A value without a point holds no frequency to split, so the dialog starts at 14.000.00 to
    // 14.050.00.
    if (!value.contains(QLatin1Char('.')))
        return {QStringLiteral("14"), QStringLiteral("000"), QStringLiteral("00"),
                QStringLiteral("14"), QStringLiteral("050"), QStringLiteral("00")};
    FrequencyBoxes boxes;
    SplitFrequency(value, &boxes[0]);
    // The upper frequency begins two characters after the "o" of " to ".
    const qsizetype o = value.indexOf(QLatin1Char('o'));
    // In "14.000.00 to 14.100.00" the "o" is at index 11, so the upper frequency starts at 13. It
    // fills boxes 3 to 5.
    SplitFrequency(value.mid(o + 2).trimmed(), &boxes[3]);
    return boxes;
}

FrequencyBoxes FrequencyParts(const FrequencyBoxes &boxes)
{
    return {boxes[0], Padded(boxes[1], 3), Padded(boxes[2], 2),
            boxes[3], Padded(boxes[4], 3), Padded(boxes[5], 2)};
}

QString FrequencyRangeValue(const FrequencyBoxes &parts)
{
    const QChar dot = QLatin1Char('.');
    return parts[0].trimmed() + dot + parts[1].trimmed() + dot + parts[2].trimmed() +
           QStringLiteral(" to ") + parts[3].trimmed() + dot + parts[4].trimmed() + dot +
           parts[5].trimmed();
}

const QStringList &ContinentCodes()
{
    // The position here is also the index into the ticked arrays of the two functions below, so
    // reordering the codes changes what each tick means.
    static const QStringList codes = {QStringLiteral("NA"), QStringLiteral("SA"),
                                      QStringLiteral("EU"), QStringLiteral("AF"),
                                      QStringLiteral("AS"), QStringLiteral("OC")};
    return codes;
}

std::array<bool, 6> ContinentsInValue(const QString &value)
{
    std::array<bool, 6> ticked{};
    for (int i = 0; i < 6; ++i)
        ticked[i] = value.contains(ContinentCodes().at(i), Qt::CaseSensitive);
    return ticked;
}

QString ContinentValue(const std::array<bool, 6> &ticked)
{
    // Ticks 0 and 2 give "NA/EU"; no ticks give an empty string.
    QStringList chosen;
    for (int i = 0; i < 6; ++i)
        if (ticked[i])
            chosen << ContinentCodes().at(i);
    return chosen.join(QLatin1Char('/'));
}

std::array<QString, 2> TimeBoxesFromValue(const QString &value)
{
    // A box keeps "0000" when its marker is not found.
    std::array<QString, 2> boxes = {QStringLiteral("0000"), QStringLiteral("0000")};
    // The markers are the ends of "between" and "and"; skipping three characters passes the two
    // letters and the blank. In "between 0800 and 1200 UTC" they are at 5 and 14, so the times are
    // read from 8 and 17.
    const qsizetype en = value.indexOf(QStringLiteral("en"));
    if (en >= 0)
        boxes[0] = value.mid(en + 3, 4);
    const qsizetype nd = value.indexOf(QStringLiteral("nd"));
    if (nd >= 0)
        boxes[1] = value.mid(nd + 3, 4);
    return boxes;
}

QString TimeRangeValue(const QString &start, const QString &end)
{
    return QStringLiteral("between ") + start.trimmed() + QStringLiteral(" and ") + end.trimmed() +
           QStringLiteral(" UTC");
}

QString SourceName(int choice)
{
    static const char *const names[] = {"WWW", "Packet", "Local", "Telnet", "External", "VLL"};
    // Choices count from 1 and the table from 0; the range test comes first so that no other
    // number indexes the table.
    return choice >= 1 && choice <= 6 ? QLatin1String(names[choice - 1]) : QString();
}

QString EntityAnswer(const QString &dxcc, const QString &country)
{
    // Text from the colon on is dropped, so "291" with "United States:" gives "291: United
    // States".
    const qsizetype colon = country.indexOf(QLatin1Char(':'));
    return dxcc.trimmed() + QStringLiteral(": ") +
           (colon >= 0 ? country.left(colon) : country.trimmed());
}

QString AgeCodeForValue(const QString &value)
{
    // The blanks on both sides keep "over 15 minutes old" from matching 5.
    if (value.contains(QStringLiteral(" 5 ")))
        return QStringLiteral("1");
    if (value.contains(QStringLiteral(" 10 ")))
        return QStringLiteral("2");
    if (value.contains(QStringLiteral(" 15 ")))
        return QStringLiteral("3");
    if (value.contains(QStringLiteral(" 30 ")))
        return QStringLiteral("4");
    if (value.contains(QStringLiteral(" 1 hour")))
        return QStringLiteral("5");
    // Unrecognised text, including an empty value, falls back to 15 minutes.
    return QStringLiteral("3");
}

AgeAnswer AgeForCode(const QString &code)
{
    static const AgeAnswer answers[] = {{5, QStringLiteral("over 5 minutes old")},
                                        {10, QStringLiteral("over 10 minutes old")},
                                        {15, QStringLiteral("over 15 minutes old")},
                                        {30, QStringLiteral("over 30 minutes old")},
                                        {60, QStringLiteral("over 1 hour old")}};
    bool ok = false;
    const int n = code.toInt(&ok);
    // The length test refuses forms such as "05", which toInt would accept as 5. A refused code
    // gives zero minutes and empty text.
    return ok && code.size() == 1 && n >= 1 && n <= 5 ? answers[n - 1] : AgeAnswer{};
}

QString ForwardDestination(const QString &answer)
{
    // The order matches the numbers ForwardOptionForValue returns, so both have to change
    // together.
    static const char *const names[] = {"Packet", "Web", "Ext Pgm", "Sendora"};
    for (int i = 0; i < 4; ++i)
        if (answer == QString::number(i + 1))
            return QLatin1String(names[i]);
    return {};
}

int ForwardOptionForValue(const QString &value)
{
    if (value == QLatin1String("Packet"))
        return 1;
    if (value == QLatin1String("Web"))
        return 2;
    // An empty value selects option 3 rather than the final fallback.
    if (value == QLatin1String("Ext Pgm") || value.isEmpty())
        return 3;
    if (value == QLatin1String("Sendora"))
        return 4;
    return 1; // the design's choice
}

ContactStatus ContactStatusFromKey(const QString &key)
{
    // Trimming first keeps a leading blank from being taken for the separator between number and
    // call: " 3 ABC" splits into "3" and "ABC".
    const QString text = key.trimmed();
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    ContactStatus s;
    s.call = blank >= 0 ? text.mid(blank + 1).trimmed() : QString();
    const qint64 n = WorkedKeyFlags(blank >= 0 ? text.left(blank) : text);
    auto has = [n](int bit) { return (n & bit) != 0; };
    s.confirmed = has(worked::Confirmed);
    s.currentLog = has(worked::CurrentLog);
    s.dxMode = has(worked::DxMode);
    s.band = has(worked::DxBand) ? ContactStatus::DxBand : ContactStatus::AnyBand;
    // The kind bits are compared as a group, so a combination that equals none of the single kinds
    // ends as NoKind.
    switch (n & worked::KindMask) {
    case 0:
        s.kind = ContactStatus::CallSign;
        break;
    case worked::Entity:
        s.kind = ContactStatus::Entity;
        break;
    case worked::Zone:
        s.kind = ContactStatus::Zone;
        break;
    case worked::Prefix:
        s.kind = ContactStatus::Prefix;
        break;
    case worked::Grid:
        s.kind = ContactStatus::Grid;
        break;
    default:
        s.kind = ContactStatus::NoKind;
    }
    // This runs after the DxBand test, so BandAndMode wins when both flags are set.
    if (has(worked::BandAndMode))
        s.band = ContactStatus::BandAndMode;
    // The flag has the opposite sense to the control: HasBeen set means "NOT" is unticked.
    // ContactStatusKey inverts it again.
    s.notChecked = !has(worked::HasBeen);
    s.qrp = has(worked::Qrp);
    s.bulletin = has(worked::Bulletin);
    s.lotw = has(worked::Lotw);
    return s;
}

QString ContactStatusKey(const ContactStatus &s)
{
    // Adding works as setting bits because no flag is added twice; it relies on the worked
    // constants not sharing bits.
    int n = 0;
    if (s.confirmed)
        n += worked::Confirmed;
    if (s.currentLog)
        n += worked::CurrentLog;
    if (s.dxMode)
        n += worked::DxMode;
    if (s.band == ContactStatus::DxBand)
        n += worked::DxBand;
    if (s.band == ContactStatus::BandAndMode)
        n += worked::BandAndMode;
    // Indexed by ContactStatus::Kind, so the order must follow that enum. NoKind is -1, and the
    // test below keeps it from reading before the array.
    static const int kindBits[] = {0, worked::Entity, worked::Zone, worked::Prefix, worked::Grid};
    if (s.kind >= ContactStatus::CallSign)
        n += kindBits[s.kind];
    if (!s.notChecked)
        n += worked::HasBeen;
    if (s.qrp)
        n += worked::Qrp;
    if (s.bulletin)
        n += worked::Bulletin;
    if (s.lotw)
        n += worked::Lotw;
    // The number stands alone without a call; otherwise one blank and the upper-case call follow,
    // the layout ContactStatusFromKey splits.
    QString key = QString::number(n);
    if (!s.call.isEmpty())
        key += QLatin1Char(' ') + s.call.toUpper();
    return key;
}

QString ContactStatusValue(const QString &key)
{
    return WorkedKeyFlags(key) & worked::Confirmed ? QStringLiteral("Confirmed")
                                                   : QStringLiteral("Worked");
}

} // namespace velorin::spots::ruleeditor
