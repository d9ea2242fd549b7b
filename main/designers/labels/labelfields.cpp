/*
 * Holds the fixed table behind the label's field picker and the arithmetic that places and sizes
 * fields, report box, map and grid. A field is addressed by its row number in the table, which the
 * entry constants and the literal numbers in LabelFieldLeft and LabelFieldText rely on. Measures
 * come in as inches, twips (1440 to the inch) or pixels and leave as whole pixels, with no state
 * kept between calls.
 */
#include "main/designers/labels/labelfields.h"

#include "main/designers/common/designerformat.h"

namespace velorin::designers::labels {

const std::array<LabelField, LabelFieldEntryCount> &LabelFieldCatalogue()
{
    // A row's index is its entry number, so an inserted row would shift MapEntry, FlagEntry and
    // the literal 7, 8, 9, 13 and 22 below. The switches stay last: LabelFieldOfObject stops
    // before them, so an empty name matches nothing.
    static const std::array<LabelField, LabelFieldEntryCount> fields = {{
        {"Mailing Label", "MailingLabel", 0, 50, 5},
        {"Report", "report", 0, 0, 20},
        {"Call", "Call", 0, 61, 26},
        {"Name", "Name", 20, 50, 5},
        {"Address 1", "Adr1", 20, 50, 5},
        {"Address 2", "Adr2", 20, 50, 5},
        {"City ST Zip", "Csz", 20, 50, 5},
        {"County", "County", 20, 0, 25},
        {"County ST", "CountyST", 20, 0, 25},
        {"Country", "Country", 20, 0, 25},
        {"Grid Sqr", "Grid", 12, 50, 5},
        {"Email", "Email", 12, 50, 5},
        {"URL", "URL", 12, 50, 5},
        {"Rig", "Rig", 12, 50, 5},
        {"Power", "Pwr", 12, 50, 5},
        {"Antenna", "Ant", 12, 50, 5},
        {"Amplifier", "Amp", 12, 50, 5},
        {"QSL Msg", "Msg", 12, 50, 5},
        {"Map", "Map", 0, 10, 10},
        {"Flag", "Flag", 0, 20, 20},
        {"ARRL", "ARRL", 0, 100, 5},
        {"QSL Mgr", "Mgr", 12, 50, 5},
        {"Rig/Pwr+", "RigPwr", 12, 50, 5},
        {"No Lines", "", 0, 0, 0},
        {"No Headers", "", 0, 0, 0},
    }};
    return fields;
}

QStringList LabelFieldCaptions()
{
    return CatalogueCaptions(LabelFieldCatalogue());
}

std::optional<int> LabelFieldOfObject(const QString &objectName)
{
    for (int i = 0; i < LabelFieldObjectCount; ++i)
        if (objectName == QLatin1String(LabelFieldCatalogue()[size_t(i)].object))
            return i;
    return std::nullopt;
}

bool IsPlainTextField(int entry)
{
    // The range test comes first, so a bad entry never indexes the table.
    return entry >= 0 && entry < LabelFieldObjectCount &&
           LabelFieldCatalogue()[size_t(entry)].fontSize > 0;
}

int LabelFieldLeft(int entry, double canvasPixels)
{
    switch (entry) {
    case 7:
    case 8:
        return int(RoundEven(canvasPixels / 2 - 200));
    case 9:
        return int(RoundEven(canvasPixels / 2));
    default:
        return entry >= 0 && entry < LabelFieldEntryCount
                   ? LabelFieldCatalogue()[size_t(entry)].left
                   : 0;
    }
}

QString LabelFieldText(int entry, const LabelFieldSources &s)
{
    // The sources are passed twice because the struct is both the owner's texts and the contact
    // samples.
    if (const auto text = FieldSampleText(CatalogueObject(LabelFieldCatalogue(), entry), s, s))
        return *text;
    // Rig and Rig/Pwr+ name the rig in use.
    if (entry == 13 || entry == 22)
        return QStringLiteral("Rig: ") + s.currentRig.toUpper();
    return QString();
}

QString LabelTextAttributes(const QString &fontCode, int fontSize, int red, int green, int blue)
{
    return TextFieldAttributes(fontCode, fontSize, red, green, blue);
}

QString LabelBoxAttributes()
{
    return BoxFieldAttributes();
}

LabelBox DefaultReportBox(double inchesWide, double inchesHigh, double tppX, double tppY)
{
    LabelBox b;
    // At 4 inches and 15 twips per pixel the left is 4 * 0.05 * 1440 / 15 = 19.2, so 19, and the
    // width is 345.6, so 346.
    b.left = int(RoundEven(inchesWide * 0.05 * 1440 / tppX));
    b.top = 20;
    b.width = int(RoundEven(inchesWide * 0.9 * 1440 / tppX));
    b.height = int(RoundEven(inchesHigh * 0.5 * 1440 / tppY));
    return b;
}

std::optional<QSize> FitMapSize(QSize picture, qint32 keptLeft, QSize kept, double canvasTwipsWide,
                                double canvasTwipsHigh, double tppX, double tppY)
{
    const double a = picture.width(), b = picture.height();
    if (a <= 0 || b <= 0)
        return std::nullopt;
    double w = 0, h = 0;
    // A square picture counts as wide. An 800 by 400 picture on a canvas 400 pixels wide gets w =
    // 400 - 20 = 380 and h = 190.
    if (b / a > 1) {
        if (keptLeft != 0)
            h = kept.height();
        else if (b * tppY <= canvasTwipsHigh)
            h = b;
        else
            h = double(RoundEven(canvasTwipsHigh / tppY - 20));
        w = double(RoundEven(h / b * a));
    } else {
        if (keptLeft != 0)
            w = kept.width();
        else if (a * tppX <= canvasTwipsWide)
            w = a;
        else
            w = double(RoundEven(canvasTwipsWide / tppX - 20));
        h = double(RoundEven(w / a * b));
    }
    // A canvas of 20 pixels or less can bring the side to zero or below, which ends here as no
    // size.
    if (w <= 0 || h <= 0 || !FitsShortValue(w) || !FitsShortValue(h))
        return std::nullopt;
    return QSize(int(w), int(h));
}

GridPass LabelGridPass(double canvasTwipsWide, double canvasTwipsHigh, double tppX, double tppY,
                       double inchesWide, double inchesHigh, int k)
{
    GridPass p;
    if (inchesWide <= 0 || inchesHigh <= 0 || k <= 0 || tppX <= 0 || tppY <= 0)
        return p;
    // A canvas of 5760 twips for 4 inches, with k = 2 and 15 twips per pixel, gives cells of 48
    // pixels in 8 columns.
    p.cellWidth = int(RoundEven(canvasTwipsWide / (inchesWide * k * tppX)));
    p.cellHeight = int(RoundEven(canvasTwipsHigh / (inchesHigh * k * tppY)));
    p.columns = int(RoundEven(inchesWide * k));
    p.rows = int(RoundEven(inchesHigh * k));
    return p;
}

} // namespace velorin::designers::labels
