#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "main/website/playlistdatabase.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class QWidget;

namespace velorin::website {

class LiveSettingsContext;

// The slices' kinds and what they are counted by.
enum StatKind { ByBand = 3, ByMode = 4, Entities = 5 };
// The grid's row colour of a kind.
QColor StatKindColor(int kind);
// Bands with slices of their own, in order; the others count as "Other".
QStringList StatBands();

// What the statistics are computed from.
struct LogStatsCounts
{
    int total = 0;                                // contacts of the current log
    QList<std::pair<QString, int>> bands;         // each listed band, in order
    QList<std::pair<QString, int>> modes;         // each mode, letter case aside, as stored
    int worked = 0, confirmed = 0, reference = 0; // distinct entities
};
// Counts the current log of the logbook and the entities of the band plan;
// a query that fails counts 0.
LogStatsCounts CountLogStats(const QString &logbookPath, const QString &bandPlanPath,
                             const QString &logName);
// Contacts of the log whose band or mode is `value` (any letter case; the
// mode "SSB" takes USB and LSB too).
int CountLogContacts(const QString &logbookPath, const QString &logName, const QString &field,
                     const QString &value);

// "Get Stats": the slices in the order they are added.
QList<LogStatRow> LogStatsRows(const LogStatsCounts &counts);

// The recount after slices of a kind were deleted: the kind's remaining
// rows in table order, the contacts now, and each key's count. Gives the
// new percentages by id and an "Other" slice to add.
struct StatsRecount
{
    QList<std::pair<qint64, double>> updates;
    std::optional<double> newOther;
};
StatsRecount RecountStats(const QList<LogStatRow> &rows, int total,
                          const std::function<int(const QString &key)> &count);

// "Log Stats Data" and "Log Stats Appearance": the slices of the current
// log, their distances, and the charts' look saved to the site.
class LogStatsPages : public QObject
{
    Q_OBJECT
public:
    LogStatsPages(LiveSettingsContext &ctx, QWidget *dataPage, QWidget *lookPage);

    QTableView *grid() const { return m_grid; }
    void bindGrid();
    // The load: the look of the saved stats_init.php.
    void showAppearance(const QString &page);

    void getStats();
    void DeleteSelectedStats();
    void saveStats();

private:
    int selectedKind() const;
    void chooseColor();

    LiveSettingsContext &m_ctx;
    QTableView *m_grid;
    QRadioButton *m_band, *m_mode, *m_entities;
    std::array<QToolButton *, 13> m_swatch{};
    std::array<QRadioButton *, 13> m_swatchOption{};
    std::array<qint32, 13> m_colors{};
    QCheckBox *m_pie3d;
    QComboBox *m_transition;
    QPushButton *m_picker;
};

} // namespace velorin::website
