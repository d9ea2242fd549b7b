/*
 * Runs an award window: it builds the entity table or the log view in a background job, puts the
 * rows into one of two models, and stores the contacts and awards the user picks. A build or an
 * Auto Select pass goes through runJob, which allows one job at a time and brings the result back
 * to the window's thread, where a done handler fills the model and refreshes the totals. The
 * category and view flags describe what is asked for now, while m_tableState describes the entity
 * table last built, so work on existing rows goes by the latter. Choices have to be saved before
 * the category changes, because saving relies on the outgoing table's state.
 */
#include "main/awards/dxccawardcontroller.h"

#include "main/awards/autoselect.h"
#include "main/awards/awardassign.h"
#include "main/awards/awardselections.h"
#include "main/awards/awardtotals.h"
#include "main/awards/entitygrid.h"
#include "main/awards/entitymodel.h"
#include "main/awards/entitytablebuild.h"
#include "main/awards/logviewbuild.h"
#include "main/awards/logviewgrid.h"
#include "main/awards/logviewmodel.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/rowgrid.h"

#include <QFutureWatcher>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>

namespace velorin::awards {

// Shared by the worker thread, which writes permille and reads cancel, and the window's thread,
// which does the reverse; hence the atomics. Both sides hold it through a shared_ptr, so it lasts
// until the slower one lets go.
struct DxccAwardController::JobProgress
{
    std::atomic<int> permille{0};
    std::atomic<bool> cancel{false};
};

namespace {

// The program's message boxes, over the window while it is there.
class WindowPrompts final : public AwardPrompts
{
public:
    explicit WindowPrompts(QWidget *window) : m_parent(window) {}
    QMessageBox::StandardButton message(QMessageBox::Icon icon, const QString &text,
                                        QMessageBox::StandardButtons buttons) override
    {
        return ShowProgramMessage(m_parent.data(), icon, text, buttons);
    }

private:
    // A QPointer turns null when the window is destroyed, so a late message gets no parent instead
    // of a dangling one.
    QPointer<QWidget> m_parent;
};

} // namespace

std::shared_ptr<AwardPrompts> AwardPrompts::forWindow(QWidget *window)
{
    return std::make_shared<WindowPrompts>(window);
}

DxccAwardController::DxccAwardController(Globals &g, QWidget *window, AwardWindowHooks &hooks,
                                         QObject *parent)
    : QObject(parent), m_g(g), m_window(window), m_entityModel(new EntityTableModel(this)),
      m_logModel(new LogViewModel(this)), m_prompts(AwardPrompts::forWindow(window)),
      m_hooks(hooks), m_progressTimer(new QTimer(this))
{
    // The worker never touches a widget. It leaves its progress in m_jobProgress, and this timer
    // picks it up ten times a second.
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        if (!m_jobProgress)
            return;
        // Copied before setValue, because a modal QProgressDialog processes events in there; a job
        // that finishes meanwhile resets m_jobProgress, and the emit below must not depend on it.
        const int permille = m_jobProgress->permille.load();
        if (m_progress)
            m_progress->setValue(permille);
        emit progressChanged(permille);
    });
    connect(m_entityModel, &EntityTableModel::selectionsChanged, this,
            [this] { m_selectionsChanged = true; });
    connect(m_entityModel, &EntityTableModel::rowWritten, this, &DxccAwardController::showTotals);
    connect(m_entityModel, &EntityTableModel::warning, this,
            [this](const QString &text) { warn(text); });
    connect(m_logModel, &LogViewModel::awardChanged, this, &DxccAwardController::assignAward);
    connect(m_logModel, &LogViewModel::warning, this, [this](const QString &text) { warn(text); });
}

void DxccAwardController::setPrompts(std::shared_ptr<AwardPrompts> prompts)
{
    Q_ASSERT(prompts);
    m_prompts = std::move(prompts);
}

DxccAwardController::~DxccAwardController()
{
    // The worker is told to stop but not waited for. It works on its own copies and its own share
    // of the progress, and the watcher dies with this object, so no done handler runs on a
    // destroyed controller.
    if (m_jobProgress)
        m_jobProgress->cancel = true;
}

void DxccAwardController::attachGrids(EntityGrid *entityGrid, LogViewGrid *logViewGrid)
{
    m_entityGrid = entityGrid;
    m_logGrid = logViewGrid;
    if (entityGrid) {
        entityGrid->setEntityModel(m_entityModel);
        connect(entityGrid, &EntityGrid::dropDownPressed, this, [this](int row, int column) {
            if (column == EntityTableModel::ConfirmedColumn)
                openContactList(row);
        });
        // Second half of the drop-down: openContactList has filled m_choices and shown the list,
        // and chooseContact looks the picked id up in it.
        connect(entityGrid, &EntityGrid::contactChosen, this, &DxccAwardController::chooseContact);
        connect(entityGrid, &EntityGrid::removeContactRequested, this, [this] {
            // The log view and the composite have no contact of an entity to remove.
            if (m_category >= 2)
                m_hooks.removeSubmittedStatus();
        });
        connect(entityGrid, &EntityGrid::currentRowChanged, this, [this](int row) {
            // While rows are being replaced the grid's current row moves by itself. Taking those
            // moves for the user's would overwrite the contact that is to be selected again after
            // the build.
            if (!m_building && row >= 0 && row < m_entityModel->rowCount())
                m_selectedCallLink = m_entityModel->entityRow(row).link();
        });
    }
    if (logViewGrid) {
        logViewGrid->setLogViewModel(m_logModel);
        connect(logViewGrid, &LogViewGrid::rowDoubleClicked, this,
                &DxccAwardController::logViewDoubleClicked);
        connect(logViewGrid, &LogViewGrid::currentRowChanged, this, [this](int row) {
            if (row < 0 || row >= m_logModel->rowCount())
                return;
            // A row without a link leaves the remembered contact as it was, so the last real one
            // can still be found when the view changes.
            const QVariant link = m_logModel->logRow(row).callLink;
            if (!link.isNull())
                m_selectedCallLink = link.toLongLong();
        });
    }
}

// Takes the flags over without emitting viewFlagsChanged and without a rebuild; rows already shown
// keep the scope they were built with, which tableContext still reports.
void DxccAwardController::setViewFlags(const AwardViewFlags &flags)
{
    m_flags = flags;
    m_entityModel->setWorked(flags.worked);
}

void DxccAwardController::setCategoryIndex(int index)
{
    // An index outside the list is ignored and the old category stays, since the lookups below use
    // at(), which requires a valid index.
    if (index >= 0 && index < AwardCategories().size())
        m_category = index;
}

qint32 DxccAwardController::categoryItemData() const
{
    return AwardCategories().at(m_category).itemData;
}

QString DxccAwardController::categoryCaption() const
{
    return AwardCategories().at(m_category).caption;
}

void DxccAwardController::recomputeAwardRef()
{
    m_currentAwardRef = AwardSlot(categoryItemData(), {m_flags.worked, m_flags.allLogs});
}

// While this is on, categoryClicked returns at once. load() turns it on and leaves it on, so the
// caller has to turn it off when the window is ready.
void DxccAwardController::setWindowLoading(bool on)
{
    m_windowLoading = on;
    m_entityModel->setStylesEnabled(!on);
}

void DxccAwardController::setOrderPreview(bool on)
{
    m_orderPreview = on;
    if (m_entityGrid)
        m_entityGrid->setOrderPreview(on);
}

// What the flags ask for at this moment. Jobs get it by value, so a flag changed while one runs
// does not reach it.
AwardContext DxccAwardController::currentContext() const
{
    AwardContext c;
    c.logbookPath = m_g.Log.path();
    c.bandPlanPath = m_g.BandPlanDb;
    c.view = {m_flags.worked, m_flags.allLogs};
    c.scope = logScope(m_flags.allLogs);
    return c;
}

LogScope DxccAwardController::logScope(bool allLogs) const
{
    return allLogs ? LogScope::every(m_g.Log.logName()) : LogScope::current(m_g.Log.logName());
}

// The context of the table that was built, even if the flags have changed since. Auto Select and
// the contact list use it so that they look at the same logs as the rows on screen.
AwardContext DxccAwardController::tableContext() const
{
    if (!m_tableState.valid)
        return currentContext();
    AwardContext c = currentContext();
    // The last digit of the slot holds the view: bit 2 is worked, bit 1 is all logs. Slot 12 gives
    // offset 2, so worked is on and all logs is off; the remaining 12 / 10 = 1 is the category
    // that tableCaption looks up.
    const qint32 offset = m_tableState.slot % 10;
    c.view = {(offset & 2) != 0, (offset & 1) != 0};
    c.scope = m_tableState.scope;
    return c;
}

QString DxccAwardController::tableCaption() const
{
    return m_tableState.valid ? CategoryCaption(m_tableState.slot / 10) : categoryCaption();
}

void DxccAwardController::warn(const QString &text) const
{
    m_prompts->notice(text, QMessageBox::Warning);
}

void DxccAwardController::load()
{
    setWindowLoading(true);
    // Both tables are created before the models are pointed at the logbook and reloaded from it.
    CreateAwardEntityTable(m_g.Log.path());
    CreateLogViewTable(m_g.Log.path());
    m_entityModel->setLogbookPath(m_g.Log.path());
    m_logModel->setLogbookPath(m_g.Log.path());
    m_entityModel->setRememberedDates({}, {});
    m_entityModel->setTipsEnabled(m_g.DisplayToolTips);
    m_logModel->setTipsEnabled(m_g.DisplayToolTips);
    m_selectionsChanged = false;
    m_entityModel->reload();
    m_logModel->reload();
    m_category = 2;
    m_savedWorked = m_flags.worked;
    recomputeAwardRef();
}

void DxccAwardController::setWorked(bool on)
{
    // An unchanged flag emits nothing, so listeners hear of real changes only.
    if (m_flags.worked == on)
        return;
    m_flags.worked = on;
    m_entityModel->setWorked(on);
    emit viewFlagsChanged();
}

void DxccAwardController::categoryClicked()
{
    if (m_windowLoading)
        return;
    // Must come first: it decides by m_currentAwardRef and saves by m_tableState, and both still
    // belong to the table being left. recomputeAwardRef below moves on to the new category.
    saveSelections();
    const QString lower = categoryCaption().toLower();
    // These two categories force the worked flag on. It has to be settled here, because the status
    // text, the award reference and the choice of counts for the build all read it below.
    if (lower == QLatin1String("millennium") || lower == QLatin1String("qrp")) {
        m_savedWorked = m_flags.worked;
        setWorked(true);
    } else {
        setWorked(m_savedWorked);
    }
    showViewStatus();
    recomputeAwardRef();
    setOrderPreview(false);
    m_hooks.clearOrderPreview();
    const qint32 item = categoryItemData();
    if (item != LogViewItemData) {
        if (m_logGrid)
            m_logGrid->hide();
        if (m_entityGrid)
            m_entityGrid->show();
        // The build returns before its rows exist, so selecting the remembered contact again is
        // handed over as a continuation, which runs after a successful build. A contact that is
        // not in the new table leaves the current row alone.
        buildEntityTable(item == CompositeItemData, !m_flags.worked, [this] {
            if (m_selectedCallLink <= 0 || !m_entityGrid)
                return;
            const int row = m_entityModel->rowOfCallLink(m_selectedCallLink);
            if (row >= 0)
                m_entityGrid->setCurrentIndex(m_entityModel->index(row, 0));
        });
        return;
    }
    // The choices were saved above; the entity table is not saved again
    // while the log view changes the links behind it.
    m_tableState = {};
    emit captionChanged(AwardWindowCaption(categoryCaption(), m_flags.allLogs));
    if (m_entityGrid)
        m_entityGrid->hide();
    if (m_logGrid)
        m_logGrid->show();
    showTotals();
    m_hooks.setLogViewMenuStates();
    m_hooks.refreshAwardGrid();
}

// Runs work on a pool thread and done on this object's thread. True means the job was started, not
// that it succeeded; with false neither function is called. work must not touch the controller or
// a widget, so callers capture copies of what it needs.
template <class Result>
bool DxccAwardController::runJob(const QString &label, std::function<Result(const Progress &)> work,
                                 std::function<void(Result)> done)
{
    if (m_busy)
        return false;
    setBusy(true);
    auto progress = std::make_shared<JobProgress>();
    m_jobProgress = progress;
    if (m_window) {
        m_progress = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 1000, m_window);
        m_progress->setObjectName(QStringLiteral("Bar"));
        m_progress->setWindowTitle(QStringLiteral("Velorin"));
        m_progress->setWindowModality(Qt::WindowModal);
        // A job that is over quickly shows no dialog at all. Auto close and auto reset are off so
        // that reaching 1000 does not hide it early; endJob takes it away.
        m_progress->setMinimumDuration(400);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setValue(0);
        // Cancel just raises the flag. The work learns of it when its next progress report returns
        // false, so it stops at a point of its own choosing and still delivers a result.
        connect(m_progress, &QProgressDialog::canceled, this,
                [progress] { progress->cancel = true; });
    }
    m_progressTimer->start();
    auto *watcher = new QFutureWatcher<Result>(this);
    // Connected before setFuture, so that even a job that ends immediately is noticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done] {
        const Result result = watcher->result();
        watcher->deleteLater();
        // Ends the job before done runs, because done may start the next one and runJob refuses
        // while busy. Auto Select does this: pass 0 starts pass 1 from its done, so the
        // jobFinished of pass 0 is emitted while pass 1 is already running.
        endJob();
        done(result);
        emit jobFinished();
    });
    watcher->setFuture(QtConcurrent::run([work, progress] {
        return work([progress](double share) {
            // The share runs from 0 to 1 and the dialog from 0 to 1000, so 0.256 becomes 256. The
            // fraction is cut off, not rounded: 0.9996 gives 999.
            progress->permille = int(share * 1000);
            return !progress->cancel.load();
        });
    }));
    return true;
}

void DxccAwardController::endJob()
{
    m_progressTimer->stop();
    // Gone at once: a deferred delete would wait behind the modal messages
    // that follow a job, and the dialog's own timer would show it meanwhile.
    delete m_progress.data();
    m_progress = nullptr;
    // The step the job reached, also when it ended between two ticks.
    if (m_jobProgress)
        emit progressChanged(m_jobProgress->permille.load());
    m_jobProgress.reset();
    setBusy(false);
}

// The busy pointer lives exactly as long as m_busy is true. Both grids are disabled for that time,
// so their rows cannot be edited under a running job.
void DxccAwardController::setBusy(bool on)
{
    if (m_busy == on)
        return;
    m_busy = on;
    if (on)
        m_busyPointer.emplace();
    else
        m_busyPointer.reset();
    if (m_entityGrid)
        m_entityGrid->setEnabled(!on);
    if (m_logGrid)
        m_logGrid->setEnabled(!on);
    emit busyChanged(on);
}

// Returns false if another job is running. The continuation is called after a successful build and
// not after an error or a cancel.
bool DxccAwardController::buildEntityTable(bool composite, bool withCounts,
                                           std::function<void()> then)
{
    if (m_busy)
        return false;
    // Stays set until entityBuildDone clears it, so every way out of this method that starts no
    // job has to clear it itself.
    m_building = true;
    m_entityModel->forgetLastHeaderClick();
    if (composite) {
        m_hooks.chooseCompositeAwards();
        // Read after the hook has run. With a leading number of 0 the table is emptied and true is
        // returned although no job was started, and the continuation is not called.
        if (LeadingNumber(m_activeAwards) == 0) {
            m_prompts->notice(QStringLiteral("No QSO's found."), QMessageBox::Information);
            m_hooks.setCompositeMenuStates();
            QString error;
            if (!ClearAwardEntityTable(m_g.Log.path(), &error))
                warn(error);
            m_tableState = {};
            m_entityModel->setRows({});
            m_building = false;
            return true;
        }
        m_hooks.setCompositeMenuStates();
    } else {
        m_hooks.setAwardMenuStates();
        recomputeAwardRef();
    }
    // Everything the worker needs is gathered here and captured by value; the work lambda does not
    // use this.
    EntityBuildRequest request;
    request.context = currentContext();
    request.itemData = categoryItemData();
    request.composite = composite;
    request.activeAwards = m_activeAwards;
    request.withCounts = withCounts;
    const bool started = runJob<EntityBuildResult>(
        QStringLiteral("Building the award table..."),
        [request](const Progress &p) { return BuildAwardEntityTable(request, p); },
        [this, then](EntityBuildResult r) { entityBuildDone(r, then); });
    if (!started)
        m_building = false;
    return started;
}

// Handles the outcomes in turn: nothing chosen empties the table, an error or a cancel leaves
// m_tableState and the model's rows untouched, and success replaces both. A cancel is silent,
// since the user asked for it.
void DxccAwardController::entityBuildDone(const EntityBuildResult &r,
                                          const std::function<void()> &then)
{
    if (r.nothingChosen) {
        QString error;
        ClearAwardEntityTable(m_g.Log.path(), &error);
        m_tableState = {};
        m_entityModel->setRows({});
        m_building = false;
        m_prompts->notice(QStringLiteral("Nothing to print."), QMessageBox::Warning);
        return;
    }
    if (!r.ok) {
        m_building = false;
        if (!r.cancelled)
            warn(QStringLiteral("The award table could not be built.\r\n\r\n") + r.error);
        return;
    }
    // The state is set together with the rows it describes. The totals follow the two filters
    // below because they count the shown rows.
    m_tableState = r.state;
    m_entityModel->setRows(r.rows);
    m_entityModel->setHideEmpty(m_flags.hideEmpty);
    m_entityModel->setWorked(m_flags.worked);
    showTotals();
    m_hooks.enableLookupTimer();
    emit captionChanged(AwardWindowCaption(categoryCaption(), m_flags.allLogs));
    if (!r.unresolvedModes.isEmpty())
        warn(UnresolvedModesMessage(r.unresolvedModes));
    if (r.unresolvedBand)
        warn(UnresolvedBandMessage());
    // Cleared after the messages, which let events through while they are open. The continuation
    // needs it off, so that the row it selects is remembered like a user's choice.
    m_building = false;
    focusEntityGrid();
    if (then)
        then();
}

void DxccAwardController::focusEntityGrid()
{
    if (!m_entityGrid || !m_entityGrid->isVisible())
        return;
    // Taking the focus can make a row current. The flag is raised for that moment and then put
    // back, so the remembered contact survives.
    const QScopedValueRollback quiet(m_building, true);
    m_entityGrid->setFocus();
}

// The context is captured once for both the work and the result, so what is remembered is what the
// view was really built from.
bool DxccAwardController::buildLogViewTable(std::function<void()> then)
{
    const AwardContext context = currentContext();
    return runJob<LogViewBuildResult>(
        QStringLiteral("Building the log view..."),
        [context](const Progress &p) { return BuildLogViewTable(context, p); },
        [this, context, then](LogViewBuildResult r) {
            // Kept for assignAward, which may run long after the flags have changed. A failed or
            // cancelled build leaves the previous context in place.
            if (r.ok)
                m_logViewContext = context;
            logViewBuildDone(r, then);
        });
}

void DxccAwardController::logViewBuildDone(const LogViewBuildResult &r,
                                           const std::function<void()> &then)
{
    if (!r.ok) {
        if (!r.cancelled)
            warn(QStringLiteral("The log view could not be built.\r\n\r\n") + r.error);
        return;
    }
    // An empty result still replaces the old rows, but then ends with a message: no totals, no
    // selection and no continuation.
    m_logModel->setRows(r.rows, ModeAwards::read(m_g.BandPlanDb));
    if (r.rows.isEmpty()) {
        warn(NoLogRecordsMessage());
        return;
    }
    showTotals();
    if (m_selectedCallLink > 0 && m_logGrid) {
        const int row = m_logModel->rowOfCallLink(m_selectedCallLink);
        if (row >= 0)
            m_logGrid->setCurrentIndex(m_logModel->index(row, 0));
    }
    if (then)
        then();
}

// Reads the stored entity table again without building it. The filters are applied again after the
// reload and before the totals, which count the shown rows.
void DxccAwardController::requeryEntities()
{
    if (!m_entityModel->reload())
        warn(QStringLiteral("The award table cannot be read."));
    m_entityModel->setHideEmpty(m_flags.hideEmpty);
    m_entityModel->setWorked(m_flags.worked);
    showTotals();
    m_hooks.enableLookupTimer();
}

bool DxccAwardController::saveSelections()
{
    // A date still being typed in the grid is part of the choices stored.
    if (m_entityGrid)
        CommitTypedCell(*m_entityGrid);
    // Dropping the last digit gives the category's number; above 7090 there is nothing to store
    // and the call counts as a success. 70909 / 10 = 7090 still goes on to save, 70910 / 10 = 7091
    // returns here.
    if (m_currentAwardRef / 10 > 7090)
        return true;
    const SaveResult r = SaveAwardSelections(m_g.Log.path(), m_tableState);
    if (!r.ok) {
        warn(SaveFailedMessage(r.error));
        return false;
    }
    m_selectionsChanged = false;
    return true;
}

// Needs a built entity table, as the passes fill that table. True means the passes were set going;
// what they achieve is reported in messages.
bool DxccAwardController::autoSelect()
{
    if (m_busy || !m_tableState.valid)
        return false;
    runAutoSelectPass(0);
    return true;
}

// Passes 0 to 3 run as four separate jobs, each started from the done handler of the one before.
// An error or a cancel ends the chain, while choices saved by earlier passes stay.
void DxccAwardController::runAutoSelectPass(int pass)
{
    // Rows hidden as empty are brought back first, as those may be the ones a pass fills. The flag
    // stays off afterwards, and viewFlagsChanged lets the window follow.
    if (m_flags.hideEmpty) {
        m_flags.hideEmpty = false;
        emit viewFlagsChanged();
        requeryEntities();
    }
    const AwardContext context = tableContext();
    const QString caption = tableCaption();
    runJob<AutoSelectResult>(
        QStringLiteral("Auto Select..."),
        [context, caption, pass](const Progress &p) {
            return AutoSelectAwardQsos(context, caption, pass, p);
        },
        [this, pass](AutoSelectResult r) {
            if (!r.ok) {
                if (!r.cancelled)
                    warn(QStringLiteral("Auto Select stopped.\r\n\r\n") + r.error);
                return;
            }
            // Set before saveSelections, which clears it again on success; it therefore stays set
            // if the save fails.
            if (r.filled > 0)
                m_selectionsChanged = true;
            m_entityModel->reload();
            m_entityModel->setHideEmpty(false);
            showTotals();
            saveSelections();
            m_prompts->notice(AutoSelectMessage(pass, r.filled), QMessageBox::Information);
            if (!r.unresolvedModes.isEmpty())
                warn(AutoSelectUnresolvedMessage(r.unresolvedModes));
            if (pass < 3)
                runAutoSelectPass(pass + 1);
        });
}

// Picks the way of counting by category. Panels are numbered from 1, so t[0] goes to panel 1;
// showViewStatus writes to panel 5.
void DxccAwardController::showTotals()
{
    const qint32 item = categoryItemData();
    AwardTotals t;
    if (item >= 7090)
        t = LogViewTotals(m_logModel->rowCount(), m_flags.worked);
    else if (item == CompositeItemData)
        t = CompositeTotals(m_entityModel->shownRows(), m_flags.worked);
    else
        t = EntityTotals(m_entityModel->shownRows(), m_flags.worked);
    for (int i = 0; i < int(t.size()); ++i)
        emit statusPanelChanged(i + 1, t[i]);
}

void DxccAwardController::showViewStatus()
{
    emit statusPanelChanged(5, AwardViewStatus(m_flags.worked, m_flags.allLogs));
}

void DxccAwardController::openContactList(int row)
{
    if (row < 0 || row >= m_entityModel->rowCount() || !m_entityGrid)
        return;
    const EntityRow &r = m_entityModel->entityRow(row);
    // An empty or non-numeric value also converts to 0 and is treated as no confirmed contact.
    if (r.confirmed.toInt() == 0) {
        m_prompts->notice(NoConfirmedContactMessage(), QMessageBox::Information);
        return;
    }
    bool ok = false;
    // Kept in a member because the answer arrives later, through chooseContact.
    m_choices = EntityContacts(tableContext(), tableCaption(), r.dxcc.toInt(), &ok);
    if (!ok)
        warn(QStringLiteral("The contacts of this entity cannot be read."));
    if (m_choices.isEmpty())
        return;
    // The leading 0 stands for no contact: contacts 41 and 57 give the ids 0, 41, 57.
    // chooseContact likewise takes entry 0 as no choice.
    QList<qint64> ids{0};
    for (const ContactChoice &c : m_choices)
        ids << c.id;
    m_entityGrid->showContactList(row, EntityTableModel::ConfirmedColumn,
                                  ContactListEntries(m_choices), ids);
}

// Relies on m_choices from the last openContactList and does nothing if that is empty.
void DxccAwardController::chooseContact(int row, int entry, qint64 id)
{
    if (m_choices.isEmpty() || row < 0 || row >= m_entityModel->rowCount())
        return;
    // Stays null for entry 0 and also for an id that is not in the list; both are passed on as no
    // contact. Otherwise it points into m_choices, which must not change before it is used.
    const ContactChoice *choice = nullptr;
    if (entry > 0)
        for (const ContactChoice &c : m_choices)
            if (c.id == id)
                choice = &c;
    // A copy is edited, and the model gets it through writeRows, so a failed write does not leave
    // a half-made choice in the row.
    EntityRow r = m_entityModel->entityRow(row);
    ApplyContactChoice(r, choice, ModeAwards::read(m_g.BandPlanDb));
    QString error;
    if (!m_entityModel->writeRows({r}, &error)) {
        warn(QStringLiteral("The choice could not be stored: ") + error);
        return;
    }
    m_selectionsChanged = true;
    showTotals();
}

// Stores or removes one award link for a contact in the log view. It is reached from a tick in the
// model and from a double click.
void DxccAwardController::assignAward(int row, int award, bool ticked)
{
    if (row < 0 || row >= m_logModel->rowCount())
        return;
    const BusyPointer busy;
    const LogViewRow &r = m_logModel->logRow(row);
    AssignedContact contact;
    contact.dxcc = r.dxcc.toLongLong();
    contact.callLink = r.callLink.toLongLong();
    contact.mode = r.mode;
    contact.band = r.band.toInt();
    // Uses the context the log view was built with, so the link goes to the logbook the row came
    // from; the current flags serve only if no build has succeeded yet. Any answer but OK to the
    // question counts as a no.
    const AssignResult result = AssignQsoToAward(
        m_logViewContext.value_or(currentContext()), award, contact, ticked, QDate::currentDate(),
        [this](const QString &question) {
            return m_prompts->message(QMessageBox::Warning, question,
                                      QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
        });
    switch (result.outcome) {
    case AssignOutcome::BandRefused:
    case AssignOutcome::ModeRefused:
        warn(result.message);
        // The tick was already in the model when the award was refused, so it is taken back to
        // match what is stored.
        m_logModel->setAward(row, award, false);
        break;
    case AssignOutcome::Failed:
        warn(QStringLiteral("The award link could not be stored: ") + result.message);
        break;
    default:
        break;
    }
}

// Ticks the awards that follow from the contact's mode and band. A mode without an award name
// gives a warning, but the band is still tried.
void DxccAwardController::logViewDoubleClicked(int row)
{
    if (row < 0 || row >= m_logModel->rowCount())
        return;
    const QString mode = m_logModel->logRow(row).mode;
    const QString name = m_logModel->awardName(mode);
    if (name.isEmpty())
        warn(QStringLiteral("Mode error. Please check Mode Award name for ") + mode +
             QLatin1Char('.'));
    const auto &columns = LogViewAwardColumns();
    for (int award = 1; award <= 3; ++award) {
        if (name != QLatin1String(columns[award].group))
            continue;
        // The ticks go in before the links are stored, so that assignAward can take back a refused
        // one. Column 0 is ticked along with the mode's own column: a match on column 2 sets 2 and
        // 0.
        m_logModel->setAward(row, award, true);
        m_logModel->setAward(row, 0, true);
        assignAward(row, award, true);
        assignAward(row, 0, true);
    }
    const qint32 band = m_logModel->logRow(row).band.toInt();
    // Band columns start at 5, and the first one whose band equals the contact's ends the method.
    // The message below is reached when none matches.
    for (int award = 5; award < LogViewAwardCount; ++award)
        if (columns[award].band == band) {
            m_logModel->setAward(row, award, true);
            assignAward(row, award, true);
            return;
        }
    warn(QStringLiteral("Band error."));
}

} // namespace velorin::awards
