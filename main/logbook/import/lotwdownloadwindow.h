#pragma once

#include "main/logbook/import/messagebox.h"

#include "main/logbook/import/lotwsettings.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace velorin {

namespace calldata {
class PellumControl;
}
struct Globals;

// The LoTW Download window: the account data, and the download of the
// confirmations report through the callsign control.
class Form92 : public QDialog
{
    Q_OBJECT

public:
    // How the window reaches LoTW.
    class Download
    {
    public:
        virtual ~Download() = default;
        // The download, without waiting: `done` gets its result (1 is a
        // failure) and the report's full path.
        virtual void download(const QString &user, const QString &password,
                              const QString &startDate, const QString &file, const QString &call,
                              std::function<void(qint32 result, const QString &file)> done) = 0;
        virtual void cancelDownload() = 0;
    };

    Form92(Globals &g, std::unique_ptr<Download> download, QWidget *parent = nullptr);

    AskFunction messageBox;

    // The saved report after OK; empty after Cancel or a failure.
    QString reportPath() const { return m_report; }
    void setDownloading(bool running);
    // A download is out (its answer not yet in).
    bool downloading() const { return m_downloading; }

protected:
    void done(int result) override;

private:
    void ok();
    void downloaded(qint32 result, const QString &file);

    Globals &m_g;
    const std::unique_ptr<Download> m_download;
    QString m_report;
    QString m_option;
    bool m_downloading = false;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QProgressBar *ProgressBar1;
    QPushButton *Command1, *Command2;
};

// The LoTW Download window over the callsign control, shown modally: the
// downloaded report's full path, empty when nothing is to be imported.
QString DownloadLotwReport(Globals &g, calldata::PellumControl *pellum, QWidget *parent);

} // namespace velorin
