#pragma once

#include "main/core/radiofrequency.h"

#include <QDateTime>
#include <QFlags>
#include <QObject>
#include <QString>

namespace velorin {

// A spot another window asks the spot list to select.
struct SpotToSelect
{
    QString call;                 // empty: none asked
    RadioFrequency frequency = 0; // 0: the call's first spot
};

// What the spot windows share about the spot list: the holds that pause
// taking and drawing spots, the folders in view, the spot another window
// asks the list to select, and the changes of the stored spots. Readers
// connect to the signals; the changes of one burst are told once, on the
// next event-loop turn, when the writer's action has finished.
class SpotListState : public QObject
{
    Q_OBJECT

public:
    enum Change {
        FolderCounts = 0x01,        // a folder's count of spots moved
        SpotsAddedElsewhere = 0x02, // a window other than the spot manager stored spots
        SpectrumSpots = 0x04,       // the spectrum's spot marks are stale
        BandSpotterSpots = 0x08,    // the band spotter's spots are stale
        MapSpots = 0x10,            // the map's pins are stale
    };
    Q_DECLARE_FLAGS(Changes, Change)

    explicit SpotListState(QObject *parent = nullptr);
    ~SpotListState() override;

    // Spot taking and the spot windows' drawing pause while held: CW
    // sending, a contact being edited, the operator's hold.
    bool hold() const { return m_hold; }
    // A hold that ends, whoever ends it, takes the command's pin with it.
    void setHold(bool on)
    {
        m_hold = on;
        if (!on)
            m_manualHold = false;
    }
    // The query pause of the rule editor and of the telnet hold.
    bool windowHold() const { return m_windowHold; }
    void setWindowHold(bool on) { m_windowHold = on; }
    // The hold came from a command, not from CW sending.
    bool manualHold() const { return m_manualHold; }
    void setManualHold(bool on) { m_manualHold = on; }

    // Tells `changes` once on the next turn, together with any others told
    // before it.
    void tell(Changes changes);

    // Asks the spot list to select `call`'s spot; told on the next turn.
    void selectSpot(const QString &call, RadioFrequency frequency = 0);
    // The spot asked for, once.
    SpotToSelect takeSpotToSelect();

    const QString &currentFolder() const { return m_currentFolder; } // empty: Inbox
    void setCurrentFolder(const QString &folder) { m_currentFolder = folder; }
    // The folder last pressed in the Folders panel; another one re-reads
    // the map's pins.
    const QString &mapFolder() const { return m_mapFolder; }
    void setMapFolder(const QString &folder);

    // A beacon display follows the transmitting beacon.
    bool beaconWatch() const { return m_beaconWatch; }
    void setBeaconWatch(bool on) { m_beaconWatch = on; }

    // The spot manager owes its grid a refresh of the spot list (set at its
    // load when spots are stored, cleared by it): meanwhile a band change of
    // the radio leaves antennas and rotor as they are.
    bool gridRefreshOwed() const { return m_gridRefreshOwed; }
    void setGridRefreshOwed(bool owed) { m_gridRefreshOwed = owed; }

    // When spots were last asked for or taken from the web: the main tick's
    // automatic interval and the spot manager's "Spots queried" age count
    // from it.
    const QDateTime &lastUpdate() const { return m_lastUpdate; }
    void setLastUpdate(const QDateTime &at) { m_lastUpdate = at; }
    // The highest station-service spot number taken; 0 asks for all.
    qint64 lastWebSpotNumber() const { return m_lastWebSpotNumber; }
    void setLastWebSpotNumber(qint64 number) { m_lastWebSpotNumber = number; }

    // The spot interval ran out: the intake asks the web lists again and
    // lets an interval's telnet lines go.
    void tellSpotsDue() { emit spotsDue(); }

    // A saved contact asks the spot pump to test the call's spots again.
    void askRetest() { emit retestAsked(); }

signals:
    void folderCountsChanged();
    void spotsAddedElsewhere();
    void spectrumSpotsChanged();
    void bandSpotterSpotsChanged();
    void mapSpotsChanged();
    void spotToSelectAsked();
    void spotsDue();
    void retestAsked();

private:
    void tellPending();

    bool m_hold = false;
    bool m_windowHold = false;
    bool m_manualHold = false;
    bool m_beaconWatch = false;
    bool m_gridRefreshOwed = false;
    bool m_selectionAsked = false;
    bool m_queued = false;
    Changes m_pending;
    SpotToSelect m_spotToSelect;
    QString m_currentFolder;
    QString m_mapFolder;
    QDateTime m_lastUpdate;
    qint64 m_lastWebSpotNumber = 0;
};

} // namespace velorin

Q_DECLARE_OPERATORS_FOR_FLAGS(velorin::SpotListState::Changes)
