#pragma once

#include <QString>
#include <array>
#include <optional>

namespace velorin::awards {

// The sixteen view checks of the award window's View menu, in their saved
// order; each "1" or "0" in the saved flags text.
constexpr int ViewFlagCount = 16;
enum ViewFlag {
    FlagDxcc,
    FlagConfirmed,
    FlagCall,
    FlagMulti,
    FlagWorkedDate,
    FlagBand,
    FlagMode,
    FlagSubmitted,
    FlagSubmittedDate,
    FlagChecked,
    FlagCheckedDate,
    FlagEntity,
    FlagHide0,
    FlagDeletedEntities,
    FlagWorkedEntities,
    FlagAllLogs
};
using ViewFlags = std::array<bool, ViewFlagCount>;

// The tool of each flag position ("mnuDXCC" ... "mnuAllLogs").
const std::array<const char *, ViewFlagCount> &ViewFlagTools();
ViewFlags DefaultViewFlags();

// The checks from the saved text: exactly 16 characters whose leading
// number is above 0, else the defaults. Worked Entities always starts off.
ViewFlags RestoreViewFlags(const QString &saved);
// The text written at close; Worked Entities is always written "0".
QString ViewFlagsText(const ViewFlags &flags);

// The window's saved state, "Left|Top|Height|Width|sActiveAwards|flags|"
// (twips). A size or place that cannot be used is left out and named in
// `problems`; the window then takes its default for it.
struct Form70SavedState
{
    std::optional<int> left, top, height, width;
    QString activeAwards;
    QString flags;
    QString problems;
};
Form70SavedState ParseForm70Settings(const QString &text);
QString FormatForm70Settings(int left, int top, int height, int width, const QString &activeAwards,
                             const ViewFlags &flags);

} // namespace velorin::awards
