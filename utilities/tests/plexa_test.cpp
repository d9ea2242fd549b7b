/*
 * Checks a tool that copies a file and replaces each Ctrl-Z byte, from its parts up to its window.
 * Plain tests cover the large-file reader and writer with its error numbers, the helper functions
 * for names, list entries and percentages, and the progress bar. The window tests share a fixture
 * whose run() fills in the form and clicks Start. The copy then goes on in slices driven by a
 * timer, so a test must wait until isCopying() is false before it reads the output or the status
 * line.
 */
#include "testsupport/tempfolder.h"
#include "utilities/plexa/ctrlzcopy.h"
#include "utilities/plexa/hugebinaryfile.h"
#include "utilities/plexa/plexawindow.h"
#include "utilities/plexa/progressbar.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <sys/mman.h>
#include <unistd.h>

using namespace velorin::plexa;
using velorin::testing::TempFolder;

namespace {

// Takes numbers so that zero and 0x1A can stand beside letters. Zero bytes are kept, where a C
// string would end at the first one.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Returns 0 if nothing was thrown, so a missing error shows up as 0 against the expected number.
// Any other type of exception passes through and fails the test.
int ErrorNumber(const std::function<void()> &f)
{
    try {
        f();
    } catch (const HugeFileError &e) {
        return e.number;
    }
    return 0;
}

} // namespace

TEST(HugeBinaryFile, ReadsBlocksAndSetsEndOfFileOnlyOnAnEmptyRead)
{
    TempFolder dir;
    dir.writeFile(QStringLiteral("in.bin"), QByteArray(70000, 'x'));
    HugeBinaryFile f;
    f.OpenFile(dir.file(QStringLiteral("in.bin")));
    EXPECT_EQ(f.FileLen(), 70000);
    // The size of the array sets how much a read asks for; the return value tells how much came.
    // The array keeps its size after a short read, so it can be used again.
    QByteArray buffer(65536, 0);
    EXPECT_EQ(f.ReadBytes(buffer), 65536);
    // 70000 - 65536 = 4464. This read comes back short, and yet the end is not reported until a
    // further read brings nothing.
    EXPECT_EQ(f.ReadBytes(buffer), 4464);
    EXPECT_FALSE(f.EndOfFile());
    EXPECT_EQ(f.ReadBytes(buffer), 0);
    EXPECT_TRUE(f.EndOfFile());
    f.SeekAbsolute(0);
    EXPECT_TRUE(f.EndOfFile()); // a seek keeps the flag
    // The flag left standing does not stop a read: after the seek the first block comes again.
    EXPECT_EQ(f.ReadBytes(buffer), 65536);
}

TEST(HugeBinaryFile, LengthAndSeekPastFourGibibytesOnASparseFile)
{
    TempFolder dir;
    const QString name = dir.file(QStringLiteral("sparse.bin"));
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Three bytes written just before the 5 GiB mark make the length exactly 5368709120. The
        // gap in front is a hole, which costs hardly any disk space where the file system supports
        // sparse files. The block closes the file, so the bytes are out before it is opened again.
        ASSERT_TRUE(f.seek(Q_INT64_C(5368709120) - 3));
        f.write("end");
    }
    HugeBinaryFile f;
    f.OpenFile(name);
    EXPECT_EQ(f.FileLen(), Q_INT64_C(5368709120));
    f.SeekAbsolute(Q_INT64_C(5368709120) - 3);
    QByteArray buffer(8, 0);
    // Only three bytes are left before the end, so a buffer of eight is filled in part and just
    // its beginning is compared.
    EXPECT_EQ(f.ReadBytes(buffer), 3);
    EXPECT_EQ(buffer.left(3), QByteArray("end"));
    // This is 2 to the power of 32, the first position that 32 bits cannot express. It lies within
    // the hole, so eight zero bytes are expected.
    f.SeekAbsolute(Q_INT64_C(4294967296));
    EXPECT_EQ(f.ReadBytes(buffer), 8);
    EXPECT_EQ(buffer, QByteArray(8, '\0'));
}

// The counts cross the interface as 32-bit numbers: an array larger than
// that count can tell is never written with a wrapped count. (The read's cap
// is not run here: filling 2 GiB would cost the suite that much memory.)
TEST(HugeBinaryFile, AWriteLargerThanItsThirtyTwoBitCountIsRefusedWhole)
{
    constexpr qint64 largest = std::numeric_limits<qint32>::max();
    TempFolder dir;
    // The bytes of the refused write are a read-only mapping of nothing: they
    // cost no memory, even on a machine without 2 GiB to give.
    const size_t length = size_t(largest) + 1;
    void *nothing =
        ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(nothing, MAP_FAILED);
    // The array below points into the mapping and does not copy it, so the mapping must last
    // longer. The guard is declared first and therefore runs after the array has gone.
    const auto unmap = qScopeGuard([nothing, length] { ::munmap(nothing, length); });
    const QByteArray huge =
        QByteArray::fromRawData(static_cast<const char *>(nothing), largest + 1);
    const QString output = dir.file(QStringLiteral("out.bin"));
    HugeBinaryFile out;
    out.OpenFile(output, HugeBinaryFile::Access::StagedOutput);
    // A small write goes through first, so the refusal that follows is due to the size and strikes
    // an output that already holds data.
    EXPECT_EQ(out.WriteBytes(QByteArray("abc")), 3);
    EXPECT_EQ(ErrorNumber([&] { out.WriteBytes(huge); }), 45606);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(QFile::exists(output)); // the staged output went with the error
}

TEST(HugeBinaryFile, ErrorsCloseTheFileAndCarryTheirTexts)
{
    TempFolder dir;
    dir.writeFile(QStringLiteral("a.bin"), "abc");
    HugeBinaryFile f;
    // With no file open, asking for the length, closing and setting the flush mode give the same
    // number, 45607.
    EXPECT_EQ(ErrorNumber([&] { f.FileLen(); }), 45607);
    EXPECT_EQ(ErrorNumber([&] { f.CloseFile(); }), 45607);
    EXPECT_EQ(ErrorNumber([&] { f.setAutoFlush(true); }), 45607);
    EXPECT_FALSE(f.IsOpen());

    f.OpenFile(dir.file(QStringLiteral("a.bin")));
    // Opening while a file is open is an error in itself, even for the same name. It closes the
    // file, which is why the next step has to open it again.
    EXPECT_EQ(ErrorNumber([&] { f.OpenFile(dir.file(QStringLiteral("a.bin"))); }), 45601);
    EXPECT_FALSE(f.IsOpen()); // the error closed the open file
    f.OpenFile(dir.file(QStringLiteral("a.bin")));
    EXPECT_EQ(f.FileName(), dir.file(QStringLiteral("a.bin")));
    // The position is 0 after opening, so ten bytes back would lie before the beginning of the
    // file.
    EXPECT_EQ(ErrorNumber([&] { f.SeekRelative(-10); }), 45603);
    EXPECT_FALSE(f.IsOpen());

    // A missing input is reported, never created.
    const QString missing = dir.file(QStringLiteral("none.bin"));
    // Written out without ErrorNumber() because the source and the description are checked too.
    // ADD_FAILURE is reached if nothing was thrown.
    try {
        f.OpenFile(missing);
        ADD_FAILURE();
    } catch (const HugeFileError &e) {
        EXPECT_EQ(e.number, 45602);
        EXPECT_EQ(e.source, QStringLiteral("HugeBinaryFile"));
        EXPECT_TRUE(e.description.startsWith(QStringLiteral("Error opening file.\r\nError 2\r\n")))
            << e.description.toStdString();
    }
    EXPECT_FALSE(QFile::exists(missing));
    // The system's number and text of a refused open: an output in a missing folder.
    try {
        f.OpenFile(dir.file(QStringLiteral("no/such/folder/out.bin")),
                   HugeBinaryFile::Access::StagedOutput);
        ADD_FAILURE();
    } catch (const HugeFileError &e) {
        EXPECT_EQ(e.number, 45602);
        // Error 2 is ENOENT. The system's wording can differ with its language, so it is fetched
        // from strerror and not written here.
        EXPECT_EQ(e.description, QStringLiteral("Error opening file.\r\nError 2\r\n") +
                                     QString::fromLocal8Bit(std::strerror(ENOENT)));
    }
    // A number without a text of its own still gets a readable one.
    EXPECT_EQ(HugeBinaryFile::ErrorText(12345), QStringLiteral("Unknown error."));
}

TEST(CtrlZCopy, ReplacementListEntries)
{
    const QStringList entries = ReplacementEntries();
    // The index is the byte value. Below 32 an entry names the key with the character 64 places
    // higher: 13 + 64 = 77 is M, 26 + 64 = 90 is Z and 31 + 64 = 95 is the underscore. From 32 to
    // 126 it is the character itself.
    ASSERT_EQ(entries.size(), 128);
    EXPECT_EQ(entries[0], QStringLiteral("Ctrl-@ 00"));
    EXPECT_EQ(entries[13], QStringLiteral("Ctrl-M 0D"));
    EXPECT_EQ(entries[26], QStringLiteral("Ctrl-Z 1A"));
    EXPECT_EQ(entries[27], QStringLiteral("Ctrl-[ 1B"));
    EXPECT_EQ(entries[31], QStringLiteral("Ctrl-_ 1F"));
    EXPECT_EQ(entries[32], QStringLiteral(" "));
    EXPECT_EQ(entries[126], QStringLiteral("~"));
    EXPECT_EQ(entries[127], QStringLiteral("Del    7F"));
    // "Del" is padded with blanks so that its hex number starts in the same column as those of the
    // control keys, at index 7.
    EXPECT_EQ(entries[127].indexOf(QStringLiteral("7F")), entries[0].indexOf(QStringLiteral("00")));
}

TEST(CtrlZCopy, SameFileByNameOrIdentity)
{
    TempFolder dir;
    dir.writeFile(QStringLiteral("a.txt"), "x");
    const QString a = dir.file(QStringLiteral("a.txt"));
    EXPECT_TRUE(SameFile(a, QStringLiteral("  ") + a + QStringLiteral(" ")));
    // Blanks around a name do not count, so two names made of blanks are equal as well.
    EXPECT_TRUE(SameFile(QStringLiteral("  "), QStringLiteral(" ")));
    EXPECT_TRUE(SameFile(a, dir.path() + QStringLiteral("/./a.txt")));
    // A hard link gives one file a second name. The paths have nothing in common but the folder,
    // so only the file's identity can reveal it.
    ASSERT_EQ(::link(QFile::encodeName(a).constData(),
                     QFile::encodeName(dir.file(QStringLiteral("b.txt"))).constData()),
              0);
    EXPECT_TRUE(SameFile(a, dir.file(QStringLiteral("b.txt"))));
    // c.txt does not exist and so has no identity to compare; the answer is no, and not an error.
    EXPECT_FALSE(SameFile(a, dir.file(QStringLiteral("c.txt"))));
}

TEST(CtrlZCopy, ProgressRoundsHalvesToEvenWithinSixteenBits)
{
    // The three inputs are 5, 10 and 15 blocks of 65536 bytes out of 16. They give 31.25, 62.5 and
    // 93.75 percent, so 62.5 goes to the even 62 and 93.75 up to 94.
    EXPECT_EQ(ProgressValue(327680, 1048576), 31);
    EXPECT_EQ(ProgressValue(655360, 1048576), 62);
    EXPECT_EQ(ProgressValue(983040, 1048576), 94);
    // An empty input has a length of 0; the result is 0 and no division by zero.
    EXPECT_EQ(ProgressValue(0, 0), 0);
    // An input that grew while copied: more than 16 bits of percent.
    EXPECT_EQ(ProgressValue(qint64(1) << 40, 1), 32767);
    // 400000 of 1000 is 40000 percent, above the largest 16-bit number, so the value stays at
    // 32767 and does not turn negative.
    EXPECT_EQ(ProgressValue(400000, 1000), 32767);
}

TEST(ProgressBar, IndicatorWidthTable)
{
    struct Case
    {
        double width;
        qint16 min, max, value;
        std::optional<double> expected;
    };
    // The first four rows fit 6000 × |value| / 100, where 6000 is the width less 60: 50 gives 3000
    // and -40 gives 2400, its sign dropped. Empty means no width can be drawn: the range 50 to 50
    // has no span, and a width of 50 is smaller than the 60 taken off.
    const Case cases[] = {
        {6060, 0, 100, 50, 3000}, {6060, 0, 100, 100, 6000}, {6060, 0, 100, -40, 2400},
        {6060, 0, 100, 0, 0},     {6060, 50, 50, 10, {}},    {6060, 50, 100, 100, {}},
        {50, 0, 100, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IndicatorWidth(c.width, c.min, c.max, c.value), c.expected)
            << c.width << " " << c.min << " " << c.max << " " << c.value;
}

TEST(ProgressBar, PropertiesStyleAndSavedForm)
{
    ProgressBar bar;
    // At 15 twips a pixel, 404 pixels make 6060, the width used in the table test.
    bar.resize(404, 21); // 6060 twips
    // Properties at their defaults are left out of the saved form, so a new bar saves nothing.
    EXPECT_TRUE(bar.saveProperties().isEmpty());
    bar.setValue(50);
    EXPECT_DOUBLE_EQ(bar.indicatorTwips(), 3000);
    EXPECT_TRUE(bar.labelText().isEmpty());
    // A style that does not exist is refused and the one before, 1, stays.
    EXPECT_FALSE(bar.setFillStyle(3));
    EXPECT_EQ(bar.FillStyle(), 1);
    EXPECT_TRUE(bar.setFillStyle(0));
    // Max is still 100, so Min and Max are now equal and the range is empty; the bar shows its
    // error text.
    bar.setMin(100);
    EXPECT_EQ(bar.labelText(), QStringLiteral(" Error"));
    // FillStyle, Min and Value were changed and are saved; Max was not and is missing. The map
    // returns its keys in sorted order.
    EXPECT_EQ(
        bar.saveProperties().keys(),
        (QStringList{QStringLiteral("FillStyle"), QStringLiteral("Min"), QStringLiteral("Value")}));
    // Loading an empty form does not leave the old values in place: missing keys go back to their
    // defaults, here 1 for the style and 30 for Value.
    bar.loadProperties({});
    EXPECT_EQ(bar.FillStyle(), 1);
    EXPECT_EQ(bar.Value(), 30);
    EXPECT_EQ(ProgressBar::bandColours(2).at(4), QRgb(0x37EAFF));
    // Value is the default (user) property.
    EXPECT_EQ(bar.metaObject()->userProperty().name(), QByteArray("Value"));
}

// A container's numbers whose span or size overflows 16 bits draw nothing
// and show the error text; the same numbers within range draw.
TEST(ProgressBar, SixteenBitOverflowShowsError)
{
    struct Case
    {
        int min, max, value;
        bool error;
    };
    // From -1 to 32767 the span is 32768, one more than 16 bits can hold, and so it is from -32768
    // to 0. From -32767 to 0 it is 32767 and fits. A value of -32768 fails for its size, since
    // 32768 has no positive 16-bit form.
    const Case cases[] = {
        {-1, 32767, 30, true},    {-32768, 0, 30, true},   {-32767, 0, 30, false},
        {0, 32767, -32768, true}, {0, 32767, -100, false}, {-100, 100, 30, false},
    };
    for (const Case &c : cases) {
        ProgressBar bar;
        bar.resize(404, 21);
        // The number itself is accepted, as it fits 16 bits; the trouble arises from the
        // combination and is shown by the label.
        ASSERT_TRUE(bar.setProperty("Min", c.min));
        ASSERT_TRUE(bar.setProperty("Max", c.max));
        ASSERT_TRUE(bar.setProperty("Value", c.value));
        EXPECT_EQ(bar.labelText(), c.error ? QStringLiteral(" Error") : QString())
            << c.min << " " << c.max << " " << c.value;
        EXPECT_EQ(bar.indicatorTwips() > 0, !c.error) << c.min << " " << c.max << " " << c.value;
    }
}

// A number wider than 16 bits, from the container or from a saved form, is
// never wrapped into one: the container's write is refused, a saved one
// gives the key's default.
TEST(ProgressBar, WideNumbersAreNotWrapped)
{
    struct Case
    {
        const char *key;
        QVariant number;
        int after;
    };
    // The last column is the number given, if it fits, or else the default: 100 for Max, 0 for Min
    // and 30 for Value. 4294967396 is 2 to the power of 32 plus 100; cut to 32 bits it would pass
    // for a valid 100, but 30 is expected.
    const Case cases[] = {
        {"Max", 40000, 100},
        {"Max", 32767, 32767},
        {"Min", -40000, 0},
        {"Min", -32768, -32768},
        {"Value", 65566, 30},
        {"Value", -65506, 30},
        {"Value", 100, 100},
        {"Value", QStringLiteral("abc"), 30},
        {"Value", qlonglong(4294967396), 30},
        {"Max", 1e30, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(QLatin1String(c.key), c.number.toString()).toStdString());
        ProgressBar bar;
        bar.resize(404, 21);
        // The bar is new, so a refused write leaves the default behind. That is why one expected
        // number serves both this way and the saved form below.
        bar.setProperty(c.key, c.number);
        EXPECT_EQ(bar.property(c.key).toInt(), c.after);
        ProgressBar loaded;
        loaded.resize(404, 21);
        loaded.loadProperties({{QLatin1String(c.key), c.number}});
        EXPECT_EQ(loaded.property(c.key).toInt(), c.after);
    }
    ProgressBar bar;
    // Text that is no number is treated like a number out of range and gives the default style.
    bar.loadProperties({{QStringLiteral("FillStyle"), QStringLiteral("x")}});
    EXPECT_EQ(bar.FillStyle(), 1);
}

// The state shared by the window tests: a folder of its own, a window already shown, and the
// messages with their icons in the order they came.
class PlexaWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.showMessage = [this](const QString &text, const QString &title,
                                    QMessageBox::Icon icon) {
            // Title and text are joined into one string, so tests that care about the text compare
            // the end of it.
            messages << title + QStringLiteral(": ") + text;
            icons << icon;
        };
        window.show();
    }
    template <typename T> T *child(const char *name)
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
    // Enters both names and the index of the replacement, then clicks Start. It returns while the
    // copy is still under way, or with a message recorded if the copy could not begin. The click
    // needs the button enabled, which the window does not allow while the names are missing.
    void run(const QString &in, const QString &out, int replaceIndex)
    {
        child<QLineEdit>("txtInput")->setText(in);
        child<QLineEdit>("txtOutput")->setText(out);
        child<QComboBox>("cboReplaceBy")->setCurrentIndex(replaceIndex);
        QTest::mouseClick(child<QPushButton>("cmdStart"), Qt::LeftButton);
    }
    QString status() { return child<QLabel>("lblStatus")->text(); }

    TempFolder dir;
    MainForm window;
    QStringList messages;
    QList<QMessageBox::Icon> icons;
};

TEST_F(PlexaWindow, ReplacesThreeCtrlZsInSevenBytes)
{
    EXPECT_EQ(status(), QStringLiteral("Awaiting parameters"));
    EXPECT_FALSE(child<QPushButton>("cmdStart")->isEnabled());
    dir.writeFile(QStringLiteral("in.txt"), Bytes({'a', 'b', 0x1A, 'c', 0x1A, 0x1A, 'd'}));
    // Index 0 stands for the zero byte, so each 0x1A in the input becomes a 0 of the same length.
    run(dir.file(QStringLiteral("in.txt")), dir.file(QStringLiteral("out.txt")), 0);
    // No event loop has run since the click, so the copy has begun but cannot have finished, and
    // the boxes are locked meanwhile.
    EXPECT_TRUE(window.isCopying());
    EXPECT_FALSE(child<QLineEdit>("txtInput")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isCopying(); })) << status().toStdString();
    EXPECT_EQ(dir.readFile(QStringLiteral("out.txt")), Bytes({'a', 'b', 0, 'c', 0, 0, 'd'}));
    EXPECT_EQ(status(), QStringLiteral("Complete: 3 Ctrl-Zs replaced in 7 bytes"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(child<QLineEdit>("txtInput")->isEnabled());
}

TEST_F(PlexaWindow, ProgressOfAMebibyteAndReplacingAnOldOutput)
{
    QByteArray data(1048576, 'x');
    data[100] = 0x1A;
    dir.writeFile(QStringLiteral("big.bin"), data);
    // The old output is longer than the new one, so bytes left over from it would show beyond the
    // copy.
    dir.writeFile(QStringLiteral("out.bin"), QByteArray(2000000, 'o'));
    QList<qint16> values;
    auto *bar = child<ProgressBar>("pbWorking");
    // Slots run in the order they were connected. The window's own has already copied a slice and
    // moved the bar when this one reads the value. Repeated values are skipped, so the list holds
    // the changes alone.
    QObject::connect(window.findChild<QTimer *>(QStringLiteral("tmrQuantum")), &QTimer::timeout,
                     &window, [&] {
                         if (values.isEmpty() || values.last() != bar->Value())
                             values << bar->Value();
                     });
    // Entry 33 is the exclamation mark, the character with that code, which is put into the
    // expected data below.
    run(dir.file(QStringLiteral("big.bin")), dir.file(QStringLiteral("out.bin")), 33);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isCopying(); })) << status().toStdString();
    // After each tick of five blocks; the fourth copies the last block and ends.
    EXPECT_EQ(values, (QList<qint16>{31, 62, 94}));
    data[100] = '!';
    EXPECT_EQ(dir.readFile(QStringLiteral("out.bin")), data); // no old bytes beyond the copy
    EXPECT_TRUE(status().endsWith(QStringLiteral(" bytes")));
    // The size is 1048576, but the separator between its digits depends on the locale, so only the
    // beginning and the end of the line are compared.
    EXPECT_TRUE(status().startsWith(QStringLiteral("Complete: 1 Ctrl-Zs replaced in 1")));
}

TEST_F(PlexaWindow, OpenFailuresAndTheSameFileChangeNothing)
{
    dir.writeFile(QStringLiteral("in.txt"), "keep");
    const QString in = dir.file(QStringLiteral("in.txt"));

    // The path leaves the folder and comes back into it, so it differs from the input's as text
    // and leads to the same file.
    run(in,
        dir.path() + QStringLiteral("/../") + QFileInfo(dir.path()).fileName() +
            QStringLiteral("/in.txt"),
        0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("Input and output cannot be the same file")));
    EXPECT_EQ(dir.readFile(QStringLiteral("in.txt")), QByteArray("keep"));

    run(dir.file(QStringLiteral("missing.txt")), dir.file(QStringLiteral("out.txt")), 0);
    ASSERT_EQ(messages.size(), 2);
    // The number alone, without the error's description.
    EXPECT_TRUE(messages[1].endsWith(QStringLiteral(" input file open error: Error &HB222 opening "
                                                    "input file")))
        << messages[1].toStdString();
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(window.isCopying());

    // The input is fine this time, so the message must name the output.
    run(in, dir.path() + QStringLiteral("/no/such/folder/out.txt"), 0);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[2].endsWith(
        QStringLiteral(" output file open error: Error &HB222 opening output file")))
        << messages[2].toStdString();
    // The same file is a warning; a file that will not open is told without an icon.
    EXPECT_EQ(icons, (QList<QMessageBox::Icon>{QMessageBox::Warning, QMessageBox::NoIcon,
                                               QMessageBox::NoIcon}));
}

TEST_F(PlexaWindow, AReadOnlyInputIsCopied)
{
    dir.writeFile(QStringLiteral("ro.txt"), Bytes({0x1A}));
    const QString in = dir.file(QStringLiteral("ro.txt"));
    QFile::setPermissions(in, QFile::ReadOwner);
    // Entry 97 is the letter a, so the single Ctrl-Z in the file becomes "a". The input must be
    // opened for reading alone, as its permissions allow no more.
    run(in, dir.file(QStringLiteral("out.txt")), 97);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isCopying(); })) << status().toStdString();
    EXPECT_EQ(dir.readFile(QStringLiteral("out.txt")), QByteArray("a"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PlexaWindow, TabGoesFromEachNameToItsBrowseButton)
{
    dir.writeFile(QStringLiteral("in.txt"), "x");
    // With both names given Start is enabled; while disabled it could not take the focus and would
    // be missing from the list of stops.
    child<QLineEdit>("txtInput")->setText(dir.file(QStringLiteral("in.txt")));
    child<QLineEdit>("txtOutput")->setText(dir.file(QStringLiteral("out.txt")));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    child<QLineEdit>("txtInput")->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), child<QLineEdit>("txtInput"));
    QStringList stops;
    for (int i = 0; i < 5; ++i) {
        // The key goes to whichever widget has the focus at that moment, so the loop follows the
        // chain as an operator would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(stops, (QStringList{QStringLiteral("cmdBrowseInput"), QStringLiteral("txtOutput"),
                                  QStringLiteral("cmdBrowseOutput"), QStringLiteral("cboReplaceBy"),
                                  QStringLiteral("cmdStart")}));
}

TEST_F(PlexaWindow, TheStatusLineIsASizeSmallerThanTheLabels)
{
    const QFont label = child<QLineEdit>("txtInput")->font();
    const QFont status = child<QLabel>("lblStatus")->font();
    EXPECT_EQ(status.family(), label.family());
    // Only the ratio is fixed, so the check holds for any base font: a label of 9.75 points calls
    // for a status line of 8.25.
    EXPECT_NEAR(status.pointSizeF(), label.pointSizeF() * 8.25 / 9.75, 0.01);
}

TEST_F(PlexaWindow, TheLabelsCarryTheirNamesAndCaptions)
{
    const struct
    {
        const char *name;
        const char *text;
    } labels[] = {{"Label1", "Copy Input to Output Replacing All Ctrl-Z Characters"},
                  {"Label2", "Input file:"},
                  {"Label3", "Output file:"},
                  {"Label4", "Replace by:"}};
    for (const auto &l : labels) {
        const QLabel *label = child<QLabel>(l.name);
        // Stops here if the label is missing, because the next line would use a null pointer.
        ASSERT_NE(label, nullptr) << l.name;
        EXPECT_EQ(label->text(), QLatin1String(l.text)) << l.name;
        EXPECT_TRUE(label->isVisible()) << l.name;
    }
}

TEST_F(PlexaWindow, TheCompletionLineGroupsTheSizeByThreesWithTheLocaleSeparator)
{
    dir.writeFile(QStringLiteral("big.bin"), QByteArray(1048576, 'x'));
    // A QLocale built without arguments copies the current default, which is what has to be put
    // back afterwards.
    const QLocale before;
    const struct
    {
        const char *locale;
        QString size;
    } cases[] = {{"en_US", QStringLiteral("1,048,576")},
                 {"de_DE", QStringLiteral("1.048.576")},
                 // Its own grouping would read 10,48,576.
                 {"en_IN", QStringLiteral("1,048,576")},
                 // Plain digits with the locale's separator.
                 {"ar_EG", QStringLiteral("1\u066C048\u066C576")}};
    for (const auto &c : cases) {
        QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        run(dir.file(QStringLiteral("big.bin")), dir.file(QStringLiteral("out.bin")), 0);
        const bool done = QTest::qWaitFor([&] { return !window.isCopying(); });
        // Restored as soon as the copy is over and before the ASSERT, which could leave the test
        // and pass a foreign locale on to the tests that follow. It must not come earlier, since
        // the line is written when the copy ends.
        QLocale::setDefault(before);
        ASSERT_TRUE(done) << c.locale;
        EXPECT_EQ(status(), QStringLiteral("Complete: 0 Ctrl-Zs replaced in ") + c.size +
                                QStringLiteral(" bytes"))
            << c.locale;
    }
}

// The completion line counts the bytes copied: an input that grows or
// shrinks after Start is copied to its end, not to the length measured then.
TEST_F(PlexaWindow, TheCompletionLineCountsTheBytesCopiedWhenTheInputChanged)
{
    // Both rows start from the same five bytes, two of which matter: the first Ctrl-Z survives the
    // cut to two bytes, and the three bytes appended bring a second one, making 8 bytes in all.
    const struct
    {
        const char *name;
        QByteArray appended;
        qint64 cutTo; // -1: not cut
        QByteArray copied;
        const char *status;
    } cases[] = {
        {"grown", Bytes({'e', 0x1A, 'f'}), -1, Bytes({'a', 0, 'b', 'c', 'd', 'e', 0, 'f'}),
         "Complete: 2 Ctrl-Zs replaced in 8 bytes"},
        {"cut", {}, 2, Bytes({'a', 0}), "Complete: 1 Ctrl-Zs replaced in 2 bytes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeFile(QStringLiteral("in.bin"), Bytes({'a', 0x1A, 'b', 'c', 'd'}));
        run(dir.file(QStringLiteral("in.bin")), dir.file(QStringLiteral("out.bin")), 0);
        ASSERT_TRUE(window.isCopying());
        // Start has measured the input; the first slice runs at the next tick.
        QFile in(dir.file(QStringLiteral("in.bin")));
        // No event loop runs between Start and the close below, so the change is complete before
        // the first slice is read.
        ASSERT_TRUE(in.open(QIODevice::ReadWrite | QIODevice::Append));
        in.write(c.appended);
        if (c.cutTo >= 0)
            ASSERT_TRUE(in.resize(c.cutTo));
        // Writes out what QFile still buffers; otherwise the copy could miss the appended bytes.
        in.close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isCopying(); })) << status().toStdString();
        EXPECT_EQ(dir.readFile(QStringLiteral("out.bin")), c.copied);
        EXPECT_EQ(status(), QLatin1String(c.status));
    }
}

// Return and the keypad's Enter press the focused Start as Space does: the
// window is no dialog, where buttons take Enter by themselves.
TEST_F(PlexaWindow, EnterPressesTheFocusedButton)
{
    dir.writeFile(QStringLiteral("in.txt"), Bytes({'a', 0x1A}));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        // Each key gets an output of its own, so a file left by the key before cannot pass for
        // this one's result.
        const QString out = dir.file(QStringLiteral("out%1.txt").arg(int(key)));
        child<QLineEdit>("txtInput")->setText(dir.file(QStringLiteral("in.txt")));
        child<QLineEdit>("txtOutput")->setText(out);
        auto *start = child<QPushButton>("cmdStart");
        ASSERT_TRUE(start->isEnabled());
        window.activateWindow();
        start->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return start->hasFocus(); }));
        QTest::keyClick(start, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // isCopying() is also false if the key did nothing, so the output must exist as well
        // before the wait may end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isCopying() && QFileInfo::exists(out); }))
            << status().toStdString();
        // The replacement was not chosen here, so the zero byte shows that the first entry is the
        // one preselected.
        EXPECT_EQ(dir.readFile(QFileInfo(out).fileName()), Bytes({'a', 0}));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}
