#pragma once

#include "main/core/globals.h"
#include "main/spots/rules/rulerecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

namespace velorin::spots {

// What a pass reads besides the spot list and the rules; taken on the window
// thread before the pass starts.
struct RulePassInput
{
    ActiveRuleTable rules;
    QDateTime nowUtc;
    QString logbookPath;    // for the worked and confirmed condition
    QString bandPlanPath;   // the award mode groups
    QString currentLogName; // "Current" contacts
    QStringList allLogs;    // the All Logs selection (current log when empty)
    QString bulletinPath;   // the cached DX news bulletin file
    QString bulletin;       // its text when fresh; empty when it has to be fetched
    bool lookupSpotter = true;
    bool kilometres = false;
    qint32 spotDestination = 8;
    bool phoneAlerts = true; // PagerEnabled
    bool packetConnected = false;
    bool externalPresent = false;
    bool trackerActive = false;
    bool activeConnection = false;
    bool spotHold = false;
    qint32 frequencyFormat = 0;
    QString myCall;
    qsizetype announceQueueLength = 0; // the announcements waiting now
    bool readEverySpot = false;        // read the whole table, not only the open spots (benchmark)
    // Set from the window thread to end the pass at the next spot.
    const std::atomic_bool *cancel = nullptr;
};

// One forward of a spot, or a spot the DX Tracker gets.
struct TrackerMark
{
    qint16 red = 0, green = 0, blue = 0;
    bool marker = false;
    RadioFrequency frequency = 0;
    QString label;
};

// The values of an uploaded spot that the window thread turns into XML.
struct UploadSpot
{
    QString dx, from, note, webtime, webdate, source, continent, dxcc, mode, zone, spottercont;
    RadioFrequency frequency = 0;
    double latitude = 0, longitude = 0;
    int band = 0, dxccNumber = 0;
};

// What a completed pass hands back to the window thread.
struct RulePassOutcome
{
    bool completed = false; // false: cancelled or the spot list failed
    QString error;
    int visited = 0;
    // Queues: appended to the globals of the same names.
    QString announce;
    QString popups;
    QString mailLines;
    std::optional<qint32> announceDestination;
    bool announcePending = false;
    bool folderCountsChanged = false;
    bool alertMailPending = false;
    bool trackerPending = false;
    // The spot hold stopped the pass before its alerts: it neither lets the
    // announcer go on nor cleans up old spots.
    bool heldBack = false;
    // Tuning: the first tune-marked spot.
    std::optional<RadioFrequency> tuneFrequency;
    QString tuneCall;
    // Forwards, done on the window thread.
    QStringList packetLines; // OutgoingSpotLine values
    QStringList webQueries;  // WebSpotQuery values
    QString externalText;    // handed to outside programs
    QList<TrackerMark> tracker;
    QList<UploadSpot> uploads;
    QString phoneText; // the one push of the pass, empty when none
    int newInboxSpots = 0;
    bool newSpotsTested = false;
};

} // namespace velorin::spots
