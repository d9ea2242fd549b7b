/*
 * Checks the pure rules of the awards code, with no logbook or table behind them: how an award and
 * a view become a slot number, how a caption becomes a condition, how stored bands and dates are
 * read, and how panel texts are worded. The tests share no state and can run in any order. The
 * last one brings several rules together, as a chosen contact passes through the band and mode
 * conversions on its way into an entity row.
 */
#include "main/awards/awardcategories.h"
#include "main/awards/awardtotals.h"
#include "main/awards/contactchoice.h"

#include <gtest/gtest.h>

using namespace velorin::awards;

TEST(AwardSlot, ViewOffsetsMakeFourIndependentSlots)
{
    // A slot is the item number times ten plus a view offset: the first flag (worked) adds 2 and
    // the second (all logs) adds 1. So 7018 with both set gives 70180 + 3 = 70183, and the views
    // of one award never share a slot.
    EXPECT_EQ(AwardSlot(7001, {false, false}), 70010);
    EXPECT_EQ(AwardSlot(7001, {false, true}), 70011);
    EXPECT_EQ(AwardSlot(7001, {true, false}), 70012);
    EXPECT_EQ(AwardSlot(7018, {true, true}), 70183);
    EXPECT_EQ(AwardSlot(LogViewItemData, {}), 70990);
    // A wrong size must stop the test here, because the at() calls below need indexes 2 and 19 to
    // exist.
    ASSERT_EQ(AwardCategories().size(), 20);
    EXPECT_EQ(AwardCategories().at(2).caption, QStringLiteral("Mixed"));
    EXPECT_EQ(AwardCategories().at(19).itemData, 7018);
}

TEST(CompositeSlots, PositionsMapToSlotsWithOffsets)
{
    // CW and Phone swap places against the award list; "5 Band" is the QRP slot.
    EXPECT_EQ(CompositeSlots(QStringLiteral("01100000000000000"), {}),
              (QList<qint32>{70030, 70020}));
    // "5 Band" as the dialog leaves it: 80, 40, 20, 15 and 10 with the QRP slot.
    EXPECT_EQ(CompositeSlots(QStringLiteral("00000011010101001"), {true, false}),
              (QList<qint32>{70062, 70072, 70092, 70112, 70132, 70172}));
    EXPECT_TRUE(CompositeSlots(QStringLiteral("00000000000000000"), {}).isEmpty());
    EXPECT_TRUE(CompositeSlots(QString(), {}).isEmpty());
    // Positions count from zero and just the character 1 selects, so the 2 and the x are passed
    // over and position 2 yields 70020. The text may also be shorter than the full set of
    // positions.
    EXPECT_EQ(CompositeSlots(QStringLiteral("2x1"), {}), (QList<qint32>{70020}));
}

TEST(RuleForCaption, CaptionsChooseTheCondition)
{
    EXPECT_EQ(RuleForCaption(QStringLiteral("Mixed")).modes, ModeRule::AllGroups);
    EXPECT_TRUE(RuleForCaption(QStringLiteral("QRP")).qrp);
    EXPECT_TRUE(RuleForCaption(QStringLiteral("Millennium")).millennium);
    EXPECT_EQ(RuleForCaption(QStringLiteral("160M")).band, QStringLiteral("160M"));
    // The caption is matched without regard to case.
    EXPECT_TRUE(RuleForCaption(QStringLiteral("sat")).satellite);
    EXPECT_EQ(RuleForCaption(QStringLiteral("Phone")).modes, ModeRule::Phone);
    // A caption that stands for no single award yields a rule with no condition set.
    const CategoryRule none = RuleForCaption(QStringLiteral("Composite (Multiple Awards)"));
    EXPECT_EQ(none.modes, ModeRule::None);
    EXPECT_TRUE(none.band.isEmpty());
    EXPECT_FALSE(none.satellite);
}

TEST(BandNumbers, ReadAsTheTablesStoreThem)
{
    const struct
    {
        // A QVariant lets the table include a null value next to the empty text; both read as 0.
        QVariant band;
        // The two readings differ for satellite: the award number is 1000, while the leading
        // number is 0 as there are no digits. Otherwise spaces are skipped, reading stops at the
        // first character that cannot continue a number, and halves round to the even neighbour,
        // so 2.5 gives 2 but 3.5 gives 4.
        qint32 award;
        qint32 leading;
    } cases[] = {
        {QStringLiteral("160M"), 160, 160},
        {QStringLiteral("2M"), 2, 2},
        {QStringLiteral("20m"), 20, 20},
        {QStringLiteral("SAT"), 1000, 0},
        {QStringLiteral("sat"), 1000, 0},
        {QStringLiteral("UNK"), 0, 0},
        {QStringLiteral("abc"), 0, 0},
        {QStringLiteral(".7M"), 1, 1},
        {QStringLiteral("2.5M"), 2, 2},
        {QStringLiteral("3.5"), 4, 4},
        {QStringLiteral(" 1 60M"), 160, 160},
        {QStringLiteral(""), 0, 0},
        {QVariant(), 0, 0},
        {QStringLiteral("70CM"), 70, 70},
        {QStringLiteral("-"), 0, 0},
        {QStringLiteral("1e"), 1, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AwardBandNumber(c.band), c.award) << c.band.toString().toStdString();
        EXPECT_EQ(BandLeadingNumber(c.band), c.leading) << c.band.toString().toStdString();
    }
}

TEST(AwardDates, OldAndMissingDates)
{
    // A missing work date and one that is too old end on different days, 30 and 31 December 1899,
    // so they stay distinguishable. A recent date passes through with its time.
    EXPECT_EQ(AwardWorkDate({}).date(), QDate(1899, 12, 30));
    EXPECT_EQ(AwardWorkDate(QDateTime(QDate(1905, 6, 1), QTime(10, 0), Qt::UTC)).date(),
              QDate(1899, 12, 31));
    const QDateTime recent(QDate(2010, 6, 1), QTime(10, 0), Qt::UTC);
    EXPECT_EQ(AwardWorkDate(recent), recent);
    // Mark dates behave differently from work dates: too old, missing or unreadable input becomes
    // null rather than a substitute day.
    EXPECT_TRUE(AwardMarkDate(QStringLiteral("1905-03-01")).isNull());
    EXPECT_TRUE(AwardMarkDate(QVariant()).isNull());
    EXPECT_TRUE(AwardMarkDate(QStringLiteral("not a date")).isNull());
    EXPECT_EQ(AwardMarkDate(QStringLiteral("2011-03-01")), QVariant(QStringLiteral("2011-03-01")));
    EXPECT_EQ(FormatShortDate(QDate(2007, 3, 5)), QStringLiteral("05/03/07"));
    EXPECT_EQ(FormatShortDate(QDate(1999, 12, 31)), QStringLiteral("31/12/99"));
}

TEST(AwardTotals, PanelTexts)
{
    EntityRow active, deleted, empty;
    active.call = QStringLiteral("K1ABC");
    active.sub = true;
    active.chk = true;
    deleted.call = QStringLiteral("VQ9X");
    deleted.deleted = true;
    deleted.sub = true;
    deleted.dupeCall = QStringLiteral("VQ9X");
    // The first number counts current entities and the second deleted ones. The row without a call
    // still counts as shown, which gives 2/1, but not as confirmed, which gives 1/1.
    const AwardTotals t = EntityTotals({active, deleted, empty}, false);
    EXPECT_EQ(t[0], QStringLiteral("2/1 Entities Shown"));
    EXPECT_EQ(t[1], QStringLiteral("1/1 Confirmed"));
    EXPECT_EQ(t[2], QStringLiteral("1/1 Submitted"));
    EXPECT_EQ(t[3], QStringLiteral("1/0 Checked"));
    EXPECT_EQ(EntityTotals({}, true)[1], QStringLiteral("0/0 Worked"));
    EXPECT_EQ(EntityTotals({}, false)[0], QStringLiteral("0/0 Entities Shown"));
    // The composite panel counts contacts instead of entities and leaves its last two texts empty.
    // The one multi comes from the second row, which alone has dupeCall filled.
    const AwardTotals c = CompositeTotals({active, deleted}, false);
    EXPECT_EQ(c[0], QStringLiteral("2 confirmed QSO's"));
    EXPECT_EQ(c[1], QStringLiteral("1 multi"));
    EXPECT_TRUE(c[2].isEmpty() && c[3].isEmpty());
    EXPECT_EQ(CompositeTotals({}, false)[1], QStringLiteral("0 multi"));
    EXPECT_EQ(LogViewTotals(1500, false)[0], QStringLiteral("1500 confirmed QSO's"));
    EXPECT_EQ(LogViewTotals(1500, true)[0], QStringLiteral("1500 worked QSO's"));
    EXPECT_EQ(AwardViewStatus(false, false),
              QStringLiteral("Using Confirmed Entities from Current Log"));
    EXPECT_EQ(AwardViewStatus(true, true), QStringLiteral("Using Worked Entities from All Logs"));
}

TEST(ContactChoice, NoneClearsTheRowAndAContactClearsItsMarks)
{
    ModeAwards modes;
    modes.setAwardName(QStringLiteral("USB"), QStringLiteral("PHONE"));
    EntityRow row;
    row.call = QStringLiteral("OLD");
    row.callLink = 9;
    row.sub = row.chk = row.multiQso = true;
    row.subDate = row.chkDate = QStringLiteral("2020-01-01");
    ContactChoice sat{42, QStringLiteral("W1AW  SAT  USB 01/02/20 LoTW Main"),
                      QStringLiteral("sat"), QStringLiteral("2020-02-01T10:00:00Z"),
                      QStringLiteral("usb")};
    // The call is taken from the first word of the display text. The lower-case band and mode
    // still resolve, to 1000 and PHONE. Marks belong to the previous contact, so they must not
    // carry over to the new one.
    ApplyContactChoice(row, &sat, modes);
    EXPECT_EQ(row.call, QStringLiteral("W1AW"));
    EXPECT_EQ(row.link(), 42);
    EXPECT_EQ(row.band.toInt(), 1000);
    EXPECT_EQ(row.mode, QStringLiteral("PHONE"));
    EXPECT_FALSE(row.sub || row.chk || row.multiQso);
    EXPECT_TRUE(row.subDate.isNull() && row.chkDate.isNull());
    // A null choice means no contact: the link reads as 0, and band and work date become null
    // instead of zero or a substitute date.
    ApplyContactChoice(row, nullptr, modes);
    EXPECT_EQ(row.link(), 0);
    EXPECT_TRUE(row.call.isEmpty() && row.mode.isEmpty());
    EXPECT_TRUE(row.band.isNull() && row.wrkDate.isNull());
}
