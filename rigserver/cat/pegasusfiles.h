#pragma once

#include <QString>
#include <optional>

namespace tavrix::cat {

// The Ten-Tec Pegasus control program's exchange files. It writes the radio's
// state to "pegasus.out" and reads requests from "pegasus.in"; Tavrix reads
// the one and writes only the other.
constexpr const char *PegasusStateFile = "pegasus.out";
constexpr const char *PegasusRequestFile = "pegasus.in";

// The control folder is set and there: the bridge's callers ask before they
// hand it a request.
bool pegasusFolderExists(const QString &folder);

// A frequency in 10 Hz units as MHz with six decimals (1402500: "14.025000").
QString pegasusFrequencyText(qint32 frequency);

// The request text: frequency and mode, then the split frequency and mode
// when split is on. Empty when there is no frequency or mode to write.
QString pegasusRequestText(qint32 frequency, const QString &mode, qint32 splitFrequency,
                           bool splitOn);

// The state file: line 1 receive MHz, line 2 mode, line 3 transmit MHz
// (empty when not split), each ended by LF.
struct PegasusState
{
    qint32 frequency = 0; // 10 Hz units; 0 = no usable line
    std::optional<QString> mode;
    qint32 splitFrequency = 0; // 0 = no split line or no number on it
    // Line 3 holds something: only an empty or missing one means split off.
    bool splitLine = false;
};
PegasusState parsePegasusState(const QString &text);

// A "14.025" line to 10 Hz units; 0 when it holds no decimal point or number.
qint32 pegasusLineToUnits(const QString &line);

} // namespace tavrix::cat
