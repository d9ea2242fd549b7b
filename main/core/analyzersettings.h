#pragma once

#include <QString>

namespace velorin {

// What the spectrum analyzer shows and listens to: the audio input
// ("SpectrumDevice", -1 the desktop's default) and the gain slider's
// position ("FFTGain"), both settings the settings table fills, and for this
// run only the picture last chosen ("waterfall", "amplitude", ...) and the
// pitch marker switch. The analyzer and the program settings change them;
// the analyzer takes a new input at its next refresh.
class AnalyzerSettings
{
public:
    qint32 device() const { return m_device; }
    void chooseDevice(qint32 device) { m_device = device; }

    qint16 gain() const { return m_gain; }
    void keepGain(qint16 position) { m_gain = position; }

    const QString &view() const { return m_view; }
    void showView(const QString &name) { m_view = name; }

    bool markers() const { return m_markers; }
    void switchMarkers(bool on) { m_markers = on; }

    // A new run starts on the waterfall without the marker.
    void startRun()
    {
        m_view = QStringLiteral("waterfall");
        m_markers = false;
    }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct AnalyzerSettingFields;

    qint32 m_device = 0;
    qint16 m_gain = 0;
    QString m_view;
    bool m_markers = false;
};

} // namespace velorin
