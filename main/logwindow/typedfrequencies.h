#pragma once

#include "main/core/radiofrequency.h"

#include <QString>
#include <optional>

namespace velorin {

struct Globals;
class EntryForm;

// What the typed frequencies need of the window besides its boxes.
class TypedFrequenciesHost
{
public:
    // The box was typed in since the focus came to it.
    virtual bool editedSinceEntered(const QString &box) const = 0;
    // The receive frequency as the radio last reported it, as shown.
    virtual QString reportedRxFrequencyText() const = 0;

protected:
    ~TypedFrequenciesHost() = default;
};

// The log window's frequency boxes as the operator types them without a
// radio: written as the display style writes frequencies, with the band and,
// for the transmit frequency, the band plan's mode.
class TypedFrequencies
{
public:
    TypedFrequencies(Globals &g, EntryForm &entry, TypedFrequenciesHost &host);

    // The boxes left: nothing changes while a radio reports, nor for a box
    // passed over unchanged.
    void Rx_Frequencytext_LostFocus();
    void Tx_Frequencytext_LostFocus();
    // Before a save: both boxes written in the display style; the box whose
    // frequency lies in no band, if any.
    std::optional<QString> normalise();

private:
    bool hasRadio() const;
    // The band of a frequency shown, the typed one forgotten.
    void showBandOf(RadioFrequency f);

    Globals &m_g;
    EntryForm &m_entry;
    TypedFrequenciesHost &m_host;
};

} // namespace velorin
