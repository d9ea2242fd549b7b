/*
 * Checks which command a key with its modifiers gives, and whether the grid keeps that key from
 * the view. A key going down is asked of GridKeyPressed and one coming up of GridKeyReleased, so a
 * key that has a command in one table must give none in the other, or it would act twice. Both
 * tests walk a table of KeyCase rows.
 */
#include "main/logwindow/grid/gridkeys.h"

#include <gtest/gtest.h>

using namespace velorin;

namespace {

using C = GridKeyCommand;

struct KeyCase
{
    int key;
    Qt::KeyboardModifiers mods;
    C command;
    // False lets the key go on to the view, even when a command was found.
    bool consumed;
};

} // namespace

TEST(GridKeys, KeysGoingDown)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier,
                                ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    // Extra modifiers can matter: Ctrl+V pastes, Ctrl+Shift+V does nothing. The keypad flag is
    // ignored, so Enter on the keypad, which arrives with KeypadModifier, still counts as
    // Shift+Enter.
    const KeyCase cases[] = {
        {Qt::Key_Delete, none, C::DeleteSelected, true},
        {Qt::Key_Delete, ctrl, C::DeleteSelected, true},
        {Qt::Key_Home, shift, C::FirstRow, true},
        {Qt::Key_Home, none, C::None, false},
        {Qt::Key_End, shift, C::LastRow, true},
        {Qt::Key_End, ctrl, C::None, false},
        // Shift+Enter stamps the end time and the view still takes the key.
        {Qt::Key_Return, shift, C::EndTimeStamp, false},
        {Qt::Key_Enter, shift | Qt::KeypadModifier, C::EndTimeStamp, false},
        {Qt::Key_Return, ctrl, C::None, false},
        {Qt::Key_F, ctrl, C::FindQso, true},
        {Qt::Key_A, ctrl, C::SelectAll, true},
        {Qt::Key_X, ctrl, C::Cut, true},
        {Qt::Key_C, ctrl, C::Copy, true},
        {Qt::Key_V, ctrl | Qt::KeypadModifier, C::Paste, true},
        {Qt::Key_V, ctrl | shift, C::None, false},
        {Qt::Key_C, none, C::None, false},
        {Qt::Key_N, alt, C::None, false}, // Alt keys act on the release
    };
    // Key and modifiers are printed as numbers, which tells the failing row of the table.
    for (const KeyCase &c : cases)
        EXPECT_EQ(GridKeyPressed(c.key, c.mods), (GridKeyAction{c.command, c.consumed}))
            << c.key << " " << c.mods.toInt();
}

TEST(GridKeys, AltKeysComingUp)
{
    // A letter needs Alt without Shift. The last two rows are keys that act when pressed and must
    // not act again here.
    const KeyCase cases[] = {
        {Qt::Key_N, Qt::AltModifier, C::NextStation, true},
        {Qt::Key_U, Qt::AltModifier, C::LogLookup, true},
        {Qt::Key_Q, Qt::AltModifier, C::PrintOrSubmit, true},
        {Qt::Key_G, Qt::AltModifier, C::ToggleAllLogs, true},
        {Qt::Key_O, Qt::AltModifier, C::AllContacts, true},
        {Qt::Key_D, Qt::AltModifier, C::EditContact, true},
        {Qt::Key_S, Qt::AltModifier, C::StyleEditor, true},
        {Qt::Key_I, Qt::AltModifier, C::FindQso, true},
        {Qt::Key_B, Qt::AltModifier, C::FocusBand, true},
        {Qt::Key_C, Qt::AltModifier | Qt::KeypadModifier, C::FocusCall, true},
        {Qt::Key_M, Qt::AltModifier, C::FocusName, true},
        {Qt::Key_Z, Qt::AltModifier, C::None, false},
        {Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier, C::None, false},
        {Qt::Key_F, Qt::ControlModifier, C::None, false},
        {Qt::Key_Delete, Qt::NoModifier, C::None, false},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(GridKeyReleased(c.key, c.mods), (GridKeyAction{c.command, c.consumed}))
            << c.key << " " << c.mods.toInt();
}
