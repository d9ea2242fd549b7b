#pragma once

#include <QString>
#include <optional>

// Line formats of DX-cluster nodes as both network servers and the cluster
// windows read and write them. Positions in comments count from 1.
namespace velorin::netservers {

inline constexpr QLatin1String kCrLf("\r\n");

// `text` without leading and trailing blanks; tabs, CR and LF stay.
QString TrimBlanks(const QString &text);

// The number a line starts with (leading blanks skipped, read as far as it
// forms a decimal number); 0 when there is none.
double LeadingNumber(const QString &line);

// "DX de" at the first character.
bool IsClusterSpotLine(const QString &line);

// A node listing line rewritten into a spot line in Nimbrel's layout, or
// nothing when the line is not a listing line. `line` has no line end.
std::optional<QString> RewriteListingForTelnet(const QString &line);

// The same in Dunmere's layout; `line` may end with CR LF, the result has no
// line end.
std::optional<QString> RewriteListingForPacket(const QString &line);

bool IsWwvReport(const QString &line);
bool IsDisconnectMessage(const QString &line);

enum class PrivateNoteKind { None, Note, PatternOnly };
// Whether `line` is a private note for `myCall`; PatternOnly when the line
// holds "<call> de " but fails the colon test (a node prompt, for example).
PrivateNoteKind ClassifyPrivateNote(const QString &line, const QString &myCall);

// "Connected to <node>" for a connect message, nothing for any other line.
std::optional<QString> ConnectedToNodeText(const QString &line);

// The spot command sent to a node: "DX <call> <kHz> <note>", one line.
QString OutgoingSpotLine(const QString &dxCall, const QString &frequencyKhz, const QString &note);

// The web cluster's spot form; the calls and the frequency are put in URL
// form here, `encodedNote` is already in it.
QString WebSpotQuery(const QString &myCall, const QString &dxCall, const QString &frequencyKhz,
                     const QString &encodedNote);

// Page markers carried inside private notes.
inline constexpr QLatin1String kPageOpen("<Page:");
inline constexpr QLatin1String kPageClose(":Page>");
inline constexpr QLatin1String kPageForwardedOpen("<!Page:");
inline constexpr QLatin1String kPageForwardedClose(":Page!>");
inline constexpr QLatin1String kPageCodeOpen("<411Page:");
inline constexpr QLatin1String kPageCodeClose(":Page411>");

} // namespace velorin::netservers
