#pragma once

#include "main/logbook/import/messagebox.h"

#include "main/logbook/import/lotwsettings.h"

#include <QDialog>
#include <functional>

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
    // The download: its result (1 is a failure); `file` comes back as the
    // report's full path.
    using Download =
        std::function<qint32(const QString &user, const QString &password, const QString &startDate,
                             QString &file, const QString &call)>;

    Form92(Globals &g, Download download, QWidget *parent = nullptr);

    std::function<void()> cancelDownload;
    AskFunction messageBox;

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

// The LoTW Download window over the callsign control, shown modally: the
// downloaded report's full path, empty when nothing is to be imported.
QString DownloadLotwReport(Globals &g, calldata::PellumControl *pellum, QWidget *parent);

} // namespace velorin
