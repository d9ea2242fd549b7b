// The start, the activation and the close of the wired program as the
// operator meets them: what the bars and the web server follow, the About
// window, the log window's openers and the record of open windows.
#include "main/app/startupwiring.h"
#include "main/app/tests/wiredstart.h"
#include "main/core/conversions.h"
#include "main/core/programstart.h"
#include "main/core/settingkeys.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/panels/notespanels.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/openwindows.h"
#include "main/mainwindow/splash.h"
#include "main/mainwindow/statusbar.h"
#include "main/radio/tests/busspy.h"
#include "main/spots/manager/bandspanel.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/spotshortcutbar.h"
#include "main/spots/rules/quickfilterstate.h"
#include "testsupport/modalanswer.h"

#include <QApplication>
#include <QColor>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QWindow>
#include <utility>

using namespace velorin;

namespace {

// The words a launcher starts from a desktop entry's Exec key: the value's
// escapes undone, then each quoted word with its backslash escapes.
QStringList DesktopExecWords(const QString &entryFile)
{
    QFile file(entryFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString exec;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5)
                       .replace(QStringLiteral("\\\\"), QStringLiteral("\\"))
                       .replace(QStringLiteral("%%"), QStringLiteral("%"));
    QStringList words;
    QString word;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted && c == QLatin1Char('\\') && i + 1 < exec.size())
            word += exec.at(++i);
        else if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(' ') && !quoted)
            words << std::exchange(word, QString());
        else
            word += c;
    }
    words << word;
    return words;
}

// The mail links the desktop is handed.
class MailCatcher : public QObject
{
    Q_OBJECT

public:
    MailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "take"); }
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> links;

public slots:
    void take(const QUrl &url) { links << url; }
};

// Runs `step` on the next modal window once it is shown and active, or fails
// after a generous wait; it never leaves one open.
void OnNextModal(std::function<void(QWidget *modal)> step)
{
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(velorin::testing::kModalBoundMs);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, step = std::move(step)] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool ready = modal && velorin::testing::ShownAndActive(*modal);
        if (!ready && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (!ready) {
            ADD_FAILURE() << "no modal window came up";
            velorin::testing::CloseTopModal();
            return;
        }
        step(modal);
        if (QApplication::activeModalWidget() == modal)
            modal->close();
    });
    timer->start(5);
}

// The program's trace is the process's: while this lives it writes to the
// start's log, with tracing on.
class TracingTo
{
public:
    explicit TracingTo(const Globals &start) : m_devel(globals().Devel), m_file(globals().TraceFile)
    {
        globals().Devel = true;
        globals().TraceFile = start.TraceFile;
    }
    ~TracingTo()
    {
        globals().Devel = m_devel;
        globals().TraceFile = m_file;
    }
    TracingTo(const TracingTo &) = delete;
    TracingTo &operator=(const TracingTo &) = delete;

private:
    bool m_devel;
    std::shared_ptr<TraceLog> m_file;
};

QString VisiblePage(const QWidget &dialog)
{
    const auto *tree = dialog.findChild<QTreeWidget *>();
    const QTreeWidgetItem *item = tree ? tree->currentItem() : nullptr;
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// The next file dialog takes `path`, typed into its name box as the operator
// does: selectFile leaves a name box that has the focus as it is.
void ChooseInNextFileDialog(const QString &path)
{
    OnNextModal([path](QWidget *modal) {
        auto *files = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(files);
        files->setDirectory(QFileInfo(path).absolutePath());
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QFileInfo(path).fileName());
        QMetaObject::invokeMethod(files, &QDialog::accept);
    });
}

// Keys of section "Settings" stored before the start reads them.
void StoreSettings(WiredStart &start,
                   std::initializer_list<std::pair<const char *, const char *>> values)
{
    for (const auto &[key, value] : values)
        start.g.Settings->save(QStringLiteral("Settings"), QLatin1String(key),
                               QLatin1String(value));
}

} // namespace

// Started with "noinit" the settings file is not read: the bars' tips follow
// the loaded default, as the rest of the program does, not the file.
TEST(StartStages, NoInitBarTipsFollowTheLoadedDefaultNotTheFile)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("DisplayToolTips"),
                           QStringLiteral("False"));
    start.g.NoInit = true;
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    EXPECT_TRUE(start.g.DisplayToolTips);
    EXPECT_TRUE(start.window->commandBars().displayToolTips());
    start.window->close();
}

// Started with "noinit" no window counts as open at the last close, whatever
// the file recorded: the reopen flags are not read.
TEST(StartStages, NoInitReadsNoRecordOfOpenWindows)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    for (const ReopenEntry &entry : ReopenEntries())
        start.g.Settings->save(QStringLiteral("Settings"), QLatin1String(entry.key),
                               QStringLiteral("True"));
    start.g.NoInit = true;
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    for (int i = 0; i < ReopenEntryCount; ++i)
        EXPECT_FALSE(start.window->reopenFlags()[size_t(i)]) << ReopenEntries()[size_t(i)].key;
    start.window->close();
}

// Every recorded window can come back: the wired program knows the opener
// or the form each reopen step names.
TEST(StartStages, EveryRecordedWindowHasAWayBack)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    for (const ReopenEntry &entry : ReopenEntries()) {
        const QString opener = QString::fromLatin1(entry.opener);
        if (opener.isEmpty() || opener == QLatin1String("OpenRTTY"))
            continue; // no step of its own; the modem opener chooses its program
        EXPECT_TRUE(start.window->opener().isRegistered(opener)) << entry.key;
    }
    for (const char *other : {"OpenBasicLog", "Form74"})
        EXPECT_TRUE(start.window->opener().isRegistered(QLatin1String(other))) << other;
    start.window->close();
}

// After a settings load that failed, Live switched on at the status pane
// stays on at the web server through the next activation of the window.
TEST(StartStages, LiveSwitchedOnAtThePaneStaysOnThroughTheNextActivation)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    start.g.LoadErrorDetected = true;
    start.window->messageBox = [](const QString &, int, int) { return int(QMessageBox::Yes); };
    ASSERT_FALSE(start.g.Live.enabled());
    // The pane's click, as its label reports it.
    start.window->StatusBar_PaneClick(MainStatusBar::Live);
    ASSERT_TRUE(start.g.VelorinLive);
    ASSERT_TRUE(start.g.Live.enabled());
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(start.window.get(), &activate);
    EXPECT_TRUE(start.g.Live.enabled());
    start.g.LoadErrorDetected = false;
    start.window->close();
}

// Help > About with radio A a Kenwood TS-2000: the support request names the
// maker as the radio server calls it, and the model. The window has a fixed
// size, and the missing system information program gets a plain box.
TEST(StartStages, TheAboutWindowsSupportMailNamesTheRadiosMakerAndModel)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    start.radioA(sim.rigEnd());
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    ASSERT_TRUE(start.ticksUntil([&] { return start.g.Rig().bRadioOK; }));
    MailCatcher mail;
    const TempFolder noPrograms;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", noPrograms.path().toUtf8());
    bool seen = false;
    QMessageBox::Icon icon = QMessageBox::Information;
    QString boxText;
    OnNextModal([&](QWidget *about) {
        seen = about->objectName() == QLatin1String("frmAbout");
        ASSERT_TRUE(seen) << about->objectName().toStdString();
        EXPECT_EQ(about->layout()->sizeConstraint(), QLayout::SetFixedSize);
        EXPECT_EQ(about->minimumSize(), about->maximumSize());
        auto *link = about->findChild<QLabel *>(QStringLiteral("Label2"));
        ASSERT_TRUE(link);
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, link->height() / 2));
        OnNextModal([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                icon = box->icon();
                boxText = box->text();
            }
        });
        about->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    });
    start.window->commandBars().action(CommandId::About)->trigger();
    qputenv("PATH", path);
    ASSERT_TRUE(seen);
    EXPECT_EQ(boxText, QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    ASSERT_EQ(mail.links.size(), 1);
    EXPECT_TRUE(mail.links.first().toString().contains(
        QStringLiteral("%0D%0ARig: Kenwood TS-2000 %0D%0AVelorin version: ")))
        << mail.links.first().toString().toStdString();
    start.window->close();
}

// Hand-edited quick-filter texts in the settings file reach the spot
// manager's quick filter as the character rule reads them: a "1" switches a
// flag on, another digit off, anything else or a missing position leaves it.
TEST(StartStages, HandEditedQuickFilterTextsAreReadPositionByPosition)
{
    // Follow the radio, 160 m, 20 m, 1.25 m, engaged; phone, RTTY, CW.
    const struct
    {
        const char *bands, *modes, *flags;
    } cases[] = {
        {"1111111111111", "111", "11100 111"},
        {"1111111111111111", "000", "11111 000"},
        {"111111211111111", "111", "11011 111"},
        {"01000000000000", "1x1", "01000 101"},
        {"10000000000000", "10", "10000 100"},
        // A digit of another script is no digit: follow-the-radio keeps its start value.
        {"\u066100000000000001", "111", "10001 111"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.bands) + " " + c.modes);
        WiredStart start;
        start.skipExpressSetup();
        start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter"),
                               QString::fromUtf8(c.bands));
        start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("DXSMMFilter"),
                               QString::fromUtf8(c.modes));
        start.window->load();
        ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
        const SpotQuickFilter &f = start.services->quickFilter.filter();
        QString read;
        for (const bool on : {f.currentBand, f.bands[0], f.bands[5], f.bands[12], f.engaged})
            read += on ? QLatin1Char('1') : QLatin1Char('0');
        read += QLatin1Char(' ');
        for (const bool on : {f.phone, f.rtty, f.cw})
            read += on ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(read, QLatin1String(c.flags));
        start.window->close();
    }
}

// With "Devel" on, a quick-filter position that cannot be read ends the
// start as a failure of its stage, with the trace line naming it.
TEST(StartStages, WithDevelOnAnUnreadableQuickFilterPositionEndsTheStart)
{
    WiredStart start;
    start.skipExpressSetup();
    StoreSettings(start, {{"Devel", "True"}, {"DXSMMFilter", "1x1"}});
    start.window->load();
    EXPECT_TRUE(start.window->startupFailed());
    EXPECT_TRUE(start.g.LoadErrorDetected);
    EXPECT_TRUE(start.trace().contains(
        QStringLiteral("8 Check log integrity, modem port, parse filters, assign rig Startup 13 "
                       "Type mismatch in the quick filter: ")))
        << start.trace().toStdString();
}

// The boxes of a start that cannot go on: another copy running warns; a
// start error shows its text alone, with OK and the program's title.
TEST(StartStages, TheBoxOfAStartThatCannotGoOnCarriesItsIcon)
{
    StartOutcome running;
    running.kind = StartOutcome::Kind::AlreadyRunning;
    StartOutcome failed;
    failed.kind = StartOutcome::Kind::StartError;
    failed.step = 2;
    failed.errorText = QStringLiteral("Path not found: /nowhere/Logs");
    const struct
    {
        StartOutcome outcome;
        QMessageBox::Icon icon;
        const char *text;
    } cases[] = {
        {running, QMessageBox::Warning, "Velorin is already running."},
        {failed, QMessageBox::NoIcon, "Start Error 2: Path not found: /nowhere/Logs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        bool seen = false;
        OnNextModal([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(box);
            seen = true;
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Velorin"));
            EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        });
        ShowStartOutcome(c.outcome);
        EXPECT_TRUE(seen);
    }
}

// The system's time zone for one test: TZ as given, the one before again at
// the end.
class SystemTimeZoneForTest
{
public:
    explicit SystemTimeZoneForTest(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
    }
    ~SystemTimeZoneForTest()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
    }
    SystemTimeZoneForTest(const SystemTimeZoneForTest &) = delete;
    SystemTimeZoneForTest &operator=(const SystemTimeZoneForTest &) = delete;

private:
    bool m_had;
    QByteArray m_before;
};

// A system that cannot name its time zone: the start goes on, on the clock's
// own offset, and with tracing on the trace says why the zone was not read.
TEST(StartStages, ASystemTimeZoneThatCannotBeReadIsTracedAndTheStartGoesOn)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("OpenWindowsOnStart"),
                           QStringLiteral("False"));
    const SystemTimeZoneForTest zone("Nowhere/Nothing");
    {
        const TracingTo tracing(start.g);
        start.window->load();
    }
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    const QString trace = start.trace();
    EXPECT_TRUE(trace.contains(QStringLiteral(" UpdateTimeData entry\r\n"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral(
        " UpdateTimeData error: The system does not know its time zone. Velorin\r\n")))
        << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("UpdateTimeData exit")));
    start.window->close();
}

// With tracing on, the log check is traced once, at its stage, after the
// program's version lines; the version line dates itself as every other
// trace line with a date does (the locale's short date and the time).
TEST(StartStages, TheLogCheckIsTracedOnceAfterTheVersionLines)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    StoreSettings(start, {{"OpenWindowsOnStart", "False"}, {"Devel", "True"}});
    const QDateTime before = QDateTime::currentDateTime();
    {
        const TracingTo tracing(start.g);
        start.window->load();
    }
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    const QString trace = start.trace();
    EXPECT_EQ(trace.count(QStringLiteral(" Log check passed\r\n")), 1) << trace.toStdString();
    const qsizetype version = trace.indexOf(QStringLiteral(" Got Global Settings\r\n"));
    ASSERT_GE(version, 0) << trace.toStdString();
    EXPECT_GT(trace.indexOf(QStringLiteral(" Log check passed\r\n")), version);
    const QString prefix = QStringLiteral(" Velorin version ") +
                           ProgramVersionText(QCoreApplication::applicationVersion()).mid(8) +
                           QLatin1Char(' ');
    const qsizetype at = trace.indexOf(prefix);
    ASSERT_GE(at, 0) << trace.toStdString();
    const qsizetype from = at + prefix.size();
    const QString when = trace.mid(from, trace.indexOf(QStringLiteral("\r\n"), from) - from);
    bool dated = false;
    for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1) && !dated; t = t.addSecs(1))
        dated = when == GeneralDateTimeText(t);
    EXPECT_TRUE(dated) << when.toStdString();
    start.window->close();
}

// A zone whose files keep summer time as its standard and mark the winter as
// negative daylight time (Europe/Dublin): the start takes the offset the
// clock shows, in winter and in summer.
TEST(StartStages, AZoneWithNegativeDaylightTimeStartsOnTheClocksOffset)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    const SystemTimeZoneForTest zone("Europe/Dublin");
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    const int clock = QDateTime::currentDateTime().offsetFromUtc();
    EXPECT_DOUBLE_EQ(start.g.TimeZone.utcOffsetHours(), clock / 3600.0);
    EXPECT_EQ(start.g.TimeZone.daylightNow(), clock == 3600);
    start.window->close();
}

// A set that holds the Quick Log's old token "|65|" (Station Settings saved
// with the Quick Log preferred) opens the log window outside on every road
// to it, and reads "|23|" afterwards.
TEST(StartStages, TheOldQuickLogTokenOpensTheLogWindowOutsideAndIsFolded)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    MDIForm1 &window = *start.window;
    const struct
    {
        const char *road;
        std::function<void()> open;
    } roads[] = {
        {"the tool bar's Log", [&] { window.commandBars().action(1197)->trigger(); }},
        {"the View menu's opener",
         [&] { window.opener().open(QStringLiteral("OpenAdvancedLog")); }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        start.g.outside().setText(QStringLiteral("||65|"));
        r.open();
        QWidget *host = window.opener().loadedForm(QStringLiteral("Form85"));
        ASSERT_TRUE(host);
        EXPECT_TRUE(host->isWindow());
        EXPECT_FALSE(window.opener().loadedForm(QStringLiteral("Form23")));
        EXPECT_EQ(start.g.outside().text(), QStringLiteral("||23|"));
        const QPointer<QWidget> closed(host);
        host->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
    }
    start.g.outside().setText(QString());
    window.close();
}

// Every key that both the record of open windows and the settings writer
// write at the close: the writer, which comes second, keeps the record.
TEST(StartStages, EveryKeyTheOpenWindowRecordAndTheSettingsWriterBothWriteKeepsTheRecord)
{
    QStringList shared;
    for (const ReopenEntry &e : ReopenEntries())
        if (const SettingKey *key = GlobalSettingKey(QLatin1String(e.key)); key && key->written())
            shared << QLatin1String(e.key);
    EXPECT_EQ(shared, QStringList{QStringLiteral("AwardDXCCSumOpen")})
        << "a new key both write: add it to the wired case below";
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open at the close" : "closed at the close");
        Globals g;
        ReopenFlags recorded{};
        for (const QString &key : shared) {
            SetSettingField(*GlobalSettingKey(key), g, open ? "False" : "True");
            recorded[ReopenIndex(key.toLatin1().constData())] = open;
        }
        KeepOpenWindowFlags(g, recorded);
        for (const QString &key : shared)
            EXPECT_EQ(SettingFieldValue(*GlobalSettingKey(key), g).toBool(), open)
                << key.toStdString();
    }
}

// The DXCC Summary open at the close comes back at the next start: the
// settings written at the close keep what the record of open windows stored.
TEST(StartStages, ADxccSummaryOpenAtTheCloseIsReopenedAtTheNextStart)
{
    REQUIRE_CLEAN_SESSION_BUS();
    std::shared_ptr<TempFolder> home;
    {
        WiredStart start;
        home = start.homeKept;
        start.skipExpressSetup();
        start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MyCall"),
                               QStringLiteral("W1AW"));
        ASSERT_TRUE(start.loadsReady());
        ASSERT_FALSE(start.g.AwardDXCCSumOpen);
        start.window->executeCommand(1186);
        ASSERT_TRUE(start.window->opener().loadedForm(QStringLiteral("Form27")));
        start.window->close();
        EXPECT_EQ(StoredSetting(*start.g.Settings, QStringLiteral("AwardDXCCSumOpen")),
                  QStringLiteral("True"));
    }
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs));
    WiredStart again(home);
    ASSERT_TRUE(again.loadsReady());
    EXPECT_TRUE(again.ticksUntil(
        [&] { return bool(again.window->opener().loadedForm(QStringLiteral("Form27"))); }));
    again.window->close();
}

// The log window's settings commands open their dialog on the page each
// names, through the log window's own menu.
TEST(StartStages, EveryLogWindowSettingsCommandOpensItsDialogOnItsPage)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    ASSERT_TRUE(start.window->OpenAdvancedLog());
    auto *log = start.window->findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_TRUE(log);
    const struct
    {
        int command;
        const char *dialog, *page;
    } cases[] = {
        {1043, "frmOptions", "Log Focus Call to Log"},
        {1044, "frmOptions", "Log Lookup Options"},
        {1045, "frmOptions", "Log When QSO Logged"},
        {1046, "frmOptions", "Log Time/Date Entry"},
        {1047, "frmOptions", "Log Preferred Style"},
        {1048, "frmOptions", "Callbook US"},
        {1049, "frmOptions", "Callbook International"},
        {1061, "frmOptions", "Log All Logs"},
        {1056, "Form43", "Fonts"},
        {1058, "Form43", "Backup Periodic"},
        {1059, "Form43", "Backup Program Exit"},
        {1060, "Form43", "Backup Destination"},
        {1052, "Form61", "Radio A Name"},
        {1053, "Form61", "Radio B Name"},
        {1054, "Form61", "Radio C Name"},
        {1055, "Form61", "Radio D Name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QString dialog, page;
        OnNextModal([&](QWidget *modal) {
            dialog = modal->objectName();
            page = VisiblePage(*modal);
        });
        QAction *command = log->grid()->command(c.command);
        ASSERT_TRUE(command);
        command->trigger();
        EXPECT_EQ(dialog, QLatin1String(c.dialog));
        EXPECT_EQ(page, QLatin1String(c.page));
    }
    start.window->close();
}

// File > New Master Logbook..., Yes to the shortcut question: the shortcut
// goes into the folder the desktop names, made when it is missing; where
// none can be made the box says why.
TEST(StartStages, ANewMasterLogbooksShortcutGoesIntoTheDesktopsFolder)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const struct
    {
        const char *desktop, *userDirs;
        bool fileInTheWay;
        const char *why;
        const char *logbook = "Contest.db";
        const char *shortcut = "Contest";
    } cases[] = {
        {"Desktop", nullptr, false, nullptr},
        {"Schreibtisch", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", false, nullptr},
        {"Desktop", nullptr, true, " is not a folder."},
        {"Desktop", nullptr, false, nullptr, "Bob's Contest.2024.db", "Bob's Contest"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.desktop);
        WiredStart start;
        ASSERT_TRUE(start.loadsReadyWithoutWindows());
        if (c.userDirs)
            start.home.writeFile(QStringLiteral(".config/user-dirs.dirs"), c.userDirs);
        if (c.fileInTheWay)
            start.home.writeFile(QLatin1String(c.desktop), "not a folder");
        QStringList boxes;
        start.window->messageBox = [&boxes](const QString &text, int, int) {
            boxes << text;
            return int(text.startsWith(QLatin1String("Do you want to create a shortcut"))
                           ? QMessageBox::Yes
                           : QMessageBox::No);
        };
        const QString logbook = start.data("Databases/") + QString::fromUtf8(c.logbook);
        ChooseInNextFileDialog(logbook);
        // The test mode of the standard paths reads no user dirs; the home
        // is the test's own.
        QStandardPaths::setTestModeEnabled(!c.userDirs);
        start.window->commandBars().action(1056)->trigger();
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_EQ(start.g.Log.path(), logbook) << boxes.join('\n').toStdString();
        const QString shortcut =
            start.home.file(QLatin1String(c.desktop) + QLatin1Char('/') +
                            QString::fromUtf8(c.shortcut) + QStringLiteral(".desktop"));
        const QString failed =
            QStringLiteral("Velorin encountered a problem, shortcut not created.");
        if (!c.why) {
            EXPECT_TRUE(QFileInfo(shortcut).isFile()) << boxes.join('\n').toStdString();
            EXPECT_FALSE(boxes.join('\n').contains(failed));
            // Started from the shortcut, the program opens that logbook.
            const QStringList words = DesktopExecWords(shortcut);
            ASSERT_EQ(words.size(), 2);
            EXPECT_EQ(ParseStartSwitches(words.mid(1).join(QLatin1Char(' '))).logbook, logbook);
        } else {
            EXPECT_FALSE(QFileInfo::exists(shortcut));
            const QString box = boxes.filter(failed).value(0);
            EXPECT_TRUE(box.endsWith(QLatin1String(c.why))) << box.toStdString();
        }
        start.window->close();
    }
}

// File > Open Master Logbook...: a logbook without an operator gives back
// the call the program started with, even when a full settings save after
// an earlier switch stored that switch's call.
TEST(StartStages, OpenMasterLogbookWithoutOperatorGivesBackTheStartingCall)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MyCall"),
                           QStringLiteral("W1START"));
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    start.window->messageBox = [](const QString &, int, int) { return int(QMessageBox::No); };
    const auto logbook = [&](const char *name, const QString &op) {
        const QString path = start.data(name);
        EXPECT_TRUE(CreateEmptyLogbook(path));
        DbConnection c(path);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("UPDATE LogList SET Operator = ?"));
        q.addBindValue(op);
        EXPECT_TRUE(q.exec());
        return path;
    };
    const auto open = [&](const QString &path) {
        ChooseInNextFileDialog(path);
        start.window->commandBars().action(1055)->trigger();
        EXPECT_EQ(start.g.Log.path(), path);
    };
    const QString club = logbook("Databases/Club.db", QStringLiteral("W9CLUB"));
    const QString empty = logbook("Databases/Empty.db", QString());
    open(club);
    EXPECT_EQ(start.g.MyCall, QStringLiteral("W9CLUB"));
    ASSERT_TRUE(start.window->SaveGlobalSettings()); // as a settings dialog's OK does
    open(empty);
    EXPECT_EQ(start.g.MyCall, QStringLiteral("W1START"));
    start.window->close();
}

// File > Open Master Logbook... and New Master Logbook...: pointing the
// program at another logbook changes no contact, so an exit backup kept for
// changes asks nothing at the closing; the latest contacts are the new
// logbook's.
TEST(StartStages, SwitchingTheMasterLogbookIsNoChangeAndBringsItsLatestContacts)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const auto addContact = [](const QString &logbook, const QString &call) {
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, band, mode, time_start) "
                                 "VALUES ('Main', ?, '20M', 'CW', '2026-05-01T12:00:00Z')"));
        q.addBindValue(call);
        return q.exec();
    };
    const struct
    {
        int command;
        const char *logbook;
        bool exists;
        QStringList latest;
    } cases[] = {{1055, "Databases/Club.db", true, {"W9NEW"}},
                 {1056, "Databases/Contest.db", false, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        WiredStart start;
        StoreSettings(start, {{"BackupOnShutdown", "True"},
                              {"BackupWhenChanges", "True"},
                              {"BackupLogShutdownPrompt", "1"}});
        ASSERT_TRUE(start.loadsReadyWithoutWindows());
        QStringList boxes;
        start.window->messageBox = [&boxes](const QString &text, int, int) {
            boxes << text;
            return int(QMessageBox::No);
        };
        // The old logbook's contact, as the last write left the latest list.
        ASSERT_TRUE(addContact(start.g.Log.path(), QStringLiteral("DL1OLD")));
        start.services->refreshLatestContacts(start.g.Log.path());
        const QString logbook = start.data(c.logbook);
        if (c.exists) {
            ASSERT_TRUE(CreateEmptyLogbook(logbook));
            ASSERT_TRUE(addContact(logbook, QStringLiteral("W9NEW")));
        }
        ASSERT_FALSE(start.g.Log.changedSinceBackup()) << "nothing logged since the start";
        ChooseInNextFileDialog(logbook);
        start.window->commandBars().action(c.command)->trigger();
        ASSERT_EQ(start.g.Log.path(), logbook) << boxes.join('\n').toStdString();
        QStringList latest;
        for (const LatestContact &contact : start.services->latestContacts)
            latest << contact.call;
        EXPECT_EQ(latest, c.latest);
        boxes.clear();
        start.window->close();
        EXPECT_TRUE(boxes.filter(QStringLiteral("Back up logbook")).isEmpty())
            << boxes.join('\n').toStdString();
    }
}

// File > Open Master Logbook... on a logbook of an older release, and New
// Master Logbook... from an older template: the switch brings the file up
// to date as a start does, so the log window's note and an award
// assignment are stored at once, not only after the next start.
TEST(StartStages, ASwitchedToOlderLogbookStoresNotesAndAwardsAtOnce)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const auto makeOld = [](const QString &path) {
        QFile::remove(path);
        if (!CreateEmptyLogbook(path))
            return false;
        DbConnection c(path);
        QSqlQuery q(c.db());
        for (const char *statement :
             {"ALTER TABLE LogList DROP COLUMN ALNote", "ALTER TABLE LogList DROP COLUMN DXSMNote",
              "ALTER TABLE LogConfig DROP COLUMN GridFore",
              "ALTER TABLE LogConfig DROP COLUMN GridBack", "DROP TABLE AwardLink",
              "DROP TABLE LogText"})
            if (!q.exec(QLatin1String(statement)))
                return false;
        return true;
    };
    const auto columns = [](const QString &path, const char *table) {
        QStringList names;
        DbConnection c(path);
        QSqlQuery q(c.db());
        if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))))
            while (q.next())
                names << q.value(1).toString();
        return names;
    };
    const struct
    {
        int command;
        const char *oldFile;
        const char *logbook;
    } cases[] = {{1055, "Databases/Old.db", "Databases/Old.db"},
                 {1056, "Databases/VLLogTemplate.vll", "Databases/New.db"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        WiredStart start;
        ASSERT_TRUE(start.loadsReadyWithoutWindows());
        start.window->messageBox = [](const QString &, int, int) { return int(QMessageBox::No); };
        ASSERT_TRUE(makeOld(start.data(c.oldFile)));
        const QString logbook = start.data(c.logbook);
        ChooseInNextFileDialog(logbook);
        start.window->commandBars().action(c.command)->trigger();
        ASSERT_EQ(start.g.Log.path(), logbook);
        EXPECT_TRUE(columns(logbook, "LogList").contains(QStringLiteral("ALNote")));
        EXPECT_TRUE(columns(logbook, "LogList").contains(QStringLiteral("DXSMNote")));
        EXPECT_TRUE(columns(logbook, "LogConfig").contains(QStringLiteral("GridFore")));
        EXPECT_TRUE(columns(logbook, "LogConfig").contains(QStringLiteral("GridBack")));
        EXPECT_TRUE(columns(logbook, "LogText").contains(QStringLiteral("Text")));
        EXPECT_TRUE(columns(logbook, "AwardLink").contains(QStringLiteral("log_name")));
        EXPECT_EQ(StoreLogNote(logbook, QStringLiteral("Main"), QStringLiteral("Club night")),
                  QString());
        bool found = false;
        EXPECT_EQ(ReadLogNote(logbook, QStringLiteral("Main"), &found),
                  QStringLiteral("Club night"));
        EXPECT_TRUE(found);
        DbConnection db(logbook);
        QSqlQuery q(db.db());
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO AwardLink (AwardRef, CallLink, Call, "
                                          "log_name) VALUES (291, 1, 'W9OLD', 'Main')")))
            << q.lastError().text().toStdString();
        start.window->close();
    }
}

// File > Open Master Logbook... on a file whose log list names a style but
// which has no style table: it is refused, and the log keeps its own style
// and QSL defaults.
TEST(StartStages, ARefusedMasterLogbookLeavesTheLogsStyle)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    QStringList boxes;
    start.window->messageBox = [&boxes](const QString &text, int, int) {
        boxes << text;
        return int(QMessageBox::No);
    };
    const QString style = start.g.Log.style();
    const QString sent = start.g.Log.qslSent();
    const QString received = start.g.Log.qslReceived();
    const QString old = start.g.Log.path();
    const QString path = start.data("Databases/NoStyles.db");
    ASSERT_TRUE(CreateEmptyLogbook(path));
    {
        DbConnection c(path);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("UPDATE LogList SET log_name = ?, log_style = 'Foreign Style'"));
        q.addBindValue(start.g.Log.logName());
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE LogConfig")));
    }
    ChooseInNextFileDialog(path);
    start.window->commandBars().action(1055)->trigger();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Not a valid Velorin Logbook.")});
    EXPECT_EQ(start.g.Log.path(), old);
    EXPECT_EQ(start.g.Log.style(), style);
    EXPECT_EQ(start.g.Log.qslSent(), sent);
    EXPECT_EQ(start.g.Log.qslReceived(), received);
    start.window->close();
}

// Radio > Start MixW: with no program file where "MixWParms" points nothing
// happens and nothing is shown; with one there, the radio is handed over
// and the radio server is asked to start it with the whole text. No MixW
// links here, so the radio comes back set up as it was.
TEST(StartStages, StartMixWHandsTheRadioOverOnlyWhenItsProgramIsThere)
{
    REQUIRE_CLEAN_SESSION_BUS();
    // The spy hears the radio server's calls on the session bus only.
    const radio::RadioRoad road(radio::RadioRoad::Bus);
    for (const bool programThere : {false, true}) {
        SCOPED_TRACE(programThere ? "program there" : "no program");
        WiredStart start;
        SimulatedKenwood sim(start.home.path());
        ASSERT_TRUE(sim.ready());
        start.radioA(sim.rigEnd());
        const QString program = start.home.file(QStringLiteral("mixw/mixw3.exe"));
        if (programThere)
            start.home.writeFile(QStringLiteral("mixw/mixw3.exe"), "MZ");
        const QString parms = program + QStringLiteral("|-x");
        start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MixWParms"), parms);
        ASSERT_TRUE(start.loadsReadyWithoutWindows());
        ASSERT_TRUE(start.ticksUntil([&] { return start.g.Rig().bRadioOK; }));
        BusSpy spy;
        ASSERT_TRUE(spy.ready());
        start.warnings.clear();
        start.window->commandBars().action(1037)->trigger();
        start.window->tick().Timer1_Timer();
        EXPECT_TRUE(start.warnings.isEmpty()) << start.warnings.join('\n').toStdString();
        EXPECT_EQ(start.g.Rig().sRadioLetter,
                  programThere ? QStringLiteral("Z") : QStringLiteral("A"));
        if (programThere) {
            EXPECT_TRUE(spy.waitForCall(QStringLiteral("RunMixW(") + parms + QLatin1Char(')')))
                << spy.calls().join('\n').toStdString();
            EXPECT_TRUE(start.ticksUntil([&] {
                return start.g.Rig().sRadioLetter == QLatin1String("A") && start.g.Rig().bRadioOK;
            })) << start.g.Rig().sRadioLetter.toStdString();
        } else {
            EXPECT_TRUE(spy.calls(QStringLiteral("RunMixW")).isEmpty());
        }
        start.window->close();
    }
}

// A spot alert and a state notice, with tracing on: each writes every step
// of its show, in order.
TEST(StartStages, BothAlertPopUpsTraceEachStepOfTheirShow)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    const TracingTo tracing(start.g);
    const struct
    {
        const char *road;
        std::function<void()> pop;
        const char *showLine, *delay;
    } cases[] = {
        {"spot alert",
         [&] { start.window->hooks.frame->popMessage(QStringLiteral("|K1ABC|14025|")); },
         "Popup show", "Popup delay: 5000"},
        {"state notice",
         [&] { start.window->hooks.frame->popStateMessage(QStringLiteral("Telnet connected")); },
         "Popup show: Telnet connected", "Popup delay: 5000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        const qsizetype before = start.trace().size();
        c.pop();
        QStringList steps;
        for (const QString &line : start.trace().mid(before).split(QLatin1Char('\n')))
            if (const qsizetype at = line.indexOf(QLatin1String(" Popup ")); at >= 0)
                steps << line.mid(at + 1).trimmed();
        EXPECT_EQ(steps, (QStringList{"Popup close", "Popup close done", "Popup removeall",
                                      "Popup animation done", QLatin1String(c.delay),
                                      QLatin1String(c.showLine), "Popup end show"}));
    }
    start.window->close();
}

// Every opener of a window with a twin: the outside-window set decides the
// side, the other side's form is closed, and the opener writes its own trace
// lines around the show; both log openers fold the old token "|65|".
TEST(StartStages, EveryOpenerTakesTheStepsItsWindowsOpenerTakes)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    MDIForm1 &window = *start.window;
    const TracingTo tracing(start.g);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    closer.start(20);
    // The window's own load writes its start line where the show runs it.
    const QStringList spotsInside{"Open Spot Manager requested", "Form6.show is next line",
                                  "Form6 load start",
                                  "Form6 attempted: err=", "Form 6 (DXSM) DLL err: 0"};
    const QStringList spotsOutside{"Open Spot Manager requested", "Form 76 (DXSM) show",
                                   "Form6 load start", "Form 76 (DXSM) DLL err: 0",
                                   "Form 76 (DXSM) err: "};
    const struct
    {
        const char *opener, *token, *inside, *outside;
        QStringList insideTrace, outsideTrace;
    } openers[] = {
        {"OpenSpectrum", "|1|", "Form1", "Form75", {}, {}},
        {"OpenClock", "|107|", "Form107", "Form106", {}, {}},
        {"OpenSpotManager", "|6|", "Form6", "Form76", spotsInside, spotsOutside},
        {"OpenDXCCEntityStatus", "|49|", "Form49", "Form77", {}, {}},
        {"OpenDXTracker", "|57|", "Form57", "Form78", {}, {}},
        {"OpenInstantWebPage", "|7|", "Form7", "Form80", {}, {}},
        {"OpenBasicLog", "|23|", "Form65", "Form81", {}, {}},
        {"OpenBasicLog", "|65|", "Form65", "Form81", {}, {}},
        {"OpenMorseCode", "|2|", "Form2", "Form82", {}, {}},
        {"OpenTuner",
         "|4|",
         "Form4",
         "Form83",
         {"Open tuner window", "Frm4 err: ", "Open tuner 4"},
         {"Open tuner window"}},
        {"OpenMap", "|8|", "Form8", "Form84", {}, {}},
        {"OpenAdvancedLog", "|23|", "Form23", "Form85", {}, {}},
        {"OpenAdvancedLog", "|65|", "Form23", "Form85", {}, {}},
        {"OpenBandSpotter", "|62|", "Form62", "Form79", {}, {}},
    };
    const auto traced = [&](qsizetype from) {
        QStringList lines;
        for (QString line : start.trace().mid(from).split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            for (const char *known : {"Open Spot Manager", "Form6", "Form 6 ", "Form 76",
                                      "Open DXSM", "Open tuner window", "Open tuner 4", "Frm4"})
                if (const qsizetype at = line.indexOf(QLatin1String(known)); at >= 0) {
                    lines << line.mid(at);
                    break;
                }
        }
        return lines;
    };
    for (const auto &o : openers) {
        SCOPED_TRACE(std::string(o.opener) + " " + o.token);
        for (const bool outside : {false, true}) {
            SCOPED_TRACE(outside ? "outside" : "inside");
            start.g.outside().setText(outside ? QLatin1String(o.token) : QStringLiteral("||"));
            const qsizetype before = start.trace().size();
            ASSERT_TRUE(window.opener().open(QLatin1String(o.opener)));
            const QLatin1String wanted(outside ? o.outside : o.inside);
            const QLatin1String other(outside ? o.inside : o.outside);
            QWidget *host = window.opener().loadedForm(wanted);
            ASSERT_TRUE(host);
            EXPECT_EQ(host->isWindow(), outside);
            EXPECT_FALSE(window.opener().loadedForm(other));
            EXPECT_EQ(traced(before), outside ? o.outsideTrace : o.insideTrace);
            if (outside)
                EXPECT_FALSE(start.g.outside().text().contains(QLatin1String("|65|")));
        }
        velorin::testing::CloseFrameWindows(&window);
        for (const QString &form : window.opener().loadedForms())
            window.opener().closeForm(form);
    }
    start.g.outside().setText(QString());
    window.close();
}

// The log window's pop-up Save Log Style As...: the dialog carries the
// program's pop-up help, as its sibling Open Log Style does.
TEST(StartStages, SaveLogStyleAsCarriesThePopUpHelp)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    ASSERT_TRUE(start.window->OpenAdvancedLog());
    auto *log = start.window->findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_TRUE(log);
    QString dialog;
    bool helped = false;
    OnNextModal([&](QWidget *modal) {
        dialog = modal->objectName();
        helped = modal->findChild<QObject *>(QStringLiteral("PopupHelp")) != nullptr;
    });
    QAction *saveAs = log->grid()->popupItem(QStringLiteral("puLogSaveLogStyleAs"));
    ASSERT_TRUE(saveAs);
    saveAs->trigger();
    EXPECT_EQ(dialog, QStringLiteral("Dialog1"));
    EXPECT_TRUE(helped);
    start.window->close();
}

// The Bands panel's hints of a spot manager outside the main window show
// while another window is the active one.
TEST(StartStages, TheBandsPanelsHintsShowWhileItsWindowIsNotActive)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    start.g.DisplayToolTips = true;
    start.g.outside().setText(QStringLiteral("||6|"));
    start.g.SpotManager.selectShortcut(2); // the Bands panel in front
    ASSERT_TRUE(start.window->OpenSpotManager());
    QWidget *host = start.window->opener().loadedForm(QStringLiteral("Form76"));
    ASSERT_TRUE(host);
    auto *bands = host->findChild<spots::manager::BandsPanel *>();
    ASSERT_TRUE(bands);
    QWidget *button = bands->bandButton(0);
    // The shortcut bar, hidden at a first start, as its command shows it.
    auto *manager = host->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    if (manager->shortcutBar().isHidden())
        manager->shortcutBar().toggle(2020);
    host->resize(1400, 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 2000));
    QApplication::setActiveWindow(start.window.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host->isActiveWindow(); }, 2000));
    QWidget *under = host->childAt(button->mapTo(host, button->rect().center()));
    ASSERT_EQ(under, button);
    // The pointer comes to rest over the 160 m button, as the window system
    // tells it.
    QWindow *shown = host->windowHandle();
    ASSERT_TRUE(shown);
    const QPoint at = button->mapTo(host, button->rect().center());
    QTest::mouseMove(shown, at - QPoint(2, 2));
    QTest::mouseMove(shown, at);
    // The panel's own tip window shows it.
    auto *tip = bands->findChild<QLabel *>(QStringLiteral("TipWindow"));
    ASSERT_TRUE(tip);
    EXPECT_TRUE(QTest::qWaitFor(
        [tip] { return tip->isVisible() && tip->text().startsWith("BAND FILTER"); }, 3000));
    // The header, a blank line, then the button's own text.
    EXPECT_EQ(tip->text(),
              QStringLiteral("BAND FILTER\r\n\r\nClick 160 to see spots on 160 Meters.\r\n\r\n"
                             "HINTS: Use Ctrl+Click to add multiple bands.  Right-click to reset "
                             "all filters. Turn filters on and off using the Quick Filter button "
                             "on the DX Spot Manager toolbar."));
    // Dark grey on pale yellow, standing 20 seconds.
    EXPECT_EQ(tip->palette().color(QPalette::WindowText), QColor(0x33, 0x33, 0x33));
    EXPECT_EQ(tip->palette().color(QPalette::Window), QColor(247, 252, 203));
    EXPECT_EQ(button->toolTipDuration(), 20000);
    EXPECT_EQ(bands->button(QStringLiteral("HF"))->toolTipDuration(), 20000);
    EXPECT_EQ(bands->button(QStringLiteral("HF"))->toolTip(),
              QStringLiteral("BAND FILTER\r\n\r\nSelect all HF band buttons."));
    // What Qt reads, on the window, to show a tip there while it is not
    // active (the offscreen platform shows it either way).
    EXPECT_TRUE(host->testAttribute(Qt::WA_AlwaysShowToolTips));
    start.g.outside().setText(QString());
    start.window->close();
}

namespace {

// The main window's own window once the start is done, where the window
// system delivers its keys; none when the start failed.
QWindow *ReadyWindowOf(WiredStart &start)
{
    return start.loadsReadyWithoutWindows() ? start.window->windowHandle() : nullptr;
}

} // namespace

// The Caps Lock and Num Lock panes show the keyboard's locks as each key
// the window system delivers leaves them (its press and its release, each
// with the state from before it), and are blank while a lock is off; a lock
// switched off goes off with its key.
TEST(StartStages, TheLockPanesFollowTheKeyboardsLocks)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    QWindow *window = ReadyWindowOf(start);
    ASSERT_TRUE(window);
    MainStatusBar &panes = start.window->statusPanes();
    // The offscreen platform has no keyboard state to read: each key's own
    // report stands.
    panes.readLocksFrom(nullptr);
    // X11's state bits before the key: Lock 0x02, Num Lock (Mod2) 0x10,
    // Shift 0x01; a lock goes on as its key goes down and off as it comes up.
    const struct
    {
        Qt::Key key;
        quint32 beforePress, beforeRelease;
        const char *caps, *num;
    } keys[] = {
        {Qt::Key_Shift, 0x12, 0x13, "CAP", "NUM"}, {Qt::Key_Shift, 0x00, 0x01, "", ""},
        {Qt::Key_CapsLock, 0x00, 0x02, "CAP", ""}, {Qt::Key_NumLock, 0x02, 0x12, "CAP", "NUM"},
        {Qt::Key_CapsLock, 0x12, 0x12, "", "NUM"}, {Qt::Key_Shift, 0x10, 0x11, "", "NUM"},
        {Qt::Key_NumLock, 0x10, 0x10, "", ""},     {Qt::Key_A, 0x00, 0x00, "", ""},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(QString::number(k.key, 16).toStdString() + " " +
                     std::to_string(k.beforePress));
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, 50, 0, k.beforePress);
        QApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, 50, 0, k.beforeRelease);
        QApplication::sendEvent(window, &release);
        EXPECT_EQ(panes.paneText(MainStatusBar::CapsLock), QLatin1String(k.caps));
        EXPECT_EQ(panes.paneText(MainStatusBar::NumLock), QLatin1String(k.num));
    }
    start.window->close();
}

namespace {

// A keyboard whose locks the test sets, read as the window system's is.
class SetKeyboardLocks final : public velorin::KeyboardLocks
{
public:
    explicit SetKeyboardLocks(velorin::LockKeys &state) : m_state(state) {}
    std::optional<velorin::LockKeys> now() override { return m_state; }

private:
    velorin::LockKeys &m_state;
};

} // namespace

// Where the window system tells the keyboard's state, the lock panes show
// it from the start and as it is after each key, whichever key switched a
// lock and whatever state the key's event carried.
TEST(StartStages, TheLockPanesShowTheStateTheWindowSystemReads)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    QWindow *window = ReadyWindowOf(start);
    ASSERT_TRUE(window);
    MainStatusBar &panes = start.window->statusPanes();
    velorin::LockKeys keyboard{true, true};
    panes.readLocksFrom(std::make_unique<SetKeyboardLocks>(keyboard));
    EXPECT_EQ(panes.paneText(MainStatusBar::CapsLock), QStringLiteral("CAP"));
    EXPECT_EQ(panes.paneText(MainStatusBar::NumLock), QStringLiteral("NUM"));
    const struct
    {
        Qt::Key key;
        velorin::LockKeys after;
        const char *caps, *num;
    } keys[] = {
        {Qt::Key_CapsLock, {false, true}, "", "NUM"},
        {Qt::Key_NumLock, {false, false}, "", ""},
        // A lock switched by another program or keyboard shows at the next key.
        {Qt::Key_A, {true, false}, "CAP", ""},
        {Qt::Key_CapsLock, {false, false}, "", ""},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(QString::number(k.key, 16).toStdString());
        // The events report the state from before the key, as X11 does.
        const quint32 before = 0x02 * keyboard.caps + 0x10 * keyboard.num;
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, 50, 0, before);
        QApplication::sendEvent(window, &press);
        keyboard = k.after;
        QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, 50, 0, before);
        QApplication::sendEvent(window, &release);
        EXPECT_EQ(panes.paneText(MainStatusBar::CapsLock), QLatin1String(k.caps));
        EXPECT_EQ(panes.paneText(MainStatusBar::NumLock), QLatin1String(k.num));
    }
    start.window->close();
}

// View > DX Spot Manager highlighted in its menu is the entry the operator
// chose: while it is, the command opens the spot manager rather than hand F6
// to a digital window; the closed menu leaves nothing highlighted.
TEST(StartStages, TheSpotManagersHighlightedMenuEntryIsKnownToItsCommand)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    auto *view = start.window->findChild<QMenu *>(QStringLiteral("mnuView"));
    ASSERT_TRUE(view);
    QAction *spots = nullptr, *log = nullptr;
    for (QAction *a : view->actions()) {
        if (a->property("commandId").toInt() == 1028)
            spots = a;
        if (a->property("commandId").toInt() == 1030)
            log = a;
    }
    ASSERT_TRUE(spots && log);
    view->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
    view->setActiveAction(spots);
    EXPECT_TRUE(start.g.bDXSMMenuSelected);
    view->setActiveAction(log);
    EXPECT_FALSE(start.g.bDXSMMenuSelected);
    view->setActiveAction(spots);
    view->hide();
    // Cleared after the hide's own turn, so a command the entry triggers
    // still reads it.
    EXPECT_TRUE(start.g.bDXSMMenuSelected);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !start.g.bDXSMMenuSelected; }, 2000));
    start.window->close();
}

#include "startstages_test.moc"
