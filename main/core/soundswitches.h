#pragma once

namespace velorin {

// Whether the program may speak and play sounds: the speech engine came up
// at the start ("SpeechAvailable"), and the operator's No Audio switch
// ("NoAudio", a setting the settings table fills) silences speech, clips and
// alert sounds alike. Readers ask when they are about to make a sound.
class SoundSwitches
{
public:
    bool speechAvailable() const { return m_speechAvailable; }
    void setSpeechAvailable(bool available) { m_speechAvailable = available; }

    bool noAudio() const { return m_noAudio; }
    void setNoAudio(bool silent) { m_noAudio = silent; }
    // The operator's toggle; returns the new state.
    bool toggleNoAudio()
    {
        m_noAudio = !m_noAudio;
        return m_noAudio;
    }

private:
    // The settings table fills the stored switch without telling anyone.
    friend struct SoundSettingFields;

    bool m_speechAvailable = false;
    bool m_noAudio = false;
};

} // namespace velorin
