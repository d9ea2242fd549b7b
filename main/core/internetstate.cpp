#include "main/core/internetstate.h"

namespace velorin {

namespace {

// Stores `value` and tells it when it differs from what was held.
template <typename T, typename Signal>
void Change(InternetState &state, T &held, T value, Signal signal)
{
    if (held == value)
        return;
    held = value;
    emit(state.*signal)(value);
}

} // namespace

InternetState::InternetState(QObject *parent) : QObject(parent) {}

InternetState::~InternetState() = default;

void InternetState::setOnline(bool online)
{
    Change(*this, m_online, online, &InternetState::onlineChanged);
    setOffline(!online);
}

void InternetState::setOffline(bool offline)
{
    Change(*this, m_offline, offline, &InternetState::offlineChanged);
}

void InternetState::setLiveStatus(qint16 code)
{
    Change(*this, m_liveStatus, code, &InternetState::liveStatusChanged);
}

void InternetState::setVoipRegistered(bool registered)
{
    Change(*this, m_voipRegistered, registered, &InternetState::voipRegisteredChanged);
}

void InternetState::setVoipConnected(bool connected)
{
    Change(*this, m_voipConnected, connected, &InternetState::voipConnectedChanged);
}

} // namespace velorin
