#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QPointer>

class QAudioSource;

namespace velorin::recorder {

// A sound card's input as the recorders take it: 16-bit mono PCM, read
// from a capture of one or two interleaved channels. It keeps the left and
// right peaks (full scale 32768) of what it last handed out, so the level
// meters show each channel; a mono card gives one level for both.
class CardInput : public QIODevice
{
    Q_OBJECT
public:
    // `capture` yields the card's frames. With `source`, the capture is that
    // audio source's device: the source stops before the device goes, and
    // deleting this input deletes both.
    CardInput(QIODevice *capture, int channels, QObject *parent, QAudioSource *source = nullptr);
    ~CardInput() override;

    int channels() const { return m_channels; }
    // The card's record level in percent: false when the card keeps a level
    // other than the one asked for. A capture without an audio source has
    // no level of its own and takes any.
    bool setLevel(int percent);
    int leftPeak() const { return m_left; }
    int rightPeak() const { return m_right; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 max) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QAudioSource *m_source;
    QPointer<QIODevice> m_capture;
    int m_channels;
    QByteArray m_rest; // a frame cut by the last read
    int m_left = 0, m_right = 0;
};

} // namespace velorin::recorder
