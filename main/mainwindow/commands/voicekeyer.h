#pragma once

#include <QObject>

namespace velorin {

struct Globals;
class CommandBars;

// The voice keyer's transmitter key. A message started from the bars keys
// the transmitter when the player starts it and lets go when the player
// ends or is stopped (Esc, the stop command, closing), whether or not the
// bars are refreshed meanwhile.
class VoiceKeyerPtt : public QObject
{
    Q_OBJECT

public:
    explicit VoiceKeyerPtt(Globals &g, QObject *parent = nullptr);

    // The player started (true) or ended a message.
    void playbackChanged(bool playing);
    bool keyed() const { return m_keyed; }

    // Unchecks the keyer's buttons once the message is over.
    CommandBars *bars = nullptr;

signals:
    // Keys (true) or lets go of the transmitter.
    void setPTT(bool transmit);

private:
    Globals &m_g;
    bool m_keyed = false; // PTT was raised here for the voice keyer
};

} // namespace velorin
