#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace velorin {

// One voice that speaks one text at a time and says when it starts and
// ends. An engine error ends the text (finished follows).
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void say(const QString &text) = 0;
    // Ends the text being spoken; when one was running, finished is
    // emitted before stop returns.
    virtual void stop() = 0;

signals:
    void started();
    void finished();
};

// The desktop's text-to-speech; nothing when no engine answers.
std::unique_ptr<SpeechEngine> CreateSystemSpeechEngine(QObject *parent = nullptr);

} // namespace velorin
