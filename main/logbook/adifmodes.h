#pragma once

#include <QString>

namespace velorin {

// ADIF 3.1.4's mode and submode enumeration: FT8 is a mode, FT4 a submode of
// MFSK, PSK31 a submode of PSK, USB a submode of SSB.
bool IsAdifMode(const QString &mode);
// The mode a submode belongs to; empty when the text is no ADIF submode.
QString AdifSubmodeParent(const QString &submode);

// A log's mode as ADIF writes it: MODE and, for a submode, SUBMODE.
struct AdifModePair
{
    QString mode;
    QString submode;
    bool valid() const { return !mode.isEmpty(); }
};

// The pair for a mode as the log keeps it ("FT4" gives MFSK and FT4, "PSK"
// stays PSK). `bandPlanAdif` is the band plan's ADIF name for the mode, used
// when the log's own name is no ADIF mode or submode. Letter case is ignored;
// invalid when neither names an ADIF mode.
AdifModePair AdifModeForLog(const QString &logMode, const QString &bandPlanAdif = {});

// The mode a log keeps for an imported MODE and SUBMODE: the submode when it
// belongs to the mode (or the mode is empty), else the mode. `submodeUsed`
// tells whether the submode went into the result.
QString LogModeFromAdif(const QString &mode, const QString &submode, bool *submodeUsed = nullptr);

} // namespace velorin
