#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tavrix::cat {

// The K3's answer to "TB;": characters still waiting to be sent and the text
// its decoder has read since the last query.
struct CWBufferReading
{
    int waiting = 0;
    QString decoded;
};
// Nothing for an answer that is not a "TB" answer; a bare "TB" reads as empty.
std::optional<CWBufferReading> parseCWBufferReply(const QByteArray &reply);

// The next "KY" command for queued CAT CW: at most 15 characters (the whole
// queue in remote operation), with ">" switching the keyer to 40 words per
// minute and "<" back to the speed of `cwIntervalMs` (1200 / interval). The
// characters taken leave `queue`; `more` tells whether text remains.
QByteArray nextK3CWCommand(QString &queue, bool remote, int cwIntervalMs, bool &more);

// The next "KY" command of a Kenwood-style radio, which has no buffer query:
// 15 characters a command; the TS-590S takes 20 with leading blanks dropped,
// padded to its fixed 24 text positions. Remote operation sends the whole
// queue at once.
QByteArray nextKenwoodCWCommand(QString &queue, bool remote, bool ts590, bool &more);

} // namespace tavrix::cat
