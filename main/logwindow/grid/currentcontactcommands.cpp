#include "main/logwindow/grid/currentcontactcommands.h"

#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/grid/contactreports.h"
#include "main/logwindow/grid/gridselection.h"
#include "main/logwindow/grid/loggridhost.h"
#include "main/logwindow/grid/loggridquery.h"
#include "main/logwindow/grid/qslmarks.h"
#include "main/logwindow/logwindowport.h"
#include "main/radio/rigdesk.h"

#include <QAction>
#include <QDateTime>
#include <QMessageBox>

namespace velorin {

namespace {

// The UTC time now to the minute: the end time stamped from the keyboard.
QDateTime MinuteNow()
{
    QDateTime t = QDateTime::currentDateTimeUtc();
    t.setTime(QTime(t.time().hour(), t.time().minute()));
    return t;
}

} // namespace

bool CurrentContactCommands::write(qint64 id, const QVariantMap &values,
                                   const QString &refusal) const
{
    QString error;
    if (WriteContactColumns(m_host.g.Log.path(), id, values, &error))
        return true;
    // A contact no longer in the logbook changes nothing and says nothing.
    if (!error.isEmpty())
        m_host.message(refusal + QStringLiteral("\n\n") + error, QMessageBox::Warning);
    return false;
}

void CurrentContactCommands::stampEndTime()
{
    const qint64 id = m_selection.currentId();
    if (id < 0)
        return;
    if (write(id, {{QStringLiteral("time_end"), MainLogDateTimeText(MinuteNow())}},
              QStringLiteral("The end time was not stored.")))
        ContactsWritten(m_host.g.Log, GridListing::AlreadyListed);
    m_query.reloadKeeping(id);
}

void CurrentContactCommands::markQsl(QslItem item, QAction &action)
{
    const bool set = !action.isChecked();
    action.setChecked(set);
    const qint64 id = m_selection.currentId();
    if (id >= 0 && write(id, QslItemWrite(item, set, QDate::currentDate()),
                         QStringLiteral("The QSL status was not stored.")))
        ContactsWritten(m_host.g.Log, GridListing::AlreadyListed);
    m_query.reloadKeeping(id);
}

void CurrentContactCommands::markEqslReceived()
{
    const qint64 id = m_selection.currentId();
    // The route only: the logbook does not count as changed for the backup.
    if (id >= 0)
        write(id, {{QStringLiteral("qsl_received_via"), QStringLiteral("eQSL")}},
              QStringLiteral("The QSL status was not stored."));
    m_query.reloadKeeping(id);
}

void CurrentContactCommands::tune()
{
    radio::RigDesk desk(m_host.g);
    const int row = m_selection.currentRow();
    if (row < 0)
        return;
    const QVariant rx = m_model.value(row, QStringLiteral("rx_frequency"));
    bool ok = false;
    const qint32 f = rx.toString().remove(QLatin1Char('.')).toInt(&ok);
    if (rx.isNull() || !ok || f <= 0)
        return;
    desk.tune(f);
    const QVariant tx = m_model.value(row, QStringLiteral("tx_frequency"));
    const qint32 t = tx.toString().remove(QLatin1Char('.')).toInt(&ok);
    if (!tx.isNull() && ok && t > 0 && t != f)
        desk.tuneSplit(t);
    else
        desk.endSplit();
}

void CurrentContactCommands::edit()
{
    if (!m_model.hasQuery())
        return;
    LogWindowPort &w = m_host.window;
    // The edit reads and saves the whole contact: a cell still being typed
    // goes in first, or its save would put the old text back.
    m_selection.commitTypedCell();
    m_host.openWindow(QStringLiteral("QSOEdit"));
    // The contact the edit left current stays so: a grid without a current
    // row would take its first row's call and entity at the next focus.
    m_query.reloadKeeping(m_selection.currentId());
    m_query.showRecordCount();
    // The edit may have added a mode to the mode table.
    w.FillModeList();
    // A contact still being stored keeps its entry.
    if (w.entryHeldForSave())
        return;
    w.ClearEditBoxes();
    w.setBoxText(QStringLiteral("Calltext"), QString());
    w.CopyPreviousContact(CarryFrom::CurrentRow);
}

} // namespace velorin
