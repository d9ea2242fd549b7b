#pragma once

#include <QObject>

namespace velorin {

// The station's keying speed: the Morse speed in words a minute, the element
// length the radio server keys with, and the intervals of the message keys
// (slow and fast) with the interval the first radio set-up fixed. The radio,
// the Morse window, the station settings and the outside links change it;
// a new speed is told with its value, on which the Morse window shows it.
//
// It sits in the program's Globals, which some code copies: a copy holds the
// same values and tells no one.
class KeyingSpeed : public QObject
{
    Q_OBJECT

public:
    explicit KeyingSpeed(QObject *parent = nullptr);
    KeyingSpeed(const KeyingSpeed &other);
    KeyingSpeed &operator=(const KeyingSpeed &other);
    ~KeyingSpeed() override;

    qint16 codeSpeed() const { return m_codeSpeed; }
    void setCodeSpeed(qint16 wpm);

    qint16 cwElementMs() const { return m_cwElementMs; }
    void setCwElementMs(qint16 ms) { m_cwElementMs = ms; }

    qint16 fKeyCodeSlowInterval() const { return m_slowInterval; }
    qint16 fKeyCodeFastInterval() const { return m_fastInterval; }
    void setMessageIntervals(qint16 fast, qint16 slow);
    void setSlowMessageInterval(qint16 slow) { m_slowInterval = slow; }

    // The interval the first set-up of a radio keys messages with: the slow
    // one at that time, kept for the rest of the run.
    qint16 fixSetUpCWInterval();

signals:
    void codeSpeedChanged(qint16 wpm);

private:
    // The settings table reads and writes the stored values.
    friend struct KeyingSpeedSettingFields;

    qint16 m_codeSpeed = 0;
    qint16 m_cwElementMs = 100;
    qint16 m_slowInterval = 0;
    qint16 m_fastInterval = 0;
    qint16 m_setUpInterval = 0;
};

} // namespace velorin
