#include "main/spots/cluster/telnetnodes.h"

#include "main/core/tracelog.h"

namespace velorin::cluster {

namespace {

struct Block
{
    const char *marker;
    QChar terminator;
    QString TelnetNodeEntry::*field;
};

// The k-th value (0-based) of a block within `entryText`, or nothing when
// the block is missing or has no closed k-th value.
std::optional<QString> BlockValue(const QString &whole, const QString &entryText,
                                  const Block &block, int k)
{
    const QString marker = QString::fromLatin1(block.marker);
    if (!whole.contains(marker) || !entryText.contains(block.terminator))
        return std::nullopt;
    const qsizetype at = entryText.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    QString rest = entryText.mid(at + marker.size());
    for (int i = 0; i < k; ++i) {
        const qsizetype end = rest.indexOf(block.terminator);
        if (end < 0)
            return std::nullopt;
        rest = rest.mid(end + 1);
    }
    const qsizetype end = rest.indexOf(block.terminator);
    if (end < 0)
        return std::nullopt;
    return rest.left(end);
}

} // namespace

TelnetNodeTable ParseTelnetNodeList(const QString &url, const QString &myCall,
                                    OpenLastRecord openLast)
{
    // The text before the first `c`, empty when there is none; the text
    // after it, all of `t` when there is none.
    const auto before = [](const QString &t, QChar c) {
        const qsizetype at = t.indexOf(c);
        return at < 0 ? QString() : t.left(at);
    };
    const auto after = [](const QString &t, QChar c) {
        const qsizetype at = t.indexOf(c);
        return at < 0 ? t : t.mid(at + 1);
    };
    TelnetNodeTable table;
    if (!url.contains(QLatin1Char('^'))) {
        table[0].host = before(url, QLatin1Char('|'));
        table[0].port = after(url, QLatin1Char('|'));
        table[0].name = QStringLiteral("Telnet A");
        return table;
    }
    const Block blocks[] = {
        {"{{", QLatin1Char('#'), &TelnetNodeEntry::loginPrompt},
        {"??", QLatin1Char('!'), &TelnetNodeEntry::login},
        {"++", QLatin1Char('~'), &TelnetNodeEntry::passwordPrompt},
        {"``", QLatin1Char('%'), &TelnetNodeEntry::password},
    };
    const QString defaults[] = {QString(), myCall, QStringLiteral("password:"), QString()};
    // Ending the list, a record without its closing "^" is the last: the
    // nodes after it get no record of their own, but their check-in values
    // as any other node.
    QString entryText = url;
    bool pastLastRecord = false;
    for (int k = 0; k < 4; ++k) {
        TelnetNodeEntry &node = table[size_t(k)];
        if (k > 0) {
            pastLastRecord = openLast == OpenLastRecord::EndsList &&
                             (pastLastRecord || !entryText.contains(QLatin1Char('^')));
            entryText = after(entryText, QLatin1Char('^'));
        }
        if (!pastLastRecord) {
            node.host = before(entryText, QLatin1Char('|'));
            node.port = before(after(entryText, QLatin1Char('|')), QLatin1Char('@'));
            node.name = before(after(entryText, QLatin1Char('@')), QLatin1Char('^'));
        }
        for (int b = 0; b < 4; ++b)
            node.*(blocks[b].field) =
                BlockValue(url, entryText, blocks[b], k).value_or(defaults[b]);
    }
    for (int k = 0; k < 4; ++k) {
        TelnetNodeEntry &node = table[size_t(k)];
        if (!node.host.isEmpty() && node.name.isEmpty())
            node.name = QStringLiteral("Telnet ") + QString::number(k + 1);
    }
    DebugTrace(QStringLiteral("Telnet parse: ") + table[0].loginPrompt);
    return table;
}

std::optional<TelnetNodeEntry> CurrentTelnetNode(const TelnetNodeTable &table, int current)
{
    if (current < 1 || current > 4)
        return std::nullopt;
    return table[size_t(current - 1)];
}

QString TelnetListForTrace(const QString &url)
{
    const qsizetype at = url.indexOf(QLatin1String("``"));
    if (at < 0)
        return url;
    QString out = url.left(at + 2);
    QString rest = url.mid(at + 2);
    // Keep the terminators so the shape of the list still shows.
    for (const QChar c : rest)
        if (c == QLatin1Char('%'))
            out += c;
    return out;
}

TelnetReport ReadTelnetReport(const QString &message, bool linkUp)
{
    if (message == QLatin1String("Connected"))
        return TelnetReport::Connected;
    if (message.contains(QLatin1String("error"), Qt::CaseInsensitive))
        return TelnetReport::Error;
    if (message.contains(QLatin1String("closing"), Qt::CaseInsensitive))
        return TelnetReport::Closing;
    if (message == QLatin1String("Closed"))
        return TelnetReport::Closed;
    // The socket states the server names; "connected" in another case is one.
    static const char *const states[] = {
        "Closed",         "Open",          "Listening",  "Connection Pending",
        "Resolving Host", "Host Resolved", "Connecting", "Connected",
        "Unknown"};
    for (const char *state : states)
        if (message.compare(QLatin1String(state), Qt::CaseInsensitive) == 0)
            return TelnetReport::NotConnected;
    return linkUp ? TelnetReport::Notice : TelnetReport::NotConnected;
}

} // namespace velorin::cluster
