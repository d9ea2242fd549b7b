// The baseline of the idle benchmark: the least a Qt widget program pays for
// what the program's windows must do at rest. One 800x600 window, an opaque
// 80x20 face drawing the time once a second, and an empty 500 ms timer; with
// "entry", also a text box holding the focus, whose caret blinks as the log
// window's focused box does.
#include <QApplication>
#include <QLineEdit>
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
    if (app.arguments().contains(QStringLiteral("entry"))) {
        auto *entry = new QLineEdit(&window);
        entry->setGeometry(10, 40, 120, 24);
        entry->setFocus();
    }
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, [] {});
    idle.start(500);
    window.show();
    return app.exec();
}
