#pragma once

#include <QString>

namespace velorin::radio::config {

// The radio set-up both configuration windows ask of the main window, as a
// test sets it in `on`: an empty hook does nothing and the save succeeds.
template <class Hooks, class On> struct TestRigSetUp : Hooks
{
    On on;
    void assignCurrentRig(const QString &letter) override
    {
        if (on.assignCurrentRig)
            on.assignCurrentRig(letter);
    }
    int setUpRig() override { return on.setUpRig ? on.setUpRig() : 0; }
    bool saveSettings() override { return on.saveSettings ? on.saveSettings() : true; }
};

} // namespace velorin::radio::config
