#include "main/logwindow/grid/gridstylelook.h"

#include "main/canvas/canvasattributes.h"
#include "main/core/globals.h"
#include "main/core/namedlayouts.h"
#include "main/logwindow/grid/callhistorytree.h"
#include "main/logwindow/grid/loggridhost.h"
#include "main/logwindow/grid/loggridmenus.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logwindowport.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>

namespace velorin {

void GridStyleLook::fillChooser()
{
    const Globals &g = m_host.g;
    // The layouts in their stored order, then styles that have no layout yet.
    QStringList names = m_host.window.layoutStore().names();
    for (const QString &n : LogStyleNames(g.Log.path(), g.Log.style()))
        if (!names.contains(n, Qt::CaseInsensitive))
            names << n;
    m_menus.fillStyles(names, g.Log.style());
}

void GridStyleLook::apply()
{
    const Globals &g = m_host.g;
    // The colours the window and the style editor take from the same row: a
    // colour the style leaves empty is black text on white rows.
    const StyleLook look =
        ReadStyleLook(LogStyleRow(g.Log.path(), g.Log.style()).value_or(QVariantMap{}));
    QPalette p = QApplication::palette(&m_view);
    p.setColor(QPalette::Text, canvas::ColourFromNumber(look.gridFore));
    p.setColor(QPalette::Base, canvas::ColourFromNumber(look.gridBack));
    p.setColor(QPalette::AlternateBase, canvas::ColourFromNumber(look.gridOdd));
    m_view.setPalette(p);
    m_view.setFont(LogGridFont(g));
    m_view.viewport()->update();
}

void GridStyleLook::openEditor()
{
    m_host.openWindow(QStringLiteral("LogStyleEditor"));
    // The editor may have added, renamed or removed styles.
    fillChooser();
    m_history.applyHotTracking();
}

void GridStyleLook::saveAs()
{
    Globals &g = m_host.g;
    const QString before = g.Log.style();
    if (!m_host.openWindow(QStringLiteral("SaveLogStyleAs")))
        return;
    // The dialog leaves the saved name in the chooser; after Cancel the
    // chooser still shows the style in effect.
    const QString style = m_menus.styles()->currentText();
    if (style.isEmpty()) {
        g.Log.setStyle(before);
        return;
    }
    // A layout saved under a new name takes the look it was saved from.
    if (!LogStyleRow(g.Log.path(), style) && !before.isEmpty() &&
        !CopyLogStyle(g.Log.path(), before, style))
        m_host.trace(QStringLiteral("AL style copy failed: ") + style);
    g.Log.setStyle(style);
    emit savedAs();
    apply();
}

} // namespace velorin
