#pragma once

#include <QString>

namespace velorin::designers {

// What a field's removal keeps for its next add; an empty attribute string:
// never removed.
struct FieldPlacement
{
    QString attributes;
    qint32 left = 0, top = 0, width = 0, height = 0;
};

} // namespace velorin::designers
