// The radio control's keys: the function keys, the program-wide keys and
// the key filter of the main window.
#include "main/radio/radiocontrol.h"

#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/storedmessages.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/radio/assigncurrentrig.h"
#include "main/radio/radiorules.h"
#include "main/radio/serveranswer.h"
#include "main/radio/serverrotorlink.h"
#include "main/radio/virtualkeys.h"
#include "tavrixproxy.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <cmath>

namespace velorin::radio {

// --- Keyboard ---

void RadioControl::selectSetup(const QString &letter, const QString &traceText)
{
    AssignCurrentRig(letter);
    DebugTrace(traceText);
    SetUpRig();
    UpdateRigToolbar(m_g.Rig().sRadioLetter.toUpper());
}

void RadioControl::sendEscape()
{
    if (m_rig)
        m_rig->SendCW(QString(QChar(27)), 0);
}

void RadioControl::stopVoice()
{
    m_w.stopVoiceMessage();
}

qint16 RadioControl::HandleFunctionKey(qint16 &keyCode, qint16 shift)
{
    struct SetupKey
    {
        qint16 key;
        const char *letter;
        const char *trace;
    };
    static const SetupKey setupKeys[] = {{VK::function(1), "A", "Setuprig from shift+F1."},
                                         {VK::function(2), "B", "Setuprig from shift+F2."},
                                         {VK::function(3), "C", "Setuprig from shift+F3."},
                                         {VK::function(5), "D", "Setuprig from shift+F5."},
                                         {VK::function(6), "Z", "Setuprig from shift+F6."}};
    if (shift == ShiftMask::Ctrl) {
        for (const SetupKey &k : setupKeys) {
            if (k.key == keyCode) {
                selectSetup(QLatin1String(k.letter), QLatin1String(k.trace));
                return 0;
            }
        }
    }
    if (keyCode == VK::F1 && shift != ShiftMask::Ctrl) {
        // Taken here, or every window the key passes through opens the page
        // again. Shift+F1 is message 1's key, sent at its release. F1 alone
        // is message 1 as well, sent now: the page takes the keyboard before
        // the key comes up. Only a phone mode's recording plays (the CW
        // message stays with the help key); without one nothing is said.
        if (m_g.HelpIsF1 && shift != ShiftMask::Shift) {
            if (shift == ShiftMask::None && QFileInfo::exists(VoiceMessageFile(m_g.DataPath, 1)))
                m_w.sendStoredMessageF1(shift);
            m_links->contextHelp();
        }
        return 0;
    }
    if (keyCode == VK::Escape) {
        sendEscape();
        stopVoice();
        return 0;
    }
    return 1;
}

void RadioControl::changeMessageSpeed(bool raise)
{
    const qint16 slow = m_g.Keying.fKeyCodeSlowInterval();
    m_g.Keying.setSlowMessageInterval(raise ? RaisedMessageInterval(slow)
                                            : LoweredMessageInterval(slow));
}

void RadioControl::rotorTowardsFocus(qint16 shift, qint16 &result)
{
    const AntennaRotorState &a = m_g.Antennas;
    if (a.currentRotorCode() != 0 && a.rotorNumber() != 0) {
        const auto bearing = m_links->bearingToCall(m_g.focus().call());
        if (!bearing)
            return;
        m_g.focus().setBearing(std::floor(*bearing));
        const std::optional<qint16> heading =
            AimedRotorHeading(m_g.focus().bearingDegrees(), a.antennaOffset());
        if ((shift == ShiftMask::None || shift == ShiftMask::Ctrl) && heading) {
            // The road of every window's turn: a usable rotor (or the remote
            // station's) turns, tracking as the map says, and the bearing is said.
            const qint32 azimuth = shift == ShiftMask::Ctrl ? LongPathHeading(*heading) : *heading;
            const RotorLink link = ServerRotorLink(this, m_w.speech());
            result = TurnRotorTo(link, m_g.Link.remote(), a.rotorEnabled(), m_g.Map.trackRotor(),
                                 a.currentRotorCode(), qint16(azimuth));
        } else if (shift == ShiftMask::Alt && m_rig) {
            result =
                answer(m_rig->SetRotorStop(a.currentRotorCode()), "SetRotorStop").value_or(result);
        }
        return;
    }
    const qint32 bearing = m_g.focus().bearingDegrees();
    QString text;
    if (shift == ShiftMask::None)
        text = QStringLiteral("Rotor not found. ") + QString::number(bearing) +
               QStringLiteral(" degrees.");
    else if (shift == ShiftMask::Ctrl)
        text = QStringLiteral("Rotor not found. ") + QString::number(LongPathHeading(bearing)) +
               QStringLiteral(" degrees LP.");
    else if (shift == ShiftMask::Alt)
        text = QStringLiteral("Rotor not found.  STOP");
    if (!text.isEmpty())
        m_w.notice(text, QMessageBox::Information);
}

qint16 RadioControl::HandleGlobalKey(qint16 &keyCode, qint16 shift)
{
    if (keyCode == 0)
        return 0;
    if (keyCode == VK::Escape) {
        sendEscape();
        m_links->voicePurge();
        return 0;
    }
    if (shift == ShiftMask::Alt && QByteArrayView("AEFHRTW").contains(char(keyCode))) {
        keyCode = 0;
        return 0;
    }
    qint16 result = 1;
    const qint16 f10 = VK::function(10), f9 = VK::function(9), f11 = VK::function(11);
    if (keyCode == f10 && shift == ShiftMask::Alt) {
        changeMessageSpeed(true);
        keyCode = 0;
    } else if (keyCode == f10) {
        SendCWMacro(10, shift);
        result = 0;
    } else if (keyCode == f9 && shift == ShiftMask::Alt) {
        changeMessageSpeed(false);
        keyCode = 0;
    } else if (keyCode == f11) {
        rotorTowardsFocus(shift, result);
    } else if (keyCode == VK::letter('K') &&
               (shift == ShiftMask::Ctrl || shift == ShiftMask::Alt)) {
        m_w.openWindow(QStringLiteral("OpenMorseCode"));
    } else if (keyCode == VK::letter('E') && shift == ShiftMask::Ctrl) {
        if (!m_g.SettingsDialogOpen)
            m_w.stationSettings(QStringLiteral("CW Macros"));
    } else if (keyCode == VK::letter('O') && shift == ShiftMask::Ctrl) {
        m_w.openWindow(QStringLiteral("Form25"));
    } else if (keyCode == VK::letter('N') && shift == ShiftMask::Ctrl) {
        m_w.openWindow(QStringLiteral("Form24"));
    } else if (keyCode == VK::letter('M') && shift == ShiftMask::Ctrl) {
        m_links->runMixW();
    } else if (keyCode == VK::letter('P') && shift == ShiftMask::Ctrl) {
        m_w.openWindow(QStringLiteral("Form74"));
    } else if (keyCode == VK::letter('I') && shift == ShiftMask::Ctrl) {
        m_w.openInside(QStringLiteral("Form49"));
    } else if (keyCode == VK::letter('T') && shift == ShiftMask::Ctrl) {
        m_w.speakTime();
        keyCode = 0;
    } else if (keyCode == VK::letter('T') && shift == (ShiftMask::Ctrl | ShiftMask::Shift)) {
        if (QClipboard *clip = QGuiApplication::clipboard())
            m_w.speakQueued(clip->text());
        keyCode = 0;
    } else if (keyCode == VK::letter('S') && shift == ShiftMask::Ctrl) {
        m_links->sendSpot();
        result = 0;
    } else if (keyCode == VK::F12 && shift == ShiftMask::Shift) {
        // The key always brings the analyzer up inside the main window.
        m_w.openInside(QStringLiteral("OpenSpectrum"));
    } else if (keyCode == VK::F12 && shift == ShiftMask::Ctrl) {
        m_w.openWindow(QStringLiteral("OpenBasicLog"));
    } else if (keyCode == VK::F12 && shift == ShiftMask::Alt) {
        m_w.openWindow(QStringLiteral("Form95"));
    } else if (keyCode == VK::F1 && (shift == ShiftMask::None || shift == ShiftMask::Shift)) {
        // While F1 is the help key, its release after the page opened sends
        // nothing; Shift+F1 sends message 1 either way.
        if (!m_g.HelpIsF1 || shift == ShiftMask::Shift)
            m_w.sendStoredMessageF1(shift);
        keyCode = 0;
    }
    return result;
}

bool RadioControl::keyPressed(const QKeyEvent &event)
{
    const VirtualKey vk = ToVirtualKey(event);
    if (vk.code == 0)
        return false;
    if (HandleSplitKey(vk.code, vk.shift) == 0)
        return true;
    qint16 code = vk.code;
    return HandleFunctionKey(code, vk.shift) == 0;
}

bool RadioControl::functionKeyPressed(const QKeyEvent &event)
{
    const VirtualKey vk = ToVirtualKey(event);
    qint16 code = vk.code;
    return code != 0 && HandleFunctionKey(code, vk.shift) == 0;
}

bool RadioControl::keyReleased(const QKeyEvent &event)
{
    // A held key comes up once, when it is let go: the releases the window
    // system sends with its repeats are none.
    if (event.isAutoRepeat())
        return false;
    const VirtualKey vk = ToVirtualKey(event);
    qint16 code = vk.code;
    if (code == 0)
        return false;
    const qint16 result = HandleGlobalKey(code, vk.shift);
    return result == 0 || code == 0;
}

// The main window's message items carry F1 to F9 (F1 only while it is not
// the help key, and with Shift); its log item carries F12 alone.
bool RadioControl::messageItemKey(const QKeyEvent &event)
{
    const VirtualKey vk = ToVirtualKey(event);
    if (vk.code != VK::F12 || vk.shift != ShiftMask::None) {
        if (vk.code < VK::F1 || vk.code > VK::function(9) || vk.shift > ShiftMask::Shift)
            return false;
        if (vk.code == VK::F1 && vk.shift == 0 && m_g.HelpIsF1)
            return false;
    }
    // A held key is one press: the presses the window system repeats while
    // it is down send no message again.
    if (event.isAutoRepeat())
        return true;
    qint16 code = vk.code;
    HandleMessageKey(code, vk.shift);
    return true;
}

bool RadioControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool press = event->type() == QEvent::KeyPress;
        // A window that passed the release on itself has had it handled. The
        // frame's own focus child names it also when the handler opened a
        // dialog and the frame is not the active window again yet.
        const QWidget *from = m_w.frame().focusWidget();
        const bool handedOnByItsWindow =
            watched == &m_w.frame() && from && from != watched && PassesItsOwnKeyReleases(from);
        if (!press && handedOnByItsWindow)
            return QObject::eventFilter(watched, event);
        // So did its Ctrl and Alt presses, as that window hands them on (some
        // leave the split or set-up keys out): they are not handled again.
        // Plain keys stay, for the main window's menu keys (F1, the message
        // items).
        if (press && handedOnByItsWindow &&
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return QObject::eventFilter(watched, event);
        // The key that closed a dialog or a menu over the frame comes up here.
        if (!press && !key->isAutoRepeat() && !m_ownKeys->cameUpHere(*key))
            return QObject::eventFilter(watched, event);
        if (!key->isAutoRepeat() || press) {
            bool used = press ? keyPressed(*key) : keyReleased(*key);
            if (!used && press && watched == &m_w.frame())
                used = messageItemKey(*key);
            if (used)
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velorin::radio
