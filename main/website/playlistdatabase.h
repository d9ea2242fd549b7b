#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "main/website/chartfiles.h"
#include "main/website/playlistfiles.h"
#include "main/website/slideshow.h"

class QSqlDatabase;
class QSqlTableModel;

namespace velorin {
class DbConnection;
}

namespace velorin::website {

// A row of table logstats with what the page keeps besides the chart's
// values.
struct LogStatRow
{
    qint64 id = 0;
    QString keyName;
    StatsRow row;
};

// The Live Settings window's own database, playlist.db in the Databases
// folder: the clip list (MainPlaylist), the photo album (slideshow) and the
// statistics slices (logstats), each with a model for its grid. The tables
// are made from the schema when missing; a damaged file is set aside and
// made anew.
class PlaylistDatabase
{
public:
    explicit PlaylistDatabase(const QString &path);
    ~PlaylistDatabase();
    PlaylistDatabase(const PlaylistDatabase &) = delete;
    PlaylistDatabase &operator=(const PlaylistDatabase &) = delete;

    bool isOpen() const;
    // What the operator is told about the file (recreated, unusable);
    // empty when all went well.
    QString notice() const { return m_notice; }
    QString path() const { return m_path; }

    // The grids' models: the clip table in stored order, the album by
    // photoorder, the slices in the order they were added.
    QSqlTableModel *clips() const { return m_clips.get(); }
    QSqlTableModel *slides() const { return m_slides.get(); }
    QSqlTableModel *stats() const { return m_stats.get(); }
    // The id of a model's row.
    static qint64 idOf(const QSqlTableModel *model, int row);
    // The model's row of the id, reading on past the rows read so far; -1
    // when the table has none.
    static int rowOf(QSqlTableModel *model, qint64 id);

    // The clip list in stored order, and the rows' ids in the same order.
    QList<PlaylistRow> clipRows() const;
    QList<qint64> clipIds() const;
    // Replaces the clip list whole (a fetch); false leaves it as it was.
    bool replaceClips(const QList<PlaylistRow> &rows);
    // The new row's id; none when it could not be stored.
    std::optional<qint64> addClip(const PlaylistRow &row);
    bool setClipUrl(qint64 id, const QString &audioUrl);
    bool deleteClip(qint64 id);

    QList<SlideRow> slideRows() const;
    QList<qint64> slideIds() const;
    bool replaceSlides(const QList<SlideRow> &rows);
    std::optional<qint64> addSlide(const SlideRow &row);
    bool setSlideOrder(qint64 id, int order);
    bool setSlideTransition(qint64 id, const QString &transition);
    // Deletes the rows and numbers the others 0, 1, 2, ... in album order.
    bool deleteSlides(const QList<qint64> &ids);

    QList<LogStatRow> statRows() const;
    QList<LogStatRow> statRows(int kind) const;
    bool replaceStats(const QList<LogStatRow> &rows);
    bool addStat(const LogStatRow &row);
    bool setStatCount(qint64 id, double count);
    bool deleteStats(const QList<qint64> &ids);

    // Reads every model again.
    void refresh() const;

private:
    QSqlDatabase db() const;
    bool exec(const QString &sql, const QVariantList &values = {}) const;
    // The ids the query gives, in its order.
    QList<qint64> ids(const QString &sql) const;
    // Runs `work` in one transaction, kept only when all of it succeeded;
    // `view` reads its table again either way.
    bool inTransaction(QSqlTableModel *view, const std::function<bool()> &work);
    bool insertClip(const PlaylistRow &row);
    bool insertSlide(const SlideRow &row);
    // The id the last insert gave, after `model` reads its table again.
    std::optional<qint64> added(QSqlTableModel *model) const;

    QString m_path;
    QString m_notice;
    std::unique_ptr<DbConnection> m_connection;
    std::unique_ptr<QSqlTableModel> m_clips, m_slides, m_stats;
};

} // namespace velorin::website
