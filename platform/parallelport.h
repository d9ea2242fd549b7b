#pragma once

#include <QHash>
#include <QString>
#include <memory>

namespace velorin::platform {

// "LPT1" .. "LPT9" (colon optional, any letter case) name /dev/parport0 ..
// /dev/parport8; a /dev/parportN path names itself. Empty for anything else.
QString parallelDevicePath(const QString &name);

// Writes a parallel port's data register.
class ParallelDriver
{
public:
    virtual ~ParallelDriver() = default;
    // False when the device cannot be opened, claimed or written.
    virtual bool writeData(const QString &device, quint8 value) = 0;
};

// Linux ppdev: each device is opened and claimed once and kept until the
// driver goes; a port that fails is tried again on the next write.
class PpdevDriver : public ParallelDriver
{
public:
    PpdevDriver() = default;
    ~PpdevDriver() override;
    PpdevDriver(const PpdevDriver &) = delete;
    PpdevDriver &operator=(const PpdevDriver &) = delete;
    bool writeData(const QString &device, quint8 value) override;

private:
    QHash<QString, int> m_fds;
};

// The data registers with one shadow byte per port: each owner changes only
// its own lines, so a band decoder and the key lines can share one port.
class ParallelPorts
{
public:
    explicit ParallelPorts(std::unique_ptr<ParallelDriver> driver = {});

    // Replaces the lines in `mask` with those of `bits` on the port that
    // `name` names (see parallelDevicePath); false when the name names no
    // port or the write failed. The shadow keeps the wanted byte either way.
    bool writeBits(const QString &name, quint8 mask, quint8 bits);
    quint8 shadow(const QString &name) const;
    void setDriver(std::unique_ptr<ParallelDriver> driver);

private:
    std::unique_ptr<ParallelDriver> m_driver;
    QHash<QString, quint8> m_shadow;
};

} // namespace velorin::platform
