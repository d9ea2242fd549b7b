/*
 * Asks a timed yes-or-no question, with one base dialog that owns the countdown and two derived
 * dialogs that decide what an answer means. The buttons call the yes or no hook before they close
 * the dialog, so its effect is in place when the finished signal goes out. Each timer step runs
 * through tick(), which moves the bar, then locks the buttons, and in the end calls the time-out
 * hook and rejects. Dialog17 answers through signals; Dialog18 writes into two flags held by
 * reference, which must outlive it.
 */
#include "main/radio/config/notresponding.h"

#include "main/core/widgets/activationwatch.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin::radio::config {

NotRespondingPrompt::NotRespondingPrompt(const QString &question, const QString &announcement,
                                         QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Velorin"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(question, this);
    label->setObjectName(QStringLiteral("Label1"));
    m_announcement = new QLabel(announcement, this);
    m_announcement->setObjectName(QStringLiteral("Label2"));
    m_announcement->hide();
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_yes = new QPushButton(QStringLiteral("Yes"), this);
    m_yes->setObjectName(QStringLiteral("OKButton"));
    m_yes->setDefault(true);
    m_no = new QPushButton(QStringLiteral("No"), this);
    m_no->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    layout->addWidget(label);
    layout->addWidget(m_announcement);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    connect(m_yes, &QPushButton::clicked, this, [this] {
        yes();
        accept();
    });
    connect(m_no, &QPushButton::clicked, this, [this] {
        no();
        reject();
    });
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &NotRespondingPrompt::tick);
    m_timer->start();
}

void NotRespondingPrompt::tick()
{
    ++m_ticks;
    // Reached on tick 151, about 15.1 seconds after the start. The timer stops before the hook
    // runs, so no later tick can run it a second time.
    if (m_ticks > 150) {
        m_timer->stop();
        timedOut();
        reject();
        return;
    }
    if (m_ticks <= 99)
        m_bar->setValue(m_ticks);
    // Tick 101 is the first to pass. Setting m_announced makes this a one-time step and turns
    // givenUp() true, which blocks Escape and the title bar until tick 151.
    if (m_ticks > 100 && !m_announced) {
        m_announced = true;
        m_announcement->show();
        m_yes->setEnabled(false);
        m_no->setEnabled(false);
    }
}

void NotRespondingPrompt::keyPressEvent(QKeyEvent *event)
{
    if (givenUp() && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NotRespondingPrompt::closeEvent(QCloseEvent *event)
{
    // The program's own closing still closes it.
    if (givenUp() && event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

Dialog17::Dialog17(QWidget *parent)
    : NotRespondingPrompt(QStringLiteral("Rig is not responding, keep trying?"),
                          QStringLiteral("Rig has been set to None."), parent)
{
    setObjectName(QStringLiteral("Dialog17"));
    // Spoken each time the prompt becomes the active window again.
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &Dialog17::speak);
}

void Dialog17::yes() {}

void Dialog17::no()
{
    emit selectNoRadio();
}

void Dialog17::timedOut()
{
    // Running out of time counts as an answer of No here, so the same signal goes out.
    no();
}

QString RotorQuestion(const QString &message)
{
    // Takes out every full stop, not only the last: "Stalled. Check it." becomes "Stalled Check
    // it, keep trying?".
    QString text = message;
    text.remove(QLatin1Char('.'));
    return text + QStringLiteral(", keep trying?");
}

Dialog18::Dialog18(const QString &rotorMessage, bool &rotorError, bool &retrySuspended,
                   QWidget *parent)
    : NotRespondingPrompt(RotorQuestion(rotorMessage),
                          QStringLiteral("Rotor connection has been disabled."), parent),
      m_rotorError(rotorError), m_retrySuspended(retrySuspended)
{
    setObjectName(QStringLiteral("Dialog18"));
}

void Dialog18::yes()
{
    m_rotorError = false;
}

void Dialog18::no()
{
    m_rotorError = true;
}

// Leaves m_rotorError as it was; only the buttons write that flag.
void Dialog18::timedOut()
{
    m_retrySuspended = true;
}

} // namespace velorin::radio::config
