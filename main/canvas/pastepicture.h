#pragma once

#include <QString>

class QTime;

namespace velorin::canvas {

class Pic;

struct PastedPicture
{
    QString name;  // the new object; empty when nothing was added
    QString error; // why nothing was added; empty for an empty clipboard
};

// Ctrl+V in a designer and the main window's Edit Paste: the clipboard's
// picture becomes a picture object "bmp" + seconds at (2, 2) at its own
// size, its bitmap written to `folder` (created when missing) as the
// object's name + ".bmp". A name already on the canvas or in the folder gets
// a suffix. When the clipboard holds no picture, or the file cannot be
// written, nothing is added.
PastedPicture PastePictureObject(Pic &pic, const QString &folder, const QTime &now);

} // namespace velorin::canvas
