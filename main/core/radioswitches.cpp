/*
 * Changes the three radio switches and announces each change: a setter given the value already
 * held returns silently, otherwise it stores first and then emits, so a slot that reads back sees
 * the new value.
 */
#include "main/core/radioswitches.h"

namespace velorin {

RadioSwitches::RadioSwitches(QObject *parent) : QObject(parent) {}

RadioSwitches::~RadioSwitches() = default;

void RadioSwitches::setModeTracking(bool on)
{
    if (on == m_modeTracking)
        return;
    m_modeTracking = on;
    emit modeTrackingChanged(on);
}

void RadioSwitches::setSplitDown(bool down)
{
    if (down == m_splitDown)
        return;
    m_splitDown = down;
    emit splitDownChanged(down);
}

void RadioSwitches::setVoiceKeyerActive(bool active)
{
    if (active == m_voiceKeyerActive)
        return;
    m_voiceKeyerActive = active;
    emit voiceKeyerActiveChanged(active);
}

} // namespace velorin
