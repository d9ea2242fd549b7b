#pragma once

#include <QByteArray>
#include <QIODevice>
#include <cstring>

namespace velorin::testing {

// A sound card's input as the recorders read it: what the test pushes is
// there to read, announced by readyRead.
class PcmSource : public QIODevice
{
public:
    explicit PcmSource(QObject *parent) : QIODevice(parent) { open(QIODevice::ReadOnly); }
    void push(const QByteArray &pcm)
    {
        m_pending += pcm;
        emit readyRead();
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return m_pending.size() + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = qMin<qint64>(max, m_pending.size());
        std::memcpy(data, m_pending.constData(), size_t(n));
        m_pending.remove(0, n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pending;
};

} // namespace velorin::testing
