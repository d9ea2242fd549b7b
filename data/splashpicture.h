#pragma once

#include <QImage>

namespace velorin {

// The splash's picture as the build ships it (Bmps/splash4.jpg): 600 × 300,
// clear outside its rounded shape so the screen behind shows there, and
// light where the version text is written.
QImage DrawSplashPicture();

} // namespace velorin
