/*
 * Keeps the open modem window and its active flag; a setter ignores an unchanged value and stores
 * a new one before it signals, so slots read the new state.
 */
#include "main/core/digitalmodestate.h"

namespace velorin {

DigitalModeState::DigitalModeState(QObject *parent) : QObject(parent) {}

DigitalModeState::~DigitalModeState() = default;

void DigitalModeState::setOpenWindow(qint16 window)
{
    if (window == m_openWindow)
        return;
    m_openWindow = window;
    emit openWindowChanged(window);
}

void DigitalModeState::setWindowActive(bool active)
{
    if (active == m_windowActive)
        return;
    m_windowActive = active;
    emit windowActiveChanged(active);
}

} // namespace velorin
