/*
 * Connects the card designer to the main window. Registration stores a factory that builds a
 * designer with its links and printing service, and creates a request holder as a child of the
 * main window. Other windows write a contact into that holder and then open the designer, which
 * reads the request through its links. Registration therefore has to come first: without a holder,
 * both request functions return false. Printing a picture goes further and fills the opened
 * designer's canvas itself.
 */
#include "main/designers/qsl/qsldesignerwindow.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/framedesignerlinks.h"
#include "main/designers/common/mainwindowfordesigners.h"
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

// The key shared by the registration and the open calls; they must use the same text to reach the
// same window kind.
const QString Opener = QStringLiteral("OpenQslDesigner");

// The QSL card designer's links inside the main window.
class FrameQslLinks final : public FrameDesignerLinks<QslDesignerLinks>
{
public:
    FrameQslLinks(std::shared_ptr<DesignerMainWindow> window, Globals &g,
                  std::shared_ptr<QslDesignerServices> services, QslCardRequestHolder &request,
                  const LogViewState &logView)
        : FrameDesignerLinks(std::move(window), g), m_services(std::move(services)),
          m_request(request), m_logView(logView)
    {
        // Passes the member, because the constructor's parameter was moved from and is empty by
        // now.
        pictureEntitiesOf(m_services);
    }
    bool printerInstalled() override { return m_services->printerInstalled(); }
    QString openPicture(const QString &folder, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(&window(), QString(), folder, filter);
    }
    int logSelectionCount() override { return m_services->logSelectionCount(); }
    std::optional<QList<qint64>> logSelectionIds() override
    {
        // No value means the log window is closed, an empty list that nothing is selected; the
        // card source treats the two differently.
        if (!m_logView.windowOpen())
            return std::nullopt;
        return m_services->logSelectionIds();
    }
    bool shellOpen(const QString &target) override
    {
        // "://" marks a web address. A path such as "C:/cards/a.bmp" has only one slash after the
        // colon and goes to the file opener.
        if (target.contains(QLatin1String("://")))
            return QDesktopServices::openUrl(QUrl(target));
        return ShellOpenFile(target);
    }
    // A reference into the holder, so what the designer changes in the request is seen by the main
    // window's side as well.
    QslCardRequest &cardRequest() override { return m_request.request; }

private:
    const std::shared_ptr<QslDesignerServices> m_services;
    QslCardRequestHolder &m_request; // a child of the main window, which outlives the designer
    const LogViewState &m_logView;   // the main window's, likewise
};

QslCardRequestHolder *CardRequestOf(MDIForm1 &window)
{
    // The empty name matches any object name, so the type alone decides. The result is null until
    // RegisterQslDesigner has run.
    return window.findChild<QslCardRequestHolder *>(QString(), Qt::FindDirectChildrenOnly);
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
    WindowKind kind =
        NamedWindowKind(Opener, QStringLiteral("QSL Card Designer"), QStringLiteral("Form28"));
    // The main window owns the holder through Qt's parent link; the raw pointer in the factory
    // below stays valid as long as that window does.
    auto *request = new QslCardRequestHolder(w);
    const auto frame = std::make_shared<MainWindowForDesigners>(window, g.Report);
    // g is captured by reference and w as a plain pointer, so both must outlive the registered
    // factory. The frame and the services are shared with it.
    kind.create = [frame, &g, services, request, w]() -> QWidget * {
        return new Form28(
            g, std::make_unique<FrameQslLinks>(frame, g, services, *request, w->logView()),
            MakeCardPrinting());
    };
    window.opener().registerWindow(kind);
}

bool RequestQslCard(MDIForm1 &window, const QString &call, qint64 id)
{
    QslCardRequestHolder *holder = CardRequestOf(window);
    if (!holder)
        return false;
    // Filled before the window opens, because the designer reads the request when it is activated.
    holder->request = {call, id};
    return window.opener().open(Opener);
}

bool PrintPictureInDesigner(MDIForm1 &window, const QImage &picture)
{
    QslCardRequestHolder *holder = CardRequestOf(window);
    // Tested before the holder is written, so a null picture leaves an earlier request untouched.
    if (picture.isNull() || !holder)
        return false;
    // A request without a contact: the card alone, no report rows.
    holder->request = {QStringLiteral("xyzzy"), 0};
    if (!window.opener().open(Opener))
        return false;
    Form28 *w = LoadedQslDesigner(window);
    if (!w)
        return false;
    // The template the designer opened with is cleared away, the report box too, so that the
    // picture stands alone.
    w->Pic1->ClearObjects();
    w->RemoveReportObject();
    // PastePictureObject is given no image: the picture reaches it through the clipboard, whose
    // former content is replaced.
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
    // Sized in the picture's own pixels: an 800 by 500 picture becomes an object of 800 by 500.
    w->Pic1->SizeObject(pasted.name, picture.width(), picture.height());
    w->Pic1->Redraw();
    // Must be set before PrintPreview, which otherwise switches to the design view.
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
