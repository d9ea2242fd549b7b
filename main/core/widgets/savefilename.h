#pragma once

#include <QString>

class QWidget;

namespace velorin {

// The save dialog with the extension of the file kind chosen in it: a name
// typed without one gets it in the dialog, so that the question before an
// existing file is overwritten asks about the file that is then written.
// `start` is a folder or a file; `filters` as QFileDialog takes them. Empty
// on cancel; `chosenFilter` gets the kind chosen.
QString ChooseSaveFileName(QWidget *parent, const QString &title, const QString &start,
                           const QString &filters, QString *chosenFilter = nullptr);

// The open dialog that finds the file of a name typed without its extension
// by the extension of the file kind chosen. Empty on cancel.
QString ChooseOpenFileName(QWidget *parent, const QString &title, const QString &start,
                           const QString &filters);

// The extension of a filter's first pattern: "sca" of "Scan (*.sca)".
QString FilterExtension(const QString &filter);

} // namespace velorin
