#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace velorin {
struct Globals;
class WindowOpener;
} // namespace velorin

namespace velorin::settings {

// One choice of the "Outside Window" page: its window number in
// "MoveOutside", the forms inside and outside the main window, and the
// openers that move an open window (pairwise with the forms).
struct OutsideWindowChoice
{
    const char *caption;
    const char *objectName;
    int token;
    QStringList insideForms;
    QStringList outsideForms;
    QStringList openers;
    bool everyForm = false; // move every open form of the family, not the first
    // Closes the form and shows its twin this much later, so that an outside
    // engine the form drives has stopped before the twin starts it again.
    int twinDelayMs = 0;
};

constexpr int OutsideChoiceCount = 14;
const std::array<OutsideWindowChoice, OutsideChoiceCount> &OutsideWindowChoices();

// Whether the box of a choice shows ticked for this list ("Log" also counts
// the older "|65|").
bool OutsideChoiceTicked(const QString &moveOutside, const OutsideWindowChoice &choice);

// The list after one choice: the token appended when ticked and absent,
// every copy removed when cleared; `changed` tells which happened.
QString WithOutsideChoice(const QString &moveOutside, int token, bool ticked, bool *changed);

// Brings "MoveOutside" in line with the boxes, in the table's order, and
// moves every open window of a changed family to its other form through its
// opener. A family whose opener is not registered changes the list only.
void ApplyOutsideWindowChoices(Globals &g, const std::array<bool, OutsideChoiceCount> &ticked,
                               WindowOpener *opener);

} // namespace velorin::settings
