/*
 * Turns the entry boxes, the chosen logs, the sort order and any pending request into the grid's
 * query, runs it on the model and decides which contact is current afterwards. make does the whole
 * of this, including the duplicate check; resyncTo and reloadKeeping read the same query again,
 * and sortBy changes only its order. A model reset loses the view's place, so ids and positions
 * are noted before a read and looked up again after it. m_positioning and m_bypass are raised
 * around row moves made here, to set them apart from the operator's.
 */
#include "main/logwindow/grid/loggridquery.h"

#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/textencoders.h"
#include "main/core/widgets/rowgrid.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/dupecriteria.h"
#include "main/logwindow/grid/gridselection.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logwindowport.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <utility>

namespace velorin {

namespace {

// Takes the place of the selection colour while the last query found a duplicate.
const QColor DupeColour(255, 192, 192);

QStringList MainLogColumns(const QString &logbook)
{
    QStringList out;
    ForEachRow(logbook, QStringLiteral("SELECT name FROM pragma_table_info('MainLog')"), {},
               [&](const QSqlQuery &q) { out << q.value(0).toString(); });
    return out;
}

} // namespace

// The stored order is parsed against m_columns, so the class must declare m_columns before m_sort:
// members are initialised in the order of their declaration.
LogGridQuery::LogGridQuery(const LogGridHost &host, QTableView &view, LogGridModel &model,
                           GridSelection &selection)
    : m_host(host), m_view(view), m_model(model), m_selection(selection),
      m_columns(MainLogColumns(host.g.Log.path())),
      m_sort(ParseSortOrder(host.g.LogComplexOrder, m_columns))
{
    // Text was stored but no sort key came out of it, so the grid starts without that order and
    // leaves a trace.
    if (!host.g.LogComplexOrder.trimmed().isEmpty() && m_sort.order().isEmpty())
        host.trace(QStringLiteral("AL sort: stored order ignored"));
}

// Gathers the state as it stands now. make still adjusts the returned copy for a wildcard call and
// afterwards marks the request as used.
QueryInputs LogGridQuery::inputs(const QString &call) const
{
    const Globals &g = m_host.g;
    QueryInputs in;
    in.call = call;
    in.logName = g.Log.logName();
    in.allLogs = g.Log.allLogsView();
    // Names are collected only for the view of several logs; otherwise the log name alone is
    // handed on.
    if (in.allLogs)
        in.allLogNames = BuildAllLogsFilter(g.Log.allLogSelected(), g.Log.logName()).names;
    in.allContacts = m_host.logView.allContacts();
    in.useSelected = m_narrowing.selectedOnly;
    in.modeBandOnly = m_narrowing.modeBandOnly;
    in.modeBox = m_host.boxText(QStringLiteral("Modetext"));
    in.bandBox = m_host.boxText(QStringLiteral("Bandtext"));
    m_request.fill(in, g.BandPlanDb);
    in.order = m_sort.order();
    return in;
}

// Reads the query again and goes back to the given contact if it is still listed, keeping a
// selection of several rows.
void LogGridQuery::resyncTo(qint64 id)
{
    if (!m_model.hasQuery())
        return;
    // A change read in late (an upload's answer, another window's save, a
    // label run) would close the cell's editor and drop what is typed.
    if (QWidget *editor = TypedCellEditor(m_view)) {
        // However many changes come in while the editor is open, one connection is made. The later
        // run goes to the contact current at that time, not to the id asked for now.
        if (!std::exchange(m_resyncAfterCell, true))
            connect(
                editor, &QObject::destroyed, this,
                [this] {
                    m_resyncAfterCell = false;
                    resyncTo(m_selection.currentId());
                },
                Qt::QueuedConnection);
        return;
    }
    // Taken before the refresh, whose model reset would lose the selection.
    const QList<qint64> kept = m_selection.ids();
    m_bypass = true;
    m_model.refresh();
    m_bypass = false;
    m_view.viewport()->update();
    if (const int row = m_model.rowOfId(id); row >= 0)
        m_selection.setCurrentRow(row);
    // A single selected row needs no more than the current row set above.
    if (kept.size() < 2)
        return;
    m_positioning = true;
    m_selection.selectAgain(kept);
    m_positioning = false;
}

// Unlike resyncTo, this does not wait for an open cell editor, holds m_positioning over the whole
// reload, and passes on -1 when the contact is no longer in the result.
void LogGridQuery::reloadKeeping(qint64 id)
{
    const QList<qint64> kept = m_selection.ids();
    m_positioning = true;
    m_model.refresh();
    m_selection.setCurrentRow(m_model.rowOfId(id));
    m_selection.selectAgain(kept);
    m_positioning = false;
    m_view.viewport()->update();
}

qint64 LogGridQuery::rememberedId() const
{
    // Set once a query has listed a contact and kept by make from then on.
    if (m_listedContacts)
        return m_selection.currentId();
    // Until it lists a contact the window stands where its load left it:
    // on the logbook's last row.
    qint64 id = -1;
    ReadFirstRow(m_host.g.Log.path(),
                 QStringLiteral("SELECT id FROM MainLog ORDER BY id DESC LIMIT 1"), {},
                 [&](const QSqlQuery &q) { id = q.value(0).toLongLong(); });
    return id;
}

// The order of steps matters: log and call are settled before inputs reads the state, the
// remembered contact is read before the model is reset, and the row is set only after the
// duplicate check. The caller's call text is changed in place.
bool LogGridQuery::make(const QString &logName, QString &call)
{
    Globals &g = m_host.g;
    LogWindowPort &w = m_host.window;
    if (g.Log.allLogsView() &&
        BuildAllLogsFilter(g.Log.allLogSelected(), g.Log.logName()).noneSelected)
        m_host.message(NoLogsSelectedMessage(), QMessageBox::Information, QMessageBox::Ok);
    call.remove(QLatin1Char('\''));
    // Noted before the call may be emptied below; it keeps FillEntityBoxes from running at the
    // end.
    const bool wasNew = call.trimmed().compare(QLatin1String("new"), Qt::CaseInsensitive) == 0;
    if (IsNoCall(call)) {
        call.clear();
        w.setFilterCall(QString());
    }
    if (!g.Log.allLogsView() && !logName.isEmpty())
        g.Log.setLogName(logName);
    emit started();
    const qint64 remembered = rememberedId();

    QueryInputs in = inputs(call);
    // Must be asked before takeAward below takes the waiting request.
    const bool wildcard = call.contains(QLatin1Char('*')) && !m_request.awardWaiting();
    // A call such as "K1*" asks for a filtered list, so the view of all contacts is left. The
    // inputs were filled before this, so they are changed along with the view's state.
    if (wildcard) {
        m_host.logView.setAllContacts(false);
        m_skipCarryOver = true;
        in.allContacts = false;
    }
    if (m_request.takeAward()) {
        m_host.logView.setAllContacts(false);
        if (m_request.awardDxcc() == 0)
            m_host.message(
                QStringLiteral("Velorin could not determine the entity for this call.\n\nAll "
                               "contacts with undefined entities will be shown."),
                QMessageBox::Warning, QMessageBox::Ok);
    }
    if (in.hasAwardFilter)
        m_host.logView.setAllContacts(false);
    m_request.used();

    const BuiltQuery q = BuildLogQuery(in, m_columns);
    m_positioning = true;
    if (!m_model.setQuery(g.Log.path(), q))
        m_host.trace(QStringLiteral("AL MQ err: ") + m_model.lastError());
    const int count = m_model.rowCount();
    m_listedContacts = m_listedContacts || count > 0;
    // Read only now because the steps above may have switched it off.
    const bool allContacts = m_host.logView.allContacts();
    int row = -1;
    m_dupeFound = false;
    // The carry-over of the station's data leaves the grid on the result's
    // last row; a query form that asked to skip it skips it once.
    const auto carryOver = [&] {
        if (!m_skipCarryOver && count > 0)
            row = count - 1;
        w.CopyPreviousContact(CarryFrom::LastRow);
    };
    const auto sameCall = [](const QString &c) {
        return QList<QueryCondition>{
            {QStringLiteral("call"), QueryCondition::Op::EqualIgnoringCase, {c}}};
    };
    if (!allContacts) {
        // Starts on the first contact with this very call. carryOver then moves to the last row,
        // unless the skip is set, in which case the match stays current.
        row = m_model.firstRowMatching(sameCall(call), m_columns);
        if (row >= 0 || count == 0)
            carryOver();
        else
            row = count - 1;
    } else if (count > 0) {
        // Listing all contacts keeps the contact that was current before; if it is not in the
        // result, the first row is taken.
        row = m_model.rowOfId(remembered);
        if (row < 0)
            row = 0;
    }
    // Duplicate check: the last row that counts as the same contact.
    QList<QueryCondition> dupe;
    if (count > 0 && !call.isEmpty() && !allContacts) {
        DupeSources src;
        // A column without an entry box gives empty text.
        src.box = [this](const QString &column) {
            const EntryBoxDef *d = EntryBoxForColumn(column);
            return d ? m_host.boxText(d->box) : QString();
        };
        src.radioMode = g.Rig().sMode;
        src.radioBand = GetBandFromFrequency(g, g.Rig().lSplitFrequency);
        dupe = BuildDupeConditions(StyleDupeColumns(g.Log.path(), g.Log.style()), src);
    }
    if (!dupe.isEmpty()) {
        m_skipCarryOver = false;
        int found = m_model.lastRowMatching(dupe, m_columns);
        if (found >= 0) {
            m_dupeFound = true;
            if (g.LogDupeAlert)
                emit dupeAlert();
        } else {
            // No duplicate: the last contact with the same call is shown instead, and a call set
            // as the window's filter goes before the typed one.
            const QString worked = w.filterCall().isEmpty() ? call : w.filterCall();
            found = m_model.lastRowMatching(sameCall(worked), m_columns);
        }
        if (found >= 0) {
            carryOver();
            // Set after carryOver, which may have chosen the last row.
            row = found;
        } else {
            m_skipCarryOver = true;
            row = count - 1;
        }
    }
    // The skip asked for by this query ends with it.
    m_skipCarryOver = false;
    m_selection.setCurrentRow(row);
    highlight(m_dupeFound);
    m_positioning = false;
    // A result without rows moves the view to no row, which it does not
    // report.
    if (count == 0)
        emit noContactListed();
    if (!wasNew)
        w.FillEntityBoxes(call);
    m_gridReady = count > 0 && !m_dupeFound;
    m_host.logView.setGridOrder(GridOrderText(q.order));
    showRecordCount();
    // Sent last, when the row, the highlight and the flags are settled.
    emit placed(currentCallColumnText());
    return true;
}

void LogGridQuery::requery()
{
    // A local copy, since make may strip or empty the text it is given.
    QString call = m_host.boxText(QStringLiteral("Calltext"));
    make(m_host.g.Log.logName(), call);
}

void LogGridQuery::showRecordCount() const
{
    m_host.window.showStatusPane(1, QStringLiteral("QSOs: ") + QString::number(m_model.rowCount()));
}

void LogGridQuery::sortBy(int column)
{
    if (!m_model.hasQuery() || column < 0 || column >= m_model.columns().size())
        return;
    const auto traceBad = [this] {
        m_host.trace(QStringLiteral(
            "A bad record has been found.  Please exit Velorin and run Maintenance."));
    };
    // Kept so that a click that leads to no usable order can be undone whole.
    const LogGridSort before = m_sort;
    // A column bound to no logbook field gives no statement to run.
    const std::optional<SortOrder> shown = m_sort.click(m_model.columns().at(column), m_columns);
    m_view.setCursor(Qt::ArrowCursor);
    if (!shown)
        return traceBad();
    // Same rows, new order; the same contact stays current and the columns
    // scrolled to stay in view.
    const qint64 id = m_selection.currentId();
    const int across = m_view.horizontalScrollBar()->value();
    const BuiltQuery previous = m_model.query();
    BuiltQuery q = previous;
    q.order = *shown;
    // A clause that failed, or one with no contact to keep current, is
    // neither used again nor stored.
    const auto fail = [&] {
        m_sort.undoClick(before);
        traceBad();
    };
    // Tested before the flags are raised, so this way out has none to lower.
    if (id < 0)
        return fail();
    m_bypass = true;
    m_positioning = true;
    if (!m_model.setQuery(m_host.g.Log.path(), q)) {
        // The failed query has left the model empty, so the former one is run again and its
        // contact made current.
        m_model.setQuery(m_host.g.Log.path(), previous);
        m_selection.setCurrentRow(m_model.rowOfId(id));
        m_positioning = false;
        m_bypass = false;
        return fail();
    }
    // Sent only once the order has worked, so a failed one is not passed on.
    emit orderChanged(SortOrderText(m_sort.order()));
    m_selection.setCurrentRow(m_model.rowOfId(id));
    m_view.horizontalScrollBar()->setValue(across);
    m_positioning = false;
    m_bypass = false;
    m_host.logView.setGridOrder(GridOrderText(*shown));
}

// Puts the former value back rather than false, so calls can be nested. Passing false for bypass
// lets the effects through during the step.
void LogGridQuery::withoutRowEffects(const std::function<void()> &step, bool bypass)
{
    const bool keep = std::exchange(m_bypass, bypass);
    step();
    m_bypass = keep;
}

void LogGridQuery::highlight(bool dupe)
{
    QPalette p = m_view.palette();
    // The normal colours come from the application's palette, because the view's own may still
    // hold those of a duplicate.
    const QPalette base = QApplication::palette();
    p.setColor(QPalette::Highlight, dupe ? DupeColour : base.color(QPalette::Highlight));
    p.setColor(QPalette::HighlightedText,
               dupe ? QColor(Qt::black) : base.color(QPalette::HighlightedText));
    m_view.setPalette(p);
}

// Reading the skip also ends it, so it works once.
bool LogGridQuery::takeCarryOverSkip()
{
    return std::exchange(m_skipCarryOver, false);
}

qint64 LogGridQuery::carryOverContact(CarryFrom from)
{
    const int count = m_model.rowCount();
    if (!m_model.hasQuery() || count == 0)
        return -1;
    // Only this case leaves the grid where it stands; otherwise the last row is made current.
    if (from == CarryFrom::CurrentRow)
        return m_selection.currentId();
    // The grid stands on the row read; the move is not the operator's.
    const bool positioning = std::exchange(m_positioning, true);
    m_selection.setCurrentRow(count - 1);
    m_positioning = positioning;
    return m_model.idAt(count - 1);
}

QString LogGridQuery::currentCallColumnText() const
{
    const int row = m_selection.currentRow();
    const QList<GridColumn> &columns = m_model.columns();
    // The column is found by its caption, since a log style may place it elsewhere or leave it
    // out. No such column, or no current row, gives empty text.
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).caption == QLatin1String("Call"))
            return row < 0 ? QString() : m_model.data(m_model.index(row, c)).toString();
    return {};
}

} // namespace velorin
