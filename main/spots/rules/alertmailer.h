#pragma once

#include "main/core/mailclient.h"

#include <QFuture>
#include <QObject>
#include <memory>

namespace velorin {
struct Globals;
class AlertQueues;
} // namespace velorin

namespace velorin::spots {

// Sends the alert mail that waits in the queues: through the station
// service when MailHost names it, else by SMTP on a worker thread. One
// sending at a time; the queue keeps what was not sent. Closing ends a
// sending in flight at once.
class AlertMailer : public QObject
{
    Q_OBJECT

public:
    // What the mailer reaches in the program; called on the window thread
    // only (the worker touches nothing but its own mail client).
    class Hooks
    {
    public:
        virtual ~Hooks() = default;
        virtual void postMessage(const QString &address, const QString &body) = 0;
        virtual void mailFailed(const QString &text) = 0; // tells the operator
        // The SMTP settings: the store's unless tests have their own.
        virtual MailSettings mailSettings(const QString &mailHost, const QString &myAddress);
    };

    // Sends whenever the queues ask for the mail now.
    AlertMailer(Globals &g, AlertQueues &queues, std::unique_ptr<Hooks> hooks,
                QObject *parent = nullptr);
    ~AlertMailer() override;

    // Sends what waits, unless a sending is in flight.
    void send();
    bool busy() const { return m_busy; }

signals:
    void finished(bool sent);

private:
    void sent(qsizetype length);
    void failed(const QString &why);

    Globals &m_g;
    AlertQueues &m_queues;
    const std::unique_ptr<Hooks> m_hooks;
    const std::shared_ptr<MailAbort> m_abort = std::make_shared<MailAbort>();
    QFuture<QString> m_sending;
    bool m_busy = false;
    bool m_askedAgain = false; // asked for while a sending was in flight
};

} // namespace velorin::spots
