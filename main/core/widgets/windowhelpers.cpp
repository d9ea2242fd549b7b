#include "main/core/widgets/windowhelpers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QUrl>
#include <QWidget>

namespace velorin {

bool ShellOpenFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool IsPrinterInstalled()
{
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}

QWidget *HostWindowOf(QWidget *content)
{
    if (!content)
        return nullptr;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(content->parentWidget()))
        return sub;
    return content->window();
}

void CaptionHostWindow(QWidget &content)
{
    QWidget *host = HostWindowOf(&content);
    if (host && host != &content && !content.windowTitle().isEmpty())
        host->setWindowTitle(content.windowTitle());
}

void RestoreMaximizedWindows(QMdiArea *mdi, const QWidget *mainWindow)
{
    if (mdi)
        for (QMdiSubWindow *sub : mdi->subWindowList())
            if (sub->isMaximized())
                sub->showNormal();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mainWindow && w->isMaximized())
            w->showNormal();
}

} // namespace velorin
