#pragma once

#include <QObject>
#include <QString>

#include "main/website/chartfiles.h"

namespace velorin::website {

class SiteClient;

// "Save Stats": rewrites the working copy of stats_init.php in the local
// site folder (taken anew from the template when missing or damaged) and
// uploads it to the station's folder.
class StatsChartSaver : public QObject
{
    Q_OBJECT
public:
    StatsChartSaver(SiteClient &client, QString templateFile, QString workingCopy,
                    QObject *parent = nullptr);

    void SaveStatsChart(const StatsAppearance &look, const QList<StatsRow> &rows);

signals:
    // Empty `message` when the page went up; otherwise what the operator is
    // told, in a box with `icon` (a QMessageBox::Icon).
    void finished(const QString &message, int icon);

private:
    SiteClient &m_client;
    QString m_template, m_copy;
};

// The text of a chart page; nothing when it cannot be read.
std::optional<QString> ReadChartPage(const QString &path);
// Replaces a chart page whole.
bool WriteChartPage(const QString &path, const QString &text);

} // namespace velorin::website
