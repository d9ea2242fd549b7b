#pragma once

#include <QString>
#include <optional>

namespace velorin {

struct Globals;
class Form23;

// The log window's frequency boxes as the operator types them without a
// radio: written as the display style writes frequencies, with the band and,
// for the transmit frequency, the band plan's mode.
class TypedFrequencies
{
public:
    TypedFrequencies(Globals &g, Form23 &window);

    // The boxes left: nothing changes while a radio reports, nor for a box
    // passed over unchanged.
    void Rx_Frequencytext_LostFocus();
    void Tx_Frequencytext_LostFocus();
    // Before a save: both boxes written in the display style; the box whose
    // frequency lies in no band, if any.
    std::optional<QString> normalise();

private:
    bool hasRadio() const;

    Globals &m_g;
    Form23 &m_w;
};

} // namespace velorin
