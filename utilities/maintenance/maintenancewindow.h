#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLineEdit;
class QThread;
class QTimer;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace velorin::calldata {
class PellumControl;
}

namespace velorin::maintenance {

class BackupUpload;
struct UploadSettings;
struct WpxRow;
struct WpxChange;

// Where Maintenance finds its files.
struct MaintenancePlaces
{
    QString dataRoot;
    QString suiteSettings;  // Velorin.ini: "Logbook", "MyCall"
    QString uploadSettings; // Maintenance.ini
    static MaintenancePlaces forThisUser();
};

// The utility's own title: the program's name and the title of the boxes
// that are its own rather than the suite's.
inline QString MaintenanceTitle()
{
    return QStringLiteral("Maintenance");
}

// Maintenance's window: checks, repairs, compacts and corrects the logbook
// and uploads a ZIP backup of it. Every pass works while Velorin is closed.
class vlmuMain : public QWidget
{
    Q_OBJECT
public:
    explicit vlmuMain(const MaintenancePlaces &places, QWidget *parent = nullptr);
    ~vlmuMain() override;

    // The operator's side of the window; tests replace them.
    std::function<void(const QString &text, const QString &title)> showMessage;
    std::function<bool(const QString &question, const QString &title)> ask;
    std::function<std::optional<QString>(const QString &prompt, const QString &title,
                                         const QString &proposed)>
        askText;
    std::function<bool(UploadSettings &settings)> askUploadSettings;
    // The logbook the operator opens from `folder`; empty when cancelled.
    std::function<QString(const QString &folder)> chooseLogbook;
    // The WPX prefix of a call; the callsign control unless a test sets it.
    std::function<QString(const QString &call)> wpxOf;

    QString statusText() const;
    QString logbookPath() const { return m_logbookPath; }
    QString compactedCopyPath() const { return m_compactedCopy; }
    QString bandPlanPath() const { return m_bandPlan; }
    bool isUploading() const;
    // True while a pass runs; the repair buttons wait meanwhile.
    bool isBusy() const;

    void AddStatusLine(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setPathBox(const QString &path);
    bool takeValidPath(bool fromBox);
    void compactAndRepair();
    void repairIndex();
    void repairRecords();
    void correctTime();
    void repairCounty();
    void repairWpx();
    void checkSpecialCalls();
    void browse();
    void startUpload();
    void cancelUpload();
    void addLines(const QStringList &lines);
    QString defaultWpx(const QString &call);

    // What a pass run beside the window reports when it ends.
    struct Outcome
    {
        QStringList lines;
        QStringList messages;
        QStringList repairErrors = {}; // titled with the utility's name
    };
    // Runs `work` on a worker thread (it must not touch the window) and
    // shows its lines and messages when it ends.
    void runInBackground(std::function<Outcome()> work);
    void setBusy(bool busy);
    void wpxSlice();

    MaintenancePlaces m_places;
    QString m_logbookPath;
    QString m_compactedCopy;
    QString m_bandPlan;
    QLineEdit *m_path = nullptr;
    QPushButton *m_browse = nullptr;
    QPlainTextEdit *m_status = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QGroupBox *m_repairGroup = nullptr;
    BackupUpload *m_upload = nullptr;
    QPointer<QThread> m_worker;
    bool m_busy = false;
    // The WPX pass: rows looked up a slice per tick, then written.
    QTimer *m_wpxTimer = nullptr;
    QList<WpxRow> m_wpxRows;
    QList<WpxChange> m_wpxChanges;
    qsizetype m_wpxNext = 0;
    QString m_wpxLogbook;
    std::unique_ptr<calldata::PellumControl> m_pellum;
};

} // namespace velorin::maintenance
