/*
 * The constructor runs the openssl command and waits for it, leaving the outcome in made();
 * trust() then points the process-wide SSL_CERT_FILE at the certificate. Check made() first, as
 * trust() does not look at it.
 */
#pragma once

#include "testsupport/tempfolder.h"

#include <QByteArray>
#include <QProcess>

namespace velorin::testing {

// A self-signed certificate for 127.0.0.1 ("cert.pem", "key.pem" in the
// folder) for the tests' TLS peers; once trusted, it is the one bundle the
// clients check against (SSL_CERT_FILE) until it goes.
class LoopbackCertificate
{
public:
    explicit LoopbackCertificate(const TempFolder &dir)
        : m_cert(dir.file(QStringLiteral("cert.pem"))), m_key(dir.file(QStringLiteral("key.pem")))
    {
        QProcess openssl;
        // -nodes leaves the key without a passphrase, so nothing prompts for one; the
        // subjectAltName entry is what a client matches when it connects to an IP address.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-keyout"),
                       m_key, QStringLiteral("-out"), m_cert});
        // waitForFinished() is also false when openssl could not be started, so a machine without
        // it gives made() == false.
        m_made = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    }
    ~LoopbackCertificate()
    {
        if (m_trusted)
            qputenv("SSL_CERT_FILE", m_oldBundle);
    }
    // A copy would carry m_trusted along and its destructor would write SSL_CERT_FILE a second
    // time.
    LoopbackCertificate(const LoopbackCertificate &) = delete;
    LoopbackCertificate &operator=(const LoopbackCertificate &) = delete;

    bool made() const { return m_made; }
    QString cert() const { return m_cert; }
    QString key() const { return m_key; }

    void trust()
    {
        // A second pass would save this certificate's own path as the old bundle, losing the
        // earlier value.
        if (m_trusted)
            return;
        m_oldBundle = qgetenv("SSL_CERT_FILE");
        qputenv("SSL_CERT_FILE", m_cert.toUtf8());
        m_trusted = true;
    }

private:
    QString m_cert, m_key;
    bool m_made = false;
    bool m_trusted = false;
    QByteArray m_oldBundle;
};

} // namespace velorin::testing
