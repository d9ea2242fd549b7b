#pragma once

#include <QString>

namespace velorin::canvas {

// Kinds of canvas objects, as the scripts and callers number them.
enum CanvasKind : int {
    KindPicture = 1,
    KindText = 2,
    KindLine = 3,
    KindRectangle = 4,
    KindCircle = 5,
    KindEllipse = 6,
    KindOwnerDrawn = 7,
};

inline bool IsKnownKind(int kind)
{
    return kind >= KindPicture && kind <= KindOwnerDrawn;
}

// One named object: box in canvas pixels (16-bit, may be negative), its text
// (for pictures the file path) and its attribute string kept as set.
struct CanvasObject
{
    QString name;
    int kind = KindRectangle;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    QString text;
    QString attributes;

    bool operator==(const CanvasObject &) const = default;
};

inline bool FitsShort(long long value)
{
    return value >= -32768 && value <= 32767;
}

} // namespace velorin::canvas
