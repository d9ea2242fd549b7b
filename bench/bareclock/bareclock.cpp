// The baseline of the idle benchmark: the least a Qt widget program pays for
// what the program's windows must do at rest. One 800x600 window, an opaque
// 80x20 face drawing the time once a second, and an empty 500 ms timer.
#include <QApplication>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWidget>

namespace {

class Face : public QWidget
{
public:
    explicit Face(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(10, 10, 80, 20);
        m_beat.setSingleShot(true);
        m_beat.setTimerType(Qt::PreciseTimer);
        connect(&m_beat, &QTimer::timeout, this, [this] {
            update();
            arm();
        });
        arm();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawText(rect(), Qt::AlignCenter,
                   QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    }

private:
    // Just after the next whole second, as a clock face beats.
    void arm() { m_beat.start(1000 - QTime::currentTime().msec() + 5); }

    QTimer m_beat;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    new Face(&window);
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [] {});
    idle.start(500);
    window.show();
    return app.exec();
}
