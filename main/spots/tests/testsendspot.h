/*
 * Supplies what sending a spot needs from the functions and values a test puts into `on`, together
 * with a sender that hands such services out. Actions without a result go through Call, which
 * passes over an empty function, while questions bring their own fallback and the pointers and the
 * path are returned as stored. TestSpotSending builds a fresh set without hooks for each request
 * unless its own function supplies one.
 */
#pragma once

#include "main/spots/sendspot.h"

#include <functional>

namespace velorin::spots::fakes {

// What sending reaches, as a test sets it; an empty hook leaves its
// destination out (no dialog, no connection).
struct TestSendSpotServices final : SendSpotServices
{
    struct
    {
        std::function<std::optional<OwnSpotEntry>()> dialog;
        std::function<bool()> activeConnection;
        std::function<void(const QString &text)> telnetSend;
        std::function<void(const QString &toWhere, const QString &message)> postMessage;
        std::function<void(const QString &text)> sendTextToTnc;
        std::function<void(const QString &text)> sendAlertMail;
        std::function<void(const QString &text)> pushSpotToPhone;
        std::function<void()> applyRules;
        std::function<void(const QString &call)> setFocusCall;
        // Borrowed pointers: nothing here deletes them, so the objects the test points at must
        // outlive their use through these services. They stay null until set.
        calldata::PellumControl *pellum = nullptr;
        SpotLookups *lookups = nullptr;
        const BandPlanIndex *bandPlan = nullptr;
        QString spotListPath;
    } on;

    // Without the check an unset hook would throw std::bad_function_call; with it the call does
    // nothing.
    template <class F, class... A> static void Call(const F &f, A &&...a)
    {
        if (f)
            f(std::forward<A>(a)...);
    }
    std::optional<OwnSpotEntry> dialog() override { return on.dialog ? on.dialog() : std::nullopt; }
    bool activeConnection() override { return on.activeConnection && on.activeConnection(); }
    void telnetSend(const QString &text) override { Call(on.telnetSend, text); }
    void postMessage(const QString &toWhere, const QString &message) override
    {
        Call(on.postMessage, toWhere, message);
    }
    void sendTextToTnc(const QString &text) override { Call(on.sendTextToTnc, text); }
    void sendAlertMail(const QString &text) override { Call(on.sendAlertMail, text); }
    void pushSpotToPhone(const QString &text) override { Call(on.pushSpotToPhone, text); }
    void applyRules() override { Call(on.applyRules); }
    void setFocusCall(const QString &call) override { Call(on.setFocusCall, call); }
    calldata::PellumControl *pellum() override { return on.pellum; }
    SpotLookups *lookups() override { return on.lookups; }
    const BandPlanIndex *bandPlan() override { return on.bandPlan; }
    QString spotListPath() override { return on.spotListPath; }
};

// A sender that hands out what the test builds at each send.
struct TestSpotSending final : SpotSending
{
    // Its result is passed on unchanged, a null pointer included. A test that wants to look at the
    // services afterwards keeps its own shared_ptr to them.
    std::function<std::shared_ptr<SendSpotServices>()> on;
    std::shared_ptr<SendSpotServices> sendSpotServices() override
    {
        return on ? on() : std::make_shared<TestSendSpotServices>();
    }
};

} // namespace velorin::spots::fakes
