/*
 * Takes the command ids of the design window's bar and menus and turns them into calls on the
 * printing object, the links object or the settings dialog. knowsTool says whether an id is
 * accepted, and DesignerToolClick runs it, the shared commands first. The report settings and
 * template sharing have helpers of their own, because a dialog can change or close the window
 * under them. The remaining methods serve the canvas: the right button, the font size that fits a
 * box and the choice of a picture.
 */
#include "main/designers/qsl/qsldesigner.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/designers/common/canvasediting.h"
#include "main/designers/common/cardbackground.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/designertools.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/selectioncommands.h"
#include "main/designers/common/textfit.h"
#include "main/designers/common/toolicons.h"
#include "main/designers/qsl/qslcardprinting.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTime>
#include <QTimer>

namespace velorin::designers::qsl {

// --- Tool states ------------------------------------------------------------------------

// --- Bar commands -----------------------------------------------------------------------

bool Form28::knowsTool(const QString &id) const
{
    static const QSet<QString> names{"miPrintpreview",  "puOpen",           "miEditPicture",
                                     "puQSLSettings",   "puFilterSettings", "puReportGrid",
                                     "puEmailTemplate", "puSubmitTemplate", "mnuInstantQSLs"};
    return names.contains(id) || DesignerForm::knowsTool(id) || m_printing->knowsPageTool(id);
}

void Form28::DesignerToolClick(const QString &id)
{
    // Read before the shared handler runs, so miEditPicture works on the selection as it was at
    // the click.
    const QString selected = Pic1->SelectedObject();
    const auto is = [&id](const char *name) { return id == QLatin1String(name); };
    if (commonToolClick(id)) {
        return;
    } else if (is("miPrintpreview")) {
        setPointer(0);
        m_printing->DoPrintPreview(*this);
    } else if (is("puOpen")) {
        // OpenQslScript takes the flag by reference and so needs a variable; its value afterwards
        // is not used here.
        bool force = true;
        m_printing->OpenQslScript(*this, force);
    } else if (is("miEditPicture")) {
        if (selected.contains(QLatin1String("bmp")))
            m_links->shellOpen(GetPicturePath(Pic1->ObjectIndex(selected)));
    } else if (is("puQSLSettings")) {
        reportSettings(1);
    } else if (is("puFilterSettings")) {
        reportSettings(0);
    } else if (is("puReportGrid")) {
        // The true asks for a new report box even when the grid format stayed the same, a case
        // FollowReportSettings otherwise leaves early.
        reportSettings(4, true);
    } else if (is("puEmailTemplate") || is("puSubmitTemplate")) {
        shareTemplate(is("puSubmitTemplate"));
    } else if (is("mnuInstantQSLs")) {
        m_links->shellOpen(m_g.QSLTemplatesURL);
    }
}

void Form28::DesignerPopupOpen(const QString &)
{
    // The same test as in the miEditPicture branch, so the entry is enabled just when the command
    // would act.
    ActiveBar1->setEnabled(QStringLiteral("miEditPicture"),
                           Pic1->SelectedObject().contains(QLatin1String("bmp")));
}

void Form28::reportSettings(int page, bool rebuildReport)
{
    // The dialog is modal: its choices count as soon as it closes, not at
    // the designer's next activation (the window may have gone meanwhile).
    const QPointer<Form28> self(this);
    m_links->reportSettings(qint16(page));
    // self comes first: with the window deleted, isVisible would run on a dead object. A hidden
    // window counts as closed too.
    if (!self || !isVisible())
        return;
    Form_Activate();
    if (rebuildReport)
        m_printing->FollowReportSettings(*this, m_g.Reports, true);
}

void Form28::shareTemplate(bool submit)
{
    // The window's own save: a file that cannot be written says why.
    if (sTemplateFile.isEmpty())
        SaveQslScript();
    // Still empty means the save was cancelled or failed, and there is no file to pack.
    if (sTemplateFile.isEmpty()) {
        notice(QStringLiteral("The QSL Template must be saved first."), QMessageBox::Warning);
        return;
    }
    const qsizetype cut = std::max(sTemplateFile.lastIndexOf(QLatin1Char('\\')),
                                   sTemplateFile.lastIndexOf(QLatin1Char('/')));
    const QString fileName = sTemplateFile.mid(cut + 1);
    // Cut at the first dot: "C:\qsl\card.v2.qtt" gives cut 6, file name "card.v2.qtt" and base
    // "card", so the archive is card.zip in the data folder.
    const QString base = fileName.section(QLatin1Char('.'), 0, 0);
    m_printing->ShareTemplate(*this, QDir(dataFolder()).filePath(base + QStringLiteral(".zip")),
                              submit);
}

// --- The canvas's mouse --------------------------------------------------------------------

void Form28::rightPress()
{
    // The zoom tool comes first: a right press then only leaves it and opens no menu.
    if (bZoomTool) {
        leaveZoom();
    } else if (!inPreview()) {
        ActiveBar1->popupAt(QStringLiteral("RightMouse"), QCursor::pos());
    }
}

int Form28::fitTenths(const QString &text, double boxPixels, const QString &face, bool bold) const
{
    // Grows in step with the box: 100 pixels with m_tppX at 15 give 20250.
    const double limit = 13.5 * boxPixels * m_tppX;
    const double dpi = m_dpi;
    return FitSizeTenths(
        limit, [&](double points) { return TextWidthTwips(text, face, points, bold, dpi); });
}

QString Form28::choosePicture()
{
    const QString path =
        m_links->openPicture(m_g.Reports.PhotoFolder(), QStringLiteral("Pictures (*.bmp *.jpg)"));
    // Every use replaces the folder: a cancelled dialog leaves it empty.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // The separator stays: "/home/pics/a.jpg" has cut 10 and stores "/home/pics/".
    m_g.Reports.setPhotoFolder(path.left(cut + 1));
    return path;
}

} // namespace velorin::designers::qsl
