#pragma once

#include <QtGlobal>

namespace velorin {

// How the band spotters draw: the span the first window kept at its close
// and its extended-data switch (settings), and the label font every band
// spotter shares (its own stored values, read by the first window).
class BandSpotterLook
{
public:
    qint16 span() const { return m_bandSpotterBW; }
    bool extendedData() const { return m_bandSpotterData; }
    // Kept from the first window at its close.
    void setSpan(qint16 span) { m_bandSpotterBW = span; }
    void setExtendedData(bool on) { m_bandSpotterData = on; }

    qint32 fontSize() const { return m_fontSize; }
    bool fontBold() const { return m_fontBold; }
    void setFontSize(qint32 size) { m_fontSize = size; }
    void setFontBold(bool bold) { m_fontBold = bold; }

private:
    friend struct BandSpotterLookFields;

    qint16 m_bandSpotterBW = 0;
    bool m_bandSpotterData = false;
    qint32 m_fontSize = 10; // "BandSpotterFontSize"
    bool m_fontBold = true; // "BandSpotterFontBold"
};

} // namespace velorin
