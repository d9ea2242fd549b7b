#include "main/designers/qsl/qslcardtexts.h"
#include "main/designers/qsl/qslcontacts.h"
#include "main/designers/qsl/qslprinting.h"
#include "main/designers/qsl/qslprintrun.h"
#include "main/designers/qsl/qslreportbox.h"
#include "main/designers/qsl/qsltemplate.h"
#include "main/designers/qsl/tests/qsldesignerfixture.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbookwindows/logfiles/logcopy.h"
#include "main/printing/printsurface.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QSqlQuery>

using namespace velorin;
using namespace velorin::designers::qsl;
using namespace velorin::designers::qsl::testing;

namespace {

struct Row
{
    qint64 id;
    const char *call, *time, *log, *band, *sent;
};

// Main: AA1 twice, BB2, CC3 three times, DD4; Other: BB2, ZZ9.
const Row Contacts[] = {
    {1, "CC3", "2024-01-03T10:00:00Z", "Main", "20M", "P"},
    {2, "AA1", "2024-01-01T10:00:00Z", "Main", "40M", "P"},
    {3, "AA1", "2024-01-02T10:00:00Z", "Main", "20M", "N"},
    {4, "BB2", "2024-01-01T11:00:00Z", "Main", "20M", "P"},
    {5, "CC3", "2024-01-01T10:00:00Z", "Main", "40M", "Y"},
    {6, "CC3", "2024-01-02T10:00:00Z", "Main", "20M", "P"},
    {7, "DD4", "2024-01-05T10:00:00Z", "Main", "20M", nullptr},
    {8, "BB2", "2024-01-04T10:00:00Z", "Other", "20M", "P"},
    {9, "ZZ9", "2024-01-04T10:00:00Z", "Other", "15M", "P"},
};

QString MakeLogbook(const velorin::testing::TempFolder &folder)
{
    const QString path = folder.file(QStringLiteral("Logbook.db"));
    QString error;
    EXPECT_TRUE(CreateEmptyLogbook(path, &error)) << error.toStdString();
    DbConnection c(path);
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO MainLog (id, call, time_start, log_name, band, qsl_sent, "
                             "mode, his_rst) VALUES (?, ?, ?, ?, ?, ?, 'SSB', '59')"));
    for (const Row &r : Contacts) {
        q.addBindValue(r.id);
        q.addBindValue(QString::fromLatin1(r.call));
        q.addBindValue(QString::fromLatin1(r.time));
        q.addBindValue(QString::fromLatin1(r.log));
        q.addBindValue(QString::fromLatin1(r.band));
        q.addBindValue(r.sent ? QVariant(QString::fromLatin1(r.sent)) : QVariant());
        EXPECT_TRUE(q.exec());
    }
    return path;
}

QList<qint64> Ids(const QList<CardContact> &contacts)
{
    QList<qint64> ids;
    for (const CardContact &c : contacts)
        ids << c.id;
    return ids;
}

QStringList SentColumn(const QString &path)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    q.exec(QStringLiteral("SELECT id, qsl_sent, qsl_sent_date IS NOT NULL FROM MainLog ORDER BY id"));
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1%2%3")
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString())
                   .arg(q.value(2).toBool() ? QStringLiteral("d") : QString());
    return out;
}

CardContact Contact(std::initializer_list<std::pair<const char *, const char *>> values)
{
    CardContact c;
    for (const auto &[key, value] : values) {
        const QVariant v = value ? QVariant(QString::fromLatin1(value)) : QVariant();
        const QString k = QString::fromLatin1(key);
        if (k == "tx") c.transmitter = v;
        else if (k == "rx") c.receiver = v;
        else if (k == "pwr") c.txPower = v;
        else if (k == "txa") c.txAntenna = v;
        else if (k == "rxa") c.rxAntenna = v;
        else if (k == "amp") c.amplifier = v;
        else if (k == "note") c.qslNote = v;
        else if (k == "mgr") c.qslManager = v;
    }
    return c;
}

} // namespace

TEST(QslContacts, SourcesGiveTheseContacts)
{
    velorin::testing::TempFolder folder;
    const QString path = MakeLogbook(folder);
    struct Case
    {
        const char *what;
        ContactSourceRequest request;
        QList<qint64> selection;
        QList<qint64> expected;
        bool dropped;
    };
    const auto request = [](bool all, bool selection, const char *filter, QVariantList values,
                            int first = 1, int last = 0) {
        ContactSourceRequest r;
        r.currentLog = QStringLiteral("Main");
        r.allLogs = all;
        r.useSelection = selection;
        r.filterSql = QString::fromLatin1(filter);
        r.filterValues = values;
        r.firstQso = first;
        r.lastQso = last;
        return r;
    };
    const Case cases[] = {
        {"current log", request(false, false, "", {}), {}, {2, 3, 4, 5, 6, 1, 7}, false},
        {"all logs", request(true, false, "", {}), {}, {2, 3, 4, 8, 5, 6, 1, 7, 9}, false},
        {"selection of the current log", request(false, true, "", {}), {9, 4, 1}, {4, 1}, false},
        {"selection, all logs", request(true, true, "", {}), {9, 4, 1}, {4, 1, 9}, false},
        {"filter", request(false, false, "band = ?", {"20M"}), {}, {3, 4, 6, 1, 7}, false},
        // Positions 2 to 5: the second AA1, BB2 and the first two CC3, not
        // every AA1 and CC3 of the log.
        {"range with repeated calls at its ends", request(false, false, "mode = ?", {"SSB"}, 2, 5),
         {}, {3, 4, 5, 6}, false},
        {"range and filter", request(false, false, "band = ?", {"20M"}, 2, 5), {}, {3, 4, 6},
         false},
        {"range over all logs", request(true, false, "mode = ?", {"SSB"}, 2, 3), {}, {3, 4}, false},
        {"a value never read as SQL", request(false, false, "call = ?", {"x' OR '1'='1"}), {},
         {2, 3, 4, 5, 6, 1, 7}, true},
        {"a filter finding nothing", request(false, false, "band = ?", {"2M"}), {},
         {2, 3, 4, 5, 6, 1, 7}, true},
    };
    for (const Case &c : cases) {
        if (c.request.useSelection)
            ASSERT_TRUE(CopySelectedToLogTemp(path, c.selection, nullptr));
        const ContactSource s = LoadCardContacts(path, c.request);
        EXPECT_EQ(Ids(s.contacts), c.expected) << c.what;
        EXPECT_EQ(s.filterDropped, c.dropped) << c.what;
        EXPECT_TRUE(s.error.isEmpty()) << c.what << s.error.toStdString();
    }
}

TEST(QslContacts, RangeOnlyWithAFilterAndWithinTheLog)
{
    struct Case
    {
        int first, last, count;
        bool filtered;
        QsoRange expected;
    };
    const Case cases[] = {
        {2, 5, 7, false, {0, 0}}, {1, 7, 7, true, {0, 0}}, {7, 7, 7, true, {0, 0}},
        {9, 9, 7, true, {0, 0}},  {2, 5, 7, true, {2, 5}}, {1, 3, 7, true, {1, 3}},
        {0, 3, 7, true, {0, 0}},  {5, 3, 7, true, {0, 0}}, {3, 9, 7, true, {3, 7}},
    };
    for (const Case &c : cases) {
        const QsoRange r = EffectiveQsoRange(c.first, c.last, c.count, c.filtered);
        EXPECT_EQ(r.first, c.expected.first) << c.first << "-" << c.last;
        EXPECT_EQ(r.last, c.expected.last) << c.first << "-" << c.last;
    }
}

TEST(QslContacts, SheetLabels)
{
    QStringList two, one;
    for (int i = 0; i < 5; ++i) {
        two << SheetLabel(i, 5, false);
        one << SheetLabel(i, 5, true);
    }
    EXPECT_EQ(two, (QStringList{"1A of 3", "1B of 3", "2A of 3", "2B of 3", "3A of 3"}));
    EXPECT_EQ(one, (QStringList{"1 of 5", "2 of 5", "3 of 5", "4 of 5", "5 of 5"}));
}

TEST(QslCardTexts, FieldTexts)
{
    struct Case
    {
        const char *field;
        CardContact contact;
        const char *expected;
    };
    const Case cases[] = {
        {"Rig", Contact({{"tx", "TXA"}, {"rx", "TXA"}}), "Rig: TXA"},
        {"Rig", Contact({{"tx", "TXA"}, {"rx", "txa"}}), "Rig: Tx TXA and Rx txa"},
        {"Rig", Contact({{"rx", "RXB"}}), "Rig: Receiver RXB"},
        {"Rig", Contact({{"tx", ""}, {"rx", nullptr}}), ""},
        {"Ant", Contact({{"txa", "Dipole"}, {"rxa", "Dipole"}}), "Ant: Tx Dipole and Rx Dipole"},
        {"Ant", Contact({{"rxa", "Loop"}}), "Ant: Receive Loop"},
        {"Mgr", Contact({{"mgr", nullptr}}), ""},
        {"Mgr", Contact({{"mgr", "W3HNK"}}), "via W3HNK"},
        {"Pwr", Contact({{"pwr", "50"}}), "Power: 50"},
        {"Amp", Contact({{"amp", "AL-80"}}), "Amplifier: AL-80"},
        {"Msg", Contact({{"note", "TNX QSO"}}), "TNX QSO"},
        {"RigPwr", Contact({{"pwr", "50"}}), " 50w"},
        {"RigPwr", Contact({{"pwr", "100 W"}}), " 100 W"},
        {"RigPwr",
         Contact({{"tx", "TXA"}, {"rx", "RXB"}, {"pwr", "100"}, {"txa", "Yagi"}, {"rxa", "Loop"}}),
         "Rig: Tx TXA and Rx RXB 100w Tx Yagi and Rx Loop"},
        {"RigPwr", Contact({{"pwr", "100"}, {"txa", "Yagi"}, {"rxa", "Loop"}}),
         " 100w Tx Yagi and Rx Loop"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ComposeCardField(QString::fromLatin1(c.field), c.contact).value_or("(none)"),
                  QString::fromLatin1(c.expected))
            << c.field << " " << c.expected;
    EXPECT_FALSE(ComposeCardField(QStringLiteral("Call"), CardContact{}));
}

TEST(QslCardTexts, ReportRowsWithNullColumns)
{
    const auto bandOf = [](qint32 f) { return f == 1402500 ? QStringLiteral("20M") : "UNK"; };
    CardContact c;
    c.call = QStringLiteral("TEST1");
    c.timeStart = QStringLiteral("2023-01-05T12:34:00Z");
    c.band = QStringLiteral("20m");
    c.mode = QStringLiteral("SSB");
    c.hisRst = QStringLiteral("59");
    ReportRow r = ReportRowOf(c, bandOf);
    EXPECT_EQ(ReportText(r), QStringLiteral("TEST1|05-Jan-2023|1234|20m|SSB|59|"));
    EXPECT_EQ(r.band, QStringLiteral("20M"));

    CardContact nulls; // Null in every printed column
    r = ReportRowOf(nulls, bandOf);
    EXPECT_EQ(ReportText(r), QStringLiteral("unknown|||unk|unk|unk|"));
    nulls.rxFrequency = 1402500;
    EXPECT_EQ(ReportRowOf(nulls, bandOf).band, QStringLiteral("20M"));
}

TEST(QslPrintRun, SheetPlans)
{
    const PaperInfo letter = PaperOfCode(1);
    ASSERT_EQ(letter.width, 12240);
    // Landscape card on Letter: portrait page, cards stacked 6 inches apart.
    SheetPlan p = PlanSheet(letter, 7920, 5040, 500, 100);
    EXPECT_EQ(p.pageOrientation, 0);
    EXPECT_EQ(p.card1Left, (12240 - 7920) / 2 - 360 + 500);
    EXPECT_EQ(p.card1Top, 820);
    EXPECT_EQ(p.card2Left, p.card1Left);
    EXPECT_EQ(p.card2Top, 8640);
    EXPECT_TRUE(p.twoCards());
    // Portrait card: landscape page, side by side.
    p = PlanSheet(letter, 5040, 7920, 500, 100);
    EXPECT_EQ(p.pageOrientation, 1);
    EXPECT_EQ(p.card1Left, 1940);
    EXPECT_EQ(p.card2Left, 1940 + 5040 + 1440);
    EXPECT_EQ(p.card2Top, p.card1Top);
    // 4 by 6 stock: one card at the offsets.
    p = PlanSheet({5760, 8640, 1}, 7920, 5040, 500, 100);
    EXPECT_TRUE(p.cardPaper);
    EXPECT_FALSE(p.fiveByEight);
    EXPECT_EQ(p.card1Left, 500);
    EXPECT_EQ(p.card1Top, 100);
    EXPECT_EQ(p.sheetOption, 0);
    EXPECT_FALSE(p.twoCards());
    // 5 by 8: centred with 1800 added.
    p = PlanSheet({7200, 11520, 1}, 7920, 5040, 500, 100);
    EXPECT_TRUE(p.fiveByEight);
    EXPECT_EQ(p.card1Left, (7200 - 7920) / 2 + 1800);
    EXPECT_EQ(p.card1Top, 460);
}

namespace {

CardRunDesign RunDesign()
{
    CardRunDesign d;
    d.card = QImage(528 * 3, 336 * 3, QImage::Format_RGB32);
    d.card.fill(Qt::yellow);
    d.factor = 3;
    d.hasReport = true;
    d.reportLeft = 40;
    d.reportTop = 200;
    d.reportWidth = 400;
    d.reportHeight = 60;
    d.reportHeaderHeight = 20;
    d.grid = 1;
    d.fields << CardFieldObject{QStringLiteral("Pwr"), 40, 150, QStringLiteral("FontSize=12")};
    return d;
}

QList<CardContact> RunContacts(std::initializer_list<const char *> calls)
{
    QList<CardContact> list;
    qint64 id = 1;
    for (const char *call : calls) {
        CardContact c;
        c.id = id++;
        c.call = call ? QVariant(QString::fromLatin1(call)) : QVariant();
        c.timeStart = QStringLiteral("2024-01-0%1T10:00:00Z").arg(id);
        c.band = QStringLiteral("20M");
        c.mode = QStringLiteral("CW");
        c.hisRst = QStringLiteral("599");
        c.txPower = QStringLiteral("100");
        list << c;
    }
    return list;
}

} // namespace

TEST(QslPrintRun, RowsAreGroupedByCallWhileTheBoxHasRoom)
{
    printing::PrintSurface prt;
    prt.BeginPreview();
    CardPrintRun run(prt, RunDesign(), RunContacts({"K1A", "K1A", "K1A", "W2B", nullptr, nullptr}),
                     {});
    ASSERT_TRUE(run.RunAll(PaperOfCode(1), 0, 10));
    // The box holds two rows: K1A K1A | K1A W2B | unknown | unknown.
    EXPECT_EQ(prt.PageCount(), 3);
    EXPECT_EQ(run.result().printed, (QList<qint64>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(run.result().reportText, QStringLiteral("unknown|07-Jan-2024|1000|20M|CW|599|"));
    EXPECT_EQ(prt.FindText(QStringLiteral("Power: 100")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("W2B")), 2);
    EXPECT_EQ(run.result().composed[2], QStringLiteral("Power: 100"));

    // Design mode: every sheet the same contact, no rows.
    CardRunDesign design = RunDesign();
    design.designMode = true;
    CardPrintRun still(prt, design, RunContacts({"K1A", "W2B"}), {});
    ASSERT_TRUE(still.RunAll(PaperOfCode(1), 0, 2));
    EXPECT_TRUE(still.result().printed.isEmpty());
    EXPECT_TRUE(still.result().reportText.isEmpty());
    EXPECT_EQ(prt.FindText(QStringLiteral("K1A")), 0);

    // An empty source: one sheet, no rows.
    CardPrintRun empty(prt, RunDesign(), {}, {});
    ASSERT_TRUE(empty.RunAll(PaperOfCode(1), 0, 1));
    EXPECT_EQ(prt.PageCount(), 1);
    EXPECT_TRUE(empty.result().printed.isEmpty());
}

TEST(QslPrintRun, PrintsToPdfInBothOrientationsAndOnCardStock)
{
    velorin::testing::TempFolder folder;
    struct Case
    {
        const char *name;
        int paper;
        double wide, high;
        int pages;
    };
    // Four contacts: two sheets on Letter, four on 4x6 and 5x8 stock.
    const Case cases[] = {{"letter-landscape", 1, 5.5, 3.5, 2},
                          {"letter-portrait", 1, 3.5, 5.5, 2},
                          {"4x6", 0, 5.5, 3.5, 4},
                          {"5x8", -1, 5.5, 3.5, 4}};
    for (const Case &c : cases) {
        printing::PrintSurface prt;
        prt.BeginPreview();
        prt.setPaperSize(c.paper > 0 ? c.paper : 1);
        CardRunDesign d = RunDesign();
        d.cardWidthInches = c.wide;
        d.cardHeightInches = c.high;
        PaperInfo paper = PaperOfCode(1);
        if (c.paper == 0)
            paper = {5760, 8640, 1};
        if (c.paper == -1)
            paper = {7200, 11520, 1};
        CardPrintRun run(prt, d, RunContacts({"K1A", "W2B", "N3C", "AA4"}), {});
        ASSERT_TRUE(run.RunAll(paper, 0, 10)) << c.name;
        EXPECT_EQ(prt.PageCount(), c.pages) << c.name;
        const QString pdf = folder.file(QString::fromLatin1(c.name) + ".pdf");
        ASSERT_TRUE(prt.SavePdf(pdf)) << c.name;
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            continue;
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                      QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                      QStringLiteral("1"), pdf, folder.file(QString::fromLatin1(c.name))});
        ASSERT_TRUE(render.waitForFinished(60000));
        const QImage page(folder.file(QString::fromLatin1(c.name) + "-1.png"));
        ASSERT_FALSE(page.isNull()) << c.name;
        // The yellow card lands where the plan puts it.
        const SheetPlan plan = run.plan();
        const double scale = 20.0 / 1440;
        const QPoint inside(int((plan.card1Left + 200) * scale), int((plan.card1Top + 200) * scale));
        const QColor seen = page.pixelColor(inside);
        EXPECT_TRUE(seen.red() > 240 && seen.green() > 240 && seen.blue() < 20)
            << c.name << " " << seen.name().toStdString();
    }
}
