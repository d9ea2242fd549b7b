#include "main/spots/cluster/telnetnodes.h"

#include <QRegularExpression>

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

TelnetNodeTable ParseTelnetNodeList(const QString &url, const QString &myCall)
{
    TelnetNodeTable table;
    if (!url.contains(QLatin1Char('^'))) {
        const qsizetype bar = url.indexOf(QLatin1Char('|'));
        table[0].host = bar < 0 ? QString() : url.left(bar);
        table[0].port = bar < 0 ? QString() : url.mid(bar + 1);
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
    QString entryText = url;
    for (int k = 0; k < 4; ++k) {
        if (k > 0) {
            const qsizetype caret = entryText.indexOf(QLatin1Char('^'));
            if (caret < 0)
                break;
            entryText = entryText.mid(caret + 1);
        }
        TelnetNodeEntry &node = table[size_t(k)];
        const qsizetype bar = entryText.indexOf(QLatin1Char('|'));
        node.host = bar < 0 ? QString() : entryText.left(bar);
        if (bar >= 0) {
            const qsizetype at = entryText.indexOf(QLatin1Char('@'), bar + 1);
            node.port = entryText.mid(bar + 1, at < 0 ? -1 : at - bar - 1);
        }
        const qsizetype at = entryText.indexOf(QLatin1Char('@'));
        if (at >= 0) {
            const qsizetype caret = entryText.indexOf(QLatin1Char('^'), at + 1);
            if (caret >= 0)
                node.name = entryText.mid(at + 1, caret - at - 1);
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
    return table;
}

std::optional<TelnetNodeEntry> CurrentTelnetNode(const TelnetNodeTable &table, int current)
{
    if (current < 1 || current > 4)
        return std::nullopt;
    return table[size_t(current - 1)];
}

std::optional<quint16> TelnetPortNumber(const QString &portText)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d{1,6})"));
    const QRegularExpressionMatch m = leading.match(portText);
    if (!m.hasMatch())
        return std::nullopt;
    const int port = m.captured(1).toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return quint16(port);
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

} // namespace velorin::cluster
