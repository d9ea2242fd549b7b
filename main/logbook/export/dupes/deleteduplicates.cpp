/*
 * Runs one duplicate check as a chain of steps in a fixed dialog: startClicked starts a worker
 * thread, checkFound takes its result back in the window thread, deleteStage asks and deletes, and
 * closeCheck writes the report. Message boxes answer through callbacks, so the steps share their
 * state in members: m_worker tells whether a search is running, m_search holds its result and
 * m_report collects the lines to write. A stop is only a flag that checkFound looks at.
 * checkReturned ends a check and starts a queued one.
 */
#include "main/logbook/export/dupes/deleteduplicates.h"

#include "main/core/contactchanges.h"
#include "main/core/conversions.h"
#include "main/core/globals.h"
#include "main/logbook/export/asyncask.h"

#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/windowhelpers.h"
#include "platform/privatefile.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace velorin {

// Input and result of one search, shared by the dialog and its worker. The dialog fills logbook,
// logName and lastToFirst before the thread starts and reads the rest only after it has finished,
// so no lock is needed. When ok is false, failure tells why and outcome stays empty.
struct DupeSearch
{
    QString logbook, logName;
    bool lastToFirst = false;
    bool ok = false;
    DupeReadFailure failure;
    qint32 tested = 0;
    DupeOutcome outcome;
};

namespace {

QString Now()
{
    return GeneralDateTimeText(QDateTime::currentDateTime());
}

// A line of the Statistics frame as wide as the widest text it shows during
// a check, so a later text is never cut at the opening size.
void ReserveWidth(QLabel *label, const QStringList &texts)
{
    int width = 0;
    for (const QString &text : texts)
        width = std::max(width, label->fontMetrics().horizontalAdvance(text));
    label->setMinimumWidth(width);
}

} // namespace

vlDupes::vlDupes(Globals &g, QWidget *parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("vlDupes"));
    setWindowTitle(QStringLiteral("Delete Duplicate Log Records - ") + m_g.Log.logName());
    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *Frame2 = NamedChild<QGroupBox>("Frame2", "Checking", this);
    auto *checking = new QVBoxLayout(Frame2);
    Option1 = NamedChild<QRadioButton>("Option1", "First to Last", Frame2);
    Option2 = NamedChild<QRadioButton>("Option2", "Last to First", Frame2);
    Check1 = NamedChild<QCheckBox>("Check1", "Report Only", Frame2);
    checking->addWidget(Option1);
    checking->addWidget(Option2);
    checking->addWidget(Check1);
    left->addWidget(Frame2);
    auto *Frame1 = NamedChild<QGroupBox>("Frame1", "Statistics", this);
    auto *stats = new QGridLayout(Frame1);
    const auto label = [Frame1](const char *name, const char *text) {
        return NamedChild<QLabel>(name, text, Frame1);
    };
    stats->addWidget(label("Label1", "Testing:"), 0, 0);
    stats->addWidget(Label3 = label("Label3", "1"), 0, 1);
    stats->addWidget(label("Label2", "Duplicates:"), 1, 0);
    stats->addWidget(Label4 = label("Label4", "0"), 1, 1);
    stats->addWidget(Label5 = label("Label5", "Done"), 2, 0, 1, 2);
    ProgressBar1 = NamedChild<QProgressBar>("ProgressBar1", Frame1);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    stats->addWidget(ProgressBar1, 3, 0, 1, 2);
    left->addWidget(Frame1);
    top->addLayout(left);
    auto *buttons = new QVBoxLayout;
    Button2 = NamedChild<QPushButton>("Button2", "Start", this);
    Button3 = NamedChild<QPushButton>("Button3", "Cancel", this);
    Button1 = NamedChild<QPushButton>("Button1", "View Report", this);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);
    buttons->addStretch();
    top->addLayout(buttons);
    // The window has no default button: Return on an option or the check
    // box starts no check (and no deletion); a focused button takes it.
    for (QPushButton *button : {Button1, Button2, Button3})
        button->setAutoDefault(false);
    LetReturnPressButtons(this);
    // The counters run to 32 bits.
    const QString widestCount = QString::number(std::numeric_limits<qint32>::max());
    ReserveWidth(Label3, {widestCount});
    ReserveWidth(Label4, {widestCount});
    ReserveWidth(Label5, {QStringLiteral("Checking log, preparing report..."),
                          QStringLiteral("Deleting records..."), QStringLiteral("Done")});
    // A fixed window, 370 by 195 at 96 dpi or what its lines need in the
    // font in use.
    setFixedSize(QSize(370, 195).expandedTo(minimumSizeHint()));

    Option1->setChecked(true);
    Button3->setEnabled(false);
    Button1->setEnabled(QFileInfo::exists(reportPath()));
    connect(Button2, &QPushButton::clicked, this, &vlDupes::startClicked);
    connect(Button3, &QPushButton::clicked, this, &vlDupes::cancelClicked);
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (viewFile)
            viewFile(reportPath());
        else if (!ShellOpenFile(reportPath()))
            ask(QStringLiteral("No program to show the report was found."), QMessageBox::Warning,
                QMessageBox::Ok, [](int) {});
    });
}

vlDupes::~vlDupes()
{
    if (m_worker) {
        // The search only reads; it ends on its own and lets go of its thread.
        m_worker->disconnect(this);
        QObject::connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
        // A child would be destroyed along with the dialog, and destroying a QThread that is still
        // running aborts the program. The search object can outlive the dialog too, because the
        // thread's function holds its own shared pointer.
        m_worker->setParent(nullptr);
    }
}

QString vlDupes::reportPath() const
{
    return m_g.DataPath + QStringLiteral("/Logs/vldupes.txt");
}

// The rest of a check travels in `then`, since the answer may come after this call has returned;
// callers do nothing more after asking.
void vlDupes::ask(const QString &text, int icon, int buttons, std::function<void(int)> then)
{
    AskAsync(this, messageBox, text, icon, buttons, std::move(then));
}

void vlDupes::startClicked()
{
    // Start can be clicked while a stopped search is still reading. The click is only remembered,
    // and checkReturned starts the new check; if the running check was not stopped, nothing is
    // queued.
    if (m_worker) {
        m_startAfterStop = bStopCheck;
        Button2->setEnabled(!m_startAfterStop);
        return;
    }
    // Cleared only past the test above: a stopped search still needs the flag set when checkFound
    // picks it up, otherwise it would go on to report and delete.
    bStopCheck = false;
    Label5->clear();
    Label3->setText(QStringLiteral("1"));
    Label4->setText(QStringLiteral("0"));
    ProgressBar1->setValue(0);
    Button2->setEnabled(false);
    Button1->setEnabled(false);
    Button3->setEnabled(true);
    // Read once here, so changing the box during the search does not alter whether this check
    // deletes.
    m_reportOnly = Check1->isChecked();
    const auto run = [this] {
        m_report = {QStringLiteral("Duplication check started ") + Now(),
                    QStringLiteral("Checking log ") + m_g.Log.logName(),
                    m_reportOnly
                        ? QStringLiteral("Creating report, no record deletion.")
                        : QStringLiteral("Creating report and deleting duplicate log entries."),
                    Option2->isChecked() ? QStringLiteral("Starting with newest record.")
                                         : QStringLiteral("Starting with oldest record."),
                    QStringLiteral("The following log entries are candidates for being deleted:")};
        Label5->setText(QStringLiteral("Checking log, preparing report..."));
        m_search = std::make_shared<DupeSearch>();
        m_search->logbook = m_g.Log.path();
        m_search->logName = m_g.Log.logName();
        m_search->lastToFirst = Option2->isChecked();
        // The thread's function captures this copy and not the dialog, so it touches neither
        // widgets nor m_g and can finish after the dialog is gone.
        std::shared_ptr<DupeSearch> search = m_search;
        m_worker = QThread::create([search] {
            std::vector<DupeRow> rows;
            search->ok = LoadDupeRows(search->logbook, search->logName, &rows, &search->failure);
            // Counted before the move below takes the contents of rows.
            search->tested = qint32(rows.size());
            if (search->ok)
                search->outcome = FindDuplicates(std::move(rows), search->lastToFirst);
        });
        m_worker->setParent(this);
        // The dialog is the receiver, so checkFound runs in the window thread although the signal
        // comes from the worker. Connecting before start() means an early finish is not missed.
        connect(m_worker, &QThread::finished, this, &vlDupes::checkFound);
        m_worker->start();
    };
    if (m_reportOnly) {
        ask(QStringLiteral("A report will be created without deleting duplicate records."),
            QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, [this, run](int a) {
                if (a == QMessageBox::Ok) {
                    run();
                    return;
                }
                // Declining puts the buttons back by hand: no thread was started, no report is
                // written and checkEnded is not emitted.
                Button2->setEnabled(true);
                Button3->setEnabled(false);
                Button1->setEnabled(QFileInfo::exists(reportPath()));
            });
        return;
    }
    run();
}

void vlDupes::cancelClicked()
{
    // The worker is not interrupted. It reads and compares to its end, and checkFound then drops
    // the result because of this flag.
    bStopCheck = true;
    Button2->setEnabled(true);
    Button3->setEnabled(false);
    // The label's text doubles as state: "Done" without a worker means no check is under way, so
    // the window closes. The worker test matters because a stop writes "Done" while the search may
    // still be reading.
    if (Label5->text() == QLatin1String("Done") && !m_worker) {
        close();
        return;
    }
    Label5->setText(QStringLiteral("Done"));
}

void vlDupes::checkFound()
{
    // Cleared before anything else, since isChecking and startClicked take a non-null m_worker for
    // a running search; a queued start would otherwise be queued again. The object is freed later
    // because its own signal led here.
    m_worker->deleteLater();
    m_worker = nullptr;
    const DupeSearch &s = *m_search;
    if (!s.ok) {
        // The check ends here: the report keeps its opening lines and no
        // status text says the log is being checked or is done.
        writeReport();
        if (!bStopCheck)
            Label5->clear();
        // LoadDupeRows leaves the number empty when the logbook does not open, which selects the
        // short text; a failed query passes on the driver's error code.
        const QString text =
            s.failure.number.isEmpty()
                ? QStringLiteral("Velorin can't proceed: ") + s.failure.text
                : QStringLiteral("Velorin can't proceed because of error number ") +
                      s.failure.number + QStringLiteral(" (") + s.failure.text +
                      QStringLiteral(").");
        // Goes to checkReturned and not closeCheck, so a failed read gets no end line and no
        // message that processing is finished.
        ask(text, QMessageBox::Warning, QMessageBox::Ok, [this](int) { checkReturned(); });
        return;
    }
    m_report << QString();
    // Tested before any candidate reaches the report or deleteStage: a stopped check lists nothing
    // and deletes nothing, even though the search ran to its end.
    if (bStopCheck) {
        m_report << QString() << QStringLiteral("User stopped duplication checking.");
        closeCheck();
        return;
    }
    Label3->setText(QString::number(s.tested));
    Label4->setText(QString::number(s.outcome.candidates.size()));
    if (s.tested == 0) {
        m_report << QStringLiteral("No records found to check.");
        ask(QStringLiteral("No records have been found in this log."), QMessageBox::Information,
            QMessageBox::Ok, [this](int) { closeCheck(); });
        return;
    }
    for (const DupeCandidate &c : s.outcome.candidates)
        m_report << c.reportLine;
    ProgressBar1->setValue(100);
    deleteStage();
}

// Ends the check at once when there is nothing to ask, otherwise deletes only on OK. m_search
// stays in place until the next search is set up, so the candidates are still there when the
// answer comes.
void vlDupes::deleteStage()
{
    const std::vector<DupeCandidate> &candidates = m_search->outcome.candidates;
    if (m_reportOnly || candidates.empty()) {
        if (!m_reportOnly)
            Label5->setText(QStringLiteral("Deleting records..."));
        closeCheck();
        return;
    }
    Label5->setText(QStringLiteral("Deleting records..."));
    ask(QStringLiteral("Are you sure you want to delete ") + QString::number(candidates.size()) +
            QStringLiteral(" duplicate records?"),
        QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, [this](int answer) {
            if (answer != QMessageBox::Ok) {
                // Declining still closes the check, so the report lists the candidates although
                // they all stay in the log.
                closeCheck();
                return;
            }
            QString error;
            if (!DeleteDuplicates(m_g.Log.path(), m_search->outcome.candidates, &error)) {
                m_report << QString() << QStringLiteral("No record was deleted: ") + error;
                ask(QStringLiteral("The duplicate records could not be deleted: ") + error +
                        QStringLiteral("\n\nThe log is as it was."),
                    QMessageBox::Warning, QMessageBox::Ok, [this](int) { closeCheck(); });
                return;
            }
            ContactsWritten(m_g.Log);
            closeCheck();
        });
}

bool vlDupes::writeReport()
{
    QDir().mkpath(QFileInfo(reportPath()).absolutePath());
    velorin::platform::PrivateSaveFile file(reportPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(m_report.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    return file.commit();
}

// Common end of a check whose read succeeded, whether it was stopped, refused or carried out. The
// end line must be added before writeReport, and a report that cannot be written changes only the
// message: deleted records stay deleted.
void vlDupes::closeCheck()
{
    m_report << QString() << QStringLiteral("Duplication check ended ") + Now();
    const bool written = writeReport();
    Label5->setText(QStringLiteral("Done"));
    Button3->setEnabled(false);
    const QString text = written
                             ? QStringLiteral("Duplication processing is finished.")
                             : QStringLiteral("Duplication processing is finished. The report ") +
                                   reportPath() + QStringLiteral(" could not be written.");
    ask(text, QMessageBox::Information, QMessageBox::Ok, [this](int) { checkReturned(); });
}

void vlDupes::checkReturned()
{
    Button3->setEnabled(false);
    Button2->setEnabled(true);
    Button1->setEnabled(QFileInfo::exists(reportPath()));
    emit checkEnded();
    // The request is cleared before it is served; left set, it would start another check each time
    // one ended.
    if (std::exchange(m_startAfterStop, false))
        startClicked();
}

} // namespace velorin
