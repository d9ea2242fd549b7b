/*
 * Runs the poppler tools and qpdf as child processes and turns what they print or write into
 * pictures, words, font names and form fields a test can compare. Each reader waits up to 60
 * seconds for its tool and gives an empty result when the tool cannot start, takes too long or
 * exits with an error. An empty result can therefore also mean a missing tool, which the Have
 * functions tell apart beforehand. The picture comparison runs no tool: it counts far pixels
 * between two images, one of them read from a reference file if asked.
 */
#include "testsupport/pdftools.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace velorin::testing {

QList<QImage> RasterisePdf(const QString &pdf, int dpi)
{
    // pdftoppm builds its file names from this prefix, so the pages land beside the PDF and stay
    // there: form.pdf gives form.pdf-page-1.png.
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    QList<QImage> pages;
    const QFileInfo info(prefix);
    // pdftoppm pads the page numbers of one document to the same width, so name order is page
    // order: 09 comes before 10.
    const QStringList files =
        QDir(info.path())
            .entryList({info.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        pages.append(
            QImage(info.path() + QLatin1Char('/') + f).convertToFormat(QImage::Format_RGB32));
    return pages;
}

bool HavePdfToPpm()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

namespace {

QByteArray RunTool(const QString &tool, const QStringList &arguments)
{
    QProcess run;
    run.start(tool, arguments);
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    return run.readAllStandardOutput();
}

} // namespace

QList<PdfWord> ReadPdfWords(const QString &pdf)
{
    const QString html = QString::fromUtf8(
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    // One pattern matches page tags and words alike, so the matches come in document order and a
    // word belongs to the last page tag before it. The text is taken as the markup has it,
    // character escapes included.
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" "
                       "xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord w;
        w.box = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        w.text = m.captured(5);
        w.page = page;
        words << w;
    }
    return words;
}

QStringList ReadPdfFontNames(const QString &pdf)
{
    QStringList names;
    const QStringList lines =
        QString::fromUtf8(RunTool(QStringLiteral("pdffonts"), {pdf})).split(QLatin1Char('\n'));
    // The first column is the name, up to the first space. A failed run leaves a single empty
    // line, so the loop never starts and the list stays empty.
    for (qsizetype i = 2; i < lines.size(); ++i) // two heading lines
        if (const QString name = lines[i].section(QLatin1Char(' '), 0, 0); !name.isEmpty())
            names << name;
    return names;
}

bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

// The size of `a` sets the loops, so `b` must be at least as large.
int FarPixels(const QImage &a, const QImage &b)
{
    int far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // The widest gap of the three channels decides, and it must exceed 64: reds of 200 and
            // 130 count, reds of 200 and 136 do not.
            far += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                             std::abs(p.blue() - q.blue())}) > 64;
        }
    return far;
}

int FarPixelsFromReference(const QImage &page, const QString &reference)
{
    // Written before the reference is read below, so such a run compares the page with the file it
    // has just saved.
    if (qEnvironmentVariableIsSet("VELORIN_WRITE_REFERENCES"))
        page.save(reference);
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    // A null page and a missing reference have the same empty size, so without the null test they
    // would pass as equal with 0 far pixels.
    if (expected.isNull() || expected.size() != page.size())
        return -1;
    return FarPixels(page, expected);
}

bool HaveQpdf()
{
    return !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty();
}

QMap<QString, PdfFieldState> ReadPdfFormFields(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("qpdf"),
               {QStringLiteral("--json=2"), QStringLiteral("--json-key=acroform"), pdf});
    QMap<QString, PdfFieldState> fields;
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return fields;
    // A missing key or unreadable JSON turns into an empty object or array at each step, which
    // leaves the loop nothing to do.
    const QJsonArray list = QJsonDocument::fromJson(tool.readAllStandardOutput())
                                .object()
                                .value(QStringLiteral("acroform"))
                                .toObject()
                                .value(QStringLiteral("fields"))
                                .toArray();
    for (const QJsonValue &v : list) {
        const QJsonObject f = v.toObject();
        PdfFieldState s;
        const QJsonValue value = f.value(QStringLiteral("value"));
        // Text values come back as "u:text"; names as "/Name".
        s.value = value.toString();
        // "u:Anna" becomes "Anna" while "/Yes" keeps its slash; a value that is not a JSON string
        // is already empty here.
        if (s.value.startsWith(QLatin1String("u:")))
            s.value = s.value.mid(2);
        s.appearance = f.value(QStringLiteral("annotation"))
                           .toObject()
                           .value(QStringLiteral("appearancestate"))
                           .toString();
        // Entries that share a full name overwrite each other, so the last one listed stays.
        fields.insert(f.value(QStringLiteral("fullname")).toString(), s);
    }
    return fields;
}

} // namespace velorin::testing
