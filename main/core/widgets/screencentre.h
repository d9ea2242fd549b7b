#pragma once

class QWidget;

namespace velorin {

// `window` opens in the middle of its screen (the screen of its parent
// window), not over the window that opened it.
void OpenInTheScreenCentre(QWidget &window);

} // namespace velorin
