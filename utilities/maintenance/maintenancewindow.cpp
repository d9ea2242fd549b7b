/*
 * Connects the buttons to passes over the logbook or the band plan and keeps the window answering
 * while they run. A handler checks its path or asks its question, copies what the work needs, and
 * gives a function to runInBackground, which runs it on a worker thread and shows the returned
 * lines and boxes on the window thread. The WPX pass first looks up prefixes in timer slices on
 * the window thread, then writes them on a worker. m_busy, changed through setBusy, keeps passes
 * and the packing of a backup from overlapping and holds the window open; the transfer itself runs
 * outside it.
 */
#include "utilities/maintenance/maintenancewindow.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/dbcompaction.h"
#include "main/core/programstart.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "utilities/common/dataroot.h"
#include "utilities/maintenance/logbackup.h"
#include "utilities/maintenance/logbookchecks.h"
#include "utilities/maintenance/recordrepairs.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin::maintenance {

namespace {

// Title of the boxes that speak for the suite; errors of the repair itself go under
// MaintenanceTitle().
const QString kVelorin = QStringLiteral("Velorin");

// Fills `settings` only when OK was pressed and a server was entered. On Cancel, or with a server
// of spaces alone, it returns false and the caller's values stay as they were.
bool AskUploadSettingsDialog(QWidget *parent, UploadSettings &settings)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("FTP Upload Settings"));
    auto *server = new QLineEdit(settings.server, &dialog);
    auto *user = new QLineEdit(settings.user, &dialog);
    auto *password = new QLineEdit(settings.password, &dialog);
    password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("FTP server"), server);
    form->addRow(QStringLiteral("User"), user);
    form->addRow(QStringLiteral("Password"), password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted || server->text().trimmed().isEmpty())
        return false;
    // The password is taken as typed, because a space at either end may belong to it.
    settings = {server->text().trimmed(), user->text().trimmed(), password->text()};
    return true;
}

} // namespace

// The three fields are strings filled by position, so a changed order in the struct would still
// build and swap the files.
MaintenancePlaces MaintenancePlaces::forThisUser()
{
    return {utilities::ResolveDataRoot(), DefaultSettingsPath(), UploadSettings::iniPath()};
}

// Sets the callbacks to real dialogs, builds the widgets, picks the start-up logbook and then
// connects the buttons. The textChanged handler has to be connected earlier, before setPathBox
// runs, since that call brings up the first greeting.
vlmuMain::vlmuMain(const MaintenancePlaces &places, QWidget *parent)
    : QWidget(parent), m_places(places), m_upload(new BackupUpload(this))
{
    setObjectName(QStringLiteral("vlmuMain"));
    // The handlers go through these members rather than calling the dialogs directly, so a
    // replacement set after construction takes effect at the next call.
    showMessage = [this](const QString &text, const QString &title) {
        QMessageBox::warning(this, title, text);
    };
    ask = [this](const QString &question, const QString &title) {
        return QMessageBox::question(this, title, question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    askText = [this](const QString &prompt, const QString &title,
                     const QString &proposed) -> std::optional<QString> {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, title, prompt, QLineEdit::Normal, proposed, &ok);
        // No value means the box was cancelled, which an empty text could not tell apart from OK
        // on an empty field.
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    askUploadSettings = [this](UploadSettings &s) { return AskUploadSettingsDialog(this, s); };
    chooseLogbook = [this](const QString &folder) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Open Master Logbook"), folder,
                                            QStringLiteral("Logbook (*.db)"));
    };
    wpxOf = [this](const QString &call) { return defaultWpx(call); };

    auto *pleaseExit =
        new QLabel(QStringLiteral("Please exit Velorin before using this program"), this);
    pleaseExit->setObjectName(QStringLiteral("Label2"));
    auto *master = new QLabel(QStringLiteral("Master Log"), this);
    master->setObjectName(QStringLiteral("Label3"));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("Text2"));
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("Command4"));
    auto *statusLabel = new QLabel(QStringLiteral("Status"), this);
    statusLabel->setObjectName(QStringLiteral("Label1"));
    m_status = new QPlainTextEdit(this);
    m_status->setObjectName(QStringLiteral("Text1"));
    m_status->setReadOnly(true);
    m_status->setLineWrapMode(QPlainTextEdit::NoWrap);
    const auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_clear = button("Command50", "Clear");
    QPushButton *copy = button("Command41", "Copy");
    QPushButton *compact = button("Command2", "Compact and Repair");
    QPushButton *index = button("Command3", "Repair Index");
    QPushButton *records = button("Command5", "Repair Records");
    QPushButton *time = button("Command6", "Correct Time...");
    QPushButton *county = button("Command20", "Repair County Info");
    QPushButton *special = button("Command1000", "Check Special Calls");
    QPushButton *wpx = button("Command2000", "Repair WPX Prefixes");
    m_cancel = button("Command8", "Cancel");
    // Stays off until the upload reports progress below 100.
    m_cancel->setEnabled(false);
    m_start = button("Command7", "Start");
    m_ok = button("Command1", "OK");
    auto *uploadLabel = new QLabel(QStringLiteral("Upload Progress"), this);
    uploadLabel->setObjectName(QStringLiteral("Label4"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    auto *repairGroup = new QGroupBox(QStringLiteral("Database Repair"), this);
    // Kept because disabling the group in setBusy disables the seven repair buttons inside it at
    // once.
    m_repairGroup = repairGroup;
    m_wpxTimer = new QTimer(this);
    // A zero interval fires once the event loop has dealt with its waiting events, so clicks and
    // repaints get their turn between two slices.
    m_wpxTimer->setInterval(0);
    connect(m_wpxTimer, &QTimer::timeout, this, &vlmuMain::wpxSlice);
    auto *repairLayout = new QVBoxLayout(repairGroup);
    for (QPushButton *b : {compact, index, records, time, county, special, wpx})
        repairLayout->addWidget(b);
    auto *uploadGroup = new QGroupBox(QStringLiteral("File Upload to Velorin FTP Site"), this);
    auto *uploadLayout = new QGridLayout(uploadGroup);
    uploadLayout->addWidget(m_cancel, 0, 0);
    uploadLayout->addWidget(m_start, 0, 1);
    uploadLayout->addWidget(uploadLabel, 1, 0, 1, 2);
    uploadLayout->addWidget(m_progress, 2, 0, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pleaseExit, 0, Qt::AlignHCenter);
    layout->addWidget(master);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);
    layout->addLayout(pathRow);
    layout->addWidget(statusLabel);
    layout->addWidget(m_status, 1);
    auto *lower = new QHBoxLayout;
    lower->addWidget(repairGroup);
    auto *right = new QVBoxLayout;
    auto *logButtons = new QHBoxLayout;
    logButtons->addStretch();
    logButtons->addWidget(m_clear);
    logButtons->addWidget(copy);
    right->addLayout(logButtons);
    right->addStretch();
    right->addWidget(uploadGroup);
    right->addStretch();
    auto *okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(m_ok);
    right->addLayout(okRow);
    lower->addLayout(right, 1);
    layout->addLayout(lower);
    resize(520, 560);

    // Start-up: the logbook of the settings, else the default one.
    const QString root = m_places.dataRoot;
    // The default goes in first and doubles as the fallback of the look-up; a setting that is
    // present but empty leaves it in place.
    m_logbookPath = utilities::DatabaseFile(root, QStringLiteral("Logbook.db"));
    const QString configured = StoredSetting(SettingsStore(m_places.suiteSettings),
                                             QStringLiteral("Logbook"), m_logbookPath);
    if (!configured.isEmpty())
        m_logbookPath = configured;
    m_bandPlan = utilities::DatabaseFile(root, QStringLiteral("BandPlan.db"));
    // Compact and Repair writes its copy here, and the clean-up below looks for leftovers at the
    // same path.
    m_compactedCopy = utilities::DatabaseFile(root, QStringLiteral("logtemp.db"));
    // A new path starts a fresh log, so lines about one logbook are not read as being about the
    // next. The signal comes for typing and for setText, but not when the text stays the same.
    connect(m_path, &QLineEdit::textChanged, this, [this] {
        m_status->clear();
        AddStatusLine(QStringLiteral("Welcome!"));
    });
    setPathBox(m_logbookPath);
    // A compaction that was cut short leaves its whole copy of the logbook,
    // its journal and the copy staged beside the logbook. Said after the
    // greeting, which clears the lines before it.
    for (const QString &path : RemoveCompactionLeftovers(m_compactedCopy, m_logbookPath))
        AddStatusLine(QStringLiteral("Removed what an interrupted compaction left: ") + path);
    setWindowTitle(QStringLiteral("Velorin Logbook Maintenance Utility ") +
                   QStringLiteral(VELORIN_VERSION_TEXT));

    connect(m_browse, &QPushButton::clicked, this, &vlmuMain::browse);
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(m_status->toPlainText()); });
    connect(m_clear, &QPushButton::clicked, m_status, &QPlainTextEdit::clear);
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
    connect(compact, &QPushButton::clicked, this, &vlmuMain::compactAndRepair);
    connect(index, &QPushButton::clicked, this, &vlmuMain::repairIndex);
    connect(records, &QPushButton::clicked, this, &vlmuMain::repairRecords);
    connect(time, &QPushButton::clicked, this, &vlmuMain::correctTime);
    connect(county, &QPushButton::clicked, this, &vlmuMain::repairCounty);
    connect(wpx, &QPushButton::clicked, this, &vlmuMain::repairWpx);
    connect(special, &QPushButton::clicked, this, &vlmuMain::checkSpecialCalls);
    connect(m_start, &QPushButton::clicked, this, &vlmuMain::startUpload);
    connect(m_cancel, &QPushButton::clicked, this, &vlmuMain::cancelUpload);
    // At 40 the bar shows 40 and Cancel is enabled. At 100 there is nothing left to cancel and the
    // bar goes back to 0; success or failure is told by finished.
    connect(m_upload, &BackupUpload::progress, this, [this](int percent) {
        if (percent >= 100) {
            m_cancel->setEnabled(false);
            m_progress->setValue(0);
        } else {
            m_progress->setValue(percent);
            m_cancel->setEnabled(true);
        }
    });
    // Ends the upload that startUpload began: logs the exchange, then the result, and gives back
    // the Start button and the pointer. An empty `error` means success.
    connect(m_upload, &BackupUpload::finished, this,
            [this](const QString &exchange, const QString &error) {
                // Blank lines are dropped, and trimmed() takes off a carriage return left by the
                // split at the line feed.
                for (const QString &line : exchange.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    AddStatusLine(QStringLiteral("FTP ") + line.trimmed());
                AddStatusLine(error.isEmpty() ? QStringLiteral("FTP: upload complete.")
                                              : QStringLiteral("FTP: upload failed: ") + error);
                m_cancel->setEnabled(false);
                m_progress->setValue(0);
                // A repair may have been started during the transfer; Start then stays off until
                // setBusy(false) ends that repair.
                m_start->setEnabled(!m_busy);
                // Pairs with the setOverrideCursor made just before the upload starts. Qt stacks
                // override cursors, so a missing call would leave the pointer busy.
                QApplication::restoreOverrideCursor();
                // The dated archive stays in the data root as the backup
                // the upload was made of, whatever the server did with it.
            });
    // Enter on a focused button presses it, as Space does.
    LetReturnPressButtons(this);
}

// The wait also keeps `this` in existence for the worker: the status function of a compaction
// posts its lines to the window. m_worker is null when no thread object is left.
vlmuMain::~vlmuMain()
{
    // A pass still running finishes its transaction before the window goes.
    if (m_worker)
        m_worker->wait();
}

// m_busy covers the WPX look-ups too, which run on a timer with no worker to wait for.
void vlmuMain::closeEvent(QCloseEvent *event)
{
    if (m_busy)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

bool vlmuMain::isBusy() const
{
    return m_busy;
}

// Calls must come in pairs, true then false, because each true pushes an override cursor and each
// false pops one. It touches widgets, so it belongs on the window thread.
void vlmuMain::setBusy(bool busy)
{
    m_busy = busy;
    m_repairGroup->setEnabled(!busy);
    // Nothing else runs meanwhile: a path or a log changed under a pass
    // would show its lines under another logbook's greeting, and a window
    // gone while its compaction still ends invites Velorin to open the
    // logbook about to be replaced.
    for (QWidget *w : std::initializer_list<QWidget *>{m_path, m_browse, m_clear, m_ok})
        w->setEnabled(!busy);
    // An upload cannot start meanwhile: its button says so rather than
    // taking a press that does nothing.
    m_start->setEnabled(!busy && !m_upload->isRunning());
    // The pass runs beside the window, which keeps answering: the pointer
    // says busy, the status log says how far it got.
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Sets the window busy itself, so a caller must not still hold it busy. `work` should capture
// copies of its inputs, because the window thread goes on using the members while it runs.
void vlmuMain::runInBackground(std::function<Outcome()> work)
{
    setBusy(true);
    // Filled by the worker and read by the finished handler after the work has returned, so no
    // lock is needed.
    auto outcome = std::make_shared<Outcome>();
    QThread *worker = QThread::create([work, outcome] { *outcome = work(); });
    // A QPointer turns null once deleteLater has removed the thread, so the destructor does not
    // wait on a deleted object.
    m_worker = worker;
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With `this` as its context the handler runs on the window thread, where widgets may be
    // touched, and is dropped if the window is gone.
    connect(worker, &QThread::finished, this, [this, outcome] {
        // Released before the boxes, which hold up this handler until they are answered; the busy
        // pointer and the disabled buttons would otherwise last as long.
        setBusy(false);
        addLines(outcome->lines);
        for (const QString &m : outcome->messages)
            showMessage(m, kVelorin);
        for (const QString &m : outcome->repairErrors)
            showMessage(m, MaintenanceTitle());
    });
    worker->start();
}

QString vlmuMain::statusText() const
{
    return m_status->toPlainText();
}

bool vlmuMain::isUploading() const
{
    return m_upload->isRunning();
}

// Scrolls to the end so that the newest line is in view even if the operator had scrolled back.
// Workers must reach it through a queued call, since it touches widgets.
void vlmuMain::AddStatusLine(const QString &text)
{
    m_status->appendPlainText(text);
    m_status->verticalScrollBar()->setValue(m_status->verticalScrollBar()->maximum());
}

void vlmuMain::addLines(const QStringList &lines)
{
    for (const QString &line : lines)
        AddStatusLine(line);
}

void vlmuMain::setPathBox(const QString &path)
{
    m_path->setText(path);
}

// With `fromBox` the typed text becomes m_logbookPath, and stays so even when it proves invalid.
// Without it the path last stored is checked, whether it came from start-up, browse, an upload or
// an earlier pass that read the box.
bool vlmuMain::takeValidPath(bool fromBox)
{
    if (fromBox)
        m_logbookPath = m_path->text();
    if (IsValidLogbook(m_logbookPath))
        return true;
    showMessage(QStringLiteral("Not a valid log file."), kVelorin);
    return false;
}

void vlmuMain::compactAndRepair()
{
    if (!takeValidPath(true))
        return;
    // Replacing the file under a running Velorin would lose what it logs next.
    if (utilities::SuiteIsRunning(m_places.dataRoot)) {
        showMessage(QStringLiteral("Please exit Velorin before using this program"), kVelorin);
        return;
    }
    const QString logbook = m_logbookPath;
    const QString work = m_compactedCopy;
    // Each step's line shows as the pass reaches it, not all at its end.
    const auto status = [this](const QString &line) {
        // This is called on the worker, so the line is queued to the window thread. Lines arrive
        // in the order sent and ahead of the finished handler, which is queued later from the same
        // thread.
        QMetaObject::invokeMethod(
            this, [this, line] { AddStatusLine(line); }, Qt::QueuedConnection);
    };
    runInBackground([logbook, work, status] {
        const CompactionReport report = CompactAndRepair(logbook, work, status);
        // The first list stays empty because the lines were already shown through `status`.
        return Outcome{{}, report.messages, report.repairErrors};
    });
}

void vlmuMain::repairIndex()
{
    if (!takeValidPath(true))
        return;
    AddStatusLine(QStringLiteral("Checking logbook indexes"));
    const QString logbook = m_logbookPath;
    runInBackground([logbook] {
        const IndexCheck check = CheckIndexes(logbook);
        // "Done" closes the list in both cases; a failure comes as a line, not as a box.
        return Outcome{{check.error.isEmpty()
                            ? check.statusLine
                            : QStringLiteral("Indexes could not be added: ") + check.error,
                        QStringLiteral("Done")},
                       {}};
    });
}

void vlmuMain::repairRecords()
{
    if (!takeValidPath(true))
        return;
    const QString logbook = m_logbookPath;
    runInBackground([logbook] { return Outcome{RepairRecords(logbook).lines, {}}; });
}

// Asks for the offset, then for a confirmation, and checks the logbook last. For "-01:30" the
// question is about subtracting 01:30; after a yes, ShiftLogTimes gets the text with its sign and
// moves the times by -90 minutes.
void vlmuMain::correctTime()
{
    const std::optional<QString> answer =
        askText(QStringLiteral("Enter time offset as hh:ss or -hh:ss"),
                QStringLiteral("Correct Time"), QStringLiteral("00:00"));
    // A cancelled box becomes an empty answer, which ends in the line that nothing was applied.
    const TimeQuestion q = CorrectTimeQuestion(answer.value_or(QString()));
    if (!q.statusLine.isEmpty()) {
        AddStatusLine(q.statusLine);
        return;
    }
    if (!ask(q.question, kVelorin)) {
        AddStatusLine(QStringLiteral("No time corrections applied."));
        return;
    }
    if (!takeValidPath(false))
        return;
    const QString logbook = m_logbookPath;
    // Has a value here, since a cancelled box has already returned with its status line.
    const QString offset = *answer;
    runInBackground([logbook, offset] {
        return Outcome{ShiftLogTimes(logbook, offset).lines, {}};
    });
}

void vlmuMain::repairCounty()
{
    if (!takeValidPath(false))
        return;
    const QString logbook = m_logbookPath;
    runInBackground([logbook] { return Outcome{RepairCountyInfo(logbook).lines, {}}; });
}

// First half of the WPX pass: reads the rows and starts the timer. The look-ups happen in
// wpxSlice, and nothing is written until the last row has been looked up.
void vlmuMain::repairWpx()
{
    const QString title = QStringLiteral("Velorin Maintenance");
    if (!ask(QStringLiteral("Have you backed up your log?"), title)) {
        showMessage(QStringLiteral("WPX repair cancelled."), title);
        return;
    }
    if (!takeValidPath(false))
        return;
    QString error;
    // A failed read ends the pass before the window turns busy, so there is no state to give back.
    std::optional<QList<WpxRow>> rows = ReadWpxRows(m_logbookPath, &error);
    if (!rows) {
        AddStatusLine(QStringLiteral("Error: ") + error);
        return;
    }
    AddStatusLine(QStringLiteral("Starting WPX Prefix fixes"));
    // Kept apart from m_logbookPath so that the changes go to the file the row ids were read from.
    m_wpxLogbook = m_logbookPath;
    m_wpxRows = std::move(*rows);
    m_wpxChanges.clear();
    // The pass state is reset before the timer starts, since the first tick reads it.
    m_wpxNext = 0;
    setBusy(true);
    m_wpxTimer->start();
}

// Works on the band-plan database, so it checks no logbook path.
void vlmuMain::checkSpecialCalls()
{
    const QString title = QStringLiteral("Velorin Maintenance");
    if (!ask(QStringLiteral("Have you backed up your log?"), title)) {
        showMessage(QStringLiteral("DXCC Number repair cancelled."), title);
        return;
    }
    m_status->clear();
    const QString bandPlan = m_bandPlan;
    runInBackground([bandPlan] {
        const PassResult result = MarkSpecialCalls(bandPlan);
        // A pass that stopped before its first line has only `error` to show; a later failure has
        // put its error among the lines.
        return Outcome{result.lines.isEmpty() ? QStringList{result.error} : result.lines, {}};
    });
}

// One timer tick of the WPX pass. With 450 rows the ticks end at 200, 400 and 450; the third stops
// the timer and passes the collected changes to a worker. With no rows the first tick does that at
// once.
void vlmuMain::wpxSlice()
{
    // A slice of look-ups per tick keeps the window answering on a long log.
    constexpr qsizetype kSlice = 200;
    const qsizetype end = qMin(m_wpxNext + kSlice, m_wpxRows.size());
    for (; m_wpxNext < end; ++m_wpxNext) {
        const WpxRow &row = m_wpxRows[m_wpxNext];
        const QString w = wpxOf(row.call);
        if (const auto line = WpxCorrection(row, w, int(m_wpxChanges.size()))) {
            AddStatusLine(*line);
            // The row id and the new prefix are enough for the write; a row whose prefix already
            // matches adds nothing.
            m_wpxChanges.append({row.rowid, w});
        }
    }
    if (m_wpxNext < m_wpxRows.size())
        return;
    m_wpxTimer->stop();
    // runInBackground sets the window busy again right away. Without this release the cursor would
    // be pushed twice and popped once.
    setBusy(false);
    const QString logbook = m_wpxLogbook;
    // Takes the changes out and leaves the member empty for the next run, so the worker has a list
    // of its own.
    const QList<WpxChange> changes = std::exchange(m_wpxChanges, {});
    m_wpxRows.clear();
    runInBackground([logbook, changes] {
        return Outcome{WriteWpxPrefixes(logbook, changes).lines, {}};
    });
}

// Builds the control at the first look-up and keeps it for later ones. The look-ups come from
// wpxSlice on the window thread, so its creation needs no lock.
QString vlmuMain::defaultWpx(const QString &call)
{
    if (!m_pellum) {
        calldata::PellumEnvironment environment = calldata::PellumEnvironment::fromSystem();
        // The window's own data root replaces the folder found from the system, so the look-ups
        // use the same places as the rest of the window.
        environment.dataFolder = m_places.dataRoot;
        m_pellum = std::make_unique<calldata::PellumControl>(environment);
    }
    return m_pellum->GetPrefixWPX(call).toString();
}

// A cancelled choice, or the path already in use, changes nothing and keeps the status lines.
void vlmuMain::browse()
{
    const QString name = chooseLogbook(utilities::DatabaseFolder(m_places.dataRoot));
    if (name.isEmpty() || name == m_logbookPath)
        return;
    m_logbookPath = name;
    setPathBox(name);
}

// Runs in two stages: a worker packs the logbook into a ZIP while the window is busy, then
// m_upload sends it with the window free for repairs. If packing fails, nothing is sent.
void vlmuMain::startUpload()
{
    if (m_upload->isRunning() || m_busy)
        return;
    UploadSettings settings = UploadSettings::load(m_places.uploadSettings);
    if (settings.server.isEmpty()) {
        AddStatusLine(QStringLiteral("No FTP server is set for the upload."));
        // The server is tested again because a replaced askUploadSettings may return true and
        // leave it empty.
        if (!askUploadSettings(settings) || settings.server.isEmpty())
            return;
        // A failed save does not stop this upload, which goes on with the values just entered.
        if (!settings.save(m_places.uploadSettings))
            AddStatusLine(QStringLiteral("The upload settings could not be saved."));
    }
    m_progress->setValue(0);
    const QString call =
        StoredSetting(SettingsStore(m_places.suiteSettings), QStringLiteral("MyCall"));
    m_logbookPath = m_path->text();
    const QString name = BackupArchiveFileName(call, QDateTime::currentDateTime());
    const QString archive = m_places.dataRoot + QLatin1Char('/') + name;
    // A large logbook takes a while to pack: off the window thread.
    const QString logbook = m_logbookPath;
    // Shared so that it outlives this function; still empty after packing means success.
    auto error = std::make_shared<QString>();
    m_start->setEnabled(false);
    setBusy(true);
    QThread *worker =
        QThread::create([archive, logbook, error] { *error = BackUpLogToZip(archive, logbook); });
    m_worker = worker;
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // `settings` is captured by value because the local one is gone by the time packing ends.
    connect(worker, &QThread::finished, this, [this, error, archive, name, settings] {
        setBusy(false);
        if (!error->isEmpty()) {
            m_start->setEnabled(true);
            showMessage(QStringLiteral("Error creating ZIP file.\n\n") + *error, kVelorin);
            return;
        }
        AddStatusLine(QStringLiteral("Prepared ") + name + QStringLiteral(" for upload."));
        // setBusy(false) has just enabled Start, as no upload runs yet; it is taken back until the
        // finished handler gives it out again.
        m_start->setEnabled(false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_upload->start(settings, archive, name);
    });
    worker->start();
}

// Leaves the Start button and the pointer alone, as the finished handler gives those back.
void vlmuMain::cancelUpload()
{
    m_upload->cancel();
    m_cancel->setEnabled(false);
    m_progress->setValue(0);
}

} // namespace velorin::maintenance
