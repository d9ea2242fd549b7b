#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace velorin::calldata {

// Base addresses (scheme, host, port) of the services the control talks to.
// All are settings; the defaults are the services' public https servers.
struct ServiceHosts
{
    QString qrz = QStringLiteral("https://xmldata.qrz.com");
    QString qrzFiles = QStringLiteral("https://files.qrz.com");
    QString site = QStringLiteral("https://www.velorinlive.com");
    QString eqsl = QStringLiteral("https://www.eqsl.cc");
    QString eqslReplyDomain = QStringLiteral("eQSL.cc");
    QString lotw = QStringLiteral("https://lotw.arrl.org");
    QString nwsXml = QStringLiteral("https://w1.weather.gov");
    QString noaa = QStringLiteral("https://tgftp.nws.noaa.gov");
    QString iwin = QStringLiteral("https://iwin.nws.noaa.gov");
    QString wech = QStringLiteral("https://www.weather.com");
    QString weatherFile; // the local page of the "file" weather source

    // Section "Hosts" of the control's settings file; missing keys keep the
    // defaults above.
    static ServiceHosts load(const QString &iniPath);
    static QString defaultIniPath();
};

// Replaces every listed secret (and its percent-encoded form) by asterisks.
QString MaskSecrets(QString text, const QStringList &secrets);

// Network work of one control instance: runs on a worker thread while the
// window thread keeps its event loop; `done` comes back on this object's
// thread. One job at a time; `abort` ends it promptly.
class WebRunner : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<void(const std::atomic<bool> &abort)>;

    explicit WebRunner(QObject *parent = nullptr);
    ~WebRunner() override;

    void start(Work work, std::function<void()> done);
    void abort();
    bool busy() const { return m_jobs > 0; }

private:
    struct Owner; // lets a finishing worker find out whether the runner still lives
    std::shared_ptr<Owner> m_owner;
    std::vector<std::weak_ptr<std::atomic<bool>>> m_running;
    int m_jobs = 0;
};

} // namespace velorin::calldata
