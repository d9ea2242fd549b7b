#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace velorin::website {

class SiteClient;
struct SiteAccess;

// One contact of the log sync answer: the text of each direct child
// element by name (the first of a name); a missing element is absent.
struct LogSyncContact
{
    QHash<QString, QString> fields;

    std::optional<QString> value(const QString &name) const
    {
        const auto it = fields.constFind(name);
        return it == fields.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
};

// The answer's contacts: every "contact" element directly under the root,
// in order. Nothing for an answer that is not well-formed XML or that
// declares a document type (no DTD, no entities of its own).
std::optional<QList<LogSyncContact>> ParseLogSync(const QByteArray &answer);

// "/programs/get_log_sync.php?mycall=...&reg=...&limit=100&change=..."; an
// empty type asks "0".
QString LogSyncUrl(const QString &host, const QString &myCall, const QString &installationId,
                   const QString &changeType);

// What one sync did to the logbook.
struct LogSyncOutcome
{
    int contacts = 0; // contact elements in the answer, merged or not; -1: no answer
    int added = 0;
    int edited = 0;
    QStringList trace;
    QString error; // the logbook refused the sync (nothing of it stored)
};

// Merges the contacts into the logbook in one transaction: types "1" and
// "3" add the contacts it does not hold (creating their logs), "2" and "4"
// overwrite the contact it holds within 60 seconds of the start; any other
// type only counts. A contact without a call or a start is left out; one
// the logbook refuses is lost (and traced), the others are still stored.
LogSyncOutcome MergeLogSync(const QString &logbookPath, const QString &changeType,
                            const QList<LogSyncContact> &contacts);

// Where the log sync finds the site and the logbook, asked at each request.
class LogSyncLinks
{
public:
    virtual ~LogSyncLinks() = default;
    virtual SiteAccess access() = 0;
    virtual QString logbookPath() = 0;
};

// The log sync with the station web site: one request and one merge at a
// time, off the window thread; later calls wait their turn.
class LogSync : public QObject
{
    Q_OBJECT
public:
    explicit LogSync(std::unique_ptr<LogSyncLinks> links, QObject *parent = nullptr);
    ~LogSync() override;

    // Brings the site's contacts of the type into the logbook; `done` hears
    // the number of contact elements in the answer, LogSyncNoAnswer when
    // nothing readable came, LogSyncNotStored when the logbook refused it.
    void GetSyncLog(const QString &changeType, std::function<void(int contacts)> done);
    bool busy() const { return m_running; }

signals:
    void synced(const QString &changeType, int contacts, int added, int edited);

private:
    struct Request
    {
        QString type;
        std::function<void(int)> done;
    };
    void next();

    const std::unique_ptr<LogSyncLinks> m_links;
    SiteClient *m_client = nullptr;
    QList<Request> m_queue;
    bool m_running = false;
};

} // namespace velorin::website
