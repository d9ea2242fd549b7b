/*
 * Runs the Logbook Editor: typed values are checked, turned into a plan and written to the chosen
 * contacts, or the contacts are filled from the callbook. Both actions start with beginAction,
 * which takes a snapshot of the log window, and then ask for confirmation. The work goes on in a
 * run object, and one timer calls modifySlice or fillSlice until that run ends. endRun is the
 * common way out and gives the controls back. While m_running is set, the window cannot be closed
 * and no second action starts.
 */
#include "main/logbookwindows/editor/logbookeditor.h"

#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/logbook/modetable.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin {

namespace {

const QString BadDataSpoken = QStringLiteral("Velorin found bad data: Press escape to continue.");
const QString LogbookLocked = QStringLiteral("The logbook cannot be changed now: ");

// A key that types a character, control characters such as Backspace and
// Enter included; Tab, the arrows and the bare modifiers only move about.
bool TypesACharacter(const QKeyEvent &key)
{
    // Tab carries a text of its own, so an empty text alone would not rule it out.
    return !key.text().isEmpty() && key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab;
}

// The Data cell's editor: capitals where the row wants them, and every key
// arms the actions.
class DataDelegate : public QStyledItemDelegate
{
public:
    DataDelegate(FieldGridModel &model, std::function<void()> armed, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model), m_armed(std::move(armed))
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *edit = new QLineEdit(parent);
        const QString caption = m_model.rows().value(index.row()).caption;
        // textEdited fires for the user's typing and not for setText, so writing the capitals back
        // does not call this again. setText moves the cursor to the end, hence its position is
        // saved and restored.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, caption, this] {
            const QString typed = TypedText(caption, edit->text());
            if (typed != edit->text()) {
                const int at = edit->cursorPosition();
                edit->setText(typed);
                edit->setCursorPosition(at);
            }
            // The model holds what is typed at once, so a check never
            // misses a cell still being edited.
            emit const_cast<DataDelegate *>(this)->commitData(edit);
            m_armed();
        });
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The cell took what was typed: leave the cursor where it is.
        auto *edit = qobject_cast<QLineEdit *>(editor);
        const QString value = index.data(Qt::EditRole).toString();
        // Committing at each key makes the model report a change, which comes back here while the
        // user is still typing. The texts are equal then, and skipping setText keeps the cursor
        // from jumping to the end.
        if (edit && edit->text() != value)
            edit->setText(value);
    }

private:
    FieldGridModel &m_model;
    std::function<void()> m_armed;
};

} // namespace

Form89::Form89(Globals &g, std::unique_ptr<LogbookEditorServices> services, QWidget *parent)
    : QDialog(parent), m_g(g), m_s(std::move(services))
{
    Q_ASSERT(m_s);
    setObjectName(QStringLiteral("Form89"));
    setWindowTitle(QStringLiteral("Logbook Editor"));
    setModal(true);
    m_model = new FieldGridModel(this);
    m_grid = NamedChild<QTableView>("TDBGrid1", this);
    m_grid->setModel(m_model);
    m_grid->setItemDelegateForColumn(1, new DataDelegate(
                                            *m_model, [this] { arm(); }, m_grid));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // A middle or right press opens no field's cell.
    LeftButtonSelectsOnly(m_grid);
    m_grid->installEventFilter(this);
    auto *commentLabel = NamedChild<QLabel>("Label1", "Comment", this);
    m_comment = NamedChild<QLineEdit>("Text1", this);
    m_comment->installEventFilter(this);
    connect(m_comment, &QLineEdit::textEdited, this, [this] { arm(); });
    auto *instruction = new QLabel(
        QStringLiteral("Use <> to delete existing data, empty fields are ignored"), this);
    instruction->setObjectName(QStringLiteral("Label2"));
    m_useSelected = NamedChild<QCheckBox>("Check1", "Use Selected QSO's", this);
    m_useSelected->setChecked(true);
    const auto button = [this](const char *name, const char *text) {
        auto *b = NamedChild<QPushButton>(name, text, this);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the
        // comment line would press one of them.
        b->setAutoDefault(false);
        return b;
    };
    m_modify = button("cmdModify", "Modify Log Data");
    m_clear = button("cmdClear", "Clear All Fields");
    m_lookup = button("cmdLookup", "Callbook Lookup");
    m_cancel = button("cmdCancel", "Cancel");
    // No button is Enter's by itself; a button the focus is on takes it.
    LetReturnPressButtons(this);
    m_progress = NamedChild<QProgressBar>("ProgressBar1", this);
    // The range is a fixed thousand steps; showProgress scales the counts to it.
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    auto *statusBar = NamedChild<QStatusBar>("StatusBar1", this);
    statusBar->setSizeGripEnabled(false);
    m_status = NamedChild<QLabel>("StatusPanel1", this);
    statusBar->addWidget(m_status, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_progress);
    layout->addWidget(commentLabel);
    layout->addWidget(m_comment);
    layout->addWidget(instruction);
    auto *row1 = new QHBoxLayout;
    row1->addWidget(m_useSelected);
    row1->addStretch(1);
    row1->addWidget(m_clear);
    layout->addLayout(row1);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(m_modify);
    row2->addWidget(m_lookup);
    row2->addStretch(1);
    row2->addWidget(m_cancel);
    layout->addLayout(row2);
    layout->addWidget(statusBar);
    setMinimumHeight(3500 / 15);
    resize(420, 520);

    connect(m_modify, &QPushButton::clicked, this, &Form89::ModifyLogData);
    connect(m_clear, &QPushButton::clicked, this, &Form89::ClearAllFields);
    connect(m_lookup, &QPushButton::clicked, this, &Form89::LookUpCallbookData);
    connect(m_cancel, &QPushButton::clicked, this, &Form89::Cancel);
    m_slices = new QTimer(this);
    m_slices->setInterval(0);
    // The two runs share this timer, and at most one of them exists at a time. With neither left,
    // the timer stops itself.
    connect(m_slices, &QTimer::timeout, this, [this] {
        if (m_modifyRun)
            modifySlice();
        else if (m_fillRun)
            fillSlice();
        else
            m_slices->stop();
    });

    refreshSelection();
    LoadFieldGrid();
    // These come after the rows are loaded: nothing is typed yet, so there is nothing to write or
    // clear until arm() is called.
    m_modify->setEnabled(false);
    m_clear->setEnabled(false);
}

void Form89::refreshSelection()
{
    // setRunning has switched the check box off for the run, and refreshing here would switch it
    // on again too early.
    if (m_running)
        return;
    // The log window stays usable beside the editor: contacts picked there
    // now count.
    const std::optional<EditorLogWindow> w = m_s->logWindow();
    m_useSelected->setEnabled(w && !w->selected.isEmpty());
}

void Form89::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event comes both when the window becomes active and when it stops being so; the second
    // test keeps the first case.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshSelection();
}

Form89::~Form89()
{
    // A modification that did not end changes nothing.
    m_modifyRun.reset();
}

void Form89::LoadFieldGrid()
{
    const std::optional<EditorLogWindow> w = m_s->logWindow();
    // Without a query or records there is nothing to edit, and the editor shows no rows at all.
    if (!w || !w->hasQuery || !w->hasRecords) {
        m_model->setRows({});
        return;
    }
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    m_model->setRows(velorin::LoadFieldGrid(w->columns));
}

bool Form89::ValidateFieldGrid()
{
    // The editor's services, its boxes and voice, and the band plan's modes.
    class EditorChecks final : public FieldCheckServices
    {
    public:
        // The mode names are read once for each check, so a mode added during one check is in the
        // list from the next check on.
        explicit EditorChecks(Form89 &w) : m_w(w), m_modes(ModeShortNames(w.m_g.BandPlanDb)) {}
        EntityFacts entity(qint16 dxcc) const override { return m_w.m_s->entity(dxcc); }
        const QStringList &modes() const override { return m_modes; }
        int askUnknownMode(const QString &mode) const override
        {
            // Speaking comes first because the box that follows waits for its answer.
            m_w.speak(mode + QStringLiteral(" is an unrecognized mode. Do you wish to add this "
                                            "mode to Velorin?  Press Enter to accept or escape "
                                            "to discard."));
            return m_w.message(mode + QStringLiteral(" is an unrecognized mode.\r\n\r\nDo you "
                                                     "wish to add this mode to Velorin?"),
                               QMessageBox::Warning,
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        QString addMode(const QString &mode) const override { return m_w.m_s->addMode(&m_w, mode); }
        void warn(const QString &shown, const QString &spoken) const override
        {
            m_w.speak(spoken);
            m_w.message(shown, QMessageBox::Warning, QMessageBox::Ok);
        }

    private:
        Form89 &m_w;
        const QStringList m_modes;
    };
    const EditorChecks s(*this);
    int focus = -1;
    const bool bad = velorin::ValidateFieldGrid(m_model->rows(), s, &focus);
    // Followers are worked out after the check, from the rows as the check left them. They are
    // kept apart from the model, so they get written without showing up in the grid. A refused
    // check empties them, so none remain from an earlier one.
    m_followers = bad ? QList<FieldRow>() : EntityFollowerRows(m_model->rows(), s);
    // The check wrote straight into the rows, so the views must be told. This has to come before
    // the cell is chosen below, because a model reset drops the current cell.
    m_model->reread();
    if (focus >= 0) {
        m_grid->setCurrentIndex(m_model->index(focus, 1));
        m_grid->setFocus();
    }
    return bad;
}

std::optional<QList<qint64>> Form89::beginAction()
{
    m_completed = false;
    showProgress(0, 0);
    // The snapshot stays in m_window for the whole action: the end of the run uses its resync, and
    // a look-up uses its callbook, even if another log window has come into use meanwhile.
    m_window = m_s->logWindow();
    if (!m_window || !m_window->hasQuery)
        return std::nullopt;
    // No value means the action stops here. An empty list is a valid answer and goes on to the
    // confirmation with 0 records.
    return LoadWorkingSet(*m_window);
}

std::optional<QList<qint64>> Form89::LoadWorkingSet(const EditorLogWindow &w)
{
    if (m_useSelected->isChecked()) {
        if (w.selected.isEmpty()) {
            message(QStringLiteral("No log records selected in Advanced Log window."),
                    QMessageBox::Warning, QMessageBox::Ok);
            return std::nullopt;
        }
        return w.selected;
    }
    return w.listedIds ? w.listedIds() : QList<qint64>{};
}

// Runs from the confirmation to the start of the writing, in this order: choose the contacts, ask,
// check the values, make the plan, start the run. Each early way out goes through `finish`, which
// turns Modify off until the user types again.
void Form89::ModifyLogData()
{
    if (m_running)
        return;
    m_g.Log.markChanged();
    const auto finish = [this] { m_modify->setEnabled(false); };
    const std::optional<QList<qint64>> ids = beginAction();
    if (!ids)
        return finish();
    const int n = int(ids->size());
    if (message(QStringLiteral("Permanently change the designated fields in %1 records?").arg(n),
                QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return finish();
    // No contact to change: the values are neither checked nor written.
    if (ids->isEmpty()) {
        m_completed = true;
        return finish();
    }
    if (ValidateFieldGrid())
        return finish();
    PlanFailure failure;
    // The check has rewritten the rows by now, so the plan must be made after it. The followers
    // are appended to a temporary list and the model's own rows do not grow.
    const std::optional<ModificationPlan> plan = PlanModification(
        m_model->rows() + m_followers, m_comment->text(), ReadLogColumns(m_g.Log.path()), &failure);
    if (!plan) {
        if (failure.badData)
            speak(BadDataSpoken);
        message(failure.message, QMessageBox::Warning, QMessageBox::Ok);
        return finish();
    }
    m_modifyRun = std::make_unique<ModificationRun>(m_g.Log.path(), *plan, *ids);
    m_modifyRun->setChunkSize(ModifySlice);
    m_modifyRun->setWatch(m_modificationWatch);
    if (!m_modifyRun->start()) {
        // The error text belongs to the run, so it is copied before the run is dropped.
        const QString error = m_modifyRun->error();
        m_modifyRun.reset();
        DebugTrace(QStringLiteral("LE modify: ") + error);
        message(LogbookLocked + error, QMessageBox::Warning, QMessageBox::Ok);
        return finish();
    }
    finish();
    setRunning(true);
    // The change runs on its own thread; the window looks in now and then.
    m_slices->start(30);
}

void Form89::modifySlice()
{
    // A true result means the question is open or was opened just now, and this slice must not
    // touch the run. The function given here runs later, when the user answers Ok.
    if (cancelAsked([this] {
            // The change may have been stored while the question waited.
            m_modifyRun->cancel();
            if (m_modifyRun->status() == ModificationRun::Status::Done) {
                modifyEnded();
                return;
            }
            m_modifyRun.reset();
            endRun(false);
        }))
        return;
    const ModificationRun::Status status = m_modifyRun->poll();
    showProgress(m_modifyRun->done(), m_modifyRun->total());
    if (status == ModificationRun::Status::Running)
        return;
    modifyEnded();
}

void Form89::modifyEnded()
{
    // The run is moved out of the member first, so that code called from here on, the listeners of
    // runFinished among them, finds no modification under way. It lives until this method returns,
    // because its results are still read after endRun.
    const std::unique_ptr<ModificationRun> run = std::move(m_modifyRun);
    const ModificationRun::Status status = run->status();
    if (status == ModificationRun::Status::Done) {
        // A negative id means the run has no last contact, and the log window stays where it is.
        if (m_window && m_window->resync && run->lastId() >= 0)
            m_window->resync(run->lastId());
        ContactsWritten(m_g.Log, GridListing::AlreadyListed);
        endRun(true);
        reportVanished(run->vanished());
        return;
    }
    DebugTrace(QStringLiteral("LE modify: ") + run->error());
    endRun(false);
    // Refused data is reported as bad data; any other failure is reported as a logbook that cannot
    // be changed.
    if (run->dataRefused())
        badData(run->error());
    else
        messageLater(LogbookLocked + run->error(), QMessageBox::Warning, QMessageBox::Ok);
}

void Form89::ClearAllFields()
{
    if (m_running)
        return;
    // The rows stay and their values go; the comment line is not touched. Typing in either place
    // arms the buttons again.
    m_model->clearValues();
    m_modify->setEnabled(false);
    m_clear->setEnabled(false);
}

void Form89::LookUpCallbookData()
{
    if (m_running)
        return;
    const std::optional<QList<qint64>> ids = beginAction();
    if (!ids)
        return;
    const int n = int(ids->size());
    // Two confirmations follow each other, and anything but Ok at either one leaves the log as it
    // is.
    if (message(QStringLiteral("Look up callbook data for %1 records?").arg(n),
                QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    if (message(
            QStringLiteral("IMPORTANT: You are about to automatically modify %1 records.").arg(n),
            QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The run works with the object behind this pointer, so the member holds it until endRun lets
    // it go.
    m_callbook = m_window->callbook;
    if (!m_callbook) {
        DebugTrace(QStringLiteral("LE look-up: the log window has no callsign control"));
        return;
    }
    m_fillRun = std::make_unique<CallbookFillRun>(m_g.Log.path(), m_model->rows(), *ids,
                                                  *m_callbook, m_g.LogLookupFullName);
    setRunning(true);
    m_cancel->setEnabled(true);
    // Interval 0 runs a slice whenever the event loop is free. Unlike a modification, the look-up
    // does its steps inside the slices, so a slow timer would slow the work itself.
    m_slices->start(0);
}

void Form89::fillSlice()
{
    if (cancelAsked([this] {
            // What was looked up so far is kept.
            const std::unique_ptr<CallbookFillRun> run = std::move(m_fillRun);
            const bool stored = run->store();
            // A store that failed was rolled back: the log is as it was.
            if (stored)
                ContactsWritten(m_g.Log);
            endRun(false);
            if (!stored)
                fillFailed(*run);
        }))
        return;
    // The callbook answers the contact looked up without the window
    // waiting; meanwhile the slices only look in now and then.
    if (m_fillRun->waiting()) {
        // The interval is compared before each start so that the timer is restarted on a change of
        // pace and not at every slice: 20 ms while waiting, 0 while there is work.
        if (m_slices->interval() == 0)
            m_slices->start(20);
        return;
    }
    if (m_slices->interval() != 0)
        m_slices->start(0);
    if (!m_fillRun->atEnd()) {
        // One step for each slice, then back to the event loop, so the window repaints and Cancel
        // can be pressed between contacts.
        m_fillRun->step();
        showProgress(m_fillRun->done(), m_fillRun->total());
        return;
    }
    // Everything is looked up at this point. The run leaves the member before the store for the
    // same reason as in modifyEnded, and the local keeps its counts and error readable afterwards.
    const std::unique_ptr<CallbookFillRun> run = std::move(m_fillRun);
    const bool stored = run->store();
    if (!stored) {
        endRun(false);
        fillFailed(*run);
        return;
    }
    ContactsWritten(m_g.Log);
    if (m_window && m_window->resync && run->lastId() >= 0)
        m_window->resync(run->lastId());
    endRun(true);
    // A callbook that could not be reached answers nothing: say so.
    messageLater(CallbookFillReport(run->lookedUp(), run->answered(), run->lastSilence()),
                 run->answered() < run->lookedUp() ? QMessageBox::Warning : QMessageBox::NoIcon,
                 QMessageBox::Ok);
    reportVanished(run->vanished());
}

void Form89::Cancel()
{
    // Between runs Cancel closes the window; during one it asks to stop it.
    if (!m_running) {
        reject();
        return;
    }
    // This just leaves a request. The next slice finds it in cancelAsked, so the question comes up
    // between two slices and never in the middle of one.
    bCancel = true;
}

// Returns at once with true while the user is being asked; `stop` is called from the answer, not
// from here.
bool Form89::cancelAsked(std::function<void()> stop)
{
    if (m_asking)
        return true;
    if (!bCancel)
        return false;
    // The request is used up before asking, so one press brings one question.
    bCancel = false;
    m_asking = true;
    // The slices wait for the answer.
    m_slices->stop();
    const auto answered = [this, stop = std::move(stop)](int answer) {
        m_asking = false;
        if (answer == QMessageBox::Ok)
            stop();
        else
            m_slices->start();
    };
    messageLater(QStringLiteral("Cancel updating?"), QMessageBox::NoIcon,
                 QMessageBox::Ok | QMessageBox::Cancel, answered);
    return true;
}

void Form89::fillFailed(const CallbookFillRun &run)
{
    DebugTrace(QStringLiteral("LE look-up: ") + run.error());
    // A logbook that is locked or cannot be read is no contact's bad data.
    if (run.failedId() < 0) {
        messageLater(LogbookLocked + run.error(), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    badData(QStringLiteral("Record ID") + QString::number(run.failedId()) +
            QStringLiteral(" Call: ") + run.failedCall());
}

// The signal goes last: by then m_completed holds the outcome and m_running is off, so a listener
// can read the result or start another action.
void Form89::endRun(bool completed)
{
    m_slices->stop();
    m_completed = completed;
    m_callbook.reset();
    setRunning(false);
    emit runFinished();
}

void Form89::badData(const QString &what)
{
    speak(BadDataSpoken);
    messageLater(QStringLiteral("Velorin found bad data: ") + what, QMessageBox::Warning,
                 QMessageBox::Ok);
}

void Form89::reportVanished(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    QStringList numbers;
    for (const qint64 id : ids)
        numbers << QString::number(id);
    messageLater(QStringLiteral("These contacts are no longer in the log and were left alone: "
                                "Record ID ") +
                     numbers.join(QStringLiteral(", ")),
                 QMessageBox::Warning, QMessageBox::Ok);
}

void Form89::arm()
{
    if (m_running)
        return;
    m_modify->setEnabled(true);
    m_clear->setEnabled(true);
}

void Form89::setRunning(bool running)
{
    m_running = running;
    // Cancel is not in this list, because it is the one way to stop a run.
    for (QWidget *w : std::initializer_list<QWidget *>{m_modify, m_clear, m_lookup, m_grid,
                                                       m_comment, m_useSelected})
        w->setEnabled(!running);
    if (!running) {
        // The loop above has just enabled everything, and these lines correct it: Modify waits for
        // new typing, Clear needs rows, and the check box needs selected contacts.
        // refreshSelection returns early during a run, so m_running must be set before it is
        // called.
        m_modify->setEnabled(false);
        m_clear->setEnabled(m_model->rowCount() > 0);
        refreshSelection();
    }
    if (running)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void Form89::showProgress(int done, int total)
{
    // For example 3 of 8 gives 3 * 1000 / 8 = 375. The product is taken in 64 bits, as 3,000,000
    // contacts done would already overflow an int. A total of 0 empties both the bar and the text.
    m_progress->setValue(total > 0 ? int(qint64(done) * 1000 / total) : 0);
    m_status->setText(total > 0 ? QStringLiteral("%1 of %2").arg(done).arg(total) : QString());
}

bool Form89::eventFilter(QObject *watched, QEvent *event)
{
    // This catches keys that reach the grid before a cell editor is open, and keys such as
    // Backspace that may change no text. The event is passed on, so the key still does its normal
    // work.
    if ((watched == m_grid || watched == m_comment) && event->type() == QEvent::KeyPress &&
        TypesACharacter(*static_cast<QKeyEvent *>(event)))
        arm();
    return QDialog::eventFilter(watched, event);
}

void Form89::closeEvent(QCloseEvent *event)
{
    // Closing and Escape take different ways, so both this method and reject() hold the window
    // open during a run.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Form89::reject()
{
    if (!m_running)
        QDialog::reject();
}

int Form89::message(const QString &text, int icon, int buttons)
{
    // Waits for the answer, so it is used before a run starts; reports made from a timer slice use
    // messageLater, which returns at once.
    return m_s->messageBox(this, text, icon, buttons);
}

void Form89::messageLater(const QString &text, int icon, int buttons,
                          std::function<void(int)> answered)
{
    m_s->messageLater(this, text, icon, buttons, std::move(answered));
}

void Form89::speak(const QString &text)
{
    // The bars are part of the search, so the mark matches as a whole entry and not as letters
    // inside a longer one.
    if (m_g.Sound.speechAvailable() && m_g.SpeakControl.contains(QLatin1String("|al|")))
        m_s->speak(text);
}

int LogbookEditorServices::messageBox(QWidget *parent, const QString &text, int icon, int buttons)
{
    return ShowProgramMessage(parent, QMessageBox::Icon(icon), text,
                              QMessageBox::StandardButtons(buttons));
}

void LogbookEditorServices::messageLater(QWidget *parent, const QString &text, int icon,
                                         int buttons, std::function<void(int)> answered)
{
    auto *box = NewProgramBox(parent, QMessageBox::Icon(icon), QStringLiteral("Velorin"), text,
                              QMessageBox::StandardButtons(buttons));
    // The answer arrives through the finished signal, since open() does not wait. A caller that
    // needs no answer passes an empty function, hence the test.
    QObject::connect(box, &QMessageBox::finished, box, [answered](int result) {
        if (answered)
            answered(result);
    });
    box->open();
}

} // namespace velorin
