#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace velorin {

struct Globals;

// Where the LoTW features keep their settings: Settings/LoTW.ini of the data
// folder. The password is kept in the protected form of the platform.
QString LotwIniPath(const QString &dataPath);

struct LotwAccount
{
    QString user, password, startDate, call, option;
};
LotwAccount ReadLotwAccount(const QString &iniPath);
// False when the password could not be protected (nothing is then stored).
bool SaveLotwAccount(const QString &iniPath, const LotwAccount &account);

// The LoTW Download window: the account data, and the download of the
// confirmations report through the callsign control.
class Form92 : public QDialog
{
    Q_OBJECT

public:
    // The download: its result (1 is a failure); `file` comes back as the
    // report's full path.
    using Download =
        std::function<qint32(const QString &user, const QString &password, const QString &startDate,
                             QString &file, const QString &call)>;

    Form92(Globals &g, Download download, QWidget *parent = nullptr);

    std::function<void()> cancelDownload;
    std::function<int(const QString &text, int icon, int buttons)> messageBox;

    // The saved report after OK; empty after Cancel or a failure.
    QString reportPath() const { return m_report; }
    void setDownloading(bool running);

protected:
    void done(int result) override;

private:
    void ok();

    Globals &m_g;
    Download m_download;
    QString m_report;
    QString m_option;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QProgressBar *ProgressBar1;
    QPushButton *Command1, *Command2;
};

} // namespace velorin
