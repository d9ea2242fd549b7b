/*
 * Checks that SpotListState holds its signals back until the event loop runs and merges what was
 * asked for in between. Signal spies count the emissions, and each processEvents call plays the
 * part of the next turn. Counts are running totals, so a step that should tell nothing is seen as
 * an unchanged number.
 */
#include "main/core/spotliststate.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// Each change is told on the next turn, once however often it was told in
// the turn before, and only the kinds told.
TEST(SpotListState, ABurstOfChangesIsToldOnceOnTheNextTurn)
{
    SpotListState state;
    QSignalSpy folders(&state, &SpotListState::folderCountsChanged);
    QSignalSpy elsewhere(&state, &SpotListState::spotsAddedElsewhere);
    QSignalSpy spectrum(&state, &SpotListState::spectrumSpotsChanged);
    QSignalSpy spotter(&state, &SpotListState::bandSpotterSpotsChanged);
    QSignalSpy map(&state, &SpotListState::mapSpotsChanged);
    // The order is folders, elsewhere, spectrum, spotter, map; the spies are read afresh at each
    // call.
    const auto counts = [&] {
        return std::vector<qsizetype>{folders.size(), elsewhere.size(), spectrum.size(),
                                      spotter.size(), map.size()};
    };
    state.tell(SpotListState::SpectrumSpots | SpotListState::SpotsAddedElsewhere);
    state.tell(SpotListState::BandSpotterSpots);
    state.tell(SpotListState::SpectrumSpots);
    EXPECT_EQ(counts(), (std::vector<qsizetype>{0, 0, 0, 0, 0})) << "not inside the writer's turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(counts(), (std::vector<qsizetype>{0, 1, 1, 1, 0}));
    // A second turn with nothing new shows that the pending kinds were cleared once told.
    QCoreApplication::processEvents();
    EXPECT_EQ(counts(), (std::vector<qsizetype>{0, 1, 1, 1, 0})) << "told once";
    state.tell(SpotListState::FolderCounts);
    QCoreApplication::processEvents();
    EXPECT_EQ(counts(), (std::vector<qsizetype>{1, 1, 1, 1, 0}));
}

// Setting the same folder again tells nothing, while going back to the empty name counts as a
// change.
TEST(SpotListState, AnotherMapFolderRereadsThePins)
{
    SpotListState state;
    QSignalSpy map(&state, &SpotListState::mapSpotsChanged);
    const struct
    {
        const char *folder;
        qsizetype told; // after the step
    } steps[] = {{"Rare", 1}, {"Rare", 1}, {"", 2}, {"DX", 3}};
    for (const auto &s : steps) {
        state.setMapFolder(QString::fromLatin1(s.folder));
        // The events are run after each step, as otherwise the changes would merge into one
        // signal.
        QCoreApplication::processEvents();
        EXPECT_EQ(map.size(), s.told) << s.folder;
        EXPECT_EQ(state.mapFolder(), QString::fromLatin1(s.folder));
    }
}

// The last spot asked for in a turn is told and taken once; a spot asked
// for with no call is none.
TEST(SpotListState, TheSpotToSelectIsToldAndTakenOnce)
{
    SpotListState state;
    QSignalSpy asked(&state, &SpotListState::spotToSelectAsked);
    state.selectSpot(QStringLiteral("JA1ABC"), 1402500);
    // The later request replaces the earlier one whole: the frequency 1402500 is not carried over
    // to ZS6XY, which reads 0.
    state.selectSpot(QStringLiteral("ZS6XY"));
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 1);
    const SpotToSelect spot = state.takeSpotToSelect();
    EXPECT_EQ(spot.call, QStringLiteral("ZS6XY"));
    EXPECT_EQ(spot.frequency, 0) << "its first spot";
    // Taking the spot empties it, so a second take gives an empty call.
    EXPECT_TRUE(state.takeSpotToSelect().call.isEmpty());
    state.selectSpot(QString());
    // Telling another kind gives the turn something to deliver, so a wrongly kept empty request
    // would show in the count.
    state.tell(SpotListState::MapSpots);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 1);
}

} // namespace
