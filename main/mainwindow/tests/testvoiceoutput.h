#pragma once

#include "main/mainwindow/mainwindow.h"

#include <functional>
#include <memory>

namespace velorin::testing {

// The voice keyer's sound as a test hears it; an unset one plays nothing.
struct TestVoiceOutput final : VoiceOutput
{
    struct
    {
        std::function<void(const QString &file)> voicePlay;
        std::function<void()> voiceStop;
    } on;
    void voicePlay(const QString &file) override
    {
        if (on.voicePlay)
            on.voicePlay(file);
    }
    void voiceStop() override
    {
        if (on.voiceStop)
            on.voiceStop();
    }
};

// The test output put in place of a window's player.
inline TestVoiceOutput &UseTestVoiceOutput(MDIForm1 &w)
{
    auto output = std::make_unique<TestVoiceOutput>();
    TestVoiceOutput &made = *output;
    w.setVoiceOutput(std::move(output));
    return made;
}

} // namespace velorin::testing
