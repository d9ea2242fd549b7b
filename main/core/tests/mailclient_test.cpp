/*
 * Sends mail through MailClient to small SMTP servers run by the tests, then compares the returned
 * text with what the server recorded. The text "ok" is the one success; anything else describes
 * why the sending failed. Further tests cover how MailSettingsFromStore reads the stored settings,
 * and how a MailAbort ends a sending from another thread. That last case and the settings test
 * depend on order: the server must have accepted before the abort, and the global store must be
 * exchanged before settings are read or saved.
 */
#include "main/core/mailclient.h"

#include "main/core/globals.h"
#include "main/core/settingsstore.h"

#include "main/core/tests/tinysmtpserver.h"
#include "main/core/tests/tlssmtpserver.h"
#include "testsupport/tempfolder.h"

#include <gtest/gtest.h>

using namespace velorin;

namespace {

using velorin::testing::TinySmtpServer;

// Without a login, since the tiny server offers no TLS.
MailSettings settingsFor(quint16 port)
{
    return velorin::testing::PlainMailSettings(port);
}

// Adds a login to the plain settings and leaves the SSL choice as it was, so whether the password
// may go out depends on what the server offers.
MailSettings loginFor(quint16 port)
{
    MailSettings s = settingsFor(port);
    s.userName = QStringLiteral("op");
    s.password = QStringLiteral("s3cret");
    s.timeoutSeconds = 10;
    return s;
}

} // namespace

TEST(MailClient, MessageArrivesWithSubjectBodyAndAttachment)
{
    velorin::testing::TempFolder folder;
    folder.writeFile(QStringLiteral("contacts.adi"), "<CALL:5>DL1XX<EOR>");
    TinySmtpServer server(TinySmtpServer::Mode::Accept);
    MailMessage m;
    m.to = QStringLiteral("dx@example.net");
    m.subject = QStringLiteral("Contacts\r\nBcc: someone@evil"); // no header injection
    m.body = QStringLiteral("Your contacts are attached.");
    // The blanks in front of the path must be trimmed, or the file would not be found.
    m.attachment = QStringLiteral("  ") + folder.file(QStringLiteral("contacts.adi"));
    EXPECT_EQ(MailClient(settingsFor(server.port())).send(m), QStringLiteral("ok"));

    const QByteArray transcript = server.transcript();
    EXPECT_TRUE(transcript.contains("MAIL FROM:<k1abc@example.org>")) << transcript.toStdString();
    EXPECT_TRUE(transcript.contains("RCPT TO:<dx@example.net>"));
    // No user name is set, so the client must not try to log in.
    EXPECT_FALSE(transcript.contains("AUTH"));
    const QByteArray data = server.data();
    // The line break in the subject becomes one space. The "Bcc:" text stays as part of the
    // subject, and the next check makes sure that it starts no header line.
    EXPECT_TRUE(data.contains("Subject: Contacts Bcc: someone@evil\r\n")) << data.toStdString();
    EXPECT_FALSE(data.contains("\r\nBcc:"));
    EXPECT_TRUE(data.contains("To: dx@example.net"));
    EXPECT_TRUE(data.contains("Your contacts are attached."));
    EXPECT_TRUE(data.contains("filename=\"contacts.adi\""));
    // The 18 bytes of the file make 24 base64 characters, short enough to stay on one line, so the
    // search needs no care for line breaks.
    EXPECT_TRUE(data.contains(QByteArray("<CALL:5>DL1XX<EOR>").toBase64()));
}

TEST(MailClient, RefusalsTimeoutsAndBadInputGiveADescription)
{
    MailMessage m;
    m.to = QStringLiteral("dx@example.net");
    m.subject = QStringLiteral("s");
    m.body = QStringLiteral("b");
    {
        TinySmtpServer server(TinySmtpServer::Mode::RefuseRecipient);
        const QString result = MailClient(settingsFor(server.port())).send(m);
        EXPECT_NE(result, QStringLiteral("ok"));
        EXPECT_FALSE(result.isEmpty());
        EXPECT_FALSE(result.contains(QStringLiteral("s3cret")));
        // Either the reply code or the refused command is enough, so the exact wording may change.
        EXPECT_TRUE(result.contains(QStringLiteral("550")) ||
                    result.contains(QStringLiteral("RCPT")))
            << result.toStdString();
    }
    {
        // This server never answers, so the sending can end only by the client's own time limit.
        TinySmtpServer server(TinySmtpServer::Mode::Silent);
        const QString result = MailClient(settingsFor(server.port())).send(m);
        EXPECT_NE(result, QStringLiteral("ok"));
        EXPECT_FALSE(result.isEmpty());
    }
    // The cases on port 25 start no test server; the input itself has to make the sending fail.
    MailSettings noHost = settingsFor(25);
    noHost.host.clear();
    EXPECT_NE(MailClient(noHost).send(m), QStringLiteral("ok"));
    MailSettings badHost = settingsFor(25);
    badHost.host = QStringLiteral("host/evil");
    EXPECT_NE(MailClient(badHost).send(m), QStringLiteral("ok"));
    MailMessage injected = m;
    // Put unchanged into the RCPT command, this address would close the bracket and add a second
    // recipient on a line of its own.
    injected.to = QStringLiteral("a@b>\r\nRCPT TO:<c@d");
    EXPECT_NE(MailClient(settingsFor(25)).send(injected), QStringLiteral("ok"));
    MailMessage missing = m;
    missing.attachment = QStringLiteral("/no/such/file.adi");
    // The answer must name the attachment, so a missing file may not be hidden behind a connection
    // error.
    EXPECT_TRUE(MailClient(settingsFor(25)).send(missing).contains(QStringLiteral("attachment")));

    // SSL asked for but the server offers none: refused rather than sent in clear.
    TinySmtpServer server(TinySmtpServer::Mode::Accept);
    MailSettings ssl = settingsFor(server.port());
    ssl.ssl = true;
    EXPECT_TRUE(MailClient(ssl).send(m).contains("SSL setting"));
    // The refusal has to come before the first command of the mail itself, so neither addresses
    // nor text have left.
    EXPECT_FALSE(server.transcript().contains("MAIL FROM"));
}

TEST(MailClient, ALoginGoesOnlyOverTls)
{
    MailMessage m;
    m.to = QStringLiteral("dx@example.net");
    m.subject = QStringLiteral("s");
    m.body = QStringLiteral("Over TLS.");
    {
        // The SSL box off and a server without STARTTLS: the password stays home.
        TinySmtpServer plain(TinySmtpServer::Mode::Accept);
        const QString result = MailClient(loginFor(plain.port())).send(m);
        EXPECT_TRUE(result.contains("sent only over an encrypted connection"))
            << result.toStdString();
        EXPECT_FALSE(plain.transcript().contains("AUTH"));
        // Checked besides the transcript, so that a login the server recorded in any form would
        // show.
        EXPECT_TRUE(plain.credentials().isEmpty());
    }
    velorin::testing::TlsSmtpServer tls(QStringLiteral("s3cret"));
    // Stops here if the TLS server did not start, since the sending below would then fail for
    // another reason.
    ASSERT_TRUE(tls.up());
    // The same kind of settings that were refused above now succeed, because this server offers
    // encryption.
    EXPECT_EQ(MailClient(loginFor(tls.port())).send(m), QStringLiteral("ok"));
    const QByteArray log = tls.log();
    // The login stands directly before the message in the log, which shows that it was accepted
    // first.
    EXPECT_TRUE(log.contains("AUTH op:s3cret\nDATA ")) << log.toStdString();
    EXPECT_TRUE(log.contains("Over TLS."));
    // One message only: a second attempt after the switch to TLS must not deliver it twice.
    EXPECT_EQ(log.count("DATA "), 1);
}

TEST(MailSettingsFromStore, PasswordComesFromTheProtectedKey)
{
    velorin::testing::TempFolder folder;
    const QString ini = folder.file(QStringLiteral("Velorin.ini"));
    auto store =
        std::make_shared<SettingsStore>(ini, platform::DataProtection::Backend::KeyFileOnly);
    // The store is shared by the whole process, so the earlier one is kept and put back at the end
    // for the tests that follow.
    auto saved = globals().Settings;
    // Neither MailSettingsFromStore nor SaveSettingValue is given a store here, so this must come
    // before their first call.
    globals().Settings = store;

    MailSettings s =
        MailSettingsFromStore(QStringLiteral(" mail.example.org "), QStringLiteral("me@x.org"));
    EXPECT_EQ(s.host, QStringLiteral("mail.example.org"));
    EXPECT_EQ(s.port, 0); // missing: the protocol's default
    // With nothing stored, SSL is on; turning it off takes a stored false, as saved below.
    EXPECT_TRUE(s.ssl);
    EXPECT_TRUE(s.password.isEmpty());

    ASSERT_TRUE(SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                                 QStringLiteral("eMailPassword"), QStringLiteral("pa55word")));
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("eMailPort"), 587);
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("eMailSSL"), false);
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("eMailUserName"), QStringLiteral("op"));
    // Brings the saved values to disk, so that the later look into the ini file sees what was
    // really written.
    ASSERT_TRUE(store->sync());
    s = MailSettingsFromStore(QStringLiteral("mail.example.org"), QStringLiteral("me@x.org"));
    EXPECT_EQ(s.password, QStringLiteral("pa55word"));
    EXPECT_EQ(s.port, 587);
    EXPECT_FALSE(s.ssl);
    EXPECT_EQ(s.userName, QStringLiteral("op"));
    // The password was read back correctly above, yet its clear text must not stand in the file.
    EXPECT_FALSE(folder.readFile(QStringLiteral("Velorin.ini")).contains("pa55word"));
    // The port is read as every stored number; one no port can be is none.
    for (const auto &[text, port] : {std::pair{"587.0", 587}, {" 25 ", 25}, {"65561", 0}}) {
        // 65561 is 65536 + 25, so a value merely cut to 16 bits would pass as port 25; the
        // expected 0 shows that the range is checked first.
        SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                         QStringLiteral("eMailPort"), QString::fromLatin1(text));
        EXPECT_EQ(MailSettingsFromStore(QString(), QString()).port, port) << text;
    }
    globals().Settings = saved;
}

// A sending told to stop from another thread, while a server that never
// answers holds it (an hour of time-outs here): it returns at once with
// why; a stopped sending opens no connection again.
TEST(MailClient, AnAbortEndsASendingInFlight)
{
    TinySmtpServer server(TinySmtpServer::Mode::Silent);
    MailSettings patient = settingsFor(server.port());
    // So long a limit that a sending which ignored the abort would hang the test and not pass by
    // timing out.
    patient.timeoutSeconds = 3600;
    MailMessage m;
    m.to = QStringLiteral("dx@example.org");
    m.subject = QStringLiteral("DX");
    m.body = QStringLiteral("K1ABC on 14025.00");
    MailAbort abort;
    std::thread stopper([&] {
        // Waits until the server has the connection, so that the abort meets a sending in progress
        // and not one that has yet to start.
        while (!server.accepted())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        abort.abort();
    });
    const QString result = MailClient(patient).send(m, &abort);
    // The thread uses server and abort by reference and must end before they do; destroying a
    // std::thread that was not joined would also end the program.
    stopper.join();
    EXPECT_EQ(result, QStringLiteral("The sending was stopped."));

    TinySmtpServer again(TinySmtpServer::Mode::Accept);
    // The abort stays set after its first use. This server would accept the mail, so the refusal
    // can come only from the abort handed in again.
    EXPECT_EQ(MailClient(settingsFor(again.port())).send(m, &abort),
              QStringLiteral("The sending was stopped."));
    EXPECT_TRUE(again.data().isEmpty());
}
