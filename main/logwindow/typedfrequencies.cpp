/*
 * Turns what is typed in the two frequency boxes into display text, band and mode while no radio
 * supplies them. Leaving the receive box also fills the transmit box and sets the band; leaving
 * the transmit box sets mode, signal reports and band. Before a save, normalise goes over both
 * boxes again and names the first one it cannot accept.
 */
#include "main/logwindow/typedfrequencies.h"

#include "main/core/conversions.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/leadingnumber.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/entryform.h"
#include "main/logwindow/entryrules.h"
#include "main/radio/radiorules.h"

namespace velorin {

TypedFrequencies::TypedFrequencies(Globals &g, EntryForm &entry, TypedFrequenciesHost &host)
    : m_g(g), m_entry(entry), m_host(host)
{}

bool TypedFrequencies::hasRadio() const
{
    // A radio counts only when a model is chosen, a frequency has been reported and logging from
    // the radio is on; if one of these fails, the typed boxes are in charge.
    return m_g.Rig().sRigModel != QLatin1String("none") && !m_g.Rig().sRigModel.isEmpty() &&
           m_g.Rig().lFrequency != 0 && m_g.LogFromRadio;
}

void TypedFrequencies::showBandOf(RadioFrequency f)
{
    m_entry.forgetTypedBand();
    if (m_entry.satelliteMode())
        return m_entry.setBand(QStringLiteral("SAT"), true);
    m_entry.setBand(GetBandFromFrequency(m_g, f), !m_g.LogFromRadio);
}

void TypedFrequencies::Rx_Frequencytext_LostFocus()
{
    if (hasRadio())
        return;
    // Passed over unchanged: the band (perhaps typed) stays.
    if (!m_host.editedSinceEntered(QStringLiteral("Rx_Frequencytext")))
        return;
    QString source = QStringLiteral("Rx_Frequencytext");
    const QString text = m_entry.boxText(source);
    if (LeadingNumber(text, {.sign = false}) <= 0) {
        // With no positive number typed, split operation leaves both boxes and the band alone.
        // Otherwise the transmit box takes the reported receive text, and the band below is read
        // from that box.
        if (m_g.Rig().bSplitOn)
            return;
        m_entry.setBoxText(QStringLiteral("Tx_Frequencytext"), m_host.reportedRxFrequencyText());
        source = QStringLiteral("Tx_Frequencytext");
    } else {
        // Only text with a point is rewritten: "14200" stays as typed, while "14.2" takes the
        // display format.
        if (text.contains(QLatin1Char('.'))) {
            if (const auto f = ReadTypedFrequency(text))
                m_entry.setBoxText(source, FormatFrequency(*f, m_g.FrequencyFormat));
        }
        // Read back from the box, so that the transmit box gets the rewritten text and not the
        // typed one.
        m_entry.setBoxText(QStringLiteral("Tx_Frequencytext"), m_entry.boxText(source));
    }
    showBandOf(ReadTypedFrequency(m_entry.boxText(source)).value_or(0));
}

void TypedFrequencies::Tx_Frequencytext_LostFocus()
{
    if (hasRadio())
        return;
    if (!m_host.editedSinceEntered(QStringLiteral("Tx_Frequencytext")))
        return;
    const QString text = m_entry.boxText(QStringLiteral("Tx_Frequencytext"));
    if (LeadingNumber(text, {.sign = false}) <= 0)
        return;
    auto f = ReadTypedFrequency(text);
    if (!f)
        return;
    if (text.contains(QLatin1Char('.')))
        m_entry.setBoxText(QStringLiteral("Tx_Frequencytext"),
                           FormatFrequency(*f, m_g.FrequencyFormat));
    BandPlanIndex plan;
    {
        // If the database does not open, the plan stays empty and the lookup still fills the mode
        // box.
        DbConnection conn(m_g.BandPlanDb);
        if (conn.isOpen())
            plan.load(conn.db());
    }
    m_entry.setBoxText(QStringLiteral("Modetext"), plan.lookup(*f));
    // Must follow the line above, as the reports are chosen by the mode just put in the box.
    m_entry.SetDefaultRSTs(QString(), QString(), m_entry.boxText(QStringLiteral("Modetext")));
    showBandOf(*f);
}

std::optional<QString> TypedFrequencies::normalise()
{
    for (const char *name : {"Rx_Frequencytext", "Tx_Frequencytext"}) {
        const QString box = QLatin1String(name);
        const QString text = m_entry.boxText(box);
        if (LeadingNumber(text, {.sign = false}) <= 0)
            continue;
        bool bad = false;
        const auto f = ReadTypedFrequency(text, &bad);
        // The row builder names what is no frequency; kilohertz beyond any
        // band would pass it in their plain reading.
        if (!f && bad && ReadFrequencyBox(text))
            return box;
        if (!f)
            continue;
        if (text.contains(QLatin1Char('.')))
            m_entry.setBoxText(box, FormatFrequency(*f, m_g.FrequencyFormat));
        // The box has already been rewritten when it is named here. The receive box comes first,
        // so if it fails, the transmit box is not looked at.
        if (!m_entry.satelliteMode() && BandFromFrequency(*f).band == QLatin1String("UNK"))
            return box;
    }
    return std::nullopt;
}

} // namespace velorin
