#include "labeldesignerfixture.h"
#include "main/core/tests/tracecapture.h"
#include "main/designers/common/tests/busyattitle.h"

#include "main/core/rigwrite.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/fillstylepicker.h"
#include "main/designers/labels/labelprintservice.h"
#include "main/designers/labels/labelsheet.h"
#include "main/designers/labels/labelsheetprint.h"
#include "main/designers/labels/labeltemplate.h"
#include "main/designers/qsl/qslcontacts.h"
#include "main/designers/qsl/qslreportbox.h"
#include "main/designers/qsl/qsltemplate.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/printing/labelstock.h"
#include "main/printing/printsurface.h"
#include "platform/datafolder.h"
#include "testsupport/pdftools.h"
#include "testsupport/savedialogtyping.h"

#include <QAbstractScrollArea>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

namespace velorin::designers::labels::testing {
namespace {

// The dialogs as a test answers them; unset, Qt's own and no log window.
struct TestLabelPrintingDialogs final : LabelPrintingDialogs
{
    struct
    {
        std::function<QString(const QString &folder, int *filter)> openTemplate;
        std::function<QString(const QString &title, const QString &folder,
                              const QStringList &filters, const QString &suggested, int *row)>
            saveFile;
        std::function<bool(QPrinter &printer, int first, int last, int choices)> printDialog;
        std::function<QList<qint64>()> logSelectionIds;
    } on;
    QString openTemplate(const QString &folder, int *filter) override
    {
        return on.openTemplate ? on.openTemplate(folder, filter)
                               : LabelPrintingDialogs::openTemplate(folder, filter);
    }
    QString saveFile(const QString &title, const QString &folder, const QStringList &filters,
                     const QString &suggested, int *row) override
    {
        return on.saveFile ? on.saveFile(title, folder, filters, suggested, row)
                           : LabelPrintingDialogs::saveFile(title, folder, filters, suggested, row);
    }
    bool printDialog(QPrinter &printer, int first, int last, int choices) override
    {
        return on.printDialog ? on.printDialog(printer, first, last, choices)
                              : LabelPrintingDialogs::printDialog(printer, first, last, choices);
    }
    std::optional<QList<qint64>> logSelectionIds() override
    {
        if (on.logSelectionIds)
            return on.logSelectionIds();
        return LabelPrintingDialogs::logSelectionIds();
    }
};

TEST(LabelBandText, EdgesOfTheTable)
{
    const std::pair<qint32, const char *> cases[] = {
        {375000, "80M"},    {180000, "160M"},    {200000, "160M"},  {200001, "UNK"},
        {540700, "60M"},    {540701, "UNK"},     {5010000, "6M"},   {14420000, "2M"},
        {10000000, "UNK"},  {0, "UNK"},          {-1402500, "UNK"}, {130000000, "23CM"},
        {123999999, "UNK"}, {124000000, "23CM"}, {1402500, "20M"},  {42000000, "70CM"},
    };
    for (const auto &[f, band] : cases)
        EXPECT_EQ(LabelBandText(f), QLatin1String(band)) << f;
}

TEST(LabelTemplate, OptionLinesReadBack)
{
    LabelTemplateOptions o;
    o.externalFiles = {QStringLiteral("/tmp/logo.png")};
    o.background = 255;
    o.grid = 2;
    o.labelStock = 5163;
    o.removeLines = o.removeHeaders = true;
    o.callFont = QStringLiteral("Courier New");
    const QStringList lines =
        LabelTemplateCommentLines(QDate(2026, 1, 5), QStringLiteral("W1AW"), "https://x", o);
    EXPECT_EQ(lines.first(), QStringLiteral("Velorin Label Data"));
    EXPECT_EQ(lines[3], QString()); // the lone apostrophe
    EXPECT_EQ(lines.mid(4),
              (QStringList{"External file: /tmp/logo.png", "Background:255", "Grid:2", "Label:5163",
                           "RemoveLines:True", "RemoveHeaders:True", "Call font:Courier New"}));
    QByteArray text;
    for (const QString &l : lines)
        text += "'" + l.toUtf8() + "\r\n";
    const qsl::ReadOptions r = qsl::ReadTemplateOptions(text + "Text 1 \"'Label:9000\"\r\n");
    EXPECT_EQ(r.label, 5163) << "keys inside an object's text do not count";
    EXPECT_EQ(r.grid, 2);
    EXPECT_EQ(r.background, 255);
    EXPECT_EQ(r.removeLines, true);
    EXPECT_EQ(r.removeHeaders, true);
    EXPECT_EQ(r.callFont, QStringLiteral("Courier New"));

    // Nothing optional: no background, grid, stock or switches.
    const QStringList bare = LabelTemplateCommentLines(QDate(2026, 1, 5), QString(), "u", {});
    EXPECT_EQ(bare.mid(4), QStringList{"Call font:"});
}

TEST(LabelTemplate, NamesOfSaveAndSaveAs)
{
    const std::pair<const char *, const char *> save[] = {
        {"/q/club", "/q/club.lbt"},
        {"/q/club.txt", "/q/club.txt"},
        {"/my.labels/club", "/my.labels/club.lbt"},
        {"", ""}};
    for (const auto &[in, out] : save)
        EXPECT_EQ(LabelSaveTarget(QLatin1String(in)), QLatin1String(out)) << in;
    EXPECT_EQ(LabelSaveAsSuggestion(QString()), QStringLiteral(".lbt"));
    EXPECT_EQ(LabelSaveAsSuggestion(QStringLiteral("/a.b/club.old.lbt")),
              QStringLiteral("club.lbt"));
    const std::pair<const char *, const char *> saveAs[] = {
        {"/labels/club", "/labels/club.lbt"},
        {"/labels/club.txt", "/labels/club.lbt"},
        {"/labels/club.lbt.old", "/labels/club.lbt.old"},
        {"/my.labels/club", "/my.labels/club.lbt"}};
    for (const auto &[in, out] : saveAs)
        EXPECT_EQ(qsl::ForcedExtension(QLatin1String(in), QStringLiteral("lbt")),
                  QLatin1String(out))
            << in;
}

TEST(LabelTemplate, StockOfATemplate)
{
    EXPECT_EQ(LabelStockOfTemplate(std::nullopt, 5160, 0).stock, 5160);
    EXPECT_EQ(LabelStockOfTemplate(5163, 5160, 0).stock, 5163);
    const StockChoice unknown = LabelStockOfTemplate(9000, 5160, 0);
    EXPECT_EQ(unknown.stock, 5160);
    EXPECT_TRUE(unknown.unknown);
    EXPECT_EQ(LabelStockOfTemplate(9000, 8160, 1).stock, 9000);
}

TEST(LabelSheet, ReportLinesThatFit)
{
    // Block 1000 twips high from 0, header ending at 200: lines of 200.
    EXPECT_EQ(ReportLineCapacity(200, 200, 0, 1000), 3);
    EXPECT_EQ(ReportLineCapacity(200, 900, 0, 1000), 1);
    EXPECT_EQ(ReportLineCapacity(200, 0, 0, 1000), 1);
}

QString Describe(const SheetLayout &l)
{
    QStringList parts;
    for (const PlacedLabel &p : l.labels) {
        QStringList idx;
        for (int i : p.contacts)
            idx << QString::number(i);
        parts << QStringLiteral("%1%2/%3/%4:%5")
                     .arg(p.kind == PlacedLabel::Kind::Report ? 'R' : 'M')
                     .arg(p.sheet)
                     .arg(p.row)
                     .arg(p.column)
                     .arg(idx.join(QLatin1Char(',')));
    }
    return parts.join(QLatin1Char(' '));
}

TEST(LabelSheet, LayoutCases)
{
    const QVariant null;
    const auto c = [](const char *call, const char *address = "") {
        return SheetContact{QVariant(QString::fromLatin1(call)), QString::fromLatin1(address)};
    };
    struct Case
    {
        const char *name;
        QList<SheetContact> contacts;
        SheetDesign design;
        const char *expected;
    };
    SheetDesign report;
    report.rows = 10;
    report.columns = 3;
    report.hasReport = true;
    report.reportLines = 3;
    SheetDesign pairs = report;
    pairs.hasMailing = true;
    SheetDesign mailingOnly = pairs;
    mailingOnly.hasReport = false;
    SheetDesign start = report;
    start.startRow = 2;
    start.startColumn = 3;
    SheetDesign capped = report;
    capped.startRow = 25;
    capped.startColumn = 0;
    SheetDesign later = start;
    later.firstContact = 30;
    SheetDesign tiny = report;
    tiny.rows = 1;
    tiny.columns = 2;
    tiny.sheets = 2;
    SheetDesign unknownStock = report;
    unknownStock.rows = unknownStock.columns = 0;
    const Case cases[] = {
        {"grouped while the block has room",
         {c("A1"), c("A1"), c("A1"), c("A1"), c("B2")},
         report,
         "R0/0/0:0,1,2 R0/0/1:3 R0/0/2:4"},
        {"another call starts a label", {c("A1"), c("B2")}, report, "R0/0/0:0 R0/0/1:1"},
        {"Null calls never group", {{null, {}}, {null, {}}}, report, "R0/0/0:0 R0/0/1:1"},
        {"report and mailing pair",
         {c("A1", "addr 1"), c("A1"), c("B2")},
         pairs,
         "R0/0/0:0,1 M0/0/1:0,1 R0/0/2:2"},
        {"the last address of a group",
         {c("A1", "old"), c("A1", "new")},
         pairs,
         "R0/0/0:0,1 M0/0/1:0,1"},
        {"one mailing label for a call over two report labels",
         {c("A1", "addr"), c("A1", "addr"), c("A1", "addr"), c("A1", "addr"), c("B2")},
         pairs,
         "R0/0/0:0,1,2 M0/0/1:0,1,2 R0/0/2:3 R0/1/0:4"},
        {"Null calls with addresses each get a mailing label",
         {{null, QStringLiteral("a")}, {null, QStringLiteral("b")}},
         pairs,
         "R0/0/0:0 M0/0/1:0 R0/0/2:1 M0/1/0:1"},
        {"mailing labels only, empty cells without address",
         {c("A1"), c("B2", "addr"), c("B2", "addr"), c("C3")},
         mailingOnly,
         "M0/0/1:1,2"},
        {"start row and column", {c("A1"), c("B2")}, start, "R0/1/2:0 R0/2/0:1"},
        {"start row capped", {c("A1"), c("B2")}, capped, "R0/9/0:0 R0/9/1:1"},
        {"a run from the 31st contact", {c("A1"), c("B2")}, later, "R0/0/2:0 R0/1/0:1"},
        {"over two sheets, then no room",
         {c("A1"), c("B2"), c("C3"), c("D4"), c("E5")},
         tiny,
         "R0/0/0:0 R0/0/1:1 R1/0/0:2 R1/0/1:3"},
        {"a stock the table lacks", {c("A1")}, unknownStock, ""},
    };
    for (const Case &k : cases)
        EXPECT_EQ(Describe(LayOutSheets(k.contacts, k.design)), QLatin1String(k.expected))
            << k.name;

    const SheetLayout over = LayOutSheets(cases[11].contacts, tiny);
    EXPECT_EQ(over.next, 4);
    EXPECT_EQ(over.laidOut, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(over.sheetsUsed, 2);
    const SheetLayout mailing = LayOutSheets(cases[7].contacts, mailingOnly);
    EXPECT_EQ(mailing.labels.first().address, QStringLiteral("addr"));
    EXPECT_EQ(mailing.laidOut, (QList<int>{1, 2})) << "only contacts on a label are laid out";
    const SheetLayout cap = LayOutSheets(cases[9].contacts, capped);
    EXPECT_EQ(cap.startRow, 10);
    EXPECT_EQ(cap.startColumn, 1);
}

// --- The designer with label printing ---------------------------------------------------

// The calls the preview's contact list shows, in order.
QStringList ListedCalls(const Form32 &w)
{
    QStringList calls;
    const auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    for (int i = 0; i < list->count(); ++i)
        calls << list->item(i)->text();
    return calls;
}

struct RealDesigner : LabelDesigner
{
    QString saveAnswer, openAnswer;
    int saveRow = 1, openFilter = 1;
    QStringList saveTitles;

    // A logbook of contacts in the current log: their calls and QSL sent
    // marks (none: Null).
    void logbook(const QStringList &calls, const QStringList &sent = {})
    {
        g.Log.setPath(folder.file(QStringLiteral("Logbook.db")));
        ASSERT_TRUE(CreateEmptyLogbook(g.Log.path()));
        DbConnection c(g.Log.path());
        QSqlQuery(c.db()).exec(QStringLiteral("BEGIN"));
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("INSERT INTO MainLog (id, call, time_start, log_name, qsl_sent) "
                                 "VALUES (?, ?, '2024-01-01T10:00:00Z', 'Main', ?)"));
        for (int i = 0; i < calls.size(); ++i) {
            q.addBindValue(i + 1);
            q.addBindValue(calls[i]);
            q.addBindValue(i < sent.size() ? QVariant(sent[i]) : QVariant());
            ASSERT_TRUE(q.exec());
        }
        QSqlQuery(c.db()).exec(QStringLiteral("COMMIT"));
    }

    // The print dialog sends the labels to `pdf`, whatever else is chosen.
    Form32 &openPrintingTo(const QString &pdf)
    {
        auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
        dialogs->on.printDialog = [pdf](QPrinter &printer, int, int, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        w = std::make_unique<Form32>(g, links(), MakeLabelPrinting(std::move(dialogs)));
        w->show();
        return *w;
    }

    Form32 &openReal()
    {
        auto d = std::make_unique<TestLabelPrintingDialogs>();
        d->on.saveFile = [this](const QString &title, const QString &, const QStringList &,
                                const QString &, int *row) {
            saveTitles << title;
            *row = saveRow;
            return saveAnswer;
        };
        d->on.openTemplate = [this](const QString &, int *filter) {
            *filter = openFilter;
            return openAnswer;
        };
        w = std::make_unique<Form32>(g, links(), MakeLabelPrinting(std::move(d)));
        w->show();
        QApplication::processEvents();
        return *w;
    }
};

// Label Settings chosen from the menu of the frame beside the label, the
// Report Settings dialog answering with `answer`.
void ChooseLabelSettings(RealDesigner &d, const std::function<void()> &answer)
{
    Form32 &w = *d.w;
    d.onReportSettings = answer;
    const QPoint at = w.mapFromGlobal(w.Picture3->mapToGlobal(FrameBesideCanvas(w)));
    QTest::mousePress(w.windowHandle(), Qt::RightButton, {}, at);
    QMenu *menu = d.sheet().popup(QStringLiteral("RightMouse"));
    ASSERT_TRUE(menu && menu->isVisible());
    d.sheet().tool(QStringLiteral("puLabelSettings"))->trigger();
    menu->close();
    QTest::mouseRelease(w.windowHandle(), Qt::RightButton, {}, at);
}

// Label Settings chosen from the frame's menu sizes the label for the new
// stock; the font tools of the text selected before go with the selection.
TEST(LabelPrintingService, LabelSettingsFromTheFrameMenuPutsTheFontToolsAway)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    d.tick(CallEntry, true);
    const int call = d.pic().ObjectIndex("Call");
    d.tool("tbQSLSelect");
    d.click({d.pic().ObjectLeft(call) + 2, d.pic().ObjectTop(call) + 2});
    ASSERT_EQ(d.pic().SelectedObject(), "Call");
    ASSERT_TRUE(d.bar().isBandVisible("Fonts"));
    ChooseLabelSettings(d, [&d] { d.g.Reports.setAveryLabel(5160); });
    EXPECT_EQ(w.Pic1->size(), QSize(252, 96));
    EXPECT_TRUE(d.pic().SelectedObject().isEmpty());
    EXPECT_FALSE(d.bar().isBandVisible("Fonts"));
}

// The template's name is in the caption: one that reads like the preview's
// caption or the stock's part of it still leaves the design view and its
// caption whole.
TEST(LabelPrintingService, ATemplateNamedLikeTheCaptionsPartsStaysADesign)
{
    for (const char *name : {"Print Preview", "Avery Label 5161", "Preview Avery Label"}) {
        SCOPED_TRACE(name);
        RealDesigner d;
        d.g.Reports.setAveryLabel(5161);
        Form32 &w = d.openReal();
        w.DesignChanged = true;
        d.saveAnswer = d.folder.file(QLatin1String(name));
        w.SaveQslScript();
        const QString design = QStringLiteral("Label Designer (Template %1.lbt) Avery Label ")
                                   .arg(QLatin1String(name));
        ASSERT_EQ(w.windowTitle(), design + QStringLiteral("5161"));
        ChooseLabelSettings(d, [&d] { d.g.Reports.setAveryLabel(5160); });
        EXPECT_EQ(w.Pic1->size(), QSize(252, 96));
        EXPECT_EQ(w.windowTitle(), design + QStringLiteral("5160"));
        EXPECT_FALSE(w.inPreview());
    }
}

// The label sized anew for its stock shows the fill sample in the button
// face again, whatever pattern the operator picked before; the pattern stays.
TEST(LabelPrintingService, ALabelSizedAnewShowsTheFillSampleInTheButtonFace)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    const double tpp = 1440.0 / w.logicalDpiX();
    const QPoint solid(int(std::lround((480 + 478 * 1.5) / tpp)), int(std::lround(300 / tpp)));
    QTest::mouseClick(static_cast<QWidget *>(w.Picture5), Qt::LeftButton, {}, solid);
    ASSERT_EQ(w.CurrentFillStyle, QLatin1String("1"));
    const QWidget *sample = w.Picture5->Picture6;
    ASSERT_EQ(sample->palette().color(QPalette::Window), QColor(Qt::red));
    ChooseLabelSettings(d, [&d] { d.g.Reports.setAveryLabel(5160); });
    ASSERT_EQ(w.Pic1->size(), QSize(252, 96));
    EXPECT_EQ(sample->palette().color(QPalette::Window),
              w.Picture5->palette().color(QPalette::Button));
    EXPECT_EQ(w.CurrentFillStyle, QLatin1String("1"));
}

// The preview sets a label's contact rows under the heading band of the
// block's most recent drawing, which is the enlarged copy's, drawn for the
// sheets and worked back to design pixels. At twice the size a block 332
// pixels wide gets a band one pixel lower than the design canvas finds for
// it (16 against 17); one 335 wide gets 17 on both. The rows of the narrower
// block so stand one design pixel (15 twips) higher within it.
TEST(LabelPrintingService, TheSheetsTakeTheHeadingBandOfTheCopyDrawnForThem)
{
    constexpr int TwipsAPixel = 3; // of the rendering
    // Twips from the block's top to the first row of the contact's date.
    const auto rowsBelowTheBlockTop = [](int width) -> int {
        RealDesigner d;
        d.g.Reports.setAveryLabel(5161); // 4 by 1 inch, 384 by 96 pixels
        d.logbook({QStringLiteral("K1ABC")});
        Form32 &w = d.openReal();
        canvas::Pic &pic = *w.Pic1;
        const int r = pic.ObjectIndex(QStringLiteral("report"));
        EXPECT_GT(r, 0);
        // The block's own lines and titles in red, the printed values black.
        pic.SetObjectLeft(QStringLiteral("report"), 19);
        pic.SetObjectWidth(QStringLiteral("report"), width);
        pic.SetObjectAttributes(QStringLiteral("report"), QStringLiteral("ForeColor=RGB(255,0,0)"),
                                1);
        pic.Redraw();
        EXPECT_EQ(w.printing().QueryLabelSource(w, false), 1);
        d.tool("miPrintpreview");
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
        auto *prt = w.findChild<printing::PrintSurface *>(QStringLiteral("LabelPrintSurface"));
        EXPECT_TRUE(prt && prt->PageCount() >= 1);
        if (!prt)
            return -1;
        // The first label: its block's DATE column, from the block's top down.
        const double tpp = w.twipsPerPixelY();
        const QRect date(288 + int(std::lround((19 + 0.25 * width) * w.twipsPerPixelX())),
                         720 + int(std::lround(pic.ObjectTop(r) * tpp)),
                         int(0.25 * width * w.twipsPerPixelX()),
                         int(std::lround(pic.ObjectHeight(r) * tpp)));
        QImage image(date.size() / TwipsAPixel, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(1.0 / TwipsAPixel, 1.0 / TwipsAPixel);
            painter.translate(-date.topLeft());
            prt->PlayPage(painter, 1);
        }
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) < 128)
                    return y * TwipsAPixel;
        return -1;
    };
    const int narrow = rowsBelowTheBlockTop(332), wide = rowsBelowTheBlockTop(335);
    ASSERT_GT(narrow, 0);
    ASSERT_GT(wide, 0);
    EXPECT_NEAR(wide - narrow, 15, TwipsAPixel);
}

TEST(LabelPrintingService, StockFromTheTablesAndCaption)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5160);
    Form32 &w = d.openReal();
    EXPECT_DOUBLE_EQ(w.vLabelWidth, 2.625);
    EXPECT_EQ(d.pic().width(), 252);
    EXPECT_EQ(d.pic().height(), 96);
    // The working pictures are the label's size in screen pixels.
    for (const char *name : {"bitmap1", "clipboard", "backgroundfill"})
        EXPECT_EQ(d.pic().bitmap(QLatin1String(name)).size(), QSize(252, 96)) << name;
    // The settings move to a stock the Letter table lacks: the layout stays.
    d.g.Reports.setAveryLabel(9000);
    w.AppliedLabelStock = 9000;
    w.printing().SizeLabelCanvas(w);
    EXPECT_DOUBLE_EQ(w.vLabelWidth, 2.625);
    EXPECT_TRUE(w.windowTitle().endsWith(QLatin1String("Avery Label 9000")))
        << w.windowTitle().toStdString();
}

TEST(LabelPrintingService, SaveOpenRoundTrip)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5161);
    Form32 &w = d.openReal();
    d.tick(CallEntry, true);
    w.bRemoveLines = true;
    w.DesignChanged = true;
    const QString path = d.folder.file(QStringLiteral("my.labels/club"));
    d.saveAnswer = path;
    w.SaveQslScript();
    ASSERT_TRUE(QFile::exists(path + ".lbt")) << d.notices.join('\n').toStdString();
    EXPECT_FALSE(w.DesignChanged);
    EXPECT_EQ(w.TemplateFile, path + ".lbt");
    EXPECT_TRUE(w.windowTitle().contains(QLatin1String("(Template club.lbt)")));
    QFile f(path + ".lbt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("'Velorin Label Data\r\n")) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains("'Label:5161")) << text.toStdString();
    EXPECT_TRUE(text.contains("'RemoveLines:True"));
    EXPECT_TRUE(text.contains("'Grid:1"));

    // A second designer with another stock and call opens it.
    RealDesigner e;
    e.g.Reports.setAveryLabel(5160);
    e.g.MyCall = QStringLiteral("K1ABCDEF");
    Form32 &v = e.openReal();
    e.openAnswer = path + ".lbt";
    v.RemoteOpenQslScript();
    EXPECT_TRUE(e.notices.isEmpty()) << e.notices.join('\n').toStdString();
    EXPECT_EQ(v.AppliedLabelStock, 5161);
    EXPECT_EQ(e.g.Reports.AveryLabel(), 5161) << "the report settings follow the template";
    EXPECT_DOUBLE_EQ(v.vLabelWidth, 4);
    EXPECT_TRUE(v.bRemoveLines);
    EXPECT_TRUE(e.ticked().contains(CallEntry));
    EXPECT_TRUE(e.ticked().contains(ReportEntry));
    EXPECT_TRUE(e.ticked().contains(NoLinesEntry));
    const int call = e.pic().ObjectIndex(QStringLiteral("Call"));
    ASSERT_GT(call, 0);
    EXPECT_EQ(e.pic().ObjectText(call), QStringLiteral("K1ABCDEF"));
    EXPECT_LT(e.pic().GetObjectAttribValue(QStringLiteral("Call"), QStringLiteral("FontSize")),
              d.pic().GetObjectAttribValue(QStringLiteral("Call"), QStringLiteral("FontSize")))
        << "a longer call is set smaller";
    EXPECT_FALSE(v.DesignChanged);
}

TEST(LabelPrintingService, BadTemplatesKeepTheDesign)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5160);
    Form32 &w = d.openReal();
    d.tick(CallEntry, true);
    w.DesignChanged = false;
    const QStringList before = d.names();

    const QString damaged = d.folder.file(QStringLiteral("damaged.lbt"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("'Velorin Label Data\r\n'\r\n'Label:5163\r\nText garbage (((\r\n");
    f.close();
    d.openAnswer = damaged;
    w.RemoteOpenQslScript();
    EXPECT_EQ(d.names(), before);
    EXPECT_EQ(w.AppliedLabelStock, 5160);
    ASSERT_EQ(d.notices.size(), 1);
    EXPECT_TRUE(d.notices[0].contains(QLatin1String("damaged"))) << d.notices[0].toStdString();

    d.notices.clear();
    d.openAnswer = d.folder.file(QStringLiteral("gone.lbt"));
    w.RemoteOpenQslScript();
    EXPECT_EQ(d.notices, QStringList{"File not found."});
    EXPECT_EQ(d.names(), before);

    // A stock the table lacks: the current one stays, and the operator is told.
    d.notices.clear();
    d.saveAnswer = d.folder.file(QStringLiteral("odd.lbt"));
    w.DesignChanged = true;
    w.SaveQslScript();
    QFile odd(d.saveAnswer);
    ASSERT_TRUE(odd.open(QIODevice::ReadOnly));
    QByteArray text = odd.readAll();
    odd.close();
    text.replace("'Label:5160", "'Label:9999");
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly | QIODevice::Truncate));
    odd.write(text);
    odd.close();
    d.openAnswer = d.saveAnswer;
    w.RemoteOpenQslScript();
    EXPECT_EQ(w.AppliedLabelStock, 5160);
    EXPECT_EQ(d.g.Reports.AveryLabel(), 5160);
    ASSERT_EQ(d.notices.size(), 1);
    EXPECT_TRUE(d.notices[0].contains(QLatin1String("9999")));
}

// A stock or grid number too large for its option opens nothing of it:
// it does not wrap round to a stock or format the template never named.
TEST(LabelPrintingService, OversizedOptionNumbersAreNotTaken)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5160);
    d.g.Reports.setReportGridFormat(1);
    Form32 &w = d.openReal();
    d.saveAnswer = d.folder.file(QStringLiteral("big.lbt"));
    w.DesignChanged = true;
    w.SaveQslScript();
    QFile f(d.saveAnswer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    ASSERT_TRUE(text.contains("'Label:5160\r\n") && text.contains("'Grid:1\r\n"));
    // 2^32 + 5163 and 2^32 + 2.
    text.replace("'Label:5160", "'Label:4294972459").replace("'Grid:1", "'Grid:4294967298");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    d.notices.clear();
    d.openAnswer = d.saveAnswer;
    w.RemoteOpenQslScript();
    EXPECT_EQ(w.TemplateFile, d.saveAnswer);
    EXPECT_EQ(w.AppliedLabelStock, 5160);
    EXPECT_EQ(d.g.Reports.AveryLabel(), 5160);
    EXPECT_EQ(d.g.Reports.ReportGridFormat(), 1);
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
}

TEST(LabelPrintingService, NewStopsWhenTheSaveDidNotHappen)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    d.tick(CallEntry, true);
    w.DesignChanged = true;
    d.answer = QMessageBox::Yes;
    d.saveAnswer.clear(); // the operator cancels the Save dialog
    w.NewQSLDesign();
    EXPECT_TRUE(w.DesignChanged);
    EXPECT_TRUE(d.names().contains(QStringLiteral("Call")));
    EXPECT_EQ(d.questions, QStringList{"Save Label Changes?"});

    d.answer = QMessageBox::No;
    w.NewQSLDesign();
    EXPECT_TRUE(d.names().isEmpty());
    EXPECT_TRUE(d.ticked().isEmpty());
    EXPECT_TRUE(w.TemplateFile.isEmpty());
    EXPECT_TRUE(w.DesignChanged) << "a new design counts as changed until saved";
    EXPECT_TRUE(w.windowTitle().startsWith(QLatin1String("Label Designer (Template unnamed)")));
    // Back from the preview the caption names the (empty) file.
    w.PreviewRequested = false;
    w.PrintPreview();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Label Designer (Template ) Avery Label ") +
                                   QString::number(d.g.Reports.AveryLabel()));
}

TEST(LabelPrintingService, SaveAsPictureAndTemplate)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    d.saveRow = 2;
    d.saveAnswer = d.folder.file(QStringLiteral("label.txt"));
    w.SaveAsQslScript();
    EXPECT_FALSE(QImage(d.folder.file(QStringLiteral("label.bmp"))).isNull());
    EXPECT_TRUE(w.TemplateFile.isEmpty()) << "a picture names no template";
    d.saveRow = 1;
    d.saveAnswer = d.folder.file(QStringLiteral("label"));
    w.SaveAsQslScript();
    EXPECT_TRUE(QFile::exists(d.folder.file(QStringLiteral("label.lbt"))));
    EXPECT_EQ(w.TemplateFile, d.folder.file(QStringLiteral("label.lbt")));
    EXPECT_EQ(d.saveTitles.last(), QStringLiteral("Save Label Template As"));
    // The extension is tested as typed: capitals give the template its own.
    d.saveAnswer = d.folder.file(QStringLiteral("club.LBT"));
    w.SaveAsQslScript();
    EXPECT_EQ(w.TemplateFile, d.folder.file(QStringLiteral("club.lbt")));
    EXPECT_TRUE(QFile::exists(w.TemplateFile));
}

// Save As over a file asks before replacing it: a picture under the title
// "File Exists" without an icon, a template under the program's name with
// the question icon. No keeps the file.
TEST(LabelPrintingService, SaveAsOverAFileAsksUnderItsKindsTitle)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    for (const char *name : {"label.bmp", "label.lbt"}) {
        QFile f(d.folder.file(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    d.answer = QMessageBox::No;
    d.saveRow = 2;
    d.saveAnswer = d.folder.file(QStringLiteral("label.bmp"));
    w.SaveAsQslScript();
    d.saveRow = 1;
    d.saveAnswer = d.folder.file(QStringLiteral("label.lbt"));
    w.SaveAsQslScript();
    EXPECT_EQ(d.boxes,
              (QStringList{QStringLiteral("File Exists|%1|label.bmp already exists.  Choose Yes "
                                          "to replace old file.")
                               .arg(int(QMessageBox::NoIcon)),
                           QStringLiteral("Velorin|%1|label.lbt already exists.  Choose Yes to "
                                          "replace old file.")
                               .arg(int(QMessageBox::Question))}));
    EXPECT_EQ(d.folder.readFile(QStringLiteral("label.bmp")), QByteArray("kept"));
    EXPECT_EQ(d.folder.readFile(QStringLiteral("label.lbt")), QByteArray("kept"));
}

// Save As names each picture where it is found; one that had to be searched
// for leaves the design changed, so that closing still asks to save it.
TEST(LabelPrintingService, SaveAsMarksTheDesignChangedWhenAPictureWasSearchedFor)
{
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    struct Case
    {
        const char *stored; // the picture's stored path; "*" stands for the qsl folder
        bool changed;
    };
    const Case cases[] = {{"*/logo.png", false},
                          {"C:\\old\\pics\\logo.png", true},
                          {"/gone/pics/logo.png", true},
                          {"logo.png", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        RealDesigner d;
        Form32 &w = d.openReal();
        const QString qsl = platform::SuiteQslFolder(w.dataFolder());
        ASSERT_TRUE(QDir().mkpath(qsl));
        const QString found = QDir(qsl).filePath(QStringLiteral("logo.png"));
        ASSERT_TRUE(logo.save(found));
        QString stored = QString::fromLatin1(c.stored);
        stored.replace(QLatin1Char('*'), qsl);
        d.pic().AddObject(QStringLiteral("bmp5"), 7, 10, 10, 8, 8, stored, QString());
        w.DesignChanged = true;
        d.saveRow = 1;
        d.saveAnswer = d.folder.file(QStringLiteral("club.lbt"));
        w.SaveAsQslScript();
        ASSERT_EQ(w.TemplateFile, d.saveAnswer);
        EXPECT_TRUE(d.folder.readFile(QStringLiteral("club.lbt"))
                        .contains(("'External file: " + found + "\r\n").toUtf8()));
        EXPECT_EQ(w.DesignChanged, c.changed);
        d.answer = QMessageBox::No;
        w.close();
        EXPECT_EQ(d.questions.size(), c.changed ? 1 : 0) << d.questions.join('|').toStdString();
    }
}

// Save As writes the template under the busy pointer and gives it back after.
TEST(LabelPrintingService, SaveAsWritesUnderTheBusyPointer)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    d.saveRow = 1;
    d.saveAnswer = d.folder.file(QStringLiteral("busy"));
    const velorin::designers::testing::BusyAtTitleChange busy;
    w.SaveAsQslScript();
    ASSERT_EQ(w.TemplateFile, d.folder.file(QStringLiteral("busy.lbt")));
    EXPECT_TRUE(busy.allBusy());
    EXPECT_FALSE(QApplication::overrideCursor());
}

// Filter with contacts selected in the log window takes the selection
// whatever the report filter says, and says nothing; only an empty
// selection brings the notice and drops the filter.
TEST(LabelPrintingService, FilterWithASelectionTakesTheSelectionSilently)
{
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("N1XX")});
    QList<qint64> selection{1, 3};
    auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
    dialogs->on.logSelectionIds = [&selection] { return selection; };
    d.w = std::make_unique<Form32>(d.g, d.links(), MakeLabelPrinting(std::move(dialogs)));
    d.w->show();
    Form32 &w = *d.w;
    // No selected contact passes the report filter.
    d.g.Report.setFilter({}, QStringLiteral("call = ?"), {QStringLiteral("W1AW")});
    w.DesignerToolClick(QStringLiteral("miPrintpreview"));
    d.notices.clear();
    d.sheetCommand("miFilter");
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(d.sheet().isChecked("miFilter"));
    EXPECT_EQ(ListedCalls(w), (QStringList{"K1ABC", "N1XX"}));

    d.sheetCommand("miFilter"); // off
    selection.clear();
    d.sheetCommand("miFilter");
    EXPECT_EQ(d.notices, QStringList{"No records found, filter has been removed."});
    EXPECT_FALSE(d.sheet().isChecked("miFilter"));
    EXPECT_EQ(ListedCalls(w), (QStringList{"K1ABC", "N1XX", "W1AW"}));
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

// A sheet of framed labels to PDF, rendered at 300 dpi: every cell's top
// left corner sits at the table's inches.
QImage RenderPdf(const velorin::testing::TempFolder &folder, const QString &pdf)
{
    const QString base = folder.file(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {"-r", "300", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, base});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage(base + QStringLiteral(".png"));
}

bool Dark(const QImage &page, int x, int y)
{
    return QColor(
               page.pixel(std::clamp(x, 0, page.width() - 1), std::clamp(y, 0, page.height() - 1)))
               .lightness() < 128;
}

TEST(LabelSheetPrint, EveryStockFramedAtItsCellsInPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    velorin::testing::TempFolder folder;
    const std::pair<int, int> stocks[] = {{5160, 0}, {5161, 0}, {5162, 0}, {5163, 0}, {5164, 0},
                                          {5167, 0}, {8159, 1}, {8160, 1}, {8161, 1}, {8162, 1},
                                          {8163, 1}, {8164, 1}, {9000, 1}};
    for (const auto &[stock, sheetSize] : stocks) {
        LabelPrintDesign d;
        d.layout = *printing::LabelStockTable(stock, sheetSize);
        d.paperCode = sheetSize == 0 ? 1 : 9;
        // The label's edge, three pixels wide at 300 dpi.
        QImage frame(int(d.layout.labelWidth * 300), int(d.layout.labelHeight * 300),
                     QImage::Format_RGB32);
        frame.fill(Qt::black);
        QPainter(&frame).fillRect(frame.rect().adjusted(3, 3, -3, -3), Qt::white);
        d.picture = frame;
        d.hasReport = true;
        QList<qsl::CardContact> contacts;
        const int cells = d.layout.rows * d.layout.columns;
        for (int i = 0; i < cells; ++i) {
            qsl::CardContact c;
            c.id = i + 1;
            c.call = QStringLiteral("K%1").arg(i);
            contacts << c;
        }
        SheetDesign sheet;
        sheet.rows = d.layout.rows;
        sheet.columns = d.layout.columns;
        sheet.hasReport = true;
        const SheetLayout layout = LayOutSheets(SheetContactsOf(contacts, d), sheet);
        ASSERT_EQ(layout.labels.size(), cells) << stock;
        printing::PrintSurface prt;
        prt.BeginPreview();
        DrawLabelSheets(prt, d, contacts, layout);
        prt.EndDocument();
        const QString pdf = folder.file(QStringLiteral("sheet%1.pdf").arg(stock));
        ASSERT_TRUE(prt.SavePdf(pdf)) << stock;
        const QImage page = RenderPdf(folder, pdf);
        ASSERT_FALSE(page.isNull()) << stock;
        for (int r = 0; r < d.layout.rows; ++r) {
            for (int c = 0; c < d.layout.columns; ++c) {
                const int x =
                    int(std::lround((d.layout.leftMargin + c * d.layout.columnPitch) * 300));
                const int y =
                    int(std::lround((d.layout.topMargin + r * d.layout.labelHeight) * 300));
                // Inside the corner it is dark; two pixels before it, white
                // (unless that is the neighbour's edge, which touches).
                EXPECT_TRUE(Dark(page, x + 1, y + 1)) << stock << " cell " << r << "," << c;
                if (c == 0 && x >= 2)
                    EXPECT_FALSE(Dark(page, x - 2, y + 20)) << stock << " left of row " << r;
                if (r == 0 && y >= 2)
                    EXPECT_FALSE(Dark(page, x + 20, y - 2)) << stock << " above column " << c;
            }
        }
    }
}

// Grid on shows the layout grid on the design only: the preview and the
// printed sheet are the same as with Grid off.
TEST(LabelPrintingService, NeitherPreviewNorPrintShowsTheLayoutGrid)
{
    if (!velorin::testing::HavePdfToPpm())
        GTEST_SKIP() << "pdftoppm is not installed";
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC")});
    const QString printed = d.folder.file(QStringLiteral("labels.pdf"));
    Form32 &w = d.openPrintingTo(printed);
    d.answer = QMessageBox::No;
    designers::testing::ExpectTheGridNeverPrinted(
        w, *w.ActiveBar1, *w.Pic1, d.folder, printed, [&](const QString &preview) {
            EXPECT_TRUE(
                designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
            EXPECT_TRUE(w.findChild<printing::PrintSurface *>(QStringLiteral("LabelPrintSurface"))
                            ->SavePdf(preview));
            EXPECT_TRUE(designers::testing::ClickTool(w, *w.ActiveBar2, QStringLiteral("print")));
            EXPECT_TRUE(designers::testing::ClickTool(w, *w.ActiveBar2, QStringLiteral("miClose")));
        });
}

TEST(LabelPrintingService, PrintRunMarksOnlyThePrintedContacts)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5167); // 80 labels a sheet
    QStringList calls, sent;
    for (int i = 1; i <= 90; ++i) {
        calls << QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
        sent << (i == 1 || i == 90 ? QStringLiteral("p") : QStringLiteral("P"));
    }
    d.logbook(calls, sent);
    const QString pdf = d.folder.file(QStringLiteral("labels.pdf"));
    auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
    dialogs->on.printDialog = [&pdf](QPrinter &printer, int, int last, int choices) {
        EXPECT_EQ(last, 20);
        EXPECT_EQ(choices, PrintChoicePages | PrintChoiceCurrentSheet) << "from the preview";
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(1, 1);
        return true;
    };
    d.w = std::make_unique<Form32>(d.g, d.links(), MakeLabelPrinting(std::move(dialogs)));
    d.w->show();
    Form32 &w = *d.w;
    ASSERT_EQ(w.printing().QueryLabelSource(w, false), 90);

    // The preview asks nothing and shows the sheets.
    w.PreviewRequested = true;
    w.PrintPreview();
    EXPECT_TRUE(d.questions.isEmpty());
    EXPECT_EQ(w.printing().PreviewPageCount(w), 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
    EXPECT_EQ(w.printing().FindInPreview(w, QStringLiteral("K085")), 2);

    d.answer = QMessageBox::Yes;
    w.DoPrint();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(d.questions, QStringList{"Convert any QSL-S from 'P' to 'Y'?"});
    DbConnection c(d.g.Log.path());
    QSqlQuery q(c.db());
    q.exec(QStringLiteral("SELECT qsl_sent, COUNT(*) FROM MainLog GROUP BY qsl_sent"));
    QStringList counts;
    while (q.next())
        counts << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    // One sheet of 80, the printed "p" among them: the other nine stay
    // pending, the unprinted "p" too.
    EXPECT_EQ(counts, (QStringList{"P=9", "Y=80", "p=1"}));

    // Back to the design view.
    w.PreviewRequested = false;
    w.PrintPreview();
    EXPECT_TRUE(w.windowTitle().startsWith(QLatin1String("Label Designer")));
}

// The report block reads its colour texts number by number: a text without
// numbers is black, a fraction is rounded, whatever the canvas held before.
TEST(LabelPrintingService, TheReportBlockReadsItsColourTextsNumberByNumber)
{
    struct Case
    {
        const char *fill;
        QRgb expected;
    } cases[] = {
        {"white", qRgb(0, 0, 0)},
        {"RGB(0, 127.6, 0)", qRgb(0, 128, 0)},
        {"RGB(255,255,0)", qRgb(255, 255, 0)},
    };
    RealDesigner d;
    Form32 &w = d.openReal();
    canvas::Pic &pic = *w.Pic1;
    const int i = pic.ObjectIndex(QStringLiteral("report"));
    ASSERT_GT(i, 0);
    for (const Case &c : cases) {
        // The canvas was last left with a fill of another colour.
        pic.setFillColor(0x0000FF);
        ASSERT_TRUE(pic.SetObjectAttributes(
            QStringLiteral("report"),
            QStringLiteral("FillStyle=1;FillColor=") + QLatin1String(c.fill), 1));
        pic.Redraw();
        const QImage image = pic.RenderImage();
        // Below the empty values row of the first column: the fill alone.
        const QPoint at(pic.ObjectLeft(i) + int(0.1 * pic.ObjectWidth(i)),
                        pic.ObjectTop(i) + int(0.85 * pic.ObjectHeight(i)));
        EXPECT_EQ(QColor(image.pixel(at)), QColor(c.expected)) << c.fill;
    }
}

// "No Headers" takes the column titles off the report block: on the design
// and on the enlarged copy labels and previews are drawn from.
TEST(LabelPrintingService, NoHeadersTakesTheTitlesOffTheReportBlock)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    ASSERT_TRUE(w.List1->isTicked(ReportEntry));
    const auto ink = [](const QImage &image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    const auto drawn = [&](canvas::Pic &pic) {
        if (&pic == w.Pic2)
            w.BuildPrintCopy();
        pic.Redraw();
        return ink(pic.RenderImage());
    };
    const int design = drawn(*w.Pic1);
    const int print = drawn(*w.Pic2);
    d.tick(NoHeadersEntry, true);
    ASSERT_TRUE(w.bRemoveHeaders);
    const int designBare = drawn(*w.Pic1);
    const int printBare = drawn(*w.Pic2);
    EXPECT_GT(designBare, 0); // the frame and the grid stay
    EXPECT_LT(designBare, design);
    EXPECT_LT(printBare, print);
}

// The label picture Save Label As writes from the preview (`row` 2 a
// bitmap, 3 a JPEG) for one contact logged on `band` in CW; `ready` acts on
// the designer first; `mode`, when given, gets the picture file's permissions.
QImage SavedLabelPicture(const QVariant &band, int row,
                         const std::function<void(RealDesigner &)> &ready = {},
                         QFileDevice::Permissions *mode = nullptr)
{
    RealDesigner d;
    d.logbook({QStringLiteral("DL1ABC")});
    {
        DbConnection c(d.g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("UPDATE MainLog SET band = ?, mode = 'CW'"));
        q.addBindValue(band);
        EXPECT_TRUE(q.exec());
    }
    Form32 &w = d.openReal();
    if (ready)
        ready(d);
    EXPECT_EQ(w.printing().QueryLabelSource(w, false), 1);
    w.PreviewRequested = true;
    w.PrintPreview();
    d.saveRow = row;
    d.saveAnswer = d.folder.file(QStringLiteral("whatever"));
    w.SaveAsQslScript();
    const QString picture =
        QDir(d.g.DataPath)
            .filePath(QStringLiteral("QSL/DL1ABC.") + QLatin1String(row == 2 ? "bmp" : "jpg"));
    if (mode)
        *mode = QFile::permissions(picture);
    return QImage(picture);
}

// The label picture from the preview is the operator's alone and never goes
// through a link planted where it is written.
TEST(LabelPrintingService, ThePreviewPictureIsWrittenPrivatelyAndNeverThroughALink)
{
    const QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    const QImage refused = SavedLabelPicture(QStringLiteral("20M"), 2, [&](RealDesigner &d) {
        const QString qsl = QDir(d.g.DataPath).filePath(QStringLiteral("QSL"));
        ASSERT_TRUE(QDir().mkpath(qsl));
        ASSERT_TRUE(QFile::link(target, QDir(qsl).filePath(QStringLiteral("DL1ABC.bmp"))));
    });
    EXPECT_TRUE(refused.isNull());
    EXPECT_FALSE(QFile::exists(target));
    QFileDevice::Permissions kept;
    EXPECT_FALSE(SavedLabelPicture(QStringLiteral("20M"), 2, {}, &kept).isNull());
    EXPECT_FALSE(kept & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                         QFileDevice::WriteOther));
}

// Save Label As from the preview opens on the type shown when it last
// closed, after a Cancel too.
TEST(LabelPrintingService, SaveAsFromThePreviewOpensOnTheTypeShownLast)
{
    RealDesigner d;
    d.logbook({QStringLiteral("DL1ABC")});
    QList<int> opened;
    int picked = 0;
    auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
    dialogs->on.saveFile = [&](const QString &, const QString &, const QStringList &,
                               const QString &, int *row) {
        opened << *row;
        *row = picked;
        return QString(); // cancelled
    };
    d.w = std::make_unique<Form32>(d.g, d.links(), MakeLabelPrinting(std::move(dialogs)));
    d.w->show();
    Form32 &preview = *d.w;
    ASSERT_EQ(preview.printing().QueryLabelSource(preview, false), 1);
    preview.PreviewRequested = true;
    preview.PrintPreview();
    for (const int row : {3, 2, 2}) {
        picked = row;
        preview.SaveAsQslScript();
    }
    EXPECT_EQ(opened, (QList<int>{1, 3, 2}));
}

// Under "No Headers" the block keeps its frame and every rule, the one
// under the headings too, and shows neither titles nor values, also on the
// label pictures saved from the preview.
TEST(LabelPrintingService, NoHeadersKeepsTheRulesAndLeavesTheValuesOut)
{
    const auto darkNear = [](const QImage &image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            if (qGray(image.pixel(x, y + dy)) < 128)
                return true;
        return false;
    };
    for (const int grid : {1, 2}) {
        SCOPED_TRACE(grid);
        RealDesigner d;
        Form32 &w = d.openReal();
        // The designer follows the setting as it changes.
        d.g.Reports.setReportGridFormat(qint16(grid));
        d.tick(NoHeadersEntry, true);
        ASSERT_TRUE(w.bRemoveHeaders);
        canvas::Pic &pic = *w.Pic1;
        const int i = pic.ObjectIndex(QStringLiteral("report"));
        ASSERT_GT(i, 0);
        const int left = pic.ObjectLeft(i), top = pic.ObjectTop(i), wide = pic.ObjectWidth(i);
        const int row = int(RoundEven(0.05 * wide));
        pic.Redraw();
        const QImage design = pic.RenderImage();
        // Left of the first column's heading, where only the rule can be.
        const int x = left + int(0.03 * wide);
        EXPECT_TRUE(darkNear(design, x, top + (grid == 1 ? row : 3 * row)))
            << "the rule under the headings";
        if (grid == 2)
            EXPECT_TRUE(darkNear(design, x, top + 2 * row));
    }

    const auto picture = [](const char *band) {
        return SavedLabelPicture(QLatin1String(band), 2,
                                 [](RealDesigner &d) { d.tick(NoHeadersEntry, true); });
    };
    const QImage twenty = picture("20M");
    ASSERT_FALSE(twenty.isNull());
    EXPECT_EQ(twenty, picture("40M")) << "no value on the label";
}

// On the enlarged copy labels are drawn from, the block's column lines are
// as many pixels wide as the copy is enlarged, a card's twice that.
TEST(LabelPrintingService, TheColumnLinesOfTheEnlargedCopyAreFactorPixelsWide)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    ASSERT_GT(w.iFactor, 1);
    // The copy on a white bitmap of its enlarged size, as printing makes it.
    w.Pic2->setBackColor(0xFFFFFF);
    w.Pic2->CreateBitmap(QString(), int(w.canvasPixelsWide()) * w.iFactor,
                         int(w.canvasPixelsHigh()) * w.iFactor);
    w.BuildPrintCopy();
    canvas::Pic &pic = *w.Pic2;
    pic.Redraw();
    const QImage image = pic.RenderImage();
    const int i = pic.ObjectIndex(QStringLiteral("report"));
    ASSERT_GT(i, 0);
    const int left = pic.ObjectLeft(i), top = pic.ObjectTop(i);
    const int wide = pic.ObjectWidth(i), high = pic.ObjectHeight(i);
    // Across the line between RADIO and DATE, below the headings and above
    // the values.
    const int y = top + int(0.4 * high);
    const int at = left + int(0.25 * wide);
    int dark = 0;
    for (int x = at - 4 * w.iFactor; x <= at + 4 * w.iFactor; ++x)
        dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GE(dark, w.iFactor - 1);
    EXPECT_LE(dark, w.iFactor + 1);
}

TEST(LabelPrintingService, PreviewWantsAReportOrMailingLabel)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    d.tick(ReportEntry, false);
    w.PreviewRequested = true;
    w.PrintPreview();
    EXPECT_EQ(d.notices, QStringList{"Labels must contain a report block or a mailing address."});
    d.notices.clear();
    d.tick(ReportEntry, true);
    w.PreviewRequested = true;
    w.PrintPreview();
    EXPECT_EQ(d.notices, QStringList{"No log entries found."});
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

TEST(LabelTemplate, PictureNamesAndWebPage)
{
    velorin::testing::TempFolder folder;
    EXPECT_EQ(FreeLabelPictureName(QStringLiteral("DL1ABC/P"), "jpg", folder.path()),
              QStringLiteral("DL1ABC-P.jpg"));
    folder.writeFile(QStringLiteral("DL1ABC-P.jpg"), "x");
    EXPECT_EQ(FreeLabelPictureName(QStringLiteral("DL1ABC/P"), "jpg", folder.path()),
              QStringLiteral("DL1ABC-P1.jpg"));
    folder.writeFile(QStringLiteral("DL1ABC-P1.jpg"), "x");
    EXPECT_EQ(FreeLabelPictureName(QStringLiteral("DL1ABC/P"), "jpg", folder.path()),
              QStringLiteral("DL1ABC-P2.jpg"));
    EXPECT_EQ(FreeLabelPictureName(QStringLiteral("../..\\x"), "bmp", folder.path()),
              QStringLiteral("------x.bmp"));
    EXPECT_EQ(FreeLabelPictureName(QString(), "bmp", folder.path()), QStringLiteral("label.bmp"));
    const QByteArray page = LabelWebPage({QStringLiteral("a\"b.jpg")});
    EXPECT_TRUE(page.startsWith("<HTML>\r\n<HEAD>\r\n"));
    EXPECT_TRUE(page.contains("<img src=\"a&quot;b.jpg\">\r\n<br>\r\n<hr>\r\n"));
    EXPECT_TRUE(page.endsWith("</center>\r\n</BODY>\r\n</HEAD>\r\n</HTML>\r\n"));
}

TEST(LabelPrintingService, FollowsTheGridAndStockReportSettingsSaved)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5160);
    Form32 &w = d.openReal();
    // Nothing polls the settings.
    EXPECT_FALSE(w.findChild<QTimer *>(QStringLiteral("Timer2")));
    const auto saved = [&d] { d.g.Tables->tellReportSettingsSaved(d.g.Reports); };

    // A label without report block gets one when the grid format changes,
    // where the operator took the last one away.
    const auto block = [&d] { return d.pic().ObjectIndex(QStringLiteral("report")); };
    ASSERT_GT(block(), 0);
    ASSERT_TRUE(d.pic().SetObjectLeft(QStringLiteral("report"), d.pic().ObjectLeft(block()) + 7));
    const int left = d.pic().ObjectLeft(block());
    d.tick(ReportEntry, false);
    ASSERT_EQ(block(), 0);
    ASSERT_FALSE(d.ticked().contains(ReportEntry));
    d.g.Reports.setReportGridFormat(2);
    saved();
    ASSERT_GT(block(), 0);
    EXPECT_EQ(d.pic().ObjectLeft(block()), left);
    EXPECT_TRUE(d.ticked().contains(ReportEntry));
    EXPECT_EQ(w.AppliedReportGrid, 2);
    // The same format saved again leaves the design alone.
    d.tick(ReportEntry, false);
    saved();
    EXPECT_EQ(block(), 0);
    // With one, it is drawn anew.
    d.tick(ReportEntry, true);
    d.g.Reports.setReportGridFormat(1);
    saved();
    EXPECT_GT(d.pic().ObjectIndex(QStringLiteral("report")), 0);
    EXPECT_TRUE(d.ticked().contains(ReportEntry));

    w.DesignChanged = false;
    d.g.Reports.setAveryLabel(5163);
    saved();
    EXPECT_EQ(w.AppliedLabelStock, 5163);
    EXPECT_DOUBLE_EQ(w.vLabelHeight, 2);
    EXPECT_TRUE(w.DesignChanged);
}

TEST(LabelPrintingService, PreviewSavesTheLabelAsPictureAndPage)
{
    RealDesigner d;
    d.logbook({QStringLiteral("DL1ABC/P")});
    Form32 &w = d.openReal();
    ASSERT_EQ(w.printing().QueryLabelSource(w, false), 1);
    w.PreviewRequested = true;
    w.PrintPreview();
    ASSERT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
    d.saveRow = 3;
    d.saveAnswer = d.folder.file(QStringLiteral("whatever"));
    w.SaveAsQslScript();
    const QString qsl = QDir(d.g.DataPath).filePath(QStringLiteral("QSL/"));
    EXPECT_FALSE(QImage(qsl + QStringLiteral("DL1ABC-P.jpg")).isNull());
    d.saveRow = 1;
    d.saveAnswer = d.folder.file(QStringLiteral("page.htm"));
    w.SaveAsQslScript();
    EXPECT_FALSE(QImage(qsl + QStringLiteral("DL1ABC-P1.jpg")).isNull());
    EXPECT_TRUE(d.folder.readFile(QStringLiteral("page.htm")).contains("DL1ABC-P1.jpg"));
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('\n').toStdString();
}

// The page says Windows-1252: a call with letters beyond ASCII names its
// picture in that code page, or by character reference where it has none.
TEST(LabelPrintingService, ThePageNamesItsPictureInItsOwnCodePage)
{
    const struct
    {
        QString call;
        QByteArray source;
    } cases[] = {
        {QStringLiteral("OZ/S\u00d81X"), "<img src=\"OZ-S\xd8"
                                         "1X.jpg\">"},
        {QStringLiteral("SP\u01411X"), "<img src=\"SP&#321;1X.jpg\">"},
        {QStringLiteral("DL1ABC"), "<img src=\"DL1ABC.jpg\">"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        RealDesigner d;
        d.logbook({c.call});
        Form32 &w = d.openReal();
        ASSERT_EQ(w.printing().QueryLabelSource(w, false), 1);
        w.PreviewRequested = true;
        w.PrintPreview();
        d.saveRow = 1;
        d.saveAnswer = d.folder.file(QStringLiteral("page.htm"));
        w.SaveAsQslScript();
        const QByteArray page = d.folder.readFile(QStringLiteral("page.htm"));
        EXPECT_TRUE(page.contains(c.source)) << page.toStdString();
        QString picture = c.call;
        picture.replace(QLatin1Char('/'), QLatin1Char('-'));
        EXPECT_FALSE(QImage(QDir(d.g.DataPath).filePath(QStringLiteral("QSL/") + picture + ".jpg"))
                         .isNull());
        EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('\n').toStdString();
    }
}

// The preview and the print run keep the enlarged label as temp.bmp, twice
// and three times the design; a copy that cannot be kept is told.
TEST(LabelPrintingService, TheEnlargedLabelIsKeptOrItsLossIsTold)
{
    RealDesigner d;
    d.logbook({QStringLiteral("DL1ABC")});
    Form32 &w = d.openPrintingTo(d.folder.file(QStringLiteral("labels.pdf")));
    ASSERT_EQ(w.printing().QueryLabelSource(w, false), 1);
    const QString temp = QDir(w.dataFolder()).filePath(QStringLiteral("temp.bmp"));
    const QSize design(int(w.canvasPixelsWide()), int(w.canvasPixelsHigh()));

    w.PreviewRequested = true;
    w.PrintPreview();
    EXPECT_EQ(QImage(temp).size(), design * 2);
    d.answer = QMessageBox::No;
    w.DoPrint();
    EXPECT_EQ(QImage(temp).size(), design * 3);
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();

    ASSERT_TRUE(QFile::remove(temp));
    ASSERT_TRUE(QDir(w.dataFolder()).mkpath(QStringLiteral("temp.bmp")));
    w.DoPrint();
    ASSERT_EQ(d.notices, QStringList{"Can't find enlarged file."});
    EXPECT_EQ(d.noticeIcons, QList<int>{int(QMessageBox::Warning)});
}

// The report block of the label Save Label As writes shows the band as
// logged, and "UNK" when neither band nor receive frequency is known.
TEST(LabelPrintingService, TheLabelPictureShowsTheBandAsLogged)
{
    const auto picture = [](const QVariant &band) { return SavedLabelPicture(band, 3); };
    const QImage lower = picture(QStringLiteral("20m")), upper = picture(QStringLiteral("20M"));
    ASSERT_FALSE(lower.isNull());
    EXPECT_NE(lower, upper);
    EXPECT_EQ(picture(QVariant()), picture(QStringLiteral("UNK")));
}

// A filter that matches nothing in a log that gives nothing either: the
// operator is told once that it was removed.
TEST(LabelPrintingService, AFilterRemovedIsToldOnce)
{
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC")});
    d.g.Log.setLogName(QStringLiteral("Other")); // no contacts of its own
    Form32 &w = d.openReal();
    d.g.Report.setFilter(ReportFilter{}, QStringLiteral("call = ?"), {QStringLiteral("ZZ9")});
    w.SheetToolClick(QStringLiteral("miFilter"));
    EXPECT_EQ(d.notices, QStringList{"No records found, filter has been removed."});
    EXPECT_FALSE(w.ActiveBar2->isChecked(QStringLiteral("miFilter")));
    EXPECT_EQ(w.DBList1->count(), 0);
}

// The label's date column names the month in the operator's language; the
// run traces its QSL conversion switches and the print its page count.
TEST(LabelPrintingService, DatesInTheOperatorsLanguageAndTheRunsTraceLines)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW")});
    {
        DbConnection c(d.g.Log.path());
        QSqlQuery(c.db()).exec(
            QStringLiteral("UPDATE MainLog SET time_start = '2024-05-03T10:00:00Z'"));
    }
    const QString pdf = d.folder.file(QStringLiteral("labels.pdf"));
    Form32 &w = d.openPrintingTo(pdf);
    // The labels' own switch, not the QSL cards'.
    d.g.Reports.setConvertPtoYQSL(false);
    d.g.Reports.setConvertPtoYLabel(true);
    const velorin::testing::TraceCapture trace;
    ASSERT_EQ(w.printing().QueryLabelSource(w, false), 2);
    w.PreviewRequested = true;
    w.PrintPreview();
    EXPECT_GT(w.printing().FindInPreview(w, QStringLiteral("03-Mai-2024")), 0);
    EXPECT_TRUE(trace.lines().contains("Label convert P, PPreview=True and pCP-Y=True"))
        << trace.lines().join('\n').toStdString();
    d.answer = QMessageBox::No;
    w.DoPrint();
    QLocale::setDefault(before);
    EXPECT_TRUE(QFile::exists(pdf));
    const QStringList lines = trace.lines();
    EXPECT_TRUE(lines.contains("Label print page count: 1")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Label convert P, PPreview=False and pCP-Y=True"));
}

// A contact without a start time is dated as the day the date count starts
// from, at 0000.
TEST(LabelPrintingService, AContactWithoutAStartTimeIsDatedAtTheCountsStart)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC")});
    {
        DbConnection c(d.g.Log.path());
        ASSERT_TRUE(QSqlQuery(c.db()).exec(QStringLiteral("UPDATE MainLog SET time_start = NULL")));
    }
    Form32 &w = d.openPrintingTo(d.folder.file(QStringLiteral("labels.pdf")));
    ASSERT_EQ(w.printing().QueryLabelSource(w, false), 1);
    w.PreviewRequested = true;
    w.PrintPreview();
    QLocale::setDefault(before);
    EXPECT_GT(w.printing().FindInPreview(w, QStringLiteral("30-Dec-1899")), 0);
    EXPECT_GT(w.printing().FindInPreview(w, QStringLiteral("0000")), 0);
}

// The preview of `count` contacts on sheets of 80 labels, shown: its print
// surface and the view the operator turns the wheel over (null when either
// is missing).
struct ShownPreview
{
    printing::PrintSurface *prt = nullptr;
    QAbstractScrollArea *view = nullptr;

    void wheel(QPoint angle, Qt::KeyboardModifiers keys) const
    {
        const QPointF at = view->viewport()->rect().center();
        QWheelEvent e(at, view->viewport()->mapToGlobal(at), {}, angle, Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &e);
    }
};

ShownPreview PreviewOfContacts(RealDesigner &d, int count)
{
    d.g.Reports.setAveryLabel(5167); // 80 labels a sheet
    QStringList calls;
    for (int i = 1; i <= count; ++i)
        calls << QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
    d.logbook(calls);
    Form32 &w = d.openReal();
    EXPECT_EQ(w.printing().QueryLabelSource(w, false), count);
    w.PreviewRequested = true;
    w.PrintPreview();
    EXPECT_EQ(w.printing().PreviewPageCount(w), (count + 79) / 80);
    ShownPreview shown;
    shown.prt = w.findChild<printing::PrintSurface *>(QStringLiteral("LabelPrintSurface"));
    if (shown.prt)
        if (auto *preview = shown.prt->findChild<QPrintPreviewWidget *>())
            shown.view = preview->findChild<QAbstractScrollArea *>();
    return shown;
}

// A zoom of the operator's own, Ctrl and the wheel over the preview, takes
// the check off the view tools and holds on the next page.
TEST(LabelPrintingService, AWheelZoomHoldsOnThePreviewsNextPage)
{
    RealDesigner d;
    const ShownPreview shown = PreviewOfContacts(d, 90);
    ASSERT_TRUE(shown.view);
    Form32 &w = *d.w;
    w.ActiveBar2->tool(QStringLiteral("miNormal"))->trigger();
    ASSERT_TRUE(w.ActiveBar2->isChecked(QStringLiteral("miNormal")));
    shown.wheel({0, 120}, Qt::ControlModifier);
    const double zoomed = shown.prt->ZoomPercent();
    EXPECT_FALSE(w.ActiveBar2->isChecked(QStringLiteral("miNormal")));
    EXPECT_FALSE(w.ActiveBar2->isChecked(QStringLiteral("miPageLayout")));
    w.ActiveBar2->tool(QStringLiteral("miNext"))->trigger();
    EXPECT_EQ(shown.prt->ZoomMode(), 0);
    EXPECT_DOUBLE_EQ(shown.prt->ZoomPercent(), zoomed);
}

// The operator scrolls the preview to its last sheet: the caption names that
// sheet, and Previous and a view tool go on from it, not from the sheet the
// tools showed last.
TEST(LabelPrintingService, PageToolsGoOnFromTheSheetScrolledTo)
{
    RealDesigner d;
    const ShownPreview shown = PreviewOfContacts(d, 250);
    ASSERT_TRUE(shown.view);
    Form32 &w = *d.w;
    for (int turn = 0; turn < 400 && shown.prt->PreviewPage() < 4; ++turn)
        shown.wheel({0, -120}, Qt::NoModifier);
    ASSERT_EQ(shown.prt->PreviewPage(), 4);
    QAction *page = w.ActiveBar2->tool(QStringLiteral("miPage"));
    EXPECT_EQ(page->text(), QStringLiteral("4 of 4"));

    const auto press = [&w](const char *tool) {
        auto *button =
            w.PrintBand->findChild<QToolButton *>(QLatin1String(tool) + QLatin1String("Button"));
        ASSERT_TRUE(button) << tool;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    press("miPrevious");
    EXPECT_EQ(shown.prt->PreviewPage(), 3);
    EXPECT_EQ(page->text(), QStringLiteral("3 of 4"));
    press("miNormal");
    EXPECT_EQ(shown.prt->PreviewPage(), 3);
    EXPECT_EQ(page->text(), QStringLiteral("3 of 4"));
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

// A sheet of 5163 labels with a grid-2 report block.
LabelPrintDesign ReportBlockDesign()
{
    LabelPrintDesign d;
    d.layout = *printing::LabelStockTable(5163, 0);
    d.hasReport = true;
    d.report = QRect(10, 20, 350, 120);
    d.headerHeight = 15;
    d.grid = 2;
    return d;
}

SheetDesign ReportSheetOf(const LabelPrintDesign &d)
{
    SheetDesign sheet;
    sheet.rows = d.layout.rows;
    sheet.columns = d.layout.columns;
    sheet.hasReport = true;
    return sheet;
}

TEST(LabelSheetPrint, HeadingCreditAndNullFields)
{
    LabelPrintDesign d = ReportBlockDesign();
    d.credit = true;
    QList<qsl::CardContact> contacts(2);
    contacts[0].id = 1;
    contacts[0].call = QStringLiteral("K1ABC");
    contacts[0].rxFrequency = 1402500;
    contacts[0].mode = QStringLiteral("CW");
    contacts[1].id = 2; // nothing known at all
    SheetDesign sheet = ReportSheetOf(d);
    printing::PrintSurface prt;
    prt.BeginPreview();
    sheet.reportLines = ReportLinesOfDesign(prt, d);
    EXPECT_GT(sheet.reportLines, 1);
    const SheetLayout layout = LayOutSheets(SheetContactsOf(contacts, d), sheet);
    ASSERT_EQ(layout.labels.size(), 2);
    DrawLabelSheets(prt, d, contacts, layout);
    prt.EndDocument();
    EXPECT_EQ(prt.FindText(QStringLiteral("   to radio K1ABC")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("   to radio unknown")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("Verified and Printed by Velorin")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("20M")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("unk")), 1);
    // No start time dates the contact from the day the date count starts.
    EXPECT_EQ(prt.FindText(QLocale().toString(QDate(1899, 12, 30), QStringLiteral("dd-MMM-yyyy"))),
              1);
    EXPECT_EQ(prt.FindText(QStringLiteral("0000")), 1);
}

// The band column of a contact without a band comes from its stored receive
// frequency; one too large for 32 bits names no band.
TEST(LabelSheetPrint, BandOfTheStoredReceiveFrequency)
{
    const struct
    {
        QVariant stored;
        const char *band;
    } cases[] = {
        {qlonglong(1402500), "20M"},
        {1402500.4, "20M"},
        {qlonglong(700000), "40M"},
        {qlonglong(4294967296LL + 1402500), "UNK"},
    };
    for (const auto &c : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Logbook.db"));
        ASSERT_TRUE(CreateEmptyLogbook(path));
        {
            DbConnection db(path);
            QSqlQuery q(db.db());
            q.prepare(QStringLiteral("INSERT INTO MainLog (id, call, time_start, log_name, mode, "
                                     "rx_frequency) VALUES (1, 'K1ABC', '2024-01-01T10:00:00Z', "
                                     "'Main', 'CW', ?)"));
            q.addBindValue(c.stored);
            ASSERT_TRUE(q.exec());
        }
        qsl::ContactSourceRequest request;
        request.currentLog = QStringLiteral("Main");
        const qsl::ContactSource source = qsl::LoadCardContacts(path, request);
        ASSERT_EQ(source.contacts.size(), 1) << source.error.toStdString();

        const LabelPrintDesign d = ReportBlockDesign();
        SheetDesign sheet = ReportSheetOf(d);
        printing::PrintSurface prt;
        prt.BeginPreview();
        sheet.reportLines = ReportLinesOfDesign(prt, d);
        const SheetLayout layout = LayOutSheets(SheetContactsOf(source.contacts, d), sheet);
        DrawLabelSheets(prt, d, source.contacts, layout);
        prt.EndDocument();
        const QString band = QLatin1String(c.band);
        EXPECT_EQ(prt.FindText(band), 1) << c.band;
        if (band != QLatin1String("20M"))
            EXPECT_EQ(prt.FindText(QStringLiteral("20M")), 0) << c.band;
    }
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

// The height of the values line of a grid-2 block `wide` pixels wide: the
// values font is the smallest size at which 12 X outgrow a third of it.
int ValuesLineHeight(const LabelPrintDesign &d, int wide)
{
    printing::PrintSurface prt;
    prt.BeginPreview();
    prt.setPrintFontName(QStringLiteral("Arial"));
    prt.setFontBold(true);
    for (int size = 2; size <= 32; ++size) {
        prt.setPrintFontSize(size);
        if (prt.TextWidth(QString(12, QLatin1Char('X'))) > 0.33 * wide * d.tppX)
            break;
    }
    return prt.TextHeight(QStringLiteral("X"));
}

// `count` contacts of one call.
QList<qsl::CardContact> ContactsOfOneCall(int count)
{
    QList<qsl::CardContact> contacts(count);
    for (int i = 0; i < count; ++i) {
        contacts[i].id = i + 1;
        contacts[i].call = QStringLiteral("K1ABC");
    }
    return contacts;
}

// The sheet of the design's stock with its report block, from the block's
// room on `page`.
SheetDesign SheetWithReport(printing::PrintSurface &page, const LabelPrintDesign &d)
{
    SheetDesign sheet;
    sheet.rows = d.layout.rows;
    sheet.columns = d.layout.columns;
    sheet.hasReport = true;
    sheet.reportLines = ReportLinesOfDesign(page, d);
    return sheet;
}

// A group of one call fills the report block down to its bottom edge, the
// block's top plus its height: a values line that ends just above that edge
// still belongs to the label.
TEST(LabelSheetPrint, AGroupFillsTheBlockToItsBottomEdge)
{
    LabelPrintDesign d;
    d.layout = *printing::LabelStockTable(5163, 0);
    d.hasReport = true;
    d.headerHeight = 15;
    d.grid = 2;
    const int wide = 350, top = 20;
    const int line = ValuesLineHeight(d, wide);
    const int headerY = int(std::lround((d.headerHeight + 3) * d.tppY));
    for (const int lines : {2, 3, 4}) {
        SCOPED_TRACE(lines);
        // The lowest block in which line `lines` - 1 still fits: its top plus
        // one line stays above the bottom edge less one line.
        const int high = int((lines * line + headerY) / d.tppY) + 1;
        d.report = QRect(10, top, wide, high);
        const QList<qsl::CardContact> contacts = ContactsOfOneCall(lines);
        printing::PrintSurface page;
        page.BeginPreview();
        const SheetDesign sheet = SheetWithReport(page, d);
        const SheetLayout layout = LayOutSheets(SheetContactsOf(contacts, d), sheet);
        ASSERT_EQ(layout.labels.size(), 1) << "one label";
        EXPECT_EQ(layout.labels[0].contacts.size(), lines);
        DrawLabelSheets(page, d, contacts, layout);
        page.EndDocument();
        EXPECT_EQ(page.FindText(QStringLiteral("   to radio K1ABC")), 1);
    }
}

// On a screen of 7.5 twips a pixel an odd pixel lands on a half twip,
// which goes to the even twip: a block whose bottom edge leaves room for a
// 15th line only so rounded holds 15 contacts of one call.
TEST(LabelSheetPrint, HalfTwipsOfTheBlockGoToTheEvenTwip)
{
    LabelPrintDesign d;
    d.layout = *printing::LabelStockTable(5163, 0);
    d.hasReport = true;
    d.headerHeight = 0; // (0 + 3) × 7.5 = 22.5 twips: 22
    d.grid = 2;
    d.tppX = d.tppY = 7.5;
    const int wide = 350, top = 23; // 172.5 twips: 172
    const int line = ValuesLineHeight(d, wide);
    // The bottom edge at 15 lines + 195 twips: the 15th line fits below a
    // heading at 22 + 172 twips, not below one at 23 + 173.
    const int bottom = 2 * (line + 13);
    d.report = QRect(10, top, wide, bottom - top);
    const int lines = 15;
    const QList<qsl::CardContact> contacts = ContactsOfOneCall(lines);
    printing::PrintSurface page;
    page.BeginPreview();
    const SheetDesign sheet = SheetWithReport(page, d);
    EXPECT_EQ(sheet.reportLines, lines);
    const SheetLayout layout = LayOutSheets(SheetContactsOf(contacts, d), sheet);
    ASSERT_EQ(layout.labels.size(), 1) << "one label";
    EXPECT_EQ(layout.labels[0].contacts.size(), lines);
}

TEST(LabelSheet, SheetsOfThePrintChoice)
{
    struct Case
    {
        SheetRange range;
        int from, to, current, maxPage;
        int first, last, start;
    };
    const Case cases[] = {
        {SheetRange::All, 0, 0, 3, 20, 1, 20, 0},     {SheetRange::All, 0, 0, 3, 1, 1, 1, 0},
        {SheetRange::Current, 0, 0, 3, 20, 3, 3, 60}, {SheetRange::Pages, 2, 4, 1, 20, 2, 4, 30},
        {SheetRange::Pages, 5, 2, 1, 20, 5, 5, 120},
    };
    for (const Case &c : cases) {
        const PrintSheets p = SheetsOfChoice(c.range, c.from, c.to, c.current, c.maxPage, 30);
        EXPECT_EQ(p.first, c.first) << int(c.range) << c.from;
        EXPECT_EQ(p.last, c.last) << int(c.range) << c.from;
        EXPECT_EQ(p.startContact, c.start) << int(c.range) << c.from;
    }
}

TEST(LabelPrintingService, MoreThan500LabelsAsksFirst)
{
    RealDesigner d;
    QStringList calls;
    for (int i = 0; i < 501; ++i)
        calls << QStringLiteral("K%1").arg(i);
    d.logbook(calls, QStringList(501, QStringLiteral("P")));
    bool dialogShown = false;
    int lastOffered = 0, choicesOffered = -1;
    auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
    dialogs->on.printDialog = [&](QPrinter &, int, int last, int choices) {
        dialogShown = true;
        lastOffered = last;
        choicesOffered = choices;
        return false;
    };
    d.w = std::make_unique<Form32>(d.g, d.links(), MakeLabelPrinting(std::move(dialogs)));
    Form32 &w = *d.w;
    ASSERT_EQ(w.printing().QueryLabelSource(w, false), 501);
    const velorin::testing::TraceCapture trace;
    d.answer = QMessageBox::Cancel;
    w.DoPrint();
    ASSERT_EQ(d.questions.size(), 1);
    EXPECT_EQ(d.questions[0],
              QStringLiteral("Velorin has found 501 labels to be printed.  Only the first 500 "
                             "labels will be included (or use 'Selection')."));
    EXPECT_FALSE(dialogShown);
    // Turned down at the question: no print run is traced.
    EXPECT_FALSE(trace.lines().join('\n').contains(QLatin1String("Label print page count")))
        << trace.lines().join('\n').toStdString();
    d.answer = QMessageBox::Ok;
    w.DoPrint();
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(trace.lines().join('\n').contains(QLatin1String("Label print page count")))
        << trace.lines().join('\n').toStdString();
    // From the design view: a range of sheets, no current sheet.
    EXPECT_EQ(lastOffered, 20);
    EXPECT_EQ(choicesOffered, int(PrintChoicePages));
    // Without a report block: the one sheet only.
    d.pic().DeleteObject(QStringLiteral("report"));
    w.DoPrint();
    EXPECT_EQ(lastOffered, 1);
    EXPECT_EQ(choicesOffered, 0);
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

TEST(LabelSheetPrint, ReportAndMailingPairs)
{
    LabelPrintDesign d;
    d.layout = *printing::LabelStockTable(5160, 0);
    d.hasReport = true;
    d.report = QRect(5, 10, 230, 50);
    d.mailing = LabelTextField{QStringLiteral("MailingLabel"), QPoint(5, 5)};
    d.fields << LabelTextField{QStringLiteral("Msg"), QPoint(5, 70)};
    QList<qsl::CardContact> contacts(3);
    contacts[0].call = contacts[1].call = QStringLiteral("W1AW");
    contacts[0].qslAddress = QStringLiteral("225 Main St\nNewington CT");
    contacts[0].qslNote = QStringLiteral("Thanks for the QSO");
    contacts[2].call = QStringLiteral("K2XYZ");
    SheetDesign sheet;
    sheet.rows = d.layout.rows;
    sheet.columns = d.layout.columns;
    sheet.hasReport = true;
    sheet.hasMailing = true;
    sheet.reportLines = 2;
    printing::PrintSurface prt;
    prt.BeginPreview();
    const SheetLayout layout = LayOutSheets(SheetContactsOf(contacts, d), sheet);
    ASSERT_EQ(layout.labels.size(), 3);
    EXPECT_EQ(layout.labels[1].kind, PlacedLabel::Kind::Mailing);
    DrawLabelSheets(prt, d, contacts, layout);
    prt.EndDocument();
    EXPECT_EQ(prt.FindText(QStringLiteral("225 Main St")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("Thanks for the QSO")), 1);
    EXPECT_EQ(prt.FindText(QStringLiteral("K2XYZ")), 1);
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

constexpr int NameEntry = 3;

// A saved label template with `extra` option lines in front of its canvas
// script and the station's sample name in it.
QString TemplateWith(RealDesigner &d, const QString &path, const QByteArray &extra)
{
    Form32 &w = d.openReal();
    d.tick(NameEntry, true);
    d.saveAnswer = path;
    w.DesignChanged = true;
    w.SaveQslScript();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray text = f.readAll();
    f.close();
    text.replace("'Background:16777215\r\n", "");
    text.insert(text.indexOf("'VelorinCanvas"), extra);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(text);
    return path;
}

TEST(LabelPrintingService, OpenedTemplatePaintsItsBackgroundAndFindsBarePictures)
{
    RealDesigner d;
    const QString folder = d.folder.file(QStringLiteral("designs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(folder + QStringLiteral("/logo.png")));
    const QString path = folder + QStringLiteral("/red.lbt");
    ASSERT_FALSE(TemplateWith(d, path, "'Background:255\r\n").isEmpty());
    // The picture is stored by its bare name, beside the template.
    QByteArray text = d.folder.readFile(QStringLiteral("designs/red.lbt"));
    text.append("7 \"bmp77\" 150 20 40 30 \"logo.png\" \"\"\r\n");
    d.folder.writeFile(QStringLiteral("designs/red.lbt"), text);

    struct Case
    {
        const char *line; // the background line the template carries
        QColor corner;
    };
    const Case cases[] = {{"'Background:255\r\n", Qt::red},
                          {"'Background:0\r\n", Qt::white},
                          {"'Background:255\r\n'Background:0\r\n", Qt::white},
                          {"'Background:0\r\n'Background:255\r\n", Qt::red},
                          {"'Background:\r\n", Qt::white},
                          {"", Qt::white}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        QByteArray t = text;
        t.replace("'Background:255\r\n", c.line);
        d.folder.writeFile(QStringLiteral("designs/red.lbt"), t);
        RealDesigner e;
        Form32 &v = e.openReal();
        e.openAnswer = path;
        v.RemoteOpenQslScript();
        ASSERT_TRUE(e.notices.isEmpty()) << e.notices.join('\n').toStdString();
        EXPECT_EQ(v.TemplateFolder, folder + QLatin1Char('/'));
        EXPECT_EQ(e.pic().bitmap(QStringLiteral("bitmap1")).pixelColor(1, 1), c.corner);
        EXPECT_EQ(e.pic().RenderImage().pixelColor(2, 90), c.corner) << "shown on the label";
        EXPECT_EQ(v.CanvasBackColor, c.corner == Qt::red ? 255 : 16777215);
    }

    // The picture was found beside the template and fitted to its box.
    RealDesigner e;
    Form32 &v = e.openReal();
    e.openAnswer = path;
    v.RemoteOpenQslScript();
    const int bmp = e.pic().ObjectIndex(QStringLiteral("bmp77"));
    ASSERT_GT(bmp, 0) << e.names().join(' ').toStdString();
    EXPECT_EQ(e.pic().bitmap(QStringLiteral("bmp77")).size(), QSize(40, 30));
    // Resized on the canvas with a bare name again: it is reloaded from the
    // template's folder at its new size.
    e.pic().SetObjectText(QStringLiteral("bmp77"), QStringLiteral("logo.png"));
    e.pic().SizeObject(QStringLiteral("bmp77"), 20, 16);
    emit e.pic().ObjectChanged(QStringLiteral("bmp77"), 150, 20, 20, 16);
    EXPECT_EQ(e.pic().bitmap(QStringLiteral("bmp77")).size(), QSize(20, 16));
    EXPECT_EQ(e.pic().bitmap(QStringLiteral("bmp77")).pixelColor(5, 5), QColor(Qt::blue));
}

// An opened template's rig and power fields show their placeholders for
// the station's radio, whatever the file held, and are blank without one;
// the manager field shows its placeholder.
TEST(LabelPrintingService, AnOpenedTemplatesRigFieldsFollowTheRadio)
{
    RealDesigner d;
    WritableRig(d.g).sRigModel = QStringLiteral("FT-1000");
    const QString path = d.folder.file(QStringLiteral("rig.lbt"));
    {
        Form32 &w = d.openReal();
        for (const int entry : {13, 14, 21, 22}) // Rig, Power, QSL Mgr, Rig/Pwr+
            d.tick(entry, true);
        d.saveAnswer = path;
        w.DesignChanged = true;
        w.SaveQslScript();
    }
    QByteArray text = d.folder.readFile(QStringLiteral("rig.lbt"));
    ASSERT_TRUE(text.contains("Rig: FT-1000")) << text.toStdString();
    text.replace("Power: Power goes here", "Power: 100 W");
    text.replace("Rig: Rig goes here", "Rig: IC-7300");
    text.replace("QSL manager", "via W1XYZ");
    d.folder.writeFile(QStringLiteral("rig.lbt"), text);

    struct Case
    {
        const char *model, *power, *rig, *watts;
    } cases[] = {{"TS-2000", "100", "Rig: Rig goes here", "Power: Power goes here"},
                 {"none", "", "", ""},
                 {"", "100", "", "Power: Power goes here"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        RealDesigner e;
        WritableRig(e.g).sRigModel = QLatin1String(c.model);
        WritableRig(e.g).sRigPower = QLatin1String(c.power);
        Form32 &v = e.openReal();
        e.openAnswer = path;
        v.RemoteOpenQslScript();
        const auto shown = [&e](const char *name) {
            return e.pic().ObjectText(e.pic().ObjectIndex(QLatin1String(name)));
        };
        ASSERT_GT(e.pic().ObjectIndex(QStringLiteral("RigPwr")), 0);
        EXPECT_EQ(shown("Rig"), QLatin1String(c.rig));
        EXPECT_EQ(shown("RigPwr"), QLatin1String(c.rig));
        EXPECT_EQ(shown("Pwr"), QLatin1String(c.watts));
        EXPECT_EQ(shown("Mgr"), QStringLiteral("QSL Manager"));
    }
}

TEST(LabelPrintingService, AllFilesOpensACardTemplateAsStored)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5160);
    const QString path = d.folder.file(QStringLiteral("card.qtt"));
    ASSERT_FALSE(TemplateWith(d, path, "'Height:3.5\r\n'Width:5.5\r\n'Trim:True\r\n").isEmpty());
    // A card template names no label stock.
    QByteArray text = d.folder.readFile(QStringLiteral("card.qtt"));
    text.replace("'Label:5160\r\n", "");
    d.folder.writeFile(QStringLiteral("card.qtt"), text);

    RealDesigner e;
    e.g.Reports.setAveryLabel(5163);
    e.g.MyName = QStringLiteral("Someone Else");
    Form32 &v = e.openReal();
    e.openAnswer = path;
    e.openFilter = 2;
    v.RemoteOpenQslScript();
    EXPECT_TRUE(e.notices.isEmpty()) << e.notices.join('\n').toStdString();
    EXPECT_EQ(v.AppliedLabelStock, 5163) << "the label keeps its stock";
    EXPECT_DOUBLE_EQ(v.vLabelHeight, 2);
    const int name = e.pic().ObjectIndex(QStringLiteral("Name"));
    ASSERT_GT(name, 0);
    EXPECT_EQ(e.pic().ObjectText(name), QStringLiteral("Hiram Percy Maxim"))
        << "no station refresh under All files";
    EXPECT_TRUE(e.ticked().contains(NameEntry));
    // Under the label filter the same file takes the station's name.
    e.openFilter = 1;
    v.RemoteOpenQslScript();
    EXPECT_EQ(e.pic().ObjectText(e.pic().ObjectIndex(QStringLiteral("Name"))),
              QStringLiteral("Someone Else"));
}

// A label template of the older program is in a one-byte code page: its
// call-sign font reads as its objects do.
TEST(LabelPrintingService, AOneByteTemplateKeepsItsCallFont)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    d.openAnswer = d.folder.file(QStringLiteral("old.lbt"));
    d.folder.writeFile(QStringLiteral("old.lbt"),
                       "'Label:5160\r\n'Call font:Garamond It\xe1lica\r\n"
                       "'VelorinCanvas 1\r\n");
    w.RemoteOpenQslScript();
    EXPECT_EQ(w.sCurrentFont, QStringLiteral("Garamond It\u00e1lica"))
        << d.notices.join('|').toStdString();
}

TEST(LabelSheet, PreviewPageTextWhileBuilding)
{
    struct Case
    {
        int position, count, perSheet;
        const char *text;
    };
    const Case cases[] = {
        {30, 75, 30, "2 of 3"},   {0, 600, 30, "1 of 17"}, {0, 60, 30, "1 of 3"},
        {29, 29, 30, "1 of 1"},   {0, 0, 30, "1 of 1"},    {5, 10, 0, "1 of 1"},
        {499, 500, 80, "7 of 7"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PreviewPageText(c.position, c.count, c.perSheet), QLatin1String(c.text))
            << c.position << " " << c.count << " " << c.perSheet;
}

TEST(LabelPrintingService, PreviewShowsAtMostTenSheets)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5160); // 30 labels a sheet
    QStringList calls;
    for (int i = 0; i < 400; ++i)
        calls << QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
    d.logbook(calls);
    Form32 &w = d.openReal();
    ASSERT_EQ(w.printing().QueryLabelSource(w, false), 400);
    w.PreviewRequested = true;
    w.PrintPreview();
    ASSERT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
    EXPECT_EQ(w.printing().PreviewPageCount(w), 10);
    EXPECT_EQ(w.printing().FindInPreview(w, QStringLiteral("K299")), 10);
    EXPECT_EQ(w.printing().FindInPreview(w, QStringLiteral("K300")), 0);
    EXPECT_EQ(w.ActiveBar2->tool(QStringLiteral("miPage"))->text(), QStringLiteral("1 of 10"));
    // The sheet tools take the paint tools' place, and give it back.
    EXPECT_TRUE(w.PrintBand->isVisibleTo(&w));
    EXPECT_FALSE(w.PaintBand->isVisibleTo(&w));
    w.SheetToolClick(QStringLiteral("miClose"));
    EXPECT_FALSE(w.PrintBand->isVisibleTo(&w));
    EXPECT_TRUE(w.PaintBand->isVisibleTo(&w));
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

// The preview's Zoom tool drops its zoom choices down as the operator opens
// them; its own click still steps the zoom.
TEST(LabelPrintingService, TheZoomToolDropsItsZoomChoicesDown)
{
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW")});
    Form32 &w = d.openReal();
    ASSERT_TRUE(designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
    ASSERT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
    auto *prt = w.findChild<printing::PrintSurface *>(QStringLiteral("LabelPrintSurface"));
    ASSERT_TRUE(prt);
    QSignalSpy opened(w.ActiveBar2, &DesignerBar::BandOpen);
    struct Case
    {
        const char *item;
        int mode;
        double percent; // with mode 0
        const char *checked;
    } cases[] = {
        {"pu400", 0, 400, nullptr}, {"puPageWidth", 4, 0, "miNormal"},
        {"pu25", 0, 25, nullptr},   {"puFullPage", 3, 0, "miPageLayout"},
        {"pu200", 0, 200, nullptr},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(designers::testing::ChooseFromToolMenu(
            w, *w.ActiveBar2, QStringLiteral("miZoom"), QLatin1String(c.item)))
            << c.item;
        EXPECT_EQ(prt->ZoomMode(), c.mode) << c.item;
        if (c.mode == 0)
            EXPECT_DOUBLE_EQ(prt->ZoomPercent(), c.percent) << c.item;
        for (const char *view : {"miNormal", "miPageLayout", "twopages", "thumbnail"})
            EXPECT_EQ(w.ActiveBar2->isChecked(QLatin1String(view)),
                      c.checked && QLatin1String(view) == QLatin1String(c.checked))
                << c.item << " " << view;
    }
    // Each drop-down is the band opening, told once.
    ASSERT_EQ(opened.size(), int(std::size(cases)));
    EXPECT_EQ(opened[0][0].toString(), QStringLiteral("Zoom"));
    ASSERT_TRUE(designers::testing::ClickTool(w, *w.ActiveBar2, QStringLiteral("miZoom")));
    EXPECT_EQ(w.previewZoom, 220);
}

// A station without a print queue opens the designer and prints its labels
// into a PDF file.
TEST(LabelPrintingService, WithoutAPrinterTheLabelsGoToAPdfFile)
{
    RealDesigner d;
    d.printer = false;
    d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW")});
    const QString pdf = d.folder.file(QStringLiteral("labels.pdf"));
    Form32 &w = d.openPrintingTo(pdf);
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
    ASSERT_EQ(w.printing().QueryLabelSource(w, false), 2);
    w.DoPrint();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_TRUE(w.isVisible());
}

// A designer whose printer dialog writes `pdf`.
std::unique_ptr<Form32> PrintingToPdf(RealDesigner &d, const QString &pdf)
{
    auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
    dialogs->on.printDialog = [pdf](QPrinter &printer, int, int, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    auto w = std::make_unique<Form32>(d.g, d.links(), MakeLabelPrinting(std::move(dialogs)));
    w->show();
    QApplication::processEvents();
    return w;
}

void AddContact(const QString &logbook, const QString &call, const QString &transmitter = {})
{
    DbConnection c(logbook);
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO MainLog (call, time_start, log_name, transmitter) "
                             "VALUES (?, '2024-01-02T10:00:00Z', 'Main', ?)"));
    q.addBindValue(call);
    q.addBindValue(transmitter.isEmpty() ? QVariant() : QVariant(transmitter));
    ASSERT_TRUE(q.exec());
}

void AddContactTo(const QString &logbook, const QString &log, const QString &call)
{
    DbConnection c(logbook);
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO MainLog (call, time_start, log_name) "
                             "VALUES (?, '2024-01-02T10:00:00Z', ?)"));
    q.addBindValue(call);
    q.addBindValue(log);
    ASSERT_TRUE(q.exec());
}

// The labels are of the current log, of every log while All Logs is on,
// and narrowed by the filter only while the designer's Filter is on; a
// filter that finds nothing is said and dropped.
TEST(LabelPrintingService, TheSourceFollowsAllLogsAndTheFilter)
{
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW")});
    AddContactTo(d.g.Log.path(), QStringLiteral("Other"), QStringLiteral("DL1XYZ"));
    Form32 &w = d.openReal();
    const auto listed = [&w] { return ListedCalls(w); };
    // A report filter set elsewhere is not the designer's until its Filter takes it.
    d.g.Report.setFilter({}, QStringLiteral("call = ?"), {QStringLiteral("W1AW")});
    w.DesignerToolClick(QStringLiteral("miPrintpreview"));
    EXPECT_EQ(listed(), (QStringList{"K1ABC", "W1AW"}));
    d.sheetCommand("miAllLogs");
    EXPECT_EQ(listed(), (QStringList{"DL1XYZ", "K1ABC", "W1AW"}));
    d.sheetCommand("miAllLogs");
    d.sheetCommand("miFilter");
    EXPECT_TRUE(d.sheet().isChecked("miFilter"));
    EXPECT_EQ(listed(), QStringList{"W1AW"});
    EXPECT_GT(w.printing().FindInPreview(w, QStringLiteral("W1AW")), 0);
    EXPECT_EQ(w.printing().FindInPreview(w, QStringLiteral("K1ABC")), 0);

    // A filter that finds nothing.
    d.sheetCommand("miFilter"); // off
    d.g.Report.setFilter(d.g.Report.filter(), d.g.Report.filterSql(), {QStringLiteral("NOBODY")});
    d.notices.clear();
    d.sheetCommand("miFilter");
    EXPECT_EQ(d.notices, QStringList{"No records found, filter has been removed."});
    EXPECT_FALSE(d.sheet().isChecked("miFilter"));
    EXPECT_EQ(w.LabelFilter, QString());
    EXPECT_EQ(listed(), (QStringList{"K1ABC", "W1AW"}));
}

// A preview that finds no contacts when asked to rebuild keeps the window
// in the preview: the next rebuild shows the sheets again.
TEST(LabelPrintingService, APreviewThatFindsNothingStaysAPreview)
{
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC")});
    AddContactTo(d.g.Log.path(), QStringLiteral("Other"), QStringLiteral("DL1XYZ"));
    Form32 &w = d.openReal();
    w.DesignerToolClick(QStringLiteral("miPrintpreview"));
    ASSERT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
    // The current log is emptied elsewhere while the preview is up.
    {
        DbConnection c(d.g.Log.path());
        ASSERT_TRUE(
            QSqlQuery(c.db()).exec(QStringLiteral("DELETE FROM MainLog WHERE log_name = 'Main'")));
    }
    QAction *allLogs = d.sheet().tool(QStringLiteral("miAllLogs"));
    ASSERT_TRUE(allLogs);
    allLogs->trigger(); // on: the other log's contact
    ASSERT_EQ(ListedCalls(w), QStringList{"DL1XYZ"});
    d.notices.clear();
    allLogs->trigger(); // off: the current log is empty
    EXPECT_EQ(d.notices,
              (QStringList{"No records found, filter has been removed.", "No log entries found."}));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
    allLogs->trigger(); // on again
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
    EXPECT_FALSE(w.prt->isHidden());
    EXPECT_TRUE(w.Picture3->isHidden());
    EXPECT_GT(w.printing().FindInPreview(w, QStringLiteral("DL1XYZ")), 0);
}

// A contact picked in the QSO list shows its place in the current log's
// call order, the order the report's QSO range counts in, whatever narrows
// or widens the labels.
TEST(LabelPrintingService, APickedContactShowsItsPlaceInTheLogsCallOrder)
{
    RealDesigner d;
    d.logbook({QStringLiteral("W1AW"), QStringLiteral("K1ABC"), QStringLiteral("N1XX")});
    AddContactTo(d.g.Log.path(), QStringLiteral("Other"), QStringLiteral("AA1AA"));
    Form32 &w = d.openReal();
    ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.StillLoading; }, 5000));
    w.DesignerToolClick(QStringLiteral("miPrintpreview"));
    d.g.Report.setFilter({}, QStringLiteral("call = ?"), {QStringLiteral("W1AW")});
    const struct
    {
        const char *name;
        const char *command; // what narrows or widens the labels first
        QStringList listed;
        const char *picked;
        int number;
    } cases[] = {
        {"the whole log", nullptr, {"K1ABC", "N1XX", "W1AW"}, "N1XX", 2},
        {"filtered", "miFilter", {"W1AW"}, "W1AW", 3},
        {"filter off", "miFilter", {"K1ABC", "N1XX", "W1AW"}, "W1AW", 3},
        {"all logs", "miAllLogs", {"AA1AA", "K1ABC", "N1XX", "W1AW"}, "W1AW", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.command)
            d.sheetCommand(c.command);
        ASSERT_EQ(ListedCalls(w), c.listed);
        const QList<QListWidgetItem *> rows =
            w.DBList1->findItems(QLatin1String(c.picked), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        QTest::mouseClick(w.DBList1->viewport(), Qt::LeftButton, {},
                          w.DBList1->visualItemRect(rows.first()).center());
        EXPECT_EQ(d.g.Report.SelectedQSONumber(), c.number);
        EXPECT_EQ(w.StatusBar1->currentMessage(),
                  QStringLiteral("QSO Number %1 in Call order").arg(c.number));
    }
}

// A contact's field prints in its object's font, styles, size and colour.
TEST(LabelSheetPrint, ContactFieldsPrintInTheirFontStylesSizeAndColour)
{
    if (!velorin::testing::HavePdfToText() || !velorin::testing::HavePdfToPpm())
        GTEST_SKIP() << "pdftotext, pdffonts or pdftoppm (poppler-utils) is not installed";
    RealDesigner d;
    d.logbook({});
    AddContact(d.g.Log.path(), QStringLiteral("K1ABC"), QStringLiteral("IC-7300"));
    const QString pdf = d.folder.file(QStringLiteral("labels.pdf"));
    d.w = PrintingToPdf(d, pdf);
    Form32 &w = *d.w;
    d.tick(13, true); // Rig
    // Courier New, italic and underlined, blue, the size box's 8 (FontSize 16).
    w.Pic1->SetObjectAttributes(
        QStringLiteral("Rig"),
        QStringLiteral("FontName=3;FontSize=16;ForeColor=RGB(0,0,255);FontBold=0;FontItalic=1;"
                       "FontUnderline=1"),
        0);
    w.Pic1->SetObjectLeft(QStringLiteral("Rig"), 10);
    w.Pic1->SetObjectTop(QStringLiteral("Rig"), 70);
    w.DoPrint();
    const QList<velorin::testing::PdfWord> words = velorin::testing::ReadPdfWords(pdf);
    const auto word = std::find_if(words.begin(), words.end(), [](const auto &w) {
        return w.text == QLatin1String("IC-7300");
    });
    ASSERT_NE(word, words.end());
    // 12 points: 0.75 of FontSize.
    EXPECT_GT(word->box.height(), 10);
    EXPECT_LT(word->box.height(), 15.5);
    const QStringList fonts = velorin::testing::ReadPdfFontNames(pdf);
    EXPECT_TRUE(std::any_of(fonts.begin(), fonts.end(), [](const QString &f) {
        return (f.contains(QLatin1String("Mono")) || f.contains(QLatin1String("Courier"))) &&
               (f.contains(QLatin1String("Italic")) || f.contains(QLatin1String("Oblique")));
    })) << fonts.join(' ').toStdString();
    const QList<QImage> pages = velorin::testing::RasterisePdf(pdf, 72);
    ASSERT_FALSE(pages.isEmpty());
    int blue = 0;
    const QRect area = word->box.toAlignedRect().adjusted(-2, -2, 2, 4);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = pages.first().pixelColor(x, y);
            blue += p.blue() > 160 && p.red() < 110 && p.green() < 110;
        }
    EXPECT_GT(blue, 20);
}

// A field's colour text is read number by number as the designer writes
// it, a hand-edited one too: a lone number is blue, a missing comma leaves
// its component 0, a lower-case prefix is no prefix.
TEST(LabelSheetPrint, ContactFieldColourIsReadFromItsRgbTextNumberByNumber)
{
    if (!velorin::testing::HavePdfToText() || !velorin::testing::HavePdfToPpm())
        GTEST_SKIP() << "pdftotext or pdftoppm (poppler-utils) is not installed";
    const struct
    {
        const char *foreColor;
        QColor expected;
    } cases[] = {
        {"RGB(255)", QColor(0, 0, 255)},
        {"RGB(255,0)", QColor(255, 0, 0)},
        {"rgb(255,0,255)", QColor(0, 0, 255)},
        {"RGB( 0 , 200 , 0 )", QColor(0, 200, 0)},
    };
    for (const auto &c : cases) {
        RealDesigner d;
        d.logbook({});
        AddContact(d.g.Log.path(), QStringLiteral("K1ABC"), QStringLiteral("IC-7300"));
        const QString pdf = d.folder.file(QStringLiteral("labels.pdf"));
        d.w = PrintingToPdf(d, pdf);
        Form32 &w = *d.w;
        d.tick(13, true); // Rig
        w.Pic1->SetObjectAttributes(QStringLiteral("Rig"),
                                    QStringLiteral("FontName=1;FontSize=32;ForeColor=") +
                                        QLatin1String(c.foreColor) + QStringLiteral(";FontBold=1"),
                                    0);
        w.Pic1->SetObjectLeft(QStringLiteral("Rig"), 10);
        w.Pic1->SetObjectTop(QStringLiteral("Rig"), 70);
        w.DoPrint();
        const QList<velorin::testing::PdfWord> words = velorin::testing::ReadPdfWords(pdf);
        const auto word = std::find_if(words.begin(), words.end(), [](const auto &w) {
            return w.text == QLatin1String("IC-7300");
        });
        ASSERT_NE(word, words.end()) << c.foreColor;
        const QList<QImage> pages = velorin::testing::RasterisePdf(pdf, 72);
        ASSERT_FALSE(pages.isEmpty()) << c.foreColor;
        int matching = 0, dark = 0;
        const QRect area = word->box.toAlignedRect().adjusted(-2, -2, 2, 4);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor p = pages.first().pixelColor(x, y);
                const auto near = [](int a, int b) { return std::abs(a - b) < 60; };
                matching += near(p.red(), c.expected.red()) &&
                            near(p.green(), c.expected.green()) &&
                            near(p.blue(), c.expected.blue());
                dark += p.red() < 60 && p.green() < 60 && p.blue() < 60;
            }
        EXPECT_GT(matching, 20) << c.foreColor;
        EXPECT_LT(dark, matching) << c.foreColor;
    }
}

// A station whose contacts fill more than one report label gets one
// mailing label, printed from the design.
TEST(LabelPrintingService, OneMailingLabelForACallOverSeveralReportLabels)
{
    if (!velorin::testing::HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    RealDesigner d;
    d.logbook({});
    {
        DbConnection c(d.g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("INSERT INTO MainLog (call, time_start, log_name, qsl_address) "
                                 "VALUES ('W1AW', ?, 'Main', '225 Main St Newington')"));
        for (int i = 0; i < 20; ++i) {
            q.addBindValue(QStringLiteral("2024-01-02T10:%1:00Z").arg(i, 2, 10, QLatin1Char('0')));
            ASSERT_TRUE(q.exec());
        }
    }
    const QString pdf = d.folder.file(QStringLiteral("labels.pdf"));
    d.w = PrintingToPdf(d, pdf);
    ASSERT_TRUE(d.w->List1->isTicked(ReportEntry));
    d.tick(MailingLabelEntry, true);
    d.w->DoPrint();
    const QList<velorin::testing::PdfWord> words = velorin::testing::ReadPdfWords(pdf);
    const auto count = [&](const char *text) {
        return std::count_if(words.begin(), words.end(),
                             [&](const auto &x) { return x.text == QLatin1String(text); });
    };
    EXPECT_EQ(count("Newington"), 1);
    EXPECT_GT(count("W1AW"), 0);
}

// The designer reads the log when it previews or prints, not when it
// opens: contacts imported meanwhile are on the labels.
TEST(LabelPrintingService, TheLogIsReadWhenItPrintsNotWhenItOpens)
{
    if (!velorin::testing::HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    RealDesigner d;
    d.logbook({});
    const QString pdf = d.folder.file(QStringLiteral("labels.pdf"));
    d.w = PrintingToPdf(d, pdf);
    Form32 &w = *d.w;
    EXPECT_TRUE(d.notices.contains(QStringLiteral("No log entries have been found.")));
    AddContact(d.g.Log.path(), QStringLiteral("K1ABC"));
    AddContact(d.g.Log.path(), QStringLiteral("W1AW"));
    d.notices.clear();

    // The main window's Print Preview.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "PrintmeLabels"));
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
    EXPECT_GT(w.printing().FindInPreview(w, QStringLiteral("W1AW")), 0);
    auto *list = w.findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("K1ABC"));

    // Back to the design; one more contact; printing from the design.
    w.SheetToolClick(QStringLiteral("miClose"));
    AddContact(d.g.Log.path(), QStringLiteral("N0CALL"));
    w.DoPrint();
    QStringList printed;
    for (const auto &word : velorin::testing::ReadPdfWords(pdf))
        printed << word.text;
    for (const char *call : {"K1ABC", "W1AW", "N0CALL"})
        EXPECT_TRUE(printed.contains(QLatin1String(call))) << call;
}

// The main window's Print Preview of two contacts, K1ABC and W1AW; the
// preview's call list.
QListWidget *PreviewOfTwoCalls(RealDesigner &d)
{
    d.logbook({});
    d.w = PrintingToPdf(d, d.folder.file(QStringLiteral("labels.pdf")));
    AddContact(d.g.Log.path(), QStringLiteral("K1ABC"));
    AddContact(d.g.Log.path(), QStringLiteral("W1AW"));
    if (!QMetaObject::invokeMethod(d.w.get(), "PrintmeLabels"))
        return nullptr;
    auto *list = d.w->findChild<QListWidget *>(QStringLiteral("DBList1"));
    return list && list->count() == 2 ? list : nullptr;
}

// In the preview a call reached with the arrow keys is picked as a clicked
// one is; the list's own first row picks nothing.
TEST(LabelPrintingService, ArrowKeysPickAContactInThePreviewList)
{
    RealDesigner d;
    QListWidget *list = PreviewOfTwoCalls(d);
    ASSERT_TRUE(list);
    Form32 &w = *d.w;
    ASSERT_TRUE(list->isVisible());
    EXPECT_FALSE(w.StatusBar1->currentMessage().startsWith(QLatin1String("QSO Number")))
        << w.StatusBar1->currentMessage().toStdString();
    EXPECT_FALSE(w.PreviewOnce);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentItem()->text(), QStringLiteral("W1AW"));
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral("QSO Number 2 in Call order"));
    EXPECT_EQ(d.g.Report.SelectedQSONumber(), 2);
    EXPECT_TRUE(w.PreviewOnce);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(w.StatusBar1->currentMessage(), QStringLiteral("QSO Number 1 in Call order"));
    EXPECT_EQ(d.g.Report.SelectedQSONumber(), 1);
}

// The call shown picked in the preview list is the one whose sheet the
// print's "selection" takes: a press of the middle or right button (the
// right one opens the list's menu) leaves it where the operator put it.
TEST(LabelPrintingService, OnlyTheLeftButtonMovesThePreviewListsPick)
{
    RealDesigner d;
    QListWidget *list = PreviewOfTwoCalls(d);
    ASSERT_TRUE(list);
    Form32 &w = *d.w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint other = list->visualItemRect(list->item(1)).center();
    // Through the window, as the window system delivers it: the right
    // press also raises the list's menu.
    QWidget *top = list->window();
    const QPoint inWindow = list->viewport()->mapTo(top, other);
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mousePress(top->windowHandle(), b, {}, inWindow);
        QTest::mouseRelease(top->windowHandle(), b, {}, inWindow);
        QMenu *menu = d.sheet().popup(QStringLiteral("RightMouse"));
        EXPECT_EQ(menu && menu->isVisible(), b == Qt::RightButton) << int(b);
        if (menu)
            menu->close();
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("K1ABC")) << int(b);
        EXPECT_TRUE(list->selectedItems().contains(list->item(0))) << int(b);
        EXPECT_FALSE(w.PreviewOnce) << int(b);
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, other);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("W1AW"));
    EXPECT_EQ(d.g.Report.SelectedQSONumber(), 2);
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

// Records the text a tool button shows each time it is painted.
class PaintedText : public QObject
{
public:
    explicit PaintedText(QToolButton *button) : m_button(button)
    {
        button->installEventFilter(this);
    }
    QStringList texts;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_button && e->type() == QEvent::Paint)
            texts << m_button->text();
        return false;
    }

private:
    QToolButton *m_button;
};

// The sheet of the chosen contact is on screen while the sheets are drawn,
// not only once the preview is done.
TEST(LabelPrintingService, PageTextIsPaintedBeforeTheSheetsAreDrawn)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5160); // 30 labels a sheet
    QStringList calls;
    for (int i = 0; i < 75; ++i)
        calls << QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'));
    d.logbook(calls);
    Form32 &w = d.openReal();
    ASSERT_EQ(w.printing().QueryLabelSource(w, false), 75);
    ASSERT_EQ(w.printing().SelectContact(w, 31), 31); // position 30: the second sheet
    auto *button = qobject_cast<QToolButton *>(
        w.PrintBand->widgetForAction(w.ActiveBar2->tool(QStringLiteral("miPage"))));
    ASSERT_TRUE(button);
    PaintedText painted(button);
    w.PreviewRequested = true;
    w.PrintPreview(); // no event is handled in between: a paint here happened inside
    EXPECT_TRUE(painted.texts.filter(QStringLiteral("2 of 3")).size() > 0)
        << painted.texts.join('|').toStdString();
    EXPECT_EQ(w.ActiveBar2->tool(QStringLiteral("miPage"))->text(), QStringLiteral("1 of 2"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
}

// A stock changed elsewhere (Report Settings from the main window or the
// QSL designer) while the preview shows sends the window back to its design
// on the new stock.
TEST(LabelPrintingService, AStockChangedDuringThePreviewReturnsToTheDesign)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5160);
    d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW")});
    Form32 &w = d.openReal();
    w.DesignerToolClick(QStringLiteral("miPrintpreview"));
    ASSERT_FALSE(w.prt->isHidden());
    ASSERT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
    d.g.Reports.setAveryLabel(5163);
    d.g.Tables->tellReportSettingsSaved(d.g.Reports);
    ASSERT_EQ(w.AppliedLabelStock, 5163);
    EXPECT_TRUE(w.prt->isHidden());
    EXPECT_FALSE(w.Picture3->isHidden());
    EXPECT_FALSE(w.PreviewRequested);
    EXPECT_EQ(w.iFactor, 4);
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("Avery Label 5163")))
        << w.windowTitle().toStdString();
    EXPECT_EQ(d.pic().width(), qRound(4 * 1440 / w.twipsPerPixelX()));
}

// After the label stock changed, a report block put back takes the new
// label's default place and size, not the place kept from the old label.
TEST(LabelPrintingService, ANewStockForgetsTheRemovedReportBlocksPlace)
{
    RealDesigner d;
    d.g.Reports.setAveryLabel(5163);
    Form32 &w = d.openReal();
    ASSERT_GT(d.pic().ObjectIndex(QStringLiteral("report")), 0);
    d.pic().SetObjectTop(QStringLiteral("report"), 60);
    d.tick(ReportEntry, false);
    d.tick(ReportEntry, true);
    EXPECT_EQ(d.pic().ObjectTop(d.pic().ObjectIndex(QStringLiteral("report"))), 60)
        << "kept while the stock stays";
    d.tick(ReportEntry, false);
    d.g.Reports.setAveryLabel(5160);
    w.AppliedLabelStock = 5160;
    w.printing().SizeLabelCanvas(w);
    d.tick(ReportEntry, true);
    const int i = d.pic().ObjectIndex(QStringLiteral("report"));
    ASSERT_GT(i, 0);
    const LabelBox b = DefaultReportBox(2.625, 1, w.twipsPerPixelX(), w.twipsPerPixelY());
    EXPECT_EQ(QRect(d.pic().ObjectLeft(i), d.pic().ObjectTop(i), d.pic().ObjectWidth(i),
                    d.pic().ObjectHeight(i)),
              QRect(b.left, b.top, b.width, b.height));
}

// The block's titles take the largest size that fits; a block wide enough
// for every size takes 100 on a label and 101 on a card.
TEST(LabelPrintingService, AWideReportBlockTitlesAtSize100)
{
    for (const auto &[width, unfitted, size] :
         {std::tuple{20000, 100, 100.0}, std::tuple{20000, 101, 101.0}, std::tuple{8, 100, 3.0}}) {
        canvas::Pic pic;
        pic.AddObject(QStringLiteral("report"), 7, 0, 0, width, 100, QString(),
                      QStringLiteral("PenWidth=2;FillColor=RGB(255,255,255);FillStyle=1;"
                                     "ForeColor=RGB(0,0,0)"));
        qsl::ReportBoxDrawing box;
        box.width = width;
        box.height = 100;
        box.unfittedSize = unfitted;
        qsl::DrawReportBox(pic, box);
        EXPECT_EQ(pic.FontSize(), size) << width << " " << unfitted;
    }
}

// With "Use Selections From Advanced Log" set, the preview takes the log
// window's selection as it stands when the preview opens.
TEST(LabelPrintingService, ThePreviewCopiesTheLogWindowsSelectionAnew)
{
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("N1XX")});
    QList<qint64> selection{2};
    auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
    dialogs->on.logSelectionIds = [&selection] { return selection; };
    d.w = std::make_unique<Form32>(d.g, d.links(), MakeLabelPrinting(std::move(dialogs)));
    d.w->show();
    Form32 &w = *d.w;
    const auto listed = [&w] { return ListedCalls(w); };
    d.g.Report.setUseSelection(true);
    w.DesignerToolClick(QStringLiteral("miPrintpreview"));
    EXPECT_EQ(listed(), QStringList{"W1AW"});
    d.sheetCommand("miClose");
    d.g.Report.setUseSelection(true);
    selection = {1, 3};
    w.DesignerToolClick(QStringLiteral("miPrintpreview"));
    EXPECT_EQ(listed(), (QStringList{"K1ABC", "N1XX"}));
}

// With All Logs on, Filter still labels the contacts picked in the log
// window; the source All Logs opens by itself is every log.
TEST(LabelPrintingService, AllLogsWidensTheSourceButNotFiltersSelection)
{
    const struct
    {
        const char *road;
        QStringList listed;
    } cases[] = {
        {"miFilter", {"W1AW"}},
        {"miAllLogs", {"AA1AA", "K1ABC", "N1XX", "W1AW"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.road);
        RealDesigner d;
        d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("N1XX")});
        AddContactTo(d.g.Log.path(), QStringLiteral("Other"), QStringLiteral("AA1AA"));
        auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
        dialogs->on.logSelectionIds = [] { return QList<qint64>{2}; };
        d.w = std::make_unique<Form32>(d.g, d.links(), MakeLabelPrinting(std::move(dialogs)));
        d.w->show();
        Form32 &w = *d.w;
        ASSERT_TRUE(
            designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
        if (QLatin1String(c.road) == QLatin1String("miFilter")) {
            d.sheetCommand("miAllLogs");
            ASSERT_TRUE(
                designers::testing::ClickTool(w, *w.ActiveBar2, QStringLiteral("miFilter")));
            EXPECT_TRUE(d.sheet().isChecked(QStringLiteral("miFilter")));
        } else {
            d.g.Report.setUseSelection(true);
            d.sheetCommand("miAllLogs");
        }
        EXPECT_TRUE(d.sheet().isChecked(QStringLiteral("miAllLogs")));
        EXPECT_EQ(ListedCalls(w), c.listed);
        EXPECT_FALSE(w.prt->isHidden());
    }
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

// Opening a template leaves no field highlighted in the list, whether the
// file opened or was not found; the highlight the operator clicked goes.
TEST(LabelPrintingService, OpeningATemplateHighlightsNoField)
{
    RealDesigner d;
    Form32 &w = d.openReal();
    d.tick(CallEntry, true);
    const QString saved = d.folder.file(QStringLiteral("club.lbt"));
    d.saveAnswer = saved;
    w.SaveQslScript();
    ASSERT_TRUE(QFile::exists(saved)) << d.notices.join('\n').toStdString();
    struct Case
    {
        QString file;
        QStringList notices;
    } cases[] = {{saved, {}},
                 {d.folder.file(QStringLiteral("gone.lbt")), {QStringLiteral("File not found.")}}};
    for (const Case &c : cases) {
        d.notices.clear();
        const QRect entry = w.List1->visualItemRect(w.List1->item(CallEntry));
        QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, entry.center());
        ASSERT_EQ(w.List1->currentRow(), CallEntry);
        w.DesignChanged = false;
        d.openAnswer = c.file;
        w.RemoteOpenQslScript();
        EXPECT_EQ(d.notices, c.notices) << c.file.toStdString();
        EXPECT_EQ(w.List1->currentRow(), -1) << c.file.toStdString();
        EXPECT_TRUE(w.List1->selectedItems().isEmpty()) << c.file.toStdString();
    }
}

// The preview tool and All Logs take the log window's selection; when it
// holds nothing, they say so and fall back to the current log, as Filter does.
TEST(LabelPrintingService, AnEmptySelectionFallsBackToTheLogOnEveryRoad)
{
    for (const char *road : {"miPrintpreview", "miAllLogs", "miFilter"}) {
        RealDesigner d;
        d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("N1XX")});
        auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
        dialogs->on.logSelectionIds = [] { return QList<qint64>{}; };
        d.w = std::make_unique<Form32>(d.g, d.links(), MakeLabelPrinting(std::move(dialogs)));
        d.w->show();
        Form32 &w = *d.w;
        if (QLatin1String(road) != QLatin1String("miPrintpreview")) {
            // From the preview of the whole log.
            ASSERT_TRUE(
                designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
            if (QLatin1String(road) == QLatin1String("miAllLogs"))
                d.sheet().setChecked(QStringLiteral("miAllLogs"), true);
        }
        d.g.Report.setUseSelection(true);
        d.notices.clear();
        if (QLatin1String(road) == QLatin1String("miPrintpreview"))
            ASSERT_TRUE(
                designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
        else
            d.sheetCommand(road); // All Logs back off, Filter on
        EXPECT_EQ(d.notices, QStringList{"No records found, filter has been removed."}) << road;
        EXPECT_EQ(ListedCalls(w), (QStringList{"K1ABC", "N1XX", "W1AW"})) << road;
        EXPECT_FALSE(w.prt->isHidden()) << road;
        EXPECT_FALSE(d.sheet().isChecked(QStringLiteral("miFilter"))) << road;
    }
}

// Print from the design view opens the source as the preview does: an empty
// selection is told and the labels are those of the current log.
TEST(LabelPrintingService, PrintFromTheDesignFallsBackFromAnEmptySelection)
{
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW")});
    const QString pdf = d.folder.file(QStringLiteral("labels.pdf"));
    auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
    dialogs->on.logSelectionIds = [] { return QList<qint64>{}; };
    int dialogsShown = 0;
    dialogs->on.printDialog = [&](QPrinter &printer, int, int, int) {
        ++dialogsShown;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    d.w = std::make_unique<Form32>(d.g, d.links(), MakeLabelPrinting(std::move(dialogs)));
    d.w->show();
    Form32 &w = *d.w;
    ASSERT_TRUE(w.windowTitle().contains(QLatin1String("Designer")));
    d.g.Report.setUseSelection(true);
    d.answer = QMessageBox::No; // no QSLs marked sent
    d.notices.clear();
    // The main window's Print command calls the window's DoPrint by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "DoPrint"));
    EXPECT_EQ(d.notices, QStringList{"No records found, filter has been removed."});
    EXPECT_EQ(ListedCalls(w), (QStringList{"K1ABC", "W1AW"}));
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_TRUE(QFile::exists(pdf));
}

// A start row or column beyond the stock is lowered to the stock's last
// one, in the report settings too, by the preview as by the print run.
TEST(LabelPrintingService, AStartBeyondTheStockIsLoweredInTheReportSettings)
{
    for (const char *road : {"miPrintpreview", "print"}) {
        RealDesigner d;
        d.g.Reports.setAveryLabel(5160); // 3 columns, 10 rows
        d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW")});
        Form32 &w = d.openPrintingTo(d.folder.file(QStringLiteral("labels.pdf")));
        d.answer = QMessageBox::No; // no QSLs marked sent
        d.g.Reports.setLabelStartRow(25);
        d.g.Reports.setLabelStartColumn(7);
        if (QLatin1String(road) == QLatin1String("print"))
            w.DoPrint();
        else
            ASSERT_TRUE(
                designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
        EXPECT_EQ(d.g.Reports.LabelStartRow(), 10) << road;
        EXPECT_EQ(d.g.Reports.LabelStartColumn(), 3) << road;
    }
}

// The Open tool shows Qt's own dialog titled "Open Label" on the label
// templates; older .lbl files are found under "All files" only, which
// leaves their station fields as stored.
TEST(LabelPrintingService, TheOpenToolOffersLabelTemplatesAndAllFiles)
{
    RealDesigner d;
    d.w = std::make_unique<Form32>(d.g, d.links(),
                                   MakeLabelPrinting(std::make_unique<TestLabelPrintingDialogs>()));
    d.w->show();
    QString title;
    QStringList filters;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        dialog->reject();
    });
    watch.start(20);
    QAction *open = d.sheet().tool(QStringLiteral("puOpen"));
    ASSERT_TRUE(open);
    open->trigger();
    EXPECT_EQ(title, QStringLiteral("Open Label"));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Label Template (*.lbt)"),
                                    QStringLiteral("All files (*)")}));
}

// Save As over a file asks once, with the designer's own question: Qt's file
// dialog does not ask first.
TEST(LabelPrintingService, SaveAsOverAFileAsksOnceInQtsOwnDialog)
{
    RealDesigner d;
    d.w = std::make_unique<Form32>(d.g, d.links(),
                                   MakeLabelPrinting(std::make_unique<TestLabelPrintingDialogs>()));
    d.w->show();
    Form32 &w = *d.w;
    const QString folder = platform::SuiteQslFolder(w.dataFolder());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString taken = QDir(folder).filePath(QStringLiteral("club.lbt"));
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    d.answer = QMessageBox::Yes;
    {
        const velorin::testing::SaveDialogTyping typing(QStringLiteral("club.lbt"),
                                                        QMessageBox::Yes);
        w.SaveAsQslScript();
        EXPECT_TRUE(typing.questions().isEmpty()) << typing.questions().join('|').toStdString();
    }
    EXPECT_EQ(d.questions,
              QStringList{"club.lbt already exists.  Choose Yes to replace old file."});
    QFile f(taken);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("'Velorin Label Data"));
}

// The grid format a label template or a new design puts into the report
// settings is told to every holder, the label's own block included: the
// Report Grid tool answered unchanged afterwards leaves the design as it is.
TEST(LabelPrintingService, TheGridFormatATemplateOrANewDesignSetsIsTold)
{
    struct Case
    {
        const char *road;
        int gridBefore, gridAfter;
    } cases[] = {{"template opened", 1, 2}, {"new design at load", 2, 1}};
    for (const Case &c : cases) {
        const bool open = QLatin1String(c.road) == QLatin1String("template opened");
        RealDesigner d;
        const QString path = d.folder.file(QStringLiteral("grid2.lbt"));
        if (open) {
            RealDesigner maker;
            Form32 &m = maker.openReal();
            maker.g.Reports.setReportGridFormat(2);
            maker.g.Tables->tellReportSettingsSaved(maker.g.Reports);
            maker.saveAnswer = path;
            m.SaveQslScript();
            ASSERT_TRUE(QFile::exists(path));
        }
        d.g.Reports.setReportGridFormat(qint16(c.gridBefore));
        QList<int> told;
        QObject::connect(d.g.Tables.get(), &StoredTables::reportSettingsSaved,
                         [&told](const ReportSettings &s) { told << s.ReportGridFormat(); });
        Form32 &w = d.openReal();
        if (open) {
            d.openAnswer = path;
            w.RemoteOpenQslScript();
        }
        ASSERT_EQ(d.g.Reports.ReportGridFormat(), c.gridAfter) << c.road;
        EXPECT_TRUE(told.contains(c.gridAfter)) << c.road;
        EXPECT_EQ(w.AppliedReportGrid, c.gridAfter) << c.road;
        w.DesignChanged = false;
        d.sheetCommand("puReportGrid");
        EXPECT_FALSE(w.DesignChanged) << c.road;
    }
}

// The Report Settings dialog tells every holder as it closes, the label's
// own block too: a grid format or stock changed from the designer's tools
// still counts as a change of the design, to be saved on closing.
TEST(LabelPrintingService, AGridOrStockChangedFromTheToolsMarksTheDesignChanged)
{
    struct Case
    {
        const char *tool;
        std::function<void(ReportSettings &)> change;
    } cases[] = {{"puReportGrid", [](ReportSettings &r) { r.setReportGridFormat(2); }},
                 {"puLabelSettings", [](ReportSettings &r) { r.setAveryLabel(5160); }}};
    for (const Case &c : cases) {
        RealDesigner d;
        Form32 &w = d.openReal();
        ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.StillLoading; }, 5000)) << c.tool;
        ASSERT_EQ(w.AppliedReportGrid, 1) << c.tool;
        w.DesignChanged = false;
        // As the dialog's OK does: store, then tell.
        d.onReportSettings = [&d, &c] {
            c.change(d.g.Reports);
            d.g.Tables->tellReportSettingsSaved(d.g.Reports);
        };
        d.sheetCommand(c.tool);
        EXPECT_TRUE(w.DesignChanged) << c.tool;
        EXPECT_EQ(w.AppliedReportGrid, d.g.Reports.ReportGridFormat()) << c.tool;
        EXPECT_EQ(w.AppliedLabelStock, d.g.Reports.labelStock()) << c.tool;
        EXPECT_EQ(d.names().count("report"), 1) << c.tool;
    }
}

// "Print to file" with a file that is no PDF saves the labels through Save
// As: nothing is printed and nothing is asked about QSL marks.
TEST(LabelPrintingService, PrintToAFileThatIsNoPdfSavesInstead)
{
    RealDesigner d;
    d.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW")},
              {QStringLiteral("P"), QStringLiteral("P")});
    const QString file = d.folder.file(QStringLiteral("labels.ps"));
    QStringList saveTitles;
    auto dialogs = std::make_unique<TestLabelPrintingDialogs>();
    dialogs->on.printDialog = [&file](QPrinter &printer, int, int, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    dialogs->on.saveFile = [&saveTitles](const QString &title, const QString &, const QStringList &,
                                         const QString &, int *) {
        saveTitles << title;
        return QString(); // cancelled
    };
    d.w = std::make_unique<Form32>(d.g, d.links(), MakeLabelPrinting(std::move(dialogs)));
    d.w->show();
    Form32 &w = *d.w;
    ASSERT_EQ(w.printing().QueryLabelSource(w, false), 2);
    w.PreviewRequested = true;
    w.PrintPreview();
    ASSERT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
    d.answer = QMessageBox::Yes;
    w.DoPrint();
    EXPECT_EQ(saveTitles.size(), 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(d.questions.isEmpty()) << d.questions.join('|').toStdString();
}

} // namespace
} // namespace velorin::designers::labels::testing

namespace velorin::designers::labels::testing {
namespace {

// Back from the preview, a text still selected on the label gets its font
// tools again: the Call its own font list, another text the bar's. A preview
// refused (no contacts) leaves the selection and its tools as they were.
TEST(LabelPrintingService, ClosingThePreviewShowsTheSelectedTextsFonts)
{
    struct Case
    {
        const char *name;
        QPoint at;
        bool callFaces, contacts;
    } cases[] = {{"Call", {70, 50}, true, true},
                 {"Msg", {160, 65}, false, true},
                 {"Call", {70, 50}, true, false},
                 {"Msg", {160, 65}, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.contacts ? " previewed" : " refused"));
        RealDesigner d;
        d.logbook(c.contacts ? QStringList{QStringLiteral("K1ABC"), QStringLiteral("W1AW")}
                             : QStringList{});
        Form32 &w = d.openReal();
        d.tick(CallEntry, true);
        d.pic().SetObjectLeft("Call", 61);
        d.pic().SetObjectTop("Call", 46);
        d.tick(17, true); // Msg
        d.pic().SetObjectLeft("Msg", 150);
        d.pic().SetObjectTop("Msg", 60);
        d.pic().Redraw();
        d.tool("tbQSLSelect");
        d.click(c.at);
        ASSERT_EQ(d.pic().SelectedObject(), QLatin1String(c.name));
        ASSERT_TRUE(w.FontsBand->isVisibleTo(&w));
        QComboBox *faces = d.bar().combo("miFont");
        ASSERT_TRUE(
            designers::testing::ClickTool(w, *w.ActiveBar1, QStringLiteral("miPrintpreview")));
        if (c.contacts) {
            ASSERT_EQ(w.windowTitle(), QStringLiteral("Label Print Preview"));
            EXPECT_FALSE(w.FontsBand->isVisibleTo(&w));
            faces->clear();
            ASSERT_TRUE(designers::testing::ClickTool(w, *w.ActiveBar2, QStringLiteral("miClose")));
        } else {
            EXPECT_TRUE(d.notices.contains(QStringLiteral("No log entries found.")));
        }
        EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Label Designer (")));
        EXPECT_EQ(d.pic().SelectedObject(), QLatin1String(c.name));
        EXPECT_TRUE(d.checked("tbQSLSelect"));
        EXPECT_TRUE(w.FontsBand->isVisibleTo(&w));
        EXPECT_GT(faces->count(), 0);
        if (c.callFaces)
            EXPECT_EQ(faces->count(), w.Combo1->count());
    }
}

} // namespace
} // namespace velorin::designers::labels::testing
