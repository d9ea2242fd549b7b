#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QKeyEvent;
class QCloseEvent;

namespace velorin::radio::config {

// A timed question whether to keep trying a device that stopped answering:
// after 100 ticks of 100 ms it announces that it gives up and disables its
// buttons, after 150 it does its time-out action and closes.
class NotRespondingPrompt : public QDialog
{
    Q_OBJECT

public:
    void tick();
    int ticks() const { return m_ticks; }
    QTimer *timer() const { return m_timer; }

protected:
    NotRespondingPrompt(const QString &question, const QString &announcement, QWidget *parent);
    virtual void yes() = 0;
    virtual void no() = 0;
    virtual void timedOut() = 0;
    // Once the prompt has announced that it gives up, the operator's
    // Escape and the title bar's close button wait for its time-out.
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool givenUp() const { return m_announced && m_ticks <= 150; }
    qint16 m_ticks = 0;
    bool m_announced = false;
    QLabel *m_announcement = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_yes = nullptr, *m_no = nullptr;
    QTimer *m_timer = nullptr;
};

// The radio prompt: No and the time-out leave no radio current.
class Dialog17 : public NotRespondingPrompt
{
    Q_OBJECT

public:
    explicit Dialog17(QWidget *parent = nullptr);

Q_SIGNALS:
    // No or the time-out: no radio is to be current.
    void selectNoRadio();
    // The prompt became the active window again: its question is to be spoken.
    void speak();

protected:
    void yes() override;
    void no() override;
    void timedOut() override;
};

// The rotor prompt; `rotorError` is the main window's flag, `retrySuspended`
// the flag that stops the radio set-up retries.
class Dialog18 : public NotRespondingPrompt
{
    Q_OBJECT

public:
    Dialog18(const QString &rotorMessage, bool &rotorError, bool &retrySuspended,
             QWidget *parent = nullptr);

protected:
    void yes() override;
    void no() override;
    void timedOut() override;

private:
    bool &m_rotorError;
    bool &m_retrySuspended;
};

// The rotor message as the prompt asks it.
QString RotorQuestion(const QString &message);

} // namespace velorin::radio::config
