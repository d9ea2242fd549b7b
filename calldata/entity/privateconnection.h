#pragma once

#include <QSqlDatabase>
#include <QString>

namespace velorin::calldata {

// A SQLite connection that one object keeps for itself under a name of its
// own; it is closed and removed with the object.
class PrivateConnection
{
public:
    PrivateConnection() = default;
    ~PrivateConnection();
    PrivateConnection(const PrivateConnection &) = delete;
    PrivateConnection &operator=(const PrivateConnection &) = delete;

    // Opens `path` as connection "pellum-<kind>-<owner's address>" with the
    // driver's connect options; false when it cannot be opened.
    bool open(const char *kind, const void *owner, const QString &path, const QString &options);
    bool isOpen() const { return m_open; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
};

} // namespace velorin::calldata
