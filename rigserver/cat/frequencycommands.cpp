#include "rigserver/cat/frequencycommands.h"

#include "rigserver/cat/catprotocol.h"

namespace tavrix::cat {

QByteArray widenFrequencyDigits(const RigContext &rig, qint32 frequency)
{
    return rig.protocol().widenFrequencyDigits(rig, frequency);
}

QByteArray setFrequencyCommand(const RigContext &rig, qint32 frequency)
{
    return rig.protocol().setFrequencyCommand(rig, frequency);
}

FrequencyQuery frequencyQuery(const RigContext &rig, bool askVfoB)
{
    return rig.protocol().frequencyQuery(rig, askVfoB);
}

QString mixWFrequencyMacro(qint32 frequency, const QString &modeText, qint32 audioHz)
{
    double khz = frequency / 100.0;
    if (modeText.toUpper() != QLatin1String("CW"))
        khz -= audioHz / 1000.0;
    // QString::number is locale-free: the point is always ".".
    return QStringLiteral("<ZFQ:") + QString::number(khz, 'g', 12) + QLatin1Char('>');
}

} // namespace tavrix::cat
