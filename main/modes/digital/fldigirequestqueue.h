#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>

namespace velorin {
class FldigiEndpoint;
}

namespace velorin::modes {

// The requests a modem engine sends fldigi: one batch in flight at a time,
// off the window thread, its replies handled back on it. What was dropped
// (the engine stopped) gets no reply handled, even if fldigi answers later.
class FldigiRequestQueue : public QObject
{
    Q_OBJECT

public:
    using Replies = QList<QByteArray>;
    using Done = std::function<void(const Replies &)>;
    // `endpoint` is asked as each batch starts; `textRequests` turns queued
    // text into its requests then, so text queued meanwhile goes in one batch.
    FldigiRequestQueue(std::function<FldigiEndpoint()> endpoint,
                       std::function<QList<QByteArray>(const QByteArray &)> textRequests = {},
                       QObject *parent = nullptr);

    void enqueue(const QList<QByteArray> &requests, Done done = {});
    // Joins the text waiting last in the queue, or queues it anew.
    void enqueueText(const QByteArray &text);
    // Forgets what waits; replies on their way are ignored.
    void drop();
    // Ends fldigi's transmission at once, in turn with what waits;
    // `clearText`: the text it still holds goes too.
    void enqueueCutOff(bool clearText, Done done = {});
    // Drops what waits, then cuts off fldigi's transmission (`cutOff`) and
    // ends fldigi (`terminate`), without waiting for fldigi or for this
    // queue (which may be gone before fldigi answers).
    void finish(bool cutOff, bool terminate);
    bool idle() const { return !m_busy && m_jobs.isEmpty(); }

signals:
    // Each batch's replies have been handled.
    void settled();

private:
    struct Job
    {
        QList<QByteArray> requests;
        QByteArray text;
        Done done;
        bool cutOff = false; // `requests` end a transmission, asked again while it goes on
    };
    void runNext();

    std::function<FldigiEndpoint()> m_endpoint;
    std::function<QList<QByteArray>(const QByteArray &)> m_textRequests;
    QList<Job> m_jobs;
    bool m_busy = false;
    quint64 m_generation = 0;
};

} // namespace velorin::modes
