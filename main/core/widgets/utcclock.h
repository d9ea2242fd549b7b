#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace velorin {

struct Globals;

// "HH:MM:SS" from the main tick's "HHMM" text and the clock's seconds.
QString UtcClockText(const QString &utcTimeText, int seconds);

// The "UTC Time" window: a digital clock whose digits grow with the window.
// The same widget serves inside the main window and as its outside twin;
// the main window's opener places it and keeps its place.
class UtcClockWindow : public QWidget
{
    Q_OBJECT

public:
    explicit UtcClockWindow(const Globals &g, QWidget *parent = nullptr);

    QString timeText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void tick();
    void fitFont();

    const Globals &m_g;
    QTimer *m_timer1 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
};

} // namespace velorin
