#pragma once

#include <QDialog>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace velorin::website {

class SiteClient;

// The names the part count is asked for, in order: for a download only the
// lower-case name twice, then the base name in proper case and in upper
// case; for download and restore the ZIP name as the logbook spells it.
QStringList PartCountNames(const QString &logbookPath, bool nameVariants);
// The part count of an answer: a whole number from 0 on; nothing for
// anything else (an empty answer, an error page).
std::optional<int> PartCountOf(const QString &answer);
// True when the file opens as a consistent ZIP archive.
bool ZipOpens(const QString &path);

// Brings the logbook backup's parts down from the site's "log" folder and
// joins them into one ZIP in the backup folder. Every part is checked and
// the ZIP is put in place only when whole and readable; an earlier file of
// the same name stays until then.
class LogRestoreDownload : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Downloaded, NotFound, Failed, Cancelled };
    static constexpr qint64 kMaxPartBytes = 16 << 20;
    // At most 4 GiB in all: far beyond any logbook's backup.
    static constexpr int kMaxParts = 256;
    // Room kept free on the backup folder's disk beyond the next part.
    static constexpr qint64 kSpareBytes = 64 << 20;

    LogRestoreDownload(SiteClient &client, QString logbookPath, QString backupFolder,
                       QObject *parent = nullptr);

    void start(bool nameVariants);
    void cancel();
    bool running() const { return m_running; }
    // The ZIP as the request that found the parts spelled it.
    QString name() const { return m_name; }
    QString target() const;
    // The free bytes on the disk of a folder; asked before every part, on
    // the download's own thread.
    std::function<qint64(const QString &folder)> freeSpace;

signals:
    void progress(int percent);
    void finished(velorin::website::LogRestoreDownload::Outcome outcome, const QString &message);

private:
    void ask(int index);
    void download(int parts);
    void end(Outcome outcome, const QString &message);

    SiteClient &m_client;
    QString m_logbook, m_folder, m_name;
    QStringList m_names;
    // The names the site answered for, and the last failed request's error.
    QSet<QString> m_answered;
    QString m_askError;
    bool m_running = false;
};

// "Restore Logbook": restores from a local ZIP, downloads the site's backup,
// or downloads it and restores it.
class Dialog27 : public QDialog
{
    Q_OBJECT
public:
    Dialog27(SiteClient &client, const QString &logbookPath, const QString &backupFolder,
             QWidget *parent = nullptr);

    // The restore the operator asked for once the dialog has closed: the
    // folder its file dialog starts in (empty: its own choice); nothing when
    // no restore is due (a download only, a failure, Cancel).
    std::optional<QString> restoreFrom() const { return m_restoreFrom; }
    // The operator's message (icon, text); `then` runs once it is closed.
    // Tests replace it.
    virtual void message(int icon, const QString &text, std::function<void()> then);

protected:
    void reject() override;

private:
    void ok();
    void finished(LogRestoreDownload::Outcome outcome, const QString &text);

    LogRestoreDownload *m_download;
    QString m_folder;
    bool m_restoreAfter = false;
    std::optional<QString> m_restoreFrom;
    QRadioButton *m_local, *m_fetch, *m_fetchRestore;
    QPushButton *m_ok, *m_cancel;
    QProgressBar *m_bar;
};

} // namespace velorin::website
