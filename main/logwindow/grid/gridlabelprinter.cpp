/*
 * Prints QSL labels for selected contacts and then marks them sent in the log. The constructor
 * asks for the print queues, and the answer settles which queue each maker's SDK is created with.
 * Both print methods read the contacts first, hand the SDK and a copy of the contacts to a run
 * aside, and meet again in finish(). The running flag, shared by both makers, is held from the
 * start of a run to its finish.
 */
#include "main/logwindow/grid/gridlabelprinter.h"

#include "main/core/contactchanges.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logwindow/grid/labelprinting.h"
#include "main/logwindow/grid/labelqueue.h"
#include "main/logwindow/logwindowservices.h"

#include <QFileInfo>
#include <QMessageBox>
#include <memory>

namespace velorin {

namespace {

// Reads the contacts from the log before the run starts, so the worker gets finished label data
// and does not need the globals. The band is worked out here from the frequency for the same
// reason.
QList<LabelContact> LabelContactsOf(Globals &g, const QList<qint64> &ids)
{
    QList<LabelContact> out;
    for (const ContactValues &row : ReadContacts(g.Log.path(), ids))
        out << LabelContactFor(row, [&g](qint32 f) { return GetBandFromFrequency(g, f); });
    return out;
}

// The run of `print` on its own printer, for the worker thread.
template <typename Sdk>
auto RunOnPrinter(std::unique_ptr<Sdk> sdk, const QString &path,
                  const QList<LabelContact> &contacts,
                  LabelRun (*print)(Sdk &, const QString &, const QList<LabelContact> &))
{
    // The closure shares ownership of the SDK, which keeps the closure copyable; a captured
    // unique_ptr would make it move-only. The SDK lives as long as the last copy.
    std::shared_ptr<Sdk> printer = std::move(sdk);
    return [printer, path, contacts, print] { return print(*printer, path, contacts); };
}

} // namespace

GridLabelPrinter::GridLabelPrinter(Globals &g, LogWindowServices &services, QWidget &dialogParent,
                                   QObject *parent)
    : QObject(parent), m_g(g), m_s(services), m_parent(dialogParent)
{
    // The label queues are asked for once, aside: the print server may be
    // slow or far away. The label commands stay off until it answers.
    m_s.askPrintQueues(this, [this](const QList<PrintQueue> &queues) {
        m_dymoQueue = ChooseLabelQueue(queues, LabelMaker::Dymo);
        m_brotherQueue = ChooseLabelQueue(queues, LabelMaker::Brother);
        // The trace tells whether a Brother label printer came up.
        DebugTrace(QStringLiteral("Brother init error: ") +
                   (m_brotherQueue.isEmpty() ? QStringLiteral("no Brother label printer queue")
                                             : QString()));
        if (m_dymoQueue.isEmpty())
            DebugTrace(QStringLiteral("Unable to create OLE objects"));
        m_g.labelPrinters().dymoQueueFound(!m_dymoQueue.isEmpty());
        // Set before the signal, so a slot that asks queuesKnown() or brotherReady() already sees
        // the answer.
        m_queuesKnown = true;
        emit queuesAnswered();
    });
}

void GridLabelPrinter::tell(const QString &text) const
{
    m_s.messageBox(&m_parent, text, QMessageBox::NoIcon, QMessageBox::Ok);
}

void GridLabelPrinter::printDymo(const QList<qint64> &selected)
{
    // One label run at a time; the first one reports when it is done.
    if (m_running)
        return;
    const QString path = m_g.Reports.QSLDymoLabel();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        tell(QStringLiteral("Can't find Dymo QSL label template."));
        return;
    }
    if (selected.isEmpty()) {
        // The Dymo path's own wording, as operators know it.
        tell(QStringLiteral("No slected QSO's found for printing."));
        return;
    }
    // The queue the print server named: the window does not ask it again.
    std::unique_ptr<DymoSdk> sdk = CreateDymoSdk(m_dymoQueue);
    if (!sdk) {
        DebugTrace(QStringLiteral("Unable to create OLE objects"));
        tell(QStringLiteral("Can't find Dymo label printer."));
        return;
    }
    const QList<LabelContact> contacts = LabelContactsOf(m_g, selected);
    // Raised only after every early return above; set sooner, a refused print would block all
    // later ones, since only finish() lowers it.
    m_running = true;
    RunLabelsAside(this, RunOnPrinter(std::move(sdk), path, contacts, PrintDymoLabels),
                   [this, contacts](const LabelRun &done) { finish(contacts, done); });
}

void GridLabelPrinter::printBrother(const QList<qint64> &selected)
{
    // The flag is shared with printDymo(), so a Dymo run under way also makes this call return
    // without a message.
    if (m_running)
        return;
    const QString path = m_g.DataPath + QStringLiteral("/QSL/QSLBrother.lbx");
    if (selected.isEmpty()) {
        tell(QStringLiteral("No selected QSO's found for printing."));
        return;
    }
    std::unique_ptr<BrotherSdk> sdk = CreateBrotherSdk(m_brotherQueue);
    if (!sdk) {
        tell(QStringLiteral("Can't open QSL label template."));
        return;
    }
    const QList<LabelContact> contacts = LabelContactsOf(m_g, selected);
    m_running = true;
    RunLabelsAside(this, RunOnPrinter(std::move(sdk), path, contacts, PrintBrotherLabels),
                   [this, contacts](const LabelRun &done) { finish(contacts, done); });
}

void GridLabelPrinter::finish(const QList<LabelContact> &contacts, const LabelRun &done)
{
    // Lowered first, so a listener of runDone() can already start the next run.
    m_running = false;
    // With the setting off nothing is written and the count is 0, which skips both the change
    // notice and the error message below. A negative count means that the marking failed.
    const int marked = m_g.Reports.ConvertPtoYLabel()
                           ? MarkPrintedLabelsSent(m_g.Log.path(), contacts, done.printed)
                           : 0;
    if (marked > 0)
        ContactsWritten(m_g.Log);
    // Emitted after the marks are stored and before any message, whatever the outcome of the run.
    emit runDone();
    if (marked < 0) {
        DebugTrace(QStringLiteral("AL labels: the printed labels could not be marked sent"));
        tell(QStringLiteral("The printed labels could not be marked sent in the log."));
    }
    if (!done.message.isEmpty())
        tell(done.message);
}

} // namespace velorin
