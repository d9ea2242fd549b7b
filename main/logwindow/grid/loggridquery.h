#pragma once

#include "main/logwindow/carryover.h"
#include "main/logwindow/grid/loggridhost.h"
#include "main/logwindow/grid/loggridsort.h"
#include "main/logwindow/grid/nextqueryrequest.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QTableView;

namespace velorin {

class GridSelection;
class LogGridModel;

// The view's narrowing: the selected contacts only (their menu item), the
// mode and band of the entry only; and whether the last look-up showed all
// contacts, which logging or clearing the entry brings back.
struct ViewNarrowing
{
    bool selectedOnly = false;
    bool modeBandOnly = false;
    bool lookupShowedAll = false;
};

// The grid's query: which contacts it lists and the row it stands on, the
// duplicate check, the sort by header clicks, the re-reads after a change and
// the row the carry-over of the station's data reads.
class LogGridQuery : public QObject
{
    Q_OBJECT

public:
    LogGridQuery(const LogGridHost &host, QTableView &view, LogGridModel &model,
                 GridSelection &selection);

    bool make(const QString &logName, QString &call);
    // The query again for the call in the entry.
    void requery();
    // Reads the rows again and stands on the contact `id` when listed; the
    // selected contacts stay selected. While a cell is being typed the read
    // waits until the cell is left, and then stands on the contact current
    // by then.
    void resyncTo(qint64 id);
    // The rows changed in place: reads them again and stands on the contact.
    void reloadKeeping(qint64 id);
    void showRecordCount() const;
    // A click on the header of `column`: same rows in the new order.
    void sortBy(int column);

    NextQueryRequest &request() { return m_request; }
    const NextQueryRequest &request() const { return m_request; }
    LogGridSort &sort() { return m_sort; }
    const SortOrder &order() const { return m_sort.order(); }
    ViewNarrowing &narrowing() { return m_narrowing; }
    const ViewNarrowing &narrowing() const { return m_narrowing; }
    // MainLog's columns, read once.
    const QStringList &logbookColumns() const { return m_columns; }

    // The grid moves by itself: a row change then has nothing to do.
    bool positioning() const { return m_positioning || m_bypass; }
    // Runs `step` without what a row change does to the entry, or (`bypass`
    // false) with it.
    void withoutRowEffects(const std::function<void()> &step, bool bypass = true);
    // The current row's colour: the duplicate's or the desktop's.
    void highlight(bool dupe);
    qint64 carryOverContact(CarryFrom from);
    bool takeCarryOverSkip();
    bool dupeFound() const { return m_dupeFound; }
    bool gridReady() const { return m_gridReady; }

signals:
    // A query is about to run.
    void started();
    // The query found the entry's duplicate.
    void dupeAlert();
    // The query found no contact: the view moved to no row unreported.
    void noContactListed();
    // A query has placed the grid: the text of the current row's Call column.
    void placed(const QString &callColumn);
    // A header click changed the kept order (the clause the setting
    // "LogComplexOrder" stores).
    void orderChanged(const QString &order);

private:
    QueryInputs inputs(const QString &call) const;
    // The contact a query comes back to in the all-contacts view.
    qint64 rememberedId() const;
    QString currentCallColumnText() const;

    const LogGridHost &m_host;
    QTableView &m_view;
    LogGridModel &m_model;
    GridSelection &m_selection;
    QStringList m_columns;
    NextQueryRequest m_request;
    LogGridSort m_sort;
    ViewNarrowing m_narrowing;
    bool m_positioning = false;
    bool m_bypass = false;
    bool m_skipCarryOver = false;
    // A query of this window has listed a contact.
    bool m_listedContacts = false;
    bool m_dupeFound = false;
    bool m_gridReady = false;
    // A re-read waits for the cell being typed.
    bool m_resyncAfterCell = false;
};

} // namespace velorin
