/*
 * Lets a test replace the surroundings of the rule engine by filling in the functions of `on`. An
 * override looks up the function of its own name at the moment of the call, runs it when it is set
 * and falls back on a fixed answer or on doing nothing when it is not. A test can therefore change
 * a hook between two runs of the engine without building a new object.
 */
#pragma once

#include "main/spots/rules/ruleengine.h"

#include <functional>

namespace velorin::spots::fakes {

// The rule engine's hooks as a test sets them; an empty one does nothing
// and answers as a station without servers: the spot manager loaded, no
// connection, no news service.
struct TestRuleHooks final : RuleEngine::Hooks
{
    struct
    {
        std::function<bool()> spotManagerLoaded;
        std::function<bool()> activeConnection;
        std::function<void(const QString &line)> sendTextToTnc;
        std::function<void(const QString &address, const QString &body)> postMessage;
        std::function<SpotterFacts(const QString &spotter, const QString &dx)> spotterFacts;
        std::function<QString(const QString &dx)> photo;
        std::function<QString(const QString &dx)> abbreviation;
        std::function<void(std::function<void(const QString &news)> done)> dxNewsLater;
        std::function<void()> cleanUpSpots;
        std::function<void(const QString &call)> setFocusCall;
        std::function<DXTrackerMeters *()> dxTracker;
        std::function<void()> spotManagerToBack;
    } on;

    // An unset function has to count as loaded, hence the negated check; for the connection below,
    // unset has to count as absent, so both halves must hold.
    bool spotManagerLoaded() override { return !on.spotManagerLoaded || on.spotManagerLoaded(); }
    bool activeConnection() override { return on.activeConnection && on.activeConnection(); }
    void sendTextToTnc(const QString &line) override
    {
        if (on.sendTextToTnc)
            on.sendTextToTnc(line);
    }
    void postMessage(const QString &address, const QString &body) override
    {
        if (on.postMessage)
            on.postMessage(address, body);
    }
    SpotterFacts spotterFacts(const QString &spotter, const QString &dx) override
    {
        // Calling an empty std::function throws std::bad_function_call, so the check comes first;
        // the fallback is a value-initialised SpotterFacts.
        return on.spotterFacts ? on.spotterFacts(spotter, dx) : SpotterFacts{};
    }
    QString photo(const QString &dx) override { return on.photo ? on.photo(dx) : QString(); }
    QString abbreviation(const QString &dx) override
    {
        return on.abbreviation ? on.abbreviation(dx) : QString();
    }
    bool dxNewsLater(std::function<void(const QString &news)> done) override
    {
        // False tells the caller that nobody took `done`: it is dropped here without being called.
        if (!on.dxNewsLater)
            return false;
        // Moved, so the hook may keep the callback and deliver the news after this call has
        // returned true.
        on.dxNewsLater(std::move(done));
        return true;
    }
    void cleanUpSpots() override
    {
        if (on.cleanUpSpots)
            on.cleanUpSpots();
    }
    void setFocusCall(const QString &call) override
    {
        if (on.setFocusCall)
            on.setFocusCall(call);
    }
    DXTrackerMeters *dxTracker() override { return on.dxTracker ? on.dxTracker() : nullptr; }
    void spotManagerToBack() override
    {
        if (on.spotManagerToBack)
            on.spotManagerToBack();
    }
};

} // namespace velorin::spots::fakes
