/*
 * Builds the texts and names that go with a label template: its comment lines, the file names for
 * saving, the stock it leaves in force, a free picture name and a web page of pictures. The
 * functions keep no state, so each result depends on the arguments, and for a picture name also on
 * the folder searched.
 */
#include "main/designers/labels/labeltemplate.h"

#include "main/core/textencoders.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/templatefiles.h"
#include "main/printing/labelstock.h"

#include <QDir>
#include <QLocale>

namespace velorin::designers::labels {

namespace {

qsizetype FileNameStart(const QString &path)
{
    // With no separator both searches give -1, so the name starts at 0. Taking the later one copes
    // with paths that mix both kinds.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

} // namespace

QStringList LabelTemplateCommentLines(const QDate &created, const QString &myCall,
                                      const QString &makerUrl, const LabelTemplateOptions &o)
{
    QStringList lines = TemplateHeaderLines(QStringLiteral("Label"), created, myCall, makerUrl)
                        << QString();
    AddPictureLines(lines, o.externalFiles, o.background);
    // Tested for presence, not for value, so a grid of 0 would still be written.
    if (o.grid)
        lines << QStringLiteral("Grid:") + QString::number(*o.grid);
    if (o.labelStock > 0)
        lines << QStringLiteral("Label:") + QString::number(o.labelStock);
    if (o.removeLines)
        lines << QStringLiteral("RemoveLines:True");
    if (o.removeHeaders)
        lines << QStringLiteral("RemoveHeaders:True");
    // Written even when the font name is empty, unlike the option lines above.
    lines << QStringLiteral("Call font:") + o.callFont;
    return lines;
}

QString LabelSaveTarget(const QString &chosen)
{
    if (chosen.isEmpty() || chosen.mid(FileNameStart(chosen)).contains(QLatin1Char('.')))
        return chosen;
    return chosen + QStringLiteral(".lbt");
}

QString LabelSaveAsSuggestion(const QString &templateFile)
{
    const QString name = templateFile.mid(FileNameStart(templateFile));
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // Cuts at the first dot: "mine.v2.lbt" becomes "mine.lbt".
    return dot >= 0 ? name.left(dot + 1) + QStringLiteral("lbt") : name + QStringLiteral(".lbt");
}

StockChoice LabelStockOfTemplate(std::optional<int> templateStock, int currentStock, int sheetSize)
{
    // A template that names no stock is not an unknown one, so the flag stays false.
    if (!templateStock)
        return {currentStock, false};
    if (!printing::LabelStockTable(*templateStock, sheetSize))
        return {currentStock, true};
    return {*templateStock, false};
}

QString FreeLabelPictureName(const QString &call, const QString &extension, const QString &folder)
{
    QString base = call;
    base.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    // Whatever else the call holds stays inside the folder.
    base.replace(QLatin1Char('.'), QLatin1Char('-'));
    // An empty call would otherwise leave a name made of nothing but a number or the extension.
    if (base.isEmpty())
        base = QStringLiteral("label");
    return FreeNumberedName(folder, base, extension);
}

QByteArray LabelWebPage(const QStringList &pictures)
{
    QString page = QStringLiteral(
        "<HTML>\r\n<HEAD>\r\n"
        "<meta http-equiv=Content-Type content=\"Text / html Charset = windows - 1252\"> \r\n"
        "<META NAME=\" GENERATOR\" Content=\"Quorvane Velorin 1#\" >\r\n"
        "<TITLE>Velorin Instant Web Page</TITLE>\r\n</HEAD>\r\n"
        "<BODY bgcolor=\"#EBEAE0\">\r\n<center>\r\n");
    // Escaping keeps a quote or an ampersand in a file name from ending or altering the src
    // attribute.
    for (const QString &p : pictures)
        page += QStringLiteral("<img src=\"") + p.toHtmlEscaped() +
                QStringLiteral("\">\r\n<br>\r\n<hr>\r\n");
    page += QStringLiteral("</center>\r\n</BODY>\r\n</HEAD>\r\n</HTML>\r\n");
    // The page says Windows-1252: a picture named after a call with letters
    // beyond ASCII must still be found.
    return EncodeWindows1252Html(page);
}

} // namespace velorin::designers::labels
