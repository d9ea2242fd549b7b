/*
 * Translates between the log's single mode name and ADIF's pair of mode and submode. The static
 * list is turned once into a set of modes and a hash from submode to parent mode, and both
 * directions of the translation look names up there. Lookups trim and upper-case their input, so
 * names in the list must be upper case to be found.
 */
#include "main/logbook/adifmodes.h"

#include <QHash>
#include <QSet>

namespace velorin {

namespace {

struct ModeEntry
{
    const char *mode;
    const char *submodes; // blank-separated; "|" separates names holding blanks
};

// ADIF 3.1.4, Mode enumeration, with its submodes.
const ModeEntry Modes[] = {
    {"AM", ""},
    {"ARDOP", ""},
    {"ATV", ""},
    {"CHIP", "CHIP64|CHIP128"},
    {"CLO", ""},
    {"CONTESTI", ""},
    {"CW", "PCW"},
    {"DIGITALVOICE", "C4FM|DMR|DSTAR|FREEDV|M17"},
    {"DOMINO", "DOM-M|DOM4|DOM5|DOM8|DOM11|DOM16|DOM22|DOM44|DOM88|DOMINOEX|DOMINOF"},
    {"DYNAMIC", "VARA HF|VARA SATELLITE|VARA FM 1200|VARA FM 9600"},
    {"FAX", ""},
    {"FM", ""},
    {"FSK441", ""},
    {"FT8", ""},
    {"HELL", "FMHELL|FSKHELL|HELL80|HELLX5|HELLX9|HFSK|PSKHELL|SLOWHELL"},
    {"ISCAT", "ISCAT-A|ISCAT-B"},
    {"JT4", "JT4A|JT4B|JT4C|JT4D|JT4E|JT4F|JT4G"},
    {"JT6M", ""},
    {"JT9",
     "JT9-1|JT9-2|JT9-5|JT9-10|JT9-30|JT9A|JT9B|JT9C|JT9D|JT9E|JT9E FAST|JT9F|JT9F FAST|JT9G|"
     "JT9G FAST|JT9H|JT9H FAST"},
    {"JT44", ""},
    {"JT65", "JT65A|JT65B|JT65B2|JT65C|JT65C2"},
    {"MFSK",
     "FSQCALL|FST4|FST4W|FT4|JS8|JTMS|MFSK4|MFSK8|MFSK11|MFSK16|MFSK22|MFSK31|MFSK32|MFSK64|"
     "MFSK64L|MFSK128|MFSK128L|Q65"},
    {"MSK144", ""},
    {"MT63", ""},
    {"OLIVIA", "OLIVIA 4/125|OLIVIA 4/250|OLIVIA 8/250|OLIVIA 8/500|OLIVIA 16/500|OLIVIA 16/1000|"
               "OLIVIA 32/1000"},
    {"OPERA", "OPERA-BEACON|OPERA-QSO"},
    {"PAC", "PAC2|PAC3|PAC4"},
    {"PAX", "PAX2"},
    {"PKT", ""},
    {"PSK", "8PSK125|8PSK125F|8PSK125FL|8PSK250|8PSK250F|8PSK250FL|8PSK500|8PSK500F|8PSK1000|"
            "8PSK1000F|8PSK1200F|FSK31|PSK10|PSK31|PSK63|PSK63F|PSK63RC4|PSK63RC5|PSK63RC10|"
            "PSK63RC20|PSK63RC32|PSK125|PSK125C12|PSK125R|PSK125RC10|PSK125RC12|PSK125RC16|"
            "PSK125RC4|PSK125RC5|PSK250|PSK250C6|PSK250R|PSK250RC2|PSK250RC3|PSK250RC5|PSK250RC6|"
            "PSK250RC7|PSK500|PSK500C2|PSK500C4|PSK500R|PSK500RC2|PSK500RC3|PSK500RC4|PSK800C2|"
            "PSK800RC2|PSK1000|PSK1000C2|PSK1000R|PSK1000RC2|PSKAM10|PSKAM31|PSKAM50|PSKFEC31|"
            "QPSK31|QPSK63|QPSK125|QPSK250|QPSK500|SIM31"},
    {"PSK2K", ""},
    {"Q15", ""},
    {"QRA64", "QRA64A|QRA64B|QRA64C|QRA64D|QRA64E"},
    {"ROS", "ROS-EME|ROS-HF|ROS-MF"},
    {"RTTY", "ASCI"},
    {"RTTYM", ""},
    {"SSB", "LSB|USB"},
    {"SSTV", ""},
    {"T10", ""},
    {"THOR", "THOR-M|THOR4|THOR5|THOR8|THOR11|THOR16|THOR22|THOR25X4|THOR50X1|THOR50X2|THOR100"},
    {"THRB", "THRBX|THRBX1|THRBX2|THRBX4|THROB1|THROB2|THROB4"},
    {"TOR", "AMTORFEC|GTOR|NAVTEX|SITORB"},
    {"V4", ""},
    {"VOI", ""},
    {"WINMOR", ""},
    {"WSPR", ""},
};

struct Tables
{
    QSet<QString> modes;
    QHash<QString, QString> parents; // submode -> mode
    Tables()
    {
        for (const ModeEntry &e : Modes) {
            const QString mode = QLatin1String(e.mode);
            modes.insert(mode);
            // Splitting happens at "|" alone, so "JT9E FAST" stays one name. Skipping empty parts
            // matters for modes without submodes: an empty key would otherwise give a blank
            // submode a parent.
            for (const QString &s :
                 QString::fromLatin1(e.submodes).split(QLatin1Char('|'), Qt::SkipEmptyParts))
                parents.insert(s, mode);
        }
    }
};

const Tables &ModeTables()
{
    // Built on the first call and kept for the rest of the run; later calls return the same
    // tables.
    static const Tables t;
    return t;
}

} // namespace

bool IsAdifMode(const QString &mode)
{
    return ModeTables().modes.contains(mode.trimmed().toUpper());
}

QString AdifSubmodeParent(const QString &submode)
{
    // An unknown or blank submode yields an empty string, which callers take as "not a submode".
    return ModeTables().parents.value(submode.trimmed().toUpper());
}

AdifModePair AdifModeForLog(const QString &logMode, const QString &bandPlanAdif)
{
    // The log's own mode is tried first, and the band plan's ADIF name counts when the first is
    // blank or unknown to ADIF. "usb" gives {SSB, USB}; an unlisted log mode with "RTTY" as its
    // band plan name gives {RTTY, empty}.
    for (const QString &candidate : {logMode, bandPlanAdif}) {
        const QString m = candidate.trimmed().toUpper();
        if (m.isEmpty())
            continue;
        if (IsAdifMode(m))
            return {m, {}};
        const QString parent = AdifSubmodeParent(m);
        if (!parent.isEmpty())
            return {parent, m};
    }
    // Neither name is known to ADIF: both halves of the pair are empty, and the caller has to
    // handle that.
    return {};
}

QString LogModeFromAdif(const QString &mode, const QString &submode, bool *submodeUsed)
{
    const QString parent = AdifSubmodeParent(submode);
    // The submode replaces the mode only if it is known and does not contradict it. MFSK with FT4
    // gives FT4, and a blank mode with PSK31 gives PSK31, but SSB with FT4 stays SSB because FT4
    // belongs to MFSK.
    const bool use =
        !parent.isEmpty() && (mode.trimmed().isEmpty() || parent == mode.trimmed().toUpper());
    // The flag is optional; when given, it is written in both cases, so the caller need not
    // initialise it.
    if (submodeUsed)
        *submodeUsed = use;
    // A submode comes back trimmed and in upper case, whereas the mode is returned exactly as it
    // was passed in.
    return use ? submode.trimmed().toUpper() : mode;
}

} // namespace velorin
