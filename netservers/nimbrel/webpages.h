#pragma once

#include <QString>
#include <optional>

namespace velorin::netservers {

// What a fetched page holds, as the web cluster windows take it.
struct PageContent
{
    enum class Kind { Spots, Wwv, Announcements };
    Kind kind = Kind::Announcements;
    QString text;
};

// The cleaned block of a web cluster page; nothing when the page opens a
// preformatted block it never closes.
std::optional<QString> CutWebClusterPage(const QString &page);
// The event a web cluster page raises; nothing when the cut text is empty.
std::optional<PageContent> ClassifyWebClusterPage(const QString &page, const QString &cut);

// The same for the station web site service's spot list.
std::optional<QString> CutServiceSpotList(const QString &page);
std::optional<PageContent> ClassifyServiceSpotList(const QString &page, const QString &cut);

// Both steps; nothing when the page raises no data event.
std::optional<PageContent> ReadWebClusterPage(const QString &page);
std::optional<PageContent> ReadServiceSpotList(const QString &page);

} // namespace velorin::netservers
