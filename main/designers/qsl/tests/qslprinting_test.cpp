#include "main/core/filearchive.h"
#include "main/core/leadingnumber.h"
#include "main/core/mailclient.h"
#include "main/core/rigwrite.h"
#include "main/core/storedtables.h"
#include "main/core/tests/tracecapture.h"
#include "main/designers/common/tests/busyattitle.h"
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
#include "main/mainwindow/commands/fileedit.h"
#include "main/mainwindow/commands/tests/oneformports.h"
#include "main/printing/printsurface.h"
#include "testsupport/hovertip.h"
#include "testsupport/modalanswer.h"
#include "testsupport/pdftools.h"
#include "testsupport/smtpsink.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QListWidget>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <atomic>
#include <unistd.h>

using namespace velorin;
using namespace velorin::designers::qsl;
using namespace velorin::designers::qsl::testing;
using velorin::testing::WaitForEqual;

namespace {

struct Row
{
    qint64 id;
    const char *call, *time, *log, *band, *sent;
};

// Main: AA1 twice, BB2, CC3 three times, DD4; Other: BB2, ZZ9. The second
// AA1 has the blank form older imports stored, which sorts as text before
// the first.
const Row Contacts[] = {
    {1, "CC3", "2024-01-03T10:00:00Z", "Main", "20M", "P"},
    {2, "AA1", "2024-01-01T10:00:00Z", "Main", "40M", "P"},
    {3, "AA1", "2024-01-01 12:00:00", "Main", "20M", "N"},
    {4, "BB2", "2024-01-01T11:00:00Z", "Main", "20M", "P"},
    {5, "CC3", "2024-01-01T10:00:00Z", "Main", "40M", "Y"},
    {6, "CC3", "2024-01-02T10:00:00Z", "Main", "20M", "P"},
    // Of the log Main whatever the letter case of its stored name.
    {7, "DD4", "2024-01-05T10:00:00Z", "MAIN", "20M", nullptr},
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
    q.exec(
        QStringLiteral("SELECT id, qsl_sent, qsl_sent_date IS NOT NULL FROM MainLog ORDER BY id"));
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
        if (k == "tx")
            c.transmitter = v;
        else if (k == "rx")
            c.receiver = v;
        else if (k == "pwr")
            c.txPower = v;
        else if (k == "txa")
            c.txAntenna = v;
        else if (k == "rxa")
            c.rxAntenna = v;
        else if (k == "amp")
            c.amplifier = v;
        else if (k == "note")
            c.qslNote = v;
        else if (k == "mgr")
            c.qslManager = v;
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
        {"range with repeated calls at its ends",
         request(false, false, "mode = ?", {"SSB"}, 2, 5),
         {},
         {3, 4, 5, 6},
         false},
        {"range and filter",
         request(false, false, "band = ?", {"20M"}, 2, 5),
         {},
         {3, 4, 6},
         false},
        {"range over all logs", request(true, false, "mode = ?", {"SSB"}, 2, 3), {}, {3, 4}, false},
        {"a value never read as SQL",
         request(false, false, "call = ?", {"x' OR '1'='1"}),
         {},
         {2, 3, 4, 5, 6, 1, 7},
         true},
        {"a filter finding nothing",
         request(false, false, "band = ?", {"2M"}),
         {},
         {2, 3, 4, 5, 6, 1, 7},
         true},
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

// The number a card shows is the contact's place in the cards' own order.
TEST(QslContacts, CallOrderPositionFollowsTheStartTime)
{
    velorin::testing::TempFolder folder;
    const QString path = MakeLogbook(folder);
    const struct
    {
        qint64 id;
        qint32 position;
    } cases[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {1, 6}, {7, 7}};
    for (const auto &c : cases)
        EXPECT_EQ(CallOrderPosition(path, QStringLiteral("Main"), c.id), c.position) << c.id;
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
        QFile written(pdf);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll().count("/Subtype /Image"), 1) << c.name << ": one card image";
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
        const QPoint inside(int((plan.card1Left + 200) * scale),
                            int((plan.card1Top + 200) * scale));
        const QColor seen = page.pixelColor(inside);
        EXPECT_TRUE(seen.red() > 240 && seen.green() > 240 && seen.blue() < 20)
            << c.name << " " << seen.name().toStdString();
    }
}

namespace {

// The dialogs as a test answers them; unset, Qt's own and the station's
// mail server.
struct TestCardPrintingDialogs final : CardPrintingDialogs
{
    struct
    {
        std::function<QString(const QString &folder, int *filter)> openTemplate;
        std::function<QString(const QString &title, const QString &folder,
                              const QStringList &filters, const QString &suggested, int *row)>
            saveFile;
        std::function<bool(QPrinter &printer, PrintChoice &choice)> printDialog;
        std::function<QString(const QString &suggested)> askRecipient;
        std::function<QString(const MailSettings &settings, const QString &to,
                              const QString &subject, const QString &body,
                              const QString &attachment)>
            sendMail;
    } on;
    QString openTemplate(const QString &folder, int *filter) override
    {
        return on.openTemplate ? on.openTemplate(folder, filter)
                               : CardPrintingDialogs::openTemplate(folder, filter);
    }
    QString saveFile(const QString &title, const QString &folder, const QStringList &filters,
                     const QString &suggested, int *row) override
    {
        return on.saveFile ? on.saveFile(title, folder, filters, suggested, row)
                           : CardPrintingDialogs::saveFile(title, folder, filters, suggested, row);
    }
    bool printDialog(QPrinter &printer, PrintChoice &choice) override
    {
        return on.printDialog ? on.printDialog(printer, choice)
                              : CardPrintingDialogs::printDialog(printer, choice);
    }
    QString askRecipient(const QString &suggested) override
    {
        return on.askRecipient ? on.askRecipient(suggested)
                               : CardPrintingDialogs::askRecipient(suggested);
    }
    QString sendMail(const MailSettings &settings, const QString &to, const QString &subject,
                     const QString &body, const QString &attachment) override
    {
        return on.sendMail ? on.sendMail(settings, to, subject, body, attachment)
                           : CardPrintingDialogs::sendMail(settings, to, subject, body, attachment);
    }
};

// A designer with card printing itself, the dialogs answered by the test.
struct PrintingDesigner : Designer
{
    TestCardPrintingDialogs dialogs;
    QString openPath, savePath;
    int openFilter = 1, saveRow = 1;
    QStringList saveTitles;
    QStringList dialogFolders; // where the open and save dialogs start
    QList<qint64> selection;
    bool logWindowOpen = true;
    QList<Qt::CursorShape> selectionPointers;
    // What the printer dialog does: the printer's file and the range chosen.
    QString printFile;
    bool printAccepted = true;
    PrintChoice::Range range = PrintChoice::Range::All;
    PrintChoice offered;

    PrintingDesigner()
    {
        g.Log.setPath(MakeLogbook(folder));
        g.Log.setLogName(QStringLiteral("Main"));
        g.Reports.setConvertPtoYQSL(true);
        dialogs.slices = false;
        dialogs.on.openTemplate = [this](const QString &folder, int *filter) {
            dialogFolders << folder;
            *filter = openFilter;
            return openPath;
        };
        dialogs.on.saveFile = [this](const QString &title, const QString &folder,
                                     const QStringList &, const QString &, int *row) {
            dialogFolders << folder;
            saveTitles << title;
            *row = saveRow;
            return savePath;
        };
        dialogs.on.printDialog = [this](QPrinter &printer, PrintChoice &choice) {
            offered = choice;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printFile);
            choice.range = range;
            return printAccepted;
        };
    }

    // A change to the logbook's rows before the window opens.
    bool changeLog(const QString &sql)
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        return q.exec(sql);
    }

    // The preview of the contact shown, with the cards' folder ready.
    Form28 &openPreview()
    {
        Form28 &w = openPrinting();
        QDir().mkpath(folder.file(QStringLiteral("qsl")));
        w.printing().DoPrintPreview(w);
        return w;
    }

    Form28 &openPrinting()
    {
        auto l = links();
        l->on.logSelectionIds = [this] {
            // The pointer while the log window's selection is taken.
            const QCursor *pointer = QApplication::overrideCursor();
            selectionPointers << (pointer ? pointer->shape() : Qt::ArrowCursor);
            return logWindowOpen ? std::optional(selection) : std::nullopt;
        };
        w = std::make_unique<Form28>(
            g, std::move(l), MakeCardPrinting(std::make_shared<TestCardPrintingDialogs>(dialogs)));
        w->show();
        QApplication::processEvents();
        return *w;
    }
    printing::PrintSurface &prt() { return *w->findChild<printing::PrintSurface *>("prt"); }
    // Mails go out with these settings, which the test may change meanwhile.
    void mailThrough(const MailSettings &mail)
    {
        dialogs.on.sendMail = [&mail](const MailSettings &, const QString &to,
                                      const QString &subject, const QString &body,
                                      const QString &attachment) {
            return MailClient(mail).send({to, subject, body, attachment});
        };
    }
};

} // namespace

// The print preview shown, and its contact list.
QListWidget *PreviewList(Form28 &w)
{
    w.printing().DoPrintPreview(w);
    return w.findChild<QListWidget *>(QStringLiteral("DBList1"));
}

// The preview's list after the Filter switch with `ids` selected in the log
// window.
QListWidget *FilterOnSelection(PrintingDesigner &d, Form28 &w, const QList<qint64> &ids)
{
    QListWidget *list = PreviewList(w);
    EXPECT_EQ(list->count(), 7);
    d.selections = int(ids.size());
    d.selection = ids;
    w.findChild<QAction *>(QStringLiteral("miFilter"))->trigger();
    return list;
}

QStringList ListCalls(const QListWidget &list)
{
    QStringList calls;
    for (int i = 0; i < list.count(); ++i)
        calls << list.item(i)->text();
    return calls;
}

TEST(QslPrinting, PreviewShowsTheSheetOfTheCurrentContact)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QSL Card Print Preview"));
    EXPECT_EQ(d.prt().PageCount(), 1);
    EXPECT_GT(d.prt().FindText(QStringLiteral("AA1")), 0);
    auto *label = w.findChild<QAction *>(QStringLiteral("miPage"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("  1A of 4  "));
    EXPECT_TRUE(QFile::exists(d.folder.file(QStringLiteral("temp.bmp"))));
    w.ActiveBar1->RecalcLayout(); // the designer's tools stay away
    EXPECT_FALSE(w.PaintBand->isVisible());
    auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_EQ(list->count(), 7);

    // A click in the list: that contact's sheet and its number in the log.
    list->setCurrentRow(2);
    EXPECT_EQ(w.lStartRecord, 2);
    EXPECT_EQ(label->text(), QStringLiteral("  2A of 4  "));
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral("QSO Number 3 in Call order"));
    EXPECT_GT(d.prt().FindText(QStringLiteral("BB2")), 0);
    if (qEnvironmentVariableIsSet("QSL_SHEET"))
        d.prt().SavePdf(qEnvironmentVariable("QSL_SHEET"));
    w.findChild<QAction *>(QStringLiteral("miLast"))->trigger();
    EXPECT_EQ(w.lStartRecord, 5);

    // The preview marks nothing; back to the designer.
    EXPECT_EQ(SentColumn(d.g.Log.path())[0], QStringLiteral("1P"));
    w.findChild<QAction *>(QStringLiteral("miClose"))->trigger();
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("QSL Card Designer (")));
    EXPECT_FALSE(w.bShowPreviewWindow);
}

// A card image that cannot be written is told in a plain box, OK only.
TEST(QslPrinting, ACardImageThatCannotBeWrittenIsToldPlainly)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    ASSERT_TRUE(QDir(w.dataFolder()).mkpath(QStringLiteral("temp.bmp")));
    w.printing().DoPrintPreview(w);
    const qsizetype at = d.notices.indexOf(QStringLiteral("Can't find enlarged file."));
    ASSERT_GE(at, 0) << d.notices.join('|').toStdString();
    EXPECT_EQ(d.noticeIcons.at(at), int(QMessageBox::NoIcon));
}

// With the trace switch on the card run says what it lays out; off, nothing.
TEST(QslPrinting, TheCardRunTracesWithTheSwitchOn)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.iReportGrid = 1;
    const velorin::testing::TraceCapture trace;
    w.printing().DoPrintPreview(w);
    const QStringList lines = trace.lines();
    const QString index = QString::number(d.pic().ObjectIndex(QStringLiteral("report")));
    const QStringList expected{"QSL portrait: False; Printer width: ",
                               "QSL Print report len: 0",
                               "QSL Print rep obj index: " + index,
                               "QSL Print Data1 eof False",
                               "QSL Print call AA1",
                               "QSL Report format: 1",
                               "QSL Print posx: ",
                               "QSL Print posy: ",
                               "QSL Print T: ",
                               "QSL Print h: ",
                               "QSL Print color: 0"};
    qsizetype from = 0;
    for (const QString &line : expected) {
        const qsizetype at =
            lines.indexOf(QRegularExpression("^" + QRegularExpression::escape(line) +
                                             (line.endsWith(' ') ? "\\d+$" : "$")),
                          from);
        EXPECT_GE(at, 0) << line.toStdString() << "\n" << lines.join('\n').toStdString();
        from = std::max(from, at);
    }
    globals().Devel = false;
    const qsizetype before = trace.lines().size();
    auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    list->setCurrentRow(2);
    ASSERT_EQ(w.lStartRecord, 2);
    EXPECT_GT(d.prt().FindText(QStringLiteral("BB2")), 0);
    EXPECT_EQ(trace.lines().size(), before);
}

// Report Settings' grid format 2: the preview heads the card with the call,
// the headline's text as the box shows it, nothing after the call.
TEST(QslPrinting, GridFormatTwoHeadlineEndsWithTheCall)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    d.g.Reports.setReportGridFormat(2);
    d.g.Tables->tellReportSettingsSaved(d.g.Reports);
    ASSERT_EQ(w.iReportGrid, 2);
    w.printing().DoPrintPreview(w);
    EXPECT_EQ(d.prt().FindText(QStringLiteral("   to radio AA1")), 1);
    EXPECT_EQ(d.prt().FindText(QStringLiteral("   to radio AA1 ")), 0);
}

TEST(QslPrinting, EveryToolOfThePreviewIsOneTheWindowActsOn)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    auto *page = w.findChild<QWidget *>(QStringLiteral("PrintPreviewPage"));
    ASSERT_TRUE(page);
    QStringList offered, unknown;
    for (const QAction *a : page->findChildren<QAction *>()) {
        if (a->objectName().isEmpty() || a->isSeparator() || a->menu() ||
            a->objectName().startsWith(QLatin1String("qt_")))
            continue;
        offered << a->objectName();
        if (!w.knowsTool(a->objectName()))
            unknown << a->objectName();
    }
    EXPECT_GE(offered.size(), 15) << offered.join(u' ').toStdString();
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(u' ').toStdString();
    EXPECT_FALSE(w.knowsTool(QStringLiteral("puNoSuchTool")));
}

// The preview's tools carry their tips and, where they have one, their
// description.
TEST(QslPrinting, PreviewToolsTipsAndDescriptions)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    struct Case
    {
        const char *id, *caption, *tip, *description;
    } const cases[] = {
        {"print", "Print...", "Print", "Print current file"},
        {"miFilter", "Filter", "Filter Log", ""},
        {"miNormal", "Normal", "Page Width View", "View normal"},
        {"miPageLayout", "Page Layout", "Page View", "View page layout"},
        {"save", "&Save", "Save", "Saves current active file"},
        {"miAllLogs", "All Logs", "Include All Logs", ""},
        {"miClose", "Close", "Back to Designer", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const auto *a = w.findChild<QAction *>(QLatin1String(c.id));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QLatin1String(c.caption));
        EXPECT_EQ(a->toolTip(), QLatin1String(c.tip));
        EXPECT_EQ(a->statusTip(), QLatin1String(c.description));
    }
}

// With the trace switch on, a step of the print run that fails (here the
// marking of the printed cards) says so in the trace; off, only the box
// tells. A document that cannot be ended is the caller's box alone.
TEST(QslPrinting, AFailingStepOfThePrintRunIsTracedWithTheSwitchOn)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    const auto errorLines = [](const velorin::testing::TraceCapture &trace) {
        return trace.lines().filter(QRegularExpression(QStringLiteral("^QSL Print error: ")));
    };
    {
        const velorin::testing::TraceCapture trace;
        d.printFile = d.folder.file(QStringLiteral("missing/folder/cards.pdf"));
        w.DoPrint();
        EXPECT_TRUE(errorLines(trace).isEmpty()) << trace.lines().join('\n').toStdString();
        ASSERT_EQ(d.notices.size(), 1);
        EXPECT_TRUE(d.notices[0].startsWith(QStringLiteral("The QSL cards were not printed: ")));
    }
    {
        // The cards go out, but the log they are marked in is gone.
        const velorin::testing::TraceCapture trace;
        d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
        d.g.Log.setPath(d.folder.file(QStringLiteral("gone/Logbook.db")));
        w.DoPrint();
        EXPECT_TRUE(QFile::exists(d.printFile));
        EXPECT_EQ(errorLines(trace),
                  QStringList{QStringLiteral("QSL Print error: The printed cards could not be "
                                             "marked sent in the log.: Velorin")})
            << trace.lines().join('\n').toStdString();
        globals().Devel = false;
        const int notices = int(d.notices.size());
        w.DoPrint();
        EXPECT_EQ(d.notices.size(), notices + 1);
        EXPECT_EQ(errorLines(trace).size(), 1);
    }
}

TEST(QslPrinting, OnlyPrintedPendingContactsBecomeSent)
{
    const QStringList untouched{"1P", "2P", "3N", "4P", "5Y", "6P", "7-", "8P", "9P"};
    {
        // Cancelled, refused by the printer, or P to Y switched off: nothing changes.
        PrintingDesigner d;
        Form28 &w = d.openPrinting();
        w.printing().DoPrintPreview(w);
        d.printAccepted = false;
        w.DoPrint();
        d.printAccepted = true;
        d.printFile = d.folder.file(QStringLiteral("missing/folder/cards.pdf"));
        w.DoPrint();
        EXPECT_EQ(SentColumn(d.g.Log.path()), untouched);
        ASSERT_EQ(d.notices.size(), 1);
        EXPECT_TRUE(d.notices[0].startsWith(QStringLiteral("The QSL cards were not printed")));
        d.g.Reports.setConvertPtoYQSL(false);
        d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
        w.DoPrint();
        EXPECT_TRUE(QFile::exists(d.printFile));
        EXPECT_EQ(SentColumn(d.g.Log.path()), untouched);
    }
    {
        // Everything in the current log: its pending cards are sent, dated.
        PrintingDesigner d;
        Form28 &w = d.openPrinting();
        w.printing().DoPrintPreview(w);
        d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
        w.DoPrint();
        EXPECT_EQ(d.offered.maxPage, 4);
        EXPECT_TRUE(d.offered.allowSelection);
        EXPECT_EQ(SentColumn(d.g.Log.path()),
                  (QStringList{"1Yd", "2Yd", "3N", "4Yd", "5Y", "6Yd", "7-", "8P", "9P"}));
    }
    {
        // The log window's selection: exactly those contacts.
        PrintingDesigner d;
        d.selection = {9, 4, 6};
        Form28 &w = d.openPrinting();
        d.g.Report.setUseSelection(true);
        w.printing().DoPrintPreview(w);
        d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
        w.DoPrint();
        EXPECT_EQ(SentColumn(d.g.Log.path()),
                  (QStringList{"1P", "2P", "3N", "4Yd", "5Y", "6Yd", "7-", "8P", "9P"}));
    }
    {
        // Printed from the designer: one sheet of the first contact, no rows, nothing marked.
        PrintingDesigner d;
        Form28 &w = d.openPrinting();
        w.printing().OpenQsoSource(w);
        d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
        w.DoPrint();
        EXPECT_EQ(d.offered.maxPage, 1);
        EXPECT_FALSE(d.offered.allowPages);
        EXPECT_EQ(SentColumn(d.g.Log.path()), untouched);
    }
}

// Clicks a tool of the preview's bar as the operator does.
void ClickPreviewTool(Form28 &w, const char *id)
{
    auto *bar = w.findChild<QToolBar *>(QStringLiteral("ActiveBar2"));
    ASSERT_TRUE(bar);
    auto *button = bar->widgetForAction(bar->findChild<QAction *>(QLatin1String(id)));
    ASSERT_TRUE(button && button->isVisible()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Grid on shows the layout grid on the design only: the preview and the
// printed cards are the same as with Grid off.
TEST(QslPrinting, NeitherPreviewNorPrintShowsTheLayoutGrid)
{
    if (!velorin::testing::HavePdfToPpm())
        GTEST_SKIP() << "pdftoppm is not installed";
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
    designers::testing::ExpectTheGridNeverPrinted(
        w, *w.ActiveBar1, *w.Pic1, d.folder, d.printFile, [&](const QString &preview) {
            EXPECT_TRUE(
                designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
            EXPECT_EQ(w.windowTitle(), QStringLiteral("QSL Card Print Preview"));
            EXPECT_TRUE(d.prt().SavePdf(preview));
            ClickPreviewTool(w, "print");
            ClickPreviewTool(w, "miClose");
        });
}

// A station without a print queue opens the designer and prints its cards
// into a PDF file.
TEST(QslPrinting, WithoutAPrinterTheCardsGoToAPdfFile)
{
    PrintingDesigner d;
    d.printer = false;
    Form28 &w = d.openPrinting();
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
    w.printing().DoPrintPreview(w);
    d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
    w.DoPrint();
    QFile file(d.printFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_TRUE(w.isVisible());
}

// Every print job's printer dialog starts afresh, as the job before it did:
// all sheets and one copy, whatever the operator chose last time.
TEST(QslPrinting, EachPrintDialogOpensOnAllSheetsAndOneCopy)
{
    PrintingDesigner d;
    d.dialogs.on.printDialog = nullptr; // the program's own printer dialog
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
    QPrinter &printer = d.prt().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(d.printFile);
    const auto child = [](QPrintDialog &dialog, const char *name) {
        QWidget *c = dialog.findChild<QWidget *>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    };
    {
        // The first job: the second sheet, twice.
        const velorin::testing::ModalAnswer<QPrintDialog> print([&](QPrintDialog &dialog) {
            static_cast<QRadioButton *>(child(dialog, "printRange"))->setChecked(true);
            static_cast<QSpinBox *>(child(dialog, "from"))->setValue(2);
            static_cast<QSpinBox *>(child(dialog, "to"))->setValue(2);
            static_cast<QSpinBox *>(child(dialog, "copies"))->setValue(2);
            dialog.accept();
        });
        ClickPreviewTool(w, "print");
    }
    ASSERT_TRUE(QFile::exists(d.printFile));
    ASSERT_TRUE(QFile::remove(d.printFile));
    bool all = false, pages = true;
    int copies = 0;
    {
        const velorin::testing::ModalAnswer<QPrintDialog> print([&](QPrintDialog &dialog) {
            all = static_cast<QRadioButton *>(child(dialog, "printAll"))->isChecked();
            pages = static_cast<QRadioButton *>(child(dialog, "printRange"))->isChecked();
            copies = static_cast<QSpinBox *>(child(dialog, "copies"))->value();
            dialog.reject();
        });
        ClickPreviewTool(w, "print");
    }
    EXPECT_TRUE(all);
    EXPECT_FALSE(pages);
    EXPECT_EQ(copies, 1);
    EXPECT_FALSE(QFile::exists(d.printFile)) << "Cancel prints nothing";
}

TEST(QslPrinting, PrintDialogRanges)
{
    struct Case
    {
        bool design, report;
        int contacts;
        bool cardPaper;
        int start;
        int maxPage, proposed;
        bool pages, warn;
    };
    const Case cases[] = {
        {true, true, 10, false, 4, 1, 1, false, false},
        {false, false, 10, false, 4, 1, 1, false, false},
        {false, true, 10, false, 0, 5, 1, true, false},
        {false, true, 10, false, 2, 5, 2, true, false},
        {false, true, 10, false, 3, 5, 2, true, false},
        {false, true, 10, true, 3, 10, 4, true, false},
        {false, true, 5000, false, 0, 2500, 1, true, false},
        {false, true, 5001, false, 0, 2500, 1, true, true},
        {true, true, 5001, false, 0, 1, 1, false, false},
    };
    for (const Case &c : cases) {
        const PrintPlan p = PlanPrintDialog(c.design, c.report, c.contacts, c.cardPaper, c.start);
        EXPECT_EQ(p.choice.maxPage, c.maxPage) << c.contacts << " " << c.start;
        EXPECT_EQ(p.choice.fromPage, c.proposed) << c.contacts << " " << c.start;
        EXPECT_EQ(p.choice.allowPages, c.pages) << c.contacts << " " << c.start;
        EXPECT_EQ(p.warnTooMany, c.warn) << c.contacts;
    }
    PrintChoice pages;
    pages.range = PrintChoice::Range::Pages;
    pages.fromPage = 2;
    pages.toPage = 3;
    EXPECT_EQ(StartOfChoice(pages, false, 0).start, 2);
    EXPECT_EQ(StartOfChoice(pages, false, 0).sheets, 2);
    EXPECT_EQ(StartOfChoice(pages, true, 0).start, 1);
    PrintChoice selection;
    selection.range = PrintChoice::Range::Selection;
    EXPECT_EQ(StartOfChoice(selection, false, 6).start, 6);
    EXPECT_EQ(StartOfChoice(selection, false, 6).sheets, 1);
    PrintChoice all;
    all.maxPage = 4;
    EXPECT_EQ(StartOfChoice(all, false, 6).start, 0);
    EXPECT_EQ(StartOfChoice(all, false, 6).sheets, 4);
}

TEST(QslTemplates, SaveAndOpenKeepTheDesignAndItsOptions)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // a comma as decimal point
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.bRemoveLines = true;
    w.bTrimGuidesOff = true;
    w.lBackgroundColour = 255;
    w.AddArrlObject();
    d.g.Reports.setReportGridFormat(2);
    d.savePath = d.folder.file(QStringLiteral("qsl/mine"));
    w.bDesignChanged = true;
    w.SaveQslScript();
    QLocale::setDefault(QLocale::c());
    const QString file = d.folder.file(QStringLiteral("qsl/mine.qtt"));
    ASSERT_TRUE(QFile::exists(file)) << d.notices.join('|').toStdString();
    EXPECT_FALSE(w.bDesignChanged);
    EXPECT_EQ(d.g.Reports.QSLDefaultScript(), file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QStringLiteral("'Velorin QSL Data"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" by W1AW")));
    EXPECT_EQ(lines.mid(3, 7),
              (QStringList{"'Background:255", "'RemoveLines:True", "'Grid:2", "'Height:3.5",
                           "'Width:5.5", "'Call font:Arial", "'Trim:True"}));
    const QStringList before = d.names();

    // Another designer opens it: the same objects and options.
    PrintingDesigner other;
    other.openPath = file;
    Form28 &o = other.openPrinting();
    o.bRemoveLines = false;
    bool force = true;
    o.OpenQslScript(force);
    EXPECT_EQ(other.names(), before);
    EXPECT_TRUE(o.bRemoveLines);
    EXPECT_TRUE(o.bTrimGuidesOff);
    EXPECT_EQ(o.lBackgroundColour, 255);
    EXPECT_EQ(other.g.Reports.ReportGridFormat(), 2);
    EXPECT_EQ(o.vCardWidth, 5.5);
    EXPECT_EQ(o.sTemplateFile, file);
    EXPECT_EQ(o.windowTitle(), QStringLiteral("QSL Card Designer (Template mine.qtt)"));
    EXPECT_TRUE(other.ticked().contains(ArrlEntry));
    EXPECT_TRUE(other.ticked().contains(ReportEntry));
    EXPECT_FALSE(o.bDesignChanged);
}

// A grid number too large for the option does not wrap round to a format
// the card never named: the format in force stays.
TEST(QslTemplates, AnOversizedGridNumberKeepsTheGridFormat)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    d.g.Reports.setReportGridFormat(1);
    // 2^32 + 2.
    d.folder.writeFile(QStringLiteral("qsl/big.qtt"),
                       "'Velorin QSL Data\r\n'Grid:4294967298\r\n'Height:3.5\r\n'Width:5.5\r\n"
                       "'VelorinCanvas 1\r\n2 \"s1\" 10 10 100 20 \"x\" \"FontSize=12\"\r\n");
    d.openPath = d.folder.file(QStringLiteral("qsl/big.qtt"));
    bool force = true;
    w.OpenQslScript(force);
    ASSERT_TRUE(d.names().contains(QStringLiteral("s1"))) << d.notices.join('|').toStdString();
    EXPECT_EQ(d.g.Reports.ReportGridFormat(), 1);
}

// A pen width beyond the canvas's 16-bit pen in a template is none: the
// drawn line and the frame stay thin, as a 1 draws them, whatever number a
// wrap into the int's range would make of it.
TEST(QslTemplates, APenWidthBeyondSixteenBitsDrawsThin)
{
    for (const char *pen : {"1", "40000", "4294967297", "5000000000", "1e30"}) {
        SCOPED_TRACE(pen);
        PrintingDesigner d;
        Form28 &w = d.openPrinting();
        d.folder.writeFile(
            QStringLiteral("qsl/pens.qtt"),
            QByteArray("'Velorin QSL Data\r\n'Height:3.5\r\n'Width:5.5\r\n'VelorinCanvas 1\r\n"
                       "7 \"lin1\" 100 100 60 60 \"\" \"PenWidth=") +
                pen + ";ForeColor=255\"\r\n4 \"s2\" 300 100 60 60 \"\" \"FillStyle=0;PenWidth=" +
                pen + ";ForeColor=255\"\r\n");
        d.openPath = d.folder.file(QStringLiteral("qsl/pens.qtt"));
        bool force = true;
        w.OpenQslScript(force);
        ASSERT_TRUE(d.names().contains(QStringLiteral("lin1")))
            << d.notices.join('|').toStdString();
        w.Pic1->Redraw();
        const QImage card = w.Pic1->RenderImage();
        EXPECT_EQ(card.pixelColor(130, 130), QColor(Qt::red)); // on the line
        EXPECT_EQ(card.pixelColor(300, 130), QColor(Qt::red)); // on the frame
        EXPECT_NE(card.pixelColor(100, 150), QColor(Qt::red)); // beside the line
        EXPECT_NE(card.pixelColor(330, 130), QColor(Qt::red)); // inside the frame
    }
}

TEST(QslTemplates, OnlyCommentLinesCountAndADamagedFileChangesNothing)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    const QStringList before = d.names();
    d.folder.writeFile(QStringLiteral("qsl/text.qtt"),
                       "'Velorin QSL Data\r\n'Height:3.5\r\n'Width:5.5\r\n'VelorinCanvas 1\r\n"
                       "2 \"s1\" 10 10 100 20 \"'Width:2\" \"FontSize=12\"\r\n");
    d.folder.writeFile(QStringLiteral("qsl/broken.qtt"),
                       "'Velorin QSL Data\r\n'Width:9\r\n'VelorinCanvas 1\r\n2 \"s1\" 10 x\r\n");
    d.openPath = d.folder.file(QStringLiteral("qsl/broken.qtt"));
    bool force = true;
    w.OpenQslScript(force);
    EXPECT_EQ(d.names(), before);
    ASSERT_EQ(d.notices.size(), 1);
    EXPECT_TRUE(d.notices[0].contains(QStringLiteral("broken.qtt is damaged")));
    EXPECT_EQ(w.vCardWidth, 5.5);

    d.openPath = d.folder.file(QStringLiteral("qsl/text.qtt"));
    force = true;
    w.OpenQslScript(force);
    EXPECT_EQ(d.names(), QStringList{"s1"});
    EXPECT_EQ(w.vCardWidth, 5.5);
}

// The option lines of a template of the older program, in a one-byte code
// page, read as its objects do; the last background line counts; a save
// writes the call font back unchanged.
TEST(QslTemplates, OptionLinesOfAnOlderTemplate)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    d.folder.writeFile(QStringLiteral("qsl/old.qtt"),
                       "'Velorin QSL Data\r\n'Background:0\r\n'Background:255\r\n"
                       "'Height:3.5\r\n'Width:5.5\r\n'Call font:Garamond It\xe1lica\r\n"
                       "'VelorinCanvas 1\r\n2 \"Call\" 10 10 100 20 \"W1AW\" \"FontSize=24\"\r\n");
    d.openPath = d.folder.file(QStringLiteral("qsl/old.qtt"));
    w.OpenQslScript(true);
    ASSERT_EQ(w.sTemplateFile, d.openPath) << d.notices.join('|').toStdString();
    EXPECT_EQ(w.sCurrentFont, QStringLiteral("Garamond It\u00e1lica"));
    EXPECT_EQ(w.lBackgroundColour, 255);
    w.bDesignChanged = true;
    w.SaveQslScript();
    const QStringList saved =
        QString::fromUtf8(d.folder.readFile(QStringLiteral("qsl/old.qtt"))).split("\r\n");
    EXPECT_TRUE(saved.contains(QStringLiteral("'Call font:Garamond It\u00e1lica")));
    EXPECT_TRUE(saved.contains(QStringLiteral("'Background:255")));
}
TEST(QslTemplates, AMissingPictureIsRelinkedOrLeavesAPlaceholder)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QDir().mkpath(d.folder.file(QStringLiteral("qsl")));
    ASSERT_TRUE(picture.save(d.folder.file(QStringLiteral("qsl/logo.png"))));
    d.folder.writeFile(QStringLiteral("qsl/pictures.qtt"),
                       "'VelorinCanvas 1\r\n1 \"bmp1\" 5 5 20 10 \"C:\\\\old\\\\logo.png\" \"\"\r\n"
                       "1 \"bmp2\" 40 5 20 10 \"C:\\\\old\\\\gone.png\" \"\"\r\n"
                       "1 \"bmp3\" 70 5 20 10 \"notes.png\" \"\"\r\n");
    d.folder.writeFile(QStringLiteral("qsl/notes.png"), "not a picture at all");
    d.openPath = d.folder.file(QStringLiteral("qsl/pictures.qtt"));
    bool force = true;
    w.OpenQslScript(force);
    const int relinked = d.pic().ObjectIndex(QStringLiteral("bmp1"));
    ASSERT_GT(relinked, 0);
    EXPECT_EQ(d.pic().ObjectText(relinked), d.folder.file(QStringLiteral("qsl/logo.png")));
    EXPECT_EQ(d.pic().ObjectIndex(QStringLiteral("bmp2")), 0);
    EXPECT_EQ(d.pic().ObjectIndex(QStringLiteral("bmp3")), 0) << "a file that is no picture";
    EXPECT_TRUE(d.names().join(' ').contains(QStringLiteral("missing")));
    EXPECT_TRUE(w.bDesignChanged);
}

TEST(QslTemplates, MailTexts)
{
    const TemplateMail submit = TemplateMailText(QStringLiteral("W1AW"), true, "https://x");
    EXPECT_EQ(submit.subject, QStringLiteral("QSL Card Template from W1AW"));
    EXPECT_TRUE(
        submit.body.startsWith(QStringLiteral("Here is a new QSL template from W1AW.\r\n")));
    const TemplateMail pass = TemplateMailText(QString(), false, "https://x");
    EXPECT_TRUE(pass.body.startsWith(QStringLiteral("Here is a new Velorin QSL template from .")));
    EXPECT_TRUE(pass.body.endsWith(QStringLiteral("QSL Template by Velorin, https://x")));
}

namespace {

// A saved template with one picture that travels and one that does not.
QString SavedTemplate(PrintingDesigner &d, Form28 &w)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QDir().mkpath(d.folder.file(QStringLiteral("qsl")));
    EXPECT_TRUE(picture.save(d.folder.file(QStringLiteral("qsl/logo.png"))));
    d.folder.writeFile(QStringLiteral("secret.txt"), "not a picture");
    d.pic().AddObject(QStringLiteral("bmp1"), 1, 5, 5, 20, 10,
                      d.folder.file(QStringLiteral("qsl/logo.png")), QString());
    d.pic().AddObject(QStringLiteral("bmp2"), 1, 40, 5, 20, 10,
                      d.folder.file(QStringLiteral("secret.txt")), QString());
    d.savePath = d.folder.file(QStringLiteral("qsl/shared.qtt"));
    w.SaveQslScript();
    return d.savePath;
}

// The window's template mail job has ended: the sink may hold the mail
// before then, and the window refuses the next mail while the job runs.
bool TemplateMailJobEnded(const Form28 &w)
{
    return QTest::qWaitFor([&] { return w.findChild<QFutureWatcherBase *>() == nullptr; }, 20000);
}

// The print preview of a saved template, with a folder "out" for Save As.
// Chooses `tool` on the canvas's right-button pop-up, as the operator does.
void ChooseOnCanvasPopup(Designer &d, const QString &tool)
{
    QMenu *menu = d.bar().popup(QStringLiteral("RightMouse"));
    QTest::mousePress(d.canvasView(), Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseRelease(d.canvasView(), Qt::RightButton, {}, QPoint(20, 20));
    ASSERT_TRUE(menu->isVisible());
    const QRect item = menu->actionGeometry(d.bar().tool(tool));
    ASSERT_TRUE(item.isValid());
    QTest::mouseClick(menu, Qt::LeftButton, {}, item.center());
}

Form28 &PreviewOfASavedTemplate(PrintingDesigner &d)
{
    Form28 &w = d.openPrinting();
    SavedTemplate(d, w);
    w.printing().DoPrintPreview(w);
    QDir().mkpath(d.folder.file(QStringLiteral("out")));
    return w;
}

// Mail to the sink on loopback.
MailSettings SinkMail(const velorin::testing::SmtpSink &sink)
{
    MailSettings mail;
    mail.host = QStringLiteral("127.0.0.1");
    mail.port = sink.port();
    mail.ssl = false;
    mail.from = QStringLiteral("w1aw@example.org");
    mail.timeoutSeconds = 5;
    return mail;
}

// The archive attached to a mail the sink received, as its bytes.
QByteArray MailedArchive(const QByteArray &sent, const char *name)
{
    const qsizetype at = sent.indexOf(name);
    if (at < 0)
        return {};
    const qsizetype start = sent.indexOf("\r\n\r\n", at) + 4;
    const qsizetype end = sent.indexOf("\r\n--", start);
    if (end <= start)
        return {};
    QByteArray encoded = sent.mid(start, end - start);
    encoded.replace("\r\n", "");
    return QByteArray::fromBase64(encoded);
}

// The names in an archive, and each entry's bytes by name.
QStringList ArchiveEntries(const QByteArray &zip, QMap<QString, QByteArray> *contents = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("received.zip"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(zip) != zip.size())
        return {};
    f.close();
    const FileArchive received(path);
    QStringList names;
    for (const auto &e : received.entries()) {
        names << e.name;
        const QString target = dir.filePath(QStringLiteral("entry"));
        QString error;
        if (contents && received.extract(e, target, qint64(16) << 20, &error)) {
            QFile out(target);
            if (out.open(QIODevice::ReadOnly))
                (*contents)[e.name] = out.readAll();
            out.close();
            QFile::remove(target);
        }
    }
    return names;
}

} // namespace

TEST(QslTemplates, ArchivesCarryTheTemplateAndItsPicturesOnly)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    SavedTemplate(d, w);
    d.savePath = d.folder.file(QStringLiteral("out/pack"));
    d.saveRow = 4;
    QDir().mkpath(d.folder.file(QStringLiteral("out")));
    w.SaveAsQslScript();
    const QString zip = d.folder.file(QStringLiteral("out/pack.zip"));
    {
        const FileArchive archive(zip);
        ASSERT_TRUE(archive.isOpen()) << d.notices.join('|').toStdString();
        QStringList names;
        for (const auto &e : archive.entries())
            names << e.name;
        EXPECT_EQ(names, (QStringList{"shared.qtt", "logo.png"}));
    }

    // Opened elsewhere: unpacked beside the archive, its one template opened
    // though its name differs from the archive's.
    PrintingDesigner other;
    const QString copy = other.folder.file(QStringLiteral("pack.zip"));
    ASSERT_TRUE(QFile::copy(zip, copy));
    other.folder.writeFile(QStringLiteral("logo.png"), "an older logo");
    other.openPath = copy;
    other.openFilter = 2;
    other.answer = QMessageBox::No; // keep the older logo
    Form28 &o = other.openPrinting();
    bool force = true;
    o.OpenQslScript(force);
    EXPECT_EQ(o.sTemplateFile, other.folder.file(QStringLiteral("shared.qtt")));
    EXPECT_EQ(other.questions,
              QStringList{"logo.png already exists.  Choose Yes to replace old file."});
    QFile kept(other.folder.file(QStringLiteral("logo.png")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("an older logo"));
}

TEST(QslTemplates, ArchiveEntriesFromOthersStayInTheirFolder)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    const QString zip = d.folder.file(QStringLiteral("in/evil.zip"));
    QDir().mkpath(d.folder.file(QStringLiteral("in")));
    QString error;
    // Names with folders, ".." and absolute paths are not written at all.
    ASSERT_TRUE(WriteArchive(zip,
                             {{QStringLiteral("../escape.qtt"), "x"},
                              {QStringLiteral("/tmp/abs.qtt"), "x"},
                              {QStringLiteral("sub/inner.png"), "x"},
                              {QStringLiteral("plain.txt"), "x"}},
                             &error))
        << error.toStdString();
    d.openPath = zip;
    bool force = true;
    const QStringList before = d.names();
    w.OpenQslScript(force);
    EXPECT_FALSE(QFile::exists(d.folder.file(QStringLiteral("escape.qtt"))));
    EXPECT_FALSE(QFile::exists(d.folder.file(QStringLiteral("in/sub/inner.png"))));
    EXPECT_TRUE(QFile::exists(d.folder.file(QStringLiteral("in/plain.txt"))));
    EXPECT_EQ(d.notices.value(0), QStringLiteral("QSL Template file not found."));
    EXPECT_EQ(d.names(), before);
}

// An archive that cannot be unpacked is told without an icon; one without
// the design in it warns that the template is not found.
TEST(QslTemplates, AnArchiveThatCannotBeUnpackedIsToldWithoutAnIcon)
{
    const struct
    {
        const char *name;
        bool archive; // a real archive, without a design in it
        const char *told;
        int icon;
    } cases[] = {
        {"broken.zip", false, "ZIP extraction failed", QMessageBox::NoIcon},
        {"empty.zip", true, "QSL Template file not found.", QMessageBox::Warning},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PrintingDesigner d;
        Form28 &w = d.openPrinting();
        const QString zip = d.folder.file(QLatin1String(c.name));
        QString error;
        if (c.archive) {
            ASSERT_TRUE(WriteArchive(zip, {{QStringLiteral("notes.txt"), "x"}}, &error))
                << error.toStdString();
        } else {
            QFile f(zip);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("no archive at all");
        }
        d.openPath = zip;
        bool force = true;
        w.OpenQslScript(force);
        ASSERT_EQ(d.notices.size(), 1) << d.notices.join('|').toStdString();
        EXPECT_TRUE(d.notices[0].startsWith(QLatin1String(c.told))) << d.notices[0].toStdString();
        EXPECT_EQ(d.noticeIcons.value(0), c.icon);
    }
}

TEST(QslTemplates, TemplateMailGoesToTheNamedRecipientOrSaysWhyNot)
{
    PrintingDesigner d;
    velorin::testing::SmtpSink sink(d.folder.file(QStringLiteral("mail.txt")));
    ASSERT_GT(sink.port(), 0);
    MailSettings mail = SinkMail(sink);
    QString recipient = QStringLiteral("k1abc@example.net");
    d.dialogs.on.askRecipient = [&recipient](const QString &) { return recipient; };
    d.mailThrough(mail);
    d.g.QSLTemplatesMail = QStringLiteral("templates@example.org");
    Form28 &w = d.openPrinting();
    SavedTemplate(d, w);
    w.DesignerToolClick(QStringLiteral("puEmailTemplate"));
    const QString zip = d.folder.file(QStringLiteral("shared.zip"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(zip); }, 20000))
        << d.notices.join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.data().contains("k1abc@example.net"); }, 20000))
        << d.notices.join('|').toStdString();
    const QByteArray sent = sink.data();
    EXPECT_TRUE(sent.contains("QSL Card Template from W1AW"));
    // The attachment: the template archive with the template and its picture.
    EXPECT_EQ(ArchiveEntries(MailedArchive(sent, "shared.zip")),
              (QStringList{"shared.qtt", "logo.png"}));
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
    ASSERT_TRUE(TemplateMailJobEnded(w));

    // A server that refuses: the operator reads why, the trace keeps it, the
    // design stays.
    mail.port = 1;
    const QStringList before = d.names();
    const velorin::testing::TraceCapture trace;
    w.DesignerToolClick(QStringLiteral("puSubmitTemplate"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.notices.isEmpty(); }, 20000));
    EXPECT_TRUE(d.notices[0].startsWith(QStringLiteral("Mail error: ")))
        << d.notices[0].toStdString();
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Mail error:") + d.notices[0].mid(12)))
        << trace.lines().join('|').toStdString();
    EXPECT_EQ(d.names(), before);
}

// Template mails are counted, none goes out.
void CountMails(PrintingDesigner &d, int &mails)
{
    d.dialogs.on.sendMail = [&mails](const MailSettings &, const QString &, const QString &,
                                     const QString &, const QString &) {
        ++mails;
        return QStringLiteral("ok");
    };
}

// A template passed on without a usable recipient goes nowhere and says so,
// also when the operator cancels the question; its archive is not kept.
TEST(QslTemplates, NoRecipientSendsNothingAndSaysSo)
{
    PrintingDesigner d;
    int mails = 0;
    CountMails(d, mails);
    QString answer;
    d.dialogs.on.askRecipient = [&answer](const QString &) { return answer; };
    Form28 &w = d.openPrinting();
    SavedTemplate(d, w);
    for (const QString &typed : {QString(), QStringLiteral("k1abc.example.net")}) {
        d.notices.clear();
        d.noticeIcons.clear();
        answer = typed;
        w.DesignerToolClick(QStringLiteral("puEmailTemplate"));
        EXPECT_EQ(d.notices, QStringList{QStringLiteral("Email address not found.")})
            << typed.toStdString();
        EXPECT_EQ(d.noticeIcons, QList<int>{int(QMessageBox::NoIcon)});
        EXPECT_FALSE(QFile::exists(d.folder.file(QStringLiteral("shared.zip"))));
    }
    EXPECT_EQ(mails, 0);
}

// Sharing a design never saved asks for a file first; a save that does not
// happen stops the share, and a save that fails says why.
TEST(QslTemplates, SharingAnUnsavedDesignStopsWhenItCannotBeSaved)
{
    PrintingDesigner d;
    int mails = 0;
    CountMails(d, mails);
    d.g.QSLTemplatesMail = QStringLiteral("templates@example.org");
    Form28 &w = d.openPrinting();
    // A file where the template's folder would go: nothing is written there.
    d.folder.writeFile(QStringLiteral("blocked"), "a file, not a folder");
    const QString blocked = d.folder.file(QStringLiteral("blocked/card.qtt"));
    const QString saveFirst = QStringLiteral("The QSL Template must be saved first.");
    const struct
    {
        QString chosen;
        QStringList told;
    } cases[] = {
        {QString(), {saveFirst}},
        {blocked, {QStringLiteral("The QSL design could not be written to ") + blocked, saveFirst}},
    };
    for (const auto &c : cases) {
        d.notices.clear();
        d.saveTitles.clear();
        d.savePath = c.chosen;
        ASSERT_NO_FATAL_FAILURE(ChooseOnCanvasPopup(d, QStringLiteral("puSubmitTemplate")));
        EXPECT_EQ(d.saveTitles, QStringList{QStringLiteral("Save QSL Design Template")});
        ASSERT_EQ(d.notices.size(), c.told.size()) << d.notices.join('|').toStdString();
        for (qsizetype i = 0; i < c.told.size(); ++i)
            EXPECT_TRUE(d.notices[i].startsWith(c.told[i])) << d.notices[i].toStdString();
        EXPECT_TRUE(w.sTemplateFile.isEmpty());
        EXPECT_TRUE(QDir(d.folder.path()).entryList({QStringLiteral("*.zip")}).isEmpty());
    }
    EXPECT_EQ(mails, 0);
}

// A submission whose maker's address holds no "@" asks for the recipient
// with that address filled in, as every mail does; no address sends nothing.
TEST(QslTemplates, ASubmissionWithoutTheMakersAddressAsksForOne)
{
    PrintingDesigner d;
    QStringList sentTo, asked;
    QString typed;
    d.dialogs.on.sendMail = [&sentTo](const MailSettings &, const QString &to, const QString &,
                                      const QString &, const QString &) {
        sentTo << to;
        return QStringLiteral("ok");
    };
    d.dialogs.on.askRecipient = [&asked, &typed](const QString &preset) {
        asked << preset;
        return typed;
    };
    Form28 &w = d.openPrinting();
    SavedTemplate(d, w);
    const QString zip = d.folder.file(QStringLiteral("shared.zip"));
    const struct
    {
        const char *maker;
        const char *typed;
        QStringList asked;
        QStringList told;
        QStringList sent;
    } cases[] = {
        {"templates@example.org", "", {}, {}, {"templates@example.org"}},
        {"", "k1abc@example.net", {""}, {}, {"k1abc@example.net"}},
        {"templates", "templates", {"templates"}, {"Email address not found."}, {}},
        // Cancel gets the same answer, as every mail prompt gives it.
        {"templates", "", {"templates"}, {"Email address not found."}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.maker);
        d.g.QSLTemplatesMail = QLatin1String(c.maker);
        typed = QLatin1String(c.typed);
        asked.clear();
        d.notices.clear();
        sentTo.clear();
        ASSERT_NO_FATAL_FAILURE(ChooseOnCanvasPopup(d, QStringLiteral("puSubmitTemplate")));
        // The archive goes once its mail is out or nothing is sent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(zip); }, 20000));
        ASSERT_TRUE(TemplateMailJobEnded(w));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(d.notices, c.told);
        EXPECT_EQ(sentTo, c.sent);
    }
}

// A submission carries a picture of the finished card beside the template;
// a picture already there is replaced only after Yes.
TEST(QslTemplates, ASubmissionCarriesAPictureOfTheFinishedCard)
{
    PrintingDesigner d;
    velorin::testing::SmtpSink sink(d.folder.file(QStringLiteral("mail.txt")));
    ASSERT_GT(sink.port(), 0);
    MailSettings mail = SinkMail(sink);
    d.mailThrough(mail);
    d.g.QSLTemplatesMail = QStringLiteral("templates@example.org");
    Form28 &w = d.openPrinting();
    SavedTemplate(d, w);
    const QString sample = d.folder.file(QStringLiteral("qsl/shared_sample.jpg"));
    struct Case
    {
        bool existing;
        QMessageBox::StandardButton answer;
        bool replaced;
    } cases[] = {{false, QMessageBox::Yes, true},
                 {true, QMessageBox::No, false},
                 {true, QMessageBox::Yes, true}};
    int mails = 0;
    for (const Case &c : cases) {
        QFile::remove(sample);
        if (c.existing)
            d.folder.writeFile(QStringLiteral("qsl/shared_sample.jpg"), "an older sample");
        d.questions.clear();
        d.answer = c.answer;
        w.DesignerToolClick(QStringLiteral("puSubmitTemplate"));
        ++mails;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sink.data().count("QSL Card Template from W1AW") == mails; }, 20000))
            << d.notices.join('|').toStdString();
        const QString zip = d.folder.file(QStringLiteral("shared.zip"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(zip); }, 20000));
        // The sink holds the mail before the sending job has ended; the next
        // submission would be refused while it runs.
        ASSERT_TRUE(TemplateMailJobEnded(w));
        EXPECT_EQ(d.questions, c.existing
                                   ? QStringList{"shared_sample.jpg already exists.  Choose Yes to "
                                                 "replace old file."}
                                   : QStringList{})
            << c.existing;
        QByteArray sent = sink.data();
        sent = sent.mid(sent.lastIndexOf("QSL Card Template from W1AW"));
        QMap<QString, QByteArray> contents;
        EXPECT_EQ(ArchiveEntries(MailedArchive(sent, "shared.zip"), &contents),
                  (QStringList{"shared.qtt", "shared_sample.jpg", "logo.png"}));
        const QImage picture = QImage::fromData(contents.value("shared_sample.jpg"), "JPG");
        EXPECT_EQ(!picture.isNull(), c.replaced) << c.existing;
        if (c.replaced) {
            EXPECT_EQ(picture.size(), w.Pic1->RenderImage().size());
        }
    }
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
}

TEST(QslTemplates, AGridFormatChosenElsewhereRebuildsOrAddsTheBox)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    ASSERT_GT(d.pic().ObjectIndex(QStringLiteral("report")), 0);
    w.bDesignChanged = false;
    d.g.Reports.setReportGridFormat(w.iReportGrid == 1 ? 2 : 1);
    d.g.Tables->tellReportSettingsSaved(d.g.Reports);
    ASSERT_EQ(w.iReportGrid, d.g.Reports.ReportGridFormat());
    EXPECT_TRUE(w.bDesignChanged);
    EXPECT_TRUE(d.ticked().contains(ReportEntry));

    // A card without a box gets one, ticked in the field list.
    d.tick(ReportEntry, false);
    ASSERT_EQ(d.pic().ObjectIndex(QStringLiteral("report")), 0);
    ASSERT_FALSE(d.ticked().contains(ReportEntry));
    w.bDesignChanged = false;
    d.g.Reports.setReportGridFormat(w.iReportGrid == 1 ? 2 : 1);
    d.g.Tables->tellReportSettingsSaved(d.g.Reports);
    ASSERT_EQ(w.iReportGrid, d.g.Reports.ReportGridFormat());
    EXPECT_GT(d.pic().ObjectIndex(QStringLiteral("report")), 0);
    EXPECT_TRUE(d.ticked().contains(ReportEntry));
    EXPECT_TRUE(w.bDesignChanged);

    // The same format saved again leaves the card alone.
    d.tick(ReportEntry, false);
    w.bDesignChanged = false;
    d.g.Tables->tellReportSettingsSaved(d.g.Reports);
    EXPECT_EQ(d.pic().ObjectIndex(QStringLiteral("report")), 0);
    EXPECT_FALSE(w.bDesignChanged);
}

TEST(QslTemplates, OpeningRefreshesTheStationAndFitsTheCallSign)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    d.savePath = d.folder.file(QStringLiteral("qsl/station.qtt"));
    w.SaveQslScript();
    const int call = d.pic().ObjectIndex(QStringLiteral("Call"));
    ASSERT_GT(call, 0);
    const double size = LeadingNumber(d.pic().GetObjectAttribString("Call", "FontSize"));

    PrintingDesigner other;
    other.g.MyCall = QStringLiteral("W1AWAWAW"); // twice as long
    other.g.MyName = QStringLiteral("Another Name");
    other.g.MyAddress2.clear();
    other.openPath = d.savePath;
    Form28 &o = other.openPrinting();
    bool force = true;
    o.OpenQslScript(force);
    EXPECT_EQ(other.pic().ObjectText(other.pic().ObjectIndex("Name")),
              QStringLiteral("Another Name"));
    // A station field whose setting is empty stays in the design, blank.
    ASSERT_GT(other.pic().ObjectIndex(QStringLiteral("Adr2")), 0);
    EXPECT_EQ(other.pic().ObjectText(other.pic().ObjectIndex("Adr2")), QString());
    EXPECT_TRUE(other.ticked().contains(3));
    EXPECT_EQ(other.pic().ObjectText(other.pic().ObjectIndex("Call")), QStringLiteral("W1AWAWAW"));
    const double fitted = LeadingNumber(other.pic().GetObjectAttribString("Call", "FontSize"));
    EXPECT_LT(fitted, size * 0.7);
    EXPECT_GT(fitted, size * 0.3);

    // Through the All files filter the stored station texts stay.
    PrintingDesigner kept;
    kept.g.MyName = QStringLiteral("Another Name");
    kept.openPath = d.savePath;
    kept.openFilter = 3;
    Form28 &k = kept.openPrinting();
    force = true;
    k.OpenQslScript(force);
    EXPECT_EQ(kept.pic().ObjectText(kept.pic().ObjectIndex("Name")), d.g.MyName);
}

// An opened template's rig and power fields show their placeholders for
// the station's radio, whatever the file held (its maker's rig, a contact
// last printed), and are blank without one; the manager field shows its
// placeholder. The All files filter keeps the stored texts.
TEST(QslTemplates, AnOpenedTemplatesRigFieldsFollowTheRadio)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    for (const int entry : {12, 13, 20, 21}) // Rig, Power, QSL Mgr, Rig/Pwr+
        w.AddFieldObject(entry);
    // The texts a design can hold when it is saved.
    for (const auto &[name, held] :
         {std::pair{"RigPwr", "Rig: IC-7300 100w"}, std::pair{"Rig", "Rig: IC-7300"},
          std::pair{"Pwr", "Power: 100 W"}, std::pair{"Mgr", "via W1XYZ"}})
        d.pic().SetObjectText(QLatin1String(name), QLatin1String(held));
    d.savePath = d.folder.file(QStringLiteral("qsl/rig.qtt"));
    w.SaveQslScript();
    const QByteArray text = d.folder.readFile(QStringLiteral("qsl/rig.qtt"));
    ASSERT_TRUE(text.contains("Rig: IC-7300 100w") && text.contains("via W1XYZ"))
        << text.toStdString();

    struct Case
    {
        const char *model, *power;
        int filter;
        const char *rig, *rigPower, *watts, *manager;
    } cases[] = {
        {"TS-2000", "100", 1, "Rig: Rig goes here", "Rig: Rig goes here", "Power: Power goes here",
         "QSL Manager"},
        {"none", "", 1, "", "", "", "QSL Manager"},
        {"", "100", 1, "", "", "Power: Power goes here", "QSL Manager"},
        {"TS-2000", "100", 3, "Rig: IC-7300", "Rig: IC-7300 100w", "Power: 100 W", "via W1XYZ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.filter));
        PrintingDesigner e;
        WritableRig(e.g).sRigModel = QLatin1String(c.model);
        WritableRig(e.g).sRigPower = QLatin1String(c.power);
        e.openPath = d.savePath;
        e.openFilter = c.filter;
        Form28 &o = e.openPrinting();
        bool force = true;
        o.OpenQslScript(force);
        const auto shown = [&e](const char *name) {
            const int at = e.pic().ObjectIndex(QLatin1String(name));
            EXPECT_GT(at, 0) << name;
            return e.pic().ObjectText(at);
        };
        EXPECT_EQ(shown("Rig"), QLatin1String(c.rig));
        EXPECT_EQ(shown("RigPwr"), QLatin1String(c.rigPower));
        EXPECT_EQ(shown("Pwr"), QLatin1String(c.watts));
        EXPECT_EQ(shown("Mgr"), QLatin1String(c.manager));
    }
}

// A design saved under a new name and opened again keeps the station's
// fields even while their settings are empty, and the call keeps its size.
TEST(QslTemplates, SaveAsAndOpenKeepTheFieldsOfEmptyStationSettings)
{
    PrintingDesigner d;
    d.g.MyCall = QStringLiteral("OK1ABC");
    d.g.MyName.clear();
    d.g.MyAddress1.clear();
    d.g.MyAddress2.clear();
    d.g.MyCity.clear();
    d.g.MyState.clear();
    d.g.MyZip.clear();
    d.g.MyCountry.clear();
    Form28 &w = d.openPrinting();
    d.tick(7, true); // Country, beside the new design's Name, addresses and City ST Zip
    const QStringList fields{"Name", "Adr1", "Adr2", "Csz", "Country"};
    const auto present = [&d](const QStringList &names) {
        QStringList out;
        for (const QString &n : names)
            if (d.pic().ObjectIndex(n) > 0)
                out << n;
        return out;
    };
    ASSERT_EQ(present(fields), fields);
    const QString size = d.pic().GetObjectAttribString("Call", "FontSize");
    d.savePath = d.folder.file(QStringLiteral("QSL/test2.qtt"));
    d.answer = QMessageBox::Yes; // the file of the save before is replaced
    for (int save = 0; save < 3; ++save) {
        w.SaveAsQslScript();
        EXPECT_EQ(present(fields), fields) << save;
        for (const int entry : {1, 2, 3, 4, 7})
            EXPECT_TRUE(d.ticked().contains(entry)) << save << " entry " << entry;
        EXPECT_EQ(d.pic().GetObjectAttribString("Call", "FontSize"), size) << save;
    }
    const QByteArray file = d.folder.readFile(QStringLiteral("QSL/test2.qtt"));
    for (const QString &n : fields)
        EXPECT_TRUE(file.contains(("\"" + n + "\"").toUtf8())) << n.toStdString();

    PrintingDesigner other;
    other.g.MyCall = QStringLiteral("OK1ABC");
    other.g.MyAddress1 = QStringLiteral("Na Hrazi 12"); // filled in since
    other.g.MyAddress2.clear();
    other.openPath = d.savePath;
    Form28 &o = other.openPrinting();
    bool force = true;
    o.OpenQslScript(force);
    const auto &po = other.pic();
    EXPECT_GT(po.ObjectIndex(QStringLiteral("Country")), 0);
    EXPECT_EQ(po.ObjectText(po.ObjectIndex("Adr1")), QStringLiteral("Na Hrazi 12"));
    EXPECT_EQ(po.ObjectText(po.ObjectIndex("Adr2")), QString());
}

// A zip code alone is a line of the card: the new design shows it, and Save
// As and Open keep showing what the file holds.
TEST(QslTemplates, AZipCodeAloneKeepsItsLineThroughSaveAsAndOpen)
{
    PrintingDesigner d;
    d.g.MyCall = QStringLiteral("K1ABC");
    d.g.MyCity.clear();
    d.g.MyState.clear();
    d.g.MyZip = QStringLiteral("06111");
    Form28 &w = d.openPrinting();
    const auto csz = [&d] {
        const int i = d.pic().ObjectIndex(QStringLiteral("Csz"));
        return i > 0 ? d.pic().ObjectText(i) : QStringLiteral("<none>");
    };
    const QString shown = csz();
    ASSERT_TRUE(shown.contains(QStringLiteral("06111"))) << shown.toStdString();
    d.savePath = d.folder.file(QStringLiteral("QSL/zip.qtt"));
    w.SaveAsQslScript();
    EXPECT_EQ(csz(), shown);
    EXPECT_TRUE(d.ticked().contains(4));
    EXPECT_TRUE(d.folder.readFile(QStringLiteral("QSL/zip.qtt")).contains("06111"));

    PrintingDesigner other;
    other.g.MyCity.clear();
    other.g.MyState.clear();
    other.g.MyZip = QStringLiteral("06111");
    other.openPath = d.savePath;
    Form28 &o = other.openPrinting();
    bool force = true;
    o.OpenQslScript(force);
    const int i = other.pic().ObjectIndex(QStringLiteral("Csz"));
    ASSERT_GT(i, 0);
    EXPECT_EQ(other.pic().ObjectText(i), shown);
    EXPECT_TRUE(other.ticked().contains(4));
    // With no city, state or zip at all the line stays in the design, blank.
    other.g.MyZip.clear();
    o.OpenQslScript(force);
    EXPECT_EQ(other.pic().ObjectText(other.pic().ObjectIndex("Csz")), QString());
}

// Save As writes the template and reads it back under the busy pointer.
TEST(QslTemplates, SaveAsWritesUnderTheBusyPointer)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    d.savePath = d.folder.file(QStringLiteral("QSL/busy.qtt"));
    const velorin::designers::testing::BusyAtTitleChange busy;
    w.SaveAsQslScript();
    ASSERT_EQ(w.sTemplateFile, d.savePath);
    EXPECT_TRUE(busy.allBusy());
    EXPECT_FALSE(QApplication::overrideCursor());
}

// The designer's file dialogs start in the data folder's QSL folder.
TEST(QslTemplates, TheDialogsStartInTheQslFolder)
{
    PrintingDesigner d;
    QDir().mkpath(d.folder.file(QStringLiteral("QSL")));
    Form28 &w = d.openPrinting();
    w.SaveAsQslScript();
    bool force = true;
    w.OpenQslScript(force);
    EXPECT_EQ(d.dialogFolders, (QStringList{d.folder.file(QStringLiteral("QSL")),
                                            d.folder.file(QStringLiteral("QSL"))}));
}

TEST(QslPrinting, TheCardImageCarriesTheArrlEmblemAndTheBox)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.AddArrlObject();
    const int arrl = d.pic().ObjectIndex(QStringLiteral("ARRL"));
    ASSERT_GT(arrl, 0);
    w.printing().DoPrintPreview(w);
    const QImage card(d.folder.file(QStringLiteral("temp.bmp")));
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(card.width(), int(w.cardPixelsWide()) * 2);
    // The diamond's black near its middle, at twice the design's size.
    const QPoint middle(2 * (d.pic().ObjectLeft(arrl) + d.pic().ObjectWidth(arrl) / 2) + 6,
                        2 * (d.pic().ObjectTop(arrl) + d.pic().ObjectHeight(arrl) / 2) + 6);
    // Black and yellow inside the emblem's box.
    int black = 0, yellow = 0;
    for (int x = 2 * d.pic().ObjectLeft(arrl);
         x < 2 * (d.pic().ObjectLeft(arrl) + d.pic().ObjectWidth(arrl)); ++x)
        for (int y = 2 * d.pic().ObjectTop(arrl);
             y < 2 * (d.pic().ObjectTop(arrl) + d.pic().ObjectHeight(arrl)); ++y) {
            const QColor c(card.pixel(x, y));
            black += c.lightness() < 40;
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 60;
        }
    EXPECT_GT(black, 1000);
    EXPECT_GT(yellow, 100);
    Q_UNUSED(middle);
}

TEST(QslTemplates, SaveAsWritesTemplatesPicturesAndCardFiles)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    QDir().mkpath(d.folder.file(QStringLiteral("qsl")));
    // A template under a new name: written with placeholders and reloaded.
    d.savePath = d.folder.file(QStringLiteral("qsl/copy"));
    d.saveRow = 1;
    w.AddFieldObject(12); // Rig
    d.pic().SetObjectText(QStringLiteral("Rig"), QStringLiteral("my own text"));
    w.SaveAsQslScript();
    const QString copy = d.folder.file(QStringLiteral("qsl/copy.qtt"));
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QSL Card Designer (Template copy.qtt)"));
    EXPECT_EQ(d.pic().ObjectText(d.pic().ObjectIndex("Rig")), QStringLiteral("Rig: Rig goes here"));
    // A picture of the card.
    d.savePath = d.folder.file(QStringLiteral("qsl/card"));
    d.saveRow = 2;
    w.SaveAsQslScript();
    EXPECT_FALSE(QImage(d.folder.file(QStringLiteral("qsl/card.bmp"))).isNull());
    EXPECT_EQ(w.sTemplateFile, copy);
    // An existing file is replaced only after Yes.
    d.answer = QMessageBox::No;
    const QDateTime before =
        QFileInfo(d.folder.file(QStringLiteral("qsl/card.bmp"))).lastModified();
    w.SaveAsQslScript();
    EXPECT_EQ(d.questions.last(),
              QStringLiteral("card.bmp already exists.  Choose Yes to replace old file."));
    EXPECT_EQ(QFileInfo(d.folder.file(QStringLiteral("qsl/card.bmp"))).lastModified(), before);

    // From the preview: a card file with the contact shown.
    w.printing().DoPrintPreview(w);
    d.savePath = d.folder.file(QStringLiteral("qsl/aa1"));
    d.saveRow = 1;
    w.SaveAsQslScript();
    QFile card(d.folder.file(QStringLiteral("qsl/aa1.qcd")));
    ASSERT_TRUE(card.open(QIODevice::ReadOnly));
    const QByteArray text = card.readAll();
    EXPECT_TRUE(text.contains("AA1|01-Jan-2024|1200|20M|SSB|59|")) << text.constData();
    EXPECT_EQ(w.sTemplateFile, card.fileName());
}

// A card picture saved from the preview shows the contact's own texts in its
// field objects, and the design keeps its placeholders afterwards.
// The preview of a design with the rig's field, for contacts with the rig IC-7300.
Form28 &PreviewWithRigField(PrintingDesigner &d)
{
    EXPECT_TRUE(d.changeLog(QStringLiteral("UPDATE MainLog SET Transmitter = 'IC-7300'")));
    Form28 &w = d.openPrinting();
    QDir().mkpath(d.folder.file(QStringLiteral("qsl")));
    w.AddFieldObject(12); // Rig
    w.printing().DoPrintPreview(w);
    return w;
}

TEST(QslTemplates, ACardPictureFromThePreviewShowsTheContactsFieldTexts)
{
    PrintingDesigner d;
    Form28 &w = PreviewWithRigField(d);
    d.savePath = d.folder.file(QStringLiteral("qsl/pic"));
    d.saveRow = 3;
    w.SaveAsQslScript();
    const QImage saved(d.folder.file(QStringLiteral("qsl/pic.bmp")));
    ASSERT_FALSE(saved.isNull()) << d.notices.join('|').toStdString();
    const int rig = d.pic().ObjectIndex(QStringLiteral("Rig"));
    EXPECT_EQ(d.pic().ObjectText(rig), QStringLiteral("Rig: Rig goes here"));
    // Where the rig's field stands, the card shows the contact's rig.
    const QRect field(d.pic().ObjectLeft(rig), d.pic().ObjectTop(rig), d.pic().ObjectWidth(rig),
                      d.pic().ObjectHeight(rig));
    d.pic().SetObjectText(QStringLiteral("Rig"), QStringLiteral("Rig: IC-7300"));
    w.bFillReport = true;
    d.pic().Redraw();
    const QImage expected = d.pic().RenderImage();
    w.bFillReport = false;
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32).copy(field),
              expected.convertToFormat(QImage::Format_RGB32).copy(field));
}

// A field taken off the design keeps the text last composed for it: put
// back, the card file still shows the contact's rig.
TEST(QslTemplates, AFieldPutBackKeepsTheTextComposedBeforeItWasTakenOff)
{
    PrintingDesigner d;
    Form28 &w = PreviewWithRigField(d);
    d.pic().SelectObject(QStringLiteral("Rig"));
    w.DeleteSelection();
    ASSERT_EQ(d.pic().ObjectIndex(QStringLiteral("Rig")), 0);
    w.printing().DoPrintPreview(w);
    w.AddFieldObject(12);
    d.savePath = d.folder.file(QStringLiteral("qsl/card.qcd"));
    d.saveRow = 1;
    w.SaveAsQslScript();
    QFile card(d.savePath);
    ASSERT_TRUE(card.open(QIODevice::ReadOnly)) << d.notices.join('|').toStdString();
    EXPECT_TRUE(card.readAll().contains("Rig: IC-7300"));
}

// The report box filled from the contact shown marks a contact without a
// call "unk", as its other unknown cells; the card file keeps "unknown".
TEST(QslTemplates, TheFilledReportBoxShowsAMissingCallAsUnk)
{
    PrintingDesigner d;
    ASSERT_TRUE(d.changeLog(QStringLiteral("UPDATE MainLog SET call = NULL")));
    Form28 &w = d.openPreview();
    w.iReportGrid = 1;
    d.savePath = d.folder.file(QStringLiteral("qsl/nocall"));
    d.saveRow = 1;
    w.SaveAsQslScript();
    QFile file(d.folder.file(QStringLiteral("qsl/nocall.qcd")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString cardText = QString::fromUtf8(file.readAll());
    const qsizetype at = cardText.indexOf(QStringLiteral("unknown|"));
    ASSERT_GE(at, 0) << cardText.toStdString();
    const QString values = cardText.mid(at).section(QLatin1Char('|'), 1, 5);
    const int report = d.pic().ObjectIndex(QStringLiteral("report"));
    ASSERT_GT(report, 0);
    const QRect box(d.pic().ObjectLeft(report), d.pic().ObjectTop(report),
                    d.pic().ObjectWidth(report), d.pic().ObjectHeight(report));
    // As a card picture is made: the values of the contact shown, once.
    w.bFillReport = true;
    d.pic().Redraw();
    const QImage filled = d.pic().RenderImage().convertToFormat(QImage::Format_RGB32).copy(box);
    EXPECT_FALSE(w.bFillReport);
    const QString before = d.pic().ObjectText(report);
    d.pic().SetObjectText(QStringLiteral("report"), QStringLiteral("unk|") + values);
    d.pic().Redraw();
    const QImage expected = d.pic().RenderImage().convertToFormat(QImage::Format_RGB32).copy(box);
    d.pic().SetObjectText(QStringLiteral("report"), before);
    EXPECT_EQ(filled, expected);
}

// A column edge with a fraction puts the box's texts on the nearest pixel,
// not the one left of it.
TEST(QslTemplates, TheReportBoxCentresItsTextsOnTheNearestPixel)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.AddReportObject();
    canvas::Pic &pic = d.pic();
    const QString report = QStringLiteral("report");
    const QRect box(70, 200, 201, 100); // column edges at 120.25, 170.5, 195.625 ...
    pic.SetObjectLeft(report, box.left());
    pic.SetObjectTop(report, box.top());
    pic.SizeObject(report, box.width(), box.height());
    w.bRemoveLines = true;
    const QStringList values{"K1ABC", "05-Mar-2009", "1432", "20M", "SSB", "59"};
    for (const int format : {1, 2}) {
        w.iReportGrid = qint16(format);
        w.bRemoveHeaders = false;
        pic.SetObjectText(report, values.join(QLatin1Char('|')));
        pic.Redraw();
        const QImage drawn = pic.bitmap(QString()).copy(box);
        // The same box without texts, then the texts where the box puts them.
        w.bRemoveHeaders = true;
        pic.SetObjectText(report, QString());
        pic.Redraw();
        const int shift = format == 2 ? 2 * int(RoundEven(0.05 * box.width())) : 0;
        const int firstPart = format == 1 ? 0 : 1;
        const QList<ReportColumn> columns = ReportColumns(format);
        for (int i = 0; i < columns.size(); ++i) {
            const ReportColumn &c = columns[i];
            const auto at = [&](const QString &text) {
                const double edge = box.left() + c.left * box.width();
                return int(RoundEven(
                    edge + RoundEven((c.width * box.width() - pic.GetTextWidth(text)) / 2)));
            };
            pic.DrawText(at(c.title), box.top() + 3 + shift, c.title);
            const QString &value = values[firstPart + i];
            pic.setFontBold(true);
            pic.DrawText(at(value), box.top() + int(RoundEven(0.55 * box.height())) + shift, value);
            pic.setFontBold(false);
        }
        EXPECT_EQ(drawn, pic.bitmap(QString()).copy(box)) << "format " << format;
    }
}

// A pen width with a fraction in a template draws the report box's rule and
// a line at the nearest whole width.
TEST(QslTemplates, FractionalPenWidthsDrawAtTheNearestWidth)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.AddReportObject();
    w.iReportGrid = 1;
    w.bRemoveLines = false;
    canvas::Pic &pic = d.pic();
    const QString report = QStringLiteral("report");
    pic.SetObjectLeft(report, 70);
    pic.SetObjectTop(report, 200);
    pic.SizeObject(report, 200, 100); // the rule under the titles at y 210
    pic.AddObject(QStringLiteral("linn1"), 7, 300, 60, 40, 0, QString(), QString());
    // Black rows across the rule beside a column line, and across the line.
    const auto rows = [&pic](int x, int from, int to) {
        const QImage surface = pic.bitmap(QString());
        int n = 0;
        for (int y = from; y <= to; ++y)
            n += surface.pixelColor(x, y) == QColor(Qt::black);
        return n;
    };
    for (const auto &[width, drawn] : {std::pair{"2.6", 3}, std::pair{"3.5", 4}}) {
        const QString pen = QStringLiteral("PenWidth=") + QLatin1String(width);
        pic.SetObjectAttributes(report,
                                pen + QStringLiteral(";FillColor=RGB(255,255,255);FillStyle=1;"
                                                     "ForeColor=RGB(0,0,0)"),
                                0);
        pic.SetObjectAttributes(QStringLiteral("linn1"),
                                pen + QStringLiteral(";ForeColor=RGB(0,0,0)"), 0);
        pic.Redraw();
        EXPECT_EQ(rows(123, 204, 216), drawn) << "report " << width;
        EXPECT_EQ(rows(320, 54, 66), drawn) << "line " << width;
    }
}

// A report object lacking one of its four attributes (a template written
// without it) leaves the canvas's own setting of it as it was; one that has
// it takes it, a colour text without numbers as black.
TEST(QslTemplates, TheReportBoxSkipsTheAttributesItsObjectLacks)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.AddReportObject();
    w.iReportGrid = 1;
    w.bRemoveLines = true; // the grid pen would replace the object's
    canvas::Pic &pic = d.pic();
    const QString report = QStringLiteral("report");
    const int red = 0x0000FF, blue = 0xFF0000, green = 0x00FF00;
    const struct
    {
        const char *attributes;
        int penWidth, fillStyle, fillColour, foreColour;
    } cases[] = {
        {"PenWidth=3;FillColor=RGB(0,255,0);FillStyle=0;ForeColor=RGB(255,0,0)", 3, 0, green, red},
        {"PenWidth=3", 3, 1, blue, green},
        {"FillStyle=0;ForeColor=RGB(255,0,0)", 5, 0, blue, red},
        {"FillColor=white;ForeColor=", 5, 1, 0, 0},
        {"", 5, 1, blue, green},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attributes);
        pic.SetObjectAttributes(report, QLatin1String(c.attributes), 0);
        pic.setPenWidth(5);
        pic.setFillStyle(1);
        pic.setFillColor(blue);
        pic.setForeColor(green);
        pic.Redraw();
        EXPECT_EQ(pic.PenWidth(), c.penWidth);
        EXPECT_EQ(pic.FillStyle(), c.fillStyle);
        EXPECT_EQ(pic.FillColor(), c.fillColour);
        EXPECT_EQ(pic.ForeColor(), c.foreColour);
    }
}

TEST(QslTemplates, NewKeepsTheDesignWhenItsSaveDidNotHappen)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.AddArrlObject();
    w.bDesignChanged = true;
    const QStringList before = d.names();
    d.answer = QMessageBox::Yes;
    d.savePath.clear(); // the save dialog is cancelled
    w.NewQSLDesign();
    EXPECT_EQ(d.names(), before);
    EXPECT_TRUE(w.bDesignChanged);
    // A save that fails says why and keeps the mark.
    d.folder.writeFile(QStringLiteral("blocker"), "a file where a folder should be");
    d.savePath = d.folder.file(QStringLiteral("blocker/x.qtt"));
    w.NewQSLDesign();
    EXPECT_EQ(d.names(), before);
    EXPECT_TRUE(w.bDesignChanged);
    ASSERT_FALSE(d.notices.isEmpty());
    EXPECT_TRUE(d.notices.last().startsWith(QStringLiteral("The QSL design could not be written")));
    // No: a fresh card, changed until it is saved.
    d.answer = QMessageBox::No;
    w.NewQSLDesign();
    EXPECT_FALSE(d.names().contains(QStringLiteral("ARRL")));
    EXPECT_TRUE(w.bDesignChanged);
}

TEST(QslPrinting, ACancelledJobMarksNothing)
{
    PrintingDesigner d;
    d.dialogs.slices = true;
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
    w.DoPrint();
    auto *progress = w.findChild<QProgressDialog *>();
    ASSERT_TRUE(progress);
    // The operator's Cancel.
    QMetaObject::invokeMethod(progress, "canceled");
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(SentColumn(d.g.Log.path())[0], QStringLiteral("1P"));
    EXPECT_FALSE(QFile::exists(d.printFile));
    // The next job runs to its end and marks.
    w.DoPrint();
    EXPECT_TRUE(WaitForEqual([&] { return SentColumn(d.g.Log.path()).value(0); },
                             QStringLiteral("1Yd"), 10000));
}

// Each card's field texts stand at their objects' places within that card,
// in the objects' sizes: 0.75 of FontSize, 20 points without one.
TEST(QslPrintRun, FieldTextsStandAtTheirPlaceWithinEachCardOfTheSheet)
{
    if (!velorin::testing::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    velorin::testing::TempFolder folder;
    const struct
    {
        const char *name;
        double wide, high;
    } cases[] = {{"landscape", 5.5, 3.5}, {"portrait", 3.5, 5.5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        printing::PrintSurface prt;
        prt.BeginPreview();
        CardRunDesign d = RunDesign();
        d.cardWidthInches = c.wide;
        d.cardHeightInches = c.high;
        d.fields.clear();
        d.fields << CardFieldObject{QStringLiteral("Mgr"), 100, 30, QString()}
                 << CardFieldObject{QStringLiteral("Pwr"), 40, 150, QStringLiteral("FontSize=12;")};
        QList<CardContact> contacts = RunContacts({"K1A", "W2B"});
        contacts[0].qslManager = QStringLiteral("MGRONE");
        contacts[1].qslManager = QStringLiteral("MGRTWO");
        contacts[1].txPower = QStringLiteral("200");
        CardPrintRun run(prt, d, contacts, {});
        ASSERT_TRUE(run.RunAll(PaperOfCode(1), 0, 1));
        const QString pdf = folder.file(QString::fromLatin1(c.name) + ".pdf");
        ASSERT_TRUE(prt.SavePdf(pdf));
        const SheetPlan plan = run.plan();
        const auto find = [&](const char *text) {
            for (const velorin::testing::PdfWord &w : velorin::testing::ReadPdfWords(pdf))
                if (w.page == 1 && w.text == QLatin1String(text))
                    return w.box;
            return QRectF();
        };
        // Each text's top: the card's top and the object's top in twips.
        const struct
        {
            const char *word;
            int cardTop, top;
        } at[] = {{"MGRONE", plan.card1Top, 30},
                  {"MGRTWO", plan.card2Top, 30},
                  {"100", plan.card1Top, 150},
                  {"200", plan.card2Top, 150}};
        for (const auto &a : at) {
            SCOPED_TRACE(a.word);
            const QRectF box = find(a.word);
            ASSERT_FALSE(box.isNull());
            EXPECT_NEAR(box.top(), (a.cardTop + a.top * 15) / 20.0, 6.0);
        }
        EXPECT_NEAR(find("via").left(), (plan.card1Left + 100 * 15) / 20.0, 1.5);
        EXPECT_NEAR(find("Power:").left(), (plan.card1Left + 40 * 15) / 20.0, 1.5);
        // The second card's texts stand where the first card's do, within their card.
        double secondVia = 0, secondPower = 0;
        int vias = 0, powers = 0;
        for (const velorin::testing::PdfWord &w : velorin::testing::ReadPdfWords(pdf)) {
            if (w.page != 1)
                continue;
            if (w.text == QLatin1String("via") && ++vias == 2)
                secondVia = w.box.left();
            if (w.text == QLatin1String("Power:") && ++powers == 2)
                secondPower = w.box.left();
        }
        ASSERT_EQ(vias, 2);
        ASSERT_EQ(powers, 2);
        EXPECT_NEAR(secondVia, (plan.card2Left + 100 * 15) / 20.0, 1.5);
        EXPECT_NEAR(secondPower, (plan.card2Left + 40 * 15) / 20.0, 1.5);
        // 20 points without a FontSize against 9 for FontSize 12.
        const double ratio = find("MGRONE").height() / find("100").height();
        EXPECT_NEAR(ratio, 20.0 / 9.0, 0.3);
    }
}

TEST(QslPrintRun, GridFormatTwoHeadsEachCardWithItsCall)
{
    printing::PrintSurface prt;
    prt.BeginPreview();
    CardRunDesign design = RunDesign();
    design.grid = 2;
    CardPrintRun run(prt, design, RunContacts({"K1A", "K1A", "W2B"}), {});
    ASSERT_TRUE(run.RunAll(PaperOfCode(1), 0, 10));
    EXPECT_EQ(prt.FindText(QStringLiteral("   to radio K1A")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("   to radio W2B")), 1);
    EXPECT_EQ(run.result().reportText.left(4), QStringLiteral("K1A|"));
}

TEST(QslTemplates, UnreadableNumbersGiveTheDefaultCard)
{
    const ReadOptions o = ReadTemplateOptions("'Height:abc\r\n'Width:-3\r\n'Grid:x\r\n"
                                              "'RemoveLines:maybe\r\n'Background:0\r\n"
                                              "'Call font:Times New Roman\r\n");
    EXPECT_EQ(o.height, 0);
    EXPECT_EQ(o.width, 0);
    EXPECT_EQ(o.grid.value_or(-1), 0);
    EXPECT_FALSE(o.removeLines.has_value());
    EXPECT_FALSE(o.background.has_value());
    EXPECT_EQ(o.callFont.value_or(QString()), QStringLiteral("Times New Roman"));
    const ReadOptions ok = ReadTemplateOptions("'Height:5.5\r\n'Width:3.5\r\n'Trim:True\r\n");
    EXPECT_EQ(ok.height, 5.5);
    EXPECT_EQ(ok.width, 3.5);
    EXPECT_TRUE(ok.trim);
    EXPECT_EQ(ForcedExtension(QStringLiteral("/a.b/card"), "qtt"), QStringLiteral("/a.b/card.qtt"));
    EXPECT_EQ(ForcedExtension(QStringLiteral("/x/card.old.bmp"), "jpg"),
              QStringLiteral("/x/card.jpg"));
}

// The type row gives the extension as the program writes and reads it: a
// name typed in capitals becomes a template that reloads like any other.
TEST(QslTemplates, SaveAsGivesTheTemplateItsExtensionInSmallLetters)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    QDir().mkpath(d.folder.file(QStringLiteral("qsl")));
    const struct
    {
        const char *typed, *written;
    } cases[] = {{"qsl/Card.QTT", "qsl/Card.qtt"}, {"qsl/Mine.Qtt.old", "qsl/Mine.qtt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        d.savePath = d.folder.file(QLatin1String(c.typed));
        d.saveRow = 1;
        w.SaveAsQslScript();
        const QString written = d.folder.file(QLatin1String(c.written));
        EXPECT_TRUE(QFile::exists(written));
        EXPECT_FALSE(QFile::exists(d.savePath));
        EXPECT_EQ(w.sTemplateFile, written);
        EXPECT_EQ(w.sQSLScript, written) << "reloaded from the file written";
    }
}

TEST(QslTemplates, AnOrientationChosenElsewhereTurnsTheCard)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    const QStringList before = d.names();
    w.bDesignChanged = false;
    d.g.Reports.setQSLPortrait(true);
    d.g.Tables->tellReportSettingsSaved(d.g.Reports);
    ASSERT_TRUE(w.bDesignPortrait);
    EXPECT_EQ(w.vCardWidth, 3.5);
    EXPECT_EQ(w.vCardHeight, 5.5);
    EXPECT_EQ(d.names(), before);
    EXPECT_TRUE(w.bDesignChanged);
    EXPECT_GT(w.cardPixelsHigh(), w.cardPixelsWide());
}

// With unsaved changes the card turns only after the save question: Yes
// saves the design first, No turns it unsaved, Cancel keeps the card and
// puts the orientation setting back.
TEST(QslTemplates, AnOrientationChosenElsewhereAsksToSaveAChangedCard)
{
    const struct
    {
        QMessageBox::StandardButton answer;
        bool turned, saved;
    } cases[] = {{QMessageBox::Yes, true, true},
                 {QMessageBox::No, true, false},
                 {QMessageBox::Cancel, false, false}};
    for (const auto &c : cases) {
        PrintingDesigner d;
        Form28 &w = d.openPrinting();
        d.savePath = d.folder.file(QStringLiteral("qsl/turned.qtt"));
        QDir().mkpath(d.folder.file(QStringLiteral("qsl")));
        const QStringList before = d.names();
        w.bDesignChanged = true;
        d.questions.clear();
        d.answer = c.answer;
        d.g.Reports.setQSLPortrait(true);
        d.g.Tables->tellReportSettingsSaved(d.g.Reports);
        EXPECT_EQ(d.questions, QStringList{"Save QSL Changes?"}) << int(c.answer);
        EXPECT_EQ(QFile::exists(d.savePath), c.saved) << int(c.answer);
        EXPECT_EQ(w.bDesignPortrait, c.turned) << int(c.answer);
        EXPECT_EQ(d.g.Reports.QSLPortrait(), c.turned) << int(c.answer);
        EXPECT_EQ(w.vCardWidth, c.turned ? 3.5 : 5.5) << int(c.answer);
        EXPECT_EQ(w.cardPixelsHigh() > w.cardPixelsWide(), c.turned) << int(c.answer);
        EXPECT_EQ(d.names(), before) << int(c.answer);
        EXPECT_TRUE(w.bDesignChanged) << int(c.answer);
    }
}

// An orientation saved while the preview is up and the window resized
// meanwhile: Cancel on leaving the preview keeps the card, and its canvas
// is laid out for the card again, not for the orientation refused.
TEST(QslTemplates, ACancelledTurnLaysTheCanvasOutForTheCardItKeeps)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.bDesignChanged = true;
    w.printing().DoPrintPreview(w);
    d.g.Reports.setQSLPortrait(true);
    d.g.Tables->tellReportSettingsSaved(d.g.Reports);
    ASSERT_FALSE(w.bDesignPortrait);
    QWidget *frame = w.window();
    frame->resize(frame->size() + QSize(40, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.cardPixelsHigh() > w.cardPixelsWide(); }, 10000));
    d.questions.clear();
    d.answer = QMessageBox::Cancel;
    w.findChild<QAction *>(QStringLiteral("miClose"))->trigger();
    EXPECT_EQ(d.questions, QStringList{"Save QSL Changes?"});
    EXPECT_FALSE(d.g.Reports.QSLPortrait());
    EXPECT_FALSE(w.bDesignPortrait);
    EXPECT_EQ(w.vCardWidth, 5.5);
    EXPECT_GT(w.cardPixelsWide(), w.cardPixelsHigh());
}

// New, from the main window's File menu, on a portrait card with grid
// format 1: an empty, unnamed portrait card; the stored settings stay.
TEST(QslTemplates, NewStartsAnEmptyCardAndLeavesTheSettingsAlone)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    d.g.Reports.setQSLPortrait(true);
    d.g.Reports.setReportGridFormat(1);
    d.g.Tables->tellReportSettingsSaved(d.g.Reports);
    ASSERT_TRUE(w.bDesignPortrait);
    d.folder.writeFile(QStringLiteral("qsl/old.qtt"), "");
    w.sTemplateFile = d.folder.file(QStringLiteral("qsl/old.qtt"));
    ASSERT_TRUE(w.bDesignChanged);
    d.answer = QMessageBox::No;
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "NewQSLDesign"));
    EXPECT_EQ(d.questions, QStringList{"Save QSL Changes?"});
    EXPECT_TRUE(d.names().isEmpty());
    // Only the switches of how the card prints stay ticked.
    EXPECT_EQ(d.ticked(), QList<int>{TrimGuidesEntry});
    EXPECT_EQ(w.vCardWidth, 3.5);
    EXPECT_EQ(w.vCardHeight, 5.5);
    EXPECT_TRUE(d.g.Reports.QSLPortrait());
    EXPECT_EQ(d.g.Reports.ReportGridFormat(), 1);
    EXPECT_TRUE(w.sTemplateFile.isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QSL Card Designer (Template unnamed)"));
    EXPECT_FALSE(w.ActiveBar1->isBandVisible(QStringLiteral("Fonts")));
    // Changed until saved: the next New asks again.
    EXPECT_TRUE(w.bDesignChanged);
    d.questions.clear();
    w.NewQSLDesign();
    EXPECT_EQ(d.questions, QStringList{"Save QSL Changes?"});
    // Back from the preview the caption names the (empty) file.
    w.printing().DoPrintPreview(w);
    w.findChild<QAction *>(QStringLiteral("miClose"))->trigger();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QSL Card Designer (Template )"));
}

// The contact shown picked in the preview's list is the one the cards start
// from: a press of the middle or right button leaves it.
TEST(QslPrinting, OnlyTheLeftButtonMovesThePreviewListsPick)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    QListWidget *list = PreviewList(w);
    ASSERT_EQ(list->count(), 7);
    const int pickedBefore = list->currentRow();
    const int startBefore = w.lStartRecord;
    const QPoint other = list->visualItemRect(list->item(3)).center();
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(list->viewport(), b, {}, other);
        EXPECT_EQ(list->currentRow(), pickedBefore) << int(b);
        EXPECT_FALSE(list->item(3)->isSelected()) << int(b);
        EXPECT_EQ(w.lStartRecord, startBefore) << int(b);
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, other);
    EXPECT_EQ(list->currentRow(), 3);
    EXPECT_EQ(w.lStartRecord, 3);
}

// The filter chosen in Report Settings counts as soon as the dialog closes.
TEST(QslPrinting, TheFilterOfReportSettingsCountsWhenTheDialogCloses)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_EQ(list->count(), 7);
    // The dialog is modal: what it chose is there when the link returns.
    d.onReportSettings = [&d] {
        d.g.Report.setFilter({}, QStringLiteral("band = ?"), {QStringLiteral("40M")});
    };
    w.findChild<QAction *>(QStringLiteral("miFilter"))->trigger();
    EXPECT_EQ(d.reportSettings, 1);
    EXPECT_EQ(d.g.Report.ReportMode(), 0);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(w.lStartRecord, 0);
    // Switched off: every contact of the log again.
    w.findChild<QAction *>(QStringLiteral("miFilter"))->trigger();
    EXPECT_EQ(list->count(), 7);
}

// A start number beyond the log is brought down to its last contact, and
// stays so for the next reports; within the log it is left as it was.
TEST(QslPrinting, TheFilterSwitchBringsAStartBeyondTheLogDownToItsCount)
{
    const struct
    {
        int first, last;
        int keptFirst, cards;
    } cases[] = {{9, 9, 7, 5}, {2, 5, 2, 3}, {1, 0, 1, 5}};
    for (const auto &c : cases) {
        PrintingDesigner d;
        Form28 &w = d.openPrinting();
        QListWidget *list = PreviewList(w);
        ASSERT_EQ(list->count(), 7);
        d.onReportSettings = [&d, &c] {
            d.g.Report.setFilter({}, QStringLiteral("band = ?"), {QStringLiteral("20M")});
            d.g.Report.setRange(c.first, c.last);
        };
        w.findChild<QAction *>(QStringLiteral("miFilter"))->trigger();
        EXPECT_EQ(list->count(), c.cards) << c.first;
        EXPECT_EQ(d.g.Report.firstQso(), c.keptFirst) << c.first;
        EXPECT_EQ(d.g.Report.lastQso(), c.last) << c.first;
    }
}

// "Use 3 selected QSO's from Advanced Log": the three rows are the cards,
// whatever the report filter's (then greyed) boxes still hold.
TEST(QslPrinting, TheFilterSwitchWithSelectedRowsPrintsThoseRows)
{
    PrintingDesigner d;
    d.selection = {6, 2, 8}; // CC3 and AA1 of Main, BB2 of Other
    d.selections = 3;
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_EQ(list->count(), 7);
    d.onReportSettings = [&d] {
        d.g.Report.setUseSelection(true);
        d.g.Report.setFilter({}, QStringLiteral("qsl_sent = ?"), {QStringLiteral("N")});
    };
    w.findChild<QAction *>(QStringLiteral("miFilter"))->trigger();
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("AA1"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("BB2"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("CC3"));
    EXPECT_TRUE(w.findChild<QAction *>(QStringLiteral("miFilter"))->isChecked());
    // Without a selection the same filter holds: one contact of Main.
    d.selections = 0;
    w.findChild<QAction *>(QStringLiteral("miFilter"))->trigger();
    d.onReportSettings = [&d] { d.g.Report.setUseSelection(false); };
    w.findChild<QAction *>(QStringLiteral("miFilter"))->trigger();
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(d.notices.isEmpty());
}

namespace {

// `count` more contacts whose card is pending, T0 onwards.
void AddPendingCards(PrintingDesigner &d, int count)
{
    DbConnection c(d.g.Log.path());
    QSqlDatabase db = c.db();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO MainLog (call, time_start, log_name, qsl_sent) "
                             "VALUES (?, '2025-01-01T00:00:00Z', 'Main', 'P')"));
    for (int i = 0; i < count; ++i) {
        q.addBindValue(QStringLiteral("T%1").arg(i));
        ASSERT_TRUE(q.exec());
    }
    ASSERT_TRUE(db.commit());
}

} // namespace

TEST(QslPrinting, MoreThan5000CardsAskFirst)
{
    PrintingDesigner d;
    ASSERT_NO_FATAL_FAILURE(AddPendingCards(d, 4994)); // beside the log's own, 5001 cards
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
    d.answer = QMessageBox::Cancel;
    w.DoPrint();
    ASSERT_EQ(d.questions.size(), 1);
    EXPECT_EQ(d.questions[0], QStringLiteral("Velorin has found 5001 cards to be printed.  Only "
                                             "the first 5000 cards will be included (or use "
                                             "'Selection')."));
    EXPECT_FALSE(QFile::exists(d.printFile));
    EXPECT_EQ(SentColumn(d.g.Log.path())[0], QStringLiteral("1P"));
}

// Beyond the first 5000 cards the warning points to Selection: the current
// contact's card prints, whatever its place in the source.
TEST(QslPrinting, SelectionPrintsACurrentContactBeyondTheFirst5000)
{
    PrintingDesigner d;
    ASSERT_NO_FATAL_FAILURE(AddPendingCards(d, 4994)); // beside the log's own, 5001 cards
    Form28 &w = d.openPrinting();
    ASSERT_TRUE(designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
    auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 5001);
    // The last contact in call order, chosen with the End key.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    ASSERT_EQ(list->currentRow(), 5000);
    const qint64 last = list->item(5000)->data(Qt::UserRole).toLongLong();
    d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
    d.answer = QMessageBox::Ok;
    d.range = PrintChoice::Range::Selection;
    ClickPreviewTool(w, "print");
    ASSERT_EQ(d.questions.size(), 1);
    EXPECT_TRUE(QFile::exists(d.printFile));
    DbConnection c(d.g.Log.path());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT id FROM MainLog WHERE qsl_sent = 'Y' AND "
                                      "qsl_sent_date IS NOT NULL")));
    QList<qint64> sent;
    while (q.next())
        sent << q.value(0).toLongLong();
    EXPECT_EQ(sent, QList<qint64>{last});
}

TEST(QslTemplates, PicturesAreFoundBesideTheTemplate)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    QDir().mkpath(d.folder.file(QStringLiteral("shared")));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(d.folder.file(QStringLiteral("shared/beside.png"))));
    d.folder.writeFile(
        QStringLiteral("shared/t.qtt"),
        "'VelorinCanvas 1\r\n1 \"bmp1\" 5 5 20 10 \"D:\\\\x\\\\beside.png\" \"\"\r\n");
    d.openPath = d.folder.file(QStringLiteral("shared/t.qtt"));
    bool force = true;
    w.OpenQslScript(force);
    const int i = d.pic().ObjectIndex(QStringLiteral("bmp1"));
    ASSERT_GT(i, 0);
    EXPECT_EQ(d.pic().ObjectText(i), d.folder.file(QStringLiteral("shared/beside.png")));
}

// The log window asks for the card of several selected contacts: the cards
// are those contacts, of the current log, and the filter switch says so.
TEST(QslPrinting, ACardRequestForSeveralContactsShowsTheSelectionOnTheFilterSwitch)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    auto *allLogs = w.findChild<QAction *>(QStringLiteral("miAllLogs"));
    auto *filter = w.findChild<QAction *>(QStringLiteral("miFilter"));
    auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    allLogs->trigger();
    ASSERT_TRUE(allLogs->isChecked());
    ASSERT_EQ(list->count(), 9);

    d.selections = 2;
    d.selection = {2, 5};
    d.cardRequest = {QStringLiteral("AA1"), 2};
    w.Form_Activate();
    EXPECT_FALSE(allLogs->isChecked());
    EXPECT_TRUE(filter->isChecked());
    EXPECT_TRUE(d.g.Report.useSelection());
    EXPECT_FALSE(d.cardRequest.pending());
    EXPECT_EQ(list->count(), 2);
    // A later activation keeps showing it.
    w.Form_Deactivate();
    w.Form_Activate();
    EXPECT_TRUE(filter->isChecked());

    // The switch turns the selection off again: the whole log.
    filter->trigger();
    EXPECT_FALSE(filter->isChecked());
    EXPECT_FALSE(d.g.Report.useSelection());
    EXPECT_EQ(d.reportSettings, 0);
    EXPECT_EQ(list->count(), 7);
}

TEST(QslPrinting, OpeningOnAnEmptyLogbookSaysSoAndTheDesignerStaysUsable)
{
    for (const bool empty : {false, true}) {
        PrintingDesigner d;
        d.g.DisplayToolTips = true;
        if (empty) {
            QFile::remove(d.g.Log.path());
            QString error;
            ASSERT_TRUE(CreateEmptyLogbook(d.g.Log.path(), &error)) << error.toStdString();
        }
        Form28 &w = d.openPrinting();
        EXPECT_EQ(d.notices.contains(QStringLiteral("No log entries have been found.")), empty)
            << empty;
        EXPECT_GT(w.Pic1->ObjectCount(), 0);
        w.printing().DoPrintPreview(w);
        EXPECT_EQ(d.prt().toolTip(), QStringLiteral("QSL preview"));
    }
}

// The preview's tool bar shows its tools' tips only while tool tips are on;
// off, it shows none, not even a caption.
TEST(QslPrinting, ThePreviewBarShowsTipsOnlyWithToolTipsOn)
{
    for (const bool tips : {true, false}) {
        SCOPED_TRACE(tips ? "tips on" : "tips off");
        PrintingDesigner d;
        d.g.DisplayToolTips = tips;
        Form28 &w = d.openPrinting();
        ASSERT_TRUE(
            designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
        auto *bar = w.findChild<QToolBar *>(QStringLiteral("ActiveBar2"));
        ASSERT_TRUE(bar);
        for (const char *id : {"print", "miFilter", "miClose"}) {
            SCOPED_TRACE(id);
            auto *tool = bar->findChild<QAction *>(QLatin1String(id));
            ASSERT_TRUE(tool);
            QWidget *button = bar->widgetForAction(tool);
            ASSERT_TRUE(button && button->isVisible());
            EXPECT_EQ(velorin::testing::HoverTip(*button), tips ? tool->toolTip() : QString());
        }
    }
}

// The Filter switch with contacts selected in the log window: every one of
// them, also those of other logs; the log's own road keeps to the log.
TEST(QslPrinting, TheFilterSwitchTakesTheWholeSelectionOfTheLogWindow)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    QListWidget *list = FilterOnSelection(d, w, {2, 8, 9});
    EXPECT_TRUE(d.g.Report.useSelection());
    EXPECT_EQ(ListCalls(*list), (QStringList{"AA1", "BB2", "ZZ9"}));
    // All Logs off again: the copied contacts of the current log only.
    auto *allLogs = w.findChild<QAction *>(QStringLiteral("miAllLogs"));
    allLogs->trigger();
    allLogs->trigger();
    EXPECT_EQ(list->count(), 1);
}

// The Filter switch pressed with only other logs' contacts selected in the
// log window: those contacts, with no notice of an empty result on the way.
TEST(QslPrinting, TheFilterSwitchWithOtherLogsSelectedTakesThemWithoutANotice)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    QListWidget *list = PreviewList(w);
    ASSERT_EQ(list->count(), 7);
    d.selections = 2;
    d.selection = {8, 9}; // BB2 and ZZ9 of Other
    auto *bar = w.findChild<QToolBar *>(QStringLiteral("ActiveBar2"));
    auto *filter = w.findChild<QAction *>(QStringLiteral("miFilter"));
    ASSERT_TRUE(bar && filter);
    QWidget *button = bar->widgetForAction(filter);
    ASSERT_TRUE(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
    EXPECT_TRUE(filter->isChecked());
    EXPECT_TRUE(d.g.Report.useSelection());
    EXPECT_EQ(ListCalls(*list), (QStringList{"BB2", "ZZ9"}));
}

// The Filter switch with a selection that cannot be copied (a selected
// contact deleted since): the selection is dropped and the report filter
// gives the cards, with no notice of an empty result.
TEST(QslPrinting, TheFilterSwitchDropsASelectionThatCannotBeCopied)
{
    // One selected contact gone, or all of them.
    for (const QList<qint64> &ids : {QList<qint64>{2, 999}, QList<qint64>{998, 999}}) {
        PrintingDesigner d;
        Form28 &w = d.openPrinting();
        QListWidget *list = FilterOnSelection(d, w, ids);
        EXPECT_FALSE(d.g.Report.useSelection());
        EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
        EXPECT_TRUE(w.findChild<QAction *>(QStringLiteral("miFilter"))->isChecked());
        EXPECT_EQ(ListCalls(*list), (QStringList{"AA1", "AA1", "BB2", "CC3", "CC3", "CC3", "DD4"}));
    }
}

// The layout grid, shown, stays through a template's Save As and its reload.
TEST(QslTemplates, SaveAsKeepsTheLayoutGridShown)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    const auto gridDots = [&w] { return designers::testing::InchGridDots(*w.Pic1); };
    // The grid's inch lines, against the few grey dots of the texts.
    const int plain = gridDots();
    QAction *grid = w.ActiveBar1->tool(QStringLiteral("miGrid"));
    ASSERT_TRUE(grid);
    grid->trigger();
    ASSERT_TRUE(w.ActiveBar1->isChecked(QStringLiteral("miGrid")));
    const int shown = gridDots();
    ASSERT_GT(shown, plain + 100);
    d.savePath = d.folder.file(QStringLiteral("qsl/gridded.qtt"));
    d.saveRow = 1;
    w.SaveAsQslScript();
    ASSERT_EQ(w.sTemplateFile, d.savePath);
    EXPECT_TRUE(w.ActiveBar1->isChecked(QStringLiteral("miGrid")));
    EXPECT_GT(gridDots(), plain + 100);
    // One click hides it again.
    grid->trigger();
    EXPECT_LT(gridDots(), plain + 100);
}

// A contact clicked in the preview's list is the one Report Settings names;
// the filter switch takes the log window's selection under the busy pointer.
TEST(QslPrinting, TheListPicksTheContactAndTheFilterSwitchShowsItWaits)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    QListWidget *list = PreviewList(w);
    ASSERT_EQ(list->count(), 7);
    d.g.Report.pickContact(0);
    for (const int row : {2, 4}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        ASSERT_EQ(list->currentRow(), row);
        EXPECT_EQ(w.StatusBar1->currentMessage(),
                  QStringLiteral("QSO Number %1 in Call order").arg(row + 1));
        EXPECT_EQ(d.g.Report.SelectedQSONumber(), row + 1);
    }

    d.selections = 3;
    d.selection = {2, 8, 9};
    d.selectionPointers.clear();
    w.findChild<QAction *>(QStringLiteral("miFilter"))->trigger();
    ASSERT_TRUE(d.g.Report.useSelection());
    ASSERT_FALSE(d.selectionPointers.isEmpty());
    EXPECT_EQ(d.selectionPointers.count(Qt::WaitCursor), d.selectionPointers.size());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The preview's Save As in Qt's own file dialog opens on the type shown at
// its previous use: the one saved with, and the one picked in a dialog that
// was then cancelled.
TEST(QslTemplates, SaveAsFromThePreviewOpensOnTheTypeChosenLast)
{
    PrintingDesigner d;
    CardPrintingDialogs desktops;
    const auto stub = d.dialogs.on.saveFile;
    d.dialogs.on.saveFile = [&](const QString &title, const QString &folder,
                                const QStringList &filters, const QString &suggested, int *row) {
        return title == QLatin1String("Save QSL As")
                   ? desktops.saveFile(title, folder, filters, suggested, row)
                   : stub(title, folder, filters, suggested, row);
    };
    Form28 &w = d.openPrinting();
    SavedTemplate(d, w);
    w.printing().DoPrintPreview(w);
    QAction *save = w.findChild<QToolBar *>(QStringLiteral("ActiveBar2"))
                        ->findChild<QAction *>(QStringLiteral("save"));
    ASSERT_TRUE(save);
    QStringList opened; // the type each dialog opened on
    QString answer;     // the type to pick, or none
    bool cancel = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        opened << dialog->selectedNameFilter();
        // The type is picked in the dialog's own type box; the name stays
        // the one suggested, the log's.
        if (!answer.isEmpty()) {
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            ASSERT_TRUE(types);
            const int steps = types->findText(answer) - types->currentIndex();
            for (int i = 0; i < std::abs(steps); ++i)
                QTest::keyClick(types, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_EQ(types->currentText(), answer);
        }
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QTest::mouseClick(
            buttons->button(cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Save),
            Qt::LeftButton);
    });
    watch.start(20);
    answer = QStringLiteral("Bitmap Graphics (*.bmp)");
    save->trigger();
    EXPECT_FALSE(QImage(d.folder.file(QStringLiteral("qsl/Main.bmp"))).isNull());
    answer = QStringLiteral("JPG Graphics (*.jpg)");
    cancel = true;
    save->trigger();
    EXPECT_FALSE(QFile::exists(d.folder.file(QStringLiteral("qsl/Main.jpg"))));
    answer.clear();
    save->trigger();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("QSL Card File (*.qcd)"),
                                   QStringLiteral("Bitmap Graphics (*.bmp)"),
                                   QStringLiteral("JPG Graphics (*.jpg)")}));
}

// Save As from the print preview: the archive row packs the template, the
// web page says how it is written.
TEST(QslTemplates, SaveAsFromThePreviewPacksTheTemplateAndWritesTheCardPage)
{
    PrintingDesigner d;
    Form28 &w = PreviewOfASavedTemplate(d);
    d.savePath = d.folder.file(QStringLiteral("out/pack"));
    d.saveRow = 5;
    w.SaveAsQslScript();
    {
        const FileArchive archive(d.folder.file(QStringLiteral("out/pack.zip")));
        ASSERT_TRUE(archive.isOpen()) << d.notices.join('|').toStdString();
        QStringList names;
        for (const auto &e : archive.entries())
            names << e.name;
        EXPECT_EQ(names, (QStringList{"shared.qtt", "logo.png"}));
    }
    d.savePath = d.folder.file(QStringLiteral("out/page"));
    d.saveRow = 2;
    w.SaveAsQslScript();
    QFile page(d.folder.file(QStringLiteral("out/page.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = page.readAll().split('\n');
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[2], "<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\"> \r");
    EXPECT_EQ(lines[3], "<META NAME=\" GENERATOR\" Content=\"Quorvane Velorin 1#\" >\r");
    EXPECT_EQ(lines[4], "<TITLE>Velorin Instant Web Page</TITLE>\r");
    EXPECT_EQ(lines[8], "<img src=\"page.jpg\">\r");
    EXPECT_FALSE(QImage(d.folder.file(QStringLiteral("out/page.jpg"))).isNull());
}

// Every card picture Save As writes, from the design and from the preview,
// and the enlarged card the preview keeps, is the operator's alone and never goes through a link
// planted at its place: the link's target stays unwritten and the operator is told.
TEST(QslTemplates, CardPicturesAreWrittenPrivatelyAndNeverThroughALink)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    SavedTemplate(d, w);
    QDir().mkpath(d.folder.file(QStringLiteral("out")));
    const struct
    {
        bool preview;
        int row;
        const char *chosen;  // the path typed into the dialog
        const char *picture; // the picture Save As writes for it
    } cases[] = {
        {false, 2, "out/design", "out/design.bmp"}, {false, 3, "out/design", "out/design.jpg"},
        {true, 2, "out/page", "out/page.jpg"},      {true, 3, "out/card", "out/card.bmp"},
        {true, 4, "out/card", "out/card.jpg"},
    };
    for (const auto &c : cases) {
        const QString picture = d.folder.file(QLatin1String(c.picture));
        const QString target = d.folder.file(QStringLiteral("out/target"));
        if (c.preview && w.windowTitle().contains(QLatin1String("Designer"))) {
            // The enlarged card the preview keeps in the data folder too.
            const QString scratch = QDir(w.dataFolder()).filePath(QStringLiteral("temp.bmp"));
            QFile::remove(scratch);
            ASSERT_TRUE(QFile::link(target, scratch));
            w.printing().DoPrintPreview(w);
            EXPECT_FALSE(QFile::exists(target)) << "temp.bmp";
            QFile::remove(scratch);
        }
        d.savePath = d.folder.file(QLatin1String(c.chosen));
        d.saveRow = c.row;
        for (const bool linked : {true, false}) {
            QFile::remove(picture);
            QFile::remove(target);
            if (linked)
                ASSERT_TRUE(QFile::link(target, picture));
            d.notices.clear();
            w.SaveAsQslScript();
            if (linked) {
                EXPECT_FALSE(QFile::exists(target)) << c.picture;
                EXPECT_EQ(d.notices.size(), 1) << c.picture;
            } else {
                EXPECT_FALSE(QImage(picture).isNull())
                    << c.picture << d.notices.join('|').toStdString();
                const QFileDevice::Permissions others =
                    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                    QFileDevice::WriteOther;
                EXPECT_FALSE(QFile::permissions(picture) & others) << c.picture;
            }
        }
    }
}

// The card page never writes over a picture beside it: the card takes the
// next free numbered name and the page shows that one.
TEST(QslTemplates, TheCardPageKeepsAPictureOfItsName)
{
    PrintingDesigner d;
    Form28 &w = PreviewOfASavedTemplate(d);
    for (const char *name : {"out/club.jpg", "out/club1.jpg"}) {
        QFile mine(d.folder.file(QLatin1String(name)));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("the operator's own");
    }
    d.savePath = d.folder.file(QStringLiteral("out/club"));
    d.saveRow = 2;
    QAction *save = w.findChild<QToolBar *>(QStringLiteral("ActiveBar2"))
                        ->findChild<QAction *>(QStringLiteral("save"));
    ASSERT_TRUE(save);
    save->trigger();
    for (const char *name : {"out/club.jpg", "out/club1.jpg"}) {
        QFile mine(d.folder.file(QLatin1String(name)));
        ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
        EXPECT_EQ(mine.readAll(), "the operator's own") << name;
    }
    EXPECT_FALSE(QImage(d.folder.file(QStringLiteral("out/club2.jpg"))).isNull());
    QFile page(d.folder.file(QStringLiteral("out/club.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<img src=\"club2.jpg\">\r\n"));
}

// The card page shows the source's first contact, whichever the preview
// shows, and keeps showing that one; a page of the name is replaced without
// a question.
TEST(QslTemplates, TheCardPageShowsTheFirstContactAndReplacesAnOldPage)
{
    PrintingDesigner d;
    Form28 &w = d.openPreview();
    QListWidget *list = PreviewList(w);
    ASSERT_GE(list->count(), 5);
    const auto pick = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        ASSERT_EQ(list->currentRow(), row);
    };
    const auto saveAs = [&](const char *name, int row) {
        d.savePath = d.folder.file(QLatin1String(name));
        d.saveRow = row;
        w.SaveAsQslScript();
    };
    pick(0);
    saveAs("qsl/first", 4);
    pick(4);
    saveAs("qsl/shown", 4);
    const QImage first(d.folder.file(QStringLiteral("qsl/first.jpg")));
    const QImage shown(d.folder.file(QStringLiteral("qsl/shown.jpg")));
    ASSERT_FALSE(first.isNull()) << d.notices.join('|').toStdString();
    ASSERT_NE(first, shown);
    {
        QFile old(d.folder.file(QStringLiteral("qsl/page.htm")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older page");
    }
    // A second name of the old page: the new page is written beside the old
    // one and put in its place, never over it, so a failed write loses nothing.
    const QByteArray kept = QFile::encodeName(d.folder.file(QStringLiteral("qsl/kept.htm")));
    ASSERT_EQ(::link(QFile::encodeName(d.folder.file(QStringLiteral("qsl/page.htm"))).constData(),
                     kept.constData()),
              0);
    d.questions.clear();
    d.answer = QMessageBox::No;
    saveAs("qsl/page", 2);
    EXPECT_TRUE(d.questions.isEmpty()) << d.questions.join('|').toStdString();
    QFile page(d.folder.file(QStringLiteral("qsl/page.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<img src=\"page.jpg\">\r\n"));
    EXPECT_EQ(QImage(d.folder.file(QStringLiteral("qsl/page.jpg"))), first);
    EXPECT_EQ(d.folder.readFile(QStringLiteral("qsl/kept.htm")), "an older page");
    EXPECT_EQ(list->currentRow(), 4);
    saveAs("qsl/again", 4);
    EXPECT_EQ(QImage(d.folder.file(QStringLiteral("qsl/again.jpg"))), shown);
}

namespace velorin::designers::qsl::testing {
namespace {

// A template opened leaves no field highlighted in the list; the highlight
// the operator clicked goes.
TEST(QslTemplates, AnOpenedTemplateHighlightsNoField)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.AddArrlObject();
    d.savePath = d.folder.file(QStringLiteral("qsl/mine"));
    w.bDesignChanged = true;
    w.SaveQslScript();
    const QString file = d.folder.file(QStringLiteral("qsl/mine.qtt"));
    ASSERT_TRUE(QFile::exists(file)) << d.notices.join('|').toStdString();
    // Opened, or stopped at "File not found.": Open leaves no field
    // highlighted.
    const struct
    {
        QString path;
        QStringList notices;
    } cases[] = {
        {file, {}},
        {d.folder.file(QStringLiteral("qsl/gone.qtt")), {QStringLiteral("File not found.")}}};
    for (const auto &c : cases) {
        d.notices.clear();
        w.bDesignChanged = false;
        const QRect entry = w.List1->visualItemRect(w.List1->item(ArrlEntry));
        QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, entry.center());
        ASSERT_EQ(w.List1->currentRow(), ArrlEntry);
        d.openPath = c.path;
        // Open... of the canvas's right-button pop-up.
        ASSERT_NO_FATAL_FAILURE(ChooseOnCanvasPopup(d, QStringLiteral("puOpen")));
        EXPECT_EQ(d.notices, c.notices) << c.path.toStdString();
        EXPECT_EQ(w.List1->currentRow(), -1) << c.path.toStdString();
        EXPECT_TRUE(w.List1->selectedItems().isEmpty()) << c.path.toStdString();
    }
}

// Open... of the canvas's pop-up: the last background line colours the card;
// one without a colour leaves it white.
TEST(QslTemplates, TheLastBackgroundLineColoursTheOpenedCard)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    const struct
    {
        const char *lines;
        qint32 colour;
        QColor corner;
    } cases[] = {
        {"'Background:255\r\n'Background:0\r\n", 16777215, Qt::white},
        {"'Background:255\r\n'Background:none\r\n", 16777215, Qt::white},
        {"'Background:0\r\n'Background:255\r\n", 255, Qt::red},
        {"'Background:65280\r\n'Background:255\r\n", 255, Qt::red},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        d.folder.writeFile(QStringLiteral("qsl/colour.qtt"),
                           QByteArray("'Velorin QSL Data\r\n") + c.lines +
                               "'Height:3.5\r\n'Width:5.5\r\n'VelorinCanvas 1\r\n"
                               "2 \"Msg\" 300 200 100 20 \"Note\" \"FontSize=12\"\r\n");
        d.openPath = d.folder.file(QStringLiteral("qsl/colour.qtt"));
        w.bDesignChanged = false;
        ASSERT_NO_FATAL_FAILURE(ChooseOnCanvasPopup(d, QStringLiteral("puOpen")));
        ASSERT_EQ(w.sTemplateFile, d.openPath) << d.notices.join('|').toStdString();
        EXPECT_EQ(w.lBackgroundColour, c.colour);
        EXPECT_EQ(w.Pic1->bitmap(QStringLiteral("bitmap1")).pixelColor(1, 1), c.corner);
    }
}

} // namespace
} // namespace velorin::designers::qsl::testing

namespace velorin::designers::qsl::testing {
namespace {

// A log window selection that holds nothing: the preview says so and falls
// back to the current log, as a filter that finds nothing does.
TEST(QslPrinting, AnEmptySelectionFallsBackToTheLog)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    d.g.Report.setUseSelection(true);
    d.notices.clear();
    ASSERT_TRUE(designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
    EXPECT_EQ(d.notices, QStringList{"No records found, filter has been removed."});
    auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_TRUE(list);
    EXPECT_GT(list->count(), 0);
}

// With the log window closed the preview of a selection takes the current
// log's rows LogTemp still holds from its last filling, and leaves it so.
TEST(QslPrinting, ASelectionWithTheLogWindowClosedTakesWhatLogTempHolds)
{
    PrintingDesigner d;
    ASSERT_TRUE(CopySelectedToLogTemp(d.g.Log.path(), {9, 4, 1}, nullptr));
    d.logWindowOpen = false;
    d.selection = {2};
    Form28 &w = d.openPrinting();
    d.g.Report.setUseSelection(true);
    d.notices.clear();
    ASSERT_TRUE(designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
    auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_TRUE(list);
    EXPECT_EQ(ListCalls(*list), (QStringList{"BB2", "CC3"}));
    DbConnection c(d.g.Log.path());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT id FROM LogTemp ORDER BY id")));
    QList<qint64> kept;
    while (q.next())
        kept << q.value(0).toLongLong();
    EXPECT_EQ(kept, (QList<qint64>{1, 4, 9}));
}

} // namespace
} // namespace velorin::designers::qsl::testing

// The main window's Print and its Print Setup's preview, before any preview
// chose the contacts: the cards take the contacts of every log in call
// order, the first card the first of them.
TEST(QslPrinting, PrintAndPreviewOfTheFileMenuTakeTheContactsOfEveryLog)
{
    const auto withRigs = [](PrintingDesigner &d) {
        DbConnection c(d.g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET Transmitter = 'TX' || id")));
    };
    {
        PrintingDesigner d;
        withRigs(d);
        Form28 &w = d.openPrinting();
        w.AddFieldObject(12); // Rig
        const velorin::testing::TestFileEditPorts p =
            velorin::testing::OneFormPorts(&w, QStringLiteral("Form28"));
        d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
        EXPECT_TRUE(RunFileEditCommand(57607, p)); // File, Print
        QStringList printed;
        for (const auto &word : velorin::testing::ReadPdfWords(d.printFile))
            printed << word.text;
        // AA1 of 1 January, contact 2, heads the call order.
        EXPECT_TRUE(printed.contains(QStringLiteral("TX2"))) << printed.join(' ').toStdString();
        EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
    }
    {
        // A paper changed in Print Setup shows the preview as the main window asks for it.
        PrintingDesigner d;
        Form28 &w = d.openPrinting();
        w.setProperty("bShowPreviewWindow", true);
        ASSERT_TRUE(QMetaObject::invokeMethod(&w, "PrintPreview"));
        EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("QSL Card Print Preview"));
        EXPECT_GT(d.prt().FindText(QStringLiteral("AA1")), 0);
    }
}

// Print Setup left as it was, by OK or Cancel, draws no new preview: the
// designer stays where the operator was, also before any preview was made.
TEST(QslPrinting, PrintSetupLeftAsItWasDrawsNoNewPreview)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        PrintingDesigner d;
        Form28 &w = d.openPrinting();
        const QString design = w.windowTitle();
        const velorin::testing::TestFileEditPorts p =
            velorin::testing::OneFormPorts(&w, QStringLiteral("Form28"));
        const velorin::testing::ModalAnswer<QPageSetupDialog> setup(
            [ok](QPageSetupDialog &dialog) { ok ? dialog.accept() : dialog.reject(); });
        RunPrintSetup(p);
        EXPECT_TRUE(setup.answered());
        EXPECT_FALSE(w.bShowPreviewWindow);
        EXPECT_EQ(w.windowTitle(), design);
    }
}

// Another paper chosen in Print Setup: the card preview is drawn on it.
TEST(QslPrinting, PrintSetupWithAnotherPaperDrawsThePreviewOnIt)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    const int before = w.property("prtPaperSize").toInt();
    const velorin::testing::TestFileEditPorts p =
        velorin::testing::OneFormPorts(&w, QStringLiteral("Form28"));
    const velorin::testing::ModalAnswer<QPageSetupDialog> setup([](QPageSetupDialog &dialog) {
        auto *paper = dialog.findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
        ASSERT_TRUE(paper);
        const int legal = paper->findText(QStringLiteral("Legal"), Qt::MatchStartsWith);
        ASSERT_GE(legal, 0);
        paper->setCurrentIndex(legal);
        dialog.accept();
    });
    RunPrintSetup(p);
    ASSERT_TRUE(setup.answered());
    EXPECT_NE(w.property("prtPaperSize").toInt(), before);
    EXPECT_EQ(w.property("prtPaperSize").toInt(), 5) << "Legal";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QSL Card Print Preview"));
    EXPECT_EQ(d.prt().PaperSize(), 5);
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
}

// "Print to file" with a file that is no PDF saves the design through Save
// As: nothing is printed and no card is marked sent.
TEST(QslPrinting, PrintToAFileThatIsNoPdfSavesTheDesignInstead)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    const QStringList before = SentColumn(d.g.Log.path());
    w.printing().DoPrintPreview(w);
    d.printFile = d.folder.file(QStringLiteral("cards.ps"));
    d.savePath.clear(); // the operator cancels Save As
    w.DoPrint();
    EXPECT_EQ(d.saveTitles, QStringList{QStringLiteral("Save QSL As")});
    EXPECT_FALSE(QFile::exists(d.printFile));
    EXPECT_EQ(SentColumn(d.g.Log.path()), before);
    // The next job prints again.
    d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
    w.DoPrint();
    EXPECT_TRUE(QFile::exists(d.printFile));
    EXPECT_EQ(d.saveTitles.size(), 1);
}

// The report box of a card picture saved from the preview shows the band as
// logged, and nothing for a contact without band and frequency.
TEST(QslTemplates, ACardPictureShowsTheBandAsLogged)
{
    const std::pair<const char *, const char *> cases[] = {{"'40m'", "40m"}, {"NULL", ""}};
    for (const auto &[stored, shown] : cases) {
        PrintingDesigner d;
        {
            DbConnection c(d.g.Log.path());
            QSqlQuery q(c.db());
            ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET band = %1 WHERE id = 2")
                                   .arg(QLatin1String(stored))));
        }
        Form28 &w = d.openPrinting();
        QDir().mkpath(d.folder.file(QStringLiteral("qsl")));
        w.printing().DoPrintPreview(w); // AA1 of 1 January, contact 2, first
        d.savePath = d.folder.file(QStringLiteral("qsl/pic"));
        d.saveRow = 3;
        w.SaveAsQslScript();
        const QImage saved(d.folder.file(QStringLiteral("qsl/pic.bmp")));
        ASSERT_FALSE(saved.isNull()) << d.notices.join('|').toStdString();
        const int report = d.pic().ObjectIndex(QStringLiteral("report"));
        ASSERT_GT(report, 0);
        const QRect box(d.pic().ObjectLeft(report), d.pic().ObjectTop(report),
                        d.pic().ObjectWidth(report), d.pic().ObjectHeight(report));
        // The same box carrying these values as its own text.
        CardContact c;
        c.call = QStringLiteral("AA1");
        c.timeStart = QStringLiteral("2024-01-01T10:00:00Z");
        c.mode = QStringLiteral("SSB");
        c.hisRst = QStringLiteral("59");
        QStringList parts = ReportText(ReportRowOf(c, {})).split(QLatin1Char('|'));
        parts[3] = QLatin1String(shown);
        d.pic().SetObjectText(QStringLiteral("report"), parts.join(QLatin1Char('|')));
        d.pic().Redraw();
        const QImage expected = d.pic().RenderImage();
        EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32).copy(box),
                  expected.convertToFormat(QImage::Format_RGB32).copy(box))
            << stored;
    }
}

// A second template e-mail while the first is still going out says so and
// leaves the first mail's archive alone.
TEST(QslTemplates, ASecondTemplateMailWaitsForTheFirst)
{
    PrintingDesigner d;
    QSemaphore release;
    std::atomic<int> sends{0};
    d.dialogs.on.sendMail = [&](const MailSettings &, const QString &, const QString &,
                                const QString &, const QString &attachment) {
        ++sends;
        // The attachment as the mail reads it, once the test lets it go.
        const bool released = release.tryAcquire(1, 20000);
        return released && QFile::exists(attachment) ? QStringLiteral("ok")
                                                     : QStringLiteral("not released");
    };
    int asked = 0;
    d.dialogs.on.askRecipient = [&asked](const QString &) {
        ++asked;
        return QStringLiteral("k1abc@example.net");
    };
    Form28 &w = d.openPrinting();
    SavedTemplate(d, w);
    const QString zip = d.folder.file(QStringLiteral("shared.zip"));
    w.DesignerToolClick(QStringLiteral("puEmailTemplate"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sends == 1; }, 20000));
    QFile::remove(zip); // the archive of a mail going out is never packed anew
    w.DesignerToolClick(QStringLiteral("puEmailTemplate"));
    EXPECT_EQ(d.notices,
              QStringList{QStringLiteral("The last QSL template e-mail is still being sent.")});
    EXPECT_FALSE(QFile::exists(zip));
    EXPECT_EQ(asked, 1);
    release.release();
    // The first mail's end: its watcher goes once it told the window.
    const QPointer<QObject> watcher = w.findChild<QFutureWatcherBase *>();
    ASSERT_TRUE(watcher);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isNull(); }, 20000));
    EXPECT_EQ(sends, 1);
    // Sent: the next one goes out.
    d.notices.clear();
    release.release();
    w.DesignerToolClick(QStringLiteral("puEmailTemplate"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sends == 2; }, 20000));
    // Its archive goes once the mail is out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(zip); }, 20000));
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
}

// The designer closed while its template mail is still going out: the mail
// goes on, and its archive still goes once the mail is out.
TEST(QslTemplates, TemplateArchiveGoesAlsoWhenTheDesignerClosedMeanwhile)
{
    PrintingDesigner d;
    QSemaphore release;
    std::atomic<int> sends{0};
    std::atomic<bool> attached{false};
    d.dialogs.on.sendMail = [&](const MailSettings &, const QString &, const QString &,
                                const QString &, const QString &attachment) {
        ++sends;
        const bool released = release.tryAcquire(1, 20000);
        attached = QFile::exists(attachment);
        return released ? QStringLiteral("ok") : QStringLiteral("not released");
    };
    d.dialogs.on.askRecipient = [](const QString &) { return QStringLiteral("k1abc@example.net"); };
    Form28 &w = d.openPrinting();
    SavedTemplate(d, w);
    const QString zip = d.folder.file(QStringLiteral("shared.zip"));
    ASSERT_NO_FATAL_FAILURE(ChooseOnCanvasPopup(d, QStringLiteral("puEmailTemplate")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sends == 1; }, 20000));
    ASSERT_TRUE(QFile::exists(zip));
    d.w->close();
    d.w.reset();
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(zip); }, 20000));
    EXPECT_TRUE(attached);
}

// "Back to Designer" returns to the design also when the contacts are gone
// meanwhile: only the preview needs contacts.
TEST(QslPrinting, BackToTheDesignerNeedsNoContacts)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    ASSERT_EQ(w.windowTitle(), QStringLiteral("QSL Card Print Preview"));
    {
        // The log window deletes every contact of the current log.
        DbConnection c(d.g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(
            q.exec(QStringLiteral("DELETE FROM MainLog WHERE log_name = 'Main' COLLATE NOCASE")));
    }
    ClickPreviewTool(w, "miAllLogs"); // every log: the other log's contacts
    ClickPreviewTool(w, "miAllLogs"); // the current log again: none
    EXPECT_EQ(d.notices, QStringList{QStringLiteral("No log entries found.")});
    ClickPreviewTool(w, "miClose");
    EXPECT_TRUE(w.windowTitle().startsWith(QLatin1String("QSL Card Designer (")))
        << w.windowTitle().toStdString();
    EXPECT_TRUE(w.Pic1->isVisible());
    EXPECT_EQ(d.notices.size(), 1);
}

// The preview's Zoom tool drops its menu down from its arrow; a click on the
// tool itself zooms in by 20.
TEST(QslPrinting, ThePreviewsZoomToolDropsItsMenuFromItsArrow)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    w.printing().DoPrintPreview(w);
    ASSERT_EQ(w.windowTitle(), QStringLiteral("QSL Card Print Preview"));
    auto *bar = w.findChild<QToolBar *>(QStringLiteral("ActiveBar2"));
    auto *prt = w.findChild<printing::PrintSurface *>(QStringLiteral("prt"));
    ASSERT_TRUE(bar && prt);
    auto *zoom = qobject_cast<QToolButton *>(
        bar->widgetForAction(bar->findChild<QAction *>(QStringLiteral("miZoom"))));
    QAction *choice = w.findChild<QAction *>(QStringLiteral("pu200"));
    ASSERT_TRUE(zoom && zoom->isVisible() && choice);
    ASSERT_TRUE(designers::testing::ChooseFromPopup(
        zoom, QPoint(zoom->width() - 3, zoom->height() / 2), choice));
    EXPECT_EQ(prt->ZoomMode(), 0);
    EXPECT_EQ(prt->ZoomPercent(), 200);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(4, zoom->height() / 2));
    EXPECT_EQ(prt->ZoomPercent(), 220);
}

namespace velorin::designers::qsl::testing {
namespace {

// A right press on the designer window itself, beside its controls, offers
// the contact list's settings menu in design mode as in the preview, and
// each item opens Report Settings on its page.
TEST(QslPrinting, TheWindowsOwnRightButtonOffersTheSettingsMenu)
{
    PrintingDesigner d;
    Form28 &w = d.openPrinting();
    ASSERT_TRUE(w.windowTitle().contains(QLatin1String("Designer")));
    QWidget *content = w.content();
    QPoint spot(-1, -1);
    for (int y = content->height() - 2; y > 0 && spot.x() < 0; y -= 4)
        for (int x = content->width() - 2; x > 0; x -= 4)
            if (!content->childAt(x, y)) {
                spot = QPoint(x, y);
                break;
            }
    ASSERT_GE(spot.x(), 0) << "no bare spot on the window";
    const struct
    {
        const char *item;
        qint16 page;
    } cases[] = {{"puQSLSettings", 1}, {"puFilterSettings", 0}, {"puReportGrid", 4}};
    int opened = d.reportSettings;
    for (const auto &c : cases) {
        d.g.Report.openAt(-1);
        QStringList offered;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible() || menu->objectName() != QLatin1String("RightMouse"))
                return;
            answer.stop();
            QAction *chosen = nullptr;
            for (QAction *a : menu->actions()) {
                offered << a->objectName();
                if (a->objectName() == QLatin1String(c.item))
                    chosen = a;
            }
            if (chosen)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            else
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        answer.start(10);
        QTest::mousePress(content, Qt::RightButton, {}, spot);
        QTest::mouseRelease(content, Qt::RightButton, {}, spot);
        answer.stop();
        EXPECT_EQ(offered, QStringList({"puQSLSettings", "puFilterSettings", "puReportGrid"}))
            << c.item;
        EXPECT_EQ(d.reportSettings, ++opened) << c.item;
        EXPECT_EQ(d.g.Report.ReportMode(), c.page) << c.item;
    }
    // The card's frame is a control of its own: its press opens nothing.
    QWidget *frame = w.findChild<QWidget *>(QStringLiteral("Picture3"));
    ASSERT_TRUE(frame);
    QPoint onFrame(-1, -1);
    for (int y = 1; y < frame->height() && onFrame.x() < 0; y += 2)
        for (int x = 1; x < frame->width(); x += 2)
            if (!frame->childAt(x, y)) {
                onFrame = QPoint(x, y);
                break;
            }
    ASSERT_GE(onFrame.x(), 0);
    bool popped = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popped = true;
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    });
    watch.start(10);
    QTest::mousePress(frame, Qt::RightButton, {}, onFrame);
    QTest::mouseRelease(frame, Qt::RightButton, {}, onFrame);
    watch.stop();
    EXPECT_FALSE(popped);
    EXPECT_EQ(d.reportSettings, opened);
    EXPECT_TRUE(w.windowTitle().contains(QLatin1String("Designer")));
}

} // namespace
} // namespace velorin::designers::qsl::testing

// The log window asks for one contact's card: the preview opens on it, and
// the list taking the focus does not jump to its first contact.
TEST(QslPrinting, ACardRequestPreviewsItsContactAndTheKeysPickTheNext)
{
    PrintingDesigner d;
    d.cardRequest = {QStringLiteral("BB2"), 4};
    Form28 &w = d.openPrinting();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bShowPreviewWindow; }, 5000));
    auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->hasFocus());
    // Call order of Main: AA1, AA1, BB2, CC3, CC3, CC3, DD4.
    EXPECT_EQ(w.lStartRecord, 2);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(d.g.Report.SelectedQSONumber(), 0);
    EXPECT_GT(d.prt().FindText(QStringLiteral("BB2")), 0);

    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentRow(), 3);
    EXPECT_EQ(w.lStartRecord, 3);
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral("QSO Number 4 in Call order"));
    EXPECT_EQ(d.g.Report.SelectedQSONumber(), 4);
}

// The printed card keeps its designed size and its texts their places on it
// whatever the screen's density the design was drawn at.
TEST(QslPrinting, ThePrintedCardKeepsItsSizeAndItsTextsOnAnyScreen)
{
    if (!velorin::testing::HavePdfToPpm() || !velorin::testing::HavePdfToText())
        GTEST_SKIP() << "poppler-utils are not installed";
    for (const double dpi : {96.0, 120.0, 144.0}) {
        SCOPED_TRACE(dpi);
        PrintingDesigner d;
        d.dpi = dpi;
        ASSERT_TRUE(d.changeLog(QStringLiteral("UPDATE MainLog SET Transmitter = 'TX' || id")));
        Form28 &w = d.openPrinting();
        w.lBackgroundColour = 65535; // yellow
        w.PaintCardBackground();
        w.AddFieldObject(12); // Rig
        const int rig = w.Pic1->ObjectIndex(QStringLiteral("Rig"));
        ASSERT_GT(rig, 0);
        const double rigAcross = w.Pic1->ObjectLeft(rig) / w.cardPixelsWide();
        d.printFile = d.folder.file(QStringLiteral("cards.pdf"));
        w.DoPrint();
        const QList<QImage> pages = velorin::testing::RasterisePdf(d.printFile, 72);
        ASSERT_FALSE(pages.isEmpty());
        // The first yellow card's extent, in points: the rows from its top
        // down to the first row without yellow.
        QRect card;
        const QImage &page = pages.first();
        for (int y = 0; y < page.height(); ++y) {
            QRect row;
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() < 80)
                    row |= QRect(x, y, 1, 1);
            }
            if (row.isNull() && !card.isNull())
                break;
            card |= row;
        }
        EXPECT_NEAR(card.width(), w.vCardWidth * 72, 2);
        EXPECT_NEAR(card.height(), w.vCardHeight * 72, 2);
        // The rig's text begins where its object stands across the card.
        const QList<velorin::testing::PdfWord> words = velorin::testing::ReadPdfWords(d.printFile);
        QRectF rigWord;
        for (const velorin::testing::PdfWord &word : words)
            if (word.page == 1 && word.text.startsWith(QLatin1String("TX")))
                rigWord = word.box;
        ASSERT_FALSE(rigWord.isNull());
        double textLeft = rigWord.left();
        for (const velorin::testing::PdfWord &word : words)
            if (word.page == 1 && std::abs(word.box.top() - rigWord.top()) < 1)
                textLeft = std::min(textLeft, word.box.left());
        EXPECT_NEAR(textLeft, card.left() + rigAcross * card.width(), 2);
    }
}
