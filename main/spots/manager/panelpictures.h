#pragma once

#include <QImage>
#include <QString>

class QStyle;
class QTextDocument;

namespace velorin::spots::manager {

// The pictures of the spot manager's panels, by their numbers: 105 the
// help sign, 106 the information sign. Null for another number.
QImage PanelPicture(int number, const QStyle &style);
// An inline tag drawing picture `number` 16 by 16 in a document that holds
// the panels' pictures (AddPanelPictures).
QString PanelPictureTag(int number);
void AddPanelPictures(QTextDocument &document, const QStyle &style);
// The same tag carrying the picture itself, for rich text whose document is
// out of reach (a label's).
QString InlinePanelPictureTag(int number, const QStyle &style);

// The panels' notice box around `inner` rich text: light blue, a 1 px grey
// frame, 4 px inside it. A one-cell table, since Qt's rich text draws no
// border on a div. `fullWidth`: as wide as its document.
QString PanelNoticeBoxStart(bool fullWidth = false);
QString PanelNoticeBoxEnd();

} // namespace velorin::spots::manager
