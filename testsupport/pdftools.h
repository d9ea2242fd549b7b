#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace velorin::testing {

// Pages of a PDF as pictures, through pdftoppm (poppler-utils); empty when
// it cannot be run.
QList<QImage> RasterisePdf(const QString &pdf, int dpi);
bool HavePdfToPpm();

// The words of a PDF with their boxes in points from the top left of their
// page (pdftotext -bbox), the page numbered from 1; empty when it cannot be run.
struct PdfWord
{
    QString text;
    QRectF box;
    int page = 1;
};
QList<PdfWord> ReadPdfWords(const QString &pdf);
// The names of the fonts a PDF uses (pdffonts).
QStringList ReadPdfFontNames(const QString &pdf);
bool HavePdfToText();

// Pixels whose colour differs by more than a quarter of the scale.
int FarPixels(const QImage &a, const QImage &b);

// A page compared with its reference picture; with VELORIN_WRITE_REFERENCES
// set the picture becomes the reference. Far pixels, or -1 when the sizes
// differ or there is no reference.
int FarPixelsFromReference(const QImage &page, const QString &reference);

// The fields of a PDF form as qpdf reads them back ("qpdf --json"): by full
// name, the value and the widget's appearance state ("/Yes", "/Off").
struct PdfFieldState
{
    QString value;
    QString appearance;
};
bool HaveQpdf();
QMap<QString, PdfFieldState> ReadPdfFormFields(const QString &pdf);

} // namespace velorin::testing
