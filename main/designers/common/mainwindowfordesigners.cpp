/*
 * Passes the designers' requests on to the main window and the current report, both held by
 * reference, so they must outlive this object.
 */
#include "main/designers/common/mainwindowfordesigners.h"

#include "main/core/widgets/windowhelpers.h"
#include "main/designers/common/reportsettingsopener.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

#include <QMdiArea>
#include <QMessageBox>

namespace velorin::designers {

QWidget &MainWindowForDesigners::window()
{
    return m_w;
}

int MainWindowForDesigners::ask(const QString &text, int icon, int buttons)
{
    // With no message box function set the answer is No, so a question nobody saw is not taken as
    // agreed.
    return m_w.messageBox ? m_w.messageBox(text, icon, buttons) : int(QMessageBox::No);
}

void MainWindowForDesigners::restoreMaximizedWindows()
{
    RestoreMaximizedWindows(m_w.findChild<QMdiArea *>(), &m_w);
}

void MainWindowForDesigners::openReportSettings(qint16 page)
{
    OpenReportSettingsAt(m_w.opener(), m_report, page);
}

} // namespace velorin::designers
