#pragma once

#include "main/designers/common/fieldplacement.h"
#include "main/designers/common/ownertexts.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace velorin::designers::labels {

// The label's field picker: 23 field objects, then the report block's two
// switches.
constexpr int LabelFieldObjectCount = 23;
constexpr int LabelFieldEntryCount = 25;
constexpr int MailingLabelEntry = 0;
constexpr int ReportEntry = 1;
constexpr int CallEntry = 2;
constexpr int MapEntry = 18;
constexpr int FlagEntry = 19;
constexpr int ArrlEntry = 20;
constexpr int NoLinesEntry = 23;
constexpr int NoHeadersEntry = 24;

struct LabelField
{
    const char *caption; // the picker's entry
    const char *object;  // the canvas object's name (case matters); empty for the switches
    int fontSize;        // a new text field's FontSize (0: not a plain text field)
    int left, top;       // default place (County, County ST, Country: see LabelFieldLeft)
};

// The catalogue in picker order.
const std::array<LabelField, LabelFieldEntryCount> &LabelFieldCatalogue();
QStringList LabelFieldCaptions();

// The entry whose object has this name (exactly), none for other names.
std::optional<int> LabelFieldOfObject(const QString &objectName);

// Whether an entry is one of the seventeen plain text fields.
bool IsPlainTextField(int entry);

// The default left of a text field on a canvas `canvasPixels` wide: half of
// it for Country, less 200 for County and County ST (halves to even).
int LabelFieldLeft(int entry, double canvasPixels);

// What the text fields show while designing.
struct LabelFieldSources : OwnerTexts, ContactSamples
{
    LabelFieldSources() { message = QStringLiteral("QSL message goes here"); }

    QString currentRig = QStringLiteral("none");
};
// The text of a plain text field; empty for other entries.
QString LabelFieldText(int entry, const LabelFieldSources &s);

// A new text field's (and the mailing label's) attributes: font code, size
// and the current colour in plain decimals.
QString LabelTextAttributes(const QString &fontCode, int fontSize, int red, int green, int blue);
// The report block's and the emblem's.
QString LabelBoxAttributes();

using SavedFieldPlacement = FieldPlacement;

// The report block's default box on a label of `inchesWide` by `inchesHigh`:
// 5 % in, 90 % wide, half high, top 20 (halves to even).
struct LabelBox
{
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const LabelBox &) const = default;
};
LabelBox DefaultReportBox(double inchesWide, double inchesHigh, double twipsPerPixelX,
                          double twipsPerPixelY);

// The map's size on the canvas: a picture `picture` pixels large fitted by
// its longer side into the canvas (twips), or the kept size along that side
// when the map was placed before (`keptLeft` not 0). None for a picture
// without a size.
std::optional<QSize> FitMapSize(QSize picture, qint32 keptLeft, QSize kept, double canvasTwipsWide,
                                double canvasTwipsHigh, double twipsPerPixelX,
                                double twipsPerPixelY);

// One pass of the layout grid: cells of 1/k inch over the label, for a
// canvas of `canvasTwipsWide` by `canvasTwipsHigh`.
struct GridPass
{
    int cellWidth = 0, cellHeight = 0, columns = 0, rows = 0;
    bool operator==(const GridPass &) const = default;
};
GridPass LabelGridPass(double canvasTwipsWide, double canvasTwipsHigh, double twipsPerPixelX,
                       double twipsPerPixelY, double inchesWide, double inchesHigh, int k);

} // namespace velorin::designers::labels
