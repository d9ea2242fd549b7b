/*
 * Registers two windows with the main window's opener, the Log Designer and Report Settings, and
 * implements the interfaces through which they reach the rest of the program. The registered
 * factories run at each opening, not at registration, and build a fresh adapter every time. The
 * adapters hold no log data of their own: they pass requests on to the main window, the file, font
 * and print dialogs, or the shared log services. Dialog results go back as plain values, with an
 * empty optional, false or Cancel standing for no answer.
 */
#include "main/designers/log/logdesignerwindow.h"

#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/savefilename.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/designers/common/reportsettingsopener.h"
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
    // While an MDI child has the focus, Qt reports the main window as active, because a subwindow
    // is not a top-level window. That case therefore falls through to the MDI area. With no active
    // child the main window itself is returned, so the result is never null.
    QWidget *active = QApplication::activeWindow();
    if (active && active != &main)
        return active;
    if (auto *mdi = main.findChild<QMdiArea *>())
        if (QMdiSubWindow *sub = mdi->activeSubWindow())
            return sub;
    return &main;
}

// The designer's dialogs, the main window's boxes and the log window's
// selection.
class ProgramLogDesignerLinks final : public LogDesignerLinks
{
public:
    // The main window and globals are held by reference and must outlive this object; the services
    // are kept alive by shared ownership.
    ProgramLogDesignerLinks(MDIForm1 &main, Globals &g, std::shared_ptr<LogReportServices> services)
        : m_w(main), m_g(g), m_services(std::move(services))
    {}
    bool printerInstalled() override { return IsPrinterInstalled(); }
    // Told without waiting: the designer may open while last run's windows reopen.
    void notice(const QString &text, int icon) override
    {
        // open() returns at once, so the box has to live on the heap: a local one would be
        // destroyed as soon as this method ended.
        auto *box = NewProgramBox(&m_w, QMessageBox::Icon(icon), QStringLiteral("Velorin"), text);
        box->open();
    }
    int ask(const QString &text, int icon, int buttons) override
    {
        // Without a messageBox handler nothing is shown and the answer is Cancel, whatever buttons
        // were offered.
        return m_w.messageBox ? m_w.messageBox(text, icon, buttons) : int(QMessageBox::Cancel);
    }
    void openReportSettings(qint16 page) override
    {
        OpenReportSettingsAt(m_w.opener(), m_g.Report, page);
    }
    std::optional<QList<qint64>> logSelection() override
    {
        // The empty optional keeps a closed log window apart from an open one with nothing
        // selected, which gives an empty list.
        if (!m_w.logView().windowOpen())
            return std::nullopt;
        return m_services->selectedIds();
    }
    QString logGridOrder() override { return m_w.logView().gridOrder(); }
    std::optional<QJsonObject> logGridLayout() override
    {
        if (!m_w.logView().windowOpen())
            return std::nullopt;
        return m_services->logGridLayout();
    }
    QString openFile(const QString &title, const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
    }
    QString saveFile(const QString &title, const QString &folder, const QString &filter,
                     const QString &start, int *filterIndex) override
    {
        QString chosenFilter;
        // The folder is used only when no start name is given.
        const QString path =
            ChooseSaveFileName(QApplication::activeWindow(), title,
                               start.isEmpty() ? folder : start, filter, &chosenFilter);
        // The index is the filter's position in the ";;" list, counted from 1: choosing the second
        // of "A (*.a);;B (*.b)" gives 2. A filter that isn't found gives -1 + 1 = 0, which is
        // raised to 1. The index is set on Cancel too, so only an empty path tells the caller to
        // stop.
        const QStringList filters = filter.split(QStringLiteral(";;"));
        *filterIndex = int(filters.indexOf(chosenFilter)) + 1;
        if (*filterIndex < 1)
            *filterIndex = 1;
        return path;
    }
    std::optional<LogElementFont> chooseFont(const LogElementFont &start) override
    {
        ElementFontDialog dialog(start, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosen();
    }
    bool printDialog(printing::PrintSurface &prt, int *from, int *to) override
    {
        // The dialog works on the surface's own printer, so the accepted printer settings are
        // already in place when the caller prints.
        QPrintDialog dialog(&prt.printer(), QApplication::activeWindow());
        // The lower bound of 1 keeps the range valid for a document without pages.
        dialog.setMinMax(1, qMax(1, prt.PageCount()));
        dialog.setFromTo(prt.PreviewPage(), prt.PreviewPage());
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                          QAbstractPrintDialog::PrintCurrentPage |
                          QAbstractPrintDialog::PrintToFile);
        // On Cancel, from and to are left untouched.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        switch (dialog.printRange()) {
        // Both cases print the page shown in the preview: with page 3 in view, from and to are
        // both 3.
        case QAbstractPrintDialog::CurrentPage:
        case QAbstractPrintDialog::Selection:
            *from = *to = prt.PreviewPage();
            break;
        case QAbstractPrintDialog::PageRange:
            *from = dialog.fromPage();
            *to = dialog.toPage();
            break;
        // All pages is returned as an explicit range: a 12-page document gives 1 and 12.
        case QAbstractPrintDialog::AllPages:
            *from = 1;
            *to = prt.PageCount();
            break;
        }
        return true;
    }
    bool pageSetup(printing::PrintSurface &surface) override
    {
        return surface.PageSetupDialog(QApplication::activeWindow());
    }
    QString programFolder() override { return QCoreApplication::applicationDirPath(); }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    const std::shared_ptr<LogReportServices> m_services;
};

// Report Settings' caller, the log window's selection, the Dymo question and
// the label designer.
class ProgramReportSettingsServices final : public ReportSettingsServices
{
public:
    // The caption is stored as a copy, so later changes to the caller's title don't reach Report
    // Settings.
    ProgramReportSettingsServices(MDIForm1 &main, std::shared_ptr<LogReportServices> services,
                                  const QString &callerCaption)
        : m_w(main), m_services(std::move(services)), m_caller(callerCaption)
    {}
    QString callerCaption() override { return m_caller; }
    int logSelectionCount() override { return m_services->logSelectionCount(); }
    void askDymo(QObject *context, std::function<void(bool)> answer) override
    {
        m_services->askDymo(context, std::move(answer));
    }
    bool labelDesignerLoaded() override
    {
        return m_w.opener().loadedForm(QStringLiteral("Form32")) != nullptr;
    }
    // The label designer's own road for a Dymo sheet (it keeps unsaved changes).
    void closeLabelDesigner() override { emit m_w.tick().closeLabelDesigner(); }
    void restoreMaximizedWindows() override
    {
        RestoreMaximizedWindows(m_w.findChild<QMdiArea *>(), &m_w);
    }
    QString programFolder() override { return QCoreApplication::applicationDirPath(); }

private:
    MDIForm1 &m_w;
    const std::shared_ptr<LogReportServices> m_services;
    const QString m_caller;
};

} // namespace

void RegisterLogReports(MDIForm1 &window, Globals &g, std::shared_ptr<LogReportServices> services)
{
    // Both factories capture the services and use them later without a null check; the assertion
    // stops a null pointer here, in debug builds only.
    Q_ASSERT(services);
    MDIForm1 *w = &window;
    WindowKind settings =
        NamedWindowKind(QStringLiteral("OpenReportSettings"), QStringLiteral("Report Settings"),
                        QStringLiteral("Form31"));
    // The caller is found before Report Settings is shown, since afterwards that window could
    // itself be the active one. RunReportSettings does the showing, so the factory has no widget
    // to return.
    settings.create = [w, &g, services]() -> QWidget * {
        QWidget *caller = CallerWindow(*w);
        RunReportSettings(
            g, std::make_unique<ProgramReportSettingsServices>(*w, services, caller->windowTitle()),
            caller);
        return nullptr;
    };
    window.opener().registerWindow(settings);

    // One designer state for the whole run; each opening makes the window anew.
    auto state = std::make_shared<LogDesignerState>();
    WindowKind designer = NamedWindowKind(QStringLiteral("OpenLogDesigner"),
                                          QStringLiteral("Log Designer"), QStringLiteral("Form30"));
    // The designer keeps its own place: only a normal window's is stored.
    designer.create = [w, &g, services, state]() -> QWidget * {
        // The lambda's copy of the state pointer keeps the design alive between openings, while
        // the window and its links are new each time.
        return new Form30(g, state, std::make_unique<ProgramLogDesignerLinks>(*w, g, services));
    };
    window.opener().registerWindow(designer);
}

} // namespace velorin::designers::log
