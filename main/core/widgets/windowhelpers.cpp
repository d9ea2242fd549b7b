#include "main/core/widgets/windowhelpers.h"

#include "main/core/tracelog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace velorin {

bool ShellOpenFile(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

qint32 GetWindowTop(const QWidget *window)
{
    return window ? window->frameGeometry().top() : 0;
}

qint32 GetWindowLeft(const QWidget *window)
{
    return window ? window->frameGeometry().left() : 0;
}

qint32 GetWindowHeight(const QWidget *window)
{
    return window ? window->frameGeometry().height() : 0;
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

QString WindowTitleExists(const QString &text)
{
    const QString yes = QStringLiteral("YES");
    for (const QWindow *w : QGuiApplication::topLevelWindows())
        if (w->title().contains(text))
            return yes;
    // Other programs' windows are out of reach here; their process names stand in.
    const QStringList pids =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        if (!pid.front().isDigit())
            continue;
        QFile comm(QStringLiteral("/proc/") + pid + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) &&
            QString::fromLocal8Bit(comm.readAll()).trimmed().contains(text))
            return yes;
    }
    return QStringLiteral("NO");
}

QString GetHelpPath(qint16 kind, const QString &helpFilePath)
{
    return kind == 1 ? helpFilePath : QString();
}

bool ShowHelpTopics(qint16 kind, const QString &helpFilePath)
{
    const QString path = GetHelpPath(kind, helpFilePath);
    // The part before "::" is the file; a topic after it becomes the fragment.
    const qsizetype topicAt = path.indexOf(QLatin1String("::"));
    const QString file = topicAt < 0 ? path : path.left(topicAt);
    bool shown = false;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QUrl url = QUrl::fromLocalFile(file);
        const qsizetype hash = path.indexOf(QLatin1Char('#'), topicAt < 0 ? 0 : topicAt);
        if (topicAt >= 0 && hash > topicAt)
            url.setFragment(path.mid(hash + 1));
        shown = QDesktopServices::openUrl(url);
    }
    DebugTrace(shown ? QStringLiteral("Attempt to display Help Topics appears to have succeeded.")
                     : QStringLiteral("Attempt to display Help Topics failed."));
    return shown;
}

} // namespace velorin
