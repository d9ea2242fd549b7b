#pragma once

#include <QString>
#include <QVariant>

#include "rigserver/cat/rigcaps.h"
#include "rigserver/cat/tavrixstate.h"

class QSerialPort;
class QTimer;

namespace tavrix::cat {

// The server object as the CAT engine sees it: the state they share, the rig
// port and the timers that drive it, the trace, the current model's entry,
// the reports through which what the engine learns reaches the client, the
// events it raises, and the two things it asks of the station links. The bus
// server object (host/) implements it, so the engine never includes it.
class CatHost
{
public:
    virtual TavrixState &state() = 0;
    virtual QSerialPort &rigPort() = 0;
    virtual QTimer &pollTimer() = 0;
    virtual QTimer &keypadTimer() = 0;
    virtual void WriteRigLog(const QString &text) = 0;
    // Whether the trace is written: the lines of every command and reply are
    // only worked out then.
    virtual bool traceOn() const = 0;
    // The settings file of the server (the text port's configuration).
    virtual QString settingsFile() const = 0;
    // The current catalogue row's entry; the empty entry while none is chosen.
    virtual const RigCaps &currentRig() const = 0;

    // Reports and requests that go through the server's own members.
    virtual void ReportFrequency(qint32 frequency) = 0;
    virtual void ReportSplitFrequency(qint32 frequency) = 0;
    virtual void ReportSplitState(qint16 value) = 0;
    virtual void ReportRigMode(const QString &mode) = 0;
    virtual void ReportRigFault(qint16 value) = 0;
    virtual void StartKWM380Entry(qint32 frequency) = 0;
    virtual void NotifySplitChange(const QVariant &state) = 0;
    // As the client's SetFreq.
    virtual void setFrequency(qint32 frequency) = 0;
    // Raises NewCWPitch with the pitch code of the state's CW pitch.
    virtual void reportCWPitch() = 0;

    // Events of the interface.
    virtual void raiseRigStatus(const QString &value) = 0;
    virtual void raiseRigStatusAfterInit(bool status) = 0;
    virtual void raiseRigChanged() = 0;
    virtual void raiseRigMode(const QString &mode) = 0;
    virtual void raiseRigFault(qint16 value) = 0;
    virtual void raiseRigSignalStrength(qint16 value) = 0;
    virtual void raiseCWCharacterSent(const QString &text) = 0;
    virtual void raiseNewCWBuffer(qint32 count) = 0;
    virtual void raiseCWDone() = 0;
    // The events raised while the radio's answers are read wait for the end
    // of the exchange and then reach the client together, one burst a poll.
    virtual void holdEvents() = 0;
    // Events go at once again; those raised in an unfinished exchange wait on.
    virtual void stopHoldingEvents() = 0;
    virtual void sendHeldEvents() = 0;

    // The software keyer is keying: the poll waits.
    virtual bool sendingSoftwareCW() = 0;
    // Each poll tick asks an open WinKeyer where its speed knob stands.
    virtual void askWinKeyerSpeedPot() = 0;
    // A whole byte to a parallel port's data register (the keypad radio).
    virtual bool writeParallelByte(const QString &port, quint8 value) = 0;

protected:
    ~CatHost() = default;
};

} // namespace tavrix::cat
