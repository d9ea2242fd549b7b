#include "main/awards/dxccgrid.h"
#include "main/awards/dxccsummarywindow.h"
#include "main/awards/summarysheets.h"
#include "main/awards/tests/fixture.h"
#include "main/awards/wazsummary.h"
#include "main/core/globals.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin::awards;
using namespace velorin::awards::testing;

namespace {

struct QuietGridServices final : Form54Services
{
    void showContacts(const AwardContactsRequest &) override {}
    void showCall(const QString &, const QString &) override {}
    void editEntity(const QString &) override {}
    void inform(const QString &) override {}
};

struct QuietZoneServices final : Form90Services
{
    bool handleFunctionKey(const QKeyEvent &) override { return false; }
    void handleGlobalKey(const QKeyEvent &) override {}
    void inform(const QString &) override {}
};

} // namespace

// One log written by another program, its QSL marks in lower case: the
// entity grid, the DXCC summary and the zone summary count the same
// contacts worked, pending and confirmed. One contact per entity and zone,
// so each window's figure is the same number.
TEST(AwardTallies, TheGridTheSummaryAndTheZoneCountAgreeOnLowerCaseMarks)
{
    AwardFixture f;
    BandPlanExec(f, QStringLiteral("UPDATE prefixes SET use = 1 WHERE deleted = 0"));
    const struct
    {
        int dxcc;
        const char *zone, *sent, *received;
    } contacts[] = {
        {291, "5", "y", "n"},  // pending
        {1, "4", "y", " "},    // pending: nothing came back
        {223, "14", "y", "y"}, // confirmed
        {339, "25", "n", "n"}, // worked: no card went out
    };
    for (const auto &c : contacts) {
        Qso q = QslContact(c.dxcc, "20M", "CW", QLatin1String(c.sent), QLatin1String(c.received),
                           QStringLiteral("Main"));
        q.cqzone = QLatin1String(c.zone);
        f.addContact(q);
    }
    velorin::Globals g;
    UseFixtureDatabases(g, f);

    {
        Form54 grid(g, std::make_unique<QuietGridServices>());
        QSignalSpy rebuilt(&grid, &Form54::rebuilt);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        ASSERT_TRUE(rebuilt.wait(5000));
        EXPECT_EQ(grid.panel(2), QStringLiteral("W: 4"));
        EXPECT_EQ(grid.panel(3), QStringLiteral("P: 2"));
        EXPECT_EQ(grid.panel(4), QStringLiteral("C: 1"));
    }
    {
        Form27 summary(g, std::make_unique<TestInform<Form27Services>>());
        summary.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&summary));
        EXPECT_EQ(summary.sheets().cellText(2, 2), QStringLiteral(" 4"));
        EXPECT_EQ(summary.sheets().cellText(3, 2), QStringLiteral(" 2"));
        EXPECT_EQ(summary.sheets().cellText(4, 2), QStringLiteral(" 1"));
    }
    Form90 zones(g, std::make_unique<QuietZoneServices>());
    zones.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zones));
    EXPECT_EQ(zones.cellText(2, 2), QStringLiteral("4"));
    EXPECT_EQ(zones.cellText(3, 2), QStringLiteral("2"));
    EXPECT_EQ(zones.cellText(4, 2), QStringLiteral("1"));
}
