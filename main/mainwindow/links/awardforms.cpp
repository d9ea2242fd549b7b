/*
 * Fills an award application and shows it: the FDF data is written first, then FillPdfForm makes
 * the filled copy, then the host's opener is given that copy. A step that fails tells the operator
 * and returns at once, so the opener is reached only with a copy made by this call. When the copy
 * does not open, the blank form is tried instead.
 */
#include "main/mainwindow/links/awardforms.h"

#include "main/core/tracelog.h"
#include "main/mainwindow/links/outsideprograms.h"
#include "main/mainwindow/links/pdfform.h"

#include "platform/privatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QUrl>

namespace velorin {

namespace {

// An empty answer means success; anything else is the reason for the message.
QString WriteFdf(const AwardFormRequest &r)
{
    velorin::platform::PrivateSaveFile out(r.fdfPath);
    const QByteArray text = BuildFdf(r.pdfPath, r.fields);
    // The order matters: the folder must exist before the file is opened in it, and a short write
    // must stop before the commit. A failed mkpath leaves no error text in the file object, hence
    // the wording made up here.
    if (!QDir().mkpath(QFileInfo(r.fdfPath).path()) || !out.open(QIODevice::WriteOnly) ||
        out.write(text) != text.size() || !out.commit())
        return out.errorString().isEmpty() ? QStringLiteral("the folder cannot be made")
                                           : out.errorString();
    return {};
}

} // namespace

QString FilledFormPath(const QString &pdfPath)
{
    const QFileInfo form(pdfPath);
    // Only the last suffix is dropped: "wac.new.pdf" becomes "wac.new-filled.pdf" in the same
    // folder.
    return form.dir().filePath(form.completeBaseName() + QStringLiteral("-filled.pdf"));
}

AwardFormOutcome FillAwardForm(const AwardFormRequest &r, const AwardFormHost &host)
{
    CheckHooksSet(host);
    const auto tell = [&host](const QString &text, QMessageBox::Icon icon) {
        if (host.message)
            host.message(text, icon);
    };
    // A host without an opener counts as one that failed to open the file.
    const auto open = [&host](const QString &path) {
        return host.openUrl && host.openUrl(QUrl::fromLocalFile(path));
    };
    // Tested before anything is written, so a missing form leaves no FDF file behind.
    if (!QFileInfo(r.pdfPath).isFile()) {
        tell(QStringLiteral("The application form ") + r.pdfPath +
                 QStringLiteral(" was not found.\r\n\r\nVelorin will not fill in the form."),
             QMessageBox::Warning);
        return AwardFormOutcome::Failed;
    }
    if (const QString error = WriteFdf(r); !error.isEmpty()) {
        TraceAlways(QStringLiteral("Award form data not written: ") + r.fdfPath +
                    QStringLiteral(": ") + error);
        tell(QStringLiteral("The form data ") + r.fdfPath +
                 QStringLiteral(" could not be written: ") + error +
                 QStringLiteral("\r\n\r\nVelorin will not fill in the form."),
             QMessageBox::Warning);
        return AwardFormOutcome::Failed;
    }
    const QString filled = FilledFormPath(r.pdfPath);
    const PdfFormFill fill = FillPdfForm(r.pdfPath, r.fields, filled);
    if (!fill.ok) {
        TraceAlways(QStringLiteral("Award form not filled: ") + fill.error);
        tell(fill.error + QStringLiteral("\r\n\r\nVelorin will not fill in the form."),
             QMessageBox::Warning);
        return AwardFormOutcome::Failed;
    }
    // Fields the form lacks do not stop the fill; the others are already in the copy.
    if (!fill.missingFields.isEmpty())
        TraceAlways(QStringLiteral("Award form ") + r.pdfPath +
                    QStringLiteral(" has no field for: ") +
                    fill.missingFields.join(QStringLiteral(", ")));
    if (open(filled))
        return AwardFormOutcome::Opened;
    // One message for what happened: the blank form opened after all, or
    // nothing opens PDF files.
    if (open(r.pdfPath)) {
        tell(QStringLiteral("The file ") + filled +
                 QStringLiteral(" is not associated with a PDF reader.\r\n\r\nVelorin will not "
                                "fill in the form."),
             QMessageBox::Information);
        return AwardFormOutcome::BlankOpened;
    }
    // The code 31 is chosen here for its text about a missing file association; it is not the
    // result of a call.
    tell(QStringLiteral("Velorin was unable to open a PDF reader.\r\n\r\n") +
             ShellExecuteErrorText(31),
         QMessageBox::Warning);
    return AwardFormOutcome::NotOpened;
}

} // namespace velorin
