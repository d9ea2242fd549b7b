#pragma once

#include <QObject>
#include <QSerialPort>
#include <QTimer>

namespace tavrix {

// The never-shown owner of the server's ports and timers. It is a plain
// object named "RigHiddenWindow"; nothing of it is drawn.
class RigHiddenWindow : public QObject
{
    Q_OBJECT
public:
    explicit RigHiddenWindow(QObject *parent = nullptr) : QObject(parent)
    {
        setObjectName(QStringLiteral("RigHiddenWindow"));
        rigPort.setObjectName(QStringLiteral("SPortAX"));
        ioRig.setObjectName(QStringLiteral("ioRig"));
        pollTimer.setObjectName(QStringLiteral("Timer1"));
        pollTimer.setInterval(100);
        meterTimer.setObjectName(QStringLiteral("MeterTimer"));
        meterTimer.setInterval(1000);
        winKeyTimer.setObjectName(QStringLiteral("WinKeyTimer"));
        winKeyTimer.setInterval(100);
        mixTimer.setObjectName(QStringLiteral("MixTimer"));
        kwm380Timer.setObjectName(QStringLiteral("KWM380Timer"));
        kwm380Timer.setTimerType(Qt::PreciseTimer);
    }

    QSerialPort rigPort{this};
    QSerialPort ioRig{this};
    QTimer pollTimer{this};
    QTimer meterTimer{this};
    QTimer winKeyTimer{this};
    QTimer mixTimer{this};
    QTimer kwm380Timer{this};
};

} // namespace tavrix
