/*
 * Runs SiteClient against a SitePeer that gives scripted answers and records what reached it. The
 * usual path is to script the peer, build an access record with AccessTo, start a request, let
 * Wait run the event loop until the callback fills an optional, and then check both the callback's
 * value and the peer's record. The callbacks capture locals by reference, so a request has to
 * finish before its test body ends. An optional that is used again must be reset first, since Wait
 * returns at once when it already holds a value. The last test needs no peer and checks result
 * texts alone.
 */
#include "main/website/siteclient.h"
#include "main/website/tests/sitetests.h"
#include "testsupport/refusedport.h"

#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace velorin::website;
using namespace velorin::website::sitetests;

namespace {
// Every awkward character a value can hold.
const QString kAwkward = QStringLiteral("a&b#c%d e\r\nf=é+");

SiteAccess AccessTo(const SitePeer &site)
{
    // The awkward text goes into the access record here, and the upload test expects it back
    // unchanged as the `sn` form field.
    SiteAccess a = W1awAccess(site.webHost(), kAwkward, 5000);
    a.ftp = PeerFtps(site);
    return a;
}

// Runs the event loop until the callback has filled the value. On a timeout the expectation fails
// here and the caller still gets T{}: 0, false or an empty text. That can equal the awaited
// result, so the failure reported here is what tells a missing callback from a real 0.
template <typename T> T Wait(std::optional<T> &value)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return value.has_value(); }, kWaitMs));
    return value.value_or(T{});
}

} // namespace

// Each retry rule: once more unless the first answer is the expected one.
TEST(SiteClient, RequestsAskOnceMoreByTheirRule)
{
    // Declared before the client, so the client is destroyed first and the peer outlives it.
    SitePeer site;
    ASSERT_TRUE(site.up());
    SiteClient client(AccessTo(site));
    // The second answer is final, whatever it says: `ok` is not `OK`, so the update is sent again
    // and the caller gets `NO`. The text file is asked for again only when it came back empty, so
    // an HTML error page counts as an answer after one request.
    const struct
    {
        const char *path;
        QStringList answers;
        int requests;
        QString result;
    } cases[] = {
        {"/programs/orlimbgetdata.php", {QStringLiteral("Y")}, 1, QStringLiteral("Y")},
        {"/programs/orlimbgetdata.php",
         {QStringLiteral("N"), QStringLiteral("Y")},
         2,
         QStringLiteral("Y")},
        {"/programs/orlimbupdate.php", {QStringLiteral("OK")}, 1, QStringLiteral("OK")},
        {"/programs/orlimbupdate.php",
         {QStringLiteral("ok"), QStringLiteral("NO")},
         2,
         QStringLiteral("NO")},
        {"/w1aw/templates/layout.txt",
         {QString(), QStringLiteral("1|2")},
         2,
         QStringLiteral("1|2")},
        {"/w1aw/templates/layout.txt",
         {QStringLiteral("<html>error</html>")},
         1,
         QStringLiteral("<html>error</html>")},
    };
    for (const auto &c : cases) {
        const QString path = QLatin1String(c.path);
        site.setAnswers({{path, c.answers}});
        // Counted as a difference, because two cases share each path and the earlier case's
        // requests must not be added to this one's.
        const qsizetype before = site.requestsTo(path).size();
        std::optional<QString> got;
        const auto done = [&](const QString &text) { got = text; };
        // The path picks the method under test, so a new case needs a path that one of these
        // branches really requests.
        if (path.contains(QLatin1String("getdata")))
            client.ReadSiteField(QStringLiteral("Privacy"), done);
        else if (path.contains(QLatin1String("update")))
            client.SendSiteField(QStringLiteral("Note"), QStringLiteral("x"),
                                 velorin::stationweb::FieldValue::Text, done);
        else
            client.GetSiteText(QStringLiteral("templates/layout.txt"), done);
        // Wait comes before the count: once the callback has run, a second request, if there was
        // one, has already reached the peer.
        EXPECT_EQ(Wait(got), c.result) << c.path;
        EXPECT_EQ(site.requestsTo(path).size() - before, c.requests) << c.path;
    }
}

// Call, field and value go percent-encoded: the server reads them back intact.
TEST(SiteClient, FieldValuesArriveIntact)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    site.setAnswers({{QStringLiteral("/programs/orlimbupdate.php"), {QStringLiteral("OK")}},
                     {QStringLiteral("/programs/orlimbgetdata.php"), {QStringLiteral("Y")}}});
    SiteAccess a = AccessTo(site);
    // Sent raw, the `&` would end the value early: the server would read the call as `W1AW/P` and
    // take `x` for another field.
    a.myCall = QStringLiteral("W1AW/P&x");
    SiteClient client(a);
    std::optional<QString> sent, read;
    client.SendSiteField(QStringLiteral("My Field&"), kAwkward,
                         velorin::stationweb::FieldValue::Text,
                         [&](const QString &t) { sent = t; });
    // The first answer is awaited before the second call starts, which fixes the order of the
    // recorded requests read by index below.
    Wait(sent);
    // The Note kind turns a line break into `<P>`, while the Text kind above must keep its `\r\n`
    // as it is.
    client.SendSiteField(QStringLiteral("Note"), QStringLiteral("two\nlines & more"),
                         velorin::stationweb::FieldValue::Note,
                         [&](const QString &t) { read = t; });
    Wait(read);
    const QStringList requests = site.requestsTo(QStringLiteral("/programs/orlimbupdate.php"));
    // The peer answers `OK`, so neither call is repeated and exactly two requests are expected.
    // The assertion also guards the indexing below.
    ASSERT_EQ(requests.size(), 2);
    const QMap<QString, QString> v = SitePeer::values(requests.at(0));
    EXPECT_EQ(v.value("Call"), a.myCall);
    EXPECT_EQ(v.value("Field"), QStringLiteral("My Field&"));
    EXPECT_EQ(v.value("Data"), kAwkward);
    EXPECT_EQ(SitePeer::values(requests.at(1)).value("Data"), QStringLiteral("two<P>lines & more"));
}

TEST(SiteClient, DownloadsWholeOrNotAtAll)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    TempFolder local;
    local.writeFile(QStringLiteral("keep.txt"), "earlier");
    SiteAccess a = AccessTo(site);
    // The limit is 1,048,576 bytes; the third case goes past it with 10,000,000.
    a.maxFileBytes = 1 << 20;
    // This time limit has to run out before Wait gives up, or the late reply would show as a
    // missing callback and not as a failed download.
    a.fileTimeoutMs = 2000;
    SiteClient client(a);
    // A status of 200 is not enough for success: the oversized, the cut and the late reply all
    // carry it and still have to fail.
    const struct
    {
        QList<Reply> replies;
        bool ok;
    } cases[] = {
        {{Reply{200, "new text"}}, true},
        {{Reply{404, "<html>Not found</html>"}}, false},
        {{Reply{200, {}, 10 * 1000 * 1000}}, false},
        {{Reply{200, "cut short", -1, 0, false, true}}, false},
        {{Reply{200, "late", -1, 0, true}}, false},
    };
    for (const auto &c : cases) {
        // Written anew for each case, since the successful first case leaves `new text` in the
        // file.
        local.writeFile(QStringLiteral("keep.txt"), "earlier");
        site.setReplies({{QStringLiteral("/w1aw/images/banner.gif"), c.replies}});
        std::optional<bool> ok;
        client.DownloadSiteFile(QStringLiteral("images/banner.gif"),
                                local.file(QStringLiteral("keep.txt")), [&](bool r) { ok = r; });
        EXPECT_EQ(Wait(ok), c.ok);
        // A failed download must leave the earlier content in place, so part of a body must not
        // reach the target file.
        EXPECT_EQ(local.readFile(QStringLiteral("keep.txt")),
                  c.ok ? QByteArray("new text") : QByteArray("earlier"));
    }
    // A full address is used as it stands.
    site.setAnswers({{QStringLiteral("/images/logo.gif"), {QStringLiteral("logo")}}});
    // The relative name above was looked up as `/w1aw/images/banner.gif`. This path has no `/w1aw`
    // in front, so adding the site's folder to a full address would miss the prepared answer.
    std::optional<bool> ok;
    client.DownloadSiteFile(QStringLiteral("https://") + site.webHost() +
                                QStringLiteral("/images/logo.gif"),
                            local.file(QStringLiteral("logo.gif")), [&](bool r) { ok = r; });
    EXPECT_TRUE(Wait(ok));
    EXPECT_EQ(local.readFile(QStringLiteral("logo.gif")), QByteArray("logo"));
}

// The site's folder by FTP over TLS only.
TEST(SiteClient, FtpTakesOnlyTls)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    ASSERT_FALSE(site.ftpsHost().isEmpty()) << "python3-openssl is missing";
    TempFolder local;
    // The blank in the name checks that the file is stored under exactly this name.
    local.writeFile(QStringLiteral("Layout File.txt"), "1|2|3");
    SiteClient client(AccessTo(site));
    std::optional<int> stored;
    client.UploadSiteFileFtp(local.file(QStringLiteral("Layout File.txt")),
                             QStringLiteral("templates"), [&](int r) { stored = r; });
    // For an FTP upload 0 means stored, and a refused one gives a number above 0.
    EXPECT_EQ(Wait(stored), 0);
    EXPECT_TRUE(QFile::exists(
        site.siteFile(QStringLiteral("w1aw"), QStringLiteral("templates/Layout File.txt"))));
    // Without the reset Wait would return the first upload's 0 before the second had run.
    stored.reset();
    // An empty folder name puts the file straight into the site's own folder.
    client.UploadSiteFileFtp(local.file(QStringLiteral("Layout File.txt")), QString(),
                             [&](int r) { stored = r; });
    EXPECT_EQ(Wait(stored), 0);
    EXPECT_TRUE(
        QFile::exists(site.siteFile(QStringLiteral("w1aw"), QStringLiteral("Layout File.txt"))));

    // A server without TLS never sees the account, not even an anonymous one.
    for (const QString &user : {QLatin1String(SitePeer::kUser), QLatin1String("anonymous")}) {
        SiteAccess plain = AccessTo(site);
        // Only the FTP part is replaced: the host is now the one without TLS, and the anonymous
        // user has an empty password.
        plain.ftp = {site.ftpHost(), user,
                     user == QLatin1String("anonymous") ? QString()
                                                        : QLatin1String(SitePeer::kPassword)};
        SiteClient clear(plain);
        std::optional<int> refused;
        clear.UploadSiteFileFtp(local.file(QStringLiteral("Layout File.txt")), QStringLiteral("x"),
                                [&](int r) { refused = r; });
        EXPECT_GT(Wait(refused), 0);
        // No other upload here uses folder `x`, so a file found there could only come from this
        // refused attempt.
        EXPECT_FALSE(QFile::exists(
            site.siteFile(QStringLiteral("w1aw"), QStringLiteral("x/Layout File.txt"))));
    }
}

// The upload script gets the file and its fields as sent, over https.
TEST(SiteClient, HttpUploadFieldsAsReceived)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    site.setAnswers({{QStringLiteral("/w1aw/up_file.php"), {QStringLiteral("0")}}});
    TempFolder local;
    // 70,000 bytes make 273 full rounds of all 256 byte values and 112 more, so zero bytes and
    // line breaks must survive the form encoding too.
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes += char(i % 256);
    local.writeFile(QStringLiteral("Logbook.ZIP.1"), bytes);
    SiteClient client(AccessTo(site));
    std::optional<SiteAnswer> answer;
    // The last argument is the name sent to the script. It differs from the name on disk, so the
    // check on `fileName` shows which of the two was used.
    client.UploadSiteFileHttp(
        local.file(QStringLiteral("Logbook.ZIP.1")), QString(),
        [&](const SiteAnswer &a) { answer = a; }, QStringLiteral("logbook é#&.zip.1"));
    const SiteAnswer a = Wait(answer);
    EXPECT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(SiteUploadCode(a.body), 0);
    const QList<SitePeer::Post> posts = site.postsTo(QStringLiteral("/w1aw/up_file.php"));
    ASSERT_EQ(posts.size(), 1);
    const SitePeer::Post &p = posts.first();
    // The order counts as well as the values: the file comes first and `fol` last.
    ASSERT_EQ(p.fields.size(), 4);
    EXPECT_EQ(p.fields.at(0).name, QStringLiteral("uploaded"));
    EXPECT_EQ(p.fields.at(0).fileName, QStringLiteral("logbook é#&.zip.1"));
    EXPECT_EQ(p.fields.at(0).data, bytes);
    EXPECT_EQ(p.field(QStringLiteral("uid")).value, QStringLiteral("w1aw"));
    EXPECT_EQ(p.field(QStringLiteral("sn")).value, kAwkward);
    // The empty folder passed above is sent as a dot, not as an empty field.
    EXPECT_EQ(p.field(QStringLiteral("fol")).value, QStringLiteral("."));
    EXPECT_EQ(p.fields.at(3).name, QStringLiteral("fol"));

    // No file, no request.
    answer.reset();
    // A missing file still ends in the callback, with `ok` false. The peer's count stays at the 1
    // left by the first upload.
    client.UploadSiteFileHttp(local.file(QStringLiteral("none")), QStringLiteral("log"),
                              [&](const SiteAnswer &r) { answer = r; });
    EXPECT_FALSE(Wait(answer).ok);
    EXPECT_EQ(site.postsTo(QStringLiteral("/w1aw/up_file.php")).size(), 1);
}

TEST(SiteClient, BadAnswersAndCancel)
{
    // White space around the number is ignored, so a line break after the script's code does no
    // harm.
    EXPECT_EQ(SiteUploadCode("0\r\n"), 0);
    EXPECT_EQ(SiteUploadCode(" 100 "), 100);
    // The whole answer has to be a number that is not negative and fits: `12x` is not read as 12,
    // and 99999999999 is beyond the 2,147,483,647 of a 32-bit int.
    for (const QByteArray &bad : {QByteArray(), QByteArray("<html>"), QByteArray("-1"),
                                  QByteArray("12x"), QByteArray("99999999999")})
        EXPECT_FALSE(SiteUploadCode(bad)) << bad.toStdString();
    EXPECT_EQ(InternetErrorText(QStringLiteral("Download file failed")),
              QStringLiteral("Velorin Internet error: Download file failed."));

    SitePeer site;
    ASSERT_TRUE(site.up());
    site.setReplies(
        {{QStringLiteral("/programs/CkOrlimbVer.php"), {Reply{200, "late", -1, 0, true}}}});
    SiteClient client(AccessTo(site));
    std::optional<SiteAnswer> answer;
    client.Get(client.access().url(QStringLiteral("/programs/CkOrlimbVer.php")),
               [&](const SiteAnswer &a) { answer = a; });
    // Get returns before any answer is in, and the client counts as busy from that moment, before
    // the event loop has run again.
    EXPECT_TRUE(client.busy());
    // Cancelled once the site has the request and holds its answer.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !site.requestsTo(QStringLiteral("/programs/CkOrlimbVer.php")).isEmpty(); },
        10000));
    client.cancel();
    // Cancelling still ends in the callback. `cancelled` tells it from other failures, and the
    // client is free again afterwards.
    const SiteAnswer a = Wait(answer);
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.cancelled);
    EXPECT_FALSE(client.busy());

    // A refused connection is nothing that came.
    const velorin::testing::RefusedPort closed;
    ASSERT_NE(closed.port(), 0);
    SiteAccess gone = AccessTo(site);
    gone.host = QStringLiteral("127.0.0.1:%1").arg(closed.port());
    SiteClient nowhere(gone);
    std::optional<QString> text;
    nowhere.GetSiteText(QStringLiteral("templates/pix.xml"), [&](const QString &t) { text = t; });
    // A failed connection reaches the caller as empty text. Wait also returns empty text on a
    // timeout, but then its own expectation has failed.
    EXPECT_TRUE(Wait(text).isEmpty());
}

// Each code of the upload script has its own text; any other names itself.
TEST(SiteUploadResult, EachCodeHasItsText)
{
    // Codes without an entry, positive or negative, share one sentence that carries the number, so
    // a new code needs its own text only if it should say more.
    const struct
    {
        int code;
        const char *text;
    } cases[] = {
        {0, "Velorin found your Live site."},
        {3, "PHP files not allowed."},
        {kUploadNoAnswer, "Sendora did not repond."},
        {200, "Callsign not found."},
        {1, "Sendora answered with the unknown code 1."},
        {-7, "Sendora answered with the unknown code -7."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SiteUploadResultText(c.code), QLatin1String(c.text)) << c.code;
}
