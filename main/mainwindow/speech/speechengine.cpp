#include "main/mainwindow/speech/speechengine.h"

#include <QTextToSpeech>
#include <utility>

namespace velorin {

namespace {

class QtSpeechEngine : public SpeechEngine
{
public:
    QtSpeechEngine(QTextToSpeech *tts, QObject *parent) : SpeechEngine(parent), m_tts(tts)
    {
        m_tts->setParent(this);
        connect(m_tts, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) {
            if (s == QTextToSpeech::Speaking) {
                m_speaking = true;
                emit started();
                return;
            }
            // Ready after Speaking is the end; Error ends the text as well.
            if (m_speaking && (s == QTextToSpeech::Ready || s == QTextToSpeech::Error)) {
                m_speaking = false;
                emit finished();
            }
        });
    }

    void say(const QString &text) override
    {
        if (m_tts->state() == QTextToSpeech::Error) {
            // Nothing will be spoken: end the text so the queue moves on.
            QMetaObject::invokeMethod(this, &SpeechEngine::finished, Qt::QueuedConnection);
            return;
        }
        m_tts->say(text);
    }

    void stop() override
    {
        const bool wasSpeaking = std::exchange(m_speaking, false);
        m_tts->stop();
        // After the service's own report of the stop, so that the next
        // text's start is not taken for the end of this one.
        if (wasSpeaking)
            QMetaObject::invokeMethod(this, &SpeechEngine::finished, Qt::QueuedConnection);
    }

private:
    QTextToSpeech *m_tts;
    bool m_speaking = false;
};

} // namespace

std::unique_ptr<SpeechEngine> CreateSystemSpeechEngine(QObject *parent)
{
    if (QTextToSpeech::availableEngines().isEmpty())
        return nullptr;
    auto *tts = new QTextToSpeech();
    if (tts->state() == QTextToSpeech::Error) {
        delete tts;
        return nullptr;
    }
    return std::make_unique<QtSpeechEngine>(tts, parent);
}

} // namespace velorin
