#pragma once

#include "main/designers/common/designprinting.h"

#include <QList>
#include <QString>
#include <memory>

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers::labels {

class Form32;

// One row of the label source as the QSO list shows it.
struct LabelContact
{
    qint64 id = 0;
    QString call;
};

// What the label files, preview and printing do for the designer window:
// the procedures the designer and the main window call by these names.
class LabelPrinting : public DesignPrinting<Form32>
{
public:
    // Label stock: the window's label size and sheet from a stock number;
    // the canvas, its pictures and the caption for the window's stock.
    virtual void SetLabelStock(Form32 &w, qint16 stock) = 0;
    virtual void SizeLabelCanvas(Form32 &w) = 0;

    // Templates. OpenLabelTemplate: true when it put a design on the canvas
    // (`ask` false: the remembered file without a dialog).
    virtual bool OpenLabelTemplate(Form32 &w, bool &ask) = 0;

    // The label source. QueryLabelSource: the log window's copied selection
    // or the filtered range as the source; its record count, -1 when it
    // cannot be read.
    // The window's load opens the label source (all logs), the call-order
    // index and the list of logs: the number of contacts, -1 when they
    // cannot be read.
    virtual int OpenLabelSources(Form32 &w) = 0;
    virtual bool ImportLogSelection(Form32 &w) = 0;
    virtual int QueryLabelSource(Form32 &w, bool fromLogSelection) = 0;
    virtual QList<LabelContact> Contacts(Form32 &w) = 0;
    // The contact becomes the source's current record; its 1-based
    // position in call order in the current log (0: not there).
    virtual qint32 SelectContact(Form32 &w, qint64 id) = 0;

    // Preview.
    virtual int PreviewPageCount(Form32 &w) = 0;
    // The first preview page showing the text, 0 when none.
    virtual int FindInPreview(Form32 &w, const QString &text) = 0;
    // The preview follows the window's zoom, zoom mode and page.
    virtual void ShowPreviewPage(Form32 &w) = 0;
};

} // namespace velorin::designers::labels
