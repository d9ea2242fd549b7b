#pragma once

#include <QSerialPort>
#include <QString>
#include <optional>

namespace tavrix {

// A rig port's settings text ("4800,N,8,2"): baud rate, parity letter, data
// bits and stop bits.
struct PortSettings
{
    qint32 baudRate = 4800;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::TwoStop;
};

// Nothing when the text is not a settings text.
std::optional<PortSettings> parsePortSettings(const QString &text);

// The device path a port opens: Qt names a device under /dev without that
// folder ("ttyUSB0", "serial/by-id/...").
QString devicePathOf(const QSerialPort &port);

// Whether `error` says the port's device went away (an adapter pulled out):
// a failed write, or a failed read of a device whose node is gone, which
// otherwise fails again at every wake-up until something is written.
bool portDeviceGone(const QSerialPort &port, QSerialPort::SerialPortError error);

} // namespace tavrix
