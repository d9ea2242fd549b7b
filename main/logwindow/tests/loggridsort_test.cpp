/*
 * Checks how LogGridSort turns header clicks into a sort order. Each click returns the order to
 * show, or nothing if the column cannot be sorted, while order() gives the order that is kept; the
 * two differ after a photo click. startComposite() makes the next click add to the kept order
 * instead of replacing it. The object remembers earlier clicks, so the expectations in a test
 * depend on their sequence.
 */
#include "main/logwindow/grid/loggridsort.h"

#include <gtest/gtest.h>

using namespace velorin;

namespace {

const QStringList Known{"id", "call", "band", "time_start", "time_end", "image", "his_name"};

const GridColumn Call{"Call", "call"};
const GridColumn Band{"Band", "band"};
// Date and Time are two captions over one field, so a click on one carries on the toggling begun
// on the other.
const GridColumn Date{"Date", "time_start"};
const GridColumn Time{"Time", "time_start"};
const GridColumn DateEnd{"Date End", "time_end"};
const GridColumn Photo{"Photo", "image"};

// Takes the direction before the kind, while SortKey itself holds the kind first. The defaults
// describe a first click on a plain column.
SortKey Key(const QString &column, SortKey::Dir dir = SortKey::Dir::Default,
            SortKey::Kind kind = SortKey::Kind::Plain)
{
    return {column, kind, dir};
}

} // namespace

TEST(LogGridSortTest, ColumnsSortByTheirKind)
{
    // The caption decides, and its case counts: "Band" is numeric but "band", the field name, is
    // plain.
    const struct
    {
        const char *caption;
        SortKey::Kind kind;
    } cases[] = {{"Band", SortKey::Kind::Numeric},        {"CQ Zone", SortKey::Kind::Numeric},
                 {"ITU Zone", SortKey::Kind::Numeric},    {"DXCC Num", SortKey::Kind::Numeric},
                 {"Frequency R", SortKey::Kind::Numeric}, {"Frequency T", SortKey::Kind::Numeric},
                 {"Photo", SortKey::Kind::Length},        {"Call", SortKey::Kind::Plain},
                 {"Date", SortKey::Kind::Plain},          {"band", SortKey::Kind::Plain}};
    for (const auto &c : cases)
        EXPECT_EQ(SortKindOf(QLatin1String(c.caption)), c.kind) << c.caption;
}

TEST(LogGridSortTest, ClicksToggleOnTheSameColumnAndTimesToggleAtOnce)
{
    using D = SortKey::Dir;
    LogGridSort sort;
    // A first click sorts as the column sorts; a second one on it descends,
    // a third ascends.
    EXPECT_EQ(sort.click(Call, Known), SortOrder{Key("call")});
    EXPECT_EQ(sort.click(Call, Known), SortOrder{Key("call", D::Desc)});
    EXPECT_EQ(sort.click(Call, Known), SortOrder{Key("call", D::Asc)});
    // Another column starts over, numeric where it is a number.
    EXPECT_EQ(sort.click(Band, Known), SortOrder{Key("band", D::Default, SortKey::Kind::Numeric)});
    // The start time takes a direction at every click, whether Date or Time.
    EXPECT_EQ(sort.click(Date, Known), SortOrder{Key("time_start", D::Desc)});
    // Date has just set time_start to descending, so Time turns the same key to ascending.
    EXPECT_EQ(sort.click(Time, Known), SortOrder{Key("time_start", D::Asc)});
    EXPECT_EQ(sort.order(), SortOrder{Key("time_start", D::Asc)});
    // The end time sorts plainly on its first click.
    EXPECT_EQ(sort.click(DateEnd, Known), SortOrder{Key("time_end")});
}

TEST(LogGridSortTest, APhotoSortIsShownButNotKept)
{
    LogGridSort sort(SortOrder{Key("call")});
    EXPECT_EQ(sort.click(Photo, Known),
              SortOrder{Key("image", SortKey::Dir::Default, SortKey::Kind::Length)});
    EXPECT_EQ(sort.order(), SortOrder{Key("call")});
}

TEST(LogGridSortTest, ACompositeClickAddsItsColumnOnce)
{
    LogGridSort sort(SortOrder{Key("time_start", SortKey::Dir::Desc)});
    sort.startComposite();
    EXPECT_TRUE(sort.composite());
    // The kept key stays in front, so call only orders contacts with the same start time.
    const SortOrder both{Key("time_start", SortKey::Dir::Desc), Key("call")};
    EXPECT_EQ(sort.click(Call, Known), both);
    EXPECT_FALSE(sort.composite()) << "a click ends the composite sort";
    EXPECT_EQ(sort.order(), both);
    // A column already in the order is not added again; a photo is shown
    // after the order and not kept.
    sort.startComposite();
    // In a composite sort a repeated column does not toggle either: call keeps its default
    // direction instead of turning to descending.
    EXPECT_EQ(sort.click(Call, Known), both);
    sort.startComposite();
    SortOrder withPhoto = both;
    withPhoto << Key("image", SortKey::Dir::Default, SortKey::Kind::Length);
    EXPECT_EQ(sort.click(Photo, Known), withPhoto);
    EXPECT_EQ(sort.order(), both);
}

TEST(LogGridSortTest, ACompositeClickWithoutAKeptOrderIsAPlainClick)
{
    LogGridSort sort;
    sort.startComposite();
    EXPECT_EQ(sort.click(Call, Known), SortOrder{Key("call")});
    EXPECT_FALSE(sort.composite());
}

TEST(LogGridSortTest, AColumnTheLogbookLacksDoesNotSortButEndsTheCompositeSort)
{
    LogGridSort sort(SortOrder{Key("call")});
    sort.startComposite();
    EXPECT_EQ(sort.click({"Name", "no_such_column"}, Known), std::nullopt);
    // The click before has already ended the composite sort, so this one meets an empty field name
    // in plain sorting.
    EXPECT_EQ(sort.click({"Note", ""}, Known), std::nullopt);
    EXPECT_FALSE(sort.composite()) << "a click ends the composite sort";
    // Neither refused click touched the kept order.
    EXPECT_EQ(sort.order(), SortOrder{Key("call")});
}
