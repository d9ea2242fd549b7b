#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <utility>

class QWidget;

namespace velorin {

struct Globals;
class LogWindowServices;

// The eQSL upload of stored contacts: each upload waits for the callsign
// control's status answer, which belongs to the oldest upload still waiting.
class EqslSubmission : public QObject
{
    Q_OBJECT

public:
    // `window` is where the answers are shown.
    EqslSubmission(Globals &g, LogWindowServices &services, QWidget &window);

    // Uploads a stored contact once the current save has finished;
    // `askedFor` shows the answer even when uploads on logging are only traced.
    void submit(qint64 id, bool askedFor);
    // The callsign control's status answer of an upload.
    void statusAnswered(const QString &status);

signals:
    // The contact was marked as sent via eQSL.
    void contactMarked(qint64 id);

private:
    void upload(qint64 id, bool askedFor);

    Globals &m_g;
    LogWindowServices &m_s;
    QWidget &m_window;
    // Contacts whose answer is awaited, oldest first, and whether the
    // operator asked for the upload.
    QList<std::pair<qint64, bool>> m_pending;
};

} // namespace velorin
