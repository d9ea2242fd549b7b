#pragma once

#include "main/logbookwindows/editor/bulkmodification.h"
#include "main/logbookwindows/editor/callbookfill.h"
#include "main/logbookwindows/editor/fieldgrid.h"
#include "main/logbookwindows/editor/fieldvalidation.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;

namespace velorin {

struct Globals;

// What the editor reads of the log window in use, asked afresh by each
// action.
struct EditorLogWindow
{
    QList<GridColumnInfo> columns;
    QList<qint64> selected;  // the grid's selected contacts, in selection order
    bool hasQuery = false;   // the grid shows a query
    bool hasRecords = false; // and the query has contacts
    std::function<QList<qint64>()> listedIds;
    // The grid reads its contacts again and stands on the contact.
    std::function<void(qint64 id)> resync;
    // The window's callsign control; null when it has none.
    std::shared_ptr<CallbookGetters> callbook;
};

// What the editor asks of the program.
class LogbookEditorServices
{
public:
    virtual ~LogbookEditorServices() = default;
    // The log window in use; nullopt when none is open.
    virtual std::optional<EditorLogWindow> logWindow() = 0;
    virtual EntityFacts entity(qint16 dxcc) = 0;
    // The Add Mode window over `parent` on a proposed mode: the mode added
    // or empty text.
    virtual QString addMode(QWidget *parent, const QString &mode) = 0;
    // Speech through the main window's voice, cutting off what it says.
    virtual void speak(const QString &text) = 0;
    // Message boxes (title "Velorin") over `parent`: asked from the
    // operator's own action, and shown while a run goes on (the answer comes
    // later, not at all once `parent` is gone).
    virtual int messageBox(QWidget *parent, const QString &text, int icon, int buttons);
    virtual void messageLater(QWidget *parent, const QString &text, int icon, int buttons,
                              std::function<void(int answer)> answered);
};

// The Logbook Editor: typed values and a comment written into many contacts
// at once, or their empty fields filled from the callbook.
class Form89 : public QDialog
{
    Q_OBJECT

public:
    // How many contacts one statement of a modification changes.
    static constexpr int ModifySlice = 2000;
    // Told on a modification's thread after each statement of each run
    // (tests hold a run there); set before a run starts.
    void setModificationWatch(ModificationWatch *watch) { m_modificationWatch = watch; }

    Form89(Globals &g, std::unique_ptr<LogbookEditorServices> services, QWidget *parent = nullptr);
    ~Form89() override;

    FieldGridModel &fieldGrid() { return *m_model; }
    void LoadFieldGrid();
    // The typed values checked; true when they hold bad data.
    bool ValidateFieldGrid();
    // The actions of the buttons; each returns once its run has started or
    // ended (a run goes on in slices: `running()`).
    void ModifyLogData();
    void ClearAllFields();
    void LookUpCallbookData();
    void Cancel();
    // "Use Selected QSO's" follows the log window's selection of now.
    void refreshSelection();
    bool running() const { return m_running; }
    // True when the last run reached the end of its contacts.
    bool lastRunCompleted() const { return m_completed; }

    QCheckBox *useSelected() const { return m_useSelected; }
    QLineEdit *comment() const { return m_comment; }
    QTableView *grid() const { return m_grid; }

signals:
    void runFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // What the last check found to write beside the grid's rows.
    QList<FieldRow> m_followers;
    // The log window in use and the contacts of an action; nullopt when
    // there are none to work on.
    std::optional<QList<qint64>> beginAction();
    std::optional<QList<qint64>> LoadWorkingSet(const EditorLogWindow &w);
    void arm();
    void setRunning(bool running);
    void showProgress(int done, int total);
    void modifySlice();
    void modifyEnded();
    void fillSlice();
    void endRun(bool completed);
    // True when the slice gives way: a Cancel press is being asked about;
    // `stop` runs when the operator confirms it.
    bool cancelAsked(std::function<void()> stop);
    void fillFailed(const CallbookFillRun &run);
    void badData(const QString &message);
    void reportVanished(const QList<qint64> &ids);
    int message(const QString &text, int icon, int buttons);
    void messageLater(const QString &text, int icon, int buttons,
                      std::function<void(int)> answered = {});
    void speak(const QString &text);

    Globals &m_g;
    const std::unique_ptr<LogbookEditorServices> m_s;
    ModificationWatch *m_modificationWatch = nullptr;
    FieldGridModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLineEdit *m_comment = nullptr;
    QCheckBox *m_useSelected = nullptr;
    QPushButton *m_modify = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_lookup = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_slices = nullptr;
    bool bCancel = false;
    bool m_running = false;
    bool m_asking = false;
    bool m_completed = false;
    std::unique_ptr<ModificationRun> m_modifyRun;
    std::unique_ptr<CallbookFillRun> m_fillRun;
    std::shared_ptr<CallbookGetters> m_callbook;
    std::optional<EditorLogWindow> m_window;
};

} // namespace velorin
