#pragma once

#include <QString>
#include <functional>

namespace velorin {

// What the log window's grid, history tree, side panels and layout do when
// the entry asks for them. Those parts of the window fill these in; each
// member left empty is skipped.
struct LogWindowSeams
{
    // Requeries the grid for a call of a log (query mode: the window's own).
    std::function<void(const QString &logName, bool queryMode, const QString &call)> makeQuery;
    // Rebuilds the call history tree.
    std::function<void()> callTree;
    // A typed call changed: the history panel in its "SPC" mode follows it.
    std::function<void(const QString &call)> typedCall;
    // Refreshes the grid, keeps its row and shows the contact count.
    std::function<void()> refreshGrid;
    // Puts the grid on a contact (a Worked Before double-click).
    std::function<void(qint64 id)> moveGridToContact;
    // The log sidebar was attached or detached.
    std::function<void()> applySidebarAttachment;
    // The layout command asked for the grid layout and the entry arrangement
    // again; the fonts changed.
    std::function<void()> applyLayout;
    std::function<void()> applyFonts;
    // Speaks the field name of the entry box that took the focus.
    std::function<void(const QString &controlName)> speakFieldName;
};

} // namespace velorin
