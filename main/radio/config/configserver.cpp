/*
 * Gives a configuration window its data about radios and passes the window's settings on to the
 * server over D-Bus. The catalogue is requested once at construction and decoded at the first
 * lookup, after which most questions are answered from local tables. Settings go straight to a
 * proxy with its own short time-out. Without a proxy, lookups give empty, zero or false values and
 * settings do nothing.
 */
#include "main/radio/config/configserver.h"

#include "tavrixproxy.h"

#include <QHash>

namespace velorin::radio::config {

namespace {

// A configuration window waits at most this long for the server.
constexpr int ServerTimeoutMs = 3000;

// Single answers are read at once, with the short time-out of the window's
// own proxy; no event loop runs while they are waited for.
template <typename T> T answer(QDBusPendingReply<T> reply, T fallback = {})
{
    // Blocks until the answer or the time-out. An error, a time-out or an answer of another type
    // all give `fallback`, so callers cannot tell them from a genuine empty or zero value.
    reply.waitForFinished();
    return reply.isValid() ? reply.value() : fallback;
}

// The rig catalogue as one answer of the server, asked for as the window is
// made and taken when first needed.
class RigCatalogue
{
public:
    // Sends the request without waiting, so the server can work while the window is built and
    // read() waits only for what remains.
    explicit RigCatalogue(TavrixProxy *proxy)
    {
        if (proxy) {
            m_pending = proxy->GetRigCatalogue();
            m_asked = true;
        }
    }

    const RigCatalogue &read()
    {
        if (m_read)
            return *this;
        // Set before the wait, so a failed or late answer is not asked for again: the tables stay
        // empty and the window is held up at most once.
        m_read = true;
        if (!m_asked)
            return *this;
        QDBusPendingReply<QStringList> reply = m_pending;
        reply.waitForFinished();
        if (!reply.isValid())
            return *this;
        for (const QString &line : reply.value()) {
            // A line is a kind letter and tab-separated fields. "M", a maker and two models append
            // the maker to `makers` and the two models as one list to `models`, keeping both at
            // the same index. Lines of an unknown kind or with too few fields are skipped.
            const QStringList f = line.split(QLatin1Char('\t'));
            const QString kind = f.value(0);
            if (kind == QLatin1String("M") && f.size() >= 2) {
                makers << f[1];
                models << f.mid(2);
            } else if (kind == QLatin1String("R")) {
                // No minimum length is asked for: a row without cells still takes its place, or
                // the numbers of the rows after it would shift.
                rows << f.mid(1);
            } else if (kind == QLatin1String("P") && f.size() >= 4) {
                positions.insert({f[1].toInt(), f[2]}, f[3].toInt());
            } else if (kind == QLatin1String("A") && f.size() >= 3) {
                addresses.insert(f[1], f[2]);
            } else if (kind == QLatin1String("T") && f.size() >= 2) {
                rotors << f[1];
            } else if (kind == QLatin1String("L") && f.size() >= 2) {
                parallel << f[1];
            }
        }
        return *this;
    }

    QStringList makers;
    QList<QStringList> models; // by maker, from maker 1
    QList<QStringList> rows;   // by row, from row 1; cells from column 1
    QHash<std::pair<int, QString>, int> positions;
    QHash<QString, QString> addresses;
    QStringList rotors, parallel;

private:
    // A pending call cannot be made empty, so a completed one fills the place until the request is
    // sent; `m_asked` tells the two apart.
    QDBusPendingCall m_pending = QDBusPendingCall::fromCompletedCall(QDBusMessage());
    bool m_asked = false;
    bool m_read = false;
};

class TavrixConfigServer final : public ConfigServer
{
public:
    // The time-out applies to a whole proxy, so a second one is made for the same service and
    // path, and the caller's keeps its own setting. `p` is used only here and need not outlive
    // this object.
    explicit TavrixConfigServer(TavrixProxy *p)
        : m(p ? std::make_unique<TavrixProxy>(p->service(), p->path(), p->connection()) : nullptr)
    {
        // Has to come before the catalogue is made, because its constructor already sends a call
        // that should run under this time-out.
        if (m)
            m->setTimeout(ServerTimeoutMs);
        m_catalogue = std::make_unique<RigCatalogue>(m.get());
    }

    QStringList manufacturers() override { return m_catalogue->read().makers; }
    QStringList models(int manufacturer) override
    {
        // Makers count from 1 and the list from 0. Maker 0 or one past the end gives an empty list
        // through value().
        return m_catalogue->read().models.value(manufacturer - 1);
    }
    int arrayPos(int manufacturer, const QString &model) override
    {
        // 0 means not found, which fits rows numbered from 1.
        return m_catalogue->read().positions.value({manufacturer, model}, 0);
    }
    QString rigData(int pos, int column) override
    {
        // Both numbers count from 1: row 3, column 2 reads `rows[2][1]`. An unknown row or column
        // gives an empty text.
        return m_catalogue->read().rows.value(pos - 1).value(column - 1);
    }
    SerialDefaults defaults(int pos) override
    {
        if (pos <= 0)
            return {};
        // The cells are passed in the order of the fields of SerialDefaults, not of the columns,
        // so column 3 comes last.
        return {rigData(pos, 2), rigData(pos, 4), rigData(pos, 5), rigData(pos, 3)};
    }
    QString defaultAddress(const QString &model) override
    {
        const RigCatalogue &c = m_catalogue->read();
        const auto it = c.addresses.constFind(model);
        // A listed model with an empty address is answered as empty, without asking the server.
        if (it != c.addresses.cend())
            return *it;
        // A model the catalogue does not list: the server works it out.
        return m ? answer<QString>(m->GetRigDefaultAddress(model)) : QString();
    }
    int currentRigNumber() override { return m ? answer<qint16>(m->GetRigNumber()) : 0; }
    bool rigHasDualRx() override { return m && answer<bool>(m->GetRigHasDualRx()); }
    QStringList parallelPorts() override { return m_catalogue->read().parallel; }
    QStringList rotorModels() override
    {
        // Works on a copy, so dropping the empty names leaves the catalogue as it was read.
        QStringList names = m_catalogue->read().rotors;
        names.removeAll(QString());
        return names;
    }

    void setCWKeyer(int keyer) override
    {
        // Like the other settings, this drops any reply, so the window does not learn of a failed
        // call.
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
        // Both values go in one callable, so a single test for the proxy covers the pair, port
        // number first.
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
        // The proxy is given a 16-bit number here, so the address must fit that range to arrive
        // unchanged.
        call([&] { m->SetRigAddress(qint16(address)); });
    }
    void rigInit(int manufacturer, const QString &model) override
    {
        call([&] { m->RigInit(qint16(manufacturer), model); });
    }

private:
    // The one place that tests for the proxy. `f` runs before this returns, so the callers can
    // capture their arguments by reference.
    template <typename F> void call(F f)
    {
        if (m)
            f();
    }
    std::unique_ptr<TavrixProxy> m; // the window's own, with a short time-out
    // Made in the constructor's body rather than its initialiser list, so that the time-out is set
    // first.
    std::unique_ptr<RigCatalogue> m_catalogue;
};

} // namespace

// A null `proxy` is allowed and still gives a usable object, so callers need no separate case for
// a missing server.
std::unique_ptr<ConfigServer> MakeTavrixConfigServer(TavrixProxy *proxy)
{
    return std::make_unique<TavrixConfigServer>(proxy);
}

} // namespace velorin::radio::config
