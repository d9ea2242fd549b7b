/*
 * Turns a fetched page into a typed piece of content in two steps: cut out the preformatted block
 * and strip its markup, then pick the kind from marker words. The markers are sought in the whole
 * page, not in the cut, because they may stand outside the block. The Read functions chain both
 * steps and give nothing as soon as one of them does.
 */
#include "netservers/nimbrel/webpages.h"

#include "netservers/common/clusterlines.h"

#include <algorithm>

namespace velorin::netservers {

namespace {

// A marker counts only after the first character of the text.
bool holdsAfterFirst(const QString &text, QLatin1String marker)
{
    // Not found is -1 and a match at the very start is 0, so both fail.
    return text.indexOf(marker) > 0;
}

// Takes at most one line end from each side, so further empty lines stay.
void dropOuterCrLf(QString &text)
{
    if (text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
}

std::optional<QString> between(const QString &text, QLatin1String open, QLatin1String close)
{
    // The callers have checked that `open` occurs. `close` is sought only behind it, so a stray
    // closing tag earlier in the page does not count.
    const qsizetype at = text.indexOf(open);
    const QString after = text.mid(at + open.size());
    const qsizetype end = after.indexOf(close);
    if (end < 0)
        return std::nullopt;
    return after.left(end);
}

} // namespace

std::optional<QString> CutWebClusterPage(const QString &page)
{
    const QString lower = page.toLower();
    QString cut = page;
    // The lower-case copy only tells whether a block exists. The cut itself goes by exact case: a
    // page with <PRE> closed by </pre> gives nothing, while one that has only <Pre> is kept whole.
    if (lower.contains(QLatin1String("<pre>")) && lower.contains(QLatin1String("</pre>"))) {
        std::optional<QString> block;
        if (page.contains(QLatin1String("<PRE>")))
            block = between(page, QLatin1String("<PRE>"), QLatin1String("</PRE>"));
        else if (page.contains(QLatin1String("<pre>")))
            block = between(page, QLatin1String("<pre>"), QLatin1String("</pre>"));
        else
            block = page;
        if (!block)
            return std::nullopt;
        cut = *block;
    }
    dropOuterCrLf(cut);
    cut.remove(QLatin1String("<br>"));
    cut.remove(QLatin1String("</A>"));
    const QLatin1String anchor("<A href");
    // The search steps back 6 characters, one less than the anchor's 7. In "<A <A
    // href=x>href=y>text" the first match is at 3; removing it leaves "<A href=y>text", whose tag
    // at 0 is found because the search resumes at 0.
    for (qsizetype at = cut.indexOf(anchor); at >= 0;
         at = cut.indexOf(anchor, std::max<qsizetype>(0, at - (anchor.size() - 1)))) {
        const qsizetype close = cut.indexOf(QLatin1Char('>'), at);
        // An anchor tag never closed loses only its opening words. The text
        // closing up may form a new tag that begins just before `at`.
        cut.remove(at, close < 0 ? anchor.size() : close - at + 1);
    }
    // Blanks can hide a line end from the first pass: "\r\n \r\nspot" becomes " \r\nspot", then
    // "\r\nspot" after trimming, and only the second pass reaches "spot".
    cut = TrimBlanks(cut);
    dropOuterCrLf(cut);
    return TrimBlanks(cut);
}

std::optional<PageContent> ClassifyWebClusterPage(const QString &page, const QString &cut)
{
    if (cut.isEmpty())
        return std::nullopt;
    const QString lower = page.toLower();
    // The order of the tests decides when a page carries several markers: spots win over WWV, and
    // WWV over announcements.
    if ((holdsAfterFirst(lower, QLatin1String("summit")) &&
         !holdsAfterFirst(lower, QLatin1String("last 25 announcements "))) ||
        holdsAfterFirst(lower, QLatin1String("sendora")) || lower.contains(QLatin1String("toptd")))
        return PageContent{PageContent::Kind::Spots, cut};
    if (holdsAfterFirst(page, QLatin1String("WWV-info")))
        return PageContent{PageContent::Kind::Wwv, cut};
    if (holdsAfterFirst(lower, QLatin1String("announcements")))
        return PageContent{PageContent::Kind::Announcements, cut};
    // A page without a known marker is passed on whole, not as its cut.
    return PageContent{PageContent::Kind::Announcements, page};
}

std::optional<QString> CutServiceSpotList(const QString &page)
{
    const qsizetype open = page.indexOf(QLatin1String("<PRE>"));
    // Without an opening tag the search starts at the fifth character, so a closing tag alone can
    // still end a block.
    const QString after = open < 0 ? page.mid(4) : page.mid(open + 5);
    const qsizetype close = after.indexOf(QLatin1String("</PRE>"));
    if (close < 0)
        return std::nullopt;
    QString cut = after.left(close);
    cut.remove(QLatin1String("<br>"));
    return TrimBlanks(cut);
}

std::optional<PageContent> ClassifyServiceSpotList(const QString &page, const QString &cut)
{
    if (cut.isEmpty())
        return std::nullopt;
    // Unlike the web cluster test, these markers must match in case.
    if (holdsAfterFirst(page, QLatin1String("DX-spots")) ||
        holdsAfterFirst(page, QLatin1String("Sendora")))
        return PageContent{PageContent::Kind::Spots, cut};
    if (holdsAfterFirst(page, QLatin1String("WWV-info")))
        return PageContent{PageContent::Kind::Wwv, cut};
    if (holdsAfterFirst(page, QLatin1String("Announcements")))
        return PageContent{PageContent::Kind::Announcements, cut};
    return PageContent{PageContent::Kind::Announcements, page};
}

std::optional<PageContent> ReadWebClusterPage(const QString &page)
{
    const auto cut = CutWebClusterPage(page);
    return cut ? ClassifyWebClusterPage(page, *cut) : std::nullopt;
}

std::optional<PageContent> ReadServiceSpotList(const QString &page)
{
    const auto cut = CutServiceSpotList(page);
    return cut ? ClassifyServiceSpotList(page, *cut) : std::nullopt;
}

} // namespace velorin::netservers
