#pragma once

#include <QWidget>

class QLabel;
class QTimer;
class QMdiArea;

namespace velorin {

struct Globals;

// "HH:MM:SS" from the main tick's "HHMM" text and the clock's seconds.
QString UtcClockText(const QString &utcTimeText, int seconds);

// The "UTC Time" window: a digital clock whose digits grow with the window.
// The same widget serves inside the main window and as its outside twin.
class UtcClockWindow : public QWidget
{
    Q_OBJECT

public:
    explicit UtcClockWindow(const Globals &g, QWidget *parent = nullptr);

    // Position and size from ClockLeft/Top/Width/Height (twips).
    void restorePlacement();
    void savePlacement() const;
    QString timeText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void tick();
    void fitFont();

    const Globals &m_g;
    QTimer *m_timer1 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
};

// Opens the clock as a child of the main window, or as a window of its own
// when "MoveOutside" holds "|107|".
UtcClockWindow *OpenUtcClock(const Globals &g, QMdiArea *mdi, QWidget *mainWindow);

} // namespace velorin
