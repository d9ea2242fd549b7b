// The baseline of the idle benchmark: the least a Qt widget program pays for
// what the program's windows must do at rest. One 800x600 window, an opaque
// 80x20 face drawing the time once a second, and a 500 ms timer whose turn
// repaints the face when the second has changed, as the program's tick
// repaints its clock: the baseline wakes as often as the program. With
// "entry", also a text box holding the focus, whose caret blinks as the log
// window's focused box does.
#include <QApplication>
#include <QDateTime>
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
    }

    // Called at each beat of the window's tick: the time is read and written
    // out only when its second has changed, as the least a clock can do.
    void beat()
    {
        const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
        if (second == m_second)
            return;
        m_second = second;
        m_shown = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_shown);
    }

private:
    qint64 m_second = -1;
    QString m_shown;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    auto *face = new Face(&window);
    if (app.arguments().contains(QStringLiteral("entry"))) {
        auto *entry = new QLineEdit(&window);
        entry->setGeometry(10, 40, 120, 24);
        entry->setFocus();
    }
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, face, &Face::beat);
    tick.start(500);
    window.show();
    return app.exec();
}
