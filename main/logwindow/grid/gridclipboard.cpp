/*
 * Carries out copy, cut, paste, delete and select-all for the log window. Copy, cut, paste and
 * select-all act on contacts while the grid has the focus and on the focused text widget
 * otherwise. For contacts, the ids chosen in m_selection go to m_contacts, and the result decides
 * between a message and the follow-up: m_query refreshes the grid, ContactsWritten reports the
 * change and the latest contacts are refreshed. Deleting also refills the history tree and tells
 * listeners which calls went.
 */
#include "main/logwindow/grid/gridclipboard.h"

#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/focusedtext.h"
#include "main/logwindow/grid/callhistorytree.h"
#include "main/logwindow/grid/gridselection.h"
#include "main/logwindow/grid/loggridhost.h"
#include "main/logwindow/grid/loggridquery.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/logwindowservices.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTableView>

namespace velorin {

GridClipboard::GridClipboard(const LogGridHost &host, QTableView &view, const LogGridModel &model,
                             GridSelection &selection, LogGridQuery &query,
                             CallHistoryTree &history)
    : m_host(host), m_view(view), m_model(model), m_selection(selection), m_query(query),
      m_history(history), m_contacts(host.g.Log.path())
{}

bool GridClipboard::gridHasFocus() const
{
    return m_view.hasFocus();
}

void GridClipboard::copy()
{
    // Chosen rows go to m_contacts as ids and leave the system clipboard alone in this method;
    // only the single cell below is put there as text.
    if (gridHasFocus() && m_selection.count() > 0) {
        const BusyPointer busy;
        m_contacts.copy(m_selection.ids());
        if (m_host.g.Devel)
            m_host.message(m_contacts.clipboard(), QMessageBox::NoIcon, QMessageBox::Ok);
        return;
    }
    if (gridHasFocus()) {
        // No rows chosen: the current cell's text, as a box gives its own.
        const QModelIndex cell = m_view.currentIndex();
        QApplication::clipboard()->setText(
            cell.isValid() ? m_model.cellText(cell.row(), cell.column()) : QString());
        return;
    }
    FocusedText(QApplication::focusWidget()).copy();
}

void GridClipboard::cut()
{
    if (gridHasFocus()) {
        if (m_selection.count() == 0)
            return; // nothing chosen: nothing moves
        const BusyPointer busy;
        const TransferResult r = m_contacts.cut(m_selection.ids());
        // A failed cut returns before the grid is listed anew, so rows and selection stay as they
        // were for another try.
        if (!r.ok()) {
            m_host.message(QStringLiteral("The QSO's were not cut.\n\n") + r.error,
                           QMessageBox::Warning);
            return;
        }
        // The grid is refreshed by this method itself, which is why ContactsWritten is told
        // AlreadyListed.
        m_query.requery();
        m_query.showRecordCount();
        ContactsWritten(m_host.g.Log, GridListing::AlreadyListed);
        m_host.services.refreshLatestContacts();
        return;
    }
    FocusedText(QApplication::focusWidget()).cut();
}

void GridClipboard::paste()
{
    if (gridHasFocus()) {
        {
            const BusyPointer busy;
            // Read before the paste runs, so the report below walks the ids that were asked for,
            // including those that turn out to be missing.
            const QList<qint64> copying = m_contacts.copyList();
            const TransferResult r = m_contacts.paste(m_host.g.Log.logName());
            // Told once the copies are stored, so no box waits inside the
            // logbook's transaction; "True" means the contact was not found.
            if (m_host.g.Devel && r.ok())
                for (const qint64 id : copying)
                    m_host.message(QStringLiteral("Copy record ") + QString::number(id) +
                                       (r.missing.contains(id) ? QStringLiteral(" True")
                                                               : QStringLiteral(" False")),
                                   QMessageBox::NoIcon, QMessageBox::Ok);
            if (!r.ok())
                m_host.message(QStringLiteral("The QSO's were not pasted.\n\n") + r.error,
                               QMessageBox::Warning);
            m_query.reloadKeeping(m_selection.currentId());
            m_query.showRecordCount();
            // A paste that succeeds without storing a row, because the list was empty or its
            // contacts are gone, does not report the logbook as changed.
            if (r.ok() && !r.ids.isEmpty())
                ContactsWritten(m_host.g.Log, GridListing::AlreadyListed);
        }
        // The paste is over: the main window's latest contacts follow under
        // the normal pointer.
        m_host.services.refreshLatestContacts();
        return;
    }
    FocusedText(QApplication::focusWidget()).paste();
}

void GridClipboard::deleteSelected()
{
    const int n = m_selection.count();
    // What the question names is what goes: the grid may be listed anew
    // while it is open (a call handed over, the clock), its selection with it.
    const QList<qint64> ids = m_selection.ids();
    // The calls are read while the rows are still in the model; after the removal contactsDeleted
    // could no longer name them.
    QStringList calls;
    for (const qint64 id : ids)
        calls << m_model.value(m_model.rowOfId(id), QStringLiteral("call")).toString();
    const int row = m_selection.currentRow();
    // Decides where the current row lands. With row 3 current and among the chosen, `land` is the
    // id of row 2; with row 0 it is -1 and no row is set. If the current contact is not being
    // deleted, `land` is its own id. An id is kept and not a row number, because the rows shift
    // when the grid is listed anew.
    const bool currentAmong = ids.contains(m_model.idAt(row));
    // The row above a deleted current one; a current one kept stays.
    const qint64 land = !currentAmong ? m_model.idAt(row) : row > 0 ? m_model.idAt(row - 1) : -1;
    // The tests run from left to right, so without focus or chosen rows no question appears and
    // nothing is removed.
    if (gridHasFocus() && n > 0 &&
        m_host.message(QStringLiteral("Delete %1 selected records?").arg(n), QMessageBox::Question,
                       QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
        m_view.setFocus();
        const BusyPointer busy;
        const TransferResult r = m_contacts.remove(ids);
        if (!r.ok())
            m_host.message(QStringLiteral("The QSO's were not deleted.\n\n") + r.error,
                           QMessageBox::Warning);
        else
            ContactsWritten(m_host.g.Log, GridListing::AlreadyListed);
        if (row >= 0) {
            m_query.requery();
            // The row above may have been deleted too: with rows 2 and 3 chosen and 3 current,
            // `land` is the id of row 2, which is in `ids`, so no row is set here.
            if (land >= 0 && !ids.contains(land))
                m_selection.setCurrentRow(m_model.rowOfId(land));
        }
        m_query.showRecordCount();
        // After the landing: its row change must not refill the entry.
        if (r.ok())
            emit contactsDeleted(calls, currentAmong);
    }
    m_host.services.refreshLatestContacts();
    // The mark must come before fill(), which refills only if the partial check shows or the
    // history is marked as changed. Both calls run even when the question was cancelled.
    m_history.changed();
    m_history.fill();
}

void GridClipboard::selectAll()
{
    if (!gridHasFocus()) {
        // The first hundred characters; the mode boxes keep theirs unselected.
        const FocusedText box(QApplication::focusWidget());
        if (box.isText() &&
            !box.control()->objectName().toLower().contains(QLatin1String("modetext")))
            box.selectAll(100);
        return;
    }
    m_selection.selectAll();
}

void GridClipboard::discardCut()
{
    // The list is read once and serves both the question and the removal, so the number shown is
    // the number handed to discard(). On Cancel the cut contacts stay held and can still be
    // pasted.
    const QList<qint64> held = m_contacts.held();
    if (held.isEmpty())
        return;
    if (m_host.message(
            QStringLiteral("Discard %1 cut QSO's that were not pasted?").arg(held.size()),
            QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const TransferResult r = m_contacts.discard(held);
    if (!r.ok())
        m_host.message(QStringLiteral("The cut QSO's were not discarded.\n\n") + r.error,
                       QMessageBox::Warning);
}

} // namespace velorin
