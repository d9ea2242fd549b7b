/*
 * Restores and captures the main window's place, converting between stored twips and screen
 * pixels, and saves the settings with it. In both directions the position is the frame's and the
 * size the client area's. Saving first pulls the log view's state into the globals.
 */
#include "main/mainwindow/mainwindow.h"

#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/mainwindow/windowopener.h"

#include <QGuiApplication>
#include <QScreen>

namespace velorin {

void MDIForm1::applyPlacement(const MainWindowPlacement &p)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    const int width = qMax(p.width / TwipsPerPixel, 200);
    // A stored height of 0 means maximised: 600 pixels is a provisional height until the block
    // below fills the screen.
    const int height = p.height == 0 ? 600 : qMax(p.height / TwipsPerPixel, 150);
    const QRect r =
        PlaceOnVisibleArea(QRect(p.left / TwipsPerPixel, p.top / TwipsPerPixel, width, height),
                           areas, QSize(width, height));
    move(r.topLeft());
    resize(r.size());
    if (p.height == 0) {
        // Fill the screen also where no window manager maximises.
        if (!areas.isEmpty())
            setGeometry(areas.first());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

MainWindowPlacement MDIForm1::placement() const
{
    MainWindowPlacement p;
    p.minimized = isMinimized();
    p.maximized = isMaximized();
    // A maximised or minimised window stores its normal geometry, so the size to go back to is not
    // lost.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    // The place is the frame's, as applyPlacement moves the frame there; the
    // size is the client area's, as it resizes that.
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    p.left = (r.x() - frameOffset.x()) * TwipsPerPixel;
    p.top = (r.y() - frameOffset.y()) * TwipsPerPixel;
    p.width = r.width() * TwipsPerPixel;
    p.height = r.height() * TwipsPerPixel;
    return p;
}

bool MDIForm1::SaveGlobalSettings()
{
    if (!m_g.Settings)
        return false;
    m_g.LogAllContacts = m_logView->allContacts();
    m_g.ALShortcut = m_logView->sidePanel();
    // Qualified because the member of the same name hides the free function.
    return velorin::SaveGlobalSettings(*m_g.Settings, m_g, placement());
}

} // namespace velorin
