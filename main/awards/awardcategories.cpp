#include "main/awards/awardcategories.h"

#include "main/logbook/mainlogdates.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace velorin::awards {

const QList<AwardCategory> &AwardCategories()
{
    static const QList<AwardCategory> list = {
        {QStringLiteral("Log View (Submitted)"), LogViewItemData},
        {QStringLiteral("Composite (Multiple Awards)"), CompositeItemData},
        {QStringLiteral("Mixed"), 7001},
        {QStringLiteral("Phone"), 7002},
        {QStringLiteral("CW"), 7003},
        {QStringLiteral("RTTY"), 7004},
        {QStringLiteral("160M"), 7005},
        {QStringLiteral("80M"), 7006},
        {QStringLiteral("40M"), 7007},
        {QStringLiteral("30M"), 7008},
        {QStringLiteral("20M"), 7009},
        {QStringLiteral("17M"), 7010},
        {QStringLiteral("15M"), 7011},
        {QStringLiteral("12M"), 7012},
        {QStringLiteral("10M"), 7013},
        {QStringLiteral("6M"), 7014},
        {QStringLiteral("2M"), 7015},
        {QStringLiteral("SAT"), 7016},
        {QStringLiteral("QRP"), 7017},
        {QStringLiteral("Millennium"), 7018},
    };
    return list;
}

QString CategoryCaption(qint32 itemData)
{
    for (const AwardCategory &c : AwardCategories())
        if (c.itemData == itemData)
            return c.caption;
    return {};
}

qint32 AwardSlot(qint32 itemData, AwardView view)
{
    return 10 * itemData + view.offset();
}

QList<qint32> CompositeSlots(const QString &activeAwards, AwardView view)
{
    static const qint32 bases[] = {70010, 70030, 70020, 70040, 70160, 70050, 70060, 70070, 70080,
                                   70090, 70100, 70110, 70120, 70130, 70140, 70150, 70170};
    QList<qint32> slotList;
    const qsizetype n = std::min<qsizetype>(activeAwards.size(), std::size(bases));
    for (qsizetype i = 0; i < n; ++i)
        if (activeAwards.at(i) == QLatin1Char('1'))
            slotList << bases[i] + view.offset();
    return slotList;
}

CategoryRule RuleForCaption(const QString &caption)
{
    const QString c = caption.toLower();
    CategoryRule r;
    if (c == QLatin1String("mixed") || c == QLatin1String("qrp") ||
        c == QLatin1String("millennium")) {
        r.modes = ModeRule::AllGroups;
        r.qrp = c == QLatin1String("qrp");
        r.millennium = c == QLatin1String("millennium");
        return r;
    }
    static const char *const bands[] = {"160m", "80m", "40m", "30m", "20m", "17m",
                                        "15m",  "12m", "10m", "6m",  "2m"};
    for (const char *b : bands)
        if (c == QLatin1String(b)) {
            r.band = c.toUpper();
            return r;
        }
    if (c == QLatin1String("sat"))
        r.satellite = true;
    else if (c == QLatin1String("phone"))
        r.modes = ModeRule::Phone;
    else if (c == QLatin1String("cw"))
        r.modes = ModeRule::Cw;
    else if (c == QLatin1String("rtty"))
        r.modes = ModeRule::Rtty;
    return r;
}

QStringList ModeGroupsOf(ModeRule rule)
{
    switch (rule) {
    case ModeRule::AllGroups:
        return {QStringLiteral("CW"), QStringLiteral("PHONE"), QStringLiteral("RTTY")};
    case ModeRule::Phone:
        return {QStringLiteral("PHONE")};
    case ModeRule::Cw:
        return {QStringLiteral("CW")};
    case ModeRule::Rtty:
        return {QStringLiteral("RTTY")};
    case ModeRule::None:
        break;
    }
    return {};
}

void NoteUnresolvedMode(QStringList &list, const QString &mode)
{
    if (!mode.isEmpty() && !list.contains(mode))
        list << mode;
}

QDateTime MillenniumStart()
{
    return QDateTime(QDate(1999, 12, 31), QTime(0, 0), Qt::UTC);
}

QDateTime MillenniumEnd()
{
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
}

qint32 RoundHalfEven(double value)
{
    const double r = std::nearbyint(value);
    if (r >= std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (r <= std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(r);
}

qint32 AwardBandNumber(const QVariant &band)
{
    if (band.isNull())
        return 0;
    QString b = band.toString();
    b.remove(QLatin1Char('M'));
    b.remove(QLatin1Char('m'));
    b = b.toUpper();
    if (b.isEmpty())
        return 0;
    if (b == QLatin1String("SAT"))
        return 1000;
    return RoundHalfEven(LeadingNumber(b));
}

qint32 BandLeadingNumber(const QVariant &band)
{
    return band.isNull() ? 0 : RoundHalfEven(LeadingNumber(band.toString()));
}

QDateTime AwardWorkDate(const QDateTime &start)
{
    if (!start.isValid())
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    if (start.date().year() < 1910)
        return QDateTime(QDate(1899, 12, 31), QTime(0, 0), Qt::UTC);
    return start;
}

QVariant AwardMarkDate(const QVariant &date)
{
    const QDateTime d = ReadStoredDateTime(date);
    if (!d.isValid() || d.date().year() < 1910)
        return {};
    return date;
}

QString FormatShortDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    const QString year = QString::number(date.year());
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(year.mid(2));
}

QString GridDateText(const QVariant &date)
{
    const QDateTime d = ReadStoredDateTime(date);
    return d.isValid() ? QLocale().toString(d.date(), QLocale::ShortFormat) : QString();
}

QDate ParseGridDate(const QString &text)
{
    const QDate shown = ParseShortDate(text.simplified(), QLocale());
    return shown.isValid() ? shown : ParseEntryDate(text);
}

QVariant StoredDateTime(const QDateTime &when)
{
    return when.isValid() ? QVariant(MainLogDateTimeText(when)) : QVariant();
}

QVariant StoredDate(const QDate &date)
{
    return date.isValid() ? QVariant(MainLogDateText(date)) : QVariant();
}

QDateTime ReadStoredDateTime(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    return ParseMainLogDateTime(value.toString());
}

} // namespace velorin::awards
