#include "main/spots/rules/alertmailer.h"

#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logbook/stationrules.h"
#include "main/spots/rules/spotalerts.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace velorin::spots {

MailSettings AlertMailer::Hooks::mailSettings(const QString &mailHost, const QString &myAddress)
{
    return MailSettingsFromStore(mailHost, myAddress);
}

AlertMailer::AlertMailer(Globals &g, AlertQueues &queues, std::unique_ptr<Hooks> hooks,
                         QObject *parent)
    : QObject(parent), m_g(g), m_queues(queues), m_hooks(std::move(hooks))
{
    Q_ASSERT(m_hooks);
    connect(&m_queues, &AlertQueues::mailDue, this, &AlertMailer::send);
}

AlertMailer::~AlertMailer()
{
    // A server that never answers would hold the exit for its time-outs.
    m_abort->abort();
    m_sending.waitForFinished();
}

void AlertMailer::sent(qsizetype length)
{
    m_queues.mailSent(length);
    emit finished(true);
}

void AlertMailer::failed(const QString &why)
{
    m_queues.mailSent(0); // nothing went: the queue keeps all of it
    TraceAlways(QStringLiteral("Alert mail not sent: ") + why);
    m_hooks->mailFailed(QStringLiteral("Email not sent, please check your email settings."));
    emit finished(false);
}

void AlertMailer::send()
{
    if (m_busy) {
        // Lines queued during a sending go out once it has ended.
        m_askedAgain = true;
        return;
    }
    if (m_queues.mail().isEmpty())
        return;
    const QString text = m_queues.mailForSending();
    const bool hasRecipient = m_g.MailTo.contains(QLatin1Char('@'));
    if (station::MailGoesToService(m_g.MailHost, m_g.StationSiteHost)) {
        // Without a recipient the service would only bounce it: dropped, so
        // the queue does not hold it for ever.
        if (hasRecipient)
            m_hooks->postMessage(station::AlertMailAddress(m_g.StationSiteHost, m_g.MailTo, text),
                                 {});
        sent(text.size());
        return;
    }
    if (!hasRecipient) {
        failed(QStringLiteral("no recipient address in MailTo"));
        return;
    }
    // Read here, on the window thread.
    const MailSettings settings = m_hooks->mailSettings(m_g.MailHost, m_g.MailMyAddress);
    m_busy = true;
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, length = text.size()] {
        m_busy = false;
        const QString answer = watcher->result();
        watcher->deleteLater();
        const bool again = std::exchange(m_askedAgain, false);
        TraceMailFailure(answer);
        if (answer.toLower() != QLatin1String("ok")) {
            // The queue keeps everything for the next time it is asked for.
            failed(answer);
            return;
        }
        sent(length);
        if (again)
            send();
    });
    const MailMessage message{station::AlertMailRecipient(m_g.MailTo),
                              QStringLiteral("DX: ") + AlertMailSubject(text),
                              text,
                              {}};
    m_sending = QtConcurrent::run([settings, message, abort = m_abort] {
        return MailClient(settings).send(message, abort.get());
    });
    watcher->setFuture(m_sending);
}

} // namespace velorin::spots
