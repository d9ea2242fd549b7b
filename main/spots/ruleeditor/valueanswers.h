#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace velorin::spots::ruleeditor {

// What the small value dialogs of the rule editor show for a value and what
// their answers become. Pure text work, kept apart from the windows.

// Spot Frequency Range: the six boxes, lower MHz/kHz/10 Hz then upper.
using FrequencyBoxes = std::array<QString, 6>;
FrequencyBoxes FrequencyBoxesFromValue(const QString &value);
// The six frequency parts the dialog leaves on OK: kilohertz padded or cut to
// three characters, tens of hertz to two, megahertz as typed.
FrequencyBoxes FrequencyParts(const FrequencyBoxes &boxes);
// The stored range, each part trimmed: "14.000.00 to 14.100.00".
QString FrequencyRangeValue(const FrequencyBoxes &parts);

// Continent: the six codes in their stored order.
const QStringList &ContinentCodes();
std::array<bool, 6> ContinentsInValue(const QString &value);
QString ContinentValue(const std::array<bool, 6> &ticked);

// Time Range: the two boxes shown for a stored range, and the range left.
std::array<QString, 2> TimeBoxesFromValue(const QString &value);
QString TimeRangeValue(const QString &start, const QString &end);

// Spot Source: 1..6 to the stored source; empty for no answer.
QString SourceName(int choice);

// Entity chooser: "291: United States" from a row of table prefixes.
QString EntityAnswer(const QString &dxcc, const QString &country);

// Spot Age: the code "1".."5" offered for a value, and the value of a code.
QString AgeCodeForValue(const QString &value);
struct AgeAnswer
{
    int minutes = 0;
    QString text; // empty: the code is not one of "1".."5"
};
AgeAnswer AgeForCode(const QString &code);

// Forward Spot: answers "1".."4" to the shown destination; empty otherwise.
QString ForwardDestination(const QString &answer);
// The option a value selects: 1 Packet, 2 Web, 3 External Program, 4 Sendora.
int ForwardOptionForValue(const QString &value);

// Contact Status: the state of its controls for a key and the key they build.
struct ContactStatus
{
    enum Kind { NoKind = -1, CallSign = 0, Entity, Zone, Prefix, Grid };
    Kind kind = CallSign;
    bool notChecked = true; // "NOT"
    bool confirmed = false; // else Worked
    bool lotw = false;
    enum Band { AnyBand, DxBand, BandAndMode };
    Band band = AnyBand;
    bool currentLog = false; // else All
    bool dxMode = false;     // else Any Mode
    bool qrp = false;
    bool bulletin = false;
    QString call;
};
ContactStatus ContactStatusFromKey(const QString &key);
QString ContactStatusKey(const ContactStatus &status);

// "Confirmed" when the key's number has bit 1 set, else "Worked".
QString ContactStatusValue(const QString &key);

} // namespace velorin::spots::ruleeditor
