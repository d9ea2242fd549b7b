#pragma once

#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/startuphooks.h"

#include <QString>
#include <functional>
#include <memory>

namespace velorin {

// The main window's stages as a test sets them: each member of `on` a test
// sets answers in place of what the window held before.
struct TestRadioStages final : RadioStages
{
    struct
    {
        std::function<void(const QString &letter)> assignCurrentRig;
        std::function<void(const QString &letter)> updateRigToolbar;
        std::function<int()> setUpRig;
        std::function<void()> rigNotResponding;
        std::function<void(std::function<void(bool cancelled)> closed)> expressSetup;
        std::function<void()> setMode;
        std::function<void(RadioTickStep step)> radioTick;
        std::function<void(bool value)> setRadioPolling;
        std::function<void()> askRigMode;
        std::function<void()> passCwSettings;
        std::function<void()> setPassiveCwPitch;
        std::function<void()> radioConfirmed;
        std::function<void(bool value)> setSignalMeterOn;
        std::function<bool(int commandId)> radioCommand;
        std::function<void(std::function<void()> done)> radioCwToUsb;
        std::function<void()> stopKeying;
        std::function<void()> shutDownRig;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<RadioStages> base;
    void assignCurrentRig(const QString &letter) override
    {
        if (on.assignCurrentRig)
            on.assignCurrentRig(letter);
        else
            base->assignCurrentRig(letter);
    }
    void updateRigToolbar(const QString &letter) override
    {
        if (on.updateRigToolbar)
            on.updateRigToolbar(letter);
        else
            base->updateRigToolbar(letter);
    }
    int setUpRig() override { return on.setUpRig ? on.setUpRig() : base->setUpRig(); }
    void rigNotResponding() override
    {
        if (on.rigNotResponding)
            on.rigNotResponding();
        else
            base->rigNotResponding();
    }
    void expressSetup(std::function<void(bool cancelled)> closed) override
    {
        if (on.expressSetup)
            on.expressSetup(std::move(closed));
        else
            base->expressSetup(std::move(closed));
    }
    void setMode() override
    {
        if (on.setMode)
            on.setMode();
        else
            base->setMode();
    }
    void radioTick(RadioTickStep step) override
    {
        if (on.radioTick)
            on.radioTick(step);
        else
            base->radioTick(step);
    }
    void setRadioPolling(bool value) override
    {
        if (on.setRadioPolling)
            on.setRadioPolling(value);
        else
            base->setRadioPolling(value);
    }
    void askRigMode() override
    {
        if (on.askRigMode)
            on.askRigMode();
        else
            base->askRigMode();
    }
    void passCwSettings() override
    {
        if (on.passCwSettings)
            on.passCwSettings();
        else
            base->passCwSettings();
    }
    void setPassiveCwPitch() override
    {
        if (on.setPassiveCwPitch)
            on.setPassiveCwPitch();
        else
            base->setPassiveCwPitch();
    }
    void radioConfirmed() override
    {
        if (on.radioConfirmed)
            on.radioConfirmed();
        else
            base->radioConfirmed();
    }
    void setSignalMeterOn(bool value) override
    {
        if (on.setSignalMeterOn)
            on.setSignalMeterOn(value);
        else
            base->setSignalMeterOn(value);
    }
    bool radioCommand(int commandId) override
    {
        return on.radioCommand ? on.radioCommand(commandId) : base->radioCommand(commandId);
    }
    void radioCwToUsb(std::function<void()> done) override
    {
        if (on.radioCwToUsb)
            on.radioCwToUsb(std::move(done));
        else
            base->radioCwToUsb(std::move(done));
    }
    void stopKeying() override
    {
        if (on.stopKeying)
            on.stopKeying();
        else
            base->stopKeying();
    }
    void shutDownRig() override
    {
        if (on.shutDownRig)
            on.shutDownRig();
        else
            base->shutDownRig();
    }
};

// Puts a fake in front of what the slot holds, once; answers the fake.
template <class Fake, class Stages> Fake &FakeIn(std::unique_ptr<Stages> &slot)
{
    if (auto *fake = dynamic_cast<Fake *>(slot.get()))
        return *fake;
    auto fake = std::make_unique<Fake>();
    fake->base = std::move(slot);
    Fake &held = *fake;
    slot = std::move(fake);
    return held;
}

inline TestRadioStages &RadioFake(MDIForm1 &w)
{
    return FakeIn<TestRadioStages>(w.hooks.radio);
}

} // namespace velorin
