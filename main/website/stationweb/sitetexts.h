#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace velorin {

struct NetLogRecord;

namespace stationweb {

// A value for a site request: a blank becomes "+", every character other
// than a letter A-Z, a-z or a digit becomes "%" and two hexadecimal digits
// of its UTF-8 bytes, so no value can add, cut or alter a field.
QString FormEncode(const QString &value);

// The notes of a log post: a line feed becomes "<P>", the rest is encoded
// like every other value (a carriage return as %0D).
QString NetLogNotes(const QString &notes);

// Whole seconds from 1970-01-01 00:00 to `t`, its clock time taken as it
// stands; an empty time counts as date 0 (-2209161600).
qint64 DateToUnixSeconds(const QDateTime &t);

// What the log post carries besides the contact.
struct NetLogContext
{
    QString myCall;
    QString installationId;
    QString logName;
    bool logAllCaps = false;
    QString myLatitude, myLongitude;
    bool tweet = false;
    bool remote = false;
};

// The query of "/programs/log.php" for one contact, keys in the site's order.
QString NetLogQuery(const NetLogRecord &r, const NetLogContext &c);

// A version text's first three parts (major, minor, revision) as whole
// numbers; what follows them (a build number) does not count. Nothing for
// anything else.
using Version = std::array<int, 3>;
std::optional<Version> ParseVersion(const QString &text);

// What the published version means for the running one.
enum class VersionVerdict { Current, Newer, Unreleased, Unknown };
VersionVerdict CompareVersions(const QString &published, const Version &running);

// The propagation caption from the sun-data answer; `lastGood` keeps the
// last answer holding "|" (a failed request keeps the last figures).
QString PropagationCaption(QString &lastGood, const QString &answer);

// The last line of a track data file, split into its fields: frequency,
// split, mode and call; a field that is missing stays empty.
struct TrackData
{
    std::optional<qint32> frequency, split;
    std::optional<QString> mode, call;
};
std::optional<TrackData> ParseTrackData(const QString &fileText);
// "14.025.00" as 10 Hz units; nothing when it is no number above 0.
std::optional<qint32> TrackFrequency(const QString &field);

// Watches the packet node's text for its connect and disconnect texts; the
// tail kept between chunks finds a text split over two.
class PacketNodeWatch
{
public:
    enum class Change { None, Connected, Disconnected };
    Change take(const QString &chunk, const QString &myCall);
    QString tail() const { return m_tail; }

private:
    QString m_tail;
};

// Pane 2 for a live status report: icon, text and whether the spot hold
// ends; nothing for a report that changes nothing.
struct LivePane
{
    int icon = 0;
    QString text;
    bool releaseHold = false;
};
std::optional<LivePane> LiveStatusPane(int status, bool liveEnabled, bool forceOrlimb);

} // namespace stationweb
} // namespace velorin
