#include "logwindowfixture.h"
#include "main/logwindow/carryover.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/panels/notespanels.h"
#include "main/logwindow/panels/sidepanelhost.h"

#include <QLabel>
#include <QSqlField>
#include <QTableView>
#include <QTest>

namespace velorin::testing {
namespace {

// A row of MainLog as the logbook gives it: the fields in the table's
// order, the values given set, the others Null.
QSqlRecord LogbookRow(const QString &path, const QVariantMap &values)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM MainLog WHERE 0")));
    QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        const QString f = r.fieldName(i).toLower();
        r.setValue(i, values.contains(f) ? values.value(f) : QVariant());
        if (!values.contains(f))
            r.setNull(i);
    }
    return r;
}

class CarryOverTest : public LogWindowTest
{
protected:
    void SetUp() override
    {
        LogWindowTest::SetUp();
        // The contacts of the call alone, whatever the earlier test left.
        logView.setAllContacts(false);
    }
    // A contact of the logbook; its start orders the grid's rows.
    void add(const QString &call, const QString &log, const QString &start,
             const QVariantMap &more = {})
    {
        QStringList columns{"call", "log_name", "time_start"};
        QVariantList values{call, log, start};
        for (auto i = more.cbegin(); i != more.cend(); ++i) {
            columns << i.key();
            values << i.value();
        }
        exec(g.Log.path(),
             QStringLiteral("INSERT INTO MainLog (%1) VALUES (%2)")
                 .arg(columns.join(QLatin1Char(',')),
                      QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','))),
             values);
    }
    // The operator types a call and the grid is queried for it.
    void lookUp(const QString &call)
    {
        window->setBoxText(QStringLiteral("Calltext"), call);
        window->grid()->ShowCallContacts();
    }
    QString box(const char *name) const { return window->boxText(QLatin1String(name)); }
};

// What a row gives the entry: the station's data of the same call only, the
// next serial always, nothing of the single contact.
TEST(CarriedFields, StationDataOfTheSameCallAndTheNextSerial)
{
    TempFolder tmp;
    const QString path = tmp.file(QStringLiteral("Logbook.db"));
    ASSERT_TRUE(CreateEmptyLogbook(path));
    const QVariantMap stored{{"id", 7},
                             {"log_name", "Main"},
                             {"call", "K1ABC"},
                             {"time_start", "2026-01-01T10:00:00Z"},
                             {"band", "40M"},
                             {"mode", "CW"},
                             {"his_rst", "579"},
                             {"tx_power", "100"},
                             {"comment", "hi"},
                             {"qsl_sent", "Y"},
                             {"qsl_manager", "W3HNK"},
                             {"my_call", "W1AW"},
                             {"serial_sent", "007"},
                             {"his_name", "Bob"},
                             {"qth", ""},
                             {"county", ""},
                             {"iota", "NA-001"}};
    const struct
    {
        const char *name;
        QVariantMap row;
        const char *callBox;
        qint32 counter;
        QList<std::pair<QString, QString>> given;
    } cases[] = {
        {"same call, no contest",
         stored,
         "K1ABC",
         0,
         {{"his_name", "Bob"}, {"qth", ""}, {"iota", "NA-001"}}},
        {"same call, serial 25",
         stored,
         "K1ABC",
         25,
         {{"his_name", "Bob"}, {"qth", ""}, {"iota", "NA-001"}, {"serial_sent", "25"}}},
        {"another call gives the serial only", stored, "K1ABC/P", 25, {{"serial_sent", "25"}}},
        {"letter case counts", stored, "k1abc", 0, {}},
        {"a county of its own is given",
         QVariantMap{{"call", "K1ABC"}, {"county", "Essex"}, {"cqzone", 5}},
         "K1ABC",
         0,
         {{"county", "Essex"}, {"cqzone", "5"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QSqlRecord row = LogbookRow(path, c.row);
        auto given = CarriedFields(row, QLatin1String(c.callBox), c.counter);
        // In the row's order, which is the table's.
        EXPECT_EQ(given, c.given);
    }
}

// The query for a call carries its grid's last row: the latest contact of
// the current log, of every log in the All Logs view, or a suffixed call's
// row that gives nothing.
TEST_F(CarryOverTest, TheQueryCarriesTheGridsLastRow)
{
    add("K1ABC", "Main", "2026-01-01T10:00:00Z",
        {{"his_name", "Bob"}, {"qth", "Boston"}, {"county", "Essex"}, {"band", "40M"}});
    add("K1ABC", "Main", "2026-01-02T10:00:00Z",
        {{"his_name", "Robert"}, {"qth", ""}, {"county", ""}, {"band", "20M"}});
    add("K1ABC", "Contest", "2026-01-03T10:00:00Z", {{"his_name", "Rob"}, {"qth", "Salem"}});
    add("W2XYZ", "Main", "2026-01-01T11:00:00Z", {{"his_name", "Ann"}});
    add("W2XYZ/P", "Main", "2026-01-04T11:00:00Z", {{"his_name", "Annie"}, {"county", "Kent"}});
    const struct
    {
        const char *call;
        bool allLogs;
        const char *name, *qth, *county;
    } cases[] = {
        // The latest of the log: an empty county keeps the county box.
        {"K1ABC", false, "Robert", "", "Middlesex"},
        {"K1ABC", true, "Rob", "Salem", "Middlesex"},
        // The suffixed call's row is the last one: another station's.
        {"W2XYZ", false, "", "", "Middlesex"},
        {"W2XYZ/P", false, "Annie", "", "Kent"},
    };
    g.Log.setAllLogSelected(QStringLiteral("Main|Contest"));
    Form23 &w = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.call) + (c.allLogs ? " all logs" : ""));
        g.Log.setAllLogsView(c.allLogs);
        w.setBoxText(QStringLiteral("Calltext"), QLatin1String(c.call));
        w.setBoxText(QStringLiteral("His_Nametext"), QString());
        w.setBoxText(QStringLiteral("QTHtext"), QString());
        w.setBoxText(QStringLiteral("Countytext"), QStringLiteral("Middlesex"));
        w.setBoxText(QStringLiteral("Bandtext"), QStringLiteral("15M"));
        w.grid()->ShowCallContacts();
        const int rows = w.grid()->model().rowCount();
        ASSERT_GT(rows, 0);
        EXPECT_EQ(w.grid()->currentRow(), rows - 1);
        EXPECT_EQ(box("His_Nametext"), QLatin1String(c.name));
        EXPECT_EQ(box("QTHtext"), QLatin1String(c.qth));
        EXPECT_EQ(box("Countytext"), QLatin1String(c.county));
        EXPECT_EQ(box("Bandtext"), QStringLiteral("15M")) << "the contact's own band stays";
    }
}

// A custom sort makes another row the last: the carry-over follows the grid.
TEST_F(CarryOverTest, ASortedGridCarriesTheRowItShowsLast)
{
    add("K1ABC", "Main", "2026-01-01T10:00:00Z", {{"his_name", "Bob"}});
    add("K1ABC", "Main", "2026-01-02T10:00:00Z", {{"his_name", "Robert"}});
    Form23 &w = open();
    lookUp(QStringLiteral("K1ABC"));
    EXPECT_EQ(box("His_Nametext"), QStringLiteral("Robert"));
    // Newest first: the last row is the oldest contact.
    const QList<GridColumn> &columns = w.grid()->model().columns();
    int time = -1;
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).caption == QLatin1String("Time"))
            time = i;
    ASSERT_GE(time, 0);
    w.grid()->HeadClick(time);
    if (!SortOrderText(w.grid()->sortOrder()).contains(QLatin1String("DESC")))
        w.grid()->HeadClick(time);
    ASSERT_TRUE(SortOrderText(w.grid()->sortOrder()).contains(QLatin1String("DESC")));
    w.setBoxText(QStringLiteral("His_Nametext"), QString());
    lookUp(QStringLiteral("K1ABC"));
    EXPECT_EQ(box("His_Nametext"), QStringLiteral("Bob"));
}

// The current-row mode reads the row the grid stands on; a row of another
// call, or one deleted meanwhile, gives only the serial.
TEST_F(CarryOverTest, TheCurrentRowModeReadsTheRowTheGridStandsOn)
{
    add("K1ABC", "Main", "2026-01-01T10:00:00Z", {{"his_name", "Bob"}, {"state", "MA"}});
    add("K1ABC", "Main", "2026-01-02T10:00:00Z", {{"his_name", "Robert"}, {"state", "NH"}});
    Form23 &w = open();
    lookUp(QStringLiteral("K1ABC"));
    ASSERT_EQ(w.grid()->model().rowCount(), 2);
    EXPECT_EQ(box("His_Nametext"), QStringLiteral("Robert"));
    w.grid()->withoutRowEffects([&] { w.grid()->setCurrentRow(0); });
    // The name and state boxes take a value only when empty.
    w.setBoxText(QStringLiteral("His_Nametext"), QString());
    w.setBoxText(QStringLiteral("Statetext"), QString());
    w.CopyPreviousContact(CarryFrom::CurrentRow);
    EXPECT_EQ(box("His_Nametext"), QStringLiteral("Bob"));
    EXPECT_EQ(box("Statetext"), QStringLiteral("MA"));
    EXPECT_EQ(w.grid()->currentRow(), 0) << "the grid stays on the row it read";

    // Another call in the box: the row gives nothing but the serial.
    g.contestSerial().set(25);
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABD"));
    w.setBoxText(QStringLiteral("His_Nametext"), QStringLiteral("typed"));
    w.CopyPreviousContact(CarryFrom::CurrentRow);
    EXPECT_EQ(box("His_Nametext"), QStringLiteral("typed"));
    EXPECT_EQ(box("Serial_Senttext"), QStringLiteral("25"));

    // The contact was deleted behind the grid: nothing, and no message.
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABC"));
    w.setBoxText(QStringLiteral("Serial_Senttext"), QString());
    exec(g.Log.path(), QStringLiteral("DELETE FROM MainLog"));
    w.CopyPreviousContact(CarryFrom::CurrentRow);
    EXPECT_EQ(box("His_Nametext"), QStringLiteral("typed"));
    EXPECT_TRUE(box("Serial_Senttext").isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

// A query that asks to skip the carry-over skips it once; the next one
// carries again.
TEST_F(CarryOverTest, ASkippedCarryOverSkipsOnce)
{
    add("K1ABC", "Main", "2026-01-01T10:00:00Z", {{"his_name", "Bob"}});
    Form23 &w = open();
    w.setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABC"));
    QString wildcard = QStringLiteral("K1*");
    w.grid()->MakeQuery(g.Log.logName(), true, wildcard);
    ASSERT_EQ(w.grid()->model().rowCount(), 1);
    EXPECT_TRUE(box("His_Nametext").isEmpty());
    EXPECT_FALSE(w.grid()->takeCarryOverSkip()) << "the query's skip ends with it";
    w.CopyPreviousContact(CarryFrom::LastRow);
    EXPECT_EQ(box("His_Nametext"), QStringLiteral("Bob"));
}

// Logging a second contact of a call and typing the call again: the grid's
// latest contact fills the boxes, and the Image panel names the call.
TEST_F(CarryOverTest, TheSecondContactOfACallIsCarriedAndNamedOnTheImagePanel)
{
    logView.setSidePanel(2);
    add("G3USB", "Main", "2026-01-01T10:00:00Z", {{"his_name", "Ian"}, {"qth", "London"}});
    add("G3USB", "Main", "2026-01-02T10:00:00Z", {{"his_name", "Iain"}, {"qth", "Leeds"}});
    add("DL1ABC", "Main", "2026-01-03T10:00:00Z", {{"his_name", "Hans"}});
    Form23 &w = open();
    ImagePanel *image = w.findChild<ImagePanel *>();
    ASSERT_TRUE(image);
    lookUp(QStringLiteral("G3USB"));
    EXPECT_EQ(box("His_Nametext"), QStringLiteral("Iain"));
    EXPECT_EQ(box("QTHtext"), QStringLiteral("Leeds"));
    EXPECT_EQ(image->captionBar()->text(), QStringLiteral("G3USB"));
    // The operator moves to the other row: its caption names it.
    QTest::keyClick(w.grid()->view(), Qt::Key_Up);
    EXPECT_EQ(image->captionBar()->text(), QStringLiteral("Image for G3USB"));
    lookUp(QStringLiteral("K9NONE"));
    EXPECT_EQ(image->captionBar()->text(), QStringLiteral("Image"));
}

} // namespace
} // namespace velorin::testing
