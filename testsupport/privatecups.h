/*
 * Writes a cupsd configuration into a folder, runs the daemon as a child process and drives it
 * with the CUPS command line tools. start() must succeed before queues are added or drivers looked
 * up, since those calls go through run(), which points each tool at the private socket. Jobs
 * printed to a queue end up as files in the out folder, and output() and pageLog() read the
 * results straight from disk, without asking the server. stop() or the destructor ends the daemon;
 * the folder and its files are left in place.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace velorin::testing {

// A print server of the test's own: cupsd with its ServerRoot, spool, cache
// and logs in `folder`, listening only on a socket there, file: devices
// allowed. Queues are added with lpadmin. The test process must point
// CUPS_SERVER at socket() before its first print call: the CUPS library
// keeps the first server it was told.
class PrivateCups
{
public:
    static bool available()
    {
        // cupsd is looked for at the fixed path that start() runs, the other tools on the PATH.
        return QFileInfo(QStringLiteral("/usr/sbin/cupsd")).isExecutable() &&
               !QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty();
    }

    // Only keeps the folder name; nothing is created until start().
    explicit PrivateCups(const QString &folder) : m_root(folder) {}
    ~PrivateCups() { stop(); }
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    // The whole path must fit into a Unix socket address, which on Linux holds 108 bytes, so the
    // folder's own path has to be short.
    QString socket() const { return m_root + QStringLiteral("/cups.sock"); }
    QString path(const QString &name) const { return m_root + QLatin1Char('/') + name; }

    // `error` must point to a string; it is written only when the result is false.
    bool start(QString *error)
    {
        // Filters of a root cupsd run as another user: the folders stay open.
        // cupsd refuses a configuration others may write.
        for (const char *d : {"conf", "spool", "spool/tmp", "cache", "state", "log", "out"}) {
            // Qt's permission bits take one hex digit each for owner, current user, group and
            // others, so 0x7755 is mode 0755 and 0x7777 is 0777. The two shared folders are those
            // a filter or backend under another user has to write to.
            const bool shared = QByteArray(d) == "out" || QByteArray(d) == "spool/tmp";
            QDir().mkpath(path(QLatin1String(d)));
            QFile::setPermissions(path(QLatin1String(d)),
                                  QFileDevice::Permissions(shared ? 0x7777 : 0x7755));
        }
        // The root needs the same opening: with mode 0700 on it, another user could not reach the
        // folders below, whatever their own modes.
        QFile::setPermissions(m_root, QFileDevice::Permissions(0x7755));
        const QString conf = path(QStringLiteral("conf/cupsd.conf"));
        const QString files = path(QStringLiteral("conf/cups-files.conf"));
        // No authentication type and a policy without a required user let lpadmin change queues
        // without asking for a password.
        write(conf, QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                   "DefaultAuthType None\n<Location />\n  Order allow,deny\n"
                                   "  Allow all\n</Location>\n<Policy default>\n  <Limit All>\n"
                                   "    Order deny,allow\n  </Limit>\n</Policy>\n")
                        .arg(socket()));
        // The paths go in through one arg() call, which replaces all markers in a single pass, so
        // a path that itself contains something like %2 is left as it is. PageLog names the file
        // pageLog() reads, and FileDevice admits the file: queues of addQueue().
        write(files, QStringLiteral("ServerRoot %1\nRequestRoot %2\nCacheDir %3\nStateDir %4\n"
                                    "TempDir %5\nAccessLog %6/access_log\nErrorLog %6/error_log\n"
                                    "PageLog %6/page_log\nFileDevice Yes\n")
                         .arg(path(QStringLiteral("conf")), path(QStringLiteral("spool")),
                              path(QStringLiteral("cache")), path(QStringLiteral("state")),
                              path(QStringLiteral("spool/tmp")), path(QStringLiteral("log"))));
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground, so this QProcess is the daemon itself: its state tells
        // whether the server lives, and terminate() reaches it.
        m_server->start(
            QStringLiteral("/usr/sbin/cupsd"),
            {QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), files});
        if (!m_server->waitForStarted(5000)) {
            *error = m_server->errorString();
            return false;
        }
        // The wait also ends when cupsd has exited, so a rejected configuration is reported at
        // once and not after 15 seconds. That is why the state is checked again below: a true
        // result alone does not mean the server is up.
        const bool up = QTest::qWaitFor(
            [this] {
                return m_server->state() != QProcess::Running ||
                       run(QStringLiteral("lpstat"), {QStringLiteral("-r")})
                           .contains("scheduler is running");
            },
            15000);
        // After a timeout cupsd may still be running; stop() or the destructor ends it then.
        if (!up || m_server->state() != QProcess::Running) {
            *error = QString::fromLocal8Bit(m_server->readAll());
            if (error->isEmpty())
                *error = QStringLiteral("cupsd stopped");
            return false;
        }
        return true;
    }

    void stop()
    {
        // Covers a server never started and one already ended, so the destructor may follow an
        // explicit stop().
        if (!m_server || m_server->state() == QProcess::NotRunning)
            return;
        // cupsd gets ten seconds to shut down by itself before it is killed; the last wait
        // collects the killed process and returns at once if it has already ended.
        m_server->terminate();
        if (!m_server->waitForFinished(10000))
            m_server->kill();
        m_server->waitForFinished(5000);
    }

    // The first driver lpinfo lists whose description holds `text`.
    QString model(const QString &text)
    {
        // The match is made on the whole line, driver name included, and ignores case; the first
        // word of the line is the name lpadmin -m takes. Without a match the result is empty.
        const QStringList lines =
            QString::fromUtf8(run(QStringLiteral("lpinfo"), {QStringLiteral("-m")})).split('\n');
        for (const QString &line : lines)
            if (line.contains(text, Qt::CaseInsensitive))
                return line.section(QLatin1Char(' '), 0, 0);
        return {};
    }

    // A queue printing into the file `out` in the out folder.
    bool addQueue(const QString &name, const QString &model, const QString &out)
    {
        run(QStringLiteral("lpadmin"),
            {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
             QStringLiteral("file://") + path(QStringLiteral("out/")) + out, QStringLiteral("-m"),
             model});
        return run(QStringLiteral("lpstat"), {QStringLiteral("-p"), name}).contains(name.toUtf8());
    }
    void removeQueue(const QString &name)
    {
        run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
    }

    // One line a finished job: printer, job, user, date, "total", pages,
    // ..., media.
    QStringList pageLog() const
    {
        // No log file yet gives an empty list, the same as a log without entries.
        QFile f(path(QStringLiteral("log/page_log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QByteArray output(const QString &out) const
    {
        // A file that does not exist and one that is still empty both come back as empty bytes.
        QFile f(path(QStringLiteral("out/")) + out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // CUPS_SERVER is set for the child only, not for the test process. The call blocks for up to
    // 30 seconds, and error messages come back mixed into the output because the exit code is not
    // passed on.
    QByteArray run(const QString &program, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        p.waitForFinished(30000);
        return p.readAll();
    }

private:
    static void write(const QString &file, const QString &text)
    {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    }

    QString m_root;
    // Null until start() is first called.
    std::unique_ptr<QProcess> m_server;
};

} // namespace velorin::testing
