#include "main/core/widgets/sendemail.h"

#include "main/core/tests/tinysmtpserver.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TinySmtpServer;

namespace {

MailSettings localSettings(quint16 port)
{
    MailSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.ssl = false;
    s.from = QStringLiteral("k1abc@example.org");
    s.timeoutSeconds = 2;
    return s;
}

} // namespace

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
    QString recipient = QStringLiteral("dx.example.net");
    EXPECT_EQ(SendEmail(recipient, QStringLiteral("Spot"), QStringLiteral("K1ABC on 14025"),
                        QStringLiteral("   "), localSettings(server.port()), prompts),
              QStringLiteral("ok"));
    EXPECT_EQ(presets, QStringList{QStringLiteral("dx.example.net")});
    EXPECT_EQ(recipient, QStringLiteral("dx@example.net"));
    EXPECT_TRUE(server.data().contains("K1ABC on 14025"));
    EXPECT_FALSE(server.data().contains("filename="));
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST(SendEmail, CancelGivesEmptyResultAndMessage)
{
    QStringList messages;
    MailPrompts prompts;
    prompts.askRecipient = [](const QString &) { return std::optional<QString>(); };
    prompts.notFound = [&](const QString &m) { messages << m; };
    QString recipient;
    EXPECT_EQ(SendEmail(recipient, QStringLiteral("s"), QStringLiteral("b"), QString(),
                        localSettings(25), prompts),
              QString());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Email address not found.")});
    EXPECT_TRUE(recipient.isEmpty());
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST(SendEmail, SilentServerTimesOutWithADescription)
{
    TinySmtpServer server(TinySmtpServer::Mode::Silent);
    QString recipient = QStringLiteral("dx@example.net");
    const QString result = SendEmail(recipient, QStringLiteral("s"), QStringLiteral("b"), QString(),
                                     localSettings(server.port()));
    EXPECT_NE(result.toLower(), QStringLiteral("ok"));
    EXPECT_FALSE(result.isEmpty());
    EXPECT_FALSE(QApplication::overrideCursor());
}
