#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace velorin {

struct Globals;
class LogWindowServices;

// The eQSL upload of stored contacts: each upload gets the messages of its
// own reply, however many there are and in whatever order the replies come.
class EqslSubmission : public QObject
{
    Q_OBJECT

public:
    // `window` is where the answers are shown.
    EqslSubmission(Globals &g, LogWindowServices &services, QWidget &window);

    // Uploads a stored contact once the current save has finished;
    // `askedFor` shows the answer even when uploads on logging are only traced.
    void submit(qint64 id, bool askedFor);

signals:
    // The contact was marked as sent via eQSL.
    void contactMarked(qint64 id);

private:
    void upload(qint64 id, bool askedFor);
    // Where the reply of the upload of `id` goes; nowhere once this is gone.
    std::function<void(const QStringList &messages)> answerTo(qint64 id, bool askedFor);
    void answered(qint64 id, bool askedFor, const QStringList &messages);

    Globals &m_g;
    LogWindowServices &m_s;
    QWidget &m_window;
};

} // namespace velorin
