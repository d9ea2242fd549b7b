#pragma once

#include "main/designers/qsl/qslcontacts.h"

#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace velorin::designers::qsl {

// The per-contact text objects of a card, in the order the print run fills them.
inline const QStringList &CardFieldNames()
{
    static const QStringList names{QStringLiteral("Msg"),   QStringLiteral("Rig"),
                                   QStringLiteral("Pwr"),   QStringLiteral("Ant"),
                                   QStringLiteral("Amp"),   QStringLiteral("Mgr"),
                                   QStringLiteral("RigPwr")};
    return names;
}

// The text a per-contact object shows for a contact; nothing for another name.
std::optional<QString> ComposeCardField(const QString &name, const CardContact &contact);

// The band text of a frequency in 10 Hz units.
using BandOfFrequency10Hz = std::function<QString(qint32 frequency)>;

// One row of the report box: call, date ("dd-MMM-yyyy", English month),
// time ("hhmm"), band, mode, report, with the fallbacks of a printed card.
struct ReportRow
{
    QString call, date, time, band, mode, report;
    QString bandAsStored;     // the report text keeps the band as logged
    bool bandUnknown = false; // neither a band nor a receive frequency
};
ReportRow ReportRowOf(const CardContact &contact, const BandOfFrequency10Hz &bandOf);
// "CALL|05-Jan-2023|1234|20M|SSB|59|"
QString ReportText(const ReportRow &row);

} // namespace velorin::designers::qsl
