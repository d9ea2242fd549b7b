#include "main/logwindow/grid/gridqsloutput.h"

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/logwindow/grid/contactreports.h"
#include "main/logwindow/grid/gridlabelprinter.h"
#include "main/logwindow/grid/gridselection.h"
#include "main/logwindow/grid/loggridhost.h"
#include "main/logwindow/grid/loggridquery.h"
#include "main/logwindow/grid/qsolistmailer.h"
#include "main/logwindow/logwindowport.h"

#include <QMessageBox>

namespace velorin {

GridQslOutput::GridQslOutput(const LogGridHost &host, const LogGridModel &model,
                             const GridSelection &selection, LogGridQuery &query)
    : m_host(host), m_model(model), m_selection(selection), m_query(query)
{
    if (host.g.Settings)
        m_nowMode = StoredWhole(*host.g.Settings, QStringLiteral("ALQSLNow"), 0).value_or(0);
    QWidget &dialogs = host.window.portWidget();
    m_labels = new GridLabelPrinter(host.g, host.services, dialogs, this);
    m_mailer = new QsoListMailer(host.g, host.services, dialogs, this);
    connect(m_labels, &GridLabelPrinter::queuesAnswered, this, &GridQslOutput::queuesAnswered);
    connect(m_labels, &GridLabelPrinter::runDone, this, &GridQslOutput::labelsDone);
}

// The window stores the mode as it closes (LogWindowFrame::store).
GridQslOutput::~GridQslOutput() = default;

bool GridQslOutput::labelQueuesKnown() const
{
    return m_labels->queuesKnown();
}

bool GridQslOutput::brotherReady() const
{
    return m_labels->brotherReady();
}

void GridQslOutput::printOrSubmitCurrent()
{
    // The card, the upload and the labels read the contacts as the logbook
    // holds them: a cell still being typed goes in first.
    m_selection.commitTypedCell();
    switch (m_nowMode) {
    case 0:
        if (m_model.rowCount() == 0)
            break;
        m_host.openWindow(QStringLiteral("QSLDesigner"), QString::number(m_selection.currentId()));
        break;
    case 1:
        submitCurrentToEqsl();
        break;
    case 2:
    case 3:
        if (m_selection.count() == 0) {
            m_host.message(QStringLiteral("Please select a QSO to print."), QMessageBox::NoIcon,
                           QMessageBox::Ok);
            break;
        }
        if (m_nowMode == 2)
            printDymo();
        else
            printBrother();
        break;
    default:
        break;
    }
}

void GridQslOutput::submitCurrentToEqsl()
{
    // The upload reads the contact from the logbook, and the grid's reload
    // after it would drop a cell still being typed.
    m_selection.commitTypedCell();
    // The contact is taken by its id now: a later move of the grid does not
    // change which contact the answer marks.
    const qint64 id = m_selection.currentId();
    const QList<ContactValues> rows =
        id >= 0 ? ReadContacts(m_host.g.Log.path(), {id}) : QList<ContactValues>{};
    if (rows.isEmpty()) {
        m_host.message(QStringLiteral("Record not found, data not submitted."),
                       QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    m_query.reloadKeeping(id);
    m_answerBox = false;
    emit eqslUploadAsked(id);
}

void GridQslOutput::printDymo()
{
    m_labels->printDymo(m_selection.count() == 0 ? QList<qint64>{} : m_selection.ids());
}

void GridQslOutput::printBrother()
{
    m_labels->printBrother(m_selection.count() == 0 ? QList<qint64>{} : m_selection.ids());
}

void GridQslOutput::emailList()
{
    // One list at a time: the window takes input while a mail goes out.
    if (m_mailer->busy())
        return;
    if (m_selection.count() == 0) {
        m_host.message(QStringLiteral("No contacts have been selected."), QMessageBox::NoIcon,
                       QMessageBox::Ok);
        return;
    }
    QStringList lines;
    for (const ContactValues &row : ReadContacts(m_host.g.Log.path(), m_selection.ids()))
        lines << QsoListLine(row, m_host.g.FrequencyFormat);
    m_mailer->send(lines);
}

} // namespace velorin
