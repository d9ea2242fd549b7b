#pragma once

#include <QString>

namespace velorin {

// What the Tuner window keeps between its openings: its place, its size
// (large, small or the meter alone) with the width and height of each, where
// its pads stand and whether they show, whether the ham bands are marked on
// the dial, and the radio's last S-meter reading it draws. All but the
// reading are settings, which the settings table fills at the start.
class TunerWindowState
{
public:
    qint32 tunerLeft() const { return m_left; }
    qint32 tunerTop() const { return m_top; }
    void placeAt(qint32 left, qint32 top)
    {
        m_left = left;
        m_top = top;
    }

    // 1 large, 2 small, 3 the meter alone.
    qint16 tunerSize() const { return m_size; }
    void setTunerSize(qint16 mode) { m_size = mode; }
    bool tunerSizeSmall() const { return m_sizeSmall; }
    bool tunerMeterOnly() const { return m_meterOnly; }
    void showLayout(bool small, bool meterOnly)
    {
        m_sizeSmall = small;
        m_meterOnly = meterOnly;
    }
    void setMeterOnly(bool meterOnly) { m_meterOnly = meterOnly; }

    // The remembered size of each layout, in twips.
    qint32 tunerLargeWidth() const { return m_largeWidth; }
    qint32 tunerLargeHeight() const { return m_largeHeight; }
    qint32 tunerSmallWidth() const { return m_smallWidth; }
    qint32 tunerSmallHeight() const { return m_smallHeight; }
    qint32 tunerMeterWidth() const { return m_meterWidth; }
    qint32 tunerMeterHeight() const { return m_meterHeight; }
    // Keeps `width` and `height` for the layout shown now.
    void rememberSize(qint32 width, qint32 height)
    {
        qint32 &w = m_sizeSmall ? m_smallWidth : (m_meterOnly ? m_meterWidth : m_largeWidth);
        qint32 &h = m_sizeSmall ? m_smallHeight : (m_meterOnly ? m_meterHeight : m_largeHeight);
        w = width;
        h = height;
    }

    // Nine numbers, three for each pad: its tool bar area first.
    const QString &tunerToolbarStatus() const { return m_toolbarStatus; }
    void setTunerToolbarStatus(const QString &status) { m_toolbarStatus = status; }
    bool tunerShowToolbars() const { return m_showToolbars; }
    void setTunerShowToolbars(bool show) { m_showToolbars = show; }

    bool form4HamBands() const { return m_hamBands; }
    void setForm4HamBands(bool on) { m_hamBands = on; }

    qint16 tunerSignalLevel() const { return m_signalLevel; }
    void setTunerSignalLevel(qint16 level) { m_signalLevel = level; }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct TunerSettingFields;

    qint32 m_left = 0;
    qint32 m_top = 0;
    qint16 m_size = 0;
    bool m_sizeSmall = false;
    bool m_meterOnly = false;
    qint32 m_largeWidth = 0;
    qint32 m_largeHeight = 0;
    qint32 m_smallWidth = 0;
    qint32 m_smallHeight = 0;
    qint32 m_meterWidth = 0;
    qint32 m_meterHeight = 0;
    QString m_toolbarStatus;
    bool m_showToolbars = false;
    bool m_hamBands = false;
    qint16 m_signalLevel = 0;
};

} // namespace velorin
