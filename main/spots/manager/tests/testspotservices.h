/*
 * Implements the spot manager's Services, Radio and Callbook interfaces in a single object whose
 * behaviour a test sets through the slots in `on`. An override looks its slot up at the moment of
 * the call, so a test may fill or swap slots after handing the object over. The radio and callbook
 * parts are reached through radio() and callbook(), which return this same object, the second only
 * while it has a text slot. Where a slot is empty, the override does nothing, returns a neutral
 * value or runs the interface's own implementation. Requests that take a `done` callback are then
 * answered before the call returns.
 */
#pragma once

#include "main/spots/manager/spotmanager.h"
#include "main/spots/spotterdata.h"

#include <QString>
#include <functional>
#include <optional>

namespace velorin::spots::manager {

// The spot manager's services as a test sets them; one left empty answers
// as the window without it: no radio (keys pass on), no callbook, nothing
// sent, the window's own boxes, dialogs and player.
struct TestServices final : Form6::Services, Form6::Radio, Form6::Callbook
{
    // The slots carry the names of the overrides they serve, and C++ does not let a class hold a
    // data member and a method of the same name, so they live one level down in `on`.
    struct
    {
        // Both pointers are handed out as they are and never deleted here, so the test keeps the
        // objects alive for as long as the window may ask for them.
        spots::SpotIntake *intake = nullptr;
        spots::RuleEngine *rules = nullptr;
        struct
        {
            std::function<void(qint32 frequency)> setFrequencyDirect;
            std::function<void(qint32 frequency)> setSplitFrequencyDirect;
            std::function<void(qint32 frequency, bool onlyFreq, bool splitOff)> setSplitFreq;
            std::function<void()> copyAtoB;
            std::function<void(const QString &onOff)> setRxDual;
            std::function<void()> endSplitFreq;
            std::function<bool()> checkForDualRx;
            std::function<qint16(const QString &band)> initRadioRotorAntennas;
            std::function<void(qint16 rotor, qint16 azimuth)> turnRotor;
            bool noRotorServer = false; // turnRotor finds no radio server
            std::function<void(bool track)> setTrackRotor;
            std::function<void(qint16 rotor)> stopRotor;
            std::function<qint16(qint16 key, qint16 shift)> handleSplitKey;
            // This slot and handleGlobalKey get the key by reference, so a test can write a new
            // key back into the caller's variable; handleSplitKey gets only a copy.
            std::function<qint16(qint16 &key, qint16 shift)> handleFunctionKey;
            std::function<qint16(qint16 &key, qint16 shift)> handleGlobalKey;
        } radio;
        // With `text` set the window has a callbook.
        struct
        {
            std::function<QString(const QString &call, const QString &what)> text;
            std::function<double(const QString &call)> hoursOffset;
            std::function<bool(const QString &call)> ambiguous;
            std::function<double(double lat1, double lon1, double lat2, double lon2)> bearing;
            std::function<void(const QString &call,
                               std::function<void(const QString &rise, const QString &set)> done)>
                sunTimesLater;
        } callbook;
        std::function<void(bool enable)> webOperations;
        std::function<void(qint16 destinations)> sendSpot;
        std::function<void(const QString &text)> speak;
        std::function<void(const QString &prompt)> speakDialog;
        std::function<void()> voicePurge;
        std::function<void(const QString &text)> popMessage;
        std::function<void()> cleanUpSpots;
        std::function<void()> openNotifyRules;
        std::function<void()> moveOutside;
        std::function<void()> openEntityStatus;
        std::function<void()> openInstantWeb;
        std::function<void()> openEntityEditor;
        std::function<bool(const QString &call, qint32 colour)> showDXAtlas;
        std::function<spots::DXTrackerMeters *()> dxTracker;
        std::function<bool()> mainWindowInFront;
        std::function<void(const QString &text)> telnetSend;
        std::function<void(const QString &text)> sendTextToTnc;
        // Unlike the other slots with a callback, an empty one here leaves `answer` uncalled, so a
        // test that needs a reply must set it, for example to a lambda that calls answer(true).
        std::function<void(std::function<void(bool)> answer)> tncInitialized;
        std::function<void(const QString &line)> appendToNotepad;
        // The news at once, when dxNewsLater is not set.
        std::function<std::optional<QString>()> dxNews;
        std::function<void(std::function<void(const QString &news)> done)> dxNewsLater;
        std::function<void(const QString &call, std::function<void(const QString &comments)> done)>
            spotCommentsLater;
        std::function<void(
            const QString &call,
            std::function<void(const QString &records, const QString &failure)> done)>
            spotActivity;
        std::function<std::optional<QString>(const QString &current)> askPriority;
        std::function<void(const QString &call, spots::SpotterAnswer answer)> locateSpotter;
        std::function<void()> sendFlash;
        std::function<bool()> callPhone;
        std::function<void()> spotterHelp;
        std::function<void(const QString &text)> message;
        std::function<void(const QString &text)> warningNotice;
        std::function<void(const QString &text)> inform;
        std::function<bool(const QString &text)> confirm;
        std::function<void(const QString &text)> request;
        std::function<bool(const QString &text)> confirmYesNo;
        std::function<int(QDialog &dialog)> runDialog;
        std::function<SidePanelHost *()> findHost;
        std::function<void(const QString &file, qint32 start, qint32 end)> playClip;
        std::function<void()> stopClip;
        QTimer *clockBeat = nullptr;
        QString programPath;
    } on;

    // Invokes a slot if it is set and otherwise does nothing; calling an empty std::function would
    // throw std::bad_function_call. A result would be dropped, so overrides whose slot returns a
    // value test it themselves.
    template <class F, class... A> static void Call(const F &f, A &&...a)
    {
        if (f)
            f(std::forward<A>(a)...);
    }

    // --- Services ---
    spots::SpotIntake *intake() override { return on.intake; }
    spots::RuleEngine *rules() override { return on.rules; }
    // Never null, even with no radio slot set: the absence of a radio shows only in what the
    // individual overrides return.
    Form6::Radio &radio() override { return *this; }
    // The text slot alone decides. With only hoursOffset or bearing set, this returns null, and a
    // caller that comes through here never reaches those slots.
    Form6::Callbook *callbook() override { return on.callbook.text ? this : nullptr; }
    void webOperations(bool enable) override { Call(on.webOperations, enable); }
    void sendSpot(qint16 destinations) override { Call(on.sendSpot, destinations); }
    void speak(const QString &text) override { Call(on.speak, text); }
    void speakDialog(const QString &prompt) override { Call(on.speakDialog, prompt); }
    void voicePurge() override { Call(on.voicePurge); }
    void popMessage(const QString &text) override { Call(on.popMessage, text); }
    void cleanUpSpots() override { Call(on.cleanUpSpots); }
    void openNotifyRules() override { Call(on.openNotifyRules); }
    void moveOutside() override { Call(on.moveOutside); }
    void openEntityStatus() override { Call(on.openEntityStatus); }
    void openInstantWeb() override { Call(on.openInstantWeb); }
    void openEntityEditor() override { Call(on.openEntityEditor); }
    bool showDXAtlas(const QString &call, qint32 colour) override
    {
        // The && tests the slot before calling it, so an empty slot yields false without a call;
        // the other yes/no overrides written this way work alike.
        return on.showDXAtlas && on.showDXAtlas(call, colour);
    }
    spots::DXTrackerMeters *dxTracker() override { return on.dxTracker ? on.dxTracker() : nullptr; }
    bool mainWindowInFront() override { return on.mainWindowInFront && on.mainWindowInFront(); }
    void telnetSend(const QString &text) override { Call(on.telnetSend, text); }
    void sendTextToTnc(const QString &text) override { Call(on.sendTextToTnc, text); }
    void tncInitialized(std::function<void(bool)> answer) override
    {
        Call(on.tncInitialized, std::move(answer));
    }
    void appendToNotepad(const QString &line) override { Call(on.appendToNotepad, line); }
    void dxNewsLater(std::function<void(const QString &news)> done) override
    {
        // dxNewsLater wins when both news slots are set, and may hold `done` to answer later.
        // Otherwise `done` runs inside this call, with an empty string both when dxNews is empty
        // and when it returns nullopt, so the two cases look the same to the caller.
        if (on.dxNewsLater)
            on.dxNewsLater(std::move(done));
        else
            done(on.dxNews ? on.dxNews().value_or(QString()) : QString());
    }
    void spotCommentsLater(const QString &call,
                           std::function<void(const QString &comments)> done) override
    {
        // The fallback chain is this request's own slot, then the callbook text, then an empty
        // string. A test that sets only callbook.text therefore sees a request for SpotComments
        // arrive there.
        if (on.spotCommentsLater)
            on.spotCommentsLater(call, std::move(done));
        else
            done(on.callbook.text ? on.callbook.text(call, QStringLiteral("SpotComments"))
                                  : QString());
    }
    void
    spotActivity(const QString &call,
                 std::function<void(const QString &records, const QString &failure)> done) override
    {
        if (on.spotActivity)
            on.spotActivity(call, std::move(done));
        else
            done(QString(), QString());
    }
    std::optional<QString> askPriority(const QString &current) override
    {
        // The qualified name calls the interface's own version directly, without virtual dispatch;
        // a plain askPriority(current) would come back here and recurse without end. The same
        // holds for the other Form6::Services:: fallbacks.
        return on.askPriority ? on.askPriority(current) : Form6::Services::askPriority(current);
    }
    void locateSpotter(const QString &call, spots::SpotterAnswer answer) override
    {
        // The request is answered even without a slot, with a default-constructed location, so a
        // caller waiting on `answer` is not left hanging.
        if (on.locateSpotter)
            on.locateSpotter(call, std::move(answer));
        else
            answer(spots::SpotterLocation{});
    }
    void sendFlash() override { Call(on.sendFlash); }
    bool callPhone() override { return on.callPhone && on.callPhone(); }
    void spotterHelp() override { Call(on.spotterHelp); }
    void message(const QString &text) override
    {
        if (on.message)
            on.message(text);
        else
            Form6::Services::message(text);
    }
    void warningNotice(const QString &text) override
    {
        if (on.warningNotice)
            on.warningNotice(text);
        else
            Form6::Services::warningNotice(text);
    }
    // Notices are told where the messages are.
    void notice(const QString &text) override { message(text); }
    void inform(const QString &text) override
    {
        if (on.inform)
            on.inform(text);
        else
            Form6::Services::inform(text);
    }
    bool confirm(const QString &text) override
    {
        return on.confirm ? on.confirm(text) : Form6::Services::confirm(text);
    }
    void request(const QString &text) override
    {
        if (on.request)
            on.request(text);
        else
            Form6::Services::request(text);
    }
    bool confirmYesNo(const QString &text) override
    {
        return on.confirmYesNo ? on.confirmYesNo(text) : Form6::Services::confirmYesNo(text);
    }
    int runDialog(QDialog &dialog) override
    {
        return on.runDialog ? on.runDialog(dialog) : Form6::Services::runDialog(dialog);
    }
    SidePanelHost *findHost() override { return on.findHost ? on.findHost() : nullptr; }
    bool playClip(const QString &file, qint32 start, qint32 end) override
    {
        // The slot returns nothing, so the fact that it is set is what counts as played: true with
        // a slot, false without one, in which case the arguments are ignored.
        if (!on.playClip)
            return false;
        on.playClip(file, start, end);
        return true;
    }
    void stopClip() override { Call(on.stopClip); }
    QTimer *clockBeat() override { return on.clockBeat; }
    QString programPath() override { return on.programPath; }

    // --- Radio ---
    void setFrequencyDirect(qint32 f) override { Call(on.radio.setFrequencyDirect, f); }
    void setSplitFrequencyDirect(qint32 f) override { Call(on.radio.setSplitFrequencyDirect, f); }
    void setSplitFreq(qint32 f, bool onlyFreq, bool splitOff) override
    {
        Call(on.radio.setSplitFreq, f, onlyFreq, splitOff);
    }
    void copyAtoB() override { Call(on.radio.copyAtoB); }
    void setRxDual(const QString &onOff) override { Call(on.radio.setRxDual, onOff); }
    void endSplitFreq() override { Call(on.radio.endSplitFreq); }
    bool checkForDualRx() override { return on.radio.checkForDualRx && on.radio.checkForDualRx(); }
    qint16 initRadioRotorAntennas(const QString &band) override
    {
        return on.radio.initRadioRotorAntennas ? on.radio.initRadioRotorAntennas(band) : qint16(0);
    }
    bool turnRotor(qint16 rotor, qint16 azimuth) override
    {
        // The slot runs even when noRotorServer is set, so a test can see the requested rotor and
        // azimuth and still have the caller told that no server was found.
        Call(on.radio.turnRotor, rotor, azimuth);
        return !on.radio.noRotorServer;
    }
    void setTrackRotor(bool track) override { Call(on.radio.setTrackRotor, track); }
    void stopRotor(qint16 rotor) override { Call(on.radio.stopRotor, rotor); }
    qint16 handleSplitKey(qint16 key, qint16 shift) override
    {
        // An empty slot gives 1, not the 0 of initRadioRotorAntennas: for the three key handlers 1
        // lets the key pass on. A slot that should let a key through must return 1 as well.
        return on.radio.handleSplitKey ? on.radio.handleSplitKey(key, shift) : qint16(1);
    }
    qint16 handleFunctionKey(qint16 &key, qint16 shift) override
    {
        return on.radio.handleFunctionKey ? on.radio.handleFunctionKey(key, shift) : qint16(1);
    }
    qint16 handleGlobalKey(qint16 &key, qint16 shift) override
    {
        return on.radio.handleGlobalKey ? on.radio.handleGlobalKey(key, shift) : qint16(1);
    }

    // --- Callbook ---
    QString text(const QString &call, const QString &what) override
    {
        // Tested again although callbook() already returns null without it, since this method can
        // also be called on the object directly.
        return on.callbook.text ? on.callbook.text(call, what) : QString();
    }
    double hoursOffset(const QString &call) override
    {
        return on.callbook.hoursOffset ? on.callbook.hoursOffset(call) : 0.0;
    }
    bool ambiguous(const QString &call) override
    {
        return on.callbook.ambiguous && on.callbook.ambiguous(call);
    }
    void sunTimesLater(const QString &call,
                       std::function<void(const QString &rise, const QString &set)> done) override
    {
        if (on.callbook.sunTimesLater)
            on.callbook.sunTimesLater(call, std::move(done));
        else
            done({}, {});
    }
    double bearing(double lat1, double lon1, double lat2, double lon2) override
    {
        // An empty slot gives the interface's own bearing rather than a fixed value like the 0.0
        // of hoursOffset, so a test needs to set one only to force a particular result.
        return on.callbook.bearing ? on.callbook.bearing(lat1, lon1, lat2, lon2)
                                   : Form6::Callbook::bearing(lat1, lon1, lat2, lon2);
    }
};

} // namespace velorin::spots::manager
