/*
 * Shows the clip recorder's input levels and recorded seconds in three bars. The constructor
 * builds the bars and starts a timer, and each tick takes one reading from the RecorderReader and
 * turns it into bar values, with LevelPercent scaling the levels.
 */
#include "main/website/recordermeter.h"

#include "main/website/dialogcontrols.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace velorin::website {

// The result is not limited here: 16384 gives 50 and 4096 gives 12.5, hence 12, but a level above
// 32768 gives more than 100.
int LevelPercent(int level)
{
    // nearbyint rounds a half to the even neighbour in the default mode.
    return int(std::nearbyint(level * 100.0 / 32768.0));
}

vlRecorder::vlRecorder(std::unique_ptr<RecorderReader> reader, QWidget *parent)
    : QWidget(parent), m_reader(std::move(reader))
{
    Q_ASSERT(m_reader);
    setObjectName(QStringLiteral("vlRecorder"));
    setWindowTitle(QStringLiteral("Recorder"));
    auto bar = [this](const char *name, int maximum) {
        QProgressBar *b = EmptyBar(this, name, maximum);
        b->setTextVisible(false);
        return b;
    };
    m_left = bar("akProgressBar1", 100);
    m_right = bar("akProgressBar2", 100);
    // The maximum of 30 belongs with the scale labels 0, 15 and 30 below and with the limit in
    // tick; they have to change together.
    m_buffer = bar("akProgressBar3", 30);
    auto *level = new QGroupBox(QStringLiteral("Record Level"), this);
    auto *levelLayout = new QVBoxLayout(level);
    levelLayout->addWidget(m_left);
    levelLayout->addWidget(m_right);
    auto *buffer = new QGroupBox(QStringLiteral("Record Buffer"), this);
    auto *bufferLayout = new QGridLayout(buffer);
    bufferLayout->addWidget(m_buffer, 0, 0, 1, 3);
    bufferLayout->addWidget(new QLabel(QStringLiteral("0"), buffer), 1, 0, Qt::AlignLeft);
    bufferLayout->addWidget(new QLabel(QStringLiteral("15"), buffer), 1, 1, Qt::AlignCenter);
    bufferLayout->addWidget(new QLabel(QStringLiteral("30"), buffer), 1, 2, Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(level);
    layout->addWidget(buffer);
    m_timer = Named<QTimer>(this, "Timer1");
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &vlRecorder::tick);
    m_timer->start();
}

void vlRecorder::tick()
{
    const RecorderReading r = m_reader->read();
    if (!r.recording) {
        m_left->setValue(0);
        m_right->setValue(0);
        m_buffer->setValue(0);
        return;
    }
    // QProgressBar ignores a value outside its range and would keep showing the old one, so values
    // are limited first: 45 seconds show as a full bar of 30.
    m_left->setValue(qMin(100, LevelPercent(r.left)));
    m_right->setValue(qMin(100, LevelPercent(r.right)));
    m_buffer->setValue(qBound(0, r.seconds, 30));
}

} // namespace velorin::website
