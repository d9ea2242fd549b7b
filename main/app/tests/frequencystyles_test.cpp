#include "main/app/tests/wiredstart.h"
#include "main/core/logviewstate.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"
#include "main/settings/programsettings.h"
#include "main/settings/station/stationsettings.h"
#include "testsupport/modalanswer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>

namespace {

// A frequency output of the running program, read where the operator sees it.
struct FrequencyOutput
{
    const char *where;
    std::function<QString()> read;
};

// The box or label of an opened window, by object name; null when either
// is missing.
QLineEdit *FrequencyBoxOf(WiredStart &f, const char *form, const char *opener, const char *box)
{
    QWidget *w = f.window->opener().loadedForm(QLatin1String(form));
    if (!w && f.window->opener().open(QLatin1String(opener)))
        w = f.window->opener().loadedForm(QLatin1String(form));
    return w ? w->findChild<QLineEdit *>(QLatin1String(box)) : nullptr;
}

// The text the log grid shows for its first row in the column of `caption`.
QString FirstRowCell(WiredStart &f, const QString &caption)
{
    auto *log = f.window->findChild<velorin::Form23 *>(QStringLiteral("Form23"));
    if (!log && f.window->OpenAdvancedLog())
        log = f.window->findChild<velorin::Form23 *>(QStringLiteral("Form23"));
    if (!log || !log->grid())
        return QStringLiteral("no log grid");
    const velorin::LogGridModel &m = log->grid()->model();
    for (int column = 0; column < m.columns().size(); ++column)
        if (m.columns().at(column).caption == caption)
            return m.rowCount() > 0 ? m.index(0, column).data().toString()
                                    : QStringLiteral("no rows");
    return QStringLiteral("no column ") + caption;
}

// The date of the first contact the Worked Before window lists for the
// call it shows, the window opened when it is not.
QString WorkedBeforeFirstDate(WiredStart &f)
{
    QWidget *host = f.window->opener().loadedForm(QStringLiteral("Form95"));
    if (!host && f.window->opener().open(QStringLiteral("Form95")))
        host = f.window->opener().loadedForm(QStringLiteral("Form95"));
    auto *grid = host ? host->findChild<QTableView *>() : nullptr;
    if (!grid || !grid->model())
        return QStringLiteral("no Worked Before grid");
    const QAbstractItemModel &m = *grid->model();
    return m.rowCount() > 0 ? m.index(0, 1).data().toString().section(u' ', 0, -2)
                            : QStringLiteral("no rows");
}

// A style chosen in a settings dialog (the button of that text) and OK
// pressed, as the operator does.
template <typename Dialog>
::testing::AssertionResult ChooseAndSave(const std::function<void()> &open, const char *choice,
                                         const std::function<void(Dialog &)> &ok)
{
    bool chosen = false;
    const velorin::testing::ModalAnswer<Dialog> answer1([&](Dialog &shown) {
        Dialog *d = &shown;
        for (QRadioButton *b : d->template findChildren<QRadioButton *>())
            if (b->text() == QLatin1String(choice) || b->objectName() == QLatin1String(choice)) {
                b->setChecked(true);
                chosen = true;
            }
        ok(*d);
    });
    open();
    if (!chosen)
        return ::testing::AssertionFailure() << "no choice " << choice;
    return ::testing::AssertionSuccess();
}

} // namespace

// The log grid, open while the operator saves another frequency style in
// Program Settings or another date style in Station Settings, shows its
// rows in the new style at once; the Worked Before window its dates.
TEST(FrequencyStyles, TheOpenLogGridFollowsTheStylesSavedInTheSettingsDialogs)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart f;
    // The first-run radio set-up would come over the settings dialogs.
    ASSERT_TRUE(f.loadsReadyWithoutExpressSetup());
    f.g.FrequencyFormat = 0;
    f.g.DateFormat = 0;
    {
        velorin::DbConnection c(f.g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO MainLog (log_name, call, time_start, rx_frequency, band, mode) VALUES "
            "('Main', 'W1AW', '2026-05-01T12:00:00Z', 1407450, '20M', 'CW')")));
    }
    f.window->logView().setAllContacts(true);
    f.g.LogFromRadio = true; // the clock's date in the start box
    f.g.focus().showWorkedBefore(QStringLiteral("W1AW"));
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const auto startDate = [&] {
        auto *log = f.window->findChild<velorin::Form23 *>(QStringLiteral("Form23"));
        auto *box = log ? qobject_cast<QLineEdit *>(log->entryBox(QStringLiteral("Date_Starttext")))
                        : nullptr;
        return box ? box->text() : QStringLiteral("no start date box");
    };
    struct Shown
    {
        const char *where;
        std::function<QString()> read;
        QString before, after;
    };
    const struct
    {
        const char *style;
        std::function<::testing::AssertionResult()> save;
        std::vector<Shown> shown;
    } cases[] = {
        {"frequency",
         [&] {
             return ChooseAndSave<velorin::settings::ProgramSettingsDialog>(
                 [&] { f.window->hooks.settings->programSettings(QString()); },
                 "mmm.kkkhh (megahertz)", [](QDialog &d) { d.accept(); });
         },
         {{"grid", [&] { return FirstRowCell(f, QStringLiteral("Frequency R")); },
           QStringLiteral("14074.50"), QStringLiteral("14.07450")}}},
        {"date",
         [&] {
             return ChooseAndSave<velorin::station::frmOptions>(
                 [&] { f.window->hooks.stationSettings(QString()); }, "Option21",
                 [](QDialog &d) {
                     d.findChild<QPushButton *>(QStringLiteral("Button2"))->click();
                 });
         },
         {{"grid", [&] { return FirstRowCell(f, QStringLiteral("Date")); },
           QStringLiteral("01 May 2026"), QStringLiteral("05/01/2026")},
          {"Worked Before window", [&] { return WorkedBeforeFirstDate(f); },
           QStringLiteral("01 May 2026"), QStringLiteral("05/01/2026")},
          {"start box", startDate, QLocale::c().toString(today, QStringLiteral("dd MMM yyyy")),
           today.toString(QStringLiteral("MM/dd/yyyy"))}}},
    };
    for (const auto &c : cases) {
        for (const Shown &o : c.shown)
            ASSERT_EQ(o.read(), o.before) << c.style << " in the " << o.where;
        ASSERT_TRUE(c.save()) << c.style;
        for (const Shown &o : c.shown)
            EXPECT_EQ(o.read(), o.after) << c.style << " in the " << o.where;
    }
    f.window->close();
}

// Every frequency the windows show from the radio's frequency goes out in
// the operator's style: the main window's frequency pane, the log window's
// receive box, the tuning dial and the spectrum analyzer.
TEST(FrequencyStyles, EveryShownFrequencyFollowsTheOperatorsStyle)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart f;
    SimulatedKenwood sim(f.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    radio.frequencyHz = 14074000;
    f.radioA(sim.rigEnd());
    ASSERT_TRUE(f.loadsReady());
    ASSERT_TRUE(f.ticksUntil([&] { return f.g.Rig().bRadioOK; }));
    f.g.LogFromRadio = true;
    const std::vector<FrequencyOutput> outputs = {
        {"frequency pane",
         [&] {
             return f.window->statusPanes()
                 .paneText(velorin::MainStatusBar::Frequency)
                 .section(QStringLiteral("     "), 0, 0)
                 .mid(4);
         }},
        {"log window",
         [&] {
             QLineEdit *box = FrequencyBoxOf(f, "Form23", "OpenAdvancedLog", "Rx_Frequencytext");
             return box ? box->text() : QStringLiteral("no box");
         }},
        {"tuning dial",
         [&] {
             QLineEdit *box = FrequencyBoxOf(f, "Form4", "OpenTuner", "FreqLabel");
             return box ? box->text() : QStringLiteral("no box");
         }},
        {"spectrum analyzer",
         [&] {
             QLineEdit *box = FrequencyBoxOf(f, "Form1", "OpenSpectrum", "MainFrequency");
             return box ? box->text() : QStringLiteral("no box");
         }},
    };
    // A new frequency from the radio with each style, so every window shows it
    // anew.
    const struct
    {
        int style;
        velorin::RadioFrequency frequency;
        const char *shown;
    } styles[] = {{0, 1407050, "14070.50"}, {1, 1407060, "14.07060"}, {2, 1407070, "14.070.70"}};
    for (const auto &s : styles) {
        f.g.FrequencyFormat = s.style;
        radio.frequencyHz = qint64(s.frequency) * 10;
        for (const FrequencyOutput &o : outputs) {
            EXPECT_TRUE(f.ticksUntil([&] { return o.read() == QLatin1String(s.shown); }))
                << o.where << " in style " << s.style << ": " << o.read().toStdString();
        }
    }
    f.window->close();
}
