#pragma once

#include "main/awards/awardcontext.h"
#include "main/awards/contactchoice.h"
#include "main/core/widgets/busypointer.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QTimer;

namespace velorin {
struct Globals;
}

namespace velorin::awards {

class EntityGrid;
class EntityTableModel;
class LogViewGrid;
class LogViewModel;
struct EntityBuildResult;
struct LogViewBuildResult;

// How the award data talks to the operator (title "Velorin"); tests answer
// in place of the operator.
class AwardPrompts
{
public:
    virtual ~AwardPrompts() = default;
    virtual QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString &text,
                                                QMessageBox::StandardButtons buttons) = 0;

    // The program's boxes over the window.
    static std::shared_ptr<AwardPrompts> forWindow(QWidget *window);
    void notice(const QString &text, QMessageBox::Icon icon)
    {
        message(icon, text, QMessageBox::Ok);
    }
};

// What the award window does for the data: its menu states, its own
// refresh, the lookup timer, the order preview box, the composite dialog
// and removing a contact.
class AwardWindowHooks
{
public:
    virtual ~AwardWindowHooks() = default;
    virtual void setAwardMenuStates() = 0;
    virtual void setCompositeMenuStates() = 0;
    virtual void setLogViewMenuStates() = 0;
    virtual void refreshAwardGrid() = 0;
    virtual void enableLookupTimer() = 0;
    virtual void clearOrderPreview() = 0;
    // Delete on an award category's row.
    virtual void removeSubmittedStatus() = 0;
    // Shows the Composite Award Selection; it stores its choice with
    // setActiveAwards.
    virtual void chooseCompositeAwards() = 0;
};

// The view checks of the award window's View menu that the data reads.
struct AwardViewFlags
{
    bool worked = false;    // Worked Entities
    bool allLogs = false;   // Use All Logs
    bool hideEmpty = false; // Hide Entities not Confirmed/Worked
};

// The DXCC award data behind the award window: the window state the award
// Parts share, the two work tables with their models and grids, the
// category switch, the builds (off the window thread, with progress),
// Auto Select, the contact choice, the log view assignments, saving and
// the totals. The window hosts the grids and forwards its menu commands.
class DxccAwardController : public QObject
{
    Q_OBJECT
public:
    // The hooks are the window's own and outlive the controller.
    DxccAwardController(Globals &g, QWidget *window, AwardWindowHooks &hooks,
                        QObject *parent = nullptr);
    ~DxccAwardController() override;

    EntityTableModel *entityModel() const { return m_entityModel; }
    LogViewModel *logViewModel() const { return m_logModel; }
    // Connects the grids the window hosts to the models and the operations.
    void attachGrids(EntityGrid *entityGrid, LogViewGrid *logViewGrid);
    void setPrompts(std::shared_ptr<AwardPrompts> prompts);

    // Window state.
    AwardViewFlags viewFlags() const { return m_flags; }
    void setViewFlags(const AwardViewFlags &flags);
    int categoryIndex() const { return m_category; }
    // Selects an item of the award list without switching to it.
    void setCategoryIndex(int index);
    qint32 categoryItemData() const;
    QString categoryCaption() const;
    qint32 currentAwardRef() const { return m_currentAwardRef; }
    // Item data × 10 with the view offset of the checks.
    void recomputeAwardRef();
    bool selectionsChanged() const { return m_selectionsChanged; }
    void setSelectionsChanged(bool on) { m_selectionsChanged = on; }
    qint64 selectedCallLink() const { return m_selectedCallLink; }
    void setSelectedCallLink(qint64 link) { m_selectedCallLink = link; }
    QString activeAwards() const { return m_activeAwards; }
    void setActiveAwards(const QString &awards) { m_activeAwards = awards; }
    bool windowLoading() const { return m_windowLoading; }
    void setWindowLoading(bool on);
    bool savedWorkedEntities() const { return m_savedWorked; }
    void setSavedWorkedEntities(bool on) { m_savedWorked = on; }
    bool buildingEntityTable() const { return m_building; }
    void setOrderPreview(bool on);
    // A build, pass or refill runs.
    bool busy() const { return m_busy; }
    const EntityTableState &tableState() const { return m_tableState; }
    // The view the checks stand for now, in the current log.
    AwardContext currentContext() const;
    // The current log, or with All Logs every log of the logbook: the DXCC
    // award does not follow the All Logs selection.
    LogScope logScope(bool allLogs) const;

    // The window's load: both work tables made, their rows shown.
    void load();
    // The award list's click (with the new item selected).
    void categoryClicked();
    // Rebuilds temp70 for the category on show (or the composite), then
    // runs `then`. False when another build runs.
    bool buildEntityTable(bool composite, bool withCounts, std::function<void()> then = {});
    // Rebuilds LogView70 for the view and puts its grid back on the
    // remembered contact.
    bool buildLogViewTable(std::function<void()> then = {});
    // Gives the entity grid the focus; the row the focus lands on is not
    // the operator's, so the remembered contact survives it.
    void focusEntityGrid();
    // Reads temp70 for the grid again in its default order.
    void requeryEntities();
    // Stores the choices of the entity table; false (with a message) when
    // they could not be stored.
    bool saveSelections();
    // The four passes of Auto Select, each with its message.
    bool autoSelect();
    void showTotals();
    void showViewStatus();

    // The operator's actions on the grids.
    void openContactList(int row);
    void chooseContact(int row, int entry, qint64 id);
    void assignAward(int row, int award, bool ticked);
    void logViewDoubleClicked(int row);

signals:
    void captionChanged(const QString &caption);
    void statusPanelChanged(int panel, const QString &text);
    void viewFlagsChanged();
    void busyChanged(bool busy);
    // How far the running job is, in thousandths.
    void progressChanged(int permille);
    void jobFinished();

private:
    template <class Result>
    bool runJob(const QString &label, std::function<Result(const Progress &)> work,
                std::function<void(Result)> done);
    void endJob();
    void setBusy(bool on);
    void warn(const QString &text) const;
    void entityBuildDone(const EntityBuildResult &result, const std::function<void()> &then);
    void logViewBuildDone(const LogViewBuildResult &result, const std::function<void()> &then);
    void runAutoSelectPass(int pass);
    AwardContext tableContext() const;
    QString tableCaption() const;
    void setWorked(bool on);

    Globals &m_g;
    QPointer<QWidget> m_window;
    EntityTableModel *m_entityModel = nullptr;
    LogViewModel *m_logModel = nullptr;
    QPointer<EntityGrid> m_entityGrid;
    QPointer<LogViewGrid> m_logGrid;
    std::shared_ptr<AwardPrompts> m_prompts;
    AwardWindowHooks &m_hooks;

    AwardViewFlags m_flags;
    int m_category = 2; // "Mixed"
    qint32 m_currentAwardRef = 70010;
    bool m_selectionsChanged = false;
    qint64 m_selectedCallLink = 0;
    QString m_activeAwards;
    bool m_windowLoading = false;
    bool m_savedWorked = false;
    bool m_building = false;
    bool m_orderPreview = false;
    EntityTableState m_tableState;
    std::optional<AwardContext> m_logViewContext;
    QList<ContactChoice> m_choices;

    bool m_busy = false;
    // The wait pointer while a table is built, from its start to its end.
    std::optional<BusyPointer> m_busyPointer;
    QPointer<QProgressDialog> m_progress;
    QTimer *m_progressTimer = nullptr;
    struct JobProgress;
    std::shared_ptr<JobProgress> m_jobProgress;
};

} // namespace velorin::awards
