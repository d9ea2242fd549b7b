#include "main/modes/digital/fldigirequestqueue.h"

#include "main/mainwindow/fldigi/fldigixmlrpc.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace velorin::modes {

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

void FldigiRequestQueue::terminateEngine()
{
    drop();
    // Nothing to save: fldigi keeps its settings as the operator left them.
    const QByteArray request = FldigiIntRequest(QStringLiteral("fldigi.terminate"), 0);
    (void)QtConcurrent::run([endpoint = m_endpoint(), request] { return endpoint.post(request); });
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
    watcher->setFuture(QtConcurrent::run(
        [endpoint, requests = job.requests] { return endpoint.postInOrder(requests); }));
}

} // namespace velorin::modes
