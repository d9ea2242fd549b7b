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
#include "main/spots/manager/spotlistmodel.h"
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

namespace {

constexpr int kVkSpace = 32, kVkDelete = 46, kVkShift = 16, kVkAlt = 18;

int BandNumber(const QString &band)
{
    return int(LeadingValue(band));
}

} // namespace

void Form6::gridDoubleClicked()
{
    m_gridClicked = false;
    if (m_model->rowCount() == 0)
        return;
    m_g.DigitalMode->setWindowActive(false);
    radio::RigDesk(m_g).modemTuning(false);
    TuneToSelectedSpot(m_gridControl == 1);
    if (m_folders) // the tree's caption and the stored count alike
        m_folders->ClearFolderCount();
    m_g.focus().setSpotBandAndMode(currentField(QStringLiteral("band")),
                                   currentField(QStringLiteral("mode")));
}

void Form6::TuneToSelectedSpot(bool keepFrequency)
{
    // The tuning dial and the map stop following a beacon.
    m_g.SpotList->setBeaconWatch(false);
    const int row = currentRow();
    if (m_model->rowCount() == 0 || row < 0) {
        showMessage(QStringLiteral("No data in data1."));
        return;
    }
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    m_prevFrequency = r.lFrequency;
    m_prevMode = r.sMode;
    SetFocusCallSign(m_g, m_model->text(row, QStringLiteral("dx")).trimmed());
    m_g.focus().setBearing(m_spotBearing);
    const QString note = m_model->text(row, QStringLiteral("note")).toLower();
    const qint32 freq = m_model->value(row, QStringLiteral("frequency")).toInt();
    Radio &radio = m_s->radio();
    if (!keepFrequency) {
        const QString mode = SpotTuneMode(note, freq, m_model->text(row, QStringLiteral("mode")),
                                          m_g.ModeUseSpotHint);
        if (!mode.isEmpty()) {
            desk.commandMode(mode);
        }
        const qint32 base = r.lPendingFrequency != 0 ? r.lPendingFrequency : freq;
        radio.setFrequencyDirect(freq);
        const SplitHint hint = SplitFromNote(note, base);
        if (hint.value == 0) {
            desk.splitOn(false);
            if (m_g.Synchronize) {
                radio.setSplitFreq(freq, true, true);
                if (m_g.ModeTracking)
                    radio.copyAtoB();
            }
            if (m_g.EnableDualReceiver)
                radio.setRxDual(QStringLiteral("Off"));
            radio.endSplitFreq();
        } else {
            if (radio.checkForDualRx())
                desk.splitOnlyFrequency(false);
            desk.tuneSplit(0);
            desk.splitOn(true);
            desk.tuneSplit(hint.frequency);
            if (hint.frequency > 0) {
                if (m_g.EnableDualReceiver)
                    radio.setRxDual(QStringLiteral("On"));
                radio.setSplitFrequencyDirect(hint.frequency);
                desk.tuneSplit(0);
            }
        }
        // Band, tune history and antennas follow a real tune only: with the
        // frequency kept there is no spot frequency to follow.
        desk.bandKnown(GetBandFromFrequency(m_g, freq));
        m_lastSpotListBand = qint16(BandNumber(r.sBand));
        AddToTuneHistory(m_g.TuneHistory, GetFocusCallSign(m_g), freq, r.lPendingSplit);
        rebuildTuneHistoryMenu();
    }
    m_g.focus().handOver(FocusHandOver::Spot);
    followOnTracker(keepFrequency ? 0 : freq);
    if (!keepFrequency)
        m_rotorOK = radio.initRadioRotorAntennas(m_g.AntennaBand) > 0;
    desk.tune(0);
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

// The tracker's meter of the spot becomes its current one; the spot
// manager stays in front of the tracker.
void Form6::followOnTracker(RadioFrequency frequency)
{
    DXTrackerMeters *tracker = m_g.DXTrackerActive ? m_s->dxTracker() : nullptr;
    if (!tracker)
        return;
    const qint16 meter = tracker->GetBinFromFrequency(
        frequency > 0 ? frequency : m_g.Rig().lFrequency, GetFocusCallSign(m_g));
    tracker->ReDoMeters();
    if (meter > 0)
        tracker->CurrentMeter(meter, false);
    hostWindow()->raise();
}

// The spot as a meter of the open DX Tracker, in the spot's rule colour and
// pin shape; the tracker keeps its current meter unless the spot is the one
// the radio is on.
void Form6::addToTracker(int row)
{
    spots::DXTrackerMeters *tracker = m_g.DXTrackerActive ? m_s->dxTracker() : nullptr;
    if (!tracker)
        return;
    qint16 position = tracker->GetScanPosition();
    const qint32 colour = m_model->value(row, QStringLiteral("color")).toInt();
    const RadioFrequency frequency = m_model->value(row, QStringLiteral("frequency")).toInt();
    const QString call = m_model->value(row, QStringLiteral("dx")).toString();
    tracker->SetMe(
        qint16(colour & 0xFF), qint16((colour >> 8) & 0xFF), qint16((colour >> 16) & 0xFF),
        m_model->value(row, QStringLiteral("pinstyle")).toInt() != 0, frequency, call, 0);
    if (position > 0) {
        tracker->ReDoMeters();
        if (frequency == m_g.Rig().lFrequency && call == GetFocusCallSign(m_g))
            position = tracker->GetLatestMeter();
        tracker->CurrentMeter(position, false);
    }
    QWidget *host = hostWindow();
    host->raise();
    host->activateWindow();
}

void Form6::turnRotor(bool longPath)
{
    const int heading = radio::RotorHeading(m_spotBearing, m_g.Antennas.AntennaOffset);
    m_g.focus().setExactBearing(heading);
    turnRotorTo(m_g.Antennas.CurrentRotorCode,
                qint16(longPath ? radio::LongPathHeading(heading) : heading));
}

void Form6::turnRotorTo(qint16 rotor, qint16 heading)
{
    RotorLink link;
    link.setTrackRotor = [this](bool track) { m_s->radio().setTrackRotor(track); };
    link.setRotorAzimuth = [this](qint16 r, qint16 a) -> std::optional<qint16> {
        m_s->radio().turnRotor(r, a);
        return qint16(1);
    };
    link.speakSetBearing = [this](qint16 a) {
        if (m_g.Voice.VoiceSetBearing)
            m_s->speak(SetBearingSpeech(a));
    };
    CheckHooksSet(link);
    TurnRotorTo(link, m_g.bRemote, m_g.pRotorEnabled, m_g.MapTrackRotor, rotor, heading);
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

void Form6::rebuildTuneHistoryMenu()
{
    m_tuneHistory->clear();
    for (int id = 10000; id <= 10010; ++id)
        delete m_commands.take(id);
    const QList<TuneHistoryEntry> &h = m_g.TuneHistory;
    for (int row = int(h.size()), i = 1; row >= 1; --row, ++i)
        addCommand(m_tuneHistory, 10000 + row,
                   QLatin1Char('&') + QString::number(i) + QStringLiteral("    ") +
                       h.at(row - 1).call);
    updateCommands();
}

bool Form6::keyDown(int key, int modifiers)
{
    radio::RigDesk desk(m_g);
    const int rows = m_model->rowCount();
    switch (key) {
    case 'Z':
        if (modifiers == 2 && m_prevFrequency > 0) {
            desk.tune(m_prevFrequency);
            desk.newMode(m_prevMode);
        }
        return false;
    case 'Y':
        if (modifiers == 2)
            openGoToFolder();
        return false;
    case 'I':
        return false;
    case 'L':
        if (modifiers == 2 || modifiers == 3) {
            if (modifiers == 2)
                m_folders->NextFolder();
            else
                m_folders->PreviousFolder();
            FixCaption();
            return true;
        }
        return false;
    case 'U':
        if (modifiers == 4)
            execute(1063);
        return false;
    case 'O':
    case 'A':
        if (modifiers == 4)
            turnRotor(key == 'A');
        return false;
    case 'D':
        if (modifiers == 4)
            toggleHold();
        return false;
    case 'P':
        if (modifiers == 4)
            GetWebSpots();
        return false;
    case 'S':
        if (modifiers == 4) {
            m_s->webOperations(false);
            m_webStopped = true;
            if (m_s->intake())
                m_s->intake()->setStopped(true);
            m_s->voicePurge();
            return true;
        }
        return false;
    case 35: // End
    case 36: // Home
        if (modifiers == 4) {
            if (rows > 0)
                selectRow(key == 35 ? rows - 1 : 0);
            return true;
        }
        return false;
    case kVkSpace:
        if (rows > 0 && currentRow() >= 0) {
            SetFocusCallSign(m_g, currentField(QStringLiteral("dx")));
            TuneToSelectedSpot(false);
            return true;
        }
        return false;
    default:
        break;
    }
    qint16 pass = m_s->radio().handleSplitKey(qint16(key), qint16(modifiers));
    if (pass > 0) {
        qint16 code = qint16(key);
        pass = m_s->radio().handleFunctionKey(code, qint16(modifiers));
    }
    return pass == 0;
}

void Form6::keyUp(int key, int modifiers)
{
    qint16 code = qint16(key);
    m_s->radio().handleGlobalKey(code, qint16(modifiers));
    if (code == 'X' && modifiers == 2) {
        openClusterCommand();
    } else if (code == kVkDelete) {
        DeleteSelectedSpot();
        m_refreshGridNow = true;
    } else if (code == 'I' && modifiers == 4) {
        FolderView();
    } else if (code == 'Q' && modifiers == 4) {
        ToggleQuickFilter();
    }
}

bool Form6::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_picture2) {
        if (type == QEvent::Resize || type == QEvent::Show)
            applySideBarWidth();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_grid->viewport() && type == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex at = m_grid->indexAt(help->pos());
        if (!at.isValid() || !m_g.DisplayToolTips)
            return false;
        QToolTip::showText(help->globalPos(), cellTip(at.row()), m_grid->viewport());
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
            m_gridClicked = true;
            restartRelease();
        }
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    radio::VirtualKey vk = radio::ToVirtualKey(k->key(), k->modifiers());
    int code = vk.code;
    switch (k->key()) {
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
    // Ctrl+X in a text pane opens the command dialog on release.
    if (watched == m_webText || watched == m_telnetText || watched == m_tncText) {
        if (type == QEvent::KeyRelease && code == 'X' && vk.shift == 2)
            openClusterCommand();
        return false;
    }
    if (watched == m_grid && type == QEvent::KeyPress) {
        if (code == kVkShift && vk.shift == 3)
            m_g.TDBGridShift = m_g.TDBGridShift == 0 ? 1 : 0;
        if (code == kVkAlt)
            m_gridControl = vk.shift == 6 ? 1 : 0;
    }
    if (watched == m_grid && type == QEvent::KeyRelease && !k->isAutoRepeat())
        m_gridControl = 0;
    if (watched != m_grid)
        return false;
    if (type == QEvent::KeyPress) {
        if (watched == m_grid && code != kVkSpace &&
            m_s->radio().handleSplitKey(qint16(code), vk.shift) == 0)
            return true;
        return keyDown(code, vk.shift);
    }
    keyUp(code, vk.shift);
    return false;
}

} // namespace velorin::spots::manager
