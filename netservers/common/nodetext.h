#pragma once

#include <QByteArray>
#include <QString>

namespace velorin::netservers {

// Text of bytes from a node or a page: UTF-8 where the bytes are valid UTF-8,
// else one character per byte (Latin-1).
QString TextFromBytes(const QByteArray &bytes);

// `text` without the characters a D-Bus string cannot carry: NUL (telnet's
// no-op, which would cut the string) and code points that are not
// characters. Everything else stays as it is.
QString BusSafeText(QString text);

// Text of one line to a cluster node: every control character (C0, DEL
// and C1) removed, so that nothing in it ends the line early or reaches a
// TNC as a command (a CR would run the rest as a node command, Ctrl-C puts
// the TNC in command mode).
QString NodeLineText(const QString &text);

// Turns a node's byte stream into text chunk by chunk. A UTF-8 sequence cut
// by a read waits for its last bytes; bytes that are not UTF-8 are read as
// Latin-1. The result is always bus-safe.
class NodeTextDecoder
{
public:
    QString decode(const QByteArray &chunk);
    void reset() { m_held.clear(); }

private:
    QByteArray m_held;
};

} // namespace velorin::netservers
