#pragma once

#include "main/core/reportsettings.h"
#include "main/designers/common/designprinting.h"

#include <QPoint>
#include <QString>
#include <memory>

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers::qsl {

class Form28;

// What card printing and the template files do for the designer window:
// the procedures the designer, the main window and the log window call by
// these names.
class QslCardPrinting : public DesignPrinting<Form28>
{
public:
    // The window takes this printing on: it follows report settings from now on.
    virtual void Attach(Form28 &) {}
    // Turns the card and redraws the report box for these settings;
    // `rebuildReport` redraws the box even when its grid format is unchanged.
    virtual void FollowReportSettings(Form28 &, const ReportSettings &, bool rebuildReport)
    {
        (void)rebuildReport;
    }
    // The window became the active one again (after Report Settings, say).
    virtual void Activated(Form28 &) {}
    // The tools of the print preview's own bar and menus it acts on.
    virtual bool knowsPageTool(const QString &) const { return false; }
    // The log window asked for a card: the contacts of every log are left.
    virtual void LeaveAllLogs(Form28 &) {}

    // Templates. OpenQslScript: true when it put a design on the canvas.
    virtual bool OpenQslScript(Form28 &w, bool &force) = 0;

    // Contacts, preview and print.
    // The position of the contact with this id in the contact source
    // (0: not in it).
    virtual qint32 ContactPosition(Form28 &w, qint64 id) = 0;
    virtual void DoPrintPreview(Form28 &w) = 0;
    virtual void ShowPrinterDialog(Form28 &w, const QString &control) = 0;
    // The preview's paper size (a Windows paper code; 0 for its own).
    virtual qint16 PreviewPaperSize(Form28 &w) = 0;
    // The contact list's pop-up, opened by a right press on the window itself.
    virtual void ShowContactMenu(Form28 &w, const QPoint &globalPosition) = 0;

    // Packs the template with its pictures into `zipPath`, mails it (to the
    // maker's library when `submit`) and removes the archive.
    virtual void ShareTemplate(Form28 &w, const QString &zipPath, bool submit) = 0;
};

} // namespace velorin::designers::qsl
