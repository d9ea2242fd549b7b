/*
 * Lets a test stand in for the intake's surroundings: each hook override forwards its arguments to
 * the callback of the same name in `on`, and a plain flag answers whether rules are loaded.
 * Callbacks are looked up at the time of the call, so a test may set or replace them between
 * steps.
 */
#pragma once

#include "main/spots/spotintake.h"

#include <functional>

namespace velorin::spots::fakes {

// The intake's hooks as a test sets them; an empty one does nothing and
// answers no connection.
struct TestIntakeHooks final : SpotIntake::Hooks
{
    // Grouped in a member of their own because a data member cannot share its name with a method
    // of the same class. Whatever a callback captures by reference must outlive its last call.
    struct
    {
        std::function<void()> applyRules;
        std::function<void()> rebuildList;
        std::function<void(const QString &address)> getWebClusterSpots;
        std::function<void(const QString &address)> getSendoraSpots;
        std::function<bool()> activeConnection;
        std::function<void()> startConnectionTest;
        std::function<void(bool connected)> setWebConnectionStatus;
        std::function<void(bool hold)> tncHold;
        std::function<void()> sendAlertMail;
    } on;
    void applyRules() override
    {
        // Calling an empty std::function throws std::bad_function_call, hence the check here and
        // in the other hooks.
        if (on.applyRules)
            on.applyRules();
    }
    void rebuildList() override
    {
        if (on.rebuildList)
            on.rebuildList();
    }
    void getWebClusterSpots(const QString &address) override
    {
        if (on.getWebClusterSpots)
            on.getWebClusterSpots(address);
    }
    void getSendoraSpots(const QString &address) override
    {
        if (on.getSendoraSpots)
            on.getSendoraSpots(address);
    }
    // The check comes first, so an unset callback gives false without being called.
    bool activeConnection() override { return on.activeConnection && on.activeConnection(); }
    void startConnectionTest() override
    {
        if (on.startConnectionTest)
            on.startConnectionTest();
    }
    void setWebConnectionStatus(bool connected) override
    {
        if (on.setWebConnectionStatus)
            on.setWebConnectionStatus(connected);
    }
    void tncHold(bool hold) override
    {
        if (on.tncHold)
            on.tncHold(hold);
    }
    void sendAlertMail() override
    {
        if (on.sendAlertMail)
            on.sendAlertMail();
    }
};

// Notify rules that a test loads or leaves out; loaded unless it says so.
struct TestLoadedRules final : LoadedRules
{
    // Read afresh on each query, so a test can flip it midway.
    bool loaded = true;
    bool rulesLoaded() const override { return loaded; }
};

} // namespace velorin::spots::fakes
