#pragma once

#include <QFont>
#include <QString>

namespace velorin::designers {

// How a text that printing fills per contact (rig, power, QSL note,
// manager, mailing address) looks on the page: the font its object's
// attributes give (font code, bold, italic, underline and strikeout, in
// points 0.75 of its FontSize, 20 without one) and the text colour
// (r + 256 g + 65536 b, black without a ForeColor).
struct ContactFieldFont
{
    QFont font;
    int colour = 0;
};
ContactFieldFont ContactFieldFontOf(const QString &attributes);

} // namespace velorin::designers
