#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace velorin::website {

class SiteClient;
struct SiteAnswer;

// The account test's report for the upload script's answer: the code's text
// (an HTTP 404 is 100, no answer 10) and, for a failure, the client's error.
QString AccountTestReport(const SiteAnswer &answer);

// "VelorinLive Connection Test": tests the account (an upload of a small
// file into the station's templates folder) and the site's answer time.
class Form97 : public QWidget
{
    Q_OBJECT
public:
    Form97(SiteClient &client, const QString &localSiteFolder, QWidget *parent = nullptr);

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
    QString m_folder;
    QPlainTextEdit *m_log;
    QPushButton *m_account, *m_site, *m_copy, *m_exit;
};

} // namespace velorin::website
