#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace velorin {

// Who hands a focus call to the log window. A spot's call is taken unless
// "LogUseFocusCall" says never; a call handed by a window is always taken.
enum class FocusHandOver {
    Window, // fldigi, the modem windows, the award windows, the radio server
    Spot,   // the spot manager and the band spotter
    // A spot the operator took with a double click in the spot manager: once
    // the entry has its call, the keyboard works the entry.
    ChosenSpot,
};

// Name, QTH, e-mail and YL the Worked Before window found for its call; the
// log window takes them once.
struct WorkedBeforeStation
{
    QString name;
    QString qth;
    QString email;
    bool yl = false;
};

// The call the operator works or looks at, and what goes with it: the spot it
// came from, its bearing, and the Worked Before window's view of it. Everyone
// reads it here; the writers say what happened and the readers hear it by a
// signal instead of finding a flag on their next tick.
//
// It sits in the program's Globals, which some code copies: as the open
// logbook does, a copy holds the same values and tells no one.
class FocusCallState : public QObject
{
    Q_OBJECT

public:
    explicit FocusCallState(QObject *parent = nullptr);
    FocusCallState(const FocusCallState &other);
    FocusCallState &operator=(const FocusCallState &other);
    ~FocusCallState() override;

    // The focus call kept while no contact is being entered, and the call
    // chosen last, which waits while one is.
    const QString &call() const { return m_call; }
    const QString &latest() const { return m_latest; }
    QString current() const { return m_contactInProgress ? m_latest : m_call; }
    // A call chosen elsewhere: it waits in latest() while a contact is
    // entered. An empty call, or one with a control or invisible format
    // character, changes nothing.
    void choose(const QString &call);

    // A contact is being entered (timed in the log window): the focus call
    // stands still meanwhile and the spot windows hold.
    bool contactInProgress() const { return m_contactInProgress; }
    void setContactInProgress(bool inProgress);

    // The Instant Web Page follows the focus call ("IWPLookupNow"): a
    // setting, which a look-up in the log window also turns on.
    bool webPageFollows() const { return m_webPageFollows; }
    void setWebPageFollows(bool follows) { m_webPageFollows = follows; }
    void setCall(const QString &call);
    void setLatest(const QString &call) { m_latest = call; }

    // Hands the focus call to the log window (and the quick log).
    void handOver(FocusHandOver from) { emit handedOver(m_call, from); }

    // Band and mode of the spot last made the focus.
    const QString &spotBand() const { return m_spotBand; }
    const QString &spotMode() const { return m_spotMode; }
    void setSpotBandAndMode(const QString &band, const QString &mode);

    // The bearing to the focus call: exact, and in whole degrees as the log
    // stores it and the rotor turns. setBearing sets both.
    double bearing() const { return m_bearing; }
    qint16 bearingDegrees() const { return m_bearingDegrees; }
    void setBearing(double degrees);
    void setExactBearing(double degrees) { m_bearing = degrees; }
    void setBearingDegrees(qint16 degrees) { m_bearingDegrees = degrees; }

    // The call the Worked Before window lists ("::" lists nothing).
    const QString &workedBeforeCall() const { return m_workedBeforeCall; }
    void showWorkedBefore(const QString &call);
    bool workedBeforeOpen() const { return m_workedBeforeOpen; }
    void setWorkedBeforeOpen(bool open) { m_workedBeforeOpen = open; }
    // The operator picked a contact there: its call becomes the focus call
    // and the log window moves its grid to it.
    void pickWorkedBefore(qint64 contactId, const QString &call);
    // What the Worked Before window found; a value it did not find leaves
    // the one offered before.
    void offerStation(const QString &name, const QString &qth, std::optional<QString> email,
                      std::optional<bool> yl);
    WorkedBeforeStation takeStation();

signals:
    // The focus call changed.
    void changed(const QString &call);
    void contactInProgressChanged(bool inProgress);
    void handedOver(const QString &call, velorin::FocusHandOver from);
    void workedBeforeCallChanged(const QString &call);
    void workedBeforePicked(qint64 contactId);
    // The Worked Before window offered what it found of the station.
    void stationOffered();

private:
    // The settings table reads and writes the stored switch.
    friend struct FocusCallSettingFields;

    void copyValues(const FocusCallState &other);

    QString m_call;
    QString m_latest;
    QString m_spotBand;
    QString m_spotMode;
    double m_bearing = 0;
    qint16 m_bearingDegrees = 0;
    QString m_workedBeforeCall;
    bool m_workedBeforeOpen = false;
    bool m_contactInProgress = false;
    bool m_webPageFollows = false;
    WorkedBeforeStation m_station;
};

} // namespace velorin
