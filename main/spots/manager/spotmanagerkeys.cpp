#include "main/spots/manager/spotmanagerkeys.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanagerdialogs.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/spotintake.h"

namespace velorin::spots::manager {

SpotManagerKeys::SpotManagerKeys(Globals &g, Form6::Services &services, Form6 &window)
    : QObject(&window), m_g(g), m_s(services), m_w(window)
{}

bool SpotManagerKeys::keyDown(int key, int modifiers)
{
    const int rows = m_w.model()->rowCount();
    switch (key) {
    case 'Z':
        if (modifiers == 2)
            m_w.tuner().tuneBack();
        return false;
    case 'Y':
        if (modifiers == 2)
            m_w.dialogs().openGoToFolder(*m_w.foldersPanel());
        return false;
    case 'I':
        return false;
    case 'L':
        if (modifiers == 2 || modifiers == 3) {
            if (modifiers == 2)
                m_w.foldersPanel()->NextFolder();
            else
                m_w.foldersPanel()->PreviousFolder();
            m_w.FixCaption();
            return true;
        }
        return false;
    case 'U':
        if (modifiers == 4)
            m_w.execute(1063);
        return false;
    case 'O':
    case 'A':
        if (modifiers == 4)
            m_w.tuner().turnRotor(key == 'A');
        return false;
    case 'D':
        if (modifiers == 4)
            emit holdToggleAsked();
        return false;
    case 'P':
        if (modifiers == 4)
            m_w.GetWebSpots();
        return false;
    case 'S':
        if (modifiers == 4) {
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
            if (rows > 0)
                m_w.selectRow(key == 35 ? rows - 1 : 0);
            return true;
        }
        return false;
    case kVkSpace:
        if (rows > 0 && m_w.currentRow() >= 0) {
            SetFocusCallSign(m_g, m_w.currentField(QStringLiteral("dx")));
            m_w.TuneToSelectedSpot(false);
            return true;
        }
        return false;
    default:
        break;
    }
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
    m_s.radio().handleGlobalKey(code, qint16(modifiers));
    if (code == 'X' && modifiers == 2) {
        m_w.dialogs().openClusterCommand();
    } else if (code == kVkDelete) {
        emit deleteAsked();
    } else if (code == 'I' && modifiers == 4) {
        m_w.FolderView();
    } else if (code == 'Q' && modifiers == 4) {
        m_w.ToggleQuickFilter();
    }
}

} // namespace velorin::spots::manager
