#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace velorin {

// The antennas and rotor of the current band, shared with the map, the rotor
// keys and the spot manager: the band key the antenna table is read with,
// the receive and transmit antennas found for it, the rotor that turns them
// and the state of the four rotor ports. The radio sets them up on each new
// band; the map and the spot manager turn the rotor and note the heading.
class AntennaRotorState
{
public:
    // The antenna table's band ("75M" for upper 80 m).
    const QString &antennaBand() const { return m_antennaBand; }
    void setAntennaBand(const QString &band) { m_antennaBand = band; }

    const QString &rxAntennaDescription() const { return m_rxDescription; }
    const QString &txAntennaDescription() const { return m_txDescription; }
    // The rotor that turns the band's antenna (1 to 4), 0 for none.
    qint16 rotorNumber() const { return m_rotorNumber; }
    // Degrees the antenna points off its rotor's heading.
    qint16 antennaOffset() const { return m_antennaOffset; }
    qint16 rotorStopBearing() const { return m_rotorStopBearing; }

    // A new band: no antenna and no rotor until the table names them.
    void clearBand()
    {
        m_rotorNumber = 0;
        m_rotorStopBearing = 0;
        m_rxDescription.clear();
        m_txDescription.clear();
    }
    // The band's antenna, turned by `rotor` (0: none) at `offset`.
    void useRxAntenna(qint16 rotor, qint16 offset, const QString &description)
    {
        useRotor(rotor, offset);
        m_rxDescription = description;
    }
    void useTxAntenna(qint16 rotor, qint16 offset, const QString &description)
    {
        useRotor(rotor, offset);
        m_txDescription = description;
    }
    void setTxAntennaDescription(const QString &description) { m_txDescription = description; }
    void setRotorStopBearing(qint16 bearing) { m_rotorStopBearing = bearing; }
    // The band's rotor is let go (a port conflict, a new radio set-up).
    void dropRotor() { m_rotorNumber = 0; }

    // The radio server's code of the rotor turned now, 0 for none.
    qint16 currentRotorCode() const { return m_currentRotorCode; }
    void setCurrentRotorCode(qint16 code) { m_currentRotorCode = code; }
    // Rotor `index` (0 to 3) opened with `code` (0: it failed), which is
    // the one turned now.
    void rotorOpened(std::size_t index, qint16 code)
    {
        m_currentRotorCode = code;
        m_rotorCodes[index] = code;
        m_rotorReady[index] = code != 0;
    }
    qint16 rotorCode(std::size_t index) const { return m_rotorCodes[index]; }
    bool rotorReady(std::size_t index) const { return m_rotorReady[index]; }
    const std::array<bool, 4> &rotorsReady() const { return m_rotorReady; }
    // Every rotor port opens again on its next use.
    void forgetRotorPorts() { m_rotorReady.fill(false); }

    // The serial port of the rotor, "none" for none.
    const QString &rotorPort() const { return m_rotorPort; }
    void setRotorPort(const QString &port) { m_rotorPort = port; }

    // "pRotorEnabled": a rotor can be turned.
    bool rotorEnabled() const { return m_rotorEnabled; }
    void enableRotor(bool on) { m_rotorEnabled = on; }

    // "RotorTarget": the heading last sent to a rotor.
    qint16 rotorTarget() const { return m_rotorTarget; }
    void aimRotor(qint16 heading) { m_rotorTarget = heading; }

    // A heading the rotor reported on set-up, plus 720, for the map to show;
    // 0 when none waits.
    qint16 pendingMapBearing() const { return m_pendingMapBearing; }
    void askMapBearing(qint16 bearingPlus720) { m_pendingMapBearing = bearingPlus720; }
    void clearMapBearing() { m_pendingMapBearing = 0; }

private:
    void useRotor(qint16 rotor, qint16 offset)
    {
        m_rotorNumber = rotor;
        m_antennaOffset = offset;
    }

    QString m_antennaBand;
    QString m_rxDescription;
    QString m_txDescription;
    qint16 m_rotorNumber = 0;
    qint16 m_antennaOffset = 0;
    qint16 m_currentRotorCode = 0;
    std::array<bool, 4> m_rotorReady{};
    std::array<qint16, 4> m_rotorCodes{};
    qint16 m_rotorStopBearing = 0;
    qint16 m_pendingMapBearing = 0;
    QString m_rotorPort = QStringLiteral("none");
    bool m_rotorEnabled = false;
    qint16 m_rotorTarget = 0;
};

} // namespace velorin
