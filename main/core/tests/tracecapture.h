#pragma once

#include "main/core/globals.h"
#include "main/core/tracelog.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

namespace velorin::testing {

// The trace switch on, the trace going to a log of the test's own, for as
// long as this lives.
class TraceCapture
{
public:
    TraceCapture()
    {
        auto log = std::make_shared<TraceLog>();
        log->open(m_dir.filePath(QStringLiteral("vllog.txt")));
        globals().TraceFile = std::move(log);
        globals().Devel = true;
    }
    ~TraceCapture()
    {
        globals().Devel = m_devel;
        globals().TraceFile = m_file;
    }
    TraceCapture(const TraceCapture &) = delete;
    TraceCapture &operator=(const TraceCapture &) = delete;

    // The lines written so far, without their time stamps.
    QStringList lines() const
    {
        QFile f(m_dir.filePath(QStringLiteral("vllog.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")))
            if (const qsizetype cut = line.indexOf(QLatin1Char(' ')); cut > 0)
                out << line.mid(cut + 1);
        return out;
    }

    // The lines that begin with one of `starts`, in order.
    QStringList linesStartingWith(std::initializer_list<QLatin1String> starts) const
    {
        QStringList out;
        for (const QString &line : lines())
            for (const QLatin1String start : starts)
                if (line.startsWith(start)) {
                    out << line;
                    break;
                }
        return out;
    }

private:
    QTemporaryDir m_dir;
    bool m_devel = globals().Devel;
    std::shared_ptr<TraceLog> m_file = globals().TraceFile;
};

} // namespace velorin::testing
