#pragma once

#include <QString>

namespace velorin {

// What a stored message key does in the current mode: CW modes send the
// stored CW text, USB, LSB and no mode play the recorded voice file, other
// modes do nothing.
struct StoredMessageAction
{
    enum class Kind { None, SendCw, PlayVoice, OutOfRange };
    Kind kind = Kind::None;
    qint16 message = 0;
    QString voiceFile; // with PlayVoice
};

StoredMessageAction ChooseStoredMessageAction(const QString &mode, const QString &dataPath,
                                              qint32 message);

// The recorded voice file of a message: audio/F<n>.mp3 in the data folder.
QString VoiceMessageFile(const QString &dataPath, qint32 message);

} // namespace velorin
