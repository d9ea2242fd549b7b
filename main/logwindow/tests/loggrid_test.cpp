#include "calldata/lookup/webjob.h"
#include "calldata/tests/serviceserver.h"
#include "calldata/tests/webcallbook.h"
#include "gridfixture.h"
#include "logwindowfixture.h"
#include "main/core/contactchanges.h"
#include "main/core/focuscall.h"
#include "main/core/griddrag.h"
#include "main/core/rigwrite.h"
#include "main/core/tests/tinysmtpserver.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/sendemail.h"
#include "main/core/widgets/sightclock.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/contactsave.h"
#include "main/logwindow/grid/contacttransfer.h"
#include "main/logwindow/grid/labelqueue.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/logwindow/rigreports.h"
#include "testsupport/doubleclick.h"
#include "testsupport/heldkey.h"
#include "testsupport/smtpsink.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrlQuery>
#include <atomic>
#include <functional>
#include <thread>

using namespace velorin;
using namespace velorin::testing;

namespace {

class LogGridTest : public LogWindowTest
{
protected:
    qint64 add(const Contact &c) { return InsertContact(g.Log.path(), c); }
    LogGrid &grid() { return *window->grid(); }
    QList<qint64> shown()
    {
        QList<qint64> out;
        for (int r = 0; r < grid().model().rowCount(); ++r)
            out << grid().model().idAt(r);
        return out;
    }
    void query(const QString &text)
    {
        QString call = text;
        window->MakeQuery(g.Log.logName(), true, call);
    }
    void selectRows(const QList<int> &rows)
    {
        QTableView *v = grid().view();
        v->clearSelection();
        for (int r : rows)
            v->selectionModel()->select(grid().model().index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        v->setFocus();
        QApplication::setActiveWindow(window.get());
    }
    // The window opened on the style whose call, band and mode count for
    // duplicates, without a radio (band "UNK" from the split frequency: the
    // boxes decide), the entry showing the contact being made.
    void openForDupes(const char *call, const char *band, const char *mode)
    {
        exec(g.Log.path(),
             "UPDATE LogConfig SET callDupe = 1, bandDupe = 1, modeDupe = 1 WHERE style_name = ?",
             {"All Fields"});
        open();
        WritableRig(g).lSplitFrequency = 0;
        window->setBoxText("Calltext", call);
        window->setBoxText("Bandtext", band);
        window->setBoxText("Modetext", mode);
    }
    // The window open on all contacts of four calls.
    void openOnFourContacts()
    {
        for (const char *call : {"K1AB", "K2AB", "K3AB", "K4AB"})
            add({call, "Main", "2024-01-01T10:00:00Z"});
        logView.setAllContacts(true);
        open();
        query("");
        ASSERT_EQ(grid().model().rowCount(), 4);
    }
    void openOnTwoCalls()
    {
        InsertContacts(g.Log.path(), {{"DL1ABC", "Main", "2024-01-01T10:00:00Z"},
                                      {"JA1XYZ", "Main", "2024-01-02T10:00:00Z"}});
        logView.setAllContacts(true);
        open();
        query("");
        ASSERT_EQ(grid().model().rowCount(), 2);
    }
    // The first row's Name cell opened with F2 and `text` typed over it;
    // its editor, still open (null when none opened).
    QPointer<QLineEdit> typeIntoNameCell(const QString &text)
    {
        QTableView *view = grid().view();
        view->setFocus();
        view->setCurrentIndex(grid().model().index(0, captionColumn("Name")));
        QTest::keyClick(view, Qt::Key_F2);
        QPointer<QLineEdit> line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!line)
            return line;
        line->selectAll();
        QTest::keyClicks(line, text);
        return line;
    }
    int captionColumn(const QString &caption)
    {
        const auto &cols = grid().model().columns();
        for (int i = 0; i < cols.size(); ++i)
            if (cols.at(i).caption == caption)
                return i;
        return -1;
    }
    // Three contacts of one time and band, all listed, in a shown window.
    void openShownOnThreeCalls()
    {
        for (const char *call : {"K2B", "K1A", "K3C"})
            add({call, "Main", "2024-01-03T10:00:00Z", "40M"});
        logView.setAllContacts(true);
        open();
        query("");
        window->resize(600, 500);
        window->show();
    }
    // A click on the header of the column captioned so, scrolled into view
    // first; a right click is followed by the menu request the window system
    // sends with it.
    void clickHeader(const QString &caption, Qt::MouseButton button = Qt::LeftButton)
    {
        const int c = captionColumn(caption);
        ASSERT_GE(c, 0) << caption.toStdString();
        grid().view()->scrollTo(grid().model().index(0, c));
        QHeaderView *header = grid().view()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), button, {}, at);
        if (button == Qt::RightButton) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at,
                                   header->viewport()->mapToGlobal(at));
            QApplication::sendEvent(header->viewport(), &menu);
        }
    }
};

TEST_F(LogGridTest, CallQueryLandsOnTheLastContactAndFlagsTheDuplicate)
{
    add({"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW"});
    const qint64 second = add({"K1ABC", "Main", "2024-01-02T10:00:00Z", "40M", "CW"});
    add({"K1ABC/P", "Main", "2024-01-03T10:00:00Z", "15M", "CW"});
    add({"W1AW", "Main", "2024-01-04T10:00:00Z"});
    openForDupes("K1ABC", "40M", "CW");
    query("K1ABC");
    EXPECT_EQ(grid().model().rowCount(), 3);
    EXPECT_TRUE(grid().dupeFound());
    EXPECT_FALSE(grid().gridReady());
    EXPECT_EQ(grid().currentId(), second);
    EXPECT_EQ(grid().view()->palette().color(QPalette::Highlight), QColor(255, 192, 192));
    EXPECT_EQ(window->findChild<QLabel *>("Pane2")->text(), "QSOs: 3");

    window->setBoxText("Bandtext", "80M");
    query("K1ABC");
    EXPECT_FALSE(grid().dupeFound());
    EXPECT_TRUE(grid().gridReady());
    // The last contact of the call itself.
    EXPECT_EQ(grid().model().value(grid().currentRow(), "call"), "K1ABC");
}

// Without a duplicate check the call's query ends on the last row of its
// contacts, whichever variant that is; with one it ends on the duplicate or
// on the last contact of the call worked, else on the last row.
TEST_F(LogGridTest, CallQueryEndsOnTheLastRowUnlessTheCheckFindsARow)
{
    const qint64 first = add({"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW"});
    const qint64 second = add({"K1ABC", "Main", "2024-01-02T10:00:00Z", "40M", "CW"});
    const qint64 mobile = add({"K1ABC/M", "Main", "2024-01-03T10:00:00Z", "15M", "CW"});
    add({"W1AW", "Main", "2024-01-04T10:00:00Z"});
    const struct
    {
        bool dupeColumns;
        const char *call;
        const char *band;
        qint64 landsOn;
        bool dupe;
    } cases[] = {
        {false, "K1ABC", "40M", mobile, false},   // no check: the last row
        {false, "K1ABC/P", "40M", mobile, false}, // no row of that call
        {true, "K1ABC", "40M", second, true},     // the duplicate
        {true, "K1ABC", "20M", first, true},
        {true, "K1ABC", "80M", second, false},   // the call's last contact
        {true, "K1ABC/P", "80M", mobile, false}, // none of the call's own
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dupeColumns << " " << c.call << " " << c.band);
        exec(g.Log.path(),
             "UPDATE LogConfig SET callDupe = ?, bandDupe = ?, modeDupe = ? WHERE style_name = ?",
             {int(c.dupeColumns), int(c.dupeColumns), int(c.dupeColumns), "All Fields"});
        logView.setAllContacts(false);
        // Each case opens on an empty entry: the focus call the case before
        // left would be the new window's call.
        g.focus().setCall(QString());
        open();
        WritableRig(g).lSplitFrequency = 0;
        window->setBoxText("Calltext", c.call);
        window->setBoxText("Bandtext", c.band);
        window->setBoxText("Modetext", "CW");
        query(c.call);
        EXPECT_EQ(grid().model().rowCount(), 3);
        EXPECT_EQ(grid().currentId(), c.landsOn);
        EXPECT_EQ(grid().dupeFound(), c.dupe);
        EXPECT_EQ(grid().gridReady(), !c.dupe);
        EXPECT_EQ(grid().view()->palette().color(QPalette::Highlight),
                  c.dupe ? QColor(255, 192, 192)
                         : QApplication::palette().color(QPalette::Highlight));
        EXPECT_EQ(grid().selectedIds(), QList<qint64>{c.landsOn});
        closeWindow();
    }
}

// The all-contacts view comes back to the contact it stood on; when that is
// no longer listed it starts at the first row, in the system's highlight
// even after a duplicate was shown.
TEST_F(LogGridTest, AllContactsComeBackToTheirRowOrStartAtTheFirst)
{
    const qint64 k1 = add({"K1ABC", "Main", "2024-01-01T10:00:00Z", "40M", "CW"});
    const qint64 w1 = add({"W1AW", "Main", "2024-01-02T10:00:00Z"});
    const qint64 evening = add({"DL1AB", "Evening", "2024-01-03T10:00:00Z"});
    add({"G3XYZ", "Evening", "2024-01-04T10:00:00Z"});
    openForDupes("K1ABC", "40M", "CW");
    query("K1ABC");
    ASSERT_TRUE(grid().dupeFound());

    logView.setAllContacts(true);
    query("K1ABC");
    EXPECT_EQ(shown(), (QList<qint64>{k1, w1}));
    EXPECT_EQ(grid().currentId(), k1); // the row it stood on
    EXPECT_FALSE(grid().dupeFound());
    EXPECT_EQ(grid().view()->palette().color(QPalette::Highlight),
              QApplication::palette().color(QPalette::Highlight));
    grid().setCurrentRow(1);
    query("");
    EXPECT_EQ(grid().currentId(), w1);

    // Another log: the contact stood on is not listed there.
    QString none;
    window->MakeQuery("Evening", true, none);
    EXPECT_EQ(g.Log.logName(), "Evening");
    EXPECT_EQ(grid().model().rowCount(), 2);
    EXPECT_EQ(grid().currentId(), evening);
    EXPECT_EQ(grid().selectedIds(), QList<qint64>{evening});
}

// The entity boxes are filled for the call asked about, in either view; a
// query for "new" fills nothing.
TEST_F(LogGridTest, TheQueryFillsTheEntityOfItsCallUnlessItIsNew)
{
    add({"JA1XYZ", "Main", "2024-01-01T10:00:00Z"});
    const struct
    {
        bool allContacts;
        const char *call;
        bool filled;
    } cases[] = {{false, "JA1XYZ", true},
                 {true, "JA1XYZ", true},
                 {false, "new", false},
                 {true, "NEW", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.allContacts << " " << c.call);
        logView.setAllContacts(c.allContacts);
        open();
        window->setBoxText("Calltext", c.call);
        window->setBoxText("Countrytext", "");
        query(c.call);
        EXPECT_EQ(window->boxText("Countrytext").contains("Japan"), c.filled)
            << window->boxText("Countrytext").toStdString();
        closeWindow();
    }
}

// A contact an import stored as "k1abc" on "20m" in "usb" is the same
// contact for the duplicate check and the last contact of the call.
TEST_F(LogGridTest, ImportedLetterCaseIsTheSameCallModeAndBand)
{
    const qint64 imported = add({"k1abc", "Main", "2024-01-01T10:00:00Z", "20m", "usb"});
    add({"W1AW", "Main", "2024-01-04T10:00:00Z"});
    openForDupes("K1ABC", "20M", "LSB");
    query("K1ABC");
    EXPECT_EQ(grid().model().rowCount(), 1);
    EXPECT_TRUE(grid().dupeFound());
    EXPECT_EQ(grid().currentId(), imported);

    window->setBoxText("Bandtext", "40M");
    query("K1ABC");
    EXPECT_FALSE(grid().dupeFound());
    EXPECT_EQ(grid().currentId(), imported);
}

TEST_F(LogGridTest, AllContactsLandOnTheNewestAndTheOneQueryFilterIsConsumed)
{
    QList<QByteArray> times;
    QList<Contact> many;
    for (int i = 0; i < 300; ++i)
        times << QString("2024-01-01T10:%1:00Z").arg(i % 60, 2, 10, QChar('0')).toUtf8();
    for (const QByteArray &t : times)
        many.append({"K1ABC", "Main", t.constData()});
    InsertContacts(g.Log.path(), many);
    const qint64 newest = add({"W1AW", "Main", "2025-01-01T00:00:00Z"});
    logView.setAllContacts(true);
    open();
    query("");
    EXPECT_EQ(grid().model().rowCount(), 301);
    EXPECT_EQ(grid().currentId(), newest);
    grid().setNextQueryFilter({{"call", QueryCondition::Op::Equal, {"W1AW"}}});
    query("*");
    EXPECT_EQ(shown(), QList<qint64>{newest});
    EXPECT_TRUE(grid().nextQueryFilter().isEmpty());
    EXPECT_FALSE(logView.allContacts()); // the wildcard form leaves all contacts
}

// A row dragged out of the grid carries its contact: the call and the
// transmit frequency as the grid shows them, which the Notes panel writes
// as a line; boxes that take only text get "call frequency".
TEST_F(LogGridTest, DraggedRowCarriesTheContactToTheNotes)
{
    add({"DL1ABC", "Main", "2024-01-01T10:00:00Z", "40M", "CW", "", 230, "N", "N", 701200});
    logView.setAllContacts(true);
    open();
    query("");
    ASSERT_EQ(grid().model().rowCount(), 1);
    auto *view = qobject_cast<LogGridView *>(grid().view());
    ASSERT_TRUE(view && view->dragEnabled());
    std::unique_ptr<QMimeData> mime(view->dragData());
    ASSERT_TRUE(mime);
    const std::optional<DraggedRow> row = ReadGridRow(mime.get());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->source, DraggedRow::Source::Log);
    EXPECT_EQ(row->call(), QStringLiteral("DL1ABC"));
    EXPECT_FALSE(row->frequency().isEmpty());
    EXPECT_EQ(mime->text(), QStringLiteral("DL1ABC ") + row->frequency());
    // A grid without a current row starts no drag.
    logView.setAllContacts(false);
    query("NOSUCH");
    EXPECT_EQ(grid().model().rowCount(), 0);
    EXPECT_EQ(std::unique_ptr<QMimeData>(view->dragData()), nullptr);
}

TEST_F(LogGridTest, EveryLookUpShowsTheCallAndNextStationLeavesIt)
{
    const qint64 k1 = add({"K1ABC", "Main", "2024-01-01T10:00:00Z"});
    const qint64 w1 = add({"W1AW", "Main", "2024-01-02T10:00:00Z"});
    const qint64 newest = add({"DL1AB", "Main", "2024-01-03T10:00:00Z"});
    logView.setAllContacts(true);
    open();
    query("");
    ASSERT_EQ(shown().size(), 3);

    // A look-up (as leaving the call box or a new focus call runs it) turns
    // off "All Contacts", "Use Selected" and the mode and band condition.
    grid().setShowsSelected(true);
    grid().setModeBandOnly(true);
    window->setBoxText("Calltext", "K1ABC");
    window->lookup().LookupCall();
    EXPECT_EQ(shown(), QList<qint64>{k1});
    EXPECT_FALSE(logView.allContacts());
    EXPECT_TRUE(grid().lookupShowedAll());
    EXPECT_FALSE(grid().showsSelected());
    EXPECT_FALSE(grid().modeBandOnly());
    EXPECT_FALSE(grid().command(1025)->isChecked());

    // Next Station: the grid no longer shows the last call's contacts.
    window->LogNextStation();
    EXPECT_TRUE(window->boxText("Calltext").isEmpty());
    EXPECT_TRUE(shown().isEmpty());

    // In the all-contacts view it stands on the newest contact.
    logView.setAllContacts(true);
    query("");
    grid().setCurrentRow(0);
    window->LogNextStation();
    EXPECT_EQ(shown().size(), 3);
    EXPECT_EQ(grid().currentId(), newest);

    // With the Worked Before window open a look-up leaves the view alone.
    g.focus().setWorkedBeforeOpen(true);
    grid().setLookupShowedAll(false);
    window->setBoxText("Calltext", "W1AW");
    window->lookup().LookupCall();
    EXPECT_TRUE(logView.allContacts());
    EXPECT_FALSE(grid().lookupShowedAll());
    EXPECT_EQ(shown().size(), 3);
    Q_UNUSED(w1)
}

// Label printing with no contact chosen says so, each path in its own words.
TEST_F(LogGridTest, LabelPrintingWithoutAChosenContactSaysSo)
{
    add({"K1ABC", "Main", "2024-01-03T10:00:00Z", "20M"});
    logView.setAllContacts(true);
    g.Reports.setQSLDymoLabel(tmp.file(QStringLiteral("qsl.label")));
    QFile label(g.Reports.QSLDymoLabel());
    ASSERT_TRUE(label.open(QIODevice::WriteOnly));
    label.close();
    open();
    query("");
    grid().view()->clearSelection();
    grid().PrintDymoLabel();
    grid().PrintBrotherLabel();
    EXPECT_EQ(boxes, (QStringList{"No slected QSO's found for printing.",
                                  "No selected QSO's found for printing."}));
}

// A sort keeps the columns the operator had scrolled to in view.
TEST_F(LogGridTest, ASortKeepsTheColumnsScrolledTo)
{
    for (const char *call : {"K2B", "K1A", "K3C"})
        add({call, "Main", "2024-01-03T10:00:00Z", "40M"});
    logView.setAllContacts(true);
    open();
    query("");
    window->resize(400, 500);
    window->show();
    QScrollBar *across = grid().view()->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the grid is wider than the window";
    across->setValue(across->maximum() / 2);
    const int before = across->value();
    grid().HeadClick(captionColumn("Call"));
    EXPECT_EQ(across->value(), before);
    grid().HeadClick(captionColumn("Date"));
    EXPECT_EQ(across->value(), before);
}

TEST_F(LogGridTest, SortClicksAreKeptAcrossQueriesAndRestarts)
{
    const qint64 a = add({"K2B", "Main", "2024-01-03T10:00:00Z", "40M"});
    const qint64 b = add({"K1A", "Main", "2024-01-01T10:00:00Z", "160M"});
    const qint64 c = add({"K3C", "Main", "2024-01-02T10:00:00Z", "20M"});
    logView.setAllContacts(true);
    open();
    query("");
    EXPECT_EQ(shown(), (QList<qint64>{b, c, a}));
    const int call = captionColumn("Call");
    grid().HeadClick(call);
    EXPECT_EQ(shown(), (QList<qint64>{b, a, c}));
    grid().HeadClick(call);
    EXPECT_EQ(shown(), (QList<qint64>{c, a, b})); // second click: descending
    grid().HeadClick(captionColumn("Band"));      // numeric: 20, 40, 160
    EXPECT_EQ(shown(), (QList<qint64>{c, a, b}));
    grid().HeadClick(captionColumn("Date")); // time: toggles at once
    EXPECT_EQ(shown(), (QList<qint64>{a, c, b}));
    // Composite: date, then call.
    boxAnswer = QMessageBox::Ok;
    grid().HeaderRightClick();
    grid().HeadClick(call);
    EXPECT_EQ(g.LogComplexOrder, "order by mainlog.time_start DESC, mainlog.call");
    query("");
    EXPECT_EQ(shown(), (QList<qint64>{a, c, b}));
    EXPECT_EQ(g.Settings->get("Settings", "LogComplexOrder"), g.LogComplexOrder);
    // A restart reads the stored order back.
    window.reset();
    g.LogComplexOrder = g.Settings->get("Settings", "LogComplexOrder");
    open();
    query("");
    EXPECT_EQ(shown(), (QList<qint64>{a, c, b}));
    // A stored order naming SQL is ignored.
    window.reset();
    g.LogComplexOrder = "order by mainlog.call; DELETE FROM MainLog";
    open();
    query("");
    EXPECT_EQ(shown(), (QList<qint64>{b, c, a}));
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog"), 3);
}

// The order the printed log follows is the grid's, in lower case and
// without the table's name, after each header click of the mouse.
TEST_F(LogGridTest, HeaderClicksGiveThePrintedLogTheGridOrderInLowerCase)
{
    openShownOnThreeCalls();
    const auto click = [&](const char *caption) {
        clickHeader(QLatin1String(caption));
        return logView.gridOrder();
    };
    EXPECT_EQ(click("Call"), "order by call");
    EXPECT_EQ(click("Call"), "order by call desc");
    EXPECT_EQ(click("Band"), "order by (band)");
    EXPECT_EQ(click("Date"), "order by time_start desc");
}

// A right click on the header band starts a composite sort, which the next
// header click ends; while columns move it only tells how to leave.
TEST_F(LogGridTest, TheHeaderBandsRightClickStartsACompositeSortOrTellsOfMovingColumns)
{
    openShownOnThreeCalls();
    QTableView *view = grid().view();
    clickHeader("Call");
    ASSERT_EQ(g.LogComplexOrder, "order by mainlog.call");
    boxAnswer = QMessageBox::Ok;
    boxes.clear();
    clickHeader("Mode", Qt::RightButton);
    EXPECT_EQ(boxes, QStringList{"Click Header to add column to composite sort."});
    EXPECT_EQ(view->cursor().shape(), Qt::WhatsThisCursor);
    EXPECT_TRUE(grid().popup()->isHidden());
    clickHeader("Mode");
    EXPECT_EQ(g.LogComplexOrder, "order by mainlog.call, mainlog.mode");
    EXPECT_NE(view->cursor().shape(), Qt::WhatsThisCursor);

    grid().popupChosen(QStringLiteral("puMoveColumns"));
    boxes.clear();
    clickHeader("Call", Qt::RightButton);
    EXPECT_EQ(boxes, QStringList{"Right-click over grid to leave Move Column mode."});
    EXPECT_NE(view->cursor().shape(), Qt::WhatsThisCursor);
    clickHeader("Date");
    EXPECT_EQ(g.LogComplexOrder, "order by mainlog.call, mainlog.mode");
}

// An end-time column added to the stored order before any other click
// starts the order afresh; after a click it extends the order.
TEST_F(LogGridTest, AnEndTimeAddedBeforeAnyClickStartsTheOrderAfresh)
{
    g.LogComplexOrder = "order by mainlog.call DESC";
    openShownOnThreeCalls();
    boxAnswer = QMessageBox::Ok;
    clickHeader("Call", Qt::RightButton);
    clickHeader("Time End");
    EXPECT_EQ(g.LogComplexOrder, "order by mainlog.time_end");
    EXPECT_EQ(logView.gridOrder(), "order by time_end");
    clickHeader("Call");
    clickHeader("Call", Qt::RightButton);
    clickHeader("Time End");
    EXPECT_EQ(g.LogComplexOrder, "order by mainlog.call, mainlog.time_end");
}

// A header click with no contact to keep current sorts nothing and stores
// no clause; the trace tells of it.
TEST_F(LogGridTest, AHeaderClickOnAnEmptyGridChangesNoOrder)
{
    add({"K1A", "Main", "2024-01-01T10:00:00Z"});
    g.Log.setLogName("Main");
    g.LogComplexOrder = "order by mainlog.time_start DESC";
    // The trace is the program's own.
    globals().Devel = true;
    globals().TraceFile = std::make_shared<TraceLog>();
    const QString traceFile = tmp.file(QStringLiteral("vllog.txt"));
    globals().TraceFile->open(traceFile);
    open();
    query("W9XYZ");
    ASSERT_EQ(grid().model().rowCount(), 0);
    window->resize(600, 500);
    window->show();
    QHeaderView *header = grid().view()->horizontalHeader();
    const int call = captionColumn("Call");
    const int x = header->sectionViewportPosition(call) + header->sectionSize(call) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    EXPECT_EQ(g.LogComplexOrder, "order by mainlog.time_start DESC");
    EXPECT_EQ(SortOrderText(grid().sortOrder()), "order by mainlog.time_start DESC");
    EXPECT_NE(g.Settings->get("Settings", "LogComplexOrder"), "order by mainlog.call");
    // With a contact listed the same click sorts.
    logView.setAllContacts(true);
    query("");
    ASSERT_EQ(grid().model().rowCount(), 1);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    EXPECT_EQ(g.LogComplexOrder, "order by mainlog.call");
    // A column bound to no field sorts nothing, but ends a composite sort as
    // every header click does; the trace tells of it too.
    QJsonObject layout = grid().currentLayout();
    QJsonArray columns = layout.value(QStringLiteral("columns")).toArray();
    columns.prepend(QJsonObject{{QStringLiteral("caption"), QStringLiteral("Extra")},
                                {QStringLiteral("field"), QString()},
                                {QStringLiteral("width"), 80}});
    layout.insert(QStringLiteral("columns"), columns);
    grid().applyLayout(layout);
    grid().setCurrentRow(0);
    const int extra = captionColumn("Extra");
    ASSERT_GE(extra, 0);
    grid().view()->scrollTo(grid().model().index(0, extra));
    const QPoint onExtra(header->sectionViewportPosition(extra) + 10, header->height() / 2);
    boxAnswer = QMessageBox::Ok;
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, onExtra);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, onExtra,
                           header->viewport()->mapToGlobal(onExtra));
    QApplication::sendEvent(header->viewport(), &menu);
    ASSERT_EQ(grid().view()->cursor().shape(), Qt::WhatsThisCursor);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onExtra);
    EXPECT_EQ(g.LogComplexOrder, "order by mainlog.call");
    EXPECT_NE(grid().view()->cursor().shape(), Qt::WhatsThisCursor);
    const int mode = captionColumn("Mode");
    grid().view()->scrollTo(grid().model().index(0, mode));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(mode) + 10, header->height() / 2));
    EXPECT_EQ(g.LogComplexOrder, "order by mainlog.mode") << "a plain click, not a composite one";
    globals().TraceFile.reset();
    globals().Devel = false;
    QFile f(traceFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll())
                  .count("A bad record has been found.  Please exit Velorin and run "
                         "Maintenance."),
              2);
}

TEST_F(LogGridTest, CopyAndPasteBetweenLogsKeepEveryColumn)
{
    const qint64 a = add({"K1ABC", "A", "2024-01-01T10:00:00Z", "20M", "CW", "MA", 291, "P", "Y"});
    add({"W1AW", "A", "2024-01-02T10:00:00Z"});
    g.Log.setLogName("A");
    logView.setAllContacts(true);
    open();
    query("");
    selectRows({0});
    QTest::keyClick(grid().view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(grid().clipboardIds(), QString("%1\r\n").arg(a));
    g.Log.setLogName("B");
    query("");
    EXPECT_EQ(grid().model().rowCount(), 0);
    grid().view()->setFocus();
    QTest::keyClick(grid().view(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(grid().model().rowCount(), 1);
    QVariantMap copy = Row(g.Log.path(), grid().model().idAt(0));
    QVariantMap orig = Row(g.Log.path(), a);
    EXPECT_NE(copy.value("id"), orig.value("id"));
    EXPECT_EQ(copy.value("log_name"), "B");
    for (const char *k : {"id", "log_name"}) {
        copy.remove(k);
        orig.remove(k);
    }
    EXPECT_EQ(copy, orig);
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog WHERE log_name = 'A'"), 2);
    // Paste again: the list was used up.
    QTest::keyClick(grid().view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog WHERE log_name = 'B'"), 1);
}

// The main window's latest contacts follow a paste once its busy work is
// over, under the normal pointer; a cut refreshes them before its pointer
// goes back.
TEST_F(LogGridTest, LatestContactsFollowAPasteUnderTheNormalPointerAndACutUnderTheBusyOne)
{
    add({"K1ABC", "A", "2024-01-01T10:00:00Z"});
    add({"W1AW", "A", "2024-01-02T10:00:00Z"});
    g.Log.setLogName("A");
    logView.setAllContacts(true);
    QList<int> refreshedUnder;
    TestLogWindowServices s = services();
    s.on.refreshLatestContacts = [&refreshedUnder] {
        const QCursor *c = QApplication::overrideCursor();
        refreshedUnder << (c ? int(c->shape()) : -1);
    };
    open(std::move(s));
    query("");
    ASSERT_EQ(grid().model().rowCount(), 2);
    const struct
    {
        Qt::Key key;
        int pointer;
    } cases[] = {{Qt::Key_X, int(Qt::WaitCursor)}, {Qt::Key_V, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.key));
        selectRows({0});
        grid().view()->setFocus();
        refreshedUnder.clear();
        QTest::keyClick(grid().view(), c.key, Qt::ControlModifier);
        EXPECT_EQ(refreshedUnder, QList<int>{c.pointer});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog WHERE log_name = 'A'"), 2);
}

// With the debug switch on, each contact of a pasted copy list is named in
// a box: "False" when it was found and copied, "True" when it was gone.
TEST_F(LogGridTest, UnderDebugEachPastedContactIsNamed)
{
    const qint64 a = add({"K1ABC", "A", "2024-01-01T10:00:00Z"});
    const qint64 b = add({"W1AW", "A", "2024-01-02T10:00:00Z"});
    g.Log.setLogName("A");
    logView.setAllContacts(true);
    g.Devel = true;
    open();
    query("");
    selectRows({0, 1});
    QTest::keyClick(grid().view(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(grid().clipboardIds(), QString("%1\r\n%2\r\n").arg(a).arg(b));
    ASSERT_TRUE(DeleteContacts(g.Log.path(), {b}).ok());
    g.Log.setLogName("B");
    query("");
    boxes.clear();
    grid().view()->setFocus();
    QTest::keyClick(grid().view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(boxes, (QStringList{QString("Copy record %1 False").arg(a),
                                  QString("Copy record %1 True").arg(b)}));
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog WHERE log_name = 'B'"), 1);
    // Without the switch nothing is told.
    g.Devel = false;
    g.Log.setLogName("A");
    query("");
    selectRows({0});
    QTest::keyClick(grid().view(), Qt::Key_C, Qt::ControlModifier);
    g.Log.setLogName("B");
    query("");
    boxes.clear();
    grid().view()->setFocus();
    QTest::keyClick(grid().view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog WHERE log_name = 'B'"), 2);
}

// With the grid focused and no row chosen, Copy takes the current cell's
// text, as a box gives its own, and leaves the contact list alone.
TEST_F(LogGridTest, CopyWithNoRowChosenTakesTheCurrentCellsText)
{
    add({"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW"});
    g.Log.setLogName("Main");
    logView.setAllContacts(true);
    open();
    query("");
    ASSERT_EQ(grid().model().rowCount(), 1);
    const int call = captionColumn("Call");
    ASSERT_GE(call, 0);
    selectRows({});
    QTableView *v = grid().view();
    v->selectionModel()->setCurrentIndex(grid().model().index(0, call),
                                         QItemSelectionModel::NoUpdate);
    ASSERT_EQ(grid().selectedCount(), 0);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("K1ABC"));
    EXPECT_TRUE(grid().clipboardIds().isEmpty());
}

// The grid's cell tips follow DisplayToolTips as the boxes' tips do.
TEST_F(LogGridTest, CellTipsFollowDisplayToolTips)
{
    add({"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW"});
    const struct
    {
        bool tips;
        const char *cellTip;
        const char *callBoxTip;
    } cases[] = {{true, "Call: K1ABC", "Call of station worked"}, {false, "", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tips);
        g.DisplayToolTips = c.tips;
        logView.setAllContacts(true);
        open();
        query("");
        ASSERT_EQ(grid().model().rowCount(), 1);
        const QModelIndex cell = grid().view()->model()->index(0, captionColumn("Call"));
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), QString::fromLatin1(c.cellTip));
        EXPECT_EQ(window->findChild<QWidget *>(QStringLiteral("Calltext"))->toolTip(),
                  QString::fromLatin1(c.callBoxTip));
        window.reset();
    }
}

// Older logbooks hold "no end time" as the zero date: the grid's end
// columns stay empty for it, as QSO Edit's do, also when local time moves an
// early end back into 1899.
TEST_F(LogGridTest, AnEndOnOrBeforeTheLastDayOf1899ShowsNoEndTime)
{
    const struct
    {
        const char *end;
        double offset; // local time shown when not 0
        bool shown;
        const char *time;
    } cases[] = {{"1899-12-30 00:00:00", 0, false, ""},
                 {"1899-12-31T23:59:00Z", 0, false, ""},
                 {"1900-01-01T03:00:00Z", -7, false, ""},
                 {"1900-01-01T03:00:00Z", 0, true, "0300"},
                 {"2024-01-01T10:05:00Z", 0, true, "1005"}};
    const qint64 id = add({"K1ABC"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.end);
        exec(g.Log.path(), "UPDATE MainLog SET time_end = ? WHERE id = ?", {c.end, id});
        g.UseLocalTime = c.offset != 0;
        g.TimeZone.useOffset(c.offset);
        logView.setAllContacts(true);
        open();
        query("");
        ASSERT_EQ(grid().model().rowCount(), 1);
        const QAbstractItemModel *m = grid().view()->model();
        const QModelIndex call = m->index(0, captionColumn("Call"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !call.data().toString().isEmpty(); }, 5000));
        EXPECT_EQ(m->index(0, captionColumn("Date End")).data().toString().isEmpty(), !c.shown);
        EXPECT_EQ(m->index(0, captionColumn("Time End")).data().toString(),
                  QString::fromLatin1(c.time));
        window.reset();
    }
}

TEST_F(LogGridTest, CutContactsSurviveADeleteAndARestartUntilPasted)
{
    const qint64 a = add({"K1ABC", "A", "2024-01-01T10:00:00Z"});
    const qint64 b = add({"W1AW", "A", "2024-01-02T10:00:00Z"});
    const qint64 c = add({"G4ABC", "A", "2024-01-03T10:00:00Z"});
    g.Log.setLogName("A");
    logView.setAllContacts(true);
    open();
    query("");
    selectRows({0, 1});
    QTest::keyClick(grid().view(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(shown(), QList<qint64>{c});
    EXPECT_EQ(HeldContactIds(g.Log.path()), (QList<qint64>{a, b}));
    // Delete the remaining contact: it asks, and only that row goes.
    selectRows({0});
    boxAnswer = QMessageBox::Ok;
    boxes.clear();
    QTest::keyClick(grid().view(), Qt::Key_Delete);
    EXPECT_EQ(boxes, QStringList{"Delete 1 selected records?"});
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog WHERE id = ?", {c}), 0);
    EXPECT_EQ(HeldContactIds(g.Log.path()), (QList<qint64>{a, b}));
    // Restart, open log B, paste: the cut contacts move there.
    window.reset();
    g.Log.setLogName("B");
    open();
    query("");
    grid().view()->setFocus();
    QTest::keyClick(grid().view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid().model().rowCount(), 2);
    EXPECT_TRUE(HeldContactIds(g.Log.path()).isEmpty());
    EXPECT_EQ(Row(g.Log.path(), a).value("log_name"), "B");
    EXPECT_EQ(window->findChild<QLabel *>("Pane2")->text(), "QSOs: 2");
}

// Select All on the focused grid marks every row under the busy pointer and
// stays on the current row; on an empty grid it does nothing, without it.
TEST_F(LogGridTest, SelectAllMarksEveryRowUnderTheBusyPointer)
{
    openOnFourContacts();
    QTableView *view = grid().view();
    QList<int> shapes; // the pointer while the selection changes, -1 for none
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [&shapes] {
                         const QCursor *c = QApplication::overrideCursor();
                         shapes << (c ? int(c->shape()) : -1);
                     });
    selectRows({});
    view->selectionModel()->setCurrentIndex(grid().model().index(2, 0),
                                            QItemSelectionModel::NoUpdate);
    shapes.clear();
    grid().DoTBDSelectAll();
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 4);
    EXPECT_EQ(view->selectionModel()->currentIndex().row(), 2);
    EXPECT_EQ(shapes, QList<int>{int(Qt::WaitCursor)});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    logView.setAllContacts(false);
    query("NOSUCHCALL");
    ASSERT_EQ(grid().model().rowCount(), 0);
    selectRows({});
    shapes.clear();
    grid().DoTBDSelectAll();
    EXPECT_TRUE(shapes.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// After a delete the grid stands on the row just above the deleted current
// row when that row is still there; otherwise where the new query puts it.
TEST_F(LogGridTest, ADeleteLandsOnTheRowAboveWhenItStays)
{
    const struct
    {
        QList<int> selected;
        int current;
        int landedFrom; // row of the old listing landed on, -1: where the query puts it
    } cases[] = {{{2}, 2, 1}, {{1, 2}, 2, -1}, {{0}, 0, -1}, {{0, 1, 2, 3}, 3, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.current);
        exec(g.Log.path(), QStringLiteral("DELETE FROM MainLog"));
        add({"K1ABC", "Main", "2024-01-01T10:00:00Z"});
        add({"W1AW", "Main", "2024-01-02T10:00:00Z"});
        add({"G4ABC", "Main", "2024-01-03T10:00:00Z"});
        add({"DL1XY", "Main", "2024-01-04T10:00:00Z"});
        logView.setAllContacts(true);
        open();
        query("");
        const QList<qint64> before = shown();
        ASSERT_EQ(before.size(), 4);
        QTableView *view = grid().view();
        selectRows(c.selected);
        view->selectionModel()->setCurrentIndex(grid().model().index(c.current, 0),
                                                QItemSelectionModel::NoUpdate);
        boxAnswer = QMessageBox::Ok;
        boxes.clear();
        QTest::keyClick(view, Qt::Key_Delete);
        EXPECT_EQ(boxes, QStringList{
                             QStringLiteral("Delete %1 selected records?").arg(c.selected.size())});
        const QList<qint64> after = shown();
        EXPECT_EQ(after.size(), 4 - c.selected.size());
        EXPECT_EQ(window->findChild<QLabel *>("Pane2")->text(),
                  QStringLiteral("QSOs: %1").arg(after.size()));
        if (c.landedFrom >= 0)
            EXPECT_EQ(grid().model().idAt(view->currentIndex().row()), before[c.landedFrom]);
        window.reset();
    }
}

// The delete takes the contacts the question named: a call handed over
// while the question is open, which lists that call's contacts under it,
// deletes none of them.
TEST_F(LogGridTest, ADeleteTakesTheContactsItAskedFor)
{
    const qint64 a = add({"K1ABC", "Main", "2024-01-01T10:00:00Z"});
    const qint64 b = add({"K1ABC", "Main", "2024-01-02T10:00:00Z"});
    const qint64 c = add({"W1AW", "Main", "2024-01-03T10:00:00Z"});
    g.LogLookupAuto = true;
    logView.setAllContacts(false);
    TestLogWindowServices s = services();
    s.on.messageBox = nullptr; // the program's own box, with its own loop
    open(std::move(s));
    query("K1ABC");
    ASSERT_EQ(shown(), (QList<qint64>{a, b}));
    auto *clock = window->findChild<SightClock *>();
    ASSERT_NE(clock, nullptr);
    QSignalSpy beats(clock, &SightClock::beat);
    QStringList asked;
    int beatsAtBox = -1;
    // Under the question another window hands over a call; OK once the
    // clock has beaten twice since.
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (beatsAtBox < 0) {
            asked << box->text();
            beatsAtBox = int(beats.count());
            SetFocusCallSign(g, QStringLiteral("W1AW"));
            g.focus().handOver(FocusHandOver::Window);
        }
        if (beats.count() >= beatsAtBox + 2)
            box->button(QMessageBox::Ok)->click();
    });
    answerer.start();
    selectRows({0, 1});
    QTest::keyClick(grid().view(), Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, 20000));
    answerer.stop();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Delete 2 selected records?")});
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog WHERE id IN (?, ?)", {a, b}), 0);
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog WHERE id = ?", {c}), 1);
}

TEST_F(LogGridTest, DeleteCancelledChangesNothing)
{
    add({"K1ABC", "Main"});
    add({"W1AW", "Main"});
    logView.setAllContacts(true);
    open();
    query("");
    selectRows({0, 1});
    boxAnswer = QMessageBox::Cancel;
    grid().DeleteSelectedContacts();
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog"), 2);
    // Without the grid's focus nothing is asked.
    boxes.clear();
    window->entryBox("Calltext")->setFocus();
    grid().DeleteSelectedContacts();
    EXPECT_TRUE(boxes.isEmpty());
}

// The menu offers Delete QSO only where the command would act: rows
// selected and the grid holding the focus.
TEST_F(LogGridTest, DeleteQsoIsOfferedOnlyWithTheGridFocused)
{
    add({"K1ABC", "Main"});
    add({"W1AW", "Main"});
    logView.setAllContacts(true);
    open();
    query("");
    selectRows({0});
    QAction *del = grid().popupItem("puDeleteQSO");
    // The menu opened from the entry area while the call box has the focus.
    window->entryBox("Calltext")->setFocus();
    QWidget *area = window->findChild<QWidget *>(QStringLiteral("EntryArea"));
    ASSERT_TRUE(area);
    QTimer::singleShot(0, grid().popup(), [this] { grid().popup()->close(); });
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_FALSE(del->isEnabled());
    // A right click on the grid's rows gives the grid the focus first.
    QTimer::singleShot(0, grid().popup(), [this] { grid().popup()->close(); });
    QTableView *view = grid().view();
    const QPoint row0 = view->visualRect(grid().model().index(0, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, row0);
    EXPECT_TRUE(view->hasFocus());
    // The window system follows the click with the menu request.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, row0, view->viewport()->mapToGlobal(row0));
    QApplication::sendEvent(view->viewport(), &menu);
    EXPECT_TRUE(del->isEnabled());
}

// While columns move a click chooses a column, which names no contact: the
// row commands find nothing chosen. Rows chosen, even all of them, choose no
// column to hide.
TEST_F(LogGridTest, ChosenColumnsAreNoContactsAndChosenRowsNoColumns)
{
    openOnFourContacts();
    QTableView *view = grid().view();
    selectRows({1});
    grid().popupChosen(QStringLiteral("puMoveColumns"));
    ASSERT_TRUE(grid().popupItem("puMoveColumns")->isChecked());
    QHeaderView *header = view->horizontalHeader();
    const int column = captionColumn(QStringLiteral("Call"));
    ASSERT_GE(column, 0);
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
               header->height() / 2));
    view->setFocus();
    EXPECT_EQ(grid().selectedCount(), 0);
    EXPECT_TRUE(grid().selectedIds().isEmpty());
    boxAnswer = QMessageBox::Ok;
    boxes.clear();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog"), 4);
    grid().popupChosen(QStringLiteral("puEmail"));
    EXPECT_EQ(boxes, QStringList{"No contacts have been selected."});
    grid().popupChosen(QStringLiteral("puLogHide"));
    EXPECT_TRUE(view->isColumnHidden(column));

    // Back to rows: Select All, then Hide Column hides nothing and is off.
    grid().popupChosen(QStringLiteral("puMoveColumns"));
    view->setFocus();
    grid().DoTBDSelectAll();
    ASSERT_EQ(grid().selectedCount(), 4);
    QList<int> shownBefore;
    for (int c = 0; c < grid().model().columnCount(); ++c)
        if (!view->isColumnHidden(c))
            shownBefore << c;
    QTimer::singleShot(0, grid().popup(), [this] { grid().popup()->close(); });
    grid().RowsRightClick(view->viewport()->mapToGlobal(QPoint(2, 2)));
    EXPECT_FALSE(grid().popupItem("puLogHide")->isEnabled());
    grid().popupChosen(QStringLiteral("puLogHide"));
    QList<int> shownAfter;
    for (int c = 0; c < grid().model().columnCount(); ++c)
        if (!view->isColumnHidden(c))
            shownAfter << c;
    EXPECT_EQ(shownAfter, shownBefore);
    EXPECT_EQ(grid().selectedCount(), 4);
}

TEST_F(LogGridTest, QslMenuMarksAndWritesTheCurrentContact)
{
    QSignalSpy written(&g.Log, &OpenLogbook::logbookChanged);
    open();
    QMenu *popup = grid().popup();
    emit popup->aboutToShow(); // an empty log: no contact to mark
    EXPECT_FALSE(grid().popupItem("tbLogEditQSO")->isEnabled());
    EXPECT_FALSE(grid().popupItem("puQSLPY")->isEnabled());
    const qint64 id =
        add({"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "P", "Y"});
    query("K1ABC");
    emit popup->aboutToShow();
    EXPECT_TRUE(grid().popupItem("puQSLPY")->isChecked());
    EXPECT_TRUE(grid().popupItem("puQSLSentPOnly")->isChecked());
    EXPECT_TRUE(grid().popupItem("puQSLReceivedOnly")->isChecked());
    EXPECT_FALSE(grid().popupItem("tbLogSent")->isChecked());
    grid().popupItem("puQSLPY")->trigger();
    const QVariantMap r = Row(g.Log.path(), id);
    EXPECT_EQ(r.value("qsl_sent"), "N");
    EXPECT_EQ(r.value("qsl_received"), "N");
    EXPECT_TRUE(r.value("qsl_received_date").isNull());
    EXPECT_EQ(written.count(), 1);
    grid().popupItem("pueQSLReceived")->trigger();
    EXPECT_EQ(Row(g.Log.path(), id).value("qsl_received_via"), "eQSL");
    g.EQSLParms = "K1ZZZ|";
    emit popup->aboutToShow();
    EXPECT_FALSE(grid().popupItem("pueQSLSend")->isEnabled());
    g.EQSLParms = "K1ZZZ|secret";
    emit popup->aboutToShow();
    EXPECT_TRUE(grid().popupItem("pueQSLSend")->isEnabled());
}

// The QSL Status menu opened by the right button on a contact: a middle
// click on an item writes nothing, the left button's marks the contact.
TEST_F(LogGridTest, OnlyAChoiceInTheQslMenuMarksTheContact)
{
    const qint64 id = add({"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "N"});
    open();
    query("K1ABC");
    window->resize(600, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTableView *view = grid().view();
    const QPoint cell = view->visualRect(grid().model().index(0, 0)).center();
    QMenu *popup = grid().popup();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, cell);
    // The window system follows the click with the menu request.
    QContextMenuEvent request(QContextMenuEvent::Mouse, cell, view->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(view->viewport(), &request);
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }));
    QAction *qslStatus = grid().popupItem("mnuQSLStatus");
    const QPoint status = popup->actionGeometry(qslStatus).center();
    QTest::mouseMove(popup, status);
    QTest::mouseClick(popup, Qt::LeftButton, {}, status);
    QMenu *qsl = qslStatus->menu();
    ASSERT_TRUE(QTest::qWaitFor([qsl] { return qsl->isVisible(); }));
    const QPoint sent = qsl->actionGeometry(grid().popupItem("puQSLSentOnly")).center();
    QTest::mouseMove(qsl, sent);
    QTest::mouseClick(qsl, Qt::MiddleButton, {}, sent);
    EXPECT_EQ(Row(g.Log.path(), id).value("qsl_sent").toString(), QStringLiteral("N"));
    ASSERT_TRUE(qsl->isVisible());
    QTest::mouseClick(qsl, Qt::LeftButton, {}, sent);
    EXPECT_EQ(Row(g.Log.path(), id).value("qsl_sent").toString(), QStringLiteral("Y"));
    EXPECT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }));
}

// A QSL mark the logbook refuses to store is told, whichever item set it.
TEST_F(LogGridTest, AQslMarkTheLogbookRefusesIsTold)
{
    const qint64 id = add({"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW"});
    open();
    query("K1ABC");
    exec(g.Log.path(), "CREATE TRIGGER refuse BEFORE UPDATE ON MainLog "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    for (const char *item : {"puQSLSentOnly", "pueQSLReceived"}) {
        SCOPED_TRACE(item);
        boxes.clear();
        emit grid().popup()->aboutToShow();
        grid().popupItem(QLatin1String(item))->trigger();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("The QSL status was not stored.")))
            << boxes.first().toStdString();
        EXPECT_TRUE(boxes.first().contains(QStringLiteral("refused")));
    }
    const QVariantMap r = Row(g.Log.path(), id);
    EXPECT_TRUE(r.value("qsl_received_via").isNull() ||
                r.value("qsl_received_via").toString().isEmpty());
}

// The bar's eQSL Now and the menu's eQSL Send read the account alike: a
// password stored without a user is a password.
TEST_F(LogGridTest, EqslNowAndEqslSendAgreeOnTheAccount)
{
    add({"K1ABC", "Main"});
    open();
    query("K1ABC");
    LogGrid &lg = grid();
    const struct
    {
        const char *stored;
        bool ready;
    } cases[] = {{"K1ZZZ|secret", true},
                 {"secret", true},
                 {"|secret", true},
                 {"K1ZZZ|", false},
                 {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        g.EQSLParms = QString::fromUtf8(c.stored);
        lg.updateCommands();
        emit grid().popup()->aboutToShow();
        EXPECT_EQ(lg.command(1031)->isEnabled(), c.ready);
        EXPECT_EQ(grid().popupItem("pueQSLSend")->isEnabled(), c.ready);
    }
}

TEST_F(LogGridTest, CommandStatesFollowTheWindow)
{
    add({"K1ABC", "Main"});
    open();
    LogGrid &lg = grid();
    EXPECT_EQ(lg.commandBar()->objectName(), "CommandBars1");
    for (int id : {1020, 1025, 1041, 1064})
        ASSERT_NE(lg.command(id), nullptr) << id;
    g.EQSLParms = "K1ZZZ|";
    lg.updateCommands();
    EXPECT_FALSE(lg.command(1031)->isEnabled());
    EXPECT_FALSE(lg.command(1032)->isEnabled()); // no Dymo SDK
    EXPECT_FALSE(lg.command(1040)->isEnabled()); // no b-PAC
    g.EQSLParms = "K1ZZZ|pw";
    query("K1ABC");
    lg.updateCommands();
    EXPECT_TRUE(lg.command(1031)->isEnabled());
    for (qint32 mode : {0, 1, 2, 3}) {
        lg.setQslNowMode(mode);
        lg.updateCommands();
        EXPECT_EQ(lg.command(1023)->text(),
                  QStringList({"Card Now", "eQSL Now", "Dymo Now", "Brother Now"}).at(mode));
    }
    // Dymo now without a selection: the message, nothing printed.
    boxes.clear();
    lg.view()->clearSelection();
    lg.Execute(1032);
    EXPECT_EQ(boxes, QStringList{"Please select a QSO to print."});
    selectRows({0});
    boxes.clear();
    lg.Execute(1040);
    EXPECT_EQ(boxes, QStringList{"Can't open QSL label template."});
    g.LogFromRadio = true;
    lg.Execute(1028);
    EXPECT_FALSE(g.LogFromRadio);
    lg.updateCommands();
    EXPECT_TRUE(lg.command(1028)->isChecked());
    lg.Execute(9999); // unknown: nothing
    const bool all = logView.allContacts();
    lg.Execute(1025);
    EXPECT_NE(logView.allContacts(), all);
}

// Flags that other windows set reach the grid's commands on the window's own
// clock: the grid keeps no clock of its own to poll them.
TEST_F(LogGridTest, CommandStatesFollowOtherWindowsOnTheWindowsClock)
{
    open();
    LogGrid &lg = grid();
    for (const QTimer *t : lg.findChildren<QTimer *>())
        EXPECT_FALSE(t->isActive() && !t->isSingleShot()) << "interval " << t->interval();
    auto *clock = window->findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->isActive());
    struct Case
    {
        int id;
        std::function<void(bool)> set;
        bool checkedWhenSet;
    };
    const Case cases[] = {{1025, [this](bool on) { logView.setAllContacts(on); }, true},
                          {1029, [this](bool on) { g.focus().setContactInProgress(on); }, true},
                          {1028, [this](bool on) { g.LogFromRadio = on; }, false},
                          {1024, [this](bool on) { g.Log.setAllLogsView(on); }, true}};
    for (const bool set : {true, false}) {
        for (const Case &c : cases)
            c.set(set);
        QSignalSpy tick(clock, &QTimer::timeout);
        ASSERT_TRUE(tick.wait(2000));
        for (const Case &c : cases)
            EXPECT_EQ(lg.command(c.id)->isChecked(), set == c.checkedWhenSet)
                << c.id << (set ? " set" : " cleared");
    }
}

TEST_F(LogGridTest, HistoryTreeShowsTheNewestContacts)
{
    QList<QByteArray> text;
    for (int i = 0; i < 120; ++i)
        text << QString("K%1AB").arg(i).toUtf8()
             << QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC)
                    .addSecs(60 * i)
                    .toString(Qt::ISODate)
                    .toUtf8();
    QList<Contact> many;
    for (int i = 0; i < 120; ++i)
        many.append({text.at(2 * i).constData(), "Main", text.at(2 * i + 1).constData()});
    InsertContacts(g.Log.path(), many);
    g.LogSidebarAttached = true;
    open();
    // The side pane is closed: the tree is not filled.
    grid().historyChanged();
    window->CallTree();
    QTreeWidget *t = grid().historyTree();
    EXPECT_EQ(t->topLevelItemCount(), 0);
    // Opening the pane shows the QSO History panel with the tree filled.
    grid().Execute(1038);
    ASSERT_TRUE(window->sidePane()->history());
    EXPECT_TRUE(t->isVisibleTo(window.get()));
    ASSERT_EQ(t->topLevelItemCount(), 101);
    EXPECT_EQ(t->topLevelItem(0)->text(0), "K119AB");
    EXPECT_FALSE(grid().historyHeld());
    // Partial check on what is typed.
    grid().setPartialCheck(true);
    window->setBoxText("Calltext", "K11");
    window->CallTree();
    EXPECT_EQ(t->topLevelItemCount(), 11); // K11AB, K110AB .. K119AB
    window->setBoxText("Calltext", "");
    window->CallTree();
    EXPECT_EQ(t->topLevelItemCount(), 0);
    // A call of another log shows in that log's style colours; one of the
    // current log in the window's.
    InsertContacts(g.Log.path(), {{"K11ZZ", "Contest", "2024-02-01T00:00:00Z"}});
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("INSERT INTO LogConfig (style_name, gridfore, gridback) VALUES "
                           "('Blue', 16711680, 65535)"));
        ASSERT_TRUE(q.exec("INSERT INTO LogList (Log_Name, log_style) VALUES ('Contest', 'Blue')"));
    }
    g.Log.setAllLogSelected("Main|Contest");
    window->setBoxText("Calltext", "K11");
    window->CallTree();
    ASSERT_EQ(t->topLevelItemCount(), 12);
    QTreeWidgetItem *other = t->topLevelItem(0);
    ASSERT_EQ(other->text(0), "K11ZZ");
    EXPECT_EQ(other->foreground(0).color(), QColor(0, 0, 255));
    EXPECT_EQ(other->background(0).color(), QColor(255, 255, 0));
    EXPECT_EQ(t->topLevelItem(1)->foreground(0).color(), QColor(0, 0, 0));
    // The radio moving to another band refills the tree; a move within the
    // band leaves it.
    InsertContacts(g.Log.path(), {{"K11QQ", "Main", "2024-02-02T00:00:00Z"}});
    window->rigReports().ShowRxFrequency(702500);
    EXPECT_EQ(window->boxText("Bandtext"), QStringLiteral("40M"));
    EXPECT_EQ(t->topLevelItemCount(), 13);
    InsertContacts(g.Log.path(), {{"K11QR", "Main", "2024-02-03T00:00:00Z"}});
    window->rigReports().ShowRxFrequency(703000);
    EXPECT_EQ(t->topLevelItemCount(), 13);
    window->rigReports().ShowRxFrequency(1402500);
    EXPECT_EQ(window->boxText("Bandtext"), QStringLiteral("20M"));
    EXPECT_EQ(t->topLevelItemCount(), 14);
}

// With no logs chosen for All Logs the partial check says so at each fill
// and lists the current log; the history of the current log alone does not.
// The grid's Alt keys act when they are let go: All Logs held down with its
// repeats switches once.
TEST_F(LogGridTest, AHeldAltKeyInTheGridActsOnce)
{
    add({"K1AAA", "Main", "2024-01-01T10:00:00Z"});
    open();
    QTableView *view = grid().view();
    view->setFocus();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 5000));
    const bool before = g.Log.allLogsView();
    velorin::testing::HoldKey(view, Qt::Key_G, Qt::AltModifier, 3);
    EXPECT_EQ(g.Log.allLogsView(), !before);
}

// A contact command held down in the grid acts once: its key's repeats cut,
// paste or ask to delete nothing more (the row the grid lands on stays).
TEST_F(LogGridTest, AHeldContactKeyInTheGridActsOnce)
{
    openOnFourContacts();
    const QList<qint64> ids = shown();
    QTableView *view = grid().view();
    selectRows({0});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, 5000));
    HoldKey(view, Qt::Key_X, Qt::ControlModifier, 3);
    EXPECT_EQ(HeldContactIds(g.Log.path()), QList<qint64>{ids.at(0)});
    EXPECT_EQ(shown(), ids.mid(1));

    // A paste held down brings the cut contact back once.
    view->setFocus();
    HoldKey(view, Qt::Key_V, Qt::ControlModifier, 3);
    EXPECT_TRUE(HeldContactIds(g.Log.path()).isEmpty());
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog", {}), 4);

    // Delete held down asks once.
    selectRows({0});
    boxAnswer = QMessageBox::Cancel;
    boxes.clear();
    HoldKey(view, Qt::Key_Delete, Qt::NoModifier, 3);
    EXPECT_EQ(boxes, QStringList{"Delete 1 selected records?"});
}

TEST_F(LogGridTest, PartialCheckWithoutAllLogsSelectionSaysSo)
{
    add({"K1AAA", "Main", "2024-01-01T10:00:00Z"});
    add({"K1BBB", "Contest", "2024-01-02T10:00:00Z"});
    g.LogSidebarAttached = true;
    g.Log.setAllLogSelected(QString());
    open();
    grid().Execute(1038);
    const QString said = "No logs selected for All Logs, using current log.";
    EXPECT_FALSE(boxes.contains(said));
    grid().setPartialCheck(true);
    QWidget *call = window->entryBox("Calltext");
    ASSERT_TRUE(call);
    call->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "K1");
    EXPECT_EQ(boxes.count(said), 2) << boxes.join('|').toStdString();
    QTreeWidget *t = grid().historyTree();
    ASSERT_EQ(t->topLevelItemCount(), 1);
    EXPECT_EQ(t->topLevelItem(0)->text(0), "K1AAA");
}

// In history mode the tree lists the log again whatever road wrote it: a
// log switched or contacts stored by another window, as this window's own.
TEST_F(LogGridTest, HistoryTreeFollowsWhatOtherWindowsChange)
{
    add({"K1AAA", "Main", "2024-01-01T10:00:00Z"});
    add({"K2BBB", "Contest", "2024-01-02T10:00:00Z"});
    g.LogSidebarAttached = true;
    open();
    grid().Execute(1038);
    QTreeWidget *t = grid().historyTree();
    ASSERT_EQ(t->topLevelItemCount(), 1);
    ASSERT_EQ(t->topLevelItem(0)->text(0), "K1AAA");
    const auto firstCall = [t] {
        return t->topLevelItemCount() > 0 ? t->topLevelItem(0)->text(0) : QString();
    };
    const struct
    {
        const char *road;
        std::function<void()> act;
        const char *newest;
    } roads[] = {
        {"another window's Open Log",
         [this] {
             g.Log.setLogName("Contest");
             g.Log.tellLogSwitched();
         },
         "K2BBB"},
        {"a contact stored elsewhere",
         [this] {
             add({"K3CCC", "Contest", "2024-01-03T10:00:00Z"});
             ContactsWritten(g.Log);
         },
         "K3CCC"},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        r.act();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return firstCall() == QString::fromLatin1(r.newest); }, 2000))
            << firstCall().toStdString();
    }
}

// The core's SendEmail to a server on 127.0.0.1 without TLS.
auto LocalMail(int port)
{
    MailSettings mail;
    mail.host = "127.0.0.1";
    mail.port = port;
    mail.ssl = false;
    mail.from = "w9xyz@example.org";
    mail.timeoutSeconds = 5;
    return [mail](const QString &to, const QString &subject, const QString &body,
                  std::function<void(const QString &)> done) {
        SendEmail(to, subject, body, QString(), mail, qApp,
                  [done](const MailOutcome &o) { done(o.result); });
    };
}

// Services that mail to `server` and take `typed` as the recipient the
// operator enters, noting each prompt in `asked`.
TestLogWindowServices MailingServices(TestLogWindowServices s, const SmtpSink &server,
                                      const char *typed, QStringList &asked)
{
    s.on.sendEmail = LocalMail(server.port());
    s.on.askText = [&asked, typed](const QString &prompt, const QString &) {
        asked << prompt;
        return std::optional<QString>(QString::fromLatin1(typed));
    };
    return s;
}

TEST_F(LogGridTest, EmailedListArrivesAtTheServer)
{
    add({"K1ABC", "Main", "2010-02-03T14:05:00Z", "20M", "CW"});
    add({"K1ABC", "Main", "2010-02-03T14:10:00Z", "40M", "CW", "", 291, "N", "N", 0});
    g.MyCall = "W9XYZ";
    g.MyName = "Joe";
    g.FrequencyFormat = 1;
    g.focus().setCall("K1ABC");
    SmtpSink server(tmp.file("mail.txt"));
    ASSERT_GT(server.port(), 0);
    QStringList asked;
    open(MailingServices(services(), server, "k1abc@example.net", asked));
    query("K1ABC");
    selectRows({0, 1});
    boxes.clear();
    grid().EmailQSOList();
    // While the mail is out the window stays free, under the working pointer.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // A second command while the mail is out starts nothing.
    grid().EmailQSOList();
    EXPECT_EQ(asked, QStringList{"Recipient's e-mail address not found. Please enter it below:"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 20000));
    EXPECT_EQ(boxes, QStringList{"QSO list was sent."});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const QByteArray data = server.data();
    EXPECT_TRUE(data.contains("k1abc@example.net"));
    EXPECT_TRUE(data.contains("QSO List from W9XYZ"));
    EXPECT_TRUE(data.contains("14:05 03 Feb 2010   K1ABC   20M\t\t14.02500 MHz   CW   599"));
    // The contact without a receive frequency is listed too.
    EXPECT_TRUE(data.contains("14:10 03 Feb 2010   K1ABC   40M\t\t   CW   599"));
}

// With a callbook on the web the grid goes on while it looks the
// recipient up, and a second command meanwhile starts nothing.
TEST_F(LogGridTest, TheRecipientIsLookedUpWithoutWaiting)
{
    const auto callbook = StartWebCallbook(tmp, *pellum);
    ASSERT_TRUE(callbook->started());
    add({"K1AAA", "Main", "2010-02-03T14:05:00Z", "20M", "CW"});
    g.MyCall = "W9XYZ";
    g.focus().setCall("K1AAA");
    SmtpSink server(tmp.file("mail.txt"));
    ASSERT_GT(server.port(), 0);
    QStringList asked;
    open(MailingServices(services(), server, "k1aaa@example.net", asked));
    query("K1AAA");
    selectRows({0});
    boxes.clear();
    const int before = CallbookQueries(*callbook);
    grid().EmailQSOList();
    EXPECT_TRUE(asked.isEmpty()) << "the grid went on while the callbook answers";
    grid().EmailQSOList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 20000));
    EXPECT_EQ(boxes, QStringList{"QSO list was sent."});
    EXPECT_EQ(asked, QStringList{"Recipient's e-mail address not found. Please enter it below:"});
    EXPECT_EQ(CallbookQueries(*callbook) - before, 1);
    EXPECT_TRUE(server.data().contains("k1aaa@example.net"));
}

TEST_F(LogGridTest, RefusingMailServerGivesAClearMessageAndChangesNothing)
{
    add({"K1ABC", "Main"});
    TinySmtpServer server(TinySmtpServer::Mode::RefuseRecipient);
    TestLogWindowServices s = services();
    s.on.sendEmail = LocalMail(server.port());
    s.on.askText = [](const QString &, const QString &) { return std::optional<QString>(); };
    open(s);
    query("K1ABC");
    grid().view()->clearSelection();
    boxes.clear();
    grid().EmailQSOList();
    EXPECT_EQ(boxes, QStringList{"No contacts have been selected."});
    selectRows({0});
    boxes.clear();
    grid().EmailQSOList(); // Cancel on the address
    EXPECT_EQ(boxes, QStringList{"Email address not found."});
    s.on.askText = nullptr;
    window.reset();
    TestLogWindowServices s2 = services();
    s2.on.sendEmail = LocalMail(server.port());
    s2.on.askText = [](const QString &, const QString &) {
        return std::optional<QString>("a@b.c");
    };
    open(s2);
    query("K1ABC");
    selectRows({0});
    boxes.clear();
    grid().EmailQSOList();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 20000));
    EXPECT_EQ(boxes, QStringList{"QSO list was NOT sent. Please check your email settings."});
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog"), 1);
}

const QString EqslMarker = "<!-- Reply form eQSL.cc ADIF Real-time Interface -->";
const QString EqslAdded = EqslMarker + "\nResult: 1 out of 1 records added<BR>\n";

// A local eQSL service for one test: uploads go to it until it ends.
class LocalEqsl
{
public:
    explicit LocalEqsl(const QString &folder) : m_server(folder)
    {
        calldata::ServiceHosts hosts;
        hosts.eqsl = m_server.base();
        calldata::PellumControl::setServiceHosts(hosts);
    }
    ~LocalEqsl() { calldata::PellumControl::setServiceHosts(calldata::ServiceHosts{}); }
    bool started() const { return m_server.started(); }
    // Each upload gets `reply`.
    void answer(const QString &reply) { m_server.route(path(), {reply}); }
    qsizetype uploads() const { return m_server.requests(path()).size(); }
    // The account part of the last upload ("<EQSL_USER:..>..<EOH>").
    QString lastAccount() const
    {
        const QUrlQuery query(m_server.requests(path()).last().value("query").toString());
        const QString text = query.queryItemValue("ADIFData", QUrl::FullyDecoded);
        return text.mid(text.indexOf("<EQSL_USER"),
                        text.indexOf("<EOH>") + 5 - text.indexOf("<EQSL_USER"));
    }

private:
    static QString path() { return QStringLiteral("/qslcard/importADIF.cfm"); }
    calldata::testing::ServiceServer m_server;
};

TEST_F(LogGridTest, EqslUploadMarksTheUploadedContactEvenWhenTheGridMoved)
{
    LocalEqsl eqsl(tmp.makeFolder("server"));
    ASSERT_TRUE(eqsl.started());
    eqsl.answer(EqslAdded);
    const qint64 first = add({"K1ABC", "Main", "2024-06-10T12:30:00Z", "20M", "CW"});
    add({"K1ABC", "Main", "2024-06-11T12:30:00Z", "20M", "CW"});
    g.EQSLParms = "K1ZZZ|pw";
    open();
    query("K1ABC");
    grid().setCurrentRow(0);
    ASSERT_EQ(grid().currentId(), first);
    boxes.clear();
    grid().popupItem("pueQSLSend")->trigger();
    // The answer may come later; the grid moves meanwhile.
    grid().setCurrentRow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 10000));
    EXPECT_TRUE(boxes.first().startsWith("OK: "));
    EXPECT_EQ(Row(g.Log.path(), first).value("qsl_sent_via"), "eQSL");
    EXPECT_TRUE(Row(g.Log.path(), grid().currentId()).value("qsl_sent_via").isNull());
    ASSERT_EQ(eqsl.uploads(), 1);
    // A second upload of that contact is refused before any request.
    grid().setCurrentRow(0);
    boxes.clear();
    grid().SubmitCurrentToEQSL();
    // The upload starts from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 10000));
    EXPECT_EQ(boxes, QStringList{"This contact has already been submitted."});
    EXPECT_EQ(eqsl.uploads(), 1);
}

// The stored account is read one way wherever it is sent: the user before
// the first bar, the password after it; a password alone names no user.
TEST_F(LogGridTest, EqslUploadSendsTheAccountAsStored)
{
    LocalEqsl eqsl(tmp.makeFolder("server"));
    ASSERT_TRUE(eqsl.started());
    eqsl.answer(EqslAdded);
    const struct
    {
        const char *call, *stored, *account, *box;
    } cases[] = {
        {"K1ABC", "K1ZZZ|pw", "<EQSL_USER:5>K1ZZZ<EQSL_PSWD:2>pw<EOH>", "OK: K1ABC added"},
        {"K2ABC", "K1ZZZ|p|w", "<EQSL_USER:5>K1ZZZ<EQSL_PSWD:3>p|w<EOH>", "OK: K2ABC added"},
        {"K3ABC", "pw", nullptr, "User not found, data not transferred"},
    };
    for (const auto &c : cases)
        add({c.call, "Main", "2024-06-10T12:30:00Z", "20M", "CW"});
    open();
    qsizetype sent = 0;
    for (const auto &c : cases) {
        g.EQSLParms = c.stored;
        query(c.call);
        grid().setCurrentRow(0);
        emit grid().popup()->aboutToShow();
        ASSERT_TRUE(grid().popupItem("pueQSLSend")->isEnabled()) << c.stored;
        boxes.clear();
        grid().popupItem("pueQSLSend")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 10000)) << c.stored;
        EXPECT_TRUE(boxes.first().startsWith(c.box)) << boxes.first().toStdString();
        if (c.account) {
            ASSERT_EQ(eqsl.uploads(), ++sent) << c.stored;
            EXPECT_EQ(eqsl.lastAccount(), c.account);
        } else {
            EXPECT_EQ(eqsl.uploads(), sent) << c.stored;
        }
    }
}

// An upload eQSL took whose mark the logbook refuses to store is told: the
// contact is not shown as sent when it is not.
TEST_F(LogGridTest, AnUploadedContactTheLogbookCannotMarkIsTold)
{
    LocalEqsl eqsl(tmp.makeFolder("server"));
    ASSERT_TRUE(eqsl.started());
    eqsl.answer(EqslAdded);
    const qint64 id = add({"K1ABC", "Main", "2024-06-10T12:30:00Z", "20M", "CW"});
    g.EQSLParms = "K1ZZZ|pw";
    open();
    query("K1ABC");
    grid().setCurrentRow(0);
    exec(g.Log.path(), "CREATE TRIGGER refuse BEFORE UPDATE ON MainLog "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    boxes.clear();
    grid().popupItem("pueQSLSend")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() >= 2; }, 10000))
        << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes.at(0).startsWith("OK: "));
    EXPECT_TRUE(boxes.at(1).startsWith("The contact was uploaded to eQSL but not marked as sent."))
        << boxes.at(1).toStdString();
    EXPECT_TRUE(boxes.at(1).contains("refused"));
    EXPECT_TRUE(Row(g.Log.path(), id).value("qsl_sent_via").isNull());
}

// eQSL's refusal is shown as the reply words it, to the end of the reply
// where no line end follows: never an empty box.
TEST_F(LogGridTest, EqslRefusalIsShownWholeWhereverTheReplyEnds)
{
    LocalEqsl eqsl(tmp.makeFolder("server"));
    ASSERT_TRUE(eqsl.started());
    const qint64 id = add({"K1ABC", "Main", "2024-06-10T12:30:00Z", "20M", "CW"});
    g.EQSLParms = "K1ZZZ|pw";
    open();
    const struct
    {
        QString reply;
        QStringList shown;
    } cases[] = {
        {EqslMarker + "\nError: Bad QSO date", {"Error: Bad QSO date"}},
        {EqslMarker + "\nWarning: Duplicate", {"Warning: Duplicate"}},
        {EqslMarker + "\nError: No match\nWarning: Check call",
         {"Error: No match\n", "Warning: Check call"}},
    };
    for (const auto &c : cases) {
        eqsl.answer(c.reply);
        query("K1ABC");
        grid().setCurrentRow(0);
        boxes.clear();
        grid().popupItem("pueQSLSend")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() >= c.shown.size(); }, 10000))
            << c.reply.toStdString();
        EXPECT_EQ(boxes, c.shown) << c.reply.toStdString();
        // A refusal marks nothing.
        EXPECT_TRUE(Row(g.Log.path(), id).value("qsl_sent_via").isNull());
    }
}

// The windows that follow the grid's contact (DXCC Entity Status) hear of
// each move to another row, not a clock's later look.
TEST_F(LogGridTest, EachMoveToAnotherContactIsTold)
{
    add({"K1ABC", "Main", "2024-01-01T10:00:00Z"});
    add({"W1AW", "Main", "2024-01-02T10:00:00Z"});
    open();
    logView.setAllContacts(true);
    query("");
    ASSERT_EQ(grid().model().rowCount(), 2);
    grid().setCurrentRow(0);
    QSignalSpy moved(&logView, &LogViewState::rowMoved);
    grid().setCurrentRow(1);
    grid().setCurrentRow(0);
    EXPECT_EQ(moved.count(), 2);
}

TEST_F(LogGridTest, BadRowsShowSortAndPositionWithoutHarm)
{
    const qint64 bad = add({"K1ABC", "Main"});
    exec(g.Log.path(),
         "UPDATE MainLog SET time_start = 'not a date', rx_frequency = 'abc', "
         "tx_frequency = '14.0x', band = NULL, mode = NULL, his_name = ?, dxcc = 'x', "
         "cqzone = 'zz', image = ? WHERE id = ?",
         {QString(5000, 'n'), QString(3000, 'i'), bad});
    exec(g.Log.path(), "INSERT INTO MainLog (log_name) VALUES ('Main')");
    add({"W1AW", "Main"});
    logView.setAllContacts(true);
    open();
    query("");
    ASSERT_EQ(grid().model().rowCount(), 3);
    for (int c = 0; c < grid().model().columnCount(); ++c) {
        for (int r = 0; r < 3; ++r)
            grid().model().data(grid().model().index(r, c));
        grid().HeadClick(c);
        EXPECT_EQ(grid().model().rowCount(), 3);
        EXPECT_GE(grid().model().rowOfId(bad), 0);
    }
    EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog"), 3);
}

// A frequency another program stored as a word shows as that word, "inf"
// and "nan" alike: they are no number to round.
TEST_F(LogGridTest, AFrequencyStoredAsAWordShowsAsStored)
{
    const QStringList words = {"abc", "inf", "-inf", "nan", "INF", "NaN"};
    for (const QString &word : words) {
        const qint64 id = add({"K1ABC", "Main"});
        exec(g.Log.path(), "UPDATE MainLog SET rx_frequency = ? WHERE id = ?", {word, id});
    }
    open();
    query("K1ABC");
    LogGridModel &m = grid().model();
    ASSERT_EQ(m.rowCount(), words.size());
    QStringList shown;
    for (int r = 0; r < m.rowCount(); ++r)
        shown << m.index(r, captionColumn("Frequency R")).data().toString();
    shown.sort();
    QStringList expected = words;
    expected.sort();
    EXPECT_EQ(shown, expected);
}

TEST_F(LogGridTest, CellsTypedInTheGridAreWrittenButAnEmptyCallIsRefused)
{
    const qint64 id = add({"K1ABC", "Main"});
    open();
    query("K1ABC");
    LogGridModel &m = grid().model();
    const QModelIndex call = m.index(0, captionColumn("Call"));
    boxes.clear();
    EXPECT_FALSE(m.setData(call, ""));
    EXPECT_EQ(boxes, QStringList{"Call field must not be empty."});
    EXPECT_EQ(Row(g.Log.path(), id).value("call"), "K1ABC");
    EXPECT_TRUE(m.setData(m.index(0, captionColumn("Name")), "Joe"));
    EXPECT_EQ(Row(g.Log.path(), id).value("his_name"), "Joe");
    boxes.clear();
    EXPECT_FALSE(m.setData(m.index(0, captionColumn("Frequency R")), "14.0x5"));
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(m.setData(m.index(0, captionColumn("Frequency R")), "14.025.00"));
    EXPECT_EQ(Row(g.Log.path(), id).value("rx_frequency").toLongLong(), 1402500);
    // A frequency no radio reaches is no frequency: the contact keeps its own.
    boxes.clear();
    EXPECT_FALSE(m.setData(m.index(0, captionColumn("Frequency R")), "99999999.999"));
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(Row(g.Log.path(), id).value("rx_frequency").toLongLong(), 1402500);
}

// A contact another program deleted while the grid still lists it: the
// cell typed for it is not claimed as stored.
TEST_F(LogGridTest, ACellTypedForAContactDeletedMeanwhileIsToldNotStored)
{
    const qint64 id = add({"K1ABC", "Main"});
    open();
    query("K1ABC");
    exec(g.Log.path(), "DELETE FROM MainLog");
    ASSERT_FALSE(Row(g.Log.path(), id).contains("call"));
    g.Log.backupOffered();
    QTableView *view = grid().view();
    view->setFocus();
    view->setCurrentIndex(grid().model().index(0, captionColumn("Name")));
    boxes.clear();
    QTest::keyClick(view, Qt::Key_F2);
    const QPointer<QWidget> editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != view);
    QTest::keyClicks(editor, "Joe");
    // Tab hands the text over and goes on to the next cell.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor || !editor->isVisible(); }));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(boxes, QStringList{"The contact is no longer in the logbook."});
    EXPECT_FALSE(g.Log.changedSinceBackup());
}

// Enter typed into a grid cell hands the cell over, with or without a call
// in the entry: it logs nothing and loses nothing.
TEST_F(LogGridTest, EnterInAGridCellStoresTheCellAndLogsNothing)
{
    const qint64 id = add({"K1ABC", "Main"});
    open();
    query("K1ABC");
    for (const QString typed : {QString(), QStringLiteral("DL1ABC")}) {
        window->setBoxText(QStringLiteral("Calltext"), typed);
        const QString name = QStringLiteral("Joe") + typed;
        const QPointer<QLineEdit> editor = typeIntoNameCell(name);
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor || !editor->isVisible(); }))
            << typed.toStdString();
        EXPECT_EQ(Row(g.Log.path(), id).value("his_name"), name);
        EXPECT_EQ(Count(g.Log.path(), "SELECT COUNT(*) FROM MainLog"), 1);
        EXPECT_EQ(window->boxText(QStringLiteral("Calltext")), typed);
    }
}

// Only the left button's double click on a contact opens its edit.
TEST_F(LogGridTest, OnlyTheLeftButtonsDoubleClickEditsAContact)
{
    add({"K1ABC", "Main"});
    QStringList opened;
    TestLogWindowServices s = services();
    s.on.openWindow = [&](const QString &name, const QString &) {
        opened << name;
        return true;
    };
    open(std::move(s));
    query("K1ABC");
    window->resize(600, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTableView *view = grid().view();
    const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
    for (const auto &[button, opens] : {std::pair{Qt::MiddleButton, QStringList{}},
                                        std::pair{Qt::LeftButton, QStringList{"QSOEdit"}}}) {
        opened.clear();
        velorin::testing::DoubleClick(view->viewport(), button, at);
        EXPECT_EQ(opened, opens) << button;
    }
}

// A middle press on another row moves nothing: the entry keeps the entity of
// the call it shows, where a row change would fill in that row's.
TEST_F(LogGridTest, AMiddlePressOnAnotherRowLeavesTheRowAndTheEntry)
{
    add({"GS7A", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 279});
    add({"JA1XYZ", "Main", "2024-01-02T10:00:00Z", "20M", "CW", "", 339});
    logView.setAllContacts(true);
    open();
    query("");
    window->resize(600, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(grid().model().rowCount(), 2);
    QTableView *view = grid().view();
    const auto at = [view](int row) {
        return view->visualRect(view->model()->index(row, 0)).center();
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(0));
    ASSERT_EQ(grid().currentRow(), 0);
    ASSERT_EQ(window->boxText("DXCCtext"), QStringLiteral("279"));
    velorin::testing::DoubleClick(view->viewport(), Qt::MiddleButton, at(1));
    EXPECT_EQ(grid().currentRow(), 0);
    EXPECT_EQ(window->boxText("DXCCtext"), QStringLiteral("279"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(1));
    EXPECT_EQ(grid().currentRow(), 1);
    EXPECT_EQ(window->boxText("DXCCtext"), QStringLiteral("339"));
}

// Card Now or Edit QSO asked for while a cell is still being typed:
// the window opened reads the contact as typed, not as it stood before (an
// edit saved from it would put the old text back).
TEST_F(LogGridTest, ACommandOnTheContactTakesTheCellStillBeingTyped)
{
    const qint64 id = add({"K1ABC", "Main"});
    QStringList opened;
    QString storedName, shownName;
    TestLogWindowServices s = services();
    s.on.openWindow = [&](const QString &name, const QString &page) {
        opened << name + QLatin1Char(' ') + page;
        storedName = Row(g.Log.path(), id).value("his_name").toString();
        shownName = grid().model().value(grid().currentRow(), "his_name").toString();
        return true;
    };
    open(std::move(s));
    query("K1ABC");
    grid().setQslNowMode(0);
    window->resize(600, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Card Now clicked on the bar; Edit QSO by its key, typed into the cell.
    const auto click = [this](QWidget *) {
        auto *button =
            qobject_cast<QToolButton *>(grid().commandBar()->widgetForAction(grid().command(1023)));
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto altD = [](QWidget *editor) { QTest::keyClick(editor, Qt::Key_D, Qt::AltModifier); };
    const struct
    {
        std::function<void(QWidget *)> command;
        const char *typed;
        QString opened;
    } cases[] = {{click, "Joe", QStringLiteral("QSLDesigner ") + QString::number(id)},
                 {altD, "Ann", QStringLiteral("QSOEdit ")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        opened.clear();
        const QPointer<QLineEdit> editor = typeIntoNameCell(c.typed);
        ASSERT_TRUE(editor);
        c.command(editor);
        EXPECT_EQ(opened, QStringList{c.opened});
        EXPECT_EQ(storedName, c.typed);
        EXPECT_EQ(shownName, c.typed);
    }
}

// A pop-up menu command chosen while a cell is still being typed: the popup
// leaves the cell's editor open, so the cell goes in before the command
// reads the contact or lists the grid anew (which would drop the text).
TEST_F(LogGridTest, APopupCommandTakesTheCellStillBeingTyped)
{
    const qint64 id = add({"K1ABC", "Main"});
    open();
    query("K1ABC");
    window->resize(600, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const struct
    {
        const char *item;
        QString typed;
    } cases[] = {{"puLogTune", QStringLiteral("Bob")}, {"puShowSelected", QStringLiteral("Joe")}};
    for (const auto &[item, typed] : cases) {
        SCOPED_TRACE(item);
        const QPointer<QLineEdit> editor = typeIntoNameCell(typed);
        ASSERT_TRUE(editor);
        emit grid().popup()->aboutToShow();
        QAction *action = grid().popupItem(QLatin1String(item));
        ASSERT_TRUE(action && action->isEnabled());
        action->trigger();
        EXPECT_EQ(Row(g.Log.path(), id).value("his_name").toString(), typed);
    }
}

// eQSL Now asked for from the bar or by its key while a cell is still being
// typed: the contact goes up as typed, and the typed text stays in the grid.
TEST_F(LogGridTest, EqslNowTakesTheCellStillBeingTyped)
{
    const qint64 id = add({"K1ABC", "Main"});
    g.EQSLParms = QStringLiteral("K1ZZZ|secret");
    open();
    QStringList storedAtUpload;
    QObject::connect(&grid(), &LogGrid::eqslUploadAsked, [&](qint64 asked) {
        storedAtUpload << Row(g.Log.path(), asked).value("his_name").toString();
    });
    query("K1ABC");
    grid().setQslNowMode(1);
    window->resize(600, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    grid().updateCommands();
    const auto click = [this](QWidget *) {
        auto *button =
            qobject_cast<QToolButton *>(grid().commandBar()->widgetForAction(grid().command(1023)));
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto altQ = [](QWidget *editor) { QTest::keyClick(editor, Qt::Key_Q, Qt::AltModifier); };
    const struct
    {
        std::function<void(QWidget *)> command;
        const char *typed;
    } cases[] = {{click, "Joe"}, {altQ, "Ann"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        storedAtUpload.clear();
        const QPointer<QLineEdit> editor = typeIntoNameCell(c.typed);
        ASSERT_TRUE(editor);
        c.command(editor);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(storedAtUpload, QStringList{typed});
        EXPECT_EQ(Row(g.Log.path(), id).value("his_name").toString(), typed);
        EXPECT_EQ(grid().model().value(grid().currentRow(), "his_name").toString(), typed);
    }
}

// A key the cell's editor leaves to the grid, or a bar button (which takes
// no focus), while a cell is still being typed: the cell is stored before
// the command stamps the contact or lists the grid anew.
TEST_F(LogGridTest, GridKeysAndBarCommandsKeepTheCellStillBeingTyped)
{
    const qint64 id = add({"K1ABC", "Main"});
    open();
    window->resize(600, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m) {
        return [k, m](QWidget *editor) { QTest::keyClick(editor, k, m); };
    };
    const auto bar = [this](int command) {
        return [this, command](QWidget *) {
            auto *button = qobject_cast<QToolButton *>(
                grid().commandBar()->widgetForAction(grid().command(command)));
            ASSERT_TRUE(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        };
    };
    const std::pair<const char *, std::function<void(QWidget *)>> roads[] = {
        {"Shift+Enter, the end time", key(Qt::Key_Return, Qt::ShiftModifier)},
        {"Alt+N, next station", key(Qt::Key_N, Qt::AltModifier)},
        {"Next Station on the bar", bar(1020)},
        {"All Logs on the bar", bar(1024)},
        {"All Contacts on the bar", bar(1025)},
    };
    int n = 0;
    for (const auto &[road, command] : roads) {
        SCOPED_TRACE(road);
        query("K1ABC");
        const QString typed = QStringLiteral("Name %1").arg(++n);
        const QPointer<QLineEdit> editor = typeIntoNameCell(typed);
        ASSERT_TRUE(editor);
        command(editor);
        EXPECT_EQ(Row(g.Log.path(), id).value("his_name").toString(), typed);
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
    }
}

} // namespace

// Ctrl+Home in the grid moves its first contact into the entry: the entity
// boxes and the heading answer for that contact's call, not for the call box.
TEST_F(LogGridTest, KeyboardRowChangeFillsTheEntityOfTheRowsCall)
{
    // Each contact stored with its own entity (the fixture's default is
    // the United States, which the boxes would show as the contact's).
    add({"GS7A", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 279});
    add({"JA1XYZ", "Main", "2024-01-02T10:00:00Z", "20M", "CW", "", 339});
    logView.setAllContacts(true);
    open();
    query("");
    ASSERT_EQ(grid().model().rowCount(), 2);
    selectRows({1});
    grid().setCurrentRow(1);
    QTest::keyClick(grid().view(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(grid().currentRow(), 0);
    EXPECT_EQ(window->boxText("DXCCtext"), QStringLiteral("279"));
    const QString heading = window->boxText("Beam_Headingtext");
    EXPECT_FALSE(heading.isEmpty() || heading == QLatin1String("0")) << heading.toStdString();
    const QString pane = window->findChild<QLabel *>("Pane3")->text();
    EXPECT_TRUE(pane.startsWith(QStringLiteral("Heading: ") + heading + QLatin1Char(' ')) ||
                pane == QStringLiteral("Heading: ") + heading)
        << pane.toStdString();
}

// A bulk change read back into the grid keeps the contacts it worked on
// selected, so the next change works on all of them again.
TEST_F(LogGridTest, ReloadAfterABulkChangeKeepsTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(openOnFourContacts());
    selectRows({0, 1, 3});
    const QList<qint64> chosen = grid().selectedIds();
    ASSERT_EQ(chosen.size(), 3);
    exec(g.Log.path(), "UPDATE MainLog SET his_name = 'Op'");
    grid().resyncTo(chosen.last());
    QList<qint64> after = grid().selectedIds();
    std::sort(after.begin(), after.end());
    QList<qint64> expected = chosen;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
    EXPECT_EQ(grid().model().idAt(grid().currentRow()), chosen.last());
    EXPECT_EQ(grid().model().value(0, "his_name").toString(), QStringLiteral("Op"));
}

// Another writer holding the logbook while Show Selected rebuilds the
// selection table: the old table stays, and once the writer lets go the
// chosen contacts replace its rows rather than join them.
TEST_F(LogGridTest, ShowSelectedReplacesTheRowsOfATableThatCouldNotBeMadeAnew)
{
    ASSERT_NO_FATAL_FAILURE(openOnFourContacts());
    const QString path = g.Log.path();
    const qint64 earlier = grid().model().idAt(0);
    exec(path, "INSERT INTO LogTemp SELECT * FROM MainLog WHERE id = ?", {earlier});
    selectRows({1, 3});
    QList<qint64> chosen = grid().selectedIds();
    ASSERT_EQ(chosen.size(), 2);
    ASSERT_FALSE(chosen.contains(earlier));

    const velorin::testing::TraceCapture trace;
    std::atomic<bool> holding = false, gaveUp = false;
    std::thread writer([&] {
        const QString name = QStringLiteral("other writer");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            QSqlQuery q(db);
            holding = db.open() && q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            // Let go once the rebuild has given up, while the copy waits.
            gaveUp = QTest::qWaitFor(
                [&] {
                    return trace.lines().contains(
                        QStringLiteral("AL copy to LogTemp: LogTemp not made anew"));
                },
                60000);
            q.exec(QStringLiteral("ROLLBACK"));
        }
        QSqlDatabase::removeDatabase(name);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return holding.load(); }, 10000));
    grid().popupItem(QStringLiteral("puShowSelected"))->trigger();
    writer.join();
    ASSERT_TRUE(gaveUp);
    QList<qint64> listed = shown();
    std::sort(listed.begin(), listed.end());
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(listed, chosen);
}

// Show Selected lists only the contacts chosen when it was turned on; without
// a selection it stays off, and turning it off lists all contacts again.
TEST_F(LogGridTest, ShowSelectedListsOnlyTheChosenContactsUntilTurnedOff)
{
    ASSERT_NO_FATAL_FAILURE(openOnFourContacts());
    QAction *item = grid().popupItem(QStringLiteral("puShowSelected"));
    ASSERT_NE(item, nullptr);

    grid().view()->clearSelection();
    item->trigger();
    EXPECT_FALSE(grid().selectedViewActive());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(grid().model().rowCount(), 4);

    selectRows({1, 3});
    QList<qint64> chosen = grid().selectedIds();
    ASSERT_EQ(chosen.size(), 2);
    item->trigger();
    EXPECT_TRUE(grid().selectedViewActive());
    EXPECT_TRUE(grid().showsSelected());
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(logView.allContacts());
    QList<qint64> listed = shown();
    std::sort(listed.begin(), listed.end());
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(listed, chosen);

    item->trigger();
    EXPECT_FALSE(grid().selectedViewActive());
    EXPECT_FALSE(grid().showsSelected());
    EXPECT_FALSE(item->isChecked());
    logView.setAllContacts(true);
    query("");
    EXPECT_EQ(grid().model().rowCount(), 4);
}

// The log a switch makes current, or a window opens on: the contacts of the
// call in the box, all of them with no call; the All Contacts choice stays.
TEST_F(LogGridTest, ShowCurrentLogShowsTheCallsContactsOrAllOfThem)
{
    add({"K1ABC", "Main", "2024-01-01T10:00:00Z"});
    add({"W1AW", "Main", "2024-01-02T10:00:00Z"});
    add({"K1ABC", "Other", "2024-01-03T10:00:00Z"});
    logView.setAllContacts(false);
    open();
    window->setBoxText("Calltext", QString());
    grid().ShowCurrentLog();
    EXPECT_EQ(grid().model().rowCount(), 2);
    EXPECT_FALSE(logView.allContacts());
    EXPECT_EQ(window->findChild<QLabel *>("Pane2")->text(), "QSOs: 2");
    window->setBoxText("Calltext", "K1ABC");
    grid().ShowCurrentLog();
    EXPECT_EQ(grid().model().rowCount(), 1);
    g.Log.setLogName(QStringLiteral("Other"));
    window->setBoxText("Calltext", QString());
    grid().ShowCurrentLog();
    EXPECT_EQ(grid().model().rowCount(), 1);
    EXPECT_FALSE(logView.allContacts());
}

namespace {

struct EntityShown
{
    QString country, dxcc, cq, itu, wpx, heading, name;
};

EntityShown ShownEntity(const Form23 &w)
{
    return {w.boxText("Countrytext"), w.boxText("DXCCtext"),       w.boxText("CQZonetext"),
            w.boxText("ITUZonetext"), w.boxText("WPX_Prefixtext"), w.boxText("Beam_Headingtext"),
            w.boxText("His_Nametext")};
}

void ClickRow(QTableView *view, int row, Qt::KeyboardModifiers mods = {})
{
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, cell.center());
}

} // namespace

// A click on a contact of another call puts that call into the entry with
// its own entity: nothing of the call shown before stays in the boxes.
TEST_F(LogGridTest, ClickedRowOfAnotherCallShowsThatCallsEntity)
{
    InsertContacts(g.Log.path(), {{"DL1ABC", "Main", "2024-01-01T10:00:00Z"},
                                  {"JA1XYZ", "Main", "2024-01-02T10:00:00Z"},
                                  {"VK2QQ", "Main", "2024-01-03T10:00:00Z"},
                                  {"QQ0QQQ", "Main", "2024-01-04T10:00:00Z"}});
    exec(g.Log.path(), "UPDATE MainLog SET his_name = 'Hans' WHERE call = 'DL1ABC'");
    exec(g.Log.path(), "UPDATE MainLog SET his_name = 'Bruce' WHERE call = 'VK2QQ'");
    logView.setAllContacts(true);
    open();
    query("");
    ASSERT_EQ(grid().model().rowCount(), 4);
    QTableView *view = grid().view();
    const auto rowOf = [&](const QString &call) {
        for (int r = 0; r < grid().model().rowCount(); ++r)
            if (grid().model().value(r, "call").toString() == call)
                return r;
        return -1;
    };
    // What each call shows when it is the first one clicked.
    QMap<QString, EntityShown> alone;
    for (const QString call : {"DL1ABC", "JA1XYZ", "VK2QQ", "QQ0QQQ"}) {
        window->setBoxText("Calltext", QString());
        window->ClearEditBoxes();
        ClickRow(view, rowOf(call));
        ASSERT_EQ(window->boxText("Calltext"), call);
        alone.insert(call, ShownEntity(*window));
    }
    EXPECT_EQ(alone["DL1ABC"].dxcc, "230");
    EXPECT_EQ(alone["VK2QQ"].dxcc, "150");
    EXPECT_EQ(alone["VK2QQ"].name, "Bruce");
    // No entity: no country and no entity number.
    EXPECT_TRUE(alone["QQ0QQQ"].country.isEmpty());
    EXPECT_TRUE(alone["QQ0QQQ"].dxcc.toInt() == 0) << alone["QQ0QQQ"].dxcc.toStdString();

    const struct
    {
        const char *first, *then;
        Qt::KeyboardModifiers mods;
    } cases[] = {{"DL1ABC", "VK2QQ", {}},
                 {"DL1ABC", "JA1XYZ", Qt::ShiftModifier},
                 {"VK2QQ", "QQ0QQQ", {}},
                 {"QQ0QQQ", "JA1XYZ", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.then);
        if (grid().currentRow() == rowOf(c.first))
            grid().setCurrentRow(rowOf(c.then));
        window->setBoxText("Calltext", QString());
        window->ClearEditBoxes();
        ClickRow(view, rowOf(c.first));
        ASSERT_EQ(window->boxText("Calltext"), c.first);
        ClickRow(view, rowOf(c.then), c.mods);
        EXPECT_EQ(window->boxText("Calltext"), c.then);
        const EntityShown shown = ShownEntity(*window), expected = alone[c.then];
        EXPECT_EQ(shown.country, expected.country);
        EXPECT_EQ(shown.dxcc, expected.dxcc);
        EXPECT_EQ(shown.cq, expected.cq);
        EXPECT_EQ(shown.itu, expected.itu);
        EXPECT_EQ(shown.wpx, expected.wpx);
        EXPECT_EQ(shown.heading, expected.heading);
        EXPECT_EQ(shown.name, expected.name);
    }

    // Another contact of the same call keeps what the operator typed.
    InsertContacts(g.Log.path(), {{"DL1ABC", "Main", "2024-01-05T10:00:00Z"}});
    query("");
    ASSERT_EQ(grid().model().rowCount(), 5);
    QList<int> dl;
    for (int r = 0; r < 5; ++r)
        if (grid().model().value(r, "call").toString() == QLatin1String("DL1ABC"))
            dl << r;
    ASSERT_EQ(dl.size(), 2);
    grid().setCurrentRow(rowOf("JA1XYZ"));
    ClickRow(view, dl[0]);
    ASSERT_EQ(window->boxText("Calltext"), "DL1ABC");
    window->setBoxText("His_Nametext", "Klaus");
    window->setBoxText("QTHtext", "Bonn");
    ClickRow(view, dl[1]);
    ASSERT_EQ(grid().currentRow(), dl[1]);
    EXPECT_EQ(window->boxText("His_Nametext"), "Klaus");
    EXPECT_EQ(window->boxText("QTHtext"), "Bonn");
    EXPECT_EQ(window->boxText("DXCCtext"), "230");
}

// Moving through the grid by keyboard leaves a typed call and the entity
// found for it as they are.
TEST_F(LogGridTest, KeyboardRowMoveKeepsTheTypedCallsEntity)
{
    openOnTwoCalls();
    auto *call = qobject_cast<QLineEdit *>(window->entryBox("Calltext"));
    call->setFocus();
    QTest::keyClicks(call, "VK2QQ");
    ASSERT_EQ(window->boxText("DXCCtext"), "150");
    const EntityShown typed = ShownEntity(*window);
    grid().view()->setFocus();
    grid().setCurrentRow(0);
    QTest::keyClick(grid().view(), Qt::Key_Down);
    ASSERT_EQ(grid().currentRow(), 1);
    EXPECT_EQ(window->boxText("Calltext"), "VK2QQ");
    const EntityShown shown = ShownEntity(*window);
    EXPECT_EQ(shown.country, typed.country);
    EXPECT_EQ(shown.dxcc, typed.dxcc);
    EXPECT_EQ(shown.cq, typed.cq);
    EXPECT_EQ(shown.itu, typed.itu);
}

// A click on the row the grid stands on moves no row: the arrow key after
// it moves as a key does and leaves the typed call.
TEST_F(LogGridTest, AKeyAfterAClickOnTheCurrentRowKeepsTheTypedCall)
{
    openOnTwoCalls();
    QTableView *view = grid().view();
    view->setFocus();
    grid().setCurrentRow(0);
    view->setCurrentIndex(view->model()->index(0, 1));
    ClickRow(view, 0);
    ASSERT_EQ(grid().currentRow(), 0);
    auto *call = qobject_cast<QLineEdit *>(window->entryBox("Calltext"));
    call->setFocus();
    call->clear();
    QTest::keyClicks(call, "VK2QQ");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(grid().currentRow(), 1);
    EXPECT_EQ(window->boxText("Calltext"), "VK2QQ");
}

// A print server slow to list its queues holds up nothing: the window works
// meanwhile and the label commands come on with the answer.
TEST_F(LogGridTest, LabelCommandsComeOnWhenThePrintServerAnswers)
{
    add({"DL1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW"});
    add({"VK2QQ", "Main", "2024-01-02T10:00:00Z", "20M", "CW"});
    std::function<void(const QList<PrintQueue> &)> pending;
    QPointer<QObject> asker;
    TestLogWindowServices s = services();
    s.on.askPrintQueues = [&](QObject *context, std::function<void(const QList<PrintQueue> &)> a) {
        asker = context;
        pending = std::move(a);
    };
    logView.setAllContacts(true);
    open(std::move(s));
    ASSERT_TRUE(pending);
    // Still waiting: the grid fills and a click takes a row into the entry.
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().model().rowCount() == 2; }));
    EXPECT_FALSE(grid().labelQueuesKnown());
    grid().updateCommands();
    EXPECT_FALSE(grid().command(1032)->isEnabled());
    EXPECT_FALSE(grid().command(1040)->isEnabled());
    grid().setCurrentRow(0);
    ClickRow(grid().view(), 1);
    EXPECT_EQ(window->boxText("Calltext"), grid().model().value(1, "call").toString());

    ASSERT_TRUE(asker);
    pending({{"office", "HP LaserJet 4000 Series", true},
             {"lw", "DYMO LabelWriter 450"},
             {"ql", "Brother QL-570 Foomatic/ptouch-ql (recommended)"}});
    EXPECT_TRUE(grid().labelQueuesKnown());
    EXPECT_TRUE(g.labelPrinters().dymoReady());
    EXPECT_TRUE(grid().command(1032)->isEnabled());
    EXPECT_TRUE(grid().command(1040)->isEnabled());
}

// No print server: the window opens, the answer comes empty, the label
// commands stay off.
TEST_F(LogGridTest, NoPrintServerLeavesTheLabelCommandsOff)
{
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().labelQueuesKnown(); }, 30000));
    EXPECT_FALSE(g.labelPrinters().dymoReady());
    EXPECT_FALSE(grid().command(1032)->isEnabled());
    EXPECT_FALSE(grid().command(1040)->isEnabled());
}

// The trace tells, once the print server answered, whether a Brother label
// printer came up, with the reason when none did, and when no Dymo did.
TEST_F(LogGridTest, TheTraceTellsWhetherABrotherPrinterCameUp)
{
    const struct
    {
        QList<PrintQueue> queues;
        QString line;
        int noDymo;
    } cases[] = {
        {{{"ql", "Brother QL-570 Foomatic/ptouch-ql (recommended)"}},
         "Brother init error: \r\n",
         1},
        {{{"office", "HP LaserJet 4000 Series", true}},
         "Brother init error: no Brother label printer queue\r\n",
         1},
        {{{"dymo", "DYMO LabelWriter 450"}},
         "Brother init error: no Brother label printer queue\r\n",
         0},
    };
    for (const auto &c : cases) {
        globals().Devel = true;
        globals().TraceFile = std::make_shared<TraceLog>();
        const QString traceFile = tmp.file(QStringLiteral("vllog.txt"));
        globals().TraceFile->open(traceFile);
        TestLogWindowServices s = services();
        s.on.askPrintQueues = [&](QObject *, std::function<void(const QList<PrintQueue> &)> a) {
            a(c.queues);
        };
        open(std::move(s));
        globals().TraceFile.reset();
        globals().Devel = false;
        QFile f(traceFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString trace = QString::fromUtf8(f.readAll());
        EXPECT_EQ(trace.count("Brother init error: "), 1) << trace.toStdString();
        EXPECT_TRUE(trace.contains(c.line)) << trace.toStdString();
        EXPECT_EQ(trace.count("Unable to create OLE objects\r\n"), c.noDymo) << trace.toStdString();
        window.reset();
    }
}

// The row a freshly opened window lands on is the selection the label and
// card commands take.
TEST_F(LogGridTest, TheRowAFreshWindowLandsOnIsSelected)
{
    add({"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW"});
    const qint64 newest = add({"W1AW", "Main", "2024-01-02T10:00:00Z", "40M", "CW"});
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().model().rowCount() == 2; }));
    // Still so once the print server answered about label queues.
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().labelQueuesKnown(); }, 30000));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(grid().currentId(), newest);
    EXPECT_EQ(grid().selectedCount(), 1);
    EXPECT_EQ(grid().selectedIds(), QList<qint64>{newest});
}

// The command bar's buttons, its overflow's too, take Return and keypad
// Enter.
TEST_F(LogGridTest, CommandBarButtonsTakeReturnAndEnter)
{
    open();
    QToolBar *bar = grid().commandBar();
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(grid().command(1028)));
    ASSERT_TRUE(button);
    g.LogFromRadio = true;
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_FALSE(g.LogFromRadio);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(g.LogFromRadio);
}

namespace {

// A right click on a row and the menu the window system asks for after it;
// the menu is closed once shown.
void RightClickRow(QTableView *view, QMenu *popup, int row)
{
    const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
    QTimer::singleShot(0, popup, [popup] { popup->close(); });
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &menu);
    EXPECT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }, 5000));
}

} // namespace

// A right click opens the menu on the row it points at; it is no click on
// the row: the typed call and the focus call stay.
TEST_F(LogGridTest, ARightClickOnARowLeavesTheTypedCall)
{
    openOnFourContacts();
    QTableView *view = grid().view();
    grid().setCurrentRow(0);
    window->entryBox("Calltext")->setFocus();
    QTest::keyClicks(window->entryBox("Calltext"), QStringLiteral("W9XYZ"));
    SetFocusCallSign(g, QStringLiteral("W9XYZ"));
    // The highlight a duplicate gave the row.
    const QColor dupe(255, 192, 192);
    QPalette p = view->palette();
    p.setColor(QPalette::Highlight, dupe);
    view->setPalette(p);
    RightClickRow(view, grid().popup(), 2);
    EXPECT_EQ(grid().currentRow(), 2) << "the menu acts on the row pointed at";
    EXPECT_EQ(window->boxText("Calltext"), QStringLiteral("W9XYZ"));
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("W9XYZ"));
    EXPECT_EQ(view->palette().color(QPalette::Highlight), dupe);
    // A left click still takes the row's call, and the system's highlight.
    ClickRow(view, 1);
    EXPECT_EQ(window->boxText("Calltext"), grid().model().value(1, "call").toString());
    EXPECT_EQ(view->palette().color(QPalette::Highlight),
              QApplication::palette().color(QPalette::Highlight));
}

// A key of Find QSO held down, in the grid or in the call box, asks once when
// it is let go: while the grid shows one call's contacts that is one refusal,
// not one for each repeat the window system sends.
TEST_F(LogGridTest, AHeldFindKeyRefusesOnceOutsideAllContacts)
{
    const struct
    {
        const char *name;
        bool inGrid;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } cases[] = {{"Ctrl+F in the grid", true, Qt::Key_F, Qt::ControlModifier},
                 {"Alt+I in the grid", true, Qt::Key_I, Qt::AltModifier},
                 {"Ctrl+F in the call box", false, Qt::Key_F, Qt::ControlModifier},
                 {"Alt+I in the call box", false, Qt::Key_I, Qt::AltModifier}};
    ASSERT_NO_FATAL_FAILURE(openOnFourContacts());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::setActiveWindow(window.get());
    logView.setAllContacts(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        QWidget *target = c.inGrid ? static_cast<QWidget *>(grid().view())
                                   : window->entryBox(QStringLiteral("Calltext"));
        target->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == target; }));
        velorin::testing::HoldKey(target, c.key, c.mods, 3);
        EXPECT_EQ(boxes, QStringList{"Please select All Contacts before searching."});
    }
}
