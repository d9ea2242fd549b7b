#pragma once

#include "main/designers/labels/labelprinting.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

class QPrinter;

namespace velorin::designers::labels {

// The dialogs and services label printing asks for; the defaults show Qt's
// own dialogs. Tests replace them.
class LabelPrintingDialogs
{
public:
    virtual ~LabelPrintingDialogs() = default;
    // The template to open: a path, empty after Cancel; `filter` 1 label
    // templates, 2 all files.
    virtual QString openTemplate(const QString &folder, int *filter);
    // A file to save: title, folder, filters, suggested name; the chosen
    // filter row from 1 in `row`.
    virtual QString saveFile(const QString &title, const QString &folder,
                             const QStringList &filters, const QString &suggested, int *row);
    // The printer dialog on `printer`, pages `first` to `last` offered,
    // with the choices of `choices` (PrintChoice bits) besides all sheets;
    // false after Cancel.
    virtual bool printDialog(QPrinter &printer, int first, int last, int choices);
    // The ids of the contacts the log window has selected; nothing without
    // a log window to ask.
    virtual std::optional<QList<qint64>> logSelectionIds();
};

// What the printer dialog offers besides all sheets: a range of sheets, and
// the sheet of the chosen contact (from the preview only).
enum PrintChoice { PrintChoicePages = 1, PrintChoiceCurrentSheet = 2 };

// Label stock, templates, the label source, preview and printing.
std::unique_ptr<LabelPrinting> MakeLabelPrinting(
    std::unique_ptr<LabelPrintingDialogs> dialogs = std::make_unique<LabelPrintingDialogs>());

} // namespace velorin::designers::labels
