#pragma once

// Acts in the middle of a run that a window drives in slices: once, when
// its progress bar first moves past 0 (the first slice is done, more to
// come).
#include <QObject>
#include <QProgressBar>
#include <functional>
#include <memory>

namespace velorin::testing {

inline void OnFirstProgress(QProgressBar *bar, std::function<void()> act)
{
    auto done = std::make_shared<bool>(false);
    QObject::connect(bar, &QProgressBar::valueChanged, bar,
                     [done, act = std::move(act)](int percent) {
                         if (percent == 0 || *done)
                             return;
                         *done = true;
                         act();
                     });
}

} // namespace velorin::testing
