#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace velorin::spots::ruleeditor {

// The spot manager's own value dialogs that the rule editor opens: Spot
// Priority, DX Mode, Band and Distance to Spotter. Each is shown modally on
// the value given and returns the text it leaves (the priority's Cancel
// "100", the others' "" for no answer). Start-up fills them; an empty one
// leaves the value as it is.
struct SpotValueDialogs
{
    using Dialog = std::function<QString(QWidget *parent, const QString &value)>;
    Dialog priority;
    Dialog mode;
    Dialog band;
    Dialog distance;
};

// The dialogs every rule editor starts with.
SpotValueDialogs &RuleEditorSpotDialogs();

} // namespace velorin::spots::ruleeditor
