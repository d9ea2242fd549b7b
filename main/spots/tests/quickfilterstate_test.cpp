/*
 * Checks how edits to the quick filter are told and how its text is tidied on the way in. Fields
 * are changed through a callback or an Edit guard, and the changed signal comes once the outermost
 * edit has closed, so several fields set together count as one change. Line breaks are dropped
 * from the watched calls on the loud and the quiet path alike.
 */
#include "main/spots/rules/quickfilterstate.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

TEST(QuickFilterState, EachUpdateIsOneChangeAndNestedEditsAreOne)
{
    QuickFilterState state;
    QSignalSpy changed(&state, &QuickFilterState::changed);
    EXPECT_TRUE(state.filter().currentBand); // the start value
    state.update([](SpotQuickFilter &f) {
        f.bands[5] = true;
        f.phone = true;
    });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(state.filter().bands[5] && state.filter().phone);
    {
        // The guard closes at the end of this block. The update inside joins the open edit, so the
        // count stays 1 until the brace and is 2 after it.
        const QuickFilterState::Edit outer(state);
        outer->engaged = true;
        state.update([](SpotQuickFilter &f) { f.cw = true; });
        EXPECT_EQ(changed.count(), 1) << "told when the outermost edit closes";
    }
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(state.filter().engaged && state.filter().cw);
}

TEST(QuickFilterState, WatchCallsLoseLineBreaksAndAQuietChangeIsNotTold)
{
    QuickFilterState state;
    QSignalSpy changed(&state, &QuickFilterState::changed);
    state.updateQuietly([](SpotQuickFilter &f) { f.watchCalls = QStringLiteral("K1ABC\r\nW2"); });
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(state.filter().watchCalls, QStringLiteral("K1ABCW2"));
    state.update([](SpotQuickFilter &f) { f.watchCalls = QStringLiteral("DL1\nF5"); });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(state.filter().watchCalls, QStringLiteral("DL1F5"));
}

TEST(QuickFilterState, CallsToFilterByEngageTheFilterInOneChange)
{
    QuickFilterState state;
    state.update([](SpotQuickFilter &f) {
        f.watchCalls = QStringLiteral("OLD");
        f.watchMode = true;
    });
    // The spy starts after the setup update, so the 1 expected below belongs to filterByCalls
    // alone.
    QSignalSpy changed(&state, &QuickFilterState::changed);
    state.filterByCalls(QStringLiteral("CALLA,\r\nCALLB,"));
    EXPECT_EQ(state.filter().watchCalls, QStringLiteral("CALLA,CALLB,"));
    EXPECT_FALSE(state.filter().watchMode); // the calls filter the list
    EXPECT_TRUE(state.filter().engaged);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
