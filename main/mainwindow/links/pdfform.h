#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace velorin {

// What filling a PDF form did. `error` is set when no copy was written
// (the form is missing, damaged or cannot be written); `missingFields`
// names the values the form had no field for.
struct PdfFormFill
{
    bool ok = false;
    QString error;
    QStringList missingFields;
    int filled = 0;
};

// Writes a copy of the PDF form at `formPath` to `outPath` (beside, then
// renamed) with its fields set by their full names: text and choice
// fields take the value, a check box is ticked by any value but "Off" or
// an empty one, a radio button takes the state named; the appearances of
// the changed fields are made so every reader shows them.
PdfFormFill FillPdfForm(const QString &formPath, const QList<QPair<QString, QString>> &fields,
                        const QString &outPath);

} // namespace velorin
