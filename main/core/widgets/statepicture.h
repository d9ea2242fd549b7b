#pragma once

#include <QColor>
#include <QPixmap>

namespace velorin {

// The state pictures of status panes: neutral (waiting), off (fault, no
// device) and on (ready).
enum class StatePicture { Neutral, Off, On };

QColor StatePictureColour(StatePicture picture);
// The picture as a round mark `size` pixels across, for a pane that shows a
// picture beside its text.
QPixmap StatePicturePixmap(StatePicture picture, int size);

} // namespace velorin
