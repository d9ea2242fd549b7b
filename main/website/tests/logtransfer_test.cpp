/*
 * Runs the backup upload, the restore download and their two dialogs against a local test site.
 * The site either behaves like the real one after setSiteMode, keeping uploaded parts as files, or
 * gives scripted replies per path in the order of the requests. Ends arrive through finished
 * signals or by a dialog closing itself, so the tests wait in qWaitFor and then compare three
 * things: the requests the site recorded, the files on both sides, and the message for the
 * operator. The site's record grows for as long as it lives, so tests that run several cases on
 * one site compare counts from before and after.
 */
#include "main/mainwindow/windowhelpers.h"
#include "main/website/logupload.h"
#include "main/website/restorelogbook.h"
#include "main/website/siteclient.h"
#include "main/website/tests/sitetests.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <atomic>
#include <gtest/gtest.h>
#include <zip.h>

using namespace velorin::website;
using velorin::testing::SitePeer;
using velorin::testing::TempFolder;
using Reply = SitePeer::Reply;

namespace {

// The dialogs with the operator's messages as a test takes them; unset, the
// real box opens.
struct TestDialog26 final : Dialog26
{
    using Dialog26::Dialog26;
    struct
    {
        std::function<void(int icon, const QString &text)> message;
    } on;
    void message(int icon, const QString &text) override
    {
        if (on.message)
            on.message(icon, text);
        else
            Dialog26::message(icon, text);
    }
};

struct TestDialog27 final : Dialog27
{
    using Dialog27::Dialog27;
    struct
    {
        // The dialog hands over what it does after the operator has closed the box. A hook has to
        // call then, or that next step does not happen; the hooks in these tests call it at once.
        std::function<void(int icon, const QString &text, std::function<void()> then)> message;
    } on;
    void message(int icon, const QString &text, std::function<void()> then) override
    {
        if (on.message)
            on.message(icon, text, std::move(then));
        else
            Dialog27::message(icon, text, std::move(then));
    }
};

// An upper limit, not a delay: qWaitFor returns as soon as its condition holds, so the full minute
// is spent only when a test fails.
constexpr int kTransferWaitMs = 60000;

// The installation id has a blank and an ampersand in it, so it arrives whole only if it is
// encoded; the upload test reads it back as "sn".
SiteAccess UploadAccessTo(const SitePeer &site)
{
    return sitetests::W1awAccess(site.webHost(), QStringLiteral("inst 1&2"), 5000);
}

struct UploadEnd
{
    LogBackupUpload::Ending ending;
    QString message;
};

// Runs one upload to its end. The during callback runs right after start() and before the wait, so
// it has to run the event loop itself if it wants the upload to get anywhere. Without an end in
// time the test fails and the caller gets an Error with the text "no end".
UploadEnd RunUpload(SiteClient &client, const QString &zip,
                    std::function<void(LogBackupUpload &)> during = {})
{
    LogBackupUpload upload(client, zip);
    std::optional<UploadEnd> end;
    // Connected before start(), so that an end reported from within start() is not missed.
    QObject::connect(&upload, &LogBackupUpload::finished,
                     [&](LogBackupUpload::Ending e, const QString &m) {
                         end = UploadEnd{e, m};
                     });
    upload.start();
    if (during)
        during(upload);
    EXPECT_TRUE(QTest::qWaitFor([&] { return end.has_value(); }, kTransferWaitMs));
    return end.value_or(UploadEnd{LogBackupUpload::Ending::Error, QStringLiteral("no end")});
}

// A ZIP archive of one entry with `size` bytes that do not compress.
QByteArray MakeZip(const QString &path, int size)
{
    QByteArray content(size, '\0');
    // A fixed seed makes the same bytes for the same size on each run. The multiplication wraps at
    // 32 bits by the rules for unsigned numbers, and the top byte is taken because the low bits of
    // such a generator repeat after a few steps.
    quint32 x = 12345;
    for (char &c : content) {
        x = x * 1103515245 + 12345;
        c = char(x >> 24);
    }
    int error = 0;
    // ZIP_TRUNCATE drops an archive of the same name, so calling this again does not add to the
    // earlier one.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The source refers to the bytes without copying them, and the last argument 0 tells libzip
    // not to free them. The content must therefore stay alive and unchanged until zip_close.
    zip_source_t *src = zip_source_buffer(z, content.constData(), zip_uint64_t(content.size()), 0);
    zip_file_add(z, "Logbook.db", src, ZIP_FL_OVERWRITE);
    // Stored without compression, the archive is slightly larger than size, which makes the number
    // of parts predictable: 2,200,000 bytes give three, 1,500,000 give two.
    zip_set_file_compression(z, 0, ZIP_CM_STORE, 0);
    // libzip writes the archive here and not before, so the file can be read back only after this
    // call.
    zip_close(z);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A file that cannot be opened reads as empty, so a missing part shows up as a difference in the
// joined bytes.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the file names in the order they were asked for, over the whole life of the site.
QStringList CountNames(const SitePeer &site)
{
    QStringList names;
    for (const QString &r : site.requestsTo(QStringLiteral("/programs/CountFiles.php")))
        names << SitePeer::values(r).value(QStringLiteral("fname"));
    return names;
}

// The site, answering as the live site does, and a local backup folder.
struct RestoreScene
{
    RestoreScene() { site.setSiteMode(true); }
    SitePeer site;
    TempFolder local;
    // Needs local, so it has to be declared after it. The constructor written at the top runs its
    // body when all the members exist.
    const QString backup = local.makeFolder(QStringLiteral("backup"));
};

// A backup of `size` bytes on the site as the upload stores it: parts of a
// million bytes in the account's "log" folder. The ZIP's bytes come back.
QByteArray PutBackupOnSite(const SitePeer &site, const TempFolder &local, const QString &name,
                           int size)
{
    const QByteArray zip = MakeZip(local.file(QStringLiteral("source.zip")), size);
    // The copy gets a folder of its own under the backup's name, because the split names the parts
    // after the file: "logbook.zip" gives "logbook.zip.1", "logbook.zip.2" and so on.
    local.writeFile(QStringLiteral("parts/") + name, zip);
    const int parts =
        velorin::SplitFileIntoParts(local.file(QStringLiteral("parts/") + name), 1000000);
    // QFile::copy does not create folders, so without this none of the parts would reach the site.
    // It does not overwrite either, so a second backup of the same name would leave the first
    // one's parts in place.
    QDir().mkpath(site.siteFile(QStringLiteral("w1aw"), QStringLiteral("log")));
    for (int n = 1; n <= parts; ++n)
        QFile::copy(
            local.file(QStringLiteral("parts/%1.%2").arg(name).arg(n)),
            site.siteFile(QStringLiteral("w1aw"), QStringLiteral("log/%1.%2").arg(name).arg(n)));
    return zip;
}

} // namespace

// 1,000,000 bytes are one part, one byte more two; the part above is deleted.
TEST(LogBackupUpload, PartsOfAMillionBytes)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    site.setSiteMode(true);
    TempFolder local;
    SiteClient client(UploadAccessTo(site));
    const QString zip = local.file(QStringLiteral("My Logbook.ZIP"));
    // The smaller size goes first: its upload asks the site to delete part 2 before the second
    // upload creates one.
    const struct
    {
        int size, parts;
    } cases[] = {{1000000, 1}, {1000001, 2}};
    for (const auto &c : cases) {
        // Leftovers of a cancelled upload go first.
        for (int n = 1; n <= 5; ++n)
            local.writeFile(QStringLiteral("My Logbook.ZIP.%1").arg(n), "old");
        // The last byte differs from the rest, so a lost or misplaced tail changes the joined
        // content. With 1,000,001 bytes, part 2 is just this "e".
        QByteArray bytes(c.size, 'z');
        bytes[c.size - 1] = 'e';
        local.writeFile(QStringLiteral("My Logbook.ZIP"), bytes);
        // Counts all requests to the script so far, POSTs included, so that the check below sees
        // only those of this round.
        const qsizetype deletesBefore = site.requestsTo(QStringLiteral("/w1aw/up_file.php")).size();
        const UploadEnd end = RunUpload(client, zip);
        EXPECT_EQ(end.ending, LogBackupUpload::Ending::Done) << end.message.toStdString();
        // The site holds the parts under the lower-case name, although the local file is "My
        // Logbook.ZIP".
        QByteArray joined;
        for (int n = 1; n <= c.parts; ++n)
            joined += ReadAll(site.siteFile(QStringLiteral("w1aw"),
                                            QStringLiteral("log/my logbook.zip.%1").arg(n)));
        EXPECT_EQ(joined, bytes);
        if (c.parts == 2)
            EXPECT_EQ(QFileInfo(site.siteFile(QStringLiteral("w1aw"),
                                              QStringLiteral("log/my logbook.zip.2")))
                          .size(),
                      1);
        // The local parts are gone, the ZIP stays.
        EXPECT_FALSE(QFile::exists(zip + QStringLiteral(".1")));
        // A ZIP of this size has no part 5, so this file can only be the leftover written above;
        // it has to go as well.
        EXPECT_FALSE(QFile::exists(zip + QStringLiteral(".5")));
        EXPECT_TRUE(QFile::exists(zip));
        const QStringList gets = site.requestsTo(QStringLiteral("/w1aw/up_file.php"));
        ASSERT_EQ(gets.size() - deletesBefore, c.parts + 1); // the POSTs and the delete
        const QMap<QString, QString> del = SitePeer::values(gets.last());
        // The delete names the first number past the backup: ".2" after one part, ".3" after two.
        // A part left there by an earlier, longer backup would otherwise be counted as belonging
        // to this one.
        EXPECT_EQ(del.value("uploaded"), QStringLiteral("my logbook.zip.%1").arg(c.parts + 1));
        EXPECT_EQ(del.value("del"), QStringLiteral("2"));
        EXPECT_EQ(del.value("fol"), QStringLiteral("log"));
        EXPECT_EQ(del.value("uid"), QStringLiteral("W1AW"));
        EXPECT_EQ(del.value("sn"), QStringLiteral("inst 1&2"));
    }
    // The first POST comes from the first round, the upload with a single part.
    const QList<SitePeer::Post> posts = site.postsTo(QStringLiteral("/w1aw/up_file.php"));
    ASSERT_FALSE(posts.isEmpty());
    EXPECT_EQ(posts.first().field(QStringLiteral("fol")).value, QStringLiteral("log"));
    EXPECT_EQ(posts.first().field(QStringLiteral("uploaded")).fileName,
              QStringLiteral("my logbook.zip.1"));
}

// The first part that does not arrive ends the upload: no delete on the site.
TEST(LogBackupUpload, StopsAtTheFirstFailedPart)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    TempFolder local;
    // Three parts of 1,000,000, 1,000,000 and 500,000 bytes, so a failure at the second leaves one
    // that must not be sent.
    local.writeFile(QStringLiteral("Logbook.zip"), QByteArray(2500000, 'x'));
    const QString zip = local.file(QStringLiteral("Logbook.zip"));
    // A part has arrived only if the script answers with the code 0. In each row the first part
    // succeeds and the second fails in a different way; a status of 200 alone is not enough.
    const QList<QList<Reply>> failures{
        {Reply{200, "0"}, Reply{200, "5"}},                  // the script says it failed
        {Reply{200, "0"}, Reply{500, "<html>oops</html>"}},  // a server error
        {Reply{200, "0"}, Reply{200, "<html>login</html>"}}, // no code at all
        {Reply{200, "0"}, Reply{200, ""}},                   // nothing
    };
    for (const QList<Reply> &replies : failures) {
        site.setReplies({{QStringLiteral("/w1aw/up_file.php"), replies}});
        const qsizetype before = site.requestsTo(QStringLiteral("/w1aw/up_file.php")).size();
        SiteClient client(UploadAccessTo(site));
        const UploadEnd end = RunUpload(client, zip);
        EXPECT_EQ(end.ending, LogBackupUpload::Ending::Error);
        EXPECT_TRUE(end.message.contains(QStringLiteral("Part 2"))) << end.message.toStdString();
        // Two parts sent, the third never, no delete.
        EXPECT_EQ(site.requestsTo(QStringLiteral("/w1aw/up_file.php")).size() - before, 2);
        // The local parts are removed after a failure too, not just after a complete upload.
        EXPECT_FALSE(QFile::exists(zip + QStringLiteral(".1")));
    }
    // An empty or missing ZIP sends nothing.
    local.writeFile(QStringLiteral("Empty.zip"), QByteArray());
    SiteClient client(UploadAccessTo(site));
    // Counts requests to any path, so that a delete or a question to another script would show as
    // well.
    const qsizetype before = site.requests().size();
    EXPECT_EQ(RunUpload(client, local.file(QStringLiteral("Empty.zip"))).ending,
              LogBackupUpload::Ending::Error);
    EXPECT_EQ(RunUpload(client, local.file(QStringLiteral("None.zip"))).ending,
              LogBackupUpload::Ending::Error);
    EXPECT_EQ(site.requests().size(), before);
}

// Cancel stops the part in transit, also the last one: no delete.
TEST(LogBackupUpload, CancelDeletesNothingOnTheSite)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    // The reply is held back, so the part stays in transit until it is cancelled.
    site.setReplies({{QStringLiteral("/w1aw/up_file.php"), {Reply{200, "late", -1, 0, true}}}});
    TempFolder local;
    // 1,000 bytes make a single part, which is also the last. This is the point where a delete
    // would follow if the cancel were taken for an end of the part.
    local.writeFile(QStringLiteral("Logbook.zip"), QByteArray(1000, 'x'));
    SiteClient client(UploadAccessTo(site));
    const UploadEnd end =
        RunUpload(client, local.file(QStringLiteral("Logbook.zip")), [&](LogBackupUpload &u) {
            // Waits until the site has seen the request; cancelling earlier would test an upload
            // with nothing in transit. The ASSERT leaves only this lambda, not the test.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !site.requestsTo(QStringLiteral("/w1aw/up_file.php")).isEmpty(); },
                kTransferWaitMs));
            u.cancel();
        });
    EXPECT_EQ(end.ending, LogBackupUpload::Ending::Cancelled);
    QTest::qWait(200); // a late part, were one to come: nothing follows a cancel to fence it
    EXPECT_EQ(site.requestsTo(QStringLiteral("/w1aw/up_file.php")).size(), 1);
}

// The automatic mode shows no buttons, uploads at once and closes itself.
TEST(LogBackupUpload, Dialog26AutomaticAndCancel)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    site.setSiteMode(true);
    TempFolder local;
    // 1,200,000 bytes make two parts, which is why "logbook.zip.2" is looked for on the site at
    // the end of the automatic run.
    local.writeFile(QStringLiteral("Logbook.zip"), QByteArray(1200000, 'q'));
    SiteClient client(UploadAccessTo(site));
    {
        Dialog26 dialog(client, local.file(QStringLiteral("Logbook.zip")), true);
        dialog.show();
        // The buttons still exist in automatic mode and can be found by name; they are just not
        // shown.
        for (const char *name : {"Button1", "Button2", "Button3"})
            EXPECT_FALSE(dialog.findChild<QPushButton *>(QLatin1String(name))->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, kTransferWaitMs));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.barText(), QStringLiteral("Done"));
        EXPECT_EQ(dialog.findChild<QProgressBar *>(QStringLiteral("akProgressBar1"))->value(), 100);
    }
    EXPECT_TRUE(
        QFile::exists(site.siteFile(QStringLiteral("w1aw"), QStringLiteral("log/logbook.zip.2"))));

    // Asked: Upload, then Cancel while the part hangs.
    site.setReplies({{QStringLiteral("/w1aw/up_file.php"), {Reply{200, "late", -1, 0, true}}}});
    TestDialog26 dialog(client, local.file(QStringLiteral("Logbook.zip")), false);
    QStringList messages;
    dialog.on.message = [&](int, const QString &text) { messages << text; };
    dialog.show();
    auto *upload = dialog.findChild<QPushButton *>(QStringLiteral("Button1"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("Button2"));
    auto *exit = dialog.findChild<QPushButton *>(QStringLiteral("Button3"));
    // Cancel at the first report: the reports of the part made before the
    // click arrive after it and leave the bar empty.
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("akProgressBar1"));
    bool cancelled = false;
    QList<int> afterCancel;
    // The flag is set before the click, because the click runs the cancel handler at once and the
    // bar may fall back to 0 while it does. With the flag set later, that 0 would go unrecorded.
    // The list must end up holding this one 0: any further value would be a late report that
    // filled the bar again.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        if (cancelled) {
            afterCancel << v;
        } else if (v > 0) {
            cancelled = true;
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    // Cancel can be used only while an upload runs, and Exit only while none does. The checks
    // before the click, after it and after the cancel follow the buttons through both states.
    EXPECT_FALSE(cancel->isEnabled());
    QTest::mouseClick(upload, Qt::LeftButton);
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(exit->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, kTransferWaitMs));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(afterCancel, QList<int>{0});
    EXPECT_EQ(messages, QStringList{QStringLiteral("Cancelled Backup cannot be restored.")});
    EXPECT_EQ(dialog.barText(), QStringLiteral("Upload Cancelled"));
    EXPECT_TRUE(exit->isEnabled());
    EXPECT_TRUE(upload->isEnabled());
}

// The automatic upload shows no Cancel: neither Escape nor the close box
// cancels it or leaves a dialog without buttons behind.
TEST(LogBackupUpload, Dialog26AutomaticIgnoresEscapeAndCloseBox)
{
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close box");
        SitePeer site;
        ASSERT_TRUE(site.up());
        site.setReplies({{QStringLiteral("/w1aw/up_file.php"), {Reply{200, "", -1, 0, true}}}});
        TempFolder local;
        local.writeFile(QStringLiteral("Logbook.zip"), QByteArray(1000, 'x'));
        SiteClient client(UploadAccessTo(site));
        TestDialog26 dialog(client, local.file(QStringLiteral("Logbook.zip")), true);
        QStringList messages;
        dialog.on.message = [&](int, const QString &text) { messages << text; };
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !site.requestsTo(QStringLiteral("/w1aw/up_file.php")).isEmpty(); },
            kTransferWaitMs));
        if (byEscape) {
            // Key events go to the widget with the focus, as they would from a keyboard; without
            // one, the dialog gets the key itself.
            QWidget *focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
            QTest::keyClick(focus, Qt::Key_Escape);
        } else {
            dialog.close();
        }
        EXPECT_TRUE(dialog.isVisible());
        // The bar would read "Upload Cancelled" if the key or the close box had been taken as a
        // cancel.
        EXPECT_EQ(dialog.barText(), QString());
        EXPECT_TRUE(messages.isEmpty());
        // The test ends the hanging part itself.
        client.cancel();
        // The message shows that the upload was still running and that the dialog handles its end.
        // Waiting for it also keeps the upload from being in transit when the dialog and the
        // client are destroyed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, kTransferWaitMs));
    }
}

// The names are asked in order; the parts are joined into the backup folder.
TEST(LogRestore, NamesInOrderAndPartsJoined)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    site.setSiteMode(true);
    TempFolder local;
    const QString backup = local.makeFolder(QStringLiteral("backup"));

    // Nothing on the site: every variant, then the not-found message.
    site.setAnswers({{QStringLiteral("/programs/CountFiles.php"), {QStringLiteral("0")}}});
    // The one scripted "0" serves all four questions.
    SiteClient client(UploadAccessTo(site));
    LogRestoreDownload none(client, QStringLiteral("/data/Databases/Logbook.db"), backup);
    std::optional<std::pair<LogRestoreDownload::Outcome, QString>> end;
    QObject::connect(&none, &LogRestoreDownload::finished,
                     [&](LogRestoreDownload::Outcome o, const QString &m) {
                         end = {o, m};
                     });
    none.start(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return end.has_value(); }, kTransferWaitMs));
    // The lower-case name is asked twice, then the logbook's own spelling, then upper case. The
    // message below names the last one asked.
    EXPECT_EQ(CountNames(site),
              (QStringList{QStringLiteral("logbook.zip"), QStringLiteral("logbook.zip"),
                           QStringLiteral("Logbook.zip"), QStringLiteral("LOGBOOK.zip")}));
    EXPECT_EQ(end->first, LogRestoreDownload::Outcome::NotFound);
    EXPECT_EQ(end->second,
              QStringLiteral("LOGBOOK.zip was not found in your Sendora backup folder."));
    EXPECT_EQ(SitePeer::values(site.requestsTo(QStringLiteral("/programs/CountFiles.php")).last())
                  .value("callsign"),
              QStringLiteral("w1aw"));

    // Three parts on the site (as the upload stores them), found at the second name.
    const QByteArray zip = PutBackupOnSite(site, local, QStringLiteral("logbook.zip"), 2200000);
    // The HTML page is no part count, so the search goes on to the second question, again for
    // "logbook.zip", and gets 3.
    site.setAnswers({{QStringLiteral("/programs/CountFiles.php"),
                      {QStringLiteral("<html>busy</html>"), QStringLiteral("3")}}});
    local.writeFile(QStringLiteral("backup/logbook.zip"), "an earlier download");
    TestDialog27 dialog(client, QStringLiteral("/data/Databases/Logbook.db"), backup);
    QStringList messages;
    dialog.on.message = [&](int, const QString &text, std::function<void()> then) {
        messages << text;
        then();
    };
    dialog.show();
    dialog.findChild<QRadioButton *>(QStringLiteral("Option2"))->setChecked(true);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
    // The dialog answers while it downloads: the arrow with the hourglass.
    ASSERT_TRUE(QApplication::overrideCursor());
    // overrideCursor() gives null when no cursor is set, so the ASSERT above has to come before
    // this access.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, kTransferWaitMs));
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "logbook.zip has been downloaded and is ready to unzip.")});
    // The joined parts have replaced the earlier download of the same name.
    EXPECT_EQ(local.readFile(QStringLiteral("backup/logbook.zip")), zip);
    // This option only downloads, so the dialog names no folder to restore from.
    EXPECT_FALSE(dialog.restoreFrom());
    // The ZIP is the only file left: the downloaded parts do not stay beside it.
    EXPECT_EQ(QDir(backup).entryList(QDir::Files), QStringList{QStringLiteral("logbook.zip")});
}

// The download stops with a message before a part that the disk has no
// room for, and a site that names more parts than any backup has is refused.
TEST(LogRestore, CappedByTheFreeSpaceAndASaneMaximum)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    site.setSiteMode(true);
    TempFolder local;
    const QString backup = local.makeFolder(QStringLiteral("backup"));
    PutBackupOnSite(site, local, QStringLiteral("logbook.zip"), 2200000);
    local.writeFile(QStringLiteral("backup/logbook.zip"), "an earlier download");
    SiteClient client(UploadAccessTo(site));
    struct Case
    {
        const char *name;
        QString count;
        int partsBeforeFull; // parts after which the disk is full
        QString message;
        int partsFetched;
    };
    // The cast comes before the shift, because shifting a 32-bit int by 40 is undefined. The value
    // is 1 TiB.
    const qint64 plenty = qint64(1) << 40;
    const QString notDownloaded = QStringLiteral("\r\n\r\nThe file was not downloaded.");
    // The first two cases have a believable count and run out of space; the third is refused for
    // its count alone, before any part is fetched. Its 1000 keeps the free space from being the
    // reason.
    const Case cases[] = {
        {"no room at all", QStringLiteral("3"), 0,
         QStringLiteral("There is not enough free space in ") + backup +
             QStringLiteral(" for logbook.zip.") + notDownloaded,
         0},
        {"full after a part", QStringLiteral("3"), 1,
         QStringLiteral("There is not enough free space in ") + backup +
             QStringLiteral(" for logbook.zip.") + notDownloaded,
         1},
        {"more parts than a backup has", QStringLiteral("257"), 1000,
         QStringLiteral("The Live site names 257 parts for logbook.zip, more than a log backup "
                        "has.") +
             notDownloaded,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        site.setAnswers({{QStringLiteral("/programs/CountFiles.php"), {c.count}}});
        // Counts the requests for part files, whichever round they belong to; the difference from
        // partsBefore is what this round fetched.
        const auto partsFetched = [&site] {
            qsizetype n = 0;
            for (const QString &r : site.requests())
                n += r.contains(QLatin1String("/log/logbook.zip.")) ? 1 : 0;
            return n;
        };
        const qsizetype partsBefore = partsFetched();
        LogRestoreDownload download(client, QStringLiteral("/data/Databases/Logbook.db"), backup);
        std::atomic<int> asked{0};
        // The space is asked before each part, and the old value of the counter is compared. With
        // partsBeforeFull 0 the first question already gets 0 and nothing is fetched. With 1 the
        // first gets plenty and the second gets 0, so one part is fetched before the download
        // stops.
        download.freeSpace = [&](const QString &folder) -> qint64 {
            EXPECT_EQ(folder, backup);
            return asked++ < c.partsBeforeFull ? plenty : 0;
        };
        std::optional<std::pair<LogRestoreDownload::Outcome, QString>> end;
        QObject::connect(&download, &LogRestoreDownload::finished,
                         [&](LogRestoreDownload::Outcome o, const QString &m) {
                             end = {o, m};
                         });
        download.start(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return end.has_value(); }, kTransferWaitMs));
        EXPECT_EQ(end->first, LogRestoreDownload::Outcome::Failed);
        EXPECT_EQ(end->second, c.message);
        EXPECT_EQ(partsFetched() - partsBefore, c.partsFetched);
        // A download that fails leaves the earlier ZIP untouched; it is replaced only by a
        // complete one.
        EXPECT_EQ(local.readFile(QStringLiteral("backup/logbook.zip")), "an earlier download");
        EXPECT_EQ(QDir(backup).entryList(QDir::Files), QStringList{QStringLiteral("logbook.zip")})
            << "no part left behind";
    }
}

// Download and restore: one count for the logbook's own spelling; the
// restore starts in the backup folder, and only after a whole download.
TEST(LogRestore, RestoreOnlyAfterAWholeDownload)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    site.setSiteMode(true);
    TempFolder local;
    const QString backup = local.makeFolder(QStringLiteral("backup"));
    const QByteArray zip = PutBackupOnSite(site, local, QStringLiteral("Logbook.zip"), 1500000);
    SiteClient client(UploadAccessTo(site));
    // Runs "download and restore" once with the given part count. It returns the folder the dialog
    // wants to restore from, if any, and the first message, or empty text if there was none.
    const auto run = [&](const QString &count) {
        site.setAnswers({{QStringLiteral("/programs/CountFiles.php"), {count}}});
        auto dialog = std::make_unique<TestDialog27>(
            client, QStringLiteral("/data/Databases/Logbook.db"), backup);
        auto messages = std::make_shared<QStringList>();
        dialog->on.message = [messages](int, const QString &text, std::function<void()> then) {
            *messages << text;
            then();
        };
        dialog->show();
        dialog->findChild<QRadioButton *>(QStringLiteral("Option3"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OKButton")),
                          Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, kTransferWaitMs));
        return std::make_pair(dialog->restoreFrom(), messages->value(0));
    };
    const auto whole = run(QStringLiteral("2"));
    EXPECT_EQ(whole.first, backup);
    // This option asks once, for the logbook's own spelling, and tries no variants.
    EXPECT_EQ(CountNames(site), QStringList{QStringLiteral("Logbook.zip")});
    EXPECT_EQ(local.readFile(QStringLiteral("backup/Logbook.zip")), zip);

    // A count past the parts there (a missing last part), parts that make no
    // ZIP, a part too large: no restore, and the earlier file stays.
    const auto missing = run(QStringLiteral("3"));
    EXPECT_FALSE(missing.first);
    EXPECT_TRUE(missing.second.startsWith(
        QStringLiteral("Log backup not found for Logbook.zip on Sendora")))
        << missing.second.toStdString();
    // A ZIP keeps its directory at the end, so cutting the last part to 1,000 bytes makes the
    // joined file unreadable, although both parts download without an error.
    QFile::resize(site.siteFile(QStringLiteral("w1aw"), QStringLiteral("log/Logbook.zip.2")), 1000);
    const auto broken = run(QStringLiteral("2"));
    EXPECT_FALSE(broken.first);
    EXPECT_TRUE(broken.second.contains(QStringLiteral("do not make a readable ZIP")))
        << broken.second.toStdString();
    // The part comes to 20 << 20 = 20,971,520 bytes, about twenty times the million that an upload
    // puts into one.
    site.setReplies({{QStringLiteral("/programs/CountFiles.php"), {Reply{200, "1"}}},
                     {QStringLiteral("/w1aw/log/Logbook.zip.1"), {Reply{200, {}, 20 << 20}}}});
    // The lambda is called on the spot, so huge is the text of the message and not a function.
    const auto huge = [&] {
        auto dialog = std::make_unique<TestDialog27>(
            client, QStringLiteral("/data/Databases/Logbook.db"), backup);
        QString text;
        dialog->on.message = [&](int, const QString &t, std::function<void()> then) {
            text = t;
            then();
        };
        dialog->show();
        dialog->findChild<QRadioButton *>(QStringLiteral("Option3"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("OKButton")),
                          Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, kTransferWaitMs));
        EXPECT_FALSE(dialog->restoreFrom());
        return text;
    }();
    EXPECT_TRUE(huge.contains(QStringLiteral("Part 1 of Logbook.zip could not be downloaded")))
        << huge.toStdString();
    // Still the ZIP of the first run, after three downloads that failed in three different ways.
    EXPECT_EQ(local.readFile(QStringLiteral("backup/Logbook.zip")), zip);
    EXPECT_EQ(QDir(backup).entryList(QDir::Files), QStringList{QStringLiteral("Logbook.zip")});

    // The local ZIP never asks the site.
    const qsizetype before = site.requests().size();
    Dialog27 dialog(client, QStringLiteral("/data/Databases/Logbook.db"), backup);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OKButton")), Qt::LeftButton);
    // The result holds a value, an empty path, which is not the same as no value: after a failed
    // download the checks above find no value at all.
    EXPECT_EQ(dialog.restoreFrom(), QString());
    EXPECT_EQ(site.requests().size(), before);
}

// A count the site did not answer is no "not found": the operator hears
// that the site could not be asked, and no restore follows.
TEST(LogRestore, ACountTheSiteDidNotAnswerIsNoNotFound)
{
    RestoreScene scene;
    ASSERT_TRUE(scene.site.up());
    SiteClient client(UploadAccessTo(scene.site));
    const Reply failed{500, "busy"};
    const Reply none{200, "0"};
    const QString notDownloaded = QStringLiteral("\r\n\r\nThe file was not downloaded.");
    struct Case
    {
        const char *name;
        const char *option;
        QList<Reply> counts;
        int icon;
        QString message;
    };
    // The lower-case name is asked twice in a row. If both questions fail, that name stays
    // unanswered, and the operator hears so even if the later names are answered with 0. If the
    // second succeeds, the name counts as asked and the result is a plain "not found", shown
    // without an icon. Option3 asks only for "Logbook.zip", so the message has the other spelling.
    const Case cases[] = {
        {"the site fails every time",
         "Option2",
         {failed},
         QMessageBox::Information,
         QStringLiteral("The Live site could not be asked for logbook.zip (HTTP status 500)") +
             notDownloaded},
        {"a name asked only while it failed",
         "Option2",
         {failed, failed, none},
         QMessageBox::Information,
         QStringLiteral("The Live site could not be asked for logbook.zip (HTTP status 500)") +
             notDownloaded},
        {"the second asking answered",
         "Option2",
         {failed, none},
         QMessageBox::NoIcon,
         QStringLiteral("LOGBOOK.zip was not found in your Sendora backup folder.")},
        {"download and restore",
         "Option3",
         {failed},
         QMessageBox::Information,
         QStringLiteral("The Live site could not be asked for Logbook.zip (HTTP status 500)") +
             notDownloaded},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The replies are used in order and the last one serves the questions that remain, so a
        // single failed reply means that the site fails each time.
        scene.site.setReplies({{QStringLiteral("/programs/CountFiles.php"), c.counts}});
        TestDialog27 dialog(client, QStringLiteral("/data/Databases/Logbook.db"), scene.backup);
        QList<std::pair<int, QString>> messages;
        dialog.on.message = [&](int icon, const QString &text, std::function<void()> then) {
            messages.append({icon, text});
            then();
        };
        dialog.show();
        dialog.findChild<QRadioButton *>(QLatin1String(c.option))->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OKButton")),
                          Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, kTransferWaitMs));
        // Ends the test here if the count is wrong, because the next lines access the first
        // message.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].first, c.icon);
        EXPECT_EQ(messages[0].second, c.message);
        EXPECT_FALSE(dialog.restoreFrom());
        EXPECT_TRUE(QDir(scene.backup).entryList(QDir::Files).isEmpty());
    }
}

// Accepts digits alone, apart from white space such as the line end of the script's answer.
// QString::toInt would also take "-2" and "+4", so its success is not enough. 99999999999 is made
// of digits but exceeds the 2,147,483,647 that a 32-bit int can hold. A refusal gives no value,
// which keeps it apart from a count of 0.
TEST(LogRestore, PartCounts)
{
    EXPECT_EQ(PartCountOf(QStringLiteral("3\r\n")), 3);
    EXPECT_EQ(PartCountOf(QStringLiteral("0")), 0);
    for (const QString &bad :
         {QString(), QStringLiteral("<html>"), QStringLiteral("-2"), QStringLiteral("2.5"),
          QStringLiteral("+4"), QStringLiteral("99999999999")})
        EXPECT_FALSE(PartCountOf(bad)) << bad.toStdString();
}
