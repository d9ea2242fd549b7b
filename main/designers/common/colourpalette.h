#pragma once

#include "main/designers/common/twipspicture.h"

#include <QColor>
#include <optional>

namespace velorin::designers {

// What a press on the palette at (x, y) twips does: inside a row of
// swatches the current colour is shown again, and a swatch hit gives its
// colour; outside the rows nothing happens.
struct PaletteHit
{
    bool inRow = false;
    std::optional<QColor> colour;
};
PaletteHit PaletteColourAt(double xTwips, double yTwips);

// The colour palette ("Picture1"): two rows of 14 swatches and, in its left
// margin, the current-colour swatch "Picture2".
class ColourPalette : public TwipsPicture
{
    Q_OBJECT

public:
    ColourPalette(double twipsPerPixel, QWidget *parent = nullptr);

    QWidget *Picture2 = nullptr;
    void showCurrentColour(const QColor &colour);
    QColor currentColourShown() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_current = Qt::black;
};

} // namespace velorin::designers
