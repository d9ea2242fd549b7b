/*
 * Supplies two small style-drawn signs and a notice frame to rich text, where a sign is either a
 * resource stored in the document under a made-up address or a PNG embedded in its tag.
 */
#include "main/spots/manager/panelpictures.h"

#include <QBuffer>
#include <QIcon>
#include <QStyle>
#include <QTextDocument>
#include <QUrl>

namespace velorin::spots::manager {

namespace {

// Must list each number PanelPicture knows: one left out here would get a tag but no resource in
// the document.
constexpr int kNumbers[] = {105, 106};

QString PictureName(int number)
{
    // The tag and the stored resource meet by this text, 105 giving "velorin:picture105", so both
    // take it from here.
    return QStringLiteral("velorin:picture%1").arg(number);
}

QString Tag(const QString &source)
{
    return QStringLiteral("<img src='") + source + QStringLiteral("' width='16' height='16'>");
}

} // namespace

QImage PanelPicture(int number, const QStyle &style)
{
    QStyle::StandardPixmap which;
    if (number == 105)
        which = QStyle::SP_DialogHelpButton;
    else if (number == 106)
        which = QStyle::SP_MessageBoxInformation;
    else
        return {};
    return style.standardIcon(which).pixmap(16, 16).toImage();
}

QString PanelPictureTag(int number)
{
    return Tag(PictureName(number));
}

void AddPanelPictures(QTextDocument &document, const QStyle &style)
{
    for (const int number : kNumbers)
        document.addResource(QTextDocument::ImageResource, QUrl(PictureName(number)),
                             PanelPicture(number, style));
}

QString PanelNoticeBoxStart(bool fullWidth)
{
    return QStringLiteral("<table border='1' cellspacing='0' cellpadding='4'") +
           (fullWidth ? QStringLiteral(" width='100%'") : QString()) +
           QStringLiteral(" bgcolor='#e4ecf7' style='border-color:#767676; border-style:solid; "
                          "font-family:Tahoma'><tr><td>");
}

QString PanelNoticeBoxEnd()
{
    return QStringLiteral("</td></tr></table>");
}

QString InlinePanelPictureTag(int number, const QStyle &style)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An unknown number gives a null image, which saves nothing and leaves the tag without picture
    // data.
    PanelPicture(number, style).save(&buffer, "PNG");
    return Tag(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
}

} // namespace velorin::spots::manager
