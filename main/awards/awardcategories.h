#pragma once

#include "main/core/leadingnumber.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace velorin::awards {

// The DXCC award categories of the award list, in list order. The item
// data identifies a category; ten times it is the category's slot base.
struct AwardCategory
{
    QString caption;
    qint32 itemData = 0;
};
const QList<AwardCategory> &AwardCategories();

constexpr qint32 LogViewItemData = 7099;
constexpr qint32 CompositeItemData = 7000;
constexpr qint32 MixedItemData = 7001;
// Slots from here on (QRP, Millennium) are not standard DXCC categories.
constexpr qint32 FirstExtraSlot = 70170;

// The caption of the category with that item data; empty when unknown.
QString CategoryCaption(qint32 itemData);

// The two view checks: worked entities (no QSL needed) and all logs.
struct AwardView
{
    bool worked = false;
    bool allLogs = false;

    // The slot's last digit: + 1 for all logs, + 2 for worked.
    qint32 offset() const { return (allLogs ? 1 : 0) + (worked ? 2 : 0); }
};

// 10 × item data + the view offset.
qint32 AwardSlot(qint32 itemData, AwardView view);

// The slots the composite selection ("1" or "0" per dialog box: Mixed, CW,
// Phone, RTTY, SAT, 160 ... 2, 5 Band) names, in position order, with the
// view offset added. "5 Band" stands for the QRP slot.
QList<qint32> CompositeSlots(const QString &activeAwards, AwardView view);

// What a category asks of a contact, chosen by its caption (letter case
// ignored). The log view and the composite ask nothing.
enum class ModeRule { None, AllGroups, Phone, Cw, Rtty };
struct CategoryRule
{
    ModeRule modes = ModeRule::None;
    QString band; // "160M" ... "2M" for a band category
    bool satellite = false;
    bool qrp = false;
    bool millennium = false;
};
CategoryRule RuleForCaption(const QString &caption);

// The award mode groups a category's mode rule takes, in test order.
QStringList ModeGroupsOf(ModeRule rule);

// Adds a logged mode without award group to the list unless it is named.
void NoteUnresolvedMode(QStringList &list, const QString &mode);

// The Millennium window: after, not at, 31 Dec 1999 00:00 and before
// 1 Jan 2001 00:00.
QDateTime MillenniumStart();
QDateTime MillenniumEnd();

// The leading number of a text the way the old engine's val() reads it:
// blanks skipped before and inside, an optional sign, digits with one
// point, an exponent; 0 when the text starts with none.
inline double LeadingNumber(const QString &text)
{
    return velorin::LeadingNumber(text,
                                  {.blanks = LeadingNumberRules::Blanks::Inside, .exponent = true});
}

// A whole number from a leading number, halves to even.
qint32 RoundHalfEven(double value);

// The band of a chosen contact as the entity table stores it: 1000 for
// "SAT", else the whole number the text begins with once every "M" is
// gone ("20M" gives 20); 0 for a null, empty or unreadable band.
qint32 AwardBandNumber(const QVariant &band);

// The band as a plain leading number ("160M" gives 160, "SAT" 0).
qint32 BandLeadingNumber(const QVariant &band);

// A chosen contact's work date: 30 Dec 1899 for a missing start, 31 Dec 1899
// for one before 1910.
QDateTime AwardWorkDate(const QDateTime &start);

// A submission or check date: null when missing or before 1910.
QVariant AwardMarkDate(const QVariant &date);

// "dd/MM/yy" whatever the locale.
QString FormatShortDate(const QDate &date);

// The locale's short date, as the grids show dates.
QString GridDateText(const QVariant &date);
// A date typed into a grid: the form the grid shows first, then the
// forms the log takes; invalid when it is none of them.
QDate ParseGridDate(const QString &text);

// Dates and times as the award tables store them.
QVariant StoredDateTime(const QDateTime &when);
QVariant StoredDate(const QDate &date);
QDateTime ReadStoredDateTime(const QVariant &value);

} // namespace velorin::awards
