#pragma once

#include <QFuture>
#include <QList>
#include <stop_token>

namespace velorin {

// Passes the program runs beside its window, owned: at its end the owner
// asks each worker to stop and waits for it, so none outlives what it
// reports to, nor leaves its database connection for the application's end
// to close under it.
class BackgroundPasses
{
public:
    BackgroundPasses() = default;
    ~BackgroundPasses();
    BackgroundPasses(const BackgroundPasses &) = delete;
    BackgroundPasses &operator=(const BackgroundPasses &) = delete;

    // What each worker checks as it goes.
    std::stop_token stopToken() const { return m_stop.get_token(); }
    // Held until the pass ends or the owner does.
    template <typename T> void keep(const QFuture<T> &pass) { keepPass(QFuture<void>(pass)); }

private:
    void keepPass(QFuture<void> pass);

    std::stop_source m_stop;
    QList<QFuture<void>> m_running;
};

} // namespace velorin
