/*
 * Drives the report settings dialog, Form31, through its widgets and checks what it leaves in
 * g.Reports and g.Report. The fixture opens the dialog on a test logbook with substitute services,
 * collecting its notices and holding back its printer questions until a test answers them. A
 * typical test stores settings, opens the dialog, edits boxes by name, confirms or rejects, and
 * reads the settings back. Some values are written before OK, such as the sheet size after a
 * printer answer and a clicked label file, so the tests read the settings at several moments.
 */
#include "main/core/globals.h"
#include "main/core/storedtables.h"
#include "main/core/tests/tracecapture.h"
#include "main/designers/log/labelstocklist.h"
#include "main/designers/log/reportsettingsdialog.h"
#include "main/designers/log/tests/logbookfixture.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/doubleclick.h"
#include "testsupport/tempfolder.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::designers::log;

namespace {

// The services as a test sets them; unset, no rows are selected, there is
// no Dymo printer and no label designer.
struct TestReportSettingsServices final : ReportSettingsServices
{
    QString caller;
    // Hooks a test may fill in. An empty one is valid: the overrides below test for it and use a
    // quiet default, except notice, which goes on to the base class.
    struct
    {
        std::function<int()> logSelectionCount;
        std::function<void(QObject *context, std::function<void(bool)> answer)> askDymo;
        std::function<bool()> labelDesignerLoaded;
        std::function<void()> closeLabelDesigner;
        std::function<void(const QString &text, int icon)> notice;
    } on;
    QString callerCaption() override { return caller; }
    int logSelectionCount() override { return on.logSelectionCount ? on.logSelectionCount() : 0; }
    // Without a hook the answer comes back inside this call, before it returns; the fixture's hook
    // instead stores it for later.
    void askDymo(QObject *context, std::function<void(bool)> answer) override
    {
        if (on.askDymo)
            on.askDymo(context, std::move(answer));
        else
            answer(false);
    }
    bool labelDesignerLoaded() override
    {
        return on.labelDesignerLoaded ? on.labelDesignerLoaded() : false;
    }
    void closeLabelDesigner() override
    {
        if (on.closeLabelDesigner)
            on.closeLabelDesigner();
    }
    void notice(const QString &text, int icon) override
    {
        if (on.notice)
            on.notice(text, icon);
        else
            ReportSettingsServices::notice(text, icon);
    }
    void restoreMaximizedWindows() override {}
    QString programFolder() override { return QString(); }
};

// Keeps the state the services report into: messages shown, the pretended log selection and the
// unanswered printer questions. The service hooks capture this object, so a dialog must be gone
// before the fixture is.
class ReportSettingsTest : public velorin::designers::log::testing::LogbookTest
{
protected:
    void SetUp() override
    {
        LogbookTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this test
        // the code below would go on with a logbook that was not set up.
        if (HasFatalFailure())
            return;
        // Known starting values that tests lean on: a rejected offset, for example, is recognised
        // by the vertical field still holding 100.
        g.Reports.setAveryLabel(5261);
        g.Reports.setQSLIndexCardH(500);
        g.Reports.setQSLIndexCardV(100);
        g.Reports.setReportGridFormat(1);
        g.Reports.setQslConditions(false, false, true);
    }

    void addContacts(int n, const QString &log = QStringLiteral("Main"))
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        // One transaction round the whole batch spares a commit to disk for each inserted row.
        c.db().transaction();
        for (int i = 0; i < n; ++i) {
            q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, time_start) VALUES (?, "
                                     "'K1ABC', '2026-12-10T12:00:00Z')"));
            q.addBindValue(log);
            q.exec();
        }
        c.db().commit();
    }

    // Opens the dialog for the given caller, whose caption decides which pages are enabled. It is
    // shown rather than run modally, so the test keeps control and can still read the widgets
    // after OK.
    std::unique_ptr<Form31> open(const QString &caller = QStringLiteral("Log Designer"))
    {
        auto s = std::make_unique<TestReportSettingsServices>();
        s->caller = caller;
        s->on.notice = [this](const QString &text, int) { messages << text; };
        s->on.logSelectionCount = [this] { return selected; };
        s->on.askDymo = [this](QObject *context, std::function<void(bool)> answer) {
            // The question is queued, not answered. The QPointer turns null once the dialog is
            // deleted, so answering later skips the callback instead of calling into a dead
            // object.
            dymoAnswers << [context = QPointer<QObject>(context), answer](bool dymo) {
                if (context)
                    answer(dymo);
            };
        };
        auto d = std::make_unique<Form31>(g, std::move(s));
        d->show();
        return d;
    }

    // Looks a widget up by object name and type. It returns a value, so it cannot use the ASSERT
    // macros, which need a void function; a wrong name is reported by EXPECT and comes back as
    // null.
    template <typename T> T *child(Form31 &d, const char *name)
    {
        T *w = d.findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QStringList messages;
    int selected = 0;
    // Dymo questions not answered yet, oldest first.
    QList<std::function<void(bool)>> dymoAnswers;
    // Empties the list before calling the answers, because an answer may make the dialog ask
    // again. Such a new question lands in the fresh list and waits for the next call, and the loop
    // does not run over a list that is changing.
    void answerDymo(bool dymo)
    {
        const auto pending = std::exchange(dymoAnswers, {});
        for (const auto &a : pending)
            a(dymo);
    }
};

QList<bool> EnabledTabs(QTabWidget *t)
{
    QList<bool> out;
    for (int i = 0; i < t->count(); ++i)
        out << t->isTabEnabled(i);
    return out;
}

} // namespace

TEST_F(ReportSettingsTest, TabsFollowTheCallerAndReportMode)
{
    struct Case
    {
        const char *caller;
        qint16 mode;
        QList<bool> tabs;
        qint16 modeAfter;
        int current;
    } cases[] = {
        {"QSL Card Print Preview", 1, {true, false, false, false, false}, 0, 0},
        {"Label Print Preview", 2, {false, false, true, false, false}, 2, 2},
        {"Log Print Preview", 3, {false, false, false, true, false}, 3, 3},
        {"Label Designer", 4, {false, false, false, false, true}, 4, 4},
        {"Log Designer", 3, {true, true, true, true, true}, 3, 3},
        {"Export", 0, {true, true, true, true, true}, 0, 0},
    };
    // The five flags are the pages in tab order, and the mode doubles as the page index. The first
    // row shows the caller winning over the mode: opened at 1, a caller that may use page 0 alone
    // moves the mode to 0. Callers without a page of their own keep all five and the stored mode.
    for (const Case &c : cases) {
        g.Report.openAt(c.mode);
        auto d = open(QLatin1String(c.caller));
        auto *tabs = child<QTabWidget>(*d, "SSTab1");
        EXPECT_EQ(EnabledTabs(tabs), c.tabs) << c.caller;
        EXPECT_EQ(g.Report.ReportMode(), c.modeAfter) << c.caller;
        EXPECT_EQ(tabs->currentIndex(), c.current) << c.caller;
    }
}

TEST_F(ReportSettingsTest, LabelDesignerGridConfirmKeepsTheStock)
{
    g.Report.openAt(4);
    g.Reports.setAveryLabel(8160);
    auto d = open(QStringLiteral("Label Designer"));
    // This caller may not change the stock, so the list is disabled and OK must not write whatever
    // row it shows.
    EXPECT_FALSE(child<QListWidget>(*d, "List1")->isEnabled());
    d->confirm();
    EXPECT_EQ(g.Reports.AveryLabel(), 8160);
}

// OK tells the holders of the settings what it kept; Cancel tells nothing.
TEST_F(ReportSettingsTest, OkAnnouncesTheSavedSettings)
{
    g.Reports.setAveryLabel(5160);
    QList<ReportSettings> told;
    QObject::connect(g.Tables.get(), &StoredTables::reportSettingsSaved,
                     [&told](const ReportSettings &saved) { told << saved; });
    {
        // The scope destroys the cancelled dialog before the next is opened, so a message from it
        // would already be in the list when that is checked.
        auto d = open();
        d->reject();
    }
    EXPECT_TRUE(told.isEmpty());
    auto d = open();
    auto *stock = child<QListWidget>(*d, "List1");
    ASSERT_TRUE(stock->isEnabled());
    // The item texts begin with the stock number, so a prefix search finds the row without relying
    // on its position.
    const QList<QListWidgetItem *> found =
        stock->findItems(QStringLiteral("5163"), Qt::MatchStartsWith);
    ASSERT_FALSE(found.isEmpty());
    stock->setCurrentItem(found.first());
    d->confirm();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().AveryLabel(), 5163);
    // The announcement carries the whole settings, not just the changed stock; the untouched
    // layout has to match as well.
    EXPECT_EQ(told.first().ReportGridFormat(), g.Reports.ReportGridFormat());
}

TEST_F(ReportSettingsTest, EmptyLogStoresTheRangeZeroToZero)
{
    auto d = open();
    // The fixture adds no contacts by itself, so the count is zero and both range boxes start at
    // 0.
    EXPECT_EQ(child<QLabel>(*d, "Label9")->text(), QStringLiteral("No QSO records found"));
    EXPECT_EQ(child<QLineEdit>(*d, "Text7")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(*d, "Text8")->text(), QStringLiteral("0"));
    d->confirm();
    EXPECT_EQ(g.Report.firstQso(), 0);
    EXPECT_EQ(g.Report.lastQso(), 0);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

// A range box holding a number too large for any field, typed and taken
// with OK: that end of the range stays as it was.
TEST_F(ReportSettingsTest, ARangeNumberPastEveryFieldKeepsThatEnd)
{
    addContacts(120);
    // The range to fall back on. It lies inside the 120 contacts, so cutting to the log's size
    // cannot change it.
    g.Report.setRange(7, 9);
    const QString huge(400, QLatin1Char('9'));
    // Each pass overfills one box and leaves the other alone. Both ends are checked, so neither
    // the bad number nor its effect on the other end may show.
    for (const char *name : {"Text7", "Text8"}) {
        SCOPED_TRACE(name);
        auto d = open();
        auto *box = child<QLineEdit>(*d, name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, huge);
        ASSERT_EQ(box->text(), huge);
        QTest::mouseClick(child<QPushButton>(*d, "Command1"), Qt::LeftButton);
        ASSERT_EQ(d->result(), int(QDialog::Accepted));
        EXPECT_EQ(g.Report.firstQso(), 7);
        EXPECT_EQ(g.Report.lastQso(), 9);
    }
}

// A context menu opened over a box that selects its start on entry and
// closed again is no entry: the caret stays, and the next key typed goes
// after the text instead of over it.
TEST_F(ReportSettingsTest, AContextMenuOverABoxKeepsTheCaret)
{
    for (const char *name : {"Text1", "Text2", "Text3", "Text7", "Text8"}) {
        SCOPED_TRACE(name);
        auto d = open();
        auto *tabs = child<QTabWidget>(*d, "SSTab1");
        auto *box = child<QLineEdit>(*d, name);
        // Finds the page that holds the box and brings it to the front, since a box on a hidden
        // page can take neither focus nor keys.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(box))
                tabs->setCurrentIndex(i);
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        ASSERT_TRUE(box->isEnabled() && box->isVisible());
        const QString before = box->text();
        // Were the text selected again when the menu closes, the key would replace it. With an
        // empty log Text7 holds 0, so 05 is right and 5 alone would mean the selection came back.
        EXPECT_EQ(velorin::testing::TypedAcrossContextMenu(box, QString(), QStringLiteral("5")),
                  before + QLatin1Char('5'));
    }
}

// A log that cannot be counted opens the dialog as an empty one and says
// why in the trace.
TEST_F(ReportSettingsTest, ALogThatCannotBeCountedIsTraced)
{
    {
        // The inner scope closes this connection before the dialog opens its own on the same file.
        DbConnection c(g.Log.path());
        ASSERT_TRUE(QSqlQuery(c.db()).exec(QStringLiteral("DROP TABLE MainLog")));
    }
    // Starts before the dialog is opened, because the count that fails is made while it opens.
    const velorin::testing::TraceCapture trace;
    auto d = open();
    EXPECT_EQ(child<QLabel>(*d, "Label9")->text(), QStringLiteral("No QSO records found"));
    const QStringList lines = trace.linesStartingWith({QLatin1String("Print Filter Error: ")});
    // One failed count must give one line, naming the table that could not be read and ending with
    // the form's name.
    ASSERT_EQ(lines.size(), 1) << trace.lines().join('\n').toStdString();
    EXPECT_TRUE(lines.first().contains(QLatin1String("MainLog"))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().endsWith(QLatin1String(" Form31"))) << lines.first().toStdString();
}

TEST_F(ReportSettingsTest, ExportCallerReadsLotwDateAndDisablesQsl)
{
    // The two logs differ in size so that the 12 expected in Text8 shows that the contacts of the
    // other log are not counted.
    addContacts(12);
    addContacts(3, QStringLiteral("Other"));
    dir.writeFile(QStringLiteral("Settings/LoTW.ini"), "[LoTWUpload]\r\nenddate=01-Mar-2026\r\n");
    auto d = open(QStringLiteral("Export"));
    EXPECT_EQ(child<QLineEdit>(*d, "Text1")->text(), QStringLiteral("01-Mar-2026"));
    EXPECT_FALSE(child<QCheckBox>(*d, "Check3")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(*d, "Text8")->text(), QStringLiteral("12"));
    d->confirm();
    // With Check3 disabled no QSL condition may reach the stored filter, while the date taken from
    // the ini file appears in it as written there.
    EXPECT_FALSE(g.Reports.LogQuery().contains(QStringLiteral("QSL")));
    EXPECT_TRUE(g.Reports.LogQuery().contains(QStringLiteral("#01-Mar-2026#")));
}

// LoTW.ini is read as its other readers read it: a value comes back cut to
// its first 511 characters.
TEST_F(ReportSettingsTest, ExportCallerReadsTheLotwDateCutTo511Characters)
{
    addContacts(2);
    // The value is no date on purpose: the box shows what the file holds without reading it as a
    // date first, so the length can be checked exactly.
    dir.writeFile(QStringLiteral("Settings/LoTW.ini"),
                  "[LoTWUpload]\r\nenddate=" + QByteArray(600, '7') + "\r\n");
    auto d = open(QStringLiteral("Export"));
    EXPECT_EQ(child<QLineEdit>(*d, "Text1")->text(), QString(511, '7'));
}

// From the export with rows selected in the log window: OK hands the export
// the selection (Form33 then exports the selected rows).
TEST_F(ReportSettingsTest, ExportCallerTakesTheLogWindowsSelection)
{
    addContacts(6);
    selected = 2;
    auto d = open(QStringLiteral("Export"));
    EXPECT_TRUE(child<QRadioButton>(*d, "Option9")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*d, "Check3")->isEnabled());
    d->confirm();
    EXPECT_TRUE(g.Report.useSelection());
    // The end of the range is the whole log of 6, not the 2 selected rows; that the selection
    // counts is told by useSelection alone.
    EXPECT_EQ(g.Report.lastQso(), 6);
    EXPECT_FALSE(g.Reports.LogQuery().contains(QStringLiteral("QSL")));
}

TEST_F(ReportSettingsTest, NoLotwIniStartsAt1900)
{
    // No ini file is written in this test, so the start date comes from the fixed default.
    auto d = open(QStringLiteral("Export"));
    EXPECT_EQ(child<QLineEdit>(*d, "Text1")->text(), QStringLiteral("1-Jan-1900"));
}

TEST_F(ReportSettingsTest, OffsetsAreCappedAndBadOnesKeptOut)
{
    auto d = open();
    // The two boxes fail differently. 40000 is over the cap, so it is cut to 30000, with a notice,
    // in the box and in the setting. -40000 is below the 16-bit range, so the setting keeps its
    // 100 and no notice appears.
    child<QLineEdit>(*d, "Text5")->setText(QStringLiteral("40000"));
    child<QLineEdit>(*d, "Text6")->setText(QStringLiteral("-40000"));
    d->confirm();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Max Horizontal offset is 30000.")});
    EXPECT_EQ(g.Reports.QSLIndexCardH(), 30000);
    EXPECT_EQ(child<QLineEdit>(*d, "Text5")->text(), QStringLiteral("30000"));
    EXPECT_EQ(g.Reports.QSLIndexCardV(), 100);
}

// The cap is tested on the number as typed, before it is rounded: a
// fraction above 30000 is over it too.
TEST_F(ReportSettingsTest, AnOffsetJustOverTheCapIsCutWithAWord)
{
    const struct
    {
        const char *typed;
        bool told;
        const char *shown;
        qint16 stored;
    } cases[] = {{"30000.4", true, "30000", 30000}, {"30000.5", true, "30000", 30000},
                 {"30000", false, "30000", 30000},  {"29999.6", false, "29999.6", 30000},
                 {"250.5x", false, "250.5x", 250},  {"-32768.4", false, "-32768.4", -32768}};
    // 30000.4 would round to 30000 but is over the cap as typed, so it is told; 29999.6 rounds up
    // to 30000 without a word and stays in the box as typed. The half in 250.5x goes to the even
    // 250, and -32768.4 just fits after rounding.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        // Set back for each row; otherwise the 30000 stored by one row could pass for the result
        // of the next.
        g.Reports.setQSLIndexCardH(500);
        auto d = open();
        auto *box = child<QLineEdit>(*d, "Text5");
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::mouseClick(child<QPushButton>(*d, "Command1"), Qt::LeftButton);
        ASSERT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(messages.contains(QStringLiteral("Max Horizontal offset is 30000.")), c.told);
        EXPECT_EQ(box->text(), QLatin1String(c.shown));
        EXPECT_EQ(g.Reports.QSLIndexCardH(), c.stored);
    }
}

// The label start boxes take a whole 16-bit number, rounded halves to even;
// a box that does not read as one leaves its field as it was.
TEST_F(ReportSettingsTest, LabelStartBoxesThatAreNoNumberKeepTheField)
{
    struct Case
    {
        const char *typed;
        qint16 stored;
    };
    const Case cases[] = {{"3", 3},   {" 4 ", 4}, {"2.5", 2},   {"3.5", 4},   {"-2", -2},
                          {"abc", 7}, {"", 7},    {"12abc", 7}, {"40000", 7}, {"-40000", 7}};
    // The 7 marks a field left alone. Trailing letters make the whole box invalid here, so 12abc
    // keeps the 7, unlike the offset boxes, where 250.5x still counts as 250.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        g.Reports.setLabelStartRow(7);
        g.Reports.setLabelStartColumn(7);
        auto d = open(QStringLiteral("Label Designer"));
        child<QTabWidget>(*d, "SSTab1")->setCurrentIndex(2);
        for (const char *name : {"Text4", "Text9"}) {
            QLineEdit *box = child<QLineEdit>(*d, name);
            box->setFocus();
            box->selectAll();
            // Clears the selected text by key, since the row with an empty string types nothing
            // and would otherwise leave the old number in the box.
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, QLatin1String(c.typed));
        }
        QTest::mouseClick(child<QPushButton>(*d, "Command1"), Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(g.Reports.LabelStartRow(), c.stored);
        EXPECT_EQ(g.Reports.LabelStartColumn(), c.stored);
    }
}

TEST_F(ReportSettingsTest, FailedDateCheckAndCancelWriteNothing)
{
    addContacts(5);
    // Differs from the 2 that Option2 would store, so a write made ahead of the date check would
    // be noticed.
    g.Reports.setLogOrder(3);
    auto d = open();
    child<QRadioButton>(*d, "Option2")->click();
    child<QCheckBox>(*d, "Check2")->setChecked(true);
    child<QLineEdit>(*d, "Text1")->setText(QStringLiteral("31-Feb-2026"));
    // The dates are checked before anything is stored. The valid changes made above must therefore
    // be held back too, and the dialog stays open for a correction.
    d->confirm();
    EXPECT_EQ(messages,
              QStringList{QStringLiteral(
                  "Please check for invalid start or end date on Report Filter settings.")});
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(g.Reports.OrderByCall());
    EXPECT_FALSE(g.Reports.QSLNotSent());
    EXPECT_EQ(g.Reports.LogOrder(), 3);
    child<QPushButton>(*d, "Command2")->click();
    EXPECT_FALSE(g.Reports.OrderByCall());
    // After Cancel the filter is still empty: neither the failed OK nor the cancel built one.
    EXPECT_TRUE(g.Reports.LogQuery().isEmpty());
}

// An emptied end date box, confirmed with OK: it takes tomorrow in the
// desktop's short date form, and the filter ends there.
TEST_F(ReportSettingsTest, AnEmptiedEndDateTakesTomorrowInTheDesktopsShortForm)
{
    const QLocale before;
    // Must come before the dialog is opened and confirmed, as the default locale decides how the
    // new date is written.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Runs on leaving the test by whatever way, including an early return from an ASSERT, so later
    // tests get their own locale back.
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    addContacts(2);
    auto d = open();
    QLineEdit *end = child<QLineEdit>(*d, "Text2");
    end->setFocus();
    QTest::keyClick(end, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(end, Qt::Key_Backspace);
    ASSERT_TRUE(end->text().isEmpty());
    QTest::mouseClick(child<QPushButton>(*d, "Command1"), Qt::LeftButton);
    const QDate tomorrow = QDate::currentDate().addDays(1);
    EXPECT_EQ(end->text(), QLocale().toString(tomorrow, QLocale::ShortFormat));
    // Spells the German form out, two digits each for day, month and year, so the comparison does
    // not rest on QLocale alone.
    EXPECT_EQ(end->text(), tomorrow.toString(QStringLiteral("dd.MM.yy")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(g.Reports.LogQuery().contains(QStringLiteral("time_start < #") + end->text() +
                                              QLatin1Char('#')))
        << g.Reports.LogQuery().toStdString();
}

TEST_F(ReportSettingsTest, FilterComesBackWhole)
{
    addContacts(3);
    {
        // The scope ends the first dialog, so the second can take its texts only from what was
        // stored.
        auto d = open();
        child<QLineEdit>(*d, "Text3")->setText(QStringLiteral("dl/n0call/p"));
        child<QLineEdit>(*d, "Text2")->setText(QStringLiteral("10-Dec-2026"));
        d->confirm();
    }
    const QString stored = g.Reports.LogQuery();
    EXPECT_TRUE(stored.startsWith(QStringLiteral(" Call like 'DL/N0CALL/P' and")));
    auto d = open();
    // The call comes back in the upper case form it was stored in, not as typed.
    EXPECT_EQ(child<QLineEdit>(*d, "Text3")->text(), QStringLiteral("DL/N0CALL/P"));
    EXPECT_EQ(child<QLineEdit>(*d, "Text2")->text(), QStringLiteral("10-Dec-2026"));
    d->confirm(); // untouched: the same filter
    EXPECT_EQ(g.Reports.LogQuery(), stored);
}

TEST_F(ReportSettingsTest, OrderAndMirrors)
{
    const struct
    {
        const char *button;
        qint16 order;
        bool date, call, log;
    } cases[] = {{"Option1", 1, true, false, false},
                 {"Option2", 2, false, true, false},
                 {"Option3", 3, false, false, false},
                 {"Option11", 4, false, false, true}};
    // The order number is the main value, and the flags repeat it for date, call and log. Order 3
    // has no flag of its own, so all three must be false; a flag left over from the previous row
    // would fail here.
    for (const auto &c : cases) {
        auto d = open();
        child<QRadioButton>(*d, c.button)->click();
        d->confirm();
        EXPECT_EQ(g.Reports.LogOrder(), c.order);
        EXPECT_EQ(g.Reports.OrderByDate(), c.date);
        EXPECT_EQ(g.Reports.OrderByCall(), c.call);
        EXPECT_EQ(g.Report.OrderByLog(), c.log);
    }
}

TEST_F(ReportSettingsTest, SelectionFromTheLogWindow)
{
    addContacts(9);
    selected = 3;
    auto d = open();
    auto *option9 = child<QRadioButton>(*d, "Option9");
    EXPECT_EQ(option9->text(), QStringLiteral("Use 3 selected QSO's from Advanced Log"));
    EXPECT_TRUE(option9->isChecked());
    // With a selection the date and range boxes have no say and are disabled. The QSL box stays
    // usable, in contrast to the export caller.
    EXPECT_FALSE(child<QLineEdit>(*d, "Text1")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(*d, "Text7")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(*d, "Check3")->isEnabled());
    d->confirm();
    EXPECT_TRUE(g.Report.useSelection());
    // The range is still stored, as the whole log from 1 to 9, and a filter text is written even
    // though the selection is in use.
    EXPECT_EQ(g.Report.firstQso(), 1);
    EXPECT_EQ(g.Report.lastQso(), 9);
    EXPECT_FALSE(g.Reports.LogQuery().isEmpty());
}

TEST_F(ReportSettingsTest, SheetSizesAndStocks)
{
    g.Reports.setLabelSheetSize(1);
    g.Reports.setAveryLabel(8160);
    g.Report.openAt(2);
    auto d = open();
    auto *list = child<QListWidget>(*d, "List1");
    // 8160 stands at row 1 in the list for sheet size 1.
    EXPECT_EQ(list->currentRow(), 1);
    child<QRadioButton>(*d, "Option6")->click();
    EXPECT_EQ(list->count(), 22);
    // Changing the sheet size refills the list and starts at its top instead of looking up the old
    // stock, though 8160 is in this list too, at row 16.
    EXPECT_EQ(list->currentRow(), 0);
    list->setCurrentRow(16);
    d->confirm();
    EXPECT_EQ(g.Reports.LabelSheetSize(), 0);
    EXPECT_EQ(g.Reports.AveryLabel(), 8160);

    // Dymo without its software: Letter, the button disabled, kept after Cancel.
    g.Reports.setLabelSheetSize(2);
    auto again = open();
    answerDymo(false);
    // Stored as soon as the answer arrives, ahead of OK, which is why the cancel below does not
    // bring the 2 back.
    EXPECT_EQ(g.Reports.LabelSheetSize(), 0);
    EXPECT_TRUE(child<QRadioButton>(*again, "Option6")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(*again, "Option10")->isEnabled());
    again->reject();
    EXPECT_EQ(g.Reports.LabelSheetSize(), 0);
}

// The print server answers after the dialog is up: the Dymo choice comes on
// with a Dymo printer, and a Dymo printer without its label folder keeps the
// Dymo sheet with the old advice.
TEST_F(ReportSettingsTest, DymoChoiceFollowsTheLateAnswer)
{
    const QString qsl = dir.makeFolder("QSL");
    {
        // An empty file is enough, as the list of label files goes by what is in the folder. The
        // inner scope closes it.
        QFile label(qsl + "/QSL (30252).label");
        ASSERT_TRUE(label.open(QIODevice::WriteOnly));
    }
    g.Reports.setQSLDymoLabel(qsl + "/QSL (30252).label");
    g.Reports.setLabelSheetSize(0);
    g.Report.openAt(2);
    auto d = open();
    auto *dymo = child<QRadioButton>(*d, "Option10");
    ASSERT_FALSE(dymoAnswers.isEmpty());
    // Until the answer comes the choice is off, but the other sheet sizes can be clicked.
    EXPECT_FALSE(dymo->isEnabled());
    // Meanwhile the dialog works.
    child<QRadioButton>(*d, "Option7")->click();
    EXPECT_TRUE(child<QRadioButton>(*d, "Option7")->isChecked());
    answerDymo(true);
    EXPECT_TRUE(dymo->isEnabled());
    EXPECT_EQ(child<QListWidget>(*d, "List2")->count(), 1);
    d->reject();
    d.reset();
    answerDymo(true); // the dialog is gone: nothing happens

    // A folder without label files stands for the printer whose label folder is missing.
    const QString empty = dir.makeFolder("Empty");
    g.Reports.setQSLDymoLabel(empty + "/QSL.label");
    g.Reports.setLabelSheetSize(2);
    // The next steps need the printer to be not ready on opening; were it ready, the sheet size
    // would not first drop to 0.
    ASSERT_FALSE(g.labelPrinters().dymoReady());
    auto again = open();
    // While the question is open the size is set to 0 for the time being; the yes that follows
    // puts the 2 back.
    EXPECT_EQ(g.Reports.LabelSheetSize(), 0);
    answerDymo(true);
    EXPECT_EQ(messages, QStringList{"Please update your Dymo drivers to the latest version."});
    EXPECT_EQ(g.Reports.LabelSheetSize(), 2);
    EXPECT_TRUE(child<QRadioButton>(*again, "Option10")->isChecked());
}

// A sheet size or stock the operator picks while the print server has not
// answered stands: the late answer neither brings the Dymo sheet back nor
// advises.
TEST_F(ReportSettingsTest, SheetPickedBeforeTheDymoAnswerStands)
{
    const QString empty = dir.makeFolder("Empty");
    const struct
    {
        const char *button; // none: only a stock is picked
        const char *chosen;
        int stocks;
    } cases[] = {{"Option7", "Option7", 7}, {"Option6", "Option6", 22}, {nullptr, "Option6", 22}};
    // The first two rows click a sheet size, one of them the Option6 that is already checked while
    // waiting. The third touches the stock list alone, which must count as a choice just the same.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        messages.clear();
        g.Reports.setQSLDymoLabel(empty + "/QSL.label");
        g.Reports.setLabelSheetSize(2);
        g.Reports.setAveryLabel(5160);
        g.Report.openAt(2);
        auto d = open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        ASSERT_FALSE(dymoAnswers.isEmpty());
        if (c.button) {
            auto *button = child<QRadioButton>(*d, c.button);
            // A radio button takes presses on its indicator and text, so a point near the left
            // edge hits it however wide the widget is.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        }
        auto *chosen = child<QRadioButton>(*d, c.chosen);
        ASSERT_TRUE(chosen->isChecked());
        auto *stocks = child<QListWidget>(*d, "List1");
        stocks->setFocus();
        QTest::keyClick(stocks, Qt::Key_Down);
        // Noted before the answer: a list refilled by a late answer would fall back to another
        // row, even if its count stayed the same.
        const int row = stocks->currentRow();
        answerDymo(true);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_TRUE(chosen->isChecked());
        EXPECT_FALSE(child<QRadioButton>(*d, "Option10")->isChecked());
        EXPECT_TRUE(stocks->isVisibleTo(d.get()));
        EXPECT_EQ(stocks->count(), c.stocks);
        EXPECT_EQ(stocks->currentRow(), row);
        // The size was set to 0 on opening. A clicked size waits for OK, so the stored value is 0
        // even in the Option7 row.
        EXPECT_EQ(g.Reports.LabelSheetSize(), 0);
    }
}

// A press of the middle button on another label file leaves the one stored.
TEST_F(ReportSettingsTest, AMiddlePressOnALabelFileKeepsTheStoredOne)
{
    const QString qsl = dir.makeFolder("QSL");
    for (const char *name : {"/QSL (30252).label", "/QSL (99012).label"}) {
        QFile label(qsl + QLatin1String(name));
        ASSERT_TRUE(label.open(QIODevice::WriteOnly));
    }
    const QString stored = qsl + "/QSL (30252).label";
    g.Reports.setQSLDymoLabel(stored);
    g.Reports.setLabelSheetSize(0);
    g.Report.openAt(2);
    auto d = open();
    answerDymo(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    auto *dymo = child<QRadioButton>(*d, "Option10");
    ASSERT_TRUE(dymo->isEnabled());
    dymo->click();
    ASSERT_TRUE(dymo->isChecked());
    auto *files = child<QListWidget>(*d, "List2");
    ASSERT_TRUE(files->isVisible());
    ASSERT_EQ(files->count(), 2);
    // The stored file has to be the current row, or the press on the other one would prove
    // nothing.
    ASSERT_EQ(files->currentRow(), 0);
    const QPoint other = files->visualItemRect(files->item(1)).center();
    velorin::testing::DoubleClick(files->viewport(), Qt::MiddleButton, other);
    EXPECT_EQ(files->currentRow(), 0);
    EXPECT_EQ(g.Reports.QSLDymoLabel(), stored);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, other);
    // A left click stores the file at once, without OK. The same point is used as for the middle
    // button, so the button is what makes the difference.
    EXPECT_EQ(g.Reports.QSLDymoLabel(), qsl + "/QSL (99012).label");
}

// A late answer that keeps the Dymo sheet brings its stocks; a later Label
// tab test that finds no Dymo software chooses Letter, and the dialog then
// shows the Letter stocks as after a click on "Letter".
TEST_F(ReportSettingsTest, SheetChosenByTheDymoTestsShowsItsStocks)
{
    const QString empty = dir.makeFolder("Empty");
    g.Reports.setQSLDymoLabel(empty + "/QSL.label");
    g.Reports.setLabelSheetSize(2);
    g.Reports.setAveryLabel(3033);
    g.Report.openAt(2);
    auto d = open();
    auto *stocks = child<QListWidget>(*d, "List1");
    auto *files = child<QListWidget>(*d, "List2");
    // The yes restores the stored size 2 and fills the list with its two stocks, the stored 3033
    // being the current one.
    answerDymo(true);
    ASSERT_TRUE(child<QRadioButton>(*d, "Option10")->isChecked());
    EXPECT_EQ(stocks->count(), 2);
    EXPECT_EQ(LabelStockNumber(stocks->currentItem()->text()), 3033);

    // The operator leaves the Label tab and comes back to it.
    auto *tabs = child<QTabWidget>(*d, "SSTab1");
    QTabBar *bar = tabs->tabBar();
    // Clicks on the tab bar, as the operator makes them. Coming back to the Label page asks the
    // printer question again, which the check for a pending answer confirms.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ASSERT_EQ(tabs->currentIndex(), 2);
    ASSERT_FALSE(dymoAnswers.isEmpty());
    answerDymo(false);
    EXPECT_TRUE(child<QRadioButton>(*d, "Option6")->isChecked());
    EXPECT_TRUE(stocks->isVisibleTo(d.get()));
    EXPECT_FALSE(files->isVisibleTo(d.get()));
    EXPECT_TRUE(child<QCheckBox>(*d, "Check6")->isVisibleTo(d.get()));
    EXPECT_TRUE(child<QGroupBox>(*d, "Frame7")->isVisibleTo(d.get()));
    EXPECT_EQ(stocks->count(), 22);
    // 3033 is not a Letter stock, so the list starts at its first row, and that row's 5260 is what
    // OK stores below.
    EXPECT_EQ(stocks->currentRow(), 0);
    d->confirm();
    EXPECT_EQ(g.Reports.LabelSheetSize(), 0);
    EXPECT_EQ(g.Reports.AveryLabel(), 5260);
}

TEST_F(ReportSettingsTest, DoubleClickOnAStockConfirms)
{
    g.Reports.setAveryLabel(5261);
    auto d = open();
    auto *list = child<QListWidget>(*d, "List1");
    // The page must be in front before the item's rectangle is asked for, so that the list is laid
    // out and the click reaches it.
    d->findChild<QTabWidget *>()->setCurrentIndex(2);
    list->setCurrentRow(3);
    const QRect r = list->visualItemRect(list->item(3));
    velorin::testing::DoubleClick(list->viewport(), Qt::LeftButton, r.center());
    // Row 3 of the Letter list is 5263, against the 5261 stored before, so the double click has
    // both picked the stock and confirmed.
    EXPECT_EQ(g.Reports.AveryLabel(), 5263);
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

// A double click of the middle button on a stock neither stores nor closes.
TEST_F(ReportSettingsTest, AMiddleDoubleClickOnAStockDoesNotConfirm)
{
    g.Reports.setAveryLabel(5261);
    auto d = open();
    auto *list = child<QListWidget>(*d, "List1");
    d->findChild<QTabWidget *>()->setCurrentIndex(2);
    // The row is made current by code first, so the stored 5261 also shows that a current row by
    // itself writes nothing.
    list->setCurrentRow(3);
    const QRect r = list->visualItemRect(list->item(3));
    velorin::testing::DoubleClick(list->viewport(), Qt::MiddleButton, r.center());
    EXPECT_EQ(g.Reports.AveryLabel(), 5261);
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
}

// The middle and right buttons pick neither a stock nor a Dymo label file.
TEST_F(ReportSettingsTest, OnlyTheLeftButtonPicksAStockOrALabelFile)
{
    const QString qsl = dir.makeFolder("QSL");
    for (const char *name : {"/A.label", "/B.label"}) {
        QFile label(qsl + QLatin1String(name));
        ASSERT_TRUE(label.open(QIODevice::WriteOnly));
    }
    g.Reports.setQSLDymoLabel(qsl + "/A.label");
    g.Reports.setLabelSheetSize(2);
    g.Report.openAt(2);
    auto d = open();
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    answerDymo(true);
    d->findChild<QTabWidget *>()->setCurrentIndex(2);
    // Turning to the Label page may ask again, so the answers go on until no question is left that
    // could change the page later.
    while (!dymoAnswers.isEmpty())
        answerDymo(true);
    child<QRadioButton>(*d, "Option10")->click();
    auto *files = child<QListWidget>(*d, "List2");
    ASSERT_TRUE(files->isVisible());
    ASSERT_EQ(files->count(), 2);
    const QPoint b = files->visualItemRect(files->item(1)).center();
    // Besides the current row, the stored name is checked, because a press on this list can write
    // the setting directly.
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        velorin::testing::DoubleClick(files->viewport(), button, b);
        EXPECT_EQ(files->currentRow(), 0) << int(button);
        EXPECT_EQ(g.Reports.QSLDymoLabel(), qsl + "/A.label") << int(button);
    }
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, b);
    EXPECT_EQ(g.Reports.QSLDymoLabel(), qsl + "/B.label");
    d->reject();

    g.Reports.setLabelSheetSize(0);
    g.Reports.setAveryLabel(5261);
    auto letter = open();
    letter->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(letter.get()));
    auto *stocks = child<QListWidget>(*letter, "List1");
    letter->findChild<QTabWidget *>()->setCurrentIndex(2);
    // Row 1 is the stored 5261. If a press picked the fourth row, the confirm at the end would
    // store 5263 instead.
    stocks->setCurrentRow(1);
    const QPoint fourth = stocks->visualItemRect(stocks->item(3)).center();
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(stocks->viewport(), button, {}, fourth);
        EXPECT_EQ(stocks->currentRow(), 1) << int(button);
    }
    letter->confirm();
    EXPECT_EQ(g.Reports.AveryLabel(), 5261);
}

// A layout picked with the mouse leaves Enter to OK: the layout pictures
// are no buttons of the dialog's own.
TEST_F(ReportSettingsTest, EnterAfterALayoutIsPickedConfirms)
{
    auto d = open();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    d->findChild<QTabWidget *>(QStringLiteral("SSTab1"))->setCurrentIndex(4);
    // Push buttons in a QDialog are auto-default unless told otherwise, so one that took the focus
    // would also take Enter and the dialog would stay open.
    auto *image2 = child<QPushButton>(*d, "Image2");
    QTest::mouseClick(image2, Qt::LeftButton);
    ASSERT_TRUE(child<QFrame>(*d, "Shape1")->isVisibleTo(d.get()));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Sent to the widget that has the focus after the click, which is where a real key press would
    // go.
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(d->result(), int(QDialog::Accepted));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(g.Reports.ReportGridFormat(), 2);
}

// Both layout pictures can be seen and pressed whatever layout is stored:
// the frame marks the chosen one, it does not hold the picture.
TEST_F(ReportSettingsTest, BothLayoutPicturesTakeAPressWhateverLayoutIsStored)
{
    struct Case
    {
        qint16 stored;
        const char *press;
        qint16 expected;
    };
    // The rows with 0 stand for a stored layout that is neither of the two; the pictures have to
    // be visible and take a press there too.
    for (const Case c :
         {Case{1, "Image2", 2}, Case{2, "Image1", 1}, Case{0, "Image2", 2}, Case{0, "Image1", 1}}) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << " press " << c.press);
        g.Reports.setReportGridFormat(c.stored);
        auto d = open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        child<QTabWidget>(*d, "SSTab1")->setCurrentIndex(4);
        for (const char *name : {"Image1", "Image2"})
            EXPECT_TRUE(child<QPushButton>(*d, name)->isVisible()) << name;
        // Pressed where the window system hands the press on, not sent to
        // the button itself.
        auto *image = child<QPushButton>(*d, c.press);
        // Sending the press to the window lets Qt find the widget under the point. A frame lying
        // over the picture would catch it, which a press sent straight to the button would not
        // reveal.
        QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {},
                          image->mapTo(d.get(), image->rect().center()));
        // The frames are numbered crosswise to the layouts: Shape1 marks layout 2 and Shape2 marks
        // layout 1.
        EXPECT_EQ(child<QFrame>(*d, "Shape1")->isVisibleTo(d.get()), c.expected == 2);
        EXPECT_EQ(child<QFrame>(*d, "Shape2")->isVisibleTo(d.get()), c.expected == 1);
        QTest::mouseClick(child<QPushButton>(*d, "Command1"), Qt::LeftButton);
        ASSERT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(g.Reports.ReportGridFormat(), c.expected);
    }
}

// The chosen layout is stored whichever page is shown when OK is pressed.
TEST_F(ReportSettingsTest, TheLayoutChosenIsStoredFromEveryPage)
{
    for (const qint16 layout : {1, 2}) {
        // Whether a page is in front affects what is visible on the others, so a layout worked out
        // from visible frames would be lost on four of the five pages.
        for (int page = 0; page < 5; ++page) {
            SCOPED_TRACE(::testing::Message() << "layout " << layout << " page " << page);
            g.Reports.setReportGridFormat(layout);
            auto d = open();
            auto *tabs = child<QTabWidget>(*d, "SSTab1");
            tabs->setCurrentIndex(page);
            ASSERT_EQ(tabs->currentIndex(), page);
            QTest::mouseClick(child<QPushButton>(*d, "Command1"), Qt::LeftButton);
            ASSERT_EQ(d->result(), QDialog::Accepted);
            EXPECT_EQ(g.Reports.ReportGridFormat(), layout);
        }
    }
    // Picked on its page, then OK from another.
    g.Reports.setReportGridFormat(1);
    auto d = open();
    auto *tabs = child<QTabWidget>(*d, "SSTab1");
    tabs->setCurrentIndex(4);
    QTest::mouseClick(child<QPushButton>(*d, "Image2"), Qt::LeftButton);
    // Leaves the layout page before OK, so the fresh choice of 2 has to survive the change of
    // page.
    tabs->setCurrentIndex(3);
    QTest::mouseClick(child<QPushButton>(*d, "Command1"), Qt::LeftButton);
    EXPECT_EQ(g.Reports.ReportGridFormat(), 2);
}

// A caller that offers the Label page alone asks the Dymo question once; a
// caller that hides the Label page asks nothing, so the Dymo label file stays
// as it was.
TEST_F(ReportSettingsTest, OnlyTheShownLabelPageTestsForDymo)
{
    const QString qsl = dir.makeFolder("QSL");
    for (const char *name : {"/A.label", "/B.label"}) {
        QFile label(qsl + name);
        ASSERT_TRUE(label.open(QIODevice::WriteOnly));
    }
    // Names no file in the folder, next to two that do exist. A dialog that went through the label
    // files and chose a listed one would change this setting.
    const QString kept = qsl + "/Gone.label";
    struct Case
    {
        const char *caller;
        qint16 mode;
        qsizetype questions;
    } cases[] = {
        {"Label Designer", 4, 0},
        {"QSL Card Designer", 4, 0},
        {"Label Print Preview", 2, 1},
        {"Log Print Preview", 3, 0},
    };
    for (const Case &c : cases) {
        g.Reports.setQSLDymoLabel(kept);
        g.Reports.setLabelSheetSize(0);
        g.Report.openAt(c.mode);
        auto d = open(QLatin1String(c.caller));
        // Counted before answering. The Label page is both opened and made current for the print
        // preview caller, yet one question is expected, not two.
        EXPECT_EQ(dymoAnswers.size(), c.questions) << c.caller;
        answerDymo(true);
        // The yes can enable the choice only where a question was pending; with an empty list
        // answerDymo does nothing.
        EXPECT_EQ(child<QRadioButton>(*d, "Option10")->isEnabled(), c.questions > 0) << c.caller;
        if (c.questions == 0)
            EXPECT_EQ(g.Reports.QSLDymoLabel(), kept) << c.caller;
    }
}
