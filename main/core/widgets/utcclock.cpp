#include "main/core/widgets/utcclock.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingsstore.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTime>
#include <QTimer>

namespace velorin {

namespace {

const QString kSection = QStringLiteral("Settings");

int setting(const char *key, int def)
{
    bool ok = false;
    const int value =
        GetSettingValue(SettingsStore::applicationName(), kSection, QLatin1String(key), def)
            .toInt(&ok);
    return ok ? value : def;
}

void store(const char *key, int value)
{
    SaveSettingValue(SettingsStore::applicationName(), kSection, QLatin1String(key), value);
}

// The frame that is moved and sized: the MDI frame around a child.
QWidget *frameOf(const QWidget *w)
{
    QWidget *parent = w->parentWidget();
    return qobject_cast<QMdiSubWindow *>(parent) ? parent : const_cast<QWidget *>(w);
}

} // namespace

QString UtcClockText(const QString &utcTimeText, int seconds)
{
    const QString hhmm = (QStringLiteral("00") + utcTimeText).right(4);
    const QString ss = (QStringLiteral("00") + QString::number(seconds)).right(2);
    return hhmm.left(2) + QLatin1Char(':') + hhmm.right(2) + QLatin1Char(':') + ss;
}

UtcClockWindow::UtcClockWindow(const Globals &g, QWidget *parent) : QWidget(parent), m_g(g)
{
    setObjectName(QStringLiteral("frmUTC"));
    setWindowTitle(QStringLiteral("UTC Time"));
    setAttribute(Qt::WA_DeleteOnClose);

    m_label1 = new QLabel(QStringLiteral("12:00:00"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label2 = new QLabel(QStringLiteral("12:00:00"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    QFont font(QStringLiteral("Arial"));
    m_label1->setFont(font);
    m_label2->setFont(font);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &UtcClockWindow::tick);
    m_timer1->start();

    const QString text = UtcClockText(m_g.UtcTimeText, QTime::currentTime().second());
    m_label1->setText(text);
    m_label2->setText(text);
    m_label2->hide();
    m_label1->move(0, 0);
    m_label2->move(0, 0);
}

QString UtcClockWindow::timeText() const
{
    return m_label1->text();
}

void UtcClockWindow::restorePlacement()
{
    QWidget *frame = frameOf(this);
    frame->move(setting("ClockLeft", 1000) / TwipsPerPixel,
                setting("ClockTop", 1000) / TwipsPerPixel);
    frame->resize(std::max(1, setting("ClockWidth", 4000) / TwipsPerPixel),
                  std::max(1, setting("ClockHeight", 1000) / TwipsPerPixel));
}

void UtcClockWindow::savePlacement() const
{
    const QWidget *frame = frameOf(this);
    store("ClockLeft", frame->x() * TwipsPerPixel);
    store("ClockTop", frame->y() * TwipsPerPixel);
    store("ClockWidth", frame->width() * TwipsPerPixel);
    store("ClockHeight", frame->height() * TwipsPerPixel);
}

void UtcClockWindow::tick()
{
    const QString text = UtcClockText(m_g.UtcTimeText, QTime::currentTime().second());
    setUpdatesEnabled(false); // the digits change without flicker
    m_label1->setText(text);
    m_label1->adjustSize();
    setUpdatesEnabled(true);
}

void UtcClockWindow::fitFont()
{
    const int widthTwips = frameOf(this)->width() * TwipsPerPixel;
    QFont font = m_label1->font();
    font.setPointSizeF(std::max(1.0, (widthTwips + 500) / 100.0));
    m_label1->setFont(font);
    m_label1->adjustSize();
    const int labelTwips = m_label1->width() * TwipsPerPixel;
    const int room = widthTwips - 300;
    if (labelTwips > room && room > 0) {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * room / labelTwips));
        m_label1->setFont(font);
        m_label1->adjustSize();
    }
    m_label2->setFont(m_label1->font());
    m_label2->adjustSize();
}

void UtcClockWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFont();
}

void UtcClockWindow::closeEvent(QCloseEvent *event)
{
    savePlacement();
    QWidget::closeEvent(event);
}

UtcClockWindow *OpenUtcClock(const Globals &g, QMdiArea *mdi, QWidget *mainWindow)
{
    const bool outside =
        IsWindowOutside(g, static_cast<qint32>(OutsideWindowToken::UtcClock)) || !mdi;
    auto *clock = new UtcClockWindow(g, outside ? mainWindow : nullptr);
    if (outside) {
        clock->setWindowFlag(Qt::Window); // owned by the main window, not inside it
    } else {
        QMdiSubWindow *sub = mdi->addSubWindow(clock);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    clock->restorePlacement();
    clock->show();
    return clock;
}

} // namespace velorin
