#pragma once

#include <QByteArray>
#include <QIODevice>
#include <atomic>
#include <memory>

#include "rigserver/keying/waveloop.h"

namespace tavrix::keying {

// The looped tone samples while the gate is open, silence while it is shut;
// the loop keeps its phase so an element starts without a click.
class GatedLoopSource : public QIODevice
{
public:
    explicit GatedLoopSource(QByteArray samples, int bytesPerFrame);

    void setGate(bool open) { m_open = open; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_samples;
    int m_frame;
    qint64 m_position = 0;
    std::atomic<bool> m_open{false};
};

// The sidetone's sound output: opened for a CW run and kept open, gated per
// element, so no element waits for the sound system to start.
class GatedTonePlayer
{
public:
    GatedTonePlayer();
    ~GatedTonePlayer();

    // False when the image is no wave file or no output takes its format.
    bool open(const QByteArray &image);
    bool isOpen() const { return m_output.isPlaying(); }
    void setGate(bool on);
    void close();

private:
    WaveOutput<GatedLoopSource> m_output;
};

} // namespace tavrix::keying
