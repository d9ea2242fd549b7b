#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>

namespace velorin::designers {

// The picture of a designer tool, drawn here (tool ids of the bars).
QIcon ToolIcon(const QString &id);

// The fill tool's and the colour picker's pointer: the cursor file when it
// reads as a picture, otherwise a drawing of a paint pot or a dropper.
QCursor ToolCursor(const QString &cursorFile, bool picker);

} // namespace velorin::designers
