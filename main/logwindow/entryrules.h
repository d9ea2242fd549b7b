#pragma once

#include "main/core/callsign.h"
#include "main/core/globals.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace velorin {

// No call to work with: a call box that is empty (or blank) or holds the
// word "NEW" in any letter case, as a fresh entry shows.
bool IsNoCall(const QString &call);

// The band stored for a band box: its leading number mapped to the band
// names ("20" and "20M" give "20M", "70CM" and ".7M" give ".7M", ".33M" and
// ".23M" keep their names); "SAT" for a box reading exactly SAT, else "UNK".
QString StoredBandName(const QString &bandBox);

// A frequency box's text with every "." removed, read as 10 Hz units. Empty
// text gives nullopt with `bad` false; text that is not digits and points
// gives nullopt with `bad` true.
std::optional<RadioFrequency> ReadFrequencyBox(const QString &text, bool *bad = nullptr);

// A frequency as an operator types it, in 10 Hz units: a text with one point
// is megahertz below 1000 ("14.025", "144.3") unless only its kilohertz
// reading lies in an amateur band, kilohertz from 1000 on ("1830.5"); any
// other text is read as ReadFrequencyBox does. Kilohertz too many for a
// frequency give nullopt with `bad` true.
std::optional<RadioFrequency> ReadTypedFrequency(const QString &text, bool *bad = nullptr);

// Why a signal report cannot be stored: a report is R (1-5), S (1-9) and,
// for CW and digital modes, T (1-9), "N" standing for 9, with an optional
// suffix letter (599X, 59A), or a signed decibel value of up to two digits
// (-12, +05). Empty when it can.
QString ReportProblem(const QString &report);

// The event box's text for a value: its leading decimal number in its
// shortest form (sign and decimals kept), "0" when it starts with none.
QString LeadingEventNumber(const QString &value);

// A country as the entity data names it, for the country box: the part
// before the first ":", "US" for the United States, in capitals on request.
QString EntityCountryText(const QString &country, bool allCaps);

// A callbook getter's answer, with "not found" (any letter case) taken as
// no answer.
QString CallbookAnswer(const QString &answer);

// City, state and country joined as the QTH box shows them:
// "Springfield, IL United States"; empty without a city.
QString ComposeQth(const QString &city, const QString &state, const QString &country);

// The QSL address block: "<call> via <MGR>\r\n" when a manager's call (1 to
// 11 characters, no blank) is given, then the address, then the country on
// its own line unless the country is the United States.
QString ComposeQslAddress(const QString &call, const QString &manager, const QString &address,
                          const QString &country);
// True when the manager box names a manager whose address is to be read.
bool ManagerGivesAddress(const QString &manager);

// Whether a report box of `length` characters moves the focus on in the mode.
bool ReportComplete(int length, bool cwMode, bool phoneMode);

// The mode to log from an RTTY or PSK window by setting "RTTYLogMode":
// "same as radio" logs the radio's last reported mode, "mmvari mode" the
// modem's mode, any other text is the mode itself.
QString ModemLogMode(const QString &rttyLogMode, const QString &radioMode, const QString &modemMode,
                     double pskSpeed = 0);

// The split of a contact as its social post names it: "QSX " and the
// transmit offset in kilohertz with two decimals ("QSX 5.00" for 500 in
// 10 Hz units, "QSX .50" for 50); empty without a transmit frequency or for
// an offset below 1.
QString SocialSplitText(std::optional<qint64> txFrequency, qint64 rxFrequency);

// The social post of a stored contact: "<my call> logged <call> on <rx>
// <split> <mode> #DX https://<site host>/<account call in lower case>".
QString SocialPostText(const QString &myCall, const QString &call, const QString &rxText,
                       const QString &splitText, const QString &mode, const QString &siteHost,
                       const QString &accountCall);

// One earlier comment as the comments box lists it: "17-Dec-2026 14:05: ",
// the comment (' shown as `, & as +), then an empty line.
QString CommentEntry(const QDateTime &timeStart, const QString &comment);

} // namespace velorin
