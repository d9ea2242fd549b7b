#include "main/mainwindow/splash.h"

#include "platform/filecase.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace velorin {

QString ProgramVersionText(const QString &applicationVersion)
{
    const QStringList parts = applicationVersion.split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << QString::number(i < parts.size() ? parts[i].trimmed().toInt() : 0);
    return QStringLiteral("Version ") + numbers.join(QLatin1Char('.'));
}

frmSplash1::frmSplash1(const QString &dataPath, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash1"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(600, 300);
    gsCenterWindow(this);
    m_version = ProgramVersionText(QCoreApplication::applicationVersion());
    if (!dataPath.isEmpty()) {
        const QString file =
            platform::FindPathAnyCase(QDir(dataPath).filePath(QStringLiteral("Bmps/splash4.jpg")));
        if (!file.isEmpty())
            m_picture.load(file);
    }
}

void frmSplash1::gsCenterWindow(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    window->move(s.x() + s.width() / 2 - window->width() / 2,
                 s.y() + s.height() / 2 - window->height() / 2);
}

void frmSplash1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_picture.isNull()) {
        p.drawPixmap(rect(), m_picture);
    } else {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(32, 70, 120));
        g.setColorAt(1, QColor(12, 28, 52));
        p.setBrush(g);
        p.setPen(QPen(QColor(192, 192, 192), 2));
        p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 18, 18);
        QFont title = font();
        title.setPointSize(40);
        title.setBold(true);
        p.setFont(title);
        p.setPen(QColor(235, 240, 248));
        p.drawText(QRect(0, 60, width(), 90), Qt::AlignCenter, QStringLiteral("Velorin"));
        QFont sub = font();
        sub.setPointSize(13);
        p.setFont(sub);
        p.setPen(QColor(192, 192, 192));
        p.drawText(QRect(0, 150, width(), 30), Qt::AlignCenter,
                   QStringLiteral("Amateur radio station suite"));
    }
    QFont f = font();
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(m_picture.isNull() ? QColor(192, 192, 192) : QColor(64, 64, 64));
    p.drawText(180, 250, m_version);
}

} // namespace velorin
