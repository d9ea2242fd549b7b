#include "main/designers/qsl/qsldesignerwindow.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/pastepicture.h"
#include "main/designers/common/texteditdialog.h"
#include "main/designers/qsl/qsldesigner.h"
#include "main/designers/qsl/qslprinting.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMdiArea>
#include <QMessageBox>
#include <QTime>
#include <QUrl>

namespace velorin::designers::qsl {

namespace {

const QString Opener = QStringLiteral("OpenQslDesigner");

QslDesignerLinks LinksFor(MDIForm1 &window, Globals &g,
                          const std::shared_ptr<QslDesignerServices> &services)
{
    MDIForm1 *w = &window;
    QslDesignerLinks l;
    l.printerInstalled = [services] { return services->printerInstalled(); };
    // Told without waiting: the designer may open while the main tick
    // reopens last run's windows.
    l.notice = [w](const QString &text, int icon) { OpenNotice(w, text, icon); };
    l.ask = [w](const QString &text, int icon, int buttons) {
        return w->messageBox ? w->messageBox(text, icon, buttons) : int(QMessageBox::No);
    };
    l.editText = [w, &g](const QString &start) {
        return Form29::Edit(w, start, g.DisplayToolTips);
    };
    l.openPicture = [w](const QString &folder, const QString &filter) {
        return QFileDialog::getOpenFileName(w, QString(), folder, filter);
    };
    l.logSelectionCount = [services] { return services->logSelectionCount(); };
    l.logSelectionIds = [services] { return services->logSelectionIds(); };
    l.restoreMaximizedWindows = [w] { RestoreMaximizedWindows(w->findChild<QMdiArea *>(), w); };
    l.shellOpen = [](const QString &target) {
        if (target.contains(QLatin1String("://")))
            return QDesktopServices::openUrl(QUrl(target));
        return ShellOpenFile(target);
    };
    l.reportSettings = [w] { w->opener().open(QStringLiteral("OpenReportSettings")); };
    l.entityPictures = {
        QCoreApplication::applicationDirPath(), g.WorldFactsDb,
        [services](const QString &call) { return services->countryAbbreviation(call); }};
    CheckHooksSet(l);
    return l;
}

} // namespace

bool QslDesignerServices::printerInstalled()
{
    return IsPrinterInstalled();
}

void RegisterQslDesigner(MDIForm1 &window, Globals &g,
                         std::shared_ptr<QslDesignerServices> services)
{
    Q_ASSERT(services);
    MDIForm1 *w = &window;
    WindowKind kind;
    kind.opener = Opener;
    kind.caption = QStringLiteral("QSL Card Designer");
    kind.insideForm = QStringLiteral("Form28");
    kind.create = [w, &g, services]() -> QWidget * {
        return new Form28(g, LinksFor(*w, g, services), MakeCardPrinting());
    };
    window.opener().registerWindow(kind);
}

bool RequestQslCard(MDIForm1 &window, Globals &g, const QString &call, qint32 id)
{
    g.sCardRequestCall = call;
    g.lCardRequestId = id;
    return window.opener().open(Opener);
}

bool PrintPictureInDesigner(MDIForm1 &window, Globals &g, const QImage &picture)
{
    if (picture.isNull())
        return false;
    // A request without a contact: the card alone, no report rows.
    g.sCardRequestCall = QStringLiteral("xyzzy");
    g.lCardRequestId = 0;
    if (!window.opener().open(Opener))
        return false;
    Form28 *w = LoadedQslDesigner(window);
    if (!w)
        return false;
    w->Pic1->ClearObjects();
    w->RemoveReportObject();
    QApplication::clipboard()->setImage(picture);
    const PastedPicture pasted = PastePictureObject(
        *w->Pic1, QDir(w->dataFolder()).filePath(QStringLiteral("bmps")), QTime::currentTime());
    if (pasted.name.isEmpty()) {
        w->notice(pasted.error.isEmpty() ? QStringLiteral("The picture could not be placed.")
                                         : pasted.error,
                  QMessageBox::Warning);
        return false;
    }
    w->Pic1->SetObjectLeft(pasted.name, 0);
    w->Pic1->SetObjectTop(pasted.name, 0);
    w->Pic1->SizeObject(pasted.name, picture.width(), picture.height());
    w->Pic1->Redraw();
    w->bShowPreviewWindow = true;
    w->PrintPreview();
    // The card stays in the preview until printed.
    if (auto *close = w->findChild<QAction *>(QStringLiteral("miClose")))
        close->setEnabled(false);
    return true;
}

Form28 *LoadedQslDesigner(MDIForm1 &window)
{
    return FormContent<Form28>(window.opener().loadedForm(QStringLiteral("Form28")));
}

} // namespace velorin::designers::qsl
