#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QAction;
class QMainWindow;

namespace velorin {
class WindowSpeech;
}

namespace velorin::radio {

// The main tick's radio flags, as the radio control sets them.
struct RadioTickFlags
{
    bool &radioIniting;
    bool &rigFault;
    qint64 &retryAt; // on the tick's own seconds
    int &retryCount;
    bool &rigOK;
    bool &rigOKPending;
};

// What the radio control asks of the main window it works in.
class RadioWindow
{
public:
    virtual ~RadioWindow() = default;
    // The frame: the control's parent, whose keys it watches and whose status
    // line shows its notes.
    virtual QMainWindow &frame() = 0;
    // Whether the frame's first activation is done.
    virtual bool activated() const = 0;
    // A box of the frame, shown without waiting for the operator's OK: most
    // come from the server's events and the tick; nothing where the frame
    // shows none.
    virtual void notice(const QString &text, int icon) = 0;
    virtual void closeSplash() = 0;
    // The form name of the window the operator works in.
    virtual QString activeFormName() const = 0;
    // Opens or raises a window by its opener or form name; inside: within
    // the frame whatever its own setting says.
    virtual void openWindow(const QString &name) = 0;
    virtual void openInside(const QString &name) = 0;
    // The station settings dialog at a page, where there is one.
    virtual void stationSettings(const QString &page) = 0;
    // The command on every bar of the frame that shows it (a menu and a
    // tool bar may both); empty when none does.
    virtual QList<QAction *> commands(int id) = 0;

    // The stored messages and the voice keyer of the frame.
    virtual void sendStoredMessage(qint32 message) = 0;
    virtual void sendStoredMessageF1(qint16 shift) = 0;
    virtual void playVoiceMessage(qint32 message) = 0;
    virtual void stopVoiceMessage() = 0;

    // The frame's speech, which the rotor's turns announce through.
    virtual WindowSpeech &speech() = 0;
    virtual void speakQueued(const QString &text) = 0;
    virtual void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) = 0;
    virtual void speakTime() = 0;
    // The radio keeps failing to answer: the operator is asked.
    virtual void rigNotResponding() = 0;

    // The radio pane shows the radio off with this text; its tip says why.
    virtual void radioPaneOff(const QString &text) = 0;
    virtual void radioPaneTip(const QString &tip) = 0;
    // The frequency pane waits for the next report.
    virtual void restartFrequencyPane() = 0;

    virtual RadioTickFlags tickFlags() = 0;
    // The tick's clock, in seconds.
    virtual qint64 tickSeconds() const = 0;
    // The tick runs on the next turn of the event loop.
    virtual void tickSoon() = 0;
};

} // namespace velorin::radio
