// The antennas and the rotor the antenna table gives a band.
#include "main/radio/radiocontrol.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/wholenumber.h"
#include "main/radio/jobdatabase.h"
#include "main/radio/radiorules.h"
#include "main/radio/serveranswer.h"
#include "main/radio/virtualkeys.h"
#include "tavrixproxy.h"

#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin::radio {

namespace {

// A NULL description converts to empty text, so it is shown as "Not specified" as well.
QString describe(const QVariant &description)
{
    const QString text = description.toString();
    return text.isEmpty() ? QStringLiteral("Not specified") : text;
}

// A stored number read into a 16-bit field, rounded half to even; one that
// does not fit is not taken, and the field keeps `kept`.
qint16 Field16(const QVariant &stored, qint16 kept)
{
    // 2.5 becomes 2 and 3.5 becomes 4. 65537 does not fit and leaves `kept`, whereas NULL reads as
    // 0 and is taken as 0.
    return WholeNumberOf<qint16>(std::nearbyint(stored.toDouble())).value_or(kept);
}

} // namespace

bool FindAntennaBandRow(QSqlQuery &q, const QString &band, QChar direction)
{
    // On true the query stands on the row found, and the caller reads the value from it. False
    // means either no such row or a database error; q.lastError() tells them apart.
    const QString key = AntennaBandKey(band, direction);
    const auto find = [&q](const QString &k) {
        if (!q.prepare(QStringLiteral("SELECT Preferred FROM bands WHERE Band = ? COLLATE NOCASE")))
            return false;
        q.addBindValue(k);
        return q.exec() && q.next();
    };
    // A band below 1 m stands as ".7R"; a table an earlier version filled
    // holds "0.7R" instead.
    return find(key) ||
           (!q.lastError().isValid() && key.startsWith(QLatin1Char('.')) && find(u'0' + key));
}

// --- Antennas and rotor by band ---

qint16 RadioControl::InitRadioRotorAntennas(const QString &band)
{
    // The previous band's state is cleared before anything can fail, so an early return leaves
    // none of it behind.
    AntennaRotorState &a = m_g.Antennas;
    a.clearBand();
    DatabaseConnection antennas(m_g.AntennasDb);
    if (!antennas.ok()) {
        a.setCurrentRotorCode(0);
        return 0;
    }
    QSqlQuery q(antennas.db());
    // A band without a row simply has no antenna, 0. Only a database error is traced.
    const auto preferred = [&](QChar direction) -> qint16 {
        if (FindAntennaBandRow(q, band, direction))
            return Field16(q.value(0), 0);
        if (q.lastError().isValid())
            DebugTrace(QStringLiteral("Antenna database: ") + q.lastError().text());
        return 0;
    };
    const qint16 rx = preferred(QLatin1Char('R'));
    const qint16 tx = preferred(QLatin1Char('T'));
    const QString antennaSql =
        QStringLiteral("SELECT Rotor, \"Offset\", Description FROM antennas WHERE Number = ?");
    if (rx > 0) {
        // The transmit antenna stands in when the receive antenna's number has no row. With no
        // receive antenna set for the band, this whole block is skipped, rotor included.
        const bool rxFound = firstRow(q, antennaSql, rx);
        if (rxFound || firstRow(q, antennaSql, tx)) {
            // The same query object serves the rotor lookup further down, so the antenna's values
            // must be taken out before that runs.
            const qint16 rotor = Field16(q.value(0), a.rotorNumber());
            const qint16 offset = Field16(q.value(1), a.antennaOffset());
            // The rotor as taken, not as stored (2.6, NULL, 65537).
            DebugTrace(QLatin1String(rxFound ? "RX" : "TX") +
                       QStringLiteral(" Ant init: current rotor # is ") + QString::number(rotor));
            if (rxFound)
                a.useRxAntenna(rotor, offset, describe(q.value(2)));
            else
                a.useTxAntenna(rotor, offset, describe(q.value(2)));
        }
        DebugTrace(QStringLiteral("Rotor init: pRotorEnabled = ") +
                   (a.rotorEnabled() ? QStringLiteral("True") : QStringLiteral("False")));
        if (a.rotorNumber() > 0) {
            a.enableRotor(true);
            const qint16 k = a.rotorNumber();
            if (!firstRow(q,
                          QStringLiteral("SELECT Description, StopBearing FROM rotors "
                                         "WHERE Number = ?"),
                          k)) {
                DebugTrace(QStringLiteral("Rotor init failed: %1 not found").arg(k));
                // No rotor of an earlier band may be turned in its place.
                a.setCurrentRotorCode(0);
            } else {
                const QString description = q.value(0).toString();
                a.setRotorStopBearing(Field16(q.value(1), a.rotorStopBearing()));
                DebugTrace(QStringLiteral("Rotor init: current # is %1").arg(k));
                DebugTrace(QStringLiteral("Rotor init: current desc is ") + description);
                // Rotors are numbered from 1 but their slots from 0, so rotor 4 uses slot 3.
                if (k >= 1 && k <= 4) {
                    const size_t i = size_t(k - 1);
                    a.setCurrentRotorCode(a.rotorCode(i));
                    // Without a server object, or when the call gives no answer, the rotor is
                    // recorded with 0, just as fail() does.
                    auto initialise = [&] {
                        a.rotorOpened(
                            i, m_rig
                                   ? answer(m_rig->RotorInit(description), "RotorInit").value_or(0)
                                   : 0);
                    };
                    auto fail = [&] { a.rotorOpened(i, 0); };
                    // A rotor that is ready already only has its port selected; RotorInit is not
                    // run again at each change of band.
                    if (a.rotorReady(i)) {
                        SetRotorPort(k);
                    } else if (description == QLatin1String("ARSWIN")) {
                        // For this description no port is set. What counts is whether the program
                        // is running, and a missing server object or answer is taken as not
                        // running.
                        if (m_rig &&
                            answer(m_rig->IsARSWINOpen(), "IsARSWINOpen").value_or(false)) {
                            initialise();
                        } else {
                            m_w.notice(QStringLiteral("ARSWIN is not running."),
                                       QMessageBox::Warning);
                            fail();
                        }
                    } else if (SetRotorPort(k)) {
                        initialise();
                    } else {
                        fail();
                    }
                } else {
                    a.setCurrentRotorCode(0); // only rotors 1 to 4 exist
                }
                if (a.currentRotorCode() > 0 && m_rig) {
                    // Adding 720, two full turns, keeps the direction: a reading of 90 asks the
                    // map for 810. A sum above 32767 does not fit the 16-bit bearing and is
                    // dropped.
                    const QString position =
                        answer(m_rig->GetRotorPosition(a.currentRotorCode()), "GetRotorPosition")
                            .value_or(QString());
                    // A position the rotor cannot have turns the map nowhere.
                    if (const auto bearing =
                            WholeNumberOf<qint16>(720 + std::nearbyint(LeadingNumber(position))))
                        a.askMapBearing(*bearing);
                }
            }
        } else {
            // The antenna has no rotor, so none may stay current.
            a.setCurrentRotorCode(0);
        }
    }
    // Looked up on its own, so the transmit description is set even when the band has no receive
    // antenna.
    if (tx > 0 && firstRow(q, antennaSql, tx))
        a.setTxAntennaDescription(describe(q.value(2)));
    // This is the rotor's number in the table, not the code the server gave for it.
    return a.rotorNumber();
}

} // namespace velorin::radio
