/*
 * Holds the card's field table and answers questions about a field by its entry number. That
 * number is at once the picker row, the index into the table and the index into the name list of
 * FieldEntryOfObject, so the three must keep one order. The default places, sample texts and
 * attribute strings of new fields are derived here too.
 */
#include "main/designers/qsl/qslfields.h"

#include "main/designers/common/designerformat.h"

namespace velorin::designers::qsl {

const std::array<QslField, FieldEntryCount> &QslFieldCatalogue()
{
    // A row's position is its entry number: ReportEntry is 9, ArrlEntry 19 and the three switches
    // 22 to 24. Inserting or moving a row means changing those constants, the numbers in
    // DefaultLeft and FieldText, and the name list below.
    static const std::array<QslField, FieldEntryCount> catalogue = {{
        {"Call", "Call", 2, 61, 26, 0},
        {"Name", "Name", 2, 300, 200, 16},
        {"Address 1", "Adr1", 2, 300, 220, 16},
        {"Address 2", "Adr2", 2, 300, 240, 16},
        {"City ST Zip", "Csz", 2, 300, 260, 16},
        {"County", "County", 2, 0, 25, 20},
        {"County ST", "CountyST", 2, 0, 25, 20},
        {"Country", "Country", 2, 0, 25, 20},
        {"Grid Sqr", "Grid", 2, 50, 310, 10},
        {"Report", "report", 7, 70, 200, 0},
        {"Email", "Email", 2, 50, 290, 10},
        {"URL", "URL", 2, 50, 300, 10},
        {"Rig", "Rig", 2, 50, 260, 10},
        {"Power", "Pwr", 2, 50, 250, 10},
        {"Antenna", "Ant", 2, 50, 270, 10},
        {"Amplifier", "Amp", 2, 50, 280, 10},
        {"QSL Note", "Msg", 2, 50, 240, 10},
        {"Map", "Map", 7, 10, 10, 0},
        {"Flag", "Flag", 1, 21, 50, 0},
        {"ARRL", "ARRL", 7, 40, 250, 0},
        {"QSL Mgr", "Mgr", 2, 50, 5, 12},
        {"Rig/Pwr+", "RigPwr", 2, 50, 5, 12},
        {"No Lines", "", 0, 0, 0, 0},
        {"No Headers", "", 0, 0, 0, 0},
        {"Trim Guides!", "", 0, 0, 0, 0},
    }};
    return catalogue;
}

QStringList QslFieldCaptions()
{
    return CatalogueCaptions(QslFieldCatalogue());
}

std::optional<int> FieldEntryOfObject(const QString &objectName)
{
    // The report box ("report") is left out: its entry is "Report".
    static const char *const names[] = {"Call",     "Name",    "Adr1", "Adr2",   "Csz",   "County",
                                        "CountyST", "Country", "Grid", "Report", "Email", "URL",
                                        "Rig",      "Pwr",     "Ant",  "Amp",    "Msg",   "Map",
                                        "Flag",     "ARRL",    "Mgr",  "RigPwr"};
    // The comparison respects case: "Csz" gives 4 and "Report" gives 9, while "report" and "csz"
    // give no entry.
    for (int i = 0; i < int(std::size(names)); ++i)
        if (objectName == QLatin1String(names[i]))
            return i;
    return std::nullopt;
}

int DefaultLeft(int entry, double cardPixels)
{
    const float half = float(cardPixels) / 2;
    if (entry == 7)
        return int(RoundEven(half));
    // On a card 528 pixels wide, half is 264: Country starts at 264, County and County ST at 64.
    if (entry == 5 || entry == 6)
        return int(RoundEven(half - 200));
    // There is no range check: entry must lie between 0 and 24.
    return QslFieldCatalogue()[size_t(entry)].left;
}

QString FieldText(int entry, const FieldSources &s)
{
    // s is passed twice because FieldSources is both the owner's texts and the contact samples.
    // The switch below is reached only when the shared lookup has no text for the object.
    if (const auto text = FieldSampleText(CatalogueObject(QslFieldCatalogue(), entry), s, s))
        return *text;
    switch (entry) {
    case 0:
        return s.myCall;
    case 12:
        return QStringLiteral("Rig: ") + s.rig;
    case 21:
        // A rigModel of "abc-1" shows as "Rig: ABC-1"; entry 12 keeps its text as written.
        return QStringLiteral("Rig: ") + s.rigModel.toUpper();
    default:
        return QString();
    }
}

QString DefaultTextAttributes(const QString &fontCode, int fontSize, int red, int green, int blue)
{
    return TextFieldAttributes(fontCode, fontSize, red, green, blue);
}

QString DefaultCallAttributes(int fittedSize)
{
    // A fittedSize of 120 gives
    // "FontName=15;FontSize=120;ForeColor=RGB(255,0,0);FillStyle=1;FontBold=0".
    return QStringLiteral("FontName=15;FontSize=") + QString::number(fittedSize) +
           QStringLiteral(";ForeColor=RGB(255,0,0);FillStyle=1;FontBold=0");
}

QString DefaultBoxAttributes()
{
    return BoxFieldAttributes();
}

} // namespace velorin::designers::qsl
