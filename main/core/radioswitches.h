#pragma once

#include "main/core/assignchanged.h"

#include <QObject>

namespace velorin {

// The operator's radio switches on the command bars: mode tracking, the
// direction of split offsets, and a voice keyer message started from the
// bars. The radio commands set them; the bars and the live site read them.
class RadioSwitches : public QObject
{
    Q_OBJECT

public:
    explicit RadioSwitches(QObject *parent = nullptr) : QObject(parent) {}

    // The band plan's mode is not set while the operator tracks the mode.
    bool modeTracking() const { return m_modeTracking; }
    void setModeTracking(bool on)
    {
        if (AssignChanged(m_modeTracking, on))
            emit modeTrackingChanged(on);
    }

    // Split offsets go below the receive frequency.
    bool splitDown() const { return m_splitDown; }
    void setSplitDown(bool down)
    {
        if (AssignChanged(m_splitDown, down))
            emit splitDownChanged(down);
    }

    // The message playing was started from the bars: it keys the transmitter.
    bool voiceKeyerActive() const { return m_voiceKeyerActive; }
    void setVoiceKeyerActive(bool active)
    {
        if (AssignChanged(m_voiceKeyerActive, active))
            emit voiceKeyerActiveChanged(active);
    }

signals:
    void modeTrackingChanged(bool on);
    void splitDownChanged(bool down);
    void voiceKeyerActiveChanged(bool active);

private:
    bool m_modeTracking = false;
    bool m_splitDown = false;
    bool m_voiceKeyerActive = false;
};

} // namespace velorin
