#pragma once

#include <Qt>

namespace velorin {

// What a key on the log grid asks for.
enum class GridKeyCommand {
    None,
    DeleteSelected,
    FirstRow,
    LastRow,
    EndTimeStamp,
    FindQso,
    SelectAll,
    Cut,
    Copy,
    Paste,
    NextStation,
    LogLookup,
    PrintOrSubmit, // with contacts listed
    ToggleAllLogs,
    AllContacts,
    EditContact, // with contacts listed
    StyleEditor,
    FocusBand,
    FocusCall,
    FocusName,
};

struct GridKeyAction
{
    GridKeyCommand command = GridKeyCommand::None;
    bool consumed = false; // the view does not see the key
    bool operator==(const GridKeyAction &) const = default;
};

// A key going down on the grid: Delete, Shift+Home/End, Shift+Enter and the
// Ctrl shortcuts (the window's own take the release).
GridKeyAction GridKeyPressed(int key, Qt::KeyboardModifiers modifiers);
// A key coming up on the grid: the Alt shortcuts.
GridKeyAction GridKeyReleased(int key, Qt::KeyboardModifiers modifiers);

} // namespace velorin
