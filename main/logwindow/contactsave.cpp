/*
 * Takes the entry from the boxes to a stored contact. SaveEditFields checks the call, settles an
 * ambiguous prefix, completes frequency, band and mode from the typed boxes, and then turns a
 * snapshot of the boxes into a row for InsertContact. The earlier steps write their results back
 * into the boxes, so the snapshot has to come after them. A failed step reports through refuse and
 * returns nullopt before a row is stored; box changes made up to then stay.
 */
#include "main/logwindow/contactsave.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/callsign.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/leadingnumber.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/entitychoice.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entryform.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/logwindowservices.h"
#include "main/logwindow/typedfrequencies.h"
#include "main/radio/radiorules.h"
#include "main/radio/rigdesk.h"

#include <QMessageBox>
#include <QWidget>

namespace velorin {

// Shows the message first and moves the focus after it. m_refusedBox is set only when the named
// box has a widget, so a refusal without a box name leaves it empty.
void ContactSave::refuse(const QString &text, const QString &box)
{
    m_host.message(text, QMessageBox::Warning);
    if (QWidget *w = box.isEmpty() ? nullptr : m_entry.entryBox(box)) {
        w->setFocus(Qt::OtherFocusReason);
        m_refusedBox = box;
    }
}

// Works through the boxes alone: continent, DXCC number and country are rewritten there and reach
// the row with the later snapshot. Without a callsign control, or with no entity chosen, the boxes
// keep what they held.
void ContactSave::ResolveAmbiguousEntity(const QString &call)
{
    if (!m_s.pellum())
        return;
    const EntityResolution r = ResolveEntityChoice(
        *m_s.pellum(), call, m_g.BandPlanDb,
        [this, &call](const QList<EntityCandidate> &c) { return m_s.chooseEntity(call, c); });
    if (!r.chosen)
        return;
    // The look-up filled the boxes for the prefix's first entity; the pick
    // replaces all three, the continent too (FO: Clipperton lies in NA).
    m_entry.setBoxText(QStringLiteral("Continenttext"), QString());
    m_entry.SetEditField(QStringLiteral("Continent"), r.chosen->continent);
    m_entry.setBoxText(QStringLiteral("DXCCtext"), QString());
    m_entry.SetEditField(QStringLiteral("dxcc"), QString::number(r.chosen->dxcc));
    m_entry.setBoxText(QStringLiteral("Countrytext"), QString());
    m_entry.SetEditField(
        QStringLiteral("country"),
        EntityCountryText(r.chosen->country, SettingsFlag(m_g.Settings.get(), "logAllCaps")));
}

std::optional<qint64> ContactSave::SaveEditFields()
{
    // Emptied at the start so that refusedBox() speaks of this attempt and not of an earlier one.
    m_refusedBox.clear();
    radio::RigDesk desk(m_g);
    const QString call = m_entry.boxText(QStringLiteral("Calltext"));
    if (IsNoCall(call)) {
        refuse(QStringLiteral("Invalid call sign found."));
        return std::nullopt;
    }
    // The host puts the focus into the call box here, so refusedBox() stays empty for a bad call.
    if (const QString problem = CallProblem(call); !problem.isEmpty()) {
        refuse(problem);
        m_host.focusCallBox();
        return std::nullopt;
    }
    // Has to run before the snapshot below, or the row would carry the entity the boxes held
    // before the pick.
    ResolveAmbiguousEntity(call);

    // Frequency, band and mode from the receive box when no radio reports.
    const bool radioAnswers = m_g.Rig().sRigModel != QLatin1String("none") &&
                              !m_g.Rig().sRigModel.isEmpty() && m_g.Rig().lFrequency != 0;
    // Two separate facts: a radio may answer while LogFromRadio is off. The typed boxes then count
    // as the source, yet the row builder is still told that a radio answers.
    const bool radio = radioAnswers && m_g.LogFromRadio;
    if (!radio) {
        // The value returned is the name of the box at fault; it supplies both the text quoted in
        // the message and the box to focus.
        if (const std::optional<QString> box = m_typed.normalise()) {
            refuse(QStringLiteral("The contact with %1 was not stored.\n\nThe frequency %2 lies "
                                  "in no amateur band. Type it in megahertz (14.025) or "
                                  "kilohertz (14025.00).")
                       .arg(call, m_entry.boxText(*box)),
                   *box);
            return std::nullopt;
        }
    }
    const QString rxBox = QStringLiteral("Rx_Frequencytext");
    // An empty or zero receive box skips this block, leaving mode and band as they are.
    if (!radio && LeadingNumber(m_entry.boxText(rxBox), {.sign = false}) > 0) {
        if (const auto f = ReadFrequencyBox(m_entry.boxText(rxBox))) {
            // With LogFromRadio on but no radio answering, the typed frequency is handed to the
            // desk. With it off, the band plan supplies a mode, and only in place of "UNK", so a
            // mode the operator entered stands.
            if (m_g.LogFromRadio) {
                desk.tune(*f);
                desk.frequencyKnown(*f);
            } else if (m_entry.boxText(QStringLiteral("Modetext")) == QLatin1String("UNK")) {
                BandPlanIndex plan;
                DbConnection conn(m_g.BandPlanDb);
                if (conn.isOpen())
                    plan.load(conn.db());
                m_entry.setBoxText(QStringLiteral("Modetext"), plan.lookup(*f));
            }
            // Satellite mode wins over the frequency: the band becomes SAT whatever was typed.
            // Otherwise a band typed by hand is kept.
            if (m_entry.satelliteMode())
                m_entry.setBand(QStringLiteral("SAT"), true);
            else if (*f > 0 && !m_entry.bandTyped())
                m_entry.setBand(GetBandFromFrequency(m_g, *f), !m_g.LogFromRadio);
        }
    }
    const QString band = m_entry.boxText(QStringLiteral("Bandtext"));
    const QString tx = m_entry.boxText(QStringLiteral("Tx_Frequencytext"));
    // The transmit frequency is the fallback: it names the band only if the receive side left it
    // empty or "UNK".
    if (LeadingNumber(tx, {.sign = false}) > 0 && (band.isEmpty() || band == QLatin1String("UNK")))
        if (const auto f = ReadFrequencyBox(tx))
            m_entry.setBoxText(QStringLiteral("Bandtext"), GetBandFromFrequency(m_g, *f));
    // A band typed that reads as none of the log's is said, not stored as
    // "UNK" in its place; an empty box still logs an unknown band.
    if (const QString typed = m_entry.boxText(QStringLiteral("Bandtext")).trimmed();
        !typed.isEmpty() && typed != QLatin1String("UNK") &&
        StoredBandName(typed) == QLatin1String("UNK")) {
        refuse(QStringLiteral("The contact with %1 was not stored.\n\nThe band %2 is none the "
                              "log knows (160M to .23M, or SAT). Correct it, or empty the band "
                              "box to log the contact with an unknown band (UNK).")
                   .arg(call, typed),
               QStringLiteral("Bandtext"));
        return std::nullopt;
    }

    RowSettings rs;
    rs.logName = m_g.Log.logName();
    rs.allCaps = SettingsFlag(m_g.Settings.get(), "logAllCaps");
    rs.useLocalTime = m_g.UseLocalTime;
    rs.utcOffsetHours = m_g.TimeZone.utcOffsetHours();
    rs.automaticEntry = m_g.LogFromRadio;
    rs.satMode = m_entry.satelliteMode();
    rs.stamp = m_host.startStamp();
    rs.nowUtc = QDateTime::currentDateTimeUtc();
    const QString bandPlan = m_g.BandPlanDb;
    // The path is captured by value, so the converter does not depend on this object.
    rs.convertMode = [bandPlan](const QString &m) { return ConvertModeToLog(bandPlan, m); };
    rs.stationCall = m_g.MyCall;
    rs.radioAnswers = radioAnswers;
    // Reads the boxes only now, after the entity, frequency, mode and band steps have written to
    // them.
    const RowBuild built = BuildContactRow(m_host.snapshot(), rs);
    const QString notStored = QStringLiteral("The contact with %1 was not stored.\n\n").arg(call);
    if (!built.ok()) {
        refuse(notStored + built.message, built.badBox);
        return std::nullopt;
    }
    const InsertResult stored = InsertContact(m_g.Log.path(), built.row);
    if (!stored.ok()) {
        DebugTrace(QStringLiteral("AL SEF err: ") + stored.error);
        QString text = notStored + stored.error;
        // Maps the failing column back to its box so the operator reads a name from the window.
        // The box goes into the text only; refuse gets no box name, so the focus is not moved.
        if (const EntryBoxDef *d =
                stored.column.isEmpty() ? nullptr : EntryBoxForColumn(stored.column))
            text += QStringLiteral("\n\nBox: ") + d->box;
        refuse(text);
        return std::nullopt;
    }
    return stored.id;
}

} // namespace velorin
