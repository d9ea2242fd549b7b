/*
 * Runs the Export window, from the choices on screen through writing the file to the optional
 * signing and mailing for LoTW. A click on Export checks the path, loads the contacts into m_set,
 * and then either writes the tab file at once or starts m_run, which a timer drives in slices.
 * When the writer ends, a chain of questions follows, each step started from the answer to the one
 * before: marking, the saved date, the error log, then signing and mail. m_commandRunning spans
 * this whole chain, and every path through it has to end in finishCommand(). m_run outlives the
 * writing, because the later steps still read its path, ids and counts.
 */
#include "main/logbook/export/exportwindow.h"

#include "main/core/globals.h"
#include "main/core/inifile.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/okcancelrow.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/export/asyncask.h"
#include "main/logbook/export/exportset.h"
#include "main/logbook/export/lotwsigning.h"
#include "main/logbook/export/tabexport.h"
#include "main/logbook/import/lotwsettings.h"
#include "main/logbook/mainlogdates.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

namespace velorin {

namespace {

const QString Section = QStringLiteral("LoTWUpload");
const QString Title = QStringLiteral("Velorin");

// Spaces and letter case are ignored; any other text, the empty one included, counts as false.
bool StoredTrue(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1") ||
           t == QLatin1String("yes");
}

// LoTW.ini's choices are compared as the text the window writes, so "01",
// "+2" or a word select what any other unknown text selects.
bool StoredAs(const QString &stored, std::initializer_list<const char *> texts)
{
    const QString t = stored.trimmed();
    return std::any_of(texts.begin(), texts.end(),
                       [&t](const char *text) { return t == QLatin1String(text); });
}

QString VersionNumbers()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << QString::number(i < parts.size() ? parts[i].trimmed().toInt() : 0);
    return numbers.join(QLatin1Char('.'));
}

// "15-Jan-2025", the form the start date box and "enddate" keep.
QString BoxDate(const QDate &d)
{
    return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy"));
}

// Month names are read in the C locale, so "15-Jan-2025" works whatever language the system uses.
// Text that fits none of the three forms is left to ParseEntryDate().
QDate ParseBoxDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *f : {"d-MMM-yyyy", "dd-MMM-yyyy", "yyyy-MM-dd"}) {
        const QDate d = QLocale::c().toDate(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return ParseEntryDate(t);
}

// The start date box: a date, or a date and a time of day ("15-Jan-2025
// 12:30"); a date alone stands for its midnight.
QDateTime ParseBoxDateTime(const QString &text)
{
    const QString t = text.simplified();
    // The whole text is tried as a date before it is split, so a date that itself holds blanks is
    // not cut when ParseBoxDate() can read it.
    if (const QDate d = ParseBoxDate(t); d.isValid())
        return QDateTime(d, QTime(0, 0), Qt::UTC);
    // Split at the last blank: "15-Jan-2025 12:30" gives the date "15-Jan-2025" and the clock
    // "12:30", which fails as H:mm:ss and is then read as H:mm. If either half cannot be read the
    // result is invalid, not midnight, and writeExport() refuses it.
    const qsizetype blank = t.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    const QDate d = ParseBoxDate(t.left(blank));
    const QString clock = t.mid(blank + 1);
    QTime time = QTime::fromString(clock, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(clock, QStringLiteral("H:mm"));
    return d.isValid() && time.isValid() ? QDateTime(d, time, Qt::UTC) : QDateTime();
}

} // namespace

// Builds the widgets, restores the stored choices, and connects the signals last. Values set while
// restoring therefore reach no slot of this window; m_omitFrequencies and m_exportFile are
// assigned directly instead.
Form33::Form33(Globals &g, QWidget *parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("Export"));
    auto *top = new QVBoxLayout(this);

    auto *logBox = new QGroupBox(QStringLiteral("Log Options"), this);
    auto *logLayout = new QVBoxLayout(logBox);
    // Radio buttons exclude each other within one parent, so the parent passed here decides the
    // group. The three boxes give three independent choices: logs, format and contents.
    const auto option = [this](QWidget *box, QLayout *layout, const char *name,
                               const char *caption) {
        auto *b = NamedChild<QRadioButton>(name, caption, box);
        layout->addWidget(b);
        return b;
    };
    Option1 = option(logBox, logLayout, "Option1", "&Current Log");
    Option2 = option(logBox, logLayout, "Option2", "&All Logs");
    TXband = NamedChild<QCheckBox>("TXband", "Omit TX/RX Frequencies for LoTW", logBox);
    logLayout->addWidget(TXband);

    auto *formatBox = new QGroupBox(QStringLiteral("Export Format"), this);
    auto *formatLayout = new QVBoxLayout(formatBox);
    Option3 = option(formatBox, formatLayout, "Option3", "A&DIF (not for LoTW)");
    Option4 = option(formatBox, formatLayout, "Option4", "&Tab Delimited");
    Option5 = option(formatBox, formatLayout, "Option5", "&LoTW export ADI file only");
    Option6 = option(formatBox, formatLayout, "Option6", "LoTW export, sign and email");

    auto *contentsBox = new QGroupBox(QStringLiteral("Export Contents"), this);
    auto *contentsLayout = new QGridLayout(contentsBox);
    Option7 = NamedChild<QRadioButton>("Option7", "Entire Logbook", contentsBox);
    Option8 = NamedChild<QRadioButton>("Option8", "Start Export on this date", contentsBox);
    Text2 = NamedChild<QLineEdit>("Text2", contentsBox);
    Option9 = NamedChild<QRadioButton>("Option9", "Use Report Filter", contentsBox);
    Command4 = NamedChild<QPushButton>("Command4", "Filter...", contentsBox);
    // Stays disabled until Option9 is clicked.
    Command4->setEnabled(false);
    contentsLayout->addWidget(Option7, 0, 0);
    contentsLayout->addWidget(Option8, 1, 0);
    contentsLayout->addWidget(Text2, 1, 1);
    contentsLayout->addWidget(Option9, 2, 0);
    contentsLayout->addWidget(Command4, 2, 1);

    auto *groups = new QHBoxLayout;
    groups->addWidget(logBox);
    groups->addWidget(formatBox);
    groups->addWidget(contentsBox);
    top->addLayout(groups);

    auto *Label1 = NamedChild<QLabel>("Label1", "&Export to Path/Filename:", this);
    top->addWidget(Label1);
    auto *pathRow = new QHBoxLayout;
    Text1 = NamedChild<QLineEdit>("Text1", this);
    Label1->setBuddy(Text1);
    Command2 = NamedChild<QPushButton>("Command2", this);
    Command2->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    pathRow->addWidget(Text1);
    pathRow->addWidget(Command2);
    top->addLayout(pathRow);

    ProgressBar1 = NamedChild<QProgressBar>("ProgressBar1", this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    top->addWidget(ProgressBar1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Command1 = NamedChild<QPushButton>("Command1", "E&xport", this);
    Command1->setDefault(true);
    Command3 = NamedChild<QPushButton>("Command3", "Cancel", this);
    m_close = CloseButton(this);
    // Export is the default: a focused Close takes Enter itself.
    m_close->setAutoDefault(true);
    // Needs both Command3 and m_close to exist. It also sets the resting state that reject()
    // tests: Cancel disabled means nothing is running.
    setCancelAvailable(false);
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    buttons->addWidget(m_close);
    top->addLayout(buttons);

    m_timer = new QTimer(this);
    // With an interval of 0 the timer fires whenever the event loop has nothing else waiting, so
    // the window still paints and takes a click on Cancel between two slices.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &Form33::runSlices);

    // Load.
    m_g.Report.setUseSelection(false);
    m_lotwIni = LotwIniPath(m_g.DataPath);
    // The folder must exist before reject() or afterMark() can write the ini file into it.
    QDir().mkpath(QFileInfo(m_lotwIni).absolutePath());
    const QString endDate = LotwUploadValue(m_lotwIni, QStringLiteral("enddate"));
    const QString filterOption = LotwUploadValue(m_lotwIni, QStringLiteral("filteroption"));
    const QString format = LotwUploadValue(m_lotwIni, QStringLiteral("format"));
    m_omitFrequencies =
        m_g.Settings && StoredTrue(StoredSetting(*m_g.Settings, QStringLiteral("NoLoTWFreq"),
                                                 QStringLiteral("False")));
    TXband->setChecked(m_omitFrequencies);
    Option1->setChecked(true);
    // Any other text selects none of the three.
    if (StoredAs(filterOption, {"1"}))
        Option7->setChecked(true);
    else if (StoredAs(filterOption, {"", "0", "2", "3"}))
        Option8->setChecked(true);
    // ADIF is the fallback; a known stored number then replaces it. The numbers 2, 3 and 4 have to
    // match int(kind()), which reject() writes.
    Option3->setChecked(true);
    if (StoredAs(format, {"2"}))
        Option4->setChecked(true);
    else if (StoredAs(format, {"3"}))
        Option5->setChecked(true);
    else if (StoredAs(format, {"4"}))
        Option6->setChecked(true);
    // Without a stored date the box starts at 1900, which in practice lets every contact through
    // the "after this date" condition.
    Text2->setText(endDate.isEmpty() ? QStringLiteral("1-Jan-1900") : endDate);
    ShowToolTips(m_g.DisplayToolTips, {{Command1, "Start export process"},
                                       {Command2, "Browse for export file location"},
                                       {Option1, "Export current log"},
                                       {Option2, "Export all logs"},
                                       {Option3, "Export in ADIF format"},
                                       {Option5, "Export in ADIF format"},
                                       {Option6, "Export in ADIF format, then upload"},
                                       {Option4, "Export in Tab delimited format"},
                                       {Option7, "Export all QSO's in chosen log"},
                                       {Option8, "Export all QSO's after the date specified"},
                                       {Option9, "Use the Filter to determine exported QSO's"},
                                       {Text2, "Starting date for Export"}});
    // Must follow the restoring of the format buttons, since defaultName() asks kind() which
    // extension to use.
    m_exportFile = defaultName();
    Text1->setText(m_exportFile);
    ShowTextAsToolTip(Text1, QStringLiteral("Filename to be used for export"));

    // Connected to clicked, not toggled: checking a button from code does not replace the path,
    // and one click that switches two buttons calls kindClicked() once.
    for (QRadioButton *b : {Option3, Option4, Option5, Option6})
        connect(b, &QRadioButton::clicked, this, &Form33::kindClicked);
    connect(Option9, &QRadioButton::clicked, Command4, [this] { Command4->setEnabled(true); });
    connect(Command4, &QPushButton::clicked, this, &Form33::openReportSettings);
    connect(TXband, &QCheckBox::toggled, this, [this](bool on) { m_omitFrequencies = on; });
    // m_exportFile follows what the operator types from here on. The text set above came before
    // the connection.
    connect(Text1, &QLineEdit::textChanged, this, &Form33::pathChanged);
    connect(Command2, &QPushButton::clicked, this, &Form33::browse);
    connect(Command1, &QPushButton::clicked, this, &Form33::exportClicked);
    connect(Command3, &QPushButton::clicked, this, &Form33::cancelClicked);
}

Form33::~Form33() = default;

// ADIF is the answer when none of the other three buttons is checked. The number of the result is
// what the ini file stores.
ExportKind Form33::kind() const
{
    if (Option4->isChecked())
        return ExportKind::Tab;
    if (Option5->isChecked())
        return ExportKind::LotwFile;
    if (Option6->isChecked())
        return ExportKind::LotwSign;
    return ExportKind::Adif;
}

// True from the click on Export until finishCommand(), which includes the questions, the signing
// and the mailing, not just the writing of the file.
bool Form33::isBusy() const
{
    return m_commandRunning;
}

// The numbers are those of ExportChoice::contents, and writeExport() also casts them to
// ExportContents, so the three must stay in step. 0 means no button is checked, and it filters
// nothing.
int Form33::contentsChoice() const
{
    if (Option7->isChecked())
        return 1;
    if (Option8->isChecked())
        return 2;
    if (Option9->isChecked())
        return 3;
    return 0;
}

// The last name handed out is remembered for each extension. DefaultExportName() returns it when
// the plain name and all 1000 numbered ones are taken. The LoTW formats share the ADIF name.
QString Form33::defaultName()
{
    const bool tab = kind() == ExportKind::Tab;
    QString &last = tab ? sTabName : sADIFName;
    const QString name = DefaultExportName(m_g.DataPath, m_g.MyCall, tab, last);
    last = name;
    return name;
}

// A change of format replaces the path, including one the operator typed or browsed to, so that
// the extension fits the new format.
void Form33::kindClicked()
{
    m_exportFile = defaultName();
    Text1->setText(m_exportFile);
}

// Text holding "..." leaves m_exportFile at its earlier value, and m_exportFile is the path
// writeExport() opens.
void Form33::pathChanged(const QString &text)
{
    if (!text.contains(QLatin1String("...")))
        m_exportFile = text;
}

void Form33::browse()
{
    const QString folder = ProgramExportFolder(m_g.DataPath);
    QDir().mkpath(folder);
    const bool tab = kind() == ExportKind::Tab;
    const QString title =
        tab ? QStringLiteral("Export Tab File") : QStringLiteral("Export ADIF File");
    const QString filter = tab ? QStringLiteral("Tab (*.txt)") : QStringLiteral("ADIF (*.adi)");
    // browseDialog, when set, stands in for the file dialog. An empty answer means the operator
    // backed out, and the path stays as it was.
    const QString chosen = browseDialog
                               ? browseDialog(title, folder, filter)
                               : QFileDialog::getSaveFileName(this, title, folder, filter, nullptr,
                                                              QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return;
    // Assigned here as well as through the text box, because pathChanged() ignores a path that
    // holds "...".
    m_exportFile = chosen;
    Text1->setText(chosen);
}

// The answer arrives in `then`. Whatever depends on it belongs in that callback, not after the
// call. messageBox is passed along so that it can take part in how the question is shown.
void Form33::ask(const QString &text, int icon, int buttons, std::function<void(int)> then)
{
    AskAsync(this, messageBox, text, icon, buttons, std::move(then));
}

// `then` may be left empty. Where another question is to follow, it has to be passed here, or both
// would be up at the same time.
void Form33::warn(const QString &text, std::function<void()> then)
{
    ask(text, QMessageBox::Warning, QMessageBox::Ok, [then = std::move(then)](int) {
        if (then)
            then();
    });
}

// Exactly one of Cancel and Close is enabled at any time. reject() reads the state of Cancel, so
// this is more than a matter of display.
void Form33::setCancelAvailable(bool on)
{
    // Cancel stops a run; at rest the window is left by Close.
    Command3->setEnabled(on);
    m_close->setEnabled(!on);
}

// Covers the writer alone. Signing switches Cancel and the cursor itself and leaves the Export
// button as it is.
void Form33::setRunning(bool running)
{
    Command1->setEnabled(!running);
    setCancelAvailable(running);
    if (running)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Every way out of an export has to come through here. If one did not, exportClicked() would
// ignore further clicks and reject() would keep the window open. m_run is left in place.
void Form33::finishCommand()
{
    m_commandRunning = false;
    emit exportEnded();
}

void Form33::exportClicked()
{
    if (m_commandRunning)
        return;
    // Set before the first question, so a second click on Export while a message is up does
    // nothing.
    m_commandRunning = true;
    const QString text = Text1->text();
    // For "/home/op/out.adi" the last slash is at 8 and the folder tested is "/home/op/". A bare
    // file name has no slash and is refused as a path not found.
    const int slash = int(text.lastIndexOf(QLatin1Char('/')));
    // The program's own export folder is made when an export goes there.
    if (slash >= 0 &&
        QDir::cleanPath(text.left(slash)) == QDir::cleanPath(ProgramExportFolder(m_g.DataPath)))
        QDir().mkpath(text.left(slash));
    // The slash is kept in the tested folder: for "/out.adi" that leaves "/", where cutting before
    // it would leave an empty path.
    if (slash < 0 || !QFileInfo(text.left(slash + 1)).isDir()) {
        warn(QStringLiteral("Path not found."));
        return finishCommand();
    }
    if (text.size() <= 2 || text.endsWith(QLatin1Char('/')) || m_exportFile.isEmpty() ||
        text.isEmpty()) {
        warn(QStringLiteral("Please specify export file name."));
        return finishCommand();
    }
    // Captures only `this`, so the question below can keep a copy and call it after
    // exportClicked() has returned.
    const auto build = [this] {
        // With no log ticked for All Logs the current log alone goes: the
        // operator is told before anything is read, and the export waits
        // for the OK.
        if (!m_g.Report.useSelection() && Option2->isChecked() &&
            BuildAllLogsFilter(m_g.Log.allLogSelected(), m_g.Log.logName()).noneSelected) {
            ask(NoLogsSelectedMessage(), QMessageBox::Information, QMessageBox::Ok,
                [this](int) { writeExport(); });
            return;
        }
        writeExport();
    };
    // Asked also when the log window's selection is exported.
    if (Option2->isChecked()) {
        ask(QStringLiteral(
                "All logs will be combined into one file.  Logbook names will not be preserved."),
            QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel,
            [this, build](int answer) {
                if (answer == QMessageBox::Ok)
                    build();
                else
                    finishCommand();
            });
        // The export goes on from the answer: OK calls build(), anything else ends the command.
        return;
    }
    build();
}

// The contacts come from one of three sources: a query built from the window's choices, the ids
// selected in the log window, or, when there is no log window to ask, the set already in m_set.
// The tab format is written in this call; the other formats are only started here and finished by
// the timer.
void Form33::writeExport()
{
    ExportSet set;
    QString error;
    if (!m_g.Report.useSelection()) {
        ExportChoice c;
        c.allLogs = Option2->isChecked();
        c.currentLog = m_g.Log.logName();
        c.allLogSelected = m_g.Log.allLogSelected();
        c.contents = contentsChoice();
        // Checked before the query is built, because BuildExportQuery() drops the date condition
        // for an invalid time and would return every contact.
        if (c.contents == 2) {
            c.startTime = ParseBoxDateTime(Text2->text());
            if (!c.startTime.isValid()) {
                warn(QStringLiteral("The start date ") + Text2->text() +
                     QStringLiteral(" is not a date."));
                return finishCommand();
            }
        }
        // Handed over for every choice of contents; BuildExportQuery() uses them for contents 3
        // alone.
        c.filterSql = m_g.Report.filterSql();
        c.filterValues = m_g.Report.filterValues();
        if (!LoadExportSet(m_g.Log.path(), BuildExportQuery(c), &set, &error)) {
            warn(QStringLiteral("The logbook could not be read: ") + error);
            return finishCommand();
        }
        // Loaded into a local set and moved only on success, so a failed read leaves the earlier
        // m_set whole.
        m_set = std::move(set);
        m_setBuilt = true;
        if (m_set.size() == 0) {
            warn(QStringLiteral("No log records found to export."));
            return finishCommand();
        }
    } else if (const auto ids = selectedIds ? selectedIds() : std::nullopt) {
        // An empty list and no list differ: the empty one says that nothing is selected and ends
        // the export, while nullopt falls through to the branch for a closed log window.
        if (ids->isEmpty()) {
            m_set = ExportSet{};
            m_setBuilt = true;
            warn(QStringLiteral("No log records selected in Advanced Log window."));
            return finishCommand();
        }
        if (!LoadExportSetByIds(m_g.Log.path(), *ids, &set, &error)) {
            warn(QStringLiteral("The logbook could not be read: ") + error);
            return finishCommand();
        }
        m_set = std::move(set);
        m_setBuilt = true;
    } else if (!m_setBuilt) {
        // Log window closed: the set the window opened on, the current log.
        ExportChoice c;
        // allLogs stays false and contents 0 adds no condition, so this reads the current log in
        // id order. It runs once; m_setBuilt makes later exports reuse the set.
        c.currentLog = m_g.Log.logName();
        c.contents = 0;
        c.databaseOrder = true;
        if (LoadExportSet(m_g.Log.path(), BuildExportQuery(c), &set, &error)) {
            m_set = std::move(set);
            m_setBuilt = true;
        }
    }
    // Catches a kept set that is empty and also ids that no longer match any row.
    if (m_set.size() == 0) {
        warn(QStringLiteral("No log records selected in Advanced Log window."));
        return finishCommand();
    }
    QString name = m_exportFile;
    const bool tab = kind() == ExportKind::Tab;
    if (!name.contains(QLatin1Char('.')))
        name += tab ? QStringLiteral(".txt") : QStringLiteral(".ADI");
    if (tab) {
        QString failure;
        // A negative count signals failure; 0 or more is the number of records written.
        const qint32 n = WriteTabDelimitedExport(name, m_set, &failure);
        if (n < 0)
            warn(QStringLiteral("The export file ") + name +
                 QStringLiteral(" could not be written: ") + failure +
                 QStringLiteral(". Nothing was changed."));
        else
            ask(QStringLiteral("Tab-delimited export completed: ") + QString::number(n) +
                    QStringLiteral(" records."),
                QMessageBox::Information, QMessageBox::Ok, [](int) {});
        return finishCommand();
    }
    AdifExportRun::Options o;
    o.path = name;
    o.exportLogPath = m_g.DataPath + QStringLiteral("/Logs/ExportLog.txt");
    o.kind = kind();
    o.contents = ExportContents(contentsChoice());
    o.omitFrequencies = m_omitFrequencies;
    // The station's call; without one set, the operator of the contacts.
    QString stationCall = m_g.MyCall.trimmed();
    if (stationCall.isEmpty() && m_set.size() > 0)
        stationCall = m_set.text(0, QStringLiteral("my_call")).trimmed();
    o.header = {VersionNumbers(),
                stationCall,
                QDate::currentDate(),
                m_g.Settings ? StoredSetting(*m_g.Settings, QStringLiteral("VelorinWebAddress"),
                                             QStringLiteral("https://www.quorvane.com"))
                             : QString(),
                m_g.Settings ? StoredSetting(*m_g.Settings, QStringLiteral("VelorinNotice"),
                                             QStringLiteral("Copyright Quorvane"))
                             : QString(),
                QDateTime::currentDateTimeUtc()};
    o.modes = modeTable();
    // The range known so far goes in with the options. After the start it is replaced by the run's
    // own, except for the report filter, which keeps the range it had.
    o.firstQso = m_g.Report.firstQso();
    o.lastQso = m_g.Report.lastQso();
    m_run = std::make_unique<AdifExportRun>(o, m_set, m_errorCounter);
    QString message;
    if (!m_run->start(&message)) {
        // Dropped at once, so that neither runSlices() nor cancelClicked() finds a run that did
        // not start.
        m_run.reset();
        warn(message);
        return finishCommand();
    }
    if (o.contents != ExportContents::ReportFilter) {
        m_g.Report.setRange(m_run->firstQso(), m_run->lastQso());
    }
    // From here the timer carries the export: each tick calls runSlices(), which leads to
    // writerEnded().
    setRunning(true);
    m_timer->start();
}

// Where a short name occurs twice, the first row wins. Rows with an empty short name are left out,
// and keys are compared with their letter case.
QHash<QString, QString> Form33::modeTable() const
{
    QHash<QString, QString> modes;
    ForEachRow(m_g.BandPlanDb, QStringLiteral("SELECT short, adifmode FROM modes"), {},
               [&](const QSqlQuery &q) {
                   if (!q.value(0).toString().isEmpty() && !modes.contains(q.value(0).toString()))
                       modes.insert(q.value(0).toString(), q.value(1).toString());
               });
    return modes;
}

void Form33::cancelClicked()
{
    // Signing is tested first because m_run still exists while the file is being signed; the other
    // order would send the request to a writer that has already ended.
    if (m_signing) {
        m_signing->cancel();
        return;
    }
    if (m_run)
        m_run->requestCancel();
}

// One tick of the timer: a slice of work, then the progress bar, then the status. The timer runs
// on only while the status is Running.
void Form33::runSlices()
{
    if (!m_run)
        return;
    const AdifExportRun::Status s = m_run->step(m_slice);
    ProgressBar1->setValue(m_run->percent());
    switch (s) {
    case AdifExportRun::Status::Running:
        return;
    case AdifExportRun::Status::AskBadValue:
        // Stopped before asking: a timer with interval 0 would otherwise go on stepping the run
        // behind the open question.
        m_timer->stop();
        ask(m_run->question(), QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
            [this](int answer) {
                m_run->answerBadValue(answer == QMessageBox::Ok);
                // The answer can end the run. The status decides whether the timer starts again or
                // the closing questions begin.
                if (m_run->status() == AdifExportRun::Status::Running)
                    m_timer->start();
                else
                    writerEnded();
            });
        return;
    case AdifExportRun::Status::AskCancel:
        m_timer->stop();
        ask(m_run->question(), QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
            [this](int answer) {
                m_run->answerCancel(answer == QMessageBox::Ok);
                if (m_run->status() == AdifExportRun::Status::Running)
                    m_timer->start();
                else
                    writerEnded();
            });
        return;
    // Every other status is an end, be it done, failed or cancelled; writerEnded() tells them
    // apart.
    default:
        m_timer->stop();
        writerEnded();
    }
}

void Form33::writerEnded()
{
    ProgressBar1->setValue(0);
    // The Export button is enabled again, but m_commandRunning is still true, so neither it nor
    // Close has an effect until the closing questions are answered.
    setRunning(false);
    const AdifExportRun::Status s = m_run->status();
    const bool lotw = IsLotwKind(m_run->kind());
    const int icon =
        s == AdifExportRun::Status::Failed ? QMessageBox::Warning : QMessageBox::Information;
    ask(m_run->endMessage(), icon, QMessageBox::Ok, [this, s, lotw](int) {
        // Contacts are marked only when the file they went to is in place;
        // a signed upload asks once the mail has gone.
        if (s == AdifExportRun::Status::Done && m_run->exported() > 0 && lotw &&
            m_run->kind() == ExportKind::LotwFile) {
            ask(QStringLiteral("Do you want to mark QSL Sent Type in exported contacts as LoTW?"),
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, [this](int answer) {
                    if (answer == QMessageBox::Yes) {
                        QString error;
                        // The ids come from the run, not from m_set, so only contacts the run
                        // lists as written are marked.
                        if (!MarkSentViaLotw(m_g.Log.path(), m_run->writtenIds(), &error)) {
                            // The next question waits until this is read.
                            warn(QStringLiteral("The contacts could not be marked: ") + error,
                                 [this] { afterMark(); });
                            return;
                        }
                        emit logChanged();
                    }
                    afterMark();
                });
            return;
        }
        afterMark();
    });
}

// Offers the day of the last exported contact as the next start date. With a last contact on
// 15-Jan-2025 at 18:40 the box gets "15-Jan-2025", which is read as midnight: later contacts of
// that day are included next time, and those already exported that day come again.
void Form33::afterMark()
{
    if (m_run->fileWritten() && m_run->exported() > 0 && m_run->lastContact().isValid()) {
        const QString date = BoxDate(m_run->lastContact().date());
        ask(QStringLiteral("Last QSO exported was on ") + date +
                QStringLiteral(". Save for next export?"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, [this, date](int answer) {
                if (answer == QMessageBox::Yes) {
                    // The box takes the date even when the ini file cannot be written, so it holds
                    // for another export from this window.
                    Text2->setText(date);
                    // The LoTW hand-over waits until this is read.
                    if (!WriteIniString(Section, QStringLiteral("enddate"), date, m_lotwIni)) {
                        warn(QStringLiteral("The date could not be saved in ") + m_lotwIni +
                                 QLatin1Char('.'),
                             [this] { afterEndDate(); });
                        return;
                    }
                }
                afterEndDate();
            });
        return;
    }
    afterEndDate();
}

void Form33::afterEndDate()
{
    // Captures `this` alone and is copied into each callback, since this method has returned by
    // the time an answer comes. Only a completed LotwSign run with contacts goes on to signing;
    // the rest end here.
    const auto next = [this] {
        if (m_run->status() == AdifExportRun::Status::Done && m_run->exported() > 0 &&
            m_run->kind() == ExportKind::LotwSign)
            lotwHandOver();
        else
            finishCommand();
    };
    // Asked for ignored errors as well as counted ones; a run without either goes straight on.
    if (m_run->errorsIgnored() || m_run->errors() > 0) {
        ask(QStringLiteral("Do you wish to view the error log, ExportLog.txt?"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, [this, next](int answer) {
                if (answer == QMessageBox::Yes) {
                    const QString path = m_g.DataPath + QStringLiteral("/Logs/ExportLog.txt");
                    // viewFile, when set, replaces the system's viewer. If no viewer opens, the
                    // message has to be read before the export goes on.
                    if (viewFile) {
                        viewFile(path);
                    } else if (!ShellOpenFile(path)) {
                        ask(QStringLiteral("No program to show the error log was found."),
                            QMessageBox::Warning, QMessageBox::Ok, [next](int) { next(); });
                        return;
                    }
                }
                next();
            });
        return;
    }
    next();
}

void Form33::lotwHandOver()
{
    // Cleared first, so that an answer from an earlier export does not carry over when there is no
    // upload window or the operator leaves it.
    b33gottit = false;
    if (!showUploadWindow) {
        finishCommand();
        return;
    }
    showUploadWindow(this, [this](std::optional<QString> location) {
        b33gottit = location.has_value();
        // No location means the operator did not confirm. The file already written stays, and the
        // export ends without signing.
        if (!b33gottit) {
            finishCommand();
            return;
        }
        // The location confirmed, not what LoTW.ini kept: a file that could
        // not be written would sign with an older one.
        s33Location = *location;
        sign();
    });
}

// Looks for the program anew for each export, so a changed path takes effect without reopening the
// window. Not finding it ends the export; the unsigned file remains.
void Form33::sign()
{
    const QString configured = m_g.TQSLPath;
    // The place the operator named is looked at first, then the search path.
    DebugTrace(QStringLiteral("LoTW find1: ") + configured);
    m_signingProgram = FindTqsl(configured);
    if (m_signingProgram.isEmpty()) {
        ask(QStringLiteral("Unable to find the TrustedQSL program, tqsl."), QMessageBox::Warning,
            QMessageBox::Ok, [this](int) { finishCommand(); });
        return;
    }
    DebugTrace(QStringLiteral("LoTW find2: ") + m_signingProgram);
    // tqsl asks for the certificate's password in a window of its own: the
    // password never appears on a command line other users can read.
    startSigning();
}

// The path the run really used. m_exportFile may lack the extension added in writeExport(), and
// the operator can edit the box while the questions are up.
QString Form33::exportPathWritten() const
{
    return m_run ? m_run->path() : QString();
}

void Form33::startSigning()
{
    const QString exportPath = exportPathWritten();
    const QString signedFile = SignedFileName(exportPath);
    // An earlier signed file of the same name has to go first: offerMail() judges the signing by
    // whether this file exists, and an old one would be offered for mailing.
    QFile::remove(signedFile);
    const QStringList arguments = SigningArguments(s33Location, exportPath);
    DebugTrace(QStringLiteral("LoTW command: ") + SigningTraceLine(m_signingProgram, arguments));
    m_signing = std::make_unique<SigningRun>();
    // Queued, because signingEnded() destroys m_signing, the sender of this signal; called
    // directly, it would delete the object in the middle of its own emit.
    connect(m_signing.get(), &SigningRun::finished, this, &Form33::signingEnded,
            Qt::QueuedConnection);
    setCursor(Qt::BusyCursor);
    // Cancel now reaches the signing through cancelClicked(), and with Cancel enabled reject()
    // does not close the window.
    setCancelAvailable(true);
    m_signing->start(m_signingProgram, arguments);
}

void Form33::signingEnded()
{
    setCancelAvailable(false);
    unsetCursor();
    // Both the flag and the report are taken before the reset below, which destroys the object
    // that holds them.
    const bool cancelled = m_signing->wasCancelled();
    const QString report = SigningRun::ShownReport(m_signing->report());
    m_signing.reset();
    if (cancelled) {
        ask(QStringLiteral("LoTW Signing cancelled."), QMessageBox::NoIcon, QMessageBox::Ok,
            [this](int) { finishCommand(); });
        return;
    }
    // Calls AskAsync() directly because ask() has no way to pass a window title.
    AskAsync(
        this, messageBox, report, QMessageBox::NoIcon, QMessageBox::Ok,
        [this](int) {
            DebugTrace(QStringLiteral("tq8 command stemp1: ") +
                       SigningTraceLine(m_signingProgram,
                                        SigningArguments(s33Location, exportPathWritten())));
            offerMail();
        },
        QStringLiteral("Velorin LoTW Export"));
}

// Whether the signing worked is judged by the signed file being there; the report was shown to the
// operator but is not evaluated.
void Form33::offerMail()
{
    const QString signedFile = SignedFileName(exportPathWritten());
    if (!QFileInfo::exists(signedFile)) {
        ask(signedFile + QStringLiteral(" not found."), QMessageBox::Information, QMessageBox::Ok,
            [this](int) { finishCommand(); });
        return;
    }
    ask(QStringLiteral("OK to email tq8 file to ARRL?"), QMessageBox::NoIcon,
        QMessageBox::Ok | QMessageBox::Cancel, [this, signedFile](int answer) {
            if (answer != QMessageBox::Ok) {
                ask(QStringLiteral("TQ8 file not sent."), QMessageBox::Information, QMessageBox::Ok,
                    [this](int) { finishCommand(); });
                return;
            }
            DebugTrace(QStringLiteral("Exporting to LoTW: ") + signedFile);
            // With no mail function set, the operator sees the same message as for a failed mail,
            // and no contact is marked.
            if (!mailTq8) {
                ask(QStringLiteral("Your TQ8 file was NOT sent to ARRL. Please check your email "
                                   "settings"),
                    QMessageBox::NoIcon, QMessageBox::Ok, [this](int) { finishCommand(); });
                return;
            }
            mailTq8(signedFile, [this](const QString &result) {
                // "ok" in any letter case means sent; every other result, an empty one included,
                // counts as a failure and skips the marking.
                if (result.toLower() != QLatin1String("ok")) {
                    ask(QStringLiteral("Your TQ8 file was NOT sent to ARRL. Please check your "
                                       "email settings"),
                        QMessageBox::NoIcon, QMessageBox::Ok, [this](int) { finishCommand(); });
                    return;
                }
                ask(QStringLiteral("Your TQ8 file was sent to ARRL."), QMessageBox::NoIcon,
                    QMessageBox::Ok, [this](int) {
                        // Marked only now that the signed contacts went.
                        ask(QStringLiteral("Do you want to mark QSL Sent Type in exported "
                                           "contacts as LoTW?"),
                            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                            [this](int answer) {
                                if (answer == QMessageBox::Yes) {
                                    QString error;
                                    // logChanged() is emitted only when the marking succeeded, so
                                    // listeners do not reload for nothing.
                                    if (!MarkSentViaLotw(m_g.Log.path(), m_run->writtenIds(),
                                                         &error))
                                        warn(QStringLiteral("The contacts could not be marked: ") +
                                             error);
                                    else
                                        emit logChanged();
                                }
                                finishCommand();
                            });
                    });
            });
        });
}

// Escape and Close both arrive here. The choices are written first, so they are stored even when a
// running export keeps the window open.
void Form33::reject()
{
    // The three choices are kept whatever happens next.
    WriteIniString(Section, QStringLiteral("filteroption"),
                   Option7->isChecked()   ? QStringLiteral("1")
                   : Option8->isChecked() ? QStringLiteral("2")
                                          : QStringLiteral("3"),
                   m_lotwIni);
    // The number is the one the constructor compares with "2", "3" and "4"; renumbering ExportKind
    // would change what stored choices mean.
    WriteIniString(Section, QStringLiteral("format"), QString::number(int(kind())), m_lotwIni);
    if (m_g.Settings)
        StoreSetting(*m_g.Settings, QStringLiteral("NoLoTWFreq"),
                     m_omitFrequencies ? QStringLiteral("True") : QStringLiteral("False"));
    // No closing while the writer or the signing runs.
    if (Command3->isEnabled() || m_commandRunning)
        return;
    // Reached only at rest. Cancel being enabled covers the writer and the signing, and
    // m_commandRunning covers the questions in between, whose callbacks still use this window.
    QDialog::reject();
}

} // namespace velorin
