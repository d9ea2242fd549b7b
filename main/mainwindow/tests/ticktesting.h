#pragma once

#include "main/mainwindow/maintick.h"
#include "testsupport/standin.h"

#include <QObject>
#include <functional>
#include <memory>

namespace velorin::testing {

// The tick's clock as a test sets it; an unset one runs as the real clock.
struct TestTickClock final : TickClock
{
    struct
    {
        std::function<QDateTime()> now;
        std::function<qint64()> monotonicSeconds;
    } on;
    QDateTime now() const override { return on.now ? on.now() : TickClock::now(); }
    qint64 epochSecond() const override
    {
        return on.now ? on.now().toSecsSinceEpoch() : TickClock::epochSecond();
    }
    qint64 monotonicSeconds() const override
    {
        return on.monotonicSeconds ? on.monotonicSeconds() : TickClock::monotonicSeconds();
    }
};

// The test clock of a tick, put in place on first use.
inline TestTickClock &TestClockOf(MainTick &tick)
{
    if (auto *clock = dynamic_cast<TestTickClock *>(&tick.clock()))
        return *clock;
    auto clock = std::make_unique<TestTickClock>();
    TestTickClock &made = *clock;
    tick.setClock(std::move(clock));
    return made;
}

// The window's links as a test sets them; an unset one goes to the window.
struct TestTickLinks final : MainTickLinks
{
    explicit TestTickLinks(std::unique_ptr<MainTickLinks> behind) : behind(std::move(behind)) {}
    std::unique_ptr<MainTickLinks> behind;
    struct
    {
        std::function<bool()> reopenStep;
        std::function<void()> closeSplash;
        std::function<void(const QString &text)> warn;
        std::function<QString()> activeCaption;
        std::function<QString()> activeFormName;
    } on;
    bool reopenStep() override { return on.reopenStep ? on.reopenStep() : behind->reopenStep(); }
    void closeSplash() override { on.closeSplash ? on.closeSplash() : behind->closeSplash(); }
    void warn(const QString &text) override { on.warn ? on.warn(text) : behind->warn(text); }
    QString activeCaption() override
    {
        return on.activeCaption ? on.activeCaption() : behind->activeCaption();
    }
    QString activeFormName() override
    {
        return on.activeFormName ? on.activeFormName() : behind->activeFormName();
    }
};

// The test links of a tick, put in front of the window's on first use.
inline TestTickLinks &TestLinksOf(MainTick &tick)
{
    return StandInFront<TestTickLinks>(
        [&tick]() -> MainTickLinks & { return tick.links(); },
        [&tick](auto links) { return tick.replaceLinks(std::move(links)); });
}

// A test's handler in place of the window's own for one of the tick's requests.
template <class Signal, class Handler>
void ReplaceTickRequest(MainTick &tick, Signal signal, Handler handler)
{
    QObject::disconnect(&tick, signal, nullptr, nullptr);
    QObject::connect(&tick, signal, &tick, std::move(handler));
}

} // namespace velorin::testing
