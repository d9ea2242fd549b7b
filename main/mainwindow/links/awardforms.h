#pragma once

#include "main/core/hookmembers.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QUrl;

namespace velorin {

// An award application to fill: the PDF form, the FDF file written beside
// it, and the values of its fields by their names.
struct AwardFormRequest
{
    QString pdfPath;
    QString fdfPath;
    QList<QPair<QString, QString>> fields;
};

// What the fill needs of the window: the desktop's opener and the
// operator's messages (title "Velorin"; icon a QMessageBox::Icon).
struct AwardFormHost
{
    std::function<bool(const QUrl &url)> openUrl;
    std::function<void(const QString &text, int icon)> message;
    using Members = MemberList<&AwardFormHost::openUrl, &AwardFormHost::message>;
};

enum class AwardFormOutcome {
    Opened,      // the filled copy is open
    BlankOpened, // nothing opens the filled copy: the blank form is open
    NotOpened,   // nothing could be opened
    Failed       // nothing was filled or opened (the operator was told why)
};

// The filled copy of a form: beside it, "<form>-filled.pdf".
QString FilledFormPath(const QString &pdfPath);

// Writes the FDF file (which no Linux reader applies), then a filled copy
// of the form, and opens that copy. A missing or damaged form, or data
// that cannot be written, stops the fill with a message and opens nothing,
// so no earlier fill is shown for this one; fields the form lacks are named
// in a trace line.
AwardFormOutcome FillAwardForm(const AwardFormRequest &request, const AwardFormHost &host);

} // namespace velorin
