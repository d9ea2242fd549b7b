/*
 * Turns an object's attribute string into a QFont and a text colour, by reading it one key at a
 * time through the two lambdas below.
 */
#include "main/designers/common/contactfieldfont.h"

#include "main/canvas/canvasattributes.h"
#include "main/designers/common/designerformat.h"

#include <algorithm>

namespace velorin::designers {

ContactFieldFont ContactFieldFontOf(const QString &attributes)
{
    const auto attribute = [&](const char *key) {
        return canvas::AttributeString(attributes, QLatin1String(key));
    };
    const auto on = [&](const char *key) { return LeadingNumber(attribute(key)) != 0; };
    ContactFieldFont f;
    f.font.setFamily(canvas::FontNameFromCode(attribute("FontName")));
    f.font.setItalic(on("FontItalic"));
    f.font.setBold(on("FontBold"));
    f.font.setStrikeOut(on("FontStrikeout"));
    f.font.setUnderline(on("FontUnderline"));
    const QString size = attribute("FontSize");
    // FontSize 16 gives 12 points. The floor of 1 is there because QFont refuses a point size of
    // zero or less.
    f.font.setPointSizeF(size.isEmpty() ? 20 : std::max(1.0, 0.75 * LeadingNumber(size)));
    f.colour = ParseRgbColour(attribute("ForeColor"));
    return f;
}

} // namespace velorin::designers
