/*
 * Drives the website's small windows as an operator would: widgets are found by object name,
 * clicked or typed into, and the texts, results and signals that follow are compared. The
 * connection and note tests talk to a SitePeer, a web server inside the test that gives prepared
 * replies and keeps the requests it received. The audio description tests fill an AudioDescrFacts
 * first and open the dialog on it, while the recorder meter is fed through a reader whose answers
 * the test changes between ticks. Server replies and signal connections have to be in place before
 * the click or show() that uses them.
 */
#include "main/website/audiodescription.h"
#include "main/website/connectiontest.h"
#include "main/website/recordermeter.h"
#include "main/website/siteclient.h"
#include "main/website/stationnote.h"
#include "main/website/tests/sitetests.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/fakehooks.h"
#include "testsupport/refusedport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin::website;
using namespace velorin::website::sitetests;
using velorin::testing::AnswerOr;

namespace {

// The recorder as the test's meter reads it; unset, nothing records.
struct TestRecorderReader final : RecorderReader
{
    struct
    {
        std::function<RecorderReading()> read;
    } on;
    RecorderReading read() override { return AnswerOr(RecorderReading{}, on.read); }
};

// The account's call becomes the first part of the upload path, which is why the tests prepare
// replies for /w1aw/up_file.php.
SiteAccess WindowAccessTo(const QString &host)
{
    return W1awAccess(host, QStringLiteral("id"), 3000);
}

// The station's account as the operator leaves it between two tests.
struct TestSiteAccess final : SiteAccessSource
{
    // The access sits behind a shared pointer so that a test can keep a second handle to it, hand
    // this object over to a Form97 and still change the account the form will read.
    explicit TestSiteAccess(SiteAccess a) : access(std::make_shared<SiteAccess>(std::move(a))) {}
    SiteAccess siteAccess() const override { return *access; }
    std::shared_ptr<SiteAccess> access;
};

// Takes a copy of the client's access as it is now, so the form's source and the client do not
// follow each other's later changes.
std::unique_ptr<const SiteAccessSource> AccessOf(const SiteClient &client)
{
    return std::make_unique<TestSiteAccess>(client.access());
}

// Clicks one of the form's test buttons, waits for testEnded and returns the whole log. On a
// timeout the expectation fails, but the log is still returned, so the caller's own checks show
// how far the test got.
QString RunTest(Form97 &form, const char *button)
{
    bool ended = false;
    // Connected before the click, so an end that is signalled during the click itself is not
    // missed.
    const QMetaObject::Connection c =
        QObject::connect(&form, &Form97::testEnded, [&] { ended = true; });
    QTest::mouseClick(form.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, kWaitMs));
    // The lambda refers to the local `ended`; a connection left in place would write to a dead
    // variable on the form's next test.
    QObject::disconnect(c);
    return form.logText();
}

} // namespace

// The account test reports the script's code; no answer is 10, a missing
// station folder 100, each with the client's error.
TEST(ConnectionTest, AccountTexts)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    TempFolder local;
    SiteClient client(WindowAccessTo(site.webHost()));
    Form97 form(client, AccessOf(client), local.file(QStringLiteral("html")));
    const struct
    {
        Reply reply;
        const char *report;
    } cases[] = {
        {Reply{200, "0"}, "Velorin found your Live site."},
        {Reply{200, "2"}, "File too large."},
        {Reply{404, "<html>Not Found</html>"}, "User account not found."},
        {Reply{200, "late", -1, 0, true}, "Sendora did not repond."},
        {Reply{200, "<html><body>Maintenance</body></html>"},
         "The Live site's answer is no result code."},
    };
    // One form runs all the cases in turn, which is what shows that each run replaces the log
    // instead of adding to it.
    for (const auto &c : cases) {
        site.setReplies({{QStringLiteral("/w1aw/up_file.php"), {c.reply}}});
        const QString log = RunTest(form, "Button2");
        // Blank lines separate the log's paragraphs: the opening line, the report, the client's
        // error if there is one, and the elapsed time.
        const QStringList parts = log.split(QStringLiteral("\n\n"));
        // An assertion and not an expectation, because at(1) below must not run on a shorter list.
        ASSERT_GE(parts.size(), 3) << log.toStdString();
        // Only this test's lines: the earlier test's text is gone.
        EXPECT_EQ(parts.first(), QStringLiteral("Connecting to VelorinLive..."));
        EXPECT_EQ(parts.at(1), QLatin1String(c.report)) << log.toStdString();
        EXPECT_TRUE(parts.last().startsWith(QStringLiteral("Elapsed time: ")));
        EXPECT_TRUE(parts.last().endsWith(QStringLiteral(" sec")));
        // The result code "0" carries no error, which leaves 3 paragraphs; the other replies add
        // the error paragraph and make 4.
        EXPECT_EQ(parts.size(), c.reply.body == "0" ? 3 : 4) << log.toStdString();
    }
    // The test file went up into the templates folder.
    const QList<SitePeer::Post> posts = site.postsTo(QStringLiteral("/w1aw/up_file.php"));
    // first() needs a list that is not empty, so the test ends here if no upload arrived.
    ASSERT_FALSE(posts.isEmpty());
    EXPECT_EQ(posts.first().field(QStringLiteral("uploaded")).data, QByteArray("Test file\r\n"));
    EXPECT_EQ(posts.first().field(QStringLiteral("fol")).value, QStringLiteral("templates"));
}

// The operator corrects the station's call after a test that found no
// account: the next test asks the service for the corrected one.
TEST(ConnectionTest, EachTestTakesTheAccountAsItStandsThen)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    // Both accounts have a reply prepared, so the report tells which path the form asked for:
    // success under /w1aw/, not found under /k1abc/.
    site.setReplies({{QStringLiteral("/w1aw/up_file.php"), {Reply{200, "0"}}},
                     {QStringLiteral("/k1abc/up_file.php"), {Reply{404, "<html>No</html>"}}}});
    TempFolder local;
    SiteAccess typo = WindowAccessTo(site.webHost());
    typo.accountCall = typo.myCall = QStringLiteral("K1ABC");
    SiteClient client(typo);
    auto account = std::make_unique<TestSiteAccess>(typo);
    // The handle is taken before the source moves into the form; afterwards `account` is empty.
    const std::shared_ptr<SiteAccess> station = account->access;
    Form97 form(client, std::move(account), local.file(QStringLiteral("html")));
    EXPECT_EQ(RunTest(form, "Button2").split(QStringLiteral("\n\n")).value(1),
              QStringLiteral("User account not found."));
    *station = WindowAccessTo(site.webHost());
    // The client was built with the wrong call and is never given another, so success here means
    // that the form read its source again for this run.
    EXPECT_EQ(RunTest(form, "Button2").split(QStringLiteral("\n\n")).value(1),
              QStringLiteral("Velorin found your Live site."));
    // One post, from the second run; the first one went to /k1abc/.
    EXPECT_EQ(site.postsTo(QStringLiteral("/w1aw/up_file.php")).size(), 1);
}

TEST(ConnectionTest, SiteTimeAndFailure)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    site.setAnswers(
        {{QStringLiteral("/programs/CkOrlimbVer.php"), {QStringLiteral("Version: 4.1")}}});
    TempFolder local;
    SiteClient client(WindowAccessTo(site.webHost()));
    Form97 form(client, AccessOf(client), local.file(QStringLiteral("html")));
    const QString ok = RunTest(form, "Button4");
    EXPECT_TRUE(ok.startsWith(QStringLiteral("Connecting to VelorinLive...\nSuccess! Time = ")))
        << ok.toStdString();
    EXPECT_TRUE(ok.endsWith(QStringLiteral(" milliseconds.")));

    // Kept in scope until the end of the test, as both runs of the failing window need a port that
    // refuses the connection.
    const velorin::testing::RefusedPort closed;
    ASSERT_NE(closed.port(), 0);
    SiteClient nowhere(WindowAccessTo(QStringLiteral("127.0.0.1:%1").arg(closed.port())));
    Form97 failing(nowhere, AccessOf(nowhere), local.file(QStringLiteral("html")));
    const QString failed = RunTest(failing, "Button4");
    EXPECT_FALSE(failed.contains(QStringLiteral("Success!")));
    EXPECT_TRUE(failed.contains(QStringLiteral("No answer from VelorinLive")))
        << failed.toStdString();
    // A refused connection gives the account test the same report as a reply that comes too late.
    EXPECT_EQ(RunTest(failing, "Button2").split(QStringLiteral("\n\n")).value(1),
              QStringLiteral("Sendora did not repond."));
}

// A button reached from the keyboard takes Enter as it takes Space: Copy
// puts the log on the clipboard, Exit closes the window.
TEST(ConnectionTest, EnterPressesTheButtonTheFocusIsOn)
{
    SitePeer site;
    ASSERT_TRUE(site.up());
    TempFolder local;
    SiteClient client(WindowAccessTo(site.webHost()));
    Form97 form(client, AccessOf(client), local.file(QStringLiteral("html")));
    form.show();
    form.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the focus steps below depend
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The assertions inside return from the lambda and not from the test; a button that is missing
    // or gets no focus is reported, and the test goes on with its next line.
    const auto enterOn = [&form](const char *name) {
        auto *b = form.findChild<QPushButton *>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        b->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([b] { return b->hasFocus(); }, kWaitMs)) << name;
        QTest::keyClick(b, Qt::Key_Return);
    };
    // Emptied first, so that text left on the clipboard by something else cannot pass for the
    // copied log.
    QApplication::clipboard()->clear();
    enterOn("Button3");
    EXPECT_EQ(QApplication::clipboard()->text(), form.logText());
    enterOn("Button1");
    // The window is watched until it is hidden, since closing need not be finished when the key
    // click returns.
    EXPECT_TRUE(QTest::qWaitFor([&form] { return !form.isVisible(); }, kWaitMs));
}

TEST(StationNote, DialogAndField)
{
    // The counter is 30 minus the length and is not held at zero: 31 characters give -1.
    EXPECT_EQ(NoteCounterText(QString()), QStringLiteral("30 chars left"));
    EXPECT_EQ(NoteCounterText(QString(31, QLatin1Char('x'))), QStringLiteral("-1 chars left"));
    EXPECT_EQ(ActivityMapUrl(QStringLiteral("site.example")),
              QStringLiteral("https://site.example/vllactivity.php"));
    {
        Dialog28 dialog;
        dialog.show();
        auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("Text3"));
        // 35 keys are sent and the field keeps 30, so typing cannot take the counter below zero.
        QTest::keyClicks(text, QString(35, QLatin1Char('a')));
        EXPECT_EQ(text->text().size(), 30);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Label26"))->text(),
                  QStringLiteral("0 chars left"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button1")),
                          Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.note(), QString(30, QLatin1Char('a')));
    }
    {
        Dialog28 dialog;
        dialog.show();
        QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("Text3")),
                         QStringLiteral("QRV 20m"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button2")),
                          Qt::LeftButton);
        // The text was typed but the dialog was left by its other button, so the note stays empty.
        EXPECT_TRUE(dialog.note().isEmpty());
    }
    SitePeer site;
    ASSERT_TRUE(site.up());
    site.setAnswers({{QStringLiteral("/programs/orlimbupdate.php"), {QStringLiteral("OK")}}});
    SiteClient client(WindowAccessTo(site.webHost()));
    SendStationNote(client, QStringLiteral("QRV 20m & 40m"));
    // The reply comes in through the event loop, so the request has to finish before the server's
    // record is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client.busy(); }, kWaitMs));
    const QStringList sent = site.requestsTo(QStringLiteral("/programs/orlimbupdate.php"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(SitePeer::values(sent.first()).value("Field"), QStringLiteral("Note"));
    EXPECT_EQ(SitePeer::values(sent.first()).value("Data"), QStringLiteral("QRV 20m & 40m"));
    // Looks at the request as it was sent. A bare "&" would end the Data value after "QRV 20m ",
    // so it must travel as a percent escape, with the spaces as plus signs.
    EXPECT_TRUE(sent.first().contains(QStringLiteral("QRV+20m+%2")));
}

// "Logged by" comes from the newest contact of the logbook.
TEST(AudioDescription, LoggedByTheNewestContact)
{
    TempFolder dir;
    const QString logbook = dir.file(QStringLiteral("Logbook.db"));
    {
        // The database and query objects live in their own block because removeDatabase() below
        // needs every copy of the connection to be gone.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("descr"));
        db.setDatabaseName(logbook);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE MainLog (time_start TEXT, call TEXT, band TEXT, mode TEXT)")));
        ASSERT_TRUE(q.exec(
            QStringLiteral("INSERT INTO MainLog VALUES ('2010-03-04T10:00:00Z','OLD1','40M','CW'),"
                           "('2010-03-05T15:30:00Z','K1ABC','20M','USB')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("descr"));
    // The two descriptions take different halves of the facts: FillLastContact supplies the logged
    // contact, and the fields set by hand describe the present moment.
    AudioDescrFacts f;
    FillLastContact(f, logbook);
    f.focusCall = QStringLiteral("DL2XY");
    f.utcDate = QStringLiteral("5 Mar 2010");
    f.utcTime = QStringLiteral("1545");
    f.band = QStringLiteral("15M");
    f.mode = QStringLiteral("CW");
    f.accountCall = QStringLiteral("W1aw");
    // The flag puts date and time in front of band and mode. The logged date is written with two
    // digits, "05 Mar", while the present date appears just as it was given.
    EXPECT_EQ(LastContactDescription(f, true), QStringLiteral("05 Mar 2010 1530 20M USB"));
    EXPECT_EQ(NowDescription(f, true), QStringLiteral("5 Mar 2010 1545 15M CW"));
    EXPECT_EQ(NowDescription(f, false), QStringLiteral("15M CW"));

    vlAudioDescr dialog(f);
    // Optional, so that "no signal came" differs from "switched off"; an empty optional does not
    // equal false in the last check.
    std::optional<bool> saved;
    QObject::connect(&dialog, &vlAudioDescr::saveTimeDate, [&](bool on) { saved = on; });
    dialog.show();
    auto *call = dialog.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto *credit = dialog.findChild<QLineEdit *>(QStringLiteral("Text3"));
    EXPECT_EQ(call->text(), QStringLiteral("K1ABC"));
    EXPECT_EQ(text->text(), QStringLiteral("05 Mar 2010 1530 20M USB"));
    EXPECT_EQ(credit->text(), QStringLiteral("Logged by W1aw"));
    // Changing the option replaces all three boxes at once: the focus call, the present moment,
    // and "Heard by" in place of "Logged by".
    dialog.findChild<QRadioButton *>(QStringLiteral("Option2"))->click();
    EXPECT_EQ(call->text(), QStringLiteral("DL2XY"));
    EXPECT_EQ(text->text(), QStringLiteral("5 Mar 2010 1545 15M CW"));
    EXPECT_EQ(credit->text(), QStringLiteral("Heard by W1aw"));
    dialog.findChild<QCheckBox *>(QStringLiteral("Check1"))->click();
    EXPECT_EQ(text->text(), QStringLiteral("15M CW"));
    // Back to the logged contact; the call box must follow, as the result below is made from what
    // the boxes hold.
    dialog.findChild<QRadioButton *>(QStringLiteral("Option1"))->click();
    EXPECT_EQ(call->text(), QStringLiteral("K1ABC"));
    // The blanks around the text must be gone from the result, which joins call, text and credit
    // with bars.
    text->setText(QStringLiteral("  Big signal  "));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QStringLiteral("K1ABC|Big signal|Logged by W1aw"));
    EXPECT_EQ(saved, false);
}

TEST(AudioDescription, EmptyFieldsCancelAndBars)
{
    AudioDescrFacts f; // an empty logbook
    f.accountCall = QStringLiteral("W1AW");
    f.includeTimeDate = false;
    // Opens a fresh dialog, overwrites both boxes, presses the button and returns the result with
    // whether the window is still open. Both are read before the dialog is destroyed at the end of
    // the lambda.
    const auto run = [&](const QString &call, const QString &text, const char *button,
                         QStringList *refusals = nullptr) {
        auto dialog = std::make_unique<vlAudioDescr>(f);
        if (refusals)
            QObject::connect(dialog.get(), &vlAudioDescr::refused,
                             [refusals](const QString &t) { *refusals << t; });
        dialog->show();
        dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(call);
        dialog->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(text);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
        return std::make_pair(dialog->result(), dialog->isVisible());
    };
    {
        vlAudioDescr dialog(f);
        EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("Check1"))->isChecked());
        // With no band and no mode in the facts, what remains of the description is the one space
        // that joins them.
        EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("Text2"))->text(),
                  QStringLiteral(" "));
    }
    // An empty call, an empty text and the cancelling button all end in an empty result.
    EXPECT_EQ(run(QString(), QStringLiteral("text"), "Button2").first, QString());
    EXPECT_EQ(run(QStringLiteral("K1ABC"), QString(), "Button2").first, QString());
    EXPECT_EQ(run(QStringLiteral("K1ABC"), QStringLiteral("text"), "Button1").first, QString());
    // Three blanks are not an empty call: the entry is accepted, and trimming then leaves nothing
    // before the first bar.
    EXPECT_EQ(run(QStringLiteral("   "), QStringLiteral("text"), "Button2").first,
              QStringLiteral("|text|Logged by W1AW"));
    // A "|" would add a field: refused, the window stays.
    QStringList refusals;
    // The same list goes to both refused runs, so its count rises from 1 to 2 when the second bar,
    // this time in the text, is refused as well.
    const auto bar = run(QStringLiteral("K1|ABC"), QStringLiteral("text"), "Button2", &refusals);
    EXPECT_EQ(bar.first, QString());
    EXPECT_TRUE(bar.second);
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_TRUE(run(QStringLiteral("K1ABC"), QStringLiteral("a|b"), "Button2", &refusals).second);
    EXPECT_EQ(refusals.size(), 2);
}

// Every activation gives the call box the focus with the text from its
// second character selected: back from another window and after a message
// of its own, not only at opening.
TEST(AudioDescription, EveryActivationSelectsTheCallFromItsSecondCharacter)
{
    AudioDescrFacts f;
    f.accountCall = QStringLiteral("W1AW");
    f.focusCall = QStringLiteral("K1ABC");
    vlAudioDescr dialog(f);
    // A second top-level window, so that the dialog can really lose its activation and get it
    // back.
    QWidget other;
    dialog.show();
    other.show();
    auto *call = dialog.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("Text2"));
    ASSERT_TRUE(call && text);
    call->setText(QStringLiteral("K1ABC"));
    for (const char *road : {"back from another window", "after a message of its own"}) {
        SCOPED_TRACE(road);
        QApplication::setActiveWindow(&dialog);
        QCoreApplication::processEvents(); // the activation's own steps
        // The focus is moved away on purpose. If it is back in the call box at the end, the new
        // activation put it there.
        text->setFocus();
        QCoreApplication::processEvents();
        ASSERT_FALSE(call->hasFocus());
        if (QLatin1String(road).startsWith(QLatin1String("back"))) {
            QApplication::setActiveWindow(&other);
        } else {
            // The box has the dialog as its parent, which makes it a message of the dialog's own
            // and not a foreign window.
            QMessageBox box(&dialog);
            box.show();
            QApplication::setActiveWindow(&box);
            box.close();
        }
        QCoreApplication::processEvents(); // what the window system says of the other window
        QApplication::setActiveWindow(&dialog);
        QCoreApplication::processEvents();
        EXPECT_TRUE(call->hasFocus());
        // Position 1 is the second character: of "K1ABC" the selection covers "1ABC" and leaves
        // the "K".
        EXPECT_EQ(call->selectionStart(), 1);
        EXPECT_EQ(call->selectedText(), QStringLiteral("1ABC"));
    }
}

// A context menu opened over the call or the description and closed again is no
// entry into the box: the caret stays where the operator put it, and what he
// types next goes there instead of over the selected start of the text.
TEST(AudioDescription, AMenuOverABoxKeepsTheCaret)
{
    AudioDescrFacts f;
    f.accountCall = QStringLiteral("W1AW");
    f.lastCall = QStringLiteral("K1ABC");
    f.lastBand = QStringLiteral("20M");
    f.lastMode = QStringLiteral("USB");
    f.includeTimeDate = false;
    // Both boxes start with text, "K1ABC" in the call and "20M USB" in the description, so a lost
    // caret would show in either.
    for (const char *name : {"Text1", "Text2"}) {
        SCOPED_TRACE(name);
        vlAudioDescr dialog(f);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto *box = dialog.findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_TRUE(box);
        const QString before = box->text();
        // If closing the menu counted as an activation, "1ABC" would be selected and the typed "x"
        // would leave "Kx" instead of "K1ABCx".
        EXPECT_EQ(velorin::testing::TypedAcrossContextMenu(box, QString(), QStringLiteral("x")),
                  before + QLatin1Char('x'));
    }
}

// The "now" set takes the moment of the time and date switch; a logbook
// that cannot be read says where the loading stopped and leaves the window
// open.
TEST(AudioDescription, TheNowSetAtTheSwitchAndALoadThatFails)
{
    // Reads the test's own variable through a pointer, so the test can move the time on after the
    // dialog has taken ownership of the clock.
    struct MovingClock final : AudioDescrClock
    {
        AudioDescrMoment *moment;
        AudioDescrMoment now() const override { return *moment; }
    };
    AudioDescrMoment moment{QStringLiteral("5 Mar 2010"), QStringLiteral("1545"),
                            QStringLiteral("15M"), QStringLiteral("CW")};
    TempFolder dir;
    AudioDescrFacts f;
    // Assigns just the base part of the facts, which sets date, time, band and mode in one step
    // and leaves the other fields alone.
    static_cast<AudioDescrMoment &>(f) = moment;
    // The file does not exist. The failure is kept in the facts and comes out when the dialog is
    // shown.
    FillLastContact(f, dir.file(QStringLiteral("missing.db")));
    f.focusCall = QStringLiteral("DL2XY");
    auto clock = std::make_unique<MovingClock>();
    clock->moment = &moment;
    vlAudioDescr dialog(f, nullptr, std::move(clock));
    QStringList failures;
    // Connected before show(), because the failure is signalled while the window opens; the list
    // is compared right after, with no wait.
    QObject::connect(&dialog, &vlAudioDescr::loadFailed,
                     [&](const QString &text) { failures << text; });
    dialog.show();
    EXPECT_EQ(failures,
              QStringList{QStringLiteral("An error occurred while opening this window. Err=0")});
    EXPECT_TRUE(dialog.isVisible());
    // The message is a child of the dialog and is still open here, so show() returned without
    // waiting for an answer.
    auto *box = dialog.findChild<QMessageBox *>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), failures.value(0));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Velorin"));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->close();

    auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto *check = dialog.findChild<QCheckBox *>(QStringLiteral("Check1"));
    dialog.findChild<QRadioButton *>(QStringLiteral("Option3"))->click();
    EXPECT_EQ(text->text(), QStringLiteral("5 Mar 2010 1545 15M CW"));
    // The clock moves on while the window shows the old moment; the text has to change at the next
    // switch.
    moment = {QStringLiteral("6 Mar 2010"), QStringLiteral("0010"), QStringLiteral("40M"),
              QStringLiteral("USB")};
    check->click(); // off
    // Switching off takes a fresh reading too: band and mode are already the new "40M USB" and not
    // "15M CW".
    EXPECT_EQ(text->text(), QStringLiteral("40M USB"));
    check->click(); // on
    EXPECT_EQ(text->text(), QStringLiteral("6 Mar 2010 0010 40M USB"));
}

TEST(RecorderMeter, LevelsAndBuffer)
{
    // The percentage is level * 100 / 32768, rounded with halves going to the even number: 4096 is
    // 12.5 and gives 12, 12288 is 37.5 and gives 38. 164 is just over 0.5 and gives 1.
    const struct
    {
        int level, percent;
    } levels[] = {{16384, 50}, {32767, 100}, {164, 1},    {4096, 12},
                  {12288, 38}, {0, 0},       {32768, 100}};
    for (const auto &l : levels)
        EXPECT_EQ(LevelPercent(l.level), l.percent) << l.level;

    RecorderReading now{true, 16384, 4096, 12};
    auto reader = std::make_unique<TestRecorderReader>();
    // Captures `now` by reference, so each change below is what the next tick reads.
    reader->on.read = [&] { return now; };
    vlRecorder meter(std::move(reader));
    // The timer is checked but not waited for; tick() is called by hand, which keeps the test
    // independent of the clock.
    EXPECT_EQ(meter.Timer1()->interval(), 200);
    EXPECT_TRUE(meter.Timer1()->isActive());
    auto *left = meter.findChild<QProgressBar *>(QStringLiteral("akProgressBar1"));
    auto *right = meter.findChild<QProgressBar *>(QStringLiteral("akProgressBar2"));
    auto *buffer = meter.findChild<QProgressBar *>(QStringLiteral("akProgressBar3"));
    meter.tick();
    EXPECT_EQ(left->value(), 50);
    EXPECT_EQ(right->value(), 12);
    EXPECT_EQ(buffer->value(), 12);
    now.seconds = 30;
    meter.tick();
    EXPECT_EQ(buffer->value(), buffer->maximum());
    // Beyond 30 seconds the buffer bar stays full, so 45 still shows 30.
    now.seconds = 45;
    meter.tick();
    EXPECT_EQ(buffer->value(), 30);
    // The reading still holds levels and 45 seconds; the bars must drop to zero because of the
    // flag alone.
    now.recording = false;
    meter.tick();
    EXPECT_EQ(left->value(), 0);
    EXPECT_EQ(right->value(), 0);
    EXPECT_EQ(buffer->value(), 0);
    // A reader with no function set: a tick must get through without a recorder behind it.
    vlRecorder nothing(std::make_unique<TestRecorderReader>());
    nothing.tick();
}
