#pragma once

#include <QString>
#include <utility>

namespace velorin {

// The last cluster spot a terminal window showed, and its age in seconds;
// the Tune commands read it. Both terminal windows show into it and count
// the age on their ticks while one is shown.
class LastClusterSpot
{
public:
    // 0: none shown yet.
    double frequencyKHz() const { return m_frequencyKHz; }
    // kHz; 1000 or more in size: a transmit frequency in kHz.
    qint32 splitOffset() const { return m_splitOffset; }
    // The spot's text, for a mode it names.
    const QString &note() const { return m_note; }
    // "RTTY" after a line that names it, until a tune takes it.
    const QString &modeHint() const { return m_modeHint; }

    // A spot shown: its age starts again. A spot naming RTTY leaves the
    // hint for the next tune; one that does not keeps an earlier hint.
    void remember(double frequencyKHz, qint32 splitOffset, const QString &note, bool mentionsRtty)
    {
        m_frequencyKHz = frequencyKHz;
        m_splitOffset = splitOffset;
        m_note = note;
        if (mentionsRtty)
            hintRtty();
        m_ageSeconds = 0;
    }
    // A line naming RTTY, spot or not: the next tune asks for RTTY.
    void hintRtty() { m_modeHint = QStringLiteral("RTTY"); }
    QString takeModeHint() { return std::exchange(m_modeHint, QString()); }

    qint32 ageSeconds() const { return m_ageSeconds; }
    // One more second since the spot was shown; the new age.
    qint32 ageOneSecond() { return ++m_ageSeconds; }

private:
    double m_frequencyKHz = 0;
    qint32 m_splitOffset = 0;
    QString m_note;
    QString m_modeHint;
    qint32 m_ageSeconds = 0;
};

} // namespace velorin
