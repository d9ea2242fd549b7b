#pragma once

#include "main/core/globals.h"

#include <QString>
#include <optional>

namespace velorin {
class BandPlanIndex;
}

namespace velorin::cluster {

// What a terminal window's spot panel shows of one "DX de" line.
struct ShownSpot
{
    QString dxCall; // "unk" when the line names none
    double frequencyKHz = 0;
    QString frequencyText; // as the panel shows it
    QString note;          // without the time word
    QString rest;          // the note with the time word, as the line has them
    QString spotter;
    // The line's frequency word with its blank, regrouped as MHz, kHz and
    // its decimals ("14.025.0 "); empty without a point or with fewer than
    // three digits before it.
    QString sentFrequencyText;
    qint32 splitOffset = 0; // kHz, negative for down; 1000 or more in size: a frequency
    bool mentionsRtty = false;
    bool callOnly = false; // the line ends with the word after the frequency

    QString announce() const; // "JA1ABC on 14.025.0"
    QString thanks() const;   // note + " (tnx W3LPL)"
    // The Packet Cluster credits the note with its time: "up 2 1234Z (tnx W3LPL)".
    QString thanksWithTime() const;
    // The Packet Cluster names the frequency as the node wrote it, regrouped.
    QString announceAsSent() const;
};

// The kHz number a text begins with: digits with at most one point; 0 when
// it does not begin with a digit.
double LeadingKiloHertz(QStringView text);

// Reads a cluster spot line ("DX de W3LPL:  14025.0  JA1ABC  up 2  1234Z").
// Nothing for a line without ":", without text after the frequency, or with
// a frequency that reads as 0 or 10 GHz and above. The frequency is read as
// a kHz number, so "14025", "14025.0" and "14025.00" are the same; split
// hints ("up", "qsx", "down", "dn") are looked for only before the time
// field, and one of 10 GHz and above is none.
std::optional<ShownSpot> ReadShownSpot(const QString &line, qint32 frequencyFormat);

// Makes the spot the program's last cluster spot and restarts the spot age.
void RememberShownSpot(Globals &g, const ShownSpot &spot);

// Files the tune request for the last cluster spot: frequency, split (or the
// end of split) and the mode: the rtty hint, which it uses up, or else the
// mode the spot's text names as the spot manager's tune takes it, against the
// band plan's mode (an empty plan: none read). False when no spot has
// been shown.
bool FileTuneToLastSpot(Globals &g, const BandPlanIndex &plan);

// The spot age as the panels show it: "   4:07" below an hour, "1:04:07" above.
QString SpotAgeText(qint32 seconds);

} // namespace velorin::cluster
