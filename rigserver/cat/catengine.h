#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace tavrix {

namespace cat {
class CatHost;
}

// The CAT engine behind the members: transports' init sequences, the poll,
// the reply parsers and the command builders of every family. The server
// object calls it; the base class answers as a rig that takes no commands.
// It reaches the server only through what the server offers it (cathost.h).
class CatEngine
{
public:
    explicit CatEngine(cat::CatHost &server) : m_server(server) {}
    virtual ~CatEngine() = default;

    // Family start-up commands after the port opened; the result of fInitRig.
    virtual qint32 initRig(int family) { return 0; }
    // Command builders.
    virtual qint16 setFreq(qint32 frequency) { return 0; }
    virtual void getFreq() {}
    virtual void setMode(const QString &mode) {}
    virtual QVariant setSplitFreq(qint32 frequency, bool onlyFrequency) { return {}; }
    virtual QVariant endSplitFreq() { return 0; }
    virtual qint16 setPTT(bool transmit) { return 1; }
    virtual qint16 setEDSP(qint16 bandwidth, const QString &mode) { return 0; }
    // Writes bytes (one character per byte) to the rig; the count written.
    virtual qint32 writeRigCommand(const QString &command, const QString &label) { return 0; }
    // Drops the pending job and the reply buffers.
    virtual void resetRigJob() {}
    // The poll and meter ticks of the hidden window's timers.
    virtual void pollTick() {}
    virtual void meterTick() {}

    // Members of the interface whose work lies in the engine.
    virtual qint16 SetBandwidth(const QString &bw) { return 0; }
    virtual qint16 SetBandwidthB(const QString &bw) { return 0; }
    virtual void GetSignalLevel() {}
    virtual qint16 SetSignalMeterOn(bool meterOn) { return 0; }
    virtual qint16 SetBWChoices(const QString &choices) { return 0; }
    virtual qint16 SetNoRigTimeout(bool bypass) { return 0; }
    virtual qint16 SetBWDefaults(const QString &defaults) { return 0; }
    virtual qint16 SetRigRefreshFactor(const QString &factor) { return 0; }
    virtual qint16 SetRigHold(bool off) { return 0; }
    virtual qint32 InitRadioSocket(qint32 port, const QString &address) { return 0; }
    // Whether the network radio's socket has reported its connection.
    virtual bool rigSocketConnected() const { return false; }
    virtual qint32 SendRadioCommand(const QString &command) { return 0; }

    // CW text the radio sends itself ("KY" commands); whether any waits.
    virtual bool queueCATCW(const QString &text) { return false; }
    // Drops the queued CW text; with `clearRadio` the radio's own buffer is
    // emptied too and nothing else reaches the radio for a second.
    virtual void stopCATCW(bool clearRadio) {}
    // Drops the queued CW text without a word to the radio (it is going
    // away); a run under way ends with CWDone.
    virtual void dropCATCW() {}
    // CW text is still queued for the radio.
    virtual bool catCWWaiting() { return false; }
    // Drops the last character of the queued CW text not yet sent.
    virtual void takeBackCATCW() {}
    // The current radio keys CW from text sent to it (its own keyer).
    virtual bool keysCWByCommand() { return false; }

protected:
    cat::CatHost &server() { return m_server; }

private:
    cat::CatHost &m_server;
};

// The engine the server object runs with.
std::unique_ptr<CatEngine> makeCatEngine(cat::CatHost &server);

} // namespace tavrix
