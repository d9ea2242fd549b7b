#pragma once

class QAction;

namespace velorin {

class GridSelection;
class LogGridModel;
class LogGridQuery;
struct LogGridHost;
enum class QslItem;

// The commands on the grid's current contact: its end time, its QSL marks,
// the radio tuned to it and its edit in QSO Edit.
class CurrentContactCommands
{
public:
    CurrentContactCommands(const LogGridHost &host, LogGridModel &model,
                           const GridSelection &selection, LogGridQuery &query)
        : m_host(host), m_model(model), m_selection(selection), m_query(query)
    {}

    // The end time now, to the minute.
    void stampEndTime();
    // A QSL Status item flips its mark (`action` as it was before the choice).
    void markQsl(QslItem item, QAction &action);
    void markEqslReceived();
    void tune();
    void edit();

private:
    // Writes columns of the contact `id`; a write the logbook refuses is told
    // after `refusal`. True when the contact was written.
    bool write(qint64 id, const QVariantMap &values, const QString &refusal) const;

    const LogGridHost &m_host;
    LogGridModel &m_model;
    const GridSelection &m_selection;
    LogGridQuery &m_query;
};

} // namespace velorin
