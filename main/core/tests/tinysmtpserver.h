/*
 * Plays the server's side of a mail session for client tests and hands back what it heard. The
 * constructor opens a loopback port chosen by the system and starts a thread, which takes one
 * connection and answers line by line until QUIT, a lost or quiet client, or the end of the test.
 * That thread and the test share the recorded text under one mutex and two atomic flags. The mode
 * picks the step that is refused, or that nothing is said at all. PlainMailSettings builds client
 * settings that suit the server.
 */
#pragma once

#include "main/core/mailclient.h"

#include <QByteArray>
#include <QList>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace velorin::testing {

// A small SMTP server on 127.0.0.1 that takes one session and records it.
class TinySmtpServer
{
public:
    // The refusing modes answer 550 to RCPT or 535 to a login and carry on with the session.
    // Silent takes the connection but sends no greeting, so the client has to run into its own
    // timeout.
    enum class Mode { Accept, RefuseRecipient, RefuseLogin, Silent };

    explicit TinySmtpServer(Mode mode) : m_mode(mode)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the system picks a free one and tests can run side by side;
        // getsockname then tells which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        ::listen(m_listen, 1);
        // Started last, because the thread reads the socket set up above. A client may connect
        // before the thread accepts, since the listening socket already queues it.
        m_thread = std::thread([this] { run(); });
    }

    ~TinySmtpServer()
    {
        // The order matters: the flag ends the thread's waits, the join waits for it, and only
        // then may the socket it polls be closed.
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }

    quint16 port() const { return m_port; }
    // A client has connected.
    bool accepted() const { return m_accepted; }

    QByteArray transcript() const
    {
        // Copied under the lock, since the session thread may be adding to it at this moment.
        std::lock_guard lock(m_mutex);
        return m_transcript;
    }
    QByteArray credentials() const
    {
        std::lock_guard lock(m_mutex);
        return m_credentials;
    }
    // The message lines as they came over the wire, with the closing "." line included.
    QByteArray data() const
    {
        std::lock_guard lock(m_mutex);
        return m_data;
    }

private:
    // Waits for input in short steps so the server ends with the test.
    bool readLine(int fd, QByteArray &buffer, QByteArray &line)
    {
        // Gives up after about 20 seconds without input; arriving bytes start the count again.
        // False means that the session is over, whether by timeout, stop or a closed connection.
        for (int waited = 0; waited < 20000 && !m_stop; waited += 50) {
            // Looks in the buffer before waiting, because one read can bring several lines and the
            // rest is kept there for the next call.
            const qsizetype eol = buffer.indexOf("\r\n");
            if (eol >= 0) {
                line = buffer.left(eol);
                buffer.remove(0, eol + 2);
                return true;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char chunk[4096];
                const ssize_t n = ::read(fd, chunk, sizeof chunk);
                if (n <= 0)
                    return false;
                buffer.append(chunk, n);
                waited = 0;
            }
        }
        return false;
    }

    // A failed write is ignored, as the next read notices a lost client. The "!" is there because
    // GCC warns about an unused result even behind a plain void cast.
    void say(int fd, const char *text) { (void)!::write(fd, text, strlen(text)); }

    // PLAIN or LOGIN, with or without an initial response; records the
    // decoded credentials.
    void authenticate(int fd, QByteArray &buffer, const QByteArray &command)
    {
        const QList<QByteArray> words = command.split(' ');
        QByteArray credentials;
        QByteArray answer;
        if (words.value(1).toUpper() == "LOGIN") {
            say(fd, "334 VXNlcm5hbWU6\r\n");
            if (!readLine(fd, buffer, answer))
                return;
            credentials = QByteArray::fromBase64(answer) + ':';
            say(fd, "334 UGFzc3dvcmQ6\r\n");
            if (!readLine(fd, buffer, answer))
                return;
            credentials += QByteArray::fromBase64(answer);
        } else {
            answer = words.value(2);
            if (answer.isEmpty()) {
                say(fd, "334 \r\n");
                if (!readLine(fd, buffer, answer))
                    return;
            }
            // PLAIN sends an identity, the user and the password with zero bytes between them.
            // With an empty identity the record is ":user:password", while LOGIN gives
            // "user:password".
            credentials = QByteArray::fromBase64(answer).replace('\0', ':');
        }
        {
            // Locked just for the store, so a test asking for the credentials is not held up while
            // the client is slow to answer.
            std::lock_guard lock(m_mutex);
            m_credentials = credentials;
        }
        say(fd, m_mode == Mode::RefuseLogin ? "535 authentication failed\r\n" : "235 ok\r\n");
    }

    void run()
    {
        pollfd p{m_listen, POLLIN, 0};
        // Waits in steps of 50 ms, so a test in which no client connects can still end the thread.
        while (!m_stop && ::poll(&p, 1, 50) == 0) {
        }
        if (m_stop)
            return;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        m_accepted = true;
        if (m_mode == Mode::Silent) {
            while (!m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::close(fd);
            return;
        }
        say(fd, "220 tiny ESMTP\r\n");
        QByteArray buffer, line;
        bool inData = false;
        while (readLine(fd, buffer, line)) {
            {
                // The lock must be gone before the answers below, because authenticate() takes the
                // same mutex, which is not recursive. The lines that authenticate() reads itself
                // do not enter the transcript.
                std::lock_guard lock(m_mutex);
                if (inData)
                    m_data += line + "\r\n";
                else
                    m_transcript += line + "\n";
            }
            if (inData) {
                if (line == ".") {
                    inData = false;
                    say(fd, "250 queued\r\n");
                }
                continue;
            }
            // Four letters in any case are enough to tell the commands apart; one not listed here
            // is simply accepted.
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO")
                say(fd, "250-tiny\r\n250 AUTH PLAIN LOGIN\r\n");
            else if (verb == "AUTH")
                authenticate(fd, buffer, line);
            else if (verb == "MAIL")
                say(fd, "250 ok\r\n");
            else if (verb == "RCPT")
                say(fd, m_mode == Mode::RefuseRecipient ? "550 no such user\r\n" : "250 ok\r\n");
            else if (verb == "DATA") {
                inData = true;
                say(fd, "354 go on\r\n");
            } else if (verb == "QUIT") {
                say(fd, "221 bye\r\n");
                break;
            } else
                say(fd, "250 ok\r\n");
        }
        ::close(fd);
    }

    Mode m_mode;
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_accepted{false};
    std::thread m_thread;
    // Mutable, so that the const getters can lock it.
    mutable std::mutex m_mutex;
    QByteArray m_transcript;
    QByteArray m_data;
    QByteArray m_credentials;
};

// Mail settings for the server at `port`: no TLS and no login, a short wait.
inline MailSettings PlainMailSettings(quint16 port)
{
    MailSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.ssl = false;
    s.from = QStringLiteral("k1abc@example.org");
    // Short, so a test against the silent server does not hold up the run.
    s.timeoutSeconds = 2;
    return s;
}

} // namespace velorin::testing
