#pragma once

#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace velorin::website {

class LiveSettingsContext;
struct SiteAnswer;

// The site's one-line option record templates/layout.txt: fields each
// followed by "|". 1 banner kind, 2 album shown, 3 clip player, 8 and 9 the
// map centre, 10 the map zoom, 11 visitors may zoom, 12 the e-mail address.
namespace layout {
constexpr int BannerKind = 1;
constexpr int Album = 2;
constexpr int Player = 3;
constexpr int MapLatitude = 8;
constexpr int MapLongitude = 9;
constexpr int MapZoom = 10;
constexpr int VisitorZoom = 11;
constexpr int Email = 12;
} // namespace layout

// The record of a station the site has none for.
QString DefaultLayoutRecord(const QString &accountCall);

// The record with the fields set; what follows the last "|" (a line end)
// is dropped, and a field the record does not reach is not added.
QString LayoutWithFields(const QString &record, const QMap<int, QString> &fields);

// A value that would break the record: it holds "|" or a line break.
bool BreaksLayout(const QString &value);

// What the window's load shows of a record; a field the record lacks
// leaves its box as it is.
struct LayoutBoxes
{
    std::optional<QString> zoom;     // field 10, "5" when empty
    std::optional<bool> map;         // clear only when fields 8 and 9 are both "0"
    std::optional<bool> visitorZoom; // ticked when field 11 is "Y"
    std::optional<bool> albumShown;  // ticked when field 2 is "A"
};
LayoutBoxes ReadLayoutBoxes(const QString &record);

// The record as the site answered: there, missing (the service says the
// file is not there), or not known (no answer, an error page).
// What the operator reads when the site did not answer at all.
inline const QString SiteUnreachableText =
    QStringLiteral("the VelorinLive! site cannot be reached. Check that this computer is "
                   "connected to the internet and try again.");

// The status of a load that found no record on the site.
inline const QString NoSiteOptionsText =
    QStringLiteral("No site options yet: defaults shown (Save Option on the Photos page stores "
                   "them)");

struct LayoutFetch
{
    enum Kind { Record, Missing, Failed } kind = Failed;
    QString text;
    QString error;
};
LayoutFetch ClassifyLayoutAnswer(const SiteAnswer &answer);

// Downloads the record (asked once more after an empty answer).
void FetchLayout(LiveSettingsContext &ctx, std::function<void(const LayoutFetch &)> done);

// The common update step of every writer of the record: read it afresh,
// set the writer's fields, write the local copy html/layout.txt and send it
// into the site's templates folder. A missing record becomes the default
// record (with the writer's fields) only for writers that create it; a
// record that could not be read is never replaced.
struct LayoutWrite
{
    QMap<int, QString> fields;
    bool createMissing = false;
    // The internet-error report's text when the record could not be read
    // (empty: only "Error" in the status label).
    QString fetchFailure;
    QString uploadFailure = QStringLiteral("Upload to host failed");
    // The status line while the record goes.
    QString sending = QStringLiteral("Uploading...");
};
enum class LayoutResult { Uploaded, NotRead, NotWritten, NotSent };
void UpdateSiteLayout(LiveSettingsContext &ctx, const LayoutWrite &write,
                      std::function<void(LayoutResult)> done = {});

} // namespace velorin::website
