#include "main/core/mailclient.h"

#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "platform/tlsthreadstate.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdlib>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace velorin {

void TraceMailFailure(const QString &result)
{
    if (result.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
        DebugTrace(QStringLiteral("Mail error:") + result);
}

MailSettings MailSettingsFromStore(const QString &mailHost, const QString &myAddress)
{
    const QString app = SettingsStore::applicationName();
    MailSettings s;
    s.host = mailHost.trimmed();
    s.from = myAddress.trimmed();
    s.port =
        qint32(SettingToWhole(GetSetting(QStringLiteral("eMailPort"), 0), 0, 65535).value_or(0));
    s.ssl = MailSslSwitch(GetSetting(QStringLiteral("eMailSSL"), true));
    s.userName = GetSetting(QStringLiteral("eMailUserName"), QString());
    s.password = GetSetting(QStringLiteral("eMailPassword"), QString());
    return s;
}

bool MailSslSwitch(const QString &stored)
{
    // Off only for "False" or a number that is zero ("0", "0.0"); any other
    // text keeps the mail encrypted.
    return SettingToBool(stored).value_or(true);
}

namespace {

struct CurlDeleter
{
    void operator()(CURL *c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime *m) const { curl_mime_free(m); }
    void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Nothing that could end an SMTP command or a header line.
bool isPlainAddress(const QString &address)
{
    static const QRegularExpression re(QStringLiteral("^[^\\s<>\"@,;]+@[^\\s<>\"@,;]+$"));
    return re.match(address).hasMatch();
}

bool isPlainHost(const QString &host)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9.\\-]+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    return re.match(host).hasMatch();
}

// Header text in one line; non-ASCII as an RFC 2047 encoded word.
QByteArray headerText(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// The transfer's connection, told to `abort` (the callbacks' client data).
int openedSocket(void *abort, curl_socket_t socket, curlsocktype)
{
    return static_cast<MailAbort *>(abort)->connectionOpened(socket) ? CURL_SOCKOPT_OK
                                                                     : CURL_SOCKOPT_ERROR;
}

int closingSocket(void *abort, curl_socket_t socket)
{
    static_cast<MailAbort *>(abort)->connectionClosing(socket);
    return ::close(socket);
}

int progress(void *abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<MailAbort *>(abort)->aborted() ? 1 : 0;
}

} // namespace

void MailAbort::abort()
{
    const std::lock_guard lock(m_lock);
    m_aborted = true;
    // The transfer wakes on its socket and fails at once.
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

bool MailAbort::aborted() const
{
    const std::lock_guard lock(m_lock);
    return m_aborted;
}

bool MailAbort::connectionOpened(int socket)
{
    const std::lock_guard lock(m_lock);
    if (m_aborted)
        return false;
    m_socket = socket;
    return true;
}

void MailAbort::connectionClosing(int socket)
{
    const std::lock_guard lock(m_lock);
    if (m_socket == socket)
        m_socket = -1;
}

QString MailClient::send(const MailMessage &message, MailAbort *abort) const
{
    const MailSettings &s = m_settings;
    if (s.host.isEmpty())
        return QStringLiteral("No mail server is set (MailHost).");
    if (!isPlainHost(s.host))
        return QStringLiteral("The mail server name is not valid: ") + s.host;
    if (!isPlainAddress(s.from))
        return QStringLiteral("The sender address is not valid: ") + s.from;
    if (!isPlainAddress(message.to))
        return QStringLiteral("The recipient address is not valid: ") + message.to;
    const QString attachment = message.attachment.trimmed();
    if (!attachment.isEmpty() && !QFileInfo(attachment).isReadable())
        return QStringLiteral("The attachment cannot be read: ") + attachment;

    initCurlOnce();
    const platform::TlsThreadScope tls; // before the handle, so it ends after it
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return QStringLiteral("The mail component could not be started.");
    CURL *c = curl.get();

    // A login (user name and password) goes only over TLS, whatever the SSL
    // box says; without a user name nothing of it is sent.
    const bool login = !s.userName.isEmpty();
    const bool requireTls = s.ssl || login;
    const bool implicitTls = requireTls && s.port == 465;
    QString url = (implicitTls ? QStringLiteral("smtps://") : QStringLiteral("smtp://")) + s.host;
    if (s.port > 0)
        url += QLatin1Char(':') + QString::number(s.port);
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray from = '<' + s.from.toUtf8() + '>';
    const QByteArray user = s.userName.toUtf8();
    const QByteArray password = s.password.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Required when asked for or when logging in; otherwise still taken where
    // the server offers it.
    curl_easy_setopt(c, CURLOPT_USE_SSL, requireTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_TRY));
    if (const char *bundle = std::getenv("SSL_CERT_FILE"); bundle && *bundle)
        curl_easy_setopt(c, CURLOPT_CAINFO, bundle);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(s.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(s.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(s.timeoutSeconds));
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    std::unique_ptr<curl_slist, CurlDeleter> recipients(
        curl_slist_append(nullptr, ('<' + message.to.toUtf8() + '>').constData()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    curl_slist *headers = nullptr;
    const QByteArray date = QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1();
    for (const QByteArray &line :
         {QByteArray("Date: ") + date, QByteArray("To: ") + message.to.toUtf8(),
          QByteArray("From: ") + s.from.toUtf8(),
          QByteArray("Subject: ") + headerText(message.subject)})
        headers = curl_slist_append(headers, line.constData());
    std::unique_ptr<curl_slist, CurlDeleter> headerList(headers);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    curl_mimepart *text = curl_mime_addpart(mime.get());
    const QByteArray body = message.body.toUtf8();
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    QByteArray attachmentPath;
    if (!attachment.isEmpty()) {
        attachmentPath = QFileInfo(attachment).absoluteFilePath().toLocal8Bit();
        curl_mimepart *file = curl_mime_addpart(mime.get());
        curl_mime_filedata(file, attachmentPath.constData());
        curl_mime_encoder(file, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    if (abort) {
        curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, openedSocket);
        curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, abort);
        curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, closingSocket);
        curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, abort);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, abort);
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode rc = curl_easy_perform(c);
    if (abort && abort->aborted())
        return QStringLiteral("The sending was stopped.");
    if (rc == CURLE_USE_SSL_FAILED)
        return s.ssl ? QStringLiteral("The mail server offers no encrypted connection "
                                      "(STARTTLS), which the SSL setting requires.")
                     : QStringLiteral("The mail server offers no encrypted connection "
                                      "(STARTTLS); a user name and password are sent only over "
                                      "an encrypted connection.");
    if (rc != CURLE_OK) {
        const QString detail = QString::fromLocal8Bit(errorText);
        return detail.isEmpty() ? QString::fromLatin1(curl_easy_strerror(rc)) : detail;
    }
    return QStringLiteral("ok");
}

} // namespace velorin
