/*
 * Supplies the service addresses, hides secrets in text and runs network jobs off the window
 * thread. WebRunner::start gives each job a detached thread and an abort flag of its own; when the
 * work returns, that thread posts the job's callback to the runner's thread. Workers reach the
 * runner through the shared Owner record, whose mutex guards the pointer that the destructor
 * clears.
 */
#include "calldata/lookup/webjob.h"

#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <mutex>
#include <thread>

namespace velorin::calldata {

ServiceHosts ServiceHosts::load(const QString &iniPath)
{
    ServiceHosts h;
    QSettings settings(iniPath, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Hosts"));
    const auto read = [&settings](const char *key, QString &slot) {
        slot = settings.value(QLatin1String(key), slot).toString();
    };
    read("QRZ", h.qrz);
    read("QRZFiles", h.qrzFiles);
    read("Site", h.site);
    read("EQSL", h.eqsl);
    read("EQSLReplyDomain", h.eqslReplyDomain);
    read("LoTW", h.lotw);
    read("NWSXml", h.nwsXml);
    read("NOAA", h.noaa);
    read("IWIN", h.iwin);
    read("Wech", h.wech);
    read("WeatherFile", h.weatherFile);
    return h;
}

QString ServiceHosts::defaultIniPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quorvane/Pellum.ini");
}

QString MaskSecrets(QString text, const QStringList &secrets)
{
    for (const QString &secret : secrets) {
        // Replacing an empty string would put asterisks between all the characters.
        if (secret.isEmpty())
            continue;
        const QString stars(8, QLatin1Char('*'));
        // The encoded form goes first: for the secret "50%", replacing the plain form first would
        // turn "50%25" into "********25".
        text.replace(QString::fromLatin1(QUrl::toPercentEncoding(secret)), stars);
        text.replace(secret, stars);
    }
    return text;
}

struct WebRunner::Owner
{
    std::mutex mutex;
    WebRunner *runner = nullptr;
};

WebRunner::WebRunner(QObject *parent) : QObject(parent), m_owner(std::make_shared<Owner>())
{
    m_owner->runner = this;
}

WebRunner::~WebRunner()
{
    abort();
    // Waits for a worker that is just posting; once the pointer is null, later workers drop their
    // callback.
    std::lock_guard lock(m_owner->mutex);
    m_owner->runner = nullptr;
}

void WebRunner::abort()
{
    for (const auto &job : m_running)
        if (const auto flag = job.lock())
            *flag = true;
}

void WebRunner::start(Work work, std::function<void()> done)
{
    // A flag per job: an abort ends the jobs running now, never a later one.
    auto flag = std::make_shared<std::atomic<bool>>(false);
    // After start returns, only the job's thread holds the flag, so an expired entry is a finished
    // job.
    std::erase_if(m_running, [](const auto &job) { return job.expired(); });
    m_running.push_back(flag);
    ++m_jobs;
    std::thread([work = std::move(work), done = std::move(done), flag, owner = m_owner]() mutable {
        work(*flag);
        std::lock_guard lock(owner->mutex);
        if (WebRunner *runner = owner->runner)
            QMetaObject::invokeMethod(
                runner,
                [runner, done = std::move(done)] {
                    // Counted down before the callback, which may then start the next job with
                    // busy() already false.
                    --runner->m_jobs;
                    if (done)
                        done();
                },
                Qt::QueuedConnection);
    }).detach();
}

} // namespace velorin::calldata
