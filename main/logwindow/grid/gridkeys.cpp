/*
 * Turns key events on the grid into a command plus a flag saying whether the view still gets the
 * key. Presses and releases go through separate functions, and nothing is carried out here: the
 * caller acts on the result.
 */
#include "main/logwindow/grid/gridkeys.h"

#include <QHash>

namespace velorin {

namespace {

// Qt adds KeypadModifier to keypad keys. Left in, Shift with the keypad's Enter would not equal a
// plain Shift and the comparisons below would fail.
Qt::KeyboardModifiers WithoutKeypad(Qt::KeyboardModifiers modifiers)
{
    return modifiers & ~Qt::KeypadModifier;
}

// A shortcut of the table takes its key from the view.
GridKeyAction Shortcut(const QHash<int, GridKeyCommand> &table, int key)
{
    // A key missing from the table gives None, not consumed, so it goes on to the view.
    const auto it = table.constFind(key);
    return it == table.cend() ? GridKeyAction{} : GridKeyAction{*it, true};
}

} // namespace

GridKeyAction GridKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    using C = GridKeyCommand;
    const Qt::KeyboardModifiers mods = WithoutKeypad(modifiers);
    const bool shift = mods == Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Delete:
        return {C::DeleteSelected, true};
    case Qt::Key_Home:
        return shift ? GridKeyAction{C::FirstRow, true} : GridKeyAction{};
    case Qt::Key_End:
        return shift ? GridKeyAction{C::LastRow, true} : GridKeyAction{};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The view still takes the key.
        return {shift ? C::EndTimeStamp : C::None, false};
    default:
        break;
    }
    // The match is exact: Ctrl+Shift+C is no shortcut and returns the empty action.
    if (mods != Qt::ControlModifier)
        return {};
    static const QHash<int, C> ctrl{{Qt::Key_F, C::FindQso},
                                    {Qt::Key_A, C::SelectAll},
                                    {Qt::Key_X, C::Cut},
                                    {Qt::Key_C, C::Copy},
                                    {Qt::Key_V, C::Paste}};
    return Shortcut(ctrl, key);
}

GridKeyAction GridKeyReleased(int key, Qt::KeyboardModifiers modifiers)
{
    using C = GridKeyCommand;
    if (WithoutKeypad(modifiers) != Qt::AltModifier)
        return {};
    static const QHash<int, C> alt{
        {Qt::Key_N, C::NextStation},   {Qt::Key_U, C::LogLookup},   {Qt::Key_Q, C::PrintOrSubmit},
        {Qt::Key_G, C::ToggleAllLogs}, {Qt::Key_O, C::AllContacts}, {Qt::Key_D, C::EditContact},
        {Qt::Key_S, C::StyleEditor},   {Qt::Key_I, C::FindQso},     {Qt::Key_B, C::FocusBand},
        {Qt::Key_C, C::FocusCall},     {Qt::Key_M, C::FocusName}};
    return Shortcut(alt, key);
}

} // namespace velorin
