#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TavrixProxy;

namespace velorin::radio::config {

// What the radio configuration asks of the radio server: the rig catalogue
// and the keying, relay and set-up calls. A window without a server gets
// empty answers and its calls go nowhere.
class ConfigServer
{
public:
    virtual ~ConfigServer() = default;

    // Catalogue.
    virtual QStringList manufacturers() = 0; // 1..n, in catalogue order
    virtual QStringList models(int manufacturer) = 0;
    virtual int arrayPos(int manufacturer, const QString &model) = 0;
    virtual QString rigData(int pos, int column) = 0;
    struct SerialDefaults
    {
        QString baud, parity, bits, stop;
    };
    virtual SerialDefaults defaults(int pos) = 0;
    virtual int currentRigNumber() = 0;
    // Whether the server's current model has a second receiver.
    virtual bool rigHasDualRx() = 0;
    virtual QString defaultAddress(const QString &model) = 0;
    virtual QStringList parallelPorts() = 0;
    // The rotor types of the server's rotor table, in its order (empty when
    // the server does not answer).
    virtual QStringList rotorModels() = 0;

    // Calls whose answers are not used.
    virtual void setCWKeyer(int keyer) = 0;
    virtual void cwSame(bool same) = 0;
    virtual void cwSerialInit(const QString &port, const QString &baud, const QString &parity,
                              int stopBits) = 0;
    virtual void cwParallelInit(const QString &port) = 0;
    virtual void setCWLine(const QString &line) = 0;
    virtual void setCWWinKeyer(const QString &text) = 0;
    virtual void sendCW(const QString &text) = 0;
    virtual void keyDown() = 0;
    virtual void keyUp() = 0;
    virtual void controlParallelInit(const QString &port) = 0;
    virtual void setBandRelay(const QString &band, int device) = 0;
    virtual void setPassiveCWPitch(int pitch) = 0;
    virtual void setSignalMeterOn(bool on) = 0;
    virtual void setBWChoices(const QString &choices) = 0;
    virtual void setCWSideband(const QString &sideband) = 0;

    // The connection test of the express set-up.
    virtual void rigComm(bool on) = 0;
    virtual void setPort(const QString &portNo, const QString &portParams) = 0;
    virtual void setRigHandshaking(const QString &dtrRts) = 0;
    virtual void setRigAddress(int address) = 0;
    virtual void rigInit(int manufacturer, const QString &model) = 0;
};

// The radio server on the bus; a null proxy answers empty.
std::unique_ptr<ConfigServer> MakeTavrixConfigServer(TavrixProxy *proxy);

} // namespace velorin::radio::config
