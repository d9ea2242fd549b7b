#pragma once

#include <QLatin1Char>
#include <QString>

namespace velorin {

// The spot manager's quick filter as stored: two strings of digits, "1" for
// on, one for the radio-follow switch, the bands and the filter switch, one
// for the modes. Settings; the settings table fills them at the start and
// the quick filter's packing keeps the flags here.
class QuickFilterDigits
{
public:
    const QString &bands() const { return m_bands; }
    void keepBands(const QString &digits) { m_bands = digits; }
    // Strings of the older layout lack the filter switch: it reads off.
    void widenOldBands()
    {
        if (m_bands.size() == 14)
            m_bands.append(QLatin1Char('0'));
    }

    const QString &modes() const { return m_modes; }
    void keepModes(const QString &digits) { m_modes = digits; }

private:
    friend struct QuickFilterDigitFields;

    QString m_bands; // "DXSMBFilter"
    QString m_modes; // "DXSMMFilter"
};

} // namespace velorin
