#pragma once

#include "testsupport/loopbackcertificate.h"
#include "testsupport/tempfolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace velorin::testing {

// An SMTP server on 127.0.0.1 (python3-aiosmtpd) that offers STARTTLS and
// takes a login only over it, with the one password given (a wrong one gets
// no answer from this aiosmtpd). It records each
// login ("AUTH user:password") and each message ("DATA ..."). Its
// certificate becomes the trusted one (SSL_CERT_FILE) while it runs; it ends
// with the test, and by itself after five minutes.
class TlsSmtpServer
{
public:
    explicit TlsSmtpServer(const QString &password)
    {
        if (!m_certificate.made())
            return;
        m_server.start(QStringLiteral(VELORIN_PYTHON3),
                       {QStringLiteral("-c"), QString::fromLatin1(kScript), m_certificate.cert(),
                        m_certificate.key(), m_dir.file("log.txt"), password,
                        QStringLiteral(SMTP_SINK)});
        QString banner;
        static const QRegularExpression portLine(QStringLiteral("port (\\d+)"));
        (void)QTest::qWaitFor(
            [&] {
                banner += QString::fromUtf8(m_server.readAllStandardOutput());
                return portLine.match(banner).hasMatch() ||
                       m_server.state() == QProcess::NotRunning;
            },
            30000);
        const QRegularExpressionMatch m = portLine.match(banner);
        if (!m.hasMatch())
            return;
        m_port = quint16(m.captured(1).toUInt());
        m_certificate.trust();
    }

    ~TlsSmtpServer()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    bool up() const { return m_port > 0; }
    quint16 port() const { return m_port; }
    QByteArray log() const { return m_dir.readFile(QStringLiteral("log.txt")); }

private:
    static constexpr const char *kScript = R"(
import os, ssl, sys, threading
from aiosmtpd.smtp import AuthResult, LoginPassword
cert, key, log, password, sink = sys.argv[1:6]
# The held-port server of the plain sink; no byte code left in the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(sink))
from smtpsink import HeldPortController, held_socket
threading.Timer(300, os._exit, [0]).start()
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
def record(line):
    with open(log, "ab") as f:
        f.write(line + b"\n")
def authenticate(server, session, envelope, mechanism, data):
    if not isinstance(data, LoginPassword):
        return AuthResult(success=False, handled=False)
    record(b"AUTH " + data.login + b":" + data.password)
    return AuthResult(success=data.password == password.encode())
class Sink:
    async def handle_DATA(self, server, session, envelope):
        record(b"DATA " + envelope.content)
        return "250 OK"
controller = HeldPortController(held_socket(), Sink(), tls_context=context,
                                require_starttls=True, authenticator=authenticate,
                                auth_require_tls=True)
controller.start()
print("port", controller.port, flush=True)
threading.Event().wait()
)";

    TempFolder m_dir;
    LoopbackCertificate m_certificate{m_dir};
    QProcess m_server;
    quint16 m_port = 0;
};

} // namespace velorin::testing
