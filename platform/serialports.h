#pragma once

#include <QStringList>

class QSerialPort;

namespace velorin::platform {

// The serial devices a radio, keyer, rotor or TNC can use: what `listed`
// names (the system's port list) and every USB serial adapter under
// `devRoot` (ttyUSB*, ttyACM*), also where no device manager lists them.
// Each device comes once, by its stable serial/by-id name where one points
// at it, so a re-plugged adapter keeps its name; sorted by name.
QStringList SerialPortDevices(const QStringList &listed, const QString &devRoot);

// The same for this machine: Qt's port list and /dev.
QStringList SerialPortDevices();

// Hands what the port still holds to the driver and waits until the driver
// has sent it, at most `boundMs`: a port closed straight after a write drops
// the bytes. Runs no event loop. True when everything went out in time.
bool DrainSerialPort(QSerialPort &port, int boundMs);

// Drains an open port as above, at most a short while (a few command bytes
// take well under it even at 1200 baud), then closes it: a command written
// just before (a receive, a rotor stop) goes out instead of being dropped.
void CloseSerialPortAfterSending(QSerialPort &port);

} // namespace velorin::platform
