#include "main/logbook/import/importwindow.h"

#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/typedlist.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/import/adifimport.h"
#include "main/logbook/import/checklog.h"
#include "main/logbook/import/importdb.h"
#include "main/logbook/import/lotwdownloadwindow.h"
#include "main/logbook/import/lotwimport.h"
#include "main/logbook/import/messagebox.h"
#include "main/logbook/import/scpimport.h"
#include "main/logbook/import/trximport.h"
#include "main/logbook/logbookschema.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace velorin {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// In the logbook's text order, letter case ignored as in its comparisons.
QStringList LogNames(const QString &logbookPath)
{
    QStringList out;
    ForEachRow(logbookPath,
               QStringLiteral("SELECT DISTINCT log_name FROM LogList "
                              "ORDER BY log_name COLLATE NOCASE, log_name"),
               {}, [&](const QSqlQuery &q) { out << q.value(0).toString(); });
    return out;
}

// A refused file warns; a LoTW import that failed is told without an icon.
int LotwMessageIcon(const QString &message)
{
    return IsLotwImportError(message) ? QMessageBox::NoIcon : QMessageBox::Warning;
}

} // namespace

Form26::Form26(Globals &g, ImportEntitySource &entities, QWidget *parent)
    : QDialog(parent), m_g(g), m_entities(entities)
{
    setObjectName(QStringLiteral("Form26"));
    setWindowTitle(QStringLiteral("Import"));
    auto *layout = new QGridLayout(this);
    auto *Label3 = NamedChild<QLabel>("Label3", "&Format", this);
    List1 = NamedChild<QListWidget>("List1", this);
    List1->addItems({QStringLiteral("LoTW (Download Now)"),
                     QStringLiteral("LoTW (Previously Downloaded)"), QStringLiteral("ADIF"),
                     QStringLiteral("TRX Manager"), QStringLiteral("SCP Master")});
    Label3->setBuddy(List1);
    auto *Label1 = NamedChild<QLabel>("Label1", "&Import From", this);
    Text1 = NamedChild<QLineEdit>("Text1", this);
    Label1->setBuddy(Text1);
    Command1 = NamedChild<QPushButton>("Command1", this);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command1->setEnabled(false);
    auto *Label2 = NamedChild<QLabel>("Label2", "&Add to Logbook", this);
    Combo1 = NamedChild<QComboBox>("Combo1", this);
    Combo1->setEditable(true);
    KeepTypedText(Combo1);
    // The log named here is the one its contacts are stored in.
    Combo1->lineEdit()->setMaxLength(MaxLogNameLength);
    Label2->setBuddy(Combo1);
    Command2 = NamedChild<QPushButton>("Command2", "Import", this);
    Command2->setEnabled(false);
    Command3 = NamedChild<QPushButton>("Command3", "Cancel", this);
    Command3->setEnabled(false);
    Command4 = NamedChild<QPushButton>("Command4", "Close", this);
    ProgressBar1 = NamedChild<QProgressBar>("ProgressBar1", this);
    ProgressBar1->setValue(0);
    layout->addWidget(Label3, 0, 0);
    layout->addWidget(List1, 1, 0, 4, 1);
    layout->addWidget(Label1, 0, 1);
    layout->addWidget(Text1, 1, 1);
    layout->addWidget(Command1, 1, 2);
    layout->addWidget(Label2, 2, 1);
    layout->addWidget(Combo1, 3, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addWidget(Command4);
    layout->addLayout(buttons, 4, 1, 1, 2);
    layout->addWidget(ProgressBar1, 5, 0, 1, 3);

    ShowTextAsToolTip(Text1, QStringLiteral("Name of log to import"));
    ShowToolTips(g.DisplayToolTips, {{List1, "List of available import formats"},
                                     {Command1, "Browse for desired file"},
                                     {Command2, "Start import"},
                                     {Combo1, "Add imported log to this log"},
                                     {ProgressBar1, "Import progress"}});
    m_logNameAtLoad = g.Log.logName();
    const QStringList names = LogNames(g.Log.path());
    Combo1->addItems(names);
    Combo1->setCurrentIndex(qMax(0, names.indexOf(g.Log.logName())));
    if (const std::optional<QslDefaults> qsl = StyleQslDefaults(g.Log.path(), g.Log.style())) {
        g.Log.setQslDefaults(qsl->sent, qsl->received);
    }
    QFile::remove(g.DataPath + QStringLiteral("/Logs/LoTW_DL_Session.txt"));

    // The window's own messages and file dialog are steps of it: coming back
    // from one is no activation, and a log name typed before it stays.
    auto *watch = new ActivationWatch(this);
    watch->setModalDialogsLeave(false);
    connect(watch, &ActivationWatch::activated, this, [this] {
        if (!isImporting())
            showCurrentLog();
    });

    m_slice = new QTimer(this);
    m_slice->setSingleShot(true);
    m_slice->setInterval(0);
    connect(m_slice, &QTimer::timeout, this, &Form26::runSlices);
    // A format is chosen by selecting it (left click or arrow keys); the row
    // the list marks current when it takes the focus chooses nothing.
    LeftButtonSelectsOnly(List1);
    connect(List1, &QListWidget::itemSelectionChanged, this, &Form26::formatClicked);
    connect(Command1, &QPushButton::clicked, this, &Form26::browse);
    connect(Text1, &QLineEdit::textChanged, this, &Form26::fileTextChanged);
    connect(Command2, &QPushButton::clicked, this, &Form26::startImport);
    connect(Command3, &QPushButton::clicked, this, &Form26::cancelImport);
    connect(Command4, &QPushButton::clicked, this, &QDialog::close);
    // The window has no default button: Enter in the file box or the log box
    // neither browses nor starts an import; a focused button takes it.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    LetReturnPressButtons(this);

    messageBox = VelorinMessageBox(this);
    conversionDone = TitledMessageBox(this, QStringLiteral("Conversion Done"));
    openTrxLog = OpenTrxManagerLog;
    openFileDialog = [this](const QString &title, const QString &folder, const QString &filter) {
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };
}

Form26::~Form26()
{
    // A reading worker stops at its next check; its result goes nowhere.
    if (m_reading)
        m_reading->cancel();
}

void Form26::restoreChoice(const ImportChoice &kept)
{
    sImportType = kept.importType;
    sImportFileName = kept.importFileName;
}

int Form26::ask(const QString &text, int icon, int buttons)
{
    return messageBox ? messageBox(text, icon, buttons) : QMessageBox::Ok;
}

bool Form26::isImporting() const
{
    return m_reading || (m_run && (m_run->status() == ImportRun::Status::Running ||
                                   m_run->status() == ImportRun::Status::Storing));
}

QString Form26::targetLog() const
{
    return Combo1->currentText().trimmed();
}

void Form26::showCurrentLog()
{
    Combo1->setEditText(m_g.Log.logName());
}

void Form26::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    showCurrentLog();
}

void Form26::formatClicked()
{
    const QList<QListWidgetItem *> chosen = List1->selectedItems();
    if (chosen.isEmpty())
        return;
    const QString text = chosen.first()->text().toLower();
    if (text == QLatin1String("lotw (download now)")) {
        sImportType = QStringLiteral("lod");
        Command1->setEnabled(false);
        Command2->setEnabled(!isImporting());
        return;
    }
    sImportType = text.left(3);
    Command1->setEnabled(true);
    Command2->setEnabled(!Text1->text().isEmpty() && !isImporting());
}

void Form26::browse()
{
    const QString text = List1->currentItem() ? List1->currentItem()->text().toLower() : QString();
    QString filter;
    const QString folder = m_g.DataPath + QStringLiteral("/adif");
    if (text.startsWith(QLatin1String("lotw"))) {
        filter = QStringLiteral("LoTW (*.adi)");
        sImportType = text == QLatin1String("lotw (download now)") ? QStringLiteral("lod")
                                                                   : QStringLiteral("lot");
    } else if (text == QLatin1String("adif")) {
        filter = QStringLiteral("ADIF (*.adi *.adif *.ADI *.ADIF)");
        sImportType = QStringLiteral("adi");
    } else if (text == QLatin1String("trx manager")) {
        filter = QStringLiteral("TRX Manager (*.mdb *.MDB)");
        sImportType = QStringLiteral("trx");
    } else if (text == QLatin1String("scp master")) {
        filter = QStringLiteral("SCP Master (*.scp *.SCP);;Text (*.txt)");
        sImportType = QStringLiteral("scp");
    } else {
        sImportType.clear();
    }
    const QString chosen =
        openFileDialog ? openFileDialog(QStringLiteral("Import File"), folder, filter) : QString();
    sImportFileName = chosen;
    Text1->setText(chosen);
}

void Form26::fileTextChanged(const QString &text)
{
    Command2->setEnabled(!text.isEmpty() && !isImporting());
    if (!text.contains(QLatin1String("...")))
        sImportFileName = text;
}

void Form26::startImport()
{
    if (isImporting())
        return;
    if (sImportType.isEmpty()) {
        ask(QStringLiteral("Please specify conversion file type."), QMessageBox::Question,
            QMessageBox::Ok);
        List1->setFocus();
    } else if (sImportType == QLatin1String("adi")) {
        startAdif();
    } else if (sImportType == QLatin1String("lot")) {
        startLotw(false);
    } else if (sImportType == QLatin1String("scp")) {
        startScp();
    } else if (sImportType == QLatin1String("trx")) {
        startTrx();
    } else if (sImportType == QLatin1String("lod")) {
        const QString saved = downloadLotw ? downloadLotw() : QString();
        // Back from the download window the window is active again; the
        // window system says so only after the import has read the log box.
        showCurrentLog();
        if (!saved.isEmpty()) {
            sImportFileName = saved;
            startLotw(true);
        }
    }
    // Whatever the importer did, also when it was refused or dropped.
    if (!sImportType.isEmpty())
        m_g.Log.tellLogbookChanged();
    if (!isImporting() && m_editorWanted)
        close();
}

void Form26::startAdif()
{
    m_g.Log.setLogName(targetLog());
    if (ask(QStringLiteral("Velorin will ADD contacts from the selected ADIF file, including any "
                           "duplicates."),
            QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const AdifFileRequest file = AdifImportFile(sImportFileName);
    if (fileNamed(file))
        readFile(file, AfterReading::Adif);
}

// No path to read (a shortened one typed into the box keeps none): the
// operator is asked for one in the file box.
bool Form26::fileNamed(const AdifFileRequest &file)
{
    if (!file.path.isEmpty())
        return true;
    ask(file.noPathMessage, QMessageBox::Warning, QMessageBox::Ok);
    Text1->setFocus();
    return false;
}

// The file of any size is read and counted on a worker; the window shows its
// progress and answers Cancel meanwhile.
void Form26::readFile(const AdifFileRequest &request, AfterReading next)
{
    showProgress(QStringLiteral("Reading ") + sImportFileName);
    auto *watcher = new QFutureWatcher<AdifFileRead>(this);
    m_reading = watcher;
    connect(watcher, &QFutureWatcherBase::progressValueChanged, this, [this](int percent) {
        ProgressBar1->setValue(percent);
        if (m_progress)
            m_progress->setValue(percent);
    });
    // The file box stays open to typing while the file is read.
    const NamedFile named{request.path, Text1->text()};
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, next, named] {
        watcher->deleteLater();
        if (m_reading != watcher) // cancelled
            return;
        m_reading = nullptr;
        fileRead(next, watcher->result(), named);
    });
    watcher->setFuture(QtConcurrent::run([request](QPromise<AdifFileRead> &promise) {
        promise.addResult(ReadAdifFile(request, &promise));
    }));
}

void Form26::fileRead(AfterReading next, AdifFileRead file, const NamedFile &named)
{
    // The questions that follow stand on their own; the import's progress
    // opens anew.
    closeProgress();
    if (next == AfterReading::Adif)
        importAdif(std::move(file), named);
    else
        importLotw(std::move(file), next == AfterReading::DownloadedLotw, named);
}

void Form26::importAdif(AdifFileRead file, const NamedFile &named)
{
    AdifImportOptions o;
    if (file.carriesLogNames)
        o.useFileLogNames =
            ask(QStringLiteral("Log names found.  Do you want to save the imported contacts "
                               "using these log names?"),
                QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    o.logbookPath = m_g.Log.path();
    o.bandPlanPath = m_g.BandPlanDb;
    o.filePath = named.path;
    o.displayPath = named.shown;
    o.targetLog = m_g.Log.logName();
    o.checkLogPath = CheckLogPath(m_g.DataPath);
    o.qslSentDefault = m_g.Log.qslSent();
    o.qslReceivedDefault = m_g.Log.qslReceived();
    auto run = std::make_unique<AdifImport>(o, m_entities);
    QString message;
    if (!run->start(std::move(file), &message)) {
        idle();
        ask(message, QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    m_run = std::move(run);
    beginProgress();
}

void Form26::startLotw(bool downloaded)
{
    // The target log becomes current only once the operator goes on.
    if (ask(QStringLiteral("Velorin will import QSL information from ") + CrLf + sImportFileName +
                QLatin1Char('.'),
            QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    m_g.Log.setLogName(targetLog());
    const AdifFileRequest file = LotwImportFile(sImportFileName);
    if (fileNamed(file))
        readFile(file, downloaded ? AfterReading::DownloadedLotw : AfterReading::Lotw);
}

void Form26::importLotw(AdifFileRead file, bool downloaded, const NamedFile &named)
{
    LotwImportOptions o;
    o.logbookPath = m_g.Log.path();
    o.filePath = named.path;
    o.displayPath = downloaded ? named.path : named.shown;
    o.targetLog = m_g.Log.logName();
    o.checkLogPath = CheckLogPath(m_g.DataPath);
    o.iniPath = LotwIniPath(m_g.DataPath);
    o.downloaded = downloaded;
    auto run = std::make_unique<LotwImport>(o);
    QString message;
    const auto confirm = [this](const QString &text, LotwImport::Asking kind) {
        const int icon =
            kind == LotwImport::Asking::Question ? QMessageBox::Question : QMessageBox::Warning;
        return ask(text, icon, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    if (!run->start(std::move(file), confirm, &message)) {
        idle();
        if (!message.isEmpty())
            ask(message, LotwMessageIcon(message), QMessageBox::Ok);
        return;
    }
    m_run = std::move(run);
    beginProgress();
}

void Form26::startTrx()
{
    m_g.Log.setLogName(targetLog());
    QString message;
    std::unique_ptr<TrxRowSource> rows =
        openTrxLog ? openTrxLog(sImportFileName, &message) : nullptr;
    if (rows) {
        TrxImportOptions o;
        o.logbookPath = m_g.Log.path();
        o.targetLog = m_g.Log.logName();
        auto run = std::make_unique<TrxImport>(o, std::move(rows));
        if (run->start(Text1->text(), &message)) {
            m_run = std::move(run);
            beginProgress();
            return;
        }
    }
    ask(message, QMessageBox::Warning, QMessageBox::Ok);
}

void Form26::startScp()
{
    m_g.Log.setLogName(targetLog());
    if (ask(QStringLiteral("Velorin will ADD calls from the selected SCP file, including any "
                           "duplicates."),
            QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    ScpImportOptions o;
    o.logbookPath = m_g.Log.path();
    o.filePath = sImportFileName;
    o.displayPath = Text1->text();
    o.targetLog = m_g.Log.logName();
    auto run = std::make_unique<ScpImport>(o);
    QString message;
    if (!run->start(&message)) {
        ask(message, QMessageBox::Warning, QMessageBox::Ok);
        if (message.startsWith(QLatin1String("Please enter")))
            Text1->setFocus();
        return;
    }
    m_run = std::move(run);
    beginProgress();
}

void Form26::showProgress(const QString &label)
{
    Command2->setEnabled(false);
    Command3->setEnabled(true);
    ProgressBar1->setValue(0);
    m_progress = new QProgressDialog(label, QStringLiteral("Cancel"), 0, 100, this);
    m_progress->setObjectName(QStringLiteral("ImportProgress"));
    m_progress->setWindowTitle(QStringLiteral("Import"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(500);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    connect(m_progress, &QProgressDialog::canceled, this, &Form26::cancelImport);
}

void Form26::beginProgress()
{
    showProgress(QStringLiteral("Importing ") + sImportFileName);
    m_slice->start();
}

void Form26::closeProgress()
{
    if (!m_progress)
        return;
    // Hidden at once: a deferred delete would wait behind the closing
    // messages, and the dialog's own timer would show it meanwhile. The
    // dialog may be the sender of the Cancel that ends the import.
    m_progress->disconnect(this);
    m_progress->reset(); // stops its show timer
    m_progress->hide();
    m_progress->deleteLater();
    m_progress = nullptr;
}

// No import runs: the buttons as before it.
void Form26::idle()
{
    closeProgress();
    Command2->setEnabled(!Text1->text().isEmpty() || sImportType == QLatin1String("lod"));
    Command3->setEnabled(false);
}

void Form26::runSlices()
{
    // Work for a short while, then let the window answer (Cancel included).
    QElapsedTimer clock;
    clock.start();
    int percent = 0;
    ImportRun::Status status = ImportRun::Status::Failed;
    while (clock.elapsed() < 40) {
        if (!m_run)
            break;
        status = m_run->step(m_sliceSize);
        percent = m_run->percent();
        if (status != ImportRun::Status::Running || m_sliceSize < 50)
            break;
    }
    ProgressBar1->setValue(percent);
    if (m_progress)
        m_progress->setValue(percent);
    if (dynamic_cast<const LotwImport *>(m_run.get()))
        setWindowTitle(QStringLiteral("Import: ") + QString::number(m_run->recordsDone()));
    if (status == ImportRun::Status::Storing) {
        // The logbook takes the records in one go; that cannot be cancelled.
        Command3->setEnabled(false);
        if (m_progress) {
            m_progress->setLabelText(QStringLiteral("Storing the contacts in the logbook..."));
            m_progress->setCancelButton(nullptr);
        }
        m_slice->start(50);
    } else if (status == ImportRun::Status::Running) {
        m_slice->start(0);
    } else {
        endImport();
    }
}

void Form26::cancelImport()
{
    if (m_reading) {
        // Nothing was opened yet: the worker stops at its next check.
        m_reading->cancel();
        m_reading = nullptr;
        idle();
        ProgressBar1->setValue(0);
        ask(ImportCancelledMessage(), QMessageBox::Information, QMessageBox::Ok);
        emit importFinished();
        return;
    }
    if (m_run && m_run->status() == ImportRun::Status::Storing)
        return;
    if (m_run)
        m_run->cancel();
    if (m_slice->isActive()) {
        m_slice->stop();
        endImport();
    }
}

void Form26::endImport()
{
    m_slice->stop();
    idle();
    const std::unique_ptr<ImportRun> ended = std::move(m_run);
    const bool stored = ended && ended->status() == ImportRun::Status::Done;
    // A run that stored its contacts changed the log, as a save does; one
    // cancelled or failed left the logbook as it was.
    if (stored) {
        ContactsWritten(m_g.Log);
    } else {
        m_g.Log.tellLogbookChanged();
        m_g.Log.tellContactsChanged();
    }
    if (!ended)
        return;
    if (!stored)
        ProgressBar1->setValue(0);
    // A cancelled or failed run rolled its marks back: the caption keeps the
    // records read.
    if (const auto *lotw = dynamic_cast<const LotwImport *>(ended.get()); lotw && stored)
        setWindowTitle(QStringLiteral("Import: ") + QString::number(lotw->updated()) +
                       QStringLiteral(" records imported"));
    if (stored && dynamic_cast<const TrxImport *>(ended.get()) && conversionDone)
        conversionDone(ended->endMessage(), QMessageBox::NoIcon, QMessageBox::Ok);
    else
        ask(ended->endMessage(),
            ended->status() != ImportRun::Status::Failed ? QMessageBox::Information
                                                         : LotwMessageIcon(ended->endMessage()),
            QMessageBox::Ok);
    if (const auto *run = dynamic_cast<const AdifImport *>(ended.get())) {
        // The windows that offer the modes offer those the file brought.
        if (run->modesAdded())
            m_g.Tables->tellSaved(StoredTable::Modes);
        // The Import Editor works from the check log.
        if (stored && run->checkLogWritten() &&
            (run->checkCount() > 0 || run->frequenciesConverted()) &&
            ask(QString::number(run->checkCount()) + QStringLiteral(" checks found.") + CrLf +
                    CrLf +
                    QStringLiteral("Do you wish to close this window and view the Import Editor "
                                   "to make corrections?"),
                QMessageBox::Information, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            m_editorWanted = true;
    } else if (const auto *lotw = dynamic_cast<const LotwImport *>(ended.get())) {
        if (lotw->wantsLogUpdate())
            emit logUpdateWanted();
    }
    emit importFinished();
    if (m_editorWanted)
        close();
}

// Every close ends here: the Close button and the window's own close (which
// reject), Escape (which rejects without a close event), and the close for
// the Import Editor.
void Form26::done(int result)
{
    if (m_run && m_run->status() == ImportRun::Status::Storing) {
        // The store ends by itself; the window stays until it has.
        return;
    }
    if (isImporting()) {
        cancelImport();
    }
    emit updateMainCaption();
    if (m_g.Log.logName() != m_logNameAtLoad)
        m_g.Log.tellLogSwitched();
    emit refreshLatestContacts();
    QDialog::done(result);
}

} // namespace velorin
