#pragma once

#include <QObject>

namespace velorin {

// What the Morse keyboard is told when the station settings change under
// it: the texts of its message keys.
class MorseKeyboardNotices : public QObject
{
    Q_OBJECT

public:
    explicit MorseKeyboardNotices(QObject *parent = nullptr);
    ~MorseKeyboardNotices() override;

    void tellMessagesChanged() { emit messagesChanged(); }

signals:
    // The CW messages were saved: the keys' captions and tool tips follow.
    void messagesChanged();
};

} // namespace velorin
