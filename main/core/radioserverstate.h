#pragma once

#include <QObject>

namespace velorin {

// The radio server as the other windows see it: whether it polls the radio
// (a long job holding the port pauses it) and the S-meter readings it last
// sent, as the phone link, the outside programs and the station web site
// take them. The radio control writes the readings; the readers read them
// here when they show or pass one on.
class RadioServerState : public QObject
{
    Q_OBJECT

public:
    explicit RadioServerState(QObject *parent = nullptr);
    ~RadioServerState() override;

    // The server polls the radio; the main tick hands it on.
    bool pollingOn() const { return m_pollingOn; }
    void setPollingOn(bool on) { m_pollingOn = on; }

    // The latest raw reading the phone link scaled; Program Settings'
    // calibration reads it.
    qint16 phoneMeter() const { return m_phoneMeter; }
    void setPhoneMeter(qint16 raw) { m_phoneMeter = raw; }
    // The latest raw reading for the outside programs, and the one sent
    // with the station web site's S-meter data.
    qint16 externalMeter() const { return m_externalMeter; }
    void setExternalMeter(qint16 raw) { m_externalMeter = raw; }
    qint16 webMeter() const { return m_webMeter; }
    void setWebMeter(qint16 raw) { m_webMeter = raw; }

private:
    bool m_pollingOn = true;
    qint16 m_phoneMeter = 0;
    qint16 m_externalMeter = 0;
    qint16 m_webMeter = 0;
};

} // namespace velorin
