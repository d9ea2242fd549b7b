#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tavrix::links {

// OmniRig: the mode text of a mode flag (one flag only), empty otherwise.
QString omniRigModeText(quint32 value);
// Hertz to 10 Hz units, halves to even.
qint32 tenHzUnits(qint64 hz);
// Interface versions 0x101 to 0x299 are taken.
bool omniRigVersionAccepted(qint32 version);

// Ham Radio Deluxe: the radio type of a radio name (lower case, whole name);
// `previous` when the name is not known.
int classifyHRDRadio(const QString &name, int previous);
QString hrdModeCommand(int radioType);
QString hrdPTTCommand(int radioType);

// The program part of a MixW start line ("path|caption" -> "path").
QString mixWCommand(const QString &mixPath);

// MixW's automation object as far as the log-record poll reads it; every
// call may fail (nothing).
class MixWAutomation
{
public:
    virtual ~MixWAutomation() = default;
    virtual std::optional<qint32> qsoCount() = 0;
    virtual std::optional<QString> qsoData(int field) = 0;
    virtual std::optional<double> audioFrequency() = 0;
    virtual std::optional<double> frequencyA() = 0;
    virtual std::optional<double> frequencyB() = 0;
    virtual std::optional<QString> mode() = 0;
};

// What one poll of MixW raises.
struct MixWEvents
{
    std::function<void(const QStringList &record)> newLogRecord; // 13 fields
    std::function<void(qint32)> newFrequency;
    std::function<void(qint32)> splitFrequency;
    std::function<void(const QString &)> mode;
    std::function<void(const QString &)> dxFocus;
};

// The 100 ms poll of MixW's current contact and log count.
class MixWPoll
{
public:
    explicit MixWPoll(MixWAutomation &mixw) : m_mixw(mixw) {}
    void start(qint32 qsoCount) { m_qsoCount = qsoCount; }
    void tick(const MixWEvents &events);

private:
    MixWAutomation &m_mixw;
    qint32 m_qsoCount = 0;
    QString m_call;
    int m_callTicks = 0;
    qint32 m_freqA = 0;
    qint32 m_freqB = 0;
    double m_audio = 0;
    QString m_mode;
    QString m_rstSent, m_rstRcvd, m_name, m_qth, m_notes, m_time;
};

} // namespace tavrix::links
