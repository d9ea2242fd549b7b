#pragma once

#include "main/designers/common/fieldplacement.h"
#include "main/designers/common/ownertexts.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace velorin::designers::qsl {

// The entries of the card's field picker: 22 field objects, then three
// switches of card printing.
constexpr int FieldObjectCount = 22;
constexpr int FieldEntryCount = 25;
constexpr int ReportEntry = 9;
constexpr int ArrlEntry = 19;
constexpr int NoLinesEntry = 22;
constexpr int NoHeadersEntry = 23;
constexpr int TrimGuidesEntry = 24;

struct QslField
{
    const char *caption; // the picker's entry
    const char *object;  // the canvas object's name (case matters)
    int kind;            // 2 text, 1 picture, 7 owner-drawn box
    int left, top;       // default place; County, County ST, Country: see DefaultLeft
    int fontSize;        // default FontSize of a text field (0: none; Call: fitted)
};

// The catalogue in picker order; entries 22 to 24 name no object.
const std::array<QslField, FieldEntryCount> &QslFieldCatalogue();
QStringList QslFieldCaptions();

// The entry whose object has this name (exactly), none for other names.
std::optional<int> FieldEntryOfObject(const QString &objectName);

// The default left of a field on a card `cardPixels` wide: half of it for
// Country, less 200 for County and County ST.
int DefaultLeft(int entry, double cardPixels);

// What the text fields show while designing.
struct FieldSources : OwnerTexts, ContactSamples
{
    FieldSources() { message = QStringLiteral("QSL Note from log goes here"); }

    QString myCall, rigModel;
};
QString FieldText(int entry, const FieldSources &s);

// The attribute string of a new text field (not Call): font code, the
// catalogue's size and the current colour.
QString DefaultTextAttributes(const QString &fontCode, int fontSize, int red, int green, int blue);
// The new Call field's: code 15, the fitted size, red.
QString DefaultCallAttributes(int fittedSize);
// The report and ARRL boxes'.
QString DefaultBoxAttributes();

// What the removal of a field keeps for its next add.
using KeptFieldLayout = FieldPlacement;

} // namespace velorin::designers::qsl
