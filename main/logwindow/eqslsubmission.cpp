/*
 * Uploads a stored contact to eQSL and marks it in MainLog once a reply reports success. submit()
 * queues the work; submitEqsl is tried first, and upload() runs when that returns false. Both get
 * a callback from answerTo(), which carries the contact's id and askedFor on to answered().
 * Nothing about a running upload is kept in members, so several can wait for their replies without
 * being mixed up.
 */
#include "main/logwindow/eqslsubmission.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/modetable.h"
#include "main/logbook/stationrules.h"
#include "main/logwindow/grid/contactreports.h"
#include "main/logwindow/logwindowservices.h"

#include <QMessageBox>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

namespace velorin {

EqslSubmission::EqslSubmission(Globals &g, LogWindowServices &services, QWidget &window)
    : QObject(&window), m_g(g), m_s(services), m_window(window)
{}

void EqslSubmission::submit(qint64 id, bool askedFor)
{
    // The upload talks to the service: it starts once the save has finished.
    QMetaObject::invokeMethod(
        this,
        [this, id, askedFor] {
            if (!m_s.submitEqsl(id, answerTo(id, askedFor)))
                upload(id, askedFor);
        },
        Qt::QueuedConnection);
}

std::function<void(const QStringList &messages)> EqslSubmission::answerTo(qint64 id, bool askedFor)
{
    // The callback can outlive this object, for instance when the window that owns it is destroyed
    // before the reply comes. The QPointer then reads null and the reply is dropped without
    // touching the log.
    return [self = QPointer<EqslSubmission>(this), id, askedFor](const QStringList &messages) {
        if (self)
            self->answered(id, askedFor, messages);
    };
}

void EqslSubmission::answered(qint64 id, bool askedFor, const QStringList &messages)
{
    bool added = false;
    for (const QString &status : messages) {
        // Messages go to the trace only for an upload nobody asked for while eQSLSendWhenLogged is
        // on; otherwise the operator sees each one.
        if (!SettingsFlag(m_g.Settings.get(), "eQSLSendWhenLogged") || askedFor)
            SpokenMessage(m_s, &m_window, status, QMessageBox::Information, QMessageBox::Ok);
        else
            DebugTrace(QStringLiteral("eQSL status: ") + status);
        // One message that starts with "OK: " is enough, and a later one does not undo it. The
        // match is case-sensitive.
        added = added || status.startsWith(QLatin1String("OK: "));
    }
    if (!added)
        return;
    DbConnection conn(m_g.Log.path());
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("UPDATE MainLog SET qsl_sent_via = 'eQSL' WHERE id = ?"));
    q.addBindValue(id);
    // The update runs only on an open connection; the failure branch picks its error text by the
    // same test.
    const bool marked = conn.isOpen() && q.exec();
    if (!marked) {
        // Unmarked, the contact would be offered for upload again.
        const QString error = conn.isOpen() ? q.lastError().text() : conn.errorText();
        DebugTrace(QStringLiteral("AL eQSL mark err: ") + error);
        SpokenMessage(
            m_s, &m_window,
            QStringLiteral("The contact was uploaded to eQSL but not marked as sent.\n\n") + error,
            QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // A contact deleted while its upload was out is not there to mark.
    if (q.numRowsAffected() < 1)
        return;
    ContactsWritten(m_g.Log, GridListing::AlreadyListed);
    emit contactMarked(id);
}

void EqslSubmission::upload(qint64 id, bool askedFor)
{
    calldata::PellumControl *pellum = m_s.pellum();
    if (!pellum) {
        DebugTrace(QStringLiteral("AL eQSL upload: no callsign control"));
        return;
    }
    // The contact is read here, not in submit(), so the upload carries the values as they stand
    // after the save. An empty list means the id is no longer in the log.
    const QList<ContactValues> rows = ReadContacts(m_g.Log.path(), {id});
    if (rows.isEmpty()) {
        SpokenMessage(m_s, &m_window, QStringLiteral("Record not found, data not submitted."),
                      QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    const QString defaultComment =
        m_g.Settings ? StoredSetting(*m_g.Settings, QStringLiteral("eQSLDefaultComment"), QString())
                     : QString();
    const QString bandPlan = m_g.BandPlanDb;
    const EqslUpload u = PrepareEqslUpload(
        rows.first(), [&bandPlan](const QString &mode) { return GetAdifMode(bandPlan, mode); },
        defaultComment);
    // A refusal ends the upload before anything is sent, so answered() is not called and the
    // contact stays unmarked.
    if (!u.refusal.isEmpty()) {
        SpokenMessage(m_s, &m_window, u.refusal,
                      u.information ? QMessageBox::Information : QMessageBox::Warning,
                      QMessageBox::Ok);
        return;
    }
    // The account details are opened anew for each upload and handed over before the contact is
    // submitted.
    const QString eqsl = OpenSecret(m_g, QStringLiteral("EQSLParms"), m_g.EQSLParms);
    pellum->SetEQSLParms(station::EqslUser(eqsl), station::EqslPassword(eqsl));
    pellum->SubmitEQSLLater(u.call, u.date, u.time, u.mode, u.band, u.frequency, u.rstReceived,
                            u.rstSent, u.comment, answerTo(id, askedFor));
}

} // namespace velorin
