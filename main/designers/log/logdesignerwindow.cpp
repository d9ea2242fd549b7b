#include "main/designers/log/logdesignerwindow.h"

#include "main/core/globals.h"
#include "main/designers/log/reportsettingsdialog.h"
#include "main/mainwindow/mdiform1.h"
#include "main/mainwindow/windowopener.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace velorin::designers::log {

namespace {

// The window the operator worked in when the dialog was asked for: a
// dialog or window of its own, or the main window's active child.
QWidget *CallerWindow(MDIForm1 &main)
{
    QWidget *active = QApplication::activeWindow();
    if (active && active != &main)
        return active;
    if (auto *mdi = main.findChild<QMdiArea *>())
        if (QMdiSubWindow *sub = mdi->activeSubWindow())
            return sub;
    return &main;
}

} // namespace

void RegisterLogReports(MDIForm1 &window, Globals &g, LogReportServices services)
{
    MDIForm1 *w = &window;
    WindowKind settings;
    settings.opener = QStringLiteral("OpenReportSettings");
    settings.caption = QStringLiteral("Report Settings");
    settings.insideForm = QStringLiteral("Form31");
    settings.create = [w, &g, services]() -> QWidget * {
        QWidget *caller = CallerWindow(*w);
        ReportSettingsServices s;
        s.callerCaption = caller->windowTitle();
        s.logSelectionCount = services.logSelectionCount;
        s.dymoAvailable = services.dymoAvailable;
        s.labelDesignerLoaded = [w] {
            return w->opener().loadedForm(QStringLiteral("Form32")) != nullptr;
        };
        s.closeLabelDesigner = [w] { w->opener().closeForm(QStringLiteral("Form32")); };
        s.programFolder = QCoreApplication::applicationDirPath();
        RunReportSettings(g, s, caller);
        return nullptr;
    };
    window.opener().registerWindow(settings);
}

} // namespace velorin::designers::log
