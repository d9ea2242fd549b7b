// The log grid's query: which contacts the grid lists and the row it stands
// on, the duplicate check and the row the carry-over of the station's data
// reads.
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/textencoders.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/grid/dupecriteria.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logwindowport.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QSqlQuery>
#include <utility>

namespace velorin {

namespace {

const QColor DupeColour(255, 192, 192);

} // namespace

QueryInputs LogGrid::queryInputs(const QString &call) const
{
    QueryInputs in;
    in.call = call;
    in.logName = m_g.Log.logName();
    in.allLogs = m_g.Log.allLogsView();
    if (in.allLogs)
        in.allLogNames = BuildAllLogsFilter(m_g.Log.allLogSelected(), m_g.Log.logName()).names;
    in.allContacts = m_logView.allContacts();
    in.useSelected = bUseSelected;
    in.modeBandOnly = bModeBandOnly;
    in.modeBox = boxText(QStringLiteral("Modetext"));
    in.bandBox = boxText(QStringLiteral("Bandtext"));
    m_request.fill(in, m_g.BandPlanDb);
    in.order = m_sort.order();
    return in;
}

void LogGrid::resyncTo(qint64 id)
{
    if (!m_model->hasQuery())
        return;
    const QList<qint64> kept = selectedIds();
    bBypassUpdate = true;
    m_model->refresh();
    bBypassUpdate = false;
    view()->viewport()->update();
    if (const int row = m_model->rowOfId(id); row >= 0)
        setCurrentRow(row);
    if (kept.size() < 2)
        return;
    m_positioning = true;
    selectAgain(kept);
    m_positioning = false;
}

void LogGrid::reloadKeeping(qint64 id)
{
    const QList<qint64> kept = selectedIds();
    m_positioning = true;
    m_model->refresh();
    setCurrentRow(m_model->rowOfId(id));
    selectAgain(kept);
    m_positioning = false;
    m_view->viewport()->update();
}

qint64 LogGrid::rememberedId() const
{
    if (m_listedContacts)
        return currentId();
    // Until it lists a contact the window stands where its load left it:
    // on the logbook's last row.
    qint64 id = -1;
    ReadFirstRow(m_g.Log.path(), QStringLiteral("SELECT id FROM MainLog ORDER BY id DESC LIMIT 1"),
                 {}, [&](const QSqlQuery &q) { id = q.value(0).toLongLong(); });
    return id;
}

void LogGrid::selectAgain(const QList<qint64> &ids)
{
    // The contacts selected before a re-read stay selected: a bulk change
    // works on them again next.
    QItemSelection again;
    for (const qint64 k : ids)
        if (const int row = m_model->rowOfId(k); row >= 0)
            again.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    m_view->selectionModel()->select(again, QItemSelectionModel::Select);
}

bool LogGrid::MakeQuery(const QString &logName, bool qsoOnly, QString &call)
{
    Q_UNUSED(qsoOnly)
    if (m_g.Log.allLogsView() &&
        BuildAllLogsFilter(m_g.Log.allLogSelected(), m_g.Log.logName()).noneSelected)
        message(NoLogsSelectedMessage(), QMessageBox::Information, QMessageBox::Ok);
    call.remove(QLatin1Char('\''));
    const bool wasNew = call.trimmed().compare(QLatin1String("new"), Qt::CaseInsensitive) == 0;
    if (IsNoCall(call)) {
        call.clear();
        m_w.setFilterCall(QString());
    }
    if (!m_g.Log.allLogsView() && !logName.isEmpty())
        m_g.Log.setLogName(logName);
    if (m_layout->moving())
        toggleMoveColumns();
    const qint64 remembered = rememberedId();

    QueryInputs in = queryInputs(call);
    const bool wildcard = call.contains(QLatin1Char('*')) && !m_request.awardWaiting();
    if (wildcard) {
        m_logView.setAllContacts(false);
        bSkipCarryOver = true;
        in.allContacts = false;
    }
    if (m_request.takeAward()) {
        m_logView.setAllContacts(false);
        if (m_request.awardDxcc() == 0)
            message(QStringLiteral("Velorin could not determine the entity for this call.\n\nAll "
                                   "contacts with undefined entities will be shown."),
                    QMessageBox::Warning, QMessageBox::Ok);
    }
    if (in.hasAwardFilter)
        m_logView.setAllContacts(false);
    m_request.used();

    const BuiltQuery q = BuildLogQuery(in, m_columns);
    m_positioning = true;
    if (!m_model->setQuery(m_g.Log.path(), q))
        trace(QStringLiteral("AL MQ err: ") + m_model->lastError());
    const int count = m_model->rowCount();
    m_listedContacts = m_listedContacts || count > 0;
    const bool allContacts = m_logView.allContacts();
    int row = -1;
    bDupeFound = false;
    // The carry-over of the station's data leaves the grid on the result's
    // last row; a query form that asked to skip it skips it once.
    const auto carryOver = [&] {
        if (!bSkipCarryOver && count > 0)
            row = count - 1;
        m_w.CopyPreviousContact(CarryFrom::LastRow);
    };
    const auto sameCall = [](const QString &c) {
        return QList<QueryCondition>{
            {QStringLiteral("call"), QueryCondition::Op::EqualIgnoringCase, {c}}};
    };
    if (!allContacts) {
        row = m_model->firstRowMatching(sameCall(call), m_columns);
        if (row >= 0 || count == 0)
            carryOver();
        else
            row = count - 1;
    } else if (count > 0) {
        row = m_model->rowOfId(remembered);
        if (row < 0)
            row = 0;
    }
    // Duplicate check: the last row that counts as the same contact.
    QList<QueryCondition> dupe;
    if (count > 0 && !call.isEmpty() && !allContacts) {
        DupeSources src;
        src.box = [this](const QString &column) {
            const EntryBoxDef *d = EntryBoxForColumn(column);
            return d ? boxText(d->box) : QString();
        };
        src.radioMode = m_g.Rig().sMode;
        src.radioBand = GetBandFromFrequency(m_g, m_g.Rig().lSplitFrequency);
        dupe = BuildDupeConditions(StyleDupeColumns(m_g.Log.path(), m_g.Log.style()), src);
    }
    if (!dupe.isEmpty()) {
        bSkipCarryOver = false;
        int found = m_model->lastRowMatching(dupe, m_columns);
        if (found >= 0) {
            bDupeFound = true;
            if (m_g.LogDupeAlert)
                emit dupeAlert();
        } else {
            const QString worked = m_w.filterCall().isEmpty() ? call : m_w.filterCall();
            found = m_model->lastRowMatching(sameCall(worked), m_columns);
        }
        if (found >= 0) {
            carryOver();
            row = found;
        } else {
            bSkipCarryOver = true;
            row = count - 1;
        }
    }
    // The skip asked for by this query ends with it.
    bSkipCarryOver = false;
    setCurrentRow(row);
    highlight(bDupeFound);
    m_positioning = false;
    // A result without rows moves the view to no row, which it does not
    // report.
    if (count == 0)
        noContactListed();
    if (!wasNew)
        m_w.FillEntityBoxes(call);
    bGridReady = count > 0 && !bDupeFound;
    m_logView.setGridOrder(SortOrderText(q.order).remove(QStringLiteral("mainlog.")));
    ShowRecordCount();
    if (QAction *all = command(1025))
        all->setChecked(m_logView.allContacts());
    emit queryPlaced(currentCallColumnText());
    return true;
}

void LogGrid::requery()
{
    QString call = boxText(QStringLiteral("Calltext"));
    MakeQuery(m_g.Log.logName(), true, call);
}

void LogGrid::ShowRecordCount()
{
    m_w.showStatusPane(1, QStringLiteral("QSOs: ") + QString::number(m_model->rowCount()));
}

void LogGrid::highlight(bool dupe)
{
    QPalette p = m_view->palette();
    const QPalette base = QApplication::palette();
    p.setColor(QPalette::Highlight, dupe ? DupeColour : base.color(QPalette::Highlight));
    p.setColor(QPalette::HighlightedText,
               dupe ? QColor(Qt::black) : base.color(QPalette::HighlightedText));
    m_view->setPalette(p);
}

bool LogGrid::takeCarryOverSkip()
{
    return std::exchange(bSkipCarryOver, false);
}

qint64 LogGrid::carryOverContact(CarryFrom from)
{
    const int count = m_model->rowCount();
    if (!m_model->hasQuery() || count == 0)
        return -1;
    if (from == CarryFrom::CurrentRow)
        return currentId();
    // The grid stands on the row read; the move is not the operator's.
    const bool positioning = std::exchange(m_positioning, true);
    setCurrentRow(count - 1);
    m_positioning = positioning;
    return m_model->idAt(count - 1);
}

QString LogGrid::currentCallColumnText() const
{
    const int row = currentRow();
    const QList<GridColumn> &columns = m_model->columns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c).caption == QLatin1String("Call"))
            return row < 0 ? QString() : m_model->data(m_model->index(row, c)).toString();
    return {};
}

} // namespace velorin
