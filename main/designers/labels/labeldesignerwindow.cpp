/*
 * Connects the label designer to the main window. Registration gives the window opener a factory,
 * and each time it runs the factory builds a Form32 from two adapters: one for the links into the
 * frame, one for the printing dialogs. Both adapters hold the caller's LabelDesignerServices
 * object, while the frame object is made once at registration and shared by the windows built
 * later.
 */
#include "main/designers/labels/labeldesignerwindow.h"

#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/framedesignerlinks.h"
#include "main/designers/common/mainwindowfordesigners.h"
#include "main/designers/common/texteditdialog.h"
#include "main/designers/labels/labeldesigner.h"
#include "main/designers/labels/labelprintservice.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMessageBox>

namespace velorin::designers::labels {

namespace {

// The label designer's links inside the main window.
class FrameLabelLinks final : public FrameDesignerLinks<LabelDesignerLinks>
{
public:
    FrameLabelLinks(std::shared_ptr<DesignerMainWindow> window, Globals &g,
                    std::shared_ptr<LabelDesignerServices> services)
        : FrameDesignerLinks(std::move(window), g), m_services(std::move(services))
    {
        // The parameter was moved from in the initialiser list, so the member has to be passed
        // here.
        pictureEntitiesOf(m_services);
    }
    bool printerInstalled() override { return m_services->printerInstalled(); }
    QString openPicture(const QString &filter) override
    {
        return QFileDialog::getOpenFileName(&window(), QString(), QString(), filter);
    }

private:
    const std::shared_ptr<LabelDesignerServices> m_services;
};

// Qt's dialogs, and the log window's selection: none while it is closed.
class WindowLabelDialogs final : public LabelPrintingDialogs
{
public:
    WindowLabelDialogs(const LogViewState &logView, std::shared_ptr<LabelDesignerServices> services)
        : m_logView(logView), m_services(std::move(services))
    {}
    std::optional<QList<qint64>> logSelectionIds() override
    {
        // A closed log window gives nullopt, not an empty list: ImportLogSelection stops on
        // nullopt but goes on to copy an empty list.
        if (!m_logView.windowOpen())
            return std::nullopt;
        return m_services->logSelectionIds();
    }

private:
    const LogViewState &m_logView;
    const std::shared_ptr<LabelDesignerServices> m_services;
};

} // namespace

bool LabelDesignerServices::printerInstalled()
{
    return IsPrinterInstalled();
}

void RegisterLabelDesigner(MDIForm1 &window, Globals &g,
                           std::shared_ptr<LabelDesignerServices> services)
{
    Q_ASSERT(services);
    WindowKind kind = NamedWindowKind(QStringLiteral("OpenLabelDesigner"),
                                      QStringLiteral("Label Designer"), QStringLiteral("Form32"));
    const auto frame = std::make_shared<MainWindowForDesigners>(window, g.Report);
    // The factory runs after this function has returned, so it shares ownership of the frame and
    // services. The window and g are held by reference and must outlive the registration.
    kind.create = [frame, &g, services, &window]() -> QWidget * {
        return new Form32(
            g, std::make_unique<FrameLabelLinks>(frame, g, services),
            MakeLabelPrinting(std::make_unique<WindowLabelDialogs>(window.logView(), services)));
    };
    window.opener().registerWindow(kind);
}

Form32 *LoadedLabelDesigner(MDIForm1 &window)
{
    // This is the same name that registration passes, so the two change together.
    return FormContent<Form32>(window.opener().loadedForm(QStringLiteral("Form32")));
}

} // namespace velorin::designers::labels
