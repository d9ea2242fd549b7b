#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velorin::website {

class SiteClient;

// The logbook backup ZIP on its way to the station's "log" folder on the
// site, in parts of 1,000,000 bytes: the parts are cut beside the ZIP, sent
// in order, and after the last one the part above the new set is deleted on
// the site, so no part of an earlier, longer backup follows. The first part
// that does not arrive ends it ("Error"), with nothing deleted on the site.
class LogBackupUpload : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 kPartSize = 1000000;
    enum class Ending { Done, Error, Cancelled };

    LogBackupUpload(SiteClient &client, QString zipPath, QObject *parent = nullptr);

    void start();
    void cancel();
    bool running() const { return m_running; }

    // The remote name of part n: the ZIP's file name in lower case + "." + n.
    static QString RemotePartName(const QString &zipPath, int part);
    // Deletes zipPath.1, .2, ... up to the first that does not exist.
    static void DeleteLocalParts(const QString &zipPath);

signals:
    void progress(int percent);
    // "Error" comes with the operator's message; the trace lines are written.
    void finished(velorin::website::LogBackupUpload::Ending ending, const QString &message);

private:
    void sendPart(int n);
    void end(Ending ending, const QString &message = {});

    SiteClient &m_client;
    QString m_zip;
    int m_parts = 0;
    bool m_running = false;
    bool m_cancel = false;
};

// "Upload Log to VelorinLive": uploads the backup ZIP on "Upload", or at
// once and closing itself in the automatic mode (no buttons then).
class Dialog26 : public QDialog
{
    Q_OBJECT
public:
    Dialog26(SiteClient &client, const QString &zipPath, bool automatic, QWidget *parent = nullptr);

    // The operator's message boxes (icon, text); they do not wait. Tests
    // replace it.
    virtual void message(int icon, const QString &text);

    QString barText() const;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void upload();
    void cancelUpload();
    void ended(LogBackupUpload::Ending ending, const QString &text);
    void setBar(int value, const QColor &back, const QColor &bar, const QString &text);

    LogBackupUpload *m_upload;
    bool m_automatic;
    bool m_started = false;
    QLabel *m_label;
    QPushButton *m_uploadButton, *m_cancelButton, *m_exitButton;
    QProgressBar *m_bar;
};

} // namespace velorin::website
