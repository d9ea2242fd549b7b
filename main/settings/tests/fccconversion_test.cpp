/*
 * Packs a few licence records into ZIP archives and converts them to a database, either by calling
 * the converter directly or through the window that runs it off its own thread. The results are
 * read back with plain SQL, and the texts the window shows are collected by a scripted operator in
 * place of real message boxes. Where the window starts a conversion, the test waits for
 * conversionFinished before it looks at the outcome. Controls are looked up by object name, so the
 * names in the window must stay as they are here.
 */
#include "main/core/globals.h"
#include "main/core/shortenedpath.h"
#include "main/settings/fccconversion.h"
#include "main/settings/fccconversionwindow.h"
#include "main/settings/tests/fixture.h"
#include "testsupport/focusedkey.h"
#include "testsupport/modalanswer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <zip.h>

using namespace velorin::settings;
using namespace velorin::settings::testing;

namespace {

// A ZIP archive of the given entries.
void WriteZip(const QString &path, const QList<std::pair<const char *, QByteArray>> &entries)
{
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT returns from this helper only, and the calling test goes on without its
    // archive.
    ASSERT_NE(z, nullptr);
    for (const auto &[name, bytes] : entries) {
        // libzip reads the data as late as zip_close, so each entry needs a buffer that outlives
        // this round of the loop. The final 1 passed to zip_source_buffer hands the buffer over,
        // and libzip frees it. The extra byte keeps malloc from being asked for 0 bytes when an
        // entry is empty.
        void *copy = malloc(size_t(bytes.size()) + 1);
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
        ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written to disk here, so a problem with the path or an entry may show up only
    // now.
    ASSERT_EQ(zip_close(z), 0);
}

// Three records and an empty line between them. The third record goes on to a previous call and
// class, which the first two leave empty.
const QByteArray Am = "AM|1001|||W1AW|E|D|||||||||||\n"
                      "AM|1002|||K2ABC|G||||||||||\n"
                      "\n"
                      "AM|1003|||N3XYZ|T||||||||||N3OLD|N|\n";
// The three lines cover different shapes: a club with a street, a person with a box number and no
// street, and a line that stops at its ZIP code. The accent and the apostrophe in the third must
// come through the reading and the SQL unchanged.
const QByteArray En =
    "EN|1001|||W1AW|L|L00001|ARRL INC|||||||hq@example.org|225 MAIN ST|NEWINGTON|CT|06111||\n"
    "EN|1002|||K2ABC|L|L00002||JOHN|Q|PUBLIC||||||BUFFALO|NY|14201|123\n"
    "EN|1003|||N3XYZ|L|L00003||MARÍA||O'NEIL|JR|||||PITTSBURGH|PA|15201";
// There is no line for 1003, and the EntityName rows expected below leave it out as well.
const QByteArray Hd = "HD|1001|||W1AW|A|HA|01/15/2020|01/15/2030|\n"
                      "HD|1002|||K2ABC|A|HA|03/01/2019|03/01/2029\n";
const QByteArray Hs = "HS|1001|||W1AW|LIISS\nHS|1002|||K2ABC|SYSGRT\n";

} // namespace

TEST(FccConversion, FieldsOfShortAndLongLines)
{
    const QStringList line = QStringLiteral("AM|1001| W1AW |E").split(QLatin1Char('|'));
    // Fields are counted from 1, so 3 is the call, and the blanks around it are dropped. The line
    // has four fields; asking for the ninth gives the last one, E.
    EXPECT_EQ(UlsField(line, 3), QStringLiteral("W1AW"));
    EXPECT_EQ(UlsField(line, 9), QStringLiteral("E"));
    // Without a separator the whole line is one field, which then answers for field 5 too.
    EXPECT_EQ(UlsField(QStringList{QStringLiteral(" whole ")}, 5), QStringLiteral("whole"));
}

TEST(FccConversion, ArchiveFillsTheTablesAndFindAnswers)
{
    velorin::testing::TempFolder dir;
    const QString zip = dir.file(QStringLiteral("l_amat.zip"));
    // The entry names differ in case, EN.DAT beside hd.dat, and each must still be found.
    WriteZip(zip, {{"AM.dat", Am}, {"EN.DAT", En}, {"hd.dat", Hd}, {"HS.dat", Hs}});
    const QString db = dir.file(QStringLiteral("FCC Data/FCCData.db"));
    FccConverter converter(db, dir.file(QStringLiteral("FCC Data")));
    std::atomic_bool cancel = false;
    QList<std::pair<qint64, qint64>> amateurCounts;
    const FccConversionResult r =
        converter.run(zip, cancel, [&](FccStep step, qint64 done, qint64 total) {
            // The callback reports every step, so the counts of the other files have to be kept
            // out.
            if (step == FccStep::Amateur)
                amateurCounts << std::pair{done, total};
        });
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.amateur, 3);
    // The counter counts records: the empty line is none.
    ASSERT_FALSE(amateurCounts.isEmpty());
    // The first report has nothing done but already knows the total, so the records are counted
    // before they are read.
    EXPECT_EQ(amateurCounts.first(), (std::pair<qint64, qint64>{0, 3}));
    EXPECT_EQ(amateurCounts.last(), (std::pair<qint64, qint64>{3, 3}));
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT usi, callsign, OperatorClass, PreviousCallSign, "
                                      "PreviousOperatorClass FROM Amateur ORDER BY rowid")),
              (QStringList{"1001|W1AW|E||", "1002|K2ABC|G||", "1003|N3XYZ|T|N3OLD|N"}));
    // The name comes from the EN file and the dates from the HD file, matched by usi. K2ABC has no
    // entity name and still gets its row, with that cell empty.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT usi, entityname, GrantedDate, ExpirationDate FROM "
                                      "EntityName ORDER BY usi")),
              (QStringList{"1001|ARRL INC|01/15/2020|01/15/2030", "1002||03/01/2019|03/01/2029"}));
    // Records without a mail address add no row to this table.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT usi, email FROM Email")),
              QStringList{"1001|hq@example.org"});
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT COUNT(*) FROM History")), QStringList{"2"});
    // A short line fills its missing fields with its last one.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT firstname, lastname, Suffix, pobox FROM Entity "
                                      "WHERE usi = 1003")),
              QStringList{QStringLiteral("MARÍA|O'NEIL|JR|15201")});

    struct Case
    {
        // The look-up accepts a call in small letters and turns stored capitals into John Q Public
        // and Buffalo, but leaves the state as NY. W1AW has no personal names, so the two blanks
        // that separate them are all that remains of its first line.
        const char *call, *answer;
    } cases[] = {{"k2abc", "John Q Public\r\nPO Box 123\r\nBuffalo, NY 14201"},
                 {"W1AW", "  \r\n225 Main St\r\nNewington, CT 06111"},
                 {"N0NE", "N0NE not found."}};
    for (const Case &c : cases)
        EXPECT_EQ(FccLookupText(db, QLatin1String(c.call)), QString::fromUtf8(c.answer)) << c.call;
}

TEST(FccConversion, FailuresAndCancelLeaveThePreviousData)
{
    velorin::testing::TempFolder dir;
    const QString db = dir.file(QStringLiteral("FCC Data/FCCData.db"));
    FccConverter converter(db, dir.file(QStringLiteral("FCC Data")));
    std::atomic_bool cancel = false;
    const QString good = dir.file(QStringLiteral("good.zip"));
    WriteZip(good, {{"AM.dat", Am}, {"EN.dat", En}, {"HD.dat", Hd}});
    // This run supplies the data that the later runs must leave alone. It also shows that an
    // archive without HS.dat converts, whereas one without HD.dat is refused below.
    ASSERT_TRUE(converter.run(good, cancel).ok);
    const QStringList before = Rows(db, QStringLiteral("SELECT * FROM Amateur"));

    const QString noZip = dir.file(QStringLiteral("text.zip"));
    dir.writeFile(QStringLiteral("text.zip"), "AM|1|||X|E\n");
    const QString missing = dir.file(QStringLiteral("missing.zip"));
    // K9NEW is not in the good data, so the comparison with the earlier rows would reveal an
    // AM.dat loaded before the lack of HD.dat was noticed.
    WriteZip(missing, {{"AM.dat", "AM|9|||K9NEW|E\n"}, {"EN.dat", En}});
    struct Case
    {
        QString zip;
        bool cancel;
        const char *message;
    } cases[] = {
        {noZip, false, "ZIP extraction failed."}, {missing, false, "HD.dat"}, {good, true, ""}};
    for (const Case &c : cases) {
        // The flag is set before the run begins, so the run finds it already raised. The cancelled
        // case uses the good archive, which leaves the flag as its sole reason to stop.
        cancel = c.cancel;
        const FccConversionResult r = converter.run(c.zip, cancel);
        EXPECT_FALSE(r.ok);
        // A cancelled run is not ok either, and this flag tells it apart from a failure.
        EXPECT_EQ(r.cancelled, c.cancel);
        EXPECT_TRUE(r.message.contains(QLatin1String(c.message))) << r.message.toStdString();
        EXPECT_EQ(Rows(db, QStringLiteral("SELECT * FROM Amateur")), before);
    }
}

TEST(FccConversion, WindowConvertsOffItsThreadAndFinds)
{
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    g.DataPath = dir.path();
    const QString zip = dir.file(QStringLiteral("l_amat.zip"));
    WriteZip(zip, {{"AM.dat", Am}, {"EN.dat", En}, {"HD.dat", Hd}, {"HS.dat", Hs}});
    ScriptedOperator op;
    {
        // The window has its own block because its end is part of the test: bServerReady is false
        // while it is open and must be true again afterwards.
        Form52 w(g, op.prompts());
        EXPECT_FALSE(g.Rig().bServerReady);
        auto *import = w.findChild<QPushButton *>(QStringLiteral("Command1"));
        // Import stays disabled until an archive has been chosen.
        EXPECT_FALSE(import->isEnabled());
        w.selectArchive(zip);
        EXPECT_TRUE(import->isEnabled());
        EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("Text1"))->text(),
                  velorin::ShortenedPath(zip));
        // The spy is connected before the click so that the signal cannot be missed, however short
        // the conversion.
        QSignalSpy finished(&w, &Form52::conversionFinished);
        import->click();
        // The arrow with the hourglass over the window while it converts.
        EXPECT_EQ(w.cursor().shape(), Qt::BusyCursor);
        // Waiting runs the event loop, through which the outcome reaches the window. The ten
        // seconds are an upper limit, not a fixed delay.
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_TRUE(finished.at(0).at(0).toBool());
        EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
        // The window has not been shown yet, so isVisible() would be false for its children.
        // isVisibleTo() tells whether the label would appear together with the window.
        EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("Image5"))->isVisibleTo(&w));
        EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label8"))->text(), QStringLiteral("2 of 2"))
            << "the history file's two records";
        // The call box selects its first ten characters when entered.
        auto *call = w.findChild<QLineEdit *>(QStringLiteral("Text2"));
        // The text has 13 characters, so a selection of ten ends after W1AW/PORTA and differs from
        // selecting everything.
        call->setText(QStringLiteral("W1AW/PORTABLE"));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        call->setFocus(Qt::TabFocusReason);
        // The focus arrives once the window system has activated the window, so the selection is
        // awaited rather than read at once.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return call->selectedText() == QLatin1String("W1AW/PORTA"); }, 2000))
            << call->selectedText().toStdString();
        call->setText(QStringLiteral("k2abc"));
        // Command4 looks the call up in the database just converted and shows the answer as a
        // message, which op records.
        w.findChild<QPushButton *>(QStringLiteral("Command4"))->click();
        EXPECT_EQ(op.shown.last(),
                  QStringLiteral("John Q Public\r\nPO Box 123\r\nBuffalo, NY 14201"));
        w.findChild<QPushButton *>(QStringLiteral("Command5"))->click();
    }
    EXPECT_TRUE(g.Rig().bServerReady);
    // Of several folders the first is kept and the rest become "...". The path below has a single
    // folder, so there is nothing to leave out and it stays whole.
    EXPECT_EQ(velorin::ShortenedPath(QStringLiteral("/home/op/Downloads/fcc/l_amat.zip")),
              QStringLiteral("/home/.../l_amat.zip"));
    EXPECT_EQ(velorin::ShortenedPath(QStringLiteral("/tmp/l_amat.zip")),
              QStringLiteral("/tmp/l_amat.zip"));
}

// A button the keyboard reached takes Enter as it takes Space, also once a
// typed call has made Find the window's Enter.
TEST(FccConversion, EnterPressesTheFocusedButton)
{
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    g.DataPath = dir.path();
    ScriptedOperator op;
    Form52 w(g, op.prompts());
    w.show();
    QApplication::setActiveWindow(&w);
    // Typed keys depend on the window being active and the box having the focus, so both are
    // awaited before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *call = w.findChild<QLineEdit *>(QStringLiteral("Text2"));
    call->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return call->hasFocus(); }, 5000));
    QTest::keyClicks(call, QStringLiteral("k2abc"));
    // This is what gives the test its meaning: with Find as the default button, an Enter that
    // ignored the focus would go to Find and not to Command5.
    ASSERT_TRUE(w.findChild<QPushButton *>(QStringLiteral("Command4"))->isDefault());
    ASSERT_TRUE(
        velorin::testing::PressAtFocus(w.findChild<QPushButton *>(QStringLiteral("Command5"))));
    EXPECT_FALSE(w.isVisible()) << "OK";
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
}

// The browse button chooses the archive; a later browse the operator cancels
// leaves none, and Import then says that nothing could be unpacked.
TEST(FccConversion, ImportAfterACancelledBrowseSaysNothingWasUnpacked)
{
    using velorin::testing::ModalAnswer;
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    g.DataPath = dir.path();
    // libzip creates no folders, so this one must exist before the archive is written into it.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("downloads")));
    const QString zip = dir.file(QStringLiteral("downloads/l_amat.zip"));
    WriteZip(zip, {{"AM.dat", Am}, {"EN.dat", En}, {"HD.dat", Hd}});
    ScriptedOperator op;
    Form52 w(g, op.prompts());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *browse = w.findChild<QPushButton *>(QStringLiteral("Command3"));
    auto *import = w.findChild<QPushButton *>(QStringLiteral("Command1"));
    {
        // The click on the browse button returns only after the file dialog has closed, so the
        // answer has to be in place beforehand. The block ends this answer before the next one is
        // set up.
        ModalAnswer<QFileDialog> choose([&](QFileDialog &files) {
            EXPECT_TRUE(velorin::testing::ChooseInFileDialog(files, zip));
        });
        QTest::mouseClick(browse, Qt::LeftButton);
    }
    ASSERT_TRUE(import->isEnabled());
    {
        // Rejecting the dialog has the same effect as its Cancel button.
        ModalAnswer<QFileDialog> cancel([](QFileDialog &files) { files.reject(); });
        QTest::mouseClick(browse, Qt::LeftButton);
    }
    EXPECT_TRUE(w.findChild<QLineEdit *>(QStringLiteral("Text1"))->text().isEmpty());
    ASSERT_TRUE(import->isEnabled()) << "nothing disables Import again";
    // Earlier texts are dropped because the list is compared as a whole below.
    op.shown.clear();
    QSignalSpy finished(&w, &Form52::conversionFinished);
    QTest::mouseClick(import, Qt::LeftButton);
    // Nothing is awaited here: with no archive chosen, the message must have appeared by the time
    // the click returns.
    EXPECT_EQ(op.shown, QStringList{QStringLiteral("ZIP extraction failed.")});
    ASSERT_FALSE(op.boxes.isEmpty());
    EXPECT_EQ(op.boxes.last().second, QMessageBox::NoIcon);
    EXPECT_TRUE(import->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton *>(QStringLiteral("Command2"))->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(w.databasePath())) << "nothing was converted";
    w.reject();
}

// An archive refused at unpacking says so in the window's words, in a plain
// box, and the status line counts no records it never read.
TEST(FccConversion, ARefusedArchiveLeavesTheStatusLineAsItWas)
{
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    g.DataPath = dir.path();
    dir.writeFile(QStringLiteral("text.zip"), "AM|1|||X|E\n");
    const QString missing = dir.file(QStringLiteral("missing.zip"));
    WriteZip(missing, {{"AM.dat", Am}, {"EN.dat", En}});
    struct Case
    {
        QString zip;
        const char *message;
        // The icon separates the two refusals: a file that cannot be unpacked gives a plain box,
        // an archive that lacks a needed file a warning.
        QMessageBox::Icon icon;
    } cases[] = {
        {dir.file(QStringLiteral("text.zip")), "ZIP extraction failed.", QMessageBox::NoIcon},
        {missing, "The archive holds no HD.dat file.", QMessageBox::Warning}};
    for (const Case &c : cases) {
        // Each case has its own operator and window, so the recorded texts and the labels cannot
        // stem from the case before.
        ScriptedOperator op;
        Form52 w(g, op.prompts());
        w.selectArchive(c.zip);
        QSignalSpy finished(&w, &Form52::conversionFinished);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        ASSERT_TRUE(finished.wait(10000)) << c.message;
        // The signal's first argument tells whether the conversion succeeded.
        EXPECT_FALSE(finished.at(0).at(0).toBool());
        EXPECT_EQ(op.shown, QStringList{QLatin1String(c.message)});
        ASSERT_EQ(op.boxes.size(), 1);
        EXPECT_EQ(op.boxes[0].second, c.icon) << c.message;
        // The second archive does hold amateur records, so another table name or count here would
        // mean that reading began before the missing file was noticed.
        EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label7"))->text(),
                  QStringLiteral("Database"));
        EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label8"))->text(), QStringLiteral("0 of 0"))
            << c.message;
        EXPECT_TRUE(w.findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled());
    }
}

// Each table read to its end leaves the bar at 0, also while the next file
// is counted; a long table moves it on the way.
TEST(FccConversion, TheBarIsEmptyAtTheEndOfEachTable)
{
    velorin::testing::TempFolder dir;
    velorin::Globals g;
    g.DataPath = dir.path();
    QByteArray am;
    // With 3000 records, numbered 2000 to 4999, the table is long enough for the bar to move
    // between its start and its end.
    for (int i = 0; i < 3000; ++i)
        am += "AM|" + QByteArray::number(2000 + i) + "|||K" + QByteArray::number(i) + "X|G\n";
    const QString zip = dir.file(QStringLiteral("l_amat.zip"));
    WriteZip(zip, {{"AM.dat", am}, {"EN.dat", En}, {"HD.dat", Hd}, {"HS.dat", Hs}});
    ScriptedOperator op;
    Form52 w(g, op.prompts());
    auto *bar = w.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    auto *table = w.findChild<QLabel *>(QStringLiteral("Label7"));
    // The bar as each table leaves it, the table label read when the bar moves.
    QList<std::pair<QString, int>> moves;
    // valueChanged is emitted only when the value differs from the one before, so the list holds
    // real movements and not each progress report.
    QObject::connect(bar, &QProgressBar::valueChanged, &w, [&](int value) {
        moves.append({table->text(), value});
    });
    w.selectArchive(zip);
    QSignalSpy finished(&w, &Form52::conversionFinished);
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_TRUE(finished.at(0).at(0).toBool());
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_TRUE(std::any_of(moves.cbegin(), moves.cend(), [](const auto &m) {
        return m.first == QLatin1String("Amateur Database") && m.second > 0;
    })) << "the long table moves the bar";
    // Where the label changes between two neighbouring moves, the earlier move is the last of its
    // table and must be 0. Moves of 60 and 0 under one table and then 5 under the next pass; 60
    // followed directly by 5 under the next does not.
    for (qsizetype i = 0; i + 1 < moves.size(); ++i) {
        if (moves[i + 1].first != moves[i].first) {
            EXPECT_EQ(moves[i].second, 0)
                << moves[i].first.toStdString() << " ends with the bar at " << moves[i].second;
        }
    }
    // The loop above checks a table only if a move under another label follows. If the short files
    // never move the bar there is no such pair, so the last move of the long table is looked up
    // from the back and checked by itself.
    const auto lastOfAmateur = std::find_if(moves.crbegin(), moves.crend(), [](const auto &m) {
        return m.first == QLatin1String("Amateur Database");
    });
    ASSERT_NE(lastOfAmateur, moves.crend());
    EXPECT_EQ(lastOfAmateur->second, 0);
    EXPECT_EQ(bar->value(), 0);
}
