#include "main/mainwindow/commands/voicekeyer.h"

#include "main/core/globals.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/commands/radiocommands.h"

#include <QAction>

namespace velorin {

VoiceKeyerPtt::VoiceKeyerPtt(Globals &g, std::function<void(bool)> setPTT, QObject *parent)
    : QObject(parent), m_g(g), m_setPTT(std::move(setPTT))
{}

void VoiceKeyerPtt::playbackChanged(bool playing)
{
    if (playing) {
        if (m_g.bVoiceKeyerActive && !m_keyed && !m_g.VoiceKeyerLabels.isEmpty()) {
            m_keyed = true;
            if (m_setPTT)
                m_setPTT(true);
        }
        return;
    }
    m_g.bVoiceKeyerActive = false;
    if (m_keyed) {
        m_keyed = false;
        if (m_setPTT)
            m_setPTT(false);
    }
    if (bars)
        for (QAction *a : bars->allActions())
            if (VoiceKeyerKey(a->property("commandId").toInt()) || a->property("commandId") == 1164)
                a->setChecked(false);
}

} // namespace velorin
