#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace velorin::website {

class SiteClient;
struct SiteAccess;
struct SiteAnswer;

// The station's account on the service as it stands now: the operator may
// change the call or the service between two tests.
class SiteAccessSource
{
public:
    virtual ~SiteAccessSource() = default;
    virtual SiteAccess siteAccess() const = 0;
};

// The account test's report for the upload script's answer: the code's text
// (an HTTP 404 is 100, no answer 10) and, for a failure, the client's error.
QString AccountTestReport(const SiteAnswer &answer);

// "VelorinLive Connection Test": tests the account (an upload of a small
// file into the station's templates folder) and the site's answer time.
class Form97 : public QWidget
{
    Q_OBJECT
public:
    Form97(SiteClient &client, std::unique_ptr<const SiteAccessSource> account,
           const QString &localSiteFolder, QWidget *parent = nullptr);
    ~Form97() override;

    QString logText() const;

signals:
    // A test has written its last line (tests wait for it).
    void testEnded();

private:
    void testAccount();
    void testSite();
    void setRunning(bool running);
    void append(const QString &text);

    SiteClient &m_client;
    std::unique_ptr<const SiteAccessSource> m_account;
    QString m_folder;
    QPlainTextEdit *m_log;
    QPushButton *m_accountButton, *m_site, *m_copy, *m_exit;
};

} // namespace velorin::website
