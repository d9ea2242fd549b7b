/*
 * Tracks an award window's life on screen and holds small helpers for naming such a window and
 * filling its tool menus. The frame object filters the events of the window it is a child of. The
 * first show announces itself, then starts an activation watch, and from then on watch and timer
 * both feed one method that drops repeats. Geometry goes through the host, looked up at each call,
 * so it follows a window that is put into an MDI sub-window later.
 */
#include "main/awards/awardwindowframe.h"

#include "main/core/globalsettings.h"
#include "main/core/widgets/activationwatch.h"

#include <QAction>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace velorin::awards {

AwardWindowFrame::AwardWindowFrame(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

QWidget *AwardWindowFrame::host() const
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_window->parentWidget()))
        return sub;
    return m_window;
}

QRect AwardWindowFrame::twipsGeometry() const
{
    const QRect g = host()->geometry();
    return {g.x() * TwipsPerPixel, g.y() * TwipsPerPixel, g.width() * TwipsPerPixel,
            g.height() * TwipsPerPixel};
}

void AwardWindowFrame::setTwipsGeometry(const QRect &t)
{
    // Integer division drops part pixels, so a width of less than one pixel's twips comes out as 0
    // and is raised to 1.
    host()->setGeometry(t.x() / TwipsPerPixel, t.y() / TwipsPerPixel,
                        std::max(1, t.width() / TwipsPerPixel),
                        std::max(1, t.height() / TwipsPerPixel));
}

bool AwardWindowFrame::minimised() const
{
    return host()->windowState() & Qt::WindowMinimized;
}

bool AwardWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    // Show events come again after hiding, so the flag keeps the signal and the watch to the first
    // one.
    if (event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        emit firstShown();
        auto *watch = new ActivationWatch(m_window);
        // Standing free as inside the main window: a message of the window's
        // own count is answered once, not asked again as the box closes.
        watch->setMessageBoxesLeave(false);
        connect(watch, &ActivationWatch::activated, this, [this] { becameActive(); });
        connect(watch, &ActivationWatch::deactivated, this, [this] { m_active = false; });
        // The first activation comes once the window is on screen, whether
        // or not the window system activates it too.
        QTimer::singleShot(0, this, [this] { becameActive(); });
    }
    return false;
}

void AwardWindowFrame::becameActive()
{
    // The watch and the zero timer can both report the same activation; the first to arrive emits,
    // and the next one counts only after a deactivation.
    if (m_active)
        return;
    m_active = true;
    emit activated();
}

void NameAwardWindow(QWidget *window, const QString &name, const QString &caption)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    // The window must therefore be made with new, and pointers to it dangle once it has closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
}

QAction *AddBandTool(QMenu *band, const char *name, const char *caption, bool check,
                     QHash<QString, QAction *> &tools,
                     const std::function<void(const QString &tool)> &click)
{
    QAction *a = band->addAction(QLatin1String(caption));
    a->setObjectName(QLatin1String(name));
    a->setCheckable(check);
    const QString tool = QLatin1String(name);
    // Both captures are copies, so the caller's function and name may go out of scope. With the
    // menu as context the connection ends when the menu is destroyed.
    QObject::connect(a, &QAction::triggered, band, [click, tool] { click(tool); });
    tools.insert(tool, a);
    return a;
}

} // namespace velorin::awards
