#pragma once

#include "main/radio/tests/radioroad.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <optional>

// Watches the session bus with dbus-monitor and keeps every method call to
// the radio server (or to the server of `interface`) as "Member(arg,...)",
// and which of them were answered. Ends with the test. Radio server
// connectors made while it watches the radio server take the session bus
// unless told the peer road, whose calls it does not hear.
class BusSpy
{
public:
    explicit BusSpy(const QString &interface = QStringLiteral("org.quorvane.Tavrix"),
                    velorin::radio::RadioRoad::Road radioRoad = velorin::radio::RadioRoad::Bus)
    {
        if (interface == QLatin1String("org.quorvane.Tavrix"))
            m_road.emplace(radioRoad);
        QStringList rules = {QStringLiteral("type='method_call',interface='%1'").arg(interface)};
        if (interface == QLatin1String("org.quorvane.Tavrix"))
            rules << QStringLiteral("type='method_call',path='/clsTavrix',"
                                    "interface='org.freedesktop.DBus.Properties'");
        rules << QStringLiteral("type='method_return'");
        m_monitor.start(QStringLiteral("dbus-monitor"),
                        QStringList{QStringLiteral("--session")} + rules);
        // Ready once the bus has told the monitor about its own name.
        m_ready = QTest::qWaitFor(
            [this] {
                read();
                return m_raw.contains("NameLost");
            },
            5000);
    }
    ~BusSpy()
    {
        m_monitor.terminate();
        m_monitor.waitForFinished(2000);
    }

    bool ready() const { return m_ready; }

    // The calls seen so far.
    QStringList calls()
    {
        read();
        // The monitor writes each message whole, so the open one is complete.
        QStringList all = m_calls;
        if (m_open)
            all << current();
        return all;
    }
    // Calls of one member.
    QStringList calls(const QString &member)
    {
        return calls().filter(
            QRegularExpression(QLatin1Char('^') + member + QStringLiteral("\\(")));
    }
    // The members of the calls so far that got a reply.
    QStringList answered()
    {
        read();
        return m_answered;
    }
    void clear()
    {
        read();
        m_answered.clear();
        m_calls.clear();
        m_open = false;
        m_args.clear();
    }
    // Waits until a call of `member` arrived.
    bool waitFor(const QString &member, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return !calls(member).isEmpty(); }, ms);
    }
    // Waits until `text` (a whole call) arrived.
    bool waitForCall(const QString &text, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return calls().contains(text); }, ms);
    }

private:
    void read()
    {
        m_monitor.waitForReadyRead(0);
        m_raw += m_monitor.readAllStandardOutput();
        qsizetype end;
        while ((end = m_raw.indexOf('\n', m_parsed)) >= 0) {
            const QString line = QString::fromUtf8(m_raw.mid(m_parsed, end - m_parsed));
            m_parsed = end + 1;
            parse(line);
        }
    }
    void parse(const QString &line)
    {
        static const QRegularExpression member(QStringLiteral("member=(\\w+)"));
        // A call is known by its sender and serial, its reply by the
        // destination and the serial it answers.
        static const QRegularExpression call(QStringLiteral(" sender=(\\S+) .* serial=(\\d+)"));
        static const QRegularExpression reply(
            QStringLiteral(" destination=(\\S+) .*reply_serial=(\\d+)"));
        static const QRegularExpression value(
            QStringLiteral("^\\s+(?:variant\\s+)?(?:string \"(.*)\"|\\w+ (\\S+))$"));
        if (line.startsWith(QLatin1String("method call"))) {
            flush();
            const auto m = member.match(line);
            m_current = m.hasMatch() ? m.captured(1) : QString();
            m_open = !m_current.isEmpty();
            if (const auto c = call.match(line); m_open && c.hasMatch())
                m_members.insert(c.captured(1) + QLatin1Char(' ') + c.captured(2), m_current);
            return;
        }
        if (line.startsWith(QLatin1String("method return"))) {
            flush();
            if (const auto r = reply.match(line); r.hasMatch())
                if (const QString member =
                        m_members.take(r.captured(1) + QLatin1Char(' ') + r.captured(2));
                    !member.isEmpty())
                    m_answered << member;
            return;
        }
        if (!m_open)
            return;
        const auto v = value.match(line);
        if (v.hasMatch())
            m_args << (v.captured(1).isNull() ? v.captured(2) : v.captured(1));
        else if (!line.startsWith(QLatin1Char(' ')))
            flush();
    }
    QString current() const
    {
        return m_current + QLatin1Char('(') + m_args.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    void flush()
    {
        if (m_open)
            m_calls << current();
        m_open = false;
        m_args.clear();
    }

    std::optional<velorin::radio::RadioRoad> m_road;
    QProcess m_monitor;
    QByteArray m_raw;
    qsizetype m_parsed = 0;
    QStringList m_calls;
    QStringList m_answered;
    QHash<QString, QString> m_members; // of each unanswered call, "sender serial"
    QString m_current;
    QStringList m_args;
    bool m_open = false;
    bool m_ready = false;
};
