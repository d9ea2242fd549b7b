/*
 * Turns a mode text and a message number into the action for a stored message key. The number is
 * checked before the mode, so one outside the range gives OutOfRange whatever the mode, with
 * message left at 0 and no file path.
 */
#include "main/core/storedmessages.h"

#include <limits>

namespace velorin {

QString VoiceMessageFile(const QString &dataPath, qint32 message)
{
    return dataPath + QStringLiteral("/audio/F") + QString::number(message) +
           QStringLiteral(".mp3");
}

StoredMessageAction ChooseStoredMessageAction(const QString &mode, const QString &dataPath,
                                              qint32 message)
{
    StoredMessageAction action;
    // Compared while still 32 bits wide: cast first, 40000 would wrap to -25536 and look valid.
    if (message < std::numeric_limits<qint16>::min() ||
        message > std::numeric_limits<qint16>::max()) {
        action.kind = StoredMessageAction::Kind::OutOfRange;
        return action;
    }
    action.message = static_cast<qint16>(message);
    const QString lower = mode.toLower();
    // A substring match, so CW-R counts too, while USB and LSB must match whole.
    if (lower.contains(QLatin1String("cw"))) {
        action.kind = StoredMessageAction::Kind::SendCw;
    } else if (lower.isEmpty() || lower == QLatin1String("usb") || lower == QLatin1String("lsb")) {
        action.kind = StoredMessageAction::Kind::PlayVoice;
        action.voiceFile = VoiceMessageFile(dataPath, message);
    }
    return action;
}

} // namespace velorin
