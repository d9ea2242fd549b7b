#include "main/designers/labels/labeldesignerwindow.h"

#include "main/core/globals.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/designers/common/designerhost.h"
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

LabelDesignerLinks LinksFor(MDIForm1 &window, Globals &g,
                            const std::shared_ptr<LabelDesignerServices> &services)
{
    MDIForm1 *w = &window;
    LabelDesignerLinks l;
    l.printerInstalled = [services] { return services->printerInstalled(); };
    // Told without waiting: nothing the operator answers.
    l.notice = [w](const QString &text, int icon) { OpenNotice(w, text, icon); };
    l.ask = [w](const QString &text, int icon, int buttons) {
        return w->messageBox ? w->messageBox(text, icon, buttons) : int(QMessageBox::No);
    };
    l.editText = [w, &g](const QString &start) {
        return Form29::Edit(w, start, g.DisplayToolTips);
    };
    l.openPicture = [w](const QString &filter) {
        return QFileDialog::getOpenFileName(w, QString(), QString(), filter);
    };
    l.restoreMaximizedWindows = [w] { RestoreMaximizedWindows(w->findChild<QMdiArea *>(), w); };
    l.reportSettings = [w] { w->opener().open(QStringLiteral("OpenReportSettings")); };
    l.entityPictures = {
        QCoreApplication::applicationDirPath(), g.WorldFactsDb,
        [services](const QString &call) { return services->countryAbbreviation(call); }};
    CheckHooksSet(l);
    return l;
}

// Qt's dialogs, and the log window's selection.
class WindowLabelDialogs final : public LabelPrintingDialogs
{
public:
    explicit WindowLabelDialogs(std::shared_ptr<LabelDesignerServices> services)
        : m_services(std::move(services))
    {}
    std::optional<QList<qint64>> logSelectionIds() override
    {
        return m_services->logSelectionIds();
    }

private:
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
    MDIForm1 *w = &window;
    WindowKind kind;
    kind.opener = QStringLiteral("OpenLabelDesigner");
    kind.caption = QStringLiteral("Label Designer");
    kind.insideForm = QStringLiteral("Form32");
    kind.create = [w, &g, services]() -> QWidget * {
        return new Form32(g, LinksFor(*w, g, services),
                          MakeLabelPrinting(std::make_unique<WindowLabelDialogs>(services)));
    };
    window.opener().registerWindow(kind);
}

Form32 *LoadedLabelDesigner(MDIForm1 &window)
{
    return FormContent<Form32>(window.opener().loadedForm(QStringLiteral("Form32")));
}

} // namespace velorin::designers::labels
