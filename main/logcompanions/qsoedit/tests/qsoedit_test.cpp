/*
 * Drives the contact editing window through the log window it belongs to: the tests store
 * contacts, list them in the log grid, open the editor over it, then type, click or press keys and
 * compare the stored rows. The fixture takes its answers to questions from a queue and records
 * what was asked and spoken. The order add, showLog, edit matters, because the editor takes its
 * contact from the grid's current row and its fields from the grid's visible columns. Later
 * fixtures add a callbook on a test server, and the delete question is also tested alone.
 */
#include "calldata/tests/webcallbook.h"
#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/globalsettings.h"
#include "main/core/widgets/sightclock.h"
#include "main/logcompanions/qsoedit/callfacts.h"
#include "main/logcompanions/qsoedit/deleteconfirm.h"
#include "main/logcompanions/qsoedit/qsoedit.h"
#include "main/logcompanions/qsoedit/qsoeditmodel.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/tests/gridfixture.h"
#include "main/logwindow/tests/logwindowfixture.h"
#include "testsupport/doubleclick.h"
#include "testsupport/modalanswer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace velorin;
using namespace velorin::testing;

namespace {

// QSO Edit's services as a test sets them; an empty one does what the
// program does without that part.
struct TestQsoEditServices final : QsoEditServices
{
    // The overrides below try the hook of the same name first. An unset messageBox or
    // deleteConfirmation falls through to the base class, which is how one test gets the program's
    // own question.
    struct
    {
        std::function<Form23 *()> logWindow;
        CallFacts facts;
        std::function<int(const QString &text, int icon, int buttons)> messageBox;
        std::function<bool()> deleteConfirmation;
        std::function<std::pair<qint16, QString>(const QString &wpx)> pickEntity;
        std::function<QString(const QString &call)> goListManager;
    } on;

    Form23 *logWindow() override { return on.logWindow ? on.logWindow() : nullptr; }
    const CallFacts &facts() override { return on.facts; }
    int messageBox(QWidget *parent, const QString &text, int icon, int buttons) override
    {
        return on.messageBox ? on.messageBox(text, icon, buttons)
                             : QsoEditServices::messageBox(parent, text, icon, buttons);
    }
    bool deleteConfirmation(Globals &g, QWidget *parent) override
    {
        return on.deleteConfirmation ? on.deleteConfirmation()
                                     : QsoEditServices::deleteConfirmation(g, parent);
    }
    std::pair<qint16, QString> pickEntity(const QString &wpx) override
    {
        return on.pickEntity ? on.pickEntity(wpx) : std::pair<qint16, QString>{0, QString()};
    }
    QString goListManager(const QString &call) override
    {
        return on.goListManager ? on.goListManager(call) : QString();
    }
};

// The services as the window owns them.
std::unique_ptr<QsoEditServices> Owned(TestQsoEditServices s)
{
    // The hooks move into the object the window owns. Those that capture a test's locals by
    // reference may therefore run only while that test's body does.
    return std::make_unique<TestQsoEditServices>(std::move(s));
}

// Adds the editing window to the log window's fixture. The window works on the globals, the log
// view and the log window of the base, so it must never outlive them.
class QsoEditTest : public LogWindowTest
{
protected:
    void SetUp() override
    {
        LogWindowTest::SetUp();
        // Speech is off by default; only showLogHeard turns it on again.
        g.Sound.setSpeechAvailable(false);
        // The tests that expect Connecticut's counties in List3 need this database in place.
        ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_USCOUNTY),
                                g.DataPath + QStringLiteral("/Databases/uscounty.db")));
    }

    qint64 add(const Contact &c) { return InsertContact(g.Log.path(), c); }
    LogGrid &grid() { return *window->grid(); }

    // The log window on every contact of the log, its current row set.
    void showLog(int currentRow = 0)
    {
        logView.setAllContacts(true);
        open();
        QString call;
        window->MakeQuery(g.Log.logName(), false, call);
        // Comes last, since a row can be made current only once the query has filled the grid.
        grid().setCurrentRow(currentRow);
    }

    // As showLog, with the log window's speech on: what it says goes to `spoken`.
    void showLogHeard()
    {
        // Takes back what SetUp set. With speech unavailable `spoken` would stay empty, and a test
        // that expects silence would prove nothing.
        g.Sound.setSpeechAvailable(true);
        g.SpeakControl = QStringLiteral("|al|");
        TestLogWindowServices s = services();
        s.on.speak = [this](const QString &text, bool) { spoken << text; };
        logView.setAllContacts(true);
        open(s);
        QString call;
        window->MakeQuery(g.Log.logName(), false, call);
        grid().setCurrentRow(0);
    }

    // The log grid's chosen rows, as the operator picks them.
    void chooseRows(std::initializer_list<int> picked)
    {
        // Select adds to what is already selected, so the old choice is dropped first. Selecting
        // this way does not move the current row, which lets a test have the chosen rows and the
        // current one differ.
        grid().view()->clearSelection();
        for (int r : picked)
            grid().view()->selectionModel()->select(grid().model().index(r, 0),
                                                    QItemSelectionModel::Select |
                                                        QItemSelectionModel::Rows);
    }

    TestQsoEditServices editServices()
    {
        TestQsoEditServices s;
        s.on.logWindow = [this] { return window.get(); };
        // Knows the country of DXCC 291 and gives NA for a continent. Any other question gets "not
        // found", the answer that fills nothing, so an ordinary test never depends on a callbook.
        s.on.facts.ask = [](const QString &getter, const QString &argument) -> QString {
            if (getter == QLatin1String("GetCountryFromDXCC") && argument == QLatin1String("291"))
                return QStringLiteral("United States");
            if (getter == QLatin1String("GetContinentFromDXCC"))
                return QStringLiteral("NA");
            return QStringLiteral("not found");
        };
        // Answers are taken from the front of the queue and Yes is given once it is empty, so a
        // test queues just the answers that matter to it.
        s.on.messageBox = [this](const QString &text, int, int) {
            asked << text;
            return answers.isEmpty() ? int(QMessageBox::Yes) : answers.takeFirst();
        };
        // Zero confirms the delete; any other value cancels it. The count shows whether the
        // question was put at all.
        s.on.deleteConfirmation = [this] {
            ++confirmations;
            return confirmAnswer == 0;
        };
        return s;
    }

    // A second call replaces the window: the new one is built first, and the assignment then
    // destroys the old one.
    Form34 &edit()
    {
        form = std::make_unique<Form34>(g, logView, Owned(editServices()));
        form->show();
        // Key presses go to the focus widget, and there is none until a window of the program is
        // active.
        QApplication::setActiveWindow(form.get());
        return *form;
    }

    // Negative when the editor shows no row with this caption, as for a column hidden in the log
    // grid. Tests check that before they use the index.
    int fieldRow(const QString &caption) const { return QsoRowOf(form->aQSOData, caption); }
    // As showLog, with a log style that shows these columns too.
    void showLogWith(const QStringList &captions)
    {
        showLog();
        // The editor gets a row for each visible column, so a hidden column has to be shown before
        // edit() is called.
        for (int i = 0; i < grid().model().columns().size(); ++i)
            if (captions.contains(grid().model().columns().at(i).caption))
                grid().view()->setColumnHidden(i, false);
    }
    // The operator clicks an item of a pop-up list (and clicks it again: a
    // double click).
    static ::testing::AssertionResult clickItem(QListWidget *list, const QString &text,
                                                bool twice = false)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        if (found.isEmpty())
            return ::testing::AssertionFailure() << "no item " << text.toStdString();
        // The item's rectangle is a place to click only after the item has been scrolled into
        // view.
        list->scrollToItem(found.first());
        const QPoint at = list->visualItemRect(found.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            velorin::testing::DoubleClick(list->viewport(), Qt::LeftButton, at);
        return ::testing::AssertionSuccess();
    }
    // The operator clicks a Data cell, then the button that appears in it.
    ::testing::AssertionResult pressCellButton(const QString &caption)
    {
        QTableView *fields = form->grid();
        auto *button = form->findChild<QToolButton *>(QStringLiteral("CellButton"));
        // Column 1 is the Data column; the captions stand in column 0.
        const QModelIndex cell = fields->model()->index(fieldRow(caption), 1);
        fields->scrollTo(cell);
        QTest::mouseClick(fields->viewport(), Qt::LeftButton, {},
                          fields->visualRect(cell).center());
        // The button belongs to the current cell. Had the click landed on another row, pressing
        // the button would open that row's list and the test would go astray unnoticed.
        if (fields->currentIndex().row() != cell.row())
            return ::testing::AssertionFailure() << "the click missed " << caption.toStdString();
        if (!QTest::qWaitFor([button] { return button->isVisible(); }, 2000))
            return ::testing::AssertionFailure() << "no cell button on " << caption.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        return ::testing::AssertionSuccess();
    }
    // The window shown on the edited contact, its Mode list opened from the
    // cell and scrolled to FM; FM's item, or none.
    QListWidgetItem *openModeListAtFm()
    {
        edit();
        auto *modes = form->findChild<QListWidget *>(QStringLiteral("List1"));
        if (!QTest::qWaitForWindowExposed(form.get()) || !modes || !pressCellButton("Mode") ||
            !QTest::qWaitFor([modes] { return modes->isVisible(); }, 2000))
            return nullptr;
        // value(0) gives a null pointer when the list has no FM. Like each failed step above it
        // ends in a null item, so the caller's single check covers the whole way here.
        QListWidgetItem *fm = modes->findItems(QStringLiteral("FM"), Qt::MatchExactly).value(0);
        if (fm)
            modes->scrollToItem(fm);
        return fm;
    }
    QString data(const QString &caption) const
    {
        // A missing row gives an empty text, not a crash, because value() returns a default row
        // for the index -1. An empty result alone therefore does not prove that the row is there.
        return form->aQSOData.value(fieldRow(caption)).value.toString();
    }
    // The operator types into a Data cell.
    void type(const QString &caption, const QString &text)
    {
        const int row = fieldRow(caption);
        // The ASSERT leaves this helper only; the calling test goes on and fails at its own
        // checks.
        ASSERT_GE(row, 0) << caption.toStdString();
        QAbstractItemModel *m = form->grid()->model();
        form->grid()->setCurrentIndex(m->index(row, 1));
        // Goes through the model's setData, the way a closing cell editor hands over its text, so
        // the window reacts as it does to typing although no editor is open.
        m->setData(m->index(row, 1), text);
    }
    // One press and release of Alt with a letter, as the keyboard sends them.
    void altKey(Qt::Key key)
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyPress(target, key, Qt::AltModifier);
        // The focus is looked up again for the release, because the press may have moved it, for
        // example into a dialog or back from one.
        QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : target, key,
                          Qt::AltModifier);
    }

    void TearDown() override
    {
        // The window goes before the base fixture takes away what it works on.
        form.reset();
        LogWindowTest::TearDown();
    }

    std::unique_ptr<Form34> form;
    QStringList asked, spoken;
    QList<int> answers;
    int confirmations = 0;
    qint16 confirmAnswer = 0;
};

Contact W1aw()
{
    // The 59 seconds matter in the save tests: the rows show minutes only, so an edit can lose
    // them without a trace on the screen. The state CT gives the editor a list of counties.
    Contact c{"W1AW", "Main", "2021-01-05T14:30:59Z"};
    c.state = "CT";
    return c;
}

} // namespace

TEST_F(QsoEditTest, LoadsTheCurrentContactInTheLogWindowsColumnOrder)
{
    add({"K1ABC", "Main", "2021-01-04T10:00:00Z"});
    const qint64 id = add(W1aw());
    // An end in 1899 stands for no end, which is why Date End and Time End are expected empty
    // below although the column holds a date.
    exec(g.Log.path(), "UPDATE MainLog SET time_end = '1899-12-30T00:00:00Z', YL = 1 WHERE id = ?",
         {id});
    showLog();
    grid().setCurrentRow(grid().model().rowOfId(id));
    // The log window shows Call before Date.
    QHeaderView *header = grid().view()->horizontalHeader();
    int callColumn = -1;
    for (int i = 0; i < grid().model().columns().size(); ++i)
        if (grid().model().columns().at(i).caption == QLatin1String("Call"))
            callColumn = i;
    ASSERT_GE(callColumn, 0);
    // moveSection counts in places on the screen, so the column's own index is converted first.
    // Call then leads the log grid and must lead the editor as well.
    header->moveSection(header->visualIndex(callColumn), 0);
    // One editor row is expected per visible column, so the hidden ones are left out of the count.
    int shown = 0;
    for (int i = 0; i < grid().model().columns().size(); ++i)
        shown += grid().view()->isColumnHidden(i) ? 0 : 1;

    edit();
    ASSERT_EQ(form->aQSOData.size(), shown);
    EXPECT_EQ(form->aQSOData.at(0).caption, "Call");
    EXPECT_EQ(data("Call"), "W1AW");
    EXPECT_EQ(data("Date"), "5 Jan 2021");
    EXPECT_EQ(data("Time"), "1430");
    EXPECT_EQ(data("Date End"), "");
    EXPECT_EQ(data("Time End"), "");
    EXPECT_EQ(data("YL"), "Y");
    EXPECT_EQ(form->windowTitle(), QString("Edit QSO: W1AW  ID%1 Log: Main").arg(id));
    EXPECT_EQ(form->findChild<QPlainTextEdit *>("Text1")->toPlainText(), "tnx");
    EXPECT_EQ(form->tState, "CT");
    // The spot list is held while the editor is open. The tests for OK and Escape check that it is
    // released again.
    EXPECT_TRUE(g.SpotList->hold());
    EXPECT_FALSE(form->bQSOChanged);
    EXPECT_GT(form->findChild<QListWidget *>("List3")->count(), 0) << "Connecticut's counties";
}

// The fields an import kept without a column are shown with the contact.
TEST_F(QsoEditTest, ShowsTheAdifFieldsKeptWithTheContact)
{
    const qint64 plain = add({"K1ABC", "Main", "2021-01-04T10:00:00Z"});
    const qint64 id = add(W1aw());
    // The second value holds a line break, which the table must show as " / " so that the field
    // stays on one line.
    exec(g.Log.path(),
         "INSERT INTO AdifFields (contact_id, name, value) VALUES (?, 'SUBMODE', 'FT4'), "
         "(?, 'NOTES', 'one\r\ntwo')",
         {id, id});
    showLog();
    grid().setCurrentRow(grid().model().rowOfId(id));
    edit();
    auto *table = form->findChild<QTableWidget *>("AdifFields");
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->isVisible());
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), "SUBMODE");
    EXPECT_EQ(table->item(0, 1)->text(), "FT4");
    EXPECT_EQ(table->item(1, 1)->text(), "one / two");
    // The second half opens the contact without kept fields, for which the table must not show.
    form.reset();
    grid().setCurrentRow(grid().model().rowOfId(plain));
    edit();
    EXPECT_FALSE(form->findChild<QTableWidget *>("AdifFields")->isVisible());
}

TEST_F(QsoEditTest, SaveWritesTheFieldsAndRefreshesTheLogWindow)
{
    const qint64 id = add(W1aw());
    exec(g.Log.path(), "UPDATE MainLog SET YL = 1 WHERE id = ?", {id});
    showLog();
    edit();
    // "5" pads to "0005", five past midnight. The minute no longer matches the stored 14:30, so
    // the 59 seconds are dropped and 00:05:00 is stored.
    type("Time", "5");
    type("Band", "20");
    type("QSL-R", "y");
    // The stored flag was set to 1 above, so the 0 expected later can only come from this edit.
    type("YL", "no");
    // Cut to the column's 50 units, never inside the two-unit character.
    type("Name", QString(49, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(30, 'x'));
    type("State", "ny");
    // The upper case and tState are in place as soon as the cell is set, without waiting for the
    // save.
    EXPECT_EQ(data("State"), "NY");
    EXPECT_EQ(form->tState, "NY");
    EXPECT_TRUE(form->bQSOChanged);
    form->OK();
    EXPECT_FALSE(form->isVisible());
    const QVariantMap row = Row(g.Log.path(), id);
    EXPECT_EQ(row.value("time_start").toString(), "2021-01-05T00:05:00Z");
    EXPECT_EQ(row.value("band").toString(), "20M");
    EXPECT_EQ(row.value("qsl_received").toString(), "Y");
    EXPECT_EQ(row.value("qsl_sent").toString(), "N");
    EXPECT_EQ(row.value("yl").toInt(), 0);
    // The 49 letters and the two-unit character make 51 units. A cut at 50 would leave half a
    // character, so the text ends after the 49 letters.
    EXPECT_EQ(row.value("his_name").toString(), QString(49, 'x'));
    EXPECT_EQ(row.value("state").toString(), "NY");
    EXPECT_EQ(row.value("country").toString(), "United States") << "the checks' answer Yes";
    EXPECT_TRUE(g.Log.changedSinceBackup());
    EXPECT_FALSE(g.SpotList->hold());
    // The save refreshes the log window's rows; the edited contact must still be the current one
    // afterwards.
    EXPECT_EQ(grid().currentId(), id);
}

TEST_F(QsoEditTest, AnEditKeepsTheSecondsAndTheWindowShowsItsFields)
{
    const qint64 id = add(W1aw());
    showLog();
    edit();
    // Every field in view at first, and a Cancel button that says so.
    QTableView *rows = form->grid();
    const int last = int(form->aQSOData.size()) - 1;
    // Makes sure that there are enough rows for the next check to mean something.
    ASSERT_GT(last, 10);
    EXPECT_TRUE(rows->viewport()->rect().contains(
        rows->visualRect(rows->model()->index(last, 1)).bottomLeft()))
        << "field rows in view: " << rows->viewport()->height() / rows->rowHeight(0);
    auto *cancel = form->findChild<QPushButton *>(QStringLiteral("Command5"));
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    // A button narrower than its size hint would cut its label.
    EXPECT_GE(cancel->width(), cancel->sizeHint().width());

    type("Name", "Hiram");
    // Only the day changes. Hour and minute still equal the stored 14:30, so the save puts the 59
    // seconds back.
    type("Date", "6 Jan 2021");
    form->OK();
    const QVariantMap row = Row(g.Log.path(), id);
    EXPECT_EQ(row.value("time_start").toString(), "2021-01-06T14:30:59Z");
    EXPECT_EQ(row.value("his_name").toString(), "Hiram");
}

// The frequencies show as the log grid shows them and are read back as the
// log window reads a typed frequency.
TEST_F(QsoEditTest, FrequenciesShowAndSaveInTheOperatorsStyle)
{
    Contact c = W1aw();
    // Stored in units of 10 Hz: 2101000 units are 21.010 MHz, or 21010.00 kHz.
    c.rx = 2101000;
    const qint64 id = add(c);
    // Each case gives the display style, the text expected for 21.010 MHz, the text typed and the
    // number stored. In the second, 14.025 MHz is 14,025,000 Hz and so 1402500 units. The last one
    // types bare units, which are taken as they stand even in the kilohertz style.
    const struct
    {
        qint32 style;
        const char *shown, *typed;
        qint64 stored;
    } cases[] = {{0, "21010.00", "21012.50", 2101250},
                 {1, "21.01000", "14.025", 1402500},
                 {2, "21.010.00", "7.074.00", 707400},
                 {0, "21010.00", "2101000", 2101000}};
    showLog();
    for (const auto &k : cases) {
        SCOPED_TRACE(k.typed);
        // The round before stored its own frequency, so each one starts again from 21.010 MHz.
        exec(g.Log.path(), "UPDATE MainLog SET rx_frequency = 2101000 WHERE id = ?", {id});
        g.FrequencyFormat = k.style;
        edit();
        EXPECT_EQ(data("Frequency R"), QString::fromLatin1(k.shown));
        type("Frequency R", QString::fromLatin1(k.typed));
        form->OK();
        EXPECT_FALSE(form->isVisible()) << asked.join('|').toStdString();
        EXPECT_EQ(Row(g.Log.path(), id).value("rx_frequency").toLongLong(), k.stored);
    }
}

TEST_F(QsoEditTest, NothingEditedWritesNothing)
{
    const qint64 id = add(W1aw());
    // Country and continent are set to just what the fixture's facts answer, so the checks at OK
    // find no difference to fill.
    exec(g.Log.path(),
         "UPDATE MainLog SET country = 'United States', continent = 'NA' WHERE id = ?", {id});
    showLog();
    edit();
    form->OK();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Row(g.Log.path(), id).value("time_start").toString(), "2021-01-05T14:30:59Z");
    EXPECT_TRUE(g.Log.changedSinceBackup());
}

// A caption the operator gave a column in the log style is a field like any
// other, whatever word it starts with.
TEST_F(QsoEditTest, ARenamedColumnIsSavedWhateverItsCaptionStartsWith)
{
    const qint64 id = add(W1aw());
    showLog();
    QList<GridColumn> columns = grid().model().columns();
    for (GridColumn &c : columns)
        if (c.field.compare(QLatin1String("his_name"), Qt::CaseInsensitive) == 0)
            c.caption = QStringLiteral("Time Zone");
    // Only the caption changes; the field behind it is still his_name, and the save goes by the
    // field. It compares whole captions, so "Time Zone" is not taken for the computed "Time" row.
    grid().model().setColumns(columns);
    QString call;
    window->MakeQuery(g.Log.logName(), false, call);
    edit();
    const int row = fieldRow("Time Zone");
    ASSERT_GE(row, 0);
    QTableView *rows = form->grid();
    rows->setFocus();
    rows->setCurrentIndex(rows->model()->index(row, 1));
    QTest::keyClicks(rows, "E"); // the first key opens the cell
    QWidget *editor = QApplication::focusWidget();
    // An editor other than the grid must have the focus now, or the remaining letters would be
    // typed into the wrong widget.
    ASSERT_TRUE(editor && editor != rows);
    QTest::keyClicks(editor, "ST");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWaitFor([&] { return data("Time Zone") == "EST"; });
    ASSERT_EQ(data("Time Zone"), "EST");
    QTest::mouseClick(form->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Row(g.Log.path(), id).value("his_name").toString(), "EST");
}

TEST_F(QsoEditTest, BadCellsAreRefusedAndTheStoredContactStaysAsItWas)
{
    struct Case
    {
        const char *caption, *text, *message;
    };
    // The numbers sit just past their limits: 32768 and -32769 are the first values outside 16
    // bits, and 21474837.0 kHz makes 2147483700 units of 10 Hz, more than a signed 32-bit number
    // holds. "9:30" pads to "00009:30", whose last four characters are "9:30" again, not four
    // digits. "nan" and "inf" do parse as numbers and are refused by the separate check for finite
    // values.
    const Case cases[] = {
        {"DXCC Num", "", "DXCC Num field must have a valid DXCC number."},
        {"DXCC Num", "abc", "DXCC Num field must have a valid DXCC number."},
        {"DXCC Num", "291abc", "The QSO was not saved: DXCC Num cannot hold \"291abc\"."},
        {"Frequency R", "14.025.00x", "The QSO was not saved: Frequency R cannot hold"},
        {"Frequency R", "", "The QSO was not saved: Frequency R cannot hold \"\"."},
        {"Frequency R", "21474837.0", "The QSO was not saved: Frequency R cannot hold"},
        {"Heading", "nan", "The QSO was not saved: Heading cannot hold \"nan\"."},
        {"Heading", "inf", "The QSO was not saved: Heading cannot hold \"inf\"."},
        {"Event", "32768", "The QSO was not saved: Event cannot hold \"32768\"."},
        {"Event", "-32769", "The QSO was not saved: Event cannot hold \"-32769\"."},
        {"Time", "9:30", "The QSO was not saved: Time cannot hold \"9:30\"."},
        {"Date", "", "Date field must have a valid date."},
        {"Date", "31 Feb 2021", "The QSO was not saved: Date cannot hold"},
        {"Call", "", "Call field must have valid call."},
    };
    const qint64 id = add(W1aw());
    // The whole row is kept for comparison, so a refused save that wrote just one of the other
    // fields would show as well.
    const QVariantMap before = Row(g.Log.path(), id);
    showLog();
    // The heading and the event, number columns, shown in the grid and so
    // in the editor.
    for (int i = 0; i < grid().model().columns().size(); ++i)
        if (const QString caption = grid().model().columns().at(i).caption;
            caption == QLatin1String("Heading") || caption == QLatin1String("Event"))
            grid().view()->setColumnHidden(i, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        asked.clear();
        edit();
        type(c.caption, c.text);
        form->OK();
        EXPECT_TRUE(form->isVisible()) << "the window stays on the contact";
        ASSERT_FALSE(asked.isEmpty());
        // Only the start is compared, because some cases leave the refused value out of the
        // expected text.
        EXPECT_TRUE(asked.last().startsWith(QLatin1String(c.message)))
            << asked.last().toStdString();
        EXPECT_EQ(Row(g.Log.path(), id), before);
        // The refusal kept the window open, so it is closed here before the next case opens a new
        // one.
        form->reject();
    }
}

TEST_F(QsoEditTest, HiddenDateRowsKeepTheStoredDateTime)
{
    const qint64 id = add(W1aw());
    exec(g.Log.path(), "UPDATE MainLog SET time_end = '2021-01-05T14:40:12Z' WHERE id = ?", {id});
    showLog();
    // Hides both Date and Date End and leaves the time rows, so the save has to take the day of
    // each stamp from the stored contact.
    for (int i = 0; i < grid().model().columns().size(); ++i)
        if (grid().model().columns().at(i).caption.startsWith(QLatin1String("Date")))
            grid().view()->setColumnHidden(i, true);
    edit();
    EXPECT_LT(fieldRow("Date"), 0);
    // 15:00 is another minute than the stored 14:30, so the start loses its seconds. The end's
    // time row is not edited, still matches 14:40 and keeps its 12 seconds.
    type("Time", "1500");
    form->OK();
    const QVariantMap row = Row(g.Log.path(), id);
    EXPECT_EQ(row.value("time_start").toString(), "2021-01-05T15:00:00Z");
    EXPECT_EQ(row.value("time_end").toString(), "2021-01-05T14:40:12Z") << "its seconds kept";
}

TEST_F(QsoEditTest, AContactDeletedMeanwhileSendsNothingElsewhere)
{
    const qint64 first = add({"K1ABC", "Main", "2021-01-04T10:00:00Z"});
    const qint64 id = add(W1aw());
    showLog();
    grid().setCurrentRow(grid().model().rowOfId(id));
    edit();
    type("Name", "Hiram");
    // Deleted behind the open window. The save then finds nothing stored under the id and has to
    // stop with a message, leaving the neighbouring contact alone.
    exec(g.Log.path(), "DELETE FROM MainLog WHERE id = ?", {id});
    const QVariantMap other = Row(g.Log.path(), first);
    form->OK();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(asked.last().contains("no longer in the logbook"));
    EXPECT_EQ(Row(g.Log.path(), first), other);
}

// The edits and the delete belong to the contact the window shows, even when
// the log grid's current row went elsewhere while it was open.
TEST_F(QsoEditTest, SaveAndDeleteGoToTheShownContactWhereverTheLogGridMoved)
{
    const qint64 other = add({"K1ABC", "Main", "2021-01-04T10:00:00Z"});
    const qint64 id = add(W1aw());
    showLog();
    grid().setCurrentRow(grid().model().rowOfId(id));
    edit();
    // Taken before the first edit, so the save and the later delete are both measured against the
    // same state.
    const QVariantMap untouched = Row(g.Log.path(), other);

    type("Name", "Hiram");
    grid().setCurrentRow(grid().model().rowOfId(other));
    form->OK();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Row(g.Log.path(), id).value("his_name").toString(), "Hiram");
    EXPECT_EQ(Row(g.Log.path(), other), untouched);

    grid().setCurrentRow(grid().model().rowOfId(id));
    edit();
    grid().setCurrentRow(grid().model().rowOfId(other));
    form->grid()->setFocus();
    confirmAnswer = 0;
    altKey(Qt::Key_D);
    EXPECT_TRUE(Row(g.Log.path(), id).isEmpty());
    EXPECT_EQ(Row(g.Log.path(), other), untouched);
}

TEST_F(QsoEditTest, NextAndPreviousSaveAndWrapAround)
{
    const qint64 a = add({"K1AAA", "Main", "2021-01-01T10:00:00Z"});
    const qint64 b = add({"K1BBB", "Main", "2021-01-02T10:00:00Z"});
    showLog();
    const int last = grid().model().rowCount() - 1;
    // Starting on the last row makes Next wrap round to the first one, and Previous from there
    // wraps back.
    grid().setCurrentRow(last);
    const qint64 lastId = grid().currentId();
    const qint64 firstId = grid().model().idAt(0);
    edit();
    type("Name", "Kate");
    // The step itself saves: no OK is pressed between typing the name and finding it in the stored
    // row.
    form->toolClicked("mnuNext");
    EXPECT_EQ(grid().currentId(), firstId);
    EXPECT_EQ(Row(g.Log.path(), lastId).value("his_name").toString(), "Kate");
    EXPECT_TRUE(g.Log.changedSinceBackup());
    EXPECT_EQ(form->windowTitle(), QString("Edit QSO: %1  ID%2")
                                       .arg(Row(g.Log.path(), firstId).value("call").toString())
                                       .arg(firstId));
    form->PreviousQSO();
    EXPECT_EQ(grid().currentId(), lastId);
    EXPECT_TRUE((QSet<qint64>{a, b}).contains(lastId));

    // On the first field, the next contact opens on its first field too.
    form->grid()->setCurrentIndex(form->grid()->model()->index(0, 1));
    form->NextQSO();
    EXPECT_EQ(grid().currentId(), firstId);
    EXPECT_TRUE(form->grid()->currentIndex().isValid());
    EXPECT_EQ(form->grid()->currentIndex().row(), 0);
}

// Every road that saves an edit marks the logbook changed and tells it, so
// that "Only after change" backups offer the edit even when the window is
// then left by Escape.
TEST_F(QsoEditTest, EverySaveRoadMarksTheLogbookChanged)
{
    add({"K1AAA", "Main", "2021-01-01T10:00:00Z"});
    add({"K1BBB", "Main", "2021-01-02T10:00:00Z"});
    // OK is the one road that closes the window; the others save and then show another contact.
    const struct
    {
        const char *road;
        std::function<void()> save;
    } roads[] = {
        {"OK", [this] { form->OK(); }},
        {"Next", [this] { form->toolClicked("mnuNext"); }},
        {"Previous", [this] { form->toolClicked("mnuPrevious"); }},
        {"Alt+N", [this] { altKey(Qt::Key_N); }},
        {"Alt+P", [this] { altKey(Qt::Key_P); }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        showLog(0);
        const qint64 id = grid().currentId();
        edit();
        type("Name", QString::fromLatin1(r.road));
        // Adding the contacts has changed the logbook too, so the mark is put back here and the
        // signal counted from here. What is seen afterwards comes from the save under test.
        g.Log.backupOffered();
        QSignalSpy told(&g.Log, &OpenLogbook::logbookChanged);
        r.save();
        EXPECT_EQ(Row(g.Log.path(), id).value("his_name").toString(), QString::fromLatin1(r.road));
        // After a step the window is still open on an unedited contact. Leaving it by Escape must
        // not take back the mark of the save before it.
        if (form->isVisible())
            QTest::keyClick(form->grid(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(g.Log.changedSinceBackup());
        EXPECT_GE(told.count(), 1);
        form.reset();
        // The log window goes as well, because showLog opens a new one in the next round.
        window.reset();
    }
}

// The log window's Edit QSO, then OK: the entry is cleared and carries on
// from the edited contact; no other contact's entity shows.
TEST_F(QsoEditTest, AfterOkTheEntryShowsNoOtherContactsEntity)
{
    add({"OH2BH", "Main", "2021-01-01T10:00:00Z"});
    const qint64 edited = add({"W1AW", "Main", "2021-01-02T10:00:00Z", "20M", "CW"});
    TestLogWindowServices s = services();
    int opened = 0;
    // Stands in for the program's way of opening a window. It handles the editor only and returns
    // false for any other name.
    s.on.openWindow = [this, &opened](const QString &name, const QString &) {
        if (name != QLatin1String("QSOEdit"))
            return false;
        ++opened;
        // The window is modal: OK is pressed once it shows; a bounded wait
        // closes it whatever happens.
        auto *poll = new QTimer(window.get());
        int tries = 0;
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, &tries] {
            auto *edit = qobject_cast<Form34 *>(QApplication::activeModalWidget());
            if (edit) {
                edit->OK();
                // A refused save leaves the window up, and the modal call below would then not
                // return. Rejecting it lets the test go on to fail at its checks.
                if (edit->isVisible())
                    edit->reject();
            }
            // Gives up at the 201st tick of 20 ms, after about four seconds. deleteLater is used
            // because the timer is still inside its own signal.
            if (edit || ++tries > 200)
                poll->deleteLater();
        });
        // Must be running before the editor opens, since OpenQsoEdit returns only after the window
        // has closed.
        poll->start(20);
        return OpenQsoEdit(g, Owned(editServices()), window.get());
    };
    logView.setAllContacts(true);
    open(std::move(s));
    QString call;
    window->MakeQuery(g.Log.logName(), false, call);
    grid().setCurrentRow(grid().model().rowOfId(edited));
    ASSERT_EQ(grid().currentId(), edited);
    grid().Execute(1027);
    ASSERT_EQ(opened, 1);
    // Without a current row the grid's next focus would land on its first
    // row and fill that contact's call and entity.
    EXPECT_EQ(grid().currentId(), edited);
    EXPECT_EQ(window->boxText("Calltext"), QString());
    for (const char *box :
         {"Countrytext", "DXCCtext", "CQZonetext", "ITUZonetext", "WPX_Prefixtext", "His_Nametext"})
        EXPECT_EQ(window->boxText(QString::fromLatin1(box)), QString()) << box;
}

// The window's Alt keys act wherever its focus is: grid, comment box,
// button or the tool bar.
TEST_F(QsoEditTest, AltNStepsToTheNextContactWhereverTheFocusIs)
{
    // Six contacts leave room for four steps from the first row without wrapping round.
    for (const char *call : {"K1AAA", "K1BBB", "K1CCC", "K1DDD", "K1EEE", "K1FFF"})
        add({call, "Main", "2021-01-01T10:00:00Z"});
    showLog(0);
    edit();
    // The action itself cannot take the focus; the tool bar's button for it can.
    QWidget *tool = form->findChild<QToolBar *>(QStringLiteral("ActiveBar1"))
                        ->widgetForAction(form->tool(QStringLiteral("mnuNext")));
    ASSERT_TRUE(tool);
    const struct
    {
        const char *name;
        QWidget *focus;
    } places[] = {
        {"grid", form->grid()},
        {"comment", form->findChild<QWidget *>(QStringLiteral("Text1"))},
        {"OK", form->findChild<QWidget *>(QStringLiteral("Command1"))},
        {"tool", tool},
    };
    for (const auto &p : places) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.focus);
        p.focus->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.focus->hasFocus(); }, 2000));
        const int before = grid().currentRow();
        altKey(Qt::Key_N);
        // Compared with the row before the press, because the window stays open and walks on
        // through the log from one place to the next.
        EXPECT_EQ(grid().currentRow(), before + 1);
    }
}

TEST_F(QsoEditTest, EscapeDropsTheEdits)
{
    const qint64 id = add(W1aw());
    const QVariantMap before = Row(g.Log.path(), id);
    showLog();
    edit();
    type("Name", "Hiram");
    form->grid()->setFocus();
    QTest::keyClick(form->grid(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Row(g.Log.path(), id), before);
    EXPECT_FALSE(g.SpotList->hold());
    // The edits are dropped, but the field last worked on is still remembered in the log view.
    EXPECT_EQ(logView.editRow(), fieldRow("Name"));
}

// A press of the middle button on another field moves nothing: the field
// being edited, the one the log marks and the one typing goes to stay.
TEST_F(QsoEditTest, AMiddlePressOnAnotherFieldLeavesTheFieldEdited)
{
    add(W1aw());
    showLog();
    edit();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTableView *fields = form->grid();
    const auto at = [&](const char *field) {
        const QModelIndex value = fields->model()->index(fieldRow(field), 1);
        fields->scrollTo(value);
        return fields->visualRect(value).center();
    };
    // A left click first makes Name the current field, so there is something for the middle press
    // to disturb.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, at("Name"));
    ASSERT_EQ(form->currentFieldRow(), fieldRow("Name"));
    velorin::testing::DoubleClick(fields->viewport(), Qt::MiddleButton, at("Call"));
    EXPECT_EQ(form->currentFieldRow(), fieldRow("Name"));
    EXPECT_EQ(logView.editRow(), fieldRow("Name"));
    // The same cell does take a left click, which shows that the middle press above did not simply
    // miss it.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, at("Call"));
    EXPECT_EQ(form->currentFieldRow(), fieldRow("Call"));
}

// Moved, resized and closed, the window opens there again at that size, on
// the field that was current; with nothing kept it opens centred.
TEST_F(QsoEditTest, OpensWhereItWasLeftOnTheFieldLastCurrent)
{
    add(W1aw());
    showLog();
    edit();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // With nothing kept, the left edge lies half the window's width, 4965 twips, to the left of
    // the screen's centre.
    EXPECT_EQ(form->x(), area.center().x() - 4965 / TwipsPerPixel / 2);
    form->move(40, 50);
    form->resize(500, 420);
    const int tenth = 9;
    ASSERT_GT(form->aQSOData.size(), tenth);
    form->grid()->setCurrentIndex(form->grid()->model()->index(tenth, 1));
    QTest::keyClick(form->grid(), Qt::Key_Escape);
    ASSERT_FALSE(form->isVisible());
    const WindowPlace &kept = g.places().of(PlacedWindow::EditQso);
    // Places are kept in twips while Qt counts in pixels, hence the factor on each value.
    EXPECT_EQ(kept.left, 40 * TwipsPerPixel);
    EXPECT_EQ(kept.top, 50 * TwipsPerPixel);
    EXPECT_EQ(kept.width, 500 * TwipsPerPixel);
    EXPECT_EQ(kept.height, 420 * TwipsPerPixel);

    edit();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->pos(), QPoint(40, 50));
    EXPECT_EQ(form->size(), QSize(500, 420));
    // The row comes back as well as the place: it was made current before Escape closed the first
    // window.
    EXPECT_EQ(form->currentFieldRow(), tenth);
}

// The operator who hears the log hears a field when the grid moves to it,
// not again each time the window is resized.
TEST_F(QsoEditTest, AResizeSpeaksNoField)
{
    add(W1aw());
    showLogHeard();
    edit();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Opening the window may already have read out a field, so the record starts afresh here.
    spoken.clear();
    const QSize before = form->size();
    form->resize(before + QSize(60, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() != before; }, 5000));
    // Lets whatever the resize has queued run before the silence is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(spoken.isEmpty()) << spoken.join('|').toStdString();
    const int row = fieldRow(QStringLiteral("Call"));
    ASSERT_GE(row, 0);
    // A real move to a field is spoken, so the silence above does not come from speech being off.
    form->grid()->setCurrentIndex(form->grid()->model()->index(row, 1));
    EXPECT_EQ(spoken, QStringList{QStringLiteral("Call: current value: W1AW")});
}

// Enter on a focused Cancel is Cancel, not OK: the edits are dropped.
TEST_F(QsoEditTest, EnterOnAFocusedCancelDropsTheEdits)
{
    const qint64 id = add(W1aw());
    const QVariantMap before = Row(g.Log.path(), id);
    showLog();
    edit();
    type("Name", "Hiram");
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto *cancel = form->findChild<QPushButton *>(QStringLiteral("Command5"));
    cancel->setFocus();
    // Had the focus not arrived, Return would reach another widget and the test would say nothing
    // about Cancel.
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Row(g.Log.path(), id).value("his_name"), before.value("his_name"));
    EXPECT_EQ(Row(g.Log.path(), id), before);
}

TEST_F(QsoEditTest, DeleteAsksUnlessSwitchedOffAndOneAltDDeletesOne)
{
    for (const char *call : {"K1AAA", "K1BBB", "K1CCC", "K1DDD"})
        add({call, "Main", "2021-01-01T10:00:00Z"});
    // Starts on the second of four contacts, so there is a neighbour on either side after a
    // delete.
    showLog(1);
    edit();
    form->grid()->setFocus();

    confirmAnswer = 1; // Cancel
    altKey(Qt::Key_D);
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(rows().size(), 4);

    confirmAnswer = 0; // OK
    altKey(Qt::Key_D);
    EXPECT_EQ(confirmations, 2);
    // One fewer, not two: altKey sends both a press and a release, and acting on both would take a
    // second contact.
    EXPECT_EQ(rows().size(), 3);
    EXPECT_FALSE(g.DeletedContactNotice.call.isEmpty());
    EXPECT_EQ(g.DeletedContactNotice.frequency, "14025000");

    // Switched off: no question, still one contact per press.
    g.Companions.suppressDeleteWarning(true);
    altKey(Qt::Key_D);
    EXPECT_EQ(confirmations, 2);
    EXPECT_EQ(rows().size(), 2);
    EXPECT_TRUE(form->isVisible());
    // After a delete the editor has to show the contact that is now current in the log grid.
    EXPECT_EQ(form->sCall, grid().model().value(grid().currentRow(), "call").toString());

    // A release without its press (the key that opened the window) does nothing.
    QTest::keyRelease(form->grid(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(rows().size(), 2);
}

// The operator who hears the log is told a contact is gone only when it is.
TEST_F(QsoEditTest, ADeleteTheLogbookRefusesIsNotAnnouncedAsDone)
{
    add(W1aw());
    add({"K1AAA", "Main", "2021-01-01T10:00:00Z"});
    // With the question off, the delete goes straight to the logbook, whose answer is what matters
    // here.
    g.Companions.suppressDeleteWarning(true);
    showLogHeard();
    edit();
    // SQLite runs the trigger ahead of each delete, and RAISE(ABORT) makes the statement fail and
    // undoes it. The logbook can still be read and written otherwise, so only the delete is
    // refused.
    exec(g.Log.path(), QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON MainLog BEGIN "
                                      "SELECT RAISE(ABORT, 'refused'); END"));
    form->toolClicked("tbEditDelete");
    EXPECT_EQ(rows().size(), 2);
    EXPECT_FALSE(spoken.contains(QStringLiteral("Current QSO has been deleted.")))
        << spoken.join('|').toStdString();
    EXPECT_TRUE(asked.last().startsWith(QStringLiteral("The QSO was not deleted.")))
        << asked.join('|').toStdString();

    exec(g.Log.path(), QStringLiteral("DROP TRIGGER refuse"));
    // The same press now succeeds and is announced, so the silence above belongs to the failure
    // and not to the way the delete was asked for.
    form->toolClicked("tbEditDelete");
    EXPECT_EQ(rows().size(), 1);
    EXPECT_TRUE(spoken.contains(QStringLiteral("Current QSO has been deleted.")));
}

TEST_F(QsoEditTest, DeletingTheLastContactClosesTheWindow)
{
    add(W1aw());
    g.Companions.suppressDeleteWarning(true);
    showLog();
    edit();
    form->toolClicked("tbEditDelete");
    EXPECT_TRUE(rows().isEmpty());
    // With no contact left to show, the window closes by itself instead of staying open empty.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(QsoEditTest, DeleteAllShownAndDeleteSelectedAfterTheQuestion)
{
    for (const char *call : {"K1AAA", "K1BBB", "K1CCC", "K1DDD"})
        add({call, "Main", "2021-01-01T10:00:00Z"});
    // Belongs to another log in the same logbook. Delete All takes the contacts listed in the log
    // window, so this one has to survive.
    add({"K1OTHER", "Other", "2021-01-01T10:00:00Z"});
    showLog();
    edit();

    // Selected: the count is asked, Cancel keeps them.
    chooseRows({0, 2});
    answers = {QMessageBox::Cancel};
    form->toolClicked("puDeleteSelected");
    EXPECT_EQ(asked.last(), "Click OK to delete 2 QSO's from your log.");
    // Still all five: the four in Main and the one in Other.
    EXPECT_EQ(rows().size(), 5);
    answers = {QMessageBox::Ok};
    form->toolClicked("puDeleteSelected");
    EXPECT_EQ(rows().size(), 3);
    EXPECT_TRUE(form->isVisible());
    // Five less two leaves three in the logbook, of which two are in the log shown.
    EXPECT_EQ(grid().model().rowCount(), 2);

    answers = {QMessageBox::Ok};
    form->toolClicked("puDeleteAll");
    EXPECT_EQ(asked.last(), "Click OK to delete 2 QSO's from your log.");
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().at(0).value("call").toString(), "K1OTHER");
    EXPECT_FALSE(form->isVisible());
}

// Delete Selected and Delete All take the contacts their question counted:
// a call another window hands over while the question is open lists that
// call's contacts in the log window under it, and none of them goes.
TEST_F(QsoEditTest, TheDeletesTakeTheContactsTheyAskedFor)
{
    for (const char *tool : {"puDeleteSelected", "puDeleteAll"}) {
        SCOPED_TRACE(tool);
        // Each tool starts from the same three contacts.
        exec(g.Log.path(), QStringLiteral("DELETE FROM MainLog"));
        const qint64 a = add({"K1ABC", "Main", "2021-01-01T10:00:00Z"});
        const qint64 b = add({"K1ABC", "Main", "2021-01-02T10:00:00Z"});
        const qint64 c = add({"W1AW", "Main", "2021-01-03T10:00:00Z"});
        g.LogLookupAuto = true;
        // The log window lists the contacts of one call here, not the whole log. That lets a call
        // handed over from elsewhere change the rows under the open question.
        logView.setAllContacts(false);
        open();
        QString call = QStringLiteral("K1ABC");
        window->MakeQuery(g.Log.logName(), true, call);
        ASSERT_EQ(grid().model().rowCount(), 2);
        auto *clock = window->findChild<SightClock *>();
        ASSERT_NE(clock, nullptr);
        QSignalSpy beats(clock, &SightClock::beat);
        asked.clear();
        TestQsoEditServices s = editServices();
        // The question's own loop runs while it waits for the operator.
        s.on.messageBox = [&](const QString &text, int, int) {
            asked << text;
            SetFocusCallSign(g, QStringLiteral("W1AW"));
            g.focus().handOver(FocusHandOver::Window);
            // Counts the beats from the hand-over and waits for two more, so that at least one
            // whole interval has gone by and the log window has had time to take up the call.
            const int at = int(beats.count());
            EXPECT_TRUE(QTest::qWaitFor([&] { return beats.count() >= at + 2; }, 20000));
            return int(QMessageBox::Ok);
        };
        form = std::make_unique<Form34>(g, logView, Owned(std::move(s)));
        form->show();
        QApplication::setActiveWindow(form.get());
        chooseRows({0, 1});
        // Returns only after the hook above has answered, by which time the rows counted in the
        // question are no longer the ones in the grid.
        form->toolClicked(QString::fromLatin1(tool));
        EXPECT_EQ(asked, QStringList{QStringLiteral("Click OK to delete 2 QSO's from your log.")});
        // Counted by id, since after the hand-over the row numbers no longer point at the contacts
        // the question was about.
        EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog WHERE id IN (?, ?)", {a, b}),
                  0);
        EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog WHERE id = ?", {c}), 1);
        form.reset();
        window.reset();
    }
}

TEST_F(QsoEditTest, DeleteSelectedMovesOnFromTheLastDeletedContact)
{
    QList<qint64> ids;
    for (const char *call : {"K1AAA", "K1BBB", "K1CCC", "K1DDD", "K1EEE", "K1FFF"})
        ids << add({call, "Main", "2021-01-01T10:00:00Z"});
    // The fifth contact is current while the second and third are chosen next, so the delete
    // cannot lean on the current row being one of them.
    showLog(4);
    edit();
    // The second and third chosen, the fifth current: after them comes the
    // fourth, and the one before it, the first, is current.
    chooseRows({1, 2});
    answers = {QMessageBox::Ok};
    form->toolClicked("puDeleteSelected");
    EXPECT_EQ(rows().size(), 4);
    EXPECT_EQ(grid().currentId(), ids.at(0));
    EXPECT_EQ(form->sCall, "K1AAA");

    // Nothing chosen: nothing goes, and the grid stays where it stood.
    grid().setCurrentRow(2); // K1EEE
    grid().view()->clearSelection();
    answers = {QMessageBox::Ok};
    form->toolClicked("puDeleteSelected");
    EXPECT_EQ(asked.last(), "Click OK to delete 0 QSO's from your log.");
    EXPECT_EQ(rows().size(), 4);
    // K1AAA, K1DDD, K1EEE and K1FFF are left after the first delete, so row 2 is the fifth contact
    // added, ids.at(4).
    EXPECT_EQ(grid().currentId(), ids.at(4));
    EXPECT_EQ(form->sCall, "K1EEE");
}

TEST_F(QsoEditTest, DeleteSelectedIsUnavailableWithoutASelection)
{
    add(W1aw());
    showLog();
    grid().view()->clearSelection();
    edit();
    // The entries are enabled or disabled when the menu is about to show. Emitting the signal does
    // that without putting a menu on the screen.
    emit form->popupBand()->aboutToShow();
    EXPECT_FALSE(form->tool("puDeleteSelected")->isEnabled());
}

TEST_F(QsoEditTest, PickersWriteTheirChoiceIntoTheCell)
{
    add(W1aw());
    showLog();
    edit();
    // The mode list offers the band plan's modes.
    auto *modes = form->findChild<QListWidget *>("List1");
    ASSERT_GT(modes->count(), 1);
    form->grid()->setCurrentIndex(form->grid()->model()->index(fieldRow("Mode"), 1));
    form->openPicker();
    ASSERT_TRUE(modes->isVisible());
    const QList<QListWidgetItem *> ssb = modes->findItems("SSB", Qt::MatchExactly);
    ASSERT_FALSE(ssb.isEmpty());
    // Marks the item as a keyboard choice would; nothing reaches the cell before commitPicker.
    modes->setCurrentItem(ssb.first());
    form->commitPicker();
    EXPECT_FALSE(modes->isVisible());
    EXPECT_EQ(data("Mode"), "SSB");
    EXPECT_TRUE(form->bQSOChanged);

    // An award flag row (a log style may show one) takes the first letter.
    form->aQSOData.append({"DXCC Band", "S", 99, "dxcc_band"});
    // The row was added to the window's list without the model knowing, so the view has to be told
    // before an index of it can be used.
    static_cast<QsoEditModel *>(form->grid()->model())->reload();
    form->bQSOChanged = false;
    form->grid()->setCurrentIndex(form->grid()->model()->index(int(form->aQSOData.size()) - 1, 1));
    form->openPicker();
    auto *flags = form->findChild<QListWidget *>("List2");
    ASSERT_TRUE(flags->isVisible());
    flags->setCurrentRow(1); // "S (Submtted)": what the cell holds
    form->commitPicker();
    // Choosing the value the cell already holds is no change and must not make the window ask for
    // a save.
    EXPECT_FALSE(form->bQSOChanged);
    form->openPicker();
    flags->setCurrentRow(2);
    form->commitPicker();
    EXPECT_EQ(data("DXCC Band"), "C");
    EXPECT_TRUE(form->bQSOChanged);
}

// A pop-up the operator opens with the cell button and leaves without a
// choice (for the comment box, or by scrolling the grid) changes nothing,
// however the list stood from an earlier pick.
TEST_F(QsoEditTest, APickerLeftWithoutAChoiceLeavesTheCell)
{
    Contact first = W1aw();
    // The two contacts have different modes, SSB and RTTY, so a value carried over from one to the
    // other can be seen.
    first.mode = "SSB";
    add(first);
    Contact second{"K1ABC", "Main", "2021-01-06T09:00:00Z"};
    second.state = "CT";
    second.mode = "RTTY";
    add(second);
    showLogWith({"County"});
    edit();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTableView *fields = form->grid();
    auto *button = form->findChild<QToolButton *>(QStringLiteral("CellButton"));
    auto *comment = form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    auto *modes = form->findChild<QListWidget *>(QStringLiteral("List1"));
    auto *counties = form->findChild<QListWidget *>(QStringLiteral("List3"));
    ASSERT_TRUE(button && comment && modes && counties);
    // A first opening: the list takes the focus and nothing is chosen.
    for (const auto &[caption, list] : {std::pair{"Mode", modes}, std::pair{"County", counties}}) {
        SCOPED_TRACE(caption);
        const QString before = data(caption);
        ASSERT_TRUE(pressCellButton(caption));
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 2000));
        // The click moves the focus out of the list, and that closes it without a choice.
        QTest::mouseClick(comment, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 2000));
        EXPECT_EQ(data(caption), before);
        EXPECT_FALSE(form->bQSOChanged);
    }
    // A pick on this contact, then the next contact: its mode stays its own
    // when the list is opened and the grid scrolled.
    ASSERT_TRUE(pressCellButton("Mode"));
    ASSERT_TRUE(QTest::qWaitFor([modes] { return modes->isVisible(); }, 2000));
    ASSERT_TRUE(clickItem(modes, "FM", true));
    ASSERT_EQ(data("Mode"), "FM");
    const QString firstCall = data("Call");
    // The step saves the first contact with FM and shows the second. The list still stands at FM
    // from that pick.
    altKey(Qt::Key_N);
    ASSERT_NE(data("Call"), firstCall);
    ASSERT_FALSE(form->bQSOChanged);
    const QString own = data("Mode");
    // Were this contact's own mode FM too, a leaked pick could not be told from it.
    ASSERT_NE(own, "FM");
    ASSERT_TRUE(pressCellButton("Mode"));
    ASSERT_TRUE(QTest::qWaitFor([modes] { return modes->isVisible(); }, 2000));
    // A window the operator made short: the grid scrolls.
    form->resize(form->width(), 300);
    QScrollBar *scroll = fields->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([scroll] { return scroll->maximum() > 0; }, 2000));
    ASSERT_TRUE(modes->isVisible());
    // Moves by one step from whichever end the bar stands at. Setting the value it already has
    // would send no signal, and nothing would close the list.
    scroll->setValue(scroll->value() == 0 ? 1 : scroll->value() - 1);
    ASSERT_FALSE(modes->isVisible());
    EXPECT_EQ(data("Mode"), own);
    EXPECT_FALSE(form->bQSOChanged);
}

// A list left open while the operator edits another row: its choice goes to
// the row it opened under, never over the value just typed elsewhere.
TEST_F(QsoEditTest, AnOpenPickerCommitsIntoItsOwnRowWhenAnotherCellIsEdited)
{
    Contact contact = W1aw();
    contact.mode = "SSB";
    add(contact);
    showLog();
    edit();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTableView *fields = form->grid();
    auto *button = form->findChild<QToolButton *>(QStringLiteral("CellButton"));
    auto *modes = form->findChild<QListWidget *>(QStringLiteral("List1"));
    ASSERT_TRUE(button && modes);
    const auto cellCentre = [&](const QString &caption) {
        const QModelIndex cell = fields->model()->index(fieldRow(caption), 1);
        fields->scrollTo(cell);
        return fields->visualRect(cell).center();
    };
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, cellCentre("Mode"));
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->isVisible(); }, 2000));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([modes] { return modes->isVisible(); }, 2000));
    ASSERT_TRUE(clickItem(modes, "FM"));
    // A single click marks FM and leaves the list open, so the choice is still pending when the
    // operator moves on.
    ASSERT_TRUE(modes->isVisible());
    // The operator goes on in the Call row, the list still open.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, cellCentre("Call"));
    ASSERT_EQ(fields->currentIndex().row(), fieldRow("Call"));
    QTest::keyClicks(fields, "N"); // the first key opens the cell
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != fields);
    QTest::keyClicks(editor, "0XYZ");
    QTest::keyClick(editor, Qt::Key_Return);
    // Handing over the typed call is what closes the list. That is the moment at which its choice
    // could land in the current row, Call, instead of in Mode.
    ASSERT_TRUE(QTest::qWaitFor([modes] { return !modes->isVisible(); }, 2000));
    EXPECT_EQ(data("Call"), "N0XYZ");
    EXPECT_EQ(data("Mode"), "FM");
    EXPECT_TRUE(form->bQSOChanged);
}

// Only the left button's double click chooses from a pop-up list.
TEST_F(QsoEditTest, OnlyTheLeftButtonsDoubleClickChoosesFromAPopUp)
{
    Contact contact = W1aw();
    contact.mode = "SSB";
    add(contact);
    showLog();
    QListWidgetItem *fm = openModeListAtFm();
    ASSERT_TRUE(fm);
    QListWidget *modes = fm->listWidget();
    const QPoint at = modes->visualItemRect(fm).center();
    // The middle button comes first: its double click has to leave both SSB and the open list, or
    // the left one after it would have nothing to choose from.
    for (const auto &[button, mode] :
         {std::pair{Qt::MiddleButton, "SSB"}, std::pair{Qt::LeftButton, "FM"}}) {
        velorin::testing::DoubleClick(modes->viewport(), button, at);
        EXPECT_EQ(data("Mode"), QLatin1String(mode)) << button;
    }
}

// A press of the middle or right button in an open pop-up list chooses
// nothing: OK saves the contact with the value the cell had.
TEST_F(QsoEditTest, AnOtherButtonsPressInAPopUpPutsNothingIntoTheCell)
{
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        Contact contact = W1aw();
        contact.mode = "SSB";
        const qint64 id = add(contact);
        showLog();
        QListWidgetItem *fm = openModeListAtFm();
        ASSERT_TRUE(fm);
        QListWidget *modes = fm->listWidget();
        QTest::mouseClick(modes->viewport(), button, {}, modes->visualItemRect(fm).center());
        // The press must not even mark the item, since whatever is marked in an open list goes
        // into the cell when the list is left, as it is by the OK click below.
        EXPECT_NE(modes->currentItem(), fm) << button;
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 2000));
        EXPECT_EQ(Row(g.Log.path(), id).value("mode").toString(), "SSB") << button;
    }
}

// A pop-up left open while the operator opens another under the next row:
// each choice goes into its own row, none over the other's, and OK saves them.
TEST_F(QsoEditTest, APickerLeftOpenKeepsItsChoiceInItsOwnRowWhenAnotherOpens)
{
    Contact contact = W1aw();
    contact.mode = "SSB";
    const qint64 id = add(contact);
    showLogWith({"County"});
    edit();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto *modes = form->findChild<QListWidget *>(QStringLiteral("List1"));
    auto *counties = form->findChild<QListWidget *>(QStringLiteral("List3"));
    ASSERT_TRUE(modes && counties);
    ASSERT_TRUE(pressCellButton("Mode"));
    ASSERT_TRUE(QTest::qWaitFor([modes] { return modes->isVisible(); }, 2000));
    ASSERT_TRUE(clickItem(modes, "FM"));

    // The mode list is still open with FM marked. Opening the second list has to settle the first,
    // and into the Mode row although County is now current.
    ASSERT_TRUE(pressCellButton("County"));
    ASSERT_TRUE(QTest::qWaitFor([counties] { return counties->isVisible(); }, 2000));
    ASSERT_GT(counties->count(), 1) << "Connecticut's counties";
    QListWidgetItem *county = counties->item(1);
    // The second click of the double click is what chooses; the one on FM above only marked.
    ASSERT_TRUE(clickItem(counties, county->text(), true));
    EXPECT_EQ(data("County"), county->text());
    EXPECT_EQ(data("Mode"), "FM");

    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 2000));
    const QVariantMap row = Row(g.Log.path(), id);
    EXPECT_EQ(row.value("mode").toString(), "FM");
    EXPECT_EQ(row.value("county").toString(), county->text());
}

// The QSL address box keeps Enter for its lines; Escape there takes its text
// into the cell and leaves the window open, and OK saves it.
TEST_F(QsoEditTest, TheAddressBoxKeepsEnterAndEscapeHandsItsTextToTheCell)
{
    const qint64 id = add(W1aw());
    showLogWith({"QSL Address"});
    edit();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto *box = form->findChild<QPlainTextEdit *>(QStringLiteral("Text2"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(pressCellButton("QSL Address"));
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 2000));
    QTest::keyClicks(box, "Box 1");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "Newington");
    ASSERT_TRUE(form->isVisible()) << "Enter in the box is no OK";
    // The text stays in the box until the box is left, so the cell is still empty here.
    EXPECT_TRUE(data("QSL Address").isEmpty());
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "Escape in the box is no Cancel";
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(data("QSL Address"), "Box 1\nNewington");
    EXPECT_TRUE(form->bQSOChanged);

    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 2000));
    // The line break is stored as typed, so an address keeps its lines.
    EXPECT_EQ(Row(g.Log.path(), id).value("qsl_address").toString(), "Box 1\nNewington");
}

TEST_F(QsoEditTest, PrefixGridChoiceFillsNumberAndCountry)
{
    add(W1aw());
    showLog();
    TestQsoEditServices s = editServices();
    s.on.pickEntity = [](const QString &) { return std::pair<qint16, QString>{1, "Canada"}; };
    // edit() always uses the fixture's own services, so a test that changes one of them builds the
    // window itself.
    form = std::make_unique<Form34>(g, logView, Owned(s));
    form->show();
    form->PickDXCCNumber();
    EXPECT_EQ(data("DXCC Num"), "1");
    EXPECT_EQ(data("Country"), "Canada");
    EXPECT_TRUE(form->bQSOChanged);
}

// The real question over QSO Edit, answered with the keys and the close box:
// Enter deletes, Escape keeps, the box's Alt+D ticks it and Cancel still
// switches the question off; the close box leaves the setting alone.
TEST_F(QsoEditTest, TheDeleteQuestionAnsweredWithItsKeys)
{
    enum class Answer { Enter, Escape, TickThenEscape, CloseBox };
    // Whether the contact goes and whether the question is switched off are two separate results:
    // the third case keeps the contact and still switches the question off.
    const struct
    {
        const char *name;
        Answer answer;
        bool deleted, switchedOff;
    } cases[] = {{"Enter", Answer::Enter, true, false},
                 {"Escape", Answer::Escape, false, false},
                 {"Alt+D, Escape", Answer::TickThenEscape, false, true},
                 {"close box", Answer::CloseBox, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        // An earlier round may have switched the question off, and then the next one would never
        // be asked.
        g.Companions.suppressDeleteWarning(false);
        add({"K1AAA", "Main", "2021-01-01T10:00:00Z"});
        add({"K1BBB", "Main", "2021-01-01T10:01:00Z"});
        showLog();
        TestQsoEditServices s = editServices();
        s.on.deleteConfirmation = nullptr; // the program's own question
        form = std::make_unique<Form34>(g, logView, Owned(s));
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        const qsizetype before = rows().size();
        // Has to exist before the key is pressed, because altKey returns only after the dialog it
        // opens has been answered.
        const velorin::testing::ModalAnswer<Dialog6> answer([&c](Dialog6 &d) {
            QWidget *at = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
            switch (c.answer) {
            case Answer::Enter:
                QTest::keyClick(at, Qt::Key_Return);
                break;
            case Answer::Escape:
                QTest::keyClick(at, Qt::Key_Escape);
                break;
            case Answer::TickThenEscape:
                QTest::keyClick(at, Qt::Key_D, Qt::AltModifier);
                // An access key clicks as the mouse would: down, then up a moment later.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&d] { return d.Check1()->isChecked() && !d.Check1()->isDown(); }, 10000));
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d,
                                Qt::Key_Escape);
                break;
            case Answer::CloseBox:
                d.Check1()->setChecked(true);
                d.close();
                break;
            }
            // An open question would hold the test in the dialog's own loop, so it is reported as
            // a failure and then closed.
            if (d.isVisible()) {
                ADD_FAILURE() << "the question stayed open";
                d.reject();
            }
        });
        form->grid()->setFocus();
        altKey(Qt::Key_D);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(rows().size(), c.deleted ? before - 1 : before);
        EXPECT_EQ(g.Companions.deleteWarningSuppressed(), c.switchedOff);
        // Emptied so that the next round has only its own two contacts.
        exec(g.Log.path(), QStringLiteral("DELETE FROM MainLog"));
    }
}

TEST(DeleteConfirmationTest, AnswersAndTheRememberedChoice)
{
    Globals g;
    g.Companions.suppressDeleteWarning(false);
    {
        Dialog6 d(g);
        d.show();
        d.Check1()->setChecked(true);
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_TRUE(g.Companions.deleteWarningSuppressed())
            << "Cancel still switches the question off";
    }
    {
        // Ticked from the start, because the dialog before it stored the choice.
        Dialog6 d(g);
        EXPECT_TRUE(d.Check1()->isChecked());
        d.Check1()->setChecked(false);
        d.findChild<QPushButton *>("OKButton")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(g.Companions.deleteWarningSuppressed());
    }
    {
        Dialog6 d(g);
        d.show();
        // Accepted is put in beforehand, so the Rejected expected below can only come from closing
        // the dialog.
        d.setResult(QDialog::Accepted);
        d.Check1()->setChecked(true);
        d.close(); // the close box keeps the contact
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(g.Companions.deleteWarningSuppressed());
    }
    {
        // Enter where the dialog puts the focus (the check box) is OK.
        Dialog6 d(g);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // The case depends on where Return lands, so the test waits until the check box really has
        // the focus.
        ASSERT_TRUE(
            QTest::qWaitFor([&d] { return QApplication::focusWidget() == d.Check1(); }, 10000));
        QTest::keyClick(d.Check1(), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
    }
    g.Companions.suppressDeleteWarning(true);
    // With the question off the answer is true straight away. The callback in the place of the
    // dialog fails the test if it is called at all.
    EXPECT_TRUE(ConfirmContactDelete(g, [] {
        ADD_FAILURE() << "no question when off";
        return false;
    }));
}

namespace {

// Lookup with a callbook on the web: the window goes on while it answers,
// takes no input meanwhile, and a second Lookup starts nothing.
class QsoEditWebLookupTest : public QsoEditTest
{
protected:
    void SetUp() override
    {
        QsoEditTest::SetUp();
        // Needs the base SetUp first, since the folder and the callbook handed over here come from
        // that fixture.
        server = StartWebCallbook(tmp, *pellum);
        ASSERT_TRUE(server->started());
    }
    void TearDown() override
    {
        // The window goes first, because it may still be waiting for the callbook. The server goes
        // last, after everything that could ask it.
        form.reset();
        QsoEditTest::TearDown();
        server.reset();
    }
    std::unique_ptr<calldata::testing::ServiceServer> server;
};

TEST_F(QsoEditWebLookupTest, ASecondLookupWhileTheCallbookIsAskedStartsNothing)
{
    add({"K1AAA"});
    showLog();
    TestQsoEditServices services = editServices();
    services.on.facts = PellumCallFacts(*pellum);
    form = std::make_unique<Form34>(g, logView, Owned(services));
    form->show();
    const auto filled = [this] { return data("Name") == QLatin1String("Ann"); };
    // Counted from here, so any query made while the window opened is left out of the result.
    const int before = CallbookQueries(*server);
    form->FillFromCallLookup();
    // The call returns before the answer is in: the window is already disabled and shows the wait
    // cursor, while the Name row is still unfilled.
    EXPECT_FALSE(form->isEnabled()) << "no input while the callbook answers";
    EXPECT_EQ(form->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(filled()) << "the window went on";
    // Called directly, because a disabled window takes neither the key nor the click that would
    // start a lookup.
    form->FillFromCallLookup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isEnabled(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor(filled, 10000));
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(CallbookQueries(*server) - before, 1);
}

} // namespace

namespace {

TEST_F(QsoEditWebLookupTest, AltUAsksTheGoListForItsPickOnce)
{
    add({"K1AAA"});
    showLog();
    // The log window shows the manager column, so QSO Edit has its row.
    for (int i = 0; i < grid().model().columns().size(); ++i)
        if (grid().model().columns().at(i).caption == QLatin1String("QSL Manager"))
            grid().view()->setColumnHidden(i, false);
    g.GoListUse = true;
    TestQsoEditServices services = editServices();
    services.on.facts = PellumCallFacts(*pellum);
    QStringList asks;
    services.on.goListManager = [&](const QString &call) {
        asks << call;
        return QStringLiteral("W3HNK");
    };
    form = std::make_unique<Form34>(g, logView, Owned(services));
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_GE(fieldRow(QStringLiteral("QSL Manager")), 0);
    // The lookup fills empty rows, so the manager has to be missing before the key is pressed.
    ASSERT_TRUE(data(QStringLiteral("QSL Manager")).isEmpty());
    altKey(Qt::Key_U);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form->isEnabled() && data(QStringLiteral("QSL Manager")) == "W3HNK"; },
        10000));
    // The lookup goes in stages, first the call and then the manager it leads to, yet the operator
    // may be asked for the pick only once.
    EXPECT_EQ(asks, QStringList{QStringLiteral("K1AAA")});
}

// A Lookup asked while a cell is still being typed in takes the typed text
// first, as when the cell was left before: a QSL manager typed and not yet
// entered is the one the callbook's fill builds the QSL address for, and
// the editor closing later writes nothing over the fill.
TEST_F(QsoEditWebLookupTest, ALookupOverATypedCellFillsAsAfterTheCellWasLeft)
{
    add({"K1AAA"});
    showLog();
    for (int i = 0; i < grid().model().columns().size(); ++i)
        if (grid().model().columns().at(i).caption.startsWith(QLatin1String("QSL ")))
            grid().view()->setColumnHidden(i, false);
    // Holds the rows of the first round, in which the cell was left before the lookup. The second
    // round, with the editor still open, must end with the same values.
    std::optional<QsoEditRows> leftFirst;
    for (const bool leaveTheCell : {true, false}) {
        SCOPED_TRACE(leaveTheCell ? "cell left before the lookup" : "lookup while typing");
        TestQsoEditServices services = editServices();
        services.on.facts = PellumCallFacts(*pellum);
        form = std::make_unique<Form34>(g, logView, Owned(services));
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        const int manager = fieldRow(QStringLiteral("QSL Manager"));
        ASSERT_GE(manager, 0);
        ASSERT_GE(fieldRow(QStringLiteral("QSL Address")), 0);
        form->grid()->setFocus();
        const QModelIndex cell = form->grid()->model()->index(manager, 1);
        form->grid()->setCurrentIndex(cell);
        form->grid()->edit(cell);
        // The cell's line edit must have the focus, or the letters would go to the grid.
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; },
            5000));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("W3HNK"));
        if (leaveTheCell)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        altKey(Qt::Key_U);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form->isEnabled() && data(QStringLiteral("Name")) == "Ann"; }, 10000));
        // Moving the focus to the grid closes any editor still open. If it then wrote its text
        // over the filled rows, the comparison below would show it.
        form->grid()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(data(QStringLiteral("QSL Manager")), QStringLiteral("W3HNK"));
        if (!leftFirst) {
            leftFirst = form->aQSOData;
        } else {
            ASSERT_EQ(form->aQSOData.size(), leftFirst->size());
            for (qsizetype r = 0; r < leftFirst->size(); ++r)
                EXPECT_EQ(form->aQSOData.at(r).value, leftFirst->at(r).value)
                    << leftFirst->at(r).caption.toStdString();
        }
        form.reset();
    }
}

// Values the window fixes itself (the checks before a save, the entity
// picked from the prefix grid, a callbook lookup) leave the current cell
// where the operator left it, with the keyboard focus, and no field is read
// out as if moved to.
TEST_F(QsoEditWebLookupTest, FixedValuesReadOutNoField)
{
    add(W1aw());
    add({"K1AAA"});
    showLogHeard();
    // Three ways in which the window changes rows by itself. Each starts on the Call field and
    // changes other rows than that one.
    const struct
    {
        const char *road, *call;
        Qt::Key key;
    } roads[] = {
        {"checks before a save", "W1AW", Qt::Key_Return},
        {"prefix grid pick", "W1AW", Qt::Key_X},
        {"callbook lookup", "K1AAA", Qt::Key_U},
    };
    for (const auto &c : roads) {
        SCOPED_TRACE(c.road);
        // Found by call, so the test does not depend on the order in which the grid lists the
        // contacts.
        for (int r = 0; r < grid().model().rowCount(); ++r)
            if (grid().model().value(r, QStringLiteral("call")).toString() == QLatin1String(c.call))
                grid().setCurrentRow(r);
        TestQsoEditServices services = editServices();
        services.on.pickEntity = [](const QString &) {
            return std::pair<qint16, QString>{1, "Canada"};
        };
        if (c.key == Qt::Key_U)
            services.on.facts = PellumCallFacts(*pellum);
        // Cancel ends the save at its first question, so the window stays open and can be
        // examined. The other two roads ask nothing.
        answers = {int(QMessageBox::Cancel)};
        asked.clear();
        form = std::make_unique<Form34>(g, logView, Owned(services));
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_EQ(data(QStringLiteral("Call")), QLatin1String(c.call));
        const int call = fieldRow(QStringLiteral("Call"));
        form->grid()->setFocus();
        form->grid()->setCurrentIndex(form->grid()->model()->index(call, 1));
        // Moving to the Call field has just been read out, so the record is cleared after the move
        // and not before it.
        spoken.clear();
        if (c.key == Qt::Key_Return)
            QTest::keyClick(form->grid(), Qt::Key_Return);
        else
            altKey(c.key);
        // The lookup answers later and has to be waited for; the other two roads are finished when
        // the key press returns.
        if (c.key == Qt::Key_U)
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return form->isEnabled() && data(QStringLiteral("Name")) == "Ann"; }, 10000));
        else if (c.key == Qt::Key_X)
            EXPECT_EQ(data(QStringLiteral("DXCC Num")), "1");
        else
            EXPECT_EQ(asked.size(), 1) << asked.join('|').toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->currentFieldRow(), call);
        EXPECT_EQ(QApplication::focusWidget(), form->grid()) << "the keys still go to the fields";
        // ": current value:" is part of what is spoken on a move to a field, as the resize test
        // shows. Other announcements are allowed here.
        EXPECT_FALSE(spoken.join('|').contains(QStringLiteral(": current value:")))
            << spoken.join('|').toStdString();
        form.reset();
    }
}

} // namespace
