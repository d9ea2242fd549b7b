#pragma once

#include <QString>

namespace velorin::spots::ruleeditor {

// The rule the editor opens on: a new one, or the stored rule `id`; `name`
// is the name proposed for a new rule.
struct RuleToEdit
{
    bool isNew = true;
    QString name;
    qint64 id = 0;
};

} // namespace velorin::spots::ruleeditor
