#pragma once

#include "main/spots/spotterdata.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class QDialog;
class QTimer;

namespace velorin::spots {
class DXTrackerMeters;
class RuleEngine;
class SpotIntake;
} // namespace velorin::spots

namespace velorin::spots::manager {

class SidePanelHost;

// The radio as the window tunes and turns it; without a radio each does
// nothing and the keys pass on (1).
class SpotManagerRadio
{
public:
    virtual ~SpotManagerRadio() = default;
    virtual void setFrequencyDirect(qint32 frequency) = 0;
    virtual void setSplitFrequencyDirect(qint32 frequency) = 0;
    virtual void setSplitFreq(qint32 frequency, bool onlyFreq, bool splitOff) = 0;
    virtual void copyAtoB() = 0;
    virtual void setRxDual(const QString &onOff) = 0;
    virtual void endSplitFreq() = 0;
    virtual bool checkForDualRx() = 0;
    virtual qint16 initRadioRotorAntennas(const QString &band) = 0;
    // False when no radio server took the turn.
    virtual bool turnRotor(qint16 rotor, qint16 azimuth) = 0;
    virtual void setTrackRotor(bool track) = 0; // the map follows the rotor
    virtual void stopRotor(qint16 rotor) = 0;
    virtual qint16 handleSplitKey(qint16 key, qint16 shift) = 0;
    virtual qint16 handleFunctionKey(qint16 &key, qint16 shift) = 0;
    virtual qint16 handleGlobalKey(qint16 &key, qint16 shift) = 0;
};

// The callsign control's answers the header and the info panel use.
class SpotManagerCallbook
{
public:
    virtual ~SpotManagerCallbook() = default;
    virtual QString text(const QString &call, const QString &what) = 0;
    virtual double hoursOffset(const QString &call) = 0;
    virtual bool ambiguous(const QString &call) = 0;
    // Sunrise and sunset at the station's own place ("6:30"), once its
    // look-up has answered; empty texts when its place is not known.
    virtual void
    sunTimesLater(const QString &call,
                  std::function<void(const QString &rise, const QString &set)> done) = 0;
    // The great-circle bearing unless the callbook has its own.
    virtual double bearing(double lat1, double lon1, double lat2, double lon2);
};

// What the spot manager asks of the rest of the program.
class SpotManagerServices
{
public:
    virtual ~SpotManagerServices() = default;
    // The spot intake and the rule engine; either may be missing.
    virtual spots::SpotIntake *intake() = 0;
    virtual spots::RuleEngine *rules() = 0;
    virtual SpotManagerRadio &radio() = 0;
    // None (nullptr) without a callsign control: the spot's own bearing shows.
    virtual SpotManagerCallbook *callbook() = 0;
    virtual void webOperations(bool enable) = 0; // CancelWebOperation / EnableWebOperation
    // Sends the operator's own spot (the Send DX Spot dialog) to
    // `destinations` (bits of "SpotDestination").
    virtual void sendSpot(qint16 destinations) = 0;
    virtual void speak(const QString &text) = 0; // asynchronous, pause marks allowed
    // A prompt spoken as the program's dialogs are (their speech switch and
    // NoAudio hold), with "Press Escape to continue.".
    virtual void speakDialog(const QString &prompt) = 0;
    virtual void voicePurge() = 0;
    virtual void popMessage(const QString &text) = 0;
    virtual void cleanUpSpots() = 0;
    virtual void openNotifyRules() = 0;  // modal
    virtual void moveOutside() = 0;      // toggles the window's side and reopens it
    virtual void openEntityStatus() = 0; // the Entity Status window, inside the frame
    virtual void openInstantWeb() = 0;   // the Instant Web Page, brought to the front
    virtual void openEntityEditor() = 0; // the Entity Editor, modal
    // The spot's station on DX Atlas in the spot's colour; false when
    // DX Atlas could not be started.
    virtual bool showDXAtlas(const QString &call, qint32 colour) = 0;
    // The open DX Tracker (command 1105 adds the spot to it); none: nullptr.
    virtual spots::DXTrackerMeters *dxTracker() = 0;
    // Whether the program's main window is the window in front.
    virtual bool mainWindowInFront() = 0;
    // The cluster command dialog's two links: the telnet node through the
    // web server, the packet node through the TNC server, whose readiness
    // is answered later (never without a TNC server).
    virtual void telnetSend(const QString &text) = 0;
    virtual void sendTextToTnc(const QString &text) = 0;
    virtual void tncInitialized(std::function<void(bool)> answer) = 0;
    virtual void appendToNotepad(const QString &line) = 0;
    // The site's DX news and spot comments without waiting: `done` gets
    // the answer later (empty: none).
    virtual void dxNewsLater(std::function<void(const QString &news)> done) = 0;
    virtual void spotCommentsLater(const QString &call,
                                   std::function<void(const QString &comments)> done) = 0;
    // The station site's spot activity of a call; the answer comes later,
    // with what went wrong when the request failed (else empty).
    virtual void
    spotActivity(const QString &call,
                 std::function<void(const QString &records, const QString &failure)> done) = 0;
    // The priority asked of the operator (the priority dialog); none: 100.
    virtual std::optional<QString> askPriority(const QString &current);
    // The side panels and the spot dialogs.
    virtual void locateSpotter(const QString &call, spots::SpotterAnswer answer) = 0;
    virtual void sendFlash() = 0; // the station's live status
    // Calls the phone to hear the waiting announcements; false when no
    // call was placed (a call is up, the transmitter is keyed, no VoIP).
    virtual bool callPhone() = 0;
    virtual void spotterHelp() = 0;
    // Message boxes of the window (tests answer them).
    virtual void message(const QString &text);
    // A warning that needs no answer, not waited for (a timer's, a reply's).
    virtual void warningNotice(const QString &text);
    // A notice with the OK button alone and no icon.
    virtual void notice(const QString &text);
    // Notices of the window (an information box); `message` unless given.
    virtual void inform(const QString &text);
    // A request to the operator (the question icon, OK).
    virtual void request(const QString &text);
    // A question answered OK (true) or Cancel.
    virtual bool confirm(const QString &text);
    // A question answered Yes (true) or No.
    virtual bool confirmYesNo(const QString &text);
    // Runs a modal dialog of the window; exec() unless tests answer it.
    virtual int runDialog(QDialog &dialog);
    // The spot manager now in use (inside or outside) for the side panels.
    virtual SidePanelHost *findHost() = 0;
    // Plays an announcement clip elsewhere (tests): file, start and end in
    // ms; false: the window's own player plays it.
    virtual bool playClip(const QString &file, qint32 start, qint32 end);
    virtual void stopClip();
    // The beat that redraws the clock label: the main window's tick,
    // whose wake-ups it shares. Without one the window keeps its own,
    // once a second.
    virtual QTimer *clockBeat() = 0;
    virtual QString programPath() = 0;
};

} // namespace velorin::spots::manager
