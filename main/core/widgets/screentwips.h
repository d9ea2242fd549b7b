#pragma once

class QWidget;

namespace velorin {

// Twips at the resolution of the screen a widget is on (the primary screen
// before it shows; 96 dots an inch without one).
int ScreenTwipsToPixels(const QWidget &widget, int twips, bool vertical = false);
int ScreenPixelsToTwips(const QWidget &widget, int pixels, bool vertical = false);
double ScreenTwipsPerPixel(const QWidget &widget, bool vertical = false);

} // namespace velorin
