/*
 * Turns the album's rows into the slideshow's XML and turns such XML back into rows. Both
 * directions rest on one layout: a slide holds its image, its transition and a draw_text whose
 * first text is the number and whose second is the caption, so a change to the written order must
 * be made in the reader too. No state is kept between calls.
 */
#include "main/website/slideshow.h"

#include "main/website/playlistfiles.h"

#include <QXmlStreamReader>

namespace velorin::website {

namespace {

const QString kCircle = QStringLiteral("<circle x='295' y='25' radius='13' fill_color='888888' "
                                       "fill_alpha='30' line_alpha='0' />");
const QString kLine = QStringLiteral("<line x1='30' y1='200' x2='290' y2='200' "
                                     "line_color='888888' line_thickness='48' line_alpha='60' />");
// This and kCaptionText are open tags: the code that uses them must add the text and "</text>"
// itself, or the document no longer parses.
const QString kNumberText = QStringLiteral(
    "<text x='270' y='15' width='50' align='center' size='12' color='FFFFFF' alpha='75'>");
const QString kCaptionText = QStringLiteral(
    "<text x='30' y='180' width='260' align='center' size='14' color='FFFF00' alpha='100'>");

// The read-back's bound on a document that never ends its slides.
constexpr int kMaxVisits = 1000;

QString Tabs(int n)
{
    return QString(n, QLatin1Char('\t'));
}

} // namespace

bool IsLocalPhoto(const QString &imageUrl)
{
    return imageUrl.contains(QLatin1Char('\\')) || imageUrl.startsWith(QLatin1Char('/'));
}

QString PhotoPlace(const QString &imageUrl)
{
    return IsLocalPhoto(imageUrl) ? QStringLiteral("photos/") + FileNamePart(imageUrl) : imageUrl;
}

std::optional<QByteArray> SlideshowXml(QList<SlideRow> &rows, bool autoStart, QString *error)
{
    if (rows.isEmpty()) {
        // This text starts with an XML declaration, while the one built from rows does not.
        // ReadSlideshow parses both and takes the intro for an album of one photo with the
        // description "Photo Album".
        const QString intro =
            QStringLiteral("<slideshow><slide><image url='photos/vllive.jpg' />"
                           "<transition type='dissolve' /><navigation next='1' />"
                           "<draw_circle>") +
            kCircle + QStringLiteral("</draw_circle><draw_line>") + kLine +
            QStringLiteral("</draw_line><draw_text>") + kNumberText + QStringLiteral("1</text>") +
            kCaptionText +
            QStringLiteral("Photo Album</text></draw_text></slide>"
                           "<control x='260' y='210' height='25' bar_visible='on' "
                           "play_visible='true' /></slideshow>");
        return (QStringLiteral("<?xml version=\"1.0\"?>\r\n") + intro + QStringLiteral("\r\n"))
            .toUtf8();
    }
    // All descriptions are checked before a row is touched, because the loop below writes default
    // transitions into the caller's rows; a check inside it could leave some of them changed.
    for (const SlideRow &r : rows)
        if (r.description.isEmpty()) {
            if (error)
                *error = QStringLiteral("Description must be entered.");
            return std::nullopt;
        }
    const QString crlf = QStringLiteral("\r\n");
    const int n = int(rows.size());
    QString t = QStringLiteral("<slideshow>") + crlf;
    for (int i = 0; i < n; ++i) {
        SlideRow &r = rows[i];
        t += Tabs(1) + QStringLiteral("<slide>") + crlf;
        t += Tabs(2) + QStringLiteral("<image url='") + XmlText(PhotoPlace(r.imageUrl)) +
             QStringLiteral("' duration='6' />") + crlf;
        if (r.transition.isEmpty()) {
            r.transition = QStringLiteral("dissolve");
            t += Tabs(2) + QStringLiteral("<transition type='dissolve' />") + crlf;
        } else {
            // "Wipe Left" is written as type='wipe_left'. ReadSlideshow turns the underscore back
            // into a blank but cannot restore the capitals.
            QString type = r.transition.toLower();
            type.replace(QLatin1Char(' '), QLatin1Char('_'));
            t += Tabs(2) + QStringLiteral("<transition type='") + XmlText(type) +
                 QStringLiteral("' duration='2' />") + crlf;
        }
        // With five photos the third slide (i = 2) gets next='3' under autoStart and next='2', its
        // own index, without it. The first slide also gets backward='4', which is n - 1.
        const int next = autoStart ? i + 1 : i;
        t += Tabs(2) + QStringLiteral("<navigation next='") + QString::number(next);
        if (i == 0)
            t += QStringLiteral("' backward='") + QString::number(n - 1);
        t += QStringLiteral("' />") + crlf;
        t += Tabs(2) + QStringLiteral("<draw_circle>") + crlf + Tabs(3) + kCircle + crlf + Tabs(2) +
             QStringLiteral("</draw_circle>") + crlf;
        t += Tabs(2) + QStringLiteral("<draw_line>") + crlf + Tabs(3) + kLine + crlf + Tabs(2) +
             QStringLiteral("</draw_line>") + crlf;
        t += Tabs(2) + QStringLiteral("<draw_text>") + crlf;
        t += Tabs(3) + kNumberText + QString::number(i + 1) + QStringLiteral("</text>") + crlf;
        t += Tabs(3) + kCaptionText + XmlText(r.description) + QStringLiteral("</text>") + crlf;
        t += Tabs(2) + QStringLiteral("</draw_text>") + crlf;
        t += Tabs(1) + QStringLiteral("</slide>") + crlf;
    }
    t += Tabs(1) +
         QStringLiteral("<control x='260' y='210' height='25' bar_visible='on' play_visible='") +
         (autoStart ? QStringLiteral("true") : QString()) + QStringLiteral("' />") + crlf;
    t += QStringLiteral("</slideshow>") + crlf + crlf;
    return t.toUtf8();
}

std::optional<QList<SlideRow>> ReadSlideshow(const QString &xml, SlideshowWalk *walk)
{
    QList<SlideRow> rows;
    // XML allows nothing, not even a blank, ahead of its declaration, so surrounding white space
    // is cut first.
    QXmlStreamReader r(xml.trimmed());
    int visits = 0;
    // Where the walk is inside the current slide.
    int depth = 0, slideDepth = -1, drawTextDepth = -1, texts = 0;
    bool slideHasPhoto = false;
    SlideRow row;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Raised before a start tag is examined and lowered after an end tag is, so both tags
            // of an element see the same depth.
            ++depth;
            const QStringView name = r.name();
            if (slideDepth < 0) {
                if (name == QLatin1String("slide")) {
                    slideDepth = depth;
                    slideHasPhoto = false;
                    // A fresh row keeps the texts of a slide without a photo from leaking into the
                    // next one.
                    row = SlideRow{};
                }
                continue;
            }
            if (depth == slideDepth + 1) {
                // A slide's children are visited up to its photo, which takes
                // in the rest of the slide: one visit for each photo saved.
                if (!slideHasPhoto) {
                    // Stopping here is no parse error: slides already closed are kept and the one
                    // being read is dropped. Where the image comes first a slide costs one visit,
                    // so 1,000 such photos fit.
                    if (visits == kMaxVisits)
                        break;
                    ++visits;
                }
                const QString url = r.attributes().value(QLatin1String("url")).toString();
                if (!slideHasPhoto && !url.isEmpty()) {
                    slideHasPhoto = true;
                    row.imageUrl = url;
                } else if (name == QLatin1String("transition")) {
                    row.transition = r.attributes().value(QLatin1String("type")).toString();
                    row.transition.replace(QLatin1Char('_'), QLatin1Char(' '));
                } else if (name == QLatin1String("draw_text")) {
                    drawTextDepth = depth;
                    texts = 0;
                }
            } else if (drawTextDepth > 0 && depth == drawTextDepth + 1 &&
                       name == QLatin1String("text") && ++texts == 2) {
                // readElementText also consumes the end tag, so the loop gets no EndElement for
                // this text and depth is lowered by hand. Otherwise the slide's end would not
                // match slideDepth and its row would be lost.
                row.description = r.readElementText();
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == drawTextDepth)
                drawTextDepth = -1;
            if (depth == slideDepth) {
                if (slideHasPhoto) {
                    if (row.transition.isEmpty())
                        row.transition = QStringLiteral("Dissolve");
                    // The size before the row is added gives 0, 1, 2 without gaps, even after a
                    // skipped slide.
                    row.photoOrder = int(rows.size());
                    rows << row;
                }
                slideDepth = -1;
            }
            --depth;
        }
    }
    if (walk) {
        walk->visits = visits;
        // A parse error is named first, since a text that breaks off early may hold no rows for
        // that very reason.
        walk->error = r.hasError()     ? r.errorString()
                      : rows.isEmpty() ? QStringLiteral("the album holds no slide with a photo")
                                       : QString();
    }
    if (r.hasError() || rows.isEmpty())
        return std::nullopt;
    return rows;
}

} // namespace velorin::website
