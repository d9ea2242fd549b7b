/*
 * Holds the focus call and what goes with it, and signals changes of the call, the contact flag
 * and the Worked Before call. A chosen call is checked, noted as the latest, and becomes the focus
 * call only while no contact is being entered; setCall and pickWorkedBefore skip both the check
 * and the wait.
 */
#include "main/core/focuscallstate.h"

#include "main/core/assignchanged.h"
#include "main/core/fieldtext.h"
#include "main/core/wholenumber.h"

#include <utility>

namespace velorin {

FocusCallState::FocusCallState(QObject *parent) : QObject(parent) {}

// The base is built anew because a QObject cannot be copied; the copy has no parent and no
// connections.
FocusCallState::FocusCallState(const FocusCallState &other) : QObject()
{
    copyValues(other);
}

FocusCallState &FocusCallState::operator=(const FocusCallState &other)
{
    copyValues(other);
    return *this;
}

FocusCallState::~FocusCallState() = default;

// Emits nothing. A new member must be added here too, or copies would silently lose it.
void FocusCallState::copyValues(const FocusCallState &other)
{
    m_call = other.m_call;
    m_latest = other.m_latest;
    m_spotBand = other.m_spotBand;
    m_spotMode = other.m_spotMode;
    m_bearing = other.m_bearing;
    m_bearingDegrees = other.m_bearingDegrees;
    m_workedBeforeCall = other.m_workedBeforeCall;
    m_workedBeforeOpen = other.m_workedBeforeOpen;
    m_contactInProgress = other.m_contactInProgress;
    m_webPageFollows = other.m_webPageFollows;
    m_station = other.m_station;
}

void FocusCallState::choose(const QString &call)
{
    // A line break or an invisible format character is in no call: from a
    // peer it would reach every window and the log entry.
    if (call.isEmpty() || !IsFitFieldText(call))
        return;
    m_latest = call;
    if (!m_contactInProgress)
        setCall(call);
}

void FocusCallState::setContactInProgress(bool inProgress)
{
    // Ending an entry does not move the waiting call into m_call; current() just returns m_call
    // again.
    if (AssignChanged(m_contactInProgress, inProgress))
        emit contactInProgressChanged(m_contactInProgress);
}

void FocusCallState::setCall(const QString &call)
{
    if (AssignChanged(m_call, call))
        emit changed(m_call);
}

void FocusCallState::setSpotBandAndMode(const QString &band, const QString &mode)
{
    m_spotBand = band;
    m_spotMode = mode;
}

void FocusCallState::setBearing(double degrees)
{
    m_bearing = degrees;
    // The callsign control's answer is no whole heading yet: one that is no
    // number or beyond 16 bits turns no rotor to a made-up value.
    m_bearingDegrees = WholeNumberOf<qint16>(degrees).value_or(0);
}

void FocusCallState::showWorkedBefore(const QString &call)
{
    if (AssignChanged(m_workedBeforeCall, call))
        emit workedBeforeCallChanged(m_workedBeforeCall);
}

void FocusCallState::pickWorkedBefore(qint64 contactId, const QString &call)
{
    // The call is set first, so a listener to workedBeforePicked already finds the new focus call.
    setCall(call);
    emit workedBeforePicked(contactId);
}

void FocusCallState::offerStation(const QString &name, const QString &qth,
                                  std::optional<QString> email, std::optional<bool> yl)
{
    // Name and QTH are overwritten even when empty; e-mail and YL only when given.
    m_station.name = name;
    m_station.qth = qth;
    if (email)
        m_station.email = *email;
    if (yl)
        m_station.yl = *yl;
    emit stationOffered();
}

WorkedBeforeStation FocusCallState::takeStation()
{
    // Leaves an empty station behind, so a second take gets nothing.
    return std::exchange(m_station, WorkedBeforeStation{});
}

} // namespace velorin
