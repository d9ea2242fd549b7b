#pragma once

#include <QString>

namespace velorin {

// What the log window's grid, history tree, side panels and layout do when
// the entry asks for them. The window's own parts answer; before they are
// built each does nothing.
class LogWindowSeams
{
public:
    virtual ~LogWindowSeams() = default;
    // Requeries the grid for a call of a log (query mode: the window's own).
    virtual void makeQuery(const QString &logName, bool queryMode, const QString &call) = 0;
    // Rebuilds the call history tree.
    virtual void callTree() = 0;
    // A typed call changed: the history panel in its "SPC" mode follows it.
    virtual void typedCall(const QString &call) = 0;
    // Puts the grid on a contact (a Worked Before double-click).
    virtual void moveGridToContact(qint64 id) = 0;
    // The log sidebar was attached or detached.
    virtual void applySidebarAttachment() = 0;
    // The layout command asked for the grid layout and the entry arrangement
    // again; the fonts changed.
    virtual void applyLayout() = 0;
    virtual void applyFonts() = 0;
    // Speaks the field name of the entry box that took the focus.
    virtual void speakFieldName(const QString &controlName) = 0;
};

} // namespace velorin
