#pragma once

#include "main/designers/common/twipspicture.h"

#include <QString>
#include <array>
#include <optional>

namespace velorin::designers {

// The fill style cell under (x, y) twips of the picker: 0 no fill, 1 solid,
// 2..7 hatches; nothing outside the band of cells or between cells.
std::optional<int> FillStyleCellAt(double xTwips, double yTwips);
// Whether y twips of the picker lie within its band of cells.
bool InFillStyleBand(double yTwips);

// The "Fill Pattern" picker ("Picture5"): eight cells and, at its left, the
// sample of the chosen style ("Picture6", with the hatch pictures
// "Picture7" to "Picture12" lying over it).
class FillStylePicker : public TwipsPicture
{
    Q_OBJECT

public:
    FillStylePicker(double twipsPerPixel, QWidget *parent = nullptr);

    // The sample for a style "0" to "7": the hatch pictures hidden, then the
    // box grey (0), red (1) or the style's hatch shown.
    void showSample(const QString &fillStyle);
    // The sample's box in the button face, the hatch pictures left as they are.
    void paintSampleButtonFace();

    QWidget *Picture6 = nullptr;
    std::array<QWidget *, 6> hatchSamples{}; // Picture7 .. Picture12

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velorin::designers
