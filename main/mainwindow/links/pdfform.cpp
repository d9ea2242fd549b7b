/*
 * Fills the fields of a PDF form with qpdf and saves the result as a new file. The document is
 * loaded, changed and rendered wholly in memory, and outPath is written only after that has
 * succeeded. qpdf reports trouble by exceptions, which end here as result.error, so callers need
 * only look at ok.
 */
#include "main/mainwindow/links/pdfform.h"

#include "platform/privatefile.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

// qpdf's own smart pointer is not used here.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace velorin {

namespace {

void Open(QPDF &pdf, const QString &path)
{
    // Set before the file is read, since reading a flawed PDF can already raise warnings.
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(path).constData());
}

void SetField(QPDFFormFieldObjectHelper &field, const QString &value)
{
    // The kind of field decides the type of its value: checkboxes and radio buttons take a PDF
    // name, the rest a string.
    if (field.isCheckbox()) {
        // Any name but /Off ticks it with the box's own "on" state.
        const bool on = !value.isEmpty() && value != QLatin1String("Off");
        field.setV(QPDFObjectHandle::newName(on ? "/Yes" : "/Off"));
    } else if (field.isRadioButton()) {
        field.setV(QPDFObjectHandle::newName("/" + value.toStdString()));
    } else {
        // qpdf expects UTF-8 here, which is what toStdString gives.
        field.setV(value.toStdString());
    }
}

} // namespace

PdfFormFill FillPdfForm(const QString &formPath, const QList<QPair<QString, QString>> &fields,
                        const QString &outPath)
{
    PdfFormFill result;
    if (!QFile::exists(formPath)) {
        result.error = QStringLiteral("The form %1 was not found.").arg(formPath);
        return result;
    }
    QByteArray filled;
    try {
        QPDF pdf;
        Open(pdf, formPath);
        QPDFAcroFormDocumentHelper form(pdf);
        // Several field objects may carry the same full name, so each name keeps a list and a
        // value goes to all of them.
        QHash<QString, QList<QPDFFormFieldObjectHelper>> byName;
        for (QPDFFormFieldObjectHelper &field : form.getFormFields())
            byName[QString::fromStdString(field.getFullyQualifiedName())].append(field);
        for (const auto &[name, value] : fields) {
            auto it = byName.find(name);
            if (it == byName.end()) {
                // A name given twice is reported once.
                if (!result.missingFields.contains(name))
                    result.missingFields << name;
                continue;
            }
            for (QPDFFormFieldObjectHelper &field : *it)
                SetField(field, value);
            // Counts the pairs that found a field, not the objects set: one value put into two
            // fields of the same name adds 1.
            ++result.filled;
        }
        // Must follow the last change of a value, so that the drawn text of the fields matches
        // what they hold.
        form.generateAppearancesIfNeeded();
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        // Copies the bytes, because the buffer ends with this block.
        filled = QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()),
                            qsizetype(buffer->getSize()));
    } catch (const std::exception &e) {
        result.error = QStringLiteral("The form %1 cannot be read: %2")
                           .arg(formPath, QString::fromLocal8Bit(e.what()));
        return result;
    }
    velorin::platform::PrivateSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(filled) != filled.size() || !out.commit()) {
        result.error = QStringLiteral("The filled form %1 cannot be written: %2")
                           .arg(outPath, out.errorString());
        return result;
    }
    // Reached only after the commit, so ok means that the file is in place.
    result.ok = true;
    return result;
}

} // namespace velorin
