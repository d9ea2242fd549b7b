#include "main/radio/config/configserver.h"

#include "tavrixproxy.h"

namespace velorin::radio::config {

namespace {

// Answers of the catalogue are read at once: the server answers from memory.
template <typename T> T answer(QDBusPendingReply<T> reply, T fallback = {})
{
    reply.waitForFinished();
    return reply.isValid() ? reply.value() : fallback;
}

class TavrixConfigServer final : public ConfigServer
{
public:
    explicit TavrixConfigServer(TavrixProxy *p) : m(p) {}

    QStringList manufacturers() override
    {
        QStringList names;
        if (!m)
            return names;
        const int n = answer<qint16>(m->GetNumberOfManufacturers());
        for (int i = 1; i <= n; ++i)
            names << answer<QString>(m->GetRigManufacturer(qint16(i)));
        return names;
    }
    QStringList models(int manufacturer) override
    {
        QStringList names;
        if (!m)
            return names;
        const int n = answer<qint16>(m->GetRigNumberModels(qint16(manufacturer)));
        for (int i = 1; i <= n; ++i)
            names << answer<QString>(m->GetRigModel(qint16(manufacturer), qint16(i)));
        return names;
    }
    int arrayPos(int manufacturer, const QString &model) override
    {
        return m ? answer<qint16>(m->GetRigArrayPosBeforeInit(qint16(manufacturer), model)) : 0;
    }
    QString rigData(int pos, int column) override
    {
        return m ? answer<QString>(m->GetRigData(qint16(pos), qint16(column))) : QString();
    }
    SerialDefaults defaults(int pos) override
    {
        if (!m || pos <= 0)
            return {};
        const auto p = qint16(pos);
        return {answer<QString>(m->GetRigDefaultBaud(p)),
                answer<QString>(m->GetRigDefaultParity(p)),
                answer<QString>(m->GetRigDefaultBits(p)), answer<QString>(m->GetRigDefaultStop(p))};
    }
    QString defaultAddress(const QString &model) override
    {
        return m ? answer<QString>(m->GetRigDefaultAddress(model)) : QString();
    }
    int currentRigNumber() override { return m ? answer<qint16>(m->GetRigNumber()) : 0; }
    QStringList parallelPorts() override
    {
        QStringList names;
        for (int i = 0; m && i <= 9; ++i) {
            const QString name = answer<QString>(m->ListParallelPorts(qint16(i)));
            if (!name.isEmpty())
                names << name;
        }
        return names;
    }
    QStringList rotorModels() override
    {
        QStringList names;
        const int n = m ? answer<qint16>(m->GetRotorSize()) : 0;
        for (int i = 1; i <= n; ++i)
            names << answer<QString>(m->GetRotorName(qint16(i)));
        names.removeAll(QString());
        return names;
    }

    void setCWKeyer(int keyer) override
    {
        call([&] { m->SetCWKeyer(keyer); });
    }
    void cwSame(bool same) override
    {
        call([&] { m->CWSame(same); });
    }
    void cwSerialInit(const QString &port, const QString &baud, const QString &parity,
                      int stopBits) override
    {
        call([&] { m->CWSerialInit(port, baud, parity, qint16(stopBits)); });
    }
    void cwParallelInit(const QString &port) override
    {
        call([&] { m->CWParallelInit(port); });
    }
    void setCWLine(const QString &line) override
    {
        call([&] { m->SetCWLine(line); });
    }
    void setCWWinKeyer(const QString &text) override
    {
        call([&] { m->SetCWWinKeyer(text); });
    }
    void sendCW(const QString &text) override
    {
        call([&] { m->SendCW(text, 0); });
    }
    void keyDown() override
    {
        call([&] { m->KeyDown(); });
    }
    void keyUp() override
    {
        call([&] { m->KeyUp(); });
    }
    void controlParallelInit(const QString &port) override
    {
        call([&] { m->ControlParallelInit(port); });
    }
    void setBandRelay(const QString &band, int device) override
    {
        call([&] { m->SetBandRelay(band, qint16(device)); });
    }
    void setPassiveCWPitch(int pitch) override
    {
        call([&] { m->SetPassiveCWPitch(qint16(pitch)); });
    }
    void setSignalMeterOn(bool on) override
    {
        call([&] { m->SetSignalMeterOn(on); });
    }
    void setBWChoices(const QString &choices) override
    {
        call([&] { m->SetBWChoices(choices); });
    }
    void setCWSideband(const QString &sideband) override
    {
        call([&] { m->SetCWSideband(sideband); });
    }
    void rigComm(bool on) override
    {
        call([&] { m->RigComm(on); });
    }
    void setPort(const QString &portNo, const QString &portParams) override
    {
        call([&] {
            m->setPortNo(portNo);
            m->setPortParams(portParams);
        });
    }
    void setRigHandshaking(const QString &dtrRts) override
    {
        call([&] { m->SetRigHandshaking(dtrRts); });
    }
    void setRigAddress(int address) override
    {
        call([&] { m->SetRigAddress(qint16(address)); });
    }
    void rigInit(int manufacturer, const QString &model) override
    {
        call([&] { m->RigInit(qint16(manufacturer), model); });
    }

private:
    template <typename F> void call(F f)
    {
        if (m)
            f();
    }
    TavrixProxy *m;
};

} // namespace

std::unique_ptr<ConfigServer> MakeTavrixConfigServer(TavrixProxy *proxy)
{
    return std::make_unique<TavrixConfigServer>(proxy);
}

} // namespace velorin::radio::config
