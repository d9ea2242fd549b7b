#pragma once

#include <QWidget>
#include <memory>

class QProgressBar;
class QTimer;

namespace velorin::website {

// The clip recorder as the meter reads it.
struct RecorderReading
{
    bool recording = false;
    int left = 0, right = 0; // input levels, full scale 32768
    int seconds = 0;         // counted since the recorder last started
};

// Where the meter reads the clip recorder.
class RecorderReader
{
public:
    virtual ~RecorderReader() = default;
    virtual RecorderReading read() = 0;
};

// A level in percent: level x 100 / 32768, rounded to the nearest whole
// number, a half to the even neighbour.
int LevelPercent(int level);

// "Recorder": the clip recorder's input levels and seconds recorded, read
// every 200 ms while it is open; it changes nothing.
class vlRecorder : public QWidget
{
    Q_OBJECT
public:
    explicit vlRecorder(std::unique_ptr<RecorderReader> reader, QWidget *parent = nullptr);

    QTimer *Timer1() const { return m_timer; }
    void tick();

private:
    const std::unique_ptr<RecorderReader> m_reader;
    QProgressBar *m_left, *m_right, *m_buffer;
    QTimer *m_timer;
};

} // namespace velorin::website
