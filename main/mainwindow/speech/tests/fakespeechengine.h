#pragma once

#include <QStringList>

#include "main/mainwindow/speech/speechengine.h"

namespace velorin::testing {

// Records what it is asked to say; the test ends each text by hand. Like
// the desktop's speech service, it drops a text with nothing to say without
// a start or an end.
class FakeSpeechEngine : public SpeechEngine
{
public:
    using SpeechEngine::SpeechEngine;
    void say(const QString &text) override
    {
        spoken.append(text);
        if (text.trimmed().isEmpty())
            return;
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
