/*
 * Runs the countdown panel and the reminder window that can appear when it ends. The button calls
 * startStop, which flips m_countdown and starts or stops the 500 ms timer to match. Each timeout
 * then calls tick, which advances the countdown, raises the ticked alerts at zero and passes the
 * text on. Both routes hand their text to show, so digits and colour are updated together. A click
 * on the reminder goes back through startStop.
 */
#include "main/panels/idtimerpanel.h"

#include "main/core/widgets/namedchild.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLCDNumber>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin::panels {

// Qt::Tool makes this a window of its own, though the parent still owns and deletes it.
IdReminderPopup::IdReminderPopup(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("PopupControl10"));
    setFixedSize(190, 80);
}

void IdReminderPopup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor(255, 255, 0));
    p.setBrush(QColor(255, 50, 50));
    // The one-pixel outline adds a pixel to the width and the height, so 189 by 79 fills the 190
    // by 80 window.
    p.drawRect(0, 0, 189, 79);
    p.setBrush(QColor(200, 70, 70));
    p.drawRect(5, 25, 180, 50);
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 35, 175, 25), Qt::AlignHCenter | Qt::TextWordWrap,
               QStringLiteral("Click here to restart the 10 minute ID Timer."));
    p.drawText(QRect(5, 0, 185, 25), Qt::AlignCenter, QStringLiteral("IDENTIFY NOW!"));
}

void IdReminderPopup::mousePressEvent(QMouseEvent *event)
{
    // The title and the text are the clickable items, for the left button.
    if (event->button() != Qt::LeftButton)
        return;
    // These are the rectangles paintEvent draws the texts in; change both places together.
    if (QRect(5, 0, 185, 25).contains(event->pos()) ||
        QRect(10, 35, 175, 25).contains(event->pos()))
        emit clicked();
}

IdTimerPanel::IdTimerPanel(PanelCalls host, QWidget *parent)
    : QWidget(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("dxPanelTimer"));
    m_popup = new IdReminderPopup(this);
    connect(m_popup, &IdReminderPopup::clicked, this, [this] {
        // With the countdown running, the first call stops it and the second starts it afresh from
        // 9:30.
        startStop();
        startStop();
        m_popup->hide();
    });
    auto *layout = new QVBoxLayout(this);
    if (QPushButton *close = MakeCloseButton(this, m_host))
        layout->addWidget(close, 0, Qt::AlignRight);
    auto *band = NamedChild<QWidget>("Shape1", this);
    auto *inBand = new QVBoxLayout(band);
    m_digits = new QLCDNumber(5, band);
    m_digits->setObjectName(QStringLiteral("DigitBox1"));
    m_digits->setSegmentStyle(QLCDNumber::Flat);
    m_digits->setMinimumHeight(48);
    m_button = NamedChild<QPushButton>("PushButton1", "Start", band);
    inBand->addWidget(m_digits);
    inBand->addWidget(m_button);
    layout->addWidget(band);
    auto *group = NamedChild<QGroupBox>("GroupBox1", "When Timer Ends", this);
    auto *boxes = new QVBoxLayout(group);
    m_flash = NamedChild<QCheckBox>("CheckBox1", "Flash display", group);
    m_popupBox = NamedChild<QCheckBox>("CheckBox2", "Popup", group);
    m_tone = NamedChild<QCheckBox>("CheckBox3", "Tone alert", group);
    boxes->addWidget(m_flash);
    boxes->addWidget(m_popupBox);
    boxes->addWidget(m_tone);
    layout->addWidget(group);
    layout->addStretch();
    connect(m_button, &QPushButton::clicked, this, &IdTimerPanel::startStop);
    // The clicked signal reports user clicks only, so a setChecked from code would not reach the
    // countdown.
    connect(m_flash, &QCheckBox::clicked, this, [this](bool on) { m_countdown.setFlash(on); });
    m_timer = new QTimer(this);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &IdTimerPanel::tick);
    // Until the first start the display only says "9:30": the timer waits.
    show(QStringLiteral("9:30"));
}

void IdTimerPanel::show(const QString &text)
{
    m_display = text;
    // An overrun of 100 minutes and more needs a sixth digit; fewer would
    // drop the leading ones.
    if (text.size() > m_digits->digitCount())
        m_digits->setDigitCount(int(text.size()));
    m_digits->display(text);
    QPalette p = m_digits->palette();
    // The normal colour comes from the panel's palette, since the digits' own may already be red
    // from the warning.
    p.setColor(QPalette::WindowText, m_countdown.digitColor() == 2
                                         ? QColor(220, 0, 0)
                                         : palette().color(QPalette::WindowText));
    m_digits->setPalette(p);
}

void IdTimerPanel::startStop()
{
    const QString text = m_countdown.startStop();
    if (m_countdown.running())
        m_timer->start();
    else
        m_timer->stop();
    m_digits->setVisible(true);
    m_button->setText(m_countdown.running() ? QStringLiteral("Stop") : QStringLiteral("Start"));
    show(text);
    // Sent on stops as well as starts, so a restart from the reminder sends it twice.
    if (m_host.sendFlash)
        m_host.sendFlash();
}

void IdTimerPanel::tick()
{
    const IdCountdown::Tick t = m_countdown.tick();
    if (t.ended) {
        if (m_popupBox->isChecked()) {
            // The this-> is needed: a bare screen would name the variable being declared.
            const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
            // right() and bottom() are the last pixels inside the area: with 1920 by 1040 at the
            // origin the popup lands at 1719, 949.
            if (screen.isValid())
                m_popup->move(screen.right() - m_popup->width() - 10,
                              screen.bottom() - m_popup->height() - 10);
            m_popup->show();
        }
        if (m_tone->isChecked() && m_host.alertTone)
            m_host.alertTone();
    }
    show(t.display);
}

} // namespace velorin::panels
