/*
 * Sends mail to a small local SMTP server, or cancels before one is needed, and checks the outcome
 * handed to the callback. SendEmail returns before the answer is there, so the tests must keep the
 * event loop running until it arrives. They also wait for the override cursor to go, which marks
 * the end of the transfer. Send wraps these waits for the tests that need only the final outcome.
 */
#include "main/core/widgets/sendemail.h"

#include "main/core/tests/tinysmtpserver.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TinySmtpServer;

namespace {

MailSettings localSettings(quint16 port)
{
    return velorin::testing::PlainMailSettings(port);
}

} // namespace

// Sends and waits for the answer as a test may: with the event loop running.
MailOutcome Send(const QString &recipient, const QString &body, const MailSettings &settings,
                 const MailPrompts &prompts = {})
{
    std::optional<MailOutcome> outcome;
    // Declared after the outcome and so destroyed before it: should the wait below run out, the
    // context is gone before the variable the callback writes to.
    QObject context;
    SendEmail(
        recipient, QStringLiteral("Spot"), body, QStringLiteral("   "), settings, &context,
        [&outcome](const MailOutcome &o) { outcome = o; }, prompts);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    // The cursor is given back once the transfer's thread has gone.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::overrideCursor(); }, 5000));
    // After a timeout this gives an empty outcome, so the caller's checks fail in the ordinary way
    // instead of reading an optional without a value.
    return outcome.value_or(MailOutcome{});
}

TEST(SendEmail, AsksForAMissingRecipientAndWritesItBack)
{
    TinySmtpServer server(TinySmtpServer::Mode::Accept);
    QStringList presets;
    MailPrompts prompts;
    prompts.askRecipient = [&](const QString &preset) {
        presets << preset;
        return std::optional<QString>(QStringLiteral("dx@example.net"));
    };
    prompts.notFound = [](const QString &) { ADD_FAILURE() << "no message expected"; };
    // The address has no "@", so the prompt is expected to come up with that text as its preset.
    // One entry in the presets shows that it asked just once.
    const MailOutcome o = Send(QStringLiteral("dx.example.net"), QStringLiteral("K1ABC on 14025"),
                               localSettings(server.port()), prompts);
    EXPECT_EQ(o.result, QStringLiteral("ok"));
    EXPECT_EQ(presets, QStringList{QStringLiteral("dx.example.net")});
    EXPECT_EQ(o.recipient, QStringLiteral("dx@example.net"));
    EXPECT_TRUE(server.data().contains("K1ABC on 14025"));
    // Send passes three spaces as the fourth argument; blanks must not lead to an attached file.
    EXPECT_FALSE(server.data().contains("filename="));
}

TEST(SendEmail, CancelGivesEmptyResultAndMessage)
{
    QStringList messages;
    MailPrompts prompts;
    prompts.askRecipient = [](const QString &) { return std::optional<QString>(); };
    prompts.notFound = [&](const QString &m) { messages << m; };
    // No server is started for this port: the cancelled prompt has to end the matter before a
    // connection is needed.
    const MailOutcome o = Send(QString(), QStringLiteral("b"), localSettings(25), prompts);
    EXPECT_EQ(o.result, QString());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Email address not found.")});
    EXPECT_TRUE(o.recipient.isEmpty());
}

// The window goes on while a silent server is waited for; the answer is a
// description, not "ok".
TEST(SendEmail, SilentServerTimesOutWithADescription)
{
    TinySmtpServer server(TinySmtpServer::Mode::Silent);
    std::optional<MailOutcome> outcome;
    QObject context;
    SendEmail(QStringLiteral("dx@example.net"), QStringLiteral("s"), QStringLiteral("b"), QString(),
              localSettings(server.port()), &context,
              [&outcome](const MailOutcome &o) { outcome = o; });
    EXPECT_FALSE(outcome.has_value()); // returned at once
    // An assertion, since the lines after it dereference the outcome.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
    EXPECT_NE(outcome->result.toLower(), QStringLiteral("ok"));
    EXPECT_FALSE(outcome->result.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::overrideCursor(); }, 5000));
}

// A window closed while its mail is out hears nothing of it.
TEST(SendEmail, NoAnswerToAContextThatHasGone)
{
    TinySmtpServer server(TinySmtpServer::Mode::Accept);
    bool called = false;
    {
        // The context dies at the end of this block, before the event loop has run again, so the
        // answer can only come after it has gone.
        QObject context;
        SendEmail(QStringLiteral("dx@example.net"), QStringLiteral("s"), QStringLiteral("b"),
                  QString(), localSettings(server.port()), &context,
                  [&called](const MailOutcome &) { called = true; });
    }
    // The flag means something only once the transfer is over, hence the wait for the cursor
    // first.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::overrideCursor(); }, 20000));
    EXPECT_FALSE(called);
}
