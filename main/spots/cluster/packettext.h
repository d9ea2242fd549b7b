#pragma once

#include <QString>
#include <optional>

namespace velorin::cluster {

// What a chunk of packet-node text says about the link.
struct PacketLinkChange
{
    bool connected = false;    // "*** CONNECTED to" or the node's prompt "<MyCall> de "
    bool disconnected = false; // "disconnected", any case
};
// The prompt counts only with a station call: without one every spot line
// (" de ") would look like a connect.
PacketLinkChange DetectPacketLink(const QString &text, const QString &myCall);

// The node's WWV report ("WWV de W1AW <18>: SFI=150, A=5, K=1, No Storms").
struct WwvReport
{
    QString solarFlux, aIndex, kIndex, forecast;
};
std::optional<WwvReport> ParseWwvReport(const QString &text);

// The first page not yet forwarded in the personal messages ("<Page:" ..
// ":Page>"): its text, with the markers in `paneText` rewritten so it goes
// once ("<!Page:" .. ":Page!>", or "<411Page:" .. ":Page411>" for numeric
// pages, whose text is "411").
std::optional<QString> TakePage(QString &paneText, bool numeric);

} // namespace velorin::cluster
