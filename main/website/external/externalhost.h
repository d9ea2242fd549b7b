#pragma once

#include "main/website/external/external.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QTimer;

namespace velorin {
struct Globals;
}

namespace velorin::external {

// Keeps the program's External objects: its own one at /External and up
// to `MaxObjectsPerCaller` per outside program (a process, whatever number
// of bus connections it opens; `MaxObjects` in all) made through the
// factory at /ExternalFactory, each ended when its connection leaves the
// bus. One 500 ms tick sends them the S-meter while a program listens.
// Spot lines and deletion notices go through the objects outside programs
// hold; "alive" while any lives.
class ExternalHost : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorvane.Velorin.ExternalFactory")

public:
    ExternalHost(Globals &g, std::shared_ptr<ExternalPorts> ports, QTimer *timerForExt,
                 QObject *parent = nullptr);
    ~ExternalHost() override;

    // Puts the objects on the bus; false when it has none.
    bool publish(QDBusConnection bus);
    External *own() const { return m_own; }
    static constexpr int MaxObjectsPerCaller = 4;
    static constexpr int MaxObjects = 32;

    // A new object for a program in this process (tests) or on the bus;
    // none when that program (`holder`: its process, else its connection)
    // already holds the most it may, or all programs together do.
    External *create(const QString &busOwner = {}, const QString &holder = {});
    int heldBy(const QString &holder) const;
    void release(External *object);
    int heldCount() const;
    // Hands cluster lines to the oldest object a program holds, else to the
    // program's own one.
    void passSpotLines(const QString &lines);

public slots:
    // The caller's own object; it ends when the caller leaves the bus. The
    // answer follows once the bus has said which process calls.
    QDBusObjectPath Create();
    // Ends an object the caller made.
    bool Release(const QDBusObjectPath &path);

private:
    void updateAlive();
    // The S-meter tick runs while a program holds an object or has called.
    void followListeners();
    QString pathOf(const External *object) const;
    // Says the object's closing event on the bus and takes it off.
    void closeOnBus(External *object, const QString &path);

    Globals &m_g;
    std::shared_ptr<ExternalPorts> m_ports;
    QTimer *m_timerForExt;
    QTimer *m_run;
    External *m_own = nullptr;
    struct Held
    {
        QPointer<External> object;
        QString owner;
        QString holder;
        QString path;
    };
    QList<Held> m_held;
    int m_next = 1;
    std::optional<QDBusConnection> m_bus;
};

} // namespace velorin::external
