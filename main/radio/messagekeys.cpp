// The stored CW and voice messages: the message keys, one CW message to the
// radio server, and why a key sent nothing.
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/storedmessages.h"
#include "main/core/tracelog.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/serveranswer.h"
#include "main/radio/virtualkeys.h"
#include "tavrixproxy.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

namespace velorin::radio {

// Message numbers start at 1 and the two HK texts come first: message 2 is CWMessageHK2, message 3
// is CWMessage1 and message 10 is CWMessage8. Other numbers give an empty text, which refusedCw
// reports as an empty message.
QString RadioControl::storedMessage(qint16 message) const
{
    const QString *texts[] = {
        &m_g.CWMessageHK1, &m_g.CWMessageHK2, &m_g.CWMessage1, &m_g.CWMessage2, &m_g.CWMessage3,
        &m_g.CWMessage4,   &m_g.CWMessage5,   &m_g.CWMessage6, &m_g.CWMessage7, &m_g.CWMessage8};
    return message >= 1 && message <= 10 ? *texts[message - 1] : QString();
}

bool RadioControl::cwKeyerReady() const
{
    if (!m_rig || !RadioChosen(m_g.Rig()))
        return false;
    // A server that gives no answer counts as unable to send.
    return answer(m_rig->CanSendCW(), "CanSendCW").value_or(false);
}

// Builds the sentence for a refused key and traces it each time, but shows it only once per
// reason, whichever key was pressed. Otherwise an operator repeating a key would face a box for
// every press.
void RadioControl::tellRefusal(MessageRefusal reason, qint16 message)
{
    const QString key = QStringLiteral("F%1").arg(message);
    const CurrentRadio &r = WritableRig(m_g);
    const QString radioName = QStringLiteral("Radio ") + r.sRadioLetter + QStringLiteral(" (") +
                              r.sRigModel + QLatin1Char(')');
    QString text;
    switch (reason) {
    case MessageRefusal::NoRadio:
        text = key + QStringLiteral(" sent no CW: no radio is chosen, and CW goes out through "
                                    "the radio's keyer, a keying line or a WinKeyer. Choose a "
                                    "radio in Tools, Radio and Antenna Settings...");
        break;
    case MessageRefusal::RadioSilent:
        text = key + QStringLiteral(" sent no CW: ") + radioName +
               QStringLiteral(" is not answering.");
        break;
    case MessageRefusal::NoKeyer:
        text = key + QStringLiteral(" sent no CW: ") + radioName +
               QStringLiteral(" cannot key CW by command and has no working keying line or "
                              "WinKeyer. Set one up in Tools, Radio and Antenna Settings...");
        break;
    case MessageRefusal::EmptyMessage:
        text = key + QStringLiteral(" sent no CW: its message is empty. Write it on the CW "
                                    "Macros page of Station Settings (Ctrl+E).");
        break;
    case MessageRefusal::NoRecording:
        text = key + QStringLiteral(" played nothing: no voice message is recorded for it (") +
               QDir::toNativeSeparators(VoiceMessageFile(m_g.DataPath, message)) +
               QStringLiteral(").");
        // Added because the operator may have expected CW from the key.
        if (!RadioChosen(r))
            text += QStringLiteral(" No radio is chosen, so no CW goes out either.");
        break;
    }
    DebugTrace(text);
    if (m_refusalsTold.contains(reason))
        return;
    // Noted before the box opens, so a second press in the meantime doesn't queue another one.
    m_refusalsTold << reason;
    // Said after the key's (or the server event's) handling has ended.
    QTimer::singleShot(0, this, [this, text] { m_w.notice(text, QMessageBox::Information); });
}

// Whether message `message` with `text` cannot go out as CW; says why.
bool RadioControl::refusedCw(qint16 message, const QString &text)
{
    // The order decides which reason is told: the radio first, then the text, and last the keyer,
    // for which the server has to be asked.
    if (!RadioChosen(m_g.Rig()) || !m_rig) {
        tellRefusal(MessageRefusal::NoRadio, message);
        return true;
    }
    if (text.trimmed().isEmpty()) {
        tellRefusal(MessageRefusal::EmptyMessage, message);
        return true;
    }
    if (!cwKeyerReady()) {
        // cwKeyerReady is false both for a silent radio and for one without a keyer; bRadioOK
        // tells them apart.
        tellRefusal(m_g.Rig().bRadioOK ? MessageRefusal::NoKeyer : MessageRefusal::RadioSilent,
                    message);
        return true;
    }
    return false;
}

// Sends one stored message and restarts the hang time. The result is 0 whether or not anything was
// sent.
qint16 RadioControl::SendCWMacro(qint16 message, qint16 shift)
{
    const QString caption = m_links->activeWindowCaption();
    // While the active window is captioned "Morse Code", the rig's intervals are left as they are.
    if (caption != QLatin1String("Morse Code") && m_rig) {
        m_rig->SetCWInterval(m_g.Keying.fKeyCodeSlowInterval());
        m_rig->SetFastCWInterval(m_g.Keying.fKeyCodeFastInterval());
    }
    // The whole hang time is left from now.
    vCWTimer = QDateTime::currentDateTime();
    // F1 without Shift is the help key here. Nothing is sent, though the intervals and the hang
    // time have been set by now.
    if (message == 1 && shift == 0 && m_g.HelpIsF1)
        return 0;
    const QString stored = storedMessage(message);
    // Has to come before SendCW: it also makes sure that m_rig isn't null.
    if (refusedCw(message, stored))
        return 0;
    // The added blank keeps a message sent right after this one from joining its last word.
    m_rig->SendCW(stored + QLatin1Char(' '), shift);
    return 0;
}

void RadioControl::playVoice(qint16 message)
{
    if (!QFileInfo::exists(VoiceMessageFile(m_g.DataPath, message))) {
        tellRefusal(MessageRefusal::NoRecording, message);
        return;
    }
    m_w.playVoiceMessage(message);
}

// Chooses by key and by the radio's mode. keyCode is the caller's own variable: F1 sets it to 0,
// the other keys leave it unchanged.
qint16 RadioControl::HandleMessageKey(qint16 &keyCode, qint16 shift)
{
    const QString mode = m_g.Rig().sMode.toLower();
    const bool cw = mode.contains(QLatin1String("cw"));
    // An unknown (empty) mode counts as phone. In a mode that is neither CW nor phone, such as
    // "fm", F2 to F9 do nothing.
    const bool phone =
        mode.isEmpty() || mode == QLatin1String("usb") || mode == QLatin1String("lsb");
    if (keyCode == VK::F1) {
        keyCode = 0;
        if (phone)
            playVoice(1);
    } else if (keyCode >= VK::function(2) && keyCode <= VK::function(9)) {
        // Function key codes follow one another, so F2 gives message 2 and F9 message 9.
        const qint16 n = qint16(keyCode - VK::F1 + 1);
        if (cw)
            SendCWMacro(n, shift);
        else if (phone)
            playVoice(n);
    } else if (keyCode == VK::function(11)) {
        // The code key has nothing of its own; without a keyer it says why.
        if (!RadioChosen(m_g.Rig()) || !m_rig)
            tellRefusal(MessageRefusal::NoRadio, 11);
        else if (!cwKeyerReady())
            tellRefusal(m_g.Rig().bRadioOK ? MessageRefusal::NoKeyer : MessageRefusal::RadioSilent,
                        11);
    } else if (keyCode == VK::letter('K') &&
               (shift == ShiftMask::Ctrl || shift == ShiftMask::Alt)) {
        m_w.openWindow(QStringLiteral("OpenMorseCode"));
    } else if (keyCode == VK::letter('P') && shift == ShiftMask::Ctrl) {
        m_w.openWindow(QStringLiteral("Form74"));
    } else if (keyCode == VK::F12) {
        // The mask is compared as a whole: Ctrl and Shift together match neither case and open the
        // advanced log.
        if (shift == ShiftMask::Shift)
            m_w.openWindow(QStringLiteral("OpenSpectrum"));
        else if (shift == ShiftMask::Ctrl)
            m_w.openWindow(QStringLiteral("OpenBasicLog"));
        else
            m_w.openWindow(QStringLiteral("OpenAdvancedLog"));
    }
    return 0;
}

} // namespace velorin::radio
