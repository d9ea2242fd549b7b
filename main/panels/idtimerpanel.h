#pragma once

#include "main/panels/idcountdown.h"
#include "main/panels/panelcalls.h"

#include <QWidget>

class QCheckBox;
class QLCDNumber;
class QPushButton;
class QTimer;

namespace velorin::panels {

// The "IDENTIFY NOW!" reminder; a click on it restarts the countdown.
class IdReminderPopup : public QWidget
{
    Q_OBJECT

public:
    explicit IdReminderPopup(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The ID Timer side panel: a 9:30 countdown to the next station
// identification, with a flashing display, a pop-up and a tone at its end.
class IdTimerPanel : public QWidget
{
    Q_OBJECT

public:
    explicit IdTimerPanel(PanelCalls host, QWidget *parent = nullptr);

    void startStop();
    void tick(); // the 500 ms timer
    QString display() const { return m_display; }
    int digitColor() const { return m_countdown.digitColor(); }
    QPushButton *button() const { return m_button; }
    QCheckBox *flashBox() const { return m_flash; }
    QCheckBox *popupBox() const { return m_popupBox; }
    QCheckBox *toneBox() const { return m_tone; }
    QTimer *timer() const { return m_timer; }
    IdReminderPopup *popup() const { return m_popup; }

private:
    void show(const QString &text);

    PanelCalls m_host;
    IdCountdown m_countdown;
    QString m_display;
    QLCDNumber *m_digits = nullptr;
    QPushButton *m_button = nullptr;
    QCheckBox *m_flash = nullptr;
    QCheckBox *m_popupBox = nullptr;
    QCheckBox *m_tone = nullptr;
    QTimer *m_timer = nullptr;
    IdReminderPopup *m_popup = nullptr;
};

} // namespace velorin::panels
