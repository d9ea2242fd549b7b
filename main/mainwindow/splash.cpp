/*
 * Builds and paints the start-up splash window. The constructor settles the size, position,
 * version text and picture once, and paintEvent then only draws those stored members, so repaints
 * touch no files. The picture is tried folder by folder, with a drawn one as last resort, so there
 * is something to paint even without image files.
 */
#include "main/mainwindow/splash.h"

#include "data/splashpicture.h"
#include "platform/filecase.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace velorin {

QString ProgramVersionText(const QString &applicationVersion)
{
    const QStringList parts = applicationVersion.split(QLatin1Char('.'));
    QStringList numbers;
    // Fields past the third are dropped and a field that is not a number becomes 0: "5.04.x.9"
    // gives "Version 5.4.0".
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
    // Centring reads the window's width and height, so the fixed size has to be set first.
    gsCenterWindow(this);
    m_version = ProgramVersionText(QCoreApplication::applicationVersion());
    // The data folder's picture; before a first start has copied it there,
    // the one shipped beside the program.
    for (const QString &folder : {dataPath, QCoreApplication::applicationDirPath()}) {
        // QDir takes an empty path as the current directory, which would search an unrelated
        // folder.
        if (folder.isEmpty())
            continue;
        const QString file =
            platform::FindPathAnyCase(QDir(folder).filePath(QStringLiteral("Bmps/splash4.jpg")));
        // A file that is found but does not load leaves the picture null, and the next folder gets
        // its turn.
        if (!file.isEmpty() && m_picture.load(file))
            break;
    }
    if (m_picture.isNull())
        m_picture = QPixmap::fromImage(DrawSplashPicture());
}

void frmSplash1::gsCenterWindow(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    // The screen's own origin is added so that the window stays on its monitor. On a 1920 × 1080
    // screen at 0,0 the splash lands at 660,390.
    window->move(s.x() + s.width() / 2 - window->width() / 2,
                 s.y() + s.height() / 2 - window->height() / 2);
}

void frmSplash1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing into the whole rect scales a picture of another size to the window.
    p.drawPixmap(rect(), m_picture);
    QFont f = font();
    f.setPixelSize(18);
    p.setFont(f);
    p.setPen(QColor(64, 64, 64));
    // The y value is the text's baseline, so the letters stand above 250.
    p.drawText(180, 250, m_version);
}

} // namespace velorin
