#pragma once

// The audio inputs as a test sets them; unset, there are none and nothing
// opens.
#include "main/website/pagerecorder.h"
#include "testsupport/fakehooks.h"

#include <QIODevice>
#include <functional>

namespace velorin::website::tests {

struct TestSoundCards final : SoundCards
{
    struct
    {
        std::function<QList<AudioInput>()> soundCards;
        std::function<QIODevice *(int input, QObject *owner, QString *error)> openSoundCard;
    } on;
    QList<AudioInput> soundCards() override
    {
        return velorin::testing::AnswerOr(QList<AudioInput>{}, on.soundCards);
    }
    QIODevice *openSoundCard(int input, QObject *owner, QString *error) override
    {
        return velorin::testing::AnswerOr<QIODevice *>(nullptr, on.openSoundCard, input, owner,
                                                       error);
    }
};

} // namespace velorin::website::tests
