#include "main/logwindow/typedfrequencies.h"

#include "main/core/conversions.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/entryfocus.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/logwindow.h"
#include "main/radio/radiorules.h"

#include <QComboBox>

namespace velorin {

TypedFrequencies::TypedFrequencies(Globals &g, Form23 &window) : m_g(g), m_w(window) {}

bool TypedFrequencies::hasRadio() const
{
    return m_g.Rig().sRigModel != QLatin1String("none") && !m_g.Rig().sRigModel.isEmpty() &&
           m_g.Rig().lFrequency != 0 && m_g.LogFromRadio;
}

void TypedFrequencies::Rx_Frequencytext_LostFocus()
{
    if (hasRadio())
        return;
    // Passed over unchanged: the band (perhaps typed) stays.
    if (!m_w.m_entryFocus->editedSinceEntered(QStringLiteral("Rx_Frequencytext")))
        return;
    QString source = QStringLiteral("Rx_Frequencytext");
    const QString text = m_w.boxText(source);
    if (LeadingNumber(text) <= 0) {
        if (m_g.Rig().bSplitOn)
            return;
        m_w.setBoxText(QStringLiteral("Tx_Frequencytext"), m_w.m_rxFrequencyText);
        source = QStringLiteral("Tx_Frequencytext");
    } else {
        if (text.contains(QLatin1Char('.'))) {
            if (const auto f = ReadTypedFrequency(text))
                m_w.setBoxText(source, FormatFrequency(*f, m_g.FrequencyFormat));
        }
        m_w.setBoxText(QStringLiteral("Tx_Frequencytext"), m_w.boxText(source));
    }
    m_w.m_bandTyped = false;
    if (m_w.bSatMode)
        return m_w.setBand(QStringLiteral("SAT"), true);
    const auto f = ReadTypedFrequency(m_w.boxText(source));
    m_w.setBand(GetBandFromFrequency(m_g, f.value_or(0)), !m_g.LogFromRadio);
}

void TypedFrequencies::Tx_Frequencytext_LostFocus()
{
    if (hasRadio())
        return;
    if (!m_w.m_entryFocus->editedSinceEntered(QStringLiteral("Tx_Frequencytext")))
        return;
    const QString text = m_w.boxText(QStringLiteral("Tx_Frequencytext"));
    if (LeadingNumber(text) <= 0)
        return;
    auto f = ReadTypedFrequency(text);
    if (!f)
        return;
    if (text.contains(QLatin1Char('.')))
        m_w.setBoxText(QStringLiteral("Tx_Frequencytext"),
                       FormatFrequency(*f, m_g.FrequencyFormat));
    BandPlanIndex plan;
    {
        DbConnection conn(m_g.BandPlanDb);
        if (conn.isOpen())
            plan.load(conn.db());
    }
    m_w.setBoxText(QStringLiteral("Modetext"), plan.lookup(*f));
    m_w.SetDefaultRSTs(QString(), QString(), m_w.m_mode->currentText());
    m_w.m_bandTyped = false;
    if (m_w.bSatMode)
        return m_w.setBand(QStringLiteral("SAT"), true);
    m_w.setBand(GetBandFromFrequency(m_g, *f), !m_g.LogFromRadio);
}

std::optional<QString> TypedFrequencies::normalise()
{
    for (const char *name : {"Rx_Frequencytext", "Tx_Frequencytext"}) {
        const QString box = QLatin1String(name);
        const QString text = m_w.boxText(box);
        if (LeadingNumber(text) <= 0)
            continue;
        const auto f = ReadTypedFrequency(text);
        if (!f)
            continue; // the row builder names what is no frequency
        if (text.contains(QLatin1Char('.')))
            m_w.setBoxText(box, FormatFrequency(*f, m_g.FrequencyFormat));
        if (!m_w.bSatMode && BandFromFrequency(*f).band == QLatin1String("UNK"))
            return box;
    }
    return std::nullopt;
}

} // namespace velorin
