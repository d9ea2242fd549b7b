#include "main/mainwindow/startuphooks.h"

namespace velorin {

namespace {

class UnwiredRadio final : public RadioStages
{
public:
    void assignCurrentRig(const QString &) override {}
    void updateRigToolbar(const QString &) override {}
    int setUpRig() override { return 0; }
    void rigNotResponding() override {}
    void expressSetup(std::function<void(bool)>) override {}
    void setMode() override {}
    void radioTick(RadioTickStep) override {}
    void setRadioPolling(bool) override {}
    void askRigMode() override {}
    void passCwSettings() override {}
    void setPassiveCwPitch() override {}
    void radioConfirmed() override {}
    void setSignalMeterOn(bool) override {}
    bool radioCommand(int) override { return false; }
    void radioCwToUsb(std::function<void()> done) override { done(); }
    void stopKeying() override {}
    void shutDownRig() override {}
};

} // namespace

std::unique_ptr<RadioStages> UnwiredRadioStages()
{
    return std::make_unique<UnwiredRadio>();
}

bool IsUnwired(const RadioStages &stages)
{
    return dynamic_cast<const UnwiredRadio *>(&stages) != nullptr;
}

} // namespace velorin
