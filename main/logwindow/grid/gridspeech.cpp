/*
 * Builds the text spoken for the log grid and for entry fields. GridRowSpeech() walks a row's
 * cells by position and has CellSpeech() word each one by its caption; captions without wording
 * add nothing. FieldSpeechName() is separate, a plain lookup from a control's name to its spoken
 * name. Abbreviations are written as spaced letters so that they are read letter by letter.
 */
#include "main/logwindow/grid/gridspeech.h"

#include "main/core/speechtext.h"

#include <QHash>

namespace velorin {

namespace {

// Passes the characters one at a time and puts a space after each, so the words do not run
// together. An empty text gives an empty result.
QString Spelled(const QString &v)
{
    QString out;
    for (const QChar c : v)
        out += SpellCallPhonetically(QString(c)) + QLatin1Char(' ');
    return out;
}

// Words one cell. The order of the tests matters: the call and the frequencies come before the
// check for empty text, the others rely on it. Each phrase ends in a comma and a space, which
// separates it from the next cell's.
QString CellSpeech(const QString &cap, const QString &v)
{
    const QString sep = QStringLiteral(", ");
    // An empty call still gives the bare separator, as this test runs before the empty check.
    if (cap == QLatin1String("Call"))
        return Spelled(v) + sep;
    // A frequency of fewer than two characters fails this test, matches no later caption and ends
    // as silence.
    if (cap == QLatin1String("Frequency R") && v.size() >= 2)
        return QStringLiteral(" receive frequency ") + SpellFrequencyForSpeech(v) + sep;
    if (cap == QLatin1String("Frequency T") && v.size() >= 2)
        return QStringLiteral(" transmit frequency ") + SpellFrequencyForSpeech(v) + sep;
    if (v.isEmpty())
        return {};
    if (cap == QLatin1String("Mode"))
        return QStringLiteral(" mode ") + v + sep;
    // Blanks alone count as no QSL status: the cell falls through to the empty result instead of
    // announcing a status with nothing after it.
    if (cap == QLatin1String("QSL-S") && !v.trimmed().isEmpty())
        return QStringLiteral(" Q S L Sent ") + v + sep;
    if (cap == QLatin1String("QSL-R") && !v.trimmed().isEmpty())
        return QStringLiteral(" Q S L Received ") + v + sep;
    if (cap == QLatin1String("RST-S"))
        return QStringLiteral(" R S T Sent ") + EachCharacterSpaced(v) + sep;
    if (cap == QLatin1String("RST-R"))
        return QStringLiteral(" R S T Received ") + EachCharacterSpaced(v) + sep;
    // The copy is needed because replace() changes the string in place and v is const. "20M"
    // becomes "20 meters " and is spoken as "band 20 meters , ".
    if (cap == QLatin1String("Band"))
        return QStringLiteral("band ") +
               QString(v).replace(QLatin1Char('M'), QStringLiteral(" meters ")) + sep;
    if (cap == QLatin1String("Country"))
        return QStringLiteral("country ") + v + sep;
    // The time is spelled character by character like a call; Spelled() already ends in a space,
    // so "zulu" follows directly.
    if (cap == QLatin1String("Time"))
        return Spelled(v) + QStringLiteral("zulu, ");
    if (cap == QLatin1String("Date"))
        return QStringLiteral("q s o on ") + v + sep;
    return {};
}

} // namespace

// Tells an empty grid from a row with nothing to say: without rows the operator hears that no
// contacts were found, while a row whose cells all stay silent gives an empty text.
QString GridRowSpeech(const QList<SpokenCell> &cells, bool hasRows)
{
    if (!hasRows)
        return QStringLiteral("no contacts found");
    QString text;
    // Speaks by position, not by the order of the list: cells listed with positions 2, 0 and 1 are
    // spoken as 0, 1, 2. Gaps are skipped, and a cell at a negative position or beyond 20 is not
    // spoken.
    for (int p = 0; p <= 20; ++p)
        for (const SpokenCell &c : cells)
            if (c.position == p) {
                text += CellSpeech(c.caption, c.text);
                // The first cell listed at a position takes it; a second one with the same
                // position stays silent.
                break;
            }
    return text;
}

// Gives the spoken name of an entry control.
QString FieldSpeechName(const QString &name)
{
    // Built once, on the first call. The lookup is case-sensitive and the keys are all lower case,
    // so the caller must pass the name in lower case.
    static const QHash<QString, QString> names{{"calltext", "call"},
                                               {"amplifiertext", "linear amplifier"},
                                               {"arrl_sectiontext", "a r r l section"},
                                               {"bandtext", "band"},
                                               {"beam_headingtext", "d x bearing"},
                                               {"contest_idtext", "contest i d"},
                                               {"continenttext", "continent"},
                                               {"countrytext", "country"},
                                               {"countytext", "county"},
                                               {"cqzonetext", "c q zone"},
                                               {"date_endtext", " q s o end date"},
                                               {"date_starttext", "q s o start date"},
                                               {"dxcctext", "d x c c reference number"},
                                               {"export_flagtext", "export flag"},
                                               {"gridsquaretext", "grid square"},
                                               {"his_agetext", "age"},
                                               {"his_emailtext", "ee mail"},
                                               {"his_nametext", "name"},
                                               {"his_powertext", "his power"},
                                               {"his_rsttext", "r s t sent"},
                                               {"his_urltext", "his u r l"},
                                               {"iotatext", "i o t a"},
                                               {"ituzonetext", "i t u zone"},
                                               {"modetext", "mode"},
                                               {"my_calltext", "my call sign"},
                                               {"my_rsttext", "r s t received"},
                                               {"propagation_modetext", "propagation mode"},
                                               {"qsl_addresstext", "q s l address"},
                                               {"qsl_managertext", "q s l manager"},
                                               {"qsl_notetext", "q s l note"},
                                               {"qsl_received_datetext", "q s l date received"},
                                               {"qsl_received_typetext", "q s l type received"},
                                               {"qsl_received_viatext", "q s l received route"},
                                               {"qsl_receivedtext", "q s l received"},
                                               {"qsl_sent_datetext", "q s l date sent"},
                                               {"qsl_sent_typetext", "q s l type sent"},
                                               {"qsl_sent_viatext", "q s l sent route"},
                                               {"qsl_senttext", "q s l sent"},
                                               {"qsl_viatext", "q s l route"},
                                               {"qthtext", "q t h"},
                                               {"receivertext", "receiver"},
                                               {"rx_antennatext", "receive antenna"},
                                               {"rx_frequencytext", "receive frequency"},
                                               {"sat_modetext", "satellite mode"},
                                               {"sat_nametext", "satellite name"},
                                               {"serial_receivedtext", "serial received"},
                                               {"serial_senttext", "serial sent"},
                                               {"sourcetext", "log source"},
                                               {"statetext", "state"},
                                               {"ten_tentext", "ten ten number"},
                                               {"time_endtext", "q s o time end"},
                                               {"time_starttext", "q s o time start"},
                                               {"transmittertext", "transmitter"},
                                               {"tx_antennatext", "transmit antenna"},
                                               {"tx_frequencytext", "transmit frequency"},
                                               {"tx_powertext", "transmitter power"},
                                               {"ve_provincetext", "canadian province"},
                                               {"wpx_prefixtext", "w p x prefix"},
                                               {"ylcheck", "y l"}};
    // An unknown name gives an empty string, which callers can test for.
    return names.value(name);
}

} // namespace velorin
