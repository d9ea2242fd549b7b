#pragma once

#include "main/core/reportsettings.h"

#include <QObject>

namespace velorin {

// Stored data that windows and servers keep a copy of in memory: the
// band-plan, mode and entity tables, the station web site's options that
// Live Settings keeps, and the notify rules (a folder's rename or delete
// rewrites the rules that file spots into it).
enum class StoredTable { BandPlan, Modes, Entities, LiveOptions, NotifyRules };

// Where an editor says it saved a table: every holder of a copy listens
// here and reads the table again before its next use.
class StoredTables : public QObject
{
    Q_OBJECT

public:
    explicit StoredTables(QObject *parent = nullptr);
    ~StoredTables() override;

    void tellSaved(StoredTable table) { emit saved(table); }
    // Report Settings closed with its choices kept, or a designer put a
    // template's orientation and grid format into them.
    void tellReportSettingsSaved(const ReportSettings &settings)
    {
        emit reportSettingsSaved(settings);
    }

signals:
    void saved(velorin::StoredTable table);
    void reportSettingsSaved(const velorin::ReportSettings &settings);
};

// Runs `reread` each time `table` is saved, for as long as `holder` lives:
// the holder's copy is read again before its next use.
template <typename Reread>
void RereadWhenSaved(const StoredTables &tables, StoredTable table, const QObject *holder,
                     Reread reread)
{
    QObject::connect(&tables, &StoredTables::saved, holder, [table, reread](StoredTable saved) {
        if (saved == table)
            reread();
    });
}

} // namespace velorin
