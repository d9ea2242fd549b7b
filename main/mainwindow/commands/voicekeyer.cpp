/*
 * Turns the player's start and end reports into PTT signals, with m_keyed remembering whether PTT
 * was raised here.
 */
#include "main/mainwindow/commands/voicekeyer.h"

#include "main/core/globals.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/commands/radiocommands.h"

#include <QAction>

namespace velorin {

VoiceKeyerPtt::VoiceKeyerPtt(Globals &g, QObject *parent) : QObject(parent), m_g(g) {}

void VoiceKeyerPtt::playbackChanged(bool playing)
{
    if (playing) {
        // Checking m_keyed keeps a repeated start report from raising PTT twice.
        if (m_g.Switches->voiceKeyerActive() && !m_keyed && !m_g.Recorder.keyerLabels().isEmpty()) {
            m_keyed = true;
            emit setPTT(true);
        }
        return;
    }
    m_g.Switches->setVoiceKeyerActive(false);
    // Playback that did not raise PTT ends without a signal.
    if (m_keyed) {
        m_keyed = false;
        emit setPTT(false);
    }
    if (bars)
        for (QAction *a : bars->allActions())
            if (VoiceKeyerKey(a->property("commandId").toInt()) || a->property("commandId") == 1164)
                a->setChecked(false);
}

} // namespace velorin
