/*
 * Follows a label from its template file to the paper: reading and refusing templates, drawing,
 * choosing a queue and a media size, and judging how a job ended. The LabelQueueRun tests then
 * drive the log window against a CUPS server started for the suite. They add a queue, start a run,
 * wait for it in the event loop and compare the server's page log, the queue's output file and the
 * contacts' qsl_sent. Server and folder are shared by the whole suite, while the Dymo, Brother and
 * P-touch queues are removed after a test. Without CUPS installed these tests are skipped.
 */
#include "gridfixture.h"
#include "logwindowfixture.h"
#include "main/core/filearchive.h"
#include "main/logwindow/grid/labelprinting.h"
#include "main/logwindow/grid/labelqueue.h"
#include "main/logwindow/grid/labeltemplate.h"
#include "main/logwindow/grid/loggrid.h"
#include "testsupport/pdftools.h"
#include "testsupport/privatecups.h"

#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <optional>

using namespace velorin;
using namespace velorin::testing;

namespace {

QString Shipped(const char *name)
{
    // SHIPPED_QSL is a text set by the build; the compiler joins it with the slash.
    return QStringLiteral(SHIPPED_QSL "/") + QLatin1String(name);
}

// One text object with its bounds. The arguments go into the XML as they are, so a test can pass
// broken attributes on purpose.
QByteArray TextObject(const char *name, const char *bounds, const char *size = "10")
{
    return QByteArray("<ObjectInfo><TextObject><Name>") + name +
           "</Name><Font Family=\"DejaVu Sans\" Size=\"" + size +
           "\" Bold=\"True\"/><HorizontalAlignment>Left</HorizontalAlignment>"
           "</TextObject><Bounds " +
           bounds + "/></ObjectInfo>";
}

// A label file around the given objects, by default 2880 by 1440 twips, which is 2 by 1 inch.
// Other tests replace parts of this text, such as the RoundRectangle element or the word twips, so
// a change to the wording here can leave their replacements without effect.
QByteArray Label(const QByteArray &objects, const char *orientation = "Portrait",
                 const char *paper = "Width=\"2880\" Height=\"1440\"")
{
    return QByteArray("<?xml version=\"1.0\"?><DieCutLabel Version=\"8.0\" Units=\"twips\">"
                      "<PaperOrientation>") +
           orientation +
           "</PaperOrientation><PaperName>Test</PaperName>"
           "<DrawCommands><RoundRectangle X=\"0\" Y=\"0\" " +
           paper + "/></DrawCommands>" + objects + "</DieCutLabel>";
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, the same as an empty file; a test that
    // needs the bytes has to check for that.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(LabelTemplate, ShippedDymoTemplateIsOneCallWithThreeRows)
{
    QString error;
    const auto t = ReadLabelFile(Shipped("QSL (30252, 30320).label"), &error);
    ASSERT_TRUE(t) << error.toStdString();
    // 30252: 1-1/8 by 3-1/2 inches, written across the long edge.
    EXPECT_EQ(t->paper, QSizeF(1581, 5040));
    EXPECT_TRUE(t->landscape);
    // Joined with bars and in upper case, which is the form of the name list the label printing
    // tests work with. "CALL|" in it marks a template made for one call.
    const QString names = t->objectNames().join('|').toUpper();
    EXPECT_TRUE(names.contains("CALL|"));
    // Each dated row has one DATE object, so the count is the number of rows.
    EXPECT_EQ(names.count("DATE"), 3);
    for (const char *n : {"1UTC", "2BAND", "32WAY", "3RST"})
        EXPECT_TRUE(t->objectNames().contains(QLatin1String(n))) << n;
    // Bounds are given for the label as it is read, across the long edge. They have to be compared
    // with layout(), not with the paper size, which is upright.
    for (const LabelObject &o : t->objects)
        EXPECT_TRUE(QRectF(QPointF(), t->layout()).contains(o.bounds)) << o.name.toStdString();
}

TEST(LabelTemplate, ShippedBrotherTemplateIsAZipOfFiveRows)
{
    QString error;
    const auto t = ReadLabelArchive(Shipped("QSLBrother.lbx"), &error);
    ASSERT_TRUE(t) << error.toStdString();
    // 1440 twips are an inch and an inch is 25.4 mm. The result is rounded, since the file's size
    // need not be whole millimetres.
    const int mm = int(std::lround(t->layout().height() / 1440 * 25.4));
    EXPECT_EQ(mm, 29);
    // Whole-number division: (29 - 8) / 4 is 21 / 4, which gives 5 rows.
    EXPECT_EQ((mm - 8) / 4, 5);
    const QStringList names = t->objectNames();
    for (const char *n : {"DXCall", "1DATE", "5UTC", "5BAND", "52WAY", "5RST"})
        EXPECT_TRUE(names.contains(QLatin1String(n))) << n;
    // There is no sixth row, so five is the number the file itself offers and not just a lower
    // bound.
    EXPECT_FALSE(names.contains("6DATE"));
}

TEST(LabelTemplate, BadTemplatesAreRefusedWithAReason)
{
    TempFolder tmp;
    const QByteArray good = FileBytes(Shipped("QSL (30252, 30320).label"));
    // Without this check a file that could not be read would make the "cut short" case test an
    // empty file instead.
    ASSERT_FALSE(good.isEmpty());
    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *reason;
    };
    // The reason is a part of the expected message, so a template refused for a different fault
    // fails the test. The case without a label size removes the very element that Label() writes.
    // 1e12 is a valid number and is refused for its size alone.
    const QList<Case> cases = {
        {"cut short", good.left(good.size() / 2), "Damaged"},
        {"empty", QByteArray(), "Not a label"},
        {"another XML", "<html><body/></html>", "Not a label"},
        {"no label size",
         Label(TextObject("CALL", "X=\"0\" Y=\"0\" Width=\"10\" Height=\"10\""))
             .replace("<RoundRectangle X=\"0\" Y=\"0\" Width=\"2880\" "
                      "Height=\"1440\"/>",
                      ""),
         "no label size"},
        {"bad number", Label(TextObject("CALL", "X=\"a\" Y=\"0\" Width=\"10\" Height=\"10\"")),
         "Bad X"},
        {"negative size", Label(TextObject("CALL", "X=\"0\" Y=\"0\" Width=\"-10\" Height=\"10\"")),
         "Bad Width"},
        {"huge size", Label("", "Portrait", "Width=\"1e12\" Height=\"1440\""), "Bad Width"},
        {"no bounds", Label("<ObjectInfo><TextObject><Name>CALL</Name></TextObject></ObjectInfo>"),
         "without bounds"},
        {"other units", Label("").replace("twips", "mm"), "units"},
    };
    for (const Case &c : cases) {
        // The description of the case serves as the file name too.
        const QString file = tmp.file(QString::fromLatin1(c.what) + ".label");
        tmp.writeFile(QFileInfo(file).fileName(), c.bytes);
        QString error;
        EXPECT_FALSE(ReadLabelFile(file, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << c.what << ": " << error.toStdString();
    }
    // Declared anew, so that the check below cannot pass on a message left from the loop.
    QString error;
    EXPECT_FALSE(ReadLabelFile(tmp.file("missing.label"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A Brother template that is no ZIP, or a ZIP without our label.
    error.clear();
    // A .label file is plain XML, so opening it as a ZIP has to fail.
    EXPECT_FALSE(ReadLabelArchive(Shipped("QSL (30252, 30320).label"), &error));
    EXPECT_FALSE(error.isEmpty());
    // This archive is sound but lacks the one entry the reader looks for, and the message has to
    // name it.
    ASSERT_TRUE(WriteArchive(tmp.file("other.lbx"), {{"prop.xml", "<x/>"}}, &error));
    EXPECT_FALSE(ReadLabelArchive(tmp.file("other.lbx"), &error));
    EXPECT_TRUE(error.contains("label.xml"));
}

TEST(LabelTemplate, UnknownElementsAndObjectsAreSkipped)
{
    const QByteArray xml = Label(
        "<Id>Address</Id><Extra><Deep a=\"1\"/></Extra>"
        "<ObjectInfo><BarcodeObject><Name>BC</Name></BarcodeObject>"
        "<Bounds X=\"0\" Y=\"0\" Width=\"100\" Height=\"100\"/></ObjectInfo>"
        "<ObjectInfo><TextObject><Name>1DATE</Name><Unknown/><Text>today</Text>"
        "<VerticalAlignment>Top</VerticalAlignment></TextObject>"
        "<Bounds X=\"10\" Y=\"20\" Width=\"300\" Height=\"200\"/></ObjectInfo>"
        "<ObjectInfo><ShapeObject><Name>LINE</Name><ShapeType>HorizontalLine</ShapeType>"
        "</ShapeObject><Bounds X=\"0\" Y=\"500\" Width=\"2000\" Height=\"20\"/></ObjectInfo>");
    QString error;
    const auto t = ParseLabelXml(xml, &error);
    ASSERT_TRUE(t) << error.toStdString();
    // The barcode is dropped together with its bounds; the objects around it keep their order.
    EXPECT_EQ(t->objectNames(), QStringList({"1DATE", "LINE"}));
    // The line counts as an object but not as a text.
    EXPECT_EQ(t->textObjectCount(), 1);
    EXPECT_EQ(t->objects.at(0).text, "today");
    // -1 stands for Top.
    EXPECT_EQ(t->objects.at(0).vertical, -1);
    EXPECT_EQ(t->objects.at(0).bounds, QRectF(10, 20, 300, 200));
    EXPECT_EQ(t->objects.at(1).kind, LabelObject::Kind::Line);
}

// The box in pixels that holds every dark pixel of the picture.
QRect InkBounds(const QImage &image)
{
    // Starts as an empty rectangle and grows by one pixel at a time, so a picture without ink
    // returns an empty one.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(LabelPaint, TextShrinksIntoItsBoundsOnBothOrientations)
{
    // 2 by 1 inch at 144 dots an inch; a text far too large for its box.
    const QByteArray object =
        TextObject("CALL", "X=\"200\" Y=\"300\" Width=\"1200\" Height=\"400\"", "72");
    struct Case
    {
        const char *orientation;
        const char *paper;
        QSize pixels;
        // At 144 dots an inch a pixel is 10 twips, so the bounds 200, 300, 1200 by 400 become 20,
        // 30, 120 by 40. On the landscape label the box is turned: its rows 30 to 70 become the
        // columns 144 - 70 to 144 - 30, and its 120 pixels run downwards from 20.
        QRect box; // the object's bounds on the picture
    };
    // Landscape: the label feeds 1 inch wide and the text runs along it.
    const QList<Case> cases = {
        {"Portrait", "Width=\"2880\" Height=\"1440\"", QSize(288, 144), QRect(20, 30, 120, 40)},
        {"Landscape", "Width=\"1440\" Height=\"2880\"", QSize(144, 288),
         QRect(144 - 70, 20, 40, 120)},
    };
    for (const Case &c : cases) {
        QString error;
        const auto t = ParseLabelXml(Label(object, c.orientation, c.paper), &error);
        ASSERT_TRUE(t) << error.toStdString();
        // An image without an alpha channel, filled white, so that whatever is dark afterwards was
        // drawn by the label.
        QImage image(c.pixels, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        PaintLabel(p, *t, {{"CALL", "VK9/W1AW/P"}}, QRectF(QPointF(), QSizeF(c.pixels)));
        // Painting must be finished before the pixels are read.
        p.end();
        const QRect ink = InkBounds(image);
        EXPECT_FALSE(ink.isEmpty()) << c.orientation;
        // One pixel of tolerance, because smoothed edges can reach past the exact box.
        EXPECT_TRUE(c.box.adjusted(-1, -1, 1, 1).contains(ink))
            << c.orientation << " ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
            << ink.height();
        // Filling most of its box, not shrunk to nothing.
        EXPECT_GT(std::max(ink.width(), ink.height()), 80) << c.orientation;
    }
}

TEST(LabelQueue, QueueIsChosenByMakeAndModel)
{
    // The default queue here is an office printer, which must not be chosen just for being the
    // default.
    const QList<PrintQueue> queues = {
        {"office", "HP LaserJet 4000 Series", true},
        {"pdf", "Generic CUPS-PDF Printer (w/ options)"},
        {"lw", "DYMO LabelWriter 450"},
        {"ql", "Brother QL-570 Foomatic/ptouch-ql (recommended)"},
        {"pt", "P-touch PT-2430PC"},
    };
    EXPECT_EQ(ChooseLabelQueue(queues, LabelMaker::Dymo), "lw");
    // Two queues would do for Brother; with no default among them the earlier one in the list is
    // taken.
    EXPECT_EQ(ChooseLabelQueue(queues, LabelMaker::Brother), "ql");
    // No label printer is left in this part of the list, and the answer is an empty name rather
    // than the default.
    EXPECT_EQ(ChooseLabelQueue(queues.mid(0, 2), LabelMaker::Dymo), "");
    EXPECT_EQ(ChooseLabelQueue(queues.mid(4), LabelMaker::Brother), "pt");
    // The default queue wins when it is a label printer of that maker.
    QList<PrintQueue> two = {{"lw1", "DYMO LabelWriter 400"},
                             {"lw2", "Dymo LabelWriter 4XL", true}};
    EXPECT_EQ(ChooseLabelQueue(two, LabelMaker::Dymo), "lw2");
    // The maker has to be a word of its own; a name that merely begins with it is another maker.
    EXPECT_FALSE(IsLabelPrinterOf("Dymotronic Laser", LabelMaker::Dymo));
    EXPECT_FALSE(IsLabelPrinterOf("Brotherhood Press 9", LabelMaker::Brother));
    // Brother's office printers are no label printers.
    const std::pair<const char *, bool> brothers[] = {
        {"Brother HL-L2350DW series", false},
        {"Brother MFC-J497DW", false},
        {"Brother PT-P700", true},
        {"Brother TD-4550DNWB", true},
        {"Brother QL-820NWB", true},
        {"Brother PT-1230PC Foomatic/ptouch-pt", true},
    };
    // The series letters decide: QL, PT and TD are label printers, HL and MFC are not.
    for (const auto &[model, label] : brothers)
        EXPECT_EQ(IsLabelPrinterOf(model, LabelMaker::Brother), label) << model;
}

TEST(LabelQueue, QueueListsAndModelsAreReadFromTheCupsCommands)
{
    // The line about the default may stand before the names and is not a name itself. Blank lines
    // are skipped, and ql, listed twice, is kept once at its first place.
    const QueueNames both =
        ParseQueueNames("system default destination: ql\ndymo\nql\n\nql\noffice/duplex\n");
    EXPECT_EQ(both.names, QStringList({"dymo", "ql", "office/duplex"}));
    EXPECT_EQ(both.defaultName, "ql");
    // Begins much like a default line but has no name, and must not be read as a queue called
    // "no".
    const QueueNames none = ParseQueueNames("no system default destination\n");
    EXPECT_TRUE(none.names.isEmpty());
    EXPECT_TRUE(none.defaultName.isEmpty());
    EXPECT_TRUE(ParseQueueNames("").names.isEmpty());

    // Values come in single quotes, in double quotes with escaped ones inside, or bare with
    // escaped blanks. The text 'make-and-model' as the value of another option is not the model. A
    // quote that is never closed runs to the end of the line.
    const struct
    {
        const char *options, *model;
    } models[] = {
        {"copies=1 printer-info=dymo printer-make-and-model='DYMO LabelWriter 450 DUO Label' "
         "printer-state=3",
         "DYMO LabelWriter 450 DUO Label"},
        {"printer-make-and-model=Brother\\ QL-570\\ Foomatic/ptouch-ql", "Brother QL-570 "
                                                                         "Foomatic/ptouch-ql"},
        {"printer-make-and-model=\"P-touch \\\"PT\\\" 2430\"", "P-touch \"PT\" 2430"},
        {"printer-info='make-and-model' printer-location", ""},
        {"printer-make-and-model='unterminated", "unterminated"},
        {"", ""},
    };
    for (const auto &m : models)
        EXPECT_EQ(ParseMakeAndModel(m.options), m.model) << m.options;
}

// Media of a Dymo, a QL and a P-touch queue (their PPD sizes in points).
TEST(LabelQueue, LabelGoesOnAMediaTheQueueOffers)
{
    const QList<QueueMedia> dymo = {{"w79h252", {79, 252}}, {"w162h90", {162, 90}}};
    const QList<QueueMedia> ql = {
        {"29x90mm", {82, 255}}, {"62x29mm", {176, 82}}, {"62mm", {176, 284}}};
    const QList<QueueMedia> ptouch = {
        {"tz-12", {34, 284}}, {"tz-24", {68, 284}}, {"tz-18", {51, 284}}};
    const QList<QueueMedia> office = {{"Letter", {612, 792}}, {"A4", {595, 842}}};
    // In points, 20 twips each: the Dymo label of 1581 by 5040 twips is 79.05 by 252. The media
    // sizes are whole points, so a match has to allow for a small difference.
    const QSizeF dymoLabel(79.05, 252), brotherLabel(82.2, 175.75);
    struct Case
    {
        const char *what;
        QSizeF label;
        QList<QueueMedia> offered;
        // Whether the queue accepts pages of a size that is not in its list.
        bool anySize;
        LabelPlacement expected;
    };
    // The Brother label of 82.2 by 175.75 fits 176 by 82 once turned, and the 0.2 points too much
    // do not shrink it. On tape nothing fits, so the widest is taken with a scale of 68 / 82.2,
    // about 0.83. Without a media of its own the label gets a page of its own size if the queue
    // allows it, or else the first sheet with room.
    const QList<Case> cases = {
        {"own size", dymoLabel, dymo, true, {"w79h252", {79, 252}, false, 1}},
        {"own size turned", brotherLabel, ql, true, {"62x29mm", {176, 82}, true, 1}},
        // 29 mm across on 24 mm tape: shrunk, still along the tape.
        {"widest tape", brotherLabel, ptouch, true, {"tz-24", {68, 284}, false, 68 / 82.2}},
        {"room on any size", dymoLabel, office, true, {"", dymoLabel, false, 1}},
        {"room on fixed sizes", dymoLabel, office, false, {"Letter", {612, 792}, false, 1}},
        {"nothing offered", brotherLabel, {}, false, {"", brotherLabel, false, 1}},
    };
    // Field by field, because the scale is a fraction and needs a tolerance.
    for (const Case &c : cases) {
        const LabelPlacement got = PlaceLabel(c.label, c.offered, c.anySize);
        EXPECT_EQ(got.media, c.expected.media) << c.what;
        EXPECT_EQ(got.page, c.expected.page) << c.what;
        EXPECT_EQ(got.turned, c.expected.turned) << c.what;
        EXPECT_NEAR(got.scale, c.expected.scale, 1e-6) << c.what;
    }
}

TEST(LabelQueue, OnlyACompletedJobCountsAsPrinted)
{
    // IPP job states 3 to 9 (0 not known, -1 no answer); printer states 3
    // idle, 4 processing, 5 stopped.
    struct Case
    {
        int job, printer;
        LabelJobEnd end;
    };
    // State 9 wins even if the printer has stopped since. Pending (3) and processing (5) wait
    // while the printer works and fail once it is stopped. Held, stopped, cancelled, aborted and
    // unknown jobs fail at once, but no answer (-1) is asked again.
    const Case cases[] = {
        {9, 3, LabelJobEnd::Printed}, {9, 5, LabelJobEnd::Printed}, {3, 3, LabelJobEnd::Waiting},
        {5, 4, LabelJobEnd::Waiting}, {3, 5, LabelJobEnd::Failed},  {5, 5, LabelJobEnd::Failed},
        {4, 3, LabelJobEnd::Failed},  {6, 4, LabelJobEnd::Failed},  {7, 3, LabelJobEnd::Failed},
        {8, 3, LabelJobEnd::Failed},  {0, 3, LabelJobEnd::Failed},  {-1, 3, LabelJobEnd::Waiting},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LabelJobProgress(c.job, c.printer), c.end) << c.job << " on " << c.printer;
}

// The log window's label runs on queues of the test's own print server.
class LabelQueueRun : public LogWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        // Leaves cups null, which SetUp takes as the sign to skip.
        if (!PrivateCups::available())
            return;
        folder = new TempFolder;
        // The user's own ~/.cups/lpoptions would choose other queues.
        UseScratchHome(*folder);
        // The server keeps its socket and files below this folder, so the folder has to exist
        // first and go last.
        cups = new PrivateCups(folder->path());
        // Before the first print call of this process.
        qputenv("CUPS_SERVER", cups->socket().toLocal8Bit());
        QString error;
        if (!cups->start(&error)) {
            // Kept for SetUp, which fails the tests with this text. Going on without the private
            // server could reach other printers.
            startError = error;
            return;
        }
        // This queue stays for the whole suite. It prints to PostScript and is no label printer,
        // so the label commands have to pass it over.
        const QString pdf = cups->model("CUPS-PDF");
        if (pdf.isEmpty() || !cups->addQueue("labels-pdf", pdf, "pdf.ps"))
            startError = "no CUPS-PDF driver";
    }
    static void TearDownTestSuite()
    {
        // The server is stopped before the folder with its files is removed.
        delete cups;
        cups = nullptr;
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running.
        if (!cups)
            GTEST_SKIP() << "cupsd or lpadmin is not installed";
        if (!startError.isEmpty())
            FAIL() << "the private cupsd did not start: " << startError.toStdString();
        LogWindowTest::SetUp();
        // The page log grows over the whole suite. Remembering its length lets a test count only
        // the jobs of its own.
        logBase = int(cups->pageLog().size());
        g.Reports.setConvertPtoYLabel(true);
        g.Reports.setQSLDymoLabel(Shipped("QSL (30252, 30320).label"));
    }
    void TearDown() override
    {
        LogWindowTest::TearDown();
        // googletest calls TearDown after a skipped SetUp as well, and then there is no server.
        if (cups) {
            // The three are removed whether or not the test added them, so that the next test
            // starts with the PDF queue alone.
            cups->removeQueue("dymo");
            cups->removeQueue("brother");
            cups->removeQueue("ptouch");
        }
    }

    bool addQueue(const char *name, const char *driver, const char *out)
    {
        const QString model = cups->model(driver);
        // False also when the driver is not installed. The output goes to the file named by out,
        // which cups->output() reads back.
        return !model.isEmpty() && cups->addQueue(name, model, out);
    }
    LogGrid &grid() { return *window->grid(); }
    void select(const QList<qint64> &ids)
    {
        QTableView *v = grid().view();
        v->clearSelection();
        // The grid sorts its rows its own way, so the contacts are found by id. An id that is not
        // in the grid is passed over silently; wait for the rows before selecting.
        for (int r = 0; r < grid().model().rowCount(); ++r)
            if (ids.contains(grid().model().idAt(r)))
                v->selectionModel()->select(grid().model().index(r, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
    }
    // The page log's lines of one queue.
    QStringList jobsOf(const QString &queue) const
    {
        QStringList out;
        const QStringList log = cups->pageLog();
        // The blank after the name keeps a queue from matching another whose name merely begins
        // the same.
        for (qsizetype i = logBase; i < log.size(); ++i)
            if (log.at(i).startsWith(queue + ' '))
                out << log.at(i);
        return out;
    }
    // Reads the logbook file rather than the window, so it shows what was really stored.
    QString qslSent(qint64 id) { return Row(g.Log.path(), id).value("qsl_sent").toString(); }

    // Wait until the print server is idle with `count` jobs of `queue` done.
    bool waitForJobs(const QString &queue, int count)
    {
        // qWaitFor keeps the event loop running, which the print run needs to go on. An empty job
        // list alone would also be true before the first job arrives, hence the count; more jobs
        // than asked for pass here and have to be caught by the caller.
        return QTest::qWaitFor(
            [&] {
                return cups->run("lpstat", {"-o"}).trimmed().isEmpty() &&
                       jobsOf(queue).size() >= count;
            },
            60000);
    }

    // Belongs to the single test, while the three below live as long as the suite.
    int logBase = 0;
    static inline TempFolder *folder = nullptr;
    static inline PrivateCups *cups = nullptr;
    static inline QString startError;
};

TEST_F(LabelQueueRun, DymoRunPrintsOneLabelSizedPageALabelAndMarksOnlyItsContacts)
{
    QSignalSpy written(&g.Log, &OpenLogbook::logbookChanged);
    ASSERT_TRUE(addQueue("dymo", "DYMO LabelWriter 450", "dymo.prn"));
    const qint64 a1 = InsertContact(
        g.Log.path(), {"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "P"});
    const qint64 a2 = InsertContact(
        g.Log.path(), {"K1ABC", "Main", "2024-01-02T10:00:00Z", "40M", "SSB", "", 291, "P"});
    const qint64 b1 = InsertContact(
        g.Log.path(), {"W1AW", "Main", "2024-01-03T10:00:00Z", "15M", "CW", "", 291, "P"});
    // Not pending, but on the same label as b1: it is printed and has to keep its N.
    const qint64 b2 = InsertContact(
        g.Log.path(), {"W1AW", "Main", "2024-01-04T10:00:00Z", "10M", "FT8", "", 291, "N"});
    // Pending but not selected, so a run that marked more than its own contacts would show here.
    const qint64 left = InsertContact(
        g.Log.path(), {"N0CALL", "Main", "2024-01-05T10:00:00Z", "20M", "CW", "", 291, "P"});
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().model().rowCount() == 5; }));
    // The queues are asked for in the background, and until the answer is in the label commands
    // cannot know their printer.
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().labelQueuesKnown(); }, 30000));
    ASSERT_TRUE(g.labelPrinters().dymoReady());
    grid().updateCommands();
    EXPECT_TRUE(grid().command(1032)->isEnabled());
    // Two calls with two contacts each; the template has three rows, so each call fits on one
    // label.
    select({a1, a2, b1, b2});
    grid().setQslNowMode(2);
    grid().Execute(1023);
    grid().Execute(1023); // while the first run prints: nothing more
    // The run prints aside; the window marks its contacts when it is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qslSent(b1) == "Y"; }, 30000));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    // Two calls: two labels, each a job of one 30252-sized page.
    ASSERT_TRUE(waitForJobs("dymo", 2)) << cups->pageLog().join('\n').toStdString();
    const QStringList jobs = jobsOf("dymo");
    // The wait above accepts more than two jobs. The exact count shows that the second Execute
    // started nothing.
    ASSERT_EQ(jobs.size(), 2) << jobs.join('\n').toStdString();
    for (const QString &job : jobs) {
        EXPECT_TRUE(job.contains(" total 1 ")) << job.toStdString();
        EXPECT_TRUE(job.contains(" QSL w79h252 ")) << job.toStdString();
    }
    // The driver's own output: one label 3-1/2 inches (1050 dots) long.
    const QByteArray raster = cups->output("dymo.prn");
    // The length follows ESC L as two bytes, high byte first: 0x041a is 1050 dots, 3.5 inches at
    // 300 dots an inch. The count is 1 after two jobs, so the file holds the output of one job.
    EXPECT_EQ(raster.count(QByteArray("\x1b"
                                      "L\x04\x1a",
                                      4)),
              1);
    // The literal is split because E is a hex digit and would otherwise become part of the escape
    // before it.
    EXPECT_TRUE(raster.endsWith(QByteArray("\x1b"
                                           "E")));
    // Pending contacts on printed labels are sent; others stay as they were.
    EXPECT_EQ(qslSent(a1), "Y");
    EXPECT_EQ(qslSent(a2), "Y");
    EXPECT_EQ(qslSent(b1), "Y");
    EXPECT_EQ(qslSent(b2), "N");
    EXPECT_EQ(qslSent(left), "P");
    // The window announced the change, so that other views of the logbook can follow.
    EXPECT_FALSE(written.isEmpty());
}

// The labels printed but the log refused the sent mark: the operator is told
// and the contacts stay pending.
TEST_F(LabelQueueRun, PrintedLabelsTheLogCannotMarkSentSaySo)
{
    QSignalSpy written(&g.Log, &OpenLogbook::logbookChanged);
    ASSERT_TRUE(addQueue("dymo", "DYMO LabelWriter 450", "dymo.prn"));
    const qint64 id = InsertContact(
        g.Log.path(), {"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "P"});
    // Tied to qsl_sent, so the printing goes ahead as usual and just the mark at the end is
    // refused.
    exec(g.Log.path(), "CREATE TRIGGER refuse BEFORE UPDATE OF qsl_sent ON MainLog "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().model().rowCount() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().labelQueuesKnown(); }, 30000));
    select({id});
    grid().setQslNowMode(2);
    grid().Execute(1023);
    // The mark will never arrive in this test, so the message is what shows that the run has
    // ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 30000));
    EXPECT_EQ(boxes, QStringList{"The printed labels could not be marked sent in the log."});
    // The label did come out; the message is about the log and not about the printer.
    EXPECT_TRUE(waitForJobs("dymo", 1));
    EXPECT_EQ(qslSent(id), "P");
    // Nothing was written, so no change may be announced.
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(LabelQueueRun, LabelsOfAQueueThatWentAwayAreNotPrintedNorMarked)
{
    ASSERT_TRUE(addQueue("dymo", "DYMO LabelWriter 450", "dymo.prn"));
    // Made while the queue exists, then used after it is gone, as when a printer is removed
    // between the check and the run.
    std::unique_ptr<DymoSdk> sdk = CreateDymoSdk();
    ASSERT_TRUE(sdk);
    cups->removeQueue("dymo");
    LabelContact c;
    c.id = InsertContact(g.Log.path(),
                         {"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "P"});
    c.call = "K1ABC";
    c.pending = true;
    const LabelRun run = PrintDymoLabels(*sdk, g.Reports.QSLDymoLabel(), {c});
    // Counts the label that was tried; whether it came out is told by the list of printed ids.
    EXPECT_EQ(run.labels, 1);
    EXPECT_TRUE(run.printed.isEmpty());
    // A pending contact is not enough: its id has to be among the printed ones.
    EXPECT_EQ(MarkPrintedLabelsSent(g.Log.path(), {c}, run.printed), 0);
    EXPECT_EQ(qslSent(c.id), "P");
}

TEST_F(LabelQueueRun, WithoutADymoQueueTheOldMessageAndNothingChanges)
{
    const qint64 id = InsertContact(
        g.Log.path(), {"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "P"});
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().model().rowCount() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().labelQueuesKnown(); }, 30000));
    EXPECT_FALSE(g.labelPrinters().dymoReady()); // only the PDF queue
    grid().updateCommands();
    EXPECT_FALSE(grid().command(1032)->isEnabled());
    EXPECT_FALSE(grid().command(1040)->isEnabled());
    select({id});
    // Called directly, since the command is disabled. The function has to check for a printer by
    // itself and reports at once, without a wait.
    grid().PrintDymoLabel();
    EXPECT_EQ(boxes, QStringList{"Can't find Dymo label printer."});
    EXPECT_EQ(qslSent(id), "P");
    EXPECT_TRUE(cups->run("lpstat", {"-o"}).trimmed().isEmpty());
}

TEST_F(LabelQueueRun, BadDymoTemplatesPrintNothingAndKeepTheLog)
{
    ASSERT_TRUE(addQueue("dymo", "DYMO LabelWriter 450", "dymo.prn"));
    const qint64 id = InsertContact(
        g.Log.path(), {"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "P"});
    // The first 700 bytes of a good template, so the XML breaks off in the middle.
    tmp.writeFile("damaged.label", FileBytes(Shipped("QSL (30252, 30320).label")).left(700));
    // Sound XML with a single frame: it opens without an error and is refused later, for want of a
    // date.
    tmp.writeFile("boxes.label",
                  Label("<ObjectInfo><ShapeObject><Name>FRAME</Name></ShapeObject>"
                        "<Bounds X=\"0\" Y=\"0\" Width=\"100\" Height=\"100\"/></ObjectInfo>"));
    // Three faults with three messages: a file that does not open as a label, one without a date
    // object and one that does not exist.
    const std::pair<const char *, const char *> cases[] = {
        {"damaged.label", "Can't open Dymo label template."},
        {"boxes.label", "Invalid QSL report template: no date field."},
        {"missing.label", "Can't find Dymo QSL label template."},
    };
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().model().rowCount() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().labelQueuesKnown(); }, 30000));
    for (const auto &[file, message] : cases) {
        select({id}); // a run's refresh clears the selection
        g.Reports.setQSLDymoLabel(tmp.file(file));
        // Emptied before the run, or the wait below would end on the message of the case before.
        boxes.clear();
        grid().PrintDymoLabel();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !boxes.isEmpty(); }, 30000));
        EXPECT_EQ(boxes, QStringList{message}) << file;
    }
    // Checked after the three cases: no refused run may have marked the contact on its way.
    EXPECT_EQ(qslSent(id), "P");
    EXPECT_TRUE(cups->run("lpstat", {"-o"}).trimmed().isEmpty());
    EXPECT_TRUE(jobsOf("dymo").isEmpty());
}

TEST_F(LabelQueueRun, LabelPageOnAPdfQueueIsTheLabelsSizeWithItsText)
{
    // The queue writes PostScript; these tools turn it into pixels that can be measured.
    if (QStandardPaths::findExecutable("ps2pdf").isEmpty() || !HavePdfToPpm())
        GTEST_SKIP() << "ps2pdf or pdftoppm is not installed";
    QString error;
    const auto label = ReadLabelFile(Shipped("QSL (30252, 30320).label"), &error);
    ASSERT_TRUE(label) << error.toStdString();
    // The call alone: its ink shows where the label was drawn.
    ASSERT_TRUE(PrintLabelPage("labels-pdf", *label, {{"CALL", "K1ABC"}}, 1, &error))
        << error.toStdString();
    ASSERT_TRUE(waitForJobs("labels-pdf", 1));
    const QString pdf = tmp.file("label.pdf");
    ASSERT_EQ(QProcess::execute("ps2pdf", {cups->path("out/pdf.ps"), pdf}), 0);
    // 1581 by 5040 twips is 79 by 252 points: 158 by 504 dots at 144 dpi.
    const QList<QImage> pages = RasterisePdf(pdf, 144);
    ASSERT_EQ(pages.size(), 1);
    const QImage page = pages.first();
    // Ten twips a pixel: 1581 and 5040 twips give 158.1 and 504 pixels, with one pixel allowed for
    // rounding.
    EXPECT_NEAR(page.width(), 158, 1);
    EXPECT_NEAR(page.height(), 504, 1);
    // The call's box (150, 60, 2300 by 420 twips across the long edge)
    // turned onto the page as the label feeds.
    const QRect callBox(158 - 48, 15, 42, 230);
    // Looks inside the expected box alone. In pixels the box is 15, 6, 230 by 42; turned, its
    // lower edge at 48 becomes the left edge at 158 - 48, and its length runs downwards. Drawn
    // upright or elsewhere, the call would leave too little ink here.
    const QRect callInk = InkBounds(page.copy(callBox));
    EXPECT_GT(callInk.height(), 60);
}

TEST_F(LabelQueueRun, BrotherRunPrintsAPageALabelAndRefusesBadTemplates)
{
    ASSERT_TRUE(addQueue("brother", "Brother QL-570", "brother.prn"));
    QDir().mkpath(g.DataPath + "/QSL");
    const QString lbx = g.DataPath + "/QSL/QSLBrother.lbx";
    // The Brother template is found under a fixed name in the data folder, so the test puts its
    // files there instead of changing a setting.
    ASSERT_TRUE(QFile::copy(Shipped("QSLBrother.lbx"), lbx));
    QList<qint64> ids;
    for (int i = 0; i < 7; ++i)
        ids << InsertContact(g.Log.path(),
                             {"JA1XYZ", "Main", "2024-02-01T10:00:00Z", "20M", "CW", "", 339, "P"});
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().model().rowCount() == 7; }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return grid().labelQueuesKnown(); }, 30000));
    grid().updateCommands();
    EXPECT_TRUE(grid().command(1040)->isEnabled());
    select(ids);
    grid().PrintBrotherLabel();
    // The last contact is on the second label, so its mark means that both labels are through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qslSent(ids.last()) == "Y"; }, 30000));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    // Five rows a label: seven contacts on two labels.
    ASSERT_TRUE(waitForJobs("brother", 2)) << cups->pageLog().join('\n').toStdString();
    const QStringList jobs = jobsOf("brother");
    ASSERT_EQ(jobs.size(), 2);
    // The queue's own 62 by 29 mm labels, the 29 by 62 mm label turned
    // onto them; the ptouch driver counts its pages its own way.
    for (const QString &job : jobs)
        EXPECT_TRUE(job.contains(" QSL 62x29mm ")) << job.toStdString();
    for (qint64 id : ids)
        EXPECT_EQ(qslSent(id), "Y");
    // Templates that are no ZIP, or hold no text object.
    ASSERT_TRUE(QFile::remove(lbx));
    // An XML label under the archive's name: the content decides, not the ending.
    ASSERT_TRUE(QFile::copy(Shipped("QSL (30252, 30320).label"), lbx));
    QString error;
    const QString boxesOnly = tmp.file("boxes.lbx");
    // A proper archive with a readable label.xml that holds nothing to write on, for the second
    // round.
    ASSERT_TRUE(WriteArchive(boxesOnly,
                             {{"label.xml", Label("<ObjectInfo><ShapeObject><Name>F</Name>"
                                                  "</ShapeObject><Bounds X=\"0\" Y=\"0\" "
                                                  "Width=\"10\" Height=\"10\"/></ObjectInfo>")}},
                             &error))
        << error.toStdString();
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            QFile::remove(lbx);
            ASSERT_TRUE(QFile::copy(boxesOnly, lbx));
        }
        // The first run marked the contacts Y. Set back to P, they would show a mark made by a
        // refused run.
        exec(g.Log.path(), "UPDATE MainLog SET qsl_sent = 'P'");
        select(ids);
        boxes.clear();
        grid().PrintBrotherLabel();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !boxes.isEmpty(); }, 30000));
        EXPECT_EQ(boxes, QStringList{"Can't open QSL label template."}) << round;
        EXPECT_EQ(qslSent(ids.first()), "P");
    }
    // Still the two jobs of the good run; the refused rounds sent nothing.
    EXPECT_EQ(jobsOf("brother").size(), 2);
}

// The rows of a P-touch raster stream ("G" and a PackBits row, "Z" for a
// blank one) that carry ink.
int InkedPtouchRows(const QByteArray &stream, int *rows)
{
    int inked = 0;
    *rows = 0;
    // The rows start after the stream's set-up commands.
    qsizetype i = stream.indexOf("\x1bia\x01") < 0 ? 0 : stream.indexOf("\x1bia\x01") + 4;
    // Unknown bytes are skipped one at a time, so commands between the rows do not stop the count.
    while (i < stream.size()) {
        const char c = stream.at(i);
        if (c == 'Z') {
            ++*rows;
            ++i;
        } else if (c == 'G' && i + 2 < stream.size()) {
            // The row's length in two bytes, low byte first: 0x10 0x00 is 16. The casts keep bytes
            // above 127 from turning negative.
            const int n = quint8(stream.at(i + 1)) | quint8(stream.at(i + 2)) << 8;
            const QByteArray packed = stream.mid(i + 3, n);
            bool ink = false;
            for (qsizetype k = 0; k < packed.size();) {
                // In PackBits the head is signed. From 0 up, head + 1 plain bytes follow: 2 means
                // three bytes and a step of 4. Below zero, the one byte after it is repeated: -3
                // means four times, and the step is 2.
                const int head = qint8(packed.at(k));
                if (head >= 0) {
                    // The second condition stops at the end of the row if the stream breaks off
                    // early.
                    for (int b = 1; b <= head + 1 && k + b < packed.size(); ++b)
                        ink = ink || packed.at(k + b) != 0;
                    k += head + 2;
                } else {
                    ink = ink || (k + 1 < packed.size() && packed.at(k + 1) != 0);
                    k += 2;
                }
            }
            ++*rows;
            inked += ink ? 1 : 0;
            // The letter, the two length bytes and the packed row. Without this jump, bytes inside
            // the row could be taken for further G or Z commands.
            i += 3 + n;
        } else {
            ++i;
        }
    }
    return inked;
}

TEST_F(LabelQueueRun, PtouchLabelOnTapeCarriesItsText)
{
    ASSERT_TRUE(addQueue("ptouch", "PT-2430PC", "ptouch.prn"));
    QString error;
    const auto label = ReadLabelArchive(Shipped("QSLBrother.lbx"), &error);
    ASSERT_TRUE(label) << error.toStdString();
    // The call and the first of the five rows; the other rows stay blank, which the limit on ink
    // below allows for.
    ASSERT_TRUE(PrintLabelPage("ptouch", *label,
                               {{"DXCALL", "JA1XYZ"},
                                {"1DATE", "01-Feb-2024"},
                                {"1UTC", "1000"},
                                {"1BAND", "20M"},
                                {"12WAY", "CW"},
                                {"1RST", "339"}},
                               1, &error))
        << error.toStdString();
    ASSERT_TRUE(waitForJobs("ptouch", 1));
    // The queue's widest tape, 24 mm.
    EXPECT_TRUE(jobsOf("ptouch").first().contains(" QSL tz-24 "))
        << jobsOf("ptouch").first().toStdString();
    int rows = 0;
    const int inked = InkedPtouchRows(cups->output("ptouch.prn"), &rows);
    // The call and the report row fill a good part of the label's length.
    EXPECT_GT(rows, 300);
    // A share of the rows instead of a fixed number, because fonts differ between machines. An
    // empty label would give none.
    EXPECT_GT(inked, rows / 5) << inked << " of " << rows;
}

// A job the print server takes but does not print leaves its contacts
// pending, and the operator hears why.
TEST_F(LabelQueueRun, AJobThatDoesNotPrintMarksNothingAndSaysWhy)
{
    struct Case
    {
        const char *what;
        // Run after the queue was added and before the window opens, so the window meets a queue
        // that looks usable.
        std::function<void()> spoil;
        const char *said;
    };
    const QList<Case> cases = {
        {"stopped queue", [this] { cups->run("cupsdisable", {"dymo"}); }, "is stopped"},
        {"filter that fails",
         [this] {
             // The queue's driver with its filter swapped for one that fails.
             QString ppd = QString::fromUtf8(cups->output("../conf/ppd/dymo.ppd"));
             // Matches cupsFilter and cupsFilter2 lines whole, so that after the replacement the
             // failing filter is the only one left to the queue.
             static const QRegularExpression filters(QStringLiteral("\\*cupsFilter2?:[^\\n]*\\n"));
             // The ASSERT leaves the lambda, not the test.
             ASSERT_TRUE(ppd.contains(QLatin1String("*cupsFilter"))) << "no driver read";
             ppd.replace(filters, QString());
             ppd += QStringLiteral("*cupsFilter2: \"application/pdf application/vnd.cups-raster 0 "
                                   "/bin/false\"\n");
             const QString changed = cups->path("out/failing.ppd");
             QFile f(changed);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(ppd.toUtf8());
             f.close();
             // With abort-job the server gives the job up. The queue stays enabled, so this case
             // ends in a failed job and not in a stopped printer like the first one.
             cups->run("lpadmin",
                       {"-p", "dymo", "-P", changed, "-o", "printer-error-policy=abort-job"});
         },
         "failed"},
        {"device that fails",
         [this] {
             // The filters work here and the device does not: the folder of the output file does
             // not exist.
             cups->run("lpadmin", {"-p", "dymo", "-v", "file:///nonexistent/folder/dymo.prn", "-o",
                                   "printer-error-policy=abort-job"});
         },
         "failed"},
    };
    for (const Case &c : cases) {
        // A new queue per case, since spoil() has just ruined the one before.
        ASSERT_TRUE(addQueue("dymo", "DYMO LabelWriter 450", "dymo.prn")) << c.what;
        c.spoil();
        const qint64 id = InsertContact(
            g.Log.path(), {"K1ABC", "Main", "2024-01-01T10:00:00Z", "20M", "CW", "", 291, "P"});
        open();
        ASSERT_TRUE(QTest::qWaitFor([this] { return grid().labelQueuesKnown(); }, 30000));
        // At least one: the contacts of the earlier cases stay in the log, so the third case shows
        // three rows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid().model().rowCount() >= 1; }));
        select({id});
        boxes.clear();
        grid().PrintDymoLabel();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !boxes.isEmpty(); }, 60000)) << c.what;
        // One message for the run, even though a job is asked for its state several times.
        ASSERT_EQ(boxes.size(), 1) << c.what;
        EXPECT_TRUE(boxes.first().startsWith("Label not printed")) << boxes.first().toStdString();
        EXPECT_TRUE(boxes.first().contains(QLatin1String(c.said))) << boxes.first().toStdString();
        EXPECT_EQ(qslSent(id), "P") << c.what;
        // Nothing is left to print later behind the operator's back.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return cups->run("lpstat", {"-o"}).trimmed().isEmpty(); }, 30000))
            << c.what;
        // The window goes before its queue, so it cannot ask for a printer that is being removed.
        closeWindow();
        cups->removeQueue("dymo");
    }
}

} // namespace

// The queues asked aside are those the print system lists, default and all.
TEST_F(LabelQueueRun, QueuesAskedAsideAreThoseOfThePrintSystem)
{
    ASSERT_TRUE(addQueue("dymo", "DYMO LabelWriter 450", "dymo.prn"));
    ASSERT_TRUE(addQueue("brother", "Brother QL-570", "brother.prn"));
    // Makes brother the server's default, so that the isDefault flags have something to show.
    cups->run("lpadmin", {"-d", "brother"});
    // The two ways of asking need not list the queues in the same order; sorted by name they can
    // be compared one by one.
    const auto sorted = [](QList<PrintQueue> list) {
        std::sort(list.begin(), list.end(),
                  [](const PrintQueue &a, const PrintQueue &b) { return a.name < b.name; });
        return list;
    };
    QObject context;
    // Empty until the answer arrives, which keeps "not answered yet" apart from an answer without
    // queues.
    std::optional<QList<PrintQueue>> asked;
    AskPrintQueues(&context, [&](const QList<PrintQueue> &queues) { asked = queues; });
    // The answer must come through the event loop and not from within the call, so a caller can
    // finish its own work first.
    EXPECT_FALSE(asked) << "answered before the event loop ran";
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.has_value(); }, 30000));
    const QList<PrintQueue> mine = sorted(*asked), qts = sorted(AvailablePrintQueues());
    ASSERT_EQ(mine.size(), qts.size());
    for (qsizetype i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(mine[i].name, qts[i].name);
        EXPECT_EQ(mine[i].makeAndModel, qts[i].makeAndModel);
        EXPECT_EQ(mine[i].isDefault, qts[i].isDefault) << mine[i].name.toStdString();
    }
    EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [](const PrintQueue &q) {
        return q.name == QLatin1String("brother") && q.isDefault;
    }));
    // Both label printers are found beside the PDF queue, and the Dymo is found although the
    // default is the Brother.
    EXPECT_EQ(ChooseLabelQueue(mine, LabelMaker::Dymo), "dymo");
    EXPECT_EQ(ChooseLabelQueue(mine, LabelMaker::Brother), "brother");

    // A context gone before the answer hears nothing.
    bool late = false;
    auto *gone = new QObject;
    AskPrintQueues(gone, [&](const QList<PrintQueue> &) { late = true; });
    // Deleted while its question is still open. The callback writes to a local variable, so a call
    // that came after the test had ended would touch a dead object.
    delete gone;
    // Without the reset the wait below would be satisfied by the earlier answer and return at
    // once.
    asked.reset();
    AskPrintQueues(&context, [&](const QList<PrintQueue> &queues) { asked = queues; });
    // Waiting for a second, later question gives the first one the time in which it would have
    // answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.has_value(); }, 30000));
    EXPECT_FALSE(late);
}
