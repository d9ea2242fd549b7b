/*
 * Test double that turns each virtual call of the radio control into a call of a replaceable
 * std::function. A test fills only the members of `on` it cares about, and the override of the
 * same name looks its handler up at the moment of the call, so handlers can be set or swapped
 * between calls. Calls with no answer go through the private `call` helper, while those with an
 * answer pick their own fallback.
 */
#pragma once

#include "main/radio/radiocontrol.h"

#include <QApplication>
#include <QWidget>
#include <functional>
#include <optional>

namespace velorin::radio {

// The radio control's links as a test sets them in `on`: an empty one does
// nothing and answers nothing (no phone, no VoIP line, no log window), and
// the active window's caption is its own title.
struct TestRadioControlLinks final : RadioControlLinks
{
    // The nested struct lets a handler bear the name of its method; as direct members of the class
    // the two would clash. Whatever a handler captures by reference must outlive its use here.
    struct
    {
        std::function<qint32(const LinkedLogRecord &)> createLogRecord;
        std::function<bool(const QString &text)> pushToPhone;
        std::function<bool()> phoneMeterWanted;
        std::function<void()> connectVoIP;
        std::function<bool()> voipLineBusy;
        std::function<void()> hangUpVoIP;
        std::function<void()> voicePurge;
        std::function<void(const QString &mode)> speakRigMode;
        std::function<void(qint16 bearing)> speakBearing;
        std::function<void(const QString &text)> popStateMessage;
        std::function<std::optional<double>(const QString &call)> bearingToCall;
        std::function<bool()> logWindowOpen;
        std::function<void()> holdLogStart;
        std::function<QString()> takeLogStart;
        std::function<bool()> spotManagerOpen;
        std::function<void(int move)> moveSpotGrid;
        std::function<void()> contextHelp;
        std::function<void()> sendSpot;
        std::function<void()> runMixW;
        std::function<void()> rotorErrorPrompt;
        std::function<QString()> activeWindowCaption;
    } on;

    std::optional<qint32> createLogRecord(const LinkedLogRecord &record) override
    {
        // The explicit optional gives both branches of the conditional a common type. A handler
        // returning 0 yields an optional holding 0, which differs from no answer.
        return on.createLogRecord ? std::optional<qint32>(on.createLogRecord(record))
                                  : std::nullopt;
    }
    bool pushToPhone(const QString &text) override
    {
        return on.pushToPhone ? on.pushToPhone(text) : false;
    }
    // A phone that does not say otherwise takes the meter.
    bool phoneMeterWanted() override
    {
        // Without a pushToPhone handler the answer is false and phoneMeterWanted is not even
        // asked, so setting that one alone has no effect.
        return on.pushToPhone && (!on.phoneMeterWanted || on.phoneMeterWanted());
    }
    void connectVoIP() override { call(on.connectVoIP); }
    bool voipLineBusy() override { return on.voipLineBusy ? on.voipLineBusy() : false; }
    void hangUpVoIP() override { call(on.hangUpVoIP); }
    void voicePurge() override { call(on.voicePurge); }
    void speakRigMode(const QString &mode) override { call(on.speakRigMode, mode); }
    void speakBearing(qint16 bearing) override { call(on.speakBearing, bearing); }
    bool popStateMessage(const QString &text) override
    {
        call(on.popStateMessage, text);
        // The handler returns void, so the result only tells whether one is set.
        return bool(on.popStateMessage);
    }
    std::optional<double> bearingToCall(const QString &c) override
    {
        return on.bearingToCall ? on.bearingToCall(c) : std::nullopt;
    }
    bool logWindowOpen() override { return on.logWindowOpen ? on.logWindowOpen() : false; }
    void holdLogStart() override { call(on.holdLogStart); }
    QString takeLogStart() override { return on.takeLogStart ? on.takeLogStart() : QString(); }
    bool spotManagerOpen() override { return on.spotManagerOpen ? on.spotManagerOpen() : false; }
    void moveSpotGrid(int move) override { call(on.moveSpotGrid, move); }
    void contextHelp() override { call(on.contextHelp); }
    void sendSpot() override { call(on.sendSpot); }
    void runMixW() override { call(on.runMixW); }
    bool rotorErrorPrompt() override
    {
        call(on.rotorErrorPrompt);
        return bool(on.rotorErrorPrompt);
    }
    QString activeWindowCaption() override
    {
        if (on.activeWindowCaption)
            return on.activeWindowCaption();
        // Null when no window of this application is active, hence the check before reading the
        // title.
        QWidget *active = QApplication::activeWindow();
        return active ? active->windowTitle() : QString();
    }

private:
    template <typename F, typename... A> static void call(const F &f, const A &...a)
    {
        // Calling an empty std::function throws std::bad_function_call, so this test is what makes
        // an unset link a no-op.
        if (f)
            f(a...);
    }
};

} // namespace velorin::radio
