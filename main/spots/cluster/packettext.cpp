/*
 * Picks link changes, WWV figures and pages to forward out of the text a packet node sends. The
 * functions keep no state of their own: link detection and WWV parsing only read their text, while
 * TakePage rewrites the markers in the caller's text, and that rewriting is what keeps a page from
 * being taken twice.
 */
#include "main/spots/cluster/packettext.h"

namespace velorin::cluster {

PacketLinkChange DetectPacketLink(const QString &text, const QString &myCall)
{
    PacketLinkChange c;
    // The node's bells are no part of its words.
    const QString lower = QString(text).remove(QChar(7)).toLower();
    // Tested apart from the connect words, so one chunk can set both flags; their order in the
    // text is not reported.
    c.disconnected = lower.contains(QLatin1String("discon"));
    c.connected = lower.contains(QLatin1String("* connected to")) ||
                  (!myCall.trimmed().isEmpty() &&
                   lower.contains(myCall.trimmed().toLower() + QLatin1String(" de ")));
    return c;
}

std::optional<WwvReport> ParseWwvReport(const QString &text)
{
    if (!text.contains(QLatin1Char('=')) || !text.contains(QLatin1Char(',')))
        return std::nullopt;
    auto after = [](const QString &s, QChar c) {
        const qsizetype at = s.indexOf(c);
        return at < 0 ? QString() : s.mid(at + 1);
    };
    auto upTo = [](const QString &s, QChar c) {
        const qsizetype at = s.indexOf(c);
        return (at < 0 ? s : s.left(at)).trimmed();
    };
    // "SFI=150, A=5, K=1, No Storms" gives 150, 5, 1 and "No Storms": each step goes on from the
    // text behind the previous "=". When an "=" is missing, the remaining fields come out empty
    // and the report is still returned.
    WwvReport r;
    const QString r1 = after(text, QLatin1Char('='));
    r.solarFlux = upTo(r1, QLatin1Char(','));
    const QString r2 = after(r1, QLatin1Char('='));
    r.aIndex = upTo(r2, QLatin1Char(','));
    const QString r3 = after(r2, QLatin1Char('='));
    r.kIndex = upTo(r3, QLatin1Char(','));
    // Everything behind the K figure's comma, so further commas stay in the forecast.
    r.forecast = after(r3, QLatin1Char(',')).trimmed();
    return r;
}

std::optional<QString> TakePage(QString &paneText, bool numeric)
{
    static const QLatin1String open("<Page:"), close(":Page>");
    const qsizetype b = paneText.indexOf(open);
    const qsizetype e = paneText.indexOf(close);
    // A page whose closing marker has not arrived yet leaves the text untouched, so a later call
    // can still take it.
    if (b < 0 || e < 0 || b >= e)
        return std::nullopt;
    if (numeric) {
        paneText.replace(open, QLatin1String("<411Page:"))
            .replace(close, QLatin1String(":Page411>"));
        return QStringLiteral("411");
    }
    // From the colon that ends the opening marker up to the closing one.
    const QString page = paneText.mid(b + 5, e - b - 5);
    paneText.replace(open, QLatin1String("<!Page:")).replace(close, QLatin1String(":Page!>"));
    return page;
}

} // namespace velorin::cluster
