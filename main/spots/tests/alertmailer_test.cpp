#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/tests/filledalertqueues.h"
#include "main/core/tests/tinysmtpserver.h"
#include "main/core/tests/tracecapture.h"
#include "main/spots/rules/alertmailer.h"
#include "testmailerhooks.h"

using namespace velorin;
using namespace velorin::spots;
using velorin::spots::fakes::TestMailerHooks;
using velorin::testing::PlainMailSettings;
using velorin::testing::SetMail;
using velorin::testing::TinySmtpServer;

namespace {

class AlertMailerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g.StationSiteHost = QStringLiteral("service.example");
        g.MailTo = QStringLiteral("op@example.org");
        g.MailHost = QStringLiteral("127.0.0.1");
        hooks->on.postMessage = [this](const QString &to, const QString &body) {
            posted << to + QLatin1Char('|') + body;
        };
        hooks->on.mailFailed = [this](const QString &text) { told << text; };
    }

    std::unique_ptr<AlertMailer> makeMailer()
    {
        return std::make_unique<AlertMailer>(g, queues, std::move(hooks));
    }

    Globals g;
    AlertQueues queues;
    std::unique_ptr<TestMailerHooks> hooks = std::make_unique<TestMailerHooks>();
    QStringList posted;
    QStringList told;
};

} // namespace

TEST_F(AlertMailerTest, ServiceMailWithoutARecipientIsDroppedSilently)
{
    g.MailHost = QStringLiteral("SERVICE.example");
    const std::unique_ptr<AlertMailer> mailer = makeMailer();
    QSignalSpy mailed(mailer.get(), &AlertMailer::finished);
    SetMail(queues, QStringLiteral("QQ1ABC on 14025.00 at 1200 UTC\r\n"));
    mailer->send();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first(),
              QStringLiteral("https://service.example/programs/AlertMail.php?to=op%40example%2Eorg"
                             "&msg=QQ1ABC+on+14025%2E00+at+1200+UTC\r<P>|"));
    EXPECT_TRUE(queues.mail().isEmpty());

    // A recipient without "@" sends nothing and tells nothing; the queue
    // lets the text go, so the next pass does not try it again.
    g.MailTo = QStringLiteral("nobody");
    SetMail(queues, QStringLiteral("QQ2BB on 7010.00\r\n"));
    mailer->send();
    EXPECT_EQ(posted.size(), 1);
    EXPECT_TRUE(queues.mail().isEmpty());
    ASSERT_EQ(mailed.size(), 2);
    EXPECT_TRUE(told.isEmpty());
}

// On the SMTP road a recipient without "@" is still told and kept.
TEST_F(AlertMailerTest, SmtpMailWithoutARecipientIsToldAndKept)
{
    g.MailTo = QStringLiteral("nobody");
    const std::unique_ptr<AlertMailer> mailer = makeMailer();
    QSignalSpy mailed(mailer.get(), &AlertMailer::finished);
    SetMail(queues, QStringLiteral("QQ2BB on 7010.00\r\n"));
    mailer->send();
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(queues.mail(), QStringLiteral("QQ2BB on 7010.00\r\n"));
    ASSERT_EQ(mailed.size(), 1);
    EXPECT_FALSE(mailed.first().first().toBool());
    EXPECT_EQ(told,
              QStringList{QStringLiteral("Email not sent, please check your email settings.")});
}

// Rule passes ask for the mail now, several times in one turn: the
// queues' word starts one SMTP sending, which takes what waited.
TEST_F(AlertMailerTest, TheQueuesAskOnceAndOneSendingTakesWhatWaited)
{
    TinySmtpServer smtp(TinySmtpServer::Mode::Accept);
    hooks->on.settings = PlainMailSettings(smtp.port());
    const std::unique_ptr<AlertMailer> mailer = makeMailer();
    QSignalSpy mailed(mailer.get(), &AlertMailer::finished);
    queues.queueMail(QStringLiteral("QQ1ABC on 14025.00 at 1200 UTC\r\n"));
    queues.sendMailNow();
    queues.queueMail(QStringLiteral("QQ2BB on 7010.00\r\n"));
    queues.sendMailNow();
    EXPECT_FALSE(mailer->busy()) << "the writers' turn ends first";
    ASSERT_TRUE(mailed.wait(10000));
    EXPECT_TRUE(mailed.first().first().toBool());
    EXPECT_TRUE(queues.mail().isEmpty());
    EXPECT_TRUE(smtp.data().contains("QQ1ABC on 14025.00 at 1200 UTC\r\nQQ2BB on 7010.00"))
        << smtp.data().toStdString();
    EXPECT_TRUE(smtp.data().contains("Subject: DX: ")) << smtp.data().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(mailed.size(), 1);
}

// The program closes while a mail waits on a server that never answers:
// the sending ends at once instead of after the server's time-outs (an
// hour here, so only the ending can let the test finish), nothing is told
// and the queue keeps the mail.
TEST_F(AlertMailerTest, ClosingWithAMailInFlightReturnsAtOnce)
{
    TinySmtpServer smtp(TinySmtpServer::Mode::Silent);
    MailSettings patient = PlainMailSettings(smtp.port());
    patient.timeoutSeconds = 3600;
    hooks->on.settings = patient;
    std::unique_ptr<AlertMailer> mailer = makeMailer();
    QSignalSpy mailed(mailer.get(), &AlertMailer::finished);
    SetMail(queues, QStringLiteral("QQ1ABC on 14025.00 at 1200 UTC\r\n"));
    mailer->send();
    ASSERT_TRUE(mailer->busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return smtp.accepted(); }, 10000));
    mailer.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(mailed.size(), 0);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(queues.mail(), QStringLiteral("QQ1ABC on 14025.00 at 1200 UTC\r\n"));
}

// A rule pass queues more alert lines while an SMTP sending is in flight:
// they go out in a sending of their own once the first one has ended. An
// own spot's line put ahead of the queue meanwhile is not taken for part of
// what the first sending mailed: it goes with the next one.
TEST_F(AlertMailerTest, LinesQueuedDuringASendingGoOutAfterIt)
{
    struct Case
    {
        const char *writer;
        void (AlertQueues::*queue)(const QString &);
        const char *line;
    } const cases[] = {
        {"rule pass", &AlertQueues::queueMail, "QQ2BB on 7010.00\r\n"},
        {"own spot", &AlertQueues::queueMailFirst, "DX Spot QQ2BB on 7010.0 at 1201UTC\r\n"},
    };
    for (const Case &c : cases) {
        TinySmtpServer first(TinySmtpServer::Mode::Accept);
        TinySmtpServer second(TinySmtpServer::Mode::Accept);
        auto fresh = std::make_unique<TestMailerHooks>();
        TestMailerHooks *settings = fresh.get();
        settings->on.mailFailed = [this](const QString &text) { told << text; };
        settings->on.settings = PlainMailSettings(first.port());
        AlertMailer mailer(g, queues, std::move(fresh));
        QSignalSpy mailed(&mailer, &AlertMailer::finished);
        queues.queueMail(QStringLiteral("QQ1ABC on 14025.00 at 1200 UTC\r\n"));
        queues.sendMailNow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return mailer.busy(); }, 10000)) << c.writer;
        settings->on.settings = PlainMailSettings(second.port());
        (queues.*c.queue)(QString::fromLatin1(c.line));
        queues.sendMailNow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return mailed.size() == 2; }, 10000))
            << c.writer << ": sendings ended: " << mailed.size();
        EXPECT_TRUE(mailed.at(0).first().toBool()) << c.writer;
        EXPECT_TRUE(mailed.at(1).first().toBool()) << c.writer;
        EXPECT_TRUE(first.data().contains("QQ1ABC on 14025.00")) << first.data().toStdString();
        EXPECT_FALSE(first.data().contains("QQ2BB")) << first.data().toStdString();
        EXPECT_TRUE(second.data().contains(QByteArray(c.line).chopped(2)))
            << second.data().toStdString();
        EXPECT_FALSE(second.data().contains("QQ1ABC")) << second.data().toStdString();
        EXPECT_TRUE(queues.mail().isEmpty()) << c.writer;
        EXPECT_TRUE(told.isEmpty()) << c.writer;
    }
}

// A server that refuses the alert: the operator is told, the trace keeps the
// server's reason and the queue keeps the lines.
TEST_F(AlertMailerTest, ARefusedAlertIsToldAndItsReasonTraced)
{
    TinySmtpServer smtp(TinySmtpServer::Mode::RefuseRecipient);
    hooks->on.settings = PlainMailSettings(smtp.port());
    const std::unique_ptr<AlertMailer> mailer = makeMailer();
    QSignalSpy mailed(mailer.get(), &AlertMailer::finished);
    const velorin::testing::TraceCapture trace;
    SetMail(queues, QStringLiteral("QQ1ABC on 14025.00 at 1200 UTC\r\n"));
    mailer->send();
    ASSERT_TRUE(mailed.wait(10000));
    EXPECT_FALSE(mailed.first().first().toBool());
    EXPECT_EQ(told,
              QStringList{QStringLiteral("Email not sent, please check your email settings.")});
    EXPECT_EQ(queues.mail(), QStringLiteral("QQ1ABC on 14025.00 at 1200 UTC\r\n"));
    const QStringList lines = trace.linesStartingWith({QLatin1String("Mail error:")});
    ASSERT_EQ(lines.size(), 1) << trace.lines().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(lines.first().size(), QStringLiteral("Mail error:").size());
}

// The Station E-mail page keeps the "To" box as typed, blanks and line ends
// included; the alert goes to the address inside them, as the page's test
// mail does.
TEST_F(AlertMailerTest, TheRecipientTypedWithBlanksAroundItGetsTheMail)
{
    TestMailerHooks *settings = hooks.get();
    const std::unique_ptr<AlertMailer> mailer = makeMailer();
    QSignalSpy mailed(mailer.get(), &AlertMailer::finished);
    const QString typed[] = {QStringLiteral(" op@example.org"), QStringLiteral("op@example.org\n"),
                             QStringLiteral("\top@example.org \r\n")};
    for (const QString &to : typed) {
        SCOPED_TRACE(to.toStdString());
        TinySmtpServer smtp(TinySmtpServer::Mode::Accept);
        settings->on.settings = PlainMailSettings(smtp.port());
        g.MailTo = to;
        const qsizetype before = mailed.size();
        SetMail(queues, QStringLiteral("QQ1ABC on 14025.00 at 1200 UTC\r\n"));
        mailer->send();
        ASSERT_TRUE(QTest::qWaitFor([&] { return mailed.size() > before; }, 10000));
        EXPECT_TRUE(mailed.last().first().toBool());
        EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(smtp.transcript().contains("RCPT TO:<op@example.org>"))
            << smtp.transcript().toStdString();
        told.clear();
    }
}
