#include "main/designers/log/logdesignerwindow.h"

#include "main/core/globals.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/designers/log/elementfontdialog.h"
#include "main/designers/log/logdesigner.h"
#include "main/designers/log/reportsettingsdialog.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/printing/printsurface.h"

#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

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

LogDesignerLinks DesignerLinks(MDIForm1 &main, Globals &g, const LogReportServices &services)
{
    MDIForm1 *w = &main;
    LogDesignerLinks l;
    l.printerInstalled = [] { return IsPrinterInstalled(); };
    // Told without waiting: the designer may open while last run's windows reopen.
    l.notice = [w](const QString &text, int icon) {
        auto *box = new QMessageBox(QMessageBox::Icon(icon), QStringLiteral("Velorin"), text,
                                    QMessageBox::Ok, w);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    l.ask = [w](const QString &text, int icon, int buttons) {
        return w->messageBox ? w->messageBox(text, icon, buttons) : int(QMessageBox::Cancel);
    };
    l.openReportSettings = [w] { w->opener().open(QStringLiteral("OpenReportSettings")); };
    l.logSelection = [&g, services]() -> std::optional<QList<qint64>> {
        if (!g.LogWindowOpen || !services.selectedIds)
            return std::nullopt;
        return services.selectedIds();
    };
    l.openFile = [](const QString &title, const QString &folder, const QString &filter) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
    };
    l.saveFile = [](const QString &title, const QString &folder, const QString &filter,
                    const QString &start, int *filterIndex) {
        QString chosenFilter;
        const QString path =
            QFileDialog::getSaveFileName(QApplication::activeWindow(), title,
                                         start.isEmpty() ? folder : start, filter, &chosenFilter);
        const QStringList filters = filter.split(QStringLiteral(";;"));
        *filterIndex = int(filters.indexOf(chosenFilter)) + 1;
        if (*filterIndex < 1)
            *filterIndex = 1;
        return path;
    };
    l.chooseFont = [](const LogElementFont &start) -> std::optional<LogElementFont> {
        ElementFontDialog dialog(start, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosen();
    };
    l.printDialog = [](printing::PrintSurface &prt, int *from, int *to) {
        QPrintDialog dialog(&prt.printer(), QApplication::activeWindow());
        dialog.setMinMax(1, qMax(1, prt.PageCount()));
        dialog.setFromTo(prt.PreviewPage(), prt.PreviewPage());
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                          QAbstractPrintDialog::PrintCurrentPage |
                          QAbstractPrintDialog::PrintToFile);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        switch (dialog.printRange()) {
        case QAbstractPrintDialog::CurrentPage:
        case QAbstractPrintDialog::Selection:
            *from = *to = prt.PreviewPage();
            break;
        case QAbstractPrintDialog::PageRange:
            *from = dialog.fromPage();
            *to = dialog.toPage();
            break;
        case QAbstractPrintDialog::AllPages:
            *from = 1;
            *to = prt.PageCount();
            break;
        }
        return true;
    };
    l.pageSetup = [](printing::PrintSurface &s) {
        return s.PageSetupDialog(QApplication::activeWindow());
    };
    l.programFolder = QCoreApplication::applicationDirPath();
    CheckHooksSet(l);
    return l;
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
        s.askDymo = services.askDymo;
        s.labelDesignerLoaded = [w] {
            return w->opener().loadedForm(QStringLiteral("Form32")) != nullptr;
        };
        // The label designer's own road for a Dymo sheet (it keeps unsaved changes).
        s.closeLabelDesigner = [w] { emit w->tick().closeLabelDesigner(); };
        s.programFolder = QCoreApplication::applicationDirPath();
        CheckHooksSet(s);
        RunReportSettings(g, s, caller);
        return nullptr;
    };
    window.opener().registerWindow(settings);

    // One designer state for the whole run; each opening makes the window anew.
    auto state = std::make_shared<LogDesignerState>();
    WindowKind designer;
    designer.opener = QStringLiteral("OpenLogDesigner");
    designer.caption = QStringLiteral("Log Designer");
    designer.insideForm = QStringLiteral("Form30");
    // The designer keeps its own place: only a normal window's is stored.
    designer.create = [w, &g, services, state]() -> QWidget * {
        return new Form30(g, state, DesignerLinks(*w, g, services));
    };
    window.opener().registerWindow(designer);
}

} // namespace velorin::designers::log
