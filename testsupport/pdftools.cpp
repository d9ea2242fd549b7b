#include "testsupport/pdftools.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace velorin::testing {

QList<QImage> RasterisePdf(const QString &pdf, int dpi)
{
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {};
    QList<QImage> pages;
    const QFileInfo info(prefix);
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

int FarPixels(const QImage &a, const QImage &b)
{
    int far = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            far += std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                             std::abs(p.blue() - q.blue())}) > 64;
        }
    return far;
}

int FarPixelsFromReference(const QImage &page, const QString &reference)
{
    if (qEnvironmentVariableIsSet("VELORIN_WRITE_REFERENCES"))
        page.save(reference);
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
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
        if (s.value.startsWith(QLatin1String("u:")))
            s.value = s.value.mid(2);
        s.appearance = f.value(QStringLiteral("annotation"))
                           .toObject()
                           .value(QStringLiteral("appearancestate"))
                           .toString();
        fields.insert(f.value(QStringLiteral("fullname")).toString(), s);
    }
    return fields;
}

} // namespace velorin::testing
