#pragma once

#include "platform/httpclient.h"

#include <QObject>
#include <QString>
#include <functional>

#include "main/logbook/netlogrecord.h"
#include "main/website/stationweb/sitetexts.h"

namespace velorin::platform {
class HttpClient;
}

namespace velorin::stationweb {

// The station web site's FTP account: the site host serves the scripts and
// the FTP server alike.
struct SiteAccount
{
    QString host, user, password;
};

// Stores a local file in the station's folder on the site ("public_html/"
// + own call in lower case, then `folder` when not empty). Blocks: call it
// off the window thread. `log` receives the exchange (no password).
bool SendFile1(const QString &localPath, const QString &folder, const QString &myCall,
               const SiteAccount &account, QString *log = nullptr);

// How a field's value goes out: as text, or as a note (a line feed
// becomes "<P>").
enum class FieldValue { Text, Note };

// "/programs/orlimbupdate.php" for one field of the station's account.
QString OrlimbFieldUrl(const QString &host, const QString &myCall, const QString &field,
                       const QString &data, FieldValue kind = FieldValue::Text);

// Runs `work` on a worker thread and hands its result to `done` on
// `context`'s thread (nothing when the context is gone first).
void RunOffWindowThread(QObject *context, std::function<QVariant()> work,
                        std::function<void(const QVariant &)> done);

// The station web site's requests of the main window: each GET runs off the
// window thread; the answers come back as callbacks.
class StationSite : public QObject
{
    Q_OBJECT
public:
    explicit StationSite(QObject *parent = nullptr);
    ~StationSite() override;

    // Sends one contact to the site's log; a reply other than "Y" is
    // repeated once. `done` hears the final answer.
    void PutNetLog(const QString &host, const NetLogRecord &record, const NetLogContext &context,
                   std::function<void(const QString &answer)> done = {});
    // The call of the last post (the tweet flag compares with it).
    QString sLastNetLogCall;

    // A GET whose body arrives through `done` (empty on failure).
    void get(const QString &url, std::function<void(const QString &body)> done);
    // Abandons every request under way (the program is closing); their
    // callbacks hear an empty body.
    void abortTransfers();

signals:
    // The percentage done of the request under way, each time it changes.
    void transferProgress(int percent);

private:
    void fetch(const QString &url, std::function<void(const platform::HttpClient::Result &)> done);
    void sendNetLog(const QString &url, int attempt, std::function<void(const QString &)> done);
};

} // namespace velorin::stationweb
