#pragma once

#include <QString>

namespace velorin::netservers {

// Cuts the text of a telnet cluster connection into lines and collects the
// spot lines of each received chunk into one batch: "DX de" lines as they
// are, node listing lines rewritten, each followed by CR LF. An unfinished
// line waits for the next chunk; one that grows past the limit is dropped.
class TelnetSpotBatcher
{
public:
    static constexpr qsizetype kDefaultLineLimit = 64 * 1024;

    struct Batch
    {
        QString spots;
        bool droppedLongLine = false;
        bool endedLine = false; // the chunk completed at least one line
    };

    explicit TelnetSpotBatcher(qsizetype lineLimit = kDefaultLineLimit) : m_limit(lineLimit) {}

    Batch add(const QString &chunk);
    QString pending() const { return m_buffer; }

private:
    QString m_buffer;
    qsizetype m_limit;
};

} // namespace velorin::netservers
