#pragma once

#include <QStringList>

#include "main/mainwindow/speech/speechengine.h"

namespace velorin::testing {

// Records what it is asked to say; the test ends each text by hand.
class FakeSpeechEngine : public SpeechEngine
{
public:
    using SpeechEngine::SpeechEngine;
    void say(const QString &text) override
    {
        spoken.append(text);
        speaking = true;
        emit started();
    }
    void stop() override
    {
        ++stops;
        if (speaking)
            end();
    }
    void end()
    {
        speaking = false;
        emit finished();
    }
    QStringList spoken;
    bool speaking = false;
    int stops = 0;
};

} // namespace velorin::testing
