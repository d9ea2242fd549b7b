/*
 * Runs the uploads and downloads of PellumControl against a local server and checks both sides:
 * the requests that arrived and what the control reports by signal, callback or log file. A test
 * sets its routes first, then starts the transfer, and lets the event loop run until the answer is
 * in, since the transfers do not wait for it themselves. The server's request log grows over the
 * whole test, so counts include earlier requests to the same path.
 */
#include "calldata/lookup/pellumshared.h"
#include "calldata/lookup/uploads.h"
#include "webfixture.h"

#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace velorin::calldata;
using namespace velorin::calldata::testing;

namespace {

// An eQSL reply counts only if it contains this line; without it even a success text is reported
// as no reply.
const QString Marker = QStringLiteral("<!-- Reply form eQSL.cc ADIF Real-time Interface -->");

// The server logs a list of values for each parameter. Anything but exactly one value gives
// "<missing>", so a parameter that was left out or sent twice is not mistaken for an empty one.
QString RequestParam(const QJsonObject &request, const char *key)
{
    const QJsonArray values =
        request.value(QStringLiteral("params")).toObject().value(QLatin1String(key)).toArray();
    return values.size() == 1 ? values.first().toString() : QStringLiteral("<missing>");
}

// The first argument of each emission, in the order they came.
QStringList Messages(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toString();
    return out;
}

class TransferTest : public WebServiceTest
{
protected:
    // Turns the download with a callback into a plain call. `file` goes in as the wanted name and
    // comes back as the path the control reports.
    qint32 getLoTW(const QString &user, const QString &password, const QString &start,
                   QString &file, const QString &ownCall)
    {
        // Marks that no answer has come yet. It works because the control answers 0 or 1.
        qint32 result = -1;
        control->GetLoTWLater(user, password, start, file, ownCall,
                              [&](qint32 answer, const QString &saved) {
                                  result = answer;
                                  file = saved;
                              });
        EXPECT_TRUE(QTest::qWaitFor([&result] { return result != -1; }, 20000));
        return result;
    }

    QString uploadFiles(const QString &path, const QString &url)
    {
        return awaitAnswer<QString>([&](std::function<void(QString)> done) {
            control->UploadFilesLater(QVariantList{path}, url, {}, {}, {}, {}, std::move(done));
        });
    }

    QString siteText(void (PellumControl::*ask)(std::function<void(const QString &)>))
    {
        // The member pointer needs a raw pointer on its left, as unique_ptr has no ->* operator.
        return awaitAnswer<QString>(
            [&](std::function<void(QString)> done) { (control.get()->*ask)(std::move(done)); });
    }

    QString spotComments(const QString &call)
    {
        return awaitAnswer<QString>([&](std::function<void(QString)> done) {
            control->GetSpotCommentsLater(call, std::move(done));
        });
    }

    // Lets the test's event loop run until `count` eQSL messages are in.
    static bool messagesArrive(const QSignalSpy &spy, int count)
    {
        // At least, not exactly: a message too many then shows up in the comparison of the whole
        // list that follows.
        return QTest::qWaitFor([&] { return spy.size() >= count; }, 20000);
    }
};

TEST_F(TransferTest, EqslUploadArrivesWholeAndTheReplyIsReported)
{
    // Characters that have a meaning in a URL or a form body. Each has to reach the server
    // unchanged, and the length of 11 in the record below counts them before any encoding.
    const QString password = QStringLiteral("a&b;c#d%e f");
    control->SetEQSLParms(QStringLiteral("K1ZZZ"), password);
    // The first submission gets the first reply and the second one the other.
    server->route(QStringLiteral("/qslcard/importADIF.cfm"),
                  {Marker + QStringLiteral("\nResult: 1 out of 1 records added<BR>\n"),
                   Marker + QStringLiteral("\nError: Bad date\nWarning: Duplicate\n")});
    QSignalSpy status(control.get(), &PellumControl::eQSLStatus);
    EXPECT_EQ(control->SubmitEQSL(
                  QStringLiteral("G4/K1ABC"), QStringLiteral("2024061"), QStringLiteral("1230"),
                  QStringLiteral("SSB"), QStringLiteral("20M"), QStringLiteral("14.250"),
                  QStringLiteral("59"), QStringLiteral("57"), QStringLiteral("100% & thanks")),
              0);
    EXPECT_TRUE(status.isEmpty()); // nothing waited for
    ASSERT_TRUE(messagesArrive(status, 1));
    EXPECT_EQ(Messages(status), QStringList{QStringLiteral("OK: G4/K1ABC added to eQSL Inbox.")});
    const auto requests = server->requests(QStringLiteral("/qslcard/importADIF.cfm"));
    ASSERT_EQ(requests.size(), 1);
    // The number in each tag is the length of its value, such as 8 for "G4/K1ABC". The odd date of
    // seven digits passes through unchanged. Of the two reports, the one passed first, 59, is the
    // received one, and the 57 after it is the one sent.
    EXPECT_EQ(RequestParam(requests[0], "ADIFData"),
              QStringLiteral("Upload<ADIF_VER:4>1.00<LOG_PGM:7>Velorin<EQSL_USER:5>K1ZZZ"
                             "<EQSL_PSWD:11>a&b;c#d%e f<EOH><CALL:8>G4/K1ABC<QSO_DATE:7>2024061"
                             "<TIME_ON:4>1230<MODE:3>SSB<BAND:3>20M<FREQ:6>14.250<RST_SENT:2>57"
                             "<RST_RECEIVED:2>59<QSL_COMMENT:13>100% & thanks<eor>"));

    // Emptied so that the wait below counts only the messages of the second submission.
    status.clear();
    control->SubmitEQSL(QStringLiteral("K1ABC"), QStringLiteral("20240610"), QStringLiteral("1230"),
                        QStringLiteral("CW"), QStringLiteral("40m"), {}, {}, {}, {});
    ASSERT_TRUE(messagesArrive(status, 2));
    // One reply can bring several messages, one for each error or warning line, and these keep
    // their line break.
    EXPECT_EQ(Messages(status), (QStringList{QStringLiteral("Error: Bad date\n"),
                                             QStringLiteral("Warning: Duplicate\n")}));
}

TEST_F(TransferTest, EqslChecksComeBeforeAnyRequest)
{
    struct Case
    {
        const char *call, *user, *password, *band, *message;
    };
    // Each row spoils one value and leaves the rest valid, so the message names the check that
    // stopped it. The band is repeated in the message, even when it is empty.
    const Case cases[] = {
        {"", "U", "P", "20m", "Call not found, data not transferred"},
        {"K1A", "U", "", "20m", "Password not found, data not transferred"},
        {"K1A", "", "P", "20m", "User not found, data not transferred"},
        {"K1A", "U", "P", "23cm", "Unsupported band found (23cm), data not transferred"},
        {"K1A", "U", "P", "", "Unsupported band found (), data not transferred"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        control->SetEQSLParms(QLatin1String(c.user), QLatin1String(c.password));
        QSignalSpy status(control.get(), &PellumControl::eQSLStatus);
        control->SubmitEQSL(QLatin1String(c.call), QStringLiteral("20240101"),
                            QStringLiteral("0000"), QStringLiteral("CW"), QLatin1String(c.band), {},
                            {}, {}, {});
        // Compared without running the event loop: these refusals are signalled before SubmitEQSL
        // returns, unlike the outcome of a real upload.
        EXPECT_EQ(Messages(status), QStringList{QLatin1String(c.message)});
    }
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(TransferTest, EqslReplyWithoutTheMarkerOrNoServer)
{
    control->SetEQSLParms(QStringLiteral("U"), QStringLiteral("P"));
    // Contains the very text that means success, but not the marker.
    server->route(QStringLiteral("/qslcard/importADIF.cfm"),
                  {QStringLiteral("<html>1 out of 1 records added</html>")});
    QSignalSpy status(control.get(), &PellumControl::eQSLStatus);
    const auto submit = [&] {
        control->SubmitEQSL(QStringLiteral("K1A"), QStringLiteral("20240101"),
                            QStringLiteral("0000"), QStringLiteral("CW"), QStringLiteral("20m"), {},
                            {}, {}, {});
    };
    submit();
    ASSERT_TRUE(messagesArrive(status, 1));
    EXPECT_EQ(Messages(status), QStringList{QStringLiteral("eQSL error, no reply received")});
    // Takes the present hosts and changes only one, so the other services still point to the test
    // server. Nothing is expected to listen on port 1, so the connection is refused at once.
    ServiceHosts hosts = pellumShared().Hosts;
    hosts.eqsl = QStringLiteral("http://127.0.0.1:1");
    PellumControl::setServiceHosts(hosts);
    status.clear();
    submit();
    ASSERT_TRUE(messagesArrive(status, 1));
    EXPECT_EQ(Messages(status),
              QStringList{QStringLiteral("Internet connection problem, no data sent")});
}

// A server that never answers: the upload gives up after its time-out with
// the connection message, asked once more as an empty answer is, and the
// window's event loop ran all along.
TEST_F(TransferTest, EqslServerThatNeverAnswersTimesOut)
{
    // Short enough for both attempts to run out within the 20000 ms that messagesArrive waits.
    PellumControl::setWebTimeouts(1000, 1000);
    control->SetEQSLParms(QStringLiteral("U"), QStringLiteral("P"));
    server->hang(QStringLiteral("/qslcard/importADIF.cfm"));
    QSignalSpy status(control.get(), &PellumControl::eQSLStatus);
    bool timerRan = false;
    // Fires as soon as an event loop runs. It is still false right after SubmitEQSL, which proves
    // that the call did not run a loop of its own while it waited.
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    control->SubmitEQSL(QStringLiteral("K1A"), QStringLiteral("20240101"), QStringLiteral("0000"),
                        QStringLiteral("CW"), QStringLiteral("20m"), {}, {}, {}, {});
    EXPECT_FALSE(timerRan);
    ASSERT_TRUE(messagesArrive(status, 1));
    EXPECT_EQ(Messages(status),
              QStringList{QStringLiteral("Internet connection problem, no data sent")});
    // The first attempt and one repeat.
    EXPECT_EQ(server->requests(QStringLiteral("/qslcard/importADIF.cfm")).size(), 2);
}

// A control closed while its upload is out: nothing comes back to it.
TEST_F(TransferTest, EqslAnswerAfterTheControlWentIsDropped)
{
    control->SetEQSLParms(QStringLiteral("U"), QStringLiteral("P"));
    server->hang(QStringLiteral("/qslcard/importADIF.cfm"));
    control->SubmitEQSL(QStringLiteral("K1A"), QStringLiteral("20240101"), QStringLiteral("0000"),
                        QStringLiteral("CW"), QStringLiteral("20m"), {}, {}, {}, {});
    // Waits until the server has the request, so the control is destroyed with the upload really
    // under way and not before it began.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !server->requests(QStringLiteral("/qslcard/importADIF.cfm")).isEmpty(); },
        20000));
    // Destroying the control has to break the connection, which the server notes in its log.
    control.reset();
    EXPECT_TRUE(server->waitForClosed(QStringLiteral("/qslcard/importADIF.cfm")));
    // Lets the event loop deliver whatever is still queued. A callback into the destroyed control
    // would show up here.
    QTest::qWait(50);
}

// Neither call gets as far as a request: the first lacks the call, and the second gets past that
// check but finds no password, since the test sets none. The messages are there without any
// waiting.
TEST_F(TransferTest, ClubLogSendsNothing)
{
    QSignalSpy status(control.get(), &PellumControl::eQSLStatus);
    control->SubmitClubLog({}, {}, {}, {}, {}, {}, {}, {}, {});
    control->SubmitClubLog(QStringLiteral("K1A"), QStringLiteral("20240101"),
                           QStringLiteral("0000"), QStringLiteral("CW"), QStringLiteral("20m"), {},
                           {}, {}, {});
    EXPECT_EQ(
        Messages(status),
        (QStringList{QStringLiteral("Call not found, data not transferred to Club Log"),
                     QStringLiteral("Password not found, data not transferred to Club Log")}));
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(TransferTest, LoTWReportIsDownloadedIntoTheAdifFolder)
{
    tmp.makeFolder(QStringLiteral("Quorvane/Velorin/adif"));
    // The program id and the end-of-header tag make this an ADIF report. An HTML page in its place
    // is refused in a later test.
    const QString report = QStringLiteral(
        "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<eoh>\n<CALL:5>K1ABC<eor>\n");
    server->route(QStringLiteral("/lotwuser/lotwreport.adi"), {report});
    control->SetWebConnectionStatus(true);
    const QString password = QStringLiteral("s3cr&t #1");
    // Only the file name is used. The "../" is dropped, and the report lands inside the adif
    // folder, not beside it.
    QString file = QStringLiteral("../lotw.adi");
    QSignalSpy progress(control.get(), &PellumControl::LoTWDownloadStatus);
    // The spaces around the user name are cut and it is sent in lower case, as the login check
    // below shows. The password goes out exactly as it is.
    EXPECT_EQ(
        getLoTW(QStringLiteral(" K1ZZZ "), password, QStringLiteral("2024-01-01"), file, QString()),
        0);
    EXPECT_EQ(file, velorinFolder() + QStringLiteral("/adif/lotw.adi"));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), report);
    // Two progress signals for one download; the second carries the HTTP status.
    ASSERT_EQ(progress.size(), 2);
    EXPECT_EQ(progress[1].at(0).toInt(), 200);
    const auto requests = server->requests(QStringLiteral("/lotwuser/lotwreport.adi"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(RequestParam(requests[0], "login"), QStringLiteral("k1zzz"));
    EXPECT_EQ(RequestParam(requests[0], "password"), password);
    EXPECT_EQ(RequestParam(requests[0], "qso_qslsince"), QStringLiteral("2024-01-01"));
    // With an empty own call the parameter is left out altogether and not sent without a value.
    EXPECT_EQ(RequestParam(requests[0], "qso_owncall"), QStringLiteral("<missing>"));
    // Both logs show asterisks for the password. The check looks for its first four characters
    // because they read the same plain or percent-encoded, so a leak in either form would be seen.
    for (const char *name : {"ImportError.txt", "LoTW_DL_Session.txt"}) {
        const QString log = readLog(QLatin1String(name));
        EXPECT_TRUE(log.contains(QStringLiteral("********"))) << name;
        EXPECT_FALSE(log.contains(QStringLiteral("s3cr"))) << name;
    }
}

// A data folder that is a link to another disk: the adif folder beside it is
// the one beside the folder it links to, and the report is saved where the
// folder was found.
TEST_F(TransferTest, LoTWReportGoesIntoTheAdifFolderBesideALinkedDataFolder)
{
    tmp.makeFolder(QStringLiteral("disk"));
    // Moves the real folder away and puts a link in its place. The path the control uses stays the
    // same, but the folder next to its target is now a different one.
    ASSERT_TRUE(QDir().rename(velorinFolder(), tmp.file(QStringLiteral("disk/Velorin"))));
    ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("disk/Velorin")), velorinFolder()));
    const QString beside = tmp.makeFolder(QStringLiteral("disk/adif"));
    const QString report = QStringLiteral("<PROGRAMID:4>LoTW\n<eoh>\n<CALL:5>K1ABC<eor>\n");
    server->route(QStringLiteral("/lotwuser/lotwreport.adi"), {report});
    control->SetWebConnectionStatus(true);
    QString file = QStringLiteral("lotw.adi");
    EXPECT_EQ(getLoTW(QStringLiteral("u"), QStringLiteral("p"), {}, file, {}), 0)
        << qPrintable(readLog(QStringLiteral("ImportError.txt")));
    // The answered path may lead through the link, so it is resolved before it is compared with
    // the real place.
    EXPECT_EQ(QFileInfo(file).canonicalFilePath(), beside + QStringLiteral("/lotw.adi"));
    QFile saved(beside + QStringLiteral("/lotw.adi"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), report);
}

TEST_F(TransferTest, LoTWFailuresAnswerOneAndLeaveNoFile)
{
    // Three failures follow, each later in the process than the one before: no connection, no
    // folder, and a reply that is not a report. Each sends one status signal, hence the count of 3
    // at the end.
    QSignalSpy status(control.get(), &PellumControl::WebStatus);
    QString file = QStringLiteral("lotw.adi");
    // Offline: nothing downloaded, so no success either.
    EXPECT_EQ(getLoTW(QStringLiteral("u"), QStringLiteral("p"), {}, file, {}), 1);
    EXPECT_TRUE(readLog(QStringLiteral("ImportError.txt"))
                    .contains(QStringLiteral("Web connection not available.")));
    control->SetWebConnectionStatus(true);
    // Online now, but no adif folder has been made yet.
    EXPECT_EQ(getLoTW(QStringLiteral("u"), QStringLiteral("p"), {}, file, {}), 1);
    EXPECT_TRUE(readLog(QStringLiteral("ImportError.txt"))
                    .contains(QStringLiteral("Velorin can't find ADIF folder.")));

    tmp.makeFolder(QStringLiteral("Quorvane/adif")); // beside the data folder
    // The server answers a wrong login with status 200 and an HTML page, so the failure can be
    // told only from the content.
    server->route(QStringLiteral("/lotwuser/lotwreport.adi"),
                  {QStringLiteral("<html><body>Username/password incorrect</body></html>")});
    EXPECT_EQ(getLoTW(QStringLiteral("u"), QStringLiteral("p"), {}, file, QStringLiteral("K1ZZZ")),
              1);
    EXPECT_EQ(RequestParam(server->requests().last(), "qso_owncall"), QStringLiteral("K1ZZZ"));
    // The refused reply must not stay behind as a file that looks like a report.
    EXPECT_TRUE(QDir(tmp.file(QStringLiteral("Quorvane/adif"))).isEmpty());
    EXPECT_TRUE(readLog(QStringLiteral("ImportError.txt"))
                    .contains(QStringLiteral("File not received from the ARRL.")));
    ASSERT_EQ(status.size(), 3);
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Connection error."));
}

// A refusal that echoes the password across the quoted length shows no part of it.
TEST_F(TransferTest, LoTWRefusalQuotedInTheLogShowsNoPartOfThePassword)
{
    tmp.makeFolder(QStringLiteral("Quorvane/Velorin/adif"));
    const QString password = QStringLiteral("s3fgusqcbds1ga8827uhp");
    // The first 10 of the 21 characters.
    const QString half = password.left(password.size() / 2);
    // Padded to 190 characters, so the password starts there and position 200 falls right after
    // its first half. If the log cut the quote first and hid the password afterwards, the half
    // would no longer match the whole and would stay readable.
    const QString reply =
        QStringLiteral("<html><body>").leftJustified(200 - half.size(), QLatin1Char('x')) +
        password + QStringLiteral(" is wrong</body></html>");
    // Makes sure the cut really falls inside the password; otherwise the check at the end would
    // prove nothing.
    ASSERT_TRUE(reply.left(200).endsWith(half));
    server->route(QStringLiteral("/lotwuser/lotwreport.adi"), {reply});
    control->SetWebConnectionStatus(true);
    QString file = QStringLiteral("lotw.adi");
    EXPECT_EQ(getLoTW(QStringLiteral("u"), password, {}, file, {}), 1);
    const QString log = readLog(QStringLiteral("ImportError.txt"));
    EXPECT_TRUE(log.contains(QStringLiteral("The reply is not an ADIF report: ")));
    EXPECT_FALSE(log.contains(half));
}

TEST_F(TransferTest, CancelledLoTWDownloadFails)
{
    tmp.makeFolder(QStringLiteral("Quorvane/Velorin/adif"));
    server->hang(QStringLiteral("/lotwuser/lotwreport.adi"));
    control->SetWebConnectionStatus(true);
    QTimer watch;
    // Polls while getLoTW runs the event loop, because the cancel must come after the request has
    // reached the server.
    QObject::connect(&watch, &QTimer::timeout, control.get(), [&] {
        if (!server->requests(QStringLiteral("/lotwuser/lotwreport.adi")).isEmpty()) {
            // Stopped first, so the cancel is sent only once.
            watch.stop();
            EXPECT_EQ(control->CancelLoTWImport(), 1);
        }
    });
    watch.start(20);
    QString file = QStringLiteral("lotw.adi");
    // A cancelled download answers like a failed one, through the same callback, so the caller is
    // not left waiting.
    EXPECT_EQ(getLoTW(QStringLiteral("u"), QStringLiteral("p"), {}, file, {}), 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QDir(velorinFolder() + QStringLiteral("/adif")).isEmpty());
    EXPECT_TRUE(readLog(QStringLiteral("ImportError.txt"))
                    .contains(QStringLiteral("File not received from the ARRL.")));
    // Cancelling has to close the connection too, not just stop listening for the answer.
    EXPECT_TRUE(server->waitForClosed(QStringLiteral("/lotwuser/lotwreport.adi")));
}

TEST_F(TransferTest, UploadFilesPostsTheMultipartBody)
{
    // The length is given because the data has a zero byte in it, where a plain C string would
    // end.
    tmp.writeFile(QStringLiteral("clip.mp3"), QByteArray("ID3\x00\x01", 5));
    server->route(QStringLiteral("/upload.php"), {QStringLiteral("stored")});
    const QString answer = uploadFiles(tmp.file(QStringLiteral("clip.mp3")),
                                       server->base() + QStringLiteral("/upload.php"));
    EXPECT_EQ(answer, QStringLiteral("stored"));
    const auto posts = server->requests(QStringLiteral("/upload.php"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    // The whole body byte by byte: the boundary after two dashes, the headers, an empty line, the
    // five bytes of the file, and the boundary again with two dashes on both sides to close it.
    // Only the file name is sent, without its folder.
    EXPECT_EQ(posts[0].value(QStringLiteral("body")).toString(),
              QString::fromLatin1(QByteArray("--Xu02=$\r\ncontent-disposition: form-data; "
                                             "name=\"upfile\"; filename=\"clip.mp3\"\r\n"
                                             "Content-type: application/octet-stream\r\n\r\n") +
                                  QByteArray("ID3\x00\x01", 5) + "\r\n--Xu02=$--\r\n"));
    // Failures come back through the same text as the server's reply, so here the test can only
    // ask that it is not empty.
    EXPECT_FALSE(
        uploadFiles(tmp.file(QStringLiteral("clip.mp3")), QStringLiteral("http://127.0.0.1:1/x"))
            .isEmpty());
    // A file that cannot be read is told at once, and nothing is sent.
    EXPECT_FALSE(uploadFiles(tmp.file(QStringLiteral("none.mp3")),
                             server->base() + QStringLiteral("/upload.php"))
                     .isEmpty());
    // Still the one upload from the start: neither failure above reached this server.
    EXPECT_EQ(server->requests(QStringLiteral("/upload.php")).size(), 1);
    // An error answer of the server is its description.
    server->route(QStringLiteral("/upload.php"), {QStringLiteral("denied")}, 500);
    EXPECT_EQ(uploadFiles(tmp.file(QStringLiteral("clip.mp3")),
                          server->base() + QStringLiteral("/upload.php")),
              QStringLiteral("HTTP status 500"));
    // Reading a missing file gives an empty text and must not create it.
    EXPECT_TRUE(control->getFile(tmp.file(QStringLiteral("none.txt"))).isEmpty());
    EXPECT_FALSE(QFile::exists(tmp.file(QStringLiteral("none.txt"))));
}

TEST_F(TransferTest, StationSiteTexts)
{
    server->route(QStringLiteral("/orlimb/orlimbbiodxspot.php"),
                  {QString(), QStringLiteral("Loud on 20m")});
    // A character beyond the 16-bit plane goes as its four bytes.
    const QString call = QString::fromUtf8("K1ABC/P é&\xF0\x9F\x93\xBB");
    // The first body is empty, so the control asks again, and the second one brings the text. That
    // makes the two requests counted below.
    EXPECT_EQ(spotComments(call), QStringLiteral("Loud on 20m"));
    const auto spots = server->requests(QStringLiteral("/orlimb/orlimbbiodxspot.php"));
    ASSERT_EQ(spots.size(), 2);
    // A space goes as a plus sign, the slash as %2F, and other characters as their UTF-8 bytes, so
    // é becomes %C3%A9. The & has to be encoded, or it would start a new parameter.
    EXPECT_EQ(spots[1].value(QStringLiteral("query")).toString(),
              QStringLiteral("call=K1ABC%2FP+%C3%A9%26%F0%9F%93%BB"));
    EXPECT_EQ(RequestParam(spots[1], "call"), call);
    // A line break goes as the site's paragraph mark.
    EXPECT_EQ(spotComments(QStringLiteral("K1ABC\nQSL")), QStringLiteral("Loud on 20m"));
    EXPECT_EQ(server->requests(QStringLiteral("/orlimb/orlimbbiodxspot.php"))
                  .last()
                  .value(QStringLiteral("query"))
                  .toString(),
              QStringLiteral("call=K1ABC%3CP%3EQSL"));

    server->route(QStringLiteral("/programs/GetDXNewsForVL.php"), {QStringLiteral("NOT FOUND: x")});
    // A reply that begins with "NOT FOUND" is replaced by a text for the user.
    EXPECT_EQ(siteText(&PellumControl::GetDXNewsLater), QStringLiteral("No news found at Sendora"));
    // Without waiting: an empty first answer is asked again.
    server->route(QStringLiteral("/programs/GetDXNewsForVL.php"),
                  {QString(), QString(), QStringLiteral("QQ1AA is QRV")});
    // The path has been asked once already, so the check at the end counts from here. It expects
    // two more: an empty answer and the repeat that brings the text.
    const qsizetype asked = server->requests(QStringLiteral("/programs/GetDXNewsForVL.php")).size();
    QString news;
    control->GetDXNewsLater([&news](const QString &text) { news = text; });
    EXPECT_TRUE(news.isEmpty()); // nothing waited for
    EXPECT_TRUE(QTest::qWaitFor([&news] { return !news.isEmpty(); }, 10000));
    EXPECT_EQ(news, QStringLiteral("QQ1AA is QRV"));
    EXPECT_EQ(server->requests(QStringLiteral("/programs/GetDXNewsForVL.php")).size(), asked + 2);
    server->route(QStringLiteral("/programs/GetSun1.php"), {QString()});
    // Unlike the news and the spot comments, an empty answer is not asked for again here: one
    // request and then the fixed text.
    EXPECT_EQ(siteText(&PellumControl::GetSunDataLater), QStringLiteral("Connection Timed Out"));
    EXPECT_EQ(server->requests(QStringLiteral("/programs/GetSun1.php")).size(), 1);
    // The space and the & must come through as part of one value.
    control->SetMyCall(QStringLiteral("K1 ZZ&"));
    server->route(QStringLiteral("/programs/GetLast10AudioClips.php"), {QStringLiteral("a.mp3")});
    EXPECT_EQ(siteText(&PellumControl::GetLast4AudioClipsLater), QStringLiteral("a.mp3"));
    EXPECT_EQ(
        RequestParam(server->requests(QStringLiteral("/programs/GetLast10AudioClips.php")).last(),
                     "call"),
        QStringLiteral("K1 ZZ&"));
}

// With status 500 the page itself must not reach the user as if it were news or comments. Each
// service falls back to the text it also has for an empty answer.
TEST_F(TransferTest, StationSiteErrorPageCountsAsNoAnswer)
{
    using Ask = void (PellumControl::*)(std::function<void(const QString &)>);
    // Fixes the call sign, so that this request takes the same arguments as the three member
    // functions in the table.
    const auto spotComments = [](PellumControl *c, std::function<void(const QString &)> done) {
        c->GetSpotCommentsLater(QStringLiteral("K1ABC"), std::move(done));
    };
    struct Case
    {
        const char *path;
        std::function<void(PellumControl *, std::function<void(const QString &)>)> ask;
        const char *answer;
        // 2 where an empty answer is asked once more, 1 where it is not.
        int requests;
    };
    // Wraps a member function so that it can be stored in Case::ask. The pointer is captured by
    // value because the returned function is used after this one has ended.
    const auto member = [](Ask ask) {
        return [ask](PellumControl *c, std::function<void(const QString &)> done) {
            (c->*ask)(std::move(done));
        };
    };
    const Case cases[] = {
        {"/orlimb/orlimbbiodxspot.php", spotComments, "No spot comments found", 2},
        {"/programs/GetDXNewsForVL.php", member(&PellumControl::GetDXNewsLater), "No DX News found",
         2},
        {"/programs/GetSun1.php", member(&PellumControl::GetSunDataLater), "Connection Timed Out",
         1},
        {"/programs/GetLast10AudioClips.php", member(&PellumControl::GetLast4AudioClipsLater), "",
         1},
    };
    for (const Case &c : cases) {
        const QString path = QLatin1String(c.path);
        server->route(path, {QStringLiteral("<html>Internal Server Error</html>")}, 500);
        const QString text = awaitAnswer<QString>(
            [&](std::function<void(QString)> done) { c.ask(control.get(), std::move(done)); });
        EXPECT_EQ(text, QLatin1String(c.answer)) << c.path;
        // No path appears twice in the table, so each count starts from zero.
        EXPECT_EQ(server->requests(path).size(), c.requests) << c.path;
    }
}

TEST_F(TransferTest, LoTWUsersAreMatchedByTheWholeCall)
{
    // The control goes first, so that it has no hold on the database while the row is added, and
    // the new one below reads the table with the row in it.
    control.reset();
    {
        // The block ends the life of the database object and its query before the connection is
        // removed. Qt warns that a connection is still in use if a copy is left.
        QSqlDatabase users =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("users"));
        users.setDatabaseName(velorinFolder() + QStringLiteral("/Databases/LoTWUsers.db"));
        ASSERT_TRUE(users.open());
        QSqlQuery(users).exec(QStringLiteral("INSERT INTO LoTW VALUES ('K1ABC')"));
        users.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("users"));
    control = makeControl();
    // The look-up takes the call as it stands: a suffix is not cut off and lower case is not
    // raised, so only the exact text answers "Y".
    EXPECT_EQ(control->GetIsLoTW(QStringLiteral("K1ABC")), QStringLiteral("Y"));
    EXPECT_EQ(control->GetIsLoTW(QStringLiteral("K1ABC/P")), QStringLiteral("N"));
    EXPECT_EQ(control->GetIsLoTW(QStringLiteral("k1abc")), QStringLiteral("N"));
}

} // namespace
