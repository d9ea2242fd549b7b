#include "main/spots/manager/spotmanager.h"

#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/speechtext.h"
#include "main/core/tunehistory.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/radio/radiorules.h"
#include "main/radio/rigdesk.h"
#include "main/radio/virtualkeys.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/incomingpanes.h"
#include "main/spots/manager/selectionrelease.h"
#include "main/spots/manager/spotcommandset.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanagerdialogs.h"
#include "main/spots/manager/spotmanagerkeys.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/rules/dxtrackermeters.h"
#include "main/spots/spotfields.h"
#include "main/spots/spotintake.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QToolTip>

// Tuning the radio to a spot, the spot on the DX Tracker and DX Atlas,
// the rotor, the tune history, and the window's keys and grid mouse.
namespace velorin::spots::manager {

void Form6::gridDoubleClicked()
{
    m_gridClicked = false;
    if (m_model->rowCount() == 0)
        return;
    m_g.DigitalMode->setWindowActive(false);
    radio::RigDesk(m_g).modemTuning(false);
    TuneToSelectedSpot(m_gridControl == 1, true);
    if (m_folders) // the tree's caption and the stored count alike
        m_folders->ClearFolderCount();
    m_g.focus().setSpotBandAndMode(currentField(QStringLiteral("band")),
                                   currentField(QStringLiteral("mode")));
}

void Form6::TuneToSelectedSpot(bool keepFrequency, bool chosen)
{
    // The tuning dial and the map stop following a beacon.
    m_g.SpotList->setBeaconWatch(false);
    const int row = currentRow();
    if (m_model->rowCount() == 0 || row < 0) {
        m_s->notice(QStringLiteral("No data in data1."));
        return;
    }
    const SpotTuner::Tuned tuned =
        m_tuner->tune({m_model->text(row, QStringLiteral("dx")).trimmed(),
                       m_model->text(row, QStringLiteral("note")).toLower(),
                       m_model->value(row, QStringLiteral("frequency")).toInt(),
                       m_model->text(row, QStringLiteral("mode")), chosen},
                      keepFrequency);
    if (tuned.band) {
        m_lastSpotListBand = *tuned.band;
        m_commands->showTuneHistory(m_tuner->history());
    }
    // The spot manager stays in front of the tracker.
    if (tuned.tracked)
        hostWindow()->raise();
    ReturnFocusToGrid();
    if (m_dxAtlasFollow)
        showSpotOnDXAtlas();
    m_g.SpotList->tell(SpotListState::BandSpotterSpots);
    updateCommands();
}

bool Form6::showSpotOnDXAtlas()
{
    const int row = currentRow();
    if (row < 0)
        return false;
    return m_s->showDXAtlas(m_model->text(row, QStringLiteral("dx")).trimmed(),
                            m_model->value(row, QStringLiteral("color")).toInt());
}

void Form6::trackSelectedSpot()
{
    const int row = currentRow();
    if (!m_tuner->track({m_model->value(row, QStringLiteral("dx")).toString(),
                         m_model->value(row, QStringLiteral("frequency")).toInt(),
                         m_model->value(row, QStringLiteral("color")).toInt(),
                         // The square marker is for a spot without a pin style.
                         m_model->value(row, QStringLiteral("pinstyle")).toInt() == 0}))
        return;
    QWidget *host = hostWindow();
    host->raise();
    host->activateWindow();
}

void Form6::showWaitPointer(bool shown)
{
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_grid)}) {
        if (shown)
            w->setCursor(Qt::BusyCursor);
        else
            w->unsetCursor();
    }
}

void Form6::ReturnFocusToGrid()
{
    m_foregroundWnd = QApplication::activeWindow();
    // Another program, a dialog or a window of its own is in front.
    if (!m_foregroundWnd || m_foregroundWnd != window())
        return;
    // Inside the frame: the operator works in another of its windows.
    if (const auto *sub = qobject_cast<const QMdiSubWindow *>(hostWindow()))
        if (!sub->mdiArea() || sub->mdiArea()->activeSubWindow() != sub)
            return;
    // Keys meant for a box of the side panels would delete or tune spots
    // in the grid.
    if (IsTextEntry(QApplication::focusWidget()) && isAncestorOf(QApplication::focusWidget()))
        return;
    m_grid->setFocus();
}

bool Form6::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_grid->viewport() && type == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex at = m_grid->indexAt(help->pos());
        if (!at.isValid() || !m_g.DisplayToolTips)
            return false;
        const std::optional<QString> tip = m_grid->tip(at.row());
        if (!tip)
            return false;
        QToolTip::showText(help->globalPos(), *tip, m_grid->viewport());
        return true;
    }
    if (watched == m_grid->viewport() && type == QEvent::MouseMove) {
        // In single-click mode the two call columns read as links.
        const QString field =
            m_model->fieldOfColumn(m_grid->columnAt(static_cast<QMouseEvent *>(event)->pos().x()));
        if (m_g.DXSMSingleClick == 1 &&
            (field == QLatin1String("dx") || field == QLatin1String("from")))
            m_grid->viewport()->setCursor(Qt::PointingHandCursor);
        else
            m_grid->viewport()->unsetCursor();
        return false;
    }
    if (watched == m_grid->viewport() && type == QEvent::MouseButtonPress) {
        if (m_model->rowCount() > 0) {
            // The right button moves to its row for the menu: no click on
            // the keep or call cell.
            m_gridClicked = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
            m_release->restart();
        }
        return false;
    }
    // The click counts for the row change its press made, not for a later
    // one by key (a press on the current cell changes no row).
    if ((watched == m_grid->viewport() && type == QEvent::MouseButtonRelease) ||
        (watched == m_grid && type == QEvent::KeyPress))
        m_gridClicked = false;
    return QWidget::eventFilter(watched, event);
}

namespace {

// A key the window acts on wherever its focus is: function keys, Escape and
// the shortcuts with Ctrl or Alt. Space, Delete, the arrows and the letters
// belong to the control with the focus outside the grid, so that a spot is
// neither tuned nor deleted while the operator types or picks.
bool WindowWideKey(const QKeyEvent &k)
{
    // With Ctrl or Alt too: Ctrl+Delete deletes a word in a box.
    if (k.key() == Qt::Key_Space || k.key() == Qt::Key_Delete)
        return false;
    return (k.key() >= Qt::Key_F1 && k.key() <= Qt::Key_F35) || k.key() == Qt::Key_Escape ||
           (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// The editing keys (undo, cut, paste...) a box keeps though the window's
// shortcuts share them.
bool EditingKey(const QKeyEvent &k)
{
    for (QKeySequence::StandardKey edit :
         {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
          QKeySequence::Paste, QKeySequence::SelectAll})
        if (k.matches(edit))
            return true;
    return false;
}

} // namespace

bool Form6::windowKeyPressed(QKeyEvent &event)
{
    return windowKey(event, true);
}

bool Form6::windowKeyReleased(QKeyEvent &event)
{
    return windowKey(event, false);
}

// Alt+S, Alt+O and Alt+A are also menu letters of this window's bar or of
// the main window's: the window's own keys come first.
bool Form6::windowKeyBeforeShortcuts(const QKeyEvent &event) const
{
    const radio::VirtualKey vk = radio::ToVirtualKey(event.key(), event.modifiers());
    return IsOwnAltKey(vk.code, vk.shift);
}

// Every key of the window comes here first, wherever its focus is.
bool Form6::windowKey(QKeyEvent &k, bool press)
{
    radio::VirtualKey vk = radio::ToVirtualKey(k.key(), k.modifiers());
    int code = vk.code;
    switch (k.key()) {
    case Qt::Key_Space:
        code = kVkSpace;
        break;
    case Qt::Key_Delete:
        code = kVkDelete;
        break;
    case Qt::Key_Shift:
        // A modifier's own press counts it as held, whatever the platform says.
        code = kVkShift;
        vk.shift |= 1;
        break;
    case Qt::Key_Alt:
        code = kVkAlt;
        vk.shift |= 4;
        break;
    default:
        break;
    }
    if (code == 0)
        return false;
    const QWidget *at = m_keyPreview->keyTarget();
    if (at != m_grid) {
        if (!WindowWideKey(k) || (IsTextEntry(at) && EditingKey(k)))
            return false;
        // An Alt letter is a command key: a box does not type it.
        if (press)
            return m_keys->keyDown(code, vk.shift, k.isAutoRepeat()) ||
                   (IsTextEntry(at) && IsAltCharacter(k));
        m_keys->keyUp(code, vk.shift);
        return false;
    }
    if (press) {
        if (code == kVkShift && vk.shift == 3)
            m_g.SpotManager.toggleGridShift();
        if (code == kVkAlt)
            m_gridControl = vk.shift == 6 ? 1 : 0;
        if (code != kVkSpace && m_s->radio().handleSplitKey(qint16(code), vk.shift) == 0)
            return true;
        return m_keys->keyDown(code, vk.shift, k.isAutoRepeat());
    }
    if (!k.isAutoRepeat())
        m_gridControl = 0;
    m_keys->keyUp(code, vk.shift);
    return false;
}

} // namespace velorin::spots::manager
