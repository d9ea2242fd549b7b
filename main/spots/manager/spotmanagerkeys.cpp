/*
 * Turns key presses and releases into spot manager actions, either directly through the tuner,
 * services and dialogs or as signals. keyDown() handles its own keys in a switch and offers the
 * rest to the radio; its result tells whether the key is used up. keyUp() works the other way
 * round, with the radio first and then its own few keys.
 */
#include "main/spots/manager/spotmanagerkeys.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/spots/manager/spotgridrows.h"
#include "main/spots/manager/spotmanagerdialogs.h"
#include "main/spots/manager/spotmanagerservices.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/spotintake.h"

#include <string_view>

namespace velorin::spots::manager {

bool IsOwnAltKey(int key, int modifiers)
{
    // An exact match: 4 combined with a further modifier does not count.
    if (modifiers != 4)
        return false;
    switch (key) {
    case 'U':
    case 'O':
    case 'A':
    case 'D':
    case 'P':
    case 'S':
    case 'I':
    case 'Q':
    case 35: // End
    case 36: // Home
        return true;
    default:
        return false;
    }
}

bool IsOncePerPressKey(int key, int modifiers)
{
    const auto among = [key](std::string_view keys) {
        // The range is checked before the cast, which could otherwise fold a large code onto a
        // letter: 341 would become 85, which is 'U'.
        return key > 0 && key < 128 && keys.find(char(key)) != std::string_view::npos;
    };
    if (key == kVkSpace)
        return true;
    return (modifiers == 4 && among("UOADP")) || (modifiers == 2 && among("YZ"));
}

SpotManagerKeys::SpotManagerKeys(Globals &g, SpotManagerServices &services,
                                 const SpotGridRows &rows, SpotTuner &tuner,
                                 SpotManagerDialogs &dialogs, QObject *parent)
    : QObject(parent), m_g(g), m_s(services), m_rows(rows), m_tuner(tuner), m_dialogs(dialogs)
{}

bool SpotManagerKeys::keyDown(int key, int modifiers, bool repeat)
{
    // A repeat is used up without acting, so holding Z with modifier 2 tunes back one step only.
    if (repeat && IsOncePerPressKey(key, modifiers))
        return true;
    const int rows = m_rows.rowCount();
    switch (key) {
    case 'Z':
        if (modifiers == 2)
            m_tuner.tuneBack();
        // Returned even when the key has acted, as for Y, U, D and P.
        return false;
    case 'Y':
        if (modifiers == 2)
            emit goToFolderAsked();
        return false;
    case 'I':
        return false;
    case 'L':
        if (modifiers == 2 || modifiers == 3) {
            // 2 steps forward, 3 steps back.
            emit folderStepAsked(modifiers == 2 ? 1 : -1);
            return true;
        }
        return false;
    case 'U':
        if (modifiers == 4)
            emit commandAsked(1063);
        return false;
    case 'O':
    case 'A':
        // A turn no rotor took ends the key here.
        return modifiers == 4 && m_tuner.turnRotor(key == 'A') == 0;
    case 'D':
        if (modifiers == 4)
            emit holdToggleAsked();
        return false;
    case 'P':
        if (modifiers == 4)
            emit webSpotsAsked();
        return false;
    case 'S':
        if (modifiers == 4) {
            // This only halts; unlike stopWeb(), a second press does not resume.
            m_s.webOperations(false);
            emit webHalted();
            if (m_s.intake())
                m_s.intake()->setStopped(true);
            m_s.voicePurge();
            return true;
        }
        return false;
    case 35: // End
    case 36: // Home
        if (modifiers == 4) {
            // With 12 rows End asks for row 11 and Home for row 0. An empty list asks for nothing,
            // yet the key is used up.
            if (rows > 0)
                emit rowAsked(key == 35 ? rows - 1 : 0);
            return true;
        }
        return false;
    case kVkSpace:
        if (rows > 0 && m_rows.currentRow() >= 0) {
            // The focus call is set before the tuning is asked for.
            SetFocusCallSign(m_g, m_rows.currentField(QStringLiteral("dx")));
            emit tuneAsked();
            return true;
        }
        return false;
    default:
        break;
    }
    // Only a result above 0 passes the key on to the function keys, and a final 0 means that the
    // radio took it.
    qint16 pass = m_s.radio().handleSplitKey(qint16(key), qint16(modifiers));
    if (pass > 0) {
        qint16 code = qint16(key);
        pass = m_s.radio().handleFunctionKey(code, qint16(modifiers));
    }
    return pass == 0;
}

void SpotManagerKeys::keyUp(int key, int modifiers)
{
    qint16 code = qint16(key);
    // No result is looked at, so the checks below run whatever the radio did.
    m_s.radio().handleGlobalKey(code, qint16(modifiers));
    if (code == 'X' && modifiers == 2) {
        m_dialogs.openClusterCommand();
    } else if (code == kVkDelete) {
        emit deleteAsked();
    } else if (code == 'I' && modifiers == 4) {
        emit folderViewAsked();
    } else if (code == 'Q' && modifiers == 4) {
        emit quickFilterToggleAsked();
    }
}

} // namespace velorin::spots::manager
