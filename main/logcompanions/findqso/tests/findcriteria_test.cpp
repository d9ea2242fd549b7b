/*
 * Checks how search text becomes query conditions, with no window or database involved. A table of
 * date texts goes through ParseSearchDate, and filled FindFields go through BuildFindCriteria,
 * whose list is compared by column, operator and values. The comparison is between whole lists, so
 * the order of the conditions counts too.
 */
#include "main/logcompanions/findqso/findcriteria.h"

#include <gtest/gtest.h>

namespace velorin {
// Sits in the namespace of QueryCondition so that argument-dependent lookup finds it when two
// lists are compared element by element.
inline bool operator==(const QueryCondition &a, const QueryCondition &b)
{
    return a.column == b.column && a.op == b.op && a.values == b.values;
}
} // namespace velorin

using namespace velorin;
using namespace velorin::findqso;
using Op = QueryCondition::Op;

namespace {

struct DateCase
{
    const char *text;
    QDate expected; // invalid: not a day
};

class SearchDates : public ::testing::TestWithParam<DateCase>
{};

TEST_P(SearchDates, ReadDayMonthYear)
{
    const auto d = ParseSearchDate(QString::fromUtf8(GetParam().text));
    // An invalid QDate in the table stands for an empty optional, not for an optional that holds
    // an invalid date, hence the two arms.
    if (GetParam().expected.isValid())
        EXPECT_EQ(d, std::optional<QDate>(GetParam().expected));
    else
        EXPECT_FALSE(d.has_value());
}

// The day comes first: 12/11/2020 is 12 November, and 05-13-2020 fails because there is no month
// 13. 29 February passes in 2024 and fails in 2023.
INSTANTIATE_TEST_SUITE_P(Cases, SearchDates,
                         ::testing::Values(DateCase{"01-05-2020", QDate(2020, 5, 1)},
                                           DateCase{"1-5-2020", QDate(2020, 5, 1)},
                                           DateCase{" 12/11/2020 ", QDate(2020, 11, 12)},
                                           DateCase{"29.02.2024", QDate(2024, 2, 29)},
                                           DateCase{"31-02-2020", {}}, DateCase{"29-02-2023", {}},
                                           DateCase{"05-13-2020", {}}, DateCase{"2020-05-01", {}},
                                           DateCase{"01-05-20", {}}, DateCase{"yesterday", {}}));

TEST(FindCriteria, CallMatchesWholeFirstPartOrAnywhere)
{
    FindFields f;
    f.call = QStringLiteral(" k1ab ");
    EXPECT_EQ(BuildFindCriteria(f).conditions,
              (QList<QueryCondition>{{"call", Op::EqualIgnoringCase, {"k1ab"}}}));
    f.match = CallMatch::FirstPart;
    EXPECT_EQ(BuildFindCriteria(f).conditions.value(0).op, Op::StartsWith);
    f.match = CallMatch::Anywhere;
    EXPECT_EQ(BuildFindCriteria(f).conditions.value(0).op, Op::Contains);
}

TEST(FindCriteria, AdvancedFieldsCountOnlyWhileOpenAndInTheirOrder)
{
    FindFields f;
    f.call = QStringLiteral("K1AB");
    f.comment = QStringLiteral("o'brien");
    f.band = QStringLiteral("ignore"); // only the exact skip word skips
    f.mode = QStringLiteral("CW");
    f.continent = QStringLiteral("EU");
    f.qslSent = QString();
    f.qslReceived = QStringLiteral("y");
    // Both given days are left out: after 01-05-2020 becomes >= 2020-05-02 and before 10-05-2020
    // becomes < 2020-05-10, which leaves 2 to 9 May.
    f.after = QStringLiteral("01-05-2020");
    f.before = QStringLiteral("10-05-2020");
    EXPECT_EQ(BuildFindCriteria(f).conditions.size(), 1);

    f.advanced = true;
    const QList<QueryCondition> expected{
        {"call", Op::EqualIgnoringCase, {"K1AB"}},
        {"continent", Op::EqualIgnoringCase, {"EU"}},
        {"mode", Op::EqualIgnoringCase, {"CW"}},
        {"qsl_sent", Op::IsEmpty, {}},
        {"qsl_received", Op::EqualIgnoringCase, {"y"}},
        {"band", Op::EqualIgnoringCase, {"ignore"}},
        {"time_start", Op::GreaterOrEqual, {"2020-05-02"}},
        {"time_start", Op::Less, {"2020-05-10"}},
        {"comment", Op::Contains, {"o'brien"}},
    };
    EXPECT_EQ(BuildFindCriteria(f).conditions, expected);
}

TEST(FindCriteria, ABadDateGivesTheMessageAndNoConditions)
{
    FindFields f;
    f.call = QStringLiteral("K1AB");
    f.before = QStringLiteral("31-02-2020");
    const FindCriteria c = BuildFindCriteria(f);
    // The call is valid, yet it yields no condition either: a refused date empties the whole list.
    EXPECT_TRUE(c.conditions.isEmpty());
    EXPECT_EQ(c.error, QStringLiteral("Please check before/after date (dd-mm-yyyy)."));
}

} // namespace
