#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace velorin::website {

// One marked block of a chart page: what stands between its opening marker
// (and the `kept` characters after it) and its closing marker is replaced.
// A line block's lines each begin a new line (CR LF); a record stands as it
// is. A block whose markers are not both there is left alone (false).
struct MarkedBlock
{
    QString open;
    int kept = 0;
    bool breakAfterPrefix = false;
    QString close;
    bool record = false;
};
bool RewriteBlock(QString &page, const MarkedBlock &block, const QStringList &lines);

// A value inside a PHP double-quoted string: "\", the double quote and "$"
// get a backslash before them.
QString PhpString(const QString &value);
// A stored colour (0x00BBGGRR) as six hexadecimal digits RRGGBB.
QString ColorHex(qint32 color);

// A row of table logstats: a slice of one of the three pies (kind 3 bands,
// 4 modes, 5 entities by QSL status).
struct StatsRow
{
    QString description;
    double count = 0; // percent
    qint32 distance = 0;
    int kind = 0;
};
// The appearance of the statistics charts.
struct StatsAppearance
{
    bool pie3d = true;
    QString transition = QStringLiteral("None");
    std::array<qint32, 13> colors{}; // "Color 1" to "Color 12", then "Back Color"
};
// stats_init.php with every block rewritten; nothing, with the operator's
// message, when a kind has no rows.
std::optional<QString> StatsChartPage(QString page, const StatsAppearance &look,
                                      const QList<StatsRow> &rows, QString *error = nullptr);
// What a saved stats_init.php holds of the appearance.
StatsAppearance ReadStatsAppearance(const QString &page);

// The values of the record that follows `open` in a chart page, split at
// ":", up to the first `close` after it (to the page's end without one);
// nothing without `open`.
std::optional<QStringList> ChartRecord(const QString &page, const QString &open,
                                       const QString &close = QString());

// The S-meter chart's design.
struct SmeterDesign
{
    QString style;
    qint32 low = 0, high = 0, average = 0, peak = 0, back = 0;
};
QString SubchartsPage(QString page, const SmeterDesign &design);
SmeterDesign ReadSmeterDesign(const QString &page);

// The working copy is taken as damaged below this many characters.
constexpr int kChartPageMinimum = 5000;

} // namespace velorin::website
