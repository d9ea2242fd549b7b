#pragma once

#include <QString>
#include <memory>

namespace velorin::radio {

// Why a server object could not be created: an error number above 0, the
// failing party and a description, as the error box shows them.
struct ConnectorFailure
{
    qint32 number = 0;
    QString source;
    QString description;
};

// The error box of a failed creation ("Error <n> <source> <description>
// (<server>)"). With `hideSplash`
// an active splash window is hidden first so the box is not covered.
void ShowConnectorError(const QString &serverName, const ConnectorFailure &failure,
                        bool hideSplash);
QString connectorErrorText(const QString &serverName, const ConnectorFailure &failure);

// One shared server object per process for every connector of a kind: the
// first connector creates it, later ones reuse it, and the last one to go
// releases it. A failed creation is shown and retried by the next connector.
// Traits gives the server type, its name in the error box, whether the box
// hides the splash window, and `create`.
template <typename Traits> class SharedServerConnector
{
public:
    using Server = typename Traits::Server;

    SharedServerConnector()
    {
        if (!s_server) {
            ConnectorFailure failure;
            s_server = Traits::create(failure);
            if (!s_server && failure.number > 0) {
                ShowConnectorError(Traits::serverName(), failure, Traits::hidesSplash);
                m_failureNumber = failure.number;
            }
        }
        ++s_count;
    }

    ~SharedServerConnector()
    {
        if (--s_count == 0)
            s_server.reset();
    }

    SharedServerConnector(const SharedServerConnector &) = delete;
    SharedServerConnector &operator=(const SharedServerConnector &) = delete;

    // A new reference to the shared server; empty when it was never created.
    std::shared_ptr<Server> server() const { return s_server; }

    // The error number this connector's creation showed; 0 when none.
    qint32 failureNumber() const { return m_failureNumber; }

    static qint32 connectorCount() { return s_count; }
    static std::shared_ptr<Server> sharedServer() { return s_server; }

private:
    // Class-wide by design: every connector of the kind shares them.
    static inline std::shared_ptr<Server> s_server;
    static inline qint32 s_count = 0;
    qint32 m_failureNumber = 0;
};

} // namespace velorin::radio
