#include "main/modes/digital/fldigirequestqueue.h"

#include "main/mainwindow/fldigi/fldigixmlrpc.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace velorin::modes {

namespace {

QList<QByteArray> CutOffRequests(bool clearText)
{
    QList<QByteArray> out{FldigiRequest(QStringLiteral("main.abort"))};
    if (clearText)
        out << FldigiRequest(QStringLiteral("text.clear_tx"));
    return out;
}

// fldigi ignores an abort that comes as its transmission starts, and every
// abort after it; its receive switch still ends the transmission. It is
// asked while fldigi says it transmits, for two seconds at most. Runs off
// the window thread.
QList<QByteArray> CutOff(const FldigiEndpoint &endpoint, const QList<QByteArray> &requests)
{
    const QList<QByteArray> replies = endpoint.postInOrder(requests);
    for (int tries = 0; tries < 8 && replies.size() == requests.size(); ++tries) {
        QThread::msleep(250);
        const std::optional<QString> state = endpoint.query(QStringLiteral("main.get_trx_status"));
        if (!state || (*state != QLatin1String("tx") && *state != QLatin1String("tune")))
            break;
        endpoint.postInOrder({FldigiRequest(QStringLiteral("main.rx"))});
    }
    return replies;
}

// fldigi misses a terminate that reaches it while it is busy (the request
// times out unread); it is asked again while it still answers, for about
// two seconds at most. Runs off the window thread.
void Terminate(const FldigiEndpoint &endpoint)
{
    const QByteArray request = FldigiIntRequest(QStringLiteral("fldigi.terminate"), 0);
    for (int tries = 0; tries < 4; ++tries) {
        endpoint.post(request);
        QThread::msleep(500);
        if (!endpoint.query(QStringLiteral("fldigi.version")))
            return;
    }
}

} // namespace

FldigiRequestQueue::FldigiRequestQueue(
    std::function<FldigiEndpoint()> endpoint,
    std::function<QList<QByteArray>(const QByteArray &)> textRequests, QObject *parent)
    : QObject(parent), m_endpoint(std::move(endpoint)), m_textRequests(std::move(textRequests))
{}

void FldigiRequestQueue::enqueue(const QList<QByteArray> &requests, Done done)
{
    m_jobs.append(Job{requests, {}, std::move(done)});
    runNext();
}

void FldigiRequestQueue::enqueueText(const QByteArray &text)
{
    if (!m_jobs.isEmpty() && !m_jobs.last().text.isEmpty()) {
        m_jobs.last().text.append(text);
        return;
    }
    m_jobs.append(Job{{}, text, {}});
    runNext();
}

void FldigiRequestQueue::drop()
{
    m_jobs.clear();
    ++m_generation;
}

void FldigiRequestQueue::enqueueCutOff(bool clearText, Done done)
{
    m_jobs.append(Job{CutOffRequests(clearText), {}, std::move(done), true});
    runNext();
}

void FldigiRequestQueue::finish(bool cutOff, bool terminate)
{
    drop();
    if (!cutOff && !terminate)
        return;
    (void)QtConcurrent::run([endpoint = m_endpoint(), cutOff, terminate] {
        if (cutOff)
            CutOff(endpoint, CutOffRequests(true));
        // Nothing to save: fldigi keeps its settings as the operator left them.
        if (terminate)
            Terminate(endpoint);
    });
}

void FldigiRequestQueue::runNext()
{
    if (m_busy || m_jobs.isEmpty())
        return;
    m_busy = true;
    Job job = m_jobs.takeFirst();
    if (!job.text.isEmpty() && m_textRequests)
        job.requests = m_textRequests(job.text);
    const FldigiEndpoint endpoint = m_endpoint();
    const quint64 generation = m_generation;
    auto *watcher = new QFutureWatcher<Replies>(this);
    connect(watcher, &QFutureWatcher<Replies>::finished, this,
            [this, watcher, generation, done = std::move(job.done)] {
                watcher->deleteLater();
                m_busy = false;
                if (generation == m_generation && done)
                    done(watcher->result());
                emit settled();
                runNext();
            });
    watcher->setFuture(QtConcurrent::run([endpoint, requests = job.requests, cutOff = job.cutOff] {
        return cutOff ? CutOff(endpoint, requests) : endpoint.postInOrder(requests);
    }));
}

} // namespace velorin::modes
